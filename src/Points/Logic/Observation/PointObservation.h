#pragma once

#include "Points/Services/Model/InterestPointData.h"

#include <QPointer>
#include <QString>

// How a point row follows the point it shows: the observer calls back only while the row
// lives, and is removed before the row shows another point or goes.
namespace pointobservation {

template <class Cell>
quint64 observe(const InterestPointDataPtr &point, Cell *cell, void (Cell::*onChange)(const QString &))
{
    if (!point)
        return 0;
    QPointer<Cell> self(cell);
    return point->addObserver([self, onChange](const QString &property) {
        if (self)
            (self.data()->*onChange)(property);
    });
}

inline void stop(const InterestPointDataPtr &point, quint64 &observer)
{
    if (point && observer)
        point->removeObserver(observer);
    observer = 0;
}

} // namespace pointobservation
