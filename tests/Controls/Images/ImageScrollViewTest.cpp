/*
 * Drives a zoomable picture view with taps, wheel events and resizes, and compares the picture's
 * frame, the scale and the scroll offset with worked values. The fixture shows an 800 × 400
 * picture in a 300 × 400 view with scales from 1 to 2, so a test starts from the fitted frame at
 * scale 1. Frames are read in content coordinates, while taps are given in view coordinates and
 * mapped to the window.
 */
#include "Controls/Images/ASImageScrollView.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

namespace {

QImage landscape()
{
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(QColor(70, 130, 180));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 400, 200), QColor(240, 200, 60));
    painter.fillRect(QRect(400, 200, 400, 200), QColor(54, 166, 108));
    return image;
}

} // namespace

class ImageScrollViewTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        view = new ASImageScrollView(window.get());
        // The bounds have to be set before displayImage, which fits the picture to them; a later
        // resize recentres the fitted frame without fitting it again.
        view->setGeometry(0, 0, 300, 400);
        view->setMinimumZoomScale(1);
        view->setMaximumZoomScale(2);
        view->show();
        view->displayImage(landscape());
    }
    QRectF pictureFrame() const { return view->frameInContent(view->zoomImageView()); }
    // The taps are sent to the window, so the point is mapped out of the view first. Moving the
    // clock on afterwards keeps a following double tap apart from this one.
    void doubleTap(const QPointF &inView)
    {
        const QPointF point = view->mapTo(window.get(), inView);
        ui_testing::doubleTap(window.get(), point);
        platform::Clock::advance(1);
    }

    ASImageScrollView *view = nullptr;
};

TEST_F(ImageScrollViewTest, FitsThePictureAndKeepsItCentredWhileSmaller)
{
    // 800 × 400 into 300 × 400: scaled by 0.375 to 300 × 150, centred vertically.
    EXPECT_EQ(pictureFrame(), QRectF(0, 125, 300, 150));
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1);
    EXPECT_EQ(view->zoomImageView()->palette().color(QPalette::Window), QColor(Qt::black));

    platform::ImageView empty;
    empty.resize(100, 50);
    // (300 − 100) / 2 = 100 and (400 − 50) / 2 = 175.
    EXPECT_EQ(ASImageScrollView::rectForUnzoomView(&empty, QRectF(20, 20, 300, 400)), QRectF(100, 175, 100, 50))
        << "a view without image is centred by its own size, without the rectangle's origin";
    EXPECT_FALSE(testing_support::renderToPng(*view, QStringLiteral("Images/ASImageScrollView-fitted")).isEmpty());
}

TEST_F(ImageScrollViewTest, DoubleTapZoomsInAroundThePointAndBackOut)
{
    // A tap on the yellow quarter, left of the middle: the picture doubles around that point.
    const QPointF tapped(75, 162.5); // picture point (75, 37.5)
    doubleTap(tapped);
    ASSERT_DOUBLE_EQ(view->zoomScale(), 2);
    EXPECT_EQ(pictureFrame().size(), QSizeF(600, 300));
    EXPECT_EQ(view->contentSize(), QSizeF(600, 300));
    // The picture is now 300 high in a 400-high view: centred, and the tapped column in the middle
    // as far as the edge allows.
    EXPECT_EQ(pictureFrame().topLeft(), QPointF(0, 50));
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), 0) << "150 − 150, held at the left edge";
    EXPECT_FALSE(testing_support::renderToPng(*view, QStringLiteral("Images/ASImageScrollView-zoomed")).isEmpty());

    doubleTap(QPointF(250, 200));
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1) << "at the maximum a double tap goes back to the minimum";
    EXPECT_EQ(pictureFrame(), QRectF(0, 125, 300, 150));

    view->setZoomState(false);
    doubleTap(tapped);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1) << "zooming off: the switch does nothing";
    EXPECT_EQ(view->viewForZooming(), nullptr);
}

TEST_F(ImageScrollViewTest, DoubleTapRightOfTheMiddleScrollsToThatSide)
{
    view->switchZoomScaleFromPoint(QPointF(225, 200)); // picture point (225, 75) → 450 zoomed
    ASSERT_DOUBLE_EQ(view->zoomScale(), 2);
    // The zoomed content is 600 wide in a 300-wide view, so 300 is also the largest offset there
    // is.
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), 300) << "450 − 150, the right edge of the content";
}

TEST_F(ImageScrollViewTest, PinchZoomsWithinTheRange)
{
    const auto pinch = [&](int angle) {
        const QPointF local(150, 200);
        // Control turns the wheel into a pinch, and an angle of 120 is one notch, expected to zoom
        // by 1.1. The event goes straight to the view and is handled before sendEvent returns.
        QWheelEvent event(local, view->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    pinch(120);
    EXPECT_NEAR(view->zoomScale(), 1.1, 1e-9);
    EXPECT_NEAR(pictureFrame().width(), 330, 1);
    pinch(120 * 20);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 2) << "held at the maximum";
    // Waiting longer than the wheel pause lets the first pinch end, so zooming out begins as a new
    // gesture from scale 2.
    advance(platform::PinchGestureRecognizer::kWheelPause + 0.1);
    pinch(-120 * 30);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1) << "held at the minimum";
}

TEST_F(ImageScrollViewTest, ResizingKeepsTheZoomAndTheMiddlePoint)
{
    view->resize(400, 300);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1) << "at the minimum it stays at the minimum";
    // (400 − 300) / 2 = 50 and (300 − 150) / 2 = 75. A new fit would have given 400 × 200 instead.
    EXPECT_EQ(pictureFrame(), QRectF(50, 75, 300, 150)) << "centred in the new bounds";

    view->resize(300, 400);
    view->switchZoomScaleFromPoint(QPointF(150, 200));
    ASSERT_DOUBLE_EQ(view->zoomScale(), 2);
    // At scale 2 the middle is content point (300, 200), from a horizontal offset of 150. With a
    // 200-wide view the offset has to become 200 to keep it there.
    const QPointF middleBefore = view->contentOffset() + QPointF(150, 200);
    view->resize(200, 400);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 2);
    EXPECT_EQ(view->contentOffset() + QPointF(100, 200), middleBefore) << "the same picture point in the middle";
}

TEST_F(ImageScrollViewTest, RemovingShrinksThePictureViewThenReports)
{
    QList<bool> finished;
    view->removeZoomViewWithBlock([&](bool done) { finished.append(done); });
    // A list rather than a flag, so a second report would show up too. The block has already run
    // when the call returns.
    EXPECT_EQ(finished, QList<bool>{true});
    EXPECT_TRUE(view->zoomImageView()->geometry().isEmpty());
    platform::ImageView *kept = view->zoomImageView();
    view->displayImage(landscape());
    EXPECT_EQ(view->zoomImageView(), kept) << "the same picture view gets its fitted frame again";
    EXPECT_EQ(pictureFrame(), QRectF(0, 125, 300, 150));
    // Recovering drops the image but leaves the picture view in place.
    view->recoverZoomViewImage();
    EXPECT_TRUE(view->zoomImageView()->image().isNull());
}
