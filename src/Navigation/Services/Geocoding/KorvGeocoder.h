#pragma once

#include "Navigation/Services/Geocoding/AddressComponents.h"

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class KorvGeocoder;

// All optional. Latitude and longitude are always the request's own WGS-84 values.
class KorvGeocoderDelegate
{
public:
    virtual ~KorvGeocoderDelegate() = default;
    virtual void didGeocodeLocation(KorvGeocoder *, float, float, const QString &, const AddressComponentsPtr &,
                                    const std::optional<QVariantList> &pois)
    {
        Q_UNUSED(pois)
    }
    virtual void didGeocodeLocationNearestPoi(KorvGeocoder *, float, float, const QString &, const AddressComponentsPtr &,
                                              const std::optional<QVariantMap> &nearestPoi)
    {
        Q_UNUSED(nearestPoi)
    }
    virtual void baiduGeocodeLocationFailed(KorvGeocoder *, float, float, const QString &) {}
};

// The raw reverse geocoder: the point goes to the web service in BD-09; the answer is the
// address record and the service's own place dictionaries, nearest first, unconverted. Each
// request carries the caller's identifier back.
class KorvGeocoder
{
public:
    static constexpr const char *kPath = "geocoder/v2/";

    KorvGeocoder();
    ~KorvGeocoder();

    KorvGeocoderDelegate *delegate() const { return m_delegate; }
    void setDelegate(KorvGeocoderDelegate *delegate) { m_delegate = delegate; }

    void reverseGeocodeByBaidu(float latitude, float longitude, const QString &identifier, bool needPoi);
    // Cancels the latest request; it then ends as a transport failure does.
    void cancel();
    QString url() const { return m_url; }

    // The place with the smallest integer distance, the earliest of equals; nothing for none.
    static std::optional<QVariantMap> nearestPoiWithPois(const std::optional<QVariantList> &pois);

private:
    void handleReply(const QVariant &reply, float latitude, float longitude, const QString &identifier);
    void handleFailure(float latitude, float longitude, const QString &identifier);

    QString m_url;
    HttpOperationPtr m_operation;
    KorvGeocoderDelegate *m_delegate = nullptr;
    std::shared_ptr<bool> m_alive;
};
