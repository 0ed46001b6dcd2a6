/*
 * Checks the byte-level codec of the message socket in two layers. The first tests write and read
 * single values with KorvaneIMPackageData, whose reads take bytes off the front of its buffer. The
 * later ones build whole packets, requests, responses and answers to pushes, and parse them back.
 * Together they fix the 28-byte header, the body that follows it and what happens when the bytes
 * are too few or contradict each other.
 */
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The least an element type needs for extractArrayOfClass: a static reader. It takes no bytes, so
// the test depends on the count alone.
struct Empty
{
    static Empty initByExtractingDataFromData(KorvaneIMPackageData &) { return {}; }
};
} // namespace

TEST(KorvaneIMCodecTest, WritesTheWireEncodings)
{
    struct Case { std::function<void(KorvaneIMPackageData &)> write; const char *bytes; const char *why; };
    // Values are little-endian unless a case names the order. For the coordinate, 120 is
    // 0x42F00000 as a float and 30 is 0x41F00000, so the bytes ending in 42 come first. The byte
    // case keeps 0x2C of 300 = 0x12C, and -2 is 0xFFFE, sent low byte first.
    const Case cases[] = {
        {[](auto &d) { d.addStringData(QStringLiteral("hi")); }, "02 00 68 69", "text: u16 length then UTF-8"},
        {[](auto &d) { d.addStringData(QString()); }, "00 00", "absent text is the length alone"},
        {[](auto &d) { d.addStringData(QStringLiteral("")); }, "00 00", "empty text is the length alone"},
        {[](auto &d) { d.addCoordinateData(30, 120); }, "00 00 F0 42 00 00 F0 41", "longitude first"},
        {[](auto &d) { d.addLongData(1, KorvaneIMPackageData::kBigEndian); }, "00 00 00 00 00 00 00 01", "big-endian"},
        {[](auto &d) { d.addLongData(1, KorvaneIMPackageData::kLittleEndian); }, "01 00 00 00 00 00 00 00", "little-endian"},
        {[](auto &d) { d.addShortData(-2); }, "FE FF", "two's complement"},
        {[](auto &d) { d.addByteData(300); }, "2C", "low 8 bits of a byte"},
        {[](auto &d) { d.addArray(QStringList{QStringLiteral("a"), QStringLiteral("bc")}); }, "02 00 01 00 61 02 00 62 63", "array of texts"},
        {[](auto &d) { d.addLongNumberArray({qint64(7), QStringLiteral("x")}); }, "02 00 07 00 00 00 00 00 00 00", "non-number skipped, still counted"},
        {[](auto &d) { d.addIntData(0x01020304, KorvaneIMPackageData::kBigEndian); }, "01 02 03 04", "int big-endian"},
    };
    for (const Case &c : cases) {
        KorvaneIMPackageData data;
        c.write(data);
        EXPECT_EQ(data.data().toHex(' '), hex(c.bytes).toHex(' ')) << c.why;
    }
}

TEST(KorvaneIMCodecTest, ReadsConsumeOnlyWhatIsThere)
{
    KorvaneIMPackageData date(hex("7B 68 E5 CF 8B 01 00 00"));
    EXPECT_EQ(date.extractDate(), QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC));
    EXPECT_TRUE(date.isEmpty());

    // The prefix promises 5 bytes and only 2 follow. The prefix itself must stay in the buffer
    // too, hence 4 bytes left and not 2.
    KorvaneIMPackageData shortText(hex("05 00 61 62"));
    EXPECT_FALSE(shortText.extractString().has_value());
    EXPECT_EQ(shortText.length(), 4) << "a text longer than the buffer consumes nothing";

    KorvaneIMPackageData threeBytes(hex("01 02 03"));
    EXPECT_EQ(threeBytes.extractInt(), 0);
    EXPECT_EQ(threeBytes.length(), 3);

    // C3 opens a two-byte UTF-8 sequence that 28 cannot continue. The prefix and both text bytes
    // are taken all the same, so the next read starts at 07 and the stream stays aligned.
    KorvaneIMPackageData badUtf8(hex("02 00 C3 28 07"));
    EXPECT_FALSE(badUtf8.extractString().has_value());
    EXPECT_EQ(badUtf8.extractByte(), 7) << "bytes that are not UTF-8 are still consumed";

    KorvaneIMPackageData noElements(hex("00 00"));
    EXPECT_FALSE(noElements.extractArrayOfClass<Empty>().has_value()) << "a count of 0 is none, not empty";

    KorvaneIMPackageData mixed;
    mixed.addLongData(-5);
    mixed.addDoubleData(2.5, KorvaneIMPackageData::kBigEndian);
    mixed.addStringData(QStringLiteral("途岚"));
    mixed.addFloatData(1.25f);
    EXPECT_EQ(mixed.extractLonglong(), -5);
    EXPECT_EQ(mixed.extractDoubleFromEdian(KorvaneIMPackageData::kBigEndian), 2.5);
    EXPECT_EQ(mixed.extractString(), QStringLiteral("途岚"));
    EXPECT_EQ(mixed.extractFloat(), 1.25f);
    EXPECT_EQ(mixed.extractShort(), 0) << "reads past the end give the empty value";
}

// Offsets in the expected bytes: 1C at 2 is the body's start (28), the command is at 3 and 4, the
// session at 5 to 20, the index at 21 and the total length at 23. The length 24 hex is 36, the
// header plus the 8-byte user id.
TEST(KorvaneIMCodecTest, KeepAliveRequestMatchesTheWireExample)
{
    KorvaneIMPackageSend keepAlive;
    keepAlive.command = {'S', 1};
    keepAlive.userID = 1001;
    keepAlive.index = 5;
    keepAlive.session = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray bytes = keepAlive.packetData();
    EXPECT_EQ(bytes.toHex(' '),
              hex("22 02 1C 53 01 00112233445566778899aabbccddeeff 05 00 24 00 03 01 00 E9 03 00 00 00 00 00 00")
                  .toHex(' '));
    EXPECT_EQ(keepAlive.packetLength(), 36);

    const auto read = KorvaneIMPackageSend::initWithData(bytes);
    ASSERT_TRUE(read);
    // The word has the letter in its low byte and the operation in its high byte: S is 83, and 83
    // + 1 * 256 = 339.
    EXPECT_EQ(read->command.word(), 339);
    EXPECT_EQ(read->userID, 1001u);
    // The user id in the body is taken off before the rest becomes userData, so a bare keep-alive
    // has none.
    EXPECT_TRUE(read->userData.isEmpty());
}

TEST(KorvaneIMCodecTest, AnswersToPushesTakeTheNextOperation)
{
    KorvaneIMPackageSend push;
    push.command = KorvaneIMCommand::fromWord(845); // M, 3
    push.index = 7;
    KorvaneIMPackageResponse answer = KorvaneIMPackageResponse::initFromSendPackage(push);
    const QByteArray bytes = answer.packetData();
    // Going from operation 3 to 4 adds 256 to the word: 845 + 256 = 1101.
    EXPECT_EQ(answer.command.word(), 1101);
    // The header's 28 bytes, a 4-byte error code and the 2-byte length of an empty text make 34.
    EXPECT_EQ(bytes.size(), 34);
    EXPECT_EQ(quint8(bytes[26]), 4);
    EXPECT_EQ(bytes.mid(21, 2), hex("07 00"));
    EXPECT_EQ(bytes.mid(28), hex("00 00 00 00 00 00"));

    // The operation is a single byte, so 255 + 1 wraps to 0 and the letter must not change.
    push.command = {'Z', 255};
    EXPECT_EQ(KorvaneIMPackageResponse::initFromSendPackage(push).command, (KorvaneIMCommand{'Z', 0}));
}

TEST(KorvaneIMCodecTest, ResponsesAreReadOnlyWithinTheirLength)
{
    KorvaneIMPackageResponse response;
    response.stream_type = KorvaneIMPackage::Response;
    response.command = {'M', 2};
    response.index = qint16(quint16(32768));
    response.errorCode = 720;
    response.errorDescription = QStringLiteral("不是好友");
    response.userData = hex("AA BB");
    QByteArray bytes = response.packetData();
    EXPECT_EQ(bytes.mid(21, 2), hex("00 80")) << "a wrapped index travels as its 16 bits";

    // Reading has to stop at the header's length; otherwise these bytes would end up in userData.
    bytes.append(hex("FF FF FF")); // the next packet's bytes follow in the stream
    auto read = KorvaneIMPackageResponse::initWithData(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->index, qint16(-32768));
    EXPECT_EQ(read->errorCode, 720);
    EXPECT_EQ(read->errorDescription, QStringLiteral("不是好友"));
    EXPECT_EQ(read->userData, hex("AA BB"));

    KorvaneIMPackageResponse empty;
    empty.stream_type = KorvaneIMPackage::Response;
    read = KorvaneIMPackageResponse::initWithData(empty.packetData());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->userData.isEmpty());
    EXPECT_TRUE(read->errorDescription.isEmpty());

    // A text whose length runs past the packet makes it invalid.
    QByteArray broken = empty.packetData();
    // Byte 32 is the low byte of the text's length, after the header and error code. It now claims
    // 64 bytes of text in a packet that ends at byte 34.
    broken[32] = char(0x40);
    EXPECT_FALSE(KorvaneIMPackageResponse::initWithData(broken));

    EXPECT_FALSE(KorvaneIMPackage::initWithData(hex("22 02 1C")).has_value()) << "fewer than 28 bytes";
}
