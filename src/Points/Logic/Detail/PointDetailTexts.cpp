/*
 * Turns a point's stored values into the strings its detail screens show or send, and decides
 * which links may open with credentials. The functions keep no state and can be called in any
 * order. Unreadable durations and missing addresses become fallback text instead of errors. The
 * share link and the credentials test both start from the server environment's web base, so a
 * change of that address affects both.
 */
#include "Points/Logic/Detail/PointDetailTexts.h"

#include "Base/Helpers/TextFormat.h"
#include "Base/Text/ValueFormatting.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"

#include <QCoreApplication>
#include <QUrl>

#include <cmath>

QString PointDetailTexts::durationText(double seconds)
{
    // Fractions are cut, not rounded, and the finite test comes first because converting NaN or
    // infinity to an integer is undefined. 3725.9 becomes 3725: 1 hour, 125 / 60 = 2 minutes and 5
    // seconds left, so "1:02:05"; 125 gives "02:05".
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    const qint64 hours = whole / 3600;
    const qint64 minutes = (whole % 3600) / 60;
    const qint64 rest = whole % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

QString PointDetailTexts::shareUrl(const QString &webBase, qint64 pointType, qint64 serverId)
{
    const QString enciphered = DesUtility::encryptStr(QString::number(serverId));
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(enciphered));
    // The base is joined as it stands, so it must already end with a slash.
    return webBase + QStringLiteral("share/share_interest.htm?") + QStringLiteral("type=") + QString::number(pointType)
           + QStringLiteral("&id=") + id;
}

QString PointDetailTexts::shareUrl(const InterestPointData &point)
{
    return shareUrl(ServerEnvironment::webBaseUrl(), point.pointType(), point.upLoadId());
}

QString PointDetailTexts::shareText(const QString &pointName)
{
    QString appName = QCoreApplication::applicationName();
    if (appName.isEmpty())
        appName = QStringLiteral("Pendari");
    // Filled in order, so the second place takes the point's name and a name holding "%@"
    // or "%1" stays as it is.
    return formatText(KRLocalizedString(QStringLiteral("我通过【%@】给你分享了一个兴趣点\"%@\",快来看看吧")),
                      {appName, pointName});
}

QString PointDetailTexts::addressRowText(const InterestPointData &point, int coordinateStyle)
{
    const QGeoCoordinate c = point.coordinate();
    const QString coordinate = StringMap::formatedStringFromCoordinate(c.latitude(), c.longitude(), coordinateStyle)
                                   .value_or(QString());
    // Without a coordinate text the split gives one empty piece and value(1) falls back to empty,
    // so the row ends in "(,)".
    const QStringList pieces = coordinate.split(QLatin1Char(','));
    const QString address = point.locationInfo().isEmpty() ? KRLocalizedString(QStringLiteral("未知")) : point.locationInfo();
    // All three places are filled in one pass, so an address that holds "%2" stays as it is.
    return QStringLiteral("%1(%2,%3)").arg(address, pieces.value(0), pieces.value(1));
}

bool PointDetailTexts::opensWithCredentials(const QString &link)
{
    const QUrl url(link);
    const QUrl own(ServerEnvironment::webBaseUrl());
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    const QString host = url.host().toLower();
    // The empty test keeps a link without a host from matching a web base without one. Hosts must
    // be equal, so a subdomain does not pass, and a link carrying a user name or password is
    // refused.
    return !host.isEmpty() && host == own.host().toLower() && !url.userInfo().size();
}
