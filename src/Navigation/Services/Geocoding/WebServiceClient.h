#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/KRError.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// GETs to the outside map services: the query keys in the order given, the JSON reply with
// null values dropped, and on a transport failure an error with the HTTP status (or -1) and
// the transport's description. Completions run on the main thread.
class WebServiceClient
{
public:
    using Query = QList<QPair<QString, QString>>;
    using Completion = std::function<void(const QVariant &reply, const std::optional<KRError> &transportError)>;

    static QString urlWithQuery(const QString &base, const Query &query);
    static HttpOperationPtr get(const QString &url, Completion completion);
};
