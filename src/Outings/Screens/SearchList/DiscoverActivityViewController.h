/*
 * Declares the searchable outing list, which can be used as it is or as a base class. A refresh
 * runs from refreshControl() through refreshData() and requestDataWithIndex() to
 * requestDataSuccessWithResponse(), and subclasses can replace the starting choice, the refresh
 * and the handling of a reply. The filter, popup and geocoder callbacks change the shared search
 * condition and then enter the same path. Views are held by QPointer, as they can be absent in a
 * given mode or be destroyed before the controller.
 */
#pragma once

#include "Controls/Choices/SearchOptionPopupView.h"
#include "Controls/Containers/CustomSegmentView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Network/HttpClientEngine.h"
#include "Navigation/Services/Geocoding/KorvGeocoder.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "Outings/Screens/Rows/DiscoverActivityTableCell.h"
#include "Outings/Services/Search/SearchActivityConditionModel.h"
#include "Outings/Screens/SearchList/SearchActivityOptionView.h"

#include "Controls/Buttons/KRButton.h"

#include <QPointer>

#include <memory>

class QLineEdit;
class QPushButton;

// The published outings of the server, page by page in its order, filtered by city, time,
// type, fee, friends' outings and a keyword. City mode (no preset keyword) starts from the
// remembered city, the user's position or "广州"; keyword mode searches all cities. Also the
// base of the outings main page, which builds its own views (needDelaySetupViews).
class DiscoverActivityViewController : public UIBaseTableViewController,
                                       public CustomSegmentViewDelegate,
                                       public SearchOptionPopupViewDelegate,
                                       public SearchActivityOptionViewDataSouce,
                                       public SearchActivityOptionViewDelegate,
                                       public KorvGeocoderDelegate,
                                       public DiscoverActivityTableCellDelegate
{
    Q_OBJECT
public:
    // Sent with each request and also compared with the reply's size to recognise the last page,
    // so both uses must keep the same value.
    static constexpr int kPageSize = 20;
    static constexpr int kFilterBarTop = 64;
    static constexpr int kFilterBarHeight = 44;
    // Counted from zero, so the button appears with the fifth row.
    static constexpr int kBackToTopRow = 4;
    static inline const QString kListPath = QStringLiteral("outing/reqOutingBriefInfoList");
    // The city is stored under this key as written; changing the key would make a remembered city
    // unreadable.
    static inline const QString kLocationNameKey = QStringLiteral("SearchActivitylocationName");

    explicit DiscoverActivityViewController(QObject *parent = nullptr);
    ~DiscoverActivityViewController() override;

    // Set before the view loads: keyword mode.
    QString perSearchKeyWord() const { return m_perSearchKeyWord; }
    // The keyword reaches the search condition while the navigation bar is set up. A later call
    // changes isKeywordMode() but not the keyword being searched.
    void setPerSearchKeyWord(const QString &keyword) { m_perSearchKeyWord = keyword; }
    bool isKeywordMode() const { return !m_perSearchKeyWord.isEmpty(); }

    // Gives direct access to the filters. A change made through it starts no search and takes
    // effect with the next request.
    SearchActivityConditionModel &searchCondition() { return m_searchCondition; }
    const QList<KRActivityBaseInfoPtr> &activityList() const { return m_activityList; }
    qint64 pageIndex() const { return m_pageIndex; }
    // Tells whether the last successful first page was empty; later pages do not change it.
    bool isEmptyResult() const { return m_isEmptyResult; }
    bool hasSelectedLocation() const { return m_hasSelectedLocation; }
    void setHasSelectedLocation(bool selected) { m_hasSelectedLocation = selected; }
    bool needDelaySetupViews() const { return m_needDelaySetupViews; }
    void setNeedDelaySetupViews(bool delay) { m_needDelaySetupViews = delay; }
    bool hasSetupDataAndViews() const { return m_hasSetupDataAndViews; }
    void setHasSetupDataAndViews(bool done) { m_hasSetupDataAndViews = done; }
    QString emptyDataTips() const { return m_emptyDataTips; }

    // The remembered city, else "广州"; read once.
    QString locationName();
    // Unlike setAreaName(), this leaves the stored city, the button and the list alone.
    void setLocationName(const QString &name);
    // A new city: stored, remembered and searched.
    virtual void setAreaName(const QString &name);

    HttpClientEngine &httpClient();
    KorvGeocoder &geocoder() { return m_geocoder; }

    // Chooses the city and starts the first refresh.
    virtual void setupData();
    void setupBackToTopBtn();
    // Shows the refresh control loading, which refreshes.
    void refreshControl();
    // Has no effect until hasSetupDataAndViews() is true, so a subclass that builds its own views
    // must set that flag before relying on this version.
    virtual void refreshData();
    void loadMoreData();
    // Replaces a running request and leaves the page index as it is; loadMoreData() and
    // refreshData() set that beforehand.
    void requestDataWithIndex(qint64 page);
    // Called after the refresh control has been stopped and before the empty view is updated. An
    // override that does not call this version has to handle error codes, duplicates, the page
    // index and the load-more state itself.
    virtual void requestDataSuccessWithResponse(const QVariantMap &response, qint64 page);
    bool checkLogin();
    void locationBtnClick();
    void searchWithKeyword(const QString &text);
    void friendJoinBtnClick();
    void backToTopBtnClick();

    CustomSegmentView *toolBarView() const { return m_toolBarView; }
    QLineEdit *searchBar() const { return m_searchBar; }
    KRButton *locationButton() const { return m_locationButton; }
    QPushButton *friendJoinButton() const { return m_friendJoinButton; }
    QPushButton *backToTopButton() const { return m_backToTopButton; }
    // Creates the drop-down on the first call; until then optionView() returns null.
    SearchOptionPopupView *popupView();
    SearchActivityOptionView *optionView() const { return m_optionView; }

    // Filter bar and drop-down.
    void didSelectedAtIndex(CustomSegmentView *view, quint64 index) override;
    void segmentViewCancelSelectIndex(CustomSegmentView *view) override;
    void searchOptionPopupViewCancelSelectOption(SearchOptionPopupView *popup) override;
    QStringList itemsWithType(SearchActivityOptionView *view, qint8 type) override;
    void didChooseType(SearchActivityOptionView *view, qint8 type, qint64 index, const QString &title) override;
    void didConfirmCustomStartTime(SearchActivityOptionView *view, qint64 startTime, qint64 endTime) override;
    // The city chooser's pick, and the geocoder.
    void didPickCity(const QString &cityName);
    void didGeocodeLocation(KorvGeocoder *geocoder, float latitude, float longitude, const QString &identifier,
                            const AddressComponentsPtr &components, const std::optional<QVariantList> &pois) override;
    void baiduGeocodeLocationFailed(KorvGeocoder *geocoder, float latitude, float longitude,
                                    const QString &identifier) override;
    // Rows.
    void userHeadClick(DiscoverActivityTableCell *cell, const KRActivityMemberBriefInfoPtr &user) override;

    // Table.
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void willDisplayCell(platform::TableView *tableView, platform::TableViewCell *cell,
                         const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void setEmptyDataTips(const QString &tips) { m_emptyDataTips = tips; }
    // Replaces the rows' data without reloading the table, so the caller has to do that.
    void setActivityList(const QList<KRActivityBaseInfoPtr> &list) { m_activityList = list; }
    void setIsEmptyResult(bool empty) { m_isEmptyResult = empty; }
    // Opens an outing's detail unless one opened from here is still in front.
    void openActivity(const KRActivityBaseInfoPtr &activity);
    void showEmptyView();
    void hideEmptyView();
    // An override moves both the table and the drop-down, as both are placed from this value.
    virtual double tableTop() const;
    double barBottom() const;

private:
    void setupNavBar();
    void setupToolView();
    void setupTableView();
    void hidePopup();
    void filterChanged();
    QString cityTips() const;

    QString m_perSearchKeyWord;
    SearchActivityConditionModel m_searchCondition;
    std::unique_ptr<HttpClientEngine> m_httpClient;
    KorvGeocoder m_geocoder;
    HttpOperationPtr m_operation;
    // Raised for each new request and on destruction; a reply carrying a different number is
    // ignored.
    quint64 m_requestSerial = 0;
    QList<KRActivityBaseInfoPtr> m_activityList;
    // The page last asked for, starting at 1; a failed later page lowers it again.
    qint64 m_pageIndex = 1;
    bool m_isEmptyResult = false;
    bool m_hasSelectedLocation = false;
    // While set, viewDidLoad() and the layout leave the views alone. The first refreshControl()
    // call clears it.
    bool m_needDelaySetupViews = false;
    bool m_hasSetupDataAndViews = false;
    // True once a reply has arrived, even a failed one; before that no empty-list message is
    // shown.
    bool m_listLoaded = false;
    // Unset means the user defaults have not been read yet, which is different from an empty name.
    std::optional<QString> m_locationName;
    QString m_emptyDataTips;
    QPointer<CustomSegmentView> m_toolBarView;
    QPointer<QLineEdit> m_searchBar;
    QPointer<KRButton> m_locationButton;
    QPointer<QPushButton> m_friendJoinButton;
    QPointer<QPushButton> m_backToTopButton;
    QPointer<SearchOptionPopupView> m_popupView;
    QPointer<SearchActivityOptionView> m_optionView;
};
