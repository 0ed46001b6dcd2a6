/*
 * Turns what the engine delivers into a response with either no error or exactly one. The checks
 * run in order: transport result, shape of the reply, then the server's errCode, and the first
 * that fails decides the error.
 */
#include "Core/Network/NetworkAssistResponse.h"

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/NetworkLogging.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QVariantMap>

NetworkAssistResponse NetworkAssistResponse::networkAssistResponseWithError(const KRError &error)
{
    NetworkAssistResponse response;
    response.setError(error);
    return response;
}

NetworkAssistResponse NetworkAssistResponse::responseForReply(const QVariant &reply, bool success)
{
    if (!success)
        return networkAssistResponseWithError(KRError::networkError());
    // Every API reply is an object; anything else (an HTML page, bare text, nothing) would
    // otherwise read as errCode 0, a success with no payload.
    if (reply.typeId() != QMetaType::QVariantMap) {
        qCWarningRepeated(lcNetwork) << "the reply is not a JSON object:" << reply.typeName();
        NetworkAssistResponse response = networkAssistResponseWithError(KRError::networkError());
        response.setJsonObject(reply);
        return response;
    }
    const QVariantMap map = reply.toMap();
    NetworkAssistResponse response;
    // Set before errCode is read, so a delegate that gets a server error can still look at the
    // whole reply.
    response.setJsonObject(reply);
    bool isNumber = false;
    // A missing or non-numeric errCode leaves isNumber false and counts as success; a numeric
    // string such as "12" converts and becomes an error.
    const qint64 code = map.value(QStringLiteral("errCode")).toLongLong(&isNumber);
    if (isNumber && code != 0) {
        const QVariant message = map.value(QStringLiteral("errMsg"));
        response.setError(KRError::errorWithCode(
            code, message.typeId() == QMetaType::QString ? cutServerText(message.toString()) : QString()));
    }
    return response;
}
