/*
 * Keeps one process-wide root folder and derives the other folders from it on each call, so a new
 * root reaches them all at once. The root is settled by setHome, or by the first home() call,
 * which falls back to resolveHome. It sits behind a mutex, since callers may be on different
 * threads.
 */
#include "Platform/Foundation/Paths.h"

#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

struct PathsState
{
    QMutex mutex;
    QString root;
};

// A reset of the shared instances drops the root too; the next home() then resolves it afresh,
// without the folder an earlier setHome was given.
PathsState &state() { return Shared<PathsState>::instance(); }

QString subfolder(const char *relative)
{
    return QDir(Paths::home()).filePath(QString::fromLatin1(relative));
}

} // namespace

QString Paths::resolveHome(const QString &commandLineHome)
{
    // A relative folder is taken from the current directory: "data/../x" started in /work gives
    // /work/x.
    if (!commandLineHome.isEmpty())
        return QDir::cleanPath(QDir(commandLineHome).absolutePath());
    const QString fromEnv = qEnvironmentVariable("PENDARI_HOME");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir(fromEnv).absolutePath());
    // One folder for both executables, whatever their own names are.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Pendari"));
}

bool Paths::setHome(const QString &root, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("cannot use home folder %1: %2").arg(root, why);
        return false;
    };
    if (root.isEmpty())
        return fail(QStringLiteral("no folder given"));
    const QDir dir(root);
    for (const char *sub : {"Documents", "Library", "Library/Preferences", "Library/Caches", "tmp"}) {
        if (!dir.mkpath(QString::fromLatin1(sub)))
            return fail(QStringLiteral("cannot create %1").arg(QString::fromLatin1(sub)));
    }
    // mkpath also succeeds for folders that already exist, even read-only ones, so only creating a
    // file shows that the home can be written. The probe removes itself on destruction.
    QTemporaryFile probe(dir.filePath(QStringLiteral("tmp/.probe-XXXXXX")));
    if (!probe.open())
        return fail(QStringLiteral("not writable (%1)").arg(probe.errorString()));
    PathsState &s = state();
    QMutexLocker lock(&s.mutex);
    s.root = QDir::cleanPath(dir.absolutePath());
    return true;
}

QString Paths::home()
{
    PathsState &s = state();
    {
        // The lock ends with this block because setHome takes the same non-recursive mutex below.
        QMutexLocker lock(&s.mutex);
        if (!s.root.isEmpty())
            return s.root;
    }
    QString error;
    const QString fallback = resolveHome();
    // The fallback is kept even when it cannot be used, so callers still get a path and the
    // warning does not come back on every call.
    if (!setHome(fallback, &error)) {
        qCWarning(lcFoundation).noquote() << error;
        QMutexLocker lock(&s.mutex);
        s.root = fallback;
    }
    QMutexLocker lock(&s.mutex);
    return s.root;
}

QString Paths::documents() { return subfolder("Documents"); }
QString Paths::library() { return subfolder("Library"); }
QString Paths::preferences() { return subfolder("Library/Preferences"); }
QString Paths::caches() { return subfolder("Library/Caches"); }
QString Paths::tmp() { return subfolder("tmp"); }

QString Paths::appGroupContainer(const QString &groupId)
{
    const QString path = QDir(home()).filePath(QStringLiteral("AppGroups/") + groupId);
    QDir().mkpath(path);
    return path;
}

} // namespace platform
