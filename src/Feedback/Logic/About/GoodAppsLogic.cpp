/*
 * Reads the list of recommended applications and opens one by its URL scheme, falling back to its
 * store page. The actual opening is done by two functions that installOpeners() must supply first;
 * until then openAppOrOpenInAppStroe() answers StoreUnavailable.
 */
#include "Feedback/Logic/About/GoodAppsLogic.h"

#include "Base/Lifecycle/DeclaredLinks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGoodApps, "pendari.support.apps")

namespace {

GoodAppsLogic::Openers &openers()
{
    // A local static is built on first use, so code running during static initialisation can reach
    // it in any order.
    static GoodAppsLogic::Openers installed;
    return installed;
}

const DeclaredLink kOpenersLink("GoodAppsLogic.openers", [] { return openers().openApp && openers().openStore; });

} // namespace

void GoodAppsLogic::installOpeners(Openers given)
{
    openers() = std::move(given);
}

QList<QVariantMap> GoodAppsLogic::loadItems(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcGoodApps) << "no list of recommended applications";
        return {};
    }
    QList<QVariantMap> items;
    // Damaged JSON, or a top level that is not an array, yields an empty array here and so an
    // empty list.
    for (const QJsonValue &entry : QJsonDocument::fromJson(file.readAll()).array())
        if (entry.isObject())
            items.append(entry.toObject().toVariantMap());
    return items;
}

QUrl GoodAppsLogic::appUrl(const QString &scheme, const QString &query)
{
    return QUrl(QStringLiteral("%1://%2").arg(scheme, query));
}

GoodAppsLogic::Outcome GoodAppsLogic::openAppOrOpenInAppStroe(const QString &scheme, const QString &query,
                                                              const QString &appID)
{
    const Openers &open = openers();
    if (!open.openApp || !open.openStore) {
        qCWarning(lcGoodApps) << "no opener of other applications installed";
        return Outcome::StoreUnavailable;
    }
    // The application itself when the desktop can open its scheme with nothing after "://".
    if (!scheme.isEmpty() && open.openApp(appUrl(scheme), appUrl(scheme, query)))
        return Outcome::OpenedApp;
    return open.openStore(appID) ? Outcome::OpenedStore : Outcome::StoreUnavailable;
}
