/*
 * Reads and writes the colour pool as rows of one entity in the user store. Opening declares the
 * entity and then takes a context, which the object keeps for its loads and saves. A save replaces
 * the whole set of rows instead of matching old against new, so the list passed in has to be
 * complete.
 */
#include "Tracks/Services/Colors/StoredTrackColorInfoStore.h"

#include "Core/DataBase/DataBaseManager.h"

#include <mutex>

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;

namespace {

const QString kEntity = QString::fromLatin1(StoredTrackColorInfoStore::kEntityName);

} // namespace

void StoredTrackColorInfoStore::declareEntity()
{
    // open() comes through here each time; the flag keeps the entity from being declared twice,
    // also when threads race.
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(DataBaseManager::UserStore,
                                       {kEntity,
                                        {{QStringLiteral("key"), AttributeType::String, {}, false},
                                         {QStringLiteral("colorHex"), AttributeType::String, {}, false},
                                         {QStringLiteral("trackUrl"), AttributeType::String, {}, true}}});
    });
}

std::shared_ptr<StoredTrackColorInfoStore> StoredTrackColorInfoStore::open()
{
    // The declaration has to come before the context is requested, so that the store knows the
    // entity when it is opened.
    declareEntity();
    platform::StoreContextPtr context = DataBaseManager::managedObjectContextWithType(DataBaseManager::UserStore);
    if (!context)
        return nullptr;
    return std::make_shared<StoredTrackColorInfoStore>(std::move(context));
}

QList<TrackColorInfo> StoredTrackColorInfoStore::loadEntries()
{
    // A failed fetch gives the same empty list as an empty entity; callers cannot tell the two
    // apart.
    const auto rows = m_context->executeFetchRequest(FetchRequest(kEntity));
    QList<TrackColorInfo> entries;
    if (!rows)
        return entries;
    for (const ManagedObjectPtr &row : *rows) {
        entries.append({row->value(QStringLiteral("key")).toString(), row->value(QStringLiteral("trackUrl")).toString(),
                        row->value(QStringLiteral("colorHex")).toString()});
    }
    return entries;
}

bool StoredTrackColorInfoStore::saveEntries(const QList<TrackColorInfo> &entries, QString *error)
{
    // The store's lock is held from the fetch to the save, so that other code taking it cannot
    // change the rows between reading the old ones and writing the new.
    std::lock_guard lock(m_context->store()->lock());
    const auto rows = m_context->executeFetchRequest(FetchRequest(kEntity), error);
    if (!rows)
        return false;
    // All old rows go, so an entry missing from the list is deleted by the save. Nothing compares
    // keys: two entries with one key become two rows.
    for (const ManagedObjectPtr &row : *rows)
        m_context->deleteObject(row);
    for (const TrackColorInfo &entry : entries) {
        ManagedObjectPtr row = m_context->insertNewObject(kEntity);
        if (!row)
            return false;
        row->setValue(QStringLiteral("key"), entry.key);
        row->setValue(QStringLiteral("colorHex"), entry.colorHex);
        row->setValue(QStringLiteral("trackUrl"), entry.trackUrl);
    }
    // Deletions and insertions reach the store together here; until then they exist only in the
    // context.
    if (m_context->save(error))
        return true;
    // Start the next save from the stored rows again rather than from half-applied changes.
    m_context = platform::StoreContext::create(m_context->store());
    return false;
}
