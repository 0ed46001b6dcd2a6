#pragma once

#include "Controls/Alerts/QXAlertView.h"

#include <optional>

class QLabel;
class QSlider;

// "提醒距离": a slider over five equal stretches, 100–300 m, 300–500 m, 500–1000 m, 1–10 km and
// 10–20 km, with the chosen distance above it.
class DistanceSliderAlertView : public QXAlertView
{
    Q_OBJECT
public:
    static constexpr float kSliderMaximum = 20;
    // The slider moves in hundredths.
    static constexpr int kSliderSteps = 100;

    DistanceSliderAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                            const QString &otherButtonTitle);

    // Metres; places the slider when the distance lies within 100 m to 20 km.
    double distance() const { return m_distance; }
    void setDistance(double metres);

    QLabel *numberLabel() const { return m_numberLabel; }
    QLabel *unitLabel() const { return m_unitLabel; }
    QSlider *slider() const { return m_slider; }
    float sliderValue() const;
    // As the user would drag it: the labels and the distance follow.
    void moveSliderTo(float value);

    // Whole metres for a slider value, and the slider value for whole metres (none outside
    // 100 m to 20 km).
    static qint64 distanceForSliderValue(float value);
    static std::optional<float> sliderValueForDistance(qint64 metres);

protected:
    void initialSetup() override;

private:
    void sliderValueChanged();
    void showMetres(qint64 metres);
    void showKilometres(double kilometres);

    double m_distance = 0;
    QLabel *m_numberLabel = nullptr;
    QLabel *m_unitLabel = nullptr;
    QSlider *m_slider = nullptr;
};
