/*
 * Checks that a permission status follows from whether the device or service is present, giving
 * Authorized or Restricted. The first test answers for the machine through a probe and reads the
 * log; the second removes the probe and steers the location answer through LocationManager's
 * global settings.
 */
#include "Platform/Device/Permissions.h"

#include "Platform/Device/LocationManager.h"
#include "support/CategoryLog.h"
#include "support/PendariTest.h"

using platform::PermissionKind;
using platform::PermissionStatus;
using platform::Permissions;

class PermissionsTest : public PendariTest
{
};

TEST_F(PermissionsTest, AKindIsAuthorisedExactlyWhenItsDeviceExists)
{
    testing_support::CategoryLog log("pendari.platform.permissions");
    QList<PermissionKind> present = {PermissionKind::Camera, PermissionKind::Notifications};
    // The probe reads present by reference, so that list must outlive the checks below.
    Permissions::setProbe([&](PermissionKind kind) { return present.contains(kind); });
    EXPECT_EQ(Permissions::status(PermissionKind::Camera), PermissionStatus::Authorized);
    EXPECT_EQ(Permissions::status(PermissionKind::Notifications), PermissionStatus::Authorized);
    EXPECT_EQ(Permissions::status(PermissionKind::Microphone), PermissionStatus::Restricted)
        << "a missing device cannot be allowed by anyone";
    EXPECT_FALSE(Permissions::isAvailable(PermissionKind::Bluetooth));
    const QStringList lines = log.lines();
    // isAvailable logs as well as the three status calls, and the order of calls puts the
    // microphone at index 2.
    ASSERT_EQ(lines.size(), 4) << "one line a check";
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("microphone"))) << lines.at(2).toStdString();
}

TEST_F(PermissionsTest, TheMachineIsAskedWithoutAProbe)
{
    // An empty function takes the probe away.
    Permissions::setProbe({});
    // The photo library is a folder of ours; it is always there.
    EXPECT_EQ(Permissions::status(PermissionKind::PhotoLibrary), PermissionStatus::Authorized);
    // With location services off no source counts.
    platform::LocationManager::setDefaultSourceFactory([] { return std::unique_ptr<platform::LocationSource>(); });
    platform::LocationManager::setLocationServicesEnabled(false);
    EXPECT_EQ(Permissions::status(PermissionKind::Location), PermissionStatus::Restricted);
    platform::LocationManager::setLocationServicesEnabled(true);
    // The factory returns null, yet the answer is Authorized: having one installed is what counts.
    EXPECT_EQ(Permissions::status(PermissionKind::Location), PermissionStatus::Authorized)
        << "an installed source is a location source";
}
