#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {
class TapGestureRecognizer;
}

// The coach-mark overlay: a dimmed layer over a screen with hint pictures placed at, above or
// below its controls, in a transparent container above the dimming. A tap on the container
// closes it while dispearWhenTapGuideImageView is on.
class GuideMainView : public QWidget
{
    Q_OBJECT
public:
    explicit GuideMainView(QWidget *parent = nullptr);
    ~GuideMainView() override;

    QWidget *guideImageView() const { return m_container; }
    platform::TapGestureRecognizer *tap() const { return m_tap; }
    bool dispearWhenTapGuideImageView() const { return m_dispearWhenTap; }
    void setDispearWhenTapGuideImageView(bool disappear);
    // Where the overlay shows; nothing means the application's window.
    QWidget *fatherView() const { return m_fatherView; }
    void setFatherView(QWidget *view) { m_fatherView = view; }

    void addShowView(QWidget *view, const QRect &frame);
    // Below the target, centred on it.
    void addShowViewWithTopView(QWidget *view, const QSize &size, QWidget *topView);
    // Above the target, centred on it.
    void addShowViewWithButtomView(QWidget *view, const QSize &size, QWidget *buttomView);
    void addShowView(QWidget *view, const QSize &size, QWidget *otherView, bool top);

    void showGuideView();
    void removeFromfatherView();

    // Where a hint of size goes next to target, in the container's coordinates.
    QRect frameNextTo(QWidget *target, const QSize &size, bool below) const;

private:
    QPointer<QWidget> m_container;
    platform::TapGestureRecognizer *m_tap = nullptr;
    bool m_dispearWhenTap = false;
    QPointer<QWidget> m_fatherView;
};
