/*
 * Tests the upload of sport records and the small delete and list requests against a loopback
 * server. An upload writes the record into a zipped KML document, posts it and binds the id from
 * the reply to the stored row, and the tests follow this through the delegate and by reading the
 * row again. SportUploadManager is one shared instance that holds the running task, the queue and
 * the records waiting for their owner, so who is logged in at each step decides what happens.
 * Resetting that instance plays the part of a restart: what the next one knows has to come from
 * storage, and its delegate has to be set again.
 */
#include "Sport/Services/SportAssistObject.h"
#include "Sport/Services/SportUploadManager.h"

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/Store.h"
#include "Platform/Foundation/Zip.h"
#include "Sport/Services/SportTestSupport.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

using sport_test::at;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// Notes records by their track names, so records that a test wants to tell apart need different
// names. The lists carry no lock and rely on the callbacks arriving on the thread that reads them.
class UploadRecorder : public QObject, public SportUploadManagerDelegate
{
public:
    void willStartTask(SportUploadManager &, const KorvaTrackInfoPtr &r) override { started << r->trackName(); }
    void didFinishedTask(SportUploadManager &, const KorvaTrackInfoPtr &r) override { done << r->trackName(); }
    void didFailTask(SportUploadManager &, const KorvaTrackInfoPtr &r, const std::optional<KRError> &e) override
    {
        failed << r->trackName();
        errors << e;
    }
    QStringList started, done, failed;
    // Grows in step with failed, one entry for each failure, and holds an empty one when the
    // manager gave no error.
    QList<std::optional<KRError>> errors;
};

class SportUploadTest : public SportTest
{
protected:
    void SetUp() override
    {
        SportTest::SetUp();
        ASSERT_TRUE(m_server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        // User 7 is also the default creator of storedRecord, so a record is the logged-in user's
        // own unless a test says otherwise.
        sport_test::logIn(7);
        SportUploadManager::sharedInstance().setDelegate(&m_recorder);
    }

    // A stored sport record of six fixes.
    static KorvaTrackInfoPtr storedRecord(const QString &name, qint64 creator = 7, qint64 sportId = 0)
    {
        // Creator 0 stands for a record made while nobody was logged in, and sportId 0 for one
        // that has no id from the server yet.
        auto info = KorvaTrackInfo::create();
        info->setTrackName(name);
        info->setSportType(1);
        info->setStoreMark(KorvaTrackInfo::StoreMarkSport);
        info->setCreaterId(creator);
        info->setSportId(sportId);
        QList<TrackPointRecord> points;
        for (int i = 0; i < 6; ++i) {
            TrackPointRecord p;
            // 0.0002 degrees of latitude are about 22 m, so the five steps between six fixes make
            // about 111 m, just above the 100 m that a later test asks for.
            p.latitude = 30.0 + i * 0.0002;
            p.longitude = 120.0;
            p.speed = 2.0;
            p.horizontalAccuracy = 5;
            p.time = double(at("2016-03-05 18:00").toSecsSinceEpoch() + i * 10);
            points.append(p);
        }
        auto data = KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))}, std::nullopt, info);
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        return info;
    }

    // Goes back to the store through the record's URI, so a test can check what was saved and not
    // only what its own object holds.
    static KorvaTrackInfoPtr reread(const KorvaTrackInfoPtr &info)
    {
        return TrackDataManager::manager()->trackFromURIRepresentation(info->storeID());
    }

    LoopbackHttpServer m_server;
    UploadRecorder m_recorder;
};

TEST_F(SportUploadTest, OnlyAReplyWithTheIdBindsTheRecord)
{
    // bound tells whether the id must end up in the row. code is the expected error code, and a
    // negative one means that an error is required but its number is not checked.
    struct Case { QByteArray contentType; QByteArray body; bool bound; qint64 code; const char *why; };
    const Case cases[] = {
        {"application/json", R"({"errCode":0,"sportId":123})", true, 0, "the server took it"},
        {"application/json", R"({"errCode":5,"errMsg":"x"})", false, 5, "a refusal"},
        {"application/json", R"({"errCode":0})", false, 0, "success without an id"},
        {"text/html", "<html>proxy</html>", false, -1, "not JSON"},
    };
    for (const Case &c : cases) {
        // The handler stays with the server after this pass, so it takes its own copy of the case.
        // Setting the route again replaces the handler of the pass before.
        m_server.route("POST", QStringLiteral("/uploadSportRecord"), [c](const HttpRequestRecord &) {
            return HttpResponse::text(c.body, c.contentType);
        });
        const KorvaTrackInfoPtr record = storedRecord(QString::fromLatin1(c.why));
        // The recorder keeps the results of earlier cases, so the wait looks for growth over this
        // count and accepts either outcome.
        const qsizetype before = m_recorder.done.size() + m_recorder.failed.size();
        SportUploadManager::sharedInstance().uploadSportData(record);
        ASSERT_TRUE(waitUntil([&] { return m_recorder.done.size() + m_recorder.failed.size() > before; })) << c.why;
        const KorvaTrackInfoPtr row = reread(record);
        // Status 2 marks a record as backed up. A row that was not bound has to stay at 0 with no
        // id, so that it can still be uploaded later.
        EXPECT_EQ(row->sportsBackUpMarkStatus(), c.bound ? 2 : 0) << c.why;
        EXPECT_EQ(row->sportId(), c.bound ? 123 : 0) << c.why;
        // A reply with errCode 0 but no id lands here too: it is a failure whose error code is 0,
        // so the code alone does not tell success from failure.
        if (!c.bound) {
            ASSERT_TRUE(m_recorder.errors.last()) << c.why;
            if (c.code >= 0) {
                EXPECT_EQ(m_recorder.errors.last()->code(), c.code) << c.why;
            }
        }
    }
    const QList<HttpRequestRecord> posts = m_server.requestsTo(QStringLiteral("/uploadSportRecord"));
    ASSERT_FALSE(posts.isEmpty());
    // The archive travels as the multipart field Filedata, next to plain fields such as cmdVer and
    // sportId. The first post is the one examined, and its record had no id, so sportId is sent as
    // 0.
    const auto *part = posts.first().part(QStringLiteral("Filedata"));
    ASSERT_TRUE(part);
    EXPECT_EQ(posts.first().parameter(QStringLiteral("cmdVer")), QStringLiteral("2"));
    EXPECT_EQ(posts.first().parameter(QStringLiteral("sportId")), QStringLiteral("0"));
    // The zip reader takes a file name, so the posted bytes go to disk first. The flush is needed
    // because the file is read by name while this object still has it open.
    QTemporaryFile zip;
    ASSERT_TRUE(zip.open());
    zip.write(part->data);
    zip.flush();
    const auto entries = platform::Zip::list(zip.fileName());
    ASSERT_TRUE(entries && entries->size() == 1) << "one KML document in the archive";
    // A temporary name is asked for merely to learn which folder such files live in; the name
    // itself is not used.
    const QString tmp = QFileInfo(LocalFileManager::newTemporaryFileUrlWithPrefix(QStringLiteral("x"))).absolutePath();
    EXPECT_TRUE(QDir(tmp).entryList({QStringLiteral("zip_*"), QStringLiteral("kml_*")}, QDir::Files).isEmpty())
        << "the temporary files are gone";
}

TEST_F(SportUploadTest, RecordsGoInOrderAndCancellingEndsTheRunningOne)
{
    m_server.route("POST", QStringLiteral("/uploadSportRecord"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"sportId", 9}}).held();
    });
    // The first record already has id 44 and the second has none. The held reply keeps the first
    // one running while the second waits behind it.
    const KorvaTrackInfoPtr first = storedRecord(QStringLiteral("first"), 7, 44);
    const KorvaTrackInfoPtr second = storedRecord(QStringLiteral("second"));
    SportUploadManager &uploads = SportUploadManager::sharedInstance();
    uploads.uploadSportData(first);
    uploads.uploadSportData(second);
    // Two records were handed over but one request is at the server, since uploads run one after
    // another.
    ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 1; }));
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/uploadSportRecord")).first().parameter(QStringLiteral("sportId")),
              QStringLiteral("44")) << "a record with an id sends it again";
    EXPECT_EQ(uploads.taskWithLocalTrackId(first->storeID()), first) << "the running one is found";
    EXPECT_EQ(uploads.taskWithLocalTrackId(second->storeID()), second) << "and the queued one";

    // User 7 is still logged in, so the running upload is reported as failed and the queue is
    // emptied. Cancelling after a logout takes another path, in which the record waits for its
    // owner.
    uploads.cancelAllTasks();
    ASSERT_TRUE(waitUntil([&] { return m_recorder.failed.contains(QStringLiteral("first")); }));
    EXPECT_FALSE(uploads.currentTask());
    EXPECT_EQ(uploads.pendingCount(), 0);
    // The second record left the queue without being started, so cancelling the first must not
    // have moved the queue on.
    EXPECT_EQ(m_recorder.started, QStringList{QStringLiteral("first")});
}

TEST_F(SportUploadTest, AnotherAccountsRecordIsNotSent)
{
    const KorvaTrackInfoPtr theirs = storedRecord(QStringLiteral("theirs"), 99);
    SportUploadManager::sharedInstance().uploadSportData(theirs);
    // Waiting for the failure first makes the empty request list a final result; checked straight
    // away it would be empty in any case.
    ASSERT_TRUE(waitUntil([&] { return m_recorder.failed.contains(QStringLiteral("theirs")); }));
    EXPECT_TRUE(m_server.requestsTo(QStringLiteral("/uploadSportRecord")).isEmpty());
}

// An upload belongs to the user under whom it was queued, not to whoever is logged in when its
// files are ready. Here the user changes between the writing of the files and the post, so sending
// it then would put the record into the wrong account.
TEST_F(SportUploadTest, AnUploadInWritingAtLogoutWaitsForItsOwnersNextLogin)
{
    m_server.route("POST", QStringLiteral("/uploadSportRecord"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"sportId", 31}});
    });
    SportUploadManager &uploads = SportUploadManager::sharedInstance();
    // Recorded while nobody was logged in, queued under user 7.
    const KorvaTrackInfoPtr record = storedRecord(QStringLiteral("unowned"), 0);
    uploads.uploadSportData(record);
    // Has to hold straight after the call, because the logout below must come before a request is
    // out.
    ASSERT_EQ(uploads.currentTask(), record) << "its files are being written";
    sport_test::logOut();
    uploads.cancelAllTasks();
    sport_test::logIn(8);
    // Lets the writing finish while user 8 is logged in. The manager then finds that the upload is
    // not this user's and moves the record to the waiting ones.
    uploads.waitForOperationQueue();
    ASSERT_TRUE(waitUntil([&] { return uploads.waitingCount() == 1; }));
    EXPECT_FALSE(uploads.currentTask());
    EXPECT_EQ(uploads.taskWithLocalTrackId(record->storeID()), record)
        << "found, so the next login's backup does not queue it as its own";
    // Resuming under the wrong user must leave the record where it is. The fixed pause after it
    // gives a mistaken post the time to reach the server.
    uploads.resumeWaitingTasks();
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(m_server.requestsTo(QStringLiteral("/uploadSportRecord")).isEmpty()) << "nothing under user 8";
    // The row is untouched: user 8 has not become its creator, and it is not marked as backed up.
    EXPECT_EQ(reread(record)->createrId(), 0);
    EXPECT_EQ(reread(record)->sportsBackUpMarkStatus(), 0);

    sport_test::logIn(7);
    uploads.resumeWaitingTasks();
    ASSERT_TRUE(waitUntil([&] { return m_recorder.done.contains(QStringLiteral("unowned")); }));
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/uploadSportRecord")).size(), 1);
    // The record was stored with creator 0; it takes user 7 as its creator along with the id from
    // the reply.
    EXPECT_EQ(reread(record)->createrId(), 7);
    EXPECT_EQ(reread(record)->sportId(), 31);
    EXPECT_EQ(uploads.waitingCount(), 0);
}

TEST_F(SportUploadTest, AnUploadEndedByLogoutKeepsItsOwnerWhenTheReplyComesLate)
{
    m_server.route("POST", QStringLiteral("/uploadSportRecord"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"sportId", 32}}).held();
    });
    SportUploadManager &uploads = SportUploadManager::sharedInstance();
    const KorvaTrackInfoPtr record = storedRecord(QStringLiteral("in flight"), 0);
    uploads.uploadSportData(record);
    // The request has reached the server, so the login that follows happens between the post and
    // its answer.
    ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 1; }));
    // Another user logs in before the server answers: the id is still the sender's.
    sport_test::logIn(8);
    m_server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return m_recorder.done.contains(QStringLiteral("in flight")); }));
    // The creator written is the user who sent the record, not the one logged in when the reply is
    // read. Taking the current user would give user 7's sport to user 8.
    EXPECT_EQ(reread(record)->createrId(), 7);

    // A logout that cancels the request holds the record back instead of failing it.
    sport_test::logIn(7);
    const KorvaTrackInfoPtr second = storedRecord(QStringLiteral("cancelled"), 0);
    uploads.uploadSportData(second);
    ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 1; }));
    // The logout has to come before the cancel. With its user still logged in, a cancelled upload
    // is reported as failed; with the user gone it goes to the waiting ones.
    sport_test::logOut();
    uploads.cancelAllTasks();
    ASSERT_TRUE(waitUntil([&] { return uploads.waitingCount() == 1; }));
    EXPECT_FALSE(m_recorder.failed.contains(QStringLiteral("cancelled")));
    m_server.releaseHeld();
}

// The server takes the record and the connection drops before the answer: after a restart the
// record is found among the user's records on the server and bound, not posted again.
// Whether the answer was cut, or too large for the engine to read (the worker refuses it, and
// nobody reads it again on the main thread), the post may have made the record: it is looked
// up at the next run, never posted again.
TEST_F(SportUploadTest, APostWhoseAnswerWasLostIsFoundOnTheServerAfterARestart)
{
    // why serves as the trace text and as the record's name. answer builds the damaged reply for
    // the id the server has just given out.
    struct Lost
    {
        const char *why;
        std::function<HttpResponse(qint64 id)> answer;
    };
    const Lost losses[] = {
        {"an answer cut short",
         [](qint64 id) {
             // The answer itself is a success; it is cut after three bytes, so the device never
             // sees the id.
             HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"sportId", id}});
             reply.cutAfter = 3;
             return reply;
         }},
        {"an answer of more values than a reply may hold",
         [](qint64 id) {
             // Well-formed JSON with a valid id, refused for its size alone. The array starts with
             // one zero and gets kMaxValues more, so it is past the limit even before the other
             // values are counted.
             QByteArray body = "{\"errCode\":0,\"sportId\":" + QByteArray::number(id) + ",\"pad\":[0";
             for (int i = 0; i < HttpReplyLimits::kMaxValues; ++i)
                 body += ",0";
             return HttpResponse::text(body + "]}", "application/json");
         }},
    };
    qint64 firstId = 21; // each case its own ids, so that nothing of the last one is found
    for (const Lost &loss : losses) {
    SCOPED_TRACE(loss.why);
    // The new id is firstId plus the number of records already there: 31 + 1 = 32 in the first
    // pass and 41 + 1 = 42 in the second.
    firstId += 10;
    // The counts of one post and one download at the end of a pass hold only if the requests of
    // the pass before are gone.
    m_server.clearRequests();
    QMap<qint64, QByteArray> onServer;
    // Its id is lower than any new one and its content is no archive, so the lookup has to succeed
    // without relying on it.
    onServer.insert(20, QByteArray("an older record's archive"));
    QTemporaryDir scratch;
    // The server keeps the posted document and hands it out as its download archive does.
    auto asDownload = [&scratch](const QByteArray &posted) {
        // The document is taken out under whatever name the upload gave it and zipped again as
        // "kml", the entry name the download side reads.
        const QString in = QDir(scratch.path()).filePath(QStringLiteral("in.zip"));
        const QString out = QDir(scratch.path()).filePath(QStringLiteral("out.zip"));
        QFile file(in);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(posted);
        // Closing writes out the buffered bytes before the zip reader opens the file by its name.
        file.close();
        const auto entries = platform::Zip::list(in);
        EXPECT_TRUE(entries && entries->size() == 1);
        const std::optional<QByteArray> kml = entries && !entries->isEmpty() ? platform::Zip::readEntry(in, entries->first().name) : std::nullopt;
        EXPECT_TRUE(kml);
        // Removes the archive of an earlier post, so what is read back below can only be the new
        // one.
        QFile::remove(out);
        EXPECT_TRUE(platform::Zip::create(out, {{QStringLiteral("kml"), kml.value_or(QByteArray()), {}}}));
        QFile zipped(out);
        return zipped.open(QIODevice::ReadOnly) ? zipped.readAll() : QByteArray();
    };
    m_server.route("POST", QStringLiteral("/uploadSportRecord"), [&](const HttpRequestRecord &r) {
        const qint64 id = firstId + onServer.size();
        // Stored before the answer is made, as on a server whose reply gets lost. A second post
        // would add a third entry, which the size checks below would show.
        onServer.insert(id, asDownload(r.part(QStringLiteral("Filedata")) ? r.part(QStringLiteral("Filedata"))->data : QByteArray()));
        return loss.answer(id);
    });
    // A QMap gives its keys in ascending order, so the ids are listed with the oldest first,
    // although the lookup is expected to start with the newest.
    m_server.route("GET", QStringLiteral("/querySportIds"), [&](const HttpRequestRecord &) {
        QVariantList ids;
        for (qint64 id : onServer.keys())
            ids << id;
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", ids}});
    });
    m_server.route("GET", QStringLiteral("/downloadSportRecord"), [&](const HttpRequestRecord &r) {
        const qint64 id = r.queryValue(QStringLiteral("sportId")).value_or(QString()).toLongLong();
        return HttpResponse::text(onServer.value(id), "application/zip");
    });
    const QString name = QString::fromLatin1(loss.why);
    const KorvaTrackInfoPtr record = storedRecord(name);
    // Its start and length, as a recorded sport has them.
    const KorvaTrackDataPtr data = TrackDataManager::manager()->trackDataForTrack(record);
    ASSERT_TRUE(data);
    data->updateTrackInfoWithDataStatistics();
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackRecord(record));
    // Confirms that the length has reached the row, because the second upload starts from the row
    // read back and not from this object.
    ASSERT_GT(reread(record)->totalMileage(), 100);
    SportUploadManager::sharedInstance().uploadSportData(record);
    // To the device the upload has failed, yet the server now holds two records. This is the state
    // in which simply trying again would create a duplicate.
    ASSERT_TRUE(waitUntil([&] { return m_recorder.failed.contains(name); }, 10000));
    ASSERT_EQ(onServer.size(), 2);
    const qint64 arrived = onServer.lastKey();

    // Drops whatever the manager held in memory. The new one can know of the earlier post only
    // from storage, and it has no delegate until the next line.
    platform::Shared<SportUploadManager>::reset();
    SportUploadManager::sharedInstance().setDelegate(&m_recorder);
    SportUploadManager::sharedInstance().uploadSportData(reread(record));
    ASSERT_TRUE(waitUntil([&] { return m_recorder.done.contains(name); }, 10000));
    // The requests were cleared at the start of the pass, so this count covers both upload calls.
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/uploadSportRecord")).size(), 1) << "not posted a second time";
    EXPECT_EQ(onServer.size(), 2);
    EXPECT_EQ(reread(record)->sportId(), arrived);
    EXPECT_EQ(reread(record)->sportsBackUpMarkStatus(), 2);
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/downloadSportRecord")).size(), 1) << "the newest is read first";
    }
}

// The server took the record and answered, but the device could not store the id: the
// record must not be posted again at the next run, whatever the restart.
TEST_F(SportUploadTest, AnIdTheStoreRefusedIsFoundOnTheServerInsteadOfPostingAgain)
{
    QMap<qint64, QByteArray> onServer;
    m_server.route("POST", QStringLiteral("/uploadSportRecord"), [&](const HttpRequestRecord &r) {
        // The first post gets 51 and a second would get 52, so the id found in the row at the end
        // also tells which post it came from.
        const qint64 id = 51 + onServer.size();
        // Kept as the download hands it out: the posted archive's document, zipped again.
        QTemporaryDir scratch;
        const QString in = QDir(scratch.path()).filePath(QStringLiteral("in.zip"));
        const QString out = QDir(scratch.path()).filePath(QStringLiteral("out.zip"));
        QFile file(in);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(r.part(QStringLiteral("Filedata")) ? r.part(QStringLiteral("Filedata"))->data : QByteArray());
        file.close();
        const auto entries = platform::Zip::list(in);
        const std::optional<QByteArray> kml =
            entries && !entries->isEmpty() ? platform::Zip::readEntry(in, entries->first().name) : std::nullopt;
        EXPECT_TRUE(platform::Zip::create(out, {{QStringLiteral("kml"), kml.value_or(QByteArray()), {}}}));
        QFile zipped(out);
        onServer.insert(id, zipped.open(QIODevice::ReadOnly) ? zipped.readAll() : QByteArray());
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"sportId", id}});
    });
    m_server.route("GET", QStringLiteral("/querySportIds"), [&](const HttpRequestRecord &) {
        QVariantList ids;
        for (qint64 id : onServer.keys())
            ids << id;
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", ids}});
    });
    m_server.route("GET", QStringLiteral("/downloadSportRecord"), [&](const HttpRequestRecord &r) {
        return HttpResponse::text(onServer.value(r.queryValue(QStringLiteral("sportId")).value_or(QString()).toLongLong()),
                                  "application/zip");
    });
    const KorvaTrackInfoPtr record = storedRecord(QStringLiteral("refused id"));
    const KorvaTrackDataPtr data = TrackDataManager::manager()->trackDataForTrack(record);
    ASSERT_TRUE(data);
    data->updateTrackInfoWithDataStatistics();
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackRecord(record));

    const platform::StorePtr store = TrackDataManager::manager()->persistentStoreCoordinator();
    ASSERT_TRUE(store);
    // The trigger aborts updates of the track table, and SQLite undoes the statement that set it
    // off. Inserts and reads go on working, so the rest of the upload runs as usual up to the
    // point where the id is saved.
    auto refuse = [&](bool on) {
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(on ? QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"DBTrackInfo\" "
                                                    "BEGIN SELECT RAISE(ABORT, 'full'); END")
                                   : QStringLiteral("DROP TRIGGER refuseUpdate")));
    };
    // Switched on after the record and its statistics are saved, since saving those would be
    // refused as well.
    refuse(true);
    SportUploadManager::sharedInstance().uploadSportData(record);
    ASSERT_TRUE(waitUntil([&] { return m_recorder.failed.contains(QStringLiteral("refused id")); }));
    // The trigger has to go before the next run, which must be able to store the id it finds.
    refuse(false);
    EXPECT_EQ(reread(record)->sportId(), 0) << "the store has no id";
    EXPECT_EQ(record->sportId(), 0) << "nor the record in memory";
    ASSERT_EQ(onServer.size(), 1);

    // After the reset, the post can be known only from what was written to storage; the record
    // itself carries no id that would give it away.
    platform::Shared<SportUploadManager>::reset();
    SportUploadManager::sharedInstance().setDelegate(&m_recorder);
    SportUploadManager::sharedInstance().uploadSportData(reread(record));
    ASSERT_TRUE(waitUntil([&] { return m_recorder.done.contains(QStringLiteral("refused id")); }, 10000));
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/uploadSportRecord")).size(), 1) << "not posted a second time";
    EXPECT_EQ(onServer.size(), 1);
    EXPECT_EQ(reread(record)->sportId(), 51);
    EXPECT_EQ(reread(record)->sportsBackUpMarkStatus(), 2);
}

// An upload waiting for its owner's next login is still there after a restart.
TEST_F(SportUploadTest, AnUploadWaitingForItsOwnerSurvivesARestart)
{
    m_server.route("POST", QStringLiteral("/uploadSportRecord"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"sportId", 41}});
    });
    const KorvaTrackInfoPtr record = storedRecord(QStringLiteral("for seven"), 0);
    SportUploadManager::sharedInstance().uploadSportData(record);
    // The files are still being written, so the change of user below comes before the post.
    ASSERT_EQ(SportUploadManager::sharedInstance().currentTask(), record);
    // The user changes without a logout or a cancel, so the manager has to notice by itself, once
    // the files are ready, that the upload belongs to someone else.
    sport_test::logIn(8);
    SportUploadManager::sharedInstance().waitForOperationQueue();
    ASSERT_TRUE(waitUntil([&] { return SportUploadManager::sharedInstance().waitingCount() == 1; }));

    platform::Shared<SportUploadManager>::reset();
    SportUploadManager &again = SportUploadManager::sharedInstance();
    again.setDelegate(&m_recorder);
    // Checked without waiting: the new instance has to know its waiting records as soon as it
    // exists. Otherwise a backup started right after the restart could queue the record a second
    // time.
    EXPECT_EQ(again.waitingCount(), 1);
    EXPECT_TRUE(again.taskWithLocalTrackId(record->storeID()));
    sport_test::logIn(7);
    again.resumeWaitingTasks();
    ASSERT_TRUE(waitUntil([&] { return m_recorder.done.contains(QStringLiteral("for seven")); }));
    EXPECT_EQ(reread(record)->sportId(), 41);
    EXPECT_EQ(reread(record)->createrId(), 7);
    EXPECT_EQ(again.waitingCount(), 0);
    // A second restart shows that the finished upload was also removed from storage. If it had
    // left only the memory, it would turn up here as waiting again.
    platform::Shared<SportUploadManager>::reset();
    EXPECT_EQ(SportUploadManager::sharedInstance().waitingCount(), 0) << "nothing is left to wait";
}

// Keeps the last answer of each kind of request. calls counts both kinds, because the ids may be
// invalid after a failure and so cannot tell that an answer has come.
class AssistRecorder : public QObject, public SportAssistObjectDelegate
{
public:
    void deleteSportRecord(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &r) override
    {
        deleted = ids;
        deleteError = r.error();
        ++calls;
    }
    void querySportIdList(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &r) override
    {
        listed = ids;
        listError = r.error();
        ++calls;
    }
    QVariant deleted, listed;
    std::optional<KRError> deleteError, listError;
    int calls = 0;
};

// Two requests run at the same time, one refused and one answered. The refusal's error must reach
// the delete callback alone and leave the list's result clean.
TEST_F(SportUploadTest, SportRequestsReportTheirErrorsToTheCaller)
{
    m_server.route("GET", QStringLiteral("/deleteSportRecord"), [](const HttpRequestRecord &r) {
        // The ids go into the query as one bracketed list, so 3 and 4 become [3,4]. The check sits
        // in the handler and runs when the request arrives.
        EXPECT_EQ(r.queryValue(QStringLiteral("sportIds")), QStringLiteral("[3,4]"));
        return HttpResponse::json(QVariantMap{{"errCode", 12}, {"errMsg", "not yours"}});
    });
    m_server.route("GET", QStringLiteral("/querySportIds"), [](const HttpRequestRecord &r) {
        EXPECT_EQ(r.queryValue(QStringLiteral("uid")), QStringLiteral("7"));
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", QVariantList{1, 2}}});
    });
    AssistRecorder recorder;
    // Declared after the recorder, so it is destroyed first and its delegate exists for as long as
    // it does.
    SportAssistObject requests(&recorder);
    requests.deleteSportRecordWithIds({3, 4});
    requests.querySportIdListWithUserId(7);
    // Waits for both answers, whichever comes first.
    ASSERT_TRUE(waitUntil([&] { return recorder.calls == 2; }));
    ASSERT_TRUE(recorder.deleteError);
    EXPECT_EQ(recorder.deleteError->code(), 12);
    EXPECT_EQ(recorder.deleteError->message(), QStringLiteral("not yours"));
    // A refused request hands over no ids, so the caller has to look at the error before using
    // them.
    EXPECT_FALSE(recorder.deleted.isValid());
    EXPECT_FALSE(recorder.listError);
    EXPECT_EQ(recorder.listed.toList().size(), 2);
}

} // namespace
