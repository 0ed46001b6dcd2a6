#pragma once

#include "Sport/Services/QXStepObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <functional>
#include <memory>
#include <mutex>

class StepAssistObject;

// The step half of the automatic backup as the step engine uses it: one piece backed up, or
// every piece still to upload. Pieces go to the server through the link's own step requester;
// sport records go to the automatic backup, which uploads them through SportUploadManager.
class SportBackupLink
{
public:
    using IdCompletion = std::function<void(qint64 serverId)>;

    static SportBackupLink &shared();

    SportBackupLink();
    ~SportBackupLink();
    SportBackupLink(const SportBackupLink &) = delete;
    SportBackupLink &operator=(const SportBackupLink &) = delete;

    // The server's step upload of one piece: completes with the new id, 0 on failure. Starts
    // as the upload of the piece's upload form alone through "uploadSteps"; replaceable.
    //
    // A post whose answer never came (a dropped connection, a stop) may have made the piece
    // on the server: it is remembered across launches, and before the piece is posted again
    // the user's pieces of its span are read, and one with the same span and steps is taken
    // instead. An id that came but was not stored is given again without a post.
    std::function<void(const QXStepObjectPtr &piece, IdCompletion completion)> uploadStepData;
    // Offers a sport record to the automatic sport backup (AutoBackupHelper unless replaced).
    std::function<void(const KorvaTrackInfoPtr &record)> backupSportData;

    // A piece with a server id completes at once with it. Otherwise, when a user is logged in,
    // the piece is uploaded and completes with the reply's id (0 on failure); a piece counted
    // under another account completes with 0 unsent, and one without an upload form with its
    // own id, unsent. Logged out it completes with 0 unsent; callers that walk on through
    // their pieces stop on the logout themselves.
    void tryBackupStepData(const QXStepObjectPtr &piece, IdCompletion completion);
    // Uploads the logged-in user's pieces still marked as not uploaded, one after another, on
    // a background queue; the completion runs when the pass ends (at once when one is already
    // running or nobody is logged in). The pass stops when the login changes under it.
    void tryUploadAllUnBackupStepData(std::function<void()> completion);
    void tryBackupSportData(const KorvaTrackInfoPtr &record);

    bool isUploadingSteps() const;

    // The piece's server id is stored: its post needs remembering no more.
    void idStored(const QXStepObject &piece);

    // Stops the step requests still running; their completions report 0.
    void cancelStepRequests();

private:
    void uploadThroughServer(const QXStepObjectPtr &piece, IdCompletion completion);
    void post(const QString &key, const QVariantMap &form, IdCompletion completion);
    void lookUpThenPost(const QXStepObjectPtr &piece, qint64 uid, const QString &key, const QVariantMap &form,
                        IdCompletion completion);
    void uploadNext(QList<QXStepObjectPtr> pieces, qint64 uid, std::function<void()> completion);
    void endPass(const std::function<void()> &completion);

    mutable std::mutex m_mutex;
    bool m_uploading = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<StepAssistObject> m_stepAssist;
    std::unique_ptr<StepAssistObject> m_lookupAssist; // its own, so a lookup cancels no upload
};
