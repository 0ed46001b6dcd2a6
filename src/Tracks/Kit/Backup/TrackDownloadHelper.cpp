/*
 * Starts the download of one cloud track for a screen and passes the queue's completion report on
 * to it. downLoadTrack() turns away a track that is already queued, and otherwise queues it at
 * once or after a question about attachments; queue() then shows the outcome and informs the
 * listener. didFinishDownloadForTask() later picks this track's report out of those the shared
 * manager sends. Track, screen and listener are held weakly, so the methods check for them before
 * use.
 */
#include "Tracks/Kit/Backup/TrackDownloadHelper.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Store/TrackDataManager.h"

TrackDownloadHelper::TrackDownloadHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData)
    : m_trackViewCTr(viewController)
    , m_trackData(trackData)
{
    TrackDownloadManager::sharedInstance().addDownloadTaskDelegate(this);
}

TrackDownloadHelperDelegate *TrackDownloadHelper::delegate() const
{
    // The listener is stored as a plain QObject, which is unrelated to the delegate class, so it
    // takes a dynamic_cast to cross over. The result is null when the object is gone or does not
    // implement the interface.
    return dynamic_cast<TrackDownloadHelperDelegate *>(m_delegate.data());
}

QWidget *TrackDownloadHelper::messageView() const
{
    return m_trackViewCTr ? m_trackViewCTr->view() : nullptr;
}

int TrackDownloadHelper::checkDownloadState(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return NotDownloaded;
    auto store = TrackDataManager::manager();
    // The store is asked first, so a track both stored and queued reports Stored. An id of 0 or
    // less skips this lookup but is still checked against the queue.
    if (info->trackId() > 0 && store && store->trackInfoByTrackOrSportID(info->trackId(), KorvaTrackInfo::StoreMarkTrack))
        return Stored;
    if (TrackDownloadManager::sharedInstance().isTrackInDownloadQueue(info->trackId()))
        return InQueue;
    return NotDownloaded;
}

void TrackDownloadHelper::downLoadTrack()
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    if (!data || !data->trackInfo())
        return;
    const KorvaTrackInfoPtr info = data->trackInfo();
    // Only InQueue stops here; a Stored track goes on and is handed to the queue again.
    if (checkDownloadState(info) == InQueue) {
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("正在下载该轨迹")));
        return;
    }
    info->setTrackBackUpMarkStatus(2);
    info->setSourceType(3);
    if (data->placeMarks().isEmpty()) {
        queue(false);
        return;
    }
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")),
                                  KRLocalizedString(QStringLiteral("是否同时下载附件？")),
                                  KRLocalizedString(QStringLiteral("否")), KRLocalizedString(QStringLiteral("是")));
    // The alert keeps the track and the helper until the user answers.
    QPointer<TrackDownloadHelper> self(this);
    // Capturing data keeps the track alive while the alert is open, so that queue() can still lock
    // an unchanged m_trackData. self covers the helper: if it was destroyed before the answer, the
    // button does nothing.
    alert->setCancelButtonAction([self, data](AlertView *) {
        if (self)
            self->queue(false);
    });
    alert->setOtherButtonAction([self, data](AlertView *) {
        if (self)
            self->queue(true);
    });
    QWidget *view = messageView();
    if (view && view->window())
        alert->showInWindow(view->window());
    else
        alert->show();
}

void TrackDownloadHelper::queue(bool attachments)
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    if (!data)
        return;
    // The attachments question may have been open while the track was queued elsewhere: what
    // is said comes from the queue's answer, not from the state read before the question.
    if (TrackDownloadManager::sharedInstance().addDownloadTrackData(data, attachments))
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("开始下载")));
    else if (data->trackInfo() && TrackDownloadManager::sharedInstance().isTrackInDownloadQueue(data->trackInfo()->trackId()))
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("正在下载该轨迹")));
    // Reached whichever message was shown, or none, but not when the track itself is gone.
    if (TrackDownloadHelperDelegate *listener = delegate())
        listener->actionAfterStartDownload();
}

void TrackDownloadHelper::didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task,
                                                   const QString &message)
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    // The manager is shared, so reports of other tracks arrive too: a helper showing track 7 drops
    // the report for track 9.
    if (!data || !data->trackInfo() || task->trackId() != data->trackInfo()->trackId())
        return;
    if (TrackDownloadHelperDelegate *listener = delegate())
        listener->didFinishDownloadTrackData(*this, task->trackData(), message);
}
