#pragma once

#include "Teams/Logic/Load/TeamLoadLogic.h"
#include "Teams/Screens/Load/TeamLoadRows.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
class QLabel;
class QPushButton;

// The side panel of the team loaded on the main map: the team's picture, name, share count and
// leader, its latest chat message, the display options of the members on the map and the
// user's own sharing in the team (or, for the temporary team, whether it is allowed). The
// choice of another team, the detail, the chat and cancelling the load go back to the map
// through the callbacks.
class TeamLoadSettingView : public QWidget, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT
public:
    using Callback = std::function<void(TeamLoadSettingView *panel, const KorvaIMTeamInfoPtr &team)>;

    static constexpr int kHeaderHeight = 190;
    static constexpr int kFooterHeight = 80;
    static constexpr int kStripHeight = 20;

    TeamLoadSettingView(qint64 teamId, bool isShowMemberName, bool isShowMemberLocationTime, qint64 displayMemberTimeRange,
                        QWidget *parent = nullptr);
    ~TeamLoadSettingView() override;

    std::shared_ptr<TeamLoadLogic> logic() const { return m_logic; }
    qint64 loadingTeamId() const { return m_logic->loadingTeamId(); }
    KorvaIMTeamInfoPtr teamInfo() const { return m_logic->team(); }

    Callback selectTeamBlock;
    Callback showTeamDetailBlock;
    Callback showTeamChatBlock;
    Callback cancelLoadTeamBlock;

    platform::TableView *tableView() const { return m_tableView; }
    QPushButton *selectTeamButton() const { return m_selectTeamBtn; }
    QPushButton *cancelLoadButton() const { return m_cancelLoadBtn; }
    KorvaIMProfileButton *teamIconButton() const { return m_teamIconBtn; }
    QLabel *teamNameLabel() const { return m_teamNameLb; }
    QLabel *shareMemberLabel() const { return m_shareMemberLb; }
    QLabel *leaderLabel() const { return m_leaderLb; }
    // The rows of a section as the table shows them (the message row has none).
    QList<AKTableViewCellDataPtr> rowsOfSection(int section) const;
    // The time range sheet ("队员位置显示范围").
    void showTimeRangeSheet();

    // platform::TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupViews();
    void fillHeader();
    void layoutViews();
    void reloadTable();
    void call(const Callback &callback);
    bool hasMessageRow() const { return !m_logic->isTemporaryTeam(); }

    std::shared_ptr<TeamLoadLogic> m_logic;
    TeamLoadRows m_rows;
    QPointer<QWidget> m_topMaskLayer;
    QPointer<platform::TableView> m_tableView;
    QPointer<QWidget> m_headerView;
    QPointer<QPushButton> m_selectTeamBtn;
    QPointer<KorvaIMProfileButton> m_teamIconBtn;
    QPointer<QLabel> m_teamNameLb;
    QPointer<QLabel> m_shareMemberLb;
    QPointer<QLabel> m_leaderLb;
    QPointer<QPushButton> m_cancelLoadBtn;
};
