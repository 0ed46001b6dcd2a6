/*
 * A flat push button in the brand colours that places both itself and the list above it.
 */
#include "Feedback/Screens/FeedbackViews/FeedbackBottomBar.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

FeedbackBottomBar::FeedbackBottomBar(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setFlat(true);
    setFont(KitStyle::font(FontRole::Title));
    setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; }"
                                 "QPushButton:pressed { background: %3; }")
                      .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::Brand),
                           Palette::css(PaletteRole::BrandPressed)));
}

void FeedbackBottomBar::layoutWithList(QWidget *list, const QRect &bounds, int top)
{
    // In bounds of 320 by 480 with `top` 64, the list gets 480 - 40 - 64 = 376 and the bar starts
    // at 440. Without a list only the bar is placed.
    if (list)
        list->setGeometry(0, top, bounds.width(), bounds.height() - kHeight - top);
    setGeometry(0, bounds.height() - kHeight, bounds.width(), kHeight);
}
