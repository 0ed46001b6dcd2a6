#pragma once

#include "Platform/Map/Annotation.h"

#include <QDateTime>

#include <optional>

// A position picked on a track: how far along it lies and, when known, when it was passed.
class LocationAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    using platform::PointAnnotation::PointAnnotation;

    // Metres.
    double distence() const { return m_distence; }
    void setDistence(double metres);
    std::optional<QDateTime> date() const { return m_date; }
    void setDate(const std::optional<QDateTime> &date);

signals:
    void valuesChanged();

private:
    double m_distence = 0;
    std::optional<QDateTime> m_date;
};
