/*
 * Checks QR code images, box blurring, colour fills, sub-images, stretchable images and
 * screenshots. QR codes are judged by reading them back with zbar, so their module pattern may
 * change as long as the text survives. The other checks paint small bitmaps or widgets and compare
 * sizes and single pixels. The blur is tested in two layers: exact means for the convolution, then
 * looser bounds for the function that picks a kernel from a blur strength.
 */
#include "Base/Images/BoxConvolution.h"
#include "Controls/Images/ImageCategory.h"
#include "Base/Images/QRCodeImage.h"

#include "Controls/Style/ControlsTest.h"

#include <QPainter>
#include <QWidget>

#include <zbar.h>

namespace {

// Every QR code zbar finds in the picture, as text.
QStringList decodedQRCodes(const QImage &picture)
{
    using namespace zbar; // its C interface, as C++ sees it
    // Eight-bit grey is the Y800 layout announced to zbar below.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    // QImage pads its rows to a multiple of four bytes, while zbar expects them packed: a
    // 150-pixel row takes 152 bytes in the image. Copying row by row drops the padding.
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    // Switching off all symbologies has to come before switching QR back on, or it would disable
    // that one as well.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
    // No cleanup handler is passed, so zbar does not free the data; the byte array has to outlive
    // the scan.
    zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
    QStringList found;
    // The result is the number of symbols, 0 for none and negative on failure; the last two leave
    // the list empty.
    if (zbar_scan_image(scanner, image) > 0)
        for (const zbar_symbol_t *s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
            found << QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
    // The symbols belong to the image, so their text has been copied into strings before it is
    // destroyed.
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}

QImage filled(int w, int h, const QColor &color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

} // namespace

TEST(QRCodeImage, LinksReadBackAsTheyWereWithHttpsKept)
{
    const QString link = QStringLiteral("https://www.example.com/team/invite?id=4012&code=A1b2");
    const QImage code = QRCodeImage::getQRCodeImageWithString(link, 150, true);
    ASSERT_FALSE(code.isNull());
    // 150 was asked for and 200 comes back, because the width argument has no effect in this
    // overload.
    EXPECT_EQ(code.size(), QSize(200, 200));
    EXPECT_EQ(code.devicePixelRatio(), 1);
    EXPECT_EQ(decodedQRCodes(code), QStringList{link});

    const QString chinese = QStringLiteral("队伍邀请 https://example.com/t/9");
    EXPECT_EQ(decodedQRCodes(QRCodeImage::getQRCodeImageWithString(chinese, 10)), QStringList{chinese}) << "UTF-8 bytes";
    EXPECT_EQ(QRCodeImage::getQRCodeImageWithString(link, 500).size(), code.size()) << "the width is not used";
    EXPECT_TRUE(QRCodeImage::getQRCodeImageWithString(QString(), 200).isNull());
    // The largest QR code holds 2953 bytes, fewer than these 4000.
    EXPECT_TRUE(QRCodeImage::getQRCodeImageWithString(QString(4000, u'x'), 200).isNull()) << "too long for a QR code";
}

TEST(QRCodeImage, IconSitsOnAWhiteSquareAndTheCodeStillReads)
{
    // 100 × 60: only its centred 60 × 60 square, which is red, may show.
    QImage icon = filled(100, 60, Qt::red);
    {
        // The block ends the painter before the icon is handed on.
        QPainter painter(&icon);
        painter.fillRect(0, 0, 20, 60, Qt::green);
        painter.fillRect(80, 0, 20, 60, Qt::blue);
    }
    const QString link = QStringLiteral("https://www.example.com/u/77");
    // The centred square of the icon is x from 20 to 80, which leaves out the green and blue
    // strips. Squeezing in the whole icon instead would put green at the sample point 79.
    const QImage code = QRCodeImage::getQRCodeImageWithString(link, 200, icon, true);
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.deviceIndependentSize(), QSizeF(200, 200));
    // q = 50, e = 75: white from 75 to 125, the icon from 78 to 122.
    const qreal s = code.devicePixelRatio();
    // Sample points are multiplied by the device pixel ratio, since pixelColor counts pixels and
    // the layout is in points.
    EXPECT_EQ(code.pixelColor(int(76 * s), int(100 * s)), QColor(Qt::white));
    EXPECT_EQ(code.pixelColor(int(79 * s), int(100 * s)), QColor(Qt::red));
    EXPECT_EQ(code.pixelColor(int(121 * s), int(100 * s)), QColor(Qt::red));
    // The white square hides 50 × 50 of 200 × 200 points, a sixteenth of the picture, which the
    // code's error correction has to make up for.
    EXPECT_EQ(decodedQRCodes(code), QStringList{link});
}

TEST(BoxConvolution, MeansOfTheBoxWithEdgesRepeated)
{
    QImage source(3, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(0, 0, 0, 255));
    source.setPixel(1, 0, qRgba(90, 9, 0, 255));
    source.setPixel(2, 0, qRgba(255, 255, 30, 255));
    QImage out;
    // Success is the zero value, hence ASSERT_FALSE. The output starts as a null image and is
    // created by the call.
    ASSERT_FALSE(BoxConvolution::convolve(source, out, 3));
    // With a single row, repeating the edges vertically adds the same values again, so the means
    // depend on the three horizontal neighbours alone: (0 + 0 + 90) / 3 = 30.
    EXPECT_EQ(qRed(out.pixel(0, 0)), 30);   // 0, 0, 90
    EXPECT_EQ(qRed(out.pixel(1, 0)), 115);  // 0, 90, 255
    EXPECT_EQ(qRed(out.pixel(2, 0)), 200);  // 90, 255, 255
    EXPECT_EQ(qGreen(out.pixel(0, 0)), 3);  // 0, 0, 9
    EXPECT_EQ(qBlue(out.pixel(2, 0)), 20);  // 0, 30, 30

    // Kernel sizes 4 and 0 have no centre pixel and are refused.
    EXPECT_EQ(BoxConvolution::convolve(source, out, 4), BoxConvolution::InvalidKernelSize);
    EXPECT_EQ(BoxConvolution::convolve(source, out, 0), BoxConvolution::InvalidKernelSize);
    QImage wrongSize(5, 5, QImage::Format_ARGB32);
    // An output that already has a size must match the source; it is refused, not reallocated.
    EXPECT_EQ(BoxConvolution::convolve(source, wrongSize, 3), BoxConvolution::InvalidImageFormat);
}

TEST(ImageCategory, BoxBlurSoftensWithoutAlpha)
{
    struct KernelCase { double blur; int side; };
    // Strengths outside the range, 2.0 and -1, give the same side as 0.5. The sides are odd, as
    // the convolution requires, and strength 0 gives 1, a box of one pixel.
    for (const KernelCase &c : {KernelCase{0.5, 21}, KernelCase{2.0, 21}, KernelCase{-1, 21}, KernelCase{0.26, 11},
                                KernelCase{0, 1}})
        EXPECT_EQ(ImageCategory::boxKernelSize(c.blur), c.side) << c.blur;

    QImage sharp = filled(80, 40, Qt::black);
    QPainter(&sharp).fillRect(40, 0, 40, 40, Qt::white);
    sharp.setDevicePixelRatio(2);
    const QImage blurred = ImageCategory::boxblurImageWithBlur(sharp, 0.25);
    ASSERT_FALSE(blurred.isNull());
    EXPECT_EQ(blurred.size(), QSize(80, 40));
    // The pixel size is kept but the ratio of 2 is not, so the result measures twice as many
    // points each way.
    EXPECT_EQ(blurred.devicePixelRatio(), 1);
    EXPECT_FALSE(blurred.hasAlphaChannel());
    // Column 40 is the first white one, 255 before blurring; a value between the bounds shows that
    // both sides were mixed.
    const int edge = qGray(blurred.pixel(40, 20));
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
    EXPECT_LT(qGray(blurred.pixel(2, 20)), 10) << "far from the edge it stays dark";
    EXPECT_TRUE(ImageCategory::boxblurImageWithBlur(QImage(), 0.5).isNull());
}

TEST(ImageCategory, ColoursAndParts)
{
    const QImage line = ImageCategory::imageWithColor(Qt::red);
    // The default size is one pixel wide and two high, so the second row is sampled too.
    EXPECT_EQ(line.size(), QSize(1, 2));
    EXPECT_EQ(line.pixelColor(0, 1), QColor(Qt::red));
    EXPECT_EQ(ImageCategory::imageWithColor(Qt::blue, QSizeF(30, 4)).size(), QSize(30, 4));
    EXPECT_TRUE(ImageCategory::imageWithColor(Qt::blue, QSizeF(0, 4)).isNull());

    QImage picture = filled(40, 20, Qt::blue);
    QPainter(&picture).fillRect(10, 5, 5, 5, Qt::red);
    picture.setDevicePixelRatio(2);
    // The rectangle counts pixels even though the picture has a ratio of 2. Read as points it
    // would start at pixel (20, 10) and miss the red square.
    const QImage part = ImageCategory::getSubImage(picture, QRect(10, 5, 5, 5));
    EXPECT_EQ(part.size(), QSize(5, 5));
    EXPECT_EQ(part.devicePixelRatio(), 1);
    EXPECT_EQ(part.pixelColor(2, 2), QColor(Qt::red));
    // From (35, 15) to the corner of a 40 × 20 picture there are 5 × 5 pixels left.
    EXPECT_EQ(ImageCategory::getSubImage(picture, QRect(35, 15, 10, 10)).size(), QSize(5, 5)) << "cut to the picture";
    EXPECT_TRUE(ImageCategory::getSubImage(picture, QRect(50, 50, 4, 4)).isNull());
    EXPECT_TRUE(ImageCategory::imageWithName(QStringLiteral("no-such-picture"), QStringLiteral("png")).isNull());
}

TEST(ImageCategory, StretchableImagesKeepTheirCorners)
{
    // The fractions turn into caps measured in points: x gives left and right, y gives top and
    // bottom. Left out, they count as one half.
    const ResizableImage named = ImageCategory::resizeImage(QStringLiteral("icon-default"), QPointF(0.25, 0.5));
    ASSERT_FALSE(named.isNull());
    const QSizeF size = named.image.deviceIndependentSize();
    EXPECT_EQ(named.capInsets, QMarginsF(size.width() * 0.25, size.height() * 0.5, size.width() * 0.25, size.height() * 0.5));
    EXPECT_EQ(named.resizingMode, ResizableImage::Tile);
    EXPECT_EQ(ImageCategory::resizeImage(QStringLiteral("icon-default")).capInsets.left(), size.width() * 0.5);

    // 4 × 4: red corners, a green edge pixel pair, a blue middle; drawn over 12 × 12.
    QImage image = filled(4, 4, Qt::blue);
    for (const QPoint p : {QPoint(0, 0), QPoint(3, 0), QPoint(0, 3), QPoint(3, 3)})
        image.setPixelColor(p, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(2, 0, Qt::green);
    // Caps of 1 leave a 2 × 2 middle, which is tiled over the 10 × 10 area between the corners of
    // the canvas.
    ResizableImage stretchable{image, QMarginsF(1, 1, 1, 1), ResizableImage::Tile};
    QImage canvas = filled(12, 12, Qt::transparent);
    {
        // The block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        stretchable.draw(painter, QRectF(0, 0, 12, 12));
    }
    for (const QPoint p : {QPoint(0, 0), QPoint(11, 0), QPoint(0, 11), QPoint(11, 11)})
        EXPECT_EQ(canvas.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
    EXPECT_EQ(canvas.pixelColor(6, 0), QColor(Qt::green)) << "the top edge repeats";
    EXPECT_EQ(canvas.pixelColor(6, 6), QColor(Qt::blue)) << "the middle repeats";
    EXPECT_EQ(canvas.pixelColor(0, 6), QColor(Qt::blue)) << "the left edge repeats";
}

class ImageScreenshot : public ControlsTest {};

TEST_F(ImageScreenshot, TheRectangleOfTheView)
{
    QWidget view(window.get());
    view.setGeometry(0, 0, 100, 100);
    QWidget child(&view);
    child.setGeometry(50, 50, 50, 50);
    child.setAutoFillBackground(true);
    QPalette palette = child.palette();
    palette.setColor(QPalette::Window, Qt::red);
    child.setPalette(palette);
    // The child begins at (50, 50), which is (10, 10) in a shot taken from (40, 40); (15, 15) is
    // therefore on it and (5, 5) beside it.
    const QImage shot = ImageCategory::screenshot(&view, QRectF(40, 40, 20, 20));
    ASSERT_EQ(shot.deviceIndependentSize(), QSizeF(20, 20));
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(5, 5), QColor(Qt::red));
    // A rectangle without width gives a null image.
    EXPECT_TRUE(ImageCategory::screenshot(&view, QRectF(0, 0, 0, 10)).isNull());
}
