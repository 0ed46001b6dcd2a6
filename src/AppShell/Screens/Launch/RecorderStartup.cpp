/*
 * Joins the track recorder to the running application by filling its table of links with functions
 * that reach the window, the session, navigation and speech. When a recording stops, the recorder
 * calls presentTrackEditor, which opens the delegate's editor or, without one, stores the track
 * with default values. The answer to the resume prompt either continues the recorder and the step
 * engine or posts the stop notification.
 */
#include "AppShell/Screens/Launch/RecorderStartup.h"

#include "AppShell/Services/AppShellLogging.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QPointer>

using platform::Application;
using platform::NotificationCenter;

namespace {

// Copies the values out of the account, so the result does not follow a later login or logout.
// Empty when nobody is logged in.
std::optional<RecordingUser> recordingUser()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    if (!user)
        return std::nullopt;
    return RecordingUser{user->uid, user->nickName, user->displayName()};
}

// Cancel answers 0 and the other button 1, the same numbering answerUnfinishedRecordingPrompt
// reads. An empty answer function is allowed.
void showAlert(const QString &title, const QString &message, const QString &cancel, const QString &other,
               std::function<void(int)> answer)
{
    auto *alert = new QXAlertView(title, message, cancel, other);
    alert->setCancelButtonAction([answer](AlertView *) {
        if (answer)
            answer(0);
    });
    alert->setOtherButtonAction([answer](AlertView *) {
        if (answer)
            answer(1);
    });
    alert->show();
}

// Without a track information editor the stop stores what that screen would store untouched,
// and tells the user so: a recording never ends without a word.
void presentTrackEditor(const QPointer<AppDelegate> &delegate, const KorvaTrackDataPtr &data, std::function<void()> done)
{
    // Both the delegate and its editor factory are needed; if either is gone the track is stored
    // below instead of being lost.
    if (delegate && delegate->links().makeTrackInfoEditor) {
        // Whatever the editor reports, the recording is over.
        delegate->presentStoppedRecordingEditor(data, [done](const KorvaTrackDataPtr &, bool) {
            if (done)
                done();
        });
        return;
    }
    // A null track comes back as false, so the message below reads the track's name only when
    // there is a track. The name is set by then, because storing fills in an empty one.
    const bool stored = storeTrackWithEditorDefaults(data);
    if (!stored)
        qCWarning(lcAppShell) << "the finished recording could not be stored; it stays a draft";
    const QString message = stored ? KRLocalizedString(QStringLiteral("轨迹已按默认信息保存：%@"))
                                         .replace(QStringLiteral("%@"), data->trackInfo()->trackName())
                                   : KRLocalizedString(QStringLiteral("轨迹保存失败，可在草稿中找回"));
    const TrackRecordingLinks &links = TrackRecordingManager::links();
    if (TrackRecordingLinks::installed(links.showMessage, "showMessage"))
        links.showMessage(message, stored ? 0 : 3);
    // Called on success and failure alike, as the editor route does, so the caller's clean-up does
    // not depend on the store.
    if (done)
        done();
}

} // namespace

void installRecorderStartup(AppDelegate &delegate)
{
    // The step engine and the recorder read each other through their links.
    SportRecorderLink::joinTrackRecorder();
    TrackRecordingManager::sharedManager();
    AppDelegateLinks &own = delegate.links();
    // A status function the delegate already has is kept; this one only fills the gap.
    if (!own.recordingStatus)
        own.recordingStatus = [] { return int(TrackRecordingManager::sharedManager().recrodingStatus()); };

    QPointer<AppDelegate> self(&delegate);
    TrackRecordingLinks &links = TrackRecordingManager::links();
    links.showAlert = showAlert;
    links.showMessage = [self](const QString &message, int status) {
        if (self && self->window())
            ViewProgress::showMessageWithStatus(self->window(), message, MessageStatus(status));
    };
    links.presentTrackEditor = [self](const KorvaTrackDataPtr &data, std::function<void()> done) {
        presentTrackEditor(self, data, std::move(done));
    };
    links.applicationIsActive = [] {
        return Application::sharedApplication().applicationState() == Application::State::Active;
    };
    links.loggedInUser = recordingUser;
    // This is a copy: a navigation status given to the delegate after this point does not reach
    // the recorder. The fallback below likewise fills only the recorder's link.
    links.navigationStatus = own.navigationStatus;
    if (!links.navigationStatus)
        links.navigationStatus = [] { return int(NavigationManager::sharedManager().status()); };
    links.showMyTrackList = [self] {
        if (self)
            self->showMyTracklistViewController();
    };
    links.speakText = [](const QString &text) { TextSpeaker::sharedInstance().speakText(text); };
    // The main map screen ends the recording on kStopTrackRecordingNotification.
}

void answerUnfinishedRecordingPrompt(int index)
{
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    if (index == 0) {
        recorder.continueRecording();
        // Only sports that count steps start the step engine; the others resume with the recorder
        // alone.
        if (SportHelper::isStepActive(recorder.sportType()))
            QXStepEngine::shareStepEngine().startSportRecording(recorder.sportType());
        return;
    }
    // Every index but 0 comes here. The recording is not ended in this function, only asked to
    // end, so it may still be running for a caller that reads the status afterwards.
    NotificationCenter::defaultCenter().post(kStopTrackRecordingNotification);
}

// Changes the caller's track in place, before the store is asked; after a false result the new
// name, flags and creator remain in the object.
bool storeTrackWithEditorDefaults(const KorvaTrackDataPtr &data)
{
    if (!data)
        return false;
    const KorvaTrackInfoPtr &info = data->trackInfo();
    // The local day is used: at UTC+8, a stop at 23:30 UTC is named after the next day.
    if (info->trackName().isEmpty())
        info->setTrackName(platform::Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
    info->setTrackBackUpMarkStatus(0);
    info->setIsRecording(false);
    // Must run before the creator is overwritten below, or the first creator would be lost. With
    // origin 0, creator 7 and user 9 logged in, the track ends with origin 7 and creator 9; an
    // origin already set is left alone.
    if (info->originCreaterId() == 0 && info->createrId() != 0) {
        info->setOriginCreaterId(info->createrId());
        info->setOriginCreaterName(info->createrName());
    }
    const std::optional<RecordingUser> user = recordingUser();
    // Logged out, the track is stored with creator 0 and no creator name.
    info->setCreaterId(user ? user->uid : 0);
    info->setCreaterName(user ? user->nickName : QString());
    // A recording that continued a stored track carries that track's row, so this replaces it.
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    return store && store->saveTrackData(data);
}
