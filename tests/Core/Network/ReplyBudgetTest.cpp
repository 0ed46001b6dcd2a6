#include "Core/Network/NetworkTestFixture.h"

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/HttpClientEngine.h"
#include "Platform/Network/ReplyBudget.h"

#include <QNetworkAccessManager>

#include <atomic>
#include <memory>

using platform::ReplyBudget;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

// A reply envelope whose one text is size bytes long.
QByteArray replyWithText(qint64 size)
{
    return "{\"errCode\":0,\"nickName\":\"" + QByteArray(size, 'n') + "\"}";
}

} // namespace

// Past the high mark the large claims wait but the one that became large first, and small ones
// never do; the first ending lets the next go on, and back at the low mark they all go on.
TEST(ReplyBudgetTest, PastTheBoundOnlyTheFirstLargeReplyAndSmallOnesRead)
{
    ReplyBudget budget;
    std::atomic<int> resumed{0};
    budget.addResumeListener([&] { ++resumed; });

    ReplyBudget::Claim first(budget), second(budget), small(budget);
    first.set(8 * kMiB);
    second.set(8 * kMiB);
    EXPECT_FALSE(budget.isOverBound());
    EXPECT_TRUE(second.mayRead());

    first.set(ReplyBudget::kHighWater - 4 * kMiB);
    small.set(ReplyBudget::kSmallReplyBytes / 2);
    ASSERT_TRUE(budget.isOverBound());
    EXPECT_EQ(budget.held(), ReplyBudget::kHighWater + 4 * kMiB + ReplyBudget::kSmallReplyBytes / 2);
    EXPECT_TRUE(first.mayRead()) << "the first large reply goes on, so the bound never stops them all";
    EXPECT_FALSE(second.mayRead());
    EXPECT_TRUE(small.mayRead()) << "a small reply never waits";
    EXPECT_EQ(resumed, 0);

    first.set(0); // it ended
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(second.mayRead()) << "the next large one goes on";

    {
        ReplyBudget::Claim third(budget);
        third.set(ReplyBudget::kHighWater);
        EXPECT_TRUE(budget.isOverBound());
        EXPECT_TRUE(second.mayRead());
        EXPECT_FALSE(third.mayRead());
    } // gone: its bytes with it
    EXPECT_FALSE(budget.isOverBound()) << "at the low mark every reply reads again";
    EXPECT_EQ(budget.held(), 8 * kMiB + ReplyBudget::kSmallReplyBytes / 2);
}

class ReplyBudgetOperationTest : public NetworkTest
{
};

// A large reply that meets a full budget stops taking its body (the rest waits in Qt's bounded
// buffer and with the server) and goes on, whole, once the budget is free. After its callbacks
// the operation holds nothing of it, though its caller still holds the operation.
TEST_F(ReplyBudgetOperationTest, ALargeReplyWaitsForTheBudgetAndTheOperationLetsItGoOnceAnswered)
{
    constexpr qint64 kText = 6 * kMiB;
    const QByteArray body = replyWithText(kText);
    server().route("GET", QStringLiteral("/large"), [body](const HttpRequestRecord &) {
        return HttpResponse::text(body, "application/json");
    });
    // Replies held elsewhere fill the budget first.
    auto others = std::make_unique<ReplyBudget::Claim>();
    others->set(ReplyBudget::kHighWater + 1);
    ASSERT_TRUE(ReplyBudget::shared().isOverBound());

    // A transport of its own, outside the relay, whose replies read through a bounded buffer.
    QNetworkAccessManager transport;
    const HttpOperationPtr operation = makeHttpOperation(QNetworkRequest(server().url(QStringLiteral("/large"))), "GET");
    QVariant response;
    bool done = false;
    operation->setCompletionBlock(
        [&](HQHTTPRequestOperation &, const QVariant &value) {
            response = value;
            done = true;
        },
        [&](HQHTTPRequestOperation &, const QString &) { done = true; });
    operation->start(&transport);

    ASSERT_TRUE(waitUntil([&] { return operation->isWaitingForReplyBudget(); }, 20000));
    EXPECT_FALSE(done);
    EXPECT_LE(operation->heldReplyBytes(),
              ReplyBudget::kSmallReplyBytes + 2 * HQHTTPRequestOperation::kReadBufferBytes)
        << "the body waits outside the operation";

    others.reset();
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    ASSERT_EQ(response.typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(response.toMap().value(QStringLiteral("nickName")).toString().size(), kText) << "the text came whole";
    EXPECT_TRUE(operation->responseData().isEmpty());
    EXPECT_FALSE(operation->responseObject().isValid());
    EXPECT_EQ(operation->heldReplyBytes(), 0);
    EXPECT_EQ(ReplyBudget::shared().held(), 0);
}

// Several large replies at once through the engine's relayed transports, with the budget past
// its bound all along: each arrives whole, and the budget is empty after them.
TEST_F(ReplyBudgetOperationTest, LargeRepliesAtOnceAllArriveWhileTheBudgetIsFull)
{
    constexpr qint64 kText = 5 * kMiB;
    constexpr int kCalls = 4;
    const QByteArray body = replyWithText(kText);
    server().route("GET", QStringLiteral("/large"), [body](const HttpRequestRecord &) {
        return HttpResponse::text(body, "application/json");
    });
    auto others = std::make_unique<ReplyBudget::Claim>();
    others->set(ReplyBudget::kHighWater + 1);

    HttpClientEngine engine;
    int arrived = 0;
    int answered = 0;
    for (int i = 0; i < kCalls; ++i)
        engine.httpRequest(QStringLiteral("large"), {{QStringLiteral("n"), i}}, {}, false,
                           [&](const QVariant &, const QVariant &response, bool success) {
                               ++answered;
                               if (success && response.toMap().value(QStringLiteral("nickName")).toString().size() == kText)
                                   ++arrived;
                           });
    ASSERT_TRUE(waitUntil([&] { return answered == kCalls; }, 60000)) << answered << " answered";
    EXPECT_EQ(arrived, kCalls);
    others.reset();
    EXPECT_TRUE(waitUntil([&] { return ReplyBudget::shared().held() == 0; }));
}
