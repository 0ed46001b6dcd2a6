/*
 * Drives the sport record screens with stored records and checks what a user would see: the detail
 * pages, the record list, the choice menu and the summary card. A typical test stores a ride or a
 * summary-only record, opens it through an opener, a route or a direct show, lets pending work
 * settle, then reads the widgets back from the navigation stack. Clicks are often replaced by
 * calls to the handlers, and the effects are read from the track store, the top view controller,
 * the current alert and the last shown message. Routes, the clock, the animation switch and the
 * menu's resource name are shared by the whole process, so a test that changes one for itself puts
 * it back or empties it before ending.
 */
#include "Sport/Screens/SportChoiceView.h"
#include "Sport/Screens/SportDetailSubView.h"
#include "Sport/Screens/SportDetailViewController.h"
#include "Sport/Screens/Figures/SportListViewController.h"
#include "Sport/Screens/SportRecordDataDetailViewController.h"
#include "Sport/Screens/SportRecordOpener.h"
#include "Sport/Screens/SimulateSportDetailViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Containers/SegmentedTabControl.h"
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Menus/MenuButton.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Kit/ToolItems/AnalysisItem.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Platform/Foundation/Clock.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Map/MapRoutes.h"
#include "Share/ShareRoutes.h"
#include "Sport/SportRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Sport/Services/SportScreenSupport.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Store/DBTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Controls/Overlays/ShownMessages.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/NavigationController.h"
#include "support/RefusedTable.h"
#include "support/TestUtilities.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

using platform::Clock;
using sport_test::at;

namespace {

// Adds a fixed time of day, a logged-out account and a ready-made ride to the shared sport
// fixture. Window, navigation stack and `storeRecord()` are inherited.
class SportRecordViewsTest : public SportScreenTest
{
protected:
    void SetUp() override
    {
        SportScreenTest::SetUp();
        // With the clock fixed, the dates used below lie at most nine days in the past, on
        // whatever day the tests run. A test that needs another time must set it after this point.
        Clock::setNow(at("2016-03-10 20:00"));
        sport_test::logOut();
    }
    // A ride with ten fixes, stored with its points.
    static KorvaTrackInfoPtr storeRide(const char *start)
    {
        auto info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("ride"));
        // The sport mark sets the ride apart from plain tracks: the tests count it with
        // `numberOfLocalSports()`, while a track saved from it raises `numberOfLocalTracks()`.
        info->setStoreMark(KorvaTrackInfo::StoreMarkSport);
        info->setSportType(2);
        QByteArray points;
        // The values are chosen so that figures can be worked out by hand. Fixes are 60 seconds
        // apart, so ten of them span 9 minutes; altitude climbs from 10 to 19 metres; 0.001
        // degrees of latitude is about 111 metres, giving a route of roughly one kilometre.
        // Changing the loop breaks the expected texts in the tests below.
        for (int i = 0; i < 10; ++i) {
            TrackPointRecord p;
            p.latitude = 30.0 + i * 0.001;
            p.longitude = 120.0;
            p.altitude = 10 + i;
            p.speed = 5;
            p.horizontalAccuracy = 5;
            p.time = double(at(start).toSecsSinceEpoch() + i * 60);
            char bytes[TrackPointRecord::kSize];
            p.toBytes(bytes);
            // The length is passed explicitly because a binary record may contain zero bytes, and
            // appending a plain C string would stop at the first of them.
            points.append(bytes, TrackPointRecord::kSize);
        }
        auto data = KorvaTrackData::create({TrackSegment(points)}, TrackPointDataList(), info);
        // Has to come before saving, so that the record is stored with the figures worked out from
        // its points and not with blank ones.
        data->updateTrackInfoWithDataStatistics();
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        return info;
    }
};

// Follows one ride from opening to deletion. The deletion comes last because it removes the record
// and closes the screen that the earlier checks read from.
TEST_F(SportRecordViewsTest, ARecordWithPointsOpensItsMapAndFigures)
{
    const KorvaTrackInfoPtr ride = storeRide("2016-03-10 07:00");
    auto *from = show(new KorvaViewController);
    int deleted = 0;
    // The callback runs when the record has been deleted from the opened screen; counting the
    // calls shows that it is neither skipped nor repeated.
    SportRecordOpener::open(from, ride, [&] { ++deleted; });
    settle();
    auto *detail = qobject_cast<SportDetailTransitionController *>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->title(), QStringLiteral("骑行"));
    SportDetailViewController *map = detail->sportDetailVC();
    ASSERT_NE(map->mapView(), nullptr);
    // Route lines are built after the page has opened, so `lines()` may still be empty here.
    // Waiting for the pending count to reach zero keeps the next checks from depending on timing.
    ASSERT_TRUE(testing_support::waitUntil([&] { return map->pendingLineBuilds() == 0; }));
    settle();
    EXPECT_FALSE(map->lines().isEmpty()) << "the route is drawn";
    EXPECT_EQ(map->mapView()->geometry(), QRect(0, 0, map->view()->width(), map->view()->height() - 160))
        << "the map starts right under the tab row";
    EXPECT_EQ(map->typeLabel()->text().trimmed(), KorvaTrackInfo::nameOfSportType(2));
    EXPECT_EQ(map->normalRightItems().size(), 3) << "analysis, kilometre posts, full screen";
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportDetailTransitionController"));

    SportRecordDataDetailViewController *figures = detail->sportRecordDataVC();
    ASSERT_NE(figures, nullptr);
    // Nine gaps of 60 seconds between the ten fixes give 9 minutes. The 19.0 metres below are the
    // altitude of the last fix, 10 + 9.
    EXPECT_EQ(figures->subTitleForMenuId(QStringLiteral("menuId_1_3")), QStringLiteral("9分钟"));
    EXPECT_EQ(figures->subTitleForMenuId(QStringLiteral("menuId_1_9")), QStringLiteral("19.0米"));
    // An id that belongs to no figure gives an empty text instead of failing.
    EXPECT_EQ(figures->subTitleForMenuId(QStringLiteral("nothing")), QString());
    EXPECT_EQ(figures->itemsForSection(0).size(), 6);

    const KorvaTrackDataPtr pure = SportDetailViewController::pureTrackFrom(*detail->sportDetailVC()->trackData());
    ASSERT_TRUE(pure);
    EXPECT_TRUE(pure->trackInfo()->trackName().startsWith(QStringLiteral("骑行 2016-03-10 07:00:00 to ")));
    // Pointers are compared, not contents: if the two tracks shared one segment list, editing the
    // exported track would also change the record on screen.
    EXPECT_NE(pure->trackSegmentsPtr(), detail->sportDetailVC()->trackData()->trackSegmentsPtr()) << "its own copy of the points";

    // `deleteTrack()` only asks; the alert's other button confirms. After that the callback has
    // run once, the store is empty and the stack is back at the screen the record was opened from.
    detail->sportDetailVC()->deleteTrack();
    QXAlertView::currentAlert()->tapOtherButton();
    settle();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 0);
    EXPECT_EQ(navigation->topViewController(), from);
}

// A deletion the store refuses says so and keeps the screen on the record, in the detail of a
// record with points and in the summary card of a hand-entered one; once the store takes it
// the screen closes as before.
TEST_F(SportRecordViewsTest, ARefusedDeletionSaysSoAndStaysOnTheRecord)
{
    struct Case { const char *name; bool withPoints; };
    // Both cases run in one test and share one store. The counts of 1 and then 0 hold for the
    // second case only because the first ends with its record deleted.
    for (const Case &c : {Case{"detail", true}, Case{"summary card", false}}) {
        const KorvaTrackInfoPtr record = c.withPoints
            ? storeRide("2016-03-10 07:00")
            : storeRecord("2016-03-10 07:00", "2016-03-10 07:30", 1, 0, 200, 0, true);
        auto *from = show(new KorvaViewController);
        int deleted = 0;
        SportRecordOpener::open(from, record, [&] { ++deleted; });
        settle();
        platform::ViewController *screen = navigation->topViewController();
        ASSERT_NE(screen, from) << c.name;
        // Starts the deletion in whichever screen is open and confirms it. The lambda reads
        // `screen` at each call, so it may be used only while that screen is still on the stack. A
        // failed ASSERT in here leaves the lambda, not the test, so the checks after the call
        // still run.
        const auto tapDelete = [&] {
            if (auto *detail = qobject_cast<SportDetailTransitionController *>(screen))
                detail->sportDetailVC()->deleteTrack();
            else
                qobject_cast<SimulateSportDetailViewController *>(screen)->deleteMySportTrack();
            ASSERT_NE(QXAlertView::currentAlert(), nullptr);
            QXAlertView::currentAlert()->tapOtherButton();
            settle();
        };
        {
            // The store refuses changes to the track table only while this object lives. The
            // braces end its life before the second attempt, which has to succeed.
            testing_support::RefusedTable refused(TrackDataManager::manager()->persistentStoreCoordinator(),
                                                  QString::fromLatin1(DBTrackInfo::kEntityName));
            tapDelete();
        }
        EXPECT_EQ(deleted, 0) << c.name;
        EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1) << c.name;
        EXPECT_EQ(navigation->topViewController(), screen) << c.name << ": the screen stays";
        // In the detail the message appears on the inner map page, not on the controller that
        // holds both tabs, so the view to search depends on the case.
        QWidget *shown = screen->view();
        if (auto *detail = qobject_cast<SportDetailTransitionController *>(screen))
            shown = detail->sportDetailVC()->view();
        EXPECT_EQ(testing_support::lastShownMessage(shown), QStringLiteral("删除失败")) << c.name;

        tapDelete();
        // A total of 1 after two attempts shows that the refused one did not report a deletion,
        // not even late.
        EXPECT_EQ(deleted, 1) << c.name;
        EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 0) << c.name;
        EXPECT_EQ(navigation->topViewController(), from) << c.name;
        // Clears the screens of this case away, so the next one starts from a bare stack.
        navigation->popToRootViewController(false);
        settle();
    }
}

// The figures page heads its list with the time span and the same summary panel as the map
// page: the five figures with their names, the pace in minutes a kilometre for a ride without
// steps.
TEST_F(SportRecordViewsTest, TheFiguresPageShowsTheSummaryPanelOfTheMapPage)
{
    const KorvaTrackInfoPtr ride = storeRide("2016-03-10 07:00");
    auto *from = show(new KorvaViewController);
    SportRecordOpener::open(from, ride, {});
    settle();
    auto *detail = qobject_cast<SportDetailTransitionController *>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // Stands in for a tap on the second tab. The index is set first because the handler is given
    // the control, not an index. The last argument turns the animation off.
    detail->segmentControl()->setSelectedSegmentIndex(1, false);
    detail->segmentedControlChangedValue(detail->segmentControl());
    settle();
    SportRecordDataDetailViewController *figures = detail->sportRecordDataVC();
    ASSERT_TRUE(figures && figures->tableView());
    platform::TableViewCell *span = figures->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(span, nullptr);
    // The end is the time of the tenth fix: 07:00 plus 9 times 60 seconds.
    EXPECT_EQ(span->textLabel()->text(), QStringLiteral("2016-03-10 07:00 - 07:09"));
    EXPECT_FALSE(span->imageView()->image().isNull()) << "the clock in front of the span";
    platform::TableViewCell *row = figures->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(row, nullptr);
    TrackDetailSubInfoView *panel = SportRecordDataDetailViewController::summaryPanelOf(row);
    ASSERT_NE(panel, nullptr) << "the sport panel, not a line of text";
    EXPECT_EQ(panel->geometry().size(), QSize(375, 120));
    const TrackDetailSubInfoView *onMap = detail->sportDetailVC()->subInfoView();
    ASSERT_NE(onMap, nullptr);
    // Values are compared with the map page's panel instead of literals, so the test fails as soon
    // as the two pages work out or format a figure differently. Only the captions, which come from
    // the localized strings, are spelled out.
    EXPECT_EQ(panel->firLab()->text(), onMap->firLab()->text());
    EXPECT_EQ(panel->firUnitLab()->text(), onMap->firUnitLab()->text());
    const char *names[] = {"运动耗时", "运动匀速", "消耗热量", "平均配速"};
    for (int cell = 0; cell < 4; ++cell) {
        EXPECT_EQ(panel->captionLabel(cell)->text(), KRLocalizedString(QString::fromUtf8(names[cell]))) << cell;
        EXPECT_EQ(panel->valueLabel(cell)->text(), onMap->valueLabel(cell)->text()) << cell;
        // A label can hold the right text and still be clipped or covered, so its visible
        // rectangle is checked as well.
        EXPECT_TRUE(sport_test::shownRect(*panel->valueLabel(cell)).isValid()) << "figure " << cell << " in sight";
    }
    EXPECT_TRUE(panel->valueLabel(3)->text().contains(QStringLiteral("min/km")));
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportRecordDataDetailViewController"));
}

// One ride and one page go through chart, full screen, sharing and saving in turn, and each part
// relies on how the one before left the page: chart closed, full screen off, record still stored.
// Reordering the parts means restoring that state by hand.
TEST_F(SportRecordViewsTest, TheMapPageChartsGoesFullScreenAndSharesItsPicture)
{
    const KorvaTrackInfoPtr ride = storeRide("2016-03-10 07:00");
    auto *from = show(new KorvaViewController);
    SportRecordOpener::open(from, ride, {});
    settle();
    auto *detail = qobject_cast<SportDetailTransitionController *>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    SportDetailViewController *page = detail->sportDetailVC();
    ASSERT_TRUE(testing_support::waitUntil([&] { return page->pendingLineBuilds() == 0; }));

    // The chart follows its item and goes when the figures tab is chosen.
    page->analysisItem()->click();
    settle();
    ASSERT_NE(page->analysisChartView(), nullptr);
    EXPECT_TRUE(page->analysisChartView()->isShowing());
    EXPECT_TRUE(page->analysisItem()->isSelected());
    detail->segmentControl()->setSelectedSegmentIndex(1, false);
    detail->segmentedControlChangedValue(detail->segmentControl());
    settle();
    EXPECT_FALSE(page->analysisChartView()->isShowing());
    EXPECT_FALSE(page->analysisItem()->isSelected());
    detail->segmentControl()->setSelectedSegmentIndex(0, false);
    detail->segmentedControlChangedValue(detail->segmentControl());
    settle();
    EXPECT_FALSE(page->analysisChartView()->isShowing()) << "coming back does not reopen it";

    // Full screen covers the whole window, tab row and bar included, and comes back.
    QXMapView *map = page->mapView();
    page->fullScreenItem()->click();
    settle();
    EXPECT_TRUE(page->isFullScreen());
    // Full screen works by moving the map widget out of the page and into the window. Leaving it
    // has to give the map back to the page's view with its old geometry, which is checked after
    // the second click.
    EXPECT_EQ(map->parentWidget(), window.get());
    EXPECT_EQ(map->geometry(), window->rect());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // `isVisibleTo()` asks whether the panel would show if the page did, so the answer reflects
    // the panel's own hidden state and not whether the page itself is on screen.
    EXPECT_FALSE(page->bottomPanel()->isVisibleTo(page->view()));
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportDetailViewController-fullScreen"));
    page->fullScreenItem()->click();
    settle();
    EXPECT_FALSE(page->isFullScreen());
    EXPECT_EQ(map->parentWidget(), page->view());
    EXPECT_EQ(map->geometry(), QRect(0, 0, page->view()->width(), page->view()->height() - 160));
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(page->bottomPanel()->isVisibleTo(page->view()));
    page->fullScreenItem()->click();
    // Called straight after entering full screen, with nothing settled after it: the long click
    // itself has to bring the map back before it returns.
    page->onLongClick(map, map->centerCoordinate());
    EXPECT_FALSE(page->isFullScreen()) << "the point's panel is not hidden under the map";
    EXPECT_EQ(map->parentWidget(), page->view());

    // Sharing opens the record's share picture in its sport form, with the picture's own
    // one-colour line.
    struct PictureShare
    {
        KorvaTrackDataPtr track;
        bool isSportShare = false;
        // The starting values differ from the expected `true` and 0, so a field left unfilled
        // cannot pass for a correct one.
        qint32 lineStyle = -1;
    };
    QList<PictureShare> pictures;
    // Replaces the real share screen with a recorder that returns no controller, so nothing is
    // presented and only the arguments are kept.
    ShareRoutes::shared().shareTrackPicture.install(
        [&](platform::ViewController *, const KorvaTrackDataPtr &track, bool sport, qint32 style) -> platform::ViewController * {
            pictures.append({track, sport, style});
            return nullptr;
        });
    page->bottomClickView(page->bottomBar(), 0);
    // The recorder refers to the local `pictures`, so the real route has to be back before the
    // test can end. It stands ahead of the ASSERT because a failing ASSERT returns at once and
    // would leave the recorder installed.
    ShareRoutes::install();
    ASSERT_EQ(pictures.size(), 1);
    // Sharing hands over the very track object of the page, whereas saving as a track, below,
    // works on a copy with an empty store id.
    EXPECT_EQ(pictures.first().track, page->trackData());
    EXPECT_TRUE(pictures.first().isSportShare);
    EXPECT_EQ(pictures.first().lineStyle, 0);

    // Saving as a track pushes the editor over the record, with a plain copy: going back says
    // nothing of deleting, as nothing is deleted, and stores nothing.
    TracksRoutes::install();
    const qint64 tracksBefore = TrackDataManager::manager()->numberOfLocalTracks();
    page->bottomClickView(page->bottomBar(), 1);
    settle();
    auto *editor = qobject_cast<TrackInfoEditorViewController *>(navigation->topViewController());
    ASSERT_NE(editor, nullptr) << "pushed onto the record's stack, not presented";
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // The second to last entry is the screen directly below the editor, which shows that the
    // record was kept on the stack and not replaced.
    EXPECT_EQ(navigation->viewControllers().value(navigation->viewControllers().size() - 2), detail);
    EXPECT_EQ(editor->navigationItem()->leftBarButtonItem(), nullptr) << "the back button, no \"取消\"";
    ASSERT_TRUE(editor->trackData());
    EXPECT_EQ(editor->trackData()->trackInfo()->storeID(), QString()) << "a new track, not the record";
    EXPECT_TRUE(editor->trackData()->trackInfo()->trackName().startsWith(QStringLiteral("骑行 ")));
    // False tells the navigation controller not to pop by itself. The editor takes care of
    // leaving, as the record being on top after `settle()` shows.
    EXPECT_FALSE(editor->navigationControllerShouldPopBack());
    settle();
    EXPECT_EQ(QXAlertView::currentAlert(), nullptr) << "no warning of a deletion that does not happen";
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), tracksBefore);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1);

    // Confirming stores the track, returns to the record and says so there.
    page->bottomClickView(page->bottomBar(), 1);
    settle();
    // The editor is fetched anew, since the earlier pointer belongs to the one that was left by
    // going back.
    editor = qobject_cast<TrackInfoEditorViewController *>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    // Read before saving, because saving closes the editor, and the name is still needed for the
    // message expected on the record's page.
    const QString name = editor->changedTrackInfo()->trackName();
    editor->saveTheTrackInfo();
    settle();
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), tracksBefore + 1);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1) << "the sport record stays";
    EXPECT_EQ(testing_support::lastShownMessage(page->view()), QStringLiteral("已保存为轨迹：") + name);
}

// Six days with a run each, plus a hand-entered record on the last of them, are one day more than
// a page holds. The first page therefore covers 6 March back to 2 March, and 1 March arrives only
// with the next page.
TEST_F(SportRecordViewsTest, TheListPagesFiveDaysAndMarksItsSeparators)
{
    for (const char *day : {"2016-03-01", "2016-03-02", "2016-03-03", "2016-03-04", "2016-03-05", "2016-03-06"}) {
        // Both strings are kept in named variables because `constData()` points into them and is
        // valid only as long as they live.
        const QByteArray start = QByteArray(day) + " 07:00", end = QByteArray(day) + " 08:00";
        storeRecord(start.constData(), end.constData(), 1, 5000, 300, 0, false);
    }
    storeRecord("2016-03-06 18:00", "2016-03-06 18:30", 3, 0, 120, 0, true);
    auto *list = show(new SportListViewController);
    ASSERT_EQ(list->trackDataArr().size(), 5);
    EXPECT_EQ(list->trackDataArr().first().value(QStringLiteral("date")).toInt(), 6) << "newest day first";
    EXPECT_EQ(list->headLab()->text(), QStringLiteral("2016.3.6"));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    // The style depends on the row's place: 1 for a row with another below it in the same day, 0
    // for the last row of a day, and 2 for the last row of the last loaded day. Day 0 has two
    // rows, day 4 just one.
    EXPECT_EQ(list->getSepatorStyleWith({0, 0}), 1);
    EXPECT_EQ(list->getSepatorStyleWith({0, 1}), 0);
    EXPECT_EQ(list->getSepatorStyleWith({4, 0}), 2);
    // Within a day the later record comes first, so the one entered for 18:00 is row 0 and the
    // 07:00 run is row 1.
    auto *entered = qobject_cast<SportListCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    auto *run = qobject_cast<SportListCell *>(list->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(entered && run);
    EXPECT_TRUE(entered->placeLabel()->isHidden());
    EXPECT_EQ(run->placeLabel()->text(), QStringLiteral("西湖-----灵隐寺"));
    // 5000 metres become 5.0 kilometres, 07:00 to 08:00 one hour, and 300 is the energy passed to
    // `storeRecord()`.
    EXPECT_EQ(run->summaryLabel()->text(), QStringLiteral("运动5.0公里，耗时1小时，消耗热量300千卡"));
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportListViewController"));

    // Called without a control, so the handler must not depend on its argument. The sixth day is
    // then added to the five already listed.
    list->korvaneLoadMoreControlDidTriggerLoadMore(nullptr);
    EXPECT_EQ(list->trackDataArr().size(), 6);
}

// Goes through the installed route instead of creating the list directly, which also checks the
// flags the route sets on the list it pushes.
TEST_F(SportRecordViewsTest, TheRecordsRouteOpensTheWholeList)
{
    storeRecord("2016-03-06 07:00", "2016-03-06 08:00", 1, 5000, 300);
    auto *from = show(new KorvaViewController);
    MapRoutes::install();
    SportRoutes::install();
    SportRoutes::shared().openSportRecords(from);
    // The shared routes outlive this test, so these two handlers are emptied again. This can
    // happen before `settle()` because the call above has already returned.
    SportRoutes::shared().openSportRecords.install({});
    MapRoutes::shared().openRecordingPanel.install({});
    settle();
    auto *list = qobject_cast<SportListViewController *>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isFromSportViewCTr) << "every record, not one chart unit";
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
    EXPECT_EQ(list->trackDataArr().size(), 1);
}

// Uses the menu without stepping through its animation. The timing of opening and closing has its
// own test further down.
TEST_F(SportRecordViewsTest, TheChoiceMenuHandsOnTheEntryOnceItIsClosed)
{
    QList<qint64> chosen;
    auto *menu = new SportChoiceView;
    menu->showInView(window.get(), QRectF(150, 500, 75, 75), [&](const QVariantMap &item) {
        chosen.append(item.value(QStringLiteral("typeId")).toLongLong());
    });
    settle();
    ASSERT_EQ(menu->items().size(), 6);
    EXPECT_EQ(menu->lines(), 2);
    MenuButton *first = menu->menuButtonAtIndex(0), *fourth = menu->menuButtonAtIndex(3);
    // With three entries to a row, index 3 starts the second row: same x as index 0, larger y. Six
    // entries make the two lines checked above.
    EXPECT_EQ(fourth->x(), first->x()) << "three to a row";
    EXPECT_GT(fourth->y(), first->y());
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportChoiceView"));
    menu->meueButtonClick(menu->menuButtonAtIndex(1));
    // Checked with no `settle()` after the click, so here the entry has to be handed on before the
    // click handler returns.
    ASSERT_EQ(chosen, QList<qint64>{1});

    auto *again = new SportChoiceView;
    // Any call of this callback would append -1, so an unchanged size proves that closing does not
    // report an entry.
    again->showInView(window.get(), QRectF(150, 500, 75, 75), [&](const QVariantMap &) { chosen.append(-1); });
    again->closeButtonClick();
    EXPECT_EQ(chosen.size(), 1) << "closing chooses nothing";
}

// Animation time that moves only when the test moves it, counted from each start of the
// animation timer (which starts again from zero whenever animations resume).
class SteppedAnimationTime : public QAnimationDriver
{
public:
    // While installed, this driver replaces Qt's own animation clock for the whole process. The
    // destructor has to remove it, or later animations would stand still.
    SteppedAnimationTime() { install(); }
    ~SteppedAnimationTime() override { uninstall(); }
    void step(int ms)
    {
        // Animations just started register over two queued calls.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Time moves first, then `advance()` makes the running animations read it, and the last
        // round of events delivers what they queued in response. A single large step can finish
        // one animation but cannot show the stages in between.
        m_elapsed += ms;
        advance();
        QApplication::processEvents();
    }
    // Time since the latest start, not since construction. If 950 ms have been stepped when a new
    // run starts, it begins at 0 and reads 100 after `step(100)`.
    qint64 elapsed() const override { return m_elapsed - m_startedAt; }

protected:
    void start() override
    {
        // The origin is moved before the base class starts the driver, so `elapsed()` already
        // reads 0 for anything that reacts to the start.
        m_startedAt = m_elapsed;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
    qint64 m_startedAt = 0;
};

// Child widgets have no opacity of their own in Qt, as `windowOpacity` applies to windows only, so
// fading goes through a graphics effect and is read back from there.
double opacityOf(QWidget *widget) { return platform::opacityEffect(widget)->opacity(); }

// Opening, the entries grow out of the start button over a quarter second and the title then
// fades in; closing, each entry returns into the button as it fades, and the chosen entry is
// handed on once, after the menu has left the screen.
TEST_F(SportRecordViewsTest, TheChoiceMenuGrowsOutOfTheStartButtonAndReturnsIntoIt)
{
    platform::Animation::setEnabled(true);
    // Turns animations off again even when an ASSERT ends the test early, so that later tests do
    // not run with them on.
    const auto animationsOff = qScopeGuard([] { platform::Animation::setEnabled(false); });
    SteppedAnimationTime time;
    const QRect start(150, 500, 75, 75);
    QList<qint64> chosen;
    // A QPointer turns null when the menu is deleted, which lets the callback and the checks at
    // the end ask whether it still exists.
    QPointer<SportChoiceView> menu = new SportChoiceView;
    menu->showInView(window.get(), QRectF(start), [&](const QVariantMap &item) {
        EXPECT_TRUE(!menu || !menu->parentWidget()) << "handed on only once the menu has left";
        chosen.append(item.value(QStringLiteral("typeId")).toLongLong());
    });
    ASSERT_EQ(menu->items().size(), 6);
    MenuButton *second = menu->menuButtonAtIndex(1);
    // Read before any time has passed: geometry and opacity have to be set to their starting
    // values by `showInView()` itself, or the entries would flash at their final places.
    EXPECT_EQ(second->geometry(), start) << "the entries start in the button";
    EXPECT_EQ(opacityOf(second), 0);
    EXPECT_EQ(opacityOf(menu->titleLabel()), 0);

    // Three steps of 100 ms cross the quarter second of the opening: at 100 and 200 the entries
    // are still moving up, at 300 they have arrived and are opaque. The title is partly visible at
    // 400 and complete at 550.
    time.step(100);
    const QRect growing = second->geometry();
    EXPECT_LT(growing.y(), start.y());
    EXPECT_GT(opacityOf(second), 0);
    EXPECT_LT(opacityOf(second), 1);
    time.step(100);
    EXPECT_LT(second->geometry().y(), growing.y()) << "still on its way";
    time.step(100);
    const QRect shown = second->geometry();
    EXPECT_EQ(opacityOf(second), 1);
    EXPECT_EQ(opacityOf(menu->closeButton()), 1);
    EXPECT_EQ(menu->menuButtonAtIndex(4)->x(), shown.x()) << "three to a row";
    EXPECT_LT(opacityOf(menu->titleLabel()), 1) << "the title fades in after the entries";
    time.step(100);
    EXPECT_GT(opacityOf(menu->titleLabel()), 0);
    EXPECT_LT(opacityOf(menu->titleLabel()), 1);
    time.step(150);
    EXPECT_EQ(opacityOf(menu->titleLabel()), 1);
    EXPECT_EQ(shown, second->geometry());

    menu->meueButtonClick(second);
    // 120 ms into closing, the entry lies between its place in the menu and the button, and is
    // half faded. The further 200 ms below bring the closing to its end.
    time.step(120);
    const QRect returning = second->geometry();
    EXPECT_GT(returning.y(), shown.y());
    EXPECT_LT(returning.y(), start.y());
    EXPECT_GT(opacityOf(second), 0);
    EXPECT_LT(opacityOf(second), 1);
    EXPECT_TRUE(chosen.isEmpty()) << "nothing is handed on while the menu is on screen";
    // Would hand on a second entry, or restart the closing, if the menu still took taps. The list
    // holding exactly one id afterwards shows that the tap is ignored.
    menu->meueButtonClick(menu->menuButtonAtIndex(3)); // a second tap while it closes
    time.step(200);
    EXPECT_EQ(chosen, QList<qint64>{1});
    // `processEvents()` leaves deferred deletions queued when no event loop is running around it,
    // so they are delivered by hand before asking whether the menu is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());

    // The close button, even before the opening has ended: nothing is chosen.
    QPointer<SportChoiceView> again = new SportChoiceView;
    again->showInView(window.get(), QRectF(start), [&](const QVariantMap &) { chosen.append(-1); });
    time.step(100);
    // Clicked 100 ms into the opening, while the entries are still on their way, so closing has to
    // take over from a running animation. A reported entry would show up as -1.
    again->closeButton()->click();
    time.step(300);
    EXPECT_EQ(chosen, QList<qint64>{1});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(again.isNull());
}

// An empty list opens only the blurred background and the close button.
TEST_F(SportRecordViewsTest, AnEmptyChoiceListShowsOnlyTheBackgroundAndTheCloseButton)
{
    const QString kept = SportChoiceView::resourceName();
    // `resourceName()` returns a reference to a shared setting, so this assignment affects any
    // menu created from here on. It has to precede the construction, and the guard below holds its
    // own copy of the old name to put back.
    SportChoiceView::resourceName() = QStringLiteral("no-such-list.plist");
    const auto restore = qScopeGuard([kept] { SportChoiceView::resourceName() = kept; });
    auto *menu = new SportChoiceView;
    menu->showInView(window.get(), QRectF(150, 500, 75, 75), [](const QVariantMap &) {});
    settle();
    EXPECT_TRUE(menu->items().isEmpty());
    EXPECT_TRUE(menu->findChildren<MenuButton *>().isEmpty());
    EXPECT_FALSE(menu->titleLabel()->isVisible());
    EXPECT_TRUE(menu->closeButton()->isVisible());
    // The close button is centred on the start button: a 75 pixel rectangle at 150, 500 has its
    // integer centre at 150 + 37 and 500 + 37.
    EXPECT_EQ(menu->closeButton()->geometry().center(), QPoint(187, 537));
    menu->closeButtonClick();
}

// Checks the static text helpers on their own first, then the card that shows a whole record.
TEST_F(SportRecordViewsTest, TheSummaryCardWritesItsFigures)
{
    struct Distance { float metres; const char *value; const char *unit; };
    // The texts carry markup, and the angle brackets pin the whole number: `>12.3<` would not
    // match 12.34. Precision drops as the distance grows, with 12345 metres shown as 12.3 km and
    // 123456 as 123 km.
    for (const Distance &d : {Distance{950, ">950<", " m"}, Distance{12345, ">12.3<", " km"}, Distance{123456, ">123<", " km"}}) {
        const QString text = SportDetailSubView::distanceText(d.metres);
        EXPECT_TRUE(text.contains(QLatin1String(d.value)) && text.contains(QLatin1String(d.unit))) << d.metres;
    }
    // Speeds come in as metres per second and are shown in kilometres per hour: 2 × 3.6 = 7.20 and
    // 5 × 3.6 = 18. Zero is written as a bare 0.
    EXPECT_TRUE(SportDetailSubView::speedText(2).contains(QStringLiteral(">7.20<")));
    EXPECT_TRUE(SportDetailSubView::speedText(5).contains(QStringLiteral(">18<")));
    EXPECT_TRUE(SportDetailSubView::speedText(0).contains(QStringLiteral(">0<")));

    KorvaTrackInfoPtr record = KorvaTrackInfo::create();
    record->setStartTime(at("2016-03-10 08:00:00"));
    record->setEndTime(at("2016-03-10 09:02:03"));
    record->setPausedTime(180);
    // 08:00:00 to 09:02:03 is 1:02:03, and taking off the 180 paused seconds leaves 59:03.
    EXPECT_EQ(SportDetailSubView::movingTimeText(*record), QStringLiteral("00:59:03"));
    record->setStartTime(at("2016-03-10 10:02:03"));
    record->setEndTime(at("2016-03-10 09:00:00"));
    record->setPausedTime(0);
    // With the times reversed, the length of the span is used without its sign, so the text does
    // not turn negative.
    EXPECT_EQ(SportDetailSubView::movingTimeText(*record), QStringLiteral("01:02:03")) << "an end before the start";

    // The card lives on the stack although the window is its parent. It is destroyed first, at the
    // end of the test, and its destructor takes it out of the window's children, so it is not
    // deleted twice.
    SportDetailSubView card(QRect(0, 0, 375, 110), window.get());
    record->setSportType(2);
    card.refreshDataWith(*record);
    // The card has not been shown yet, so `isVisible()` would be false for both sports. Asking
    // relative to the card tells the hidden label from the shown one.
    EXPECT_FALSE(card.stepCountLab()->isVisibleTo(&card)) << "riding counts no steps";
    record->setSportType(1);
    record->setStepCount(4321);
    // The same card is refreshed from riding to sport type 1, so the step label hidden by the
    // first call has to be brought back by the second.
    card.refreshDataWith(*record);
    EXPECT_TRUE(card.stepCountLab()->isVisibleTo(&card));
    EXPECT_TRUE(card.stepCountLab()->text().contains(QStringLiteral("4321")));
    card.show();
    testing_support::renderToPng(card, QStringLiteral("Sport/SportDetailSubView"));
}

} // namespace
