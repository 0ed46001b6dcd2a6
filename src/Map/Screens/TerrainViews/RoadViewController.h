#pragma once

#include "Map/Screens/TerrainViews/TerrainDataViewController.h"

// The road-network data: the cache of single blocks fetched for the map, and the road-network
// area downloads with their progress.
class RoadViewController : public TerrainDataViewController
{
    Q_OBJECT
public:
    explicit RoadViewController(QObject *parent = nullptr);

    TerrainDownloadProviderPtr providerAtRow(int row) const override;
    // Files of every cached block, whatever its state; the records stay.
    static void removeCacheRoadfile();
    // Files of the blocks no other area download holds.
    static void removeRoadFileWithroadIDs(const QList<qint64> &roadIDs);

protected:
    QString screenTitle() const override;
    QString cacheCellIdentifier() const override { return QStringLiteral("RoadSelIdentify"); }
    qint64 areaType() const override { return MapAreaSelectionViewController::RoadNetwork; }
    qint64 finishedStatus() const override { return 6; }
    qint64 cachedBlocks() const override;
    qint64 cacheBytes() const override;
    int areaCount() const override;
    void registerAreaCell(platform::TableView *tableView) override;
    platform::TableViewCell *areaCell(platform::TableView *tableView, int row) override;
    QString clearCacheQuestion() const override;
    QString deleteAreaQuestion() const override;
    void observeRowChanges(const std::function<void()> &refresh) override;
    void clearCache() override;
    void deleteArea(const TerrainDownloadProviderPtr &provider, bool fromSwipe) override;
    void saveProvider(const TerrainDownloadProviderPtr &provider) override;
    platform::ViewController *makeCacheList() const override;
    platform::ViewController *makePreview(const TerrainDownloadProviderPtr &provider) const override;
    void restoreUnfinishedProviders() override;
    void postDataDeleted() const override;
};
