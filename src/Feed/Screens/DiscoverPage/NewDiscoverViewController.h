/*
 * Declares the controller that joins one table to several callback interfaces: it is at once the
 * delegate of the grid menu and of the docked strip, the banner's data source and the host its row
 * actions talk back to. Through the host interface the actions get the found list, the table and
 * this object as the screen, so they need no other route to the page's state. The page's data is
 * owned here alone, while the views and the actions object are only watched through guarded
 * pointers. Callers therefore treat the view getters as possibly null and data() as living exactly
 * as long as the controller.
 */
#pragma once

#include "Controls/Menus/QXGridMenuView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feed/Screens/Discover/NewDiscoverMenuView.h"
#include "Feed/Screens/DiscoverActions/NewDiscoverActions.h"
#include "Feed/Screens/DiscoverPage/NewDiscoverBannerView.h"
#include "Feed/Services/Discover/NewDiscoverData.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>

#include <memory>

// The header only keeps pointers to these two Qt classes; a source that calls into the search
// field or a button needs their full definitions.
class QLineEdit;
class QPushButton;

// The discover tab's root: its own green bar with a search field and a scan button over a
// table of the banner carousel, the three-entry menu, the featured posts and the mixed
// discover list. The menu strip docks under the status band while the table scrolls; a
// back-to-top and a compose button float over the table. The data is NewDiscoverData's, the
// taps on the rows NewDiscoverActions'.
class NewDiscoverViewController : public UIBaseTableViewController,
                                  public NewDiscoverActionsHost,
                                  public QXGridMenuViewDelegate,
                                  public NewDiscoverMenuViewDelegate,
                                  public NewDiscoverBannerViewDataSource
{
    Q_OBJECT
public:
    // The status band and the bar together take 20 + 44 = 64, while the band plus a docked strip
    // takes 20 + 36 = 56, so the two arrangements differ by 8. Code that depends on either sum
    // should add the constants and not write the total.
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kNaviBarHeight = 44;
    static constexpr double kDockHeight = 36;
    static constexpr double kMenuHeight = 100;
    static constexpr double kSectionHeaderHeight = 40;
    static constexpr int kBannerImageTag = 10000;
    static constexpr int kBannerImageSpec = 92;
    // Inline, so all sources including this header share one object for each string. An id has to
    // be the same text wherever the header view is registered and asked for.
    static inline const QString kWonderfulHeaderId = QStringLiteral("wonderfulHeaderId");
    static inline const QString kDynamicHeaderId = QStringLiteral("dynamicHeaderId");
    static inline const QString kCommunityPath = QStringLiteral("community/index.htm");

    explicit NewDiscoverViewController(QObject *parent = nullptr);
    ~NewDiscoverViewController() override;

    // Dereferences the pointer without a check, so m_data must be set before the first call, and
    // the reference must not be kept beyond the controller's life.
    NewDiscoverData &data() { return *m_data; }
    NewDiscoverActions *actions() const { return m_actions; }
    // This screen brings its own bar, so it answers true to have the shared one hidden; with false
    // two bars could show at once.
    bool hideNavigationBarOnViewAppear() override { return true; }

    // The getters from here on hand out the raw value of a QPointer: null until the view is
    // assigned, and null again once it has been destroyed.
    QWidget *statusBarView() const { return m_statusBarView; }
    QWidget *naviBarView() const { return m_naviBarView; }
    QLineEdit *searchBar() const { return m_searchBar; }
    QPushButton *scanButton() const { return m_scanButton; }
    NewDiscoverBannerView *cycleScrollView() const { return m_cycleScrollView; }
    QXGridMenuView *menuView() const { return m_menuView; }
    QWidget *headerView() const { return m_headerView; }
    QWidget *dockView() const { return m_dockView; }
    NewDiscoverMenuView *dockMenuView() const { return m_dockMenuView; }
    QWidget *dockLineView() const { return m_dockLineView; }
    QPushButton *backToTopBtn() const { return m_backToTopBtn; }
    QPushButton *composeBtn() const { return m_composeBtn; }
    double offsetY() const { return m_offsetY; }
    // The compose button's opacity once its fade has run.
    double composeAlpha() const { return m_composeAlpha; }
    bool isDocked() const;
    // Read through a guarded pointer, so a page that has been deleted elsewhere comes back as null
    // and not as a stale address.
    platform::ViewController *communityVC() const { return m_communityVC; }

    // The community web page: the web base address and kCommunityPath.
    static QString communityUrl();
    static QXGridMenuItem menuViewWithIconString(const QString &icon, const QString &title);

    // Taps.
    void openSearch();
    void scanQRCodeButtonClick();
    void backToTopBtnClick();
    void openMenuAtIndex(qint64 index);
    void didSelectedMenuAtIndex(QXGridMenuView *gridMenuView, qint64 index) override;
    // The strip counts with an unsigned index, the grid menu and openMenuAtIndex with a signed
    // one, so passing this index on converts it.
    void didSelectedAtIndex(NewDiscoverMenuView *menuView, quint64 index) override;

    // Red points and the tab's badge.
    void hasUnreadFriendsDynamicNotificationHandle(bool hasUnread);
    void hasUnreadArticleNotificationHandle(bool hasUnread);
    void updateBadgeOnDiscoverBar();
    void refreshCommunityVC();

    // Banner carousel.
    int numberOfPages(NewDiscoverBannerView *carousel) override;
    QWidget *pageAtIndex(NewDiscoverBannerView *carousel, int index) override;
    void didClickPage(NewDiscoverBannerView *carousel, int index) override;

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    // Scrolling.
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void updateNaviBar(platform::ScrollView *scrollView);
    void updateDockView(platform::ScrollView *scrollView);
    void fadeComposeButton(bool visible);

    // NewDiscoverActionsHost.
    platform::ViewController *discoverScreen() override { return this; }
    // The list is returned by value: a caller can loop over its copy while an item is removed from
    // the data, though the items behind the pointers are the same ones.
    QList<FoundInfoPtr> discoverFoundList() override { return m_data->foundList(); }
    void discoverRemoveFoundInfo(const FoundInfoPtr &item) override;
    bool discoverHasFeaturedPosts() override { return !m_data->wonderfulList().isEmpty(); }
    platform::TableView *discoverTableView() override { return tableView(); }
    void discoverReloadData() override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Qt calls this ahead of each object the controller is installed on as a filter; returning
    // true keeps the event from that object.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupNavBar();
    void setupTableView();
    void setupItemBtn();
    void addNotifications();
    void placeFloatingButtons();
    int discoverSection() const;

    // The sole owner of the data. Members are destroyed before the base class part, so whatever
    // the base tears down afterwards must no longer call into the data.
    std::unique_ptr<NewDiscoverData> m_data;
    // None of the QPointers from here down deletes its object; each just turns null when the
    // object goes, so its lifetime has to be settled by a Qt parent or another owner.
    QPointer<NewDiscoverActions> m_actions;
    QPointer<QWidget> m_statusBarView;
    QPointer<QWidget> m_naviBarView;
    QPointer<QLineEdit> m_searchBar;
    QPointer<QPushButton> m_scanButton;
    QPointer<QWidget> m_headerView;
    QPointer<NewDiscoverBannerView> m_cycleScrollView;
    QPointer<QXGridMenuView> m_menuView;
    QPointer<QWidget> m_dockView;
    QPointer<NewDiscoverMenuView> m_dockMenuView;
    QPointer<QWidget> m_dockLineView;
    QPointer<QPushButton> m_backToTopBtn;
    QPointer<QPushButton> m_composeBtn;
    QPointer<platform::ViewController> m_communityVC;
    double m_offsetY = 0;
    // Where the compose button's fade goes.
    double m_composeAlpha = 1;
};
