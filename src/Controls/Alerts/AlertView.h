/*
 * A QWidget that builds its labels, buttons and card as members and hands them out through plain
 * accessors. Most inline setters only store a value, such as a button action or a dismiss flag,
 * for later use, while those declared without a body are implemented in the source file. Showing,
 * dismissing and setting the content are virtual, so a subclass can change them while callers keep
 * an AlertView pointer.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The alert view facility: a card with a title, a message or a content view, and a cancel and
// an other button, laid over the window with an optional dimmed backdrop. It lives inside the
// window like everything the user sees.
class AlertView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QRectF customFrame READ customFrame WRITE setCustomFrame)
public:
    using Action = std::function<void(AlertView *alert)>;

    explicit AlertView(QWidget *parent = nullptr);
    AlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
              const QString &otherButtonTitle);
    ~AlertView() override;

    // These accessors hand out the widget itself, so callers can restyle it in place; the members
    // start as null.
    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *otherButton() const { return m_other; }

    QWidget *contentView() const { return m_content; }
    // Virtual, so a call through an AlertView pointer reaches a subclass's version.
    virtual void setContentView(QWidget *view);

    void setBackgroundImage(const QImage &image, const QMargins &capInsets);
    QImage backgroundImage() const { return m_background; }
    void setCardBackgroundColor(const QColor &color);
    bool hideSeperator() const { return m_hideSeparator; }
    void setHideSeperator(bool hide);
    void setTitleTopPadding(double padding);
    void setTitleBottomPadding(double padding);
    void setMessageBottomPadding(double padding);
    bool dismissWhenTouchedButton() const { return m_dismissOnButton; }
    void setDismissWhenTouchedButton(bool dismiss) { m_dismissOnButton = dismiss; }
    bool dismissWhenTouchedBackground() const { return m_dismissOnOutside; }
    void setDismissWhenTouchedBackground(bool dismiss) { m_dismissOnOutside = dismiss; }
    bool dimBackgroundWhenShowInWindow() const { return m_dim; }
    void setDimBackgroundWhenShowInWindow(bool dim) { m_dim = dim; }

    // The card's frame in the window; empty until shown or set.
    QRectF customFrame() const { return m_frame; }
    // Also the write side of the customFrame property, so the frame can be set by name, as
    // QPropertyAnimation does.
    void setCustomFrame(const QRectF &frame);

    // Replaces the earlier action. An empty one is a valid value: KitAlertPresenter passes it for
    // a button with nothing to run.
    void setOtherButtonAction(Action action) { m_otherAction = std::move(action); }
    void setCancelButtonAction(Action action) { m_cancelAction = std::move(action); }
    Action otherButtonAction() const { return m_otherAction; }
    Action cancelButtonAction() const { return m_cancelAction; }

    // Reports the alert's own flag, not QWidget::isVisible(), which also depends on the parents.
    bool isVisibleAlert() const { return m_shown; }
    // Shows over the key window (or window when given).
    virtual void show();
    virtual void showInWindow(QWidget *window);
    virtual void dismiss();

    void tapCancelButton();
    void tapOtherButton();
    void tapBackground();

    QWidget *card() const { return m_card; }
    static constexpr double kCardWidth = 280;
    static constexpr double kButtonHeight = 44;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // These helpers are open to subclasses but not virtual, so a subclass can call them but not
    // replace them for this class.
    void layoutCard();
    double cardWidth() const;
    double cardHeight() const;
    double untitledContentTop() const;

private:
    void build(const QString &title, const QString &message, const QString &cancel, const QString &other);

    QWidget *m_card = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_other = nullptr;
    // Guarded, unlike the pointers above: if the content view is deleted elsewhere this turns
    // null, so contentView() can return null.
    QPointer<QWidget> m_content;
    QImage m_background;
    QMargins m_capInsets;
    QColor m_cardColor = Qt::white;
    bool m_hideSeparator = false;
    double m_titleTop = 12;
    double m_titleBottom = 8;
    double m_messageBottom = 16;
    // Of the two dismiss flags the one for buttons starts on and the one for the background off,
    // so closing by an outside tap has to be asked for.
    bool m_dismissOnButton = true;
    bool m_dismissOnOutside = false;
    bool m_dim = true;
    bool m_shown = false;
    bool m_frameSet = false;
    QRectF m_frame;
    Action m_otherAction;
    Action m_cancelAction;
};
