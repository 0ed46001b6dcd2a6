#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <list>
#include <memory>
#include <variant>

// The process-wide cache of loaded track data, keyed by kind and file name ("%d.%@"). Values
// are the live objects, so holders of one share it. The cache is bounded: past its capacity
// the least recently used entries go (their holders keep them; the next read loads anew).
class TrackDataCache
{
public:
    enum Kind : qint32 { WholeTrack = 0, Segments = 2, PlaceMarks = 3 };
    using MarkListPtr = std::shared_ptr<TrackPointDataList>;
    using Value = std::variant<std::monostate, KorvaTrackDataPtr, TrackSegmentListPtr, MarkListPtr>;

    static constexpr qsizetype kDefaultCapacity = 150;

    static TrackDataCache &shared();
    // Evicts what only the cache holds on every memory warning.
    TrackDataCache();
    ~TrackDataCache();
    TrackDataCache(const TrackDataCache &) = delete;
    TrackDataCache &operator=(const TrackDataCache &) = delete;

    static QString keyFor(qint32 kind, const QString &fileName);

    // An empty value removes the entry.
    void store(qint32 kind, const QString &fileName, const Value &value);
    Value lookup(qint32 kind, const QString &fileName);
    void remove(qint32 kind, const QString &fileName);
    void removeAll();

    qsizetype capacity() const;
    void setCapacity(qsizetype capacity);
    qsizetype count() const;
    bool contains(qint32 kind, const QString &fileName) const;

    // Drops the entries only the cache holds, twice, so lists shared only with a whole track
    // dropped in the first pass go in the second.
    void evictUnshared();

private:
    struct Entry
    {
        QString key;
        Value value;
    };
    using Order = std::list<Entry>; // most recently used first

    void trimLocked();

    mutable QRecursiveMutex m_mutex;
    Order m_order;
    QHash<QString, Order::iterator> m_index;
    qsizetype m_capacity = kDefaultCapacity;
    quint64 m_memoryObserver = 0;
};
