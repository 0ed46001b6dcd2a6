/*
 * Runs the feed's network code against loopback servers and checks both ends of each exchange:
 * what the server received, and what the completion or notification handed back. The HTTP tests
 * cover parameters, reply parsing, failure codes and which requests may cancel one another. The
 * socket tests send a comment, then push records and follow them into notifications and stored
 * notices. The heartbeat tests drive the two business handlers by posting beats by hand. Answers
 * arrive asynchronously, so a test records them in locals or in one of the note logs and waits for
 * them before it checks anything.
 */
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Files/LocalFileManager.h"
#include "Feed/Services/Model/FeedServiceFixture.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Network/TribeBusinessHandler.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/ArchiverHelper.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSet>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// Notifications of one name, with their user info, from any thread.
// The notes of one name without anything in them, or (TypedNoteLog) of one type, as posted
// from any thread.
class NoteLog
{
public:
    // Counts from construction on, so a log has to exist before the action whose notification it
    // should see. Construct it in place and leave it there: the observer keeps the address of this
    // object.
    explicit NoteLog(const QString &name)
    {
        m_token = platform::NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const platform::Notification &) {
            QMutexLocker lock(&m_mutex);
            ++m_count;
        });
    }
    // The callback writes to members through the captured pointer, so the registration must end no
    // later than the object does.
    ~NoteLog() { platform::NotificationCenter::defaultCenter().removeObserver(m_token); }
    int count() const
    {
        QMutexLocker lock(&m_mutex);
        return m_count;
    }

private:
    mutable QMutex m_mutex;
    int m_count = 0;
    quint64 m_token = 0;
};

// Does the same for typed notes and keeps the notes themselves, so that a test can look at their
// contents. The type parameter takes the place of the name in choosing what is observed.
template <platform::NoteType T>
class TypedNoteLog
{
public:
    TypedNoteLog()
    {
        m_token = platform::NotificationCenter::defaultCenter().observe<T>([this](const T &note) {
            QMutexLocker lock(&m_mutex);
            m_notes.append(note);
        });
    }
    ~TypedNoteLog() { platform::NotificationCenter::defaultCenter().removeObserver(m_token); }
    // Hands out a copy made under the lock. A caller can loop over it while another thread is
    // still posting, but has to call again to see later notes.
    QList<T> notes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_notes;
    }
    int count() const { return int(notes().size()); }

private:
    mutable QMutex m_mutex;
    QList<T> m_notes;
    quint64 m_token = 0;
};

// Collects the messages that MessageHandler passes to its observers, behind a lock so that the
// test can poll while messages arrive. The handler is a shared instance that outlives a test, so
// each test that registers one of these also removes it.
class ReceivedMessages : public MessageHandleDelegate
{
public:
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        QMutexLocker lock(&m_mutex);
        m_received.append(message);
    }
    int count() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_received.size());
    }
    // Gives a null pointer while nothing has been received, because value(0) falls back to a
    // default instead of indexing an empty list.
    KorvaIMMessagePtr first() const
    {
        QMutexLocker lock(&m_mutex);
        return m_received.value(0);
    }

private:
    mutable QMutex m_mutex;
    QList<KorvaIMMessagePtr> m_received;
};

// The comment that the push test serialises. Text and title are both non-empty, so a record cut
// between the two can be told from a whole one: the first keeps its text and loses its title.
FeedCommentInfoPtr sampleComment()
{
    auto comment = std::make_shared<FeedCommentInfo>();
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = 3003;
    user->nickName = QStringLiteral("山风");
    comment->commentUser = user;
    comment->commentId = 41;
    comment->commentType = 0;
    comment->commentContent = QStringLiteral("好美的云海");
    comment->commentTime = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());
    comment->businessType = 0;
    comment->dataId = 7;
    comment->subType = 0;
    comment->title = QStringLiteral("山顶的云海");
    return comment;
}

// Lays out a comment push: the post id as a long, then the record's bytes appended raw. An empty
// record leaves a payload with nothing but the id.
QByteArray pushPayload(qint64 postId, const QByteArray &record)
{
    KorvaneIMPackageData data;
    data.addLongData(postId);
    data.addRawData(record);
    return data.data();
}

} // namespace

// ---- HTTP calls

// Each call's path and its own parameters; the tag list always asks for 3 comments and the
// sensitive words go without any parameter.
TEST_F(FeedServiceTest, EveryCallGoesToItsPathWithItsParameters)
{
    http().routeJson("*", QStringLiteral("/reqHasNew"), QVariantMap{{QStringLiteral("hasUnreadDynamic"), 1}});
    // One row of the table. The calls have completions of different signatures, so start takes a
    // plain done callback and each row adapts it to its own call; the loop below can then treat
    // the rows alike.
    struct Case
    {
        const char *label;
        QString path;
        std::function<void(std::function<void()> done)> start;
        QMap<QString, QString> parameters;
    };
    // Wraps done in the completion signature of the list calls and ignores the results, since this
    // test looks at the request and not at the reply.
    const auto list = [](std::function<void()> done) {
        return [done](qint32, const QString &, qint64, const QList<DynamicInfoPtr> &) { done(); };
    };
    const auto success = [](std::function<void()> done) { return [done](qint32, const QString &, bool) { done(); }; };
    // A row lists the parameters it checks, not all that are sent: "nearby" says nothing of its
    // page size, and "unread" checks the path alone. The id in "delete" is 2^32, which would turn
    // into 0 if it passed through a 32-bit integer.
    const QList<Case> cases = {
        {"newest", QStringLiteral("dynamic/reqNewDynamicInfoList"),
         [&](auto done) { DynamicHttpHelper::dynamic_reqNewestDynamiclist(2, 15, 3, list(done)); },
         {{"currPageIndex", "2"}, {"pageSize", "15"}, {"showComment", "3"}, {"ver", "1"}}},
        {"nearby", QStringLiteral("dynamic/reqAroundDynamicInfoList"),
         [&](auto done) { DynamicHttpHelper::dynamic_reqNearByDynamiclist(1, 15, 39.5, 116.25, 3, list(done)); },
         {{"latitude", "39.5"}, {"longitude", "116.25"}, {"ver", "1"}}},
        {"a user's posts", QStringLiteral("dynamic/reqCustomerDynamicInfoList"),
         [&](auto done) { DynamicHttpHelper::dynamic_reqCustomerDynamiclist(88, 1, 20, 0, list(done)); },
         {{"customerId", "88"}, {"showComment", "0"}}},
        {"by tag", QStringLiteral("dynamic/reqDynamicByTag"),
         [&](auto done) { DynamicHttpHelper::dynamic_reqDynamiclistByTagId(6, 1, 10, list(done)); },
         {{"tagId", "6"}, {"showComment", "3"}}},
        {"delete", QStringLiteral("dynamic/deleteDynamic"),
         [&](auto done) { DynamicHttpHelper::dynamic_deleteDynamicById(4294967296, success(done)); },
         {{"dynamicIds[]", "4294967296"}}}, // a list of one id, in the engine's list form
        {"unpraise", QStringLiteral("dynamic/cancelDynamicZan"),
         [&](auto done) { DynamicHttpHelper::dynamic_cacelDynamicZanById(12, success(done)); }, {{"dynamicId", "12"}}},
        {"add tag", QStringLiteral("dynamic/addTag"),
         [](auto done) {
             DynamicHttpHelper::dynamic_createTagByTagName(QStringLiteral("徒步"), [done](qint32, const QString &, qint64) { done(); });
         },
         {{"tagName", "徒步"}}},
        {"search tags", QStringLiteral("dynamic/searchTag"),
         [](auto done) {
             DynamicHttpHelper::dynamic_searchDynamicTagInfoByKeywords(
                 QStringLiteral("徒"), 1, 20, [done](qint32, const QString &, qint64, const QList<TagInfoPtr> &) { done(); });
         },
         {{"tagName", "徒"}, {"pageSize", "20"}}},
        {"unread", QStringLiteral("reqHasNew"),
         [](auto done) { DynamicHttpHelper::dynamic_reqUnreadFriendsDynamicInfo([done](qint32, const QString &, bool) { done(); }); },
         {}},
    };
    for (const Case &c : cases) {
        // Clearing first makes the count of one below belong to this row alone.
        http().clearRequests();
        bool done = false;
        // The callback holds a reference to a local of this pass, so the wait on the next line
        // also keeps that local alive until the call has answered.
        c.start([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; })) << c.label;
        const auto sent = http().requestsTo(QLatin1Char('/') + c.path);
        ASSERT_EQ(sent.size(), 1) << c.label;
        for (auto it = c.parameters.cbegin(); it != c.parameters.cend(); ++it) {
            // A missing parameter becomes a visible "<absent>" and not an empty string, so a
            // failure shows which of the two happened. Spaces are then removed, so a difference in
            // spacing alone does not count.
            QString value = sent.constFirst().parameter(it.key()).value_or(QStringLiteral("<absent>"));
            value.remove(QLatin1Char(' '));
            EXPECT_EQ(value, it.value()) << c.label << " " << it.key().toStdString();
        }
    }

    // The sensitive words call is checked apart from the table because the point is what it leaves
    // out: it carries no query keys and no authCode header.
    http().clearRequests();
    bool words = false;
    DynamicHttpHelper::dynamic_getSensitiveWordsWithCompletion([&](qint32, const QString &, const auto &) { words = true; });
    ASSERT_TRUE(waitUntil([&] { return words; }));
    const HttpRequestRecord wordsRequest = http().requestsTo(QStringLiteral("/getSensitiveWord")).constFirst();
    EXPECT_TRUE(wordsRequest.queryKeys().isEmpty());
    EXPECT_TRUE(wordsRequest.header("authCode").isEmpty());

    EXPECT_FALSE(DynamicHttpHelper::dynamic_reqNewestDynamiclist(1, 15, 3, {})) << "no completion, nothing sent";
}

TEST_F(FeedServiceTest, RepliesBecomeRecordsAndFailuresTheirCodes)
{
    // The four replies cover different outcomes: an error code without a list, a list with one
    // unusable entry, and two plain 503 answers whose calls report the failure in different ways.
    http().routeJson("*", QStringLiteral("/dynamic/reqNewDynamicInfoList"), QVariantMap{{QStringLiteral("errCode"), 7}});
    http().routeJson("*", QStringLiteral("/dynamic/reqDynamicZanUserList"),
                     QVariantMap{{QStringLiteral("zanUsers"), QVariantList{
                         QVariantMap{{QStringLiteral("simpleUserInfo"), QVariantMap{{QStringLiteral("userId"), 0}}}},
                         QVariantMap{{QStringLiteral("simpleUserInfo"), QVariantMap{{QStringLiteral("userId"), 55}}},
                                     {QStringLiteral("isFriend"), 1}, {QStringLiteral("signature"), QStringLiteral("走")}},
                     }}});
    http().route("*", QStringLiteral("/dynamic/deleteDynamic"),
                 [](const HttpRequestRecord &) { return HttpResponse::text("", "text/plain", 503); });
    http().route("*", QStringLiteral("/getSensitiveWord"),
                 [](const HttpRequestRecord &) { return HttpResponse::text("", "text/plain", 503); });
    TypedNoteLog<DynamicDidDeleteNote> deleted;

    // Each result is an optional that stays empty until its completion has run. The four calls go
    // to different paths and run side by side, and one wait covers them all.
    std::optional<std::pair<qint32, qsizetype>> posts;
    DynamicHttpHelper::dynamic_reqNewestDynamiclist(3, 15, 3, [&](qint32 code, const QString &, qint64 page, const auto &list) {
        // The page handed back is the one asked for; the reply routed above does not contain a
        // page number.
        EXPECT_EQ(page, 3);
        posts = std::make_pair(code, list.size());
    });
    std::optional<QList<KorvaIMUserInfoPtr>> likers;
    DynamicHttpHelper::dynamic_reqDynamicZanUserlistByid(1, 1, 20, [&](qint32, const QString &, qint64, const auto &list) { likers = list; });
    std::optional<std::tuple<qint32, QString, bool>> deletion;
    DynamicHttpHelper::dynamic_deleteDynamicById(5, [&](qint32 code, const QString &text, bool ok) { deletion = {code, text, ok}; });
    std::optional<std::tuple<qint32, QString, bool>> words;
    DynamicHttpHelper::dynamic_getSensitiveWordsWithCompletion([&](qint32 code, const QString &text, const auto &list) {
        words = {code, text, list.has_value()};
    });
    ASSERT_TRUE(waitUntil([&] { return posts && likers && deletion && words; }));

    EXPECT_EQ(*posts, std::make_pair(7, qsizetype(0))) << "no list: an empty one with the reply's code";
    ASSERT_EQ(likers->size(), 1) << "a liker without a user id is left out";
    EXPECT_EQ(likers->constFirst()->uid, 55);
    EXPECT_TRUE(likers->constFirst()->isMyFriend);
    EXPECT_EQ(likers->constFirst()->signature(), QStringLiteral("走"));
    // A deletion that fails with 503 still reports code 0 and an empty text. The flag is what
    // tells failure from success here, so a caller that looks at the code alone would take it for
    // a success.
    EXPECT_EQ(*deletion, std::make_tuple(0, QString(), false));
    EXPECT_EQ(deleted.count(), 0) << "a failed deletion announces nothing";
    // In contrast to the deletion, this call reports a transport failure with its own code and
    // text, and gives no list at all instead of an empty one.
    EXPECT_EQ(*words, std::make_tuple(DynamicHttpHelper::kTransportFailure, QStringLiteral("网络请求失败"), false));
}

// A read replaces the read of its path still under way; a deletion or unpraise never cancels
// another, so two deletions in a row both happen and both are told.
TEST_F(FeedServiceTest, ReadsReplaceEachOtherButChangesAreNeverCancelled)
{
    // A held answer stays on the server until releaseHeld is called. That keeps the first request
    // unanswered while the second one starts, which is the overlap this test needs.
    http().route("*", QStringLiteral("/dynamic/reqDynamicCommentList"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    http().route("*", QStringLiteral("/dynamic/deleteDynamic"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    TypedNoteLog<DynamicDidDeleteNote> deleted;
    QList<qint64> readPages;
    QList<bool> deletions;
    for (qint64 page : {1, 2})
        DynamicHttpHelper::dynamic_reqDynamicCommentlistByid(9, page, 10, [&](qint32, const QString &, qint64 p, const auto &) { readPages.append(p); });
    for (qint64 id : {21, 22})
        DynamicHttpHelper::dynamic_deleteDynamicById(id, [&](qint32, const QString &, bool ok) { deletions.append(ok); });
    // The replaced read may or may not have reached the server: whatever is held is let go
    // until every live request has answered.
    ASSERT_TRUE(waitUntil([&] {
        http().releaseHeld();
        return deletions.size() == 2 && !readPages.isEmpty();
    }));
    // Gives a stray answer from the replaced read a short time to show up. Running out of time is
    // the expected outcome, so the result is not asserted; the comparison below decides.
    waitUntil([&] { return readPages.size() > 1; }, 200);
    EXPECT_EQ(readPages, QList<qint64>{2}) << "the replaced read reports nothing";
    EXPECT_EQ(deletions, (QList<bool>{true, true}));
    // Compared as a set because the two deletions may finish in either order.
    QSet<qint64> ids;
    for (const DynamicDidDeleteNote &note : deleted.notes())
        ids.insert(note.dynamicId);
    EXPECT_EQ(ids, (QSet<qint64>{21, 22}));
}

// ---- socket

// The request bytes of 2884 (post id, then the comment record) and the reply back as a feed
// comment of the logged-in user with the post's text.
TEST_F(FeedServiceTest, ACommentGoesOutAs2884AndComesBackAsAFeedComment)
{
    QList<SocketPacketRecord> requests;
    // The reply carries an int and then a long: 6 comes back as the value passed to the
    // completion, and 90001 as the id of the new comment.
    server().route(DynamicSocketHelper::kCommentCommand, [&](const SocketPacketRecord &request) {
        requests.append(request);
        KorvaneIMPackageData reply;
        reply.addIntData(6);
        reply.addLongData(90001);
        return std::optional<SocketReply>(SocketReply{0, {}, reply.data()});
    });
    ASSERT_TRUE(connectSession());

    auto comment = std::make_shared<CCommentInfo>();
    comment->commentId = 12;
    comment->commentType = 0;
    comment->commentContent = QStringLiteral("同去");
    // The odd 123 milliseconds show that the time is sent with millisecond precision; a time cut
    // to whole seconds would fail the comparison below.
    comment->commentTime = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, QTimeZone::utc());
    comment->dataId = 0;
    comment->subType = 0;
    std::optional<std::tuple<qint32, qint32, FeedCommentInfoPtr>> answer;
    DynamicSocketHelper::dynamic_createNewComment(comment, 4294967301, QStringLiteral("山顶的云海"), 0,
                                                  [&](qint32 code, const QString &, qint32 value, const FeedCommentInfoPtr &made) {
        EXPECT_TRUE(platform::Dispatch::isMainThread());
        answer = {code, value, made};
    });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));

    ASSERT_EQ(requests.size(), 1);
    const QByteArray payload = requests.constFirst().payload;
    // 4294967301 is 2^32 + 5, so the low four bytes are 05 00 00 00 and the high four are 01 00 00
    // 00. An id sent as 32 bits would lose the 1.
    EXPECT_EQ(payload.left(8), QByteArray::fromHex("0500000001000000")) << "the post id, little-endian";
    EXPECT_EQ(payload.mid(8), comment->makeData());
    // Reading goes by position, each extract call moving past the field it returns. The calls
    // therefore have to follow the order of the record: comment id, type, text, time, business
    // type.
    KorvaneIMPackageData read(payload.mid(8));
    EXPECT_EQ(read.extractLonglong(), 12);
    EXPECT_EQ(read.extractByte(), 0);
    EXPECT_EQ(read.extractString(), QStringLiteral("同去"));
    EXPECT_EQ(read.extractLonglong(), 1'700'000'000'123);
    EXPECT_EQ(read.extractByte(), 0) << "business type: a feed post";

    const auto &[code, value, made] = *answer;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(value, 6);
    ASSERT_TRUE(made);
    // The id is the one from the server's reply, not the 12 that was sent, while the text comes
    // from the request and the title from the argument of the call. The author, 1001, is the
    // logged-in user; the comment built above names none.
    EXPECT_EQ(made->commentId, 90001);
    EXPECT_EQ(made->commentContent, QStringLiteral("同去"));
    EXPECT_EQ(made->title, QStringLiteral("山顶的云海"));
    ASSERT_TRUE(made->commentUser);
    EXPECT_EQ(made->commentUser->uid, 1001);
}

TEST_F(FeedServiceTest, APraiseWithoutAConnectionFailsOnceWithTheSocketsCode)
{
    // The session is never connected in this test, so the request cannot go out and the completion
    // gets the socket's own code with no comment.
    auto praise = std::make_shared<CCommentInfo>();
    praise->commentType = 1;
    praise->commentTime = platform::Clock::now();
    int calls = 0;
    qint32 code = 0;
    DynamicSocketHelper::dynamic_createNewComment(praise, 5, QString(), 0, [&](qint32 c, const QString &, qint32, const auto &made) {
        ++calls;
        code = c;
        EXPECT_FALSE(made);
    });
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    EXPECT_EQ(code, KorvaneIMSocketHandle::kNoConnectionCode);

    // A null comment is refused before the call returns: the code is checked right below without a
    // wait.
    DynamicSocketHelper::dynamic_createNewComment(nullptr, 5, QString(), 0, [&](qint32 c, const QString &text, qint32, const auto &) {
        code = c;
        EXPECT_EQ(text, QStringLiteral("评论失败"));
    });
    EXPECT_EQ(code, DynamicSocketHelper::kEmptyCommentCode);
}

// Push D/13: a whole record and one cut after its text both become a notice and the
// notification; a post id of 0 gives neither.
TEST_F(FeedServiceTest, CommentPushesBecomeNoticesAndTheirNotification)
{
    // The user's stores, as logging in opens them: a notice is shown once it is stored.
    LocalFileManager::createUserDirectoryForUser(1001);
    DataBaseManager::clearUserDataCache();
    // Two things are followed per push: the notification, counted by the typed log, and the stored
    // notice, which arrives here as a message.
    auto messages = std::make_shared<ReceivedMessages>();
    MessageHandler::sharedInstance().addMessageObserver(messages);
    DynamicBusinessHandler::sharedInstance().prepareForHandle();
    ASSERT_TRUE(connectSession());
    TypedNoteLog<DidReceivedDynamicCommentNote> received;

    const QByteArray whole = sampleComment()->makeData();
    // Cut after field 9, the text: time, business type, data id, subtype and title are gone.
    const qsizetype cut = whole.size() - (8 + 1 + 8 + 1) - (2 + QStringLiteral("山顶的云海").toUtf8().size());
    // The cut takes 35 bytes off the end: 18 for time, business type, data id and subtype, and 17
    // for the title, whose five characters take 3 bytes each in UTF-8 after a 2-byte length.
    const QByteArray truncated = whole.left(cut);

    // The command holds a letter in its low byte and a number in its high byte: 'D' is 68 and 13 *
    // 256 is 3328, together 3396. The push with post id 0 goes first, ahead of the two whose
    // arrival is waited for.
    server().push(3396, pushPayload(0, whole));
    server().push(3396, pushPayload(4294967299, whole));
    server().push(3396, pushPayload(78, truncated));
    ASSERT_TRUE(waitUntil([&] { return received.count() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return messages->count() == 2; }));

    // Keyed by post id so that the checks do not depend on the order of arrival. 4294967299 is
    // 2^32 + 3 and would be found under 3 if the id were narrowed to 32 bits.
    QMap<qint64, FeedCommentInfoPtr> byPost;
    for (const DidReceivedDynamicCommentNote &note : received.notes())
        byPost.insert(note.dynamicId, note.comment);
    ASSERT_TRUE(byPost.contains(4294967299));
    ASSERT_TRUE(byPost.contains(78));
    const FeedCommentInfoPtr full = byPost.value(4294967299);
    EXPECT_EQ(full->commentContent, QStringLiteral("好美的云海"));
    EXPECT_EQ(full->title, QStringLiteral("山顶的云海"));
    ASSERT_TRUE(full->commentUser);
    EXPECT_EQ(full->commentUser->uid, 3003);
    const FeedCommentInfoPtr shortOne = byPost.value(78);
    EXPECT_EQ(shortOne->commentContent, QStringLiteral("好美的云海"));
    // Fields beyond the end of the record read as zero or empty instead of making the whole record
    // invalid, so the time becomes the epoch.
    EXPECT_EQ(shortOne->commentTime.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(shortOne->dataId, 0);
    EXPECT_TRUE(shortOne->title.isEmpty());
    MessageHandler::sharedInstance().removeMessageObserver(messages);
}

// ---- heartbeat checks

TEST_F(FeedServiceTest, TheFriendsCheckRunsOnTheFourthBeatThenEvery181UntilSignOut)
{
    http().routeJson("*", QStringLiteral("/reqHasNew"), QVariantMap{{QStringLiteral("hasUnreadDynamic"), true}});
    TypedNoteLog<HasUnreadFriendsDynamicNote> flags;
    DynamicBusinessHandler::sharedInstance().prepareForHandle();
    const auto beat = [] { platform::NotificationCenter::defaultCenter().post(kHeartBeatNote); };
    for (int i = 0; i < 3; ++i)
        beat();
    // Three beats send nothing; the fourth, posted next, starts the request.
    EXPECT_TRUE(http().requests().isEmpty());
    beat();
    // Wait for the flag before beating on. It is set by the reply, and it is what holds back the
    // next check; beating earlier would test a request still under way instead.
    ASSERT_TRUE(waitUntil([&] { return DynamicBusinessHandler::sharedInstance().hasUnreadFriendsDynamic(); }));
    EXPECT_EQ(http().requestsTo(QStringLiteral("/reqHasNew")).size(), 1);
    // These bring the total to 185 beats, 181 after the one that asked.
    for (int i = 0; i < 181; ++i)
        beat();
    EXPECT_EQ(http().requestsTo(QStringLiteral("/reqHasNew")).size(), 1) << "the flag is set: no second check";

    DynamicBusinessHandler::stopHandler();
    // Stopping clears the flag and announces that, so the last note has to say false, whatever
    // came before it.
    ASSERT_FALSE(flags.notes().isEmpty());
    EXPECT_FALSE(flags.notes().constLast().hasUnread);
    // Has to come before the next line, since sharedInstance() creates a new handler when there is
    // none.
    EXPECT_FALSE(DynamicBusinessHandler::hasSharedInstance());
    EXPECT_EQ(DynamicBusinessHandler::sharedInstance().timeCount(), 0) << "a new handler counts only once prepared";
}

TEST_F(FeedServiceTest, TheArticleCheckStopsOnceFoundAndTheCommunityPushesAreRead)
{
    // Uses the same path as the friends check and answers with a different field. Only the tribe
    // handler is prepared in this test, so the request counts below are its own.
    http().routeJson("*", QStringLiteral("/reqHasNew"), QVariantMap{{QStringLiteral("hasNewArticle"), true}});
    TribeBusinessHandler &tribe = TribeBusinessHandler::sharedInstance();
    tribe.prepareForHandle();
    for (int i = 0; i < 7; ++i)
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    ASSERT_TRUE(waitUntil([&] { return tribe.hasUnreadArticle(); }));
    // With the flag already set, the handler gives up observing beats during this run and sends no
    // second request.
    for (int i = 0; i < 302; ++i)
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    EXPECT_FALSE(tribe.observesHeartBeat());
    EXPECT_EQ(http().requestsTo(QStringLiteral("/reqHasNew")).size(), 1);

    tribe.setHasUnreadArticle(false);
    ASSERT_TRUE(waitUntil([] { return ArchiverHelper::loadCachedDataWithKey(kHasGuideArticleDateKey).toDateTime().isValid(); }))
        << "the day the flag was cleared is kept";
    tribe.prepareForHandle(); // cleared today: the first test stops the checks without asking
    for (int i = 0; i < 7; ++i)
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    EXPECT_FALSE(tribe.observesHeartBeat());
    EXPECT_EQ(http().requestsTo(QStringLiteral("/reqHasNew")).size(), 1);

    // The logs are set up before the session connects so that no push can arrive unobserved.
    NoteLog updated(kTribeDidUpdateNote);
    NoteLog replied(kTribeSomeoneReplyPostNote);
    NoteLog other(kTribeDeletedPostNote);
    ASSERT_TRUE(connectSession());
    KorvaneIMPackageData count;
    count.addLongData(17);
    // These commands are built like those of the feed, with 'A' (65) in the low byte: 27 gives
    // 6912 + 65 = 6977. The number pushed, 17, ends up in the user defaults as well as causing the
    // notification.
    server().push(quint16('A' | (27 << 8)), count.data());
    // An id of 0 and an empty record are enough here: the reply notification does not depend on
    // the contents, unlike a feed comment push, which is dropped for post id 0.
    server().push(quint16('A' | (13 << 8)), pushPayload(0, QByteArray()));
    server().push(quint16('A' | (99 << 8)), count.data());
    ASSERT_TRUE(waitUntil([&] { return updated.count() == 1 && replied.count() == 1; }));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(kTieziDidUpdateKey), 17);
    EXPECT_EQ(other.count(), 0);

    // A closed post becomes a notice of its own kind, stored as logging in opens the stores.
    LocalFileManager::createUserDirectoryForUser(1001);
    DataBaseManager::clearUserDataCache();
    auto messages = std::make_shared<ReceivedMessages>();
    MessageHandler::sharedInstance().addMessageObserver(messages);
    // A guard and not a call at the end, because a failing ASSERT returns early. It is declared
    // after the collector and so runs before that pointer is released.
    const auto unobserve = qScopeGuard([&] { MessageHandler::sharedInstance().removeMessageObserver(messages); });
    // The fields are read by position: post id, title, then the reason for closing.
    KorvaneIMPackageData closed;
    closed.addLongData(4242);
    closed.addStringData(QStringLiteral("冬训"));
    closed.addStringData(QStringLiteral("重复发帖"));
    server().push(quint16('A' | (23 << 8)), closed.data());
    ASSERT_TRUE(waitUntil([&] { return other.count() == 1 && messages->count() == 1; }));
    // The notice travels as a comment body. Its text is put together from the pushed title and
    // reason, its title is the post's title, and business type 1 sets it apart from the 0 of a
    // feed comment.
    const auto body = std::dynamic_pointer_cast<DynamicCommentInfo>(messages->first()->body());
    ASSERT_TRUE(body);
    EXPECT_EQ(body->commentType, 2);
    EXPECT_EQ(body->businessType, 1);
    EXPECT_EQ(body->subType, 2);
    // The pushed id, 4242, is not carried over into this field.
    EXPECT_EQ(body->dataId, 0);
    EXPECT_EQ(body->commentContent, QStringLiteral("帖子\"冬训\"已关闭 原因:重复发帖"));
    EXPECT_EQ(body->title, QStringLiteral("冬训"));
}
