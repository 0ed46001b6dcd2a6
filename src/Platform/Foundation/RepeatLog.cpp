#include "Platform/Foundation/RepeatLog.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <QHash>
#include <QList>
#include <QMutex>

#include <limits>

namespace platform {

namespace {

struct Key
{
    const QLoggingCategory *category = nullptr;
    QtMsgType type = QtWarningMsg;
    QString text;

    bool operator==(const Key &other) const
    {
        return category == other.category && type == other.type && text == other.text;
    }
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(key.category), int(key.type), key.text);
}

// A line seen lately: its window began at start, and count copies since are not written yet.
struct Window
{
    double start = 0;
    qint64 count = 0;
};

struct Line
{
    Key key;
    qint64 repeats = 0; // 0: the text itself
};

struct State
{
    QMutex mutex;
    QHash<Key, Window> windows;
    bool flushScheduled = false;
    double flushDue = 0;
    // A reset of the shared instances (between tests) forgets every line, so that what one
    // case logged never hides the same line in the next.
    bool resetRegistered = false;
};

State &state()
{
    // Lives for the whole process: lines may come during static destruction.
    static State *s = new State;
    return *s;
}

QString textOf(const Line &line)
{
    if (line.repeats == 0)
        return line.key.text;
    return QStringLiteral("%1 (repeated %2 times in the last %3 s)")
        .arg(line.key.text)
        .arg(line.repeats)
        .arg(RepeatLog::kWindowSeconds);
}

void emitLines(const QList<Line> &lines)
{
    for (const Line &line : lines) {
        const QLoggingCategory &category = *line.key.category;
        QMessageLogger logger;
        switch (line.key.type) {
        case QtDebugMsg: logger.debug(category).noquote() << textOf(line); break;
        case QtInfoMsg: logger.info(category).noquote() << textOf(line); break;
        case QtCriticalMsg:
        case QtFatalMsg: logger.critical(category).noquote() << textOf(line); break;
        case QtWarningMsg: logger.warning(category).noquote() << textOf(line); break;
        }
    }
}

// Under the state's lock: ends the windows that are over (or all), collecting their counts.
// A window that ended with copies counted opens the next one at once, so a flood that goes on
// gives one line per window; a window without copies lets its line go.
void sweep(State &s, double now, bool everything, QList<Line> &out)
{
    for (auto it = s.windows.begin(); it != s.windows.end();) {
        if (!everything && now < it->start + RepeatLog::kWindowSeconds) {
            ++it;
            continue;
        }
        if (it->count == 0) {
            it = s.windows.erase(it);
            continue;
        }
        out.append(Line{it.key(), it->count});
        *it = Window{now, 0};
        ++it;
    }
}

// Under the state's lock: the earliest end of a window with copies counted, if any.
std::optional<double> nextDue(const State &s)
{
    double due = std::numeric_limits<double>::max();
    for (const Window &window : s.windows) {
        if (window.count > 0)
            due = std::min(due, window.start + RepeatLog::kWindowSeconds);
    }
    return due == std::numeric_limits<double>::max() ? std::nullopt : std::optional<double>(due);
}

// Under the state's lock: whether a flush must be scheduled, and when. A flush lost (the
// schedule was reset) is taken for none once it is a window overdue.
std::optional<double> needsFlush(State &s, double now)
{
    const std::optional<double> due = nextDue(s);
    if (!due)
        return std::nullopt;
    if (s.flushScheduled && s.flushDue <= *due && now < s.flushDue + RepeatLog::kWindowSeconds)
        return std::nullopt;
    s.flushScheduled = true;
    s.flushDue = *due;
    return std::max(0.0, *due - now);
}

void scheduleFlush(double delay)
{
    Dispatch::after(delay, [] {
        {
            State &s = state();
            QMutexLocker lock(&s.mutex);
            s.flushScheduled = false;
        }
        RepeatLog::flush();
    });
}

} // namespace

void RepeatLog::write(const QLoggingCategory &category, QtMsgType type, const QString &text)
{
    QList<Line> out;
    std::optional<double> flushIn;
    bool registerReset = false;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        const double now = Clock::currentTime();
        sweep(s, now, false, out);
        registerReset = !std::exchange(s.resetRegistered, true);
        Key key{&category, type, text};
        const auto found = s.windows.find(key);
        if (found == s.windows.end()) {
            if (s.windows.size() >= kMaxTracked) {
                auto oldest = s.windows.begin();
                for (auto it = s.windows.begin(); it != s.windows.end(); ++it) {
                    if (it->start < oldest->start)
                        oldest = it;
                }
                if (oldest->count > 0)
                    out.append(Line{oldest.key(), oldest->count});
                s.windows.erase(oldest);
            }
            s.windows.insert(key, Window{now, 0});
            out.append(Line{std::move(key), 0});
        } else if (found->count++ == 0) {
            flushIn = needsFlush(s, now);
        }
    }
    // Written and scheduled outside the lock: a handler may log in turn.
    emitLines(out);
    if (flushIn)
        scheduleFlush(*flushIn);
    if (registerReset)
        SharedRegistry::add(&RepeatLog::forget);
}

void RepeatLog::forget()
{
    QList<Line> out;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        sweep(s, Clock::currentTime(), true, out);
        s.windows.clear();
        s.flushScheduled = false;
        s.resetRegistered = false;
    }
    emitLines(out);
}

void RepeatLog::flush(bool everything)
{
    QList<Line> out;
    std::optional<double> flushIn;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        const double now = Clock::currentTime();
        sweep(s, now, everything, out);
        flushIn = needsFlush(s, now);
    }
    emitLines(out);
    if (flushIn)
        scheduleFlush(*flushIn);
}

RepeatLogLine::RepeatLogLine(const QLoggingCategory &category, QtMsgType type)
    : m_category(category), m_type(type)
{
    m_debug.emplace(&m_text);
}

RepeatLogLine::~RepeatLogLine()
{
    m_debug.reset(); // writes the stream into the text
    while (m_text.endsWith(u' '))
        m_text.chop(1);
    RepeatLog::write(m_category, m_type, m_text);
}

} // namespace platform
