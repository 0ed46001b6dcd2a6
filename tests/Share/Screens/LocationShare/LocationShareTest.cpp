/*
 * Checks how a point on the map is shared, from the texts and link of each row to the request for
 * its map picture and the screen that shows it. The request is built from a configuration file,
 * which configure() writes and reloads and TearDown removes again. On the screen the picture goes
 * from the image loader into the header, and from there into the share data and the editor. Until
 * it has arrived, the application's icon takes its place in the shares.
 */
#include "Share/Screens/Popups/ShareTestFixture.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"
#include "Media/MediaRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/LocationShare/CoordinateShareViewController.h"
#include "support/TestUtilities.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace {

// Latitude comes first here, while the page link and the map marker put longitude first, so a
// swapped pair shows up in the expected strings.
const platform::LocationCoordinate2D kPeak{30.5440, 114.3020};

class LocationShareTest : public ShareTest
{
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        // Registers the route that the screen test uses through openLocationShare.
        ShareRoutes::install();
    }
    void TearDown() override
    {
        // Removing the file is not enough: the values already loaded would remain for the next
        // test until reload() runs, so the order is remove, then reload.
        QFile::remove(ServiceConfiguration::filePath());
        ServiceConfiguration::reload();
        ShareTest::TearDown();
    }

    // Replaces the whole file with a single staticMap section, so nothing from an earlier call is
    // left over. The file is closed before the reload because buffered bytes might not be on disk
    // yet. A failed ASSERT_TRUE leaves only this helper, not the calling test.
    static void configure(const QJsonObject &staticMap)
    {
        QFile file(ServiceConfiguration::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("staticMap"), staticMap}}).toJson());
        file.close();
        ServiceConfiguration::reload();
    }
    // A complete section, from which tests remove single entries. The fingerprint is included so
    // that the request test can prove it is left out of the address.
    static QJsonObject service(const QString &base)
    {
        return {{QStringLiteral("baseUrl"), base}, {QStringLiteral("key"), QStringLiteral("map-key")},
                {QStringLiteral("appId"), QStringLiteral("com.example.app")},
                {QStringLiteral("fingerprint"), QStringLiteral("4D:0A:93:2E:C8:57:16:F3:6B:A2:E9:0C:71:D4:38:5B:C0:8E:24:9A")}};
    }
};

// The content of each row: the map picture (the application's icon until it has loaded), the
// point's page in WGS-84, and the texts of the platform.
TEST_F(LocationShareTest, EachPlatformGetsItsOwnTexts)
{
    const QString link = CoordinateShareLogic::sharedLink(kPeak);
    EXPECT_EQ(link, ServerEnvironment::webBaseUrl() + QStringLiteral("share/share_station.htm?lng=114.302000&lat=30.544000"));

    const QString moments = QStringLiteral("我通过【维克萨途岚宝】分享了一个位置, 快来看看吧!");
    const QString toFriend = QStringLiteral("我通过【维克萨途岚宝】给你分享了一个位置, 快来看看吧!");
    const QString name = QStringLiteral("黄鹤楼");
    struct Case { quint64 key; QString title; QString text; };
    // The moments row gets neither a title nor the place name. SMS gets the name alone, and the
    // micro-blog text has the link appended. Key 6 has no texts of its own but still yields data
    // with the link and the picture.
    const Case cases[] = {
        {ShareRowKey_WechatTimeLine, {}, moments},
        {ShareRowKey_WechatSession, name, toFriend},
        {ShareRowKey_Qzone, name, toFriend},
        {ShareRowKey_QQ, name, toFriend},
        {ShareRowKey_Sms, {}, name},
        {ShareRowKey_Sina, {}, QStringLiteral("我通过#维克萨途岚宝#分享了一个位置：黄鹤楼，快来看看吧！") + link},
        {6, {}, {}},
    };
    QImage map(16, 16, QImage::Format_RGB32);
    map.fill(Qt::blue);
    for (const Case &c : cases) {
        const ShareDataPtr data = CoordinateShareLogic::shareDataForKey(c.key, name, link, map);
        ASSERT_TRUE(data) << c.key;
        EXPECT_EQ(data->shareTitle, c.title) << c.key;
        EXPECT_EQ(data->shareText, c.text) << c.key;
        EXPECT_EQ(data->shareUrl, link) << c.key;
        EXPECT_EQ(data->shareType, 0) << "a web page with the picture as thumbnail";
        EXPECT_EQ(data->shareImage, map);
        EXPECT_FALSE(data->hasShareContent()) << "no feed row";
    }
    // A null picture stands for one that has not loaded yet.
    const ShareDataPtr early = CoordinateShareLogic::shareDataForKey(ShareRowKey_Sina, name, link, QImage());
    EXPECT_EQ(early->shareImage, Icons::image(IconId::AppLogo, 60)) << "before the picture arrives: the application's icon";
}

// The picture request: BD-09, longitude first, with the configured application id (without
// the fingerprint) and key,
// and only over https; nothing without a complete configuration.
TEST_F(LocationShareTest, TheMapRequestComesFromTheConfiguration)
{
    // This base has a path and no slash at its end, so the path check below shows that exactly one
    // slash is put between the two parts.
    configure(service(QStringLiteral("https://maps.example.org/api")));
    const QUrl url = CoordinateShareLogic::mapImageUrl(kPeak);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("maps.example.org"));
    EXPECT_EQ(url.path(), QStringLiteral("/api/staticimage/v2"));
    const QUrlQuery query(url);
    // The names are collected in order, so the comparison catches a missing, extra or moved
    // parameter.
    QStringList keys;
    for (const auto &item : query.queryItems())
        keys << item.first;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("scale"),
                                 QStringLiteral("mcode"), QStringLiteral("markerStyles"), QStringLiteral("zoom"),
                                 QStringLiteral("ak"), QStringLiteral("markers")}));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("width")), QStringLiteral("256"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("scale")), QStringLiteral("2"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("mcode"), QUrl::FullyDecoded), QStringLiteral("com.example.app"))
        << "the identifier alone: the fingerprint is the chat's";
    EXPECT_EQ(query.queryItemValue(QStringLiteral("markerStyles")), QStringLiteral("l,"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ak")), QStringLiteral("map-key"));
    const platform::LocationCoordinate2D bd = KRLocationConverter::wgs84ToBd09(kPeak);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("markers")),
              QString::number(bd.longitude, 'f', 6) + QLatin1Char(',') + QString::number(bd.latitude, 'f', 6));
    // If the converter returned its input unchanged, the marker check above would pass with the
    // raw GPS position; this line rules that out.
    EXPECT_NE(bd.longitude, kPeak.longitude) << "converted, not the GPS value";

    struct Case { QJsonObject section; const char *why; };
    // The refused sections each differ from a complete one in a single point, so an invalid
    // address can be put down to that point.
    QJsonObject noKey = service(QStringLiteral("https://maps.example.org/"));
    noKey.remove(QStringLiteral("key"));
    QJsonObject noApp = service(QStringLiteral("https://maps.example.org/"));
    noApp.remove(QStringLiteral("appId"));
    const Case refused[] = {{service(QStringLiteral("http://maps.example.org/")), "plain http would carry the key"},
                            {noKey, "no key"},
                            {noApp, "no application id"}};
    for (const Case &c : refused) {
        configure(c.section);
        EXPECT_FALSE(CoordinateShareLogic::mapImageUrl(kPeak).isValid()) << c.why;
    }
}

// The screen: the header with the coordinate and name, the placeholder and no tap action
// until a picture arrives, then the picture in the shares and the editor on a tap.
TEST_F(LocationShareTest, TheHeaderShowsThePointAndOpensTheEditorOnItsPicture)
{
    QList<QString> editorTitles;
    // Replaces the image editor with a recorder, so a tap can be checked by the title it passes
    // on.
    MediaRoutes::shared().openImageViewer.install(
        [&](platform::ViewController *, const QImage &image, const QString &title) {
            EXPECT_FALSE(image.isNull());
            editorTitles << title;
        });

    // A service that cannot be reached: the placeholder stays and takes no taps.
    configure(service(QStringLiteral("https://127.0.0.1:1/")));
    ShareRoutes::shared().openLocationShare(root, kPeak, QStringLiteral("黄鹤楼"));
    // Delivers events that the push may have posted before the screen is examined.
    QApplication::processEvents();
    auto *failed = dynamic_cast<CoordinateShareViewController *>(navigation->topViewController());
    ASSERT_TRUE(failed) << "the route pushes the location share";
    ASSERT_TRUE(failed->headerView());
    // Formats the expected text with the stored coordinate format, so the check holds whichever
    // format is set.
    const QString coordinate = StringMap::formatedStringFromCoordinate(
                                   kPeak.latitude, kPeak.longitude, int(SettingManager::defaultManager().jingweduFormat()))
                                   .value_or(QString());
    EXPECT_EQ(failed->headerView()->titleLabel()->text(), coordinate);
    EXPECT_EQ(failed->headerView()->detailLabel()->text(), QStringLiteral("黄鹤楼"));
    EXPECT_EQ(failed->headerView()->height(), 64);
    // The picture is 54 high with a margin of 5 above and below, which adds up to the header
    // height of 64.
    EXPECT_EQ(failed->headerView()->imageView()->geometry(), QRect(5, 5, 54, 54));
    // The stopped indicator marks the end of the attempt. Before that, a missing picture could
    // just mean that loading is still going on.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return !ViewProgress::activityIndicator(failed->headerView()->imageView())->isAnimating();
    }, 10000)) << "the indicator stops on the failure";
    EXPECT_FALSE(failed->mapImageTakesTaps());
    testing_support::renderToPng(*window, QStringLiteral("Share/CoordinateShareViewController-placeholder"));
    EXPECT_TRUE(failed->coordinateImage().isNull());
    EXPECT_EQ(failed->shareDataOfViewController(failed, ShareRowKey_Sina)->shareImage, Icons::image(IconId::AppLogo, 60));
    // Takes the failed screen away, so the next one opens from the same starting point.
    navigation->popViewController(false);

    // The picture arrives (from the loader's cache here): shown, shared and opened on a tap.
    configure(service(QStringLiteral("https://maps.example.org/")));
    QImage map(256, 256, QImage::Format_RGB32);
    map.fill(QColor(120, 180, 120));
    // The picture is stored under the address that the current configuration gives for this point.
    // The configuration therefore has to be set first, and the screen must build the same address
    // to find the picture.
    ImageViewRemoteImage::loader().cacheImage(map, QNetworkRequest(CoordinateShareLogic::mapImageUrl(kPeak)));
    ShareRoutes::shared().openLocationShare(root, kPeak, QString());
    QApplication::processEvents();
    auto *loaded = dynamic_cast<CoordinateShareViewController *>(navigation->topViewController());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->coordinateImage(), map);
    EXPECT_TRUE(loaded->mapImageTakesTaps());
    EXPECT_EQ(loaded->shareDataOfViewController(loaded, ShareRowKey_WechatSession)->shareImage, map);
    testing_support::renderToPng(*window, QStringLiteral("Share/CoordinateShareViewController"));
    loaded->mapImageViewTapGestureHandler();
    // The list holds exactly one title, which also shows that the first screen, with its
    // placeholder, did not open the editor.
    EXPECT_EQ(editorTitles, QList<QString>{coordinate}) << "a point without a name is titled with its coordinate";
    // The installed function refers to editorTitles, so the route is emptied before that list goes
    // out of scope.
    MediaRoutes::shared().openImageViewer.install({});
}

} // namespace
