#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Tracks/Logic/Discover/CloudTrackSearchResults.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>
#include <QVariantList>

#include <functional>

class QObject;
class QPushButton;
class QWidget;
namespace platform { class NavigationController; }

// What the lists of cloud track search results share: one track a section, the round map
// button, the pull controls and the track detail a row opens.
namespace CloudTrackResultsTable {

// Makes the "地图" button over view on first use and shows it at the bottom right; onClick
// runs while receiver lives.
void showMapButton(QPointer<QPushButton> &button, QWidget *view, QObject *receiver, const std::function<void()> &onClick);
// A result row is as tall as its track's layout, 100 without one.
double rowHeight(const KorvaTrackInfoPtr &track);
// Takes page of items into results, ends load-more (saying whether all came), reloads the
// table and scrolls it to the top on the first page; false when results did not take the page.
bool showPage(UIBaseTableViewController *screen, CloudTrackSearchResults &results, quint64 page,
              const QList<KorvaTrackInfoPtr> &items);
// Ends the pull-to-refresh and load-more spinners after a failed page.
void finishPullControls(UIBaseTableViewController *screen);
// Pushes the cloud detail of track; nothing without a track or a navigation controller.
void showTrackDetail(platform::NavigationController *navigation, const KorvaTrackInfoPtr &track);
// The track types offered by the type filter, "all" first.
QVariantList trackTypeOptions();

} // namespace CloudTrackResultsTable

// A list of cloud track search results, ten a page and one track a section; refreshing asks
// for the first page again and loading more for the next.
class CloudTrackResultsViewController : public UIBaseTableViewController
{
public:
    static constexpr int kPageSize = 10;

    using UIBaseTableViewController::UIBaseTableViewController;

    CloudTrackSearchResultsPtr results() const { return m_results; }
    const QList<KorvaTrackInfoPtr> &items() const { return m_results->items(); }

    virtual void searchTrackByKeyAtPage(quint64 page) = 0;
    void updateData() { searchTrackByKeyAtPage(1); }
    void loadMore() { searchTrackByKeyAtPage(m_results->nextPage()); }

    void refreshControlDidTriggerRefresh(VBRefreshControl *) override { updateData(); }
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override { loadMore(); }
    int numberOfSectionsInTableView(platform::TableView *) override { return int(m_results->size()); }
    int numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override
    {
        return CloudTrackResultsTable::rowHeight(m_results->at(indexPath.section));
    }
    double heightForHeaderInSection(platform::TableView *, int section) override { return section == 0 ? 20 : 0.01; }
    double heightForFooterInSection(platform::TableView *, int) override { return 20; }

protected:
    CloudTrackSearchResultsPtr m_results = CloudTrackSearchResults::create(kPageSize);
};
