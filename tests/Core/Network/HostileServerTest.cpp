#include "Core/Network/NetworkTestFixture.h"

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NetworkAssistResponse.h"
#include "Core/Network/NetworkSession.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Network/ReplyClock.h"
#include "Platform/Network/TransportRelay.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

// What the engine does when the server is the attacker: every answer oversized, endless,
// trickling, malformed, redirecting or a compression bomb.
namespace {

struct Reply
{
    bool done = false;
    bool success = false;
    QVariant response;
};

HttpClientEngine::IdCompletion recordInto(Reply &reply)
{
    return [&reply](const QVariant &, const QVariant &response, bool success) {
        reply.done = true;
        reply.success = success;
        reply.response = response;
    };
}

void logInWithCode(const QString &code)
{
    NetworkSession::setProvider([code] {
        NetworkSessionState state;
        state.hasLoggedIn = true;
        state.storedUserId = 7;
        state.authCode = code;
        return state;
    });
}

} // namespace

class HostileServerTest : public NetworkTest
{
};

// Whatever the call carries (a password, the session code), a redirect to another origin is
// not followed: that server hears nothing. One on the same origin is followed.
TEST_F(HostileServerTest, RedirectsToAnotherOriginAreNotFollowed)
{
    const QString code = QStringLiteral("c0de-of-the-session");
    logInWithCode(code);
    const auto restore = qScopeGuard([] { NetworkSession::setProvider({}); });

    LoopbackHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.routeJson("*", QStringLiteral("/stolen"), QVariantMap{{QStringLiteral("errCode"), 0}});
    server().routeJson("*", QStringLiteral("/landed"), QVariantMap{{QStringLiteral("errCode"), 0}});

    struct Case
    {
        const char *why;
        int status;
        bool sameOrigin;
        std::function<void(HttpClientEngine &, Reply &)> send;
    };
    const Case cases[] = {
        {"a login answered with 307", 307, false,
         [](HttpClientEngine &engine, Reply &reply) {
             engine.postCredentialRequest(QStringLiteral("auth"),
                                          {{QStringLiteral("account"), QStringLiteral("u")},
                                           {QStringLiteral("password"), QStringLiteral("secret")}},
                                          true, recordInto(reply));
         }},
        {"a session call answered with 308", 308, false,
         [](HttpClientEngine &engine, Reply &reply) {
             engine.sessionRequest("POST", QStringLiteral("auth"), {{QStringLiteral("authCode"), QStringLiteral("x")}},
                                   false, recordInto(reply));
         }},
        {"a GET answered with 302", 302, false,
         [](HttpClientEngine &engine, Reply &reply) {
             engine.httpRequest(QStringLiteral("auth"), {{QStringLiteral("authCode"), QStringLiteral("x")}}, {}, false,
                                recordInto(reply));
         }},
        {"a login sent on along its own origin", 307, true,
         [](HttpClientEngine &engine, Reply &reply) {
             engine.postCredentialRequest(QStringLiteral("auth"), {{QStringLiteral("password"), QStringLiteral("secret")}},
                                          true, recordInto(reply));
         }},
    };
    HttpClientEngine engine;
    for (const Case &c : cases) {
        const QString target = c.sameOrigin ? server().url(QStringLiteral("/landed")) : elsewhere.url(QStringLiteral("/stolen"));
        server().route("*", QStringLiteral("/auth"),
                       [c, target](const HttpRequestRecord &) { return HttpResponse::redirect(target, c.status); });
        server().clearRequests();
        Reply reply;
        c.send(engine, reply);
        ASSERT_TRUE(waitUntil([&] { return reply.done; })) << c.why;
        EXPECT_EQ(server().requestsTo(QStringLiteral("/auth")).size(), 1) << c.why;
        if (c.sameOrigin) {
            EXPECT_TRUE(reply.success) << c.why;
            ASSERT_EQ(server().requestsTo(QStringLiteral("/landed")).size(), 1) << c.why;
            EXPECT_EQ(server().requestsTo(QStringLiteral("/landed")).first().bodyValue(QStringLiteral("password")),
                      QStringLiteral("secret"))
                << c.why << ": a 307 sends the body again";
        } else {
            EXPECT_FALSE(reply.success) << c.why;
        }
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "nothing reached the other origin";
}

// A body that goes on past the cap is stopped where the cap falls, not read whole first: Qt's
// network thread holds only a bounded buffer, so the server can write little more than the cap
// (plus what the sockets' kernel buffers take) before the transfer is cut.
TEST_F(HostileServerTest, ABodyPastItsCapIsAbortedHavingReadLittleMoreThanTheCap)
{
    constexpr qint64 kEndless = qint64(200) << 20;
    HttpResponse endless = HttpResponse::text({}, "application/json");
    endless.streamedBytes = kEndless;
    endless.chunked = true;
    server().route("GET", QStringLiteral("/endless"), [endless](const HttpRequestRecord &) { return endless; });

    HttpClientEngine engine;
    {
        Reply reply;
        engine.httpRequest(QStringLiteral("endless"), {}, {}, false, recordInto(reply));
        ASSERT_TRUE(waitUntil([&] { return reply.done; }, 30000));
        EXPECT_FALSE(reply.success);
        EXPECT_FALSE(reply.response.isValid());
        const qint64 written = server().bytesWritten();
        EXPECT_LT(written, 2 * HttpClientEngine::kMaxApiReplyBytes) << "the API call read " << written << " bytes";
    }

    // The same into a file, under the file's own cap.
    const qint64 before = server().bytesWritten();
    const QString path = QDir(home()).filePath(QStringLiteral("endless.bin"));
    std::optional<bool> downloaded;
    engine.downloadFileFromUrl(server().url(QStringLiteral("/endless")), path, {}, [&](bool ok) { downloaded = ok; },
                               DownloadCap::ofBytes(HttpClientEngine::kMaxVoiceBytes));
    ASSERT_TRUE(waitUntil([&] { return downloaded.has_value(); }, 30000));
    EXPECT_FALSE(*downloaded);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_LT(server().bytesWritten() - before, HttpClientEngine::kMaxVoiceBytes + (qint64(16) << 20));
}

// A body that comes a byte at a time keeps the wait for data from running out; the whole
// call still ends at its deadline. The clock moves in steps shorter than the wait for data,
// each after a byte came.
TEST_F(HostileServerTest, ATricklingBodyEndsAtTheDeadline)
{
    HttpResponse trickle = HttpResponse::text(QByteArray(100000, ' '), "application/json");
    trickle.trickleMs = 5;
    server().route("GET", QStringLiteral("/trickle"), [trickle](const HttpRequestRecord &) { return trickle; });
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));

    HttpClientEngine engine;
    Reply reply;
    std::atomic<qint64> received{0};
    engine.httpRequest(QStringLiteral("trickle"), {}, {}, [&](qint64 done, qint64) { received = done; }, false,
                       recordInto(reply));
    const double step = HttpClientEngine::kRequestTimeout / 4;
    double elapsed = 0;
    while (!reply.done && elapsed < 2 * HttpClientEngine::kRequestDeadline) {
        const qint64 seen = received;
        ASSERT_TRUE(waitUntil([&] { return received > seen || reply.done; })) << "the body stopped coming";
        platform::Clock::advance(step);
        elapsed += step;
        QCoreApplication::processEvents();
        if (elapsed < HttpClientEngine::kRequestDeadline) {
            ASSERT_FALSE(reply.done) << "ended after " << elapsed << " s, before the deadline";
        }
    }
    ASSERT_TRUE(waitUntil([&] { return reply.done; }));
    EXPECT_FALSE(reply.success);
    EXPECT_LE(elapsed, HttpClientEngine::kRequestDeadline + step);
}

// A reply of many small values is parsed on a worker: with every global worker held, the main
// thread goes on serving events and the answer waits until a worker is free.
TEST_F(HostileServerTest, AReplyOfManySmallObjectsIsParsedOffTheMainThread)
{
    QByteArray body = "{\"errCode\":0,\"list\":[";
    for (int i = 0; i < 40000; ++i)
        body += (i ? "," : "") + QByteArray("{\"i\":") + QByteArray::number(i) + ",\"n\":null}";
    body += "]}";
    server().route("GET", QStringLiteral("/many"), [body](const HttpRequestRecord &) { return HttpResponse::text(body, "application/json"); });

    const int workers = QThread::idealThreadCount();
    QSemaphore release;
    std::atomic<int> holding{0};
    for (int i = 0; i < workers; ++i)
        platform::Dispatch::async(platform::QueuePriority::Low, [&] {
            ++holding;
            release.acquire();
        });
    auto freeWorkers = qScopeGuard([&] {
        release.release(workers);
        platform::Dispatch::waitForGlobalQueues();
    });
    ASSERT_TRUE(waitUntil([&] { return holding == workers; }));

    HttpClientEngine engine;
    Reply reply;
    engine.httpRequest(QStringLiteral("many"), {}, {}, false, recordInto(reply));
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo(QStringLiteral("/many")).size() == 1; }));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(reply.done) << "parsed while no worker was free";
    EXPECT_GT(ticks, 0) << "the main thread served events meanwhile";

    freeWorkers.dismiss();
    release.release(workers);
    ASSERT_TRUE(waitUntil([&] { return reply.done; }, 20000));
    EXPECT_TRUE(reply.success);
    const QVariantList list = reply.response.toMap().value(QStringLiteral("list")).toList();
    ASSERT_EQ(list.size(), 40000);
    EXPECT_EQ(list.last(), (QVariantMap{{QStringLiteral("i"), 39999}})) << "nulls dropped in the one pass";
    platform::Dispatch::waitForGlobalQueues();
}

// What a reply may hold once parsed, and a server text, are bounded where the engine reads
// the reply, so no caller sees more.
TEST_F(HostileServerTest, RepliesHoldBoundedValuesAndServerTextsAreCut)
{
    const auto objects = [](int count) {
        QByteArray body = "{\"errCode\":0,\"list\":[";
        for (int i = 0; i < count; ++i)
            body += i ? ",1" : "1";
        return body + "]}";
    };
    const int limit = HttpReplyLimits::kMaxValues;
    // A body that is no object or array is read as one value inside "[...]"; it is counted
    // the same way first.
    QByteArray fragments = "0";
    for (int i = 0; i < limit; ++i)
        fragments += ",{\"a\":1}";
    struct Case
    {
        const char *why;
        QByteArray body;
        bool wantSuccess;
        QVariant wantValue = {};
    };
    const Case cases[] = {
        {"values up to the limit", objects(limit - 3), true},
        {"one value past the limit", objects(limit - 2), false},
        {"nested up to the limit", QByteArray(HttpReplyLimits::kMaxDepth, '[') + QByteArray(HttpReplyLimits::kMaxDepth, ']'), true},
        {"nested one deeper", QByteArray(HttpReplyLimits::kMaxDepth + 1, '[') + QByteArray(HttpReplyLimits::kMaxDepth + 1, ']'), false},
        {"values past the limit after a number", fragments, false},
        {"a number alone", "4294967297", true, QVariant(qint64(4294967297))},
        {"a text alone", "\"ok, fine\"", true, QVariant(QStringLiteral("ok, fine"))},
    };
    HttpClientEngine engine;
    for (const Case &c : cases) {
        server().route("GET", QStringLiteral("/bounded"), [c](const HttpRequestRecord &) { return HttpResponse::text(c.body); });
        Reply reply;
        engine.httpRequest(QStringLiteral("bounded"), {}, {}, false, recordInto(reply));
        ASSERT_TRUE(waitUntil([&] { return reply.done; }, 20000)) << c.why;
        EXPECT_EQ(reply.success, c.wantSuccess) << c.why;
        if (c.wantValue.isValid()) {
            EXPECT_EQ(reply.response, c.wantValue) << c.why;
        }
    }

    // A login refused with a page-long text, and one of the length a screen may show.
    const int cut = HttpReplyLimits::kMaxServerTextLength;
    for (const qsizetype length : {qsizetype(15) << 20, qsizetype(cut)}) {
        const QString text = QString(length, length > cut ? u'e' : u'错');
        server().route("POST", QStringLiteral("/auth"), [text](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 3}, {QStringLiteral("errMsg"), text}});
        });
        Reply reply;
        engine.postCredentialRequest(QStringLiteral("auth"), {{QStringLiteral("password"), QStringLiteral("p")}}, false,
                                     recordInto(reply));
        ASSERT_TRUE(waitUntil([&] { return reply.done; }, 20000));
        ASSERT_TRUE(reply.success);
        const QString shown = reply.response.toMap().value(QStringLiteral("errMsg")).toString();
        if (length > cut) {
            EXPECT_EQ(shown.size(), cut + 1);
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
            EXPECT_TRUE(text.startsWith(shown.left(cut)));
        } else {
            EXPECT_EQ(shown, text) << "a text of the limit stays whole";
        }
        const NetworkAssistResponse read = NetworkAssistResponse::responseForReply(reply.response, reply.success);
        ASSERT_TRUE(read.error().has_value());
        EXPECT_EQ(read.error()->message(), shown);
    }
    EXPECT_EQ(cutServerText(QString(cut - 1, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80")).size(), cut)
        << "a character is never cut in half";
}

// Qt sends "Accept-Encoding" and unpacks; a body it cannot unpack, or one that would unpack
// past its safety limit, has status 200 and Qt's error 299. That is no answer.
TEST_F(HostileServerTest, ABodyThatFailsToDecompressIsAFailure)
{
    const QByteArray sound = "{\"errCode\":0,\"v\":1}";
    // The gzip magic, then anything: the length comes from the literal, which holds a zero byte.
    static const char kNoGzip[] = "\x1f\x8b\x08\x00 not a gzip stream at all";
    const auto deflated = [](const QByteArray &data) { return qCompress(data, 9).mid(4); }; // the zlib stream
    struct Case
    {
        const char *why;
        QByteArray encoding;
        QByteArray body;
        bool wantSuccess;
    };
    const Case cases[] = {
        {"a sound deflated reply", "deflate", deflated(sound), true},
        {"bytes that are no gzip", "gzip", QByteArray::fromRawData(kNoGzip, sizeof kNoGzip - 1), false},
        {"a bomb of zeros", "deflate", deflated("{\"errCode\":0,\"v\":\"" + QByteArray(qint64(64) << 20, '0') + "\"}"), false},
    };
    HttpClientEngine engine;
    for (const Case &c : cases) {
        server().route("GET", QStringLiteral("/packed"), [c](const HttpRequestRecord &) {
            HttpResponse response = HttpResponse::text(c.body, "application/json");
            response.headers.append({"Content-Encoding", c.encoding});
            return response;
        });
        Reply reply;
        engine.httpRequest(QStringLiteral("packed"), {}, {}, false, recordInto(reply));
        ASSERT_TRUE(waitUntil([&] { return reply.done; }, 20000)) << c.why;
        EXPECT_EQ(reply.success, c.wantSuccess) << c.why;
        if (c.wantSuccess) {
            EXPECT_EQ(reply.response.toMap().value(QStringLiteral("v")).toInt(), 1) << c.why;
        }
    }
}

// A header section that never ends, or one that comes a line at a time, is bounded on every
// transport the engine has: the server writes little more than the relay's bound before it is
// let go, the call ends at its clock (the headers' clock, which no header line re-arms, or a
// download's shorter wait for data), and the next call the same way goes out. Before, Qt's
// network thread went on reading the flood after the call had ended, and the transport took no
// other call.
TEST_F(HostileServerTest, HeaderSectionsAreBoundedOnEveryTransport)
{
    HttpResponse flood;
    flood.endlessHeaders = true;
    HttpResponse slow = flood;
    slow.trickleMs = 5;
    server().route("GET", QStringLiteral("/flood"), [flood](const HttpRequestRecord &) { return flood; });
    server().route("GET", QStringLiteral("/slow"), [slow](const HttpRequestRecord &) { return slow; });
    server().routeJson("GET", QStringLiteral("/plain"), QVariantMap{{QStringLiteral("errCode"), 0}});
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));

    HttpClientEngine engine;
    engine.setMaxRequestConcurrentCount(1); // one transport, so the next call would go to the same one
    using Call = std::function<void(const QString &path, Reply &reply)>;
    struct Way
    {
        const char *why;
        Call call;
        double endsAfter = platform::ReplyClock::kHeaderTimeout; // a download's wait for data is shorter
    };
    const QString file = QDir(home()).filePath(QStringLiteral("header.bin"));
    const Way ways[] = {
        {"an API call",
         [&](const QString &path, Reply &reply) { engine.httpRequest(path.mid(1), {}, {}, false, recordInto(reply)); }},
        {"a download into a file",
         [&](const QString &path, Reply &reply) {
             engine.downloadFileFromUrl(server().url(path), file, {},
                                        [&reply](bool ok) {
                                            reply.done = true;
                                            reply.success = ok;
                                        },
                                        DownloadCap::mapTile());
         },
         HttpClientEngine::kSessionTimeout},
        {"an outside service",
         [&](const QString &path, Reply &reply) {
             HttpClientEngine::getRequestToFulUrl(server().url(path), {}, [&reply](const QVariant &response, bool ok) {
                 reply.done = true;
                 reply.success = ok;
                 reply.response = response;
             });
         }},
    };
    for (const Way &way : ways) {
        for (const QString attack : {QStringLiteral("/flood"), QStringLiteral("/slow")}) {
            const std::string why = std::string(way.why) + " answered " + attack.toStdString();
            const qint64 before = server().bytesWritten();
            Reply stuck;
            way.call(attack, stuck);
            ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(attack).isEmpty(); })) << why;
            server().clearRequests();
            waitUntil([] { return false; }, 1000);
            EXPECT_LT(server().bytesWritten() - before, qint64(4) << 20) << why << ": the flood is let go";
            platform::Clock::advance(way.endsAfter - 1);
            QCoreApplication::processEvents();
            EXPECT_FALSE(stuck.done) << why << ": ended before its clock ran out";
            platform::Clock::advance(2);
            ASSERT_TRUE(waitUntil([&] { return stuck.done; })) << why;
            EXPECT_FALSE(stuck.success) << why;

            Reply next;
            way.call(QStringLiteral("/plain"), next);
            ASSERT_TRUE(waitUntil([&] { return next.done; }, 10000)) << why << ": the next call went out";
            EXPECT_TRUE(next.success) << why;
        }
    }
    EXPECT_TRUE(waitUntil([&] { return platform::TransportRelay::openConnectionCount() <= 3; }))
        << "what the bounded calls held is let go";
}

// A download whose body trickles a byte at a time ends at its own deadline, which no byte
// re-arms, and not before (it is far past an API call's). The clock moves in steps shorter than
// the wait for data, each after a byte came. An error page without end counts against the
// download's cap like a body would, and ends there.
TEST_F(HostileServerTest, DownloadsEndAtTheirDeadlineAndErrorPagesAtTheCap)
{
    HttpResponse trickle = HttpResponse::text(QByteArray(1 << 20, ' '), "application/json");
    trickle.trickleMs = 5;
    server().route("GET", QStringLiteral("/trickle"), [trickle](const HttpRequestRecord &) { return trickle; });
    const QString file = QDir(home()).filePath(QStringLiteral("trickled.bin"));

    HttpClientEngine engine;
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    Reply reply;
    std::atomic<qint64> received{0};
    engine.downloadFileFromUrl(server().url(QStringLiteral("/trickle")), file,
                               [&received](qint64 done, qint64) { received = done; },
                               [&reply](bool ok) {
                                   reply.done = true;
                                   reply.success = ok;
                               },
                               DownloadCap::offlineMapPackage());
    const double step = HttpClientEngine::kSessionTimeout - 1;
    double elapsed = 0;
    while (!reply.done && elapsed < 2 * HttpClientEngine::kDownloadDeadline) {
        const qint64 seen = received;
        ASSERT_TRUE(waitUntil([&] { return reply.done || received > seen; })) << "the body stopped coming";
        platform::Clock::advance(step);
        elapsed += step;
        QCoreApplication::processEvents();
        if (elapsed < HttpClientEngine::kDownloadDeadline) {
            ASSERT_FALSE(reply.done) << "ended after " << elapsed << " s, before the deadline";
        }
    }
    ASSERT_TRUE(waitUntil([&] { return reply.done; }));
    EXPECT_FALSE(reply.success);
    EXPECT_LE(elapsed, HttpClientEngine::kDownloadDeadline + step);
    EXPECT_FALSE(QFile::exists(file));
    platform::Clock::resume();

    HttpResponse errorPage = HttpResponse::text({}, "text/html", 500);
    errorPage.streamedBytes = qint64(200) << 20;
    errorPage.chunked = true;
    server().route("GET", QStringLiteral("/broken"), [errorPage](const HttpRequestRecord &) { return errorPage; });
    const qint64 before = server().bytesWritten();
    std::optional<bool> downloaded;
    engine.downloadFileFromUrl(server().url(QStringLiteral("/broken")), file, {}, [&](bool ok) { downloaded = ok; },
                               DownloadCap::ofBytes(HttpClientEngine::kMaxVoiceBytes));
    ASSERT_TRUE(waitUntil([&] { return downloaded.has_value(); }, 30000));
    EXPECT_FALSE(*downloaded);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_LT(server().bytesWritten() - before, HttpClientEngine::kMaxVoiceBytes + (qint64(16) << 20))
        << "the error page was read past the cap";
}
