/*
 * Drives the HTTP client engine against a server on this machine and checks what a call sends,
 * what its completion is told and what is left on disk. A typical test sets a route, makes the
 * call and polls in waitUntil, which serves the main thread's events, until the completion has set
 * a flag. Routes answered with held() keep the reply back until releaseHeld(), so a test can look
 * at the engine, cancel a call or destroy its owner in the middle of a transfer. An engine takes
 * its base address when it is made, so a test that changes the address setting has to do so before
 * it builds the engine. Session provider, path resolver and shared engine are set through static
 * calls and so outlast a single engine.
 */
#include "Core/Network/NetworkTestFixture.h"

#include "Core/Network/DesUtility.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/NetworkFilePaths.h"
#include "Core/Network/NetworkAssistObject.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Network/ReplyClock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include "support/CategoryLog.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// What a completion delivered. A failed call leaves success false, which is also its starting
// value, so a test has to wait for done before it reads the other fields.
struct Reply
{
    bool done = false;
    bool success = false;
    // Taken inside the completion, because the calling thread can be seen nowhere else.
    bool onMain = false;
    QVariant response;
    // The value the test gave with the call, which the engine hands back so that a caller can tell
    // its requests apart.
    QVariant identifier;
};

// The closure keeps a reference, so the Reply has to outlive the call. A second completion would
// overwrite the first without a trace; tests that care how often they are called count for
// themselves.
HttpClientEngine::IdCompletion recordInto(Reply &reply)
{
    return [&reply](const QVariant &identifier, const QVariant &response, bool success) {
        reply.done = true;
        reply.success = success;
        reply.response = response;
        reply.identifier = identifier;
        reply.onMain = platform::Dispatch::isMainThread();
    };
}

} // namespace

class HttpClientEngineTest : public NetworkTest
{
};

TEST_F(HttpClientEngineTest, GetCarriesItsParametersAndAnswersOnTheMainThread)
{
    // Nulls sit at two depths: "gone" at the top and "n" inside a list element. The expected reply
    // shows that the removal reaches into lists, and that the element itself stays, as an empty
    // map, so list positions do not shift.
    server().routeJson("GET", QStringLiteral("/reqmytracks"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("gone"), QVariant::fromValue(nullptr)},
                                   {QStringLiteral("list"), QVariantList{QVariantMap{{QStringLiteral("n"), QVariant::fromValue(nullptr)}}}}});
    Reply reply;
    HttpClientEngine engine;
    engine.httpRequest(QStringLiteral("reqmytracks"), {{QStringLiteral("b"), 1}, {QStringLiteral("a"), QStringLiteral("x y")}},
                       QStringLiteral("tracks"), false, recordInto(reply));
    ASSERT_TRUE(waitUntil([&] { return reply.done; }));
    EXPECT_TRUE(reply.success);
    EXPECT_TRUE(reply.onMain);
    EXPECT_EQ(reply.identifier, QStringLiteral("tracks"));
    EXPECT_EQ(reply.response, (QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("list"), QVariantList{QVariantMap{}}}}))
        << "the API serializer removes null members";

    // value(0) gives an empty record when no request came, so the comparisons below fail instead
    // of reading past the end of an empty list.
    const HttpRequestRecord received = server().requestsTo(QStringLiteral("/reqmytracks")).value(0);
    // The parameters were given as b, a and leave sorted by key. The space is written as %20, not
    // as a plus sign.
    EXPECT_EQ(received.rawQuery, QByteArray("a=x%20y&b=1"));
    EXPECT_TRUE(received.header("user-agent").contains("; iOS "));
    EXPECT_FALSE(received.header("accept-language").isEmpty());
}

// What reaches the completion for the replies a server may give.
TEST_F(HttpClientEngineTest, RepliesResolveByTypeAndOnlyRealRepliesSucceed)
{
    // The success column says whether a usable reply came, not whether the server agreed: status
    // 500 with errCode 7 succeeds, while the same status with a body that has no errCode fails.
    struct Case { HttpResponse response; bool wantSuccess; QVariant want; const char *why; };
    // Twelve bytes: the eight of the PNG signature and the four of "rest". The count is given by
    // hand and has to follow any change of the literal.
    const QByteArray png("\x89PNG\r\n\x1a\nrest", 12);
    // The padding makes the body more than 4000 bytes long, so a cut after 100 falls well inside
    // it and the transfer ends with most of the body still owed.
    HttpResponse cut = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("pad"), QString(4000, u'x')}});
    cut.cutAfter = 100;
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 7}}, 500), true,
         QVariantMap{{QStringLiteral("errCode"), 7}}, "a 5xx carrying the envelope is a reply"},
        {HttpResponse::text(R"({"errCode":0,"x":null})", "text/html"), true,
         QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("x"), QVariant::fromValue(nullptr)}},
         "JSON served as HTML is parsed, nulls kept"},
        {HttpResponse::text(png, "image/png"), true, QVariant(png), "media types come as raw bytes"},
        {HttpResponse::text("<html>ok</html>", "text/html"), true, QVariant(QByteArray("<html>ok</html>")),
         "a 2xx page comes as bytes for the envelope to refuse"},
        {HttpResponse::text("42", "text/plain"), true, QVariant(42LL), "a bare JSON number"},
        {HttpResponse::text(" ", "application/json"), true, QVariant(), "a single space is empty"},
        {HttpResponse::text("<html>Bad Gateway</html>", "text/html", 502), false, QVariant(), "an error page fails"},
        {HttpResponse::text("", "application/json", 503), false, QVariant(), "an empty 5xx fails"},
        {HttpResponse::json(QVariantMap{{QStringLiteral("error"), 1}}, 500), false, QVariant(),
         "a 5xx without the envelope fails"},
        {cut, false, QVariant(), "a body cut short fails"},
    };
    HttpClientEngine engine;
    int index = 0;
    for (const Case &c : cases) {
        // Each case has a path of its own, "/case0", "/case1" and so on, so no route is replaced
        // while the loop runs. Routes are named with the leading slash and the engine takes the
        // path without it, hence mid(1) in the call.
        const QString path = QStringLiteral("/case%1").arg(index++);
        server().route("GET", path, [response = c.response](const HttpRequestRecord &) { return response; });
        Reply reply;
        engine.httpRequest(path.mid(1), {}, {}, false, recordInto(reply));
        ASSERT_TRUE(waitUntil([&] { return reply.done; })) << c.why;
        EXPECT_EQ(reply.success, c.wantSuccess) << c.why;
        // A bare number is compared by its value, so the check does not depend on which numeric
        // type the parser chose for 42. Everything else has to match as a variant.
        if (c.want.typeId() == QMetaType::LongLong)
            EXPECT_EQ(reply.response.toLongLong(), c.want.toLongLong()) << c.why;
        else
            EXPECT_EQ(reply.response, c.want) << c.why;
    }
}

// Once the request has left, the server has the headers' clock to begin its answer, however
// long the wait for data would allow. The server holding the request does not yet mean the
// reply's clock has heard that it left (that crosses from Qt's network thread): the driven
// clock moves only once the header wait has begun.
TEST_F(HttpClientEngineTest, ASilentServerTimesOutWhenItsHeadersDoNotComeInTime)
{
    // The reply is held and this test does not release it, so the server has the whole request and
    // yet sends no header.
    server().route("GET", QStringLiteral("/slow"), [](const HttpRequestRecord &) { return HttpResponse::json({}).held(); });
    // From here the clock stands still until the test advances it, so the timeout is crossed
    // without waiting for it in real time.
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    HttpClientEngine engine;
    Reply reply;
    // requestsSent is a running count that earlier requests have raised too, so only its growth
    // tells anything. It has to be read before the call: read afterwards, it could already include
    // this request, and the wait for a higher number would not end.
    const quint64 sentBefore = platform::ReplyClock::seen().requestsSent;
    engine.httpRequest(QStringLiteral("slow"), {}, {}, false, recordInto(reply));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return platform::ReplyClock::seen().requestsSent > sentBefore; }));
    // The test means something only while the header wait is the shorter one. Were it not, the
    // wait for data would end the call first and the outcome would look the same.
    ASSERT_LT(platform::ReplyClock::kHeaderTimeout, HttpClientEngine::kRequestTimeout);
    // Stops one second short of the limit, and the later step of two lands one second past it.
    // Events are served in between, so that a timer firing too early would show before the check.
    platform::Clock::advance(platform::ReplyClock::kHeaderTimeout - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(reply.done);
    platform::Clock::advance(2);
    ASSERT_TRUE(waitUntil([&] { return reply.done; }));
    EXPECT_FALSE(reply.success);
}

TEST_F(HttpClientEngineTest, ABurstOfThirtyRunsTenAtATimeAndUploadsOneAtATime)
{
    // The reply is held and carries the request's own number back, so the server sees how many
    // calls are under way at once.
    server().route("GET", QStringLiteral("/burst"), [](const HttpRequestRecord &r) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("n"), r.queryValue(QStringLiteral("n")).value_or(QString()).toInt()}}).held();
    });
    HttpClientEngine engine;
    QList<int> finished;
    for (int i = 0; i < 30; ++i) {
        // The loop index is passed as the identifier, which lets the completion record the request
        // it belongs to. Failures are not recorded and would show as a round that does not reach
        // its ten.
        engine.httpRequest(QStringLiteral("burst"), {{QStringLiteral("n"), i}}, i, false,
                           [&finished](const QVariant &id, const QVariant &, bool success) {
                               if (success)
                                   finished << id.toInt();
                           });
    }
    // Each round finds ten calls at the server and lets them finish, and the next ten move up.
    // apiOperationCount takes in the waiting calls as well as the running ones, so it reads 30,
    // then 20, then 10, while the running count stays at 10.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 10; })) << round;
        // The server holding ten does not yet prove a limit, since an eleventh request might be on
        // its way. The pause gives it time to arrive before the count is taken again.
        QThread::msleep(50);
        QCoreApplication::processEvents();
        EXPECT_EQ(server().heldCount(), 10) << round;
        EXPECT_EQ(engine.runningApiOperationCount(), 10) << round;
        EXPECT_EQ(engine.apiOperationCount(), 30 - 10 * round) << round;
        const int before = int(finished.size());
        server().releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return finished.size() == before + 10; })) << round;
    }
    // The highest number held at any moment, which would also catch a short excess between two of
    // the checks above.
    EXPECT_EQ(server().maxHeldCount(), 10);
    EXPECT_EQ(finished.size(), 30);
    // The ten calls of a batch may finish in any order, so the first ten results are sorted before
    // looking at them. What is compared is the lowest: request 0 has to be among the first batch.
    QList<int> sortedFirst = finished.mid(0, 10);
    std::sort(sortedFirst.begin(), sortedFirst.end());
    EXPECT_EQ(sortedFirst.front(), 0) << "requests start in the order they were queued";

    server().route("POST", QStringLiteral("/f/upfile"), [](const HttpRequestRecord &) {
        return HttpResponse::text("9", "text/plain").held();
    });
    // Counts only the uploads that were answered with id 9: the comparison yields 1 or 0, and that
    // is added.
    int uploaded = 0;
    for (int i = 0; i < 3; ++i)
        engine.uploadFileData("bytes", 4, 0, [&](qint64 fileId) { uploaded += fileId == 9; }, {});
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // As with the burst, a second upload gets time to show itself before the count is checked
    // again.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(server().heldCount(), 1);
    // Releasing the one held upload lets it finish, and only then may the next reach the server,
    // so the count of finished uploads has to go up by exactly one in each turn.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
        server().releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return uploaded == i + 1; }));
    }
}

TEST_F(HttpClientEngineTest, CancelPreviousCancelsOnlyGetsOfTheSamePath)
{
    server().route("GET", QStringLiteral("/reqmytracks"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    server().route("POST", QStringLiteral("/reqmytracks"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    HttpClientEngine engine;
    Reply first, second;
    bool postDone = false, postSuccess = false;
    // The fourth argument asks the engine to cancel earlier calls of this path. For the first call
    // there is nothing to cancel; it matters for the second GET below.
    engine.httpRequest(QStringLiteral("reqmytracks"), {}, 1, true, recordInto(first));
    engine.postRequestToInterface(QStringLiteral("reqmytracks"), QVariantMap{{QStringLiteral("k"), 1}}, {}, 5,
                                  [&](qint64 tag, const QVariant &, bool success) {
                                      postDone = tag == 5;
                                      postSuccess = success;
                                  });
    // Both calls have to be at the server before the second GET goes out, so that the cancelling
    // meets a GET and a POST that are really in flight.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 2; }));
    engine.httpRequest(QStringLiteral("reqmytracks"), {}, 2, true, recordInto(second));
    ASSERT_TRUE(waitUntil([&] { return first.done; }));
    EXPECT_FALSE(first.success);
    // At least two, not exactly two: the server may still count the held reply of the cancelled
    // GET, whose client is gone. The total of three requests shows that the second GET has
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() >= 2 && server().requests().size() == 3; }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return second.done && postDone; }));
    EXPECT_TRUE(second.success);
    EXPECT_TRUE(postSuccess) << "a POST of the same path is not cancelled";
    // The GET and the POST travel on two connections, so either may reach the server first.
    const auto received = server().requestsTo(QStringLiteral("/reqmytracks"));
    const auto post = std::find_if(received.begin(), received.end(),
                                   [](const HttpRequestRecord &r) { return r.method == "POST"; });
    ASSERT_NE(post, received.end());
    EXPECT_EQ(post->json(), (QVariantMap{{QStringLiteral("k"), 1}}));
}

TEST_F(HttpClientEngineTest, UploadThenDownloadTheSameFile)
{
    // The sixteen bytes are four of a JPEG start, eleven of text and the literal's closing zero
    // byte. Repeated 500 times they make 8000 bytes with zeros inside, so code that treated the
    // data as a C string would lose most of it.
    const QByteArray picture = QByteArray("\xff\xd8\xff\xe0 jpeg body ", 16).repeated(500);
    HttpClientEngine engine;
    // Starts at -1 because 0 is what a failed upload answers. Waiting for fileId >= 0 therefore
    // ends on either outcome and leaves the judgement to the check after it.
    qint64 fileId = -1;
    qint64 lastSent = 0, toSend = 0;
    engine.uploadFileData(picture, 0, 0, [&](qint64 id) { fileId = id; },
                          [&](qint64 sent, qint64 total) { lastSent = sent; toSend = total; });
    ASSERT_TRUE(waitUntil([&] { return fileId >= 0; }));
    // The id has to lie above 4294967296, so that the downloads below would ask for a wrong file
    // if it passed through a 32-bit integer anywhere on the way.
    ASSERT_GT(fileId, qint64(1) << 32);
    EXPECT_EQ(lastSent, toSend);

    const HttpRequestRecord upload = server().requestsTo(QStringLiteral("/f/upfile")).value(0);
    const HttpRequestRecord::Part *part = upload.part(QStringLiteral("Filedata"));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->fileName, QStringLiteral("image.jpg"));
    EXPECT_EQ(part->contentType, QStringLiteral("image/jpg"));
    EXPECT_EQ(upload.parts.last().name, QStringLiteral("Filedata")) << "the file part comes last";
    ASSERT_TRUE(upload.part(QStringLiteral("upParams")));
    // The part travels encrypted, so it is decrypted with the same utility and compared as plain
    // text.
    EXPECT_EQ(DesUtility::decryptStr(QString::fromUtf8(upload.part(QStringLiteral("upParams"))->data)), QStringLiteral("0"));
    EXPECT_FALSE(upload.part(QStringLiteral("authCode"))) << "uploads carry no authentication block";

    // Into memory.
    server().route("GET", QStringLiteral("/f/dn1"), [this](const HttpRequestRecord &r) {
        // The file is looked up by the id the request really carried, so a wrongly written id gets
        // the 404 page instead of the picture.
        const auto [id, spec] = fileOfDownload(r);
        const auto data = server().file(id);
        return data ? HttpResponse::text(*data, "image/jpeg") : HttpResponse::text("<html>404</html>", "text/html", 404);
    });
    QVariant data;
    bool done = false;
    engine.downloadFileOfID(fileId, 21, {}, [&](qint64 id, int spec, const QVariant &response) {
        // Turns true only when both id and spec come back as they were given. A mix-up shows as a
        // wait that runs out.
        done = id == fileId && spec == 21;
        data = response;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(data.toByteArray(), picture);
    EXPECT_EQ(fileOfDownload(server().requestsTo(QStringLiteral("/f/dn1")).value(0)), std::make_pair(fileId, 21));

    // Into the managed path.
    const QString folder = QDir(home()).filePath(QStringLiteral("Documents/pictures"));
    // The resolver is set through a static call and may be asked after this scope has ended, so
    // the folder is captured by value. It turns file id, type and spec into the path that the
    // overload without a memory result writes to.
    HttpClientEngine::setManagedPathResolver([folder](qint64 id, int type, int spec) {
        return QDir(folder).filePath(QStringLiteral("p%1_%2_%3.jpg").arg(id).arg(type).arg(spec));
    });
    QString path;
    done = false;
    // Mind the argument order: this overload takes the id, then the type, then the spec, while the
    // one that answers with bytes takes the id and then the spec. Both type and spec are integers,
    // so a swap would compile.
    engine.downloadFileOfID(fileId, 0, 21, {}, [&](qint64, int, const QString &p) { path = p; done = true; },
                            DownloadCap::fileOfType(0));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(stored.readAll(), picture);

    // A file the server does not have: failure, and no file left behind.
    done = false;
    // A start value that is not empty, so the check for an empty path proves that the completion
    // handed one over.
    path = QStringLiteral("unset");
    engine.downloadFileOfID(fileId + 1, 0, 21, {}, [&](qint64, int, const QString &p) { path = p; done = true; },
                            DownloadCap::fileOfType(0));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(path.isEmpty());
    // The one file is the picture stored before; the failed download added nothing beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST_F(HttpClientEngineTest, UploadsAnswerFileIdsFromTheirReplies)
{
    // File name and media type depend on the upload's type alone: 1 and 3 share a name but differ
    // in media type. The answer does not tell why an upload failed, since unreadable text with
    // status 200 and an error page both give 0. The id 8589934695 is twice 4294967296 plus 103, so
    // cutting it to 32 bits would give 103.
    struct Case { int type; HttpResponse reply; qint64 want; QString fileName, mime; const char *why; };
    const Case cases[] = {
        {1, HttpResponse::text("12345", "text/plain"), 12345, "fileNameTemp", "audio/amr", "digits as text"},
        {3, HttpResponse::text("abc", "text/plain"), 0, "fileNameTemp", "file/metaData", "letters give 0"},
        {2, HttpResponse::text("8589934695", "application/json"), 8589934695LL, "vedio.mp4", "vedio/mp4", "a JSON number"},
        {0, HttpResponse::text("<html>500</html>", "text/html", 500), 0, "image.jpg", "image/jpg", "an error page"},
    };
    HttpClientEngine engine;
    for (const Case &c : cases) {
        server().route("POST", QStringLiteral("/f/upfile"), [reply = c.reply](const HttpRequestRecord &) { return reply; });
        // Clears what the previous case sent, so that the first recorded request below is this
        // case's upload.
        server().clearRequests();
        qint64 fileId = -1;
        engine.uploadFileData("data", c.type, 0, [&](qint64 id) { fileId = id; }, {});
        ASSERT_TRUE(waitUntil([&] { return fileId >= 0; })) << c.why;
        EXPECT_EQ(fileId, c.want) << c.why;
        const auto *part = server().requests().value(0).part(QStringLiteral("Filedata"));
        ASSERT_TRUE(part) << c.why;
        EXPECT_EQ(part->fileName, c.fileName) << c.why;
        EXPECT_EQ(part->contentType, c.mime) << c.why;
    }

    bool called = false;
    // There is no wait between the call and the check: with empty data the completion runs before
    // uploadFileData returns, and the null result means that there is no operation to cancel. A
    // caller has to be ready for both.
    EXPECT_EQ(engine.uploadFileData({}, 0, 0, [&](qint64 id) { called = id == 0; }, {}), nullptr);
    EXPECT_TRUE(called) << "no bytes: 0 at once, nothing sent";
}

TEST_F(HttpClientEngineTest, DownloadsOfTheSameFileAndSpecShareOneTransfer)
{
    const qint64 id = server().addFile("picture bytes", "image/jpeg");
    server().route("GET", QStringLiteral("/f/dn1"), [this](const HttpRequestRecord &r) {
        return HttpResponse::text(server().file(fileOfDownload(r).first).value_or(QByteArray()), "image/jpeg").held();
    });
    HttpClientEngine engine;
    QStringList calls;
    int firstProgress = 0, secondProgress = 0;
    // Builds one recorder per caller. The name is kept as a bare pointer, which holds because the
    // names passed are string literals and live as long as the program.
    auto completion = [&calls](const char *who) {
        return [&calls, who](qint64, int spec, const QVariant &data) {
            calls << QStringLiteral("%1:%2:%3").arg(QLatin1String(who)).arg(spec).arg(QString::fromUtf8(data.toByteArray()));
        };
    };
    engine.downloadFileOfID(id, 21, [&](qint64, int, qint64, qint64) { ++firstProgress; }, completion("a"));
    engine.downloadFileOfID(id, 21, [&](qint64, int, qint64, qint64) { ++secondProgress; }, completion("b"));
    engine.downloadFileOfID(id, 0, {}, completion("c"));
    // Three calls make two requests: "a" and "b" agree in id and spec and share one, while "c"
    // asks for spec 0 and gets its own.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 2; }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 3; }));
    // The shared transfer answers its callers in the order they asked. "c" is checked apart from
    // them, because its own transfer may finish before or after theirs.
    EXPECT_EQ(calls.filter(QStringLiteral(":21:")), (QStringList{"a:21:picture bytes", "b:21:picture bytes"}));
    EXPECT_TRUE(calls.contains(QStringLiteral("c:0:picture bytes")));
    EXPECT_GT(firstProgress, 0);
    // A caller that joins a running transfer gets the result but no progress: the progress
    // callback of the first one is the one in use.
    EXPECT_EQ(secondProgress, 0);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/dn1")).size(), 2);

    engine.downloadFileOfID(id, 21, {}, completion("d"));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 4; }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/dn1")).size(), 3) << "a finished transfer is not reused";

    bool zeroDone = false;
    // The completion runs before the call returns, and it is given spec 0, not the 21 that was
    // asked for.
    engine.downloadFileOfID(0, 21, {}, [&](qint64 fileId, int spec, const QVariant &data) {
        zeroDone = fileId == 0 && spec == 0 && !data.isValid();
    });
    EXPECT_TRUE(zeroDone) << "file id 0 fails at once";
}

TEST_F(HttpClientEngineTest, FileDownloadsLeaveNoPartialFile)
{
    const QByteArray track(20000, 't');
    server().route("GET", QStringLiteral("/cut"), [track](const HttpRequestRecord &) {
        HttpResponse response = HttpResponse::text(track, "application/octet-stream");
        // The body is 20000 bytes long, so a quarter of it arrives before the connection ends.
        response.cutAfter = 5000;
        return response;
    });
    server().route("GET", QStringLiteral("/whole"), [track](const HttpRequestRecord &) {
        return HttpResponse::text(track, "application/octet-stream");
    });
    server().route("GET", QStringLiteral("/held"), [track](const HttpRequestRecord &) {
        return HttpResponse::text(track, "application/octet-stream").held();
    });
    HttpClientEngine engine;
    // All four downloads aim at this one path. The failing ones come first, because their checks
    // that no file exists would mean nothing once the good download had put one there.
    const QString target = QDir(home()).filePath(QStringLiteral("Documents/tracks/t.gpx"));

    std::optional<bool> result;
    engine.downloadFileFromUrl(server().url(QStringLiteral("/cut")), target, {}, [&](bool ok) { result = ok; },
                               DownloadCap::trackArchive());
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result) << "a download cut in the middle fails";
    EXPECT_FALSE(QFile::exists(target));
    // Hidden files are listed too, so a temporary with a hidden name would be noticed.
    EXPECT_TRUE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no temporary left";

    result.reset();
    engine.downloadFileFromUrl(server().url(QStringLiteral("/missing")), target, {}, [&](bool ok) { result = ok; },
                               DownloadCap::trackArchive());
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result) << "an error page is not the file";
    EXPECT_FALSE(QFile::exists(target));

    result.reset();
    auto task = engine.downloadFileFromUrl(server().url(QStringLiteral("/held")), target, {}, [&](bool ok) { result = ok; },
                               DownloadCap::trackArchive());
    // The cancelling has to meet a transfer that is under way, so the test first waits until the
    // server holds its request.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    task->cancel();
    // The reply is let go after the cancel and given time to arrive, so that a callback still
    // connected would be caught. A cancelled download stays silent, unlike an API call cancelled
    // by tag or by a later GET, which reports failure.
    server().releaseHeld();
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value()) << "a cancelled download calls nothing";
    EXPECT_FALSE(QFile::exists(target));

    result.reset();
    engine.downloadFileFromUrl(server().url(QStringLiteral("/whole")), target, {}, [&](bool ok) { result = ok; },
                               DownloadCap::trackArchive());
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), track);
}

TEST_F(HttpClientEngineTest, AnEnvironmentSwitchReachesEnginesMadeAfterIt)
{
    LoopbackHttpServer other;
    ASSERT_TRUE(other.listen());
    // Both servers answer the same, so a ping succeeds wherever it lands and the request counts
    // alone tell which server got it.
    for (LoopbackHttpServer *s : {&server(), &other})
        s->routeJson("GET", QStringLiteral("/ping"), QVariantMap{{QStringLiteral("errCode"), 0}});

    // The wait is checked with EXPECT_TRUE because a fatal assertion returns without a value,
    // which a lambda that returns bool cannot do.
    auto ping = [](HttpClientEngine &engine) {
        Reply reply;
        engine.httpRequest(QStringLiteral("ping"), {}, {}, false, recordInto(reply));
        EXPECT_TRUE(waitUntil([&] { return reply.done; }));
        return reply.success;
    };
    // This ping makes sure that the shared engine exists, with the first server as its base,
    // before the environment is switched.
    ASSERT_TRUE(ping(HttpClientEngine::shareClientEngine()));
    pointEnvironmentAt(other);
    ASSERT_TRUE(ping(HttpClientEngine::shareClientEngine()));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/ping")).size(), 2) << "a running engine keeps its base";
    EXPECT_EQ(other.requests().size(), 0);

    // Drops the shared engine, so the next use builds another. The two pings that reach the second
    // server are one from that engine and one from the engine made directly.
    HttpClientEngine::resetInstance();
    ASSERT_TRUE(ping(HttpClientEngine::shareClientEngine()));
    HttpClientEngine fresh;
    ASSERT_TRUE(ping(fresh));
    EXPECT_EQ(other.requestsTo(QStringLiteral("/ping")).size(), 2) << "the next engines use the new base";
}

TEST_F(HttpClientEngineTest, CancellingByTagAndReleasingAnOwnerEndTheirRequests)
{
    server().route("POST", QStringLiteral("/save"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    HttpClientEngine engine;
    QList<qint64> failedTags;
    // Tag 1 is used twice, to show that a tag names a group of calls and that cancelling it ends
    // every one of them.
    for (qint64 tag : {1, 2, 1})
        engine.postRequestToInterface(QStringLiteral("save"), {}, {{QStringLiteral("q"), 1}}, tag,
                                      [&](qint64 t, const QVariant &, bool success) { if (!success) failedTags << t; });
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 3; }));
    EXPECT_EQ(server().requests().value(0).rawQuery, QByteArray("q=1"));
    engine.cancelRequestWithTag(1);
    ASSERT_TRUE(waitUntil([&] { return failedTags.size() == 2; }));
    // Two failures, both with tag 1: the call with tag 2 goes on waiting at the server.
    EXPECT_EQ(failedTags, (QList<qint64>{1, 1}));

    // A request object's engine goes with it; its callbacks report failure once the owner is gone, never success.
    bool ownerDone = false, ownerSuccess = true;
    {
        // The two flags stand outside this block because the completion runs after the owner is
        // gone. ownerSuccess starts as true, so finding it false proves that the completion wrote
        // it.
        NetworkAssistObject owner;
        owner.httpClient().httpRequest(QStringLiteral("save"), {}, {}, false,
                                       [&](const QVariant &, const QVariant &, bool success) {
                                           ownerDone = true;
                                           ownerSuccess = success;
                                       });
        ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 4 || server().requests().size() == 4; }));
    }
    EXPECT_FALSE(ownerDone) << "never told inside the owner's destructor";
    ASSERT_TRUE(waitUntil([&] { return ownerDone; }));
    EXPECT_FALSE(ownerSuccess);
    // The call with tag 2 is still held. It has to be seen out here, since its completion refers
    // to failedTags, which is declared after the engine and so is destroyed before it.
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return engine.apiOperationCount() == 0; }));
}

// The owner goes while its reply, already in, waits for a worker to be read: the call still
// hears its failure, once, never success. The global queues are held full meanwhile.
TEST_F(HttpClientEngineTest, AnOwnerReleasedWhileItsReplyIsReadStillHearsOfIt)
{
    server().route("GET", QStringLiteral("/save"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    });
    const int workers = QThread::idealThreadCount(); // the global queues' size
    // "entered" counts the workers that have started, "release" keeps them blocked. With one
    // blocking task per worker, no worker is left to read a reply.
    QSemaphore entered, release;
    // A failed assertion returns from the test at once. The guard then frees the workers, which
    // would otherwise stay blocked on a semaphore that no longer exists; it is declared after the
    // semaphores so that it runs before they are destroyed.
    auto letGo = qScopeGuard([&] { release.release(workers); });
    for (int i = 0; i < workers; ++i)
        platform::Dispatch::async(platform::QueuePriority::Low, [&] {
            entered.release();
            release.acquire();
        });
    ASSERT_TRUE(waitUntil([&] { return entered.available() == workers; }));

    // Counts instead of setting a flag, since a second completion is one of the faults this test
    // looks for.
    int calls = 0;
    bool ownerSuccess = true;
    {
        NetworkAssistObject owner;
        // A weak pointer lets the test watch the operation without keeping it alive. A shared one
        // would hold it past its owner and change the very case under test.
        const std::weak_ptr<HQHTTPRequestOperation> call = owner.httpClient().httpRequest(
            QStringLiteral("save"), {}, {}, false, [&](const QVariant &, const QVariant &, bool success) {
                ++calls;
                ownerSuccess = success;
            });
        ASSERT_TRUE(waitUntil([&] {
            // Status 200 says that the reply has arrived, and still executing says that it has not
            // been read. Both together mark the moment at which the owner should go. lock() gives
            // null once the operation is gone, so it is checked first.
            const auto op = call.lock();
            return op && op->statusCode() == 200 && op->isExecuting();
        })) << "the reply is in, its reading waits";
    }
    // The workers are freed by hand on the next line, after the owner's block has ended, so the
    // guard is called off. Freeing them earlier would let the reply be read while the owner still
    // lived.
    letGo.dismiss();
    release.release(workers);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    EXPECT_FALSE(ownerSuccess);
    // Just serves events for 100 ms, so that a second completion has time to come.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientEngineTest, OutsideRequestsAddTheirHeaderFields)
{
    // Echoes the header and the raw query, so the test can read from the reply what was sent.
    server().route("GET", QStringLiteral("/geo"), [](const HttpRequestRecord &r) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("key"), QString::fromUtf8(r.header("x-key"))},
                                              {QStringLiteral("q"), QString::fromUtf8(r.rawQuery)}});
    });
    QVariant response;
    bool done = false, onMain = false;
    QNetworkRequest request(QUrl(server().url(QStringLiteral("/geo"))));
    request.setRawHeader("X-Key", "a");
    HttpClientEngine::httpGetRequest(request, {{QStringLiteral("X-Key"), QStringLiteral("b")}},
                                     [&](const QVariant &r, bool success) {
                                         // done takes over the success flag, so a failed call
                                         // shows as a wait that runs out. The order of these lines
                                         // does not matter: completion and polling share the main
                                         // thread, so the test cannot see done before the callback
                                         // has finished.
                                         done = success;
                                         response = r;
                                         onMain = platform::Dispatch::isMainThread();
                                     });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(response.toMap().value(QStringLiteral("key")), QStringLiteral("a,b")) << "added, not replaced";

    done = false;
    HttpClientEngine::getRequestToHost(server().url(QStringLiteral("/geo")), {{QStringLiteral("city"), QStringLiteral("成都")}}, {},
                                       [&](const QVariant &r, bool success) { done = success; response = r; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // The value is sent as UTF-8, percent-encoded: three bytes for each of the two characters, six
    // escapes in all.
    EXPECT_EQ(response.toMap().value(QStringLiteral("q")), QStringLiteral("city=%E6%88%90%E9%83%BD"));
}

TEST_F(HttpClientEngineTest, CallsFromAWorkerThreadAnswerOnTheMainThread)
{
    server().routeJson("GET", QStringLiteral("/ping"), QVariantMap{{QStringLiteral("errCode"), 0}});
    Reply reply;
    // The call starts on a worker, but the completion writes reply on the main thread, where the
    // test also polls it, so no lock is needed.
    platform::Dispatch::async(platform::QueuePriority::Default, [&] {
        HttpClientEngine::shareClientEngine().httpRequest(QStringLiteral("ping"), {}, {}, false, recordInto(reply));
    });
    ASSERT_TRUE(waitUntil([&] { return reply.done; }));
    EXPECT_TRUE(reply.success);
    EXPECT_TRUE(reply.onMain);
}

TEST_F(HttpClientEngineTest, ARawSessionPostKeepsItsBodyAndCarriesTheSessionCodeInAHeader)
{
    server().routeJson("POST", QStringLiteral("/feedbackNew"), QVariantMap{{QStringLiteral("errCode"), 0}});
    // Holds a space, a plus sign and a finished escape. Encoding the body again, or decoding it,
    // would change at least one of them.
    const QByteArray body("content = a+b%3D");
    std::optional<bool> answered;
    HttpClientEngine engine;
    engine.sessionPostRequest(QStringLiteral("feedbackNew"), body, QStringLiteral("application/x-www-form-urlencoded"),
                              {{QStringLiteral("authCode"), QStringLiteral("c0de")}, {QStringLiteral("userId"), 7}},
                              [&](const QVariant &, bool success) { answered = success; });
    ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
    EXPECT_TRUE(*answered);
    const HttpRequestRecord received = server().requestsTo(QStringLiteral("/feedbackNew")).value(0);
    EXPECT_EQ(received.body, body) << "sent byte for byte";
    // Of the two parameters only userId is left in the query: authCode is taken out and sent as a
    // header instead.
    EXPECT_EQ(received.rawQuery, QByteArray("userId=7"));
    EXPECT_EQ(received.header("authCode"), QByteArray("c0de"));
    EXPECT_EQ(received.header("cache-control"), QByteArray("no-store"));

    // Over plain HTTP to another machine the session code is never sent.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://192.0.2.10/"), kBaseUrlSetting);
    // A new engine is needed, because the one above was built before the setting changed and keeps
    // its base.
    HttpClientEngine remote;
    // Without the reset, the answer of the first call would end the next wait at once.
    answered.reset();
    remote.sessionPostRequest(QStringLiteral("feedbackNew"), body, QString(), {{QStringLiteral("authCode"), QStringLiteral("c0de")}},
                              [&](const QVariant &, bool success) { answered = success; });
    ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
    EXPECT_FALSE(*answered);
}

// Each kind of transfer may bring its cap and no byte more, announced or not; past it the
// transfer fails, keeps nothing and leaves what was there before.
TEST_F(HttpClientEngineTest, RepliesAndDownloadsOneBytePastTheirCapFailAndKeepNothing)
{
    struct Case
    {
        const char *why;
        qint64 size;
        // Whether the reply states its size ahead. When it does not, passing the cap can be
        // noticed only by counting the bytes as they come.
        bool announced;
        bool wantSuccess;
    };
    const qint64 api = HttpClientEngine::kMaxApiReplyBytes;
    const Case apiCases[] = {
        {"an API reply of its cap", api, true, true},
        {"an API reply one byte past its cap", api + 1, true, false},
        {"an unannounced API reply one byte past its cap", api + 1, false, false},
    };
    HttpClientEngine engine;
    for (const Case &c : apiCases) {
        server().route("GET", QStringLiteral("/big"), [c](const HttpRequestRecord &) {
            // A run of one letter is no JSON, so the engine hands it on as raw bytes and its size
            // can be compared directly.
            HttpResponse response = HttpResponse::text(QByteArray(c.size, 'x'), "text/plain");
            response.unannounced = !c.announced;
            return response;
        });
        Reply reply;
        engine.httpRequest(QStringLiteral("big"), {}, {}, false, recordInto(reply));
        ASSERT_TRUE(waitUntil([&] { return reply.done; }, 20000)) << c.why;
        EXPECT_EQ(reply.success, c.wantSuccess) << c.why;
        // On failure the response has to hold no bytes at all, not the part that had come before
        // the cap.
        EXPECT_EQ(reply.response.toByteArray().size(), c.wantSuccess ? c.size : 0) << c.why;
    }

    // Pictures held in memory.
    const qint64 picture = HttpClientEngine::kMaxPictureBytes;
    for (const Case &c : {Case{"a picture of its cap", picture, true, true},
                          Case{"a picture one byte past its cap", picture + 1, false, false}}) {
        const qint64 fileId = server().addFile(QByteArray(c.size, 'p'), "image/jpeg");
        server().route("GET", QStringLiteral("/f/dn1"), [this, c](const HttpRequestRecord &request) {
            HttpResponse response = HttpResponse::text(*server().file(fileOfDownload(request).first), "image/jpeg");
            response.unannounced = !c.announced;
            return response;
        });
        // Tells "not called yet" from "called with an invalid value", which is how a failed
        // picture download may answer.
        std::optional<QVariant> data;
        engine.downloadFileOfID(fileId, 0, {}, [&](qint64, int, const QVariant &response) { data = response; });
        ASSERT_TRUE(waitUntil([&] { return data.has_value(); }, 20000)) << c.why;
        EXPECT_EQ(data->toByteArray().size(), c.wantSuccess ? c.size : 0) << c.why;
    }

    // Streamed to disk, over a file that was there before.
    const QString target = QDir(home()).filePath(QStringLiteral("Documents/voice/v.amr"));
    // QFile does not create folders, and the earlier copy is written here before the engine has
    // touched the path.
    QDir().mkpath(QFileInfo(target).path());
    const qint64 voice = HttpClientEngine::kMaxVoiceBytes;
    const Case diskCases[] = {
        {"a download one byte past its cap", voice + 1, true, false},
        {"an unannounced download one byte past its cap", voice + 1, false, false},
        {"a download of its cap", voice, false, true},
    };
    for (const Case &c : diskCases) {
        {
            // Put back for each case, so none depends on what the one before it left. The block
            // closes the file, which writes its bytes out before the download starts.
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the earlier copy");
        }
        server().route("GET", QStringLiteral("/voice"), [c](const HttpRequestRecord &) {
            HttpResponse response = HttpResponse::text(QByteArray(c.size, 'v'), "audio/amr");
            response.unannounced = !c.announced;
            return response;
        });
        std::optional<bool> result;
        engine.downloadFileFromUrl(server().url(QStringLiteral("/voice")), target, {}, [&](bool ok) { result = ok; },
                                   DownloadCap::ofBytes(voice));
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20000)) << c.why;
        EXPECT_EQ(*result, c.wantSuccess) << c.why;
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.why;
        // The earlier copy is 16 bytes long, so this size after a failure means that the old file
        // is still in place and that the new data did not go into it.
        EXPECT_EQ(kept.size(), c.wantSuccess ? c.size : qint64(16)) << c.why << ": the earlier copy stays on failure";
        EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.why << ": no temporary left";
    }
}

// The session's code, under whatever name, goes to no server but over TLS or on this machine;
// the engine refuses the rest before sending, for API calls, upload forms and downloads.
TEST_F(HttpClientEngineTest, TheSessionCodeNeverTravelsOverPlainHttp)
{
    // The slash and the plus sign change when percent-encoded, so the code has two written forms,
    // and the log is searched for both at the end.
    const QString code = QStringLiteral("s3ss/0n+c0de");
    NetworkSession::setProvider([code] {
        NetworkSessionState state;
        state.hasLoggedIn = true;
        state.storedUserId = 7;
        state.authCode = code;
        return state;
    });
    // The provider is shared by the whole process, so it is cleared even when an assertion ends
    // the test early; otherwise later tests would run logged in.
    const auto restore = qScopeGuard([] { NetworkSession::setProvider({}); });
    server().routeJson("*", QStringLiteral("/call"), QVariantMap{{QStringLiteral("errCode"), 0}});
    server().route("GET", QStringLiteral("/file"), [](const HttpRequestRecord &) { return HttpResponse::text("data"); });
    testing_support::CategoryLog log("pendari.network");

    // Over loopback the code goes where the call puts it, the query of a GET too.
    {
        HttpClientEngine engine;
        Reply reply;
        engine.httpRequest(QStringLiteral("call"), NSParameterHelper::basicParameterWithAuthInfo(true), {}, false,
                           recordInto(reply));
        ASSERT_TRUE(waitUntil([&] { return reply.done; }));
        EXPECT_TRUE(reply.success);
        EXPECT_EQ(server().requestsTo(QStringLiteral("/call")).value(0).queryValue(QStringLiteral("authCode")), code);
    }

    // "0.0.0.0" is no loopback address by its name, yet it reaches this machine: anything the
    // check lets through lands on the test server.
    server().clearRequests();
    // Both bases are set to this address before the next engine is built: one for calls, one with
    // "f/" for uploads.
    const QString plain = QStringLiteral("http://0.0.0.0:%1/").arg(server().port());
    platform::UserDefaults::standardUserDefaults().setObject(plain, kBaseUrlSetting);
    platform::UserDefaults::standardUserDefaults().setObject(plain + QStringLiteral("f/"), kUploadBaseUrlSetting);
    HttpClientEngine engine;
    // Runs one attempt and expects a failure. A timed-out wait leaves this lambda, not the test,
    // so the attempts after it still run.
    auto refused = [&](const char *why, const std::function<void(Reply &)> &send) {
        Reply reply;
        send(reply);
        ASSERT_TRUE(waitUntil([&] { return reply.done; })) << why;
        EXPECT_FALSE(reply.success) << why;
    };
    refused("in a GET query", [&](Reply &reply) {
        engine.httpRequest(QStringLiteral("call"), NSParameterHelper::basicParameterWithAuthInfo(true), {}, false,
                           recordInto(reply));
    });
    // The name "token" means nothing special here: the call is refused because the value is the
    // session's code.
    refused("under another name", [&](Reply &reply) {
        engine.httpRequest(QStringLiteral("call"), {{QStringLiteral("token"), code}}, {}, false, recordInto(reply));
    });
    refused("in a JSON body", [&](Reply &reply) {
        engine.postRequestToInterface(QStringLiteral("call"), {{QStringLiteral("c"), code}}, {}, 0,
                                      [&reply](qint64, const QVariant &, bool success) {
                                          reply.done = true;
                                          reply.success = success;
                                      });
    });
    refused("in an upload form", [&](Reply &reply) {
        // The form is sent through an operation manager directly, since the engine's own uploads
        // carry no authentication block and so could not bring the code along.
        HQHTTPRequestOperationManager uploads(QUrl(plain + QStringLiteral("f/")), 1, HttpResponseSerializer());
        uploads.POST(QStringLiteral("upfile"), {{QStringLiteral("authCode"), code}}, "bytes", QStringLiteral("Filedata"),
                     QStringLiteral("v.amr"), QStringLiteral("audio/amr"),
                     [&reply](HQHTTPRequestOperation &, const QVariant &) { reply.done = reply.success = true; },
                     [&reply](HQHTTPRequestOperation &, const QString &) { reply.done = true; });
        // The manager is local to this lambda, so the answer has to be awaited here, before the
        // manager is destroyed.
        waitUntil([&] { return reply.done; });
    });
    std::optional<bool> downloaded;
    const QString target = QDir(home()).filePath(QStringLiteral("f.bin"));
    // Here the code is already part of the address and in its encoded form, so comparing
    // parameters alone would miss it.
    engine.downloadFileFromUrl(plain + QStringLiteral("file?authCode=") + QString::fromLatin1(QUrl::toPercentEncoding(code)),
                               target, {}, [&](bool ok) { downloaded = ok; }, DownloadCap::fileOfType(4));
    ASSERT_TRUE(waitUntil([&] { return downloaded.has_value(); }));
    EXPECT_FALSE(*downloaded) << "a download";
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(server().requests().isEmpty()) << "nothing reached the server";

    // A value that merely has the name, such as the phone number the password change sends as
    // "authCode", is no session code.
    Reply phone;
    // Same engine and same plain address as the refused calls, only with another value. This shows
    // that the refusals come from the code and not from the server being out of reach.
    engine.httpRequest(QStringLiteral("call"), {{QStringLiteral("authCode"), QStringLiteral("13800000000")}}, {}, false,
                       recordInto(phone));
    ASSERT_TRUE(waitUntil([&] { return phone.done; }));
    EXPECT_TRUE(phone.success);

    const QString logged = log.lines().join(u'\n');
    // Makes sure that something was logged about the refusals; on an empty log the search for the
    // code below would prove nothing.
    EXPECT_TRUE(logged.contains(QLatin1String("only over TLS"))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(code) || logged.contains(QString::fromLatin1(QUrl::toPercentEncoding(code))))
        << "no log names the code";
}

TEST_F(HttpClientEngineTest, TheEngineDownloadsFilesByIdIntoTheFileLayout)
{
    // Directories and path rules have to be in place before the download: the engine is given only
    // an id and a type, and the installed rules turn them into the path that is compared below.
    LocalFileManager::initFileDirectories();
    installNetworkFilePaths();
    const QByteArray track = "<kml/>";
    const qint64 fileId = server().addFile(track, "application/octet-stream");
    QString path;
    bool done = false;
    HttpClientEngine::shareClientEngine().downloadFileOfID(fileId, LocalFileManager::TrackFile, 0, {},
                                                           [&](qint64, int, const QString &p) {
                                                               path = p;
                                                               done = true;
                                                           },
                                                           DownloadCap::trackArchive());
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(path, LocalFileManager::kmlFilePathOfFileID(fileId));
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), track);
}

// The test server's held replies: a release the test asks for before its request has reached
// the server answers that request when it comes, and a release left over by a polling wait
// that has ended holds nothing back afterwards.
TEST_F(HttpClientEngineTest, AHeldReplyReleasedBeforeItsRequestCameIsAnsweredWhenItComes)
{
    server().route("GET", QStringLiteral("/held"), [](const HttpRequestRecord &) { return HttpResponse::json({}).held(); });
    HttpClientEngine engine;
    Reply early;
    engine.httpRequest(QStringLiteral("held"), {}, {}, false, recordInto(early));
    server().releaseHeld(); // nothing has reached the server yet
    ASSERT_TRUE(waitUntil([&] { return early.done; }));
    EXPECT_TRUE(early.success);

    Reply counted;
    engine.httpRequest(QStringLiteral("held"), {}, {}, false, recordInto(counted));
    // Releases by count instead of all at once; a single release asked for ahead of its request
    // must not be lost either.
    server().releaseHeld(1);
    ASSERT_TRUE(waitUntil([&] { return counted.done; }));

    // A wait that releases while it polls ends with nothing left to release.
    Reply polled;
    engine.httpRequest(QStringLiteral("held"), {}, {}, false, recordInto(polled));
    // Each turn of the wait releases again, before and after the request arrives, so more releases
    // are asked for than there are replies to let go.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return polled.done;
    }));
    Reply later;
    engine.httpRequest(QStringLiteral("held"), {}, {}, false, recordInto(later));
    // Had one of those spare releases been kept, this request would be answered on arrival and the
    // held count would not settle at one.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; })) << "held, as its route says";
    EXPECT_FALSE(later.done);
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return later.done; }));
}
