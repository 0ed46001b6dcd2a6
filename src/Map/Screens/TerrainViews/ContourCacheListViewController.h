#pragma once

#include "Map/Services/Terrain/ContourRegionFileInfo.h"
#include "Map/Screens/TerrainViews/TerrainCacheListViewController.h"

// The elevation tiles converted one at a time for the map, newest first.
class ContourCacheListViewController : public TerrainCacheListViewController
{
    Q_OBJECT
public:
    explicit ContourCacheListViewController(QObject *parent = nullptr);

    int getRowNum() const override;
    std::optional<TerrainCacheItem> itemAtRow(int row) const override;
    std::optional<ContourRegionFileInfo> getRegionInfoWithIndexPath(int row) const;
    // The tile's files go only when no area download holds the tile.
    static void removeTifAndShapfileWithTifID(qint64 tifID);

protected:
    QString screenTitle() const override;
    QString cellIdentifier() const override { return QStringLiteral("ContourCacheListViewCell"); }
    QString deleteQuestion() const override;
    void storeAddress(const TerrainCacheItem &item, const QString &address) override;
    void deleteItem(const TerrainCacheItem &item) override;
    platform::ViewController *makePreview(const TerrainCacheItem &item) const override;
    void postDeleted() const override;
};
