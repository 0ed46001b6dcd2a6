#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/UI/AdBannerView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

// The applications the maker recommends, from the resource list "apps"; a tap opens the
// application, or its store page. An advertising banner at the bottom fades in when an
// advertisement loads and goes for good on the first drag of the list while it shows.
class GoodAppsViewController : public UIBaseTableViewController, public platform::AdBannerViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 60;
    static constexpr double kBannerHeight = 50;
    static constexpr double kFadeDuration = 0.25;

    explicit GoodAppsViewController(QObject *parent = nullptr);
    ~GoodAppsViewController() override;

    QList<QVariantMap> items() const { return m_items; }
    void setItems(const QList<QVariantMap> &items) { m_items = items; }
    // None once it has been removed.
    platform::AdBannerView *bannerView() const { return m_bannerView; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

    void bannerViewWillLoadAd(platform::AdBannerView *banner) override;
    void bannerViewDidLoadAd(platform::AdBannerView *banner) override;
    void didFailToReceiveAdWithError(platform::AdBannerView *banner, const QString &error) override;
    bool bannerViewActionShouldBegin(platform::AdBannerView *banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(platform::AdBannerView *banner) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QList<QVariantMap> m_items;
    QPointer<platform::AdBannerView> m_bannerView;
};
