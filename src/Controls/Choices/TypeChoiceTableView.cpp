/*
 * Shows a list of entries in a plain table and turns a tap on a row into one delegate call. The
 * widget is its table's data source and delegate at once: the setters for the entries, the cell
 * height and the selected index store their value and reload, and the table then asks back for
 * count, heights and cells. A tap goes through the parent ChoicePopupView, which is closed first;
 * the entry is reported from its completion.
 */
#include "Controls/Choices/TypeChoiceTableView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Menus/ChoicePopupView.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPointer>

using platform::IndexPath;
using platform::TableView;

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
}

TypeChoiceTableView::TypeChoiceTableView(QWidget *parent)
    : QWidget(parent)
{
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setGeometry(rect());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
}

TypeChoiceTableView::~TypeChoiceTableView()
{
    // The table is a child, destroyed only in QWidget's destructor, when this class's part is
    // already gone; unhooked here, it cannot call back into that.
    m_tableView->setDataSource(nullptr);
    m_tableView->setTableDelegate(nullptr);
}

void TypeChoiceTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

void TypeChoiceTableView::setItems(const QList<TypeChoiceItem> &items)
{
    m_items = items;
    m_tableView->reloadData();
}

void TypeChoiceTableView::setCellHeight(double height)
{
    m_cellHeight = height;
    m_tableView->reloadData();
}

void TypeChoiceTableView::setCurrentSelectedIndex(quint64 index)
{
    m_currentSelectedIndex = index;
    m_tableView->reloadData();
}

int TypeChoiceTableView::numberOfRowsInSection(TableView *, int)
{
    return int(m_items.size());
}

double TypeChoiceTableView::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    // Only exactly 0 selects the default; other values are used as given.
    return m_cellHeight == 0 ? kDefaultCellHeight : m_cellHeight;
}

platform::TableViewCell *TypeChoiceTableView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellIdentifier);
        cell->setTintColor(Palette::color(PaletteRole::Brand));
    }
    // value() yields an empty entry for a row outside the list instead of failing.
    const TypeChoiceItem item = m_items.value(indexPath.row);
    // The cell lays its picture out by pixels: one a point.
    cell->imageView()->setImage(item.image.isNull() ? Icons::imageForName(item.imageName, 30, 1) : item.image);
    cell->textLabel()->setText(item.title);
    // Both cases are written out because a reused cell may still carry another row's tick. An
    // index past the last row ticks nothing.
    cell->setAccessoryType(quint64(indexPath.row) == m_currentSelectedIndex
                               ? platform::TableViewCell::AccessoryType::Checkmark
                               : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void TypeChoiceTableView::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const TypeChoiceItem item = m_items.value(indexPath.row);
    // The popup must be the direct parent, and a second tap during its closing is dropped.
    auto *popup = qobject_cast<ChoicePopupView *>(parentWidget());
    if (!popup || popup->isHiding())
        return;
    // The list may be destroyed before the popup has closed, so the completion checks it and reads
    // the delegate only then.
    QPointer<TypeChoiceTableView> self(this);
    popup->hideWithAnimated(true, [self, item](bool) {
        if (self && self->m_delegate)
            self->m_delegate->didSelectedWithModel(self, item);
    });
}
