/*
 * Drives the screens for track marks with photos through their public methods, the way taps would,
 * and checks page, stack, files and store afterwards. The fixture writes a track with three marks
 * (photo, text, voice) through the real store, and puts a browser on a navigation stack or a
 * picture screen on a presented one. After an action a test calls settle() before it looks, and
 * first waits for the global queues where a picture is written in the background. Notifications
 * are caught by observers that capture locals by reference, so their tokens are removed before
 * those locals go. The photo is one flat blue, which lets a red pixel prove that a stroke was
 * drawn there.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/KRWebImageButton.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Media/Screens/Editor/QXImageEditMaskViewController.h"
#include "Media/Screens/Overlays/QXCanvasMenuView.h"
#include "Media/Screens/Overlays/QXCanvasOverlayView.h"
#include "Media/Screens/Overlays/QXTrackOverlayView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Points/Screens/Marks/MarkPointEditorViewController.h"
#include "Points/Screens/Marks/MarkPointViewController.h"
#include "Controls/Icons/Icons.h"
#include "Points/Screens/Marks/QXAddImageMarkViewController.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QGeoCoordinate>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextCursor>
#include <QThreadPool>

namespace {

// A flat 200 x 150 picture. The default colour (30, 120, 200) fails isRedAt() on each channel, so
// a red pixel found later can only come from a stroke.
QImage photo(const QColor &colour = QColor(30, 120, 200))
{
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The photo with a red stroke across it at row y, as a doodle comes back from the editor.
QImage doodled(const QImage &base, double y)
{
    // Paints on a copy, so base stays as the caller passed it. The pen is 6 wide: a stroke at y =
    // 75 covers roughly rows 72 to 78.
    QImage image = base.copy();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 6));
    painter.drawLine(QPointF(10, y), QPointF(190, y));
    return image;
}

// Draws a stroke across the photo at its row y on the editor's doodle canvas, as a finger does,
// and confirms.
void drawAcrossAndConfirm(QXImageEditMaskViewController *editor, double y)
{
    // The cast succeeds only if the editor was opened for doodling. A failed ASSERT returns from
    // this helper alone, which is why it must be void, and the calling test goes on to its own
    // checks.
    auto *doodle = qobject_cast<QXCanvasOverlayView *>(editor->overlayView());
    ASSERT_TRUE(doodle);
    // Wide enough to stay red through the stored JPEG.
    doodle->canvasView()->setLineWidth(12);
    // The photo is shown scaled inside the editor's content view, so photo pixels must be
    // converted before they are used as touches. If the 200 pixel wide photo were shown 375 wide,
    // the scale would be 1.875 and photo x = 100 would lie 187.5 from the left edge of the shown
    // rectangle.
    const QRectF shown = editor->caculateEditRect();
    const double scale = shown.width() / editor->originImage().width();
    // Goes from photo pixel to content view to canvas. The last step is needed because the canvas
    // takes touches in its own coordinates.
    auto onCanvas = [&](double x) {
        const QPointF inArea = shown.topLeft() + QPointF(x, y) * scale;
        return QPointF(doodle->canvasView()->mapFrom(editor->contentView(), inArea.toPoint()));
    };
    // A stroke is one Began, some Moved and one Ended, in that order. Ended repeats the last
    // point, so it adds no length, and the done button then hands the picture over.
    doodle->canvasView()->handleTouch(QXCanvasView::TouchPhase::Began, onCanvas(10));
    doodle->canvasView()->handleTouch(QXCanvasView::TouchPhase::Moved, onCanvas(100));
    doodle->canvasView()->handleTouch(QXCanvasView::TouchPhase::Moved, onCanvas(190));
    doodle->canvasView()->handleTouch(QXCanvasView::TouchPhase::Ended, onCanvas(190));
    doodle->doneButton()->click();
}

// The limits leave room for JPEG, which shifts colours a little. Pure red (255, 0, 0) and the
// reddish test photo (200, 40, 40) pass, while the default blue fails.
bool isRedAt(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

} // namespace

class MarkPhotoScreensTest : public TrackListTest
{
protected:
    void TearDown() override
    {
        // Pictures are read and stored on background queues. Work still running must end before
        // the base fixture takes the store away, so this waits up to five seconds.
        platform::Dispatch::waitForGlobalQueues(5000);
        TrackListTest::TearDown();
    }

    // Builds a mark. A negative fileType leaves it without file info, which is how a text mark
    // looks. An empty path with a nonzero fileId makes an attachment that exists only on the
    // server. northMetres also sets the creation time, one second per metre, so a mark 100 m north
    // is made at kT0 + 100 s and the marks have the same order in time and in space.
    TrackPointDataPtr mark(const QString &name, int fileType, const QString &path = {}, qint64 fileId = 0, double northMetres = 0)
    {
        auto point = std::make_shared<TrackPointData>();
        point->setPointType(TrackPointData::kMarkPointType);
        point->setName(name);
        point->setCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(northMetres), fixtures::kLon0);
        point->setCreateTime(QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0) + qint64(northMetres), Qt::UTC));
        if (fileType >= 0) {
            MarkAttachment file;
            file.fileType = fileType;
            file.fileId = fileId;
            file.storedPath = path;
            file.storedName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
            point->setFileInfo(file.toFileInfo());
        }
        return point;
    }

    QString photoFile(const QColor &colour = QColor(30, 120, 200))
    {
        // Encodes in memory and lets LocalFileManager write the bytes, so the photo lies where the
        // app keeps its own files. The 0 is the same type number that mark() takes for a photo.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo(colour).save(&buffer, "JPEG", 90);
        return LocalFileManager::saveLocalGeneratedData(jpeg, 0);
    }

    // A stored track whose marks lie 0, 100, 250 m north: a photo, a text and a voice mark.
    KorvaTrackDataPtr storedTrack()
    {
        // Remembered so that tests can check whether the original photo is still on the device.
        // Each call replaces it with the path of the newest track's photo.
        m_photoPath = photoFile();
        // Only the AMR file header is written. The tests look at the path and existence of the
        // voice file, not at its sound.
        const QString voice = LocalFileManager::saveLocalGeneratedData("#!AMR\n", 1);
        TrackPointDataList marks{mark(QStringLiteral("桥头"), 0, m_photoPath, 0, 0), mark(QStringLiteral("路口"), -1, {}, 0, 100),
                                 mark(QStringLiteral("水源"), 1, voice, 0, 250)};
        // The times run from kT0 to kT0 + 300, so the marks made at 0, 100 and 250 seconds fall
        // within the track.
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(300, 0, fixtures::kT0 + 300)})}, marks,
            summary(QStringLiteral("三个标注"), KorvaTrackInfo::StoreMarkTrack));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    // Opens a browser on top of an empty root, so a browser that pops itself leaves something to
    // look at. Track, cloud flag and index are set before the push, since the browser chooses its
    // first page from them when it appears. Each call starts a new stack and replaces
    // m_navigation.
    FileListViewController *openBrowser(const KorvaTrackDataPtr &data, quint64 index, bool cloud = false,
                                        const TrackPointDataPtr &byName = {})
    {
        auto *root = new platform::ViewController;
        m_navigation = show(root);
        auto *browser = new FileListViewController;
        browser->setTrackData(data);
        browser->setIsCloudTrack(cloud);
        browser->setCurrentIndex(index);
        // Without a named point the index alone decides the page.
        if (byName)
            browser->setDefaultPoint(byName);
        m_navigation->pushViewController(browser, false);
        settle();
        return browser;
    }

    // Presents the picture screen on a stack of its own. m_navigation stays the presenting side,
    // so its presentedViewController() turns null once the screen has closed.
    QXAddImageMarkViewController *openPictureScreen(QXAddImageMarkViewController::EditCompletion completion)
    {
        auto *root = new platform::ViewController;
        m_navigation = show(root);
        auto *screen = new QXAddImageMarkViewController(photo());
        screen->setEditCompletion(std::move(completion));
        platform::NavigationController *stack = new platform::NavigationController(screen);
        root->presentViewController(stack, false);
        settle();
        return screen;
    }

    // The stack of the last screen opened. It is not owned here, and a second open call in the
    // same test replaces it.
    platform::NavigationController *m_navigation = nullptr;
    QString m_photoPath;
};

TEST_F(MarkPhotoScreensTest, PictureScreenNamesTheMarkFromCommonNamesAtTheCaretAndSavesItTrimmed)
{
    QString gotName;
    std::optional<QImage> gotImage;
    // The completion hands this mark back to the screen, and the notification must then carry the
    // very same object.
    auto made = std::make_shared<TrackPointData>();
    QXAddImageMarkViewController *screen = openPictureScreen([&](const QString &name, const std::optional<QImage> &edited) {
        gotName = name;
        gotImage = edited;
        return made;
    });
    EXPECT_EQ(screen->title(), QStringLiteral("添加图片标注点"));
    EXPECT_EQ(screen->naviBar()->geometry(), QRect(0, 0, 375, 64));
    // The panel sits at the bottom of the 667 high view, so its top is at 447. The button's
    // position is relative to the panel: x = 305, y = 169.
    EXPECT_EQ(screen->editView()->geometry(), QRect(0, 667 - 220, 375, 220));
    EXPECT_EQ(screen->saveButton()->geometry(), QRect(375 - 70, 220 - 51, 60, 36));
    // QRect::right() is x + width - 1, hence the + 1. The text field ends at 300, five short of
    // the button at 305.
    EXPECT_EQ(screen->textInputView()->geometry().right() + 1, screen->saveButton()->x() - 5);

    screen->chooseCommonName(QStringLiteral("路口"));
    screen->chooseCommonName(QStringLiteral("水源"));
    EXPECT_EQ(screen->textInputView()->toPlainText(), QStringLiteral("路口水源")) << "names are added, never replaced";
    QTextCursor cursor = screen->textInputView()->textCursor();
    // Position 1 lies between the two characters of the first name, so an insertion at the caret
    // gives a different text from one at the end.
    cursor.setPosition(1);
    screen->textInputView()->setTextCursor(cursor);
    screen->chooseCommonName(QStringLiteral("桥"));
    EXPECT_EQ(screen->textInputView()->toPlainText(), QStringLiteral("路桥口水源"));
    EXPECT_EQ(screen->textInputView()->textCursor().position(), 2) << "the caret follows the inserted name";
    testing_support::renderToPng(*m_window, QStringLiteral("Points/QXAddImageMarkViewController"));

    // Blanks on both sides and a line break, to show that trimming covers both ends and newlines.
    screen->textInputView()->setPlainText(QStringLiteral("  观景台 \n"));
    int posted = 0;
    const void *postedPoint = nullptr;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<ShowAddNewMarkPointAnimationNote>(
        [&](const ShowAddNewMarkPointAnimationNote &note) {
            ++posted;
            postedPoint = note.point.get();
        });
    screen->save();
    settle();
    // The lambda writes to locals of this test, so the observer goes as soon as the saving is
    // done.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(gotName, QStringLiteral("观景台"));
    EXPECT_FALSE(gotImage) << "nothing drawn, no picture handed over";
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(postedPoint, made.get());
    EXPECT_FALSE(m_navigation->presentedViewController()) << "saving closes the presented stack";
}

TEST_F(MarkPhotoScreensTest, PictureScreenDrawingTwiceKeepsOnlyTheSecondAndNoMarkPostsNothing)
{
    std::optional<QImage> gotImage;
    QXAddImageMarkViewController *screen = openPictureScreen([&](const QString &, const std::optional<QImage> &edited) {
        gotImage = edited;
        // The completion answers with no mark, as a caller does that could not make one. The
        // screen must then close without posting the animation note.
        return TrackPointDataPtr();
    });
    for (double y : {30.0, 120.0}) {
        screen->doodle();
        settle();
        auto *editor = qobject_cast<QXImageEditMaskViewController *>(screen->navigationController()->topViewController());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->option(), unsigned(QXImageEditMaskLogic::Doodle));
        EXPECT_EQ(editor->originImage(), screen->pointImage()) << "each drawing starts from the photo as taken";
        drawAcrossAndConfirm(editor, y);
        settle();
        EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    }
    ASSERT_TRUE(screen->editedImage());
    EXPECT_TRUE(isRedAt(*screen->editedImage(), 100, 120));
    // A second drawing built on the first result would still be red at row 30.
    EXPECT_FALSE(isRedAt(*screen->editedImage(), 100, 30)) << "the first drawing is gone";

    int posted = 0;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<ShowAddNewMarkPointAnimationNote>(
        [&](const ShowAddNewMarkPointAnimationNote &) { ++posted; });
    screen->save();
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(gotImage);
    EXPECT_TRUE(isRedAt(*gotImage, 100, 120));
    EXPECT_EQ(posted, 0) << "no mark, no animation";
    EXPECT_FALSE(m_navigation->presentedViewController()) << "the screen closes all the same";
}

TEST_F(MarkPhotoScreensTest, PictureScreenTapsToggleTheBarsAndThePanelRidesTheKeyboard)
{
    bool cancelled = false;
    QXAddImageMarkViewController *screen = openPictureScreen([](const QString &, const std::optional<QImage> &) { return nullptr; });
    screen->setCancelHandler([&] { cancelled = true; });
    // y = 30 lies inside the 64 high top bar. The next tap, at y = 300, hits the photo between the
    // bar and the panel that starts at 447.
    screen->tapAt(QPoint(10, 30));
    EXPECT_FALSE(screen->barsHidden()) << "a tap on the top bar is the bar's";
    screen->tapAt(QPoint(180, 300));
    EXPECT_TRUE(screen->barsHidden());
    EXPECT_FALSE(screen->naviBar()->isVisible());
    EXPECT_FALSE(screen->editView()->isVisible());
    // The same point as the first tap. It reaches the photo this time because the bar over it is
    // hidden.
    screen->tapAt(QPoint(10, 30));
    EXPECT_FALSE(screen->barsHidden()) << "hidden bars take no taps: the photo's tap shows them";

    // The keyboard's top is at 451, so the 220 high panel has to end there. The empty rectangle
    // below means the keyboard is gone and brings the panel back to the bottom at 667.
    screen->keyboardFrameChanged(QRectF(0, 667 - 216, 375, 216));
    EXPECT_EQ(screen->editView()->geometry().bottom() + 1, 667 - 216);
    screen->keyboardFrameChanged(QRectF());
    EXPECT_EQ(screen->editView()->geometry().bottom() + 1, 667);

    screen->textInputView()->setFocus();
    QApplication::processEvents();
    // Some test platforms do not give keyboard focus to a window. The typing case is checked only
    // where the field really got it.
    if (screen->textInputView()->hasFocus()) {
        screen->tapAt(QPoint(180, 120));
        EXPECT_FALSE(screen->barsHidden()) << "while typing a tap only closes the keyboard";
        EXPECT_FALSE(screen->textInputView()->hasFocus());
    }

    // The cancel handler is set only in this test. It runs for goBack(), not for the taps before
    // it.
    screen->goBack();
    settle();
    EXPECT_TRUE(cancelled) << "leaving without saving tells the caller";
}

TEST_F(MarkPhotoScreensTest, BrowserOpensAtTheRightPageAndShowsNeighboursWithDistances)
{
    const KorvaTrackDataPtr data = storedTrack();
    struct Case { const char *what; quint64 index; const char *byName; quint64 want; };
    // The track has three marks, so valid indexes are 0 to 2 and the 9 is pulled back to 2.
    const Case cases[] = {
        {"an index past the end opens the last mark", 9, nullptr, 2},
        {"a name no mark has keeps the index", 1, "无此名", 1},
        {"a known name wins over the index", 0, "水源", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TrackPointDataPtr byName;
        // A separate point that shares only the name with a mark of the track, so a match cannot
        // come from comparing pointers.
        if (c.byName)
            byName = mark(QString::fromUtf8(c.byName), -1);
        FileListViewController *browser = openBrowser(data, c.index, false, byName);
        EXPECT_EQ(browser->currentIndex(), c.want);
        EXPECT_FALSE(browser->defaultPoint()) << "the name is used once";
        EXPECT_EQ(browser->title(), QStringLiteral("三个标注"));
    }

    // The middle mark is the one with a neighbour on both sides, which the distance labels need.
    FileListViewController *browser = openBrowser(data, 1);
    EXPECT_EQ(browser->pagingCurrentItem(), 1) << "the page shown is the mark's";
    // Pictures read for pages that were reused since must not land on them.
    ASSERT_TRUE(testing_support::waitUntil([] {
        QApplication::processEvents();
        return QThreadPool::globalInstance()->activeThreadCount() == 0;
    }));
    settle();
    ASSERT_TRUE(browser->currentPage());
    EXPECT_EQ(browser->currentPage()->mode(), FileInfoDetailView::Mode::Text);
    // The label counts from one: index 1 of three marks reads "2/3".
    EXPECT_EQ(browser->currentLabel()->text(), QStringLiteral("2/3"));
    EXPECT_TRUE(browser->previousLabel()->isVisibleTo(browser->view()));
    // Works out the distance apart from the browser, from the marks' coordinates. The result is
    // cut to float before formatting, so that rounding does not make the texts differ.
    auto metresBetween = [&data](int a, int b) {
        const TrackPointDataPtr p = data->placeMarks().at(a), q = data->placeMarks().at(b);
        return float(QGeoCoordinate(p->latitude(), p->longitude()).distanceTo(QGeoCoordinate(q->latitude(), q->longitude())));
    };
    // Checks the helper before its result is used as the expected text. The marks lie at 0, 100
    // and 250 m, so the previous one is 100 m away and the next one 150 m.
    EXPECT_NEAR(metresBetween(1, 0), 100, 1);
    EXPECT_EQ(browser->previousLabel()->text(), QStringLiteral("上一个 ") + StringUtility::formatedStringFromDistance(metresBetween(1, 0)));
    EXPECT_EQ(browser->nextLabel()->text(), QStringLiteral("下一个 ") + StringUtility::formatedStringFromDistance(metresBetween(1, 2)));
    EXPECT_EQ(browser->nameLabel()->text(), QString()) << "a mark without attachment shows its name on the page only";
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItems().size(), 1);
    testing_support::renderToPng(*m_window, QStringLiteral("Points/FileListViewController-text"));
    EXPECT_EQ(browser->pagingCurrentItem(), 1) << "still after drawing";
    ASSERT_TRUE(browser->currentPage());
    EXPECT_TRUE(browser->currentPage()->isVisible());
    EXPECT_EQ(browser->currentPage()->textLabel()->text(), QStringLiteral("路口"));

    browser->selectTheLastOrNextFile(FileListViewController::kPreviousTag);
    EXPECT_EQ(browser->currentIndex(), 0u);
    // isVisibleTo() asks whether the label would show along with the view, so it catches a label
    // hidden on purpose whatever the window's own state.
    EXPECT_FALSE(browser->previousLabel()->isVisibleTo(browser->view()));
    EXPECT_FALSE(browser->bottomView()->leftButton()->isVisibleTo(browser->view()));
    EXPECT_EQ(browser->nameLabel()->text(), QStringLiteral("桥头"));
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItems(), (QList<platform::BarButtonItem *>{browser->moreItem(), browser->shareItem()}))
        << "a photo mark can be shared";
    // Stepping back from the first mark must stop there. The index is unsigned, and 0 - 1 would
    // wrap round to a huge number.
    browser->selectTheLastOrNextFile(FileListViewController::kPreviousTag);
    EXPECT_EQ(browser->currentIndex(), 0u) << "no step before the first";
    testing_support::renderToPng(*m_window, QStringLiteral("Points/FileListViewController-photo"));

    browser->setFullScreenMode(true);
    EXPECT_FALSE(browser->bottomView()->isVisible());
    browser->setFullScreenMode(false);
    EXPECT_TRUE(browser->bottomView()->isVisible());
    EXPECT_EQ(browser->bottomView()->geometry(), QRect(0, browser->view()->height() - 120, browser->view()->width(), 120));
    // The right thumbnail is a sixth of the width and starts at nine twelfths. On a view 375 wide
    // that is 281.25 + 62.5 = 343.75. The tolerance of 1.5 covers whole pixels and QRect::right()
    // being one less than the edge.
    const double side = browser->view()->width() / 6.0;
    EXPECT_NEAR(browser->bottomView()->centerButton()->geometry().center().x(), browser->view()->width() / 2.0, 1)
        << "the thumbnails follow the screen's width";
    EXPECT_NEAR(browser->bottomView()->rightButton()->geometry().right(), 9 * browser->view()->width() / 12.0 + side, 1.5);
}

TEST_F(MarkPhotoScreensTest, BrowserSheetDependsOnTheTrackAndThePhoto)
{
    const KorvaTrackDataPtr data = storedTrack();
    struct Case { const char *what; bool cloud; quint64 index; bool noList; QStringList want; };
    // Editing, doodling and deleting are for local tracks, doodling and saving to the album for
    // photos, and the list entry for browsers that do not disable it. The last case meets none of
    // these conditions, so its sheet is empty.
    const Case cases[] = {
        {"local photo", false, 0, false, {"编辑", "对照片进行涂鸦", "保存到相册", "列表查看", "删除"}},
        {"local voice", false, 2, false, {"编辑", "列表查看", "删除"}},
        {"cloud photo", true, 0, false, {"保存到相册", "列表查看"}},
        {"cloud text without list", true, 1, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FileListViewController *browser = openBrowser(data, c.index, c.cloud);
        // Set after the browser has opened, so the titles must be worked out when they are asked
        // for.
        browser->setDisableListView(c.noList);
        EXPECT_EQ(browser->moreSheetTitles(), c.want);
        EXPECT_EQ(browser->navigationButton()->isVisibleTo(browser->view()), !c.cloud) << "a stored local track has the bar's way back";
    }

    FileListViewController *browser = openBrowser(data, 0);
    // A long press on a photo offers saving it, once at a time; "取消" ends it.
    browser->handleLongPress();
    browser->handleLongPress();
    EXPECT_TRUE(browser->longPressSheetOpen());
    QList<LYTActionSheet *> sheets = browser->view()->findChildren<LYTActionSheet *>();
    ASSERT_EQ(sheets.size(), 1);
    sheets.first()->hideWithAnimated(false, -1);
    // Deferred deletes can stay queued when events are processed outside a running loop, so they
    // are sent explicitly to let the closed sheet go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_FALSE(browser->longPressSheetOpen());

    // With the track marked as loaded on the map, both choices must be refused with a message and
    // leave the browser on top. The status is put back to 0 afterwards, and the same edit choice
    // then opens the editor.
    data->trackInfo()->setTrackLoadOnMapStatus(1);
    browser->moreSheetChose(QStringLiteral("编辑"));
    browser->moreSheetChose(QStringLiteral("删除"));
    settle();
    EXPECT_EQ(m_navigation->topViewController(), browser) << "a track on the main map is not edited";
    EXPECT_TRUE(testing_support::shownMessages(browser->view()).contains(QStringLiteral("此轨迹已经加载地图，取消加载才能进行其他操作")));
    data->trackInfo()->setTrackLoadOnMapStatus(0);

    browser->moreSheetChose(QStringLiteral("编辑"));
    settle();
    auto *editor = qobject_cast<MarkPointEditorViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->pointInfo());
    EXPECT_EQ(editor->pointInfo()->name(), QStringLiteral("桥头")) << "the current mark is edited";
}

TEST_F(MarkPhotoScreensTest, BrowserThumbnailsFollowTheAttachment)
{
    // One button serves the whole run of cases, as page thumbnails are reused, so each
    // configButton() call must also replace what the previous mark left behind.
    KRWebImageButton button;
    button.resize(60, 60);
    struct Case { const char *what; TrackPointDataPtr mark; QImage image; };
    // The text icon is the fallback both for a mark without attachment and for a voice mark that
    // has neither a path nor a file id.
    const QImage text = Icons::image(IconId::TextNote, 60);
    const Case cases[] = {
        {"no attachment", mark(QString(), -1), text},
        {"voice without a file", mark(QString(), 1), text},
        {"voice", mark(QString(), 1, QStringLiteral("/x/voice.amr")), Icons::image(IconId::Sound, 60)},
        {"video on the server", mark(QString(), 2, {}, 77), Icons::image(IconId::VideoCamera, 60, PaletteRole::OnBrand)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FileListViewController::configButton(&button, c.mark);
        // QImage treats different formats as different images. Converting both sides leaves only
        // the pixels to compare.
        EXPECT_EQ(button.imageForState(KRButton::Normal).convertToFormat(QImage::Format_ARGB32),
                  c.image.convertToFormat(QImage::Format_ARGB32));
        // Two null images would be equal too, so a missing icon must not let the comparison pass.
        EXPECT_FALSE(c.image.isNull());
        // The button loads by file id only for photos. The video case carries id 77, and the
        // button still has to stay at 0.
        EXPECT_EQ(button.fileId(), 0);
    }
    // A photo on the device shows itself.
    FileListViewController::configButton(&button, mark(QString(), 0, photoFile(QColor(200, 40, 40))));
    EXPECT_TRUE(isRedAt(button.imageForState(KRButton::Normal), 5, 5));

    // No local path, only a server id: the button takes the id to load from and shows the
    // placeholder meanwhile.
    FileListViewController::configButton(&button, mark(QString(), 0, {}, 4242));
    EXPECT_EQ(button.placeholderImage(), Icons::image(IconId::PhotoNote, 60))
        << "a photo only on the server shows the placeholder until its small image arrives";
    EXPECT_EQ(button.fileId(), 4242);
}

TEST_F(MarkPhotoScreensTest, DeletingMarksKeepsThePageInRangeAndTheLastOnePopsTheBrowser)
{
    const KorvaTrackDataPtr data = storedTrack();
    FileListViewController *browser = openBrowser(data, 2);
    // Plain addresses, used to identify the marks and to count them. They are never dereferenced.
    QList<const void *> deleted;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<PlaceMarksDeletedNote>(
        [&](const PlaceMarksDeletedNote &note) {
            EXPECT_EQ(note.marks.size(), 1);
            EXPECT_EQ(note.trackId, data->trackInfo()->storeID());
            deleted << note.marks.value(0).get();
        });
    // The mark and its file info are kept before deleting, because afterwards the track no longer
    // holds them and the test still needs the path and the address.
    const TrackPointDataPtr voice = data->placeMarks().at(2);
    const std::optional<MarkAttachment> voiceFile = MarkAttachment::fromFileInfo(voice->fileInfo());
    // Removing index 2 of three leaves 0 and 1, so the page moves back to index 1 and the label
    // reads "2/2".
    browser->deleteNow();
    settle();
    EXPECT_EQ(browser->currentIndex(), 1u) << "the new last mark shows";
    EXPECT_EQ(browser->currentLabel()->text(), QStringLiteral("2/2"));
    // Read back through the manager, so this checks the stored marks and not just the list the
    // browser works on.
    EXPECT_EQ(m_manager->placeMarksForTrack(data->trackInfo())->size(), 2);
    EXPECT_FALSE(QFile::exists(voiceFile->storedPath)) << "the store removes the attachment";
    EXPECT_EQ(data->trackInfo()->trackBackUpMarkStatus(), 0);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.first(), voice.get());

    // Two deletions without settling between them. The second must act on the mark that is left,
    // not on one already removed, and deleting the last one pops the browser.
    browser->deleteNow();
    browser->deleteNow();
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_NE(m_navigation->topViewController(), browser) << "no mark left: the browser goes";
    // One note for each deletion with a single mark in it, as the observer checks, and not one
    // note for the lot.
    EXPECT_EQ(deleted.size(), 3);
    EXPECT_TRUE(m_manager->placeMarksForTrack(data->trackInfo())->isEmpty());
}

TEST_F(MarkPhotoScreensTest, ABrowserWithoutMarksLeavesAsSoonAsItAppears)
{
    // A track with an empty mark list gives the browser no page to show. It has to leave by itself
    // within one settle(), and the root is then on top again.
    KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(10)})},
                                                    TrackPointDataList(), summary(QStringLiteral("空"), 1));
    auto *root = new platform::ViewController;
    m_navigation = show(root);
    auto *browser = new FileListViewController;
    browser->setTrackData(data);
    m_navigation->pushViewController(browser, false);
    settle();
    EXPECT_EQ(m_navigation->topViewController(), root);
}

TEST_F(MarkPhotoScreensTest, DoodlingStoresANewPictureAndRemovesTheReplacedOne)
{
    const KorvaTrackDataPtr data = storedTrack();
    FileListViewController *browser = openBrowser(data, 0);
    int edited = 0;
    QObject owner;
    // The observer is bound to this track as the sender. The sum counts notes that carry the same
    // track object, and exactly one is expected for one doodle.
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<MarkPointDidEditNote>(
        &owner, data.get(), [&](const MarkPointDidEditNote &note) { edited += note.trackData == data; });
    browser->moreSheetChose(QStringLiteral("对照片进行涂鸦"));
    settle();
    auto *editor = qobject_cast<QXImageEditMaskViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(editor);
    drawAcrossAndConfirm(editor, 75);
    // The drawn picture is encoded and stored on a background queue. The wait lets that finish,
    // and settle() then runs what it passed back to the main thread.
    platform::Dispatch::waitForGlobalQueues(5000);
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    EXPECT_EQ(m_navigation->topViewController(), browser);
    EXPECT_EQ(edited, 1);
    // Looks at the mark in memory. The stored list is read further down, and both must name the
    // same new file.
    const std::optional<MarkAttachment> now = MarkAttachment::fromFileInfo(data->placeMarks().first()->fileInfo());
    ASSERT_TRUE(now);
    EXPECT_NE(now->storedPath, m_photoPath);
    // Loads the new file from disk, so the stroke is proved to have survived the JPEG and not just
    // to exist in memory.
    EXPECT_TRUE(isRedAt(QImage(now->storedPath), 100, 75));
    EXPECT_FALSE(QFile::exists(m_photoPath)) << "the replaced photo leaves the device";
    const TrackMarkListPtr stored = m_manager->placeMarksForTrack(data->trackInfo());
    // Still three marks: the doodle changed the existing mark and did not add one.
    ASSERT_TRUE(stored && stored->size() == 3);
    EXPECT_EQ(MarkAttachment::fromFileInfo(stored->first()->fileInfo())->storedPath, now->storedPath);

    // A drawing that finishes after its page went away is dropped with its file.
    const QString before = now->storedPath;
    // Index 7 lies past the three marks, so the finished drawing finds no mark to belong to. The
    // first mark must not receive it in place of the missing one.
    browser->setCurrentIndex(7);
    browser->applyDoodle(doodled(photo(), 20));
    platform::Dispatch::waitForGlobalQueues(5000);
    settle();
    EXPECT_EQ(MarkAttachment::fromFileInfo(data->placeMarks().first()->fileInfo())->storedPath, before);
}

// A doodle the store does not take leaves the mark with its photo, on a stored track and on
// one being recorded whose recorder does not hold the mark.
TEST_F(MarkPhotoScreensTest, ARefusedDoodleKeepsTheMarkAndItsPhoto)
{
    // Each round builds its own track, so m_photoPath names that round's photo and the two
    // refusals do not affect each other.
    for (const bool recording : {false, true}) {
        const KorvaTrackDataPtr data = storedTrack();
        data->trackInfo()->setIsRecording(recording);
        const QString marksFile = TrackDataManager::placeMarksCachePathForTrackFileName(
            m_manager->fileNameForTrackOfStoreID(data->trackInfo()->storeID()));
        // A directory with the name of the marks file makes writing that file fail, which is the
        // refusal for the stored track. The recording round needs no such step, because the
        // recorder does not know the mark.
        if (!recording) {
            ASSERT_TRUE(QFile::remove(marksFile));
            ASSERT_TRUE(QDir().mkpath(marksFile));
        }
        FileListViewController *browser = openBrowser(data, 0);
        // The folder's listing is taken before the doodle. Comparing it as a whole afterwards
        // shows both that the new copy was removed and that the old photo was not.
        const QStringList before = QDir(QFileInfo(m_photoPath).absolutePath()).entryList(QDir::Files);
        browser->applyDoodle(doodled(photo(), 75));
        platform::Dispatch::waitForGlobalQueues(5000);
        settle();
        EXPECT_EQ(testing_support::lastShownMessage(browser->view()), QStringLiteral("保存失败")) << recording;
        EXPECT_TRUE(QFile::exists(m_photoPath)) << recording;
        EXPECT_EQ(MarkAttachment::fromFileInfo(data->placeMarks().first()->fileInfo())->storedPath, m_photoPath) << recording;
        EXPECT_EQ(QDir(QFileInfo(m_photoPath).absolutePath()).entryList(QDir::Files), before)
            << "the doodled copy goes: " << recording;
        // The directory is taken away again so that later writing and the clean-up find no folder
        // where a file belongs.
        if (!recording)
            ASSERT_TRUE(QDir(marksFile).removeRecursively());
    }
}

TEST_F(MarkPhotoScreensTest, SharingOpensTheWatermarkOfTheShownMarkAndClosingAnnouncesIt)
{
    const KorvaTrackDataPtr data = storedTrack();
    FileListViewController *browser = openBrowser(data, 0);
    ASSERT_TRUE(browser->shareItem());
    browser->shareButtonDidPressed();
    settle();
    auto *editor = qobject_cast<QXImageEditMaskViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->option(), unsigned(QXImageEditMaskLogic::TrackWatermark));
    // Compared by pointer: the editor gets the track's own mark, not a copy of it.
    EXPECT_EQ(editor->trackPoint(), data->placeMarks().first()) << "the mark of the shown photo";
    auto *watermark = qobject_cast<QXTrackOverlayView *>(editor->overlayView());
    ASSERT_TRUE(watermark);
    EXPECT_EQ(watermark->trackPoint(), data->placeMarks().first());
    // Only the sizes are compared, 200 x 150. The file went through JPEG, so its pixels need not
    // equal those of photo().
    EXPECT_EQ(editor->originImage().size(), photo().size()) << "the photo file at its own size";
    EXPECT_TRUE(m_navigation->isNavigationBarHidden());

    QList<TrackPointDataPtr> announced;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<ShowAddNewMarkPointAnimationNote>(
        [&](const ShowAddNewMarkPointAnimationNote &note) { announced << note.point; });
    // The back button leaves without a new picture. The note must still be posted once, with the
    // shown mark, and the mark's file must stay the same.
    watermark->backButton()->click();
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(m_navigation->topViewController(), browser);
    EXPECT_EQ(announced, QList<TrackPointDataPtr>{data->placeMarks().first()});
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(data->placeMarks().first()->fileInfo());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->storedPath, m_photoPath) << "the mark keeps its photo";
}

TEST_F(MarkPhotoScreensTest, ListViewReturnsToTheListItCameFromOrOpensOne)
{
    const KorvaTrackDataPtr data = storedTrack();
    // Opened directly as a cloud track and not from a list, so gotoListView() has no list to
    // return to and must push one, passing the cloud flag on.
    FileListViewController *browser = openBrowser(data, 2, true);
    browser->gotoListView();
    settle();
    auto *list = qobject_cast<MarkPointViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isCloudInterface());

    // Selecting a row opens a second browser above the list. That one knows where it came from,
    // which decides how its own gotoListView() behaves.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    settle();
    auto *second = qobject_cast<FileListViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isFromTableListView());
    // Measured with the second browser on top. Returning must only pop it, which makes the stack
    // one shorter, while pushing another list would make it one longer.
    const qsizetype depth = m_navigation->viewControllers().size();
    second->gotoListView();
    settle();
    EXPECT_EQ(m_navigation->topViewController(), list);
    EXPECT_EQ(m_navigation->viewControllers().size(), depth - 1) << "no second list on the stack";
}

