#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace platform {

// Something that can take over a touch (a press, moves, a release of the left button) that
// began on its widget or inside it: a scroll view or a gesture recognizer.
class TouchClient
{
public:
    virtual ~TouchClient() = default;
    virtual QWidget *touchWidget() const = 0;
    // A drag client answers whether it takes the touch once it has moved delta from start.
    virtual bool touchShouldBegin(const QPointF &startGlobal, const QPointF &delta) { return false; }
    virtual void touchBegan(const QPointF &startGlobal, double time) {}
    virtual void touchMoved(const QPointF &global, double time) {}
    virtual void touchEnded(const QPointF &global, double time, bool cancelled) {}
    // A tap client is asked when a touch ends without having moved.
    virtual bool isTapClient() const { return false; }
    virtual bool tapShouldFire(const QPointF &global) { return false; }
    virtual void tapFired(const QPointF &global) {}
};

// One application-wide event filter that lets the innermost client that wants a touch take it
// from the widget under the finger, which then sees the press released outside itself (so a
// button is not clicked and a cell is not selected by a drag).
class TouchDispatcher : public QObject
{
    Q_OBJECT
public:
    static TouchDispatcher &instance();

    void add(TouchClient *client);
    void remove(TouchClient *client);

    // A view laid over its parent that holds the parent still: a touch that starts on it is
    // not offered to the parent's own clients (a list under a loading overlay neither scrolls
    // nor pulls), while the view's own clients and those of views further out still are.
    static void setCoversParent(QWidget *widget, bool covers);
    static bool coversParent(const QWidget *widget);

    // Movement in points before a touch counts as a drag.
    static constexpr double kSlop = 8.0;

    bool isTouchActive() const { return m_active; }
    // Counts the touches begun so far: the same number for every event of one touch.
    quint64 touchSerial() const { return m_touchSerial; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TouchDispatcher();
    QList<TouchClient *> candidatesFor(QWidget *target) const;
    void cancelTarget();
    void reset();

    QHash<QWidget *, QList<TouchClient *>> m_clients;
    bool m_active = false;
    QPointer<QWidget> m_target;
    QPointF m_start;
    double m_startTime = 0;
    ulong m_pressTimestamp = 0;
    QList<TouchClient *> m_candidates;
    TouchClient *m_claimed = nullptr;
    bool m_moved = false;
    bool m_sendingCancel = false;
    quint64 m_touchSerial = 0;
};

} // namespace platform
