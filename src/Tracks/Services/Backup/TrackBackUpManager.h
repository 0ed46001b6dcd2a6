#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

// The first backup of a track with its attachments succeeded; posted with the track's data as
// the object.
inline const QString kBackUpOneTrackSuccessNote = QStringLiteral("backUpOneTrackSuccess");
struct BackUpOneTrackSuccessNote
{
    static const QString &name() { return kBackUpOneTrackSuccessNote; }
    KorvaTrackDataPtr trackData;
};

// Copies recorded tracks to the user's cloud space, one at a time: the mark-point attachments
// the server lacks first, then the track as a zipped KML document posted to "uptrack". The
// queue is the backup state stored with each track (0 not backed up, 1 running, 2 backed up,
// 3 queued, 4 failed, 5 paused); the most recently ended queued track goes next.
class TrackBackUpManager : public QObject
{
    Q_OBJECT
public:
    using Progress = std::function<void(float progress)>;
    // The server's track id and an error text, empty on success.
    using Completion = std::function<void(qint64 trackId, const QString &error)>;
    using StageCompletion = std::function<void(bool success, const QString &message)>;
    // Bytes written of the bytes to send, for one upload.
    using ByteProgress = std::function<void(qint64 written, qint64 total)>;

    static constexpr qint8 kStateNone = 0;
    static constexpr qint8 kStateRunning = 1;
    static constexpr qint8 kStateBackedUp = 2;
    static constexpr qint8 kStateQueued = 3;
    static constexpr qint8 kStateFailed = 4;
    static constexpr qint8 kStatePaused = 5;

    static TrackBackUpManager &sharedInstance();
    TrackBackUpManager();
    ~TrackBackUpManager() override;

    // Any thread. The message when refused, else empty.
    QString addTrackBackUpTaskForTrack(const KorvaTrackInfoPtr &info);
    void removeBackUpTaskForTrack(const KorvaTrackInfoPtr &info);
    void pauseBackUpTaskForTrack(const KorvaTrackInfoPtr &info);
    void startBackUpTrack(const KorvaTrackInfoPtr &info, bool attachment);
    void startNextBackUpTask();
    // Restarts the tracks left running by an earlier run and, when none, the next queued one.
    // A backup that runs in this process is left alone.
    void resumUnfinishedTasks();
    void stopAllBackUpTasks();
    void pauseAllBackUpTasks();

    // Whether this process runs a backup of the track now.
    bool isRunning(const KorvaTrackInfoPtr &info) const;

    // Source types of a track (KorvaTrackInfo::sourceType) that a backup rewards.
    static constexpr qint8 kSourceRecorded = 0;
    static constexpr qint8 kSourceImported = 4;
    static bool earnsExperience(qint8 sourceType);
    // Rewards a finished backup of a track of that source type (nothing for the others).
    static void experienceOfUploadTrackWithSourceType(qint8 sourceType);

    // Backs up one track outside the queue's one-at-a-time rule (track choice screens); a
    // backup that succeeds earns as a queued one does.
    static void backUpTrackData(const KorvaTrackDataPtr &data, Progress progress, Completion completion,
                                bool attachment);
    // The same for a stored track read whole: the server's copy is replaced by what is sent,
    // so a track whose files do not read whole is not sent; its completion says so at once.
    static void backUpTrack(const KorvaTrackInfoPtr &info, Progress progress, Completion completion, bool attachment);
    static void uploadPendingFilesForTrackData(const KorvaTrackDataPtr &data, ByteProgress progress,
                                               StageCompletion completion);
    static void uploadKmlForTrack(const KorvaTrackDataPtr &data, ByteProgress progress, Completion completion);

    // Gives a mark's local attachment the server's file id. The mark is stored naming a copy at
    // the id's managed path before the old file goes, so the stored mark never names a missing
    // file; false, with the mark and its file as they were, when the store refuses.
    static bool adoptUploadedFile(const TrackPointDataPtr &mark, const KorvaTrackInfoPtr &info, qint64 fileId);

    // Stores the summary's row (only for a stored track).
    // False when the store refused the summary's change.
    [[nodiscard]] static bool saveTrack(const KorvaTrackInfoPtr &info);
    static qint64 loggedInUserId();

private:
    void backToActivieHandle();
    static QList<KorvaTrackInfoPtr> tracksInState(qint8 state, qint64 limit);
    static KorvaTrackDataPtr dataForTrack(const KorvaTrackInfoPtr &info);
    static void postKml(const KorvaTrackInfoPtr &info, quint64 generation, const QString &zipPath,
                        ByteProgress progress, Completion completion);

    QSet<QString> m_running; // keys of the backups this process runs (main thread)
};
