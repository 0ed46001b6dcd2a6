/*
 * Checks how album photos are imported onto a track: listing the albums, choosing photos in a grid
 * of tiles and a strip of thumbnails, and turning the choice into marks. A test writes JPEG files
 * with capture times into the library folder, stores a track that runs for 300 s from kT0 and
 * opens the import screen on it. Grid, strip and title all show one selection, which outlives a
 * change of album. Photos have to be written before their album is loaded, and pictures arrive
 * asynchronously, so tests settle before they read tiles or tap them.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Buttons/KRButton.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Views/KRImageView.h"
#include "Media/Screens/TrackPhotos/AddPhotosViewController.h"
#include "Media/Screens/TrackPhotos/AssetGroupViewController.h"
#include "Media/Screens/TrackPhotos/ImagePickerAssetCell.h"
#include "Media/Screens/TrackPhotos/UIAssetSelectedView.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Points/Screens/Marks/MarkPointViewController.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

using fixtures::kT0;

// Seconds become whole milliseconds, and anything finer is cut off: 1.5 gives 1500.
QDateTime utc(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

// A picture that looks like a photo: sky, a hill and a label, so the grid's pictures differ.
QImage landscape(int hue, const QString &label)
{
    QImage image(480, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    // fromHsv takes hues from 0 to 359, while the caller's hue keeps growing by 37 a photo: the
    // tenth passes 370, which becomes 10.
    painter.fillRect(image.rect(), QColor::fromHsv(hue % 360, 90, 230));
    painter.setBrush(QColor::fromHsv((hue + 120) % 360, 150, 150));
    painter.setPen(Qt::NoPen);
    // The ellipse is wider than the picture and runs past its lower edge, from y 200 to 520 in a
    // height of 360, so only its top shows, as the hill.
    painter.drawEllipse(QRect(-120, 200, 720, 320));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(64);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    return image;
}

} // namespace

// Album photos written into a library folder of the test's own, a track with a time range,
// and the import screen opened on it.
class TrackPhotosScreensTest : public TrackListTest
{
protected:
    void TearDown() override
    {
        // The loader is set for the whole library, not for one test, so it has to be taken out
        // again or the next test would get its pictures from it.
        platform::PhotoLibrary::setImageLoader({});
        TrackListTest::TearDown();
    }

    // A photo of album `album` ("" the saved photos) taken at `taken`, where EXIF says so
    // `northMetres` north of the track's start.
    QString albumPhoto(const QString &album, const QString &name, const QDateTime &taken, std::optional<double> northMetres = std::nullopt)
    {
        const QDir folder(album.isEmpty() ? platform::PhotoLibrary::libraryFolder()
                                          : QDir(platform::PhotoLibrary::libraryFolder()).filePath(album));
        // mkpath also succeeds for a folder that exists, so several photos can go into one album.
        EXPECT_TRUE(QDir().mkpath(folder.path()));
        QVariantMap metadata;
        // EXIF holds the local time of the camera.
        metadata.insert(kImagePropertyExifDictionary,
                        QVariantMap{{QStringLiteral("DateTimeOriginal"), taken.toLocalTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))}});
        // Without `northMetres` the photo carries no position at all, which is not the same as a
        // position of 0 m.
        if (northMetres)
            metadata.insert(kImagePropertyGPSDictionary,
                            QVariantMap{{kImagePropertyGPSLatitude, fixtures::kLat0 + fixtures::degreesForMetres(*northMetres)},
                                        {kImagePropertyGPSLongitude, fixtures::kLon0}});
        // Raising m_hue gives each photo of a test its own colours. The label is the first two
        // characters of the name, so "p3.jpg" reads "p3" while "roll0.jpg" and "roll1.jpg" both
        // read "ro".
        const std::optional<QByteArray> jpeg = PhotoAlbum::jpegWithMetadata(landscape(m_hue += 37, name.left(2)), metadata);
        const QString path = folder.filePath(name);
        QFile file(path);
        // The chain stops at the first failure, so nothing is written without a JPEG or an open
        // file, and a short write fails too. The file closes as the method returns, so the path
        // handed back leads to complete data.
        EXPECT_TRUE(jpeg && file.open(QIODevice::WriteOnly) && file.write(*jpeg) == jpeg->size());
        return path;
    }

    // A track of two points 200 m apart, recorded over 300 s from kT0, stored.
    KorvaTrackDataPtr timedTrack()
    {
        KorvaTrackInfoPtr info = summary(QStringLiteral("导入"), KorvaTrackInfo::StoreMarkTrack);
        info->setStartTime(utc(kT0));
        info->setEndTime(utc(kT0 + 300));
        // The two points differ in position, altitude and time, so a test can tell from a mark
        // which of them a photo was put on.
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 5, kT0), fixtures::point(200, 8, kT0 + 300)})}, TrackPointDataList(), info);
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    AddPhotosViewController *openImport(const KorvaTrackDataPtr &track, qint64 limit = AddPhotosLogic::kNoLimit)
    {
        // One navigation controller serves the whole test; a second call pushes its screen onto
        // the same one.
        if (!m_navigation)
            m_navigation = show(new platform::ViewController);
        auto *screen = new AddPhotosViewController;
        // Range, track and limit are set before the push, so that the screen has them by the time
        // it is shown and loads its photos.
        screen->setMinTime(track->trackInfo()->startTime());
        screen->setMaxTime(track->trackInfo()->endTime());
        screen->setTrackData(track);
        screen->setLimitCount(limit);
        m_navigation->pushViewController(screen, false);
        settleImages();
        return screen;
    }

    // Lets the picture requests answer.
    void settleImages()
    {
        // A picture answered on the main thread can lead to the next request on a background
        // queue, so the two are run in turn for several rounds instead of once.
        for (int i = 0; i < 5; ++i) {
            platform::Dispatch::waitForGlobalQueues(200);
            settle(0.2);
        }
    }

    static ImagePickerAssetCell *row(AddPhotosViewController *screen, int index)
    {
        // The result is null when the table has no cell for the row or one of another type, so ask
        // only for rows that are known to be filled.
        return qobject_cast<ImagePickerAssetCell *>(screen->tableView()->cellForRowAtIndexPath({0, index}));
    }

    static QStringList names(const QList<platform::PhotoAsset> &assets)
    {
        QStringList list;
        // Only the last suffix is dropped, so "roll2.jpg" is listed as "roll2".
        for (const platform::PhotoAsset &asset : assets)
            list.append(QFileInfo(asset.path).completeBaseName());
        return list;
    }

    // Null until a test shows its first screen; openImport creates it on demand.
    platform::NavigationController *m_navigation = nullptr;
    int m_hue = 0;
};

TEST_F(TrackPhotosScreensTest, AlbumListShowsTheAlbumsWithPhotosAndSwitchesTheGrid)
{
    for (int i = 0; i < 3; ++i)
        albumPhoto(QString(), QStringLiteral("roll%1.jpg").arg(i), utc(kT0 + i * 60));
    // The second photo is 400 s younger than the first, so the grid has to show sea1 ahead of
    // sea0.
    albumPhoto(QStringLiteral("海边"), QStringLiteral("sea0.jpg"), utc(kT0 - 86400));
    albumPhoto(QStringLiteral("海边"), QStringLiteral("sea1.jpg"), utc(kT0 - 86000));
    QDir().mkpath(QDir(platform::PhotoLibrary::libraryFolder()).filePath(QStringLiteral("空的")));

    AddPhotosViewController *screen = openImport(timedTrack());
    // The number in the title counts the chosen photos, not those of the album: 0 here, although
    // the album holds three.
    EXPECT_EQ(screen->title(), QStringLiteral("Camera Roll(0)"));
    EXPECT_EQ(screen->photosArray().size(), 3);
    EXPECT_EQ(names(screen->photosArray()), (QStringList{"roll2", "roll1", "roll0"})) << "newest first";

    screen->albumButton()->click();
    settleImages();
    // The album list is presented inside a navigation controller of its own, so the list itself is
    // that controller's top screen.
    auto *presented = qobject_cast<platform::NavigationController *>(m_navigation->presentedViewController());
    ASSERT_TRUE(presented);
    auto *list = qobject_cast<AssetGroupViewController *>(presented->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), QStringLiteral("选择相册"));
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2) << "the empty album is left out";
    platform::TableViewCell *sea = list->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(sea);
    EXPECT_EQ(sea->textLabel()->text(), QStringLiteral("海边"));
    EXPECT_EQ(sea->detailTextLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({0, 0})->detailTextLabel()->text(), QStringLiteral("3"));
    EXPECT_FALSE(sea->imageView()->image().isNull()) << "the album's newest photo";
    EXPECT_TRUE(list->navigationItem()->leftBarButtonItem()) << "the presented list closes itself";
    testing_support::renderToPng(*m_window, QStringLiteral("Media/AssetGroupViewController"));

    // The choice is made through the table's delegate method. It dismisses the list, so `list` is
    // not used after this.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    settleImages();
    EXPECT_FALSE(m_navigation->presentedViewController()) << "the list is dismissed";
    EXPECT_EQ(screen->title(), QStringLiteral("海边(0)"));
    EXPECT_EQ(names(screen->photosArray()), (QStringList{"sea1", "sea0"}));
}

TEST_F(TrackPhotosScreensTest, AnAlbumWithoutPhotosOffersAnotherAlbum)
{
    AddPhotosViewController *screen = openImport(timedTrack());
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
    ASSERT_TRUE(empty);
    // The trailing spaces here and in the button's text are part of the strings and are compared
    // with them.
    EXPECT_EQ(empty->title(), QStringLiteral("Camera Roll中没有任何照片! "));
    ASSERT_TRUE(empty->actionButton());
    EXPECT_EQ(empty->actionButton()->text(), QStringLiteral("切换相册 "));
    empty->actionButton()->click();
    settle();
    EXPECT_TRUE(qobject_cast<platform::NavigationController *>(m_navigation->presentedViewController()));

    // With nothing chosen, finishing only shows a message and starts no import.
    screen->finishSelection();
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("请选择要导入的照片"));
    EXPECT_FALSE(screen->isImporting());
}

TEST_F(TrackPhotosScreensTest, TilesSelectWithinTheLimitAndKeepTheirMarksAcrossAlbums)
{
    // The photos are one second apart and the grid shows the newest first, so its tiles run from
    // p5 down to p0.
    for (int i = 0; i < 6; ++i)
        albumPhoto(QString(), QStringLiteral("p%1.jpg").arg(i), utc(kT0 + i));
    albumPhoto(QStringLiteral("山"), QStringLiteral("hill.jpg"), utc(kT0 - 5000));
    AddPhotosViewController *screen = openImport(timedTrack(), 2);
    EXPECT_EQ(screen->grid().perRow, 4);
    // Six photos at four to a row make two rows, the second with only its tiles 0 and 1 filled.
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    ImagePickerAssetCell *first = row(screen, 0);
    ImagePickerAssetCell *second = row(screen, 1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(second->tileAt(1)->isVisibleTo(second));
    EXPECT_FALSE(second->tileAt(2)->isVisibleTo(second)) << "a short row hides the tiles it does not fill";
    EXPECT_EQ(first->tileAt(1)->geometry(), QRect(94, 1, 93, 93));

    first->tileAt(0)->imageButton()->click();
    first->tileAt(1)->imageButton()->click();
    EXPECT_EQ(names(screen->selectedAssets()), (QStringList{"p5", "p4"}));
    EXPECT_EQ(screen->title(), QStringLiteral("Camera Roll(2)"));
    EXPECT_TRUE(first->tileAt(0)->selectedView()->isVisibleTo(first));

    // The message may have been shown before, so the count is taken before and after: the refused
    // tap must add exactly one.
    const int tipsBefore = int(testing_support::shownMessages(screen->view()).count(QStringLiteral("最多选择2张图片")));
    first->tileAt(2)->imageButton()->click();
    EXPECT_FALSE(first->tileAt(2)->isSelected()) << "at the limit";
    EXPECT_EQ(testing_support::shownMessages(screen->view()).count(QStringLiteral("最多选择2张图片")), tipsBefore + 1);
    first->tileAt(1)->imageButton()->click();
    EXPECT_FALSE(first->tileAt(1)->isSelected()) << "a selected tile deselects even at the limit";
    EXPECT_EQ(names(screen->selectedAssets()), QStringList{"p5"});
    ASSERT_EQ(screen->assetSelectedView()->thumbnails().size(), 1) << "the strip follows the grid";

    // Another album and back: the choice stays, and shows.
    screen->loadAssetsFromGroup(platform::PhotoCollection{QStringLiteral("山"), QStringLiteral("山"),
                                                          QDir(platform::PhotoLibrary::libraryFolder()).filePath(QStringLiteral("山")), false});
    settleImages();
    // The name is that of the new album, but the count covers the whole selection, here p5 from
    // the camera roll.
    EXPECT_EQ(screen->title(), QStringLiteral("山(1)"));
    // This brings the selection to p5 and hill, the limit of two, across two albums.
    row(screen, 0)->tileAt(0)->imageButton()->click();
    screen->loadAssetsFromGroup(platform::PhotoLibrary::cameraRoll());
    settleImages();
    EXPECT_EQ(screen->title(), QStringLiteral("Camera Roll(2)"));
    EXPECT_TRUE(row(screen, 0)->tileAt(0)->isSelected());
    // Tile 1 is p4, which was deselected before the album changed; reloading the grid must not
    // bring its mark back.
    EXPECT_FALSE(row(screen, 0)->tileAt(1)->isSelected());
    EXPECT_TRUE(screen->assetSelectedView()->isVisibleTo(screen->view()));
    testing_support::renderToPng(*m_window, QStringLiteral("Media/AddPhotosViewController-selected"));

    // A thumbnail tapped in the strip leaves the selection and the grid.
    screen->assetSelectedView()->thumbnails().first()->tap();
    settle();
    EXPECT_EQ(names(screen->selectedAssets()), QStringList{"hill"});
    EXPECT_FALSE(row(screen, 0)->tileAt(0)->isSelected());

    // The strip's OK imports as "确定" does, once it has the pictures.
    struct Imported : AddPhotosViewControllerDelegate
    {
        // An empty optional means the delegate has not been called yet, which an empty list could
        // not tell apart from an import without marks.
        std::optional<TrackPointDataList> marks;
        void didSelectMarkPoints(AddPhotosViewController *, const TrackPointDataList &made) override { marks = made; }
    } imported;
    screen->setDelegate(&imported);
    screen->assetSelectedView()->okButton()->click();
    // The import needs both the background queues and the main event loop to move on, so each
    // check runs the two; the wait ends with the delegate call.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        platform::Dispatch::waitForGlobalQueues(100);
        QApplication::processEvents();
        return imported.marks.has_value();
    }));
    EXPECT_EQ(imported.marks->size(), 1);
    EXPECT_EQ(imported.marks->first()->createTime(), utc(kT0)) << "taken before the track: its first point";
    // `imported` is a local object and ends with the test body, while the screen lives on until
    // the teardown, so the pointer to it is cleared here.
    screen->setDelegate(nullptr);
}

TEST_F(TrackPhotosScreensTest, TheStripReordersAfterARemovalAndScrollsOnceAPageIsFull)
{
    for (int i = 0; i < 6; ++i)
        albumPhoto(QString(), QStringLiteral("s%1.jpg").arg(i), utc(kT0 + i));
    const QList<platform::PhotoAsset> assets = platform::PhotoLibrary::fetchAssets(platform::PhotoLibrary::cameraRoll(), {});
    ASSERT_EQ(assets.size(), 6);
    struct Reloads : UIAssetSelectedViewDelegate
    {
        int count = 0;
        // The flag counts as 0 or 1, so only calls that ask for a reload are added up.
        void reload(UIAssetSelectedView *, bool reload) override { count += reload; }
    } reloads;

    // Five slots: 5 × 46 points beside the 75 of the OK button.
    UIAssetSelectedView strip;
    strip.resize(5 * 46 + 75, 50);
    strip.setDelegate(&reloads);
    // The width is 305; without the button's 75 there are 230 left, and 230 / 46 gives five slots.
    ASSERT_EQ(strip.countInPage(), 5);
    // The expected offset after each insertion: the first five photos fit, and the sixth moves the
    // strip on by one slot of 46.
    const double offsets[] = {0, 0, 0, 0, 0, 46};
    for (int i = 0; i < 6; ++i) {
        strip.insertItem(assets.at(i));
        EXPECT_DOUBLE_EQ(strip.scrollView()->contentOffset().x(), offsets[i]) << "photo " << i + 1;
    }
    // A default-constructed asset stands for no photo; the strip ignores it and keeps its six.
    strip.insertItem(platform::PhotoAsset());
    EXPECT_EQ(strip.selectedAssets().size(), 6) << "no photo, nothing inserted";

    UIAssetSelectedView three;
    three.resize(375, 50);
    three.setDelegate(&reloads);
    QList<platform::PhotoAsset> selection = assets.mid(0, 3);
    // The strip gets a pointer and removes photos from `selection` itself, so the list has to stay
    // alive for as long as the strip works on it.
    three.setSelectedAssets(&selection);
    // The strip holds photos 0 to 2, so photo 5 matches none of them.
    three.deleteItem(assets.at(5));
    EXPECT_EQ(reloads.count, 0) << "a photo not in the strip changes nothing";
    three.thumbnails().first()->tap();
    settle();
    EXPECT_EQ(reloads.count, 1);
    EXPECT_EQ(selection, assets.mid(1, 2)) << "the owner's own list, in the same order";
    ASSERT_EQ(three.thumbnails().size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The remaining thumbnails close the gap: the first moves to 10, the second to 56. The
        // tags are numbered anew as well, 1000 and 1001, so they keep matching the positions.
        EXPECT_DOUBLE_EQ(three.scrollView()->frameInContent(three.thumbnails().at(i)).x(), 10 + 46 * i);
        EXPECT_EQ(three.thumbnails().at(i)->tapTag(), 1000 + i);
    }
    // Two slots of 46, so the scrollable width shrinks with the removal.
    EXPECT_DOUBLE_EQ(three.scrollView()->contentSize().width(), 92);
}

TEST_F(TrackPhotosScreensTest, AutomaticSelectionTakesThePhotosOfTheTracksTime)
{
    // kT0 to kT0 + 300: both end seconds are in, a second outside is not.
    albumPhoto(QString(), QStringLiteral("a-before.jpg"), utc(kT0 - 1));
    albumPhoto(QString(), QStringLiteral("b-start.jpg"), utc(kT0));
    albumPhoto(QString(), QStringLiteral("c-middle.jpg"), utc(kT0 + 150));
    albumPhoto(QString(), QStringLiteral("d-end.jpg"), utc(kT0 + 300));
    albumPhoto(QString(), QStringLiteral("e-after.jpg"), utc(kT0 + 301));
    albumPhoto(QStringLiteral("旧"), QStringLiteral("old.jpg"), utc(kT0 - 90000));
    AddPhotosViewController *screen = openImport(timedTrack());
    // The matches come oldest first, the reverse of the order in the grid.
    EXPECT_EQ(names(screen->autoSelectedAssets()), (QStringList{"b-start", "c-middle", "d-end"}));

    // One photo of another album first: it stays ahead of the range.
    screen->loadAssetsFromGroup(platform::PhotoCollection{QStringLiteral("旧"), QStringLiteral("旧"),
                                                          QDir(platform::PhotoLibrary::libraryFolder()).filePath(QStringLiteral("旧")), false});
    settleImages();
    // Only the album in view is searched: the camera roll has three photos in the range, but this
    // album's one photo is 90000 s too early.
    EXPECT_TRUE(screen->autoSelectedAssets().isEmpty());
    screen->autoSelectButton()->click();
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("没有找到该轨迹时间范围内的照片，请手动选择"));
    // Chosen by hand, a photo may lie outside the track's time.
    row(screen, 0)->tileAt(0)->imageButton()->click();
    screen->loadAssetsFromGroup(platform::PhotoLibrary::cameraRoll());
    settleImages();

    screen->autoSelectButton()->click();
    settleImages();
    // The automatic choice adds to the selection instead of replacing it: one photo from before
    // and three from the range make four.
    EXPECT_EQ(names(screen->selectedAssets()), (QStringList{"old", "b-start", "c-middle", "d-end"}));
    EXPECT_EQ(screen->title(), QStringLiteral("Camera Roll(4)"));
    EXPECT_EQ(screen->assetSelectedView()->thumbnails().size(), 4);
    // All matches are selected by now, so a second tap must add no duplicates and says so in a
    // message.
    screen->autoSelectButton()->click();
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("已选择该轨迹时间范围内的所有照片"));
    EXPECT_EQ(screen->selectedAssets().size(), 4) << "the second tap changes nothing";
    // Each chosen photo gives one entry, including the one from the album that is no longer shown.
    EXPECT_EQ(screen->urlsOfAsset().value_or(QStringList()).size(), 4);
}

// The mark list's import, through the route: each chosen photo placed on the track, one that
// gives no picture counted and said.
TEST_F(TrackPhotosScreensTest, ImportedAlbumPhotosBecomeMarksOfTheTrack)
{
    // Taken 205 m north, 5 m past the track's last point, and 100 s after the start. By time it is
    // closer to the first point, by position to the last, so the mark's place below shows which of
    // the two decides.
    albumPhoto(QString(), QStringLiteral("during.jpg"), utc(kT0 + 100), 205);
    albumPhoto(QString(), QStringLiteral("unreadable.jpg"), utc(kT0 + 200));
    // Three days before the track, so the automatic selection has to leave it out.
    albumPhoto(QString(), QStringLiteral("before.jpg"), utc(kT0 - 3 * 86400));
    // The library cannot give the pictures of one photo.
    platform::PhotoLibrary::setImageLoader([](const platform::PhotoAsset &asset, QSize target,
                                              std::function<void(const platform::PhotoImageResult &)> answer,
                                              std::function<void(double)>) {
        platform::PhotoImageResult result;
        // One photo answers with an error and no image. The others are scaled to fit the requested
        // size, or 750 × 1334 when the request names no valid one.
        if (asset.path.endsWith(QStringLiteral("unreadable.jpg")))
            result.error = QStringLiteral("cannot be read");
        else
            result.image = QImage(asset.path).scaled(target.isValid() ? target : QSize(750, 1334), Qt::KeepAspectRatio);
        // The answer is posted to the main thread instead of being given inside the request. Both
        // values are captured by copy, because the loader has returned by the time it runs.
        platform::Dispatch::asyncOnMain([answer, result] { answer(result); });
    });
    const KorvaTrackDataPtr data = timedTrack();
    m_navigation = show(new platform::ViewController);
    auto *list = new MarkPointViewController;
    list->setTrackData(data);
    m_navigation->pushViewController(list, false);
    settle();
    ASSERT_TRUE(list->isLocalTrack());
    // The mark list pushes the import screen itself, so the screen is then picked up from the top
    // of the navigation controller.
    list->selectToAddPhotosFromPhone();
    settleImages();
    auto *screen = qobject_cast<AddPhotosViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->trackData(), data);

    screen->autoSelectButton()->click();
    settleImages();
    EXPECT_EQ(names(screen->selectedAssets()), (QStringList{"during", "unreadable"})) << "the photos taken while the track ran";
    testing_support::renderToPng(*m_window, QStringLiteral("Media/AddPhotosViewController"));

    screen->finishSelection();
    // Read straight after the call, before any events run: the import is already under way and the
    // done button is off, so it cannot be started twice.
    EXPECT_TRUE(screen->isImporting());
    EXPECT_FALSE(screen->doneItem()->isEnabled());
    // The import counts its photos in the progress view; it has no cancel, the photos being
    // written as they are placed.
    const LongTaskPtr import = screen->importTask();
    ASSERT_TRUE(import);
    QList<TaskState> reports;
    // Connected once the task exists, so reports sent before this are not in the list; the first
    // label is therefore read from the progress view.
    QObject::connect(import.get(), &LongTask::stateChanged, [&reports](const TaskState &state) { reports.append(state); });
    // A QPointer turns null when the view is deleted, so the check after the import can accept a
    // view that is gone as well as one that is hidden.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(screen->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在导入照片...(1/2)"));
    EXPECT_TRUE(progress->cancelButton()->isHidden());
    testing_support::renderToPng(*m_window, QStringLiteral("Media/AddPhotosViewController-importing"));
    // The import is over when its screen has been popped and the mark list is on top again;
    // `screen` is not used after this.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        platform::Dispatch::waitForGlobalQueues(100);
        QApplication::processEvents();
        return m_navigation->topViewController() == list;
    }));
    settle();
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last().kind, TaskState::Kind::Done);
    // One of two photos is done when the second begins, hence a fraction of 1/2 under the label
    // (2/2).
    const bool secondShown = std::any_of(reports.cbegin(), reports.cend(), [](const TaskState &state) {
        return state.label == QString::fromUtf8("正在导入照片...(2/2)") && state.fraction == 0.5;
    });
    EXPECT_TRUE(secondShown) << "the second photo at half way";
    EXPECT_TRUE(!progress || progress->isHidden());
    // Two photos were chosen, but the one without a picture leaves no mark behind.
    ASSERT_EQ(data->placeMarks().size(), 1);
    const TrackPointDataPtr added = data->placeMarks().first();
    // The photo's own position was at 205 m; the mark sits on the track's point at 200 m and takes
    // its altitude, 8, and its time from there. The tolerance of 1e-9 degrees is about a tenth of
    // a millimetre.
    EXPECT_NEAR(added->latitude(), fixtures::kLat0 + fixtures::degreesForMetres(200), 1e-9) << "placed where it was taken";
    EXPECT_DOUBLE_EQ(added->altitude(), 8);
    EXPECT_EQ(added->createTime(), utc(kT0 + 300)) << "with the time of that point";
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(added->fileInfo());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileType, 0);
    EXPECT_FALSE(QImage(file->storedPath).isNull());
    // Asked of the manager instead of `data`, so the mark must have been stored and not just added
    // in memory.
    EXPECT_EQ(m_manager->placeMarksForTrack(data->trackInfo())->size(), 1) << "the track is saved";
    EXPECT_EQ(data->trackInfo()->trackBackUpMarkStatus(), 0);
    // The two counts add up to the two chosen photos. The message is looked for in the navigation
    // controller's view, since the import screen has been left.
    EXPECT_TRUE(testing_support::shownMessages(m_navigation->view()).contains(QStringLiteral("已添加1张照片，1张照片无法放到轨迹上")));
}
