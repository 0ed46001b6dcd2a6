#pragma once

#include "Platform/Map/MapGeometry.h"

#include <QByteArray>
#include <QColor>
#include <QList>

#include <memory>

class QPainter;

// Many lines as one overlay. Each record is 8 + 16 n bytes: a 32-bit value the lines do not
// read (a contour's altitude), the point count n as a 32-bit integer, then n pairs of doubles
// x, y in map points, all in the device's byte order.
class CombinedPolyLine
{
public:
    explicit CombinedPolyLine(QList<QByteArray> records);

    // A record of the points; count pairs of doubles.
    static QByteArray lineRecord(qint32 value, const double *points, qint32 count);

    const QList<QByteArray> &records() const { return m_records; }
    qint64 pointCount() const { return m_pointCount; }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color) { m_lineColor = color; }
    double lineWitdh() const { return m_lineWidth; }
    void setLineWitdh(double width) { m_lineWidth = width; }
    platform::MapRect boundingMapRect() const { return m_bounds; }

    // Strokes the lines into a painter whose device shows the map rectangle: every
    // lineStep-th line from the first (all of them for 1).
    void draw(QPainter &painter, const platform::MapRect &shown, const QSizeF &deviceSize, double strokeWidth,
              int lineStep = 1) const;

private:
    QList<QByteArray> m_records;
    qint64 m_pointCount = 0;
    QColor m_lineColor = Qt::blue;
    double m_lineWidth = 1;
    platform::MapRect m_bounds;
};
using CombinedPolyLinePtr = std::shared_ptr<CombinedPolyLine>;
