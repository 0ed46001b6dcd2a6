/*
 * Resumes recording on a track that already exists. continueTrack() goes through the conditions
 * that forbid it, each with its own message, and asks the user first when the current position is
 * far from the track's end. startContinueRecording() then hands the track to the recorder behind a
 * progress view, and in the callback returns to the main screen and rewrites the stored track as a
 * local one of the current user. The helper holds the track data weakly, so once its owner has
 * released the data both steps do nothing.
 */
#include "Tracks/Screens/Recording/TrackContinueRecordHelper.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

TrackContinueRecordHelper::TrackContinueRecordHelper(platform::ViewController *screen, const KorvaTrackDataPtr &trackData,
                                                     QObject *parent)
    : QObject(parent)
    , m_screen(screen)
    , m_trackData(trackData)
{
}

void TrackContinueRecordHelper::showMessage(const QString &text)
{
    // The message goes through a link that has to be installed; without it the text is not shown.
    const TrackRecordingLinks &links = TrackRecordingManager::links();
    if (TrackRecordingLinks::installed(links.showMessage, "showMessage"))
        links.showMessage(text, 0);
}

void TrackContinueRecordHelper::continueTrack()
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    if (!data)
        return;
    const KorvaTrackInfoPtr info = data->trackInfo();
    const std::optional<QGeoPositionInfo> start = info->startPos();
    // Converts milliseconds to seconds: 1700000000500 becomes 1700000000.5. A missing start point
    // or an invalid timestamp gives 0, which is refused below.
    const double startSeconds = start && start->timestamp().isValid() ? double(start->timestamp().toMSecsSinceEpoch()) / 1000.0 : 0;
    if (!(startSeconds > 0)) {
        showMessage(KRLocalizedString(QStringLiteral("轨迹缺乏时间信息, 不能进行续航")));
        return;
    }
    if (TrackRecordingManager::sharedManager().recrodingStatus() != TrackRecordingManager::Idle) {
        showMessage(KRLocalizedString(QStringLiteral("有正在记录的轨迹时，不能进行续航")));
        return;
    }
    if (isNavigating(*info)) {
        showMessage(KRLocalizedString(QStringLiteral("请先取消轨迹导航再进行续航操作")));
        return;
    }
    if (info->mapState() == TrackMapState::Shown) {
        showMessage(KRLocalizedString(QStringLiteral("此轨迹已经加载地图，取消加载才能续航")));
        return;
    }
    const std::optional<platform::Location> here = KRLocationService::sharedService().userLocation()->location();
    const std::optional<QGeoPositionInfo> end = info->endPos();
    // Stays 0 when the current position or the track's end is unknown, so recording then starts
    // without the question.
    double distance = 0;
    if (here && end)
        distance = geoDistanceBetweenCoordinates(here->coordinate().latitude, here->coordinate().longitude,
                                                 end->coordinate().latitude(), end->coordinate().longitude());
    // A distance exactly at the limit still starts without asking.
    if (distance <= kMaxDistanceFromEnd) {
        startContinueRecording();
        return;
    }
    const QString title = KRLocalizedString(QStringLiteral("提示"));
    const QString message = KRLocalizedString(QStringLiteral("当前点距离历史轨迹终点大于500米，是否现在开始续航？"));
    const QString cancel = KRLocalizedString(QStringLiteral("取消"));
    const QString confirm = KRLocalizedString(QStringLiteral("确认"));
    QPointer<TrackContinueRecordHelper> self(this);
    // Index 1 is the confirm button, the second of the two. The answer may come after the helper
    // is gone, hence the QPointer.
    TrackRecordingManager::links().ask(title, message, cancel, confirm, [self](int index) {
        if (self && index == 1)
            self->startContinueRecording();
    });
}

void TrackContinueRecordHelper::startContinueRecording()
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    if (!data)
        return;
    // The recorder takes the whole track before it goes on: that runs to its end.
    const LongTaskPtr task = LongTask::create(KRLocalizedString(QStringLiteral("正在准备续航...")), TaskCancel::None);
    if (m_screen)
        TaskProgressView::showInView(m_screen->view(), task);
    const KorvaTrackInfoPtr info = data->trackInfo();
    QPointer<TrackContinueRecordHelper> self(this);
    // The callback holds the track info and the task itself, so both survive until it runs. Only
    // the return to the main screen needs the helper; the stored track is updated even if the
    // helper has been destroyed meanwhile.
    const bool started = TrackRecordingManager::sharedManager().startRecordWithTrack(info, [self, info, task] {
        task->finish();
        if (self)
            self->gotoMainView();
        // A track the recorder could not read whole is recorded as a new track: the stored one
        // stays the server's, its author's and deletable, as it was.
        const QString continued = TrackRecordingManager::sharedManager().recordingTrackStoreId();
        // Everything below changes the stored track, so it runs only when the recorder really
        // continues this one: its store id must be present and equal.
        if (continued.isEmpty() || continued != info->storeID())
            return;
        info->setIsRecording(true);
        // Not backed up any more, and no longer the server's track: the upload sends the
        // track's id, and a continued track (perhaps of another user) must not overwrite it.
        info->setTrackBackUpMarkStatus(0);
        info->setTrackId(0);
        info->setSportId(0);
        info->setPlatform(QString());
        // Has to run before the creator is overwritten below. With creator 7, no original creator
        // and user 9 logged in, the track ends with original creator 7 and creator 9. Continuing
        // it again keeps 7, because the original creator is already set.
        if (info->originCreaterId() == 0 && info->createrId() != 0) {
            info->setOriginCreaterId(info->createrId());
            info->setOriginCreaterName(info->createrName());
        }
        const TrackRecordingLinks &links = TrackRecordingManager::links();
        const std::optional<RecordingUser> user =
            TrackRecordingLinks::installed(links.loggedInUser, "loggedInUser") ? links.loggedInUser() : std::nullopt;
        // With nobody logged in the creator becomes an empty name and id 0.
        info->setCreaterName(user ? user->displayName : QString());
        info->setCreaterId(user ? user->uid : 0);
        // The flags of a track being continued: the saved recording writes the whole row again.
        if (auto store = TrackDataManager::manager())
            std::ignore = store->saveTrackRecord(info);
    });
    // A refused start has to close the progress task here; otherwise the callback closes it.
    if (!started)
        task->finish(); // the recorder said why
}

// Selects the first tab and then drops the screens above the root without animation. Either part
// is skipped when its controller is not there.
void TrackContinueRecordHelper::gotoMainView()
{
    if (AppNavigation *navigation = AppNavigation::current()) {
        if (platform::TabBarController *tabs = navigation->homeTabBarViewController())
            tabs->setSelectedIndex(0);
    }
    if (m_screen) {
        if (platform::NavigationController *navigation = m_screen->navigationController())
            navigation->popToRootViewController(false);
    }
}
