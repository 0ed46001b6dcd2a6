#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Map/Services/Terrain/TerrainDownloadProvider.h"

#include <optional>

// The stored terrain downloads of one kind. Lists come oldest first by "dTime"; ranges count
// back from the newest record, so (0, 1) is the newest. A fetch that matches nothing gives
// nothing. A provider without block ids is never stored.
class TerrainDownloadProviderDataManager : public DataBaseManager
{
public:
    struct Names
    {
        QString entity;
        QString ids;     // "tifIDArray" / "roadIDArray"
        QString doneIds; // "alreadyDownTifIDs" / "alreadyDownRoadIDs"
    };

    explicit TerrainDownloadProviderDataManager(Names names);

    bool saveDownloadProvider(const TerrainDownloadProviderPtr &provider);
    // Only a provider whose record still exists.
    bool updateDownloadProvider(const TerrainDownloadProviderPtr &provider);
    // A refused removal keeps the provider's store id, so it still names its record.
    bool removeDownloadInfo(const TerrainDownloadProviderPtr &provider);
    bool removeProviderWithPredicate(const platform::Predicate &predicate);
    qint64 countWithPredicate(const platform::Predicate &predicate);
    std::optional<QList<TerrainDownloadProviderPtr>> getProvidersWithRange(StoreRange range,
                                                                           const platform::Predicate &predicate);
    // Every provider matching, oldest first.
    QList<TerrainDownloadProviderPtr> allProviders(const platform::Predicate &predicate = {});
    TerrainDownloadProviderPtr providerWithStoreID(const QString &storeID);
    // How often the block occurs in the done lists of the matching providers.
    qint64 occurrencesOfDoneID(qint64 blockId, const platform::Predicate &predicate = {});

    static platform::Predicate statusBelow(qint64 status);
    static platform::Predicate statusIs(qint64 status);

private:
    platform::ManagedObjectPtr recordOf(const TerrainDownloadProvider &provider);
    void write(const platform::ManagedObjectPtr &record, const TerrainDownloadProvider &provider);
    TerrainDownloadProviderPtr read(const platform::ManagedObjectPtr &record) const;

    Names m_names;
};
