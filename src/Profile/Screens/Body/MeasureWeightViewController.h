#pragma once

#include "Profile/Screens/Body/BodyMeasureViewController.h"
#include "Profile/Screens/Body/MeasureWeightView.h"

// The weight step ("体重"): a figure, the weight in kg above it and the dial under it;
// "完成" saves sex, height and weight and returns to the screen the steps started from.
class MeasureWeightViewController : public BodyMeasureViewController, public MeasureWeightViewDelegate
{
    Q_OBJECT
public:
    static constexpr quint64 kMinWeight = 30;
    static constexpr quint64 kMaxWeight = 200;

    explicit MeasureWeightViewController(QObject *parent = nullptr);
    ~MeasureWeightViewController() override;

    quint64 weight() const { return value(); }
    MeasureWeightView *measureView() const { return m_measureView; }

    void nextButtonDidPressed() override;
    void measureWeightViewChangedWithValue(MeasureWeightView *view, quint64 value) override;

protected:
    QString key() const override { return kUserWeightKey; }
    quint64 defaultValue(bool male) const override { return male ? 60 : 45; }
    QString valueFormat() const override { return QStringLiteral("%1 kg"); }
    bool maleFigure() const override { return userInfo() && body_data::isMale(*userInfo()); }
    void viewDidLoad() override;
    void layoutMeasure() override;

private:
    MeasureWeightView *m_measureView = nullptr;
};
