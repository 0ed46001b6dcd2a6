/*
 * Wires geocoding, the area table and the search history into other subsystems by handing them
 * lambdas and an observer. Two private delegates adapt KRGeoCodeSearch to the location service.
 * The district one is a single shared object that serves successive fixes and honours only its
 * latest request. The place mark one is created per request and owns itself until its answer
 * arrives. Both turn a missing result into an error text, so the receiver hears of a failure
 * either way.
 */
#include "Navigation/Services/Geocoding/SearchServicesInstaller.h"

#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Navigation/Services/Districts/KRDistrict.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Navigation/Services/SearchHistory/SearchHistoryManager.h"

#include "Account/Services/LoginManager.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

namespace {

// Resolves the location service's first fix into its district.
class LocationDistrictGeocoder : public KRGeoCodeSearchDelegate
{
public:
    LocationDistrictGeocoder() { m_search.setDelegate(this); }
    // Each call overwrites the awaited id, which makes earlier requests stale: after requests 7
    // and 8, the answer to 7 is ignored and the answer to 8 is passed on.
    void resolve(const platform::LocationCoordinate2D &coordinate) { m_awaited = m_search.reverseGeoCode({coordinate}); }
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override
    {
        // A slow answer for an earlier fix must not replace the district of a later one.
        if (search->answeringRequestId() != m_awaited)
            return;
        // With no location service in existence the answer has no receiver, so it is dropped
        // before sharedService() is reached.
        if (!platform::Shared<KRLocationService>::exists())
            return;
        // A district needs the address components, so a result without them is reported as a
        // failure here, unlike in PlaceMarkLookup.
        if (error || !result || !result->addressDetail) {
            KRLocationService::sharedService().onGetReverseGeoCodeResult(
                std::nullopt, error ? error->message() : QStringLiteral("Unkown Error"));
            return;
        }
        const KRAddressComponent &detail = *result->addressDetail;
        KRLocationService::sharedService().onGetReverseGeoCodeResult(
            KRLocationDistrict{detail.province, detail.city, detail.district}, QString());
    }

private:
    KRGeoCodeSearch m_search;
    // Request ids are never 0, so this initial value matches no answer.
    quint64 m_awaited = 0;
};

// One reverse geocoding for a post place; keeps itself until the service answers.
class PlaceMarkLookup : public KRGeoCodeSearchDelegate, public std::enable_shared_from_this<PlaceMarkLookup>
{
public:
    // The self reference is what keeps the lookup alive once this function returns. Without it the
    // search would be destroyed with the lookup, and a destroyed search drops its answer, leaving
    // the caller waiting.
    static void start(const platform::LocationCoordinate2D &coordinate, KRLocationService::PlaceMarkAnswer answer)
    {
        auto lookup = std::make_shared<PlaceMarkLookup>();
        lookup->m_answer = std::move(answer);
        lookup->m_self = lookup;
        lookup->m_search.setDelegate(lookup.get());
        lookup->m_search.reverseGeoCode({coordinate});
    }
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override
    {
        // Let go once the search has returned from this call.
        platform::Dispatch::asyncOnMain([keep = std::move(m_self)] {});
        if (!m_answer)
            return;
        // The callback is moved into a local, so the call below runs on the local and not on the
        // member.
        const KRLocationService::PlaceMarkAnswer answer = std::move(m_answer);
        if (error || !result) {
            answer(std::nullopt, error ? error->message() : QStringLiteral("Unkown Error"));
            return;
        }
        KRPlaceMark place;
        // Missing address components are tolerated: the street is then empty and the formatted
        // address still serves as the name.
        place.thoroughfare = result->addressDetail ? result->addressDetail->streetName : QString();
        place.name = result->address;
        answer(place, QString());
    }

private:
    KRGeoCodeSearch m_search;
    KRLocationService::PlaceMarkAnswer m_answer;
    std::shared_ptr<PlaceMarkLookup> m_self;
};

} // namespace

void SearchServicesInstaller::install()
{
    TrackModelServices &services = TrackModelServices::shared();
    // An invalid index yields nullopt, whereas a valid district lacking a level, such as a county,
    // yields an empty name for that level.
    services.districtByIndex = [](qint32 index) -> std::optional<TrackDistrict> {
        const KRDistrict district = KRDistrict::districtByIndex(index);
        if (!district.isValid())
            return std::nullopt;
        const auto nameOf = [](const KRPlacePtr &place) { return place ? place->name() : QString(); };
        return TrackDistrict{nameOf(district.province()), nameOf(district.city()), nameOf(district.county())};
    };
    services.cityAndContryForId = [](qint32 index) {
        // An id the area table cannot name becomes an empty string, so callers of this seam have
        // no optional to handle.
        return AreaDataManager::shareAreaDataManager().cityAndContryForId(index).value_or(QString());
    };
    // Every fix must go through the same shared geocoder, since the comparison with the awaited id
    // works only within one search object.
    KRLocationService::sharedService().setReverseGeoCoder([](const platform::LocationCoordinate2D &coordinate) {
        platform::Shared<LocationDistrictGeocoder>::instance().resolve(coordinate);
    });
    // Searches belong to the account that made them; the next user of the device starts afresh.
    platform::NotificationCenter::defaultCenter().addObserver(
        kDidFinishSignOutBusinessHandleNote, nullptr,
        [](const platform::Notification &) { SearchHistoryManager::clearHistoriesOfEveryOwner(); });
    // Each call gets its own lookup, so simultaneous place mark requests do not displace one
    // another as district requests do.
    KRLocationService::sharedService().setPlaceMarkGeocoder(
        [](const platform::LocationCoordinate2D &coordinate, KRLocationService::PlaceMarkAnswer answer) {
            PlaceMarkLookup::start(coordinate, std::move(answer));
        });
}
