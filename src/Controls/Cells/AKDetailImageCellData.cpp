/*
 * Shows a picture at the right of a row through an image view that is made once per cell, tagged,
 * and found again by that tag whenever the cell is filled.
 */
#include "Controls/Cells/AKDetailImageCellData.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Cells/RightAnchor.h"
#include "Platform/UI/ImageView.h"

void AKDetailImageCellData::prepareNewCell(platform::TableViewCell *cell)
{
    auto *view = new platform::ImageView(cell->contentView());
    view->setProperty("tag", kImageViewTag);
    // Has no size until fillCell places it at the size the current model asks for.
    view->resize(0, 0);
    view->show();
}

void AKDetailImageCellData::fillCell(platform::TableViewCell *cell)
{
    auto *view = qobject_cast<platform::ImageView *>(CellStyle::childWithTag(cell->contentView(), kImageViewTag));
    if (!view)
        return;
    RightAnchor::place(view, 0, detailImageViewSize.toSize());
    view->setContentMode(platform::ImageView::ContentMode(detailImageContentMode));
    view->setImage(detailImage);
}
