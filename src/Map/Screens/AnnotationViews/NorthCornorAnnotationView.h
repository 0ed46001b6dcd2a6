#pragma once

#include "Platform/Map/AnnotationView.h"

#include <QPainterPath>
#include <QRectF>

class NorthCornorAnnotation;

// The sector from north to a bearing, with the bearing in whole degrees in a small box below
// the centre for bearings under 90 degrees and above the sector otherwise.
class NorthCornorAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static constexpr double kWidth = 100;
    static constexpr double kHeight = 200;
    static constexpr double kLabelWidth = 36;
    static constexpr double kLabelHeight = 24;

    NorthCornorAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                              QWidget *parent = nullptr);

    void setAnnotation(const platform::AnnotationPtr &annotation) override;

    // What the view draws for its annotation now, in view coordinates.
    QPainterPath sectorPath() const;
    QRectF labelBoxRect() const;
    QString bearingText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NorthCornorAnnotation *northAnnotation() const;
    void watch();

    QMetaObject::Connection m_watch;
};
