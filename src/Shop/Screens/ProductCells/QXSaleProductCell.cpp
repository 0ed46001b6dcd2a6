/*
 * Builds a product tile whose cart button reports to the owner and whose badge appears only for
 * products with a badge text. The constructor makes sure the badge drawing is registered, then
 * creates the widgets once; setProduct() refills them and layoutSubViews() places them around the
 * cart button in the lower right corner. A press goes through saleButtonDidPressed() to the
 * handler the owner has set.
 */
#include "Shop/Screens/ProductCells/QXSaleProductCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/ProductCells/ProductCellDrawings.h"
#include "Shop/Logic/Product/QXProductCellLogic.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"

#include <QLabel>
#include <QPainter>

namespace {

// The cart button's side and edge fix the lower part of the tile; the price and name positions are
// derived from them.
constexpr int kSaleCellCartSide = 30;
constexpr int kSaleCellEdge = 3;
constexpr int kSaleCellTextInset = 6;
constexpr int kSaleCellPriceHeight = 20;
constexpr int kSaleCellNameHeight = 35;
constexpr int kSaleCellPictureSpec = 91;
// The badge plate's own size: the badge is exactly as large.
constexpr QSize kSaleCellBadgeSize{34, 16};

// The badge: its title drawn on the ribbon picture behind it.
class QXSaleProductTagButton : public KRButton
{
public:
    explicit QXSaleProductTagButton(QWidget *parent) : KRButton(parent) {}

protected:
    // The ribbon is painted first, so that the base class draws the title on top of it.
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block ends this painter before the base class paints, because a widget can
            // have only one active painter at a time.
            QPainter p(this);
            p.drawImage(QRectF(rect()), Icons::image(IconId::ShopProductTag, kSaleCellBadgeSize, PaletteRole::Price));
        }
        KRButton::paintEvent(event);
    }
};

} // namespace

QXSaleProductCell::QXSaleProductCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    // The badge paints with a drawing registered from another source file, and this call keeps
    // that registration in the program.
    ProductCellDrawings::ensureRegistered();
    setupSubViews();
}

void QXSaleProductCell::setupSubViews()
{
    const bool wide = QXProductCellLogic::isWideScreen(shop_module_cells::screenWidth());
    platform::setBackgroundColor(contentView(), Palette::color(PaletteRole::Surface));

    m_thumbImageView = ProductCellDrawings::makeThumbImageView(contentView());
    m_textLabel = ProductCellDrawings::makeNameLabel(contentView(), wide);
    // The price is one point larger on a wide screen, decided once at construction.
    m_priceLabel = ProductCellDrawings::makePriceLabel(contentView(), wide ? 13 : 12);

    m_saleButton = new KRButton(contentView());
    m_saleButton->setImage(Icons::image(IconId::ShopCartSmall, 20), KRButton::Normal);
    m_saleButton->setImage(Icons::image(IconId::ShopCartSmallPressed, 20), KRButton::Highlighted);
    // The handler is looked up at the press, so the owner may set or replace it after the tile is
    // made.
    connect(m_saleButton, &KRButton::clicked, this, &QXSaleProductCell::saleButtonDidPressed);

    m_tagButton = new QXSaleProductTagButton(contentView());
    m_tagButton->setTitleFont(KitStyle::font(FontRole::Badge));
    m_tagButton->setTitleColor(Palette::color(PaletteRole::Surface), KRButton::Normal);
    // A label, not a control: taps go to the tile.
    m_tagButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Stays hidden until setProduct() finds a badge text.
    m_tagButton->hide();
    layoutSubViews();
}

void QXSaleProductCell::layoutSubViews()
{
    // Everything hangs on the cart button. In a view of 120 by 160 it lies at (87, 127), 30 wide
    // and high; the price is 81 wide and starts at 132, the name starts at 95, and the picture is
    // 114 wide and 92 high.
    const double W = contentView()->width(), H = contentView()->height();
    const QRectF cart(W - kSaleCellEdge - kSaleCellCartSide, H - kSaleCellEdge - kSaleCellCartSide, kSaleCellCartSide,
                      kSaleCellCartSide);
    m_saleButton->setFrame(cart);
    // Centred on the cart button's height and ending at its left side, so a long price does not
    // run under it.
    m_priceLabel->setGeometry(QRectF(kSaleCellTextInset, cart.center().y() - kSaleCellPriceHeight / 2.0,
                                     std::max(0.0, cart.left() - kSaleCellTextInset), kSaleCellPriceHeight)
                                  .toRect());
    // The name's box reaches 3 below the top of the cart button, which brings the two rows closer
    // together.
    const QRectF name(kSaleCellTextInset, cart.top() + kSaleCellEdge - kSaleCellNameHeight,
                      std::max(0.0, W - 2 * kSaleCellTextInset), kSaleCellNameHeight);
    m_textLabel->setGeometry(name.toRect());
    // Width and height are clamped at 0 for a view too small to hold the other parts.
    m_thumbImageView->setGeometry(
        QRectF(kSaleCellEdge, 0, std::max(0.0, W - 2 * kSaleCellEdge), std::max(0.0, name.top() - kSaleCellEdge)).toRect());
    // Shares the picture's upper left corner. With exactly the plate's size the ribbon is drawn
    // without stretching.
    m_tagButton->setFrame(QRectF(QPointF(kSaleCellEdge, 0), QSizeF(kSaleCellBadgeSize)));
    // Keeps the badge above the picture it overlaps.
    m_tagButton->raise();
}

void QXSaleProductCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutSubViews();
}

QString QXSaleProductCell::stringWithTag(qint32 tag)
{
    return QXProductCellLogic::badgeText(tag);
}

// Sets every part on each call, since tiles are reused: a null product gives no badge, price and
// file id 0 and an empty name.
void QXSaleProductCell::setProduct(const EquipmentProductPtr &product)
{
    m_product = product;
    const QString tag = product ? stringWithTag(product->tag) : QString();
    // An empty badge text, from the tag or from a null product, means no badge.
    if (!tag.isEmpty()) {
        m_tagButton->setTitle(tag, KRButton::Normal);
        m_tagButton->show();
    } else {
        // The old title stays behind the hidden badge; the next tag replaces it.
        m_tagButton->hide();
    }
    m_priceLabel->setText(QXProductCellLogic::priceLabelText(product ? product->price : 0));
    m_textLabel->setText(product ? product->name : QString());
    m_thumbImageView->setFileId(product ? product->picId : 0, kSaleCellPictureSpec);
}

void QXSaleProductCell::saleButtonDidPressed()
{
    // Calling an empty std::function would throw, so a tile without a handler ignores the press.
    if (SaleButtonDidPressed)
        SaleButtonDidPressed(m_saleButton);
}
