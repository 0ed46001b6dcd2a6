/*
 * Connects the notice detail route to a page filled from the caller's message, title, text and
 * optional button title, then pushes it without the tab bar.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/Chat/Notices/NotifyDetailViewController.h"
#include "Routes/RouteSupport.h"

// The page of one notice, from the notice lists.
void installChatNoticeRoutes(AppRoutes &routes)
{
    routes.openNoticeDetail.install([](platform::ViewController *from, const KorvaIMMessagePtr &message, const QString &title,
                                       const QString &text, const std::optional<QString> &buttonTitle,
                                       std::function<void(platform::ViewController *page)> action) {
        auto *page = new NotifyDetailViewController;
        page->setMessage(message);
        page->setTitle(title);
        page->setDescString(text);
        page->setCheckDetailTitle(buttonTitle);
        // An empty action leaves the block unset, because calling an empty std::function throws.
        // The lambda passes the page on as a plain ViewController.
        if (action)
            page->setCheckDetailActionBlock([action](NotifyDetailViewController *shown) { action(shown); });
        routes::pushWithoutTabBar(from, page);
    });
}
