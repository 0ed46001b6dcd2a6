/*
 * Keeps many lines as packed byte records and draws them together as one overlay. The constructor
 * walks through all points once to get the point total and the bounds, and the records do not
 * change afterwards. countOf() is the one place that decides how many points a record has, and the
 * bounds, the single-line readers and draw() rely on it to stay within the bytes. Numbers are
 * copied out with memcpy because they may lie at unaligned addresses.
 */
#include "Map/Services/Terrain/CombinedPolyLine.h"

#include "Map/Services/Overlays/KRContourRenderer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
qint32 countOf(const QByteArray &record)
{
    if (record.size() < 8)
        return 0;
    qint32 count = 0;
    std::memcpy(&count, record.constData() + 4, sizeof count);
    // A record never claims more points than it carries.
    const qint64 carried = (record.size() - 8) / 16;
    return count < 0 ? 0 : qint32(std::min<qint64>(count, carried));
}
} // namespace

CombinedPolyLine::CombinedPolyLine(QList<QByteArray> records, QObject *parent)
    : platform::Overlay(parent), m_records(std::move(records))
{
    // The limits start inverted so that the first point replaces all four. Points (2, 5) and (6,
    // 3) give an origin of (2, 3) and a size of 4 by 2.
    double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const QByteArray &record : m_records) {
        const qint32 n = countOf(record);
        m_pointCount += n;
        const auto *points = reinterpret_cast<const double *>(record.constData() + 8);
        for (qint32 i = 0; i < n; ++i) {
            double x, y;
            std::memcpy(&x, points + 2 * i, sizeof x);
            std::memcpy(&y, points + 2 * i + 1, sizeof y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (m_pointCount > 0) {
        m_bounds = platform::MapRectMake(minX, minY, maxX - minX, maxY - minY);
    } else {
        const double nowhere = std::numeric_limits<double>::infinity();
        m_bounds = platform::MapRectMake(nowhere, nowhere, 0, 0);
    }
}

CombinedPolyLine::~CombinedPolyLine() = default;

// The index is not checked: it must be from 0 to count - 1. It is widened before the
// multiplication so that the byte offset does not overflow 32 bits.
platform::MapPoint CombinedPolyLine::Line::point(qint32 index) const
{
    platform::MapPoint point;
    std::memcpy(&point.x, points + 16 * qsizetype(index), sizeof point.x);
    std::memcpy(&point.y, points + 16 * qsizetype(index) + 8, sizeof point.y);
    return point;
}

// The result points into this overlay's own record, so it must not be used after the overlay is
// gone.
CombinedPolyLine::Line CombinedPolyLine::singleLineAtIndex(qsizetype index) const
{
    if (index < 0 || index >= m_records.size())
        return {};
    return lineOfRecord(m_records[index]);
}

CombinedPolyLine::Line CombinedPolyLine::lineOfRecord(const QByteArray &record)
{
    Line line;
    // A record of 4 to 7 bytes still gives its value, but has no points.
    if (record.size() >= 4)
        std::memcpy(&line.value, record.constData(), sizeof line.value);
    line.count = countOf(record);
    line.points = line.count > 0 ? record.constData() + 8 : nullptr;
    return line;
}

std::shared_ptr<platform::OverlayRenderer> CombinedPolyLine::renderer()
{
    // The lock makes looking up and creating one step, so two threads asking at once get the same
    // renderer.
    QMutexLocker locker(&m_rendererMutex);
    if (auto kept = m_renderer.lock())
        return kept;
    auto made = std::make_shared<KRContourRenderer>(this);
    // Colour and width are read only when a renderer is made; one that is still in use is returned
    // as it is.
    made->setStrokeColor(m_lineColor.isValid() ? m_lineColor : QColor(Qt::blue));
    made->setLineWidth(m_lineWidth > 0 ? m_lineWidth : 1);
    m_renderer = made;
    return made;
}

QByteArray CombinedPolyLine::lineRecord(qint32 value, const double *points, qint32 count)
{
    // The bytes may start uninitialised because the header and points fill them all: 3 points take
    // 8 + 48 = 56. A negative count gives a bare header, which reads back as no points.
    QByteArray record(8 + 16 * qsizetype(std::max(count, 0)), Qt::Uninitialized);
    std::memcpy(record.data(), &value, 4);
    std::memcpy(record.data() + 4, &count, 4);
    if (count > 0)
        std::memcpy(record.data() + 8, points, size_t(count) * 16);
    return record;
}

void CombinedPolyLine::draw(QPainter &painter, const platform::MapRect &shown, const QSizeF &deviceSize,
                            double strokeWidth, int lineStep) const
{
    // A step of 0 would keep the loop below from ending. With 7 records and a step of 3, records
    // 0, 3 and 6 are drawn.
    lineStep = std::max(lineStep, 1);
    if (shown.isEmpty())
        return;
    // The empty rectangle has returned already, so neither division is by zero. With 1000 map
    // units across 500 pixels, a point 200 units from the left edge lands at 100.
    const double sx = deviceSize.width() / shown.width();
    const double sy = deviceSize.height() / shown.height();
    QPainterPath path;
    for (qsizetype line = 0; line < m_records.size(); line += lineStep) {
        const QByteArray &record = m_records[line];
        const qint32 n = countOf(record);
        const auto *points = reinterpret_cast<const double *>(record.constData() + 8);
        for (qint32 i = 0; i < n; ++i) {
            double x, y;
            std::memcpy(&x, points + 2 * i, sizeof x);
            std::memcpy(&y, points + 2 * i + 1, sizeof y);
            const QPointF p((x - shown.minX()) * sx, (y - shown.minY()) * sy);
            // Starting each record with a move keeps the end of one line from being joined to the
            // start of the next.
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
    }
    QPen pen(m_lineColor, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
