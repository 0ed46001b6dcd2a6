#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Points/PointsRoutes.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <optional>

// What every map screen decides about the points it draws and its map source, without
// widgets: which stored interest point a tap opens, what the mark browser is opened with, and
// which source the map takes again after a source's label size changed.
class MapScreenLogic
{
public:
    struct Services
    {
        // Every source the source list holds, and the one the main map shows.
        std::function<QList<KRMapSourcePtr>()> allMapSources;
        std::function<KRMapSourcePtr()> mainMapSource;
        // The interest point of that local id in the point store, null when none.
        std::function<InterestPointDataPtr(qint64)> storedInterestPoint;
        // The track being recorded as data, null when none is.
        std::function<KorvaTrackDataPtr()> recordingTrack;
        // The step counter's sums over a time span ("stepCount"), none when it has none.
        std::function<std::optional<QVariantMap>(const QDateTime &, const QDateTime &)> stepSum;
        std::function<QDateTime()> now;
        // Whether the track store holds the track's data.
        std::function<bool(const KorvaTrackInfoPtr &)> isStored;
    };

    explicit MapScreenLogic(Services services);

    // The source a label size change of `changed` gives the map again, null to leave the map:
    // its own source when that changed, else the same source's object of the source list or
    // of the main map when it is one of those (a copy we cannot hold is left alone).
    KRMapSourcePtr sourceAfterLabelSizeChange(const KRMapSourcePtr &current, const KRMapSource *changed) const;

    InterestPointDataPtr storedInterestPoint(const InterestPointData &shown) const;

    // A mark of the track being recorded (or of no track) opens on the recording, at its
    // number; its step count then takes in the walk to the start, from a minute before it.
    // Another mark opens its own track at itself, from the cloud when the store lacks it.
    std::optional<MarkBrowserRequest> markBrowserRequest(const TrackPointDataPtr &mark) const;

private:
    Services m_services;
};
