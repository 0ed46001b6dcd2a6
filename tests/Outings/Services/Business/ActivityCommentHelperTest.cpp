// Outing comments over the socket: the 9039 packet byte for byte and its answer (operation 36),
// the failures the session gives at once; the comment pages over HTTP with their page size,
// and a failing page.

#include "Outings/Services/Business/CommentsFixture.h"

#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "support/TestUtilities.h"

#include <QDateTime>
#include <QUrlQuery>

#include <optional>

using testing_support::LoopbackSocketServer;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// What one completion delivered. onMain is sampled inside the callback, since the thread can only
// be seen while it runs, and it starts false so that a run off the main thread cannot pass by
// default.
struct Answer
{
    qint32 code = 0;
    QString text;
    bool onMain = false;
};

class ActivityCommentHelperTest : public CommentsTest
{
protected:
    // Sends one comment and waits for its answer.
    std::optional<Answer> send(ActivityCommentHelper &helper, qint64 outing, qint64 commentId, qint8 type, const QString &text)
    {
        std::optional<Answer> answer;
        helper.sendSocketMessageToCommentActivityWithActivityID(outing, commentId, type, text, [&](qint32 code, const QString &message) {
            answer = Answer{code, message, platform::Dispatch::isMainThread()};
        });
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function. On a timeout the empty optional goes back to the caller, whose own ASSERT_TRUE
        // then stops the test.
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer;
    }
};

} // namespace

TEST_F(ActivityCommentHelperTest, ACommentTravelsAs9039WithTheMillisecondTimeAndTheAnswer36Returns)
{
    // 2025-12-17 19:33:20.123 UTC: the milliseconds must survive into the packet.
    platform::Clock::setNow(QDateTime::fromMSecsSinceEpoch(1'766'000'000'123, Qt::UTC));
    // Only the bytes that differ between cases are kept here. The outing id in front and the time
    // and tail behind are the same for each case and are added when the expected packet is built.
    struct Case
    {
        const char *why;
        qint64 commentId;
        qint8 type;
        QString text;
        QByteArray commentAndType; // comment id (8 bytes) and type (1 byte)
        QByteArray textBytes;      // 16-bit length, then UTF-8
    };
    // Numbers are written low byte first, so comment id 0x0102 starts 02 01. The length counts
    // UTF-8 bytes, not characters: the two characters of the first text take six bytes and give 06
    // 00. Praise still carries its length field, as 00 00.
    const Case cases[] = {
        {"a new comment replies to nothing", 0, ActivityCommentHelper::kCommentTypeComment, QStringLiteral("同去"),
         QByteArray::fromHex("000000000000000000"), QByteArray::fromHex("0600e5908ce58ebb")},
        {"a reply names the replied comment", 0x0102, ActivityCommentHelper::kCommentTypeComment,
         QStringLiteral("<@>5_A</@>ok"), QByteArray::fromHex("020100000000000000"),
         QByteArray::fromHex("0c003c403e355f413c2f403e6f6b")},
        {"praise has no text and no comment", 0, ActivityCommentHelper::kCommentTypePraise, QString(),
         QByteArray::fromHex("000000000000000001"), QByteArray::fromHex("0000")},
    };
    // Returning no reply leaves the request open, which lets the test check the packet and the
    // silent completion before it answers.
    auto &server = socket();
    // The answer is written by hand below, with its own operation.
    server.route(ActivityCommentHelper::kCommentCommand, [](const SocketPacketRecord &) { return std::optional<SocketReply>(); });
    ActivityCommentHelper helper;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Without this the wait below would be met at once by the previous case's packet, and
        // constFirst() would compare that one again.
        server.clearPackets();
        std::optional<Answer> answer;
        helper.sendSocketMessageToCommentActivityWithActivityID(3301, c.commentId, c.type, c.text, [&](qint32 code, const QString &message) {
            answer = Answer{code, message, platform::Dispatch::isMainThread()};
        });
        // Must be fatal: constFirst() on an empty list is not allowed.
        ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(ActivityCommentHelper::kCommentCommand).isEmpty(); }));
        const SocketPacketRecord request = server.requestsFor(ActivityCommentHelper::kCommentCommand).constFirst();
        // These two bytes make up command 9039: 35 * 256 + 79, where 79 is the code of 'O'.
        EXPECT_EQ(request.main, 'O');
        EXPECT_EQ(request.sub, 35);
        // The fields follow each other without padding, so the order here is the wire order. For
        // the first case that is 8 + 9 + 8 + 8 + 1 + 8 + 1 = 43 bytes; for praise, with its two
        // text bytes, 37.
        const QByteArray expected = QByteArray::fromHex("e50c000000000000") // outing 3301
                                    + c.commentAndType + c.textBytes
                                    + QByteArray::fromHex("7b7ccd2d9b010000") // 1766000000123 ms
                                    + QByteArray::fromHex("00")               // business type
                                    + QByteArray::fromHex("0000000000000000") // data id
                                    + QByteArray::fromHex("ff");              // no sub type
        // Compared as hex so that a mismatch prints readable bytes.
        EXPECT_EQ(request.payload.toHex(), expected.toHex());
        EXPECT_FALSE(answer) << "nothing before the server answers";

        // The answer carries operation 36, not the 35 of the request, but repeats the request's
        // index. The completion has to run although the two operations differ.
        server.sendRaw(LoopbackSocketServer::frame('O', 36, request.index, 2,
                                                   LoopbackSocketServer::responseBody(SocketReply{0, QString(), {}})));
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->code, 0);
        EXPECT_TRUE(answer->onMain);
    }
}

TEST_F(ActivityCommentHelperTest, TheServersRefusalAndTheSessionsFailuresReachTheCompletionUnchanged)
{
    ActivityCommentHelper helper;
    // The fixture's route reads these two members when a packet arrives, so they have to be set
    // before the comment is sent.
    socketCode = 7;
    socketText = QStringLiteral("该活动已关闭评论");
    std::optional<Answer> refused = send(helper, kOuting, 0, 0, QStringLiteral("hi"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 7);
    EXPECT_EQ(refused->text, socketText);
    EXPECT_TRUE(refused->onMain);

    // From here on the session has no connection, and the rest of the test runs without reopening
    // it.
    KorvaneIMSocketHandle::defaultHandler().closeSocket();
    std::optional<Answer> offline = send(helper, kOuting, 0, 0, QStringLiteral("hi"));
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->code, KorvaneIMSocketHandle::kNoConnectionCode);
    EXPECT_EQ(offline->text, KorvaneIMSocketHandle::noConnectionText());
    EXPECT_TRUE(offline->onMain);
    // The one recorded payload is the refused comment from the start of the test.
    EXPECT_EQ(outingComments.size(), 1) << "nothing leaves without a connection";

    // A text whose length does not fit its 16-bit field is refused before sending.
    std::optional<Answer> tooLong = send(helper, kOuting, 0, 0, QString(70'000, QLatin1Char('a')));
    // 70,000 ASCII letters are 70,000 UTF-8 bytes, above the 65,535 a 16-bit length can hold. The
    // socket is still closed, so the length error is expected even where a missing connection
    // could have been reported.
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->code, ActivityCommentHelper::kTextTooLongCode);
}

TEST_F(ActivityCommentHelperTest, AHelperGoneBeforeTheAnswerCallsNothing)
{
    // Declared outside the block so that it outlives the helper and a late callback would still
    // have a valid flag to set.
    bool called = false;
    {
        // The helper is destroyed at the end of this block with one socket request and one HTTP
        // request started, before the test waits for either.
        ActivityCommentHelper helper;
        helper.sendSocketMessageToCommentActivityWithActivityID(kOuting, 0, 0, QStringLiteral("hi"),
                                                                [&](qint32, const QString &) { called = true; });
        helper.startRequestCommentListWithActivityID(kOuting, 0, 1, [&](const QString &, const QList<KRActivityCommentInfoPtr> &,
                                                                        bool, const PageInfo &) { called = true; });
    }
    // Both servers must have seen their request first; otherwise the flag would stay false merely
    // because nothing had been answered yet.
    ASSERT_TRUE(waitUntil([&] { return outingComments.size() == 1 && askedPages.size() == 1; }));
    // Gives answers already on their way several turns of the event loop in which a wrongly kept
    // callback would show up.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(ActivityCommentHelperTest, PagesAskTheSizeOfTheirCallAndAFailingPageGivesNoRows)
{
    // Page 2 fails once and then serves its three comments, so the same page can be loaded twice
    // with different results.
    pageSizes = {{1, 15}, {2, 3}};
    failingPages = {{2, 1}};
    ActivityCommentHelper helper;
    EXPECT_EQ(helper.pageSize(), 15);
    struct Page
    {
        bool done = false;
        QString message;
        QList<KRActivityCommentInfoPtr> comments;
        bool success = false;
        PageInfo info;
    };
    // Loads one page and blocks until its completion has filled the local result. The done flag,
    // not success, ends the wait, so a failed page returns as well.
    auto load = [&](qint64 index) {
        Page page;
        helper.startRequestCommentListWithActivityID(kOuting, 2, index, [&](const QString &message,
                                                                            const QList<KRActivityCommentInfoPtr> &comments,
                                                                            bool success, const PageInfo &info) {
            page = {true, message, comments, success, info};
        });
        EXPECT_TRUE(waitUntil([&] { return page.done; }));
        return page;
    };

    // The fixture numbers comments as page * 100 + position, so the fifteen rows of page 1 run
    // from 101 to 115.
    const Page first = load(1);
    ASSERT_TRUE(first.success);
    ASSERT_EQ(first.comments.size(), 15);
    EXPECT_EQ(first.comments.constFirst()->commentInfo->commentId, 101) << "in the server's order";
    EXPECT_EQ(first.comments.constLast()->commentInfo->commentId, 115);
    EXPECT_EQ(first.info.currPageIndex, 1);
    EXPECT_EQ(first.info.pageSize, 15);
    const QUrlQuery query(QString::fromUtf8(server().requestsTo(kOutingPath).constFirst().rawQuery));
    EXPECT_EQ(query.queryItemValue("outingId"), QString::number(kOuting));
    EXPECT_EQ(query.queryItemValue("source"), "2");
    EXPECT_EQ(query.queryItemValue("currPageIndex"), "1");

    // Changed between two loads to show that the size is read per call: page 1 was asked with 15,
    // the later requests with 5.
    helper.setPageSize(5);
    const Page failed = load(2);
    EXPECT_FALSE(failed.success);
    EXPECT_TRUE(failed.comments.isEmpty());
    EXPECT_EQ(failed.message, QStringLiteral("评论加载失败"));
    EXPECT_EQ(failed.info.currPageIndex, 2) << "the page used is handed back";

    // The failure was used up by the previous load. Three rows come back although five were asked
    // for, because the fixture sizes its pages from pageSizes alone.
    const Page again = load(2);
    ASSERT_TRUE(again.success);
    EXPECT_EQ(again.comments.size(), 3);
    EXPECT_EQ(askedPages, (QList<int>{1, 2, 2}));
    EXPECT_EQ(askedPageSizes, (QList<int>{15, 5, 5})) << "the size at the time of each call";
}
