/*
 * Turns route and around-a-point requests into GET queries and the replies into typed results. The
 * two searches take the same path: build the query, fetch it, drop the answer if the kit is gone,
 * pass on a transport error, then a service error found by replyError, and finally parse. The
 * parsers are static and use no member, so a pending reply holds just the shared m_alive flag, not
 * the kit. Coordinates travel as longitude-first text and are swapped to latitude-first on the way
 * in.
 */
#include "Navigation/Services/RouteSearch/MapSearchKit.h"

#include "Core/Setting/WebServiceSettings.h"
#include "Navigation/Services/Geocoding/WebServiceClient.h"
#include "Navigation/Services/PlaceSearch/MapSearchPoi.h"

#include <QVariantList>

namespace {

// Reads a number that may come as text or as a numeric value. Text that is no whole number falls
// back to a double cut towards zero: "850" gives 850, "12.7" gives 12, and a missing or unreadable
// value gives 0.
qint64 integerOf(const QVariant &value)
{
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? number : qint64(value.toDouble());
}

} // namespace

MapSearchKit::MapSearchKit(QString key) : m_key(std::move(key)), m_alive(std::make_shared<bool>(true)) {}

// Pending replies hold their own reference to the flag, so they can still read it after the kit is
// destroyed, see false and return before calling the completion.
MapSearchKit::~MapSearchKit()
{
    *m_alive = false;
}

std::optional<platform::LocationCoordinate2D> MapSearchKit::coordinateFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Exactly one comma is required: "116.4,39.9" passes, while an empty text or a
    // "lng,lat;lng,lat" polyline yields nothing.
    if (parts.size() != 2)
        return std::nullopt;
    bool lonOk = false, latOk = false;
    const double longitude = parts.at(0).trimmed().toDouble(&lonOk);
    const double latitude = parts.at(1).trimmed().toDouble(&latOk);
    if (!lonOk || !latOk)
        return std::nullopt;
    // The text has longitude first but the struct takes latitude first, so "116.4,39.9" becomes
    // {39.9, 116.4}.
    return platform::LocationCoordinate2D{latitude, longitude};
}

QString MapSearchKit::textFromCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    return QString::asprintf("%f,%f", coordinate.longitude, coordinate.latitude);
}

// Nothing means success. A reply that is not a map converts to an empty one and is reported as -1,
// the code made up here; other failures carry the service's own infocode and info.
std::optional<KRError> MapSearchKit::replyError(const QVariant &reply)
{
    const QVariantMap map = reply.toMap();
    if (map.isEmpty())
        return KRError(-1, QStringLiteral("empty reply"));
    // Compared as text, so a status sent as the number 1 or as the string "1" counts as success.
    if (map.value(QStringLiteral("status")).toString() == QLatin1String("1"))
        return std::nullopt;
    return KRError(integerOf(map.value(QStringLiteral("infocode"))), map.value(QStringLiteral("info")).toString());
}

// The completion receives either a response or an error, with the other argument empty. The
// request is sent even when the completion is empty; its answer is then dropped.
void MapSearchKit::routeSearch(const RouteRequest &request, RouteCompletion completion)
{
    const WebServiceClient::Query query{
        {QStringLiteral("key"), m_key},
        {QStringLiteral("type"), QString::number(request.searchType)},
        {QStringLiteral("extensions"), request.requireExtension ? QStringLiteral("all") : QStringLiteral("base")},
        {QStringLiteral("origin"), textFromCoordinate(request.origin)},
        {QStringLiteral("destination"), textFromCoordinate(request.destination)},
    };
    const QString url = WebServiceClient::urlWithQuery(WebServiceSettings::mapSearchBaseUrl() + QLatin1String(kRoutePath), query);
    // Captures a copy of the shared flag rather than this, because the reply may arrive after the
    // kit is destroyed.
    WebServiceClient::get(url, [alive = m_alive, completion](const QVariant &reply, const std::optional<KRError> &error) {
        if (!*alive || !completion)
            return;
        if (error) {
            completion(std::nullopt, error);
            return;
        }
        // Checked after the transport error: a request can succeed over HTTP and still carry a
        // refusal from the service in its body.
        if (const auto failure = replyError(reply)) {
            completion(std::nullopt, failure);
            return;
        }
        completion(routeResponseFromReply(reply.toMap()), std::nullopt);
    });
}

// Missing fields do not fail the parse: numbers become 0, texts empty and unreadable coordinates
// the default one. A reply without "paths" is therefore a successful response with an empty list,
// which callers must handle.
MapSearchKit::RouteResponse MapSearchKit::routeResponseFromReply(const QVariantMap &reply)
{
    RouteResponse response;
    const QVariantMap route = reply.value(QStringLiteral("route")).toMap();
    response.origin = coordinateFromText(route.value(QStringLiteral("origin")).toString()).value_or(platform::LocationCoordinate2D{});
    response.destination =
        coordinateFromText(route.value(QStringLiteral("destination")).toString()).value_or(platform::LocationCoordinate2D{});
    for (const QVariant &pathValue : route.value(QStringLiteral("paths")).toList()) {
        const QVariantMap pathMap = pathValue.toMap();
        Path path;
        path.distance = qint32(integerOf(pathMap.value(QStringLiteral("distance"))));
        path.duration = integerOf(pathMap.value(QStringLiteral("duration")));
        for (const QVariant &stepValue : pathMap.value(QStringLiteral("steps")).toList()) {
            const QVariantMap stepMap = stepValue.toMap();
            Step step;
            step.distance = qint32(integerOf(stepMap.value(QStringLiteral("distance"))));
            step.duration = qint32(integerOf(stepMap.value(QStringLiteral("duration"))));
            // Kept as the raw text of the service; splitting it into points is left to the user of
            // the response.
            step.polyline = stepMap.value(QStringLiteral("polyline")).toString();
            step.instruction = stepMap.value(QStringLiteral("instruction")).toString();
            path.steps.append(step);
        }
        response.paths.append(path);
    }
    return response;
}

void MapSearchKit::aroundSearch(const AroundRequest &request, AroundCompletion completion)
{
    WebServiceClient::Query query{
        {QStringLiteral("key"), m_key},
        {QStringLiteral("type"), QString::number(request.searchType)},
        {QStringLiteral("location"), textFromCoordinate(request.location)},
        {QStringLiteral("radius"), QString::number(request.radius)},
        {QStringLiteral("offset"), QString::number(request.offset)},
        {QStringLiteral("page"), QString::number(request.page)},
    };
    // Sent only when set, so a search without keywords omits the parameter instead of sending it
    // empty.
    if (request.keywords)
        query.append({QStringLiteral("keywords"), *request.keywords});
    const QString url = WebServiceClient::urlWithQuery(WebServiceSettings::mapSearchBaseUrl() + QLatin1String(kAroundPath), query);
    WebServiceClient::get(url, [alive = m_alive, completion](const QVariant &reply, const std::optional<KRError> &error) {
        if (!*alive || !completion)
            return;
        if (error) {
            completion(nullptr, error);
            return;
        }
        if (const auto failure = replyError(reply)) {
            completion(nullptr, failure);
            return;
        }
        completion(aroundResponseFromReply(reply.toMap()), std::nullopt);
    });
}

// The result is non-null even when no place was found; the list is then empty. A null result
// reaches the completion only together with an error.
KRPoiResultPtr MapSearchKit::aroundResponseFromReply(const QVariantMap &reply)
{
    QList<KRPoiInfoPtr> places;
    for (const QVariant &value : reply.value(QStringLiteral("pois")).toList()) {
        const QVariantMap map = value.toMap();
        auto place = std::make_shared<MapSearchPoi>();
        place->setName(map.value(QStringLiteral("name")).toString());
        place->setUid(map.value(QStringLiteral("id")).toString());
        place->setAddress(map.value(QStringLiteral("address")).toString());
        place->setCity(map.value(QStringLiteral("cityname")).toString());
        place->setPhone(map.value(QStringLiteral("tel")).toString());
        place->setPostcode(map.value(QStringLiteral("postcode")).toString());
        // A place whose location cannot be read stays in the list with the default coordinate.
        place->setLocation(coordinateFromText(map.value(QStringLiteral("location")).toString()).value_or(platform::LocationCoordinate2D{}));
        places.append(place);
    }
    auto result = std::make_shared<KRPoiResult>();
    result->setPoiInfoList(places);
    return result;
}
