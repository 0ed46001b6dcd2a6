#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class SpringAnimation;

namespace platform {
class GestureRecognizer;
}

// The backdrop of a popup: a plain colour or a picture, drawn at its alpha.
class QXPopupBackdrop : public QWidget
{
    Q_OBJECT
public:
    explicit QXPopupBackdrop(QWidget *parent = nullptr);

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    double m_alpha = 0;
    QColor m_color = Qt::transparent;
    QImage m_image;
};

// The generic modal container: lays a backdrop over a container (the key window or a screen's
// full-size view) and shows one caller-built content view in its middle with a spring
// animation, and takes it away on a tap of the backdrop, a downward drag or a call. A popup is
// shown once: hiding removes it, and it is deleted with its content on the next turn of the
// event loop (hold it by QPointer).
class QXPopupView : public QWidget
{
    Q_OBJECT
public:
    // Backdrop kinds.
    enum BackgroundType : unsigned { Dimmed = 0, Blurred = 1, Clear = 2 };
    // Show, hide and drag behaviours.
    enum AnimationType : unsigned { Fade = 0, Zoom = 1, Drop = 2 };

    static constexpr double kDuration = 0.5;
    static constexpr double kFlickSpeed = 600; // points per second down that close the popup

    explicit QXPopupView(QWidget *parent = nullptr);
    ~QXPopupView() override;

    QXPopupBackdrop *backgroundView() const { return m_backgroundView; }
    QWidget *contentView() const { return m_contentView; }
    // The popup takes ownership; the caller sizes it.
    void setContentView(QWidget *contentView);

    unsigned backgroundType() const { return m_backgroundType; }
    // Runs the set-up again, which sets backgroundAlpha back to 0.5: set the type first.
    void setBackgroundType(unsigned type);
    float backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(float alpha) { m_backgroundAlpha = alpha; }
    float targetAlpha() const;
    unsigned animationType() const { return m_animationType; }
    void setAnimationType(unsigned type) { m_animationType = type; }
    bool lockTap() const { return m_lockTap; }
    void setLockTap(bool lock) { m_lockTap = lock; }
    bool lockDrag() const { return m_lockDrag; }
    void setLockDrag(bool lock) { m_lockDrag = lock; }
    bool lockAutoDismiss() const { return m_lockAutoDismiss; }
    void setLockAutoDismiss(bool lock) { m_lockAutoDismiss = lock; }

    // The content's look as the animations leave it.
    double contentAlpha() const { return m_contentAlpha; }
    double contentScale() const { return m_contentScale; }
    QPointF contentCenter() const { return m_contentCenter; }
    // The popup's own middle, where the content rests.
    QPointF popupCenter() const { return QPointF(width() / 2.0, height() / 2.0); }

    void showWithAnimated(bool animated, unsigned animationType);
    void showWithInView(QWidget *container, bool animated, unsigned animationType);
    // The block is always called with true, once the popup is gone.
    void hideWithAnimated(bool animated, std::function<void(bool finished)> completionBlock = {});

    // Removes at once the unlocked popups that sit directly in the key window's root screen.
    static void reset();

    // Steps of the gestures, also for the content's own controls.
    void handleTap();
    void pan(platform::GestureRecognizer &recognizer);
    void updateBackgroundByOffsetY(float offsetY);
    void panBackAnimation();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Follows the container's size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class ZoomLayer;

    static void removeUnlocked(const QXPopupView *keep);
    void initViews();
    void setup();
    void prepareShowAnimation();
    void removeAtOnce();
    void finishHide();
    void animate(double damping, double velocity, std::function<void(double)> step,
                 std::function<void(bool)> completion = {});
    void setContentAlpha(double alpha);
    void setContentScale(double scale);
    void setContentCenter(const QPointF &center);
    void applyContentLook();

    QXPopupBackdrop *m_backgroundView = nullptr;
    ZoomLayer *m_zoomLayer = nullptr;
    QPointer<QWidget> m_contentView;
    QPointer<QGraphicsOpacityEffect> m_opacityEffect;
    QPointF m_curPos;
    unsigned m_backgroundType = Dimmed;
    float m_backgroundAlpha = 0.5f;
    unsigned m_animationType = Fade;
    bool m_lockTap = false;
    bool m_lockDrag = false;
    bool m_lockAutoDismiss = false;
    bool m_tapAttached = false;
    bool m_hiding = false;
    double m_contentAlpha = 1;
    double m_contentScale = 1;
    QPointF m_contentCenter;
    QPointer<SpringAnimation> m_running;
    QList<std::function<void(bool)>> m_hideBlocks;
};
