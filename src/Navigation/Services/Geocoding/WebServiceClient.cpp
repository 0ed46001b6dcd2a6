#include "Navigation/Services/Geocoding/WebServiceClient.h"

#include "Base/Network/ServiceBackoff.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NetworkLogging.h"
#include "Platform/Foundation/Dispatch.h"

#include <QUrl>

#include <memory>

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
    // A service that keeps failing (no network, a server down) is left alone for a while
    // rather than asked at every fix or keystroke; its callers hear at once that it failed.
    const std::shared_ptr<ServiceBackoff> service = ServiceBackoff::forHost(QUrl(url), lcNetwork());
    const std::optional<ServiceBackoff::Ticket> ticket = service->begin();
    if (!ticket) {
        if (completion)
            platform::Dispatch::asyncOnMain([completion] { completion(QVariant(), KRError(-1, QStringLiteral("网络错误"))); });
        return nullptr;
    }
    auto operation = std::make_shared<std::weak_ptr<HQHTTPRequestOperation>>();
    HttpOperationPtr started = HttpClientEngine::getRequestToFulUrl(
        url, {}, [operation, service, ticket = *ticket, completion = std::move(completion)](const QVariant &response,
                                                                                           bool success) {
            const auto op = operation->lock();
            if (success) {
                service->succeeded(ticket);
                if (completion)
                    completion(HQHTTPRequestOperation::removingNulls(response), std::nullopt);
                return;
            }
            const int status = op ? op->statusCode() : 0;
            const QString text = op && !op->errorString().isEmpty() ? op->errorString() : QStringLiteral("网络错误");
            // A refusal of this one request (a 4xx) is an answer; no answer, or a failing
            // server, backs off.
            if (status > 0 && status < 500)
                service->succeeded(ticket);
            else if (!op || !op->isCancelled())
                service->failed(ticket, text);
            if (completion)
                completion(QVariant(), KRError(status > 0 ? status : -1, text));
        });
    if (started)
        started->setLogsFailure(false); // the back-off reports the service's failures
    *operation = started;
    return started;
}
