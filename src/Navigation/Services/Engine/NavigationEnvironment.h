#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What the navigation engine asks of the rest of the application: the recording state, the
// vibration, voice playback and the two
// message alerts. The defaults vibrate the device's motor, play AMR voice files through the
// shared audio player, show the alerts in the key window and answer "idle"; the application
// and tests install their own.
struct NavigationEnvironment
{
    std::function<int()> recordingStatus;       // 0 idle, else recording, paused or auto-paused
    std::function<bool()> isInternetReachable;
    std::function<void()> playVibration;        // the system vibration sound
    // Plays the AMR voice file at path, stopping a voice that plays; false when the file is
    // missing or not AMR, or nothing can be heard.
    std::function<bool(const QString &path)> playVoiceAtPath;
    // An alert without title; the returned object lives as long as the alert is on screen.
    std::function<QObject *(const QString &message)> showMessage;
    // A message that closes itself after the given seconds.
    std::function<void(const QString &message, double seconds)> showMessageForDuration;

    static NavigationEnvironment defaults();
};
