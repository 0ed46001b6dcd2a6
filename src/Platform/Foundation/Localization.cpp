/*
 * Resolves text keys against JSON tables, each read on its first lookup and then kept in memory. A
 * lookup locks the shared Tables, merges the table's files from the folders if it is not loaded
 * yet, and copies out the text. Adding a folder drops what was loaded, so later lookups read the
 * files again.
 */
#include "Platform/Foundation/Localization.h"

#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QStringList>

namespace platform {

namespace {

struct Tables
{
    QMutex mutex;
    QStringList folders{QStringLiteral(":/strings")};
    QHash<QString, QHash<QString, QString>> loaded;

    // Call with mutex held, and keep it while using the result: a later insert or clear can
    // invalidate the reference.
    const QHash<QString, QString> &table(const QString &name)
    {
        auto it = loaded.find(name);
        if (it != loaded.end())
            return *it;
        QHash<QString, QString> entries;
        for (const QString &folder : folders) {
            QFile file(QDir(folder).filePath(name + QStringLiteral(".json")));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
            if (!doc.isObject()) {
                qCWarning(lcFoundation).noquote() << "string table" << file.fileName() << "unreadable:" << error.errorString();
                continue;
            }
            const QJsonObject object = doc.object();
            // A later folder replaces equal keys: "OK" then "Fine" leaves "Fine". A value that is
            // not a string becomes empty, and lookup then answers with the key.
            for (auto e = object.constBegin(); e != object.constEnd(); ++e)
                entries.insert(e.key(), e.value().toString());
        }
        // A table found in no folder is kept too, as an empty one.
        return *loaded.insert(name, entries);
    }
};

} // namespace

QString StringTables::lookup(const QString &key, const QString &table)
{
    Tables &tables = Shared<Tables>::instance();
    QMutexLocker lock(&tables.mutex);
    const auto &entries = tables.table(table.isEmpty() ? QStringLiteral("Localizable") : table);
    auto it = entries.constFind(key);
    return it != entries.constEnd() && !it->isEmpty() ? *it : key;
}

void StringTables::addTableFolder(const QString &folder)
{
    Tables &tables = Shared<Tables>::instance();
    QMutexLocker lock(&tables.mutex);
    tables.folders.append(folder);
    tables.loaded.clear();
}

} // namespace platform

QString KRLocalizedString(const QString &key, const QString &table)
{
    return platform::StringTables::lookup(key, table);
}
