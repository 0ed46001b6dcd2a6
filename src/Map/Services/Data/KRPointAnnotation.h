#pragma once

#include "Platform/Map/Annotation.h"
#include "Tracks/Services/Model/BasicPointData.h"

#include <memory>

class InterestPointData;
class TrackPointData;

// A point model (mark point, interest point, team point) as an annotation of a map. The
// models are plain objects shared with the stores and screens; the map sees them through this
// adapter, which reads and writes the model's own coordinate.
class KRPointAnnotation : public platform::Annotation
{
    Q_OBJECT
public:
    explicit KRPointAnnotation(std::shared_ptr<BasicPointData> point, QObject *parent = nullptr);
    ~KRPointAnnotation() override;

    static std::shared_ptr<KRPointAnnotation> annotationWithPoint(const std::shared_ptr<BasicPointData> &point);

    const std::shared_ptr<BasicPointData> &point() const { return m_point; }
    // The model when it is of that kind, else null.
    std::shared_ptr<TrackPointData> trackPoint() const;
    std::shared_ptr<InterestPointData> interestPoint() const;

    platform::LocationCoordinate2D coordinate() const override;
    // Writes the model's coordinate and tells the map.
    void setCoordinate(const platform::LocationCoordinate2D &coordinate);
    QString title() const override;
    QString groupTag() const override;

private:
    std::shared_ptr<BasicPointData> m_point;
};

using KRPointAnnotationPtr = std::shared_ptr<KRPointAnnotation>;
