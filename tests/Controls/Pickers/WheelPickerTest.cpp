/*
 * Checks the three styles of a picker built from endless wheels: hours and minutes of a duration,
 * a date, and a time of day. A wheel repeats its values over a large fixed number of rows, and
 * after each pick it returns to the middle repetition, so row numbers and value indexes must be
 * converted into each other. Some tests drag and tap in the window; the date tests report a row
 * straight to the wheel, which passes the value to the picker. The picker then keeps day, month
 * and year a real date and adjusts the day wheel to match.
 */
#include "Controls/Pickers/PickerView.h"
#include "Controls/Pickers/Pickerv.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Platform/Foundation/Localization.h"
#include "support/TestUtilities.h"

#include <QLabel>

namespace {

// The width the sport record screen gives it: 40 points narrower than the screen.
const QRectF kFrame(0, 0, 335, 120);

// Both ends are included, so numbers(0, 12) holds 13 strings; a last below first gives an empty
// list.
QStringList numbers(int first, int last)
{
    QStringList values;
    for (int value = first; value <= last; ++value)
        values.append(QString::number(value));
    return values;
}

// What the wheel shows in its middle band.
QString shownValue(const Pickerv *wheel)
{
    // The text is read from the row's label rather than from the stored value, so a wheel that
    // shows something other than it reports is caught. The placeholder makes a missing label a
    // readable failure instead of a crash.
    auto *label = qobject_cast<QLabel *>(wheel->picker()->viewForRow(wheel->selectedRow(), 0));
    return label ? label->text() : QStringLiteral("<no label>");
}

// The user stops the wheel on the value of that index in the repetition it is in.
void pickValue(Pickerv *wheel, int index)
{
    // Row minus value index is the row of the first value in the current repetition. With index 1
    // selected at row r, picking index 5 reports row r - 1 + 5 = r + 4. No gesture is involved,
    // and index must lie within the wheel's list.
    wheel->pickerViewLoaded(wheel->selectedRow() - wheel->selectedValueIndex() + index);
}

class WheelPickerTest : public ControlsTest
{
protected:
    PickerView *make(int style)
    {
        // Owned by the window, so a test need not delete it unless it wants it gone earlier.
        auto *picker = new PickerView(kFrame, style, window.get());
        picker->move(20, 100);
        picker->show();
        return picker;
    }
    // The centre of the wheel shifted by rows (positive: below the band), in the window.
    QPointF rowPoint(const Pickerv *wheel, double rows = 0) const
    {
        return ui_testing::centreInWindow(wheel) + QPointF(0, rows * Pickerv::kRowHeight);
    }
};

TEST_F(WheelPickerTest, EachStyleStartsFromItsDefaultsWithItsWheelsAndLabels)
{
    // The date and time expectations hold only while the controls take this same instant as the
    // current time. Converting it to local time makes the expected day and hour follow the
    // machine's zone.
    const auto now = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC).toLocalTime();

    PickerView *duration = make(PickerView::Duration);
    EXPECT_EQ(duration->usedHour(), 0);
    EXPECT_EQ(duration->usedMin(), 30) << "confirming at once gives 0 hours 30 minutes";
    EXPECT_EQ(duration->componentsArray(), (QList<QStringList>{numbers(0, 12), numbers(0, 59)}));
    // 335 / 8 = 41.875, rounded to 42. The wheel is 60 wide, which puts the label beside it at 42
    // + 60 = 102.
    EXPECT_EQ(duration->hourPick()->geometry(), QRect(42, 0, 60, 120)) << "x is an eighth of the width";
    EXPECT_EQ(duration->minPick()->x(), 201);
    EXPECT_EQ(shownValue(duration->minPick()), QStringLiteral("30"));
    EXPECT_EQ(duration->rowLab1()->geometry(), QRect(102, 40, 60, 40)) << "beside the hours wheel";
    EXPECT_EQ(duration->rowLab2()->text(), KRLocalizedString(QStringLiteral("minute")));
    EXPECT_EQ(duration->yearPick(), nullptr);
    EXPECT_EQ(duration->year(), now.date().year()) << "every result is set, whatever the style";

    PickerView *date = make(PickerView::Date);
    EXPECT_EQ(date->componentsArray().value(0), numbers(1997, 2024)) << "the years end at this year";
    EXPECT_EQ(date->componentsArray().value(2), numbers(1, 31)) << "May has 31 days and no day 0";
    EXPECT_EQ(shownValue(date->yearPick()), QString::number(now.date().year()));
    EXPECT_EQ(shownValue(date->monthPick()), QString::number(now.date().month()));
    EXPECT_EQ(shownValue(date->dayPick()), QString::number(now.date().day()));
    EXPECT_EQ(date->rowLab1()->x(), 75) << "ten points right of the years wheel";
    EXPECT_EQ(date->rowLab3()->text(), KRLocalizedString(QStringLiteral("day")));

    PickerView *time = make(PickerView::TimeOfDay);
    EXPECT_EQ(time->hour(), now.time().hour());
    EXPECT_EQ(time->min(), now.time().minute());
    EXPECT_EQ(shownValue(time->hourP()), QString::number(now.time().hour()));
    EXPECT_EQ(time->rowLab1()->text(), QStringLiteral(":"));
    // 167.5 - 30 = 137.5 is no whole pixel, so rounding either way is accepted.
    EXPECT_NEAR(time->rowLab1()->x(), 335 / 2.0 - 30, 0.5) << "half the width less 30";
    EXPECT_EQ(time->rowLab2(), nullptr);

    // The row labels: bold 23 points, shrunk to fit a value too wide for the column.
    auto *label = qobject_cast<QLabel *>(date->yearPick()->picker()->viewForRow(date->yearPick()->selectedRow(), 0));
    // Stops the test here, because the checks below dereference the label.
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->font().bold());
    EXPECT_LE(label->font().pixelSize(), Pickerv::kFontPixels);
    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), Pickerv::kComponentWidth);

    for (auto [picker, name] : {std::pair{duration, "duration"}, {date, "date"}, {time, "time"}}) {
        // Spaced by style number at 130 points, more than the 120 of a picker's height, so the
        // three do not cover each other.
        picker->move(20, 100 + 130 * picker->pickViewStyle());
        EXPECT_FALSE(testing_support::renderToPng(*picker, QStringLiteral("Controls/PickerView-%1").arg(name)).isEmpty());
    }
}

TEST_F(WheelPickerTest, TheEndlessWheelIsVirtualAndKeepsItsValueAcrossTheWrap)
{
    PickerView *picker = make(PickerView::Duration);
    Pickerv *hours = picker->hourPick();
    ASSERT_EQ(hours->picker()->numberOfRowsInComponent(0), Pickerv::kRowCount);
    EXPECT_LE(hours->picker()->rowViewCount(0), 5) << "labels only for the rows in sight of 120 points";

    // Before the first pick the wheel sits at its plain row: turning it down stops at row 0.
    ui_testing::drag(window.get(), rowPoint(hours), rowPoint(hours, 2), 8, 0.5);
    EXPECT_EQ(hours->selectedRow(), 0);
    EXPECT_EQ(picker->usedHour(), 0);
    EXPECT_TRUE(hours->selectedStr().isEmpty()) << "no pick, nothing reported";

    // A tap on the row below picks 1, and the wheel moves to the middle of its rows.
    ui_testing::tap(window.get(), rowPoint(hours, 1));
    EXPECT_EQ(picker->usedHour(), 1);
    // The first row of the repetition that holds the middle row, 13 being the count of hours 0 to
    // 12. Were the middle row 1000, 1000 % 13 = 12 would give 988, which is 76 × 13 and shows 0.
    const int base = Pickerv::kMiddleRow - Pickerv::kMiddleRow % 13;
    EXPECT_EQ(hours->selectedRow(), base + 1);

    // Two rows down from 1 crosses the start of a repetition and lands on 12.
    ui_testing::drag(window.get(), rowPoint(hours), rowPoint(hours, 2), 8, 0.5);
    EXPECT_EQ(picker->usedHour(), 12);
    EXPECT_EQ(hours->selectedStr(), QStringLiteral("12"));
    EXPECT_EQ(hours->selectedRow(), base + 12) << "re-centred in the middle repetition";
    EXPECT_EQ(shownValue(hours), QStringLiteral("12"));
    EXPECT_EQ(hours->picker()->numberOfRowsInComponent(0), Pickerv::kRowCount);

    // And on across it the other way, a long flick up: the value is what the band shows.
    ui_testing::drag(window.get(), rowPoint(hours, 1), rowPoint(hours, -1), 8, 0.02);
    EXPECT_EQ(QString::number(picker->usedHour()), shownValue(hours));
    EXPECT_NE(picker->usedHour(), 12);
    EXPECT_LE(hours->picker()->rowViewCount(0), 10) << "the labels are reused, not piled up";
    EXPECT_EQ(picker->usedMin(), 30) << "only the turned wheel's field changes";
}

// One start date, one turn of one wheel and the date that must result. The starting day is picked
// last because the day wheel offers it only once year and month are set: 29 exists for February
// only after 2024 is in.
struct DayCase
{
    int year, month, day; // picked first, in this order
    const char *wheel;    // then this wheel is turned
    int value;
    QDate expected;
    int daysOffered;
    const char *why;
};

// Covers both directions. Going from 31 January to February 2023 cuts the day to 28 and the list
// to 28 entries; going from 30 April to May lengthens the list to 31 and leaves the day at 30.
const DayCase kDayCases[] = {
    {2024, 1, 31, "month", 2, QDate(2024, 2, 29), 29, "into a leap February: its last day"},
    {2023, 1, 31, "month", 2, QDate(2023, 2, 28), 28, "into a common February"},
    {2000, 1, 31, "month", 2, QDate(2000, 2, 29), 29, "a century divisible by 400 leaps"},
    {2024, 2, 29, "year", 2023, QDate(2023, 2, 28), 28, "out of a leap year on leap day"},
    {2023, 2, 28, "year", 2024, QDate(2024, 2, 28), 29, "into a leap year: the day stays, 29 are offered"},
    {2024, 3, 31, "month", 4, QDate(2024, 4, 30), 30, "a 31st into a 30-day month"},
    {2024, 4, 30, "month", 5, QDate(2024, 5, 30), 31, "into a longer month the day stays"},
    {2024, 12, 30, "day", 31, QDate(2024, 12, 31), 31, "the last day of the year"},
    {2024, 2, 10, "day", 29, QDate(2024, 2, 29), 29, "leap day itself"},
};

TEST_F(WheelPickerTest, TheDayWheelOffersOnlyTheDaysOfThePickedMonth)
{
    for (const DayCase &c : kDayCases) {
        SCOPED_TRACE(c.why);
        PickerView *picker = make(PickerView::Date);
        // Turns a value into its index in the wheel's list. The years begin at 1997, so 2024 is
        // index 27; months and days begin at 1, hence the - 1 below.
        pickValue(picker->yearPick(), c.year - PickerView::kFirstYear);
        pickValue(picker->monthPick(), c.month - 1);
        pickValue(picker->dayPick(), c.day - 1);
        // Confirms the start date before the turn under test, so a failure there is not mistaken
        // for a wrong clamp.
        ASSERT_EQ(QDate(int(picker->year()), int(picker->month()), int(picker->day())), QDate(c.year, c.month, c.day));

        const QString wheel = QString::fromLatin1(c.wheel);
        if (wheel == QStringLiteral("year"))
            pickValue(picker->yearPick(), c.value - PickerView::kFirstYear);
        else if (wheel == QStringLiteral("month"))
            pickValue(picker->monthPick(), c.value - 1);
        else
            pickValue(picker->dayPick(), c.value - 1);

        EXPECT_EQ(QDate(int(picker->year()), int(picker->month()), int(picker->day())), c.expected);
        // The wheel and the picker each expose a list of days, and the two must change together.
        EXPECT_EQ(picker->dayPick()->pickerArr(), numbers(1, c.daysOffered));
        EXPECT_EQ(picker->componentsArray().value(2), numbers(1, c.daysOffered));
        EXPECT_EQ(shownValue(picker->dayPick()), QString::number(c.expected.day())) << "the wheel shows the day read";
        // The row count stays fixed although the length of a repetition changes from, say, 31 to
        // 28. Rows map to values differently afterwards, which is why the shown day is checked
        // too.
        EXPECT_EQ(picker->dayPick()->picker()->numberOfRowsInComponent(0), Pickerv::kRowCount);
        // Removes the picker before the next case puts another at the same place in the window.
        delete picker;
    }
}

TEST_F(WheelPickerTest, WrittenDatesAreKeptRealAndDoNotMoveTheWheels)
{
    PickerView *picker = make(PickerView::Date);
    // Taken before any write, to prove later that the setters left the wheel alone.
    const int dayRow = picker->dayPick()->selectedRow();
    // The year goes first: February 2023 ends at 28, while the starting year 2024 would allow 29.
    // Values out of range are pulled to the nearest valid one, so day 0 becomes 1 and month 13
    // becomes 12.
    picker->setYear(2023);
    picker->setMonth(2);
    picker->setDay(31);
    EXPECT_EQ(picker->day(), 28);
    picker->setDay(0);
    EXPECT_EQ(picker->day(), 1);
    picker->setMonth(13);
    EXPECT_EQ(picker->month(), 12);
    EXPECT_EQ(picker->dayPick()->selectedRow(), dayRow);
    EXPECT_EQ(picker->dayPick()->pickerArr().size(), 31);

    // A day picked on the wheel of the old month is still brought into the written one.
    picker->setMonth(2);
    // Index 30 is the value 31, still on offer because writing the month did not rebuild the
    // wheel's list. The picker has to fit it to February 2023 itself.
    pickValue(picker->dayPick(), 30);
    EXPECT_EQ(picker->day(), 28);
}

} // namespace
