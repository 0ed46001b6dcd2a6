/*
 * Exercises the cloud track detail screen from its opener's side: map page, info and mark tabs,
 * menu, bottom bar, link download and share sheet. A typical test scripts the server's replies,
 * opens the screen with a track id, waits until the track data has arrived, then acts and waits
 * for the effect. Effects are read from several places, among them the delegate's records, shown
 * messages, stored tracks and recorded requests. The download manager, the notification centre and
 * the route tables are shared by the whole process, so tests that use them clear up what they put
 * there.
 */
#include "Map/Kit/View/MapDrawingTestSupport.h"
#include "Tracks/Services/Backup/CloudScreensFixture.h"
#include "Points/Screens/Marks/MarkPointViewController.h"

#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Views/BottomClickView.h"
#include "Controls/Buttons/KRButton.h"
#include "Platform/UI/UiTestSupport.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Screens/CloudViews/CloudTrackInfoViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackViewController.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// What a detail told its opener.
class DetailOpener : public QObject, public NewCloudTrackDetailViewControllerDelegate
{
public:
    // Each call is recorded in order, so a test can check both that the opener was told and how
    // often.
    void cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *, const KorvaTrackInfoPtr &track) override
    {
        updated.append(track);
    }
    void cloudTrackDetailViewControllerDidDeleteTrack(NewCloudTrackDetailViewController *, const KorvaTrackInfoPtr &track) override
    {
        deleted.append(track);
    }
    QList<KorvaTrackInfoPtr> updated, deleted;
};

// A finger's press and release in the middle of a widget.
void cloudInfoTap(QWidget *widget)
{
    // The press reports the left button as held and the release reports none, as Qt describes the
    // state after each event. sendEvent delivers synchronously, so the events can live on the
    // stack.
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Menus are compared by title in display order, because selection handlers receive a position and
// not a title.
QStringList titlesOf(const QList<FloatingMenuItem> &items)
{
    QStringList titles;
    for (const FloatingMenuItem &item : items)
        titles.append(item.title);
    return titles;
}

} // namespace

class CloudTrackDetailTest : public CloudScreensTest
{
protected:
    void SetUp() override
    {
        CloudScreensTest::SetUp();
        // The default counters reply for the tests here: hasPraised 1 reads as not praised, while
        // 2 means praised. A test that needs other values routes the path again before opening the
        // screen.
        server().routeJson("GET", "/gtracknums", QVariantMap{{"errCode", 0}, {"tNum", QVariantMap{{"hasPraised", 1}}}});
    }

    // Every download request gets this archive, whatever id it asks for. The handler holds its own
    // copy of the bytes, so it stays valid after this method returns.
    void serveTrack(const QString &name, int marks = 0)
    {
        const QByteArray zip = zippedTrack(name, marks);
        server().route("GET", "/downtrack2", [zip](const HttpRequestRecord &) { return HttpResponse::text(zip, "application/zip"); });
    }

    CloudTrackDetailTransitionViewController *open(qint64 trackId, bool privacy = false)
    {
        // The id, privacy and delegate are set before the screen is shown, so that they are in
        // place when loading begins. The returned screen has no track yet; callers must wait for
        // its data.
        auto *detail = new CloudTrackDetailTransitionViewController;
        detail->trackDetailVC()->setTrackId(trackId);
        detail->trackDetailVC()->setPrivacy(privacy);
        detail->trackDetailVC()->setDelegate(&m_opener);
        show(detail);
        return detail;
    }

    // The shown track made the logged-in user's own.
    static void makeOwn(CloudTrackDetailTransitionViewController *detail)
    {
        // Changes the loaded track in place, so the data must have arrived first. Menus built
        // afterwards gain the owner's privacy and delete entries.
        detail->trackData()->trackInfo()->setCreaterId(kUserId);
    }

    DetailOpener m_opener;
};

TEST_F(CloudTrackDetailTest, ATrackIsFetchedAndUnlocksTheTabsAndTheMenu)
{
    serveTrack(QStringLiteral("河谷环线"));
    // The server calls the track private while open() passes false. The two sources disagree on
    // purpose, so the checks can tell which one is in effect at each stage.
    server().routeJson("GET", "/gtracknums", QVariantMap{{"errCode", 0}, {"tNum", QVariantMap{{"hasPraised", 2}, {"isPrivate", 1}}}});
    auto *detail = open(31);
    NewCloudTrackDetailViewController *map = detail->trackDetailVC();
    ASSERT_TRUE(waitUntil([&] { return map->trackData() != nullptr; }));
    EXPECT_TRUE(detail->isPagingEnabled());
    EXPECT_EQ(map->trackData()->trackInfo()->trackName(), QStringLiteral("河谷环线"));
    // The archive is built without being told an id, so 31 has to come from the id set on the
    // screen.
    EXPECT_EQ(map->trackData()->trackInfo()->trackId(), 31);
    EXPECT_FALSE(map->trackData()->trackInfo()->privacy()) << "the opener's privacy is taken";
    ASSERT_TRUE(waitUntil([&] { return map->hasPraised(); })) << "hasPraised 2 is praised";
    EXPECT_EQ(map->normalRightItems().size(), 3);
    // The full-screen menu must begin with the same three entries in the same order; whatever
    // follows them is not checked here.
    EXPECT_EQ(map->fullScreenRightItems().mid(0, 3), map->normalRightItems());
    EXPECT_FALSE(TrackDataManager::manager()->trackInfoByTrackOrSportID(31, KorvaTrackInfo::StoreMarkTrack))
        << "opening stores nothing";
    ASSERT_TRUE(map->mapView());
    map_drawing_testing::expectLinesDrawn(*map->mapView(), -1);
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/CloudTrackDetailTransitionViewController"));

    // The info tab reads the server's privacy; the owner's menu built afterwards follows it.
    makeOwn(detail);
    // Segment 0 is the map, 1 the info tab and 2 the marks. Switching works here because the track
    // has been loaded.
    detail->segmentControlValueChange(1);
    EXPECT_EQ(detail->currentPage(), 1);
    CloudTrackInfoViewController *info = detail->infoVC();
    ASSERT_TRUE(info->isViewLoaded());
    // The value is read through the map page although the info tab fetched it: the pages work on
    // one shared track info, so a change made by one is seen by the other.
    ASSERT_TRUE(waitUntil([&] { return map->trackData()->trackInfo()->privacy(); }));
    // The positions matter: other tests select entry 3 for privacy and entry 4 for deletion by
    // index. The privacy entry reads as the opposite of the current state.
    EXPECT_EQ(titlesOf(detail->menuItems()),
              (QStringList{"分享", "导出轨迹文件", "离线地图", "设为公开", "删除"}));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/CloudTrackInfoViewController"));
    detail->segmentControlValueChange(2);
    EXPECT_EQ(detail->currentPage(), 2);
    ASSERT_TRUE(detail->markVC());
    // The mark tab holds its page inside a container, so the real controller has to be taken out
    // and cast before it can be checked.
    auto *marks = qobject_cast<MarkPointViewController *>(detail->markVC()->pageViewController());
    ASSERT_NE(marks, nullptr);
    // The marks must use the very data object the map shows, not a second load of the same track.
    EXPECT_EQ(marks->trackData(), map->trackData());
    EXPECT_TRUE(marks->isCloudInterface());
    EXPECT_FALSE(marks->isLocalTrack());
}

TEST_F(CloudTrackDetailTest, ADeletedOrUnreachableTrackShowsTheErrorPanelAndLocksTheTabs)
{
    struct Case { QByteArray body; int status; const char *message; };
    // The first two cases are refusals inside a successful HTTP reply, recognised by the body 602
    // or 603, each with its own message. The third fails through the HTTP status and gets the
    // general network message.
    const Case cases[] = {{"602", 200, "该轨迹已被删除"}, {"603", 200, "该轨迹已被设置为私有"}, {"", 500, "加载轨迹失败,请检查网络连接设置"}};
    for (const Case &c : cases) {
        // The case is captured by value, so the installed handler does not depend on the loop
        // variable that is gone after each pass.
        server().route("GET", "/downtrack2", [c](const HttpRequestRecord &) {
            HttpResponse reply = HttpResponse::text(c.body, "text/plain");
            reply.status = c.status;
            return reply;
        });
        auto *detail = open(40);
        NewCloudTrackDetailViewController *map = detail->trackDetailVC();
        ASSERT_TRUE(waitUntil([&] { return map->errorView() != nullptr; })) << c.message;
        EXPECT_EQ(map->errorView()->errMessage(), QString::fromUtf8(c.message));
        // The request for tab 1 must be undone in two places: the segment control's own selection
        // and the page shown.
        detail->segmentControlValueChange(1);
        EXPECT_EQ(detail->segmentControl()->selectedSegmentIndex(), 0) << "no track: the switch snaps back";
        EXPECT_EQ(detail->currentPage(), 0);
        detail->moreActionBtnClick();
        EXPECT_FALSE(detail->menuView()) << "no track: no menu";
    }
    // Reload once the server has the track again.
    serveTrack(QStringLiteral("back"));
    // A new screen with another id shows that the earlier failures leave nothing behind; the error
    // panel's own reload button is pressed in the link test.
    auto *detail = open(41);
    NewCloudTrackDetailViewController *map = detail->trackDetailVC();
    ASSERT_TRUE(waitUntil([&] { return map->trackData() != nullptr; }));
}

TEST_F(CloudTrackDetailTest, TheOwnerChangesPrivacyAndAFailureChangesNothing)
{
    serveTrack(QStringLiteral("mine"));
    auto *detail = open(50);
    ASSERT_TRUE(waitUntil([&] { return detail->trackData() != nullptr; }));
    EXPECT_EQ(detail->menuItems().size(), 3) << "a visitor sees share, export and offline map";
    // A visitor's menu ends at index 2. Calling the handler directly with 3 and 4 checks that it
    // tests ownership itself and does not rely on those entries being hidden.
    detail->didSelecteIndex(nullptr, 3);
    detail->didSelecteIndex(nullptr, 4);
    EXPECT_TRUE(server().requestsTo("/modifytrackprivacy").isEmpty()) << "a visitor's index 3 or 4 does nothing";
    EXPECT_FALSE(QXAlertView::currentAlert());

    makeOwn(detail);
    EXPECT_EQ(detail->menuItems().at(3).title, QStringLiteral("设为私有"));
    EXPECT_EQ(detail->menuItems().at(3).icon, QStringLiteral("trackDetailPrivate"));
    // The refusal comes first, so that the unchanged flag and the silent delegate can be checked
    // before any success could have altered them.
    server().routeJson("GET", "/modifytrackprivacy", QVariantMap{{"errCode", 2}, {"errMsg", "no"}});
    detail->didSelecteIndex(nullptr, 3);
    // The message marks the moment the reply has been handled; checking the privacy flag earlier
    // would pass without proving anything.
    ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(m_window.get()).contains(QStringLiteral("设置失败")); }));
    EXPECT_FALSE(detail->trackData()->trackInfo()->privacy());
    EXPECT_TRUE(m_opener.updated.isEmpty());

    server().routeJson("GET", "/modifytrackprivacy", QVariantMap{{"errCode", 0}});
    detail->didSelecteIndex(nullptr, 3);
    ASSERT_TRUE(waitUntil([&] { return m_opener.updated.size() == 1; }));
    EXPECT_TRUE(m_opener.updated.first()->privacy());
    // The refused attempt was recorded as well, so the last request is the one to read. It carries
    // the new state, true, not the old one.
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(server().requestsTo("/modifytrackprivacy").last().rawQuery)).queryItemValue("isPrivate"),
              "true");
    EXPECT_EQ(detail->menuItems().at(3).title, QStringLiteral("设为公开"));
}

TEST_F(CloudTrackDetailTest, DeletingFromTheDetailAsksThenRemovesTheRowOfTheList)
{
    // Three rows with ids 60, 61 and 62. The middle one gets deleted, so removing the wrong row
    // would show in the ids that remain.
    server().routeJson("GET", "/reqmytracks", listReply(60, 3));
    auto *list = new NewCloudTrackViewController;
    platform::NavigationController *navigation = show(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 3; }));
    // Routed before the row is selected, because selecting it opens the detail, which then fetches
    // the track.
    serveTrack(QStringLiteral("to delete"));
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    auto *detail = qobject_cast<CloudTrackDetailTransitionViewController *>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->trackDetailVC()->trackId(), 61);
    ASSERT_TRUE(waitUntil([&] { return detail->trackData() != nullptr; }));
    makeOwn(detail);

    // A refused deletion must leave both the list and the detail as they were, so the same screen
    // can be used for the second attempt.
    server().routeJson("GET", "/deltrack", QVariantMap{{"errCode", 8}});
    detail->didSelecteIndex(nullptr, 4);
    ASSERT_TRUE(QXAlertView::currentAlert());
    EXPECT_EQ(QXAlertView::currentAlert()->messageLabel()->text(), QStringLiteral("确定将此轨迹从云端删除吗"));
    // Confirms the question. The request goes out only after this answer, so each attempt needs
    // its own alert and its own tap.
    QXAlertView::currentAlert()->tapOtherButton();
    ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(m_window.get()).contains(QStringLiteral("删除失败")); }));
    EXPECT_EQ(list->items().size(), 3);
    EXPECT_EQ(navigation->topViewController(), detail);

    server().routeJson("GET", "/deltrack", QVariantMap{{"errCode", 0}});
    detail->didSelecteIndex(nullptr, 4);
    QXAlertView::currentAlert()->tapOtherButton();
    // The detail tells the list, which drops its row and then leaves the detail. The two effects
    // are awaited separately because the pop may finish later.
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 2; }));
    EXPECT_EQ(list->items().at(0)->trackId(), 60);
    EXPECT_EQ(list->items().at(1)->trackId(), 62);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == list; })) << "the list pops the detail";
}

TEST_F(CloudTrackDetailTest, DownloadAndPraiseFromTheBottomBar)
{
    serveTrack(QStringLiteral("fetch me"));
    // Praise travels over the socket, unlike the track and its counters, which come by HTTP. The
    // empty default reply counts as success.
    auto &socket = connectSocket();
    socket.route(NewCloudTrackDetailViewController::kPraiseTrackCommand, [](const testing_support::SocketPacketRecord &) {
        return std::optional<testing_support::SocketReply>(testing_support::SocketReply{});
    });
    auto *detail = open(70);
    NewCloudTrackDetailViewController *map = detail->trackDetailVC();
    ASSERT_TRUE(waitUntil([&] { return map->trackData() != nullptr; }));
    EXPECT_EQ(map->bottomView()->buttontAtIndex(2)->currentTitle(), QStringLiteral("下载"));

    // Button 2 is the download and button 0 the praise. The handler is called directly, so this
    // checks what the action does and not how a tap is delivered.
    map->bottomClickView(map->bottomView(), 2);
    // The data in hand is stored at once.
    ASSERT_TRUE(waitUntil([&] { return TrackDataManager::manager()->trackInfoByTrackOrSportID(70, KorvaTrackInfo::StoreMarkTrack) != nullptr; }));
    EXPECT_EQ(map->bottomView()->buttontAtIndex(2)->currentTitle(), QStringLiteral("已下载"));
    EXPECT_TRUE(map->bottomView()->buttontAtIndex(2)->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "on the phone: nothing more to download";

    int praises = 0;
    // Adds one only for notes about track 70, so a note for another track cannot satisfy the wait.
    // The callback refers to local variables and has to be removed before the test ends.
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<PraiseTrackNote>(
        [&](const PraiseTrackNote &note) { praises += note.trackId == 70; });
    map->bottomClickView(map->bottomView(), 0);
    ASSERT_TRUE(waitUntil([&] { return praises == 1; }));
    const auto sent = socket.requestsFor(NewCloudTrackDetailViewController::kPraiseTrackCommand);
    ASSERT_EQ(sent.size(), 1);
    // 70 is 0x46, so the lowest byte comes first and seven zero bytes follow.
    EXPECT_EQ(sent[0].payload, QByteArray::fromHex("4600000000000000")) << "the id as 8 bytes, least significant first";
    EXPECT_FALSE(map->hasPraised()) << "only the counters reply sets the flag";
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    // The download manager outlives the test, so its task for this track is removed to keep it out
    // of later tests.
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(70);
}

TEST_F(CloudTrackDetailTest, ALinkOffersItsDownloadOnceAfterTheFirstSuccessfulLoad)
{
    // The first load fails on purpose: the offer must survive it and appear only after a later
    // load succeeds.
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain"); });
    auto *detail = new CloudTrackDetailTransitionViewController;
    detail->trackDetailVC()->setTrackId(80);
    detail->trackDetailVC()->setAutoDownloadTrack(true);
    show(detail);
    NewCloudTrackDetailViewController *map = detail->trackDetailVC();
    ASSERT_TRUE(waitUntil([&] { return map->errorView() != nullptr; }));
    EXPECT_FALSE(TrackDownloadManager::taskForTrackOfID(80));
    serveTrack(QStringLiteral("linked"));
    // Reloads within the same screen, so the pending offer set before showing is still there when
    // the track arrives.
    map->errorView()->reloadButtonClick();
    ASSERT_TRUE(waitUntil([&] { return map->trackData() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return QXAlertView::currentAlert() != nullptr; })) << "a linked track is offered, not taken";
    EXPECT_FALSE(TrackDownloadManager::taskForTrackOfID(80));
    EXPECT_EQ(map->bottomView()->buttontAtIndex(2)->currentTitle(), QStringLiteral("下载")) << "nothing queued before the answer";
    // Accepting the offer is what starts the download; up to here neither a task nor a stored
    // track exists.
    QXAlertView::currentAlert()->tapOtherButton();
    ASSERT_TRUE(waitUntil([&] { return TrackDataManager::manager()->trackInfoByTrackOrSportID(80, KorvaTrackInfo::StoreMarkTrack) != nullptr; }));
    EXPECT_FALSE(map->autoDownloadTrack()) << "asked once only";
    // The button follows the queue to the stored track, and a tap on it then does nothing.
    KRButton *button = map->bottomView()->buttontAtIndex(2);
    // The track can be stored before the button has caught up, so its title is awaited separately
    // from the stored record.
    ASSERT_TRUE(waitUntil([&] { return button->currentTitle() == QStringLiteral("已下载"); }));
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The tap goes through the window so that the button's transparency to mouse events takes
    // effect. Calling the click handler directly would bypass the very thing being checked.
    ui_testing::tap(m_window.get(), ui_testing::centreInWindow(button));
    // Nothing is expected to happen, so there is no event to wait for; the pause gives a wrongly
    // started download time to show up.
    settle(0.3);
    EXPECT_FALSE(TrackDownloadManager::taskForTrackOfID(80)) << "not queued a second time";
    const auto stored = TrackDataManager::manager()->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, {0, 1000});
    ASSERT_TRUE(stored.has_value());
    // Counts the stored records instead of only finding one, so a second copy made by the late tap
    // would be noticed.
    EXPECT_EQ(std::count_if(stored->begin(), stored->end(), [](const KorvaTrackInfoPtr &t) { return t->trackId() == 80; }), 1);
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(80);
}

// The question may be answered after the queue took the track some other way: the answer
// queues nothing more and the button shows the task the queue holds.
TEST_F(CloudTrackDetailTest, ALinkedTrackQueuedWhileItsQuestionIsOpenIsNotQueuedAgain)
{
    serveTrack(QStringLiteral("linked twice"));
    auto *detail = new CloudTrackDetailTransitionViewController;
    detail->trackDetailVC()->setTrackId(82);
    detail->trackDetailVC()->setAutoDownloadTrack(true);
    show(detail);
    NewCloudTrackDetailViewController *map = detail->trackDetailVC();
    // The open question shows that the screen already has its track, so the download route can now
    // be changed without affecting the page itself.
    ASSERT_TRUE(waitUntil([&] { return QXAlertView::currentAlert() != nullptr; }));
    // Queued from elsewhere; its transfer fails, so the task stays in the queue.
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain"); });
    KorvaTrackInfoPtr elsewhere = KorvaTrackInfo::create();
    elsewhere->setTrackId(82);
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(elsewhere, false));
    // Waits for the failed state so that the answer meets a task that has come to rest; answering
    // during the transfer would make the outcome depend on timing.
    ASSERT_TRUE(waitUntil([] {
        const DownloadTrackTaskInfoPtr task = TrackDownloadManager::taskForTrackOfID(82);
        return task && task->taskStatus() == DownloadTrackTaskInfo::Failed;
    }));

    QXAlertView::currentAlert()->tapOtherButton();
    settle(0.3);
    const auto tasks = TrackDownloadManager::sharedInstance().allTasks();
    EXPECT_EQ(std::count_if(tasks.begin(), tasks.end(), [](const DownloadTrackTaskInfoPtr &t) { return t->trackId() == 82; }), 1);
    // The button reflects that the queue holds a task, even a failed one: it shows the downloading
    // title and takes no taps.
    EXPECT_EQ(map->bottomView()->buttontAtIndex(2)->currentTitle(), QStringLiteral("下载中"));
    EXPECT_TRUE(map->bottomView()->buttontAtIndex(2)->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("开始下载"))) << "nothing was started";
    EXPECT_FALSE(TrackDataManager::manager()->trackInfoByTrackOrSportID(82, KorvaTrackInfo::StoreMarkTrack));
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(82);
}

TEST_F(CloudTrackDetailTest, TheInfoHeaderPlacesWhatTheTrackHas)
{
    auto info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("a name long enough to wrap over more than one line of the header"));
    // Two empty strings: the list is not empty, but no tag in it has text to show. The tag list is
    // therefore created with height 0 and still takes its place in the layout.
    info->setTrackTag({QString(), QString()});
    info->setStartPosName(QStringLiteral("东门"));
    auto data = KorvaTrackData::create({fixtures::segment({fixtures::point(0, 1, 0), fixtures::point(10, 1, 0)})}, TrackPointDataList{}, info);
    auto *tab = new CloudTrackInfoViewController;
    tab->setTrackData(data);
    show(tab);
    ASSERT_TRUE(tab->titleLabel());
    EXPECT_FALSE(tab->timeLabel()) << "no start or end time: no time row";
    EXPECT_FALSE(tab->officialBadge());
    ASSERT_TRUE(tab->tagListView()) << "a list of empty tags still makes an empty tag list";
    EXPECT_EQ(tab->tagListView()->height(), 0);
    // QRect::bottom() is the last row inside, so + 1 gives the true edge and 3 is the gap. A title
    // whose bottom() is 49 puts the tag list at 53.
    EXPECT_EQ(tab->tagListView()->y(), tab->titleLabel()->geometry().bottom() + 1 + 3);
    // Only the start place was set; the missing end place is replaced by the word for unknown, as
    // is the missing creator name below.
    EXPECT_EQ(tab->placesLabel()->text(), QStringLiteral("从“东门”到“未知”"));
    EXPECT_EQ(tab->placesLabel()->y(), tab->tagListView()->geometry().bottom() + 1 + 5);
    EXPECT_EQ(tab->createrLabel()->text(), QStringLiteral("未知"));
    // The header ends 8 below the creator button, so its height follows from the rows stacked
    // above, including a title that wraps.
    EXPECT_EQ(tab->headerView()->height(), tab->createrButton()->geometry().bottom() + 1 + 8);
}

TEST_F(CloudTrackDetailTest, TheCreatorsAvatarAndNameOpenTheirHomePage)
{
    QList<qint64> homes;
    QList<KorvaIMBaseUserInfoPtr> records;
    // Both routes are replaced by recorders, one for opening by id and one for opening by user
    // record. Keeping them apart shows which way each tap goes. They refer to local lists, so they
    // must be replaced before the test returns.
    ProfileRoutes::shared().openUserHome.install([&homes](platform::ViewController *, qint64 uid) { homes.append(uid); });
    ProfileRoutes::shared().openUserHomeWithUser.install(
        [&records](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { records.append(user); });
    auto info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("湖边"));
    info->setCreaterId(31);
    info->setCreaterName(QStringLiteral("Lin"));
    auto data = KorvaTrackData::create({fixtures::segment({fixtures::point(0, 1, 0), fixtures::point(10, 1, 0)})}, TrackPointDataList{}, info);
    auto *tab = new CloudTrackInfoViewController;
    tab->setTrackData(data);
    show(tab);
    ASSERT_TRUE(tab->createrLabel());

    cloudInfoTap(tab->createrLabel());
    EXPECT_EQ(homes, QList<qint64>{31}) << "the name opens the track's creator";
    // The avatar opens the user it shows: none until a profile arrives.
    tab->createrButton()->setProfileInfo(nullptr);
    tab->createrButton()->click();
    EXPECT_EQ(homes.size(), 1);
    EXPECT_TRUE(records.isEmpty());
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = 31;
    tab->createrButton()->setProfileInfo(user);
    tab->createrButton()->click();
    ASSERT_EQ(records.size(), 1) << "the home opens with the record the avatar shows";
    // The record passed on is the same object the avatar was given, so the home page can start
    // with what is already known.
    EXPECT_EQ(records.first(), user);
    EXPECT_EQ(homes.size(), 1);

    // The id is changed after the header was built, and the click then opens nothing: the handler
    // reads the creator at the time of the tap.
    info->setCreaterId(0);
    tab->creatLabClick();
    EXPECT_EQ(homes.size(), 1) << "no creator id: the name opens nothing";
    // Empty handlers replace the recorders, whose captured lists are about to go out of scope.
    ProfileRoutes::shared().openUserHome.install({});
    ProfileRoutes::shared().openUserHomeWithUser.install({});
}

TEST_F(CloudTrackDetailTest, ALinkedDownloadNeedsASignedInUser)
{
    auto *detail = new CloudTrackDetailTransitionViewController;
    detail->trackDetailVC()->setTrackId(81);
    show(detail);
    // Signed out only after the screen is shown, so the question itself is what meets the missing
    // login.
    AccountManager::setHasLoggedIn(false);
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackId(81);
    info->setTrackName(QStringLiteral("linked"));
    const KorvaTrackDataPtr data = KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(30, 12, fixtures::kT0 + 5)})},
        TrackPointDataList{}, info);
    // The data is handed over directly, so the check does not depend on a download reply from the
    // server.
    detail->trackDetailVC()->askToDownloadLinkedTrack(data);
    QApplication::processEvents();
    // Some other alert may be open at this point and is allowed; only one whose text contains the
    // track's name would be the download question.
    EXPECT_FALSE(QXAlertView::currentAlert() && QXAlertView::currentAlert()->messageLabel()->text().contains(QStringLiteral("linked")))
        << "no download question before signing in";
    settle(0.3);
    EXPECT_FALSE(TrackDownloadManager::taskForTrackOfID(81));
    EXPECT_FALSE(TrackDataManager::manager()->trackInfoByTrackOrSportID(81, KorvaTrackInfo::StoreMarkTrack));
}

// The share sheet: the link, the share picture with the map page's line colouring, and the
// three files.
TEST_F(CloudTrackDetailTest, TheShareSheetOffersThePictureWithTheMapPagesLine)
{
    serveTrack(QStringLiteral("古道"));
    auto *detail = open(90);
    NewCloudTrackDetailViewController *map = detail->trackDetailVC();
    ASSERT_TRUE(waitUntil([&] { return map->trackData() != nullptr; }));
    QList<qint32> pictures;
    QList<ShareRoutes::TrackShareKind> files;
    // The recorder checks the track and keeps the line style. Returning null means no picture
    // screen is opened, so the detail stays in front for the next choice.
    ShareRoutes::shared().shareTrackPicture.install(
        [&](platform::ViewController *, const KorvaTrackDataPtr &track, bool sport, qint32 style) -> platform::ViewController * {
            EXPECT_EQ(track, map->trackData());
            EXPECT_FALSE(sport);
            pictures.append(style);
            return nullptr;
        });
    ShareRoutes::shared().shareTrack.install(
        [&](platform::ViewController *, const KorvaTrackDataPtr &, ShareRoutes::TrackShareKind kind) { files.append(kind); });
    // Opens a fresh sheet for each choice. An earlier sheet may still be a child of the window, so
    // the visible one is picked. A failed ASSERT in here leaves only the lambda, not the test.
    const auto choose = [&](int button) {
        detail->shareMyTrack();
        QApplication::processEvents();
        LYTActionSheet *sheet = nullptr;
        for (LYTActionSheet *shown : m_window->findChildren<LYTActionSheet *>())
            if (shown->isVisible())
                sheet = shown;
        ASSERT_TRUE(sheet);
        QStringList titles;
        for (const ActionSheetItem &item : sheet->otherActionSheetItems())
            titles << item.title();
        EXPECT_EQ(titles, (QStringList{"分享轨迹链接", "分享轨迹截图", "分享KML文件", "分享GPX文件", "分享KMZ文件"}));
        // Closes the sheet as if the given entry had been chosen; without animation, one round of
        // event processing is enough for the choice to be handled.
        sheet->hideWithAnimated(false, button);
        QApplication::processEvents();
    };
    choose(CloudTrackDetailTransitionViewController::SharePicture);
    choose(CloudTrackDetailTransitionViewController::ShareGpx);
    ShareRoutes::install();
    ShareRoutes::install();
    // One entry in each list shows that each choice reached only its own route, and that the
    // picture took its line colouring from the map page.
    EXPECT_EQ(pictures, QList<qint32>{map->trackLineDrawValueType()});
    EXPECT_EQ(files, QList<ShareRoutes::TrackShareKind>{ShareRoutes::TrackShareKind::Gpx});
}
