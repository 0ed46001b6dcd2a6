/*
 * Tests the small sport views: the dial, the drop-down menu, the progress ring and the round
 * button, together with the control state that the menu writes to. Many checks read computed
 * values such as tick colours, texts and frame counts, while others look at single pixels of a
 * rendered widget. Animation frames and deferred deletions are driven by hand, as no event loop
 * runs between the steps of a test. The control state is one shared instance, so its tests first
 * put in the values they depend on.
 */
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Sport/Services/SportControlState.h"
#include "Sport/Screens/Views/DragDownView.h"
#include "Sport/Kit/Views/QXCircularProgressBar.h"
#include "Sport/Screens/Views/QXDialView.h"
#include "Sport/Kit/Views/QXSportButton.h"
#include "support/TestUtilities.h"
#include "Platform/UI/UiTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SportViewsTest : public UiTest
{
};

// The colour of each of the dial's ticks, from the first to the last.
QList<QColor> tickColours(const QXDialView &dial)
{
    const QXDialAppearenec &a = dial.appearenec();
    QList<QColor> out;
    // Ticks have one gap fewer than their number: 100 ticks make 99 steps, which puts the last one
    // on endRadian itself. The count has to be at least two.
    const double step = (a.endRadian - a.startRadian) / double(a.count - 1);
    for (quint64 i = 0; i < a.count; ++i)
        out.append(dial.colorWithRadian(a.startRadian + step * double(i)));
    return out;
}

// A tick counts as reached when its colour differs from normalColor, which works as long as the
// gradient between the hover colours does not pass through that colour.
int reachedTicks(const QXDialView &dial)
{
    int n = 0;
    for (const QColor &c : tickColours(dial))
        n += c != dial.appearenec().normalColor ? 1 : 0;
    return n;
}

TEST_F(SportViewsTest, DialColoursTheTicksUpToTheValue)
{
    struct Case
    {
        double min, max, value;
        int reached;
        const char *why;
    };
    // With 100 ticks, tick i stands at i/99 of the range. For 0.5, tick 49 at 0.495 is reached and
    // tick 50 at 0.505 is not, which makes 50 counting tick 0. When the minimum equals the maximum
    // there is no fraction to take, so the dial is either full or bare.
    const Case cases[] = {
        {0, 1, 0.5, 50, "half way"},
        {0, 1, 1, 100, "at the maximum"},
        {0, 1, 3, 100, "past the maximum"},
        {0, 1, 0, 1, "at the minimum only the first tick"},
        {5, 5, 5, 100, "an empty range reached"},
        {5, 5, 4, 0, "an empty range not reached"},
    };
    for (const Case &c : cases) {
        QXDialView dial;
        dial.setMinValue(c.min);
        dial.setMaxValue(c.max);
        dial.setValue(c.value);
        EXPECT_EQ(reachedTicks(dial), c.reached) << c.why;
    }
    QXDialView dial;
    // Only the value is set, so these checks depend on the default range of a new dial being fully
    // reached at 1.
    dial.setValue(1);
    const QList<QColor> colours = tickColours(dial);
    EXPECT_EQ(colours.first(), dial.appearenec().hoverStartColor);
    // Comparing rgb() works on 8 bits a channel and leaves alpha out, so small rounding in the
    // mixed colour does not matter.
    EXPECT_EQ(colours.last().rgb(), dial.appearenec().hoverEndColor.rgb());
    EXPECT_EQ(QXDialView::colorFrom(Qt::red, QColor(), 0.5), QColor(Qt::red)) << "no second colour";
    // A fraction above 1 is not clamped to the second colour; the first comes back unchanged.
    EXPECT_EQ(QXDialView::colorFrom(Qt::red, Qt::blue, 1.5), QColor(Qt::red));
    // Widget coordinates grow downwards: centre 50 plus radius 10 gives y = 60.
    const QPointF down = QXDialView::positionAtRadian(0, 10, {50, 50});
    EXPECT_DOUBLE_EQ(down.y(), 60) << "angle 0 points down";
}

TEST_F(SportViewsTest, DialTextFollowsItsType)
{
    struct Case
    {
        qint64 type;
        double value;
        const char *text;
    };
    // Type 2 shortens large numbers by ten thousands, 250000 / 10000 = 25, but still writes 99999
    // in full. Type 0 shows two decimals and goes over to thousands for 4321, which is 4.321 and
    // is cut to "4.32k".
    const Case cases[] = {
        {2, 250000, "25w"}, {2, 99999, "99999"}, {1, 8888, "8888"}, {0, 7.5, "7.50"}, {0, 4321, "4.32k"},
    };
    for (const Case &c : cases) {
        QXDialView dial;
        dial.setType(c.type);
        dial.setValue(c.value);
        EXPECT_EQ(dial.valueText(), QString::fromUtf8(c.text)) << c.type << " " << c.value;
        // Guards against valueText() storing the shortened number: 4321 would then have become
        // 4.321, and a second call would lose the "k".
        EXPECT_EQ(dial.valueText(), QString::fromUtf8(c.text)) << "the same on every redraw";
        EXPECT_EQ(dial.value(), c.value);
    }

    QXDialView dial;
    dial.resize(255, 255);
    dial.setType(1);
    dial.setMaxValue(7000);
    dial.setValue(4200);
    const QString path = testing_support::renderToPng(dial, QStringLiteral("Sport/QXDialView"));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // The first tick, left of the bottom gap, is green; the last, right of it, grey.
    const QXDialAppearenec &a = dial.appearenec();
    // 4200 of 7000 is 0.6 of the range, so the first tick must be coloured and the last must not.
    // The centre is half of 255, and radius 123 stays inside the edge at 127.5.
    const QPointF firstTick = QXDialView::positionAtRadian(a.startRadian, 123, {127.5, 127.5});
    const QPointF lastTick = QXDialView::positionAtRadian(a.endRadian, 123, {127.5, 127.5});
    // Less than 16 apart in each channel is close enough, which allows for blending at antialiased
    // edges.
    auto near = [](const QColor &x, const QColor &y) {
        return std::abs(x.red() - y.red()) < 16 && std::abs(x.green() - y.green()) < 16 && std::abs(x.blue() - y.blue()) < 16;
    };
    EXPECT_TRUE(near(image.pixelColor(firstTick.toPoint()), a.hoverStartColor));
    EXPECT_TRUE(near(image.pixelColor(lastTick.toPoint()), a.normalColor));
}

// Writes its name and the chosen index to a log that several receivers can share, so one list
// shows both who was called and in what order. The log is held by reference and has to outlive the
// receiver.
class Receiver : public DragDownViewDelegate
{
public:
    explicit Receiver(QStringList &log, const char *name) : m_log(log), m_name(name) {}
    void dragDownViewClickWith(qint64 index) override { m_log << QStringLiteral("%1 %2").arg(m_name).arg(index); }

private:
    QStringList &m_log;
    QString m_name;
};

TEST_F(SportViewsTest, DropDownPicksTheQuantityForEveryone)
{
    SportControlState &state = SportControlState::shareSportControlState();
    // Starting from 2 makes the 0 expected below a proof that creating the menu resets the choice.
    state.setMileageOrKcal(2);
    QWidget page;
    page.resize(375, 667);
    const QList<QVariantMap> rows = {
        {{QStringLiteral("image"), QStringLiteral("sport_mileage_nor")}, {QStringLiteral("title"), QStringLiteral("里程")}},
        {{QStringLiteral("image"), QStringLiteral("sport_Kcal_nor")}, {QStringLiteral("title"), QStringLiteral("热量")}},
        {{QStringLiteral("image"), QStringLiteral("sport_step_count_DragItem")}, {QStringLiteral("title"), QStringLiteral("步数")}},
    };
    auto *menu = new DragDownView(rows);
    EXPECT_EQ(state.mileageOrKcal(), 0) << "a new menu starts at mileage";
    QStringList log;
    Receiver chart(log, "chart"), button(log, "button");
    menu->setDelegateChartView(&chart);
    menu->setDelegateRightBtn(&button);
    int posted = 0;
    platform::NotificationCenter::defaultCenter().addObserver(DragDownViewClick, nullptr,
                                                              [&](const platform::Notification &) { ++posted; });
    // No row has index -1, so a signal that never came can be told from one that carried 0.
    qint64 signalled = -1;
    QObject::connect(&state, &SportControlState::mileageOrKcalChanged, &page, [&](qint64 v) { signalled = v; });

    menu->showOrDisAppearImView(&page, int(rows.size()));
    EXPECT_TRUE(menu->isDragDownViewExist());
    EXPECT_EQ(menu->parentWidget(), &page);
    // The list ends at x = 265 + 100 = 365, ten short of the page's width of 375.
    EXPECT_EQ(menu->selectTableView()->geometry(), QRect(265, 65, 100, 119));
    testing_support::renderToPng(page, QStringLiteral("Sport/DragDownView"));

    QPointer<DragDownView> chosen(menu);
    // A single choice has to arrive everywhere: in the shared state, in its change signal, at the
    // chart delegate and then the button delegate, and once as a notification.
    menu->didSelectRowAtIndexPath(menu->selectTableView(), platform::IndexPath{0, 1});
    EXPECT_EQ(state.mileageOrKcal(), 1);
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(log, QStringList({QStringLiteral("chart 1"), QStringLiteral("button 1")}));
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(menu->isVisible()) << "a chosen row closes the menu";
    EXPECT_EQ(menu->selectTableView()->height(), 0);
    // deleteLater() takes effect only when its event is delivered. Without this call the QPointer
    // would still be set, even for a menu that closes correctly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chosen.isNull()) << "a closed menu is gone, not left behind";

    // Closed by a tap beside the list, or by its button again: gone as well.
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton);
        QPointer<DragDownView> again(new DragDownView(rows));
        again->showOrDisAppearImView(&page, int(rows.size()));
        ASSERT_EQ(again->parentWidget(), &page);
        // The call that opened the menu closes it when it is already open, so the same arguments
        // are passed twice.
        if (byButton)
            again->showOrDisAppearImView(&page, int(rows.size()));
        else
            again->disappear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(again.isNull());
    }
    EXPECT_TRUE(page.findChildren<DragDownView *>().isEmpty());
}

TEST_F(SportViewsTest, ControlStateResetsItsMaxima)
{
    SportControlState &state = SportControlState::shareSportControlState();
    // Values other than zero go in first, so that the zeros expected afterwards can come only from
    // resetAllValue().
    state.setInWeek({10, 20, 30});
    state.setInData(state.inWeek());
    EXPECT_EQ(state.maxStepInData(), 30);
    state.resetAllValue();
    EXPECT_EQ(state.inWeek(), SportControlState::Maxima{});
    EXPECT_EQ(state.maxStepInData(), 0);
}

// Takes frames by hand until the ring stops, and returns how many it took. The limit ends the loop
// for a ring that never rests; the 200 returned then fails the callers that check the count.
int framesUntilStill(QXCircularProgressBar &ring, int limit = 200)
{
    int frames = 0;
    while (ring.isAnimating() && frames < limit) {
        ring.refreshProgress();
        ++frames;
    }
    return frames;
}

TEST_F(SportViewsTest, RingMovesTowardsItsTargetAndThenRests)
{
    QWidget parent;
    struct Case
    {
        double start, target, drawn;
        int frames;
        const char *why;
    };
    // The ring moves 0.02 a frame and needs one more frame to notice that it has arrived: 0.6 /
    // 0.02 = 30, plus 1 is 31. From 0.3 down to 0 it is 15 plus 1. The way from 0.5 to 0.51 is
    // shorter than a step, so one frame covers it and the second pauses.
    const Case cases[] = {
        {0, 0.6, 0.6, 31, "30 frames to 0.6, the 31st pauses"},
        {0, 1.0, 1.0, 51, "a full turn"},
        {0.5, 0.51, 0.51, 2, "a small step is taken at once"},
        {0.3, -0.5, 0, 16, "a target below 0 rests at 0"},
    };
    for (const Case &c : cases) {
        QXCircularProgressBar ring(&parent);
        ring.setProgress(c.start);
        ring.setTprogress(c.target);
        EXPECT_TRUE(ring.isAnimating()) << c.why;
        EXPECT_EQ(framesUntilStill(ring), c.frames) << c.why;
        // Adding 0.02 many times leaves rounding errors, hence the tolerance.
        EXPECT_NEAR(ring.progress(), c.drawn, 1e-9) << c.why;
        EXPECT_FALSE(ring.isAnimating()) << c.why;
    }
}

TEST_F(SportViewsTest, RingPulsesAboveOneAndShowsTheArcAgainAfter)
{
    QWidget parent;
    parent.resize(120, 120);
    QXCircularProgressBar ring(&parent);
    ring.resize(100, 100);
    ring.setProgressColor(QColor(54, 166, 108));
    ring.setTprogress(0.4);
    framesUntilStill(ring);
    EXPECT_NEAR(ring.progress(), 0.4, 1e-9);

    // A pulse shows up as additional child objects of the ring, so counting the children before
    // and after reveals it.
    const int childrenBefore = int(ring.children().size());
    ring.setTprogress(1.1);
    EXPECT_GT(ring.children().size(), childrenBefore) << "a pulse";
    EXPECT_NEAR(ring.progress(), 0.4, 1e-9) << "the arc keeps its place";
    QImage hidden = ring.grab().toImage();
    // The point (50, 5) lies at the top middle, where the arc begins. Zero alpha there means
    // nothing was painted.
    EXPECT_EQ(qAlpha(hidden.pixel(50, 5)), 0) << "no arc while the step pulses";

    ring.setTprogress(1.1); // a pulse set while the ring moves must not keep it going for ever
    ring.setTprogress(0.6);
    ring.setTprogress(1.1);
    // Even the way from 0.4 to a full turn takes 0.6 / 0.02 = 30 frames and one to pause, so more
    // than 31 would mean that a pulse had prolonged the movement.
    EXPECT_LE(framesUntilStill(ring), 31);
    EXPECT_FALSE(ring.isAnimating());

    // A target of 1 or less brings the arc back. At 0.4 it spans 144 degrees clockwise from the
    // top, past the right side at 90 but short of the left at 270.
    ring.setTprogress(0.4);
    framesUntilStill(ring);
    const QString path = testing_support::renderToPng(ring, QStringLiteral("Sport/QXCircularProgressBar"));
    const QImage shown(path);
    EXPECT_GT(qAlpha(shown.pixel(50, 7)), 0) << "the arc starts at the top";
    EXPECT_EQ(qAlpha(shown.pixel(7, 50)), 0) << "and stops before the left";
}

TEST_F(SportViewsTest, SportButtonDrawsItsBandOrCover)
{
    QWidget parent;
    // Draws a new button for each state, so nothing carries over, and returns two pixels above the
    // centre: one 43 up, close to the border, and one 20 up, well inside the disc.
    auto band = [&](quint64 state) {
        QXSportButton button(&parent);
        button.resize(100, 100);
        button.setSportButtonState(state);
        const QImage image = button.grab().toImage();
        return std::make_pair(image.pixelColor(50, 50 - 43), image.pixelColor(50, 50 - 20));
    };
    const QColor disc(54, 166, 108);
    const auto [normalBand, normalDisc] = band(0);
    EXPECT_EQ(normalDisc.rgb(), disc.rgb()) << "the disc is plain inside the band";
    // The disc's red is 54, so the band has to be above 114; the wide margin keeps slight blending
    // from passing as a band.
    EXPECT_GT(normalBand.red(), disc.red() + 60) << "a light band inside the border";
    const auto [coverBand, coverDisc] = band(1);
    EXPECT_GT(coverDisc.red(), disc.red() + 60) << "the cover pales the disc";
    const auto [plainBand, plainDisc] = band(2);
    EXPECT_EQ(plainBand.rgb(), disc.rgb()) << "state 2: disc and border only";

    QXSportButton button(&parent);
    button.resize(120, 120);
    button.setText(QStringLiteral("开始\n运动"));
    testing_support::renderToPng(button, QStringLiteral("Sport/QXSportButton"));
    EXPECT_EQ(button.grab().toImage().pixelColor(60, 2).rgb(), QColor(Qt::white).rgb()) << "the white border";
}

} // namespace
