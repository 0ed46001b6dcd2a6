/*
 * Keeps advertisements as rows in a table of the user store and converts them to and from
 * NSAdvertisement values. Public operations take the store lock, find rows through rows(), change
 * them in the context and commit with saveChanged(). Those two helpers take no lock themselves, so
 * a caller must already hold it. Changes stay in the context until the save, which reports failure
 * by returning false and logging.
 */
#include "Shop/Services/Ads/CoreDataAdvertisement.h"

#include "Shop/Services/Ads/AdsLogging.h"

#include <algorithm>
#include <limits>
#include <mutex>

using platform::AttributeType;
using platform::column;
using platform::ManagedObjectPtr;
using platform::Predicate;

platform::EntityDescription DBAdvertisement::entity()
{
    using T = AttributeType;
    return {kEntity,
            {column("imgId", T::Integer, true), column("imgURL", T::String), column("time", T::Integer, true),
             column("startTime", T::Integer), column("endTime", T::Integer), column("broadcastCount", T::Integer)}};
}

void DBAdvertisement::setAdvertisement(const ManagedObjectPtr &row, const NSAdvertisement &ad)
{
    if (!row)
        return;
    row->setValue(QStringLiteral("imgId"), ad.imgId);
    row->setValue(QStringLiteral("imgURL"), ad.imgURL);
    row->setValue(QStringLiteral("time"), ad.time);
    row->setValue(QStringLiteral("startTime"), ad.startTime);
    row->setValue(QStringLiteral("endTime"), ad.endTime);
    // The count never goes below 0, so it fits the signed column.
    row->setValue(QStringLiteral("broadcastCount"),
                  qint64(std::min<quint64>(ad.broadcastCount, quint64(std::numeric_limits<qint64>::max()))));
}

NSAdvertisement DBAdvertisement::advertisement(const ManagedObjectPtr &row)
{
    NSAdvertisement ad;
    if (!row)
        return ad;
    ad.imgId = row->value(QStringLiteral("imgId")).toLongLong();
    ad.imgURL = row->value(QStringLiteral("imgURL")).toString();
    ad.time = row->value(QStringLiteral("time")).toLongLong();
    ad.startTime = row->value(QStringLiteral("startTime")).toLongLong();
    ad.endTime = row->value(QStringLiteral("endTime")).toLongLong();
    // A negative stored count is read as 0; cast directly to unsigned, -1 would become a huge
    // number. Missing values in the other columns turn into 0 or an empty string through the
    // QVariant conversions.
    ad.broadcastCount = quint64(std::max<qint64>(0, row->value(QStringLiteral("broadcastCount")).toLongLong()));
    return ad;
}

void CoreDataAdvertisement::declareEntities()
{
    // The entity is declared once per process however many objects are constructed, and call_once
    // makes this hold when several threads construct the first ones together.
    static std::once_flag once;
    std::call_once(once, [] { DataBaseManager::declareEntity(UserStore, DBAdvertisement::entity()); });
}

CoreDataAdvertisement::CoreDataAdvertisement() { declareEntities(); }

// Without an imgId every row is returned. The order is ascending by time, which
// newestAdvertisement depends on.
QList<ManagedObjectPtr> CoreDataAdvertisement::rows(const std::optional<qint64> &imgId)
{
    auto request = fetchRequestWithEntityName(DBAdvertisement::kEntity);
    if (!request || !context())
        return {};
    if (imgId)
        request->setPredicate(Predicate::equal(QStringLiteral("imgId"), *imgId));
    request->setSortDescriptors({{QStringLiteral("time"), true}});
    return context()->executeFetchRequest(*request).value_or(QList<ManagedObjectPtr>());
}

bool CoreDataAdvertisement::saveChanged()
{
    if (!context() || !isStoreAvailable()) {
        qCWarning(lcShopAds) << "Unresolved error: the advertisement store cannot be opened";
        return false;
    }
    QString error;
    if (context()->save(&error))
        return true;
    qCWarning(lcShopAds).noquote() << QStringLiteral("Unresolved error %1, %2").arg(error, DBAdvertisement::kEntity);
    return false;
}

bool CoreDataAdvertisement::insertItem(const NSAdvertisement &ad)
{
    auto lock = lockStore();
    // An existing row with this imgId is reused and overwritten, and a new one is inserted only
    // when none is found. Inserting the same advertisement twice therefore updates it.
    ManagedObjectPtr row = filtOutOnlyEntityInResultList(rows(ad.imgId));
    if (!row && context() && isStoreAvailable())
        row = context()->insertNewObject(DBAdvertisement::kEntity);
    if (!row) {
        qCWarning(lcShopAds) << "Unresolved error: the advertisement store cannot be written";
        return false;
    }
    DBAdvertisement::setAdvertisement(row, ad);
    return saveChanged();
}

bool CoreDataAdvertisement::deleteItem(qint64 imgId)
{
    auto lock = lockStore();
    const QList<ManagedObjectPtr> found = rows(imgId);
    // Nothing to delete counts as success, and no save is made.
    if (found.isEmpty())
        return true;
    for (const ManagedObjectPtr &row : found)
        context()->deleteObject(row);
    return saveChanged();
}

bool CoreDataAdvertisement::deleteAllItems()
{
    auto lock = lockStore();
    const QList<ManagedObjectPtr> found = rows(std::nullopt);
    if (found.isEmpty())
        return true;
    for (const ManagedObjectPtr &row : found)
        context()->deleteObject(row);
    return saveChanged();
}

bool CoreDataAdvertisement::replaceAllItemsWith(const NSAdvertisement &ad)
{
    auto lock = lockStore();
    if (!context() || !isStoreAvailable())
        return saveChanged();
    // The old rows are deleted and the new one inserted in the same context before a single save,
    // so the replacement is committed together.
    for (const ManagedObjectPtr &row : rows(std::nullopt))
        context()->deleteObject(row);
    const ManagedObjectPtr row = context()->insertNewObject(DBAdvertisement::kEntity);
    if (!row)
        return false;
    DBAdvertisement::setAdvertisement(row, ad);
    return saveChanged();
}

bool CoreDataAdvertisement::hasItemWithImgId(qint64 imgId)
{
    auto lock = lockStore();
    return !rows(imgId).isEmpty();
}

std::optional<NSAdvertisement> CoreDataAdvertisement::newestAdvertisement()
{
    auto lock = lockStore();
    const QList<ManagedObjectPtr> found = rows(std::nullopt);
    if (found.isEmpty())
        return std::nullopt;
    // Rows are sorted by ascending time, so the last is the newest: times 10, 20 and 30 give the
    // one with 30.
    return DBAdvertisement::advertisement(found.last());
}
