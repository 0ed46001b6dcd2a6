#include "AppShell/OffscreenDemo.h"

#include "AppShell/AppShellLogging.h"
#include "AppShell/Launch/AppDelegate.h"
#include "Map/Location/KRLocationService.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

OffscreenDemo::OffscreenDemo(AppDelegate &delegate, const QString &outputFolder, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_output(outputFolder)
{
}

void OffscreenDemo::start()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kHeartBeatNote, nullptr, [this](const platform::Notification &) { tick(); });
    center.addObserver(this, KRDidUpdateLocationNote, nullptr, [this](const platform::Notification &) { ++m_fixes; });
    // A launch that never finishes is a failure, not a hang.
    QTimer::singleShot(kTimeoutMs, this, [this] {
        if (m_finished)
            return;
        qCCritical(lcAppShell) << "offscreen demo: the launch did not finish in time";
        m_finished = true;
        QCoreApplication::exit(1);
    });
}

void OffscreenDemo::tick()
{
    ++m_ticks;
    qCInfo(lcAppShell) << "heartbeat tick" << m_ticks;
    if (m_finished || !m_delegate.appMainViewsLaunchFinished())
        return;
    if (++m_ticksAfterLaunch >= kTicksAfterLaunch)
        finish();
}

void OffscreenDemo::finish()
{
    m_finished = true;
    const bool ok = writeScreen(QStringLiteral("launch.png"));
    qCInfo(lcAppShell) << "offscreen demo: position fixes received" << m_fixes;
    qCInfo(lcAppShell) << "offscreen demo finished" << (ok ? "ok" : "with failures");
    QCoreApplication::exit(ok ? 0 : 1);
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
