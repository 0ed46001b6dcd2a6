/*
 * Drives the shared download queue from adding a track to storing it, with the loopback server
 * deciding what each fetch returns. QueueRecorder listens as a delegate, and most waits end when a
 * track's id appears among its finished reports. A task that succeeds leaves the queue and its
 * track is in the store; one that fails stays queued for a retry. The tests also write or block
 * files on disk to imitate an earlier run and a store that cannot save.
 */
#include "Tracks/Services/Backup/BackupFixture.h"

#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/Backup/TrackExperienceHooks.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "support/TestZip.h"

#include <QDir>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

// Hears every report of the queue, in order.
class QueueRecorder : public QObject, public TrackDownloadManagerDelegate
{
public:
    // Reports become short texts such as "add 300", so a test can compare a whole sequence, order
    // included, with one list.
    void didAddDownloadTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &t) override { events << QStringLiteral("add %1").arg(t->trackId()); }
    void didRemoveDownloadTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &t) override { events << QStringLiteral("remove %1").arg(t->trackId()); }
    void didUpdateStatusForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &t) override
    {
        // The track's id comes first and the numeric status second.
        events << QStringLiteral("status %1 %2").arg(t->trackId()).arg(t->taskStatus());
    }
    void didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &t, const QString &message) override
    {
        // An empty message stands for success. The map keeps one entry per track, so a test that
        // retries a task clears it first; otherwise the wait would end at once on the old report.
        finished.insert(t->trackId(), message);
    }
    QStringList events;
    QMap<qint64, QString> finished;
};

class DownloadQueueTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        logIn(7);
        // gtest builds a new fixture for each test, so the recorder starts out empty even though
        // the queue is shared.
        TrackDownloadManager::sharedInstance().addDownloadTaskDelegate(&m_recorder);
    }

    // The zipped KML of a small track, as the server sends it.
    QByteArray trackKml(const QString &name)
    {
        // The result is the plain KML text; the tests pack it with rawZip under whatever entry
        // name the case needs.
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(name);
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(30, 12, fixtures::kT0 + 5)})},
            TrackPointDataList{}, info);
        const QString kml = QDir(home()).filePath(QStringLiteral("kml"));
        EXPECT_TRUE(RouteCreateKml::createKMLFromData(data, kml, true, true));
        QFile file(kml);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Entry names and contents are handed on as given, which lets a case use a wrong name or one
    // that climbs out of the folder. The file is removed after reading, so calls can follow one
    // another within a test.
    QByteArray rawZip(const QList<testing_support::RawEntry> &entries)
    {
        const QString path = QDir(home()).filePath(QStringLiteral("forged.zip"));
        testing_support::writeRawZip(path, entries);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QFile::remove(path);
        return bytes;
    }

    // The default creator, 7, is the user logged in by SetUp, so the track counts as the user's
    // own; 99 is used below for somebody else's.
    static KorvaTrackInfoPtr cloudTrack(qint64 id, qint64 creator = 7)
    {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackId(id);
        info->setTrackName(QStringLiteral("cloud %1").arg(id));
        info->setCreaterId(creator);
        return info;
    }

    QueueRecorder m_recorder;
};

TEST_F(DownloadQueueTest, HostileOrBrokenArchivesFailTheTaskAndLeaveNothingBehind)
{
    const QByteArray goodKml = trackKml(QStringLiteral("fine"));
    // The entity points at a local file, whose text would end up in the track's name if a parser
    // expanded it. The document is expected to be refused as a whole.
    const QByteArray doctype = "<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                               "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>&x;</name></Document></kml>";
    struct Case { QByteArray body; const char *message; const char *why; };
    // The first three bodies are not archives at all. "602" and "603" have meanings of their own
    // only as the complete body, so "6021" gets the general message. The others are archives that
    // must fail on their contents, and in the last one the good KML sits under the wrong name so
    // that it cannot rescue the broken entry.
    const Case cases[] = {
        {"602", "该轨迹已被删除", "the track was deleted"},
        {"603", "该轨迹已被设置为私有", "the track was made private"},
        {"6021", "获取轨迹信息失败", "a body that only begins with 602"},
        {rawZip({{"notkml.txt", "hello"}}), "轨迹数据错误", "no kml entry"},
        {rawZip({{"kml", doctype}}), "轨迹数据错误", "a document type declaration"},
        {rawZip({{"kml", QByteArray(9000, ' ')}}), "轨迹数据错误", "past the size cap"},
        {rawZip({{"../../escape.kml", goodKml}, {"kml", "<kml"}}), "轨迹数据错误", "a traversal entry beside a broken kml"},
    };
    // The cap is static and holds until it is set again. At 6000 bytes, the 9000 blanks are enough
    // to exceed it without a large body.
    TrackDownloadManager::setMaxKmlBytes(6000);
    qint64 id = 100;
    for (const Case &c : cases) {
        // Ids run from 101 to 107. Each case needs a new one, because the failed task before it is
        // still in the queue and a queued track is not added twice.
        ++id;
        // The case is captured by value, so the handler does not depend on the loop's variable.
        server().route("GET", QStringLiteral("/downtrack2"), [c](const HttpRequestRecord &) {
            return HttpResponse::text(c.body, "application/octet-stream");
        });
        ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(cloudTrack(id), false)) << c.why;
        ASSERT_TRUE(eventually([&] { return m_recorder.finished.contains(id); })) << c.why;
        EXPECT_EQ(m_recorder.finished.value(id), QString::fromUtf8(c.message)) << c.why;
        const DownloadTrackTaskInfoPtr task = TrackDownloadManager::taskForTrackOfID(id);
        ASSERT_TRUE(task) << c.why;
        EXPECT_EQ(task->taskStatus(), DownloadTrackTaskInfo::Failed) << "a failed task stays to be retried: " << c.why;
        EXPECT_FALSE(store()->trackInfoByTrackOrSportID(id, 1)) << c.why;
    }
    const QString tmp = QFileInfo(LocalFileManager::newTemporaryFileUrlWithPrefix(QStringLiteral("x"))).absolutePath();
    // Folders are listed as well as files, since unpacking could leave either.
    EXPECT_TRUE(QDir(tmp).entryList({QStringLiteral("trakckID*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(tmp).entryList({QStringLiteral("escape*")}, QDir::Files).isEmpty());
    // The entry name contains "..", so the folder above the temporary one is checked too.
    EXPECT_FALSE(QFile::exists(QDir(tmp).filePath(QStringLiteral("../escape.kml"))));

    // 64 shifted left by 20 is 67108864 bytes, or 64 MiB, so the small cap no longer applies to
    // the retry.
    TrackDownloadManager::setMaxKmlBytes(qint64(64) << 20);
    // A failed task is retried when asked, and then succeeds.
    const QByteArray zip = rawZip({{"kml", goodKml}});
    server().route("GET", QStringLiteral("/downtrack2"), [zip](const HttpRequestRecord &) {
        return HttpResponse::text(zip, "application/zip");
    });
    // Track 101 already has its failure in the map, which would satisfy the wait before the retry
    // had done anything.
    m_recorder.finished.clear();
    // Track 101 was the "602" case; the same task now meets the route that returns a good archive.
    TrackDownloadManager::sharedInstance().startDownloadForTaskOfTrack(101);
    ASSERT_TRUE(eventually([&] { return m_recorder.finished.contains(101); }));
    // value() also gives an empty string for a missing id, so this check counts only after the
    // wait for contains.
    EXPECT_TRUE(m_recorder.finished.value(101).isEmpty());
    EXPECT_TRUE(store()->trackInfoByTrackOrSportID(101, 1));
}

TEST_F(DownloadQueueTest, DataInHandIsStoredAtOnceAndATrackIsQueuedOnlyOnce)
{
    // A stored download is rewarded with its track's id.
    struct DownloadRewards
    {
        // Atomic members let the hook run on a thread other than the one that reads them.
        std::atomic<qint64> lastTrack{0};
        std::atomic<int> count{0};
        DownloadRewards()
        {
            TrackExperienceHooks::install({}, [this](qint64 trackId) {
                lastTrack = trackId;
                ++count;
            });
        }
        // The installed hook holds this object's address, so it has to be replaced before the
        // object goes.
        ~DownloadRewards() { TrackExperienceHooks::install({}, {}); }
    } rewards;
    KorvaTrackInfoPtr info = cloudTrack(300, 99);
    KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(20)})},
                                                    TrackPointDataList{}, info);
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadTrackData(data, false));
    ASSERT_TRUE(eventually([&] { return m_recorder.events.size() >= 2; }));
    // The status report comes before the one for adding. Only the first two events are compared,
    // and later ones are left open.
    EXPECT_EQ(m_recorder.events.mid(0, 2), QStringList({QStringLiteral("status 300 3"), QStringLiteral("add 300")}));
    const KorvaTrackInfoPtr stored = store()->trackInfoByTrackOrSportID(300, 1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->sourceType(), 3);
    // The creator is 99 while user 7 is logged in, which decides the folder.
    const KRDirectoryPtr folder = store()->parentDirectoryForTrack(stored);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->name(), QStringLiteral("下载的他人轨迹")) << "another user's track has a folder of its own";
    // The track data was passed in, so nothing had to be fetched, and no task remains to be
    // archived.
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/downtrack2")).isEmpty());
    EXPECT_FALSE(QFile::exists(TrackDownloadManager::taskArchivePath()));
    EXPECT_EQ(rewards.count.load(), 1);
    EXPECT_EQ(rewards.lastTrack.load(), 300);

    // While a task of a track is queued, neither form of adding queues that track again.
    server().route("GET", QStringLiteral("/downtrack2"), [](const HttpRequestRecord &) {
        return HttpResponse::text("602").held();
    });
    const KorvaTrackInfoPtr waiting = cloudTrack(301, 99);
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(waiting, false));
    EXPECT_FALSE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(waiting, false));
    EXPECT_FALSE(TrackDownloadManager::sharedInstance().addDownloadTrackData(
        KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(20)})}, TrackPointDataList{},
                               waiting),
        false));
    // Just one task is left: 300 was stored and has gone, and the two further attempts for 301
    // added nothing.
    EXPECT_EQ(TrackDownloadManager::sharedInstance().allTasks().size(), 1);
    // The queue outlives the test, so the unfinished task is taken out by hand.
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(301);
}

TEST_F(DownloadQueueTest, ATrackTheStoreCannotKeepFailsTheTaskAndKeepsWhatWasFetched)
{
    // A file where the track-file folder should be: the points file cannot be written.
    const QString folder = QFileInfo(TrackDataManager::pointsCachePathForTrackFileName(QStringLiteral("probe"))).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    // Opening for writing creates an empty file under the folder's name. No path below it can then
    // be created, so saving fails while fetching still works.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QByteArray zip = rawZip({{"kml", trackKml(QStringLiteral("kept"))}});
    server().route("GET", QStringLiteral("/downtrack2"), [zip](const HttpRequestRecord &) {
        return HttpResponse::text(zip, "application/zip");
    });
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(cloudTrack(350), false));
    ASSERT_TRUE(eventually([&] { return m_recorder.finished.contains(350); }));
    EXPECT_EQ(m_recorder.finished.value(350), QString::fromUtf8("轨迹保存失败"));
    // This shared pointer keeps the task alive after the queue has dropped it, and the last check
    // uses it to ask for the archive path.
    const DownloadTrackTaskInfoPtr task = TrackDownloadManager::taskForTrackOfID(350);
    ASSERT_TRUE(task) << "the task stays to be retried";
    EXPECT_EQ(task->taskStatus(), DownloadTrackTaskInfo::Failed);
    EXPECT_TRUE(QFile::exists(task->trackDataArchivePath())) << "the fetched track is kept";
    // Both the fetched data and the task list are on disk, which is what the retry below can build
    // on.
    EXPECT_TRUE(QFile::exists(TrackDownloadManager::taskArchivePath()));
    EXPECT_FALSE(store()->trackInfoByTrackOrSportID(350, 1));

    // Once the store can write again, a retry stores the track without fetching it again.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The count is taken before the retry; finding it unchanged afterwards shows that the track
    // came from the kept archive.
    const qsizetype fetches = server().requestsTo(QStringLiteral("/downtrack2")).size();
    m_recorder.finished.clear();
    TrackDownloadManager::sharedInstance().startDownloadForTaskOfTrack(350);
    ASSERT_TRUE(eventually([&] { return m_recorder.finished.contains(350); }));
    EXPECT_TRUE(m_recorder.finished.value(350).isEmpty());
    EXPECT_TRUE(store()->trackInfoByTrackOrSportID(350, 1));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/downtrack2")).size(), fetches);
    EXPECT_FALSE(TrackDownloadManager::taskForTrackOfID(350));
    EXPECT_FALSE(QFile::exists(task->trackDataArchivePath()));
}

TEST_F(DownloadQueueTest, TasksSurviveARestartAndContinueWithTheFilesStillMissing)
{
    // A task that had fetched 2 of its 5 files (the track and photo A) when the last run ended.
    auto task = DownloadTrackTaskInfo::initWithTrackInfo(cloudTrack(400), true);
    KorvaTrackInfoPtr info = cloudTrack(400);
    TrackPointDataList marks;
    for (int i = 0; i < 4; ++i)
        marks.append(mark(QStringLiteral("m%1").arg(i), 10 * i, std::nullopt, i));
    const qint64 fileA = server().addFile("photo A", "image/jpeg");
    const qint64 fileB = server().addFile("photo B", "image/jpeg");
    const qint64 fileC = server().addFile("photo C", "image/jpeg");
    const qint64 fileD = server().addFile("photo D", "image/jpeg");
    // Each mark carries the id the server gave its photo, so a fetch of that id finds the matching
    // file.
    marks[0]->setFileInfo(KorvaFileInfo::initWithFileId(fileA, 0)->encode());
    marks[1]->setFileInfo(KorvaFileInfo::initWithFileId(fileB, 0)->encode());
    marks[2]->setFileInfo(KorvaFileInfo::initWithFileId(fileC, 0)->encode());
    marks[3]->setFileInfo(KorvaFileInfo::initWithFileId(fileD, 0)->encode());
    task->setTrackData(KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(20)})}, marks, info));
    QList<KorvaFileInfoPtr> pending = task->pendingFiles();
    // Setting the track data makes the four photos pending. The track itself is in hand and is not
    // among them.
    ASSERT_EQ(pending.size(), 4);
    // Dropping the first entry marks photo A as fetched, which relies on the pending files
    // following the order of the marks.
    task->setPendingFiles(pending.mid(1));
    QVariantList list{task->encode()};
    // The archive holds a list of encoded tasks, here with one entry, at the path the queue reads
    // from.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(list, TrackDownloadManager::taskArchivePath()));

    TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
    // SetUp has already used the shared queue, so the task has to come from the archive written
    // just now.
    ASSERT_EQ(queue.allTasks().size(), 1);
    const DownloadTrackTaskInfoPtr restored = queue.allTasks().first();
    EXPECT_EQ(restored->taskStatus(), DownloadTrackTaskInfo::Waiting);
    // The track and photo A are done out of one track and four photos: 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(restored->progress(), 0.4f);
    // Until this call the restored task only waits.
    queue.restoreUnfinishedTasks();
    ASSERT_TRUE(eventually([&] { return m_recorder.finished.contains(400); }));
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/downtrack2")).isEmpty()) << "the track itself was in hand";
    // The three requests are for photos B, C and D.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/dn1")).size(), 3) << "photo A was not fetched again";
    EXPECT_TRUE(store()->trackInfoByTrackOrSportID(400, 1));
}

TEST_F(DownloadQueueTest, AnAttachmentWithNowhereToGoFailsTheTaskInsteadOfStallingIt)
{
    // An empty path leaves the photo without a place to be saved. The resolver is set for the
    // whole process, so installNetworkFilePaths puts the usual one back at the end.
    HttpClientEngine::setManagedPathResolver([](qint64, int, int) { return QString(); });
    KorvaTrackInfoPtr info = cloudTrack(410);
    TrackPointDataList marks{mark(QStringLiteral("m"), 10, std::nullopt, 1)};
    marks[0]->setFileInfo(KorvaFileInfo::initWithFileId(server().addFile("photo", "image/jpeg"), 0)->encode());
    TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
    ASSERT_TRUE(queue.addDownloadTrackData(
        KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(20)})}, marks, info), true));
    // The wait is the point of the test: a stalled task would never report a finish.
    ASSERT_TRUE(eventually([&] { return m_recorder.finished.contains(410); }));
    EXPECT_EQ(TrackDownloadManager::taskForTrackOfID(410)->taskStatus(), DownloadTrackTaskInfo::Failed);
    EXPECT_FALSE(store()->trackInfoByTrackOrSportID(410, 1)) << "a track without its files is not stored";
    installNetworkFilePaths();
}

TEST_F(DownloadQueueTest, PausingRemovingAndResumingMoveTheQueueOn)
{
    // Held replies keep a download from ending by itself, so each change of status below follows
    // from a call made here.
    server().route("GET", QStringLiteral("/downtrack2"), [](const HttpRequestRecord &) {
        return HttpResponse::text("602").held();
    });
    TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
    queue.addDownloadForTrackInfo(cloudTrack(501), false);
    queue.addDownloadForTrackInfo(cloudTrack(502), false);
    queue.addDownloadForTrackInfo(cloudTrack(503), false);
    // Three tracks are queued but a single request goes out, because the queue downloads one at a
    // time.
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    EXPECT_EQ(TrackDownloadManager::taskForTrackOfID(501)->taskStatus(), DownloadTrackTaskInfo::Downloading);

    queue.stopDownloadForTaskOfTrack(502); // waiting: pausing it starts nothing
    EXPECT_EQ(TrackDownloadManager::downloadingTasks().size(), 1);
    queue.stopDownloadForTaskOfTrack(501); // downloading: the next waiting one starts
    // The two requests are for 501 and 503; 502 was paused before its turn and is passed over.
    ASSERT_TRUE(eventually([&] { return server().requestsTo(QStringLiteral("/downtrack2")).size() == 2; }));
    EXPECT_EQ(TrackDownloadManager::taskForTrackOfID(503)->taskStatus(), DownloadTrackTaskInfo::Downloading);

    queue.startDownloadForTaskOfTrack(502); // resuming one pauses the other
    // The displaced task becomes Paused and not Waiting, so it will not start again by itself.
    EXPECT_EQ(TrackDownloadManager::taskForTrackOfID(503)->taskStatus(), DownloadTrackTaskInfo::Paused);
    EXPECT_EQ(TrackDownloadManager::taskForTrackOfID(502)->taskStatus(), DownloadTrackTaskInfo::Downloading);

    queue.removeDownloadForTaskOfTrack(502);
    EXPECT_FALSE(queue.isTrackInDownloadQueue(502));
    EXPECT_TRUE(queue.isTrackInDownloadQueue(501));
    // Removing 502 frees the place, but 501 and 503 were both paused above, so no waiting task is
    // there to take it.
    EXPECT_TRUE(TrackDownloadManager::downloadingTasks().isEmpty()) << "the rest are paused";
}

} // namespace
