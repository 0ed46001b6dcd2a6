#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Messaging/Services/Messages/AprsData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Records were deleted; object the packet (AprsData *) of a single deletion.
inline const QString kAprsDataDeletedNote = QStringLiteral("aprsDataDeletedNote");
struct AprsDataDeletedNote
{
    static const QString &name() { return kAprsDataDeletedNote; }
    int type = 0;       // the packet type asked for, VelmoraTeamDataManager::kAllTypes for all
    AprsDataPtr packet; // the one deleted; none when a type was cleared
};
// A packet was marked read; object the packet (AprsData *).
inline const QString kAprsDataReadChangedNote = QStringLiteral("aprsDataReadChangedNote");
struct AprsDataReadChangedNote
{
    static const QString &name() { return kAprsDataReadChangedNote; }
    AprsDataPtr packet;
};

// The hand-microphone packets kept in the shared store ("DBAprsData"): position packets this
// phone sent, help calls it received (one record per help number) and received texts. Every
// operation takes a fresh manager of the shared store on the caller's thread; packets carry
// their record's id in storeID.
class VelmoraTeamDataManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "DBAprsData";
    static constexpr int kAllTypes = -2;

    VelmoraTeamDataManager();
    static void declareEntity();
    qint32 persistentStoreType() const override { return SharedStore; }

    static platform::FetchRequest getFetchRequest();

    // Inserts, or updates the packet's record; the record, or null when the save failed (the
    // packet's storeID then stays as it was).
    static platform::ManagedObjectPtr saveAprsData(const AprsDataPtr &packet);
    static AprsDataPtr DBAprsToAprsDataWith(const platform::ManagedObjectPtr &record);

    // Sorted by time, newest first unless reverse; with reverse and nothing found: none.
    static std::optional<QList<AprsDataPtr>> getAprsDataInDB(const std::optional<platform::Predicate> &predicate,
                                                             StoreRange range, bool reverse);
    // type kAllTypes: every type. Newest first.
    static QList<AprsDataPtr> getReceivedAprsDataInDBInRange(StoreRange range, int type);
    static QList<AprsDataPtr> getSendAprsDataInDBInRange(StoreRange range);
    static qint64 countOfUnReadAprsDataOfType(int type);

    // The earliest packet of that caller with that help number. Help numbers are each
    // caller's own: two people's calls with the same number are two records.
    static std::shared_ptr<AprsHelp> aprsHelpDataWithHelpID(qint64 senderId, qint64 helpID);
    static void setAprsHelpOfIdAsIgnored(qint64 senderId, qint64 helpID);
    static bool hasAprsHelpOfIDIgnored(qint64 senderId, qint64 helpID);

    static void markAprsHasRead(const AprsDataPtr &packet);
    // Deletes the packet's record; a packet never stored is ignored.
    static bool deleteAprsData(const AprsDataPtr &packet);
    // False when the store refused; nothing is posted then.
    static bool deleteAllAprsDataOfType(int type);

    // Sent packets with from <= time <= to, newest first.
    static QList<AprsDataPtr> getAprsSendTimeFromDate(const QDateTime &from, const QDateTime &to);

    // A received help call as the store keeps it: saved when its help number is new; the
    // stored packet otherwise, so that reading, deleting and the map act on that one record.
    static std::shared_ptr<AprsHelp> storedHelpForReceivedHelp(const std::shared_ptr<AprsHelp> &help);
};
