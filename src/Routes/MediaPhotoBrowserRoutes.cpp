/*
 * Opens the photo browser, an overlay view placed in a container rather than a pushed screen. Each
 * requested picture becomes an item, and the browser then opens from the chosen thumbnail.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Media/PhotoBrowser/PhotoGroupView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Routes/RouteSupport.h"

#include <QUrl>

namespace {

// Accepts both full URLs and plain paths: "/tmp/a.jpg" has no scheme and becomes a file URL, while
// an address starting with "https:" is kept.
QUrl pictureAddress(const QString &url)
{
    const QUrl address(url);
    return address.scheme().isEmpty() ? QUrl::fromLocalFile(url) : address;
}

} // namespace

void installMediaPhotoBrowserRoutes(AppRoutes &routes)
{
    routes.openPhotoBrowser.install([](platform::ViewController *from,
                                       const QList<AppRoutes::PhotoBrowserPicture> &pictures, int index) {
        QList<PhotoGroupItemPtr> items;
        for (const AppRoutes::PhotoBrowserPicture &picture : pictures) {
            auto item = std::make_shared<PhotoGroupItem>();
            item->setLargeImageId(picture.fileId);
            // A positive file id identifies the picture by itself; the address is set only for
            // pictures without one.
            if (picture.fileId <= 0)
                item->setLargeImageURL(pictureAddress(picture.url));
            item->setThumbView(picture.thumbView);
            items.append(item);
        }
        PhotoGroupView *browser = PhotoGroupView::initWithGroupItems(items);
        if (!browser)
            return;
        // The origin's navigation view is preferred as container, with the key window as fallback.
        // If neither exists, the browser was never shown and has to be deleted here.
        QWidget *container = nullptr;
        if (platform::ViewController *origin = routes::origin(from)) {
            if (platform::NavigationController *navigation = origin->navigationController())
                container = navigation->view();
        }
        if (!container)
            container = platform::Window::keyWindow();
        if (!container) {
            delete browser;
            return;
        }
        QWidget *source = nullptr;
        // An index out of range still opens the browser, but without a chosen page or a source
        // thumbnail.
        if (index >= 0 && index < pictures.size()) {
            browser->setInitPageIndex(index);
            source = pictures.at(index).thumbView;
        }
        browser->presentFromImageView(source, container, true);
    });
}
