/*
 * Lays out and fills an offer tile and keeps its ended mark in step with the clock. The widgets
 * are built once in the constructor; setProduct() then refills them for each product, and resizing
 * only moves them. Whether the offer has ended is never stored: isOfferEnded() compares the expire
 * date with the current time on each call. The mark is brought up to date when the product or date
 * is set and, as time passes, on painting.
 */
#include "Shop/Screens/ProductCells/QXBenefitProductCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/ProductCells/ProductCellDrawings.h"
#include "Shop/Logic/Offers/QXTimelimitLogic.h"
#include "Shop/Logic/Product/QXProductCellLogic.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"

#include <QLabel>

namespace {

// Bottom margin, both prices, name, gap and top margin take 10 + 10 + 20 + 35 + 3 + 10 = 88 of the
// height; the picture gets the rest.
constexpr int kBenefitCellBottom = 10;
constexpr int kBenefitCellLeft = 8;
constexpr int kBenefitCellRight = 3;
constexpr int kBenefitCellTop = 10;
constexpr int kBenefitCellOriginHeight = 10;
constexpr int kBenefitCellPriceHeight = 20;
constexpr int kBenefitCellNameHeight = 35;
constexpr int kBenefitCellPictureGap = 3;
constexpr int kBenefitCellPictureSpec = 91;
constexpr int kBenefitCellMarkHeight = 22;

} // namespace

QXBenefitProductCell::QXBenefitProductCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    setupSubViews();
}

void QXBenefitProductCell::setupSubViews()
{
    // Read once, at construction: a later resize moves the labels but does not change the name's
    // font.
    const bool wide = QXProductCellLogic::isWideScreen(shop_module_cells::screenWidth());
    platform::setBackgroundColor(contentView(), Palette::color(PaletteRole::Surface));

    m_thumbImageView = ProductCellDrawings::makeThumbImageView(contentView());
    m_textLabel = ProductCellDrawings::makeNameLabel(contentView(), wide);
    m_priceLabel = ProductCellDrawings::makePriceLabel(contentView(), 12);

    m_originPriceLabel = new QLabel(contentView());
    // setProduct() passes HTML, which carries the formatting of the reference price, so the format
    // is fixed rather than left to detection.
    m_originPriceLabel->setTextFormat(Qt::RichText);
    m_originPriceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Over the picture's foot once the offer has ended.
    m_endedLabel = new QLabel(QXTimelimitLogic::endedMark(), contentView());
    m_endedLabel->setAlignment(Qt::AlignCenter);
    m_endedLabel->setFont(KitStyle::boldFont(FontRole::Caption));
    m_endedLabel->setStyleSheet(QStringLiteral("color: %1; background: %2;")
                                    .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::DimmingStrong)));
    m_endedLabel->hide();
    // Gives the widgets a place before the first resize event arrives.
    layoutSubViews();
}

void QXBenefitProductCell::layoutSubViews()
{
    // Stacked upwards from the bottom edge. For a view of 120 by 200 the reference price starts at
    // 180, the price at 160 and the name at 125, each 109 wide; the picture runs from 10 to 122
    // and the mark covers its last 22, from 100.
    const double W = contentView()->width(), H = contentView()->height();
    const double textWidth = std::max(0.0, W - kBenefitCellLeft - kBenefitCellRight);
    const QRectF origin(kBenefitCellLeft, H - kBenefitCellBottom - kBenefitCellOriginHeight, textWidth,
                        kBenefitCellOriginHeight);
    const QRectF price(kBenefitCellLeft, origin.top() - kBenefitCellPriceHeight, textWidth, kBenefitCellPriceHeight);
    const QRectF name(kBenefitCellLeft, price.top() - kBenefitCellNameHeight, textWidth, kBenefitCellNameHeight);
    // Clamped for a view lower than 88: at a height of 60 the name starts at -15 and the picture's
    // height would be -28.
    const QRectF picture(0, kBenefitCellTop, W, std::max(0.0, name.top() - kBenefitCellPictureGap - kBenefitCellTop));
    // The label is a line of 10-point text; a little room above and below keeps its
    // descenders and the strike visible.
    m_originPriceLabel->setGeometry(origin.adjusted(0, -3, 0, 3).toRect());
    m_priceLabel->setGeometry(price.toRect());
    m_textLabel->setGeometry(name.toRect());
    m_thumbImageView->setGeometry(picture.toRect());
    m_endedLabel->setGeometry(
        QRectF(picture.left(), picture.bottom() - kBenefitCellMarkHeight, picture.width(), kBenefitCellMarkHeight).toRect());
    // The mark overlaps the picture and has to stay above it.
    m_endedLabel->raise();
}

void QXBenefitProductCell::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first, as the layout reads the content view's size.
    platform::CollectionViewCell::resizeEvent(event);
    layoutSubViews();
}

AttributedText QXBenefitProductCell::originPriceStringWithValue(double value)
{
    return QXProductCellLogic::originPriceStringWithValue(value);
}

// A null product is passed on as prices and file id of 0 and an empty name, so a reused tile keeps
// nothing of its last product. The expire date is not touched; the owner sets it separately.
void QXBenefitProductCell::setProduct(const EquipmentProductPtr &product)
{
    m_product = product;
    m_originPriceLabel->setText(QXProductCellLogic::htmlOf(originPriceStringWithValue(product ? product->originPrice : 0)));
    m_priceLabel->setText(QXProductCellLogic::priceLabelText(product ? product->price : 0));
    m_textLabel->setText(product ? product->name : QString());
    m_thumbImageView->setFileId(product ? product->picId : 0, kBenefitCellPictureSpec);
    refreshEndedState();
}

void QXBenefitProductCell::setExpireDate(const QDateTime &expireDate)
{
    // An invalid date takes the mark away again.
    m_expireDate = expireDate;
    refreshEndedState();
}

bool QXBenefitProductCell::isOfferEnded() const
{
    // A tile never told its offer's end cannot know it has passed.
    if (!m_expireDate.isValid())
        return false;
    return QXTimelimitLogic::isEnded(m_expireDate, platform::Clock::now());
}

void QXBenefitProductCell::refreshEndedState()
{
    m_endedLabel->setVisible(isOfferEnded());
}

// Hidden and ended being equal means the mark is out of date: both true when the offer has just
// ended, both false when it no longer counts as ended. After the refresh they differ, so painting
// does not keep triggering itself. isHidden() is used because isVisible() is also false while a
// parent is not shown.
void QXBenefitProductCell::paintEvent(QPaintEvent *event)
{
    // The end passes without a call: the next paint after it shows the mark.
    if (m_endedLabel->isHidden() == isOfferEnded())
        refreshEndedState();
    platform::CollectionViewCell::paintEvent(event);
}
