#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Outings/Logic/EventProxy/SignForOthersRecordModel.h"

#include <QList>

// The sign-in-for-others records ("SignForOthersRecord" of the shared store: they survive a
// change of user and each names its creator). One manager per call (manager()); main thread.
// An unavailable store drops writes and answers queries with an empty list.
class SignForOthersRecordCoreData : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "SignForOthersRecord";

    SignForOthersRecordCoreData();
    static std::shared_ptr<SignForOthersRecordCoreData> manager()
    {
        return DataBaseManager::manager<SignForOthersRecordCoreData>();
    }
    static void declareEntity();
    qint32 persistentStoreType() const override { return SharedStore; }

    // Writes the record's row (found by recordId, else a new one); a record without an id
    // gets one first. False when nothing reached the store.
    bool insertItem(const SignForOthersRecordModelPtr &record);
    bool saveItems(const QList<SignForOthersRecordModelPtr> &records);
    // Marks the stored row of that id uploaded; a deleted record stays deleted.
    [[nodiscard]] bool markUploaded(const QString &recordId);
    // Deletes the row of that id; saves only when one matched.
    bool deleteItem(const QString &recordId);
    bool clearAllItems();

    // Newest first.
    QList<SignForOthersRecordModelPtr> allNoUploadItems();
    // Not yet uploaded and made by that user: what a login of creatorId may send.
    QList<SignForOthersRecordModelPtr> noUploadItemsOfCreator(qint64 creatorId);
    // Newest first; activityId 0: every event; a range of (0, 0): every row.
    QList<SignForOthersRecordModelPtr> itemsForActivityID(qint64 activityId, StoreRange range);
    QList<SignForOthersRecordModelPtr> allItems() { return itemsForActivityID(0, {}); }
    QList<SignForOthersRecordModelPtr> itemsInRange(StoreRange range) { return itemsForActivityID(0, range); }

    static SignForOthersRecordModelPtr getSignRecordModelWithManagedObject(const platform::ManagedObjectPtr &row);
    // Logs a failure; the changes stay in the context for the next save.
    bool saveChanged();

private:
    QList<SignForOthersRecordModelPtr> fetch(const platform::Predicate &predicate, StoreRange range);
};
