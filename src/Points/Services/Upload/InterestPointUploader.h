#pragma once

#include "Core/Network/HttpClientEngine.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Network/InterestPointAssistObject.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class InterestPointUploader;

// Posted by the point screens once a backup through the uploader is done: the cloud list loads
// again.
inline const QString kHasUploadInterestPointDataNotification = QStringLiteral("hasUploadInterestPointDataNotification");

// Per-point reports of the uploader; both optional.
class InterestPointUploaderDelegate
{
public:
    virtual ~InterestPointUploaderDelegate() = default;
    virtual void didUploadPoint(InterestPointUploader &, const InterestPointDataPtr &) {}
    // error is none when a file could not be uploaded.
    virtual void interestPointUploadingFailed(InterestPointUploader &, const InterestPointDataPtr &,
                                              const std::optional<KRError> &) {}
};

// Backs interest points up, one point at a time: its attachment files without a server id,
// then the point ("upipoint"), then its attachment list ("addipointattch"); the point is then
// marked synced in the store. A new point whose earlier post went unanswered is first looked
// for in the user's own list ("myipoint") by its position and creation time, and taken from
// there when the server has it. Every queued point gets exactly one report, uploaded or failed,
// and a failed point stays unsynced for the next run. There is one uploader in the process;
// its delegate is whoever set itself last.
class InterestPointUploader : public QObject, public InterestPointAssistObjectDelegate
{
    Q_OBJECT
public:
    static InterestPointUploader &sharedUploader();
    InterestPointUploader();
    ~InterestPointUploader() override;

    // Synced points are reported at once; the others replace the queue (without repeats).
    // A point already under way finishes first.
    void uploadPoints(const InterestPointList &points);
    // Empties the queue and stops the point under way. Its file uploads are dropped at once;
    // a point or attachment-list request already sent is waited for, so that a server id the
    // server gave is kept and the point is never created twice. The point is reported when
    // that reply arrives (uploaded when nothing was left to send, otherwise failed).
    void pointsCancelUpload();

    InterestPointList uploadPointsQueue() const { return m_queue; }
    InterestPointDataPtr pointInProgress() const { return m_current; }
    bool isUploading() const { return m_current != nullptr; }

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // ---- replies of the requests
    void uploadInterestPointDataReturnId(InterestPointAssistObject &, qint64 serverId,
                                         const NetworkAssistResponse &response) override;
    void addFileInfoWithPointIdFinished(InterestPointAssistObject &, const NetworkAssistResponse &response) override;
    void searchMyInterestPoints(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                                const NetworkAssistResponse &response) override;

    // Whether a point of the user's server list is the local point: position and creation time.
    static bool isSamePoint(const InterestPointData &local, const InterestPointData &server);

private:
    void ensureClients();
    void startNext();
    void uploadFilesOfCurrent();
    void uploadFile(const KorvaFileInfoPtr &file, const QString &path);
    void uploadCurrentPoint();
    void postCurrentPoint();
    void requestLookupPage();
    void pointCreated(qint64 serverId);
    void finishCurrent(bool uploaded, const std::optional<KRError> &error);
    void reportUploaded(const InterestPointDataPtr &point);
    void reportFailed(const InterestPointDataPtr &point, const std::optional<KRError> &error);
    InterestPointUploaderDelegate *delegateObject() const;

    // What the point under way waits for.
    enum class Step { None, Files, Lookup, Point, Attachments };

    QPointer<QObject> m_delegate;
    Step m_step = Step::None;
    bool m_stopping = false; // cancelled: the reply in flight is recorded, nothing more is sent
    InterestPointList m_queue;
    InterestPointDataPtr m_current;
    QList<KorvaFileInfoPtr> m_pendingFiles;
    std::unique_ptr<InterestPointAssistObject> m_assist;
    std::unique_ptr<HttpClientEngine> m_fileEngine;
    quint64 m_generation = 0; // replies of a stopped point carry an older one
    qint16 m_lookupPage = 0;
};
