// The common data on every map: one more track or mark changes only what changed, so what
// stays keeps its layer, its finished tiles and its annotation view.
#include "Map/Services/Sources/KRMapViewTestSupport.h"

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/PolylineRenderer.h"

#include <QHash>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace map_view_testing;
using platform::AnnotationPtr;
using platform::Overlay;

namespace {

// Counts the tiles drawn for each line, over every map.
struct DrawCounts
{
    // Keyed by the line's address. The counter is shared with the renderers, and being atomic it
    // can be raised from several threads at once.
    std::map<const Overlay *, std::shared_ptr<std::atomic<int>>> counts;
    int of(const Overlay *overlay) const
    {
        const auto it = counts.find(overlay);
        return it == counts.end() ? 0 : it->second->load();
    }
    void reset()
    {
        // Zeroes the counters in place. Clearing the map instead would cut the link to the
        // renderers in use, and a line drawn again would still read as 0.
        for (auto &[overlay, count] : counts)
            *count = 0;
    }
};

// Draws like a normal polyline renderer, but counts each drawMapRect call first, so a redrawn tile
// shows up as a number.
class CountingRenderer : public platform::PolylineRenderer
{
public:
    CountingRenderer(platform::Polyline *line, std::shared_ptr<std::atomic<int>> count)
        : PolylineRenderer(line), m_count(std::move(count))
    {
        setStrokeColor(Qt::red);
        setLineWidth(4);
    }
    void drawMapRect(const platform::MapRect &mapRect, double zoomScale, QPainter &context) override
    {
        ++*m_count;
        PolylineRenderer::drawMapRect(mapRect, zoomScale, context);
    }

private:
    std::shared_ptr<std::atomic<int>> m_count;
};

class KRMapViewCommonDataTest : public MapViewTest
{
protected:
    // The installed function refers to this fixture's draws, so the delegate must not ask for
    // renderers after the fixture is gone.
    void countDraws(RecordingMapDelegate &delegate)
    {
        delegate.makeRenderer = [this](Overlay *overlay) -> std::shared_ptr<platform::OverlayRenderer> {
            auto *line = qobject_cast<platform::Polyline *>(overlay);
            if (!line)
                return nullptr;
            // The counter is made on the first request and reused afterwards, so renderers of the
            // same line on two maps add to one total.
            auto &count = draws.counts[overlay];
            if (!count)
                count = std::make_shared<std::atomic<int>>(0);
            return std::make_shared<CountingRenderer>(line, count);
        };
    }
    DrawCounts draws;
};

// A west-east line at one latitude, reaching 0.15 degrees to either side of the maps' centre at
// 116.05.
std::shared_ptr<TrackPolyline> crossing(double latitude)
{
    return std::shared_ptr<TrackPolyline>(TrackPolyline::polylineWithCoordinates({{latitude, 115.9}, {latitude, 116.2}}));
}

} // namespace

// Ten tracks on two maps at different zooms, then one more shown and hidden: the ten keep
// their renderers and draw nothing again; only the new one draws, on both maps.
TEST_F(KRMapViewCommonDataTest, ShowingOneMoreTrackDrawsOnlyItsTilesOnEveryMap)
{
    RecordingMapDelegate delegate;
    countDraws(delegate);
    auto near = makeMap({40.05, 116.05}, 13);
    auto far = makeMap({40.05, 116.05}, 11);
    near->setDelegate(&delegate);
    far->setDelegate(&delegate);
    KROverlayList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(crossing(40.0 + 0.01 * i));
    KRMapViewData::sharedInstance().addOverlays(ten);
    // Both maps must finish their first drawing before the counts are reset, or late tiles would
    // look like redraws of the ten.
    settle(*near);
    settle(*far);
    std::vector<const platform::OverlayRenderer *> renderers;
    for (const KROverlayPtr &line : ten) {
        ASSERT_GT(draws.of(line.get()), 0);
        // Remembered by address, so a renderer that was replaced by an equal one is noticed later.
        renderers.push_back(near->baseMapView()->rendererForOverlay(line.get()));
    }
    draws.reset();

    // Only 0.005 degrees north of the tenth line at 40.09, so a refresh that spilled over to
    // neighbouring lines would show in their counts.
    const std::shared_ptr<TrackPolyline> eleventh = crossing(40.095);
    KRMapViewData::sharedInstance().addOverlays({eleventh});
    settle(*near);
    settle(*far);
    // The total covers both maps, so one tile on each already makes 2.
    EXPECT_GE(draws.of(eleventh.get()), 2) << "drawn on both maps";
    for (size_t i = 0; i < size_t(ten.size()); ++i) {
        EXPECT_EQ(draws.of(ten[qsizetype(i)].get()), 0) << "line " << i << " was drawn again";
        EXPECT_EQ(near->baseMapView()->rendererForOverlay(ten[qsizetype(i)].get()), renderers[i]) << "line " << i;
    }
    EXPECT_EQ(near->mirroredCommonOverlays().size(), 11);

    KRMapViewData::sharedInstance().removeOverlays({eleventh});
    settle(*near);
    settle(*far);
    EXPECT_FALSE(near->baseMapView()->overlays().contains(eleventh.get()));
    EXPECT_FALSE(far->baseMapView()->overlays().contains(eleventh.get()));
    // The counts have not been reset since before the eleventh line was added, so zero here covers
    // both adding and removing it.
    for (const KROverlayPtr &line : ten)
        EXPECT_EQ(draws.of(line.get()), 0);
    // The data is a shared instance that outlives this test, so the tracks are taken out again.
    KRMapViewData::sharedInstance().removeOverlays(ten);
}

// One more mark of the common data is asked a view for alone; the marks shown keep theirs.
// A removed mark leaves the map without the others being touched.
TEST_F(KRMapViewCommonDataTest, OneMoreCommonMarkLeavesTheShownMarksAndTheirViewsInPlace)
{
    RecordingMapDelegate delegate;
    int viewsAsked = 0;
    // Counts the requests and returns no view of its own. The map still has to supply one, as the
    // check on each shown mark confirms.
    delegate.makeView = [&](const AnnotationPtr &) -> platform::AnnotationView * {
        ++viewsAsked;
        return nullptr;
    };
    auto map = makeMap({40.05, 116.05}, 12);
    map->setDelegate(&delegate);
    // Lays the marks out four to a row, 0.04 degrees apart, with rows 0.03 degrees apart. Mark 10
    // gets row 2, column 2, at (40.06, 116.05), a place none of the first ten uses.
    const auto mark = [](int i) {
        auto made = std::make_shared<platform::PointAnnotation>(
            platform::LocationCoordinate2D{40.0 + 0.03 * (i / 4), 115.97 + 0.04 * (i % 4)});
        made->setGroupTag(QStringLiteral("10"));
        return made;
    };
    KRAnnotationList marks;
    for (int i = 0; i < 10; ++i)
        marks.append(mark(i));
    KRMapViewData::sharedInstance().addAnnotations(marks, KRMapViewData::kTrackMarkPointsGroup);
    // Events are run before the views are looked up, so that work queued by the change has reached
    // the map.
    QCoreApplication::processEvents();
    std::vector<platform::AnnotationView *> views;
    for (const AnnotationPtr &shown : marks) {
        views.push_back(map->baseMapView()->viewForAnnotation(shown.get()));
        ASSERT_TRUE(views.back()) << "every mark on screen";
    }
    // The first ten requests are dropped from the count, so what follows measures only the added
    // mark.
    viewsAsked = 0;

    const AnnotationPtr eleventh = mark(10);
    KRMapViewData::sharedInstance().addAnnotations({eleventh}, KRMapViewData::kTrackMarkPointsGroup);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewsAsked, 1) << "only the new mark's view";
    EXPECT_TRUE(map->baseMapView()->viewForAnnotation(eleventh.get()));
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(map->baseMapView()->viewForAnnotation(marks[qsizetype(i)].get()), views[i]) << "mark " << i;

    viewsAsked = 0;
    // Ten marks remain after this. A map that rebuilt the whole group would ask for their views
    // again, and the count would not stay at 0.
    KRMapViewData::sharedInstance().removeAnnotationsFromGroup({marks.first()}, KRMapViewData::kTrackMarkPointsGroup);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewsAsked, 0);
    EXPECT_FALSE(map->baseMapView()->viewForAnnotation(marks.first().get()));
    EXPECT_EQ(map->baseMapView()->viewForAnnotation(marks[1].get()), views[1]);
    // Empties the group in the shared data, which still holds the ten remaining marks.
    KRMapViewData::sharedInstance().removeAnnotationGroup(KRMapViewData::kTrackMarkPointsGroup);
}
