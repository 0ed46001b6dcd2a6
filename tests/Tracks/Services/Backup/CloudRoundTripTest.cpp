/*
 * Plays out backups that are cut off, restarted or fetched again on a second device. A reply that
 * is cut or held leaves the client unsure whether its post arrived. The tests then set the stored
 * state back to queued, or leave it running, and call resumUnfinishedTasks, as a later launch
 * would. The client has to settle the open post first: it looks for the track in /reqmytracks and
 * takes its id, or posts again when the track is missing. Requests are counted along with the
 * final states, since a second copy on the server would not show in the local row.
 */
#include "Tracks/Services/Backup/BackupFixture.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/Zip.h"
#include "Platform/UI/Application.h"
#include "Points/Services/Backup/AutoUploadInterestPoint.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Backup/UploadedTrackLookup.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "support/TestZip.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

// Adds a second home to the fixture, so one test can play two devices that share a server.
class CloudRoundTripTest : public BackupTest
{
protected:
    void TearDown() override
    {
        // The base class finishes with the environment before the folder under it is deleted.
        BackupTest::TearDown();
        m_secondHome.reset();
    }

    // Moves the test to a new, empty home: another device of the same user.
    void switchToSecondHome()
    {
        // Work still under way must end and the shared objects must go before the home changes, so
        // that nothing from the first device carries on in the second.
        platform::Dispatch::waitForGlobalQueues();
        QCoreApplication::processEvents();
        platform::SharedRegistry::resetAll();
        m_secondHome = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_secondHome->isValid());
        QString error;
        ASSERT_TRUE(platform::Paths::setHome(m_secondHome->path(), &error)) << error.toStdString();
        // Both homes talk to the same server, which is how the photo sent by the first device can
        // be fetched by the second.
        pointEnvironmentAt(server());
        // The new home is empty, so its folders have to be made again before anything is stored
        // there.
        prepareHome();
    }

    // Owns the folder; resetting it deletes the folder with its contents.
    std::unique_ptr<QTemporaryDir> m_secondHome;
};

// Follows one recording all the way: made without a login, sent up after one, fetched into an
// empty home and compared point by point with the original.
TEST_F(CloudRoundTripTest, ARecordingBackedUpAfterLoginComesBackWhole)
{
    SettingManager::defaultManager().setTrackAutoBackup(true);
    acceptBackups(4242);
    const QByteArray photo("a photo taken on the ridge");
    // Creator 0 stands for a track recorded with no user logged in.
    const KorvaTrackDataPtr original =
        storedTrack(QStringLiteral("ridge walk"), 0, {mark(QStringLiteral("summit"), 80, localPhoto(photo), 3)});
    // Recorded while nobody was logged in; the login that follows backs it up.
    logIn(7);
    // The helper has to exist before the note is posted, or there is nobody to hear it.
    AutoBackupHelper::sharedInstance();
    platform::NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
    ASSERT_TRUE(waitForState(original->trackInfo(), TrackBackUpManager::kStateBackedUp));
    ASSERT_EQ(m_uploadedZips.size(), 1);
    const QByteArray sentZip = m_uploadedZips.first();
    ASSERT_EQ(server().requestsTo(QStringLiteral("/f/upfile")).size(), 1);

    // The server keeps the document and the photo and hands the document out as the entry
    // "kml"; the second device fetches both.
    const QString sentPath = QDir(home()).filePath(QStringLiteral("sent.zip"));
    // The zip functions work on a path, so the received bytes are written to a file, which is
    // closed before it is read.
    QFile sentFile(sentPath);
    ASSERT_TRUE(sentFile.open(QIODevice::WriteOnly));
    sentFile.write(sentZip);
    sentFile.close();
    const auto entries = platform::Zip::list(sentPath);
    ASSERT_TRUE(entries && entries->size() == 1) << "one document in the upload";
    EXPECT_TRUE(entries->first().name.endsWith(QStringLiteral(".kml")));
    const std::optional<QByteArray> sentKml = platform::Zip::readEntry(sentPath, entries->first().name);
    ASSERT_TRUE(sentKml);
    const QString servedPath = QDir(home()).filePath(QStringLiteral("served.zip"));
    // Packs the same document again under the entry name the download uses, leaving its content
    // untouched.
    testing_support::writeRawZip(servedPath, {{"kml", *sentKml}});
    QFile servedFile(servedPath);
    ASSERT_TRUE(servedFile.open(QIODevice::ReadOnly));
    const QByteArray served = servedFile.readAll();
    EXPECT_EQ(platform::Zip::readEntry(servedPath, QStringLiteral("kml")), sentKml) << "what comes back is what went";
    // The handler holds the archive's bytes themselves, so the answer does not depend on files in
    // the first home.
    server().route("GET", QStringLiteral("/downtrack2"), [served](const HttpRequestRecord &) {
        return HttpResponse::text(served, "application/zip");
    });
    switchToSecondHome();
    logIn(7);
    // Stands in for a row of the cloud list: the id, name, mark count and creator are all the
    // download gets to start from.
    KorvaTrackInfoPtr cloud = KorvaTrackInfo::create();
    cloud->setTrackId(4242);
    cloud->setTrackName(QStringLiteral("ridge walk"));
    cloud->setMarkPointCount(1);
    cloud->setCreaterId(7);
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(cloud, true));
    // The download is finished when the new store knows a track with the server's id.
    ASSERT_TRUE(eventually([] { return TrackDataManager::manager()->trackInfoByTrackOrSportID(4242, 1) != nullptr; }));
    const KorvaTrackInfoPtr local = store()->trackInfoByTrackOrSportID(4242, 1);
    const KorvaTrackDataPtr copy = store()->trackDataForTrack(local);
    ASSERT_TRUE(copy);
    EXPECT_EQ(local->trackBackUpMarkStatus(), 2);
    // The same number the queue tests list as downloaded, so this copy would earn nothing if it
    // were backed up.
    EXPECT_EQ(local->sourceType(), 3);
    EXPECT_FALSE(QFile::exists(TrackDownloadManager::taskArchivePath())) << "the list file goes with its last task";

    // The original is still held in memory, although its store and its home are gone.
    const TrackSegmentList &a = original->trackSegments();
    const TrackSegmentList &b = copy->trackSegments();
    ASSERT_EQ(a.size(), b.size());
    // Positions, altitudes and speeds may lose a little in the document's text, so they get
    // tolerances; 1e-6 degrees of latitude is about 0.11 m. Times are whole seconds and have to
    // come back unchanged.
    for (qsizetype s = 0; s < a.size(); ++s) {
        ASSERT_EQ(a[s].pointCount(), b[s].pointCount());
        for (quint64 i = 0; i < a[s].pointCount(); ++i) {
            const TrackPointRecord p = a[s].pointAtIndex(i), q = b[s].pointAtIndex(i);
            EXPECT_NEAR(p.latitude, q.latitude, 1e-6) << i;
            EXPECT_NEAR(p.longitude, q.longitude, 1e-6) << i;
            EXPECT_NEAR(p.altitude, q.altitude, 0.05) << i;
            EXPECT_DOUBLE_EQ(p.time, q.time) << i;
            EXPECT_NEAR(p.speed, q.speed, 0.01) << i;
        }
    }
    ASSERT_EQ(copy->placeMarks().size(), 1);
    const TrackPointDataPtr summit = copy->placeMarks().first();
    EXPECT_EQ(summit->name(), QStringLiteral("summit"));
    ASSERT_TRUE(summit->fileInfo());
    const KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(*summit->fileInfo());
    ASSERT_FALSE(file->filePath().isEmpty()) << "the photo came with the track";
    QFile stored(file->filePath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The bytes are compared, so a file that merely exists at the path is not enough.
    EXPECT_EQ(stored.readAll(), photo);
}

// A post whose answer is cut may still have made the track on the server: the retry finds it
// in the user's cloud list and takes its id instead of posting a second copy.
TEST_F(CloudRoundTripTest, ADroppedConnectionIsRetriedWithoutSendingAnythingTwice)
{
    logIn(7);
    const KorvaTrackInfoPtr info =
        storedTrack(QStringLiteral("pass"), 7, {mark("a", 10, localPhoto("one"), 1), mark("b", 20, localPhoto("two"), 2)})
            ->trackInfo();
    // The cloud builds its list entry from this summary's name, length and times, which lets the
    // retry recognise the track. Its first id is 55.
    const std::shared_ptr<Cloud> cloud = serveCloud(info);
    // The entry is already in the list when the reply is shaped, so the server has the track even
    // though the client gets only three bytes of the answer. The post counter goes up first, so
    // only the first post is affected.
    cloud->shapeReply = [cloud](HttpResponse reply) {
        if (cloud->posts > 1)
            return reply;
        reply.cutAfter = 3; // the connection drops in the middle of the reply
        return reply.held();
    };
    info->setUploadattAchment(true);
    TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(info);
    // Makes sure the post has arrived and is unanswered before the app is told it became active.
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));

    // Coming back to the foreground while the reply is awaited restarts nothing.
    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidBecomeActiveNotification);
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    QCoreApplication::processEvents();
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 1);

    server().releaseHeld();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateFailed));

    // The user retries from the list, this time from the next launch: queued, then resumed.
    platform::Shared<TrackBackUpManager>::reset();
    // The new queue learns what to do from the stored rows, so the state is saved and not just set
    // on the summary.
    info->setTrackBackUpMarkStatus(TrackBackUpManager::kStateQueued);
    EXPECT_TRUE(store()->saveTrackRecord(info));
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    EXPECT_EQ(cloud->tracks.size(), 1) << "the server keeps the track once";
    // Still the one post from before: the retry took id 55 from the list.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 1);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/upfile")).size(), 2) << "the photos went up once";
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 55);

    // Later backups of the track update it under that id.
    info->setTrackBackUpMarkStatus(TrackBackUpManager::kStateQueued);
    EXPECT_TRUE(store()->saveTrackRecord(info));
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    // The last backup had an id to send, so it posted directly. The single list request belongs to
    // the retry.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/reqmytracks")).size(), 1) << "only the unsettled post is looked up";
    // A post that names an existing id adds no entry to the cloud.
    EXPECT_EQ(cloud->tracks.size(), 1);
}

// When the cut post had not reached the server the retry posts it; when the list cannot be
// had the retry sends nothing and fails, to be tried again.
TEST_F(CloudRoundTripTest, AnUnsettledPostIsPostedAgainOnlyWhenTheCloudListShowsItMissing)
{
    logIn(7);
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("lost on the way"), 7)->trackInfo();
    const std::shared_ptr<Cloud> cloud = serveCloud(info);
    cloud->shapeReply = [cloud](HttpResponse reply) {
        if (cloud->posts > 1)
            return reply;
        // Runs after the entry for id 55 was added, so clearing the list makes it look as if the
        // post never arrived.
        cloud->tracks.clear(); // the server never stored it
        reply.cutAfter = 3;
        return reply;
    };
    TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(info);
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateFailed));

    // With the list answering 500 the client cannot tell whether the track exists, so it must fail
    // without posting.
    server().route("*", QStringLiteral("/reqmytracks"), [](const HttpRequestRecord &) { return HttpResponse::text("down", "text/plain", 500); });
    info->setTrackBackUpMarkStatus(TrackBackUpManager::kStateQueued);
    EXPECT_TRUE(store()->saveTrackRecord(info));
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateFailed));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 1) << "nothing posted blind";

    // Now the list can be read and is empty, which is the proof of absence the retry needs before
    // it posts again.
    server().route("*", QStringLiteral("/reqmytracks"), [cloud](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"TrackSimpleInfo", cloud->tracks}});
    });
    info->setTrackBackUpMarkStatus(TrackBackUpManager::kStateQueued);
    EXPECT_TRUE(store()->saveTrackRecord(info));
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 2);
    EXPECT_EQ(cloud->tracks.size(), 1);
    // Id 55 was used up by the post that was wiped, so the second post gets 56.
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 56);
}

// The lost post's track is found by its start and length, whatever name the server shows, on
// any page of the list newer than the first post; pages older than it are not read.
TEST_F(CloudRoundTripTest, AnUnsettledPostIsFoundOnALaterPageUnderAnotherName)
{
    logIn(7);
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("a long name the server shortens"), 7)->trackInfo();
    const std::shared_ptr<Cloud> cloud = serveCloud(info);
    // Each reply is cut, but the cloud has stored the track by then, so the list holds it under id
    // 55.
    cloud->shapeReply = [](HttpResponse reply) {
        reply.cutAfter = 3;
        return reply;
    };
    TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(info);
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateFailed));
    ASSERT_EQ(cloud->tracks.size(), 1);
    // Taken after the failed post, so the arrived entry does not count as older than it.
    const qint64 postedAt = platform::Clock::now().toMSecsSinceEpoch();
    // A copy of the real entry with only the name changed and a record time added; start and
    // length stay as they were and are what the search has to go by.
    QVariantMap arrived = cloud->tracks.first().toMap();
    arrived.insert("name", QStringLiteral("a long name"));
    arrived.insert("recordTime", postedAt);
    // Thirty tracks sent from another device since, then the arrived one, then older ones.
    QVariantList list;
    // Record times fall from 30 seconds to 1 second after postedAt, which keeps the list newest
    // first.
    for (int i = 0; i < 30; ++i)
        list << QVariantMap{{"trackid", 900 + i}, {"name", "other"}, {"totalMileage", 5 + i}, {"recordTime", postedAt + 1000 * (30 - i)}};
    list << arrived;
    // Each of these is at least a day older than the post, one day further back per entry.
    for (int i = 0; i < 40; ++i)
        list << QVariantMap{{"trackid", 100 + i}, {"name", "old"}, {"totalMileage", 7}, {"recordTime", postedAt - 86400000LL * (i + 1)}};
    cloud->tracks = list;
    QList<int> pagesRead;
    // Serves real pages. With 24 entries a page, page 1 holds only other tracks, and page 2 starts
    // with the last six of them and then the arrived one. The 71 entries reach onto a third page,
    // so reading exactly 1 and 2 shows that the search stopped.
    server().route("*", QStringLiteral("/reqmytracks"), [&](const HttpRequestRecord &r) {
        const int page = r.parameter(QStringLiteral("currPageIndex")).value_or(QStringLiteral("1")).toInt();
        const int size = r.parameter(QStringLiteral("pageSize")).value_or(QStringLiteral("24")).toInt();
        pagesRead << page;
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"TrackSimpleInfo", cloud->tracks.mid((page - 1) * size, size)}});
    });
    // A mistaken second post would now be answered in full and show up in the request count.
    cloud->shapeReply = {};

    info->setTrackBackUpMarkStatus(TrackBackUpManager::kStateQueued);
    EXPECT_TRUE(store()->saveTrackRecord(info));
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 1) << "not posted a second time";
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), arrived.value("trackid").toLongLong());
    EXPECT_EQ(pagesRead, (QList<int>{1, 2}));

    // A post lost before it arrived: the search stops at the first page older than the post.
    const KorvaTrackInfoPtr lost = storedTrack(QStringLiteral("never arrived"), 7)->trackInfo();
    // storedTrack gives both tracks the same start and length. Without the two hours' shift the
    // search would match the arrived entry and take its id.
    lost->setStartTime(lost->startTime().addSecs(7200));
    EXPECT_TRUE(store()->saveTrackRecord(lost));
    // This handler adds nothing to the cloud list, so the post counts as lost.
    server().route("POST", QStringLiteral("/uptrack"), [](const HttpRequestRecord &) {
        HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", 77}});
        reply.cutAfter = 3;
        return reply;
    });
    TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(lost);
    ASSERT_TRUE(waitForState(lost, TrackBackUpManager::kStateFailed));
    // Only the pages read by the coming retry are of interest.
    pagesRead.clear();
    // Answers with 78 where the cut reply had 77, so the stored id tells which post it came from.
    server().route("POST", QStringLiteral("/uptrack"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", 78}});
    });
    lost->setTrackBackUpMarkStatus(TrackBackUpManager::kStateQueued);
    EXPECT_TRUE(store()->saveTrackRecord(lost));
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    ASSERT_TRUE(waitForState(lost, TrackBackUpManager::kStateBackedUp));
    EXPECT_EQ(pagesRead, (QList<int>{1, 2})) << "page 2 reaches back before the post";
    EXPECT_EQ(store()->trackFromURIRepresentation(lost->storeID())->trackId(), 78);
}

// The first post is held with a refusal while a new queue restarts the track and succeeds. When
// the refusal finally comes, it must not turn the finished backup into a failed one.
TEST_F(CloudRoundTripTest, ABackupLeftRunningByAnEndedProcessRestartsOnceAndItsOldReplyIsIgnored)
{
    logIn(7);
    int calls = 0;
    server().route("POST", QStringLiteral("/uptrack"), [&](const HttpRequestRecord &) {
        ++calls;
        // The first call yields error 8 with id 61, the second a success with id 62.
        HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", calls == 1 ? 8 : 0}, {"trackId", 60 + calls}});
        return calls == 1 ? reply.held() : reply;
    });
    // The first post has not reached the server when the next run looks for it.
    server().routeJson("*", QStringLiteral("/reqmytracks"), QVariantMap{{"errCode", 0}, {"TrackSimpleInfo", QVariantList()}});
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("left running"), 7)->trackInfo();
    TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(info);
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    // A new queue (the next run) finds the track still running and starts it again.
    platform::Shared<TrackBackUpManager>::reset();
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    // Released only after the new run has finished, so the old answer is certain to come last.
    server().releaseHeld();
    // Events are handled before and after the workers are drained, since the reply arrives through
    // the event loop and a worker may post a result back to it.
    QCoreApplication::processEvents();
    platform::Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    EXPECT_EQ(storedState(info), TrackBackUpManager::kStateBackedUp) << "the old request's answer changed nothing";
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 62);
}

// The server made the track but the store refused its id: the post stays unsettled, so the
// retry finds the track in the cloud list instead of posting a second copy.
TEST_F(CloudRoundTripTest, AServerIdTheStoreRefusesLeavesThePostToBeLookedUp)
{
    logIn(7);
    const KorvaTrackInfoPtr info = storedTrack(QStringLiteral("refused id"), 7)->trackInfo();
    const std::shared_ptr<Cloud> cloud = serveCloud(info);
    // The trigger needs the name of the table that holds this track's row.
    const QString table = store()->DBDataForTrack(info, false)->entityName();
    platform::StorePtr db = store()->persistentStoreCoordinator();
    {
        // The store's lock is held only for this block, so it is free again when the backup needs
        // the database.
        std::lock_guard lock(db->lock());
        // Aborts just those updates that would give a row a positive trackId. Saves that leave the
        // id at 0 still go through, so the failed state can be recorded.
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refuseId BEFORE UPDATE ON \"%1\" WHEN NEW.trackId > 0 "
                                            "BEGIN SELECT RAISE(ABORT, 'full'); END").arg(table)));
    }
    TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(info);
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateFailed));
    EXPECT_EQ(cloud->tracks.size(), 1);
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 0);
    EXPECT_EQ(info->trackId(), 0) << "the summary says what is stored";
    // The lookup still treats the post as open, which is what sends the retry to the cloud list.
    EXPECT_TRUE(UploadedTrackLookup::mayHaveArrived(info));
    {
        std::lock_guard lock(db->lock());
        ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER refuseId")));
    }

    // With the trigger gone, the retry can store the id it finds.
    info->setTrackBackUpMarkStatus(TrackBackUpManager::kStateQueued);
    ASSERT_TRUE(store()->saveTrackRecord(info));
    TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    ASSERT_TRUE(waitForState(info, TrackBackUpManager::kStateBackedUp));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/uptrack")).size(), 1) << "never posted twice";
    EXPECT_EQ(cloud->tracks.size(), 1);
    EXPECT_EQ(store()->trackFromURIRepresentation(info->storeID())->trackId(), 55);
    // Once the id is stored the post is settled, and later backups have nothing left to look up.
    EXPECT_FALSE(UploadedTrackLookup::mayHaveArrived(info));
}

} // namespace
