/*
 * Checks the state behind a picture viewer without showing one: title, arrows and strip, whether a
 * page can be saved, and what a save leaves in the album. The fixture writes small pictures into
 * the test's home and lets the album ask the location service for the current fix. A save finishes
 * later than its call, so the shared helper waits for the message before it looks into the album
 * folder.
 */
#include "Media/Logic/Viewers/GalleryViewerLogic.h"

#include "Media/Services/Picker/PhotoAlbum.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include <QDir>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // Exiv2 0.27's std::auto_ptr
#include <exiv2/exiv2.hpp>

using platform::Location;
using platform::LocationCoordinate2D;
using testing_support::waitUntil;

namespace {

// Only the presence of the latitude key counts, not its value. Exiv2 fills the Exif data in
// readMetadata, so a lookup before that call would find nothing.
bool hasPosition(const QString &path)
{
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    const Exiv2::ExifData &exif = image->exifData();
    return exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude")) != exif.end();
}

} // namespace

class GalleryViewerLogicTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LocalFileManager::initFileDirectories();
        // The lambda asks for the location at each call instead of keeping one, so a test can set
        // the fix after SetUp.
        PhotoAlbum::setCurrentFixProvider([] { return KRLocationService::sharedService().userLocation()->location(); });
    }
    QString localPicture(const QString &name)
    {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(QColor(70, 120, 160));
        const QString path = QDir(home()).filePath(name);
        image.save(path, "PNG");
        return path;
    }
    // Saves the current page and answers where the album copy went.
    QString saveCurrent(GalleryViewerLogic &logic)
    {
        // The optional tells a callback that never came from one with an empty text.
        std::optional<QString> message;
        EXPECT_TRUE(logic.save([&](const QString &text) { message = text; }));
        // Holds only if save returns before it calls back; the message has to arrive during the
        // wait below.
        EXPECT_TRUE(logic.isSaving());
        EXPECT_FALSE(logic.canSave()) << "no second save while one runs";
        EXPECT_TRUE(waitUntil([&] { return message.has_value(); }));
        EXPECT_EQ(message.value_or(QString()), KRLocalizedString(QStringLiteral("保存成功")));
        EXPECT_FALSE(logic.isSaving());
        // QDir::Time sorts newest first, so the first entry is taken as the copy just written. An
        // empty folder gives an empty string, which callers assert against.
        const QFileInfoList saved = QDir(PhotoAlbum::albumFolder()).entryInfoList(QDir::Files, QDir::Time);
        return saved.isEmpty() ? QString() : saved.first().absoluteFilePath();
    }
};

TEST_F(GalleryViewerLogicTest, TitleArrowsAndStripFollowThePage)
{
    struct Case
    {
        int pictures;
        // The index asked for, not the one expected: 7 with three pictures leaves the logic at 0,
        // hence 1/3.
        int index;
        QString title;
        bool left, right, strip;
    };
    const Case cases[] = {
        {1, 0, QStringLiteral("1/1"), false, false, false},
        {3, 0, QStringLiteral("1/3"), false, true, true},
        {3, 1, QStringLiteral("2/3"), true, true, true},
        {3, 2, QStringLiteral("3/3"), true, false, true},
        {3, 7, QStringLiteral("1/3"), false, true, true}, // out of range: stays
    };
    for (const Case &c : cases) {
        // No picture is loaded for these paths: title, arrows and strip must follow from count and
        // index alone.
        QVariantList ids;
        for (int i = 0; i < c.pictures; ++i)
            ids.append(QStringLiteral("/nowhere/%1.png").arg(i));
        GalleryViewerLogic logic(ids);
        logic.setCurrentIndex(c.index);
        EXPECT_EQ(logic.title(), c.title);
        EXPECT_EQ(logic.leftArrowEnabled(), c.left) << c.title.toStdString();
        EXPECT_EQ(logic.rightArrowEnabled(), c.right) << c.title.toStdString();
        EXPECT_EQ(logic.stripShown(), c.strip) << c.title.toStdString();
    }
    // A number is taken as a file ID and a string as a path, and one list may mix both.
    GalleryViewerLogic mixed({QVariant(qint64(42)), QStringLiteral("/a.png")});
    EXPECT_EQ(mixed.picture(0).fileID(), 42);
    EXPECT_EQ(mixed.picture(1).path(), QStringLiteral("/a.png"));
}

// Nothing to save: a page whose picture is missing or failed; a failure counts once.
TEST_F(GalleryViewerLogicTest, APageWithoutItsImageCannotBeSaved)
{
    // The second path is never written, so page 1 has no local file while page 0 has one.
    GalleryViewerLogic logic({localPicture(QStringLiteral("one.png")), QDir(home()).filePath(QStringLiteral("gone.png"))});
    int changes = 0;
    logic.pictureChanged = [&](int, bool) { ++changes; };
    EXPECT_TRUE(logic.canSave());

    logic.setCurrentIndex(1);
    EXPECT_FALSE(logic.canSave());
    EXPECT_FALSE(logic.save([](const QString &) { ADD_FAILURE() << "nothing was to be saved"; }));
    EXPECT_FALSE(logic.isSaving());

    logic.setCurrentIndex(0);
    logic.webImageDidFailLoad(logic.picture(0));
    logic.webImageDidFailLoad(logic.picture(0));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(logic.hasFailed(0));
    EXPECT_FALSE(logic.canSave()) << "a failed picture is not saved even with a local copy";
    EXPECT_FALSE(logic.showsProgress());
    logic.webImageDidFinishLoad(logic.picture(0));
    EXPECT_FALSE(logic.hasFailed(0));
    EXPECT_TRUE(logic.canSave());
}

// The album copy carries the current fix only when the user asked for it.
TEST_F(GalleryViewerLogicTest, SavingAddsThePositionOnlyByChoice)
{
    KRLocationService::sharedService().userLocation()->setLocation(Location(
        LocationCoordinate2D{46.5, 8.0}, 1800, 8, 5, -1, -1, QDateTime(QDate(2024, 7, 1), QTime(9, 0), Qt::UTC)));
    GalleryViewerLogic logic({localPicture(QStringLiteral("peak.png"))});

    // The fix is already set for this first save, so a missing position comes from the choice and
    // not from a lack of location.
    const QString plain = saveCurrent(logic);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_FALSE(hasPosition(plain));

    logic.setSavesPosition(true);
    const QString located = saveCurrent(logic);
    ASSERT_FALSE(located.isEmpty());
    EXPECT_NE(located, plain);
    EXPECT_TRUE(hasPosition(located));
}
