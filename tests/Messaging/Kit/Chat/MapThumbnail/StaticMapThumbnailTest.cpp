/*
 * Checks how a map thumbnail is requested, shown, stored and cleared away, with a local HTTP
 * server in place of the map service. The fixture serves one generated picture, or an error when a
 * test changes the status, and writes the service configuration that the thumbnail code reads.
 * Tests configure first, then either inspect the request URL or load into an image view and look
 * at the view, the number of requests and the file in the picture folder. Configuration, memory
 * cache and animation setting are shared by the whole process, so they are put back after a test.
 */
#include "Messaging/Services/Messages/RecentChatsFixture.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Messaging/Kit/Chat/MapThumbnail/StaticMapThumbnail.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

// A WGS-84 position. Requests and file names use its BD-09 conversion, so the tests convert it
// before comparing.
const platform::LocationCoordinate2D kSummit{30.5440, 114.3020};
// Twenty hexadecimal pairs joined by colons. The shorter and the colonless variants tried further
// down are refused.
const QString kFingerprint = QStringLiteral("4D:0A:93:2E:C8:57:16:F3:6B:A2:E9:0C:71:D4:38:5B:C0:8E:24:9A");

class ChatMapThumbnailTest : public ChatRecentTest
{
protected:
    void SetUp() override
    {
        ChatRecentTest::SetUp();
        platform::Animation::setEnabled(false);
        // Cleared before and after: a picture still in memory would be shown without a request,
        // and the request counts would be wrong.
        ImageViewRemoteImage::clearMemoryCache();
        ASSERT_TRUE(server.listen());
        QImage map(StaticMapThumbnail::kSide, StaticMapThumbnail::kSide, QImage::Format_RGB32);
        map.fill(QColor(120, 180, 120));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        map.save(&buffer, "PNG");
        // The handler reads status and png when a request comes in, not now. A test can therefore
        // switch to an error after the set-up.
        server.route("GET", QStringLiteral("/maps/staticimage/v2"), [this](const HttpRequestRecord &) {
            return HttpResponse{status, "image/png", status == 200 ? png : QByteArray("no"), {}};
        });
    }
    void TearDown() override
    {
        // The file goes first and the reload second, so that the settings held in memory are
        // dropped as well.
        QFile::remove(ServiceConfiguration::filePath());
        ServiceConfiguration::reload();
        ImageViewRemoteImage::clearMemoryCache();
        platform::Animation::setEnabled(true);
        ChatRecentTest::TearDown();
    }

    // Replaces the whole file on each call. An empty key, appId or fingerprint is left out of the
    // section, which is how a test says "not configured"; the base is written as it is.
    static void configure(const QString &base, const QString &key = QStringLiteral("Zp4Rt9WxMv2KqLs7NhBd3YcF"),
                          const QString &appId = QStringLiteral("com.example.app"), const QString &fingerprint = kFingerprint)
    {
        QJsonObject section{{QStringLiteral("baseUrl"), base}};
        if (!key.isEmpty())
            section.insert(QStringLiteral("key"), key);
        if (!appId.isEmpty())
            section.insert(QStringLiteral("appId"), appId);
        if (!fingerprint.isEmpty())
            section.insert(QStringLiteral("fingerprint"), fingerprint);
        QFile file(ServiceConfiguration::filePath());
        // A failure here returns from configure() alone; the calling test carries on with the old
        // settings.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("staticMap"), section}}).toJson());
        file.close();
        // Without the reload the new file would not be noticed.
        ServiceConfiguration::reload();
    }

    testing_support::LoopbackHttpServer server;
    QByteArray png;
    int status = 200;
};

// The request: the Part's parameters in order, the BD-09 position (longitude first) as both
// centre and marker, and the key only over TLS or to this machine.
TEST_F(ChatMapThumbnailTest, TheRequestComesFromTheConfigurationOverTlsOrLoopbackOnly)
{
    configure(QStringLiteral("https://maps.example.org/api"));
    const QUrl url = StaticMapThumbnail::requestUrl(kSummit);
    ASSERT_TRUE(url.isValid());
    // The base has no trailing slash here, while the server tests use "/maps/" with one. Both must
    // end up with a single slash before "staticimage".
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), QStringLiteral("https://maps.example.org/api/staticimage/v2"));
    const QUrlQuery query(url);
    QStringList keys;
    for (const auto &item : query.queryItems())
        keys << item.first;
    EXPECT_EQ(keys, (QStringList{"ak", "width", "height", "zoom", "scale", "mcode", "markerStyles", "center", "markers"}));
    const platform::LocationCoordinate2D bd = KRLocationConverter::wgs84ToBd09(kSummit);
    // %f writes six decimals, the same precision as the file names.
    const QString centre = QString::asprintf("%f,%f", bd.longitude, bd.latitude);
    // The sixth value joins the fingerprint and the application id with a semicolon. Values are
    // compared decoded, so the test does not depend on which characters the URL escapes.
    const QStringList values = {QStringLiteral("Zp4Rt9WxMv2KqLs7NhBd3YcF"), "300", "300", "18", "1",
                                kFingerprint + QStringLiteral(";com.example.app"), "l,P,0xFF0000", centre, centre};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(query.queryItemValue(keys[i], QUrl::FullyDecoded), values[i]) << keys[i].toStdString();

    // The fingerprint is optional; without one, or with one that is no fingerprint (refused by
    // the configuration), the identifier goes alone, as it did before the setting.
    for (const QString &fingerprint : {QString(), QStringLiteral("4D:0A:93;drop"), QStringLiteral("4D0A93")}) {
        configure(QStringLiteral("https://maps.example.org/api"), QStringLiteral("Zp4Rt9WxMv2KqLs7NhBd3YcF"),
                  QStringLiteral("com.example.app"), fingerprint);
        EXPECT_EQ(QUrlQuery(StaticMapThumbnail::requestUrl(kSummit)).queryItemValue(QStringLiteral("mcode"), QUrl::FullyDecoded),
                  QStringLiteral("com.example.app"))
            << fingerprint.toStdString();
    }

    // One condition is broken per refused row. The loopback row needs no server, as the URL is
    // just built and not fetched.
    const struct
    {
        QString base, key, appId;
        bool accepted;
        const char *why;
    } cases[] = {
        {QStringLiteral("http://maps.example.org/"), "k", "a", false, "plain http would carry the key"},
        {QStringLiteral("http://127.0.0.1:1/"), "k", "a", true, "this machine"},
        {QStringLiteral("https://maps.example.org/"), QString(), "a", false, "no key"},
        {QStringLiteral("https://maps.example.org/"), "k", QString(), false, "no application id"},
        {QStringLiteral("maps.example.org"), "k", "a", false, "no scheme"},
    };
    for (const auto &c : cases) {
        configure(c.base, c.key, c.appId);
        EXPECT_EQ(StaticMapThumbnail::requestUrl(kSummit).isValid(), c.accepted) << c.why;
    }
}

// Fetched once: the placeholder while loading, the picture kept as PNG under the BD-09 name;
// later showings, also of a position equal to six decimals, read the file.
TEST_F(ChatMapThumbnailTest, APositionIsFetchedOnceThenReadFromItsFile)
{
    configure(server.url(QStringLiteral("/maps/")));
    const QString path = StaticMapThumbnail::cacheFilePath(kSummit);
    // A file left by an earlier run would be shown instead of a download.
    QFile::remove(path);
    const platform::LocationCoordinate2D bd = KRLocationConverter::wgs84ToBd09(kSummit);
    EXPECT_EQ(QFileInfo(path).fileName(), QString::asprintf("%.6f,%.6f", bd.longitude, bd.latitude));

    platform::ImageView first;
    // The two layers tell three states apart: outer empty means the completion has not run, inner
    // empty means it ran without a picture, and both filled means it brought one.
    std::optional<std::optional<QImage>> heard;
    StaticMapThumbnail::setImageWithCoordinate(&first, kSummit, {}, [&](const std::optional<QImage> &image) { heard = image; });
    // Checked before the event loop runs again, so the answer cannot have arrived yet.
    EXPECT_EQ(first.image(), StaticMapThumbnail::defaultPlaceholder()) << "the placeholder while loading";
    ASSERT_TRUE(testing_support::waitUntil([&] { return heard.has_value(); }, 10000));
    ASSERT_TRUE(heard->has_value());
    EXPECT_EQ((*heard)->size(), QSize(300, 300));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/maps/staticimage/v2")).size(), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "kept in the picture folder";
    // The name is made of the coordinates and has no suffix, so the format is read from the first
    // bytes.
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
    file.close();

    ImageViewRemoteImage::clearMemoryCache(); // the file, not the loader's memory, answers next
    platform::ImageView again;
    bool calledAgain = false;
    // A billionth of a degree is lost when the name is rounded to six decimals, so both positions
    // share one file.
    const platform::LocationCoordinate2D nearby{kSummit.latitude + 1e-9, kSummit.longitude - 1e-9};
    EXPECT_EQ(StaticMapThumbnail::cacheFileName(nearby), StaticMapThumbnail::cacheFileName(kSummit));
    StaticMapThumbnail::setImageWithCoordinate(&again, nearby, {}, [&](const std::optional<QImage> &) { calledAgain = true; });
    // There is no wait here: a stored picture has to be in the view when the call returns.
    EXPECT_FALSE(again.image().isNull());
    EXPECT_NE(again.image(), StaticMapThumbnail::defaultPlaceholder());
    EXPECT_FALSE(calledAgain) << "a picture from the file calls no completion";
    EXPECT_EQ(server.requestsTo(QStringLiteral("/maps/staticimage/v2")).size(), 1) << "no second request";
    QFile::remove(path);
}

TEST_F(ChatMapThumbnailTest, AFailedLoadKeepsThePlaceholderAndWritesNoFile)
{
    configure(server.url(QStringLiteral("/maps/")));
    // Set after the set-up and before the load, so the request is answered with an error.
    status = 500;
    const QString path = StaticMapThumbnail::cacheFilePath(kSummit);
    QFile::remove(path);
    // A red picture of its own size cannot be mistaken for the default placeholder, so the test
    // also shows that the caller's choice is used.
    QImage placeholder(20, 20, QImage::Format_RGB32);
    placeholder.fill(Qt::red);
    platform::ImageView view;
    std::optional<std::optional<QImage>> heard;
    StaticMapThumbnail::setImageWithCoordinate(&view, kSummit, placeholder, [&](const std::optional<QImage> &image) { heard = image; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return heard.has_value(); }, 10000));
    // The completion did run, as the wait above ended, but without a picture. A caller can tell a
    // failure from a load still under way.
    EXPECT_FALSE(heard->has_value()) << "the completion hears nothing";
    EXPECT_EQ(view.image(), placeholder);
    EXPECT_FALSE(QFile::exists(path));
}

// Thumbnails are dropped oldest first once together over the cap; the folder's other
// pictures are not theirs to remove.
TEST_F(ChatMapThumbnailTest, ThumbnailFilesAreKeptUnderTheirCap)
{
    const QString folder = LocalFileManager::folderUrlForFileType(LocalFileManager::Picture);
    ASSERT_FALSE(folder.isEmpty());
    QDir(folder).mkpath(QStringLiteral("."));
    // Three names in the form of coordinates, one of them negative, and one that is not. Only the
    // form of the name marks a file as a thumbnail.
    const QStringList thumbnails = {QStringLiteral("114.308000,30.550000"), QStringLiteral("114.308001,30.550000"),
                                    QStringLiteral("-70.100000,-33.400000")};
    const QString other = QStringLiteral("123_2.jpg");
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-3);
    int age = 0;
    for (const QString &name : thumbnails + QStringList{other}) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'x'));
        file.close();
        // Set after the write, which would stamp it again.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The files are an hour apart in list order, so thumbnails[0] is the oldest and the other
        // picture the newest.
        ASSERT_TRUE(file.setFileTime(base.addSecs(3600 * age++), QFileDevice::FileModificationTime));
        file.close();
    }
    // The thumbnails hold 3 × 1000 bytes; dropping one leaves 2000, under the cap of 2500. If the
    // other picture were counted, the total would be 4000 and thumbnails[1] would have to go too,
    // so its survival shows that foreign files do not count.
    StaticMapThumbnail::trimCache(2500);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(thumbnails[0]))) << "the oldest goes";
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(thumbnails[1])));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(thumbnails[2])));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(other))) << "not a thumbnail";
    for (const QString &name : thumbnails + QStringList{other})
        QFile::remove(QDir(folder).filePath(name));
}

} // namespace
