#pragma once

#include <QString>

#include <functional>

namespace platform {
class AlertController;
}

// Whether the application may use the camera, the photo library, location, the microphone
// and Bluetooth, and the alerts that say so when it may not. A desktop asks no one: a check
// answers by whether the device or service exists here (platform::Permissions), and where the
// phone's alert offered its Settings page, the button shows where to enable the device.
// Alerts appear over the top-most screen; main thread.
class SystemAuthorizationHelper
{
public:
    static bool hasAuthoredForCamera();
    // Without a decision yet the system is asked and nil comes back; otherwise the alert.
    static platform::AlertController *showAlertForCameraAuthoredHandler(std::function<void(bool granted)> handler);
    static void showAlertForCameraCompletionHandler(std::function<void(bool granted)> handler);
    static bool openSystemSettingForCamera();

    static bool hasAuthoredForPhotoLibrary();
    static platform::AlertController *showAlertForPhotoLibrary();
    static bool openSystemSettingForPhotoLibrary();

    static bool hasAuthoredForLocation();
    static platform::AlertController *showAlertForLocation();
    static bool openSystemSettingForLocation();

    static bool hasAuthoredForMicrophone();
    static platform::AlertController *showAlertForMicrophone();
    static bool openSystemSettingForMicrophone();

    static bool hasAuthoredForBluetooth();
    static platform::AlertController *showAlertForBluetooth();
    static bool openSystemSettingForBluetooth();

    // done may be empty (one button); doneBlock runs for any button but the cancel button.
    static platform::AlertController *showAlertTitle(const QString &title, const QString &message,
                                                     const QString &cancel, const QString &done,
                                                     std::function<void()> doneBlock);
    // The phone's settings addresses ("prefs:root=…") open nothing here.
    static bool openSystemSettingUrl(const QString &address);

    // Where to enable a device on this machine, as the settings button tells it.
    static QString cameraSettingsHint();
    static QString photoLibrarySettingsHint();
    static QString locationSettingsHint();
    static QString microphoneSettingsHint();
    static QString bluetoothSettingsHint();
};
