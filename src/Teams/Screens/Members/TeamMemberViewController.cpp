/*
 * Shows a team's members in sections by role, and serves either as the member list or as a picker
 * that hands one member back. TeamMemberLogic holds the sections; the table callbacks read from
 * it, and pages from TeamAssistObject are merged into it before the table reloads. In the list a
 * row opens the user's home page, and the creator can switch on editing and remove members. A
 * removal goes through a question and a server request, and only a reply of code 0 changes the
 * list and notifies listeners. Picker mode has to be set before the view loads, since viewDidLoad
 * chooses the title and buttons by it.
 */
#include "Teams/Screens/Members/TeamMemberViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Members/TeamMemberTableViewCell.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Profile/ProfileRoutes.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTimer>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

constexpr int kRemovalTickBoxHeight = 30;
constexpr int kRemovalTickBoxIconSide = 18;

// After a removal the server confirmed: listeners drop the member.
void postTeamMemberQuit(const KorvaIMTeamInfoPtr &team, qint64 uid)
{
    // The note carries the team id separately, as 0 when there is no team.
    platform::NotificationCenter::defaultCenter().post(TeamMemberQuitNote{team, team ? team->teamID : 0, {uid}});
}

} // namespace

TeamMemberViewController *TeamMemberViewController::memberSelectionViewControllerForTeam(
    const KorvaIMTeamInfoPtr &team, bool notShowLeaderAndManagerAndTourism, SelectionBlock completionBlock)
{
    // The picker has no parent here, so whoever receives it has to show it and take care of its
    // lifetime.
    auto *picker = new TeamMemberViewController;
    picker->setStyle(TableView::Style::Grouped);
    picker->m_forMemberSelection = true;
    picker->m_logic.setNotShowLeaderAndManagerTourism(notShowLeaderAndManagerAndTourism);
    picker->setTeamInfo(team);
    picker->m_selectionBlock = std::move(completionBlock);
    return picker;
}

TeamMemberViewController::TeamMemberViewController(QObject *parent)
    : UIBaseTableViewController(parent), m_logic(ContactMananger::manager())
{
}

// An open question outlives the screen harmlessly: its answer finds no screen and sends nothing.
TeamMemberViewController::~TeamMemberViewController() = default;

qint64 TeamMemberViewController::myUid()
{
    const auto user = AccountManager::loggedInUserInfo();
    // Zero stands for nobody logged in, and it is passed as such to the creator and removal
    // checks.
    return user ? user->uid : 0;
}

void TeamMemberViewController::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    m_logic.setTeamInfo(team);
}

TeamAssistObject *TeamMemberViewController::assistObject()
{
    // Created on first use and owned by this screen. The delegate is set at once, because page
    // replies and errors come back through it.
    if (!m_assistObject) {
        m_assistObject = new TeamAssistObject(this);
        m_assistObject->setDelegate(this);
    }
    return m_assistObject;
}

void TeamMemberViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    // The button handlers can outlive the screen, so they hold it weakly and check it before each
    // use.
    QPointer<TeamMemberViewController> self(this);
    if (m_forMemberSelection) {
        setTitle(KRLocalizedString(QStringLiteral("选择成员")));
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("取消")), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    self->cancelSelection();
            },
            this));
    } else {
        setTitle(KRLocalizedString(QStringLiteral("队伍成员")));
        // Only the creator manages; the server refuses anyone else's removal anyway.
        if (m_logic.isCreator(myUid())) {
            navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
                KRLocalizedString(QStringLiteral("管理")), platform::BarButtonItem::Style::Plain,
                [self](platform::BarButtonItem *) {
                    if (self)
                        self->rightBarBtnClick();
                },
                this));
        }
    }
    insetBelowTranslucentNavigationBar();
    TableView *table = tableView();
    // Registered under the same identifier that cellWithTableView asks for, so the table can
    // supply rows of this type.
    table->registerClass(TeamMemberTableViewCell::reuseIdentifier(),
                         [] { return new TeamMemberTableViewCell(TeamMemberTableViewCell::reuseIdentifier()); });
    table->setTableFooterView(new QWidget);
    table->setRowHeight(TeamMemberTableViewCell::kRowHeight);
    table->setSectionHeaderHeight(kSectionHeaderHeight);
    table->setSectionFooterHeight(kSectionFooterHeight);

    // The list is built and drawn before the first page is requested, so the table shows what the
    // logic already has while the request runs.
    m_logic.setupMembers();
    table->reloadData();
    updateData();
    setupRefrshControl();
    setupLoadMoreControl();
}

void TeamMemberViewController::getMyTeamAtPage(quint64 page)
{
    // Without a team there is nothing to ask for, and no request is sent.
    if (m_logic.teamId() == 0)
        return;
    assistObject()->getMemberWithTeamId(m_logic.teamId(), page, TeamMemberLogic::kPageSize);
}

void TeamMemberViewController::updateData()
{
    // Pages count from 1, and a reply for page 1 is treated as a refresh.
    getMyTeamAtPage(1);
}

void TeamMemberViewController::loadMore()
{
    // The loaded page moves only on a successful reply. If page 3 fails after page 2, the next
    // call asks for 3 again.
    getMyTeamAtPage(m_loadedPage + 1);
}

void TeamMemberViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    updateData();
}

void TeamMemberViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadMore();
}

void TeamMemberViewController::finishLoading()
{
    ViewProgress::stopLoadingAnimated(view(), false);
    // The first request goes out in viewDidLoad before the refresh control is set up, so the
    // control may not exist yet.
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
}

void TeamMemberViewController::assistObjectGetMemberSuccess(TeamAssistObject *, const QVariantList &members,
                                                            quint64 currentPage, qint64 teamId)
{
    // Once a member is chosen, late pages are dropped and the list stays as it was while the
    // caller closes the picker.
    if (m_chosen)
        return;
    // Only a refresh ends the loading state and returns to the top; later pages leave the scroll
    // position alone.
    if (currentPage == 1) {
        finishLoading();
        tableView()->scrollToTop(false);
    }
    const TeamMemberLogic::PageOutcome outcome = m_logic.applyPage(members, currentPage, teamId, myUid());
    // A refresh sets this back to 1, so the next load asks for page 2 even if more pages were
    // loaded before.
    m_loadedPage = currentPage;
    if (outcome.reload)
        tableView()->reloadData();
    // Tells the footer whether this page was the last one, which also ends its loading state.
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(outcome.loadedAll, tableView());
}

void TeamMemberViewController::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &errMsg,
                                                                 const QString &)
{
    // The error does not say which page failed, so both the refresh control and the footer are
    // brought to rest.
    finishLoading();
    // The footer may be asked again; the list keeps what it shows.
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
    ViewProgress::showMessage(view(), errMsg);
}

int TeamMemberViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_logic.dataSourceArray().size());
}

int TeamMemberViewController::numberOfRowsInSection(TableView *, int section)
{
    const QList<TeamMemberLogic::Section> &sections = m_logic.dataSourceArray();
    // An index outside the current sections gives 0 rows; the title callback guards the same way
    // with an empty string.
    return section >= 0 && section < sections.size() ? int(sections.at(section).members.size()) : 0;
}

TableViewCell *TeamMemberViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TeamMemberTableViewCell *cell = TeamMemberTableViewCell::cellWithTableView(tableView);
    cell->setMemberInfo(m_logic.memberAt(indexPath.section, indexPath.row));
    return cell;
}

QString TeamMemberViewController::titleForHeaderInSection(TableView *, int section)
{
    const QList<TeamMemberLogic::Section> &sections = m_logic.dataSourceArray();
    return section >= 0 && section < sections.size() ? TeamMemberLogic::titleForRole(sections.at(section).role) : QString();
}

double TeamMemberViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return TeamMemberTableViewCell::kRowHeight;
}

double TeamMemberViewController::heightForHeaderInSection(TableView *, int)
{
    return kSectionHeaderHeight;
}

double TeamMemberViewController::heightForFooterInSection(TableView *, int)
{
    return kSectionFooterHeight;
}

void TeamMemberViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Done first, so the row does not stay highlighted when the user returns from the home page.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaIMMemberInfoPtr member = m_logic.memberAt(indexPath.section, indexPath.row);
    // The index may no longer match a member, in which case the tap does nothing.
    if (!member)
        return;
    if (m_forMemberSelection) {
        // The caller closes the picker.
        m_chosen = true;
        if (m_selectionBlock)
            m_selectionBlock(member);
        return;
    }
    ProfileRoutes::shared().openUserHomeWithUser(this, member);
}

void TeamMemberViewController::cancelSelection()
{
    // A null member tells the caller that the user cancelled. The screen does not close itself
    // here either.
    if (m_selectionBlock)
        m_selectionBlock(nullptr);
}

void TeamMemberViewController::rightBarBtnClick()
{
    // The table's own editing flag is the only record of the mode, so the button toggles whatever
    // the table reports.
    setEditingMode(!tableView()->isEditing());
}

void TeamMemberViewController::setEditingMode(bool editing)
{
    tableView()->setEditing(editing, true);
    // Keeps the button in step with the mode however it was changed. In the picker there is no
    // right button, so the title step is skipped.
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setTitle(KRLocalizedString(editing ? QStringLiteral("完成") : QStringLiteral("管理")));
}

bool TeamMemberViewController::canEditRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const bool editing = tableView->isEditing();
    // Tested only while section 0 is asked about, and one entry or fewer counts as nobody left.
    if (indexPath.section == 0 && editing && m_logic.items().size() <= 1) {
        // Nobody left to remove: the mode ends, after the table has finished asking.
        QPointer<TeamMemberViewController> self(this);
        // The table may ask about several rows before the timer fires, and the user may end
        // editing meanwhile, so the mode is checked again.
        QTimer::singleShot(0, this, [self] {
            if (self && self->tableView()->isEditing())
                self->setEditingMode(false);
        });
    }
    return m_logic.canRemove(indexPath.section, editing, m_forMemberSelection, myUid());
}

QString TeamMemberViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &)
{
    return KRLocalizedString(QStringLiteral("删除"));
}

void TeamMemberViewController::commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style,
                                                  const IndexPath &indexPath)
{
    // Applies the same rule as canEditRowAtIndexPath, so a commit for a row that may not be
    // removed, or one that comes after editing ended, asks nothing.
    if (style != TableViewCell::EditingStyle::Delete
        || !m_logic.canRemove(indexPath.section, tableView->isEditing(), m_forMemberSelection, myUid()))
        return;
    confirmRemovalAtIndexPath(indexPath);
}

void TeamMemberViewController::confirmRemovalAtIndexPath(const IndexPath &indexPath)
{
    auto *cell = qobject_cast<TeamMemberTableViewCell *>(tableView()->cellForRowAtIndexPath(indexPath));
    // The member shown in the row is preferred, and the logic is asked only when the row has no
    // cell. The pointer is kept for the whole exchange, so a reload while the question is open
    // cannot change who is removed.
    const KorvaIMMemberInfoPtr member = cell ? cell->memberInfo() : m_logic.memberAt(indexPath.section, indexPath.row);
    if (!member || m_logic.teamId() == 0)
        return;
    // Each question starts unticked; a tick left from an earlier one would otherwise bar the next
    // member.
    m_removalTicked = false;
    QPointer<TeamMemberViewController> self(this);
    platform::AlertController *alert = UIAlertViewUtility::showYesOrNoWithMsg(
        KRLocalizedString(QStringLiteral("提醒")), KRLocalizedString(QStringLiteral("确定把Ta从队伍里面删除吗？")),
        [self, member, indexPath](int buttonIndex) {
            // Button 1 confirms. Any other index sends nothing.
            if (!self || buttonIndex != 1)
                return;
            // The team is captured with the request, so the reply can still be applied to it after
            // the screen is gone.
            const KorvaIMTeamInfoPtr team = self->m_logic.teamInfo();
            // The tick means the opposite of the request's flag: ticked sends false, unticked
            // sends true. It is read at confirmation, so the last state of the box counts.
            const bool canJoinNext = !self->m_removalTicked;
            ViewProgress::startLoading(self->view());
            self->assistObject()->removeMemberFromTeam(
                team->teamID, {member->uid}, canJoinNext,
                [self, team, member, indexPath](qint32 code, const QString &message, const QByteArray &) {
                    if (!self) {
                        // The screen went meanwhile; the team and the store still follow the server.
                        if (code == 0) {
                            // The static form works on the store and the team directly, because
                            // the screen's own logic no longer exists here.
                            TeamMemberLogic::applyRemoval(ContactMananger::manager().get(), team, *member);
                            postTeamMemberQuit(team, member->uid);
                        }
                        return;
                    }
                    // The overlay comes down before either outcome is handled, so a failure
                    // message is not shown beneath it.
                    ViewProgress::stopLoading(self->view());
                    if (code != 0)
                        self->removeMemberFailedWithMsg(message);
                    else
                        self->removeMember(member, indexPath);
                });
        });
    m_removalAlert = alert;
    // Without an alert there is no card to hold the tick box.
    if (!alert)
        return;

    // The tick box goes under the question, above the buttons.
    auto *tick = new QPushButton(KRLocalizedString(QStringLiteral("不允许Ta再加入")));
    tick->setObjectName(QStringLiteral("teamMemberRemovalTickBox"));
    tick->setFlat(true);
    tick->setFocusPolicy(Qt::NoFocus);
    tick->setFont(KitStyle::font(FontRole::Caption));
    tick->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::CheckBoxOff, kRemovalTickBoxIconSide))));
    tick->setIconSize(QSize(kRemovalTickBoxIconSide, kRemovalTickBoxIconSide));
    tick->setFixedHeight(kRemovalTickBoxHeight);
    tick->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }")
                            .arg(Palette::css(PaletteRole::TextBlack)));
    connect(tick, &QPushButton::clicked, this, [self] {
        if (self)
            self->tapAlertButton();
    });
    m_removalTickBox = tick;
    // The card and its layout are needed right away, before the alert would otherwise load its
    // view.
    alert->loadViewIfNeeded();
    QWidget *card = alert->card();
    if (auto *layout = card ? qobject_cast<QBoxLayout *>(card->layout()) : nullptr) {
        tick->setParent(card);
        // Index 1 places the box after the first item of the card's layout.
        layout->insertWidget(1, tick);
        card->adjustSize();
        // The extra row makes the card taller, so it is centred again at its new height. In a view
        // of 375 by 667, a card 270 wide and 180 high goes to x 52 and y 243, as integer division
        // drops the halves.
        const QSize bounds = alert->view()->size();
        const int height = card->sizeHint().height();
        card->setGeometry((bounds.width() - card->width()) / 2, (bounds.height() - height) / 2, card->width(), height);
    } else {
        // The box has no parent yet when the card has no box layout, so it must be deleted here.
        // The question still works, with rejoining allowed.
        delete tick;
    }
}

void TeamMemberViewController::tapAlertButton()
{
    // The flag changes even if the box is gone; the icon only mirrors it.
    m_removalTicked = !m_removalTicked;
    if (m_removalTickBox)
        m_removalTickBox->setIcon(QIcon(QPixmap::fromImage(
            Icons::image(m_removalTicked ? IconId::CheckBoxOn : IconId::CheckBoxOff, kRemovalTickBoxIconSide))));
}

// Runs after the server confirmed. The logic drops the member before the table reloads, so the row
// count and the rows agree, and listeners are told last. The index path is not used, since the
// list may have changed since the question was asked.
void TeamMemberViewController::removeMember(const KorvaIMMemberInfoPtr &member, const IndexPath &)
{
    m_logic.removeMember(member);
    tableView()->reloadData();
    postTeamMemberQuit(m_logic.teamInfo(), member->uid);
}

void TeamMemberViewController::removeMemberFailedWithMsg(const QString &message)
{
    // Taken down without animation so the message is not covered by a fading overlay.
    ViewProgress::stopLoadingAnimated(view(), false);
    ViewProgress::showMessage(view(), message);
}
