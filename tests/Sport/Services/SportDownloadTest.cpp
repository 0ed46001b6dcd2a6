/*
 * Runs SportDownloadManager against a loopback HTTP server and checks what its delegate is told.
 * The fixture points the base URL setting at that server, whose route answers a sportId from a
 * table the tests fill, so a reply has to be in the table before its download is asked for. The
 * archives are made with the program's own KML writer and zip code and then pass through transfer,
 * unpacking and reading. Results come back through a recording delegate as a track or a failed id,
 * and the tests wait for the sum of both. The last test adds the deletion marks, which end a
 * download before a request is made.
 */
#include "Sport/Services/SportDownloadManager.h"

#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Zip.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportDeletedRecords.h"
#include "Platform/Foundation/Clock.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportTestSupport.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"
#include "support/RefusedDefaults.h"

#include <QDir>
#include <QNetworkReply>
#include <QFile>
#include <QTemporaryDir>

#include <mutex>

using platform::Clock;
using sport_test::at;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

// Failures arrive on the main thread and on the unpacking queue, so the lists are locked,
// as the real owner guards its pending set.
class RecordingDelegate : public SportDownloadManagerDelegate
{
public:
    void didDownloadTrack(SportDownloadManager *, const KorvaTrackDataPtr &track) override
    {
        std::lock_guard lock(mutex);
        tracks.append(track);
    }
    void didFailSportId(SportDownloadManager *, qint64 sportId) override
    {
        std::lock_guard lock(mutex);
        failed.append(sportId);
    }
    // Counts successes and failures together, so a wait ends whichever way a download goes and the
    // test can then look at which list grew.
    int callbacks()
    {
        std::lock_guard lock(mutex);
        return int(tracks.size() + failed.size());
    }

    std::mutex mutex;
    QList<KorvaTrackDataPtr> tracks;
    QList<qint64> failed;
};

class SportDownloadTest : public SportTest
{
protected:
    void SetUp() override
    {
        SportTest::SetUp();
        // The server has to listen before its URL is written into the setting, and a failure here
        // ends the set-up at once.
        ASSERT_TRUE(m_server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        // The table is read when a request arrives, so a test may fill it after the set-up. An id
        // without an entry gets the errCode 1 reply; a missing or non-numeric sportId becomes 0
        // and is looked up like any other.
        m_server.route("GET", "/downloadSportRecord", [this](const HttpRequestRecord &request) {
            const qint64 id = request.queryValue("sportId").value_or(QString()).toLongLong();
            HttpResponse response = m_replies.value(id, HttpResponse::json(QVariantMap{{"errCode", 1}, {"errMsg", "no"}}));
            // A held reply stays at the server until releaseHeld, which keeps a download running
            // for as long as the test needs it.
            return m_holdReplies ? response.held() : response;
        });
        m_manager = std::make_unique<SportDownloadManager>();
        m_delegate = std::make_shared<RecordingDelegate>();
        m_manager->setDelegate(m_delegate);
    }
    void TearDown() override
    {
        // The manager goes before the base class tears down and while the server, a member of the
        // fixture, still exists.
        m_manager.reset();
        SportTest::TearDown();
    }

    // A zipped sport record in the program's KML form: ten fixes ten seconds apart.
    QByteArray zippedRecord(qint64 sportType, double calories, const QList<platform::ZipSource> &extra = {},
                            const QString &entry = QStringLiteral("kml"))
    {
        auto info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("evening run"));
        info->setSportType(sportType);
        info->setCaloriesExhausted(calories);
        info->setStoreMark(KorvaTrackInfo::StoreMarkSport);
        QByteArray points;
        for (int i = 0; i < 10; ++i) {
            TrackPointRecord p;
            p.latitude = 30.0 + i * 0.000225; // 25 m a fix: 2.5 m/s
            p.longitude = 120.0;
            p.speed = 2.5;
            p.horizontalAccuracy = 5;
            // Seconds since the epoch, from 18:00:00 for the first fix to 18:01:30 for the tenth,
            // so the record spans 90 s.
            p.time = double(at("2016-03-05 18:00").toSecsSinceEpoch() + i * 10);
            // A segment takes the points as packed bytes, so each one is written out in its fixed
            // record size and appended.
            char bytes[TrackPointRecord::kSize];
            p.toBytes(bytes);
            points.append(bytes, TrackPointRecord::kSize);
        }
        RouteCreateKml::Options options;
        options.isSportTrack = true;
        options.withRouteTimeInfo = true;
        const QByteArray kml = RouteCreateKml::kmlDocument(info, {TrackSegment(points)}, {}, options);
        QList<platform::ZipSource> sources = extra;
        // The document comes first, under the name the caller chose. The download looks for an
        // entry called "kml", so another name here makes an archive without a track.
        sources.prepend({entry, kml, {}});
        // Calls share this one path, so the result is handed back as bytes and not as a file name.
        const QString path = QDir(m_scratch.path()).filePath(QStringLiteral("record.zip"));
        EXPECT_TRUE(platform::Zip::create(path, sources));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    void serve(qint64 id, const QByteArray &zip) { m_replies.insert(id, HttpResponse::text(zip, "application/zip")); }
    // Drains the manager's queue on each poll, since unpacking runs off the main thread. It stops
    // at count or more, so a test that has to rule out surplus callbacks checks the exact number
    // afterwards.
    bool waitForCallbacks(int count)
    {
        return testing_support::waitUntil([&] {
            m_manager->waitForOperationQueue();
            return m_delegate->callbacks() >= count;
        });
    }

    QTemporaryDir m_scratch;
    LoopbackHttpServer m_server;
    QHash<qint64, HttpResponse> m_replies;
    // Looked at for each request, so it has to be set before the download whose reply is to be
    // held.
    bool m_holdReplies = false;
    std::unique_ptr<SportDownloadManager> m_manager;
    std::shared_ptr<RecordingDelegate> m_delegate;
};

// The record is served with zero calories, so the positive figure at the end must have been
// computed during the download.
TEST_F(SportDownloadTest, ARecordIsDownloadedUnpackedReadAndCosted)
{
    sport_test::logIn(5, 170, 70);
    serve(123, zippedRecord(1, 0));
    m_manager->downloadSportDataWithId(123);
    ASSERT_TRUE(waitForCallbacks(1));
    ASSERT_EQ(m_delegate->tracks.size(), 1) << "failed: " << m_delegate->failed.size();
    const KorvaTrackInfoPtr info = m_delegate->tracks.first()->trackInfo();
    EXPECT_EQ(info->sportId(), 123);
    EXPECT_EQ(info->sportType(), 1);
    // The span in milliseconds becomes seconds, loses the pause and is divided by 60: 90 s without
    // a pause give 1.5 minutes.
    const double minutes = std::fabs(double(info->startTime().msecsTo(info->endTime())) / 1000.0 - info->pausedTime()) / 60;
    EXPECT_GT(minutes, 0);
    // The average speed is in m/s and the helper takes km/h, hence the 3.6: 2.5 m/s is 9 km/h. At
    // that speed a run costs 0.182 per kilogram and minute, so 1.5 minutes at 70 kg come to 19.11.
    EXPECT_NEAR(info->caloriesExhausted(),
                SportHelper::caculateCaloriesBySportType(1, info->avgSpeed() * 3.6, minutes, false), 1e-6);
    EXPECT_GT(info->caloriesExhausted(), 0);

    const auto request = m_server.requestsTo("/downloadSportRecord").first();
    EXPECT_EQ(request.queryValue("sportId"), QStringLiteral("123"));
    EXPECT_EQ(request.queryValue("cmdVer"), QStringLiteral("2"));
    // The folder carries the id in its name, so archives whose track entries are both called kml
    // do not overwrite each other.
    EXPECT_TRUE(QFile::exists(SportDownloadManager::unpackFolderForSportId(123) + "/kml"));
    EXPECT_TRUE(SportDownloadManager::unpackFolderForSportId(123).endsWith("kmlImport/123zip"));
    EXPECT_FALSE(m_manager->isDownloading(123)) << "a finished id can be asked for again";
}

// The archive's own figures have to survive: 0 for type 19 and 41.5 for type 2. The zero is the
// delicate one, since a run served with zero calories gets a computed figure instead.
TEST_F(SportDownloadTest, WalksKeepTheirCaloriesEvenZero)
{
    serve(7, zippedRecord(19, 0));
    serve(8, zippedRecord(2, 41.5));
    m_manager->downloadSportDataWithId(7);
    m_manager->downloadSportDataWithId(8);
    ASSERT_TRUE(waitForCallbacks(2));
    ASSERT_EQ(m_delegate->tracks.size(), 2);
    // The two downloads may finish in either order, so the expected value is chosen by sport type
    // and not by position.
    for (const auto &track : m_delegate->tracks) {
        const auto info = track->trackInfo();
        EXPECT_DOUBLE_EQ(info->caloriesExhausted(), info->sportType() == 19 ? 0.0 : 41.5);
    }
}

TEST_F(SportDownloadTest, FailuresEndEveryRequestWithOneCallback)
{
    struct Case { qint64 id; const char *why; };
    m_replies.insert(1, HttpResponse::json(QVariantMap{{"errCode", 3}, {"errMsg", "gone"}})); // JSON, not a zip
    m_replies.insert(2, HttpResponse::text("", "application/zip", 500));
    serve(3, zippedRecord(1, 0, {}, QStringLiteral("track.kml")));   // no entry "kml"
    // Entries named "../kml" and "../../escape", as no well-behaved writer makes them.
    serve(4, QByteArray::fromBase64("UEsDBBQAAAAAAAoNkV11GGR3BgAAAAYAAAAGAAAALi4va21sPGttbC8+UEsDBBQAAAAAAAoNkV2DFtyMAQAAAAEAAAAMAAAALi4v"
                                    "Li4vZXNjYXBleFBLAQIUAxQAAAAAAAoNkV11GGR3BgAAAAYAAAAGAAAAAAAAAAAAAACAAQAAAAAuLi9rbWxQSwECFAMU"
                                    "AAAAAAAKDZFdgxbcjAEAAAABAAAADAAAAAAAAAAAAAAAgAEqAAAALi4vLi4vZXNjYXBlUEsFBgAAAAACAAIAbgAAAFUA"
                                    "AAAAAA=="));
    m_replies.insert(5, HttpResponse::text("PK\x03\x04 truncated", "application/zip"));
    const Case cases[] = {{1, "an error reply saved as the archive"}, {2, "a rejected transfer"},
                          {3, "no track entry"}, {4, "an entry that would leave its folder"},
                          {5, "a broken archive"}};
    for (const Case &c : cases)
        m_manager->downloadSportDataWithId(c.id);
    // Five callbacks in total, together with a count of one for each id below, show that no
    // failure was reported twice in place of another.
    ASSERT_TRUE(waitForCallbacks(5));
    EXPECT_TRUE(m_delegate->tracks.isEmpty());
    for (const Case &c : cases)
        EXPECT_EQ(m_delegate->failed.count(c.id), 1) << c.why;
    // These are places the climbing entry names could reach from the id's own folder; nothing may
    // have been written there.
    EXPECT_FALSE(QFile::exists(QDir(LocalFileManager::importCacheFolderUrl()).filePath("kml")));
    EXPECT_FALSE(QFile::exists(QDir(LocalFileManager::importCacheFolderUrl()).filePath("escape")));
    EXPECT_FALSE(QFile::exists(QDir(LocalFileManager::documentDirectory()).filePath("escape")));
}

TEST_F(SportDownloadTest, ASecondRequestForARunningIdStartsNothing)
{
    serve(9, zippedRecord(1, 0));
    // Holding the reply keeps id 9 running while it is asked for again. Without that the first
    // download might already be over, and a second request would then be allowed.
    m_holdReplies = true;
    m_manager->downloadSportDataWithId(9);
    m_manager->downloadSportDataWithId(9);
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_server.heldCount() == 1; }));
    m_server.releaseHeld();
    ASSERT_TRUE(waitForCallbacks(1));
    // The condition never holds, so this is a fixed pause in which a stray second callback could
    // still arrive. Its false result is expected and ignored.
    testing_support::waitUntil([] { return false; }, 200);
    EXPECT_EQ(m_delegate->callbacks(), 1);
    EXPECT_EQ(m_server.requestsTo("/downloadSportRecord").size(), 1);
}

TEST_F(SportDownloadTest, CancellingReportsEveryRunningDownload)
{
    m_holdReplies = true;
    for (qint64 id : {21, 22, 23}) {
        // The archives are good ones, so the three failures can only come from the cancelling.
        serve(id, zippedRecord(1, 0));
        m_manager->downloadSportDataWithId(id);
    }
    // All three requests are at the server at once, which shows that downloads run side by side
    // and that none has finished when the cancel comes.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_server.heldCount() == 3; }));
    m_manager->cancelAllTask();
    ASSERT_TRUE(waitForCallbacks(3));
    EXPECT_EQ(m_delegate->failed.size(), 3);
    EXPECT_TRUE(m_manager->tasks().isEmpty());
    // Released after the checks, so that no reply can turn a cancelled download into a finished
    // one before them.
    m_server.releaseHeld();
}

TEST_F(SportDownloadTest, ARecordDeletedHereDoesNotComeBack)
{
    Clock::setNow(at("2016-03-05 20:00"));
    auto tracks = TrackDataManager::manager();
    auto info = KorvaTrackInfo::create();
    info->setSportId(321);
    info->setSportType(1);
    info->setStartTime(at("2016-03-05 18:00"));
    info->setEndTime(at("2016-03-05 18:30"));
    info->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    ASSERT_TRUE(tracks->saveTrackData(KorvaTrackData::create({}, std::nullopt, info)));
    auto steps = QXStepDataManager::manager();
    // The first piece begins five seconds before the record and ends inside it, and still has to
    // go with it. The second begins half an hour after the record's end and has to stay.
    EXPECT_TRUE(steps->saveMoreStepObjects({sport_test::piece("2016-03-05 17:59:55", "2016-03-05 18:20", 900),
                                sport_test::piece("2016-03-05 19:00", "2016-03-05 19:10", 300)}));

    {
        // The tombstone goes first: one that cannot be stored deletes nothing, for a record
        // deleted without it would come back with the next download after a restart.
        testing_support::RefusedDefaults refusal;
        EXPECT_FALSE(SportDeletedRecords::deleteSportRecordLocally(tracks->trackInfoByTrackOrSportID(321, KorvaTrackInfo::StoreMarkSport)));
    }
    // A mark that could not be stored must not linger in memory either, or the id would count as
    // deleted until the restart.
    EXPECT_FALSE(SportDeletedRecords::contains(321));
    ASSERT_TRUE(tracks->trackInfoByTrackOrSportID(321, KorvaTrackInfo::StoreMarkSport)) << "kept, with its steps";
    EXPECT_EQ(steps->fetchStepObjectsFrom(at("2016-03-05 00:00"), at("2016-03-05 23:59")).value().size(), 2);

    ASSERT_TRUE(SportDeletedRecords::deleteSportRecordLocally(tracks->trackInfoByTrackOrSportID(321, KorvaTrackInfo::StoreMarkSport)));
    EXPECT_FALSE(tracks->trackInfoByTrackOrSportID(321, KorvaTrackInfo::StoreMarkSport));
    EXPECT_EQ(steps->fetchStepObjectsFrom(at("2016-03-05 00:00"), at("2016-03-05 23:59")).value().size(), 1)
        << "the record's steps went with it, the later walk stayed";

    // The server still lists it on the next sync.
    serve(321, zippedRecord(1, 0));
    // A good archive is waiting at the server, so the mark alone decides: the id is reported as
    // failed and no request goes out.
    m_manager->downloadSportDataWithId(321);
    ASSERT_TRUE(waitForCallbacks(1));
    EXPECT_TRUE(m_delegate->tracks.isEmpty());
    EXPECT_EQ(m_delegate->failed, QList<qint64>{321}) << "the owner's pending id is released";
    EXPECT_TRUE(m_server.requestsTo("/downloadSportRecord").isEmpty());

    // The list holds the ids the server still has. 321 is not among them, so no later sync can
    // bring it back and its mark has nothing left to guard.
    SportDeletedRecords::pruneToServerIds({400, 401});
    EXPECT_FALSE(SportDeletedRecords::contains(321)) << "once the server dropped it the mark goes";
}

} // namespace
