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

// Points were stored (every batch, an empty one too).
inline const QString kKRPoiDidAddNotification = QStringLiteral("kKRPoiDidAddNotification");
struct PoiDidAddNote
{
    static const QString &name() { return kKRPoiDidAddNotification; }
    InterestPointList points;
};
// Points were deleted; posted with the store as the object.
inline const QString kKRPoiArrayDidDeleteNotification = QStringLiteral("kKRPoiArrayDidDeleteNotification");
struct PoiArrayDidDeleteNote
{
    static const QString &name() { return kKRPoiArrayDidDeleteNotification; }
    QList<qint64> ids; // their interest point ids
    QString storeId;   // the stored row's id when one point was deleted by it; else empty
};

// One entry of a folder listing: a sub-folder or a point.
struct InterestPointDirectoryItem
{
    KRDirectoryPtr directory;
    InterestPointDataPtr point;
};

// The interest points of the device: rows of "InterestedPoint" in the shared store (all
// users), in the folder tree under "我的兴趣点". Hands out one object per stored row, gives
// local ids, keeps the attachment archives and deletes attachment files with their point.
// Every call holds the store lock, so reads never overlap another thread's writes. Every
// write answers whether the store took it; a refused one leaves nothing pending, the objects
// in memory as they were, posts nothing and deletes no file.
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
    // All or none: on a refusal the points keep the ids and folder they had.
    [[nodiscard]] bool addInterestPoints(const InterestPointList &points);
    [[nodiscard]] bool addInterestPoint(const InterestPointDataPtr &point);
    qint64 getMaxID();

    // ---- reading; newest first is by local id, descending
    InterestPointList getPointDataInDB(const std::optional<platform::Predicate> &predicate);
    QList<platform::ManagedObjectPtr> getPointRowsInDB(const std::optional<platform::Predicate> &predicate);
    // The file registry's check for the points: how many attachments of stored points name the
    // file; nothing when the store cannot be read.
    static std::optional<qint64> pointsNamingFile(const FileReferenceRegistry::File &file);
    std::optional<platform::FetchRequest> getFetchRequest();
    InterestPointList getAllPoints();
    InterestPointDataPtr getPointWithId(qint64 localId);
    InterestPointDataPtr getInterestPointDataByLocalId(qint32 localId) { return getPointWithId(localId); }
    InterestPointDataPtr getInterestPointWithRemoteId(qint64 serverId);
    // The copy kept of someone else's shared point with that server id, or none.
    InterestPointDataPtr getInterestPointKeptFromSharedId(qint64 serverId);
    InterestPointDataPtr getInterestPointDataFromURIRepresentation(const QString &uri);
    InterestPointDataPtr getInterestPointDataByKDInterestedPoint(const platform::ManagedObjectPtr &row);
    // Every point not backed up, those kept local after a deletion from the cloud included.
    InterestPointList getUnUploadPointsInRange(StoreRange range);
    // The points of one user that automatic backup may send, most recently added first (0:
    // points made while nobody was logged in); points kept local on purpose are not among them.
    InterestPointList getUnUploadPointsOfCreater(qint64 userId);
    [[nodiscard]] bool assignCreater(const InterestPointList &points, qint64 userId);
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
    [[nodiscard]] bool updateInterestPointData(const InterestPointDataPtr &point);
    [[nodiscard]] bool updateInterestPointLocationInfo(qint64 localId, const QString &locationInfo);

    // ---- deleting
    // True once the rows are gone from the store (also when there was none to delete); the
    // attachments no other record names go only then.
    [[nodiscard]] bool deleteDbInterestPoint(const platform::ManagedObjectPtr &row);
    [[nodiscard]] bool deletePointByURIRepresentation(const QString &uri);
    [[nodiscard]] bool deletePointByInterestPointID(qint64 localId);
    [[nodiscard]] bool deleteByPointIds(const QList<qint64> &localIds, const QString &folderId);

    // ---- folders
    KRDirectoryPtr interestPointTopDirectory();
    std::optional<QList<InterestPointDirectoryItem>> itemsInDirectory(const KRDirectoryPtr &directory, StoreRange range);
    KRDirectoryPtr parentDirectoryForInterestPoint(const InterestPointDataPtr &point);
    // Moves points (and folders, never below themselves) into a folder of the tree (the folder
    // link, not the label) in one write; false when the folder is gone or the store refused.
    [[nodiscard]] bool movePointsToDirectory(const InterestPointList &points, const KRDirectoryPtr &directory,
                                             const QList<KRDirectoryPtr> &folders = {});
    // Sets the folder label only.
    [[nodiscard]] bool movePointIds(const QList<qint64> &localIds, const QString &fromFolderId, const QString &toFolderId);
    platform::ManagedObjectPtr DBDataForInterestPoint(const InterestPointDataPtr &point, bool createIfNotExist);
    platform::ManagedObjectPtr dataBaseModelForData(const DirectoryItem &item) override;
    // Removes the device's copy of each file that no stored record names; called only once the
    // change that stopped naming it was stored.
    static void removeUnnamedFiles(const QList<FileReferenceRegistry::File> &files);
    static void removeUnnamedFile(const KorvaFileInfo &file);
    // The points of emptied folders are gone from the store: their attachments no other record
    // names go now.
    void dataItemsRemoved(const QList<platform::ManagedObjectPtr> &records) override;

private:
    // Deletes the rows, then the attachments no stored record names any more.
    [[nodiscard]] bool deleteRows(const QList<platform::ManagedObjectPtr> &rows, QList<qint64> *ids);
    static QList<FileReferenceRegistry::File> attachmentsOf(const platform::ManagedObjectPtr &row);
    QList<platform::ManagedObjectPtr> rows(const platform::Predicate &predicate, const QString &sortKey, bool reverse,
                                           StoreRange range = {0, kWholeStore});
    InterestPointList pointsOf(const QList<platform::ManagedObjectPtr> &rows);
    platform::ManagedObjectPtr rowOfPoint(const InterestPointData &point);
    void postDeleted(const QList<qint64> &ids, const QString &storeId);

    std::weak_ptr<KRDirectory> m_topDirectory;
};
