/*
 * Builds the table and fills the cells for lists whose rows are a title and a detail. A table must
 * come from makeTable before cell is used on it, because that is where the cell identifier is
 * registered.
 */
#include "Map/LayerPanels/TerrainDataListCells.h"

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"

#include <QLabel>

namespace {
const QString kCellId = QStringLiteral("TerrainDataCell");
}

platform::TableView *TerrainDataListCells::makeTable(platform::ViewController &screen)
{
    auto *table = new platform::TableView(platform::TableView::Style::Plain, screen.view());
    table->setRowHeight(50);
    table->setAllowsSelection(false);
    table->registerClass(kCellId, [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kCellId);
    });
    return table;
}

platform::TableViewCell *TerrainDataListCells::cell(platform::TableView *tableView, const QStringList &row)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    // value() gives an empty string for a missing entry, so a short row clears the text a reused
    // cell still carries.
    cell->textLabel()->setText(row.value(0));
    cell->detailTextLabel()->setText(row.value(1));
    return cell;
}
