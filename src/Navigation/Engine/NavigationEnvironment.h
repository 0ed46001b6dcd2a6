#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What the navigation engine asks of the rest of the application: the recording state, the
// vibration, voice playback and the two
// message alerts. The defaults show the alerts in the key window and answer "idle"; the
// application and tests install their own.
struct NavigationEnvironment
{
    std::function<int()> recordingStatus;       // 0 idle, else recording, paused or auto-paused
    std::function<bool()> isInternetReachable;
    std::function<void()> playVibration;        // the system vibration sound
    std::function<bool(const QString &path)> playVoiceAtPath;
    // An alert without title; the returned object lives as long as the alert is on screen.
    std::function<QObject *(const QString &message)> showMessage;
    // A message that closes itself after the given seconds.
    std::function<void(const QString &message, double seconds)> showMessageForDuration;

    static NavigationEnvironment defaults();
};
