/*
 * Tracks records in memory against one store and turns requests into SQL. New, changed and deleted
 * records wait in three lists until save() writes them in one transaction or rollback() discards
 * them. Fetches, dictionary requests and counts go through runQuery, which first replays the
 * waiting changes inside a savepoint, so results include unsaved work. objectForRow maps rows to
 * records through a registry of weak pointers, so a row that is still held somewhere comes back as
 * the same object.
 */
#include "Platform/Store/StoreContext.h"

#include "Platform/Store/StoreStatement.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QSet>

namespace platform {

namespace {

// While a fetch replays pending inserts they take keys above every real row, so they sort
// after the stored rows in insertion order, as they will once saved.
constexpr qint64 kPendingKeyBase = qint64(1) << 62;

// Gives a full fetch the same list of positions that a partial fetch builds, so both use one
// reading path.
QList<qsizetype> allColumns(const EntityDescription &entity)
{
    QList<qsizetype> columns;
    columns.reserve(entity.attributes.size());
    for (qsizetype i = 0; i < entity.attributes.size(); ++i)
        columns << i;
    return columns;
}

// The key, then the attributes at these positions.
QString selectColumns(const EntityDescription &entity, const QList<qsizetype> &columns)
{
    // The key is always result column 0, so the attribute at place c of the list is read from
    // column c + 1. objectForRow and readUnreadValues depend on this.
    QStringList names{QStringLiteral("pk")};
    for (qsizetype i : columns)
        names << quoteIdentifier(entity.attributes[i].name);
    return names.join(QStringLiteral(", "));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// ORDER BY terms; every key must be an attribute.
bool orderBy(const EntityDescription &entity, const QList<SortDescriptor> &sorts, bool grouped,
             const QStringList &groupKeys, QStringList &terms, QString *error)
{
    // Keys go into the SQL as identifiers and cannot be bound, so each is checked against the
    // entity first.
    for (const SortDescriptor &sort : sorts) {
        if (!entity.attribute(sort.key)) {
            setError(error, QStringLiteral("cannot sort %1 by unknown key \"%2\"").arg(entity.name, sort.key));
            return false;
        }
        // Grouped by album, a descending sort on date becomes MAX(date) DESC, while a sort on
        // album itself keeps the bare column.
        QString term = quoteIdentifier(sort.key);
        // A grouped row takes its order from the earliest (or latest) member of its group.
        if (grouped && !groupKeys.contains(sort.key))
            term = (sort.ascending ? QStringLiteral("MIN(") : QStringLiteral("MAX(")) + term + QLatin1Char(')');
        terms << term + (sort.ascending ? QLatin1String(" ASC") : QLatin1String(" DESC"));
    }
    return true;
}

} // namespace

std::shared_ptr<StoreContext> StoreContext::create(StorePtr store)
{
    if (!store)
        return nullptr;
    return std::shared_ptr<StoreContext>(new StoreContext(std::move(store)));
}

// Gives callers a context to work with when there is no store: fetches and saves fail with this
// reason and inserts return null.
std::shared_ptr<StoreContext> StoreContext::unavailable(const QString &reason)
{
    std::shared_ptr<StoreContext> context(new StoreContext(nullptr));
    context->m_unavailableReason = reason.isEmpty() ? QStringLiteral("the store is not open") : reason;
    return context;
}

// Fails either because there is no store or because the entity was never declared to it; the error
// text tells which.
std::optional<EntityDescription> StoreContext::entityFor(const QString &name, QString *error) const
{
    if (!m_store) {
        setError(error, m_unavailableReason);
        return std::nullopt;
    }
    auto entity = m_store->entity(name);
    if (!entity)
        setError(error, QStringLiteral("the store %1 has no entity \"%2\"").arg(m_store->path(), name));
    return entity;
}

ManagedObjectPtr StoreContext::insertNewObject(const QString &entityName)
{
    if (!m_store)
        return nullptr; // told once, where the store failed to open
    QString error;
    const auto entity = entityFor(entityName, &error);
    if (!entity) {
        qCWarningRepeated(lcStore).noquote() << error;
        return nullptr;
    }
    // Rises with each insert and is unique within this context only. The replay adds it to
    // kPendingKeyBase, so insertion order becomes key order.
    const qint64 key = m_nextTemporaryKey++;
    // The record holds the context weakly, so a record kept by a caller does not keep the context
    // alive.
    auto object = std::make_shared<ManagedObject>(*entity, ObjectId(m_store->uuid(), entity->name, key, true),
                                                  weak_from_this());
    object->m_inserted = true;
    // The list owns the record until save or rollback, even if the caller drops it, and its order
    // is the order of the INSERTs.
    m_inserted.append(object);
    m_insertedByTemp.insert(key, object);
    return object;
}

void StoreContext::deleteObject(const ManagedObjectPtr &object)
{
    // Null, already deleted and foreign records are ignored. So are inserts undone by rollback(),
    // which have lost their context.
    if (!object || object->m_deleted || object->m_context.lock().get() != this)
        return;
    object->m_deleted = true;
    // A record that was never saved has no row to delete; forgetting the insert is enough.
    if (object->m_inserted) {
        m_inserted.removeOne(object);
        m_insertedByTemp.remove(object->m_id.key());
        return;
    }
    // The record may also sit in m_updated; applyPendingChanges skips it there because m_deleted
    // is set.
    m_deleted.append(object);
}

// The caller has a raw pointer, so the registry supplies the owning one. The registry itself is
// weak: it is the entry in m_updated that keeps a changed record, and its unsaved values, alive.
void StoreContext::markUpdated(ManagedObject *object)
{
    const ManagedObjectPtr strong = m_registry.value(object->entityName()).value(object->m_id.key()).lock();
    if (strong)
        m_updated.append(strong);
}

bool StoreContext::hasChanges() const
{
    if (!m_inserted.isEmpty() || !m_deleted.isEmpty())
        return true;
    // Being in m_updated is not enough; the record must still report a change.
    for (const ManagedObjectPtr &object : m_updated) {
        if (object->isUpdated())
            return true;
    }
    return false;
}

// Writes inserts, then updates, then deletes, and stops at the first failure with the earlier ones
// already applied. The caller must therefore have a transaction or savepoint open and undo it.
// Neither the records nor the lists are altered, so a replay can be repeated before each query.
bool StoreContext::applyPendingChanges(bool temporaryKeys, QList<qint64> *newKeys, QString *error)
{
    QHash<QString, QString> insertSql; // one text per entity, however many records
    for (const ManagedObjectPtr &object : std::as_const(m_inserted)) {
        const EntityDescription &entity = object->m_entity;
        QString &sql = insertSql[entity.name];
        if (sql.isEmpty()) {
            QStringList columns, marks;
            if (temporaryKeys) {
                columns << QStringLiteral("pk");
                marks << QStringLiteral("?");
            }
            for (const AttributeDescription &a : entity.attributes) {
                columns << quoteIdentifier(a.name);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(entity.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        StoreStatement s(m_store->cachedStatement(sql, error));
        if (!s.isValid())
            return false;
        int index = 1;
        // In a replay the key is given: temporary key 3 is stored as 2^62 + 3, which objectForRow
        // turns back into 3. In a save the pk column is left out and SQLite assigns the key.
        if (temporaryKeys)
            s.bind(index++, kPendingKeyBase + object->m_id.key(), AttributeType::Integer);
        for (qsizetype i = 0; i < entity.attributes.size(); ++i)
            s.bind(index++, object->m_values[i], entity.attributes[i].type);
        if (s.step() != SQLITE_DONE) {
            setError(error, m_store->lastError());
            return false;
        }
        // Keys are appended in the order of m_inserted; save() pairs the two by position.
        if (newKeys)
            newKeys->append(m_store->lastInsertRowId());
    }
    // A batch of records of one entity usually changes the same attributes: their text is
    // made once.
    QString sql;
    QStringList sqlColumns, changedNames;
    QList<qsizetype> changed;
    for (const ManagedObjectPtr &object : std::as_const(m_updated)) {
        // Updating a row that is deleted further down would be wasted work, and a record without
        // changes would give an empty SET list.
        if (object->m_deleted || !object->isUpdated())
            continue;
        const EntityDescription &entity = object->m_entity;
        changed.clear();
        changedNames.clear();
        // The entity name comes first so that two entities changing attributes of the same name do
        // not share an UPDATE text.
        changedNames << entity.name;
        for (qsizetype i = 0; i < entity.attributes.size(); ++i) {
            if (object->isChanged(i)) {
                changed << i;
                changedNames << entity.attributes[i].name;
            }
        }
        if (sql.isEmpty() || changedNames != sqlColumns) {
            QStringList sets;
            for (qsizetype i : std::as_const(changed))
                sets << quoteIdentifier(entity.attributes[i].name) + QLatin1String(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE pk = ?").arg(quoteIdentifier(entity.name), sets.join(QStringLiteral(", ")));
            sqlColumns = changedNames;
        }
        StoreStatement s(m_store->cachedStatement(sql, error));
        if (!s.isValid())
            return false;
        // Values take the marks in the order of the SET list and the key takes the last: with two
        // changed attributes they are 1 and 2, and the key is 3.
        int index = 1;
        for (qsizetype i : std::as_const(changed))
            s.bind(index++, object->m_values[i], entity.attributes[i].type);
        s.bind(index, object->m_id.key(), AttributeType::Integer);
        if (s.step() != SQLITE_DONE) {
            setError(error, m_store->lastError());
            return false;
        }
    }
    for (const ManagedObjectPtr &object : std::as_const(m_deleted)) {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE pk = ?").arg(quoteIdentifier(object->entityName()));
        StoreStatement s(m_store->cachedStatement(sql, error));
        if (!s.isValid())
            return false;
        s.bind(1, object->m_id.key(), AttributeType::Integer);
        if (s.step() != SQLITE_DONE) {
            setError(error, m_store->lastError());
            return false;
        }
    }
    return true;
}

// Undoes the pending changes in memory only and returns the affected records, each once. An open
// transaction must be rolled back in the file beforehand, since the changed values are read again
// from there.
QList<ManagedObjectPtr> StoreContext::rollback()
{
    QList<ManagedObjectPtr> touched;
    QSet<const ManagedObject *> seen;
    for (const ManagedObjectPtr &object : std::as_const(m_inserted)) {
        // An undone insert has no row to return to: it counts as deleted and is cut off from the
        // context, so later calls with it are ignored.
        object->m_deleted = true;
        object->m_context.reset();
        object->setModelObject({});
        touched.append(object);
    }
    m_inserted.clear();
    m_insertedByTemp.clear();
    for (const ManagedObjectPtr &object : std::as_const(m_updated)) {
        if (!object->isUpdated())
            continue;
        // The changed attributes are read again from the row; one that cannot be read now is
        // left unread and read when first asked for.
        QList<qsizetype> changed;
        for (qsizetype i = 0; i < object->m_entity.attributes.size(); ++i) {
            if (object->isChanged(i)) {
                changed << i;
                // The default replaces the discarded value first, so that the unsaved value does
                // not stay behind if the read below fails.
                object->m_values[i] = object->m_entity.attributes[i].defaultValue;
                object->setRead(i, false);
            }
        }
        // The change marks go before the read, and the attributes are already marked unread, so
        // readUnreadValues picks them up.
        object->clearChanges();
        if (readUnreadValues(*object)) {
            for (qsizetype i : std::as_const(changed))
                object->setRead(i, true);
        }
        object->setModelObject({});
        touched.append(object);
        seen.insert(object.get());
    }
    m_updated.clear();
    for (const ManagedObjectPtr &object : std::as_const(m_deleted)) {
        object->m_deleted = false;
        object->setModelObject({});
        // A record that was changed and then deleted is in both lists; it was already added above.
        if (!seen.contains(object.get()))
            touched.append(object);
    }
    m_deleted.clear();
    return touched;
}

// All or nothing, in the file and in memory. A failed save also discards the pending changes, so
// calling it again does not retry them; rolledBack receives the records that were reset.
bool StoreContext::save(QString *error, QList<ManagedObjectPtr> *rolledBack)
{
    if (!m_store) {
        setError(error, m_unavailableReason);
        return false;
    }
    // Entries whose changes have gone away are dropped here, which releases the records they kept
    // alive. No transaction is opened.
    if (!hasChanges()) {
        m_updated.clear();
        return true;
    }
    // Other contexts may share the connection. Holding the lock to the end keeps their statements
    // out of this transaction and keeps each lastInsertRowId with its own insert.
    std::lock_guard guard(m_store->lock());
    QString why;
    QList<qint64> newKeys;
    // Asks for the write lock at once, so a busy file is noticed before any change is written.
    if (!m_store->exec(QStringLiteral("BEGIN IMMEDIATE"), &why)) {
        setError(error, why);
        const QList<ManagedObjectPtr> touched = rollback();
        if (rolledBack)
            *rolledBack = touched;
        return false;
    }
    if (!applyPendingChanges(false, &newKeys, &why) || !m_store->exec(QStringLiteral("COMMIT"), &why)) {
        // Has to come before rollback(), which reads rows again and must see the committed values.
        // The error text is already in why.
        m_store->exec(QStringLiteral("ROLLBACK"));
        setError(error, why);
        const QList<ManagedObjectPtr> touched = rollback();
        if (rolledBack)
            *rolledBack = touched;
        return false;
    }
    // Ids change only after the commit, so a failed save never shows a permanent id. Registering
    // the record lets later fetches of its row return this same object.
    for (int i = 0; i < m_inserted.size(); ++i) {
        const ManagedObjectPtr &object = m_inserted[i];
        object->m_id = ObjectId(m_store->uuid(), object->entityName(), newKeys.value(i), false);
        object->m_inserted = false;
        object->clearChanges();
        m_registry[object->entityName()].insert(object->m_id.key(), object);
    }
    for (const ManagedObjectPtr &object : std::as_const(m_updated))
        object->clearChanges();
    // The record keeps its deleted mark, but lookups by key no longer find it.
    for (const ManagedObjectPtr &object : std::as_const(m_deleted))
        m_registry[object->entityName()].remove(object->m_id.key());
    m_inserted.clear();
    m_insertedByTemp.clear();
    m_updated.clear();
    m_deleted.clear();
    return true;
}

// Runs one SELECT and hands each row to onRow while the store is locked. A row is valid only
// during that call, so onRow must take its values at once. Rows may have been handed over before a
// failure, so callers drop their results when this returns false.
template <class RowFn>
bool StoreContext::runQuery(const QString &sql, const QList<Predicate::Binding> &bindings, bool replay, RowFn &&onRow,
                            QString *error)
{
    std::lock_guard guard(m_store->lock());
    // Pending changes are applied inside a savepoint that is rolled back after the query, so
    // the query sees this context's view and nobody else ever does.
    replay = replay && hasChanges();
    // Without pending changes the query runs directly, which avoids writing to the file just to
    // read it.
    if (replay) {
        if (!m_store->exec(QStringLiteral("SAVEPOINT pendari_pending"), error))
            return false;
        if (!applyPendingChanges(true, nullptr, error)) {
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it.
            // Without the second step the transaction would stay open and the next BEGIN would
            // fail.
            m_store->exec(QStringLiteral("ROLLBACK TO pendari_pending"));
            m_store->exec(QStringLiteral("RELEASE pendari_pending"));
            return false;
        }
    }
    bool ok = true;
    {
        StoreStatement s(m_store->cachedStatement(sql, error));
        ok = s.isValid() && s.bindAll(bindings);
        if (ok) {
            int rc;
            while ((rc = s.step()) == SQLITE_ROW)
                onRow(s);
            if (rc != SQLITE_DONE) {
                // The text must be taken here, before the savepoint is rolled back and later calls
                // replace it.
                setError(error, m_store->lastError());
                ok = false;
            }
        }
    }
    if (replay) {
        // Runs after success and failure alike, so that replayed rows never reach a commit. It
        // also restores the AUTOINCREMENT counter that the very high keys had raised.
        m_store->exec(QStringLiteral("ROLLBACK TO pendari_pending"));
        m_store->exec(QStringLiteral("RELEASE pendari_pending"));
    }
    return ok;
}

// Turns a row into its record: a pending insert by its temporary key, a held record through the
// registry, otherwise a new one. columns must be the list that the SELECT was built from.
ManagedObjectPtr StoreContext::objectForRow(const EntityDescription &entity, const StoreStatement &row, bool replaying,
                                            const QList<qsizetype> &columns)
{
    const qint64 key = row.columnInt64(0);
    if (key >= kPendingKeyBase)
        return replaying ? m_insertedByTemp.value(key - kPendingKeyBase) : nullptr;
    // A reference, because a new record is added to the same inner map below.
    auto &byKey = m_registry[entity.name];
    ManagedObjectPtr object = byKey.value(key).lock();
    if (!object) {
        object = std::make_shared<ManagedObject>(entity, ObjectId(m_store->uuid(), entity.name, key, false),
                                                 weak_from_this());
        // A partial fetch leaves gaps. The new record starts with its attributes marked unread,
        // and the loop below marks those the row brings. A record already held keeps what it has
        // read before.
        if (columns.size() < entity.attributes.size()) {
            for (qsizetype i = 0; i < entity.attributes.size(); ++i)
                object->setRead(i, false);
        }
        byKey.insert(key, object);
        // The weak entries of dropped records would pile up, so after 1024, 2048 and so on new
        // registrations the expired ones are swept out.
        if (++m_registrations % 1024 == 0) {
            for (auto &map : m_registry)
                map.removeIf([](const auto &entry) { return entry.value().expired(); });
        }
    }
    // Values changed here and not yet saved win over the stored ones.
    const EntityDescription &known = object->m_entity;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const qsizetype i = columns[c];
        const AttributeDescription &a = entity.attributes[i];
        // Records of one store share the entity's attribute order; any other is looked up.
        const qsizetype at = i < known.attributes.size() && known.attributes[i].name == a.name ? i : known.indexOfAttribute(a.name);
        // A fetch also refreshes a record already held, apart from its unsaved changes. The
        // position is -1 when the record's own description lacks the attribute, which is then
        // passed over.
        if (at >= 0 && !object->isChanged(at)) {
            object->m_values[at] = row.column(int(c + 1), a);
            object->setRead(at, true);
        }
    }
    return object;
}

// Fills the gaps that a partial fetch left, all in one query. It sets no read marks itself;
// rollback(), for one, does so after success. A pending insert has no row yet, so the result is
// false.
bool StoreContext::readUnreadValues(const ManagedObject &object)
{
    if (!m_store || object.m_inserted)
        return false;
    const EntityDescription &entity = object.m_entity;
    QList<qsizetype> unread;
    for (qsizetype i = 0; i < entity.attributes.size(); ++i) {
        if (object.isUnread(i))
            unread << i;
    }
    if (unread.isEmpty())
        return true;
    // Asks without replay: what is wanted is the stored row, and the pending changes need not be
    // written for it.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE pk = ?").arg(selectColumns(entity, unread), quoteIdentifier(entity.name));
    QString error;
    const bool ok = runQuery(sql, {{object.m_id.key(), AttributeType::Integer}}, false, [&](const StoreStatement &row) {
        for (qsizetype c = 0; c < unread.size(); ++c)
            object.m_values[unread[c]] = row.column(int(c + 1), entity.attributes[unread[c]]);
    }, &error);
    if (!ok)
        qCWarningRepeated(lcStore).noquote() << error;
    return ok;
}

// An empty list means that nothing matched; nullopt means that the request was invalid or the
// query failed.
std::optional<QList<ManagedObjectPtr>> StoreContext::executeFetchRequest(const FetchRequest &request, QString *error)
{
    const auto entity = entityFor(request.entityName(), error);
    if (!entity)
        return std::nullopt;
    QString where;
    QList<Predicate::Binding> bindings;
    if (!request.predicate().toSql(*entity, where, bindings, error))
        return std::nullopt;
    QStringList terms;
    if (!orderBy(*entity, request.sortDescriptors(), false, {}, terms, error))
        return std::nullopt;
    // Named attributes only: the records read the others when they are first asked for.
    QList<qsizetype> columns;
    for (const FetchRequest::Property &property : request.propertiesToFetch()) {
        // Computed expressions belong to no attribute of a record, so they end up at -1 and are
        // refused like unknown names.
        const QString *name = std::get_if<QString>(&property);
        const qsizetype i = name ? entity->indexOfAttribute(*name) : -1;
        if (i < 0) {
            setError(error, QStringLiteral("records of %1 cannot be fetched with \"%2\"")
                                .arg(entity->name, name ? *name : std::get<ExpressionDescription>(property).name));
            return std::nullopt;
        }
        // An attribute named twice is read once.
        if (!columns.contains(i))
            columns << i;
    }
    if (columns.isEmpty())
        columns = allColumns(*entity);
    // Store order breaks ties and orders unsorted fetches. Ties follow the direction of the
    // last key, so a descending fetch walks the key's index backwards instead of sorting.
    const auto sorts = request.sortDescriptors();
    terms << (sorts.isEmpty() || sorts.last().ascending ? QStringLiteral("pk ASC") : QStringLiteral("pk DESC"));
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ? OFFSET ?")
                            .arg(selectColumns(*entity, columns), quoteIdentifier(entity->name), where, terms.join(QStringLiteral(", ")));
    // SQLite takes a negative LIMIT as no limit, so a fetch limit of 0 becomes -1. Limit and
    // offset are appended after the predicate's bindings because their marks come last in the
    // text.
    bindings.append({request.fetchLimit() > 0 ? request.fetchLimit() : -1, AttributeType::Integer});
    bindings.append({request.fetchOffset(), AttributeType::Integer});
    // The same question that runQuery asks, so objectForRow knows whether keys from 2^62 up stand
    // for pending inserts.
    const bool replay = hasChanges();
    QList<ManagedObjectPtr> results;
    const bool ok = runQuery(sql, bindings, true, [&](const StoreStatement &row) {
        if (ManagedObjectPtr object = objectForRow(*entity, row, replay, columns))
            results.append(object);
    }, error);
    if (!ok)
        return std::nullopt;
    return results;
}

// Returns plain values instead of records, so nothing is registered and later changes are not
// tracked. Pending changes still count, as in a record fetch.
std::optional<QList<QVariantMap>> StoreContext::executeDictionaryRequest(const FetchRequest &request, QString *error)
{
    const auto entity = entityFor(request.entityName(), error);
    if (!entity)
        return std::nullopt;
    QStringList columns;
    // Runs in step with columns: result column i is read with entry i. There is no leading key
    // here, so the count starts at 0.
    QList<std::pair<QString, AttributeDescription>> readers; // result name, how to read it
    for (const FetchRequest::Property &property : request.propertiesToFetch()) {
        if (const QString *name = std::get_if<QString>(&property)) {
            const AttributeDescription *a = entity->attribute(*name);
            if (!a) {
                setError(error, QStringLiteral("%1 has no attribute \"%2\"").arg(entity->name, *name));
                return std::nullopt;
            }
            columns << quoteIdentifier(*name);
            readers.append({*name, *a});
            continue;
        }
        const ExpressionDescription &e = std::get<ExpressionDescription>(property);
        // The function name becomes part of the SQL text and cannot be bound, so only these four
        // pass, in upper or lower case.
        static const QStringList functions{QStringLiteral("sum"), QStringLiteral("max"), QStringLiteral("min"),
                                           QStringLiteral("count")};
        const QString function = e.function.toLower();
        if (!functions.contains(function) || !entity->attribute(e.keyPath)) {
            setError(error, QStringLiteral("cannot compute %1 of \"%2\" over %3").arg(e.function, e.keyPath, entity->name));
            return std::nullopt;
        }
        columns << function.toUpper() + QLatin1Char('(') + quoteIdentifier(e.keyPath) + QLatin1Char(')');
        // Read by the type the request declares, not by the attribute's own, and without a
        // default.
        readers.append({e.name, AttributeDescription{e.name, e.resultType, {}, false}});
    }
    if (columns.isEmpty()) {
        setError(error, QStringLiteral("a dictionary fetch of %1 names no property").arg(entity->name));
        return std::nullopt;
    }
    const QStringList groupKeys = request.propertiesToGroupBy();
    for (const QString &key : groupKeys) {
        if (!entity->attribute(key)) {
            setError(error, QStringLiteral("cannot group %1 by unknown key \"%2\"").arg(entity->name, key));
            return std::nullopt;
        }
    }
    QString where;
    QList<Predicate::Binding> bindings;
    if (!request.predicate().toSql(*entity, where, bindings, error))
        return std::nullopt;
    QStringList terms;
    if (!orderBy(*entity, request.sortDescriptors(), !groupKeys.isEmpty(), groupKeys, terms, error))
        return std::nullopt;
    QStringList grouped;
    for (const QString &key : groupKeys)
        grouped << quoteIdentifier(key);
    // DISTINCT is used only for ungrouped requests; with group keys, GROUP BY does the merging.
    QString sql = QStringLiteral("SELECT %1%2 FROM %3 WHERE %4")
                      .arg(request.returnsDistinctResults() && groupKeys.isEmpty() ? QStringLiteral("DISTINCT ") : QString(),
                           columns.join(QStringLiteral(", ")), quoteIdentifier(entity->name), where);
    if (!grouped.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + grouped.join(QStringLiteral(", "));
    // No pk term is added as in a record fetch, so ties and unsorted rows come in whatever order
    // SQLite produces.
    if (!terms.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    bindings.append({request.fetchLimit() > 0 ? request.fetchLimit() : -1, AttributeType::Integer});
    bindings.append({request.fetchOffset(), AttributeType::Integer});

    QList<QVariantMap> results;
    const bool ok = runQuery(sql, bindings, true, [&](const StoreStatement &row) {
        QVariantMap map;
        for (int i = 0; i < readers.size(); ++i) {
            const QVariant value = row.column(i, readers[i].second);
            // A value that is NULL and has no default leaves its name out of the map. A sum over
            // no rows is such a case, while a count gives 0.
            if (value.isValid())
                map.insert(readers[i].first, value);
        }
        results.append(map);
    }, error);
    if (!ok)
        return std::nullopt;
    return results;
}

// Counts matches including pending changes: 10 stored, 2 inserted and 1 deleted, all matching,
// give 11. Limit, offset and sorting of the request are not applied.
std::optional<qint64> StoreContext::countForFetchRequest(const FetchRequest &request, QString *error)
{
    const auto entity = entityFor(request.entityName(), error);
    if (!entity)
        return std::nullopt;
    QString where;
    QList<Predicate::Binding> bindings;
    if (!request.predicate().toSql(*entity, where, bindings, error))
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quoteIdentifier(entity->name), where);
    qint64 count = 0;
    if (!runQuery(sql, bindings, true, [&](const StoreStatement &row) { count = row.columnInt64(0); }, error))
        return std::nullopt;
    return count;
}

// Looks among the pending inserts, then the records held here, and only then in the file. Null
// with the error left untouched means that there is no such record.
ManagedObjectPtr StoreContext::existingObjectWithID(const ObjectId &id, QString *error)
{
    if (!m_store) {
        setError(error, m_unavailableReason);
        return nullptr;
    }
    // Keys are unique only within one file, so an id with another uuid could hit an unrelated row.
    if (id.isNull() || id.storeUuid() != m_store->uuid()) {
        setError(error, QStringLiteral("the id %1 is not of this store").arg(id.uriRepresentation()));
        return nullptr;
    }
    // A temporary id works only while its insert is pending; save() and rollback() both empty this
    // map.
    if (id.isTemporaryID())
        return m_insertedByTemp.value(id.key());
    // A record waiting to be deleted is still registered, and its row still exists in the file, so
    // its mark has to be checked here.
    if (ManagedObjectPtr known = m_registry.value(id.entityName()).value(id.key()).lock())
        return known->m_deleted ? nullptr : known;
    // Not held here, so not changed or deleted here either: the stored row is the truth.
    const auto entity = entityFor(id.entityName(), error);
    if (!entity)
        return nullptr;
    const QList<qsizetype> columns = allColumns(*entity);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE pk = ?").arg(selectColumns(*entity, columns), quoteIdentifier(entity->name));
    ManagedObjectPtr found;
    // The result is not checked: after a failure, or when no row has this key, found is still
    // null, and only a failure sets the error.
    runQuery(sql, {{id.key(), AttributeType::Integer}}, false,
             [&](const StoreStatement &row) { found = objectForRow(*entity, row, false, columns); }, error);
    return found;
}

} // namespace platform
