#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Safety/Screens/DeviceViews/TemporaryTeamCell.h"
#include "Safety/Services/Traffic/TeamMateDataModel.h"

#include <QList>
#include <QMetaObject>

// The walkie-talkie team of the hand-microphone users nearby: whether a device is connected,
// whether the user takes part, whether the team shows on the main map, and its members with a
// stored radio position. A member row takes the main map to the member.
class TemporaryTeamViewController : public UIBaseTableViewController, public TemporaryTeamCellDelegate
{
    Q_OBJECT
public:
    explicit TemporaryTeamViewController(QObject *parent = nullptr);
    ~TemporaryTeamViewController() override;

    const QList<TeamMateDataModel> &aprsArray() const { return m_aprsArray; }
    // The row kinds, section by section.
    const QList<QList<int>> &cellDataArray() const { return m_cellDataArray; }
    bool hasGoToTrackMainView() const { return m_hasGoToTrackMainView; }

    void getAprsPosData();
    void getCellData();

    int numberOfSectionsInTableView(platform::TableView *) override { return int(m_cellDataArray.size()); }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *, int) override { return 0.0000001; }
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 50; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void temporaryTeamCell(TemporaryTeamCell *cell, platform::Switch *switchView, int type) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void pushHandMicrophone();
    void askBeforeLoadingUnconnected(platform::Switch *switchView);
    static void setLoadOnMap(bool on);

    QList<TeamMateDataModel> m_aprsArray;
    QList<QList<int>> m_cellDataArray;
    bool m_hasGoToTrackMainView = false;
    QMetaObject::Connection m_stateConnection;
};
