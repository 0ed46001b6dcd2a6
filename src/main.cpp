#include "AppShell/AppShellLogging.h"
#include "AppShell/LaunchOptions.h"
#include "AppShell/LaunchPlaceholderView.h"
#include "AppShell/OffscreenDemo.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {
constexpr QSize kWindowSize(375, 667);

int fail(const QString &message)
{
    std::fprintf(stderr, "Pendari: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (LaunchOptions::wantsOffscreen(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pendari"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pendari"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PENDARI_VERSION));

    QString error;
    const auto options = LaunchOptions::parse(app.arguments(), &error);
    if (!options)
        return fail(error);

    if (options->isOffscreenDemo()) {
        if (!QDir().mkpath(options->offscreenDemo))
            return fail(QStringLiteral("cannot create the demo folder %1").arg(options->offscreenDemo));
        const QString log = QDir(options->offscreenDemo).filePath(QStringLiteral("demo.log"));
        QFile::remove(log);
        if (!platform::Log::installFileSink(log))
            return fail(QStringLiteral("cannot write %1").arg(log));
    }

    if (!platform::Paths::setHome(platform::Paths::resolveHome(options->home), &error))
        return fail(error);
    qCInfo(lcAppShell).noquote() << "home" << platform::Paths::home();

    int status = 0;
    {
        LaunchPlaceholderView window;
        window.setWindowTitle(QStringLiteral("Pendari"));
        window.setFixedSize(kWindowSize);
        if (options->isOffscreenDemo()) {
            window.show();
            OffscreenDemo demo(window, options->offscreenDemo);
            demo.start();
            status = app.exec();
        } else {
            window.show();
            status = app.exec();
        }
    }
    platform::SharedRegistry::resetAll();
    return status;
}
