#pragma once

#include "Profile/Screens/Body/KeduCircleView.h"

#include <QPainterPath>
#include <QWidget>

class MeasureWeightView;

class MeasureWeightViewDelegate
{
public:
    virtual ~MeasureWeightViewDelegate() = default;
    virtual void measureWeightViewChangedWithValue(MeasureWeightView *view, quint64 value) = 0;
};

// The weight dial in its tray: the view and the dial show only inside the tray's outline, so
// only the top arc of the scale around the needle is seen. Configured with the three values,
// then setup, then the delegate.
class MeasureWeightView : public QWidget, public KeduCircleViewDelegate
{
    Q_OBJECT
public:
    explicit MeasureWeightView(QWidget *parent = nullptr);

    quint64 minValue() const { return m_minValue; }
    void setMinValue(quint64 value);
    quint64 maxValue() const { return m_maxValue; }
    void setMaxValue(quint64 value);
    quint64 curValue() const { return m_curValue; }
    void setCurValue(quint64 value);
    void setDelegate(MeasureWeightViewDelegate *delegate) { m_delegate = delegate; }
    void setup();

    KeduCircleView *keduCircleView();
    // The tray's outline for a size.
    static QPainterPath trayPath(const QSizeF &size);

    void keduCircleViewChangedWithValue(KeduCircleView *view, quint64 value) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeduCircleView *m_keduCircleView = nullptr;
    QPainterPath m_tray;
    quint64 m_minValue = 0, m_maxValue = 0, m_curValue = 0;
    MeasureWeightViewDelegate *m_delegate = nullptr;
};
