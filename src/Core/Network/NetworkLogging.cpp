#include "Core/Network/NetworkLogging.h"

#include <QMetaEnum>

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
