/*
 * Contour tiles and road packages are downloaded from a local test server through their two
 * queues, then converted or unpacked, and the tests check the files, records and notifications
 * that result. Single blocks end in a note with their id, while areas go through a provider object
 * whose status, finished ids and progress the queue updates as it works. The queues and stores are
 * shared instances that work in the background, so a test registers its log first, starts the
 * download and then waits for a note or a status. Later tests cover failure, resuming under a
 * network rule, and deleting areas that wait.
 */
#include "Map/Services/Terrain/TerrainTestSupport.h"
#include "support/TestUtilities.h"

#include "Base/Network/InternetReachability.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <tuple>

using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {
// Three neighbouring boxes, each 0.1 degree wide. The sizes matter to the tests on areas: 301 and
// 302 together make 4000, and all three make 9000.
const QByteArray kCatalogue = R"(<c>
  <row Fid="301" TSize="1000" XMin="116" XMax="116.1" YMin="40" YMax="40.1" version="1"/>
  <row Fid="302" TSize="3000" XMin="116.1" XMax="116.2" YMin="40" YMax="40.1" version="1"/>
  <row Fid="303" TSize="5000" XMin="116.2" XMax="116.3" YMin="40" YMax="40.1" version="1"/>
</c>)";

// The notes heard, as "<name>" or, for a note of one tile or block, "<name>:<id>"; and the
// providers the notes of an area download carried. Notes that carry nothing go by name.
template <class... Notes>
struct NoteLog
{
    QStringList names;
    QList<TerrainDownloadProviderPtr> providers;
    QList<quint64> tokens;
    // Subscribes to each note type of the template list, then to the plain names. The tokens are
    // kept because they are the means of unsubscribing later.
    explicit NoteLog(const QStringList &plainNames = {})
    {
        (watch<Notes>(), ...);
        for (const QString &name : plainNames)
            tokens.append(platform::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const platform::Notification &) { names.append(name); }));
    }
    template <class Note>
    void watch()
    {
        tokens.append(platform::NotificationCenter::defaultCenter().observe<Note>([this](const Note &note) {
            // Chosen at compile time by the members a note has, so a note type without an id still
            // compiles and is logged by its bare name.
            if constexpr (requires { note.tifID; })
                names.append(Note::name() + u':' + QString::number(note.tifID));
            else if constexpr (requires { note.roadID; })
                names.append(Note::name() + u':' + QString::number(note.roadID));
            else
                names.append(Note::name());
            if constexpr (requires { note.provider; })
                providers.append(note.provider);
        }));
    }
    // The observers hold a pointer to this object, so they must be gone before it is.
    ~NoteLog()
    {
        for (quint64 token : tokens)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
};

// Records the reports of either queue as "<id>:<status>". The mutex guards the list because
// reports may arrive on other threads than the test's.
struct DelegateLog : TifFileDownloadManagerDelegate, RoadNetworkDownloadMangerDelegate
{
    QStringList calls;
    QMutex mutex;
    void tifFileDownloadManager(qint64 id, qint64 status, double progress) override
    {
        QMutexLocker lock(&mutex);
        // Status 1 is reported again and again as data arrives, and how often depends on timing.
        // Keeping just the report at progress 0 makes the list predictable, for example 302:1 and
        // then 302:3.
        if (status != 1 || progress == 0)
            calls.append(QStringLiteral("%1:%2").arg(id).arg(status));
    }
    void roadNetworkDownloadManger(qint64 id, qint64 status, double progress) override
    {
        QMutexLocker lock(&mutex);
        if (status != 1 || progress == 0)
            calls.append(QStringLiteral("%1:%2").arg(id).arg(status));
    }
};

// Paths are relative to the root and sorted, so the result does not depend on the order in which
// the directory is read.
QStringList filesBelow(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}
} // namespace

class TerrainDownloadQueueTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        // The same rows are loaded under both types, so that contour and road tests can use the
        // ids 301 to 303 alike.
        for (int type : {0, 1}) {
            QXXMLParser parser(kCatalogue);
            parser.setType(type);
            ASSERT_TRUE(parser.startParser());
        }
    }

    // Builds a one-line road shapefile, packs its three parts under the given password and returns
    // the archive's bytes, ready to be served. With the flag set, an entry pointing out of the
    // target folder is added as well.
    QByteArray roadPackage(const QByteArray &password, bool withTraversal = false)
    {
        const QString folder = QDir(home()).filePath(QStringLiteral("package"));
        makeRoadShapefile(folder, {{{{116.01, 40.01}, {116.05, 40.05}, {116.09, 40.02}}, 7, 70, 9000, false}});
        QList<std::pair<QByteArray, QByteArray>> entries;
        QList<platform::ZipSource> sources;
        for (const char *ext : {"shp", "shx", "dbf"}) {
            const QByteArray name = QByteArray("trackpos.") + ext;
            const QByteArray data = fileBytes(folder + QStringLiteral("/trackpos.") + QLatin1String(ext));
            entries.append(std::make_pair(name, data));
            sources.append({QString::fromLatin1(name), data, QString()});
        }
        const QString zip = QDir(home()).filePath(QStringLiteral("package.zip"));
        if (withTraversal) {
            // A forged package: the platform's writer refuses such names.
            entries.append(std::make_pair(QByteArray("../../escaped.txt"), QByteArray("out of the folder")));
            writeRawZip(zip, entries, password);
        } else {
            EXPECT_TRUE(platform::Zip::create(zip, sources, password));
        }
        const QByteArray bytes = fileBytes(zip);
        // The archive and its folder are removed again, so the next package starts clean and later
        // scans of the home folder see just what the queue itself wrote.
        QFile::remove(zip);
        QDir(folder).removeRecursively();
        return bytes;
    }

    // The total has to match the number of ids, since completion is judged by finished blocks
    // against it.
    RoadDownloadProviderPtr area(const QList<qint64> &ids)
    {
        auto provider = std::make_shared<RoadDownloadProvider>();
        provider->blockIDArray = ids;
        provider->totalNum = ids.size();
        provider->name = QStringLiteral("area");
        return provider;
    }

    // An area of one block, marked as cached data and filed under the block's own id. The store is
    // later asked for it by that id.
    RoadDownloadProviderPtr single(qint64 id)
    {
        auto provider = area({id});
        provider->cacheData = true;
        provider->cacheFileID = id;
        return provider;
    }
};

TEST_F(TerrainDownloadQueueTest, SingleContourTilesConvertAndAFailureDoesNotStopTheQueue)
{
    serveFile(302, coneTiff(home(), 116.1, 40.1, 0.1, 250));
    // The log has to exist before the first task is queued, because a note is delivered to those
    // observing at the time it is posted.
    NoteLog<DidFinishContourTaskNote, DidFailedContourTaskNote> log;
    auto delegate = std::make_shared<DelegateLog>();
    auto &queue = TifFileDownloadManager::sharedInstance();
    queue.addDelegate(delegate);
    queue.addDownloadTask(301); // not on the server
    queue.addDownloadTask(302);
    // Waiting for two notes covers success and failure alike; the assertion prints the notes heard
    // if the time runs out.
    ASSERT_TRUE(waitUntil([&] { return log.names.size() == 2; }, 30000)) << log.names.join(u' ').toStdString();
    queue.removeDelegate(delegate.get());
    // The two are queued from background queues: either may go first.
    QStringList ended = log.names;
    ended.sort();
    EXPECT_EQ(ended, (QStringList{"didFailedContourTaskNotification:301", "didFinishContourTaskNotification:302"}));
    EXPECT_EQ(requestsFor(301), 1) << "a 404 is not retried";
    EXPECT_TRUE(ShapefileDataManager::existShapfileWithID(302));
    EXPECT_FALSE(ShapefileDataManager::existShapfileWithID(301));
    EXPECT_TRUE(ContourRegionFileInfoDataManager::manager()->regionFileInfoWithTifID(302));
    // Status 3 is the last report for a tile that finished.
    EXPECT_TRUE(delegate->calls.contains(QStringLiteral("302:3")));
    EXPECT_EQ(queue.taskNum(), 0);
    EXPECT_GT(ShapefileDataManager::fileSizeWithTifID(302), 0);

    // A tile that is no GeoTIFF is reported as failed, not as converted.
    serveFile(303, QByteArray("not a tiff at all"));
    // This download succeeds, unlike that of 301, so the failure has to come from the conversion
    // step.
    queue.addDownloadTask(303);
    ASSERT_TRUE(waitUntil([&] { return log.names.size() == 3; }, 30000));
    EXPECT_EQ(log.names.last(), QStringLiteral("didFailedContourTaskNotification:303"));
    EXPECT_FALSE(ContourRegionFileInfoDataManager::manager()->regionFileInfoWithTifID(303));

    ShapefileDataManager::removeTifRelatedFileWith(302);
    EXPECT_EQ(ShapefileDataManager::fileSizeWithTifID(302), 0);
}

TEST_F(TerrainDownloadQueueTest, EveryListenerHearsTheProgressOfOneTileAndGoneOnesAreDropped)
{
    serveFile(302, coneTiff(home(), 116.1, 40.1, 0.1, 250));
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 250));
    NoteLog<DidFinishContourTaskNote, DidFailedContourTaskNote> log;
    auto first = std::make_shared<DelegateLog>();
    auto second = std::make_shared<DelegateLog>();
    auto gone = std::make_shared<DelegateLog>();
    auto &queue = TifFileDownloadManager::sharedInstance();
    queue.addDelegate(first);
    queue.addDelegate(second);
    queue.addDelegate(first); // a screen asking twice still hears each report once
    queue.addDelegate(gone);
    // The listener is not taken off the queue, it just ceases to exist. The queue has to pass over
    // the stale entry when it reports on the next tile.
    gone.reset();
    queue.addDownloadTask(302);
    queue.addDownloadTask(302); // asked twice at once: queued once
    ASSERT_TRUE(waitUntil([&] { return log.names.size() == 1; }, 30000)) << log.names.join(u' ').toStdString();
    for (const auto &listener : {first, second}) {
        // The list may still be in use by a reporting thread, so it is read under the listener's
        // own lock.
        QMutexLocker lock(&listener->mutex);
        // The exact list also proves that adding the first listener twice, and queueing the tile
        // twice, did not double a report.
        EXPECT_EQ(listener->calls, (QStringList{"302:1", "302:3"}));
    }
    EXPECT_EQ(requestsFor(302), 1);

    // After leaving, a listener hears nothing of the next tile.
    queue.removeDelegate(second.get());
    queue.addDownloadTask(301);
    ASSERT_TRUE(waitUntil([&] { return log.names.size() == 2; }, 30000));
    QMutexLocker lock(&second->mutex);
    // The two reports are those of tile 302 from before the removal; tile 301 added none.
    EXPECT_EQ(second->calls.size(), 2);
    EXPECT_TRUE(first->calls.contains(QStringLiteral("301:3")));
    queue.removeDelegate(first.get());
}

TEST_F(TerrainDownloadQueueTest, AnAreaAdoptsSingleTilesAndKeepsSharedFilesOnDelete)
{
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 250));
    serveFile(302, coneTiff(home(), 116.1, 40.1, 0.1, 180));
    NoteLog<DidFinishContourTaskNote, DidFinishContourProviderNote> log;
    auto &queue = TifFileDownloadManager::sharedInstance();
    queue.addDownloadTask(301);
    ASSERT_TRUE(waitUntil([&] { return log.names.size() == 1; }, 30000));

    auto provider = std::make_shared<ContourDownloadProvider>();
    // Tile 301 is already on disk from the single download, so 302 is the one left to fetch.
    provider->blockIDArray = {301, 302};
    provider->totalNum = 2;
    provider->totalSize = 4000;
    queue.addDownloadProvider(provider);
    ASSERT_TRUE(waitUntil([&] { return log.names.size() == 2; }, 30000));
    EXPECT_EQ(provider->status, TifFileDownloadManager::Finished);
    EXPECT_EQ(provider->alreadyDownIDs, (QList<qint64>{301, 302}));
    EXPECT_DOUBLE_EQ(provider->progress, 1.0);
    EXPECT_EQ(requestsFor(301), 1) << "the single tile was adopted, not fetched again";
    // Once the area has taken the tile over, its record as a single tile is gone, so it is not
    // listed in both places.
    EXPECT_FALSE(ContourRegionFileInfoDataManager::manager()->regionFileInfoWithTifID(301));
    const auto stored = ContourDownProviderDataManager::manager()->getStatusFinishedProvidesWithRange({0, 10});
    ASSERT_TRUE(stored);
    // Compares pointers, not contents. A store that returned copies would leave screens with
    // values the queue no longer updates.
    EXPECT_EQ(stored->first(), provider) << "the store hands out the queue's own object";

    // A second area over tile 302: deleting the first keeps 302 for it.
    auto second = std::make_shared<ContourDownloadProvider>();
    second->blockIDArray = {302};
    second->totalNum = 1;
    queue.addDownloadProvider(second);
    ASSERT_TRUE(waitUntil([&] { return second->status == TifFileDownloadManager::Finished; }, 30000));
    // The second area finishes without a request because its one tile is already there from the
    // first.
    EXPECT_EQ(requestsFor(302), 1);
    // Receives both ids of the first area. 301 is used by no other area and goes, while 302 stays
    // because the second area lists it.
    queue.removeTifAndShapfileWithTifIDs(provider->alreadyDownIDs);
    EXPECT_FALSE(ShapefileDataManager::existShapfileWithID(301));
    EXPECT_TRUE(ShapefileDataManager::existShapfileWithID(302));
}

TEST_F(TerrainDownloadQueueTest, RoadPackagesUnpackWithThePasswordAndNothingEscapes)
{
    const QByteArray password = RoadNetworkDownloadManger::packagePassword();
    ASSERT_EQ(password.size(), 31);
    // The three blocks differ in one thing each: 301 is sound, 302 has the right password but an
    // entry leading out of the folder, and 303 was packed under another password.
    serveFile(301, roadPackage(password));
    serveFile(302, roadPackage(password, true));
    serveFile(303, roadPackage("wrong password"));
    NoteLog<DidFinishRoadCacheProviderNote, DidFailedRoadCacheNote> log;
    auto delegate = std::make_shared<DelegateLog>();
    auto &queue = RoadNetworkDownloadManger::sharedInstance();
    queue.addDelegate(delegate);
    for (qint64 id : {301, 302, 303})
        queue.addDownloadProvider(single(id));
    ASSERT_TRUE(waitUntil([&] { return log.names.size() == 3; }, 30000)) << log.names.join(u' ').toStdString();
    queue.removeDelegate(delegate.get());
    QStringList ended = log.names;
    ended.sort();
    EXPECT_EQ(ended, (QStringList{"didFailedRoadCacheNotification:302", "didFailedRoadCacheNotification:303",
                                  "didFinishRoadCacheProviderNotification:301"}));
    EXPECT_TRUE(QFileInfo(ShapefileDataManager::roadNetworkShapPathWithRoadID(301)).isFile());
    // A failed block must leave neither its archive nor its folder, or a later look at the disk
    // could take it for a finished one.
    for (qint64 failed : {302, 303}) {
        EXPECT_FALSE(QFileInfo::exists(ShapefileDataManager::roadNetworkZipPathWithRoadID(failed))) << failed;
        EXPECT_FALSE(QFileInfo::exists(ShapefileDataManager::roadNetworkFolderWithRoadID(failed))) << failed;
    }
    const QStringList everything = filesBelow(home());
    for (const QString &file : everything)
        EXPECT_FALSE(file.endsWith(QStringLiteral("escaped.txt"))) << file.toStdString();
    EXPECT_TRUE(delegate->calls.contains(QStringLiteral("301:6")));
    EXPECT_EQ(queue.cacheProviderNum(), 0);
    auto store = RoadDownloadProviderDataManager::manager();
    EXPECT_TRUE(store->cacheDataExistWithFileID(301));
    // The failure is kept as a record rather than forgotten, so the block can still be found under
    // its id.
    EXPECT_EQ(store->cacheDataWithFileID(302)->status, RoadNetworkDownloadManger::Failed);
    EXPECT_GT(ShapefileDataManager::fileSizeWithRoadID(301), 0);
}

TEST_F(TerrainDownloadQueueTest, RoadQueueSurvivesAServerDroppingEveryThirdRequest)
{
    const QByteArray package = roadPackage(RoadNetworkDownloadManger::packagePassword());
    for (qint64 id : {301, 302, 303})
        serveFile(id, package);
    // Counts requests over all blocks. The first two are answered in full and the third is cut
    // after 10 bytes, and so on in threes; returning no response lets the server give its usual
    // answer.
    int seen = 0;
    m_intercept = [&](qint64, int) -> std::optional<HttpResponse> {
        if (++seen % 3 != 0)
            return std::nullopt;
        HttpResponse cut = HttpResponse::text(package, "application/zip");
        cut.cutAfter = 10;
        return cut;
    };
    NoteLog<> log({kDidFinishRoadProviderNotification});
    auto &queue = RoadNetworkDownloadManger::sharedInstance();
    // A single block ahead of an area of three, one of which that block already holds.
    auto areaDownload = area({301, 302, 303});
    queue.addDownloadProvider(areaDownload);
    queue.addDownloadProvider(single(302));
    ASSERT_TRUE(waitUntil([&] { return areaDownload->status == RoadNetworkDownloadManger::Finished; }, 60000));
    EXPECT_EQ(areaDownload->alreadyDownIDs.size(), 3);
    // The set ignores the order in which the blocks finished, and the size check before it rules
    // out an id listed twice.
    EXPECT_EQ(QSet<qint64>(areaDownload->alreadyDownIDs.begin(), areaDownload->alreadyDownIDs.end()),
              (QSet<qint64>{301, 302, 303}));
    // Three blocks need three requests when nothing is lost, so a higher count shows that a cut
    // transfer was repeated.
    EXPECT_GT(seen, 3) << "dropped transfers were asked for again";
    for (qint64 id : {301, 302, 303})
        EXPECT_TRUE(QFileInfo(ShapefileDataManager::roadNetworkShapPathWithRoadID(id)).isFile()) << id;
    EXPECT_EQ(queue.downloadQueque().size(), 0);
    auto store = RoadDownloadProviderDataManager::manager();
    EXPECT_EQ(store->countOfUnFinishedDownloadProvider(), 0);
}

TEST_F(TerrainDownloadQueueTest, APackageWithATraversalEntryIsRefusedAndLeavesNothing)
{
    const QString zip = ShapefileDataManager::roadNetworkZipPathWithRoadID(305);
    // The harmless entry comes first on purpose: unpacking entry by entry would already have
    // written it when the second is refused.
    writeRawZip(zip, {std::make_pair(QByteArray("trackpos.shp"), QByteArray("shape")),
                      std::make_pair(QByteArray("../../escaped.txt"), QByteArray("out of the folder"))},
                QByteArray());
    QString error;
    EXPECT_FALSE(RoadNetworkDownloadManger::unpackPackage(zip, &error));
    EXPECT_FALSE(error.isEmpty());
    for (const QString &file : filesBelow(home()))
        EXPECT_FALSE(file.endsWith(QStringLiteral("escaped.txt"))) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ShapefileDataManager::roadNetworkShapPathWithRoadID(305)))
        << "a refused package keeps none of its members";
    // No file exists under this name, and the error argument is left out, which the function has
    // to accept.
    EXPECT_FALSE(RoadNetworkDownloadManger::unpackPackage(QDir(home()).filePath(QStringLiteral("road_9.tar"))));
}

namespace {
// When a waiting area download may go on: the one network rule of both queues.
struct ResumeCase
{
    // The network state to simulate, the user's Wi-Fi-only setting, and whether the waiting area
    // should then go on.
    InternetReachability::Status network;
    bool wifiOnly;
    bool resumes;
    const char *name;
};
// Wi-Fi is enough under either setting, so it is tested with the stricter one. Mobile data depends
// on the setting, and without a network the area stays put even though the setting would allow it.
const ResumeCase kResumeCases[] = {
    {InternetReachability::ReachableViaWiFi, true, true, "WifiUnderWifiOnly"},
    {InternetReachability::ReachableViaWWAN, false, true, "MobileDataWhenAllowed"},
    {InternetReachability::ReachableViaWWAN, true, false, "MobileDataUnderWifiOnly"},
    {InternetReachability::NotReachable, false, false, "NoNetwork"},
};

enum class QueueKind { Contour, Road };

// GoogleTest finds these by the type's namespace and uses them to print a readable parameter
// instead of raw bytes.
void PrintTo(const ResumeCase &network, std::ostream *out) { *out << network.name; }
void PrintTo(QueueKind kind, std::ostream *out) { *out << (kind == QueueKind::Road ? "road" : "contour"); }
} // namespace

// Drives both queues through the same path: an area whose block failed waits at the head
// of the queue and is taken up again only when the network allows it.
class TerrainAreaResumeTest : public TerrainDownloadQueueTest,
                              public testing::WithParamInterface<std::tuple<QueueKind, ResumeCase>>
{
protected:
    bool road() const { return std::get<0>(GetParam()) == QueueKind::Road; }
    // Gives the tests the queue through its common base, for the questions that do not differ
    // between the two kinds.
    TerrainDownloadQueue &queue()
    {
        if (road())
            return RoadNetworkDownloadManger::sharedInstance();
        return TifFileDownloadManager::sharedInstance();
    }
    void add(const TerrainDownloadProviderPtr &provider)
    {
        if (road())
            RoadNetworkDownloadManger::sharedInstance().addDownloadProvider(provider);
        else
            TifFileDownloadManager::sharedInstance().addDownloadProvider(provider);
    }
    void resume()
    {
        if (road())
            RoadNetworkDownloadManger::sharedInstance().setAllTaskStartOrPausedWith();
        else
            TifFileDownloadManager::sharedInstance().setAllTaskStartOrPausedWith();
    }
    // Each manager has status values of its own, so the one matching the current queue is picked
    // and widened to the type of the provider's status.
    qint64 failed() const { return road() ? qint64(RoadNetworkDownloadManger::Failed) : qint64(TifFileDownloadManager::Failed); }
    qint64 finished() const { return road() ? qint64(RoadNetworkDownloadManger::Finished) : qint64(TifFileDownloadManager::Finished); }
    std::shared_ptr<TerrainDownloadProviderDataManager> store() const
    {
        if (road())
            return RoadDownloadProviderDataManager::manager();
        return ContourDownProviderDataManager::manager();
    }
    // The payload has to be one that the queue under test can process: a password-protected
    // package for roads, a height tile for contours.
    QByteArray block301()
    {
        return road() ? roadPackage(RoadNetworkDownloadManger::packagePassword()) : coneTiff(home(), 116.0, 40.1, 0.1, 250);
    }
};

// Runs in two phases. The block is missing from the server at first, so the area fails after one
// request; then the block is served, the network and the setting are put in place, and a resume is
// tried.
TEST_P(TerrainAreaResumeTest, AFailedAreaResumesOnlyOnAUsableNetwork)
{
    const ResumeCase &network = std::get<1>(GetParam());
    auto provider = std::make_shared<TerrainDownloadProvider>();
    provider->blockIDArray = {301};
    provider->totalNum = 1;
    provider->totalSize = 1000;
    add(provider);
    // Both conditions are needed, because the status can change while the queue is still winding
    // down, and a resume at that moment would be judged wrongly.
    ASSERT_TRUE(waitUntil([&] { return provider->status == failed() && !queue().isDownloading(); }, 30000))
        << "the block is not on the server yet";
    ASSERT_TRUE(provider->dTime.isValid());
    ASSERT_EQ(store()->allProviders(TerrainDownloadProviderDataManager::statusIs(failed())).value(0), provider);

    serveFile(301, block301());
    // The network state and the setting must be in place before resume() is called, since the
    // decision is taken there.
    InternetReachability::setStatusOverride([status = network.network] { return status; });
    SettingManager::defaultManager().setDownloadInWifiOnly(network.wifiOnly);
    resume();
    // Asked straight after the call without waiting, so the queue has to decide before resume()
    // returns.
    EXPECT_EQ(queue().isDownloading(), network.resumes);
    if (!network.resumes) {
        EXPECT_EQ(provider->status, failed());
        // The one request is the failed one from the first phase; a refused resume must not reach
        // the server.
        EXPECT_EQ(requestsFor(301), 1);
        return;
    }
    ASSERT_TRUE(waitUntil([&] { return provider->status == finished(); }, 30000));
    // One failed request and one successful one. A third would mean that the block was fetched
    // twice after resuming.
    EXPECT_EQ(requestsFor(301), 2);
    EXPECT_EQ(provider->alreadyDownSize, 1000) << "counted by the catalogue's size of the block";
    EXPECT_DOUBLE_EQ(provider->progress, 1.0);
    // The record is saved after the status changes in memory.
    EXPECT_TRUE(waitUntil([&] {
        return store()->allProviders(TerrainDownloadProviderDataManager::statusIs(finished())).value(0) == provider;
    }));
}

// Two queues times four network cases give eight tests, with names such as Road_NoNetwork. The
// names may hold just letters, digits and underscores, so the case names are written as one word.
INSTANTIATE_TEST_SUITE_P(BothQueues, TerrainAreaResumeTest,
                         testing::Combine(testing::Values(QueueKind::Contour, QueueKind::Road), testing::ValuesIn(kResumeCases)),
                         [](const testing::TestParamInfo<TerrainAreaResumeTest::ParamType> &info) {
                             return std::string(std::get<0>(info.param) == QueueKind::Road ? "Road_" : "Contour_")
                                 + std::get<1>(info.param).name;
                         });

TEST_F(TerrainDownloadQueueTest, AnAreaTileThatDoesNotConvertLeavesTheAreaIncompleteUntilItConverts)
{
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 250));
    // The server delivers this block without an error, so the area fails at the conversion and not
    // at the download.
    serveFile(302, QByteArray("downloaded, but no GeoTIFF"));
    serveFile(303, coneTiff(home(), 116.2, 40.1, 0.1, 120));
    NoteLog<DidFailedContourProviderNote, DidFinishContourProviderNote> log;
    auto &queue = TifFileDownloadManager::sharedInstance();
    auto provider = std::make_shared<ContourDownloadProvider>();
    provider->blockIDArray = {301, 302, 303};
    provider->totalNum = 3;
    provider->totalSize = 9000;
    queue.addDownloadProvider(provider);
    ASSERT_TRUE(waitUntil([&] { return !log.names.isEmpty(); }, 30000));

    // Compared as a whole list, so a finish note sent in addition to the failure would be caught.
    EXPECT_EQ(log.names, QStringList{kDidFailedContourProviderNotification});
    EXPECT_EQ(log.providers, QList<TerrainDownloadProviderPtr>{provider}) << "the note carries the area's own record";
    EXPECT_EQ(provider->status, TifFileDownloadManager::Failed);
    EXPECT_EQ(provider->alreadyDownIDs, QList<qint64>{301}) << "the tile without contours is not done";
    // One of three blocks is done: 301 converted, 302 failed, and 303 was not reached.
    EXPECT_EQ(provider->haveDownNum, 1);
    EXPECT_LT(provider->progress, 1.0);
    EXPECT_EQ(requestsFor(303), 0) << "the area stops at the failed tile";
    auto store = ContourDownProviderDataManager::manager();
    EXPECT_FALSE(store->getStatusFinishedProvidesWithRange({0, 10})) << "stored as not finished";
    EXPECT_EQ(store->countOfUnFinishedContourDownloadProvider(), 1);

    // The next start fetches the failed tile again and completes the area.
    serveFile(302, coneTiff(home(), 116.1, 40.1, 0.1, 180));
    // Stands in for the next start of the program. The area is picked up from the store, and the
    // same provider object that failed is the one completed.
    queue.restoreUnfinishedProviders();
    ASSERT_TRUE(waitUntil([&] { return log.names.size() == 2; }, 30000));
    EXPECT_EQ(log.names.last(), kDidFinishContourProviderNotification);
    EXPECT_EQ(provider->alreadyDownIDs, (QList<qint64>{301, 302, 303}));
    // The first request brought the unusable bytes, the second the real tile; the bad download
    // must not be taken as already present.
    EXPECT_EQ(requestsFor(302), 2);
    EXPECT_TRUE(ShapefileDataManager::existShapfileWithID(302));
}

TEST_F(TerrainDownloadQueueTest, DeletedAreasThatWaitLeaveTheQueue)
{
    // The running area's tile is held at the server, so the others wait behind it.
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 250));
    serveFile(302, coneTiff(home(), 116.1, 40.1, 0.1, 180));
    serveFile(303, coneTiff(home(), 116.2, 40.1, 0.1, 120));
    const QByteArray first = coneTiff(home(), 116.0, 40.1, 0.1, 250);
    // Holds requests for id 301 of either kind, contour or road, which blocks the head of both
    // queues at once. The bytes are captured by value, so the handler does not depend on a local
    // of the test.
    m_intercept = [first](qint64 id, int) -> std::optional<HttpResponse> {
        if (id == 301)
            return HttpResponse::text(first, "application/octet-stream").held();
        return std::nullopt;
    };
    const auto areaOf = [](const QList<qint64> &ids) {
        auto provider = std::make_shared<ContourDownloadProvider>();
        provider->blockIDArray = ids;
        provider->totalNum = ids.size();
        return provider;
    };
    auto &queue = TifFileDownloadManager::sharedInstance();
    auto running = areaOf({301});
    auto waiting = areaOf({302});
    auto kept = areaOf({303});
    queue.addDownloadProvider(running);
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }, 30000));
    queue.addDownloadProvider(waiting);
    // Each area is waited for before the next is added, so the order in the queue is certain:
    // running, waiting, kept.
    ASSERT_TRUE(waitUntil([&] { return queue.queueLength() == 2; }, 30000));
    queue.addDownloadProvider(kept);
    ASSERT_TRUE(waitUntil([&] { return queue.queueLength() == 3; }, 30000));
    // The copy made below is a different object, so the queue can match it to the waiting area by
    // the stored id but not by its address.
    ASSERT_FALSE(waiting->storeID.isEmpty());

    // The list screen deletes through an object of its own, read from the record.
    auto listed = std::make_shared<ContourDownloadProvider>(*waiting);
    queue.removeCurrentProviderFromTaskCurrentProvider(listed);
    ContourDownProviderDataManager::manager()->removeContourDownloadInfo(listed);
    EXPECT_EQ(queue.queueLength(), 2) << "the deleted area left the queue";
    EXPECT_EQ(queue.currentProvider(), running) << "the running area goes on";

    // Road-network areas leave their queue the same way.
    auto &roads = RoadNetworkDownloadManger::sharedInstance();
    auto roadA = area({301});
    auto roadB = area({302});
    roads.addDownloadProvider(roadA);
    // The first held request is the contour tile, the second the road block, so both queues are
    // now occupied.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 2; }, 30000));
    roads.addDownloadProvider(roadB);
    ASSERT_TRUE(waitUntil([&] { return roads.downloadQueque().size() == 2; }, 30000));
    roads.removeCurrentDownloadingProvider(std::make_shared<RoadDownloadProvider>(*roadB));
    EXPECT_EQ(roads.downloadQueque(), QList<RoadDownloadProviderPtr>{roadA});

    // The held requests are answered from here on. All checks on the waiting areas come before
    // this, while nothing could move on by itself.
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return kept->status == TifFileDownloadManager::Finished; }, 30000));
    EXPECT_EQ(running->status, TifFileDownloadManager::Finished);
    // The road block was answered with a height tile, which is no package, so its area may end by
    // leaving the queue or by stopping in it. Either state shows that the road queue has come to
    // rest.
    ASSERT_TRUE(waitUntil([&] { return roads.downloadQueque().isEmpty() || !roads.isDownloading(); }, 30000));
    EXPECT_EQ(requestsFor(302), 0) << "a deleted area is never downloaded";
    EXPECT_EQ(queue.queueLength(), 0);
}
