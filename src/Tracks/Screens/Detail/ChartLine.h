#pragma once

#include "Tracks/Screens/TracksDrawingStyle.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QColor>
#include <QList>

#include <memory>
#include <vector>

// A point of a chart series: the track point followed by its distance from the first point of
// its run, in metres.
#pragma pack(push, 1)
struct ChartPointRecord
{
    TrackPointRecord point;
    float distance = 0;
};
#pragma pack(pop)
static_assert(sizeof(ChartPointRecord) == 52, "a chart point is a point record and one float");

struct ChartLinePoints
{
    const ChartPointRecord *points = nullptr;
    qint64 count = 0;
};

// One series of a line chart: a copy of its points and how it is drawn. The points never
// change after creation.
class ChartLine
{
public:
    enum Mode : quint64 { ModeNone = 0, ModeSpeed = 1, ModeAltitude = 2 };

    ChartLine(const ChartPointRecord *points, quint64 count);

    const std::vector<ChartPointRecord> &lineData() const { return m_lineData; }
    ChartLinePoints linetype() const { return {m_lineData.data(), qint64(m_lineData.size())}; }
    qint64 count() const { return qint64(m_lineData.size()); }
    // The all-zero record past the end.
    ChartPointRecord pointAtIndex(quint64 index) const;
    ChartPointRecord firstPoint() const { return pointAtIndex(0); }
    ChartPointRecord lastPoint() const;

    QColor speedColor() const { return m_speedColor; }
    void setSpeedColor(const QColor &color) { m_speedColor = color; }
    QColor altitudeColor() const { return m_altitudeColor; }
    void setAltitudeColor(const QColor &color) { m_altitudeColor = color; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    quint64 mode() const { return m_mode; }
    void setMode(quint64 mode) { m_mode = mode; }
    qint64 selectIndex() const { return m_selectIndex; }
    void setSelectIndex(qint64 index) { m_selectIndex = index; }
    const QList<qint64> &pointsIndexSet() const { return m_pointsIndexSet; }
    void setPointsIndexSet(const QList<qint64> &indices) { m_pointsIndexSet = indices; }
    // The middle value of the gradient: a speed in m/s (as the points hold it) or a height in metres.
    float midValue() const { return m_midValue; }
    void setMidValue(float value) { m_midValue = value; }

    // True when index names a point of the series.
    bool hasSelection() const { return m_selectIndex >= 0 && m_selectIndex < count(); }

private:
    std::vector<ChartPointRecord> m_lineData;
    QColor m_speedColor = TracksDrawingStyle::chartSpeedLine();
    QColor m_altitudeColor = TracksDrawingStyle::chartAltitudeLine();
    double m_lineWidth = 1;
    quint64 m_mode = ModeNone;
    qint64 m_selectIndex = -1;
    QList<qint64> m_pointsIndexSet;
    float m_midValue = 0;
};

using ChartLinePtr = std::shared_ptr<ChartLine>;
