/*
 * Gives the shared MessagingRoutes object its behaviour: each slot receives a lambda that builds a
 * messaging screen or panel, so callers can open it without knowing its class. install() passes
 * the shared object through static helpers, one per group of screens. Most lambdas create a
 * screen, fill it from their arguments and push it relative to the caller's screen. Chats go
 * through DialogViewController::naviInNavigationController instead, and the emoticon panel is
 * returned to the caller unpushed. The banner handler is given to MessageHandler and comes back
 * through the shared slots, so it depends on them being filled.
 */
#include "Messaging/MessagingRoutes.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Screens/RouteSupport.h"
#include "Messaging/Screens/Chat/ApplyMessages/ApplyMessageViewController.h"
#include "Messaging/Screens/Chat/Blocked/MaskMsgFriendListViewController.h"
#include "Messaging/Screens/Chat/FeedNotices/TrackMessageViewController.h"
#include "Messaging/Screens/Chat/Input/EmotionPan.h"
#include "Messaging/Screens/Chat/Notices/NotifyDetailViewController.h"
#include "Messaging/Screens/Chat/Recent/RecentViewController.h"
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Messaging/Screens/Chat/Share/ShareToFriendViewController.h"
#include "Messaging/Screens/Chat/SystemNotices/SystemMessageViewController.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"

// The verification requests and the screens their rows open in other subsystems.
static void installChatApplyRoutes(MessagingRoutes &routes)
{
    routes.openApplyMessages.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new ApplyMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
}

// The blocked users, from the privacy settings.
static void installChatBlockedRoutes(MessagingRoutes &routes)
{
    routes.openBlockedUsers.install(
        [](platform::ViewController *from) { routes::push(from, new MaskMsgFriendListViewController); });
}

// The page of one notice, from the notice lists.
static void installChatNoticeRoutes(MessagingRoutes &routes)
{
    // Title, text, button title and action all come from the caller, so one page class serves
    // different kinds of notice. A missing button title is passed on as it is, not replaced by a
    // default.
    routes.openNoticeDetail.install([](platform::ViewController *from, const KorvaIMMessagePtr &message, const QString &title,
                                       const QString &text, const std::optional<QString> &buttonTitle,
                                       std::function<void(platform::ViewController *page)> action) {
        auto *page = new NotifyDetailViewController;
        page->setMessage(message);
        page->setTitle(title);
        page->setDescString(text);
        page->setCheckDetailTitle(buttonTitle);
        // Without an action the page keeps no block at all, rather than a block that calls an
        // empty std::function, which would throw. The wrapper hands the page over as a plain
        // ViewController, so the caller's action can push from it without knowing the concrete
        // class.
        if (action)
            page->setCheckDetailActionBlock([action](NotifyDetailViewController *shown) { action(shown); });
        routes::pushWithoutTabBar(from, page);
    });
}

// The recent chats list, from the me tab's messages row and the message banners.
static void installRecentChatRoutes(MessagingRoutes &routes)
{
    routes.openRecentChats.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new RecentViewController); });
}

// The chat screen, for every caller, and the dispatcher's banner taps.
static void installChatScreenRoutes(MessagingRoutes &routes)
{
    // Returns the chat screen so the caller can go on configuring it; the result can be null, as
    // the consultation route below allows for.
    routes.openChat.install([](platform::NavigationController *navigation,
                               const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter) -> platform::ViewController * {
        return DialogViewController::naviInNavigationController(navigation, chatter);
    });
    // A banner opens its chat; one without a partner (a notice) opens the recent chats.
    MessageHandler::setChatOpener([](const KorvaIMMessagePtr &message) {
        // A banner tap has no screen of its own to start from, so both routes get null as their
        // origin. The message itself is dereferenced at once and must not be null.
        if (message->chatter())
            MessagingRoutes::shared().openChat(nullptr, message->chatter());
        else
            MessagingRoutes::shared().openRecentChats(nullptr);
    });
}

// The system notices (-2) and the feed notices (-24), from the recent chats rows.
static void installChatSystemNoticeRoutes(MessagingRoutes &routes)
{
    routes.openSystemMessages.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new SystemMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openFeedNotices.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new TrackMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
}

// The chat's emoticon panel, also in the compose screen.
static void installEmoticonPanelRoutes(MessagingRoutes &routes)
{
    routes.makeEmoticonPanel.install([](QWidget *parent, int width, std::function<void(const QString &)> selected,
                                        std::function<void()> deleted, std::function<void()> send) -> QWidget * {
        // The width follows the host, while the height is fixed at 216. The parent owns the panel,
        // by the usual Qt rule.
        auto *panel = new EmotionPan(QRect(0, 0, width, 216), parent);
        // Each callback is optional, and an empty one is left unconnected because emitting into it
        // would throw. The panel is also the context object, so the connections end with it and
        // the callbacks are not called after its destruction.
        if (selected)
            QObject::connect(panel, &EmotionPan::emotionSelected, panel, std::move(selected));
        if (deleted)
            QObject::connect(panel, &EmotionPan::deleteClicked, panel, std::move(deleted));
        // The lambda takes no parameter, which drops the checked flag that clicked carries.
        if (send && panel->sendButton())
            QObject::connect(panel->sendButton(), &QAbstractButton::clicked, panel, [send = std::move(send)] { send(); });
        return panel;
    });
}

// An outing sent to a friend's chat, and the consultation of an outing's team.
static void installOutingChatRoutes(MessagingRoutes &routes)
{
    routes.openOutingShareToFriend.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing)
            return;
        auto *screen = new ShareToFriendViewController;
        screen->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openOutingConsultation.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        // The origin may be missing; the chat is then asked for with a null navigation controller
        // instead of dereferencing it.
        platform::ViewController *origin = routes::origin(from);
        DialogViewController *chat =
            DialogViewController::naviInNavigationController(origin ? origin->navigationController() : nullptr, team);
        // The consultation mode is set on the returned chat, after it has been handed to the
        // navigation, and skipped when none came back.
        if (chat)
            chat->setIsAdvisory(true);
    });
}

// The same instance is returned to install() and to later callers, which is how a slot filled once
// is seen everywhere.
MessagingRoutes &MessagingRoutes::shared()
{
    return platform::Shared<MessagingRoutes>::instance();
}

// Until this has run, the slots hold none of the screens above. The helpers fill different slots,
// so their order among themselves does not matter.
void MessagingRoutes::install()
{
    MessagingRoutes &routes = shared();
    installChatApplyRoutes(routes);
    installChatBlockedRoutes(routes);
    installChatNoticeRoutes(routes);
    installRecentChatRoutes(routes);
    installChatScreenRoutes(routes);
    installChatSystemNoticeRoutes(routes);
    installEmoticonPanelRoutes(routes);
    installOutingChatRoutes(routes);
}
