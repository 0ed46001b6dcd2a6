/*
 * Turns a GPS point into a Baidu-style reverse geocoding request and the JSON reply into delegate
 * calls. The point is converted to BD-09 for the query only; the caller's own floats and
 * identifier travel through the completion lambda and come back with the answer. A usable reply
 * leads to two callbacks in turn, the full place list and then the nearest place, while a
 * transport error, an empty reply or a non-zero status leads to the failure callback. The alive
 * flag is shared with pending completions, so an answer that outlives the geocoder is dropped.
 */
#include "Navigation/Services/Geocoding/KorvGeocoder.h"

#include "Core/Setting/WebServiceSettings.h"
#include "Navigation/Services/Geocoding/PlaceDistance.h"
#include "Navigation/Services/Geocoding/WebServiceClient.h"

#include "Map/Services/Location/KRLocationConverter.h"

KorvGeocoder::KorvGeocoder() : m_alive(std::make_shared<bool>(true)) {}

KorvGeocoder::~KorvGeocoder()
{
    *m_alive = false;
}

// A new call replaces the stored URL and operation but does not cancel the older request, which
// still answers with its own identifier.
void KorvGeocoder::reverseGeocodeByBaidu(float latitude, float longitude, const QString &identifier, bool needPoi)
{
    const platform::LocationCoordinate2D bd09 = KRLocationConverter::mapCoordinateFromGpsCoordinate(
        {double(latitude), double(longitude)}, KRCoordinateSystemBD09);
    // The location is latitude first with six decimals, so 39.915 and 116.404 in BD-09 become
    // "39.915000,116.404000"; urlWithQuery leaves the comma unescaped.
    const WebServiceClient::Query query{
        {QStringLiteral("ak"), WebServiceSettings::webGeocoderAccessKey()},
        {QStringLiteral("location"), QString::asprintf("%f,%f", bd09.latitude, bd09.longitude)},
        {QStringLiteral("output"), QStringLiteral("json")},
        {QStringLiteral("pois"), needPoi ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("format"), QStringLiteral("json")},
    };
    m_url = WebServiceClient::urlWithQuery(WebServiceSettings::webGeocoderBaseUrl() + QLatin1String(kPath), query);
    m_operation = WebServiceClient::get(
        m_url, [this, alive = m_alive, latitude, longitude, identifier](const QVariant &reply,
                                                                      const std::optional<KRError> &error) {
            // Test the copied flag before touching any member: after destruction the captured this
            // no longer points to an object.
            if (!*alive)
                return;
            if (error)
                handleFailure(latitude, longitude, identifier);
            else
                handleReply(reply, latitude, longitude, identifier);
        });
}

void KorvGeocoder::cancel()
{
    // The operation is null before the first request, and also when WebServiceClient refuses to
    // send one while the service is backing off.
    if (m_operation)
        m_operation->cancel();
}

void KorvGeocoder::handleReply(const QVariant &reply, float latitude, float longitude, const QString &identifier)
{
    const QVariantMap map = reply.toMap();
    // integerValue accepts the status as a number or as text, and a reply without a status reads
    // as 0 and passes.
    if (map.isEmpty() || PlaceDistance::integerValue(map.value(QStringLiteral("status"))) != 0) {
        handleFailure(latitude, longitude, identifier);
        return;
    }
    const QVariantMap result = map.value(QStringLiteral("result")).toMap();
    const QVariantMap component = result.value(QStringLiteral("addressComponent")).toMap();
    auto address = std::make_shared<AddressComponents>();
    address->locality = component.value(QStringLiteral("city")).toString();
    address->subLocality = component.value(QStringLiteral("district")).toString();
    address->address = component.value(QStringLiteral("street")).toString();
    // The street number travels in postalCode and the street in address, so readers of the record
    // must look for them there.
    address->postalCode = component.value(QStringLiteral("street_number")).toString();
    address->province = component.value(QStringLiteral("province")).toString();
    address->formatted_address = result.value(QStringLiteral("formatted_address")).toString();

    // Without a "pois" key the list stays nullopt; a key with no places gives an empty list.
    // Delegates can tell the two apart.
    std::optional<QVariantList> pois;
    if (result.contains(QStringLiteral("pois")))
        pois = PlaceDistance::sortedNearestFirst(result.value(QStringLiteral("pois")).toList());
    if (m_delegate)
        m_delegate->didGeocodeLocation(this, latitude, longitude, identifier, address, pois);
    // The delegate is tested again because the first callback may have cleared it.
    if (m_delegate)
        m_delegate->didGeocodeLocationNearestPoi(this, latitude, longitude, identifier, address, nearestPoiWithPois(pois));
}

void KorvGeocoder::handleFailure(float latitude, float longitude, const QString &identifier)
{
    if (m_delegate)
        m_delegate->baiduGeocodeLocationFailed(this, latitude, longitude, identifier);
}

std::optional<QVariantMap> KorvGeocoder::nearestPoiWithPois(const std::optional<QVariantList> &pois)
{
    if (!pois || pois->isEmpty())
        return std::nullopt;
    // Only a strictly smaller distance moves the choice: 40, 15, 15 selects index 1. Lists from
    // handleReply are already sorted, but other callers may pass any order.
    qsizetype best = 0;
    qint64 bestDistance = PlaceDistance::distanceOfPlace(pois->first());
    for (qsizetype i = 1; i < pois->size(); ++i) {
        const qint64 distance = PlaceDistance::distanceOfPlace(pois->at(i));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return pois->at(best).toMap();
}
