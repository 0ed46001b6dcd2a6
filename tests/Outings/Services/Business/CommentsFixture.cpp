/*
 * Builds the surroundings for comment tests: a socket server and HTTP routes that answer from the
 * fixture's public knobs, and app routes replaced by recorders. Each handler reads those knobs
 * when a request arrives, so a test can change codes, page sizes or failures between two calls.
 * Requests are logged before the answer is chosen, which means held and failed ones are counted
 * too. SetUp stores the socket address before connecting and shows the screen stack last; TearDown
 * removes the handlers that point into the fixture before it is destroyed.
 */
#include "Outings/Services/Business/CommentsFixture.h"

#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Account/AccountRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Services/Cloud/TrackCommentHelper.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "support/TestUtilities.h"

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;

// Times grow by one minute per id, so a higher id is a later comment: id 101 lies 101 * 60,000 =
// 6,060,000 ms after the base time.
QVariantMap CommentsTest::outingComment(qint64 commentId, qint64 uid, const QString &name, const QString &text)
{
    return {{"commentUser", QVariantMap{{"userId", uid}, {"nickName", name}, {"userName", QStringLiteral("hiker%1").arg(uid)}}},
            {"commentinfo", QVariantMap{{"commentId", commentId}, {"type", 0}, {"commentContent", text},
                                        {"commentTime", qint64(1'766'000'000'000) + commentId * 60'000}}}};
}

// Each extract call moves on through the payload, so the calls must keep the packet's field order.
// Reading stops after the time; the business type, data id and sub type behind it are left unread.
// A text that cannot be extracted becomes an empty string.
CommentsTest::SentComment CommentsTest::readComment(const QByteArray &payload)
{
    KorvaneIMPackageData read(payload);
    SentComment sent;
    sent.activityId = read.extractLonglong();
    sent.commentId = read.extractLonglong();
    sent.type = qint8(read.extractByte());
    sent.content = read.extractString().value_or(QString());
    sent.milliseconds = read.extractLonglong();
    return sent;
}

void CommentsTest::SetUp()
{
    LoggedInTest::SetUp();
    platform::Animation::setEnabled(false);
    AccountManager::installMessagingSession();

    m_socket = std::make_unique<testing_support::LoopbackSocketServer>();
    ASSERT_TRUE(m_socket->listen());
    // The port is known only once the server listens, and both settings have to be stored before
    // socketConnect below.
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
    defaults.setObject(QString::number(m_socket->port()), kSocketPortSetting);
    // -1 means no result yet, 0 failed and 1 connected. The callback shares ownership, so a result
    // that comes after the wait has given up still has somewhere to go.
    auto opened = std::make_shared<std::atomic<int>>(-1);
    KorvaneIMSocketHandle::defaultHandler().socketConnect([opened](bool ok) { *opened = ok ? 1 : 0; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return *opened >= 0; }));
    ASSERT_EQ(int(*opened), 1);
    m_socket->route(ActivityCommentHelper::kCommentCommand, [this](const SocketPacketRecord &request) {
        // Recorded before the hold check, so a test can inspect a comment that is deliberately
        // left unanswered.
        outingComments.append(request.payload);
        if (holdSocket)
            return std::optional<SocketReply>();
        return std::optional<SocketReply>(SocketReply{socketCode, socketText, {}});
    });
    // Unlike the outing route, this one ignores holdSocket. Its answer has a fixed eight-byte
    // body, 42 with the low byte first.
    m_socket->route(TrackCommentHelper::kCommentCommand, [this](const SocketPacketRecord &request) {
        trackComments.append(request.payload);
        return std::optional<SocketReply>(SocketReply{socketCode, socketText, QByteArray::fromHex("2a00000000000000")});
    });

    // Serves both kinds of comment page; the flag picks the row format and the list key. The
    // lambda is copied into each route below because this local is gone when SetUp returns.
    auto page = [this](const HttpRequestRecord &request, bool outing) {
        // A missing or unreadable number becomes 0, so it is still logged, as page 0.
        const int index = request.queryValue("currPageIndex").value_or(QString()).toInt();
        askedPages.append(index);
        askedPageSizes.append(request.queryValue("pageSize").value_or(QString()).toInt());
        // Counts down one failure per request: a value of 1 fails the first request for that page
        // and lets the second through. value() yields 0 for pages not in the map, without adding
        // them.
        if (failingPages.value(index) > 0) {
            --failingPages[index];
            return HttpResponse::json(QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("评论加载失败")}});
        }
        static const QStringList kNames{QStringLiteral("山野行者"), QStringLiteral("阿山"), QStringLiteral("青木"),
                                        QStringLiteral("Lin"), QStringLiteral("北坡")};
        static const QStringList kTexts{QStringLiteral("周六早上七点集合，带好头灯和雨衣"),
                                        QStringLiteral("上次走过这条线，第二段碎石坡要小心"),
                                        QStringLiteral("<@>301_阿山</@>碎石坡那段有绕行的路吗？"),
                                        QStringLiteral("报名了，期待！"),
                                        QStringLiteral("营地的水源还在吗？")};
        QVariantList entries;
        // The row count comes from pageSizes and not from the size the client asked for; a page
        // not in the map is served empty.
        for (int i = 0; i < pageSizes.value(index); ++i) {
            const qint64 id = index * 100 + i + 1;
            // Name, user id and text follow from the comment id. Id 101 gives 101 % 5 = 1, so user
            // 301 with the second name, which is the user mentioned in the third text.
            const int pick = int(id % kNames.size());
            const qint64 uid = 300 + pick;
            if (outing) {
                entries.append(outingComment(id, uid, kNames.at(pick), kTexts.at(pick)));
            } else {
                entries.append(QVariantMap{{"trackCommentId", id}, {"commentName", kNames.at(pick)},
                                           {"commentUserId", uid}, {"commentContent", kTexts.at(pick)},
                                           {"commentPicId", 0}, {"commentTime", qint64(1'766'000'000'000)}});
            }
        }
        HttpResponse reply = outing ? HttpResponse::json(QVariantMap{{"errCode", 0}, {"commentInfos", entries}})
                                    : HttpResponse::json(QVariantMap{{"errCode", 0}, {"TrackComment", entries}});
        // A held reply is complete already and only waits to be released, so its content reflects
        // the knobs at the time of the request.
        return holdPages ? reply.held() : reply;
    };
    server().route("GET", kOutingPath, [page](const HttpRequestRecord &request) { return page(request, true); });
    server().route("GET", kTrackPath, [page](const HttpRequestRecord &request) { return page(request, false); });

    FeedbackRoutes::shared().presentReport.install(
        [this](platform::ViewController *, const FeedbackRoutes::ReportTarget &target) { reports.append(target); });
    ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 uid) { homes.append(uid); });
    // A missing user is recorded as 0, so the call still shows up in the list.
    ProfileRoutes::shared().openUserHomeWithUser.install([this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { homes.append(user ? user->uid : 0); });
    ProfileRoutes::shared().openPartnerUserHome.install([this](platform::ViewController *, const QString &id) { partnerHomes.append(id); });
    OutingsRoutes::shared().openOuting.install(
        [this](platform::ViewController *, qint64 id, qint8 source) { outingsOpened.append({id, source}); });
    AccountRoutes::shared().presentPartnerBinding.install([this](platform::ViewController *) { ++partnerBindings; });
    // Answers each question at once with 0, so that no test waits for a person; the message is
    // kept for checking.
    LoginManager::setYesOrNoPresenter([this](const QString &, const QString &message, std::function<void(int)> done) {
        loginAsked.append(message);
        if (done)
            done(0);
    });
    showScreenStack();
}

// The installed handlers capture this fixture, so they are emptied here, before the object goes
// away. The clock and the animation switch are global and would otherwise carry over into the next
// test.
void CommentsTest::TearDown()
{
    closeScreenStack();
    platform::Clock::resume();
    KorvaneIMSocketHandle::defaultHandler().closeSocket();
    FeedbackRoutes::shared().presentReport.install({});
    ProfileRoutes::shared().openUserHome.install({});
    ProfileRoutes::shared().openUserHomeWithUser.install({});
    ProfileRoutes::shared().openPartnerUserHome.install({});
    OutingsRoutes::shared().openOuting.install({});
    AccountRoutes::shared().presentPartnerBinding.install({});
    // SetUp does not install this route or the next one; emptying them drops whatever a test put
    // there itself.
    OutingsRoutes::shared().openOutingComments.install({});
    OutingsRoutes::shared().openTrackComments.install({});
    LoginManager::setYesOrNoPresenter({});
    platform::Animation::setEnabled(true);
    LoggedInTest::TearDown();
    // The server goes last, after the client socket has been closed and the base fixture has
    // finished.
    m_socket.reset();
}
