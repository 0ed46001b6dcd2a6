#pragma once

class KRImageView;
class QLabel;
class QWidget;

// The shop tiles' own pictures (the badge plate behind a product's tag text) and the parts every
// product tile builds alike.
namespace ProductCellDrawings {
// The registrations run when their file is linked; calling this makes sure it is.
void ensureRegistered();

// The product picture: fitted, with the placeholder centred while it loads.
KRImageView *makeThumbImageView(QWidget *parent);
// The product's name, wrapping, larger on wide screens.
QLabel *makeNameLabel(QWidget *parent, bool wideScreen);
// The price in the shop's price colour, bold.
QLabel *makePriceLabel(QWidget *parent, int pointSize);
} // namespace ProductCellDrawings
