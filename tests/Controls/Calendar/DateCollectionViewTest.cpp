/*
 * Taps days and arrows in the calendar under a controlled clock and checks which range is reported
 * to the delegate and how it is drawn. The clock is fixed before the view is made, because today
 * decides which days can be picked and which months can be reached. Dates travel as UTC instants
 * that stand for local times, and the recording delegate turns them back into local days for
 * comparison. Drawing is checked through the visible week bars and the white day numbers. Day
 * numbers are turned into grid positions using the month on show, so a helper call means a
 * different cell after a month step.
 */
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Calendar/CalendarCell.h"
#include "Controls/Calendar/DateCollectionView.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

#include <utility>
#include <vector>

namespace {

// The view works with instants, so a local wall-clock time is converted to UTC here and back in
// localDay. Midnight local time may fall on another date in UTC, which is why the tests compare
// local days.
QDateTime localTime(int y, int m, int d, int hour = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hour, 0), Qt::LocalTime).toUTC();
}

QDate localDay(const QDateTime &instant)
{
    return instant.toLocalTime().date();
}

using Range = std::pair<QDate, QDate>;

// Keeps each report in order, so a test can look at the latest range and also count how often it
// was told.
struct RecordingDelegate : DateCollectionViewDelegate
{
    std::vector<Range> ranges;
    void didSelectedWithStartDate(DateCollectionView *, const QDateTime &start, const QDateTime &end) override
    {
        ranges.emplace_back(localDay(start), localDay(end));
    }
};

} // namespace

class DateCollectionViewTest : public ControlsTest
{
protected:
    // Today is Wednesday 15 May 2024 at ten in the morning, unless a test sets the clock again
    // before it makes the view.
    void SetUp() override
    {
        ControlsTest::SetUp();
        platform::Clock::setNow(localTime(2024, 5, 15, 10));
    }

    void makeView()
    {
        view = new DateCollectionView(window.get());
        view->setGeometry(0, 100, 375, 400);
        view->setCurrentDate(platform::Clock::now());
        view->setDelegate(&delegate);
        view->show();
        QApplication::processEvents();
    }

    // May 2024 starts on a Wednesday, column 3, so day 16 has index 3 + 16 - 1 = 18. Divided by 7
    // that gives row 2. The month is the one on show, not the one of today.
    int indexOfDay(int dayNumber) const
    {
        return DateCollectionView::firstWeekdayInThisMonth(view->date()) + dayNumber - 1;
    }

    // Moves the clock on by a second, so that two taps in a row do not share the same time.
    void tapDay(int dayNumber)
    {
        platform::Clock::advance(1);
        CalendarCell *cell = view->dayCell(indexOfDay(dayNumber));
        ASSERT_NE(cell, nullptr);
        ui_testing::tap(window.get(), ui_testing::centreInWindow(cell));
    }

    void step(TouchButton *arrow)
    {
        platform::Clock::advance(1);
        ui_testing::tap(window.get(), ui_testing::centreInWindow(arrow));
        // Waits a moment after the tap, as the range can be drawn with a short delay;
        // SettingTheRangeDrawsItAfterAMoment shows that delay.
        advance(0.1);
    }

    // The week rows whose bar is shown.
    std::vector<int> barRows() const
    {
        std::vector<int> rows;
        // A month touches six week rows at most. isHidden asks whether the bar itself was hidden,
        // whatever the state of its parents.
        for (int row = 0; row < 6; ++row)
            if (QWidget *bar = view->barForRow(row); bar && !bar->isHidden())
                rows.push_back(row);
        return rows;
    }

    // Day numbers drawn in white, as the range covers them.
    std::vector<int> whiteDays() const
    {
        std::vector<int> days;
        for (int i = 0; i < DateCollectionView::kDayCells; ++i)
            if (CalendarCell *cell = view->dayCell(i); cell && cell->textColor() == QColor(Qt::white))
                days.push_back(cell->text().toInt());
        return days;
    }

    RecordingDelegate delegate;
    DateCollectionView *view = nullptr;
};

// Where day 1 falls, with column 0 for Sunday, and how long the month is.
struct MonthCase
{
    int year, month;
    int firstColumn, days;
    const char *why;
};

const MonthCase kMonths[] = {
    {2024, 9, 0, 30, "a month starting on a Sunday puts day 1 in the first column"},
    {2025, 3, 6, 31, "31 days from a Saturday use all six week rows"},
    {2024, 2, 4, 29, "February of a leap year"},
    {2025, 2, 6, 28, "February of a common year"},
};

TEST_F(DateCollectionViewTest, MonthGridPlacesEveryDayInItsColumn)
{
    makeView();
    for (const MonthCase &c : kMonths) {
        SCOPED_TRACE(c.why);
        // A day in the middle of the month, so the grid must find the first day by itself.
        view->setDate(localTime(c.year, c.month, 10, 12));
        EXPECT_EQ(view->dateTitleLabel()->text(), QString::asprintf("%d-%.2d", c.year, c.month));
        EXPECT_EQ(view->dayCell(c.firstColumn)->text(), QStringLiteral("1"));
        // A month that starts in column 0 has no cell before day 1 to look at.
        if (c.firstColumn > 0) {
            EXPECT_TRUE(view->dayCell(c.firstColumn - 1)->text().isEmpty());
        }
        // For March 2025 this is 6 + 31 - 1 = 36, which lies in the sixth row (36 / 7 = 5).
        const int last = c.firstColumn + c.days - 1;
        EXPECT_EQ(view->dayCell(last)->text(), QString::number(c.days));
        // Looks past the last day only while there is a cell left in the grid.
        if (last + 1 < DateCollectionView::kDayCells) {
            EXPECT_TRUE(view->dayCell(last + 1)->text().isEmpty());
        }
        EXPECT_LT(last, DateCollectionView::kDayCells);
    }
    EXPECT_EQ(view->collectionView()->numberOfItemsInSection(0), 7);
    EXPECT_EQ(view->weekDayArray().first(), QStringLiteral("日"));
}

TEST_F(DateCollectionViewTest, TodayIsFadedAndTomorrowIsTheFirstPickableDay)
{
    makeView();
    EXPECT_FALSE(view->dayCell(indexOfDay(15))->isEnable());
    EXPECT_TRUE(view->dayCell(indexOfDay(16))->isEnable());
    testing_support::renderToPng(*view, QStringLiteral("Calendar/DateCollectionView"));

    // Neither today nor a past day may start a range, so the delegate hears nothing and no start
    // date is set.
    tapDay(15);
    tapDay(14);
    EXPECT_TRUE(delegate.ranges.empty());
    EXPECT_EQ(view->startDate(), std::nullopt);

    tapDay(16);
    ASSERT_EQ(delegate.ranges.size(), 1u);
    // A single tap already reports a range whose two ends are the same day.
    EXPECT_EQ(delegate.ranges.back(), Range(QDate(2024, 5, 16), QDate(2024, 5, 16)));
    EXPECT_EQ(barRows(), std::vector<int>{indexOfDay(16) / 7});
    EXPECT_EQ(whiteDays(), std::vector<int>{16});
}

TEST_F(DateCollectionViewTest, AfterMidnightTheNewTodayCannotBePicked)
{
    // The clock is set again after the fixture's own setting and before the view is made, one hour
    // short of midnight.
    platform::Clock::setNow(localTime(2024, 5, 15, 23));
    makeView();
    ASSERT_TRUE(view->dayCell(indexOfDay(16))->isEnable());

    // Two hours take the clock to 01:00 on the 16th. The day that could be picked a moment ago is
    // now today, and the 17th becomes the first free one.
    advance(2 * 3600);
    EXPECT_FALSE(view->dayCell(indexOfDay(16))->isEnable()) << "the grid is shown again at midnight";
    tapDay(16);
    EXPECT_TRUE(delegate.ranges.empty());
    tapDay(17);
    ASSERT_EQ(delegate.ranges.size(), 1u);
    EXPECT_EQ(delegate.ranges.back().first, QDate(2024, 5, 17));
}

TEST_F(DateCollectionViewTest, RangeAcrossMonthsIsDrawnInBothMonths)
{
    makeView();
    tapDay(20);
    step(view->nextButton());
    // This is 10 June, since the view has moved on a month. The start picked in May must survive
    // that step.
    tapDay(10);
    ASSERT_FALSE(delegate.ranges.empty());
    EXPECT_EQ(delegate.ranges.back(), Range(QDate(2024, 5, 20), QDate(2024, 6, 10)));
    // June 2024 starts on a Saturday: the 1st to the 10th take rows 0 to 2.
    EXPECT_EQ(barRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(whiteDays(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    testing_support::renderToPng(*view, QStringLiteral("Calendar/DateCollectionView-range"));

    // Remembers the count, because the step back is expected to add exactly one report although no
    // day is tapped.
    const size_t heard = delegate.ranges.size();
    step(view->preButton());
    EXPECT_EQ(delegate.ranges.size(), heard + 1) << "the range is told again in the month it shows in";
    // May 2024 starts on a Wednesday: the 20th to the 31st take rows 3 and 4.
    EXPECT_EQ(barRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ(whiteDays().front(), 20);
    EXPECT_EQ(whiteDays().back(), 31);

    // Two steps lead from May past June to July, which lies after the end of the range.
    step(view->nextButton());
    step(view->nextButton());
    EXPECT_TRUE(barRows().empty()) << "July holds none of the range";
}

TEST_F(DateCollectionViewTest, TapBeforeTheStartSwapsTheEnds)
{
    makeView();
    tapDay(25);
    // The second tap is earlier than the first, so the 18th becomes the start and the 25th moves
    // to the end.
    tapDay(18);
    EXPECT_EQ(delegate.ranges.back(), Range(QDate(2024, 5, 18), QDate(2024, 5, 25)));
    EXPECT_TRUE(view->chooseEnd());
    // A completed range: the next tap starts again.
    tapDay(28);
    EXPECT_EQ(delegate.ranges.back(), Range(QDate(2024, 5, 28), QDate(2024, 5, 28)));
    EXPECT_EQ(whiteDays(), std::vector<int>{28});
}

TEST_F(DateCollectionViewTest, SameDayNumberInTwoMonthsIsARangeNotOneDay)
{
    makeView();
    tapDay(20);
    step(view->nextButton());
    tapDay(20);
    // The ends must be compared as full dates. By day number alone, 20 and 20 would look like one
    // day.
    EXPECT_EQ(delegate.ranges.back(), Range(QDate(2024, 5, 20), QDate(2024, 6, 20)));
    EXPECT_TRUE(view->chooseEnd());
    const std::vector<int> june = whiteDays();
    ASSERT_FALSE(june.empty()) << "drawn in the later month too";
    EXPECT_EQ(june.front(), 1);
    EXPECT_EQ(june.back(), 20);

    // The next tap starts a new range instead of moving the end.
    tapDay(25);
    EXPECT_EQ(delegate.ranges.back(), Range(QDate(2024, 6, 25), QDate(2024, 6, 25)));
}

TEST_F(DateCollectionViewTest, SettingTheRangeDrawsItAfterAMoment)
{
    makeView();
    view->setStartDate(localTime(2024, 5, 20));
    view->setEndDate(localTime(2024, 5, 22));
    // Nothing is drawn right after the setters, which lets both ends arrive before the range is
    // shown. The delegate has also heard of it once the wait is over.
    EXPECT_TRUE(barRows().empty());
    advance(0.1);
    EXPECT_EQ(whiteDays(), (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(delegate.ranges.back(), Range(QDate(2024, 5, 20), QDate(2024, 5, 22)));
}

TEST_F(DateCollectionViewTest, ArrowsKeepToTwelveMonths)
{
    makeView();
    // The month of today is the earliest one, so there is no way back from it.
    EXPECT_FALSE(view->preButton()->isEnabled());
    EXPECT_TRUE(view->nextButton()->isEnabled());
    // Eleven steps from May 2024 reach April 2025, which makes twelve months with the current one.
    for (int i = 0; i < 11; ++i)
        step(view->nextButton());
    EXPECT_EQ(view->dateTitleLabel()->text(), QStringLiteral("2025-04"));
    EXPECT_FALSE(view->nextButton()->isEnabled());
    EXPECT_TRUE(view->preButton()->isEnabled());
    step(view->nextButton());
    EXPECT_EQ(view->dateTitleLabel()->text(), QStringLiteral("2025-04")) << "a disabled arrow does nothing";
    // Leaving the last month has to switch the forward arrow on again.
    step(view->preButton());
    EXPECT_EQ(view->dateTitleLabel()->text(), QStringLiteral("2025-03"));
    EXPECT_TRUE(view->nextButton()->isEnabled());
}
