#include "Tracks/Services/Colors/TrackListFixture.h"

#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/BottomClickView.h"
#include "Controls/Buttons/KRButton.h"
#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
#include "Map/Kit/ToolItems/AnalysisItem.h"
#include "Map/Screens/AnnotationViews/NorthCornorAnnotationView.h"
#include "Map/Screens/AnnotationViews/SelectedPointAnnotationView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/UI/ImageView.h"
#include "Points/PointsRoutes.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Kit/List/TrackListLinks.h"
#include "Tracks/Screens/Detail/AdmixTrackViewController.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Screens/Detail/NewLocalTrackDetailViewController.h"
#include "Tracks/Screens/Detail/PosInfoAnnotationView.h"
#include "Tracks/Screens/Detail/SplitTrackViewController.h"
#include "Platform/UI/UiTestSupport.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>

namespace {

// A pixel of a rendered picture, in the window's points.
QColor pixelAt(const QImage &picture, const QPointF &at)
{
    const QPointF scaled = at * picture.devicePixelRatio();
    return picture.pixelColor(qBound(0, int(scaled.x()), picture.width() - 1), qBound(0, int(scaled.y()), picture.height() - 1));
}

bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// The track detail screens and the screens that change a track on a map, driven as a user
// would: what is drawn on their maps, and what a drag or a press there does.
class TrackDetailMapToolsTest : public TrackListTest
{
protected:
    void SetUp() override
    {
        TrackListTest::SetUp();
        // As start-up does: every screen answers the swipe back.
        GlobalConfig::installGlobalHooks();
    }

    void waitForMaps()
    {
        testing_support::waitUntil([&] {
            platform::Dispatch::waitForGlobalQueues(1000);
            QApplication::processEvents();
            for (platform::MapViewBase *map : m_window->findChildren<platform::MapViewBase *>())
                if (map->isVisible() && map->tileCompositor().pendingCount() > 0)
                    return false;
            return true;
        });
        QApplication::processEvents();
    }

    platform::NavigationController *pushOnStack(platform::ViewController *screen)
    {
        platform::NavigationController *navigation = show(new platform::ViewController);
        navigation->pushViewController(screen, false);
        settle();
        return navigation;
    }

    LocalTrackDetailTransitionViewController *openDetail(const KorvaTrackDataPtr &data)
    {
        auto *detail = qobject_cast<LocalTrackDetailTransitionViewController *>(TrackListLinks::makeTrackDetail()(data));
        EXPECT_TRUE(detail);
        pushOnStack(detail);
        return detail;
    }

    // A stored track of one run northwards from (lat, lon).
    KorvaTrackDataPtr runFrom(const QString &name, double lat, double lon)
    {
        QList<TrackPointRecord> points;
        for (int i = 0; i < 5; ++i) {
            TrackPointRecord p = fixtures::point(400.0 * i, 100, fixtures::kT0 + 200 * i, 2);
            p.latitude += lat - fixtures::kLat0;
            p.longitude = lon;
            points.append(p);
        }
        KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment(points)}, {}, summary(name, KorvaTrackInfo::StoreMarkTrack));
        data->updateTrackInfoWithDataStatistics();
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    static platform::AnnotationView *viewOf(KRMapView *map, const platform::AnnotationPtr &annotation)
    {
        return annotation ? map->baseMapView()->viewForAnnotation(annotation.get()) : nullptr;
    }

    static QPointF inWindow(const QWidget *widget, const QPointF &local = {})
    {
        return widget->mapTo(widget->window(), local);
    }
};

// A drag from the left edge over a track's map, on the map or on its tool buttons there,
// stays on the screen; the same drag over the track's info page goes back a screen.
TEST_F(TrackDetailMapToolsTest, TheSwipeBackNeverStartsOnATrackMap)
{
    enum Start { OnMap, OnToolButton };
    struct Case
    {
        int page;
        Start start;
        bool pops;
    };
    for (const Case &c : {Case{0, OnMap, false}, Case{0, OnToolButton, false}, Case{1, OnMap, true}}) {
        LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("edge %1 %2").arg(c.page).arg(c.start)));
        platform::NavigationController *navigation = detail->navigationController();
        ASSERT_TRUE(navigation);
        detail->showPage(c.page);
        settle();
        NewLocalTrackDetailViewController *page = detail->trackDetailVC();
        ASSERT_TRUE(page && page->mapView() && !page->mapView()->leftToolItems().isEmpty());
        QPointF from(5, inWindow(page->mapView()).y() + page->mapView()->height() / 2.0);
        if (c.start == OnToolButton) {
            QWidget *button = page->mapView()->leftToolItems().first();
            from = inWindow(button, QPointF(15 - inWindow(button).x(), button->height() / 2.0));
            ASSERT_LT(from.x(), 20);
        }
        ui_testing::drag(m_window.get(), from, from + QPointF(300, 0));
        settle();
        EXPECT_EQ(navigation->topViewController() != detail, c.pops) << "page " << c.page << " start " << c.start;
    }
}

// The start and end pins of both tracks carry their track's number, so the four pins tell
// which end is which.
TEST_F(TrackDetailMapToolsTest, TheMergeScreenNumbersEachTracksStartAndEnd)
{
    auto *merge = new AdmixTrackViewController;
    merge->setTrackData(runFrom(QStringLiteral("one"), 30.0, 120.0));
    merge->setTrackData2(runFrom(QStringLiteral("two"), 30.0, 120.012));
    pushOnStack(merge);
    waitForMaps();
    ASSERT_TRUE(merge->mapView());
    QMap<QString, QStringList> badges; // by the pin's kind: names shown
    QList<PosInfoAnnotationView *> pins;
    for (const platform::AnnotationPtr &annotation : merge->mapView()->annotations()) {
        const auto *shown = qobject_cast<const KRPointAnnotation *>(annotation.get());
        const TrackPointDataPtr point = shown ? shown->trackPoint() : nullptr;
        if (!point || (point->pointType() != 1 && point->pointType() != 2))
            continue;
        auto *view = qobject_cast<PosInfoAnnotationView *>(viewOf(merge->mapView(), annotation));
        ASSERT_TRUE(view) << "a start or end pin without its badge";
        EXPECT_FALSE(view->pinView()->image().isNull());
        badges[point->pointType() == 1 ? QStringLiteral("start") : QStringLiteral("end")] << view->name();
        pins.append(view);
    }
    for (QStringList &names : badges)
        names.sort();
    EXPECT_EQ(badges.value(QStringLiteral("start")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(badges.value(QStringLiteral("end")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    const QString path = testing_support::renderToPng(*m_window, QStringLiteral("Tracks/AdmixTrackViewController-badges"));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    for (PosInfoAnnotationView *pin : std::as_const(pins)) {
        // The badge's plate beside its number, and the pin under it.
        const QRectF badge = pin->badgeRect();
        EXPECT_TRUE(near(pixelAt(picture, inWindow(pin, badge.topLeft() + QPointF(3, 8))), Palette::color(PaletteRole::BrandDeep), 60))
            << pin->name().toStdString();
        EXPECT_NE(pixelAt(picture, inWindow(pin, pin->pinView()->geometry().center())), pixelAt(picture, inWindow(pin, QPointF(-30, 60))));
    }
}

// The marker of the picked point shows where the track will be cut; adding marks it shows
// the place of the next mark, neither titled nor fading.
TEST_F(TrackDetailMapToolsTest, TheSplitScreensMarkerIsDrawnForEachMode)
{
    struct Case
    {
        QString flag;
        bool badged;
    };
    for (const Case &c : {Case{QString(), true}, Case{SplitTrackViewController::kAddTextMarkFlag, false}}) {
        auto *split = new SplitTrackViewController;
        split->setTrackData(runFrom(QStringLiteral("cut"), 30.0, 120.0));
        split->setFlagStr(c.flag);
        pushOnStack(split);
        waitForMaps();
        ASSERT_TRUE(split->marker() && split->mapView());
        // A move of the slider takes the marker along the track.
        split->slider()->setValue(2);
        settle();
        platform::AnnotationView *view = viewOf(split->mapView(), split->marker());
        ASSERT_TRUE(view) << c.flag.toStdString();
        EXPECT_TRUE(view->isVisible());
        EXPECT_FALSE(view->graphicsEffect()) << "the marker does not fade";
        auto *badged = qobject_cast<PosInfoAnnotationView *>(view);
        EXPECT_EQ(bool(badged), c.badged);
        if (badged) {
            EXPECT_EQ(badged->name(), QStringLiteral("拆分点"));
            EXPECT_FALSE(badged->pinView()->image().isNull());
        } else {
            EXPECT_TRUE(split->marker()->trackPoint()->name().isEmpty());
            EXPECT_FALSE(view->image().isNull());
        }
        const QString path = testing_support::renderToPng(
            *m_window, QStringLiteral("Tracks/SplitTrackViewController-marker-%1").arg(c.badged ? QStringLiteral("split") : QStringLiteral("mark")));
        const QImage picture(path);
        ASSERT_FALSE(picture.isNull());
        // Something is drawn where the marker stands: the pin differs from the map beside it.
        const QPointF pin = c.badged ? inWindow(badged->pinView(), badged->pinView()->rect().center())
                                     : inWindow(view, QPointF(view->width() / 2.0, view->height() / 3.0));
        const QColor drawn = pixelAt(picture, pin);
        EXPECT_TRUE(near(drawn, c.badged ? Palette::color(PaletteRole::Warning) : Palette::color(PaletteRole::Brand), 70))
            << drawn.name().toStdString();
        split->navigationController()->popViewController(false);
        settle();
    }
}

// While the parts are stored, neither the back button nor the confirm button answers; the
// screen leaves once they are.
TEST_F(TrackDetailMapToolsTest, TheSplitHoldsBothBarButtonsWhileItStores)
{
    auto *split = new SplitTrackViewController;
    split->setTrackData(runFrom(QStringLiteral("cut"), 30.0, 120.0));
    platform::NavigationController *navigation = pushOnStack(split);
    waitForMaps();
    platform::BarButtonItem *back = split->navigationItem()->leftBarButtonItem();
    platform::BarButtonItem *confirm = split->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(back && confirm);
    EXPECT_TRUE(back->isEnabled() && confirm->isEnabled());
    split->slider()->setValue(2);
    split->confirmToSaveTheTrackData();
    // The stored parts are handed back on the main thread, not before these lines.
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(confirm->isEnabled());
    const QPointer<SplitTrackViewController> watched(split);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        platform::Dispatch::waitForGlobalQueues(100);
        QApplication::processEvents();
        return navigation->topViewController() != watched;
    }));
}

// A long press on a track's map points the bearing from the user to the pressed place with
// the violet sector and its degrees, and marks the place with a pin.
TEST_F(TrackDetailMapToolsTest, ALongPressShowsTheBearingSectorAndItsDegrees)
{
    KRLocationService::sharedService().refrashFakeLocation(
        platform::Location({fixtures::kLat0, fixtures::kLon0}, 10, 5, 5, 0, 0, platform::Clock::now()));
    LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("bearing")));
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page && page->mapView());
    waitForMaps();
    // Due east of the user.
    page->onLongClick(page->mapView(), {fixtures::kLat0, fixtures::kLon0 + 0.0005});
    settle(0.5);
    waitForMaps();
    ASSERT_TRUE(page->cornerAnnotation() && page->anyPoint());
    auto *sector = dynamic_cast<NorthCornorAnnotationView *>(viewOf(page->mapView(), page->cornerAnnotation()));
    ASSERT_TRUE(sector) << "the sector is drawn, not a plain pin";
    EXPECT_EQ(sector->bearingText(), QStringLiteral("90º"));
    EXPECT_TRUE(dynamic_cast<SelectedPointAnnotationView *>(viewOf(page->mapView(), page->anyPoint())));

    const QString path = testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NewBaseTrackDetailViewController-bearing"));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    // Inside the quarter from up to east the sector's violet tints the map.
    const QPointF centre = inWindow(sector, QRectF(sector->rect()).center());
    const QColor inside = pixelAt(picture, centre + QPointF(18, -18));
    EXPECT_GT(inside.blue(), inside.green() + 20) << inside.name().toStdString();
    EXPECT_GT(inside.red(), inside.green() + 10) << inside.name().toStdString();
    // West of up is outside it.
    const QColor outside = pixelAt(picture, centre + QPointF(-18, -18));
    EXPECT_LT(outside.blue() - outside.green(), 20) << outside.name().toStdString();
}

// With the chart up, a long press closes the chart first and drops the point after it has
// gone; without it the point drops at once.
TEST_F(TrackDetailMapToolsTest, ALongPressClosesTheChartBeforeTheLocationPanelOpens)
{
    for (bool chartOpen : {true, false}) {
        LocalTrackDetailTransitionViewController *detail = openDetail(storedTrack(QStringLiteral("chart %1").arg(chartOpen)));
        NewLocalTrackDetailViewController *page = detail->trackDetailVC();
        ASSERT_TRUE(page && page->mapView());
        if (chartOpen) {
            page->localTrackAnalysisItemClick();
            settle(0.1);
            ASSERT_TRUE(page->analysisChartView() && page->analysisChartView()->isShowing());
        }
        page->onLongClick(page->mapView(), {30.0005, 120.0005});
        EXPECT_FALSE(page->analysisItem()->isSelected());
        EXPECT_FALSE(page->analysisChartView() && page->analysisChartView()->isShowing());
        EXPECT_EQ(!page->locationInfoView(), chartOpen) << "the panel waits only for a closing chart";
        settle(0.35);
        EXPECT_TRUE(page->locationInfoView()) << chartOpen;
        settle(0.5);
        EXPECT_TRUE(page->hasShowAnypoint()) << chartOpen;
        page->onClickedMapBlank(page->mapView(), {30.0005, 120.0005});
        settle(0.5);
    }
}

// The mark bar saves the chosen mark as an interest point; saving comes back to the track.
TEST_F(TrackDetailMapToolsTest, TheMarkBarSavesTheMarkAsAnInterestPoint)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("poi mark"));
    LocalTrackDetailTransitionViewController *detail = openDetail(data);
    NewLocalTrackDetailViewController *page = detail->trackDetailVC();
    ASSERT_TRUE(page);
    platform::NavigationController *navigation = detail->navigationController();
    struct Asked
    {
        InterestPointDataPtr point;
        QString title;
        std::function<void(const InterestPointDataPtr &)> saved;
    };
    std::optional<Asked> asked;
    PointsRoutes::shared().openPointEditor.install([&](platform::ViewController *, const InterestPointDataPtr &point,
                                                    const QString &title, std::function<void(const InterestPointDataPtr &)> saved) {
        asked = Asked{point, title, std::move(saved)};
        navigation->pushViewController(new platform::ViewController, false);
    });
    const TrackPointDataPtr mark = data->placeMarks().value(0);
    ASSERT_TRUE(mark && page->mapView());
    waitForMaps();
    ASSERT_EQ(page->markAnnotations().size(), 1);
    auto *pin = qobject_cast<MarkPointAnnotationView *>(viewOf(page->mapView(), page->markAnnotations().first()));
    ASSERT_TRUE(pin);
    pin->imageButton()->click();
    settle();
    ASSERT_EQ(page->selectedMark(), mark);
    BottomClickView *bar = page->markBottomView();
    ASSERT_TRUE(bar && bar->isVisible());
    KRButton *save = bar->buttontAtIndex(2);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->titleForState(KRButton::Normal), QStringLiteral("存为兴趣点"));
    EXPECT_FALSE(save->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the item takes taps";
    ui_testing::tap(m_window.get(), inWindow(save, QRectF(save->rect()).center()));
    settle();
    ASSERT_TRUE(asked && asked->point);
    EXPECT_EQ(asked->title, QStringLiteral("添加兴趣点"));
    EXPECT_EQ(asked->point->name(), mark->name());
    EXPECT_NEAR(asked->point->latitude(), mark->coordinate().latitude(), 1e-9);
    EXPECT_NEAR(asked->point->longitude(), mark->coordinate().longitude(), 1e-9);
    asked->saved(asked->point);
    settle(0.5);
    EXPECT_EQ(navigation->topViewController(), detail) << "saving pops the editor";
    PointsRoutes::shared().openPointEditor.install({});
}
