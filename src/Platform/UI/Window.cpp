/*
 * Fills a window with one screen's view and tells that screen when it appears and disappears. A
 * root set before the window is shown gets its callbacks from makeKeyAndVisible, one set while it
 * is visible gets them at once, so both paths send one begin and end pair. The key window is a
 * file-wide guarded pointer, read by the static lookup and by screenSize.
 */
#include "Platform/UI/Window.h"

#include "Platform/Device/Screen.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"

namespace platform {

namespace {
// Turns null by itself when the window dies, so keyWindow cannot hand out a dangling pointer.
QPointer<Window> g_keyWindow;
}

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    resize(kDefaultWindowSize);
    setBackgroundColor(this, Qt::white);
    // The window itself takes the focus when it is activated, so no text field (and no
    // keyboard) is focused until the user or a screen asks for it.
    setFocusPolicy(Qt::StrongFocus);
    Keyboard::instance();
}

Window::~Window()
{
    // The root goes first, before the QWidget destructor deletes the remaining children.
    if (m_root) {
        delete m_root.data();
    }
}

void Window::setRootViewController(ViewController *controller)
{
    if (m_root == controller)
        return;
    ViewController *old = m_root;
    const bool visible = isVisible();
    if (old && visible) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    if (old)
        old->retireLater();
    m_root = controller;
    if (!controller)
        return;
    controller->setParent(this);
    QWidget *view = controller->view();
    view->setParent(this);
    // Put beneath its siblings, so screens and overlays already in the window stay on top of a new
    // root.
    view->lower();
    layoutRoot();
    view->show();
    if (visible) {
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible()
{
    g_keyWindow = this;
    // The lambda captures no window but asks for the key one at each call, and gives the default
    // width once that is gone.
    screen::setWidthSource([] {
        const Window *key = keyWindow();
        return key ? double(key->width()) : double(kDefaultWindowSize.width());
    });
    // Read before show(), since afterwards a first appearance looks like a repeated call, which
    // must not send the callbacks again.
    const bool wasVisible = isVisible();
    show();
    if (!wasVisible)
        setFocus(Qt::ActiveWindowFocusReason);
    if (!wasVisible && m_root) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const
{
    return g_keyWindow == this;
}

Window *Window::keyWindow()
{
    return g_keyWindow;
}

Window *Window::of(const QWidget *widget)
{
    return widget ? qobject_cast<Window *>(widget->window()) : nullptr;
}

void Window::layoutRoot()
{
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
}

void Window::resizeEvent(QResizeEvent *)
{
    layoutRoot();
    // Presented screens and overlays cover the whole window.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->property("pendari-fills-window").toBool())
            widget->setGeometry(rect());
    }
    for (ViewController *presented = m_root ? m_root->presentedViewController() : nullptr; presented;
         presented = presented->presentedViewController())
        if (presented->isViewLoaded())
            presented->view()->setGeometry(rect());
}

QSize screenSize()
{
    if (const Window *window = Window::keyWindow())
        return window->size();
    return kDefaultWindowSize;
}

} // namespace platform
