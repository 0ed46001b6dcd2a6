/*
 * Shows an on or off picture at the right of a row. The image view is created once per cell and
 * found again by its tag; fillCell then places it and picks the picture from the model's state.
 * Nothing here handles taps.
 */
#include "Controls/Cells/AKToggleCellData.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Cells/RightAnchor.h"
#include "Controls/Icons/Icons.h"
#include "Platform/UI/ImageView.h"

AKToggleCellData::AKToggleCellData()
    : offStateImage(Icons::image(IconId::CheckOff, 20, PaletteRole::Separator, 1))
    , onStateImage(Icons::image(IconId::CheckOn, 20, PaletteRole::Brand, 1))
{
}

void AKToggleCellData::prepareNewCell(platform::TableViewCell *cell)
{
    auto *view = new platform::ImageView(cell->contentView());
    view->setProperty("tag", kStateImageViewTag);
    view->setContentMode(platform::ImageView::ContentMode::Center);
    view->resize(stateImageViewSize.toSize());
    view->show();
}

void AKToggleCellData::fillCell(platform::TableViewCell *cell)
{
    auto *view = qobject_cast<platform::ImageView *>(CellStyle::childWithTag(cell->contentView(), kStateImageViewTag));
    if (!view)
        return;
    // Placed on every fill, since a reused cell may now show a model with another picture size.
    RightAnchor::place(view, 15, stateImageViewSize.toSize());
    // Keeps the picture above the other views in the content view, such as a long label.
    view->raise();
    view->setImage(on ? onStateImage : offStateImage);
}
