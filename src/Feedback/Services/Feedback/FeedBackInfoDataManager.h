#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Feedback/Services/Feedback/FeedBackInfo.h"
#include "Core/Files/FileReferenceRegistry.h"

#include <limits>
#include <optional>

// The row form of a feedback record in the per-user store (entity "DBFeedBackInfo"). The
// attachment info and the store id are not stored.
namespace DBFeedBackInfo {
inline const QString kEntity = QStringLiteral("DBFeedBackInfo");
platform::EntityDescription entity();
// Copies the record into the row; the two archives only when the record has them. The row
// remembers the record as its model.
void setFeedbackInfo(const platform::ManagedObjectPtr &row, const FeedBackInfoPtr &info);
// The remembered model, else one built from the row with the row's store id.
FeedBackInfoPtr feedbackInfo(const platform::ManagedObjectPtr &row);
} // namespace DBFeedBackInfo

// The feedback records of the current user. One manager per call (manager()); any thread:
// the find-copy-save of saveFeedBackInfo holds the store's lock.
class FeedBackInfoDataManager : public DataBaseManager
{
public:
    static constexpr StoreRange kAll{0, std::numeric_limits<qint32>::max()};

    FeedBackInfoDataManager();
    static std::shared_ptr<FeedBackInfoDataManager> manager() { return DataBaseManager::manager<FeedBackInfoDataManager>(); }
    static void declareEntities();
    qint32 persistentStoreType() const override { return UserStore; }

    std::optional<platform::FetchRequest> fetchRequest();
    qint64 countOfeedBackInfo();
    // Inserts or updates the record's row: by server id first, else by store id. On success
    // the record's storeID names the row; a failed save keeps the record's previous storeID.
    [[nodiscard]] bool saveFeedBackInfo(const FeedBackInfoPtr &info);
    platform::ManagedObjectPtr dbFeedbackInfoWithFeedbackInfoID(qint64 feedBackID);
    platform::ManagedObjectPtr dbFeedbackInfoWithFeedbackInfo(const FeedBackInfoPtr &info, bool createIfNotExist);

    // By creation time ascending, the range counted back from the newest: (0, 1) is the newest.
    QList<FeedBackInfoPtr> feedbackInfosSortByCreatTimeInRange(StoreRange range);
    QList<FeedBackInfoPtr> waitSubmitFeedInfoSortByCreatTimeInRange(StoreRange range);
    QList<FeedBackInfoPtr> uploadingSubmitFeedInfoSortByCreatTimeInRange(StoreRange range);
    // Launch: every waiting or uploading record (an earlier run ended under it) is failed.
    // False when a record could not be stored so; it is tried again at the next launch.
    [[nodiscard]] bool resetWaitOrUpdatingData();
    // The file registry's check: the pictures of stored feedback naming the file; nothing when
    // the store cannot be read.
    static std::optional<qint64> picturesNamingFile(const FileReferenceRegistry::File &file);

private:
    QList<FeedBackInfoPtr> recordsInRange(const std::optional<qint32> &status, StoreRange range);
};
