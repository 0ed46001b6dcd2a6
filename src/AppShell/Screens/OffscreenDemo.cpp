#include "AppShell/Screens/OffscreenDemo.h"

#include "AppShell/Services/AppShellLogging.h"
#include "AppShell/Screens/Guide/UserGuideView.h"
#include "Platform/UI/PageControl.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Menus/MenuButton.h"
#include "Account/Screens/Views/LoginViewController.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Map/Screens/MainMap/TrackAndSportChoiceView.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Window.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Services/FileFormats/TrackFileExporter.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Controls/Overlays/GuideMainView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QThread>
#include <QTimer>

#include <cmath>

OffscreenDemo::OffscreenDemo(AppDelegate &delegate, const QString &outputFolder, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_output(outputFolder)
{
}

void OffscreenDemo::setReplay(const QString &path, double speed)
{
    m_replayPath = path;
    m_replaySpeed = speed > 0 && std::isfinite(speed) ? speed : 1;
}

void OffscreenDemo::start()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kHeartBeatNote, nullptr, [this](const platform::Notification &) { tick(); });
    center.observe<LocationDidUpdateNote>(this, [this](const LocationDidUpdateNote &) { ++m_fixes; });
    // A launch that never finishes is a failure, not a hang.
    QTimer::singleShot(m_replayPath.isEmpty() ? kTimeoutMs : kReplayTimeoutMs, this, [this] {
        if (!m_finished)
            fail(QStringLiteral("the demo did not finish in time"));
    });
}

void OffscreenDemo::tick()
{
    ++m_ticks;
    if (m_ticks % 60 == 1 || m_replayPath.isEmpty())
        qCInfo(lcAppShell) << "heartbeat tick" << m_ticks;
    writeGuidePages();
    if (m_finished || !m_delegate.appMainViewsLaunchFinished())
        return;
    if (m_recording) {
        // The replay is over once no fix came for a few seconds of the replay's clock.
        m_quietSeconds = m_fixes == m_fixesAtLastTick ? m_quietSeconds + 1 : 0;
        m_fixesAtLastTick = m_fixes;
        recordingStages();
        if (m_fixes > 0 && m_quietSeconds >= kQuietSecondsAtEnd)
            stopRecording();
        return;
    }
    // The walk below runs the events while it waits, and with them further ticks.
    if (m_walking || ++m_ticksAfterLaunch < kTicksAfterLaunch)
        return;
    m_walking = true;
    if (!writeFirstScreens())
        return;
    if (m_replayPath.isEmpty())
        finish();
    else
        startRecording();
}

namespace {
// Runs the events, for at most ten seconds of real time, until done says so.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}
} // namespace

// The first screens of the launch, each in a picture of its own: the welcome page a signed-out
// launch opens on, the map tab once the page is left, the tab bar with another tab chosen; then
// back on the map tab with any first-use hint closed.
bool OffscreenDemo::writeFirstScreens()
{
    // Every state change of the screens is immediate, so each picture shows a settled state:
    // a screen sliding away would still cover the next picture.
    platform::Animation::setEnabled(false);
    if (auto *navigation = qobject_cast<platform::NavigationController *>(m_delegate.currentTopPresentedViewController())) {
        if (auto *welcome = qobject_cast<QXMainLoginViewController *>(navigation->topViewController())) {
            if (!writeScreen(QStringLiteral("welcome.png"))) {
                fail(QStringLiteral("cannot write welcome.png"));
                return false;
            }
            // The demo goes on without an account, as a user who enters directly.
            const QPointer<platform::NavigationController> shown(navigation);
            welcome->directlyEnterButtonClick();
            if (!waitFor([&shown] { return !shown || !shown->isViewLoaded() || !shown->view()->isVisible(); })) {
                fail(QStringLiteral("the welcome page did not close"));
                return false;
            }
        }
    }
    HomeMainViewController *tabs = m_delegate.homeTabBarViewController();
    if (!TrackMainViewController::shardTrackMainViewController() || !tabs) {
        fail(QStringLiteral("the main map screen is not there"));
        return false;
    }
    QCoreApplication::processEvents();
    // The launch as the user then sees it: the map tab, with its first-use hint if it shows one.
    if (!writeScreen(QStringLiteral("launch.png"))) {
        fail(QStringLiteral("cannot write launch.png"));
        return false;
    }
    // The bar itself: another tab chosen, then back to the map for the idle map.
    tabs->setSelectedIndex(tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me));
    QCoreApplication::processEvents();
    const bool tabbarOk = writeScreen(QStringLiteral("tabbar.png"));
    tabs->setSelectedIndex(tabs->indexOfMainViewControllerFotType(HomeMainViewController::Map));
    for (GuideMainView *guide : m_delegate.window()->findChildren<GuideMainView *>())
        guide->removeFromfatherView();
    QCoreApplication::processEvents();
    if (!tabbarOk) {
        fail(QStringLiteral("cannot write tabbar.png"));
        return false;
    }
    return true;
}

void OffscreenDemo::startRecording()
{
    m_recording = true;
    TrackMainViewController *screen = TrackMainViewController::shardTrackMainViewController();
    // From here the demo runs the clock: every step of the driver is one second of the
    // replay, so the recorder sees the fixes one second apart, as they were recorded.
    platform::Clock::setNow(platform::Clock::now());
    TrackRecordingLinks &links = TrackRecordingManager::links();
    links.showAlert = [](const QString &title, const QString &message, const QString &, const QString &other,
                         std::function<void(int)> answer) {
        qCInfo(lcAppShell).noquote() << "offscreen demo answers" << title << message << "with" << other;
        if (answer)
            answer(other.isEmpty() ? 0 : 1);
    };
    // The reports go to the log: a demo without a display has nobody to speak to.
    links.speakText = [](const QString &text) { qCInfo(lcAppShell).noquote() << "voice report:" << text; };
    QString error;
    if (!KRLocationService::sharedService().startReplay(m_replayPath, 1.0, &error)) {
        fail(QStringLiteral("cannot replay %1: %2").arg(m_replayPath, error));
        return;
    }
    // The first fix centres the map; the idle map is shown there.
    platform::Clock::advance(1.0);
    QCoreApplication::processEvents();
    if (!writeScreen(QStringLiteral("main.png"))) {
        fail(QStringLiteral("cannot write the idle map"));
        return;
    }
    screen->trackRecordingControlView()->startButton()->click();
    if (!writeScreen(QStringLiteral("type-menu.png")) || !tapTrackType(8)) {
        fail(QStringLiteral("the track type menu did not start a recording"));
        return;
    }
    qCInfo(lcAppShell).noquote() << "recording the replay of" << m_replayPath << "at" << m_replaySpeed << "x";
    m_driver = new QTimer(this);
    m_driver->setInterval(int(std::max(0.0, 1000.0 / m_replaySpeed)));
    connect(m_driver, &QTimer::timeout, this, &OffscreenDemo::stepReplay);
    m_driver->start();
}

// Taps the menu entry of the track type, as the user would.
bool OffscreenDemo::tapTrackType(qint64 typeId)
{
    auto *menu = m_delegate.window()->findChild<TrackAndSportChoiceView *>();
    if (!menu)
        return false;
    const QVariantList items = menu->items();
    for (int i = 0; i < items.size(); ++i) {
        const QVariantMap entry = items.at(i).toMap();
        if (entry.value(QStringLiteral("type")).toInt() == 0 && entry.value(QStringLiteral("typeId")).toLongLong() == typeId) {
            menu->menuButtonAtIndex(i)->click();
            // The recorder prepares its files on a background queue before it reports the start.
            return waitFor([] {
                return TrackRecordingManager::sharedManager().recrodingStatus() == TrackRecordingManager::Recording;
            });
        }
    }
    return false;
}

// The stages of the recording, each written once the replay has reached it.
void OffscreenDemo::recordingStages()
{
    TrackMainViewController *screen = TrackMainViewController::shardTrackMainViewController();
    if (!screen)
        return;
    TrackRecordingControlView *bar = screen->trackRecordingControlView();
    if (m_stage == 0 && m_fixes >= kPanelAtFix) {
        ++m_stage;
        QCoreApplication::processEvents();
        m_guideOk = writeScreen(QStringLiteral("recording.png")) && m_guideOk;
        screen->trackRecordDetailOpen();
        QCoreApplication::processEvents();
        m_guideOk = writeScreen(QStringLiteral("panel.png")) && m_guideOk;
        if (TrackRecordPannelViewController *panel = screen->dataRecordPannelVc())
            panel->pannelCTrDisBtnClick();
        QCoreApplication::processEvents();
    } else if (m_stage == 1 && m_fixes >= kPauseAtFix) {
        ++m_stage;
        bar->pauseButton()->click();
        QCoreApplication::processEvents();
        m_guideOk = writeScreen(QStringLiteral("paused.png")) && m_guideOk;
        bar->pauseButton()->click();
    } else if (m_stage == 2 && m_fixes >= kMarkAtFix) {
        ++m_stage;
        screen->addTextAnnotationButtonTapped();
        if (QXMultilineAlertView *alert = screen->markNameAlert()) {
            alert->textView()->setPlainText(QStringLiteral("Viewpoint"));
            alert->tapOtherButton();
        }
        QCoreApplication::processEvents();
        m_guideOk = writeScreen(QStringLiteral("mark.png")) && m_guideOk;
        qCInfo(lcAppShell) << "offscreen demo: marks on the map" << screen->recordingTrackMarkPoints().size();
    }
}

void OffscreenDemo::stepReplay()
{
    if (!m_finished)
        platform::Clock::advance(1.0);
}

void OffscreenDemo::stopRecording()
{
    m_recording = false;
    if (m_driver)
        m_driver->stop();
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    qCInfo(lcAppShell).noquote() << QStringLiteral("offscreen demo: %1 fixes, %2 points recorded, %3 m, moving %4 s")
                                        .arg(m_fixes)
                                        .arg(recorder.recordedPointsCount())
                                        .arg(recorder.totalDistance(), 0, 'f', 1)
                                        .arg(recorder.movingTime());
    if (!recorder.isAvailableToSaveTrack()) {
        // A replay too short to keep is not a failure of the demo: there is nothing to export.
        recorder.resetRecordingProcess();
        platform::Clock::resume();
        qCInfo(lcAppShell) << "offscreen demo: the recording is too short to save; nothing exported";
        finish();
        return;
    }
    // The track the stop hands to the editor link (which stores it) is the one exported.
    TrackRecordingLinks &links = TrackRecordingManager::links();
    auto editor = links.presentTrackEditor;
    links.presentTrackEditor = [this, editor](const KorvaTrackDataPtr &data, std::function<void()> done) {
        m_savedTrack = data;
        if (editor)
            editor(data, std::move(done));
        else if (done)
            done();
    };
    TrackMainViewController *screen = TrackMainViewController::shardTrackMainViewController();
    screen->trackRecordingControlView()->stopButton()->click();
    // The stop opens the track information editor; the demo saves it as a user would, under the
    // name it proposes.
    const auto shownEditor = [this]() -> TrackInfoEditorViewController * {
        auto *navigation = qobject_cast<platform::NavigationController *>(m_delegate.currentTopPresentedViewController());
        return navigation ? qobject_cast<TrackInfoEditorViewController *>(navigation->topViewController()) : nullptr;
    };
    waitFor([&] { return shownEditor() || recorder.recrodingStatus() == TrackRecordingManager::Idle; });
    if (TrackInfoEditorViewController *editor = shownEditor()) {
        m_guideOk = writeScreen(QStringLiteral("editor.png")) && m_guideOk;
        editor->saveTheTrackInfo();
    }
    // The recorder stores the track on a background queue.
    waitFor([this, &recorder] { return recorder.recrodingStatus() == TrackRecordingManager::Idle && m_savedTrack; });
    platform::Clock::resume();
    if (recorder.recrodingStatus() != TrackRecordingManager::Idle) {
        fail(QStringLiteral("the stop button did not end the recording"));
        return;
    }
    m_guideOk = writeScreen(QStringLiteral("saved.png")) && m_guideOk;
    const KorvaTrackDataPtr data = m_savedTrack;
    if (!data) {
        fail(QStringLiteral("the recording was not saved"));
        return;
    }
    qCInfo(lcAppShell) << "offscreen demo: marks in the saved track" << data->placeMarks().size();
    if (!exportTrack(data))
        return;
    finish();
}

bool OffscreenDemo::exportTrack(const KorvaTrackDataPtr &data)
{
    const KorvaTrackInfoPtr &info = data->trackInfo();
    qCInfo(lcAppShell).noquote() << QStringLiteral("saved track: %1 points, %2 m, climb %3 m")
                                        .arg(info->pointNum())
                                        .arg(info->totalMileage(), 0, 'f', 1)
                                        .arg(info->totalClimbUp(), 0, 'f', 1);
    const QDir out(m_output);
    QString error;
    if (!TrackFileExporter::writeKml(data, out.filePath(QStringLiteral("track.kml")), &error)) {
        fail(QStringLiteral("cannot write track.kml: %1").arg(error));
        return false;
    }
    if (!TrackFileExporter::writeGpx(data, out.filePath(QStringLiteral("track.gpx")), &error)) {
        fail(QStringLiteral("cannot write track.gpx: %1").arg(error));
        return false;
    }
    qCInfo(lcAppShell).noquote() << "wrote" << out.filePath(QStringLiteral("track.kml")) << "and"
                                 << out.filePath(QStringLiteral("track.gpx"));
    return true;
}

void OffscreenDemo::fail(const QString &reason)
{
    qCCritical(lcAppShell).noquote() << "offscreen demo:" << reason;
    m_finished = true;
    platform::Clock::resume();
    QCoreApplication::exit(1);
}

void OffscreenDemo::finish()
{
    m_finished = true;
    // The first screens were written on the way; the idle map too with a replay, once its first
    // fix had centred the map (without one it would be the launch picture again).
    const bool ok = m_guideOk;
    qCInfo(lcAppShell) << "offscreen demo: position fixes received" << m_fixes;
    qCInfo(lcAppShell) << "offscreen demo finished" << (ok ? "ok" : "with failures");
    QCoreApplication::exit(ok ? 0 : 1);
}

// The guide of a first launch waits for the user: each page is written, then it is skipped.
void OffscreenDemo::writeGuidePages()
{
    platform::Window *window = m_delegate.window();
    UserGuideView *guide = window ? window->findChild<UserGuideView *>() : nullptr;
    if (!guide || !guide->isVisible())
        return;
    for (int page = 0; page < UserGuideView::kPageCount; ++page) {
        guide->scroller()->setContentOffset(QPointF(page * guide->width(), 0));
        guide->pageControl()->setCurrentPage(page);
        m_guideOk = writeScreen(QStringLiteral("guide-page%1.png").arg(page + 1)) && m_guideOk;
    }
    guide->dismiss();
}

bool OffscreenDemo::writeScreen(const QString &fileName)
{
    const QString path = QDir(m_output).filePath(fileName);
    platform::Window *window = m_delegate.window();
    if (!window) {
        qCCritical(lcAppShell) << "offscreen demo: no window to write";
        return false;
    }
    if (!window->grab().save(path, "PNG")) {
        qCCritical(lcAppShell).noquote() << "cannot write" << path;
        return false;
    }
    qCInfo(lcAppShell).noquote() << "wrote" << path;
    return true;
}
