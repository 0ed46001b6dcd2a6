/*
 * Fills the hooks through which track models and the location service reach district data and
 * reverse geocoding. Track models get lookups by district index that turn missing data into empty
 * values. A coordinate from the location service goes to one shared geocoder object, whose answer
 * comes back to the same service as a district or an error text. The installer also registers the
 * clearing of search histories at sign-out.
 */
#include "Navigation/Geocoding/SearchServicesInstaller.h"

#include "Navigation/Districts/AreaDataManager.h"
#include "Navigation/Districts/KRDistrict.h"
#include "Navigation/Geocoding/KRGeoCodeSearch.h"
#include "Navigation/SearchHistory/SearchHistoryManager.h"

#include "Core/Account/LoginManager.h"

#include "Map/Location/KRLocationService.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Model/KorvaTrackInfo.h"

namespace {

// Resolves the location service's first fix into its district.
class LocationDistrictGeocoder : public KRGeoCodeSearchDelegate
{
public:
    LocationDistrictGeocoder() { m_search.setDelegate(this); }
    // Each call overwrites the awaited id, so with two requests under way the answer to the first
    // no longer matches and is dropped.
    void resolve(const platform::LocationCoordinate2D &coordinate) { m_awaited = m_search.reverseGeoCode({coordinate}); }
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override
    {
        // A slow answer for an earlier fix must not replace the district of a later one.
        if (search->answeringRequestId() != m_awaited)
            return;
        // The answer may arrive after the location service has gone; it is then dropped instead of
        // asking for the service again.
        if (!platform::Shared<KRLocationService>::exists())
            return;
        // A result without address detail counts as a failure too. The service then gets no
        // district, and the error's own message if there is one.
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
    quint64 m_awaited = 0;
};

} // namespace

void SearchServicesInstaller::install()
{
    TrackModelServices &services = TrackModelServices::shared();
    services.districtByIndex = [](qint32 index) -> std::optional<TrackDistrict> {
        const KRDistrict district = KRDistrict::districtByIndex(index);
        if (!district.isValid())
            return std::nullopt;
        // Any level of the district may be missing; its name is then empty while the other levels
        // are kept.
        const auto nameOf = [](const KRPlacePtr &place) { return place ? place->name() : QString(); };
        return TrackDistrict{nameOf(district.province()), nameOf(district.city()), nameOf(district.county())};
    };
    services.cityAndContryForId = [](qint32 index) {
        return AreaDataManager::shareAreaDataManager().cityAndContryForId(index).value_or(QString());
    };
    KRLocationService::sharedService().setReverseGeoCoder([](const platform::LocationCoordinate2D &coordinate) {
        platform::Shared<LocationDistrictGeocoder>::instance().resolve(coordinate);
    });
    // Searches belong to the account that made them; the next user of the device starts afresh.
    platform::NotificationCenter::defaultCenter().addObserver(
        kDidFinishSignOutBusinessHandleNote, nullptr,
        [](const platform::Notification &) { SearchHistoryManager::clearHistoriesOfEveryOwner(); });
}
