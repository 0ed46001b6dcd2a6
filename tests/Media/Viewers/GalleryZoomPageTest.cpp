#include "Media/Viewers/GalleryZoomPage.h"

#include "../../Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include <QPainter>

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
    page->doubleTapAt({230, 275}); // on the hut
    EXPECT_NEAR(page->zoomScale(), 2 * 320.0 / 1200, 1e-9);
    testing_support::renderToPng(ground, QStringLiteral("Media/GalleryZoomPage-zoomed"));
}
