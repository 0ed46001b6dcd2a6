/*
 * Builds the user search view and returns it with two callbacks, so the host can start and cancel
 * a search without knowing the view's class.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Profile/Search/UserSearchView.h"

#include <QPointer>

// The users tab of the global search.
void installProfileSearchRoutes(AppRoutes &routes)
{
    routes.makeUserSearchPage.install([](platform::ViewController *host, QWidget *parent) {
        auto *view = new UserSearchView(parent ? parent->rect() : QRect(), platform::TableView::Style::Grouped, parent);
        view->setBaseViewController(host);
        // The callbacks may outlive the view; once it is destroyed the guard is null and they do
        // nothing.
        QPointer<UserSearchView> page(view);
        AppRoutes::UserSearchPage made;
        made.view = view;
        made.search = [page](const QString &keyword) {
            if (page)
                page->startToSearchKey(keyword);
        };
        made.cancel = [page] {
            if (page)
                page->cancelSearch();
        };
        return made;
    });
}
