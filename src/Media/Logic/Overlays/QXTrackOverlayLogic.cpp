/*
 * Works out what a track watermark shows and where it goes, then draws the track's line. The
 * figures come from a mark point and its track, and the layout from the size at which the photo is
 * shown. For the picture, trackLines turns segments into polygons in map points and drawTrackLines
 * scales such polygons into a square image. Nothing is kept between calls, so each result depends
 * on the arguments and the objects they point to.
 */
#include "Media/Logic/Overlays/QXTrackOverlayLogic.h"

#include "Base/Dates/StringTime.h"
#include "Platform/Device/Location.h"
#include "Tracks/Services/Helpers/TrackHelper.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The track's own coordinate system 2 (BD-09), as the track's map lines use it.
constexpr quint64 kTrackOverlayMapSystem = 2;

platform::Location trackOverlayLocation(const QGeoCoordinate &coordinate, double altitude, double accuracy,
                                        const QDateTime &time)
{
    return platform::Location({coordinate.latitude(), coordinate.longitude()}, altitude, accuracy, accuracy, -1, -1,
                              time);
}

} // namespace

QXTrackOverlayLogic::Values QXTrackOverlayLogic::values(const TrackPointDataPtr &point, const KorvaTrackDataPtr &track,
                                                        bool recordingIdle)
{
    Values values;
    // The point's own summary and track come first and the `track` argument fills in for them;
    // with no summary at all, distance and time start from zero.
    KorvaTrackInfoPtr summary = point ? point->trackInfo() : nullptr;
    if (!summary && track)
        summary = track->trackInfo();
    KorvaTrackDataPtr data = point ? point->trackData() : nullptr;
    if (!data)
        data = track;

    values.distance = summary ? summary->totalMileage() : 0;
    // While a recording runs the mileage is what grows; afterwards the photo is placed by how
    // far it lies from the start, as the crow flies.
    if (recordingIdle && point && data) {
        // A track without a first point leaves the mileage set above in place.
        if (const auto first = data->firstPoint()) {
            const QGeoCoordinate start = first->coordinate();
            const platform::Location from = trackOverlayLocation(start, start.altitude(), 10, first->timestamp());
            const platform::Location to = trackOverlayLocation(point->coordinate(), point->altitude(), 10,
                                                               point->createTime());
            values.distance = from.distanceFromLocation(to);
        }
    }

    // The whole track's time is the fallback. With both dates valid it becomes the time from the
    // start to the point: 08:00:00 to 09:02:03 gives 3723 seconds.
    double seconds = summary ? summary->totalTime() : 0;
    if (point && point->createTime().isValid() && summary && summary->startTime().isValid())
        seconds = double(summary->startTime().msecsTo(point->createTime())) / 1000.0;
    values.duration = StringTime::formatedStringFromTimeInterval(seconds);

    if (point) {
        values.altitude = point->altitude();
        // The name stands in for a missing address. The flag looks at the address alone, so it is
        // set even while a name is shown.
        values.placeName = point->address().isEmpty() ? point->name() : point->address();
        values.needsGeocoding = point->address().isEmpty();
    }
    return values;
}

QXTrackOverlayLogic::Figure QXTrackOverlayLogic::distanceFigure(double metres)
{
    if (metres > 1000)
        return {QString::asprintf("%.2f", metres / 1000), QStringLiteral("km")};
    return {QString::asprintf("%.2f", metres), QStringLiteral("m")};
}

QXTrackOverlayLogic::Figure QXTrackOverlayLogic::altitudeFigure(double metres)
{
    return {QString::asprintf("%.1f", metres), QStringLiteral("m")};
}

QXTrackOverlayLogic::Layout QXTrackOverlayLogic::layout(const QRectF &photoRect, const QSizeF &overlaySize,
                                                        double screenHeight)
{
    Layout layout;
    const double h = photoRect.height();
    // The side shrinks with the photo: 90 points high leaves 90 - 15 - 20 = 55, and a logo scale
    // of 55 / 80 = 0.6875. At 35 points or less it is 0.
    const double side = std::min(std::max(h - kBoxMargin - 20, 0.0), kBoxSide);
    layout.box = QRectF(overlaySize.width() - kBoxMargin - kBoxSide, kBoxTop, kBoxSide, kBoxSide);
    // A photo shown lower than nearly the whole screen has its box inside the photo.
    if (h < screenHeight - 100) {
        layout.box = QRectF(overlaySize.width() - kBoxMargin - side, photoRect.top() + kBoxMargin, side, side);
        if (side < kBoxSide)
            layout.logoScale = side / kBoxSide;
    }

    // The default heights of the five lines add up to 90 (10 + 3 * 15 + 35), so this is what
    // remains for the gaps.
    const double free = h - 90;
    if (free < 0) {
        layout.smallFonts = true;
        // The five lines together take about two thirds of the photo's height: 54 points give 4,
        // three times 6 and 14, 36 in all.
        layout.fonts.user = std::floor(2 * h / 27);
        layout.fonts.name = layout.fonts.altitude = layout.fonts.duration = std::floor(h / 9);
        layout.fonts.distance = std::floor(7 * h / 27);
    }
    // A photo 120 points high leaves 30, so the gap is 6. From 140 points up the gap stays at 10
    // and the user line ends 15 above the photo's bottom; below 90 the gap is 0.
    const double gap = std::max(std::min(free / 5, 10.0), 0.0);
    if (gap < 10) {
        layout.userBottom = photoRect.bottom() - gap;
        layout.gap = gap;
    } else {
        layout.userBottom = photoRect.bottom() - 15;
        layout.gap = 10;
    }
    return layout;
}

QList<QPolygonF> QXTrackOverlayLogic::trackLines(const TrackSegmentList &segments)
{
    QList<QPolygonF> lines;
    for (const TrackPolylinePtr &polyline : TrackHelper::trackPolylineFromSegments(segments, kTrackOverlayMapSystem, nullptr)) {
        // Missing and empty lines are dropped, so the result may hold fewer lines than there are
        // segments.
        if (polyline && !polyline->mapPoints.isEmpty())
            lines.append(QPolygonF(polyline->mapPoints));
    }
    return lines;
}

QImage QXTrackOverlayLogic::drawTrackLines(const QList<QPolygonF> &lines, int pixels, const QColor &color)
{
    QRectF bounds;
    // The flag, not the rectangle, tells whether there is something to draw, because a single
    // point has an empty bounding rectangle too.
    bool any = false;
    for (const QPolygonF &line : lines) {
        if (line.isEmpty())
            continue;
        const QRectF box = line.boundingRect();
        bounds = any ? bounds.united(box) : box;
        any = true;
    }
    if (!any || pixels <= 0)
        return {};

    // Every segment is placed in the frame of the whole track, so gaps between segments stay
    // where they are; the line keeps a width of 1/60 of the picture and fits inside it.
    const double lineWidth = pixels / 60.0;
    const double room = pixels - lineWidth;
    const double longer = std::max(bounds.width(), bounds.height());
    // A track that stays on one spot has no extent to divide by; with a scale of 0 it lands in the
    // middle of the picture.
    const double scale = longer > 0 ? room / longer : 0;
    // For bounds of 200x100 and 60 pixels the line is 1 wide, the room 59 and the scale 0.295, so
    // the track covers 59x29.5 from (0.5, 15.25). The half pixel left at the sides holds the outer
    // half of the line.
    const QPointF offset((pixels - bounds.width() * scale) / 2, (pixels - bounds.height() * scale) / 2);

    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    for (const QPolygonF &line : lines) {
        if (line.isEmpty())
            continue;
        QPolygonF placed;
        placed.reserve(line.size());
        for (const QPointF &p : line)
            placed.append(offset + (p - bounds.topLeft()) * scale);
        // drawPolyline draws nothing for a single point, while drawPoint with the round cap leaves
        // a dot.
        if (placed.size() == 1)
            painter.drawPoint(placed.first());
        else
            painter.drawPolyline(placed);
    }
    return image;
}
