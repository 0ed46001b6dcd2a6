/*
 * Runs the widget as a program of its own: a fixed-size window around one TodayViewController.
 * main() settles the home first, because the instance name and the arguments for a started
 * application are derived from it, then builds the sender, the window and the screen and enters
 * the event loop. Commands leave the screen as URLs and reach the sender through a lambda.
 * Visibility turns minimising and restoring into appearance transitions of the screen.
 */
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Fonts.h"
#include "Platform/UI/PlainTextLabels.h"
#include "Platform/UI/Window.h"
#include "TodayWidget/Shared/TodayDataHelper.h"
#include "TodayWidget/TodayCommandSender.h"
#include "TodayWidget/TodayViewController.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>

#include <cstdio>

namespace {

constexpr int kWidgetWidth = 360;

// A minimised widget is off screen: its loop stops until it is shown again.
class Visibility : public QObject
{
public:
    // The window becomes the parent and deletes this object, so main() can create it without
    // keeping a pointer.
    Visibility(QWidget *window, platform::ViewController *screen)
        : QObject(window)
        , m_window(window)
        , m_screen(screen)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == m_window) {
            const bool shown = !m_window->isMinimized();
            // Window state changes also arrive for reasons other than minimising; only a real
            // change of visibility may start a transition, or the screen would be told twice that
            // it appeared.
            if (shown != m_shown) {
                m_shown = shown;
                m_screen->beginAppearanceTransition(shown, false);
                m_screen->endAppearanceTransition();
            }
        }
        // False passes the event on, so the window still handles it itself.
        return false;
    }

private:
    QWidget *m_window;
    platform::ViewController *m_screen;
    bool m_shown = true;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::PlainTextLabels::install();
    platform::Fonts::install();
    QCoreApplication::setApplicationName(QStringLiteral("PendariTodayWidget"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("The application's home."), QStringLiteral("DIR"));
    const QCommandLineOption program(QStringLiteral("app"),
                                     QStringLiteral("The application to start when none runs (default: the Pendari next to this program)."),
                                     QStringLiteral("PATH"));
    parser.addOption(home);
    parser.addOption(program);
    // Prints the help or an error and ends the program itself when the arguments ask for it or are
    // wrong.
    parser.process(app);

    QString error;
    if (!platform::Paths::setHome(platform::Paths::resolveHome(parser.value(home)), &error)) {
        std::fprintf(stderr, "PendariTodayWidget: %s\n", qPrintable(error));
        return 1;
    }

    // Declared outside the block so that it outlives it. The block destroys the window and the
    // sender before the shared objects are reset below.
    int status = 0;
    {
        // The suite is read again when the application saves it, not on every tick.
        TodayDataHelper::followSuiteChanges();

        const QString application = parser.isSet(program)
                                        ? parser.value(program)
                                        : TodayCommandSender::applicationProgramNextTo(QCoreApplication::applicationDirPath());
        // A started application serves the same home, so it answers on the same socket.
        TodayCommandSender sender(platform::Application::instanceNameForHome(platform::Paths::home()),
                                  TodayCommandSender::processLauncher(
                                      application, {QStringLiteral("--home"), platform::Paths::home()}));

        platform::Window window;
        window.setWindowTitle(QStringLiteral("Pendari"));
        // The lambda holds the sender by reference; the sender is declared before the window and
        // so is destroyed after it.
        auto *screen = new TodayViewController([&sender](const QUrl &url) { sender.send(url); });
        window.setRootViewController(screen);
        window.setFixedSize(kWidgetWidth, TodayViewController::kHeight);
        new Visibility(&window, screen);
        window.makeKeyAndVisible();
        status = app.exec();
    }
    platform::SharedRegistry::resetAll();
    return status;
}
