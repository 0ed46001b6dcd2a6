/*
 * Runs the screen from the permission question to the rows and their two actions. Loading the view
 * sets up the tables and queues loadPerson, which settles the permission and passes the people to
 * copyAddressBook; that builds m_dataArray, groups it into sections and starts the phone check,
 * whose callbacks come back to reload the rows or show a failure. The list and the search results
 * show the same contact objects, so contactAtIndexPath has to tell which table asks. A row's
 * button leads either to a friend request, through the text editor, or to a text message.
 */
#include "Profile/Screens/PhoneFriends/PhoneFriendViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Search/AKSearchBar.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/MessageComposer.h"
#include "Platform/UI/TableView.h"
#include "Profile/Screens/PhoneFriends/PhoneFriendCell.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"

#include <QHash>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

QString phoneFriendDeniedText()
{
    return KRLocalizedString(QStringLiteral("请到设置>隐私>通讯录打开本应用的权限设置"));
}

} // namespace

PhoneFriendViewController::PhoneFriendViewController(QObject *parent) : UIRankingBaseTableViewController(parent)
{
    setTitle(KRLocalizedString(QStringLiteral("通讯录好友")));
}

PhoneFriendViewController::~PhoneFriendViewController()
{
    // An answer that still comes after the screen is gone finds its QPointer null and does
    // nothing.
    m_logic.cancel();
}

void PhoneFriendViewController::viewDidLoad()
{
    UIRankingBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    TableView *table = tableView();
    table->registerClass(PhoneFriendCell::kReuseIdentifier, [] { return new PhoneFriendCell; });
    table->setBackgroundColor(Palette::color(PaletteRole::Fill));
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Fill));
    view()->setPalette(palette);
    table->setTableFooterView(new QWidget); // no separators under the last row
    // Creates the results table before the queued load can reach reloadRows.
    setupSearchView();
    setupDataSource();
}

void PhoneFriendViewController::setupDataSource()
{
    // Asked over this screen, so the question waits until the screen is up.
    QPointer<PhoneFriendViewController> self(this);
    platform::Dispatch::asyncOnMain([self] {
        if (self)
            self->loadPerson();
    });
}

void PhoneFriendViewController::setupSearchView()
{
    m_searchBar = new AKSearchBar(QRect(0, 0, view()->width(), int(kSearchBarHeight)));
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("输入显示名称查找")));
    m_searchBar->setClearButtonEnabled(true);
    QPalette barPalette = m_searchBar->palette();
    barPalette.setColor(QPalette::Highlight, Palette::color(PaletteRole::Brand));
    m_searchBar->setPalette(barPalette);
    tableView()->setTableHeaderView(m_searchBar);
    // Typing and the clear() in endSearch both arrive here, since textChanged also fires for
    // changes made by code.
    connect(m_searchBar, &QLineEdit::textChanged, this, &PhoneFriendViewController::searchTextChanged);

    // The results cover the list under the search bar while a search text is typed.
    TableView *results = m_results.create(this, kSearchBarHeight);
    results->registerClass(PhoneFriendCell::kReuseIdentifier, [] { return new PhoneFriendCell; });
    results->setBackgroundColor(Palette::color(PaletteRole::Fill));
}

void PhoneFriendViewController::viewDidLayoutSubviews()
{
    UIRankingBaseTableViewController::viewDidLayoutSubviews();
    if (m_searchBar)
        m_searchBar->resize(tableView()->width(), int(kSearchBarHeight));
    m_results.layOut();
}

void PhoneFriendViewController::showToast(const QString &text)
{
    // An empty text shows nothing, so callers may pass on an answer's text without testing it.
    if (isViewLoaded() && !text.isEmpty())
        ViewProgress::showMessage(view(), text);
}

// The permission status picks the path: Authorized reads at once, NotDetermined asks first and
// reads only when granted, and Restricted or Denied shows where to turn access on. Each case
// returns, so a call starts one read at most.
void PhoneFriendViewController::loadPerson()
{
    QPointer<PhoneFriendViewController> self(this);
    auto read = [self] {
        platform::AddressBook::copyPeople([self](const QList<platform::AddressBookPerson> &people, bool authorized) {
            if (!self)
                return;
            if (!authorized) {
                self->showToast(phoneFriendDeniedText());
                return;
            }
            self->copyAddressBook(people);
        });
    };
    switch (platform::AddressBook::authorizationStatus()) {
    case platform::PermissionStatus::Authorized:
        read();
        return;
    case platform::PermissionStatus::NotDetermined:
        // A refusal ends it here: nothing of the book is read.
        platform::AddressBook::requestAccess(this, [self, read](bool granted) {
            if (!self)
                return;
            if (granted)
                read();
            else
                self->showToast(phoneFriendDeniedText());
        });
        return;
    case platform::PermissionStatus::Restricted:
    case platform::PermissionStatus::Denied:
        showToast(phoneFriendDeniedText());
        return;
    }
}

void PhoneFriendViewController::copyAddressBook(const QList<platform::AddressBookPerson> &people)
{
    m_readAddressBook = true;
    // Cancelled before the list is replaced, as a running check belongs to the old contacts.
    m_logic.cancel();
    m_dataArray = PhoneFriendLogic::contactsFromPeople(people);
    QVariantList objects;
    objects.reserve(m_dataArray.size());
    for (const PhoneFriendUserInfoPtr &contact : m_dataArray)
        objects.append(QVariant::fromValue(contact));
    // The sections come from the book; the server's answer only changes the rows.
    sortTableListWithObjectArray(objects, [](const QVariant &object) {
        const auto contact = object.value<PhoneFriendUserInfoPtr>();
        return contact ? contact->phoneName : QString();
    });
    if (m_dataArray.isEmpty()) {
        showToast(KRLocalizedString(QStringLiteral("手机联系人为空")));
        // No check follows an empty book, so the rows are reloaded here instead of by its
        // callback.
        reloadRows();
        return;
    }
    QPointer<PhoneFriendViewController> self(this);
    // The first callback reloads the rows; the second gets a code and a message and shows a toast
    // only when the code is not 0.
    m_logic.checkPhones(
        m_dataArray,
        [self] {
            if (self)
                self->reloadRows();
        },
        [self](qint32 code, const QString &message) {
            if (self)
                self->phoneCheckFinished(code, message);
        });
}

void PhoneFriendViewController::phoneCheckFinished(qint32 code, const QString &message)
{
    if (code == 0)
        return;
    // The message that came with the code goes first; the network text stands in when it is empty.
    showToast(message.isEmpty() ? KRLocalizedString(QStringLiteral("网络连接失败，请检查网络")) : message);
}

void PhoneFriendViewController::reloadRows()
{
    if (!isViewLoaded())
        return;
    // Both tables show the same contacts, so a changed state has to appear in each.
    tableView()->reloadData();
    m_results.reloadIfShown();
}

void PhoneFriendViewController::searchTextChanged(const QString &text)
{
    // Collects the positions in m_dataArray of the contacts that objectsMatching returns: with
    // contacts A, B, C and matches C and A, initials becomes 2, 0. The hash is keyed by the
    // object's address, which works because the sections were built from the same objects, and it
    // spares a scan of the list for each match. A contact not in the list would give −1.
    QList<int> initials;
    // A text of blanks only skips this step, but still goes to searchContacts as typed.
    if (!text.trimmed().isEmpty()) {
        QHash<const PhoneFriendUserInfo *, int> indexOf;
        for (int index = 0; index < m_dataArray.size(); ++index)
            indexOf.insert(m_dataArray.at(index).get(), index);
        for (const QVariant &object : objectsMatching(text)) {
            if (const auto contact = object.value<PhoneFriendUserInfoPtr>())
                initials.append(indexOf.value(contact.get(), -1));
        }
    }
    // An empty text finds nothing, so the results are dropped with it.
    m_results.setFound(text, PhoneFriendLogic::searchContacts(m_dataArray, text, &RankingIndexGrouping::pinyinOf, initials));
}

void PhoneFriendViewController::endSearch()
{
    // clear() emits textChanged, so searchTextChanged drops the results; a bar that is already
    // empty only loses the focus.
    if (m_searchBar && !m_searchBar->text().isEmpty())
        m_searchBar->clear();
    if (m_searchBar)
        m_searchBar->clearFocus();
}

PhoneFriendUserInfoPtr PhoneFriendViewController::contactAtIndexPath(TableView *tableView, const IndexPath &indexPath) const
{
    // The screen's own table is grouped, so the path goes through its sections; any other table is
    // taken for the results.
    return isOwnTable(tableView) ? objectAtIndexPathAs<PhoneFriendUserInfoPtr>(indexPath) : m_results.itemAt(indexPath);
}

int PhoneFriendViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    // The results are one flat list, so the section is not looked at.
    if (m_results.isTable(tableView))
        return m_results.rowCount();
    return UIRankingBaseTableViewController::numberOfRowsInSection(tableView, section);
}

TableViewCell *PhoneFriendViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The cast holds because both tables register PhoneFriendCell under this identifier.
    auto *cell = static_cast<PhoneFriendCell *>(tableView->dequeueReusableCellWithIdentifier(PhoneFriendCell::kReuseIdentifier));
    // Sized before the contact is set, as setPhoneUserInfo ends in a layout that depends on the
    // cell's size.
    cell->resize(tableView->width(), int(PhoneFriendCell::kRowHeight));
    QPointer<PhoneFriendViewController> self(this);
    cell->setCellButtonActionBlock([self](const PhoneFriendUserInfoPtr &contact) {
        if (self)
            self->tapCellButtonWithPhoneFriendUserInfo(contact);
    });
    cell->setPhoneUserInfo(contactAtIndexPath(tableView, indexPath));
    return cell;
}

double PhoneFriendViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return PhoneFriendCell::kRowHeight;
}

void PhoneFriendViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const PhoneFriendUserInfoPtr contact = contactAtIndexPath(tableView, indexPath);
    if (contact && contact->isUser())
        ProfileRoutes::shared().openUserHomeWithUser(this, contact->baseUserInfo);
}

void PhoneFriendViewController::tapCellButtonWithPhoneFriendUserInfo(const PhoneFriendUserInfoPtr &contact)
{
    if (!contact)
        return;
    // The state is worked out again from the contact, not taken from the button, because the phone
    // check may have changed it since the row was drawn. An invitation goes on without a login;
    // only the friend request below asks for one.
    switch (PhoneFriendLogic::rowState(*contact)) {
    case PhoneFriendLogic::RowState::Added:
        return;
    case PhoneFriendLogic::RowState::Invite:
        sendInvitMessageWithPhoneFriendUserInfo(contact);
        return;
    case PhoneFriendLogic::RowState::Add:
        break;
    }
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    // Kept in a member because the editor's callback brings back only the text; didConfirmApplyMsg
    // takes the recipient from here.
    m_selectedUserInfo = contact->baseUserInfo;
    const KorvaIMPositionUserInfoPtr me = AccountManager::currentLoginUserInfo();
    TeamsRoutes::ApplyTextRequest request;
    request.title = KRLocalizedString(QStringLiteral("好友验证信息"));
    request.tips = KRLocalizedString(QStringLiteral("你需要发送验证申请，等待对方通过"));
    // A display name of Li gives "我是Li"; without user info only "我是" is left.
    request.preText = KRLocalizedString(QStringLiteral("我是%@")).replace(QStringLiteral("%@"), me ? me->displayName() : QString());
    QPointer<PhoneFriendViewController> self(this);
    request.confirmed = [self](const QString &text) {
        if (self)
            self->didConfirmApplyMsg(text);
    };
    TeamsRoutes::shared().openApplyTextEditor(this, request);
}

void PhoneFriendViewController::didConfirmApplyMsg(const QString &text)
{
    const KorvaIMBaseUserInfoPtr user = m_selectedUserInfo;
    // The loading sign goes up before the request and comes down in its answer, whatever the code.
    ViewProgress::startLoading(view());
    QPointer<PhoneFriendViewController> self(this);
    FriendBusinessHandler::addFrinedapplyConfirmApplyMsg(text, user, [self](qint32 code, const QString &reply, const QByteArray &) {
        // The socket answers on its own thread.
        platform::Dispatch::runOnMain([self, code, reply] {
            // Tested only after the hop: the screen belongs to the main thread, and a test on the
            // socket's thread could be outdated at once.
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            self->showToast(PhoneFriendLogic::requestAnswer(code, reply));
        });
    });
}

void PhoneFriendViewController::sendInvitMessageWithPhoneFriendUserInfo(const PhoneFriendUserInfoPtr &contact)
{
    if (!contact)
        return;
    // Tested before endSearch, so a device that cannot send texts keeps the search as it was.
    if (!platform::MessageComposer::canSendText()) {
        showToast(KRLocalizedString(QStringLiteral("设备没有短信功能")));
        return;
    }
    endSearch();
    const KorvaIMPositionUserInfoPtr me = AccountManager::loggedInUserInfo();
    const QString body = PhoneFriendLogic::invitationBody(
        me ? me->userName : QString(),
        PhoneFriendLogic::storeLink(CommentAppManager::storeHost(), CommentAppManager::storeId()));
    QPointer<PhoneFriendViewController> self(this);
    platform::MessageComposer::compose({contact->phoneNum}, body, this, [self](platform::MessageComposer::Result result) {
        if (!self)
            return;
        // Only Sent and Failed are reported; a cancelled or handed-over message ends without a
        // toast.
        switch (result) {
        case platform::MessageComposer::Result::Cancelled:
        // Another program has the invitation now; it was not necessarily sent.
        case platform::MessageComposer::Result::HandedOver: return;
        case platform::MessageComposer::Result::Failed:
            self->showToast(KRLocalizedString(QStringLiteral("发送失败")));
            return;
        case platform::MessageComposer::Result::Sent:
            self->showToast(KRLocalizedString(QStringLiteral("发送成功")));
            return;
        }
    });
}
