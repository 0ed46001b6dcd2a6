#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Teams/Logic/List/MyTeamListLogic.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Screens/Views/CreateTeamView.h"
#include "Teams/Screens/Views/MyTeamEmptyView.h"

#include <QPointer>

#include <memory>

// "我的队伍": the teams the logged-in user has joined, from the store at once and from the
// server on pull-to-refresh and after a log-in, every page in a row. A row opens the team's
// chat; the bar offers the team search and the QR scanner, the header (and, once the list is
// scrolled, a floating bar) the creation of a team. The list follows the team pushes and the
// team loaded on the map.
class MyTeamViewController : public UIBaseTableViewController,
                             public TeamAssistObjectDelegate,
                             public MyTeamEmptyViewDelegate
{
    Q_OBJECT
public:
    explicit MyTeamViewController(QObject *parent = nullptr);
    ~MyTeamViewController() override;

    // Set before the view loads.
    bool shouldHideNaviBar() const { return m_shouldHideNaviBar; }
    void setShouldHideNaviBar(bool hide) { m_shouldHideNaviBar = hide; }
    bool shouldHideCreateTeamView() const { return m_shouldHideCreateTeamView; }
    void setShouldHideCreateTeamView(bool hide) { m_shouldHideCreateTeamView = hide; }
    bool hideNavigationBarOnViewAppear() override { return m_shouldHideNaviBar; }

    const QList<KorvaIMTeamInfoPtr> &teams() const { return m_logic.teams(); }
    // The team shown on the map; read from the team handler while it is 0 here.
    qint64 loadingTeamId();
    TeamAssistObject &assistObject();
    MyTeamEmptyView *emptyView() const { return m_emptyView; }
    CreateTeamView *createTeamHeaderView() const { return m_createTeamHeader; }
    CreateTeamView *createTeamDockView() const { return m_createTeamDockView; }

    void updateData() { getMyTeamAtPage(1); }
    void loadMore() { getMyTeamAtPage(assistObject().currentPage() + 1); }
    void getMyTeamAtPage(quint64 page);

    void searchTeamButtonClick();
    void createTeamBtnClick();
    void scanQRCodeButtonClick();

    // ---- table
    // Section 0 holds the temporary team's entry row, section 1 the joined teams.
    static constexpr int kTempTeamSection = 0;
    static constexpr int kTeamsSection = 1;
    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *) override { updateData(); }
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override { loadMore(); }

    // ---- requester
    void assistObjectQueryTeamSuccess(TeamAssistObject *assistObject, const QVariantList &teams,
                                      quint64 currentPage) override;
    void assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *assistObject, const QVariantList &settings) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

    // ---- empty view
    void myTeamEmptyViewDidClickCreateTeamButton(MyTeamEmptyView *view, QPushButton *button) override;
    void myTeamEmptyViewDidClickSearchTeamButton(MyTeamEmptyView *view, QPushButton *button) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupNavigationItems();
    void setupViews();
    void setupTeamData();
    void observeNotifications();
    void reloadTable();
    // The footer follows the row count a moment after the table has reported it.
    void setFooterViewWithRows(int rows);
    void updateDockView(platform::ScrollView *scrollView);
    CreateTeamView *dockView();
    void teamPushHandler(const QString &name, qint64 teamId, const QString &teamName, const KorvaIMTeamInfoPtr &team);
    void awakeToLogin();

    MyTeamListLogic m_logic;
    qint64 m_loadingTeamId = 0;
    std::unique_ptr<TeamAssistObject> m_assistObject;
    QPointer<MyTeamEmptyView> m_emptyView;
    QPointer<CreateTeamView> m_createTeamHeader;
    QPointer<CreateTeamView> m_createTeamDockView;
    bool m_shouldHideNaviBar = false;
    bool m_shouldHideCreateTeamView = false;
    bool m_footerUpdateScheduled = false;
    NotificationExt m_observers;
};
