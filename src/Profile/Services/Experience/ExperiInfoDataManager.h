#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Profile/Services/Experience/ExperiInfo.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

// The experience records, "DBExpInfo" rows of the logged-in user's store. Every call may come
// from any thread with a manager of its own; writes hold the store's lock, and a grant reads
// its day's total and saves under that one lock so grants racing on several threads never
// pass a cap together.
class ExperiInfoDataManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "DBExpInfo";
    // Reads what it needs of the store (its lock held) and answers the value, or nothing.
    using GrantRule = std::function<std::optional<qint64>(ExperiInfoDataManager &store)>;

    ExperiInfoDataManager();
    static void declareEntity();

    qint32 persistentStoreType() const override { return UserStore; }
    platform::FetchRequest fetchRequest() const;

    // Sum of value over the user's records of the type with start < time <= end; subType < 0
    // sums every subType, targetId 0 every target.
    qint64 sumValueForType(qint64 type, qint64 subType, const QDateTime &start, const QDateTime &end, qint64 userId);
    qint64 sumValueForType(qint64 type, qint64 subType, qint64 targetId, const QDateTime &start, const QDateTime &end,
                           qint64 userId);
    qint64 countOfExpForType(qint64 type, const QDateTime &start, const QDateTime &end, qint64 userId);
    // The user's records waiting to be sent, without those the server refused.
    QList<ExperiInfoPtr> unUploadExpsWithUserId(qint64 userId);

    // A new row, or the row of the record's storeID; false for no record or a failed save.
    [[nodiscard]] bool saveExp(const ExperiInfoPtr &record);
    // True when the rows are gone, or there was none to remove; false for a refused write.
    [[nodiscard]] bool removeExp(const ExperiInfoPtr &record);
    [[nodiscard]] bool removeExps(const QList<ExperiInfoPtr> &records);
    // Deletes the records older than the date that are uploaded or that the server refused;
    // a record held back only by a failed connection stays until it is sent.
    [[nodiscard]] bool removeExpsBeforeSomeTime(const QDateTime &date);
    // Marks the records the server refused, each on its own: they are not sent again and the
    // purge may drop them. False for a refused write: they stay waiting.
    [[nodiscard]] bool markRefused(const QList<ExperiInfoPtr> &records);

    // The rule and, when it grants, the record saved with its value: one step under the
    // store's lock. The saved record, or null when nothing was granted or saved.
    ExperiInfoPtr grant(const ExperiInfo &record, const GrantRule &rule);
    // Marks the rows of the records uploaded; a record whose row is gone (purged, or the
    // store of another login) is left alone, never saved as a new row. False for a refused
    // write: the records stay waiting, their isUpload unchanged.
    [[nodiscard]] bool markUploaded(const QList<ExperiInfoPtr> &records);

    platform::ManagedObjectPtr dbExpInfoWithExpInfo(const ExperiInfoPtr &record, bool createIfNotExist);
    static ExperiInfoPtr expInfo(const platform::ManagedObjectPtr &row);

private:
    qint64 countMatching(const platform::Predicate &predicate);
    // Sets the flag on the rows of the records that have one; false for a refused write.
    [[nodiscard]] bool updateRows(const QList<ExperiInfoPtr> &records, const QString &key);
};
