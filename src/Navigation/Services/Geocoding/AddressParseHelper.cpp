/*
 * Fills in the place name and district id of a track's two ends by asking the reverse geocoder
 * about one end at a time. parseAddressWithCoordinate stores the track and callback and sends the
 * first request; its answer arrives in onGetReverseGeoCodeResult, which either asks for the other
 * end or calls finish. m_isStartPoint and m_awaitedRequestId describe the one request being waited
 * for, so each new request overwrites both. The track object is changed in place and handed to the
 * callback, even when nothing could be named.
 */
#include "Navigation/Services/Geocoding/AddressParseHelper.h"

#include "Navigation/Services/Districts/KRDistrict.h"

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Store/TrackDataManager.h"

namespace {

std::optional<platform::LocationCoordinate2D> coordinateOf(const std::optional<QGeoPositionInfo> &position)
{
    // A missing position and an invalid coordinate give the same empty result, so callers can fall
    // back to the track's point data.
    if (!position || !position->coordinate().isValid())
        return std::nullopt;
    return platform::LocationCoordinate2D{position->coordinate().latitude(), position->coordinate().longitude()};
}

KorvaTrackDataPtr dataOf(const KorvaTrackInfoPtr &track)
{
    const auto manager = TrackDataManager::manager();
    return manager ? manager->trackDataForTrack(track) : nullptr;
}

} // namespace

AddressParseHelper::~AddressParseHelper()
{
    // The search must not call back into this object once its destruction has begun.
    if (m_geocodesearch)
        m_geocodesearch->setDelegate(nullptr);
}

bool AddressParseHelper::isStartResolved(const KorvaTrackInfo &track)
{
    // District id 0 means unknown, so a start that has a name but district 0 is asked for again.
    return !track.startPosName().isEmpty() && track.startDistrictId() != 0;
}

bool AddressParseHelper::isEndResolved(const KorvaTrackInfo &track)
{
    return !track.endPosName().isEmpty() && track.endDistrictId() != 0;
}

std::optional<platform::LocationCoordinate2D> AddressParseHelper::startCoordinate() const
{
    // The track's own start position wins; its point data is fetched only when that is missing.
    // m_trackInfo must not be null here.
    if (const auto own = coordinateOf(m_trackInfo->startPos()))
        return own;
    const KorvaTrackDataPtr data = dataOf(m_trackInfo);
    return data ? coordinateOf(data->firstPoint()) : std::nullopt;
}

std::optional<platform::LocationCoordinate2D> AddressParseHelper::endCoordinate() const
{
    if (const auto own = coordinateOf(m_trackInfo->endPos()))
        return own;
    const KorvaTrackDataPtr data = dataOf(m_trackInfo);
    return data ? coordinateOf(data->lastPoint()) : std::nullopt;
}

void AddressParseHelper::parseAddressWithCoordinate(const KorvaTrackInfoPtr &track, ParseBlock parseBlock)
{
    // One search object serves every restart, so its request ids keep counting up and a late
    // answer for an earlier track does not match the current one.
    if (!m_geocodesearch) {
        m_geocodesearch = std::make_unique<KRGeoCodeSearch>();
        m_geocodesearch->setDelegate(this);
    }
    m_parseBlock = std::move(parseBlock);
    m_trackInfo = track;
    // Forgets an earlier request at once, because the paths below that finish without asking would
    // otherwise leave its late answer acceptable.
    m_awaitedRequestId = 0;
    if (!track) {
        finish();
        return;
    }
    // A start without any coordinate does not stop the work: control falls through to the end
    // point.
    if (!isStartResolved(*track)) {
        if (const auto start = startCoordinate()) {
            resolveCoordinate(*start, true);
            return;
        }
    }
    if (!isEndResolved(*track)) {
        resolveEndOrFinish();
        return;
    }
    finish();
}

void AddressParseHelper::resolveCoordinate(const platform::LocationCoordinate2D &coordinate, bool isStartPoint)
{
    m_isStartPoint = isStartPoint;
    KRReverseGeoCodeOption option;
    option.reverseGeoPoint = coordinate;
    // The id is known only when the call returns, so an answer is accepted only if it arrives
    // after this assignment.
    m_awaitedRequestId = m_geocodesearch->reverseGeoCode(option);
}

void AddressParseHelper::resolveEndOrFinish()
{
    if (const auto end = endCoordinate())
        resolveCoordinate(*end, false);
    else
        finish();
}

void AddressParseHelper::onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                                   const std::optional<KRError> &error)
{
    if (!m_trackInfo || !search || search->answeringRequestId() != m_awaitedRequestId)
        return;
    // Cleared before the code below can send the next request, whose id must stay in place.
    m_awaitedRequestId = 0;
    if (error || !result) {
        // A failed start still names the end; a failed end ends the naming with what it has.
        if (m_isStartPoint)
            resolveEndOrFinish();
        else
            finish();
        return;
    }
    QString name;
    if (!result->poiList.isEmpty() && result->poiList.first() && !result->poiList.first()->name().isEmpty())
        name = result->poiList.first()->name();
    else
        name = result->address;
    const KRAddressComponentPtr detail = result->addressDetail;
    // Without address details the district id is 0, so the end gets a name but still counts as
    // unresolved.
    const qint64 districtId = detail ? KRDistrict::initWithProvince(detail->province, detail->city, detail->district).districtIndex() : 0;

    if (m_isStartPoint) {
        m_trackInfo->setStartPosName(name);
        m_trackInfo->setStartDistrictId(qint32(districtId));
        // Records whether the end's request is under way: if so, its answer will call finish,
        // otherwise this call must. The start is saved either way, so it is kept even if the end
        // fails.
        bool requestedEnd = false;
        if (!isEndResolved(*m_trackInfo)) {
            if (const auto end = endCoordinate()) {
                resolveCoordinate(*end, false);
                requestedEnd = true;
            }
        }
        saveTrack();
        if (!requestedEnd)
            finish();
        return;
    }
    m_trackInfo->setEndPosName(name);
    m_trackInfo->setEndDistrictId(qint32(districtId));
    saveTrack();
    finish();
}

void AddressParseHelper::saveTrack()
{
    if (m_trackInfo->storeID().isEmpty())
        return;
    // Addresses looked up from the track's ends: refused, they are looked up again next time.
    if (const auto manager = TrackDataManager::manager())
        std::ignore = manager->saveTrackRecord(m_trackInfo);
}

// Runs the callback synchronously, so for a null or fully named track it runs before
// parseAddressWithCoordinate returns.
void AddressParseHelper::finish()
{
    // The callback may release this object: take what it needs first.
    const ParseBlock block = m_parseBlock;
    const KorvaTrackInfoPtr track = m_trackInfo;
    if (block)
        block(track);
}
