#pragma once

#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Teams/Logic/Load/TeamLoadLogic.h"
#include "Teams/Screens/Load/TeamLoadRows.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

#include <memory>

class QPushButton;

// The loaded-team screen: the full-screen form of the loaded-team panel for a navigation
// stack. The team's row opens its detail, the message row its chat; below the display options
// and the sharing switch, "取消加载" unloads the team and "选择加载其他队伍" opens the choice.
// When another team is loaded the screen takes itself out of the stack.
class TeamLoadViewController : public KorvaViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public ChoiceViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kFooterHeight = 170;

    explicit TeamLoadViewController(QObject *parent = nullptr);
    ~TeamLoadViewController() override;

    // Set before the view loads.
    qint64 loadingTeamId() const { return m_loadingTeamId; }
    void setLoadingTeamId(qint64 teamId) { m_loadingTeamId = teamId; }
    const TeamLoadLogic::Options &options() const { return m_options; }
    void setOptions(const TeamLoadLogic::Options &options) { m_options = options; }

    std::shared_ptr<TeamLoadLogic> logic() const { return m_logic; }
    // The team's record; none for the temporary team.
    KorvaIMTeamInfoPtr teamInfo() const;
    platform::TableView *tableView() const { return m_tableView; }
    QPushButton *cancelLoadButton() const { return m_cancelLoadBtn; }
    QPushButton *selectTeamButton() const { return m_selectTeamBtn; }
    QList<AKTableViewCellDataPtr> rowsOfSection(int section) const;

    void cancelLoadTeam();
    void selectOtherTeam();
    bool navigationControllerShouldPopBack() override { return true; }

    // platform::TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(platform::TableView *) override { return 3; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // ChoiceViewControllerDelegate
    void didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                            const std::optional<platform::IndexPath> &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupTableView();
    void reloadTable();
    void openTimeRangeChoice();
    void loadingTeamChanged(qint64 teamId);

    qint64 m_loadingTeamId = 0;
    TeamLoadLogic::Options m_options;
    std::shared_ptr<TeamLoadLogic> m_logic;
    TeamLoadRows m_rows;
    QPointer<platform::TableView> m_tableView;
    QPointer<QPushButton> m_cancelLoadBtn;
    QPointer<QPushButton> m_selectTeamBtn;
    platform::ObserverToken m_loadingTeamToken = 0;
};
