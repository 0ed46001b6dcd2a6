/*
 * Gives derived lists a ready table whose data source, delegate and control callbacks all point at
 * the view itself. The defaults describe an empty table and ignore refresh and load-more requests,
 * so a derived class overrides the counts and the cell method together, plus the triggers it
 * needs. The table exists from construction on, while the two controls stay null until their setup
 * methods run.
 */
#pragma once

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

namespace platform {
class ViewController;
}

// A view that wraps a table with a pull-to-refresh header and a load-more footer and passes
// the scroll events to both, the header first.
class BaseSearchView : public QWidget,
                       public platform::TableViewDataSource,
                       public platform::TableViewDelegate,
                       public VBRefreshControlDelegate,
                       public KorvaneLoadMoreControlDelegate
{
    Q_OBJECT
public:
    explicit BaseSearchView(const QRect &frame = {}, platform::TableView::Style style = platform::TableView::Style::Plain,
                            QWidget *parent = nullptr);
    ~BaseSearchView() override;

    platform::TableView *tableView() const { return m_tableView; }
    VBRefreshControl *refreshControl() const { return m_refreshControl; }
    KorvaneLoadMoreControl *loadMoreControl() const { return m_loadMoreControl; }
    platform::TableView::Style style() const { return m_style; }
    platform::ViewController *baseViewController() const { return m_baseViewController; }
    // The view does not own the controller; the QPointer makes the getter return null once it is
    // destroyed.
    void setBaseViewController(platform::ViewController *screen) { m_baseViewController = screen; }

    void setupRefrshControl();
    void setupLoadMoreControl();

    // An override starts the reload and must later call refreshControlDidFinishedLoading, or the
    // top inset stays held open.
    void refreshControlDidTriggerRefresh(VBRefreshControl *) override {}
    // An override fetches the next page and then reports through finishPage; until then the footer
    // asks for nothing more.
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override {}

    int numberOfSectionsInTableView(platform::TableView *) override { return 0; }
    int numberOfRowsInSection(platform::TableView *, int) override { return 0; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return nullptr;
    }

    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::TableView::Style m_style;
    platform::TableView *m_tableView = nullptr;
    VBRefreshControl *m_refreshControl = nullptr;
    KorvaneLoadMoreControl *m_loadMoreControl = nullptr;
    QPointer<platform::ViewController> m_baseViewController;
};
