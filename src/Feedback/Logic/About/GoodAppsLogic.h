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

    // How the desktop is asked; the support screens install them with their routes.
    struct Openers
    {
        // Opens link when the desktop can open probe (the bare "scheme://"); false otherwise.
        std::function<bool(const QUrl &probe, const QUrl &link)> openApp;
        // The store's page of the application; false, with "应用商店不可用" shown, when
        // nothing opens the store.
        std::function<bool(const QString &appId)> openStore;
    };
    // On the main thread, as the openers are read.
    static void installOpeners(Openers openers);

    enum class Outcome { OpenedApp = 0, OpenedStore = 1, StoreUnavailable = 2 };
    // The application when installed, else its store page; the store may not open either, nor
    // anything before the openers are installed.
    static Outcome openAppOrOpenInAppStroe(const QString &scheme, const QString &query, const QString &appID);
};
