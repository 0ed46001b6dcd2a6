#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>
#include <vector>

namespace platform {

// Bounding boxes of runs of consecutive points, so that a tile looks only at the parts of a
// long line that come near it. A track's neighbouring points lie close together, so a run's
// box is small and a tile skips most runs with one test each.
class PolylineRunIndex
{
public:
    static constexpr qsizetype kRunLength = 64;

    PolylineRunIndex() = default;
    explicit PolylineRunIndex(const std::vector<QPointF> &points);

    qsizetype pointCount() const { return m_pointCount; }
    // Run r holds the points r * kRunLength .. (r + 1) * kRunLength, sharing its last point
    // with the next run, so every segment lies wholly inside one run.
    qsizetype runCount() const { return qsizetype(m_boxes.size()); }
    const QRectF &runBox(qsizetype run) const { return m_boxes[size_t(run)]; }
    // Whether any point from first to last (inclusive) may lie near rect: false only when
    // every run over that range lies wholly on one side of it.
    bool mayMeet(qsizetype first, qsizetype last, const QRectF &rect) const;
    // Whether any part of the line may lie near rect.
    bool mayMeet(const QRectF &rect) const { return mayMeet(0, m_pointCount - 1, rect); }
    // Calls visit(first, last) for each stretch of whole runs whose boxes meet rect; the
    // stretches are point index ranges in order, neighbouring runs merged.
    void forEachStretchMeeting(const QRectF &rect, const std::function<void(qsizetype, qsizetype)> &visit) const;

    // Closed rectangles: a level segment has a box of no height and still crosses tiles.
    static bool boxesMeet(const QRectF &a, const QRectF &b);

private:
    qsizetype m_pointCount = 0;
    std::vector<QRectF> m_boxes;
};

// The points of a line that matter at a tolerance (drawing units): first points nearer than
// the tolerance to the last kept one are dropped, then Douglas-Peucker runs over blocks of
// the rest, so a pathological line still costs at most a block squared per block. The first
// and last points are always kept.
std::vector<QPointF> SimplifiedPolyline(const std::vector<QPointF> &points, double tolerance);

// Clips the segment a-b to rect (Liang-Barsky); false when nothing of it lies inside.
bool ClipSegmentToRect(QPointF &a, QPointF &b, const QRectF &rect);

} // namespace platform
