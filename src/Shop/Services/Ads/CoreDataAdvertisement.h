#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Shop/Services/Ads/NSAdvertisement.h"

#include <optional>

// The row form of a splash advertisement in the per-user store (entity "DBAdvertisement").
namespace DBAdvertisement {
inline const QString kEntity = QStringLiteral("DBAdvertisement");
platform::EntityDescription entity();
void setAdvertisement(const platform::ManagedObjectPtr &row, const NSAdvertisement &ad);
NSAdvertisement advertisement(const platform::ManagedObjectPtr &row);
} // namespace DBAdvertisement

// The stored splash advertisements of the current user (at most one is kept). One manager per
// use, so it reads the store of whoever is logged in then; every find-change-save holds the
// store's lock. Each change is saved at once and answers whether the save went through.
class CoreDataAdvertisement : public DataBaseManager
{
public:
    CoreDataAdvertisement();
    static std::shared_ptr<CoreDataAdvertisement> manager() { return DataBaseManager::manager<CoreDataAdvertisement>(); }
    static void declareEntities();
    qint32 persistentStoreType() const override { return UserStore; }

    // Inserts the advertisement, or updates the stored one with the same imgId.
    bool insertItem(const NSAdvertisement &ad);
    bool updateItem(const NSAdvertisement &ad) { return insertItem(ad); }
    bool deleteItem(qint64 imgId);
    bool deleteAllItems();
    // Every stored advertisement gives way to this one, in one save: when the save fails the
    // stored ones stay.
    bool replaceAllItemsWith(const NSAdvertisement &ad);
    bool hasItemWithImgId(qint64 imgId);
    // The one that arrived last.
    std::optional<NSAdvertisement> newestAdvertisement();
    bool saveChanged();

private:
    QList<platform::ManagedObjectPtr> rows(const std::optional<qint64> &imgId);
};
