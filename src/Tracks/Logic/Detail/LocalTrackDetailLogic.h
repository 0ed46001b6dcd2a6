#pragma once

#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QString>

#include <functional>
#include <memory>

class KorvaIMMessage;
class LocalMessageManager;
class TrackDataManager;

// What the map page of a track's detail decides about the track, its store record, the
// running navigation and the chat message it was opened from, without widgets. The page
// draws, forwards taps here and shows the answers.
class LocalTrackDetailLogic
{
public:
    // The folder imported tracks are filed in.
    static inline const QString kImportFolderName = QStringLiteral("导入的轨迹");

    using LoadOnMap = TrackMapState;
    using Backup = TrackBackupState;
    // What the backup entry of the bar offers.
    enum class BackupButton { Backup, BackedUp, BackingUp };
    // Why an edit of the track or its marks is refused.
    enum class EditCheck { Allowed, NoTrack, Navigating, ShownOnMap };
    // Starting a navigation along the track while a trip runs first asks to end that trip.
    enum class NavigationStart { NoTrack, Start, CancelOwn, Restart };
    enum class UploadCheck { Allowed, NotLoggedIn, Offline };
    // NotDeleted: the store kept the mark, and so do the page and the map.
    enum class MarkDeletion { NoMark, Deleted, NotDeleted };
    // Imported: stored and filed; NotFiled: stored but left outside the import folder.
    enum class ImportResult { Imported, NotStored, NotFiled };

    // The navigation engine's status; other values count as no trip running.
    enum class NavigationStatus : quint32 { Stopped = 0, Running = 1 };

    struct Services
    {
        // The track store of the calling thread (the import stores off the main thread).
        std::function<std::shared_ptr<TrackDataManager>()> openStore;
        // The navigation engine: its status, the local track it follows (null for a trip to a
        // point), and ending the trip.
        std::function<quint32()> navigationStatus;
        std::function<KorvaTrackInfoPtr()> navigatedTrack;
        std::function<void()> stopNavigation;
        std::function<std::shared_ptr<LocalMessageManager>()> openMessages;
        // The logged-in user, null when nobody is.
        std::function<KorvaIMPositionUserInfoPtr()> loggedInUser;
        std::function<bool()> isReachable;
        // Track files are read only from below this folder.
        QString homeDirectory;
    };

    explicit LocalTrackDetailLogic(Services services);

    static LoadOnMap loadOnMap(const KorvaTrackInfo &info);
    static Backup backup(const KorvaTrackInfo &info);
    // Tracks closer than this are not worth navigating to.
    static constexpr double kMinNavigationMileage = 50;

    const KorvaTrackDataPtr &trackData() const { return m_data; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_data = data; }
    KorvaTrackInfoPtr trackInfo() const { return m_data ? m_data->trackInfo() : nullptr; }

    // The page draws its own mark points unless the main map already shows them.
    bool drawsOwnMarks() const;
    bool isLoadedOnMap() const;
    bool isShownOnMap() const;
    BackupButton backupButton() const;
    EditCheck canEdit(const KorvaTrackDataPtr &data) const;
    bool isTooCloseToNavigate() const;
    NavigationStart navigationStart() const;
    // Ends the running trip; callable after the page went.
    std::function<void()> navigationStopper() const;
    UploadCheck uploadCheck() const;

    // Whether a change note is about this page's track.
    bool isThisTrack(const KorvaTrackInfo *info) const;
    // The stored data of the changed track, null when the store has none.
    KorvaTrackDataPtr reloadedTrackData(const KorvaTrackInfoPtr &changed);

    // The logged-in user takes the track over; a foreign first creator is kept as origin.
    void takeOverAsCreator();
    static void takeOverAsCreator(KorvaTrackInfo &summary, const KorvaIMPositionUserInfoPtr &current);
    // An edited track is no longer backed up; false when the record could not be saved.
    bool resetBackup();
    // Out of the store and of the page's data; the track is then the user's, not backed up, in
    // the same write: refused, the mark, the creator and the backup state stay as stored.
    MarkDeletion deleteMark(const TrackPointDataPtr &mark);

    // Import mode.
    // The file path below root, or empty when it lies outside.
    static QString confinedPath(const QString &path, const QString &root);
    // A track read from a file that is fit to store: points present, outside data dropped.
    static KorvaTrackDataPtr sanitizedImport(const KorvaTrackDataPtr &parsed);
    struct ImportFile
    {
        KorvaTrackDataPtr data; // null when unreadable, outside the home folder or without points
        QString path;           // the confined path
    };
    // Reads a track file below the home folder (any thread).
    ImportFile readImportFile(const QString &path, bool gpx) const;
    // The page's data from now on (main thread). A chat message without its track summary
    // gets the parsed one, stored; a nameless track is named after its file.
    void adoptImportFile(const ImportFile &file, const std::shared_ptr<KorvaIMMessage> &message);
    // The copy to store, marked as imported and as the user's when it names no creator; null
    // when the page's data has no points.
    KorvaTrackDataPtr prepareImport();
    // Stores the copy and files it in the import folder (any thread); stored tells the store
    // kept the record.
    ImportResult storeImport(const KorvaTrackDataPtr &copy, bool *stored = nullptr) const;
    // The chat message points at the stored record.
    void importStored(const std::shared_ptr<KorvaIMMessage> &message, const KorvaTrackInfoPtr &info);

private:
    bool isNavigationRunning() const;
    KorvaTrackInfoPtr navigatedTrack() const;
    bool isLoggedInUser(qint64 id) const;
    KorvaIMPositionUserInfoPtr user() const;

    Services m_services;
    KorvaTrackDataPtr m_data;
};
