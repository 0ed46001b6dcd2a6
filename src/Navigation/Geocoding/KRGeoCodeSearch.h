#pragma once

#include "Navigation/Geocoding/KRReverseGeoCodeResult.h"

#include "Core/Network/KRError.h"

#include <QVariant>

#include <memory>
#include <optional>

class KRGeoCodeSearch;

class KRGeoCodeSearchDelegate
{
public:
    virtual ~KRGeoCodeSearchDelegate() = default;
    // A result or an error, never both.
    virtual void onGetReverseGeoCodeResult(KRGeoCodeSearch *, const KRReverseGeoCodeResultPtr &,
                                           const std::optional<KRError> &) {}
};

// Reverse geocoding of one WGS-84 point through the web geocoding service: the address, the
// administrative names and the places around the point, converted back to WGS-84. Requests
// are independent and each is answered once, on the main thread; an adapter destroyed before
// the answer drops it.
class KRGeoCodeSearch
{
public:
    static constexpr const char *kPath = "geocoder/v2/";

    KRGeoCodeSearch();
    ~KRGeoCodeSearch();

    KRGeoCodeSearchDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRGeoCodeSearchDelegate *delegate) { m_delegate = delegate; }

    void reverseGeoCode(const KRReverseGeoCodeOption &option);

    static KRReverseGeoCodeResultPtr resultFromReply(const QVariantMap &reply, const KRReverseGeoCodeOption &option);

private:
    void handleReply(const QVariant &reply, const KRReverseGeoCodeOption &option);
    void handleFailure(const KRError &error);

    KRGeoCodeSearchDelegate *m_delegate = nullptr;
    std::shared_ptr<bool> m_alive;
};
