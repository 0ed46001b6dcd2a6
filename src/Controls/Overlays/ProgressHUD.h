#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace platform {
class ActivityIndicatorView;
class TapGestureRecognizer;
}

// The progress overlay: a dark box with an indicator (spinner, image, any view, or none) and
// an optional text under it, laid over a view or a rectangle of it. While shown it covers that
// rectangle; it takes touches (blocking what lies under it) only when told to.
class ProgressHUD : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Indeterminate = 0, CustomView = 1, Text = 2 };

    explicit ProgressHUD(QWidget *host);

    Mode mode() const { return m_mode; }
    // An image or view as indicator; nothing removes it (the text alone).
    void setCustomView(QWidget *view);
    QWidget *customView() const { return m_custom; }
    void setIndicatorImage(const QImage &image);
    void removeIndicator();
    QWidget *indicator() const;

    QString labelText() const;
    void setLabelText(const QString &text);

    // Whether the overlay itself takes touches (and hides on a tap when a tap action is set).
    bool isUserInteractionEnabled() const { return m_userInteraction; }
    void setUserInteractionEnabled(bool enabled);
    // Whether the covered view's touches are held off while the overlay shows.
    bool blocksHostTouches() const { return m_blocksHost; }
    void setBlocksHostTouches(bool blocks);
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    // A tap on the overlay (when it takes touches) runs the action.
    void setTapAction(std::function<void()> action);
    void tap();

    void showInRect(const QRectF &rect, bool animated);
    void show(bool animated);
    // Hides at once, or once the overlay has shown for its minimum time, whichever is later.
    void hide(bool animated);
    void hideAfterDelay(bool animated, double seconds);
    // The shortest time it stays once shown, in seconds (0: none), so a quick answer does not
    // make it flash.
    double minShowTime() const { return m_minShowTime; }
    void setMinShowTime(double seconds) { m_minShowTime = seconds; }
    bool isShown() const { return m_shown; }
    QRectF boxRect() const { return m_box; }

    static constexpr double kAnimationDuration = 0.3;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutBox();
    void updateMouseTransparency();
    void finishHide();

    Mode m_mode = Mode::Indeterminate;
    platform::ActivityIndicatorView *m_spinner = nullptr;
    QPointer<QWidget> m_custom;
    QLabel *m_label = nullptr;
    QRectF m_box;
    bool m_userInteraction = true;
    bool m_blocksHost = true;
    bool m_removeOnHide = false;
    bool m_shown = false;
    double m_minShowTime = 0;
    double m_shownAt = 0;
    quint64 m_hidePerform = 0;
    std::function<void()> m_tapAction;
    platform::TapGestureRecognizer *m_tap = nullptr;
};
