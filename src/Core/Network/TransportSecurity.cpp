/*
 * Keeps the session code from leaving in clear text by searching a request for it before sending.
 * Requests to secure addresses pass at once; for others the URL, the body and the header values
 * are searched for the written forms of the current code, and a match yields the refusal text.
 */
#include "Core/Network/TransportSecurity.h"

#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/NetworkSession.h"

#include <QHostAddress>

bool isSecureForCredentials(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

namespace {

// The forms the code takes on the way: as it is, percent-escaped in a URL, form-encoded in a body.
QList<QByteArray> encodingsOf(const QString &code)
{
    const QByteArray raw = code.toUtf8();
    QList<QByteArray> forms{raw};
    for (const QByteArray &form : {QUrl::toPercentEncoding(code), NSParameterHelper::formEncoded(code)})
        if (!forms.contains(form))
            forms.append(form);
    return forms;
}

bool containsAny(const QByteArray &text, const QList<QByteArray> &forms)
{
    return std::any_of(forms.cbegin(), forms.cend(), [&text](const QByteArray &form) { return text.contains(form); });
}

} // namespace

QString sessionCodeRefusal(const QNetworkRequest &request, const QByteArray &body)
{
    const QUrl url = request.url();
    if (isSecureForCredentials(url))
        return {};
    const QString code = NetworkSession::current().authCode;
    // An empty code must leave here: every text contains the empty one, so each request without
    // TLS would be refused.
    if (code.isEmpty())
        return {};
    const QList<QByteArray> forms = encodingsOf(code);
    // The decoded query also catches a code escaped in another way than the listed forms.
    bool carried = containsAny(url.toEncoded(), forms) || containsAny(url.query(QUrl::FullyDecoded).toUtf8(), forms)
                   || containsAny(body, forms);
    const QList<QByteArray> headers = request.rawHeaderList();
    for (auto it = headers.cbegin(); !carried && it != headers.cend(); ++it)
        carried = containsAny(request.rawHeader(*it), forms);
    if (!carried)
        return {};
    // Names only scheme and host, since the path and query may hold the code.
    return QStringLiteral("refused: the session code goes only over TLS, not to %1://%2")
        .arg(url.scheme(), url.host());
}
