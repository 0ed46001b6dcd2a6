#pragma once

#include "Platform/Map/Annotation.h"

#include <QByteArray>
#include <QList>

#include <memory>

// A kilometre post on a map: a plain point titled with its kilometre number.
class MilepostAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    using platform::PointAnnotation::PointAnnotation;
};
using MilepostAnnotationPtr = std::shared_ptr<MilepostAnnotation>;

// The kilometre posts of one track on one screen.
struct MilepostModel
{
    qint64 trackId = 0;
    // The post records as KorvaTrackData::getMilepost writes them.
    QByteArray milepostData;
    // Whole kilometres of the track's mileage.
    qint64 maxMilepostCount = 0;
    QList<MilepostAnnotationPtr> milepostAnns;
    // The zoom level the posts were last placed at; -1 before the first placing.
    qint64 mapLevel = -1;
};
using MilepostModelPtr = std::shared_ptr<MilepostModel>;
