/*
 * Exercises the folder-backed photo library against real files that are created for each test.
 * Helpers write images, short videos and EXIF data below the library folder; albums and assets are
 * then fetched back, filtered and sorted. Image requests, saving and exporting answer through
 * callbacks, so the tests wait for a flag or a changed string before they look at the result. One
 * test swaps in its own image loader to hold a request open, which makes cancelling and progress
 * repeatable.
 */
#include "Platform/Device/PhotoLibrary.h"

#include "Platform/Device/TestVideo.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

using platform::AssetMediaType;
using platform::PhotoAsset;
using platform::PhotoCollection;
using platform::PhotoFetchOptions;
using platform::PhotoImageResult;
using platform::PhotoImageSize;
using platform::PhotoLibrary;

namespace {

QImage picture(int width, int height, QColor colour = Qt::darkGreen)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The file must exist already, as the tags are added to it in place. EXIF positions are unsigned
// fractions for degrees, minutes and seconds, so the hemisphere is only in the reference letter.
void writeExif(const QString &path, const char *taken, bool south)
{
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    // Reading first keeps metadata the file already has, because writeMetadata stores the whole
    // set again.
    image->readMetadata();
    Exiv2::ExifData &exif = image->exifData();
    exif["Exif.Photo.DateTimeOriginal"] = taken;
    Exiv2::URationalValue latitude;
    // 30 degrees and 30 minutes make 30.5; the longitude below, 120 degrees and 15 minutes, makes
    // 120.25.
    latitude.read("30/1 30/1 0/1");
    exif["Exif.GPSInfo.GPSLatitude"] = latitude;
    exif["Exif.GPSInfo.GPSLatitudeRef"] = south ? "S" : "N";
    Exiv2::URationalValue longitude;
    longitude.read("120/1 15/1 0/1");
    exif["Exif.GPSInfo.GPSLongitude"] = longitude;
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    image->writeMetadata();
}

} // namespace

class PhotoLibraryTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // Asked for after the base set-up, so that the folder is the one belonging to this test.
        root = PhotoLibrary::libraryFolder();
        QDir().mkpath(root);
    }
    void TearDown() override
    {
        // The loader is static and may capture locals of the finished test by reference, so it
        // must not survive into the next one.
        PhotoLibrary::setImageLoader({});
        PendariTest::TearDown();
    }

    QString add(const QString &relative, const QImage &image, const char *format)
    {
        const QString path = QDir(root).filePath(relative);
        // Creates the album folder too, as in "Trip/summit.jpg"; QImage::save does not make
        // missing directories.
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, format)) << relative.toStdString();
        return path;
    }
    QString addVideo(const QString &relative)
    {
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString error;
        // 25 frames at 25 a second give the clip of about one second that the duration check
        // expects.
        EXPECT_TRUE(test_video::write(path, 64, 48, 25, 25, test_video::Audio::None, &error)) << error.toStdString();
        return path;
    }
    // The usual small library: three photos and a video in the camera roll, albums beside it.
    void fillLibrary()
    {
        writeExif(add("old.jpg", picture(40, 30), "JPEG"), "2019:05:01 08:00:00", true);
        writeExif(add("new.jpg", picture(40, 30), "JPEG"), "2023:07:14 12:30:00", false);
        add("still.png", picture(20, 20), "PNG");
        addVideo("clip.mp4");
        QFile notes(QDir(root).filePath("notes.txt"));
        // A failed ASSERT leaves only this helper; the calling test would carry on.
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("no picture");
        notes.close();
        add("Trip/summit.jpg", picture(30, 30), "JPEG");
        // A folder of this name must not show up as an album, even though it holds a picture.
        add("Recently Deleted/gone.jpg", picture(10, 10), "JPEG");
        QDir(root).mkpath("Empty");
        addVideo("Films/walk.mov");
    }

    // Turns the callback into a return value. The handler writes to locals by reference, so this
    // must not return before it has run; if the wait fails, the default result goes back and the
    // test is marked failed.
    PhotoImageResult request(const PhotoAsset &asset, PhotoImageSize size, QSize target = {})
    {
        PhotoImageResult got;
        bool done = false;
        PhotoLibrary::requestImage(asset, size, target, [&](const PhotoImageResult &result) {
            got = result;
            done = true;
        });
        EXPECT_TRUE(testing_support::waitUntil([&] { return done; }));
        return got;
    }

    QString root;
};

TEST_F(PhotoLibraryTest, AlbumsAreTheFoldersWithAssetsUnderTheFilter)
{
    fillLibrary();
    auto titles = [](const QList<PhotoCollection> &albums) {
        QStringList names;
        for (const PhotoCollection &album : albums)
            names << album.title;
        return names;
    };
    // The flags are, in order, videos, photos and newest first.
    const auto all = PhotoLibrary::fetchAlbums(PhotoFetchOptions::forFlags(true, true, true));
    EXPECT_EQ(titles(all), (QStringList{"Camera Roll", "Films", "Trip"}))
        << "camera roll first; empty and deleted albums left out";
    EXPECT_TRUE(all.first().isCameraRoll);
    // Without videos Films has nothing left to show and drops out, just as Trip does without
    // photos below. The camera roll holds both kinds and stays in either case.
    EXPECT_EQ(titles(PhotoLibrary::fetchAlbums(PhotoFetchOptions::forFlags(false, true, true))),
              (QStringList{"Camera Roll", "Trip"}));
    EXPECT_EQ(titles(PhotoLibrary::fetchAlbums(PhotoFetchOptions::forFlags(true, false, true))),
              (QStringList{"Camera Roll", "Films"}));
}

TEST_F(PhotoLibraryTest, AssetsCarryTypeDateAndPositionAndSortByCreation)
{
    fillLibrary();
    const PhotoCollection roll = PhotoLibrary::cameraRoll();
    const auto ascending = PhotoLibrary::fetchAssets(roll, PhotoFetchOptions::forFlags(true, true, false));
    ASSERT_EQ(ascending.size(), 4) << "the text file is no asset, sub-folders are other albums";
    // The EXIF date of 2019 is the earliest, whatever dates the files without EXIF get. The
    // identifier of a camera roll asset is its bare file name.
    EXPECT_EQ(ascending.first().identifier, "old.jpg");
    const auto descending = PhotoLibrary::fetchAssets(roll, PhotoFetchOptions::forFlags(true, true, true));
    EXPECT_EQ(descending.last().identifier, "old.jpg");

    const auto photos = PhotoLibrary::fetchAssets(roll, PhotoFetchOptions::forFlags(false, true, true));
    ASSERT_EQ(photos.size(), 3);
    for (const PhotoAsset &photo : photos)
        EXPECT_EQ(photo.mediaType, AssetMediaType::Image);

    const auto old = PhotoLibrary::assetForFile(QDir(root).filePath("old.jpg"));
    ASSERT_TRUE(old);
    // EXIF gives this time without a zone, so it is compared as local time.
    EXPECT_EQ(old->creationDate, QDateTime(QDate(2019, 5, 1), QTime(8, 0)));
    ASSERT_TRUE(old->location);
    EXPECT_NEAR(old->location->latitude(), -30.5, 1e-9) << "a southern reference is negative";
    EXPECT_NEAR(old->location->longitude(), 120.25, 1e-9);
    EXPECT_EQ(old->pixelSize, QSize(40, 30));
    // A picture without GPS tags has no location at all, not one at 0, 0.
    EXPECT_FALSE(PhotoLibrary::assetForFile(QDir(root).filePath("still.png"))->location);

    const auto videos = PhotoLibrary::fetchAssets(roll, PhotoFetchOptions::forFlags(true, false, true));
    ASSERT_EQ(videos.size(), 1);
    EXPECT_TRUE(videos.first().isVideo());
    EXPECT_NEAR(videos.first().duration, 1.0, 0.1);
    // The two assets come from separate fetches with different options, so the match cannot rest
    // on object identity.
    EXPECT_TRUE(PhotoLibrary::containsAsset(ascending, videos.first()));
    EXPECT_FALSE(PhotoLibrary::assetForFile(QDir(root).filePath("notes.txt")));
}

TEST_F(PhotoLibraryTest, ImageRequestsAnswerEachSizeOrFail)
{
    const auto big = PhotoLibrary::assetForFile(add("big.png", picture(1200, 600), "PNG"));
    ASSERT_TRUE(big);
    EXPECT_EQ(request(*big, PhotoImageSize::Original).image.size(), QSize(1200, 600));
    // The picture is fitted inside the target: 300 / 1200 is the smaller ratio, and 600 times 0.25
    // gives 150.
    EXPECT_EQ(request(*big, PhotoImageSize::Screen, QSize(300, 300)).image.size(), QSize(300, 150));
    // Here the shorter side decides: 600 shrinks to 200, a third, so 1200 becomes 400.
    EXPECT_EQ(request(*big, PhotoImageSize::Thumbnail).image.size(), QSize(400, 200))
        << "a thumbnail's shorter side fills the 200-point cell";

    const auto video = PhotoLibrary::assetForFile(addVideo("clip.mp4"));
    ASSERT_TRUE(video);
    EXPECT_EQ(request(*video, PhotoImageSize::Original).image.size(), QSize(64, 48)) << "its first frame";

    // A photo that went bad after it was listed.
    PhotoAsset broken = *big;
    QFile file(broken.path);
    // The asset value keeps its old path and size while the file beneath it turns into something
    // no decoder accepts.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage");
    file.close();
    const PhotoImageResult failed = request(broken, PhotoImageSize::Original);
    // Failure comes through the same handler as success, as a null image with a message.
    EXPECT_TRUE(failed.image.isNull());
    EXPECT_FALSE(failed.error.isEmpty());
}

TEST_F(PhotoLibraryTest, ARequestThatNeverArrivesCanBeCancelledAndProgressCanStopIt)
{
    const auto photo = PhotoLibrary::assetForFile(add("a.jpg", picture(10, 10), "JPEG"));
    ASSERT_TRUE(photo);
    std::function<void(double)> reportProgress;
    // The completion argument is left unused, so the request stays open until the test ends it.
    // The progress function is kept to be called by hand.
    PhotoLibrary::setImageLoader([&](const PhotoAsset &, QSize, auto, std::function<void(double)> progress) {
        reportProgress = progress;
    });
    int answers = 0;
    PhotoImageResult last;
    const auto id = PhotoLibrary::requestImage(*photo, PhotoImageSize::Original, {}, [&](const PhotoImageResult &result) {
        ++answers;
        last = result;
    });
    EXPECT_EQ(answers, 0);
    PhotoLibrary::cancelImageRequest(id);
    // Cancelling answers at once, before cancelImageRequest returns, so no wait is needed.
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(last.cancelled);
    PhotoLibrary::cancelImageRequest(id);
    EXPECT_EQ(answers, 1) << "a request answers once";

    double seen = -1;
    // The loader runs again for this request and replaces reportProgress, so the report below
    // belongs to the second request and not to the cancelled one.
    PhotoLibrary::requestImage(
        *photo, PhotoImageSize::Original, {}, [&](const PhotoImageResult &result) { last = result, ++answers; },
        [&](double fraction, const QString &, bool *stop) {
            seen = fraction;
            *stop = true;
        });
    reportProgress(0.25);
    EXPECT_DOUBLE_EQ(seen, 0.25);
    // One answer from the first request plus one from this one.
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(last.cancelled) << "stopping from the progress handler ends the request";
}

TEST_F(PhotoLibraryTest, SavingAndExportingWriteFiles)
{
    PhotoAsset saved;
    // Success is reported as an empty string, so a value that is not empty has to stand for "no
    // answer yet".
    QString error = "unset";
    PhotoLibrary::saveImage(picture(50, 40), [&](const PhotoAsset &asset, const QString &e) {
        saved = asset;
        error = e;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return error != "unset"; }));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_TRUE(saved.isValid());
    EXPECT_EQ(saved.pixelSize, QSize(50, 40));
    // The saved picture must be found by an ordinary fetch, not merely handed to the callback.
    EXPECT_TRUE(PhotoLibrary::containsAsset(
        PhotoLibrary::fetchAssets(PhotoLibrary::cameraRoll(), PhotoFetchOptions::forFlags(true, true, true)), saved));
    EXPECT_EQ(PhotoLibrary::dataSize(saved), QFileInfo(saved.path).size());
    EXPECT_EQ(PhotoLibrary::imageData(saved).size(), PhotoLibrary::dataSize(saved));

    const auto video = PhotoLibrary::assetForFile(addVideo("clip.mp4"));
    ASSERT_TRUE(video);
    const QString out = QDir(home()).filePath("tmp/out.mp4");
    error = "unset";
    PhotoLibrary::exportVideo(*video, out, QString(), [&](const QString &e) { error = e; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return error != "unset"; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(QFileInfo(out).size(), QFileInfo(video->path).size());

    // Set back before the next call; the empty string left by the successful export would end the
    // wait immediately.
    error = "unset";
    PhotoLibrary::exportVideo(saved, out, QString(), [&](const QString &e) { error = e; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return error != "unset"; }));
    EXPECT_FALSE(error.isEmpty()) << "a photo is no video";
}
