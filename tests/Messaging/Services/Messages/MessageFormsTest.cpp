/*
 * Checks the forms that messages, user records and notices take on the wire, in server
 * dictionaries and on screen. The binary tests write with makeData or with the add calls of
 * KorvaneIMPackageData and read back through its extract calls, which consume the buffer from the
 * front, so reads have to follow the wire order field by field. The dictionary tests hand a
 * QVariantMap to an initWithDictionary function and look at the record it gives. Each test builds
 * its own values and needs neither a server nor a store.
 */
#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/NSActionMessage.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"

#include <gtest/gtest.h>

#include <QTimeZone>

// The outgoing text form: a 26-byte header with the time in seconds, the length-prefixed
// text and the coordinate, longitude first.
TEST(MessageFormsTest, OutgoingTextHasHeaderTextAndCoordinate)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = 2002;
    header.receiverType = KorvaIMMessage::UserReceiver;
    header.senderID = 1001;
    header.messageType = 0;
    header.time = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
    message->setMessageHeader(header);
    message->setTextBody(QStringLiteral("hi"));

    const QByteArray wire = message->makeData();
    // The header takes 8 + 1 + 8 + 1 + 8 = 26 bytes, the text 4 and the coordinate 8, together 38.
    // The text takes 4 because a two-byte length stands before the two characters of "hi".
    ASSERT_EQ(wire.size(), 38);
    KorvaneIMPackageData data(wire);
    EXPECT_EQ(data.extractLonglong(), 2002);
    EXPECT_EQ(data.extractByte(), 0);
    EXPECT_EQ(data.extractLonglong(), 1001);
    EXPECT_EQ(data.extractByte(), 0);
    // Outgoing time is in seconds while the incoming header carries milliseconds, so bytes from
    // makeData fed to the incoming reader would give a wrong time.
    EXPECT_EQ(data.extractLonglong(), 1700000000);
    EXPECT_EQ(data.extractString().value_or(QString()), QStringLiteral("hi"));
    // Each extract call removed what it read, so the 8 bytes left are the coordinate. Its length
    // is checked here, not its value.
    EXPECT_EQ(data.length(), 8);
}

// The server writes the time of a header in milliseconds.
TEST(MessageFormsTest, IncomingHeaderReadsMilliseconds)
{
    KorvaneIMPackageData data;
    data.addLongData(1001);
    data.addByteData(0);
    data.addLongData(2002);
    data.addByteData(4);
    data.addLongData(1700000000123LL);
    // Reading goes through a second package made from the finished bytes, so it starts at the
    // first byte.
    KorvaneIMPackageData reader(data.data());
    const KorvaIMMessageHeader header = KorvaIMMessageHeader::initByExtractingDataFromData(reader);
    EXPECT_EQ(header.receiverID, 1001);
    EXPECT_EQ(header.senderID, 2002);
    EXPECT_EQ(header.messageType, 4);
    // The trailing 123 shows that the milliseconds survive and are not cut to whole seconds.
    EXPECT_EQ(header.time.toMSecsSinceEpoch(), 1700000000123LL);
    // The header must consume exactly its own bytes: one left over or one too many would shift the
    // body that follows it in a full message.
    EXPECT_TRUE(reader.isEmpty());
}

// A file body: type byte, file id, size and duration; 17 bytes, read back whole.
TEST(MessageFormsTest, FileBodyRoundTrips)
{
    MessageSubFile file;
    file.fileType = MessageSubFile::kVoice;
    file.setFileID(77);
    file.fileSize = 1234;
    file.duration = 3500;
    // makeData answers an optional. The empty fallback turns a failure into a size of 0, which the
    // next check reports.
    const QByteArray bytes = file.makeData().value_or(QByteArray());
    ASSERT_EQ(bytes.size(), 17);
    KorvaneIMPackageData data(bytes);
    const auto read = MessageSubFile::initByExtractingDataFromData(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fileType, MessageSubFile::kVoice);
    EXPECT_EQ(read->fileID(), 77);
    EXPECT_EQ(read->fileSize, 1234u);
    EXPECT_EQ(read->duration, 3500u);
}

// A leader command without items is its type and count; with items they follow as a list.
TEST(MessageFormsTest, LeaderCommandBodies)
{
    MessageSubTeamLeaderCommand empty;
    empty.commandType = 3;
    empty.count = 0;
    // The type and the count take 5 bytes together, and nothing follows them because
    // leaderCommandData was not set.
    EXPECT_EQ(empty.makeData().value_or(QByteArray()).size(), 5);

    TeamLeaderCommandData item;
    item.dataId = 9;
    item.type = 1;
    item.endTime = 1700000000000LL;
    item.size = 2;
    item.name = QStringLiteral("A");
    EXPECT_EQ(item.makeData().size(), 40);

    MessageSubTeamLeaderCommand command;
    command.commandType = 1;
    // The count is set by hand to match the list of one item given below.
    command.count = 1;
    command.leaderCommandData = QList<TeamLeaderCommandData>{item};
    KorvaneIMPackageData data(command.makeData().value_or(QByteArray()));
    const auto read = MessageSubTeamLeaderCommand::initByExtractingDataFromData(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->commandType, 1u);
    // The list is optional, so it is asserted before it is dereferenced.
    ASSERT_TRUE(read->leaderCommandData);
    ASSERT_EQ(read->leaderCommandData->size(), 1);
    EXPECT_EQ(read->leaderCommandData->first(), item);
}

// The user's setting in a team: team id, user id, card name, share flag and a zero time.
TEST(MessageFormsTest, PersonalSettingForm)
{
    TeamPersonalSetting setting;
    setting.teamId = 5;
    setting.userId = 1001;
    setting.isShareLocation = true;
    const QByteArray bytes = setting.makeData();
    // 8 + 8 for the ids, 2 for the length of an empty card name, 1 for the flag and 8 for the time
    // make 27. An empty name still writes its length.
    ASSERT_EQ(bytes.size(), 27);
    KorvaneIMPackageData data(bytes);
    EXPECT_EQ(data.extractLonglong(), 5);
    EXPECT_EQ(data.extractLonglong(), 1001);
    // The fallback "x" tells a failed read from an empty name; with an empty fallback both would
    // pass.
    EXPECT_EQ(data.extractString().value_or(QStringLiteral("x")), QString());
    EXPECT_EQ(data.extractByte(), 1);
    EXPECT_EQ(data.extractLonglong(), 0);
}

// One text for the mention parser and what must come back: the text shown, the id of the mentioned
// user and the name. A uid of 0 marks a row without a mention.
struct MentionCase
{
    const char *text;
    const char *shown;
    qint64 uid;
    const char *name;
};

// The mention markup at the start of a text, and texts that carry none.
TEST(MessageFormsTest, MentionMarkupIsRead)
{
    // In the first row the markup becomes "@Ann" and a space is put before "hello"; with nothing
    // after the markup no space is added. A space in front of the markup is dropped. Markup
    // further into the text, or lacking the underscore between id and name, stays as it was typed.
    const MentionCase cases[] = {
        {"<@>2002_Ann</@>hello", "@Ann hello", 2002, "Ann"},
        {" <@>2002_Ann</@>hello", "@Ann hello", 2002, "Ann"},
        {"<@>2002_Ann</@>", "@Ann", 2002, "Ann"},
        {"hello <@>2002_Ann</@>", "hello <@>2002_Ann</@>", 0, ""},
        {"<@>2002Ann</@>x", "<@>2002Ann</@>x", 0, ""},
        {"plain", "plain", 0, ""},
    };
    for (const MentionCase &item : cases) {
        TextHighlightRange range;
        // The id and name start out as "no mention", so the plain rows hold whether the parser
        // clears them or leaves them alone.
        qint64 uid = 0;
        QString name;
        const QString shown =
            TextMessageFormat::parseMessageWithHiglightRange(QString::fromUtf8(item.text), &range, &uid, &name);
        EXPECT_EQ(shown, QString::fromUtf8(item.shown)) << item.text;
        EXPECT_EQ(uid, item.uid) << item.text;
        EXPECT_EQ(name, QString::fromUtf8(item.name)) << item.text;
        if (item.uid != 0) {
            // The range covers the "@" and the name without the space after them: 3 + 1 = 4 for
            // "Ann".
            EXPECT_EQ(range.length, name.size() + 1) << item.text;
        }
    }
}

// Writing a mention puts the markup in front of the text and replaces one already there, so a text
// that passes through twice names just the last user. A user id of 0 mentions nobody and gives the
// text back unchanged.
TEST(MessageFormsTest, MentionMarkupIsWrittenOnce)
{
    const QString once = TextMessageFormat::messageStringWithContent(QStringLiteral("hello"), 2002, QStringLiteral("Ann"));
    EXPECT_EQ(once, QStringLiteral("<@>2002_Ann</@>hello"));
    EXPECT_EQ(TextMessageFormat::messageStringWithContent(once, 3003, QStringLiteral("Bo")),
              QStringLiteral("<@>3003_Bo</@>hello"));
    EXPECT_EQ(TextMessageFormat::messageStringWithContent(QStringLiteral("hello"), 0, QStringLiteral("Ann")),
              QStringLiteral("hello"));
}

// Gender 0 is kept as 0.
TEST(MessageFormsTest, GenderZeroIsKept)
{
    const auto user = KorvaIMBaseUserInfo::initWithDictionary({{QStringLiteral("userId"), 5}, {QStringLiteral("gender"), 0}});
    ASSERT_TRUE(user);
    EXPECT_EQ(user->gender(), 0);
    // A second value shows that the gender really comes from the dictionary, since 0 alone could
    // also be a default.
    const auto other = KorvaIMBaseUserInfo::initWithDictionary({{QStringLiteral("userId"), 6}, {QStringLiteral("gender"), 2}});
    EXPECT_EQ(other->gender(), 2);
}

// The lists that keep users keep them for the session: a record made from a reply keeps its
// names cut, in texts that do not hold on to the reply's long ones.
TEST(MessageFormsTest, UserRecordsKeepTheirNamesCut)
{
    // 1 << 20 is 1,048,576 characters.
    const QString longText(1 << 20, 'x');
    const QString cut(kMaxNameLength, 'x');
    // One reply feeds three record types, so it carries the id under both friendId and userId, and
    // every text in it is too long.
    const QVariantMap reply{{QStringLiteral("friendId"), 1002}, {QStringLiteral("userId"), 1002},
                            {QStringLiteral("userName"), longText}, {QStringLiteral("nickName"), longText},
                            {QStringLiteral("remarkName"), longText}, {QStringLiteral("signature"), longText},
                            {QStringLiteral("userRemark"), longText}};
    const auto friendInfo = KorvaIMFriendSimpleInfo::initWithDictionary(reply);
    ASSERT_TRUE(friendInfo);
    EXPECT_EQ(friendInfo->ID(), 1002);
    EXPECT_EQ(friendInfo->nickName, cut);
    EXPECT_EQ(friendInfo->userName, cut);
    EXPECT_EQ(friendInfo->remark, cut);
    // Comparing the text cannot show this: a shortened QString may still own the long buffer. A
    // capacity near the limit proves that the record has a small buffer of its own.
    EXPECT_LE(friendInfo->nickName.capacity(), kMaxNameLength + 16);
    const auto member = KorvaIMMemberInfo::initWithDictionary(reply);
    EXPECT_EQ(member->signature, cut);
    EXPECT_EQ(member->memberCard, cut);
    const auto user = KorvaIMUserInfo::initWithDictionary(reply);
    EXPECT_EQ(user->nickName, cut);
    EXPECT_EQ(user->signature(), cut);

    // A name under the limit is kept whole. Comparing with QString() accepts a null or an empty
    // remark, as Qt treats the two as equal.
    const auto plain = KorvaIMFriendSimpleInfo::initWithDictionary(
        {{QStringLiteral("friendId"), 7}, {QStringLiteral("nickName"), QStringLiteral("Ann")}, {QStringLiteral("remarkName"), QString()}});
    EXPECT_EQ(plain->nickName, QStringLiteral("Ann"));
    EXPECT_EQ(plain->remark, QString());
}

// Interaction notices: the line shown for a like, a comment on a track and a system notice.
TEST(MessageFormsTest, InteractionNoticeLines)
{
    NSActionMessage like = NSActionMessage::initWithDictionary({{QStringLiteral("msgType"), 6},
                                                                {QStringLiteral("dataType"), 5},
                                                                {QStringLiteral("title"), QStringLiteral("Ridge")},
                                                                {QStringLiteral("nickname"), QStringLiteral("Ann")},
                                                                {QStringLiteral("time"), 1700000000123LL}});
    // The notice came with milliseconds: 1700000000123 is divided by 1000 and the rest dropped.
    // The comment notice below brings seconds, and its time is kept as it is.
    EXPECT_EQ(like.time(), 1700000000);
    const auto likeLine = like.constructMessage();
    ASSERT_TRUE(likeLine);
    // The test pins the end of the line and leaves the words before the title open.
    EXPECT_TRUE(likeLine->endsWith(QStringLiteral(" #Ridge#")));
    const auto likeSys = like.constructSysMessage();
    ASSERT_TRUE(likeSys);
    EXPECT_TRUE(likeSys->startsWith(QStringLiteral("Ann")));

    NSActionMessage comment = NSActionMessage::initWithDictionary({{QStringLiteral("msgType"), 1004},
                                                                   {QStringLiteral("dataType"), 5},
                                                                   {QStringLiteral("title"), QStringLiteral("Ridge")},
                                                                   {QStringLiteral("content"), QStringLiteral("nice")},
                                                                   {QStringLiteral("time"), 1700000000}});
    EXPECT_EQ(comment.time(), 1700000000);
    EXPECT_TRUE(comment.constructMessage().value_or(QString()).endsWith(QStringLiteral(" #Ridge#:\"nice\"")));
    // No nickname in the notice: shown as "(null)".
    EXPECT_TRUE(comment.constructSysMessage().value_or(QString()).startsWith(QStringLiteral("(null)")));

    // A system notice has no title here, so its content goes in quotes on a line of its own.
    NSActionMessage system = NSActionMessage::initWithDictionary({{QStringLiteral("msgType"), 1029},
                                                                  {QStringLiteral("content"), QStringLiteral("maintenance")}});
    EXPECT_TRUE(system.constructMessage().value_or(QString()).endsWith(QStringLiteral("\n\"maintenance\"")));

    // The msgType of the like with a dataType of 0 gives no line at all, so callers must expect an
    // empty optional.
    NSActionMessage unknown = NSActionMessage::initWithDictionary({{QStringLiteral("msgType"), 6},
                                                                   {QStringLiteral("dataType"), 0}});
    EXPECT_FALSE(unknown.constructMessage());
}
