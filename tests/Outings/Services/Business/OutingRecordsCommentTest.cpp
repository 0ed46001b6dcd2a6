/*
 * Checks the forms an outing comment is kept in (bytes, reply dictionary, archive) and the
 * mentioned user that is read out of its text. sampleComment supplies one known record; the tests
 * write it, read it back and compare fields or whole byte strings. The byte reader consumes its
 * input from the front of a KorvaneIMPackageData, so records lying in one buffer have to be read
 * in the order they were written. The last test puts a member in front of the comment and relies
 * on exactly that.
 */
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/CCommentInfo.h"
#include "support/PendariTest.h"
#include "Outings/Services/Business/OutingRecordsFixtures.h"

using namespace outing_records_test;

namespace {

// The values differ enough for a shifted or swapped field to show up. 1500 ms is deliberately not
// a whole second, so a form that drops milliseconds can be told from one that keeps them.
CCommentInfo sampleComment()
{
    CCommentInfo comment;
    comment.commentId = 7;
    comment.commentType = 0;
    comment.commentContent = QStringLiteral("abc");
    comment.commentTime = QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC);
    comment.businessType = 2;
    comment.dataId = 9;
    comment.subType = -1;
    return comment;
}

} // namespace

class OutingRecordsCommentTest : public PendariTest
{
};

TEST_F(OutingRecordsCommentTest, ByteFormIsLittleEndianFieldAfterField)
{
    const QByteArray bytes = sampleComment().makeData();
    // Widths in order: id 8 bytes, type 1, text length 2, the text, time 8, business type 1, data
    // id 8, subType 1. With "abc" that makes 29 + 3 = 32 bytes. 1500 is 0x05DC, so the time begins
    // dc 05.
    EXPECT_EQ(bytes.toHex(' '), QByteArray("07 00 00 00 00 00 00 00 00 03 00 61 62 63 dc 05 00 00 00 00 00 00 "
                                           "02 09 00 00 00 00 00 00 00 ff"));

    // Two extra bytes follow the record to prove that the reader stops at the record's own end and
    // leaves the rest for the next reader.
    KorvaneIMPackageData data(bytes + QByteArray("\x01\x02", 2));
    const CCommentInfoPtr back = CCommentInfo::initByExtractingDataFromData(data);
    EXPECT_EQ(back->commentId, 7);
    EXPECT_EQ(back->commentType, 0);
    EXPECT_EQ(back->commentContent, "abc");
    EXPECT_EQ(back->commentTime.toMSecsSinceEpoch(), 1500);
    EXPECT_EQ(back->businessType, 2);
    EXPECT_EQ(back->dataId, 9);
    EXPECT_EQ(back->subType, -1) << "0xFF reads back signed";
    EXPECT_EQ(data.length(), 2) << "only the comment's bytes are consumed";
}

TEST_F(OutingRecordsCommentTest, ByteFormLengthsAndShortBuffers)
{
    struct Case { QString text; qsizetype size; };
    // A size is the 29 fixed bytes plus the UTF-8 length of the text: the two Chinese characters
    // add 6, not 2. Null and empty texts take the same 29 bytes.
    const Case cases[] = {{QString(), 29}, {QStringLiteral(""), 29}, {QStringLiteral("abc"), 32},
                          {QStringLiteral("山野"), 35}};
    for (const Case &c : cases) {
        CCommentInfo comment = sampleComment();
        comment.commentContent = c.text;
        const QByteArray bytes = comment.makeData();
        EXPECT_EQ(bytes.size(), c.size) << c.text.toStdString();
        const quint16 textLength = quint16(c.size - CCommentInfo::kFixedDataLength);
        QByteArray lengthField;
        lengthField.append(char(textLength & 0xFF)).append(char(textLength >> 8));
        // The length field follows the 8-byte id and the 1-byte type, hence offset 9. It counts
        // bytes, low byte first: 35 - 29 = 6 is stored as 06 00.
        EXPECT_EQ(bytes.mid(9, 2), lengthField);
        KorvaneIMPackageData data(bytes);
        EXPECT_EQ(CCommentInfo::initByExtractingDataFromData(data)->commentContent, c.text.isNull() ? QString() : c.text);
    }

    // A comment without a time writes 0 and reads back without one.
    CCommentInfo untimed = sampleComment();
    untimed.commentTime = QDateTime();
    // With "abc" as text the time starts at 8 + 1 + 2 + 3 = 14.
    EXPECT_EQ(untimed.makeData().mid(14, 8), QByteArray(8, '\0'));
    KorvaneIMPackageData untimedData(untimed.makeData());
    EXPECT_FALSE(CCommentInfo::initByExtractingDataFromData(untimedData)->commentTime.isValid());

    // A cut buffer still yields a record; what did not fit reads as empty.
    KorvaneIMPackageData cut(sampleComment().makeData().left(12));
    // Twelve bytes hold the id, the type, the length 3 and a single text byte. The text is not
    // handed back in part: it is empty, and the data id behind it reads as 0.
    const CCommentInfoPtr partial = CCommentInfo::initByExtractingDataFromData(cut);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->commentId, 7);
    EXPECT_TRUE(partial->commentContent.isEmpty());
    EXPECT_EQ(partial->dataId, 0);
}

TEST_F(OutingRecordsCommentTest, DictionaryKeepsWholeSecondsAndSubTypeNone)
{
    // Numbers arrive as text and the text as a number on purpose: the reader converts in both
    // directions. subType is absent, which must give -1 and not 0.
    const CCommentInfoPtr comment = CCommentInfo::initWithDictionary(
        {{"commentId", "12"}, {"type", 1}, {"commentContent", 345}, {"businessType", "3"}, {"commentTime", 1999},
         {"dataId", 44}});
    EXPECT_EQ(comment->commentId, 12);
    EXPECT_EQ(comment->commentType, 1);
    EXPECT_EQ(comment->commentContent, "345");
    EXPECT_EQ(comment->businessType, 3);
    EXPECT_EQ(comment->commentTime.toMSecsSinceEpoch(), 1000) << "whole seconds only";
    EXPECT_EQ(comment->dataId, 44);
    EXPECT_EQ(comment->subType, -1);

    // The byte form keeps the milliseconds the dictionary drops.
    CCommentInfo timed = sampleComment();
    timed.commentTime = QDateTime::fromMSecsSinceEpoch(1999, Qt::UTC);
    KorvaneIMPackageData data(timed.makeData());
    EXPECT_EQ(CCommentInfo::initByExtractingDataFromData(data)->commentTime.toMSecsSinceEpoch(), 1999);

    struct Case { QVariant value; qint8 expected; };
    // A missing or null subType means -1, while an explicit 0 stays 0. 255 is 0xFF in the low 8
    // bits, which is -1 as a signed value.
    const Case cases[] = {{QVariant(), -1}, {QVariant::fromValue(nullptr), -1}, {0, 0}, {"5", 5}, {255, -1}};
    for (const Case &c : cases) {
        QVariantMap dictionary;
        if (c.value.isValid())
            dictionary.insert("subType", c.value);
        EXPECT_EQ(CCommentInfo::initWithDictionary(dictionary)->subType, c.expected) << c.value.toString().toStdString();
    }
    const CCommentInfoPtr empty = CCommentInfo::initWithDictionary({});
    EXPECT_FALSE(empty->commentTime.isValid());
    EXPECT_TRUE(empty->commentContent.isNull());
}

TEST_F(OutingRecordsCommentTest, ArchiveRoundTripAndTheOldPostNoticeRule)
{
    const CCommentInfo comment = sampleComment();
    // Comparing byte forms covers the record's fields in one step. The 1500 ms survive, so the
    // archive does not cut to whole seconds as the dictionary reader does.
    const CCommentInfoPtr back = CCommentInfo::initWithCoder(archived(comment.encodeWithCoder()));
    EXPECT_EQ(back->makeData(), comment.makeData());

    struct Case { int subType; int businessType; qint64 dataId; qint8 expected; };
    // subType 0 becomes -1 on reading when businessType is 1 and dataId is 0 at the same time. The
    // next three rows change one of the three values each and keep their subType.
    const Case cases[] = {{0, 1, 0, -1}, {0, 1, 5, 0}, {0, 2, 0, 0}, {3, 1, 0, 3}, {-1, 4, 2, -1}};
    for (const Case &c : cases) {
        const QVariantMap archive{{"subType", c.subType}, {"businessType", c.businessType}, {"dataId", c.dataId}};
        EXPECT_EQ(CCommentInfo::initWithCoder(archived(archive))->subType, c.expected)
            << c.subType << "/" << c.businessType << "/" << c.dataId;
    }
}

TEST_F(OutingRecordsCommentTest, MentionedUser)
{
    struct Case { QString text; qint8 source; qint64 uid; QString uidString; QString name; };
    // A mention is written as <@>id_name</@> at the start of the text. A numeric id fills uid and
    // gives source 0; "ab12" is no number, so uid stays 0, source is 1 and the id survives as a
    // string.
    const Case cases[] = {
        {QStringLiteral("plain text"), 0, 0, QString(), QString()},
        {QString(), 0, 0, QString(), QString()},
        {QStringLiteral("<@>42_Bob</@>hello"), 0, 42, QStringLiteral("42"), QStringLiteral("Bob")},
        {QStringLiteral("<@>ab12_Ann</@>hi"), 1, 0, QStringLiteral("ab12"), QStringLiteral("Ann")},
    };
    for (const Case &c : cases) {
        CCommentInfo comment;
        comment.commentContent = c.text;
        EXPECT_EQ(comment.source(), c.source) << c.text.toStdString();
        // Text without a mention still yields a user object, just an empty one.
        ASSERT_TRUE(comment.atUser());
        EXPECT_EQ(comment.atUserId(), c.uid) << c.text.toStdString();
        EXPECT_EQ(comment.quilboAtUidString(), c.uidString) << c.text.toStdString();
        EXPECT_EQ(comment.atUser()->nickName, c.name) << c.text.toStdString();
        EXPECT_EQ(comment.atUser(), comment.atUser()) << "derived once and kept";
    }

    CCommentInfo preset;
    preset.commentContent = QStringLiteral("<@>42_Bob</@>hello");
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = 99;
    preset.setAtUser(user);
    EXPECT_EQ(preset.atUserId(), 99) << "a set user is not replaced by the text's";
}

TEST_F(OutingRecordsCommentTest, OutingCommentCarriesTheMemberFirst)
{
    // A new record already has its member and its comment, so both can be filled without being
    // created first.
    KRActivityCommentInfo first;
    first.commentUser->uid = 21;
    first.commentUser->nickName = QStringLiteral("M1");
    *first.commentInfo = sampleComment();
    KRActivityCommentInfo second;
    second.commentUser->uid = 22;
    second.commentInfo->commentContent = QStringLiteral("second");

    const QByteArray memberBytes = first.commentUser->makeData();
    const QByteArray bytes = first.makeData();
    EXPECT_EQ(bytes, memberBytes + sampleComment().makeData());

    // Both records lie in one buffer with nothing between them. The second read succeeds only if
    // the first consumed exactly its member and comment bytes, and the buffer must be empty
    // afterwards.
    KorvaneIMPackageData data(bytes + second.makeData());
    const KRActivityCommentInfoPtr a = KRActivityCommentInfo::initByExtractingDataFromData(data);
    const KRActivityCommentInfoPtr b = KRActivityCommentInfo::initByExtractingDataFromData(data);
    EXPECT_EQ(a->commentUser->uid, 21);
    EXPECT_EQ(a->commentUser->nickName, "M1");
    EXPECT_EQ(a->commentInfo->commentContent, "abc");
    EXPECT_EQ(b->commentUser->uid, 22);
    EXPECT_EQ(b->commentInfo->commentContent, "second");
    EXPECT_TRUE(data.isEmpty());

    // The reply spells this key "commentinfo" with a small i, unlike the field commentInfo. The
    // spelling has to match or the nested comment is not found.
    const KRActivityCommentInfoPtr fromReply = KRActivityCommentInfo::initWithDictionary(
        {{"commentUser", QVariantMap{{"userId", 5}, {"nickName", "Ann"}}},
         {"commentinfo", QVariantMap{{"commentContent", "ok"}, {"subType", 2}}}});
    EXPECT_EQ(fromReply->commentUser->uid, 5);
    EXPECT_EQ(fromReply->commentInfo->commentContent, "ok");
    EXPECT_EQ(fromReply->commentInfo->subType, 2);
    const KRActivityCommentInfoPtr emptyReply = KRActivityCommentInfo::initWithDictionary({});
    ASSERT_TRUE(emptyReply->commentUser);
    ASSERT_TRUE(emptyReply->commentInfo);
    EXPECT_EQ(emptyReply->commentInfo->subType, -1);
}
