/*
 * Builds one checkable icon button and paints it by hand: the constructor stores the plain image
 * and the optional selected one as the Off and On pixmaps of a single QIcon, and paintEvent picks
 * between them by the checked flag.
 */
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Screens/FeedStyle.h"
#include "Platform/UI/ViewUtilities.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

DynamicRowActionButton::DynamicRowActionButton(IconId image, std::optional<IconId> selectedImage, QWidget *parent)
    : ProgressButton(parent)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(Icons::image(image, kIconPoints)), QIcon::Normal, QIcon::Off);
    // Without a selected image QIcon falls back to the Off pixmap, so a checked button still shows
    // its plain image.
    if (selectedImage)
        icon.addPixmap(QPixmap::fromImage(Icons::image(*selectedImage, kIconPoints)), QIcon::Normal, QIcon::On);
    setIcon(icon);
    setIconSize(QSize(kIconPoints, kIconPoints));
    setCheckable(true);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(KitStyle::font(FontRole::Detail));
    setTitleColor(FeedStyle::actionTitle(), 0);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::Surface));
}

void DynamicRowActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::backgroundColor(this));
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    // Centres the 18-point icon: a button 30 wide leaves 6 on either side.
    QRect place(QPoint(0, 0), iconSize());
    place.moveCenter(rect().center());
    icon().paint(&painter, place, Qt::AlignCenter, mode, isChecked() ? QIcon::On : QIcon::Off);
}
