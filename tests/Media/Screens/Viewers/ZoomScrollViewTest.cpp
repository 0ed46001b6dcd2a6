/*
 * Tests one page of a picture browser: how it fits a picture, where taps and pinches take its
 * zoom, and what it tells its delegate. The fixture puts the page in a window and makes a counting
 * delegate listen to it. Some tests call the tap handlers directly and read the result at once,
 * while another sends input through the window so that the recognizers and their waiting times
 * take part. The timed steps there need platform::Clock moved on before the outcome is read.
 */
#include "Media/Screens/Viewers/ZoomScrollView.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include <memory>

using platform::Clock;

namespace {

// The expected frames and offsets below are worked out from this size, so changing it means
// working them out again.
const QSize kZoomTestPage(320, 568);

// A ridge over a lake with a grid, so that a zoomed part is recognisable.
QImage zoomTestPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(150, 200, 240));
    QPainter painter(&image);
    painter.fillRect(QRectF(0, size.height() * 0.6, size.width(), size.height() * 0.4), QColor(40, 90, 160));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 110, 70));
    painter.drawPolygon(QPolygonF({QPointF(0, size.height() * 0.6), QPointF(size.width() * 0.4, size.height() * 0.15),
                                   QPointF(size.width() * 0.8, size.height() * 0.6)}));
    painter.setPen(QPen(QColor(250, 250, 250), std::max(2, size.width() / 300)));
    // The step is held to at least 1 because width / 10 is 0 for a picture under ten pixels wide,
    // and the loop would then not end.
    for (int x = 0; x < size.width(); x += std::max(1, size.width() / 10))
        painter.drawLine(x, 0, x, size.height());
    return image;
}

// Counts the reports and keeps the zoom scale seen during the last single tap, which shows whether
// the zoom-out was over when the report came.
struct TapCounter : ZoomScrollViewDelegate
{
    void singleTap(ZoomScrollView *page) override
    {
        ++singles;
        zoomAtSingle = page->zoomScale();
    }
    void doubleTap(ZoomScrollView *) override { ++doubles; }
    int singles = 0;
    int doubles = 0;
    double zoomAtSingle = 0;
};

} // namespace

// One browser page alone in a phone-sized window.
class ZoomScrollViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(kZoomTestPage);
        page = new ZoomScrollView(window.get());
        page->setGeometry(QRect(QPoint(), kZoomTestPage));
        page->setTapDelegate(&taps);
        window->show();
    }
    void TearDown() override
    {
        // The page is a child of the window and is deleted with it, while the delegate it points
        // to still exists. The base fixture is taken down after that.
        window.reset();
        UiTest::TearDown();
    }
    // Sends one Ctrl and wheel step, which the page treats as a pinch around the given point in
    // page coordinates. An angle of 120 multiplies the scale by 1.1.
    void wheel(int angle, const QPointF &at)
    {
        QWheelEvent event(at, page->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &event);
    }

    std::unique_ptr<QWidget> window;
    ZoomScrollView *page = nullptr;
    TapCounter taps;
};

// Fitted into the page and centred, never enlarged; the double tap goes in to the maximum
// around the tapped point and back out, and does nothing where both limits are the same.
TEST_F(ZoomScrollViewTest, FitsAndDoubleTapZooms)
{
    struct Case
    {
        const char *why;
        QSize image;
        QRectF fitted;
        double maximum;
        QPointF tap;
        QPointF offsetAfterTap; // the tapped image point back under the finger, within bounds
        int doubleTapReports;
    };
    // For the photo, the fit is 320 / 3000, which makes it 240 high with (568 - 240) / 2 = 164
    // above it. The tap at (160, 284) is on image point (1500, 1125), so at scale 1.5 the offset
    // is (2090, 1403.5). The panorama at its maximum is about 352 by 18, still lower than the
    // page, so its vertical offset stays 0.
    const Case cases[] = {
        {"a photo larger than the page fits its width", {3000, 2250}, {0, 164, 320, 240}, 1.5, {160, 284},
         {1500 * 1.5 - 160, 1125 * 1.5 - 284}, 2},
        {"a panorama fits its width; zooming in stops at its own height", {2000, 100}, {0, 276, 320, 16},
         100.0 / 568, {0, 284}, {0, 0}, 2},
        {"a small picture keeps its own size and does not zoom", {200, 300}, {60, 134, 200, 300}, 1, {160, 284},
         {0, 0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the counts in place; the page keeps pointing at the same delegate object.
        taps = {};
        page->displayImage(zoomTestPicture(c.image), false);
        const double fit = c.fitted.width() / c.image.width();
        EXPECT_NEAR(page->zoomScale(), fit, 1e-9);
        EXPECT_NEAR(page->maximumZoomScale(), c.maximum, 1e-6);
        EXPECT_EQ(page->currentRect(), c.fitted);
        EXPECT_EQ(QRectF(page->imageView()->geometry()), c.fitted.toAlignedRect());
        EXPECT_FALSE(page->isScrollEnabled()) << "a fitted page leaves drags to the pager";

        page->handleDoubleTap(c.tap);
        EXPECT_NEAR(page->zoomScale(), c.maximum, 1e-6);
        EXPECT_NEAR(page->contentOffset().x(), c.offsetAfterTap.x(), 0.5);
        EXPECT_NEAR(page->contentOffset().y(), c.offsetAfterTap.y(), 0.5);
        // Where both limits are equal the double tap changes nothing, so scrolling stays off and
        // no report is expected.
        EXPECT_EQ(page->isScrollEnabled(), c.doubleTapReports > 0);

        page->handleDoubleTap(c.tap);
        EXPECT_NEAR(page->zoomScale(), fit, 1e-9) << "the second double tap goes back to the fit";
        EXPECT_EQ(page->contentOffset(), QPointF(0, 0));
        EXPECT_EQ(taps.doubles, c.doubleTapReports);
        EXPECT_EQ(taps.singles, 0);
    }
}

// A single tap on a zoomed picture first zooms out; the owner hears of it only once that
// zoom is over, and a fitted picture reports at once.
TEST_F(ZoomScrollViewTest, SingleTapOnAZoomedPictureReportsAfterZoomingOut)
{
    page->displayImage(zoomTestPicture({3000, 2250}), false);
    page->handleSingleTap();
    EXPECT_EQ(taps.singles, 1) << "fitted: told at once";

    page->handleDoubleTap({100, 300});
    // Without a zoomed picture the next tap would report at once and the rest of the test would
    // prove nothing.
    ASSERT_GT(page->zoomScale(), page->minimumZoomScale());
    // Animations must run here, so that there is a time between the tap and the end of the
    // zoom-out in which the delegate has heard nothing.
    platform::Animation::setEnabled(true);
    page->handleSingleTap();
    EXPECT_TRUE(page->tapToClose());
    EXPECT_EQ(taps.singles, 1) << "not while the zoom-out runs";
    EXPECT_TRUE(testing_support::waitUntil([&] { return taps.singles == 2; }));
    // The switch is static and not tied to this page, so it is put back once the animated part is
    // done.
    platform::Animation::setEnabled(false);
    EXPECT_FALSE(page->tapToClose());
    EXPECT_NEAR(taps.zoomAtSingle, page->minimumZoomScale(), 1e-9) << "told after the zoom ended";
    EXPECT_FALSE(page->isScrollEnabled());
}

// The real recognizers: a double click zooms, one tap waits for the double-tap time, a pinch
// zooms around the fingers and springs back into the limits, and a zoomed picture pans.
TEST_F(ZoomScrollViewTest, TapsPinchAndPanThroughTheRecognizers)
{
    page->displayImage(zoomTestPicture({3000, 2250}), false);
    const double fit = page->minimumZoomScale();

    ui_testing::doubleTap(window.get(), {160, 284}, 0.05);
    EXPECT_NEAR(page->zoomScale(), 1.5, 1e-9);
    // Leaves time for a single tap still pending from the first click to be reported wrongly.
    Clock::advance(1);
    EXPECT_EQ(taps.singles, 0) << "the first of two taps is no single tap";
    EXPECT_EQ(taps.doubles, 1);

    // Zoomed in: a drag pans the picture.
    const QPointF before = page->contentOffset();
    // The finger goes left and up, so both offsets grow; the zoom around the middle left room on
    // both axes.
    ui_testing::drag(window.get(), {200, 300}, {120, 200});
    EXPECT_GT(page->contentOffset().x(), before.x());
    EXPECT_GT(page->contentOffset().y(), before.y());

    ui_testing::tap(window.get(), {160, 284});
    EXPECT_EQ(taps.singles, 0);
    // Only when the double-tap time has run out is the tap known to be single; it then zooms out
    // and reports.
    Clock::advance(platform::TapGestureRecognizer::multiTapInterval() + 0.01);
    EXPECT_EQ(taps.singles, 1);
    EXPECT_NEAR(page->zoomScale(), fit, 1e-9);

    wheel(120, {160, 284});
    EXPECT_NEAR(page->zoomScale(), fit * 1.1, 1e-9);
    Clock::advance(platform::PinchGestureRecognizer::kWheelPause + 0.01);
    EXPECT_NEAR(page->zoomScale(), fit * 1.1, 1e-9) << "inside the limits it stays";
    EXPECT_TRUE(page->isScrollEnabled());

    // Forty steps of 1.1 multiply the scale by about 45, far past 1.5 from here, and the same
    // number down goes far below the fit.
    for (int i = 0; i < 40; ++i)
        wheel(120, {160, 284});
    Clock::advance(platform::PinchGestureRecognizer::kWheelPause + 0.01);
    EXPECT_NEAR(page->zoomScale(), 1.5, 1e-9) << "past the maximum it springs back";
    for (int i = 0; i < 40; ++i)
        wheel(-120, {160, 284});
    Clock::advance(platform::PinchGestureRecognizer::kWheelPause + 0.01);
    EXPECT_NEAR(page->zoomScale(), fit, 1e-9) << "below the fit it springs back";
    EXPECT_FALSE(page->isScrollEnabled());
}

TEST_F(ZoomScrollViewTest, DeleteAnimationShrinksThePictureAway)
{
    page->displayImage(zoomTestPicture({3000, 2250}), false);
    bool finished = false;
    page->removeZoomView([&](bool done) { finished = done; });
    // The callback is expected to have run before removeZoomView returns, so there is no waiting
    // here.
    EXPECT_TRUE(finished);
    EXPECT_LT(page->imageView()->width(), 2);
    // The fitted picture is 240 high from y 164, so its middle is (160, 284) and must stay there
    // while the size goes to almost nothing.
    const QPointF middle = page->frameInContent(page->imageView()).center();
    EXPECT_NEAR(middle.x(), 160, 0.5) << "it shrinks about its own middle";
    EXPECT_NEAR(middle.y(), 284, 0.5);
    page->reset();
    EXPECT_EQ(page->imageView()->geometry(), QRect(0, 164, 320, 240)) << "shown again, fitted";
}
