/*
 * Sends a help call to the help service as one GET request and passes the outcome to the delegate.
 * The address is worked out anew for each call; the reply is turned into a NetworkAssistResponse
 * by a static method that needs no object, and then the delegate hears it. The second half is
 * plain arithmetic that packs a time and a user id into one number.
 */
#include "Safety/Services/Emergency/SosAssistObject.h"

#include "Core/Network/NSParameterHelper.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcSosHelp, "pendari.safety.sos")

const QString kSosHelpBuiltInBaseUrl = QStringLiteral("https://help.pendari.app/");

} // namespace

SosAssistObject::SosAssistObject(QObject *delegate) : NetworkAssistObject(delegate)
{
}

std::shared_ptr<SosAssistObject> SosAssistObject::create(QObject *delegate)
{
    // The constructor is private, so std::make_shared cannot reach it. A shared_ptr has to own the
    // object all the same, because helpCallWithCoordinate calls shared_from_this, which throws
    // without an owner.
    return std::shared_ptr<SosAssistObject>(new SosAssistObject(delegate));
}

QString SosAssistObject::helpServiceBaseUrl()
{
    QString url = platform::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kHelpServiceBaseUrlKey));
    if (url.isEmpty())
        url = ServiceConfiguration::value(QString::fromLatin1(kHelpServiceConfigurationName));
    if (url.isEmpty())
        url = kSosHelpBuiltInBaseUrl;
    // The method name is joined on without a separator, so an address typed into a setting without
    // its final slash gets one here.
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

void SosAssistObject::setHelpServiceBaseUrl(const QString &url)
{
    platform::UserDefaults::standardUserDefaults().setObject(url.isEmpty() ? QVariant() : QVariant(url),
                                                             QString::fromLatin1(kHelpServiceBaseUrlKey));
}

void SosAssistObject::helpCallWithCoordinate(const std::optional<platform::LocationCoordinate2D> &position, qint64 userId,
                                             qint64 number)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    if (position) {
        parameters.insert(QStringLiteral("latitude"), position->latitude);
        parameters.insert(QStringLiteral("longitude"), position->longitude);
    }
    parameters.insert(QStringLiteral("userId"), userId);
    parameters.insert(QStringLiteral("number"), number);
    // The reply keeps the object alive, so a screen that closed meanwhile changes nothing.
    std::shared_ptr<SosAssistObject> self = shared_from_this();
    httpClient().sessionRequest("GET", helpServiceBaseUrl() + QStringLiteral("newHelpCall"), parameters, false,
                                [self](const QVariant &, const QVariant &reply, bool success) {
                                    self->notifyDelegateHelpCallResponse(helpCallWithCoordinateReturn(reply, success));
                                });
}

NetworkAssistResponse SosAssistObject::helpCallWithCoordinateReturn(const QVariant &reply, bool success)
{
    NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, success);
    if (!response.isSuccess())
        qCInfo(lcSosHelp) << "help call failed with code" << response.error()->code();
    return response;
}

void SosAssistObject::notifyDelegateHelpCallResponse(const NetworkAssistResponse &response)
{
    if (auto *delegate = delegateAs<SosAssistObjectDelegate>())
        delegate->helpCallResponse(this, response);
}

qint64 SosHelpNumber::helpNumber(qint64 milliseconds, qint64 userId)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // The scale shifts the time left by as many decimal places as the id has: time 1700000000000
    // and user 42 give scale 100 and number 170000000000042. Times of that size fit whole with ids
    // of up to six digits; from seven digits on the product overflows and the remainder below is
    // used.
    const qsizetype digits = QString::number(userId).size();
    qint64 scale = 1;
    for (qsizetype i = 0; i < digits; ++i) {
        if (__builtin_mul_overflow(scale, qint64(10), &scale))
            return userId; // an id of 19 digits leaves no room for a time at all
    }
    qint64 number = 0;
    if (milliseconds >= 0 && !__builtin_mul_overflow(milliseconds, scale, &number)
        && !__builtin_add_overflow(number, userId, &number))
        return number;
    // Keep the last digits of the time that fit in front of the id.
    const qint64 magnitude = userId < 0 ? -userId : userId;
    // Room is how many different times fit in front of this id without passing the 64-bit limit.
    // User 123456789 has scale 1000000000 and room 9223372036, so time 1700000000000 is reduced to
    // the remainder 2899545376 and the number still ends in the whole id.
    const qint64 room = (kMax - magnitude) / scale;
    const qint64 time = room > 0 ? (milliseconds < 0 ? -milliseconds : milliseconds) % room : 0;
    return time * scale + userId;
}

qint64 SosHelpNumber::newHelpNumber(qint64 userId)
{
    // Truncated toward zero, as the time is written.
    const double seconds = platform::Clock::currentTime();
    return helpNumber(qint64(seconds * 1000.0), userId);
}
