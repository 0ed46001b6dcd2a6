/*
 * Builds the tracks, marks and attachments that the file format tests write out, and compares a
 * written document with a stored one. Small builders make single records, marks and positions;
 * fixtureTrack and fixtureSportRecord put them together into whole data sets. All values are
 * constants, with no clock or random source, so the same writer gives the same bytes on each run.
 * Changing a value in either data set therefore changes the golden documents made from it, which
 * then have to be rewritten through expectGolden.
 */
#pragma once

#include "Tracks/Services/Model/TrackFixtures.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QDateTime>
#include <QFile>
#include <QGeoPositionInfo>

#include <gtest/gtest.h>

// Hand-made tracks for the file format tests, near (30 N, 120 E) in May 2016.
namespace filefixtures {

constexpr double kT0 = 1462091400; // 2016-05-01T08:30:00Z

// A time of 0 makes an untimed record. Latitude comes first here, while KML tuples put longitude
// first.
inline TrackPointRecord record(double lat, double lon, double alt, double speed, double time)
{
    TrackPointRecord r;
    r.latitude = lat;
    r.longitude = lon;
    r.altitude = alt;
    r.speed = speed;
    r.horizontalAccuracy = 5;
    r.time = time;
    return r;
}

// The model tests' own, so that a batch holding both kinds of test sees one function.
using fixtures::segment;

// The default point type 5 makes a mark point; the tests pass 3 for a point that is not one.
// Without a file, no file info is set at all.
inline TrackPointDataPtr mark(const QString &name, double lat, double lon, double alt, qint64 number,
                              const std::optional<MarkAttachment> &file = std::nullopt, quint64 pointType = 5)
{
    auto m = std::make_shared<TrackPointData>();
    m->setName(name);
    m->setCoordinate(lat, lon);
    m->setAltitude(alt);
    m->setSpeed(0.5);
    m->setPointNum(number);
    // Ten minutes after kT0 plus 700 ms, that is 08:40:00.700Z. The odd fraction shows whether a
    // writer keeps or drops parts of a second.
    m->setCreateTime(QDateTime::fromMSecsSinceEpoch(qint64(kT0 + 600) * 1000 + 700, Qt::UTC));
    m->setPointType(pointType);
    if (file)
        m->setFileInfo(file->toFileInfo());
    return m;
}

// The tests use type 0 for a picture, 1 for voice, 2 for video and 4 for a file that is none of
// these. An id of 0 goes with a file that has no server copy.
inline MarkAttachment attachment(qint32 type, qint64 fileId, qint64 size, const QString &name = {},
                                 const QString &path = {})
{
    MarkAttachment file;
    file.fileType = type;
    file.fileId = fileId;
    file.fileSize = size;
    file.storedName = name;
    file.storedPath = path;
    return file;
}

// The timestamp is left invalid, so start and end times come from setStartTime and setEndTime
// alone.
inline QGeoPositionInfo position(double lat, double lon, double alt)
{
    return QGeoPositionInfo(QGeoCoordinate(lat, lon, alt), QDateTime());
}

// A track of two timed segments around an untimed one, with three mark points and a fourth
// point that is not a mark point, and a summary with every written field set.
inline KorvaTrackDataPtr fixtureTrack()
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    // Holds characters beyond the 16-bit range, which take a surrogate pair in a QString and four
    // bytes in UTF-8; the description below adds characters that XML must escape.
    info->setTrackName(QString::fromUtf8("Morning ride 🚴 Café Ωμέγα Привет 안녕"));
    info->setTrackPs(QStringLiteral("Through the hills & <valleys>"));
    info->setTrackId(123456789012);
    info->setSportType(-1);
    info->setTrackType(2);
    info->setStartTime(QDateTime::fromSecsSinceEpoch(qint64(kT0), Qt::UTC));
    info->setEndTime(QDateTime::fromSecsSinceEpoch(qint64(kT0) + 1800, Qt::UTC));
    info->setPausedTime(1.5);
    info->setPrivacy(true);
    info->setTrackTag({QStringLiteral("hill"), QStringLiteral("river")});
    info->setStartPosName(QString::fromUtf8("Start 🏁 Zürich"));
    info->setEndPosName(QStringLiteral("End"));
    info->setCreaterId(42);
    info->setCreaterName(QString::fromUtf8("Ana 😀"));
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double
    // would turn it into 9007199254740992 and break the comparison.
    info->setOriginCreaterId(9007199254740993);
    info->setOriginCreaterName(QStringLiteral("Bo"));
    info->setOriginCreaterNickname(QStringLiteral("bo"));
    info->setStepCount(1234);
    info->setCaloriesExhausted(321.5);
    info->setTotalMileage(1000.25);
    info->setFragmentId(7);
    info->setStartPos(position(30.0, 120.0, 10));
    info->setEndPos(position(30.01, 120.01, 12.5));

    // The middle segment starts with time 0 although its second point is timed. Since the first
    // point decides, it becomes a line between two timed tracks, so one document covers both
    // forms.
    const TrackSegmentList segments = {
        segment({record(30.0, 120.0, 10, 1.25, kT0), record(30.001, 120.001, 11, 2.5, kT0 + 10),
                 record(30.002, 120.002, 12.25, 0, kT0 + 20.7)}),
        segment({record(30.003, 120.003, 13, 0, 0), record(30.004, 120.004, 14, 0, kT0 + 40)}),
        segment({record(30.005, 120.005, 15, 3.75, kT0 + 50), record(30.006, 120.006, 16, 1, kT0 + 60)}),
    };
    const TrackPointDataList marks = {
        mark(QString::fromUtf8("Spring 💧"), 30.0015, 120.0015, 11.5, 1),
        mark(QStringLiteral("View"), 30.0025, 120.0025, 12.5, 2, attachment(0, 0, 2048, QStringLiteral("pic_1.jpg"))),
        mark(QStringLiteral("Note"), 30.0035, 120.0035, 13.5, 3, attachment(1, 55, 4096, QStringLiteral("voice_55.amr"))),
        mark(QStringLiteral("Not a mark"), 30.0045, 120.0045, 14.5, 4, std::nullopt, 3),
    };
    return KorvaTrackData::create(segments, marks, info);
}

// A sport record of one timed segment; its mark point is never written.
inline KorvaTrackDataPtr fixtureSportRecord()
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("Run"));
    info->setSportId(9001);
    info->setSportType(3);
    info->setTrackType(1);
    info->setStartTime(QDateTime::fromSecsSinceEpoch(qint64(kT0), Qt::UTC));
    info->setEndTime(QDateTime::fromSecsSinceEpoch(qint64(kT0) + 60, Qt::UTC));
    info->setStartPos(position(30.0, 120.0, 10));
    info->setEndPos(position(30.001, 120.001, 11));
    info->setStepCount(88);
    const TrackSegmentList segments = {
        segment({record(30.0, 120.0, 10, 2.5, kT0), record(30.001, 120.001, 11, 3.25, kT0 + 60)}),
    };
    return KorvaTrackData::create(segments, TrackPointDataList{mark(QStringLiteral("Water"), 30.0, 120.0, 10, 1)},
                                  info);
}

// A file as another program writes it, kept beside the tests.
inline QString otherProgramsFile(const char *name)
{
    return QStringLiteral(PENDARI_TRACK_FILE_OTHERS_DIR "/") + QString::fromLatin1(name);
}

// Compares with a stored document; PENDARI_UPDATE_GOLDEN=1 rewrites it instead.
inline void expectGolden(const QByteArray &actual, const QString &name)
{
    const QString path = QStringLiteral(PENDARI_TRACK_FILE_GOLDEN_DIR "/") + name;
    // Only whether the variable is set counts, so 0 or an empty value rewrites the file as well.
    // Nothing is compared in that run; the changed file has to be looked at by hand.
    if (qEnvironmentVariableIsSet("PENDARI_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
        return;
    }
    // Opened without the Text flag, as for writing, so line ends are not translated on any
    // platform.
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(path);
    const QByteArray expected = in.readAll();
    // Compared as text first, because that failure is readable. Decoding turns invalid bytes into
    // a replacement character, so different bytes could still look equal here; the next check
    // settles it.
    EXPECT_EQ(QString::fromUtf8(actual).toStdString(), QString::fromUtf8(expected).toStdString()) << qPrintable(name);
    EXPECT_TRUE(actual == expected) << qPrintable(name) << ": the same bytes";
}

} // namespace filefixtures
