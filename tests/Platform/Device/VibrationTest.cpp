#include "support/PendariTest.h"

#include "Platform/Device/Vibration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::Vibration;

namespace {

QStringList *g_messages = nullptr;

void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (g_messages && QLatin1String(context.category) == QLatin1String("pendari.platform.vibration"))
        g_messages->append(message);
}

} // namespace

class VibrationTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        g_messages = &messages;
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        g_messages = nullptr;
        PendariTest::TearDown();
    }
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    QStringList messages;
    QtMessageHandler previous = nullptr;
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
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(VibrationTest, TimedOutputRunsForTheVibrationsLength)
{
    const QString enable = path(QStringLiteral("enable"));
    QFile file(enable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    Vibration vibration({path(QStringLiteral("empty-input")), enable});
    ASSERT_TRUE(vibration.hasDevice());
    EXPECT_TRUE(vibration.play());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray::number(Vibration::kDurationMs));
    file.close();

    EXPECT_TRUE(vibration.play(50));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "50");
}
