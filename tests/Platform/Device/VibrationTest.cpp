/*
 * Checks vibration against paths in a temporary folder that take the place of the system's device
 * files. Each test passes an input folder and a timed-output file to the constructor; depending on
 * what exists there, the object finds a motor or not. The results are read from the file's
 * contents and from the captured log category.
 */
#include "support/CategoryLog.h"
#include "support/PendariTest.h"

#include "Platform/Device/Vibration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using platform::Vibration;

class VibrationTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        messages = std::make_unique<testing_support::CategoryLog>("pendari.platform.vibration");
    }
    void TearDown() override
    {
        messages.reset();
        PendariTest::TearDown();
    }
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    std::unique_ptr<testing_support::CategoryLog> messages;
};

TEST_F(VibrationTest, WithoutAMotorNothingHappensAndTheLogSaysSoOnce)
{
    // An event file that is no input device is no motor either.
    QDir().mkpath(path(QStringLiteral("input")));
    QFile fake(path(QStringLiteral("input/event0")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.close();

    Vibration vibration({path(QStringLiteral("input")), path(QStringLiteral("no-timed-output/enable"))});
    EXPECT_FALSE(vibration.hasDevice());
    EXPECT_FALSE(vibration.play());
    EXPECT_FALSE(vibration.play());
    // Two refused calls must leave one line in the log, not two; the text is printed if the count
    // differs.
    EXPECT_EQ(messages->lines().size(), 1) << messages->lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(VibrationTest, TimedOutputRunsForTheVibrationsLength)
{
    const QString enable = path(QStringLiteral("enable"));
    QFile file(enable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // The input folder does not exist, so only the timed-output file can serve as the device.
    Vibration vibration({path(QStringLiteral("empty-input")), enable});
    ASSERT_TRUE(vibration.hasDevice());
    EXPECT_TRUE(vibration.play());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray::number(Vibration::kDurationMs));
    file.close();

    EXPECT_TRUE(vibration.play(50));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Exactly 50 shows that the new length replaced the earlier number instead of being appended
    // to it.
    EXPECT_EQ(file.readAll(), "50");
}
