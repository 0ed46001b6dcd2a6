#include "Tracks/Services/FileFormats/TrackFileFixtures.h"

#include "support/FileSizeLimit.h"
#include "support/PendariTest.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Foundation/Zip.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace filefixtures;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Long enough that every writer hands its file over in many blocks (and the XML writers
// format it on threads).
KorvaTrackDataPtr longTrack(int points, int marks)
{
    QList<TrackPointRecord> records;
    records.reserve(points);
    for (int i = 0; i < points; ++i)
        records.append(record(30 + i * 1e-6, 120 + (i % 5000) * 1e-5, 100 + i % 700 * 0.5, 1.25, kT0 + i));
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("long"));
    TrackPointDataList list;
    for (int i = 0; i < marks; ++i)
        list.append(mark(i % 2 ? QStringLiteral("桥 & <gate>") : QStringLiteral("Bridge"), 30 + i * 1e-4, 120.001, 12, i + 1));
    return KorvaTrackData::create({segment(records)}, list, info);
}

// How many points a file of the format holds, read back; -1 when it does not read.
using Count = std::function<qint64(const QString &path)>;

qint64 segmentPoints(const KorvaTrackDataPtr &data)
{
    if (!data)
        return -1;
    qint64 n = 0;
    for (const TrackSegment &segment : data->trackSegments())
        n += qint64(segment.pointCount());
    return n;
}

struct FileWriter
{
    const char *name;
    const char *file;
    bool holdsMarks; // counts the marks, not the points
    std::function<bool(const KorvaTrackDataPtr &, const QString &, QString *)> write;
    Count points;
};

const FileWriter kFileWriters[] = {
    {"GPX", "track.gpx", false,
     [](const KorvaTrackDataPtr &d, const QString &p, QString *e) { return RouteGPXParser::createGPXFromData(d, p, false, e); },
     [](const QString &p) { return segmentPoints(RouteGPXParser::loadRouteFromFilePath(p)); }},
    {"KML", "track.kml", false,
     [](const KorvaTrackDataPtr &d, const QString &p, QString *e) { return RouteCreateKml::createKMLFromData(d, p, true, true, e); },
     [](const QString &p) { return segmentPoints(RouteParser::loadRouteFromFilePath(p)); }},
    {"sport KML", "sport.kml", false,
     [](const KorvaTrackDataPtr &d, const QString &p, QString *e) { return RouteCreateKml::createSportKMLFromData(d, p, e); },
     [](const QString &p) { return segmentPoints(RouteParser::loadRouteFromFilePath(p)); }},
    {"KMZ", "track.kmz", false,
     [](const KorvaTrackDataPtr &d, const QString &p, QString *e) { return RouteCreateKml::createKMZFromData(d, p, e); },
     [](const QString &p) {
         const std::optional<QByteArray> doc = platform::Zip::readEntry(p, QStringLiteral("doc.kml"));
         return doc ? segmentPoints(RouteParser::loadRouteFromFileData(*doc)) : -1;
     }},
    {"points file", "track.Points", false,
     [](const KorvaTrackDataPtr &d, const QString &p, QString *e) { return trackfiles::writeSegments(d->trackSegments(), p, e); },
     [](const QString &p) {
         const std::optional<TrackSegmentList> segments = trackfiles::readSegments(p);
         return segments ? segmentPoints(KorvaTrackData::create(*segments, {}, KorvaTrackInfo::create())) : -1;
     }},
    {"marks file", "track.marks", true,
     [](const KorvaTrackDataPtr &d, const QString &p, QString *e) { return trackfiles::writePlaceMarks(d->placeMarks(), p, e); },
     [](const QString &p) {
         const std::optional<TrackPointDataList> marks = trackfiles::readPlaceMarks(p);
         return marks ? qint64(marks->size()) : -1;
     }},
};

class TrackFileWritesTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
    }
};

// A full disk (a file size limit) strikes each writer half way through a long file: the write
// answers false with a reason, the old file is whole, and nothing is left beside it. With room
// again the same write gives a file that reads back whole.
TEST_F(TrackFileWritesTest, AWriteCutShortKeepsTheOldFileAndTheNextOneReadsBack)
{
    const KorvaTrackDataPtr small = longTrack(3, 2);
    const KorvaTrackDataPtr large = longTrack(40'000, 300);
    for (const FileWriter &writer : kFileWriters) {
        SCOPED_TRACE(writer.name);
        const QString folder = QDir(home()).filePath(QStringLiteral("writes-%1").arg(&writer - kFileWriters));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QString::fromLatin1(writer.file));
        QString error;
        ASSERT_TRUE(writer.write(small, path, &error)) << error.toStdString();
        const QByteArray old = readAll(path);
        const qint64 oldPoints = writer.points(path);
        ASSERT_GT(oldPoints, 0);

        // Half the new file's size: every file the write makes on the way fails half way.
        const QString scratch = QDir(home()).filePath(QStringLiteral("scratch-") + QString::fromLatin1(writer.file));
        ASSERT_TRUE(writer.write(large, scratch, &error)) << error.toStdString();
        const qint64 newSize = QFileInfo(scratch).size();
        ASSERT_GT(newSize, old.size());

        bool written = true;
        {
            testing_support::FileSizeLimit limit(rlim_t(newSize / 2));
            ASSERT_TRUE(limit.isActive());
            error.clear();
            written = writer.write(large, path, &error);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(path), old) << "the old file is whole";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList(QString::fromLatin1(writer.file)))
            << "nothing is left beside it";

        error.clear();
        ASSERT_TRUE(writer.write(large, path, &error)) << error.toStdString();
        EXPECT_EQ(writer.points(path), writer.holdsMarks ? 300 : 40'000);
    }
}

// A device that takes so many bytes and refuses the rest, counting what it was offered after.
class RefusingDevice : public QIODevice
{
public:
    explicit RefusingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    qint64 taken = 0;
    int writesAfterRefusal = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        if (m_refused) {
            ++writesAfterRefusal;
            return -1;
        }
        if (taken + size > m_room) {
            m_refused = true;
            return -1;
        }
        taken += size;
        return size;
    }

private:
    qint64 m_room;
    bool m_refused = false;
};

// The writers stream into the device they are given and stop at its first refusal: no write
// answers success over a device that dropped bytes, and none goes on feeding it.
TEST_F(TrackFileWritesTest, TheDocumentWritersStopAtTheFirstRefusedWrite)
{
    const KorvaTrackDataPtr data = longTrack(40'000, 0);
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    ASSERT_TRUE(RouteGPXParser::writeGPX(data, &whole));
    ASSERT_GT(whole.size(), 3 << 20) << "more than one block of the writer";

    for (const qint64 room : {qint64(0), qint64(1 << 20), whole.size() - 1}) {
        SCOPED_TRACE(room);
        RefusingDevice device(room);
        EXPECT_FALSE(RouteGPXParser::writeGPX(data, &device));
        EXPECT_EQ(device.writesAfterRefusal, 0);
    }
    RefusingDevice roomy(whole.size());
    EXPECT_TRUE(RouteGPXParser::writeGPX(data, &roomy));
    EXPECT_EQ(roomy.taken, whole.size());
}

} // namespace
