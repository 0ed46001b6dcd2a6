#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfo.h"

#include <optional>

// The records of the single converted tiles (entity "DBContourRegion").
class ContourRegionFileInfoDataManager : public DataBaseManager
{
public:
    static inline const QString kEntity = QStringLiteral("DBContourRegion");

    ContourRegionFileInfoDataManager();
    static std::shared_ptr<ContourRegionFileInfoDataManager> manager()
    {
        return DataBaseManager::manager<ContourRegionFileInfoDataManager>();
    }

    qint64 countOfContourRegionFileInfo();
    // Oldest first; nothing when there is none.
    std::optional<QList<ContourRegionFileInfo>> allContourRegionFileInfo();
    QList<qint64> allTifIDArray();
    bool saveContourRegionFileInfo(ContourRegionFileInfo &info);
    // A tile's record says what is on the device and can be made again from it: the
    // removals answer, but a caller may let a refusal go.
    bool removeRegionFileInfoWithTifId(qint64 tifID);
    bool removeAllRegionFileInfo();
    std::optional<ContourRegionFileInfo> regionFileInfoWithTifID(qint64 tifID);
    // Newest first by the store's paging rule.
    std::optional<QList<ContourRegionFileInfo>> getContourRegionFileInfosWithRange(StoreRange range);
    // The same for the records a filter matches; the empty filter matches every record.
    qint64 countOfContourRegionFileInfoWithPredicate(const platform::Predicate &predicate);
    std::optional<QList<ContourRegionFileInfo>> getContourRegionFileInfosWithRange(StoreRange range,
                                                                                   const platform::Predicate &predicate);
    // Place name or tile id containing the text, ignoring case.
    static platform::Predicate searchPredicate(const QString &text);
    // The catalogue sizes of the recorded tiles.
    qint64 totalSize();

private:
    static ContourRegionFileInfo infoFromRecord(const platform::ManagedObjectPtr &record);
};
