/*
 * Checks how track pushes become notices and how track comments are listed and sent. For pushes,
 * the helpers build binary payloads field by field, and TrackBusinessHandler turns them into
 * notices, either directly or from the socket through the notification centre into a NoticeSink.
 * For comments, TrackCommentHelper reads pages over HTTP and sends new comments over the socket,
 * with both servers scripted by the tests. The last test joins the two paths: a comment whose
 * answer was lost is looked up in the HTTP list before it is sent again.
 */
#include "Tracks/Services/Store/CloudTestFixture.h"

#include "Core/Files/BinaryPackage.h"
#include "Feed/Services/Model/KRCommentModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Cloud/TrackBusinessHandler.h"
#include "Tracks/Services/Cloud/TrackCommentHelper.h"

#include <QMutex>
#include <QObject>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// Puts the module letter in the low byte and the operation in the high byte: 'T' is 0x54, so
// operation 13 gives 0x0D54.
quint16 trackCommand(quint8 operation)
{
    return quint16('T' | (quint16(operation) << 8));
}

// Builds the sender block that starts every payload here. The fields carry no names, so their
// order is the format: id, user name, nickname, then 555, which the notice gives back as picID.
// The user name follows from the id, as in "user7".
QByteArray sender(qint64 uid, const QString &nick)
{
    QByteArray data;
    BinaryPackage::addLongData(data, uid);
    BinaryPackage::addStringData(data, QStringLiteral("user%1").arg(uid));
    BinaryPackage::addStringData(data, nick);
    BinaryPackage::addLongData(data, 555);
    BinaryPackage::addByteData(data, 1);
    BinaryPackage::addLongData(data, 631152000000LL);
    return data;
}

// After the sender come a number, the track id and the track name. The number must stay, or the id
// would be read from the wrong bytes.
QByteArray praiseTrack()
{
    QByteArray data = sender(7, QStringLiteral("阿山"));
    BinaryPackage::addIntData(data, 123456); // read and skipped
    BinaryPackage::addLongData(data, 9001);
    BinaryPackage::addStringData(data, QStringLiteral("西湖"));
    return data;
}

// The comment id comes last, so cutting off the end of this payload damages that field alone.
QByteArray commentTrack()
{
    QByteArray data = sender(7, QStringLiteral("阿山"));
    BinaryPackage::addLongData(data, 9002);
    BinaryPackage::addStringData(data, QStringLiteral("龙井"));
    BinaryPackage::addStringData(data, QStringLiteral("真美"));
    BinaryPackage::addLongData(data, 77);
    return data;
}

// The nickname is empty on purpose: the wording must then fall back to the user name, "user8".
QByteArray praiseAlbum()
{
    QByteArray data = sender(8, QString());
    BinaryPackage::addLongData(data, 31);
    BinaryPackage::addStringData(data, QStringLiteral("春游"));
    return data;
}

// Both ids come before both names: album 7, track 9, then album name "A" and track name "B".
QByteArray collectTrack()
{
    QByteArray data = sender(7, QStringLiteral("阿山"));
    BinaryPackage::addLongData(data, 7);
    BinaryPackage::addLongData(data, 9);
    BinaryPackage::addStringData(data, QStringLiteral("A"));
    BinaryPackage::addStringData(data, QStringLiteral("B"));
    return data;
}

// Notices handed on, from whichever thread.
class NoticeSink
{
public:
    void install()
    {
        // The receiver keeps a pointer to this sink, so the sink must live as long as pushes can
        // still be handed on.
        TrackBusinessHandler::setMessageReceiver([this](const TrackMessageNotice &notice) {
            QMutexLocker lock(&m_mutex);
            m_notices.append(notice);
        });
    }
    // Returns a copy made under the lock, so the caller can read it while further notices arrive.
    QList<TrackMessageNotice> notices() const
    {
        QMutexLocker lock(&m_mutex);
        return m_notices;
    }

private:
    // Mutable so that the const reader can lock it too.
    mutable QMutex m_mutex;
    QList<TrackMessageNotice> m_notices;
};

} // namespace

class TrackPushes : public CloudTest
{
protected:
    NoticeSink sink;
};

TEST_F(TrackPushes, EachTrackPushBecomesItsNotice)
{
    struct Case
    {
        quint8 operation;
        QByteArray payload;
        quint8 type;
        qint64 targetId;
        QString name, comment;
        qint64 commentId, albumId;
        QString albumName, wording;
    };
    // One row per handled operation: 13, 23, 33 and 37 give types 0, 1, 2 and 4. For a praised
    // album the target is the album itself, 31, and albumId stays 0; for a collected track the
    // target is track 9 and albumId is 7.
    const Case cases[] = {
        {13, praiseTrack(), 0, 9001, "西湖", {}, 0, 0, {}, "阿山赞了你的轨迹\"西湖\""},
        {23, commentTrack(), 1, 9002, "龙井", "真美", 77, 0, {}, "阿山评论了你的轨迹\"龙井\""},
        {33, praiseAlbum(), 2, 31, "春游", {}, 0, 0, {}, "user8赞了你的专辑\"春游\""},
        {37, collectTrack(), 4, 9, "B", {}, 0, 7, "A", "阿山收藏了你的轨迹\"B\""},
    };
    for (const Case &c : cases) {
        const auto notice = TrackBusinessHandler::noticeFromPush(trackCommand(c.operation), c.payload);
        ASSERT_TRUE(notice) << int(c.operation);
        EXPECT_EQ(notice->type, c.type) << int(c.operation);
        EXPECT_EQ(notice->targetId, c.targetId) << int(c.operation);
        EXPECT_EQ(notice->name, c.name) << int(c.operation);
        EXPECT_EQ(notice->comment, c.comment) << int(c.operation);
        EXPECT_EQ(notice->commentId, c.commentId) << int(c.operation);
        EXPECT_EQ(notice->albumId, c.albumId) << int(c.operation);
        EXPECT_EQ(notice->albumName, c.albumName) << int(c.operation);
        // Operation 33 is the one payload built with sender 8.
        EXPECT_EQ(notice->senderId(), c.operation == 33 ? 8 : 7);
        EXPECT_EQ(notice->wording(), c.wording) << int(c.operation);
        EXPECT_EQ(notice->senderUser.picID, 555);
    }
    EXPECT_FALSE(TrackBusinessHandler::noticeFromPush(trackCommand(25), praiseTrack())) << "another operation";
    // The operation is a known one, 13, so only the module letter in the low byte can be the
    // reason for the refusal.
    EXPECT_FALSE(TrackBusinessHandler::noticeFromPush(quint16('U' | (13 << 8)), praiseTrack())) << "another module";

    // A payload cut short still makes a notice, with what is missing empty.
    const QByteArray full = commentTrack();
    // Six of the last field's eight bytes are removed. The two left are not enough for an id, so
    // commentId is 0 while the fields before it are read in full.
    const auto cut = TrackBusinessHandler::noticeFromPush(trackCommand(23), full.left(full.size() - 6));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->targetId, 9002);
    EXPECT_EQ(cut->comment, QStringLiteral("真美"));
    EXPECT_EQ(cut->commentId, 0);
}

TEST_F(TrackPushes, PushesReachTheMessageListOnlyWhilePrepared)
{
    sink.install();
    auto &socket = connectSocket();
    // Observed after the handler, so the handler has had each push when this counts it.
    std::atomic<int> pushes{0};
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, kSeverDataPushNote, nullptr,
                                                              [&](const platform::Notification &) { ++pushes; });
    TrackBusinessHandler::sharedInstance().prepareForHandle();
    TrackBusinessHandler::sharedInstance().prepareForHandle(); // never twice
    // Removing the observer and adding it again puts it behind the handler that prepareForHandle
    // has just registered. No push has been sent so far, so the count is still 0.
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    platform::NotificationCenter::defaultCenter().addObserver(&observer, kSeverDataPushNote, nullptr,
                                                              [&](const platform::Notification &) { ++pushes; });
    socket.push(trackCommand(37), collectTrack());
    ASSERT_TRUE(waitUntil([&] { return pushes == 1; }));
    ASSERT_EQ(sink.notices().size(), 1) << "one notice, though prepared twice";
    EXPECT_EQ(sink.notices()[0].albumId, 7);

    TrackBusinessHandler::stopHandler();
    EXPECT_FALSE(TrackBusinessHandler::isPrepared());
    socket.push(trackCommand(13), praiseTrack());
    // That something did not happen can be checked only after the push has come in. The observer
    // still counts it, while the stopped handler adds no second notice.
    ASSERT_TRUE(waitUntil([&] { return pushes == 2; }));
    EXPECT_EQ(sink.notices().size(), 1);
}

class TrackComments : public CloudTest
{
};

TEST_F(TrackComments, TwoPagesInFlightEachAnswerTheirOwnRequest)
{
    // Page 1 is held and page 2 answered at once, so the replies come back in the reverse order of
    // the requests. Each row's id is ten times its page, 10 or 20, which shows whose rows an
    // answer holds.
    server().route("GET", "/gettrackcommentlist", [](const HttpRequestRecord &request) {
        const QString page = request.queryValue(QStringLiteral("currPageIndex")).value_or(QString());
        QVariantList comments{QVariantMap{{"trackCommentId", page.toInt() * 10}, {"commentName", "n"},
                                          {"commentContent", "<@>5_阿山</@>好"}, {"commentPicId", 99},
                                          {"commentTime", 1700000000000LL}}};
        const HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"TrackComment", comments}});
        return page == QStringLiteral("1") ? reply.held() : reply;
    });
    TrackCommentHelper helper;
    QList<QPair<int, QList<NSCommentModelPtr>>> answers;
    // The page number is fixed in each completion, not taken from the reply, so the check below
    // can compare the two.
    helper.startRequestCommentListWithTrackID(4, 1, [&](const QString &, const QList<NSCommentModelPtr> &rows, bool ok) {
        EXPECT_TRUE(ok);
        answers.append({1, rows});
    });
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    helper.startRequestCommentListWithTrackID(4, 2, [&](const QString &, const QList<NSCommentModelPtr> &rows, bool ok) {
        EXPECT_TRUE(ok);
        answers.append({2, rows});
    });
    // This first answer is that of page 2, since page 1 is still held.
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));

    for (const auto &answer : answers) {
        ASSERT_EQ(answer.second.size(), 1);
        EXPECT_EQ(answer.second[0]->trackCommentId(), answer.first * 10) << "page " << answer.first << " got another page's rows";
    }
    // The screen shows each record through the common comment row model.
    KRCommentModel::setStoredNameLookup([](qint64) -> std::optional<QString> { return std::nullopt; });
    const QList<KRCommentModelPtr> rows = KRCommentModel::modelsWithTrackComments(answers[0].second);
    // The lookup is shared by all rows, so it is taken out again before other tests run.
    KRCommentModel::setStoredNameLookup({});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->iconURL, QStringLiteral("99"));
    EXPECT_EQ(rows[0]->atUserId(), 5);
    ASSERT_TRUE(rows[0]->commentString);
    EXPECT_EQ(rows[0]->commentString->text, QStringLiteral("回复@阿山 好"));
    const QUrlQuery query(QString::fromUtf8(server().requestsTo("/gettrackcommentlist").first().rawQuery));
    // The callers name no page size; the helper adds 20 itself.
    EXPECT_EQ(query.queryItemValue("pageSize"), "20");
    EXPECT_EQ(query.queryItemValue("trackId"), "4");
    // A finished request must leave the pending list, or the count would grow with each page.
    EXPECT_EQ(helper.pendingListRequestCount(), 0);
}

TEST_F(TrackComments, AFailedPageGivesItsMessageAndNoRows)
{
    // The server's own message must reach the caller, with the failure told by the flag and not by
    // the empty rows.
    server().routeJson("GET", "/gettrackcommentlist", QVariantMap{{"errCode", 12}, {"errMsg", "已删除"}});
    TrackCommentHelper helper;
    bool called = false;
    helper.startRequestCommentListWithTrackID(4, 1, [&](const QString &message, const QList<NSCommentModelPtr> &rows, bool ok) {
        called = true;
        EXPECT_EQ(message, QStringLiteral("已删除"));
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_FALSE(ok);
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
}

TEST_F(TrackComments, ACommentTravelsOverTheSocketAndReturnsItsId)
{
    auto &socket = connectSocket();
    socket.route(TrackCommentHelper::kCommentCommand, [](const SocketPacketRecord &request) {
        QByteArray body = request.payload;
        // Reading the track id also removes it from the front of the body, so the text is next.
        BinaryPackage::extractLonglong(body);
        const QString text = BinaryPackage::extractString(body).value_or(QString());
        if (text == QStringLiteral("refuse"))
            return std::optional<SocketReply>(SocketReply{3, QStringLiteral("太快了"), QByteArray::fromHex("0500000000000000")});
        // Eight bytes, lowest first: 0x2A is 42, the id the completion must give.
        return std::optional<SocketReply>(SocketReply{0, QString(), QByteArray::fromHex("2A00000000000000")});
    });
    TrackCommentHelper helper;
    // Replies may come back in either order; each reaches the completion of its own comment.
    std::optional<std::tuple<qint32, QString, qint64>> accepted, refused;
    helper.commentTrackBySocketWithTrackId(9, QStringLiteral("<@>5_阿山</@>同去"), 0,
                                           [&](qint32 code, const QString &text, qint64 id) { accepted = {code, text, id}; });
    helper.commentTrackBySocketWithTrackId(9, QStringLiteral("refuse"), 77,
                                           [&](qint32 code, const QString &text, qint64 id) { refused = {code, text, id}; });
    ASSERT_TRUE(waitUntil([&] { return accepted && refused; }));
    EXPECT_EQ(*accepted, std::make_tuple(0, QString(), qint64(42)));
    EXPECT_EQ(*refused, std::make_tuple(3, QStringLiteral("太快了"), qint64(0))) << "a refusal carries no id";

    const auto sent = socket.requestsFor(TrackCommentHelper::kCommentCommand);
    ASSERT_EQ(sent.size(), 2);
    const QByteArray refusal = TrackCommentHelper::commentPayload(9, QStringLiteral("refuse"), 77);
    // The two packets may arrive in either order, so the refused one is looked for in both places.
    EXPECT_TRUE(sent[0].payload == refusal || sent[1].payload == refusal);
    // The payload starts with the track id and ends with the third argument, each in eight bytes
    // with the lowest first: 9 is 09 and 77 is 4d.
    EXPECT_EQ(refusal.left(8), QByteArray::fromHex("0900000000000000"));
    EXPECT_EQ(refusal.right(8), QByteArray::fromHex("4d00000000000000"));
}

TEST_F(TrackComments, WithoutAConnectionTheCommentFailsAtOnce)
{
    TrackCommentHelper helper;
    std::optional<qint32> code;
    // No socket was connected in this test, so the completion must come with the no-connection
    // code and id 0 instead of staying silent.
    helper.commentTrackBySocketWithTrackId(9, QStringLiteral("hi"), 0, [&](qint32 c, const QString &, qint64 id) {
        code = c;
        EXPECT_EQ(id, 0);
    });
    ASSERT_TRUE(waitUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, KorvaneIMSocketHandle::kNoConnectionCode);
}

// The server stores a comment and the connection drops before its answer. Sent again, the
// comment is first looked for on the track: an unreadable page sends nothing, the user's own
// comment of that text found there is the answer (no second copy), and a comment not found
// goes out once.
TEST_F(TrackComments, ACommentWhoseAnswerWasLostIsLookedForBeforeItGoesAgain)
{
    auto &socket = connectSocket();
    // What the server has stored, shared by the socket route that adds to it and the HTTP route
    // that lists it. Its size shows how many times a comment really went out.
    auto onServer = std::make_shared<QVariantList>();
    socket.route(TrackCommentHelper::kCommentCommand, [onServer, &socket](const SocketPacketRecord &request) {
        QByteArray body = request.payload;
        BinaryPackage::extractLonglong(body);
        const QString text = BinaryPackage::extractString(body).value_or(QString());
        // The first stored comment gets id 70 and the second 71.
        const qint64 id = 70 + onServer->size();
        onServer->append(QVariantMap{{"trackCommentId", id}, {"commentUserId", kUserId}, {"commentName", "me"},
                                     {"commentContent", text}, {"commentTime", 1700000000000LL}});
        if (text == QStringLiteral("lost")) {
            // Queued so that the connection is dropped from the event loop and not while this
            // packet is still being handled. The empty result below means that no reply is sent.
            QMetaObject::invokeMethod(&socket, [&socket] { socket.dropConnections(); }, Qt::QueuedConnection);
            return std::optional<SocketReply>();
        }
        QByteArray reply;
        BinaryPackage::addLongData(reply, id);
        return std::optional<SocketReply>(SocketReply{0, QString(), reply});
    });
    // Captured by reference, so changing it later switches the list from an HTTP 502 to a readable
    // page.
    bool listReadable = false;
    server().route("GET", "/gettrackcommentlist", [onServer, &listReadable](const HttpRequestRecord &) {
        if (!listReadable)
            return HttpResponse::text("", "text/plain", 502);
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"TrackComment", *onServer}});
    });
    TrackCommentHelper helper;
    const auto comment = [&helper](const QString &text) {
        // Shared with the completion, which may still run after the wait has given up and this
        // function has returned.
        auto answer = std::make_shared<std::optional<std::pair<qint32, qint64>>>();
        helper.commentTrackBySocketWithTrackId(9, text, 0, [answer](qint32 code, const QString &, qint64 id) { *answer = {code, id}; });
        EXPECT_TRUE(waitUntil([&] { return answer->has_value(); }, 10000));
        // The code -99 stands for no answer within the wait.
        return answer->value_or(std::pair<qint32, qint64>{-99, 0});
    };

    EXPECT_EQ(comment(QStringLiteral("lost")).first, KorvaneIMSocketHandle::kNoConnectionCode);
    ASSERT_EQ(onServer->size(), 1) << "the server has it all the same";
    // The old connection must be gone first, or the count checked after the reconnect could still
    // be the old one.
    ASSERT_TRUE(waitUntil([&] { return socket.connectionCount() == 0; }));
    // Starts at -1 for no answer yet; the callback sets 1 for an open connection and 0 for a
    // failed one.
    auto opened = std::make_shared<std::atomic<int>>(-1);
    KorvaneIMSocketHandle::defaultHandler().socketConnect([opened](bool ok) { *opened = ok ? 1 : 0; });
    ASSERT_TRUE(waitUntil([&] { return *opened >= 0 && socket.connectionCount() > 0; }));

    // The socket is open again, but the list answers 502. As the helper cannot tell whether the
    // comment is already there, it reports its own code and sends nothing.
    EXPECT_EQ(comment(QStringLiteral("lost")).first, TrackCommentHelper::kNotSentCode) << "not sent without looking";
    EXPECT_EQ(onServer->size(), 1);

    listReadable = true;
    // The list now shows a comment with the user's id and the same text, so the helper answers
    // with its id, 70, and no packet goes out.
    EXPECT_EQ(comment(QStringLiteral("lost")), (std::pair<qint32, qint64>{0, 70})) << "the stored one is the answer";
    EXPECT_EQ(onServer->size(), 1) << "no second copy";
    EXPECT_EQ(comment(QStringLiteral("lost")).first, KorvaneIMSocketHandle::kNoConnectionCode)
        << "found once, a comment of the same text later is a new one";
    // The third try went out as a new comment, was stored with id 71 and lost its answer like the
    // first.
    ASSERT_EQ(onServer->size(), 2);
}
