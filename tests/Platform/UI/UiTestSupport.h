#pragma once

#include "support/PendariTest.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform {
class ViewController;
}

// A UI test: animations off (every change is immediate) and the clock frozen, so drags are
// timed by the test.
class UiTest : public PendariTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

namespace ui_testing {

// Presses, moves and releases the left button as a finger would, in window coordinates. The
// events go to the widget under the first point, as Qt's implicit grab sends them.
void press(QWidget *window, const QPointF &point);
void move(QWidget *window, const QPointF &point);
void release(QWidget *window, const QPointF &point);
void tap(QWidget *window, const QPointF &point);
// A double click as the desktop delivers it: press, release, then the second press as a
// double-click event, and its release; the frozen clock moves secondsBetween between clicks.
void doubleTap(QWidget *window, const QPointF &point, double secondsBetween = 0.1);
// A drag in steps, each step secondsPerStep apart on the frozen clock.
void drag(QWidget *window, const QPointF &from, const QPointF &to, int steps = 8, double secondsPerStep = 0.02);

// The centre of a widget in its window's coordinates.
QPointF centreInWindow(const QWidget *widget);

// A phone-sized window showing a navigation stack over an empty root screen, for a fixture to
// derive from beside its test base: screens are pushed on `navigation` or opened from `root`.
class ScreenStack
{
protected:
    ScreenStack();
    ~ScreenStack();

    // Builds and shows the window; events are processed, so it is laid out.
    void showScreenStack();
    // Closes the window and every screen on it.
    void closeScreenStack();

    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;
    platform::NavigationController *navigation = nullptr;
};

} // namespace ui_testing

#include <ostream>

// Readable test failures for Qt strings.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *out << '}';
}
