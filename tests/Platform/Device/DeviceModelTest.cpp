#include "Platform/Device/DeviceModel.h"

#include "support/PendariTest.h"

#include "Platform/Foundation/Paths.h"

#include <QUuid>

using platform::DeviceModel;

TEST(DeviceModelTest, ModelNamesOfMachineIdentifiers)
{
    struct Case { const char *machine, *name; };
    const Case cases[] = {
        {"iPhone3,2", "Verizon iPhone 4"}, {"iPhone5,2", "iPhone5"}, {"iPhone5,4", "iPhone5c"},
        {"iPhone7,1", "iPhone6Plus"}, {"iPhone8,4", "iPhone SE"}, {"iPhone9,2", "iPhone 7 Plus"},
        {"iPod3,1", "iPod"}, {"iPad2,3", "iPad"}, {"x86_64", "Simulator"},
        {"iPhone10,1", "iPhone10,1"}, {"aarch64", "aarch64"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeviceModel::modelNameForMachine(QString::fromLatin1(c.machine)), QString::fromLatin1(c.name)) << c.machine;
    EXPECT_EQ(DeviceModel::deviceString(), DeviceModel::modelNameForMachine(DeviceModel::machineIdentifier()));
    EXPECT_FALSE(DeviceModel::isCPU32BIT()) << "no such device here";
}

class DeviceIdentityTest : public PendariTest
{
};

TEST_F(DeviceIdentityTest, VendorIdentifierIsKeptPerInstallation)
{
    const QString first = DeviceModel::uniqueIdentifier();
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    EXPECT_EQ(DeviceModel::uniqueIdentifier(), first);

    const auto free = DeviceModel::freeDiskSpace();
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0);
}
