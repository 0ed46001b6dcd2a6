#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Core/Setting/BroadcastSettingPList.h"
#include "Teams/Screens/Detail/TeamHeadView.h"
#include "Teams/Screens/Detail/TeamTextEditViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"

#include <QList>
#include <QPointer>

#include <memory>

#include <QPushButton>
class TeamDetailLogic;
struct TeamBusinessChange;

// The detail and settings of a team the user has joined: its header, the leader, members and
// the user's nickname (and for the leader the management page), the map, sharing and
// no-disturb switches, the members' upload rules and the live page, the description, a button
// that quits or dismisses the team and one that opens the team chat.
class TeamDetailViewController : public KorvaViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public TeamHeadViewDelegate,
                                 public TeamTextEditViewControllerDelegate
{
    Q_OBJECT
public:
    explicit TeamDetailViewController(QObject *parent = nullptr);
    ~TeamDetailViewController() override;

    KorvaIMTeamInfoPtr teamInfo() const;
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);
    bool isMyNewCreateTeam() const { return m_isMyNewCreateTeam; }
    void setIsMyNewCreateTeam(bool isNew) { m_isMyNewCreateTeam = isNew; }
    bool isTeamLeader() const { return m_isTeamLeader; }
    std::shared_ptr<TeamDetailLogic> logic() const { return m_logic; }
    // The upload of the last picture picked, with its progress and a cancel.
    LongTaskPtr pictureUpload() const { return m_pictureUpload; }

    platform::TableView *tableView() const { return m_tableView; }
    TeamHeadView *teamHeadView() const { return m_teamHeadView; }
    QPushButton *leaveButton() const { return m_leaveButton; }
    QPushButton *sendButton() const { return m_sendButton; }
    // The row of a title, or null.
    AKTableViewCellDataPtr rowWithTitle(const QString &title) const;
    std::optional<platform::IndexPath> indexPathOfRow(const AKTableViewCellDataPtr &row) const;

    // The footer button: asks, then dismisses (the creator) or quits the team.
    void leaveTeamButtonClick();
    // The screen's own way back; it never lets the default pop run as well.
    bool navigationControllerShouldPopBack() override;
    // The edge swipe pops this screen, onto the team list for a new team.
    bool interactivePopShouldBegin() override;

    // platform::TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    // Under the sharing switches while the user shares: how the hand microphone carries the
    // position, with a way to connect one when there is no network.
    QWidget *viewForFooterInSection(platform::TableView *tableView, int section) override;
    void openHandMicrophone();
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // TeamHeadViewDelegate
    void teamHeadViewDidClick(TeamHeadView *headView, quint8 index) override;
    // TeamTextEditViewControllerDelegate
    void finishedEditText(TeamTextEditViewController *editor, const std::optional<QString> &text,
                          const QString &identifyString) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    enum class Section { Members, Switches, MsgNoAwake, Sharing, Description };

    void setupCellData();
    void setupTableView();
    void updateRightBarButton();
    void reloadTable();
    void openTextEditor(const QString &title, const QString &preText, quint8 editType, const QString &identifier);
    void showImagePicker();
    void uploadPicture(const QStringList &paths);
    void showQRCode();
    void shareTeam();
    void teamLeft();
    void teamPushHandler(const TeamBusinessChange &change);
    QList<AKTableViewCellDataPtr> rowsOf(Section section) const;
    // For a new team, the nearest team list in the stack (its creation started there).
    platform::ViewController *teamListBelow() const;

    std::shared_ptr<TeamDetailLogic> m_logic;
    LongTaskPtr m_pictureUpload;
    bool m_isMyNewCreateTeam = false;
    bool m_isTeamLeader = false;
    QList<Section> m_sections;
    QList<AKTableViewCellDataPtr> m_cellDataArray1;
    QList<AKTableViewCellDataPtr> m_cellDataArray2;
    std::shared_ptr<AKSwitchCellData> m_msgNoAwakeCellData;
    QList<AKTableViewCellDataPtr> m_cellDataArray3;
    BroadcastSettingPList m_miniTimes{QStringLiteral("TeamMiniShareTimes")};
    BroadcastSettingPList m_miniDistancs{QStringLiteral("TeamMiniShareDistances")};
    AKTableViewCellDataPtr m_descCellData;
    QPointer<platform::TableView> m_tableView;
    QPointer<TeamHeadView> m_teamHeadView;
    QPointer<QPushButton> m_leaveButton;
    QPointer<QPushButton> m_sendButton;
};
