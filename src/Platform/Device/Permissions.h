#pragma once

#include <QString>

#include <functional>

namespace platform {

// The devices and services a screen may ask to use.
enum class PermissionKind { Camera = 0, Microphone = 1, PhotoLibrary = 2, Location = 3, Bluetooth = 4, Notifications = 5 };

// The platform's authorisation states.
enum class PermissionStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// Permission states on a desktop. Qt 6.4 has no permission API and a desktop session asks no
// one, so a kind is authorised exactly when its device or service exists here: a camera, a
// microphone, a location source, a Bluetooth adapter, the desktop's notification service (the
// photo library is a folder, always there); missing, it is restricted. Every check writes one
// log line. Tests may install a probe in place of the machine.
class Permissions
{
public:
    using Probe = std::function<bool(PermissionKind kind)>;

    static PermissionStatus status(PermissionKind kind);
    static bool isAvailable(PermissionKind kind) { return status(kind) == PermissionStatus::Authorized; }
    static QString nameOf(PermissionKind kind);

    // Empty: the machine is asked again.
    static void setProbe(Probe probe);

private:
    static bool deviceExists(PermissionKind kind);
};

} // namespace platform
