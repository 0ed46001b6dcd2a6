/*
 * Supplies the common half of a paged list: table, footer and scroll forwarding work as they are,
 * while rows and requests come from overrides. The default counts describe an empty table, so they
 * are overridden together with the cell method. The base never calls startLoadData itself; whoever
 * uses the list decides when the first load begins. Outside listeners attach through
 * BaseTableViewDelegate, whose empty bodies let an implementer override just what it needs.
 */
#pragma once

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Platform/UI/TableView.h"

#include <any>

class BaseTableView;

class BaseTableViewDelegate
{
public:
    virtual ~BaseTableViewDelegate() = default;
    virtual void scrollViewBeginScroll(BaseTableView *view, platform::ScrollView *scrollView) {}
    // Arrives after the footer has handled the same event, so the footer's state is already up to
    // date.
    virtual void scrollViewDidScroll(BaseTableView *view, platform::ScrollView *scrollView) {}
    // A row was chosen; the model is the row's own record (the list says which type).
    virtual void baseTableViewDidSelectedWithDataModel(BaseTableView *view, const std::any &model) {}
};

// A view that wraps a table and its load-more footer; derived lists fill the data source and
// the two loading hooks.
class BaseTableView : public QWidget,
                      public platform::TableViewDataSource,
                      public platform::TableViewDelegate,
                      public KorvaneLoadMoreControlDelegate
{
    Q_OBJECT
public:
    explicit BaseTableView(const QRect &frame = {}, platform::TableView::Style style = platform::TableView::Style::Plain,
                           QWidget *parent = nullptr);
    ~BaseTableView() override;

    platform::TableView *tableView() const { return m_tableView; }
    KorvaneLoadMoreControl *loadMoreControl() const { return m_loadMoreControl; }
    BaseTableViewDelegate *delegate() const { return m_delegate; }
    // Neither owned nor tracked: the delegate has to outlive the view or be cleared with nullptr
    // first.
    void setDelegate(BaseTableViewDelegate *delegate) { m_delegate = delegate; }
    platform::TableView::Style style() const { return m_style; }
    float topInset() const { return m_topInset; }
    void setTopInset(float inset);
    float contentOffsetY() const { return m_contentOffsetY; }
    void setContentOffsetY(float offset);
    float tempContentOffY() const { return m_tempContentOffY; }
    // The threshold for setContentOffsetY, given as a positive distance; 100 stands for a content
    // offset of -100.
    void setTempContentOffY(float value) { m_tempContentOffY = value; }
    qint64 userId() const { return m_userId; }
    // Stored for the lists built on this class; the base does not read it.
    void setUserId(qint64 userId) { m_userId = userId; }
    bool loaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    QSizeF contentSize() const { return m_tableView->contentSize(); }

    void reloadData() { m_tableView->reloadData(); }
    virtual void startLoadData() {}
    // An override requests the next page and reports the outcome with finishPage on the footer.
    // Without that report the footer stays in its loading state and no later drag can trigger
    // another page.
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override {}

    int numberOfSectionsInTableView(platform::TableView *) override { return 0; }
    int numberOfRowsInSection(platform::TableView *, int) override { return 0; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return nullptr;
    }

    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *, bool) override {}

protected:
    void resizeEvent(QResizeEvent *event) override;
    void setupLoadMoreControl();

private:
    void initTableView();

    platform::TableView::Style m_style;
    platform::TableView *m_tableView = nullptr;
    KorvaneLoadMoreControl *m_loadMoreControl = nullptr;
    BaseTableViewDelegate *m_delegate = nullptr;
    float m_topInset = 0;
    float m_contentOffsetY = 0;
    float m_tempContentOffY = 0;
    qint64 m_userId = 0;
    bool m_loaded = false;
};
