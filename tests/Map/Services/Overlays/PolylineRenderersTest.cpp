/*
 * Draws line overlays into images, tile by tile as a map would, and checks pixels, arrow places,
 * labels and colours. One group tests the arithmetic directly: arrow spacing, image index,
 * thinning and label steps. Another compares whole tiles: several threads against one, cells
 * against a single painter, and a run against a kept picture. Most drawing goes through one helper
 * that prepares the painter, asks the renderer whether it can draw and then draws. A renderer's
 * own points are relative to its line's first point, so expected places are converted with that in
 * mind.
 */
#include "Map/Services/Overlays/KRArrowPolylineRender.h"
#include "Map/Services/Overlays/KRContourRenderer.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/LabelPolylineRenderer.h"
#include "Map/Services/Terrain/CombinedPolyLine.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

using namespace platform;

namespace {

// Test geometry is placed relative to this value, so subtracting it from a map position and
// multiplying by the scale gives a pixel.
constexpr double kBase = 150'000'000;

QImage drawTile(OverlayRenderer &renderer, const MapRect &tile, double zoomScale, double imageScale = 2)
{
    // Pixels are map points times zoom times image scale: a 512 by 256 tile at zoom 1 and the
    // default scale of 2 gives 1024 by 512.
    QImage image(int(std::lround(tile.width() * zoomScale * imageScale)),
                 int(std::lround(tile.height() * zoomScale * imageScale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // This must come before any drawing, as it sets the painter up to turn the renderer's points
    // into pixels of this tile. If the renderer then declines the tile, the image stays
    // transparent.
    OverlayRenderer::prepareContext(painter, renderer, tile, zoomScale, imageScale);
    if (renderer.canDrawMapRect(tile, zoomScale))
        renderer.drawMapRect(tile, zoomScale, painter);
    return image;
}

// Pixels near white in a square of the image: where an arrow's chevron landed.
int whitePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    // Clipping to the image keeps pixelColor inside its bounds. An area wholly outside becomes
    // empty and counts 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Alpha is tested as well because pixelColor gives unpremultiplied colour, where even
            // a faint white edge pixel reads as full white.
            const QColor c = image.pixelColor(x, y);
            count += c.alpha() > 200 && c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    return count;
}

// The line starts 20 map points into the tile and 128 down, with one more point than segments. A
// length of 250 in 5 segments gives x offsets of 20, 70, 120, 170, 220 and 270.
std::unique_ptr<KRArrowPolyline> eastwardLine(double length, int segments = 1)
{
    std::vector<MapPoint> points;
    for (int i = 0; i <= segments; ++i)
        points.push_back({kBase + 20 + length * i / segments, kBase + 128});
    return std::make_unique<KRArrowPolyline>(points);
}

class PolylineRenderers : public PendariTest
{
};

} // namespace

TEST_F(PolylineRenderers, ArrowsSitEveryHundredPointsAndTurnRoundOnAReversedLine)
{
    // wantX counts from the line's first point, not from kBase, so the 20 points of margin do not
    // appear in it. Positions are in map points while the spacing is in screen points: at zoom
    // 0.5, 100 on screen are 200 on the map, and the line's 125 screen points have room for one
    // arrow.
    struct Case { double zoomScale; int segments; bool reverse; std::vector<double> wantX; double wantAngle; const char *why; };
    const Case cases[] = {
        {1, 1, false, {100, 200}, M_PI / 2, "250 points long: arrows at 100 and 200, pointing east"},
        {1, 1, true, {100, 200}, M_PI / 2 + M_PI, "reversed: the same places, turned by half a turn"},
        {1, 4, false, {100, 200}, M_PI / 2, "the walk carries over from segment to segment"},
        {1, 5, false, {100, 200}, M_PI / 2, "arrows falling on points are placed at them"},
        {1, 250, false, {100, 200}, M_PI / 2, "one point per screen point loses no arrow"},
        {0.5, 1, false, {200}, M_PI / 2, "at half a point per map point they are 200 map points apart"},
    };
    for (const Case &c : cases) {
        auto line = eastwardLine(250, c.segments);
        line->setReverse(c.reverse);
        KRArrowPolylineRender renderer(line.get());
        const auto arrows = renderer.arrowPointsAtZoomScale(c.zoomScale);
        // The sizes must match before the loop below indexes the arrows by the expected count.
        ASSERT_EQ(arrows->size(), c.wantX.size()) << c.why;
        for (size_t i = 0; i < c.wantX.size(); ++i) {
            EXPECT_NEAR((*arrows)[i].point.x(), c.wantX[i], 1e-3) << c.why;
            EXPECT_NEAR((*arrows)[i].point.y(), 0, 1e-9) << c.why;
            EXPECT_NEAR((*arrows)[i].angle, c.wantAngle, 1e-6) << c.why;
        }
    }

    // y grows downwards, so going from 300 to 0 is upwards, the direction from which angles are
    // measured, clockwise.
    std::vector<MapPoint> north{{kBase, kBase + 300}, {kBase, kBase}};
    KRArrowPolyline up(north);
    KRArrowPolylineRender upward(&up);
    ASSERT_FALSE(upward.arrowPointsAtZoomScale(1)->empty());
    EXPECT_NEAR(upward.arrowPointsAtZoomScale(1)->front().angle, 0, 1e-9) << "a line up the screen has angle 0";

    const KRArrowPoint boxed{{3, 4}, 1.5};
    EXPECT_EQ(KRArrowPointValue(valueWithKRArrowPoint(boxed)), boxed);
}

TEST_F(PolylineRenderers, ArrowImagesAreChosenByWholeDegreesAndWrapAtAFullTurn)
{
    // The expected values fit 128 images of 360 / 128 = 2.8125 degrees, with the angle cut to
    // whole degrees first. 180 / 2.8125 = 64; 3 / 2.8125 is just over 1, so image 1; 359.9 becomes
    // 359, which gives 127. -90 counts as 270, image 96, and a full turn must wrap to 0 to stay
    // inside the table.
    struct Case { double radians; int want; const char *why; };
    const Case cases[] = {
        {0, 0, "up"},
        {2 * M_PI, 0, "a full turn is image 0, not one past the table"},
        {M_PI, 64, "down"},
        {KRArrowPolylineRender::DegreesToRadians(90), 32, "right"},
        {-M_PI / 2, 96, "a negative angle counts from 360"},
        {KRArrowPolylineRender::DegreesToRadians(2.8125), 0, "whole degrees first: 2 of them stay in image 0"},
        {KRArrowPolylineRender::DegreesToRadians(3.2), 1, "3 degrees are image 1"},
        {KRArrowPolylineRender::DegreesToRadians(359.9), 127, "the last image"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KRArrowPolylineRender::arrowImageIndexForRadians(c.radians), c.want) << c.why;

    // An empty image would have width 0 and make the comparison below pass for nothing.
    const QImage upright = KRArrowPolylineRender::arrowImageAtRadians(0);
    ASSERT_FALSE(upright.isNull());
    const QImage turned = KRArrowPolylineRender::arrowImageAtRadians(M_PI / 4);
    EXPECT_GT(turned.width(), upright.width()) << "a turned copy is as large as its rotated box";
}

TEST_F(PolylineRenderers, LongColouredLinesAreThinnedFarOutYetKeepTwoThousandSegments)
{
    // The steps fit 1 / zoomScale divided by 32, limited to points / 2,000. At 1/128 that is 4,
    // and at 1/1024 it would be 32 but 10,000 / 2,000 holds it to 5. The limit alone would still
    // let 8,000 points be thinned by 4, so leaving them whole is a separate rule.
    struct Case { double zoomScale; qsizetype points; qsizetype want; const char *why; };
    const Case cases[] = {
        {1.0 / 128, 10000, 4, "10,000 / 4 leaves 2,500 segments"},
        {1.0 / 1024, 10000, 5, "a step of 32 would leave 312: 10,000 / 2,000"},
        {1.0 / 64, 100000, 2, "the first thinned zoom"},
        {1.0 / 32, 100000, 1, "nearer in every point counts"},
        {1.0 / 1024, 8000, 1, "8,000 points are drawn whole"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KRArrowPolylineRender::thinningStep(c.zoomScale, c.points), c.want) << c.why;
}

// A segment's colour is worked out without a QColor, so it must come out as a QColor made from
// it would: every 16-bit step, the halves between them, and values outside 0..1.
TEST_F(PolylineRenderers, APointsColourIsTheEightBitColourAQColorMadeFromItGives)
{
    // The reference result. Clamping first states what rgbaOf has to do with values outside 0 to
    // 1: take the nearer end.
    const auto viaQColor = [](const KRArrowPolylineRender::Color &c) {
        return QColor::fromRgbF(std::clamp(c[0], 0.f, 1.f), std::clamp(c[1], 0.f, 1.f), std::clamp(c[2], 0.f, 1.f),
                                std::clamp(c[3], 0.f, 1.f))
            .rgba();
    };
    // Mismatches are counted and asserted once, as more than 131,000 colours are tried.
    int differ = 0;
    for (int step = 0; step <= 2 * 65535; ++step) {
        // Dividing by 2 * 65535 makes even steps land on 16-bit values and odd ones halfway
        // between, where rounding can go either way. nextafter then tries the closest float on
        // each side.
        const float v = float(step) / (2 * 65535.f);
        const KRArrowPolylineRender::Color c{v, 1 - v, std::nextafter(v, 1.f), std::nextafter(v, 0.f)};
        differ += KRArrowPolylineRender::rgbaOf(c) != viaQColor(c);
    }
    for (const float outside : {-0.5f, -0.f, 1.f, 1.0001f, 7.f}) {
        const KRArrowPolylineRender::Color c{outside, 0.5f, outside, 1};
        differ += KRArrowPolylineRender::rgbaOf(c) != viaQColor(c);
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(PolylineRenderers, ALineOfWidthTwoHasNoArrowsAndOfWidthThreeHasThem)
{
    // Arrows at 100 and 200 along the line, plus the margin of 20, lie at 120 and 220 in the tile.
    const MapRect tile = MapRectMake(kBase, kBase, 512, 256);
    struct Case { double width; bool arrows; };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        auto line = eastwardLine(250);
        KRArrowPolylineRender renderer(line.get());
        renderer.setStrokeColor(Qt::red);
        renderer.setLineWidth(c.width);
        const QImage image = drawTile(renderer, tile, 1);
        // Arrows at 120 and 220 map points from the tile's edge, 256 pixels down, at 2x.
        for (int x : {240, 440})
            EXPECT_EQ(whitePixels(image, QRect(x - 16, 256 - 16, 32, 32)) > 4, c.arrows) << c.width << " at " << x;
        // Pixel 330 is map offset 165, which is 45 points past the first arrow; the box reaches 8
        // map points each way, so neither arrow touches it.
        EXPECT_EQ(whitePixels(image, QRect(330 - 16, 256 - 16, 32, 32)), 0) << "no arrow between them";
        EXPECT_EQ(image.pixelColor(100, 256).red(), 255) << "the line itself";
    }
}

TEST_F(PolylineRenderers, ArrowsKeepTheirPlacesWhileTheZoomSharesAKeyAndTheCacheStaysSmall)
{
    auto line = eastwardLine(2500, 50);
    KRArrowPolylineRender renderer(line.get());
    const auto atOne = renderer.arrowPointsAtZoomScale(1);
    // The same pointer means the cached entry was reused: log2 of 1.002 is about 0.003 of a level,
    // less than 1/128, which is about 0.008.
    EXPECT_EQ(renderer.arrowPointsAtZoomScale(1.002).get(), atOne.get()) << "within 1/128 of a level: one entry";
    // An animated zoom passing through many fractional levels.
    for (int frame = 1; frame <= 40; ++frame)
        renderer.arrowPointsAtZoomScale(std::exp2(-frame / 20.0));
    // The 40 frames were 1/20 of a level apart, so they filled far more entries than the cache
    // keeps. atOne still holds the first result, so a recomputed one cannot share its address and
    // the inequality below is reliable.
    const auto again = renderer.arrowPointsAtZoomScale(1);
    EXPECT_NE(again.get(), atOne.get()) << "old entries make way: at most eight are kept";
    EXPECT_EQ(*again, *atOne) << "and come back the same";
}

TEST_F(PolylineRenderers, PerPointColoursStrokeEachSegmentInItsStartColourOrBlendAlongIt)
{
    // Two segments: red to blue, then blue to a point without a colour.
    std::vector<MapPoint> points{{kBase, kBase + 64}, {kBase + 200, kBase + 64}, {kBase + 400, kBase + 64}};
    KRPolyline line(points);
    // Two colours for three points: the second segment starts at a coloured point and ends at one
    // without.
    const KRArrowPolylineRender::Color colors[] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    const MapRect tile = MapRectMake(kBase, kBase, 512, 128);

    KRArrowPolylineRender stepwise(&line, colors, 2);
    stepwise.setStrokeColor(Qt::green);
    stepwise.setLineWidth(10);
    // With zoom and image scale both 1, a pixel's column is its map offset from the tile's edge.
    const QImage hard = drawTile(stepwise, tile, 1, 1);
    EXPECT_EQ(hard.pixelColor(20, 64), QColor(Qt::red));
    EXPECT_EQ(hard.pixelColor(180, 64), QColor(Qt::red)) << "the whole segment in its start colour";
    EXPECT_EQ(hard.pixelColor(350, 64), QColor(Qt::green)) << "beyond the colours: the stroke colour";
    // Away from the arrows at 100, 200 and 300.
    EXPECT_GT(qAlpha(hard.pixel(150, 64 + 3)), 200) << "8 points wide (10 x 0.8) at 1x";
    // A width of 8 reaches 4 pixels to either side of row 64, so row 67 is covered and row 70 is
    // clear.
    EXPECT_EQ(qAlpha(hard.pixel(150, 64 + 6)), 0);

    KRArrowPolylineRender smooth(&line, colors, 2);
    smooth.setStrokeColor(Qt::green);
    smooth.setLineWidth(10);
    smooth.setSmoothColorJoin(true);
    const QImage blended = drawTile(smooth, tile, 1, 1);
    // Pixel 150 is three quarters of the way along the 200-point first segment, so red has fallen
    // to 255 / 4, about 64, and blue has risen to about 191.
    const QColor threeQuarters = blended.pixelColor(150, 64);
    EXPECT_NEAR(threeQuarters.red(), 64, 6);
    EXPECT_NEAR(threeQuarters.blue(), 191, 6);
    EXPECT_GT(blended.pixelColor(10, 64).red(), 240);
    EXPECT_GT(blended.pixelColor(185, 64).blue(), 225);
}

TEST_F(PolylineRenderers, ALabelLineShowsItsLabelOnlyWhenLongEnoughAndDriftsAlongIt)
{
    // Position 0 counts from the first point, 1 from the middle and 2 from the last, and drift is
    // added along the line: 250 - 100 = 150, 0 + 50 = 50, 250 / 2 = 125. The length limit is in
    // screen points, which equal map points at zoom 1.
    struct Case { double length; quint32 position; double drift; bool shown; double wantX; const char *why; };
    const Case cases[] = {
        {150, 1, 0, false, 0, "150 points are below the default 200"},
        {250, 2, -100, true, 150, "100 points back from the last point"},
        {250, 0, 50, true, 50, "50 points on from the first point"},
        {250, 1, 0, true, 125, "halfway by default"},
    };
    for (const Case &c : cases) {
        KRPolyline line({{kBase, kBase}, {kBase + c.length, kBase}});
        LabelPolylineRenderer renderer(&line);
        renderer.setLabelPosition(c.position);
        renderer.setDrift(c.drift);
        const auto centre = renderer.labelCenterAtZoomScale(1);
        ASSERT_EQ(centre.has_value(), c.shown) << c.why;
        if (centre) {
            EXPECT_NEAR(centre->x(), c.wantX, 1e-3) << c.why;
        }
    }
    KRPolyline far({{kBase, kBase}, {kBase + 250, kBase}});
    LabelPolylineRenderer zoomedOut(&far);
    EXPECT_FALSE(zoomedOut.labelCenterAtZoomScale(0.5)) << "125 screen points at half the zoom";
    // At zoom 0 the line has no length on screen, so no label is given.
    EXPECT_FALSE(zoomedOut.labelCenterAtZoomScale(0));
}

TEST_F(PolylineRenderers, ALabelLineIsDashedAndItsBoxFilledInTheStrokeColour)
{
    KRPolyline line({{kBase + 20, kBase + 100}, {kBase + 420, kBase + 100}});
    LabelPolylineRenderer renderer(&line);
    renderer.setStrokeColor(QColor(0, 160, 255));
    renderer.setLineWidth(2);
    renderer.setLabelPosition(2);
    // The label's centre is 100 points back from the end at 420, so x = 320; the checks for the
    // box and the text are placed around it.
    renderer.setDrift(-100);
    renderer.setText(QStringLiteral("1.2km"));
    renderer.setCornerRadius(6);
    const QImage image = drawTile(renderer, MapRectMake(kBase, kBase, 512, 256), 1, 1);

    // Dashes of 15 points from the first point: on over 20..35, off over 35..50.
    EXPECT_GT(qAlpha(image.pixel(27, 100)), 200);
    EXPECT_EQ(qAlpha(image.pixel(42, 100)), 0);
    EXPECT_EQ(image.pixelColor(320 - 30, 100), QColor(0, 160, 255)) << "the box around the centre, beside the text";
    // Dark pixels are counted in an area of 40 by 16 around the centre, so the check does not
    // depend on the exact shape of the font.
    int dark = 0;
    for (int x = 300; x < 340; ++x)
        for (int y = 92; y < 108; ++y)
            dark += image.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 10) << "black text at the label's centre";
}

TEST_F(PolylineRenderers, ContourLabelsGoOnEveryFifthOrThirdLineWhenATileHoldsMany)
{
    // The step grows with the number of lines, so a crowded tile keeps few labels. Above 120 lines
    // it is a fifth of the count, rounded down: 150 gives 30 and 121 gives 24. Above 70 it is a
    // third: 120 gives 40 and 71 gives 23. 70 lines give 1, and no lines give 0.
    struct Case { qsizetype lines; qsizetype want; };
    for (const Case c : {Case{150, 30}, Case{121, 24}, Case{120, 40}, Case{71, 23}, Case{70, 1}, Case{1, 1}, Case{0, 0}})
        EXPECT_EQ(KRContourRenderer::labelLineStep(c.lines), c.want) << c.lines << " lines";

    // 150 one-point lines on a grid: a point draws no stroke, so ink comes only from labels.
    QList<QByteArray> records;
    std::vector<QPoint> places;
    for (int i = 0; i < 150; ++i) {
        // A grid of 15 columns 64 apart and 10 rows 96 apart: offsets run from 40 to 936 across
        // and 40 to 904 down, inside the 1024 tile.
        const double x = kBase + 40 + (i % 15) * 64, y = kBase + 40 + (i / 15) * 96;
        const double point[] = {x, y};
        records.append(CombinedPolyLine::lineRecord(100 + i, point, 1));
        places.emplace_back(40 + (i % 15) * 64, 40 + (i / 15) * 96);
    }
    CombinedPolyLine lines(records);
    lines.setLineColor(Qt::black);
    const auto renderer = lines.renderer();
    const double zoomScale = 1.0 / 16; // labels of about 32 map points at this zoom
    const MapRect tile = MapRectMake(kBase, kBase, 1024, 1024);
    // 1024 / 16 * 8 makes an image of 512 by 512 pixels, so one map point is half a pixel.
    const QImage image = drawTile(*renderer, tile, zoomScale, 8);
    const double size = KRContourRenderer::labelFontSize(zoomScale);
    // The font size is in map points, so above 16 means more than 8 pixels here, enough for the
    // text to leave solid ink.
    ASSERT_GT(size, 16);
    for (int i = 0; i < 150; ++i) {
        // The label box starts one font size left of the point and half of one above it.
        const QPointF corner = (QPointF(places[size_t(i)]) - QPointF(size, size / 2)) * zoomScale * 8;
        const QRect box(corner.toPoint(), QSize(int(size * zoomScale * 8 * 1.5), int(size * zoomScale * 8)));
        int ink = 0;
        // The bounds test comes before pixel(), so a box that reaches past the image is read only
        // where it overlaps.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ink += image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) > 128;
        EXPECT_EQ(ink > 0, i % 30 == 0) << "line " << i;
    }
}

TEST_F(PolylineRenderers, AContourTileDrawsTheSameAfterTheScreenDroppedItsLines)
{
    // Tiles are drawn on workers while a finished download replaces the screen's contours.
    QList<QByteArray> records;
    for (int i = 0; i < 4; ++i) {
        const double points[] = {kBase + 40, kBase + 100 + i * 200, kBase + 900, kBase + 180 + i * 200};
        records.append(CombinedPolyLine::lineRecord(500 + 10 * i, points, 2));
    }
    // Held by a unique pointer so that reset() below really destroys the lines while the renderer
    // lives on. The second drawing then works only if the renderer keeps what it needs by itself.
    auto lines = std::make_unique<CombinedPolyLine>(records);
    lines->setLineColor(Qt::black);
    const std::shared_ptr<OverlayRenderer> renderer = lines->renderer();
    const MapRect tile = MapRectMake(kBase, kBase, 1024, 1024);
    const QImage before = drawTile(*renderer, tile, 1.0 / 4);
    lines.reset();
    const QImage after = drawTile(*renderer, tile, 1.0 / 4);
    // Two blank images would also be equal, so the first one is shown to hold ink before they are
    // compared.
    int ink = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            ink += qAlpha(before.pixel(x, y)) > 128;
    EXPECT_GT(ink, 100) << "the lines and their labels were drawn";
    EXPECT_EQ(after, before);
}

TEST_F(PolylineRenderers, ATwoColourTrackWithArrowsAndALabelLineRendersToAPicture)
{
    // A curving track, red to green by point, with arrows; and a guide line to a target.
    std::vector<MapPoint> points;
    std::vector<KRArrowPolylineRender::Color> colors;
    // 400 points with t from 0 to 1; dividing by n - 1 makes the last one exactly 1, so the
    // colours run from pure red to pure green.
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        const double t = i / double(n - 1);
        points.push_back({kBase + 40 + 420 * t, kBase + 250 + 150 * std::sin(t * 5)});
        colors.push_back({float(1 - t), float(t), 0, 1});
    }
    KRArrowPolyline track(points);
    KRArrowPolylineRender trackRenderer(&track, colors.data(), qsizetype(colors.size()));
    trackRenderer.setStrokeColor(Qt::red);
    trackRenderer.setLineWidth(6);
    trackRenderer.setSmoothColorJoin(true);
    // Matches drawTile's default image scale of 2.
    trackRenderer.setContentScaleFactor(2);
    // The guide line starts where the track ends, so it overlays the last track pixels; the end
    // colour is sampled a little before that.
    KRPolyline guide({points.back(), {kBase + 60, kBase + 60}});
    LabelPolylineRenderer guideRenderer(&guide);
    guideRenderer.setStrokeColor(QColor(30, 120, 255));
    guideRenderer.setLineWidth(1.5);
    guideRenderer.setLabelPosition(2);
    guideRenderer.setDrift(-80);
    guideRenderer.setText(QStringLiteral("532 m"));
    guideRenderer.setCornerRadius(8);

    // Four 256-point tiles at 2x put together, as the map does.
    QImage picture(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(238, 234, 226));
    {
        // The inner block ends this painter before the picture is read below.
        QPainter composite(&picture);
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 2; ++tx) {
                const MapRect tile = MapRectMake(kBase + tx * 256, kBase + ty * 256, 256, 256);
                QImage tileImage = drawTile(trackRenderer, tile, 1);
                {
                    // The guide goes on top of the finished track tile with a painter of its own,
                    // prepared for the guide renderer, since the two lines start at different
                    // points. The block ends it before the tile is copied into the picture.
                    QPainter painter(&tileImage);
                    OverlayRenderer::prepareContext(painter, guideRenderer, tile, 1, 2);
                    guideRenderer.drawMapRect(tile, 1, painter);
                }
                // A tile of 256 map points is 512 pixels wide at 2x, hence the offsets.
                composite.drawImage(tx * 512, ty * 512, tileImage);
            }
    }
    const auto arrows = trackRenderer.arrowPointsAtZoomScale(1);
    ASSERT_GE(arrows->size(), 4u);
    for (const KRArrowPoint &arrow : *arrows) {
        // Arrow points are relative to the track's start: they are turned back into map points,
        // taken from kBase and doubled to give a pixel in the joined picture.
        const QPointF at = (trackRenderer.mapPointForPoint(arrow.point).x - kBase) * QPointF(2, 0)
            + QPointF(0, (trackRenderer.mapPointForPoint(arrow.point).y - kBase) * 2);
        EXPECT_GT(whitePixels(picture, QRect(at.toPoint() - QPoint(12, 12), QSize(24, 24))), 4)
            << "an arrow at " << at.x() << "," << at.y();
    }
    // Short of the end, where the guide line starts.
    const double late = (n - 12) / double(n - 1);
    // Pixel (80, 500) is map offset (40, 250), the track's first point, where t is 0 and the
    // colour is red.
    const QColor start = picture.pixelColor(80, 500);
    const QColor end = picture.pixelColor(int(2 * (40 + 420 * late)), int(2 * (250 + 150 * std::sin(late * 5))));
    EXPECT_GT(start.red(), 200);
    EXPECT_LT(start.green(), 60);
    EXPECT_GT(end.green(), 150);

    QLabel view;
    view.setPixmap(QPixmap::fromImage(picture));
    view.resize(picture.size());
    EXPECT_FALSE(testing_support::renderToPng(view, QStringLiteral("two_colour_track_with_arrows")).isEmpty());
}

TEST_F(PolylineRenderers, ColouredTilesWithArrowsDrawnFromSeveralThreadsMatchOneByOne)
{
    // 30,000 points over 900 map points put many short segments in a tile, so the drawings have
    // time to overlap between threads.
    std::vector<MapPoint> points;
    std::vector<KRArrowPolylineRender::Color> colors;
    for (int i = 0; i < 30000; ++i) {
        points.push_back({kBase + i * 0.03, kBase + 512 + 380 * std::cos(i / 1500.0)});
        colors.push_back({float(i % 7) / 6, 0.3f, float(i % 5) / 4, 1});
    }
    KRArrowPolyline line(points);
    // Makes a fresh renderer each time, so the one-by-one run cannot reuse anything the threaded
    // run left in the shared one. The colours and the line are captured by reference and outlive
    // both renderers.
    auto makeRenderer = [&] {
        auto renderer = std::make_unique<KRArrowPolylineRender>(&line, colors.data(), qsizetype(colors.size()));
        renderer->setStrokeColor(Qt::red);
        renderer->setLineWidth(5);
        return renderer;
    };
    const auto shared = makeRenderer();
    std::vector<MapRect> tiles;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tiles.push_back(MapRectMake(kBase + x * 256, kBase + y * 256, 256, 256));
    // Sized before the threads start: a worker writes just to the slots it claims, so the vector
    // needs no lock.
    std::vector<QImage> together(tiles.size());
    {
        std::atomic<size_t> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&] {
                // next++ is atomic and gives its old value, so an index goes to one worker. A
                // worker stops when its index reaches 16, the number of tiles.
                for (size_t i; (i = next++) < tiles.size();)
                    together[i] = drawTile(*shared, tiles[i], 1);
            });
        // The images are read only after the joins, which make the workers' writes visible here.
        for (std::thread &worker : workers)
            worker.join();
    }
    // Drawing with this second renderer on one thread gives the reference.
    const auto alone = makeRenderer();
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(together[i], drawTile(*alone, tiles[i], 1)) << "tile " << i;
}

// A long coloured track in tiles at three zooms, blended and stepped: one far out where it
// is thinned, one where short segments take their middle colour and longer ones blend, one up
// close. The tiles are compared byte for byte with the picture kept beside this file, so a
// faster drawing must still put down every pixel as before.
TEST_F(PolylineRenderers, ColouredTrackTilesMatchTheirKeptPicture)
{
    const int n = 12000;
    // The middle of the widest view, which covers 256 * 128 = 32,768 map points; the curve stays
    // within 15,040 of it, so the whole track fits.
    const double centre = kBase + 16384;
    std::vector<MapPoint> points;
    std::vector<KRArrowPolylineRender::Color> colors;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        points.push_back({centre + 15000 * std::sin(3 * t) + 40 * std::sin(i * 0.31),
                          centre + 15000 * std::sin(2 * t + 0.4) + 40 * std::cos(i * 0.17)});
        // Quick and slow changes, jumps every 1500 points and a see-through stretch.
        colors.push_back({float(0.5 + 0.5 * std::sin(i * 0.02)), float(0.5 + 0.5 * std::sin(i * 0.0031 + 1)),
                          (i / 1500) % 2 ? 0.9f : 0.1f, i > 7000 && i < 8000 ? 0.6f : 1.f});
    }
    // The renderer gets 400 fewer colours than points, so the rest of the track is drawn without
    // point colours.
    colors.resize(n - 400); // the last stretch in the stroke colour
    KRArrowPolyline line(points);

    struct View { double zoomScale; MapPoint origin; };
    // Where the see-through stretch ends, and a stretch of quick changes.
    const MapPoint middle = points[7950], close = points[3000];
    // The second and third views are centred on their points: 256 * 16 = 4096 map points wide less
    // half is 2048, and 256 less half is 128. floor gives them whole origins.
    const View views[] = {
        {1.0 / 128, {kBase, kBase}},
        {1.0 / 16, {std::floor(middle.x) - 2048, std::floor(middle.y) - 2048}},
        {1, {std::floor(close.x) - 128, std::floor(close.y) - 128}},
    };
    const int side = 512;
    // Three views side by side, stepped colours in the upper row and blended ones in the lower.
    QImage atlas(side * 3, side * 2, QImage::Format_ARGB32_Premultiplied);
    for (int smooth = 0; smooth < 2; ++smooth) {
        KRArrowPolylineRender renderer(&line, colors.data(), qsizetype(colors.size()));
        renderer.setStrokeColor(QColor(200, 30, 160));
        renderer.setLineWidth(4);
        renderer.setContentScaleFactor(2);
        renderer.setSmoothColorJoin(smooth == 1);
        for (int v = 0; v < 3; ++v) {
            const double extent = 256 / views[v].zoomScale;
            const QImage tile =
                drawTile(renderer, MapRectMake(views[v].origin.x, views[v].origin.y, extent, extent), views[v].zoomScale);
            // The row copies below rely on this size: 512 pixels of 4 bytes, placed v * 2048 bytes
            // into the atlas row.
            ASSERT_EQ(tile.size(), QSize(side, side));
            for (int y = 0; y < side; ++y)
                std::memcpy(atlas.scanLine(smooth * side + y) + v * side * 4, tile.constScanLine(y), size_t(side) * 4);
        }
    }
    // The premultiplied bytes as they are: a PNG of straight alpha would round the faint
    // pixels of the edges.
    const QImage raw = QImage(atlas.constBits(), atlas.width(), atlas.height(), atlas.bytesPerLine(),
                              QImage::Format_ARGB32)
                           .copy();
    const QString kept = QStringLiteral(PENDARI_OVERLAY_FIXTURES "/coloured_track_tiles.png");
    const QImage want(kept);
    // A picture that could not be read is null and counts as different, so this run's tiles are
    // saved before the assertion below can end the test.
    const bool same = !want.isNull() && want.convertToFormat(QImage::Format_ARGB32) == raw;
    if (!same)
        raw.save(QDir(testing_support::testOutputFolder()).filePath(QStringLiteral("coloured_track_tiles.png")));
    ASSERT_FALSE(want.isNull()) << "no picture at " << kept.toStdString();
    EXPECT_TRUE(same) << "the tiles differ from the kept picture; this run's is in the test output folder";
}

// A tile of hundreds of strokes is drawn in cells on several threads. A scribble up and down
// the whole tile puts strokes across every cell's edge, see-through so that their order
// shows, with sharp mitred turns reaching far past their points and runs of one colour. A
// painter with a clip draws it the one-painter way, stroke after stroke, for comparison; the
// line is too thin for arrows, which a clip may place differently.
TEST_F(PolylineRenderers, AColouredTileDrawnInCellsMatchesOnePainterDrawingIt)
{
    // The points advance 0.27 at a time across the tile and swing 126 up and down around its
    // middle, so neighbouring strokes overlap heavily.
    std::vector<MapPoint> points;
    std::vector<KRArrowPolylineRender::Color> colors;
    for (int i = 0; i < 900; ++i) {
        points.push_back({kBase + 4 + i * 0.27 + 3 * std::sin(i * 1.7), kBase + 128 + 126 * std::sin(i * 0.9)});
        // Three points in a row share a colour, and one run in four is opaque, so both runs of
        // equal colour and see-through overlaps occur.
        const int run = i / 3;
        colors.push_back({float(run % 11) / 10, float(run % 7) / 6, i % 500 < 250 ? 0.2f : 0.9f,
                          run % 4 == 0 ? 1.f : 0.45f});
    }
    KRArrowPolyline line(points);
    const MapRect tile = MapRectMake(kBase, kBase, 256, 256);
    // The far-reaching corners come from the mitre joins with the limit of 10 below; round joins
    // cover the ordinary case.
    for (const Qt::PenJoinStyle join : {Qt::MiterJoin, Qt::RoundJoin}) {
        KRArrowPolylineRender renderer(&line, colors.data(), qsizetype(colors.size()));
        renderer.setStrokeColor(QColor(20, 160, 90));
        renderer.setLineWidth(2.9);
        renderer.setLineJoin(join);
        renderer.setMiterLimit(10);
        renderer.setContentScaleFactor(2);
        const QImage banded = drawTile(renderer, tile, 1);

        QImage alone(banded.size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            // The clip covers the whole image and so cuts nothing away; it is there to choose the
            // way of drawing. It is set before prepareContext, while the rectangle still means
            // image pixels.
            painter.setClipRect(alone.rect());
            OverlayRenderer::prepareContext(painter, renderer, tile, 1, 2);
            renderer.drawMapRect(tile, 1, painter);
        }
        EXPECT_EQ(banded, alone) << "join " << int(join);
    }
}

// Two maps at different zooms share a track's renderer. A tile of one map is drawn whole while
// the other asks about a zoom of its own; only the tile's own map giving it up cuts it short.
TEST_F(PolylineRenderers, ALongTileIsCutShortOnlyWhenItsOwnMapNoLongerWantsIt)
{
    std::vector<MapPoint> points;
    std::vector<KRArrowPolylineRender::Color> colors;
    for (int i = 0; i < 12000; ++i) {
        points.push_back({kBase + 8 + i * 0.02, kBase + 128 + 100 * std::sin(i / 700.0)});
        colors.push_back({0.9f, float(i % 9) / 8, 0.1f, 1});
    }
    KRArrowPolyline line(points);
    KRArrowPolylineRender renderer(&line, colors.data(), qsizetype(colors.size()));
    renderer.setLineWidth(2);
    const MapRect tile = MapRectMake(kBase, kBase, 256, 256);
    // Counts pixels with any alpha at all, as a measure of how much of the track was drawn.
    const auto inked = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    };
    const QImage alone = drawTile(renderer, tile, 1);
    // There must be plenty of ink here, or the comparison with a quarter of it at the end would
    // say little.
    ASSERT_GT(inked(alone), 2000);

    QImage shared(alone.size(), QImage::Format_ARGB32_Premultiplied);
    shared.fill(Qt::transparent);
    {
        // Written out instead of calling drawTile, so that the other map's question can fall
        // between this tile's own canDrawMapRect and its drawing.
        QPainter painter(&shared);
        OverlayRenderer::prepareContext(painter, renderer, tile, 1, 2);
        ASSERT_TRUE(renderer.canDrawMapRect(tile, 1));
        // The answer is dropped on purpose: the call matters for what it may leave in the shared
        // renderer, namely a zoom of 0.5 that differs from this tile's 1.
        renderer.canDrawMapRect(MapRectMake(kBase, kBase, 512, 512), 0.5); // the other map
        renderer.drawMapRect(tile, 1, painter);
    }
    EXPECT_EQ(shared, alone) << "the other map's zoom does not concern this tile";

    // The flag is already set when drawing starts. It is declared before the scope that points at
    // it, so it outlives that scope.
    std::atomic<bool> givenUp{true};
    const OverlayRenderer::TileDrawingScope scope(&givenUp);
    // Some ink is allowed, since the drawing may notice the flag only after it has begun, but less
    // than a quarter of the full tile's.
    EXPECT_LT(inked(drawTile(renderer, tile, 1)), inked(alone) / 4) << "a tile no longer wanted stops early";
}
