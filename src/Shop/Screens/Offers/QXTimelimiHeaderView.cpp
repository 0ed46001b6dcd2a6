/*
 * Lays out and paints the header of an offer's section, with the mark at the left and the
 * countdown at the right of a band. The host sizes the header with heightForScreenWidth and passes
 * the end time to setExpireDate, which hands it on to the countdown view. That view runs the
 * timer, and its end signal goes out through the header's own OfferDidEnd.
 */
#include "Shop/Screens/Offers/QXTimelimiHeaderView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Shop/Screens/Offers/OfferDrawings.h"
#include "Shop/Screens/Offers/QXTimelimitView.h"
#include "Shop/Logic/Product/QXProductCellLogic.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"
#include "Shop/Screens/ShopStyle.h"

#include <QPainter>

QXTimelimiHeaderView::QXTimelimiHeaderView(QWidget *parent) : QWidget(parent)
{
    // Comes before the subviews are made, because their first layout already asks for the mark.
    OfferDrawings::ensureRegistered();
    setupSubViews();
}

int QXTimelimiHeaderView::heightForScreenWidth(double screenWidth)
{
    return QXProductCellLogic::isWideScreen(screenWidth) ? 49 : 43;
}

int QXTimelimiHeaderView::iconWidthForScreenWidth(double screenWidth)
{
    return QXProductCellLogic::isWideScreen(screenWidth) ? 111 : 94;
}

void QXTimelimiHeaderView::setupSubViews()
{
    // The band and the line are painted by the header itself, behind the icon and the count.
    m_iconButton = new KRButton(this);
    m_iconButton->setContentMode(KRButton::ContentMode::ScaleAspectFit);
    m_iconButton->imageView()->setContentMode(KRButton::ContentMode::ScaleAspectFit);
    // It shows the offer's mark and has no action.
    m_iconButton->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_timelimiView = new QXTimelimitView(this);
    // OfferDidEnd is looked up when the count ends, so the host can set or change it after
    // construction.
    m_timelimiView->OfferDidEnd = [this] {
        if (OfferDidEnd)
            OfferDidEnd();
    };
    layoutSubViews();
}

void QXTimelimiHeaderView::layoutSubViews()
{
    const double W = width(), H = height();
    const int iconWidth = iconWidthForScreenWidth(shop_module_cells::screenWidth());
    const double bandHeight = std::max(0.0, H - kTopGap);
    const QSize iconSize(iconWidth, int(bandHeight));
    // The mark is drawn again only when its size in points has changed, as layout runs at each
    // resize. An empty size asks for no image.
    if (!iconSize.isEmpty() && m_iconButton->imageForState(KRButton::Normal).deviceIndependentSize().toSize() != iconSize)
        m_iconButton->setImage(Icons::image(IconId::ShopTimelimit, iconSize, PaletteRole::Price), KRButton::Normal);
    m_iconButton->setFrame(QRectF(0, kTopGap, iconWidth, bandHeight));
    // At a header height of 49 the band is 34 high. With a width of 420 and an icon of 111 the
    // countdown gets 299, and so ends 10 before the right edge.
    m_timelimiView->setGeometry(
        QRectF(iconWidth, kTopGap, std::max(0.0, W - iconWidth - kCountdownRightMargin), bandHeight).toRect());
}

void QXTimelimiHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

void QXTimelimiHeaderView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double W = width(), H = height();
    // The fill starts below the gap, which stays unpainted.
    p.fillRect(QRectF(0, kTopGap, W, std::max(0.0, H - kTopGap)), Palette::color(PaletteRole::Surface));
    p.fillRect(QRectF(0, H - 0.5, W, 0.5), ShopStyle::headerLine());
}

void QXTimelimiHeaderView::setExpireDate(const QDateTime &expireDate)
{
    m_expireDate = expireDate;
    m_timelimiView->setExpireDate(expireDate);
}
