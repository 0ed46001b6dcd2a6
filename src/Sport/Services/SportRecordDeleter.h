#pragma once

#include "Sport/Services/SportAssistObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QObject>

#include <memory>

// Deleting sport records, the one way every sport screen does it. The local deletion is done
// at once and leaves a tombstone of the server id (SportDeletedRecords); the server is asked to
// delete every tombstoned record whenever a user is logged in, now and at each later sync,
// until the server's own id list no longer holds it. So a record deleted offline, or whose
// server request failed, is neither lost from the queue nor brought back by the next download.
class SportRecordDeleter : public QObject, public SportAssistObjectDelegate
{
    Q_OBJECT
public:
    static SportRecordDeleter &shared();
    SportRecordDeleter();
    ~SportRecordDeleter() override;

    enum class Outcome {
        Deleted,       // removed from the sport store; the server request follows when logged in
        NotStored,     // no record, or one the sport store does not hold: nothing to remove
        Refused,       // the store refused: the record and its steps stay as they were
    };
    // Removes the record locally; the server request follows for a logged-in user (a record
    // never uploaded has nothing to send).
    [[nodiscard]] Outcome deleteRecord(const KorvaTrackInfoPtr &record);
    // Asks the server to delete the tombstoned records; nothing without a login or a tombstone.
    void sendPendingDeletes();
    // The server's current id list: tombstones it no longer lists are done with; the ones it
    // still lists are asked for again.
    void serverListedIds(const QList<qint64> &serverIds);

    bool isSending() const { return m_sending; }

    void deleteSportRecord(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &response) override;

private:
    std::unique_ptr<SportAssistObject> m_assist;
    bool m_sending = false;
};
