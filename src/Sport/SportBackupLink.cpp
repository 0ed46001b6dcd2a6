/*
 * Backs up step pieces and sport records through the upload functions set on the link. A single
 * piece goes straight out and its id is handed to the caller, while a full pass reads the user's
 * pieces from the store and uploads them one after another, saving each result. m_uploading,
 * guarded by m_mutex, marks a running pass and is cleared by endPass.
 */
#include "Sport/SportBackupLink.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Sport/QXStepDataManager.h"
#include "Sport/SportAccount.h"

SportBackupLink &SportBackupLink::shared()
{
    return platform::Shared<SportBackupLink>::instance();
}

bool SportBackupLink::isUploadingSteps() const
{
    std::lock_guard lock(m_mutex);
    return m_uploading;
}

void SportBackupLink::tryBackupStepData(const QXStepObjectPtr &piece, IdCompletion completion)
{
    if (!piece)
        return;
    if (piece->serverId() > 0) {
        if (completion)
            completion(piece->serverId());
        return;
    }
    const qint64 uid = SportAccount::loggedInUserId();
    if (uid == 0)
        return;
    // A piece with owner 0 goes out under the current login; one owned by user 7 while user 9 is
    // logged in completes with 0.
    if ((piece->ownerId() != 0 && piece->ownerId() != uid) || !uploadStepData) {
        if (completion)
            completion(0); // another account's steps never go out under this login
        return;
    }
    uploadStepData(piece, [completion](qint64 serverId) {
        if (completion)
            completion(serverId > 0 ? serverId : 0);
    });
}

void SportBackupLink::tryUploadAllUnBackupStepData(std::function<void()> completion)
{
    const qint64 uid = SportAccount::loggedInUserId();
    {
        std::lock_guard lock(m_mutex);
        if (m_uploading || uid == 0 || !uploadStepData) {
            if (completion)
                completion();
            return;
        }
        // Set under the same lock as the test above, so two callers cannot both start a pass.
        m_uploading = true;
    }
    platform::Dispatch::async(platform::QueuePriority::Low, [this, uid, completion] {
        auto store = QXStepDataManager::manager();
        if (!store)
            return endPass(completion);
        uploadNext(store->allNeedBackStepInfo(uid), uid, completion);
    });
}

void SportBackupLink::uploadNext(QList<QXStepObjectPtr> pieces, qint64 uid, std::function<void()> completion)
{
    // Pieces may have received an id since the list was read.
    while (!pieces.isEmpty() && pieces.first()->serverId() > 0)
        pieces.removeFirst();
    // Checked before each piece, so a logout or a change of user ends the pass and leaves the rest
    // unsent.
    if (pieces.isEmpty() || SportAccount::loggedInUserId() != uid || !uploadStepData)
        return endPass(completion);
    const QXStepObjectPtr piece = pieces.takeFirst();
    // The next upload starts only from this reply: with A, B and C, A is sent while B and C travel
    // on in the capture. A failed piece is not retried in this pass.
    uploadStepData(piece, [this, piece, pieces, uid, completion](qint64 serverId) {
        piece->setServerId(serverId > 0 ? serverId : 0);
        if (auto store = QXStepDataManager::manager())
            store->saveStepInfo(piece);
        uploadNext(pieces, uid, completion);
    });
}

void SportBackupLink::endPass(const std::function<void()> &completion)
{
    {
        // The flag is cleared and the lock released before completion runs, so completion may
        // start another pass.
        std::lock_guard lock(m_mutex);
        m_uploading = false;
    }
    if (completion)
        completion();
}

void SportBackupLink::tryBackupSportData(const KorvaTrackInfoPtr &record)
{
    if (record && backupSportData)
        backupSportData(record);
}
