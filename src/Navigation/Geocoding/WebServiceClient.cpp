/*
 * Builds percent-encoded query addresses and runs GET requests whose outcome reaches the caller as
 * either a cleaned reply or an error.
 */
#include "Navigation/Geocoding/WebServiceClient.h"

#include "Core/Network/HttpClientEngine.h"

#include <QUrl>

#include <memory>

// Commas in values stay readable: the pair q, "1,2 3" on base "a?k=1" gives "a?k=1&q=1,2%203".
QString WebServiceClient::urlWithQuery(const QString &base, const Query &query)
{
    QStringList pairs;
    for (const auto &[key, value] : query) {
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=')
                     + QString::fromLatin1(QUrl::toPercentEncoding(value, ","));
    }
    if (pairs.isEmpty())
        return base;
    return base + (base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + pairs.join(QLatin1Char('&'));
}

HttpOperationPtr WebServiceClient::get(const QString &url, Completion completion)
{
    // The callback needs the operation, which exists only once the call below returns, so it reads
    // it from this shared slot. The slot is weak so that the callback doesn't keep its own
    // operation alive.
    auto operation = std::make_shared<std::weak_ptr<HQHTTPRequestOperation>>();
    HttpOperationPtr started = HttpClientEngine::getRequestToFulUrl(
        url, {}, [operation, completion = std::move(completion)](const QVariant &response, bool success) {
            if (!completion)
                return;
            if (success) {
                completion(HQHTTPRequestOperation::removingNulls(response), std::nullopt);
                return;
            }
            const auto op = operation->lock();
            const int status = op ? op->statusCode() : 0;
            const QString text = op && !op->errorString().isEmpty() ? op->errorString() : QStringLiteral("网络错误");
            // Without an HTTP status, or with the operation gone, the code is -1.
            completion(QVariant(), KRError(status > 0 ? status : -1, text));
        });
    *operation = started;
    return started;
}
