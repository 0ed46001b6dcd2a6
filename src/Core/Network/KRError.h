#pragma once

#include <QString>

// An error a request object reports: the server's "errCode" and "errMsg", or -10000 with the
// network-error text when no usable reply came back.
class KRError
{
public:
    static constexpr qint64 kNetworkErrorCode = -10000;

    KRError() = default;
    KRError(qint64 code, QString message) : m_code(code), m_message(std::move(message)) {}

    static KRError errorWithCode(qint64 code, const QString &message) { return KRError(code, message); }
    static KRError networkError();

    qint64 code() const { return m_code; }
    void setCode(qint64 code) { m_code = code; }
    QString message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }

    bool operator==(const KRError &other) const = default;

private:
    qint64 m_code = 0;
    QString m_message;
};
