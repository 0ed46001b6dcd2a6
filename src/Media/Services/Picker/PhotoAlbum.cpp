/*
 * Makes JPEG files with EXIF data and stores them in the Photos folder under the home path. Each
 * save gives saveIntoAlbum() a function that produces the bytes: jpegWithMetadata() encodes an
 * image and writes the given dictionaries into it, while jpegKeepingExifOf() takes a stored photo
 * as it is or converts it and carries its EXIF over. That function runs on a background queue, and
 * the completion gets a file address or an error on the main thread. The position for a photo
 * taken in the app is asked for earlier, on the calling thread.
 */
#include "Media/Services/Picker/PhotoAlbum.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Base/Images/ImagesLogging.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTimeZone>
#include <QUuid>

#include <cmath>

// Exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {

// Applies to newly encoded pictures; a stored photo that is already a JPEG is not encoded again.
constexpr int kJpegQuality = 90;

struct FixProviderSlot
{
    PhotoAlbum::CurrentFixProvider provider;
};

std::optional<platform::Location> currentFix()
{
    // No slot means that no provider was set; an empty function in the slot counts the same.
    if (!platform::Shared<FixProviderSlot>::exists())
        return std::nullopt;
    const PhotoAlbum::CurrentFixProvider &provider = platform::Shared<FixProviderSlot>::instance().provider;
    return provider ? provider() : std::nullopt;
}

// An unsigned rational with the given number of decimals.
Exiv2::URational rational(double value, int denominator)
{
    // The sign is lost here, so the caller has to record it in a reference tag: -12.34 with a
    // denominator of 100 becomes 1234/100.
    return Exiv2::URational(uint32_t(std::llround(std::fabs(value) * denominator)), uint32_t(denominator));
}

// Degrees as degrees, minutes and seconds (to a ten-thousandth of a second).
void setDegrees(Exiv2::ExifData &exif, const char *key, double degrees)
{
    // 52.5125 becomes 52/1, 30/1 and 450000/10000, that is 52 degrees, 30 minutes and 45 seconds.
    // The hemisphere goes into the reference tag.
    degrees = std::fabs(degrees);
    const double whole = std::floor(degrees);
    const double minutes = std::floor((degrees - whole) * 60);
    const double seconds = ((degrees - whole) * 60 - minutes) * 60;
    Exiv2::URationalValue value;
    value.value_.push_back(rational(whole, 1));
    value.value_.push_back(rational(minutes, 1));
    value.value_.push_back(rational(seconds, 10000));
    exif[key].setValue(&value);
}

std::optional<double> number(const QVariant &value)
{
    // A missing entry converts no better than text that is no number, so both give no value, as do
    // NaN and infinity.
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

bool hasPosition(const QVariantMap &gps)
{
    // Tests whether the values are there, not what they are: 0 degrees is a position too.
    return number(gps.value(kImagePropertyGPSLatitude)) && number(gps.value(kImagePropertyGPSLongitude));
}

void writeGps(Exiv2::ExifData &exif, const QVariantMap &gps)
{
    const auto latitude = number(gps.value(kImagePropertyGPSLatitude));
    const auto longitude = number(gps.value(kImagePropertyGPSLongitude));
    // Without both coordinates no GPS tag is written at all, not even an altitude or a time.
    if (!latitude || !longitude)
        return;
    Exiv2::DataValue version(Exiv2::unsignedByte);
    version.read("2 2 0 0");
    exif["Exif.GPSInfo.GPSVersionID"].setValue(&version);
    // The dictionary's references win; a signed number gives its own otherwise.
    const QString latRef = gps.value(kImagePropertyGPSLatitudeRef, *latitude < 0 ? QStringLiteral("S") : QStringLiteral("N")).toString();
    const QString lonRef = gps.value(kImagePropertyGPSLongitudeRef, *longitude < 0 ? QStringLiteral("W") : QStringLiteral("E")).toString();
    // 33.9 with the reference "S" is south, and so is -33.9 without a reference. Any text but "S"
    // or "W" counts as north or east.
    exif["Exif.GPSInfo.GPSLatitudeRef"] = latRef == QStringLiteral("S") ? "S" : "N";
    setDegrees(exif, "Exif.GPSInfo.GPSLatitude", *latitude);
    exif["Exif.GPSInfo.GPSLongitudeRef"] = lonRef == QStringLiteral("W") ? "W" : "E";
    setDegrees(exif, "Exif.GPSInfo.GPSLongitude", *longitude);
    if (const auto altitude = number(gps.value(kImagePropertyGPSAltitude))) {
        // EXIF altitudes are unsigned: below sea level is told by the reference.
        Exiv2::DataValue below(Exiv2::unsignedByte);
        below.read(*altitude < 0 ? "1" : "0");
        exif["Exif.GPSInfo.GPSAltitudeRef"].setValue(&below);
        // An altitude of -12.5 is stored as 1250/100 beside the reference 1.
        exif["Exif.GPSInfo.GPSAltitude"] = rational(*altitude, 100);
    }
    // A negative value is left out, because rational() would turn it positive.
    if (const auto dop = number(gps.value(kImagePropertyGPSDOP)); dop && *dop >= 0)
        exif["Exif.GPSInfo.GPSDOP"] = rational(*dop, 100);
    // GPS time in EXIF is UTC, so the conversion comes before the clock and date are taken apart;
    // near midnight it can change the date. A missing stamp is invalid and skips both tags.
    const QDateTime time = gps.value(kImagePropertyGPSTimeStamp).toDateTime().toUTC();
    if (time.isValid()) {
        Exiv2::URationalValue clock;
        clock.value_.push_back(rational(time.time().hour(), 1));
        clock.value_.push_back(rational(time.time().minute(), 1));
        // The milliseconds go into the fraction: 30.25 seconds become 30250/1000.
        clock.value_.push_back(rational(time.time().second() + time.time().msec() / 1000.0, 1000));
        exif["Exif.GPSInfo.GPSTimeStamp"].setValue(&clock);
        exif["Exif.GPSInfo.GPSDateStamp"] = time.toString(QStringLiteral("yyyy:MM:dd")).toStdString();
    }
}

// Entries of the EXIF and TIFF dictionaries by their tag names; names Exiv2 does not know
// are left out.
void writeTags(Exiv2::ExifData &exif, const QVariantMap &tags, const char *group)
{
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
        // The try stands inside the loop so that one unknown name costs only its own entry.
        try {
            const Exiv2::ExifKey key(std::string(group) + it.key().toStdString());
            // Given as text, the value is parsed by Exiv2 according to the tag's type.
            exif[key.key()] = it.value().toString().toStdString();
        } catch (const Exiv2::AnyError &) {
            qCDebug(lcImages) << "unknown photo tag left out:" << it.key();
        }
    }
}

void writeExif(Exiv2::ExifData &exif, const QVariantMap &metadata)
{
    writeTags(exif, metadata.value(kImagePropertyTIFFDictionary).toMap(), "Exif.Image.");
    writeTags(exif, metadata.value(kImagePropertyExifDictionary).toMap(), "Exif.Photo.");
    // Written after the TIFF tags, so the top-level orientation replaces one found among them.
    // EXIF knows the values 1 to 8; others are ignored.
    if (const auto orientation = number(metadata.value(kImagePropertyOrientation)); orientation && *orientation >= 1
                                                                                    && *orientation <= 8)
        exif["Exif.Image.Orientation"] = uint16_t(*orientation);
    writeGps(exif, metadata.value(kImagePropertyGPSDictionary).toMap());
}

// Makes the JPEG in the background, writes it into the album and answers on the main thread.
void saveIntoAlbum(std::function<std::optional<QByteArray>(QString *error)> make, PhotoAlbum::Completion completion)
{
    const QString folder = PhotoAlbum::albumFolder();
    platform::Dispatch::async(platform::QueuePriority::Default, [make = std::move(make), folder, completion] {
        QString error;
        QUrl address;
        // A maker that returns nothing must set the error, or the completion would get neither an
        // address nor a reason.
        if (const auto jpeg = make(&error)) {
            // A random name keeps saves from overwriting one another.
            const QString path = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg");
            if (platform::writeFileAtomically(path, *jpeg))
                address = QUrl::fromLocalFile(path);
            else
                error = QStringLiteral("cannot write into the album");
        }
        // Logged even when no completion was given, as the failure would otherwise go unnoticed.
        if (!error.isEmpty())
            qCWarning(lcImages) << "photo not saved:" << error;
        if (completion)
            platform::Dispatch::asyncOnMain([completion, address, error] { completion(address, error); });
    });
}

} // namespace

std::optional<QByteArray> PhotoAlbum::jpegWithMetadata(const QImage &image, const QVariantMap &metadata, QString *error)
{
    auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (image.isNull())
        return failed(QStringLiteral("not a picture"));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        return failed(writer.errorString());
    try {
        // Exiv2 reads from the array's own memory, so jpeg must live and stay unchanged as long as
        // photo does.
        Exiv2::Image::AutoPtr photo =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()), long(jpeg.size()));
        photo->readMetadata();
        writeExif(photo->exifData(), metadata);
        photo->writeMetadata();
        Exiv2::BasicIo &io = photo->io();
        // writeMetadata() changes the image held by Exiv2, not the jpeg array, so the result is
        // read back from its start.
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf written = io.read(long(io.size()));
        // QByteArray makes a deep copy here, which is needed because the DataBuf frees its memory
        // on return.
        return QByteArray(reinterpret_cast<const char *>(written.pData_), written.size_);
    } catch (const Exiv2::AnyError &e) {
        return failed(QString::fromStdString(e.what()));
    }
}

std::optional<QByteArray> PhotoAlbum::jpegKeepingExifOf(const QString &path, QString *error)
{
    auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot read the photo"));
    const QByteArray bytes = file.readAll();
    // Decoded before the type is looked at, so a file that only looks like a JPEG by its first
    // bytes is refused when its picture cannot be read.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return failed(QStringLiteral("not a picture"));
    try {
        Exiv2::Image::AutoPtr source =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
        // Judged by content, so a JPEG under another suffix also skips a second lossy encoding.
        if (source->imageType() == Exiv2::ImageType::jpeg)
            return bytes; // nothing to convert: the copy is the photo itself
        source->readMetadata();
        // The pixels are written as stored, so the orientation tag still applies to them.
        const std::optional<QByteArray> jpeg = jpegWithMetadata(image, {}, error);
        // jpegWithMetadata() has already filled in the error.
        if (!jpeg)
            return std::nullopt;
        Exiv2::Image::AutoPtr copy =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(jpeg->constData()), long(jpeg->size()));
        copy->readMetadata();
        // Replaces the copy's EXIF as a whole; the source's IPTC and XMP data are not carried
        // over.
        copy->setExifData(source->exifData());
        copy->writeMetadata();
        Exiv2::BasicIo &io = copy->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf written = io.read(long(io.size()));
        return QByteArray(reinterpret_cast<const char *>(written.pData_), written.size_);
    } catch (const Exiv2::AnyError &e) {
        return failed(QString::fromStdString(e.what()));
    }
}

QString PhotoAlbum::albumFolder()
{
    return QDir(platform::Paths::home()).filePath(QStringLiteral("Photos"));
}

void PhotoAlbum::setCurrentFixProvider(CurrentFixProvider provider)
{
    // There is no lock here, and currentFix() reads the slot on the thread that starts a save, so
    // set the provider on that same thread. An empty function turns it off.
    platform::Shared<FixProviderSlot>::instance().provider = std::move(provider);
}

void PhotoAlbum::saveToPhotoLibraryWithMetadata(const QImage &image, const QVariantMap &metadata, Origin origin,
                                                Completion completion)
{
    QVariantMap withPosition = metadata;
    // A position already in the metadata wins over the current fix. When the fix is used, it
    // replaces the whole GPS dictionary, including an altitude or time that came without
    // coordinates.
    if (origin == Origin::TakenInApp && !hasPosition(metadata.value(kImagePropertyGPSDictionary).toMap())) {
        if (const auto fix = currentFix())
            withPosition.insert(kImagePropertyGPSDictionary, gpsDictionaryForLocation(*fix));
    }
    saveIntoAlbum([image, withPosition](QString *error) { return jpegWithMetadata(image, withPosition, error); },
                  std::move(completion));
}

void PhotoAlbum::saveStoredPhotoToPhotoLibrary(const QString &path, Completion completion)
{
    // Only the path is captured, and the file is read later on the queue, so it has to stay in
    // place until the completion.
    saveIntoAlbum([path](QString *error) { return jpegKeepingExifOf(path, error); }, std::move(completion));
}

std::optional<QVariantMap> PhotoAlbum::gpsDictionaryForLocation(const QVariant &location)
{
    // For another type value() could yield a default location, and the photo would get a position
    // nobody measured.
    if (location.metaType() != QMetaType::fromType<platform::Location>())
        return std::nullopt;
    return gpsDictionaryForLocation(location.value<platform::Location>());
}

QVariantMap PhotoAlbum::gpsDictionaryForLocation(const platform::Location &location)
{
    const double latitude = location.coordinate().latitude;
    const double longitude = location.coordinate().longitude;
    QVariantMap gps;
    gps.insert(kImagePropertyGPSTimeStamp, location.timestamp());
    // The sign moves into the references and the numbers are stored unsigned: -33.9 becomes 33.9
    // with "S", the form in which writeGps() lets the reference decide.
    gps.insert(kImagePropertyGPSLatitudeRef, latitude < 0 ? QStringLiteral("S") : QStringLiteral("N"));
    gps.insert(kImagePropertyGPSLatitude, float(std::fabs(latitude)));
    gps.insert(kImagePropertyGPSLongitudeRef, longitude < 0 ? QStringLiteral("W") : QStringLiteral("E"));
    gps.insert(kImagePropertyGPSLongitude, float(std::fabs(longitude)));
    gps.insert(kImagePropertyGPSDOP, float(location.horizontalAccuracy()));
    // Unlike the coordinates, the altitude keeps its sign, from which writeGps() derives the
    // sea-level reference.
    gps.insert(kImagePropertyGPSAltitude, float(location.altitude()));
    return gps;
}
