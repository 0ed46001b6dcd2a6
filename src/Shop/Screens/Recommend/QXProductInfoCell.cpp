/*
 * Draws a product tile whose parts are placed from the container's foot upwards, so extra height
 * goes to the picture. A resize runs layoutSubViews, which frames the container first and then has
 * layoutPrices fit the two prices to its width. setProductInfo changes the texts and calls
 * layoutPrices alone, since the other frames don't depend on the product. The price labels' own
 * texts are the input of that fitting, so they must be set before it runs.
 */
#include "Shop/Screens/Recommend/QXProductInfoCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Services/Model/EquipmentProduct.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kProductInfoInset = 2;
constexpr double kProductInfoTextLeft = 5;
constexpr double kProductInfoPriceHeight = 16;
// The offsets from the foot interlock: in a container 100 high the name runs from 52 to 82, the
// line from 83 to 84 and the prices from 84 to 100. Changing one means checking the others.
constexpr double kProductInfoNameTop = 48; // from the container's foot
constexpr double kProductInfoNameHeight = 30;
constexpr double kProductInfoLineTop = 17; // from the container's foot
constexpr double kProductInfoBorderWidth = 0.5;
constexpr double kProductInfoCornerRadius = 2;
constexpr double kProductInfoLineAlpha = 0.6;
constexpr double kProductInfoPriceFont = KitStyle::fontSize(FontRole::Caption);
constexpr double kProductInfoOriginFont = KitStyle::fontSize(FontRole::Badge);
constexpr double kProductInfoSmallestFont = KitStyle::fontSize(FontRole::Micro);
constexpr double kProductInfoPriceGap = 2;

QColor productInfoFaintGrey()
{
    QColor grey = Palette::color(PaletteRole::TertiaryText);
    grey.setAlphaF(kProductInfoLineAlpha);
    return grey;
}

// "¥" and the price with two decimals, as the shop shows prices; nothing valid shows as 0.
QString productInfoPriceText(float price)
{
    // A NaN or infinite price would otherwise reach the text, so it is replaced by 0 first.
    return QStringLiteral("¥") + EquipmentProduct::priceText(std::isfinite(price) ? price : 0);
}

// Measuring and the final drawing in layoutPrices both take their font from here, so the width
// that was checked belongs to the type that is shown.
QFont productInfoPriceFont(double points, bool struck)
{
    QFont font = TextSizing::systemFontOfSize(points);
    font.setStrikeOut(struck);
    return font;
}

double productInfoTextWidth(const QString &text, double points, bool struck)
{
    // Rounded up, so a text 40.2 wide counts as 41 and isn't given a fraction too little.
    return std::ceil(QFontMetricsF(productInfoPriceFont(points, struck)).horizontalAdvance(text));
}

QString productInfoLabelStyle(const QColor &colour)
{
    return QStringLiteral("color: %1; background: transparent;").arg(Palette::css(colour));
}

} // namespace

QXProductInfoCell::QXProductInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    setupSubViews();
}

void QXProductInfoCell::setupSubViews()
{
    m_containerView = new QWidget(contentView());
    platform::setBackgroundColor(m_containerView, Palette::color(PaletteRole::Surface));

    m_pictureView = new KRImageView(m_containerView);
    // No placeholder picture: the area stays empty until the picture comes, or when it fails.
    m_pictureView->setPlaceholderImage(QImage());
    m_pictureView->setPlacehoderMode(KRImageView::ContentMode::ScaleAspectFit);
    m_pictureView->setContentMode(KRImageView::ContentMode::ScaleAspectFit);

    m_nameLabel = new QLabel(m_containerView);
    m_nameLabel->setFont(KitStyle::font(FontRole::Caption));
    m_nameLabel->setWordWrap(true);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setStyleSheet(productInfoLabelStyle(Palette::color(PaletteRole::TertiaryText)));

    m_separatorLine = new QWidget(m_containerView);
    platform::setBackgroundColor(m_separatorLine, productInfoFaintGrey());

    m_priceLabel = new QLabel(m_containerView);
    m_priceLabel->setFont(TextSizing::systemFontOfSize(kProductInfoPriceFont));
    m_priceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_priceLabel->setStyleSheet(productInfoLabelStyle(Palette::color(PaletteRole::Price)));

    m_originPriceLabel = new QLabel(m_containerView);
    m_originPriceLabel->setFont(productInfoPriceFont(kProductInfoOriginFont, true));
    m_originPriceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_originPriceLabel->setStyleSheet(productInfoLabelStyle(Palette::color(PaletteRole::TertiaryText)));

    layoutSubViews();
    ViewDrawing::roundCornerRadius(m_containerView, kProductInfoCornerRadius, kProductInfoBorderWidth,
                                   productInfoFaintGrey());
}

void QXProductInfoCell::layoutSubViews()
{
    const QRectF inset = QRectF(contentView()->rect()).adjusted(kProductInfoInset, kProductInfoInset,
                                                                 -kProductInfoInset, -kProductInfoInset);
    // A tile smaller than its insets, or narrower than the text margins, gets zero sizes rather
    // than negative ones.
    const double W = std::max(0.0, inset.width()), H = std::max(0.0, inset.height());
    const double line = std::max(0.0, W - 2 * kProductInfoTextLeft);
    ViewGeometry::setFrame(m_containerView, QRectF(inset.topLeft(), QSizeF(W, H)));
    // Must follow the container's frame: layoutPrices reads the width and height back from that
    // widget.
    layoutPrices();
    // A hairline: the smallest line a widget can be.
    ViewGeometry::setFrame(m_separatorLine, QRectF(kProductInfoTextLeft, H - kProductInfoLineTop, line, 1));
    ViewGeometry::setFrame(m_nameLabel, QRectF(kProductInfoTextLeft, H - kProductInfoNameTop, line, kProductInfoNameHeight));
    // The picture gets what is left above the name: 52 of a container 100 high, nothing in one of
    // 48 or less.
    ViewGeometry::setFrame(m_pictureView, QRectF(0, 0, W, std::max(0.0, H - kProductInfoNameTop)));
}

void QXProductInfoCell::layoutPrices()
{
    const double W = m_containerView->width(), H = m_containerView->height();
    const double top = H - kProductInfoPriceHeight;
    // In a container 96 wide each half offers 48 − 5 = 43, the 5 being the margin at the outer
    // edge.
    const double half = std::max(0.0, W / 2 - kProductInfoTextLeft);
    const QString price = m_priceLabel->text(), origin = m_originPriceLabel->text();
    // An earlier pass for longer prices may have hidden this label and left smaller fonts behind,
    // so each pass begins with it visible and sets both fonts anew.
    m_originPriceLabel->show();
    // Each in its half of the foot, as long as both fit there.
    if (productInfoTextWidth(price, kProductInfoPriceFont, false) <= half
        && productInfoTextWidth(origin, kProductInfoOriginFont, true) <= half) {
        m_priceLabel->setFont(productInfoPriceFont(kProductInfoPriceFont, false));
        m_originPriceLabel->setFont(productInfoPriceFont(kProductInfoOriginFont, true));
        ViewGeometry::setFrame(m_priceLabel, QRectF(kProductInfoTextLeft, top, half, kProductInfoPriceHeight));
        ViewGeometry::setFrame(m_originPriceLabel, QRectF(W / 2, top, half, kProductInfoPriceHeight));
        return;
    }
    // Longer prices (two decimals in a narrow tile): the price takes the room it needs and the
    // former price the rest, both in smaller type; a price is never cut. The former price gives
    // way when even the smallest type leaves it no room.
    const double room = std::max(0.0, W - 2 * kProductInfoTextLeft);
    double points = kProductInfoPriceFont;
    // Each turn drops the price by one point and keeps the former price two below it, though not
    // under the smallest size. The loop ends when both fit or the price has come down to the
    // smallest size, which the falling value must reach.
    for (;;) {
        const double originPoints = std::max(kProductInfoSmallestFont, points - 2);
        const double priceWidth = productInfoTextWidth(price, points, false);
        const double originWidth = productInfoTextWidth(origin, originPoints, true);
        // Room is 86 in a container 96 wide: a price of 50 and a former price of 34 just fit with
        // the gap of 2. The former price then starts at 5 + 50 + 2 = 57 and ends at 91, the right
        // margin.
        const bool fits = priceWidth + kProductInfoPriceGap + originWidth <= room;
        if (fits || points <= kProductInfoSmallestFont) {
            m_priceLabel->setFont(productInfoPriceFont(points, false));
            m_originPriceLabel->setFont(productInfoPriceFont(originPoints, true));
            const double shown = std::min(priceWidth, room);
            ViewGeometry::setFrame(m_priceLabel, QRectF(kProductInfoTextLeft, top, shown, kProductInfoPriceHeight));
            const double originLeft = kProductInfoTextLeft + shown + kProductInfoPriceGap;
            ViewGeometry::setFrame(m_originPriceLabel,
                                   QRectF(originLeft, top, std::max(0.0, W - kProductInfoTextLeft - originLeft), kProductInfoPriceHeight));
            // Not fitting at this point means the smallest size was tried as well, so the price
            // stands alone.
            m_originPriceLabel->setVisible(fits);
            return;
        }
        points -= 1;
    }
}

void QXProductInfoCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutSubViews();
}

void QXProductInfoCell::setProductInfo(const QXProductInfoPtr &productInfo)
{
    m_productInfo = productInfo;
    // Two decimals: a price of 99.9 is "¥99.90", never cut to its integer part.
    m_priceLabel->setText(productInfo ? productInfoPriceText(productInfo->price) : QString());
    m_originPriceLabel->setText(productInfo ? productInfoPriceText(productInfo->originPrice) : QString());
    // Runs after both texts are set, because it measures what the labels hold. For a null product
    // both are empty, measure 0 and take the branch with a half for each.
    layoutPrices();
    m_nameLabel->setText(productInfo ? productInfo->productName : QString());
    // A null product passes id 0 rather than leaving a reused cell with the id of its former
    // product.
    m_pictureView->setFileId(productInfo ? productInfo->picId : 0, kPictureSpec);
}
