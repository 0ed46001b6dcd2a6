// The height ruler and the weight dial: where a value sits, what a position or a turn selects,
// and drags through the real touch path.

#include "Platform/UI/UiTestSupport.h"

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "Profile/Screens/Body/KeduCircleView.h"
#include "Profile/Screens/Body/KeduHeightView.h"
#include "Profile/Screens/Body/MeasureHeightView.h"
#include "Profile/Screens/Body/MeasureWeightView.h"

#include <QApplication>
#include <QLabel>

#include <cmath>
#include <numbers>

namespace {

// Checks the arithmetic that ties a value to a scroll offset on the ruler and to an angle on the
// dial, in both directions. Helpers build each view inside a plain 375 × 667 window with fixed
// limits, so the expected numbers can be worked out by hand. Some tests call the conversions and
// pan handlers directly, others send touches through the window. The values reported along the way
// collect in two delegate objects that belong to the fixture.
constexpr double kDialTestPi = std::numbers::pi;

struct BodyHeightValues : MeasureHeightViewDelegate
{
    void measureHeightViewChangedWithValue(MeasureHeightView *, float value) override { values.append(value); }
    QList<float> values;
};

// Serves both as delegate of a bare dial and of the weight view around it, so a test reads the
// same list whichever of the two it builds.
struct BodyWeightValues : KeduCircleViewDelegate, MeasureWeightViewDelegate
{
    void keduCircleViewChangedWithValue(KeduCircleView *, quint64 value) override { values.append(value); }
    void measureWeightViewChangedWithValue(MeasureWeightView *, quint64 value) override { values.append(value); }
    QList<quint64> values;
};

} // namespace

class BodyDialsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
    }
    void TearDown() override
    {
        // Destroys the views while the recorders they point to still exist. Left to the
        // destructor, heights and weights would go first, being declared after window.
        window.reset();
        UiTest::TearDown();
    }

    // Configured as the height step does: 8 points a cm, 50 to 250, the marker 80 down.
    MeasureHeightView *ruler(quint64 value)
    {
        auto *view = new MeasureHeightView(window.get());
        view->setGeometry(100, 100, 60, 300);
        view->setMinKeduHeight(8);
        view->setMinPerValue(1);
        view->setMinValue(50);
        view->setMaxValue(250);
        view->setup();
        view->setRedLineY(80);
        view->setCurValue(value);
        // The delegate is set last, so that setting up is not recorded and the list starts empty.
        view->setDelegate(&heights);
        return view;
    }

    // As the weight step makes it on a 375-point screen: 235 × 117.5, 30 to 200 kg.
    KeduCircleView *dial(quint64 value)
    {
        auto *view = new KeduCircleView(window.get());
        view->setGeometry(70, 300, 235, 117);
        view->setDelegate(&weights);
        view->setMinValue(30);
        view->setMaxValue(200);
        view->setCurValue(value);
        view->setup();
        return view;
    }

    std::unique_ptr<QWidget> window;
    BodyHeightValues heights;
    BodyWeightValues weights;
};

TEST_F(BodyDialsTest, TheRulerScaleHasItsTicksLabelsAndHeight)
{
    MeasureHeightView *view = ruler(170);
    KeduHeightView *scale = view->keduHeightView();
    // (250 − 50) / 1 gives 200 ticks, and 8 points for each give a height of 1600. The content is
    // 20 points taller than the scale.
    EXPECT_EQ(scale->tickCount(), 200u);
    EXPECT_FLOAT_EQ(scale->scaleHeight(), 1600);
    EXPECT_EQ(view->scrollView()->contentSize(), QSizeF(60, 1620));
    EXPECT_EQ(scale->labels().size(), 21) << "250, 240, … 50";
    EXPECT_EQ(scale->labels().first().text, QStringLiteral("250"));
    // The 16-point label starts at −8 so that its middle is level with the tick of 250 at 0. The
    // last label is centred on 1600 in the same way.
    EXPECT_EQ(scale->labels().first().frame, QRectF(0, -8, 50 - 17, 16));
    EXPECT_EQ(scale->labels().last().text, QStringLiteral("50"));
    EXPECT_EQ(scale->labels().last().frame.center().y(), 1600);
    struct Case
    {
        quint64 value;
        double length;
    };
    // Multiples of 10 get the longest tick, other multiples of 5 the middle one and the rest the
    // short one.
    for (const Case &c : {Case{170, 14}, Case{165, 10}, Case{171, 6}, Case{50, 14}})
        EXPECT_EQ(KeduHeightView::tickLength(c.value), c.length) << c.value;
    // Without a value per tick there is no scale to scroll.
    KeduHeightView empty;
    empty.setMinKeduHeight(8);
    empty.setMaxValue(250);
    EXPECT_EQ(empty.tickCount(), 0u);
    EXPECT_FLOAT_EQ(empty.scaleHeight(), 0);
}

TEST_F(BodyDialsTest, RulerOffsetsAndTheValuesTheySelect)
{
    MeasureHeightView *view = ruler(170);
    platform::ScrollView *scroll = view->scrollView();
    // The offsets follow (250 − value) × 8 − 70, so larger values lie further up: 80 × 8 − 70 =
    // 570 for 170, −70 for 250 and 1530 for 50.
    EXPECT_EQ(scroll->contentOffset().y(), 80 * 8 - 70) << "170 under the marker";
    EXPECT_EQ(scroll->minimumContentOffset().y(), -70);
    EXPECT_EQ(scroll->maximumContentOffset().y(), 1530);
    EXPECT_EQ(view->offsetForValue(250), -70);
    EXPECT_EQ(view->offsetForValue(50), 1530);

    const double at171 = view->offsetForValue(171);
    struct Case
    {
        double offset;
        quint64 value;
        const char *why;
    };
    // The offset plus 70, cut to whole points, is divided by 8, and a rest of 3 or more moves on
    // to the next lower value. 171 sits at 562: 562 + 3 + 70 = 635 is 79 × 8 + 3, so 250 − 79 − 1
    // = 170. With 2 points the rest is 2 and 171 stays.
    const Case cases[] = {
        {at171, 171, "on the tick"},
        {at171 + 2, 171, "2 points below keeps the tick above"},
        {at171 + 2.9, 171, "the rest counts whole points"},
        {at171 + 3, 170, "3 points below takes the next tick down"},
        {at171 - 1, 171, "7 points below 172 already takes 171"},
        {at171 - 6, 172, "2 points below 172 keeps it"},
        {-70, 250, "the highest reachable position"},
        {1530, 50, "the lowest"},
        {-110, 250, "pulled past the top"},
        {1600, 50, "pulled past the bottom stays on the scale"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(view->valueAtOffset(c.offset), c.value) << c.why;

    // Letting go 3 points below 171 glides so that 170 sits under the marker.
    scroll->setContentOffset(QPointF(0, at171 + 3));
    view->computeValue(scroll);
    EXPECT_EQ(view->curValue(), 170u);
    EXPECT_EQ(scroll->contentOffset().y(), view->offsetForValue(170));
    EXPECT_EQ(heights.values, QList<float>{170});

    // A value off the scale shows at its nearer end.
    view->setCurValue(300);
    EXPECT_EQ(scroll->contentOffset().y(), -70);
}

TEST_F(BodyDialsTest, DraggingTheRulerReportsOnceItRests)
{
    MeasureHeightView *view = ruler(170);
    window->show();
    QApplication::processEvents();
    const QPointF start(130, 250);
    // 40 points up, slowly: the scale moves down under the marker by 5 cm.
    ui_testing::drag(window.get(), start, start - QPointF(0, 40), 8, 0.2);
    QApplication::processEvents();
    ASSERT_EQ(heights.values.size(), 1);
    EXPECT_EQ(heights.values.first(), 165);
    EXPECT_EQ(view->scrollView()->contentOffset().y(), view->offsetForValue(165));
}

TEST_F(BodyDialsTest, DialTurnsSelectValuesAndSnapOnRelease)
{
    KeduCircleView *view = dial(60);
    // One kilogram is 1/170 of a half turn, about 0.0185 radian. The middle value 115 sits at
    // angle 0 and a value v at (115 − v) × s, so 60 is at 55 units.
    const double s = kDialTestPi / 170;
    EXPECT_FLOAT_EQ(view->minAngle(), float(s));
    EXPECT_FLOAT_EQ(view->curAngle(), float(s * 55)) << "60 under the needle";
    EXPECT_EQ(view->tickCount(), 171);
    EXPECT_EQ(view->labelCount(), 18) << "30, 40, … 200";

    struct Case
    {
        double angle;
        quint64 value;
        const char *why;
    };
    // The angle is cut to whole units towards zero, which is why 0.9 of a unit keeps 115 on both
    // sides. Angles beyond a quarter turn, 85 units, are held at the ends: 115 − 85 = 30 and 115 +
    // 85 = 200.
    const Case cases[] = {
        {0, 115, "the middle at the top"},
        {0.9 * s, 115, "less than a unit clockwise"},
        {-0.9 * s, 115, "less than a unit anticlockwise"},
        {55 * s + 0.1, 55, "0.1 radian is 5.4 units, cut to 5"},
        {kDialTestPi / 2, 30, "a quarter turn clockwise brings the minimum"},
        {-kDialTestPi / 2, 200, "the other way the maximum"},
        {kDialTestPi, 30, "never past the ends"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(view->valueForAngle(c.angle), c.value) << c.why;

    // A drag 10 points to the right turns the scale by 0.1 radian and selects 55.
    view->panBegan({100, 20});
    // While the finger is down the angle follows it freely and only the value is cut to a whole
    // unit; panEnded() then moves the angle onto that value.
    view->panChanged({110, 20});
    EXPECT_NEAR(view->curAngle(), s * 55 + 0.1, 1e-5);
    EXPECT_EQ(view->curValue(), 55u);
    EXPECT_EQ(weights.values, QList<quint64>{55});
    view->panEnded();
    EXPECT_FLOAT_EQ(view->curAngle(), float(s * 60)) << "snapped to exactly 55";
    // The next drag starts from there: 2 points left turns 60 units to 58.9, which cuts to 58.
    view->panBegan({50, 20});
    view->panChanged({48, 20});
    // 0.02 radian is 1.08 units, so 60 becomes 58.92 and is cut to 58, and 115 − 58 = 57.
    EXPECT_EQ(view->curValue(), 57u);

    // Far to the right stops at 30 and a quarter turn, far to the left at 200.
    view->panChanged({1048, 20});
    EXPECT_EQ(view->curValue(), 30u);
    EXPECT_FLOAT_EQ(view->curAngle(), float(kDialTestPi / 2));
    view->panChanged({-2000, 20});
    EXPECT_EQ(view->curValue(), 200u);
    EXPECT_FLOAT_EQ(view->curAngle(), float(-kDialTestPi / 2));
    view->panEnded();
    EXPECT_EQ(view->curValue(), 200u);
}

TEST_F(BodyDialsTest, OnlyTheUpperHalfOfTheDialTakesADrag)
{
    auto *tray = new MeasureWeightView(window.get());
    tray->setGeometry(70, 300, 235, 117);
    tray->setMinValue(30);
    tray->setMaxValue(200);
    tray->setCurValue(60);
    tray->setup();
    tray->setDelegate(&weights);
    window->show();
    QApplication::processEvents();

    // The dial is 117 points high, so its halves meet at 58.5. The touches at 70 and 80 are below
    // that, the later one at 20 above it.
    EXPECT_FALSE(tray->keduCircleView()->takesTouchAt({100, 70}));
    ui_testing::drag(window.get(), {170, 300 + 80}, {250, 300 + 80});
    EXPECT_TRUE(weights.values.isEmpty()) << "a touch in the lower half falls through";
    EXPECT_EQ(tray->curValue(), 60u);

    ui_testing::drag(window.get(), {170, 300 + 20}, {230, 300 + 20});
    ASSERT_FALSE(weights.values.isEmpty()) << "the upper half turns";
    EXPECT_LT(weights.values.last(), 60u) << "to the right lowers the weight";
    // The weight view and the dial inside it must agree on the value after the drag.
    EXPECT_EQ(tray->curValue(), weights.values.last());
    KeduCircleView *dial = tray->keduCircleView();
    EXPECT_FLOAT_EQ(dial->curAngle(), float(dial->angleForValue(dial->curValue()))) << "snapped on release";
}

// A second setup() must reuse the label, the needle and the recognizer. The recognizer is compared
// by address, so a pointer taken before the call stays usable.
TEST_F(BodyDialsTest, SettingUpTwiceLeavesOneOfEverything)
{
    KeduCircleView *view = dial(60);
    platform::PanGestureRecognizer *pan = view->panRecognizer();
    view->setup();
    EXPECT_EQ(view->findChildren<QLabel *>().size(), 1) << "one unit label";
    EXPECT_EQ(view->findChildren<QWidget *>(QStringLiteral("redLine")).size(), 1) << "one needle";
    EXPECT_EQ(view->findChildren<platform::PanGestureRecognizer *>().size(), 1);
    EXPECT_EQ(view->panRecognizer(), pan);
    EXPECT_EQ(view->tickCount(), 171);
    EXPECT_EQ(view->unitLabel()->text(), QStringLiteral("kg"));
    // The 40-point label is centred in the width of 235: (235 − 40) / 2 = 97.5, which lands on 98.
    EXPECT_EQ(view->unitLabel()->geometry(), QRect(98, 34, 40, 20));
    EXPECT_EQ(view->redLineView()->geometry().height(), 64);
}
