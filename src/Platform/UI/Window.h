#pragma once

#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class ViewController;

// The one top-level window. The root screen's view fills it; presented screens, alerts and
// overlays are its children on top, so a grab of the window is what the user sees.
class Window : public QWidget
{
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    ViewController *rootViewController() const { return m_root; }
    // Takes ownership; the previous root disappears and is deleted later.
    void setRootViewController(ViewController *controller);

    // Shows the window, makes it the key window and lets the root screen appear.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    static Window *keyWindow();

    // The window a widget lives in, if it is one of ours.
    static Window *of(const QWidget *widget);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRoot();

    QPointer<ViewController> m_root;
};

// The size screens lay out for: the key window's, or the phone screen's before there is one.
QSize screenSize();

} // namespace platform
