/*
 * Saves generated pictures through PhotoAlbum and reads the written files back with Exiv2, so the
 * EXIF is checked by a reader other than the code under test. The fixture installs a provider that
 * returns m_fix; a test picks the current position with setCurrentFix before it saves, or leaves
 * it empty to have none. Saving answers through a callback, so the tests wait until an optional is
 * filled before they look at the url or the error. The cases differ in where the position may come
 * from: the current fix, the metadata given, or the EXIF of a stored file.
 */
#include "Media/Services/Picker/PhotoAlbum.h"

#include "Controls/Style/ControlsTest.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>

#include <cmath>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // Exiv2 0.27's std::auto_ptr
#include <exiv2/exiv2.hpp>

using platform::Location;
using platform::LocationCoordinate2D;

namespace {

// The two arguments of the save callback. The tests expect a url with an empty error on success,
// and an empty url with an error text on failure.
struct SavedPhoto
{
    QUrl url;
    QString error;
};

// What Exiv2 reads back from a saved photo.
struct ReadBack
{
    // Set from the latitude tag alone; the position fields below mean something only when this is
    // true.
    bool hasPosition = false;
    // Latitude and longitude are without sign, the hemisphere being in the refs: -33.86 reads back
    // as 33.86 and "S". Altitude does carry its sign.
    double latitude = 0, longitude = 0, altitude = 0;
    QString latitudeRef, longitudeRef, dateStamp;
    // 0 stands for a file without the tag, since EXIF orientations run from 1 to 8.
    int orientation = 0;
    QString model;
    QString taken; // DateTimeOriginal
};

// EXIF stores an angle as three rationals: degrees, minutes and seconds.
double degrees(const Exiv2::Exifdatum &value)
{
    return value.toFloat(0) + value.toFloat(1) / 60 + value.toFloat(2) / 3600;
}

// Copies the tags found in the file; a tag that is not there leaves its field at the default.
// Exiv2 throws when it cannot open the file, which gtest reports as a failure of the running test.
ReadBack readBack(const QString &path)
{
    ReadBack out;
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
    // Opening does not load the tags; exifData() would be empty without this call.
    image->readMetadata();
    const Exiv2::ExifData &exif = image->exifData();
    // A tag the file lacks gives end(), which must not be dereferenced, so optional tags are
    // looked up once to test and again to read.
    auto find = [&](const char *key) { return exif.findKey(Exiv2::ExifKey(key)); };
    // Latitude decides for the position as a whole: longitude and both refs are expected with it.
    // Altitude and date stamp are tested separately, because a position may come without them.
    if (find("Exif.GPSInfo.GPSLatitude") != exif.end()) {
        out.hasPosition = true;
        out.latitude = degrees(*find("Exif.GPSInfo.GPSLatitude"));
        out.longitude = degrees(*find("Exif.GPSInfo.GPSLongitude"));
        out.latitudeRef = QString::fromStdString(find("Exif.GPSInfo.GPSLatitudeRef")->toString());
        out.longitudeRef = QString::fromStdString(find("Exif.GPSInfo.GPSLongitudeRef")->toString());
        // The altitude tag itself is unsigned and a ref of 1 means below sea level, so 12.5 with
        // ref 1 becomes -12.5.
        if (find("Exif.GPSInfo.GPSAltitude") != exif.end())
            out.altitude = find("Exif.GPSInfo.GPSAltitude")->toFloat()
                           * (find("Exif.GPSInfo.GPSAltitudeRef")->toLong() == 1 ? -1 : 1);
        if (find("Exif.GPSInfo.GPSDateStamp") != exif.end())
            out.dateStamp = QString::fromStdString(find("Exif.GPSInfo.GPSDateStamp")->toString());
    }
    if (find("Exif.Image.Orientation") != exif.end())
        out.orientation = int(find("Exif.Image.Orientation")->toLong());
    if (find("Exif.Image.Model") != exif.end())
        out.model = QString::fromStdString(find("Exif.Image.Model")->toString());
    if (find("Exif.Photo.DateTimeOriginal") != exif.end())
        out.taken = QString::fromStdString(find("Exif.Photo.DateTimeOriginal")->toString());
    return out;
}

// A plain picture without EXIF, so the tags found after a save were put there by saving.
QImage photo()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 60));
    return image;
}

} // namespace

// Runs the saves with a current fix that the test controls through m_fix.
class PhotoAlbumTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // The lambda reads m_fix when it is asked, so a fix set after SetUp still counts. It
        // captures this, which is why it is installed anew for each test object.
        PhotoAlbum::setCurrentFixProvider([this] { return m_fix; });
    }
    // Makes the asynchronous save look synchronous. A time-out is recorded with EXPECT_TRUE and an
    // empty SavedPhoto returned, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    SavedPhoto save(const QVariantMap &metadata, PhotoAlbum::Origin origin)
    {
        // The optional tells "not answered yet" from an answer whose url or error is empty.
        std::optional<SavedPhoto> saved;
        PhotoAlbum::saveToPhotoLibraryWithMetadata(photo(), metadata, origin,
                                                   [&](const QUrl &url, const QString &error) { saved = SavedPhoto{url, error}; });
        EXPECT_TRUE(testing_support::waitUntil([&] { return saved.has_value(); }));
        return saved.value_or(SavedPhoto{});
    }
    void setCurrentFix(double latitude, double longitude, double altitude)
    {
        // The time is fixed in UTC, as GPS stamps are, so the expected date 2024:05:01 does not
        // depend on the machine's time zone.
        m_fix = Location(LocationCoordinate2D{latitude, longitude}, altitude, 8, 5, -1, -1,
                         QDateTime(QDate(2024, 5, 1), QTime(7, 59, 30), Qt::UTC));
    }

    // Empty until setCurrentFix is called, which stands for having no position.
    std::optional<Location> m_fix;
};

// Both latitude and altitude are negative here so that the signs have to move into the ref tags:
// -33.86 becomes 33.86 with "S".
TEST_F(PhotoAlbumTest, APhotoTakenHereGetsTheCurrentFix)
{
    setCurrentFix(-33.86, 151.21, -12.5);
    // These entries come from the caller and have to survive beside the position that saving adds.
    const QVariantMap metadata{{kImagePropertyOrientation, 6},
                               {kImagePropertyTIFFDictionary, QVariantMap{{QStringLiteral("Model"), QStringLiteral("Pendari")}}}};
    const SavedPhoto saved = save(metadata, PhotoAlbum::Origin::TakenInApp);
    ASSERT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
    ASSERT_TRUE(saved.url.isLocalFile());
    EXPECT_EQ(QFileInfo(saved.url.toLocalFile()).absolutePath(), QDir(home()).filePath(QStringLiteral("Photos")));

    const ReadBack exif = readBack(saved.url.toLocalFile());
    ASSERT_TRUE(exif.hasPosition);
    EXPECT_EQ(exif.latitudeRef, QStringLiteral("S"));
    EXPECT_EQ(exif.longitudeRef, QStringLiteral("E"));
    // 1e-5 degrees is about one metre on the ground, which leaves room for the rounding in the
    // stored rationals and in degrees().
    EXPECT_NEAR(exif.latitude, 33.86, 1e-5);
    EXPECT_NEAR(exif.longitude, 151.21, 1e-5);
    EXPECT_NEAR(exif.altitude, -12.5, 1e-6) << "below sea level";
    EXPECT_EQ(exif.dateStamp, QStringLiteral("2024:05:01"));
    EXPECT_EQ(exif.orientation, 6) << "the given metadata is kept";
    EXPECT_EQ(exif.model, QStringLiteral("Pendari"));
}

// A fix is available, so a missing position in the file can only be due to the Picked origin.
TEST_F(PhotoAlbumTest, APickedPhotoNeverGetsTheCurrentFix)
{
    setCurrentFix(39.9, 116.4, 50);
    const SavedPhoto saved = save({{kImagePropertyOrientation, 1}}, PhotoAlbum::Origin::Picked);
    ASSERT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
    const ReadBack exif = readBack(saved.url.toLocalFile());
    EXPECT_FALSE(exif.hasPosition);
    EXPECT_EQ(exif.orientation, 1);
}

TEST_F(PhotoAlbumTest, APhotoKeepsItsOwnPosition)
{
    // The current fix is far from the photo's own place; had it replaced the given position, the
    // latitude would read 39.9 and not 27.99.
    setCurrentFix(39.9, 116.4, 50);
    const QVariantMap own{{kImagePropertyGPSLatitude, 27.99}, {kImagePropertyGPSLatitudeRef, QStringLiteral("N")},
                          {kImagePropertyGPSLongitude, 86.92}, {kImagePropertyGPSLongitudeRef, QStringLiteral("E")}};
    for (const PhotoAlbum::Origin origin : {PhotoAlbum::Origin::TakenInApp, PhotoAlbum::Origin::Picked}) {
        const SavedPhoto saved = save({{kImagePropertyGPSDictionary, own}}, origin);
        ASSERT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
        const ReadBack exif = readBack(saved.url.toLocalFile());
        ASSERT_TRUE(exif.hasPosition) << int(origin);
        EXPECT_NEAR(exif.latitude, 27.99, 1e-5) << int(origin);
        EXPECT_NEAR(exif.longitude, 86.92, 1e-5) << int(origin);
    }
}

TEST_F(PhotoAlbumTest, WithoutAFixThePhotoHasOnlyItsMetadata)
{
    const SavedPhoto saved = save({{kImagePropertyOrientation, 3}}, PhotoAlbum::Origin::TakenInApp);
    ASSERT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
    const ReadBack exif = readBack(saved.url.toLocalFile());
    EXPECT_FALSE(exif.hasPosition);
    EXPECT_EQ(exif.orientation, 3);
    // A fix exists again but the provider is taken away: an empty provider has to be accepted and
    // count as no position.
    setCurrentFix(39.9, 116.4, 50);
    PhotoAlbum::setCurrentFixProvider({});
    EXPECT_FALSE(readBack(save({}, PhotoAlbum::Origin::TakenInApp).url.toLocalFile()).hasPosition)
        << "nobody installed to ask for the fix";

    // Empty metadata is no error for a picked photo either.
    const SavedPhoto nothing = save({}, PhotoAlbum::Origin::Picked);
    EXPECT_TRUE(nothing.error.isEmpty());
    std::optional<SavedPhoto> failed;
    // Called directly because save() passes photo(), and this case needs a null image. The failure
    // still has to arrive through the callback.
    PhotoAlbum::saveToPhotoLibraryWithMetadata(QImage(), {}, PhotoAlbum::Origin::Picked,
                                               [&](const QUrl &url, const QString &error) { failed = SavedPhoto{url, error}; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return failed.has_value(); }));
    EXPECT_TRUE(failed->url.isEmpty());
    EXPECT_FALSE(failed->error.isEmpty());
}

// Tests the conversion by itself, so it needs neither the fixture's provider nor a saved file.
TEST(PhotoAlbum, GpsDictionaryOfAFix)
{
    const Location fix(LocationCoordinate2D{-33.86, 151.21}, 20, 8, 5, -1, -1, QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    const std::optional<QVariantMap> gps = PhotoAlbum::gpsDictionaryForLocation(QVariant::fromValue(fix));
    ASSERT_TRUE(gps);
    EXPECT_EQ(gps->value(kImagePropertyGPSLatitudeRef), QStringLiteral("S"));
    EXPECT_EQ(gps->value(kImagePropertyGPSLongitudeRef), QStringLiteral("E"));
    // The stored type is compared as well, since toFloat() below would accept a double just the
    // same.
    EXPECT_EQ(gps->value(kImagePropertyGPSLatitude).metaType(), QMetaType::fromType<float>());
    EXPECT_FLOAT_EQ(gps->value(kImagePropertyGPSLatitude).toFloat(), 33.86f);
    EXPECT_FLOAT_EQ(gps->value(kImagePropertyGPSLongitude).toFloat(), 151.21f);
    EXPECT_FLOAT_EQ(gps->value(kImagePropertyGPSDOP).toFloat(), 8);
    EXPECT_FLOAT_EQ(gps->value(kImagePropertyGPSAltitude).toFloat(), 20);
    EXPECT_EQ(gps->value(kImagePropertyGPSTimeStamp).toDateTime(), fix.timestamp());

    // An empty variant and a text that merely looks like coordinates both give no dictionary.
    EXPECT_FALSE(PhotoAlbum::gpsDictionaryForLocation(QVariant()));
    EXPECT_FALSE(PhotoAlbum::gpsDictionaryForLocation(QVariant(QStringLiteral("-33.86,151.21"))));
}

// The album copy of a photo the application keeps is the photo with its own place and time,
// whether it was kept as JPEG or as another picture, and never gets the current fix.
TEST_F(PhotoAlbumTest, AStoredPhotoCopyKeepsItsOwnPlaceAndTime)
{
    setCurrentFix(39.9, 116.4, 50);
    const QVariantMap own{
        {kImagePropertyGPSDictionary, QVariantMap{{kImagePropertyGPSLatitude, 27.99}, {kImagePropertyGPSLongitude, 86.92}}},
        {kImagePropertyExifDictionary, QVariantMap{{QStringLiteral("DateTimeOriginal"), QStringLiteral("2023:08:01 10:00:00")}}}};
    const QString jpegPath = QDir(home()).filePath(QStringLiteral("kept.jpg"));
    {
        // The block ends the QFile's life, which closes it, so the bytes are on disk before the
        // copy is made.
        const std::optional<QByteArray> jpeg = PhotoAlbum::jpegWithMetadata(photo(), own);
        ASSERT_TRUE(jpeg);
        QFile file(jpegPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*jpeg);
    }
    // A PNG with EXIF of its own, as a picture from elsewhere may be kept.
    const QString pngPath = QDir(home()).filePath(QStringLiteral("kept.png"));
    ASSERT_TRUE(photo().save(pngPath, "png"));
    {
        // Qt writes the picture first and Exiv2 then adds the tags to the existing file.
        Exiv2::Image::AutoPtr png = Exiv2::ImageFactory::open(pngPath.toStdString());
        png->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        // 45 + 30/60 = 45.5, and below 6 + 48/60 = 6.8, the values expected in the table of cases.
        exif["Exif.GPSInfo.GPSLatitude"] = "45/1 30/1 0/1";
        exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
        exif["Exif.GPSInfo.GPSLongitude"] = "6/1 48/1 0/1";
        exif["Exif.Photo.DateTimeOriginal"] = "2022:02:02 08:30:00";
        png->setExifData(exif);
        png->writeMetadata();
    }
    struct Case
    {
        QString path;
        double latitude, longitude;
        const char *taken;
        const char *why;
    };
    const Case cases[] = {
        {jpegPath, 27.99, 86.92, "2023:08:01 10:00:00", "a JPEG as it is"},
        {pngPath, 45.5, 6.8, "2022:02:02 08:30:00", "another picture with its EXIF copied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::optional<SavedPhoto> saved;
        PhotoAlbum::saveStoredPhotoToPhotoLibrary(c.path, [&](const QUrl &url, const QString &error) { saved = SavedPhoto{url, error}; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return saved.has_value(); }));
        ASSERT_TRUE(saved->error.isEmpty()) << saved->error.toStdString();
        const ReadBack exif = readBack(saved->url.toLocalFile());
        ASSERT_TRUE(exif.hasPosition);
        EXPECT_NEAR(exif.latitude, c.latitude, 1e-5);
        EXPECT_NEAR(exif.longitude, c.longitude, 1e-5);
        EXPECT_EQ(exif.taken, QString::fromLatin1(c.taken));
        // The copy must still decode as a picture after its metadata was written.
        EXPECT_FALSE(QImage(saved->url.toLocalFile()).isNull());
    }

    std::optional<SavedPhoto> missing;
    PhotoAlbum::saveStoredPhotoToPhotoLibrary(QDir(home()).filePath(QStringLiteral("gone.jpg")),
                                              [&](const QUrl &url, const QString &error) { missing = SavedPhoto{url, error}; });
    // Must be ASSERT, as the lines below dereference the optional.
    ASSERT_TRUE(testing_support::waitUntil([&] { return missing.has_value(); }));
    EXPECT_TRUE(missing->url.isEmpty());
    EXPECT_FALSE(missing->error.isEmpty());
}
