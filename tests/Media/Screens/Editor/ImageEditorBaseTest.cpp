// The picture viewer: fitting a picture to the screen, its zoom limits, and centring while
// smaller than the screen.

#include "Media/Screens/Editor/ImageEditorBaseViewController.h"
#include "Media/Logic/Editor/ImageEditorZoomLogic.h"

#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Media/MediaRoutes.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

// A landscape photo's stand-in: sky, ridge and a sun, so that fitting shows in the picture.
QImage photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(230, 200, 160));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(60, 110, 70));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF{{0.0, h * 0.7}, {w * 0.35, h * 0.35}, {w * 0.6, h * 0.6}, {w * 0.8, h * 0.45},
                                  {double(w), h * 0.65}, {double(w), double(h)}, {0.0, double(h)}});
    painter.setBrush(QColor(255, 220, 120));
    painter.drawEllipse(QPointF(w * 0.75, h * 0.2), w * 0.06, w * 0.06);
    return image;
}

} // namespace

// Limits follow from the two side ratios. For 4000 by 3000 in 375 by 600 the minimum is
// min(375/4000, 600/3000) = 0.09375 and the maximum min(4000/375, 3000/600) = 5. At the minimum
// the picture is 281.25 high, so it starts at y = (600 - 281.25) / 2 = 159.375.
TEST(ImageEditorZoomLogic, LimitsAndCentringFollowTheFrameAndThePicture)
{
    struct Case
    {
        // Picture size in pixels, with the expected limits and the top-left corner expected once
        // the picture is drawn at its minimum scale.
        QSizeF image;
        double minimum, maximum;
        QPointF originAtMinimum;
        const char *why;
    };
    const QSizeF frame(375, 600);
    const QList<Case> cases{
        {{100, 80}, 1, 1, {137.5, 260}, "smaller both ways: own size, centred, no zoom"},
        {{4000, 3000}, 0.09375, 5, {0, 159.375}, "fitted to the width, enlarged up to 5"},
        {{375, 200}, 1, 1, {0, 200}, "as wide as the frame: centred vertically at 1"},
        {{300, 1200}, 0.5, 0.8, {112.5, 0}, "tall: fitted to the height"},
        {{750, 1200}, 0.5, 2, {0, 0}, "twice the frame: fills it"},
    };
    for (const Case &c : cases) {
        ImageEditorZoomLogic::Limits limits;
        // This has to be an assertion that ends the test: limits are filled in only on success,
        // and the checks below read them.
        ASSERT_TRUE(ImageEditorZoomLogic::zoomLimits(frame, c.image, &limits)) << c.why;
        EXPECT_DOUBLE_EQ(limits.minimum, c.minimum) << c.why;
        EXPECT_DOUBLE_EQ(limits.maximum, c.maximum) << c.why;
        EXPECT_EQ(ImageEditorZoomLogic::centredOrigin(frame, c.image, limits.minimum), c.originAtMinimum) << c.why;
    }
    // Odd starting values, so that a write by either failing call would show in the maximum.
    ImageEditorZoomLogic::Limits untouched{0.3, 7};
    EXPECT_FALSE(ImageEditorZoomLogic::zoomLimits(frame, QSizeF(), &untouched));
    EXPECT_FALSE(ImageEditorZoomLogic::zoomLimits(QSizeF(), QSizeF(10, 10), &untouched));
    EXPECT_EQ(untouched.maximum, 7) << "nothing set without a picture";
    // Larger than the frame it pans from the top-left edge.
    EXPECT_EQ(ImageEditorZoomLogic::centredOrigin(frame, QSizeF(4000, 3000), 1), QPointF(0, 0));
}

// Puts a navigation stack with an empty home screen into a phone-sized window, so that the viewer
// is laid out by a real window.
class ImageEditorBaseTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ScreenRoutes::install();
        // Without animations a screen change is complete once the events are processed. The switch
        // is global, so TearDown turns it on again.
        platform::Animation::setEnabled(false);
        GlobalConfig::installGlobalHooks();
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
        // The window goes first and the events after it, so that deferred work of its screens runs
        // before the base class tears down. The raw pointers below are not deleted here.
        m_window.reset();
        QApplication::processEvents();
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }
    ImageEditorBaseViewController *open(const QImage &image, const QString &title)
    {
        MediaRoutes::shared().openImageViewer(m_home, image, title);
        QApplication::processEvents();
        // Null when the top screen is of another class, for instance because nothing was opened;
        // callers assert on it before use.
        return qobject_cast<ImageEditorBaseViewController *>(m_navigation->topViewController());
    }

    std::unique_ptr<platform::Window> m_window;
    platform::ViewController *m_home = nullptr;
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(ImageEditorBaseTest, ALargePictureOpensFittedAndZoomsUpToItsPixels)
{
    ImageEditorBaseViewController *viewer = open(photo(4000, 3000), QStringLiteral("北山顶"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->title(), QStringLiteral("北山顶"));
    // The expected values are computed from the size the viewer really got, so they hold whatever
    // room the navigation bar takes.
    const QSizeF frame = viewer->scrollView()->size();
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_EQ(viewer->scrollView()->size(), viewer->view()->size()) << "fills the screen";
    const double fit = std::min(frame.width() / 4000, frame.height() / 3000);
    EXPECT_DOUBLE_EQ(viewer->zoomScale(), fit);
    EXPECT_DOUBLE_EQ(viewer->minimumZoomScale(), fit);
    // The maximum is the smaller of the two inverse ratios. In a frame of 375 by 667 it would be
    // min(10.67, 4.50), so the height decides.
    EXPECT_DOUBLE_EQ(viewer->maximumZoomScale(), std::min(4000 / frame.width(), 3000 / frame.height()));
    const QRectF fitted = viewer->imageFrame();
    // Widgets stand on whole points.
    EXPECT_NEAR(fitted.width(), 4000 * fit, 1);
    EXPECT_NEAR(fitted.y(), (frame.height() - 3000 * fit) / 2, 1) << "centred vertically";
    EXPECT_EQ(fitted.x(), 0);
    testing_support::renderToPng(*m_window, QStringLiteral("Media/ImageEditorBaseViewController"));

    // Zoomed past the screen it pans from the edge; the limits hold.
    viewer->setZoomScale(100);
    // A scale of 100 lies far above the maximum and 0.001 below the fit of about 0.09; both are
    // clamped to the limit rather than ignored.
    EXPECT_DOUBLE_EQ(viewer->zoomScale(), viewer->maximumZoomScale());
    EXPECT_EQ(viewer->imageFrame().topLeft(), QPointF(0, 0));
    viewer->setZoomScale(0.001);
    EXPECT_DOUBLE_EQ(viewer->zoomScale(), fit);

    // A new size fits afresh.
    viewer->setZoomScale(1);
    // The scale was set to 1 just before, so a viewer that merely kept its scale would fail. With
    // the sides swapped the height may become the tighter side, hence the minimum of both ratios
    // again.
    m_window->resize(667, 375);
    QApplication::processEvents();
    const QSizeF turned = viewer->scrollView()->size();
    EXPECT_DOUBLE_EQ(viewer->zoomScale(), std::min(turned.width() / 4000, turned.height() / 3000));
}

// A picture smaller than the frame both ways has minimum and maximum 1, which leaves no room for
// zooming.
TEST_F(ImageEditorBaseTest, ASmallPictureStaysAtItsSizeInTheMiddle)
{
    ImageEditorBaseViewController *viewer = open(photo(120, 90), QString());
    ASSERT_NE(viewer, nullptr);
    const QSizeF frame = viewer->scrollView()->size();
    EXPECT_DOUBLE_EQ(viewer->zoomScale(), 1);
    EXPECT_DOUBLE_EQ(viewer->maximumZoomScale(), 1);
    viewer->setZoomScale(3);
    EXPECT_DOUBLE_EQ(viewer->zoomScale(), 1) << "cannot be zoomed";
    const QRectF shown = viewer->imageFrame();
    EXPECT_EQ(shown.size(), QSizeF(120, 90));
    // Centring can give half points, such as (375 - 120) / 2 = 127.5, while widgets stand on whole
    // ones; hence the tolerance of 1.
    EXPECT_NEAR(shown.x(), (frame.width() - 120) / 2, 1);
    EXPECT_NEAR(shown.y(), (frame.height() - 90) / 2, 1);

    // Without a picture nothing is fitted.
    auto *empty = new ImageEditorBaseViewController;
    // Pushed directly instead of through the route, because the case needs a viewer that was never
    // given an image.
    m_navigation->pushViewController(empty, false);
    QApplication::processEvents();
    EXPECT_TRUE(empty->imageView()->image().isNull());
    // With no picture there are no limits to compute, and the scale must stay at 1 instead of
    // taking the 2.
    empty->setZoomScale(2);
    EXPECT_DOUBLE_EQ(empty->zoomScale(), 1);
}
