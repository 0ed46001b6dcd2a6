/*
 * Checks scaling, cropping, orientation, rotation, corner rounding and snapshots of images on
 * small bitmaps painted in plain colours. The helpers build those bitmaps with a known colour
 * layout, so one sampled pixel tells which part of the source ended up there. Sizes are compared
 * in pixels or in points, depending on whether the device pixel ratio matters to the check. Where
 * an image should be handed back untouched, equal cache keys show that no new bitmap was drawn.
 */
#include "Base/Images/ImageEdit.h"
#include "Controls/Images/ImageExtension.h"
#include "Base/Images/ImageResize.h"
#include "Base/Images/ImageScaling.h"

#include "Controls/Style/ControlsTest.h"

#include <QPainter>
#include <QWidget>

namespace {

// The format has an alpha channel, and the opaque fill makes transparent pixels in a result stand
// for area the function left undrawn.
QImage filled(int w, int h, const QColor &color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Left half red, right half blue.
QImage halves(int w, int h)
{
    QImage image = filled(w, h, Qt::blue);
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is returned.
    QPainter(&image).fillRect(0, 0, w / 2, h, Qt::red);
    return image;
}

// Red top-left quadrant on blue.
QImage marked(int w, int h)
{
    QImage image = filled(w, h, Qt::blue);
    QPainter(&image).fillRect(0, 0, w / 2, h / 2, Qt::red);
    return image;
}

// Positions are raw pixels, whatever device pixel ratio the image carries.
QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

TEST(ImageScaling, ShorterSideLimit)
{
    struct LimitCase { QSize size; double limit; QSize want; const char *why; };
    // 600 × 400 is scaled by 300 / 400 = 0.75 to 450 × 300. For 200 × 800 the shorter side counts,
    // so the 800 is left alone.
    const LimitCase cases[] = {
        {{600, 400}, 300, {450, 300}, "the shorter height comes down to the limit"},
        {{200, 800}, 300, {200, 800}, "a side already within the limit keeps the image"},
        {{400, 400}, 300, {300, 300}, "a square"},
    };
    for (const LimitCase &c : cases)
        EXPECT_EQ(ImageScaling::resizeByShorterSideLimit(filled(c.size.width(), c.size.height(), Qt::red), c.limit).size(),
                  c.want)
            << c.why;
}

TEST(ImageScaling, ProportionalFillCutsAndFitCentres)
{
    const QImage image = halves(200, 100);
    // Filling takes the larger of 100 / 200 and 100 / 100, so the picture keeps its scale and
    // loses 50 pixels on either side. Canvas x 25 is then source x 75, still red, and 75 is source
    // x 125, blue.
    const QImage fill = ImageScaling::imageByScalingProportionallyToMinimumSize(image, QSizeF(100, 100));
    ASSERT_EQ(fill.size(), QSize(100, 100));
    EXPECT_EQ(fill.devicePixelRatio(), 1);
    // Drawn at 200 × 100 from x = -50: the middle of the picture shows.
    EXPECT_EQ(at(fill, 25, 50), QColor(Qt::red));
    EXPECT_EQ(at(fill, 75, 50), QColor(Qt::blue));

    // Fitting takes the smaller factor, 0.5, which leaves bands of 25 pixels above and below.
    const QImage fit = ImageScaling::imageByScalingProportionallyToSize(image, QSizeF(100, 100));
    ASSERT_EQ(fit.size(), QSize(100, 100));
    // Drawn at 100 × 50 from y = 25, transparent above and below.
    EXPECT_EQ(at(fit, 50, 10).alpha(), 0);
    EXPECT_EQ(at(fit, 50, 90).alpha(), 0);
    EXPECT_EQ(at(fit, 25, 50), QColor(Qt::red));
    EXPECT_EQ(at(fit, 75, 50), QColor(Qt::blue));

    const QImage square = filled(80, 80, Qt::green);
    // A square source keeps its own size whatever is asked for; the 2 : 1 source takes the
    // requested one.
    EXPECT_EQ(ImageScaling::imageByScalingProportionallyToDifferenceSize(square, QSizeF(10, 10)).size(), QSize(80, 80));
    EXPECT_EQ(ImageScaling::imageByScalingProportionallyToDifferenceSize(image, QSizeF(10, 10)).size(), QSize(10, 10));
}

TEST(ImageScaling, WidthLimitNeverEnlarges)
{
    EXPECT_EQ(ImageScaling::imageByScalingToWidth(filled(160, 90, Qt::red), 320).deviceIndependentSize(), QSizeF(160, 90));
    // 320 / 640 = 0.5, so the height goes from 480 to 240. A width of 0, as in the next check,
    // means no scaling.
    EXPECT_EQ(ImageScaling::imageByScalingToWidth(filled(640, 480, Qt::red), 320).deviceIndependentSize(), QSizeF(320, 240));
    EXPECT_EQ(ImageScaling::imageByScalingToWidth(filled(640, 480, Qt::red), 0).size(), QSize(640, 480));
    EXPECT_TRUE(ImageScaling::imageByScalingToSize(QImage(), QSizeF(10, 10)).isNull()) << "nothing to scale";
    EXPECT_TRUE(ImageScaling::imageByScalingToSize(filled(4, 4, Qt::red), QSizeF(0, 10)).isNull()) << "no canvas";
}

TEST(ImageScaling, CropsKeepTheirScale)
{
    QImage retina = halves(200, 100);
    retina.setDevicePixelRatio(2); // 100 × 50 points
    // The rectangle is in points: x from 40 to 60 is pixels 80 to 120. The colour border at source
    // pixel 100 therefore falls at x 20 of the part, between the two samples.
    const QImage part = ImageScaling::imageAtRect(retina, QRectF(40, 0, 20, 50));
    EXPECT_EQ(part.devicePixelRatio(), 2);
    EXPECT_EQ(part.size(), QSize(40, 100));
    EXPECT_EQ(at(part, 10, 50), QColor(Qt::red));
    EXPECT_EQ(at(part, 30, 50), QColor(Qt::blue));
    EXPECT_EQ(ImageScaling::crop(retina, QRectF(0, 0, 30, 20)).deviceIndependentSize(), QSizeF(30, 20));
}

TEST(ImageResize, SidewaysPhotoComesOutUpright)
{
    // A photo held upright: stored 400 × 300, seen 300 × 400.
    const QImage photo = marked(400, 300);
    // The target size is given along the stored axes, so 100 × 75 comes out as 75 × 100 once the
    // photo is turned.
    const QImage out = ImageResize::resizedImageToSize(photo, ImageOrientation::Right, QSize(100, 75));
    ASSERT_EQ(out.size(), QSize(75, 100));
    EXPECT_EQ(out.devicePixelRatio(), 1);
    // Turned a quarter clockwise, the stored top-left is seen at the top right.
    EXPECT_EQ(at(out, 70, 5), QColor(Qt::red));
    EXPECT_EQ(at(out, 5, 5), QColor(Qt::blue));
    EXPECT_EQ(at(out, 70, 95), QColor(Qt::blue));

    EXPECT_EQ(ImageResize::resizedImageToSize(photo, ImageOrientation::Up, QSize(400, 300)).cacheKey(), photo.cacheKey())
        << "the same size gives the photo itself";
    // An orientation value that matches no known case gives a null image.
    EXPECT_TRUE(ImageResize::resizedImageToSize(photo, ImageOrientation(9), QSize(10, 10)).isNull());
}

TEST(ImageResize, FitIntoABox)
{
    const QImage image = filled(500, 400, Qt::red);
    EXPECT_EQ(ImageResize::resizedImageToFitInSize(image, ImageOrientation::Up, QSizeF(1000, 1000), false).size(), QSize(500, 400));
    // With enlarging allowed the factor is the smaller of 1000 / 500 and 1000 / 400, so 2; without
    // it the image stays as it is.
    EXPECT_EQ(ImageResize::resizedImageToFitInSize(image, ImageOrientation::Up, QSizeF(1000, 1000), true).size(), QSize(1000, 800));
    // The height decides here: 100 / 400 = 0.25 against 250 / 500 = 0.5.
    EXPECT_EQ(ImageResize::resizedImageToFitInSize(image, ImageOrientation::Up, QSizeF(250, 100), false).size(), QSize(125, 100));
    // Seen 400 × 500; fitted into 100 × 200 it is 100 × 125.
    EXPECT_EQ(ImageResize::resizedImageToFitInSize(image, ImageOrientation::Left, QSizeF(100, 200), false).size(), QSize(100, 125));
}

TEST(ImageEdit, EveryOrientationTurnsUpright)
{
    // A 3 × 2 bitmap whose pixels all differ; which stored pixels are seen first on the top row.
    QImage bitmap(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bitmap.setPixel(x, y, qRgb(x * 100, y * 100, 50));
    auto stored = [&](int x, int y) { return bitmap.pixel(x, y); };
    // The seen size tells whether the axes were swapped, the first pixel which stored corner comes
    // to the top left, and the second in which direction the top row runs. For Right the stored
    // bottom left (0, 1) comes first and (0, 0) above it follows, which is a clockwise quarter
    // turn.
    struct TurnCase { ImageOrientation orientation; QSize seen; QPoint first, second; const char *name; };
    const TurnCase cases[] = {
        {ImageOrientation::Down, {3, 2}, {2, 1}, {1, 1}, "down"},
        {ImageOrientation::Left, {2, 3}, {2, 0}, {2, 1}, "left"},
        {ImageOrientation::Right, {2, 3}, {0, 1}, {0, 0}, "right"},
        {ImageOrientation::UpMirrored, {3, 2}, {2, 0}, {1, 0}, "up mirrored"},
        {ImageOrientation::DownMirrored, {3, 2}, {0, 1}, {1, 1}, "down mirrored"},
        {ImageOrientation::LeftMirrored, {2, 3}, {0, 0}, {0, 1}, "left mirrored"},
        {ImageOrientation::RightMirrored, {2, 3}, {2, 1}, {2, 0}, "right mirrored"},
    };
    for (const TurnCase &c : cases) {
        const QImage upright = ImageEdit::fixOrientation(bitmap, c.orientation);
        ASSERT_EQ(upright.size(), c.seen) << c.name;
        EXPECT_EQ(upright.pixel(0, 0), stored(c.first.x(), c.first.y())) << c.name;
        EXPECT_EQ(upright.pixel(1, 0), stored(c.second.x(), c.second.y())) << c.name;
    }
    EXPECT_EQ(ImageEdit::fixOrientation(bitmap, ImageOrientation::Up).cacheKey(), bitmap.cacheKey());
}

TEST(ImageEdit, RotationIsClockwiseOnItsOwnCanvas)
{
    const QImage out = ImageEdit::imageRotatedByDegrees(marked(100, 100), 90);
    ASSERT_EQ(out.size(), QSize(100, 100));
    EXPECT_EQ(at(out, 75, 25), QColor(Qt::red));
    EXPECT_EQ(at(out, 25, 25), QColor(Qt::blue));
    // Turned about its centre, the 100 × 40 bar covers x from 30 to 70 and is cut to the 40-pixel
    // height, so x 5 is empty and x 50 is red.
    const QImage wide = ImageEdit::imageRotatedByDegrees(filled(100, 40, Qt::red), 90);
    ASSERT_EQ(wide.size(), QSize(100, 40));
    EXPECT_EQ(at(wide, 5, 20).alpha(), 0) << "what leaves the canvas is cut, the rest stays empty";
    EXPECT_EQ(at(wide, 50, 20), QColor(Qt::red));
}

TEST(ImageExtension, RoundedCorners)
{
    const QImage square = filled(40, 40, Qt::red);
    // Without a radius the corners are cut far enough to clear (1, 1), while the middle of an edge
    // is still covered.
    const QImage disc = ImageExtension::createRoundedRectImage(square);
    ASSERT_EQ(disc.size(), QSize(40, 40));
    EXPECT_EQ(at(disc, 1, 1).alpha(), 0);
    EXPECT_EQ(at(disc, 20, 20), QColor(Qt::red));
    EXPECT_EQ(at(disc, 20, 1), QColor(Qt::red)) << "the edge's middle stays";
    const QImage plain = ImageExtension::createRoundedRectImage(square, 0);
    EXPECT_EQ(at(plain, 0, 0), QColor(Qt::red)) << "radius 0 keeps square corners";
    // Fractional sizes are cut down, not rounded: 20.7 becomes 20.
    EXPECT_EQ(ImageExtension::createRoundedRectImage(square, QSizeF(20.7, 10.2), 3).size(), QSize(20, 10));
}

TEST(ImageExtension, MissingResourcesGiveNoImage)
{
    EXPECT_TRUE(ImageExtension::imageWithName(QStringLiteral("no-such-picture.png")).isNull());
    EXPECT_TRUE(ImageExtension::imageWithNameType(QStringLiteral("no-such-picture")).isNull());
    EXPECT_TRUE(ImageExtension::imageWithName(QStringLiteral("../network/DesKeys.json")).isNull());
}

// Gives the test its own suite name while keeping the fixture's window, which the widget below
// needs as its parent.
class ImageSnapshot : public ControlsTest {};

TEST_F(ImageSnapshot, ViewsAndPicturesOverPictures)
{
    QWidget view(window.get());
    view.setGeometry(0, 0, 60, 40);
    // A plain child widget paints no background of its own without this, and the palette's green
    // would be absent from the snapshot.
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::green);
    view.setPalette(palette);
    const QImage snapshot = ImageExtension::imageFromView(&view);
    EXPECT_EQ(snapshot.deviceIndependentSize(), QSizeF(60, 40));
    EXPECT_EQ(snapshot.pixelColor(30, 20), QColor(Qt::green));

    // The 2 × 2 picture is stretched over x and y from 10 to 30, so (20, 20) lies in it and (40,
    // 40) outside.
    const QImage over = ImageExtension::drawImage(filled(2, 2, Qt::red), filled(50, 50, Qt::blue), QRectF(10, 10, 20, 20));
    EXPECT_EQ(over.deviceIndependentSize(), QSizeF(50, 50));
    EXPECT_EQ(over.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(over.pixelColor(40, 40), QColor(Qt::blue));
}
