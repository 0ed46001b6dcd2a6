/*
 * Exercises the outing editing screens and the date and time rules beneath them, from pure
 * functions up to whole screens driven by clicks and edge swipes. The first tests call the logic
 * helpers directly with fixed dates and sites; the rest build a real screen on a navigation stack,
 * act on it and read back messages, delegate calls and the outing's data. Two time forms run
 * through everything: trip days as UTC midnights and gather times as milliseconds on a fixed day
 * at UTC+8. Screen tests process pending events after most actions, because presenting, closing
 * and reporting may finish only then.
 */
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/ProgressHUD.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Controls/Pickers/DatePickerView.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/Screens/PlaceViews/CoordinateInfoView.h"
#include "Outings/Screens/PublishEditors/ActivityBaseInfoViewController.h"
#include "Outings/Screens/PublishEditors/ActivityTypSelectedView.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Screens/PublishEditors/QXActivitySetingGatherSiteViewController.h"
#include "Outings/Screens/PublishEditors/QXDatePickerView.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>

using testing_support::renderToPng;

namespace {

// The text of the newest short message on a view (plain messages carry it in their own label).
QString lastMessage(QWidget *view)
{
    // The last HUD found is taken as the newest. Qt appends new children to the end of the
    // parent's list, though raising or lowering a widget reorders it. With no HUD the result is an
    // empty string, so a missing message fails the comparison instead of crashing.
    const QList<ProgressHUD *> huds = view->findChildren<ProgressHUD *>();
    if (huds.isEmpty())
        return QString();
    for (QLabel *label : huds.last()->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            return label->text();
    }
    // Reached when no label inside the HUD holds text; the HUD's own label text is the fallback.
    return huds.last()->labelText();
}

// Builds a trip day through the same conversion the screens use, so expected and actual values are
// the same instant whatever time zone the test machine is in.
QDateTime tripDay(int year, int month, int day)
{
    return OutingTripDays::instantOfDay(QDate(year, month, day));
}

// Makes a gather site at one fixed coordinate, so sites differ only by id, name and time. The time
// is in the milliseconds that OutingGatherTime produces. The result is a shared pointer: lists
// that copy it still point at the same site, which several tests rely on.
KRActivityGatherSitePtr site(qint64 id, const QString &name, qint64 time)
{
    auto made = std::make_shared<KRActivityGatherSite>();
    made->siteId = id;
    made->name = name;
    made->lat = 39.9;
    made->lon = 116.4;
    made->time = time;
    return made;
}

// One trip: its first and last day, the expected inclusive day count, and the expected UTF-8
// summary text, which also labels a failing row.
struct DayCase
{
    QDate start;
    QDate end;
    qint64 days;
    const char *text;
};

} // namespace

TEST(OutingTripDaysTest, CountsBothEndsAndTravelsAsUtcMidnight)
{
    // Both ends count. 28 April to 3 May is three days of April plus three of May, so 6; 5 January
    // to 10 February is 27 plus 10, so 37. A trip that starts and ends on the same day counts 1,
    // not 0. The two long rows go past a month, where comparing day numbers alone would give wrong
    // counts.
    const DayCase cases[] = {
        {QDate(2027, 5, 5), QDate(2027, 5, 7), 3, "27年5月5日,共3天"},
        {QDate(2027, 4, 28), QDate(2027, 5, 3), 6, "27年4月28日,共6天"},
        {QDate(2027, 1, 5), QDate(2027, 2, 10), 37, "27年1月5日,共37天"},
        {QDate(2027, 1, 5), QDate(2027, 2, 5), 32, "27年1月5日,共32天"},
        {QDate(2027, 6, 1), QDate(2027, 6, 1), 1, "27年6月1日,共1天"},
    };
    for (const DayCase &c : cases) {
        const QDateTime start = OutingTripDays::instantOfDay(c.start);
        const QDateTime end = OutingTripDays::instantOfDay(c.end);
        EXPECT_EQ(OutingTripDays::dayCount(start, end), c.days) << c.text;
        EXPECT_EQ(OutingTripDays::rangeText(start, end), QString::fromUtf8(c.text));
        // What a UTC+8 phone sends: the UTC midnight, not local midnight + 8 h.
        EXPECT_EQ(start.toMSecsSinceEpoch(), QDateTime(c.start, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        EXPECT_EQ(OutingTripDays::dayOfInstant(start), c.start);
    }
    // A range without an end has no text at all, rather than a text with a made-up count.
    EXPECT_EQ(OutingTripDays::rangeText(tripDay(2027, 5, 5), QDateTime()), QString());
}

TEST(OutingGatherTimeTest, GoesAsTheTimeOf2001AtUtcPlus8AndComesBack)
{
    // 07:30 at UTC+8 is 23:30 UTC on the evening before, 31 December 2000. That is 1,800 seconds
    // before 978307200, the UTC start of 2001, which gives 978305400 seconds.
    const qint64 ms = OutingGatherTime::millisecondsOf(QTime(7, 30));
    EXPECT_EQ(ms, 978305400000LL); // 2001-01-01 07:30 +08:00
    EXPECT_EQ(OutingGatherTime::text(ms), QStringLiteral("07:30"));
    EXPECT_EQ(OutingGatherTime::timeOfDay(ms), QTime(7, 30));
    // A negative time reads as no time and shows as empty text. Zero can't play that part here,
    // since it is a real instant, 08:00 at UTC+8.
    EXPECT_EQ(OutingGatherTime::text(-1), QString());
    // Seconds never count.
    EXPECT_EQ(OutingGatherTime::millisecondsOf(QTime(23, 59, 41)), OutingGatherTime::millisecondsOf(QTime(23, 59)));
}

TEST(ActivityBaseInfoLogicTest, ChecksInOrderAndBuildsTheChangeNotice)
{
    const QList<KRActivityGatherSitePtr> sites{site(1, QStringLiteral("西直门"), 0)};
    const QDateTime start = tripDay(2027, 5, 5);
    // One set of form values and the message expected for it; an empty optional means the form
    // passes.
    struct CheckCase
    {
        QString name;
        QDateTime start;
        QString from;
        QString to;
        QList<KRActivityGatherSitePtr> sites;
        std::optional<QString> message;
    };
    // Exactly 50 characters, the longest theme accepted. The second row adds one more and is
    // refused at 51, while the last row passes with 50.
    const QString fifty(50, QChar(u'山'));
    // Each failing row spoils a single field and leaves the others valid, so the expected message
    // belongs to that field. The first row is three spaces, which counts as no theme.
    const CheckCase cases[] = {
        {QStringLiteral("   "), start, "北京-北京", "x", sites, QStringLiteral("还没有填写活动主题哦")},
        {fifty + QStringLiteral("山"), start, "北京-北京", "x", sites, QStringLiteral("活动主题的最大长度为50")},
        {fifty, QDateTime(), "北京-北京", "x", sites, QStringLiteral("还没有填写行程日期哦")},
        {fifty, start, "", "x", sites, QStringLiteral("还没有填写出发地哦")},
        {fifty, start, "北京-北京", "", sites, QStringLiteral("还没有填写目的地哦")},
        {fifty, start, "北京-北京", "x", {}, QStringLiteral("还没有填写集合点哦")},
        {fifty, start, "北京-北京", "x", sites, std::nullopt},
    };
    for (const CheckCase &c : cases)
        EXPECT_EQ(ActivityBaseInfoLogic::checkMessage(c.name, c.start, c.from, c.to, c.sites), c.message);

    // The stored address is province and city joined by a dash, and only the part after the dash
    // is displayed. Text without a dash is shown whole.
    EXPECT_EQ(ActivityBaseInfoLogic::startAddressDisplay(QStringLiteral("四川-成都")), QStringLiteral("成都"));
    EXPECT_EQ(ActivityBaseInfoLogic::startAddressDisplay(QStringLiteral("成都")), QStringLiteral("成都"));
    // Adding a destination already in the list leaves the text unchanged; a new one is joined on
    // with a comma.
    EXPECT_EQ(ActivityBaseInfoLogic::appendDestination(QStringLiteral("北京-香山"), QStringLiteral("北京-香山")),
              QStringLiteral("北京-香山"));
    EXPECT_EQ(ActivityBaseInfoLogic::appendDestination(QStringLiteral("北京-香山"), QStringLiteral("北京-百望山")),
              QStringLiteral("北京-香山,北京-百望山"));

    KRActivityInfo outing;
    outing.activityName = QStringLiteral("香山");
    outing.startTime = start;
    outing.endTime = tripDay(2027, 5, 7);
    outing.startAddress = QStringLiteral("北京-北京");
    outing.destination = QStringLiteral("北京-香山");
    outing.gatherSites = sites;
    // The snapshot is taken before any edit, and every notice below is worked out against it.
    // Compared with the untouched outing it gives no notice at all, not an empty one.
    const auto original = ActivityBaseInfoOriginalInfos::fromActivity(outing);
    EXPECT_EQ(ActivityBaseInfoLogic::changeNotice(original, outing), std::nullopt);

    // With two changed fields the notice spells out the old and new values, with days as
    // month.day. The name in brackets is the new one, not the one from the snapshot.
    KRActivityInfo two = outing;
    two.activityName = QStringLiteral("百望山");
    two.endTime = tripDay(2027, 5, 8);
    EXPECT_EQ(ActivityBaseInfoLogic::changeNotice(original, two),
              QStringLiteral("您参加的活动(百望山)活动主题从香山修改为了百望山、结束时间从05.07修改为了05.08"));

    // Start day and destination change on top of the two earlier edits, so four fields differ. The
    // notice then only lists the field names and leaves out the values.
    KRActivityInfo four = two;
    four.startTime = tripDay(2027, 5, 6);
    four.destination = QStringLiteral("北京-百望山");
    EXPECT_EQ(ActivityBaseInfoLogic::changeNotice(original, four),
              QStringLiteral("您参加的活动(百望山)修改了活动主题、开始时间、结束时间、目的地点"));

    // The outing's own site changed in place: the kept copy still tells the difference.
    outing.gatherSites.first()->time = OutingGatherTime::millisecondsOf(QTime(8, 0));
    EXPECT_EQ(ActivityBaseInfoLogic::changeNotice(original, outing), QStringLiteral("您参加的活动(香山)集合点修改了"));
}

// Fixture for the screen tests: it puts a navigation stack in a window and offers helpers to push
// a screen and to find and answer an alert. Teardown closes the stack before the base class cleans
// up, the reverse of the setup order.
class PublishEditorsScreenTest : public UiTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Animations are switched off before the stack is shown, so pushes, sheets and alerts
        // reach their final state without the tests having to wait.
        platform::Animation::setEnabled(false);
        showScreenStack();
    }
    void TearDown() override
    {
        closeScreenStack();
        UiTest::TearDown();
    }
    // Gives null both when nothing is presented and when the presented controller is not an alert,
    // so tests can use it to check that no question was asked. It looks again on each call, so the
    // result follows the stack's current state.
    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    }
    // Clicks an alert button by position, counted from 0. The size check guards the indexed access
    // below. A failed ASSERT returns from this helper only, and the calling test runs on.
    void answerAlert(int button)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_TRUE(alert);
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    }
    void push(platform::ViewController *screen)
    {
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
    }
};

TEST_F(PublishEditorsScreenTest, TypeSheetKeepsTheLimitAndTheOrderOfChoosing)
{
    QWidget *host = navigation->view();
    // The first entry of the name array is dropped and the other 14 are offered as choices.
    const QStringList fourteen = KRActivityBaseInfo::activityTypeNameArray().mid(1);
    ASSERT_EQ(fourteen.size(), 14);
    EXPECT_EQ(ActivityTypSelectedView::sheetHeight(12), 235);
    EXPECT_EQ(ActivityTypSelectedView::sheetHeight(14), 280);

    struct Delegate : ActivityTypSelectedViewDelegate
    {
        // Unset means the delegate was never called, while an empty list means it was called with
        // nothing chosen. The cancel and unchoose checks below depend on this difference.
        std::optional<QStringList> result;
        void activityTypSelectedView(ActivityTypSelectedView *, const QStringList &names) override { result = names; }
    } delegate;

    // Four preselected: only three stick, with the notice.
    auto *sheet = ActivityTypSelectedView::showInView(
        host, fourteen, {QStringLiteral("旅行"), QStringLiteral("骑行"), QStringLiteral("滑雪"), QStringLiteral("山野")}, 3);
    sheet->setDelegate(&delegate);
    QApplication::processEvents();
    EXPECT_EQ(sheet->height(), 280);
    EXPECT_EQ(sheet->selectedTypes(), (QStringList{"旅行", "骑行", "滑雪"}));
    EXPECT_EQ(lastMessage(host), QStringLiteral("最多可选3个"));
    renderToPng(*host, "Outing/ActivityTypSelectedView");

    auto button = [&](const char *name) {
        for (QPushButton *b : sheet->allButtonArray())
            if (b->text() == QString::fromUtf8(name))
                return b;
        // The cast gives both returns the type QPushButton pointer; a lambda that deduces its
        // return type would not compile with a bare nullptr here.
        return static_cast<QPushButton *>(nullptr);
    };
    // Three are already chosen, which is the limit, so one has to go first. Dropping 旅行 leaves 骑行
    // and 滑雪, and 山野 then joins at the end: the result follows the order of choosing.
    button("旅行")->click();
    button("山野")->click();
    EXPECT_EQ(sheet->selectedTypes(), (QStringList{"骑行", "滑雪", "山野"}));
    sheet->makeSureButton()->click();
    QApplication::processEvents();
    ASSERT_TRUE(delegate.result);
    EXPECT_EQ(*delegate.result, (QStringList{"骑行", "滑雪", "山野"}));

    // Cancel reports nothing; unchoosing all reports an empty list.
    delegate.result.reset();
    // An empty name list makes the sheet fall back on its own names; its height of 235 is the one
    // given for 12 names.
    QPointer<ActivityTypSelectedView> second =
        ActivityTypSelectedView::showInView(host, {}, {QStringLiteral("跑步")}, 3);
    second->setDelegate(&delegate);
    EXPECT_EQ(second->height(), 235);
    second->cancelButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(delegate.result);
    auto *third = ActivityTypSelectedView::showInView(host, {}, {QStringLiteral("跑步")}, 3);
    third->setDelegate(&delegate);
    // The button at index 6 has to be 跑步, the one preselected. Clicking it takes the choice back,
    // so confirming reports an empty list; a different button would leave 跑步 in the result.
    third->typeButtonClick(third->allButtonArray().at(6));
    third->makeSureButtonClick();
    ASSERT_TRUE(delegate.result);
    EXPECT_TRUE(delegate.result->isEmpty());
}

TEST_F(PublishEditorsScreenTest, DatePanelReturnsUntouchedRangesAsTheSameUtcDays)
{
    QWidget *host = navigation->view();
    // Next year keeps the trip ahead of the day the test runs. The title check below therefore
    // looks only at the ending with the day count, as the year in front of it varies.
    const QDateTime start = tripDay(QDate::currentDate().year() + 1, 5, 5);
    const QDateTime end = tripDay(QDate::currentDate().year() + 1, 5, 7);
    // The second round opens a fresh panel on the same range and must give the same days again, so
    // a shift by a day or a time zone offset would show up.
    for (int round = 0; round < 2; ++round) {
        auto *panel = new QXDatePickerView;
        // The panel gets local midnight of the trip's calendar day. Passing the UTC instant itself
        // could show the wrong day: at UTC-5, midnight UTC on 5 May is still 19:00 on 4 May.
        panel->setDate(QDateTime(OutingTripDays::dayOfInstant(start), QTime(0, 0)));
        panel->setStartDate(start);
        panel->setEndDate(end);
        std::optional<QDateTime> gotStart, gotEnd;
        bool called = false;
        panel->showInView(host, [&](const std::optional<QDateTime> &s, const std::optional<QDateTime> &e) {
            called = true;
            gotStart = s;
            gotEnd = e;
        });
        QApplication::processEvents();
        EXPECT_TRUE(panel->titleLabel()->text().endsWith(QStringLiteral(",共3天"))) << panel->titleLabel()->text().toStdString();
        if (round == 0)
            renderToPng(*host, "Outing/QXDatePickerView");
        panel->doneButtonClick();
        QApplication::processEvents();
        ASSERT_TRUE(called);
        EXPECT_EQ(gotStart, std::optional(start));
        EXPECT_EQ(gotEnd, std::optional(end));
    }
    auto *cancelled = new QXDatePickerView;
    cancelled->setDate(QDateTime::currentDateTime());
    bool called = false;
    // Filled in beforehand, so the final check proves that the cancel callback really replaced it
    // with an empty value. Cancelling still calls back, only without a start date.
    std::optional<QDateTime> gotStart = QDateTime::currentDateTime();
    cancelled->showInView(host, [&](const std::optional<QDateTime> &s, const std::optional<QDateTime> &) {
        called = true;
        gotStart = s;
    });
    cancelled->cancelButtonClick();
    QApplication::processEvents();
    EXPECT_TRUE(called);
    EXPECT_FALSE(gotStart);
}

TEST_F(PublishEditorsScreenTest, GatherSiteEditorSavesChecksAndRefusesDeletingAPublishedSite)
{
    // A new site: the checks, then a new site with id 0.
    auto *editor = new QXActivitySetingGatherSiteViewController;
    editor->setTitle(QStringLiteral("设置集合点1"));
    KRActivityGatherSitePtr saved;
    editor->setSaveActionBlock([&](const KRActivityGatherSitePtr &s) { saved = s; });
    push(editor);
    // Neither place nor time is set yet, and the message is about the place, so the place is
    // checked first. Once a place is taken, the second save stops at the missing time.
    editor->saveButtonClick();
    EXPECT_EQ(lastMessage(editor->view()), QStringLiteral("请设置集合点"));
    editor->takePlace(QStringLiteral("北京-西直门"), {39.94, 116.35});
    editor->saveButtonClick();
    EXPECT_EQ(lastMessage(editor->view()), QStringLiteral("请设置集合时间"));
    // The picked time carries the 2001 day and the UTC+8 offset explicitly, matching the form in
    // which gather times are stored.
    editor->didPickTime(QDateTime(QDate(2001, 1, 1), QTime(7, 30), QTimeZone(8 * 3600)));
    renderToPng(*navigation->view(), "Outing/QXActivitySetingGatherSiteViewController");
    editor->saveButtonClick();
    QApplication::processEvents();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->siteId, 0);
    EXPECT_EQ(OutingGatherTime::text(saved->time), QStringLiteral("07:30"));

    // An existing, published site: unchanged save calls nothing; a time change writes into
    // the given object; deleting is refused.
    const KRActivityGatherSitePtr given = site(9, QStringLiteral("北京-西直门"), OutingGatherTime::millisecondsOf(QTime(7, 0)));
    // Edit state marks the outing as published, which is why the delete button answers with a
    // message and the delete callback stays silent.
    auto *existing = new QXActivitySetingGatherSiteViewController;
    existing->setIsEditState(true);
    existing->setGatherSite(given);
    saved.reset();
    bool deleted = false;
    existing->setSaveActionBlock([&](const KRActivityGatherSitePtr &s) { saved = s; });
    existing->setDeleteActionBlock([&](const KRActivityGatherSitePtr &) { deleted = true; });
    push(existing);
    existing->deleteButtonClick();
    EXPECT_EQ(lastMessage(existing->view()), QStringLiteral("已发布的活动不可以删除集合点"));
    EXPECT_FALSE(deleted);
    // The time picker opens on the saved time.
    existing->selectTimeRow();
    ASSERT_TRUE(existing->timePicker());
    // Compared as instants: the picker must stand on the stored day of 2001 as well as on 07:00,
    // not on today at 07:00.
    EXPECT_EQ(existing->timePicker()->datePicker()->date().toMSecsSinceEpoch(), given->time);
    existing->timePicker()->hideViewAnimated(false, 0);
    QApplication::processEvents();
    existing->didPickTime(QDateTime(QDate(2001, 1, 1), QTime(8, 15), QTimeZone(8 * 3600)));
    existing->saveButtonClick();
    QApplication::processEvents();
    // Shared pointers compare by address, so this requires the very object that was handed in, not
    // an equal copy. The next check then reads the new 08:15 from it.
    EXPECT_EQ(saved, given);
    EXPECT_EQ(OutingGatherTime::text(given->time), QStringLiteral("08:15"));

    // The site is opened and saved with nothing altered, so the save callback must not run and the
    // caller sees no edit.
    auto *unchanged = new QXActivitySetingGatherSiteViewController;
    unchanged->setGatherSite(given);
    bool called = false;
    unchanged->setSaveActionBlock([&](const KRActivityGatherSitePtr &) { called = true; });
    push(unchanged);
    unchanged->saveButtonClick();
    QApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(PublishEditorsScreenTest, GatherPlaceComesFromTheOutingPickerNamedAsTheUserChoseIt)
{
    auto *editor = new QXActivitySetingGatherSiteViewController;
    push(editor);
    editor->didSelectRowAtIndexPath(editor->tableView(), {0, 0});
    QApplication::processEvents();
    // A guarded pointer, because the picker goes away once it closes; it then turns null instead
    // of dangling.
    QPointer<CoordinatePickerViewController> picker = editor->placePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(navigation->presentedViewController(), picker->navigationController()) << "presented in its own stack";
    EXPECT_TRUE(picker->activityPointSelectStyle());
    ASSERT_TRUE(picker->coorInfoView()) << "the point panel names the place";
    EXPECT_TRUE(picker->infoPanelPlaceName().isEmpty()) << "a new site primes no name";

    // A searched landmark comes back as the city and the place, not the street it geocodes to.
    PlaceInfo park;
    park.name = QStringLiteral("奥林匹克森林公园");
    park.city = QStringLiteral("北京市");
    park.latitude = 40.0186;
    park.longitude = 116.3896;
    picker->didSearchPlaces({park});
    renderToPng(*window, "Outing/QXActivitySetingGatherSiteViewController-picker");
    picker->coorInfoView()->confirmButton()->click();
    QApplication::processEvents();
    // The name is built from the searched place as city, dash, place name, and the same text must
    // appear in the table row below.
    EXPECT_EQ(editor->editeGatherSite()->name, QStringLiteral("北京市-奥林匹克森林公园"));
    EXPECT_NEAR(editor->editeGatherSite()->lat, park.latitude, 1e-9);
    EXPECT_NEAR(editor->editeGatherSite()->lon, park.longitude, 1e-9);
    EXPECT_FALSE(editor->placePicker());
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "the picker closed";
    auto *placeRow = editor->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(placeRow);
    EXPECT_EQ(placeRow->detailTextLabel()->text(), QStringLiteral("北京市-奥林匹克森林公园"));

    // Opened again it starts from the site; a name the user gives in the panel is the one taken.
    editor->selectPlaceRow();
    QApplication::processEvents();
    picker = editor->placePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->infoPanelPlaceName(), QStringLiteral("北京市-奥林匹克森林公园"));
    // The tolerance is a millionth of a degree, about 11 cm of latitude, looser than the 1e-9 used
    // for the place confirmed straight from the search.
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, park.latitude, 1e-6);
    picker->setCoordiante({40.0101, 116.3912});
    picker->coorInfoView()->setPlaceName(QStringLiteral("南门集合"));
    picker->coorInfoView()->confirmButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(editor->editeGatherSite()->name, QStringLiteral("南门集合"));
    EXPECT_NEAR(editor->editeGatherSite()->lat, 40.0101, 1e-6);
    EXPECT_NEAR(editor->editeGatherSite()->lon, 116.3912, 1e-6);

    // Closing the picker keeps the site, and the row opens it again.
    editor->selectPlaceRow();
    QApplication::processEvents();
    picker = editor->placePicker();
    ASSERT_TRUE(picker);
    // The point is moved before cancelling, so the unchanged name and latitude below show that
    // cancelling drops the move.
    picker->setCoordiante({39.9, 116.3});
    picker->cancelButtonTapped();
    QApplication::processEvents();
    // Events handled by processEvents() outside a running event loop can leave deleteLater()
    // objects waiting. This pass destroys them now, so the reopening below starts with the closed
    // picker gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(editor->editeGatherSite()->name, QStringLiteral("南门集合"));
    EXPECT_NEAR(editor->editeGatherSite()->lat, 40.0101, 1e-6);
    editor->selectPlaceRow();
    QApplication::processEvents();
    EXPECT_TRUE(editor->placePicker());
    EXPECT_NE(navigation->presentedViewController(), nullptr);
}

TEST_F(PublishEditorsScreenTest, TheEdgeSwipeFromAGatherSiteAsksOnlyWhenTheSiteCouldBeSaved)
{
    GlobalConfig::installGlobalHooks(); // the swipe consults the screen, as at start-up
    // Whether a time is picked besides the place, whether leaving should ask, and the reason shown
    // in a failure's trace.
    struct Case { bool withTime; bool asks; const char *why; };
    const Case cases[] = {
        {false, false, "a place without a time: leaves without asking or saving"},
        {true, true, "place and time: asks before dropping the site"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Leaving the stack may delete the editor. The guarded pointer then becomes null, and the
        // comparisons with the top controller stay valid.
        QPointer<QXActivitySetingGatherSiteViewController> editor = new QXActivitySetingGatherSiteViewController;
        int saves = 0;
        editor->setSaveActionBlock([&](const KRActivityGatherSitePtr &) { ++saves; });
        push(editor);
        editor->takePlace(QStringLiteral("北京-西直门"), {39.94, 116.35});
        if (c.withTime)
            editor->didPickTime(QDateTime(QDate(2001, 1, 1), QTime(7, 30), QTimeZone(8 * 3600)));
        // The drag starts 5 pixels from the left edge and goes most of the way across, so it is
        // taken as the back swipe.
        ui_testing::drag(window.get(), {5, 300}, {340, 300});
        QApplication::processEvents();
        if (!c.asks) {
            EXPECT_EQ(shownAlert(), nullptr);
            EXPECT_NE(navigation->topViewController(), editor.data());
            EXPECT_EQ(saves, 0);
            continue;
        }
        ASSERT_TRUE(shownAlert());
        // Title and message are joined because the question may stand in either of them.
        EXPECT_TRUE((shownAlert()->title() + shownAlert()->message()).contains(QStringLiteral("是否保存当前的内容")));
        EXPECT_EQ(navigation->topViewController(), editor.data());
        answerAlert(1); // 是
        // Answering yes saves exactly once and then leaves, so the swipe ends as the save button
        // would.
        EXPECT_EQ(saves, 1);
        EXPECT_NE(navigation->topViewController(), editor.data());
    }
}

TEST_F(PublishEditorsScreenTest, BaseInfoSendsTheNoticeForAnInPlaceGatherSiteEdit)
{
    auto outing = std::make_shared<KRActivityInfo>();
    outing->activityName = QStringLiteral("香山红叶");
    outing->startTime = tripDay(2027, 5, 5);
    outing->endTime = tripDay(2027, 5, 7);
    outing->startAddress = QStringLiteral("北京-北京");
    outing->startAddressId = QStringLiteral("1-1");
    outing->destination = QStringLiteral("北京-香山");
    const KRActivityGatherSitePtr original = site(5, QStringLiteral("北京-西直门"), OutingGatherTime::millisecondsOf(QTime(7, 0)));
    outing->gatherSites = {original};

    struct Delegate : ActivityBaseInfoViewControllerDelegate
    {
        // Two levels on purpose: the outer optional tells whether the delegate was called, the
        // inner one whether there is a notice to send.
        std::optional<std::optional<QString>> notice;
        void baseInfoViewControllerIsFinished(ActivityBaseInfoViewController *, bool,
                                              const std::optional<QString> &text) override
        {
            notice = text;
        }
    } delegate;

    auto *screen = new ActivityBaseInfoViewController;
    screen->setActivityInfo(outing);
    screen->setDelegate(&delegate);
    screen->setIsEditState(true);
    // The snapshot must be taken before the gather site is edited, as the notice at confirm is the
    // difference between it and the edited outing.
    screen->setOriginalInfos(ActivityBaseInfoOriginalInfos::fromActivity(*outing));
    QPointer<QXActivitySetingGatherSiteViewController> opened;
    // The opener decides how the site editor is shown. This one keeps a pointer to the editor so
    // the test can drive it, then pushes it without animation.
    screen->setGatherSiteOpener([&](ActivityBaseInfoViewController *from, QXActivitySetingGatherSiteViewController *editor) {
        opened = editor;
        from->navigationController()->pushViewController(editor, false);
    });
    push(screen);
    EXPECT_EQ(screen->dateText(), QStringLiteral("27年5月5日,共3天"));
    renderToPng(*navigation->view(), "Outing/ActivityBaseInfoViewController");

    // Leaving untouched asks nothing.
    screen->openGatherSite(0);
    QApplication::processEvents();
    ASSERT_TRUE(opened);
    opened->didPickTime(QDateTime(QDate(2001, 1, 1), QTime(8, 30), QTimeZone(8 * 3600)));
    opened->saveButtonClick();
    QApplication::processEvents();
    // The edit replaced the site rather than adding one. The screen works on its own copy, so it
    // shows 08:30 while the outing's site still says 07:00 until confirm.
    ASSERT_EQ(screen->gatherSites().size(), 1);
    EXPECT_EQ(OutingGatherTime::text(screen->gatherSites().first()->time), QStringLiteral("08:30"));
    // Not yet in the outing: nothing leaves the screen before confirm.
    EXPECT_EQ(OutingGatherTime::text(original->time), QStringLiteral("07:00"));

    screen->makeSureButtonClick();
    QApplication::processEvents();
    ASSERT_TRUE(delegate.notice);
    EXPECT_EQ(*delegate.notice, QStringLiteral("您参加的活动(香山红叶)集合点修改了"));
    EXPECT_EQ(OutingGatherTime::text(outing->gatherSites.first()->time), QStringLiteral("08:30"));
}

TEST_F(PublishEditorsScreenTest, BaseInfoRefusesAtConfirmAndLeavesWithoutAskingWhenUnchanged)
{
    auto outing = std::make_shared<KRActivityInfo>();
    outing->activityName = QStringLiteral("香山");
    // With the insurance granted the trip dates are locked, so opening the date row shows a
    // message instead of the panel.
    outing->insuranceStatue = KRActivityInsuranceGranted;
    struct Delegate : ActivityBaseInfoViewControllerDelegate
    {
        int calls = 0;
        void baseInfoViewControllerIsFinished(ActivityBaseInfoViewController *, bool, const std::optional<QString> &) override
        {
            ++calls;
        }
    } delegate;
    auto *screen = new ActivityBaseInfoViewController;
    screen->setActivityInfo(outing);
    screen->setDelegate(&delegate);
    push(screen);
    screen->openDates();
    EXPECT_EQ(lastMessage(screen->view()), QStringLiteral("您申请了免费保险，无法修改活动时间~"));
    // The outing has a theme but no start day, so confirming stops at the date check and the
    // delegate is not called.
    screen->makeSureButtonClick();
    EXPECT_EQ(lastMessage(screen->view()), QStringLiteral("还没有填写行程日期哦"));
    EXPECT_EQ(delegate.calls, 0);

    screen->takeDestination(QStringLiteral("北京"), QStringLiteral("香山"));
    screen->takeDestination(QStringLiteral("北京"), QStringLiteral("香山"));
    EXPECT_EQ(screen->destination(), QStringLiteral("北京-香山"));
    // The two ids are joined with a dash for storage, while the row, second in the second section,
    // shows only the city.
    screen->takeStartArea(11, 1101, QStringLiteral("四川"), QStringLiteral("成都"));
    EXPECT_EQ(screen->startAddressId(), QStringLiteral("11-1101"));
    EXPECT_EQ(screen->dataSourceArray().at(1).at(1).cellSubTitle, QStringLiteral("成都"));

    // A theme emptied: back closes at once and the outing keeps its values.
    screen->setActivityNameText(QString());
    QPointer<ActivityBaseInfoViewController> weak(screen);
    screen->backButtonClick();
    QApplication::processEvents();
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(outing->activityName, QStringLiteral("香山"));
    EXPECT_EQ(outing->destination, QString());
}

TEST_F(PublishEditorsScreenTest, TheEdgeSwipeFromBaseInfoAsksAsTheBackButtonDoes)
{
    GlobalConfig::installGlobalHooks(); // the swipe consults the screen, as at start-up
    // The theme typed in, whether leaving should ask, and the reason shown in a failure's trace.
    struct Case { QString theme; bool asks; const char *why; };
    const Case cases[] = {
        {QStringLiteral("香山红叶"), false, "unchanged: leaves at once"},
        {QString(), false, "theme emptied: leaves without asking, nothing kept"},
        {QStringLiteral("香山看红叶"), true, "changed: asks before dropping the edit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a fresh outing with every required field filled, so the theme is the only
        // thing that can differ between the cases.
        auto outing = std::make_shared<KRActivityInfo>();
        outing->activityName = QStringLiteral("香山红叶");
        outing->startTime = tripDay(2027, 5, 5);
        outing->endTime = tripDay(2027, 5, 7);
        outing->startAddress = QStringLiteral("北京-北京");
        outing->startAddressId = QStringLiteral("1-1");
        outing->destination = QStringLiteral("北京-香山");
        outing->gatherSites = {site(5, QStringLiteral("北京-西直门"), OutingGatherTime::millisecondsOf(QTime(7, 0)))};
        QPointer<ActivityBaseInfoViewController> screen = new ActivityBaseInfoViewController;
        screen->setActivityInfo(outing);
        push(screen);
        // Set after the screen is on the stack, as typing would be. The first case sets the text
        // it already has, which must not count as a change.
        screen->setActivityNameText(c.theme);
        ui_testing::drag(window.get(), {5, 300}, {340, 300});
        QApplication::processEvents();
        // Checked before any answer is given: whichever way the swipe goes, the outing keeps its
        // theme, because edits stay on the screen until they are confirmed.
        EXPECT_EQ(outing->activityName, QStringLiteral("香山红叶"));
        if (!c.asks) {
            EXPECT_FALSE(shownAlert());
            EXPECT_NE(navigation->topViewController(), screen.data());
            continue;
        }
        ASSERT_TRUE(shownAlert());
        EXPECT_TRUE((shownAlert()->title() + shownAlert()->message()).contains(QStringLiteral("是否保存已编辑的信息")));
        EXPECT_EQ(navigation->topViewController(), screen.data()) << "the screen stays while the question is open";
        answerAlert(0); // 否: the edit is dropped
        EXPECT_NE(navigation->topViewController(), screen.data());
        EXPECT_EQ(outing->activityName, QStringLiteral("香山红叶"));
    }
}
