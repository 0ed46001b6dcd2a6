/*
 * Formats each Qt message as a timestamped line and writes it to stderr and, when one is open, to
 * a log file. Installing puts the file in the sink before making handler the process-wide one;
 * removing closes the file and then puts the earlier handler back. Messages can come from several
 * threads, so the sink's mutex guards the file and keeps lines from mixing.
 */
#include "Platform/Foundation/Logging.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTextStream>

#include <cstdio>
#include <memory>

Q_LOGGING_CATEGORY(lcFoundation, "pendari.foundation")

namespace platform {

namespace {

struct Sink
{
    QMutex mutex;
    std::unique_ptr<QFile> file;
    QtMessageHandler previous = nullptr;
};

Sink &sink()
{
    // Lives for the whole process: messages may arrive during static destruction.
    static Sink *s = new Sink;
    return *s;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "log";
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = QStringLiteral("%1 %2 [%3] %4\n")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                     QString::fromLatin1(levelName(type)),
                                     QString::fromLatin1(context.category ? context.category : "default"),
                                     message)
                                .toUtf8();
    Sink &s = sink();
    {
        QMutexLocker lock(&s.mutex);
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        if (s.file) {
            s.file->write(line);
            // Flushed per line, so that the last messages are out of QFile's buffer before the
            // abort below, which runs no destructors.
            s.file->flush();
        }
    }
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

bool Log::installFileSink(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    const bool opened = file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    Sink &s = sink();
    {
        QMutexLocker lock(&s.mutex);
        // A failed open leaves a file installed earlier in use.
        if (opened)
            s.file = std::move(file);
    }
    QtMessageHandler previous = qInstallMessageHandler(handler);
    // A second install gets handler itself back; storing that would make removeFileSink reinstall
    // it.
    if (previous != handler)
        s.previous = previous;
    // Logged only after the lock is released: handler takes the same mutex, which is not
    // recursive.
    if (!opened)
        qCWarning(lcFoundation) << "cannot open log file" << path;
    return opened;
}

void Log::removeFileSink()
{
    Sink &s = sink();
    {
        QMutexLocker lock(&s.mutex);
        s.file.reset();
    }
    qInstallMessageHandler(s.previous);
}

} // namespace platform
