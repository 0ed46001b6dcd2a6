#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PendariTodayWidget"));

    QCommandLineParser parser;
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("The application's home."), QStringLiteral("DIR"));
    parser.addOption(home);
    parser.process(app);

    QString error;
    if (!platform::Paths::setHome(platform::Paths::resolveHome(parser.value(home)), &error)) {
        std::fprintf(stderr, "PendariTodayWidget: %s\n", qPrintable(error));
        return 1;
    }

    int status = 0;
    {
        QLabel view(QStringLiteral("Pendari"));
        view.setAlignment(Qt::AlignCenter);
        view.setFixedSize(359, 110);
        view.show();
        status = app.exec();
    }
    platform::SharedRegistry::resetAll();
    return status;
}
