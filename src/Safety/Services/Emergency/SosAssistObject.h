#pragma once

#include "Core/Network/NetworkAssistObject.h"
#include "Platform/Device/Location.h"

#include <QString>

#include <memory>
#include <optional>

class SosAssistObject;

// Told how a help call ended; optional.
class SosAssistObjectDelegate : public NetworkAssistObjectDelegate
{
public:
    virtual void helpCallResponse(SosAssistObject *assistObject, const NetworkAssistResponse &response)
    {
        Q_UNUSED(assistObject);
        Q_UNUSED(response);
    }
};

// The help call "newHelpCall" to the maker's help service: the position, the user and the help
// number. The help service has a host of its own (a setting, see helpServiceBaseUrl). The
// session code goes in a header, never in the URL, and only over TLS or to this machine.
class SosAssistObject : public NetworkAssistObject, public std::enable_shared_from_this<SosAssistObject>
{
public:
    // The user default that points the help service elsewhere (the console, tests).
    static constexpr const char *kHelpServiceBaseUrlKey = "kHelpServiceBaseUrlSetting";
    static constexpr const char *kHelpServiceConfigurationName = "helpService.baseUrl";

    static std::shared_ptr<SosAssistObject> create(QObject *delegate);

    // The user default, else the deployment's services.json, else the built-in host; ends with "/".
    static QString helpServiceBaseUrl();
    static void setHelpServiceBaseUrl(const QString &url);

    // The position in WGS-84; without one the call goes with no latitude and longitude at all,
    // never with 0,0. The object stays alive until the reply has been told.
    void helpCallWithCoordinate(const std::optional<platform::LocationCoordinate2D> &position, qint64 userId, qint64 number);

    // The reply read as the delegate hears it.
    static NetworkAssistResponse helpCallWithCoordinateReturn(const QVariant &reply, bool success);

private:
    explicit SosAssistObject(QObject *delegate);
    void notifyDelegateHelpCallResponse(const NetworkAssistResponse &response);
};

// The number that names one call for help: the milliseconds since 1970 followed by the decimal
// digits of the user id. A product that does not fit a signed 64-bit number keeps the id's
// digits whole and only the last digits of the milliseconds that fit, so numbers of different
// users still differ and never wrap around.
class SosHelpNumber
{
public:
    static qint64 helpNumber(qint64 milliseconds, qint64 userId);
    // From the clock.
    static qint64 newHelpNumber(qint64 userId);
};
