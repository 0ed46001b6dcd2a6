#include "AppShell/OffscreenDemo.h"

#include "AppShell/AppShellLogging.h"
#include "AppShell/Guide/UserGuideView.h"
#include "Platform/UI/PageControl.h"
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
    writeGuidePages();
    if (m_finished || !m_delegate.appMainViewsLaunchFinished())
        return;
    if (++m_ticksAfterLaunch >= kTicksAfterLaunch)
        finish();
}

void OffscreenDemo::finish()
{
    m_finished = true;
    const bool ok = writeScreen(QStringLiteral("launch.png")) && writeScreen(QStringLiteral("tabbar.png")) && m_guideOk;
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
