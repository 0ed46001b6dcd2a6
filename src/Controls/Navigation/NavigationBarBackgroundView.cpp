/*
 * Paints a picture and a shadow line over a plain colour. Until setImage is called the base class
 * paints in its own way; from then on the picture is drawn here, and the flag is never cleared.
 * The title label is made on demand and placed again on each resize.
 */
#include "Controls/Navigation/NavigationBarBackgroundView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include <QPainter>

NavigationBarBackgroundView::NavigationBarBackgroundView(QWidget *parent)
    : platform::ImageView(parent)
{
    platform::setBackgroundColor(this, Palette::color(PaletteRole::NavigationBar));
}

void NavigationBarBackgroundView::setImage(const QImage &image)
{
    m_leftAligned = true;
    platform::ImageView::setImage(image);
}

void NavigationBarBackgroundView::setTitle(const QString &title)
{
    m_title = title;
    titleLabel()->setText(title);
}

QLabel *NavigationBarBackgroundView::titleLabel()
{
    if (!m_titleLabel) {
        auto *label = new QLabel(this);
        label->setFont(KitStyle::font(FontRole::Heading));
        label->setAlignment(Qt::AlignCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        m_titleLabel = label;
        // The new label missed the earlier resizes, so it is placed by hand; the handler ignores
        // its argument, which makes null acceptable.
        resizeEvent(nullptr);
        label->show();
    }
    return m_titleLabel;
}

void NavigationBarBackgroundView::paintEvent(QPaintEvent *event)
{
    if (m_leftAligned) {
        QPainter painter(this);
        const QImage picture = image();
        if (!picture.isNull()) {
            // In points, not pixels: a 60-pixel picture at ratio 2 counts as 30, and in a height
            // of 64 starts at y = 17.
            const QSizeF size = picture.deviceIndependentSize();
            painter.drawImage(QRectF(QPointF(0, (height() - size.height()) / 2), size), picture);
        }
    } else {
        platform::ImageView::paintEvent(event);
    }
    // A widget takes one active painter at a time, so this one opens after the picture's painter
    // has gone out of scope.
    QPainter painter(this);
    // The one-pixel shadow under the bar, a quarter of black.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::color(PaletteRole::ShadowBar));
}

void NavigationBarBackgroundView::resizeEvent(QResizeEvent *)
{
    if (m_titleLabel)
        m_titleLabel->setGeometry(60, platform::kStatusBarHeight, std::max(0, width() - 120),
                                  std::max(0, height() - platform::kStatusBarHeight));
}
