// pendari_defaults_peer HOME GROUP write PREFIX COUNT | read KEY
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Runs as its own process: sets the home folder, then writes numbered integers into one group's
// defaults or prints one key's string. The exit code is 0 when done, 2 for bad arguments and 3
// when the home is refused.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    if (!platform::Paths::setHome(args[1]))
        return 3;
    auto &defaults = platform::UserDefaults::appGroup(args[2]);
    int status = 0;
    if (args[3] == QLatin1String("write") && args.size() >= 6) {
        const int count = args[5].toInt();
        // PREFIX k with COUNT 3 stores 0, 1 and 2 under k0, k1 and k2; a COUNT that is no number
        // parses as 0 and writes nothing.
        for (int i = 0; i < count; ++i)
            defaults.setInteger(i, args[4] + QString::number(i));
    } else if (args[3] == QLatin1String("read")) {
        std::printf("%s\n", qPrintable(defaults.stringForKey(args[4])));
    } else {
        status = 2;
    }
    platform::SharedRegistry::resetAll();
    return status;
}
