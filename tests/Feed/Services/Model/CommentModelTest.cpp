/*
 * Checks how comments from feed, track and outing become one common row model, and how reply
 * markup in the text becomes a shown name with coloured ranges. The fixture replaces the
 * stored-name lookup with a table that each test fills before it builds its rows. Rows are then
 * made from the source objects and compared field by field. The lookup is shared by the whole
 * model class, so it is installed before each test and removed after it.
 */
#include "support/PendariTest.h"

#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Model/KRCommentModel.h"
#include "Tracks/Services/Cloud/NSCommentModel.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/CCommentInfo.h"

#include <QHash>

namespace {

// The names this device has stored for users, in place of the contacts store.
class CommentRows : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The lambda holds this fixture and reads the table at the time of the call, so names
        // added later in a test still count.
        KRCommentModel::setStoredNameLookup([this](qint64 uid) -> std::optional<QString> {
            // An unknown uid gives no value rather than an empty name; the model then falls back
            // to the name in the markup.
            if (!stored.contains(uid))
                return std::nullopt;
            return stored.value(uid);
        });
    }
    void TearDown() override
    {
        // Must be cleared before the fixture goes away, or the shared lookup would be left
        // pointing at a destroyed object.
        KRCommentModel::setStoredNameLookup({});
        PendariTest::TearDown();
    }

    // Builds a row from a complete feed comment in which only text and time vary; the ids and name
    // set here are what the tests later expect to find in the row.
    static KRCommentModelPtr feedComment(const QString &content, const QDateTime &time = QDateTime::currentDateTimeUtc())
    {
        FeedCommentInfo comment;
        comment.commentId = 900;
        comment.commentContent = content;
        comment.commentTime = time;
        comment.commentUser = std::make_shared<KorvaIMBaseUserInfo>();
        comment.commentUser->uid = 502;
        comment.commentUser->nickName = QStringLiteral("阿山");
        comment.commentUser->setPicID(44);
        return KRCommentModel::initWithDynamicComment(comment);
    }

    QHash<qint64, QString> stored;
};

// Gives the expected runs for a name of nameLength characters in a text of total characters. For
// 回复@小明 好的 these are 2 and 8: plain from 0 for 2, mention from 2 for 3 (the @ counts), plain from
// 5 for 3, starting with the blank.
QList<CommentTextRun> replyRuns(qsizetype nameLength, qsizetype total)
{
    // "回复" grey, "@name" green, the answer grey.
    QList<CommentTextRun> runs{{0, 2, CommentTextRun::Kind::Plain}, {2, nameLength + 1, CommentTextRun::Kind::Mention}};
    // Without an answer the text ends with the name, as in 回复@小明 with 3 + 2 = 5, and an empty
    // third run must not be added.
    if (3 + nameLength < total)
        runs.append({3 + nameLength, total - 3 - nameLength, CommentTextRun::Kind::Plain});
    return runs;
}

} // namespace

TEST_F(CommentRows, ARepliedNameIsGreenAfterTheWordReply)
{
    struct Case
    {
        const char *name;
        QString content;
        QString shown;
        qsizetype nameLength;
        // A numeric id lands here with source 0. A text id such as ab12 leaves this at 0, sets
        // source 1 and is kept in uidString instead.
        qint64 atUserId;
        qint8 source;
        QString uidString;
    };
    const QList<Case> cases{
        {"a reply", QStringLiteral("<@>123_小明</@>好的"), QStringLiteral("回复@小明 好的"), 2, 123, 0, QString()},
        {"a blank before the markup", QStringLiteral(" <@>123_小明</@>好的"), QStringLiteral("回复@小明 好的"), 2, 123, 0, QString()},
        {"a reply without answer", QStringLiteral("<@>123_小明</@>"), QStringLiteral("回复@小明"), 2, 123, 0, QString()},
        {"a partner community's user", QStringLiteral("<@>ab12_小明</@>好的"), QStringLiteral("回复@小明 好的"), 2, 0, 1,
         QStringLiteral("ab12")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KRCommentModelPtr row = feedComment(c.content);
        ASSERT_TRUE(row->commentString);
        EXPECT_EQ(row->commentString->text, c.shown);
        EXPECT_EQ(row->commentString->runs, replyRuns(c.nameLength, c.shown.size()));
        // Ends the test before the range is dereferenced.
        ASSERT_TRUE(row->mentionRange());
        // The link begins at the @, right after the two characters of 回复, and covers the @ as well
        // as the name.
        EXPECT_EQ(row->mentionRange()->location, 2);
        EXPECT_EQ(row->mentionRange()->length, c.nameLength + 1);
        EXPECT_EQ(row->atUserId(), c.atUserId);
        EXPECT_EQ(row->source(), c.source);
        EXPECT_EQ(row->quilboAtUidString(), c.uidString);
        EXPECT_EQ(row->commentContent, c.content) << "the raw text keeps its markup";
    }
}

TEST_F(CommentRows, AMentionShowsTheStoredNameOfItsUidAndLinksOnlyToIt)
{
    stored.insert(123, QStringLiteral("王小明"));
    // The name claimed in the markup really belongs to uid 7, so a lookup by name instead of by
    // uid would show up here.
    stored.insert(7, QStringLiteral("管理员"));
    // The markup claims another name for uid 123.
    const KRCommentModelPtr row = feedComment(QStringLiteral("<@>123_管理员</@>快来"));
    ASSERT_TRUE(row->commentString);
    EXPECT_EQ(row->commentString->text, QStringLiteral("回复@王小明 快来"));
    EXPECT_EQ(row->commentString->runs, replyRuns(3, row->commentString->text.size()));
    // One for the @ and three for the stored name 王小明; the range follows the name shown, not the
    // one in the markup.
    EXPECT_EQ(row->mentionRange()->length, 4);
    EXPECT_EQ(row->atUserId(), 123) << "the link leads to the markup's uid, never to the user the name belongs to";
    EXPECT_EQ(row->atUser()->nickName, QStringLiteral("王小明"));

    // A name the device does not know is shown as the markup gives it; a matching one stays.
    for (const QString &content : {QStringLiteral("<@>555_路人</@>你好"), QStringLiteral("<@>123_王小明</@>你好")}) {
        const KRCommentModelPtr other = feedComment(content);
        // Cuts the expected name out of the markup: the part after the underscore, then up to the
        // next angle bracket, so <@>555_路人</@>你好 gives 路人.
        EXPECT_EQ(other->commentString->text, QStringLiteral("回复@") + content.section(u'_', 1).section(u'<', 0, 0) +
                                                  QStringLiteral(" 你好"));
    }

    // A partner community's text id has no stored name to compare.
    stored.insert(12, QStringLiteral("别人"));
    // The id starts with the digits of a stored uid. Reading just the leading 12 as a number would
    // wrongly show 别人.
    EXPECT_EQ(feedComment(QStringLiteral("<@>12ab_小明</@>好"))->commentString->text, QStringLiteral("回复@小明 好"));
}

TEST_F(CommentRows, EachSourceFillsTheRowItsWay)
{
    // A feed comment: picture id, name, relative time; no text for empty content.
    const KRCommentModelPtr feed = feedComment(QStringLiteral("好看"), QDateTime::currentDateTimeUtc().addSecs(-30));
    EXPECT_EQ(feed->commentId, 900);
    // The picture id 44 is carried as text in the same field that holds a full address for outing
    // comments, so readers of iconURL meet both forms.
    EXPECT_EQ(feed->iconURL, QStringLiteral("44"));
    EXPECT_EQ(feed->nickName, QStringLiteral("阿山"));
    EXPECT_EQ(feed->timeString, QStringLiteral("刚刚"));
    ASSERT_TRUE(feed->commentString);
    EXPECT_EQ(feed->commentString->text, QStringLiteral("好看"));
    // Text without markup is one plain run over its whole length, with no mention range and an
    // atUserId of 0.
    EXPECT_EQ(feed->commentString->runs, (QList<CommentTextRun>{{0, 2, CommentTextRun::Kind::Plain}}));
    EXPECT_FALSE(feed->mentionRange());
    EXPECT_EQ(feed->atUserId(), 0);
    EXPECT_EQ(feedComment(QStringLiteral("x"), QDateTime::currentDateTimeUtc().addSecs(-(3 * 86400 + 3600)))->timeString,
              QStringLiteral("2天以前"));
    EXPECT_FALSE(feedComment(QString())->commentString);

    // A track comment: picture id as text, a user of id and name, the absolute time; an empty
    // text is an empty row text.
    NSCommentModel track;
    track.setCommentUserId(61);
    track.setCommentPicid(8812);
    track.setCommentName(QStringLiteral("老王"));
    track.setCommentContent(QString());
    const QDateTime march = QDateTime(QDate(2016, 3, 5), QTime(9, 7));
    // The track model takes seconds, made from a local time, so the text expected below is the
    // same in any time zone.
    track.setTime(march.toSecsSinceEpoch());
    const KRCommentModelPtr trackRow = KRCommentModel::initWithTrackCommentModel(track);
    EXPECT_EQ(trackRow->commentId, 0);
    EXPECT_EQ(trackRow->iconURL, QStringLiteral("8812"));
    EXPECT_EQ(trackRow->userInfo->uid, 61);
    EXPECT_EQ(trackRow->userInfo->nickName, QStringLiteral("老王"));
    EXPECT_EQ(trackRow->timeString, QStringLiteral("2016.03.05 09:07"));
    // Track comments differ from the other two sources here: empty content still gives a text
    // object, so its presence alone does not mean that there is something to show.
    ASSERT_TRUE(trackRow->commentString);
    EXPECT_TRUE(trackRow->commentString->text.isEmpty());

    // An outing comment: the member's avatar address, the absolute time, the raw text.
    KRActivityCommentInfo outing;
    // User and comment parts already exist in a newly made outing comment and are filled in place.
    outing.commentUser->setAvatarUrl(QStringLiteral("https://a/1.jpg"));
    outing.commentUser->nickName = QStringLiteral("领队");
    outing.commentInfo->commentId = 31;
    outing.commentInfo->commentContent = QStringLiteral("集合");
    outing.commentInfo->commentTime = march;
    const KRCommentModelPtr outingRow = KRCommentModel::initWithActivityCommentInfo(outing);
    EXPECT_EQ(outingRow->commentId, 31);
    EXPECT_EQ(outingRow->iconURL, QStringLiteral("https://a/1.jpg"));
    EXPECT_EQ(outingRow->timeString, QStringLiteral("2016.03.05 09:07"));
    // Compares pointers: the row shares the member object with its source instead of copying it.
    EXPECT_EQ(outingRow->userInfo, outing.commentUser);
    EXPECT_EQ(outingRow->commentString->text, QStringLiteral("集合"));
    outing.commentInfo->commentContent.clear();
    // A new row is built from the changed source, and empty content leaves the text unset, as with
    // feed comments.
    EXPECT_FALSE(KRCommentModel::initWithActivityCommentInfo(outing)->commentString);
}
