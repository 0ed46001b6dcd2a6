/*
 * Places kilometre posts for tracks and takes them away again. showMilepostWithTrackData builds a
 * model for a track, has showMilepost draw its posts and keeps the model in m_milepostModels,
 * where the hide methods later find it. Each model also records the annotations it has on the map,
 * so they can be removed without searching the map.
 */
#include "Map/Kit/MapScreen/KorvaMapViewController.h"

#include "Map/Logic/BaseMap/MilepostPlacement.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <cmath>

namespace {

constexpr quint32 kMilepostWgs84 = 0;

} // namespace

std::optional<QString> KorvaMapViewController::couldShowMilepostWithTrackData(const KorvaTrackDataPtr &trackData) const
{
    return MilepostPlacement::refusal(trackData);
}

// A null track returns none without doing anything. When no model can be made, the refusal text
// explains why. The model is kept even if showMilepost draws nothing, as when there is no map
// view.
std::optional<QString> KorvaMapViewController::showMilepostWithTrackData(const KorvaTrackDataPtr &trackData)
{
    if (!trackData)
        return std::nullopt;
    const MilepostModelPtr model = MilepostPlacement::modelFor(*trackData);
    if (!model)
        return couldShowMilepostWithTrackData(trackData);
    showMilepost(model);
    m_milepostModels.append(model);
    return std::nullopt;
}

void KorvaMapViewController::showMilepost(const MilepostModelPtr &model)
{
    if (!model || model->milepostData.isEmpty() || !m_mapView)
        return;
    // The zoom is cut to a whole level, so 13.9 is looked up as 13. No value leaves the present
    // posts untouched, while an empty list clears them.
    const std::optional<QList<TrackMilepost>> posts =
        MilepostPlacement::postsAtLevel(*model, qint64(std::trunc(m_mapView->zoomLevelFloat())));
    if (!posts)
        return;

    // The old posts go first, so placing a model again does not stack a second set.
    KRAnnotationList shown(model->milepostAnns.cbegin(), model->milepostAnns.cend());
    m_mapView->removeAnnotations(shown);
    model->milepostAnns.clear();

    // Posts are converted from WGS-84 to the map source's system; without a source they stay as
    // they are.
    const quint32 system = m_mapView->mapSource() ? m_mapView->mapSource()->coordinateSystem() : kMilepostWgs84;
    for (const TrackMilepost &post : *posts) {
        const platform::LocationCoordinate2D place =
            KRMapViewData::convertCoordinate({post.latitude, post.longitude}, kMilepostWgs84, system);
        auto annotation = std::make_shared<MilepostAnnotation>(place, QString::number(post.kilometre));
        model->milepostAnns.append(annotation);
        m_mapView->addAnnotation(annotation);
    }
}

void KorvaMapViewController::hideAllMilepost()
{
    for (const MilepostModelPtr &model : std::as_const(m_milepostModels)) {
        if (m_mapView)
            m_mapView->removeAnnotations(KRAnnotationList(model->milepostAnns.cbegin(), model->milepostAnns.cend()));
        model->milepostAnns.clear();
    }
    m_milepostModels.clear();
}

void KorvaMapViewController::hideMilepostWithTrackId(qint64 trackId)
{
    for (qsizetype i = 0; i < m_milepostModels.size(); ++i) {
        const MilepostModelPtr model = m_milepostModels.at(i);
        if (model->trackId != trackId)
            continue;
        if (m_mapView)
            m_mapView->removeAnnotations(KRAnnotationList(model->milepostAnns.cbegin(), model->milepostAnns.cend()));
        model->milepostAnns.clear();
        // Removing by index shifts the later models, so the loop ends here.
        m_milepostModels.removeAt(i);
        return;
    }
}
