#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Feed/Services/Model/DynamicInfo.h"

#include <QList>
#include <QString>

#include <optional>

// A post was deleted: a published one by its id, or one the queue held and never published
// (object: that post too, for comparison; none for a published one).
inline const QString kDynamicDidDeleteNotification = QStringLiteral("dynamicDidDelete");
struct DynamicDidDeleteNote
{
    static const QString &name() { return kDynamicDidDeleteNotification; }
    qint64 dynamicId = 0;       // above 0 for a published post
    DynamicInfoPtr unpublished; // the queued post otherwise
};

// The record form of a post in the per-user store.
namespace DBDynamicInfo {
inline const QString kEntity = QStringLiteral("DBDynamicInfo");
platform::EntityDescription entity();
// Columns whose value is none keep what an earlier save wrote.
void setDynamicInfo(const platform::ManagedObjectPtr &row, const DynamicBaseInfo &post);
// Always a new DynamicInfo; the extension only when the record has an author.
DynamicInfoPtr dynamicInfo(const platform::ManagedObjectPtr &row);
} // namespace DBDynamicInfo

// Cached copies of posts in the per-user store, so a post shows at once with its comments.
// A cache: it keeps at most kMaxIssuedDynamics published posts, the oldest going first;
// posts not yet published are never dropped. One manager per operation, on the main thread.
class DynamicDataManager : public DataBaseManager
{
public:
    static constexpr qsizetype kMaxIssuedDynamics = 300;

    DynamicDataManager();
    static std::shared_ptr<DynamicDataManager> manager() { return DataBaseManager::manager<DynamicDataManager>(); }
    qint32 persistentStoreType() const override { return UserStore; }
    static void declareEntities();

    [[nodiscard]] bool saveDynamicBaseInfo(const DynamicBaseInfoPtr &post);
    [[nodiscard]] bool saveDynamicBaseInfos(const QList<DynamicBaseInfoPtr> &posts);
    [[nodiscard]] bool saveDynamicInfo(const DynamicInfoPtr &post) { return saveDynamicBaseInfo(post); }
    [[nodiscard]] bool saveDynamicInfos(const QList<DynamicInfoPtr> &posts);

    // True when the record is gone or there was none.
    [[nodiscard]] bool removeDynamicWithId(qint64 dynamicId);
    // By id when it has one, else by its store identity, else nothing.
    [[nodiscard]] bool removeDynamicWithInfo(const DynamicBaseInfoPtr &post);
    [[nodiscard]] bool removeDBDynamicInfo(const platform::ManagedObjectPtr &row);

    DynamicInfoPtr dynamicInfoWithId(qint64 dynamicId);
    // None (not an empty list) when there is no such record.
    std::optional<QList<DynamicInfoPtr>> allUnissuedDynamicInfos();
    std::optional<QList<DynamicInfoPtr>> allDynamicInfos();
    // The window counts from the oldest record; the result is newest first, unpublished
    // posts of the window left out.
    QList<DynamicInfoPtr> getIssuedDynamicInfosWithRange(StoreRange range);

    // Sorted by "issueTime" ascending, location skipped, at most length; reversed after.
    std::optional<QList<platform::ManagedObjectPtr>> resultsWithPredicate(const std::optional<platform::Predicate> &predicate,
                                                                         StoreRange range, bool reverse);
    // By a non-zero id (other records of that id are deleted), else by the store identity.
    platform::ManagedObjectPtr dataBaseDynamicInfoWithID(qint64 dynamicId, const std::optional<platform::ObjectId> &storeID);
    std::optional<QList<platform::ManagedObjectPtr>> DBDynamicInfosResultFromPredicate(
        const std::optional<platform::Predicate> &predicate);
    std::optional<platform::FetchRequest> fetchRequest();

    // The one place a deletion is announced: removes the post's record and posts
    // "dynamicDidDelete" once per post, however many of the deleting screen, the deletion
    // call and the queue report it. Main thread.
    static void dynamicDidDelete(qint64 dynamicId);
    static void unissuedDynamicDidDelete(const DynamicInfoPtr &post);

private:
    void trimIssuedDynamics(const QList<platform::ObjectId> &keep);
};
