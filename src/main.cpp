/*
 * Starts the process, settles its home folder, then either passes its URLs to an instance already
 * running for that home or runs the interface until the event loop ends. Order matters: the
 * environment is prepared before QApplication, the home folder is set before the instance name is
 * derived from it, and the delegate is attached before launch. An offscreen demo skips the
 * single-instance check but drives the same delegate. Failures found during startup print one line
 * to stderr and end with status 1.
 */
#include "AppShell/Services/AppShellLogging.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Services/LaunchOptions.h"
#include "AppShell/Screens/OffscreenDemo.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Device/WebView.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Fonts.h"
#include "Platform/UI/PlainTextLabels.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {
// Returns the exit status as well as printing, so main can leave with a single return statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "Pendari: %s\n", qPrintable(message));
    return 1;
}

// One running application per home folder; the widget finds it by the same name.
QString instanceName()
{
    return platform::Application::instanceNameForHome(platform::Paths::home());
}

// A relative argument such as track.gpx is resolved against the current folder and becomes a file
// URL, not a guessed web address. Arguments that yield no valid URL are dropped without a message,
// so the result can be shorter than the input.
QList<QUrl> urlsOf(const QStringList &arguments)
{
    QList<QUrl> urls;
    for (const QString &argument : arguments) {
        const QUrl url = QUrl::fromUserInput(argument, QDir::currentPath(), QUrl::AssumeLocalFile);
        if (url.isValid())
            urls.append(url);
    }
    return urls;
}
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this choice is made from
    // the raw arguments, ahead of the full parse.
    if (LaunchOptions::wantsOffscreen(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    platform::WebView::prepareProcessEnvironment(); // before the application object
    QApplication app(argc, argv);
    platform::PlainTextLabels::install();
    platform::Fonts::install();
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
        // A log left by an earlier demo in this folder is removed first; when there is none, the
        // failed removal is ignored.
        QFile::remove(log);
        if (!platform::Log::installFileSink(log))
            return fail(QStringLiteral("cannot write %1").arg(log));
    }

    if (!platform::Paths::setHome(platform::Paths::resolveHome(options->home), &error))
        return fail(error);
    qCInfo(lcAppShell).noquote() << "home" << platform::Paths::home();

    const QList<QUrl> urls = urlsOf(options->urls);
    platform::Application &application = platform::Application::sharedApplication();
    // A second start hands its URLs to the running one and leaves.
    if (!options->isOffscreenDemo() && !application.becomePrimaryInstance(instanceName())) {
        if (!platform::Application::sendURLsToPrimaryInstance(instanceName(), urls))
            return fail(QStringLiteral("another Pendari is running and did not take the URLs"));
        return 0;
    }

    int status = 0;
    {
        // The inner block destroys the demo, then the delegate it was given, before the shared
        // objects are reset below.
        AppDelegate delegate;
        application.setDelegate(&delegate);
        std::unique_ptr<OffscreenDemo> demo;
        if (options->isOffscreenDemo()) {
            demo = std::make_unique<OffscreenDemo>(delegate, options->offscreenDemo);
            // The demo records the replay itself, on its own fast clock.
            if (!options->replay.isEmpty())
                demo->setReplay(options->replay, options->replaySpeed);
            demo->start();
        }

        QVariantMap launchOptions;
        // Launch options carry just the first URL; the loop after launch opens the whole list,
        // that one included.
        if (!urls.isEmpty())
            launchOptions.insert(UIApplicationLaunchOptionsURLKey, urls.first());
        application.launch(launchOptions);

        if (!options->replay.isEmpty() && !demo) {
            if (!KRLocationService::sharedService().startReplay(options->replay, options->replaySpeed, &error)) {
                // Returning destroys the local delegate, so the application has to drop its
                // pointer first.
                application.setDelegate(nullptr);
                return fail(QStringLiteral("cannot replay %1: %2").arg(options->replay, error));
            }
            qCInfo(lcAppShell).noquote() << "replaying" << options->replay << "at" << options->replaySpeed << "x";
        }
        for (const QUrl &url : urls)
            application.handleOpenURL(url);

        status = app.exec();
        application.terminate();
        application.setDelegate(nullptr);
    }
    platform::SharedRegistry::resetAll();
    return status;
}
