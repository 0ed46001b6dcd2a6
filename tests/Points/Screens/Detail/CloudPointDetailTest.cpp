// The cloud interest point detail over the loopback server: a point with attachments, the
// deleted and the failed fetch with their retry, the download into the local store, a point
// someone sent, and how the screen leaves.

#include "Points/Services/Upload/PointDetailFixture.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Buttons/TouchButton.h"
#include "Toolbox/Screens/AlarmViews/AddLocationClockViewController.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Points/Screens/Map/MapViewController.h"
#include "Share/ShareRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "support/TestUtilities.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QBuffer>
#include <QPushButton>
#include <QToolButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Keeps what the screen reports through its two callbacks: the ids of downloaded backups, and the
// point taken over from another user. The ids are a list, not a flag, so a second report of the
// same point would make the comparison fail.
struct SyncListener : CloudPointDetailViewControllerDelegate
{
    QList<qint64> synced;
    InterestPointDataPtr received;
    void cloudPointDetailViewControllerDidSyncPointId(CloudPointDetailViewController *, qint64 id) override { synced.append(id); }
    void cloudPointDetailViewControllerDidDownloadOtherPersonSendToMeInterstPointInData(CloudPointDetailViewController *,
                                                                                        const InterestPointDataPtr &p) override
    {
        received = p;
    }
};

// Encodes a plain 320 x 240 picture in memory, so the server can hand out a real PNG without a
// file on disk.
QByteArray png(const QColor &color)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each test first sets the reply of the loopback server, then pushes a real screen onto a
// navigation stack and waits until the reply has been handled. The reply has to be in place before
// the screen opens, because opening is what sends the request. Afterwards the tests read the
// screen's bars, table and point, and where something is kept, the local store and the delegate.
// The server's list of requests grows during a test, so tests that open several screens count or
// clear it.
class CloudPointDetail : public PointDetailTest
{
protected:
    // The id and the delegate are set before the push, as the push starts the fetch. An empty
    // controller lies below the detail, so the detail is a pushed screen and not the root of its
    // stack. Each call shows a new stack.
    CloudPointDetailViewController *openById(qint64 id, SyncListener *listener = nullptr)
    {
        auto *detail = new CloudPointDetailViewController;
        detail->setPointId(id);
        detail->setDelegate(listener);
        platform::NavigationController *navigation = show(new platform::ViewController);
        navigation->pushViewController(detail, false);
        QApplication::processEvents();
        return detail;
    }
    // Answers any request method with errCode 0 and this one point, whatever id was asked for.
    // Calling it again changes the reply for later requests, which the retry test uses.
    void answerDetail(const QVariantMap &point)
    {
        server().routeJson("*", "/ipointdetail", QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{point}}});
    }
    // The local detail of a point like the server's, pushed over screen.
    static LocalPointDetailViewController *pushLocal(platform::ViewController *over, const QVariantMap &point)
    {
        auto *local = new LocalPointDetailViewController;
        // The same dictionary form as the server's reply is parsed here, so the local screen gets
        // its point without a fetch and without the store.
        local->setPointData(InterestPointData::initWithDictionary(point));
        over->navigationController()->pushViewController(local, false);
        QApplication::processEvents();
        return local;
    }
    // Both conditions are needed: the request is recorded before its reply is handled, and the
    // overlay alone says nothing about whether a request was sent. It also becomes true after a
    // failed fetch, and it returns false when the wait runs out, so callers assert it.
    bool loaded(CloudPointDetailViewController *detail)
    {
        return waitUntil([&] { return !server().requestsTo("/ipointdetail").isEmpty() && !ViewProgress::isLoading(detail->view()); });
    }
};

TEST_F(CloudPointDetail, APointWithAttachmentsIsFetchedAndShownWithItsHeader)
{
    const qint64 photo = server().addFile(png(QColor(40, 120, 200)), "image/png");
    QVariantMap p = serverPoint(7001, QStringLiteral("Waterfall"));
    p.insert("desc", QStringLiteral("Cold water."));
    p.insert("telephone", QStringLiteral("12345"));
    // Only the first id belongs to a file given to the server; photo + 100 is made up, since the
    // voice is only counted and put in order here.
    p.insert("attchs", QVariantList{QVariantMap{{"fileid", photo}, {"filetype", 0}},
                                    QVariantMap{{"fileid", photo + 100}, {"filetype", 1}}});
    answerDetail(p);
    CloudPointDetailViewController *detail = openById(7001);
    // Checked before any waiting, while the reply is still outstanding.
    EXPECT_TRUE(ViewProgress::isLoading(detail->view())) << "\"获取详情\" while asking";
    EXPECT_FALSE(detail->toolBar()->isVisible()) << "no point yet";
    ASSERT_TRUE(loaded(detail));

    const HttpRequestRecord request = server().requestsTo("/ipointdetail").first();
    // The parameter name includes the brackets. The value is searched for the id, not compared, so
    // its exact notation is left open; a missing parameter becomes an empty string and fails with
    // the raw query printed.
    EXPECT_TRUE(request.queryValue("ids[]").value_or(QString()).contains(QStringLiteral("7001")))
        << request.rawQuery.toStdString() << " " << request.body.toStdString();
    ASSERT_NE(detail->pointData(), nullptr);
    EXPECT_EQ(detail->cusNavigationBar()->title(), QStringLiteral("Waterfall"));
    EXPECT_EQ(detail->numberOfFileInfo(), 2u);
    EXPECT_EQ(detail->getPointDataAllFileInfo().last()->fileType(), 1) << "the voice comes last";
    EXPECT_EQ(detail->numberOfSectionsInTableView(detail->tableView()), 1) << "no load-on-map section";
    ASSERT_EQ(detail->tableView()->tableHeaderView(), detail->attachmentTopView());
    // Integer arithmetic: a table 375 wide gives a header of 375 * 4 / 5 = 300.
    EXPECT_EQ(detail->attachmentTopView()->height(), detail->tableView()->width() * 4 / 5);
    EXPECT_TRUE(detail->toolBar()->isVisible());
    EXPECT_TRUE(detail->cusNavigationBar()->rightButton()->isVisible());
    EXPECT_TRUE(detail->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem));
    EXPECT_EQ(detail->toolBar()->currentTitle(CloudPointDetailViewController::DownloadItem), QStringLiteral("同步"));
    EXPECT_EQ(detail->tableView()->y(), -20) << "the cloud kind sits 20 points higher";
    renderToPng(*m_window, QStringLiteral("Points/CloudPointDetailViewController"));
}

TEST_F(CloudPointDetail, AFailedFetchShowsItsEmptyStateAndATapRetries)
{
    // The last field says whether a reload button is expected; without one, a tap on the empty
    // state itself has to ask again.
    struct FailCase { int errCode; const char *text; bool reload; };
    const FailCase cases[] = {
        {601, "该兴趣点已被删除!", false},
        {3, "加载失败,请检查网络连接设置", true},
    };
    for (const FailCase &c : cases) {
        // The server's own message is "no", so the title check below also proves that the screen
        // shows its own text and not errMsg.
        server().routeJson("*", "/ipointdetail", QVariantMap{{"errCode", c.errCode}, {"errMsg", QStringLiteral("no")}});
        // Requests add up over the loop. The first case makes two, the failed fetch and the retry,
        // so the second case starts at 2 and waits for 3.
        const qsizetype before = server().requestsTo("/ipointdetail").size();
        CloudPointDetailViewController *detail = openById(42);
        ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/ipointdetail").size() == before + 1 && !ViewProgress::isLoading(detail->view()); }));
        // Used here as a lookup: it gives the empty state lying over the table, and null once a
        // successful retry has removed it.
        EmptyDataSetView *empty = EmptyDataSetView::setViewInView(detail->tableView());
        ASSERT_NE(empty, nullptr) << c.errCode;
        EXPECT_EQ(empty->title(), QString::fromUtf8(c.text));
        EXPECT_EQ(detail->reloadButton() != nullptr, c.reload) << c.errCode;
        EXPECT_FALSE(detail->toolBar()->isVisible()) << "the bars stay as they were";
        EXPECT_FALSE(detail->cusNavigationBar()->rightButton()->isVisible()) << "no share without a point";
        QLabel *title = empty->titleLabel();
        // Compares the label with the width of its whole text on one line, so a clipped message
        // fails.
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << "the whole text fits";
        EXPECT_EQ(title->font().pointSizeF(), TextSizing::systemFontOfSize(17).pointSizeF());
        if (c.reload) {
            EXPECT_GT(detail->reloadButton()->y(), title->geometry().bottom()) << "the button is under the text";
            renderToPng(*m_window, QStringLiteral("Points/CloudPointDetailViewController-failed"));
        }

        // The good reply is set before the tap, so the retry it triggers gets a point.
        answerDetail(serverPoint(42));
        // A real tap, found by its position in the window: the button, or anywhere on the empty state.
        QWidget *target = c.reload ? static_cast<QWidget *>(detail->reloadButton()) : empty->imageView();
        // The click goes to the window, not to the widget, so Qt finds the receiver by position. A
        // view lying over the button would take the click and the retry would never start.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(m_window.get(), target->rect().center()));
        ASSERT_TRUE(waitUntil([&] { return detail->pointData() != nullptr; })) << "a tap asks again";
        EXPECT_EQ(EmptyDataSetView::setViewInView(detail->tableView()), nullptr);
        EXPECT_TRUE(detail->toolBar()->isVisible());
    }
}

TEST_F(CloudPointDetail, DownloadingStoresThePointAndTellsTheList)
{
    answerDetail(serverPoint(9100, QStringLiteral("Summit")));
    SyncListener listener;
    CloudPointDetailViewController *detail = openById(9100, &listener);
    ASSERT_TRUE(loaded(detail));
    detail->toolBar()->tapItem(CloudPointDetailViewController::DownloadItem);
    // The progress view is there as soon as the tap returns. QPointer becomes null when the view
    // is deleted, which is how the wait further down sees that it has gone.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(detail->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QStringLiteral("正在下载"));
    EXPECT_TRUE(progress->cancelButton()->isHidden()) << "the point is stored before its files";
    ASSERT_TRUE(waitUntil([&] { return !listener.synced.isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return !progress; }));
    // Equality with a list of one also proves that the delegate was told once, not twice.
    EXPECT_EQ(listener.synced, QList<qint64>{9100});
    // The point is found by its server id, so it was stored as the backup of that record. A point
    // sent by someone else is stored differently, as the next test shows.
    const InterestPointDataPtr stored = store().getInterestPointWithRemoteId(9100);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->isSynced());
    EXPECT_FALSE(detail->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem));
    EXPECT_EQ(detail->toolBar()->currentTitle(CloudPointDetailViewController::DownloadItem), QStringLiteral("已同步"));

    // Opened again, the point is already local: nothing to download.
    CloudPointDetailViewController *again = openById(9100);
    // This waits for the point and not with loaded(): the request of the first screen is still in
    // the list, so half of that condition would hold from the start.
    ASSERT_TRUE(waitUntil([&] { return again->pointData() != nullptr; }));
    EXPECT_FALSE(again->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem));
}

TEST_F(CloudPointDetail, APointSomeoneSentShowsAtOnceAndIsAddedWithoutAMessage)
{
    answerDetail(serverPoint(3300, QStringLiteral("Shared spot")));
    auto sent = InterestPointData::initWithDictionary(serverPoint(3300, QStringLiteral("Shared spot")));
    SyncListener listener;
    // The screen is given the whole point and not just an id, so it has something to show before
    // the server replies.
    auto *detail = new CloudPointDetailViewController(sent, 1, &listener);
    platform::NavigationController *navigation = show(new platform::ViewController);
    navigation->pushViewController(detail, false);
    QApplication::processEvents();
    EXPECT_FALSE(ViewProgress::isLoading(detail->view())) << "no overlay for a sent point";
    EXPECT_EQ(detail->pointId(), 3300);
    EXPECT_GT(detail->tableView()->numberOfRowsInSection(0), 0) << "its rows show before the reply";
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo("/ipointdetail").isEmpty(); }));
    // No overlay is shown for a sent point, so loaded() could return before the reply was handled.
    // The tool bar becoming visible marks that moment instead.
    ASSERT_TRUE(waitUntil([&] { return detail->toolBar()->isVisible(); }));

    detail->toolBar()->tapItem(CloudPointDetailViewController::DownloadItem);
    // Compares pointers: the delegate gets the very object the screen shows, and gets it before
    // the tap returns.
    EXPECT_EQ(listener.received, detail->pointData());
    EXPECT_FALSE(detail->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem));
    EXPECT_FALSE(ViewProgress::isLoading(detail->view())) << "nothing is downloaded as a backup";
    // Kept as the user's own new point, not as a backup of the sender's server record: the
    // user's own backup must never write to the sender's point.
    EXPECT_EQ(store().getInterestPointWithRemoteId(3300), nullptr);
    const InterestPointList all = store().getAllPoints();
    // Asserted, not just expected, because first() below needs a list that is not empty.
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first()->name(), QStringLiteral("Shared spot"));
    EXPECT_FALSE(all.first()->isSynced()) << "shown as not backed up";
    EXPECT_EQ(all.first()->upLoadId(), 0);
}

// The copy kept of a shared point remembers where it came from: the point stays local on this
// screen, when it is opened again, and for a tap before the reply, so one copy is ever stored.
TEST_F(CloudPointDetail, ASharedPointIsKeptOnceWhereverItIsOpenedAgain)
{
    answerDetail(serverPoint(3300, QStringLiteral("Shared spot")));
    platform::NavigationController *navigation = show(new platform::ViewController);
    const auto open = [&] {
        // A new object is parsed for each opening, so no mark left on an earlier point can carry
        // over. A later screen can learn only from the store that a copy exists.
        auto sent = InterestPointData::initWithDictionary(serverPoint(3300, QStringLiteral("Shared spot")));
        // There is no delegate here, so keeping the point must work with nobody to tell.
        auto *detail = new CloudPointDetailViewController(sent, CloudPointDetailViewController::OtherUsersPoint, nullptr);
        navigation->pushViewController(detail, false);
        QApplication::processEvents();
        return detail;
    };
    CloudPointDetailViewController *first = open();
    // Tapped before the reply: kept once, and a second tap keeps nothing more.
    first->downLoadItemTapped();
    // Called directly and not through the tool bar, so a disabled item cannot be what stops the
    // second copy; the method itself has to notice the first one.
    first->downLoadItemTapped();
    ASSERT_EQ(store().getAllPoints().size(), 1);
    // The two ids have separate jobs: sharedPointId names the sender's point, here 3300, while
    // upLoadId stays 0 because the copy has no server record of its own.
    EXPECT_EQ(store().getAllPoints().first()->sharedPointId(), 3300);
    EXPECT_EQ(store().getAllPoints().first()->upLoadId(), 0) << "the copy is the user's own point";
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo("/ipointdetail").isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return first->toolBar()->isVisible(); }));
    EXPECT_FALSE(first->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem)) << "after the reply too";

    // Opened again: disabled at once and after its own reply; a tap does nothing.
    server().clearRequests();
    CloudPointDetailViewController *again = open();
    EXPECT_FALSE(again->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem)) << "before the reply";
    again->downLoadItemTapped();
    // The requests were cleared before this screen opened, so the one waited for is its own and
    // not that of the first screen.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo("/ipointdetail").isEmpty() && again->toolBar()->isVisible(); }));
    QApplication::processEvents();
    EXPECT_FALSE(again->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem)) << "after the reply";
    again->downLoadItemTapped();
    EXPECT_EQ(store().getAllPoints().size(), 1) << "one copy, however often it is tapped";

    // Deleting the copy makes the shared point downloadable again.
    ASSERT_TRUE(store().deletePointByInterestPointID(store().getAllPoints().first()->interestPointID()));
    // Nothing but the store has changed since the last opening, so the enabled item shows that the
    // screen looks there and keeps no memory of its own.
    CloudPointDetailViewController *afterDeletion = open();
    EXPECT_TRUE(afterDeletion->toolBar()->isItemEnabled(CloudPointDetailViewController::DownloadItem));
}

TEST_F(CloudPointDetail, ThePresentedScreenClosesByDismissalAndAPushedOneByPopping)
{
    answerDetail(serverPoint(1));
    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    auto *detail = new CloudPointDetailViewController;
    detail->setPointId(1);
    // The detail is the root of its own presented stack, so there is nothing to pop to; the left
    // button has to dismiss the whole stack from the controller that presented it.
    auto *stack = new platform::NavigationController(detail);
    root->presentViewController(stack, false);
    QApplication::processEvents();
    detail->cusNavigationBarLeftBtnClick();
    ASSERT_TRUE(waitUntil([&] { return root->presentedViewController() == nullptr; }));

    auto *pushed = new CloudPointDetailViewController;
    pushed->setPointId(1);
    navigation->pushViewController(pushed, false);
    QApplication::processEvents();
    pushed->popBack();
    // The stack held the root and the pushed detail, so one controller left means exactly the
    // detail has gone.
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }));
}

TEST_F(CloudPointDetail, BothDetailsNavigateToThePointAndPrefillItsLocationAlarm)
{
    answerDetail(serverPoint(4400, QStringLiteral("Ridge")));
    // Optional, so that a navigator that was never called differs from one called with some
    // coordinate.
    std::optional<platform::LocationCoordinate2D> asked;
    auto previous = MapViewController::navigator();
    MapViewController::navigator() = [&](const platform::LocationCoordinate2D &target) { asked = target; };

    CloudPointDetailViewController *cloud = openById(4400);
    ASSERT_TRUE(loaded(cloud));
    ASSERT_TRUE(waitUntil([&] { return cloud->pointData() != nullptr; }));
    LocalPointDetailViewController *local = pushLocal(cloud, serverPoint(4401, QStringLiteral("Ridge")));

    // Each detail class has its own item numbers, so the bar and the two items are carried along
    // with the screen and the loop body can treat both alike.
    struct Screen
    {
        const char *which;
        BasicPoiDetailViewController *detail;
        PointDetailToolBar *toolBar;
        int destination;
        int alarm;
    };
    // The local screen must come first: it lies above the cloud one, and going back to the cloud
    // screen takes it off the stack. In the other order its turn would start with a screen already
    // popped.
    for (const Screen &s : {Screen{"local", local, local->toolBar(), LocalPointDetailViewController::DestinationItem,
                                   LocalPointDetailViewController::AlarmItem},
                            Screen{"cloud", cloud, cloud->toolBar(), CloudPointDetailViewController::DestinationItem,
                                   CloudPointDetailViewController::AlarmItem}}) {
        SCOPED_TRACE(s.which);
        platform::NavigationController *navigation = s.detail->navigationController();
        ASSERT_NE(navigation, nullptr);
        // Does nothing in the first turn, where the local screen is on top. In the second it
        // removes the alarm screen pushed by the first turn together with the local detail.
        navigation->popToViewController(s.detail, false);
        QApplication::processEvents();
        ASSERT_NE(s.toolBar, nullptr);
        // Cleared in each turn, or the second could pass with the coordinate left by the first.
        asked.reset();
        s.toolBar->tapItem(s.destination);
        ASSERT_TRUE(asked);
        EXPECT_DOUBLE_EQ(asked->latitude, 30.5);
        EXPECT_DOUBLE_EQ(asked->longitude, 120.5);

        s.toolBar->tapItem(s.alarm);
        QApplication::processEvents();
        // Gives null when some other screen is on top, so this checks the kind of screen as well
        // as the push.
        auto *screen = dynamic_cast<AddLocationClockViewController *>(navigation->topViewController());
        ASSERT_NE(screen, nullptr) << "the alarm screen is pushed";
        ASSERT_TRUE(screen->alarmData());
        EXPECT_EQ(screen->title(), QStringLiteral("新增位置闹钟"));
        EXPECT_EQ(screen->alarmData()->pointName(), QStringLiteral("Ridge"));
        EXPECT_EQ(screen->alarmData()->positionName(), s.detail->pointData()->locationInfo());
        EXPECT_EQ(screen->alarmData()->distanceNum(), 200);
        EXPECT_TRUE(screen->alarmData()->isOnlyOnce());
        EXPECT_TRUE(screen->alarmData()->isOpen());
        // An exact comparison, so the platform clock has to give the same value here as when the
        // alarm was made.
        EXPECT_EQ(screen->alarmData()->createTime(), platform::Clock::now());
    }
    MapViewController::navigator() = previous;
}

TEST_F(CloudPointDetail, BothDetailsShowThePointOnAMapTitledWithItsName)
{
    answerDetail(serverPoint(4500, QStringLiteral("Saddle")));
    CloudPointDetailViewController *cloud = openById(4500);
    ASSERT_TRUE(loaded(cloud));
    ASSERT_TRUE(waitUntil([&] { return cloud->pointData() != nullptr; }));
    // The two points have different names, so a map titled with the wrong point's name would fail.
    LocalPointDetailViewController *local = pushLocal(cloud, serverPoint(4501, QStringLiteral("Col")));

    // Local before cloud again, because popping to the cloud screen takes the local one off the
    // stack.
    for (BasicPoiDetailViewController *detail : {static_cast<BasicPoiDetailViewController *>(local),
                                                 static_cast<BasicPoiDetailViewController *>(cloud)}) {
        platform::NavigationController *navigation = detail->navigationController();
        ASSERT_NE(navigation, nullptr);
        navigation->popToViewController(detail, false);
        QApplication::processEvents();
        PointDetailToolBar *toolBar = detail == cloud ? cloud->toolBar() : local->toolBar();
        ASSERT_NE(toolBar, nullptr);
        // The items belong to two different enums; the casts give both branches the type int.
        toolBar->tapItem(detail == cloud ? int(CloudPointDetailViewController::MapItem)
                                         : int(LocalPointDetailViewController::MapItem));
        QApplication::processEvents();
        auto *map = qobject_cast<MapViewController *>(navigation->topViewController());
        ASSERT_NE(map, nullptr) << detail->pointData()->name().toStdString();
        // The map must hold the same point object as the detail, not an equal copy.
        EXPECT_EQ(map->pointData(), detail->pointData());
        EXPECT_EQ(map->title(), detail->pointData()->name());
    }
}

TEST_F(CloudPointDetail, SharingNamesTheApplicationAndThenThePoint)
{
    struct Case { QString name; const char *why; };
    // Building the text with chained arg() calls would also replace a %1 inside a name inserted
    // earlier. These names would come out changed if they were ever treated as a format.
    const Case cases[] = {
        {QStringLiteral("Waterfall"), "a plain name"},
        {QStringLiteral("100% 山顶"), "a percent sign is no place holder"},
        {QStringLiteral("%1 or %@"), "a name that looks like a place holder stays as written"},
    };
    std::optional<ShareRoutes::ShareScreenRequest> shared;
    // Takes the place of the share screen and keeps the request, so the test can read what would
    // have been shared.
    ShareRoutes::shared().openShareScreen.install(
        [&](platform::ViewController *, const ShareRoutes::ShareScreenRequest &request) { shared = request; });
    qint64 id = 7100;
    for (const Case &c : cases) {
        shared.reset();
        // The id is raised before use, so the cases open the points 7101, 7102 and 7103, each with
        // its own name in the reply.
        answerDetail(serverPoint(++id, c.name));
        // Without this, loaded() would find the previous case's request and could return too
        // early.
        server().clearRequests();
        CloudPointDetailViewController *detail = openById(id);
        ASSERT_TRUE(loaded(detail)) << c.why;
        detail->cusNavigationBarRightBtnClick();
        // The request must be there as soon as the button's handler returns, with no wait and no
        // question in between.
        ASSERT_TRUE(shared.has_value()) << "a cloud point shares without asking: " << c.why;
        ASSERT_TRUE(shared->data);
        // The expected text is joined with + and so holds the name character for character; the
        // application name comes first, the point second.
        EXPECT_EQ(shared->data->shareText, QStringLiteral("我通过【") + QCoreApplication::applicationName()
                                               + QStringLiteral("】给你分享了一个兴趣点\"") + c.name
                                               + QStringLiteral("\",快来看看吧"))
            << c.why;
        EXPECT_EQ(shared->data->shareTitle, c.name) << c.why;
    }
}
