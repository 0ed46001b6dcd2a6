/*
 * Shows a table of recommended applications with an advertising banner laid over its bottom edge.
 * The list is read once when the view loads, and the row count, the cells and the taps all draw on
 * that same list. The banner is created transparent and reports back to this screen, so its
 * opacity is the state that the advertisement callbacks and the drag handler share. Once a drag
 * has faded it out completely it is deleted, and the layout code and the destructor then find a
 * null pointer and skip it.
 */
#include "Feedback/Screens/About/GoodAppsViewController.h"

#include "Platform/UI/Animation.h"
#include "Feedback/Screens/About/AppInfoCell.h"
#include "Feedback/Logic/About/GoodAppsLogic.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGoodAppsScreen, "pendari.support.apps.screen")

using platform::AdBannerView;
using platform::IndexPath;
using platform::TableView;

GoodAppsViewController::GoodAppsViewController(QObject *parent) : UIBaseTableViewController(parent) {}

GoodAppsViewController::~GoodAppsViewController()
{
    // The guarded pointer is null when the banner has already gone; otherwise the banner must
    // forget this object before it is destroyed.
    if (m_bannerView)
        m_bannerView->setDelegate(nullptr);
}

void GoodAppsViewController::loadView()
{
    UIBaseTableViewController::loadView();
    QWidget *root = view();
    auto *banner = new AdBannerView(root);
    // Full width, flush with the bottom edge: in a view 568 high the banner starts at 568 - 50 =
    // 518.
    banner->setGeometry(QRectF(0, root->height() - kBannerHeight, root->width(), kBannerHeight).toRect());
    banner->setDelegate(this);
    // Stays invisible until bannerViewWillLoadAd fades it in, so no blank strip covers the list.
    banner->setAlpha(0);
    banner->raise();
    m_bannerView = banner;
}

void GoodAppsViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // At the bottom over the list, at every size the view takes.
    if (m_bannerView) {
        const QWidget *root = view();
        m_bannerView->setGeometry(QRectF(0, root->height() - kBannerHeight, root->width(), kBannerHeight).toRect());
        m_bannerView->raise();
    }
}

void GoodAppsViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    m_items = GoodAppsLogic::loadItems();
}

int GoodAppsViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_items.size());
}

double GoodAppsViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

platform::TableViewCell *GoodAppsViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("cellIdentifier");
    // The cast needs no check because cells under this identifier are created only here, always as
    // AppInfoCell.
    auto *cell = static_cast<AppInfoCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new AppInfoCell(platform::TableViewCell::Style::Subtitle, identifier,
                               QSize(tableView->width(), int(kRowHeight)));
    // value() gives an empty map for a row outside the list, so the cell is still filled, with no
    // data.
    cell->setAppInfoDic(m_items.value(indexPath.row));
    return cell;
}

void GoodAppsViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QVariantMap entry = m_items.value(indexPath.row);
    GoodAppsLogic::openAppOrOpenInAppStroe(entry.value(QStringLiteral("appURLScheme")).toString(), QString(),
                                           entry.value(QStringLiteral("appleID")).toString());
}

void GoodAppsViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    // Only a banner that shows goes; one hidden or still fading stays for its advertisement.
    if (!m_bannerView || m_bannerView->alpha() != 1.0)
        return;
    // The completion can run after the screen has been destroyed, so it holds a guarded pointer
    // and not a bare this.
    const QPointer<GoodAppsViewController> self(this);
    platform::Animation::animate(m_bannerView, "alpha", 0.0, kFadeDuration, platform::Animation::Curve::EaseInOut,
                                 [self](bool finished) {
                                     // An interrupted fade leaves the banner and its delegate in
                                     // place, and a later drag can start again once the opacity is
                                     // back at exactly 1.0.
                                     if (!finished || !self || !self->m_bannerView)
                                         return;
                                     // The delegate goes first because deleteLater() keeps the
                                     // banner alive until the event loop runs. Clearing the
                                     // pointer at once makes bannerView() report none without
                                     // waiting for that.
                                     self->m_bannerView->setDelegate(nullptr);
                                     self->m_bannerView->deleteLater();
                                     self->m_bannerView = nullptr;
                                 });
}

void GoodAppsViewController::bannerViewWillLoadAd(AdBannerView *banner)
{
    platform::Animation::animate(banner, "alpha", 1.0, kFadeDuration);
}

void GoodAppsViewController::bannerViewDidLoadAd(AdBannerView *)
{
    qCDebug(lcGoodAppsScreen) << "advertisement loaded";
}

void GoodAppsViewController::didFailToReceiveAdWithError(AdBannerView *banner, const QString &error)
{
    qCDebug(lcGoodAppsScreen).noquote() << "no advertisement:" << error;
    // Only the opacity changes here: the banner and its delegate remain, so the next
    // bannerViewWillLoadAd can bring it back.
    platform::Animation::animate(banner, "alpha", 0.0, kFadeDuration);
}

bool GoodAppsViewController::bannerViewActionShouldBegin(AdBannerView *, bool)
{
    return true;
}

void GoodAppsViewController::bannerViewActionDidFinish(AdBannerView *)
{
    qCDebug(lcGoodAppsScreen) << "advertisement action finished";
}
