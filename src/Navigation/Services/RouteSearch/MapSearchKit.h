#pragma once

#include "Navigation/Services/PlaceSearch/KRPoiResult.h"

#include "Core/Network/KRError.h"
#include "Platform/Device/Location.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The client of the map-search web service, whose coordinates are GCJ-02: route search
// (walking 17, driving 16) and places around a point (3), over HTTP GET at the configured
// base URL with the map-search key. Answers arrive on the main thread; a kit that is gone by
// then drops them.
class MapSearchKit
{
public:
    static constexpr int kSearchTypeAround = 3;
    static constexpr int kSearchTypeDriving = 16;
    static constexpr int kSearchTypeWalking = 17;
    static constexpr const char *kRoutePath = "v3/direction";
    static constexpr const char *kAroundPath = "v3/place/around";

    struct RouteRequest
    {
        int searchType = kSearchTypeWalking;
        bool requireExtension = true;
        platform::LocationCoordinate2D origin;
        platform::LocationCoordinate2D destination;
    };
    struct Step
    {
        qint32 distance = 0;
        qint32 duration = 0;
        QString polyline; // "lng,lat;lng,lat", GCJ-02
        QString instruction;
    };
    struct Path
    {
        qint32 distance = 0;
        qint64 duration = 0;
        QList<Step> steps;
    };
    struct RouteResponse
    {
        platform::LocationCoordinate2D origin;
        platform::LocationCoordinate2D destination;
        QList<Path> paths;
    };
    struct AroundRequest
    {
        int searchType = kSearchTypeAround;
        platform::LocationCoordinate2D location;
        qint32 radius = 0;
        qint32 offset = 0; // page size
        qint32 page = 0;
        std::optional<QString> keywords;
    };

    using RouteCompletion = std::function<void(const std::optional<RouteResponse> &, const std::optional<KRError> &)>;
    using AroundCompletion = std::function<void(const KRPoiResultPtr &, const std::optional<KRError> &)>;

    explicit MapSearchKit(QString key);
    ~MapSearchKit();

    QString key() const { return m_key; }
    void routeSearch(const RouteRequest &request, RouteCompletion completion);
    void aroundSearch(const AroundRequest &request, AroundCompletion completion);

    // "lng,lat" of the service; nothing for a piece that is not two numbers.
    static std::optional<platform::LocationCoordinate2D> coordinateFromText(const QString &text);
    static QString textFromCoordinate(const platform::LocationCoordinate2D &coordinate);

private:
    static std::optional<KRError> replyError(const QVariant &reply);
    static RouteResponse routeResponseFromReply(const QVariantMap &reply);
    static KRPoiResultPtr aroundResponseFromReply(const QVariantMap &reply);

    QString m_key;
    std::shared_ptr<bool> m_alive;
};
