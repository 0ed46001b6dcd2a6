/*
 * Declares the search side of the picker: one object that answers for the search, the table and
 * the load-more footer at once. Requests set the page number and the search object, answers fill
 * the item list, and the table reads its rows from that list. The delegate and the table belong to
 * others, while the items and the search object are held here.
 */
#pragma once

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Navigation/Services/PlaceSearch/KRPoiSearch.h"
#include "Navigation/Screens/PlaceViews/LocationPickerCells.h"
#include "Platform/UI/TableView.h"

#include <QObject>
#include <QPointer>

#include <memory>

class LocationResultViewController;

// Told of a picked row; the controller itself closes nothing, so leaving the search is up to the
// receiver.
class LocationResultViewControllerDelegate
{
public:
    virtual ~LocationResultViewControllerDelegate() = default;
    virtual void resultViewControllerDidSelectedWithPoi(LocationResultViewController *, const KRPoiInfoPtr &) = 0;
};

// The keyword results of the nearby place picker: places within 1,000 m of the picker's
// centre whose name or address holds the keyword, 20 a page. Each request replaces the one
// before it, so only the answer for the newest text is listed.
class LocationResultViewController : public QObject,
                                     public KRPoiSearchDelegate,
                                     public KorvaneLoadMoreControlDelegate,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT
public:
    // Also the test for the last page: an answer with fewer places ends load-more.
    static constexpr int kPageCapacity = 20;
    static constexpr int kRadius = 1000;

    explicit LocationResultViewController(QObject *parent = nullptr);
    ~LocationResultViewController() override;

    LocationResultViewControllerDelegate *delegate() const { return m_delegate; }
    // Not owned and not watched, so it must outlive this object or be set back to null.
    void setDelegate(LocationResultViewControllerDelegate *delegate) { m_delegate = delegate; }
    platform::LocationCoordinate2D coordinate() const { return m_coordinate; }
    // Takes effect with the next request; rows already listed stay.
    void setCoordinate(const platform::LocationCoordinate2D &coordinate) { m_coordinate = coordinate; }
    platform::TableView *tableView() const { return m_tableView; }
    void setTableView(platform::TableView *tableView);
    KorvaneLoadMoreControl *loadMoreControl() const { return m_loadMoreControl; }
    QString key() const { return m_key; }
    qint32 pageIndex() const { return m_pageIndex; }
    QList<KeyPoiInfoPtr> searchItems() const { return m_searchItems; }

    // Starts again at page 1, whatever page the last search had reached.
    void startSearchKey(const QString &key);

    void onGetPoiResult(KRPoiSearch *search, const KRPoiResultPtr &result, const std::optional<KRError> &error) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_searchItems.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 60; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    void didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;

private:
    void loadDataAtIndex(qint32 page);

    LocationResultViewControllerDelegate *m_delegate = nullptr;
    platform::LocationCoordinate2D m_coordinate;
    // Clears itself when the table is deleted elsewhere, which the null checks and the destructor
    // rely on.
    QPointer<platform::TableView> m_tableView;
    QPointer<KorvaneLoadMoreControl> m_loadMoreControl;
    QString m_key;
    // 0 until the first request; at 1 an answer replaces the rows, above that it is appended.
    qint32 m_pageIndex = 0;
    QList<KeyPoiInfoPtr> m_searchItems;
    // Also identifies the current search: answers from a different object are ignored.
    std::unique_ptr<KRPoiSearch> m_poiSearch;
};
