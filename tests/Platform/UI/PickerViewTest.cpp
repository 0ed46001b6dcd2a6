/*
 * Turns picker wheels with simulated drags and taps and checks which row they settle on, what the
 * delegate hears, and how dates, countdowns and progress values are held within limits. A small
 * in-memory data source feeds plain pickers and records reported selections, while date pickers
 * are checked through their value and the wheels inside them. Changes made from code are expected
 * to be silent, and those made by touch to be reported. Positions are worked out from a picker 216
 * points high with 32-point rows, whose selected row sits in the middle.
 */
#include "UiTestSupport.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/PickerView.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/Window.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

#include <cmath>

using namespace platform;

namespace {

// Components of numbered rows; records what the picker tells.
struct Rows : PickerViewDataSource, PickerViewDelegate
{
    // One entry per component, holding its number of rows, so the length of the list is also the
    // number of components.
    QList<int> counts;
    QList<std::pair<int, int>> selected; // (row, component)

    int numberOfComponentsInPickerView(PickerView *) override { return int(counts.size()); }
    // value() gives 0 for a component outside the list, where operator[] would assert.
    int numberOfRowsInComponent(PickerView *, int component) override { return counts.value(component); }
    QString titleForRow(PickerView *, int row, int component) override
    {
        // The component comes first, then the row: row 5000 of component 0 reads "0-5000".
        return QStringLiteral("%1-%2").arg(component).arg(row);
    }
    void didSelectRow(PickerView *, int row, int component) override { selected.append({row, component}); }
};

class PickerViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window.makeKeyAndVisible();
        // Filled before the data source is set, so the picker finds twenty rows at its first
        // question.
        rows.counts = {20};
        picker = new PickerView(&window);
        picker->setGeometry(0, 100, 320, 216);
        picker->setDataSource(&rows);
        picker->setDelegate(&rows);
        picker->show();
    }
    void TearDown() override
    {
        // The picker is a child of the window but also points at `rows`. Members are destroyed in
        // reverse order, `rows` before `window`, so leaving the deletion to the window would let
        // the picker outlive its data source.
        delete picker;
        UiTest::TearDown();
    }

    // The middle of the band of the selected row, in window coordinates.
    QPointF centre() const { return picker->mapTo(&window, QPointF(160, 108)); }

    Window window;
    Rows rows;
    PickerView *picker = nullptr;
};

TEST_F(PickerViewTest, ADragComesToRestOnARowAndReportsIt)
{
    // 106 points slowly upwards: three rows and a third, so the wheel settles back to row 3.
    ui_testing::drag(&window, centre(), centre() - QPointF(0, 106), 8, 0.5);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(rows.selected, (QList<std::pair<int, int>>{{3, 0}}));

    // A flick carries on further; what is reported is what is selected.
    rows.selected.clear();
    // The same 106 points as before in much less time, so any row beyond 3 comes from the wheel's
    // own momentum.
    ui_testing::drag(&window, centre(), centre() - QPointF(0, 106), 8, 0.02);
    const int flicked = picker->selectedRowInComponent(0);
    EXPECT_GT(flicked, 6);
    EXPECT_EQ(rows.selected, (QList<std::pair<int, int>>{{flicked, 0}}));

    // Far past the end, it comes back to the last row; then past the start, to the first.
    ui_testing::drag(&window, centre(), centre() - QPointF(0, 900), 8, 0.5);
    // 900 points are about 28 rows, more than the 19 that lie ahead, so the wheel overshoots and
    // returns to the last index.
    EXPECT_EQ(picker->selectedRowInComponent(0), 19);
    ui_testing::drag(&window, centre(), centre() + QPointF(0, 900), 8, 0.5);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(rows.selected.last(), (std::pair<int, int>{0, 0}));

    // A drag that ends on the row it started from reports nothing.
    rows.selected.clear();
    // 12 points are less than half a 32-point row, so the wheel falls back to row 0.
    ui_testing::drag(&window, centre(), centre() - QPointF(0, 12), 4, 0.5);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_TRUE(rows.selected.isEmpty());
}

TEST_F(PickerViewTest, ATapOnARowAboveOrBelowTheBandSelectsIt)
{
    // Selecting from code is silent, so the list checked at the end holds the taps alone.
    picker->selectRow(5, 0, false);
    ui_testing::tap(&window, centre() + QPointF(0, 32));
    EXPECT_EQ(picker->selectedRowInComponent(0), 6);
    // 64 points are two rows up, counted from row 6, which the tap before has just brought into
    // the band: 6 - 2 = 4.
    ui_testing::tap(&window, centre() - QPointF(0, 64));
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    ui_testing::tap(&window, centre());
    EXPECT_EQ(rows.selected, (QList<std::pair<int, int>>{{6, 0}, {4, 0}})) << "the selected row itself is no change";
}

TEST_F(PickerViewTest, SelectRowStaysWithinTheRowsAndTellsNoOne)
{
    rows.counts = {20, 3, 0};
    picker->reloadAllComponents();
    ASSERT_EQ(picker->numberOfComponents(), 3);
    struct Case
    {
        int row;
        int component;
        int expected;
    };
    // Row, component, expected selection. Rows outside the range go to the nearest end, so 100 of
    // 20 rows gives 19 and 3 of 3 rows gives 2. An empty component has no selection and answers
    // -1.
    const QList<Case> cases = {{7, 0, 7}, {-5, 0, 0}, {100, 0, 19}, {2, 1, 2}, {3, 1, 2}, {4, 2, -1}};
    for (const Case &c : cases) {
        picker->selectRow(c.row, c.component, false);
        EXPECT_EQ(picker->selectedRowInComponent(c.component), c.expected) << c.row << " in " << c.component;
    }
    picker->selectRow(1, 7, true); // no such component
    EXPECT_EQ(picker->selectedRowInComponent(7), -1);
    EXPECT_TRUE(rows.selected.isEmpty());

    // Fewer rows after a reload keep the selection within them; the widths share the picker.
    rows.counts = {5, 3};
    // The first wheel stood on row 19 after the cases above. With five rows left it has to move to
    // the last one, 4.
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    EXPECT_EQ(picker->rowSizeForComponent(1), QSizeF(160, PickerView::kDefaultRowHeight));
    // And a drag on the second wheel moves only that one.
    const QPointF second = picker->mapTo(&window, picker->frameOfComponent(1).center());
    // The second wheel already rests on its last row, 2, so this drag pulls it past the end and it
    // springs back.
    ui_testing::drag(&window, second, second - QPointF(0, 40), 8, 0.5);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2) << "from the last row pushed further, back to it";
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
}

class DatePickerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window.makeKeyAndVisible();
        picker = new DatePicker(&window);
        // A fixed zone keeps the results independent of the machine's own and matches the UTC
        // values that at() builds.
        picker->setTimeZone(QTimeZone::utc());
        picker->setGeometry(0, 100, 320, 216);
        picker->show();
    }
    void TearDown() override
    {
        delete picker;
        UiTest::TearDown();
    }
    // The year is fixed at 2024, a leap year, which the step from January to February relies on.
    static QDateTime at(int month, int day, int hour, int minute, int second = 0)
    {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute, second), Qt::UTC);
    }
    // A tap on the row `rows` away from the selected one of the component.
    void tapRow(int component, int rows)
    {
        const QRectF frame = picker->pickerView()->frameOfComponent(component);
        // 108 is the middle of the 216-point height, and one row further is 32 points more or
        // less. The point is mapped from the date picker although the frame comes from the wheels
        // inside it, so both must share an origin. Offsets beyond three rows fall outside the
        // picker.
        const QPointF local(frame.center().x(), 108 + rows * PickerView::kDefaultRowHeight);
        ui_testing::tap(&window, picker->mapTo(&window, local));
    }

    Window window;
    DatePicker *picker = nullptr;
};

TEST_F(DatePickerTest, TheValueStaysWithinTheMinimumAndMaximum)
{
    int changes = 0;
    QObject::connect(picker, &DatePicker::valueChanged, picker, [&changes] { ++changes; });
    picker->setMinimumDate(at(5, 1, 8, 20));
    picker->setMaximumDate(at(5, 3, 18, 0));
    // Given and expected values: before the minimum, after the maximum, within both, and with
    // seconds, where 12:34:45 goes to the nearest whole minute, 12:35.
    const QList<std::pair<QDateTime, QDateTime>> cases = {
        {at(4, 20, 12, 0), at(5, 1, 8, 20)},
        {at(6, 1, 0, 0), at(5, 3, 18, 0)},
        {at(5, 2, 12, 34), at(5, 2, 12, 34)},
        {at(5, 2, 12, 34, 45), at(5, 2, 12, 35)},
    };
    for (const auto &[given, expected] : cases) {
        picker->setDate(given);
        EXPECT_EQ(picker->date(), expected) << given.toString(Qt::ISODate).toStdString();
    }

    picker->setDate(at(5, 3, 12, 0));
    picker->setMaximumDate(at(5, 2, 9, 0));
    EXPECT_EQ(picker->date(), at(5, 2, 9, 0)) << "a new maximum brings the value in";
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(0), 2) << "only the days within the limits";
    EXPECT_EQ(changes, 0) << "no signal for changes from code";

    // The user turns the hour back below the minimum: the wheels go back to it.
    picker->setDate(at(5, 1, 9, 10));
    // One hour back from 9:10 would be 8:10, which is before the minimum of 8:20. Both the value
    // and the wheels have to land on the limit, with one signal for the whole correction.
    tapRow(1, -1);
    EXPECT_EQ(picker->date(), at(5, 1, 8, 20));
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(1), 8);
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(2), 20);
    EXPECT_EQ(changes, 1);
    tapRow(2, 1);
    EXPECT_EQ(picker->date(), at(5, 1, 8, 21));
    EXPECT_EQ(changes, 2);
}

TEST_F(DatePickerTest, MinutesFallOnTheInterval)
{
    picker->setDatePickerMode(DatePicker::Mode::Time);
    picker->setMinuteInterval(15);
    // 60 is not a multiple of 7 or of 45, so both calls leave the 15 set before. That makes four
    // minute rows: 0, 15, 30 and 45.
    picker->setMinuteInterval(7);
    picker->setMinuteInterval(45);
    EXPECT_EQ(picker->minuteInterval(), 15) << "an interval must divide the hour";
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(1), 4);

    // Without limits the nearest step wins: 7 minutes go down to 0 and 8 go up to 15. Rounding up
    // may carry into the next hour, and from 23:55 into the next day.
    const QList<std::pair<QDateTime, QDateTime>> free = {
        {at(5, 1, 10, 7), at(5, 1, 10, 0)},
        {at(5, 1, 10, 8), at(5, 1, 10, 15)},
        {at(5, 1, 10, 53), at(5, 1, 11, 0)},
        {at(5, 1, 23, 55), at(5, 2, 0, 0)},
    };
    for (const auto &[given, expected] : free) {
        picker->setDate(given);
        EXPECT_EQ(picker->date(), expected) << given.toString(Qt::ISODate).toStdString();
    }

    // Near a limit the step on its side of it.
    picker->setMinimumDate(at(5, 1, 10, 5));
    picker->setMaximumDate(at(5, 1, 10, 50));
    // 10:06 is nearest to 10:00, but that lies before the minimum of 10:05, so the next step,
    // 10:15, is taken. At the other end 10:58 gives 10:45, the last step that is not after 10:50.
    picker->setDate(at(5, 1, 10, 6));
    EXPECT_EQ(picker->date(), at(5, 1, 10, 15));
    picker->setDate(at(5, 1, 10, 58));
    EXPECT_EQ(picker->date(), at(5, 1, 10, 45));

    int changes = 0;
    QObject::connect(picker, &DatePicker::valueChanged, picker, [&changes] { ++changes; });
    picker->setDate(at(5, 1, 10, 15));
    tapRow(1, 1);
    EXPECT_EQ(picker->date(), at(5, 1, 10, 30));
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(1), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(DatePickerTest, DateModeKeepsTheDayWithinTheMonth)
{
    picker->setDatePickerMode(DatePicker::Mode::Date);
    picker->setDate(at(1, 31, 10, 0));
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(2), 31);
    int changes = 0;
    QObject::connect(picker, &DatePicker::valueChanged, picker, [&changes] { ++changes; });
    tapRow(1, 1); // January to February
    // The 31st does not exist in February, so the day drops to the 29th. Rows count from 0, which
    // puts that day on row 28, and the correction is part of the same single signal.
    EXPECT_EQ(picker->date(), at(2, 29, 10, 0));
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(2), 29);
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(2), 28);
    EXPECT_EQ(changes, 1);
}

TEST_F(DatePickerTest, CountdownKeepsWholeIntervalsWithinADay)
{
    picker->setDatePickerMode(DatePicker::Mode::CountDownTimer);
    picker->setMinuteInterval(5);
    // Seconds in and out, in steps of 300. 3725 drops to 3600, zero becomes one whole interval,
    // and 100000 stops at 86100, one interval short of a day.
    const QList<std::pair<double, double>> cases = {{3725, 3600}, {0, 300}, {100000, 86100}, {5400, 5400}};
    for (const auto &[given, expected] : cases) {
        picker->setCountDownDuration(given);
        EXPECT_EQ(picker->countDownDuration(), expected) << given;
    }
    // Follows from the last case above: 5400 seconds are 1 hour and 30 minutes, so hour row 1 and,
    // at five minutes a row, minute row 6.
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(0), 1);
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(1), 6);
    PickerView *wheels = picker->pickerView();
    EXPECT_EQ(wheels->delegate()->titleForRow(wheels, 1, 0), QStringLiteral("1 小时"));
    EXPECT_EQ(wheels->delegate()->titleForRow(wheels, 6, 1), QStringLiteral("30 分钟"));
    int changes = 0;
    QObject::connect(picker, &DatePicker::valueChanged, picker, [&changes] { ++changes; });
    // Turning the hour back to 0 leaves the 30 minutes, which is 1800 seconds.
    tapRow(0, -1);
    EXPECT_EQ(picker->countDownDuration(), 1800);
    EXPECT_EQ(changes, 1);
}

TEST_F(DatePickerTest, RendersItsWheels)
{
    // Names follow the application's language even on a machine set to English.
    const QLocale machine;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    PickerView *wheels = picker->pickerView();
    // Asks the delegate for the text of whichever row is selected now, so the same helper serves
    // both modes.
    auto title = [&](int component) {
        return wheels->delegate()->titleForRow(wheels, wheels->selectedRowInComponent(component), component);
    };
    picker->setDate(at(5, 1, 14, 30));
    EXPECT_EQ(title(0), QStringLiteral("5月1日 周三"));
    EXPECT_FALSE(testing_support::renderToPng(*picker, QStringLiteral("date-picker")).isEmpty());
    picker->setDatePickerMode(DatePicker::Mode::Date);
    EXPECT_EQ(title(1), QStringLiteral("5月"));
    EXPECT_FALSE(testing_support::renderToPng(*picker, QStringLiteral("date-picker-date")).isEmpty());
    // The default locale is shared by the whole process, so the one saved at the start is put back
    // for later tests.
    QLocale::setDefault(machine);
}

TEST_F(UiTest, ProgressViewHoldsItsProgressWithinZeroToOne)
{
    ProgressView view;
    // NaN fails every ordered comparison, so it can slip through a plain clamp; it is expected to
    // end up as 0.
    const QList<std::pair<double, double>> cases = {{0.4, 0.4}, {-1, 0}, {3, 1}, {std::nan(""), 0}};
    for (const auto &[given, expected] : cases) {
        view.setProgress(given, true);
        EXPECT_EQ(view.progress(), expected) << given;
        EXPECT_EQ(view.displayedProgress(), expected) << "animations are off: there at once";
    }
}

TEST_F(UiTest, ProgressViewSetWithoutAnimationStopsARunningOne)
{
    Animation::setEnabled(true);
    ProgressView view;
    view.setProgress(0.2);
    // The value changes at once while the displayed one waits for the animation's first step, so
    // for a moment they differ: 0.8 against 0.2.
    view.setProgress(0.8, true);
    EXPECT_EQ(view.progress(), 0.8);
    EXPECT_EQ(view.displayedProgress(), 0.2) << "the bar starts from where it was";
    view.setProgress(0.5);
    EXPECT_EQ(view.displayedProgress(), 0.5);
    // Gives a leftover animation the chance to move the bar. Without this the check after it would
    // repeat the one before.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.displayedProgress(), 0.5) << "the earlier animation no longer moves the bar";
    Animation::setEnabled(false);
}

} // namespace

namespace {

// Rows shown as labels, counting every label it has to build.
struct LabelRows : Rows
{
    int built = 0;
    bool reuses = true;
    QWidget *viewForRow(PickerView *, int row, int component, QWidget *reusingView) override
    {
        // The cast gives null both for no widget and for one of another type, so either case
        // builds a new label. With `reuses` off, an offered widget is ignored.
        auto *label = reuses ? qobject_cast<QLabel *>(reusingView) : nullptr;
        if (!label) {
            label = new QLabel;
            ++built;
        }
        // Set for reused labels too, since they still carry the text of their former row. The
        // title does not depend on the picker, so null will do here.
        label->setText(titleForRow(nullptr, row, component));
        return label;
    }
};

QString labelText(const PickerView *picker, int row)
{
    auto *label = qobject_cast<QLabel *>(picker->viewForRow(row, 0));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

TEST_F(PickerViewTest, RowWidgetsAreKeptOnlyForTheRowsInSightAndReused)
{
    LabelRows labels;
    labels.counts = {10000};
    picker->setDataSource(&labels);
    picker->setDelegate(&labels);
    picker->selectRow(5000, 0, false);
    // 216 points of 32-point rows: eight rows are in sight at most.
    EXPECT_EQ(labelText(picker, 5000), QStringLiteral("0-5000"));
    EXPECT_EQ(picker->viewForRow(4000, 0), nullptr) << "a row out of sight has no widget";
    // Taken as the measure for the limits below, so they follow what the picker really keeps
    // rather than a fixed number.
    const int inSight = picker->rowViewCount(0);
    EXPECT_LE(inSight, 9);

    // Turning the wheel a long way builds no more than one screen's worth of spares.
    for (int step = 0; step < 6; ++step)
        ui_testing::drag(&window, centre(), centre() - QPointF(0, 150), 10, 0.01);
    const int turnedTo = picker->selectedRowInComponent(0);
    // Six drags of 150 points are 900 points, or about 28 rows, even before any momentum, so 5020
    // is passed with room to spare.
    EXPECT_GT(turnedTo, 5020);
    EXPECT_EQ(labelText(picker, turnedTo), QStringLiteral("0-%1").arg(turnedTo)) << "a reused label shows its new row";
    // The wheel has passed far more rows than this, so staying within the limit shows that labels
    // were handed back for reuse.
    EXPECT_LE(labels.built, 2 * inSight);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 10000);

    // The labels let touches through to the wheel: a tap below the band still picks a row.
    labels.selected.clear();
    ui_testing::tap(&window, centre() + QPointF(0, 32));
    EXPECT_EQ(picker->selectedRowInComponent(0), turnedTo + 1);
    EXPECT_EQ(labels.selected, (QList<std::pair<int, int>>{{turnedTo + 1, 0}}));

    // A delegate that never reuses still leaves no more than a screenful of spares behind.
    labels.reuses = false;
    for (int step = 0; step < 3; ++step)
        ui_testing::drag(&window, centre(), centre() - QPointF(0, 150), 10, 0.01);
    EXPECT_LE(picker->rowViewCount(0), 2 * inSight + 2);
    labels.reuses = true;

    // A reload fills the shown labels again, with what the rows show now.
    labels.counts = {3};
    // Three rows remain, so the selection falls back to row 2, and the row the wheel had been
    // turned to no longer has a widget.
    picker->reloadAllComponents();
    EXPECT_EQ(labelText(picker, 2), QStringLiteral("0-2"));
    EXPECT_EQ(picker->viewForRow(turnedTo, 0), nullptr);
    // `labels` is a local and dies before TearDown deletes the picker, so the picker is pointed
    // back at the fixture's rows first.
    picker->setDataSource(&rows);
    picker->setDelegate(&rows);
}
