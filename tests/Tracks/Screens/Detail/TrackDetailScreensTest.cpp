/*
 * Drives the track detail screens through their public methods and checks what a user would see:
 * rows, alerts, pushed screens, overlays and pictures. Most tests build a track, store it, open it
 * through openDetail on a fresh navigation stack, act on it, call settle so that queued work and
 * animations run, and then read the state back. Others set up a page, cell or helper directly,
 * without the detail screen. Several tests change state that outlives them, such as routes,
 * observers, the reachability override, the clipboard and store triggers, so a stub that captures
 * locals has to be taken out before those locals die. Store failures are produced with SQL
 * triggers, which make real statements fail instead of faking an error code.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Points/Screens/Marks/MarkPointViewController.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Map/Kit/ToolItems/AnalysisItem.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Navigation/Screens/PlaceViews/LocationInfoView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/Map/PolylineRenderer.h"
#include "Platform/UI/SegmentedControl.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/Screen/ShareViewController.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/Detail/BasicTrackDetailViewController.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Screens/Detail/LocalTrackInfoViewController.h"
#include "Map/Services/Annotation/LocationAnnotation.h"
#include "Tracks/Screens/Detail/QXLineChartView.h"
#include "Tracks/Screens/Detail/NewLocalTrackDetailViewController.h"
#include "Tracks/Screens/Detail/SplitTrackViewController.h"
#include "Tracks/Screens/Detail/TagEditorView.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Screens/Detail/TrackMarkDetailCell.h"
#include "Tracks/Screens/Detail/TrackTagCollectionViewCell.h"
#include "Tracks/Screens/Detail/TrackTagEditViewController.h"
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"
#include "Tracks/Screens/Edit/AltitudeCorrectViewController.h"
#include "Tracks/Screens/Edit/ChangeTrackViewController.h"
#include "Tracks/Screens/List/TrackChoiceViewController.h"
#include "Tracks/Kit/List/TrackListLinks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QFile>
#include <QImage>
#include <QLabel>

namespace {

// Start is fixtures::kT0 in UTC and end is total seconds later. The paused time is derived as
// total minus moving, so setTimes(info, 4000, 3600) leaves 400 seconds of pause. A negative
// moving, the default, means no pause at all.
inline void setTimes(KorvaTrackInfo &info, double total, double moving = -1)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0), Qt::UTC);
    info.setStartTime(start);
    info.setEndTime(start.addMSecs(qint64(total * 1000)));
    info.setPausedTime(moving < 0 ? 0 : total - moving);
}

// Gives the titles in row order, so a test can ask whether a row exists. detailOf cannot tell
// that, since it returns an empty string both for an absent row and for a row with empty detail
// text.
QStringList rowTitles(const QList<AKTableViewCellDataPtr> &rows)
{
    QStringList titles;
    for (const AKTableViewCellDataPtr &row : rows)
        titles << row->titleText;
    return titles;
}

// Takes the first row whose title matches exactly, spaces included, and returns an empty string
// when there is none. Comparing the result with a non-empty text therefore also proves that the
// row is there.
QString detailOf(const QList<AKTableViewCellDataPtr> &rows, const QString &title)
{
    for (const AKTableViewCellDataPtr &row : rows)
        if (row->titleText == title)
            return row->detailText;
    return {};
}

} // namespace

// Adds two helpers to TrackListTest, which supplies the window, the track manager, storedTrack,
// show and settle used throughout.
class TrackDetailScreensTest : public TrackListTest
{
protected:
    // Until the shown maps have drawn their lines on the workers, so that pictures show them.
    void waitForMaps()
    {
        // The order inside the predicate matters. The workers are given time first, then the event
        // loop runs so that what they posted reaches the maps, and only then are the pending tiles
        // counted. Counting first would look at a state that the queued events are about to
        // change.
        testing_support::waitUntil([&] {
            platform::Dispatch::waitForGlobalQueues(1000);
            QApplication::processEvents();
            // Hidden maps are passed over, since a map nobody sees need not finish drawing and
            // would not appear in the picture.
            for (platform::MapViewBase *map : m_window->findChildren<platform::MapViewBase *>())
                if (map->isVisible() && map->tileCompositor().pendingCount() > 0)
                    return false;
            return true;
        });
        // One more turn of the event loop lets repaints queued by the last tiles happen before the
        // caller takes a picture.
        QApplication::processEvents();
    }

    // Builds the screen through the factory the track list uses, so the wiring between list and
    // detail is exercised as well. The plain root below it gives the detail something to be popped
    // back to, and leaves a stack of exactly one controller once the detail is gone.
    LocalTrackDetailTransitionViewController *openDetail(const KorvaTrackDataPtr &data)
    {
        platform::ViewController *screen = TrackListLinks::makeTrackDetail()(data);
        auto *detail = qobject_cast<LocalTrackDetailTransitionViewController *>(screen);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a pointer. Callers that depend on the result assert
        // it again.
        EXPECT_TRUE(detail);
        auto *root = new platform::ViewController;
        platform::NavigationController *navigation = show(root);
        navigation->pushViewController(detail, false);
        settle();
        return detail;
    }
};

TEST_F(TrackDetailScreensTest, TheListOpensTheMapInfoAndMarkPages)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("hill walk"));
    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->trackDetailVC());
    // Compares the shared pointers, so the screen must hold the very object it was given and not
    // an equal copy. Other tests rely on this when they change the track's info after opening it.
    EXPECT_EQ(detail->trackData(), data);
    ASSERT_TRUE(detail->segmentControl());
    EXPECT_EQ(detail->segmentControl()->numberOfSegments(), 3);
    EXPECT_EQ(detail->currentPage(), 0);
    waitForMaps();
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/LocalTrackDetailTransitionViewController-map"));

    // Calls the handler directly with the new index, as the segmented control would on a tap. Page
    // 0 is the map, 1 the information and 2 the marks.
    detail->segmentControlValueChange(1);
    settle();
    EXPECT_EQ(detail->currentPage(), 1);
    // The pages lie side by side in one scrolling view, each as wide as the view. Page 1 is
    // therefore reached at an offset of one width: with a view 375 wide, x is 375.
    EXPECT_EQ(detail->contentView()->contentOffset().x(), detail->contentView()->width());
    ASSERT_TRUE(detail->infoVC());
    EXPECT_EQ(detail->infoVC()->nameLabel()->text(), QStringLiteral("hill walk"));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/LocalTrackInfoViewController-state"));

    // The direct way to a page, without going through the segmented control's handler.
    detail->showPage(2);
    settle();
    ASSERT_TRUE(detail->markVC());
    // The mark page sits inside a container, so the list itself has to be fetched from the
    // container's page controller.
    auto *marks = qobject_cast<MarkPointViewController *>(detail->markVC()->pageViewController());
    ASSERT_TRUE(marks);
    EXPECT_TRUE(marks->isLocalTrack());
    // The track from storedTrack carries one mark, so the list has one row and the empty view
    // stays hidden.
    EXPECT_EQ(marks->numberOfRowsInSection(marks->tableView(), 0), 1);
    EXPECT_TRUE(marks->emptyView()->isHidden());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/MarkPointViewController-state"));
    // A tap on a mark opens the browser of the track's marks at it.
    marks->didSelectRowAtIndexPath(marks->tableView(), {0, 0});
    settle();
    auto *browser = qobject_cast<FileListViewController *>(detail->navigationController()->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 0);
    // The flag must follow the track's origin: a locally stored track opens the browser in its
    // local mode.
    EXPECT_FALSE(browser->isCloudTrack());
}

TEST_F(TrackDetailScreensTest, TheMenuOffersEveryEditor)
{
    // The list comes from a static method and needs no screen. The Menu constants are used as
    // positions in it, so adding or moving a row means changing the constants and this count
    // together.
    const QList<FloatingMenuItem> items = LocalTrackDetailTransitionViewController::menuItems();
    ASSERT_EQ(items.size(), 13);
    for (const FloatingMenuItem &item : items) {
        EXPECT_TRUE(item.enabled) << item.title.toStdString();
        EXPECT_FALSE(item.image.isNull()) << "every row carries its icon: " << item.title.toStdString();
    }
    // Picks rows by their constants and checks the icon names. If list and constants drift apart,
    // a tap on one row would run the action of another, and these two lines notice it for sharing
    // and deleting.
    EXPECT_EQ(items.at(LocalTrackDetailTransitionViewController::MenuShare).icon, QStringLiteral("shareIcon"));
    EXPECT_EQ(items.at(LocalTrackDetailTransitionViewController::MenuDelete).icon, QStringLiteral("delete"));

    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("t")));
    detail->moreActionBtnClick();
    settle();
    ASSERT_TRUE(detail->menuView());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/LocalTrackDetailTransitionViewController-menu"));
    // Correcting altitudes opens its screen, which asks before anything is sent.
    detail->didSelecteIndex(detail->menuView(), LocalTrackDetailTransitionViewController::MenuAltitude);
    settle();
    // The new screen must be on the stack before the alert is cancelled. Cancelling then pops it
    // again, so the detail ends up on top as if the row had never been chosen.
    EXPECT_TRUE(qobject_cast<AltitudeCorrectViewController *>(detail->navigationController()->viewControllers().last()));
    ASSERT_TRUE(QXAlertView::currentAlert());
    QXAlertView::currentAlert()->tapCancelButton();
    settle();
    EXPECT_EQ(detail->navigationController()->viewControllers().last(), detail);
    // Trimming is presented over the detail.
    detail->didSelecteIndex(detail->menuView(), LocalTrackDetailTransitionViewController::MenuTrim);
    settle();
    // The presentation may be recorded on the detail or on its navigation controller, depending on
    // who presents. Both are accepted, because only the presented screen matters here.
    platform::ViewController *presented = detail->presentedViewController() ? detail->presentedViewController()
                                                                            : detail->navigationController()->presentedViewController();
    auto *trimming = qobject_cast<platform::NavigationController *>(presented);
    ASSERT_TRUE(trimming);
    EXPECT_TRUE(qobject_cast<ChangeTrackViewController *>(trimming->topViewController()));
    trimming->dismissViewController(false);
    settle();
    // The button toggles the menu.
    if (!detail->menuView())
        detail->moreActionBtnClick();
    // Choosing a row may have closed the menu, so the lines before this one open it if there is
    // none. The check then makes sure there is a menu to work with.
    ASSERT_TRUE(detail->menuView());
    // Hides the menu without animation to reach a known closed state. From there the button must
    // open it, close it and open it again.
    detail->menuView()->hideAnimated(false);
    detail->moreActionBtnClick();
    ASSERT_TRUE(detail->menuView());
    EXPECT_TRUE(detail->menuView()->isVisible());
    detail->moreActionBtnClick();
    // Closing may take a while, and the menu may either be destroyed or just hidden, so both count
    // as closed. The pointer is asked for anew on each round and not kept, since a kept one could
    // dangle.
    EXPECT_TRUE(testing_support::waitUntil([detail] { return !detail->menuView() || !detail->menuView()->isVisible(); }));
    detail->moreActionBtnClick();
    ASSERT_TRUE(detail->menuView());
    EXPECT_TRUE(detail->menuView()->isVisible());
}

TEST_F(TrackDetailScreensTest, WithoutTrackDataTheSwitchStaysOnTheMap)
{
    // openDetail is not used because it hands over a track, and this test needs a detail screen
    // that never received one.
    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    auto *detail = new LocalTrackDetailTransitionViewController;
    navigation->pushViewController(detail, false);
    settle();
    // Moves the control to 1 before reporting the change, as a real tap does. The handler must
    // then refuse the page and also put the control back to 0, or the highlighted segment and the
    // shown page would disagree.
    detail->segmentControl()->setSelectedSegmentIndex(1);
    detail->segmentControlValueChange(1);
    EXPECT_EQ(detail->currentPage(), 0);
    EXPECT_EQ(detail->segmentControl()->selectedSegmentIndex(), 0);
}

TEST_F(TrackDetailScreensTest, TheShareSheetOffersTheLinkOnlyForABackedUpTrack)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("ridge"));
    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    detail->shareMyTrack();
    settle();
    auto *sheet = m_window->findChild<LYTActionSheet *>();
    ASSERT_TRUE(sheet);
    QStringList titles;
    for (const ActionSheetItem &item : sheet->otherActionSheetItems())
        titles << item.title();
    // The link row is listed even though the track is not backed up yet. The condition is checked
    // when the row is chosen, which the next step shows.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("分享轨迹链接"), QStringLiteral("分享轨迹截图"), QStringLiteral("分享轨迹文件")}));

    // Not backed up: no link, and nothing copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Closing the sheet with a row's index stands for tapping that row.
    sheet->hideWithAnimated(false, LocalTrackDetailTransitionViewController::ShareLink);
    settle();
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("轨迹备份后才可以分享轨迹链接哦！")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // Backed up: the share screen with the track's web page, its id enciphered with the link
    // key, and the screen's picture as the thumbnail.
    ShareRoutes::install();
    // A server id together with backup status 2 is what makes the link available. The info object
    // is the one the open screen holds, so no reopening is needed.
    data->trackInfo()->setTrackId(42);
    data->trackInfo()->setTrackBackUpMarkStatus(2);
    ASSERT_TRUE(detail->shareTrackLink());
    settle();
    auto *share = dynamic_cast<ShareViewController *>(detail->navigationController()->topViewController());
    ASSERT_TRUE(share);
    ASSERT_TRUE(share->shareData());
    EXPECT_EQ(share->shareData()->shareTitle, QStringLiteral("ridge"));
    EXPECT_FALSE(share->shareData()->shareImage.isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "nothing is copied any more";
    const QString link = share->shareData()->shareUrl;
    // The link must be the web base address plus this path and query, and what follows the prefix
    // is the enciphered id and nothing else.
    const QString prefix = ServerEnvironment::webBaseUrl() + QStringLiteral("track/track_detail.htm?trackId=");
    ASSERT_TRUE(link.startsWith(prefix)) << link.toStdString();
    const QString escaped = link.mid(prefix.size());
    // Base64's "+", "/" and "=" are escaped, in upper-case hexadecimal.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([A-Za-z0-9._~-]|%[0-9A-F]{2})+$")).match(escaped).hasMatch())
        << escaped.toStdString();
    // Undoes the link step by step: percent decoding gives back the Base64 text, and deciphering
    // that with the link key must give "42". The conversion to Latin-1 loses nothing, because the
    // pattern above admits ASCII characters alone. A failed decryption becomes an empty string and
    // so fails the comparison instead of reading an empty optional.
    const QString cipher = QUrl::fromPercentEncoding(escaped.toLatin1());
    EXPECT_EQ(DesUtil::decryptUseDES(cipher, DesKeys::linkKey()).value_or(QString()), QStringLiteral("42"));

    // The picture button opens the track's share picture, its line coloured as the map page.
    detail->navigationController()->popViewController(false);
    settle();
    QList<qint32> styles;
    // Replaces the route with a recorder that returns no screen, so the arguments can be checked
    // without opening the real picture page.
    ShareRoutes::shared().shareTrackPicture.install(
        [&](platform::ViewController *, const KorvaTrackDataPtr &track, bool sport, qint32 style) -> platform::ViewController * {
            EXPECT_EQ(track, data);
            EXPECT_FALSE(sport);
            styles.append(style);
            return nullptr;
        });
    detail->shareMyTrack();
    settle();
    auto *again = m_window->findChild<LYTActionSheet *>();
    ASSERT_TRUE(again);
    again->hideWithAnimated(false, LocalTrackDetailTransitionViewController::SharePicture);
    settle();
    // Installs the regular routes again. The recorder captures this test's locals by reference,
    // and a later call to it would write to variables that no longer exist.
    ShareRoutes::install();
    ASSERT_TRUE(detail->trackDetailVC());
    // Comparing whole lists checks two things at once: the route was called exactly once, and the
    // style it got is the one the map page draws its line with.
    EXPECT_EQ(styles, QList<qint32>{detail->trackDetailVC()->trackLineDrawValueType()});
}

TEST_F(TrackDetailScreensTest, ATrackShownOnTheMainMapRefusesOnlyTheEditsThatRewriteIt)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("shown"));
    // Load status 1 marks the track as shown on the main map. It is set before opening, so the
    // screen sees it from the start.
    data->trackInfo()->setTrackLoadOnMapStatus(1);
    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    platform::NavigationController *navigation = detail->navigationController();
    using Detail = LocalTrackDetailTransitionViewController;
    const QString refused = QStringLiteral("此轨迹已经加载地图，取消加载才能进行其他操作");

    // These three rows must be refused with the same message. For each one nothing may be
    // presented, nothing pushed and no sheet opened, so the refusal has to come before any other
    // effect.
    for (const int index : {Detail::MenuAddMarks, Detail::MenuTrim, Detail::MenuContinue}) {
        // The handler is called without a menu view, so it must work from the index alone.
        detail->didSelecteIndex(nullptr, index);
        settle();
        EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(refused)) << index;
        EXPECT_FALSE(detail->presentedViewController() || navigation->presentedViewController()) << index;
        EXPECT_EQ(navigation->topViewController(), detail) << index;
        EXPECT_FALSE(m_window->findChild<LYTActionSheet *>()) << index;
    }

    // Splitting a one-run track opens its screen.
    detail->didSelecteIndex(nullptr, Detail::MenuSplit);
    settle();
    EXPECT_TRUE(qobject_cast<SplitTrackViewController *>(navigation->topViewController()));
    navigation->popViewController(false);
    settle();

    // Merging asks for the other track.
    detail->didSelecteIndex(nullptr, Detail::MenuMerge);
    settle();
    // Merging is presented and not pushed. As with trimming, the presenter may be either the
    // detail or its navigation controller.
    platform::ViewController *presented =
        detail->presentedViewController() ? detail->presentedViewController() : navigation->presentedViewController();
    auto *choosing = qobject_cast<platform::NavigationController *>(presented);
    ASSERT_TRUE(choosing);
    EXPECT_TRUE(qobject_cast<TrackChoiceViewController *>(choosing->topViewController()));
    choosing->dismissViewController(false);
    settle();

    // Repairing stores the track.
    int changes = 0;
    // The observer is registered before the repair starts, so an early notification cannot be
    // lost. The comparison adds 1 for a note that carries a track info and 0 for one without.
    const auto token = platform::NotificationCenter::defaultCenter().observe<TrackDataHasBeenChangeNote>(
        [&changes](const TrackDataHasBeenChangeNote &note) { changes += note.trackInfo != nullptr; });
    detail->didSelecteIndex(nullptr, Detail::MenuRepair);
    // The repair finishes through the event loop, so the predicate has to run the events itself;
    // merely sleeping would never let the notification arrive.
    EXPECT_TRUE(testing_support::waitUntil([&] { QApplication::processEvents(); return changes > 0; }));
    // The callback refers to a local counter, so it must be unregistered before the test returns.
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    // Deleting asks first.
    detail->didSelecteIndex(nullptr, Detail::MenuDelete);
    settle();
    ASSERT_TRUE(QXAlertView::currentAlert());
    EXPECT_EQ(QXAlertView::currentAlert()->titleLabel()->text(), QStringLiteral("删除轨迹"));
    // Cancelling keeps the track and closes the alert, so no open alert is left behind.
    QXAlertView::currentAlert()->tapCancelButton();
    settle();
}

TEST_F(TrackDetailScreensTest, DeletingRemovesTheTrackFromTheStore)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("gone"));
    // The id is read before the delete, so the search afterwards does not depend on what the info
    // holds once its record is gone.
    const QString id = data->trackInfo()->storeID();
    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    ASSERT_TRUE(detail->deleteTrack(false));
    bool still = false;
    // The range starts at 0 with the largest 32-bit signed integer as its length, which in
    // practice lists the whole top directory. Items that are folders have no track, hence the null
    // test before the id is compared.
    for (const TrackDirectoryItem &item :
         m_manager->itemsInTrackDirectory(m_manager->trackTopDirectory(), StoreRange{0, 2147483647}).value_or(QList<TrackDirectoryItem>()))
        still = still || (item.track && item.track->storeID() == id);
    EXPECT_FALSE(still);
}

TEST_F(TrackDetailScreensTest, ADeleteTheStoreRefusesLeavesTheTrackOnTheMap)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("kept"));
    const QString id = data->trackInfo()->storeID();
    // Puts the track's line among the shared map overlays, the state the test watches. The list
    // belongs to a singleton and not to the detail screen.
    KRMapViewData::addTrackToCommonOverlays(data->trackInfo());
    // Looks through the shared overlays for this track's line. qobject_cast gives null for
    // overlays of other kinds, which are skipped, and the id tells this track's line from those of
    // other tracks.
    const auto shown = [&id] {
        for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays()) {
            const auto *line = qobject_cast<TrackPolyline *>(overlay.get());
            if (line && line->trackIdentifier() == id)
                return true;
        }
        return false;
    };
    // Without this check the later "still on the map" could not be told from a line that was never
    // added.
    ASSERT_TRUE(shown());
    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    platform::StorePtr store = m_manager->persistentStoreCoordinator();
    const QString table = QString::fromLatin1(DBTrackInfo::kEntityName);
    {
        // The store is reached directly, so its lock has to be held around the statement. The
        // block ends right after it, which releases the lock before deleteTrack needs the store.
        std::lock_guard lock(store->lock());
        // A BEFORE DELETE trigger that raises ABORT makes SQLite reject each delete on the track
        // table. The screen thus meets a genuine store error on its normal path.
        ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseDelete BEFORE DELETE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
    }
    // A refused delete must return false, tell the user and leave the map line alone. That means
    // the line may be taken away only after the store has confirmed the delete.
    EXPECT_FALSE(detail->deleteTrack(false));
    EXPECT_EQ(testing_support::lastShownMessage(detail->view()), QStringLiteral("删除失败"));
    EXPECT_TRUE(shown()) << "the kept track stays on the map";
    {
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseDelete")));
    }
    // The same call on the same screen now succeeds, so the earlier refusal left the screen able
    // to try again, and this time the line goes too.
    EXPECT_TRUE(detail->deleteTrack(false));
    EXPECT_FALSE(shown());
}

TEST_F(TrackDetailScreensTest, InfoRowsShowPaceAndLeaveHandDrawnTracksWithoutTimes)
{
    KorvaTrackDataPtr data = storedTrack(QStringLiteral("run"));
    KorvaTrackInfoPtr info = data->trackInfo();
    info->setTotalMileage(12000);
    // Pace is computed from moving time: 3600 seconds over 12 km is 300 seconds, or 5.00 minutes,
    // per kilometre. Using the whole 4000 seconds would give about 5.56, so the expected text also
    // shows that the pause is left out.
    setTimes(*info, 4000, 3600);
    LocalTrackInfoViewController page;
    page.setTrackData(data);
    page.view()->resize(375, 667);
    page.reloadTrackData();
    // Titles and values go through the same localization call as the screen's texts, so the
    // comparison does not depend on the language in use.
    EXPECT_EQ(detailOf(page.trackAltitudeArr(), KRLocalizedString(QStringLiteral("平均配速:"))),
              KRLocalizedString(QStringLiteral("5.00分钟/公里")));
    EXPECT_TRUE(rowTitles(page.trackAltitudeArr()).contains(KRLocalizedString(QStringLiteral("全程耗时:"))));

    // Source type 1 stands for a hand-drawn track here. The times set above are still in the info,
    // so the rows must vanish because of the source and not because the values are empty.
    info->setSourceType(1);
    // The rows are built when the page reloads; changing the info alone does not alter what is
    // listed.
    page.reloadTrackData();
    EXPECT_FALSE(rowTitles(page.trackAltitudeArr()).contains(KRLocalizedString(QStringLiteral("全程耗时:"))));
    EXPECT_FALSE(rowTitles(page.trackAltitudeArr()).contains(KRLocalizedString(QStringLiteral("休息时间:"))));
}

TEST_F(TrackDetailScreensTest, MarkNamesLinkOnlyWebAddresses)
{
    EXPECT_EQ(TrackMarkDetailCell::htmlForName(QStringLiteral("see www.example.org now")),
              QStringLiteral("see <a href=\"http://www.example.org\">www.example.org</a> now"));
    // A telephone number is not turned into a link, and angle brackets come out as entities. A
    // mark's name therefore cannot bring its own markup into the label.
    EXPECT_EQ(TrackMarkDetailCell::htmlForName(QStringLiteral("call 13800000000 <b>")),
              QStringLiteral("call 13800000000 &lt;b&gt;"));
}

TEST_F(TrackDetailScreensTest, ImportsAreConfinedAndCleaned)
{
    // The file is really created, so the accepted case works on an existing path inside the home
    // directory.
    const QString inside = LocalFileManager::homeDirectory() + QStringLiteral("/inbox.gpx");
    QFile file(inside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<gpx/>");
    file.close();
    // confinedPath returns a path when it lies under the given root and an empty string when it
    // does not.
    EXPECT_FALSE(LocalTrackDetailLogic::confinedPath(inside, LocalFileManager::homeDirectory()).isEmpty());
    EXPECT_TRUE(LocalTrackDetailLogic::confinedPath(QStringLiteral("/etc/hostname"), LocalFileManager::homeDirectory()).isEmpty());
    // This path begins with the home directory's text but climbs out through "..". Comparing
    // prefixes without resolving the path first would accept it.
    EXPECT_TRUE(LocalTrackDetailLogic::confinedPath(LocalFileManager::homeDirectory() + QStringLiteral("/../x.gpx"), LocalFileManager::homeDirectory()).isEmpty());

    KorvaTrackInfoPtr empty = KorvaTrackInfo::create();
    // A track without any points gives a null result, so callers have to test the pointer before
    // storing an import.
    EXPECT_FALSE(LocalTrackDetailLogic::sanitizedImport(KorvaTrackData::create({}, TrackPointDataList(), empty)));

    // Gives the import an identity from elsewhere: a server id, a store id and the backed-up
    // status 2. If these survived, the import could be taken for a record it has nothing to do
    // with.
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackId(99);
    info->setStoreID(QStringLiteral("x-coredata://foreign"));
    info->setTrackBackUpMarkStatus(2);
    // Two points are enough for the import to be accepted. Its server id, store id and backup
    // status must come back cleared, so it counts as a new track that is neither stored nor backed
    // up.
    const KorvaTrackDataPtr cleaned = LocalTrackDetailLogic::sanitizedImport(
        KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(10)})}, TrackPointDataList(), info));
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->trackInfo()->trackId(), 0);
    EXPECT_TRUE(cleaned->trackInfo()->storeID().isEmpty());
    EXPECT_EQ(cleaned->trackInfo()->trackBackUpMarkStatus(), 0);
}

TEST_F(TrackDetailScreensTest, TheBasicTableListsFiguresDetailsAndTexts)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("ridge"));
    info->setTotalMileage(1200);
    info->setMaxElevation(1234);
    info->setMinElevation(850);
    info->setTotalClimbUp(850);
    info->setTrackTag({QStringLiteral("a"), QStringLiteral("b")});
    info->setTrackPs(QStringLiteral("windy"));
    // One hour in total with 3000 seconds of movement, which leaves 600 seconds of pause.
    setTimes(*info, 3600, 3000);
    BasicTrackDetailViewController screen;
    screen.setTrackData(info);
    screen.reloadTrackData();
    const auto main = screen.trackMainInfo();
    // The titles contain runs of spaces that line up the columns. detailOf compares exactly, so a
    // change in the spacing breaks these lookups.
    EXPECT_EQ(detailOf(main, QStringLiteral("名       称:")), QStringLiteral("ridge"));
    // Distances of this size turn into kilometres, 1200 m reading "1.2km". The heights below stay
    // in metres even above a thousand.
    EXPECT_EQ(detailOf(main, QStringLiteral("总  里 程:")), QStringLiteral("1.2km"));
    // Heights read as heights.
    EXPECT_EQ(detailOf(main, QStringLiteral("最高海拔:")), QStringLiteral("1234m"));
    EXPECT_EQ(detailOf(main, QStringLiteral("最低海拔:")), QStringLiteral("850m"));
    EXPECT_TRUE(rowTitles(main).contains(QStringLiteral("总  耗 时:")));
    EXPECT_EQ(detailOf(screen.trackDetailArray(), QStringLiteral("累积爬升:")), QStringLiteral("850m"));
    EXPECT_TRUE(rowTitles(screen.trackDetailArray()).contains(QStringLiteral("开始时间:")));
    ASSERT_EQ(screen.trackAdditionalInfoArray().size(), 2);
    // The tags are joined into one row with a comma and a space.
    EXPECT_EQ(screen.trackAdditionalInfoArray().at(0)->detailText, QStringLiteral("a, b"));
    EXPECT_EQ(screen.trackAdditionalInfoArray().at(0)->style, 3);
    EXPECT_EQ(screen.numberOfSectionsInTableView(nullptr), 0);

    info->setSourceType(1);
    // A default-constructed QDateTime is invalid, so the end time counts as absent. The start time
    // set earlier is still there, yet its row must go as well, because the source type alone hides
    // it.
    info->setEndTime(QDateTime());
    screen.reloadTrackData();
    EXPECT_FALSE(rowTitles(screen.trackMainInfo()).contains(QStringLiteral("总  耗 时:")));
    EXPECT_FALSE(rowTitles(screen.trackDetailArray()).contains(QStringLiteral("开始时间:")));
    EXPECT_FALSE(rowTitles(screen.trackDetailArray()).contains(QStringLiteral("结束时间:")));

    // Attaching an activity changes the name row to the activity's display name followed by a
    // fixed suffix, and adds rows for the activity's own times. The times are passed as seconds
    // since the epoch.
    info->setActivityInfo(QVariantMap{{QStringLiteral("displayName"), QStringLiteral("spring walk")},
                                      {QStringLiteral("startTime"), fixtures::kT0},
                                      {QStringLiteral("endTime"), fixtures::kT0 + 3600}});
    // Puts a valid end time back, so the rows checked as absent below are not absent merely for
    // want of a time. The source type is still 1 from the step before.
    setTimes(*info, 3600, 3000);
    screen.reloadTrackData();
    EXPECT_EQ(detailOf(screen.trackMainInfo(), QStringLiteral("名       称:")), QStringLiteral("spring walk 的轨迹"));
    EXPECT_TRUE(rowTitles(screen.trackMainInfo()).contains(QStringLiteral("活动开始时间:")));
    EXPECT_FALSE(rowTitles(screen.trackMainInfo()).contains(QStringLiteral("平均速度:")));
    EXPECT_FALSE(rowTitles(screen.trackDetailArray()).contains(QStringLiteral("开始时间:")));
}

TEST_F(TrackDetailScreensTest, ALongPressDropsAPointWithItsPanelAndABlankTapClosesIt)
{
    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("press")));
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page && page->mapView());
    // Two distinct places close together: 0.0003 degrees of latitude is about 33 metres. The test
    // can thus tell a moved point from one that stayed.
    const platform::LocationCoordinate2D first{30.0005, 120.0005}, second{30.0008, 120.0002};
    page->onLongClick(page->mapView(), first);
    ASSERT_TRUE(page->locationPanel() && page->locationInfoView());
    SettingManager &settings = SettingManager::defaultManager();
    // The panel's height depends on which map layers are switched on. The expected value is
    // computed from the live settings with the panel's own function, so it holds whatever an
    // earlier test left in them.
    EXPECT_EQ(page->locationInfoView()->height(),
              LocationInfoPanel::heightForLayers(settings.shouldDisplayContours(), settings.shouldDisplayRoadNetwork()));
    // Waits longer than a plain settle, because the point and the distance line are checked after
    // the panel has had time to appear.
    settle(0.5);
    EXPECT_TRUE(page->hasShowAnypoint());
    EXPECT_TRUE(page->distanceLines());
    {
        // The line from the user to the point is drawn red, so the direction can be read.
        auto *drawn = page->distanceLines()
                          ? dynamic_cast<platform::PolylineRenderer *>(
                                page->mapView()->baseMapView()->rendererForOverlay(page->distanceLines().get()))
                          : nullptr;
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->strokeColor(), QColor(Qt::red));
    }
    EXPECT_TRUE(page->cornerAnnotation());
    // The page's usual controls are hidden while the panel is up, and they must come back when it
    // closes, as checked at the end.
    EXPECT_TRUE(page->subView()->isHidden());
    waitForMaps();
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NewBaseTrackDetailViewController-longpress"));

    QWidget *panel = page->locationInfoView();
    // Keeps the first point, so that it can be compared with its successor and looked for among
    // the map's annotations after the second press.
    const platform::AnnotationPtr before = page->anyPoint();
    page->onLongClick(page->mapView(), second);
    settle(0.5);
    // A second press reuses the open panel but replaces the point. The old annotation has to leave
    // the map, or each press would add one more.
    EXPECT_EQ(page->locationInfoView(), panel);
    EXPECT_NE(page->anyPoint(), before);
    EXPECT_FALSE(page->mapView()->annotations().contains(before));

    // Closing must undo the whole long press: the panel, its view and the point flag go, and the
    // page's controls return.
    page->onClickedMapBlank(page->mapView(), first);
    settle(0.5);
    EXPECT_FALSE(page->locationInfoView());
    EXPECT_FALSE(page->locationPanel());
    EXPECT_FALSE(page->hasShowAnypoint());
    EXPECT_FALSE(page->subView()->isHidden());
}

// A mark tapped while the long-press panel is up is selected once the panel has gone: the bar
// switches to the mark bar then, and its "编辑" edits the mark. A blank tap before the
// selection lands drops it, and the track bar stays.
TEST_F(TrackDetailScreensTest, AMarkTappedWhileThePanelIsUpSwitchesToTheMarkBarWhenItLands)
{
    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("marked")));
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page && page->mapView() && page->trackBottomView());
    waitForMaps();
    ASSERT_EQ(page->markAnnotations().size(), 1);
    // The view is looked up at each use and not stored, since the map owns the annotation views
    // and may replace them between the two passes.
    const auto markView = [&] { return page->mapView()->baseMapView()->viewForAnnotation(page->markAnnotations().first().get()); };
    const platform::LocationCoordinate2D pressed{30.0005, 120.0005};

    // The order of the passes matters. The blank tap comes first and must end with nothing
    // selected, and the second pass then leaves the mark selected, which the edit step after the
    // loop needs.
    for (const bool blankTapMeanwhile : {true, false}) {
        SCOPED_TRACE(blankTapMeanwhile ? "a blank tap before it lands" : "the selection lands");
        page->onLongClick(page->mapView(), pressed);
        settle(0.5);
        ASSERT_TRUE(page->locationInfoView());
        ASSERT_TRUE(markView());
        page->attachClicked(markView());
        // Runs the pending events once and does not settle. That catches the moment when the panel
        // has gone but the selection is still waiting, which a longer wait would skip.
        QApplication::processEvents();
        EXPECT_FALSE(page->locationInfoView()) << "the panel goes first";
        EXPECT_FALSE(page->trackBottomView()->isHidden()) << "nothing is selected yet";
        if (blankTapMeanwhile)
            page->onClickedMapBlank(page->mapView(), pressed);
        // Gives the delayed selection ample time. In the pass with the blank tap it would have
        // landed by now if it had not been dropped.
        settle(0.5);
        if (blankTapMeanwhile) {
            EXPECT_FALSE(page->selectedMark());
            EXPECT_FALSE(page->trackBottomView()->isHidden());
            // The mark bar may not have been created yet in the first pass, so a null bar and a
            // hidden one both count as not shown.
            EXPECT_TRUE(!page->markBottomView() || page->markBottomView()->isHidden());
            EXPECT_FALSE(page->subView()->isHidden());
            continue;
        }
        ASSERT_TRUE(page->selectedMark());
        // The stored track's mark is named after the track, "marked" giving "marked mark". The
        // check proves that the tapped mark and not just some mark was selected.
        EXPECT_EQ(page->selectedMark()->name(), QStringLiteral("marked mark"));
        ASSERT_TRUE(page->markBottomView());
        EXPECT_FALSE(page->markBottomView()->isHidden());
        EXPECT_TRUE(page->trackBottomView()->isHidden());
    }
    platform::NavigationController *navigation = page->navigationController();
    ASSERT_TRUE(navigation);
    // Button 0 of the mark bar is its edit button. Passing the mark bar matters, because the
    // handler serves more than one bar and must act on the mark and not on the track.
    page->bottomClickView(page->markBottomView(), 0);
    settle();
    ASSERT_TRUE(navigation->topViewController());
    // The class is checked by its name, which needs no include of the editor's header. Renaming
    // that class means changing this text too.
    EXPECT_STREQ(navigation->topViewController()->metaObject()->className(), "MarkPointEditorViewController")
        << "the mark bar's edit edits the mark";
}

// With the chart up, a long press waits for the chart to close; a mark tapped or a blank tap
// meanwhile is newer, and the waiting press then drops no point and opens no panel.
TEST_F(TrackDetailScreensTest, ATapWhileTheChartClosesDropsTheWaitingLongPress)
{
    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("marked")));
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page && page->mapView() && page->trackBottomView());
    waitForMaps();
    ASSERT_EQ(page->markAnnotations().size(), 1);
    const platform::LocationCoordinate2D pressed{30.0005, 120.0005};

    // Both newer actions, a mark tap and a blank tap, must cancel the waiting press. Each pass
    // opens the chart afresh and has to leave the track bar showing for the next.
    for (const bool markTapped : {true, false}) {
        SCOPED_TRACE(markTapped ? "a mark tapped" : "a blank tap");
        page->analysisItemTapped();
        settle();
        ASSERT_TRUE(page->analysisItem()->isSelected());
        page->onLongClick(page->mapView(), pressed);
        // The chart's button is released at once while the press itself is still waiting. The test
        // depends on that gap, so nothing settles between the press and the tap that follows.
        ASSERT_FALSE(page->analysisItem()->isSelected()) << "the chart closes first";
        if (markTapped) {
            platform::AnnotationView *markView =
                page->mapView()->baseMapView()->viewForAnnotation(page->markAnnotations().first().get());
            ASSERT_TRUE(markView);
            page->attachClicked(markView);
        } else {
            page->onClickedMapBlank(page->mapView(), pressed);
        }
        settle(0.5);
        EXPECT_FALSE(page->locationInfoView()) << "the press is dropped";
        EXPECT_FALSE(page->hasShowAnypoint());
        if (markTapped) {
            ASSERT_TRUE(page->selectedMark());
            ASSERT_TRUE(page->markBottomView());
            EXPECT_FALSE(page->markBottomView()->isHidden());
            // Deselects the mark again, so the check after this block holds for both passes and
            // the next pass starts with nothing selected.
            page->onClickedMapBlank(page->mapView(), pressed);
            settle(0.5);
        }
        EXPECT_FALSE(page->trackBottomView()->isHidden()) << "unselected, the track bar is back";
    }
    // Nothing newer: the press drops its point once the chart has gone.
    page->analysisItemTapped();
    settle();
    // The counterpart of the loop: with no newer action the same press must go through, which
    // shows that the loop saw a cancelled press and not one that never works while the chart is
    // up.
    page->onLongClick(page->mapView(), pressed);
    settle(0.5);
    EXPECT_TRUE(page->locationInfoView());
    // The panel is checked after the first wait and the point after a second one, since the point
    // may follow the panel with a delay of its own.
    settle(0.5);
    EXPECT_TRUE(page->hasShowAnypoint());
}

// The detail's panel reads the offline stores before it offers a download, as the main map's.
TEST_F(TrackDetailScreensTest, ThePanelsLayerButtonsSayWhatIsStoredBeforeOfferingADownload)
{
    // Loads the same block 401 under both type values. Its box, 120 to 120.1 east and 30 to 30.1
    // north, contains the point used below, so a query at that point finds block 401 in either
    // layer.
    for (int type : {0, 1}) {
        QXXMLParser parser(R"(<c><row Fid="401" TSize="3000" XMin="120" XMax="120.1" YMin="30" YMax="30.1" version="1"/></c>)");
        parser.setType(type);
        ASSERT_TRUE(parser.startParser());
    }
    SettingManager::defaultManager().setShouldDisplayContours(true);
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(true);
    // Pretends there is no network. An attempt to download then ends in a recognizable message and
    // no request leaves the test.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("layers")));
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page && page->mapView());
    const platform::LocationCoordinate2D point{30.0005, 120.0005};
    // Presses one of the panel's buttons for the fixed point, waits briefly and returns the
    // message that came up. The messages are how the test tells which branch was taken.
    const auto answer = [&](int button) {
        page->locationInfoViewDidClickButtonWithType(button, point, QString());
        settle(0.1);
        return testing_support::lastShownMessage(page->view());
    };
    // Nothing is stored for the block yet, so the button goes on towards a download and meets the
    // network error. This is the baseline for the answers below.
    EXPECT_EQ(answer(LocationInfoPanel::Contours), QStringLiteral("网络连接错误，请检查网络设置"));

    // Records block 401 as stored contours, the same number the parsed row gave.
    ContourRegionFileInfo region;
    region.tifID = 401;
    region.updateDate = platform::Clock::now();
    ASSERT_TRUE(ContourRegionFileInfoDataManager::manager()->saveContourRegionFileInfo(region));
    // A block of an area download counts as there while the area is loading.
    auto area = std::make_shared<RoadDownloadProvider>();
    // The road network is recorded as an area of two blocks, 400 and 401, with status 1, the state
    // of an area still loading. Block 401 must be found inside the list, as the area has no record
    // under that single number.
    area->blockIDArray = {400, 401};
    area->totalNum = 2;
    area->status = 1;
    ASSERT_TRUE(RoadDownloadProviderDataManager::manager()->saveRoadDownloadProvider(area));
    // The network is still off. An answer of "already downloaded" instead of the network error
    // therefore proves that the store is read before reachability.
    EXPECT_EQ(answer(LocationInfoPanel::Contours), QStringLiteral("当前区域等高线已经下载"));
    EXPECT_EQ(answer(LocationInfoPanel::RoadNetwork), QStringLiteral("当前区域路网已经下载"));
    // The override is a static setting, so it is cleared here; otherwise the tests that run later
    // would be offline as well.
    InternetReachability::setStatusOverride({});
}

TEST_F(TrackDetailScreensTest, ThePanelSearchesTheTracksAroundItsPoint)
{
    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("around")));
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page && page->mapView());
    const platform::LocationCoordinate2D point{30.0005, 120.0005};
    page->onLongClick(page->mapView(), point);
    // The page returns the panel as a plain widget, and the cast is needed to reach its buttons.
    auto *panel = qobject_cast<LocationInfoView *>(page->locationInfoView());
    ASSERT_TRUE(panel);
    QAbstractButton *around = panel->buttonWithType(LocationInfoPanel::SearchAround);
    ASSERT_TRUE(around);
    EXPECT_FALSE(around->isHidden());
    around->click();
    settle(0.5);
    auto *tracks = qobject_cast<TrackSearchResultViewController *>(page->navigationController()->topViewController());
    ASSERT_TRUE(tracks);
    // The search must be the kind around a point, and its coordinate must be the pressed one. The
    // tolerance of 0.01 degrees is about 1.1 km in latitude, so this checks the place and not
    // exact equality.
    EXPECT_EQ(tracks->searchType(), TrackSearchResultViewController::AroundPoint);
    EXPECT_EQ(tracks->title(), QStringLiteral("周边轨迹"));
    EXPECT_NEAR(tracks->searchCoordinate().latitude, point.latitude, 0.01);
    EXPECT_NEAR(tracks->searchCoordinate().longitude, point.longitude, 0.01);
}

TEST_F(TrackDetailScreensTest, ThePanelAddsItsPointAsAnInterestPointAndSavingClosesIt)
{
    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("poi")));
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page && page->mapView());
    platform::NavigationController *navigation = detail->navigationController();
    // Keeps what the point editor route was called with. The saved callback is kept too, so that
    // the test can play the moment of saving later.
    struct EditorAsked
    {
        platform::ViewController *from = nullptr;
        InterestPointDataPtr point;
        QString title;
        std::function<void(const InterestPointDataPtr &)> saved;
    };
    std::optional<EditorAsked> asked;
    // Stands in for the editor: it records the request and pushes an empty controller. Something
    // has to be on the stack, because saving is expected to pop it.
    PointsRoutes::shared().openPointEditor.install([&](platform::ViewController *from, const InterestPointDataPtr &point,
                                                    const QString &title, std::function<void(const InterestPointDataPtr &)> saved) {
        asked = EditorAsked{from, point, title, std::move(saved)};
        navigation->pushViewController(new platform::ViewController, false);
    });
    page->onLongClick(page->mapView(), {30.0005, 120.0005});
    settle(0.5);
    auto *panel = qobject_cast<LocationInfoView *>(page->locationInfoView());
    ASSERT_TRUE(panel);
    QAbstractButton *add = panel->buttonWithType(LocationInfoPanel::InterestPoint);
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->isHidden()) << "every track detail offers the point as an interest point";

    // Differs from the place pressed above. The new point must therefore take the coordinate
    // handed to the handler and not the one remembered from the press.
    const platform::LocationCoordinate2D gps{30.0006, 120.0007};
    page->locationInfoViewDidClickButtonWithType(LocationInfoPanel::InterestPoint, gps, QStringLiteral("西湖断桥"));
    ASSERT_TRUE(asked && asked->point);
    EXPECT_EQ(asked->from, page);
    EXPECT_EQ(asked->title, QStringLiteral("添加兴趣点"));
    // The coordinate must arrive unchanged, with no conversion on the way, so it is compared at
    // double precision.
    EXPECT_DOUBLE_EQ(asked->point->latitude(), gps.latitude);
    EXPECT_DOUBLE_EQ(asked->point->longitude(), gps.longitude);
    EXPECT_EQ(asked->point->locationInfo(), QStringLiteral("西湖断桥"));
    // The time is compared exactly, which counts on platform::Clock giving the same instant for
    // both reads.
    EXPECT_EQ(asked->point->recordTime(), platform::Clock::now());

    // The panel's share opens the location share under the panel's address.
    QStringList sharedNames;
    ShareRoutes::shared().openLocationShare.install(
        [&](platform::ViewController *from, const platform::LocationCoordinate2D &at, const QString &name) {
            EXPECT_EQ(from, page);
            EXPECT_EQ(at, gps);
            sharedNames << name;
        });
    page->locationInfoViewDidClickButtonWithType(LocationInfoPanel::Share, gps, QStringLiteral("西湖断桥"));
    EXPECT_EQ(sharedNames, QStringList{QStringLiteral("西湖断桥")});
    // Removes the share recorder, which refers to this test's local list.
    ShareRoutes::shared().openLocationShare.install({});

    // Calls the kept callback as the editor would after storing the point. The page must then pop
    // the editor and close the panel that the point came from.
    asked->saved(asked->point);
    settle(0.5);
    EXPECT_EQ(navigation->topViewController(), detail) << "saving pops the editor";
    EXPECT_FALSE(page->locationInfoView()) << "and closes the tool";
}

TEST_F(TrackDetailScreensTest, TheBearingSectorIsMeasuredClockwiseFromUp)
{
    // Screen coordinates grow downwards, so (0, 10) lies below the centre and gives half a turn. A
    // point to the right gives a quarter turn and one to the left three quarters. The left case
    // shows that angles stay positive: it is 3π/2 and not -π/2.
    EXPECT_DOUBLE_EQ(TrackMainViewController::cornerAngle({0, 0}, {10, 0}), M_PI / 2);
    EXPECT_DOUBLE_EQ(TrackMainViewController::cornerAngle({0, 0}, {-10, 0}), 3 * M_PI / 2);
    EXPECT_DOUBLE_EQ(TrackMainViewController::cornerAngle({0, 0}, {0, 10}), M_PI);
}

TEST_F(TrackDetailScreensTest, TagsAreChosenFromHotTagsAndTypedOnesAndSavedBack)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackType(3);
    info->setTrackTag({QStringLiteral("lake")});
    // Hot tags are cached per track type, with the type's number at the end of the key, so type 3
    // cannot show the tags of another type.
    EXPECT_EQ(TrackTagEditViewController::cacheKeyForTrackType(3), QStringLiteral("hottagCacheInfo_3"));
    // The cache has to start empty, or the screen would show remembered tags before any reply has
    // come.
    EXPECT_TRUE(TrackTagEditViewController::hotTagsFromCacheByTrackType(3).isEmpty());

    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    auto *screen = new TrackTagEditViewController;
    screen->setTrackInfo(info);
    bool saved = false;
    screen->setDidSaveBlock([&saved] { saved = true; });
    navigation->pushViewController(screen, false);
    settle();
    EXPECT_TRUE(screen->hotTags().isEmpty());

    TrackAssistObject assist(nullptr);
    // Hands the reply straight to the screen's callback, so no server takes part. The reply must
    // both fill the screen and go into the cache for this track type.
    screen->getRouteTags(assist, QStringList{QStringLiteral("forest"), QStringLiteral("ridge")}, NetworkAssistResponse());
    settle();
    EXPECT_EQ(screen->hotTags(), (QStringList{QStringLiteral("forest"), QStringLiteral("ridge")}));
    EXPECT_EQ(TrackTagEditViewController::hotTagsFromCacheByTrackType(3), screen->hotTags());
    // An empty reply keeps what is shown.
    screen->getRouteTags(assist, QStringList(), NetworkAssistResponse());
    EXPECT_EQ(screen->hotTags().size(), 2);

    // Section 1 holds the hot tags and section 0 the chosen ones. Tapping "forest" twice adds it
    // once: the second tap neither duplicates the tag nor takes it off again.
    screen->didSelectItemAtIndexPath(screen->collectionView(), {1, 0});
    screen->didSelectItemAtIndexPath(screen->collectionView(), {1, 0});
    EXPECT_EQ(screen->selectedTags(), (QStringList{QStringLiteral("lake"), QStringLiteral("forest")}));
    settle();
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackTagEditViewController-state"));
    // A chosen tag's remove mark is an icon, not a letter.
    auto *chosen = dynamic_cast<TrackTagCollectionViewCell *>(screen->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(chosen->deleteMark()->isHidden());
    EXPECT_TRUE(chosen->deleteMark()->text().isEmpty());
    EXPECT_FALSE(chosen->deleteMark()->pixmap().isNull());
    // A tap on a chosen chip removes it.
    screen->didSelectItemAtIndexPath(screen->collectionView(), {0, 0});
    EXPECT_EQ(screen->selectedTags(), QStringList{QStringLiteral("forest")});

    // The text is typed but never confirmed. Saving has to take it in as a tag, or the user would
    // lose the last word typed.
    screen->textField()->setText(QStringLiteral("windy"));
    screen->saveTheTrackInfo();
    EXPECT_TRUE(saved);
    // The result is written into the same info object the screen was given, so the caller sees the
    // new tags without reading them from the screen.
    EXPECT_EQ(info->trackTag(), (QStringList{QStringLiteral("forest"), QStringLiteral("windy")}));
    EXPECT_EQ(screen->retuernSelectedTagArray(), info->trackTag());

    // The next opening shows the remembered hot tags at once.
    TrackTagEditViewController again;
    again.setTrackInfo(info);
    // Asking for the view makes the screen load. No reply is fed to this second screen, so its two
    // hot tags can come only from the cache.
    again.view();
    EXPECT_EQ(again.hotTags().size(), 2);
}

TEST_F(TrackDetailScreensTest, ATagChipShowsItsDeleteMarkOnlyForChosenTags)
{
    TrackTagCollectionViewCell cell;
    cell.resize(80, 30);
    cell.setTrackTag(QStringLiteral("lake"));
    // Style 1 is a chosen tag and shows the delete mark; style 0 hides it. The cell must follow in
    // both directions, since one cell can be used for different tags in turn.
    cell.setStyle(1);
    EXPECT_EQ(cell.tagLabel()->text(), QStringLiteral("lake"));
    EXPECT_FALSE(cell.deleteMark()->isHidden());
    cell.setStyle(0);
    EXPECT_TRUE(cell.deleteMark()->isHidden());
}

namespace {

// A finger's press and release in the middle of a widget.
void trackDetailTap(QWidget *widget)
{
    // The middle of the widget in its own coordinates, using floating-point halves so that odd
    // sizes are not rounded.
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(local);
    // The two last button arguments differ in meaning: the button that caused the event, and the
    // buttons still held after it. A press therefore holds the left button, while the release
    // below names it as the cause but holds none.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST_F(TrackDetailScreensTest, TheCreatorIsShownWithTheProfileAvatarBesideTheName)
{
    KorvaTrackDataPtr data = storedTrack(QStringLiteral("mine"));
    data->trackInfo()->setCreaterName(QStringLiteral("Lin"));
    LocalTrackInfoViewController page;
    page.setTrackData(data);
    page.view()->resize(375, 667);
    page.reloadView();
    // The header is handed over to the caller, who has to delete it. The avatar and its labels are
    // built into it, so they must not be used once it is gone.
    QWidget *header = page.getHeaderView();
    ASSERT_TRUE(page.createrButton());
    EXPECT_EQ(page.createrButton()->parentWidget(), header);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge before
    // the gap of 5. If the places label ends at row 59, the avatar starts at 65.
    EXPECT_EQ(page.createrButton()->geometry(), QRect(10, page.placesLabel()->geometry().bottom() + 1 + 5, 32, 32));
    EXPECT_FALSE(page.createrButton()->profileInfo()) << "no creator id: the placeholder avatar";
    EXPECT_FALSE(page.createrButton()->shownImage().isNull());
    EXPECT_EQ(page.createrLabel()->text(), QStringLiteral("Lin"));
    EXPECT_EQ(page.createrLabel()->x(), page.createrButton()->geometry().right() + 1 + 10);
    // The header ends 8 below the avatar. With the avatar at 65 and 32 high, its last row is 96
    // and the header is 105 high.
    EXPECT_EQ(header->height(), page.createrButton()->geometry().bottom() + 1 + 8);
    delete header;
}

TEST_F(TrackDetailScreensTest, TheCreatorOpensTheirHomePageOnlyWhenTheTrackNamesOne)
{
    QList<qint64> homes;
    QList<KorvaIMBaseUserInfoPtr> records;
    // Two routes lead to a home page, one by user id and one by a full user record. Each gets its
    // own recorder, so the test can tell which of them a tap used.
    ProfileRoutes::shared().openUserHome.install([&homes](platform::ViewController *, qint64 uid) { homes.append(uid); });
    ProfileRoutes::shared().openUserHomeWithUser.install(
        [&records](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { records.append(user); });
    KorvaTrackDataPtr data = storedTrack(QStringLiteral("mine"));
    data->trackInfo()->setCreaterName(QStringLiteral("Lin"));
    LocalTrackInfoViewController page;
    page.setTrackData(data);
    page.view()->resize(375, 667);
    page.reloadView();
    // Owns the header, so it is deleted even when a failed assertion leaves the test early.
    std::unique_ptr<QWidget> header(page.getHeaderView());
    header->show();
    page.createrButton()->click();
    trackDetailTap(page.createrLabel());
    EXPECT_TRUE(homes.isEmpty() && records.isEmpty()) << "no creator id: neither the avatar nor the name opens anything";

    data->trackInfo()->setCreaterId(31);
    // A new header is built after the creator id was set, because the avatar and name take their
    // data when the header is made. From here on the page's button and label are those of the new
    // header.
    header.reset(page.getHeaderView());
    header->show();
    EXPECT_EQ(page.createrButton()->profileInfo()->ID(), 31);
    page.createrButton()->click();
    ASSERT_EQ(records.size(), 1) << "the avatar opens the home with the record it shows";
    // Casts the record to the type the button exposes and compares the pointers: the home page
    // must get the record the avatar shows and not a fresh one.
    EXPECT_EQ(std::static_pointer_cast<KorvaIMProfileBasicInfoProtocol>(records.first()), page.createrButton()->profileInfo());
    trackDetailTap(page.createrLabel());
    EXPECT_EQ(homes, (QList<qint64>{31})) << "the name, by the track's creator id";
    header.reset();
    // An empty function removes each recorder. Both refer to lists that end with this test.
    ProfileRoutes::shared().openUserHome.install({});
    ProfileRoutes::shared().openUserHomeWithUser.install({});
}

TEST_F(TrackDetailScreensTest, TheFirstCreatorIsShownOnlyWhenSomeoneElse)
{
    KorvaTrackDataPtr data = storedTrack(QStringLiteral("shared"));
    KorvaTrackInfoPtr info = data->trackInfo();
    // With the same id for creator and first creator there is nothing extra to tell, so the page
    // keeps its two sections.
    info->setCreaterId(5);
    info->setOriginCreaterId(5);
    LocalTrackInfoViewController page;
    page.setTrackData(data);
    page.reloadTrackData();
    EXPECT_FALSE(page.isNeedDisplayOriginCreater());
    EXPECT_EQ(page.cellDataArr().size(), 2);
    info->setOriginCreaterId(9);
    info->setOriginCreaterName(QStringLiteral("nine"));
    info->setOriginCreaterNickname(QStringLiteral("nina"));
    page.reloadTrackData();
    // The first creator gets a section of its own at the front, which moves the others down by
    // one. Code that addresses rows by fixed section numbers has to allow for that.
    ASSERT_EQ(page.cellDataArr().size(), 3);
    // The nickname follows the name in brackets, "nine" and "nina" giving "nine(nina)".
    EXPECT_EQ(page.cellDataArr().at(0).at(0)->detailText, QStringLiteral("nine(nina)"));

    // The row opens the first creator's home page; the other rows do not.
    QList<qint64> homes;
    ProfileRoutes::shared().openUserHome.install([&homes](platform::ViewController *, qint64 uid) { homes.append(uid); });
    ASSERT_TRUE(page.view() && page.tableView());
    page.reloadTrackData();
    // Section 0 is the first creator and section 2 the last of the three. Exactly one id must be
    // recorded, so the tap in the last section opened nothing.
    page.didSelectRowAtIndexPath(page.tableView(), {0, 0});
    page.didSelectRowAtIndexPath(page.tableView(), {2, 0});
    EXPECT_EQ(homes, QList<qint64>{9});
    ProfileRoutes::shared().openUserHome.install({});
}

namespace {

// The rules of the track information editor: at most eight characters, no symbols, no
// duplicates (silently).
class TagRules : public TagEditorViewDelegate
{
public:
    // Runs before a tag is accepted, and false keeps it out. QString::size counts UTF-16 units, so
    // eight Chinese characters pass while the nine letters of "ninechars" do not. A long tag
    // leaves a message; a duplicate is turned down without one.
    bool tagEditorViewShouldAddTag(TagEditorView *view, const QString &tag) override
    {
        if (tag.size() > 8) {
            messages << QStringLiteral("不能超过八个字");
            return false;
        }
        return !view->tags().contains(tag);
    }
    void tagEditorViewDidAddTag(TagEditorView *, const QString &tag) override { added << tag; }
    void tagEditorViewDidRemoveTag(TagEditorView *, const QString &tag) override { removed << tag; }
    QStringList messages, added, removed;
};

} // namespace

TEST_F(TrackDetailScreensTest, TheTagEditorAddsTypedAndSuggestedTagsAsItsDelegateAllows)
{
    // Declared before the editor, and so destroyed after it, because the editor is handed its
    // address as delegate.
    TagRules rules;
    TagEditorView editor(QRect(0, 0, 300, 100));
    editor.setDelegate(&rules);
    editor.setTags({QStringLiteral("lake")});
    editor.setSuggestedTags({QStringLiteral("lake"), QStringLiteral("forest")});
    editor.sizeToFit();
    const int firstHeight = editor.height();
    // The input row follows the list of chosen tags with a gap of 3; the added 1 makes up for
    // QRect::bottom() naming the last row inside.
    EXPECT_EQ(editor.inputView()->y(), editor.tagListView()->geometry().bottom() + 1 + 3);

    editor.tagField()->setText(QStringLiteral("ninechars"));
    // The return key reports true when there was text to handle, even though the delegate refused
    // that text. With the field empty it reports false, as checked below.
    EXPECT_TRUE(editor.textFieldShouldReturn());
    EXPECT_EQ(rules.messages, QStringList{QStringLiteral("不能超过八个字")});
    EXPECT_EQ(editor.tags(), QStringList{QStringLiteral("lake")});
    editor.tagField()->clear();
    EXPECT_FALSE(editor.textFieldShouldReturn());

    // An already chosen suggestion adds nothing and says nothing.
    editor.suggestTagListView()->chips().at(0)->click();
    EXPECT_EQ(editor.tags(), QStringList{QStringLiteral("lake")});
    EXPECT_EQ(rules.messages.size(), 1);
    // The second suggestion is not chosen yet, so it is added through the same delegate check as a
    // typed tag.
    editor.suggestTagListView()->chips().at(1)->click();
    EXPECT_EQ(editor.tags(), (QStringList{QStringLiteral("lake"), QStringLiteral("forest")}));

    // Five more tags make the list too long for one line of a 300 wide editor, which is what the
    // layout check below needs.
    for (const char *tag : {"river", "valley", "summit", "meadow", "glacier"}) {
        editor.tagField()->setText(QString::fromLatin1(tag));
        editor.addTagButtonTapped();
    }
    // The five typed tags and the one suggestion. "lake" was given through setTags, and tags set
    // that way are not reported as added.
    EXPECT_EQ(rules.added.size(), 6);
    // The height is worked out again from the wrapped list; adding tags changes the contents
    // first.
    editor.sizeToFit();
    // The chosen list wrapped: the input row and the suggestions moved down.
    EXPECT_GT(editor.height(), firstHeight);
    EXPECT_EQ(editor.suggestTagListView()->y(), editor.inputView()->geometry().bottom() + 1);
    testing_support::renderToPng(editor, QStringLiteral("Tracks/TagEditorView-state"));

    // A tap asks, a second tap on the chip deletes it.
    QPushButton *chip = editor.tagListView()->chips().at(0);
    chip->click();
    // After the first click the chip is merely waiting for confirmation and all seven tags are
    // still there: "lake", "forest" and the five typed ones.
    EXPECT_EQ(editor.tagListView()->confirmingChip(), chip);
    EXPECT_EQ(editor.tags().size(), 7);
    chip->click();
    EXPECT_EQ(rules.removed, QStringList{QStringLiteral("lake")});
    EXPECT_FALSE(editor.tags().contains(QStringLiteral("lake")));
}

TEST_F(TrackDetailScreensTest, ATrackOfSeveralSegmentsWithPausesAndRepeatedMarkNumbers)
{
    // The first run has 30 points, 20 m and 5 s apart, and ends at 580 m after 145 s. The second
    // starts at 700 m after 750 s and runs to 1080 m. The numbers checked below follow from these.
    QList<TrackPointRecord> one, two;
    for (int i = 0; i < 30; ++i)
        one.append(fixtures::point(20.0 * i, 100 + i, fixtures::kT0 + 5 * i, 4));
    // The second run starts after a pause of ten minutes.
    for (int i = 0; i < 20; ++i)
        two.append(fixtures::point(700 + 20.0 * i, 130 - i, fixtures::kT0 + 750 + 5 * i, 4));
    TrackPointDataList marks;
    for (int i = 0; i < 3; ++i) {
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setName(QStringLiteral("mark %1").arg(i));
        mark->setCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(300.0 * i), fixtures::kLon0);
        mark->setPointNum(0); // the same number for every mark
        marks.append(mark);
    }
    KorvaTrackInfoPtr info = summary(QStringLiteral("two runs"), KorvaTrackInfo::StoreMarkTrack);
    KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment(one), fixtures::segment(two)}, marks, info);
    // Fills the summary from the points. The pause is set after this call, so that the computed
    // values cannot replace it.
    data->updateTrackInfoWithDataStatistics();
    info->setPausedTime(600);
    ASSERT_TRUE(m_manager->saveTrackData(data));

    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->markPointArray().size(), 3);
    // Marks are found by identity, whatever their numbers say.
    page->selectMark(marks.at(2), data);
    settle();
    // The index is optional, so an unselected page is not confused with the first mark. All marks
    // share number 0, and a search by number would have stopped at index 0 instead of 2.
    ASSERT_TRUE(page->selectedMarkIndex());
    EXPECT_EQ(*page->selectedMarkIndex(), 2);
    EXPECT_EQ(page->selectedMark(), marks.at(2));
    waitForMaps();
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NewLocalTrackDetailViewController-mark"));

    page->analysisItemTapped();
    settle();
    QXAnalysisChartView *chart = page->analysisChartView();
    ASSERT_TRUE(chart);
    ASSERT_FALSE(chart->chartView()->lines().isEmpty());
    // Both runs are charted, the gap between them included in the distance.
    EXPECT_EQ(chart->chartView()->lines().first()->count(), 50);
    // The last point lies 700 + 19 × 20 = 1080 m from the start. Adding up the runs alone would
    // give 960 m, so the 120 m between them must be part of it.
    EXPECT_NEAR(chart->chartView()->lines().first()->lastPoint().distance, 1080, 5);
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NewLocalTrackDetailViewController-chart"));

    // A finger on the chart puts the touched point's marker on the map, with its panel; lifted,
    // the marker goes.
    QXLineChartView *lines = chart->chartView();
    // Three quarters along 1080 m is about 810 m, well inside the second run. The touch therefore
    // also checks that places after the gap map to the right points.
    const QPointF at(lines->width() * 0.75, lines->height() / 2.0);
    // Sends one mouse event at the fixed place and lets the page react. The held buttons are empty
    // for a release and the left one otherwise, as Qt reports them.
    auto touch = [&](QEvent::Type type) {
        QMouseEvent event(type, at, lines->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lines, &event);
        settle();
    };
    touch(QEvent::MouseButtonPress);
    touch(QEvent::MouseMove);
    const ChartLinePtr touched = lines->lines().first();
    ASSERT_TRUE(touched->hasSelection());
    // The selected index is turned back into the charted point, which serves as the reference for
    // the marker's distance and position.
    const ChartPointRecord point = touched->pointAtIndex(quint64(touched->selectIndex()));
    EXPECT_GT(point.distance, 600) << "three quarters along the chart";
    // Keeps its own reference to the marker, so it can still be searched for after the page has
    // let go of it.
    const std::shared_ptr<LocationAnnotation> marker = page->locationAnnotation();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(page->mapView()->annotations().contains(marker));
    EXPECT_FLOAT_EQ(marker->distence(), point.distance);
    // A tolerance of 1e-6 degrees is about 0.1 m, enough to absorb rounding but far less than the
    // 20 m between neighbouring points.
    EXPECT_NEAR(marker->coordinate().latitude, point.point.latitude, 1e-6);
    EXPECT_NEAR(marker->coordinate().longitude, point.point.longitude, 1e-6);
    ASSERT_TRUE(page->pointDetailView());
    EXPECT_TRUE(page->pointDetailView()->isVisible());
    touch(QEvent::MouseButtonRelease);
    EXPECT_FALSE(page->mapView()->annotations().contains(marker));

    detail->showPage(1);
    settle();
    // The rest row needs the pause of 600 seconds set above; without a pause there would be
    // nothing to show.
    const QString rest = detailOf(detail->infoVC()->trackAltitudeArr(), KRLocalizedString(QStringLiteral("休息时间:")));
    EXPECT_FALSE(rest.isEmpty());
}

TEST_F(TrackDetailScreensTest, SplittingATwoRunTrackFilesEachRunInAFolderOfItsName)
{
    KorvaTrackInfoPtr info = summary(QStringLiteral("A"), KorvaTrackInfo::StoreMarkTrack);
    // Two runs of two points each, separated by 450 m and 90 s, the smallest track that splitting
    // by runs can work on.
    KorvaTrackDataPtr data = KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(50, 0, fixtures::kT0 + 10)}),
         fixtures::segment({fixtures::point(500, 0, fixtures::kT0 + 100), fixtures::point(550, 0, fixtures::kT0 + 110)})},
        TrackPointDataList(), info);
    ASSERT_TRUE(m_manager->saveTrackData(data));
    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    platform::NavigationController *navigation = detail->navigationController();
    // A track with several runs asks in an alert first, unlike a track of one run, for which the
    // split screen opens. The alert's other button confirms.
    detail->splitTrack();
    settle();
    QXAlertView *alert = QXAlertView::currentAlert();
    ASSERT_TRUE(alert);
    alert->otherButton()->click();
    settle();
    // Folders and tracks share one listing, so items without a directory are skipped and the
    // folder is picked by the track's name.
    KRDirectoryPtr folder;
    for (const TrackDirectoryItem &item :
         m_manager->itemsInTrackDirectory(m_manager->trackTopDirectory(), StoreRange{0, 2147483647}).value_or(QList<TrackDirectoryItem>()))
        if (item.directory && item.directory->name() == QStringLiteral("A"))
            folder = item.directory;
    ASSERT_TRUE(folder);
    const auto inside = m_manager->itemsInTrackDirectory(folder, StoreRange{0, 2147483647}).value_or(QList<TrackDirectoryItem>());
    EXPECT_EQ(inside.size(), 2);
    // The detail has been popped and just the root that openDetail put below it remains.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(TrackDetailScreensTest, RepairWorksOnACopyAndStoresTheSortedTrack)
{
    KorvaTrackInfoPtr info = summary(QStringLiteral("mixed"), KorvaTrackInfo::StoreMarkTrack);
    // Backed-up status 2 is set on purpose: the repair must clear it, as checked at the end.
    info->setTrackBackUpMarkStatus(2);
    // Fixes out of time order.
    KorvaTrackDataPtr data = KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 0, fixtures::kT0 + 20), fixtures::point(50, 0, fixtures::kT0),
                            fixtures::point(100, 0, fixtures::kT0 + 10)})},
        TrackPointDataList(), info);
    ASSERT_TRUE(m_manager->saveTrackData(data));
    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    int changes = 0;
    const auto token = platform::NotificationCenter::defaultCenter().observe<TrackDataHasBeenChangeNote>(
        [&changes](const TrackDataHasBeenChangeNote &note) { changes += note.trackInfo != nullptr; });
    detail->repairTrack();
    // The repair shows itself in the one progress view, without a cancel: a half-stored track
    // would be worse than waiting.
    const TaskProgressView *progress = TaskProgressView::viewInView(detail->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->task()->state().label, QStringLiteral("正在修复轨迹..."));
    EXPECT_FALSE(progress->task()->isCancellable());
    // The shown track is not touched off the main thread.
    EXPECT_EQ(data->trackSegments().first().pointsSegment()[0].time, fixtures::kT0 + 20);
    // Waits for the change note first and then, below, for the progress view to go. These are two
    // separate events, and the note may come while the view is still closing.
    ASSERT_TRUE(testing_support::waitUntil([&] { QApplication::processEvents(); return changes > 0; }));
    EXPECT_TRUE(testing_support::waitUntil([&] {
        QApplication::processEvents();
        return !TaskProgressView::viewInView(detail->view());
    })) << "the progress view closes once the repaired track is stored";
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    // The screen must have taken over the repaired track, so its data is asked for anew instead of
    // using the old pointer.
    const KorvaTrackDataPtr repaired = detail->trackData();
    ASSERT_TRUE(repaired);
    const TrackPointsSegment points = repaired->trackSegments().first().pointsSegment();
    // The times went in as 20, 0 and 10 seconds past the start and must come out as 0, 10 and 20,
    // so the first and last points settle the order.
    EXPECT_EQ(points[0].time, fixtures::kT0);
    EXPECT_EQ(points[2].time, fixtures::kT0 + 20);
    // The stored points are no longer the ones that were backed up, so the status goes back to 0.
    EXPECT_EQ(repaired->trackInfo()->trackBackUpMarkStatus(), 0);
}

TEST_F(TrackDetailScreensTest, AForeignLinkInAMarkNameOpensWithoutTheUsersCredentials)
{
    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("links")));
    platform::NavigationController *navigation = detail->navigationController();
    // Calls the cell's link handler directly and without a cell, so the decision must rest on the
    // address alone.
    detail->trackDetailVC()->trackMarkDetailCellDidClickLink(nullptr, QStringLiteral("https://elsewhere.example.org/page"));
    settle();
    auto *foreign = qobject_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_TRUE(foreign);
    // auth tells whether the page is opened with the user's credentials, and a foreign host must
    // not receive them.
    EXPECT_FALSE(foreign->auth());
    navigation->popViewController(false);
    settle();
    const QString own = QStringLiteral("https://%1/help").arg(QWebViewController::makerWebHost());
    detail->trackDetailVC()->trackMarkDetailCellDidClickLink(nullptr, own);
    settle();
    auto *ours = qobject_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_TRUE(ours);
    // Credentials go to the maker's own host over https. When no host is configured the comparison
    // expects false, so an empty host must not match the address built from it.
    EXPECT_EQ(ours->auth(), !QWebViewController::makerWebHost().isEmpty());
    // Plain http to the same host gets no credentials either.
    EXPECT_FALSE(QWebViewController::isUrlKorvageWeb(QStringLiteral("http://%1/help").arg(QWebViewController::makerWebHost())));
}

// A track of two runs splits into one track a run in a folder of its name; a split the store
// stops part-way leaves no folder and no part, only the track as it was.
TEST_F(TrackDetailScreensTest, ASplitByRunsIsWholeOrNothing)
{
    // Builds and stores a track of two runs under the given name. EXPECT is used because the
    // lambda returns a value, which gtest's ASSERT does not allow.
    const auto twoRuns = [this](const QString &name) {
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(50, 12, fixtures::kT0 + 10)}),
             fixtures::segment({fixtures::point(500, 10, fixtures::kT0 + 100), fixtures::point(550, 12, fixtures::kT0 + 110)})},
            TrackPointDataList(), summary(name, KorvaTrackInfo::StoreMarkTrack, at(QStringLiteral("2024-05-01 10:00"))));
        data->updateTrackInfoWithDataStatistics();
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    };
    // Counts the stored tracks of the ordinary kind, up to a hundred. Taken before and after the
    // failing split, it shows whether a part was left behind.
    const auto tracks = [this] {
        return m_manager->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, StoreRange{0, 100})
            .value_or(KorvaTrackInfoList())
            .size();
    };
    // Opens the track, starts the split by runs and confirms it. The alert is tested again before
    // use, since EXPECT lets the code go on with a null pointer.
    const auto split = [this](const KorvaTrackDataPtr &data) {
        LocalTrackDetailTransitionViewController *detail = openDetail(data);
        detail->splitMultipleSegmentTrack();
        QXAlertView *alert = QXAlertView::currentAlert();
        EXPECT_TRUE(alert);
        if (alert)
            alert->tapOtherButton();
        settle();
        return detail;
    };

    split(twoRuns(QStringLiteral("两段")));
    const KRDirectoryPtr folder = m_manager->directoryForName(QStringLiteral("两段"), m_manager->trackTopDirectory());
    ASSERT_TRUE(folder);
    // The undisturbed split comes first: one folder with two tracks shows that the refusal below
    // is caused by the trigger alone.
    EXPECT_EQ(m_manager->numberOfItemsInDirectory(folder, false, false), 2u);

    const KorvaTrackDataPtr refused = twoRuns(QStringLiteral("存不全"));
    // Counted after the second track was stored, so it includes that track. The trigger below uses
    // this number as its limit.
    const qsizetype before = tracks();
    const QString table = m_manager->DBDataForTrack(refused->trackInfo(), false)->entityName();
    platform::StorePtr store = m_manager->persistentStoreCoordinator();
    {
        // The first part is stored, the second refused.
        std::lock_guard lock(store->lock());
        // The trigger runs before a row goes in, so it counts the rows already there. With a limit
        // of 4, the first part meets 4 rows and passes, and the second meets 5 and is refused. The
        // split thus fails half-way, with one part really written. The first arg fills both uses
        // of %1 with the table name and the second sets the limit.
        ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseSecond BEFORE INSERT ON \"%1\" WHEN (SELECT count(*) FROM \"%1\") > %2 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(table)
                                    .arg(before)));
    }
    LocalTrackDetailTransitionViewController *detail = split(refused);
    {
        // The trigger is dropped right after the split, so the checks and later work meet a store
        // that accepts rows again.
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseSecond")));
    }
    // The user is told that the split failed. The part that did get stored has to be taken back,
    // so the count equals the earlier one and no folder of that name remains.
    EXPECT_EQ(testing_support::lastShownMessage(detail->view()), QStringLiteral("拆分失败"));
    EXPECT_EQ(tracks(), before) << "no part is left";
    EXPECT_FALSE(m_manager->directoryForName(QStringLiteral("存不全"), m_manager->trackTopDirectory())) << "nor its folder";
    // Reads the track from the store and not from memory. The original must still be there with
    // both runs, so it may not be removed before all its parts are stored.
    ASSERT_TRUE(m_manager->trackDataForTrack(refused->trackInfo()));
    EXPECT_EQ(m_manager->trackDataForTrack(refused->trackInfo())->trackSegments().size(), 2);
}
