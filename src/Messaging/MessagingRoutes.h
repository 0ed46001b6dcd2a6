#pragma once

#include "Base/Navigation/Route.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KRActivityInfo;
class KorvaIMMessage;
class KorvaIMProfileBasicInfoProtocol;
class KorvaIMTeamInfo;
class QWidget;
using KRActivityInfoPtr = std::shared_ptr<KRActivityInfo>;
using KorvaIMTeamInfoPtr = std::shared_ptr<KorvaIMTeamInfo>;

namespace platform {
class NavigationController;
class ViewController;
}

// The routes to the chat and message centre screens. `from` is the screen the user is on: a
// route pushes onto its stack (or presents over it); null means the top-most screen.
class MessagingRoutes : public RouteGroup
{
public:
    static MessagingRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The chat with one person (a user record) or team (a team record), pushed on `navigation`
    // or, when null, shown wherever the user is. One chat screen serves every chat: opening it
    // again brings it back and switches it to the partner. Nobody logged in: the "请先登录"
    // alert and no screen.
    Route<platform::ViewController *(platform::NavigationController *navigation,
                                     const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter)>
        openChat{this, "a chat"};
    // The recent chats list ("消息"), pushed over `from` with the tab bar hidden.
    Route<void(platform::ViewController *from)> openRecentChats{this, "the recent chats"};
    // The chat's emoticon panel (pages of emoticons, a delete key and a send button) as a child
    // of `parent`, `width` wide and 216 high, standing in for the keyboard: `selected` with the
    // emoticon's text ("[微笑]"), `deleted` for its delete key, `send` for its send button.
    Route<QWidget *(QWidget *parent, int width, std::function<void(const QString &word)> selected,
                    std::function<void()> deleted, std::function<void()> send)>
        makeEmoticonPanel{this, "the emoticon panel"};
    // The users whose messages are blocked ("屏蔽人列表"), pushed on `from`'s stack.
    Route<void(platform::ViewController *from)> openBlockedUsers{this, "the blocked users"};
    // The chat of an outing's team as a consultation by a user who has not joined the outing.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openOutingConsultation{
        this, "a consultation of an outing's team"};
    // The friends, then the teams of the user as pickers: a tap sends the outing to the chat
    // picked and opens it. Pushed on `from`'s stack.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingShareToFriend{
        this, "the friend picker of an outing share"};
    // The system notices (-2), the verification requests (-5) and the feed notices (-24), titled
    // `title`, pushed without the tab bar.
    Route<void(platform::ViewController *from, const QString &title)> openSystemMessages{
        this, "the system notices"};
    Route<void(platform::ViewController *from, const QString &title)> openApplyMessages{
        this, "the verification requests"};
    Route<void(platform::ViewController *from, const QString &title)> openFeedNotices{this, "the feed notices"};
    // One notice in the notice page, titled `title` ("通知" when empty): `text` instead of the
    // notice's own when not empty, and a button titled `buttonTitle` running `action` with the
    // page when a title is given. Pushed without the tab bar.
    Route<void(platform::ViewController *from, const std::shared_ptr<KorvaIMMessage> &message, const QString &title,
               const QString &text, const std::optional<QString> &buttonTitle,
               std::function<void(platform::ViewController *page)> action)>
        openNoticeDetail{this, "a notice's page"};
};
