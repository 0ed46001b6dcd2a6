#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Navigation/Services/PlaceSearch/KRPoiSearch.h"
#include "Navigation/Screens/PlaceViews/LocationResultViewController.h"

#include <QPointer>

#include <memory>

class LocationPickerViewController;
class QLineEdit;
class QPushButton;

class LocationPickerViewControllerDelegate
{
public:
    virtual ~LocationPickerViewControllerDelegate() = default;
    // The chosen place, or nothing for "不显示位置".
    virtual void viewControllerDidSelectedWithPoi(LocationPickerViewController *, const KRPoiInfoPtr &) = 0;
};

// The places within 1,000 m of the user, 20 at a time with pull-to-refresh and load-more,
// under a row that attaches no place; a search bar searches the same surroundings by keyword
// in a results list laid over the screen's own. A choice goes to the delegate and closes the
// screen.
class LocationPickerViewController : public UIBaseTableViewController,
                                     public KRPoiSearchDelegate,
                                     public LocationResultViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageCapacity = 20;
    static constexpr int kRadius = 1000;

    explicit LocationPickerViewController(QObject *parent = nullptr);
    ~LocationPickerViewController() override;

    LocationPickerViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(LocationPickerViewControllerDelegate *delegate) { m_delegate = delegate; }
    QString originLocationString() const { return m_originLocationString; }
    void setOriginLocationString(const QString &name) { m_originLocationString = name; }

    platform::LocationCoordinate2D coordinate() const { return m_coordinate; }
    qint32 pageIndex() const { return m_pageIndex; }
    // The rows: the no-place row first (an empty pointer), then the places.
    QList<KRPoiInfoPtr> items() const { return m_items; }
    QLineEdit *searchBar() const { return m_searchBar; }
    // While a keyword search is active: its results and their table.
    LocationResultViewController *activeResults() const { return m_resultViewController.get(); }
    platform::TableView *resultsTable() const { return m_resultsTable; }

    void loadData();
    void searchBarShouldBeginEditing();
    void searchBarTextDidChange(const QString &text);
    void searchDisplayControllerDidEndSearch();

    int numberOfRowsInSection(platform::TableView *table, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 60; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    void didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    void onGetPoiResult(KRPoiSearch *search, const KRPoiResultPtr &result, const std::optional<KRError> &error) override;
    void resultViewControllerDidSelectedWithPoi(LocationResultViewController *results, const KRPoiInfoPtr &poi) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    LocationResultViewController *resultViewController();
    void loadDataAtIndex(qint32 page);
    void choose(const KRPoiInfoPtr &poi);

    LocationPickerViewControllerDelegate *m_delegate = nullptr;
    QString m_originLocationString;
    QList<KRPoiInfoPtr> m_items;
    std::unique_ptr<KRPoiSearch> m_poiSearch;
    platform::LocationCoordinate2D m_coordinate;
    qint32 m_pageIndex = 0;
    QPointer<QLineEdit> m_searchBar;
    QPointer<QPushButton> m_cancelButton;
    QPointer<platform::TableView> m_resultsTable;
    std::unique_ptr<LocationResultViewController> m_resultViewController;
};
