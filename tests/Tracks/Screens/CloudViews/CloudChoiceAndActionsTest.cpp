/*
 * Checks the cloud track list used for choosing tracks, the screen that joins it with the local
 * list, and the paged action pop-up, all against a scripted HTTP server. Pages arrive
 * asynchronously, so a test first waits for the expected number of tracks and only then reads or
 * taps rows. Ticks are compared as ordered id lists, because the order of choosing is part of the
 * result. The choice tests also count notification broadcasts, which covers taps that are refused
 * without changing the selection. The pop-up tests work on geometry, label texts and the indexes
 * passed to a delegate.
 */
#include "Tracks/Services/Backup/CloudScreensFixture.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/PageControl.h"
#include "Tracks/Screens/CloudViews/BouncedView.h"
#include "Tracks/Screens/CloudViews/CloudTrackChoiceView.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Screens/List/AllTrackChoiceViewController.h"
#include "Tracks/Services/List/TrackListNotifications.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

namespace {

// Keeps the order of the given list, so comparing the result checks the order of the ticks as well
// as which tracks are ticked.
QList<qint64> idsOf(const QList<KorvaTrackInfoPtr> &tracks)
{
    QList<qint64> ids;
    for (const auto &track : tracks)
        ids.append(track->trackId());
    return ids;
}

// Counts the two broadcasts of a choice.
struct ChoiceNotes
{
    // Both callbacks capture this, so the registrations must end with the object; the destructor
    // removes them by token. Create it before the view whose broadcasts are to be counted, or the
    // early ones are missed.
    ChoiceNotes()
    {
        auto &center = platform::NotificationCenter::defaultCenter();
        changed = center.addObserver(kChangeSelectedTrackCount, nullptr, [this](const platform::Notification &) { ++changes; });
        limited = center.addObserver(kNeedShowSelectTrackLimitMsg, nullptr, [this](const platform::Notification &) { ++limits; });
    }
    ~ChoiceNotes()
    {
        platform::NotificationCenter::defaultCenter().removeObserver(changed);
        platform::NotificationCenter::defaultCenter().removeObserver(limited);
    }
    int changes = 0, limits = 0;
    platform::ObserverToken changed = 0, limited = 0;
};

} // namespace

class CloudChoiceTest : public CloudScreensTest
{
protected:
    // Serves two pages: ids 1 to 10 first, then 11 to 14, for 14 tracks in all. A request without
    // currPageIndex converts to 0 and so also gets the first page.
    void servePages()
    {
        server().route("GET", "/trackList", [](const HttpRequestRecord &request) {
            const int page = QUrlQuery(QString::fromUtf8(request.rawQuery)).queryItemValue("currPageIndex").toInt();
            return HttpResponse::json(page <= 1 ? CloudScreensTest::listReply(1, 10) : CloudScreensTest::listReply(11, 4));
        });
    }
};

TEST_F(CloudChoiceTest, TicksFollowTheLimitAndTheDefaultIdsAcrossPages)
{
    servePages();
    ChoiceNotes notes;
    CloudTrackChoiceView view(QRect(0, 0, 375, 600));
    // The ids are given as 12 then 3 on purpose: 12 is on the second page, so the selection can
    // only fill up as pages arrive and ends as 3, 12.
    view.setDefaultSelectedIds({12, 3});
    EXPECT_EQ(notes.changes, 1) << "before any page: the ids are kept and the count broadcast";
    ASSERT_TRUE(waitUntil([&] { return view.allCloudTracks().size() == 10; }));
    const QUrlQuery query(QString::fromUtf8(server().requestsTo("/trackList").first().rawQuery));
    EXPECT_EQ(query.queryItemValue("type"), "2");
    EXPECT_EQ(query.queryItemValue("id"), QString::number(kUserId));
    EXPECT_EQ(idsOf(view.cloudSelectedArray()), (QList<qint64>{3}));
    view.loadDataMore();
    ASSERT_TRUE(waitUntil([&] { return view.allCloudTracks().size() == 14; }));
    EXPECT_EQ(idsOf(view.cloudSelectedArray()), (QList<qint64>{3, 12})) << "second-page defaults join in page order";
    EXPECT_TRUE(view.loadMoreControl()->isLoadedAll());

    // Two tracks are ticked, so a limit of 3 leaves room for one. Rows count from 0 while ids
    // start at 1, so row 0 is track 1 and row 1 is track 2.
    view.setSelectCountLimit(3);
    view.tapRowAtIndex(0);
    EXPECT_EQ(idsOf(view.cloudSelectedArray()), (QList<qint64>{3, 12, 1}));
    // Taking the count beforehand makes the check measure this one refused tap, whatever was
    // broadcast earlier.
    const int before = notes.limits;
    view.tapRowAtIndex(1);
    EXPECT_EQ(notes.limits, before + 1) << "the limit is reached";
    EXPECT_EQ(view.cloudSelectedArray().size(), 3);
    // Row 2 is track 3, which is already ticked. Unticking must work even at the limit, and it
    // frees the place that track 2 takes next.
    view.tapRowAtIndex(2);
    EXPECT_EQ(idsOf(view.cloudSelectedArray()), (QList<qint64>{12, 1})) << "unticking keeps the others' order";
    view.tapRowAtIndex(1);
    EXPECT_EQ(idsOf(view.cloudSelectedArray()), (QList<qint64>{12, 1, 2}));
    // A limit of 0 does not mean unlimited: track 6 on row 5 is refused, while the three ticks
    // made earlier stay.
    view.setSelectCountLimit(0);
    view.tapRowAtIndex(5);
    EXPECT_EQ(view.cloudSelectedArray().size(), 3);
}

TEST_F(CloudChoiceTest, AFailedPageChangesNothing)
{
    // The reply reports success but carries no tracks, which is the empty-page case; the errCode 4
    // reply further down is the failure case.
    server().routeJson("GET", "/trackList", QVariantMap{{"errCode", 0}});
    ChoiceNotes notes;
    CloudTrackChoiceView view(QRect(0, 0, 375, 600));
    ASSERT_TRUE(waitUntil([&] { return view.loadMoreControl()->isLoadedAll(); })) << "an empty page ends the list";
    EXPECT_EQ(notes.changes, 0) << "an empty page applies no defaults";
    server().routeJson("GET", "/trackList", QVariantMap{{"errCode", 4}});
    view.updateData();
    // A failed reply leaves nothing visible to wait for. The test therefore waits for the second
    // request to reach the server, then gives the reply a moment to be handled.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/trackList").size() == 2; }));
    settle(0.1);
    EXPECT_TRUE(view.allCloudTracks().isEmpty());
}

TEST_F(CloudChoiceTest, TheChoiceScreenListsCloudChoicesFirstAndOnce)
{
    servePages();
    // Stored before the screen exists, so that the local list already holds a copy of a track the
    // cloud list also shows.
    storeLocalCopy(2);
    auto *screen = new AllTrackChoiceViewController;
    screen->setSelectionLimitCount(3);
    show(screen);
    screen->switchViewControllers();
    CloudTrackChoiceView *cloud = screen->cloudView();
    ASSERT_TRUE(cloud);
    ASSERT_TRUE(waitUntil([&] { return cloud->allCloudTracks().size() == 10; }));
    // Rows 1 and 4 are tracks 2 and 5; the local row tapped later is the second copy of track 2.
    cloud->tapRowAtIndex(1);
    cloud->tapRowAtIndex(4);
    EXPECT_EQ(cloud->selectCountLimit(), 3) << "two ticked of three on this page alone";
    LocalTrackChoiceView *local = screen->localView();
    ASSERT_TRUE(local);
    ASSERT_FALSE(local->allLocalTracks().isEmpty());
    local->tapRowAtIndex(0);
    screen->removeDuplicateTrack();
    EXPECT_EQ(idsOf(screen->allSelectedArray()), (QList<qint64>{2, 5})) << "the local copy of track 2 is listed once";
    // The local tick uses one of the three places, which leaves two for the cloud list. Tracks 2
    // and 5 fill them, so track 7 on row 6 is refused.
    cloud->tapRowAtIndex(6);
    EXPECT_EQ(cloud->cloudSelectedArray().size(), 2) << "the third choice is the local one: the limit holds";
}

// ---- the action pop-up

class BouncedViewTest : public CloudScreensTest
{
protected:
    // Icons repeat after the last one through the modulo, so any count works; the titles stay
    // distinct because they carry the index.
    static QList<QVariantMap> actions(int count)
    {
        QList<QVariantMap> list;
        for (int i = 0; i < count; ++i)
            list.append({{"image", kImages[i % std::size(kImages)]}, {"title", QStringLiteral("action %1").arg(i)}});
        return list;
    }
    // Icons a track's action panel shows, the privacy and download ones included.
    static constexpr const char *kImages[] = {"shareIcon", "trackDetailPrivate", "new_trackDetailEdit", "trackdownloadIcon",
                                              "new_trackDetailShoucang", "new_trackDetailDelete", "new_navigation",
                                              "new_trackDownLoadOfflineMap"};
};

TEST_F(BouncedViewTest, EveryActionIconIsDrawn)
{
    // These two names are not in kImages, so they are added by hand to be checked along with it.
    QStringList names = {QStringLiteral("trackDetailPublic"), QStringLiteral("trackHaveDownloadIcon")};
    for (const char *name : kImages)
        names.append(QString::fromLatin1(name));
    for (const QString &name : std::as_const(names))
        EXPECT_FALSE(Icons::imageForName(name).isNull()) << name.toStdString() << " has no icon";
}

TEST_F(BouncedViewTest, ActionsArePlacedEightAPage)
{
    show(new platform::ViewController);
    struct Case { int count; int pages; bool pageControl; };
    for (const Case &c : {Case{8, 1, false}, Case{9, 2, true}}) {
        auto *popup = new BouncedView(actions(c.count));
        EXPECT_EQ(popup->pageCount(), c.pages) << c.count;
        EXPECT_EQ(popup->pageControl() != nullptr, c.pageControl) << c.count;
        const int W = popup->width();
        // Four columns to a row make index 5 the second row's second cell: x is a quarter of the
        // width and y is one row height, 70. A width of 360 would give (90, 70).
        EXPECT_EQ(popup->cellAt(5)->geometry().topLeft(), QPoint(qRound(0.25 * W), 70)) << "second row, second column";
        if (c.count == 9) {
            EXPECT_EQ(popup->pageControl()->numberOfPages(), 2);
        }
        delete popup;
    }
    auto *popup = new BouncedView(actions(10));
    // Eight cells fill the first page, so index 9 is the second cell of page two: one full width
    // plus a quarter, back on the top row.
    EXPECT_EQ(popup->cellAt(9)->geometry().topLeft(), QPoint(qRound(1.25 * popup->width()), 0));
    delete popup;
}

TEST_F(BouncedViewTest, PrivacyAndDownloadStatesAndTaps)
{
    show(new platform::ViewController);
    struct Delegate : BouncedViewDelegate
    {
        void bouncedViewItemClick(BouncedView *, qint64 index) override { taps.append(index); }
        QList<qint64> taps;
    } delegate;
    auto *popup = new BouncedView(actions(4));
    popup->setDelegate(&delegate);
    popup->showInfullScreen();
    QApplication::processEvents();
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1 to reach the pop-up's lower edge.
    EXPECT_EQ(popup->itemsView()->geometry().bottom() + 1, popup->height());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/BouncedView"));

    // The label names what a tap would do, not the current state: a private track offers to be
    // made public, and a public one to be made private.
    popup->setPrivateButtonWith(true);
    EXPECT_EQ(popup->privateLab()->text(), QStringLiteral("设为公开"));
    popup->setPrivateButtonWith(false);
    EXPECT_EQ(popup->privateLab()->text(), QStringLiteral("设为私有"));

    // Tells the pop-up which action the download states below apply to; here it is the last of the
    // four.
    popup->setDownloadActionIndex(3);
    popup->setDownloadButtonWith(1);
    popup->tapItem(3);
    EXPECT_TRUE(delegate.taps.isEmpty()) << "downloading: not tappable";
    // State 7 follows state 1, so an ignored value must leave the item blocked. State 0 then makes
    // it tappable again.
    popup->setDownloadButtonWith(7);
    popup->tapItem(3);
    EXPECT_TRUE(delegate.taps.isEmpty()) << "an unknown state changes nothing";
    popup->setDownloadButtonWith(0);
    popup->tapItem(3);
    popup->tapItem(0);
    EXPECT_EQ(delegate.taps, (QList<qint64>{3, 0}));
    EXPECT_TRUE(popup->isVisible()) << "the delegate closes it";

    auto *single = new BouncedView(actions(1));
    single->setPrivateButtonWith(true);
    EXPECT_FALSE(single->privateLab()) << "one action: no privacy action";
    delete single;

    // The guard turns null once the pop-up is destroyed. Deletion through deleteLater is not
    // reliably carried out by processEvents alone, so the deferred delete events are sent
    // explicitly before the check.
    QPointer<BouncedView> guard(popup);
    popup->cancelButton()->click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}
