/*
 * Cells, heights and taps all look their row up through cellDataAtIndexPath, which gives null for
 * a position outside cellDataArray, and each caller has a plain answer for null. A subclass fills
 * cellDataArray and then reloads the table itself, since nothing here watches the array.
 */
#include "Settings/Kit/CellDataTableViewController.h"

using platform::IndexPath;
using platform::TableView;

CellDataTableViewController::CellDataTableViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

// The first rows start below the translucent bar instead of under it.
void CellDataTableViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
}

AKTableViewCellDataPtr CellDataTableViewController::cellDataAtIndexPath(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= cellDataArray.size())
        return {};
    // QList::value gives a null pointer for a row out of range, so only the section is checked
    // first.
    return cellDataArray.at(indexPath.section).value(indexPath.row);
}

int CellDataTableViewController::numberOfSectionsInTableView(TableView *)
{
    return int(cellDataArray.size());
}

int CellDataTableViewController::numberOfRowsInSection(TableView *, int section)
{
    return section >= 0 && section < cellDataArray.size() ? int(cellDataArray.at(section).size()) : 0;
}

platform::TableViewCell *CellDataTableViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data = cellDataAtIndexPath(indexPath);
    return data ? data->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double CellDataTableViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data = cellDataAtIndexPath(indexPath);
    if (!data)
        return 44;
    // A height of 60 is used as it stands; 0 or less leaves the figure to heightForCellData.
    return data->height > 0 ? data->height : AKTableViewCellData::heightForCellData(*data);
}

void CellDataTableViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const AKTableViewCellDataPtr data = cellDataAtIndexPath(indexPath);
    // The local pointer keeps the row and its block alive even if the block replaces
    // cellDataArray.
    if (data && data->selectedBlock)
        data->selectedBlock(tableView, indexPath);
}
