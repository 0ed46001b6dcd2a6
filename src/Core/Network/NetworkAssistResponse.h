#pragma once

#include "Core/Network/KRError.h"

#include <QVariant>

#include <optional>

// What a request object hands its delegate: the error (none on success) and the reply.
class NetworkAssistResponse
{
public:
    static NetworkAssistResponse networkAssistResponseWithError(const KRError &error);

    // Reads a reply of the engine through the envelope: a transport failure or a reply that
    // is not a JSON object gives the network error; a non-zero "errCode" the server's error.
    static NetworkAssistResponse responseForReply(const QVariant &reply, bool success);

    const std::optional<KRError> &error() const { return m_error; }
    void setError(const std::optional<KRError> &error) { m_error = error; }
    QVariant jsonObject() const { return m_jsonObject; }
    void setJsonObject(const QVariant &jsonObject) { m_jsonObject = jsonObject; }

    bool isSuccess() const { return !m_error.has_value(); }

private:
    std::optional<KRError> m_error;
    QVariant m_jsonObject;
};
