#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// The recommended applications and how one is opened: by its URL scheme when the desktop can
// open it, else its page in the application store.
class GoodAppsLogic
{
public:
    // The resource list "apps": entries with "icon", "name", "description", "appURLScheme" and
    // "appleID", in display order; a missing or damaged list is empty.
    static QList<QVariantMap> loadItems(const QString &path = QStringLiteral(":/plist/apps.json"));

    // "%@://%@": the scheme and the query (empty when none).
    static QUrl appUrl(const QString &scheme, const QString &query = QString());
    // The platform can open the scheme with nothing after "://".
    static bool canOpenApp(const QString &scheme);

    enum class Outcome { OpenedApp = 0, OpenedStore = 1, StoreUnavailable = 2 };
    // The application when installed, else its store page; the store may not open either.
    static Outcome openAppOrOpenInAppStroe(const QString &scheme, const QString &query, const QString &appID);
};
