#include "Messaging/Chat/Recent/RecentChatsQuery.h"

#include "Messaging/Store/LocalMessageManager.h"
#include "Platform/Store/Store.h"
#include "Platform/Store/StoreStatement.h"

#include <QHash>
#include <QSet>

#include <mutex>

namespace {

using Conversation = QPair<qint64, qint64>; // receiver type, chatter id

// One pass over the index groups the conversations with their newest time; per group one
// seek down the same index finds the newest row (of equal times the one stored last). A
// window over every row would sort the whole table instead, several times slower.
const char *const kNewestSql =
    "SELECT (SELECT x.pk FROM \"DBMessage\" x WHERE x.receiverType = g.receiverType AND x.chatterID = g.chatterID"
    "  ORDER BY x.time DESC, x.pk DESC LIMIT 1) AS newest, g.receiverType, g.chatterID"
    " FROM (SELECT receiverType, chatterID, MAX(time) AS t FROM \"DBMessage\" GROUP BY receiverType, chatterID) g"
    " ORDER BY g.t DESC, newest DESC";
// Received (direction 1) and unread (status 0), as LocalMessageManager counts them.
const char *const kUnreadSql = "SELECT receiverType, chatterID, COUNT(*) FROM \"DBMessage\""
                               " WHERE status = 0 AND direction = 1 GROUP BY receiverType, chatterID";
const char *const kIndexSql = "CREATE INDEX IF NOT EXISTS \"DBMessage_recent_index\""
                              " ON \"DBMessage\" (receiverType, chatterID, time, status)";

} // namespace

bool RecentChatsQuery::ensureIndex()
{
    const platform::StorePtr store = m_messages.persistentStoreCoordinator();
    if (!store)
        return false;
    // Once per store file; CREATE INDEX IF NOT EXISTS is cheap but takes the write lock.
    static std::mutex guard;
    static QSet<QString> indexed;
    std::lock_guard lock(guard);
    if (indexed.contains(store->uuid()))
        return true;
    if (!store->exec(QString::fromLatin1(kIndexSql)))
        return false;
    indexed.insert(store->uuid());
    return true;
}

std::optional<QList<RecentChat>> RecentChatsQuery::load()
{
    if (!m_messages.isStoreAvailable())
        return std::nullopt;
    // The entity is declared with the first manager; an empty store has no table before it.
    auto storeLock = m_messages.lockStore();
    const platform::StorePtr store = m_messages.persistentStoreCoordinator();
    if (!store || !store->entity(QString::fromLatin1(LocalMessageManager::kEntityName)) || !ensureIndex())
        return std::nullopt;

    QHash<Conversation, qint64> unread;
    {
        QString error;
        sqlite3_stmt *statement = store->cachedStatement(QString::fromLatin1(kUnreadSql), &error);
        if (!statement)
            return std::nullopt;
        platform::StoreStatement rows(statement);
        while (rows.step() == SQLITE_ROW)
            unread.insert({rows.columnInt64(0), rows.columnInt64(1)}, rows.columnInt64(2));
    }

    struct Newest
    {
        qint64 key;
        Conversation conversation;
    };
    QList<Newest> newest;
    {
        QString error;
        sqlite3_stmt *statement = store->cachedStatement(QString::fromLatin1(kNewestSql), &error);
        if (!statement)
            return std::nullopt;
        platform::StoreStatement rows(statement);
        int step;
        while ((step = rows.step()) == SQLITE_ROW)
            newest.append({rows.columnInt64(0), {rows.columnInt64(1), rows.columnInt64(2)}});
        if (step != SQLITE_DONE)
            return std::nullopt;
    }

    const platform::StoreContextPtr context = m_messages.context();
    const QString entity = QString::fromLatin1(LocalMessageManager::kEntityName);
    QList<RecentChat> out;
    out.reserve(newest.size());
    for (const Newest &row : newest) {
        const platform::ManagedObjectPtr record =
            context->existingObjectWithID(platform::ObjectId(store->uuid(), entity, row.key, false));
        if (KorvaIMMessagePtr message = m_messages.messageForDbMessage(record))
            out.append({message, unread.value(row.conversation)});
    }
    return out;
}
