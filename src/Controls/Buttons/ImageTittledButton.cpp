/*
 * Stacks a button's image over its title. KRButton first lays the two out side by side, then both
 * are moved into a centred column. sizeToFit goes through the same layout to learn the label's
 * size before it sets the frame around the pair.
 */
#include "Controls/Buttons/ImageTittledButton.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

QRect toRect(const QRectF &frame)
{
    return QRect(int(std::lround(frame.x())), int(std::lround(frame.y())), int(std::lround(frame.width())),
                 int(std::lround(frame.height())));
}

} // namespace

ImageTittledButton::ImageTittledButton(QWidget *parent)
    : KRButton(parent)
{
    setContentVerticalAlignment(VerticalAlignment::Top);
    setContentHorizontalAlignment(HorizontalAlignment::Center);
    titleLabel()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleLabel()->setWordWrap(true);
    setTitleFont(KitStyle::font(FontRole::Detail));
    setTitleColor(Palette::color(PaletteRole::TertiaryText), Highlighted); // the platform's light grey
}

void ImageTittledButton::layoutSubviews()
{
    // Run first because it gives the image view the size used below, limited to the content
    // rectangle.
    KRButton::layoutSubviews();
    const QSizeF title = TextSizing::boundingSize(currentTitle(), titleLabel()->font(), QSizeF(width(), 0));
    const double tw = std::ceil(title.width()), th = std::ceil(title.height());
    const double iw = imageView()->width(), ih = imageView()->height();
    const double t = titleEdgeInsets().top;
    const QSizeF block(std::max(iw, tw), ih + th + t);
    // In a 100 by 100 button, a 40 by 40 image, a 60 by 20 title and a top inset of 5 make a block
    // of 60 by 65 at (20, 17.5); after rounding the image lands at (30, 18) and the title at (20,
    // 63).
    const QRectF box(QPointF((width() - block.width()) / 2, (height() - block.height()) / 2), block);
    imageView()->setGeometry(toRect(QRectF(box.center().x() - iw / 2, box.top(), iw, ih)));
    titleLabel()->setGeometry(toRect(QRectF(width() / 2.0 - tw / 2, box.top() + ih + t, tw, th)));
}

void ImageTittledButton::sizeToFit()
{
    KRButton::sizeToFit();
    // Taken after the base call, which resizes from the top left corner, so the final frame is
    // centred on the side-by-side one and not on the frame before the call.
    const QPointF centre = QRectF(geometry()).center();
    const QSizeF image = imageSize();
    const QSizeF size(std::max(image.width(), double(titleLabel()->width())), image.height() + titleLabel()->height());
    setFrame(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    layoutSubviews();
}
