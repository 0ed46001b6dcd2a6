/*
 * Looks up the address of a coordinate through a web geocoder and turns the JSON reply into result
 * objects. reverseGeoCode numbers a request and sends it; the reply passes through handleReply or
 * handleFailure, and both end in answer, which calls the delegate. During that call
 * m_answeringRequestId holds the request's number, so the delegate can tell which question is
 * being answered. The shared m_alive flag tells pending callbacks whether this object still
 * exists.
 */
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"

#include "Core/Setting/WebServiceSettings.h"
#include "Navigation/Services/Geocoding/PlaceDistance.h"
#include "Navigation/Services/Geocoding/WebServiceClient.h"

#include "Map/Services/Location/KRLocationConverter.h"

KRGeoCodeSearch::KRGeoCodeSearch() : m_alive(std::make_shared<bool>(true)) {}

KRGeoCodeSearch::~KRGeoCodeSearch()
{
    *m_alive = false;
}

quint64 KRGeoCodeSearch::reverseGeoCode(const KRReverseGeoCodeOption &option)
{
    // Each request captures its own number, so several can be pending and their answers can come
    // in a different order.
    const quint64 requestId = ++m_lastRequestId;
    const auto point = option.reverseGeoPoint;
    // The location is written latitude first with six decimals, for example
    // "39.900000,116.400000", and coordtype declares it as WGS-84.
    const WebServiceClient::Query query{
        {QStringLiteral("ak"), WebServiceSettings::webGeocoderAccessKey()},
        {QStringLiteral("location"), QString::asprintf("%f,%f", point.latitude, point.longitude)},
        {QStringLiteral("output"), QStringLiteral("json")},
        {QStringLiteral("pois"), QStringLiteral("1")},
        {QStringLiteral("coordtype"), QStringLiteral("wgs84ll")},
        {QStringLiteral("format"), QStringLiteral("json")},
    };
    const QString url = WebServiceClient::urlWithQuery(WebServiceSettings::webGeocoderBaseUrl() + QLatin1String(kPath), query);
    WebServiceClient::get(url, [this, alive = m_alive, option, requestId](const QVariant &reply,
                                                                          const std::optional<KRError> &error) {
        // Must come before any use of a member: the callback holds a bare this pointer, which
        // dangles once the object is destroyed.
        if (!*alive)
            return;
        if (error)
            handleFailure(requestId, *error);
        else
            handleReply(requestId, reply, option);
    });
    return requestId;
}

void KRGeoCodeSearch::handleReply(quint64 requestId, const QVariant &reply, const KRReverseGeoCodeOption &option)
{
    const QVariantMap map = reply.toMap();
    // An empty map, as from a reply that is not a JSON object, is a failure although its status is
    // set to 0, the value that otherwise means success. Its error therefore carries code 0, so
    // receivers must test whether an error is present, not its code.
    const qint64 status = map.isEmpty() ? 0 : PlaceDistance::integerValue(map.value(QStringLiteral("status")));
    if (map.isEmpty() || status != 0) {
        const QString message = map.value(QStringLiteral("msg")).toString();
        handleFailure(requestId, KRError(status, message.isEmpty() ? QStringLiteral("Unkown Error") : message));
        return;
    }
    answer(requestId, resultFromReply(map, option), std::nullopt);
}

void KRGeoCodeSearch::handleFailure(quint64 requestId, const KRError &error)
{
    answer(requestId, nullptr, error);
}

void KRGeoCodeSearch::answer(quint64 requestId, const KRReverseGeoCodeResultPtr &result, const std::optional<KRError> &error)
{
    if (!m_delegate)
        return;
    // The delegate may ask again or drop the adapter from inside its callback.
    const auto alive = m_alive;
    // The previous number is put back afterwards: if request 4 were answered inside the callback
    // for request 3, the rest of that callback would see 3 again.
    const quint64 outer = m_answeringRequestId;
    m_answeringRequestId = requestId;
    m_delegate->onGetReverseGeoCodeResult(this, result, error);
    // The local copy of the flag can still be read after the callback destroyed this object, while
    // the member can't be written.
    if (*alive)
        m_answeringRequestId = outer;
}

KRReverseGeoCodeResultPtr KRGeoCodeSearch::resultFromReply(const QVariantMap &reply, const KRReverseGeoCodeOption &option)
{
    // Missing fields become empty maps and strings, so a reply without address parts still yields
    // a non-null addressDetail with empty texts.
    const QVariantMap result = reply.value(QStringLiteral("result")).toMap();
    const QVariantMap component = result.value(QStringLiteral("addressComponent")).toMap();
    auto detail = std::make_shared<KRAddressComponent>();
    detail->province = component.value(QStringLiteral("province")).toString();
    detail->city = component.value(QStringLiteral("city")).toString();
    detail->district = component.value(QStringLiteral("district")).toString();
    detail->streetName = component.value(QStringLiteral("street")).toString();
    detail->streetNumberString = component.value(QStringLiteral("street_number")).toString();

    auto answer = std::make_shared<KRReverseGeoCodeResult>();
    answer->addressDetail = detail;
    answer->address = result.value(QStringLiteral("formatted_address")).toString();
    // This is the point that was asked about, not a position taken from the reply.
    answer->location = option.reverseGeoPoint;
    // Order matters, as AddressParseHelper names a track's end after the first entry.
    for (const QVariant &value : PlaceDistance::sortedNearestFirst(result.value(QStringLiteral("pois")).toList())) {
        const QVariantMap place = value.toMap();
        auto info = std::make_shared<KRPoiInfo>();
        info->setName(place.value(QStringLiteral("name")).toString());
        info->setAddress(place.value(QStringLiteral("addr")).toString());
        info->setUid(place.value(QStringLiteral("uid")).toString());
        info->setPhone(place.value(QStringLiteral("tel")).toString());
        info->setPostcode(place.value(QStringLiteral("zip")).toString());
        const QVariantMap point = place.value(QStringLiteral("point")).toMap();
        // In the reply y is the latitude and x the longitude: x 116.4 and y 39.9 become latitude
        // 39.9, longitude 116.4. The conversion from BD-09 then brings the place into the same
        // WGS-84 system as the query.
        const platform::LocationCoordinate2D bd09{point.value(QStringLiteral("y")).toDouble(),
                                                  point.value(QStringLiteral("x")).toDouble()};
        info->setPt(KRLocationConverter::bd09ToWgs84(bd09));
        answer->poiList.append(info);
    }
    return answer;
}
