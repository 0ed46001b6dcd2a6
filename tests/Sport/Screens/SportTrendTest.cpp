/*
 * Drives the trend chart, the sport main page and the recording panel much as a user would, over
 * stored fixture records and a fixed clock, and reads back labels, scroll offsets, shared state
 * and presented screens. A test stores its records or step pieces first and shows the screen
 * afterwards, since the screen takes its data from the stores as it opens. The period and the
 * metric travel through the shared SportControlState, which is why openTrend sets the period
 * before it builds the screen. Clicks, drags and route callbacks then change the screen, and
 * settle or waitUntil lets pending work finish before the next check.
 */
#include "Sport/Screens/QXSportMainViewController.h"
#include "Sport/Screens/SportChartView.h"
#include "Sport/Screens/SportTrendViewController.h"
#include "Sport/Screens/SportTrendViews.h"

#include "Controls/Navigation/TransitionAssistObject.h"
#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Account/AccountRoutes.h"
#include "Map/MapRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Sport/SportRoutes.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportControlState.h"
#include "Sport/Services/SportNotes.h"
#include "Sport/Screens/Views/QXSportTableHeaderCell.h"
#include "Sport/Screens/Views/QXSportTableHeaderView.h"
#include "Sport/Screens/Views/DragDownView.h"
#include "Sport/Services/SportScreenSupport.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextDocument>

#include <cmath>

using platform::Clock;
using sport_test::at;
using sport_test::piece;

namespace {

// Fixture for the trend screen: Wednesday 30 March 2016, 20:00, in Berlin time. The zone is fixed
// because one record spans the start of summer time on 27 March, and the day, week or month a
// record falls into depends on local time.
class SportTrendTest : public SportScreenTest
{
protected:
    SportTrendTest() : SportScreenTest("Europe/Berlin") {}
    void SetUp() override
    {
        SportScreenTest::SetUp();
        // The clock is moved after the base class has been set up, so this is the time the tests
        // run with. The newest bar and ranges such as 2016.03.01-2016.03.31 follow from it.
        Clock::setNow(at("2016-03-30 20:00"));
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // The targets are stored as strings: 4 km, 300 kcal and 7000 steps a day. They take part
        // in the chart's scale, so the tick texts expected further down depend on them.
        defaults.setObject(QStringLiteral("4"), QStringLiteral("targetMileage"));
        defaults.setObject(QStringLiteral("300"), QStringLiteral("targetKcal"));
        defaults.setObject(QStringLiteral("7000"), QStringLiteral("targetStep"));
        // The snapped bar and the metric are held outside the screen, so a value left by an
        // earlier test would carry over. Metric 0 is distance, 1 calories and 2 steps.
        SportChartView::lastSnapIndex() = 0;
        SportControlState::shareSportControlState().setMileageOrKcal(0);
    }
    // Opens the screen on period 0 (day), 1 (week) or 2 (month). The maxima come from background
    // work: the queues are drained first, then the wait runs until the screen has applied them,
    // because the scale is not final before that. A timeout fails the test but still returns the
    // screen.
    SportTrendViewController *openTrend(int period)
    {
        SportControlState::shareSportControlState().setCurrentType(period);
        auto *screen = show(new SportTrendViewController);
        platform::Dispatch::waitForGlobalQueues();
        EXPECT_TRUE(testing_support::waitUntil([screen] { return screen->maximaApplied(); }));
        return screen;
    }
};

TEST_F(SportTrendTest, AMonthBarIsLabelledWithTheMonthItSums)
{
    // January and March have records and February has none. The chart still keeps a bar for the
    // empty month, which makes three bars with March at index 2.
    storeRecord("2016-01-12 08:00", "2016-01-12 09:00", 1, 6000, 300);
    // On 27 March 2016 Berlin clocks go from 02:00 straight to 03:00, so this ride of two hours by
    // the clock lasts one hour. Its distance must still be summed into March.
    storeRecord("2016-03-27 01:30", "2016-03-27 03:30", 2, 20000, 400); // across the clock change
    auto *screen = openTrend(2);
    SportChartView *chart = screen->chartView();
    EXPECT_EQ(chart->getAllDataArray(), 3);
    EXPECT_EQ(chart->whitchSelSwitch(), 2) << "the newest month is centred";
    EXPECT_EQ(screen->currentDateLab()->text(), QStringLiteral("2016.03.01-2016.03.31"));
    EXPECT_EQ(chart->getCurrentDataDictionaryWith(2)->value(QStringLiteral("totalMileage")).toDouble(), 20000);
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportTrendViewController-month"));

    // Bar i is centred at offset (i - 6) * barWidth, so the first bar needs an offset of minus six
    // bar widths. Setting the offset is no gesture, so the test reports the end of the scroll
    // itself before it reads the selection.
    chart->setContentOffsetX((0 - 6) * chart->barWidth());
    chart->scrollEnded();
    EXPECT_EQ(chart->whitchSelSwitch(), 0);
    EXPECT_EQ(screen->currentDateLab()->text(), QStringLiteral("2016.01.01-2016.01.31"));
    // The bar data holds metres and the summary shows kilometres with two decimals: 6000 becomes
    // 6.00. The value label carries more than the number, so it is searched and not compared.
    EXPECT_EQ(screen->subInfoView()->valueLabel(1)->text().contains(QStringLiteral("6.00")), true);
}

TEST_F(SportTrendTest, DaysWithStepsAloneCountInTheMaxima)
{
    // Steps are converted at 0.68 m and 0.04 kcal each, so 15000 steps give 10200 m and 600 kcal.
    // That beats the 5000 m of the ride on the following day.
    EXPECT_TRUE(QXStepDataManager::manager()->saveMoreStepObjects({piece("2016-03-28 08:00", "2016-03-28 10:00", 15000)}));
    storeRecord("2016-03-29 08:00", "2016-03-29 09:00", 2, 5000, 200);
    SportControlState::Maxima day, week, month;
    // Steps and sport are added up within a day, week or month first, and the largest sum is taken
    // for each metric on its own. For distance the day gives max(10200, 5000) = 10200 and the
    // month 10200 + 5000 = 15200.
    SportTrendViewController::getMaxMileageAndKcalInDBdata(day, week, month);
    EXPECT_EQ(day.step, 15000) << "a day of steps without a sport record";
    EXPECT_EQ(day.mileage, 10200) << "the steps' day went further than the ride";
    EXPECT_EQ(week.step, 15000);
    EXPECT_EQ(month.kcal, 600 + 200) << "the month's sport and steps added";
    EXPECT_EQ(month.mileage, 10200 + 5000);

    auto *screen = openTrend(0);
    // Opening on the day period has put the day's maxima, not those of the week or month, into the
    // shared state.
    EXPECT_EQ(SportControlState::shareSportControlState().maxStepInData(), 15000);
    ASSERT_TRUE(screen->cusRightBtn() && screen->navigationController());
    const platform::NavigationBar *bar = screen->navigationController()->navigationBar();
    EXPECT_EQ(screen->cusRightBtn()->palette().color(QPalette::ButtonText), bar->tintColor())
        << "the metric button reads in the bar's tint, never white on a light bar";
    // Today has nothing; the ride of the day before fills the figures once its bar is centred.
    SportChartView *chart = screen->chartView();
    EXPECT_TRUE(screen->subInfoView()->valueLabel(1)->text().contains(QStringLiteral("0.00")));
    chart->setContentOffsetX((0 - 6) * chart->barWidth());
    chart->scrollEnded();
    // The bars begin at the first sport record, so there are two, 29 and 30 March. The 28th counts
    // in the maxima but has no bar of its own, which makes index 0 the day of the ride.
    EXPECT_EQ(chart->whitchSelSwitch(), 0);
    EXPECT_EQ(screen->currentDateLab()->text(), QStringLiteral("2016.03.29"));
    EXPECT_TRUE(screen->subInfoView()->valueLabel(1)->text().contains(QStringLiteral("5.00")));
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportTrendViewController-day"));
    // The argument 101 chooses the week: the shared period becomes 1 and the chart follows with
    // the same value.
    screen->segView()->BtnClick(101);
    EXPECT_EQ(SportControlState::shareSportControlState().currentType(), 1);
    EXPECT_EQ(screen->chartView()->lastSel(), 1);
}

// The metric button opens a menu made for that showing; however it closes (a row chosen, the
// button again, a tap beside the list) the menu is gone afterwards, not left behind hidden.
TEST_F(SportTrendTest, TheMetricMenuGoesWhenItCloses)
{
    storeRecord("2016-03-29 08:00", "2016-03-29 09:00", 2, 5000, 200);
    auto *screen = openTrend(0);
    ASSERT_TRUE(screen->cusRightBtn());
    // Counts over the application's widgets and not just the screen's children, so a menu that was
    // hidden or taken out of the view tree without being deleted still shows up.
    auto menusAlive = [] {
        int count = 0;
        for (QWidget *widget : QApplication::allWidgets())
            count += qobject_cast<DragDownView *>(widget) ? 1 : 0;
        return count;
    };
    enum class Close { Row, Button, Beside };
    // Row comes twice: the last round proves that the menu can be opened and used again after it
    // was closed without a choice. A round starts with no menu alive, because the wait at the end
    // of the round before insists on it.
    for (const Close close : {Close::Row, Close::Button, Close::Beside, Close::Row}) {
        SCOPED_TRACE(int(close));
        screen->cusRightBtn()->click();
        QApplication::processEvents();
        auto *menu = screen->view()->findChild<DragDownView *>();
        ASSERT_TRUE(menu && menu->isVisible());
        EXPECT_EQ(menusAlive(), 1);
        switch (close) {
        case Close::Row:
            // The selection handler is called directly. The row number is the metric, so row 2
            // means steps, and the button has to take over that name.
            menu->didSelectRowAtIndexPath(menu->selectTableView(), platform::IndexPath{0, 2});
            EXPECT_EQ(SportControlState::shareSportControlState().mileageOrKcal(), 2);
            EXPECT_EQ(screen->cusRightBtn()->text(), KRLocalizedString(QStringLiteral("步数")));
            break;
        case Close::Button:
            screen->cusRightBtn()->click();
            break;
        case Close::Beside: {
            const QPoint at(20, 500);
            // A tap is a press followed by a release. On the release the set of held buttons is
            // already empty, hence NoButton there. sendEvent delivers both immediately, without
            // the event queue.
            QMouseEvent press(QEvent::MouseButtonPress, at, menu->backView()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(menu->backView(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, menu->backView()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
            QApplication::sendEvent(menu->backView(), &release);
            break;
        }
        }
        // Deferred deletion is posted as an event that processEvents does not deliver while no
        // event loop is running around it. Such events have to be sent by hand, or the count would
        // not fall to zero.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return menusAlive() == 0;
        }, 3000));
        EXPECT_FALSE(screen->view()->findChild<DragDownView *>());
    }
}

TEST_F(SportTrendTest, ScaleTargetLineAndBars)
{
    storeRecord("2016-03-29 08:00", "2016-03-29 09:00", 2, 4000, 200);
    auto *screen = openTrend(0);
    SportChartView *chart = screen->chartView();
    // Distance: the daily target of 4 km is the scale when no day went further.
    EXPECT_EQ(chart->scaleText(0), QStringLiteral("4"));
    // Ticks are numbered from the top: tick 0 carries the whole scale of 4, tick 3 a quarter of
    // it.
    EXPECT_EQ(chart->scaleText(3), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(chart->targetLineY(), 10) << "the target equals the scale: top tick";
    // From 10000 on, a value is written in ten thousands with one decimal and a w: 12345 / 10000
    // gives 1.2w. Below that limit it is a whole number, so 9999.4 loses its fraction.
    EXPECT_EQ(SportChartView::getValueWithKValue(12345), QStringLiteral("1.2w"));
    EXPECT_EQ(SportChartView::getValueWithKValue(10000), QStringLiteral("1.0w"));
    EXPECT_EQ(SportChartView::getValueWithKValue(9999.4), QStringLiteral("9999"));
    // The arguments are the value, the maximum and the height available. Drawn to scale, 1 of 100
    // would be 1.1 high in 110; the result of 4 keeps such a small bar visible. A maximum of 0
    // gives a height of 3 instead of a division by zero.
    EXPECT_DOUBLE_EQ(SportChartView::barHeight(1, 100, 110), 4);
    EXPECT_DOUBLE_EQ(SportChartView::barHeight(0.5, 100, 110), 0) << "fractions below one draw nothing";
    EXPECT_DOUBLE_EQ(SportChartView::barHeight(5, 0, 110), 3);
}

// Everything under the chart fits the window: the four totals in two rows, each value above
// its name, and the period switch below them.
TEST_F(SportTrendTest, TheSummaryAndThePeriodSwitchAreInSight)
{
    storeRecord("2016-03-30 08:00", "2016-03-30 09:15", 2, 12345, 321);
    auto *screen = openTrend(0);
    SportTrendSubInfoView *panel = screen->subInfoView();
    // shownRect is the part of a widget that is in sight, windowRect its full place in the window.
    // When they are equal, nothing is cut off. The labels and the period buttons below are checked
    // the same way.
    const QRect shownPanel = sport_test::shownRect(*panel);
    EXPECT_EQ(shownPanel, sport_test::windowRect(*panel)) << "the whole panel, both rows";
    EXPECT_EQ(panel->geometry().height(), 667 * 180 / 667);

    // The cells run steps, distance, calories and duration. The single ride fills them: it adds no
    // steps, 12345 m is 12.345 km and is rounded to 12.35, and 08:00 to 09:15 is 75 minutes.
    const char *values[] = {"0", "12.35", "321", "1小时15分钟"};
    for (int cell = 0; cell < 4; ++cell) {
        const QLabel *value = panel->valueLabel(cell), *name = panel->nameLabel(cell);
        EXPECT_EQ(sport_test::shownRect(*value), sport_test::windowRect(*value)) << "value " << cell;
        EXPECT_EQ(sport_test::shownRect(*name), sport_test::windowRect(*name)) << "name " << cell;
        // The value labels hold rich text, so it is laid out in a document to get both the plain
        // text and the real size. The document's default margin would be added to that size, so it
        // is set to zero before anything is measured.
        QTextDocument text;
        text.setDefaultFont(value->font());
        text.setDocumentMargin(0);
        text.setHtml(value->text());
        EXPECT_EQ(text.toPlainText(), QString::fromUtf8(values[cell]));
        EXPECT_LE(text.size().height(), value->height()) << "the value's line fits its label, cell " << cell;
        EXPECT_LE(text.idealWidth(), value->width()) << cell;
        EXPECT_LE(sport_test::windowRect(*value).bottom(), sport_test::windowRect(*name).top()) << "its name stays below, cell " << cell;
    }
    EXPECT_EQ(panel->valueFont().pixelSize(), 22);
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportTrendViewController-summary"));

    CusSegView *segments = screen->segView();
    EXPECT_EQ(sport_test::shownRect(*segments), sport_test::windowRect(*segments)) << "the day / week / month switch";
    // QRect::bottom() is the last row inside a rectangle, so the + 1 leads to the first row below
    // the panel. The switch starts 30 pixels under that.
    EXPECT_EQ(segments->geometry().top(), panel->geometry().bottom() + 1 + 30);
    for (int period = 0; period < 3; ++period)
        EXPECT_EQ(sport_test::shownRect(*segments->button(period)), sport_test::windowRect(*segments->button(period))) << period;
    EXPECT_EQ(segments->button(1)->text(), QStringLiteral("周"));
    const QImage drawn = segments->grab().toImage();
    // Samples the middle of the top edge. White has equal red and green, so a lead of more than 40
    // for green shows that the buttons do not cover the border.
    const QColor edge = drawn.pixelColor(drawn.width() / 2, 0);
    EXPECT_GT(edge.green(), edge.red() + 40) << "the green border lies over the white buttons";
    segments->button(1)->click();
    EXPECT_EQ(SportControlState::shareSportControlState().currentType(), 1);
    EXPECT_EQ(screen->chartView()->lastSel(), 1);
}

// A period switch moves the chart the way a drag does: the summary follows the bar the date
// label names, there and back.
TEST_F(SportTrendTest, APeriodSwitchMovesTheSummaryWithTheDate)
{
    // 21 March is the Monday of the week before, so it counts for the month but not for the
    // current week. The week is 2000 + 12345 = 14345 m, shown as 14.35, and the month is 15345 m,
    // shown as 15.35.
    storeRecord("2016-03-21 08:00", "2016-03-21 09:00", 2, 1000, 50);
    storeRecord("2016-03-28 08:00", "2016-03-28 09:00", 2, 2000, 100);
    storeRecord("2016-03-30 08:00", "2016-03-30 09:00", 2, 12345, 321);
    auto *screen = openTrend(0);
    CusSegView *segments = screen->segView();
    const auto distance = [screen] { return screen->subInfoView()->valueLabel(1)->text(); };
    // A null date stands for the week, where the label is checked just for the dash of a range.
    struct Step { int period; const char *date; const char *distance; };
    // The order matters: the return to the day must find the bar that was centred before, and the
    // last step reaches the week from the month instead of from the day.
    const Step steps[] = {
        {1, nullptr, "14.35"},        // this week: Monday's and today's rides
        {0, "2016.03.30", "12.35"},   // back to the day that was centred
        {2, "2016.03.01-2016.03.31", "15.35"},
        {1, nullptr, "14.35"},
    };
    EXPECT_EQ(screen->currentDateLab()->text(), QStringLiteral("2016.03.30"));
    EXPECT_TRUE(distance().contains(QStringLiteral("12.35")));
    for (const Step &step : steps) {
        segments->button(step.period)->click();
        // The chart has to come to rest on its bar before the date and the summary are read.
        settle();
        if (step.date)
            EXPECT_EQ(screen->currentDateLab()->text(), QString::fromLatin1(step.date)) << step.period;
        else
            EXPECT_TRUE(screen->currentDateLab()->text().contains(QLatin1Char('-'))) << "a week's range";
        EXPECT_TRUE(distance().contains(QString::fromLatin1(step.distance)))
            << "period " << step.period << ": " << distance().toStdString();
    }
}

// A finger drags the chart as far as it likes: the selection and its date stop at the first
// and at the newest bar, never on a period without one.
TEST_F(SportTrendTest, DraggingStopsAtTheFirstAndTheNewestBar)
{
    storeRecord("2016-03-20 08:00", "2016-03-20 09:00", 2, 3000, 100);
    auto *screen = openTrend(0);
    SportChartView *chart = screen->chartView();
    const qint64 bars = chart->getAllDataArray();
    ASSERT_EQ(bars, 11) << "20 March to 30 March";
    // Plays a whole drag: press in the middle, ten even moves, release. A move names no button as
    // its cause but the left one as held, which is how Qt reports a drag. A positive dx pulls the
    // chart to the right, towards older bars.
    const auto drag = [chart](int dx) {
        const QPointF from(chart->width() / 2.0, chart->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, from, chart->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(chart, &press);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            // Worked out in double, so a short drag is not truncated at each step. The last move,
            // with i = 10, ends exactly where the button is released.
            const QPointF at = from + QPointF(double(dx) * i / steps, 0);
            QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(chart, &move);
        }
        const QPointF to = from + QPointF(dx, 0);
        QMouseEvent release(QEvent::MouseButtonRelease, to, chart->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(chart, &release);
    };
    struct Case { int dx; qint64 bar; const char *date; const char *why; };
    // The drags build on each other. The third starts at the first bar, where the second ended,
    // and moves three bar widths to the left, to index 3, three days after 20 March. Its distance
    // is rounded to whole pixels, so the chart has to settle on the bar by itself.
    const Case cases[] = {
        {-4000, bars - 1, "2016.03.30", "dragged far past the newest bar"},
        {4000, 0, "2016.03.20", "dragged far past the first bar"},
        {-int(std::lround(3 * chart->barWidth())), 3, "2016.03.23", "three bars on from the first"},
        {-4000, bars - 1, "2016.03.30", "back to the newest"},
    };
    for (const Case &c : cases) {
        drag(c.dx);
        EXPECT_EQ(chart->whitchSelSwitch(), c.bar) << c.why;
        EXPECT_EQ(screen->currentDateLab()->text(), QString::fromLatin1(c.date)) << c.why;
        // After the release the offset must lie within its limits again, even though the finger
        // went far beyond them.
        EXPECT_GE(chart->contentOffsetX(), chart->minimumOffsetX()) << c.why;
        EXPECT_LE(chart->contentOffsetX(), chart->maximumOffsetX()) << c.why;
    }
    drag(4000);
    EXPECT_TRUE(screen->subInfoView()->valueLabel(1)->text().contains(QStringLiteral("3.00"))) << "the first day's ride";
}

// Pieces another account counted and has not sent yet stay in the store after a switch of
// account; they are not this user's and set none of the chart's scales.
TEST_F(SportTrendTest, AnotherAccountsUnsentStepsSetNoScale)
{
    sport_test::logIn(7);
    storeRecord("2016-03-29 08:00", "2016-03-29 09:00", 2, 2000, 100);
    // The last argument of piece is the user: 3000 steps belong to user 7, who is logged in, and
    // 60000 to user 9. Were the user not taken into account, 60000 would turn up as the maximum of
    // the day.
    ASSERT_TRUE(QXStepDataManager::manager()->saveMoreStepObjects(
        {piece("2016-03-28 08:00", "2016-03-28 10:00", 3000, 0, 7), piece("2016-03-27 08:00", "2016-03-27 10:00", 60000, 0, 9)}));
    SportControlState::Maxima day, week, month;
    SportTrendViewController::getMaxMileageAndKcalInDBdata(day, week, month);
    EXPECT_EQ(day.step, 3000) << "only this user's day";
    EXPECT_EQ(week.step, 3000);
    EXPECT_EQ(month.step, 3000);

    // Metric 2 makes the scale count in steps. The maximum of 3000 lies below the target of 7000,
    // so the target sets the top tick; 60000 would have pushed it out.
    SportControlState::shareSportControlState().setMileageOrKcal(2);
    auto *screen = openTrend(0);
    EXPECT_EQ(SportControlState::shareSportControlState().maxStepInData(), 3000);
    EXPECT_EQ(screen->chartView()->scaleText(0), QStringLiteral("7000")) << "the daily target of 7000 steps is the scale";
    sport_test::logOut();
}

TEST_F(SportTrendTest, WithoutRecordsOnlyThePictureShows)
{
    // Shown directly and not through openTrend, which waits for maxima to be applied. With an
    // empty store there is no chart and chartView() is null, so code that uses it must allow for
    // that.
    auto *screen = show(new SportTrendViewController);
    EXPECT_NE(screen->noDataView(), nullptr);
    EXPECT_EQ(screen->chartView(), nullptr);
}

// Fixture for the main page: 5 March 2016, 20:00, with nobody logged in. The logout is explicit,
// so a login from an earlier test cannot decide what the page shows.
class SportMainPageTest : public SportScreenTest
{
protected:
    void SetUp() override
    {
        SportScreenTest::SetUp();
        Clock::setNow(at("2016-03-05 20:00"));
        sport_test::logOut();
    }
};

TEST_F(SportMainPageTest, PeriodsRecordsAndTheSharedPeriod)
{
    // Both records lie in the current week and month, but just the first is from today. The list
    // therefore has one entry for the day and two for the week.
    storeRecord("2016-03-05 06:00", "2016-03-05 07:00", 2, 10000, 250);
    storeRecord("2016-03-01 06:00", "2016-03-01 07:00", 1, 5000, 300);
    auto *page = show(new QXSportMainViewController);
    EXPECT_EQ(page->title(), QStringLiteral("运动计步"));
    // The page numbers its periods differently from the shared state: day, week and month are 2, 0
    // and 3 here but 0, 1 and 2 there. A change on either side has to be translated.
    EXPECT_EQ(page->time_unit(), 2);
    ASSERT_EQ(page->sportData().size(), 1) << "today's ride";
    const QXSportTableHeaderCell *shown = sport_test::pageInSight(*page->headerView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->dateLabel()->text(), QStringLiteral("今天")) << "the page opens on today, not the day before";
    EXPECT_FLOAT_EQ(float(shown->distences()), 10000);
    testing_support::renderToPng(*window, QStringLiteral("Sport/QXSportMainViewController"));

    // The segment is selected from code, so the test calls the change handler itself, as a tap
    // would.
    page->segmentControl()->setSelectedSegmentIndex(1);
    page->timeSegmentValueChanged(1);
    EXPECT_EQ(page->time_unit(), 0);
    EXPECT_EQ(SportControlState::shareSportControlState().currentType(), 1);
    EXPECT_EQ(page->sportData().size(), 2) << "the week holds both";

    // Nothing is called on the page. It has to notice the shared change and bring both its own
    // unit and the selected segment into line.
    SportControlState::shareSportControlState().setCurrentType(2); // chosen on the trend screen
    EXPECT_EQ(page->time_unit(), 3);
    EXPECT_EQ(page->segmentControl()->selectedSegmentIndex(), 2);

    ASSERT_NE(sport_test::pageInSight(*page->headerView()), nullptr);
    EXPECT_EQ(sport_test::pageInSight(*page->headerView())->dateLabel()->text(), QStringLiteral("2016年03月"));
    // The index counts periods back from the current one, so 1 is the month before.
    page->setIndex(1); // February: nothing
    EXPECT_TRUE(page->sportData().isEmpty());
    ASSERT_NE(sport_test::pageInSight(*page->headerView()), nullptr);
    EXPECT_EQ(sport_test::pageInSight(*page->headerView())->dateLabel()->text(), QStringLiteral("2016年02月"));
    // An empty period still has one row, which carries the notice instead of a record.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    // Scrolled to its end, the list shows its one row above the body data strip.
    ASSERT_NE(page->targetTipView(), nullptr);
    // Without animation the row is in place when the call returns, so its cell can be fetched in
    // the next statement.
    page->tableView()->scrollToRowAtIndexPath({0, 0}, platform::TableView::ScrollPosition::Bottom, false);
    const platform::TableViewCell *none = page->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->textLabel()->text(), QStringLiteral("没有进行过运动哦!"));
    const QRect noneShown = sport_test::shownRect(*none);
    EXPECT_EQ(noneShown, sport_test::windowRect(*none)) << "the whole row";
    EXPECT_LE(noneShown.bottom(), sport_test::windowRect(*page->targetTipView()).top() - 1) << "not under the strip";
    testing_support::renderToPng(*window, QStringLiteral("Sport/QXSportMainViewController-empty"));
}

// Three states decide what the strip does. Logged out, its button asks for the login; logged in
// with height 0, which stands for not known, it opens the body data setup; with a height the strip
// goes away and the list takes its space.
TEST_F(SportMainPageTest, TheBodyDataStripAsksUntilTheHeightIsKnown)
{
    int logins = 0;
    QList<QVariantList> setups;
    // The routes are shared and these handlers capture locals by reference. They are emptied at
    // the end of the test, since a later call would reach variables that no longer exist.
    AccountRoutes::shared().openLogin.install([&] { ++logins; });
    ProfileRoutes::shared().openBodyDataSetup.install([&](platform::ViewController *, int sex, int height, double weight) {
        setups.append({sex, height, weight});
    });
    auto *page = show(new QXSportMainViewController);
    QWidget *strip = page->targetTipView();
    ASSERT_NE(strip, nullptr) << "nobody logged in: the strip shows";
    EXPECT_TRUE(strip->isVisibleTo(page->view()));
    EXPECT_EQ(strip->geometry(), QRect(0, page->view()->height() - 36, page->view()->width(), 36));
    EXPECT_EQ(page->tableView()->geometry().bottom() + 1, strip->geometry().top()) << "the list ends above the strip";
    EXPECT_EQ(strip->findChild<QLabel *>()->text(), QStringLiteral("添加个人资料，让我们了解您更多一点！"));
    testing_support::renderToPng(*window, QStringLiteral("Sport/QXSportMainViewController-bodyData"));
    strip->findChild<QPushButton *>()->click();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(setups.isEmpty());

    sport_test::logIn(7, 0);
    // The page is told to look again after the login. The same widget has to stay, and its button
    // must now lead to the setup instead of the login.
    page->refreshTargetTipView();
    ASSERT_EQ(page->targetTipView(), strip) << "no height yet";
    strip->findChild<QPushButton *>()->click();
    ASSERT_EQ(setups.size(), 1);
    EXPECT_EQ(setups.first(), (QVariantList{1, 170, 60.0})) << "pre-filled for the user to correct";
    EXPECT_EQ(logins, 1);

    sport_test::logIn(7, 175);
    page->refreshTargetTipView();
    EXPECT_EQ(page->targetTipView(), nullptr);
    EXPECT_EQ(page->tableView()->geometry().bottom() + 1, page->view()->height()) << "without the strip the list reaches the bottom";
    AccountRoutes::shared().openLogin.install({});
    ProfileRoutes::shared().openBodyDataSetup.install({});
}

// A sport started on the page opens the recording panel over it; the start button opens it
// again while that sport runs, and resumes a paused recording without it.
class SportRecordingPanelTest : public SportMainPageTest
{
protected:
    // Builds on the page fixture and replaces the recorder's links to the rest of the program with
    // stubs, so a sport can be started and ended without a user answering.
    void SetUp() override
    {
        SportMainPageTest::SetUp();
        TrackRecordingLinks &links = TrackRecordingManager::links();
        // links is a reference, so this assignment clears the shared set itself and nothing
        // installed earlier remains.
        links = TrackRecordingLinks();
        links.applicationIsActive = [] { return true; };
        // Answers a question with 0 at once, so the recorder goes on without a dialog.
        links.showAlert = [](const QString &, const QString &, const QString &, const QString &, std::function<void(int)> answer) {
            if (answer)
                answer(0);
        };
        links.showMessage = [](const QString &, int) {};
        links.speakText = [](const QString &) {};
        // Reports the editor as finished straight away; without this call, whatever waits for it
        // would not continue.
        links.presentTrackEditor = [](const KorvaTrackDataPtr &, std::function<void()> done) {
            if (done)
                done();
        };
        links.loggedInUser = [] { return std::optional<RecordingUser>(); };
        links.navigationStatus = [] { return 0; };
        links.showMyTrackList = [] {};
        // The panel is opened through a route, so the routes are installed before a test shows the
        // page.
        MapRoutes::install();
        SportRoutes::install();
    }
    void TearDown() override
    {
        // The order matters: an unfinished recording is ended while the stubs still answer, then
        // background and queued work runs out, and after that the routes and the base class are
        // taken down. The links are cleared last.
        if (recorder().hasUnfinishedRecordingTask())
            recorder().resetRecordingProcess();
        platform::Dispatch::waitForGlobalQueues();
        settle();
        MapRoutes::shared().openRecordingPanel.install({});
        SportRoutes::shared().openSportRecords.install({});
        SportMainPageTest::TearDown();
        TrackRecordingManager::links() = TrackRecordingLinks();
    }
    static TrackRecordingManager &recorder() { return TrackRecordingManager::sharedManager(); }
    // A cast of null gives null, so the result is null when nothing is presented, when the wrapper
    // is of another kind and when another screen is on top of it.
    TrackRecordPannelViewController *presentedPanel() const
    {
        auto *wrapper = qobject_cast<platform::NavigationController *>(navigation->presentedViewController());
        return wrapper ? qobject_cast<TrackRecordPannelViewController *>(wrapper->topViewController()) : nullptr;
    }
};

TEST_F(SportRecordingPanelTest, AStartedSportShowsThePanel)
{
    // Declared before the listener and therefore destroyed after it: the callback is tied to the
    // listener and appends to this list.
    QList<qint64> started;
    QObject listener;
    platform::NotificationCenter::defaultCenter().observe<SportTrackStartSameTimeNote>(
        &listener, [&](const SportTrackStartSameTimeNote &note) { started.append(note.sportType); });
    auto *page = show(new QXSportMainViewController);
    page->startSport(2);
    // The panel need not be there when startSport returns, hence the wait.
    ASSERT_TRUE(testing_support::waitUntil([&] { return presentedPanel() != nullptr; }));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_EQ(started, QList<qint64>{2}) << "the map takes the recording over";
    auto *transition = dynamic_cast<TransitionAssistObject *>(navigation->presentedViewController()->transitioningDelegate());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->animationName(), QStringLiteral("TopPresentAnimation"));

    // Dismissing the panel does not end the sport. That is what lets the start button bring the
    // panel back without a second start.
    navigation->dismissViewController(false);
    settle();
    ASSERT_EQ(presentedPanel(), nullptr);
    page->startButtonPressed();
    settle();
    EXPECT_NE(presentedPanel(), nullptr) << "the running sport's panel again";

    navigation->dismissViewController(false);
    settle();
    // From a paused recording the start button takes the other path: it resumes, and no panel is
    // presented.
    recorder().pauseRecording();
    page->startButtonPressed();
    settle();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording) << "resumed";
    EXPECT_EQ(presentedPanel(), nullptr);
}

} // namespace
