#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/InterestedPoint.h"
#include "Core/Files/FileReferenceRegistry.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <limits>
#include <optional>

inline const QString kKRPoiDidAddNotification = QStringLiteral("kKRPoiDidAddNotification");
inline const QString kKRPoiArrayDidDeleteNotification = QStringLiteral("kKRPoiArrayDidDeleteNotification");
inline const QString kKROperationTarget = QStringLiteral("kKROperationTarget");
inline const QString kInterestPointSotreID = QStringLiteral("sotreID");

// One entry of a folder listing: a sub-folder or a point.
struct InterestPointDirectoryItem
{
    KRDirectoryPtr directory;
    InterestPointDataPtr point;
};

// The interest points of the device: rows of "InterestedPoint" in the shared store (all
// users), in the folder tree under "我的兴趣点". Hands out one object per stored row, gives
// local ids, keeps the attachment archives and deletes attachment files with their point.
// "kKRPoiDidAddNotification" carries a pointer to the added InterestPointList as its object.
// Every call holds the store lock, so reads never overlap another thread's writes.
class KDInterestedPointManager : public DataBaseManager
{
public:
    static constexpr qint64 kWholeStore = std::numeric_limits<qint32>::max();

    KDInterestedPointManager();
    static KDInterestedPointManager &sharedManager();
    // The shared manager for holders of a pointer; the pointer owns nothing.
    static std::shared_ptr<KDInterestedPointManager> sharedStore();
    // A fresh instance with a context of its own.
    static std::shared_ptr<KDInterestedPointManager> manager()
    {
        return DataBaseManager::manager<KDInterestedPointManager>();
    }

    // ---- adding
    void addInterestPoints(const InterestPointList &points);
    void addInterestPoint(const InterestPointDataPtr &point);
    qint64 getMaxID();

    // ---- reading; newest first is by local id, descending
    InterestPointList getPointDataInDB(const std::optional<platform::Predicate> &predicate);
    QList<platform::ManagedObjectPtr> getPointRowsInDB(const std::optional<platform::Predicate> &predicate);
    // The file registry's check for the points: how many attachments of stored points name the file.
    static qint64 pointsNamingFile(const FileReferenceRegistry::File &file);
    std::optional<platform::FetchRequest> getFetchRequest();
    InterestPointList getAllPoints();
    InterestPointDataPtr getPointWithId(qint64 localId);
    InterestPointDataPtr getInterestPointDataByLocalId(qint32 localId) { return getPointWithId(localId); }
    InterestPointDataPtr getInterestPointWithRemoteId(qint64 serverId);
    InterestPointDataPtr getInterestPointDataFromURIRepresentation(const QString &uri);
    InterestPointDataPtr getInterestPointDataByKDInterestedPoint(const platform::ManagedObjectPtr &row);
    // Every point not backed up, those kept local after a deletion from the cloud included.
    InterestPointList getUnUploadPointsInRange(StoreRange range);
    // The points of one user that automatic backup may send, most recently added first (0:
    // points made while nobody was logged in); points kept local on purpose are not among them.
    InterestPointList getUnUploadPointsOfCreater(qint64 userId);
    void assignCreater(const InterestPointList &points, qint64 userId);
    std::optional<InterestPointList> interestPointsWithPredicate(const platform::Predicate &predicate, StoreRange range,
                                                                 bool sort);
    // Names containing the keyword, ignoring case and diacritics; type -1 for all types.
    InterestPointList searchPointsWithKeyword(const QString &keyword, qint64 pointType);
    InterestPointList getPointsWithFolderId(const QString &folderId);
    qint64 getPointCountOfFolderId(const QString &folderId);
    qint64 countOfAllPoints();
    InterestPointList getCommonInterestPoint();
    qint64 numCommonInterestPoint();

    // ---- changing
    // False when the point has no row or the store refused; nothing is then left pending.
    bool updateInterestPointData(const InterestPointDataPtr &point);
    void updateInterestPointLocationInfo(qint64 localId, const QString &locationInfo);

    // ---- deleting
    void deleteDbInterestPoint(const platform::ManagedObjectPtr &row);
    void deletePointByURIRepresentation(const QString &uri);
    void deletePointByInterestPointID(qint64 localId);
    void deleteByPointIds(const QList<qint64> &localIds, const QString &folderId);
    void deletAttachment(const platform::ManagedObjectPtr &row);

    // ---- folders
    KRDirectoryPtr interestPointTopDirectory();
    std::optional<QList<InterestPointDirectoryItem>> itemsInDirectory(const KRDirectoryPtr &directory, StoreRange range);
    KRDirectoryPtr parentDirectoryForInterestPoint(const InterestPointDataPtr &point);
    // Moves points into a folder of the tree (the folder link, not the label).
    void movePointsToDirectory(const InterestPointList &points, const KRDirectoryPtr &directory);
    // Sets the folder label only.
    void movePointIds(const QList<qint64> &localIds, const QString &fromFolderId, const QString &toFolderId);
    platform::ManagedObjectPtr DBDataForInterestPoint(const InterestPointDataPtr &point, bool createIfNotExist);
    platform::ManagedObjectPtr dataBaseModelForData(const DirectoryItem &item) override;
    void removeDataItem(const platform::ManagedObjectPtr &record) override;

private:
    QList<platform::ManagedObjectPtr> rows(const platform::Predicate &predicate, const QString &sortKey, bool reverse,
                                           StoreRange range = {0, kWholeStore});
    InterestPointList pointsOf(const QList<platform::ManagedObjectPtr> &rows);
    platform::ManagedObjectPtr rowOfPoint(const InterestPointData &point);
    void postDeleted(const QList<qint64> &ids, const QString &storeId);

    std::weak_ptr<KRDirectory> m_topDirectory;
};
