/*
 * Works out which kilometre posts a track shows at a zoom level. refusal and modelFor judge the
 * track, and postsAtLevel then reads the packed post records held by the model and keeps those
 * that fit the level's spacing. The model remembers its last level, so repeated calls within one
 * band return nothing to replace.
 */
#include "Map/Logic/BaseMap/MilepostPlacement.h"

#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <algorithm>
#include <iterator>

namespace {

struct MilepostBand
{
    qint64 fromLevel;
    qint64 interval;
};
// Ordered from the highest level down because the first match wins: level 12 misses 13, matches 11
// and gets a post every 5 km.
constexpr MilepostBand kMilepostBands[] = {{13, 1}, {11, 5}, {10, 10}, {8, 50}, {0, 100}};

// The index of the band of a level; -1 (never placed) lies in none.
int milepostBandOfLevel(qint64 level)
{
    if (level < 0)
        return -1;
    for (int i = 0; i < int(std::size(kMilepostBands)); ++i) {
        if (level >= kMilepostBands[i].fromLevel)
            return i;
    }
    return -1;
}

} // namespace

qint64 MilepostPlacement::intervalForLevel(qint64 level)
{
    const int band = milepostBandOfLevel(level);
    return band < 0 ? 0 : kMilepostBands[band].interval;
}

std::optional<QString> MilepostPlacement::refusal(const KorvaTrackDataPtr &trackData)
{
    if (!trackData)
        return std::nullopt;
    if (trackData->trackSegments().size() >= 2)
        return KRLocalizedString(QStringLiteral("分段轨迹不显示里程碑"));
    if (trackData->trackInfo()->totalMileage() < kMinMileage)
        return KRLocalizedString(QStringLiteral("总里程小于1公里，不显示里程碑"));
    return std::nullopt;
}

MilepostModelPtr MilepostPlacement::modelFor(const KorvaTrackData &trackData)
{
    const double mileage = trackData.trackInfo()->totalMileage();
    if (trackData.trackSegments().size() != 1 || mileage < kMinMileage)
        return nullptr;
    auto model = std::make_shared<MilepostModel>();
    model->trackId = trackData.trackInfo()->trackId();
    model->milepostData = trackData.getMilepost();
    // Truncates to whole kilometres, so 5400 m gives 5 posts at most.
    model->maxMilepostCount = qint64(mileage / 1000);
    return model;
}

std::optional<QList<TrackMilepost>> MilepostPlacement::postsAtLevel(MilepostModel &model, qint64 level)
{
    if (model.milepostData.isEmpty() || level == model.mapLevel)
        return std::nullopt;
    const qint64 previous = model.mapLevel;
    // Stored before the band check, so the next call compares with the latest level even when the
    // posts stay.
    model.mapLevel = level;
    const int band = milepostBandOfLevel(level);
    // Going from level 13 to 15 stays in the first band and keeps the posts; going from 13 to 12
    // changes the band and selects anew.
    if (band == milepostBandOfLevel(previous) || band < 0)
        return std::nullopt;
    const qint64 interval = kMilepostBands[band].interval;

    QList<TrackMilepost> posts;
    // Bounded by the data as well as the mileage, so a short or partly filled buffer is not read
    // past its last whole record.
    const qint64 records = std::min<qint64>(model.maxMilepostCount, model.milepostData.size() / TrackMilepost::kSize);
    for (qint64 i = 0; i < records; ++i) {
        const TrackMilepost post = TrackMilepost::fromBytes(model.milepostData.constData() + i * TrackMilepost::kSize);
        // Records past the last kilometre the track reaches are empty.
        if (post.pointIndex < 1)
            break;
        // The first test drops kilometre 0, which the remainder alone would let through. With an
        // interval of 5, posts 5, 10 and 15 stay.
        if (post.kilometre < interval || post.kilometre % interval != 0)
            continue;
        posts.append(post);
    }
    // An empty list differs from none: a 3 km track at level 11 has no post to show, and the
    // placed ones are to be replaced by nothing.
    return posts;
}
