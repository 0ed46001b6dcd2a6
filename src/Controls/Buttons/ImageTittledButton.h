#pragma once

#include "Controls/Buttons/KRButton.h"

// A button with its image above its title, the pair centred in the bounds; the title wraps
// within the button's width.
class ImageTittledButton : public KRButton
{
    Q_OBJECT
public:
    explicit ImageTittledButton(QWidget *parent = nullptr);

    void layoutSubviews() override;
    void sizeToFit() override;
};
