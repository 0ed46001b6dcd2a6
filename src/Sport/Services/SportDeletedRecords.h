#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QList>

// Sport records the user deleted on this device. The server is asked to delete them after
// the local deletion, and until it no longer lists them their ids are kept here, so the next
// fetch of cloud sport records does not bring them back.
class SportDeletedRecords
{
public:
    // The local part of deleting a sport record: its place in the sport store, its server id
    // remembered, then its step pieces (from 10 s before its start to 10 s after its end).
    // False, and nothing changed, when the store refused to remove the record.
    [[nodiscard]] static bool deleteSportRecordLocally(const KorvaTrackInfoPtr &record);

    static bool contains(qint64 sportId);
    // False when the list could not be stored; it is then as it was.
    [[nodiscard]] static bool add(qint64 sportId);
    [[nodiscard]] static bool remove(qint64 sportId);
    static QList<qint64> all();
    // Forgets the ids the server no longer lists: their deletion went through.
    static void pruneToServerIds(const QList<qint64> &serverIds);
};
