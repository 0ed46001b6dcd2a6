/*
 * Checks what RouteCreateKml writes, both as a document in memory and as .kml and .kmz files on
 * disk. Two tests compare a whole document with a stored golden file; the others pick out one
 * rule, such as which folder a segment goes to or how a mark refers to its attachment, and parse
 * the result again to look at element ids and texts. The input comes from the builders in
 * filefixtures, and files are written under home(). Tests share no data, but they do depend on
 * process-wide state that the fixture sets before each one and puts back afterwards.
 */
#include "Tracks/Services/FileFormats/TrackFileFixtures.h"

#include "support/PendariTest.h"
#include "Platform/Foundation/Zip.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

using namespace filefixtures;

namespace {

// The application version belongs to the whole process, so it is held at 3.1.0 only while a test
// runs. Without the restore, tests that run later in the same process would see 3.1.0 too.
class KmlWriterTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        // The old version has to be saved before the new one is set; the other way round, TearDown
        // would put back 3.1.0.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.0"));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(m_version);
        PendariTest::TearDown();
    }

    // The ids of the Folder elements in document order, and the ids of every Placemark.
    static QStringList elementIds(const QByteArray &kml, const QString &element)
    {
        QStringList ids;
        QXmlStreamReader xml(kml);
        while (!xml.atEnd()) {
            // name() is the local name without its prefix, so this finds an element whatever its
            // prefix. An element without an id adds an empty string, which keeps one entry per
            // element found.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element)
                ids.append(xml.attributes().value(QLatin1String("id")).toString());
        }
        // An expectation rather than an assertion, since this function returns a value and a gtest
        // ASSERT can only be used where the function returns void. A malformed document therefore
        // fails the test, but the ids found up to the error are still returned.
        EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
        return ids;
    }

    // Matches the qualified name, so a caller has to give the prefix as it is written, as in
    // "gx:coord". Reading an element's text moves the parser to its end tag and takes in the text
    // of its children, so a nested element of the same name gives no entry of its own.
    static QStringList texts(const QByteArray &kml, const QString &element)
    {
        QStringList out;
        QXmlStreamReader xml(kml);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.qualifiedName() == element)
                out.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
        return out;
    }

    QString m_version;
};

// Sets the three options the tests vary and leaves any other at its default.
RouteCreateKml::Options options(bool withFile, bool withTime, bool kmz = false)
{
    RouteCreateKml::Options o;
    o.withFile = withFile;
    o.withRouteTimeInfo = withTime;
    o.isKmz = kmz;
    return o;
}

TEST_F(KmlWriterTest, TrackDocumentMatchesTheGoldenFile)
{
    const KorvaTrackDataPtr track = fixtureTrack();
    const QString path = QDir(home()).filePath(QStringLiteral("track.kml"));
    ASSERT_TRUE(RouteCreateKml::createKMLFromData(track, path, true, true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    expectGolden(file.readAll(), QStringLiteral("track.kml"));
}

TEST_F(KmlWriterTest, SportRecordMatchesTheGoldenFileAndNamesItsSport)
{
    const QString path = QDir(home()).filePath(QStringLiteral("sport.kml"));
    // The fixture does hold one mark point. That is why the check for "realPoint" below means
    // something: the writer left the mark out, rather than having none to write.
    ASSERT_TRUE(RouteCreateKml::createSportKMLFromData(fixtureSportRecord(), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kml = file.readAll();
    expectGolden(kml, QStringLiteral("sport.kml"));
    EXPECT_TRUE(kml.contains("<Data name=\"SportId\">")) << "a sport record reads back as one";
    EXPECT_TRUE(kml.contains("GxSportExtendedData"));
    EXPECT_FALSE(kml.contains("realPoint")) << "a sport record carries no mark points";
}

TEST_F(KmlWriterTest, SegmentsChooseTheirFolderByTimeAndSource)
{
    struct Case
    {
        QList<double> firstTimes; // one segment per entry: its first point's time
        qint8 sourceType;
        bool withTime;
        QStringList wantFolders;
        const char *why;
    };
    const QStringList marks = {QStringLiteral("VexoHisPointFolder")};
    const QString track = QStringLiteral("VexoTrackFolder");
    const QString line = QStringLiteral("VexoLineStringFolder");
    // The folder follows from three things: the first point's time, the source type and the time
    // option. For {0, kT0} with times on, segment one starts untimed and makes a line, segment two
    // makes a track, so the line folder comes before the track folder. The mark folder is expected
    // in each case, even with no marks and no segments.
    const Case cases[] = {
        {{kT0}, 0, true, marks + QStringList{track}, "one timed segment with times"},
        {{kT0}, 0, false, marks + QStringList{line}, "one timed segment without times"},
        {{kT0}, 1, true, marks + QStringList{line}, "a hand-drawn track never has a gx:Track"},
        {{0}, 0, true, marks + QStringList{line}, "a first point without time makes a line"},
        {{0, kT0}, 0, true, marks + QStringList{line, track}, "folders in the order their first segment occurs"},
        {{}, 0, true, marks, "no segments: the mark folder alone"},
    };
    for (const Case &c : cases) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setSourceType(c.sourceType);
        TrackSegmentList segments;
        // The second point is timed in every segment, so the outcome can only depend on the first
        // point's time. A writer that looked for any timed point would put the {0} case in the
        // track folder and fail.
        for (double t : c.firstTimes)
            segments.append(segment({record(30, 120, 1, 1, t), record(30.1, 120.1, 2, 1, kT0 + 100)}));
        const QByteArray kml = RouteCreateKml::kmlDocument(info, segments, {}, options(false, c.withTime));
        EXPECT_EQ(elementIds(kml, QStringLiteral("Folder")), c.wantFolders) << c.why;
    }
}

TEST_F(KmlWriterTest, InterestPointDocumentHasNoStartAndEnd)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setAttachedValue(RouteCreateKml::kDocumentIdKey, RouteCreateKml::kDocumentIdInterestPoints);
    const QByteArray kml = RouteCreateKml::kmlDocument(
        info, {}, {mark(QStringLiteral("A"), 30, 120, 1, 1), mark(QStringLiteral("B"), 31, 121, 1, 2)},
        options(false, false));
    EXPECT_EQ(elementIds(kml, QStringLiteral("Document")), QStringList{QStringLiteral("VexoKmlVersion3")});
    // Exactly two placemarks, one for each mark: a start or end placemark would add an entry to
    // the list.
    EXPECT_EQ(elementIds(kml, QStringLiteral("Placemark")),
              QStringList({QStringLiteral("realPoint"), QStringLiteral("realPoint")}));
}

TEST_F(KmlWriterTest, UntimedSegmentsAndEmptySegmentsWriteLines)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    const TrackSegmentList segments = {segment({record(30, 120, 5, 9, 0), record(30.5, 120.5, 6, 9, 0)}), TrackSegment()};
    const QByteArray kml = RouteCreateKml::kmlDocument(info, segments, {}, options(false, true));
    // The first two coordinates elements come before those of the segments and are passed over.
    // The tuples put longitude first, with six decimals and a space after each. The empty segment
    // still writes its element, which gives the empty string at the end.
    EXPECT_EQ(texts(kml, QStringLiteral("coordinates")).mid(2),
              QStringList({QStringLiteral("120.000000,30.000000,5.000000 120.500000,30.500000,6.000000 "), QString()}));
    EXPECT_TRUE(texts(kml, QStringLiteral("gx:coord")).isEmpty());
}

TEST_F(KmlWriterTest, MarkDescriptionsReferToTheirAttachment)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    // One mark for each way of referring to a file: a picture with a server id, a video with a
    // name but no id, and a type that is never referred to.
    const TrackPointDataList marks = {
        mark(QStringLiteral("Server picture"), 30, 120, 1, 1, attachment(0, 77, 10)),
        mark(QStringLiteral("Local video"), 30, 120, 1, 2, attachment(2, 0, 10, QStringLiteral("clip.mp4"))),
        mark(QStringLiteral("Other file"), 30, 120, 1, 3, attachment(4, 0, 10, QStringLiteral("notes.txt"))),
    };
    const QStringList plain = texts(RouteCreateKml::kmlDocument(info, {}, marks, options(true, true)),
                                    QStringLiteral("description"));
    // The list is indexed next, so a wrong size has to stop the test here. Three entries for three
    // marks also show that no other element wrote a description.
    ASSERT_EQ(plain.size(), 3);
    EXPECT_TRUE(plain[0].startsWith(QStringLiteral("<div><a href=\""))) << qPrintable(plain[0]);
    EXPECT_TRUE(plain[0].contains(QStringLiteral("?downParams=")));
    // A plain .kml has no package to point into, so a file without a server id falls back to the
    // mark's name. The same mark gives an embed element once isKmz is set.
    EXPECT_EQ(plain[1], QStringLiteral("Local video"));

    const QByteArray kmzDocument = RouteCreateKml::kmlDocument(info, {}, marks, options(true, true, true));
    const QStringList packaged = texts(kmzDocument, QStringLiteral("description"));
    // The expected text is made from the name LocalFileManager gives file 77, so the test doesn't
    // fix that naming scheme; picture_77.jpg only marks the place to replace.
    EXPECT_EQ(packaged[0], QStringLiteral("<div><img src=\"files/picture_77.jpg\"/></div>").replace(
                               QStringLiteral("picture_77.jpg"),
                               QFileInfo(LocalFileManager::pathForFileId(77, 0)).fileName()));
    EXPECT_EQ(packaged[1], QStringLiteral("<div><embed src=\"files/clip.mp4\"/></div>"));
    EXPECT_EQ(packaged[2], QStringLiteral("Other file")) << "only pictures, voice and video are referred to";
    EXPECT_EQ(texts(kmzDocument, QStringLiteral("styleUrl")).mid(4),
              QStringList({QStringLiteral("#MarkerStylePicture"), QStringLiteral("#MarkerStyleVideo")}))
        << "another file type has no marker style";
}

TEST_F(KmlWriterTest, KmzPackagesTheDocumentAndTheLocalAttachments)
{
    const QString picture = QDir(home()).filePath(QStringLiteral("view.jpg"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg bytes");
    file.close();
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("Package"));
    const TrackPointDataList marks = {
        mark(QStringLiteral("Here"), 30, 120, 1, 1, attachment(0, 0, 10, QStringLiteral("view.jpg"), picture)),
        mark(QStringLiteral("Only on the server"), 30, 120, 1, 2, attachment(0, 99, 10)),
        // Not a mark point: not in the document, but its file still goes into the package.
        mark(QStringLiteral("Other"), 30, 120, 1, 3, attachment(0, 0, 10, QStringLiteral("view.jpg"), picture), 3),
    };
    const KorvaTrackDataPtr data =
        KorvaTrackData::create({segment({record(30, 120, 1, 1, kT0), record(30.1, 120.1, 2, 1, kT0 + 5)})}, marks, info);
    const QString kmz = QDir(home()).filePath(QStringLiteral("out.kmz"));
    // An older file already stands at the target path. The entry list checked below can only come
    // out right if its content is replaced.
    QFile stale(kmz);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();

    ASSERT_TRUE(RouteCreateKml::createKMZFromData(data, kmz));
    const auto entries = platform::Zip::list(kmz);
    ASSERT_TRUE(entries.has_value());
    QStringList names;
    for (const platform::ZipEntry &entry : *entries)
        names.append(entry.name);
    // The document comes first. The picture that two marks share is listed once, and the
    // attachment known only by its server id 99 has no entry.
    EXPECT_EQ(names, QStringList({QStringLiteral("doc.kml"), QStringLiteral("files/view.jpg")}));
    EXPECT_EQ(platform::Zip::readEntry(kmz, QStringLiteral("files/view.jpg")).value_or(QByteArray()), "jpeg bytes");
    const QByteArray doc = platform::Zip::readEntry(kmz, QStringLiteral("doc.kml")).value_or(QByteArray());
    EXPECT_TRUE(texts(doc, QStringLiteral("description")).contains(QStringLiteral("<div><img src=\"files/view.jpg\"/></div>")));

    // Without any attachment on the device the package holds the document alone.
    const KorvaTrackDataPtr remote = KorvaTrackData::create({}, TrackPointDataList{marks[1]}, info);
    // Written over the package made above, so the single entry also shows that files/view.jpg from
    // the first run is gone.
    ASSERT_TRUE(RouteCreateKml::createKMZFromData(remote, kmz));
    ASSERT_EQ(platform::Zip::list(kmz)->size(), 1);
    EXPECT_EQ(platform::Zip::list(kmz)->first().name, QStringLiteral("doc.kml"));
}

TEST_F(KmlWriterTest, AFailedWriteLeavesNoFile)
{
    // A file where the folder should be: the folder cannot be made, so the write fails.
    const QString blocker = QDir(home()).filePath(QStringLiteral("not-a-folder"));
    {
        // Opening for writing is enough to create the file, and the inner scope closes it before
        // the path is used as a folder.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString path = QDir(blocker).filePath(QStringLiteral("track.kml"));
    QString error;
    EXPECT_FALSE(RouteCreateKml::createKMLFromData(fixtureTrack(), path, true, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
