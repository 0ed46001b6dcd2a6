#include "Media/Screens/Gallery/PZViewController.h"

#include "Platform/UI/UiTestSupport.h"
#include "Media/Screens/Viewers/GalleryZoomPage.h"
#include "Platform/Foundation/Clock.h"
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
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UiTest::TearDown();
    }
    QString picture(const QString &name, const QColor &water)
    {
        const QString path = QDir(home()).filePath(name);
        lake({900, 600}, water).save(path, "PNG");
        return path;
    }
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

TEST_F(GalleryViewerTest, PagesArrowsAndSaveFollowThePicture)
{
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

    EXPECT_TRUE(gallery->barsShown());
    gallery->toggleFullScreen();
    EXPECT_FALSE(gallery->barsShown());
    gallery->page()->doubleTapAt({180, 300});
    testing_support::renderToPng(*window, QStringLiteral("Media/PZViewController-zoomed"));
    gallery->toggleFullScreen();
    EXPECT_TRUE(gallery->barsShown());

    EXPECT_EQ(MediaRoutes::shared().openGallery(root, {}, 0), nullptr); // nothing to show
}

// A swipe over the fitted photo pages through the pictures, as the arrows do.
TEST_F(GalleryViewerTest, SwipesPageThroughThePictures)
{
    PZViewController *gallery = open({picture(QStringLiteral("a.png"), QColor(40, 90, 160)),
                                      picture(QStringLiteral("b.png"), QColor(30, 120, 130))},
                                     0);
    ASSERT_TRUE(gallery);
    ui_testing::drag(window.get(), {320, 330}, {60, 330});
    EXPECT_EQ(gallery->title(), QStringLiteral("2/2"));
    platform::Clock::advance(1);
    ui_testing::drag(window.get(), {60, 330}, {320, 330});
    EXPECT_EQ(gallery->title(), QStringLiteral("1/2"));
    platform::Clock::advance(1);
    ui_testing::drag(window.get(), {60, 330}, {320, 330});
    EXPECT_EQ(gallery->title(), QStringLiteral("1/2")) << "nothing before the first";
}
