/*
 * Declares a list screen that is its own table's data source, through private inheritance so that
 * only the class itself can hand that role to the table.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QStringList>

// The contour data held offline: one row per converted elevation tile.
class ContourLIstViewController : public platform::ViewController,
             private platform::TableViewDataSource
{
    Q_OBJECT
public:
    explicit ContourLIstViewController(QObject *parent = nullptr);
    ~ContourLIstViewController() override;

    // Title and detail of each row.
    const QList<QStringList> &rows() const { return m_rows; }
    platform::TableView *tableView() const { return m_tableView; }
    void reloadRows();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;

    // Rebuilt by reloadRows and indexed by row number. Each entry needs its title first and its
    // detail second.
    QList<QStringList> m_rows;
    platform::TableView *m_tableView = nullptr;
};
