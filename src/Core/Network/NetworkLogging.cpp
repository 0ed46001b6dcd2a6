#include "Core/Network/NetworkLogging.h"

#include <QMetaEnum>
#include <QStringList>

#include <algorithm>

Q_LOGGING_CATEGORY(lcNetwork, "pendari.network")

QString networkErrorText(QNetworkReply::NetworkError error, int httpStatus)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    QString text = QStringLiteral("network error %1 (%2)").arg(int(error)).arg(QLatin1String(name ? name : "unknown"));
    if (httpStatus > 0)
        text += QStringLiteral(", HTTP status %1").arg(httpStatus);
    return text;
}

QString networkErrorText(const QNetworkReply &reply)
{
    return networkErrorText(reply.error(), reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

QString loggablePath(const QUrl &url)
{
    const QStringList parts = url.path().split(QLatin1Char('/'));
    QStringList kept;
    for (const QString &part : parts) {
        const bool revealing = std::any_of(part.begin(), part.end(), [](QChar c) {
            return c.isDigit() || c == QLatin1Char('=') || c == QLatin1Char('&') || c == QLatin1Char(';');
        });
        if (revealing) {
            kept.append(QStringLiteral("…"));
            break;
        }
        kept.append(part);
    }
    return kept.join(QLatin1Char('/'));
}
