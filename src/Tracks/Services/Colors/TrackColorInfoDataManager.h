#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One entry of the colour pool: its position, its colour text and the track row using it
// (empty for a free colour).
struct TrackColorInfo
{
    QString key;
    QString trackUrl;
    QString colorHex;

    bool operator==(const TrackColorInfo &) const = default;
};

// Where the pool's entries are kept (the "TrackColorInfo" entity of the per-user store).
class TrackColorInfoStore
{
public:
    virtual ~TrackColorInfoStore() = default;
    virtual QList<TrackColorInfo> loadEntries() = 0;
    // False with a reason when the entries could not be written.
    virtual bool saveEntries(const QList<TrackColorInfo> &entries, QString *error) = 0;
};

// Keeps the entries for the life of the process only.
class MemoryTrackColorInfoStore : public TrackColorInfoStore
{
public:
    QList<TrackColorInfo> loadEntries() override { return m_entries; }
    bool saveEntries(const QList<TrackColorInfo> &entries, QString *) override
    {
        m_entries = entries;
        return true;
    }

private:
    QList<TrackColorInfo> m_entries;
};

// The pool of line colours of the tracks loaded on the main map: a loaded track takes the
// first free colour and gives it back when it is hidden or removed.
class TrackColorInfoDataManager
{
public:
    struct Services
    {
        // The per-user store's entries; absent when that store is not open.
        std::function<std::shared_ptr<TrackColorInfoStore>()> openStore;
        // The tracks loaded on the map, shown or hidden, in reverse store order.
        std::function<QList<KorvaTrackInfoPtr>()> tracksLoaded;
        static Services &shared();
    };

    static TrackColorInfoDataManager &shareTrackColorInfoDataManager();
    static void resetInstance();

    // A manager over the given entries (none: no store open, every operation does nothing).
    explicit TrackColorInfoDataManager(std::shared_ptr<TrackColorInfoStore> store,
                                       const std::function<QList<KorvaTrackInfoPtr>()> &tracksLoaded = {});
    TrackColorInfoDataManager();

    QColor availableColorByTrackUrl(const QString &trackUrl);
    void updateColor(const QColor &color, const QString &trackUrl);
    void deleteByTrackUrl(const QString &trackUrl);
    std::optional<TrackColorInfo> trackColorInfoNotUsed();
    std::optional<TrackColorInfo> trackColorInfoByTrackUrl(const QString &trackUrl) const;
    // In numeric order of their keys; absent when the pool is empty.
    std::optional<QList<TrackColorInfo>> allItems() const;
    // The highest key in the pool; 0 without entries.
    qint64 countOfItem() const;
    void insetItem(const TrackColorInfo &item);
    void updateItem(const TrackColorInfo &item) { insetItem(item); }
    void deleteNotUsedItemByColorHex(const QString &colorHex);
    bool saveChanged();

    static QStringList defaultPalette();

private:
    void preLoadData(const std::function<QList<KorvaTrackInfoPtr>()> &tracksLoaded);
    QList<int> indexesInKeyOrder() const;
    QString newKey() const;

    std::shared_ptr<TrackColorInfoStore> m_store;
    QList<TrackColorInfo> m_entries; // the context: changes stay here when a save fails
};
