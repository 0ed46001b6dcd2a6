/*
 * Places kilometre posts of single-segment tracks on the screen's map and thins them out by zoom
 * level. Showing a track builds a model from its packed milepost records, places the posts and
 * keeps the model in m_milepostModels, so that a later showMilepost can redo it for another zoom
 * and the hide methods can find its annotations. A model's annotation list mirrors what it has on
 * the map, so each removal from the map goes together with clearing that list.
 */
#include "Map/Kit/Screens/KorvaMapViewController.h"

#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr quint32 kWgs84 = 0;

// Posts every so many kilometres at a whole zoom level; levels of one band share a spacing.
struct MilepostBand
{
    qint64 fromLevel;
    qint64 interval;
};
// Searched from the top and the first match wins, so the levels must fall from entry to entry:
// level 12 fails 13, meets 11 and gets a post each 5 km.
constexpr MilepostBand kBands[] = {{13, 1}, {11, 5}, {10, 10}, {8, 50}, {0, 100}};

// The index of the band of a level; -1 (never placed) lies in none.
int bandOfLevel(qint64 level)
{
    if (level < 0)
        return -1;
    for (int i = 0; i < int(std::size(kBands)); ++i) {
        if (level >= kBands[i].fromLevel)
            return i;
    }
    return -1;
}

} // namespace

// A text is the reason for refusing; a missing track gives no text either.
std::optional<QString> KorvaMapViewController::couldShowMilepostWithTrackData(const KorvaTrackDataPtr &trackData) const
{
    if (!trackData)
        return std::nullopt;
    if (trackData->trackSegments().size() >= 2)
        return KRLocalizedString(QStringLiteral("分段轨迹不显示里程碑"));
    // Mileage is in metres: 999 is refused, 1000 passes.
    if (trackData->trackInfo()->totalMileage() < 1000)
        return KRLocalizedString(QStringLiteral("总里程小于1公里，不显示里程碑"));
    return std::nullopt;
}

std::optional<QString> KorvaMapViewController::showMilepostWithTrackData(const KorvaTrackDataPtr &trackData)
{
    if (!trackData)
        return std::nullopt;
    const double mileage = trackData->trackInfo()->totalMileage();
    if (trackData->trackSegments().size() != 1 || mileage < 1000)
        return couldShowMilepostWithTrackData(trackData);
    auto model = std::make_shared<MilepostModel>();
    model->trackId = trackData->trackInfo()->trackId();
    model->milepostData = trackData->getMilepost();
    // Whole kilometres only: 12700 m allows at most 12 records.
    model->maxMilepostCount = qint64(mileage / 1000);
    showMilepost(model);
    m_milepostModels.append(model);
    return std::nullopt;
}

void KorvaMapViewController::showMilepost(const MilepostModelPtr &model)
{
    if (!model || model->milepostData.isEmpty() || !m_mapView)
        return;
    const qint64 level = qint64(std::trunc(m_mapView->zoomLevelFloat()));
    if (level == model->mapLevel)
        return;
    const qint64 previous = model->mapLevel;
    // Stored before the band test, so the next call compares with the latest level even when
    // nothing was redrawn.
    model->mapLevel = level;
    const int band = bandOfLevel(level);
    // Going from 11 to 12 stays in one band and keeps the posts; 12 to 13 changes the spacing from
    // 5 km to 1 km and rebuilds them.
    if (band == bandOfLevel(previous) || band < 0)
        return;
    const qint64 interval = kBands[band].interval;

    KRAnnotationList shown(model->milepostAnns.cbegin(), model->milepostAnns.cend());
    m_mapView->removeAnnotations(shown);
    model->milepostAnns.clear();

    const quint32 system = m_mapView->mapSource() ? m_mapView->mapSource()->coordinateSystem() : kWgs84;
    // The division drops an incomplete last record, so the loop stays inside the buffer.
    const qint64 records = std::min<qint64>(model->maxMilepostCount, model->milepostData.size() / TrackMilepost::kSize);
    for (qint64 i = 0; i < records; ++i) {
        const TrackMilepost post = TrackMilepost::fromBytes(model->milepostData.constData() + i * TrackMilepost::kSize);
        // Records past the last kilometre the track reaches are empty.
        if (post.pointIndex < 1)
            break;
        // At interval 5 this keeps 5, 10, 15; the first test drops kilometre 0, which the
        // remainder alone would let through.
        if (post.kilometre < interval || post.kilometre % interval != 0)
            continue;
        const platform::LocationCoordinate2D place =
            KRMapViewData::convertCoordinate({post.latitude, post.longitude}, kWgs84, system);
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
        // Returning right after the removal matters, as the later indexes have shifted.
        m_milepostModels.removeAt(i);
        return;
    }
}
