#include "Controls/Cells/AKToggleCellData.h"

#include "Controls/Cells/CellImages.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Cells/RightAnchor.h"
#include "Platform/UI/ImageView.h"

AKToggleCellData::AKToggleCellData()
    : offStateImage(CellImages::imageNamed(QStringLiteral("checkmark_off")))
    , onStateImage(CellImages::imageNamed(QStringLiteral("checkmark_on")))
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
    RightAnchor::place(view, 15, stateImageViewSize.toSize());
    view->raise();
    view->setImage(on ? onStateImage : offStateImage);
}
