#pragma once

#include "Controls/Lists/BaseSearchView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Navigation/Services/PlaceSearch/KRPoiSearch.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QLineEdit;
class SearchPoiController;
namespace platform {
struct KeyboardFrames;
class ViewController;
}

class SearchPoiControllerDelegate
{
public:
    virtual ~SearchPoiControllerDelegate() = default;
    virtual void didSelectPoi(SearchPoiController *controller, const KRPoiInfoPtr &poi) = 0;
};

// The places the map-search service finds for a keyword around a centre point, 20 a page,
// listed over the screen that owns the search bar: pull to refresh reloads page 1, load-more
// appends the next page, a tapped place goes to the delegate. The list shows while it is
// active; the search key of its bar sets the keyword and searches.
class SearchPoiController : public BaseSearchView, public KRPoiSearchDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 20;
    static constexpr qint32 kSearchRadius = 10000000;
    static inline const QString kCellIdentifier = QStringLiteral("RingSettingsCellIdentifier");
    static inline const QString kRefreshDateKey = QStringLiteral("SearchPoiController");

    SearchPoiController(QLineEdit *searchBar, platform::ViewController *contentsController);
    ~SearchPoiController() override;

    QLineEdit *searchBar() const { return m_searchBar; }
    SearchPoiControllerDelegate *searchPoiDelegate() const { return m_delegate; }
    void setSearchPoiDelegate(SearchPoiControllerDelegate *delegate) { m_delegate = delegate; }
    // GCJ-02, handed to the service unchanged.
    platform::LocationCoordinate2D coordinate() const { return m_coordinate; }
    void setCoordinate(const platform::LocationCoordinate2D &coordinate) { m_coordinate = coordinate; }
    QString keyword() const { return m_keyword; }
    void setKeyword(const QString &keyword);
    ProgressHUD *hud() const { return m_hud; }

    const QList<KRPoiInfoPtr> &poiArray() const { return m_poiArray; }
    bool reachEnd() const { return m_reachEnd; }
    qint64 requestPage() const { return m_requestPage; }
    // A page was asked for and its answer has not come back.
    bool isSearching() const { return m_searching; }
    qint64 pageSize() const { return kPageSize; }
    qint64 pageIndex() const;
    double keyboradHeight() const { return m_keyboradHeight; }

    bool isActive() const { return m_active; }
    // Shows or hides the list over the owner's view; the bar keeps its text either way.
    void setActive(bool active, bool animated);

    void searchWithKeyword(const QString &text);
    void doSearch() { startSearchAtPageIndex(0); }
    void startSearchAtPageIndex(qint64 pageIndex);
    void onGetPoiResult(KRPoiSearch *search, const KRPoiResultPtr &result, const std::optional<KRError> &error) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    void reset();
    void handleSingleTapFrom();

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    void keyboardWillShow(const platform::KeyboardFrames &note);
    void keyboardWillHide();
    void stopListAnimations();
    void clearList();

    QPointer<QLineEdit> m_searchBar;
    QPointer<platform::ViewController> m_contentsController;
    SearchPoiControllerDelegate *m_delegate = nullptr;
    // One adapter per request: replacing it drops the answer of the one before, so a late
    // page of an older keyword never lands in the list.
    std::unique_ptr<KRPoiSearch> m_poisearch;
    bool m_searching = false;
    QList<KRPoiInfoPtr> m_poiArray;
    bool m_reachEnd = false;
    qint64 m_requestPage = 0;
    QString m_keyword;
    QPointer<ProgressHUD> m_hud;
    platform::LocationCoordinate2D m_coordinate;
    double m_keyboradHeight = 0;
    bool m_active = false;
};
