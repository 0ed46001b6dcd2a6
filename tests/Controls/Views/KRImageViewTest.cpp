/*
 * Loads pictures into image views from a server on the local machine and checks what is shown
 * before, during and after a load. The fixture starts the server and writes its address into the
 * download setting, which has to happen before a view asks for a file id. Loads answer through
 * callbacks, so the tests wait until a result appears and then compare pixels, content mode and
 * the number of requests the server saw. The last tests check the view's own layout and taps and
 * need no download.
 */
#include "Controls/Views/KRImageLoader.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Network/RemoteImage/ScaledPicture.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Style/ControlsTest.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLabel>
#include <QMutex>
#include <QThread>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

// A small picture of one colour. PNG keeps colours exactly, so a test can tell which picture
// arrived by reading a single pixel.
QByteArray pngOf(const QColor &color)
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace

class KRImageViewTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, and the line after it then sets the clock going again for
        // this class.
        ControlsTest::SetUp();
        platform::Clock::resume(); // network time-outs run on the real clock here
        ServerEnvironment::registerDefaultNetworkSetting();
        // A failed assertion in SetUp keeps the test body from running, so no test goes on without
        // a server.
        ASSERT_TRUE(server.listen());
        // Tells the server which file a request means. The parameter is decrypted and the part
        // before the first underscore is the id: 12_21 gives 12. A missing or unreadable parameter
        // ends as an empty string and so as id 0.
        server.serveDownloads(QStringLiteral("/f/dn1"), [](const HttpRequestRecord &request) -> qint64 {
            const auto params = request.queryValue(QStringLiteral("downParams"));
            const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
            return plain.section(u'_', 0, 0).toLongLong();
        });
        // Downloads by id take their base address from this setting, so it is pointed at the
        // server once that is listening.
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")),
                                                                 kDownloadBaseUrlSetting);
    }
    void TearDown() override
    {
        ControlsTest::TearDown();
    }

    // Each test gets a new fixture and with it a new server, so the request counts below start
    // from zero.
    LoopbackHttpServer server;
};

TEST_F(KRImageViewTest, ShowsThePlaceholderThenTheServedPicture)
{
    const qint64 id = server.addFile(pngOf(Qt::red), "image/png");
    // The window is the parent and deletes the view.
    auto *view = new KRImageView(window.get());
    view->setGeometry(0, 0, 90, 60);
    view->show();
    view->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    // Empty until the callback runs, which keeps no answer yet apart from a failed load.
    std::optional<bool> result;
    view->setFileId(id, 21, [&result](bool ok) { result = ok; });
    // Checked before the event loop runs again, while the reply cannot have been handled yet. The
    // placeholder is centred even though another mode was set; that mode is kept for the loaded
    // picture.
    EXPECT_EQ(view->image(), view->placeholderImage()) << "placeholder while loading";
    EXPECT_EQ(view->contentMode(), KRImageView::ContentMode::Center);
    testing_support::renderToPng(*view, QStringLiteral("controls_image_placeholder"));

    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(view->image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(view->contentMode(), KRImageView::ContentMode::ScaleAspectFill) << "the screen's mode once loaded";
    // The count is asserted because first() on an empty list must not be called.
    ASSERT_EQ(server.requestsTo(QStringLiteral("/f/dn1")).size(), 1);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/f/dn1")).first().queryValue(QStringLiteral("downParams")));

    view->setFileId(0);
    EXPECT_EQ(view->image(), view->placeholderImage()) << "id 0 shows the placeholder";
    EXPECT_EQ(view->contentMode(), KRImageView::ContentMode::Center);
    result.reset();
    view->setFileId(id, 21, [&result](bool ok) { result = ok; });
    // There is no wait here on purpose: the callback has to run inside setFileId when the picture
    // is already in memory. The request count below stays at one for the same reason.
    EXPECT_EQ(result, std::optional<bool>(true)) << "a cached picture answers at once";
    EXPECT_EQ(server.requestsTo(QStringLiteral("/f/dn1")).size(), 1);
}

TEST_F(KRImageViewTest, OnlyTheLastOfTwoLoadsEndsUpInAReusedView)
{
    const qint64 first = server.addFile(pngOf(Qt::red), "image/png");
    const qint64 second = server.addFile(pngOf(Qt::blue), "image/png");
    KRImageView view;
    view.resize(50, 50);
    int firstCalls = 0;
    bool secondDone = false;
    // The second call replaces the first before either reply can arrive, as happens when a list
    // cell is used again for another row.
    view.setFileId(first, 0, [&firstCalls](bool) { ++firstCalls; });
    view.setFileId(second, 0, [&secondDone](bool) { secondDone = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return secondDone; }));
    // Gives a late answer to the first load one more chance to arrive, so that the zero below
    // means something.
    QApplication::processEvents();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(KRImageViewTest, FailedLoadKeepsThePlaceholderAndAddressLoads)
{
    KRImageView view;
    std::optional<bool> result;
    // No file was added under this id, so the server has nothing to send for it.
    view.setFileId(987654, 0, [&result](bool ok) { result = ok; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(view.image(), view.placeholderImage());

    server.route("GET", QStringLiteral("/pic.png"), [](const HttpRequestRecord &) {
        return HttpResponse::text(pngOf(Qt::green), "image/png");
    });
    view.setContentMode(KRImageView::ContentMode::ScaleAspectFit);
    view.setImageUrl(server.url(QStringLiteral("/pic.png")));
    EXPECT_EQ(view.image(), view.placeholderImage());
    // This load is given no callback, so the test watches for the picture itself.
    ASSERT_TRUE(testing_support::waitUntil([&] { return view.image().pixelColor(0, 0) == QColor(Qt::green); }));
    EXPECT_EQ(view.contentMode(), KRImageView::ContentMode::ScaleAspectFit);
}

// What a server sends for a picture is held within the picture cap, and the picture is decoded
// on a worker, scaled to what a screen shows.
TEST_F(KRImageViewTest, ALoadedPictureIsCappedAndDecodedScaledOnAWorker)
{
    QImage huge(4000, 2500, QImage::Format_Grayscale8);
    huge.fill(40);
    QByteArray hugeBytes;
    QBuffer buffer(&hugeBytes);
    buffer.open(QIODevice::WriteOnly);
    // For PNG a high quality means little compression, so the file is large. It must still fit
    // within the picture cap, or the last case would fail for the wrong reason.
    huge.save(&buffer, "PNG", 100);
    struct Case
    {
        const char *why;
        QByteArray body;
        QSize wanted; // invalid: the load fails
    };
    // The first body is exactly one byte over the cap. The large picture keeps its shape when the
    // longer side is brought down to 2048: 2500 × 2048 / 4000 = 1280.
    const Case cases[] = {
        {"a reply one byte past the picture cap", QByteArray(HttpClientEngine::kMaxPictureBytes + 1, 'p'), {}},
        {"bytes that are no picture", QByteArray("not a picture"), {}},
        {"a picture far larger than any screen", hugeBytes, QSize(2048, 1280)},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case has its own address, so a picture kept from one case cannot answer another.
        const QString path = QStringLiteral("/big%1.png").arg(++n);
        server.route("GET", path, [&c](const HttpRequestRecord &) { return HttpResponse::text(c.body, "image/png"); });
        // The observer runs on whichever thread decodes, while the test reads the list on its own,
        // so both take the lock.
        QMutex mutex;
        QList<QThread *> decodedOn;
        ScaledPicture::setDecodeObserver([&](const QSize &) {
            QMutexLocker lock(&mutex);
            decodedOn.append(QThread::currentThread());
        });
        QObject owner;
        // A null image stands for failure and an empty optional for no answer yet, so both
        // callbacks end the wait.
        std::optional<QImage> answer;
        KRImageLoader::sharedLoader().loadImage(
            &owner, QNetworkRequest(QUrl(server.url(path))), [&](const QImage &image) { answer = image; },
            [&] { answer = QImage(); });
        ASSERT_TRUE(testing_support::waitUntil([&] { return answer.has_value(); }, 20000)) << c.why;
        // The observer refers to variables of this round of the loop, so it is taken away before
        // they go out of scope.
        ScaledPicture::setDecodeObserver({});
        if (c.wanted.isValid())
            EXPECT_EQ(answer->size(), c.wanted) << c.why;
        else
            EXPECT_TRUE(answer->isNull()) << c.why << ": the load fails";
        QMutexLocker lock(&mutex);
        for (QThread *thread : decodedOn)
            EXPECT_NE(thread, QCoreApplication::instance()->thread()) << c.why << ": decoded on a worker";
        // The count is checked only where a picture is expected. For the failing bodies it is
        // enough that no attempt was made on the main thread.
        if (c.wanted.isValid())
            EXPECT_EQ(decodedOn.size(), 1) << c.why;
    }
}

// A picture is kept under its id and spec once downloaded: after a restart (nothing in memory)
// and without the server it shows again, and a view asking for it again does not download it.
TEST_F(KRImageViewTest, ADownloadedPictureIsKeptAndShowsAgainAfterARestartOffline)
{
    // The picture is stored in the user's folder on disk, so the folders have to exist before the
    // download ends.
    LocalFileManager::initFileDirectories();
    LocalFileManager::createUserDirectoryForUser(0);
    const qint64 id = server.addFile(pngOf(Qt::magenta), "image/png");
    {
        // The view lives in its own block so that it is gone before the restart is played out.
        KRImageView avatar(window.get());
        avatar.resize(40, 40);
        std::optional<bool> result;
        avatar.setFileId(id, 32, [&result](bool ok) { result = ok; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
        ASSERT_TRUE(*result);
    }
    // The callback does not promise that the file is written already, so the file gets its own
    // wait.
    ASSERT_TRUE(testing_support::waitUntil([&] { return QFileInfo::exists(LocalFileManager::pathForImage(id, 32)); }))
        << "stored under the id and spec";
    ASSERT_EQ(server.requestsTo(QStringLiteral("/f/dn1")).size(), 1);

    // The next launch: nothing in memory, and no server to ask.
    ImageViewRemoteImage::clearMemoryCache();
    // From here on, a download would go to an address that is not the test server. With the memory
    // cache cleared as well, a successful load has to come from the stored file.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:9/f/dn1"),
                                                             kDownloadBaseUrlSetting);
    KRImageView again(window.get());
    again.resize(40, 40);
    again.setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    std::optional<bool> result;
    again.setFileId(id, 32, [&result](bool ok) { result = ok; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(again.image().pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(again.contentMode(), KRImageView::ContentMode::ScaleAspectFill);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/f/dn1")).size(), 1) << "not downloaded again";
}

TEST_F(KRImageViewTest, MarksVeilAndTap)
{
    KRImageView view;
    view.resize(90, 60);
    view.setHiddenVideoStartImage(false);
    view.layoutSubviews();
    // A mark of 20 by 20 in the middle: (90 - 20) / 2 = 35 and (60 - 20) / 2 = 20.
    EXPECT_EQ(view.videoStartImage()->geometry(), QRect(35, 20, 20, 20));
    view.videoTimeLabel()->setText(QStringLiteral("0:05"));
    view.layoutSubviews();
    // This comes to x 27 and y 41. The label is 55 wide and 14 high, so it ends 8 before the right
    // edge and 5 above the lower one.
    EXPECT_EQ(view.videoTimeLabel()->geometry(), QRect(90 - 50 - 13, 60 - 14 - 5, 55, 14));
    view.setHighlight(false);
    // Asking for no highlight still creates the layer. The pointer is asserted because the next
    // line uses it.
    ASSERT_NE(view.highlightLayer(), nullptr);
    EXPECT_TRUE(view.highlightLayer()->isHidden()) << "created hidden";
}

// A plain picture lets touches through to what lies beneath; one with an action takes them.
TEST_F(KRImageViewTest, APictureWithAnActionTakesTheTapsAPlainOneLetsThemThrough)
{
    QWidget host;
    host.resize(200, 200);
    auto *view = new KRImageView(&host);
    view->setGeometry(50, 50, 90, 60);
    host.show();
    // The point lies inside the picture, which covers 50 to 140 across and 50 to 110 down. Null
    // means no child takes it, so the touch belongs to the host.
    EXPECT_EQ(host.childAt(60, 60), nullptr) << "without an action the picture is not hit";

    KRImageView *tapped = nullptr;
    view->setActionBlock([&tapped](KRImageView *v) { tapped = v; });
    // The centre of the picture, 50 + 45 and 50 + 30. The tap is sent to the host, so it reaches
    // the view only if the view now accepts touches.
    ui_testing::tap(&host, QPointF(95, 80));
    EXPECT_EQ(tapped, view);
}
