/*
 * Builds the share screen for one map point and decides what each platform is given. Once the
 * screen's view has loaded, it puts a header with coordinate and name above the table and requests
 * the map picture. Until that picture arrives the header does not react to taps, and shares carry
 * the application's logo instead. The share content is put together at the moment a row asks for
 * it, so it uses whatever picture is there by then.
 */
#include "Share/Screens/LocationShare/CoordinateShareViewController.h"

#include "Base/Helpers/TextFormat.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Messaging/Kit/Chat/MapThumbnail/StaticMapThumbnail.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Media/MediaRoutes.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QUrlQuery>

namespace {

// Six decimals of a degree are about 0.1 m of latitude. Fixed notation also keeps very small
// values from being written with an exponent, which would not suit a link.
QString sixDecimals(double value)
{
    return QString::number(value, 'f', 6);
}

} // namespace

QUrl CoordinateShareLogic::mapImageUrl(const platform::LocationCoordinate2D &wgs84)
{
    // The key goes in the query: the endpoint is refused unless it is secure.
    const std::optional<StaticMapEndpoint> endpoint = StaticMapEndpoint::configured();
    // An empty URL is not valid, and loadMapImage takes that as the sign to show the placeholder
    // without any request.
    if (!endpoint)
        return {};
    const QString &base = endpoint->baseUrl;
    const QString &key = endpoint->key;
    const QString &appId = endpoint->appId;
    // The picture service places its marker in BD-09, so the WGS-84 point is converted first;
    // unconverted, the marker would sit beside the real place.
    const platform::LocationCoordinate2D bd = KRLocationConverter::wgs84ToBd09(wgs84);
    // Percent-encodes the key and the application id, so a character such as "&" or "=" in them
    // cannot break the query apart.
    const auto encoded = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString query = QStringLiteral("width=256&height=256&scale=2&mcode=") + encoded(appId)
                          + QStringLiteral("&markerStyles=l,&zoom&ak=") + encoded(key) + QStringLiteral("&markers=")
                          + sixDecimals(bd.longitude) + QLatin1Char(',') + sixDecimals(bd.latitude);
    // Strict parsing does not repair a malformed address but yields an invalid URL, which ends in
    // the placeholder as well.
    return QUrl(base + QStringLiteral("staticimage/v2?") + query, QUrl::StrictMode);
}

QString CoordinateShareLogic::sharedLink(const platform::LocationCoordinate2D &wgs84)
{
    // The point goes out as WGS-84, without the conversion used for the map picture. Only digits,
    // a sign and a decimal point are inserted, so nothing needs encoding.
    return ServerEnvironment::webBaseUrl() + QStringLiteral("share/share_station.htm?lng=") + sixDecimals(wgs84.longitude)
           + QStringLiteral("&lat=") + sixDecimals(wgs84.latitude);
}

ShareDataPtr CoordinateShareLogic::shareDataForKey(quint64 key, const QString &name, const QString &link,
                                                   const QImage &picture)
{
    auto data = std::make_shared<ShareData>();
    // The picture is null until it has loaded, and stays so when loading fails; the logo then
    // takes its place.
    data->shareImage = picture.isNull() ? Icons::image(IconId::AppLogo, 60) : picture;
    data->shareUrl = link;
    switch (key) {
    case ShareRowKey_WechatTimeLine:
        data->shareText = KRLocalizedString(QStringLiteral("我通过【维克萨途岚宝】分享了一个位置, 快来看看吧!"));
        break;
    case ShareRowKey_WechatSession:
    case ShareRowKey_Qzone:
    case ShareRowKey_QQ:
        // These three rows get the name as a title of its own; the other rows leave the title
        // empty, and some carry the name in the text instead.
        data->shareTitle = name;
        data->shareText = KRLocalizedString(QStringLiteral("我通过【维克萨途岚宝】给你分享了一个位置, 快来看看吧!"));
        break;
    case ShareRowKey_Sms:
        data->shareText = name;
        break;
    case ShareRowKey_Sina:
        data->shareText = formatText(KRLocalizedString(QStringLiteral("我通过#维克萨途岚宝#分享了一个位置：%@，快来看看吧！%@")),
                                     {name, link});
        break;
    default:
        break;
    }
    return data;
}

QString CoordinateShareLogic::formattedCoordinate(const platform::LocationCoordinate2D &wgs84)
{
    // The formatter may give nothing for the chosen style; style 0 is then used, and an empty text
    // if that fails too.
    const int style = int(SettingManager::defaultManager().jingweduFormat());
    return StringMap::formatedStringFromCoordinate(wgs84.latitude, wgs84.longitude, style)
        .value_or(StringMap::formatedStringFromCoordinate(wgs84.latitude, wgs84.longitude, 0).value_or(QString()));
}

CoordinateShareViewController::CoordinateShareViewController(const platform::LocationCoordinate2D &coordinate,
                                                             const QString &name, QObject *parent)
    : ShareViewController(parent), m_coordinate(coordinate), m_name(name)
{
    setShareType(2);
    // The screen is its own data source: the base class gets the content of a row through
    // shareDataOfViewController below.
    setDataSource(this);
}

ShareDataPtr CoordinateShareViewController::shareDataOfViewController(ShareViewController *, quint64 key)
{
    return CoordinateShareLogic::shareDataForKey(key, m_name, CoordinateShareLogic::sharedLink(m_coordinate),
                                                 m_coordinateImage);
}

void CoordinateShareViewController::viewDidLoad()
{
    ShareViewController::viewDidLoad();
    platform::TableView *table = tableView();
    // Without a table the header takes the width of the view and is not attached as a table
    // header.
    m_header = new LocationShareHeaderView(table ? table->width() : view()->width());
    m_header->titleLabel()->setText(CoordinateShareLogic::formattedCoordinate(m_coordinate));
    m_header->detailLabel()->setText(m_name);
    m_tap = new platform::TapGestureRecognizer(m_header->imageView());
    QPointer<CoordinateShareViewController> self(this);
    m_tap->setAction([self](platform::GestureRecognizer &tap) {
        if (self && tap.state() == platform::GestureRecognizer::State::Recognized)
            self->mapImageViewTapGestureHandler();
    });
    // No picture yet: nothing to open.
    m_tap->setEnabled(false);
    if (table)
        table->setTableHeaderView(m_header);
    // Comes last because it uses the header's image view, and its callback enables the tap
    // recognizer; both must exist by now.
    loadMapImage();
}

void CoordinateShareViewController::loadMapImage()
{
    platform::ImageView *imageView = m_header->imageView();
    const QImage placeholder = Icons::imageForName(QStringLiteral("icon-default"), 54);
    const QUrl url = CoordinateShareLogic::mapImageUrl(m_coordinate);
    if (!url.isValid()) {
        imageView->setImage(placeholder);
        return;
    }
    // Started before the request, so that whichever callback runs, success or failure, finds an
    // indicator to stop.
    ViewProgress::startActivityIndicator(imageView);
    // The reply may arrive after the screen has closed. Screen and image view are watched by
    // separate weak pointers, since either may be gone without the other.
    QPointer<CoordinateShareViewController> self(this);
    QPointer<platform::ImageView> target(imageView);
    ImageViewRemoteImage::setImageWithURL2(
        *imageView, url, placeholder,
        [self, target](const RemoteImageReply *, const QImage &image) {
            if (self) {
                self->m_coordinateImage = image;
                if (self->m_tap)
                    self->m_tap->setEnabled(true);
            }
            if (target)
                ViewProgress::stopActivityIndicator(target);
        },
        [target](const RemoteImageReply *, const QString &) {
            // After a failure only the indicator is stopped: no picture is stored and the tap
            // stays off.
            if (target)
                ViewProgress::stopActivityIndicator(target);
        });
}

bool CoordinateShareViewController::mapImageTakesTaps() const
{
    // False as well before the view has loaded, when there is no recognizer yet.
    return m_tap && m_tap->isEnabled();
}

void CoordinateShareViewController::mapImageViewTapGestureHandler()
{
    if (!m_header)
        return;
    // A point without a name is titled with its coordinate, in the same format as the header
    // shows.
    const QString title = m_name.isEmpty() ? CoordinateShareLogic::formattedCoordinate(m_coordinate) : m_name;
    MediaRoutes::shared().openImageViewer(this, m_header->imageView()->image(), title);
}
