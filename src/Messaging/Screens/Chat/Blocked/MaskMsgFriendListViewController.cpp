/*
 * Shows the users the account has blocked and lets a row's delete action unblock one. Pages are
 * requested one after another, each reply asking for the next, and the table is filled when the
 * last page arrives or one fails. The logic object holds the loaded users and the failed page,
 * while the base class sorts them into the table's rows. A generation number separates the replies
 * of the current load from those of an earlier one. While an unblock is running, m_inPresentView
 * holds back the reload that mask notes would start.
 */
#include "Messaging/Screens/Chat/Blocked/MaskMsgFriendListViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/ProfileTableViewCell.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Profile/ProfileRoutes.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using platform::Dispatch;
using platform::IndexPath;
using platform::Notification;
using platform::NotificationCenter;
using platform::TableView;
using platform::TableViewCell;

MaskMsgFriendListViewController::MaskMsgFriendListViewController(QObject *parent)
    : UIRankingBaseTableViewController(parent)
{
}

MaskMsgFriendListViewController::~MaskMsgFriendListViewController()
{
    // The observers' callbacks capture this, so they must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void MaskMsgFriendListViewController::viewDidLoad()
{
    UIRankingBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("屏蔽人列表")));
    insetBelowTranslucentNavigationBar();
    TableView *table = tableView();
    // Has to come before any row is asked for, because cellForRowAtIndexPath uses the dequeued
    // cell without testing it.
    table->registerClass(kCellIdentifier, [] { return new ProfileTableViewCell(kCellIdentifier); });
    table->setTableFooterView(new QWidget);
    table->setSeparatorInset(QMargins(58, 0, 0, 0));
    // A block or unblock made elsewhere restarts the list through refreshView.
    for (const QString &note : {kDidAddCustomerMaskStateNote, kDidRemoveCustomerMaskStateNote})
        NotificationCenter::defaultCenter().addObserver(this, note, nullptr, [this](const Notification &) { refreshView(); });
    loadMaskMsgFriendList();
}

void MaskMsgFriendListViewController::viewWillAppear(bool animated)
{
    UIRankingBaseTableViewController::viewWillAppear(animated);
    // Back from a home page after a failed page: the rest of the list is asked again.
    if (m_logic.failedPage())
        loadMaskMsgFriendList();
}

void MaskMsgFriendListViewController::loadMaskMsgFriendList()
{
    // Without a page from the logic nothing is sent, so the first showing, the return to the
    // screen and the reload button can share this call.
    if (const std::optional<int> page = m_logic.beginLoad())
        requestPage(*page);
}

void MaskMsgFriendListViewController::refreshView()
{
    if (m_inPresentView)
        return;
    // Raised before the new request copies it, so replies still on their way for the old list no
    // longer match.
    ++m_generation;
    requestPage(m_logic.restart());
}

void MaskMsgFriendListViewController::requestPage(int page)
{
    // Pages that follow each other share one loading display; a second is not put on top of it.
    if (isViewLoaded() && !LoadingViewHUD::hudInView(view()))
        LoadingViewHUD::showInView(view());
    // Copied now and compared when the reply comes. If a refresh raises the number from 0 to 1
    // meanwhile, the reply carrying 0 is dropped.
    const int generation = m_generation;
    QPointer<MaskMsgFriendListViewController> self(this);
    FriendBusinessHandler::friendAuthorMasklistWithPageIndex(
        page, MaskMsgFriendListLogic::kPageSize,
        [self, generation, page](qint32 code, const QString &text, const QList<KorvaIMBaseUserInfoPtr> &users) {
            Dispatch::runOnMain([self, generation, page, code, text, users] {
                if (self)
                    self->pageReplied(generation, page, code, text, users);
            });
        });
}

void MaskMsgFriendListViewController::pageReplied(int generation, int page, qint32 code, const QString &text,
                                                  const QList<KorvaIMBaseUserInfoPtr> &users)
{
    // An outdated reply leaves the loading display alone, since the newer load is still running
    // and takes it down itself.
    if (generation != m_generation)
        return;
    if (code != 0) {
        // The failed page is recorded before the list is rebuilt, because updateEmptyView looks at
        // it to decide on the reload button. Users from earlier pages are still shown.
        m_logic.pageFailed(page);
        loadFinished();
        ViewProgress::showMessage(view(), text);
        return;
    }
    // While pages remain the table is not touched, so rows do not move about between two replies.
    if (const std::optional<int> next = m_logic.pageLoaded(page, users)) {
        requestPage(*next);
        return;
    }
    loadFinished();
}

void MaskMsgFriendListViewController::loadFinished()
{
    // Reached after the last page and after a failure alike, so neither leaves the loading display
    // up.
    LoadingViewHUD::hideInView(view(), false);
    sortFriendList();
}

void MaskMsgFriendListViewController::sortFriendList()
{
    QVariantList objects;
    objects.reserve(m_logic.users().size());
    for (const KorvaIMBaseUserInfoPtr &user : m_logic.users())
        objects.append(QVariant::fromValue(user));
    // The variants must be unwrapped as the same pointer type they were wrapped in, or the value
    // comes back null. A null user gets an empty sort name.
    sortTableListWithObjectArray(objects, [](const QVariant &object) {
        const auto user = object.value<KorvaIMBaseUserInfoPtr>();
        return user ? user->displayName() : QString();
    });
    updateEmptyView();
}

void MaskMsgFriendListViewController::updateEmptyView()
{
    if (!isViewLoaded())
        return;
    // Users already loaded hide the empty view even if a later page failed; returning to the
    // screen then asks for that page again.
    if (!m_logic.users().isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty =
        EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80), KRLocalizedString(QStringLiteral("暂无屏蔽用户")));
    empty->titleLabel()->setFont(KitStyle::font(FontRole::Text));
    // Nothing listed after a failure: the failed page can be asked again from here.
    if (m_logic.failedPage()) {
        QPointer<MaskMsgFriendListViewController> self(this);
        empty->showActionButton(QStringLiteral("maskMsgReload"), KRLocalizedString(QStringLiteral("重新加载")), [self] {
            if (self)
                self->loadMaskMsgFriendList();
        });
    }
}

KorvaIMBaseUserInfoPtr MaskMsgFriendListViewController::userAtIndexPath(const IndexPath &indexPath) const
{
    // The path points into the sorted rows of the base class, whose order differs from that of the
    // logic's users, so it must not be used as an index there.
    return objectAtIndexPathAs<KorvaIMBaseUserInfoPtr>(indexPath);
}

TableViewCell *MaskMsgFriendListViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The cast relies on the class registered under this identifier in viewDidLoad.
    auto *cell = static_cast<ProfileTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    cell->setProfileInfo(userAtIndexPath(indexPath));
    cell->setBackgroundColor(Qt::white);
    cell->profilenameLb()->setStyleSheet(
        QStringLiteral("color: %1;").arg(Palette::color(PaletteRole::TextDarkGrey).name()));
    return cell;
}

double MaskMsgFriendListViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void MaskMsgFriendListViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (const KorvaIMBaseUserInfoPtr user = userAtIndexPath(indexPath))
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

bool MaskMsgFriendListViewController::canEditRowAtIndexPath(TableView *tableView, const IndexPath &)
{
    // A table other than the controller's own gets no delete action.
    return isOwnTable(tableView);
}

QString MaskMsgFriendListViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &)
{
    return KRLocalizedString(QStringLiteral("解除屏蔽"));
}

void MaskMsgFriendListViewController::commitEditingStyle(TableView *, TableViewCell::EditingStyle style,
                                                         const IndexPath &indexPath)
{
    if (style == TableViewCell::EditingStyle::Delete)
        unblockUserAtIndexPath(indexPath);
}

void MaskMsgFriendListViewController::unblockUserAtIndexPath(const IndexPath &indexPath)
{
    const KorvaIMBaseUserInfoPtr user = userAtIndexPath(indexPath);
    // One unblock runs at a time; a second one is ignored until the first has been answered.
    if (!user || m_inPresentView)
        return;
    ViewProgress::startLoading(view());
    // The handler's mask note comes before the reply: the list must not reload for it.
    m_inPresentView = true;
    QPointer<MaskMsgFriendListViewController> self(this);
    const qint64 uid = user->uid;
    FriendBusinessHandler::friendEditCustomerMaskStateWithTargetUserId(uid, false, [self, uid](qint32 code, const QString &text) {
        Dispatch::runOnMain([self, uid, code, text] {
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            // Lowered before the code is checked, so a failed unblock does not keep later mask
            // notes from reloading the list.
            self->m_inPresentView = false;
            if (code != 0) {
                ViewProgress::showMessage(self->view(), text);
                return;
            }
            // The user is taken out locally without asking the server for the list again.
            // Rebuilding the rows also updates the empty view, which appears once the last user is
            // unblocked.
            if (self->m_logic.removeUser(uid))
                self->sortFriendList();
        });
    });
}
