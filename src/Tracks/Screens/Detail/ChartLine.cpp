/*
 * Copies the caller's points into a series, so their buffer may go afterwards, and reads single
 * points back with bounds checks.
 */
#include "Tracks/Screens/Detail/ChartLine.h"

ChartLine::ChartLine(const ChartPointRecord *points, quint64 count)
{
    if (points && count > 0)
        m_lineData.assign(points, points + count);
}

ChartPointRecord ChartLine::pointAtIndex(quint64 index) const
{
    if (index >= m_lineData.size())
        return {};
    return m_lineData[index];
}

ChartPointRecord ChartLine::lastPoint() const
{
    if (m_lineData.empty())
        return {};
    return m_lineData.back();
}
