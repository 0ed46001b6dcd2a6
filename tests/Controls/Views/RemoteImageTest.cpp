#include "Core/Network/NetworkTestFixture.h"

#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QtEndian>

#include <sys/resource.h>
#include <zlib.h>

#include <cmath>

using platform::ImageView;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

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

// A PNG of side × side pixels of one grey (8-bit RGB, so equal bytes that compress as runs),
// made row by row: decoded whole it takes 4 side² bytes.
QByteArray hugePng(int side, quint8 grey)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&png](const char *type, const QByteArray &data) {
        char length[4];
        qToBigEndian<quint32>(quint32(data.size()), length);
        png.append(length, 4);
        const QByteArray typed = QByteArray(type, 4) + data;
        png.append(typed);
        char crc[4];
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))), crc);
        png.append(crc, 4);
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // RGB, no interlace
    chunk("IHDR", header);

    QByteArray row(1 + 3 * qsizetype(side), char(grey));
    row[0] = 0; // filter: none
    QByteArray deflated;
    char out[65536];
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE);
    for (int y = 0; y < side; ++y) {
        z.next_in = reinterpret_cast<Bytef *>(row.data());
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            deflated.append(out, qsizetype(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", deflated);
    chunk("IEND", {});
    return png;
}

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What one load reported.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    bool hadReply = false;
    QImage image;
    QString error;

    RemoteImageSuccess success()
    {
        return [this](const RemoteImageReply *reply, const QImage &picture) {
            ++successes;
            hadReply = reply != nullptr;
            image = picture;
        };
    }
    RemoteImageFailure failure()
    {
        return [this](const RemoteImageReply *reply, const QString &text) {
            ++failures;
            hadReply = reply != nullptr;
            error = text;
        };
    }
    bool ended() const { return successes + failures > 0; }
};

} // namespace

class RemoteImageTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        platform::Animation::setEnabled(false);
        LocalFileManager::initFileDirectories();
        placeholder = QImage(QSize(4, 4), QImage::Format_RGB32);
        placeholder.fill(Qt::gray);
    }
    void TearDown() override
    {
        platform::Animation::setEnabled(true);
        NetworkTest::TearDown();
    }
    int downloads() { return int(server().requestsTo(QStringLiteral("/f/dn1")).size()); }
    static bool hasFile(qint64 fileId, int spec) { return QFile::exists(LocalFileManager::pathForImage(fileId, spec)); }
    // Replaces the download route: the file ids in held are kept waiting until releaseHeld.
    void holdDownloadsOf(QList<qint64> held)
    {
        server().route("GET", QStringLiteral("/f/dn1"), [this, held](const HttpRequestRecord &request) {
            const qint64 fileId = fileOfDownload(request).first;
            const auto data = server().file(fileId);
            if (!data)
                return HttpResponse::text("no such file", "text/plain", 404);
            HttpResponse response = HttpResponse::text(*data, server().fileContentType(fileId));
            return held.contains(fileId) ? response.held() : response;
        });
    }

    QImage placeholder;
};

TEST_F(RemoteImageTest, APictureComesFromTheServerThenTheDiskThenMemory)
{
    const qint64 fileId = server().addFile(pngOf({40, 30}, Qt::red), "image/png");

    ImageView first;
    Outcome network;
    ImageViewRemoteImage::setImageWithFileID(first, fileId, placeholder, 34, network.success(), network.failure());
    EXPECT_EQ(first.image(), placeholder) << "the placeholder shows while the picture loads";
    ASSERT_TRUE(waitUntil([&] { return network.ended(); }));
    EXPECT_EQ(network.successes, 1);
    EXPECT_TRUE(network.hadReply) << "a network load hands over its reply";
    EXPECT_EQ(network.image.size(), QSize(40, 30) * network.image.devicePixelRatio());
    EXPECT_EQ(first.image().cacheKey(), network.image.cacheKey());
    EXPECT_EQ(downloads(), 1);
    ASSERT_TRUE(hasFile(fileId, 34)) << "the bytes became the managed picture of the id and spec";
    EXPECT_FALSE(hasFile(fileId, 21));

    // A fresh process: memory is empty, the disk answers, the server is not asked.
    ImageViewRemoteImage::clearMemoryCache();
    ImageView second;
    Outcome disk;
    ImageViewRemoteImage::setImageWithFileID(second, fileId, placeholder, 34, disk.success(), disk.failure());
    EXPECT_FALSE(disk.ended()) << "the disk copy is shown from the main queue";
    ASSERT_TRUE(waitUntil([&] { return disk.ended(); }));
    EXPECT_EQ(disk.successes, 1);
    EXPECT_FALSE(disk.hadReply);
    EXPECT_EQ(second.image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(downloads(), 1);

    // The disk read filled memory: with the file gone, a third view is still answered at once.
    ASSERT_TRUE(QFile::remove(LocalFileManager::pathForImage(fileId, 34)));
    ImageView third;
    Outcome memory;
    ImageViewRemoteImage::setImageWithFileID(third, fileId, placeholder, 34, memory.success(), memory.failure());
    EXPECT_EQ(memory.successes, 1) << "a memory hit answers before returning";
    EXPECT_FALSE(memory.hadReply);
    EXPECT_EQ(third.image().pixelColor(0, 0), QColor(Qt::red));

    // Another spec of the same id is another picture.
    ImageView other;
    Outcome otherSpec;
    ImageViewRemoteImage::setImageWithFileID(other, fileId, placeholder, 21, otherSpec.success(), otherSpec.failure());
    ASSERT_TRUE(waitUntil([&] { return otherSpec.ended(); }));
    EXPECT_TRUE(otherSpec.hadReply);
    EXPECT_EQ(downloads(), 2);
    EXPECT_TRUE(hasFile(fileId, 21));
}

TEST_F(RemoteImageTest, AFailedOrUnreadableDownloadLeavesThePlaceholderAndNoFile)
{
    const QByteArray picture = pngOf({64, 64}, Qt::blue);
    struct Case
    {
        HttpResponse response;
        bool failureCalled;
        const char *why;
    };
    const Case cases[] = {
        {HttpResponse::text("<html>Bad gateway</html>", "text/html", 502), true, "an error page of a 5xx"},
        {[&] { HttpResponse r = HttpResponse::text(picture, "image/png"); r.cutAfter = 20; return r; }(), true,
         "a picture cut in the middle"},
        {HttpResponse::text("not a picture", "image/png"), false, "bytes that do not decode call nothing"},
        {HttpResponse::json(QVariantMap{{"errCode", 404}, {"errMsg", "gone"}}), false, "a JSON answer is no picture"},
        {HttpResponse::text(picture + QByteArray(RemoteImageLoader::kMaxPictureBytes + 1 - picture.size(), '\0'), "image/png"),
         true, "a picture one byte past its cap"},
        {[&] {
             HttpResponse r = HttpResponse::text(picture + QByteArray(RemoteImageLoader::kMaxPictureBytes + 1 - picture.size(), '\0'),
                                                 "image/png");
             r.unannounced = true;
             return r;
         }(),
         true, "an unannounced picture one byte past its cap"},
    };
    qint64 fileId = 900;
    for (const Case &c : cases) {
        ++fileId;
        server().route("GET", QStringLiteral("/f/dn1"), [&c](const HttpRequestRecord &) { return c.response; });
        const int before = downloads();
        ImageView view;
        Outcome outcome;
        ImageViewRemoteImage::setImageWithFileID(view, fileId, placeholder, 34, outcome.success(), outcome.failure());
        if (c.failureCalled) {
            ASSERT_TRUE(waitUntil([&] { return outcome.ended(); })) << c.why;
            EXPECT_EQ(outcome.failures, 1) << c.why;
            EXPECT_TRUE(outcome.hadReply) << c.why;
        } else {
            ASSERT_TRUE(waitUntil([&] { return downloads() > before; })) << c.why;
            ASSERT_TRUE(waitUntil([&] { return ImageViewRemoteImage::loader().runningDownloadCount() == 0; })) << c.why;
            EXPECT_FALSE(outcome.ended()) << c.why;
        }
        EXPECT_EQ(view.image(), placeholder) << c.why;
        EXPECT_FALSE(hasFile(fileId, 34)) << c.why;
    }

    // After a failure the next load asks the server again.
    holdDownloadsOf({});
    const qint64 real = server().addFile(picture, "image/png");
    ImageView view;
    Outcome retry;
    ImageViewRemoteImage::setImageWithFileID(view, real, placeholder, 34, retry.success(), retry.failure());
    ASSERT_TRUE(waitUntil([&] { return retry.ended(); }));
    EXPECT_EQ(retry.successes, 1);
}

TEST_F(RemoteImageTest, ConcurrentLoadsOfOnePictureMakeOneRequest)
{
    const qint64 fileId = server().addFile(pngOf({20, 20}, Qt::green), "image/png");
    holdDownloadsOf({fileId});
    ImageView a, b;
    Outcome first, second;
    ImageViewRemoteImage::setImageWithFileID(a, fileId, placeholder, 21, first.success(), first.failure());
    ImageViewRemoteImage::setImageWithFileID(b, fileId, placeholder, 21, second.success(), second.failure());
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    QCoreApplication::processEvents();
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return first.ended() && second.ended(); }));
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(first.successes + second.successes, 2);
    EXPECT_EQ(a.image().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(b.image().pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(RemoteImageTest, AViewShowsOnlyItsLastPictureWhileTheEarlierOneStillReachesTheDisk)
{
    const qint64 pictureA = server().addFile(pngOf({10, 10}, Qt::red), "image/png");
    const qint64 pictureB = server().addFile(pngOf({10, 10}, Qt::blue), "image/png");
    holdDownloadsOf({pictureA});
    ImageView cell;
    Outcome a, b;
    ImageViewRemoteImage::setImageWithFileID(cell, pictureA, placeholder, 34, a.success(), a.failure());
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    ImageViewRemoteImage::setImageWithFileID(cell, pictureB, placeholder, 34, b.success(), b.failure());
    ASSERT_TRUE(waitUntil([&] { return b.ended(); }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return hasFile(pictureA, 34); })) << "A's bytes still fill its managed file";
    QCoreApplication::processEvents();
    EXPECT_FALSE(a.ended()) << "the view no longer waits for A";
    EXPECT_EQ(cell.image().pixelColor(0, 0), QColor(Qt::blue));

    // File id 0: the placeholder and a failure at once, with nothing asked.
    Outcome none;
    ImageViewRemoteImage::setImageWithFileID(cell, 0, placeholder, 34, none.success(), none.failure());
    EXPECT_EQ(none.failures, 1);
    EXPECT_FALSE(none.hadReply);
    EXPECT_EQ(cell.image(), placeholder);
}

TEST_F(RemoteImageTest, TheCallbackFormAndButtonsHandThePictureOverWithoutShowingIt)
{
    const qint64 fileId = server().addFile(pngOf({30, 30}, Qt::yellow), "image/png");
    ImageView view;
    Outcome loaded;
    ImageViewRemoteImage::setImageWithFileID2(view, fileId, placeholder, 92, loaded.success(), loaded.failure());
    ASSERT_TRUE(waitUntil([&] { return loaded.ended(); }));
    EXPECT_EQ(loaded.image.pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(view.image(), placeholder);

    // Buttons keep their own memory: the first asks the server, unless the disk copy exists.
    QPushButton button;
    Outcome fromDisk;
    ButtonRemoteImage::setImageWithFileId(button, fileId, placeholder, 92, fromDisk.success(), fromDisk.failure());
    ASSERT_TRUE(waitUntil([&] { return fromDisk.ended(); }));
    EXPECT_FALSE(fromDisk.hadReply);
    EXPECT_EQ(downloads(), 1);
    Outcome fromMemory;
    ButtonRemoteImage::setImageWithFileId(button, fileId, placeholder, 92, fromMemory.success(), fromMemory.failure());
    EXPECT_EQ(fromMemory.successes, 1);
    EXPECT_EQ(fromMemory.image.devicePixelRatio(), 1.0);

    const qint64 fresh = server().addFile(pngOf({30, 30}, Qt::cyan), "image/png");
    Outcome fromServer;
    ButtonRemoteImage::setImageWithFileId(button, fresh, placeholder, 92, fromServer.success(), fromServer.failure());
    ASSERT_TRUE(waitUntil([&] { return fromServer.ended(); }));
    EXPECT_TRUE(fromServer.hadReply);
    EXPECT_TRUE(hasFile(fresh, 92));
    EXPECT_EQ(downloads(), 2);
}

// A 20,000 × 20,000 picture (1.6 GB decoded whole) shows at the size of its view, from the
// server and from its disk copy, and the decode never comes near the whole picture's memory.
TEST_F(RemoteImageTest, AHugePictureShowsScaledToItsViewWithoutALargeAllocation)
{
    const QByteArray png = hugePng(20000, 0x80);
    ASSERT_LT(png.size(), RemoteImageLoader::kMaxPictureBytes);
    {
        QBuffer buffer;
        buffer.setData(png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader whole(&buffer);
        ASSERT_EQ(whole.size(), QSize(20000, 20000));
        whole.setAllocationLimit(RemoteImageLoader::kDecodeAllocationLimitMiB);
        EXPECT_TRUE(whole.read().isNull()) << "decoded whole, the picture is past the loader's allocation limit";
    }
    const qint64 fileId = server().addFile(png, "image/png");
    const long peakBefore = peakResidentKilobytes();

    ImageView view;
    view.resize(100, 80);
    Outcome network;
    ImageViewRemoteImage::setImageWithFileID(view, fileId, placeholder, 34, network.success(), network.failure());
    ASSERT_TRUE(waitUntil([&] { return network.ended(); }, 60000));
    ASSERT_EQ(network.successes, 1) << network.error.toStdString();
    const int side = int(std::ceil(100 * network.image.devicePixelRatio()));
    EXPECT_EQ(network.image.size(), QSize(side, side)) << "the picture covers its view, and no more";
    EXPECT_NEAR(qGray(network.image.pixel(side / 2, side / 2)), 0x80, 2);
    EXPECT_EQ(view.image().cacheKey(), network.image.cacheKey());
    ASSERT_TRUE(hasFile(fileId, 34)) << "the bytes as they came became the managed picture";

    ImageViewRemoteImage::clearMemoryCache();
    ImageView smaller;
    smaller.resize(40, 40);
    Outcome disk;
    ImageViewRemoteImage::setImageWithFileID(smaller, fileId, placeholder, 34, disk.success(), disk.failure());
    ASSERT_TRUE(waitUntil([&] { return disk.ended(); }, 60000));
    ASSERT_EQ(disk.successes, 1);
    EXPECT_FALSE(disk.hadReply) << "from the disk copy";
    EXPECT_LE(disk.image.width(), int(std::ceil(40 * smaller.devicePixelRatioF())));
    EXPECT_EQ(downloads(), 1);

    EXPECT_LT(peakResidentKilobytes() - peakBefore, 100 * 1024) << "no allocation near the 1.6 GB of the whole picture";
}
