// The local list's download rows, their sheet, the rebuild a finished download brings, and the
// place names of unnamed tracks, against the loopback server.

#include "Tracks/Services/Cloud/DiscoverFixture.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Navigation/Services/Districts/KRDistrict.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Screens/Discover/DownloadTrackCell.h"
#include "Tracks/Screens/List/NewLocalTrackViewController.h"
#include "Tracks/Screens/List/TrackListCell.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QGeoPositionInfo>
#include <QLabel>
#include <QPointer>

using testing_support::renderToPng;

namespace {

// Builds the track info handed to the download queue. The id given here is the one a test later
// uses to ask the queue or the store about the track, so the tests use different ids (601, 602,
// 603).
KorvaTrackInfoPtr cloudTrack(qint64 id, const QString &name)
{
    KorvaTrackInfoPtr track = KorvaTrackInfo::create();
    track->setTrackId(id);
    track->setTrackName(name);
    track->setCreaterId(42); // the logged-in user's own: it lands in the top folder
    track->setTrackType(1);
    return track;
}

} // namespace

// Keeps the store for the length of a test and supplies the steps the tests share: opening a list
// on a folder, tapping a download row, reading the sheet and posting a heartbeat. The base fixture
// brings the loopback server, the window and the waiting helpers.
class LocalTrackDownloadsTest : public DiscoverTest
{
protected:
    void SetUp() override
    {
        DiscoverTest::SetUp();
        m_store = TrackDataManager::manager();
        ASSERT_TRUE(m_store);
    }
    // Responses a test left held are released first, then this fixture's reference to the store is
    // dropped, so that the base tears down without a shared pointer from here keeping the store
    // alive.
    void TearDown() override
    {
        server().releaseHeld();
        m_store.reset();
        DiscoverTest::TearDown();
    }

    // An empty directory pointer means the top folder. The folder is set before the list is shown,
    // so the screen comes up on it and does not have to switch afterwards.
    NewLocalTrackViewController *openList(const KRDirectoryPtr &directory = {})
    {
        auto *list = new NewLocalTrackViewController;
        list->setCurrentDirectory(directory ? directory : m_store->trackTopDirectory());
        show(list);
        return list;
    }

    // Events are processed first so that a pending change to the list has taken effect before the
    // check. A list without an empty view counts as not showing one.
    static bool emptyViewShown(NewLocalTrackViewController *list)
    {
        QApplication::processEvents();
        const EmptyDataSetView *empty = EmptyDataSetView::setViewInView(list->tableView());
        return empty && empty->isVisible();
    }

    // Taps the download row and returns the sheet it opened.
    LYTActionSheet *tapDownloadRow(NewLocalTrackViewController *list, int row = 0)
    {
        // Download rows are section 0; the breadcrumb, folders and tracks are section 1. The
        // selection handler is called directly, without a mouse event.
        list->didSelectRowAtIndexPath(list->tableView(), {0, row});
        QApplication::processEvents();
        // The handler does not hand the sheet back, so it is looked for among the window's
        // children. The visibility check matters when a test opens several sheets in turn, because
        // one hidden earlier may still be a child of the window.
        for (LYTActionSheet *sheet : m_window->findChildren<LYTActionSheet *>())
            if (sheet->isVisible())
                return sheet;
        return nullptr;
    }

    // Keeps the order of the sheet, leaving out the cancel item, which the sheet holds separately.
    // A position in this list is therefore the index that hideWithAnimated takes to choose that
    // item.
    static QStringList titlesOf(const LYTActionSheet *sheet)
    {
        QStringList titles;
        for (const ActionSheetItem &item : sheet->otherActionSheetItems())
            titles << item.title();
        return titles;
    }

    // Posting the note by hand lets a test check the list both before and after a heartbeat.
    static void heartbeat() { platform::NotificationCenter::defaultCenter().post(kHeartBeatNote); }

    std::shared_ptr<TrackDataManager> m_store;
};

// One held download is seen from three lists: the top folder open when it starts, a sub-folder
// opened while it runs, and the top folder opened afresh. Removing the task at the end must bring
// the empty view back.
TEST_F(LocalTrackDownloadsTest, DownloadsShowInTheTopFolderOnlyAndKeepTheEmptyViewAway)
{
    // Held: the task stays downloading while the lists show it.
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain").held(); });
    const KRDirectoryPtr sub = m_store->createDirectoryWithName(QStringLiteral("Hills"), m_store->trackTopDirectory(), false);
    ASSERT_TRUE(sub);
    NewLocalTrackViewController *top = openList();
    EXPECT_EQ(top->numberOfRowsInSection(top->tableView(), 0), 0);
    // The footer of the download section follows its rows: 0.01 while there are none, 20 as soon
    // as one shows.
    EXPECT_EQ(top->heightForFooterInSection(top->tableView(), 0), 0.01);

    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(cloudTrack(601, QStringLiteral("西山穿越")), false));
    // The row is waited for, since the open list learns of the new task through events and need
    // not show it when the add call returns.
    ASSERT_TRUE(waitUntil([&] { return top->numberOfRowsInSection(top->tableView(), 0) == 1; }));
    EXPECT_EQ(top->heightForFooterInSection(top->tableView(), 0), 20);

    NewLocalTrackViewController *hills = openList(sub);
    EXPECT_EQ(hills->numberOfRowsInSection(hills->tableView(), 0), 0) << "a sub-folder never lists the downloads";
    heartbeat();
    QApplication::processEvents();
    EXPECT_EQ(hills->numberOfRowsInSection(hills->tableView(), 0), 0) << "nor after a heartbeat";
    EXPECT_TRUE(emptyViewShown(hills));

    // The top folder holding the "Hills" folder and a download; without the folder, the download alone
    // keeps the empty view away.
    ASSERT_TRUE(m_store->removeDirectory(sub));
    NewLocalTrackViewController *again = openList();
    // items() covers section 1 alone, so a running download does not add to it. The row count of
    // section 0 has to be checked separately, as the next check does.
    EXPECT_EQ(again->items().size(), 1) << "only the breadcrumb";
    EXPECT_EQ(again->numberOfRowsInSection(again->tableView(), 0), 1);
    EXPECT_FALSE(emptyViewShown(again)) << "\"您的本地没有轨迹\" would cover the running download";
    renderToPng(*m_window, QStringLiteral("Tracks/NewLocalTrackViewController-onlyADownload"));

    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(601);
    ASSERT_TRUE(waitUntil([&] { return again->numberOfRowsInSection(again->tableView(), 0) == 0; }));
    EXPECT_TRUE(emptyViewShown(again)) << "nothing left: the empty view comes back";
}

// A single task goes through the whole table, so the steps depend on their order: downloading,
// paused, downloading, failed, downloading. Each step opens the sheet in the state the step before
// it left, and checks which action is offered there.
TEST_F(LocalTrackDownloadsTest, ADownloadRowsSheetPausesResumesRestartsAndDeletes)
{
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain").held(); });
    NewLocalTrackViewController *list = openList();
    TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
    const DownloadTrackTaskInfoPtr task = queue.addDownloadForTrackInfo(cloudTrack(602, QStringLiteral("香山")), false);
    ASSERT_TRUE(task);
    ASSERT_TRUE(waitUntil([&] { return task->taskStatus() == DownloadTrackTaskInfo::Downloading; }));
    ASSERT_TRUE(waitUntil([&] { return list->numberOfRowsInSection(list->tableView(), 0) == 1; }));

    // The optional action in before brings the task to Failed; offered is the title expected first
    // on the sheet, and after is the status expected once that item has been chosen.
    struct Step
    {
        std::function<void()> before;
        const char *offered;
        qint32 after;
        const char *why;
    };
    const Step steps[] = {
        {{}, "暂停下载", DownloadTrackTaskInfo::Paused, "a running download pauses"},
        {{}, "继续下载", DownloadTrackTaskInfo::Downloading, "a paused one goes on"},
        {[&] {
             // The resumed transfer's request reaches the server after the task says downloading.
             ASSERT_TRUE(waitUntil([&] { return server().requestsTo(QStringLiteral("/downtrack2")).size() == 2; }));
             // Two requests are expected by now, one from the first start and one from the resume.
             // Releasing them delivers the plain text answer, which the task takes as a failure.
             server().releaseHeld();
         },
         "重新下载", DownloadTrackTaskInfo::Downloading,
         "the server refused it: a failed one starts again"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.why);
        if (step.before) {
            step.before();
            // An ASSERT inside the lambda leaves the lambda alone, not the test. This wait is what
            // stops the test if the task never reaches Failed.
            ASSERT_TRUE(waitUntil([&] { return task->taskStatus() == DownloadTrackTaskInfo::Failed; }));
            QApplication::processEvents();
        }
        LYTActionSheet *sheet = tapDownloadRow(list);
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->title().isEmpty());
        ASSERT_TRUE(sheet->cancelActionSheetItem());
        EXPECT_EQ(sheet->cancelActionSheetItem()->title(), QStringLiteral("取消"));
        EXPECT_EQ(titlesOf(sheet), (QStringList{QString::fromUtf8(step.offered), QStringLiteral("删除")}));
        EXPECT_TRUE(sheet->otherActionSheetItems().at(0).enable());
        EXPECT_EQ(sheet->otherActionSheetItems().at(1).titleTextColor(), Palette::color(PaletteRole::Danger));
        // Only the first step ends in Paused, so the picture is taken once, with the sheet of a
        // running download.
        if (step.after == DownloadTrackTaskInfo::Paused)
            renderToPng(*m_window, QStringLiteral("Tracks/NewLocalTrackViewController-downloadSheet"));
        // Index 0 is the offered action, so hiding the sheet with it acts as a tap on that item.
        sheet->hideWithAnimated(false, 0);
        QApplication::processEvents();
        ASSERT_TRUE(waitUntil([&] { return task->taskStatus() == step.after; }));
        // Pausing, resuming and restarting change the status but keep the task in the queue.
        // Closing the sheet must also clear the list's selected task, or a later choice could act
        // on an old one.
        EXPECT_TRUE(queue.isTrackInDownloadQueue(602));
        EXPECT_FALSE(list->selectedDownloadTask());
    }

    // Cancel does nothing; "删除" takes the task and its row away.
    LYTActionSheet *sheet = tapDownloadRow(list);
    ASSERT_TRUE(sheet);
    sheet->hideWithAnimated(false, -1);
    QApplication::processEvents();
    EXPECT_TRUE(queue.isTrackInDownloadQueue(602));
    sheet = tapDownloadRow(list);
    ASSERT_TRUE(sheet);
    // Index 1 is the delete item that follows the offered action. The queue and the row are
    // checked after one round of events, without a wait.
    sheet->hideWithAnimated(false, 1);
    QApplication::processEvents();
    EXPECT_FALSE(queue.isTrackInDownloadQueue(602));
    EXPECT_EQ(list->numberOfRowsInSection(list->tableView(), 0), 0);
    EXPECT_TRUE(emptyViewShown(list));
}

// The order is the point here: the download is held while its sheet opens, then released, and the
// store, the row, the sheet and at last the list itself are checked in turn.
TEST_F(LocalTrackDownloadsTest, AFinishedDownloadTakesItsSheetAwayAndJoinsTheListAtTheNextHeartbeat)
{
    const QByteArray zipped = zippedTrack(QStringLiteral("八大处"));
    // The archive is captured by value because the handler runs later, when the request arrives.
    // Holding the answer keeps the row in place long enough to open its sheet.
    server().route("GET", "/downtrack2", [zipped](const HttpRequestRecord &) { return HttpResponse::text(zipped, "application/zip").held(); });
    NewLocalTrackViewController *list = openList();
    const DownloadTrackTaskInfoPtr task =
        TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(cloudTrack(603, QStringLiteral("八大处")), false);
    ASSERT_TRUE(task);
    ASSERT_TRUE(waitUntil([&] { return list->numberOfRowsInSection(list->tableView(), 0) == 1; }));
    EXPECT_EQ(list->items().size(), 1);
    // The sheet may be deleted when the download ends. QPointer turns null in that case, so the
    // later check can accept a deleted sheet as well as a hidden one.
    QPointer<LYTActionSheet> sheet = tapDownloadRow(list);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(titlesOf(sheet).value(0), QStringLiteral("暂停下载"));

    // A release before the request has reached the server would leave it held for good.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    server().releaseHeld();
    // Storing the track and dropping the download row are waited for one after the other, as the
    // row may still be there when the store already has the track.
    ASSERT_TRUE(waitUntil([&] { return m_store->trackInfoByTrackOrSportID(603, 1) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return list->numberOfRowsInSection(list->tableView(), 0) == 0; }));
    EXPECT_TRUE(!sheet || !sheet->isVisible()) << "the sheet of a stored download goes";
    EXPECT_FALSE(list->selectedDownloadTask());
    EXPECT_EQ(list->items().size(), 1) << "the list is rebuilt on the heartbeat, not by the row";

    heartbeat();
    QApplication::processEvents();
    ASSERT_EQ(list->items().size(), 2) << "the heartbeat rebuilt the list with the downloaded track";
    EXPECT_EQ(list->trackInfoFromURL(list->items().at(1).text)->trackName(), QStringLiteral("八大处"));
    EXPECT_FALSE(emptyViewShown(list));
}

// The bundled area table names 湖北省 武汉市 武昌区.
TEST_F(LocalTrackDownloadsTest, ShownTracksWithoutPlaceNamesAreNamedAndTheirRowsFollow)
{
    // Sends the place name lookups to the loopback server, where they can be answered and counted.
    WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/")));
    WebServiceSettings::setWebGeocoderAccessKey(QStringLiteral("testAccessKey0123456789ab"));
    // The keys are latitude and longitude with six decimals, as the location query carries them:
    // 30.5 and 114.3 become "30.500000,114.300000". Any other text gets the fallback name below,
    // so a wrongly formed location shows up as a wrong place name.
    QHash<QString, QString> names{{QStringLiteral("30.500000,114.300000"), QStringLiteral("起点广场")},
                                  {QStringLiteral("30.600000,114.400000"), QStringLiteral("终点公园")}};
    server().route("GET", QStringLiteral("/geocoder/v2/"), [names](const HttpRequestRecord &request) {
        const QString location = request.queryValue("location").value_or(QString());
        QVariantList pois{QVariantMap{{"name", names.value(location, QStringLiteral("某地"))}, {"distance", 5},
                                      {"point", QVariantMap{{"x", 114.3}, {"y", 30.5}}}}};
        return HttpResponse::json(QVariantMap{
            {"status", 0},
            {"result", QVariantMap{{"formatted_address", "武汉市武昌区中山路"},
                                   {"addressComponent", QVariantMap{{"province", "湖北省"}, {"city", "武汉市"}, {"district", "武昌区"}}},
                                   {"pois", pois}}}});
    });

    const qint64 district =
        KRDistrict::initWithProvince(QStringLiteral("湖北省"), QStringLiteral("武汉市"), QStringLiteral("武昌区")).districtIndex();
    ASSERT_NE(district, 0);
    // An empty start or end is an end without a name; requests is the number of lookups the list
    // should make for it.
    struct Case
    {
        const char *start;
        const char *end;
        int requests;
        const char *shownStart;
        const char *shownEnd;
        const char *why;
    };
    const Case cases[] = {
        {"", "", 2, "起点广场", "终点公园", "an imported track without names: both ends"},
        {"香山", "", 1, "香山", "终点公园", "only the missing end is asked"},
        {"香山", "八大处", 0, "香山", "八大处", "both named: nothing is asked"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        server().clearRequests();
        // Each case has a folder of its own, named after its reason, so the list opened on it
        // holds the breadcrumb and this one track: two items.
        const KRDirectoryPtr here = m_store->createDirectoryWithName(QString::fromUtf8(c.why), m_store->trackTopDirectory(), false);
        ASSERT_TRUE(here);
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("walk"));
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setStartPos(QGeoPositionInfo(QGeoCoordinate(30.5, 114.3), QDateTime::currentDateTimeUtc()));
        info->setEndPos(QGeoPositionInfo(QGeoCoordinate(30.6, 114.4), QDateTime::currentDateTimeUtc()));
        info->setStartPosName(QString::fromUtf8(c.start));
        info->setEndPosName(QString::fromUtf8(c.end));
        // An end gets a district only if it also has a name, so an unnamed end starts without
        // either.
        if (*c.start)
            info->setStartDistrictId(qint32(district));
        if (*c.end)
            info->setEndDistrictId(qint32(district));
        ASSERT_TRUE(m_store->saveTrackData(KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(30, 12, fixtures::kT0 + 5)})},
            TrackPointDataList{}, info)));
        ASSERT_TRUE(m_store->moveTrackInfo(info, here));

        NewLocalTrackViewController *list = openList(here);
        ASSERT_EQ(list->items().size(), 2);
        // The cell is fetched anew at each call, since a reload may replace it. Without a cell the
        // text is empty, which splits into one part, not two, and so fails the size check below.
        const auto routeShown = [&] {
            auto *row = dynamic_cast<TrackListCell *>(list->tableView()->cellForRowAtIndexPath({1, 1}));
            return row ? row->routeLabel()->text() : QString();
        };
        // A case that asks for nothing has no reload to wait for, and waiting for one would fail.
        if (c.requests > 0) {
            ASSERT_TRUE(waitUntil([&] { return list->updateType() == LocalTrackListLogic::Refresh::Reload; }))
                << "the naming asks the next heartbeat for a reload";
            EXPECT_TRUE(routeShown().contains(QStringLiteral("未知"))) << "not before the heartbeat";
            heartbeat();
            QApplication::processEvents();
        }
        // Leaves time for a request that should not have been made, so that the case expecting 0
        // does not pass just because it counted too early.
        settle(0.2);
        // The row's route names both ends (with their districts where the area table has them).
        const QStringList ends = routeShown().split(QStringLiteral(" → "));
        ASSERT_EQ(ends.size(), 2) << routeShown().toStdString();
        EXPECT_TRUE(ends.at(0).startsWith(QString::fromUtf8(c.shownStart))) << ends.at(0).toStdString();
        EXPECT_TRUE(ends.at(1).startsWith(QString::fromUtf8(c.shownEnd))) << ends.at(1).toStdString();
        EXPECT_EQ(int(server().requestsTo(QStringLiteral("/geocoder/v2/")).size()), c.requests);
        // The names are read from the track the store returns for this id, not from the info made
        // above, to show that they reached the store.
        const KorvaTrackInfoPtr stored = m_store->trackFromURIRepresentation(info->storeID());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->startPosName(), QString::fromUtf8(c.shownStart)) << "the names are stored with the track";
        EXPECT_EQ(stored->endPosName(), QString::fromUtf8(c.shownEnd));
    }
}
