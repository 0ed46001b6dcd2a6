/*
 * Runs the chat screen: it shows the loaded messages of one partner in a table, takes what the
 * input bar produces and follows the dispatcher's reports. DialogLogic holds the messages and
 * makes the decisions; the screen turns its answers into rows, alerts and navigation. An outgoing
 * message gets its row when the dispatcher reports it back through the observer, not when it is
 * handed over. One screen object is reused from partner to partner, so setChatter clears what
 * belonged to the last one, and late answers check that the screen, and where it matters the
 * partner, is still there.
 */
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Navigation/AppNavigation.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Base/Tasks/LongTask.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Account/Services/AccountManager.h"
#include "Media/Services/Voice/AudioHelper.h"
#include "Media/Kit/Voice/VoicePlayer.h"
#include "Messaging/Screens/Chat/Cells/MessageCellFactory.h"
#include "Messaging/Screens/Chat/Consult/TourismWarningView.h"
#include "Messaging/Screens/Chat/Team/MemberSharePosView.h"
#include "Messaging/Screens/Chat/Team/TeamChatLeaderCommands.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Services/Detail/TeamDetailNotes.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Services/Experience/ExperienceAward.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRandomGenerator>

#include <utility>

using platform::Dispatch;
using platform::NotificationCenter;
using platform::QueuePriority;

namespace {

// Holds the screen without owning it: the pointer becomes null when the screen is destroyed, and
// naviInNavigationController then makes a new one.
QPointer<DialogViewController> &lastChatScreen()
{
    static QPointer<DialogViewController> screen;
    return screen;
}

// The phone screen's width: the bubbles are limited by it, whatever the table's width.
double screenWidth()
{
    return platform::kDefaultWindowSize.width();
}

constexpr double kApplyFailureMessageDelay = 0.5;

// The stores and the dispatcher the chat's logic works with; each is asked for on use. The
// screen is the dispatcher's key for the conversation it shows.
DialogLogic::Services dialogScreenServices(const void *screen)
{
    DialogLogic::Services services;
    services.messages = &LocalMessageManager::manager;
    services.contacts = &ContactMananger::manager;
    services.myUid = &MessagingAccount::myUid;
    services.isReachable = [] {
        return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    };
    services.now = &platform::Clock::now;
    // The callback passed on runs for a successful send only; the experience award hangs on it.
    services.send = [](const KorvaIMMessagePtr &message, std::function<void()> sent) {
        MessageHandler::sharedInstance().sendMessage(message, true, [sent = std::move(sent)](bool success) {
            if (success && sent)
                sent();
        });
    };
    services.resend = [](const KorvaIMMessagePtr &message) { MessageHandler::sharedInstance().reSendAndUpdateMessage(message); };
    services.download = [](const KorvaIMMessagePtr &message) { MessageHandler::sharedInstance().addFileDownloadForMessage(message); };
    services.receive = [](const KorvaIMMessagePtr &message) { MessageHandler::sharedInstance().receiveMessage(message); };
    // The screen's address serves as a key and is not dereferenced, which is why the constructor
    // can pass it before the object is complete. Publishing and withdrawing must use the same key.
    services.showConversation = [screen](qint64 chatterId, quint8 receiverType) {
        MessageHandler::sharedInstance().publishOpenConversation(screen, {chatterId, receiverType});
    };
    services.withdrawConversation = [screen] { MessageHandler::sharedInstance().withdrawOpenConversation(screen); };
    return services;
}

} // namespace

// The dispatcher holds observers weakly by shared pointer; this one lives with the screen and
// queues every report to it on the main thread. It never makes the dispatcher's worker wait:
// the socket thread may itself be waiting for that worker. Whether an arrival is read comes
// from the conversation the screen publishes to the dispatcher.
class DialogViewController::Observer : public MessageHandleDelegate
{
public:
    explicit Observer(DialogViewController *screen) : m_screen(screen) {}

    void willSendMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        onScreen(message, &DialogViewController::willSendMessage);
    }
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        onScreen(message, &DialogViewController::didReceiveMessage);
    }
    void didChangeStatusOfMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        onScreen(message, &DialogViewController::didChangeStatusOfMessage);
    }
    void didUpdateProgressOfMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        onScreen(message, &DialogViewController::didUpdateProgressOfMessage);
    }

private:
    // Shared by the four reports, which differ only in the member function to call. Message and
    // pointer are copied into the queued call, and whether the screen still exists is asked when
    // that call runs, not when it is queued.
    void onScreen(const KorvaIMMessagePtr &message, void (DialogViewController::*report)(const KorvaIMMessagePtr &))
    {
        Dispatch::runOnMain([screen = m_screen, message, report] {
            if (screen)
                (screen.data()->*report)(message);
        });
    }

    const QPointer<DialogViewController> m_screen;
};

// Opens the chat with a partner on the one reused screen and returns that screen, or null when
// nobody is logged in or there is no partner. The partner is set before the screen is brought
// forward. It is then shown by the first way that fits: going back to it in the stack that holds
// it, pushing it on the given navigation, pushing it on the navigation found on top, or presenting
// it in a new one.
DialogViewController *DialogViewController::naviInNavigationController(
    platform::NavigationController *navigation, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter)
{
    if (!AccountManager::hasLoggedIn()) {
        UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("请先登录")));
        return nullptr;
    }
    if (!chatter)
        return nullptr;
    DialogViewController *chat = lastChatScreen();
    if (!chat) {
        chat = new DialogViewController;
        lastChatScreen() = chat;
    }
    chat->setHidesBottomBarWhenPushed(true);
    // Only the consultation route marks a chat as one, after opening it.
    chat->setIsAdvisory(false);
    chat->setChatter(chatter);

    AppNavigation *app = AppNavigation::current();
    platform::TabBarController *root = app ? app->homeTabBarViewController() : nullptr;
    platform::ViewController *top = app ? app->currentTopPresentedViewController() : nullptr;

    // The screen already sits in a stack, so it is uncovered there instead of being pushed a
    // second time.
    if (platform::NavigationController *stack = chat->navigationController()) {
        if (top && top != stack) {
            // When the tab bar is on top and the stack is one of its tabs, switching to that tab
            // is enough. In any other case something lies over the stack and is dismissed without
            // animation, so that the pop below is the one movement seen.
            const bool isTab = root && root->viewControllers().contains(stack);
            if (top != root || !isTab)
                top->dismissViewController(false);
            else
                root->setSelectedViewController(stack);
        }
        stack->popToViewController(chat, true);
        return chat;
    }
    if (navigation) {
        navigation->pushViewController(chat, true);
        return chat;
    }
    // No navigation was given, so one is looked for: the selected tab's when the tab bar is on
    // top, else the top controller itself if it is a navigation controller.
    platform::NavigationController *target = nullptr;
    platform::ViewController *presenter = top;
    if (top && top == root) {
        target = qobject_cast<platform::NavigationController *>(root->selectedViewController());
    } else if (top) {
        target = qobject_cast<platform::NavigationController *>(top);
        if (!target) {
            // Read before the dismissal, while the top controller is still linked to the one that
            // presented it; that one then presents the chat.
            presenter = top->presentingViewController();
            top->dismissViewController(false);
        }
    }
    // With neither a target nor a presenter the chat is returned with its partner set but is not
    // shown.
    if (target)
        target->pushViewController(chat, true);
    else if (presenter)
        presenter->presentViewController(NavigationBarConfit::initWithRootViewController(chat, true), true);
    return chat;
}

DialogViewController *DialogViewController::current()
{
    return lastChatScreen();
}

// The observer is made here but registered in viewDidLoad, so no report arrives before the table
// has been created.
DialogViewController::DialogViewController(QObject *parent)
    : platform::ViewController(parent)
    , m_logic(dialogScreenServices(this))
    , m_observer(std::make_shared<Observer>(this))
{
    m_tapHandler = std::make_unique<MessageTapHandler>(this);
    m_leaderCommands = new TeamChatLeaderCommands(this);
}

DialogViewController::~DialogViewController()
{
    // Drops the delayed calls that were started with this screen as their owner, such as the
    // pending scroll and the delayed load.
    Dispatch::cancelAll(this);
    m_logic.publishOpenConversation(false);
    MessageHandler::sharedInstance().removeMessageObserver(m_observer);
    for (platform::ObserverToken token : m_observers)
        NotificationCenter::defaultCenter().removeObserver(token);
    // The table and the bar may outlast this destructor, so they are told to forget the screen
    // before it goes.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
    if (m_inputControl)
        m_inputControl->setDelegate(nullptr);
}

// Takes a new partner or a newer record of the same one. In both cases the title, the button, the
// bar's team and the banners are brought up to date; the loaded messages, the heights and the
// scroll position are replaced only when the logic reports a change of partner. A null partner is
// ignored.
void DialogViewController::setChatter(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter)
{
    if (!chatter)
        return;
    // A friend-list entry knows nothing of blocking: the full user record takes its place,
    // also on a screen reused for it, so the blocked-contact notices can show.
    if (const auto entry = std::dynamic_pointer_cast<KorvaIMFriendSimpleInfo>(chatter)) {
        // The inner call does the whole job with the full record, so nothing may follow it here.
        setChatter(fullUserRecordFor(*entry));
        return;
    }
    const bool changed = m_logic.setChatter(chatter);
    if (changed)
        m_heights.clear();
    // While the screen is off display nothing is published here; viewWillAppear does it when the
    // screen comes back.
    if (!m_isViewDisappeared)
        publishOpenConversation();
    setTitle(chatter->displayName());
    updateRightBarButton();
    if (m_inputControl)
        m_inputControl->setTeamInfo(isTeamChat() ? std::dynamic_pointer_cast<KorvaIMTeamInfo>(chatter) : nullptr);
    if (changed) {
        // Another partner: the banner of the previous team goes, and the table returns.
        removeMemberSharePosView();
        if (m_tourismWarningView) {
            m_tourismWarningView->hide();
            m_tourismWarningView->deleteLater();
            m_tourismWarningView = nullptr;
        }
        // Both banners push the table down by adding to this shift. They are gone now, so it
        // starts again from 0, before setupHeaderMessageView adds the new partner's share.
        m_tableTopShift = 0;
    }
    if (isViewLoaded()) {
        setupHeaderMessageView();
        layOutTable();
    }
    if (!changed)
        return;
    m_messagesNeedToReload.clear();
    m_hasOlderMessages = false;
    updateLoadMoreHeader();
    // Takes the last partner's rows off the table before loadMessages reads its offset and header
    // height.
    if (m_table)
        m_table->reloadData();
    loadMessages();
    if (isViewLoaded()) {
        m_table->reloadData();
        scrollToButtom();
    }
}

// Returns a record at once, possibly a temporary one, and lets the loaded record replace it later
// through setChatter.
KorvaIMUserInfoPtr DialogViewController::fullUserRecordFor(const KorvaIMFriendSimpleInfo &entry)
{
    QPointer<DialogViewController> self(this);
    // Copied because the entry is only a reference and may be gone when the answer arrives.
    const qint64 uid = entry.uid;
    const KorvaIMUserInfoPtr user = KorvaIMUserInfo::userInfoWithID(uid, [self, uid](const KorvaIMUserInfoPtr &loaded) {
        Dispatch::runOnMain([self, uid, loaded] {
            // Only while the chat is still the one with that user.
            if (self && loaded && !self->isTeamChat() && self->m_logic.chatterId() == uid)
                self->setChatter(loaded);
        });
    });
    // The placeholder keeps the entry's name and picture until the server answers.
    if (user->isTempUser) {
        // The qualified name picks the base class's copy, which takes over the basic user fields.
        // The remark is copied separately, and an entry without one leaves the record's own remark
        // alone.
        user->KorvaIMBaseUserInfo::copyPropertiesFromSourceObject(entry);
        if (entry.remark)
            user->remark = *entry.remark;
    }
    return user;
}

// Built anew for each partner, since the icon tells a team from a single user.
void DialogViewController::updateRightBarButton()
{
    const QImage image = isTeamChat() ? Icons::imageForName(QStringLiteral("icon_team_load"), 25)
                                      : Icons::imageForName(QStringLiteral("icon-user"), 25);
    QPointer<DialogViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        image, platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->chatterDetail();
        },
        this));
}

void DialogViewController::chatterDetail()
{
    switch (m_logic.partnerPage()) {
    case DialogLogic::PartnerPage::None:
        return;
    case DialogLogic::PartnerPage::TeamGone:
        showTeamGoneAlert();
        return;
    case DialogLogic::PartnerPage::Team:
        TeamsRoutes::shared().openTeam(this, m_logic.chatterId());
        return;
    case DialogLogic::PartnerPage::UserHome:
        // A partner with a user record hands it to the profile page; any other is opened by its id
        // alone.
        if (const auto record = std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(m_logic.chatter()))
            ProfileRoutes::shared().openUserHomeWithUser(this, record);
        else
            ProfileRoutes::shared().openUserHome(this, m_logic.chatterId());
        return;
    }
}

void DialogViewController::showTeamGoneAlert()
{
    UIAlertViewUtility::showAlert(DialogLogic::teamGoneText(), QString());
}

// ---- lifecycle

void DialogViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_firstViewAppear = true;
    m_table = new platform::TableView(platform::TableView::Style::Plain, view());
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Selection stays on because a tap on a row lowers the input bar in didSelectRowAtIndexPath.
    m_table->setAllowsSelection(true);
    m_table->setDataSource(this);
    m_table->setTableDelegate(this);
    m_table->setGeometry(view()->rect());

    // Registered only now that there is a table to put rows into; the destructor takes the
    // observer out again.
    MessageHandler::sharedInstance().addMessageObserver(m_observer);
    auto &center = NotificationCenter::defaultCenter();
    m_observers.append(center.observe<DidDeleteAllMessagesOfChatterNote>(this, [this](const DidDeleteAllMessagesOfChatterNote &note) {
        // The table is cleared only when the logic says the deletion applied to the chat shown
        // here.
        if (m_logic.applyChatterDeletion(note.chatterId, note.chatterType))
            loadedMessagesRemoved();
    }));
    m_observers.append(center.addObserver(this, kDidDeleteAllMessagesInDataBaseNote, nullptr, [this](const platform::Notification &) {
        m_logic.removeAllLoadedMessages();
        loadedMessagesRemoved();
    }));
    // The heartbeat works off m_messagesNeedToReload, so several status changes between two beats
    // cost one update of the table.
    m_observers.append(center.addObserver(this, kHeartBeatNote, nullptr,
                                          [this](const platform::Notification &) { secondEventHandle(); }));
    observeTeamNotifications();
    // The bar comes before the banners: setting up a banner can lay out the table, which needs the
    // bar's height.
    setUpInput();
    setupHeaderMessageView();
    updateLoadMoreHeader();
    m_table->reloadData();
}

// Runs when the view loads and again each time it is about to appear. The bar is created and
// placed once; later calls restore its options and set placeholder, delegate and team afresh.
void DialogViewController::setUpInput()
{
    if (!m_inputControl) {
        m_inputControl = InputControl::controlWithResource(InputControl::kChatOptions);
        m_inputControl->showInView(view());
    } else {
        m_inputControl->setInputOptions(InputControl::kChatOptions);
        m_inputControl->show();
    }
    m_inputControl->setPlaceHolder(KRLocalizedString(QStringLiteral("输入消息")));
    m_inputControl->setDelegate(this);
    m_inputControl->setHandleViewController(this);
    m_inputControl->setTeamInfo(isTeamChat() ? std::dynamic_pointer_cast<KorvaIMTeamInfo>(chatter()) : nullptr);
    QPalette palette = view()->palette();
    // While the consultation plate is up its background is kept; without this test every
    // appearance would undo the colour that ShowTourismWarningView has set.
    palette.setColor(QPalette::Window, m_tourismWarningView ? TourismWarningView::consultingBackground()
                                                            : m_inputControl->palette().color(QPalette::Window));
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
}

// Gives the table the room between the navigation bar, the banners and the input bar. In a view
// 667 high with the banner top at 64, a shift of 40 and a bar of 44, the table starts at 104 and
// is 667 - 104 - 44 = 519 high.
void DialogViewController::layOutTable()
{
    if (!m_table)
        return;
    // At rest the bar sits on the bottom edge whatever the view's size; raised, it follows
    // the keyboard or its panel itself.
    if (m_inputControl && !m_barRaised)
        m_inputControl->setGeometry(0, int(view()->height() - m_inputControl->height() - m_inputControl->resetGapToButtom()),
                                    view()->width(), m_inputControl->height());
    const double barHeight = m_inputControl ? m_inputControl->height() : InputControl::kDefaultHeight;
    const int bannerTop = topInsetBelowNavigationBar();
    const int top = bannerTop + int(std::lround(m_tableTopShift));
    // In a view too low for bar and banners the height stops at 0 instead of going negative.
    m_table->setGeometry(0, top, view()->width(), std::max(0, int(view()->height() - top - barHeight)));
    if (m_memberSharePosView) {
        // Placed from bannerTop, not from the shifted top: the shift is the room the table leaves
        // free for the banner.
        m_memberSharePosView->setGeometry(0, bannerTop, view()->width(), MemberSharePosView::kHeight);
        m_memberSharePosView->raise();
    }
    if (m_tourismWarningView) {
        m_tourismWarningView->setGeometry(TourismWarningView::kSideInset, bannerTop,
                                          view()->width() - 2 * TourismWarningView::kSideInset, TourismWarningView::kHeight);
        m_tourismWarningView->raise();
    }
}

void DialogViewController::viewDidLayoutSubviews()
{
    layOutTable();
}

void DialogViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Cleared first, so that a setChatter from here on publishes its conversation at once.
    m_isViewDisappeared = false;
    // Published before the messages are marked read, so one arriving in between already meets an
    // open conversation.
    publishOpenConversation();
    setUpInput();
    layOutTable();
    m_logic.markConversationRead();
    // Only the first appearance jumps to the end; coming back from a page pushed over the chat
    // keeps the reader's place.
    if (m_firstViewAppear)
        scrollToButtom();
}

void DialogViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    m_firstViewAppear = false;
}

void DialogViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    m_isViewDisappeared = true;
    // From here on the dispatcher no longer takes this conversation for the open one, even though
    // the screen object lives on.
    m_logic.publishOpenConversation(false);
    if (m_inputControl)
        m_inputControl->resetToBottom();
}

void DialogViewController::publishOpenConversation()
{
    m_logic.publishOpenConversation(true);
}

void DialogViewController::willMoveToParentViewController(platform::ViewController *parent)
{
    platform::ViewController::willMoveToParentViewController(parent);
    // A parent means the screen is being put into a container; only leaving one needs the clean-up
    // below.
    if (parent)
        return;
    m_tapHandler->stopPlayback();
    Dispatch::cancelAll(this);
    m_scrollPerform = 0;
    // The delayed load that would have released the lock and removed its indicator has just been
    // cancelled. Without doing both here, the reused screen could load no older messages any more.
    m_logic.setLockLoadMore(false);
    if (m_loadMsgIndicatorView)
        m_loadMsgIndicatorView->deleteLater();
}

// ---- the list

double DialogViewController::messageContentWidthLimt() const
{
    return message_cell_factory::sizeLimitForWidth(screenWidth()).width();
}

// Adds the next page of older messages above the loaded ones and keeps the visible rows where they
// are. Count, offset and header height are read first, because loading and updating the header
// change them.
void DialogViewController::loadMessages()
{
    const int before = m_logic.loadedMessageCount();
    const double offset = m_table ? m_table->contentOffset().y() : 0;
    const double headerBefore = m_table && m_table->tableHeaderView() ? m_table->tableHeaderView()->height() : 0;
    bool older = false;
    const int count = m_logic.loadMessages(&older);
    m_hasOlderMessages = older;
    updateLoadMoreHeader();
    if (count == 0 || !m_table)
        return;
    m_table->reloadData();
    // For the first page there is no reading position to keep; the callers scroll to the end.
    if (before == 0)
        return;
    // Keep the message that was at the top where it was: shift by the new rows' heights and
    // by the header that went away over them.
    double added = m_table->tableHeaderView() ? m_table->tableHeaderView()->height() - headerBefore : -headerBefore;
    // The new messages are rows 0 to count - 1. With an offset of 10, a 40-point header that goes
    // away and three new rows of 60, the shift is 180 - 40 = 140 and the new offset 150; if the
    // header stays, it is 190.
    for (int row = 0; row < count; ++row)
        added += heightForRowAtIndexPath(m_table, {0, row});
    m_table->setContentOffset(QPointF(m_table->contentOffset().x(), offset + added), false);
}

// Shows the spinner above the rows exactly while older messages are left to load. A header already
// there is kept, so its spinner runs on from page to page.
void DialogViewController::updateLoadMoreHeader()
{
    if (!m_table)
        return;
    if (!m_hasOlderMessages) {
        if (m_table->tableHeaderView())
            m_table->setTableHeaderView(nullptr);
        return;
    }
    if (m_table->tableHeaderView())
        return;
    auto *header = new QWidget;
    header->resize(m_table->width(), kLoadMoreHeaderHeight);
    auto *indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, header);
    // Centred whatever width the table gives its header.
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(indicator, 0, Qt::AlignCenter);
    indicator->startAnimating();
    m_table->setTableHeaderView(header);
}

void DialogViewController::trigLoadMoreMessages()
{
    // Scrolling reports many positions during one pull; while a load is under way the logic
    // refuses another, until the delayed block releases the lock.
    if (!m_logic.beginLoadMore())
        return;
    if (!m_loadMsgIndicatorView && m_table) {
        auto *indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, view());
        indicator->adjustSize();
        const QRect table = m_table->geometry();
        // Centred across the table and 70 points below its top for a 20-point indicator: 20 + 60 -
        // 10.
        indicator->move(table.x() + (table.width() - indicator->width()) / 2,
                        table.y() + indicator->height() + 60 - indicator->height() / 2);
        indicator->show();
        m_loadMsgIndicatorView = indicator;
    }
    if (m_loadMsgIndicatorView)
        m_loadMsgIndicatorView->startAnimating();
    QPointer<DialogViewController> self(this);
    // Started with this screen as owner, so leaving the chat cancels it. The lock is released
    // last: loadMessages moves the offset, and a scroll report caused by that still finds the lock
    // held.
    Dispatch::after(kLoadMoreDelayMs / 1000.0, [self] {
        if (!self)
            return;
        self->loadMessages();
        if (self->m_loadMsgIndicatorView) {
            self->m_loadMsgIndicatorView->stopAnimating();
            self->m_loadMsgIndicatorView->deleteLater();
        }
        self->m_logic.setLockLoadMore(false);
    }, this);
}

void DialogViewController::scrollToButtom()
{
    // A delayed scroll still waiting would only repeat what is done now.
    if (m_scrollPerform) {
        Dispatch::cancel(m_scrollPerform);
        m_scrollPerform = 0;
    }
    // Without rows the last index would be -1.
    if (!m_table || m_logic.loadedMessageCount() == 0)
        return;
    m_table->scrollToRowAtIndexPath({0, m_logic.loadedMessageCount() - 1}, platform::TableView::ScrollPosition::Bottom,
                                    false);
}

// Puts one message into the logic's list and its row into the table. A row outside the list
// appends: with 5 messages loaded, -1 or 5 gives row 5, while 2 inserts before the third message.
void DialogViewController::addMessage(const KorvaIMMessagePtr &message, int row)
{
    if (!message)
        return;
    if (row < 0 || row >= m_logic.loadedMessageCount()) {
        // The logic changes before the table, because the table asks it for the number of rows
        // when the update ends.
        m_logic.addNewLoadMessage(message);
        row = m_logic.loadedMessageCount() - 1;
    } else {
        m_logic.insertLoadedMessages({message}, row, true);
    }
    if (!m_table)
        return;
    m_table->beginUpdates();
    m_table->insertRowsAtIndexPaths({{0, row}});
    m_table->endUpdates();
    // The first two rows start no scroll.
    if (row + 1 < 3)
        return;
    // Whether the row before the new one can be seen tells if the reader is at that place in the
    // list; the logic weighs this together with the message itself.
    const bool previousVisible = m_table->indexPathsForVisibleRows().contains(platform::IndexPath{0, row - 1});
    if (!DialogLogic::scrollsToLastAfterAdding(row, previousVisible, *message))
        return;
    // Each new message restarts the delay, so a burst of arrivals ends in a single scroll.
    if (m_scrollPerform)
        Dispatch::cancel(m_scrollPerform);
    QPointer<DialogViewController> self(this);
    m_scrollPerform = Dispatch::after(kScrollToLastDelayMs / 1000.0, [self] {
        if (self) {
            // Reset before the scroll, otherwise scrollToButtom would try to cancel the very call
            // that is running.
            self->m_scrollPerform = 0;
            self->scrollToButtom();
        }
    }, this);
}

// Called once the logic has dropped its messages; the stored heights and the spinner header go
// with them.
void DialogViewController::loadedMessagesRemoved()
{
    m_heights.clear();
    m_hasOlderMessages = false;
    updateLoadMoreHeader();
    if (m_table)
        m_table->reloadData();
}

void DialogViewController::secondEventHandle()
{
    if (m_messagesNeedToReload.isEmpty())
        return;
    QList<platform::IndexPath> rows;
    for (const KorvaIMMessagePtr &message : std::as_const(m_messagesNeedToReload)) {
        // Looked up now rather than when queued, as rows may have moved since. A message no longer
        // loaded gives a negative row and is skipped.
        const int row = m_logic.indexOfMessageInLoadedQueue(*message);
        if (row < 0)
            continue;
        // Dropped before the reload, which would otherwise get the height stored for the old
        // state.
        m_heights.invalidate(*message);
        rows.append({0, row});
    }
    m_messagesNeedToReload.clear();
    if (m_table && !rows.isEmpty())
        m_table->reloadRowsAtIndexPaths(rows);
}

// ---- table

int DialogViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return m_logic.loadedMessageCount();
}

platform::TableViewCell *DialogViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath)
{
    const KorvaIMMessagePtr message = m_logic.loadedMessageAtIndex(indexPath.row);
    // An index without a message still needs a cell; heightForRowAtIndexPath gives that row no
    // height.
    if (!message)
        return new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("msg_none"));
    DialogLogic::markShown(*message);
    // The identifier is derived from the message, so a dequeued cell was built for the same kind
    // of message and needs only to be filled.
    const QString identifier = message_cell_factory::reuseIdentifierForMessage(*message);
    auto *cell = qobject_cast<MessageCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        // The delegate is set at creation only; a reused cell keeps it.
        cell = message_cell_factory::createCell(*message, screenWidth());
        cell->setDelegate(this);
    }
    message_cell_factory::configureCell(cell, message, m_logic.shouldShowTimeForMessageAtIndex(indexPath.row));
    return cell;
}

double DialogViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const KorvaIMMessagePtr message = m_logic.loadedMessageAtIndex(indexPath.row);
    if (!message)
        return 0;
    const double width = screenWidth();
    // Compared first, so the stored heights are disturbed only when the width really differs.
    if (m_heights.screenWidth() != width)
        m_heights.setScreenWidth(width);
    // The time flag must be the same one that cellForRowAtIndexPath passes on, or a row showing
    // its time would get the height of one without.
    return m_heights.heightFor(message, m_logic.shouldShowTimeForMessageAtIndex(indexPath.row));
}

void DialogViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (m_inputControl)
        m_inputControl->resetToBottom();
}

void DialogViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (scrollView->contentOffset().y() < kLoadTriggerOffset)
        trigLoadMoreMessages();
}

void DialogViewController::scrollViewWillBeginDragging(platform::ScrollView *)
{
    // Dragging the list puts the keyboard or panel away, like a tap on a row.
    if (m_inputControl)
        m_inputControl->resetToBottom();
}

void DialogViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    // Here the trigger offset itself counts too, so a list that comes to rest exactly on it still
    // loads, though scrollViewDidScroll with its strict comparison passes it over.
    if (scrollView->contentOffset().y() <= kLoadTriggerOffset)
        trigLoadMoreMessages();
}

// ---- cells and taps

void DialogViewController::didTappedUserHead(MessageCell *cell, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user)
{
    m_tapHandler->didTappedUserHead(cell, user);
}

void DialogViewController::didLongpressUserHead(MessageCell *cell, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user)
{
    const KorvaIMMessagePtr message = cell ? cell->message() : nullptr;
    // The bar can mention only a KorvaIMBaseUserInfo; for any other kind of user the cast gives
    // null and the logic is told so.
    const auto mentioned = std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(user);
    if (!m_logic.mentionsOnLongPress(message.get(), mentioned != nullptr) || !m_inputControl)
        return;
    // The mention goes into the text before the keyboard is raised.
    m_inputControl->setAtUser(mentioned);
    m_inputControl->activeTextInput();
}

void DialogViewController::didTappedMessageBubble(MessageCell *cell, const KorvaIMMessagePtr &message, QWidget *sender)
{
    m_tapHandler->didTappedMessageBubble(cell, message, sender);
}

void DialogViewController::didTappedUrl(MessageCell *cell, const QString &url)
{
    m_tapHandler->didTappedUrl(cell, url);
}

void DialogViewController::didLongPressOnmessageCell(MessageCell *cell)
{
    m_tapHandler->didLongPressOnmessageCell(cell);
}

MessageCell *DialogViewController::visibleCellForMessage(const KorvaIMMessagePtr &message)
{
    return message ? visableCellWithMessage(*message) : nullptr;
}

// Gives -1 for a cell the table does not show, and also for a row beyond the loaded messages, so a
// caller can index the logic with any other result.
int DialogViewController::rowOfCell(MessageCell *cell)
{
    if (!cell || !m_table)
        return -1;
    const auto path = m_table->indexPathForCell(cell);
    return path && path->row < m_logic.loadedMessageCount() ? path->row : -1;
}

void DialogViewController::removeMessageRow(int row)
{
    if (row < 0 || row >= m_logic.loadedMessageCount())
        return;
    // Removed from the logic first, so the table finds one row fewer when it takes its own out.
    m_logic.removeLoadedMessageAtIndex(row);
    if (m_table)
        m_table->deleteRowsAtIndexPaths({{0, row}});
}

void DialogViewController::deactivateInputBar()
{
    if (m_inputControl)
        m_inputControl->resetToBottom();
}

// ---- input bar

void DialogViewController::inputControlPosition(InputControl *, const Move &move)
{
    if (!m_table)
        return;
    // Tells layOutTable whether it may put the bar back at the bottom. In a view 667 high without
    // a gap, a bar at rest ends at 667, which is not below 666; over a panel of 216 it ends at 451
    // and counts as raised. The 1 allows for rounding.
    m_barRaised = move.end.bottom() < view()->height() - (m_inputControl ? m_inputControl->resetGapToButtom() : 0) - 1;
    const QRect frame = m_table->geometry();
    // The table's top stays and its bottom follows the bar's upper edge, so the last rows are not
    // covered.
    m_table->setGeometry(frame.x(), frame.y(), frame.width(), std::max(0, int(move.end.top() - frame.y())));
    // The bar's top is then not one bar height above the view's bottom, so the end of the chat is
    // brought into view by a tiny rectangle at the end of the content.
    if (m_inputControl && view()->height() - move.end.top() != m_inputControl->height())
        m_table->scrollRectToVisible(QRectF(1, m_table->contentSize().height() - 1, 2, 2), true);
}

void DialogViewController::inputControlDidFinishTextInput(InputControl *control, const QString &chatText)
{
    // The control is null when sendText is called before the bar exists; the message then mentions
    // nobody. Text from which the logic makes no message is dropped.
    if (const KorvaIMMessagePtr message = m_logic.textMessage(chatText, control ? control->atUser() : nullptr))
        sendMessage(message);
}

void DialogViewController::sendText(const QString &text)
{
    inputControlDidFinishTextInput(m_inputControl, text);
}

void DialogViewController::inputControlDidFinishVoiceInput(InputControl *, const QString &amrPath, double seconds)
{
    if (amrPath.isEmpty())
        return;
    // Both the length measured from the file and the recorder's own seconds go in; the logic
    // settles on one value.
    const quint32 durationMs = DialogLogic::voiceDurationMs(AudioHelper::getAudioDurationAtPath(amrPath), seconds);
    if (const KorvaIMMessagePtr message = makeVoiceMessageAtPath(amrPath, durationMs))
        sendMessage(message);
}

// Returns null for a take that is too short, after telling the user. The file belongs to the
// receiver, so it is deleted here, as no message will ever use it.
KorvaIMMessagePtr DialogViewController::makeVoiceMessageAtPath(const QString &path, quint32 durationMs)
{
    if (!DialogLogic::isVoiceLongEnough(durationMs)) {
        UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("提醒")), KRLocalizedString(QStringLiteral("录音时间过短")));
        QFile::remove(path);
        return nullptr;
    }
    return m_logic.voiceMessage(path, durationMs);
}

void DialogViewController::inputControlDidFinishImageSelection(InputControl *, const QStringList &jpegPaths)
{
    sendImages(jpegPaths);
}

void DialogViewController::sendImages(const QStringList &paths)
{
    // Each picture becomes a message of its own, in the order chosen; sendMessage drops a null
    // one.
    for (const QString &path : paths)
        sendMessage(m_logic.imageMessage(path));
}

void DialogViewController::inputControlDidFinishLocationPick(InputControl *, const platform::LocationCoordinate2D &position,
                                                             std::optional<double> altitude)
{
    sendLocation(position, altitude);
}

void DialogViewController::sendLocation(const platform::LocationCoordinate2D &position, std::optional<double> altitude)
{
    sendMessage(m_logic.locationMessage(position, altitude));
}

void DialogViewController::inputControlDidFinishTracksPick(InputControl *, const QList<std::shared_ptr<KorvaTrackData>> &tracks)
{
    sendTracks(tracks);
}

void DialogViewController::sendTracks(const QList<std::shared_ptr<KorvaTrackData>> &tracks)
{
    // Each track gets its own message, file and progress task, so one that fails does not hold up
    // the others.
    for (const auto &track : tracks) {
        if (!track)
            continue;
        const KorvaIMMessagePtr message = m_logic.trackMessage(*track);
        const QString title = DialogLogic::trackTitle(*message);
        // Writing a long track's file takes a while: the one progress view shows it; a failure
        // is the alert below.
        const LongTaskPtr task =
            LongTask::create(KRLocalizedString(QStringLiteral("正在读取轨迹数据...")), TaskCancel::None);
        if (TaskProgressView *progress = TaskProgressView::showInView(view(), task))
            progress->setShowsFailure(false);
        const QString folder = gGeneratedFileDirectory();
        // The name is made from the time and a random number, so tracks chosen together do not end
        // up in the same file.
        const QString path = DialogLogic::trackFilePath(
            folder, platform::Clock::now(), quint32(QRandomGenerator::global()->bounded(std::numeric_limits<int>::max())));
        QPointer<DialogViewController> self(this);
        // The closure shares ownership of message, track and task, so they last until the file is
        // written. The screen is only passed through here and looked at on the main thread.
        Dispatch::async(QueuePriority::Low, [self, message, track, folder, path, title, task] {
            // The folder may not exist yet, and writing the file does not create it.
            QDir().mkpath(folder);
            // The upload moves the file to its server id's place, so nothing stays behind in
            // the generated files once the track is sent; a failed write leaves nothing either.
            const bool written = RouteCreateKml::createKMLFromData(track, path, true, true);
            if (written) {
                // Path and size are filled in on the worker; the message is handed on for sending
                // only afterwards, in trackFileWritten.
                message->file()->setLocalFilePath(path);
                message->file()->fileSize = quint32(QFileInfo(path).size());
                task->finish();
            } else {
                QFile::remove(path);
                task->fail(KRLocalizedString(QStringLiteral("读取轨迹\"%@\"数据出错，无法发送")).replace(QStringLiteral("%@"), title));
            }
            Dispatch::asyncOnMain([self, message, written, title, path] {
                // With the screen gone the message is not sent, so its file goes too. After a
                // failed write the file is already removed and this second removal does nothing.
                if (!self) {
                    QFile::remove(path);
                    return;
                }
                self->trackFileWritten(message, written, title);
            });
        });
    }
}

void DialogViewController::trackFileWritten(const KorvaIMMessagePtr &message, bool written, const QString &title)
{
    if (!written) {
        UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("错误")),
                                      KRLocalizedString(QStringLiteral("读取轨迹\"%@\"数据出错，无法发送")).replace(QStringLiteral("%@"), title));
        return;
    }
    sendMessage(message);
}

void DialogViewController::inputControlDidFinishIntrestPointsPick(InputControl *,
                                                                 const QList<std::shared_ptr<InterestPointData>> &points)
{
    sendInterestPoints(points);
}

void DialogViewController::sendInterestPoints(const QList<std::shared_ptr<InterestPointData>> &points)
{
    for (const auto &point : points) {
        if (point)
            sendMessage(m_logic.interestPointMessage(point));
    }
}

// ---- sending

void DialogViewController::sendMessage(const KorvaIMMessagePtr &message)
{
    if (!message)
        return;
    // True means the message was taken over and waits for the server to admit the user as a
    // visitor; it is dispatched from there.
    if (enterAsVisitorBeforeSending(message))
        return;
    dispatchMessage(message);
}

// Sends without the visitor check. The award does not touch the screen, so a message that gets
// through after the chat has closed still earns it.
void DialogViewController::dispatchMessage(const KorvaIMMessagePtr &message)
{
    m_logic.send(message, [] { Dispatch::runOnMain([] { experienceOfSendMessage(); }); });
}

void DialogViewController::experienceOfSendMessage()
{
    ExperienceAward::award(DialogLogic::kSendExperienceType, 0, 0, ExperienceAward::Cap::Type,
                           ExperienceAward::upTo(DialogLogic::kSendExperiencePoints, DialogLogic::kSendExperienceDailyCap));
}

void DialogViewController::willSendMessage(const KorvaIMMessagePtr &message)
{
    // Reports are not limited to this chat, so the logic is asked first whether the message
    // belongs in the list.
    if (!m_logic.takesNewMessage(message))
        return;
    addMessage(message);
    // The notice about a blocked contact follows the message, so it stands below it.
    if (isContactBeMask())
        sendMsgForContactBeMask(true);
}

void DialogViewController::didReceiveMessage(const KorvaIMMessagePtr &message)
{
    if (!m_logic.takesNewMessage(message))
        return;
    // An arrival may belong between loaded rows; the logic names the row, and one outside the list
    // appends.
    addMessage(message, m_logic.rowForArrivingMessage(*message));
    m_tapHandler->didReceiveMessage(message);
}

void DialogViewController::didChangeStatusOfMessage(const KorvaIMMessagePtr &message)
{
    if (!isMyMessage(*message))
        return;
    updateStatusForMessage(message);
    m_tapHandler->didChangeStatusOfMessage(message);
}

// Finds the cell by comparing messages rather than pointers, since the cell may hold another
// object for the same message. Null when no visible row shows it.
MessageCell *DialogViewController::visableCellWithMessage(const KorvaIMMessage &message) const
{
    if (!m_table)
        return nullptr;
    for (platform::TableViewCell *cell : m_table->visibleCells()) {
        auto *messageCell = qobject_cast<MessageCell *>(cell);
        if (messageCell && messageCell->message() && messageCell->message()->isTheSameToMessage(message))
            return messageCell;
    }
    return nullptr;
}

// Brings a message's row up to its new status and returns its visible cell, if any. A change that
// needs a full reload waits for the heartbeat even when the row is out of sight; the others matter
// only to a visible cell, as a cell built later is filled from the message anyway.
MessageCell *DialogViewController::updateStatusForMessage(const KorvaIMMessagePtr &message)
{
    MessageCell *cell = visableCellWithMessage(*message);
    const DialogLogic::StatusUpdate update = DialogLogic::statusUpdate(*message);
    if (update == DialogLogic::StatusUpdate::ReloadOnHeartbeat) {
        m_messagesNeedToReload.append(message);
        return cell;
    }
    if (!cell)
        return nullptr;
    if (update == DialogLogic::StatusUpdate::ReplaceMessage) {
        cell->setMessage(message);
    } else if (cell->message()) {
        // The cell may hold its own object for this message, so the status is copied over before
        // the mark is redrawn.
        cell->message()->setGoingStatus(message->goingStatus());
        cell->updateMessageStatus();
    }
    return cell;
}

void DialogViewController::didUpdateProgressOfMessage(const KorvaIMMessagePtr &message)
{
    if (!isMyMessage(*message))
        return;
    MessageCell *cell = visableCellWithMessage(*message);
    if (!cell || !cell->message())
        return;
    // When the cell holds another object for the message, it takes over the reported body before
    // its progress is drawn.
    if (cell->message() != message)
        cell->message()->setBody(message->body());
    cell->updateProgress();
}

void DialogViewController::messageCellDidTappedFailedIndicator(MessageCell *cell)
{
    const KorvaIMMessagePtr message = cell ? cell->message() : nullptr;
    if (!message)
        return;
    // A failed send asks before sending again; any other mark stands for a failed download, which
    // is repeated at once.
    if (DialogLogic::failedMark(*message) == DialogLogic::FailedMark::AskResend) {
        // The network is read when the answer comes, not at the tap: the question may stay
        // open while the connection comes or goes.
        UIAlertViewUtility::showYesOrNoWithMsg(DialogLogic::resendQuestion(), [resend = m_logic.resender(message)](int index) {
            // Only answer 1 resends: for any other index the second condition, which does the
            // sending, is not evaluated.
            if (index == 1 && resend() == DialogLogic::Delivery::Offline)
                UIAlertViewUtility::showMsg(DialogLogic::offlineText());
        });
        return;
    }
    if (m_logic.downloadAgain(message) == DialogLogic::Delivery::Offline)
        UIAlertViewUtility::showMsg(DialogLogic::offlineText());
}

// ---- blocked contact

bool DialogViewController::isContactBeMask()
{
    return m_logic.isContactMasked();
}

void DialogViewController::sendMsgForContactBeMask(bool masked)
{
    m_logic.postMaskNotice(masked);
}

void DialogViewController::cancelMaskContact()
{
    // Only a full user record carries the block; with any other partner there is nothing to lift.
    const auto user = std::dynamic_pointer_cast<KorvaIMUserInfo>(chatter());
    if (!user)
        return;
    ViewProgress::startLoading(view());
    QPointer<DialogViewController> self(this);
    // The server lifts the block whatever became of the chat: the user's record and the
    // notice are kept for this user, not for whoever the reused screen shows by then.
    auto keep = m_logic.unmaskedKeeper(user);
    FriendBusinessHandler::friendEditCustomerMaskStateWithTargetUserId(
        user->uid, false, [self, keep = std::move(keep)](qint32 code, const QString &text) {
            // Records and views are touched on the main thread only. A code of 0 is success, and
            // keep runs before the screen is checked so that it does not depend on the chat.
            Dispatch::runOnMain([self, keep, code, text] {
                if (code == 0)
                    keep();
                if (!self)
                    return;
                ViewProgress::stopLoading(self->view());
                if (code != 0)
                    ViewProgress::showMessage(self->view(), text);
            });
        });
}

// ---- team chats

std::shared_ptr<KorvaIMTeamInfo> DialogViewController::teamPartner() const
{
    return m_logic.teamPartner();
}

void DialogViewController::setupHeaderMessageView()
{
    const auto team = teamPartner();
    if (!team || !isViewLoaded())
        return;
    // Refreshed before the banner is decided on, as its text is made from the count.
    m_logic.refreshSharingCount();
    if (!m_memberSharePosView && m_logic.hasShareBanner()) {
        auto *banner = new MemberSharePosView(view());
        banner->setGeometry(0, topInsetBelowNavigationBar(), view()->width(), MemberSharePosView::kHeight);
        // Hidden at first: memberSharePosViewHandleWithTeamInfo compares the state before and
        // after, and adds the banner's height to the table's shift on the first showing.
        banner->hide();
        QPointer<DialogViewController> self(this);
        connect(banner, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->gotoTeamMemeberLocationView();
        });
        m_memberSharePosView = banner;
    }
    memberSharePosViewHandleWithTeamInfo(team);
    ShowTourismWarningView();
}

void DialogViewController::memberSharePosViewHandleWithTeamInfo(const std::shared_ptr<KorvaIMTeamInfo> &team)
{
    if (!m_memberSharePosView || !team)
        return;
    // Read before the banner is hidden or shown below. isHidden tells what was asked of the banner
    // itself, whereas isVisible would also be false while the screen is off display.
    const bool wasShown = !m_memberSharePosView->isHidden();
    const std::optional<QString> text = DialogLogic::shareBannerText(*team);
    if (!text) {
        m_memberSharePosView->hide();
    } else {
        m_memberSharePosView->setText(*text);
        m_memberSharePosView->show();
        m_memberSharePosView->raise();
        m_memberSharePosView->update();
    }
    const double shift = DialogLogic::bannerShift(wasShown, text.has_value(), MemberSharePosView::kHeight);
    // No change of state gives a shift of about 0, and the table is then left as it is; repeated
    // calls do not push it further down.
    if (std::abs(shift) > 0.1) {
        m_tableTopShift += shift;
        layOutTable();
    }
}

void DialogViewController::gotoTeamMemeberLocationView()
{
    // The logic decides first, so a team that is gone gives an alert instead of an empty page.
    switch (m_logic.memberPositions()) {
    case DialogLogic::MemberPositions::None:
        return;
    case DialogLogic::MemberPositions::TeamGone:
        showTeamGoneAlert();
        return;
    case DialogLogic::MemberPositions::Open:
        TeamsRoutes::shared().openMemberPositions(this, teamPartner());
        return;
    }
}

// Leaves m_tableTopShift alone: setChatter resets it itself, and after a removal from the team the
// table keeps its place. The pointer is cleared at once because deleteLater destroys the banner
// only later.
void DialogViewController::removeMemberSharePosView()
{
    if (!m_memberSharePosView)
        return;
    m_memberSharePosView->hide();
    m_memberSharePosView->deleteLater();
    m_memberSharePosView = nullptr;
}

void DialogViewController::didTapLeaderCommandMessage(const KorvaIMMessagePtr &message)
{
    m_leaderCommands->didTapLeaderCommandMessage(message);
}

bool DialogViewController::inputControlShouldInput(InputControl *)
{
    // The reason is shown here because the bar itself refuses without a word.
    const DialogLogic::InputCheck check = m_logic.inputCheck(m_isAdvisory);
    if (check == DialogLogic::InputCheck::Allowed)
        return true;
    UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("提示")), DialogLogic::inputRefusalText(check));
    return false;
}

void DialogViewController::inputControlDidInputAtCharacter(InputControl *)
{
    const auto team = teamPartner();
    if (!team)
        return;
    QPointer<DialogViewController> self(this);
    TeamsRoutes::shared().presentTeamMemberPicker(this, team, false, [self](const KorvaIMMemberInfoPtr &member) {
        if (!self)
            return;
        // None leaves the text as it is, with the "@" typed.
        if (member && self->m_inputControl)
            self->m_inputControl->setAtUser(member);
    });
}

// ---- team notifications: posted on any thread, handled on the main queue

void DialogViewController::observeTeamNotifications()
{
    QPointer<DialogViewController> self(this);
    TeamBusinessHandler::sharedInstance().addBusinessObserver(this, [self](const TeamBusinessChange &note) {
        if (!self)
            return;
        // This chain and the one after it are independent. A removal from the team passes through
        // both: it is merged into the partner's record here, and may fetch the team again there.
        if (note.name == kTeamMemberPersonalSettingChangeNote)
            self->teamPersonalSettingChangedHandle(note);
        else if (note.name == kTeamInfoChangedNote)
            self->teamInfoChangedHandle(note);
        else if (note.name == kTeamBeenReomvedFromTeamNote || note.name == kTeamDismissedNote)
            self->teamRemoveNotificationHandle(note);
        if (note.name == kJoinedToNewTeamNote || note.name == kTeamBeenReomvedFromTeamNote ||
            note.name == kQuitFromTeamNote)
            self->refreshTourismTeamWrningView(note);
        else if (note.name == kTeamMemberQuitNote)
            self->teamMemberQuitNotificationHandle(note);
    });
    auto &center = NotificationCenter::defaultCenter();
    m_observers.append(center.observe<UpdateTeamInfoNote>(this, [self](const UpdateTeamInfoNote &note) {
        // Wrapped as a team change under its own name, so both sources of new team data share one
        // handler.
        if (self)
            self->teamInfoChangedHandle({kUpdateTeamInfoNote, note.team});
    }));
    m_observers.append(center.observe<LoadingTeamChangeNote>(this, [self](const LoadingTeamChangeNote &) {
        if (self)
            self->loadingTeamChangeNotificationHandle();
    }));
}

// Runs a handler on the main thread, and only if the noted team is still the one open by then. The
// handlers capture this directly, which holds because the work is called after the screen has been
// found alive.
void DialogViewController::onTeamNote(const TeamBusinessChange &note,
                                      std::function<void(const std::shared_ptr<KorvaIMTeamInfo> &partner,
                                                         const std::shared_ptr<KorvaIMTeamInfo> &team)> work)
{
    // The note is only a reference, so its team is kept by shared pointer until the queued call
    // has run.
    const KorvaIMTeamInfoPtr team = note.team;
    QPointer<DialogViewController> self(this);
    Dispatch::asyncOnMain([self, team, work = std::move(work)] {
        if (self && self->m_logic.isOpenTeam(team.get()))
            work(self->teamPartner(), team);
    });
}

void DialogViewController::teamPersonalSettingChangedHandle(const TeamBusinessChange &note)
{
    onTeamNote(note, [this](const KorvaIMTeamInfoPtr &partner, const KorvaIMTeamInfoPtr &team) {
        // Only the count is taken over; the rest of the partner's record stays as the chat has it.
        partner->shareLocationMemberNum = team->shareLocationMemberNum;
        memberSharePosViewHandleWithTeamInfo(partner);
    });
}

void DialogViewController::teamInfoChangedHandle(const TeamBusinessChange &note)
{
    onTeamNote(note, [this](const KorvaIMTeamInfoPtr &partner, const KorvaIMTeamInfoPtr &team) {
        DialogLogic::mergeTeamInfo(*partner, *team);
        memberSharePosViewHandleWithTeamInfo(partner);
    });
    // Every chat reloads: the command cells show the user's state of their team.
    QPointer<DialogViewController> self(this);
    // Queued after the merge above, so the rows are rebuilt from the merged record.
    Dispatch::asyncOnMain([self] {
        if (self && self->m_table)
            self->m_table->reloadData();
    });
}

void DialogViewController::teamRemoveNotificationHandle(const TeamBusinessChange &note)
{
    // Worked out now, as the note may be gone when the queued work runs. False here means the team
    // was dismissed.
    const bool removed = note.name == kTeamBeenReomvedFromTeamNote;
    onTeamNote(note, [this, removed](const KorvaIMTeamInfoPtr &partner, const KorvaIMTeamInfoPtr &team) {
        // The table keeps its place; only the banner goes.
        removeMemberSharePosView();
        DialogLogic::mergeRemoval(*partner, *team, removed);
    });
}

void DialogViewController::teamMemberQuitNotificationHandle(const TeamBusinessChange &note)
{
    onTeamNote(note, [this](const KorvaIMTeamInfoPtr &partner, const KorvaIMTeamInfoPtr &team) {
        // The stored record the handler posts may be the chat's own, already changed: the
        // banner is brought up to date either way.
        partner->shareLocationMemberNum = team->shareLocationMemberNum;
        memberSharePosViewHandleWithTeamInfo(partner);
    });
}

void DialogViewController::loadingTeamChangeNotificationHandle()
{
    QPointer<DialogViewController> self(this);
    Dispatch::runOnMain([self] {
        if (self && self->m_table)
            self->m_table->reloadData();
    });
}

// ---- consultation of an outing's team

TeamAssistObject &DialogViewController::teamAssistObject()
{
    // Made for the first request and then kept for the later ones.
    if (!m_teamAssistObject)
        m_teamAssistObject = std::make_unique<TeamAssistObject>();
    return *m_teamAssistObject;
}

// Returns false when the message may go out directly. Otherwise it takes the message over, asks
// the server once for the visitor role and dispatches what has gathered when the answer is yes.
bool DialogViewController::enterAsVisitorBeforeSending(const KorvaIMMessagePtr &message)
{
    if (!m_logic.needsVisitorEntry(m_isAdvisory))
        return false;
    const auto team = teamPartner();
    // The server decides whether this user may consult; until it agrees nothing is stored.
    if (m_visitorEntry && m_visitorEntry->teamId == team->teamID) {
        // A request for this team is already running, so a further message only joins its queue
        // and leaves in the order typed.
        m_visitorEntry->waiting.append(message);
        return true;
    }
    // Shared with the answer's closure, so the waiting messages survive when the screen goes away
    // or starts an entry for another team.
    const auto entry = std::make_shared<VisitorEntry>(VisitorEntry{team->teamID, {message}});
    m_visitorEntry = entry;
    ViewProgress::startLoading(view());
    QPointer<DialogViewController> self(this);
    // The server holds the role it answers, chat or not: the role is stored and the typed
    // messages go out even when the chat went meanwhile.
    DialogLogic::AnswerRecorder record = m_logic.visitorEntryRecorder(team);
    auto send = m_logic.sender();
    teamAssistObject().applyToJoinTeam(
        team->teamID, TeamAssistObject::kJoinAsVisitor, QString(), 0,
        [self, entry, record = std::move(record), send = std::move(send)](qint32 code, const QString &text, const QByteArray &) {
            Dispatch::runOnMain([self, entry, record, send, code, text] {
                // Recorded before the screen is checked, as the role is valid without it.
                const bool entered = record(code);
                // Taken out of the entry, so no message can be dispatched a second time from
                // there.
                const QList<KorvaIMMessagePtr> waiting = std::exchange(entry->waiting, {});
                if (!self) {
                    // Sent all the same, so they earn what any sent message earns.
                    if (entered)
                        for (const KorvaIMMessagePtr &message : waiting)
                            send(message, [] { Dispatch::runOnMain([] { experienceOfSendMessage(); }); });
                    return;
                }
                // The reused screen may have started an entry for another team meanwhile, and that
                // one must stay.
                if (self->m_visitorEntry == entry)
                    self->m_visitorEntry.reset();
                ViewProgress::stopLoading(self->view());
                // On a refusal the waiting messages are not dispatched; the user sees the server's
                // text.
                if (!entered) {
                    ViewProgress::showMessage(self->view(), text);
                    return;
                }
                self->ShowTourismWarningView();
                // Goes past sendMessage, since the visitor check has just been answered for these
                // messages.
                for (const KorvaIMMessagePtr &message : waiting)
                    self->dispatchMessage(message);
            });
        });
    return true;
}

// Brings the consultation plate in line with the user's role: it appears when the user is a
// visitor, goes when that has ended and is otherwise left alone, so repeated calls do no harm.
void DialogViewController::ShowTourismWarningView()
{
    const auto team = teamPartner();
    if (!team || !isViewLoaded())
        return;
    const bool visitor = m_logic.isVisitor();
    if (visitor && !m_tourismWarningView) {
        auto *plate = new TourismWarningView(view());
        QPointer<DialogViewController> self(this);
        connect(plate, &TourismWarningView::outTapped, this, [self] {
            if (self)
                self->tapOutDialogButton();
        });
        connect(plate, &TourismWarningView::joinTapped, this, [self] {
            if (self)
                self->tapJoinTeamButton();
        });
        m_tourismWarningView = plate;
        // Added once, when the plate is made; the table moves down by that height in layOutTable.
        m_tableTopShift += TourismWarningView::kHeight;
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Window, TourismWarningView::consultingBackground());
        view()->setPalette(palette);
        if (m_table)
            m_table->setBackgroundColor(TourismWarningView::consultingBackground());
        plate->show();
        layOutTable();
        return;
    }
    if (visitor || !m_tourismWarningView)
        return;
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, TourismWarningView::chatBackground());
    view()->setPalette(palette);
    if (m_table)
        m_table->setBackgroundColor(TourismWarningView::chatBackground());
    // layOutTable has given the plate the height kHeight, so this takes away just what was added.
    // It has to be read before the pointer is cleared.
    m_tableTopShift -= m_tourismWarningView->height();
    m_tourismWarningView->hide();
    m_tourismWarningView->deleteLater();
    m_tourismWarningView = nullptr;
    layOutTable();
}

void DialogViewController::closeChat()
{
    GlobalConfig::dismissView(*this);
}

void DialogViewController::tapOutDialogButton()
{
    // The logic chooses between doing nothing, closing at once and asking the server to quit; only
    // the last needs an answer before the chat may close.
    const DialogLogic::Leave leave = m_logic.leave();
    if (leave == DialogLogic::Leave::None)
        return;
    if (leave == DialogLogic::Leave::Close) {
        closeChat();
        return;
    }
    const auto team = teamPartner();
    QPointer<DialogViewController> self(this);
    // "Already left" is stored here as the plain quit is by the requester, chat or not.
    DialogLogic::AnswerRecorder record = m_logic.quitAnswerRecorder(team);
    teamAssistObject().quitTeam(team->teamID, [self, team, record = std::move(record)](qint32 code, const QString &text,
                                                                                       const QByteArray &) {
        Dispatch::runOnMain([self, team, record, code, text] {
            // Recorded whether or not the screen still exists; the result tells if the user is out
            // of the team.
            const bool left = record(code);
            if (!self)
                return;
            if (!left) {
                ViewProgress::showMessage(self->view(), text);
                return;
            }
            // The reused screen closes only while it still shows the team it left.
            if (const auto partner = self->teamPartner(); partner && partner->teamID == team->teamID)
                self->closeChat();
        });
    });
}

void DialogViewController::tapJoinTeamButton()
{
    TeamsRoutes::ApplyTextRequest request;
    request.title = DialogLogic::joinEditorTitle();
    request.tips = DialogLogic::joinEditorTips();
    QPointer<DialogViewController> self(this);
    // The editor may confirm after the chat has gone, and the text is then dropped.
    request.confirmed = [self](const QString &text) {
        if (self)
            self->editApplyMsgViewController(text);
    };
    TeamsRoutes::shared().openApplyTextEditor(this, request);
}

void DialogViewController::editApplyMsgViewController(const QString &text)
{
    const auto team = teamPartner();
    if (!team)
        return;
    ViewProgress::startLoading(view());
    QPointer<DialogViewController> self(this);
    teamAssistObject().applyToJoinTeam(
        team->teamID, TeamAssistObject::kJoinByApplication, text, 0,
        [self](qint32 code, const QString &answer, const QByteArray &) {
            Dispatch::runOnMain([self, code, answer] {
                if (!self)
                    return;
                const DialogLogic::JoinAnswer result = DialogLogic::joinAnswer(code, answer);
                // An application that now waits for approval ends here with a message; any other
                // answer goes through the failure path.
                if (result.waiting) {
                    ViewProgress::stopLoading(self->view());
                    ViewProgress::showMessage(self->view(), result.text);
                    return;
                }
                self->applyToJoinTeamFailedWithMsg(result.text);
            });
        });
}

void DialogViewController::applyToJoinTeamFailedWithMsg(const QString &text)
{
    ViewProgress::stopLoading(view());
    QPointer<DialogViewController> self(this);
    // The message follows half a second after the loading view was stopped. The call is owned by
    // this screen, so leaving the chat cancels it.
    Dispatch::after(kApplyFailureMessageDelay, [self, text] {
        if (self)
            ViewProgress::showMessage(self->view(), text);
    }, this);
}

// Fetches the open team again after a change of membership and makes the result the new partner
// record. The chat can move on during both waits, so the team is checked before the fetch and
// again after it.
void DialogViewController::refreshTourismTeamWrningView(const TeamBusinessChange &note)
{
    const KorvaIMTeamInfoPtr noted = note.team;
    if (!noted)
        return;
    QPointer<DialogViewController> self(this);
    Dispatch::runOnMain([self, noted] {
        if (!self)
            return;
        // Only an outing's team has visitors; other team chats follow their own notes.
        if (!self->m_logic.refetchesOnMembershipChange(*noted))
            return;
        KorvaIMTeamInfo::TempTeamInfoWithID(noted->teamID, [self](const KorvaIMTeamInfoPtr &fetched) {
            if (!fetched)
                return;
            Dispatch::runOnMain([self, fetched] {
                const auto current = self ? self->teamPartner() : nullptr;
                // Compared by id, since the partner's record may have been replaced by a newer
                // object during the fetch.
                if (!current || current->teamID != fetched->teamID)
                    return;
                // Called while the old record is still the partner, as it needs both; setChatter
                // then puts the fetched one in its place.
                self->m_logic.keepFetchedTeam(fetched, *current);
                self->setChatter(fetched);
                // The fetched record may carry another role or another number of sharing members,
                // so plate and banner are both checked against it.
                self->ShowTourismWarningView();
                self->memberSharePosViewHandleWithTeamInfo(fetched);
            });
        });
    });
}
