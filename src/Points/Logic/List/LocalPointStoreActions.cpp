/*
 * Carries out the list screens' reads and changes on the point store and keeps the map's pins in
 * step with them. Listings pass through one helper that turns a missing result into an empty list,
 * and most readers then drop points the current user may not see. Changes go to the store first
 * and touch the map only after the store accepts them, so a refusal leaves both alike. Folders are
 * identified by their store reference, which also stops the tree walks from looping. Only the
 * export names keep state between calls, behind a mutex.
 */
#include "Points/Logic/List/LocalPointStoreActions.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Foundation/Paths.h"
#include "Points/Services/Backup/AutoUploadInterestPoint.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace {

// The second value is the largest signed 32-bit integer, so a listing is not cut into pages.
constexpr StoreRange kWholeFolder{0, 2147483647};

// A null folder and a listing without a value both come out empty, so callers can loop over the
// result without checking.
QList<InterestPointDirectoryItem> listed(KDInterestedPointManager &store, const KRDirectoryPtr &folder)
{
    return folder ? store.itemsInDirectory(folder, kWholeFolder).value_or(QList<InterestPointDirectoryItem>())
                  : QList<InterestPointDirectoryItem>();
}

// The local ids of the points in the folder and in every folder beneath it.
void collectPointIds(KDInterestedPointManager &store, const KRDirectoryPtr &folder, QList<qint64> &ids, QSet<QString> &seen)
{
    // The set is shared by the whole recursion, so a folder reached twice adds its points once and
    // a loop in the folder tree ends.
    if (!folder || seen.contains(folder->representUrl()))
        return;
    seen.insert(folder->representUrl());
    for (const InterestPointDirectoryItem &item : listed(store, folder)) {
        if (item.point)
            ids.append(item.point->interestPointID());
        else if (item.directory)
            collectPointIds(store, item.directory, ids, seen);
    }
}

} // namespace

qint64 LocalPointStoreActions::currentUserId()
{
    return AutoUploadInterestPoint::loggedInUserId();
}

bool LocalPointStoreActions::isVisibleToCurrentUser(const InterestPointData &point)
{
    // With nobody logged in the current id is 0, so both tests then accept only points whose
    // creator id is 0.
    return point.createrId() == 0 || point.createrId() == currentUserId();
}

QList<InterestPointDirectoryItem> LocalPointStoreActions::itemsInFolder(KDInterestedPointManager &store,
                                                                        const KRDirectoryPtr &folder)
{
    QList<InterestPointDirectoryItem> items;
    for (const InterestPointDirectoryItem &item : listed(store, folder)) {
        // Folders are not filtered: one that holds nothing but other users' points is still
        // listed.
        if (item.directory || (item.point && isVisibleToCurrentUser(*item.point)))
            items.append(item);
    }
    return items;
}

bool LocalPointStoreActions::folderHoldsPointOfType(KDInterestedPointManager &store, const KRDirectoryPtr &folder,
                                                    qint64 pointType)
{
    // Walks the tree level by level with a queue instead of recursion and stops at the first
    // match. It reads through itemsInFolder, so a folder whose only points of this type belong to
    // another user counts as holding none. Null folders are skipped, which makes a null start
    // return false.
    QSet<QString> seen;
    QList<KRDirectoryPtr> pending{folder};
    while (!pending.isEmpty()) {
        const KRDirectoryPtr current = pending.takeFirst();
        if (!current || seen.contains(current->representUrl()))
            continue;
        seen.insert(current->representUrl());
        for (const InterestPointDirectoryItem &item : itemsInFolder(store, current)) {
            if (item.point && item.point->pointType() == pointType)
                return true;
            if (item.directory)
                pending.append(item.directory);
        }
    }
    return false;
}

QList<InterestPointDirectoryItem> LocalPointStoreActions::itemsInFolderOfType(KDInterestedPointManager &store,
                                                                              const KRDirectoryPtr &folder,
                                                                              qint64 pointType)
{
    QList<InterestPointDirectoryItem> items;
    if (!folder)
        return items;
    // Sub-folders come from their own store call because their order here differs from the one in
    // itemsInFolder; that is why the second loop takes only points. Each sub-folder starts a
    // separate search of its tree, which can be costly for deep folders.
    for (const KRDirectoryPtr &sub : store.subDirectoriesInDirectory(folder, kWholeFolder)) {
        if (folderHoldsPointOfType(store, sub, pointType))
            items.append({sub, nullptr});
    }
    for (const InterestPointDirectoryItem &item : itemsInFolder(store, folder)) {
        if (item.point && item.point->pointType() == pointType)
            items.append(item);
    }
    return items;
}

InterestPointList LocalPointStoreActions::pointsDirectlyIn(KDInterestedPointManager &store, const KRDirectoryPtr &folder)
{
    InterestPointList points;
    for (const InterestPointDirectoryItem &item : itemsInFolder(store, folder)) {
        if (item.point)
            points.append(item.point);
    }
    return points;
}

QStringList LocalPointStoreActions::breadcrumb(KDInterestedPointManager &store, const KRDirectoryPtr &folder)
{
    QStringList path;
    QSet<QString> seen;
    KRDirectoryPtr current = folder;
    // Climbs from the folder to the top and puts each name in front, so starting at B inside A the
    // path grows from "/B" to "/A", "/B". The top folder adds nothing, and a missing parent or a
    // folder already visited ends the climb.
    while (current && !current->isTopDirectory() && !seen.contains(current->representUrl())) {
        seen.insert(current->representUrl());
        path.prepend(QStringLiteral("/") + current->name());
        current = store.parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(current));
    }
    return path;
}

bool LocalPointStoreActions::hasSubFolderNamed(KDInterestedPointManager &store, const KRDirectoryPtr &parent,
                                               const QString &name)
{
    if (!parent)
        return false;
    for (const KRDirectoryPtr &folder : store.subDirectoriesInDirectory(parent, kWholeFolder)) {
        // The comparison is exact, so names that differ only in case count as different.
        if (folder->name() == name)
            return true;
    }
    return false;
}

LocalPointStoreActions::MoveCheck LocalPointStoreActions::checkMove(KDInterestedPointManager &store,
                                                                    const QList<MyFolderPtr> &folders,
                                                                    const InterestPointList &points,
                                                                    const KRDirectoryPtr &target,
                                                                    const KRDirectoryPtr &fromDirectory)
{
    // The order of the tests decides which reason the user sees: a missing target or an empty
    // selection first, then a folder going into its own tree, then an unchanged place.
    if (!target || (folders.isEmpty() && points.isEmpty()))
        return MoveCheck::NothingToMove;
    // One offending folder refuses the whole move, including the points and the other folders.
    for (const MyFolderPtr &folder : folders) {
        if (folder && store.directoryIsSameOrBelow(folder->directory(), target))
            return MoveCheck::IntoItself;
    }
    // The source folder is optional; when it is null this test is skipped.
    if (fromDirectory && target->representUrl() == fromDirectory->representUrl())
        return MoveCheck::SameFolder;
    return MoveCheck::Ok;
}

LocalPointStoreActions::MoveCheck LocalPointStoreActions::moveItems(KDInterestedPointManager &store,
                                                                    const QList<MyFolderPtr> &folders,
                                                                    const InterestPointList &points,
                                                                    const KRDirectoryPtr &target,
                                                                    const KRDirectoryPtr &fromDirectory)
{
    const MoveCheck check = checkMove(store, folders, points, target, fromDirectory);
    if (check != MoveCheck::Ok)
        return check;
    // Entries without a directory are dropped here, since the check above lets null entries
    // through.
    QList<KRDirectoryPtr> moved;
    for (const MyFolderPtr &folder : folders) {
        if (folder && folder->directory())
            moved.append(folder->directory());
    }
    // Points and folders go in a single call, so the result covers both.
    return store.movePointsToDirectory(points, target, moved) ? MoveCheck::Ok : MoveCheck::Refused;
}

bool LocalPointStoreActions::setPointOnMap(KDInterestedPointManager &store, SettingManager &settings,
                                           const InterestPointDataPtr &point, bool onMap)
{
    if (!point)
        return false;
    // The point object is changed before the store is asked, so the old value is kept to put it
    // back if the update is refused.
    const qint64 wasShown = point->showType();
    point->setShowType(onMap ? 1 : 0);
    if (!store.updateInterestPointData(point)) {
        point->setShowType(wasShown);
        return false;
    }
    if (!onMap) {
        KRMapViewData::removeInterestPointFromCommonAnnotationsById(point->interestPointID());
        return true;
    }
    // When common points are already displayed, adding this one pin is enough. Otherwise the
    // setting is switched on first and all common pins are reloaded, by which time the point's new
    // state is already stored.
    if (settings.shouldDisplayCommonInterestPoints()) {
        KRMapViewData::addInterestPointsToCommonAnnotations({point});
    } else {
        settings.setShouldDisplayCommonInterestPoints(true);
        KRMapViewData::reloadAllCommonAnnotations();
    }
    return true;
}

bool LocalPointStoreActions::deletePoint(KDInterestedPointManager &store, const InterestPointDataPtr &point)
{
    if (!point)
        return false;
    // The store address is preferred when the point has one; the local id serves points without
    // it.
    const bool deleted = !point->dataBaseStoreUrl().isEmpty()
                             ? store.deletePointByURIRepresentation(point->dataBaseStoreUrl())
                             : store.deletePointByInterestPointID(point->interestPointID());
    // The pin stays while the point does.
    if (deleted)
        KRMapViewData::removeInterestPointFromCommonAnnotationsById(point->interestPointID());
    return deleted;
}

bool LocalPointStoreActions::deleteFolder(KDInterestedPointManager &store, const KRDirectoryPtr &folder)
{
    if (!folder || folder->isTopDirectory())
        return false;
    // Every point the folder takes with it leaves the maps, those of its sub-folders too.
    QList<qint64> ids;
    QSet<QString> seen;
    // The ids must be gathered before the removal, while the folder's contents can still be
    // listed. The walk uses the unfiltered listing, so pins of points made by other users are
    // included.
    collectPointIds(store, folder, ids, seen);
    if (!store.removeDirectory(folder))
        return false;
    if (!ids.isEmpty())
        KRMapViewData::removeInterestPointsFromCommonAnnotationsWithIds(ids);
    return true;
}

QString LocalPointStoreActions::exportName(const QDateTime &now)
{
    static QMutex mutex;
    static QSet<QString> issued;
    // The lock covers both the test and the reservation, so two threads cannot be given the same
    // name.
    QMutexLocker locker(&mutex);
    const QString base = now.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QDir folder(platform::Paths::tmp());
    // A name counts as taken once it was handed out, even if its file is not written yet, or when
    // a file of either format exists. The first export of a second gets the plain time, the next
    // one the same text with "_2", then "_3".
    auto taken = [&](const QString &name) {
        return issued.contains(name) || QFileInfo::exists(folder.filePath(name + QStringLiteral(".kml")))
               || QFileInfo::exists(folder.filePath(name + QStringLiteral(".gpx")));
    };
    QString name = base;
    for (int n = 2; taken(name); ++n)
        name = base + QStringLiteral("_") + QString::number(n);
    // Names stay reserved until the process ends, even after their files are deleted.
    issued.insert(name);
    return name;
}

KorvaTrackDataPtr LocalPointStoreActions::exportDocument(const InterestPointList &points, const QDateTime &now)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(exportName(now));
    info->setAttachedValue(RouteCreateKml::kDocumentIdKey, RouteCreateKml::kDocumentIdInterestPoints);
    TrackPointDataList marks;
    for (const InterestPointDataPtr &point : points) {
        if (!point)
            continue;
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(point->name());
        mark->setCoordinate(point->latitude(), point->longitude());
        mark->setAltitude(point->altitude());
        // A point without a valid record time gets the export time, so each mark has a date.
        mark->setCreateTime(point->recordTime().isValid() ? point->recordTime() : now);
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setAddress(point->locationInfo());
        // A mark carries one file at most: the first picture, else the video, else the voice
        // recording. A point with two pictures and a video exports only its first picture.
        KorvaFileInfoPtr file;
        if (!point->pictures().isEmpty())
            file = point->pictures().first();
        else if (point->vedioFileInfo())
            file = point->vedioFileInfo();
        else
            file = point->voiceFileInfo();
        if (file)
            mark->setFileInfo(file->encode());
        marks.append(mark);
    }
    return KorvaTrackData::create({}, marks, info);
}

AlarmClockDataPtr LocalPointStoreActions::alarmForPoint(const InterestPointData &point, const QDateTime &now)
{
    // The alarm's title comes from the point's name, while its position name comes from the stored
    // address text, which may be empty.
    auto alarm = std::make_shared<AlarmClockData>(
        platform::LocationCoordinate2D{point.latitude(), point.longitude()}, point.name());
    alarm->setDistanceNum(200);
    alarm->setIsOnlyOnce(true);
    alarm->setIsOpen(true);
    alarm->setPositionName(point.locationInfo());
    alarm->setCreateTime(now);
    return alarm;
}
