#pragma once

#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/UI/AlertController.h"

#include <QList>
#include <QPointer>

#include <memory>

class QLabel;
class TeamLeaderManageLogic;

// "队长管理": the leader's page of one team. It opens the managers list and switches the
// team's live-page sharing and, for the team of an outing, outing consultation and the removal
// of visitors. A switch shows the new position while the server is asked; a refusal brings it
// back and shows the server's text.
class TeamLeaderManageViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit TeamLeaderManageViewController(QObject *parent = nullptr);
    ~TeamLeaderManageViewController() override;

    KorvaIMTeamInfoPtr teamInfo() const;
    // Before the view loads.
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);
    const QList<QList<AKTableViewCellDataPtr>> &dataSourceArray() const { return m_dataSourceArray; }
    void setupDataSource();
    // The row of a title, or null; and where it is.
    AKTableViewCellDataPtr rowWithTitle(const QString &title) const;
    std::optional<platform::IndexPath> indexPathOfRow(const AKTableViewCellDataPtr &row) const;
    QLabel *managerNumLabel();
    // The question before visitors are removed automatically, while it shows.
    platform::AlertController *autoCleanAlert() const { return m_autoCleanAlert; }

    void tapSettingCell();
    void tapShareCell(AKSwitchCellData &row);
    void tapAdvisoryCell(AKSwitchCellData &row);
    void tapAutoCleanCell(AKSwitchCellData &row);
    void tapSwitchCell(AKSwitchCellData &row, quint8 type, bool value);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reloadTable();
    void switchBack(AKSwitchCellData &row, bool formerOn, const QString &message);

    std::shared_ptr<TeamLeaderManageLogic> m_logic;
    QList<QList<AKTableViewCellDataPtr>> m_dataSourceArray;
    QPointer<QLabel> m_managerNumLabel;
    QPointer<platform::AlertController> m_autoCleanAlert;
};
