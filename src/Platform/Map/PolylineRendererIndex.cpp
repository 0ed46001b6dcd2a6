/*
 * Cuts a line down to what a tile needs, with three separate tools: a simplified copy of the
 * points, bounding boxes over runs of them, and clipping of single segments. The index reads the
 * point list once while it is built and later answers from its boxes alone. It keeps no points, so
 * the ranges it reports fit only the list it was built from, and a simplified list needs an index
 * of its own.
 */
#include "Platform/Map/PolylineRendererIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

PolylineRunIndex::PolylineRunIndex(const std::vector<QPointF> &points) : m_pointCount(qsizetype(points.size()))
{
    if (m_pointCount == 0)
        return;
    // Segments are shared out rather than points: 65 points make one run (63 / 64 + 1), 66 make
    // two, the second holding points 64 and 65. A single point still gets one box.
    const qsizetype runs = std::max<qsizetype>(1, (m_pointCount - 2) / kRunLength + 1);
    m_boxes.reserve(size_t(runs));
    for (qsizetype run = 0; run < runs; ++run) {
        const qsizetype first = run * kRunLength;
        const qsizetype last = std::min(first + kRunLength, m_pointCount - 1);
        double minX = points[size_t(first)].x(), maxX = minX, minY = points[size_t(first)].y(), maxY = minY;
        for (qsizetype i = first + 1; i <= last; ++i) {
            const QPointF &p = points[size_t(i)];
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        m_boxes.emplace_back(QPointF(minX, minY), QPointF(maxX, maxY));
    }
}

bool PolylineRunIndex::boxesMeet(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool PolylineRunIndex::mayMeet(qsizetype first, qsizetype last, const QRectF &rect) const
{
    if (m_boxes.empty() || last < first)
        return false;
    const qsizetype firstRun = std::clamp<qsizetype>(first / kRunLength, 0, runCount() - 1);
    // The segment ending at last picks the final run, so the range 0 to 64 tests run 0 only,
    // although point 64 also opens run 1.
    const qsizetype lastRun = std::clamp<qsizetype>(std::max<qsizetype>(last - 1, 0) / kRunLength, 0, runCount() - 1);
    for (qsizetype run = firstRun; run <= lastRun; ++run) {
        if (boxesMeet(m_boxes[size_t(run)], rect))
            return true;
    }
    return false;
}

void PolylineRunIndex::forEachStretchMeeting(const QRectF &rect,
                                             const std::function<void(qsizetype, qsizetype)> &visit) const
{
    qsizetype stretchStart = -1;
    for (qsizetype run = 0; run < runCount(); ++run) {
        const bool meets = boxesMeet(m_boxes[size_t(run)], rect);
        if (meets && stretchStart < 0)
            stretchStart = run * kRunLength;
        // A stretch ends at the first point of the run that missed, which is also the last point
        // of the run before it. With 200 points and only runs 1 and 2 meeting rect, visit gets 64
        // and 192.
        if (!meets && stretchStart >= 0) {
            visit(stretchStart, std::min(run * kRunLength, m_pointCount - 1));
            stretchStart = -1;
        }
    }
    if (stretchStart >= 0)
        visit(stretchStart, m_pointCount - 1);
}

namespace {

// Holding t between 0 and 1 measures a point beyond either end to that end. When a and b coincide,
// t stays 0 and the distance is to a.
double squaredDistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    if (length2 > 0)
        t = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2, 0.0, 1.0);
    const double ex = a.x() + t * dx - p.x(), ey = a.y() + t * dy - p.y();
    return ex * ex + ey * ey;
}

// Marks the points of [first, last] that Douglas-Peucker keeps; first and last are kept.
void douglasPeucker(const std::vector<QPointF> &points, qsizetype first, qsizetype last, double tolerance2,
                    std::vector<char> &keep, std::vector<std::pair<qsizetype, qsizetype>> &stack)
{
    // The explicit stack stands in for recursion, so a line that splits unevenly cannot exhaust
    // the call stack.
    stack.clear();
    stack.emplace_back(first, last);
    while (!stack.empty()) {
        const auto [from, to] = stack.back();
        stack.pop_back();
        double farthest = -1;
        qsizetype index = -1;
        for (qsizetype i = from + 1; i < to; ++i) {
            const double d = squaredDistanceToSegment(points[size_t(i)], points[size_t(from)], points[size_t(to)]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        // Without a split, the points between from and to stay unmarked. Neighbouring ends have
        // nothing between them and leave index at -1.
        if (index >= 0 && farthest > tolerance2) {
            keep[size_t(index)] = 1;
            stack.emplace_back(from, index);
            stack.emplace_back(index, to);
        }
    }
}

} // namespace

std::vector<QPointF> SimplifiedPolyline(const std::vector<QPointF> &points, double tolerance)
{
    // The negated test also sends a NaN tolerance down this path.
    if (points.size() <= 2 || !(tolerance > 0))
        return points;
    const double tolerance2 = tolerance * tolerance;

    std::vector<QPointF> near;
    near.reserve(points.size());
    near.push_back(points.front());
    // Distance is taken from the last kept point, not the previous one, so slow drift adds up
    // until a point is kept. At tolerance 2, level points at x = 0, 1, 2, 3, 5 leave 0, 2, 5;
    // Douglas-Peucker then drops 2.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const double dx = points[i].x() - near.back().x(), dy = points[i].y() - near.back().y();
        if (dx * dx + dy * dy >= tolerance2)
            near.push_back(points[i]);
    }
    near.push_back(points.back());

    constexpr qsizetype kBlock = 512;
    const qsizetype count = qsizetype(near.size());
    std::vector<char> keep(near.size(), 0);
    std::vector<std::pair<qsizetype, qsizetype>> stack;
    // Blocks share their end points, which are kept even on a straight line: 1000 points run as 0
    // to 512 and 512 to 999.
    for (qsizetype first = 0; first < count - 1; first += kBlock) {
        const qsizetype last = std::min(first + kBlock, count - 1);
        keep[size_t(first)] = keep[size_t(last)] = 1;
        douglasPeucker(near, first, last, tolerance2, keep, stack);
    }
    std::vector<QPointF> result;
    for (size_t i = 0; i < near.size(); ++i) {
        if (keep[i])
            result.push_back(near[i]);
    }
    return result;
}

bool ClipSegmentToRect(QPointF &a, QPointF &b, const QRectF &rect)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is rejected when outside it; otherwise the edge sets no
        // limit, and the division by zero is avoided.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Entering across an edge raises t0, leaving lowers t1. From (0,5) to (10,5), a rect
        // spanning x 2 to 6 and y 0 to 10 gives t0 = 0.2 and t1 = 0.6, so (2,5) to (6,5).
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The ends change only once the segment is known to meet rect, and an end already inside keeps
    // its exact value.
    const QPointF start = a;
    if (t1 < 1)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return true;
}

} // namespace platform
