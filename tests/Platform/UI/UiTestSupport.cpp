/*
 * Gives UI tests a fixed environment and sends them hand-made mouse events timed by the test's
 * clock. press() chooses the receiving widget and stores it as shared state, move() and release()
 * send to that same widget wherever the point lies, and release() clears it, so a gesture has to
 * begin with press(). ScreenStack builds a window around a navigation controller and takes it down
 * again.
 */
#include "UiTestSupport.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

void UiTest::SetUp()
{
    PendariTest::SetUp();
    platform::Animation::setEnabled(false);
    platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
}

void UiTest::TearDown()
{
    // The base is torn down first, while the clock is still frozen and animations are still off.
    PendariTest::TearDown();
    platform::Clock::resume();
    platform::Animation::setEnabled(true);
}

namespace ui_testing {

namespace {
// Becomes null if a handler deletes the pressed widget; send() then drops the rest of the gesture.
QPointer<QWidget> g_grabber;
Qt::MouseButtons g_buttons;

void send(QWidget *window, QEvent::Type type, const QPointF &point, Qt::MouseButton button)
{
    QWidget *target = g_grabber;
    if (!target)
        return;
    const QPointF global = window->mapToGlobal(point);
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, window->mapTo(window->window(), point), global, button, g_buttons,
                      Qt::NoModifier);
    // Speeds worked out from event times thus follow the test's clock, not the real one.
    event.setTimestamp(ulong(platform::Clock::currentMSecsSinceEpoch()));
    QApplication::sendEvent(target, &event);
}
} // namespace

void press(QWidget *window, const QPointF &point)
{
    QWidget *target = window->childAt(point.toPoint());
    // childAt() gives null where no child lies, and the window itself then takes the gesture.
    g_grabber = target ? target : window;
    g_buttons = Qt::LeftButton;
    send(window, QEvent::MouseButtonPress, point, Qt::LeftButton);
}

void move(QWidget *window, const QPointF &point)
{
    send(window, QEvent::MouseMove, point, Qt::NoButton);
}

void release(QWidget *window, const QPointF &point)
{
    // Cleared before sending, because Qt's buttons() on a release no longer includes the released
    // button.
    g_buttons = Qt::NoButton;
    send(window, QEvent::MouseButtonRelease, point, Qt::LeftButton);
    g_grabber = nullptr;
}

void tap(QWidget *window, const QPointF &point)
{
    press(window, point);
    release(window, point);
}

void doubleTap(QWidget *window, const QPointF &point, double secondsBetween)
{
    tap(window, point);
    if (platform::Clock::isFrozen())
        platform::Clock::advance(secondsBetween);
    QWidget *target = window->childAt(point.toPoint());
    g_grabber = target ? target : window;
    g_buttons = Qt::LeftButton;
    send(window, QEvent::MouseButtonDblClick, point, Qt::LeftButton);
    release(window, point);
}

void drag(QWidget *window, const QPointF &from, const QPointF &to, int steps, double secondsPerStep)
{
    press(window, from);
    // With 8 steps the first move lands an eighth of the way and the last exactly on the end
    // point; with 0 steps there is only a press and a release.
    for (int i = 1; i <= steps; ++i) {
        platform::Clock::advance(secondsPerStep);
        move(window, from + (to - from) * (double(i) / steps));
    }
    release(window, to);
}

QPointF centreInWindow(const QWidget *widget)
{
    // QRect::center() is a whole pixel: for a width of 11 it gives 5, and the added half makes
    // 5.5, the true middle.
    return widget->mapTo(widget->window(), QPointF(widget->rect().center()) + QPointF(0.5, 0.5));
}

ScreenStack::ScreenStack() = default;
ScreenStack::~ScreenStack() = default;

void ScreenStack::showScreenStack()
{
    window = std::make_unique<platform::Window>();
    window->resize(platform::kDefaultWindowSize);
    root = new platform::ViewController;
    navigation = new platform::NavigationController(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    QApplication::processEvents();
}

void ScreenStack::closeScreenStack()
{
    window.reset();
    // Plain pointers to screens that went with the window, so they are cleared to avoid later use.
    root = nullptr;
    navigation = nullptr;
}

} // namespace ui_testing
