#pragma once

#include "Controls/Badges/BadgeView.h"

// The count on the shop's cart button: the kit's badge in the shop's red, hidden without a
// text.
class ShopCartBadgeView : public BadgeView
{
    Q_OBJECT
public:
    explicit ShopCartBadgeView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
