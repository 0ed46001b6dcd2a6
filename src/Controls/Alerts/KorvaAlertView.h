#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class ShapeLayer;

// A self-contained alert: a white rounded card with an optional title, message and content
// view over a row of equal buttons, centred over a dimmed cover on the window. One callback
// hears the index of the tapped button (0 is the cancel button).
class KorvaAlertView : public QWidget
{
    Q_OBJECT
public:
    using ActionBlock = std::function<void(int buttonIndex)>;

    static constexpr double kWidth = 270;
    static constexpr double kButtonHeight = 44;

    KorvaAlertView(const QString &title, const QString &message, QWidget *contentView, ActionBlock actionBlock,
                   const QString &cancelButtonTitle, const QStringList &otherButtonTitles = {});
    ~KorvaAlertView() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    // The stored title, or "取消" when there is none.
    QString cancelButtonTitle() const;
    void setCancelButtonTitle(const QString &title) { m_cancelTitle = title; }
    QStringList buttonTitles() const { return m_buttonTitles; }
    void setButtonTitles(const QStringList &titles) { m_buttonTitles = titles; }
    QList<QPushButton *> buttons() const { return m_buttons; }
    QWidget *alertContentView() const { return m_content; }
    void setAlertContentView(QWidget *view);
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *messageLabel() const { return m_messageLabel; }
    ActionBlock actionBlock() const { return m_actionBlock; }
    void setActionBlock(ActionBlock block) { m_actionBlock = std::move(block); }
    double dimAlpha() const { return m_dimAlpha; }
    void setDimAlpha(double alpha) { m_dimAlpha = alpha; }
    QList<QPointer<ShapeLayer>> lineLayers() const { return m_lineLayers; }
    // The dimmed cover while shown.
    QWidget *cover() const { return m_cover; }

    // Rebuilds labels and buttons from the stored texts.
    void setupView();
    // Over the key window: a new cover, then the card centred on it.
    void show();
    // Removes the cover and takes the card out of sight; show brings it back.
    void dismisView();
    void outsideTap();
    void tapButton(QPushButton *button);

    void calculateFrame();
    void resetFrame();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    double cardWidth() const;
    double messageHeight() const;

    QString m_title;
    QString m_message;
    QString m_cancelTitle;
    QStringList m_buttonTitles;
    QList<QPushButton *> m_buttons;
    QPointer<QWidget> m_content;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_messageLabel;
    ActionBlock m_actionBlock;
    double m_dimAlpha = 0.2;
    QList<QPointer<ShapeLayer>> m_lineLayers;
    QPointer<QWidget> m_cover;
};
