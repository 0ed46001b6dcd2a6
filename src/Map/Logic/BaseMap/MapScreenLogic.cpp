/*
 * Answers questions a map screen has about sources and points, reaching the stores through the
 * functions in Services. Those functions may be unset, and each use tests for that and falls back
 * to an empty result. The class keeps no state besides them, so the answers follow what the
 * services return at the time of the call.
 */
#include "Map/Logic/BaseMap/MapScreenLogic.h"

#include "Tracks/Services/Model/KorvaTrackInfo.h"

MapScreenLogic::MapScreenLogic(Services services) : m_services(std::move(services)) {}

KRMapSourcePtr MapScreenLogic::sourceAfterLabelSizeChange(const KRMapSourcePtr &current, const KRMapSource *changed) const
{
    if (!current || !changed || changed->uuid() != current->uuid())
        return nullptr;
    // The map already rebuilt its tiles through its own watch on the source.
    if (changed == current.get())
        return current;
    const QList<KRMapSourcePtr> sources = m_services.allMapSources ? m_services.allMapSources() : QList<KRMapSourcePtr>();
    for (const KRMapSourcePtr &source : sources) {
        // Compares object addresses, not uuids, to find the shared pointer that owns the changed
        // object.
        if (source.get() == changed)
            return source;
    }
    const KRMapSourcePtr common = m_services.mainMapSource ? m_services.mainMapSource() : nullptr;
    return common.get() == changed ? common : nullptr;
}

InterestPointDataPtr MapScreenLogic::storedInterestPoint(const InterestPointData &shown) const
{
    return m_services.storedInterestPoint ? m_services.storedInterestPoint(shown.interestPointID()) : nullptr;
}

std::optional<MarkBrowserRequest> MapScreenLogic::markBrowserRequest(const TrackPointDataPtr &mark) const
{
    if (!mark)
        return std::nullopt;
    MarkBrowserRequest request;
    const KorvaTrackInfoPtr track = mark->trackInfo();
    // A mark without a track is treated like one of the running recording; without a recording the
    // request still goes out, with a null track.
    if (!track || track->isRecording()) {
        const KorvaTrackDataPtr recording = m_services.recordingTrack ? m_services.recordingTrack() : nullptr;
        request.track = recording;
        // Turns the mark's number into a zero-based index: number 1 becomes index 0.
        request.index = mark->pointNum() - 1;
        const KorvaTrackInfoPtr info = recording ? recording->trackInfo() : nullptr;
        if (info && info->startTime().isValid() && m_services.stepSum) {
            const std::optional<QVariantMap> sum =
                m_services.stepSum(info->startTime().addSecs(-60), m_services.now ? m_services.now() : QDateTime());
            const qint64 steps = sum ? sum->value(QStringLiteral("stepCount")).toLongLong() : 0;
            // A missing or zero sum leaves the recording's step count as it was.
            if (steps > 0)
                info->setStepCount(quint64(steps));
        }
    } else {
        request.track = track->trackData();
        request.defaultPoint = mark;
        // Without an isStored function the track counts as not stored and is opened from the
        // cloud.
        request.cloud = !(m_services.isStored && m_services.isStored(track));
    }
    return request;
}
