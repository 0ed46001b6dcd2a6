/*
 * Declares a fixed table of two switch rows whose controller is also the delegate of its cells.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Settings/Screens/MediaSettingCell.h"

// Whether photos and videos taken in the application also go to the system photo album.
class MediaSettingViewController : public UIBaseTableViewController, public MediaSettingCellDelegate
{
    Q_OBJECT
public:
    explicit MediaSettingViewController(QObject *parent = nullptr);

    // Called by a cell after its switch has changed; the cell identifies the row, and the value is
    // stored at once.
    void updateOn(MediaSettingCell *cell, bool on) override;
    void viewDidLoad() override;

    // The cell and toggle code tell the rows apart by row 0 or not, so a third row would act as a
    // second video row.
    int numberOfRowsInSection(platform::TableView *tableView, int section) override { return 2; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 50; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 44; }
    double heightForFooterInSection(platform::TableView *, int) override { return 15; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
};
