#pragma once

#include <QDebug>
#include <QLoggingCategory>
#include <QString>

#include <optional>

namespace platform {

// A line that may come in a flood (a hostile server, a store that refuses every write) is
// written once; its copies within the next 10 s are counted, and when that window ends one
// line stands for them: "<text> (repeated N times in the last 10 s)". Copies are the same
// category, level and text, so a line meant to collapse keeps counters and ids out of its
// text. Windows are timed by Clock.
class RepeatLog
{
public:
    static constexpr double kWindowSeconds = 10.0;
    // Distinct lines followed at once; past this the oldest gives its count and is forgotten.
    static constexpr int kMaxTracked = 256;

    static void write(const QLoggingCategory &category, QtMsgType type, const QString &text);
    // Writes the counts of the windows that have ended; with everything, of all of them.
    static void flush(bool everything = false);
    // Writes what is counted and forgets every line.
    static void forget();
};

// The stream behind the qC*Repeated macros: gathers one line and hands it to RepeatLog.
class RepeatLogLine
{
public:
    RepeatLogLine(const QLoggingCategory &category, QtMsgType type);
    ~RepeatLogLine();
    RepeatLogLine(const RepeatLogLine &) = delete;
    RepeatLogLine &operator=(const RepeatLogLine &) = delete;

    QDebug &stream() { return *m_debug; }

private:
    const QLoggingCategory &m_category;
    QtMsgType m_type;
    QString m_text;
    std::optional<QDebug> m_debug;
};

} // namespace platform

// Used as qCWarning is: qCWarningRepeated(lcSocket) << "dropped a packet";
#define PENDARI_REPEATED_LOG(category, type, enabled)                                                     \
    for (bool pendariRepeatOn = category().enabled(); pendariRepeatOn; pendariRepeatOn = false)          \
    platform::RepeatLogLine(category(), type).stream()
#define qCWarningRepeated(category) PENDARI_REPEATED_LOG(category, QtWarningMsg, isWarningEnabled)
#define qCInfoRepeated(category) PENDARI_REPEATED_LOG(category, QtInfoMsg, isInfoEnabled)
#define qCDebugRepeated(category) PENDARI_REPEATED_LOG(category, QtDebugMsg, isDebugEnabled)
