#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

namespace platform {
class ActivityIndicatorView;
class ScrollView;
}

class CircleRefreshControl;

// What the owning screen hears of a pull. Each call is made only when the delegate answers it,
// so every operation has an empty default.
class CircleRefreshControlDelegate
{
public:
    virtual ~CircleRefreshControlDelegate() = default;
    virtual void circleRefreshControlWillTriggerRefresh(CircleRefreshControl *control) {}
    virtual void circleRefreshControlDidTriggerRefresh(CircleRefreshControl *control) {}
    virtual void circleRefreshControlEndTriggerRefresh(CircleRefreshControl *control) {}
};

// A small pull indicator placed where the owner likes: a circle that grows clockwise from the
// top as the list is pulled down, and a spinner while the refresh runs. The owner forwards the
// drag start, scrolling and drag end of its list, and calls finishedLoading when it is done.
class CircleRefreshControl : public QWidget
{
    Q_OBJECT
public:
    explicit CircleRefreshControl(QWidget *parent = nullptr);
    CircleRefreshControl(const QRectF &frame, QWidget *parent = nullptr);

    CircleRefreshControlDelegate *delegate() const { return m_delegate; }
    void setDelegate(CircleRefreshControlDelegate *delegate) { m_delegate = delegate; }

    QColor progressTintColor() const { return m_progressTintColor; }
    void setProgressTintColor(const QColor &color);
    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width);
    // Pull distance for a full circle; 0 switches the control off.
    float maxHeight() const { return m_maxHeight; }
    void setMaxHeight(float height) { m_maxHeight = height; }

    float progress() const { return m_progress; }
    void setProgress(float progress) { setProgress(progress, false); }
    void setProgress(float progress, bool animated);
    // The stroke end actually drawn (it trails progress while an animation runs).
    double strokeEnd() const { return m_strokeEnd; }
    bool isCircleHidden() const { return m_circleHidden; }
    // How many times the circle was given a new path; equal progress draws nothing.
    int pathUpdates() const { return m_pathUpdates; }

    bool isLoading() const { return m_isLoading; }
    bool isWillStart() const { return m_isWillStart; }
    bool beginScroll() const { return m_beginScroll; }
    platform::ActivityIndicatorView *indicatorView() const { return m_indicatorView; }

    // A circle centred in the bounds, from the top clockwise all the way round.
    QPainterPath circlePath() const;

    void circleRefreshControlBeginScroll(platform::ScrollView *scrollView);
    void circleRefreshControlDidScroll(platform::ScrollView *scrollView);
    void circleRefreshControlDidEndDragging(platform::ScrollView *scrollView);

    void willStartRefresh();
    void startRefresh();
    void finishedLoading();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void commonInit();
    void setStrokeEnd(double end);

    CircleRefreshControlDelegate *m_delegate = nullptr;
    platform::ActivityIndicatorView *m_indicatorView = nullptr;
    QColor m_progressTintColor;
    float m_lineWidth = 2;
    float m_maxHeight = 64;
    float m_progress = 0;
    double m_strokeEnd = 0;
    bool m_circleHidden = false;
    bool m_hasPath = false;
    int m_pathUpdates = 0;
    bool m_isLoading = false;
    bool m_isWillStart = false;
    bool m_beginScroll = false;
};
