/*
 * Shows one sticker of the strip, or a text label in its place when there is no image. Both views
 * lie in the content view and are built once; setOverlayImage then decides from the image alone
 * whether the label is visible, so a reused cell needs just that call.
 */
#include "Media/Screens/Editor/QXOverlayCollectionViewCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPainter>

namespace {

// The sticker with its faint rim.
class QXOverlayCellImageView : public platform::ImageView
{
public:
    using platform::ImageView::ImageView;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        platform::ImageView::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QPen(Palette::color(PaletteRole::FrostFaint), 1));
        // The half-pixel inset puts the 1-wide pen on pixel centres: a 60 by 60 view gets edges at
        // 0.5 and 59.5. At 60 the right and bottom lines would be clipped.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

QXOverlayCollectionViewCell::QXOverlayCollectionViewCell(QWidget *parent)
    : platform::CollectionViewCell(kReuseIdentifier, parent)
{
    setupViews();
}

void QXOverlayCollectionViewCell::setupViews()
{
    m_textLabel = new QLabel(KRLocalizedString(QStringLiteral("无水印")), contentView());
    m_textLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_textLabel->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    m_textLabel->setFont(font);
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TertiaryText));
    m_textLabel->setPalette(palette);
    m_overlayImageView = new QXOverlayCellImageView(contentView());
    m_overlayImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // The cell starts in its label state, with a null image.
    setOverlayImage(QImage());
}

void QXOverlayCollectionViewCell::setOverlayImage(const QImage &image)
{
    m_overlayImage = image;
    m_overlayImageView->setImage(image);
    m_textLabel->setVisible(image.isNull());
}

void QXOverlayCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    const QRect bounds = contentView()->rect();
    m_textLabel->setGeometry(bounds);
    // Square, as wide as the cell, centred vertically.
    const int side = bounds.width();
    // A cell 60 wide and 80 high puts the square at y = 10.
    m_overlayImageView->setGeometry(0, (bounds.height() - side) / 2, side, side);
}
