#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Tracks/Services/Files/TrackDataCache.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/DBTrackInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <limits>
#include <optional>

// The store's notes, posted with the manager that wrote as the object.
// A summary was stored for the first time.
inline const QString kAddNewTrackToDataBaseNote = QStringLiteral("addNewTrackToDataBaseNote");
struct AddNewTrackToDataBaseNote
{
    static const QString &name() { return kAddNewTrackToDataBaseNote; }
    KorvaTrackInfoPtr info;
};
// A stored summary changed its store mark (the lists that hold it).
inline const QString kTrackSgtoreChangedNote = QStringLiteral("trackSgtoreChangedNote");
struct TrackStoreChangedNote
{
    static const QString &name() { return kTrackSgtoreChangedNote; }
    KorvaTrackInfoPtr info;
    qint16 preStoreMark = 0;
    QString storeId;
};
// A summary left a list, or the store.
inline const QString kTrackStoreRemovedNotification = QStringLiteral("trackStoreRemovedNotification");
struct TrackStoreRemovedNote
{
    static const QString &name() { return kTrackStoreRemovedNotification; }
    KorvaTrackInfoPtr info;
    QString storeId; // of the row it had
};

using KorvaTrackInfoList = QList<KorvaTrackInfoPtr>;

// One entry of a folder listing: a sub-folder or a track.
struct TrackDirectoryItem
{
    KRDirectoryPtr directory;
    KorvaTrackInfoPtr track;
};
using TrackMarkListPtr = std::shared_ptr<TrackPointDataList>;

// Every local track and sport record of the device: one "DBTrackInfo" row per record in the
// shared store, its points and mark points in two archive files named by the row. Create an
// instance per use (DataBaseManager::manager<TrackDataManager>()); instances share the store,
// its lock and the caches. Notifications are posted after the store lock is released, so an
// observer may use the store from any thread.
class TrackDataManager : public DataBaseManager
{
public:
    static constexpr qint64 kNSNotFound = std::numeric_limits<qint64>::max();
    static constexpr qint8 kAnySportType = 127;

    TrackDataManager();
    static std::shared_ptr<TrackDataManager> manager() { return DataBaseManager::manager<TrackDataManager>(); }
    // Points the model's lazy links at the store (done once by the first manager).
    static void installModelServices();

    // ---- records
    // Null for a null summary, and when the summary's row was deleted meanwhile (nothing is
    // written then and nothing is posted).
    [[nodiscard]] platform::ManagedObjectPtr saveTrackRecord(const KorvaTrackInfoPtr &info);
    // False when the store kept the row as it was (the track keeps its mark and files).
    [[nodiscard]] bool removeTrack(const KorvaTrackInfoPtr &info, qint16 storeMark);
    // False when the row is still stored; its files then stay too.
    [[nodiscard]] bool deleteTrackRecord(const KorvaTrackInfoPtr &info);

    std::optional<KorvaTrackInfoList> trackRecordOfBackUpStatus(qint8 status, StoreRange range);
    std::optional<KorvaTrackInfoList> allTrackRecordWithStoreMark(qint16 storeMark, StoreRange range);
    std::optional<KorvaTrackInfoList> allTrackRecordWithStoreMark(qint16 storeMark, qint8 type, StoreRange range);
    KorvaTrackInfoPtr trackInfoByTrackOrSportID(qint64 serverId, qint16 storeMark);
    KorvaTrackInfoPtr trackFromURIRepresentation(const QString &uri);
    std::optional<KorvaTrackInfoList> tracksLoadOnMap();
    std::optional<KorvaTrackInfoList> tracksLoaded();
    qint64 countOfTrakcWithLoadStatus(quint64 status);
    // False when the store refused; the rows and their summaries then keep their creator.
    [[nodiscard]] bool processNoneCreaterAndUnBackedTrackToUser(qint64 userId, const QString &userName);
    qint64 numberOfLocalTracks();
    qint64 recordCountWithPredicate(const platform::Predicate &predicate);
    std::optional<KorvaTrackInfoList> trackInfoWithPredicate(const platform::Predicate &predicate, StoreRange range,
                                                             bool sort, bool reverse);
    std::optional<platform::FetchRequest> fetchRequest();
    platform::ManagedObjectPtr DBDataForTrack(const KorvaTrackInfoPtr &info, bool createIfNotExist);
    KorvaTrackInfoPtr trackInfoFromDBTrack(const platform::ManagedObjectPtr &row);

    // ---- point and mark files
    static QString generateFileName();
    QString fileNameForTrackOfStoreID(const QString &storeId);
    // False when nothing was saved or a file could not be written (logged).
    [[nodiscard]] bool saveTrackData(const KorvaTrackDataPtr &data);
    // The row, or null when nothing was saved; filesWritten tells whether both files were. A
    // new record is stored only once both of its files are written; a stored one keeps its
    // row updated even when a file cannot be written.
    [[nodiscard]] platform::ManagedObjectPtr interSaveTrackData(const KorvaTrackDataPtr &data, bool *filesWritten = nullptr);
    // The track as far as its files can be read: a file that cannot be read gives no points or
    // no marks. For showing; whatever writes the track back (continuing it, backing it up)
    // takes wholeTrackDataForTrack.
    KorvaTrackDataPtr trackDataForTrack(const KorvaTrackInfoPtr &info);
    // The track only when its points file and its marks file (when it has one) read whole;
    // null otherwise, so that less than the files hold is never written over them.
    [[nodiscard]] KorvaTrackDataPtr wholeTrackDataForTrack(const KorvaTrackInfoPtr &info);
    TrackSegmentListPtr coordinatesDataForTrack(const KorvaTrackInfoPtr &info);
    TrackMarkListPtr placeMarksForTrack(const KorvaTrackInfoPtr &info);
    [[nodiscard]] bool saveCoordinatesData(const TrackSegmentList &segments, const KorvaTrackInfoPtr &info);
    [[nodiscard]] bool saveCoordinatesData(const TrackSegmentList &segments, const platform::ManagedObjectPtr &row);
    [[nodiscard]] bool savePlaceMarks(const TrackPointDataList &marks, const KorvaTrackInfoPtr &info);
    [[nodiscard]] bool savePlaceMarks(const TrackPointDataList &marks, const platform::ManagedObjectPtr &row);
    // False, with the file and the cached list as they were, when the marks were not stored.
    [[nodiscard]] bool addPlaceMarks(const TrackPointDataList &marks, const KorvaTrackInfoPtr &info);
    // False when the mark is still stored: the marks file, the row's count and the mark's
    // attachment are then as they were. The attachment goes only once both are stored.
    // summaryChange, when given, changes the track's summary in the same write of its row (the
    // track is no longer the one backed up): the row never holds the one without the other.
    [[nodiscard]] bool deletePlaceMark(const TrackPointDataPtr &mark, const KorvaTrackInfoPtr &info,
                                       const std::function<void(KorvaTrackInfo &summary)> &summaryChange = {});
    // False, with the file as it was, when the marks could not be written.
    [[nodiscard]] bool updatePlaceMark(const TrackPointDataPtr &mark, const KorvaTrackInfoPtr &info);

    static TrackSegmentListPtr trackSegsForTrackOfFileNamed(const QString &fileName);
    // An unreadable marks file gives an empty list here, not remembered.
    static TrackMarkListPtr placeMarksForTrackOfFileNamed(const QString &fileName);
    // Null when the marks file is there but cannot be read; a missing one holds no marks.
    static TrackMarkListPtr readablePlaceMarksForTrackOfFileNamed(const QString &fileName);
    // On a failed write the file and the cache keep their previous value.
    [[nodiscard]] static bool saveCoordinatesDataForFileNamed(const TrackSegmentList &segments, const QString &fileName,
                                                QString *error = nullptr);
    [[nodiscard]] static bool savePlaceMarksForFileNamed(const TrackPointDataList &marks, const QString &fileName,
                                           QString *error = nullptr);
    // The marks as stored afterwards; null when the file could not be written (it keeps the mark).
    [[nodiscard]] static TrackMarkListPtr deletePlaceMarkForFileNamed(const TrackPointDataPtr &mark, const QString &fileName);
    // The point and mark files and the marks' attachments that no other record names. With
    // rowStillStored the track's own row is not yet deleted, so its marks do not count.
    static void deleteTrackDataWithFileName(const QString &fileName, bool rowStillStored = false);
    // The file registry's check for the marks: how many marks of stored tracks name the file.
    // Nothing when the store or a marks file cannot be read: the registry then keeps the file.
    static std::optional<qint64> marksNamingFile(const FileReferenceRegistry::File &file);

    static QString localPathForTrackWithFileName(const QString &fileName);
    static QString pathForFileNameWithOutExtention(const QString &fileName);
    static QString pointsCachePathForTrackFileName(const QString &fileName);
    static QString placeMarksCachePathForTrackFileName(const QString &fileName);

    static void cacheData(const TrackDataCache::Value &value, qint32 kind, const QString &fileName);
    static TrackDataCache::Value cachedDataForFileName(const QString &fileName, qint32 kind);
    static void clearCacheForFileName(const QString &fileName, qint32 kind);
    static void clearUnNessesaryTrackCachedData();

    // Where a mark point's attachment lies now: the stored path when a file is there, else the
    // managed path of its server id when one is there; empty otherwise. Replaced by the media
    // subsystem when it knows more.
    static std::function<QString(const QVariantMap &fileInfo)> &attachmentPathResolver();

    // ---- folders
    KRDirectoryPtr trackTopDirectory();
    KRDirectoryPtr parentDirectoryForTrack(const KorvaTrackInfoPtr &info);
    // Sub-folders (KRDirectory) followed by the folder's tracks (KorvaTrackInfo); absent when empty.
    std::optional<QList<TrackDirectoryItem>> itemsInTrackDirectory(const KRDirectoryPtr &directory, StoreRange range);
    [[nodiscard]] bool saveTrackData(const KorvaTrackDataPtr &data, const KRDirectoryPtr &directory);
    // False when the row is not stored in the folder.
    [[nodiscard]] bool saveTrackInfo(const KorvaTrackInfoPtr &info, const KRDirectoryPtr &directory);
    [[nodiscard]] bool moveTrackInfo(const KorvaTrackInfoPtr &info, const KRDirectoryPtr &directory);
    platform::Predicate predicateForDataItemsAtDirectory(const KRDirectoryPtr &directory) override;
    platform::ManagedObjectPtr dataBaseModelForData(const DirectoryItem &item) override;
    // A track of a removed folder goes with its point and mark files; a row that is also a
    // sport or temporary record only leaves the track lists. The files go only once the
    // removal is stored: removeDirectory and removeItemsInDirectory below delete them then.
    void removeDataItem(const platform::ManagedObjectPtr &record) override;
    // The folder's removal with its tracks; false when the store refused, and then every
    // track and file of it is kept.
    using DataBaseManager::removeDirectory;
    [[nodiscard]] bool removeDirectory(const KRDirectoryPtr &directory);
    using DataBaseManager::removeItemsInDirectory;
    [[nodiscard]] bool removeItemsInDirectory(const KRDirectoryPtr &directory);

    // ---- sport records
    static QStringList unitIndexKeys();
    static QStringList calendarKeys();
    static QStringList groupKeysForUnit(int unit);
    std::optional<QList<QVariantMap>> fetchAndSumSportDataByPredicate(const std::optional<platform::Predicate> &predicate,
                                                                      int unit, StoreRange range, bool reverse);
    std::optional<QVariantMap> sportsMilesAndCaloriesSumValueOfValue(quint64 value, int unit,
                                                                     const std::optional<QDateTime> &before = {});
    std::optional<QList<QVariantMap>> sportsMilesAndCaloriesSumValueBasedOnUnit(int unit, StoreRange range,
                                                                                const std::optional<QDateTime> &before = {});
    std::optional<QList<QVariantMap>> sportsMilesAndCaloriesSumValueBasedOnUnit(int unit, int year);
    qint64 earlistSportsUnitValueOfType(int unit);
    quint64 numberOfSportsUnitByType(int unit, const QDateTime &date);
    std::optional<QList<QVariantMap>> dailySportsRecordInRange(StoreRange range,
                                                               const std::optional<platform::Predicate> &predicate = {});
    std::optional<QList<QVariantMap>> dailySportsRecordForStatisticUnit(const QVariantMap &unit, StoreRange range);
    std::optional<QList<QVariantMap>> sportsRecordForStatisticUnit(const QVariantMap &unit, StoreRange range, int byUnit);
    std::optional<KorvaTrackInfoList> sportsRecordByFragmentId(qint64 fragmentId, qint16 storeMark);
    KorvaTrackInfoPtr lastSportInfo();
    [[nodiscard]] bool removeAllBackedUpSports() { return removeAllBackedUpSportsWithUser(0); }
    // False when the store refused; every record and file is then kept.
    [[nodiscard]] bool removeAllBackedUpSportsWithUser(qint64 userId);
    qint64 numberOfLocalSports();
    qint64 numberOfLocalSportsWhichHasTrackRecord(bool hasTrackRecord);

private:
    // whole: both files were read (a missing marks file holds no marks).
    KorvaTrackDataPtr readTrackData(const KorvaTrackInfoPtr &info, bool *whole);
    // A new row takes the name of the files already written for it.
    platform::ManagedObjectPtr saveTrackRecord(const KorvaTrackInfoPtr &info, const QString &newFileName);
    platform::ManagedObjectPtr saveNewTrackData(const KorvaTrackDataPtr &data, bool *filesWritten);
    bool nameFilesOfRow(const platform::ManagedObjectPtr &row);
    // Files the row in the folder and stores it; false, with the row where it was, otherwise.
    [[nodiscard]] bool fileRowInFolder(const platform::ManagedObjectPtr &row, const KRDirectoryPtr &directory);
    // The store's save; a refused one leaves nothing pending in this manager's context.
    [[nodiscard]] bool saveOrForget();
    // Files of rows whose removal is pending; deleted once it is stored, forgotten otherwise.
    void settlePendingFileRemovals(bool stored);
    static platform::Predicate unitPredicate(const QVariantMap &unit);
    std::optional<QList<QVariantMap>> groupsInWindow(const platform::Predicate &predicate, const QStringList &keys,
                                                     StoreRange range, bool reverse);

    std::weak_ptr<KRDirectory> m_topDirectory;
    QStringList m_pendingFileRemovals;
    QList<KorvaTrackInfoPtr> m_pendingSummaryRemovals;
};
