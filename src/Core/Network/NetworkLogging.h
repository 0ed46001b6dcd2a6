#pragma once

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcNetwork)

// A failed reply described for logs and error texts: Qt's error code and the HTTP status.
// QNetworkReply::errorString() is never used for this: it names the whole URL, query and
// all, and the query carries the session code (and passwords, in older calls).
QString networkErrorText(QNetworkReply::NetworkError error, int httpStatus);
QString networkErrorText(const QNetworkReply &reply);

// The path of a request as logs may name it: cut before the first part that holds a digit or a
// parameter, since tile and file paths carry map positions and ids there ("/vt/lyrs=y&x=…",
// "/tiles/14/13489/6207.png").
QString loggablePath(const QUrl &url);
