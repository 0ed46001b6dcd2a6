/*
 * Checks how a friend application is sent over the message socket and how its reply code is
 * judged. One test runs the code-to-outcome table with no connection. The others connect the
 * fixture's session to its local server, send applications through FriendBusinessHandler, and
 * decode the payloads the server recorded with the same package reader the client uses. A callback
 * given to the handler brings the result back, over the network for a real applicant and within
 * the call itself for one that names nobody.
 */
#include "Messaging/Services/Messages/MessagingFixture.h"

#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"

#include "support/TestUtilities.h"

#include <QtEndian>

#include <atomic>

using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// The body of an application as the server reads it: id, kind, then the text's 16-bit length
// and its UTF-8 bytes.
struct ReadApplication
{
    qint64 userId = 0;
    quint8 kind = 0;
    quint16 textLength = 0;
    QString text;
};

// Reading goes through a separate package object, because each extraction removes bytes from the
// front; body itself stays whole for the raw length check.
ReadApplication readApplication(const QByteArray &body)
{
    KorvaneIMPackageData data(body);
    ReadApplication out;
    out.userId = data.extractLonglong();
    out.kind = quint8(data.extractByte());
    // The length is read straight from the bytes, since extractString swallows it and would not
    // tell a missing field from an empty text. The offset is 8 bytes of id plus 1 of kind, and 9 +
    // 2 gives the 11 bytes the guard asks for.
    out.textLength = body.size() >= 11 ? qFromLittleEndian<quint16>(body.constData() + 9) : 0;
    out.text = data.extractString().value_or(QString());
    return out;
}

// Only the uid is set, so applicant(0) is a user object that still names nobody.
KorvaIMBaseUserInfoPtr applicant(qint64 uid)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    return user;
}

} // namespace

TEST(FriendApplyOutcomeTest, ReplyCodesTellWaitingFriendsOrFailed)
{
    using Outcome = FriendBusinessHandler::ApplyOutcome;
    struct Case { qint32 code; Outcome want; const char *why; };
    const Case cases[] = {
        {707, Outcome::Waiting, "sent, waiting for consent"},
        {0, Outcome::Friends, "friends at once"},
        {705, Outcome::Friends, "friends already"},
        {719, Outcome::Friends, "the other side had asked too"},
        {706, Outcome::Failed, "a code of the server's own"},
        {-10000, Outcome::Failed, "the socket is not connected"},
        {FriendBusinessHandler::kApplyNoUserCode, Outcome::Failed, "no user named"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FriendBusinessHandler::applyOutcome(c.code), c.want) << c.why;
}

// The application goes out as F 11 with the id, kind 1 and the text; the reply comes back as
// the server gave it.
TEST_F(MessagingTest, FriendApplicationCarriesItsTextAndTheServersReply)
{
    server().route(FriendBusinessHandler::kApplyCommand, [](const SocketPacketRecord &) {
        return SocketReply{FriendBusinessHandler::kApplyMutualCode, QStringLiteral("你们已经是好友了"), {}};
    });
    ASSERT_TRUE(connectSession());
    struct Case { QString text; quint16 wantLength; };
    // The wanted length counts UTF-8 bytes, not characters: two Chinese characters at 3 bytes each
    // and three letters make 9, so that payload is 11 + 9 = 20 bytes.
    const Case cases[] = {{QString(), 0}, {QStringLiteral("我是Ann"), quint16(QStringLiteral("我是Ann").toUtf8().size())}};
    for (const Case &c : cases) {
        server().clearPackets();
        std::atomic<int> code{-1};
        QString replyText;
        FriendBusinessHandler::addFrinedapplyConfirmApplyMsg(c.text, applicant(kPeer), [&](qint32 reply, const QString &text, const QByteArray &) {
            replyText = text;
            // The atomic code is stored last: once the waiting thread sees it change from -1,
            // replyText is already written and can be read.
            code = reply;
        });
        // A negative code, such as the -10000 of an unconnected socket, never satisfies this wait
        // and shows up as a time-out.
        ASSERT_TRUE(waitUntil([&] { return code >= 0; }));
        EXPECT_EQ(int(code), FriendBusinessHandler::kApplyMutualCode);
        EXPECT_EQ(replyText, QStringLiteral("你们已经是好友了"));
        const auto sent = server().requestsFor(FriendBusinessHandler::kApplyCommand);
        ASSERT_EQ(sent.size(), 1);
        const ReadApplication body = readApplication(sent.first().payload);
        EXPECT_EQ(body.userId, kPeer);
        EXPECT_EQ(body.kind, 1);
        EXPECT_EQ(body.textLength, c.wantLength) << "an absent text is an empty one, never a missing field";
        EXPECT_EQ(body.text, c.text.isNull() ? QString("") : c.text);
        EXPECT_EQ(sent.first().payload.size(), 11 + c.wantLength);
    }
}

// An application naming nobody would reach the server as one to user 0: it is answered here.
TEST_F(MessagingTest, FriendApplicationToNobodyIsNeverSent)
{
    ASSERT_TRUE(connectSession());
    for (const KorvaIMBaseUserInfoPtr &user : {KorvaIMBaseUserInfoPtr(), applicant(0)}) {
        // A plain optional is enough here because the callback has to run before the call returns.
        std::optional<qint32> code;
        FriendBusinessHandler::addFrinedapplyConfirmApplyMsg(QStringLiteral("hi"), user,
                                                             [&](qint32 reply, const QString &, const QByteArray &) { code = reply; });
        ASSERT_TRUE(code.has_value()) << "answered at once";
        EXPECT_EQ(*code, FriendBusinessHandler::kApplyNoUserCode);
    }
    // A real application afterwards shows the socket was open and only it went out.
    std::atomic<bool> answered{false};
    FriendBusinessHandler::addFrinedapplyConfirmApplyMsg({}, applicant(kPeer),
                                                         [&](qint32, const QString &, const QByteArray &) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return bool(answered); }));
    const auto sent = server().requestsFor(FriendBusinessHandler::kApplyCommand);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(readApplication(sent.first().payload).userId, kPeer);
}
