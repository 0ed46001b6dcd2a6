#pragma once

#include "Controls/Cells/AKButtonCellData.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Teams/Logic/Command/LeaderOrderLogic.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QList>

#include <functional>
#include <memory>

class SettingIssuingPointViewController;
class SettingIssuingTrackViewController;
class TeamAssistObject;

// The row of one published item, with its delete button.
class LeaderCommandCellData : public AKButtonCellData
{
public:
    TeamLeaderCommandData commandData;
};
using LeaderCommandCellDataPtr = std::shared_ptr<LeaderCommandCellData>;

// The team leader's commands: inviting every member to share positions or to load the team,
// publishing one track and up to ten points with a validity, and cancelling them. Invitations
// and publications go as one leader-command message to the team chat; cancellations as a team
// command. The rows follow the team's stored items, and the map follows what is published here
// when the team is the one loaded on it.
class LeaderOrderViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit LeaderOrderViewController(QObject *parent = nullptr);
    ~LeaderOrderViewController() override;

    KorvaIMTeamInfoPtr teamInfo() const { return m_teamInfo; }
    // Keeps the store's copy of the team and rebuilds the rows.
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);

    const QList<AKTableViewCellDataPtr> &section0CellDatas() const { return m_section0CellDatas; }
    const QList<AKTableViewCellDataPtr> &section1CellDatas() const { return m_section1CellDatas; }
    AKTableViewCellDataPtr selectTrackCellData();
    qint64 pointCommandCount() const { return m_pointCommandCount; }
    void setPointCommandCount(qint64 count) { m_pointCommandCount = count; }

    void setupData();
    LeaderCommandCellDataPtr setupTableCellDataWithLeaderComamndData(const TeamLeaderCommandData &item);
    void sendTeamleaderMessage(quint64 kind, const QList<TeamLeaderCommandData> &items,
                               std::function<void(bool success)> completion);
    static QString sendCommandErrorMsgString() { return LeaderOrderLogic::sendCommandErrorMsgString(); }
    void showTipsMsg(const QString &text);

    // The row actions.
    void inviteMembers(quint64 kind);
    void openTrackIssuing();
    void openPointIssuing();
    void askToCancel(const LeaderCommandCellDataPtr &row);
    void cancelCommand(const LeaderCommandCellDataPtr &row);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void reload();
    void publishTrack(SettingIssuingTrackViewController *screen, const TeamLeaderCommandData &item);
    void publishPoints(SettingIssuingPointViewController *screen, const QList<TeamLeaderCommandData> &items);
    void adoptStoredTeam(const KorvaIMTeamInfoPtr &team);
    // The rows follow what the server accepted; `stored` tells whether this device kept it too.
    void trackPublished(const TeamLeaderCommandData &item, SettingIssuingTrackViewController *screen, bool stored);
    void pointsPublished(const QList<TeamLeaderCommandData> &items, SettingIssuingPointViewController *screen, bool stored);
    void commandCancelled(const LeaderCommandCellDataPtr &row, bool stored);
    AKTableViewCellDataPtr makeAddRow(const QString &title, void (LeaderOrderViewController::*action)());
    TeamAssistObject &assistObject();

    KorvaIMTeamInfoPtr m_teamInfo;
    QList<AKTableViewCellDataPtr> m_section0CellDatas;
    QList<AKTableViewCellDataPtr> m_section1CellDatas;
    AKTableViewCellDataPtr m_selectTrackCellData;
    AKTableViewCellDataPtr m_addPointCellData;
    qint64 m_pointCommandCount = 0;
    std::unique_ptr<TeamAssistObject> m_assistObject;
};
