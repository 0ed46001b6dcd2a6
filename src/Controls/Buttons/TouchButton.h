#pragma once

#include "Controls/Buttons/KRButton.h"

#include <QPointer>

// A button whose touch area reaches beyond its frame, so that small icons are still easy to
// hit. Presses on the parent that fall in the enlarged area are passed to the button; the
// area never shrinks below the bounds.
class TouchButton : public KRButton
{
    Q_OBJECT
public:
    explicit TouchButton(QWidget *parent = nullptr);
    ~TouchButton() override;

    EdgeInsets touchInset() const { return m_touchInset; }
    void setTouchInset(const EdgeInsets &inset) { m_touchInset = inset; }
    float touchOffset() const { return m_touchOffset; }
    // The same reach on all four sides.
    void setTouchOffset(float offset);
    // The bounds grown by touchInset.
    QRectF touchRect() const;

    bool pointInside(const QPointF &point) const;

protected:
    bool hitButton(const QPoint &pos) const override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchParent();
    void forward(QEvent *event);

    EdgeInsets m_touchInset;
    float m_touchOffset = 0;
    QPointer<QWidget> m_watched;
    bool m_forwarding = false;
};
