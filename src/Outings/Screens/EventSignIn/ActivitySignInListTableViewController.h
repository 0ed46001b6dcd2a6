#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QImage>
#include <QList>
#include <QPointer>

class ActivitySignInListTableHeaderView;
class KRButton;
class SignPointDetailView;
class UMShareAssistObejct;

// "签到": the user's progress through an event, every sign-in point of the group in route order
// (or only the signed ones), each with distance, rank and time; a signed point opens its card,
// which the user may save to the album or share. The watcher's sign-ins arrive through
// "signedActivityPoint"; a pull asks the server again and has unranked sign-ins sent again.
class ActivitySignInListTableViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 64;

    explicit ActivitySignInListTableViewController(QObject *parent = nullptr);
    ~ActivitySignInListTableViewController() override;

    const KROutdoorActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KROutdoorActivityInfoPtr &activityInfo);

    void resetSignPointArray();
    void refreshViewWithWarning(bool warning);
    void tapShowDifferentStatuePointButton();
    void showSignPointDetailViewWithActivitySingPoint(const KRActivitySingPointPtr &point);
    void removeSignPointDetailViewFromSuperview();
    void saveSignedPointDetailImage();
    void shareSignedPointDetailImage();
    void sharedActivity();
    void didSelectedAtPlatform(const QString &platformName);

    // What the list shows: every point, or the signed ones while the filter is on.
    const QList<KRActivitySingPointPtr> &shownPoints() const;
    const QList<KRActivitySingPointPtr> &allPoints() const { return m_allPoints; }
    const QList<KRActivitySingPointPtr> &signedPoints() const { return m_signedPoints; }
    bool isShowingSignedOnly() const { return m_showSignedOnly; }
    KRButton *filterButton() const { return m_filterButton; }
    SignPointDetailView *signPointDetailView() const;
    ActivitySignInListTableHeaderView *headerView() const { return m_headerView; }
    QImage heldShareImage() const { return m_shareImage; }
    // The picture of the whole list with the product's mark under it.
    QImage listImage();

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void refreshViewWhenSignedSignPoint(const void *object);
    void openSharePopup();

    KROutdoorActivityInfoPtr m_activityInfo;
    QList<KRActivitySingPointPtr> m_allPoints;
    QList<KRActivitySingPointPtr> m_signedPoints;
    bool m_showSignedOnly = false;
    ActivitySignInListTableHeaderView *m_headerView = nullptr;
    KRButton *m_filterButton = nullptr;
    QPointer<SignPointDetailView> m_detailView;
    QImage m_shareImage;
    QPointer<UMShareAssistObejct> m_shareAssist;
};
