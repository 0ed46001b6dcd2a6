#pragma once

#include "Profile/Screens/Body/BodyMeasureViewController.h"
#include "Profile/Screens/Body/MeasureHeightView.h"

// The height step ("身高"): a figure, the height in cm above it and the ruler beside it;
// "下一步" opens the weight step with the same body data and return screen.
class MeasureHeightViewController : public BodyMeasureViewController, public MeasureHeightViewDelegate
{
    Q_OBJECT
public:
    static constexpr quint64 kMinHeight = 50;
    static constexpr quint64 kMaxHeight = 250;

    explicit MeasureHeightViewController(QObject *parent = nullptr);
    ~MeasureHeightViewController() override;

    quint64 height() const { return value(); }
    MeasureHeightView *measureView() const { return m_measureView; }

    void nextButtonDidPressed() override;
    void measureHeightViewChangedWithValue(MeasureHeightView *view, float value) override;

protected:
    QString key() const override { return kUserHeightKey; }
    quint64 defaultValue(bool male) const override { return male ? 170 : 160; }
    QString valueFormat() const override { return QStringLiteral("%1 cm"); }
    bool maleFigure() const override { return gender() == 1; }
    void viewDidLoad() override;
    void layoutMeasure() override;

private:
    MeasureHeightView *m_measureView = nullptr;
};
