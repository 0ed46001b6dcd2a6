/*
 * Puts the title before the image by shifting each with opposite edge insets, worked out from the
 * widths that a first layout pass gives them.
 */
#include "Controls/Buttons/LeftTextRightImageButton.h"

#include <QLabel>

LeftTextRightImageButton::LeftTextRightImageButton(QWidget *parent)
    : KRButton(parent)
{
}

void LeftTextRightImageButton::setFrame(const QRectF &frame)
{
    KRButton::setFrame(QRectF(frame.topLeft(), QSizeF(frame.width() + 5, frame.height())));
}

void LeftTextRightImageButton::setTitle(const QString &title, unsigned state)
{
    KRButton::setTitle(title, state);
    setNeedsLayout();
}

void LeftTextRightImageButton::setImage(const QImage &image, unsigned state)
{
    KRButton::setImage(image, state);
    setNeedsLayout();
}

void LeftTextRightImageButton::layoutSubviews()
{
    // This pass sizes the image view and the label; the insets below are derived from those
    // widths.
    KRButton::layoutSubviews();
    const double iw = imageView()->width();
    const double tw = titleLabel()->width();
    // With an image 20 wide and a title 50 wide, the title gets -22 left and 22 right, the image
    // 52 left and -52 right.
    setTitleEdgeInsets({0, -(iw + 2), 0, iw + 2});
    setImageEdgeInsets({0, tw + 2, 0, -(tw + 2)});
    // The insets act on this pass already; setting the same ones again asks for no new pass.
    KRButton::layoutSubviews();
}
