/*
 * Takes one track from a tap to the backup queue and reports the outcome on the screen. Control
 * runs from uploadTrack through uploadAction to uploadTrackWithAttachment, each step able to stop
 * with a message or a question. The outcome comes back by another path: an observer on the track's
 * summary forwards status changes to updateUploadStatus on the main thread. The observer lives as
 * long as the helper, so it also reports backups that were started elsewhere.
 */
#include "Tracks/Screens/Backup/TrackUploadHelper.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Account/AccountRoutes.h"
#include "Tracks/Services/Backup/BackupLogging.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Backup/TrackBackupProgress.h"
#include "Tracks/Services/Backup/TrackBackupTask.h"
#include "Tracks/Services/Backup/TrackUploadManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

using platform::Dispatch;

// Without track data or a summary no observer is registered and m_observer stays 0; uploadTrack
// then returns without doing anything.
TrackUploadHelper::TrackUploadHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData,
                                     std::function<void()> actionAfterUpload)
    : m_trackViewCTr(viewController)
    , m_trackData(trackData)
    , m_actionBlock(std::move(actionAfterUpload))
{
    if (m_trackData && m_trackData->trackInfo())
        addObserverToModel(m_trackData->trackInfo());
}

TrackUploadHelper::~TrackUploadHelper()
{
    removeObserverFromModel();
}

QWidget *TrackUploadHelper::messageView() const
{
    return m_trackViewCTr ? m_trackViewCTr->view() : nullptr;
}

void TrackUploadHelper::addObserverToModel(const KorvaTrackInfoPtr &info)
{
    // The guarded pointer is tested inside the main-thread block, because the helper may be
    // destroyed between the change and that block. The status is copied at the moment of the
    // change, so a later change cannot alter what this block reports.
    QPointer<TrackUploadHelper> self(this);
    m_observer = TrackBackupProgress::addObserver(info, [self](const KorvaTrackInfoPtr &changed, const QString &key) {
        if (key != kTrackBackUpMarkStatusKey)
            return;
        const qint8 state = changed->trackBackUpMarkStatus();
        // Automatic backup may change it off the main thread; the screen hears it on the main one.
        Dispatch::runOnMain([self, state] {
            if (self)
                self->updateUploadStatus(state);
        });
    });
}

void TrackUploadHelper::removeObserverFromModel()
{
    // Exchanging the id for 0 makes a second call harmless.
    if (m_observer)
        TrackBackupProgress::removeObserver(std::exchange(m_observer, 0));
}

void TrackUploadHelper::uploadTrack()
{
    if (!m_trackData || !m_trackData->trackInfo())
        return;
    const qint64 uid = TrackBackUpManager::loggedInUserId();
    // An id of 0 means nobody is logged in. Opening the login does not resume the backup; the user
    // has to start it again.
    if (uid == 0) {
        LoginManager::showUnLoggedAlert(QString(), [](bool yes) {
            if (yes)
                AccountRoutes::shared().openLogin();
        });
        return;
    }
    const KorvaTrackInfoPtr info = m_trackData->trackInfo();
    // One match is enough. For user 7, a track created by 9 but originally by 7 passes, and so
    // does one with creator 0; a track with 9 in both places is refused.
    if (info->createrId() == uid || info->originCreaterId() == uid || info->createrId() == 0) {
        uploadAction();
        return;
    }
    ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("未编辑前，他人轨迹无法备份!")));
}

void TrackUploadHelper::storeAttachmentChoice(bool attachment)
{
    m_trackData->trackInfo()->setUploadattAchment(attachment);
    // Only the remembered choice: the backup that follows takes it from the summary itself.
    if (auto store = TrackDataManager::manager())
        std::ignore = store->saveTrackRecord(m_trackData->trackInfo());
}

// Expects track data with a summary, which uploadTrack has checked before calling.
void TrackUploadHelper::uploadAction()
{
    const InternetReachability reach;
    const auto status = reach.currentReachabilityStatus();
    if (status == InternetReachability::NotReachable) {
        ViewProgress::showMessageWithStatus(messageView(), KRLocalizedString(QStringLiteral("请检查网络连接")), MessageStatus::Error);
        return;
    }
    // With no place marks there is nothing to ask about, so the backup starts at once and no
    // choice is saved.
    if (m_trackData->placeMarks().isEmpty()) {
        uploadTrackWithAttachment(true);
        return;
    }
    // On Wi-Fi attachments are included without asking; any other reachable network leads to the
    // question below.
    if (status == InternetReachability::ReachableViaWiFi) {
        storeAttachmentChoice(true);
        uploadTrackWithAttachment(true);
        return;
    }
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")),
                                  KRLocalizedString(QStringLiteral("是否同时备份附件？")),
                                  KRLocalizedString(QStringLiteral("否")), KRLocalizedString(QStringLiteral("是")));
    // The alert can outlive the helper and the track, so the answer holds neither of them alive
    // and does nothing once either is gone.
    QPointer<TrackUploadHelper> self(this);
    std::weak_ptr<KorvaTrackData> data = m_trackData;
    auto answer = [self, data](bool attachment) {
        if (!self || data.expired())
            return;
        self->storeAttachmentChoice(attachment);
        self->uploadTrackWithAttachment(attachment);
    };
    // The cancel button is the "no" to attachments, not to the backup: the track is still queued,
    // without them.
    alert->setCancelButtonAction([answer](AlertView *) { answer(false); });
    alert->setOtherButtonAction([answer](AlertView *) { answer(true); });
    QWidget *view = messageView();
    if (view && view->window())
        alert->showInWindow(view->window());
    else
        alert->show();
}

void TrackUploadHelper::uploadTrackWithAttachment(bool attachment)
{
    const KorvaTrackInfoPtr info = m_trackData->trackInfo();
    info->setUploadattAchment(attachment);
    // An empty string means the queue took the track; any other text is the reason for refusal and
    // goes to the log only.
    const QString refused = TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(info);
    if (!refused.isEmpty()) {
        // Nothing started: no "开始备份" for a backup that will not run.
        qCInfo(lcTrackBackup).noquote() << "backup not queued:" << refused;
        return;
    }
    // Kept while the backup runs, which also tells updateUploadStatus that a progress view is
    // there to report a failure. It is released once the task finishes, whatever the outcome.
    m_backupTask = TrackBackupTask::follow(info);
    QPointer<TrackUploadHelper> self(this);
    connect(m_backupTask.get(), &LongTask::stateChanged, this, [self](const TaskState &state) {
        if (self && state.isFinished())
            self->m_backupTask.reset();
    });
    // The backup goes on in the queue: the screen stays usable around the progress box.
    if (QWidget *view = messageView()) {
        if (TaskProgressView *progress = TaskProgressView::showInView(view, m_backupTask))
            progress->setBlocksTouches(false);
    }
}

void TrackUploadHelper::updateUploadStatus(qint8 status)
{
    // Runs on every report, before the repeat check: the same status arriving twice calls the
    // action twice but shows its message once.
    if (m_actionBlock)
        m_actionBlock();
    const bool repeated = status == m_lastState;
    m_lastState = status;
    if (repeated)
        return;
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (status == TrackBackUpManager::kStateFailed) {
        // The backup's own state, kept by the queue; the server's id was stored by the upload.
        std::ignore = TrackBackUpManager::saveTrack(info);
        // The progress view of a backup started here tells the failure itself.
        if (!m_backupTask)
            ViewProgress::showMessageWithStatus(messageView(), KRLocalizedString(QStringLiteral("云备份失败!")), MessageStatus::Error);
    } else if (status == TrackBackUpManager::kStateBackedUp) {
        // The upload stored the server's id and state before it reported the end.
        std::ignore = TrackBackUpManager::saveTrack(info);
        ViewProgress::showMessageWithStatus(messageView(), KRLocalizedString(QStringLiteral("云备份完毕!")), MessageStatus::Success);
        // Posted last, after the summary has been handed over for saving, and for success only; a
        // failure is told to the user but not broadcast.
        platform::NotificationCenter::defaultCenter().post(kUploadTrackSuccessNote);
    }
}
