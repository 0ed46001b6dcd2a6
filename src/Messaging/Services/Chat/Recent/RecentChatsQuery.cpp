#include "Messaging/Services/Chat/Recent/RecentChatsQuery.h"

#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Store/Store.h"
#include "Platform/Store/StoreStatement.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <mutex>

namespace {

using Conversation = QPair<qint64, qint64>; // receiver type, chatter id

// The conversation index holds (receiverType, chatterID, time, pk) in order, so the last entry
// of a conversation is its newest row (of equal times the one stored last). The walk goes
// down the index from the end, one seek per conversation: the entry just below the one found
// is the newest of the conversation before it, within the receiver type or below it.
const char *const kLastBelowTypeSql =
    "SELECT receiverType, chatterID, time, pk FROM \"DBMessage\" WHERE receiverType < ?"
    " ORDER BY receiverType DESC, chatterID DESC, time DESC, pk DESC LIMIT 1";
const char *const kLastBelowChatterSql =
    "SELECT receiverType, chatterID, time, pk FROM \"DBMessage\" WHERE receiverType = ? AND chatterID < ?"
    " ORDER BY chatterID DESC, time DESC, pk DESC LIMIT 1";
// Received (direction 1) and unread (status 0), as LocalMessageManager counts them; the
// unread index answers it without reading a row.
const char *const kUnreadSql = "SELECT receiverType, chatterID, COUNT(*) FROM \"DBMessage\""
                               " WHERE status = 0 AND direction = 1 GROUP BY receiverType, chatterID";

struct Newest
{
    Conversation conversation;
    std::optional<double> time; // none for a row without a time
    qint64 key = 0;
};

// One step of the walk: the newest row of the conversation below `below` in index order, or
// of the last conversation at all without `below`. False on a store error.
bool lastBelow(platform::Store &store, const std::optional<Conversation> &below, std::optional<Newest> &found)
{
    found.reset();
    auto step = [&](const char *sql, const QList<qint64> &values) {
        QString error;
        platform::StoreStatement rows(store.cachedStatement(QString::fromLatin1(sql), &error));
        if (!rows.isValid())
            return false;
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_int64(rows.handle(), i + 1, values[i]);
        const int rc = rows.step();
        if (rc == SQLITE_ROW) {
            Newest row;
            row.conversation = {rows.columnInt64(0), rows.columnInt64(1)};
            if (sqlite3_column_type(rows.handle(), 2) != SQLITE_NULL)
                row.time = sqlite3_column_double(rows.handle(), 2);
            row.key = rows.columnInt64(3);
            found = row;
        }
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    if (!below)
        return step(kLastBelowTypeSql, {std::numeric_limits<qint64>::max()});
    if (!step(kLastBelowChatterSql, {below->first, below->second}))
        return false;
    return found || step(kLastBelowTypeSql, {below->first});
}

} // namespace

std::optional<QList<RecentChat>> RecentChatsQuery::load()
{
    if (!m_messages.isStoreAvailable())
        return std::nullopt;
    // The entity is declared with the first manager; an empty store has no table before it.
    const platform::StorePtr store = m_messages.persistentStoreCoordinator();
    if (!store || !store->entity(QString::fromLatin1(LocalMessageManager::kEntityName)))
        return std::nullopt;

    QHash<Conversation, qint64> unread;
    QList<Newest> newest;
    QList<platform::ManagedObjectPtr> records;
    const platform::StoreContextPtr context = m_messages.context();
    {
        // Only the reads hold the store (the chat screens wait on it); the messages are made
        // after it is let go. The reads share one read transaction: a statement on its own
        // would take and drop the file's locks each time.
        std::lock_guard storeLock(store->lock());
        if (!store->exec(QStringLiteral("SAVEPOINT recent_chats_read")))
            return std::nullopt;
        const auto release = qScopeGuard([&store] { store->exec(QStringLiteral("RELEASE recent_chats_read")); });
        QString error;
        platform::StoreStatement rows(store->cachedStatement(QString::fromLatin1(kUnreadSql), &error));
        if (!rows.isValid())
            return std::nullopt;
        int step;
        while ((step = rows.step()) == SQLITE_ROW)
            unread.insert({rows.columnInt64(0), rows.columnInt64(1)}, rows.columnInt64(2));
        if (step != SQLITE_DONE)
            return std::nullopt;

        std::optional<Newest> found;
        if (!lastBelow(*store, std::nullopt, found))
            return std::nullopt;
        while (found) {
            newest.append(*found);
            if (!lastBelow(*store, found->conversation, found))
                return std::nullopt;
        }
        // Newest first; a row without a time after every dated one, as the store sorts it.
        std::sort(newest.begin(), newest.end(), [](const Newest &a, const Newest &b) {
            if (a.time != b.time)
                return a.time.value_or(-std::numeric_limits<double>::infinity())
                       > b.time.value_or(-std::numeric_limits<double>::infinity());
            return a.key > b.key;
        });
        const QString entity = QString::fromLatin1(LocalMessageManager::kEntityName);
        records.reserve(newest.size());
        for (const Newest &row : std::as_const(newest))
            records.append(context->existingObjectWithID(platform::ObjectId(store->uuid(), entity, row.key, false)));
    }

    QList<RecentChat> out;
    out.reserve(newest.size());
    for (qsizetype i = 0; i < newest.size(); ++i) {
        if (KorvaIMMessagePtr message = m_messages.messageForDbMessage(records[i]))
            out.append({message, unread.value(newest[i].conversation)});
    }
    return out;
}
