#pragma once

#include "Tracks/Services/Cloud/CloudTrackRecords.h"
#include "Outings/Screens/Rows/HotActivityRows.h"
#include "Outings/Kit/Certification/ActivityGuideAuthenticationView.h"
#include "Outings/Screens/MainPage/ActivityBannerView.h"
#include "Outings/Screens/SearchList/DiscoverActivityViewController.h"

#include <QList>
#include "Controls/Buttons/LeftTextRightImageButton.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QPushButton;
namespace platform {
class Location;
}

// The root of the outings tab: banners, the hot outings strip and the outings of the city
// ("同城出发") with its search button, shown at once from "/cache/activity.cache" and then
// from the server; refreshed again when the page reappears after 30 minutes of heartbeats.
class ActivityMainViewController : public DiscoverActivityViewController, public HotActivityTableViewCellDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kRefreshTicks = 1800;
    static constexpr double kHotHeaderHeight = 50;
    static constexpr double kCityHeaderHeight = 64;
    static constexpr double kEmptyRowHeight = 44;
    static constexpr int kBannerImageTag = 10000;
    static constexpr int kBannerImageSpec = 92;
    static inline const QString kScrollPath = QStringLiteral("outing/reqOutingScrollList");
    static inline const QString kHotPath = QStringLiteral("outing/reqRecommandOuting");
    static inline const QString kScrollDataKey = QStringLiteral("ActivityScrollData");
    static inline const QString kHotDataKey = QStringLiteral("HotActivityData");
    static inline const QString kCityDataKey = QStringLiteral("CityActivityData");
    static inline const QString kHotHeaderId = QStringLiteral("hotActivityHeaderId");
    static inline const QString kCityHeaderId = QStringLiteral("cityActivityHeaderId");
    static inline const QString kEmptyCellId = QStringLiteral("emptyCellId");

    explicit ActivityMainViewController(QObject *parent = nullptr);
    ~ActivityMainViewController() override;

    static QString cacheFilePath();
    // The cached replies, or nothing without a readable file.
    static std::optional<QVariantMap> loadCachedData();
    // Written on a background queue under one lock; each write replaces the whole file.
    static void cacheData(const QVariant &value, const QString &key);

    const QList<BannerInfo> &bannerList() const { return m_bannerList; }
    const QList<KRActivityBaseInfoPtr> &hotActivityList() const { return m_hotActivityList; }
    qint64 timeCount() const { return m_timeCount; }
    ActivityBannerView *cycleScrollView() const { return m_cycleScrollView; }
    LeftTextRightImageButton *cityBtn() const { return m_cityBtn; }
    QPushButton *addBtn() const { return m_addBtn; }
    QWidget *statusBarView() const { return m_statusBarView; }
    QWidget *cityActivityDuckView();
    double headerHeight();
    // The carousel: half the page's width.
    double bannerHeight();
    static constexpr double kAuthViewHeight = 40;
    // The offset beyond which the city header docks at the top.
    double dockThreshold();

    bool hideNavigationBarOnViewAppear() override { return true; }

    void setAreaName(const QString &name) override;
    void setupData() override;
    void refreshData() override;
    void requestDataSuccessWithResponse(const QVariantMap &response, qint64 page) override;

    void getActivityScrolList();
    void getHotActivity();
    void loadBannerData(const QVariantMap &dictionary);
    void loadHotActivityListData(const std::optional<QVariantMap> &dictionary);
    void loadCityActivityListData(const std::optional<QVariantMap> &dictionary);
    void searchBtnClick();
    void addBtnClick();
    void bannerTapped(int index);
    void timeBeatHotificationHandle();
    void locationDidUpdate(const platform::Location &fix);
    void updateDockView(platform::ScrollView *scrollView);

    // The leader certification strip under the carousel.
    ActivityGuideAuthenticationView *authView() const { return m_authView; }
    void getAuthtionStatus();
    void updateAuthentication(const GuideAuthenticationPtr &auth);
    void updateAuthenticationResponse(bool success);
    void updateAuthenticationSubmitd();
    void userDidSignOutNotificationHandle();
    void userDidLoginNotificationHandle();
    // "立即申请" of the privileges popup, by the strip's state.
    void authApply();

    // Hot strip.
    void didTapActivity(HotActivityTableViewCell *cell, const KRActivityBaseInfoPtr &activity) override;
    void didClickUserHead(HotActivityTableViewCell *cell, const KRActivityMemberBriefInfoPtr &user) override;

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    double tableTop() const override { return 0; }

private:
    void setupMainTable();
    void showStoredAuthentication();
    void setupAddBtn();
    void layoutTableHeader();
    void showAddBtn(bool shown, bool animated);
    QWidget *createHeaderViewInSection(int section, const QString &headerId);
    int citySection() const { return m_hotActivityList.isEmpty() ? 0 : 1; }

    QPointer<QWidget> m_statusBarView;
    QPointer<ActivityBannerView> m_cycleScrollView;
    QPointer<QWidget> m_tableHeader;
    QList<BannerInfo> m_bannerList;
    QList<KRActivityBaseInfoPtr> m_hotActivityList;
    QPointer<LeftTextRightImageButton> m_cityBtn;
    QPointer<QWidget> m_cityActivityDuckView;
    QPointer<QPushButton> m_addBtn;
    QPointer<ActivityGuideAuthenticationView> m_authView;
    bool m_authShown = false;
    // The status read was replaced by another read of its path: asked again on the next showing.
    bool m_authReplaced = false;
    qint64 m_timeCount = 0;
    bool m_pageBuilt = false;
};
