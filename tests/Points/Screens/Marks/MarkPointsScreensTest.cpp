/*
 * Runs the two screens that change marks: the chooser, which turns marks into interest points or
 * deletes them, and the editor, which changes a mark's name and attachment. Tests start from a
 * stored track with four marks, drive the screen through its own methods, and compare three places
 * afterwards: the track in memory, the store or the files on disk, and the messages shown. The
 * editor works on a copy of the mark until the save succeeds, so many checks are about which files
 * and names have changed at a given moment. Refused writes are produced on purpose to show that
 * nothing is lost or reported as done.
 */
#include "Platform/Device/TestVideo.h"
#include "Tracks/Services/Colors/TrackListFixture.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Screens/Marks/AddMarkPointToInterestPointViewController.h"
#include "Points/Screens/Marks/MarkPointEditorViewController.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QKeyEvent>
#include "Points/Services/Store/InterestedPoint.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QPushButton>

#include "Controls/Views/KRImageView.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Media/MediaRoutes.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ImageView.h"
#include "Points/Services/Stills/VideoStillCache.h"
#include "support/LoopbackHttpServer.h"

#include "support/RefusedTable.h"

class MarkPointsScreensTest : public TrackListTest
{
protected:
    // A stored track with four marks: the first has no name.
    KorvaTrackDataPtr trackWithMarks()
    {
        // The marks get different times and positions so they can be told apart, and the track is
        // saved at once because the chooser and the editor write their changes to the store.
        TrackPointDataList marks;
        for (int i = 0; i < 4; ++i) {
            auto mark = std::make_shared<TrackPointData>();
            mark->setPointType(TrackPointData::kMarkPointType);
            mark->setName(i == 0 ? QString() : QStringLiteral("mark %1").arg(i));
            mark->setCoordinate(30.0 + i * 0.001, 120.0);
            mark->setCreateTime(QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0) + i, Qt::UTC));
            marks << mark;
        }
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(500, 0, fixtures::kT0 + 100)})}, marks,
            summary(QStringLiteral("四个标注"), KorvaTrackInfo::StoreMarkTrack));
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    // A plain root screen goes below the chooser so that it can be popped after a successful save;
    // as the root it would have nowhere to go back to. The navigation controller takes the screen
    // over, so the pointer is good only while the screen is on the stack.
    AddMarkPointToInterestPointViewController *open(const KorvaTrackDataPtr &data, bool allowDelete)
    {
        auto *root = new platform::ViewController;
        platform::NavigationController *navigation = show(root);
        auto *screen = new AddMarkPointToInterestPointViewController(allowDelete);
        screen->setTrackData(data);
        navigation->pushViewController(screen, false);
        settle();
        return screen;
    }
};

TEST_F(MarkPointsScreensTest, ChosenMarksBecomeInterestPointsInTheOrderChosen)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    AddMarkPointToInterestPointViewController *screen = open(data, false);
    EXPECT_EQ(screen->title(), QStringLiteral("选择标注点"));
    EXPECT_FALSE(screen->doneButton()->isEnabled());
    // The rows are picked out of order, 3, 0, 2, so that saving in track order would give a
    // different list of names.
    screen->toggleRow(3);
    screen->toggleRow(0);
    screen->toggleRow(2);
    EXPECT_EQ(screen->title(), QStringLiteral("已选择3个标注点"));
    EXPECT_TRUE(screen->doneButton()->isEnabled());
    testing_support::renderToPng(*m_window, QStringLiteral("Points/AddMarkPointToInterestPointViewController-chosen"));

    // Fetched before the save, because a successful one closes the screen and the pointer to it
    // must not be used afterwards. The success message is looked up on the navigation controller's
    // view for the same reason.
    platform::NavigationController *navigation = screen->navigationController();
    screen->confirmToSaveTheMarkPointsAsInterestPoint();
    settle();
    InterestPointList stored = KDInterestedPointManager::manager()->getAllPoints();
    // The order in which the store returns its points is not relied on; sorting by id brings back
    // the order in which they were saved. The unnamed mark was chosen second but is called 0, so
    // the number in its name is not its place in the choice.
    std::sort(stored.begin(), stored.end(), [](const InterestPointDataPtr &a, const InterestPointDataPtr &b) {
        return a->interestPointID() < b->interestPointID();
    });
    QStringList names;
    for (const InterestPointDataPtr &point : stored)
        names << point->name();
    EXPECT_EQ(names, (QStringList{"mark 3", "标注点0", "mark 2"})) << "numbered as chosen; an unnamed first mark is 0";
    EXPECT_EQ(data->placeMarks().size(), 4) << "the marks stay in the track";
    EXPECT_TRUE(testing_support::shownMessages(navigation->view()).contains(QStringLiteral("已保存3个兴趣点")));
}

// Marks the point store refuses stay marks only: the screen says so and stays open.
TEST_F(MarkPointsScreensTest, MarksThePointStoreRefusesAreNotSaidSaved)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    AddMarkPointToInterestPointViewController *screen = open(data, false);
    platform::NavigationController *navigation = screen->navigationController();
    screen->toggleRow(1);
    screen->toggleRow(2);
    {
        // The refusal lasts for this block, and settle() is inside it so that work the save puts
        // off also meets the refusal. The check that no point was stored comes after the block,
        // when the table works again.
        const auto points = KDInterestedPointManager::manager();
        testing_support::RefusedTable refusal(points->persistentStoreCoordinator(),
                                              QString::fromLatin1(InterestedPoint::kEntityName),
                                              testing_support::RefusedTable::Inserts);
        screen->confirmToSaveTheMarkPointsAsInterestPoint();
        settle();
    }
    // The failure message is sought on the chooser's own view, which is still there, and the
    // success message on the navigation view, where the test above finds it after a good save.
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("保存失败")));
    EXPECT_FALSE(testing_support::shownMessages(navigation->view()).contains(QStringLiteral("已保存2个兴趣点")));
    EXPECT_EQ(navigation->topViewController(), screen) << "the choice stays to try again";
    EXPECT_TRUE(KDInterestedPointManager::manager()->getAllPoints().isEmpty());
}

TEST_F(MarkPointsScreensTest, SelectAllTogglesAndDeletingAsksFirst)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    AddMarkPointToInterestPointViewController *screen = open(data, true);
    ASSERT_TRUE(screen->deletePointButton());
    // The same method selects and clears: with all four marks chosen the next call empties the
    // choice, and the button's title always names what the next press will do.
    screen->selectAllPoint();
    EXPECT_EQ(screen->rightButtonTitle(), QStringLiteral("取消"));
    EXPECT_EQ(screen->selectArray().size(), 4);
    screen->selectAllPoint();
    EXPECT_EQ(screen->rightButtonTitle(), QStringLiteral("全选"));
    EXPECT_EQ(screen->title(), QStringLiteral("选择标注点"));

    // A track loaded on the map must not lose marks, so the request ends with a message before the
    // question is even asked. The choice survives this, which is why row 1 is not toggled again
    // for the second try.
    data->trackInfo()->setTrackLoadOnMapStatus(1);
    screen->toggleRow(1);
    screen->deleteSelectedPoints();
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("此轨迹已经加载地图，取消加载才能进行其他操作")));
    EXPECT_FALSE(shownAlert());
    data->trackInfo()->setTrackLoadOnMapStatus(0);

    // Kept before the deletion, since afterwards index 1 belongs to the next mark. The note must
    // carry this very object, as the lists compare shared pointers.
    const TrackPointDataPtr chosen = data->placeMarks().at(1);
    QList<PlaceMarksDeletedNote> deletedNotes;
    // The lambda writes to a local list, so the observer is removed before the test ends; a later
    // note would otherwise reach a list that is gone.
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<PlaceMarksDeletedNote>(
        [&deletedNotes](const PlaceMarksDeletedNote &note) { deletedNotes << note; });
    screen->deleteSelectedPoints();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("确定要删除这1个标注点吗？"));
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_EQ(deletedNotes.size(), 1);
    EXPECT_EQ(deletedNotes.first().marks, TrackPointDataList{chosen});
    EXPECT_EQ(deletedNotes.first().trackId, data->trackInfo()->storeID()) << "a stored track's marks name it";
    // The track is read again through the manager, so the count of 3 comes from what was stored
    // and not just from the object the screen changed.
    EXPECT_EQ(m_manager->trackDataForTrack(data->trackInfo())->placeMarks().size(), 3);
    EXPECT_EQ(data->trackInfo()->trackBackUpMarkStatus(), 0);
}

TEST_F(MarkPointsScreensTest, ATrackWithoutMarksSaysSo)
{
    // This track is never saved, which is enough because nothing gets as far as the store. With no
    // rows there is nothing to select, so the right button starts as cancel instead of select all.
    KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(10)})},
                                                    TrackPointDataList(), summary(QStringLiteral("空"), 1));
    AddMarkPointToInterestPointViewController *screen = open(data, false);
    EXPECT_TRUE(screen->emptyLabel()->isVisible());
    EXPECT_EQ(screen->rightButtonTitle(), QStringLiteral("取消"));
    screen->confirmToSaveTheMarkPointsAsInterestPoint();
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("请选择标注点")));
}

// The text is minutes and seconds with whole hours left out: 3725 seconds are 1 hour, 2 minutes
// and 5 seconds, shown as 02:05 and not 62:05. Both parts are padded to two digits.
TEST(MarkPointEditorTextTest, VoiceTimesDropTheHours)
{
    struct Case { double seconds; const char *want; };
    const Case cases[] = {{65, "01:05"}, {70, "01:10"}, {3725, "02:05"}, {9, "00:09"}};
    for (const Case &c : cases)
        EXPECT_EQ(MarkPointEditorViewController::voiceTimeText(c.seconds), QString::fromUtf8(c.want)) << c.seconds;
}

TEST_F(MarkPointsScreensTest, AMarkGetsAVoiceThenAPhotoIsSavedAndBecomesAnInterestPoint)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    const TrackPointDataPtr mark = data->placeMarks().at(1);
    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    auto *editor = new MarkPointEditorViewController;
    // The flag, the track and the mark are set before the push, so the editor has them when its
    // view is built.
    editor->setFlagStr(MarkPointEditorViewController::editFlag());
    editor->setTrackData(data);
    editor->setPointInfo(mark);
    navigation->pushViewController(editor, false);
    settle();
    EXPECT_EQ(editor->nameTextView()->text(), QStringLiteral("mark 1"));
    EXPECT_FALSE(editor->fileView()->isVisible());

    // A voice note first, then a photo: the photo replaces it and the note's file goes.
    const QString recorder = LocalFileManager::createPathForLocalGeneratedDataOfType(1) + QStringLiteral(".rec");
    // The temporary QFile creates an empty file and closes it at the end of the statement. It
    // plays the recorder's working file, which the editor has to remove once it has stored the
    // finished bytes elsewhere.
    QFile(recorder).open(QIODevice::WriteOnly);
    // The bytes begin with the header of an AMR file. The editor writes them to a file of its own,
    // whose path is then read back from the attachment of the mark being edited.
    editor->didRecorderFinished(QByteArray("#!AMR\n") + QByteArray(320, '\x3c'), recorder);
    const QString voice = MarkAttachment::fromFileInfo(editor->pointInfo()->fileInfo())->storedPath;
    EXPECT_TRUE(QFile::exists(voice));
    EXPECT_FALSE(QFile::exists(recorder));
    // The note shows the voice mark over an empty preview, with its length.
    EXPECT_TRUE(editor->fileBackImgView()->image().isNull());
    EXPECT_TRUE(editor->fileTypeImgView()->isVisible());
    // The voice mark is a wide box, 135 by 51, while a video gets a square of 60; both are centred
    // near x = 100 in the panel.
    EXPECT_EQ(editor->fileTypeImgView()->geometry(), QRect(33, 45, 135, 51));
    EXPECT_EQ(editor->fileTypeImgView()->image().convertToFormat(QImage::Format_ARGB32),
              Icons::image(IconId::MarkVoiceFile, 51).convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(editor->soundTimeLab()->isVisible());
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString picked = QDir(home()).filePath(QStringLiteral("pendari-mark-photo.jpg"));
    ASSERT_TRUE(photo.save(picked));
    // Takes the place of the voice note, since a mark holds one attachment. The picked photo is a
    // file of the user's, outside the folder for generated files.
    editor->addPhotoFiles({picked});
    EXPECT_TRUE(editor->fileView()->isVisible());
    // The editor's own copy of the mark has the photo by now, but the mark in the track must not,
    // or leaving without a save could not bring the old state back.
    EXPECT_FALSE(data->placeMarks().at(1)->fileInfo()) << "the track's mark waits for the save";
    testing_support::renderToPng(*m_window, QStringLiteral("Points/MarkPointEditorViewController-photo"));

    editor->nameTextView()->setText(QStringLiteral("观景台"));
    int edits = 0;
    // The comparison adds 1 for a note about this track and 0 for one about another, so the total
    // of 1 means a single note for this track.
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<MarkPointDidEditNote>(
        [&edits, data](const MarkPointDidEditNote &note) { edits += note.trackData == data; });
    editor->saveTrackPointData();
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(edits, 1);
    EXPECT_FALSE(QFile::exists(voice)) << "the replaced note does not stay behind";
    // Read back from the store and searched by the new name, so the checks that follow concern
    // what was saved and do not depend on the position of the mark in the list.
    const TrackPointDataList stored = m_manager->trackDataForTrack(data->trackInfo())->placeMarks();
    TrackPointDataPtr saved;
    for (const TrackPointDataPtr &m : stored)
        if (m->name() == QStringLiteral("观景台"))
            saved = m;
    ASSERT_TRUE(saved);
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(saved->fileInfo());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileType, 0);
    EXPECT_TRUE(QFile::exists(file->localExistFilePath()));

    // The edited mark becomes an interest point with its own copy of the photo.
    AddMarkPointToInterestPointViewController *choose = open(m_manager->trackDataForTrack(data->trackInfo()), false);
    int row = 0;
    for (; row < stored.size(); ++row)
        if (stored.at(row)->name() == QStringLiteral("观景台"))
            break;
    choose->toggleRow(row);
    choose->confirmToSaveTheMarkPointsAsInterestPoint();
    settle();
    const InterestPointList points = KDInterestedPointManager::manager()->getAllPoints();
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.first()->name(), QStringLiteral("观景台"));
    ASSERT_EQ(points.first()->pictures().size(), 1);
    // The paths must differ: if the point and the mark shared one file, deleting the photo of one
    // would take it from the other.
    EXPECT_NE(points.first()->pictures().first()->filePath(), file->localExistFilePath());
}

// The panel previews what the mark has: a photo known only to the file server is loaded by its
// id, a video shows its frame under the video mark; a photo comes from the camera or the album.
TEST_F(MarkPointsScreensTest, TheEditorsPanelPreviewsEachAttachmentAndTakesPhotosFromCameraOrAlbum)
{
    platform::Clock::resume(); // network time-outs run on the real clock
    ServerEnvironment::registerDefaultNetworkSetting();
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // Turns a request into the id of the file to serve. The decrypted parameter is the id, an
    // underscore and the size wanted, so "12_21" gives 12. A missing or unreadable parameter
    // becomes an empty text, and that becomes id 0.
    server.serveDownloads(QStringLiteral("/f/dn1"), [](const testing_support::HttpRequestRecord &request) -> qint64 {
        const auto params = request.queryValue(QStringLiteral("downParams"));
        const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
        return plain.section(u'_', 0, 0).toLongLong();
    });
    // Sends downloads to the local server, so the preview is fetched over real HTTP without
    // leaving the machine.
    platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
    QImage served(80, 60, QImage::Format_RGB32);
    served.fill(QColor(200, 40, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG keeps colours exactly, so the downloaded picture can be compared with the original pixel
    // by pixel.
    served.save(&buffer, "PNG");
    const qint64 fileId = server.addFile(png, "image/png");

    const KorvaTrackDataPtr data = trackWithMarks();
    const TrackPointDataPtr mark = data->placeMarks().at(1);
    // The attachment has a server id and a name but no stored path, so no local copy can be found
    // and the editor has to ask the server.
    MarkAttachment onServer;
    onServer.fileId = fileId;
    onServer.storedName = QStringLiteral("absent.jpg");
    mark->setFileInfo(onServer.toFileInfo());
    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    auto *editor = new MarkPointEditorViewController;
    editor->setFlagStr(MarkPointEditorViewController::editFlag());
    editor->setTrackData(data);
    editor->setPointInfo(mark);
    navigation->pushViewController(editor, false);
    settle();
    // The panel must be visible before the download ends; the picture is waited for separately,
    // and its size of 80 by 60 shows that it has arrived.
    ASSERT_TRUE(editor->fileView()->isVisible()) << "a photo the server has is shown";
    EXPECT_EQ(editor->fileBackImgView()->fileId(), fileId);
    ASSERT_TRUE(testing_support::waitUntil([&] { return editor->fileBackImgView()->image().size() == served.size(); }));
    EXPECT_EQ(editor->fileBackImgView()->image().pixelColor(40, 30), served.pixelColor(40, 30));
    // One request and no more: filling the panel again while the picture is on its way must not
    // fetch it twice.
    ASSERT_EQ(server.requestsTo(QStringLiteral("/f/dn1")).size(), 1);
    const QString params = DesUtility::decryptStr(*server.requestsTo(QStringLiteral("/f/dn1")).first().queryValue(
                                                      QStringLiteral("downParams")))
                               .value_or(QString());
    EXPECT_EQ(params, QStringLiteral("%1_21").arg(fileId)) << "the picture at spec 21";
    EXPECT_FALSE(editor->fileTypeImgView()->isVisible());
    testing_support::renderToPng(*m_window, QStringLiteral("Points/MarkPointEditorViewController-serverPhoto"));

    // A video: its frame three seconds in, under the video mark.
    const QString video = LocalFileManager::createPathForLocalGeneratedDataOfType(2) + QStringLiteral(".mkv");
    QString error;
    // 100 frames at 25 a second last four seconds, so there is a frame at the three-second point
    // to preview.
    ASSERT_TRUE(test_video::write(video, 160, 120, 100, 25, test_video::Audio::None, &error)) << error.toStdString();
    editor->didRecordVideo(KorvaFileInfo::initWithFileAtPath(video, 2));
    // The still is read in the background, so the cache must be empty of pending work before the
    // preview can be judged.
    ASSERT_TRUE(testing_support::waitUntil([] { return VideoStillCache::shared().pendingCount() == 0; }));
    settle();
    ASSERT_FALSE(editor->fileBackImgView()->image().isNull()) << "the frame, not a generic icon";
    EXPECT_EQ(editor->fileBackImgView()->image().deviceIndependentSize().toSize(), QSize(160, 120));
    EXPECT_TRUE(editor->fileTypeImgView()->isVisible());
    EXPECT_EQ(editor->fileTypeImgView()->geometry(), QRect(70, 37, 60, 60));
    EXPECT_FALSE(editor->soundTimeLab()->isVisible());
    testing_support::renderToPng(*m_window, QStringLiteral("Points/MarkPointEditorViewController-video"));
    // On screen, the preview's corner is the frame's, not the panel's own colour.
    const QImage shown = editor->fileBackImgView()->grab().toImage();
    const QImage still = editor->fileBackImgView()->image();
    const QRectF frameRect = editor->fileBackImgView()->imageRect();
    // The same spot is looked up in two scales. In the grab, a point 4 in from the picture's
    // corner is multiplied by the screen's pixel ratio; in the still, it is scaled by the still's
    // width over the drawn width. A still of 160 pixels drawn 80 wide would be read at 8, 8.
    const QColor drawn = shown.pixelColor((frameRect.topLeft() + QPointF(4, 4)).toPoint() * shown.devicePixelRatio());
    const QColor own = still.pixelColor(QPoint(4, 4) * still.width() / int(frameRect.width()));
    // Scaling and video compression shift colours a little, so only lightness is compared, with a
    // margin of 40 on a scale that ends at 255.
    EXPECT_LT(std::abs(drawn.lightness() - own.lightness()), 40) << drawn.name().toStdString() << " " << own.name().toStdString();

    // The sheet offers the camera and the album by name; each photo comes back as a new file.
    QList<std::pair<MediaRoutes::MediaKind, MediaRoutes::MediaSource>> asked;
    QString picked;
    // The fake picker notes what was asked, makes a new file and calls done at once, as if the
    // user had chosen straight away. Camera photos are green and album photos blue, so the last
    // check can tell which of them is on show.
    MediaRoutes::shared().pickMediaFile.install([&](platform::ViewController *, MediaRoutes::MediaKind kind,
                                                    MediaRoutes::MediaSource source,
                                                    std::function<void(const QString &, qint32)> done) {
        asked.append({kind, source});
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(source == MediaRoutes::MediaSource::Camera ? Qt::darkGreen : Qt::darkBlue);
        // The photo is encoded in memory and stored through the file manager, which returns the
        // path of the new file. The variable keeps the latest path, so in the end it names the
        // album's photo.
        picked = LocalFileManager::saveLocalGeneratedData([&] {
            QByteArray jpeg;
            QBuffer out(&jpeg);
            out.open(QIODevice::WriteOnly);
            photo.save(&out, "JPG");
            return jpeg;
        }(), 0);
        done(picked, 0);
    });
    const auto choose = [&](const QString &title) {
        editor->clickToAddFile();
        settle();
        // The sheet may be presented by any screen of the chain, so the walk follows the presented
        // screens to the topmost one, which must be the sheet.
        platform::ViewController *top = navigation;
        while (top->presentedViewController())
            top = top->presentedViewController();
        auto *sheet = qobject_cast<platform::AlertController *>(top);
        // An ASSERT inside the lambda leaves the lambda and not the test, so a missing sheet also
        // shows later as a missing entry in the list of requests.
        ASSERT_NE(sheet, nullptr);
        QStringList titles;
        for (const platform::AlertAction &action : sheet->actions())
            titles << action.title;
        EXPECT_EQ(titles, (QStringList{QStringLiteral("拍照"), QStringLiteral("从相册选择"), QStringLiteral("录音"),
                                       QStringLiteral("录视频"), QStringLiteral("取消")}));
        // The buttons are taken to be in the order of the actions, so the position of the title
        // also finds the button to press.
        const int index = int(titles.indexOf(title));
        ASSERT_GE(index, 0);
        sheet->actionButtons().at(index)->click();
        settle();
    };
    choose(QStringLiteral("拍照"));
    choose(QStringLiteral("从相册选择"));
    // The fake picker refers to local variables of this test, so the regular routes are put back
    // before those go out of scope.
    MediaRoutes::install();
    using Asked = std::pair<MediaRoutes::MediaKind, MediaRoutes::MediaSource>;
    EXPECT_EQ(asked, (QList<Asked>{{MediaRoutes::MediaKind::Photo, MediaRoutes::MediaSource::Camera},
                                  {MediaRoutes::MediaKind::Photo, MediaRoutes::MediaSource::Library}}));
    // The album photo came last and must have replaced both the camera's photo and the video: the
    // kind is 0, the path is the latest one, and the video mark is hidden again.
    const std::optional<MarkAttachment> attached = MarkAttachment::fromFileInfo(editor->pointInfo()->fileInfo());
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->fileType, 0);
    EXPECT_EQ(attached->storedPath, picked);
    EXPECT_FALSE(editor->fileTypeImgView()->isVisible());
    const QImage album = editor->fileBackImgView()->image();
    ASSERT_FALSE(album.isNull());
    // Dark blue has a blue value of 128 and dark green 0, so a limit of 100 separates the two and
    // still allows for JPEG losses.
    EXPECT_GT(album.pixelColor(album.rect().center()).blue(), 100) << "the album's photo is shown";
}

TEST_F(MarkPointsScreensTest, LeavingTheMarkEditorKeepsTheMarkAndDropsTriedFiles)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    auto *editor = new MarkPointEditorViewController;
    editor->setFlagStr(MarkPointEditorViewController::editFlag());
    editor->setTrackData(data);
    editor->setPointInfo(data->placeMarks().at(2));
    navigation->pushViewController(editor, false);
    settle();
    // An empty recorder path means there is no working file to clear away; the bytes alone are
    // enough to make the note.
    editor->didRecorderFinished(QByteArray("#!AMR\n") + QByteArray(64, '\x3c'), QString());
    const QString voice = MarkAttachment::fromFileInfo(editor->pointInfo()->fileInfo())->storedPath;
    ASSERT_TRUE(QFile::exists(voice));

    editor->nameTextView()->setFocus();
    auto type = [editor](const QString &keys) {
        for (const QChar key : keys) {
            // Characters are sent as key presses and not through setText, so the length limit is
            // met the way a user meets it, one key at a time.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(editor->nameTextView(), &press);
        }
    };
    editor->nameTextView()->end(false);
    // "mark 2" has 6 characters, so 24 more fill the field to exactly 30, the longest name
    // allowed.
    type(QString(30 - editor->nameTextView()->text().size(), QLatin1Char('x')));
    EXPECT_EQ(editor->nameTextView()->text().size(), 30);
    type(QStringLiteral("y"));
    EXPECT_EQ(editor->nameTextView()->text().size(), 30) << "the 31st character is refused";

    // False keeps the screen open while the question is on show; the pop follows only after the
    // other button is tapped.
    EXPECT_FALSE(editor->navigationControllerShouldPopBack());
    ASSERT_TRUE(QXAlertView::currentAlert());
    EXPECT_EQ(QXAlertView::currentAlert()->messageLabel()->text(), QStringLiteral("标注点未保存,确定要退出吗?"));
    QXAlertView::currentAlert()->tapOtherButton();
    settle();
    QApplication::processEvents();
    // The field held a longer name and the editor a voice note, but neither may reach the track,
    // because leaving drops the working copy.
    EXPECT_EQ(data->placeMarks().at(2)->name(), QStringLiteral("mark 2"));
    EXPECT_FALSE(data->placeMarks().at(2)->fileInfo());
    EXPECT_FALSE(QFile::exists(voice)) << "a recording that was never saved is removed";
}

// A save the marks file refuses keeps the stored mark and its photo, and keeps the edit with
// the new photo or voice note on screen and on disk; the next "确定" stores it, and only then
// does the replaced photo go.
TEST_F(MarkPointsScreensTest, ARefusedSaveKeepsTheNewFileForTheNextTry)
{
    enum class Added { Photo, Voice };
    for (const Added kind : {Added::Photo, Added::Voice}) {
        SCOPED_TRACE(kind == Added::Photo ? "photo" : "voice note");
        const KorvaTrackDataPtr data = trackWithMarks();
        const TrackPointDataPtr mark = data->placeMarks().at(1);
        // Saved under a name with a suffix, because QImage picks the file format from it. A path
        // for generated files has no such suffix in these tests, so the old photo is written first
        // and then renamed into place.
        auto photoAt = [this](const QString &name, Qt::GlobalColor colour) {
            QImage photo(40, 30, QImage::Format_RGB32);
            photo.fill(colour);
            const QString path = QDir(home()).filePath(name);
            EXPECT_TRUE(photo.save(path));
            return path;
        };
        const QString old = LocalFileManager::createPathForLocalGeneratedDataOfType(0);
        ASSERT_TRUE(QFile::rename(photoAt(QStringLiteral("old.jpg"), Qt::red), old));
        MarkAttachment own;
        own.storedPath = old;
        own.storedName = QFileInfo(old).fileName();
        mark->setFileInfo(own.toFileInfo());
        // The store must know the old photo before the editor opens; otherwise the failed save
        // would have no earlier state to fall back to.
        ASSERT_TRUE(m_manager->updatePlaceMark(mark, data->trackInfo()));

        auto *root = new platform::ViewController;
        platform::NavigationController *navigation = show(root);
        auto *editor = new MarkPointEditorViewController;
        editor->setFlagStr(MarkPointEditorViewController::editFlag());
        editor->setTrackData(data);
        editor->setPointInfo(mark);
        navigation->pushViewController(editor, false);
        settle();
        // Takes the photo off the editor's copy. The file itself has to stay for now, since the
        // stored mark still names it, and that is checked after the refused save.
        editor->deleteTheMarkPointFile();
        if (kind == Added::Photo)
            editor->addPhotoFiles({photoAt(QStringLiteral("new.jpg"), Qt::blue)});
        else
            editor->didRecorderFinished(QByteArray("#!AMR\n") + QByteArray(64, '\x3c'), QString());
        ASSERT_TRUE(MarkAttachment::fromFileInfo(editor->pointInfo()->fileInfo()));
        const QString added = MarkAttachment::fromFileInfo(editor->pointInfo()->fileInfo())->storedPath;
        ASSERT_TRUE(QFile::exists(added));
        editor->nameTextView()->setText(QStringLiteral("新名字"));

        // A folder where the marks file goes makes the write fail.
        const QString marksFile = TrackDataManager::placeMarksCachePathForTrackFileName(
            m_manager->fileNameForTrackOfStoreID(data->trackInfo()->storeID()));
        // The file has to go first: a folder cannot be made where a file of the same name stands.
        ASSERT_TRUE(QFile::remove(marksFile));
        ASSERT_TRUE(QDir().mkpath(marksFile));
        editor->saveTrackPointData();
        settle();
        EXPECT_EQ(navigation->topViewController(), editor) << "a failed save stays on the editor";
        EXPECT_EQ(testing_support::lastShownMessage(editor->view()), QStringLiteral("保存失败"));
        // Removing the old photo before the write had succeeded would leave the stored mark
        // pointing at nothing, so it must still be here. The mark in memory must be back at its
        // old name and path as well, to agree with the store.
        EXPECT_TRUE(QFile::exists(old)) << "the stored mark still names the old photo";
        EXPECT_EQ(mark->name(), QStringLiteral("mark 1"));
        ASSERT_TRUE(MarkAttachment::fromFileInfo(mark->fileInfo()));
        EXPECT_EQ(MarkAttachment::fromFileInfo(mark->fileInfo())->storedPath, old);
        EXPECT_TRUE(QFile::exists(added)) << "the new file waits for the next try";
        ASSERT_TRUE(MarkAttachment::fromFileInfo(editor->pointInfo()->fileInfo()));
        EXPECT_EQ(MarkAttachment::fromFileInfo(editor->pointInfo()->fileInfo())->storedPath, added) << "and stays on screen";
        EXPECT_EQ(editor->nameTextView()->text(), QStringLiteral("新名字"));

        // With the folder gone the path is free again, and the same call is repeated without
        // entering anything anew; the name and the attachment come from what the editor kept.
        ASSERT_TRUE(QDir(marksFile).removeRecursively());
        editor->saveTrackPointData();
        settle();
        EXPECT_NE(navigation->topViewController(), editor);
        EXPECT_FALSE(QFile::exists(old)) << "no record names the replaced photo any more";
        EXPECT_TRUE(QFile::exists(added));
        // The marks file is read directly, past the manager and the objects in memory, so the
        // result shows what is on disk. The size is checked before at(1), because a file that
        // cannot be read gives an empty list.
        const TrackPointDataList stored = trackfiles::readPlaceMarks(marksFile).value_or(TrackPointDataList());
        ASSERT_GT(stored.size(), 1);
        EXPECT_EQ(stored.at(1)->name(), QStringLiteral("新名字"));
        ASSERT_TRUE(MarkAttachment::fromFileInfo(stored.at(1)->fileInfo()));
        EXPECT_EQ(MarkAttachment::fromFileInfo(stored.at(1)->fileInfo())->storedPath, added);
        EXPECT_EQ(MarkAttachment::fromFileInfo(stored.at(1)->fileInfo())->fileType, kind == Added::Photo ? 0 : 1);
    }
}

// A replaced photo that a recording's draft still names stays on the device.
TEST_F(MarkPointsScreensTest, AReplacedPhotoADraftNamesStays)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    const TrackPointDataPtr mark = data->placeMarks().at(1);
    // The content is not a picture, which does not matter here: the test asks whether the file
    // exists and never draws it.
    const QString old = LocalFileManager::saveLocalGeneratedData(QByteArray(512, 'p'), 0);
    ASSERT_FALSE(old.isEmpty());
    MarkAttachment own;
    own.storedPath = old;
    own.storedName = QFileInfo(old).fileName();
    mark->setFileInfo(own.toFileInfo());
    ASSERT_TRUE(m_manager->updatePlaceMark(mark, data->trackInfo()));
    const QDir recordings(TrackRecordingManager::recordingsFolder());
    ASSERT_TRUE(recordings.mkpath(QStringLiteral(".")));
    QString error;
    // The draft gets a copy of the mark, so it goes on naming the photo after the editor has
    // changed the original.
    ASSERT_TRUE(trackfiles::writePlaceMarks({mark->copy()}, recordings.filePath(QStringLiteral("20160501081500.marks")), &error))
        << error.toStdString();
    // The order counts: the draft is on disk before the recorder is asked for, so that its files
    // can be among those named.
    TrackRecordingManager::sharedManager(); // the recorder names its drafts' files to the registry

    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    auto *editor = new MarkPointEditorViewController;
    editor->setFlagStr(MarkPointEditorViewController::editFlag());
    editor->setTrackData(data);
    editor->setPointInfo(mark);
    navigation->pushViewController(editor, false);
    settle();
    // The attachment is removed with nothing in its place, and the save is what would normally
    // delete the file. The mark loses its photo as asked, but the file has a second owner in the
    // draft and must outlive the save.
    editor->deleteTheMarkPointFile();
    editor->saveTrackPointData();
    settle();
    EXPECT_NE(navigation->topViewController(), editor);
    EXPECT_FALSE(data->placeMarks().at(1)->fileInfo());
    EXPECT_TRUE(QFile::exists(old)) << "the draft still names it";
}

// A deletion the track store refuses keeps the marks on the list and in the store.
TEST_F(MarkPointsScreensTest, MarksTheTrackStoreRefusesToDeleteStayAndTheUserIsTold)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    AddMarkPointToInterestPointViewController *screen = open(data, true);
    platform::NavigationController *navigation = screen->navigationController();
    screen->toggleRow(1);
    screen->toggleRow(2);
    int deletedNotes = 0;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<PlaceMarksDeletedNote>(
        [&deletedNotes](const PlaceMarksDeletedNote &) { ++deletedNotes; });
    screen->deleteSelectedPoints();
    // The question comes up as usual, because the store is not touched until it has been answered.
    ASSERT_TRUE(shownAlert());
    {
        // Updates of the track's own record are refused, not deletions, since removing marks
        // changes the record of a track that stays. The block encloses the answer and settle(),
        // because the write happens then.
        testing_support::RefusedTable refusal(m_manager->persistentStoreCoordinator(),
                                              m_manager->DBDataForTrack(data->trackInfo(), false)->entityName(),
                                              testing_support::RefusedTable::Updates);
        ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
        settle();
    }
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("删除失败")));
    EXPECT_EQ(navigation->topViewController(), screen) << "the list stays";
    // Listeners take the note as word that the marks are gone, so sending it after a refusal would
    // make them drop marks that still exist.
    EXPECT_EQ(deletedNotes, 0);
    // Both the object in memory and a fresh read have four marks, so the screen did not shorten
    // its list ahead of the store's answer.
    EXPECT_EQ(data->placeMarks().size(), 4);
    EXPECT_EQ(m_manager->trackDataForTrack(data->trackInfo())->placeMarks().size(), 4);
    EXPECT_TRUE(screen->selectArray().isEmpty()) << "nothing is left chosen for a second try by mistake";
}
