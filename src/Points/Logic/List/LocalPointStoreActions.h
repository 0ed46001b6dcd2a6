#pragma once

#include "Core/DataBase/KRDirectory.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Points/Services/Store/MyFolder.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QDateTime>
#include <QList>

class SettingManager;

// The store work of the local interest point screens, kept apart from the rows so that it can
// be checked on its own: which points the current user sees, folder listings with a type
// filter, moves that refuse to put a folder inside itself, deletions and export documents.
class LocalPointStoreActions
{
public:
    enum class MoveCheck { Ok, NothingToMove, IntoItself, SameFolder, Refused };

    // The user logged in now, 0 when nobody is.
    static qint64 currentUserId();
    // Points made while nobody was logged in belong to everybody; the others only to their maker.
    static bool isVisibleToCurrentUser(const InterestPointData &point);

    // The folder's entries: sub-folders, then points, both newest first (the store's order),
    // other users' points left out.
    static QList<InterestPointDirectoryItem> itemsInFolder(KDInterestedPointManager &store, const KRDirectoryPtr &folder);
    // Sub-folders oldest first that hold a point of the type at any depth, then the folder's own
    // points of the type, newest first.
    static QList<InterestPointDirectoryItem> itemsInFolderOfType(KDInterestedPointManager &store,
                                                                 const KRDirectoryPtr &folder, qint64 pointType);
    static bool folderHoldsPointOfType(KDInterestedPointManager &store, const KRDirectoryPtr &folder, qint64 pointType);
    // The points stored directly in the folder (none of its sub-folders') the user sees.
    static InterestPointList pointsDirectlyIn(KDInterestedPointManager &store, const KRDirectoryPtr &folder);
    // "/A", "/B" from below the top folder down to the folder.
    static QStringList breadcrumb(KDInterestedPointManager &store, const KRDirectoryPtr &folder);
    static bool hasSubFolderNamed(KDInterestedPointManager &store, const KRDirectoryPtr &parent, const QString &name);

    // Folders are compared by their store reference, never by name.
    static MoveCheck checkMove(KDInterestedPointManager &store, const QList<MyFolderPtr> &folders,
                               const InterestPointList &points, const KRDirectoryPtr &target,
                               const KRDirectoryPtr &fromDirectory);
    // Checks first; moves nothing unless the whole move is allowed, and all in one write
    // (Refused when the store did not take it).
    static MoveCheck moveItems(KDInterestedPointManager &store, const QList<MyFolderPtr> &folders,
                               const InterestPointList &points, const KRDirectoryPtr &target,
                               const KRDirectoryPtr &fromDirectory);

    // Puts a point on every map or takes it off, and stores its new display state; putting one
    // on turns on the settings' common points when they are off. False, the map and the point
    // unchanged, when the store refused.
    [[nodiscard]] static bool setPointOnMap(KDInterestedPointManager &store, SettingManager &settings,
                              const InterestPointDataPtr &point, bool onMap);
    // The pin leaves the map only once the point has left the store.
    [[nodiscard]] static bool deletePoint(KDInterestedPointManager &store, const InterestPointDataPtr &point);
    // Removes the folder with everything in it, then takes every point it held, at any depth,
    // off the map.
    [[nodiscard]] static bool deleteFolder(KDInterestedPointManager &store, const KRDirectoryPtr &folder);

    // The document an export writes: one mark per point, named after the time of the export.
    // Two exports within the same second get different names.
    static KorvaTrackDataPtr exportDocument(const InterestPointList &points, const QDateTime &now);
    static QString exportName(const QDateTime &now);
    // A one-time alarm 200 m around the point, switched on, named and placed as the point.
    static AlarmClockDataPtr alarmForPoint(const InterestPointData &point, const QDateTime &now);
};
