/*
 * Declares a results screen whose inputs (key, search type, coordinate) are plain setters that
 * store a value and start nothing, so a caller sets them first and then calls startToSearch(). The
 * bars, popup and option view report back through the delegate interfaces the class inherits. A
 * search is requested by page, and both the reply with items and the reply with an error take a
 * page number, so an answer can be tied to its request. The base that brings in QObject has to
 * stay first in the base list, as moc requires.
 */
#pragma once

#include "Controls/Choices/SearchOptionPopupView.h"
#include "Controls/Containers/CustomSegmentView.h"
#include "Controls/Search/SearchResultNaviBar.h"
#include "Navigation/Services/Districts/NSAreaModel.h"
#include "Platform/Device/Location.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"
#include "Navigation/Kit/SearchViews/SearchOptionView.h"
#include "Tracks/Screens/Discover/CloudTrackResultsTable.h"
#include "Tracks/Screens/Discover/SearchTrackCell.h"

#include <QPointer>

#include <memory>

class QPushButton;
class TrackSearchResultViewController;

// Listener for keyword changes on the results screen. The single callback has an empty default
// body, so an implementer overrides it only if it cares about the keyword.
class TrackSearchResultViewControllerDelegate
{
public:
    virtual ~TrackSearchResultViewControllerDelegate() = default;
    virtual void searchResultViewControllerUpdateKeyword(TrackSearchResultViewController *screen, const QString &keyword)
    {
        Q_UNUSED(screen);
        Q_UNUSED(keyword);
    }
};

// The cloud tracks a server search returns, ten at a time: by keyword with area, type and
// sort filters (search type 0), or around a point (search type 1). The results on the map
// share this screen's list and page counter.
class TrackSearchResultViewController : public CloudTrackResultsViewController,
                                        public SearchResultNaviBarDelegate,
                                        public CustomSegmentViewDelegate,
                                        public SearchOptionPopupViewDelegate,
                                        public SearchOptionViewDataSouce,
                                        public SearchOptionViewDelegate,
                                        public SearchTrackCellDelegate
{
    Q_OBJECT
public:
    // The enum is unscoped with qint8 underneath, so its values convert straight to the qint8 that
    // setSearchType() and m_searchType use.
    enum SearchType : qint8 { ByKeyword = 0, AroundPoint = 1 };

    explicit TrackSearchResultViewController(QObject *parent = nullptr);
    ~TrackSearchResultViewController() override;

    // The search around a place of a place search result: no keyword, grouped style, titled
    // "周边轨迹".
    static TrackSearchResultViewController *aroundPoint(const platform::LocationCoordinate2D &coordinate);

    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    qint8 searchType() const { return m_searchType; }
    // Stores the number without a range check. Code that compares with ByKeyword, such as
    // hideNavigationBarOnViewAppear(), treats every other value like an around-point search.
    void setSearchType(qint8 type) { m_searchType = type; }
    platform::LocationCoordinate2D searchCoordinate() const { return m_searchCoordinate; }
    void setSearchCoordinate(const platform::LocationCoordinate2D &coordinate) { m_searchCoordinate = coordinate; }
    NSAreaModelPtr areaModel() const { return m_areaModel; }
    // Also sets the area filter to the node's id.
    void setAreaModel(const NSAreaModelPtr &area);
    // Keeps a plain pointer that is not cleared when the delegate is destroyed, so a delegate that
    // goes first has to be reset to null here.
    void setDelegate(TrackSearchResultViewControllerDelegate *delegate) { m_delegate = delegate; }
    // The three filter values can be read from outside but have no public setters of their own.
    // The area id follows setAreaModel().
    qint64 areaId() const { return m_areaId; }
    qint32 trackType() const { return m_trackType; }
    qint64 sortType() const { return m_sortType; }

    // These accessors read QPointers, so they return null until the widget is created and again
    // once it has been destroyed. Check the result before using it.
    SearchResultNaviBar *naviBar() const { return m_naviBar; }
    CustomSegmentView *toolBarView() const { return m_toolBarView; }
    SearchOptionPopupView *popupView() const { return m_popupView; }
    SearchOptionView *optionView() const { return m_optionView; }
    QPushButton *mapButton() const { return m_mapButton; }
    bool isPopupShown() const { return m_popupShown; }

    void startToSearch();
    void searchTrackByKeyAtPage(quint64 page) override;
    QVariantMap searchParameter() const;
    // The index of the first result in view, as the map opens on it.
    int firstVisibleResult();
    void mapButtonClick();
    void showCloudTrackDetailViewController(const KorvaTrackInfoPtr &track);
    void searchTrackResponseItems(const QList<KorvaTrackInfoPtr> &items, quint64 currentPage);
    void responseWithErrorType(qint32 errorType, const QString &errMsg, quint64 page);

    // SearchOptionView
    QVariantList itemsWithType(SearchOptionView *view, qint8 optionType) override;
    void searchOptionViewDidChoose(SearchOptionView *view, qint8 optionType, const QVariant &item, const QString &title) override;
    // Bars
    void startToSearch(SearchResultNaviBar *bar, const QString &text) override;
    // The bar, segment, popup and cell callbacks share this object as their receiver, which is why
    // each one passes its sender as the first argument.
    void backButtonClick(SearchResultNaviBar *bar, TouchButton *button) override;
    void didSelectedAtIndex(CustomSegmentView *view, quint64 index) override;
    void segmentViewCancelSelectIndex(CustomSegmentView *view) override;
    void searchOptionPopupViewCancelSelectOption(SearchOptionPopupView *popup) override;
    void searchTrackCellUserButtonClick(SearchTrackCell *cell, QPushButton *button) override;
    // Table
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // Read from the current search type at the moment of the call, so the type must be settled
    // before the view appears. A keyword search hides the navigation bar, while a search around a
    // point keeps it.
    bool hideNavigationBarOnViewAppear() override { return m_searchType == ByKeyword; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void hidePopup();
    void updateMapButton();
    void updateEmptyState();
    SearchAssistObject *searchAssistObject();

    QString m_key;
    qint8 m_searchType = ByKeyword;
    // The default 0, 0 is also a real place on the globe, so the coordinate alone can't tell
    // whether one was set. The search type decides whether it matters.
    platform::LocationCoordinate2D m_searchCoordinate{0, 0};
    NSAreaModelPtr m_areaModel;
    qint64 m_areaId = 0;
    qint32 m_trackType = 0;
    qint64 m_sortType = 0;
    bool m_repliedOnce = false;
    bool m_popupShown = false;
    // Set while this screen hid the bar of a stack that leaves its bar alone.
    bool m_hidBarItself = false;
    TrackSearchResultViewControllerDelegate *m_delegate = nullptr;
    // The views are held weakly: a QPointer turns null when its widget is deleted, which keeps
    // late callbacks from reaching a dead widget as long as they test it.
    QPointer<SearchResultNaviBar> m_naviBar;
    QPointer<CustomSegmentView> m_toolBarView;
    QPointer<SearchOptionPopupView> m_popupView;
    QPointer<SearchOptionView> m_optionView;
    QPointer<QPushButton> m_mapButton;
};
