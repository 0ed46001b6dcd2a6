/*
 * Builds a flat button that keeps an on/off look and paints itself: setImages() packs both looks
 * into one QIcon, and paintEvent() picks one by the checked state and centres it with the title.
 */
#include "Feed/Screens/Discover/DiscoverActionButton.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Screens/FeedStyle.h"
#include "Platform/UI/ViewUtilities.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

DiscoverActionButton::DiscoverActionButton(QWidget *parent) : ProgressButton(parent)
{
    // Checkable only so that isChecked() can carry the selected look; nextCheckState() is empty,
    // so a click leaves it alone.
    setCheckable(true);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(KitStyle::font(FontRole::Detail));
    setIconSize(QSize(kIconPoints, kIconPoints));
    setTitleColor(FeedStyle::actionTitle(), 0);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::Surface));
}

void DiscoverActionButton::setImages(IconId image, std::optional<IconId> selectedImage)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(Icons::image(image, kIconPoints)), QIcon::Normal, QIcon::Off);
    // Without a selected image the selected look is the plain one.
    icon.addPixmap(QPixmap::fromImage(Icons::image(selectedImage.value_or(image), kIconPoints)), QIcon::Normal,
                   QIcon::On);
    // The pixmaps sit under the Off and On states, which paintEvent() asks for by isChecked().
    setIcon(icon);
    m_hasSelectedImage = selectedImage.has_value();
    update();
}

void DiscoverActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::backgroundColor(this));
    const QFontMetricsF metrics(font());
    const double textWidth = metrics.horizontalAdvance(text());
    const double total = kIconPoints + (text().isEmpty() ? 0 : kTitleInset + textWidth);
    // Icon, gap and text are centred as one block: at width 100 with a 12 point text, total is 18
    // + 8 + 12 = 38 and x is 31.
    const double x = (width() - total) / 2;
    const QRectF image(x, (height() - kIconPoints) / 2, kIconPoints, kIconPoints);
    icon().paint(&painter, image.toRect(), Qt::AlignCenter, QIcon::Normal, isChecked() ? QIcon::On : QIcon::Off);
    if (text().isEmpty())
        return;
    painter.setPen(titleColorForState(0));
    painter.setFont(font());
    // The spare point of width keeps a fractional text width from clipping the last glyph.
    painter.drawText(QRectF(image.right() + kTitleInset, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}
