/*
 * ServiceBackoff is driven through begin, failed, succeeded and reset on a clock the tests move by
 * hand, so no test has to sleep. A caller asks begin for a ticket, gets none while the service is
 * backing off, and later reports the outcome with that ticket. The ticket ties an outcome to the
 * time its request began, which lets late answers be ignored. The tests cover the growth of the
 * delay, bursts, resets, logging and the sharing of one backoff per host.
 */
#include "Base/Network/ServiceBackoff.h"

#include "Platform/Foundation/Clock.h"

#include "support/CategoryLog.h"
#include "support/PendariTest.h"

#include <QLoggingCategory>

using platform::Clock;

namespace {

Q_LOGGING_CATEGORY(lcBackoffTest, "pendari.test.backoff")

class ServiceBackoffTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The clock stands still from here on, so a delay passes only through Clock::advance and
        // the half-second checks below are exact.
        Clock::setNow(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so it has to run again before the next test,
        // whatever this one did.
        Clock::resume();
        PendariTest::TearDown();
    }
    // One request that fails, or nothing when it is refused.
    static bool failOnce(ServiceBackoff &service)
    {
        const auto ticket = service.begin();
        if (ticket)
            service.failed(*ticket, QStringLiteral("connection refused"));
        return ticket.has_value();
    }
};

TEST_F(ServiceBackoffTest, DelaysDoubleUpToTheCapAndResetOnSuccess)
{
    // The braces hold the first delay, the cap and the interval between repeated log reports, in
    // seconds.
    ServiceBackoff service(QStringLiteral("geo.example"), lcBackoffTest(), {2.0, 16.0, 60.0});
    // This ticket is dropped without an outcome. That does not block the next request, because a
    // service that has not failed admits several at once.
    ASSERT_TRUE(service.begin()) << "a service that never failed is asked at once";
    struct Step { double wantDelay; const char *why; };
    const Step steps[] = {{2, "first failure"}, {4, "doubles"}, {8, "doubles"}, {16, "reaches the cap"}, {16, "stays at the cap"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.why);
        ASSERT_TRUE(failOnce(service));
        EXPECT_EQ(service.currentDelay(), step.wantDelay);
        EXPECT_FALSE(service.begin()) << "refused at once";
        // For the first step the delay is 2 s: after 1.5 s the request is still refused, and after
        // the last 0.5 s the next round's failOnce must be let through. The end of the delay
        // therefore counts as passed.
        Clock::advance(step.wantDelay - 0.5);
        EXPECT_FALSE(service.begin()) << "refused until the delay has passed";
        Clock::advance(0.5);
    }
    // The count goes on at the cap: five failures, although the delay stopped growing at the
    // fourth.
    EXPECT_EQ(service.consecutiveFailures(), 5);

    // The loop's last advance used up the 16 s delay, so a request is due. While its outcome is
    // open, others are refused, unlike before the first failure.
    const auto probe = service.begin();
    ASSERT_TRUE(probe);
    EXPECT_FALSE(service.begin()) << "one probe at a time";
    service.succeeded(*probe);
    EXPECT_EQ(service.currentDelay(), 0);
    EXPECT_TRUE(service.begin());
    ASSERT_TRUE(failOnce(service));
    EXPECT_EQ(service.currentDelay(), 2) << "a new outage starts from the first delay";
}

TEST_F(ServiceBackoffTest, RequestsUnderWayWhenItFailedCountAsOneFailure)
{
    ServiceBackoff service(QStringLiteral("tiles.example"), lcBackoffTest(), {2.0, 300.0, 60.0});
    QList<ServiceBackoff::Ticket> burst;
    // Nothing has failed yet, so all twenty requests are admitted and the optional can be
    // dereferenced without a check.
    for (int i = 0; i < 20; ++i)
        burst << *service.begin();
    // The first failure starts the backoff, and the other nineteen tickets were issued before it.
    // If each one doubled the delay, it would go 2, 4, 8 and so on up to the 300 s cap.
    for (ServiceBackoff::Ticket ticket : burst)
        service.failed(ticket, QStringLiteral("host not found"));
    EXPECT_EQ(service.consecutiveFailures(), 1);
    EXPECT_EQ(service.currentDelay(), 2) << "twenty tiles of one screen are one failure, not twenty doublings";

    // A success of an old request ends the outage; a late failure of the same burst does not
    // start a new one.
    const auto late = burst.first();
    Clock::advance(2);
    const auto probe = service.begin();
    ASSERT_TRUE(probe);
    service.succeeded(*probe);
    service.failed(late, QStringLiteral("host not found"));
    EXPECT_EQ(service.consecutiveFailures(), 0);
    EXPECT_TRUE(service.begin());
}

TEST_F(ServiceBackoffTest, AResetStartsOverAndAnswersFromBeforeItCountForNothing)
{
    ServiceBackoff service(QStringLiteral("socket.example"), lcBackoffTest(), {5.0, 300.0, 60.0});
    // The delays are 5, 10, 20 and 40 s. Each is waited out in full, as failOnce would otherwise
    // be refused and the assertion would stop the test.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(failOnce(service));
        Clock::advance(service.currentDelay());
    }
    ASSERT_EQ(service.currentDelay(), 40);
    // This request stays open across the reset, so that its failure can be reported afterwards.
    const auto before = service.begin();
    ASSERT_TRUE(before);

    service.reset();
    EXPECT_EQ(service.consecutiveFailures(), 0);
    EXPECT_FALSE(service.isBackingOff());
    EXPECT_FALSE(service.retryAt().isValid());
    service.failed(*before, QStringLiteral("connection refused"));
    EXPECT_EQ(service.consecutiveFailures(), 0) << "an attempt of before the reset does not count";
    ASSERT_TRUE(failOnce(service));
    EXPECT_EQ(service.currentDelay(), 5) << "the first delay again, not 80 s";
}

TEST_F(ServiceBackoffTest, ARepeatedFailureIsLoggedOncePerIntervalAndTheRecoveryOnce)
{
    testing_support::CategoryLog log("pendari.test.backoff");
    ServiceBackoff service(QStringLiteral("geo.example:443"), lcBackoffTest(), {1.0, 8.0, 60.0});
    // Two minutes of a caller asking every second, as a recording asks per fix.
    int sent = 0;
    // Most calls are refused. Failures fall at seconds 0, 1, 3 and 7, then every 8 s from 15 to
    // 119, which makes 4 + 14 = 18 requests and lies between the bounds checked below.
    for (int second = 0; second < 120; ++second) {
        sent += failOnce(service) ? 1 : 0;
        Clock::advance(1);
    }
    EXPECT_LE(sent, 20) << "with the cap at 8 s, at most one request per 8 s after the first few";
    EXPECT_GE(sent, 14);
    const QStringList failures = log.lines().filter(QStringLiteral("fail"));
    // The failure at second 0 is reported at once. The next report needs 60 s to pass and comes
    // with the failure at 63; a third would be due at 123, after the loop has ended.
    EXPECT_EQ(failures.size(), 2) << failures.join(u'|').toStdString();
    EXPECT_TRUE(failures.last().contains(QStringLiteral("failures since the last report")));
    for (const QString &line : log.lines())
        EXPECT_TRUE(line.contains(QStringLiteral("geo.example:443"))) << line.toStdString();

    // The last failure was at second 119 and the clock stands at 120, so 8 s more goes past the
    // 127 at which the next request is allowed. Without it, begin would return nothing to
    // dereference.
    Clock::advance(8);
    service.succeeded(*service.begin());
    EXPECT_EQ(log.lines().filter(QStringLiteral("answers again")).size(), 1);
}

TEST_F(ServiceBackoffTest, EachHostHasOneSharedBackoff)
{
    // The key is the lower-cased host with its port, and path and query play no part. The first
    // two URLs both give geo.example:443, one through the https default, while plain http gives
    // port 80.
    const auto a = ServiceBackoff::forHost(QUrl(QStringLiteral("https://Geo.example/geocoder/v2/?ak=secret")), lcBackoffTest());
    const auto b = ServiceBackoff::forHost(QUrl(QStringLiteral("https://geo.example:443/other")), lcBackoffTest());
    const auto c = ServiceBackoff::forHost(QUrl(QStringLiteral("http://geo.example/")), lcBackoffTest());
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get()) << "another port is another server";
    EXPECT_EQ(a->name(), QStringLiteral("geo.example:443")) << "the log names the host, never the query";
}

} // namespace
