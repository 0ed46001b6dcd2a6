#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Teams/Logic/Members/TeamMemberLogic.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Platform/UI/AlertController.h"

#include <QPointer>

#include <functional>

class QAbstractButton;

// "队伍成员": the members of one team by role (leader, managers, members, visitors), the stored
// ones at once and then the server's pages of 20. The team's creator may remove members in the
// editing mode that "管理" switches, optionally barring them from joining again; the server
// decides and its refusal is shown. Made by memberSelectionViewControllerForTeam it is the
// member picker "选择成员" instead: a tap answers the block, "取消" answers none, and the caller
// closes it.
class TeamMemberViewController : public UIBaseTableViewController, public TeamAssistObjectDelegate
{
    Q_OBJECT
public:
    using SelectionBlock = std::function<void(const KorvaIMMemberInfoPtr &member)>;

    static constexpr double kSectionHeaderHeight = 35;
    static constexpr double kSectionFooterHeight = 5;

    // notShowLeaderAndManagerAndTourism: only plain members are offered.
    static TeamMemberViewController *memberSelectionViewControllerForTeam(const KorvaIMTeamInfoPtr &team,
                                                                          bool notShowLeaderAndManagerAndTourism,
                                                                          SelectionBlock completionBlock);

    explicit TeamMemberViewController(QObject *parent = nullptr);
    ~TeamMemberViewController() override;

    KorvaIMTeamInfoPtr teamInfo() const { return m_logic.teamInfo(); }
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);
    bool forMemberSelection() const { return m_forMemberSelection; }
    const TeamMemberLogic &logic() const { return m_logic; }
    TeamAssistObject *assistObject();

    // Asks the server for a page of the members.
    void getMyTeamAtPage(quint64 page);
    void updateData();
    void loadMore();

    void rightBarBtnClick();
    void cancelSelection();
    // The question before a removal; "是" sends it.
    void confirmRemovalAtIndexPath(const platform::IndexPath &indexPath);
    platform::AlertController *removalAlert() const { return m_removalAlert; }
    QAbstractButton *removalTickBox() const { return m_removalTickBox; }
    void tapAlertButton();
    void removeMember(const KorvaIMMemberInfoPtr &member, const platform::IndexPath &indexPath);
    void removeMemberFailedWithMsg(const QString &message);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *tableView,
                                                              const platform::IndexPath &indexPath) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    void assistObjectGetMemberSuccess(TeamAssistObject *assistObject, const QVariantList &members, quint64 currentPage,
                                      qint64 teamId) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

protected:
    void viewDidLoad() override;

private:
    void setEditingMode(bool editing);
    void finishLoading();
    static qint64 myUid();

    TeamMemberLogic m_logic;
    QPointer<TeamAssistObject> m_assistObject;
    SelectionBlock m_selectionBlock;
    bool m_forMemberSelection = false;
    // Chosen, the picker is closing: a page answered since is older than what the choice changes.
    bool m_chosen = false;
    // The last page that arrived: a failed page is asked again by the next load.
    quint64 m_loadedPage = 0;
    QPointer<platform::AlertController> m_removalAlert;
    QPointer<QAbstractButton> m_removalTickBox;
    bool m_removalTicked = false;
};
