/*
 * Filters the application's mouse events to decide whether a left-button touch stays with the
 * widget under it or goes to a registered client. A press records the start and collects
 * candidates from the pressed widget outwards, but still reaches the widget. Once the pointer
 * moves past the slop, the first drag candidate that accepts claims the touch and receives the
 * later moves and the release. A release without such a move is offered to the tap candidates
 * instead. When a client wins, the widget is first sent a release far outside itself.
 */
#include "Platform/UI/TouchDispatcher.h"

#include "Platform/Foundation/Clock.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace platform {

namespace {
constexpr char kCoversParent[] = "pendari-covers-parent";
}

void TouchDispatcher::setCoversParent(QWidget *widget, bool covers)
{
    if (widget)
        widget->setProperty(kCoversParent, covers);
}

bool TouchDispatcher::coversParent(const QWidget *widget)
{
    return widget && widget->property(kCoversParent).toBool();
}

TouchDispatcher &TouchDispatcher::instance()
{
    // Lives as long as the application: clients come and go with their widgets.
    static TouchDispatcher *dispatcher = new TouchDispatcher;
    return *dispatcher;
}

TouchDispatcher::TouchDispatcher()
{
    if (qApp)
        qApp->installEventFilter(this);
}

void TouchDispatcher::add(TouchClient *client)
{
    // A client without a widget is not registered. The widget is read here once, so a client that
    // changes widgets has to be removed and added again.
    if (QWidget *widget = client->touchWidget())
        m_clients[widget].append(client);
}

void TouchDispatcher::remove(TouchClient *client)
{
    // Searches the lists of all widgets instead of asking the client for its widget, whose answer
    // may have changed since add().
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        it->removeAll(client);
        if (it->isEmpty())
            it = m_clients.erase(it);
        else
            ++it;
    }
    m_candidates.removeAll(client);
    if (m_claimed == client)
        m_claimed = nullptr;
}

QList<TouchClient *> TouchDispatcher::candidatesFor(QWidget *target) const
{
    // The order decides who wins: inner widgets come before outer ones. With an overlay that
    // covers a list inside a page, the result is the overlay's clients, then the page's, and the
    // list is skipped.
    QList<TouchClient *> out;
    const QWidget *held = nullptr;
    for (QWidget *widget = target; widget; widget = widget->parentWidget()) {
        if (widget == held)
            continue;
        if (coversParent(widget))
            held = widget->parentWidget();
        const auto it = m_clients.constFind(widget);
        if (it == m_clients.constEnd())
            continue;
        // Recognizers added later sit in front, as in the widget's own order of handlers.
        for (auto client = it->crbegin(); client != it->crend(); ++client)
            out.append(*client);
    }
    return out;
}

void TouchDispatcher::cancelTarget()
{
    if (!m_target)
        return;
    // The release sent below passes through eventFilter() too; the flag keeps it from being taken
    // for the end of the real touch.
    m_sendingCancel = true;
    const QPointF far(-100000, -100000);
    QMouseEvent release(QEvent::MouseButtonRelease, far, m_target->mapToGlobal(far), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_target, &release);
    m_sendingCancel = false;
}

void TouchDispatcher::reset()
{
    m_active = false;
    m_target = nullptr;
    m_candidates.clear();
    m_claimed = nullptr;
    m_moved = false;
}

bool TouchDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    // The second click of a double click comes as a double-click event in place of a press:
    // it starts a touch of its own, so that tap clients can count it.
    const auto type = event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type();
    if (m_sendingCancel || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
                            && type != QEvent::MouseButtonRelease))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF global = mouse->globalPosition();
    const double now = Clock::currentTime();

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The same press offered again to a parent that the child left it to. Qt may round the
        // position on the way up, so a fractional point comes back up to half a pixel away.
        const QPointF fromStart = global - m_start;
        // Starting over here would make the parent the target and lose the child's own clients
        // from the candidates.
        if (m_active && m_target && widget->isAncestorOf(m_target) && std::abs(fromStart.x()) <= 1.0
            && std::abs(fromStart.y()) <= 1.0 && mouse->timestamp() == m_pressTimestamp)
            return false;
        reset();
        ++m_touchSerial;
        m_active = true;
        m_target = widget;
        m_start = global;
        m_startTime = now;
        m_pressTimestamp = mouse->timestamp();
        m_candidates = candidatesFor(widget);
        return false;
    }
    if (!m_active)
        return false;

    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        if (m_claimed) {
            m_claimed->touchMoved(global, now);
            return true;
        }
        const QPointF delta = global - m_start;
        // A move of exactly 8 on an axis is still within the slop. Once it is passed, m_moved
        // stays set, so a pointer that returns to its start no longer makes a tap.
        if (std::abs(delta.x()) <= kSlop && std::abs(delta.y()) <= kSlop)
            return false;
        m_moved = true;
        // Iterates over a copy, because a client's answer may call remove() and change
        // m_candidates.
        const auto candidates = m_candidates;
        for (TouchClient *client : candidates) {
            if (!client->isTapClient() && client->touchShouldBegin(m_start, delta)) {
                m_claimed = client;
                cancelTarget();
                client->touchBegan(m_start, m_startTime);
                // The client may have removed itself in touchBegan(), which clears m_claimed.
                if (m_claimed == client)
                    client->touchMoved(global, now);
                return true;
            }
        }
        return false;
    }

    // Release.
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (TouchClient *claimed = m_claimed) {
        // State is cleared before the callback, so the client already sees isTouchActive() as
        // false.
        reset();
        claimed->touchEnded(global, now, false);
        return true;
    }
    if (!m_moved) {
        const auto candidates = m_candidates;
        for (TouchClient *client : candidates) {
            if (client->isTapClient() && client->tapShouldFire(global)) {
                reset();
                // reset() has cleared the target, but cancelTarget() needs one: the widget that
                // was about to get this release, which is then swallowed.
                m_target = widget;
                cancelTarget();
                m_target = nullptr;
                client->tapFired(global);
                return true;
            }
        }
    }
    reset();
    return false;
}

} // namespace platform
