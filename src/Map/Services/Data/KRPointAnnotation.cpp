/*
 * Lets a map treat a shared point model as an annotation by forwarding coordinate, title and group
 * tag to it, without keeping copies. The kind of model is found by a dynamic cast at each call,
 * and a missing model yields empty values.
 */
#include "Map/Services/Data/KRPointAnnotation.h"

#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Model/TrackPointData.h"

KRPointAnnotation::KRPointAnnotation(std::shared_ptr<BasicPointData> point, QObject *parent)
    : platform::Annotation(parent), m_point(std::move(point))
{
}

KRPointAnnotation::~KRPointAnnotation() = default;

std::shared_ptr<KRPointAnnotation> KRPointAnnotation::annotationWithPoint(const std::shared_ptr<BasicPointData> &point)
{
    if (!point)
        return nullptr;
    return std::make_shared<KRPointAnnotation>(point);
}

std::shared_ptr<TrackPointData> KRPointAnnotation::trackPoint() const
{
    return std::dynamic_pointer_cast<TrackPointData>(m_point);
}

std::shared_ptr<InterestPointData> KRPointAnnotation::interestPoint() const
{
    return std::dynamic_pointer_cast<InterestPointData>(m_point);
}

platform::LocationCoordinate2D KRPointAnnotation::coordinate() const
{
    if (!m_point)
        return {};
    return {m_point->latitude(), m_point->longitude()};
}

// The write reaches everyone sharing the model, but only this annotation's observers get the
// signal; without a model neither happens.
void KRPointAnnotation::setCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    if (!m_point)
        return;
    m_point->setCoordinate(coordinate.latitude, coordinate.longitude);
    emit coordinateChanged();
}

QString KRPointAnnotation::title() const
{
    // A model of neither kind has an empty title.
    if (const auto mark = trackPoint())
        return mark->title();
    if (const auto point = interestPoint())
        return point->title();
    return {};
}

QString KRPointAnnotation::groupTag() const
{
    return m_point ? m_point->groupTag() : QString();
}
