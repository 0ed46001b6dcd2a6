// The photo editor: where the photo is shown, the finished picture at the photo's own size with
// each overlay at its place, saving to the album, closing for a mark point and sharing.

#include "Media/Logic/Editor/QXImageEditMaskLogic.h"
#include "Media/Screens/Editor/QXImageEditMaskViewController.h"
#include "Media/Screens/Editor/QXImageOverlayView.h"
#include "Media/Screens/Overlays/QXCanvasMenuView.h"
#include "Media/Screens/Overlays/QXCanvasOverlayView.h"
#include "Media/Screens/Overlays/QXTrackOverlayView.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Buttons/KRButton.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Setting/SettingManager.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Media/MediaRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

// A landscape stand-in with a smooth gradient, so that anything drawn over it shows.
QImage editorPhoto(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(60, 140, 90));
    painter.fillRect(image.rect(), sky);
    return image;
}

// Sum of the absolute differences of red, green and blue, from 0 for equal colours to 765 for
// black against white; alpha is ignored. Tests take small values as the same colour, with some
// slack for smoothing and rounding.
int colourDistance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

// The photo is scaled by the smaller side ratio and centred in its frame. 4000 by 3000 on 375
// points gives 281.25 in height, so y = (667 - 281.25) / 2 = 192.875. With stickers the frame is
// only 667 - 120 = 547 high, and y becomes 132.875.
TEST(QXImageEditMaskLogic, ThePhotoIsFittedAndCentredWhereItIsShown)
{
    struct Case
    {
        QSizeF image;
        unsigned option;
        QRectF editRect;
        const char *why;
    };
    const QSizeF screen(375, 667);
    // In the narrow case the height decides: 667/4000 = 0.16675 makes the width 166.75 and x =
    // (375 - 166.75) / 2 = 104.125. A size of 0 by 0 collapses to a point in the middle of the
    // screen.
    const QList<Case> cases{
        {{4000, 3000}, QXImageEditMaskLogic::TrackWatermark, {0, 192.875, 375, 281.25}, "landscape over the whole area"},
        {{4000, 3000}, QXImageEditMaskLogic::Doodle, {0, 192.875, 375, 281.25}, "the doodle uses the whole area too"},
        {{4000, 3000}, QXImageEditMaskLogic::Sticker, {0, 132.875, 375, 281.25}, "above the 120-point sticker bar"},
        {{3000, 4000}, QXImageEditMaskLogic::TrackWatermark, {0, 83.5, 375, 500}, "portrait fitted to the width"},
        {{1000, 4000}, QXImageEditMaskLogic::Doodle, {104.125, 0, 166.75, 667}, "tall and narrow fitted to the height"},
        {{0, 0}, QXImageEditMaskLogic::Doodle, {187.5, 333.5, 0, 0}, "a photo of no size leaves nothing to capture"},
    };
    for (const Case &c : cases) {
        const QRectF frame = QXImageEditMaskLogic::photoFrame(screen, c.option);
        // The last argument says whether there is a photo. With true an empty size gives an empty
        // rectangle; with false, as checked further down, the whole frame comes back.
        const QRectF rect = QXImageEditMaskLogic::caculateEditRect(frame, c.image, true);
        EXPECT_NEAR(rect.x(), c.editRect.x(), 1e-9) << c.why;
        EXPECT_NEAR(rect.y(), c.editRect.y(), 1e-9) << c.why;
        EXPECT_NEAR(rect.width(), c.editRect.width(), 1e-9) << c.why;
        EXPECT_NEAR(rect.height(), c.editRect.height(), 1e-9) << c.why;
    }
    EXPECT_EQ(QXImageEditMaskLogic::photoFrame(screen, QXImageEditMaskLogic::Sticker), QRectF(0, 0, 375, 547));
    EXPECT_EQ(QXImageEditMaskLogic::caculateEditRect(QRectF(0, 0, 375, 547), QSizeF(), false), QRectF(0, 0, 375, 547))
        << "without a photo the frame itself";
    // One zero side in either the photo or the bounds is enough for the size to come back as
    // given, which avoids a scale of zero or a division by it.
    EXPECT_EQ(QXImageEditMaskLogic::fitSize(QSizeF(0, 30), QSizeF(375, 667)), QSizeF(0, 30)) << "unchanged when empty";
    EXPECT_EQ(QXImageEditMaskLogic::fitSize(QSizeF(40, 30), QSizeF(0, 667)), QSizeF(40, 30));

    // The picture area onto the photo's pixels: the edit rectangle's corners onto the photo's.
    const QTransform toPhoto = QXImageEditMaskLogic::areaToPhoto(QRectF(0, 192.875, 375, 281.25), QSize(4000, 3000));
    // The offset of the edit rectangle is taken off before scaling by 4000/375, so its top-left
    // corner lands on pixel 0,0 exactly. The far corner, y = 192.875 + 281.25 = 474.125, goes
    // through an inexact factor and gets a tolerance.
    EXPECT_EQ(toPhoto.map(QPointF(0, 192.875)), QPointF(0, 0));
    const QPointF far = toPhoto.map(QPointF(375, 474.125));
    EXPECT_NEAR(far.x(), 4000, 1e-9);
    EXPECT_NEAR(far.y(), 3000, 1e-9);
}

// Runs the editor in a real window and collects in m_edited whatever it hands over on confirming.
// Tests place points in picture-area coordinates and look them up in the result through onPhoto().
class QXImageEditMaskTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ScreenRoutes::install();
        platform::Animation::setEnabled(false);
        GlobalConfig::installGlobalHooks();
        // Off by default, so that only the tests that turn it on expect files in the album.
        SettingManager::defaultManager().setEnableAutoSaveImage(false);
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        m_home = new platform::ViewController;
        m_navigation = NavigationBarConfit::initWithRootViewController(m_home, true);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Background work that a test started must end before the window and the base fixture go;
        // otherwise it could run on into the next test.
        platform::Dispatch::waitForGlobalQueues(5000);
        m_window.reset();
        QApplication::processEvents();
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    // Opens the editor through the route and finds it whether it was pushed or presented: the walk
    // starts at the main stack and follows presented screens to the last one. The result is null
    // unless that one is a navigation stack with an editor on top.
    QXImageEditMaskViewController *open(const MediaRoutes::PhotoEditorRequest &request, platform::ViewController *from = nullptr)
    {
        MediaRoutes::shared().openPhotoEditor(from ? from : m_home, request);
        QApplication::processEvents();
        platform::ViewController *top = m_navigation;
        while (top->presentedViewController())
            top = top->presentedViewController();
        auto *stack = qobject_cast<platform::NavigationController *>(top);
        return stack ? qobject_cast<QXImageEditMaskViewController *>(stack->topViewController()) : nullptr;
    }
    MediaRoutes::PhotoEditorRequest request(const QImage &photo, MediaRoutes::PhotoEditorRequest::Overlay overlay)
    {
        MediaRoutes::PhotoEditorRequest r;
        r.image = photo;
        r.overlay = overlay;
        // Each confirmed picture is appended, so the size of m_edited also tells how often the
        // editor handed something over.
        r.completion = [this](const QImage &edited) { m_edited.append(edited); };
        return r;
    }
    // A picture-area point onto the photo's pixels.
    static QPoint onPhoto(QXImageEditMaskViewController *editor, const QPointF &inArea)
    {
        // Uses the editor's own edit rectangle and the photo's size. With a 4000 by 3000 photo
        // shown at (0, 192.875, 375, 281.25), the point (187.5, 333.5) becomes pixel (2000, 1500).
        // The result is rounded to whole pixels.
        return QXImageEditMaskLogic::areaToPhoto(editor->caculateEditRect(), editor->originImage().size()).map(inArea).toPoint();
    }
    // Feeds one stroke to the canvas as touches: the first point begins it, the others move it,
    // and the last point is repeated to end it. The list must not be empty. Points are in the
    // coordinates of the canvas's parent and are mapped into the canvas here.
    void drawStroke(QXCanvasOverlayView *doodle, const QList<QPointF> &points)
    {
        QXCanvasView *canvas = doodle->canvasView();
        canvas->handleTouch(QXCanvasView::TouchPhase::Began, canvas->mapFromParent(points.first()));
        for (const QPointF &p : points.mid(1))
            canvas->handleTouch(QXCanvasView::TouchPhase::Moved, canvas->mapFromParent(p));
        canvas->handleTouch(QXCanvasView::TouchPhase::Ended, canvas->mapFromParent(points.last()));
    }
    // Names only, without the folder; a caller that loads a file has to join them with
    // albumFolder() again.
    QStringList album() const { return QDir(PhotoAlbum::albumFolder()).entryList(QDir::Files); }

    std::unique_ptr<platform::Window> m_window;
    platform::ViewController *m_home = nullptr;
    platform::NavigationController *m_navigation = nullptr;
    QList<QImage> m_edited;
};

// Places a sticker off centre, confirms, and then compares single pixels of the result with the
// sticker's colour or with the untouched photo.
TEST_F(QXImageEditMaskTest, ASticker4000By3000PhotoKeepsItsSizeWithTheStickerAndLogoInPlace)
{
    const QImage photo = editorPhoto(4000, 3000);
    // A deep copy with its own pixels, so that the later comparison would notice any painting on
    // the photo handed in.
    const QImage untouched = photo.copy();
    QXImageEditMaskViewController *editor = open(request(photo, MediaRoutes::PhotoEditorRequest::Overlay::Sticker));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->caculateEditRect(), QRectF(0, 132.875, 375, 281.25));
    auto *stickers = qobject_cast<QXImageOverlayView *>(editor->overlayView());
    ASSERT_TRUE(stickers);
    // The edit rectangle has fractions but a widget does not: 132.875 is rounded to 133 and 281.25
    // to 281.
    EXPECT_EQ(QRectF(stickers->editView()->geometry()), QRectF(0, 133, 375, 281)) << "the sticker area is the photo's";

    // A red ring 200 points wide with a clear middle: the frame's background must not fill it.
    QImage ring(200, 200, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the middle is transparent only because of this fill.
    ring.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the ring is handed over, so no painter is still
        // active on the image.
        QPainter painter(&ring);
        painter.setPen(QPen(QColor(230, 20, 20), 30));
        // A pen is centred on its line: 30 wide along a rectangle inset by 15, it covers the outer
        // 30 pixels on each side. Shown at half size, that is a band 15 points wide, from 35 to 50
        // points off the centre.
        painter.drawRect(QRectF(15, 15, 170, 170));
    }
    stickers->setOverlayImage(ring);
    // Moved away from the middle, so that a picture that ignored the sticker's position would fail
    // the pixel checks.
    stickers->translateOverlayViewByPoint(QPointF(-80, -40));
    // The sticker's rectangle is relative to the edit view; adding the view's own corner gives the
    // picture-area coordinates that onPhoto() takes.
    const QPointF centre = stickers->editView()->geometry().topLeft() + stickers->sticker().center();
    EXPECT_EQ(stickers->sticker().size(), QSizeF(100, 100)) << "the image's points over the screen scale";

    stickers->doneButton()->click();
    QApplication::processEvents();
    ASSERT_EQ(m_edited.size(), 1);
    const QImage picture = m_edited.first();
    EXPECT_EQ(picture.size(), QSize(4000, 3000)) << "the photo's own resolution, not the screen's";
    EXPECT_EQ(photo, untouched) << "the photo given stays as it was";
    EXPECT_EQ(m_navigation->topViewController(), m_home) << "confirming closes the editor";

    // The ring, 100 points wide around its centre; its band 15 points in from the edge.
    const QColor red(230, 20, 20);
    // At 42 points the samples lie near the middle of the band, which runs from 35 to 50, well
    // clear of the smoothing at both of its edges.
    for (const QPointF &band : {QPointF(-42, 0), QPointF(42, 0), QPointF(0, -42), QPointF(0, 42)}) {
        const QPoint at = onPhoto(editor, centre + band);
        EXPECT_LT(colourDistance(picture.pixelColor(at), red), 30) << "ring at " << at.x() << "," << at.y();
    }
    const QPoint middle = onPhoto(editor, centre);
    EXPECT_LT(colourDistance(picture.pixelColor(middle), untouched.pixelColor(middle)), 6) << "no frame background";
    // Outside the ring, where the remove handle sat, the photo shows: no handle in the picture.
    const QPoint handle = onPhoto(editor, centre + QPointF(-58, -58));
    // The sample lies 8 points beyond the ring's corner both ways, so only the handle could have
    // changed the photo there.
    EXPECT_LT(colourDistance(picture.pixelColor(handle), untouched.pixelColor(handle)), 6) << "no handle";
    const QPoint outside = onPhoto(editor, centre + QPointF(70, 0));
    EXPECT_LT(colourDistance(picture.pixelColor(outside), untouched.pixelColor(outside)), 6);
    // The edge of the ring is sharp at the photo's scale (10.67 pixels a point).
    const QPoint edge = onPhoto(editor, centre + QPointF(50, 0));
    // Eight pixels are three quarters of a point at this scale. An edge smeared over a whole point
    // or more on either side would spoil one of the two samples.
    EXPECT_LT(colourDistance(picture.pixelColor(edge - QPoint(8, 0)), red), 30);
    EXPECT_LT(colourDistance(picture.pixelColor(edge + QPoint(8, 0)), untouched.pixelColor(edge + QPoint(8, 0))), 6);

    // The logo in the photo's top right corner: 15 points in from the right, 20 down.
    const QPointF area = stickers->editView()->geometry().topLeft();
    // Counts the samples that differ from the photo in a grid of 12 by 12 over the 36-point
    // square. The check asks for more than 10 of the 144, since the logo need not fill its square.
    int changed = 0;
    for (int x = 0; x < 36; x += 3) {
        for (int y = 0; y < 36; y += 3) {
            // The left edge of the logo is at 375 - 15 - 36 = 324 points, measured from the
            // photo's corner and not the screen's.
            const QPoint at = onPhoto(editor, area + QPointF(375 - 15 - 36 + x, 20 + y));
            changed += colourDistance(picture.pixelColor(at), untouched.pixelColor(at)) > 20;
        }
    }
    EXPECT_GT(changed, 10) << "the logo is stamped";
    // This point is 5 points from the right and 10 from the top, inside the margins beside and
    // above the logo, where the photo must be unchanged.
    const QPoint clear = onPhoto(editor, area + QPointF(375 - 5, 10));
    EXPECT_LT(colourDistance(picture.pixelColor(clear), untouched.pixelColor(clear)), 6);
}

// Checks both sides of the watermark: light figures where the altitude label stands, and an
// unchanged photo in a region it leaves free.
TEST_F(QXImageEditMaskTest, AWatermarkedPhotoKeepsItsSizeWithTheFiguresDrawnAtItsResolution)
{
    const QImage photo = editorPhoto(4000, 3000);
    auto point = std::make_shared<TrackPointData>();
    point->setPointType(TrackPointData::kMarkPointType);
    point->setName(QStringLiteral("垭口"));
    point->setCoordinate(30.25, 120.15);
    point->setAltitude(1234);
    point->setAddress(QStringLiteral("北高峰"));
    MediaRoutes::PhotoEditorRequest r = request(photo, MediaRoutes::PhotoEditorRequest::Overlay::TrackWatermark);
    r.trackPoint = point;
    QXImageEditMaskViewController *editor = open(r);
    ASSERT_TRUE(editor);
    auto *watermark = qobject_cast<QXTrackOverlayView *>(editor->overlayView());
    ASSERT_TRUE(watermark);
    EXPECT_EQ(watermark->trackPoint(), point);
    // The thumbnail is drawn asynchronously; waiting for it means that the picture is taken of a
    // finished watermark.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !watermark->isDrawingThumbnail(); }));
    QApplication::processEvents();
    testing_support::renderToPng(*m_window, QStringLiteral("Media/QXImageEditMaskViewController-watermark"));

    // Captured directly instead of by confirming, so the editor stays open and its label and
    // buttons can still be examined afterwards.
    const QImage picture = editor->captureImage();
    EXPECT_EQ(picture.size(), QSize(4000, 3000));
    EXPECT_TRUE(watermark->backButton()->isVisible()) << "the buttons come back after the picture";
    // The altitude label's text lies where the label is, in the photo's pixels.
    QLabel *label = watermark->altitudeLabel();
    ASSERT_TRUE(label && label->isVisible());
    // The label may be nested, so its corner is mapped up to the watermark view before both
    // corners are taken to photo pixels.
    const QRect onScreen(label->mapTo(watermark, QPoint(0, 0)), label->size());
    const QRect inPhoto(onPhoto(editor, onScreen.topLeft()), onPhoto(editor, onScreen.bottomRight()));
    int ink = 0, outside = 0;
    // Samples every fourth pixel both ways. The photo's two gradient colours have a lightness of
    // 100, so a value above 200 has to come from the watermark.
    for (int x = inPhoto.left(); x < inPhoto.right(); x += 4) {
        for (int y = inPhoto.top(); y < inPhoto.bottom(); y += 4)
            ink += picture.pixelColor(x, y).lightness() > 200;
    }
    // The photo's upper left, where the watermark puts nothing.
    const QRect beside(200, 150, 1400, 900);
    // A block of 1400 by 900 pixels starting at (200, 150). A single sample that differs by more
    // than 20 fails the test.
    for (int x = beside.left(); x < beside.right(); x += 4) {
        for (int y = beside.top(); y < beside.bottom(); y += 4)
            outside += colourDistance(picture.pixelColor(x, y), photo.pixelColor(x, y)) > 20;
    }
    EXPECT_GT(ink, 20) << "white figures in the label's place";
    EXPECT_EQ(outside, 0) << "and nothing where the watermark has nothing";
}

// Draws a horizontal line across the photo's middle and checks its colour, its width and its start
// in the finished picture.
TEST_F(QXImageEditMaskTest, ADoodledPhotoKeepsItsSizeWithTheStrokeSharpAtItsPlace)
{
    const QImage photo = editorPhoto(4000, 3000);
    QXImageEditMaskViewController *editor = open(request(photo, MediaRoutes::PhotoEditorRequest::Overlay::Doodle));
    ASSERT_TRUE(editor);
    auto *doodle = qobject_cast<QXCanvasOverlayView *>(editor->overlayView());
    ASSERT_TRUE(doodle);
    const QRectF shown = editor->caculateEditRect();
    const double y = shown.center().y();
    drawStroke(doodle, {QPointF(60, y), QPointF(200, y), QPointF(320, y)});
    // Width and colour are taken from the canvas itself, so the test does not depend on what the
    // defaults are.
    const double width = doodle->canvasView()->lineWidth();
    const QColor ink = doodle->canvasView()->lineColor();
    doodle->doneButton()->click();
    QApplication::processEvents();
    ASSERT_EQ(m_edited.size(), 1);
    const QImage picture = m_edited.first();
    EXPECT_EQ(picture.size(), QSize(4000, 3000));

    const double scale = 4000 / shown.width();
    const QPoint mid = onPhoto(editor, QPointF(200, y));
    EXPECT_LT(colourDistance(picture.pixelColor(mid), ink), 20) << "the stroke's own colour on its line";
    // Half the line width in photo pixels, with the points enlarged by 4000/375, about 10.67. Four
    // pixels inside this distance must be ink and four pixels outside must be photo.
    const int half = int(width * scale / 2);
    EXPECT_LT(colourDistance(picture.pixelColor(mid + QPoint(0, half - 4)), ink), 30) << "its full width";
    EXPECT_LT(colourDistance(picture.pixelColor(mid + QPoint(0, half + 4)), photo.pixelColor(mid + QPoint(0, half + 4))), 6)
        << "a sharp edge: drawn at the photo's resolution, not enlarged from the screen";
    // The stroke starts at x = 60. Sampling at 40 leaves 20 points of room for a rounded end that
    // reaches past the first point.
    const QPoint before = onPhoto(editor, QPointF(40, y));
    EXPECT_LT(colourDistance(picture.pixelColor(before), photo.pixelColor(before)), 6) << "nothing before the stroke began";
}

TEST_F(QXImageEditMaskTest, ConfirmingStoresTheEditedPictureInTheAlbumOnlyWhenAsked)
{
    // The order matters: with the setting off the album has to stay empty, and the second round
    // then expects exactly one file.
    for (bool autoSave : {false, true}) {
        SettingManager::defaultManager().setEnableAutoSaveImage(autoSave);
        const QImage photo = editorPhoto(800, 600);
        QXImageEditMaskViewController *editor = open(request(photo, MediaRoutes::PhotoEditorRequest::Overlay::Doodle));
        ASSERT_TRUE(editor);
        auto *doodle = qobject_cast<QXCanvasOverlayView *>(editor->overlayView());
        ASSERT_TRUE(doodle);
        // A 20-point line is about 43 pixels wide on this photo (800/375 pixels a point), so the
        // sampled middle lies well inside the stroke.
        doodle->canvasView()->setLineWidth(20);
        const double y = editor->caculateEditRect().center().y();
        drawStroke(doodle, {QPointF(50, y), QPointF(325, y)});
        const QPoint mid = onPhoto(editor, QPointF(187, y));
        doodle->doneButton()->click();
        // Storing may run in the background. Without this wait an empty album in the first round
        // would prove nothing, and the file could be missing in the second.
        platform::Dispatch::waitForGlobalQueues(5000);
        QApplication::processEvents();
        if (!autoSave) {
            EXPECT_TRUE(album().isEmpty()) << "nothing stored with the setting off";
            continue;
        }
        ASSERT_EQ(album().size(), 1);
        const QImage stored(QDir(PhotoAlbum::albumFolder()).filePath(album().first()));
        EXPECT_EQ(stored.size(), QSize(800, 600));
        // The tolerance works the other way round here: the stored pixel has to be far from the
        // photo's colour.
        EXPECT_GT(colourDistance(stored.pixelColor(mid), photo.pixelColor(mid)), 100) << "the edited picture, not the photo";
    }
    // The completion ran in both rounds, so handing over the picture does not depend on the album
    // setting.
    EXPECT_EQ(m_edited.size(), 2);
}

// Closes one editor that was presented and one that was pushed, with a single observer recording
// both. For each announcement it notes the point and whether the editor had already left the
// screen.
TEST_F(QXImageEditMaskTest, ClosingForAMarkPointAnnouncesItOnceAfterLeaving)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setName(QStringLiteral("观景台"));
    // Presented alone: from a screen without a stack, the editor comes in a stack of its own.
    auto *lone = new platform::ViewController;
    m_navigation->presentViewController(lone, false);
    QApplication::processEvents();
    QList<TrackPointDataPtr> announced;
    QList<bool> editorGone;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<ShowAddNewMarkPointAnimationNote>(
        [&](const ShowAddNewMarkPointAnimationNote &note) {
            announced << note.point;
            // Two ways to tell that the editor is gone: while lone is set, it must present
            // nothing; once lone is null, the main stack must be down to its home screen. The
            // capture is by reference, so clearing lone switches the test.
            editorGone << (lone ? !lone->presentedViewController() : m_navigation->viewControllers().size() == 1);
        });
    MediaRoutes::PhotoEditorRequest r = request(editorPhoto(400, 300), MediaRoutes::PhotoEditorRequest::Overlay::TrackWatermark);
    r.trackPoint = mark;
    MediaRoutes::shared().openPhotoEditor(lone, r);
    QApplication::processEvents();
    auto *stack = qobject_cast<platform::NavigationController *>(lone->presentedViewController());
    ASSERT_TRUE(stack);
    auto *editor = qobject_cast<QXImageEditMaskViewController *>(stack->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(stack->viewControllers().size(), 1);
    // Calls the overlay's back-button handler directly; no button is passed.
    editor->overlayViewBackButtonDidPressed(editor->overlayView(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(announced.size(), 1);
    EXPECT_FALSE(lone->presentedViewController());
    // The lone screen has to go before the next part. open() follows presented screens, so it
    // would end at this one, which is no navigation stack, and return null.
    lone->dismissViewController(false);
    lone = nullptr;
    QApplication::processEvents();

    // Pushed: a swipe from the left edge does not take it away; closing pops it.
    QXImageEditMaskViewController *pushed = open(r);
    ASSERT_TRUE(pushed);
    EXPECT_TRUE(m_navigation->isNavigationBarHidden()) << "the editor hides the bar";
    // Drags from 4 points off the left edge across most of the screen, which is the gesture that
    // would normally pop a pushed screen.
    ui_testing::drag(m_window.get(), QPointF(4, 300), QPointF(300, 300));
    QApplication::processEvents();
    EXPECT_EQ(m_navigation->topViewController(), pushed) << "no back-swipe";
    pushed->overlayViewBackButtonDidPressed(pushed->overlayView(), nullptr);
    QApplication::processEvents();
    // The observer refers to local variables, so it is removed once both editors have closed.
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    EXPECT_EQ(announced, (QList<TrackPointDataPtr>{mark, mark})) << "once per editor";
    // Both entries are true, so a listener can start its animation on the screen beneath without
    // the editor covering it.
    EXPECT_EQ(editorGone, (QList<bool>{true, true})) << "after the dismissal; right after the pop";
    EXPECT_EQ(m_navigation->topViewController(), m_home);
    EXPECT_FALSE(m_navigation->isNavigationBarHidden()) << "the bar comes back";
    EXPECT_TRUE(m_edited.isEmpty()) << "closing hands nothing over";

    // Without a mark point nothing is announced.
    int more = 0;
    token = platform::NotificationCenter::defaultCenter().observe<ShowAddNewMarkPointAnimationNote>(
        [&](const ShowAddNewMarkPointAnimationNote &) { ++more; });
    // This request has no track point. The editor is closed by dismiss() itself, and the new
    // counter must stay at zero.
    QXImageEditMaskViewController *plain = open(request(editorPhoto(400, 300), MediaRoutes::PhotoEditorRequest::Overlay::Sticker));
    ASSERT_TRUE(plain);
    plain->dismiss();
    QApplication::processEvents();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(more, 0);
}

// Presses share twice on the same editor, first logged out and then logged in. Route and login
// prompts are replaced by recorders, so no real screen opens.
TEST_F(QXImageEditMaskTest, SharingAsksToLogInFirstThenOpensTheShareScreenWithThePicture)
{
    QList<ShareRoutes::ShareScreenRequest> shares;
    // Takes the place of the share screen's route and keeps each request, so that its contents can
    // be examined.
    ShareRoutes::shared().openShareScreen.install(
        [&](platform::ViewController *, const ShareRoutes::ShareScreenRequest &r) { shares.append(r); });
    QStringList asked;
    int logins = 0;
    // Answers the question at once with 1, which stands for yes, and keeps title and message
    // joined by a bar for the comparison.
    LoginManager::setYesOrNoPresenter([&](const QString &title, const QString &message, std::function<void(int)> done) {
        asked << title + QLatin1Char('|') + message;
        done(1);
    });
    LoginManager::setPresentPasswordLogin([&] { ++logins; });
    // Turned on so that a picture taken too early would leave a file in the album; with the
    // setting off the later check could not notice it.
    SettingManager::defaultManager().setEnableAutoSaveImage(true);

    const QImage photo = editorPhoto(1200, 900);
    QXImageEditMaskViewController *editor = open(request(photo, MediaRoutes::PhotoEditorRequest::Overlay::TrackWatermark));
    ASSERT_TRUE(editor);
    editor->overlayViewShareButtonDidPressed(editor->overlayView(), nullptr);
    EXPECT_EQ(asked, QStringList{QStringLiteral("提示|您还没有登录，是否先登录")});
    EXPECT_EQ(logins, 1) << "yes opens the login";
    EXPECT_TRUE(shares.isEmpty());
    // Waits for background work first, as a file still being written would be missed by the check.
    platform::Dispatch::waitForGlobalQueues(5000);
    EXPECT_TRUE(album().isEmpty()) << "no picture was taken";

    LocalFileManager::initFileDirectories();
    auto me = std::make_shared<KorvaIMPositionUserInfo>();
    me->uid = 2046;
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveLoggedUserInfo(me);
    // The same press now goes straight to the share route. The request is expected before any
    // events are processed, so the call has to be synchronous.
    editor->overlayViewShareButtonDidPressed(editor->overlayView(), nullptr);
    ASSERT_EQ(shares.size(), 1);
    // A reference into the list, valid while no further request is appended.
    const ShareRoutes::ShareScreenRequest &share = shares.first();
    EXPECT_EQ(share.shareType, 2u);
    ASSERT_TRUE(share.data);
    EXPECT_EQ(share.data->shareText, QStringLiteral("水印分享"));
    EXPECT_EQ(share.data->shareTitle, QStringLiteral("水印分享"));
    EXPECT_EQ(share.data->shareType, 2);
    EXPECT_EQ(share.data->dynamicType, 0);
    EXPECT_EQ(share.data->shareImage.size(), QSize(1200, 900));
    // Asserted before std::get, which throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<QImage>(share.data->shareContent));
    EXPECT_EQ(std::get<QImage>(share.data->shareContent), share.data->shareImage);
    EXPECT_EQ(m_navigation->topViewController(), editor) << "the editor stays beneath the share screen";
    EXPECT_TRUE(m_edited.isEmpty()) << "sharing is no confirmation";
    // The login state is set through static calls and does not belong to the fixture, so it is put
    // back here.
    AccountManager::setHasLoggedIn(false);
}

// With a null image the edit rectangle is the whole sticker frame, 667 - 120 = 547 points high,
// yet there is nothing to capture. Confirming must still close the editor, and the completion must
// not run.
TEST_F(QXImageEditMaskTest, APhotoOfNoSizeClosesWithoutAPicture)
{
    QXImageEditMaskViewController *editor = open(request(QImage(), MediaRoutes::PhotoEditorRequest::Overlay::Sticker));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->caculateEditRect(), QRectF(0, 0, 375, 547));
    EXPECT_TRUE(editor->captureImage().isNull());
    editor->overlayViewDoneButtonDidPressed(editor->overlayView(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(m_edited.isEmpty());
    EXPECT_EQ(m_navigation->topViewController(), m_home);
}

// Goes through choosing, moving and scaling a sticker in the open editor and renders the result as
// a picture.
TEST_F(QXImageEditMaskTest, TheStickerOverlayShowsAChosenStickerOverThePhoto)
{
    QXImageEditMaskViewController *editor = open(request(editorPhoto(1600, 1200), MediaRoutes::PhotoEditorRequest::Overlay::Sticker));
    ASSERT_TRUE(editor);
    auto *stickers = qobject_cast<QXImageOverlayView *>(editor->overlayView());
    ASSERT_TRUE(stickers);
    EXPECT_EQ(stickers->geometry(), editor->contentView()->rect()) << "over the whole picture area";
    // The overlay covers the whole picture area, while the photo's view ends 120 points higher to
    // leave room for the sticker bar.
    EXPECT_EQ(editor->baseImageView()->geometry(), QRect(0, 0, 375, 547));
    stickers->didSelectItemAtIndexPath(stickers->imageCollectionView(), {0, 1});
    stickers->translateOverlayViewByPoint(QPointF(-60, 20));
    // The target is measured from the sticker's corner after the move, so the gesture stays
    // relative to where the sticker now is.
    stickers->scaleRotateOverlayViewByPoint(stickers->sticker().topLeft() + QPointF(40, 120));
    QApplication::processEvents();
    // The sticker and its two handles must be showing before the picture is rendered, or the image
    // would not show what its name says.
    ASSERT_TRUE(stickers->isStickerShown());
    EXPECT_TRUE(stickers->cancelButton()->isVisible());
    EXPECT_TRUE(stickers->dragButton()->isVisible());
    testing_support::renderToPng(*m_window, QStringLiteral("Media/QXImageOverlayView-sticker"));
}
