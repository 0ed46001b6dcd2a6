/*
 * Reads a list of applications from a JSON file and opens a chosen one, falling back to its store
 * page. The outcome tells the caller which of the two opened, or that neither did.
 */
#include "Feedback/Screens/About/GoodAppsLogic.h"

#include "Platform/UI/Application.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGoodApps, "pendari.support.apps")

QList<QVariantMap> GoodAppsLogic::loadItems(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcGoodApps) << "no list of recommended applications";
        return {};
    }
    QList<QVariantMap> items;
    // Malformed JSON, or a root that is not an array, yields an empty array and so an empty list
    // without a warning. Entries that are not objects are skipped.
    for (const QJsonValue &entry : QJsonDocument::fromJson(file.readAll()).array())
        if (entry.isObject())
            items.append(entry.toObject().toVariantMap());
    return items;
}

QUrl GoodAppsLogic::appUrl(const QString &scheme, const QString &query)
{
    return QUrl(QStringLiteral("%1://%2").arg(scheme, query));
}

bool GoodAppsLogic::canOpenApp(const QString &scheme)
{
    // An empty scheme is refused before a URL is built from it.
    return !scheme.isEmpty() && platform::Application::sharedApplication().canOpenURL(appUrl(scheme));
}

GoodAppsLogic::Outcome GoodAppsLogic::openAppOrOpenInAppStroe(const QString &scheme, const QString &query,
                                                              const QString &appID)
{
    // If the system accepts the scheme but opening fails, control still falls through to the
    // store.
    if (canOpenApp(scheme) && platform::Application::sharedApplication().openURL(appUrl(scheme, query)))
        return Outcome::OpenedApp;
    // The store of the review link, at the other application's page.
    const QUrl store(QStringLiteral("itms-apps://%1/app/id%2").arg(CommentAppManager::storeHost(), appID));
    return CommentAppManager::openStoreUrl(store) ? Outcome::OpenedStore : Outcome::StoreUnavailable;
}
