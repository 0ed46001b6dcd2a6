#pragma once

#include "Platform/Store/EntityDescription.h"

#include <QHash>
#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class StoreStatement;

// One store file: its SQLite connection (WAL journal), its entities, and the re-entrant lock
// that guards the connection. Opening the same file twice gives the same store, so a file
// never has two connections in one process.
class Store : public std::enable_shared_from_this<Store>
{
public:
    // Opens (creating when missing) and migrates in place: entities and attributes that the
    // file lacks are added; existing rows get the declared defaults for new attributes.
    static std::shared_ptr<Store> open(const QString &path, const QList<EntityDescription> &entities,
                                       QString *error = nullptr);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    QString path() const { return m_path; }
    QString uuid() const { return m_uuid; }

    // Held around every fetch-change-save sequence that may run on more than one thread.
    std::recursive_mutex &lock() { return m_lock; }

    // Adds an entity declared after the store was opened (or migrates a grown declaration).
    bool declareEntity(const EntityDescription &entity, QString *error = nullptr);
    std::optional<EntityDescription> entity(const QString &name) const;

    // For the store's own classes; the caller holds lock().
    bool exec(const QString &sql, QString *error = nullptr);
    sqlite3_stmt *cachedStatement(const QString &sql, QString *error);
    QString lastError() const;
    qint64 lastInsertRowId() const;

private:
    Store() = default;
    bool openFile(const QString &path, QString *error);
    bool migrate(const EntityDescription &entity, QString *error);

    QString m_path;
    QString m_uuid;
    sqlite3 *m_db = nullptr;
    bool m_registered = false;
    mutable std::recursive_mutex m_lock;
    QHash<QString, EntityDescription> m_entities;
    QHash<QString, sqlite3_stmt *> m_statements;
};

using StorePtr = std::shared_ptr<Store>;

} // namespace platform
