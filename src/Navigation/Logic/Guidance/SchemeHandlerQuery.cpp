/*
 * Answers whether a URL scheme has a handler by scanning the desktop's association files line by
 * line, unless a replacement query is installed. The desktop route collects user and system
 * folders from the environment, turns the scheme into a MIME type and hands candidate files to
 * fileNamesType, stopping at the first that names it. Results are not cached, so a repeated
 * question reads the files again.
 */
#include "Navigation/Logic/Guidance/SchemeHandlerQuery.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The query starts out empty, which hasHandlerForScheme takes as a sign to ask the desktop.
// Passing an empty function to setQuery brings that state back.
SchemeHandlerQuery::Query &installed()
{
    static SchemeHandlerQuery::Query query;
    return query;
}

// Empty entries are dropped, so "/a::/b" gives /a and /b, while an unset variable or a lone ":"
// gives the fallback.
QStringList pathList(const QByteArray &variable, const QStringList &fallback)
{
    const QString value = QString::fromLocal8Bit(qgetenv(variable.constData()));
    QStringList dirs = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs.isEmpty() ? fallback : dirs;
}

// Whether a key=value list names the MIME type among its values (";"-separated).
bool listsType(const QString &values, const QString &mimeType)
{
    for (const QString &entry : values.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (entry.trimmed().compare(mimeType, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An INI-like file: in mimeapps.list the type is a key of the named groups; in mimeinfo.cache
// a key of [MIME Cache]; in a desktop file a value of MimeType=.
bool fileNamesType(const QString &path, const QString &mimeType, bool typeIsKey, const QStringList &groups)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QString group;
    bool hidden = false;
    bool found = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines that begin with it, which would have an empty key.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // An index entry settles the answer at once, but a key with nothing after the "=" does not
        // count.
        if (typeIsKey) {
            if (groups.contains(group) && key.compare(mimeType, Qt::CaseInsensitive) == 0 && !value.isEmpty())
                return true;
        } else if (group == QLatin1String("Desktop Entry")) {
            // A desktop file is read to its end because Hidden=true may follow the MimeType line
            // and cancels the match.
            if (key == QLatin1String("MimeType") && listsType(value, mimeType))
                found = true;
            else if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
                hidden = true; // a deleted entry
        }
    }
    return found && !hidden;
}

} // namespace

bool SchemeHandlerQuery::hasHandlerForScheme(const QString &scheme)
{
    if (installed())
        return installed()(scheme);
    return desktopHasHandler(scheme, defaultConfigDirs(), defaultDataDirs());
}

void SchemeHandlerQuery::setQuery(Query query)
{
    installed() = std::move(query);
}

QStringList SchemeHandlerQuery::defaultConfigDirs()
{
    QStringList dirs;
    const QString home = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    // An empty variable counts as unset. The user's folder goes first, so it is searched before
    // the system ones.
    dirs << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home);
    dirs << pathList("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    return dirs;
}

QStringList SchemeHandlerQuery::defaultDataDirs()
{
    QStringList dirs;
    const QString home = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    dirs << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    dirs << pathList("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    return dirs;
}

bool SchemeHandlerQuery::desktopHasHandler(const QString &scheme, const QStringList &configDirs, const QStringList &dataDirs)
{
    // Rejects text that is not a bare scheme before files are opened: "geo" passes, "geo:" and an
    // empty string do not.
    static const QRegularExpression kScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
    if (!kScheme.match(scheme).hasMatch())
        return false;
    // "GEO" becomes "x-scheme-handler/geo".
    const QString mimeType = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    const QStringList listGroups{QStringLiteral("Default Applications"), QStringLiteral("Added Associations")};
    for (const QString &dir : configDirs) {
        if (fileNamesType(dir + QStringLiteral("/mimeapps.list"), mimeType, true, listGroups))
            return true;
    }
    for (const QString &dir : dataDirs) {
        const QString apps = dir + QStringLiteral("/applications");
        if (fileNamesType(apps + QStringLiteral("/mimeapps.list"), mimeType, true, listGroups)
            || fileNamesType(apps + QStringLiteral("/mimeinfo.cache"), mimeType, true, {QStringLiteral("MIME Cache")}))
            return true;
        // Desktop files are opened only when neither index of this folder names the type. A folder
        // that does not exist gives an empty list.
        const QStringList desktopFiles = QDir(apps).entryList({QStringLiteral("*.desktop")}, QDir::Files);
        for (const QString &name : desktopFiles) {
            if (fileNamesType(apps + QLatin1Char('/') + name, mimeType, false, {}))
                return true;
        }
    }
    return false;
}
