/*
 * Loads pictures by file id through WebImage and checks where they came from: the files on disk or
 * a transfer that the loopback server counts. A test puts the server's answer for an id into
 * answers, sets a Recorder as delegate and calls image(), which returns what can be shown now and
 * starts the loading if it is needed. The outcome arrives later through the event loop, so the
 * tests wait for the Recorder's counts. With holdAnswers set the server keeps its answers back
 * until releaseHeld().
 */
#include "Media/Services/Viewers/WebImage.h"

#include "Core/Network/RemoteImage/ScaledPicture.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/RemoteImage/RemoteImageLoader.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QMutex>
#include <QThread>
#include <QPainter>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// The tests tell pictures apart by size, for example a 32 by 24 preview from the 640 by 480 full
// picture.
QByteArray pngOf(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counts the reports, so a test can see that a result came once and not just that it came.
struct Recorder : WebImageLoadDelegate
{
    int progressReports = 0;
    int finished = 0;
    int failed = 0;
    void webImageDidUpdateProgress(WebImage &, float) override { ++progressReports; }
    void webImageDidFinishLoad(WebImage &) override { ++finished; }
    void webImageDidFailLoad(WebImage &) override { ++failed; }
};

} // namespace

// Gallery pictures against the file server on the loopback; its answers can be held so that
// requests overlap.
class WebImageTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        platform::Clock::resume(); // network time-outs run on the real clock
        ServerEnvironment::registerDefaultNetworkSetting();
        ASSERT_TRUE(server.listen());
        // The route reads answers and holdAnswers at each request, so a test may set them after
        // SetUp but before it asks for the picture.
        server.route("*", QStringLiteral("/f/dn1"), [this](const HttpRequestRecord &request) {
            const auto params = request.queryValue(QStringLiteral("downParams"));
            const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
            // The decrypted parameters begin with the file id, up to the first underscore: a text
            // starting "720_" gives 720. A missing or undecipherable parameter gives an empty text
            // and so id 0.
            const qint64 fileId = plain.section(u'_', 0, 0).toLongLong();
            // An id without an entry in answers gets a 404, so an unexpected fetch shows up as a
            // failed load.
            HttpResponse response = answers.value(fileId, HttpResponse::text("missing", "text/plain", 404));
            return holdAnswers ? response.held() : response;
        });
        // Points downloads at the loopback server; this follows listen(), once the server has an
        // address to give.
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")),
                                                                 kDownloadBaseUrlSetting);
        LocalFileManager::initFileDirectories();
    }
    // Requests that reached the download path, counted since the start of the test or the last
    // clearRequests().
    int transfers() const { return int(server.requestsTo(QStringLiteral("/f/dn1")).size()); }

    LoopbackHttpServer server;
    QHash<qint64, HttpResponse> answers;
    bool holdAnswers = false;
};

TEST_F(WebImageTest, CachedPicturesAnswerAtOnceAndPreviewsStillFetchTheFullPicture)
{
    // Only the disk holds 701; answers has no entry for it, so the picture cannot have come from
    // the server.
    ASSERT_TRUE(LocalFileManager::saveImageData(pngOf({64, 48}, Qt::darkGreen), 701, WebImage::kFullSpec));
    WebImage cached(701, HttpClientEngine::shareClientEngine());
    Recorder cachedHeard;
    cached.setDelegate(&cachedHeard);
    EXPECT_TRUE(cached.image().isNull()) << "the copy on disk is read on a worker";
    ASSERT_TRUE(waitUntil([&] { return cachedHeard.finished == 1; }));
    EXPECT_EQ(cached.image().size(), QSize(64, 48));
    EXPECT_FLOAT_EQ(cached.progress(), 1);
    EXPECT_FALSE(cached.hasStartedDownload());

    ASSERT_TRUE(LocalFileManager::saveImageData(pngOf({32, 24}, Qt::darkBlue), 702, WebImage::kPreviewSpec));
    answers.insert(702, HttpResponse::text(pngOf({640, 480}, Qt::blue), "image/png"));
    WebImage preview(702, HttpClientEngine::shareClientEngine());
    Recorder recorder;
    preview.setDelegate(&recorder);
    // This call has two effects: it returns the preview from disk at once and starts the transfer
    // of the full picture.
    EXPECT_EQ(preview.image().size(), QSize(32, 24));
    EXPECT_TRUE(preview.hasStartedDownload());
    ASSERT_TRUE(waitUntil([&] { return recorder.finished == 1; }));
    EXPECT_FLOAT_EQ(preview.progress(), 1);
    EXPECT_EQ(preview.image().size(), QSize(640, 480)); // the full picture, now from the cache
    // The one transfer is that of 702; the cached 701 caused none.
    EXPECT_EQ(transfers(), 1);

    const QString path = QDir(home()).filePath(QStringLiteral("local.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngOf({10, 20}, Qt::red));
    // Closing writes out the buffered bytes before WebImage reads the file.
    file.close();
    WebImage local(path);
    EXPECT_EQ(local.image().size(), QSize(10, 20));
    WebImage unreadable(QDir(home()).filePath(QStringLiteral("none.png")));
    EXPECT_TRUE(unreadable.image().isNull());
    // With a local path there is nothing left to load, so progress is complete even though no
    // picture could be read.
    EXPECT_FLOAT_EQ(unreadable.progress(), 1);
    EXPECT_EQ(transfers(), 1);
}

// Two pictures of one file asking at once share one transfer; only the one that started it
// hears progress, both hear the result and count as available then.
TEST_F(WebImageTest, ConcurrentRequestsForOneFileShareOneTransfer)
{
    answers.insert(710, HttpResponse::text(pngOf({800, 600}, Qt::darkCyan), "image/png"));
    // Holding the answer keeps the first transfer open while the second picture asks.
    holdAnswers = true;
    WebImage first(710, HttpClientEngine::shareClientEngine());
    WebImage second(710, HttpClientEngine::shareClientEngine());
    Recorder firstHeard;
    Recorder secondHeard;
    first.setDelegate(&firstHeard);
    second.setDelegate(&secondHeard);
    EXPECT_TRUE(first.image().isNull());
    // Waits until the first request has reached the server, so that the next calls really meet a
    // transfer under way.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    EXPECT_TRUE(second.image().isNull());
    EXPECT_TRUE(second.image().isNull()); // asking again starts nothing either
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return firstHeard.finished == 1 && secondHeard.finished == 1; }));
    EXPECT_EQ(transfers(), 1);
    EXPECT_EQ(secondHeard.progressReports, 0);
    EXPECT_FLOAT_EQ(second.progress(), 1); // from the result, not from reports
    EXPECT_EQ(second.image().size(), QSize(800, 600));
}

// A failed picture stays failed: no retry, nothing cached, the preview (or nothing) again.
TEST_F(WebImageTest, FailuresAreReportedOnceAndNeverRetried)
{
    struct Case
    {
        qint64 fileId;
        HttpResponse answer;
    };
    // Two ways to fail: the server refuses the file, or it answers with bytes that are not a
    // picture.
    const Case cases[] = {
        {720, HttpResponse::text("missing", "text/plain", 404)},
        {721, HttpResponse::text("not a picture", "image/png")},
    };
    for (const Case &c : cases) {
        // The server is shared by both cases; without this the second would count two transfers.
        server.clearRequests();
        answers.insert(c.fileId, c.answer);
        WebImage picture(c.fileId, HttpClientEngine::shareClientEngine());
        Recorder recorder;
        picture.setDelegate(&recorder);
        // Called for its side effect of starting the load.
        picture.image();
        ASSERT_TRUE(waitUntil([&] { return recorder.failed == 1; })) << c.fileId;
        EXPECT_TRUE(picture.failed());
        EXPECT_TRUE(picture.image().isNull());
        EXPECT_EQ(transfers(), 1) << c.fileId;
        EXPECT_EQ(recorder.finished, 0);
        // The bytes received in the second case must not be left in the cache as a full picture.
        EXPECT_TRUE(LocalFileManager::imageOfID(c.fileId, WebImage::kFullSpec).isNull());
    }
}

// Another person's photo far larger than any screen is decoded scaled, on a worker: the main
// thread only hears the result.
TEST_F(WebImageTest, AHugePictureIsDecodedScaledOffTheMainThread)
{
    QImage huge(4800, 3200, QImage::Format_Grayscale8);
    huge.fill(90);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt takes quality 100 for a PNG as no compression, so the file has about 4800 × 3200 = 15.4
    // million bytes.
    huge.save(&buffer, "PNG", 100);
    answers.insert(730, HttpResponse::text(bytes, "image/png"));

    // The observer runs on the thread that decodes, so the list it shares with the test needs a
    // lock.
    QMutex mutex;
    QList<QThread *> decodedOn;
    ScaledPicture::setDecodeObserver([&](const QSize &) {
        QMutexLocker lock(&mutex);
        decodedOn.append(QThread::currentThread());
    });
    WebImage picture(730, HttpClientEngine::shareClientEngine());
    Recorder recorder;
    picture.setDelegate(&recorder);
    picture.image();
    ASSERT_TRUE(waitUntil([&] { return recorder.finished == 1; }, 20000));
    // Removed before the test ends, because the observer refers to locals of this test.
    ScaledPicture::setDecodeObserver({});
    const QSize shown = picture.image().size();
    EXPECT_LE(std::max(shown.width(), shown.height()), RemoteImageLoader::kLargestDecodedSide);
    // The longer side is brought to 2048 and the other follows: 2048 × 3200 / 4800 = 1365, so 2048
    // by 1365.
    EXPECT_EQ(shown, QSize(4800, 3200).scaled(2048, 2048, Qt::KeepAspectRatio));
    QMutexLocker lock(&mutex);
    // A single entry means that reading the size above did not decode the file again.
    ASSERT_EQ(decodedOn.size(), 1);
    EXPECT_NE(decodedOn.first(), QCoreApplication::instance()->thread());
    EXPECT_EQ(QFileInfo(LocalFileManager::pathForImage(730, WebImage::kFullSpec)).size(), bytes.size())
        << "the whole file is kept on disk";
}

// A picture given no engine shows what is on disk and asks the server nothing.
TEST_F(WebImageTest, WithoutAnEngineAServerPictureIsNeverFetched)
{
    ASSERT_TRUE(LocalFileManager::saveImageData(pngOf({32, 24}, Qt::darkBlue), 741, WebImage::kPreviewSpec));
    // The server would have the full picture, so a fetch, if one happened, would succeed and be
    // noticed.
    answers.insert(741, HttpResponse::text(pngOf({640, 480}, Qt::blue), "image/png"));
    WebImage picture(741, nullptr);
    Recorder recorder;
    picture.setDelegate(&recorder);
    EXPECT_EQ(picture.image().size(), QSize(32, 24)) << "the preview on disk still shows";
    EXPECT_EQ(picture.image().size(), QSize(32, 24)) << "asking again starts nothing either";
    // Turns the event loop a few times so that a request or report already queued would come out
    // before the checks.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(picture.hasStartedDownload());
    EXPECT_EQ(transfers(), 0);
    EXPECT_EQ(recorder.finished + recorder.failed, 0);
}
