#include "Platform/UI/DocumentInteraction.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTextStream>

#include <memory>
#include <optional>

namespace platform {

namespace {

using Group = QHash<QString, QString>;
using Groups = QHash<QString, Group>;

// Keys and values of an ini-style file of the freedesktop specifications, per group.
Groups readGroups(const QString &path)
{
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || group.isEmpty())
            continue;
        // The first occurrence of a key counts.
        Group &values = groups[group];
        const QString key = line.left(eq).trimmed();
        if (!values.contains(key))
            values.insert(key, line.mid(eq + 1).trimmed());
    }
    return groups;
}

QStringList splitList(const QString &value)
{
    QStringList out;
    for (const QString &item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            out.append(item.trimmed());
    }
    return out;
}

QString unescapeValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        default: out.append(QLatin1Char('\\')).append(next); break;
        }
    }
    return out;
}

QString localised(const Group &entry, const QString &key)
{
    const QString locale = QLocale().name(); // "zh_CN"
    for (const QString &candidate : {locale, locale.section(QLatin1Char('_'), 0, 0)}) {
        const auto found = entry.constFind(key + QLatin1Char('[') + candidate + QLatin1Char(']'));
        if (found != entry.cend())
            return unescapeValue(*found);
    }
    return unescapeValue(entry.value(key));
}

QStringList envDirs(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    QStringList out;
    for (const QString &dir : (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        out.append(QDir::cleanPath(dir));
    return out;
}

QString envDir(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::cleanPath(value.isEmpty() ? QDir::home().filePath(fallback) : value);
}

// Data folders, the user's first.
QStringList dataDirs()
{
    return QStringList{envDir("XDG_DATA_HOME", QStringLiteral(".local/share"))}
           + envDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

// The mimeapps.list files, in the order of precedence.
QStringList mimeAppsLists()
{
    QStringList desktops;
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops.append(desktop.toLower());
    QStringList configDirs = QStringList{envDir("XDG_CONFIG_HOME", QStringLiteral(".config"))}
                             + envDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    QStringList out;
    auto add = [&](const QString &dir) {
        for (const QString &desktop : desktops)
            out.append(QDir(dir).filePath(desktop + QStringLiteral("-mimeapps.list")));
        out.append(QDir(dir).filePath(QStringLiteral("mimeapps.list")));
    };
    for (const QString &dir : configDirs)
        add(dir);
    for (const QString &dir : dataDirs())
        add(QDir(dir).filePath(QStringLiteral("applications")));
    return out;
}

struct Entry
{
    DocumentApplication application;
    QStringList mimeTypes;
    bool usable = false;
};

// Every desktop entry by id; an entry of an earlier data folder hides one of the same id.
QHash<QString, Entry> installedEntries(QStringList *order)
{
    QHash<QString, Entry> entries;
    for (const QString &dir : dataDirs()) {
        const QString root = QDir(dir).filePath(QStringLiteral("applications"));
        QStringList found;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        found.sort();
        for (const QString &path : found) {
            const QString id = QDir(root).relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (entries.contains(id))
                continue;
            const Group group = readGroups(path).value(QStringLiteral("Desktop Entry"));
            Entry entry;
            entry.application.desktopId = id;
            entry.application.entryPath = path;
            entry.application.name = localised(group, QStringLiteral("Name"));
            entry.application.exec = unescapeValue(group.value(QStringLiteral("Exec")));
            entry.application.icon = group.value(QStringLiteral("Icon"));
            entry.mimeTypes = splitList(group.value(QStringLiteral("MimeType")));
            entry.usable = group.value(QStringLiteral("Type")) == QLatin1String("Application")
                           && group.value(QStringLiteral("Hidden")) != QLatin1String("true")
                           && !entry.application.exec.isEmpty();
            entries.insert(id, entry);
            if (order)
                order->append(id);
        }
    }
    return entries;
}

// Splits an Exec line by its quoting rules: spaces apart, double quotes holding spaces, and
// inside quotes a backslash before ", `, $ or \ taking that character.
std::optional<QStringList> splitExec(const QString &exec)
{
    QStringList args;
    QString current;
    bool quoted = false;
    bool inArg = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()
                && QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                current.append(exec.at(++i));
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            inArg = true;
        } else if (c.isSpace()) {
            if (inArg)
                args.append(current);
            current.clear();
            inArg = false;
        } else {
            current.append(c);
            inArg = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg)
        args.append(current);
    return args;
}

} // namespace

QStringList DesktopApplications::mimeTypesForFile(const QString &path)
{
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path);
    QStringList out{type.name()};
    for (const QString &ancestor : type.allAncestors()) {
        if (!out.contains(ancestor))
            out.append(ancestor);
    }
    return out;
}

QList<DocumentApplication> DesktopApplications::applicationsForMimeTypes(const QStringList &mimeTypes)
{
    QStringList order;
    const QHash<QString, Entry> entries = installedEntries(&order);
    QList<Groups> lists;
    for (const QString &path : mimeAppsLists()) {
        if (QFileInfo::exists(path))
            lists.append(readGroups(path));
    }
    QList<DocumentApplication> out;
    QSet<QString> taken;
    auto take = [&](const QString &id) {
        const auto found = entries.constFind(id);
        if (found == entries.cend() || !found->usable || taken.contains(id))
            return;
        taken.insert(id);
        out.append(found->application);
    };
    for (const QString &type : mimeTypes) {
        QSet<QString> removed;
        for (const Groups &list : lists) {
            for (const QString &id : splitList(list.value(QStringLiteral("Removed Associations")).value(type)))
                removed.insert(id);
        }
        for (const Groups &list : lists) {
            for (const QString &id : splitList(list.value(QStringLiteral("Default Applications")).value(type)))
                take(id);
        }
        for (const Groups &list : lists) {
            for (const QString &id : splitList(list.value(QStringLiteral("Added Associations")).value(type))) {
                if (!removed.contains(id))
                    take(id);
            }
        }
        for (const QString &id : order) {
            if (!removed.contains(id) && entries.value(id).mimeTypes.contains(type))
                take(id);
        }
    }
    return out;
}

QList<DocumentApplication> DesktopApplications::applicationsForFile(const QString &path)
{
    return applicationsForMimeTypes(mimeTypesForFile(path));
}

QStringList DesktopApplications::commandFor(const DocumentApplication &application, const QString &path)
{
    const std::optional<QStringList> split = splitExec(application.exec);
    if (!split || split->isEmpty())
        return {};
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QStringList out;
    bool placed = false;
    for (const QString &arg : *split) {
        if (arg == QLatin1String("%f") || arg == QLatin1String("%F")) {
            if (!placed)
                out.append(path);
            placed = true;
            continue;
        }
        if (arg == QLatin1String("%u") || arg == QLatin1String("%U")) {
            if (!placed)
                out.append(url);
            placed = true;
            continue;
        }
        if (arg == QLatin1String("%i")) {
            if (!application.icon.isEmpty())
                out << QStringLiteral("--icon") << application.icon;
            continue;
        }
        QString text;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            if (arg.at(i) != QLatin1Char('%') || i + 1 == arg.size()) {
                text.append(arg.at(i));
                continue;
            }
            const QChar code = arg.at(++i);
            if (code == QLatin1Char('%'))
                text.append(QLatin1Char('%'));
            else if (code == QLatin1Char('c'))
                text.append(application.name);
            else if (code == QLatin1Char('k'))
                text.append(application.entryPath);
            // Any other code (deprecated or misplaced) stands for nothing.
        }
        if (!text.isEmpty() || arg.isEmpty())
            out.append(text);
    }
    if (out.isEmpty())
        return {};
    if (!placed)
        out.append(path);
    return out;
}

DocumentInteractionController::DocumentInteractionController(const QUrl &url, QObject *parent)
    : QObject(parent), m_url(url)
{
}

DocumentInteractionController::Presenter &DocumentInteractionController::presenter()
{
    static Presenter present = [](DocumentInteractionController *controller, ViewController *from) {
        const QList<DocumentApplication> applications = controller->applications();
        auto *sheet = new AlertController(
            controller->URL().fileName(),
            applications.isEmpty() ? KRLocalizedString(QStringLiteral("没有可以打开此文件的应用")) : QString(),
            AlertController::Style::ActionSheet);
        QPointer<DocumentInteractionController> guard(controller);
        for (const DocumentApplication &application : applications) {
            sheet->addAction({application.name.isEmpty() ? application.desktopId : application.name,
                              AlertAction::Style::Default, [guard, application](const AlertAction &) {
                                  if (guard)
                                      guard->sendToApplication(application);
                              }});
        }
        sheet->addAction({KRLocalizedString(QStringLiteral("取消")), AlertAction::Style::Cancel,
                          [guard](const AlertAction &) {
                              if (guard)
                                  guard->dismissMenu();
                          }});
        from->presentViewController(sheet, true);
    };
    return present;
}

DocumentInteractionController::Launcher &DocumentInteractionController::launcher()
{
    static Launcher launch = [](const DocumentApplication &application, const QString &path,
                                std::function<void(bool)> finished) {
        const QStringList command = DesktopApplications::commandFor(application, path);
        if (command.isEmpty()) {
            finished(false);
            return;
        }
        // Unparented: the application may outlive every screen; the process object goes when
        // it ends. A single report, whichever of the two signals comes.
        auto *process = new QProcess;
        auto report = std::make_shared<std::function<void(bool)>>(std::move(finished));
        auto once = [process, report](bool started) {
            if (*report) {
                auto callback = std::move(*report);
                *report = nullptr;
                callback(started);
            }
            process->deleteLater();
        };
        QObject::connect(process, &QProcess::finished, process, [once] { once(true); });
        QObject::connect(process, &QProcess::errorOccurred, process, [once](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                once(false);
        });
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(command.first(), command.mid(1));
    };
    return launch;
}

QList<DocumentApplication> DocumentInteractionController::applications() const
{
    return m_url.isLocalFile() ? DesktopApplications::applicationsForFile(m_url.toLocalFile())
                               : QList<DocumentApplication>{};
}

void DocumentInteractionController::presentOpenInMenu(ViewController *from, bool animated)
{
    Q_UNUSED(animated)
    if (from)
        presenter()(this, from);
}

void DocumentInteractionController::sendToApplication(const DocumentApplication &application)
{
    const QString path = m_url.toLocalFile();
    emit willBeginSendingToApplication(application.desktopId, path);
    QPointer<DocumentInteractionController> guard(this);
    const QString id = application.desktopId;
    launcher()(application, path, [guard, id, path](bool started) {
        if (guard)
            emit guard->didEndSendingToApplication(id, path, started);
    });
}

void DocumentInteractionController::dismissMenu()
{
    emit didDismissOpenInMenu();
}

} // namespace platform
