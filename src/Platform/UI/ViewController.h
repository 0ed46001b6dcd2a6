#pragma once

#include "Platform/UI/BarItems.h"
#include "Platform/UI/Transitioning.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

class NavigationController;
class TabBarController;

// One screen: a lazily loaded view, the load/appear/disappear lifecycle, its navigation and
// tab items, child screens and modal presentation.
//
// Overrides of the lifecycle methods call the base first; the base runs the process-wide
// lifecycle hooks, so a hook's work comes after the platform's own and before the rest of
// the override (which may then change what the hook set up).
class ViewController : public QObject
{
    Q_OBJECT
public:
    enum class ModalPresentationStyle { FullScreen = 0, OverFullScreen = 5 };
    enum class AppearanceState { Disappeared = 0, Appearing = 1, Appeared = 2, Disappearing = 3 };
    enum class LifecycleEvent { ViewDidLoad = 0, ViewWillAppear, ViewDidAppear, ViewWillDisappear, ViewDidDisappear };

    using LifecycleHook = std::function<void(ViewController &, LifecycleEvent, bool animated)>;
    using HookId = quint64;

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // The view, loaded (loadView then viewDidLoad) on first use.
    QWidget *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    void loadViewIfNeeded() { view(); }
    // Replaces the view (normally from loadView); the controller owns it.
    void setView(QWidget *view);

    QString title() const { return m_title; }
    // Also the navigation item's title, as the bars show it.
    void setTitle(const QString &title);
    NavigationItem *navigationItem();
    TabBarItem *tabBarItem();
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // The class name of the most derived type ("platform::ViewController" for a plain one);
    // the name pages are logged under.
    QString className() const;

    // Containment. Children are owned by their parent controller.
    ViewController *parentViewController() const { return m_parent; }
    QList<ViewController *> childViewControllers() const;
    void addChildViewController(ViewController *child);
    void removeFromParentViewController();
    // Leaves its parent and is deleted once control returns. Its hidden view leaves the widget
    // tree with it, so the view cannot die with its old container while this controller, still
    // alive until then, may reach its widgets.
    void retireLater();
    virtual void willMoveToParentViewController(ViewController *parent);
    virtual void didMoveToParentViewController(ViewController *parent);
    NavigationController *navigationController() const;
    // How far a see-through navigation bar reaches over this screen's view: content that must
    // not hide under it starts this far down. 0 without a bar or under an opaque one.
    int topInsetBelowNavigationBar() const;
    TabBarController *tabBarController() const;

    // Modal presentation, inside the presenting view's window. A dismissed controller is
    // deleted later; keep a QPointer to notice.
    void presentViewController(ViewController *controller, bool animated,
                               std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const { return m_presented; }
    ViewController *presentingViewController() const { return m_presenting; }
    bool isBeingPresented() const { return m_beingPresented; }
    bool isBeingDismissed() const { return m_beingDismissed; }
    ModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalStyle = style; }
    // Asked for the animator when this controller is presented or dismissed with animation.
    // Not owned; held weakly when it is a QObject.
    ViewControllerTransitioningDelegate *transitioningDelegate() const { return m_transitioningDelegate.get(); }
    void setTransitioningDelegate(ViewControllerTransitioningDelegate *delegate)
    {
        m_transitioningDelegate.set(delegate);
    }

    // Appearance, as containers and presentations drive it.
    AppearanceState appearanceState() const { return m_appearance; }
    bool isVisible() const { return m_appearance == AppearanceState::Appeared; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Hooks run for every controller of the process, in the order they were added.
    static HookId addLifecycleHook(LifecycleHook hook);
    static void removeLifecycleHook(HookId id);

    // Sent to every live controller by Application on a memory warning.
    virtual void didReceiveMemoryWarning() {}

    // The lifecycle itself. Containers normally drive appearance through
    // begin/endAppearanceTransition, which keeps the state; a container may also send these
    // directly (to repeat an appearance, for instance), which leaves the state alone.
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

protected:
    virtual void loadView();
    virtual void viewDidLoad();
    // After every resize of the view.
    virtual void viewDidLayoutSubviews() {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Presentation;
    void runHooks(LifecycleEvent event, bool animated);
    void finishPresentation(ViewController *presented);

    QPointer<QWidget> m_view;
    bool m_loading = false;
    QString m_title;
    NavigationItem *m_navigationItem = nullptr;
    TabBarItem *m_tabBarItem = nullptr;
    bool m_hidesBottomBarWhenPushed = false;
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    ModalPresentationStyle m_modalStyle = ModalPresentationStyle::FullScreen;
    WeakDelegate<ViewControllerTransitioningDelegate> m_transitioningDelegate;
    AppearanceState m_appearance = AppearanceState::Disappeared;
    bool m_appearanceAnimated = false;
};

// All live controllers (for memory warnings and lookups).
QList<ViewController *> allViewControllers();

} // namespace platform
