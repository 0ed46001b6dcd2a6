/*
 * Keeps recently used track values in memory under a key made of kind and file name. A list holds
 * the entries, newest first, and an index maps each key to its list position; both change together
 * under one mutex. Storing or looking up moves an entry to the front, and trimming takes from the
 * back. A memory warning drops the entries nobody outside the cache still holds.
 */
#include "Tracks/Services/Files/TrackDataCache.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

namespace {

// A result of 1 for a cached value means the cache is its only owner; 0 means there is no object
// at all.
long holders(const TrackDataCache::Value &value)
{
    return std::visit(
        [](const auto &v) -> long {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return 0;
            else
                return v.use_count();
        },
        value);
}

} // namespace

TrackDataCache::TrackDataCache()
{
    m_memoryObserver = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("UIApplicationDidReceiveMemoryWarningNotification"), nullptr,
        [this](const platform::Notification &) { evictUnshared(); });
}

TrackDataCache::~TrackDataCache()
{
    // The observer's lambda captures this, so it must not outlive the cache.
    platform::NotificationCenter::defaultCenter().removeObserver(m_memoryObserver);
}

TrackDataCache &TrackDataCache::shared()
{
    return platform::Shared<TrackDataCache>::instance();
}

QString TrackDataCache::keyFor(qint32 kind, const QString &fileName)
{
    return QStringLiteral("%1.%2").arg(kind).arg(fileName);
}

void TrackDataCache::store(qint32 kind, const QString &fileName, const Value &value)
{
    // Storing nothing, or a null pointer, clears the entry. remove() takes the mutex itself, so
    // this comes before the lock below.
    if (std::holds_alternative<std::monostate>(value) || holders(value) == 0) {
        remove(kind, fileName);
        return;
    }
    const QString key = keyFor(kind, fileName);
    QMutexLocker lock(&m_mutex);
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_order.erase(*it);
        m_index.erase(it);
    }
    m_order.push_front({key, value});
    m_index.insert(key, m_order.begin());
    trimLocked();
}

TrackDataCache::Value TrackDataCache::lookup(qint32 kind, const QString &fileName)
{
    const QString key = keyFor(kind, fileName);
    QMutexLocker lock(&m_mutex);
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return {};
    m_order.splice(m_order.begin(), m_order, *it); // iterators stay valid
    // The returned copy counts as a holder, so the object outlives a later eviction of its entry.
    return m_order.front().value;
}

void TrackDataCache::remove(qint32 kind, const QString &fileName)
{
    const QString key = keyFor(kind, fileName);
    QMutexLocker lock(&m_mutex);
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_order.erase(*it);
        m_index.erase(it);
    }
}

void TrackDataCache::removeAll()
{
    QMutexLocker lock(&m_mutex);
    m_order.clear();
    m_index.clear();
}

qsizetype TrackDataCache::capacity() const
{
    QMutexLocker lock(&m_mutex);
    return m_capacity;
}

void TrackDataCache::setCapacity(qsizetype capacity)
{
    QMutexLocker lock(&m_mutex);
    // At least one entry is allowed, so trimming never discards the value just stored.
    m_capacity = std::max<qsizetype>(capacity, 1);
    trimLocked();
}

qsizetype TrackDataCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_index.size();
}

bool TrackDataCache::contains(qint32 kind, const QString &fileName) const
{
    QMutexLocker lock(&m_mutex);
    return m_index.contains(keyFor(kind, fileName));
}

// The caller must hold the mutex. With capacity 2, storing A and B, looking up A and then storing
// C drops B.
void TrackDataCache::trimLocked()
{
    while (m_index.size() > m_capacity) {
        // The key lives in the list node, so the index entry goes first.
        m_index.remove(m_order.back().key);
        m_order.pop_back();
    }
}

void TrackDataCache::evictUnshared()
{
    QMutexLocker lock(&m_mutex);
    // A value dropped in the first pass may have been the last other holder of one already passed
    // over; the second pass can then drop that one as well.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = m_order.begin(); it != m_order.end();) {
            if (holders(it->value) <= 1) {
                m_index.remove(it->key);
                it = m_order.erase(it);
            } else {
                ++it;
            }
        }
    }
}
