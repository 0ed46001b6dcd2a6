#pragma once

#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <functional>
#include <memory>
#include <optional>

// Names the start and end of one track: reverse-geocodes the start point, then the end point,
// sets the place names and district ids, and saves the track when it is stored. Only the
// answer to the latest request counts: a late answer to an earlier one (the helper restarted
// for another track meanwhile) names nothing.
class AddressParseHelper : public KRGeoCodeSearchDelegate
{
public:
    using ParseBlock = std::function<void(const KorvaTrackInfoPtr &track)>;

    ~AddressParseHelper() override;

    void parseAddressWithCoordinate(const KorvaTrackInfoPtr &track, ParseBlock parseBlock);
    void resolveCoordinate(const platform::LocationCoordinate2D &coordinate, bool isStartPoint);
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;

    // An end counts as named when its name has a length and its district is known.
    static bool isStartResolved(const KorvaTrackInfo &track);
    static bool isEndResolved(const KorvaTrackInfo &track);

private:
    std::optional<platform::LocationCoordinate2D> startCoordinate() const;
    std::optional<platform::LocationCoordinate2D> endCoordinate() const;
    // Resolves the end, or finishes when the track has no end point at all.
    void resolveEndOrFinish();
    void finish();
    void saveTrack();

    std::unique_ptr<KRGeoCodeSearch> m_geocodesearch;
    bool m_isStartPoint = false;
    quint64 m_awaitedRequestId = 0;
    KorvaTrackInfoPtr m_trackInfo;
    ParseBlock m_parseBlock;
};
