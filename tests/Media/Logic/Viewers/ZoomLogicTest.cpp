#include "Media/Logic/Viewers/ZoomLogic.h"

#include <gtest/gtest.h>

using namespace zoom_logic;

namespace {
const QSizeF kPhonePage(320, 568);
}

// Limits of a browser page: fitted, never enlarged, zoom in up to 1.5 or the image's pixels.
TEST(ZoomLogicTest, BrowserLimitsFitWithoutEnlarging)
{
    struct Case
    {
        QSizeF image;
        double minimum;
        double maximum;
    };
    const Case cases[] = {
        {{3000, 2250}, 320.0 / 3000, 1.5},
        {{2000, 100}, 0.16, 100.0 / 568},
        {{200, 300}, 1, 1},   // smaller than the page: its own size
        {{640, 1136}, 0.5, 1.5}, // twice the page: the 1.5 cap wins
        {{400, 400}, 0.8, 0.8}, // zoom-in limit below the fit stays at the fit
    };
    for (const Case &c : cases) {
        const Limits limits = browserLimits(kPhonePage, c.image);
        EXPECT_NEAR(limits.minimum, c.minimum, 1e-4) << c.image.width() << "x" << c.image.height();
        EXPECT_NEAR(limits.maximum, c.maximum, 1e-4) << c.image.width() << "x" << c.image.height();
    }
    EXPECT_DOUBLE_EQ(browserLimits(kPhonePage, {}).minimum, 1); // no image: nothing to fit
}

TEST(ZoomLogicTest, BrowserDoubleTapCyclesAndSmallImagesStayPut)
{
    const Limits big = browserLimits(kPhonePage, {3000, 2250});
    double scale = big.minimum;
    scale = browserDoubleTapTarget(big, scale);
    EXPECT_DOUBLE_EQ(scale, 1.5);
    scale = browserDoubleTapTarget(big, scale);
    EXPECT_DOUBLE_EQ(scale, big.minimum);
    EXPECT_DOUBLE_EQ(browserDoubleTapTarget(big, 1.7), 1.0); // bouncing above the maximum

    const Limits small = browserLimits(kPhonePage, {200, 300});
    EXPECT_DOUBLE_EQ(browserDoubleTapTarget(small, 1), 1);

    const QRectF rect = zoomRect(kPhonePage, 2, {100, 200});
    EXPECT_EQ(rect, QRectF(20, 58, 160, 284));
}

TEST(ZoomLogicTest, CentringKeepsSmallImagesInTheMiddleAndLargeOnesAtTheOrigin)
{
    EXPECT_EQ(centredRect(kPhonePage, {200, 300}, 1), QRectF(60, 134, 200, 300));
    EXPECT_EQ(centredRect(kPhonePage, {3000, 2250}, 0.5), QRectF(0, 0, 1500, 1125));
    EXPECT_EQ(centredRect(kPhonePage, {2000, 100}, 0.16), QRectF(0, 276, 320, 16));
}

// A gallery photo is enlarged to fit and zooms in doubling steps up to four times the fit.
TEST(ZoomLogicTest, GalleryTapsStepThroughTheZoom)
{
    const Limits limits = galleryLimits({320, 480}, {100, 100});
    EXPECT_DOUBLE_EQ(limits.minimum, 3.2);
    EXPECT_DOUBLE_EQ(limits.maximum, 12.8);
    double scale = limits.minimum;
    for (const double expected : {6.4, 12.8, 3.2}) {
        scale = galleryDoubleTapTarget(limits, scale);
        EXPECT_DOUBLE_EQ(scale, expected);
    }
    EXPECT_DOUBLE_EQ(galleryTwoFingerTapTarget(limits, 12.8), 6.4);
    EXPECT_DOUBLE_EQ(galleryTwoFingerTapTarget(limits, 4), 3.2);
    EXPECT_DOUBLE_EQ(galleryLimits({320, 480}, {}).minimum, 0.25); // no photo yet

    QPointF mapped;
    const QRectF frame(0, 80, 320, 320);
    const QRectF bounds(0, 0, 100, 100);
    EXPECT_FALSE(mapTapBesidePhoto({50, 200}, frame, bounds, 3.2, &mapped)); // on the photo
    ASSERT_TRUE(mapTapBesidePhoto({160, 460}, frame, bounds, 3.2, &mapped));
    EXPECT_EQ(mapped, QPointF(50, 100)); // clamped to the photo's lower edge
}
