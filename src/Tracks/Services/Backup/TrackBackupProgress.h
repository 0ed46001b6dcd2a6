#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QString>

#include <functional>

inline const QString kTrackBackUpMarkStatusKey = QStringLiteral("trackBackUpMarkStatus");
inline const QString kUploadProgressKey = QStringLiteral("uploadProgress");

// The backup state of a track that lives only in memory: the progress, the request in flight
// and the file counts. Entries are keyed by the track's store row, so every summary object of
// one stored track (the list's, the detail screen's, the queue's) sees the same progress and
// the same state changes. Any thread.
class TrackBackupProgress
{
public:
    // Told the key that changed ("trackBackUpMarkStatus" or "uploadProgress") and the summary
    // whose change it was; on the thread that made the change.
    using Observer = std::function<void(const KorvaTrackInfoPtr &info, const QString &key)>;

    // 1 when backed up, 0 when not or queued; else the last value set, or the share of files
    // already on the server.
    static float uploadProgress(const KorvaTrackInfoPtr &info);
    static void setUploadProgress(const KorvaTrackInfoPtr &info, float progress);

    static HttpOperationPtr currentUploadOperation(const KorvaTrackInfoPtr &info);
    static void setCurrentUploadOperation(const KorvaTrackInfoPtr &info, const HttpOperationPtr &operation);
    // Cancels the request in flight, if any, and forgets it.
    static void cancelCurrentUploadOperation(const KorvaTrackInfoPtr &info);

    // Counted from the mark points on first read, then kept; the KML document counts as one.
    static qint32 uploadedFileCount(const KorvaTrackInfoPtr &info);
    static void setUploadedFileCount(const KorvaTrackInfoPtr &info, qint32 count);
    static qint32 needToUploadFileCount(const KorvaTrackInfoPtr &info);
    // Forgets the counts and the progress, so a new backup counts again from the marks.
    static void resetCounts(const KorvaTrackInfoPtr &info);

    // Mark points whose attachment has no server id but a local file, in mark order.
    static TrackPointDataList unbackedUpFilesPlaceMarks(const KorvaTrackInfoPtr &info);
    static TrackPointDataList backedUpFilesPlaceMarks(const KorvaTrackInfoPtr &info);

    // Sets the stored state on the summary and tells the observers of the track.
    static void setBackUpStatus(const KorvaTrackInfoPtr &info, qint8 status);

    static quint64 addObserver(const KorvaTrackInfoPtr &info, Observer observer);
    static void removeObserver(quint64 token);

    // Each backup start takes a new generation; a report carrying an older one is stale.
    static quint64 nextGeneration(const KorvaTrackInfoPtr &info);
    static quint64 generation(const KorvaTrackInfoPtr &info);

    static QString keyFor(const KorvaTrackInfoPtr &info);

private:
    static void notify(const KorvaTrackInfoPtr &info, const QString &key);
};
