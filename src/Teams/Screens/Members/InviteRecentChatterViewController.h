#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Controls/Search/SearchNaviBar.h"
#include "Teams/Logic/Members/InviteRecentChatterLogic.h"
#include "Teams/Screens/Views/TeamMemberOperateCell.h"

#include <QPointer>

#include <memory>
#include <optional>

class SearchAssistObject;
class TeamAssistObject;

// "邀请好友" for a team: the people the user chatted with one to one, a search over them and
// over all users (user name, nickname or phone number), and an invitation button on every
// row; the first row leads to the friends. Members of the team show a disabled "已加入".
class InviteRecentChatterViewController : public UIBaseTableViewController,
                                          public TeamMemberOperateCellDelegate,
                                          public SearchNaviBarDelegate
{
    Q_OBJECT
public:
    static constexpr double kSearchBarHeight = 64;
    static constexpr double kFriendsRowHeight = 50;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kFirstHeaderHeight = 1;
    static constexpr double kFooterHeight = 5;

    explicit InviteRecentChatterViewController(QObject *parent = nullptr);
    ~InviteRecentChatterViewController() override;

    qint64 teamId() const { return m_teamId; }
    // Set before the screen is shown.
    void setTeamId(qint64 teamId) { m_teamId = teamId; }

    const InviteRecentChatterLogic &logic() const { return m_logic; }
    const QList<qint64> &memberIDs();
    TeamAssistObject *teamAssistObject();
    SearchAssistObject &searchAssistObject();
    SearchNaviBar *searchBar() const { return m_searchBar; }

    // The search button: the search bar over the navigation bar, with the keyboard.
    void showSearchBar();
    void searchWithKey(const QString &key);
    void searchUserAtPage(quint64 page);

    void teamMemberOperateCellBtnClick(TeamMemberOperateCell *cell) override;
    void startToSearch(SearchNaviBar *bar, QLineEdit *textField) override;
    void cancelButtonClick(SearchNaviBar *bar, KRButton *button) override;

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void searchPageReplied(quint64 page, qint32 code, const QString &error, const QList<NSTrackUserInfo> &users);
    KorvaIMUserInfoPtr chatterForRow(int row);

    qint64 m_teamId = 0;
    InviteRecentChatterLogic m_logic;
    std::optional<QList<qint64>> m_memberIDs;
    QPointer<SearchNaviBar> m_searchBar;
    bool m_searchBarShown = false;
    QPointer<TeamAssistObject> m_teamAssistObject;
    std::unique_ptr<SearchAssistObject> m_searchAssistObject;
    // Replies of a search that a newer one replaced are dropped.
    int m_searchGeneration = 0;
};
