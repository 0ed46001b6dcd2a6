/*
 * Turns the command line into a LaunchOptions value, or into nullopt and an error text when an
 * option is unknown or its value is unusable. wantsOffscreen is a separate, smaller scan of the
 * raw arguments: it looks for the demo option alone and does not check its value, which parse
 * does.
 */
#include "AppShell/Services/LaunchOptions.h"

#include <QCommandLineParser>
#include <cstring>

std::optional<LaunchOptions> LaunchOptions::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pendari, an outdoor GPS companion"));
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Use DIR as the application's home."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption demo(QStringLiteral("offscreen-demo"),
                                  QStringLiteral("Run without a display and write the demo files to OUTDIR."),
                                  QStringLiteral("OUTDIR"));
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    QStringLiteral("Play the GPX or NMEA FILE as the position source."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption replaySpeed(QStringLiteral("replay-speed"),
                                         QStringLiteral("Play the replay N times faster than recorded (default 20)."),
                                         QStringLiteral("N"));
    parser.addOption(home);
    parser.addOption(demo);
    parser.addOption(replay);
    parser.addOption(replaySpeed);
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("URLs or files to open."), QStringLiteral("[url...]"));
    // parse() reports errors through its return value, where process() would print them and end
    // the program. The first list entry is taken as the program name and skipped.
    if (!parser.parse(arguments)) {
        if (error)
            *error = parser.errorText();
        return std::nullopt;
    }
    LaunchOptions options;
    options.home = parser.value(home);
    options.offscreenDemo = parser.value(demo);
    options.urls = parser.positionalArguments();
    options.replay = parser.value(replay);
    // An empty value, as in --replay=, would otherwise look the same as no replay at all.
    if (parser.isSet(replay) && options.replay.isEmpty()) {
        if (error)
            *error = QStringLiteral("--replay needs a file");
        return std::nullopt;
    }
    if (parser.isSet(replaySpeed)) {
        bool ok = false;
        options.replaySpeed = parser.value(replaySpeed).toDouble(&ok);
        // Written as !(x > 0) so that NaN is refused too. 0.5 and 10000 pass; 0, -1 and infinity
        // do not.
        if (!ok || !(options.replaySpeed > 0) || options.replaySpeed > 10000) {
            if (error)
                *error = QStringLiteral("--replay-speed needs a number above 0 and at most 10000");
            return std::nullopt;
        }
    }
    if (parser.isSet(demo) && options.offscreenDemo.isEmpty()) {
        if (error)
            *error = QStringLiteral("--offscreen-demo needs an output folder");
        return std::nullopt;
    }
    return options;
}

bool LaunchOptions::wantsOffscreen(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        // The 17 characters compared include the equals sign, so --offscreen-demo=out matches and
        // a longer name such as --offscreen-demos does not.
        if (std::strcmp(argv[i], "--offscreen-demo") == 0 || std::strncmp(argv[i], "--offscreen-demo=", 17) == 0)
            return true;
    }
    return false;
}
