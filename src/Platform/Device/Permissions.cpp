/*
 * Turns the presence of a device or service into a permission status. status() asks the installed
 * probe if there is one, else deviceExists(), then logs the answer. The probe is shared by the
 * whole process and guarded by a mutex.
 */
#include "Platform/Device/Permissions.h"

#include "Platform/Device/CameraCapture.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Device/LocationManager.h"
#include "Platform/Device/MediaCapture.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QLoggingCategory>
#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>

#include <mutex>

Q_LOGGING_CATEGORY(lcPermissions, "pendari.platform.permissions")

namespace platform {

namespace {
struct ProbeSlot
{
    std::mutex mutex;
    Permissions::Probe probe;
};
} // namespace

QString Permissions::nameOf(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::Camera: return QStringLiteral("camera");
    case PermissionKind::Microphone: return QStringLiteral("microphone");
    case PermissionKind::PhotoLibrary: return QStringLiteral("photo library");
    case PermissionKind::Location: return QStringLiteral("location");
    case PermissionKind::Bluetooth: return QStringLiteral("bluetooth");
    case PermissionKind::Notifications: return QStringLiteral("notifications");
    }
    // Reached only by a value outside the enum, such as a cast integer; deviceExists() answers
    // false for the same case.
    return QStringLiteral("unknown");
}

bool Permissions::deviceExists(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::Camera:
        return CameraCapture::hasCameraDevice();
    case PermissionKind::Microphone:
        // A feed file stands in for a missing microphone (see AudioRecorder).
        return AudioRecorder::hasInputDevice();
    case PermissionKind::PhotoLibrary:
        return true;
    case PermissionKind::Location:
        // Both must hold: location services switched on and a source to read positions from.
        return LocationManager::locationServicesEnabled() && LocationManager::hasLocationSource();
    case PermissionKind::Bluetooth:
        // The kernel lists one entry per adapter.
        return !QDir(QStringLiteral("/sys/class/bluetooth")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    case PermissionKind::Notifications:
        return LocalNotification::isServiceAvailable();
    }
    return false;
}

PermissionStatus Permissions::status(PermissionKind kind)
{
    // The probe is copied under the lock and called after its release, so a probe that itself
    // calls setProbe() does not block on a mutex this thread already holds.
    Probe probe;
    {
        auto &slot = Shared<ProbeSlot>::instance();
        std::lock_guard lock(slot.mutex);
        probe = slot.probe;
    }
    // An installed probe decides for every kind, even the photo library, which deviceExists()
    // always reports as present.
    const bool exists = probe ? probe(kind) : deviceExists(kind);
    qCInfo(lcPermissions).noquote() << "permission check:" << nameOf(kind) << (exists ? "available" : "not available here");
    // NotDetermined and Denied are never returned, so callers see one of two states.
    return exists ? PermissionStatus::Authorized : PermissionStatus::Restricted;
}

void Permissions::setProbe(Probe probe)
{
    auto &slot = Shared<ProbeSlot>::instance();
    std::lock_guard lock(slot.mutex);
    slot.probe = std::move(probe);
}

} // namespace platform
