/*
 * Lists the share targets of one outing in two sections and carries a tap to its target.
 * viewDidLoad builds the row data from the rows ActivityShareLogic supplies;
 * didSelectRowAtIndexPath asks for a login and an outing, then opens the friend, team or feed
 * screen through the routes, or passes the platform name kept in the row's key to shareToPlatform.
 * That method builds the share model, sends it through the injected function or the wrapper, and
 * records experience on success. For a newly published outing, overleapBtnClick is the way out of
 * the screen.
 */
#include "Outings/Screens/Share/ActivityShareViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Views/KRImageLoader.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Feed/FeedRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

using platform::IndexPath;
using platform::TableView;

namespace {
constexpr int kRowIconSide = 30;
constexpr int kTeamIconSide = 34;
// The cover at the size the share thumbnails use.
constexpr qint32 kCoverSpecification = 21;
} // namespace

ActivityShareViewController::ActivityShareViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

ActivityShareViewController::~ActivityShareViewController() = default;

void ActivityShareViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("活动分享")));
    insetBelowTranslucentNavigationBar();
    setupTableViewData();
    // Read once, when the view loads: setting the flag later would still block the edge swipe but
    // would not bring the skip button.
    if (m_isNewCreateActivity) {
        // Right after publishing the screen is left forward only.
        navigationItem()->setHidesBackButton(true);
        navigationItem()->setLeftBarButtonItem(nullptr);
        // The callback holds a guarded pointer, so a tap delivered after the screen is gone does
        // nothing.
        QPointer<ActivityShareViewController> self(this);
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("跳过")), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    self->overleapBtnClick();
            },
            this));
    }
    tableView()->reloadData();
}

AKTableViewCellDataPtr ActivityShareViewController::rowData(const ActivityShareLogic::Row &row)
{
    auto data = AKTableViewCellData::cellDataWithTitle(KRLocalizedString(row.title), QString(), 0, 0);
    // The team icon is drawn at 34, the others at 30.
    const int side = row.icon == IconId::TeamDefault ? kTeamIconSide : kRowIconSide;
    data->image = Icons::image(row.icon, side, Icons::defaultRole(row.icon), 1);
    data->height = ActivityShareLogic::kRowHeight;
    // didSelectRowAtIndexPath reads the key back to find the platform of a tapped row.
    data->key = row.platformName;
    // Each appearance is copied before its font changes, so whatever else holds the same object
    // keeps its own font.
    data->titleAppearence = data->titleAppearence->copy();
    data->titleAppearence->font = TextSizing::systemFontOfSize(ActivityShareLogic::kFontSize);
    data->detailAppearence = data->detailAppearence->copy();
    data->detailAppearence->font = TextSizing::systemFontOfSize(ActivityShareLogic::kFontSize);
    return data;
}

void ActivityShareViewController::setupTableViewData()
{
    // Clearing first lets the method run again without doubling the rows.
    m_firstCellDataArray.clear();
    m_secendCellDataArray.clear();
    for (const ActivityShareLogic::Row &row : ActivityShareLogic::firstRows())
        m_firstCellDataArray.append(rowData(row));
    for (const ActivityShareLogic::Row &row : ActivityShareLogic::secondRows())
        m_secendCellDataArray.append(rowData(row));
}

UMShareAssistObejct *ActivityShareViewController::shareAssistObject()
{
    // The member is a QPointer, so a wrapper destroyed elsewhere reads as null and is made anew.
    if (!m_shareAssistObject)
        m_shareAssistObject = new UMShareAssistObejct(this, this);
    return m_shareAssistObject;
}

QString ActivityShareViewController::shareUrlString() const
{
    return m_activityInfo ? ActivityShareLogic::shareUrlString(*m_activityInfo) : QString();
}

int ActivityShareViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(section == 0 ? m_firstCellDataArray.size() : m_secendCellDataArray.size());
}

platform::TableViewCell *ActivityShareViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // value() gives a null pointer for a row outside the list, where at() would assert; such a row
    // becomes a blank cell.
    const AKTableViewCellDataPtr data =
        (indexPath.section == 0 ? m_firstCellDataArray : m_secendCellDataArray).value(indexPath.row);
    return data ? data->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double ActivityShareViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return ActivityShareLogic::kRowHeight;
}

double ActivityShareViewController::heightForHeaderInSection(TableView *, int)
{
    return ActivityShareLogic::kHeaderHeight;
}

double ActivityShareViewController::heightForFooterInSection(TableView *, int)
{
    return ActivityShareLogic::kFooterHeight;
}

// The login check comes before the outing check, so a logged-out user gets the login alert even
// when no outing is set. Targets are chosen by position: in the first section row 0 is friends and
// any other row is teams; in the second, row 0 is the feed post and the rest go by their key.
// Reordering the rows in ActivityShareLogic therefore means changing this method too.
void ActivityShareViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    if (!m_activityInfo)
        return;
    if (indexPath.section == 0) {
        if (indexPath.row == 0)
            MessagingRoutes::shared().openOutingShareToFriend(this, m_activityInfo);
        else
            TeamsRoutes::shared().openOutingShareToTeam(this, m_activityInfo);
        return;
    }
    if (indexPath.row == 0) {
        shareDynamic();
        return;
    }
    if (const AKTableViewCellDataPtr data = m_secendCellDataArray.value(indexPath.row))
        shareToPlatform(data->key);
}

void ActivityShareViewController::shareDynamic()
{
    // The method is public and can be reached without a row tap, so it checks the outing itself.
    if (!m_activityInfo)
        return;
    FeedRoutes::FeedComposeRequest request;
    request.dynamicInfo = ActivityShareLogic::outingPost(m_activityInfo);
    request.issueCompletionAction = ActivityShareLogic::kOpenFeedAfterPublishing;
    FeedRoutes::shared().openFeedCompose(this, request);
}

// Does nothing, and shows nothing, for a name that maps to no known platform or when no outing is
// set. Without a user record the model is built with an empty display name.
void ActivityShareViewController::shareToPlatform(const QString &platformName)
{
    const qint64 platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    if (!m_activityInfo || platformType == UMSocialPlatformType_UnKnown)
        return;
    const auto user = AccountManager::currentLoginUserInfo();
    UMShareModel model =
        ActivityShareLogic::shareModel(*m_activityInfo, platformType, user ? user->displayName() : QString());
    model.imageUrl = m_activityInfo->urlOfCoverPicWithSpecification(kCoverSpecification);
    // The thumbnail comes from the image cache only, so sharing never waits here for a download.
    // If the cover at this specification is not cached, thumImage keeps what shareModel put there,
    // and imageUrl still points to the cover.
    if (!m_activityInfo->coverPicUrl().isEmpty()) {
        const QImage cover =
            KRImageLoader::sharedLoader().cachedImage(m_activityInfo->urlOfCoverPicWithSpecification(kCoverSpecification));
        if (!cover.isNull())
            model.thumImage = cover;
    }
    // Experience only for a share that worked, once, whatever the platform.
    QPointer<ActivityShareViewController> self(this);
    // Runs when the share reports its result, which may be after the screen has closed; the
    // guarded pointer then ends it and no experience is recorded. platformType is captured by
    // value because this method has returned by then.
    auto done = [self, platformType](bool success) {
        if (!success || !self)
            return;
        if (self->m_experienceRecorder)
            self->m_experienceRecorder(platformType, ActivityShareLogic::kShareExperienceType);
        else
            LevelAchievementHandle::sharedInstance().addExpForShareWithSocialPlatformType(
                platformType, ActivityShareLogic::kShareExperienceType);
    };
    // An injected share function replaces the wrapper entirely, so the wrapper is not even created
    // on this path. It has to call done itself for experience to be recorded.
    if (m_platformShare) {
        m_platformShare(this, model, done);
        return;
    }
    // The wrapper shows "分享成功" or "分享失败" itself.
    shareAssistObject()->shareWithUMShareModel(
        model, [done](const QVariant &, const std::optional<platform::SocialShareError> &error) { done(!error); });
}

// Leaves in one of two ways. With m_notGoActivityList set, the presented screens are dismissed,
// through the presenter if there is one and otherwise through the navigation controller. Without
// it, the stack is popped to its root and the user's list of published outings is opened from
// there.
void ActivityShareViewController::overleapBtnClick()
{
    if (m_notGoActivityList) {
        // The publish form and this screen came from a link: they go together.
        if (platform::ViewController *presenter = presentingViewController())
            presenter->dismissViewController(true);
        else if (navigationController())
            navigationController()->dismissViewController(true);
        return;
    }
    // The published outing is found in the user's own list, opened from where publishing began.
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The pop is not animated, and the top controller is read only after it, so it is the root.
    // The list is opened from that root and not from this screen, which the pop may have taken off
    // the stack; the navigation pointer was fetched beforehand for the same reason.
    navigation->popToRootViewController(false);
    if (platform::ViewController *root = navigation->topViewController())
        OutingsRoutes::shared().openMyPublishedOutings(root);
}
