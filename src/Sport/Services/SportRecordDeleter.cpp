/*
 * Deletes a sport record from the local store, then asks the server to delete it too. The ids
 * still owed to the server come from SportDeletedRecords, so each request carries the whole list.
 * One request runs at a time; its reply only frees the way for the next.
 */
#include "Sport/Services/SportRecordDeleter.h"

#include "Platform/Foundation/Shared.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportDeletedRecords.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSportDelete, "pendari.sport.delete")

SportRecordDeleter &SportRecordDeleter::shared()
{
    return platform::Shared<SportRecordDeleter>::instance();
}

SportRecordDeleter::SportRecordDeleter() : m_assist(std::make_unique<SportAssistObject>(this)) {}

SportRecordDeleter::~SportRecordDeleter() = default;

SportRecordDeleter::Outcome SportRecordDeleter::deleteRecord(const KorvaTrackInfoPtr &record)
{
    // A record without the sport store's mark is turned away before anything is changed.
    if (!record || !(record->storeMark() & KorvaTrackInfo::StoreMarkSport))
        return Outcome::NotStored;
    if (!SportDeletedRecords::deleteSportRecordLocally(record))
        return Outcome::Refused;
    sendPendingDeletes();
    return Outcome::Deleted;
}

void SportRecordDeleter::sendPendingDeletes()
{
    // Ids added while a request runs go out with a later call.
    if (m_sending || !SportAccount::hasLoggedIn())
        return;
    const QList<qint64> ids = SportDeletedRecords::all();
    if (ids.isEmpty())
        return;
    m_sending = true;
    m_assist->deleteSportRecordWithIds(ids);
}

void SportRecordDeleter::serverListedIds(const QList<qint64> &serverIds)
{
    // Pruned first, so the request leaves out ids the server no longer lists.
    SportDeletedRecords::pruneToServerIds(serverIds);
    sendPendingDeletes();
}

void SportRecordDeleter::deleteSportRecord(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &response)
{
    // Cleared on success and failure alike, or no later request could start.
    m_sending = false;
    if (!response.isSuccess()) {
        // Kept: the next sync asks again.
        qCInfo(lcSportDelete) << "sport records stay queued for deletion on the server";
        return;
    }
    // The tombstones stay until the server's id list no longer holds the records: a list
    // read before the deletion reached it must not bring them back.
    Q_UNUSED(ids)
    qCInfo(lcSportDelete) << "成功删除该数据在服务器的备份";
}
