/*
 * Finds or creates a table cell and moves a control owned by the screen into it.
 */
#include "Feedback/Screens/FeedbackViews/FeedbackControlCell.h"

#include "Controls/Containers/ViewTags.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

platform::TableViewCell *feedbackCellHolding(platform::TableView *table, const QString &identifier, QWidget *control,
                                             int tag)
{
    platform::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    }
    // A cell that already has the tagged control is left alone. Otherwise the control changes
    // parent, which hides a Qt widget, so show() is needed.
    if (control && !ViewTags::viewWithTag(cell->contentView(), tag)) {
        control->setParent(cell->contentView());
        control->move(0, 0);
        control->show();
    }
    return cell;
}
