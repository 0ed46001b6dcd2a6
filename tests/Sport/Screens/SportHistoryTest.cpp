/*
 * Checks the sport history from its number formats up to the whole screen. The plain figures are
 * tested alone; the other tests store records, show the history screen or a single row, and read
 * the labels back. The screen holds one table of months per year shown, with the newest month
 * first; a month is a section whose first row opens the records below it. The fixture stores its
 * three records before the screen is built, and the tests call settle() after a click or a reload
 * before they look at the result. Time runs in Berlin, so one record lies across the change to
 * summer time.
 */
#include "Sport/Screens/QXSportHistoryTable.h"
#include "Sport/Screens/Figures/QXSportHistoryViewController.h"
#include "Sport/Screens/QXSportHistoryYearView.h"
#include "Sport/Screens/QXSportMonthCell.h"
#include "Sport/Screens/QXSportTableCell.h"
#include "Sport/Logic/Figures/SportFigures.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"
#include "Settings/SettingsRoutes.h"
#include "Sport/Services/SportScreenSupport.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>

using platform::Clock;
using sport_test::at;

namespace {

TEST(SportFiguresTest, CompactFiguresOfTheRows)
{
    // The figure keeps about three digits by dropping decimals as the distance grows. 1530000 m is
    // 1530 km, which is shown as 1.53 thousand.
    struct Distance { double metres; const char *text; const char *why; };
    const Distance distances[] = {
        {530, "0.53", "under a kilometre: two decimals"},
        {5300, "5.30", "under 10 km: two decimals"},
        {15300, "15.3", "under 100 km: one decimal"},
        {153000, "153", "whole kilometres"},
        {1530000, "1.53k", "from 1000 km the thousands, with their k"},
    };
    for (const Distance &d : distances)
        EXPECT_EQ(SportFigures::kilometreFigure(d.metres), QString::fromLatin1(d.text)) << d.why;
    // Calories are cut, not rounded: 345.6 gives 345, and 123456 is 12.3 units of 10000 and gives
    // 12w. The limit of 100000 itself already belongs to the short form.
    struct Calories { double kcal; const char *text; const char *why; };
    const Calories calories[] = {
        {345.6, "345", "truncated"},
        {99999.9, "99999", "just under the rule: whole"},
        {100000, "10w", "exactly 100,000 takes the larger rule"},
        {123456, "12w", "ten-thousands, truncated"},
    };
    for (const Calories &c : calories)
        EXPECT_EQ(SportFigures::calorieFigure(c.kcal), QString::fromLatin1(c.text)) << c.why;
    EXPECT_EQ(SportFigures::calorieFigure(250000), QStringLiteral("25w"));
    // Steps stay whole up to 99999. Above that they are given in units of 10000, with one decimal
    // for 12.3456 and none for 123.4567.
    EXPECT_EQ(SportFigures::stepFigure(99999), QStringLiteral("99999步"));
    EXPECT_EQ(SportFigures::stepFigure(123456), QStringLiteral("12.3万步"));
    EXPECT_EQ(SportFigures::stepFigure(1234567), QStringLiteral("123万步"));
    // Parts of a second are dropped: 3661 is 3600 + 60 + 1. Hours run on past 24 and may take
    // three digits.
    EXPECT_EQ(SportFigures::timeStringFormTimestamp(3661.9), QStringLiteral("01:01:01"));
    EXPECT_EQ(SportFigures::timeStringFormTimestamp(360000), QStringLiteral("100:00:00"));
    EXPECT_DOUBLE_EQ(SportFigures::speedKmPerHour(5000, 0.5), 0) << "under a second of sport has no speed";
    EXPECT_NEAR(SportFigures::speedKmPerHour(1000, 360), 10, 1e-4);
    // A height of 0 means that none is known. The stride is then 0.68 m, as for a height of 170 cm
    // at 0.4 of the height; 160 cm gives 0.64 m and 6400 m in all.
    EXPECT_NEAR(SportFigures::walkingMileage(10000, 0), 6800, 1e-6);
    EXPECT_NEAR(SportFigures::walkingMileage(10000, 160), 6400, 1e-6);
}

class SportHistoryTest : public SportScreenTest
{
protected:
    // Berlin: the clocks go forward at 02:00 on 27 March 2016.
    SportHistoryTest() : SportScreenTest("Europe/Berlin") {}
    void SetUp() override
    {
        SportScreenTest::SetUp();
        Clock::setNow(at("2016-06-10 12:00"));
        // 2014 and 2016 hold records, 2015 none.
        storeRecord("2014-05-03 08:00", "2014-05-03 09:00", 1, 8000, 500);
        // The wall clock shows two hours, but 02:00 to 03:00 was skipped that night. Code that
        // subtracts the shown times would get 02:00:00.
        storeRecord("2016-03-27 01:30", "2016-03-27 03:30", 2, 20000, 400); // one real hour
        storeRecord("2016-05-20 18:00", "2016-05-20 19:00", 1, 10000, 600);
    }
    // The order is kept as the table has it, so a month's place in this list is also its section
    // number in the table.
    static QList<qint64> months(QXSportHistoryTable *table)
    {
        QList<qint64> out;
        for (const QVariant &month : table->monthDataSoure())
            out.append(month.toMap().value(QStringLiteral("month")).toLongLong());
        return out;
    }
};

TEST_F(SportHistoryTest, PagingPassesOverYearsWithoutRecords)
{
    auto *screen = show(new QXSportHistoryViewController);
    EXPECT_EQ(screen->year(), 2016);
    EXPECT_EQ(months(screen->currentTable()), (QList<qint64>{5, 3})) << "newest month first";
    // An empty optional means that there is no year with records in that direction, which is why
    // nextYear() has no value at 2016.
    EXPECT_EQ(screen->preYear(), std::optional<qint64>(2014)) << "2015 holds nothing and is passed over";
    EXPECT_EQ(screen->nextYear(), std::nullopt);
    testing_support::renderToPng(*window, QStringLiteral("Sport/QXSportHistoryViewController"));

    screen->headerView()->leftButton()->click();
    settle();
    EXPECT_EQ(screen->year(), 2014);
    EXPECT_EQ(screen->headerView()->titleLabel()->text(), QStringLiteral("2014"));
    EXPECT_EQ(months(screen->currentTable()), (QList<qint64>{5}));
    EXPECT_EQ(screen->nextYear(), std::optional<qint64>(2016));

    // With no earlier year the click must leave the screen as it is, neither going to 2013 nor
    // emptying the table.
    screen->headerView()->leftButton()->click(); // nothing older
    settle();
    EXPECT_EQ(screen->year(), 2014);
    screen->headerView()->rightButton()->click();
    settle();
    EXPECT_EQ(screen->year(), 2016);
    EXPECT_EQ(months(screen->currentTable()), (QList<qint64>{5, 3}));
}

TEST_F(SportHistoryTest, AMonthAcrossTheClockChangeSumsRealTime)
{
    auto *screen = show(new QXSportHistoryViewController);
    QXSportHistoryTable *table = screen->currentTable();
    // Section 0 is May and section 1 is March. Row 0 of a section is the month itself, so its
    // records begin at row 1. The cast gives null if the cell is of another kind.
    auto *march = qobject_cast<QXSportMonthCell *>(table->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->monthLabel()->text(), QStringLiteral("03"));
    EXPECT_EQ(march->totalTimeLabel()->text(), QStringLiteral("01:00:00")) << "01:30 to 03:30 on the change day is one hour";
    EXPECT_EQ(march->totalMileLabel()->text(), QStringLiteral("20.0公里"));

    // Selecting the month row opens it. The section then has two rows: the month and its one
    // record.
    table->didSelectRowAtIndexPath(table->tableView(), {1, 0});
    settle();
    ASSERT_TRUE(table->isExpanded(1));
    EXPECT_EQ(table->tableView()->numberOfRowsInSection(1), 2);
    auto *row = qobject_cast<QXSportTableCell *>(table->tableView()->cellForRowAtIndexPath({1, 1}));
    ASSERT_NE(row, nullptr);
    // The row keeps the wall times of start and end, while the duration beside them is the real
    // hour that passed.
    EXPECT_EQ(row->timeLabel()->text(), QStringLiteral("01:30--03:30"));
    EXPECT_EQ(row->totalTimeLabel()->text(), QStringLiteral("01:00:00"));
    testing_support::renderToPng(*window, QStringLiteral("Sport/QXSportHistoryViewController-expanded"));
}

TEST_F(SportHistoryTest, ExpandedMonthsFollowTheirMonthWhenTheListChanges)
{
    auto *screen = show(new QXSportHistoryViewController);
    QXSportHistoryTable *table = screen->currentTable();
    table->didSelectRowAtIndexPath(table->tableView(), {1, 0}); // March opens
    ASSERT_TRUE(table->isExpanded(1));

    // A record of April comes between May and March.
    storeRecord("2016-04-02 07:00", "2016-04-02 07:40", 0, 3000, 150);
    // The sections go from May, March to May, April, March. March moves from 1 to 2, so an open
    // state remembered by section number would now open April instead.
    screen->reloadData();
    settle();
    EXPECT_EQ(months(table), (QList<qint64>{5, 4, 3}));
    EXPECT_FALSE(table->isExpanded(1)) << "April was never opened";
    ASSERT_TRUE(table->isExpanded(2)) << "March stays open under its own row";
    ASSERT_EQ(table->recordsOfSection(2).size(), 1);
    EXPECT_EQ(table->recordsOfSection(2).first()->totalMileage(), 20000);
    EXPECT_EQ(table->tableView()->numberOfRowsInSection(2), 2);
}

TEST_F(SportHistoryTest, LeavingWithoutAutomaticBackupOffersItsSettings)
{
    sport_test::logIn(7);
    // With user 7 logged in and automatic backup off, leaving is held up by a question. The method
    // returns false, and the alert's buttons decide what happens next.
    SettingManager::defaultManager().setSportAutoBackup(false);
    QList<platform::ViewController *> made;
    // The installed function writes to the local list made, so it has to be replaced before the
    // test ends; the install({}) further down does that.
    SettingsRoutes::shared().makeAutoBackupSettings.install([&made]() -> platform::ViewController * {
        made.append(new platform::ViewController);
        return made.last();
    });
    auto *screen = show(new QXSportHistoryViewController);

    EXPECT_FALSE(screen->navigationControllerShouldPopBack()) << "asks first";
    ASSERT_TRUE(QXAlertView::currentAlert());
    QXAlertView::currentAlert()->tapOtherButton();
    settle();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(navigation->topViewController(), made.first()) << "the settings, pushed over the history";
    EXPECT_EQ(made.first()->title(), QStringLiteral("自动备份设置"));
    // Taking the settings off again puts the history back on top, where the next two ways of
    // leaving start.
    navigation->popViewController(false);
    settle();

    // Without the settings screen the history stays, and the user is told.
    SettingsRoutes::shared().makeAutoBackupSettings.install({});
    EXPECT_FALSE(screen->navigationControllerShouldPopBack());
    QXAlertView::currentAlert()->tapOtherButton();
    settle();
    EXPECT_EQ(navigation->topViewController(), screen);

    // "取消" leaves the history after all.
    EXPECT_FALSE(screen->navigationControllerShouldPopBack());
    QXAlertView::currentAlert()->tapCancelButton();
    settle();
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(SportHistoryTest, RecordRowsOfWalksAndEntries)
{
    struct Case { const char *start, *end; qint64 type; bool simulated; const char *time; bool placesShown; double height; };
    // An end on the following day is marked 次日, also across the end of a month; an end two days
    // later shows its date. Step records of type 19 and entries made by hand have no line of
    // places, which makes their rows 94 - 74 = 20 points lower.
    const Case cases[] = {
        {"2016-05-01 23:00", "2016-05-02 01:00", 1, false, "23:00--01:00(次日)", true, 94},
        {"2016-05-31 23:00", "2016-06-01 00:30", 1, false, "23:00--00:30(次日)", true, 94},
        {"2016-05-01 23:00", "2016-05-03 01:00", 1, false, "23:00--01:00(05月03日)", true, 94},
        {"2016-05-05 08:00", "2016-05-05 09:00", 19, false, "08:00--09:00", false, 74},
        {"2016-05-06 08:00", "2016-05-06 09:00", 3, true, "08:00--09:00", false, 74},
    };
    for (const Case &c : cases) {
        // The type 19 record is stored with no distance but 10000 steps. Its row works the
        // distance out, 10000 * 0.68 m = 6.80 km, and shows the steps where other rows have their
        // duration.
        auto record = storeRecord(c.start, c.end, c.type, c.type == 19 ? 0 : 5000, 300, 0, c.simulated, 10000);
        QXSportTableCell cell(c.simulated ? QXSportTableCell::kSimulateTableCell : QXSportTableCell::kSportTableCell);
        cell.setSportInfo(record);
        EXPECT_EQ(cell.timeLabel()->text(), QString::fromUtf8(c.time)) << c.start;
        EXPECT_EQ(cell.positionLabel()->isHidden(), !c.placesShown) << c.start;
        EXPECT_EQ(QXSportTableCell::rowHeightFor(*record, 375), c.height) << c.start;
        EXPECT_EQ(cell.totalCaloryLabel()->text(), c.simulated ? QStringLiteral("300") : QStringLiteral("300千卡"));
        if (c.type == 19) {
            EXPECT_EQ(cell.totalMileLabel()->text(), QStringLiteral("6.80")) << "stride of a 1.7 m walker";
            EXPECT_EQ(cell.totalTimeLabel()->text(), QStringLiteral("10000步"));
        }
    }
}

} // namespace
