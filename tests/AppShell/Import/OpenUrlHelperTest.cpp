/*
 * Feeds track files to the shared OpenUrlHelper and checks what the import shows, stores and
 * leaves on disk. The helper's screen services are replaced by lambdas that record into the
 * fixture, so a test can see a shown track, an offered choice or a step message. A test writes a
 * file below the test home, open() hands it over and waits for one of those three outcomes, and
 * choose() answers a pending choice and waits for the message that ends it. Services for folders,
 * points and the logged-in user are installed by the tests that need them, before the choice that
 * uses them is made.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"
#include "support/TestZip.h"

#include "AppShell/Import/OpenUrlHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Zip.h"
#include "Tools/File/LocalFileManager.h"
#include "Tracks/FileFormats/MarkAttachment.h"
#include "Tracks/FileFormats/RouteCreateKml.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QDir>
#include <QFile>

using testing_support::RawEntry;
using testing_support::filesBelow;
using testing_support::writeRawZip;

namespace {

// Leaves the gpx element open; a test appends its points and then "</gpx>" itself.
const QByteArray kGpxHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">";

// The index becomes the decimals of the latitude, so three waypoints lie at 30.0, 30.1 and 30.2.
// From the eleventh on, positions repeat in value: "30.10" is the same latitude as "30.1".
QByteArray waypoints(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += "<wpt lat=\"30." + QByteArray::number(i) + "\" lon=\"120\"><name>W" + QByteArray::number(i) + "</name></wpt>";
    return out;
}

// The remainder keeps the seconds at two digits. With 12 points, the last two fall back to
// 08:30:00 and 08:30:01, so callers must not count on rising times.
QByteArray trackPoints(int n)
{
    QByteArray out = "<trk><trkseg>";
    for (int i = 0; i < n; ++i)
        out += "<trkpt lat=\"30." + QByteArray::number(i) + "\" lon=\"120\"><time>2016-05-01T08:30:0"
               + QByteArray::number(i % 10) + "Z</time></trkpt>";
    return out + "</trkseg></trk>";
}


class OpenUrlHelperTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        OpenUrlHelper &helper = OpenUrlHelper::sharedHelper();
        // Keeps the track instead of building a detail screen; open() takes a non-null value as
        // the end of the import.
        helper.services().showTrackDetail = [this](const KorvaTrackDataPtr &data) { shown = data; };
        // The callback is stored, not called, so the import rests at its question until choose()
        // answers it.
        helper.services().chooseImport = [this](const QString &title, const QStringList &buttons,
                                                std::function<void(int)> choose) {
            offeredTitle = title;
            offeredButtons = buttons;
            chooser = std::move(choose);
        };
        // Messages pile up over a whole test. Waiting code therefore compares the list's length
        // with an earlier one, and checks read the last entry.
        QObject::connect(&helper, &OpenUrlHelper::importStepFinished, &helper,
                         [this](const QString &message) { messages.append(message); });
    }

    // An existing file of the same name is overwritten, which lets one test import "Spots.gpx"
    // twice. The QFile closes when it goes out of scope, so the bytes are written out before the
    // caller hands over the path.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = QDir(home()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // Hands the file over and waits for what the import shows.
    void open(const QString &path)
    {
        // The length is noted and the two other results are cleared before the file is handed
        // over; a track or question left from an earlier call would end the wait at once.
        const qsizetype before = messages.size();
        shown.reset();
        chooser = nullptr;
        // A failed assertion here leaves only this helper, not the test that called it, so tests
        // check again for the result they need.
        ASSERT_TRUE(OpenUrlHelper::sharedHelper().openTrackFileUrl(QUrl::fromLocalFile(path)));
        ASSERT_TRUE(testing_support::waitUntil([&] { return messages.size() > before || shown || chooser; }, 20000));
    }

    // The index is a position in offeredButtons. The message count is read before the callback
    // runs, so a message sent from within the call counts too.
    void choose(int index)
    {
        const qsizetype before = messages.size();
        ASSERT_TRUE(chooser);
        chooser(index);
        ASSERT_TRUE(testing_support::waitUntil([&] { return messages.size() > before; }, 20000));
    }

    // Null after open() when the import ended in a question or in a message.
    KorvaTrackDataPtr shown;
    QString offeredTitle;
    QStringList offeredButtons;
    std::function<void(int)> chooser;
    QStringList messages;
};

TEST_F(OpenUrlHelperTest, ATrackFileOpensTheTrackAndLeavesTheHandedFileAlone)
{
    const QString path = file(QStringLiteral("Walk.gpx"), kGpxHead + waypoints(3) + trackPoints(12) + "</gpx>");
    open(path);
    ASSERT_TRUE(shown) << "more points than waypoints: the track is shown";
    // The GPX text gives the track no name, so "Walk" comes from the file name without its suffix.
    EXPECT_EQ(shown->trackInfo()->trackName(), QStringLiteral("Walk"));
    EXPECT_EQ(shown->placeMarks().size(), 3);
    EXPECT_TRUE(QFile::exists(path)) << "the user's own file is not removed";
    EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty()) << "no working copy is left";
}

// Both files hold more waypoints than track points: two against none gives a single button, four
// against two gives one button for each kind.
TEST_F(OpenUrlHelperTest, MorePointsOfInterestThanTrackPointsOffersTheChoice)
{
    open(file(QStringLiteral("Spots.gpx"), kGpxHead + waypoints(2) + "</gpx>"));
    ASSERT_TRUE(chooser);
    // The title says that "Spots" consists of points of interest, and the one button imports them.
    EXPECT_EQ(offeredTitle, QString::fromUtf8("\"Spots\"由兴趣点组成"));
    EXPECT_EQ(offeredButtons, QStringList{QString::fromUtf8("导入兴趣点")});

    open(file(QStringLiteral("Mixed.gpx"), kGpxHead + waypoints(4) + trackPoints(2) + "</gpx>"));
    ASSERT_TRUE(chooser);
    // The title now names track and points of interest. Button 0 imports the track alone and
    // button 1 the points alone.
    EXPECT_EQ(offeredTitle, QString::fromUtf8("\"Mixed\"由轨迹和兴趣点组成"));
    EXPECT_EQ(offeredButtons, QStringList({QString::fromUtf8("仅导入轨迹"), QString::fromUtf8("仅导入兴趣点")}));

    // Importing the track stores it as the logged-in user's, with source type 4.
    OpenUrlHelper::sharedHelper().services().loggedInUser = [] {
        return std::optional<std::pair<qint64, QString>>({77, QStringLiteral("Mia")});
    };
    // The user was installed after the question had come up, so the creator stored below is looked
    // up when the choice is carried out, not when the file is opened.
    choose(0);
    EXPECT_EQ(messages.last(), QString::fromUtf8("导入成功"));
    const auto stored = TrackDataManager::manager()->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, StoreRange{0, 100});
    ASSERT_TRUE(stored.has_value());
    // One record also shows that the "Spots" import, whose question was left unanswered, stored no
    // track.
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(stored->first()->trackName(), QStringLiteral("Mixed"));
    EXPECT_EQ(stored->first()->createrId(), 77);
    EXPECT_EQ(stored->first()->createrName(), QStringLiteral("Mia"));
    EXPECT_EQ(stored->first()->sourceType(), 4);
}

TEST_F(OpenUrlHelperTest, InterestPointsGoIntoTheFirstFreeFolderName)
{
    QStringList taken = {QStringLiteral("Spots"), QStringLiteral("Spots_1")};
    QStringList tried;
    QString storedFolder;
    int storedCount = 0;
    OpenUrlHelper::Services &services = OpenUrlHelper::sharedHelper().services();
    // An empty result means the name is taken and makes the import try the next one: "Spots" and
    // "Spots_1" are refused, "Spots_2" is accepted and handed on to addInterestPoints.
    services.createInterestPointFolder = [&](const QString &name) -> std::optional<QString> {
        tried.append(name);
        return taken.contains(name) ? std::nullopt : std::optional<QString>(name);
    };
    services.addInterestPoints = [&](const TrackPointDataList &marks, const KorvaTrackDataPtr &, const QString &folder) {
        storedFolder = folder;
        storedCount = int(marks.size());
        return true;
    };
    open(file(QStringLiteral("Spots.gpx"), kGpxHead + waypoints(2) + "</gpx>"));
    choose(0);
    EXPECT_EQ(messages.last(), QString::fromUtf8("导入成功"));
    EXPECT_EQ(tried, QStringList({QStringLiteral("Spots"), QStringLiteral("Spots_1"), QStringLiteral("Spots_2")}));
    EXPECT_EQ(storedFolder, QStringLiteral("Spots_2"));
    EXPECT_EQ(storedCount, 2);

    // Every one of the 37 names taken: nothing is stored.
    services.createInterestPointFolder = [&](const QString &name) -> std::optional<QString> {
        tried.append(name);
        return std::nullopt;
    };
    // Both values still hold the first import's results, 2 points and 3 names, and would spoil the
    // counts below.
    storedCount = 0;
    tried.clear();
    open(file(QStringLiteral("Spots.gpx"), kGpxHead + waypoints(2) + "</gpx>"));
    choose(0);
    EXPECT_EQ(messages.last(), QString::fromUtf8("导入失败"));
    // The bare name and the suffixes _1 to _36 make 37 attempts.
    EXPECT_EQ(tried.size(), 37);
    EXPECT_EQ(tried.last(), QStringLiteral("Spots_36"));
    EXPECT_EQ(storedCount, 0);
}

TEST_F(OpenUrlHelperTest, KmzAttachmentsGetFreshNamesAndBindOnlyToThePackage)
{
    // A document with two pictures: one in the package, one naming a file that is not in it
    // but exists locally under that name (it must not be taken).
    const QString localOther = LocalFileManager::pathForFileNamed(QStringLiteral("secret.jpg"), 0);
    QDir().mkpath(QFileInfo(localOther).absolutePath());
    QFile other(localOther);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's picture");
    other.close();

    // The picture is named by the img path in the description. CDATA keeps that HTML from being
    // read as KML elements.
    auto photo = [](const QByteArray &name, const QByteArray &src) {
        return "<Placemark id=\"realPoint\"><name>" + name + "</name><description><![CDATA[<div><img src=\"" + src
               + "\"/></div>]]></description><ExtendedData><Data name=\"FileId\"><value>0</value></Data>"
                 "<Data name=\"FileType\"><value>0</value></Data></ExtendedData>"
                 "<Point><coordinates>120,30,0</coordinates></Point></Placemark>";
    };
    const QByteArray kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                           "<Document><name>Pack</name>" + photo("In", "files/view.jpg") + photo("Out", "files/secret.jpg")
                           + "</Document></kml>";
    const QString kmz = QDir(home()).filePath(QStringLiteral("Pack.kmz"));
    // "files/secret.jpg" is left out of the package although the document names it.
    ASSERT_TRUE(platform::Zip::create(kmz, {{QStringLiteral("doc.kml"), kml, {}},
                                            {QStringLiteral("files/view.jpg"), QByteArray("jpeg"), {}}}));

    QStringList boundPaths;
    for (int round = 0; round < 2; ++round) {
        open(kmz);
        ASSERT_TRUE(chooser) << "two mark points and no track points";
        // Runs at once and returns the marks. The service writes into a local of this lambda,
        // which works because choose() comes back only after the import's message.
        const QList<TrackPointDataPtr> marks = [this] {
            // The choice holds the parsed data; take it through an import of interest points.
            TrackPointDataList got;
            OpenUrlHelper::sharedHelper().services().createInterestPointFolder = [](const QString &n) {
                return std::optional<QString>(n);
            };
            OpenUrlHelper::sharedHelper().services().addInterestPoints =
                [&got](const TrackPointDataList &m, const KorvaTrackDataPtr &, const QString &) {
                    got = m;
                    return true;
                };
            choose(0);
            return got;
        }();
        ASSERT_EQ(marks.size(), 2);
        // The marks keep the order of the document, so the first is "In" and the second "Out".
        const auto in = MarkAttachment::fromFileInfo(marks[0]->fileInfo());
        ASSERT_TRUE(in.has_value());
        EXPECT_TRUE(QFile::exists(in->storedPath));
        boundPaths.append(in->storedPath);
        EXPECT_FALSE(marks[1]->fileInfo().has_value()) << "a name the package does not hold binds to nothing";
    }
    EXPECT_NE(boundPaths[0], boundPaths[1]) << "every import gets its own copy, nothing is overwritten";
    // The first round's copy is read after the second round, so its content shows that the later
    // import did not touch it.
    QFile first(boundPaths[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "jpeg");
    EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty());
}

TEST_F(OpenUrlHelperTest, HostilePackagesAndBadFilesEndInTheParseMessage)
{
    OpenUrlHelper::PackageLimits limits;
    // Both limits are 1048576 bytes, while the package of zeros unpacks to 4194304, so it goes
    // over them without the test needing a huge file.
    limits.maxTotalBytes = 1 << 20;
    limits.maxEntryBytes = 1 << 20;
    OpenUrlHelper::sharedHelper().setPackageLimits(limits);
    // A valid document with a line of two points, so the packages that carry it are refused for
    // their other entry and not for this one.
    const QByteArray doc = "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
                           "<Placemark><LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>"
                           "</Document></kml>";
    // A case with entries is written as a raw zip, one without as plain bytes. The link entry's
    // 0120777 is the Unix mode of a symbolic link, with its target as content. "cut.kml" loses 20
    // bytes: the 17 of "</Document></kml>" and the last 3 of "</Placemark>". A lone \xe9 is
    // Latin-1 and not valid UTF-8.
    struct Case { QString name; QList<RawEntry> entries; QByteArray plain; const char *why; };
    const QList<Case> cases = {
        {QStringLiteral("traversal.kmz"), {{"doc.kml", doc}, {"../../escaped.txt", "x"}}, {}, "an entry climbing out"},
        {QStringLiteral("absolute.kmz"), {{"doc.kml", doc}, {"/tmp/escaped.txt", "x"}}, {}, "an absolute entry"},
        {QStringLiteral("link.kmz"), {{"files", "/etc", 0120777}, {"doc.kml", doc}}, {}, "a symbolic link"},
        {QStringLiteral("bomb.kmz"), {{"doc.kml", doc}, {"files/zeros.jpg", QByteArray(4 << 20, '\0')}}, {}, "a zip bomb"},
        {QStringLiteral("nokml.kmz"), {{"files/a.jpg", "x"}}, {}, "a package without a document"},
        {QStringLiteral("notzip.kmz"), {}, "this is not a zip", "not a zip at all"},
        {QStringLiteral("empty.kml"), {}, QByteArray(), "an empty file"},
        {QStringLiteral("cut.kml"), {}, doc.left(doc.size() - 20), "a truncated document"},
        {QStringLiteral("latin.gpx"), {}, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><gpx><wpt lat=\"1\" lon=\"2\"><name>\xe9</name></wpt></gpx>",
         "bytes in the wrong encoding"},
        {QStringLiteral("nothing.gpx"), {}, kGpxHead + "<trk><trkseg/></trk></gpx>", "a file with no track"},
    };
    // The parent of the test home, where an entry that climbs too far could land.
    const QString outside = QFileInfo(home()).absolutePath();
    const QStringList before = filesBelow(home());
    for (const Case &c : cases) {
        const QString path = QDir(home()).filePath(c.name);
        if (c.entries.isEmpty())
            file(c.name, c.plain);
        else
            writeRawZip(path, c.entries);
        open(path);
        EXPECT_FALSE(shown) << c.why;
        EXPECT_FALSE(chooser) << c.why;
        // The text says that parsing the file failed. With no track and no question, open() can
        // only have ended on a new message, so the last one belongs to this case.
        EXPECT_EQ(messages.last(), QString::fromUtf8("文件解析失败")) << c.why;
        EXPECT_FALSE(QFile::exists(QDir(home()).filePath(QStringLiteral("escaped.txt")))) << c.why;
        EXPECT_FALSE(QFile::exists(QDir(outside).filePath(QStringLiteral("escaped.txt")))) << c.why;
        EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty()) << "nothing half-imported: " << c.why;
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/escaped.txt")));
    // The refused packages also held picture entries, and none of these may have reached the
    // attachment folder.
    QStringList attachments = filesBelow(LocalFileManager::folderUrlForFileType(0));
    EXPECT_TRUE(attachments.isEmpty()) << qPrintable(attachments.join(u' '));
    Q_UNUSED(before);
}

} // namespace
