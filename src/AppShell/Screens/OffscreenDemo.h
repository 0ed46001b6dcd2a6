#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>
#include <QString>

class AppDelegate;
class QTimer;

// The main job without a display: watches the real launch and leaves its results in one folder.
class OffscreenDemo : public QObject
{
    Q_OBJECT
public:
    OffscreenDemo(AppDelegate &delegate, const QString &outputFolder, QObject *parent = nullptr);

    // With a replay file the demo records it through the main map screen: once the launch has
    // finished it taps the start button and picks a track type, plays the fixes through the
    // location service on a clock it runs speed times faster than real time, opens the panel,
    // pauses and resumes, adds a text mark, stops and saves with the bar's buttons, exports
    // track.kml and track.gpx, and writes a PNG at each stage.
    void setReplay(const QString &path, double speed);

    // Call before the launch. On a first launch the guide pages are written (guide-page1.png to
    // guide-page4.png) and the guide is skipped; once the launch has finished and the heartbeat
    // has ticked on, writes welcome.png (a signed-out launch, left without an account),
    // launch.png (the map tab as it then shows), tabbar.png (another tab chosen) and, with a
    // replay, main.png (the idle map centred on the first fix), each of its own state, and quits
    // the application with 0, or 1 on any failure (without a replay; with one, after the
    // recording is saved and exported).
    void start();

    static constexpr int kTicksAfterLaunch = 2;
    static constexpr int kTimeoutMs = 30'000;
    static constexpr int kReplayTimeoutMs = 600'000;
    // Seconds of the replay's clock without a fix after which the replay counts as played out;
    // longer than a rest on the track, since the location service's distance filter lets no
    // fix through while the user stands still.
    static constexpr int kQuietSecondsAtEnd = 120;
    // Fixes after which the demo shows the panel, pauses and adds a mark.
    static constexpr int kPanelAtFix = 200;
    static constexpr int kPauseAtFix = 300;
    static constexpr int kMarkAtFix = 400;

private:
    void tick();
    void finish();
    void fail(const QString &reason);
    bool writeScreen(const QString &fileName);
    bool writeFirstScreens();
    void startRecording();
    void stepReplay();
    void stopRecording();
    void recordingStages();
    bool tapTrackType(qint64 typeId);
    bool exportTrack(const KorvaTrackDataPtr &data);
    void writeGuidePages();

    AppDelegate &m_delegate;
    QString m_output;
    QString m_replayPath;
    double m_replaySpeed = 1;
    QTimer *m_driver = nullptr;
    int m_ticks = 0;
    int m_ticksAfterLaunch = 0;
    int m_fixes = 0;
    int m_fixesAtLastTick = 0;
    int m_quietSeconds = 0;
    bool m_walking = false;
    bool m_recording = false;
    int m_stage = 0;
    KorvaTrackDataPtr m_savedTrack;
    bool m_finished = false;
    bool m_guideOk = true;
};
