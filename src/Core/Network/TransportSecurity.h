#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// Whether a URL may carry credentials: TLS, or a loopback address.
bool isSecureForCredentials(const QUrl &url);

// Why a request must not go out: it carries the session's code, wherever it stands (the URL,
// a header or the body) and whatever it is called, to a server without TLS. Empty when it may
// go. Every API call, upload and download of the engine asks this before it is sent.
QString sessionCodeRefusal(const QNetworkRequest &request, const QByteArray &body = {});
