/*
 * Presents a folder of photos and videos as a photo library, with the root as camera roll and
 * subfolders as albums. Listing runs from fetchAlbums() through fetchAssets() to assetForFile(),
 * which keeps a file's metadata until the file changes. An image request enters a table of open
 * ids, is worked on by a background queue or an installed loader, and is answered on the main
 * thread if its id is still open. Saving and exporting also report there. A mutex guards the
 * folder override, loader and cache; the request table relies on main-thread use instead.
 */
#include "Platform/Device/PhotoLibrary.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Device/VideoFrameImage.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QLoggingCategory>
#include <QScreen>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <mutex>

// Exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

Q_LOGGING_CATEGORY(lcPhotoLibrary, "pendari.platform.photolibrary")

namespace platform {

namespace {

// Lower case and without the dot, to match the suffix as assetForFile() prepares it.
const QStringList kPhotoSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif")};
const QStringList kVideoSuffixes = {QStringLiteral("mp4"), QStringLiteral("mov")};
constexpr int kThumbnailSide = 200;

// Open image requests live on the main thread only: an answer whose id is gone is dropped.
struct Pending
{
    PhotoLibrary::ImageCompletion completion;
    PhotoLibrary::ProgressHandler progress;
};

// The mutex covers folderForTesting, loader and cache. The fields pending and nextId are used
// without it and belong to the main thread.
struct State
{
    std::mutex mutex;
    QString folderForTesting;
    PhotoLibrary::ImageLoader loader;
    // The metadata of a file, kept while its time and size stay.
    struct Cached
    {
        QDateTime modified;
        qint64 size = 0;
        PhotoAsset asset;
    };
    QHash<QString, Cached> cache;
    QHash<PhotoLibrary::RequestId, Pending> pending;
    PhotoLibrary::RequestId nextId = 1;
};

State &state()
{
    return Shared<State>::instance();
}

QHash<PhotoLibrary::RequestId, Pending> &pending()
{
    return state().pending;
}

// Turns a degrees, minutes, seconds triple into signed decimal degrees: 30/1, 15/1, 36/1 gives 30
// + 0.25 + 0.01 = 30.26, and -30.26 when the reference starts with the negative letter. A missing
// key, fewer than three parts or a zero denominator gives no value; a missing reference leaves the
// result positive.
std::optional<double> degrees(const Exiv2::ExifData &exif, const char *key, const char *refKey, char negative)
{
    const auto value = exif.findKey(Exiv2::ExifKey(key));
    if (value == exif.end() || value->count() < 3)
        return std::nullopt;
    double result = 0;
    for (int i = 0; i < 3; ++i) {
        const Exiv2::Rational part = value->toRational(i);
        if (part.second == 0)
            return std::nullopt;
        result += double(part.first) / part.second / std::pow(60.0, i);
    }
    const auto ref = exif.findKey(Exiv2::ExifKey(refKey));
    if (ref != exif.end() && !ref->toString().empty() && ref->toString().front() == negative)
        result = -result;
    return result;
}

// Overwrites the date and location only where the file holds usable ones, so the caller must set
// its fallback date first.
void readExif(const QString &path, PhotoAsset &asset)
{
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        const auto original = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
        if (original != exif.end()) {
            // Exif writes dates with colons, as in "2021:05:03 10:20:30", and names no zone here,
            // so the result is taken as local time.
            const QDateTime taken = QDateTime::fromString(QString::fromStdString(original->toString()),
                                                          QStringLiteral("yyyy:MM:dd HH:mm:ss"));
            if (taken.isValid())
                asset.creationDate = taken;
        }
        const auto latitude = degrees(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 'S');
        const auto longitude = degrees(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 'W');
        // One coordinate alone is dropped, since a position needs both.
        if (latitude && longitude)
            asset.location = QGeoCoordinate(*latitude, *longitude);
    } catch (const Exiv2::AnyError &) {
        // No metadata: the file's own time stands.
    }
}

// The path relative to the library root, such as "Trip/a.jpg". It calls libraryFolder(), which
// takes the state lock, so the caller must not hold that lock.
QString identifierFor(const QString &path)
{
    return QDir(PhotoLibrary::libraryFolder()).relativeFilePath(path);
}

// Shrinks but never enlarges: 4000x3000 in a 200x200 box gives 200x150, while 100x50 stays. An
// invalid size or box returns the size unchanged.
QSize fitted(QSize size, QSize box)
{
    if (!size.isValid() || !box.isValid())
        return size;
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio);
}

// The first picture of a video, decoded with FFmpeg.
QImage firstVideoFrame(const QString &path, QString *error)
{
    AVFormatContext *format = nullptr;
    // A failed open leaves no context behind, so this early return has nothing to free.
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        *error = QStringLiteral("cannot open the video");
        return {};
    }
    QImage result;
    AVCodecContext *codec = nullptr;
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    // The loop runs once; it exists so that each break lands on the frees below, which accept
    // pointers that are still null.
    do {
        if (avformat_find_stream_info(format, nullptr) < 0)
            break;
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0)
            break;
        const AVCodec *decoder = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
        if (!decoder)
            break;
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0
            || avcodec_open2(codec, decoder, nullptr) < 0)
            break;
        bool got = false;
        // One packet need not yield a picture, as decoders may hold frames back for reordering, so
        // packets are fed until the first frame comes out.
        while (!got && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0)
                got = avcodec_receive_frame(codec, frame) >= 0;
            // The packet is reused, so its data must be released after each read, including
            // packets of other streams.
            av_packet_unref(packet);
        }
        // At the end of a very short clip the picture may still sit inside the decoder; a null
        // packet makes it hand over what it holds.
        if (!got) {
            avcodec_send_packet(codec, nullptr);
            got = avcodec_receive_frame(codec, frame) >= 0;
        }
        if (!got || frame->width <= 0 || frame->height <= 0)
            break;
        const QImage image = imageFromVideoFrame(frame);
        result = image;
    } while (false);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    // All failures after the open, including a frame that could not be converted, end in this one
    // message.
    if (result.isNull())
        *error = QStringLiteral("the video has no picture");
    return result;
}

PhotoImageResult loadImage(const PhotoAsset &asset, PhotoImageSize size, QSize target)
{
    PhotoImageResult result;
    if (size == PhotoImageSize::Thumbnail && !target.isValid())
        target = QSize(kThumbnailSide, kThumbnailSide);
    if (asset.isVideo()) {
        result.image = firstVideoFrame(asset.path, &result.error);
        // fitted() has already kept the proportions, so the scaling can take its size literally.
        // Unlike a photo thumbnail, a video thumbnail lies inside the box: 1920x1080 becomes
        // 200x112.
        if (!result.image.isNull() && size != PhotoImageSize::Original)
            result.image = result.image.scaled(fitted(result.image.size(), target), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
        return result;
    }
    QImageReader reader(asset.path);
    reader.setAutoTransform(true);
    if (size != PhotoImageSize::Original && target.isValid()) {
        QSize full = reader.size();
        // The 90 degree bit is also set in the 270 degree turn and the mirrored quarter turns, so
        // this catches each case that swaps width and height.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        if (turned)
            full.transpose();
        // Sizes are worked out upright. A photo stored as 4000x3000 with a quarter turn counts as
        // 3000x4000; for a 200x200 target it fits as 150x200, while a thumbnail expands to
        // 200x266. The bound to the full size stops small pictures from being enlarged.
        QSize wanted = fitted(full, target);
        // A thumbnail fills its square cell, so its shorter side meets the box.
        if (size == PhotoImageSize::Thumbnail && full.isValid())
            wanted = full.scaled(target, Qt::KeepAspectRatioByExpanding).boundedTo(full);
        // The reader scales before it turns the picture, so the wanted size goes back to the
        // stored orientation.
        if (turned)
            wanted.transpose();
        if (wanted.isValid() && wanted != reader.size())
            reader.setScaledSize(wanted);
    }
    result.image = reader.read();
    if (result.image.isNull())
        result.error = reader.errorString();
    return result;
}

} // namespace

// Videos being disallowed is tested first; when both kinds are allowed, mediaType is left
// untouched and fetchAssets() can list both.
PhotoFetchOptions PhotoFetchOptions::forFlags(bool allowVideos, bool allowImages, bool descending)
{
    PhotoFetchOptions options;
    if (!allowVideos)
        options.mediaType = AssetMediaType::Image;
    else if (!allowImages)
        options.mediaType = AssetMediaType::Video;
    options.creationDateDescending = descending;
    return options;
}

// Takes the state lock, which is not recursive, so it must not be called with that lock held.
QString PhotoLibrary::libraryFolder()
{
    {
        std::lock_guard lock(state().mutex);
        if (!state().folderForTesting.isEmpty())
            return state().folderForTesting;
    }
    return QDir(Paths::home()).filePath(QStringLiteral("Photos"));
}

void PhotoLibrary::setLibraryFolderForTesting(const QString &folder)
{
    std::lock_guard lock(state().mutex);
    state().folderForTesting = folder;
    // Cached assets carry identifiers relative to the old folder, so they cannot outlive the
    // switch.
    state().cache.clear();
}

void PhotoLibrary::setImageLoader(ImageLoader loader)
{
    // An empty loader brings back the built-in loading. Requests already started keep the loader
    // they copied.
    std::lock_guard lock(state().mutex);
    state().loader = std::move(loader);
}

PermissionStatus PhotoLibrary::authorizationStatus()
{
    return Permissions::status(PermissionKind::PhotoLibrary);
}

void PhotoLibrary::requestAuthorization(std::function<void(PermissionStatus status)> completion)
{
    // Nobody is asked on a desktop; the answer still comes later, as on a device.
    const PermissionStatus status = authorizationStatus();
    Dispatch::asyncOnMain([completion = std::move(completion), status] {
        if (completion)
            completion(status);
    });
}

PhotoCollection PhotoLibrary::cameraRoll()
{
    PhotoCollection roll;
    roll.title = QStringLiteral("Camera Roll");
    roll.path = libraryFolder();
    roll.isCameraRoll = true;
    return roll;
}

// The camera roll comes first, then the subfolders in name order. An album is listed only if at
// least one asset passes the options, so each call fetches the assets of every candidate folder;
// the metadata cache keeps repeats cheap.
QList<PhotoCollection> PhotoLibrary::fetchAlbums(const PhotoFetchOptions &options)
{
    QList<PhotoCollection> albums;
    const PhotoCollection roll = cameraRoll();
    if (!fetchAssets(roll, options).isEmpty())
        albums.append(roll);
    QDir root(roll.path);
    QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    // Digits compare as numbers, so "Trip 2" sorts before "Trip 10".
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    for (const QString &name : names) {
        // The first test matches any part of the name, the second only the whole name.
        if (name.contains(QStringLiteral("Deleted")) || name == QStringLiteral("最近删除"))
            continue;
        PhotoCollection album;
        album.identifier = name;
        album.title = name;
        album.path = root.filePath(name);
        if (!fetchAssets(album, options).isEmpty())
            albums.append(album);
    }
    return albums;
}

// Lists the files directly in the folder without entering subfolders; an empty album path means
// the library root.
QList<PhotoAsset> PhotoLibrary::fetchAssets(const PhotoCollection &album, const PhotoFetchOptions &options)
{
    QList<PhotoAsset> assets;
    const QString folder = album.path.isEmpty() ? libraryFolder() : album.path;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const auto asset = assetForFile(file.absoluteFilePath());
        if (!asset || (options.mediaType && asset->mediaType != *options.mediaType))
            continue;
        assets.append(*asset);
    }
    // Stable, so equal dates keep the order of the names.
    std::stable_sort(assets.begin(), assets.end(), [&](const PhotoAsset &a, const PhotoAsset &b) {
        // Descending order swaps the operands instead of negating the result: a negated comparison
        // would call equal dates smaller than each other, which the sort does not allow.
        return options.creationDateDescending ? b.creationDate < a.creationDate : a.creationDate < b.creationDate;
    });
    return assets;
}

// Gives nothing for a path that is not a file, has another suffix or reads as no picture. The slow
// metadata reading happens between two short locks, so two threads may read the same new file at
// once; the later insert then replaces the earlier one.
std::optional<PhotoAsset> PhotoLibrary::assetForFile(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const bool photo = kPhotoSuffixes.contains(suffix);
    if (!info.isFile() || (!photo && !kVideoSuffixes.contains(suffix)))
        return std::nullopt;
    const QString key = info.absoluteFilePath();
    {
        std::lock_guard lock(state().mutex);
        const auto cached = state().cache.constFind(key);
        // Time and size must both match; otherwise the file is read again and its entry replaced.
        if (cached != state().cache.constEnd() && cached->modified == info.lastModified() && cached->size == info.size())
            return cached->asset;
    }
    PhotoAsset asset;
    asset.identifier = identifierFor(key);
    asset.path = key;
    // The fallback date, set before readExif() can replace it with the time the picture was taken.
    asset.creationDate = info.lastModified();
    if (photo) {
        QImageReader reader(key);
        reader.setAutoTransform(true);
        // The reader reports the stored size even with automatic turning on, so a quarter turn
        // swaps the sides: 4000x3000 is listed as 3000x4000.
        asset.pixelSize = reader.size();
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            asset.pixelSize.transpose();
        // What reads as no picture is not listed.
        if (!asset.pixelSize.isValid() && !reader.canRead())
            return std::nullopt;
        asset.mediaType = AssetMediaType::Image;
        asset.isGif = reader.format() == "gif" || suffix == QStringLiteral("gif");
        readExif(key, asset);
    } else {
        asset.mediaType = AssetMediaType::Video;
        // A video whose length cannot be read is still listed, with duration 0.
        asset.duration = VideoAsset::duration(key).value_or(0);
    }
    std::lock_guard lock(state().mutex);
    state().cache.insert(key, {info.lastModified(), info.size(), asset});
    return asset;
}

bool PhotoLibrary::containsAsset(const QList<PhotoAsset> &assets, const PhotoAsset &asset)
{
    return assets.contains(asset);
}

// Call it on the main thread, because it touches the id counter and the request table without a
// lock. The returned id is what cancelImageRequest() takes.
PhotoLibrary::RequestId PhotoLibrary::requestImage(const PhotoAsset &asset, PhotoImageSize size, QSize targetSize,
                                                   ImageCompletion completion, ProgressHandler progress)
{
    const RequestId id = state().nextId++;
    // Registered before any work starts, so an answer that arrives before this method returns
    // still finds its entry.
    pending().insert(id, {std::move(completion), std::move(progress)});
    // The screen's size is in logical pixels; 1280x800 at a ratio of 2 asks for 2560x1600.
    if (size == PhotoImageSize::Screen && !targetSize.isValid() && QGuiApplication::primaryScreen())
        targetSize = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();

    // Both run on the main thread; an answer after a cancel finds no entry.
    auto answer = [id](const PhotoImageResult &result) {
        Dispatch::runOnMain([id, result] {
            const auto it = pending().find(id);
            if (it == pending().end())
                return;
            // Copied out because erasing destroys the entry, and called last so the callback may
            // change the table. A degraded result leaves the entry open for the better one that
            // follows.
            ImageCompletion done = it->completion;
            if (!result.degraded)
                pending().erase(it);
            if (done)
                done(result);
        });
    };
    auto report = [id](double fraction) {
        Dispatch::runOnMain([id, fraction] {
            const auto it = pending().find(id);
            if (it == pending().end() || !it->progress)
                return;
            // The handler may set this flag to give up; the request is then cancelled, and its
            // completion hears of that too.
            bool stop = false;
            it->progress(fraction, QString(), &stop);
            if (stop)
                cancelImageRequest(id);
        });
    };

    ImageLoader loader;
    {
        // Only the copy is made under the lock. A loader called with it held would block as soon
        // as it used a library method that takes the lock.
        std::lock_guard lock(state().mutex);
        loader = state().loader;
    }
    // An installed loader replaces the built-in path entirely and is given the target size but not
    // the size class.
    if (loader) {
        loader(asset, targetSize, answer, report);
        return id;
    }
    // The built-in path answers once and reports no progress. A failure is answered too, with a
    // null image and its error, so the entry does not stay open.
    Dispatch::async(QueuePriority::Default, [asset, size, targetSize, answer] {
        PhotoImageResult result = loadImage(asset, size, targetSize);
        if (result.image.isNull())
            qCWarning(lcPhotoLibrary).noquote() << "image request failed:" << result.error;
        answer(result);
    });
    return id;
}

// Main thread only. An unknown or finished id does nothing. Work already under way is not
// interrupted; its answer is dropped because the entry is gone.
void PhotoLibrary::cancelImageRequest(RequestId id)
{
    const auto it = pending().find(id);
    if (it == pending().end())
        return;
    ImageCompletion done = it->completion;
    // Erased before the completion runs, so a completion that cancels the same id again finds
    // nothing and is not called twice.
    pending().erase(it);
    if (done) {
        PhotoImageResult result;
        result.cancelled = true;
        done(result);
    }
}

qint64 PhotoLibrary::dataSize(const PhotoAsset &asset)
{
    // Asks the disk at each call instead of the cache; a file that has gone gives 0.
    return QFileInfo(asset.path).size();
}

QByteArray PhotoLibrary::imageData(const PhotoAsset &asset)
{
    QFile file(asset.path);
    // A video and an unreadable file both give empty data, so the caller cannot tell them apart
    // from the result.
    if (asset.isVideo() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void PhotoLibrary::exportVideo(const PhotoAsset &asset, const QString &outputPath, const QString &preset,
                               std::function<void(const QString &error)> completion,
                               std::function<void(double fraction)> progress)
{
    // An empty error string means success throughout this method. On success progress reaches 1.0
    // just before the completion, both on the main thread.
    auto finish = [completion = std::move(completion), progress = std::move(progress)](const QString &error) {
        Dispatch::runOnMain([completion, progress, error] {
            if (error.isEmpty() && progress)
                progress(1.0);
            if (completion)
                completion(error);
        });
    };
    if (!asset.isVideo()) {
        finish(QStringLiteral("not a video"));
        return;
    }
    // Without a preset the file is copied as it is, with no encoding.
    if (preset.isEmpty()) {
        Dispatch::async(QueuePriority::Default, [source = asset.path, outputPath, finish] {
            // QFile::copy() refuses to overwrite, so an earlier output has to go first.
            QFile::remove(outputPath);
            QDir().mkpath(QFileInfo(outputPath).absolutePath());
            finish(QFile::copy(source, outputPath) ? QString() : QStringLiteral("cannot write the video file"));
        });
        return;
    }
    const auto session = VideoExportSession::create(asset.path, preset);
    session->setOutputPath(outputPath);
    session->setShouldOptimizeForNetworkUse(true);
    session->exportAsynchronously([session, finish] {
        // A failed session without a message gets a general one, since an empty string would be
        // taken for success.
        finish(session->status() == VideoExportSession::Status::Completed
                   ? QString()
                   : (session->errorString().isEmpty() ? QStringLiteral("export failed") : session->errorString()));
    });
}

void PhotoLibrary::saveImage(const QImage &image, std::function<void(const PhotoAsset &asset, const QString &error)> completion,
                             const PhotoCollection &album)
{
    // Settled before the work is queued, so a later change of library folder does not redirect
    // this photo.
    const QString folder = album.path.isEmpty() ? libraryFolder() : album.path;
    Dispatch::async(QueuePriority::Default, [image, folder, completion = std::move(completion)] {
        // A fresh random name keeps a save from replacing an existing photo.
        const QString path = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg");
        QString error;
        QByteArray jpeg;
        // The JPEG is built in memory first, so a failed encoding never reaches the file.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull())
            error = QStringLiteral("no image");
        else if (!image.save(&buffer, "JPEG", 90) || !writeFileAtomically(path, jpeg))
            error = QStringLiteral("cannot write the photo");
        Dispatch::runOnMain([path, error, completion] {
            // The new file is read back like any listed one, which also puts it in the cache. A
            // file that was written but cannot be read gets its own error, and on any failure the
            // completion receives an empty asset.
            const auto asset = error.isEmpty() ? assetForFile(path) : std::nullopt;
            if (completion)
                completion(asset.value_or(PhotoAsset()), asset ? QString() : (error.isEmpty() ? QStringLiteral("cannot read the photo") : error));
        });
    });
}

} // namespace platform
