/*
 * Opens the picture gallery through its route over a phone-sized window and drives it with clicks,
 * taps and swipes, checking the title, the save button, the bars, the zoom and the alert after
 * saving. Pictures are painted and written as files under the test's home, and their paths serve
 * as the ids given to the route. The file directories and the routes have to be set up before a
 * gallery can be opened. Waits that depend on the tap timing are passed by advancing the platform
 * clock, while saving and presenting are awaited by polling.
 */
#include "Media/Screens/Gallery/PZViewController.h"

#include "Platform/UI/UiTestSupport.h"
#include "Media/Screens/Viewers/GalleryZoomPage.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>

namespace {

QImage lake(const QSize &size, const QColor &water)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(150, 200, 240));
    QPainter painter(&image);
    painter.fillRect(QRectF(0, size.height() * 0.55, size.width(), size.height() * 0.45), water);
    painter.setBrush(QColor(70, 110, 70));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(0, size.height() * 0.55), QPointF(size.width() * 0.35, size.height() * 0.2),
                                   QPointF(size.width() * 0.7, size.height() * 0.55)}));
    return image;
}

} // namespace

// The gallery opened through its route over a phone window.
class GalleryViewerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LocalFileManager::initFileDirectories();
        MediaRoutes::install();
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        root = new platform::ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes first, then the deletions still posted with deleteLater() are carried
        // out. No event loop runs here to do it, so those objects would otherwise outlive the base
        // class's clean-up.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UiTest::TearDown();
    }
    // Writes the picture and returns its full path, which is what the gallery takes as an id. A
    // second call with the same name replaces the file.
    QString picture(const QString &name, const QColor &water)
    {
        const QString path = QDir(home()).filePath(name);
        lake({900, 600}, water).save(path, "PNG");
        return path;
    }
    // Answers null when the route opens nothing or something else than this gallery, so callers
    // assert on it first. Otherwise it waits until the view is visible, since taps and swipes need
    // it on screen.
    PZViewController *open(const QVariantList &ids, int page)
    {
        auto *gallery = qobject_cast<PZViewController *>(MediaRoutes::shared().openGallery(root, ids, page));
        if (gallery)
            testing_support::waitUntil([&] { return gallery->view()->isVisible(); });
        return gallery;
    }

    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;
};

// Goes from a readable picture to an unreadable one and back, then tests how a single and a double
// click are told apart.
TEST_F(GalleryViewerTest, PagesArrowsAndSaveFollowThePicture)
{
    // The second id names a file that is not written. It still counts as a page, so the title says
    // 3 in all.
    PZViewController *gallery = open({picture(QStringLiteral("a.png"), QColor(40, 90, 160)),
                                      QDir(home()).filePath(QStringLiteral("missing.png")),
                                      picture(QStringLiteral("c.png"), QColor(30, 120, 130))},
                                     0);
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->title(), QStringLiteral("1/3"));
    EXPECT_TRUE(gallery->saveButton()->isEnabled());
    testing_support::renderToPng(*window, QStringLiteral("Media/PZViewController"));

    gallery->showPage(1); // its picture cannot be read: nothing to save
    EXPECT_EQ(gallery->title(), QStringLiteral("2/3"));
    EXPECT_FALSE(gallery->saveButton()->isEnabled());
    gallery->showPage(2);
    EXPECT_TRUE(gallery->saveButton()->isEnabled());

    // A click hides the bars once it cannot be the first of a double click; a double click
    // zooms and leaves the bars as they are.
    EXPECT_TRUE(gallery->barsShown());
    // The tap is held back until a second one can no longer follow. The clock stands in for that
    // wait, so the bars change during advance(1) and not before.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(gallery->page()));
    EXPECT_TRUE(gallery->barsShown()) << "it may still be the first of two";
    platform::Clock::advance(1);
    EXPECT_FALSE(gallery->barsShown());
    EXPECT_FALSE(gallery->saveButton()->isVisible()) << "the top bar has gone";
    // The fitted scale depends on the picture and the window, so it is read here and the zoom is
    // checked as twice this value.
    const double fit = gallery->page()->zoomScale();
    ui_testing::doubleTap(window.get(), ui_testing::centreInWindow(gallery->page()));
    // Runs out the same wait again: a single tap wrongly left pending by the double click would
    // bring the bars back here.
    platform::Clock::advance(1);
    EXPECT_DOUBLE_EQ(gallery->page()->zoomScale(), fit * 2);
    EXPECT_FALSE(gallery->barsShown()) << "a double click is no single tap";
    testing_support::renderToPng(*window, QStringLiteral("Media/PZViewController-zoomed"));
    gallery->toggleFullScreen();
    EXPECT_TRUE(gallery->barsShown());
    EXPECT_TRUE(gallery->saveButton()->isVisible());

    // With no ids the route answers null instead of opening an empty gallery.
    EXPECT_EQ(MediaRoutes::shared().openGallery(root, {}, 0), nullptr); // nothing to show
}

// "保存" holds both bar buttons until the album answers, then says how it went in an alert
// without title that waits for "确定".
TEST_F(GalleryViewerTest, SavingAnswersInAnAlertAndHoldsTheButtonsMeanwhile)
{
    PZViewController *gallery = open({picture(QStringLiteral("a.png"), QColor(40, 90, 160))}, 0);
    ASSERT_TRUE(gallery);
    ASSERT_TRUE(gallery->saveButton()->isEnabled());
    gallery->saveButton()->click();
    EXPECT_FALSE(gallery->saveButton()->isEnabled()) << "no second save while one runs";
    // The album answers later, so the alert is polled for. The cast also rejects any other
    // controller that might be presented.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return dynamic_cast<platform::AlertController *>(gallery->presentedViewController()) != nullptr; }));
    auto *alert = dynamic_cast<platform::AlertController *>(gallery->presentedViewController());
    EXPECT_TRUE(alert->title().isEmpty());
    EXPECT_EQ(alert->message(), QStringLiteral("保存成功"));
    // The buttons belong to the alert's view, which is made sure to exist before they are counted.
    alert->loadViewIfNeeded();
    ASSERT_EQ(alert->actionButtons().size(), 1);
    EXPECT_EQ(alert->actionButtons().first()->text(), QStringLiteral("确定"));
    // Saving is possible again as soon as the answer is in, while the alert is still open.
    EXPECT_TRUE(gallery->saveButton()->isEnabled());
    alert->actionButtons().first()->click();
    EXPECT_TRUE(testing_support::waitUntil([&] { return !gallery->presentedViewController(); }));
}

// A swipe over the fitted photo pages through the pictures, as the arrows do.
TEST_F(GalleryViewerTest, SwipesPageThroughThePictures)
{
    PZViewController *gallery = open({picture(QStringLiteral("a.png"), QColor(40, 90, 160)),
                                      picture(QStringLiteral("b.png"), QColor(30, 120, 130))},
                                     0);
    ASSERT_TRUE(gallery);
    // The finger goes 260 points to the left, which brings the next picture. The way back below
    // goes to the right.
    ui_testing::drag(window.get(), {320, 330}, {60, 330});
    EXPECT_EQ(gallery->title(), QStringLiteral("2/2"));
    platform::Clock::advance(1);
    ui_testing::drag(window.get(), {60, 330}, {320, 330});
    EXPECT_EQ(gallery->title(), QStringLiteral("1/2"));
    platform::Clock::advance(1);
    // Already on the first picture, so the swipe must neither wrap round to the last nor change
    // the title.
    ui_testing::drag(window.get(), {60, 330}, {320, 330});
    EXPECT_EQ(gallery->title(), QStringLiteral("1/2")) << "nothing before the first";
}
