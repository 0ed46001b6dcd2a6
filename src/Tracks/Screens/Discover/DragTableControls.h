#pragma once

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

namespace platform { class ScrollView; class TableView; }

class DragTableControlsDelegate
{
public:
    virtual ~DragTableControlsDelegate() = default;
    virtual void dragTableDidTriggerRefresh(platform::TableView *tableView) { Q_UNUSED(tableView); }
    virtual void dragTableDidTriggerLoadMore(platform::TableView *tableView) { Q_UNUSED(tableView); }
};

// Pull-to-refresh above a table and load-more as its footer, for screens that own a plain
// table. The time of the last refresh is kept in the user defaults under the list's key, so
// each list remembers its own. The owner forwards its table's scroll calls.
class DragTableControls : public QObject, public VBRefreshControlDelegate, public KorvaneLoadMoreControlDelegate
{
    Q_OBJECT
public:
    DragTableControls(platform::TableView *tableView, const QString &refreshDateKey, DragTableControlsDelegate *delegate,
                      bool withLoadMore = true, QObject *parent = nullptr);
    ~DragTableControls() override;

    QString refreshDateKey() const { return m_key; }
    QDateTime lastRefreshDate() const;
    // Extra room above the refresh view (a bar over the table's top).
    void setExtraTopOffset(double offset);

    VBRefreshControl *refreshControl() const { return m_refresh; }
    // None while hidden.
    KorvaneLoadMoreControl *loadMoreControl() const { return m_loadMore; }
    bool isLoadMoreShown() const { return m_loadMore != nullptr; }
    // Hidden: the footer is given back to the owner (an empty footer or its tip).
    void setLoadMoreShown(bool shown);
    void stopRefreshing();
    void stopLoadingMore();
    // As a user's pull would, for the owner and its tests.
    void triggerRefresh();
    void triggerLoadMore();

    void scrollViewWillBeginDragging(platform::ScrollView *scrollView);
    void scrollViewDidScroll(platform::ScrollView *scrollView);
    void scrollViewDidEndDragging(platform::ScrollView *scrollView);

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

private:
    QPointer<platform::TableView> m_tableView;
    QString m_key;
    DragTableControlsDelegate *m_delegate = nullptr;
    QPointer<VBRefreshControl> m_refresh;
    QPointer<KorvaneLoadMoreControl> m_loadMore;
    bool m_withLoadMore = true;
    double m_extraTop = 0;
};
