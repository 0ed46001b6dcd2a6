#include "Feed/Screens/Likers/DynamicZanUsersViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/Kit/AddFriends/QXUserTableViewCell.h"
#include "Profile/ProfileRoutes.h"

#include <QPointer>

DynamicZanUsersViewController::DynamicZanUsersViewController(const DynamicInfoPtr &dynamicInfo, QObject *parent)
    : UIBaseTableViewController(parent), m_dynamicInfo(dynamicInfo)
{
    setHidesBottomBarWhenPushed(true);
}

DynamicZanUsersViewController::~DynamicZanUsersViewController() = default;

QString DynamicZanUsersViewController::titleFor(const DynamicInfoPtr &dynamicInfo)
{
    const qint64 count = dynamicInfo && dynamicInfo->extInfo ? dynamicInfo->extInfo->zanNum : 0;
    return KRLocalizedString(QStringLiteral("%lu人赞了")).replace(QLatin1String("%lu"), QString::number(count));
}

void DynamicZanUsersViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(titleFor(m_dynamicInfo));
    insetBelowTranslucentNavigationBar();
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Background));
    tableView()->setSeparatorInset(QMargins(int(QXUserTableViewCell::kMargin * 2 + QXUserTableViewCell::kAvatarSide), 0, 0, 0));
    setupRefrshControl();
    setupLoadMoreControl();
}

void DynamicZanUsersViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    // An empty list asks again each time the screen comes back.
    if (m_users.isEmpty() && refreshControl())
        refreshControl()->refreshControlDidStartLoading(tableView());
}

void DynamicZanUsersViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    loadUserInfoAtPageIndex(1);
}

void DynamicZanUsersViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadUserInfoAtPageIndex(m_currentPage + 1);
}

void DynamicZanUsersViewController::loadUserInfoAtPageIndex(qint64 page)
{
    if (InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("网络不给力哦")));
        // No request: the control that asked stops spinning, and the list may ask again.
        if (page == 1 && refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
        else if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
        return;
    }
    if (page == 1)
        ++m_generation;
    const quint64 generation = m_generation;
    QPointer<DynamicZanUsersViewController> self(this);
    DynamicHttpHelper::dynamic_reqDynamicZanUserlistByid(
        m_dynamicInfo ? m_dynamicInfo->dynamicId : 0, page, kPageSize,
        [self, generation, page](qint32 code, const QString &message, qint64, const QList<KorvaIMUserInfoPtr> &users) {
            if (self)
                self->pageLoaded(generation, page, code, message, users);
        });
}

void DynamicZanUsersViewController::pageLoaded(quint64 generation, qint64 page, qint32 code, const QString &message,
                                               const QList<KorvaIMUserInfoPtr> &users)
{
    // The answer belongs to a list no longer shown; the refresh that replaced it ends the
    // footer's loading itself.
    if (generation != m_generation)
        return;
    // Pages asked for the list before this refresh answer must not follow it.
    if (page == 1)
        ++m_generation;
    if (code != 0) {
        ViewControllerProgress::showMessage(
            this, message.isEmpty() ? KRLocalizedString(QStringLiteral("数据请求失败")) : message);
        endLoading(page, false);
        return;
    }
    m_currentPage = page;
    if (!users.isEmpty()) {
        // Names and avatars become known to the rest of the application.
        if (const auto contacts = ContactMananger::manager())
            contacts->saveUsers(QList<KorvaIMBaseUserInfoPtr>(users.begin(), users.end()));
        if (page == 1)
            m_users.clear();
        m_users.append(users);
        tableView()->reloadData();
    }
    endLoading(page, users.size() < kPageSize);
}

void DynamicZanUsersViewController::endLoading(qint64 page, bool allLoaded)
{
    if (page == 1) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlReset();
        return;
    }
    if (loadMoreControl())
        loadMoreControl()->finishPage(allLoaded, tableView());
}

int DynamicZanUsersViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_users.size());
}

platform::TableViewCell *DynamicZanUsersViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<QXUserTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = new QXUserTableViewCell(kCellIdentifier);
    if (indexPath.row >= 0 && indexPath.row < m_users.size()) {
        cell->setUserInfo(m_users.at(indexPath.row));
        cell->setRespoderVC(this);
    }
    return cell;
}

double DynamicZanUsersViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return kRowHeight;
}

void DynamicZanUsersViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_users.size())
        return;
    const KorvaIMUserInfoPtr &user = m_users.at(indexPath.row);
    if (user && user->uid > 0)
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}
