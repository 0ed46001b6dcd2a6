/*
 * Opens a picture browser on a list of images and connects it to the opener. One adapter object
 * serves as both data source and delegate: it answers the browser from its own lists, updates them
 * on each edit or removal, then tells the opener. Where a navigation stack is found, the browser
 * is pushed with a zoom transition that borrows the stack's delegate slot until the browser has
 * left; otherwise it is presented. The zoom animation is registered when the route is installed,
 * before a transition can ask for it by name.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Media/Browser/ImagesBrowseViewController.h"
#include "Media/Browser/ZoomAnimation.h"
#include "Platform/UI/NavigationController.h"
#include "Routes/MediaRouteGroups.h"
#include "Routes/RouteSupport.h"

#include <QPointer>

#include <algorithm>

namespace {

// The opener's pictures as the browser asks for them: it keeps its own copy in step with the
// deletions and edits it passes on, so the browser always sees the list the opener now has.
class ImagesBrowseRequestSource : public QObject,
                                  public ImagesBrowseViewControllerDataSource,
                                  public ImagesBrowseViewControllerDelegate
{
public:
    // The rectangles must already be in global coordinates and in the same order as the images,
    // since one index is used for both lists.
    ImagesBrowseRequestSource(const AppRoutes::ImagesBrowseRequest &request, QList<QRect> globalRects,
                              QObject *parent)
        : QObject(parent)
        , m_images(request.images)
        , m_rects(std::move(globalRects))
        , m_edited(request.edited)
        , m_removed(request.removed)
    {
    }

    QList<QImage> imageItems() const override { return m_images; }
    // QList::value gives a null image for an index out of range, so a late request after a removal
    // does not fail. The rectangle lookup below works the same way.
    QImage imageIdAtIndex(int index) const override { return m_images.value(index); }
    QRect fromRectAtIndex(int index) const override { return m_rects.value(index); }
    // Reports whether the opener gave an edit callback, which ties the browser's editing to there
    // being a receiver for the result.
    bool takesEdits() const override { return bool(m_edited); }
    void imageDidEditedAtIndex(int index, const QImage &edited) override
    {
        if (index < 0 || index >= m_images.size())
            return;
        // The local copy changes first, so a browser that asks again during the callback already
        // gets the edited picture.
        m_images[index] = edited;
        m_edited(index, edited);
    }
    void didRemoveImageViewAtIndex(int index) override
    {
        if (index < 0 || index >= m_images.size())
            return;
        // Later pictures move down by one: after index 1 of A, B, C is removed, C has index 1. The
        // opener therefore gets indexes that count in the list as it stood just before this
        // removal, not in the list it first passed in.
        m_images.removeAt(index);
        // There may be fewer rectangles than images, so this has its own bounds check; removing
        // the matching entry keeps both lists aligned.
        if (index < m_rects.size())
            m_rects.removeAt(index);
        if (m_removed)
            m_removed(index);
    }

private:
    QList<QImage> m_images;
    QList<QRect> m_rects;
    std::function<void(int, const QImage &)> m_edited;
    std::function<void(int)> m_removed;
};

// Converts thumbnail rectangles from the view's coordinates to global ones. With the view's corner
// at global (100, 200), a rectangle at (10, 20) moves to (110, 220) and keeps its size. An empty
// rectangle, or a view not loaded yet, gives a null rectangle instead of being skipped, so indexes
// still match the images.
QList<QRect> globalRects(platform::ViewController *from, const QList<QRect> &rects)
{
    QWidget *view = from && from->isViewLoaded() ? from->view() : nullptr;
    QList<QRect> global;
    for (const QRect &rect : rects)
        global.append(view && !rect.isEmpty() ? QRect(view->mapToGlobal(rect.topLeft()), rect.size()) : QRect());
    return global;
}

// The zoom transition is the stack's only while the browser is on it; then the stack gets
// back the delegate it had.
void pushWithZoom(platform::NavigationController *stack, ImagesBrowseViewController *browser)
{
    auto *transition = new TransitionAssistObject(browser);
    transition->setAnimationName(QString::fromLatin1(ZoomAnimation::kName));
    platform::NavigationControllerDelegate *previous = stack->delegate();
    // The delegate has to be in place before the push at the end, or the stack would not consult
    // the transition for the browser's arrival.
    stack->setDelegate(transition);
    QPointer<platform::NavigationController> guardStack(stack);
    QPointer<ImagesBrowseViewController> guardBrowser(browser);
    QPointer<TransitionAssistObject> guardTransition(transition);
    // The handler needs its own connection to disconnect it, but that is known only after connect
    // returns; the shared holder is filled then and read later.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(stack, &platform::NavigationController::didShowViewController, transition,
                                   [guardStack, guardBrowser, guardTransition, previous, connection] {
                                       if (!guardStack)
                                           return;
                                       // The signal also comes when the browser itself arrives or
                                       // when something pushed above it is popped. While the
                                       // browser is still in the stack, the transition stays.
                                       if (guardBrowser && guardStack->viewControllers().contains(guardBrowser))
                                           return;
                                       // Restore the old delegate only if the transition is still
                                       // the current one; a delegate set by someone else in the
                                       // meantime is left alone.
                                       if (guardTransition && guardStack->delegate() == guardTransition.data())
                                           guardStack->setDelegate(previous);
                                       QObject::disconnect(*connection);
                                   });
    stack->pushViewController(browser, true);
}
} // namespace

void installMediaBrowserRoutes(AppRoutes &routes)
{
    ZoomAnimation::registerAnimation();
    routes.openImagesBrowser.install([](platform::ViewController *from,
                                        const AppRoutes::ImagesBrowseRequest &request) -> platform::ViewController * {
        platform::ViewController *start = routes::origin(from);
        // An empty list must stop here: the clamp further down would get an upper bound of -1,
        // below its lower bound of 0, which std::clamp does not allow.
        if (!start || request.images.isEmpty())
            return nullptr;
        auto *browser = new ImagesBrowseViewController;
        // The browser is the adapter's parent, so the adapter lives as long as the screen that
        // calls it.
        auto *source = new ImagesBrowseRequestSource(request, globalRects(start, request.thumbnailRects), browser);
        browser->setDataSource(source);
        browser->setDelegate(source);
        // With five pictures, a start index of 9 becomes 4 and -1 becomes 0.
        browser->setCurIndex(std::clamp(request.startIndex, 0, int(request.images.size()) - 1));
        browser->setShowTrashButton(request.offersDelete);
        browser->setNoImgMark(!request.offersEdit);
        platform::NavigationController *stack = start->navigationController();
        // The starting screen may itself be the navigation controller, in which case it is used
        // directly as the stack.
        if (!stack)
            stack = qobject_cast<platform::NavigationController *>(start);
        if (!stack) {
            // No stack to push onto: the browser comes in a stack of its own.
            routes::present(start, browser);
            return browser;
        }
        pushWithZoom(stack, browser);
        return browser;
    });
}
