/*
 * Builds the texts that logs may show for a request: an error with its code and status, and a
 * shortened path. Only url.path() is read for the latter, so host and query never reach the
 * result.
 */
#include "Core/Network/NetworkLogging.h"

#include <QMetaEnum>
#include <QStringList>

#include <algorithm>

Q_LOGGING_CATEGORY(lcNetwork, "pendari.network")

QString networkErrorText(QNetworkReply::NetworkError error, int httpStatus)
{
    // valueToKey() gives null for a value the enum does not name, hence the fallback below.
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    QString text = QStringLiteral("network error %1 (%2)").arg(int(error)).arg(QLatin1String(name ? name : "unknown"));
    if (httpStatus > 0)
        text += QStringLiteral(", HTTP status %1").arg(httpStatus);
    return text;
}

QString networkErrorText(const QNetworkReply &reply)
{
    // Without an HTTP answer the attribute is not set and toInt() gives 0, which leaves the status
    // out of the text.
    return networkErrorText(reply.error(), reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

namespace {

// Words such as "dn1" or "v2" name a service; numbers, coordinates, query-like
// parts and long ids name a place or a person.
bool revealsSomething(const QString &part)
{
    if (part.contains(QLatin1Char('=')) || part.contains(QLatin1Char('&')) || part.contains(QLatin1Char(';')))
        return true;
    const int digits = int(std::count_if(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }));
    if (digits >= 6)
        return true;
    // A suffix made of letters is dropped before the test: "6207.png" becomes "6207" and is cut,
    // while "v2" keeps its letter and passes.
    QString stem = part;
    const int dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && std::all_of(stem.begin() + dot + 1, stem.end(), [](QChar c) { return c.isLetter(); }))
        stem.truncate(dot);
    return digits > 0 && std::all_of(stem.begin(), stem.end(), [](QChar c) {
        return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('_');
    });
}

} // namespace

QString loggablePath(const QUrl &url)
{
    // The leading slash yields an empty first part, which is kept, so "/tiles/14/13489/6207.png"
    // becomes "/tiles/…".
    const QStringList parts = url.path().split(QLatin1Char('/'));
    QStringList kept;
    for (const QString &part : parts) {
        if (revealsSomething(part)) {
            kept.append(QStringLiteral("…"));
            break;
        }
        kept.append(part);
    }
    return kept.join(QLatin1Char('/'));
}
