/*
 * Declares a table that supplies its own rows, so a caller hands over nodes through one setter and
 * needs no separate data source or delegate.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Outings/Logic/EventSignIn/SignNodeModel.h"

#include <QList>

// The node list of the progress card: one SignNodeCell per node, 44 points a row.
class ActivitySignTableView : public platform::TableView, public platform::TableViewDataSource,
                              public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit ActivitySignTableView(QWidget *parent = nullptr);
    ~ActivitySignTableView() override;

    QList<SignNodeModelPtr> signNodes() const { return m_signNodes; }
    void setSignNodes(const QList<SignNodeModelPtr> &nodes);

    using platform::TableView::numberOfRowsInSection;
    // This override would hide the base class functions of the same name, hence the using
    // declaration above it.
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    // Keeps the nodes alive for the rows, which store plain pointers to them.
    QList<SignNodeModelPtr> m_signNodes;
};
