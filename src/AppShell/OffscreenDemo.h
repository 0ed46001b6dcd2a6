#pragma once

#include <QObject>
#include <QString>

class AppDelegate;

// The main job without a display: watches the real launch and leaves its results in one folder.
class OffscreenDemo : public QObject
{
    Q_OBJECT
public:
    OffscreenDemo(AppDelegate &delegate, const QString &outputFolder, QObject *parent = nullptr);

    // Call before the launch. On a first launch the guide pages are written (guide-page1.png to
    // guide-page4.png) and the guide is skipped; once the launch has finished and the heartbeat
    // has ticked on, writes launch.png and tabbar.png and quits the application with 0, or 1 on
    // any failure.
    void start();

    static constexpr int kTicksAfterLaunch = 2;
    static constexpr int kTimeoutMs = 30'000;

private:
    void tick();
    void finish();
    bool writeScreen(const QString &fileName);
    void writeGuidePages();

    AppDelegate &m_delegate;
    QString m_output;
    int m_ticks = 0;
    int m_ticksAfterLaunch = 0;
    int m_fixes = 0;
    bool m_finished = false;
    bool m_guideOk = true;
};
