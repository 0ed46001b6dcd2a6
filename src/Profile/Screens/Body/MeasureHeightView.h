#pragma once

#include "Platform/UI/ScrollView.h"

#include <QWidget>

class KeduHeightView;
class MeasureHeightView;

class MeasureHeightViewDelegate
{
public:
    virtual ~MeasureHeightViewDelegate() = default;
    // A whole number, once the ruler has come to rest after the user let go.
    virtual void measureHeightViewChangedWithValue(MeasureHeightView *view, float value) = 0;
};

// A vertical ruler that scrolls under a fixed red marker and snaps to whole units. Configured
// once: the four scale values, setup, setRedLineY, setCurValue, setDelegate.
class MeasureHeightView : public QWidget, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit MeasureHeightView(QWidget *parent = nullptr);
    ~MeasureHeightView() override;

    void setMinKeduHeight(quint64 points);
    void setMinPerValue(quint64 value);
    void setMinValue(quint64 value);
    void setMaxValue(quint64 value);
    void setup();
    void setRedLineY(float y);
    // Puts the value under the marker; a value off the scale shows at its nearer end.
    void setCurValue(quint64 value) { setCurValue(value, false); }
    void setCurValue(quint64 value, bool animated);
    void setDelegate(MeasureHeightViewDelegate *delegate) { m_delegate = delegate; }

    quint64 curValue() const { return m_curValue; }
    float redLineY() const { return m_redLineY; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    KeduHeightView *keduHeightView();
    QWidget *redLineView();

    // The value under the marker at a content offset, within the scale's ends.
    quint64 valueAtOffset(double offsetY) const;
    // The content offset that puts a value under the marker.
    double offsetForValue(quint64 value) const;
    // Reads the value under the marker, glides to its tick and tells the delegate.
    void computeValue(platform::ScrollView *scrollView);

    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ScrollView *m_scrollView = nullptr;
    KeduHeightView *m_keduHeightView = nullptr;
    QWidget *m_redLineView = nullptr;
    quint64 m_minKeduHeight = 0, m_minPerValue = 0, m_minValue = 0, m_maxValue = 0;
    quint64 m_curValue = 0;
    float m_redLineY = 0;
    MeasureHeightViewDelegate *m_delegate = nullptr;
};
