/*
 * Tests the usage log from writing a record to its upload, against an HTTP server on the local
 * machine and a clock the tests set themselves. A monitor writes records to the file of its own
 * start; a later start sends the lines of earlier files in batches and removes them once the
 * server accepts. Most upload tests therefore write with one monitor, call nextStart() to play the
 * next launch, and let startAndUpload() run the delayed work before they look at requests and
 * files. A settings snapshot travels beside the log, at most once a day.
 */
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "AppShell/Services/UsageLog/BehaviorData.h"
#include "AppShell/Services/UsageLog/BehaviorDataSources.h"
#include "AppShell/Services/UsageLog/BehaviorMonitor.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUrl>

using platform::Clock;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

// The value of one form field, decoded as the server decodes it.
QString formValue(const HttpRequestRecord &request, const QString &key)
{
    // Plus signs are turned into spaces before percent-decoding; the other way round, a real plus
    // sent as %2B would become a space too. "x+%2B" gives "x +". A key that is not in the body
    // gives an empty string.
    for (const QByteArray &pair : request.body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (QString::fromLatin1(pair.left(eq)) != key)
            continue;
        QByteArray value = pair.mid(eq + 1);
        value.replace('+', ' ');
        return QUrl::fromPercentEncoding(value);
    }
    return {};
}

QVariantMap formJson(const HttpRequestRecord &request, const QString &key)
{
    // A field that is missing arrives here as empty text, which is no valid JSON, so the check
    // below reports it and the returned map is empty.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(formValue(request, key).toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.toVariant().toMap();
}

QStringList logFiles()
{
    return QDir(BehaviorMonitor::logFolder()).entryList(QDir::Files, QDir::Name);
}

// Returns -1 for a file that cannot be opened, which keeps a deleted file apart from an empty one
// with 0 lines. Each record ends in a line feed, so line feeds count records.
int lineCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : -1;
}

} // namespace

class BehaviorMonitorTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        // The server must be listening before its address is stored as the base URL for the
        // monitor's requests.
        ASSERT_TRUE(m_server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        // The handler reads m_logErrCode when a request arrives, so a test can change the answer
        // between uploads without setting the route again.
        m_server.route("POST", QStringLiteral("/monitor/upBehaviorLog"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), m_logErrCode}});
        });
        m_server.route("POST", QStringLiteral("/monitor/upBehaviorSettingData"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), m_settingErrCode}});
        });
        // Noon leaves hours before midnight, so the few seconds each new start adds cannot slip
        // into another day. It is local noon because the log file names carry local time.
        Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(12, 0), Qt::LocalTime).toUTC());
    }

    void TearDown() override
    {
        PendariTest::TearDown();
        Clock::resume();
    }

    // The monitor of a new process start, a few seconds after the last one.
    BehaviorMonitor &nextStart()
    {
        platform::Shared<BehaviorMonitor>::reset();
        // File names are exact to the second, so without this step the new monitor would get the
        // name of the old one's file. Tests read what they need from the old monitor before
        // calling this.
        Clock::advance(5);
        return BehaviorMonitor::sharedMonitor();
    }

    // Starts the monitor and lets its uploads run until the server has seen wantRequests log
    // requests and nothing more is on the way.
    void startAndUpload(BehaviorMonitor &monitor, int wantRequests)
    {
        monitor.start();
        // The uploads wait for kUploadDelay after the start; moving the clock makes them due
        // without waiting in real time.
        Clock::advance(BehaviorMonitor::kUploadDelay);
        platform::Dispatch::waitForGlobalQueues();
        EXPECT_TRUE(testing_support::waitUntil([&] { return logRequests().size() >= wantRequests; }));
        // The condition is never met, so this simply lets 200 ms pass and its result is ignored.
        // With wantRequests 0 the wait above ends at once, and this pause is what gives an
        // unwanted request time to show up.
        testing_support::waitUntil([] { return false; }, 200); // a further request would arrive here
    }

    QList<HttpRequestRecord> logRequests() const { return m_server.requestsTo(QStringLiteral("/monitor/upBehaviorLog")); }
    QList<HttpRequestRecord> settingRequests() const
    {
        return m_server.requestsTo(QStringLiteral("/monitor/upBehaviorSettingData"));
    }

    LoopbackHttpServer m_server;
    int m_logErrCode = 0;
    int m_settingErrCode = 0;
};

// Times are cut down to the second, not rounded: 5900 ms becomes 5000. The comma and line feed at
// the end belong to the format, one record to a line.
TEST(BehaviorDataTest, RecordLinesKeepTheirFormatAndDropTheFractionOfTheSecond)
{
    struct Case { int type; qint64 ms; const char *code; const char *want; };
    const Case cases[] = {
        {2, 5900, "Global.Launch", "{\"type\" : 2, \"time\" : 5000, \"code\" : \"Global.Launch\"},\n"},
        {0, 1714550400999, "TrackMainViewController",
         "{\"type\" : 0, \"time\" : 1714550400000, \"code\" : \"TrackMainViewController\"},\n"},
        {1, 0, "tap", "{\"type\" : 1, \"time\" : 0, \"code\" : \"tap\"},\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BehaviorData::createLogItemStringWithType(c.type, QDateTime::fromMSecsSinceEpoch(c.ms, Qt::UTC),
                                                            QLatin1String(c.code)),
                  QLatin1String(c.want));
}

TEST(BehaviorDataTest, FormEncodingAndMapSourceCodes)
{
    EXPECT_EQ(BehaviorData::urlencode(QStringLiteral("a-Z.0_~ b")), QByteArray("a-Z.0_~+b"));
    // The line feed becomes %0A and the space a plus, as in a form body. Text outside ASCII goes
    // as its UTF-8 bytes, three for the character below.
    EXPECT_EQ(BehaviorData::urlencode(QStringLiteral("{\"k\" : 1,\n}&=")), QByteArray("%7B%22k%22+%3A+1%2C%0A%7D%26%3D"));
    EXPECT_EQ(BehaviorData::urlencode(QStringLiteral("轨")), QByteArray("%E8%BD%A8"));
    EXPECT_EQ(BehaviorData::mapSourceTypeForId(QStringLiteral("10005")), 0);
    EXPECT_EQ(BehaviorData::mapSourceTypeForId(QStringLiteral("10012")), 9);
    // An id without a code of its own gives -1, which the settings snapshot passes on to the
    // server.
    EXPECT_EQ(BehaviorData::mapSourceTypeForId(QStringLiteral("10020")), -1);
}

TEST_F(BehaviorMonitorTest, RecordsGoToOneFilePerStartAndEmptyCodesWriteNothing)
{
    BehaviorMonitor &first = BehaviorMonitor::sharedMonitor();
    first.addAutoLog(QString());
    EXPECT_TRUE(logFiles().isEmpty()) << "an empty code opens nothing";
    first.addInterfaceLog(QStringLiteral("MeViewController"));
    first.addOperationLog(QStringLiteral("tap"));
    first.addAutoLog(QStringLiteral("Global.Backgrounder"));
    const QString stamp = Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The file appears with the first real record and is named after the clock, here
    // "BehaviorMonitor2026-05-12 12:00:00.txt".
    EXPECT_EQ(logFiles(), QStringList{QStringLiteral("BehaviorMonitor%1.txt").arg(stamp)});
    QFile file(first.logFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Three records make four pieces, because the last line feed leaves an empty piece behind it.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("{\"type\" : 0,") && lines[0].contains("\"MeViewController\""));
    EXPECT_TRUE(lines[1].startsWith("{\"type\" : 1,"));
    EXPECT_TRUE(lines[2].startsWith("{\"type\" : 2,"));

    nextStart().addAutoLog(QStringLiteral("Global.Launch"));
    EXPECT_EQ(logFiles().size(), 2) << "the next start has a file of its own";
}

TEST_F(BehaviorMonitorTest, EarlierRunsAreSentFortyLinesARequestAndDeletedWhenEmpty)
{
    BehaviorMonitor &earlier = BehaviorMonitor::sharedMonitor();
    // 95 lines at 40 to a request make two full batches and a rest of 15.
    for (int i = 0; i < 95; ++i)
        earlier.addInterfaceLog(QStringLiteral("Screen%1").arg(i));
    const QString earlierPath = earlier.logFilePath();
    BehaviorMonitor &current = nextStart();
    startAndUpload(current, 3);

    const QList<HttpRequestRecord> requests = logRequests();
    ASSERT_EQ(requests.size(), 3);
    const int sizes[] = {40, 40, 15};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        EXPECT_EQ(formValue(requests[i], QStringLiteral("userId")), QStringLiteral("0"));
        const QVariantMap document = formJson(requests[i], QStringLiteral("behaviorLog"));
        const QVariantList items = document.value(QStringLiteral("items")).toList();
        ASSERT_EQ(items.size(), sizes[i]) << "request " << i;
        // The batches start at Screen0, Screen40 and Screen80, which shows that lines go out in
        // the order written, with none sent twice or skipped between batches.
        EXPECT_EQ(items.first().toMap().value(QStringLiteral("code")).toString(), QStringLiteral("Screen%1").arg(i * 40));
        EXPECT_EQ(document.value(QStringLiteral("systemType")).toInt(), 1) << "the base members come first";
    }
    EXPECT_FALSE(QFile::exists(earlierPath)) << "the emptied file of the earlier run is deleted";
    EXPECT_TRUE(QFile::exists(current.logFilePath())) << "the small file of this run stays";

    // Writing goes on into the file of this run.
    current.addAutoLog(QStringLiteral("Global.Exit"));
    // One line, because this run had written nothing before: its file was there, but empty.
    EXPECT_EQ(lineCount(current.logFilePath()), 1);
}

TEST_F(BehaviorMonitorTest, TheServersAnswerDecidesWhetherTheBatchGoes)
{
    struct Case { int errCode; int wantRequests; int wantLinesLeft; const char *why; };
    // 50 lines make batches of 40 and 10. With 5000 both are taken, and -1 stands for the deleted
    // file. With 1 the first batch is refused, the second is not tried, and all 50 lines remain
    // for a later start.
    const Case cases[] = {
        {5000, 2, -1, "5000 counts as accepted: both batches go and the file is deleted"},
        {1, 1, 50, "a refused batch stops the chain and stays"},
    };
    for (const Case &c : cases) {
        m_server.clearRequests();
        m_logErrCode = c.errCode;
        BehaviorMonitor &earlier = nextStart();
        for (int i = 0; i < 50; ++i)
            earlier.addAutoLog(QStringLiteral("Event%1").arg(i));
        const QString path = earlier.logFilePath();
        // The upload belongs to yet another start, so that the file just written counts as one
        // from an earlier run.
        startAndUpload(nextStart(), c.wantRequests);
        EXPECT_EQ(logRequests().size(), c.wantRequests) << c.why;
        EXPECT_EQ(lineCount(path), c.wantLinesLeft) << c.why;
        // Lines left by a refused batch would otherwise be sent in the next case and upset its
        // counts. For a file already deleted this does nothing.
        QFile::remove(path);
    }
}

TEST_F(BehaviorMonitorTest, EmptyFilesAndASmallCurrentFileSendNothing)
{
    BehaviorMonitor &earlier = BehaviorMonitor::sharedMonitor();
    // Called directly because a file is otherwise made only on a real record or when the monitor
    // starts its work.
    earlier.createFile(); // an earlier run that wrote nothing
    const QString emptyEarlier = earlier.logFilePath();
    BehaviorMonitor &current = nextStart();
    startAndUpload(current, 0);
    EXPECT_TRUE(logRequests().isEmpty());
    EXPECT_FALSE(QFile::exists(emptyEarlier)) << "an empty older file is deleted";
    EXPECT_TRUE(QFile::exists(current.logFilePath())) << "an empty current file stays";
    // The list leaves out the file of the running monitor, which still exists at this point.
    EXPECT_TRUE(current.behaviorFiles().isEmpty());
}

TEST_F(BehaviorMonitorTest, ACurrentFileThatGrewLargeIsSentAndStillWritten)
{
    BehaviorMonitor &monitor = BehaviorMonitor::sharedMonitor();
    for (int i = 0; i < 45; ++i)
        monitor.addAutoLog(QStringLiteral("LongEventName.%1").arg(i));
    // Checks the setup itself: a file of the current run is sent only once it is larger than this
    // limit, so with shorter lines the test would prove nothing.
    ASSERT_GT(QFile(monitor.logFilePath()).size(), BehaviorMonitor::kCurrentFileKeepBytes);
    startAndUpload(monitor, 1);
    EXPECT_EQ(logRequests().size(), 1) << "the trimmed rest is small again";
    // One batch of 40 out of 45 leaves 5 lines. They are below the limit again, so they stay and
    // no second request follows.
    EXPECT_EQ(lineCount(monitor.logFilePath()), 5);
    monitor.addAutoLog(QStringLiteral("Global.Exit"));
    EXPECT_EQ(lineCount(monitor.logFilePath()), 6) << "appends reach the trimmed file";
}

TEST_F(BehaviorMonitorTest, BatchesStayWithinTheBufferWithoutLosingLines)
{
    const QString path = QDir(home()).filePath(QStringLiteral("batch.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 399 letters and the line feed make 400 bytes, so 30 lines come to 12,000. The buffer is full
    // after 25 lines, before the limit of 40 lines is reached.
    const QByteArray line = QByteArray(399, 'x') + '\n';
    for (int i = 0; i < 30; ++i)
        file.write(line);
    file.close();
    int lines = 0;
    const auto batch = BehaviorMonitor::readBatch(path, &lines);
    ASSERT_TRUE(batch);
    EXPECT_EQ(lines, 25) << "25 lines of 400 bytes fill the 10,000-byte buffer";
    EXPECT_EQ(batch->size(), 10000);
    // Reading leaves the file as it is; the count from readBatch() tells removeFirstLines() how
    // much to drop. Passing the same count on is what keeps lines from being lost or sent twice:
    // 30 less 25 leaves 5.
    ASSERT_TRUE(BehaviorMonitor::removeFirstLines(path, lines));
    EXPECT_EQ(lineCount(path), 5);
    // A file that cannot be read gives no batch at all.
    EXPECT_FALSE(BehaviorMonitor::readBatch(QDir(home()).filePath(QStringLiteral("missing.txt")), &lines));
}

TEST_F(BehaviorMonitorTest, SettingsSnapshotGoesOnceADayAfterTheServerTookIt)
{
    SettingManager::defaultManager().setDefaultMapSourceId(QStringLiteral("10020"));
    // Any refusal will do here. The snapshot still reaches the server, but must not count as sent
    // for the day.
    m_settingErrCode = 7;
    startAndUpload(BehaviorMonitor::sharedMonitor(), 0);
    // startAndUpload() waits for log requests only, so the snapshot needs a wait of its own.
    ASSERT_TRUE(testing_support::waitUntil([&] { return settingRequests().size() == 1; }));
    const QVariantMap snapshot = formJson(settingRequests().first(), QStringLiteral("behaviorSettingData"));
    EXPECT_EQ(formValue(settingRequests().first(), QStringLiteral("userId")), QStringLiteral("0"));
    EXPECT_EQ(snapshot.value(QStringLiteral("userId")).toLongLong(), 0);
    EXPECT_EQ(snapshot.value(QStringLiteral("currentMapType")).toInt(), -1) << "an unknown map source";
    EXPECT_EQ(snapshot.value(QStringLiteral("localTrackNum")).toInt(), 0);
    EXPECT_EQ(snapshot.value(QStringLiteral("mapRotationSwitch")).toInt(),
              SettingManager::defaultManager().enableMapRotate() ? 1 : 0);
    EXPECT_FALSE(snapshot.contains(QStringLiteral("addBuddysitting"))) << "no user keys when logged out";
    EXPECT_FALSE(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("upLoadSettingDataDate")).isValid())
        << "a refused snapshot leaves no date";

    m_settingErrCode = 0;
    // The snapshot asks this function who is logged in. From here on it carries the user's id and
    // the keys that were absent above.
    BehaviorDataSources::shared().setLoggedInUser([] {
        BehaviorUserInfo user;
        user.uid = 42;
        user.needVerify = 1;
        user.searchByPhone = 0;
        user.dynamicShowOnlyFriends = 1;
        return std::optional<BehaviorUserInfo>(user);
    });
    // Still the same day, but the refused snapshot left no date, so this start tries again.
    startAndUpload(nextStart(), 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return settingRequests().size() == 2; }));
    const QVariantMap loggedIn = formJson(settingRequests().last(), QStringLiteral("behaviorSettingData"));
    EXPECT_EQ(formValue(settingRequests().last(), QStringLiteral("userId")), QStringLiteral("42"));
    EXPECT_EQ(loggedIn.value(QStringLiteral("addBuddysitting")).toInt(), 1);
    EXPECT_EQ(loggedIn.value(QStringLiteral("findMeThroughPhoneSwitch")).toInt(), 0);
    EXPECT_EQ(loggedIn.value(QStringLiteral("dynamicShowOnlyFriends")).toInt(), 1);
    // The date is stored only after the answer has come back, which is later than the moment the
    // server sees the request. Starting again before that could send the snapshot twice.
    ASSERT_TRUE(testing_support::waitUntil(
        [] { return ArchiverHelper::loadCachedDataWithKey(QStringLiteral("upLoadSettingDataDate")).isValid(); }));

    startAndUpload(nextStart(), 0);
    EXPECT_EQ(settingRequests().size(), 2) << "not twice on one day";
    // 24 * 3600 is 86,400 seconds, a full day, so the stored date is no longer today's.
    Clock::advance(24 * 3600);
    startAndUpload(nextStart(), 0);
    EXPECT_TRUE(testing_support::waitUntil([&] { return settingRequests().size() == 3; })) << "again the next day";
}
