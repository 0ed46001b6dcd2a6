/*
 * Splits a duration in seconds into days, hours, minutes and seconds, and copies a route step's
 * coordinate pairs into its own storage.
 */
#include "Navigation/Services/RouteSearch/KRRouteSearchResult.h"

KRTime::KRTime(qint64 interval)
{
    if (interval < 0)
        interval = 0;
    // For example, 93784 seconds become 1 day, 2 hours, 3 minutes and 4 seconds.
    dates = qint32(interval / 86400);
    hours = qint32(interval % 86400 / 3600);
    minutes = qint32(interval % 3600 / 60);
    seconds = qint32(interval % 60);
}

void KRRouteStep::setPoints(const double *pairs, quint64 count)
{
    if (!pairs)
        count = 0;
    m_points.assign(pairs, pairs + 2 * count);
}
