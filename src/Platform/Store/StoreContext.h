#pragma once

#include "Platform/Store/FetchRequest.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/Store.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform {

// A scratch pad on one store: records fetched through it, and the inserts, changes and
// deletions that the next save writes in one transaction. Fetches see the pending changes
// (a deleted record no longer matches). A context is used by one thread at a time; every
// access to the store holds the store's lock.
class StoreContext : public std::enable_shared_from_this<StoreContext>
{
public:
    static std::shared_ptr<StoreContext> create(StorePtr store);
    // A context on no store, for one that could not be opened: it holds nothing, every fetch
    // and save fails with the reason, and no record can be made in it.
    static std::shared_ptr<StoreContext> unavailable(const QString &reason);

    StorePtr store() const { return m_store; }
    bool isAvailable() const { return m_store != nullptr; }

    // A new record with the declared defaults; null for an entity the store does not know.
    ManagedObjectPtr insertNewObject(const QString &entityName);
    void deleteObject(const ManagedObjectPtr &object);

    std::optional<QList<ManagedObjectPtr>> executeFetchRequest(const FetchRequest &request, QString *error = nullptr);
    // Result type Dictionaries: chosen attributes and aggregates, optionally grouped.
    std::optional<QList<QVariantMap>> executeDictionaryRequest(const FetchRequest &request, QString *error = nullptr);
    std::optional<qint64> countForFetchRequest(const FetchRequest &request, QString *error = nullptr);

    // The record behind a permanent id of this store (or a record inserted here); null when
    // it was deleted or never existed.
    ManagedObjectPtr existingObjectWithID(const ObjectId &id, QString *error = nullptr);

    bool hasChanges() const;
    // Writes every pending change in one transaction. On failure nothing is written and every
    // pending change is rolled back (see rollback), so a refused change never rides along with
    // a later save; `rolledBack`, when given, receives the records that were rolled back.
    [[nodiscard]] bool save(QString *error = nullptr, QList<ManagedObjectPtr> *rolledBack = nullptr);
    // Forgets every pending change: new records leave the context (they read as deleted and no
    // longer resolve), changed records read their stored values again and deleted ones are
    // back. Each of them also drops its model object, which may hold the forgotten values.
    // Returns the records it touched.
    QList<ManagedObjectPtr> rollback();

private:
    friend class ManagedObject;
    explicit StoreContext(StorePtr store) : m_store(std::move(store)) {}

    void markUpdated(ManagedObject *object);
    bool applyPendingChanges(bool temporaryKeys, QList<qint64> *newKeys, QString *error);
    template <class RowFn>
    bool runQuery(const QString &sql, const QList<Predicate::Binding> &bindings, bool replay, RowFn &&onRow,
                  QString *error);
    // The row holds the key, then the attributes at `columns`.
    ManagedObjectPtr objectForRow(const EntityDescription &entity, const class StoreStatement &row, bool replaying,
                                  const QList<qsizetype> &columns);
    // Reads what a partial fetch left out of the record.
    bool readUnreadValues(const ManagedObject &object);
    std::optional<EntityDescription> entityFor(const QString &name, QString *error) const;

    StorePtr m_store;
    QString m_unavailableReason;
    QHash<QString, QHash<qint64, std::weak_ptr<ManagedObject>>> m_registry;
    QList<ManagedObjectPtr> m_inserted;
    QHash<qint64, ManagedObjectPtr> m_insertedByTemp;
    QList<ManagedObjectPtr> m_updated;
    QList<ManagedObjectPtr> m_deleted;
    qint64 m_nextTemporaryKey = 1;
    int m_registrations = 0;
};

using StoreContextPtr = std::shared_ptr<StoreContext>;

} // namespace platform
