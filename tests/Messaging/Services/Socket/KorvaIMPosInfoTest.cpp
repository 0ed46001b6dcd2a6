/*
 * Checks the forms a position can take: the 30-byte binary record, the same record with a user id,
 * the server's dictionary, the archive and the platform location. The tests start from one sample
 * position, convert it, read it back and compare the fields. Several of them pin down what a
 * conversion loses, such as milliseconds, the high bits of a type or fields missing from a short
 * buffer.
 */
#include "Messaging/Services/Socket/KorvaIMPosInfo.h"
#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {
// The coordinate is given latitude first, while the binary form writes longitude first. The time
// ends in 900 ms so that dropping the fraction gives a different second from rounding it.
KorvaIMPosInfo sample()
{
    KorvaIMPosInfo info = KorvaIMPosInfo::initWithCoordinate(30, 120);
    info.gpsOn = true;
    info.altitude = 100;
    info.speed = 1.5f;
    info.accuracy = 5;
    info.timeStamp = QDateTime::fromMSecsSinceEpoch(1700000000900, Qt::UTC);
    return info;
}

// Uses the package's own float writer, so the layout test checks field order and size rather than
// the float encoding itself.
QByteArray f32(float value)
{
    KorvaneIMPackageData d;
    d.addFloatData(value);
    return d.data();
}
} // namespace

TEST(KorvaIMPosInfoTest, BinaryFormIsThirtyBytesInFieldOrder)
{
    const QByteArray bytes = sample().makeData();
    ASSERT_EQ(bytes.size(), KorvaIMPosInfo::kBinaryLength);
    // Two single bytes, five 4-byte floats and an 8-byte time add up to 2 + 20 + 8 = 30.
    QByteArray want = QByteArray::fromHex("0001");
    want += f32(120) + f32(30) + f32(100) + f32(1.5f) + f32(5);
    KorvaneIMPackageData ms;
    // The written time still has its 900 ms; the fraction is lost on reading.
    ms.addLongData(1700000000900);
    want += ms.data();
    EXPECT_EQ(bytes.toHex(' '), want.toHex(' '));

    KorvaneIMPackageData buffer(bytes + QByteArray("tail"));
    const KorvaIMPosInfo read = KorvaIMPosInfo::initByExtractingDataFromData(buffer);
    EXPECT_EQ(buffer.data(), QByteArray("tail")) << "exactly 30 bytes consumed";
    EXPECT_EQ(read.timeStamp.toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(read.timeStamp.time().msec(), 0) << "the 900 ms are dropped";
    EXPECT_EQ(read.coordinate.latitude, double(30.0f));
    EXPECT_TRUE(read.isGpsOn());
    EXPECT_EQ(read.accuracy, 5.0);
}

TEST(KorvaIMPosInfoTest, ShortBuffersAndNarrowFields)
{
    KorvaIMPosInfo wide = sample();
    // The type travels in one byte, so 300 comes back as 300 - 256 = 44.
    wide.locatingType = 300;
    KorvaneIMPackageData buffer(wide.makeData());
    EXPECT_EQ(KorvaIMPosInfo::initByExtractingDataFromData(buffer).locatingType, 44);

    // Ten bytes hold the two leading bytes and both coordinates (2 + 4 + 4). Altitude and
    // everything after it find no bytes and read as 0.
    KorvaneIMPackageData ten(sample().makeData().left(10));
    const KorvaIMPosInfo partial = KorvaIMPosInfo::initByExtractingDataFromData(ten);
    EXPECT_EQ(partial.coordinate.longitude, 120.0);
    EXPECT_EQ(partial.coordinate.latitude, 30.0);
    EXPECT_EQ(partial.altitude, 0.0);
    EXPECT_EQ(partial.timeStamp.toMSecsSinceEpoch(), 0) << "the start of 1970";

    const platform::Location location = sample().location();
    EXPECT_EQ(location.verticalAccuracy(), 0.0);
    EXPECT_EQ(location.course(), 0.0);
    EXPECT_EQ(location.horizontalAccuracy(), 5.0);
}

TEST(KorvaIMPosInfoTest, DictionaryAndUserForms)
{
    const KorvaIMPosInfo fromServer = KorvaIMPosInfo::initWithDictionary({
        {QStringLiteral("posType"), QStringLiteral("1")},
        {QStringLiteral("latitude"), 31.5},
        {QStringLiteral("longitude"), 99.0}, // not the server's key
        {QStringLiteral("longtitude"), 121.25},
        {QStringLiteral("time"), qint64(1700000000999)},
    });
    EXPECT_EQ(fromServer.locatingType, 1);
    // Reading the correctly spelt key would give 99 here.
    EXPECT_EQ(fromServer.coordinate.longitude, 121.25);
    EXPECT_EQ(fromServer.accuracy, 0.0);
    EXPECT_EQ(fromServer.timeStamp.toSecsSinceEpoch(), 1700000000);

    const KorvaIMUserPosInfo user = KorvaIMUserPosInfo::initWithPositonInfo(sample(), 77);
    const QByteArray bytes = user.makeData();
    ASSERT_EQ(bytes.size(), KorvaIMUserPosInfo::kBinaryLength);
    KorvaneIMPackageData buffer(bytes);
    const KorvaIMUserPosInfo read = KorvaIMUserPosInfo::initByExtractingDataFromData(buffer);
    EXPECT_EQ(read.userID, 77);
    EXPECT_EQ(read.altitude, 100.0);

    const KorvaIMPosInfo archived = KorvaIMPosInfo::initWithCoder(sample().encodeWithCoder());
    // Comparing the full time matters: unlike the binary form, the archive must bring back the 900
    // ms.
    EXPECT_EQ(archived.timeStamp, sample().timeStamp) << "the archive keeps the whole time";
    EXPECT_FALSE(archived.placeName.has_value());
}
