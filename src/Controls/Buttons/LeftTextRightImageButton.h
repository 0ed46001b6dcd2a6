#pragma once

#include "Controls/Buttons/KRButton.h"

// A button with its title before its image, 2 points further apart than side by side; its
// frame is 5 points wider than asked, for that room.
class LeftTextRightImageButton : public KRButton
{
    Q_OBJECT
public:
    explicit LeftTextRightImageButton(QWidget *parent = nullptr);

    void setFrame(const QRectF &frame) override;
    void setTitle(const QString &title, unsigned state);
    void setImage(const QImage &image, unsigned state);
    void layoutSubviews() override;
};
