/*
 * Covers the names given to machine identifiers, the stored vendor identifier and the measuring of
 * free disk space. Names come from a fixed mapping that the tests compare entry by entry. Free
 * space goes through a provider that has to be installed first; until then, or when it has no
 * usable figure, the answer is empty. The real measures are compared only with each other, since
 * the machine's true figure is not known.
 */
#include "Platform/Device/DeviceModel.h"

#include "support/PendariTest.h"

#include "Platform/Foundation/Paths.h"

#include <QUuid>

#include <optional>

using platform::DeviceModel;

TEST(DeviceModelTest, ModelNamesOfMachineIdentifiers)
{
    struct Case { const char *machine, *name; };
    // The spelling matters, spaces included: iPhone5 but iPhone SE. iPod and iPad models each
    // share one name, while an identifier without an entry, such as iPhone10,1, comes back
    // unchanged.
    const Case cases[] = {
        {"iPhone3,2", "Verizon iPhone 4"}, {"iPhone5,2", "iPhone5"}, {"iPhone5,4", "iPhone5c"},
        {"iPhone7,1", "iPhone6Plus"}, {"iPhone8,4", "iPhone SE"}, {"iPhone9,2", "iPhone 7 Plus"},
        {"iPod3,1", "iPod"}, {"iPad2,3", "iPad"}, {"x86_64", "Simulator"},
        {"iPhone10,1", "iPhone10,1"}, {"aarch64", "aarch64"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeviceModel::modelNameForMachine(QString::fromLatin1(c.machine)), QString::fromLatin1(c.name)) << c.machine;
    // Holds on whatever machine runs the test, since both sides start from the same identifier.
    EXPECT_EQ(DeviceModel::deviceString(), DeviceModel::modelNameForMachine(DeviceModel::machineIdentifier()));
    EXPECT_FALSE(DeviceModel::isCPU32BIT()) << "no such device here";
}

class DeviceIdentityTest : public PendariTest
{
};

TEST_F(DeviceIdentityTest, VendorIdentifierIsKeptPerInstallation)
{
    const QString first = DeviceModel::uniqueIdentifier();
    // Malformed text parses to a null UUID, so this checks the form as well as that there is a
    // value.
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    EXPECT_EQ(DeviceModel::uniqueIdentifier(), first);
}

TEST_F(DeviceIdentityTest, FreeSpaceIsMeasuredOnTheHomeFolderByTheInstalledProvider)
{
    EXPECT_FALSE(DeviceModel::freeDiskSpace()) << "unknown until the launch installs the measure";

    QString measured;
    std::optional<qint64> figure = 700'000'000;
    // The lambda holds figure by reference, so the assignments below change its answer without
    // installing it again. That works only because freeDiskSpace() asks the provider each time and
    // keeps no earlier figure.
    DeviceModel::setFreeSpaceProvider([&](const QString &folder) {
        measured = folder;
        return figure;
    });
    EXPECT_EQ(DeviceModel::freeDiskSpace(), std::optional<qint64>(700'000'000));
    EXPECT_EQ(measured, platform::Paths::home());

    figure = std::nullopt;
    EXPECT_FALSE(DeviceModel::freeDiskSpace());
    figure = -1;
    EXPECT_FALSE(DeviceModel::freeDiskSpace()) << "a negative figure is no figure";
}

TEST_F(DeviceIdentityTest, RealMeasureFallsBackToTheFolderItselfAndKnowsNothingOfMissingFolders)
{
    const QString missing = platform::Paths::home() + QStringLiteral("/no/such/folder");
    EXPECT_FALSE(DeviceModel::statvfsFreeDiskSpace(missing));
    EXPECT_FALSE(DeviceModel::statvfsFreeDiskSpace(QString()));

    // Whether this machine can tell its free space is not assumed; where both ways can, they
    // measure the same file system.
    const auto byQtOrFolder = DeviceModel::measureFreeDiskSpace(platform::Paths::home());
    const auto byFolder = DeviceModel::statvfsFreeDiskSpace(platform::Paths::home());
    // The check runs one way only: if the folder's statistics are known, the combined measure must
    // be too. The combined one may know a figure where the folder gives none.
    if (byFolder) {
        ASSERT_TRUE(byQtOrFolder) << "the folder's own statistics stand in for Qt";
    }
    if (byQtOrFolder && byFolder) {
        EXPECT_GE(*byFolder, 0);
        // The two figures are taken one after the other, so they may differ by up to 256 MiB, or
        // 268435456 bytes.
        EXPECT_NEAR(double(*byQtOrFolder), double(*byFolder), 256.0 * 1024 * 1024) << "others write meanwhile";
    }
}
