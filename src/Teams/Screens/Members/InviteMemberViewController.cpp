/*
 * Builds the two-section menu of ways to bring people into a team and carries out the tapped one.
 * InviteMemberLogic supplies the rows, the share model and the feed post without touching widgets;
 * the controller turns the rows into cell data in viewDidLoad(), and the table callbacks read
 * those two lists. A tap in the first section is told apart by row number, one in the second by
 * the platform name kept in the cell data. The new-team flag has to be set before the view loads,
 * while the team is looked up at tap time: without it no invitation, post or share is started.
 */
#include "Teams/Screens/Members/InviteMemberViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Teams/Screens/Members/InviteRecentChatterViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Feed/FeedRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

using platform::IndexPath;
using platform::TableView;

namespace {
constexpr int kInviteRowIconSide = 30;
constexpr qint8 kInviteTeamPostType = 4;
// After publishing, the compose screen opens the feed.
constexpr qint64 kInviteOpenFeedAfterPublishing = 1;
} // namespace

// The order is fixed by didSelectRowAtIndexPath(), which takes row 0 as the recent chatters and
// row 1 as the feed post. A row moved or inserted here needs the same change there.
QList<InviteMemberLogic::Row> InviteMemberLogic::firstRows()
{
    return {
        {QStringLiteral("邀请好友"), IconId::AddFriendContacts, QString()},
        {QStringLiteral("动态"), IconId::ShareToDynamic, QString()},
    };
}

// These rows can be reordered freely, because a tap goes by platformName and not by position.
QList<InviteMemberLogic::Row> InviteMemberLogic::platformRows()
{
    return {
        {QStringLiteral("微信好友"), IconId::BindWechat, QString::fromLatin1(kUMShareToWechatSession)},
        {QStringLiteral("微信朋友圈"), IconId::ShareWechatTimeline, QString::fromLatin1(kUMShareToWechatTimeline)},
        {QStringLiteral("QQ好友"), IconId::BindQq, QString::fromLatin1(kUMShareToQQ)},
        {QStringLiteral("QQ空间"), IconId::ShareQzone, QString::fromLatin1(kUMShareToQzone)},
        {QStringLiteral("新浪微博"), IconId::BindWeibo, QString::fromLatin1(kUMShareToSina)},
    };
}

UMShareModel InviteMemberLogic::shareModel(const KorvaIMTeamInfo &team, qint64 platformType)
{
    UMShareModel model;
    model.platformType = platformType;
    model.shareType = UMShareKind_WebPage;
    model.url = team.urlString();
    // The name goes in after the lookup, so a translation can put %@ where its grammar wants it. A
    // team named "Alpha" gives "快来加入队伍：Alpha" from the untranslated key.
    model.content = KRLocalizedString(QStringLiteral("快来加入队伍：%@")).replace(QStringLiteral("%@"), team.teamName);
    model.title = KRLocalizedString(QStringLiteral("邀请队员"));
    model.thumImage = team.qrCodeImage();
    return model;
}

// The post shares the team object instead of copying it. A null team still gives a post, with
// target 0 and an empty typeInfo, so shareDynamic() checks the team before calling.
std::shared_ptr<DynamicInfo> InviteMemberLogic::teamPost(const KorvaIMTeamInfoPtr &team)
{
    auto post = std::make_shared<DynamicInfo>();
    post->type = kInviteTeamPostType;
    post->targetId = team ? team->teamID : 0;
    post->text = KRLocalizedString(QStringLiteral("这个队伍太给力了，牛人汇聚！"));
    post->extInfo = std::make_shared<DynamicExtInfo>();
    post->extInfo->typeInfo = team;
    return post;
}

InviteMemberViewController::InviteMemberViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

InviteMemberViewController::~InviteMemberViewController() = default;

void InviteMemberViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("邀请队员")));
    insetBelowTranslucentNavigationBar();
    // The flag is read once here, so setting it after the view has loaded no longer changes the
    // buttons.
    if (m_isNewCreateTeam) {
        // A new team is left forward only: to its detail, or by inviting.
        navigationItem()->setHidesBackButton(true);
        navigationItem()->setLeftBarButtonItem(nullptr);
        QPointer<InviteMemberViewController> self(this);
        // The handler is stored in the button, so it holds a QPointer and does nothing once the
        // screen is gone.
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("跳过")), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    self->overleapBtnClick();
            },
            this));
    }
    setupTableViewData();
    tableView()->reloadData();
}

AKTableViewCellDataPtr InviteMemberViewController::rowData(const InviteMemberLogic::Row &row)
{
    auto data = AKTableViewCellData::cellDataWithTitle(KRLocalizedString(row.title), QString(), 0, 0);
    data->image = Icons::image(row.icon, kInviteRowIconSide, Icons::defaultRole(row.icon), 1);
    data->height = InviteMemberLogic::kRowHeight;
    // Empty for the rows of the first section; for the platform rows it is what shareToPlatform()
    // receives on a tap.
    data->key = row.platformName;
    // The appearance is copied before its font is set, so the change stays with this row and
    // doesn't reach other holders of the same object.
    data->titleAppearence = data->titleAppearence->copy();
    data->titleAppearence->font = TextSizing::systemFontOfSize(InviteMemberLogic::kFontSize);
    data->detailAppearence = data->detailAppearence->copy();
    data->detailAppearence->font = TextSizing::systemFontOfSize(InviteMemberLogic::kFontSize);
    return data;
}

// Both lists are emptied first, so a repeated call doesn't double the rows. The table isn't
// reloaded here; the caller does that.
void InviteMemberViewController::setupTableViewData()
{
    m_firstCellDataArray.clear();
    m_otherCellDataArray.clear();
    for (const InviteMemberLogic::Row &row : InviteMemberLogic::firstRows())
        m_firstCellDataArray.append(rowData(row));
    for (const InviteMemberLogic::Row &row : InviteMemberLogic::platformRows())
        m_otherCellDataArray.append(rowData(row));
}

// The QPointer turns null if the helper is destroyed, and the next call then makes a new one.
UMShareAssistObejct *InviteMemberViewController::shareAssistObject()
{
    if (!m_shareAssistObject)
        m_shareAssistObject = new UMShareAssistObejct(this, this);
    return m_shareAssistObject;
}

// A null image isn't taken as a result: when the team was missing or gave no image, the next call
// tries again.
QImage InviteMemberViewController::teamQRCodeImage()
{
    if (m_teamQRCodeImage.isNull() && m_teamInfo)
        m_teamQRCodeImage = m_teamInfo->qrCodeImage();
    return m_teamQRCodeImage;
}

int InviteMemberViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(section == 0 ? m_firstCellDataArray.size() : m_otherCellDataArray.size());
}

platform::TableViewCell *InviteMemberViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data =
        (indexPath.section == 0 ? m_firstCellDataArray : m_otherCellDataArray).value(indexPath.row);
    // value() gives a null pointer for a row outside the list, and the table then gets a plain
    // empty cell instead of a crash.
    return data ? data->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double InviteMemberViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return InviteMemberLogic::kRowHeight;
}

double InviteMemberViewController::heightForHeaderInSection(TableView *, int)
{
    return InviteMemberLogic::kHeaderHeight;
}

double InviteMemberViewController::heightForFooterInSection(TableView *, int)
{
    return InviteMemberLogic::kFooterHeight;
}

void InviteMemberViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        if (indexPath.row == 0)
            inviteRecentChatters();
        else if (indexPath.row == 1)
            shareDynamic();
        // Leaves for every row of this section, so its row number can't be used below as an index
        // into the platform rows.
        return;
    }
    if (const AKTableViewCellDataPtr data = m_otherCellDataArray.value(indexPath.row))
        shareToPlatform(data->key);
}

void InviteMemberViewController::inviteRecentChatters()
{
    if (!m_teamInfo || !navigationController())
        return;
    // Style and team id are set before the push, because the screen reads them once it loads and
    // draws its rows.
    auto *screen = new InviteRecentChatterViewController;
    screen->setStyle(TableView::Style::Grouped);
    screen->setTeamId(m_teamInfo->teamID);
    navigationController()->pushViewController(screen, true);
}

void InviteMemberViewController::shareDynamic()
{
    // Login is checked before the team, so a logged-out user gets the login prompt in either case.
    // The post isn't resumed after the login; the row has to be tapped again.
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    if (!m_teamInfo)
        return;
    FeedRoutes::FeedComposeRequest request;
    request.dynamicInfo = InviteMemberLogic::teamPost(m_teamInfo);
    request.issueCompletionAction = kInviteOpenFeedAfterPublishing;
    FeedRoutes::shared().openFeedCompose(this, request);
}

void InviteMemberViewController::shareToPlatform(const QString &platformName)
{
    // A name the wrapper doesn't know maps to the unknown type, and the tap then ends without a
    // share.
    const qint64 platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    if (!m_teamInfo || platformType == UMSocialPlatformType_UnKnown)
        return;
    UMShareModel model = InviteMemberLogic::shareModel(*m_teamInfo, platformType);
    // Replaces the image that shareModel() has just filled in with the one kept by this screen, so
    // repeated shares send the same picture.
    model.thumImage = teamQRCodeImage();
    // The wrapper shows "分享成功" or "分享失败" itself.
    shareAssistObject()->shareWithUMShareModel(model);
}

void InviteMemberViewController::overleapBtnClick()
{
    if (m_teamInfo)
        TeamsRoutes::shared().openCreatedTeamDetail(this, m_teamInfo);
}
