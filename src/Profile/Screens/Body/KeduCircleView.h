#pragma once

#include <QPicture>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class KeduCircleView;
class QLabel;

namespace platform {
class PanGestureRecognizer;
}

class KeduCircleViewDelegate
{
public:
    virtual ~KeduCircleViewDelegate() = default;
    virtual void keduCircleViewChangedWithValue(KeduCircleView *view, quint64 value) = 0;
};

// A dial: whole units on the upper half of a circle of radius 1.2 × the width, whose top just
// shows in the view, turned under a fixed red needle. A sideways drag turns it (0.01 radian a
// point, to the right lowers the value) and the value follows; letting go snaps to the value.
class KeduCircleView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kRadiansPerPoint = 0.01;

    explicit KeduCircleView(QWidget *parent = nullptr);

    quint64 minValue() const { return m_minValue; }
    void setMinValue(quint64 value) { m_minValue = value; }
    quint64 maxValue() const { return m_maxValue; }
    void setMaxValue(quint64 value) { m_maxValue = value; }
    quint64 curValue() const { return m_curValue; }
    // A value off the scale is taken at its nearer end.
    void setCurValue(quint64 value) { m_curValue = value; }
    void setDelegate(KeduCircleViewDelegate *delegate) { m_delegate = delegate; }

    // Builds the scale, the needle and the unit label, then turns the scale to the value.
    void setup();

    float minAngle() const { return m_minAngle; }
    // The scale's turn, positive clockwise, within −π/2 … +π/2.
    float curAngle() const { return m_curAngle; }
    float radius() const { return float(1.2 * width()); }
    // The value under the needle at a turn, within the ends.
    quint64 valueForAngle(double angle) const;
    // The turn that puts a value under the needle.
    double angleForValue(quint64 value) const;

    QWidget *redLineView() const { return m_redLineView; }
    QLabel *unitLabel() const { return m_unitLabel; }
    platform::PanGestureRecognizer *panRecognizer() const { return m_pan; }
    // Tick and label counts of the built scale.
    int tickCount() const { return m_tickCount; }
    int labelCount() const { return m_labelCount; }

    // The drag, as the pan recogniser reports it (points in this view).
    void panBegan(const QPointF &point);
    void panChanged(const QPointF &point);
    void panEnded();
    // Only the upper half of the dial takes touches.
    bool takesTouchAt(const QPointF &point) const { return point.y() <= height() / 2.0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setupKedu();
    void setupRedLine();
    void adjustAngle();
    void computWeight(double angle);
    quint64 clampedValue(qint64 value) const;
    quint64 span() const { return m_maxValue > m_minValue ? m_maxValue - m_minValue : 1; }

    quint64 m_minValue = 0, m_maxValue = 0, m_curValue = 0;
    float m_minAngle = 0;
    float m_curAngle = 0;
    QPointF m_touchPoint;
    QPicture m_kedu; // the scale, drawn once; a drag only turns it
    int m_tickCount = 0, m_labelCount = 0;
    QWidget *m_redLineView = nullptr;
    QLabel *m_unitLabel = nullptr;
    platform::PanGestureRecognizer *m_pan = nullptr;
    KeduCircleViewDelegate *m_delegate = nullptr;
};
