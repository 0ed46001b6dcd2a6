// Member and application records: the dictionary, binary and archive forms, and the outing
// notice body as the message store keeps it.

#include "support/PendariTest.h"

#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/CCommentInfo.h"

#include <QJsonDocument>

namespace {

// Builds member, application and outing notice records, passes them through their dictionary,
// binary or archive form and checks what comes back. The forms carry different fields, so many
// checks are on what is absent: a field is given a non-default value before writing and expected
// empty or zero after reading. Binary readers consume a shared package buffer from the front, so
// fields must be written in exactly the order they are read. Archive checks go through real
// archived bytes, which also tests that the values survive serialisation. SetUp fixes the download
// base URL that the avatar cases build on.
class OutingBusinessRecordsTest : public PendariTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the settings below are made on top of whatever it
        // prepares.
        PendariTest::SetUp();
        ServerEnvironment::registerDefaultNetworkSetting();
        // urlForFileID is used both to build inputs and to state expected avatar URLs, so the
        // tests need a known file server address that is not taken from the machine running them.
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://files.example.test/dn1"),
                                                                 kDownloadBaseUrlSetting);
    }

    // Malformed text raises no error here: the parse gives a null document and so an empty map. A
    // typo in a test's JSON therefore shows up as default field values, not as a parse failure.
    static QVariantMap json(const char *text) { return QJsonDocument::fromJson(text).toVariant().toMap(); }
    // Archived and read back, as a store or a message keeps it.
    static QVariantMap throughArchive(const QVariantMap &archive)
    {
        // A failed unarchive becomes an empty map through value_or, so it surfaces in the field
        // checks of the caller and not here.
        return platform::KeyedArchiver::unarchive(platform::KeyedArchiver::archivedData(archive)).value_or(QVariant()).toMap();
    }
};

TEST_F(OutingBusinessRecordsTest, BriefMemberDictionaryReadsAvatarSourceAndId)
{
    // One input and the five values expected from it. An empty uidString means the id was numeric
    // or was dropped; text ids are kept only for source 1.
    struct Case
    {
        const char *json;
        qint64 uid;
        QString uidString;
        qint64 picId;
        qint8 source;
        qint8 role;
    };
    // The rows vary two things together: whether the id and avatar are numeric text, and whether
    // sourceType is 0 or 1. The same "qx7Ab" appears under both sources to show that the source,
    // not the text, decides whether it is kept.
    const Case cases[] = {
        // A numeric avatar text is a file id.
        {R"({"userId":7,"avatarUrl":"123","sourceType":0,"role":5})", 7, {}, 123, 0, 5},
        // A partner's text id stays text; its uid is what the base reading gave.
        {R"({"userId":"qx7Ab","avatarUrl":"https://partner.example/a.png","sourceType":1})", 0, QStringLiteral("qx7Ab"), 0, 1, 0},
        // The same text id in this system reads as no id.
        {R"({"userId":"qx7Ab","sourceType":0,"role":"2"})", 0, {}, 0, 0, 2},
        // A JSON null avatar is no avatar, and numbers in text read.
        {R"({"userId":"42","avatarUrl":null,"sourceType":"0","role":3})", 42, {}, 0, 0, 3},
    };
    for (const Case &c : cases) {
        const auto member = KRActivityMemberBriefInfo::initWithDictionary(json(c.json));
        // The checks below are shared by every row, so the trace prints the JSON of the row that
        // failed.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(member->uid, c.uid);
        EXPECT_EQ(member->uidString, c.uidString);
        EXPECT_EQ(member->picID(), c.picId);
        EXPECT_EQ(member->memberSource, c.source);
        EXPECT_EQ(member->memberRole, c.role);
    }
    const auto byFile = KRActivityMemberBriefInfo::initWithDictionary(json(R"({"avatarUrl":"123"})"));
    // Only the id 123 was given, so the URL is derived from it with the avatar spec; the bare text
    // "123" is not handed back as a URL.
    EXPECT_EQ(byFile->avatarUrl(), NSParameterHelper::urlForFileID(123, KRActivityMemberBriefInfo::kAvatarSpec));
    // An ordinary URL of the file server keeps the URL and takes the file id out of it.
    const QString url = NSParameterHelper::urlForFileID(555, 3);
    // The URL is built with spec 3, not the avatar spec, so getting the same text back shows it
    // was kept and not rebuilt from the id 555.
    const auto byUrl = KRActivityMemberBriefInfo::initWithDictionary({{QStringLiteral("avatarUrl"), url}});
    EXPECT_EQ(byUrl->avatarUrl(), url);
    EXPECT_EQ(byUrl->picID(), 555);
}

TEST_F(OutingBusinessRecordsTest, BriefMemberDictionaryWritesNullForMissingValues)
{
    KRActivityMemberBriefInfo member;
    member.uid = 9;
    const QVariantMap written = member.getDictionaryWithSelf();
    // The id is written as text, although the field is a number.
    EXPECT_EQ(written.value(QStringLiteral("userId")), QStringLiteral("9"));
    for (const char *key : {"avatarUrl", "userName", "nickName"}) {
        // value() on a missing key also gives a null variant, so the isNull check alone would pass
        // if the key were left out. The contains check is what tells a written null from no key.
        ASSERT_TRUE(written.contains(QLatin1String(key))) << key;
        EXPECT_TRUE(written.value(QLatin1String(key)).isNull()) << key << " is JSON null";
    }
    member.setPicID(77);
    // With source still 0 the picture goes out as its bare file id, the same form the first row of
    // the reading test takes in.
    EXPECT_EQ(member.getDictionaryWithSelf().value(QStringLiteral("avatarUrl")), QStringLiteral("77"));
    // Source 1 switches the written avatar to the full URL. The picture id 77 set above must not
    // win over it.
    member.memberSource = 1;
    member.setAvatarUrl(QStringLiteral("https://partner.example/b.png"));
    EXPECT_EQ(member.getDictionaryWithSelf().value(QStringLiteral("avatarUrl")), QStringLiteral("https://partner.example/b.png"));
}

TEST_F(OutingBusinessRecordsTest, MemberBinaryFormCarriesTheBriefFieldsOnly)
{
    KRActivityMemberInfo member;
    member.uid = 4321;
    member.nickName = QStringLiteral("山行者");
    member.memberSource = 1;
    member.setAvatarUrl(QStringLiteral("https://partner.example/c.png"));
    member.signature = QStringLiteral("走");
    member.sponsorOutingNum = 3;
    member.joinOutingNum = 4;
    member.orderNum = QStringLiteral("12");
    member.setGender(2);

    // The list fields set above are non-default on purpose: makeData leaves them out, so the zeros
    // and empty strings below prove they were not written. The reader still tries to read them and
    // finds the buffer used up.
    KorvaneIMPackageData data(member.makeData());
    const auto read = KRActivityMemberInfo::initByExtractingDataFromData(data);
    EXPECT_EQ(read->uid, 4321);
    EXPECT_EQ(read->nickName, QStringLiteral("山行者"));
    EXPECT_EQ(read->memberSource, 1);
    EXPECT_EQ(read->avatarUrl(), QStringLiteral("https://partner.example/c.png"));
    EXPECT_TRUE(read->signature.isEmpty());
    EXPECT_EQ(read->sponsorOutingNum, 0);
    EXPECT_EQ(read->joinOutingNum, 0);
    EXPECT_EQ(read->gender(), 0);
    EXPECT_TRUE(read->orderNum.isEmpty());
}

TEST_F(OutingBusinessRecordsTest, MemberBinaryReadsTheListFieldsLittleEndian)
{
    // The buffer is laid out by hand because makeData writes no list fields. The order is user id,
    // avatar, nickname, source, signature, outings sponsored, outings joined, gender, order
    // number; moving one line shifts all that follow.
    KorvaneIMPackageData wire;
    wire.addStringData(QStringLiteral("88"));
    wire.addStringData(QStringLiteral("901")); // a file id
    wire.addStringData(QStringLiteral("Lin"));
    wire.addByteData(0);
    wire.addStringData(QStringLiteral("hi"));
    wire.addIntData(5, KorvaneIMPackageData::kLittleEndian);
    wire.addIntData(6, KorvaneIMPackageData::kLittleEndian);
    wire.addByteData(1);
    // The leading zeros show that the order number stays text; read as a number it would come back
    // as 7.
    wire.addStringData(QStringLiteral("007"));
    wire.addByteData(0x5A); // the next field of the packet stays
    const auto member = KRActivityMemberInfo::initByExtractingDataFromData(wire);
    EXPECT_EQ(member->uid, 88);
    EXPECT_EQ(member->picID(), 901);
    EXPECT_EQ(member->signature, QStringLiteral("hi"));
    EXPECT_EQ(member->sponsorOutingNum, 5);
    EXPECT_EQ(member->joinOutingNum, 6);
    EXPECT_EQ(member->gender(), 1);
    EXPECT_EQ(member->orderNum, QStringLiteral("007"));
    // The reader must stop right after the order number, since further records can follow in the
    // same buffer. An exact length of 1 catches both reading too little and reading too much.
    ASSERT_EQ(wire.length(), 1);
    EXPECT_EQ(wire.extractByte(), 0x5A);

    // A short buffer gives empty fields, never an error.
    KorvaneIMPackageData shortWire(QByteArray::fromHex("0500"));
    // The two bytes are a length prefix for a string whose text is not there. The first field
    // already fails to read, and the rest must fall back to defaults as well.
    const auto empty = KRActivityMemberInfo::initByExtractingDataFromData(shortWire);
    EXPECT_EQ(empty->uid, 0);
    EXPECT_TRUE(empty->nickName.isEmpty());
}

TEST_F(OutingBusinessRecordsTest, ApplicationBinaryRoundTripsAndMatchesItsLayout)
{
    KRActivityApplyInfo apply;
    apply.name = QStringLiteral("王五");
    apply.contactPhone = QStringLiteral("13800000000");
    // The odd 123 milliseconds would be lost if the time were stored in whole seconds.
    apply.joinTime = QDateTime::fromMSecsSinceEpoch(1700000000123, QTimeZone::utc());
    apply.insuranceNum = QStringLiteral("P-1");
    apply.outingMessage = QStringLiteral("带两个人");
    apply.insuranceState = 2;
    // A value above 32 bits, so a reader or writer that cuts the id to an int loses the high part.
    // The cast comes before the shift because shifting a plain int by 40 is undefined.
    apply.gatherSiteId = (qint64(1) << 40) + 3;
    apply.gatherSite = QStringLiteral("not in the binary form");

    const QByteArray bytes = apply.makeData();
    // name, phone, then the join time as 8 little-endian bytes.
    const qsizetype timeAt = 2 + apply.name.toUtf8().size() + 2 + apply.contactPhone.toUtf8().size();
    // Strings have a two-byte length prefix and UTF-8 text. The name takes 6 bytes and the phone
    // 11, so the time starts at 2 + 6 + 2 + 11 = 21. 1700000000123 is hex 18bcfe5687b, stored
    // lowest byte first.
    EXPECT_EQ(bytes.mid(timeAt, 8), QByteArray::fromHex("7b68e5cf8b010000"));
    // The gather site id is the last field. 2^40 + 3 puts 03 in the first byte and 01 in the
    // sixth.
    EXPECT_EQ(bytes.right(8), QByteArray::fromHex("0300000000010000"));

    KorvaneIMPackageData data(bytes);
    const auto read = KRActivityApplyInfo::initByExtractingDataFromData(data);
    // Nothing may remain: the reader has to consume exactly what makeData wrote, or a record that
    // follows in the same buffer would start at the wrong byte.
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(read->name, apply.name);
    EXPECT_EQ(read->contactPhone, apply.contactPhone);
    EXPECT_EQ(read->joinTime, apply.joinTime);
    EXPECT_EQ(read->insuranceNum, apply.insuranceNum);
    EXPECT_EQ(read->outingMessage, apply.outingMessage);
    EXPECT_EQ(read->insuranceState, 2);
    EXPECT_EQ(read->gatherSiteId, apply.gatherSiteId);
    EXPECT_TRUE(read->gatherSite.isEmpty());

    // No join time writes 0, which reads back as the start of 1970.
    KorvaneIMPackageData none(KRActivityApplyInfo().makeData());
    // The binary form cannot tell a missing join time from a real one at the epoch, so code
    // reading it gets a valid date in both cases.
    EXPECT_EQ(KRActivityApplyInfo::initByExtractingDataFromData(none)->joinTime,
              QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
}

TEST_F(OutingBusinessRecordsTest, MemberApplyReadsBothHalvesFromOneBuffer)
{
    KRActivityMemberInfo member;
    member.uid = 5;
    member.nickName = QStringLiteral("A");
    // makeData stops after the brief fields, so the list fields are added by hand before the
    // application. Without them the member reader would take the application's bytes for a
    // signature and counts.
    KorvaneIMPackageData wire(member.makeData());
    wire.addStringData(QString()); // signature
    wire.addIntData(1, KorvaneIMPackageData::kLittleEndian);
    wire.addIntData(2, KorvaneIMPackageData::kLittleEndian);
    wire.addByteData(0);
    wire.addStringData(QStringLiteral("3"));
    KRActivityApplyInfo apply;
    apply.name = QStringLiteral("B");
    // Added raw, with no length prefix, because the application reader starts directly where the
    // member reader stopped.
    wire.addRawData(apply.makeData());
    const auto entry = KRActivityMemberApplyInfo::initByExtractingDataFromData(wire);
    EXPECT_EQ(entry->memberInfo->uid, 5);
    EXPECT_EQ(entry->memberInfo->orderNum, QStringLiteral("3"));
    EXPECT_EQ(entry->applyInfo->name, QStringLiteral("B"));

    // Absent halves of the dictionary form are empty records, never none.
    const auto fromEmpty = KRActivityMemberApplyInfo::initWithDictionary({});
    // Asserted, not expected, so that later code may rely on both halves being there without
    // testing for null.
    ASSERT_TRUE(fromEmpty->memberInfo && fromEmpty->applyInfo);
    // Gender and the outing count arrive as text and must still read as numbers. The join time is
    // taken as milliseconds and becomes a date, while the gather time stays a plain number.
    const auto fromJson = KRActivityMemberApplyInfo::initWithDictionary(
        json(R"({"memberInfo":{"userId":3,"gender":"2","sponsorOutingNum":"4"},"applyInfo":{"joinTime":1500,"gatherTime":99}})"));
    EXPECT_EQ(fromJson->memberInfo->gender(), 2);
    EXPECT_EQ(fromJson->memberInfo->sponsorOutingNum, 4);
    EXPECT_EQ(fromJson->applyInfo->joinTime.toMSecsSinceEpoch(), 1500);
    EXPECT_EQ(fromJson->applyInfo->gatherTime, 99) << "the gather time as the server sends it";
}

TEST_F(OutingBusinessRecordsTest, MemberArchiveKeepsItsKeysAndTheStoredPictureWins)
{
    KRActivityMemberInfo member;
    member.uid = 11;
    member.userName = QStringLiteral("u");
    member.nickName = QStringLiteral("n");
    member.memberSource = 1;
    member.setAvatarUrl(NSParameterHelper::urlForFileID(300, 21));
    // Set after the URL so that the two disagree: the URL names file 300, the id says 301. Only
    // with different values can the read below show which one wins.
    member.setPicID(301);
    member.activityID = 99;
    member.memberRole = 4;
    member.signature = QStringLiteral("s");
    member.sponsorOutingNum = 2;
    member.joinOutingNum = 8;
    member.setGender(1);
    member.orderNum = QStringLiteral("5");
    member.phone = QStringLiteral("not archived");

    const QVariantMap archive = member.encodeWithCoder();
    // These keys are the stored format, "AavatarID" included. Correcting a spelling would make
    // archives already written lose that value on reading.
    for (const char *key : {"userId", "userName", "avatarUrl", "nickName", "sourceType", "activityID", "role", "AavatarID",
                            "signature", "sponsorOutingNum", "joinOutingNum", "gender", "orderNum"})
        EXPECT_TRUE(archive.contains(QLatin1String(key))) << key;
    EXPECT_FALSE(archive.contains(QStringLiteral("phone")));

    const auto read = KRActivityMemberInfo::initWithCoder(throughArchive(archive));
    EXPECT_EQ(read->uid, 11);
    EXPECT_EQ(read->picID(), 301) << "the archived id, not the one in the URL";
    EXPECT_EQ(read->activityID, 99);
    EXPECT_EQ(read->memberRole, 4);
    EXPECT_EQ(read->joinOutingNum, 8);
    EXPECT_EQ(read->gender(), 1);
    EXPECT_TRUE(read->phone.isEmpty());

    // A copy takes the counts, but not the role or the outing.
    KRActivityMemberInfo copied;
    // The source has role 4 and outing 99, so the zeros below show those two were left alone and
    // not merely empty in the source.
    copied.copyPropertiesFromSourceObject(member);
    EXPECT_EQ(copied.sponsorOutingNum, 2);
    EXPECT_EQ(copied.joinOutingNum, 8);
    EXPECT_EQ(copied.memberSource, 1);
    EXPECT_EQ(copied.memberRole, 0);
    EXPECT_EQ(copied.activityID, 0);
}

TEST_F(OutingBusinessRecordsTest, OutingNoticeBodyArchivesOnlyWhatItHolds)
{
    MessageSubKRActivity bare;
    bare.activityID = 5;
    bare.activityName = QStringLiteral("西山");
    bare.messageDescription = QStringLiteral("text");
    const QVariantMap plain = bare.encodeWithCoder();
    // The whole key set is compared, so an extra key fails as well as a missing one. The picture
    // id and operation type are written even though they were not set here.
    EXPECT_EQ(QSet<QString>(plain.keyBegin(), plain.keyEnd()),
              (QSet<QString>{"activityID", "activityName", "messageDescription", "picId", "operationType"}));

    CCommentInfo comment;
    comment.commentId = 70;
    comment.commentType = 1;
    comment.commentContent = QStringLiteral("赞");
    MessageSubKRActivity bill;
    bill.activityID = 6;
    bill.operationType = 4;
    // The comment travels as its own archive map inside the body, so a reader has to decode it
    // with CCommentInfo in a second step, as done below.
    bill.commentInfo = comment.encodeWithCoder();
    bill.detailContent = QStringLiteral("管理员的话");
    const auto read = MessageSubKRActivity::initWithCoder(throughArchive(bill.encodeWithCoder()));
    EXPECT_EQ(read->operationType, 4);
    EXPECT_EQ(read->detailContent, QStringLiteral("管理员的话"));
    // An absent user stays null and is not replaced by an empty record, unlike the halves of a
    // member application.
    EXPECT_FALSE(read->operationUser);
    const auto back = CCommentInfo::initWithCoder(read->commentInfo);
    EXPECT_EQ(back->commentId, 70);
    EXPECT_EQ(back->commentType, 1);
    EXPECT_EQ(back->commentContent, QStringLiteral("赞"));
    // The key is spelled differently from the field commentInfo. It belongs to the stored form and
    // must stay as it is.
    EXPECT_TRUE(bill.encodeWithCoder().contains(QStringLiteral("commontInfo")));
}

} // namespace
