/*
 * Merges the open track with a picked one. The choice made in the screen from mergeTrack comes
 * back to didSelectTrack, which asks for the kind of merge or goes straight to the data-only one.
 * Connecting only pushes another screen with both tracks; the data-only merge builds and stores
 * the new track in a task, and mergeEnded then reports failure or leaves the detail. The detail's
 * controller is held weakly and may vanish between these steps, so the methods check it before
 * they use it.
 */
#include "Tracks/Screens/Detail/TrackMergeHelper.h"

#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/Detail/AdmixTrackViewController.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"

TrackMergeHelper::TrackMergeHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData, QObject *parent)
    : QObject(parent), m_trackViewCTr(viewController), m_trackData(trackData)
{
}

void TrackMergeHelper::mergeTrack()
{
    // The track info is needed below for its store id, so a track without one cannot start a
    // merge.
    if (!m_trackViewCTr || !m_trackData || !m_trackData->trackInfo())
        return;
    auto *choice = new TrackChoiceViewController;
    choice->setTrackSelectionMode(1);
    // The open track is left out of the choice, so it cannot be merged with itself.
    choice->setSelectionExcludedIds({m_trackData->trackInfo()->storeID()});
    choice->setDelegate(this);
    m_trackViewCTr->presentViewController(NavigationBarConfit::initWithRootViewController(choice, true), true);
}

void TrackMergeHelper::didSelectTrack(TrackChoiceViewController *, const KorvaTrackInfoPtr &track)
{
    if (!m_trackViewCTr || !track)
        return;
    const KorvaTrackDataPtr other = TrackDataManager::manager()->trackDataForTrack(track);
    if (!other)
        return;
    // The sheet's actions can run after this helper is gone, so they reach it through the weak
    // pointer; the loaded track is kept alive by the capture.
    QPointer<TrackMergeHelper> self(this);
    auto dataOnly = [self, other] {
        if (!self || !self->m_trackViewCTr)
            return;
        self->mergeInTask(other);
    };
    // Connecting end to start is offered only when each track is a single line. With one segment
    // here and two in the other track, the data-only merge starts without asking.
    if (m_trackData->trackSegments().size() == 1 && other->trackSegments().size() == 1) {
        auto *sheet = new platform::AlertController(KRLocalizedString(QStringLiteral("合并方式")), QString(),
                                                    platform::AlertController::Style::ActionSheet);
        sheet->addAction({KRLocalizedString(QStringLiteral("首尾连接成一条轨迹")), platform::AlertAction::Style::Default,
                          [self, track](const platform::AlertAction &) {
                              if (self)
                                  self->connectWithTrack(track);
                          }});
        sheet->addAction({KRLocalizedString(QStringLiteral("只合并数据，不连接")), platform::AlertAction::Style::Default,
                          [dataOnly](const platform::AlertAction &) { dataOnly(); }});
        sheet->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}});
        m_trackViewCTr->presentViewController(sheet, true);
        // The sheet's actions carry on from here; without this return the data-only merge would
        // start behind the open sheet.
        return;
    }
    dataOnly();
}

void TrackMergeHelper::connectWithTrack(const KorvaTrackInfoPtr &track)
{
    platform::NavigationController *navigation = m_trackViewCTr ? m_trackViewCTr->navigationController() : nullptr;
    // Loaded again from the info, because the sheet's action carries only that and not the data
    // didSelectTrack already had.
    const KorvaTrackDataPtr other = track ? TrackDataManager::manager()->trackDataForTrack(track) : nullptr;
    if (!navigation || !other)
        return;
    auto *screen = new AdmixTrackViewController;
    screen->setTrackData(m_trackData);
    screen->setTrackData2(other);
    navigation->pushViewController(screen, true);
}

KorvaTrackDataPtr TrackMergeHelper::storeMerged(const KorvaTrackDataPtr &track, const KorvaTrackDataPtr &other)
{
    // A null track on either side gives no merge, and so a null result that mergeEnded reports as
    // failed.
    const KorvaTrackDataPtr merged = other && track ? TrackDerivation::mergedDataOnly(*track, *other) : nullptr;
    if (!merged)
        return nullptr;
    const auto manager = TrackDataManager::manager();
    // The new track goes into the folder of the first track, the open one; when no folder is
    // found, the manager saves it without one.
    const KRDirectoryPtr folder = manager->parentDirectoryForTrack(track->trackInfo());
    const bool stored = folder ? manager->saveTrackData(merged, folder) : manager->saveTrackData(merged);
    if (!stored)
        TrackHelper::removeCopiedAttachments(merged->placeMarks()); // copies that nothing stored names
    return stored ? merged : nullptr;
}

bool TrackMergeHelper::mergeOtherTrack(const KorvaTrackDataPtr &other)
{
    // The same two halves as mergeInTask, but on the calling thread, which waits until the track
    // is stored.
    return mergeEnded(storeMerged(m_trackData, other));
}

void TrackMergeHelper::mergeInTask(const KorvaTrackDataPtr &other)
{
    if (!m_trackViewCTr)
        return;
    // Built and stored on a queue, a long track taking its time; the new track is written
    // whole or not at all, so the merge runs to its end.
    auto merged = std::make_shared<KorvaTrackDataPtr>();
    // The task gets its own copy of the pointer and calls a static method, so the work never
    // touches the helper, which may be destroyed meanwhile.
    const KorvaTrackDataPtr track = m_trackData;
    const LongTaskPtr task = LongTask::run(KRLocalizedString(QStringLiteral("正在合并数据...")), TaskCancel::None,
                                           [merged, track, other](LongTask &) { *merged = storeMerged(track, other); });
    TaskProgressView::showInView(m_trackViewCTr->view(), task);
    QPointer<TrackMergeHelper> self(this);
    // The result slot is written by the task and read here only once the state is finished, so the
    // two do not meet. With this helper as context, the connection ends when it is destroyed.
    connect(task.get(), &LongTask::stateChanged, this, [self, merged](const TaskState &state) {
        if (self && state.isFinished())
            self->mergeEnded(*merged);
    });
}

bool TrackMergeHelper::mergeEnded(const KorvaTrackDataPtr &merged)
{
    if (!merged) {
        // Nothing was stored: the detail stays open and says so.
        if (m_trackViewCTr)
            ViewProgress::showMessageWithStatus(m_trackViewCTr->view(), KRLocalizedString(QStringLiteral("合并失败")), MessageStatus::Error);
        return false;
    }
    // The merged track is known to be non-null here, and its success message is shown by the
    // method that leaves the detail.
    gotoTrackListVCWithNewTrackId(merged->trackInfo()->storeID(), KRLocalizedString(QStringLiteral("合并完成")));
    return true;
}

void TrackMergeHelper::gotoTrackListVCWithNewTrackId(const QString &, const QString &message)
{
    platform::NavigationController *navigation = m_trackViewCTr ? m_trackViewCTr->navigationController() : nullptr;
    if (!navigation)
        return;
    // Shown on the navigation's view rather than the detail's, because the detail is popped right
    // after and would take the message with it.
    ViewProgress::showMessageWithStatus(navigation->view(), message, MessageStatus::Success);
    navigation->popViewController(true);
}
