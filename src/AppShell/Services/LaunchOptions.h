#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of one run of the application.
struct LaunchOptions
{
    QString home;            // --home DIR
    QString offscreenDemo;   // --offscreen-demo OUTDIR: run without a display, write the demo files
    QString replay;          // --replay FILE: a GPX or NMEA file played as the position source
    double replaySpeed = kDefaultReplaySpeed; // --replay-speed N: times faster than recorded
    QStringList urls;        // URLs or files handed to the application

    static constexpr double kDefaultReplaySpeed = 20;

    bool isOffscreenDemo() const { return !offscreenDemo.isEmpty(); }

    // nullopt with a message for bad arguments.
    static std::optional<LaunchOptions> parse(const QStringList &arguments, QString *error);
    // Seen before the application object exists, to choose the offscreen platform.
    static bool wantsOffscreen(int argc, char **argv);
};
