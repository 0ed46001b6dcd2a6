#pragma once

#include "Map/Services/Terrain/TerrainDownloadProvider.h"
#include "Map/Screens/TerrainViews/TerrainCacheListViewController.h"
#include "Platform/Store/Predicate.h"

// The road-network blocks fetched one at a time for the map, newest first.
class RoadCacheListViewController : public TerrainCacheListViewController
{
    Q_OBJECT
public:
    explicit RoadCacheListViewController(QObject *parent = nullptr);

    int getRowNum() const override;
    std::optional<TerrainCacheItem> itemAtRow(int row) const override;
    RoadDownloadProviderPtr getProviderInfoWithIndexPath(int row) const;
    // The block's files go only when a finished single-block download holds the id and no
    // area download has it.
    static void removeTrackNetFileWithTrackNetID(qint64 roadID);

protected:
    QString screenTitle() const override;
    QString cellIdentifier() const override { return QStringLiteral("RoadCacheListViewCell"); }
    QString deleteQuestion() const override;
    void storeAddress(const TerrainCacheItem &item, const QString &address) override;
    void deleteItem(const TerrainCacheItem &item) override;
    platform::ViewController *makePreview(const TerrainCacheItem &item) const override;
    void postDeleted() const override;

private:
    platform::Predicate filter() const;
};
