/*
 * Builds a track's page address from its id; both overloads end in the same code, the shorter one
 * only supplying the base.
 */
#include "Share/Services/ShareData/TrackShareLink.h"

#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"

#include <QUrl>

#include <optional>

QString TrackShareLink::make(const QString &webBase, qint64 trackId)
{
    // The id is enciphered as decimal text, 42 as "42"; a missing or empty result yields no link.
    const std::optional<QString> cipher = DesUtil::encryptUseDES(QString::number(trackId), DesKeys::linkKey());
    if (!cipher || cipher->isEmpty())
        return {};
    // Base64 holds "+", "/" and "=": escaped, in upper-case hexadecimal.
    return webBase + QStringLiteral("track/track_detail.htm?trackId=") + QString::fromLatin1(QUrl::toPercentEncoding(*cipher));
}

QString TrackShareLink::make(qint64 trackId)
{
    return make(ServerEnvironment::webBaseUrl(), trackId);
}
