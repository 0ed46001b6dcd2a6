/*
 * Runs the application unattended and leaves screenshots, and with a replay also exported track
 * files, in one folder. Heartbeat notes drive it: each tick first clears a visible guide, then
 * waits for the launch to finish, then either ends the demo or starts recording a replay. During a
 * replay a timer moves the application clock, and a run of ticks without new position fixes marks
 * the end. The recording is then saved and exported. The run ends in finish or fail, which set the
 * exit code and m_finished, the flag that quiets later ticks and the timeout.
 */
#include "AppShell/OffscreenDemo.h"

#include "AppShell/AppShellLogging.h"
#include "AppShell/Guide/UserGuideView.h"
#include "Platform/UI/PageControl.h"
#include "AppShell/Launch/AppDelegate.h"
#include "Map/Location/KRLocationService.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Window.h"
#include "Tracks/FileFormats/TrackFileExporter.h"
#include "Tracks/Recording/TrackRecordingManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <cmath>

OffscreenDemo::OffscreenDemo(AppDelegate &delegate, const QString &outputFolder, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_output(outputFolder)
{
}

// Must come before start, which picks the timeout by whether a replay path is set. Zero, negative,
// NaN and infinite speeds become 1; NaN fails the first test, infinity the second.
void OffscreenDemo::setReplay(const QString &path, double speed)
{
    m_replayPath = path;
    m_replaySpeed = speed > 0 && std::isfinite(speed) ? speed : 1;
}

void OffscreenDemo::start()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kHeartBeatNote, nullptr, [this](const platform::Notification &) { tick(); });
    center.addObserver(this, KRDidUpdateLocationNote, nullptr, [this](const platform::Notification &) { ++m_fixes; });
    // A launch that never finishes is a failure, not a hang.
    QTimer::singleShot(m_replayPath.isEmpty() ? kTimeoutMs : kReplayTimeoutMs, this, [this] {
        // The timer is not cancelled when the demo ends, so this check keeps a late timeout from
        // reporting a failure.
        if (!m_finished)
            fail(QStringLiteral("the demo did not finish in time"));
    });
}

void OffscreenDemo::tick()
{
    ++m_ticks;
    // With a replay the log gets ticks 1, 61, 121 and so on, as heartbeats may come fast; without
    // one, each tick is logged.
    if (m_ticks % 60 == 1 || m_replayPath.isEmpty())
        qCInfo(lcAppShell) << "heartbeat tick" << m_ticks;
    // Comes before the launch check so that a guide is dismissed even while the launch still
    // counts as unfinished.
    writeGuidePages();
    if (m_finished || !m_delegate.appMainViewsLaunchFinished())
        return;
    if (m_recording) {
        // The replay is over once no fix came for a few seconds of the replay's clock.
        m_quietSeconds = m_fixes == m_fixesAtLastTick ? m_quietSeconds + 1 : 0;
        // Fix counts of 40, 40, 41 on successive ticks take the quiet counter to 1 and back to 0.
        // The test for m_fixes above zero keeps the wait for the very first fix from being taken
        // for the end.
        m_fixesAtLastTick = m_fixes;
        if (m_fixes > 0 && m_quietSeconds >= kQuietSecondsAtEnd)
            stopRecording();
        return;
    }
    // With kTicksAfterLaunch at 2, the first tick after the launch returns here and the second
    // goes on.
    if (++m_ticksAfterLaunch < kTicksAfterLaunch)
        return;
    if (m_replayPath.isEmpty())
        finish();
    else
        startRecording();
}

void OffscreenDemo::startRecording()
{
    m_recording = true;
    // Written now because finish names its picture main.png when there is a replay.
    if (!writeScreen(QStringLiteral("launch.png"))) {
        fail(QStringLiteral("cannot write launch.png"));
        return;
    }
    // From here the demo runs the clock: every step of the driver is one second of the
    // replay, so the recorder sees the fixes one second apart, as they were recorded.
    platform::Clock::setNow(platform::Clock::now());
    TrackRecordingLinks &links = TrackRecordingManager::links();
    // The links are replaced before recording starts, so its questions are answered without a
    // user: index 1 when there is a second button, otherwise 0.
    links.showAlert = [](const QString &title, const QString &message, const QString &, const QString &other,
                         std::function<void(int)> answer) {
        qCInfo(lcAppShell).noquote() << "offscreen demo answers" << title << message << "with" << other;
        if (answer)
            answer(other.isEmpty() ? 0 : 1);
    };
    // The reports go to the log: a demo without a display has nobody to speak to.
    links.speakText = [](const QString &text) { qCInfo(lcAppShell).noquote() << "voice report:" << text; };
    TrackRecordingManager::sharedManager().startRecordWithSportType(-1, 8, [this] {
        QString error;
        // The replay itself runs at speed 1.0; the speed-up comes from the driver's shorter
        // interval. Passing m_replaySpeed here as well would apply it twice.
        if (!KRLocationService::sharedService().startReplay(m_replayPath, 1.0, &error)) {
            fail(QStringLiteral("cannot replay %1: %2").arg(m_replayPath, error));
            return;
        }
        qCInfo(lcAppShell).noquote() << "recording the replay of" << m_replayPath << "at" << m_replaySpeed << "x";
        m_driver = new QTimer(this);
        // Real milliseconds per replay second, cut to a whole number: speed 10 gives 100, speed 60
        // gives 16. Above 1000 it becomes 0, and the timer fires as often as the event loop
        // allows.
        m_driver->setInterval(int(std::max(0.0, 1000.0 / m_replaySpeed)));
        connect(m_driver, &QTimer::timeout, this, &OffscreenDemo::stepReplay);
        m_driver->start();
    });
}

void OffscreenDemo::stepReplay()
{
    // fail gives the clock back but leaves the driver running, so without this check the timer
    // would go on pushing the clock forward.
    if (!m_finished)
        platform::Clock::advance(1.0);
}

void OffscreenDemo::stopRecording()
{
    m_recording = false;
    // Stopping the driver halts the replay clock, so no further replay seconds pass while the
    // track is being saved. The clock is handed back only after the recorder is done with it.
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
    recorder.stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly, [this](const KorvaTrackDataPtr &data) {
        if (!data) {
            // No resume is needed on this path, as fail does it.
            fail(QStringLiteral("the recording was not saved"));
            return;
        }
        platform::Clock::resume();
        // exportTrack has already called fail, so finish must not follow with a second result.
        if (!exportTrack(data))
            return;
        finish();
    });
}

// False means fail has already run and the exit code is set. The KML comes first; if it cannot be
// written, the GPX is not tried.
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

// Also reached from the timeout, possibly before the demo has touched the clock. exit only asks
// the event loop to end and returns here, so callers must return themselves.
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
    // The chain stops at the first failure, so tabbar.png is not tried when the first picture
    // fails. An earlier guide page failure also turns the exit code to 1.
    const bool ok = writeScreen(m_replayPath.isEmpty() ? QStringLiteral("launch.png") : QStringLiteral("main.png"))
                    && writeScreen(QStringLiteral("tabbar.png")) && m_guideOk;
    qCInfo(lcAppShell) << "offscreen demo: position fixes received" << m_fixes;
    qCInfo(lcAppShell) << "offscreen demo finished" << (ok ? "ok" : "with failures");
    QCoreApplication::exit(ok ? 0 : 1);
}

// The guide of a first launch waits for the user: each page is written, then it is skipped.
void OffscreenDemo::writeGuidePages()
{
    platform::Window *window = m_delegate.window();
    UserGuideView *guide = window ? window->findChild<UserGuideView *>() : nullptr;
    // dismiss hides the guide and takes it out of the window, so later ticks find none and the
    // pages are written once.
    if (!guide || !guide->isVisible())
        return;
    for (int page = 0; page < UserGuideView::kPageCount; ++page) {
        // Pages lie side by side: at width 375 the offsets are 0, 375, 750 and so on. The dots are
        // set separately, because the guide itself moves them after a scroll only when
        // deceleration ends.
        guide->scroller()->setContentOffset(QPointF(page * guide->width(), 0));
        guide->pageControl()->setCurrentPage(page);
        // writeScreen stands first so that a page is still written after an earlier one failed;
        // the other order would skip it.
        m_guideOk = writeScreen(QStringLiteral("guide-page%1.png").arg(page + 1)) && m_guideOk;
    }
    // Runs the guide's finish block, as a tap on its skip button would.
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
    // grab renders the widget and its children into a pixmap, so no visible display is needed. The
    // output folder must exist: save does not create it and returns false.
    if (!window->grab().save(path, "PNG")) {
        qCCritical(lcAppShell).noquote() << "cannot write" << path;
        return false;
    }
    qCInfo(lcAppShell).noquote() << "wrote" << path;
    return true;
}
