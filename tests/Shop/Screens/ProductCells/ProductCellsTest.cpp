/*
 * Checks the shop's product tiles and the pure logic they draw on for prices, badges and sizes.
 * Pictures are put into the shared image loader's cache before a cell gets its model, so a cell
 * finds its picture at once by file id and spec. Each test then sets the cell's size, hands it a
 * product, advert or category, and reads back texts, visibility and exact geometry. Offer tests
 * also set the shared clock, which the common fixture releases afterwards. Several tests end by
 * rendering a PNG, which shows the look but asserts nothing about it.
 */
#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/NSParameterHelper.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Services/Model/EquipAD.h"
#include "Shop/Services/Model/EquipmentProduct.h"
#include "Shop/Services/Model/ProductCategory.h"
#include "Shop/Logic/Offers/QXTimelimitLogic.h"
#include "Shop/Screens/ProductCells/QXBenefitProductCell.h"
#include "Shop/Logic/Product/QXProductCellLogic.h"
#include "Shop/Screens/ProductCells/QXSaleProductCell.h"
#include "Shop/Screens/ProductCells/QXSingleImageCell.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

// The one id serves as product id, picture id and page address, so a picture served under the same
// id is the one the tile shows. An id of 0 stands for a product without a picture. Prices are
// floats, so a value such as 12.36 reaches the cells with float rounding already in it.
EquipmentProductPtr productCellsProduct(qint64 picId, const QString &name, float price, float originPrice, qint32 tag)
{
    auto product = std::make_shared<EquipmentProduct>();
    product->productId = picId;
    product->picId = picId;
    product->name = name;
    product->price = price;
    product->originPrice = originPrice;
    product->tag = tag;
    product->url = QStringLiteral("https://store.example/item/%1").arg(picId);
    return product;
}

// A product photo stand-in: a pack on a soft ground, in the given colour.
QImage productCellsPicture(QColor body, QSize size = {320, 320})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Palette::color(PaletteRole::Surface));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The parts are fractions of the size, kept as doubles so nothing is truncated before drawing.
    // At 320 × 320 the pack starts at (89.6, 64) and measures 140.8 × 198.4.
    const double w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::FillLight));
    p.drawEllipse(QRectF(w * 0.15, h * 0.8, w * 0.7, h * 0.1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(w * 0.28, h * 0.2, w * 0.44, h * 0.62), w * 0.08, w * 0.08);
    p.setBrush(Palette::color(PaletteRole::TextSubtle));
    p.drawRoundedRect(QRectF(w * 0.36, h * 0.5, w * 0.28, h * 0.18), w * 0.03, w * 0.03);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Palette::color(PaletteRole::TextSubtle), w * 0.03));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so 180
    // * 16 draws the upper half of the ellipse. Its box is centred at 0.2 of the height, which is
    // the pack's top edge, so the arc sits on it like a handle.
    p.drawArc(QRectF(w * 0.4, h * 0.1, w * 0.2, h * 0.2), 0, 180 * 16);
    return image;
}

// The cache entry is keyed by the file request built from id and spec, so the spec has to be the
// one the cell asks for: 91 for the two product tiles, 92 for the picture tile. Call it before the
// cell gets its model, because the tests expect the picture right after the setter.
void productCellsServePicture(qint64 fileId, int spec, const QImage &image)
{
    ImageViewRemoteImage::loader().cacheImage(image, NSParameterHelper::fileRequestForID(fileId, spec));
}

// Parses the label's rich text as HTML and drops the markup, so the wording can be compared
// without depending on the tags and styles around it.
QString productCellsPlainText(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

class ProductCellsTestBase : public PendariTest
{
protected:
    // Tests that set or advance the clock change state shared by the whole process. Releasing it
    // here also covers a test that stopped early at an ASSERT, since GoogleTest still runs
    // TearDown then.
    void TearDown() override
    {
        platform::Clock::resume();
        PendariTest::TearDown();
    }
};

} // namespace

// ---- texts and sizes

TEST(QXProductCellLogicTest, PricesShowTheYenSignAndTwoDecimals)
{
    // The float cases differ from their decimal literals: 12.36f widens to about 12.3599997 and
    // 99999.99f to 99999.9921875, and both must still round to two decimals. Values that are not
    // finite are shown as a zero price instead of as "nan" or "inf".
    const struct {
        double price;
        const char *shown;
    } cases[] = {
        {12.36, "￥12.36"},
        {double(12.36f), "￥12.36"}, // a float price widened: no noise digits
        {199, "￥199.00"},
        {double(19.9f), "￥19.90"},
        {12.5, "￥12.50"},
        {0, "￥0.00"},
        {double(99999.99f), "￥99999.99"},
        {std::numeric_limits<double>::quiet_NaN(), "￥0.00"},
        {std::numeric_limits<double>::infinity(), "￥0.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXProductCellLogic::priceLabelText(c.price), QString::fromUtf8(c.shown)) << c.price;
}

// The text comes as two runs with separate fonts, caption first and price second, so the strike
// can belong to the price alone. Caption and price share colour and pixel size.
TEST(QXProductCellLogicTest, OnlyTheReferencePriceIsStruckThrough)
{
    const AttributedText text = QXProductCellLogic::originPriceStringWithValue(259);
    ASSERT_EQ(text.runs.size(), 2);
    EXPECT_EQ(text.string(), QStringLiteral("参考价:￥259.00"));
    EXPECT_EQ(text.runs[0].text, QStringLiteral("参考价:"));
    EXPECT_FALSE(text.runs[0].font.strikeOut());
    EXPECT_EQ(text.runs[1].text, QStringLiteral("￥259.00"));
    EXPECT_TRUE(text.runs[1].font.strikeOut());
    for (const TextRun &run : text.runs) {
        EXPECT_EQ(run.color, Palette::color(PaletteRole::TextPale));
        EXPECT_EQ(run.font.pixelSize(), 10);
    }
    // The label's rich text keeps the strike on the price alone.
    const QString html = QXProductCellLogic::htmlOf(text);
    // One occurrence means one struck span. The order check below adds that the caption is written
    // before the strike begins, so the span cannot enclose it.
    EXPECT_EQ(html.count(QStringLiteral("line-through")), 1);
    EXPECT_LT(html.indexOf(QStringLiteral("参考价:")), html.indexOf(QStringLiteral("line-through")));
}

TEST(QXProductCellLogicTest, TagsHaveBadgesOnlyFromOneToThree)
{
    // 0 and 4 are the values right beside the valid range, while -1 and 1000 lie farther out. Each
    // of them must give an empty text, which the tile tests pair with a hidden badge.
    const struct {
        qint32 tag;
        const char *badge;
    } cases[] = {{1, "热卖"}, {2, "实惠"}, {3, "新品"}, {0, ""}, {4, ""}, {-1, ""}, {1000, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(QXProductCellLogic::badgeText(c.tag), QString::fromUtf8(c.badge)) << c.tag;
}

TEST(QXProductCellLogicTest, TileSizesFollowTheListWidth)
{
    // Two columns share the width left after 3 points, and the height is one and a half times the
    // truncated width: (375 - 3) / 2 = 186 and 186 × 1.5 = 279.
    EXPECT_EQ(QXProductCellLogic::gridItemSize(375), QSizeF(186, 279));
    EXPECT_EQ(QXProductCellLogic::gridItemSize(320), QSizeF(158, 237));  // (320 - 3) / 2 truncated
    // A list narrower than the 3 points would give (2 - 3) / 2 = -0.5, which has to end as an
    // empty size and not a negative one.
    EXPECT_EQ(QXProductCellLogic::gridItemSize(2), QSizeF(0, 0));
    EXPECT_EQ(QXProductCellLogic::stripItemSize(170), QSizeF(120, 170));
}

// ---- the product tile

class QXSaleProductCellTest : public ProductCellsTestBase
{
};

TEST_F(QXSaleProductCellTest, FillsEveryPartAndLaysThemOutFromTheEdges)
{
    productCellsServePicture(501, 91, productCellsPicture(Palette::color(PaletteRole::DangerSoft)));
    QXSaleProductCell cell;
    EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("saleProductCell"));
    cell.resize(186, 279);
    cell.show();
    cell.setProduct(productCellsProduct(501, QStringLiteral("轻量登山包 32L 防泼水"), 12.36f, 0, 2));

    EXPECT_EQ(cell.priceLabel()->text(), QStringLiteral("￥12.36"));
    EXPECT_EQ(cell.textLabel()->text(), QStringLiteral("轻量登山包 32L 防泼水"));
    EXPECT_FALSE(cell.tagButton()->isHidden());
    EXPECT_EQ(cell.tagButton()->currentTitle(), QStringLiteral("实惠"));
    // The product picture at its tile spec, scaled to fit once loaded.
    EXPECT_EQ(cell.thumbImageView()->fileId(), 501);
    EXPECT_FALSE(cell.thumbImageView()->image().isNull());
    EXPECT_EQ(cell.thumbImageView()->contentMode(), KRImageView::ContentMode::ScaleAspectFit);

    // The button is 30 square and keeps 3 from the right and bottom edges: 186 - 30 - 3 = 153 and
    // 279 - 30 - 3 = 246. The price and name positions below are measured from it.
    EXPECT_EQ(cell.saleButton()->geometry(), QRect(153, 246, 30, 30));
    const QRect price = cell.priceLabel()->geometry();
    EXPECT_EQ(price.height(), 20);
    EXPECT_EQ(price.left(), 6);
    // QRect::center() rounds to whole pixels. The button spans rows 246 to 275 and so has its
    // centre at row 260; a 20 high label must have the same integer centre.
    EXPECT_EQ(price.center().y(), cell.saleButton()->geometry().center().y());
    EXPECT_LE(price.right(), cell.saleButton()->geometry().left());
    const QRect name = cell.textLabel()->geometry();
    // The name ends 3 pixels below the button's top: 246 + 3 - 35 = 214, so it covers rows 214 to
    // 248. It is 174 wide, 6 in from either side.
    EXPECT_EQ(name, QRect(6, 246 + 3 - 35, 186 - 12, 35));
    // The picture takes what is left above the name less a gap of 3, so its height is 214 - 3 =
    // 211. Its width is 186 less 3 on each side.
    EXPECT_EQ(cell.thumbImageView()->geometry(), QRect(3, 0, 180, name.top() - 3));
    EXPECT_EQ(cell.tagButton()->geometry().topLeft(), QPoint(3, 0));

    testing_support::renderToPng(cell, QStringLiteral("Shop/QXSaleProductCell"));
}

TEST_F(QXSaleProductCellTest, AReusedTileDropsTheBadgeOfTheProductBefore)
{
    for (qint64 id : {1, 2})
        productCellsServePicture(id, 91, productCellsPicture(Palette::color(PaletteRole::Brand)));
    // The cell is never shown here. isHidden() reports a child's own hidden flag, so it still
    // tells whether the badge was switched off, whereas isVisible() would be false for every child
    // of an unshown cell.
    QXSaleProductCell cell;
    cell.resize(186, 279);
    cell.setProduct(productCellsProduct(1, QStringLiteral("帐篷"), 199, 0, 3));
    ASSERT_FALSE(cell.tagButton()->isHidden());
    ASSERT_EQ(cell.tagButton()->currentTitle(), QStringLiteral("新品"));

    // Hidden and shown alternate, starting from a tile that already carries a badge, so each step
    // has to change the state left by the one before. A setter that only ever showed or only ever
    // hid the badge would fail.
    const struct {
        qint32 tag;
        bool badge;
    } cases[] = {{0, false}, {1, true}, {4, false}, {2, true}, {-3, false}};
    for (const auto &c : cases) {
        cell.setProduct(productCellsProduct(2, QString(), 0, 0, c.tag));
        EXPECT_EQ(!cell.tagButton()->isHidden(), c.badge) << c.tag;
        // Every other part is refilled, missing values shown empty.
        EXPECT_EQ(cell.textLabel()->text(), QString());
        EXPECT_EQ(cell.priceLabel()->text(), QStringLiteral("￥0.00"));
    }
    // No product at all: an empty tile with the placeholder.
    cell.setProduct(nullptr);
    EXPECT_TRUE(cell.tagButton()->isHidden());
    EXPECT_EQ(cell.thumbImageView()->fileId(), 0);
    // Equal cache keys mean both images share the same data, so this proves that the placeholder
    // itself is shown and not merely a picture that looks like it.
    EXPECT_EQ(cell.thumbImageView()->image().cacheKey(), cell.thumbImageView()->placeholderImage().cacheKey());
}

TEST_F(QXSaleProductCellTest, TheCartButtonCallsTheOwnerAndNeverSelectsTheTile)
{
    productCellsServePicture(3, 91, productCellsPicture(Palette::color(PaletteRole::Brand)));
    QXSaleProductCell cell;
    cell.resize(186, 279);
    // Tag 1 gives the tile a visible badge, which the last press of this test needs as its target.
    cell.setProduct(productCellsProduct(3, QStringLiteral("头灯"), 59, 0, 1));
    cell.show();
    QSignalSpy tapped(&cell, &platform::CollectionViewCell::tapped);

    // Without a handler the press does nothing, not even a tap on the tile.
    QTest::mouseClick(cell.saleButton(), Qt::LeftButton);
    EXPECT_EQ(tapped.count(), 0);

    QList<KRButton *> pressed;
    // The handler is a plain callback member that may be left empty. It receives the button that
    // was pressed, which the check below compares with the cell's own.
    cell.SaleButtonDidPressed = [&](KRButton *button) { pressed << button; };
    QTest::mouseClick(cell.saleButton(), Qt::LeftButton);
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed.first(), cell.saleButton());
    EXPECT_EQ(tapped.count(), 0);

    // The badge is only a label: a press on it is a tap on the tile.
    QTest::mouseClick(&cell, Qt::LeftButton, {}, cell.tagButton()->geometry().center());
    EXPECT_EQ(tapped.count(), 1);
    EXPECT_EQ(pressed.size(), 1);
}

TEST_F(QXSaleProductCellTest, GridPicture)
{
    const struct {
        qint64 id;
        const char *name;
        float price;
        qint32 tag;
        QColor colour;
    } products[] = {
        {601, "轻量登山包 32L 防泼水", 399, 1, Palette::color(PaletteRole::DangerSoft)},
        {602, "双层三季帐篷 两人", 1299.5f, 3, Palette::color(PaletteRole::Brand)},
        {603, "速干长袖T恤", 89.9f, 0, Palette::color(PaletteRole::Link)},
        {604, "铝合金登山杖（一对）", 159, 2, Palette::color(PaletteRole::AccentOrange)},
    };
    QWidget grid;
    platform::setBackgroundColor(&grid, Palette::color(PaletteRole::Background));
    const QSizeF tile = QXProductCellLogic::gridItemSize(375);
    // Two rows of 279 with 3 between them make 561.
    grid.resize(375, int(2 * tile.height() + 3));
    int i = 0;
    for (const auto &p : products) {
        productCellsServePicture(p.id, 91, productCellsPicture(p.colour));
        // The grid is the parent and deletes its cells with itself, so the raw pointer is not
        // freed here.
        auto *cell = new QXSaleProductCell(QStringLiteral("saleProductCell"), &grid);
        // Items run left to right, then down, with 1 between columns and 3 between rows. Item 3
        // has column 1 and row 1 and so starts at (187, 282).
        cell->setGeometry(QRectF(QPointF((i % 2) * (tile.width() + 1), (i / 2) * (tile.height() + 3)), tile).toRect());
        cell->setProduct(productCellsProduct(p.id, QString::fromUtf8(p.name), p.price, 0, p.tag));
        EXPECT_EQ(cell->tagButton()->isHidden(), p.tag == 0);
        ++i;
    }
    // Showing the parent after its children are in place shows them along with it; a child added
    // to a visible parent would need its own show().
    grid.show();
    testing_support::renderToPng(grid, QStringLiteral("Shop/QXSaleProductCell-grid"));
}

// ---- the offer tile

class QXBenefitProductCellTest : public ProductCellsTestBase
{
};

TEST_F(QXBenefitProductCellTest, FillsPriceReferenceAndNameAboveTheFoot)
{
    productCellsServePicture(701, 91, productCellsPicture(Palette::color(PaletteRole::Link)));
    QXBenefitProductCell cell;
    EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("benefitProductCell"));
    cell.resize(120, 170);
    cell.show();
    cell.setProduct(productCellsProduct(701, QStringLiteral("防风软壳外套"), 199, 259, 1));

    EXPECT_EQ(cell.priceLabel()->text(), QStringLiteral("￥199.00"));
    EXPECT_EQ(productCellsPlainText(cell.originPriceLabel()), QStringLiteral("参考价:￥259.00"));
    EXPECT_TRUE(cell.originPriceLabel()->text().contains(QStringLiteral("line-through")));
    EXPECT_EQ(cell.textLabel()->text(), QStringLiteral("防风软壳外套"));
    EXPECT_EQ(cell.thumbImageView()->fileId(), 701);
    EXPECT_FALSE(cell.thumbImageView()->image().isNull());

    // Price over the reference price, the name over the price, the picture above, 10 from the top.
    const QRect price = cell.priceLabel()->geometry();
    // The price starts at 170 - 40 = 130, which leaves 20 pixels beneath it. Name and picture are
    // stacked upwards from this top edge, so a change here moves both.
    EXPECT_EQ(price, QRect(8, 170 - 10 - 10 - 20, 120 - 11, 20));
    EXPECT_EQ(cell.textLabel()->geometry(), QRect(8, price.top() - 35, 109, 35));
    // With the price at 130 the name starts at 95, and the picture runs from 10 for 82 pixels,
    // ending 3 above the name.
    EXPECT_EQ(cell.thumbImageView()->geometry(), QRect(0, 10, 120, price.top() - 35 - 3 - 10));
    // Nothing says the offer ended while the tile knows no end.
    EXPECT_FALSE(cell.isOfferEnded());
    EXPECT_TRUE(cell.endedLabel()->isHidden());
}

TEST_F(QXBenefitProductCellTest, TheStrikeRunsThroughThePriceAlone)
{
    QXBenefitProductCell cell;
    cell.resize(240, 170); // room for the whole reference line
    cell.show();
    cell.setProduct(productCellsProduct(0, QStringLiteral("炉头"), 88, 259, 0));
    QLabel *label = cell.originPriceLabel();
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Font metrics are in logical pixels while the grabbed image has device pixels, so the
    // advances are multiplied by the ratio before they serve as column numbers.
    const double dpr = image.devicePixelRatio();
    const QColor grey = Palette::color(PaletteRole::TextPale);
    const QFontMetricsF metrics(QXProductCellLogic::originPriceStringWithValue(259).runs[0].font);
    const int captionEnd = int(metrics.horizontalAdvance(QStringLiteral("参考价:")) * dpr);
    const int priceEnd = captionEnd + int(metrics.horizontalAdvance(QStringLiteral("￥259.00")) * dpr);
    // The share of a row's pixels, between two columns, in the text's grey.
    const auto greyShare = [&](int y, int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - grey.red()) < 40 && std::abs(c.blue() - grey.blue()) < 40 && c.red() < 235;
        }
        return double(count) / std::max(1, to - from);
    };
    // Digits leave gaps along a row, so only a continuous line is expected to fill over 90 percent
    // of it. Two pixels are left out at either end to avoid the blurred edges. If several rows
    // match, the last is kept, and only its existence matters.
    int strikeRow = -1;
    for (int y = 0; y < image.height(); ++y)
        if (greyShare(y, captionEnd + 2, priceEnd - 2) > 0.9)
            strikeRow = y;
    ASSERT_GE(strikeRow, 0) << "no line across the price";
    // Chinese glyphs sit on other rows than the digits: no caption row is a line either.
    for (int y = 0; y < image.height(); ++y)
        EXPECT_LT(greyShare(y, 0, captionEnd - 2), 0.9) << "the caption is struck at row " << y;
}

TEST_F(QXBenefitProductCellTest, AnEndedOfferShowsSoAndCannotBeBought)
{
    // A fixed time makes the end of the offer exact; with the real clock the 30 seconds could not
    // be stepped over at will.
    platform::Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC));
    productCellsServePicture(702, 91, productCellsPicture(Palette::color(PaletteRole::AccentOrange)));
    QXBenefitProductCell cell;
    cell.resize(120, 170);
    cell.setProduct(productCellsProduct(702, QStringLiteral("炉头套装"), 88, 120, 0));
    const QDateTime end = platform::Clock::now().addSecs(30);
    cell.setExpireDate(end);
    EXPECT_FALSE(cell.isOfferEnded());
    EXPECT_TRUE(cell.endedLabel()->isHidden());

    // The end passes without any call: the tile knows it and shows it at its next paint.
    platform::Clock::advance(30);
    EXPECT_TRUE(cell.isOfferEnded());
    EXPECT_TRUE(QXTimelimitLogic::isEnded(cell.expireDate(), platform::Clock::now()));
    // Grabbing renders the widget and so runs its paint code, which is what brings up the ended
    // label. No setter is called between the clock's step and this.
    cell.grab();
    EXPECT_FALSE(cell.endedLabel()->isHidden());
    EXPECT_EQ(cell.endedLabel()->text(), QStringLiteral("已结束"));

    // Reused for a running offer, the mark goes.
    cell.setExpireDate(platform::Clock::now().addSecs(3600));
    EXPECT_FALSE(cell.isOfferEnded());
    EXPECT_TRUE(cell.endedLabel()->isHidden());
}

TEST_F(QXBenefitProductCellTest, StripPicture)
{
    platform::Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC));
    const struct {
        qint64 id;
        const char *name;
        float price, origin;
        QColor colour;
        bool ended;
    } products[] = {
        {711, "防风软壳外套", 199, 259, Palette::color(PaletteRole::Link), false},
        {712, "户外折叠椅", 69.9f, 99, Palette::color(PaletteRole::Brand), false},
        {713, "炉头套装 便携款", 88, 120, Palette::color(PaletteRole::AccentOrange), true},
    };
    QWidget strip;
    platform::setBackgroundColor(&strip, Palette::color(PaletteRole::Background));
    // Tiles are 120 wide at a step of 121, and the last one needs no gap after it: 3 × 121 - 1 =
    // 362.
    strip.resize(3 * 121 - 1, 170);
    int i = 0;
    for (const auto &p : products) {
        productCellsServePicture(p.id, 91, productCellsPicture(p.colour));
        auto *cell = new QXBenefitProductCell(QStringLiteral("benefitProductCell"), &strip);
        cell->setGeometry(i * 121, 0, 120, 170);
        cell->setProduct(productCellsProduct(p.id, QString::fromUtf8(p.name), p.price, p.origin, 0));
        // One second in the past is enough to count as ended, while an hour ahead keeps the other
        // two running.
        cell->setExpireDate(platform::Clock::now().addSecs(p.ended ? -1 : 3600));
        EXPECT_EQ(cell->isOfferEnded(), p.ended);
        ++i;
    }
    strip.show();
    testing_support::renderToPng(strip, QStringLiteral("Shop/QXBenefitProductCell-strip"));
}

// ---- the picture tile

class QXSingleImageCellTest : public ProductCellsTestBase
{
};

TEST_F(QXSingleImageCellTest, TheLastModelGivenShowsItsPicture)
{
    // Both pictures are 2 : 1, close to the tile's 187 × 94. Filling scales by the larger ratio,
    // 94 / 320, which gives 188 × 94, so one column of pixels is cropped.
    productCellsServePicture(801, 92, productCellsPicture(Palette::color(PaletteRole::DangerSoft), {640, 320}));
    productCellsServePicture(802, 92, productCellsPicture(Palette::color(PaletteRole::Brand), {640, 320}));
    QXSingleImageCell cell;
    EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("singleImageCell"));
    cell.resize(187, 94);
    cell.show();
    // The picture id sits in a nested map, so the advert's file part has to be read for the tile
    // to show 801.
    const EquipADPtr ad = EquipAD::initWithDict(QVariantMap{
        {QStringLiteral("id"), 1}, {QStringLiteral("fileDto"), QVariantMap{{QStringLiteral("fileId"), 801}}}});
    ASSERT_TRUE(ad);
    cell.setEquipAd(ad);
    EXPECT_EQ(cell.thumbImageView()->fileId(), 801);
    // This copy holds on to the advert's image data, so the cache key compared after the switch
    // still belongs to a living image.
    const QImage adPicture = cell.thumbImageView()->image();
    EXPECT_FALSE(adPicture.isNull());

    auto category = std::make_shared<ProductCategory>();
    category->picId = 802;
    cell.setCategory(category);
    EXPECT_EQ(cell.thumbImageView()->fileId(), 802);
    EXPECT_NE(cell.thumbImageView()->image().cacheKey(), adPicture.cacheKey());
    // The other model keeps what it held.
    EXPECT_EQ(cell.equipAd(), ad);
    EXPECT_EQ(cell.category(), category);
    // The picture fills the tile, cropping what overflows.
    EXPECT_EQ(cell.thumbImageView()->geometry(), QRect(0, 0, 187, 94));
    EXPECT_EQ(cell.thumbImageView()->contentMode(), KRImageView::ContentMode::ScaleAspectFill);

    // An advert without a file id shows the placeholder only.
    cell.setEquipAd(std::make_shared<EquipAD>());
    EXPECT_EQ(cell.thumbImageView()->fileId(), 0);
    testing_support::renderToPng(cell, QStringLiteral("Shop/QXSingleImageCell-placeholder"));
    // The category has to be given again because the advert call took over the picture.
    cell.setCategory(category);
    testing_support::renderToPng(cell, QStringLiteral("Shop/QXSingleImageCell"));
}

TEST_F(QXSingleImageCellTest, AdvertSizesFollowThePictureProportion)
{
    // A new EquipAD already has its file object, so the sizes can be written to it directly.
    const auto advert = [](qint64 width, qint64 height) {
        auto ad = std::make_shared<EquipAD>();
        ad->file->setWidth(width);
        ad->file->setHeight(height);
        return ad;
    };
    // The half size is half the list's width with the height in proportion: 187.5 × 320 / 640 =
    // 93.75. The full size scales the same way, except that a picture narrower than the list keeps
    // its own height: 300 × 120 in a list of 375 stays 120 high instead of growing to 150.
    const struct {
        qint64 width, height;
        double listWidth;
        QSizeF half, full;
    } cases[] = {
        {640, 320, 375, {187.5, 93.75}, {375, 187.5}},
        {0, 320, 375, {187.5, 100}, {375, 320}},     // no width: the fixed height beside another
        {300, 120, 375, {187.5, 75}, {375, 120}},    // narrower than the list: its own height
        {750, 1500, 320, {160, 320}, {320, 640}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QXSingleImageCell::halfAdvertSize(advert(c.width, c.height), c.listWidth), c.half) << c.width;
        EXPECT_EQ(QXSingleImageCell::fullAdvertSize(advert(c.width, c.height), c.listWidth), c.full) << c.width;
    }
    // A missing advert gets the same fixed height of 100 as one without a width, so the layout
    // never divides by zero or reads a null model.
    EXPECT_EQ(QXSingleImageCell::halfAdvertSize(nullptr, 375), QSizeF(187.5, 100));
}
