#pragma once

#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Map/MapGeometry.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// What the share pictures put on their maps: the track's line overlays, built off the main
// thread from a snapshot of the track, its mark points and its start and end marks.
class TrackSharePicOverlays
{
public:
    struct Built
    {
        KROverlayList overlays;
        // Frames the whole track; none for a track without a line.
        std::optional<platform::CoordinateRegion> region;
    };

    // Builds on a global queue of high priority and hands the result to `done` on the main
    // thread. Style 1 (by speed) centres the colours on the track's average speed.
    static void build(const KorvaTrackDataPtr &data, qint32 lineDrawValueType, quint32 coordinateSystem,
                      std::function<void(const Built &built)> done);
    // The mark points in the map's coordinate system, for group 10.
    static KRAnnotationList markAnnotations(const KorvaTrackDataPtr &data, quint32 coordinateSystem);
    // The start and end marks that have a position.
    static KRAnnotationList endAnnotations(const KorvaTrackDataPtr &data, quint32 coordinateSystem);
};

class QXMapView;

// What one share picture screen has drawn on its map: the track line, and the mark points with
// the start and end marks. A build that finishes after a newer one started is dropped, and so
// is one that finishes after the screen has gone.
class TrackSharePicMapContent : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const KROverlayList &lines() const { return m_lines; }
    void setLines(const KROverlayList &lines) { m_lines = lines; }
    const KRAnnotationList &markAnnotations() const { return m_markAnnotations; }

    // Replaces the line off the main thread and fits the map to it, then `drawn`; the marks
    // too when `withMarks`.
    void drawRoute(QXMapView *map, const KorvaTrackDataPtr &data, qint32 lineDrawValueType, bool withMarks,
                   std::function<void()> drawn);
    void showMarks(QXMapView *map, const KorvaTrackDataPtr &data);

private:
    KROverlayList m_lines;
    KRAnnotationList m_markAnnotations;
    quint64 m_drawGeneration = 0;
};
