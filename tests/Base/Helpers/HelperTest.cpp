/*
 * Exercises a set of static helpers: running blocks on the main or another thread, random numbers,
 * short number texts, platform records, text files, video output paths and an alert. Tests that
 * depend on time drive the clock by hand, and those that need files write them under home(). The
 * alert is observed by installing a presenter in the shared ServiceAlerts, which has to be taken
 * out again afterwards.
 */
#include "Base/Helpers/Helper.h"

#include "Base/Lifecycle/ServiceAlerts.h"

#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"

#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QThread>

#include <atomic>

using platform::Clock;
using platform::Dispatch;

class HelperTest : public PendariTest
{
};

TEST_F(HelperTest, MainThreadAsyncAndDelayedExecution)
{
    bool inline_ = false;
    Helper::mainThreadExcute([&] { inline_ = true; });
    EXPECT_TRUE(inline_) << "on the main thread the block runs before the call returns";
    // An empty function is accepted and does nothing.
    Helper::mainThreadExcute(nullptr);

    // Both flags are atomic because the first is written on another thread while the main thread
    // polls the second.
    std::atomic<bool> offMain{false}, backOnMain{false};
    Helper::asyncThreadExcute([&] {
        offMain = !Dispatch::isMainThread();
        Helper::mainThreadExcute([&] { backOnMain = Dispatch::isMainThread(); });
    });
    // The inner block needs the main thread, so the test has to wait in a way that lets queued
    // work run. Waiting also keeps the captured locals alive until both blocks are done.
    EXPECT_TRUE(testing_support::waitUntil([&] { return backOnMain.load(); }));
    EXPECT_TRUE(offMain);

    // From here time moves only through advance(), so the test does not sleep.
    Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
    int fired = 0;
    Helper::actionAfterTime(1.5, [&] {
        EXPECT_TRUE(Dispatch::isMainThread());
        ++fired;
    });
    // 1.4 seconds are short of the 1.5 asked for, and the next 0.1 completes them. The counter is
    // read straight after advance(), so the block has to run within that call.
    Clock::advance(1.4);
    EXPECT_EQ(fired, 0);
    Clock::advance(0.1);
    EXPECT_EQ(fired, 1);
    Clock::resume();
}

TEST_F(HelperTest, RandomNumbersStayInTheirRange)
{
    bool sawLow = false, sawHigh = false;
    // The range has 156 values. With an even spread, 5000 draws miss a given end with a chance of
    // about (155/156)^5000, or one in 10^13 or less.
    for (int i = 0; i < 5000; ++i) {
        const int n = Helper::getRandomNumber(100, 255);
        ASSERT_GE(n, 100);
        ASSERT_LE(n, 255);
        sawLow |= n == 100;
        sawHigh |= n == 255;
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends are reachable";
    // Bounds given in the wrong order mean the same range.
    for (int i = 0; i < 100; ++i) {
        const int reversed = Helper::getRandomNumber(9, 3);
        ASSERT_GE(reversed, 3);
        ASSERT_LE(reversed, 9);
    }
    EXPECT_EQ(Helper::getRandomNumber(7, 7), 7);
    (void)Helper::getRandomNumber(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

TEST(HelperFormatTest, CompactSportValues)
{
    struct Case { double value, minimum; const char *text; };
    // The texts keep three digits: 5.00, 56.8, 567, then 1.50k from a thousand and 2.50kk from a
    // million. 56.78 is rounded to 56.8, but 999.9 is cut to 999, so it does not show as 1000
    // without its "k". A value below the minimum, such as 3 with 5, is written without decimals.
    const Case cases[] = {
        {5, 0, "5.00"}, {56.78, 0, "56.8"}, {567, 0, "567"}, {1500, 0, "1.50k"}, {25000, 0, "25.0k"},
        {2500000, 0, "2.50kk"}, {0.5, 0, "0.50"}, {3, 5, "3"}, {7, 5, "7.00"}, {999.9, 0, "999"},
        {1000, 0, "1.00k"}, {0, 0, "0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Helper::formatSportData(c.value, c.minimum), QString::fromLatin1(c.text)) << c.value;
}

TEST(HelperOpenPlatformTest, RecordsByPlatformIndex)
{
    // The loop relies on the enumerators from QQ to UM being consecutive, with 5 just past the
    // last.
    for (int platform = Helper::QQ; platform <= Helper::UM; ++platform) {
        const auto record = Helper::shareInfoForOpenPlatform(platform);
        ASSERT_TRUE(record) << platform;
        EXPECT_TRUE(record->contains("appkey"));
        EXPECT_TRUE(record->contains("appid"));
    }
    EXPECT_FALSE(Helper::shareInfoForOpenPlatform(5));
    EXPECT_FALSE(Helper::shareInfoForOpenPlatform(-1));

    // The record for GDMap is found under "gdmap". An entry that is not a map, as for "qq", counts
    // as no record, just like an absent one.
    const QVariantMap info{{"gdmap", QVariantMap{{"appkey", "k3"}}}, {"qq", QStringLiteral("not a record")}};
    EXPECT_EQ(Helper::shareInfoForOpenPlatform(Helper::GDMap, info)->value("appkey"), QVariant("k3"));
    EXPECT_FALSE(Helper::shareInfoForOpenPlatform(Helper::QQ, info));
    EXPECT_FALSE(Helper::shareInfoForOpenPlatform(Helper::Wechat, info));
    for (int platform = 0; platform < 5; ++platform)
        EXPECT_FALSE(Helper::shareInfoForOpenPlatform(platform, {})) << "no records at all";
}

TEST_F(HelperTest, TextFilesAndVideoPaths)
{
    const QString path = QDir(home()).filePath("list.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("山,b,,c").toUtf8());
    file.close();
    EXPECT_EQ(Helper::stringOfFilePath(path), QStringLiteral("山,b,,c"));
    // The empty piece between the two commas is kept, so later pieces keep their positions.
    EXPECT_EQ(Helper::stringSeparatedByCommaSymbolWithFilePathString(path), (QStringList{"山", "b", "", "c"}));
    EXPECT_TRUE(Helper::stringOfFilePath(QDir(home()).filePath("missing")).isNull());
    EXPECT_TRUE(Helper::stringSeparatedByCommaSymbolWithFilePathString(QDir(home()).filePath("missing")).isEmpty());

    const QString binary = QDir(home()).filePath("bin");
    QFile bytes(binary);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    // The length is given explicitly because the data ends in a zero byte, which would otherwise
    // end the text early. The byte 0xff cannot occur in UTF-8.
    bytes.write(QByteArray("\xff\xfe\x00", 3));
    bytes.close();
    EXPECT_TRUE(Helper::stringOfFilePath(binary).isNull()) << "not UTF-8";

    // Two calls in a row must give different names, or one conversion would write over the other.
    const QUrl first = Helper::outPutVideoFileURL();
    const QUrl second = Helper::outPutVideoFileURL();
    EXPECT_NE(first, second);
    ASSERT_TRUE(first.isLocalFile());
    const QFileInfo info(first.toLocalFile());
    EXPECT_EQ(info.absolutePath(), QDir(platform::Paths::documents()).filePath("video"));
    EXPECT_TRUE(info.fileName().startsWith("gerVideo_"));
    EXPECT_EQ(info.suffix(), QStringLiteral("3gp"));
    // The call creates the folder, so a writer can open the file right away.
    EXPECT_TRUE(info.dir().exists());
    EXPECT_FALSE(info.exists()) << "only a path";
}

TEST_F(HelperTest, InvalidTextAlertIsRaisedWithOneButton)
{
    // The kit shows what services raise; here a recorder stands in for it.
    struct Recorder : ServiceAlertPresenter
    {
        QList<ServiceAlert> shown;
        QObject *show(const ServiceAlert &alert) override
        {
            shown.append(alert);
            // There is no window behind the recorder, so no object is handed back.
            return nullptr;
        }
    };
    auto recorder = std::make_shared<Recorder>();
    ServiceAlerts::install(recorder);

    Helper::showInvalidStringAleart();

    // This has to stop the test on failure, since first() must not be called on an empty list.
    ASSERT_EQ(recorder->shown.size(), 1);
    const ServiceAlert &alert = recorder->shown.first();
    EXPECT_EQ(alert.title, QStringLiteral("输入内容无效"));
    EXPECT_TRUE(alert.message.isEmpty());
    ASSERT_EQ(alert.buttons.size(), 1);
    EXPECT_EQ(alert.buttons.first().title, QStringLiteral("确定"));
    EXPECT_EQ(alert.look, ServiceAlert::Look::Standard);
    // The presenter is shared by the whole process, so it is removed before the next test.
    ServiceAlerts::install(nullptr);
}
