/*
 * Checks how files are laid out, named, scaled, measured, moved and packed below the documents
 * folder. SetUp creates the fixed folders and the folder of user 0, and the tests then build on
 * that tree with real files. Most cases are tables that pair a type, spec or extension with the
 * expected path, size or number, so a new type or spec needs a row there. Paths are mostly
 * compared in full, since files already on disk are found again only while their names stay the
 * same.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Foundation/Paths.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QApplication>

#include <sys/stat.h>

class LocalFileManagerTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
    }

    static QString documents(const QString &relative) { return QDir(gDocumentDirectory()).filePath(relative); }

    // Creates missing parent folders before writing. A failed ASSERT leaves only this helper, not
    // the calling test, which goes on with the failure recorded; the macro also requires the void
    // return type.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(LocalFileManagerTest, TheLaunchMakesTheFixedFoldersAndTheAnonymousUserFolder)
{
    for (const char *name : {"behaviorLogs", "contourFiles", "roadNetworkFiles", "recordings", "myKmlFiles",
                             "generatedFiles", "image", "voice", "video", "other"})
        EXPECT_TRUE(QFileInfo(documents(QString::fromLatin1(name))).isDir()) << name;
    EXPECT_EQ(gUserDirectory(), documents(QStringLiteral("user0")));
    EXPECT_TRUE(QFileInfo(gUserDirectory()).isDir());
    EXPECT_EQ(gRecordingDirectory(), documents(QStringLiteral("recordings")));
    EXPECT_EQ(LocalFileManager::homeDirectory(), platform::Paths::home());
    // Creating a user's folder also makes it the current one: gUserDirectory() moves from user0 to
    // user77, and nothing is deleted.
    EXPECT_EQ(LocalFileManager::createUserDirectoryForUser(77), documents(QStringLiteral("user77")));
    EXPECT_EQ(gUserDirectory(), documents(QStringLiteral("user77")));
    EXPECT_TRUE(QFileInfo(documents(QStringLiteral("user0"))).isDir()) << "earlier users' folders stay";
    EXPECT_TRUE(QFileInfo(LocalFileManager::exportCacheFolderUrl()).isDir());
    EXPECT_EQ(LocalFileManager::importCacheFolderUrl(), documents(QStringLiteral("kmlImport")));
}

TEST_F(LocalFileManagerTest, ManagedPathsOfDownloadedFiles)
{
    struct Case { qint64 id; qint32 type, spec; const char *want; const char *why; };
    // A path is the type's folder, its prefix, the id, for pictures a non-zero spec, and the
    // extension. Id 5, type 0 and spec 34 give "image/" + "pic_" + "5" + "_34" + ".png". A null
    // "want" stands for an expected null path.
    const Case cases[] = {
        {5, 0, 34, "image/pic_5_34.png", "pictures keep one copy per spec"},
        {5, 0, 0, "image/pic_5.png", "full size has no spec in the name"},
        {5, 1, 34, "voice/voice_5.amr", "other types ignore the spec"},
        {1234, 3, 0, "myKmlFiles/track_1234.kml", "track file"},
        {-9, 2, 0, "video/file_-9.3gp", "negative ids are still ids"},
        {8, 4, 0, "other/8.", "other files have no prefix or extension"},
        {8, 128, 0, "contourFiles/tif_8.TIF", "elevation tile"},
        {8, 129, 0, "contourFiles/shapFile_8.shp", "contour shapefile"},
        {8, 131, 0, "roadNetworkFiles/road_8.zip", "road network package"},
        {0, 0, 34, nullptr, "id 0 has no path"},
        {0, 3, 0, nullptr, "id 0 has no path for any type"},
        {5, 130, 0, nullptr, "an unlisted type has no folder"},
    };
    for (const Case &c : cases) {
        const QString path = LocalFileManager::pathForFile(c.id, c.type, c.spec);
        if (c.want)
            EXPECT_EQ(path, documents(QString::fromLatin1(c.want))) << c.why;
        else
            EXPECT_TRUE(path.isNull()) << c.why;
    }
    // 129 and 131 are known types but 130 is not, so the types can't be treated as one continuous
    // range.
    EXPECT_TRUE(LocalFileManager::folderUrlForFileType(130).isNull());
    EXPECT_TRUE(LocalFileManager::prefixForDownloadedFileOfType(130).isEmpty());
    // The two shortcuts must agree with pathForFile for types 1 and 0, or a file saved one way
    // would not be found the other way.
    EXPECT_EQ(LocalFileManager::voicePathOfFileID(5), documents(QStringLiteral("voice/voice_5.amr")));
    EXPECT_EQ(LocalFileManager::pathForImage(5, 21), documents(QStringLiteral("image/pic_5_21.png")));
}

TEST_F(LocalFileManagerTest, GeneratedFilesAreNamedByTypeAndTime)
{
    struct Case { qint32 type; const char *folder, *prefix, *suffix; };
    const Case cases[] = {{0, "image", "gerImage_", ".jpg"}, {1, "voice", "gerVoice_", ".amr"},
                          {2, "video", "gerVideo_", ".3gp"}, {3, "myKmlFiles", "gerTrack_", ".kml"},
                          {4, "other", "gerUnknow_", ""}};
    for (const Case &c : cases) {
        const QString path = LocalFileManager::createPathForLocalGeneratedDataOfType(c.type);
        const QFileInfo info(path);
        EXPECT_EQ(info.path(), documents(QString::fromLatin1(c.folder)));
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String(c.prefix))) << path.toStdString();
        // Every string ends with an empty suffix, so that comparison would prove nothing for type
        // 4; the missing dot is checked instead.
        if (*c.suffix)
            EXPECT_TRUE(path.endsWith(QLatin1String(c.suffix))) << path.toStdString();
        else
            EXPECT_FALSE(info.fileName().contains(QLatin1Char('.'))) << "no extension: " << path.toStdString();
    }
    const QString saved = LocalFileManager::saveLocalGeneratedData("voice bytes", 1);
    ASSERT_FALSE(saved.isEmpty());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("voice bytes"));
    // Two different failures give the same null result: type 130 has no folder to write to, while
    // type 4 has one but the "missing" folder inside it does not exist.
    EXPECT_TRUE(LocalFileManager::saveFileData("x", QStringLiteral("a.bin"), 130).isNull()) << "no folder, no file";
    EXPECT_TRUE(LocalFileManager::saveFileData("x", QStringLiteral("missing/a.bin"), 4).isNull()) << "a failed write is nil";
}

TEST_F(LocalFileManagerTest, RemovingDownloadedFilesMatchesPrefixAndExtensionAtTheTopOnly)
{
    // Only the first two names have both the "pic_" prefix and the ".png" ending. The .bak copy
    // fails on its ending, gerImage_1.jpg and other.png on the prefix, and the last one lies a
    // level too deep.
    const char *files[] = {"pic_12.png", "pic_12_34.png", "pic_12.png.bak", "gerImage_1.jpg", "other.png", "sub/pic_1.png"};
    for (const char *name : files)
        write(documents(QStringLiteral("image/") + QLatin1String(name)), "x");
    write(documents(QStringLiteral("other/x.dat")), "x");
    LocalFileManager::removeAllDownloadedFileWithType(0);
    LocalFileManager::removeAllDownloadedFileWithType(4);
    // Sorting by name makes the comparison independent of directory order. QDir::Files leaves out
    // the sub folder, so its picture is checked separately.
    QStringList left = QDir(documents(QStringLiteral("image"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{"gerImage_1.jpg", "other.png", "pic_12.png.bak"}));
    EXPECT_TRUE(QFileInfo::exists(documents(QStringLiteral("image/sub/pic_1.png"))));
    EXPECT_TRUE(QFileInfo::exists(documents(QStringLiteral("other/x.dat")))) << "an empty prefix matches nothing";

    write(LocalFileManager::pathForFile(9, 0, 0), "a");
    write(LocalFileManager::pathForFile(9, 0, 34), "b");
    // Only the path for spec 0 is removed: pic_9.png goes, while pic_9_34.png stays.
    LocalFileManager::removeAllFilesOfID(9, 0);
    EXPECT_FALSE(QFileInfo::exists(LocalFileManager::pathForFile(9, 0, 0)));
    EXPECT_TRUE(QFileInfo::exists(LocalFileManager::pathForFile(9, 0, 34)));
}

TEST_F(LocalFileManagerTest, FileTypesFromExtensions)
{
    // Letter case doesn't matter, and an extension with no type of its own, such as "kml" or an
    // empty one, gives 4, the type kept in "other".
    const std::pair<const char *, qint32> cases[] = {{"JPG", 0}, {"png", 0}, {"jpeg", 0}, {"Gif", 0}, {"MP3", 1}, {"amr", 1},
                                                     {"mov", 2}, {"mp4", 2}, {"avi", 2}, {"kml", 4}, {"", 4}};
    for (const auto &[ext, type] : cases)
        EXPECT_EQ(LocalFileManager::fileTypeForfileExt(QString::fromLatin1(ext)), type) << ext;
}

TEST_F(LocalFileManagerTest, ImagesAreScaledBySpecAndThumbnailsKeptBesideThem)
{
    // With sides of 2 to 1, the result shows which rule was used: scaling keeps that ratio, and
    // cropping to a square breaks it.
    QImage wide(2000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::red);
    struct Case { qint32 spec; QSize want; const char *why; };
    // For a fixed width the height follows the ratio: spec 91 gives 1000 * 320 / 2000 = 160. To
    // cover a 320 square the picture shrinks to 640 x 320 and loses half its width.
    const Case cases[] = {
        {0, {1024, 512}, "full size is capped at 1024 wide"}, {47, {1024, 512}, "47 is the same"},
        {21, {150, 150}, "cover-cropped square"},           {34, {320, 320}, "cover-cropped square"},
        {91, {320, 160}, "320 wide"},                       {92, {640, 320}, "640 wide"},
        {7, {2000, 1000}, "an unknown spec does not scale"},
    };
    for (const Case &c : cases) {
        // Every spec is saved under the same id but in its own file, so the copies don't overwrite
        // each other. The thumbnail check for id 3 further down relies on the copies left by this
        // loop.
        EXPECT_TRUE(LocalFileManager::saveImage(wide, 3, c.spec)) << c.why;
        const QImage back = LocalFileManager::imageOfID(3, c.spec);
        EXPECT_EQ(back.size(), c.want) << c.why;
    }
    QImage small(100, 40, QImage::Format_RGB32);
    small.fill(Qt::blue);
    // Spec 92 asks for 640 wide, but the picture has only 100 and keeps its size.
    EXPECT_EQ(LocalFileManager::imageScaledForSpec(small, 92).size(), QSize(100, 40)) << "never scaled up";
    // A null image is refused before anything is left at its path.
    EXPECT_FALSE(LocalFileManager::saveImage(QImage(), 4, 0));
    EXPECT_FALSE(QFileInfo::exists(LocalFileManager::pathForImage(4, 0)));
    EXPECT_EQ(LocalFileManager::thumbnailImageOfID(3).size(), QSize(320, 320)) << "spec 34 preferred";

    const QString picture = documents(QStringLiteral("a/b.png"));
    QDir().mkpath(QFileInfo(picture).path());
    ASSERT_TRUE(wide.save(picture));
    // This first call has to make the thumbnail, and it also stores it beside the picture as
    // b_21.png. That file is 320 x 320, unlike the 150 x 150 that spec 21 gives for pictures saved
    // by id.
    EXPECT_EQ(LocalFileManager::thumbnailImageForFileAtPath(picture).size(), QSize(320, 320));
    EXPECT_EQ(QImage(documents(QStringLiteral("a/b_21.png"))).size(), QSize(320, 320));
    // With the picture gone, only the stored thumbnail can still answer. For a/none.png neither
    // file exists, so the result is null.
    QFile::remove(picture);
    EXPECT_FALSE(LocalFileManager::thumbnailImageForFileAtPath(picture).isNull()) << "the stored thumbnail is read back";
    EXPECT_TRUE(LocalFileManager::thumbnailImageForFileAtPath(documents(QStringLiteral("a/none.png"))).isNull());
}

TEST_F(LocalFileManagerTest, FolderSizesCountSubFolderEntriesAndDoNotFollowLinks)
{
    const QString root = documents(QStringLiteral("sized"));
    write(root + QStringLiteral("/ten.bin"), QByteArray(10, 'a'));
    write(root + QStringLiteral("/sub/twenty.bin"), QByteArray(20, 'b'));
    write(root + QStringLiteral("/.hidden"), QByteArray(3, 'c'));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/ten.bin"), root + QStringLiteral("/link")));
    struct stat sub, link;
    // lstat measures the entry itself, so for the link it gives the link's own size and not the 10
    // bytes it points to.
    ASSERT_EQ(::lstat(QFile::encodeName(root + QStringLiteral("/sub")).constData(), &sub), 0);
    ASSERT_EQ(::lstat(QFile::encodeName(root + QStringLiteral("/link")).constData(), &link), 0);
    // The sum takes the three files, the entry of the sub folder and the link itself, but not the
    // root folder's own entry. Entry sizes depend on the file system, so they are read and not
    // written as numbers.
    const qint64 want = 10 + 20 + 3 + sub.st_size + link.st_size;
    EXPECT_EQ(LocalFileManager::folderSizeAtPath(QFile::encodeName(root)), want);
    // A trailing slash must not change the sum.
    EXPECT_EQ(LocalFileManager::folderSizeAtPath(QFile::encodeName(root + QStringLiteral("/"))), want);
    EXPECT_EQ(LocalFileManager::folderSizeAtPath(QFile::encodeName(documents(QStringLiteral("missing")))), 0);
    EXPECT_EQ(LocalFileManager::fileSizeAtPath(root + QStringLiteral("/ten.bin")), 10u);
    EXPECT_EQ(LocalFileManager::fileSizeAtPath(root + QStringLiteral("/nope")), 0u);

    // Zero means "no answer yet" in the wait below, which works because the three files alone make
    // 33 bytes.
    quint64 reported = 0;
    bool onMain = false;
    LocalFileManager::calculateVolumeForDirectory(root, [&](quint64 size) {
        reported = size;
        onMain = QThread::currentThread() == qApp->thread();
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return reported != 0; }));
    EXPECT_EQ(qint64(reported), want);
    EXPECT_TRUE(onMain);
}

TEST_F(LocalFileManagerTest, RelativePathsFindTheirFilesAfterTheHomeMoves)
{
    const QString full = documents(QStringLiteral("x"));
    // Cutting off the home leaves a path that starts with a slash, here "/Documents/x". Stored in
    // this form, it still fits when the home folder changes.
    const QString relative = LocalFileManager::relatedPathFromFullPath(full);
    EXPECT_EQ(relative, QStringLiteral("/Documents/x"));
    EXPECT_EQ(LocalFileManager::relatedPathFromFullPath(QStringLiteral("/elsewhere/x")), QStringLiteral("/elsewhere/x"))
        << "a path outside the home is kept";

    QTemporaryDir moved;
    ASSERT_TRUE(platform::Paths::setHome(moved.path()));
    // The folders are set up again for the new home before the relative path is resolved against
    // it.
    LocalFileManager::initFileDirectories();
    EXPECT_EQ(LocalFileManager::fullPathFromRelatedPath(relative), QDir(moved.path()).filePath(QStringLiteral("Documents/x")));
}

TEST_F(LocalFileManagerTest, MovesRefuseMissingSourcesAndExistingTargets)
{
    // The same move is tried as conditions change: no source path, a missing source, an occupied
    // target, and at last a free one. Only the last call may succeed.
    const QString from = documents(QStringLiteral("other/from.bin"));
    const QString to = documents(QStringLiteral("other/to.bin"));
    EXPECT_FALSE(LocalFileManager::moveFileFromPath(QString(), to));
    EXPECT_FALSE(LocalFileManager::moveFileFromPath(from, to)) << "missing source";
    write(from, "1");
    write(to, "2");
    EXPECT_FALSE(LocalFileManager::moveFileFromPath(from, to)) << "never onto an existing file";
    QFile::remove(to);
    EXPECT_TRUE(LocalFileManager::moveFileFromPath(from, to));
    EXPECT_FALSE(QFileInfo::exists(from));
    // The move left a file at the target and none at the source, so setting the attribute works
    // for the first and fails for the second.
    EXPECT_TRUE(LocalFileManager::addSkipBackupAttributeToItemAtURL(to));
    EXPECT_FALSE(LocalFileManager::addSkipBackupAttributeToItemAtURL(from));
}

TEST_F(LocalFileManagerTest, AKmlFileIsZippedUnderItsOwnName)
{
    const QString kml = documents(QStringLiteral("myKmlFiles/轨迹.kml"));
    // "<kml>" is 5 bytes, so the file has 1000. An archive below that size, headers included, must
    // have been compressed.
    write(kml, QByteArray("<kml>").repeated(200));
    const QString zip = LocalFileManager::createZipFileFromKmlAtPath(kml);
    ASSERT_FALSE(zip.isEmpty());
    EXPECT_TRUE(QFileInfo(zip).fileName().startsWith(QLatin1String("zip_")));
    EXPECT_TRUE(zip.endsWith(QLatin1String(".tmp")));
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A zip entry starts with a fixed header of 30 bytes, so this guards the reads at 26 and 27
    // below.
    ASSERT_GT(bytes.size(), 30);
    EXPECT_EQ(bytes.left(4), QByteArray("PK\x03\x04"));
    // The name length is stored low byte first, and the name follows at offset 30. "轨迹.kml" takes
    // 6 + 4 = 10 bytes in UTF-8, so the bytes are 10 and 0. The casts stop a signed char from
    // giving a negative value.
    const int nameLength = uchar(bytes[26]) | (uchar(bytes[27]) << 8);
    EXPECT_EQ(bytes.mid(30, nameLength), QStringLiteral("轨迹.kml").toUtf8());
    EXPECT_LT(bytes.size(), 1000) << "deflated";

    // A null prefix falls back to "temp_", and two calls in a row must still give different names.
    const QString temp = LocalFileManager::newTemporaryFileUrlWithPrefix(QString());
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QLatin1String("temp_")));
    EXPECT_NE(temp, LocalFileManager::newTemporaryFileUrlWithPrefix(QString()));
}
