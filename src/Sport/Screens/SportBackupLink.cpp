/*
 * Uploads step pieces to the server and hands sport records to the automatic backup. Both go
 * through function members, uploadStepData and backupSportData, which the constructor fills with
 * the default routes. A piece can be sent alone, or a background pass walks the step store's list,
 * sending the next piece only once the one before is answered, and saving each with the id it got.
 * m_uploading, guarded by m_mutex, keeps passes from overlapping; an id of 0 stands for a piece
 * that was not uploaded.
 */
#include "Sport/Screens/SportBackupLink.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Sport/Kit/AutoBackupHelper.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/StepAssistObject.h"

SportBackupLink &SportBackupLink::shared()
{
    return platform::Shared<SportBackupLink>::instance();
}

SportBackupLink::SportBackupLink()
    : m_stepAssist(std::make_unique<StepAssistObject>())
{
    uploadStepData = [this](const QXStepObjectPtr &piece, IdCompletion completion) {
        uploadThroughServer(piece, std::move(completion));
    };
    // Sport records go through the automatic backup, which keeps to the user's settings.
    backupSportData = [](const KorvaTrackInfoPtr &record) { AutoBackupHelper::sharedInstance().tryBackupSportData(record); };
}

SportBackupLink::~SportBackupLink() = default;

void SportBackupLink::uploadThroughServer(const QXStepObjectPtr &piece, IdCompletion completion)
{
    const QVariantMap form = piece ? piece->convertToUploadInfo() : QVariantMap();
    if (form.isEmpty()) {
        if (completion)
            completion(0);
        return;
    }
    // One piece per request, so one refused piece never holds back the others.
    m_stepAssist->uploadStepData(
        {form}, [completion](StepAssistObject &, const QVariant &ids, const std::optional<StepAssistError> &error) {
            // Only one form was sent, so the first id belongs to this piece: a list holding 57
            // gives 57, while an error or an empty list gives 0.
            const QVariantList list = error ? QVariantList() : ids.toList();
            if (completion)
                completion(list.isEmpty() ? 0 : list.first().toLongLong());
        });
}

void SportBackupLink::cancelStepRequests()
{
    m_stepAssist->cancelAllRequest();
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
    // A piece that already has an id answers with it before the login is even looked at, so
    // repeating the call does not send it twice.
    if (piece->serverId() > 0) {
        if (completion)
            completion(piece->serverId());
        return;
    }
    const qint64 uid = SportAccount::loggedInUserId();
    if (uid == 0) {
        // Nothing goes up logged out; the caller hears 0 and keeps the piece as it was.
        if (completion)
            completion(0);
        return;
    }
    // An owner id of 0 passes this check, so a piece without an owner goes out under the current
    // login.
    if ((piece->ownerId() != 0 && piece->ownerId() != uid) || !uploadStepData) {
        if (completion)
            completion(0); // another account's steps never go out under this login
        return;
    }
    if (piece->convertToUploadInfo().isEmpty()) {
        if (completion)
            completion(piece->serverId()); // nothing to send: it stays as it was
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
        // Test and set happen under one lock, so only one of two callers starts a pass. The other
        // gets its completion at once, while the running pass goes on.
        if (m_uploading || uid == 0 || !uploadStepData) {
            if (uid == 0)
                m_stepAssist->cancelAllRequest();
            if (completion)
                completion();
            return;
        }
        m_uploading = true;
    }
    std::weak_ptr<bool> alive = m_alive;
    platform::Dispatch::async(platform::QueuePriority::Low, [this, alive, uid, completion] {
        const auto keep = alive.lock();
        if (!keep)
            return; // torn down before the pass began
        auto store = QXStepDataManager::manager();
        if (!store)
            return endPass(completion);
        uploadNext(store->allNeedBackStepInfo(uid), uid, completion);
    });
}

// Calls itself from each answer, so uploadStepData must call its completion or the pass stays
// open. The login is compared again before every piece, because the user may log out or switch
// accounts between two answers.
void SportBackupLink::uploadNext(QList<QXStepObjectPtr> pieces, qint64 uid, std::function<void()> completion)
{
    while (!pieces.isEmpty() && pieces.first()->serverId() > 0)
        pieces.removeFirst();
    if (pieces.isEmpty() || SportAccount::loggedInUserId() != uid || !uploadStepData)
        return endPass(completion);
    const QXStepObjectPtr piece = pieces.takeFirst();
    std::weak_ptr<bool> alive = m_alive;
    uploadStepData(piece, [this, alive, piece, pieces, uid, completion](qint64 serverId) {
        const auto keep = alive.lock();
        if (!keep)
            return;
        // A refused piece is saved with id 0 and the pass moves on, without trying it again.
        piece->setServerId(serverId > 0 ? serverId : 0);
        if (auto store = QXStepDataManager::manager())
            store->saveStepInfo(piece);
        uploadNext(pieces, uid, completion);
    });
}

void SportBackupLink::endPass(const std::function<void()> &completion)
{
    {
        // The lock is released before the completion runs, so that the completion can ask
        // isUploadingSteps() or start another pass from here.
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
