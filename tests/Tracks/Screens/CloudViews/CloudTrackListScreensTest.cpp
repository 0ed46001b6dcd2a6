#include "Tracks/Services/Backup/CloudScreensFixture.h"
#include "Controls/Icons/Icons.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/SegmentedControl.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Controls/Views/KRImageView.h"
#include "Tracks/Screens/CloudViews/AddTrackToAlbumView.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackViewController.h"
#include "Tracks/Screens/CloudViews/SearchCloudTrackViewController.h"
#include "Tracks/Screens/CloudViews/TrackCell.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Services/Backup/TrackUploadManager.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#include <optional>

namespace {

// Reads the newest request to the path. With no request yet it returns an empty query, so a
// caller's comparison fails with a message where last() on an empty list would abort the run.
QUrlQuery lastQuery(testing_support::LoopbackHttpServer &server, const QString &path)
{
    const auto requests = server.requestsTo(path);
    return requests.isEmpty() ? QUrlQuery() : QUrlQuery(QString::fromUtf8(requests.last().rawQuery));
}

// Keeps the order of the list, so comparing the result with expected ids checks the position of
// the tracks as well as which ones are there.
QList<qint64> idsOf(const QList<KorvaTrackInfoPtr> &tracks)
{
    QList<qint64> ids;
    for (const auto &track : tracks)
        ids.append(track->trackId());
    return ids;
}

// A loading overlay with its spinner anywhere in the window.
bool spinnerShown(const QWidget *window)
{
    // findChildren also returns overlays that are hidden but not yet deleted, hence the visibility
    // test. Overlays in another mode, such as a plain text message, do not count as a spinner.
    for (const ProgressHUD *hud : window->findChildren<ProgressHUD *>())
        if (hud->isVisible() && hud->mode() == ProgressHUD::Mode::Indeterminate)
            return true;
    return false;
}

} // namespace

class CloudTrackListTest : public CloudScreensTest
{
protected:
    // The list inside the my-tracks container, switched to its cloud page.
    NewCloudTrackViewController *openCloudPage()
    {
        // The guide is taken down right after the container is shown, because some tests ask the
        // window which widget lies at a point, and a guide left on top could be the answer.
        auto *container = new NewMyTrackViewController;
        show(container);
        if (container->guideView())
            container->guideView()->removeFromfatherView();
        container->segmentControl()->setSelectedSegmentIndex(1); // as a tap on "云端" leaves it
        // The handler gets the same index that the control now holds, so control and page agree as
        // they do after a real tap.
        container->segmentControlValueChange(1);
        // This lets the page switch settle, but it does not promise that the server's reply has
        // been handled. Callers still have to wait for the items themselves.
        QApplication::processEvents();
        // The cast gives null when the container ended up on some other page, so callers assert
        // the result before they use it.
        return qobject_cast<NewCloudTrackViewController *>(container->currentViewController());
    }
};

TEST_F(CloudTrackListTest, TheCloudPageListsTheUsersTracksPageByPage)
{
    // The route must exist before the page is opened, since opening it sends the first request.
    // The handler chooses its reply by page number, so one route serves both the first load and
    // load-more.
    server().route("GET", "/reqmytracks", [](const HttpRequestRecord &request) {
        const QUrlQuery query(QString::fromUtf8(request.rawQuery));
        // A missing or unreadable page index becomes 0 here and is answered as page 1.
        const int page = query.queryItemValue("currPageIndex").toInt();
        // A full first page, then a short one that ends the list.
        return HttpResponse::json(page <= 1 ? CloudScreensTest::listReply(1, 24) : CloudScreensTest::listReply(100, 3));
    });
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list) << "a logged-in user reaches the cloud page";
    // Replies arrive through the event loop, so the test polls the item count and does not read it
    // straight after opening.
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 24; }));
    QUrlQuery query = lastQuery(server(), "/reqmytracks");
    EXPECT_EQ(query.queryItemValue("order"), "0") << "never-set sort value 1 is sent as 0";
    EXPECT_FALSE(list->loadMoreControl()->isLoadedAll()) << "a full page leaves load-more on";
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NewCloudTrackViewController"));

    list->loadDataMore();
    // Load-more appends: 24 tracks and 3 more make 27. The second page holds ids 100, 101 and 102,
    // so the last id shows that the new page went to the end.
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 27; }));
    EXPECT_EQ(list->items().last()->trackId(), 102);
    EXPECT_TRUE(list->loadMoreControl()->isLoadedAll());

    // A pull-down replaces the list with page 1.
    list->refreshList();
    // The count can fall from 27 to 24 only if page 1 replaced the list; appending it again would
    // give 51.
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 24; }));
    EXPECT_EQ(list->items().first()->trackId(), 1);
}

// The first load succeeds and the refresh then fails, so there are rows that a careless error path
// could clear.
TEST_F(CloudTrackListTest, AFailedPageKeepsTheListAndSaysWhy)
{
    server().routeJson("GET", "/reqmytracks", listReply(1, 2));
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 2; }));
    // Routing the same path again replaces its reply. This one is a well-formed answer with an
    // error code, and the text expected on screen is the server's own errMsg.
    server().routeJson("GET", "/reqmytracks", QVariantMap{{"errCode", 3}, {"errMsg", "服务器忙"}});
    list->refreshList();
    ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(m_window.get()).contains(QStringLiteral("服务器忙")); }));
    EXPECT_EQ(idsOf(list->items()), (QList<qint64>{1, 2}));
}

// What the list shows in place of rows: the title, and the button when a tap at its centre
// reaches it.
struct InPlaceOfRows
{
    // Stays empty when there is no visible empty-state view or when its title label is hidden.
    QString title;
    // Borrowed from the empty-state view, so it is good only while that view lives. Null means
    // that no button could be tapped.
    QPushButton *button = nullptr;
};

// Takes a snapshot and does not follow later changes, so tests call it again after each reload.
static InPlaceOfRows inPlaceOfRows(NewCloudTrackViewController *list, QWidget *window)
{
    InPlaceOfRows shown;
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(list->tableView());
    if (!empty || !empty->isVisible())
        return shown;
    shown.title = empty->titleLabel()->isVisible() ? empty->title() : QString();
    auto *button = empty->findChild<QPushButton *>(NewCloudTrackViewController::kRefreshButtonName);
    // The button's centre is converted to window coordinates, and childAt names the widget found
    // there. An overlay lying over the button is returned in its place and the button is then not
    // reported. The button must also start below the title, which catches the two overlapping.
    if (button && button->isVisible()
        && window->childAt(button->mapTo(window, button->rect().center())) == button
        && button->y() > empty->titleLabel()->geometry().bottom())
        shown.button = button;
    return shown;
}

// Both ways of failing must end in the same title and button. The answered case goes on to a
// successful reload and then to a truly empty list, so the two kinds of empty screen are told
// apart.
TEST_F(CloudTrackListTest, AFailedFirstLoadShowsTheFailureWithAReloadNotAnEmptyCloud)
{
    const struct { const char *name; bool closedPort; } cases[] = {{"answers 500", false}, {"cannot be reached", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the HTTP status. The route is set again on each pass because the
        // first pass ends with an empty but successful reply on this path.
        server().routeJson("GET", "/reqmytracks", QVariantMap{{"errCode", 1}}, 500);
        // An optional lets the test destroy this second server at a chosen moment, in the middle
        // of the scope.
        std::optional<testing_support::LoopbackHttpServer> gone;
        if (c.closedPort) {
            gone.emplace();
            ASSERT_TRUE(gone->listen());
            // The environment has to be pointed at the server while it is still listening, since
            // its port is known only then. Closing it afterwards leaves an address where nothing
            // answers.
            pointEnvironmentAt(*gone);
            gone.reset(); // its port now refuses every connection
        }
        NewCloudTrackViewController *list = openCloudPage();
        ASSERT_TRUE(list);
        // Both conditions are needed: the button could exist under a spinner, and a spinner could
        // vanish without leaving anything to tap.
        ASSERT_TRUE(waitUntil([&] { return !spinnerShown(m_window.get()) && inPlaceOfRows(list, m_window.get()).button; }))
            << "the spinner ends in the failure";
        InPlaceOfRows shown = inPlaceOfRows(list, m_window.get());
        EXPECT_EQ(shown.title, QStringLiteral("加载失败,请检查网络连接设置")) << "not \"您的云端还没有轨迹\"";
        EXPECT_EQ(shown.button->text(), QStringLiteral("重新加载"));
        EXPECT_TRUE(list->items().isEmpty());
        if (c.closedPort) {
            // A reload that fails again comes back to the failure, not to a spinner.
            shown.button->click();
            ASSERT_TRUE(waitUntil([&] { return !spinnerShown(m_window.get()) && inPlaceOfRows(list, m_window.get()).button; }));
            EXPECT_EQ(inPlaceOfRows(list, m_window.get()).title, QStringLiteral("加载失败,请检查网络连接设置"));
            // Brings the environment back to the fixture's own server. The successful reload below
            // is left to the other case, so this pass ends here.
            pointEnvironmentAt(server());
            continue;
        }
        testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NewCloudTrackViewController-failed"));

        // The reload asks again behind the overlay and the rows replace the failure.
        server().routeJson("GET", "/reqmytracks", listReply(1, 2));
        // The server has already counted the first load, so the test compares with the count
        // before the tap: one tap must add exactly one request.
        const qsizetype asked = server().requestsTo("/reqmytracks").size();
        shown.button->click();
        // Checked with no event loop run in between, so the overlay has to be put up within the
        // click itself and not when the request starts or ends.
        EXPECT_TRUE(spinnerShown(m_window.get())) << "the tap is seen to do something";
        ASSERT_TRUE(waitUntil([&] { return list->items().size() == 2; }));
        EXPECT_EQ(server().requestsTo("/reqmytracks").size(), asked + 1);
        EXPECT_TRUE(inPlaceOfRows(list, m_window.get()).title.isEmpty());
        EXPECT_FALSE(spinnerShown(m_window.get()));

        // A real empty reply is the empty cloud, with its refresh.
        server().routeJson("GET", "/reqmytracks", listReply(1, 0));
        list->refreshList();
        // The list holds two tracks at this point, so it can become empty only once the new reply
        // has been applied.
        ASSERT_TRUE(waitUntil([&] { return list->items().isEmpty(); }));
        shown = inPlaceOfRows(list, m_window.get());
        EXPECT_EQ(shown.title, QStringLiteral("您的云端还没有轨迹"));
        ASSERT_TRUE(shown.button);
        EXPECT_EQ(shown.button->text(), QStringLiteral("刷新"));
    }
}

TEST_F(CloudTrackListTest, SortOrderAndTypeFilterShapeTheRequest)
{
    struct Case { qint64 stored; qint8 order; const char *title; };
    // Stored values 0 and 1 trade places on the wire, and 2 to 5 go out unchanged. Titles come in
    // pairs, so 4 and 5 both read as record time although they send different orders.
    const Case cases[] = {{0, 1, "按创建时间"}, {1, 0, "按创建时间"}, {2, 2, "按名称"}, {3, 3, "按名称"}, {4, 4, "按记录时间"}, {5, 5, "按记录时间"}};
    for (const Case &c : cases) {
        EXPECT_EQ(NewCloudTrackViewController::orderForSortType(c.stored), c.order) << c.stored;
        EXPECT_EQ(UITrackAssistObject::sortTitleForSortType(c.stored), QString::fromUtf8(c.title)) << c.stored;
    }
    server().routeJson("GET", "/reqmytracks", listReply(1, 1));
    // Set before the page opens so that the first request already carries it. Stored 4 maps to
    // order 4.
    SettingManager::defaultManager().setCloudTrackSortType(4);
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 1; }));
    list->didSelectedFilterWithId(list->trackAssistObject(), 3);
    // The wait counts requests, not items, because both replies hold one track and the item count
    // would not show that the filter asked again.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/reqmytracks").size() == 2; }));
    QUrlQuery query = lastQuery(server(), "/reqmytracks");
    EXPECT_EQ(query.queryItemValue("order"), "4");
    EXPECT_EQ(list->trackType(), 3);
    // The menu entry has an id of its own, which must be turned into type 0 and not be sent as it
    // is.
    list->didSelectedFilterWithId(list->trackAssistObject(), UITrackAssistObject::kAllTypesMenuId);
    EXPECT_EQ(list->trackType(), 0) << "the every-type entry sends type 0";
    // Puts the sort back to 1, the value that the first test expects to see sent as order 0.
    SettingManager::defaultManager().setCloudTrackSortType(1);
}

// The list is changed between the question and the answer, so a deletion that remembered the row
// and not the track would remove the wrong one.
TEST_F(CloudTrackListTest, DeletionAsksFirstAndRemovesTheTracksByIdEvenAfterTheListMoved)
{
    server().routeJson("GET", "/reqmytracks", listReply(1, 3));
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 3; }));
    // The copy must be there before the swipe, because the alert's wording depends on it: without
    // a copy the title is "警告", as the next test shows.
    storeLocalCopy(2);

    // A swipe on track 2, which has a local copy: the local copy stays and automatic backup
    // leaves it there, so the warning says so and promises no upload.
    list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 1});
    EXPECT_EQ(shownAlertTitle(), QStringLiteral("确定删除轨迹吗？"));
    EXPECT_EQ(shownAlertMessage(), QStringLiteral("云端删除后本地轨迹仍会保留，自动备份不会再上传它，需要时可手动备份"));
    // While the question is open, page 1 comes again with a new track in front.
    QVariantMap moved = listReply(1, 3);
    // Prepending gives 9, 1, 2, 3. Row 1, where track 2 was swiped, now holds track 1, so deleting
    // by row would leave 9, 2, 3.
    QVariantList tracks = moved.value("TrackSimpleInfo").toList();
    tracks.prepend(trackJson(9, QStringLiteral("new")));
    moved.insert("TrackSimpleInfo", tracks);
    server().routeJson("GET", "/reqmytracks", moved);
    list->refreshList();
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 4; }));

    // The deletion is routed late because nothing may be sent until the alert is answered.
    server().routeJson("GET", "/deltrack", QVariantMap{{"errCode", 0}});
    ASSERT_TRUE(answerAlert(QStringLiteral("是")));
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 3; }));
    EXPECT_EQ(idsOf(list->items()), (QList<qint64>{9, 1, 3})) << "the deleted track goes, not the row it once held";
    const QByteArray sent = server().requestsTo("/deltrack").last().rawQuery;
    // The brackets of the array parameter may arrive percent-encoded or plain, and either form is
    // accepted.
    EXPECT_TRUE(sent.contains("trackId%5B%5D=2") || sent.contains("trackId[]=2")) << sent.constData();
    // The parameter name appears once for each id sent, so a count of 1 means that no other track
    // went along.
    EXPECT_EQ(sent.count("trackId"), 1) << "one track asked for: " << sent.constData();
}

TEST_F(CloudTrackListTest, AFailedDeletionLeavesTheRowsAndNamesTheCause)
{
    server().routeJson("GET", "/reqmytracks", listReply(1, 2));
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 2; }));
    struct Case { QVariantMap reply; const char *message; };
    // Error code -1 is shown as an expired login and 7 as a general deletion failure. Both replies
    // carry the errMsg "x", yet neither expected text comes from it.
    const Case cases[] = {{QVariantMap{{"errCode", -1}, {"errMsg", "x"}}, "您的登录已失效，请重新登录"},
                          {QVariantMap{{"errCode", 7}, {"errMsg", "x"}}, "删除失败"}};
    for (const Case &c : cases) {
        server().routeJson("GET", "/deltrack", c.reply);
        list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 0});
        EXPECT_EQ(shownAlertTitle(), QStringLiteral("警告")) << "no local copy";
        // Requests from the earlier case are still counted, so each case measures its own
        // increase.
        const int before = int(server().requestsTo("/deltrack").size());
        ASSERT_TRUE(answerAlert(QStringLiteral("是")));
        ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(m_window.get()).contains(QString::fromUtf8(c.message)); }))
            << c.message;
        EXPECT_EQ(int(server().requestsTo("/deltrack").size()), before + 1);
        EXPECT_EQ(list->items().size(), 2) << c.message;
    }
    // "否" sends nothing.
    list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 0});
    // Counted before the answer is given, so that a request sent by mistake would show as a
    // difference.
    const auto sent = server().requestsTo("/deltrack").size();
    ASSERT_TRUE(answerAlert(QStringLiteral("否")));
    // There is no event to wait for when nothing should happen, so the test gives an unwanted
    // request a short time to arrive.
    settle(0.2);
    EXPECT_EQ(server().requestsTo("/deltrack").size(), sent);
}

// The tracks are 201, 202 and 203. The first two get ticked and 202 has a local copy, so only 201
// may be queued.
TEST_F(CloudTrackListTest, EditingDownloadsOnlyTracksWithoutALocalCopy)
{
    server().routeJson("GET", "/reqmytracks", listReply(201, 3));
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain"); });
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 3; }));
    storeLocalCopy(202);

    list->managerItemClick(list->trackAssistObject(), nullptr);
    ASSERT_TRUE(list->trackAssistObject()->isEditting());
    // While the list is in editing mode, selecting a row ticks it. Index paths are section first
    // and then row, so these are tracks 201 and 202.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    EXPECT_EQ(list->selectedCount(), 2u);
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NewCloudTrackViewController-editing"));
    platform::TableViewCell *ticked = list->tableView()->cellForRowAtIndexPath({0, 0});
    // Row 2 was never ticked. Its content must start at the same x as that of a ticked row, or the
    // rows would not line up.
    platform::TableViewCell *unticked = list->tableView()->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(ticked && unticked);
    EXPECT_EQ(unticked->contentView()->x(), ticked->contentView()->x()) << "an unticked row shows no delete control";
    for (const char *icon : {"downLoad_img", "collect_btn_img", "interest_detail_delete"})
        EXPECT_FALSE(Icons::imageForName(QString::fromLatin1(icon)).isNull()) << icon << " has no icon";
    list->downloadItemClick(list->trackAssistObject(), nullptr);
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("开始下载")));
    EXPECT_TRUE(TrackDownloadManager::taskForTrackOfID(201));
    EXPECT_FALSE(TrackDownloadManager::taskForTrackOfID(202)) << "already on the phone";
    EXPECT_FALSE(TrackDownloadManager::taskForTrackOfID(203)) << "not ticked";
    // Queuing the download ends editing by itself, so the next managerItemClick enters it afresh
    // with nothing ticked.
    EXPECT_FALSE(list->trackAssistObject()->isEditting());

    // Every ticked track already stored: nothing is queued.
    list->managerItemClick(list->trackAssistObject(), nullptr);
    // Row 1 is track 202, the one with a local copy, so removing stored tracks from the selection
    // leaves nothing to fetch.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    list->downloadItemClick(list->trackAssistObject(), nullptr);
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("选择的轨迹都已经下载过啦")));
    // The download manager is shared beyond this list, so the queued task is taken out and not
    // left behind.
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(201);
}

TEST_F(CloudTrackListTest, CollectingIntoAnAlbumPagesThroughEveryAlbumAndReportsTheOutcome)
{
    server().routeJson("GET", "/reqmytracks", listReply(1, 2));
    server().route("GET", "/trackAlbumList", [](const HttpRequestRecord &request) {
        const QUrlQuery query(QString::fromUtf8(request.rawQuery));
        const int page = query.queryItemValue("currPageIndex").toInt();
        QVariantList albums;
        // Page 1 has 100 albums with ids from 1000 to 1099, and page 2 has ids 2000 and 2001. The
        // picker must go on asking after the first page to reach 102.
        const int count = page == 1 ? 100 : 2;
        for (int i = 0; i < count; ++i)
            albums.append(QVariantMap{{"albumId", page * 1000 + i}, {"name", QStringLiteral("album %1-%2").arg(page).arg(i)}});
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"albums", albums}});
    });
    // Albums are listed over HTTP, but adding tracks to one goes over the socket, so the test
    // needs both ends.
    auto &socket = connectSocket();
    socket.route(AlbumAssistObject::kAddTrackToAlbumCommand, [](const testing_support::SocketPacketRecord &) {
        // A default reply counts as success; the next test fills in a code and a message to make
        // the same command fail.
        return std::optional<testing_support::SocketReply>(testing_support::SocketReply{});
    });
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 2; }));

    list->managerItemClick(list->trackAssistObject(), nullptr);
    list->collectItemClick(list->trackAssistObject(), nullptr);
    EXPECT_FALSE(list->albumView()) << "nothing ticked: the no-selection alert";
    // Closes the no-selection alert before the test goes on to tick the tracks.
    answerAlert(QStringLiteral("知道了"));
    list->selectedAllButtonClick(list->trackAssistObject(), nullptr);
    list->collectItemClick(list->trackAssistObject(), nullptr);
    // A QPointer, because the picker may be deleted when it closes and is looked at again after
    // that.
    QPointer<AddTrackToAlbumView> picker = list->albumView();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->trackIDs(), (QList<qint64>{1, 2}));
    ASSERT_TRUE(waitUntil([&] { return picker->albumsArray().size() == 102; })) << "the second page of albums is fetched too";
    EXPECT_FALSE(picker->indicatorView());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/AddTrackToAlbumView"));
    auto *row = qobject_cast<AddTrackCell *>(picker->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    for (QWidget *part : {static_cast<QWidget *>(row->iconImgView()), static_cast<QWidget *>(row->nameLab())}) {
        // The part's rectangle is converted to the card's coordinates first, as its own position
        // is relative to its parent inside the row.
        const QRect inCard(part->mapTo(picker->card(), QPoint(0, 0)), part->size());
        EXPECT_TRUE(picker->card()->rect().contains(inCard)) << "a row's cover and name lie inside the pop-up";
    }

    // Row 101 is the last of the 102 albums, the second one on page 2. Its id is 1000 * 2 + 1 =
    // 2001 and its name is "album 2-1", as the message and the payload below confirm.
    picker->didSelectRowAtIndexPath(picker->tableView(), {0, 101});
    // No event loop runs after the selection, so the picker has to close at once and not wait for
    // the reply. Being deleted already is fine too.
    EXPECT_TRUE(!picker || !picker->isVisibleAlert()) << "the pop-up closes before the server answers";
    ASSERT_TRUE(waitUntil([&] {
        return testing_support::shownMessages(m_window.get()).contains(QStringLiteral("已成功收藏至专辑album 2-1"));
    }));
    EXPECT_FALSE(list->trackAssistObject()->isEditting());
    const auto sent = socket.requestsFor(AlbumAssistObject::kAddTrackToAlbumCommand);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].payload, AlbumAssistObject::addTrackToAlbumBody(2001, {1, 2}));
}

TEST_F(CloudTrackListTest, AFailedAlbumAddIsReportedWithTheServersMessage)
{
    server().routeJson("GET", "/reqmytracks", listReply(1, 1));
    // A track count of 0 is given so that the row has to show its wording for an empty album and
    // not a number.
    server().routeJson("GET", "/trackAlbumList",
                       QVariantMap{{"errCode", 0}, {"albums", QVariantList{QVariantMap{{"albumId", 5}, {"name", "a"}, {"trackCount", 0}}}}});
    auto &socket = connectSocket();
    socket.route(AlbumAssistObject::kAddTrackToAlbumCommand, [](const testing_support::SocketPacketRecord &) {
        // A non-zero code makes the add fail, and the text beside it must reach the user
        // unchanged.
        return std::optional<testing_support::SocketReply>(testing_support::SocketReply{9, QStringLiteral("专辑已满"), {}});
    });
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 1; }));
    list->managerItemClick(list->trackAssistObject(), nullptr);
    list->selectedAllButtonClick(list->trackAssistObject(), nullptr);
    list->collectItemClick(list->trackAssistObject(), nullptr);
    AddTrackToAlbumView *picker = list->albumView();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitUntil([&] { return picker->albumsArray().size() == 1; }));
    // Asks the picker itself to build the cell, so the check does not depend on which rows the
    // table currently displays.
    auto *row = qobject_cast<AddTrackCell *>(picker->cellForRowAtIndexPath(picker->tableView(), {0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->countLab()->text(), QStringLiteral("尚无轨迹"));
    picker->didSelectRowAtIndexPath(picker->tableView(), {0, 0});
    ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(m_window.get()).contains(QStringLiteral("专辑已满")); }));
}

TEST_F(CloudTrackListTest, AnAlbumMadeInThePickerComesFirst)
{
    // A reply without an albums entry is a valid empty list, so loading ends with no rows.
    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 0}});
    int made = 0;
    server().route("GET", "/updateTrackAlbum", [&](const HttpRequestRecord &) {
        ++made;
        // The counter rises before the reply is built, so the first album gets id 71 and the
        // second 72.
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"albumId", 70 + made}});
    });
    auto *picker = new AddTrackToAlbumView;
    picker->setTrackIDs({1});
    picker->show();
    QPointer<AddTrackToAlbumView> guard(picker);
    ASSERT_TRUE(waitUntil([&] { return !picker->indicatorView(); }));
    EXPECT_TRUE(picker->albumsArray().isEmpty());

    picker->addNewAlbum();
    ASSERT_TRUE(picker->nameAlert());
    picker->nameAlert()->tapOtherButton();
    // An empty name is refused in the dialog without asking the server. The total of two requests
    // at the end confirms that this tap sent none.
    EXPECT_TRUE(testing_support::shownMessages(picker->nameAlert()).contains(QStringLiteral("专辑名称不能为空")));
    picker->nameAlert()->textView()->setPlainText(QStringLiteral("  "));
    picker->nameAlert()->tapOtherButton();
    ASSERT_TRUE(waitUntil([&] { return picker->albumsArray().size() == 1; })) << "spaces are a name, sent as typed";
    EXPECT_EQ(lastQuery(server(), "/updateTrackAlbum").queryItemValue("name"), QStringLiteral("  "));
    EXPECT_EQ(lastQuery(server(), "/updateTrackAlbum").queryItemValue("privacy"), "0");

    // Skips the dialog and creates the album directly. Id 72 must then stand before 71, as new
    // albums go to the front.
    picker->createAlbumWithName(QStringLiteral("second"));
    ASSERT_TRUE(waitUntil([&] { return picker->albumsArray().size() == 2; }));
    EXPECT_EQ(picker->albumsArray().first()->albumId, 72);
    EXPECT_EQ(picker->albumsArray().first()->name, QStringLiteral("second"));
    picker->tapBackground();
    // Objects released with deleteLater are not removed by ordinary event processing at this
    // level, so the deferred deletions are delivered explicitly before the guard is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard) << "a tap outside closes the picker";
    EXPECT_EQ(server().requestsTo("/updateTrackAlbum").size(), 2);
}

TEST_F(CloudTrackListTest, TheSearchAsksBeforeDeletingAndTheListBehindLosesTheTrackToo)
{
    server().routeJson("GET", "/reqmytracks", listReply(1, 3));
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 3; }));
    // The search finds tracks 2 and 3, which are also in the list behind it, so one deletion can
    // be followed in both places.
    server().routeJson("GET", "/reqsearchmytracks", listReply(2, 2));
    server().routeJson("GET", "/deltrack", QVariantMap{{"errCode", 0}});

    // The list's search field presents the search over the list.
    list->searchBarShouldBeginEditing();
    QApplication::processEvents();
    platform::ViewController *presenter = m_window->rootViewController();
    auto *presented = qobject_cast<platform::NavigationController *>(presenter ? presenter->presentedViewController() : nullptr);
    ASSERT_TRUE(presented);
    auto *search = qobject_cast<SearchCloudTrackViewController *>(presented->topViewController());
    ASSERT_TRUE(search);
    // The cast turns the list into a pointer to its delegate base, so that both sides compare as
    // the same type.
    EXPECT_EQ(search->delegate(), static_cast<SearchCloudTrackViewControllerDelegate *>(list));
    search->naviBar()->textField()->setText(QStringLiteral("河 谷"));
    search->startToSearch(search->naviBar(), search->naviBar()->textField());
    ASSERT_TRUE(waitUntil([&] { return search->items().size() == 2; }));
    const QUrlQuery query = lastQuery(server(), "/reqsearchmytracks");
    // The keyword has a space and non-Latin characters, so it matches only if it was encoded and
    // decoded intact.
    EXPECT_EQ(query.queryItemValue("keyWord"), QStringLiteral("河 谷"));
    EXPECT_FALSE(search->resultInfoLabel()->isVisible());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/SearchCloudTrackViewController"));

    search->commitEditingStyle(search->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 0});
    EXPECT_TRUE(server().requestsTo("/deltrack").isEmpty()) << "a cloud deletion is asked for first";
    ASSERT_TRUE(answerAlert(QStringLiteral("是")));
    ASSERT_TRUE(waitUntil([&] { return search->items().size() == 1; }));
    EXPECT_EQ(search->items().first()->trackId(), 3);
    // The list's route still answers with tracks 1, 2 and 3, so a reload would have brought 2
    // back. Its absence shows that the list removed the track itself.
    EXPECT_EQ(idsOf(list->items()), (QList<qint64>{1, 3}));

    // An empty result shows the no-result text.
    server().routeJson("GET", "/reqsearchmytracks", QVariantMap{{"errCode", 0}});
    search->startToSearch(search->naviBar(), search->naviBar()->textField());
    ASSERT_TRUE(waitUntil([&] { return search->items().isEmpty(); }));
    // isHidden looks at the label's own flag, whereas isVisible would also depend on its parents
    // being shown.
    EXPECT_FALSE(search->resultInfoLabel()->isHidden());
    // A failed search keeps nothing new and says so.
    server().routeJson("GET", "/reqsearchmytracks", QVariantMap{{"errCode", 4}});
    search->startToSearch(search->naviBar(), search->naviBar()->textField());
    // The error reply has no message of its own, so the general network text is expected.
    ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(search->view()).contains(QStringLiteral("网络不太给力哦")); }));
}

TEST_F(CloudTrackListTest, TheUploadNoticeReloadsTheList)
{
    server().routeJson("GET", "/reqmytracks", listReply(1, 1));
    NewCloudTrackViewController *list = openCloudPage();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 1; }));
    // The new reply is in place before the notice is posted, because the notice is what makes the
    // list ask again. It is posted by hand, with no upload behind it.
    server().routeJson("GET", "/reqmytracks", listReply(1, 2));
    platform::NotificationCenter::defaultCenter().post(kUploadTrackSuccessNote);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 2; }));
}

// ---- the row of other users' tracks

class TrackCellTest : public CloudScreensTest
{
};

TEST_F(TrackCellTest, BadgeSloganAndHeightFollowTheTrack)
{
    auto plain = KorvaTrackInfo::create();
    plain->setTrackName(QStringLiteral("plain"));
    CloudTrackInfo::setPraisedCount(*plain, 0);
    auto official = CloudTrackInfo::initWithDictionary(
        {{"trackid", 5}, {"name", "official"}, {"label", 1}, {"slogan", "走一走"}, {"type", 2}, {"praiseCount", 3}});
    ASSERT_TRUE(official);
    CloudTrackInfo::setSlogan(*official, QStringLiteral("走一走"));

    struct Case { KorvaTrackInfoPtr track; bool allow; double height; };
    // The slogan adds 118 - 86 = 32 points, and only when the track has one and the caller allows
    // it. The other three combinations keep the base height.
    const Case heights[] = {{plain, false, 86}, {plain, true, 86}, {official, false, 86}, {official, true, 118}};
    for (const Case &c : heights)
        EXPECT_EQ(TrackCell::heightFromTrack(c.track, c.allow), c.height) << c.track->trackName().toStdString() << c.allow;

    // The cell gets no parent here, so the test owns it and deletes it at the end.
    TrackCell *cell = TrackCell::createCellFromNib();
    cell->resize(375, 86);
    cell->setTrackData(plain);
    EXPECT_TRUE(cell->guanfangLab()->text().isEmpty());
    EXPECT_EQ(cell->titleLabel()->x(), 88);
    EXPECT_EQ(cell->likeButton()->text(), QStringLiteral("(0)"));
    EXPECT_TRUE(cell->spliter()->isHidden());
    EXPECT_TRUE(cell->descriptionLabel()->isHidden());

    // The same cell is filled a second time, as happens when rows are reused, so the badge and the
    // divider must change with the track.
    cell->setTrackData(official);
    EXPECT_EQ(cell->guanfangLab()->text(), QStringLiteral("官方"));
    EXPECT_EQ(cell->guanfangLab()->x(), 88);
    // QRect::right() is the last pixel inside, one less than x + width, so 1 is added to reach the
    // true edge and 5 is the gap. A badge 30 wide at 88 has right() = 117 and puts the title at
    // 123.
    EXPECT_EQ(cell->titleLabel()->x(), cell->guanfangLab()->geometry().right() + 1 + 5);
    EXPECT_FALSE(cell->spliter()->isHidden());
    cell->resize(375, 118);
    cell->show();
    testing_support::renderToPng(*cell, QStringLiteral("Tracks/TrackCell"));
    for (const char *icon : {"track_praise", "icon-action"})
        EXPECT_FALSE(Icons::imageForName(QString::fromLatin1(icon)).isNull()) << icon << " has no icon";
    delete cell;
}

TEST_F(TrackCellTest, LongInfoTextsKeepTenPointGapsAndRunPastTheEdge)
{
    auto track = KorvaTrackInfo::create();
    track->setTrackName(QStringLiteral("long"));
    track->setTotalMileage(123456789);
    TrackCell cell;
    cell.resize(200, 86);
    cell.setTrackData(track);
    // The long texts are set after setTrackData, so that call cannot overwrite them.
    cell.trackTypeLabel()->setText(QString(40, QLatin1Char('t')));
    cell.timeLabel()->setText(QString(40, QLatin1Char('9')));
    // The layout is run by hand because the texts were changed behind the cell's back, and the
    // positions below must reflect them.
    cell.layoutSubviews();
    EXPECT_EQ(cell.distanceLabel()->x() - (cell.trackTypeLabel()->geometry().right() + 1), 10);
    EXPECT_EQ(cell.timeLabel()->x() - (cell.distanceLabel()->geometry().right() + 1), 10);
    // The row is 200 wide and two of the labels hold 40 characters each. Keeping the gaps at 10
    // therefore means that the line must overflow on the right.
    EXPECT_GT(cell.infoLine()->geometry().right(), 200) << "the line runs past the row rather than overlapping";
}
