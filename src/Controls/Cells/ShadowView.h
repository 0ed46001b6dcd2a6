#pragma once

#include <QPointF>
#include <QWidget>

class ShadowViewDelegate
{
public:
    virtual ~ShadowViewDelegate() = default;
    virtual bool canDismissForTouchPoint(const QPointF &point) { return false; }
    virtual void dismissAtTouchPoint(const QPointF &point, bool isTouchEnd) {}
};

// An invisible cover that catches every touch over a list while a row's menu is open, so that
// no other row is selected or swiped and the list does not scroll. Points are in its own
// coordinates.
class ShadowView : public QWidget
{
    Q_OBJECT
public:
    explicit ShadowView(QWidget *parent = nullptr);

    ShadowViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ShadowViewDelegate *delegate) { m_delegate = delegate; }
    // Goes away now, or once the touch it is handling has ended, so the rest of that touch
    // reaches nothing under it.
    void dismiss();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    ShadowViewDelegate *m_delegate = nullptr;
    bool m_touching = false;
    bool m_dismissed = false;
};
