/*
 * Shows a map picture of a position in an image view, taken from a file in the picture folder when
 * one can be read and from the map service otherwise. The file name and the request both start
 * from the same conversion of WGS-84 to BD-09, so a stored picture is found again under the
 * position it was requested for. Setting a picture first cancels the view's running load, then
 * tries the file, then starts a request whose success handler stores the picture. Each store ends
 * by trimming the folder.
 */
#include "Messaging/Kit/Chat/MapThumbnail/StaticMapThumbnail.h"

#include "Controls/Icons/Icons.h"
#include "Core/Network/HttpClientEngine.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Platform/UI/ImageView.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMapThumbnail, "pendari.chat.mapthumbnail")

std::optional<StaticMapEndpoint> StaticMapEndpoint::configured()
{
    StaticMapEndpoint endpoint{ServiceConfiguration::value(QStringLiteral("staticMap.baseUrl")),
                               ServiceConfiguration::value(QStringLiteral("staticMap.key")),
                               ServiceConfiguration::value(QStringLiteral("staticMap.appId")),
                               ServiceConfiguration::value(QStringLiteral("staticMap.fingerprint"))};
    const QUrl base(endpoint.baseUrl, QUrl::StrictMode);
    const bool secure = base.isValid() && !base.host().isEmpty()
                        && (base.scheme() == QLatin1String("https")
                            || (base.scheme() == QLatin1String("http") && HttpClientEngine::isSecureForCredentials(base)));
    // One note stands for all these cases: "staticMap.key" is reported for an unusable base
    // address or an empty appId too. An empty fingerprint does not stop the endpoint, as
    // chatMapCode copes with it.
    if (!secure || endpoint.key.isEmpty() || endpoint.appId.isEmpty()) {
        ServiceConfiguration::reportMissingKey(QStringLiteral("staticMap.key"));
        return std::nullopt;
    }
    if (!endpoint.baseUrl.endsWith(QLatin1Char('/')))
        endpoint.baseUrl.append(QLatin1Char('/'));
    return endpoint;
}

QString StaticMapEndpoint::chatMapCode() const
{
    return fingerprint.isEmpty() ? appId : fingerprint + QLatin1Char(';') + appId;
}

namespace {

// "%.6f,%.6f" of the BD-09 longitude and latitude, as the file names are.
const QRegularExpression &thumbnailName()
{
    // trimCache deletes by this pattern, so it must match exactly what cacheFileName writes:
    // "116.404000,39.915000" matches, "116.4,39.9" does not.
    static const QRegularExpression name(QStringLiteral("^-?\\d+\\.\\d{6},-?\\d+\\.\\d{6}$"));
    return name;
}

} // namespace

QString StaticMapThumbnail::cacheFileName(const platform::LocationCoordinate2D &wgs84)
{
    const platform::LocationCoordinate2D bd = KRLocationConverter::wgs84ToBd09(wgs84);
    // asprintf writes a decimal point whatever the user's locale, which keeps the name within the
    // pattern of thumbnailName. Six decimals are steps of about 0.11 m in latitude.
    return QString::asprintf("%.6f,%.6f", bd.longitude, bd.latitude);
}

QString StaticMapThumbnail::cacheFilePath(const platform::LocationCoordinate2D &wgs84)
{
    return LocalFileManager::pathForFileNamed(cacheFileName(wgs84), LocalFileManager::Picture);
}

QUrl StaticMapThumbnail::requestUrl(const platform::LocationCoordinate2D &wgs84)
{
    const std::optional<StaticMapEndpoint> endpoint = StaticMapEndpoint::configured();
    if (!endpoint)
        return {};
    const platform::LocationCoordinate2D bd = KRLocationConverter::wgs84ToBd09(wgs84);
    // Percent-encoding keeps a ';' or '&' inside a value from splitting the query. The size is
    // filled in by arg on its own literal before the parts are joined, so a "%3B" in an encoded
    // value is not taken for a place marker.
    const auto encoded = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    // "%f" prints six decimals, the same digits as the file name, so one file stands for exactly
    // one requested centre.
    const QString centre = QString::asprintf("%f,%f", bd.longitude, bd.latitude);
    const QString query = QStringLiteral("ak=") + encoded(endpoint->key)
                          + QStringLiteral("&width=%1&height=%1&zoom=18&scale=1&mcode=").arg(kSide)
                          + encoded(endpoint->chatMapCode()) + QStringLiteral("&markerStyles=l,P,0xFF0000&center=") + centre
                          + QStringLiteral("&markers=") + centre;
    return QUrl(endpoint->baseUrl + QStringLiteral("staticimage/v2?") + query, QUrl::StrictMode);
}

QImage StaticMapThumbnail::defaultPlaceholder()
{
    return Icons::imageForName(QStringLiteral("message_location"), kSide / 3);
}

void StaticMapThumbnail::setImageWithCoordinate(platform::ImageView *target, const platform::LocationCoordinate2D &wgs84,
                                                const QImage &placeholder, Completion completion)
{
    if (!target)
        return;
    platform::ImageView &view = *target;
    RemoteImageLoader &images = ImageViewRemoteImage::loader();
    // Cancelled before the file is tried, otherwise a slower load for the view's earlier position
    // could replace the picture set here.
    images.cancelCurrent(&view);
    const QString path = cacheFilePath(wgs84);
    if (!path.isEmpty()) {
        // A missing or undecodable file gives a null image, and the code goes on to load the
        // picture; storing it then writes under the same name.
        const QImage cached(path);
        if (!cached.isNull()) {
            ImageViewRemoteImage::setImageWithAnimation(view, cached);
            return;
        }
    }
    const QImage shown = placeholder.isNull() ? defaultPlaceholder() : placeholder;
    const QUrl url = requestUrl(wgs84);
    // Without a usable endpoint the completion runs before this call returns, with the placeholder
    // already in the view.
    if (!url.isValid()) {
        view.setImage(shown);
        if (completion)
            completion(std::nullopt);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    // The address holds the key: the log names only the failure.
    ImageViewRemoteImage::setImageWithURLRequest(
        view, request, shown,
        [path, completion](const RemoteImageReply *reply, const QImage &image) {
            // The limit decides only about keeping: a larger picture still reaches the completion.
            // Without a reply the count is 0 and the picture is stored.
            const qint64 bytes = reply ? reply->response.toByteArray().size() : 0;
            if (!path.isEmpty() && bytes <= kMaxPictureBytes)
                store(image, path);
            if (completion)
                completion(image);
        },
        [completion](const RemoteImageReply *reply, const QString &) {
            qCInfo(lcMapThumbnail) << "the map picture did not load, status" << (reply ? reply->statusCode : 0);
            if (completion)
                completion(std::nullopt);
        });
}

void StaticMapThumbnail::store(const QImage &image, const QString &path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Checked a second time because the picture is encoded again as PNG, which can be larger than
    // the bytes received. The limit is 1,048,576 bytes.
    if (!image.save(&buffer, "PNG") || png.size() > kMaxPictureBytes)
        return;
    // A picture not kept is drawn from the map service again when next shown.
    if (LocalFileManager::saveFileData(png, QFileInfo(path).fileName(), LocalFileManager::Picture).isEmpty())
        qCInfo(lcMapThumbnail) << "the map picture was not kept";
    trimCache();
}

void StaticMapThumbnail::trimCache(qint64 cap)
{
    const QString folder = LocalFileManager::folderUrlForFileType(LocalFileManager::Picture);
    if (folder.isEmpty())
        return;
    QFileInfoList files;
    qint64 total = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
        // Files with other names are neither counted nor listed for removal, as the folder holds
        // other pictures too.
        if (!thumbnailName().match(file.fileName()).hasMatch())
            continue;
        files.append(file);
        total += file.size();
    }
    if (total <= cap)
        return;
    // Oldest first, so a picture stored just now is the last to go.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo &file : files) {
        if (total <= cap)
            break;
        // The total falls only for a file really removed; when one cannot be deleted, the loop
        // goes on to the next oldest.
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
}
