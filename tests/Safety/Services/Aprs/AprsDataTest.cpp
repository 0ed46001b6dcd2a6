/*
 * Pins down the binary form of the packets, from single fields up to whole messages. A packet is a
 * 14-byte header, a body that depends on its type, and an extension byte followed by team ids and
 * a nick name. Most tests compose a packet and parse it again, while others parse bytes built by
 * hand to show what cut, odd or impossible input yields. Parsing either gives a packet with what
 * could be read or gives null, and the tests fix where that line runs. The last test leaves the
 * radio form and checks the message archive.
 */
#include "Messaging/Services/Messages/AprsData.h"

#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "support/PendariTest.h"

#include <functional>
#include <limits>

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC); }

// The readings left at 0 are not carried by a packet, so a fix built here can equal the one read
// back when whole locations are compared.
platform::Location fix(double latitude, double longitude, double altitude, const QDateTime &time)
{
    return platform::Location({latitude, longitude}, altitude, 0, 0, 0, 0, time);
}

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Fills the name up to the 12 bytes of its field with spaces; the name must not be longer than
// that.
QByteArray nickField(const QByteArray &utf8) { return utf8 + QByteArray(AprsData::kNickNameLength - utf8.size(), ' '); }

// A packet's header as a phone writes it.
QByteArray header(const QByteArray &magic, qint64 sender, quint8 type)
{
    // Five bytes of magic, eight of sender with the highest byte first and one of type make the 14
    // bytes after which the body begins.
    KorvaneIMPackageData data;
    data.addRawData(magic);
    data.addLongData(sender, KorvaneIMPackageData::kBigEndian);
    data.addByteData(type);
    return data.data();
}

// Gives null when the parser refuses the bytes, so a caller has to check before looking inside.
AprsDataPtr roundTrip(const AprsData &packet)
{
    return APRScommunication::parseAprsData(APRScommunication::composePackageDataFromAprs(packet));
}

// Extension 1 carries one team id and extension 2 a list of them. A field that was set but does
// not belong to the extension must read as its default: with extension 1, a group id of 77 comes
// back while the list comes back empty.
void expectSameBase(const AprsData &read, const AprsData &written)
{
    EXPECT_EQ(read.aprsType(), written.aprsType());
    EXPECT_EQ(read.senderId, written.senderId);
    EXPECT_EQ(read.isAssistAprs(), written.isAssistAprs());
    // An extension of no known kind carries nothing after its byte: too short to be read.
    EXPECT_EQ(read.extType, written.extType <= 2 ? written.extType : 0);
    EXPECT_EQ(read.nickName, written.extType <= 2 ? written.nickName : QString());
    EXPECT_EQ(read.groupId, written.extType == 1 ? written.groupId : 0);
    EXPECT_EQ(read.groupIDs, written.extType == 2 ? written.groupIDs : QList<qint64>());
}

using AprsDataTest = PendariTest;

TEST_F(AprsDataTest, APositionPacketIsWrittenByteForByte)
{
    AprsPosition packet;
    packet.senderId = 1;
    packet.positions = {fix(40.0, 116.0, 50.7, utc(2015, 1, 1, 0, 0, 10))};
    packet.extType = 2;
    packet.groupIDs = {7, 9};
    packet.nickName = QStringLiteral("abc");

    const QByteArray bytes = APRScommunication::composePackageDataFromAprs(packet);
    // Longitude stands before latitude, both as four-byte floats: 42e80000 is 116.0 and 42200000
    // is 40.0. The altitude 50.7 is written as 50, hex 0032, and the time as 10 seconds since the
    // reference date. Then come extension 2, the count of 2, the two ids and the padded name.
    const QByteArray expected = QByteArray("**QVX") + hex("0000000000000001") + hex("00") + hex("01")
                                + hex("42e80000") + hex("42200000") + hex("0032") + hex("0000000a") + hex("02")
                                + hex("02") + hex("0000000000000007") + hex("0000000000000009") + nickField("abc");
    // The sum is 14 for the header, 1 for the count, 14 for the position, 1 for the extension, 1
    // and 16 for the ids and 12 for the name.
    EXPECT_EQ(bytes.size(), 59);
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    const auto read = std::dynamic_pointer_cast<AprsPosition>(APRScommunication::parseAprsData(bytes));
    ASSERT_TRUE(read);
    expectSameBase(*read, packet);
    ASSERT_EQ(read->positions.size(), 1);
    EXPECT_EQ(read->positions.first().altitude(), 50);
    EXPECT_DOUBLE_EQ(read->positions.first().coordinate().longitude, 116.0);
    EXPECT_EQ(read->positions.first().timestamp(), utc(2015, 1, 1, 0, 0, 10));
}

TEST_F(AprsDataTest, EveryTypeAndExtensionReadsBackAsWritten)
{
    const QDateTime when = utc(2026, 5, 1, 8, 30, 0);
    // These coordinates are exact in a four-byte float, and the altitudes and times are whole
    // numbers, so the positions can be compared for equality after the trip.
    const platform::Location a = fix(39.5, 116.25, 1200, when);
    const platform::Location b = fix(-33.875, 151.25, -7, when.addSecs(5));

    auto position = std::make_shared<AprsPosition>();
    position->positions = {a, b};
    auto help = std::make_shared<AprsHelp>();
    // Close to the largest 64-bit value, so a number that passed through a narrower type or a
    // double on the way would not come back the same.
    help->helpID = std::numeric_limits<qint64>::max() - 3;
    help->needFoward = true;
    help->positions = {a};
    auto text = std::make_shared<AprsText>();
    text->text = QStringLiteral("在山顶等你 ok");
    auto forward = std::make_shared<AprsFowardUserPosData>();
    for (int i = 0; i < 5; ++i)
        forward->fowardPositions.append({1000 + i, QStringLiteral("队员%1").arg(i), i % 2 ? a : b});

    const QList<AprsDataPtr> packets{position, help, text, forward};
    struct Extension
    {
        quint8 type;
        bool assist;
    };
    // Extension 9 stands for a kind the reader does not know. The case without the assist flag
    // uses another magic, so the flag must be recovered from the header.
    for (const Extension extension : {Extension{0, true}, Extension{1, true}, Extension{2, false}, Extension{9, true}}) {
        for (const AprsDataPtr &packet : packets) {
            SCOPED_TRACE(QStringLiteral("type %1 ext %2").arg(packet->aprsType()).arg(extension.type).toStdString());
            // The same four packet objects serve all rounds, so each round sets the shared fields
            // anew. The negative sender shows that the id is read back as a signed number.
            packet->senderId = -42;
            packet->assistAprs = extension.assist;
            packet->extType = extension.type;
            packet->groupId = 77;
            packet->groupIDs = {1, std::numeric_limits<qint64>::max()};
            packet->nickName = QStringLiteral("山友 Li");
            const AprsDataPtr read = roundTrip(*packet);
            ASSERT_TRUE(read);
            expectSameBase(*read, *packet);
            // The casts of the written packet select the checks that fit its type; a cast that
            // does not fit gives null and its block is skipped.
            if (const auto written = std::dynamic_pointer_cast<AprsPosition>(packet)) {
                EXPECT_EQ(std::dynamic_pointer_cast<AprsPosition>(read)->positions, written->positions);
            }
            if (const auto written = std::dynamic_pointer_cast<AprsHelp>(packet)) {
                EXPECT_EQ(std::dynamic_pointer_cast<AprsHelp>(read)->helpID, written->helpID);
                EXPECT_TRUE(std::dynamic_pointer_cast<AprsHelp>(read)->needFoward);
            }
            if (const auto written = std::dynamic_pointer_cast<AprsText>(packet)) {
                EXPECT_EQ(std::dynamic_pointer_cast<AprsText>(read)->text, written->text);
            }
            if (const auto written = std::dynamic_pointer_cast<AprsFowardUserPosData>(packet)) {
                EXPECT_EQ(std::dynamic_pointer_cast<AprsFowardUserPosData>(read)->fowardPositions, written->fowardPositions);
            }
        }
    }
    // The sizes the traffic manager counts on.
    forward->extType = 1;
    // Each forwarded record takes 34 bytes: 8 for the user id, 12 for the name and 14 for the
    // location. Five of them make 170, and the header 14, count 1, extension 1, team id 8 and name
    // 12 bring this to 206.
    EXPECT_EQ(APRScommunication::composePackageDataFromAprs(*forward).size(), 206);
    help->extType = 0;
    // Made of 14 for the header, 8 for the help number, 1 for the flag, 1 for the count, 14 for
    // the position, 1 for the extension and 12 for the name.
    EXPECT_EQ(APRScommunication::composePackageDataFromAprs(*help).size(), 51);
}

TEST_F(AprsDataTest, NickNamesAreCutAtCharactersAndReadWithoutFiller)
{
    struct Case
    {
        QString name;
        QByteArray field;
        QString read;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\x94"); // four UTF-8 bytes, two UTF-16 units
    // The field holds 12 bytes. Five Chinese characters need 15, so four remain and fill it
    // exactly. Two letters and three emoji need 14, so the third emoji is dropped whole and two
    // spaces fill the gap. The space inside "twelve chars" belongs to the name and stays.
    const QList<Case> cases{
        {QStringLiteral("abc"), nickField("abc"), QStringLiteral("abc")},
        {QStringLiteral("五个汉字名"), QStringLiteral("五个汉字").toUtf8(), QStringLiteral("五个汉字")},
        {QStringLiteral("ab") + emoji + emoji + emoji, nickField(QStringLiteral("ab").toUtf8() + (emoji + emoji).toUtf8()),
         QStringLiteral("ab") + emoji + emoji},
        {QString(), nickField(""), QString()},
        {QStringLiteral("twelve chars"), QByteArray("twelve chars"), QStringLiteral("twelve chars")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        KorvaneIMPackageData data;
        AprsData::appendNickName(c.name, data);
        EXPECT_EQ(data.data(), c.field);
        EXPECT_EQ(AprsData::extractNickName(data), c.read);
        // Reading takes the whole field out of the buffer, filler included, so that whatever
        // follows is read from its proper place.
        EXPECT_TRUE(data.isEmpty());
    }

    // Bytes that are not valid UTF-8 give no name at all, not even the readable "ab" at the front.
    KorvaneIMPackageData broken(QByteArray("ab\xff\xfe") + QByteArray(8, ' '));
    EXPECT_TRUE(AprsData::extractNickName(broken).isEmpty());
}

TEST_F(AprsDataTest, TruncatedBodiesReadWhatArrivedAndNoMore)
{
    AprsPosition position;
    position.senderId = 5;
    position.positions = {fix(40, 116, 10, utc(2020, 1, 1, 0, 0, 0))};
    position.nickName = QStringLiteral("abc");
    const QByteArray whole = APRScommunication::composePackageDataFromAprs(position);
    // This is 14 + 1 + 14 = 29: the header, the count and one location, with the extension byte
    // next.
    const int regularEnd = AprsData::kHeaderLength + 1 + AprsData::kLocationLength;

    struct Case
    {
        const char *what;
        QByteArray bytes;
        std::function<void(const AprsPosition &)> check;
    };
    // The cut name loses the nine spaces of its filler, so "abc" is still whole. The cut location
    // keeps 14 + 1 + 4 = 19 bytes, which is enough for the longitude; the latitude then reads as 0
    // and the time as the reference date. The count c8 claims 200 records, but the 14 bytes behind
    // it yield one.
    const QList<Case> cases{
        {"ends after the regular part", whole.left(regularEnd),
         [](const AprsPosition &p) {
             EXPECT_EQ(p.extType, 0);
             EXPECT_TRUE(p.nickName.isEmpty());
             EXPECT_EQ(p.positions.size(), 1);
         }},
        {"one byte after it", whole.left(regularEnd + 1),
         [](const AprsPosition &p) {
             EXPECT_EQ(p.extType, 0);
             EXPECT_TRUE(p.nickName.isEmpty());
         }},
        {"nick name cut", whole.left(whole.size() - 9), [](const AprsPosition &p) { EXPECT_EQ(p.nickName, QStringLiteral("abc")); }},
        {"location cut after its longitude", whole.left(AprsData::kHeaderLength + 1 + 4),
         [](const AprsPosition &p) {
             ASSERT_EQ(p.positions.size(), 1);
             EXPECT_DOUBLE_EQ(p.positions.first().coordinate().longitude, 116.0);
             EXPECT_EQ(p.positions.first().coordinate().latitude, 0);
             EXPECT_EQ(p.positions.first().timestamp(), AprsData::referenceDate());
         }},
        // A count the bytes do not hold makes no positions out of nothing.
        {"count of 200 with one record", header("**QVX", 5, 0) + hex("c8") + whole.mid(AprsData::kHeaderLength + 1, 14),
         [](const AprsPosition &p) { EXPECT_EQ(p.positions.size(), 1); }},
        {"count 0", header("**QVX", 5, 0) + hex("00"), [](const AprsPosition &p) { EXPECT_TRUE(p.positions.isEmpty()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = std::dynamic_pointer_cast<AprsPosition>(APRScommunication::parseAprsData(c.bytes));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->senderId, 5);
        c.check(*read);
    }

    // Team ids: only those present; a text longer than its bytes keeps what came.
    const auto ids = APRScommunication::parseAprsData(header("**QVX", 1, 0) + hex("00") + hex("02") + hex("ff")
                                                      + hex("0000000000000003"));
    ASSERT_TRUE(ids);
    // The count byte ff promises 255 ids, but just one follows, and the missing name does no harm.
    EXPECT_EQ(ids->groupIDs, QList<qint64>{3});
    // The length byte claims 32 bytes where two follow.
    const auto text = std::dynamic_pointer_cast<AprsText>(APRScommunication::parseAprsData(header("**QVX", 1, 1) + hex("20") + "hi"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, QStringLiteral("hi"));
    // The length of 2 is right here, but ff cannot occur in UTF-8. The text is dropped as a whole,
    // while the packet itself is still delivered.
    const auto broken = std::dynamic_pointer_cast<AprsText>(APRScommunication::parseAprsData(header("**QVX", 1, 1) + hex("02ff41")));
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->text.isEmpty());
}

TEST_F(AprsDataTest, HeadersDecideWhetherThereIsAPacketAndWhose)
{
    const QByteArray body = hex("00");
    // Types 0 to 3 are known, so 4 is the first to be refused and 255 the last.
    EXPECT_FALSE(APRScommunication::parseAprsData(header("**QVX", 1, 4) + body));
    EXPECT_FALSE(APRScommunication::parseAprsData(header("**QVX", 1, 255) + body));
    // Fourteen bytes of header without a single byte of body do not count as a packet, even though
    // the type is a known one.
    EXPECT_FALSE(APRScommunication::parseAprsData(header("**QVX", 1, 0)));          // header only
    EXPECT_FALSE(APRScommunication::parseAprsData(header("**QVX", 1, 0).left(13))); // shorter
    EXPECT_FALSE(APRScommunication::parseAprsData({}));

    struct Case
    {
        QByteArray magic;
        bool assist;
    };
    // The magic decides whose packet it is, not whether it is read: of these four just **QVX marks
    // an assist packet, and the others are parsed all the same.
    for (const Case &c : {Case{"**QVX", true}, Case{"**PPT", false}, Case{"##QVX", false}, Case{"**QVY", false}}) {
        const auto packet = APRScommunication::parseAprsData(header(c.magic, -9, 3) + body);
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->isAssistAprs(), c.assist) << c.magic.constData();
        EXPECT_EQ(packet->senderId, -9);
        EXPECT_EQ(packet->aprsType(), AprsData::kFowardUserPos);
    }
}

// A place that is no place on earth drops the whole packet, whichever type carries it.
TEST_F(AprsDataTest, APacketWithAPlaceOffTheEarthIsDropped)
{
    const QDateTime when = utc(2026, 5, 12, 8, 0, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double latitude, longitude; bool kept; const char *why; };
    // The limits themselves are allowed. Values such as 90.5 and 180.5 are exact in a four-byte
    // float, so they are still outside after being written. NaN needs its own case because it is
    // neither below nor above any limit, and a plain comparison with the limits would let it
    // through.
    const Case cases[] = {
        {30.5, 103.25, true, "an ordinary fix"},
        {90, -180, true, "the edges themselves"},
        {0, 0, true, "a cut record reads as 0, 0"},
        {90.5, 103, false, "latitude past the pole"},
        {-91, 103, false, "latitude below the south pole"},
        {30, 180.5, false, "longitude past the date line"},
        {30, -181, false, "longitude past the date line westwards"},
        {nan, 103, false, "latitude not a number"},
        {30, inf, false, "longitude infinite"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        AprsPosition position;
        position.senderId = 5;
        // The doubtful fix comes second, behind a good one, which shows that one bad place drops
        // the packet instead of being left out of it.
        position.positions = {fix(30, 103, 0, when), fix(c.latitude, c.longitude, 0, when)};
        EXPECT_EQ(roundTrip(position) != nullptr, c.kept) << "position";

        AprsHelp help;
        help.senderId = 5;
        help.helpID = 9;
        help.positions = {fix(c.latitude, c.longitude, 0, when)};
        EXPECT_EQ(roundTrip(help) != nullptr, c.kept) << "help";

        AprsFowardUserPosData forward;
        forward.senderId = 5;
        AprsUserPositionData record;
        record.userID = 77;
        record.location = fix(c.latitude, c.longitude, 0, when);
        forward.fowardPositions = {record};
        EXPECT_EQ(roundTrip(forward) != nullptr, c.kept) << "forwarded";
    }
}

TEST_F(AprsDataTest, AltitudesAndTimesKeepTheirSign)
{
    struct Case
    {
        double altitude;
        const char *field;
        double read;
    };
    // The fraction is cut towards zero, so -12.9 becomes -12 and -0.5 becomes 0. The result is a
    // signed 16-bit number, which makes -12 the bytes fff4 and -420 the bytes fe5c.
    for (const Case &c : {Case{50.7, "0032", 50}, Case{-12.9, "fff4", -12}, Case{-0.5, "0000", 0}, Case{8848.86, "2290", 8848},
                          Case{-420, "fe5c", -420}}) {
        SCOPED_TRACE(c.altitude);
        KorvaneIMPackageData data;
        AprsData::composeLocation(fix(1, 2, c.altitude, {}), data, AprsData::referenceDate());
        // The altitude follows two coordinates of four bytes each, hence offset 8; the time comes
        // after it at offset 10.
        EXPECT_EQ(data.data().mid(8, 2).toHex(), QByteArray(c.field));
        EXPECT_EQ(AprsData::extractLocationFromData(data, AprsData::referenceDate()).altitude(), c.read);
    }

    struct Time
    {
        QDateTime when;
        quint32 seconds;
    };
    // A missing time and one before the reference date are both written as 0, so an hour too early
    // does not wrap round to a huge number. The last case is 4138 days, or 357523200 seconds.
    for (const Time &t : {Time{utc(2015, 1, 1, 0, 0, 10), 10}, Time{QDateTime(), 0}, Time{utc(2014, 12, 31, 23, 0, 0), 0},
                          Time{utc(2026, 5, 1, 0, 0, 0), quint32(utc(2015, 1, 1, 0, 0, 0).secsTo(utc(2026, 5, 1, 0, 0, 0)))}}) {
        KorvaneIMPackageData data;
        AprsData::composeLocation(fix(1, 2, 0, t.when), data, AprsData::referenceDate());
        KorvaneIMPackageData field(data.data().mid(10));
        EXPECT_EQ(quint32(field.extractIntFromEdian(KorvaneIMPackageData::kBigEndian)), t.seconds) << t.when.toString(Qt::ISODate).toStdString();
    }
    // Own packets count from midnight UTC whatever the phone's zone.
    EXPECT_EQ(AprsData::referenceDate(), utc(2015, 1, 1, 0, 0, 0));
    // Packets without the assist flag count from a different reference date, so the same seconds
    // can mean another moment for them.
    AprsPosition other;
    other.assistAprs = false;
    EXPECT_EQ(other.timeReferenceDate(), AprsData::localReferenceDate());
}

TEST_F(AprsDataTest, TextAndHelpFieldsFollowTheirRules)
{
    AprsText text;
    text.senderId = 3;
    text.text = QStringLiteral("hi");
    text.nickName = QStringLiteral("Li");
    const QByteArray bytes = APRScommunication::composePackageDataFromAprs(text);
    // This is 14 for the header, 1 for the length, 2 for "hi", 1 for the extension and 12 for the
    // name.
    EXPECT_EQ(bytes.size(), 30);
    EXPECT_EQ(bytes.mid(14, 4), hex("02") + "hi" + hex("00"));
    const auto read = std::dynamic_pointer_cast<AprsText>(APRScommunication::parseAprsData(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, QStringLiteral("hi"));
    EXPECT_EQ(read->nickName, QStringLiteral("Li"));

    // A long text is cut to 255 bytes between characters.
    text.text = QString(100, QChar(0x4E2D));
    const auto cut = std::dynamic_pointer_cast<AprsText>(roundTrip(text));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->text, QString(85, QChar(0x4E2D)));

    // The body holds help number 63 in hex, which is 99, a forward flag of 05 and a count of no
    // positions.
    const QByteArray helpBytes = header("**PPT", 8, 2) + hex("0000000000000063") + hex("05") + hex("00");
    const auto help = std::dynamic_pointer_cast<AprsHelp>(APRScommunication::parseAprsData(helpBytes));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->helpID, 99);
    EXPECT_TRUE(help->needFoward);
    // A forward flag other than 0 reads as true, but it is written back as 01 and not as the 05
    // that came in. The composed data starts at the body, so the flag sits right behind the eight
    // bytes of the number.
    EXPECT_EQ(help->composedData().mid(8, 1), hex("01"));
}

// bodyFromArchive() is given nothing but the archive, so the archive itself must tell which class
// to build; the casts fail if it comes back as another one.
TEST_F(AprsDataTest, AHelpRecordKeepsItsClassInAMessageArchive)
{
    AprsHelp help;
    help.senderId = 12;
    help.helpID = 4242;
    help.needFoward = true;
    help.nickName = QStringLiteral("Wu");
    // One minute later than the fix below, so a mix-up of the record time with the position time
    // would be noticed.
    help.time = utc(2026, 5, 1, 9, 0, 0);
    help.isReceivedMessage = true;
    help.positions = {fix(30, 103, 3000, utc(2026, 5, 1, 8, 59, 0))};

    const auto body = std::dynamic_pointer_cast<AprsHelp>(KorvaIMMessageBody::bodyFromArchive(help.archive()));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->helpID, 4242);
    EXPECT_TRUE(body->needFoward);
    EXPECT_EQ(body->senderId, 12);
    EXPECT_EQ(body->nickName, QStringLiteral("Wu"));
    EXPECT_EQ(body->time, help.time);
    EXPECT_TRUE(body->isReceivedMessage);
    EXPECT_EQ(body->positions, help.positions);

    AprsFowardUserPosData forward;
    // The three values are the user id, the name and the location, and the comparison at the end
    // covers the whole record.
    forward.fowardPositions = {{7, QStringLiteral("A"), fix(1, 2, 3, utc(2026, 1, 1, 0, 0, 0))}};
    const auto forwardBody = std::dynamic_pointer_cast<AprsFowardUserPosData>(KorvaIMMessageBody::bodyFromArchive(forward.archive()));
    ASSERT_TRUE(forwardBody);
    EXPECT_EQ(forwardBody->fowardPositions, forward.fowardPositions);
}

} // namespace
