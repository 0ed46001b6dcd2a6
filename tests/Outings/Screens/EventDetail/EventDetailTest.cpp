// My event activities on the loopback API: the list from the event store with its order,
// delete, volunteer branch and own QR card; the event detail's rows, count-down header on a
// frozen clock, track offer, delete and entry page (identity only for the maker's own host);
// and the debug builds' event test screen.

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Share/Screens/Screen/ShareViewController.h"
#include "Share/Services/Wrapper/UMShareModel.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "Outings/Screens/EventDetail/ActivityDetailHeaderView.h"
#include "Outings/Logic/EventDetail/ActivityDetailLogic.h"
#include "Outings/Screens/EventDetail/ActivityDetailViewController.h"
#include "Outings/Screens/EventDetail/ActivityListViewController.h"
#include "Outings/Screens/EventDetail/ActivityTestViewController.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Screens/MyOutings/ActivityListCell.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <thread>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// These paths are the keys under which SetUp registers the loopback answers. The pull test later
// registers kSync again with a held answer, so both places must go on using the same string.
const QString kSync = QStringLiteral("/activity/reqMyActivityInfo");
const QString kDelete = QStringLiteral("/activity/deleteSignInRecord");
const QString kGroupSign = QStringLiteral("/activity/reqGroupSignInfo");
// Event offsets are counted from this instant and SetUp freezes the clock at it, so an event's
// state and its count-down text come out the same on each run.
const QDateTime kNow = QDateTime(QDate(2026, 5, 9), QTime(8, 0, 0), QTimeZone::utc());

// A point counts as signed when signedMs is not zero: then it gets a signInTime and a ranking of
// 4. With the default 0 the signInTime key is left out altogether, so the point looks unsigned,
// and its ranking is 0.
QVariantMap pointDict(qint64 id, const QString &name, qint64 signedMs = 0)
{
    QVariantMap p{{"hisPointId", id}, {"name", name}, {"latitude", 30.2 + id * 0.01}, {"longitude", 120.1},
                  {"groupId", 31}, {"ranking", signedMs ? 4 : 0}, {"distanceToFirstPoint", int(id * 1000)}};
    // The key is left out for an unsigned point rather than sent as zero, so the parser meets a
    // point without any sign-in time.
    if (signedMs)
        p.insert("signInTime", signedMs);
    return p;
}

// An event of group 31 starting `startOffset` seconds from kNow and lasting `hours`.
KROutdoorActivityInfoPtr eventAt(qint64 id, double startOffset, double hours = 6, const QString &name = {})
{
    // Seconds become milliseconds here and hours become milliseconds below. eventAt(4, 3600) thus
    // starts at 09:00 UTC and with the default six hours ends at 15:00, while eventAt(6, -10 *
    // 86400, 2) ended almost ten days before kNow.
    const qint64 start = kNow.toMSecsSinceEpoch() + qint64(startOffset * 1000);
    // The event is built from a dictionary instead of by setting its fields, so the tests also
    // pass through the parsing. Of the four points the first was signed a minute before kNow,
    // which gives the detail test its count of one signed out of four. The track id is 9000 plus
    // the event id, so event 71 wants track 9071.
    auto event = KROutdoorActivityInfo::initWithDict(
        {{"activityId", id},
         {"activityName", name.isEmpty() ? QStringLiteral("赛事%1").arg(id) : name},
         {"startGmtTime", start},
         {"endGmtTime", start + qint64(hours * 3'600'000)},
         {"activityGroup", QStringLiteral("男子组")},
         {"groupId", 31},
         {"trackId", 9000 + id},
         {"mileage", 42195},
         {"eventType", 2},
         {"points", QVariantList{pointDict(1, QStringLiteral("起点"), kNow.toMSecsSinceEpoch() - 60'000),
                                 pointDict(2, QStringLiteral("CP1")), pointDict(3, QStringLiteral("CP2")),
                                 pointDict(4, QStringLiteral("终点"))}}});
    return event;
}

} // namespace

// The fixture puts a logged-in user, a loopback server, a frozen clock and a navigation stack
// around each test. Handlers set up here write what the screens ask for into the fields at the
// bottom, and the tests compare those fields instead of opening the neighbouring screens.
class EventDetailTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // With animations off a push, pop or alert needs no waiting time, so a single
        // processEvents after it is enough for the tests to look at the result.
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(kNow);
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/"), kWebBaseUrlSetting);
        // The counter goes up before the answer is chosen, so a failing sync is counted as well
        // and openList can wait for it. The successful answer lists no events, and the tests rely
        // on events already in the store outliving it.
        server().route("GET", kSync, [this](const HttpRequestRecord &) {
            ++syncs;
            if (syncFails)
                return HttpResponse::json(QVariantMap{{"errCode", 5}, {"errMsg", QStringLiteral("同步失败")}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"activityInfo", QVariantList{}}});
        });
        // The id is noted before the refusal is decided, so deleted holds attempts and not
        // successes. A request without an activityId would be noted as an empty string and fail
        // the comparison with the expected id.
        server().route("GET", kDelete, [this](const HttpRequestRecord &request) {
            deleted.append(request.queryValue(QStringLiteral("activityId")).value_or(QString()));
            if (deleteFails)
                return HttpResponse::json(QVariantMap{{"errCode", 7}, {"errMsg", QStringLiteral("删除失败")}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}});
        });
        server().route("GET", kGroupSign, [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"signInPoint", QVariantList{}}});
        });
        OutingsRoutes::install();
        // The recorders go in after install so that they are the handlers in force. Routes not
        // replaced here, such as openEventActivityList and makeEventTestScreen, keep what install
        // gave them, and the tests open the real screens through those.
        OutingsRoutes::shared().openSignInForOthers.install([this](platform::ViewController *, const KROutdoorActivityInfoPtr &event) {
            opened << QStringLiteral("others %1").arg(event->activityID);
        });
        OutingsRoutes::shared().openEventSignInList.install([this](platform::ViewController *, const KROutdoorActivityInfoPtr &event) {
            opened << QStringLiteral("sign-ins %1").arg(event->activityID);
        });
        // The share callback is kept instead of run, so a test can play the tap on the card's
        // share button later. No card widget is made, and the caller gets a null pointer.
        ToolboxRoutes::shared().showUserQRCode.install([this](const KorvaIMUserInfoPtr &user, std::function<void()> share) -> QWidget * {
            opened << QStringLiteral("card %1").arg(user->uid);
            shareCard = std::move(share);
            return nullptr;
        });
        // Just the popup's title is logged. The callback that would receive the chosen share
        // target is dropped, so no sharing goes on from here.
        ShareRoutes::shared().showSharePopup.install([this](platform::ViewController *, const QString &title, std::function<void(const QString &)>) {
            opened << title;
        });
        ShareRoutes::shared().openShareScreen.install([this](platform::ViewController *, const ShareRoutes::ShareScreenRequest &request) {
            shared = request;
        });
        showScreenStack();
    }
    void TearDown() override
    {
        // The handlers hold a pointer to this fixture, which is destroyed after the test. They are
        // emptied first, so that a route used by a later test cannot write into a fixture that is
        // gone.
        OutingsRoutes::shared().openSignInForOthers.install({});
        OutingsRoutes::shared().openEventSignInList.install({});
        ToolboxRoutes::shared().showUserQRCode.install({});
        ShareRoutes::shared().showSharePopup.install({});
        ShareRoutes::shared().openShareScreen.install({});
        closeScreenStack();
        // The frozen clock is shared by the whole process, so real time has to run again before
        // another test begins.
        platform::Clock::resume();
        LoggedInTest::TearDown();
    }

    static ActivityManager &manager() { return ActivityManager::sharedManager(); }

    platform::AlertController *shownAlert() const
    {
        // The cast gives null both when nothing is presented and when something other than an
        // alert is, so a null result reads as no alert in either case.
        return dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    }
    // The index follows the order of the alert's buttons. In the yes or no questions here 0
    // declines and 1 confirms, while in the edit sheet 1 is the delete entry. A failed ASSERT
    // leaves this helper but not the test that called it.
    void answerAlert(int button)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_TRUE(alert);
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        // The answer may close this alert and bring up another one or start a request, so pending
        // events are handled before the test looks again.
        QApplication::processEvents();
    }

    // Opens the list through its route and returns once its quiet sync has reached the server. The
    // checks use EXPECT so that a pointer can still be returned; it may be null, which is why
    // callers assert on it before going on.
    ActivityListViewController *openList()
    {
        // The count is taken before the route runs. The wait below then needs a new request and is
        // not satisfied by one from an earlier opening.
        const int before = syncs;
        OutingsRoutes::shared().openEventActivityList(navigation->topViewController());
        auto *list = dynamic_cast<ActivityListViewController *>(navigation->topViewController());
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(waitUntil([&] { return syncs > before; }));
        QApplication::processEvents();
        return list;
    }
    ActivityDetailViewController *openDetail(const KROutdoorActivityInfoPtr &event)
    {
        // The event is set before the push, so the screen already has it when its view appears.
        // For an event that has not ended and has no local track, the push also brings up the
        // download offer, which most callers have to answer before they do anything else.
        auto *detail = new ActivityDetailViewController;
        detail->setActivityInfo(event);
        navigation->pushViewController(detail, false);
        QApplication::processEvents();
        return detail;
    }
    static QStringList namesOf(const QList<KROutdoorActivityInfoPtr> &events)
    {
        QStringList names;
        for (const KROutdoorActivityInfoPtr &event : events)
            names.append(event->name);
        return names;
    }
    // Joins title, detail and the missing mark into one string, so a single list comparison covers
    // the three. A row titled 队伍名称 with the detail 未绑定 that is marked missing becomes
    // 队伍名称:未绑定(blue), the colon being part of what the row supplies.
    static QStringList rowTexts(const QList<ActivityDetailRow> &rows)
    {
        QStringList texts;
        for (const ActivityDetailRow &row : rows)
            texts.append(row.title + row.detailText + (row.missing ? QStringLiteral("(blue)") : QString()));
        return texts;
    }
    // A heartbeat tick after moving the frozen clock.
    static void tick(double seconds)
    {
        // The clock moves before the note goes out, because listeners work out the remaining time
        // when the heartbeat reaches them. In the other order they would still show the old time.
        platform::Clock::advance(seconds);
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
        QApplication::processEvents();
    }

    // Counts the requests answered by the handler from SetUp. A test that registers its own kSync
    // handler no longer raises it and has to ask the server for its request list instead.
    int syncs = 0;
    // The two failure switches are read at each request, so a test can flip them between two steps
    // without registering the route again.
    bool syncFails = false;
    bool deleteFails = false;
    QStringList deleted;
    // One log serves several routes, so a prefix such as others, sign-ins or card tells which of
    // them was used. Comparing the whole list also proves that no other logged route was taken.
    QStringList opened;
    std::function<void()> shareCard;
    // Stays empty until a screen asks for the share screen, so a test can tell no request from a
    // request with empty contents.
    std::optional<ShareRoutes::ShareScreenRequest> shared;
};

// ---- the list

TEST_F(EventDetailTest, TheListRunsComingThenEndedAndADeleteWaitsForTheServer)
{
    // Stored out of order: two running, two coming, two ended.
    for (const auto &event : {eventAt(1, 30 * 86400), eventAt(2, -7200), eventAt(3, -40 * 86400, 2), eventAt(4, 3600),
                              eventAt(5, -3600), eventAt(6, -10 * 86400, 2)})
        ASSERT_TRUE(manager().saveOutdoorActivity(event));

    ActivityListViewController *list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), QStringLiteral("我的活动"));
    EXPECT_FALSE(list->cardEntry()) << "pushed alone the card is the bar button";
    EXPECT_EQ(namesOf(list->activityinfoArray()),
              (QStringList{"赛事2", "赛事5", "赛事4", "赛事1", "赛事6", "赛事3"}))
        << "running by start, coming by start, then ended with the latest start first";
    EXPECT_EQ(list->numberOfSectionsInTableView(list->tableView()), 1);
    EXPECT_FALSE(list->emptyView()->isVisible());
    auto *first = dynamic_cast<ActivityListCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first) << "rows are the event rows of my outings";
    EXPECT_EQ(first->activityNameLabel()->text(), QStringLiteral("赛事2"));
    renderToPng(*navigation->view(), "Outing/EventDetail/ActivityListViewController");

    // No keeps the event and sends nothing.
    list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 1});
    ASSERT_TRUE(shownAlert());
    EXPECT_TRUE((shownAlert()->title() + shownAlert()->message()).contains(QStringLiteral("你确定要删除该活动信息吗?")));
    answerAlert(0);
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_EQ(list->activityinfoArray().size(), 6);

    // A refused delete keeps the row and says why.
    deleteFails = true;
    list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 1});
    answerAlert(1);
    // Both conditions are needed. The id is noted when the request arrives, which is before the
    // screen has the refusal, so the end of the loading view is what shows that the answer was
    // handled.
    ASSERT_TRUE(waitUntil([&] { return !deleted.isEmpty() && !ViewControllerProgress::isLoading(list); }));
    EXPECT_EQ(deleted, QStringList{"5"});
    EXPECT_EQ(list->activityinfoArray().size(), 6);
    EXPECT_TRUE(manager().activityInfoOfID(5, 31)) << "still stored";
    EXPECT_TRUE(shownMessages(list->view()).contains(QStringLiteral("删除失败")));

    // An accepted one removes the row and the stored event.
    deleteFails = false;
    list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 1});
    answerAlert(1);
    // The row may go only after the server has agreed, so the test waits for the shorter list
    // instead of checking it right after the tap.
    ASSERT_TRUE(waitUntil([&] { return list->activityinfoArray().size() == 5; }));
    EXPECT_FALSE(namesOf(list->activityinfoArray()).contains(QStringLiteral("赛事5")));
    EXPECT_FALSE(manager().activityInfoOfID(5, 31));
}

TEST_F(EventDetailTest, DeletingTheLastEventLeavesTheEmptyTextAndAFailedQuietSyncSaysNothing)
{
    ASSERT_TRUE(manager().saveOutdoorActivity(eventAt(7, 3600)));
    // This switch fails the sync alone. deleteFails keeps its default, so the delete further down
    // is accepted although syncing is broken.
    syncFails = true;
    ActivityListViewController *list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->activityinfoArray().size(), 1) << "a failed quiet sync keeps the stored list";
    EXPECT_TRUE(shownMessages(list->view()).isEmpty());

    list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 0});
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return list->activityinfoArray().isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(list->numberOfSectionsInTableView(list->tableView()), 0) << "the only section goes with the last row";
    ASSERT_TRUE(list->emptyView()->isVisible());
    auto *text = list->emptyView()->findChild<QLabel *>(QStringLiteral("eventListEmptyText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("您还没有需要签到的活动"));

    // A pull shows what the failed sync says.
    list->refreshControlDidTriggerRefresh(list->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return !ViewControllerProgress::isLoading(list); }));
    EXPECT_TRUE(shownMessages(list->view()).contains(QStringLiteral("同步失败")));
}

TEST_F(EventDetailTest, AVolunteerSignsOthersInAndAParticipantOpensTheDetail)
{
    KROutdoorActivityInfoPtr staff = eventAt(11, -600);
    // The flag is set before saving, since the list works from the stored event. Event 11 began
    // ten minutes ago and is running, so it stands in row 0 above event 12, which is still to
    // come.
    staff->isVolunteer = true;
    ASSERT_TRUE(manager().saveOutdoorActivity(staff));
    ASSERT_TRUE(manager().saveOutdoorActivity(eventAt(12, 3600)));
    ActivityListViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(namesOf(list->activityinfoArray()), (QStringList{"赛事11", "赛事12"}));

    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    EXPECT_EQ(opened, QStringList{"others 11"});
    // The volunteer row goes to a recorded route and pushes nothing, so the list has to be on top
    // still. The next row is a participant's and must push the real detail screen.
    EXPECT_EQ(navigation->topViewController(), list);

    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    QApplication::processEvents();
    auto *detail = dynamic_cast<ActivityDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->activityInfo()->activityID, 12);
}

TEST_F(EventDetailTest, MyCardIsThePublicCardAndAskesForALoginWithoutOne)
{
    ActivityListViewController *list = openList();
    ASSERT_TRUE(list);
    list->showMyQRCode();
    EXPECT_EQ(opened, QStringList{QStringLiteral("card %1").arg(kMe)});
    ASSERT_TRUE(shareCard);
    // Runs the callback the card was given, as a tap on its share button would. The popup's title
    // then lands in the same log as the card.
    shareCard();
    EXPECT_EQ(opened.last(), QStringLiteral("分享到"));

    // The model is made by a static function, so its kind, address and title can be checked
    // without sending a share. The tiny image is there because the card is shared as a picture.
    const UMShareModel model = ActivityListViewController::cardShareModel(QStringLiteral("UMShareToWechatSession"), QImage(8, 8, QImage::Format_RGB32));
    EXPECT_EQ(model.shareType, UMShareKind_Image);
    EXPECT_EQ(model.url, QStringLiteral("https://pendari.app/t"));
    EXPECT_EQ(model.title, QStringLiteral("我的维克萨途岚宝主页"));

    opened.clear();
    QStringList asked;
    // The presenter stands in for the yes or no alert, notes the question and answers 0, which
    // declines the login. It refers to the local list asked, so it is taken out again before that
    // list goes out of scope.
    LoginManager::setYesOrNoPresenter([&](const QString &, const QString &text, std::function<void(int)> done) {
        asked.append(text);
        done(0);
    });
    AccountManager::setHasLoggedIn(false);
    list->showMyQRCode();
    LoginManager::setYesOrNoPresenter({});
    EXPECT_TRUE(opened.isEmpty()) << "no card without a login";
    EXPECT_EQ(asked, QStringList{"您还没有登录，是否先登录"}) << "the login question instead";
}

// ---- the detail

TEST_F(EventDetailTest, DetailRowsFollowTheEntryTypeAndMarkWhatIsMissing)
{
    // The offset of two days, three hours and thirty minutes is what the header must read as
    // 2天3小时30分. eventAt makes a team entry by its event type 2, and only the team number is filled
    // in, so the team name and the personal number must show as missing.
    KROutdoorActivityInfoPtr team = eventAt(21, 2 * 86400 + 3 * 3600 + 30 * 60);
    team->teamNumber = QStringLiteral("A07");
    ActivityDetailViewController *detail = openDetail(team);
    answerAlert(0); // the track offer
    ASSERT_EQ(detail->sections().size(), 3);
    EXPECT_EQ(rowTexts(detail->sections()[1]),
              (QStringList{"队伍编号:A07", "队伍名称:未绑定(blue)", "个人编号:未绑定(blue)"}));
    // The distance is given as 42195 metres and shown in kilometres with two decimals, so 42.195
    // becomes 42.20.
    EXPECT_EQ(detail->sections()[0][2].detailText, QStringLiteral("42.20km"));
    EXPECT_EQ(detail->sections()[2][0].detailText, QStringLiteral("共4个，已签到1个"));
    EXPECT_EQ(rowTexts({detail->sections()[2][1]}), QStringList{"活动轨迹活动轨迹丢失(blue)"});
    const QString range = ActivityDetailLogic::timeRangeText(*team);
    // The expected text is built with the same conversion to local time, so the check holds in
    // whatever time zone the machine runs.
    EXPECT_EQ(range, team->startTime.toLocalTime().toString("yy.MM.dd HH:mm") + "--" + team->endTime.toLocalTime().toString("yy.MM.dd HH:mm"));
    EXPECT_EQ(detail->headerView()->countDownTimeLabel()->text(), QStringLiteral("2天3小时30分"));
    EXPECT_EQ(detail->headerView()->nameLabel()->text(), QStringLiteral("赛事21"));
    EXPECT_TRUE(detail->headerView()->nameLabel()->isVisible()) << detail->headerView()->nameLabel()->geometry().width() << " " << detail->headerView()->nameLabel()->styleSheet().toStdString();
    renderToPng(*navigation->view(), "Outing/EventDetail/ActivityDetailViewController");

    // The ranking row opens the sign-in points; a missing number the entry page.
    detail->didSelectRowAtIndexPath(detail->tableView(), {2, 0});
    EXPECT_EQ(opened, QStringList{"sign-ins 21"});
    detail->didSelectRowAtIndexPath(detail->tableView(), {1, 1});
    auto *page = dynamic_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_TRUE(page);
    // The part after the question mark is cut off because this check is about the page alone.
    EXPECT_EQ(page->originalUrl().section('?', 0, 0), QStringLiteral("https://www.pendari.app/vrznevent/big_event_tobegin.htm"));
    EXPECT_TRUE(page->auth()) << "the maker's own page gets the user";
    navigation->popViewController(false);

    // An individual entry has the personal number only; an event without points counts none.
    KROutdoorActivityInfoPtr single = eventAt(22, 3600);
    single->eventType = 1;
    single->signPoints.clear();
    single->personalNumber = QStringLiteral("1088");
    detail->setActivityInfo(single);
    EXPECT_EQ(rowTexts(detail->sections()[1]), QStringList{"个人编号:1088"});
    EXPECT_EQ(detail->sections()[2][0].detailText, QStringLiteral("共0个，已签到0个"));
}

TEST_F(EventDetailTest, TheHeaderCountsDownAndTurnsByItself)
{
    struct Case
    {
        double left;
        const char *text;
    };
    // Units that are zero are left out: two days and thirty minutes read 2天30分 with no hours
    // between. Seconds are dropped, and below a full minute the text is <1分 instead of zero
    // minutes.
    for (const Case &c : {Case{2 * 86400 + 30 * 60, "2天30分"}, Case{3 * 3600 + 60, "3小时1分"}, Case{59, "<1分"}, Case{1, "<1分"}})
        EXPECT_EQ(ActivityDetailLogic::countDownText(kNow.addSecs(qint64(c.left)), kNow), QString::fromUtf8(c.text)) << c.left;

    // The header is used without its screen, which shows that it follows the heartbeat on its own
    // and needs no controller to refresh it.
    ActivityDetailHeaderView header;
    header.resize(375, ActivityDetailHeaderView::kHeight);
    // The event starts in 90 seconds and lasts an hour, so its end is at second 3690. The ticks
    // bring the clock to second 40 (50 seconds left), to 95 (started 5 seconds ago) and to 3695
    // (ended 5 seconds ago), which are the states 0, 1 and 2.
    header.setActivityinfo(eventAt(31, 90, 1));
    EXPECT_EQ(header.shownState(), 0);
    EXPECT_EQ(header.countDonwTextLabel()->text(), QStringLiteral("距离活动开始还有"));
    EXPECT_EQ(header.countDownTimeLabel()->text(), QStringLiteral("1分"));
    tick(40);
    EXPECT_EQ(header.countDownTimeLabel()->text(), QStringLiteral("<1分")) << "the last minute never reads as nothing left";
    header.setActivityinfo(header.activityinfo()); // set again: still one observation
    tick(55);
    EXPECT_EQ(header.shownState(), 1);
    // Once the event runs there is nothing left to count, so the time label gives way to the
    // status label, which also serves for the ended state.
    EXPECT_TRUE(header.countDownTimeLabel()->isHidden());
    EXPECT_FALSE(header.statuelabel()->isHidden());
    EXPECT_EQ(header.statuelabel()->text(), QStringLiteral("活动已开始"));
    tick(3600);
    EXPECT_EQ(header.shownState(), 2);
    EXPECT_EQ(header.statuelabel()->text(), QStringLiteral("活动已结束"));
}

TEST_F(EventDetailTest, TheTrackIsOfferedOnlyBeforeTheEndAndAnEndedEntryCannotChange)
{
    ActivityDetailViewController *coming = openDetail(eventAt(41, 3600));
    ASSERT_TRUE(shownAlert()) << "no local track before the end: the download is offered";
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("活动轨迹不存在，是否下载该活动轨迹"));
    answerAlert(0);
    EXPECT_FALSE(ViewControllerProgress::isLoading(coming)) << "cancel downloads nothing";
    // The first detail leaves the stack before the second is pushed, so an alert found from here
    // on can only belong to the ended event.
    navigation->popViewController(false);
    QApplication::processEvents();

    ActivityDetailViewController *ended = openDetail(eventAt(42, -3 * 86400, 2));
    EXPECT_FALSE(shownAlert()) << "an ended event is not offered its track";
    EXPECT_EQ(ended->headerView()->statuelabel()->text(), QStringLiteral("活动已结束"));
    // For an ended event the entry page is refused by returning null, and the reason is shown as a
    // message on the screen. Callers therefore have to expect a null page.
    EXPECT_EQ(ended->getActivityInfoBundleWebView(), nullptr);
    EXPECT_TRUE(shownMessages(ended->view()).contains(QStringLiteral("活动已结束无法修改个人参赛信息")));
}

TEST_F(EventDetailTest, DeleteLeavesOnlyAfterTheServerAndTheListReloads)
{
    // Both events have ended, so opening the detail brings no download offer, and the first alert
    // of this test is the delete question. Event 51 started later than 52 and so stands in row 0.
    ASSERT_TRUE(manager().saveOutdoorActivity(eventAt(51, -3 * 86400, 2)));
    ASSERT_TRUE(manager().saveOutdoorActivity(eventAt(52, -4 * 86400, 2)));
    ActivityListViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->activityinfoArray().size(), 2);
    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    QApplication::processEvents();
    auto *detail = dynamic_cast<ActivityDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(detail);

    deleteFails = true;
    detail->deleteActivity();
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("确定要删除本活动吗？"));
    answerAlert(1);
    // The request reaching the server proves that the refusal is on its way. The screen must stay,
    // since leaving it would make the user believe that the event is gone.
    ASSERT_TRUE(waitUntil([&] { return deleted.size() == 1; }));
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), detail) << "a refusal keeps the screen";

    deleteFails = false;
    detail->deleteActivity();
    answerAlert(1);
    // The detail pops itself after the accepted delete. The list below it must already be without
    // event 51, although the test does not refresh it.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == list; }));
    EXPECT_EQ(namesOf(list->activityinfoArray()), QStringList{"赛事52"});
}

// A staff push arrives while a pull-to-refresh waits for the server: the list's quiet sync
// cancels the pull's, and the pull still ends, on the list and on the detail over it, without
// waiting for the sync that took over.
TEST_F(EventDetailTest, AStaffPushDuringAPullStillEndsTheRefreshing)
{
    ASSERT_TRUE(manager().saveOutdoorActivity(eventAt(61, -3 * 86400, 2)));
    ActivityListViewController *list = openList();
    ASSERT_TRUE(list);
    // From here on the sync answers are held back until releaseHeld, so a refresh that ends before
    // that call cannot have ended through a normal answer.
    server().route("GET", kSync, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"activityInfo", QVariantList{}}}).held();
    });
    const auto pushDuringPull = [&](platform::ViewController *screen, const std::function<void()> &pull) {
        // The server's own record is counted because the handler registered above does not raise
        // syncs.
        const qsizetype sentBefore = server().requestsTo(kSync).size();
        pull();
        EXPECT_TRUE(ViewControllerProgress::isLoading(screen)) << "正在刷新";
        // The note may go out only once the pull's request is waiting on the server. Posted
        // earlier, it could find no request to cancel and the test would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return server().requestsTo(kSync).size() > sentBefore; })) << "the pull waits on the server";
        platform::NotificationCenter::defaultCenter().post(ActivityVolunteerChangeNote{61, true});
        ASSERT_TRUE(waitUntil([&] { return !ViewControllerProgress::isLoading(screen); }))
            << "the cancelled pull is answered";
        // To the waiting pull the cancelled request looks like a failed connection, so the user
        // gets the usual message about the server not being reached.
        EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("没有连接上服务器，请检查您的网络")));
    };
    pushDuringPull(list, [&] { list->refreshControlDidTriggerRefresh(list->refreshControl()); });

    // The list stays open beneath the detail. When the note comes, it is the list's quiet sync
    // that cancels the detail's pull, so the detail has to cope with a cancel it did not cause.
    ActivityDetailViewController *detail = openDetail(list->activityinfoArray().first());
    ASSERT_FALSE(shownAlert()) << "an ended event offers no track";
    pushDuringPull(detail, [&] { detail->refreshControlDidTriggerRefresh(detail->refreshControl()); });
    // The held answers are let go only after both refreshes have ended.
    server().releaseHeld();
}

// A track import stores its event off the main thread: the open list and detail hear of it on
// the main thread, not while the worker stores.
TEST_F(EventDetailTest, AnEventStoredOnAWorkerReachesTheOpenListAndDetailOnTheMainThread)
{
    ASSERT_TRUE(manager().saveOutdoorActivity(eventAt(71, 3600, 6, QStringLiteral("赛事71"))));
    ActivityListViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(namesOf(list->activityinfoArray()), QStringList{"赛事71"});
    ActivityDetailViewController *detail = openDetail(list->activityinfoArray().first());
    answerAlert(0);

    // The event id is the same but the group differs, so the store must treat it as a second entry
    // and not as an update of the first. The group text differs too, which lets the last check see
    // which of the two the detail shows.
    KROutdoorActivityInfoPtr imported = eventAt(71, 3600, 6, QStringLiteral("赛事71"));
    imported->groupId = 32;
    imported->subGroup = QStringLiteral("女子组");
    std::thread importer([&] { EXPECT_TRUE(manager().saveOutdoorActivity(imported)); });
    // Joining first makes sure that the store has finished its work. The main thread has handled
    // no events in the meantime, so the screens must still be as they were.
    importer.join();
    EXPECT_EQ(list->activityinfoArray().size(), 1) << "the worker does not touch the screens";
    EXPECT_NE(detail->activityInfo(), imported);

    // The notice from the worker waits in the main thread's event queue, and this call delivers it
    // to both screens.
    QApplication::processEvents();
    EXPECT_EQ(list->activityinfoArray().size(), 2);
    // Pointers are compared here, so the detail has to hold the stored object itself and not an
    // equal one.
    EXPECT_EQ(detail->activityInfo(), imported);
    EXPECT_EQ(detail->sections()[0][1].detailText, QStringLiteral("女子组"));
}

TEST_F(EventDetailTest, AnotherGroupOfTheEventReplacesTheShownOneAndSharingUsesTheEntryPage)
{
    ActivityDetailViewController *detail = openDetail(eventAt(61, 3600, 6, QStringLiteral("钱塘江马拉松")));
    answerAlert(0);
    // Same event id, another group. The event on the screen was never saved, so the save below
    // adds this one as new.
    KROutdoorActivityInfoPtr other = eventAt(61, 3600, 6, QStringLiteral("钱塘江马拉松"));
    other->groupId = 32;
    other->subGroup = QStringLiteral("女子组");
    ASSERT_TRUE(manager().saveOutdoorActivity(other)); // a new row: the store announces it
    // No processEvents stands before this check: a save made on the main thread reaches the open
    // screen at once, unlike one from a worker.
    EXPECT_EQ(detail->activityInfo(), other);
    EXPECT_EQ(detail->sections()[0][1].detailText, QStringLiteral("女子组"));
    // The same note type is also posted for points, and then it has no event in it. The detail
    // must check for that, or it would replace its event with nothing.
    platform::NotificationCenter::defaultCenter().post(DidAddActivityNote{.points = {InterestPointData::create()}});
    EXPECT_EQ(detail->activityInfo(), other) << "the points' note of the same name carries no event";

    detail->sharedActivity();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->title, QStringLiteral("分享活动"));
    EXPECT_EQ(shared->data->shareText, QStringLiteral("快来参加活动:“钱塘江马拉松”，就等你了~"));
    EXPECT_EQ(shared->data->shareUrl, QStringLiteral("https://www.pendari.app/vrznevent/big_event_tobegin.htm?id=61"));
}

// The share button leads through the real share screen to the micro-blog's web page, which
// fetches the event's cover by its address; an event without a cover sends none.
TEST_F(EventDetailTest, SharingTheEventCarriesItsCoverToTheMicroBlogPage)
{
    ShareRoutes::install(); // the real share screen in place of the recording one
    QList<QUrl> pages;
    // The opener keeps the address and reports success, so no browser starts. It refers to the
    // local list pages and is cleared at the end of the test for that reason.
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        pages << url;
        return true;
    });
    struct Case { qint64 cover; QString picture; const char *why; };
    const Case cases[] = {
        {7788, NSParameterHelper::urlForFileID(7788, ShareData::kOutingCoverSpecification), "the cover's address"},
        {0, QString(), "no cover, no picture"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        pages.clear();
        // Adding the cover id gives the two rounds different events, 7849 with a cover and 61
        // without, so the second cannot pick up anything left from the first.
        KROutdoorActivityInfoPtr event = eventAt(61 + c.cover, 3600, 6, QStringLiteral("钱塘江马拉松"));
        event->setPicID(c.cover);
        ActivityDetailViewController *detail = openDetail(event);
        if (shownAlert())
            answerAlert(0);
        const QList<platform::BarButtonItem *> items = detail->navigationItem()->rightBarButtonItems();
        ASSERT_EQ(items.size(), 2);
        items.at(1)->trigger(); // share
        QApplication::processEvents();
        auto *screen = dynamic_cast<ShareViewController *>(navigation->topViewController());
        ASSERT_TRUE(screen);
        // The share rows are read from the screen directly below, so its view has to be loaded by
        // then even if nothing has drawn it yet.
        screen->loadViewIfNeeded();
        // The row is looked up by its key because its position depends on which other targets are
        // offered. If it is not found, the value stays at -1 and the assertion below stops the
        // test before a wrong row is chosen.
        int sina = -1;
        for (int row = 0; row < screen->rowModels().size(); ++row)
            if (screen->rowModels().at(row)->key == QStringLiteral("5"))
                sina = row;
        ASSERT_GE(sina, 0) << "the micro-blog is always offered";
        screen->didSelectRowAtIndexPath(screen->tableView(), {0, sina});
        ASSERT_TRUE(waitUntil([&] { return !pages.isEmpty(); }));
        // The event's address travels as a parameter inside another address, with its own question
        // mark and equals sign encoded. Full decoding brings back the form that can be compared.
        const QUrlQuery page(pages.first());
        EXPECT_EQ(pages.first().host(), QStringLiteral("service.weibo.com"));
        EXPECT_EQ(page.queryItemValue(QStringLiteral("pic"), QUrl::FullyDecoded), c.picture);
        EXPECT_EQ(page.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded),
                  QStringLiteral("https://www.pendari.app/vrznevent/big_event_tobegin.htm?id=%1").arg(event->activityID));
        // The share screen and the detail are both on the stack, so going back to the root clears
        // the ground for the next round.
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
    platform::Application::sharedApplication().setExternalURLOpener({});
}

// ---- the entry page's identity

TEST(EventEntryPageTest, IdentityOnlyOnTheMakersDomain)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/"), kWebBaseUrlSetting);
    struct Case
    {
        const char *address;
        bool identity;
    };
    // The scheme must be https, and the host must be the domain itself or end in it after a dot.
    // So events.pendari.app qualifies, while evilpendari.app lacks the dot and
    // pendari.app.example.com merely begins with the name. An address naming port 8443 gets no
    // identity even on the right host.
    for (const Case &c : {Case{"https://www.pendari.app/vrznevent/big_event_tobegin.htm?id=1", true},
                          Case{"https://pendari.app/vrznevent/big_event_tobegin.htm?id=1", true},
                          Case{"http://www.pendari.app/vrznevent/big_event_tobegin.htm?id=1", false},
                          Case{"https://events.pendari.app/vrznevent/big_event_tobegin.htm?id=1", true},
                          Case{"https://www.pendari.app.example.com/vrznevent/big_event_tobegin.htm?id=1", false},
                          Case{"https://evilpendari.app/vrznevent/big_event_tobegin.htm?id=1", false},
                          Case{"https://www.pendari.app:8443/vrznevent/big_event_tobegin.htm?id=1", false}})
        EXPECT_EQ(ActivityDetailLogic::mayCarryIdentity(QString::fromUtf8(c.address)), c.identity) << c.address;

    // A base address that is not the maker's https server gives its page no identity.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://www.pendari.app/"), kWebBaseUrlSetting);
    // The page's address is the base setting, the fixed path and the event's id. With an http base
    // the address is still built, but the identity check then turns it down because of its scheme.
    KROutdoorActivityInfo event;
    event.activityID = 5;
    EXPECT_EQ(ActivityDetailLogic::webURLString(event), QStringLiteral("http://www.pendari.app/vrznevent/big_event_tobegin.htm?id=5"));
    EXPECT_FALSE(ActivityDetailLogic::mayCarryIdentity(ActivityDetailLogic::webURLString(event)));
    // The setting lives in defaults shared by the process, and this test has no fixture to put it
    // back, so it removes the value itself.
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(kWebBaseUrlSetting);
}

// ---- the test screen

#ifdef PENDARI_DEVELOPER_SCREENS
TEST_F(EventDetailTest, TheTestScreenStoresItsEventsRunningOrDueAndSimulatesTwice)
{
    // The route is expected to give null when the screen does not exist, and the cast keeps that
    // null, so the assertion covers both a missing screen and a wrong one.
    auto *screen = dynamic_cast<ActivityTestViewController *>(OutingsRoutes::shared().makeEventTestScreen());
    ASSERT_TRUE(screen) << "debug builds have the screen";
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    EXPECT_EQ(screen->accuracyButtons().size(), 4);

    // Both actions run with nothing loaded on purpose: they have to cope with an empty list and
    // leave the store empty.
    screen->saveAll();
    screen->modifyTracksAlreadyStarted();
    EXPECT_TRUE(manager().getAllActivities().isEmpty()) << "nothing loaded, nothing changed";

    screen->loadOneTrack();
    ASSERT_EQ(screen->loadedTracks().size(), 1);
    // Taken as a copy, so it stays valid while the simulations below add to the screen's list.
    const ActivityTestViewController::LoadedTrack one = screen->loadedTracks().first();
    ASSERT_TRUE(one.event);
    EXPECT_EQ(ActivityManager::activityFromTrackOuting(one.track->trackInfo()->activityInfo())->activityID, one.event->activityID)
        << "the track carries its event";
    // The change is made on the loaded event and reaches the store through saveAll, so the order
    // of these two calls matters.
    screen->modifyTracksAlreadyStarted();
    screen->saveAll();
    const KROutdoorActivityInfoPtr stored = manager().activityInfoOfID(one.event->activityID, one.event->groupId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->activityGoingStatue(), KROutdoorActivityRunning);
    // 3595 seconds is an hour less five seconds. The clock stands still, so the difference can be
    // checked exactly.
    EXPECT_EQ(platform::Clock::now().secsTo(stored->endTime), 3595);
    EXPECT_FALSE(stored->trackStoreIDUrl.isEmpty()) << "its track is stored too";

    screen->simulateActivity();
    answerAlert(0);
    screen->simulateActivity();
    answerAlert(0);
    EXPECT_EQ(screen->loadedTracks().size(), 1 + 3 + 3) << "each simulation appends the three tracks again";
    QStringList names;
    // Seven tracks are loaded by now but four names are expected, so the second simulation must
    // store the same events over the first ones. 14405 seconds is four hours and five seconds, and
    // it applies also to the event that was running before.
    for (const KROutdoorActivityInfoPtr &event : manager().getAllActivities()) {
        names.append(event->name);
        EXPECT_EQ(platform::Clock::now().secsTo(event->startTime), 14405) << "the reminder opens 5 s later";
    }
    // Sorted because the order in which the store returns its events is not what is tested here.
    names.sort();
    EXPECT_EQ(names, (QStringList{"哈利路亚越野", "挑战赛", "欢乐跑", "测试活动"}));
    // The user's id follows at the end of the address, so only the fixed beginning is compared.
    EXPECT_TRUE(ActivityTestViewController::storeCartAddress().startsWith(QStringLiteral("https://pendari.app/store/store_cart.htm?newVersionFlag=1&userId=")));
}
#endif

// The offered download fetches the track with its progress and a cancel: cancelled, nothing is
// stored and nothing said; refused, the server's reason shows and the event keeps no track.
TEST_F(EventDetailTest, FetchingTheEventsTrackMayBeCancelledAndTellsARefusal)
{
    KROutdoorActivityInfoPtr event = eventAt(72, 3600);
    ASSERT_TRUE(manager().saveOutdoorActivity(event));
    ActivityDetailViewController *detail = openDetail(event);
    // The automatic offer is declined so that the test can start the download itself and watch it
    // from the beginning.
    answerAlert(0);
    server().route("GET", QStringLiteral("/downtrack2"), [](const HttpRequestRecord &) {
        return HttpResponse::text("602").held();
    });
    detail->downloadTrack();
    // The QPointer turns null when the progress view is destroyed, which is how the test sees that
    // it has gone. A plain pointer would be left dangling after the cancel.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(detail->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在获取轨迹..."));
    // Waiting for the held request makes sure that the cancel meets a download in progress and not
    // one that has yet to be sent.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    ASSERT_FALSE(progress->cancelButton()->isHidden());
    progress->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !progress; }));
    // The answer is released after the cancel and given a moment to arrive, so a late reply that
    // still changed the screen or showed a message would be noticed.
    server().releaseHeld();
    QTest::qWait(100);
    EXPECT_TRUE(shownMessages(detail->view()).isEmpty()) << "a cancel is no failure";
    EXPECT_FALSE(detail->trackInfo());

    // The same answer comes without being held this time, so it reaches the screen as a refusal.
    // The message expected below is the text the app gives for this reply, that the track has been
    // deleted.
    server().route("GET", QStringLiteral("/downtrack2"), [](const HttpRequestRecord &) {
        return HttpResponse::text("602", "text/plain");
    });
    detail->downloadTrack();
    progress = TaskProgressView::viewInView(detail->view());
    ASSERT_TRUE(progress);
    ASSERT_TRUE(waitUntil([&] { return !progress; }));
    EXPECT_EQ(testing_support::lastShownMessage(detail->view()), QString::fromUtf8("该轨迹已被删除"));
    EXPECT_FALSE(detail->trackInfo());
    const KROutdoorActivityInfoPtr stored = manager().activityInfoOfID(72, 31);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->trackStoreIDUrl.isEmpty());
}

TEST_F(EventDetailTest, ADownloadedTrackIsStoredLinkedAndShownButAnotherTrackChangesNothing)
{
    KROutdoorActivityInfoPtr event = eventAt(71, 3600);
    ASSERT_TRUE(manager().saveOutdoorActivity(event));
    ActivityDetailViewController *detail = openDetail(event);
    answerAlert(0);
    // Builds a small track of three points from KML text and gives it the wanted id, so the end of
    // a download can be tested by handing over the track, without a server.
    const auto trackOf = [](qint64 trackId) {
        const KorvaTrackDataPtr data = RouteParser::loadRouteFromFileData(
            "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Placemark><LineString><coordinates>"
            "120.1,30.2,10 120.11,30.21,12 120.12,30.22,15</coordinates></LineString></Placemark></Document></kml>");
        data->trackInfo()->setTrackId(trackId);
        data->trackInfo()->setTrackName(QStringLiteral("龙井线"));
        data->trackInfo()->setTrackPs(QStringLiteral("沿龙井村上山，经十里琅珰到云栖。"));
        return data;
    };

    // Event 71 expects track 9071 and is handed 9072. The screen must compare the ids before
    // taking the track, or the event would be linked to a foreign one.
    detail->downloadTrackCompletionWith(trackOf(event->trackId + 1));
    EXPECT_FALSE(detail->trackInfo()) << "another event's track is not taken";
    EXPECT_TRUE(event->trackStoreIDUrl.isEmpty());

    detail->downloadTrackCompletionWith(trackOf(event->trackId));
    ASSERT_TRUE(detail->trackInfo());
    EXPECT_EQ(detail->sections()[2][1].detailText, QStringLiteral("龙井线"));
    EXPECT_FALSE(detail->sections()[2][1].missing);
    EXPECT_TRUE(shownMessages(detail->view()).contains(QStringLiteral("轨迹下载成功")));
    auto *description = detail->footerView()->findChild<QLabel *>(QStringLiteral("eventTrackDescription"));
    ASSERT_TRUE(description);
    // The description comes out with four spaces in front, an indent the screen adds to the
    // track's own text.
    EXPECT_EQ(description->text(), QStringLiteral("    沿龙井村上山，经十里琅珰到云栖。"));
    const KROutdoorActivityInfoPtr stored = manager().activityInfoOfID(71, 31);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->trackStoreIDUrl.isEmpty()) << "the event remembers where its track is";

    // Opened again, the stored track is found and nothing is offered.
    navigation->popViewController(false);
    QApplication::processEvents();
    // Opened with the event read back from the store, so the track has to be found through the
    // address saved with it and not through anything the first screen still held.
    ActivityDetailViewController *again = openDetail(stored);
    EXPECT_FALSE(shownAlert());
    ASSERT_TRUE(again->trackInfo());
    EXPECT_EQ(again->trackInfo()->trackId(), event->trackId);
    renderToPng(*navigation->view(), "Outing/EventDetail/ActivityDetailViewController-track");
}

TEST_F(EventDetailTest, TheEditSheetOffersTheEntryAndTheDeleteAndALoggedOutUserIsAsked)
{
    ActivityDetailViewController *detail = openDetail(eventAt(81, 3600));
    answerAlert(0);
    detail->editeActivityMessage();
    platform::AlertController *sheet = shownAlert();
    ASSERT_TRUE(sheet);
    QStringList titles;
    for (const platform::AlertAction &action : sheet->actions())
        titles.append(action.title);
    EXPECT_EQ(titles, (QStringList{"修改个人参赛信息", "删除", "取消"}));
    // Index 1 is the second entry of the sheet, the delete. It brings up a question in place of
    // the sheet, so shownAlert returns a different alert from here on.
    answerAlert(1);
    ASSERT_TRUE(shownAlert()) << "删除 asks first";
    EXPECT_TRUE((shownAlert()->title() + shownAlert()->message()).contains(QStringLiteral("确定要删除本活动吗？")));
    answerAlert(0);
    EXPECT_TRUE(deleted.isEmpty()) << "否 sends nothing";

    QStringList asked;
    LoginManager::setYesOrNoPresenter([&](const QString &, const QString &text, std::function<void(int)> done) {
        asked.append(text);
        done(0);
    });
    AccountManager::setHasLoggedIn(false);
    // The event is still to come, so the missing login is the one reason for the null page here,
    // and not the end of the event. The question is asked once, and after the declined login the
    // detail stays on top.
    EXPECT_EQ(detail->getActivityInfoBundleWebView(), nullptr);
    LoginManager::setYesOrNoPresenter({});
    EXPECT_EQ(asked.size(), 1) << "the login question, no page";
    EXPECT_EQ(navigation->topViewController(), detail);
}
