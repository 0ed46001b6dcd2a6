// The location alarm screens: the list with its switches (which re-arm), its empty state and
// first-visit guide; the editor's rows, checks, saving, deleting and its work on a copy; the
// reminder-distance dialog's slider both ways; and the main map's banner of a rung alarm.

#include "Toolbox/Screens/AlarmViews/AddLocationClockViewController.h"
#include "Toolbox/Screens/AlarmViews/ClockNoteView.h"
#include "Toolbox/Screens/AlarmViews/DistanceSliderAlertView.h"
#include "Toolbox/Screens/AlarmViews/LocalClockViewController.h"
#include "Toolbox/Screens/AlarmViews/UIClockTableCell.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Services/Alarm/LocationAlarmService.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"
#include "support/RefusedTable.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using testing_support::lastShownMessage;
using testing_support::renderToPng;

// ---- the distance dialog's slider ------------------------------------------------------------

TEST(DistanceSliderTest, SliderValuesGiveWholeMetresOverFiveStretches)
{
    // The rows on both sides of a bend fix the slope between them: 0 to 8 adds 50 metres per
    // slider unit, 8 to 12 adds 125 (500 to 1000), 12 to 16 adds 2250 and 16 to 20 adds 2500. The
    // value 14 lies inside a stretch, so it checks interpolation: 1000 + 2 * 2250 = 5500.
    const struct
    {
        float value;
        qint64 metres;
    } cases[] = {{0, 100}, {2, 200}, {4, 300}, {6, 400}, {8, 500}, {12, 1000}, {14, 5500}, {16, 10000}, {20, 20000}};
    for (const auto &c : cases)
        EXPECT_EQ(DistanceSliderAlertView::distanceForSliderValue(c.value), c.metres) << c.value;
}

TEST(DistanceSliderTest, DistancesPlaceTheSliderByTheInverseAndOutsideTheRangeNot)
{
    // 5000 metres is the row that needs real inversion: it lies 4000 metres past the bend at 12,
    // and 4000 / 2250 = 1.7778, which gives 13.7778. The last two rows sit just outside 100 to
    // 20000 and must give no value instead of a clamped end.
    const struct
    {
        qint64 metres;
        std::optional<float> value;
    } cases[] = {{100, 0.0f}, {200, 2.0f}, {300, 4.0f}, {1000, 12.0f}, {5000, 13.7778f}, {20000, 20.0f},
                 {50, std::nullopt}, {20001, std::nullopt}};
    for (const auto &c : cases) {
        const std::optional<float> v = DistanceSliderAlertView::sliderValueForDistance(c.metres);
        // Comparing presence first with a fatal check means that both optionals can be
        // dereferenced below once v holds a value.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.metres;
        if (v) {
            // The tolerance covers the expected 13.7778, which is itself rounded from 13.7777...,
            // and float arithmetic.
            EXPECT_NEAR(*v, *c.value, 1e-3) << c.metres;
        }
    }
}

// Fixture for the alarm screens: a phone-sized key window holds a navigation controller over an
// empty root screen, and the tests push the real screens onto it. Alarms go through the shared
// manager into the store of user 0, so what a screen saved is checked by asking the manager again,
// not the screen.
class LocationAlarmScreensTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ScreenRoutes::install();
        // The general directories come first, then those of user 0, and both before a test adds
        // its first alarm.
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        // With animations off and time standing still, a screen can be checked right after a push,
        // and a creation time can be compared with the clock for equality.
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        // The root and navigation controllers are kept as raw pointers which the fixture never
        // deletes itself; only the window is held by an owning pointer.
        m_root = new platform::ViewController;
        m_navigation = new platform::NavigationController(m_root);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // A dialog that a failed or early-ended test left open is dismissed while the window still
        // exists.
        if (QXAlertView *alert = QXAlertView::currentAlert())
            alert->dismiss();
        // The window goes first, and its leftover events are processed before the real clock and
        // the animations return, so the screens do not live on into changed global settings.
        m_window.reset();
        QApplication::processEvents();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    static KDLocationAlarmManager &alarms() { return KDLocationAlarmManager::sharedManager(); }
    // Builds an alarm at a fixed coordinate, adds it through the manager and returns the same
    // object. Tests use its pointNum afterwards as the key for looking up the stored state.
    static AlarmClockDataPtr stored(const QString &name, qint64 metres, bool open, const QString &place)
    {
        auto a = std::make_shared<AlarmClockData>(platform::LocationCoordinate2D{30.2741, 120.1551}, name);
        a->setDistanceNum(metres);
        a->setIsOpen(open);
        a->setPositionName(place);
        a->setCreateTime(platform::Clock::now());
        // EXPECT and not ASSERT, since GoogleTest's fatal checks return without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(alarms().addClockPoint(a));
        return a;
    }
    // Pushes without animation and then runs the pending events, so that the screen's view is up
    // before a test reads its widgets.
    void push(platform::ViewController *screen)
    {
        m_navigation->pushViewController(screen, false);
        QApplication::processEvents();
    }
    platform::ViewController *top() const { return m_navigation->topViewController(); }
    void popTop()
    {
        m_navigation->popViewController(false);
        QApplication::processEvents();
    }
    // This is the navigation controller's view, not the platform window. Tests that picture an
    // open dialog render *m_window instead.
    QWidget *window() const { return m_navigation->view(); }

    std::unique_ptr<platform::Window> m_window;
    platform::ViewController *m_root = nullptr;
    platform::NavigationController *m_navigation = nullptr;
};

// ---- the list --------------------------------------------------------------------------------

TEST_F(LocationAlarmScreensTest, TheListShowsEveryAlarmInMetresAndItsSwitchReArms)
{
    // The guide is marked as seen before the list is created, because a first visit would put the
    // guide button on the screen.
    platform::UserDefaults::standardUserDefaults().setBool(true, LocalClockViewController::kGuideAddClockKey);
    stored(QStringLiteral("西湖断桥"), 1500, true, QStringLiteral("浙江省杭州市西湖区北山街"));
    const AlarmClockDataPtr rung = stored(QStringLiteral("灵隐寺"), 300, true, QStringLiteral("杭州市西湖区法云弄1号"));
    // A ring count of 1 is stored for an alarm that is still on, so that the switch test below has
    // something to reset.
    rung->setRingNum(1);
    EXPECT_TRUE(alarms().updateAlarmClockData(rung));
    stored(QStringLiteral("九溪烟树"), 200, false, QStringLiteral("西湖区九溪路"));

    auto *list = new LocalClockViewController;
    push(list);
    EXPECT_EQ(list->title(), QStringLiteral("位置闹钟"));
    ASSERT_EQ(list->alarmArray().size(), 3);
    EXPECT_FALSE(list->emptyView()->isVisible());
    // Fetches the cell of a row in section 0 afresh on each call. The cast gives null for a
    // missing cell or one of another type, which the tests check before they use a cell for
    // several steps.
    auto cellAt = [list](int row) {
        return qobject_cast<UIClockTableCell *>(list->tableView()->cellForRowAtIndexPath({0, row}));
    };
    UIClockTableCell *first = cellAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nameLab()->text(), QStringLiteral("西湖断桥"));
    // The editor shows the same 1500 metres as 1.5公里, so the two screens do not share one distance
    // text.
    EXPECT_EQ(first->distanceNumLab()->text(), QStringLiteral("1500米")) << "the list keeps metres";
    EXPECT_EQ(first->locationLab()->text(), QStringLiteral("浙江省杭州市西湖区北山街"));
    EXPECT_TRUE(first->isOn());
    EXPECT_FALSE(cellAt(2)->isOn());
    EXPECT_NE(first->nameLab()->styleSheet(), cellAt(2)->nameLab()->styleSheet()) << "a switched-off row is grey";
    renderToPng(*window(), "Toolbox/LocalClockViewController");

    // Off and on again: armed anew.
    UIClockTableCell *second = cellAt(1);
    ASSERT_NE(second, nullptr);
    // The first click switches the alarm off and the second on again. After each one the alarm is
    // fetched by its number, so the checks see what was stored and not just the state of the
    // button.
    QTest::mouseClick(second->switchBtn(), Qt::LeftButton);
    EXPECT_FALSE(alarms().getAlarmClockPointDataByID(rung->pointNum())->isOpen());
    QTest::mouseClick(second->switchBtn(), Qt::LeftButton);
    const AlarmClockDataPtr rearmed = alarms().getAlarmClockPointDataByID(rung->pointNum());
    EXPECT_TRUE(rearmed->isOpen());
    // The count stored as 1 is back at 0: switching on resets it, whereas saving in the editor
    // leaves it alone.
    EXPECT_EQ(rearmed->ringNum(), 0);

    // A tap edits the row's alarm; "添加" makes a new one from the list's centre.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    auto *editor = qobject_cast<AddLocationClockViewController *>(top());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("编辑位置闹钟"));
    EXPECT_EQ(editor->alarmData()->pointName(), QStringLiteral("西湖断桥"));
    popTop();
    // The list passes this coordinate on to the new editor as its starting centre; the latitude is
    // compared below to show that it arrived.
    list->setCenterCoordinate({30.25, 120.16});
    list->addNewAlarm();
    editor = qobject_cast<AddLocationClockViewController *>(top());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("新增位置闹钟"));
    EXPECT_DOUBLE_EQ(editor->centerCoordinate().latitude, 30.25);
    popTop();

    // Leaving by the back action puts the switches on the maps.
    int reloads = 0;
    // Stands for the observer in the registration below. It is declared after the counter, so the
    // counter, which the handler holds by reference, is destroyed later than its owner.
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, AlarmUtility::kLocationAlarmDidReloadNote, nullptr,
                                                              [&reloads](const platform::Notification &) { ++reloads; });
    // Called directly in place of a press on the back button. The true result allows the pop, and
    // the reload notice must have been posted exactly once by the time it returns.
    EXPECT_TRUE(list->navigationControllerShouldPopBack());
    EXPECT_EQ(reloads, 1);
    // Two of the three alarms are on: the first and the re-armed second. The third was stored
    // switched off and gets no marker. A group that does not exist counts as an empty list, so the
    // check fails with 0 instead of reading a missing value.
    EXPECT_EQ(KRMapViewData::sharedInstance().annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup).value_or(KRAnnotationList()).size(), 2);
}

TEST_F(LocationAlarmScreensTest, AnEmptyListOffersToAddAndTheGuideShowsOnlyOnTheFirstVisit)
{
    auto *list = new LocalClockViewController;
    push(list);
    EXPECT_TRUE(list->emptyView()->isVisible());
    // Fatal, because the button is dereferenced on the next lines. A null pointer is how the list
    // reports that no guide is showing.
    ASSERT_NE(list->guideButton(), nullptr) << "first visit";
    EXPECT_EQ(list->guideButton()->text(), QStringLiteral("点击添加位置闹钟"));
    renderToPng(*window(), "Toolbox/LocalClockViewController-empty");
    list->guideButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(list->guideButton(), nullptr);

    list->emptyAddButton()->click();
    ASSERT_NE(qobject_cast<AddLocationClockViewController *>(top()), nullptr);
    popTop();
    // Returning from the editor shows the same list again, which must not bring the guide back.
    EXPECT_EQ(list->guideButton(), nullptr) << "shown once per installation";
    popTop();
    // A second list object has no memory of the first, so a missing guide here shows that the
    // visit was remembered outside the screen.
    auto *again = new LocalClockViewController;
    push(again);
    EXPECT_EQ(again->guideButton(), nullptr);
}

// ---- the editor ------------------------------------------------------------------------------

TEST_F(LocationAlarmScreensTest, ANewAlarmNeedsANameAndAPositionAndThenIsStoredOnce)
{
    // No alarm is handed over, so the editor makes its own draft: switched on, repeating, 200
    // metres, and with no delete button.
    auto *editor = new AddLocationClockViewController;
    editor->setTitle(QStringLiteral("新增位置闹钟"));
    push(editor);
    // The draft is shared with the editor. The checks below read the effect of each row straight
    // from it, before anything is stored.
    const AlarmClockDataPtr draft = editor->alarmData();
    ASSERT_NE(draft, nullptr);
    EXPECT_TRUE(draft->isOpen());
    EXPECT_FALSE(draft->isOnlyOnce());
    EXPECT_EQ(draft->distanceNum(), 200);
    EXPECT_EQ(editor->deleteBtn(), nullptr) << "a new alarm has no delete";
    ASSERT_NE(editor->navigationItem()->rightBarButtonItem(), nullptr);

    // The checks run in a fixed order, name before position: with both missing only the name is
    // asked for, and once the name is set the same call asks for the position.
    editor->saveAlarm();
    EXPECT_EQ(lastShownMessage(editor->view()), QStringLiteral("请输入闹钟名称"));
    editor->tapRow(AddLocationClockViewController::NameRow);
    ASSERT_NE(editor->nameAlert(), nullptr);
    editor->nameAlert()->textView()->setPlainText(QStringLiteral("北高峰"));
    editor->nameAlert()->tapOtherButton();
    EXPECT_EQ(draft->pointName(), QStringLiteral("北高峰"));
    editor->saveAlarm();
    EXPECT_EQ(lastShownMessage(editor->view()), QStringLiteral("请选择位置")) << "0, 0 is no position";
    // Neither refused attempt may leave a record behind; the single record counted after the real
    // save depends on this too.
    EXPECT_TRUE(alarms().allAlarms().isEmpty());

    // Stands in for the position picker: its callback is called directly with a coordinate and a
    // place name, so no map has to be opened.
    editor->coordinatePickerDidSelectCoordinate({30.2589, 120.1191}, QStringLiteral("北高峰索道"));
    editor->tapRow(AddLocationClockViewController::DistanceRow);
    ASSERT_NE(editor->distanceAlert(), nullptr);
    // Slider value 14 stands for 5500 metres. The draft's distance is checked after the dialog's
    // confirming button has been tapped.
    editor->distanceAlert()->moveSliderTo(14);
    editor->distanceAlert()->tapOtherButton();
    EXPECT_EQ(draft->distanceNum(), 5500);
    // This row opens no dialog; a tap flips the flag, here from false to true.
    editor->tapRow(AddLocationClockViewController::OnlyOnceRow);
    EXPECT_TRUE(draft->isOnlyOnce());
    platform::TableViewCell *distance = editor->tableView()->cellForRowAtIndexPath({0, AddLocationClockViewController::DistanceRow});
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->detailTextLabel()->text(), QStringLiteral("5.5公里"));
    renderToPng(*window(), "Toolbox/AddLocationClockViewController");

    editor->saveAlarm();
    QApplication::processEvents();
    const QList<AlarmClockDataPtr> all = alarms().allAlarms();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first()->pointName(), QStringLiteral("北高峰"));
    EXPECT_EQ(all.first()->positionName(), QStringLiteral("北高峰索道"));
    EXPECT_EQ(all.first()->distanceNum(), 5500);
    EXPECT_TRUE(all.first()->isOnlyOnce());
    // Equality holds because the fixture's clock does not advance between the save and this check.
    EXPECT_EQ(all.first()->createTime(), platform::Clock::now());
    EXPECT_EQ(top(), m_root) << "saving closes the editor";
}

// A store that refuses: the editor says so and stays with what was entered, the list's switch
// goes back to what is stored; once the store takes writes again the alarm is stored once.
TEST_F(LocationAlarmScreensTest, ARefusedSaveIsToldAndKeepsTheScreenAsEntered)
{
    using testing_support::RefusedTable;
    // The store and the table name have to be those the alarm manager writes to, or the refusals
    // below would hit nothing and the saves would succeed.
    const platform::StorePtr file = DataBaseManager::persistentStoreCoordinatorWithType(DataBaseManager::UserStore);
    const QString table = QString::fromLatin1(KDLocationAlarmManager::kEntityName);
    auto *editor = new AddLocationClockViewController;
    push(editor);
    editor->alarmData()->setPointName(QStringLiteral("北高峰"));
    editor->coordinatePickerDidSelectCoordinate({30.2589, 120.1191}, QStringLiteral("北高峰索道"));
    {
        // The refusal lasts as long as this object, so the block sets its length. Events are
        // processed inside it, so that work queued by the save still meets the refusing table.
        RefusedTable refusal(file, table, RefusedTable::Inserts);
        editor->saveAlarm();
        QApplication::processEvents();
    }
    EXPECT_EQ(lastShownMessage(editor->view()), QStringLiteral("保存失败"));
    EXPECT_EQ(top(), editor) << "the editor stays with what was entered";
    EXPECT_TRUE(alarms().allAlarms().isEmpty());
    // The same editor saves again without a field being entered anew, which proves that the failed
    // attempt lost nothing.
    editor->saveAlarm();
    QApplication::processEvents();
    ASSERT_EQ(alarms().allAlarms().size(), 1);
    // The number is 1, so the refused insert did not use one up.
    EXPECT_EQ(alarms().allAlarms().first()->pointNum(), 1);
    EXPECT_EQ(top(), m_root);

    auto *list = new LocalClockViewController;
    push(list);
    auto *cell = qobject_cast<UIClockTableCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // The switch has to start on, otherwise the later check that it is on would not show that it
    // went back.
    ASSERT_TRUE(cell->isOn());
    {
        // Switching an alarm changes an existing record, so this time updates are refused and not
        // inserts.
        RefusedTable refusal(file, table, RefusedTable::Updates);
        QTest::mouseClick(cell->switchBtn(), Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(lastShownMessage(list->view()), QStringLiteral("保存失败"));
    EXPECT_TRUE(alarms().getAlarmClockPointDataByID(1)->isOpen());
    // The cell is fetched again, since the list may have replaced its cells while it restored the
    // switch.
    cell = qobject_cast<UIClockTableCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isOn()) << "the switch shows what is stored";
}

TEST_F(LocationAlarmScreensTest, EditingWorksOnACopyKeepsTheRingAndDeletesOnlyWhatIsStored)
{
    const AlarmClockDataPtr alarm = stored(QStringLiteral("断桥"), 1500, true, QStringLiteral("北山街"));
    alarm->setRingNum(1);
    EXPECT_TRUE(alarms().updateAlarmClockData(alarm));

    auto *editor = new AddLocationClockViewController;
    // The alarm is handed over before the push, so the screen comes up in its editing form, with
    // the save and delete buttons that the new-alarm form partly lacks.
    editor->setAlarmData(alarm);
    push(editor);
    ASSERT_NE(editor->editSaveBtn(), nullptr);
    ASSERT_NE(editor->deleteBtn(), nullptr);
    EXPECT_EQ(editor->editSaveBtn()->currentTitle(), QStringLiteral("保存"));
    EXPECT_EQ(editor->deleteBtn()->currentTitle(), QStringLiteral("删除"));
    EXPECT_EQ(editor->tableView()->cellForRowAtIndexPath({0, AddLocationClockViewController::DistanceRow})->detailTextLabel()->text(),
              QStringLiteral("1.5公里"));
    // The coordinate label is reached through its object name, so renaming it in the cell breaks
    // this lookup.
    const auto *coordinate = editor->tableView()
                                 ->cellForRowAtIndexPath({0, AddLocationClockViewController::PositionRow})
                                 ->findChild<QLabel *>(QStringLiteral("alarmCoordinateLabel"));
    ASSERT_NE(coordinate, nullptr);
    EXPECT_EQ(coordinate->text(), editor->positionCoordinateText());
    EXPECT_NE(coordinate->text(), QStringLiteral("未设置"));
    renderToPng(*window(), "Toolbox/AddLocationClockViewController-edit");

    // The change goes to the editor's own copy. Without a copy, leaving the screen unsaved would
    // still have changed the object that the caller holds.
    editor->alarmData()->setPointName(QStringLiteral("断桥残雪"));
    EXPECT_EQ(alarm->pointName(), QStringLiteral("断桥")) << "the caller's alarm is untouched";
    editor->editSaveBtn()->click();
    QApplication::processEvents();
    const AlarmClockDataPtr saved = alarms().getAlarmClockPointDataByID(alarm->pointNum());
    EXPECT_EQ(saved->pointName(), QStringLiteral("断桥残雪"));
    EXPECT_EQ(saved->ringNum(), 1) << "editing does not re-arm";
    // Still one alarm: saving replaced the record with the same number and did not add a second.
    EXPECT_EQ(alarms().allAlarms().size(), 1);

    // A marker's copy (in the map's coordinates) opens the stored alarm, so saving keeps WGS-84.
    AlarmClockDataPtr marker = saved->copy();
    // Shifts the marker away from the stored position, from latitude 30.2741 to 30.2716. The
    // editor must come up with 30.2741, which it can only get from the stored alarm; saving the
    // marker's own position would move the alarm each time.
    marker->setCoordinate({saved->coordinate().latitude - 0.0025, saved->coordinate().longitude + 0.0046});
    ToolboxRoutes::shared().openLocationAlarm(m_root, marker);
    QApplication::processEvents();
    editor = qobject_cast<AddLocationClockViewController *>(top());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("编辑位置闹钟"));
    EXPECT_DOUBLE_EQ(editor->alarmData()->coordinate().latitude, saved->coordinate().latitude);

    // Deleting asks first.
    editor->deleteBtn()->click();
    ASSERT_NE(editor->deleteAlert(), nullptr);
    renderToPng(*m_window, "Toolbox/AddLocationClockViewController-delete");
    editor->deleteAlert()->tapOtherButton();
    QApplication::processEvents();
    EXPECT_TRUE(alarms().allAlarms().isEmpty());
    EXPECT_EQ(top(), m_root);

    // A prefilled alarm that was never stored: deleting just closes.
    stored(QStringLiteral("留下"), 300, true, QString());
    // The alarm stored just before is a bystander: if deleting the prefilled one removed a record,
    // the count at the end would no longer be 1.
    ToolboxRoutes::shared().openLocationAlarmEditor(m_root, {30.1, 120.1}, QStringLiteral("山顶"), QStringLiteral("某处"));
    QApplication::processEvents();
    editor = qobject_cast<AddLocationClockViewController *>(top());
    ASSERT_NE(editor, nullptr);
    // Number 0 marks an alarm that was never stored. It has a delete button all the same, unlike a
    // draft that the editor makes itself, and it starts as a one-time alarm.
    EXPECT_EQ(editor->alarmData()->pointNum(), 0);
    EXPECT_TRUE(editor->alarmData()->isOnlyOnce());
    editor->deleteBtn()->click();
    editor->deleteAlert()->tapOtherButton();
    QApplication::processEvents();
    EXPECT_EQ(top(), m_root);
    EXPECT_EQ(alarms().allAlarms().size(), 1);
}

TEST_F(LocationAlarmScreensTest, TheDistanceDialogShowsTheGivenDistanceAndFollowsTheSlider)
{
    DistanceSliderAlertView dialog(QStringLiteral("提醒距离"), QString(), QStringLiteral("取消"), QStringLiteral("确定"));
    // 5000 metres is slider value 13.7778, held as 1378 hundredths. 50 metres is below the range:
    // the slider stays where it was, while the texts and the distance still show 50.
    const struct
    {
        double metres;
        int slider; // hundredths; -1: not moved
        const char *number;
        const char *unit;
    } given[] = {{5000, 1378, "5.0", "公里"}, {1000, 1200, "1000", "米"}, {50, -1, "50", "米"}};
    for (const auto &g : given) {
        // Puts the slider at a position that none of the rows expects, so a slider left alone can
        // be told from one that was moved.
        dialog.slider()->setValue(777);
        dialog.setDistance(g.metres);
        EXPECT_EQ(dialog.slider()->value(), g.slider < 0 ? 777 : g.slider) << g.metres;
        EXPECT_EQ(dialog.numberLabel()->text(), QString::fromUtf8(g.number)) << g.metres;
        EXPECT_EQ(dialog.unitLabel()->text(), QString::fromUtf8(g.unit)) << g.metres;
        // Reading the distance back from the rounded slider would change it: 13.78 gives 1000 +
        // 1.78 * 2250 = 5005 metres instead of 5000.
        EXPECT_DOUBLE_EQ(dialog.distance(), g.metres) << "placing the slider is no choice";
    }
    dialog.setDistance(5000);
    dialog.showInWindow(window());
    renderToPng(*m_window, "Toolbox/DistanceSliderAlertView");
    // Takes slider units, not hundredths. At exactly 1000 metres a moved slider shows 1.0公里, while
    // the same distance set from outside is shown as 1000米 in the table above.
    dialog.moveSliderTo(12);
    EXPECT_EQ(dialog.numberLabel()->text(), QStringLiteral("1.0"));
    EXPECT_EQ(dialog.unitLabel()->text(), QStringLiteral("公里"));
    EXPECT_DOUBLE_EQ(dialog.distance(), 1000);
    dialog.moveSliderTo(2);
    EXPECT_EQ(dialog.numberLabel()->text(), QStringLiteral("200"));
    EXPECT_EQ(dialog.unitLabel()->text(), QStringLiteral("米"));
    dialog.moveSliderTo(20);
    EXPECT_EQ(dialog.numberLabel()->text(), QStringLiteral("20.0"));
    EXPECT_DOUBLE_EQ(dialog.distance(), 20000);
    dialog.dismiss();
}

// ---- the banner ------------------------------------------------------------------------------

TEST_F(LocationAlarmScreensTest, TheBannerShowsTheTextAndItsConfirmationClearsTheAlarm)
{
    const AlarmClockDataPtr alarm = stored(QStringLiteral("断桥"), 300, true, QString());
    QWidget *host = m_root->view();
    // The confirmation handler holds the alarm by a shared pointer of its own, so it does not
    // depend on the caller keeping the alarm alive.
    QWidget *banner = ToolboxRoutes::shared().makeLocationAlarmBanner(
        host, QRect(10, 120, host->width() - 20, 50), QStringLiteral("距离断桥还有300米，点击确认清除此闹钟在地图上的显示"),
        [alarm] { LocationAlarmService::sharedInstance().clearAlarm(alarm); });
    auto *note = qobject_cast<ClockNoteView *>(banner);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->geometry(), QRect(10, 120, host->width() - 20, 50));
    EXPECT_EQ(note->okButton()->text(), QStringLiteral("确认"));
    EXPECT_EQ(note->noteLab()->width(), note->width() - 50);
    renderToPng(*window(), "Toolbox/ClockNoteView");
    // A QPointer turns null when its object is destroyed, so it can be tested after the banner is
    // gone, when the plain pointers no longer may be used.
    QPointer<QWidget> watch(banner);
    note->okButton()->click();
    // Deferred deletions are sent explicitly, because Qt's processEvents does not deliver them
    // when no event loop is running, as in a test body.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull()) << "the banner removes itself";
    EXPECT_FALSE(alarms().getAlarmClockPointDataByID(alarm->pointNum())->isOpen()) << "a repeating alarm is switched off";
}
