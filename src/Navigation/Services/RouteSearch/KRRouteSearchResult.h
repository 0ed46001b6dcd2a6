#pragma once

#include "Platform/Device/Location.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// An interval split into days, hours, minutes and seconds.
struct KRTime
{
    KRTime() = default;
    explicit KRTime(qint64 interval);
    qint32 dates = 0;
    qint32 hours = 0;
    qint32 minutes = 0;
    qint32 seconds = 0;
};

struct KRRouteNode
{
    QString uid;
    QString title;
    platform::LocationCoordinate2D location;
};

// One step of a route line. Its polyline is stored as (longitude, latitude) pairs, WGS-84:
// longitude first, the reverse of the coordinate order used everywhere else.
class KRRouteStep
{
public:
    virtual ~KRRouteStep() = default;

    qint32 distance = 0;
    qint32 duration = 0;

    // Copies count pairs of doubles.
    void setPoints(const double *pairs, quint64 count);
    const double *points() const { return m_points.empty() ? nullptr : m_points.data(); }
    quint64 pointsCount() const { return m_points.size() / 2; }
    platform::LocationCoordinate2D coordinateAt(quint64 index) const
    {
        return {m_points[2 * index + 1], m_points[2 * index]};
    }

private:
    std::vector<double> m_points;
};

class KRWalkingStep : public KRRouteStep
{
public:
    qint32 direction = 0;
    KRRouteNode entrace;
    QString entraceInstruction;
    KRRouteNode exit;
    QString exitInstruction;
    QString instruction;
};

using KRRouteStepPtr = std::shared_ptr<KRRouteStep>;

class KRRouteLine
{
public:
    virtual ~KRRouteLine() = default;

    qint32 distance = 0;
    KRTime duration;
    KRRouteNode starting;
    KRRouteNode terminal;
    QString title;
    QList<KRRouteStepPtr> steps;
};

class KRWalkingRouteLine : public KRRouteLine
{
};

using KRRouteLinePtr = std::shared_ptr<KRRouteLine>;

struct KRRouteSearchResult
{
    QList<KRRouteLinePtr> routes;
};

using KRRouteSearchResultPtr = std::shared_ptr<KRRouteSearchResult>;
