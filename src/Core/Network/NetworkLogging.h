#pragma once

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcNetwork)

// A failed reply described for logs and error texts: Qt's error code and the HTTP status.
// QNetworkReply::errorString() is never used for this: it names the whole URL, query and
// all, and the query carries the session code (and passwords, in older calls).
QString networkErrorText(QNetworkReply::NetworkError error, int httpStatus);
QString networkErrorText(const QNetworkReply &reply);
