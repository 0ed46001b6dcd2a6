#pragma once

#include "Platform/UI/ViewController.h"

#include <QList>

#include <functional>

namespace platform {

class NavigationBar;
class PanGestureRecognizer;

// A stack of screens under a navigation bar. The bar overlays the top of the screens' views
// (64 points with the status bar), as a translucent bar does.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    // Runs before every push, with the stack as it was; hooks may change the pushed screen.
    using PushHook = std::function<void(NavigationController &, ViewController &pushed)>;

    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    QList<ViewController *> viewControllers() const;
    void setViewControllers(const QList<ViewController *> &controllers, bool animated);
    ViewController *topViewController() const;
    // The top screen, or what it presents.
    ViewController *visibleViewController() const;

    void pushViewController(ViewController *controller, bool animated);
    // Popped screens are deleted later. Popping the root pops nothing and returns null/empty.
    ViewController *popViewController(bool animated);
    QList<ViewController *> popToRootViewController(bool animated);
    QList<ViewController *> popToViewController(ViewController *controller, bool animated);

    // Asked for the animator of every animated push and pop. Not owned; held weakly when it
    // is a QObject.
    NavigationControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(NavigationControllerDelegate *delegate) { m_delegate.set(delegate); }

    NavigationBar *navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // The swipe from the left edge that pops the top screen. Its shouldBegin answer is
    // replaceable; by default it begins when the stack holds more than one screen.
    PanGestureRecognizer *interactivePopGestureRecognizer();

    static HookId addPushHook(PushHook hook);
    static void removePushHook(HookId id);

signals:
    void willShowViewController(platform::ViewController *controller, bool animated);
    void didShowViewController(platform::ViewController *controller, bool animated);
    void stackChanged();

public:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void transition(ViewController *from, ViewController *to, bool animated, bool forward,
                    QList<ViewController *> removed);
    void finishRunningTransition();
    void updateBar();
    QRect contentRect() const;
    bool isShowing() const;
    void handleEdgePan();

    QList<QPointer<ViewController>> m_stack;
    NavigationBar *m_bar = nullptr;
    bool m_barHidden = false;
    PanGestureRecognizer *m_popGesture = nullptr;
    std::function<void()> m_runningTransition;
    WeakDelegate<NavigationControllerDelegate> m_delegate;
};

} // namespace platform
