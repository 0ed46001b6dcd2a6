#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace platform {
class ActivityIndicatorView;
class ImageView;
}

// A grey spinner with a loading text laid over a view or list, at most one per view. It has
// no background and holds the touches of what it covers.
class LoadingViewHUD : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingViewHUD(QWidget *parent = nullptr);

    static LoadingViewHUD *showInView(QWidget *view) { return showInView(view, 0); }
    static LoadingViewHUD *showInView(QWidget *view, double offsetY);
    static void hideInView(QWidget *view, bool animated);
    static LoadingViewHUD *hudInView(const QWidget *view);
    void showInView(QWidget *view, const QRectF &rect);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    double offsetY() const { return m_offsetY; }
    void setOffsetY(double offset) { m_offsetY = offset; layoutContent(); }
    platform::ActivityIndicatorView *indicator() const { return m_indicator; }
    QLabel *textLabel() const { return m_label; }

    static constexpr double kFadeDuration = 0.25;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutContent();
    platform::ActivityIndicatorView *m_indicator = nullptr;
    QLabel *m_label = nullptr;
    QString m_title;
    double m_offsetY = 0;
};

// An image above a grey text in the middle of an empty list; touches pass through it.
class EmptyDataSetView : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyDataSetView(QWidget *parent = nullptr);

    static EmptyDataSetView *showInView(QWidget *view, const QImage &image, const QString &title)
    {
        return showInView(view, image, title, 0);
    }
    static EmptyDataSetView *showInView(QWidget *view, const QImage &image, const QString &title, double offsetY);
    static void hideInView(QWidget *view, bool animated);
    static EmptyDataSetView *setViewInView(const QWidget *view);
    void showInView(QWidget *view, const QRectF &rect);

    QImage image() const;
    void setImage(const QImage &image);
    QString title() const;
    void setTitle(const QString &title);
    platform::ImageView *imageView() const { return m_imageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    // A button under the title (a reload, a refresh), made on first use and retitled after;
    // `tapped` is the latest one given. The view then takes taps instead of passing them on.
    QPushButton *showActionButton(const QString &objectName, const QString &title, std::function<void()> tapped);
    QPushButton *actionButton() const { return m_actionButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();
    platform::ImageView *m_imageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_actionButton = nullptr;
    std::function<void()> m_action;
};

// A dimmed cover with an error text and a reload button; a tap on the button runs the
// action and removes the cover.
class QXErrorInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit QXErrorInfoView(const QRect &frame = {}, QWidget *parent = nullptr);

    QString errMessage() const { return m_errMessage; }
    void setErrMessage(const QString &message);
    QString reloadTitle() const { return m_reloadTitle; }
    void setReloadTitle(const QString &title);
    std::function<void(int)> actionBlock() const { return m_actionBlock; }
    void setActionBlock(std::function<void(int)> block) { m_actionBlock = std::move(block); }

    void showInView(QWidget *view, std::function<void(int)> actionBlock);
    void showWithBlock(std::function<void(int)> actionBlock);
    void reloadButtonClick();

    QLabel *messageLabel() const { return m_messageLabel; }
    class QPushButton *reloadButton() const { return m_reloadButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();
    QWidget *m_background = nullptr;
    QLabel *m_messageLabel = nullptr;
    class QPushButton *m_reloadButton = nullptr;
    QString m_errMessage;
    QString m_reloadTitle;
    std::function<void(int)> m_actionBlock;
};
