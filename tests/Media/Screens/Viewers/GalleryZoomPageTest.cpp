/*
 * Drives a zoomable photo page through fitting, double taps, pinches, drags and swipes, and checks
 * the scale and offset it ends with. The page takes its photo from displayImage; the gestures then
 * change zoomScale and contentOffset, which are compared with values worked out from the page and
 * photo sizes. Gesture timing follows platform::Clock, so the gesture test moves that clock by
 * hand before it reads a result that depends on a pause.
 */
#include "Media/Screens/Viewers/GalleryZoomPage.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// A trail map like photo: meadow, a path and a hut, so a zoomed page shows where it went.
QImage meadow(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(110, 170, 90));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 180, 130), size.width() / 40.0));
    painter.drawLine(QPointF(0, size.height()), QPointF(size.width(), 0));
    // The hut spans 60 to 80 percent of both sides: x 720 to 960 and y 540 to 720 in a 1200 by 900
    // photo.
    painter.fillRect(QRectF(size.width() * 0.6, size.height() * 0.6, size.width() * 0.2, size.height() * 0.2),
                     QColor(150, 60, 40));
    return image;
}

} // namespace

class GalleryZoomPageTest : public UiTest
{
};

// Small photos are enlarged to fit; double taps double up to four times the fit, then fit.
TEST_F(GalleryZoomPageTest, DoubleTapsStepAndResizeKeepsOrRefits)
{
    GalleryZoomPage page;
    page.resize(320, 480);
    page.show(); // resize events reach shown pages only
    page.displayImage(QImage());
    EXPECT_TRUE(page.image().isNull());
    page.displayImage(meadow({100, 100}));
    // The fit is the smaller of 320 / 100 and 480 / 100, and the maximum is four times that.
    EXPECT_DOUBLE_EQ(page.zoomScale(), 3.2);
    EXPECT_DOUBLE_EQ(page.limits().maximum, 12.8);
    for (const double expected : {6.4, 12.8, 3.2}) {
        page.doubleTapAt({160, 240});
        EXPECT_DOUBLE_EQ(page.zoomScale(), expected);
    }

    page.resize(480, 320); // fitted: fits again
    EXPECT_DOUBLE_EQ(page.zoomScale(), 3.2);
    page.doubleTapAt({240, 160});
    page.resize(320, 480); // zoomed: keeps its scale
    EXPECT_DOUBLE_EQ(page.zoomScale(), 6.4);

    page.showLoadProgress(0.123f);
    EXPECT_TRUE(page.showsProgress());
    EXPECT_EQ(page.progressText(), QStringLiteral("12.3%"));
    page.prepareForReuse();
    EXPECT_FALSE(page.showsProgress());
    EXPECT_TRUE(page.image().isNull());
}

TEST_F(GalleryZoomPageTest, Pictures)
{
    QWidget ground;
    ground.resize(320, 480);
    ground.setAutoFillBackground(true);
    QPalette palette = ground.palette();
    palette.setColor(QPalette::Window, Qt::black);
    ground.setPalette(palette);
    auto *page = new GalleryZoomPage(&ground);
    page->resize(320, 480);
    page->displayImage(meadow({1200, 900}));
    page->showLoadProgress(0.42f);
    testing_support::renderToPng(ground, QStringLiteral("Media/GalleryZoomPage-fitted"));
    page->hideProgress();
    // The fitted photo is 240 high and starts at y 120, so this tap lands on image point (862.5,
    // 581).
    page->doubleTapAt({230, 275}); // on the hut
    EXPECT_NEAR(page->zoomScale(), 2 * 320.0 / 1200, 1e-9);
    testing_support::renderToPng(ground, QStringLiteral("Media/GalleryZoomPage-zoomed"));
}

// A pinch zooms around the fingers, a drag pans the zoomed photo, and a swipe over the fitted
// photo asks for the neighbouring page; a swipe over a zoomed one only pans.
TEST_F(GalleryZoomPageTest, PinchPanAndSwipe)
{
    QWidget window;
    window.resize(320, 480);
    auto *page = new GalleryZoomPage(&window);
    page->resize(320, 480);
    window.show();
    page->displayImage(meadow({1200, 900}));
    QList<int> steps;
    page->swiped = [&](int step) { steps.append(step); };
    const double fit = 320.0 / 1200;

    const QPointF fingers(200, 240);
    // The fitted photo starts 120 below the page top, so the fingers lie over image point (200,
    // 120) / fit = (750, 450).
    const QPointF underFingers = (fingers - QPointF(0, (480 - 900 * fit) / 2)) / fit;
    auto pinch = [&](int angle) {
        QWheelEvent event(fingers, page->mapToGlobal(fingers), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &event);
    };
    for (int i = 0; i < 8; ++i)
        pinch(120);
    // A wheel has no release event; the pinch counts as over once the clock has passed the pause.
    platform::Clock::advance(platform::PinchGestureRecognizer::kWheelPause + 0.01);
    const double zoomed = fit * std::pow(1.1, 8);
    EXPECT_NEAR(page->zoomScale(), zoomed, 1e-9);
    EXPECT_NEAR(page->contentOffset().x(), underFingers.x() * zoomed - fingers.x(), 1e-6)
        << "the point under the fingers stays there";
    EXPECT_TRUE(page->isZoomedIn());

    const QPointF before = page->contentOffset();
    // The finger moves by (-100, -50), so the offset should grow by (100, 50). Across there is
    // room, from about 229 to 329 of 366. Down, 17 + 50 exceeds the limit of about 34, hence the
    // clamp in the check below.
    ui_testing::drag(&window, {250, 300}, {150, 250});
    EXPECT_NEAR(page->contentOffset().x(), before.x() + 100, 1e-6);
    EXPECT_NEAR(page->contentOffset().y(), std::clamp(before.y() + 50, 0.0, 900 * zoomed - 480), 1e-6);
    EXPECT_TRUE(steps.isEmpty()) << "a zoomed photo pans instead of paging";

    // Eight steps went up, so thirty down would end far below the fit if nothing held the scale.
    for (int i = 0; i < 30; ++i)
        pinch(-120);
    platform::Clock::advance(platform::PinchGestureRecognizer::kWheelPause + 0.01);
    EXPECT_DOUBLE_EQ(page->zoomScale(), fit) << "never below the fit";
    platform::Clock::advance(1);
    // A swipe to the left reports step 1 and one to the right reports -1.
    ui_testing::drag(&window, {280, 240}, {60, 240});
    platform::Clock::advance(1);
    ui_testing::drag(&window, {60, 240}, {280, 240});
    EXPECT_EQ(steps, (QList<int>{1, -1}));
    // Gives a tap that was still waiting the time to fire before the scale is read again.
    platform::Clock::advance(1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), fit) << "no tap came of the swipes";
}
