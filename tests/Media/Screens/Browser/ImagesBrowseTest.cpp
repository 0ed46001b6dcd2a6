/*
 * Drives the image browser the way its opener does: a grid on a navigation stack asks the route
 * for it, then taps, drags and buttons act on it while callbacks record what the opener is told.
 * The pictures differ in colour and number, so a page's content can be traced back to its index in
 * the list. Most numbers follow from a 375 by 667 window and pages that stand 395 points apart.
 * The transition test runs the zoom animation by hand on a browser already pushed, with animations
 * switched on just for that stretch.
 */
#include "Media/Screens/Browser/ImagesBrowseViewController.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Media/Logic/Browser/ImagesBrowseLogic.h"
#include "Media/Screens/Browser/ZoomAnimation.h"
#include "Media/Screens/Viewers/ZoomScrollView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Transitioning.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Media/MediaRoutes.h"
#include "support/TestUtilities.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <memory>

namespace {

// Chosen by number modulo four, so the four fixture pictures each get their own sky.
const QColor kBrowseTestSkies[] = {QColor(150, 200, 240), QColor(240, 190, 140), QColor(200, 170, 230),
                                   QColor(170, 220, 190)};

// A numbered landscape, so that a page shows which picture it holds.
QImage browseTestPicture(int number, const QSize &size = {1600, 1200})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBrowseTestSkies[number % 4]);
    QPainter painter(&image);
    // Shapes are placed by fractions of the size, so the same scene works for the 160 by 120
    // thumbnails, the 1600 by 1200 pages and the portrait edit.
    painter.fillRect(QRectF(0, size.height() * 0.62, size.width(), size.height() * 0.38), QColor(40, 90, 160));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 110, 70));
    painter.drawPolygon(QPolygonF({QPointF(size.width() * 0.1, size.height() * 0.62),
                                   QPointF(size.width() * 0.45, size.height() * 0.18),
                                   QPointF(size.width() * 0.85, size.height() * 0.62)}));
    painter.setPen(QColor(30, 30, 30));
    QFont font = painter.font();
    font.setPixelSize(size.height() / 4);
    font.setBold(true);
    painter.setFont(font);
    // The number drawn is one more than the index, in line with the browser's title: picture 2
    // shows 3 and opens as 3/4.
    painter.drawText(QRectF(0, 0, size.width() * 0.3, size.height() * 0.4), Qt::AlignCenter, QString::number(number + 1));
    return image;
}

// Thumbnails are 80 points wide with gaps of 8, so index 2 starts at x = 15 + 2 * 88 = 191. Both
// the grid and the browse request use this, which keeps the transition's start on the visible
// thumbnail.
QRect browseTestThumb(int index)
{
    return QRect(15 + index * 88, 200, 80, 80);
}

// The compose screen's picture grid, as far as the browser sees it: thumbnails in a row.
class BrowseTestGrid : public platform::ViewController
{
protected:
    void viewDidLoad() override
    {
        platform::ViewController::viewDidLoad();
        view()->setAutoFillBackground(true);
        for (int i = 0; i < 4; ++i) {
            auto *thumb = new platform::ImageView(browseTestPicture(i, {160, 120}), view());
            thumb->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
            thumb->setGeometry(browseTestThumb(i));
        }
    }
};

} // namespace

// The browser opened through its route from a grid on a navigation stack in a phone window,
// with a stand-in photo editor.
class ImagesBrowseTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        MediaRoutes::install();
        // Has to follow install(), as it puts a recorder in the editor's place. The recorder opens
        // nothing; it keeps the request so that a test can call its completion itself.
        MediaRoutes::shared().openPhotoEditor.install(
            [this](platform::ViewController *from, const MediaRoutes::PhotoEditorRequest &request) {
                editorFrom = from;
                editorRequest = request;
                ++editorOpened;
            });
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        grid = new BrowseTestGrid;
        navigation = new platform::NavigationController(grid);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        for (int i = 0; i < 4; ++i)
            pictures.append(browseTestPicture(i));
    }
    void TearDown() override
    {
        window.reset();
        // Objects handed to deleteLater go only when this event is delivered. Sending it here,
        // after the window is gone and before the base class tears down, keeps them from outliving
        // the test's surroundings.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UiTest::TearDown();
    }
    // Opens the first count pictures at start through the route. The cast gives null if the route
    // returns nothing or another screen, so callers assert the result first. With takesEdits off
    // the edited callback stays empty, which stands for an opener that takes no edits.
    ImagesBrowseViewController *open(int count, int start, bool offersDelete = true, bool offersEdit = true,
                                     bool takesEdits = true)
    {
        MediaRoutes::ImagesBrowseRequest request;
        request.images = pictures.mid(0, count);
        request.startIndex = start;
        request.offersDelete = offersDelete;
        request.offersEdit = offersEdit;
        for (int i = 0; i < count; ++i)
            request.thumbnailRects.append(browseTestThumb(i));
        request.removed = [this](int index) { removed.append(index); };
        if (takesEdits)
            request.edited = [this](int index, const QImage &image) {
                editedIndex = index;
                editedImage = image;
            };
        return qobject_cast<ImagesBrowseViewController *>(MediaRoutes::shared().openImagesBrowser(grid, request));
    }
    // Which of the fixture pictures each page shows, in page order, by the page's place.
    QList<int> shownPictures(ImagesBrowseViewController *browser) const
    {
        QList<int> shown;
        for (int i = 0; i < browser->pageCount(); ++i) {
            ZoomScrollView *page = browser->pageAt(i);
            EXPECT_EQ(browser->pageScrollView()->frameInContent(page).x(), i * browser->pageScrollView()->width());
            // QImage compares by content, so this finds the fixture index of the picture shown, or
            // -1 for one that is not in the list, such as an edited picture.
            shown.append(int(pictures.indexOf(page->image())));
        }
        return shown;
    }

    std::unique_ptr<platform::Window> window;
    platform::NavigationController *navigation = nullptr;
    BrowseTestGrid *grid = nullptr;
    QList<QImage> pictures;
    QList<int> removed;
    // -1 means that no edit was reported; a test that expects none sets it back first.
    int editedIndex = -1;
    QImage editedImage;
    int editorOpened = 0;
    platform::ViewController *editorFrom = nullptr;
    MediaRoutes::PhotoEditorRequest editorRequest;
};

TEST(ImagesBrowseLogicTest, TitleAndIndexAfterDeleting)
{
    EXPECT_EQ(images_browse::title(2, 4), QStringLiteral("3/4"));
    EXPECT_EQ(images_browse::title(4, 4), QStringLiteral("4/4")) << "past the end reads as the last";
    EXPECT_EQ(images_browse::title(0, 0), QStringLiteral("0/0"));
    struct Case { int removed, countBefore, index; const char *why; };
    const Case cases[] = {
        {3, 4, 2, "the last one goes: back to the one before"},
        {1, 4, 1, "one in the middle: the next one slides into its place"},
        {0, 1, 0, "the only one: nothing to move to"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(images_browse::indexAfterRemoval(c.removed, c.countBefore), c.index) << c.why;
    // An offset a rounding error short of 790 still counts as page 2, while 394, a whole point
    // short of the next page, stays on page 0.
    EXPECT_EQ(images_browse::pageAtOffset(2 * 395 - 1e-9, 395), 2);
    EXPECT_EQ(images_browse::pageAtOffset(394, 395), 0);
}

// Opened at the third of four: titled 3/4 with that picture fitted; paging on shows 4/4 and
// takes the page left behind back to its fit.
TEST_F(ImagesBrowseTest, OpensAtTheTappedPictureAndPages)
{
    ImagesBrowseViewController *browser = open(4, 2);
    ASSERT_TRUE(browser);
    EXPECT_EQ(navigation->topViewController(), browser);
    EXPECT_EQ(browser->title(), QStringLiteral("3/4"));
    EXPECT_EQ(shownPictures(browser), (QList<int>{0, 1, 2, 3}));
    ZoomScrollView *third = browser->currentPage();
    EXPECT_EQ(third->image(), pictures[2]);
    // The width decides the fit: 375 / 1600 = 0.234375, which makes the picture 1200 * 0.234375 =
    // 281.25 high. Centred in 667 points it starts at y = 192.875, the rectangle expected from
    // toRect below.
    EXPECT_NEAR(third->zoomScale(), 375.0 / 1600, 1e-9);
    EXPECT_EQ(browser->pageScrollView()->width(), 375 + ImagesBrowseViewController::kPageGap);
    EXPECT_EQ(third->width(), 375);
    EXPECT_EQ(browser->pageScrollView()->contentOffset(), QPointF(2 * 395, 0));
    EXPECT_EQ(browser->toRect(), QRectF(0, (667 - 281.25) / 2, 375, 281.25));
    EXPECT_EQ(browser->fromRect(), QRectF(browseTestThumb(2))) << "the thumbnail, in the page";
    EXPECT_TRUE(browser->trashButton());
    ASSERT_TRUE(browser->watermarkButton());
    EXPECT_EQ(browser->watermarkButton()->geometry(), QRect(0, 667 - 49, 375, 49));
    testing_support::renderToPng(*window, QStringLiteral("Media/ImagesBrowseViewController"));

    // Zoomed in and scrolled to its right edge, the page hands a leftward drag to the pager.
    // A double click on the number zooms in there and is no single tap: the bars stay.
    ui_testing::doubleTap(window.get(), third->mapTo(window.get(), QPointF(70, 250)));
    // Lets the time in which a tap may still become a double tap run out. Without it, a single tap
    // wrongly left pending would not have hidden the bar yet and the check would prove nothing.
    platform::Clock::advance(1);
    ASSERT_GT(third->zoomScale(), third->minimumZoomScale());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    testing_support::renderToPng(*window, QStringLiteral("Media/ImagesBrowseViewController-zoomed"));
    // At its right edge the page has nothing left to scroll, so the drag is free to turn the
    // pager. From anywhere else it could move the zoomed picture instead.
    third->setContentOffset(third->maximumContentOffset());
    ui_testing::drag(window.get(), {300, 333}, {40, 333});
    EXPECT_EQ(browser->title(), QStringLiteral("4/4"));
    EXPECT_EQ(browser->curIndex(), 3);
    EXPECT_NEAR(third->zoomScale(), third->minimumZoomScale(), 1e-9) << "the page left behind is fitted again";
}

// A single tap hides the navigation bar and fades the watermark button out; the next one
// brings both back. Without the buttons offered, neither is there.
TEST_F(ImagesBrowseTest, SingleTapTogglesTheBars)
{
    ImagesBrowseViewController *browser = open(2, 0);
    ASSERT_TRUE(browser);
    auto opacity = [&] {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(browser->watermarkButton()->graphicsEffect());
        // No effect on the button means it is drawn fully opaque, so that reads as 1.
        return effect ? effect->opacity() : 1.0;
    };
    const QPointF middle = ui_testing::centreInWindow(browser->currentPage());
    ui_testing::tap(window.get(), middle);
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "it may still be the first of two";
    platform::Clock::advance(1);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(opacity(), 0);
    // Called directly, the toggle skips the wait for a second tap, so no clock step is needed
    // here.
    browser->singleTap(browser->currentPage());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(opacity(), 1);
    navigation->popViewController(false);

    ImagesBrowseViewController *bare = open(2, 0, false, false);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->trashButton());
    EXPECT_FALSE(bare->watermarkButton());
    EXPECT_FALSE(bare->navigationItem()->rightBarButtonItem());
    bare->singleTap(bare->currentPage());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

// Deleting tells the opener which picture went, renumbers the pages after it, fixes the
// index and the title, and leaves the browser with the last picture.
TEST_F(ImagesBrowseTest, DeletingShrinksThePageAndTellsTheOpener)
{
    struct Case
    {
        const char *why;
        int count;
        int start;
        QString title;
        // The index expected after the deletion; pages lists the fixture pictures left, in page
        // order. Deleting 1 of 0 to 3 leaves {0, 2, 3} with index 1, which now shows picture 2.
        int index;
        QList<int> pages;
    };
    const Case cases[] = {
        {"the last of four, while on it", 4, 3, QStringLiteral("3/3"), 2, {0, 1, 2}},
        {"the second of four: the later pages move one to the left", 4, 1, QStringLiteral("2/3"), 1, {0, 2, 3}},
        {"the first of two", 2, 0, QStringLiteral("1/1"), 0, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The list belongs to the fixture and would otherwise carry over the index from the case
        // before.
        removed.clear();
        ImagesBrowseViewController *browser = open(c.count, c.start);
        ASSERT_TRUE(browser);
        browser->trashButton()->trigger();
        // The opener gets the index as it was before the removal, so it can drop the same entry
        // from its own list.
        EXPECT_EQ(removed, QList<int>{c.start});
        EXPECT_EQ(browser->title(), c.title);
        EXPECT_EQ(browser->curIndex(), c.index);
        EXPECT_EQ(shownPictures(browser), c.pages);
        // The content must shrink with the pages, here to 3 * 395 = 1185 when three are left;
        // otherwise the pager could scroll to an empty place.
        EXPECT_EQ(browser->pageScrollView()->contentSize().width(), c.pages.size() * 395.0);
        EXPECT_EQ(navigation->topViewController(), browser);
        navigation->popViewController(false);
    }

    removed.clear();
    ImagesBrowseViewController *single = open(1, 0);
    ASSERT_TRUE(single);
    single->trashButton()->trigger();
    EXPECT_EQ(removed, QList<int>{0});
    EXPECT_EQ(navigation->topViewController(), grid) << "nothing left to browse";
}

// The watermark button opens the photo editor with stickers on the current picture; its
// result goes to the opener and replaces the page's picture, fitted. An opener that takes no
// edits keeps its picture.
TEST_F(ImagesBrowseTest, EditedPictureReplacesThePage)
{
    ImagesBrowseViewController *browser = open(3, 1);
    ASSERT_TRUE(browser);
    // Zooms in first, so that the fitted scale checked at the end shows a real reset and not a
    // scale that never changed.
    browser->currentPage()->handleDoubleTap({100, 300});
    browser->watermarkButton()->click();
    ASSERT_EQ(editorOpened, 1);
    EXPECT_EQ(editorFrom, browser);
    EXPECT_EQ(editorRequest.image, pictures[1]);
    EXPECT_EQ(editorRequest.overlay, MediaRoutes::PhotoEditorRequest::Overlay::Sticker);

    // A portrait picture in place of a landscape one forces a new fit: 375 / 1200 = 0.3125 gives a
    // height of 500 and a top of (667 - 500) / 2 = 83.5. Keeping the old scale would fail both
    // checks.
    const QImage edited = browseTestPicture(3, {1200, 1600});
    editorRequest.completion(edited);
    EXPECT_EQ(editedIndex, 1);
    EXPECT_EQ(editedImage, edited);
    ZoomScrollView *page = browser->currentPage();
    EXPECT_EQ(page->image(), edited);
    EXPECT_NEAR(page->zoomScale(), 375.0 / 1200, 1e-9) << "fitted again";
    EXPECT_EQ(page->currentRect(), QRectF(0, (667 - 500) / 2.0, 375, 500));
    navigation->popViewController(false);

    editedIndex = -1;
    ImagesBrowseViewController *keeps = open(3, 0, true, true, false);
    ASSERT_TRUE(keeps);
    keeps->watermarkButton()->click();
    // The click above replaced the stored request, so this completion belongs to the second
    // browser and not to the one popped earlier.
    editorRequest.completion(edited);
    EXPECT_EQ(editedIndex, -1);
    EXPECT_EQ(keeps->currentPage()->image(), pictures[0]) << "edits are dropped";
}

// Pushing: the picture grows out of its thumbnail to its place while the browser fades in.
// Popping: the page goes back to its fit first, then the picture shrinks into the thumbnail
// as the pager's backdrop turns clear. Any other screen is in place at once and the
// transition ends after the quarter second.
TEST_F(ImagesBrowseTest, ZoomTransitionMovesThePictureBetweenThumbnailAndPage)
{
    ImagesBrowseViewController *browser = open(4, 1);
    ASSERT_TRUE(browser);
    auto *assist = dynamic_cast<TransitionAssistObject *>(navigation->delegate());
    ASSERT_TRUE(assist) << "the route pushes with the zoom transition";
    EXPECT_EQ(assist->animationName(), QStringLiteral("ZoomAnimation"));
    ZoomScrollView *page = browser->currentPage();
    QWidget *picture = browser->animationView();
    // Both rectangles are in the page's content coordinates, as is frameInContent, so they can be
    // compared directly. They are read before any animation moves the picture.
    const QRectF thumb = browser->fromRect();
    const QRectF place = browser->toRect();
    ASSERT_EQ(thumb, QRectF(browseTestThumb(1)));
    // Widgets stand on whole points.
    EXPECT_EQ(page->frameInContent(picture).toRect(), place.toRect()) << "a finished push leaves the picture in its place";

    ZoomAnimation animation;
    EXPECT_DOUBLE_EQ(animation.transitionDuration(nullptr), 0.25);
    // With animations on, the start and the end of each transition can be checked apart: the state
    // right after the call first, then the state once the completion has run.
    platform::Animation::setEnabled(true);
    bool pushed = false;
    animation.setType(BaseAnimation::Forward);
    animation.animateTransition(std::make_shared<platform::TransitionContext>(
        navigation->view(), grid, browser, QRect(), QRect(), [&] { pushed = true; }));
    // The picture must jump to the thumbnail within the call itself; otherwise it would be seen at
    // full size before it starts to grow.
    EXPECT_EQ(page->frameInContent(picture), thumb);
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(browser->view()->graphicsEffect());
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->opacity(), 0);
    EXPECT_FALSE(pushed);
    EXPECT_TRUE(testing_support::waitUntil([&] { return pushed; }));
    EXPECT_EQ(page->frameInContent(picture).toRect(), place.toRect());
    // Waited for separately, since the fade may end after the transition has reported completion.
    // The effect has to be removed, not just left at full opacity.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !browser->view()->graphicsEffect(); }))
        << "the browser ends fully opaque";

    // Starts the way back from the largest zoom, so the return to the fit is visible in the checks
    // after the call.
    page->setZoomScale(page->maximumZoomScale());
    bool popped = false;
    animation.setType(BaseAnimation::Back);
    animation.animateTransition(std::make_shared<platform::TransitionContext>(
        navigation->view(), browser, grid, QRect(), QRect(), [&] { popped = true; }));
    EXPECT_NEAR(page->zoomScale(), page->minimumZoomScale(), 1e-9) << "back to the fit before shrinking";
    EXPECT_EQ(page->frameInContent(picture).toRect(), place.toRect());
    EXPECT_TRUE(testing_support::waitUntil([&] { return popped; }));
    // Compared without rounding, unlike the page's place, because the thumbnail's rectangle is
    // made of whole numbers.
    EXPECT_EQ(page->frameInContent(picture), thumb);
    EXPECT_EQ(browser->pageScrollView()->palette().color(QPalette::Window).alpha(), 0);

    // A plain screen offers no picture to move, so the animation must cope with a target that is
    // not a browser and still complete.
    platform::ViewController other;
    other.loadViewIfNeeded();
    bool otherDone = false;
    animation.setType(BaseAnimation::Forward);
    animation.animateTransition(std::make_shared<platform::TransitionContext>(
        navigation->view(), grid, &other, QRect(), QRect(), [&] { otherDone = true; }));
    EXPECT_EQ(other.view()->parentWidget(), navigation->view());
    EXPECT_FALSE(otherDone);
    EXPECT_TRUE(testing_support::waitUntil([&] { return otherDone; }));
    // Off again before the real pop below, whose result is checked at once without waiting.
    platform::Animation::setEnabled(false);
    // This screen lives on the stack while its view was put into the navigation's view. A Qt
    // parent deletes its children, so the view is detached before either of them goes.
    other.view()->setParent(nullptr);

    navigation->popViewController(true);
    EXPECT_EQ(navigation->topViewController(), grid);
    EXPECT_EQ(navigation->delegate(), nullptr) << "the stack gets its own delegate back";
}
