#include "AppShell/OffscreenDemo.h"

#include "AppShell/AppShellLogging.h"
#include "Platform/Foundation/Dispatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

OffscreenDemo::OffscreenDemo(QWidget &window, const QString &outputFolder)
    : m_window(window)
    , m_output(outputFolder)
{
}

void OffscreenDemo::start()
{
    platform::Dispatch::asyncOnMain([this] {
        const bool ok = writeScreen(QStringLiteral("launch.png"));
        qCInfo(lcAppShell) << "offscreen demo finished" << (ok ? "ok" : "with failures");
        QCoreApplication::exit(ok ? 0 : 1);
    });
}

bool OffscreenDemo::writeScreen(const QString &fileName)
{
    const QString path = QDir(m_output).filePath(fileName);
    if (!m_window.grab().save(path, "PNG")) {
        qCCritical(lcAppShell).noquote() << "cannot write" << path;
        return false;
    }
    qCInfo(lcAppShell).noquote() << "wrote" << path;
    return true;
}
