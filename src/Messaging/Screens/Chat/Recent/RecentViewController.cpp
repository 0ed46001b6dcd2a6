/*
 * Shows the list of recent conversations, with help calls and notice channels among them, and
 * keeps it in step with the message store. Message traffic and some store notices merely mark a
 * change, which the next heartbeat turns into a rebuild on a background queue; other notices edit
 * or reload the rows at once. m_rows is what the table reads, and m_generation tells whether a
 * background result is still wanted. Selecting a row, tapping an avatar and deleting each lead to
 * a route or a store call chosen by the row's kind.
 */
#include "Messaging/Screens/Chat/Recent/RecentViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Badges/BadgeView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMFakeProfileInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"

#include <QLabel>

namespace {

// Hears the dispatcher on any thread; it only marks the list, the tick does the work.
class RecentMessageObserver : public MessageHandleDelegate
{
public:
    explicit RecentMessageObserver(std::weak_ptr<RecentChatsLogic> logic) : m_logic(std::move(logic)) {}
    bool shouldMarkMessageAsRead(const KorvaIMMessagePtr &) override { return false; }
    void willSendMessage(MessageHandler &, const KorvaIMMessagePtr &) override { note(); }
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &) override { note(); }

private:
    void note()
    {
        // The observer holds the logic weakly, so a message that arrives after the logic is gone
        // is ignored.
        if (const auto logic = m_logic.lock())
            logic->noteChange();
    }
    std::weak_ptr<RecentChatsLogic> m_logic;
};

} // namespace

RecentViewController::RecentViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setTitle(KRLocalizedString(QStringLiteral("消息")));
    // Kept as a member because the destructor needs the same pointer to take the observer off the
    // dispatcher.
    m_observer = std::make_shared<RecentMessageObserver>(m_logic);
    MessageHandler::sharedInstance().addMessageObserver(m_observer);
    // Callbacks hold the controller through a QPointer, which turns null when it is destroyed;
    // each tests it before use.
    QPointer<RecentViewController> self(this);
    m_observers.observeForNotification(kHeartBeatNote, nullptr, [self](const void *) {
        if (self)
            self->heartBeat();
    });
}

RecentViewController::~RecentViewController()
{
    MessageHandler::sharedInstance().removeMessageObserver(m_observer);
}

void RecentViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    platform::TableView *table = tableView();
    table->setSeparatorInset(QMargins(58, 0, 0, 0));
    table->setSeparatorColor(Palette::color(PaletteRole::FillFaint));
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    auto *footer = new QWidget;
    footer->resize(view()->width(), 2);
    table->setTableFooterView(footer);
    QPointer<RecentViewController> self(this);
    // The cell class is registered before the first load below, because cellForRowAtIndexPath
    // dequeues by this identifier.
    table->registerClass(RecentChatCell::kReuseIdentifier, [self] {
        auto *cell = new RecentChatCell;
        cell->addHeadTapAction([self](ProfileTableViewCell *tapped) {
            if (self)
                self->tappedOnUser(tapped);
        });
        return cell;
    });
    insetBelowTranslucentNavigationBar();

    // The row-editing notices are observed from here on because they work on the table. They also
    // ask isViewLoaded, so that none of them reaches for a table that is not there.
    m_observers.observe<DidDeleteMessageNote>([self](const DidDeleteMessageNote &note) {
        if (self && self->isViewLoaded() && note.message)
            self->messageDeleted(*note.message);
    });
    m_observers.observe<DidDeleteAllMessagesOfChatterNote>([self](const DidDeleteAllMessagesOfChatterNote &note) {
        if (self && self->isViewLoaded())
            self->chatterMessagesDeleted(note.chatterId, note.chatterType);
    });
    m_observers.observe<DidClearAllUnreadMessagesOfChatterNote>([self](const DidClearAllUnreadMessagesOfChatterNote &note) {
        if (self && self->isViewLoaded())
            self->chatterMessagesRead(note.chatterId, note.chatterType);
    });
    // A partial delete does not say here which messages went, so it just marks a change and leaves
    // the work to the next heartbeat.
    m_observers.observe<DidDeletePartMessagesOfChatterNote>([self](const DidDeletePartMessagesOfChatterNote &) {
        if (self && self->isViewLoaded())
            self->m_logic->noteChange();
    });
    m_observers.observeForNotification(kDidDeleteAllMessagesInDataBaseNote, nullptr, [self](const void *) {
        if (self && self->isViewLoaded())
            self->loadRecentMessages();
    });
    // The help calls' row follows the packet store: its unread count and its deletes.
    m_observers.observe<AprsDataDeletedNote>([self](const AprsDataDeletedNote &) {
        // Marking needs no loaded view; heartBeat makes that test itself before it builds
        // anything.
        if (self)
            self->m_logic->noteChange();
    });
    m_observers.observe<AprsDataReadChangedNote>([self](const AprsDataReadChangedNote &) {
        if (self)
            self->m_logic->noteChange();
    });
    m_observers.observeForNotification(kSignOutTriggedNote, nullptr, [self](const void *) {
        if (self && self->navigationController())
            self->navigationController()->popToRootViewController(true);
    });
    // Last, once the cell class and the observers are in place; this first load runs directly and
    // does not wait for a heartbeat.
    loadRecentMessages();
}

// Called both directly and from the background queue, so it uses no member of a controller: the
// rows come from the stores and are returned by value.
QList<RecentChat> RecentViewController::buildRows()
{
    if (!AccountManager::hasLoggedIn())
        return {};
    const auto messages = LocalMessageManager::manager();
    RecentChatsQuery query(*messages);
    // A failed load counts as no conversations, so the help row can still appear on its own.
    QList<RecentChat> rows = query.load().value_or(QList<RecentChat>{});
    // The newest received help call heads the list and stands for all of them.
    const QList<AprsDataPtr> help = VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({0, 1}, AprsData::kHelp);
    // One packet is fetched for the row, while the unread number is counted over all help calls.
    // With 5 stored and 3 unread the list gets a single row with 3.
    if (!help.isEmpty())
        rows.prepend({KorvaIMMessage::initWithSosData(help.first()),
                      VelmoraTeamDataManager::countOfUnReadAprsDataOfType(AprsData::kHelp)});
    // channelOpens goes along as the test of whether a notice channel has anywhere to lead.
    return RecentChatsLogic::shownRows(rows, &RecentViewController::channelOpens);
}

bool RecentViewController::channelOpens(RecentChatsLogic::NoticeChannel channel)
{
    using Channel = RecentChatsLogic::NoticeChannel;
    switch (channel) {
    case Channel::System: return MessagingRoutes::shared().openSystemMessages.isInstalled();
    case Channel::Feed: return MessagingRoutes::shared().openFeedNotices.isInstalled();
    case Channel::Apply: return MessagingRoutes::shared().openApplyMessages.isInstalled();
    case Channel::Outing: return OutingsRoutes::shared().openOutingNotices.isInstalled();
    case Channel::OutingRecommend: return OutingsRoutes::shared().openOutingRecommendations.isInstalled();
    // The tutorial page is opened by openNoticeChannel itself, without a route that might not be
    // installed.
    case Channel::Tutorial: return true;
    }
    return false;
}

void RecentViewController::loadRecentMessages()
{
    // Raised so that a background build still under way, which may have read older data, does not
    // replace these rows when it returns.
    ++m_generation;
    applyRows(buildRows());
}

void RecentViewController::applyRows(const QList<RecentChat> &rows)
{
    // The rows are stored even before the view is loaded; the table is told about them once it
    // exists.
    m_rows = rows;
    if (isViewLoaded())
        tableView()->reloadData();
}

void RecentViewController::heartBeat()
{
    // A tick with nothing marked, or without a view, costs no database work. viewDidLoad makes its
    // own load, so the list does not depend on ticks from before it.
    if (!m_logic->takeChange() || !isViewLoaded())
        return;
    // Each build carries its number. If a build leaves with 5 and a deletion raises the counter to
    // 6 meanwhile, the result no longer matches and is dropped; otherwise the deleted row would
    // come back.
    const quint64 generation = ++m_generation;
    QPointer<RecentViewController> self(this);
    platform::Dispatch::async(platform::QueuePriority::Low, [self, generation] {
        QList<RecentChat> rows = buildRows();
        // Rows and counter are compared and replaced on the main thread, where the table is used
        // as well.
        platform::Dispatch::runOnMain([self, generation, rows = std::move(rows)] {
            if (self && self->m_generation == generation)
                self->applyRows(rows);
        });
    });
}

int RecentViewController::numberOfRowsInSection(platform::TableView *, int) { return int(m_rows.size()); }

platform::TableViewCell *RecentViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                      const platform::IndexPath &indexPath)
{
    // The cast holds because the class registered under this identifier creates RecentChatCell
    // objects.
    auto *cell = static_cast<RecentChatCell *>(tableView->dequeueReusableCellWithIdentifier(RecentChatCell::kReuseIdentifier));
    // An index outside the rows still gets a cell, since the table needs one, but it is not
    // filled.
    if (indexPath.row >= 0 && indexPath.row < m_rows.size())
        setRow(m_rows[indexPath.row], cell);
    return cell;
}

void RecentViewController::setRow(const RecentChat &row, RecentChatCell *cell)
{
    // Reads the message without a null test, so rows must hold one. Profile, summary, date and
    // badge are all set, because a reused cell still carries those of its former row.
    const KorvaIMMessage &message = *row.message;
    cell->setProfileInfo(profileFor(message));
    cell->setDetailInfo(RecentChatsLogic::summary(message));
    cell->dateLabel()->setText(RecentChatsLogic::dateText(message.messageHeader().time, platform::Clock::now()));
    cell->setBadgeText(RecentChatsLogic::badgeText(row.unread));
}

std::shared_ptr<KorvaIMProfileBasicInfoProtocol> RecentViewController::profileFor(const KorvaIMMessage &message)
{
    // Before the contacts: a radio sender's id may be a stored user's, and the row is no chat.
    if (message.messageHeader().receiverType == KorvaIMMessage::SosReceiver)
        return KorvaIMFakeProfileInfo::fakeProfileWithName(KRLocalizedString(QStringLiteral("紧急呼救信息")),
                                                           Icons::imageForName(QStringLiteral("icon_sos_call"), 40));
    // A notice channel takes its name and picture from a fixed row description, not from a stored
    // contact.
    if (const auto channel = RecentChatsLogic::noticeChannel(message)) {
        const RecentChatsLogic::NoticeRow row = RecentChatsLogic::noticeRow(*channel);
        return KorvaIMFakeProfileInfo::fakeProfileWithName(KRLocalizedString(row.name), Icons::imageForName(row.imageName, 40));
    }
    // A notice that belongs to no known channel has no profile, and it must not fall through to
    // the contact lookup below.
    if (message.messageHeader().receiverType == KorvaIMMessage::NoticeReceiver)
        return nullptr;
    if (auto stored = message.chatter())
        return stored;
    // A partner not stored yet shows its id until the server answers; the answer refills the
    // row if it is still on screen.
    QPointer<RecentViewController> self(this);
    // The id and type are kept for the answer, not the cell or the row number: by then the rows
    // may have moved and the cell may show another partner.
    const qint64 chatter = message.chatterID();
    const quint8 type = message.messageHeader().receiverType;
    auto refill = [self, chatter, type](const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &loaded) {
        platform::Dispatch::runOnMain([self, chatter, type, loaded] {
            // An empty answer leaves the temporary profile in place.
            if (!self || !loaded)
                return;
            if (RecentChatCell *cell = self->visibleCellForChatter(chatter, type))
                cell->setProfileInfo(loaded);
        });
    };
    // Users and teams answer with different pointer types; the small lambdas bring both to the one
    // refill, which takes the common profile type.
    if (type == KorvaIMMessage::UserReceiver)
        return KorvaIMUserInfo::TempUserInfoWithID(chatter, [refill](const KorvaIMUserInfoPtr &user) { refill(user); });
    if (type == KorvaIMMessage::TeamReceiver)
        return KorvaIMTeamInfo::TempTeamInfoWithID(chatter, [refill](const KorvaIMTeamInfoPtr &team) { refill(team); });
    return nullptr;
}

RecentChatCell *RecentViewController::visibleCellForChatter(qint64 chatter, quint8 type)
{
    if (!isViewLoaded())
        return nullptr;
    // Several rows may match; the first that has a cell is returned, and rows without one are
    // passed over.
    for (const int row : RecentChatsLogic::rowsOfChatter(m_rows, chatter, type)) {
        if (auto *cell = qobject_cast<RecentChatCell *>(tableView()->cellForRowAtIndexPath({0, row})))
            return cell;
    }
    return nullptr;
}

void RecentViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_rows.size())
        return;
    // The kinds are told apart in the same order as in profileFor: help calls, then notice
    // channels, then chats. A help row thus does not end up as a chat with the radio sender.
    if (m_rows[indexPath.row].message->messageHeader().receiverType == KorvaIMMessage::SosReceiver) {
        SafetyRoutes::shared().openSosMessages(this);
        return;
    }
    auto *cell = qobject_cast<RecentChatCell *>(tableView->cellForRowAtIndexPath(indexPath));
    if (const auto channel = RecentChatsLogic::noticeChannel(*m_rows[indexPath.row].message)) {
        // The page is titled with the name the row shows; if the table has no cell for it, the
        // title is empty.
        openNoticeChannel(*channel, cell ? cell->profilenameLb()->text() : QString());
        return;
    }
    // The cell's profile comes first because a server answer may have refilled it, while
    // profileFor could start another request. That is the fallback when there is no cell or no
    // profile, and if it gives nothing either, no chat opens.
    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> chatter = cell ? cell->profileInfo() : nullptr;
    if (!chatter)
        chatter = profileFor(*m_rows[indexPath.row].message);
    if (chatter)
        MessagingRoutes::shared().openChat(navigationController(), chatter);
}

void RecentViewController::tappedOnUser(ProfileTableViewCell *cell)
{
    const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> profile = cell ? cell->profileInfo() : nullptr;
    // The profile's class decides where the tap leads: users go to their home page, teams are
    // handled below.
    if (const auto user = std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(profile)) {
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
        return;
    }
    // Notice channels and the help calls have placeholder profiles: their avatars open nothing.
    const auto team = std::dynamic_pointer_cast<KorvaIMTeamInfo>(profile);
    if (!team || team->teamID == 0)
        return;
    const auto contacts = ContactMananger::manager();
    // Without a contact store the team counts as not joined. A joined team opens its detail page
    // with the object at hand, another one its profile page, which is asked for by id alone.
    if (contacts && contacts->isTeamOfIdHasBennJoined(team->teamID)) {
        TeamsRoutes::shared().openTeamDetail(this, team);
        return;
    }
    TeamsRoutes::TeamProfileRequest request;
    request.teamId = team->teamID;
    TeamsRoutes::shared().openTeamProfile(this, request);
}

void RecentViewController::openNoticeChannel(RecentChatsLogic::NoticeChannel channel, const QString &title)
{
    using Channel = RecentChatsLogic::NoticeChannel;
    switch (channel) {
    case Channel::System: MessagingRoutes::shared().openSystemMessages(this, title); return;
    case Channel::Feed: MessagingRoutes::shared().openFeedNotices(this, title); return;
    case Channel::Apply: MessagingRoutes::shared().openApplyMessages(this, title); return;
    case Channel::Outing: OutingsRoutes::shared().openOutingNotices(this, title); return;
    case Channel::OutingRecommend: OutingsRoutes::shared().openOutingRecommendations(this, title); return;
    case Channel::Tutorial: {
        // The tutorial has no message page of its own here, so its unread count is cleared before
        // the web page is opened.
        LocalMessageManager::manager()->clearUnreadCountForChatter(RecentChatsLogic::kTutorialChannel,
                                                                   KorvaIMMessage::NoticeReceiver);
        const QString address = platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting)
                                + QStringLiteral("app/index_course_category.htm");
        platform::ViewController *page = QWebViewController::initWithUrl(address, true);
        page->setHidesBottomBarWhenPushed(true);
        // The page is pushed only if this controller sits in a navigation stack.
        if (navigationController())
            navigationController()->pushViewController(page, true);
        return;
    }
    }
}

void RecentViewController::commitEditingStyle(platform::TableView *, platform::TableViewCell::EditingStyle style,
                                              const platform::IndexPath &indexPath)
{
    if (style != platform::TableViewCell::EditingStyle::Delete || indexPath.row < 0 || indexPath.row >= m_rows.size())
        return;
    // The message is held, not the index: the list may be rebuilt while the question is on screen,
    // and the index could then mean another conversation.
    const KorvaIMMessagePtr message = m_rows[indexPath.row].message;
    // The row goes through the store's delete notice, not here.
    QPointer<RecentViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(KRLocalizedString(QStringLiteral("你确定要删除此消息记录吗?")), [self, message](int button) {
        // Button 1 confirms; any other leaves the messages alone.
        if (button != 1)
            return;
        // The help calls' row is every stored help call; its store's notice rebuilds the list.
        if (message->messageHeader().messageType == RecentChatsLogic::kSosMessageType) {
            // The deletion goes ahead even if the controller has gone meanwhile; self is needed
            // just to show the failure.
            if (!VelmoraTeamDataManager::deleteAllAprsDataOfType(AprsData::kHelp) && self)
                ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("删除失败")));
            return;
        }
        if (!LocalMessageManager::manager()->deleteAllMessagesWithChatter(message->chatterID(),
                                                                          message->messageHeader().receiverType)
            && self)
            ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("删除失败")));
    });
}

void RecentViewController::messageDeleted(const KorvaIMMessage &deleted)
{
    // A message that no row is showing leaves the list as it is, for instance an older one of a
    // conversation.
    const std::optional<int> row = RecentChatsLogic::rowOfMessage(m_rows, deleted);
    if (!row)
        return;
    platform::TableView *table = tableView();
    ++m_generation;
    const KorvaIMMessage &shown = *m_rows[*row].message;
    const auto messages = LocalMessageManager::manager();
    // Copied out now, because shown refers to the row's message, and replacing or removing the row
    // below may free it.
    const qint64 chatter = shown.chatterID();
    const quint8 type = shown.messageHeader().receiverType;
    const qint64 left = messages->countOfMessageOfChatter(chatter, type);
    const QList<KorvaIMMessagePtr> last = left > 0 ? messages->loadMessageWithChatter(chatter, type, {0, 1}, true)
                                                   : QList<KorvaIMMessagePtr>{};
    // If the shown message was one of 5, 4 are left and the row takes one of those with a fresh
    // unread count, keeping its place. With none left, or if the load gives nothing, the row goes.
    // m_rows changes before the table is told, since the table reads its contents and row count
    // from there.
    if (!last.isEmpty()) {
        m_rows[*row] = {last.first(), messages->countOfUnreadMessageOfChatter(chatter, type)};
        table->reloadRowsAtIndexPaths({{0, *row}});
    } else {
        m_rows.removeAt(*row);
        table->deleteRowsAtIndexPaths({{0, *row}});
    }
}

void RecentViewController::chatterMessagesDeleted(qint64 chatter, quint8 type)
{
    const QList<int> rows = RecentChatsLogic::rowsOfChatter(m_rows, chatter, type);
    // Raised even when no row matches: a build under way may have read the conversation before it
    // was deleted.
    ++m_generation;
    QList<platform::IndexPath> paths;
    // Back to front, so that a removal does not shift the indices still to come: for rows 1 and 3,
    // 3 goes first and 1 stays valid. This relies on rowsOfChatter giving ascending indices.
    // Prepending puts the paths back in that order, with the numbers from before the removal, and
    // the table gets them in one call.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        m_rows.removeAt(*it);
        paths.prepend({0, *it});
    }
    if (!paths.isEmpty())
        tableView()->deleteRowsAtIndexPaths(paths);
}

void RecentViewController::chatterMessagesRead(qint64 chatter, quint8 type)
{
    // Every matching row, chatter 0 being all of the type: the badge blanks, no rebuild.
    platform::TableView *table = tableView();
    for (const int row : RecentChatsLogic::rowsOfChatter(m_rows, chatter, type)) {
        // The stored count is cleared along with the badge on screen; a row scrolled into view
        // later is filled from it by setRow.
        m_rows[row].unread = 0;
        if (auto *cell = qobject_cast<RecentChatCell *>(table->cellForRowAtIndexPath({0, row})))
            cell->setBadgeText(QString());
    }
}
