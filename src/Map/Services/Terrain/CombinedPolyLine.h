#pragma once

#include "Map/Services/Overlays/KROverLayExt.h"
#include "Platform/Map/Overlay.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMutex>

#include <memory>

class KRContourRenderer;
class QPainter;

// Many lines as one overlay. Each record is 8 + 16 n bytes: a 32-bit value the lines do not
// read (a contour's altitude), the point count n as a 32-bit integer, then n pairs of doubles
// x, y in map points, all in the device's byte order.
class CombinedPolyLine : public platform::Overlay, public KROverLayExt
{
    Q_OBJECT
public:
    // One record read in place: points is the address of its first point (unaligned doubles).
    struct Line
    {
        qint32 value = 0;
        qint32 count = 0;
        const char *points = nullptr;
        platform::MapPoint point(qint32 index) const;
    };

    explicit CombinedPolyLine(QList<QByteArray> records, QObject *parent = nullptr);
    ~CombinedPolyLine() override;

    // A record of the points; count pairs of doubles.
    static QByteArray lineRecord(qint32 value, const double *points, qint32 count);

    const QList<QByteArray> &records() const { return m_records; }
    const QList<QByteArray> &linesData() const { return m_records; }
    qint64 pointCount() const { return m_pointCount; }
    qint64 pointsCount() const { return m_pointCount; }
    qsizetype lineCount() const { return m_records.size(); }
    // An empty line for an index beyond the records.
    Line singleLineAtIndex(qsizetype index) const;
    // The line a record holds; it points into the record, which must outlive it.
    static Line lineOfRecord(const QByteArray &record);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color) { m_lineColor = color; }
    double lineWitdh() const { return m_lineWidth; }
    void setLineWitdh(double width) { m_lineWidth = width; }
    // Lines without points lie nowhere, so that no tile asks for them.
    platform::MapRect boundingMapRect() const override { return m_bounds; }

    // A contour renderer in the line colour and width, remembered while someone keeps it.
    std::shared_ptr<platform::OverlayRenderer> renderer() override;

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
    QMutex m_rendererMutex;
    std::weak_ptr<KRContourRenderer> m_renderer;
};
using CombinedPolyLinePtr = std::shared_ptr<CombinedPolyLine>;
