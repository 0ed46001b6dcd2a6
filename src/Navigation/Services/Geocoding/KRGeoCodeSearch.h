#pragma once

#include "Navigation/Services/Geocoding/KRReverseGeoCodeResult.h"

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
// are independent and each is answered once, on the main thread, in the order the service
// replies; an adapter destroyed before the answer drops it. Each request has an id so that a
// caller that asked again can tell a late answer to an older request from the one it awaits.
class KRGeoCodeSearch
{
public:
    static constexpr const char *kPath = "geocoder/v2/";

    KRGeoCodeSearch();
    ~KRGeoCodeSearch();

    KRGeoCodeSearchDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRGeoCodeSearchDelegate *delegate) { m_delegate = delegate; }

    // The request's id, unique for this adapter and never 0.
    quint64 reverseGeoCode(const KRReverseGeoCodeOption &option);
    // During a delegate callback: the id of the request being answered; 0 otherwise.
    quint64 answeringRequestId() const { return m_answeringRequestId; }

    static KRReverseGeoCodeResultPtr resultFromReply(const QVariantMap &reply, const KRReverseGeoCodeOption &option);

private:
    void handleReply(quint64 requestId, const QVariant &reply, const KRReverseGeoCodeOption &option);
    void handleFailure(quint64 requestId, const KRError &error);
    void answer(quint64 requestId, const KRReverseGeoCodeResultPtr &result, const std::optional<KRError> &error);

    KRGeoCodeSearchDelegate *m_delegate = nullptr;
    quint64 m_lastRequestId = 0;
    quint64 m_answeringRequestId = 0;
    std::shared_ptr<bool> m_alive;
};
