/*
 * Keeps the ids of sport records deleted on this device in one stored list, and carries out the
 * local deletion that adds to it. Every change reads the whole list, edits the copy and writes it
 * back under one mutex. The two helpers that read and write do not lock, so their callers must
 * hold it.
 */
#include "Sport/Services/SportDeletedRecords.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLoggingCategory>
#include <QMutex>

Q_LOGGING_CATEGORY(lcSportDeleted, "pendari.sport.deleted")

namespace {

// Under another key the ids already stored would not be found, and those records could be
// downloaded again.
const QString kDeletedSportIds = QStringLiteral("deletedSportRecordIds");

// Not recursive: deleteSportRecordLocally must not hold it while it calls contains, add or remove.
QMutex &mutex()
{
    static QMutex m;
    return m;
}

QList<qint64> read()
{
    QList<qint64> ids;
    for (const QVariant &value : platform::UserDefaults::standardUserDefaults().arrayForKey(kDeletedSportIds))
        ids.append(value.toLongLong());
    return ids;
}

[[nodiscard]] bool write(const QList<qint64> &ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(id);
    return platform::UserDefaults::standardUserDefaults().storeObject(list, kDeletedSportIds);
}

} // namespace

bool SportDeletedRecords::deleteSportRecordLocally(const KorvaTrackInfoPtr &record)
{
    if (!record)
        return false;
    auto tracks = TrackDataManager::manager();
    if (!tracks)
        return false;
    // The tombstone comes first: a stop after the removal must not let the next download
    // bring the record back.
    const bool tombstoned = record->sportId() > 0 && !contains(record->sportId());
    // The flag is set only when this call adds the id, so a failed removal takes back no tombstone
    // that was there before. A record without a positive id is removed without one.
    if (tombstoned && !add(record->sportId())) {
        qCWarning(lcSportDeleted) << "the sport record's tombstone could not be stored; it is not removed";
        return false;
    }
    if (!tracks->removeTrack(record, KorvaTrackInfo::StoreMarkSport)) {
        // A tombstone left over would have the server delete a record this device keeps.
        if (tombstoned && !remove(record->sportId()))
            qCWarning(lcSportDeleted) << "a kept sport record's tombstone could not be taken back";
        qCWarning(lcSportDeleted) << "the sport record could not be removed; it stays with its steps";
        return false;
    }
    // The record is already gone, so a failure here is only logged. A record from 10:00:00 to
    // 10:30:00 clears steps from 09:59:50 to 10:30:10.
    if (record->startTime().isValid() && record->endTime().isValid()) {
        auto steps = QXStepDataManager::manager();
        if (!steps || !steps->deleteStepDataBegin(record->startTime().addSecs(-10), record->endTime().addSecs(10)))
            qCWarning(lcSportDeleted) << "the steps of a removed sport record could not be deleted";
    }
    return true;
}

bool SportDeletedRecords::contains(qint64 sportId)
{
    QMutexLocker lock(&mutex());
    return read().contains(sportId);
}

bool SportDeletedRecords::add(qint64 sportId)
{
    if (sportId <= 0)
        return true;
    QMutexLocker lock(&mutex());
    QList<qint64> ids = read();
    if (ids.contains(sportId))
        return true;
    ids.append(sportId);
    return write(ids);
}

bool SportDeletedRecords::remove(qint64 sportId)
{
    QMutexLocker lock(&mutex());
    QList<qint64> ids = read();
    // An id that is not listed counts as removed, without a write.
    return ids.removeAll(sportId) == 0 || write(ids);
}

QList<qint64> SportDeletedRecords::all()
{
    QMutexLocker lock(&mutex());
    return read();
}

// With 5, 7 and 9 kept and 7 and 8 listed, only 7 stays. An empty list forgets everything, so a
// failed fetch must not be passed as one.
void SportDeletedRecords::pruneToServerIds(const QList<qint64> &serverIds)
{
    QMutexLocker lock(&mutex());
    QList<qint64> ids = read();
    const qsizetype before = ids.size();
    ids.removeIf([&](qint64 id) { return !serverIds.contains(id); });
    // Refused, the settled ones stay: asking the server again costs nothing.
    if (ids.size() != before && !write(ids))
        qCWarning(lcSportDeleted) << "settled tombstones could not be forgotten";
}
