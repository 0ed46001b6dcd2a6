#pragma once

#include "Controls/Screens/GlobalConfigScreen.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>

// A plain screen that owns a table with optional pull-to-refresh and load-more controls; it
// is the table's data source and delegate and feeds the controls the table's scrolling.
class UIBaseTableViewController : public platform::ViewController,
                                  public GlobalConfigScreen,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public VBRefreshControlDelegate,
                                  public KorvaneLoadMoreControlDelegate
{
    Q_OBJECT
public:
    explicit UIBaseTableViewController(QObject *parent = nullptr);
    ~UIBaseTableViewController() override;

    platform::TableView *tableView();
    VBRefreshControl *refreshControl() const { return m_refreshControl; }
    KorvaneLoadMoreControl *loadMoreControl() const { return m_loadMoreControl; }

    // Set before the view loads.
    platform::TableView::Style style() const { return m_style; }
    void setStyle(platform::TableView::Style style) { m_style = style; }
    float navigationHeightOffset() const { return m_navigationHeightOffset; }
    // Replaces the table's top inset (the load adds the offset to the inset it finds).
    void setNavigationHeightOffset(float offset);
    // Under a see-through navigation bar the table starts below it, as the phone adjusts a
    // table's insets for the bars over it; nothing under a hidden or opaque bar. Asked for
    // before the screen is on a navigation stack, it is done when the screen appears.
    void insetBelowTranslucentNavigationBar();
    float bottomOffset() const { return m_bottomOffset; }
    void setBottomOffset(float offset);
    bool forbidRefreshScroll() const { return m_forbidRefreshScroll; }
    void setForbidRefreshScroll(bool forbid) { m_forbidRefreshScroll = forbid; }

    void setupRefrshControl();
    void setupLoadMoreControl();

    // Table content; subclasses override.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;

    // Loading; subclasses override.
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

    void viewWillAppear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<platform::TableView> m_tableView;
    QPointer<VBRefreshControl> m_refreshControl;
    QPointer<KorvaneLoadMoreControl> m_loadMoreControl;
    platform::TableView::Style m_style = platform::TableView::Style::Plain;
    bool m_insetBelowBarWanted = false;
    bool m_insetBelowBarDone = false;
    float m_navigationHeightOffset = 0;
    float m_bottomOffset = 0;
    bool m_forbidRefreshScroll = false;
};
