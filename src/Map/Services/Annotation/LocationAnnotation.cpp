/*
 * Stores both values and emits valuesChanged on each set, even when nothing differs.
 */
#include "Map/Services/Annotation/LocationAnnotation.h"

void LocationAnnotation::setDistence(double metres)
{
    m_distence = metres;
    emit valuesChanged();
}

void LocationAnnotation::setDate(const std::optional<QDateTime> &date)
{
    m_date = date;
    emit valuesChanged();
}
