/*
 * Checks the forms in which an interest point is stored or exchanged: a binary record, the
 * server's dictionary with its JSON attachment list, and an archive. The tests fill a point, write
 * it out, then compare the result with a hand-written literal or read it back into a second point.
 * The forms do not keep the same things: the binary record holds milliseconds, the server form
 * only whole seconds. The last test makes a point from a track mark and needs a fixture, because a
 * real picture file is copied on the way.
 */
#include "Points/Services/Model/PointsTestFixture.h"

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QJsonDocument>

namespace {

// Spaces only group the digits by field in the literals; they are removed before decoding.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

} // namespace

// The binary form, byte for byte, against a record written out by hand.
TEST(InterestPointBinaryForm, MatchesHandMadeRecord)
{
    auto p = InterestPointData::create();
    // 2^32 + 5 gives a low word of 5 and a high word of 1, so a field cut to 32 bits would read
    // back as plain 5.
    p->setUpLoadId((qint64(1) << 32) + 5); // past 32 bits
    p->setName(QStringLiteral("Hut"));
    p->setDescriptionStr(QString()); // absent
    p->setPhoneNum(QStringLiteral("1"));
    // The setter takes latitude first, while the record carries longitude first. Two different
    // values make a swap show up.
    p->setCoordinate(30.123456789, 2.0);
    p->setRecordTime(QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC));
    // 0x1FF is 511; keeping the low byte leaves 0xFF, which is the 255 read back below.
    p->setPointType(0x1FF); // only the low 8 bits travel
    auto photo = KorvaFileInfo::initWithFileId(9, 0);
    photo->setFileSize(3);
    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{photo});

    // Numbers are little-endian, so 1500, or 0x05DC, is written dc 05. A text is a 16-bit count
    // followed by its bytes, and a missing text is just the count 0. The attachment list starts
    // with a 16-bit count as well; each entry then takes 8 bytes of id, a counted name, 4 bytes of
    // type and 4 bytes of size.
    const QByteArray expected = hex("05000000 01000000"   // upLoadId
                                    "0300 487574"          // "Hut"
                                    "0000"                 // no description
                                    "0100 31"              // "1"
                                    "00000040"             // longitude 2.0
                                    "d7fcf041"             // latitude 30.123456789 as float32
                                    "dc05000000000000"     // 1500 ms
                                    "ff"                   // type, low byte
                                    "0100"                 // one attachment
                                    "0900000000000000 0000 00000000 03000000"); // id 9, no name, type 0, size 3
    const auto data = p->makeData();
    // The result can be empty when a point does not fit the format, so it is checked before being
    // dereferenced.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->toHex(' '), expected.toHex(' '));

    // Reading removes the record from the front of the buffer it is given, which lets several
    // records be read one after another from the same buffer.
    QByteArray buffer = *data + QByteArray("tail");
    const InterestPointDataPtr back = InterestPointData::initByExtractingDataFromData(buffer);
    EXPECT_EQ(buffer, QByteArray("tail")) << "a record is consumed exactly";
    EXPECT_EQ(back->upLoadId(), p->upLoadId());
    EXPECT_EQ(back->name(), QStringLiteral("Hut"));
    EXPECT_TRUE(back->descriptionStr().isEmpty());
    // The description was null when written, but a count of 0 looks the same for null and empty
    // text, so the difference is lost in the record.
    EXPECT_FALSE(back->descriptionStr().isNull()) << "an empty text reads back as empty, not none";
    // The coordinate went through a float32, which moves it by about 0.00000017 degrees, roughly 2
    // cm on the ground. Widening a float to a double is exact, so a plain equality check works.
    EXPECT_EQ(back->latitude(), 30.123456954956055);
    EXPECT_EQ(back->longitude(), 2.0);
    EXPECT_EQ(back->recordTime().toMSecsSinceEpoch(), 1500) << "milliseconds are kept";
    EXPECT_EQ(back->pointType(), 255);
    ASSERT_EQ(back->pictures().size(), 1);
    EXPECT_EQ(back->pictures().first()->fileID(), 9);
    EXPECT_EQ(back->pictures().first()->fileSize(), 3);
    // The record has no field for this id or for the synced flag, so a point read from it has 0
    // and false.
    EXPECT_EQ(back->interestPointID(), 0);
    EXPECT_FALSE(back->isSynced());
}

TEST(InterestPointBinaryForm, AttachmentsAreSortedAndUnsentFilesDropped)
{
    auto p = InterestPointData::create();
    // Voice, video and pictures share one attachment list in the record. The file type, 1, 2 or 0,
    // decides which property an entry returns to.
    p->setVoiceFileInfo(KorvaFileInfo::initWithFileId(7, 1));
    p->setVedioFileInfo(KorvaFileInfo::initWithFileId(8, 2));
    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(0, 0), KorvaFileInfo::initWithFileId(6, 0)});
    QByteArray data = *p->makeData();
    const InterestPointDataPtr back = InterestPointData::initByExtractingDataFromData(data);
    ASSERT_EQ(back->pictures().size(), 1) << "a record with file id 0 is dropped";
    EXPECT_EQ(back->pictures().first()->fileID(), 6);
    ASSERT_TRUE(back->voiceFileInfo());
    EXPECT_EQ(back->voiceFileInfo()->fileID(), 7);
    ASSERT_TRUE(back->vedioFileInfo());
    EXPECT_EQ(back->vedioFileInfo()->fileID(), 8);

    auto bare = InterestPointData::create();
    QByteArray empty = *bare->makeData();
    EXPECT_EQ(empty.right(3).toHex(), QByteArray("000000")) << "type 0 and an attachment count of 0";
    const auto none = InterestPointData::initByExtractingDataFromData(empty);
    // An attachment count of 0 reads back as no picture list at all, not as a list without
    // entries.
    EXPECT_FALSE(none->pictureFileInfoArray());
    EXPECT_FALSE(none->voiceFileInfo());
    EXPECT_FALSE(none->recordTime().isValid());
}

TEST(InterestPointBinaryForm, TruncatedRecordLeavesTheRestEmptyAndOversizedTextIsRefused)
{
    auto p = InterestPointData::create();
    p->setUpLoadId(3);
    p->setName(QStringLiteral("Spring"));
    p->setDescriptionStr(QStringLiteral("long description"));
    // 8 bytes of id, 2 of count and 6 of "Spring" come through whole. The last 4 bytes hold the
    // description's count and only 2 of its 16 characters.
    QByteArray data = p->makeData()->left(8 + 2 + 6 + 4); // cut inside the description
    const auto back = InterestPointData::initByExtractingDataFromData(data);
    EXPECT_EQ(back->upLoadId(), 3);
    EXPECT_EQ(back->name(), QStringLiteral("Spring"));
    // Null here means the text could not be read; a complete record with a zero count gives an
    // empty, non-null text instead. Fields after the cut keep their defaults, so latitude is 0.
    EXPECT_TRUE(back->descriptionStr().isNull());
    EXPECT_EQ(back->latitude(), 0);

    // The largest 16-bit count is 65535, so 70000 characters would wrap to a wrong length if they
    // were written.
    p->setDescriptionStr(QString(70000, u'a'));
    EXPECT_FALSE(p->makeData()) << "a count of 16 bits cannot carry the text: nothing is written";
}

TEST(InterestPointServerForm, ReadsTheServerObject)
{
    // The values deliberately mix types: a number where text is expected, and text where numbers
    // are. The reader has to convert each one.
    const QVariantMap reply{{"id", QVariant(qint64(4294967301))},
                            {"name", "Lake"},
                            {"desc", 12},
                            {"latitude", "30.5"},
                            {"longitude", 120.25},
                            {"time", qint64(1700000000789)},
                            {"type", "4"},
                            {"address", "Shore road"},
                            {"attchs", QVariantList{QVariantMap{{"fileid", 0}, {"filetype", 0}},
                                                    QVariantMap{{"fileid", 11}, {"filetype", 1}, {"filesize", 5}},
                                                    QVariantMap{{"fileid", 12}, {"filetype", 1}},
                                                    QVariantMap{{"fileid", 13}, {"filetype", 9}}}}};
    const auto p = InterestPointData::initWithDictionary(reply);
    EXPECT_EQ(p->upLoadId(), 4294967301) << "server ids are 64-bit";
    EXPECT_EQ(p->name(), QStringLiteral("Lake"));
    EXPECT_EQ(p->descriptionStr(), QStringLiteral("12"));
    EXPECT_EQ(p->latitude(), 30.5);
    EXPECT_EQ(p->longitude(), 120.25);
    // The 789 ms are cut off, not rounded; rounding would have given 1700000001000.
    EXPECT_EQ(p->recordTime().toMSecsSinceEpoch(), 1700000000000) << "whole seconds";
    EXPECT_EQ(p->pointType(), 4);
    EXPECT_EQ(p->locationInfo(), QStringLiteral("Shore road"));
    // This differs from the binary form, where an entry with id 0 disappears. The entry with file
    // type 9 ends up as neither picture, voice nor video.
    ASSERT_EQ(p->pictures().size(), 1) << "file id 0 with type 0 is still a photo";
    EXPECT_EQ(p->voiceFileInfo()->fileID(), 12) << "a later voice file replaces an earlier one";
    EXPECT_FALSE(p->vedioFileInfo());

    // A value that cannot be converted, such as a map for the id or a null attachment list, counts
    // as absent.
    const auto empty = InterestPointData::initWithDictionary({{"id", QVariantMap()}, {"attchs", QVariant()}});
    EXPECT_EQ(empty->upLoadId(), 0);
    EXPECT_TRUE(empty->name().isNull());
    EXPECT_FALSE(empty->pictureFileInfoArray());
}

TEST(InterestPointServerForm, WritesThePointAndItsAttachmentList)
{
    auto p = InterestPointData::create();
    p->setCoordinate(30.1, 120.2);
    p->setRecordTime(QDateTime::fromMSecsSinceEpoch(1700000000999, Qt::UTC));
    p->setPointType(3);
    // Coordinates and time go out as text, coordinates with six decimals, while the type stays a
    // number. Missing texts become empty strings. Comparing the whole map also catches a key that
    // should not be there.
    EXPECT_EQ(p->serverDictionary(), (QVariantMap{{"name", ""}, {"desc", ""}, {"telephone", ""},
                                                   {"longitude", "120.200000"}, {"latitude", "30.100000"},
                                                   {"time", "1700000000000"}, {"type", qint64(3)}}))
        << "no id before the first upload; the record time in whole seconds";
    p->setUpLoadId(77);
    EXPECT_EQ(p->serverDictionary().value("id").toLongLong(), 77);

    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(5, 0)});
    p->setVoiceFileInfo(KorvaFileInfo::initWithFileId(6, 1));
    p->setVedioFileInfo(KorvaFileInfo::initWithFileId(7, 2));
    // The picture's id is written as a number, but the voice and video ids as strings. Comparing
    // the exact text pins down that difference as well as the order: pictures, voice, video.
    EXPECT_EQ(p->attachmentListJson(),
              QStringLiteral(R"([{"fileid":5,"filename":"","filetype":"0"},)"
                             R"({"fileid":"6","filename":"","filetype":"1"},)"
                             R"({"fileid":"7","filename":"","filetype":"2"}])"));
}

TEST(InterestPointModel, EqualityTypesAndArchive)
{
    auto a = InterestPointData::create();
    auto b = InterestPointData::create();
    // With both ids at 0 only the same object is equal to itself; once both points carry id 4, the
    // id decides.
    EXPECT_FALSE(a->isEqual(b.get())) << "unsaved points with equal fields are different points";
    EXPECT_TRUE(a->isEqual(a.get()));
    a->setInterestPointID(4);
    b->setInterestPointID(4);
    EXPECT_TRUE(a->isEqual(b.get()));

    EXPECT_FALSE(InterestPointData::nameOfPointType(13));
    // -1 stands for "all" and has a name here, yet the lookup by text below finds nothing for
    // "-1".
    EXPECT_EQ(InterestPointData::nameOfPointType(-1), QStringLiteral("全部"));
    EXPECT_EQ(InterestPointData::nameOfPointType(12), QStringLiteral("文化"));
    EXPECT_EQ(InterestPointData::getKeyWithInterestPointType(QStringLiteral("4")), QStringLiteral("旅游景点"));
    EXPECT_FALSE(InterestPointData::getKeyWithInterestPointType(QStringLiteral("-1")));

    a->setName(QStringLiteral("Peak"));
    a->setUpLoadId(qint64(1) << 40);
    a->setIsSynced(true);
    a->setShowType(1);
    a->setFolderId(QStringLiteral("1"));
    a->setRecordTime(QDateTime::fromSecsSinceEpoch(1000, Qt::UTC));
    a->setVoiceFileInfo(KorvaFileInfo::initWithFileId(3, 1));
    a->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(4, 0)});
    // Unlike the binary record, the archive also keeps the synced flag and the show type.
    const auto back = InterestPointData::fromArchive(a->encode());
    EXPECT_EQ(back->name(), a->name());
    EXPECT_EQ(back->upLoadId(), a->upLoadId());
    EXPECT_TRUE(back->isSynced());
    EXPECT_EQ(back->showType(), 1);
    EXPECT_EQ(back->recordTime(), a->recordTime());
    EXPECT_EQ(back->voiceFileInfo()->fileID(), 3);
    EXPECT_EQ(back->pictures().first()->fileID(), 4);
    EXPECT_FALSE(back->vedioFileInfo());
}

class InterestPointFromMark : public PointsTest
{
};

TEST_F(InterestPointFromMark, GetsDefaultNameAndAFileOfItsOwn)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setPointNum(99); // not among the track's marks
    mark->setCoordinate(31.0, 121.0);
    const KorvaFileInfoPtr photo = localFile(LocalFileManager::Picture, "jpeg bytes");
    mark->setFileInfo(photo->encode());
    auto other = std::make_shared<TrackPointData>();
    other->setPointNum(2);
    // The track has no segments and a single mark, number 2. The default name therefore ends in 0,
    // not in 99 or 2.
    const KorvaTrackDataPtr track = KorvaTrackData::create({}, TrackPointDataList{other}, KorvaTrackInfo::create());

    const auto p = InterestPointData::initWithTrackPoint(*mark, track.get());
    EXPECT_EQ(p->name(), QStringLiteral("标注点0"));
    EXPECT_EQ(p->latitude(), 31.0);
    EXPECT_TRUE(p->recordTime().isValid()) << "now, when the mark has no time";
    ASSERT_EQ(p->pictures().size(), 1);
    const QString copied = p->pictures().first()->filePath();
    // Different paths with equal bytes prove a real copy, so deleting one file leaves the other in
    // place.
    EXPECT_NE(copied, photo->filePath()) << "the point and the mark never share a file";
    EXPECT_EQ(readAll(copied), QByteArray("jpeg bytes"));
}
