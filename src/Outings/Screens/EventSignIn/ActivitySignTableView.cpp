/*
 * Feeds a plain, non-selectable table from a list of nodes, with the table acting as its own data
 * source and delegate. Setting a list triggers a reload, which asks back for the row count, the
 * heights and a bound SignNodeCell for each row.
 */
#include "Outings/Screens/EventSignIn/ActivitySignTableView.h"

#include "Outings/Screens/EventSignIn/SignNodeCell.h"

ActivitySignTableView::ActivitySignTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setBackgroundColor(Qt::transparent);
    setSeparatorStyle(SeparatorStyle::None);
    setAllowsSelection(false);
    setRowHeight(SignNodeCell::kRowHeight);
    registerClass(SignNodeCell::kReuseIdentifier, [] { return new SignNodeCell; });
    setDataSource(this);
    setTableDelegate(this);
}

// The interface parts of this object are destroyed before the TableView base, so both pointers are
// cleared while they are still valid.
ActivitySignTableView::~ActivitySignTableView()
{
    setDataSource(nullptr);
    setTableDelegate(nullptr);
}

// The list is stored first because the reload reads it. Rows hold raw node pointers, so the list
// must not change without a reload.
void ActivitySignTableView::setSignNodes(const QList<SignNodeModelPtr> &nodes)
{
    m_signNodes = nodes;
    reloadData();
}

int ActivitySignTableView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_signNodes.size());
}

platform::TableViewCell *ActivitySignTableView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                      const platform::IndexPath &indexPath)
{
    // The cast holds because SignNodeCell is the class registered under this identifier.
    auto *cell = static_cast<SignNodeCell *>(tableView->dequeueReusableCellWithIdentifier(SignNodeCell::kReuseIdentifier));
    // A row outside the list yields a null node, which the cell draws as an empty name and dashes.
    cell->setSignNodeModel(m_signNodes.value(indexPath.row).get());
    return cell;
}

double ActivitySignTableView::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return SignNodeCell::kRowHeight;
}
