#pragma once

#include "Platform/Map/AnnotationView.h"

#include <QRectF>

class LocationAnnotation;

// A dot at a picked track position with a bubble above it giving the distance in metres and,
// when the annotation has one, the time. Redraws when the annotation's values change.
class LocationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static constexpr double kSide = 100;

    LocationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                 QWidget *parent = nullptr);

    void setAnnotation(const platform::AnnotationPtr &annotation) override;

    // What the view draws for its annotation now, in view coordinates.
    QRectF bubbleRect() const;
    QString distanceText() const;
    // Empty without a date.
    QString dateText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LocationAnnotation *locationAnnotation() const;
    void watch();

    QMetaObject::Connection m_watch;
};
