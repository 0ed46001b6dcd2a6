#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcFoundation)

namespace platform {

class Log
{
public:
    // Sends every message to stderr and, from now on, also appends it to `path`.
    // Returns false (and keeps logging to stderr) when the file cannot be opened.
    static bool installFileSink(const QString &path);
    static void removeFileSink();
};

} // namespace platform
