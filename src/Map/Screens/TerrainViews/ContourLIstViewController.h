#pragma once

#include "Map/Screens/TerrainViews/TerrainDataViewController.h"

// The contour data: the cache of single tiles converted for the map, and the contour area
// downloads with their progress.
class ContourLIstViewController : public TerrainDataViewController
{
    Q_OBJECT
public:
    explicit ContourLIstViewController(QObject *parent = nullptr);

    TerrainDownloadProviderPtr providerAtRow(int row) const override;
    // Files of every cached tile.
    static void removeCacheTifAndShapfile();
    // Files of the tiles that only this download holds.
    static void removeTifAndShapfileWithTifIDs(const QList<qint64> &tifIDs);

protected:
    QString screenTitle() const override;
    QString cacheCellIdentifier() const override { return QStringLiteral("contourSelIdentify"); }
    qint64 areaType() const override { return MapAreaSelectionViewController::Contours; }
    qint64 finishedStatus() const override { return 7; }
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
