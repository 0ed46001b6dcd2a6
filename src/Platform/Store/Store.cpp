/*
 * Opens SQLite files, brings their tables up to the declared entities, and moves values between
 * QVariant and SQLite storage. Store::open looks the file up in a process-wide registry, lets
 * openFile set up a new connection, then passes the entities to declareEntity, which runs migrate
 * when a declaration is new or changed. Statements are prepared once per SQL text and owned by the
 * store; StoreStatement binds and reads through them. The registry mutex guards opening, while the
 * recursive lock guards the connection and is taken again freely by nested calls.
 */
#include "Platform/Store/Store.h"

#include "Platform/Store/StoreStatement.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QUuid>

#include <map>

Q_LOGGING_CATEGORY(lcStore, "pendari.store")

namespace platform {

namespace {

// Lives in the same file as the entity tables. Renaming it would give existing files a new uuid,
// and object ids made with the old uuid would no longer match.
const QString kMetadataTable = QStringLiteral("pendari_store_metadata");

// Open stores by file, so that a second open shares the first connection.
struct OpenStores
{
    QMutex mutex;
    // Weak, so that the registry never keeps a store open by itself.
    std::map<QString, std::weak_ptr<Store>> byPath;
};

OpenStores &openStores()
{
    static OpenStores *stores = new OpenStores; // lives as long as any store may close
    return *stores;
}

// Booleans are kept as 0 or 1 and dates as seconds since the epoch, matching what bind() writes
// and column() reads.
QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::Integer:
    case AttributeType::Boolean: return QStringLiteral("INTEGER");
    case AttributeType::Double:
    case AttributeType::Date: return QStringLiteral("REAL");
    case AttributeType::String: return QStringLiteral("TEXT");
    case AttributeType::Binary: return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

} // namespace

// ---- StoreStatement

bool StoreStatement::bind(int index, const QVariant &value, AttributeType type)
{
    int rc = SQLITE_OK;
    // An invalid or null value becomes SQL NULL whatever the declared type; column() later turns
    // that NULL into the attribute's default.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_statement, index);
    } else {
        switch (type) {
        case AttributeType::Integer:
            rc = sqlite3_bind_int64(m_statement, index, value.toLongLong());
            break;
        case AttributeType::Boolean:
            rc = sqlite3_bind_int64(m_statement, index, value.toBool() ? 1 : 0);
            break;
        case AttributeType::Double:
            rc = sqlite3_bind_double(m_statement, index, value.toDouble());
            break;
        // Dates are stored as fractional seconds, so 1500 ms becomes 1.5. A value that is not a
        // QDateTime is taken as seconds already.
        case AttributeType::Date: {
            const double seconds = value.typeId() == QMetaType::QDateTime
                                       ? double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0
                                       : value.toDouble();
            rc = sqlite3_bind_double(m_statement, index, seconds);
            break;
        }
        case AttributeType::String: {
            const QString text = value.toString();
            // The length is in bytes: three UTF-16 units give 6. SQLITE_TRANSIENT makes SQLite
            // copy the text, which is needed because the local string is gone before the statement
            // is stepped.
            rc = sqlite3_bind_text16(m_statement, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                                     SQLITE_TRANSIENT);
            break;
        }
        case AttributeType::Binary: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        }
    }
    return rc == SQLITE_OK;
}

// SQLite numbers parameters from 1, so with first at 1 three bindings fill parameters 1, 2 and 3.
// Stops at the first value that cannot be bound.
bool StoreStatement::bindAll(const QList<Predicate::Binding> &bindings, int first)
{
    for (int i = 0; i < bindings.size(); ++i) {
        if (!bind(first + i, bindings[i].value, bindings[i].type))
            return false;
    }
    return true;
}

QVariant StoreStatement::column(int index, const AttributeDescription &attribute) const
{
    // The storage class has to be asked for before a value is read, because reading text can
    // convert the value in place. NULL, or a class that does not fit the declared type, falls
    // through to the default value.
    const int storage = sqlite3_column_type(m_statement, index);
    const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (attribute.type) {
    case AttributeType::Integer:
        if (numeric)
            return QVariant::fromValue<qint64>(storage == SQLITE_INTEGER ? sqlite3_column_int64(m_statement, index)
                                                                         : qint64(sqlite3_column_double(m_statement, index)));
        break;
    case AttributeType::Boolean:
        // Read as a double so that a stored 0.5 counts as true instead of being cut to 0.
        if (numeric)
            return QVariant::fromValue<bool>(sqlite3_column_double(m_statement, index) != 0.0);
        break;
    case AttributeType::Double:
        if (numeric)
            return QVariant::fromValue<double>(sqlite3_column_double(m_statement, index));
        break;
    case AttributeType::Date:
        // Rounded, because seconds times 1000 can land just below the whole millisecond and a
        // plain cast would then lose one.
        if (numeric)
            return QDateTime::fromMSecsSinceEpoch(qRound64(sqlite3_column_double(m_statement, index) * 1000.0), Qt::UTC);
        break;
    case AttributeType::String:
        if (storage == SQLITE_TEXT) {
            const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(m_statement, index));
            // Asked after the text: the call above may convert to UTF-16, and the count must be of
            // that form. 10 bytes are 5 units.
            const int bytes = sqlite3_column_bytes16(m_statement, index);
            return QString::fromUtf16(text, bytes / int(sizeof(char16_t)));
        }
        break;
    case AttributeType::Binary:
        if (storage == SQLITE_BLOB) {
            const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, index));
            return QByteArray(data, sqlite3_column_bytes(m_statement, index));
        }
        break;
    }
    return attribute.defaultValue;
}

// Follows the storage class alone, for rows that have no attribute description, such as metadata
// and table info. NULL gives an invalid QVariant.
QVariant StoreStatement::columnAsIs(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT: return QVariant::fromValue<double>(sqlite3_column_double(m_statement, index));
    case SQLITE_TEXT: {
        const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(m_statement, index));
        return QString::fromUtf16(text, sqlite3_column_bytes16(m_statement, index) / int(sizeof(char16_t)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, index));
        return QByteArray(data, sqlite3_column_bytes(m_statement, index));
    }
    default: return QVariant();
    }
}

// ---- Store

std::shared_ptr<Store> Store::open(const QString &path, const QList<EntityDescription> &entities, QString *error)
{
    // Different spellings of one path must give one key: "/a/x/../s.db" and "/a/s.db" both become
    // "/a/s.db".
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    OpenStores &stores = openStores();
    // Held until open() returns, so two threads cannot both miss the entry and make two
    // connections to one file.
    QMutexLocker registry(&stores.mutex);
    std::shared_ptr<Store> store;
    // An entry may outlive its store for a moment; lock() then gives null and the file is opened
    // afresh, replacing the entry.
    if (auto it = stores.byPath.find(key); it != stores.byPath.end())
        store = it->second.lock();
    if (!store) {
        store.reset(new Store);
        if (!store->openFile(key, error))
            return nullptr;
        stores.byPath[key] = store;
        store->m_registered = true;
    }
    for (const EntityDescription &entity : entities) {
        if (!store->declareEntity(entity, error))
            return nullptr;
    }
    return store;
}

Store::~Store()
{
    // The cached statements belong to the store and go before the connection. A statement pointer
    // taken from the cache is dead from here on.
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    if (m_db)
        sqlite3_close_v2(m_db);
    // A store whose openFile failed was never registered, and open() still holds the registry
    // mutex while dropping it, so the lock below must not be reached.
    if (!m_registered)
        return;
    OpenStores &stores = openStores();
    QMutexLocker registry(&stores.mutex);
    // Another thread may have opened the same file again since the last reference went. Its entry
    // is then not expired and must stay.
    if (auto it = stores.byPath.find(m_path); it != stores.byPath.end() && it->second.expired())
        stores.byPath.erase(it);
}

bool Store::openFile(const QString &path, QString *error)
{
    m_path = path;
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("cannot open store %1: %2").arg(path, why);
        // Statements may already be cached here. sqlite3_close_v2 accepts that and frees the
        // connection once the destructor has finalized them; the null pointer prevents a second
        // close.
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        return false;
    };
    // NOMUTEX turns off SQLite's own locking of the connection, so calls from several threads rely
    // on m_lock.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc)));
    // Waits up to 5 seconds for a lock held by another connection, such as one in another process,
    // before reporting busy.
    sqlite3_busy_timeout(m_db, 5000);
    sqlite3_extended_result_codes(m_db, 1);
    QString why;
    // The journal mode query is the first read of the file: a foreign file fails here.
    if (!exec(QStringLiteral("PRAGMA journal_mode=WAL"), &why) || !exec(QStringLiteral("PRAGMA synchronous=NORMAL"), &why)
        || !exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (key TEXT PRIMARY KEY, value TEXT)")
                     .arg(quoteIdentifier(kMetadataTable)),
                 &why))
        return fail(why);

    sqlite3_stmt *select = cachedStatement(
        QStringLiteral("SELECT value FROM %1 WHERE key = 'uuid'").arg(quoteIdentifier(kMetadataTable)), &why);
    if (!select)
        return fail(why);
    {
        StoreStatement s(select);
        if (s.step() == SQLITE_ROW)
            m_uuid = s.columnAsIs(0).toString();
    }
    // Covers both a new file without a uuid row and a stored text that does not parse. From then
    // on the file keeps this uuid, which object ids carry.
    if (QUuid(m_uuid).isNull()) {
        m_uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        sqlite3_stmt *insert = cachedStatement(
            QStringLiteral("INSERT OR REPLACE INTO %1 (key, value) VALUES ('uuid', ?)").arg(quoteIdentifier(kMetadataTable)),
            &why);
        if (!insert)
            return fail(why);
        StoreStatement s(insert);
        s.bind(1, m_uuid, AttributeType::String);
        if (s.step() != SQLITE_DONE)
            return fail(lastError());
    }
    return true;
}

// Repeating a known declaration returns without a transaction. Attributes are compared by
// position, so a mere change of order also goes through migrate and replaces the known
// description.
bool Store::declareEntity(const EntityDescription &entity, QString *error)
{
    if (!entity.isValid(error))
        return false;
    std::lock_guard guard(m_lock);
    if (auto it = m_entities.constFind(entity.name); it != m_entities.constEnd()) {
        bool same = it->attributes.size() == entity.attributes.size();
        for (int i = 0; same && i < entity.attributes.size(); ++i)
            same = it->attributes[i].name == entity.attributes[i].name && it->attributes[i].type == entity.attributes[i].type
                   && it->attributes[i].indexed == entity.attributes[i].indexed
                   && it->attributes[i].defaultValue == entity.attributes[i].defaultValue;
        same = same && it->indexes == entity.indexes && it->retiredIndexes == entity.retiredIndexes;
        if (same)
            return true;
    }
    if (!migrate(entity, error))
        return false;
    // Reached only after the commit, so a failed migration leaves the earlier description in
    // force.
    m_entities.insert(entity.name, entity);
    return true;
}

bool Store::migrate(const EntityDescription &entity, QString *error)
{
    const QString table = quoteIdentifier(entity.name);
    // Takes the write lock before anything is read or changed. It fails if a transaction is
    // already open on this connection.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    // Passes no error pointer, so the text of the first failure survives the ROLLBACK.
    auto rollback = [&] {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    // AUTOINCREMENT keeps the key of a deleted row from being given out again, so an old object id
    // cannot come to mean a newer record.
    QStringList columns{QStringLiteral("pk INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const AttributeDescription &a : entity.attributes)
        columns << quoteIdentifier(a.name) + QLatin1Char(' ') + columnType(a.type);
    if (!exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns.join(QStringLiteral(", "))), error))
        return rollback();

    QSet<QString> existing;
    {
        QString why;
        // Here the table name is a bound value, not an identifier, hence no quoting. Names are
        // lowered because SQLite compares column names without regard to case.
        sqlite3_stmt *info = cachedStatement(QStringLiteral("SELECT name FROM pragma_table_info(?)"), &why);
        if (!info) {
            if (error)
                *error = why;
            return rollback();
        }
        StoreStatement s(info);
        s.bind(1, entity.name, AttributeType::String);
        while (s.step() == SQLITE_ROW)
            existing.insert(s.columnAsIs(0).toString().toLower());
    }
    for (const AttributeDescription &a : entity.attributes) {
        if (existing.contains(a.name.toLower()))
            continue;
        qCInfo(lcStore).noquote() << "adding attribute" << a.name << "to" << entity.name << "in" << m_path;
        if (!exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, quoteIdentifier(a.name), columnType(a.type)), error))
            return rollback();
        // ADD COLUMN leaves NULL in the existing rows. column() would show the default anyway, but
        // predicates and sorting run in SQL and would see the NULL.
        if (a.defaultValue.isValid()) {
            QString why;
            sqlite3_stmt *fill = cachedStatement(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, quoteIdentifier(a.name)), &why);
            if (!fill) {
                if (error)
                    *error = why;
                return rollback();
            }
            StoreStatement s(fill);
            s.bind(1, a.defaultValue, a.type);
            if (s.step() != SQLITE_DONE) {
                if (error)
                    *error = lastError();
                return rollback();
            }
        }
    }
    for (const AttributeDescription &a : entity.attributes) {
        if (!a.indexed)
            continue;
        const QString index = quoteIdentifier(entity.name + QLatin1Char('_') + a.name + QLatin1String("_index"));
        if (!exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(index, table, quoteIdentifier(a.name)), error))
            return rollback();
    }
    // IF NOT EXISTS looks at the name alone: an index with changed keys needs a new name, with the
    // old one listed as retired.
    for (const IndexDescription &index : entity.indexes) {
        QStringList keys;
        for (const QString &key : index.attributes)
            keys << quoteIdentifier(key);
        if (!exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                      .arg(quoteIdentifier(index.name), table, keys.join(QStringLiteral(", "))),
                  error))
            return rollback();
    }
    // The new indexes are in place before the old ones go.
    for (const QString &retired : entity.retiredIndexes) {
        if (!exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoteIdentifier(retired)), error))
            return rollback();
    }
    // A COMMIT that fails can leave the transaction open, so it is rolled back too; the result is
    // then false.
    return exec(QStringLiteral("COMMIT"), error) || rollback();
}

// Returns a copy, so the caller can use it after the lock is released.
std::optional<EntityDescription> Store::entity(const QString &name) const
{
    std::lock_guard guard(m_lock);
    if (auto it = m_entities.constFind(name); it != m_entities.constEnd())
        return *it;
    return std::nullopt;
}

bool Store::exec(const QString &sql, QString *error)
{
    std::lock_guard guard(m_lock);
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    if (error)
        *error = QStringLiteral("%1 (%2)").arg(message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)), sql);
    sqlite3_free(message);
    return false;
}

// The store keeps ownership, so callers must not finalize the result. A statement not yet stepped
// counts as idle, so a later call may drop it: use one before asking for the next.
sqlite3_stmt *Store::cachedStatement(const QString &sql, QString *error)
{
    std::lock_guard guard(m_lock);
    if (sqlite3_stmt *cached = m_statements.value(sql))
        return cached;
    // Texts with variable parts (IN lists) could grow the cache without end; idle statements
    // are dropped once it is large. A statement being stepped is never dropped.
    if (m_statements.size() >= 256) {
        // erase() already returns the next position, so the iterator is advanced by hand only when
        // a busy statement is kept.
        for (auto it = m_statements.begin(); it != m_statements.end();) {
            if (!sqlite3_stmt_busy(it.value())) {
                sqlite3_finalize(it.value());
                it = m_statements.erase(it);
            } else {
                ++it;
            }
        }
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("%1 (%2)").arg(lastError(), sql);
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.insert(sql, statement);
    return statement;
}

// Describes the latest failed call on the connection, so it must be read before a ROLLBACK or
// other call replaces it.
QString Store::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no connection");
}

// The pk column is SQLite's rowid, so this is the new record's key. Read it right after the
// insert, under the same lock.
qint64 Store::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace platform
