/*
 * Turns the sizes of a button's current plain title and image into title and image edge insets,
 * replacing those set before; KRButton moves the two parts by them in its next layout.
 */
#include "Controls/Buttons/ButtonLayout.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"

#include <QLabel>

namespace {

struct Measures
{
    QSizeF title, image;
};

std::optional<Measures> measure(const KRButton &button)
{
    const QImage image = button.currentImage();
    const QString title = button.currentTitle();
    if (image.isNull() || title.isEmpty())
        return std::nullopt;
    return Measures{TextSizing::boundingSize(title, button.titleLabel()->font(), {}),
                    QSizeF(image.size()) / image.devicePixelRatio()};
}

} // namespace

void ButtonLayout::relayoutImageTopTextBottom(KRButton &button)
{
    const auto m = measure(button);
    if (!m)
        return;
    // In a centred button half of each inset counts: with a 30 by 30 image and a 40 by 20 title,
    // the image moves 20 right and 15 up, the title 15 left and 20 down, leaving a gap of 10.
    button.setImageEdgeInsets({-(10 + m->title.height()), 0, 0, -m->title.width()});
    button.setTitleEdgeInsets({0, -m->image.width(), -(10 + m->image.height()), 0});
}

void ButtonLayout::relayoutTextLeftImageRight(KRButton &button)
{
    const auto m = measure(button);
    if (!m)
        return;
    button.setImageEdgeInsets({0, m->title.width() + 10, 0, 0});
    button.setTitleEdgeInsets({0, 0, 3, m->image.width() + 10});
}
