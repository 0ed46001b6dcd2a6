// One photo or video from the camera or the library, written as an attachment file: the
// device's JPEG quality, videos copied whole under the name of their container, nothing
// written back into the library, and a file that cannot be written reported.

#include "Media/Screens/Camera/PickerSheetsFixture.h"

#include "Media/Screens/PickerSheets/ImagePickHelper.h"

#include <QFileInfo>

#include <optional>

namespace {

// A file that starts with an ISO media box of that type and brand, then `size` bytes of a
// pattern: enough for the container to be told, and larger than one copy slice.
QString writePickedMovie(const QString &path, const QByteArray &box, const QByteArray &brand, int size)
{
    QByteArray bytes;
    // The box starts with its length as four big-endian bytes, 0x18 or 24, then come the type and
    // the brand of four characters each, so the pattern starts at byte 12.
    bytes.append(QByteArray::fromHex("00000018"));
    bytes.append(box);
    bytes.append(brand);
    // The pattern repeats after 251 bytes, a prime, so it does not line up with slices of a power
    // of two, and a slice lost or written twice changes the content. With 700 * 1024 bytes i * 31
    // stays near 22 million, well inside an int.
    for (int i = 0; bytes.size() < size; ++i)
        bytes.append(char(i * 31 % 251));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

MediaPickedInfo pickedMovieInfo(const QString &path)
{
    MediaPickedInfo info;
    info.mediaType = kUTTypeMovie;
    info.mediaURL = path;
    return info;
}

} // namespace

// Keeps one helper for the whole test and the last thing its callback heard. The count runs on
// over several open() calls, so a test that gets three answers expects 1, 2 and 3, while picked
// and pickedSource are overwritten each time.
class ImagePickHelperTest : public PickerSheetsTest
{
protected:
    // Opens the helper's source and records what its callback hears.
    void open(int pickType, int sourceType)
    {
        helper.setMediaPickcomplitionBlock([this](const std::optional<MediaPickedInfo> &info, int source) {
            ++answers;
            picked = info;
            pickedSource = source;
        });
        helper.selectImageOrVideoWithImagePickType(pickType, sourceType, screen);
        settle();
    }

    ImagePickHelper helper;
    int answers = 0;
    std::optional<MediaPickedInfo> picked;
    // Stays -1 until the first answer.
    int pickedSource = -1;
};

// iPhone5 and iPhone5s share their beginning but not their quality, 0.4 against 0.67, so a match
// on the start of the name would fail here.
TEST_F(ImagePickHelperTest, JpegQualityFollowsTheDeviceModel)
{
    struct Case { const char *model; double quality; };
    const Case cases[] = {{"iPhone5", 0.4}, {"iPhone4S", 0.4}, {"iPhone6", 0.67}, {"iPhone5s", 0.67}, {"x86_64", 0.67}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ImagePickHelper::jpegQualityForDevice(QString::fromLatin1(c.model)), c.quality) << c.model;
}

TEST_F(ImagePickHelperTest, APhotoFromTheLibraryBecomesAPictureFileAndNeverGoesBackIntoTheLibrary)
{
    // Saving to the album is switched on, since with it off the last check could pass whatever the
    // helper did with a library photo.
    SettingManager::defaultManager().setEnableAutoSaveImage(true);
    const QImage stored = photo(900, 600);
    addToLibrary(QStringLiteral("a.jpg"), stored);

    open(ImagePickHelper::kPickPhoto, ImagePickHelper::kSourceLibrary);
    PVImagePickerController *picker = shownPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->maxImagesCount(), 1);
    EXPECT_FALSE(picker->allowPickingVideo());
    EXPECT_TRUE(picker->allowPickingImage());
    EXPECT_TRUE(picker->isSelectOriginalPhoto()) << "the stored photo, not a screen-sized copy";

    finishPick(picker, {stored});
    settle();
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->mediaType, kUTTypeImage);
    EXPECT_EQ(pickedSource, ImagePickHelper::kPlatformSourceLibrary);

    MediaPickedFile written;
    bool done = false;
    ImagePickHelper::processForMediaPickedInfo(*picked, pickedSource, [&](const MediaPickedFile &result) {
        written = result;
        done = true;
    });
    // The result comes through a callback that writes into locals, so the test has to wait here
    // before it reads them.
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(written.file) << written.error.toStdString();
    EXPECT_EQ(written.file->fileType(), 0);
    EXPECT_EQ(QFileInfo(written.file->filePath()).absolutePath(),
              QFileInfo(LocalFileManager::createPathForLocalGeneratedDataOfType(0)).absolutePath());
    // Compared byte for byte, so a second JPEG pass or another quality would show.
    EXPECT_EQ(contents(written.file->filePath()), jpegOf(stored, 0.67)) << "quality 0.67 on this machine";
    // Gives a late copy time to appear before the folder is listed.
    settle();
    EXPECT_EQ(libraryFiles(), QStringList{QStringLiteral("a.jpg")}) << "a library photo is never saved back";
}

TEST_F(ImagePickHelperTest, ACameraPhotoComesAfterYesAndACancelledPickAnswersNothing)
{
    open(ImagePickHelper::kPickPhoto, ImagePickHelper::kSourceCamera);
    TREvideoRecorderVC *camera = shownCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->cameraRecodeType(), TREvideoRecorderVC::PhotoOnly);
    // After no the camera stays open, so a second photo can be taken in it, which yes then hands
    // on.
    ASSERT_TRUE(takePhoto(false));
    EXPECT_EQ(answers, 0) << "no hands nothing on";
    ASSERT_TRUE(takePhoto(true));
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(pickedSource, ImagePickHelper::kPlatformSourceCamera);
    EXPECT_FALSE(picked->originalImage.isNull());
    EXPECT_EQ(presented(), nullptr);

    // Closing the camera without a photo is a cancel: nothing picked.
    open(ImagePickHelper::kPickVideo, ImagePickHelper::kSourceCamera);
    // Looked up anew, as the first camera was closed after the yes.
    camera = shownCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->cameraRecodeType(), TREvideoRecorderVC::VideoOnly);
    EXPECT_EQ(camera->maxVideoTime(), 60u);
    EXPECT_EQ(camera->minVideoTime(), 3u);
    camera->backToHomeVC();
    settle();
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(picked.has_value());

    // The library's cancel as well.
    addToLibrary(QStringLiteral("a.jpg"), photo(100, 100));
    // Needs the photo added above: without one of the asked kind the helper shows a message and no
    // picker, as the next test checks for videos.
    open(ImagePickHelper::kPickPhoto, ImagePickHelper::kSourceLibrary);
    ASSERT_TRUE(shownPicker());
    shownPicker()->cancelButtonClick();
    settle();
    EXPECT_EQ(answers, 3);
    EXPECT_FALSE(picked.has_value());
    // The source is told on a cancel too.
    EXPECT_EQ(pickedSource, ImagePickHelper::kPlatformSourceLibrary);
}

TEST_F(ImagePickHelperTest, AnUnknownSourceOpensNothingAndALibraryWithoutTheKindSaysSo)
{
    // 3 stands for a source the helper does not know, so nothing opens and the callback stays
    // silent.
    open(ImagePickHelper::kPickPhoto, 3);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(answers, 0);

    // Photos only in the library: asking for a video says there is none.
    addToLibrary(QStringLiteral("a.jpg"), photo(100, 100));
    open(ImagePickHelper::kPickVideo, ImagePickHelper::kSourceLibrary);
    platform::AlertController *alert = shownSheet();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), QStringLiteral("相册中没有视频"));
    EXPECT_FALSE(shownPicker());
    EXPECT_TRUE(choose(QStringLiteral("确定")));
    // A library without the kind does not count as a cancel: the callback is not called, even
    // after the button.
    EXPECT_EQ(answers, 0);
}

TEST_F(ImagePickHelperTest, VideosAreCopiedWholeAndNamedByTheirContainer)
{
    struct Case { const char *box; const char *brand; const char *extension; const char *why; };
    const Case cases[] = {
        {"ftyp", "isom", "mp4", "an MPEG-4 file"},
        {"ftyp", "qt  ", "mov", "a QuickTime file with a file type box"},
        {"ftyp", "3gp4", "3gp", "a 3GPP file"},
        {"moov", "mvhd", "mov", "an older QuickTime file without one"},
    };
    const QString folder = QDir(home()).filePath(QStringLiteral("exports"));
    QDir().mkpath(folder);
    for (const Case &c : cases) {
        // Named .bin so that the file name gives no hint of the container and the extension has to
        // come from the bytes. The same name serves each round, because the helper has used up the
        // previous file by then.
        const QString source = writePickedMovie(QDir(folder).filePath(QStringLiteral("clip.bin")), c.box, c.brand, 700 * 1024);
        ASSERT_FALSE(source.isEmpty());
        // Read before the call, which removes the source.
        const QByteArray original = contents(source);
        const MediaPickedFile written = ImagePickHelper::KRFileInfoFromMediaPickedInfo(pickedMovieInfo(source),
                                                                                       ImagePickHelper::kPlatformSourceLibrary);
        ASSERT_TRUE(written.file) << c.why;
        EXPECT_EQ(written.file->fileType(), 2) << c.why;
        EXPECT_EQ(QFileInfo(written.file->filePath()).suffix(), QString::fromLatin1(c.extension)) << c.why;
        EXPECT_EQ(contents(written.file->filePath()), original) << c.why;
        EXPECT_FALSE(QFile::exists(source)) << "the picker's export outside the library is used up";
    }

    // What is no video is not attached.
    const QString text = QDir(folder).filePath(QStringLiteral("notes.mp4"));
    // The reverse of clip.bin: a video's name on plain text, so the name alone must not be enough.
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("these are no moving pictures");
    // Closed first so that the buffered text is in the file when the helper reads it.
    notes.close();
    EXPECT_FALSE(ImagePickHelper::KRFileInfoFromMediaPickedInfo(pickedMovieInfo(text), ImagePickHelper::kPlatformSourceLibrary).file);

    // A video that lives in the library stays there.
    QDir().mkpath(platform::PhotoLibrary::libraryFolder());
    const QString kept = writePickedMovie(QDir(platform::PhotoLibrary::libraryFolder()).filePath(QStringLiteral("trip.mp4")), "ftyp",
                                    "isom", 4096);
    EXPECT_TRUE(ImagePickHelper::KRFileInfoFromMediaPickedInfo(pickedMovieInfo(kept), ImagePickHelper::kPlatformSourceLibrary).file);
    // The same call removed clip.bin above; what differs is that this source lies in the library
    // folder.
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(ImagePickHelperTest, AFileThatCannotBeWrittenIsReportedNotAttached)
{
    MediaPickedInfo photoInfo;
    photoInfo.mediaType = kUTTypeImage;
    photoInfo.originalImage = photo(300, 200);
    // The path is asked for only to find its folder. Photos go by type 0 and videos by type 2, so
    // each folder is blocked before its own call.
    blockFolder(QFileInfo(LocalFileManager::createPathForLocalGeneratedDataOfType(0)).absolutePath());
    const MediaPickedFile photoResult = ImagePickHelper::KRFileInfoFromMediaPickedInfo(photoInfo, 1);
    EXPECT_FALSE(photoResult.file);
    // A failed write comes back as a result without a file but with an error text, which the
    // caller can show.
    EXPECT_FALSE(photoResult.error.isEmpty());

    const QString source = writePickedMovie(QDir(home()).filePath(QStringLiteral("clip.mp4")), "ftyp", "isom", 2048);
    blockFolder(QFileInfo(LocalFileManager::createPathForLocalGeneratedDataOfType(2)).absolutePath());
    const MediaPickedFile videoResult =
        ImagePickHelper::KRFileInfoFromMediaPickedInfo(pickedMovieInfo(source), ImagePickHelper::kPlatformSourceLibrary);
    EXPECT_FALSE(videoResult.file);
    EXPECT_FALSE(videoResult.error.isEmpty());

    MediaPickedInfo other;
    other.mediaType = QStringLiteral("public.audio");
    // Neither image nor movie, so there is no file; the error text is left unchecked here.
    EXPECT_FALSE(ImagePickHelper::KRFileInfoFromMediaPickedInfo(other, 0).file);
}
