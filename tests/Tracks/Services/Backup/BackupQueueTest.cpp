/*
 * Runs track backups end to end against the fixture's loopback server and its track store. The
 * usual path is to save a track, script the server's answer to /uptrack, hand the track to the
 * queue and wait until the row read back from the store shows the expected state. Only then are
 * the recorded requests, the stored ids and the files on disk compared, because the work goes on
 * asynchronously. A held reply keeps one backup running while the test acts on the queue. The last
 * test drives the separate upload manager, whose tasks remember the login they were made for.
 */
#include "Tracks/Services/Backup/BackupFixture.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Zip.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Backup/TrackExperienceHooks.h"
#include "Tracks/Services/Backup/TrackUploadManager.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"

#include <QDir>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

// Starts each test logged in as user 7, so a track stored with creator 7 belongs to the login and
// one stored with creator 99 does not.
class BackupQueueTest : public BackupTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first: it makes the home, its folders and the network kind that the
        // backups rely on.
        BackupTest::SetUp();
        logIn(7);
    }
    TrackBackUpManager &queue() { return TrackBackUpManager::sharedInstance(); }
};

// Two marks with device photos must give two /f/upfile requests and one /uptrack post, and the id
// from the reply must end up in the stored row. A second backup of the same track then shows what
// is reused: the photos' file ids and the track id.
TEST_F(BackupQueueTest, AttachmentsFirstThenZippedKmlAndTheServerIdComesBack)
{
    acceptBackups(123);
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("ridge"), 7,
                                               {mark(QStringLiteral("a"), 10, localPhoto("photo-a"), 1),
                                                mark(QStringLiteral("b"), 20, localPhoto("photo-b"), 2)});
    const KorvaTrackInfoPtr info = data->trackInfo();
    info->setUploadattAchment(true);
    int successNotes = 0;
    // The token is kept because the observer captures locals of this test by reference and has to
    // be removed before they go away.
    const auto token = platform::NotificationCenter::defaultCenter().observe<BackUpOneTrackSuccessNote>(
        [&](const BackUpOneTrackSuccessNote &note) {
            // Adds 1 only for a note about this very track. The pointers are tested first, so a
            // note without data or summary counts as 0.
            successNotes += note.trackData && note.trackData->trackInfo() && note.trackData->trackInfo()->storeID() == info->storeID();
        });

    // An empty string means the queue took the track; a refusal comes back as text.
    EXPECT_TRUE(queue().addTrackBackUpTaskForTrack(info).isEmpty());
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));

    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/upfile")).size(), 2);
    const QList<HttpRequestRecord> posts = server().requestsTo(QStringLiteral("/uptrack"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().parameter(QStringLiteral("cmdVer")), QStringLiteral("2"));
    // A trackId of 0 asks the server to make a new track; a later post with a real id updates that
    // one.
    EXPECT_EQ(posts.first().parameter(QStringLiteral("trackId")), QStringLiteral("0"));
    ASSERT_TRUE(posts.first().part(QStringLiteral("Filedata")));
    EXPECT_EQ(posts.first().part(QStringLiteral("Filedata"))->contentType, QStringLiteral("application/octet-stream"));
    // The row is fetched again by its store id, so this proves the id was saved and not merely set
    // on the summary in memory.
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 123);
    EXPECT_FLOAT_EQ(TrackBackupProgress::uploadProgress(info), 1.0f);
    EXPECT_EQ(successNotes, 1) << "a first backup with attachments is announced once";

    // The marks now carry the server's file ids, so a second backup sends no file again.
    const TrackMarkListPtr marks = store()->placeMarksForTrack(info);
    ASSERT_TRUE(marks && marks->size() == 2);
    for (const TrackPointDataPtr &m : *marks)
        EXPECT_NE(KorvaFileInfo::fromArchive(*m->fileInfo())->fileID(), 0);
    queue().startBackUpTrack(info, true);
    // The row still says backed up from the first run, so waiting for the state alone could return
    // before the second post is made. The request count is awaited first for that reason.
    ASSERT_TRUE(eventually([&] { return server().requestsTo(QStringLiteral("/uptrack")).size() == 2; }));
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/upfile")).size(), 2);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).last().parameter(QStringLiteral("trackId")),
              QStringLiteral("123"));
    // acceptBackups counts up and answers this second post with 124, so a row that still holds 123
    // shows the reply did not replace the known id.
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 123) << "a known id is kept";
    EXPECT_EQ(successNotes, 1) << "a track that had an id is not announced again";
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// A reply settles a backup only if it is a JSON object that reports success and carries a non-zero
// id. Each case breaks one of these conditions and must leave the track failed and without an id.
TEST_F(BackupQueueTest, RepliesThatDoNotNameTheTrackFailIt)
{
    // The reason doubles as the stored track's name and as the message when an expectation fails.
    struct Case { QByteArray contentType; QByteArray body; const char *why; };
    const Case cases[] = {
        {"application/json", R"({"errCode":0})", "success without an id"},
        {"application/json", R"({"errCode":0,"trackId":0})", "an id of 0"},
        {"application/json", R"({"errCode":3,"errMsg":"quota","trackId":5})", "a refusal"},
        {"text/html", "<html>gateway</html>", "not JSON at all"},
        {"application/json", R"([1,2])", "JSON but no object"},
    };
    for (const Case &c : cases) {
        // Routing the same path again replaces the answer for the next round. The handler copies
        // the case, so it does not lean on the loop variable.
        server().route("POST", QStringLiteral("/uptrack"), [c](const HttpRequestRecord &) {
            return HttpResponse::text(c.body, c.contentType);
        });
        const KorvaTrackInfoPtr info = storedTrack(QString::fromLatin1(c.why), 7)->trackInfo();
        queue().addTrackBackUpTaskForTrack(info);
        EXPECT_TRUE(waitForState(info, TrackBackUpManager::kStateFailed)) << c.why;
        // The refusal carries trackId 5, so a stored 0 there also shows that an id next to an
        // error code is not taken.
        EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 0) << c.why;
    }
}

// One post is held while two more tracks queue up behind it. After its refusal the queue must go
// on, newest before older: the second call answers 502 and the third 503, so the smaller id tells
// which track went first.
TEST_F(BackupQueueTest, QueuedTracksGoOneAtATimeLatestEndFirstWhateverTheOutcome)
{
    // Each backup that went through is rewarded once, a failed one not.
    struct BackupRewards
    {
        std::atomic<int> count{0};
        BackupRewards() { TrackExperienceHooks::install([this] { ++count; }, {}); }
        // The hook captures this object, so it is taken out again before the object is destroyed.
        ~BackupRewards() { TrackExperienceHooks::install({}, {}); }
    } rewards;
    int calls = 0;
    server().route("POST", QStringLiteral("/uptrack"), [&](const HttpRequestRecord &) {
        ++calls;
        // The first answer is a refusal and is held, which keeps that backup running until the
        // test releases it.
        if (calls == 1)
            return HttpResponse::json(QVariantMap{{"errCode", 9}, {"errMsg", "busy"}}).held();
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", 500 + calls}});
    });
    // The points of a stored track span 40 seconds, so with these offsets the three tracks end 40,
    // 140 and 940 seconds after the fixture time.
    const KorvaTrackInfoPtr first = storedTrack(QStringLiteral("first"), 7, {}, 0)->trackInfo();
    const KorvaTrackInfoPtr older = storedTrack(QStringLiteral("older"), 7, {}, 100)->trackInfo();
    const KorvaTrackInfoPtr newest = storedTrack(QStringLiteral("newest"), 7, {}, 900)->trackInfo();
    queue().addTrackBackUpTaskForTrack(first);
    // The first post must be at the server before the others are added; otherwise the queue could
    // still choose among all three.
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    queue().addTrackBackUpTaskForTrack(older);
    queue().addTrackBackUpTaskForTrack(newest);
    EXPECT_EQ(storedState(older), TrackBackUpManager::kStateQueued);
    EXPECT_EQ(storedState(newest), TrackBackUpManager::kStateQueued);

    queue().resumUnfinishedTasks(); // the running backup is live: nothing starts twice
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 1);

    server().releaseHeld();
    ASSERT_TRUE(waitForState(first, TrackBackUpManager::kStateFailed));
    // The older track goes last, so once it is backed up the newest must be too, and its state can
    // be read without another wait.
    ASSERT_TRUE(waitForState(older, TrackBackUpManager::kStateBackedUp));
    EXPECT_EQ(storedState(newest), TrackBackUpManager::kStateBackedUp);
    const KorvaTrackInfoPtr newestRow = store()->trackFromURIRepresentation(newest->storeID());
    const KorvaTrackInfoPtr olderRow = store()->trackFromURIRepresentation(older->storeID());
    EXPECT_LT(newestRow->trackId(), olderRow->trackId()) << "the latest ended track went first";
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 3);
    // Three posts, one refused: two rewards.
    EXPECT_EQ(rewards.count.load(), 2);
}

// A backup earns for the user's own recordings and imports, whether the queue or a choice
// screen sent it; drawn, merged and downloaded tracks earn nothing.
TEST_F(BackupQueueTest, OnlyRecordedAndImportedTracksEarnWhicheverWayTheyWentUp)
{
    struct BackupRewards
    {
        std::atomic<int> count{0};
        BackupRewards() { TrackExperienceHooks::install([this] { ++count; }, {}); }
        ~BackupRewards() { TrackExperienceHooks::install({}, {}); }
    } rewards;
    acceptBackups();
    struct Case { qint8 source; bool earns; const char *why; };
    const Case cases[] = {{0, true, "recorded"}, {1, false, "drawn"}, {2, false, "merged"},
                          {3, false, "downloaded"}, {4, true, "imported"}};
    for (const Case &c : cases) {
        // Each source goes up both ways on a freshly stored track, so no run meets an id or a
        // state left by the one before.
        for (const bool queued : {true, false}) {
            const KorvaTrackDataPtr data = storedTrack(QString::fromLatin1(c.why), 7);
            // storedTrack has already saved the track, so the changed source type needs a second
            // save before the data is loaded back from the store.
            data->trackInfo()->setSourceType(c.source);
            ASSERT_TRUE(store()->saveTrackRecord(data->trackInfo()));
            const int before = rewards.count.load();
            if (queued) {
                queue().addTrackBackUpTaskForTrack(data->trackInfo());
            } else {
                // Goes round the queue and passes the loaded data straight to the upload.
                TrackBackUpManager::backUpTrackData(store()->trackDataForTrack(data->trackInfo()), {}, {}, true);
            }
            ASSERT_TRUE(waitForState(data->trackInfo(), TrackBackUpManager::kStateBackedUp)) << c.why;
            // The counter runs on through all ten uploads, so only its growth since this one began
            // is compared.
            EXPECT_EQ(rewards.count.load() - before, c.earns ? 1 : 0)
                << c.why << (queued ? " through the queue" : " from a choice screen");
        }
    }
}

// The total is the three photos plus the track document, so 4. The photo that already has a server
// id counts as done from the start, which gives 1 / 4 = 0.25 before anything is sent.
TEST_F(BackupQueueTest, ProgressCountsTheFilesAlreadyOnTheServerAndNeverPassesOne)
{
    std::optional<QVariantMap> onServer = KorvaFileInfo::initWithFileId(77, 0)->encode();
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("three photos"), 7,
                                               {mark("a", 10, localPhoto(QByteArray(4000, 'a')), 1),
                                                mark("b", 20, onServer, 2),
                                                mark("c", 30, localPhoto(QByteArray(4000, 'c')), 3)});
    const KorvaTrackInfoPtr info = data->trackInfo();
    info->setTrackData(data);
    EXPECT_EQ(TrackBackupProgress::needToUploadFileCount(info), 4);
    EXPECT_EQ(TrackBackupProgress::uploadedFileCount(info), 1);
    // The state is set on the summary only and not saved; the backup itself starts further down.
    info->setTrackBackUpMarkStatus(TrackBackUpManager::kStateRunning);
    EXPECT_FLOAT_EQ(TrackBackupProgress::uploadProgress(info), 0.25f);

    acceptBackups();
    QList<float> seen;
    TrackBackupProgress::addObserver(info, [&](const KorvaTrackInfoPtr &changed, const QString &key) {
        if (key == kUploadProgressKey)
            seen.append(TrackBackupProgress::uploadProgress(changed));
    });
    info->setUploadattAchment(true);
    queue().addTrackBackUpTaskForTrack(info);
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/upfile")).size(), 2) << "the file on the server is not sent";
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_FLOAT_EQ(seen.last(), 1.0f);
    // The file already on the server sets the floor: no reported value may fall back below 0.25 or
    // go beyond 1.
    for (float p : seen) {
        EXPECT_GE(p, 0.25f);
        EXPECT_LE(p, 1.0f);
    }
}

// The first post is held with a successful answer, id 41, and its track is removed meanwhile. The
// waiting track must go up without that answer, and the late success must not bring the removed
// backup back.
TEST_F(BackupQueueTest, ARemovedBackupStaysRemovedAndTheNextOneStartsOnce)
{
    int calls = 0;
    server().route("POST", QStringLiteral("/uptrack"), [&](const HttpRequestRecord &) {
        ++calls;
        HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", 40 + calls}});
        return calls == 1 ? reply.held() : reply;
    });
    const KorvaTrackInfoPtr running = storedTrack(QStringLiteral("running"), 7, {}, 0)->trackInfo();
    const KorvaTrackInfoPtr waiting = storedTrack(QStringLiteral("waiting"), 7, {}, 50)->trackInfo();
    queue().addTrackBackUpTaskForTrack(running);
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    queue().addTrackBackUpTaskForTrack(waiting);

    queue().removeBackUpTaskForTrack(running);
    ASSERT_TRUE(waitForState(waiting, TrackBackUpManager::kStateBackedUp));
    server().releaseHeld();
    // Lets the late reply run through the event loop and the worker queues, so that any effect it
    // had would show in the checks below.
    QCoreApplication::processEvents();
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(storedState(running), TrackBackUpManager::kStateNone);
    // One post for each track: the removed one was not started again.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 2);
}

// The states are written straight into the rows and no upload runs, so the reset is seen to reach
// queued, failed and paused tracks alike.
TEST_F(BackupQueueTest, StopAllResetsEveryUnfinishedStateAndRefusesTracksNotStored)
{
    const KorvaTrackInfoPtr a = storedTrack(QStringLiteral("a"), 7)->trackInfo();
    const KorvaTrackInfoPtr b = storedTrack(QStringLiteral("b"), 7)->trackInfo();
    const KorvaTrackInfoPtr c = storedTrack(QStringLiteral("c"), 7)->trackInfo();
    a->setTrackBackUpMarkStatus(TrackBackUpManager::kStateQueued);
    b->setTrackBackUpMarkStatus(TrackBackUpManager::kStateFailed);
    c->setTrackBackUpMarkStatus(TrackBackUpManager::kStatePaused);
    for (const auto &info : {a, b, c})
        EXPECT_TRUE(store()->saveTrackRecord(info));
    queue().stopAllBackUpTasks();
    for (const auto &info : {a, b, c})
        EXPECT_EQ(storedState(info), TrackBackUpManager::kStateNone);

    // A summary that was never saved has no row in the store. The queue answers with this exact
    // text instead of the empty string that means accepted.
    EXPECT_EQ(queue().addTrackBackUpTaskForTrack(KorvaTrackInfo::create()), QStringLiteral("改轨迹不存在本地轨迹列表"));
}

TEST_F(BackupQueueTest, AnotherUsersTrackIsNeverSentUnderThisLogin)
{
    // The server would accept a post, so its absence comes from the queue's own check of creator
    // 99 against login 7.
    acceptBackups();
    const KorvaTrackInfoPtr theirs = storedTrack(QStringLiteral("theirs"), 99)->trackInfo();
    queue().addTrackBackUpTaskForTrack(theirs);
    ASSERT_TRUE(waitForState(theirs, TrackBackUpManager::kStateFailed));
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/uptrack")).isEmpty());
}

} // namespace

namespace {

// Until the store holds a mark's new file id the mark keeps its own photo, and once it does
// the photo lives at the id's path only.
TEST_F(BackupQueueTest, AnUploadedPhotoMovesOnlyOnceTheMarkNamingItIsStored)
{
    acceptBackups(321);
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("gully"), 7, {mark(QStringLiteral("a"), 10, localPhoto("photo-a"), 1)});
    const KorvaTrackInfoPtr info = data->trackInfo();
    info->setUploadattAchment(true);
    // The path of the marks file on disk, needed both to block its writing and to read it back
    // later.
    const QString marksFile = TrackDataManager::placeMarksCachePathForTrackFileName(
        store()->fileNameForTrackOfStoreID(info->storeID()));
    // Held across the failed backup, so the checks after it look at the same mark object the store
    // handed out before.
    const TrackPointDataPtr photoMark = store()->placeMarksForTrack(info)->first();
    const QString local = KorvaFileInfo::fromArchive(*photoMark->fileInfo())->filePath();
    ASSERT_TRUE(QFile::exists(local));

    // A folder where the marks file goes makes every write of the marks fail.
    ASSERT_TRUE(QFile::remove(marksFile));
    ASSERT_TRUE(QDir().mkpath(marksFile));
    EXPECT_TRUE(queue().addTrackBackUpTaskForTrack(info).isEmpty());
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateFailed));
    // The photo did go up, but its new id could not be stored, so the backup stops before the
    // track is posted.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/upfile")).size(), 1);
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/uptrack")).isEmpty());
    const KorvaFileInfoPtr kept = KorvaFileInfo::fromArchive(*photoMark->fileInfo());
    EXPECT_EQ(kept->fileID(), 0) << "the mark is still waiting for its upload";
    EXPECT_EQ(kept->filePath(), local);
    EXPECT_TRUE(QFile::exists(local));

    // With the folder gone the marks can be written again, and the retry can go through.
    ASSERT_TRUE(QDir(marksFile).removeRecursively());
    queue().startBackUpTrack(info, true);
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    // Read from the file itself and not through the store, so the checks cover what was really
    // written. An unreadable file becomes an empty list and fails the size check.
    const TrackPointDataList stored = trackfiles::readPlaceMarks(marksFile).value_or(TrackPointDataList());
    ASSERT_EQ(stored.size(), 1);
    const KorvaFileInfoPtr adopted = KorvaFileInfo::fromArchive(*stored.first()->fileInfo());
    EXPECT_NE(adopted->fileID(), 0);
    EXPECT_EQ(adopted->storedPath(), LocalFileManager::pathForFileId(adopted->fileID(), 0));
    EXPECT_TRUE(QFile::exists(adopted->storedPath()));
    // The photo was moved, not copied: it exists at the path for its id and no longer at its first
    // place.
    EXPECT_FALSE(QFile::exists(local));
}

} // namespace

namespace {

// The second upload queue sends a track only under the login it was queued for: across a
// logout and another user's login it waits, and it goes at its owner's next login.
TEST_F(BackupQueueTest, AQueuedUploadWaitsForItsOwnersNextLogin)
{
    acceptBackups(77);
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("mine"), 7)->trackInfo();
    // Made while user 7 is logged in, which is where the task gets its owner.
    const TrackUploadTaskPtr task = TrackUploadTask::taskFromTrackData(info);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->owner, 7);

    logOut();
    logIn(8);
    TrackUploadManager &uploads = TrackUploadManager::sharedInstance();
    uploads.addTask(task);
    // The fixture's logIn only swaps the session and posts nothing, so the test posts the note
    // that announces a finished login.
    platform::NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
    platform::Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/uptrack")).isEmpty()) << "never under another login";
    EXPECT_EQ(task->state(), TrackUploadTask::kStateHeld);
    EXPECT_EQ(uploads.taskWithLocalTrackId(info->storeID()), task) << "it waits, not fails";

    // Kept across launches with its owner.
    platform::Shared<TrackUploadManager>::reset();
    // After the reset this is another object, loaded from what was kept. The rest of the test has
    // to follow it and not the old task.
    const TrackUploadTaskPtr restored = TrackUploadManager::sharedInstance().taskWithLocalTrackId(info->storeID());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->owner, 7);

    logOut();
    logIn(7);
    platform::NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
    ASSERT_TRUE(eventually([&] {
        platform::Dispatch::waitForGlobalQueues(50);
        return restored->state() == TrackUploadTask::kStateFinished;
    }));
    ASSERT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 1);
    // The authCode is built from the user id, so it shows which login the request really went out
    // under.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).first().parameter(QStringLiteral("authCode")).value_or(QString()),
              QStringLiteral("session-code-7"));
    const KorvaTrackInfoPtr stored = store()->trackFromURIRepresentation(info->storeID());
    EXPECT_EQ(stored->trackId(), 77);
    EXPECT_EQ(stored->createrId(), 7);
}

} // namespace
