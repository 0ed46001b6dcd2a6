#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/UIBaseTableViewController.h"

#include <QList>

// A table screen whose rows are described by data: sections of row models answer the
// table's questions, and a tap deselects the row and runs the row's selection callback.
class CellDataTableViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit CellDataTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    QList<QList<AKTableViewCellDataPtr>> cellDataArray;
    AKTableViewCellDataPtr cellDataAtIndexPath(const platform::IndexPath &indexPath) const;

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
};
