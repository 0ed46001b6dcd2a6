/*
 * Runs the profile screen from loading to joining. viewDidLoad draws a known record at once and
 * asks the server in either case; the reply replaces the record and rebuilds the rows, table and
 * join button, while a failure ends in the empty state. The join button opens a text editor, and
 * the confirmed text is sent as an application. When a note says that the user has joined this
 * team, the detail screen opens and this one leaves the stack. Callbacks that may run late hold a
 * QPointer and test it first.
 */
#include "Teams/Screens/Detail/TeamProfileViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Media/MediaRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Share/Services/ShareData/ShareData.h"

#include <QLabel>
#include <QPushButton>

using platform::IndexPath;
using platform::TableView;

namespace {

constexpr int kProfileJoinButtonHeight = 48;
constexpr double kProfileRowHeight = 44;
constexpr double kProfileHeaderHeight = 10;
constexpr double kProfileFooterHeight = 1;
constexpr double kProfileMessageDelay = 0.5;

using platform::keytext::text;

AKTableViewCellDataPtr profileMakeRow(const QString &title, const QString &detail, qint64 style, qint64 accessory)
{
    auto row = AKTableViewCellData::cellDataWithTitle(title, detail, style, accessory);
    // Height 0 marks a row to be measured from its content in heightForRowAtIndexPath; the other
    // styles keep the fixed 44.
    row->height = style == 3 ? 0 : kProfileRowHeight;
    return row;
}

} // namespace

TeamProfileViewController::TeamProfileViewController(QObject *parent)
    : KorvaViewController(parent)
{
    setTitle(text("队伍信息"));
}

TeamProfileViewController::~TeamProfileViewController()
{
    // The table and the header point back to this object and may outlive it, so the links are cut
    // here. A QPointer is null when its widget has already gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_teamHeadView)
        m_teamHeadView->setDelegate(nullptr);
}

TeamAssistObject *TeamProfileViewController::assistObject()
{
    // Made on first use and then shared by the team request and the application, with this screen
    // as its delegate.
    if (!m_assistObject) {
        m_assistObject = std::make_unique<TeamAssistObject>();
        m_assistObject->setDelegate(this);
    }
    return m_assistObject.get();
}

void TeamProfileViewController::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    m_teamInfo = team;
    // A null record leaves the last id in place, so a later request still asks for the same team.
    if (team)
        m_teamId = team->teamID;
    // This reloads the table but rebuilds neither the rows nor the header; those change only when
    // setupTableViewData and setupTableView run.
    if (m_tableView)
        m_tableView->reloadData();
}

void TeamProfileViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    // A known record is drawn without an overlay. With only an id the overlay covers the wait, and
    // with neither the request still goes out but no overlay is shown.
    if (m_teamInfo) {
        setupTableViewData();
        setupTableView();
        setupJoinButton();
        m_teamId = m_teamInfo->teamID;
    } else if (m_teamId != 0) {
        ViewControllerProgress::startLoading(this);
    }
    requestTeam();

    QPointer<TeamProfileViewController> self(this);
    platform::NotificationCenter::defaultCenter().observe<JoinedToNewTeamNote>(
        this, [self](const JoinedToNewTeamNote &note) {
            // Posted on the queue of the server's pushes: the id is compared at once, the rest
            // waits for the main thread.
            const KorvaIMTeamInfoPtr team = note.team;
            if (!team || team->teamID == 0)
                return;
            // Only the tests for a null team and a zero id run on the posting thread. The
            // comparison with m_teamId reads the screen's state, so it waits for the main thread,
            // where the screen may already be gone.
            platform::Dispatch::runOnMain([self, team] {
                if (self && team->teamID == self->m_teamId)
                    self->didJoinNewTeam(team);
            });
        });
    viewDidLayoutSubviews();
}

void TeamProfileViewController::requestTeam()
{
    // The answer comes back through the two delegate methods below; on success it is a list, of
    // which only the first entry is used.
    assistObject()->getTeamInfoWithId({m_teamId});
}

void TeamProfileViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    const int top = NavigationBarConfit::contentRect(this).top();
    const int w = view()->width();
    const int h = view()->height();
    if (m_joinTeamBtn)
        m_joinTeamBtn->setGeometry(0, h - kProfileJoinButtonHeight, w, kProfileJoinButtonHeight);
    // The table ends where the join button begins: with a height of 667 and a top of 64 it gets
    // 555, or 603 when there is no button.
    if (m_tableView)
        m_tableView->setGeometry(0, top, w, (m_joinTeamBtn ? h - kProfileJoinButtonHeight : h) - top);
    if (m_teamHeadView)
        m_teamHeadView->resize(w, TeamHeadView::kHeight);
    // The empty state covers the table as it is now.
    if (m_tableView && !m_teamInfo && !m_errMessage.isEmpty())
        updateEmptyState();
}

// ---- rows, table, join button

void TeamProfileViewController::setupTableViewData()
{
    // Needs a record, as it is used here without a null check. The texts are copied into the rows
    // now, so a new record shows only after another call.
    const KorvaIMTeamInfoPtr team = m_teamInfo;
    QPointer<TeamProfileViewController> self(this);
    auto leader = profileMakeRow(text("队长"), team->creater ? team->creater->nickName : QString(), 1, 1);
    // The block reads m_teamInfo when the row is tapped, not the record the row was built from, so
    // it follows a refresh.
    leader->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self && self->m_teamInfo && self->m_teamInfo->creater)
            ProfileRoutes::shared().openUserHomeWithUser(self, self->m_teamInfo->creater);
    };
    auto members = profileMakeRow(text("队员"), text("%d 人").replace(QStringLiteral("%d"), QString::number(team->memberCount)), 1, 0);
    members->selectionStyle = 0;
    members->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            ViewControllerProgress::showMessage(self, text("加入队伍后才能查看队员"));
    };
    auto description = profileMakeRow(text("队伍描述"), team->teamDesc, 3, 0);
    description->selectionStyle = 0;
    // The position in this list is the section number in the table, so reordering the rows here
    // reorders the screen.
    m_cellDataArray = {leader, members, description};
}

void TeamProfileViewController::setupTableView()
{
    // May be called again and again: the table is made once, and the header only when there is a
    // record. A table first made for the empty state therefore gets its header when a later load
    // succeeds.
    if (!m_tableView) {
        auto *table = new TableView(TableView::Style::Grouped, view());
        table->setObjectName(QStringLiteral("teamProfileTable"));
        table->setDataSource(this);
        table->setTableDelegate(this);
        table->show();
        m_tableView = table;
    }
    if (m_teamInfo) {
        if (!m_teamHeadView) {
            auto *head = new TeamHeadView;
            head->setDelegate(this);
            m_teamHeadView = head;
            m_tableView->setTableHeaderView(head);
        }
        m_teamHeadView->setTeamInfo(m_teamInfo);
    }
    m_tableView->reloadData();
    viewDidLayoutSubviews();
    // The layout pass above refreshes the empty state only while one is due; this call also hides
    // it once a record has arrived.
    updateEmptyState();
}

void TeamProfileViewController::setupJoinButton()
{
    // Each successful load comes through here, and returning early keeps the state of an existing
    // button, such as the disabled one after an application. The show-only flag is read only here,
    // so setting it later does not remove a button.
    if (m_joinTeamBtn || m_isOnlyShowTeamProfile)
        return;
    auto *button = new QPushButton(text("申请加入"), view());
    button->setObjectName(QStringLiteral("joinTeam"));
    button->setFont(KitStyle::font(FontRole::Text));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::Brand),
                                   Palette::css(PaletteRole::PlaceholderLight)));
    connect(button, &QPushButton::clicked, this, &TeamProfileViewController::joinTeamBtnClick);
    button->show();
    m_joinTeamBtn = button;
    viewDidLayoutSubviews();
}

// ---- the server's team

void TeamProfileViewController::assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *, const QVariantList &teams)
{
    ViewControllerProgress::stopLoading(this);
    // An empty list means the team is gone. If the screen already has a record, that record stays
    // visible and only the error fields change.
    if (teams.isEmpty()) {
        showEmptyState(text("队伍已被解散!"), kTeamDismissed);
        return;
    }
    const KorvaIMTeamInfoPtr fresh = KorvaIMTeamInfo::initWithDictionary(teams.first().toMap());
    // A reply that gives no usable record changes nothing but the overlay, which has already been
    // stopped.
    if (!fresh || fresh->teamID == 0)
        return;
    // The user's own settings are carried over from the old record and replace whatever the reply
    // brought. This has to happen before setTeamInfo drops that record.
    if (m_teamInfo && m_teamInfo->personalSetting)
        fresh->personalSetting = m_teamInfo->personalSetting;
    m_errMessage.clear();
    m_errCode = 0;
    // The record goes in first because the setup calls read it, and the rows are rebuilt before
    // setupTableView fills the table from them.
    setTeamInfo(fresh);
    setTitle(fresh->teamName);
    setupTableViewData();
    setupTableView();
    setupJoinButton();
}

void TeamProfileViewController::assistObjectResponseWithErrorType(TeamAssistObject *, qint32 errorType, const QString &,
                                                                  const QString &)
{
    ViewControllerProgress::stopLoading(this);
    // The server names a team that no longer exists by its code as well as by an empty list;
    // asking again would not bring it back.
    if (errorType == TeamReplyCode::kTeamNotExist && !m_teamInfo) {
        showEmptyState(text("队伍已被解散!"), kTeamDismissed);
        return;
    }
    // The code stored is kTransportFailure whatever errorType was, since that is the value that
    // brings up the retry button.
    showEmptyState(text("加载失败,请检查网络连接设置"), TeamReplyCode::kTransportFailure);
}

void TeamProfileViewController::showEmptyState(const QString &message, qint32 code)
{
    // Both fields are set before setupTableView, which ends in updateEmptyState and reads them
    // there. It also makes the table the message is drawn on, which does not exist yet if the
    // screen was opened by id alone.
    m_errMessage = message;
    m_errCode = code;
    setupTableView();
}

// The empty state shows only while the table has no rows: a screen that shows a team keeps it.
void TeamProfileViewController::updateEmptyState()
{
    if (!m_tableView)
        return;
    if (m_teamInfo || m_errMessage.isEmpty()) {
        EmptyDataSetView::hideInView(m_tableView, false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(m_tableView, Icons::image(IconId::Sad, 80), m_errMessage);
    if (m_errCode == TeamReplyCode::kTransportFailure) {
        QPointer<TeamProfileViewController> self(this);
        empty->showActionButton(QStringLiteral("reloadTeam"), text("重新加载"), [self] {
            if (self)
                self->emptyDataSetDidTapView();
        });
    } else if (empty->actionButton()) {
        // A retry button already on the view is hidden, since for a dismissed team
        // emptyDataSetDidTapView would ignore the tap.
        empty->actionButton()->hide();
    }
}

void TeamProfileViewController::emptyDataSetDidTapView()
{
    // Only a failed load can be retried. The message stays set until a reply brings a record or
    // another error.
    if (m_errCode != TeamReplyCode::kTransportFailure)
        return;
    ViewControllerProgress::startLoading(this);
    requestTeam();
}

// ---- joining

void TeamProfileViewController::joinTeamBtnClick()
{
    if (!m_teamInfo || !LoginManager::checkLoggedInOrAsk())
        return;
    TeamsRoutes::ApplyTextRequest request;
    request.title = text("队伍验证信息");
    request.tips = text("你需要发送验证申请，等待队长通过");
    QPointer<TeamProfileViewController> self(this);
    // The parameter hides the text() helper inside this lambda, so no localized string can be made
    // here without renaming it.
    request.confirmed = [self](const QString &text) {
        if (self)
            self->editApplyMsgViewController(text);
    };
    TeamsRoutes::shared().openApplyTextEditor(this, request);
}

void TeamProfileViewController::editApplyMsgViewController(const QString &applyText)
{
    // The editor answers later, so the record is tested again, and the application goes to the
    // team held now.
    if (!m_teamInfo)
        return;
    ViewControllerProgress::startLoading(this);
    QPointer<TeamProfileViewController> self(this);
    assistObject()->applyToJoinTeam(m_teamInfo->teamID, TeamAssistObject::kJoinByApplication, applyText, 0,
                                    [self](qint32 code, const QString &message, const QByteArray &) {
        if (!self)
            return;
        ViewControllerProgress::stopLoading(self);
        // This is the one code that locks the button, which prevents a second application from
        // this screen. With any other code the button stays usable and the message, if there is
        // one, is shown; the move to the detail screen waits for the note.
        if (code == TeamReplyCode::kWaitingApproval) {
            if (self->m_joinTeamBtn) {
                self->m_joinTeamBtn->setText(text("等待队长同意"));
                self->m_joinTeamBtn->setEnabled(false);
            }
            return;
        }
        QString shown = message;
        // The server's own words win. With an empty message a missing team still gets a text,
        // while any other code shows nothing.
        if (code == TeamReplyCode::kTeamNotExist && shown.isEmpty())
            shown = text("队伍不存在");
        // After the overlay has gone, so the message is not hidden with it.
        platform::Dispatch::after(kProfileMessageDelay, [self, shown] {
            if (self && !shown.isEmpty())
                ViewControllerProgress::showMessage(self, shown);
        }, self);
    });
}

void TeamProfileViewController::didJoinNewTeam(const KorvaIMTeamInfoPtr &team)
{
    platform::NavigationController *navigation = navigationController();
    TeamsRoutes::shared().openTeamDetail(this, team);
    // Going back from the detail skips this screen.
    if (navigation) {
        // The stack is read after the detail was opened, so it already holds it: list, profile,
        // detail becomes list, detail. If this screen is not in the stack, the stack is left
        // alone.
        QList<platform::ViewController *> stack = navigation->viewControllers();
        if (stack.removeOne(this))
            navigation->setViewControllers(stack, false);
    }
}

// ---- header, QR code, sharing

void TeamProfileViewController::teamHeadViewDidClick(TeamHeadView *, quint8 index)
{
    // showQRCode uses the record without a test of its own and relies on this one.
    if (!m_teamInfo)
        return;
    // Only the QR code and the picture lead anywhere here; the two edit indexes are ignored, and
    // so is a picture whose id is 0.
    if (index == TeamHeadView::kQRCodeButton)
        showQRCode();
    else if (index == TeamHeadView::kPictureButton && m_teamInfo->picID() != 0)
        MediaRoutes::shared().openGallery(this, QVariantList{m_teamInfo->picID()}, 0);
}

void TeamProfileViewController::showQRCode()
{
    QPointer<TeamProfileViewController> self(this);
    ToolboxRoutes::shared().showTeamQRCode(m_teamInfo, m_teamInfo->qrCodeImage(), [self] {
        if (self)
            self->shareTeam();
    });
}

void TeamProfileViewController::shareTeam()
{
    ShareRoutes::ShareScreenRequest request;
    request.data = ShareData::shareDataWithTeamInfo(m_teamInfo);
    request.title = text("分享队伍");
    request.shareType = 2;
    request.experienceType = ExperienceType::kTeamShare;
    ShareRoutes::shared().openShareScreen(this, request);
}

// ---- the table

int TeamProfileViewController::numberOfSectionsInTableView(TableView *)
{
    // Without a record there are no sections, whatever the row list still holds, which leaves the
    // table bare for the empty state.
    return m_teamInfo ? int(m_cellDataArray.size()) : 0;
}

int TeamProfileViewController::numberOfRowsInSection(TableView *, int)
{
    // One row per section lets the header and footer heights separate the rows: 1 below one and 10
    // above the next make a gap of 11.
    return 1;
}

platform::TableViewCell *TeamProfileViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // value() gives a null row for a section outside the list instead of failing, and the next
    // line then falls back to a plain cell.
    const AKTableViewCellDataPtr row = m_cellDataArray.value(indexPath.section);
    return row ? row->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double TeamProfileViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const AKTableViewCellDataPtr row = m_cellDataArray.value(indexPath.section);
    if (!row)
        return kProfileRowHeight;
    // A row of height 0 is measured but never falls below 44: a content height of 30 gives 44, and
    // 120 gives 120.
    return row->height > 0 ? row->height : std::max(kProfileRowHeight, AKTableViewCellData::heightForCellData(*row));
}

double TeamProfileViewController::heightForHeaderInSection(TableView *, int)
{
    return kProfileHeaderHeight;
}

double TeamProfileViewController::heightForFooterInSection(TableView *, int)
{
    return kProfileFooterHeight;
}

void TeamProfileViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The highlight is cleared before the block runs, as the block may open another screen. Rows
    // without a block, such as the description, do nothing more.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const AKTableViewCellDataPtr row = m_cellDataArray.value(indexPath.section);
    if (row && row->selectedBlock)
        row->selectedBlock(tableView, indexPath);
}
