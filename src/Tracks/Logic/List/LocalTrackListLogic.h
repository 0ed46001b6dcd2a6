#pragma once

#include "Base/Tasks/LongTask.h"
#include "Core/DataBase/KRDirectory.h"
#include "Points/Services/Store/MyFolder.h"
#include "Tracks/Services/Backup/DownloadTrackTaskInfo.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SettingManager;
class TrackBackUpManager;
class TrackDataManager;
class TrackRecordingManager;

// One entry of the list section: the breadcrumb row (always first), a folder, or a track by
// its record URI (the track itself is fetched from the store whenever it is needed).
struct LocalTrackListEntry
{
    enum class Kind { Breadcrumb = 0, Folder = 1, Track = 2 };
    Kind kind = Kind::Breadcrumb;
    QString text; // the breadcrumb's folder name, or the track's record URI
    MyFolderPtr folder;

    bool isTrack() const { return kind == Kind::Track; }
    bool isFolder() const { return kind == Kind::Folder; }
};

// The rules of the local track list without widgets: what one folder of the store lists and in
// which order, what a tap, a mark, a load on the map, a backup, a move or a delete does to the
// tracks and folders, and which downloads show above them. The screen draws its entries, asks
// it before acting and shows its answers. Main thread, but for the store work of a batch delete.
class LocalTrackListLogic : public QObject, public TrackDownloadManagerDelegate
{
    Q_OBJECT
public:
    // The stored sort setting ("localTrackSortType").
    enum class SortType : qint64 {
        CreatedAscending = 0,
        CreatedDescending = 1,
        NameAscending = 2,
        NameDescending = 3,
        TimeAscending = 4, // tracks without a start time last in both directions
        TimeDescending = 5,
    };
    static constexpr int kSortTypeCount = 6;
    // The odd orders run backwards (their button shows the reversed icon).
    static bool isDescending(qint64 sortType) { return sortType % 2 == 1; }

    // A track's stored backup state (trackBackUpMarkStatus).
    using BackupState = TrackBackupState;
    static BackupState backupStateOf(qint8 stored);
    static BackupState backupStateOf(const KorvaTrackInfoPtr &track);
    // A track's stored map state (trackLoadOnMapStatus).
    using MapState = TrackMapState;
    static MapState mapStateOf(const KorvaTrackInfoPtr &track);

    // What the heartbeat does next; a requested rebuild is never lowered to a reload.
    enum class Refresh : quint64 { None = 0, Reload = 1, Rebuild = 2 };

    // Why a track or folder may not be marked or deleted now.
    enum class Refusal { None, Recording, BackingUp };
    // What a tap on a track row leads to.
    enum class OpenResult {
        BackupActions,        // its backup is under way: the cancel / retry sheet
        RecordingContinues,   // the recorder continues it: an alert
        RecordingMarkCleared, // a stale recording mark, cleared and stored: nothing opens
        DataMissing,          // no points and no marks: an alert
        OpenDetail,
    };
    // The items of the backup sheet, in order.
    enum class BackupAction { Cancel = 0, Retry = 1 };
    enum class BackupRequest {
        Started,
        NothingSelected,
        NeedsLogin,
        AllBackedUp,          // nothing left to back up
        AllBackedUpOthersSkip, // the same, and tracks of other creators were left out
        Offline,
    };
    // OverLimit: refused before anything changed; LimitReached: the map itself refused.
    enum class MapRequest { Done, NothingSelected, OverLimit, LimitReached, Nothing };

    // The stores and services the list works with.
    struct Services
    {
        std::function<std::shared_ptr<TrackDataManager>()> store;
        SettingManager *settings = nullptr;
        TrackBackUpManager *backups = nullptr;
        TrackDownloadManager *downloads = nullptr;
        TrackRecordingManager *recorder = nullptr;
        std::function<qint64()> loggedInUserId; // 0 when nobody is logged in
        std::function<bool()> isOnline;
        // Names a track's unnamed ends; done hears the track once the naming ended, on any
        // thread. None: rows keep what they have.
        std::function<void(const KorvaTrackInfoPtr &track, std::function<void(const KorvaTrackInfoPtr &)> done)> namePlaces;
    };

    // The filter id that lists every type.
    static constexpr quint64 kAllTypesFilter = 100;

    explicit LocalTrackListLogic(Services services, QObject *parent = nullptr);
    ~LocalTrackListLogic() override;

    // The store, asked for again until it answers.
    std::shared_ptr<TrackDataManager> store();
    KRDirectoryPtr directory() const { return m_directory; }
    void setDirectory(const KRDirectoryPtr &directory) { m_directory = directory; }
    KRDirectoryPtr topDirectory();

    // ---- the list
    const QList<LocalTrackListEntry> &items() const { return m_items; }
    // The folder names from the top folder down to this one, each with a leading "/".
    const QStringList &directoryItems() const { return m_directoryItems; }
    // The folder's folders, then its tracks; with a type filter, the folders holding that type
    // at any depth and the tracks of that type. Sorted.
    void reload(quint64 filterMenuId);
    void sort();
    SortType sortType() const;
    // False when it is the stored one already; otherwise stores it and sorts.
    bool setSortType(qint64 sortType);
    bool isContainRouteType(quint64 trackType, const KRDirectoryPtr &directory);
    KorvaTrackInfoPtr trackInfoFromURL(const QString &url);
    KorvaTrackInfoPtr trackAt(int row);
    std::optional<int> rowOfTrack(const QString &url) const;
    // Takes the rows out (the breadcrumb stays); the rows taken, highest first.
    QList<int> removeRows(QList<int> rows);

    // A shown track without a start or end name is handed to the namer; once named, its row
    // asks the next heartbeat for a reload.
    void nameUnnamedTrack(const KorvaTrackInfoPtr &track);

    void requestRefresh(Refresh refresh);
    Refresh pendingRefresh() const { return m_refresh; }
    // The pending refresh, reset to None.
    Refresh takeRefresh();

    // ---- a tap
    // data: what the detail opens with, after OpenDetail (read once here).
    OpenResult openTrack(const KorvaTrackInfoPtr &track, KorvaTrackDataPtr *data = nullptr);
    KorvaTrackDataPtr trackData(const KorvaTrackInfoPtr &track);

    // ---- marks
    static Refusal refusalFor(const KorvaTrackInfoPtr &track);
    // Flips the row's mark; the refusal when the track may not be marked.
    Refusal toggleMark(int row);
    // Marks every folder and every track that may be marked.
    void markAll();
    void clearMarks();
    quint64 markedRows();
    QList<int> markedRowIndexes();
    QList<LocalTrackListEntry> markedEntries();
    // The marked tracks, and the tracks directly in marked folders that are not busy.
    QList<KorvaTrackInfoPtr> selectedTracks();
    QList<MyFolderPtr> selectedFolders() const;
    bool hasSelection();
    static bool anyShownOnMap(const QList<KorvaTrackInfoPtr> &tracks);

    // ---- the map
    // Loads the selection onto the map or off it; tracks: what it acted on.
    MapRequest showSelectionOnMap(bool isAdd, QList<KorvaTrackInfoPtr> *tracks = nullptr);
    LocalTrackStoreActions::LoadResult showOnMap(const QList<KorvaTrackInfoPtr> &tracks, bool isAdd);

    // ---- move
    struct MoveSelection
    {
        QList<MyFolderPtr> folders;
        QList<KorvaTrackInfoPtr> tracks;
    };
    MoveSelection moveSelection();

    // ---- backup
    bool needsLogin() const;
    // Queues the user's own tracks that are not backed up or failed.
    BackupRequest backUpTracks(const QList<KorvaTrackInfoPtr> &tracks);
    QList<BackupAction> backupActions(const KorvaTrackInfoPtr &track) const;
    void cancelBackup(const KorvaTrackInfoPtr &track);
    // A failed backup queued again; false when it had not failed.
    bool retryBackup(const KorvaTrackInfoPtr &track);
    // A row reported its track's backup state; posts the success note once backed up.
    void backupStateReported(qint8 stored);

    // ---- delete
    Refusal deleteRefusal(int row);
    // Deletes one row's folder or track; false when the store kept the track (its row stays).
    bool deleteRow(int row);
    struct DeletePlan
    {
        QList<int> rows; // the rows that go
        QList<KRDirectoryPtr> folders;
        QList<KorvaTrackInfoPtr> tracks; // every track below too
        // Per entry of rows: its folder (null for a track row) and the tracks that go with it.
        QList<KRDirectoryPtr> rowFolders;
        QList<QList<KorvaTrackInfoPtr>> rowTracks;
        bool refused = false; // a busy track kept a row
    };
    DeletePlan planDelete();
    // Takes the plan's tracks off the map on this thread, removes them and the folders from the
    // store in the background, then takes out the rows the store let go and calls done with
    // them (highest first) on the main thread; allDeleted is false when the store kept any.
    // A kept track goes back on the map. A task, when given, is told the share of rows done
    // (it is ended by the caller, in done).
    void runDelete(const DeletePlan &plan, std::function<void(const QList<int> &rows, bool allDeleted)> done,
                   const LongTaskPtr &task = nullptr);

    // ---- folders
    // True when the name is not blank and no sibling folder has it (the folder at renameRow
    // may keep its own name). The store is asked, so folders hidden by a filter count too.
    bool isFolderNameFree(const QString &name, std::optional<int> renameRow = std::nullopt);
    // Renames the folder at renameRow, or creates one here; false when the store refused (the
    // folder keeps its name, or none is made).
    [[nodiscard]] bool saveFolder(const QString &name, std::optional<int> renameRow = std::nullopt);

    // ---- downloads above the list (the top folder only)
    bool showsDownloads();
    const QList<DownloadTrackTaskInfoPtr> &downloadTasks() const { return m_downloadTasks; }
    // Reads the queue again; downloadTasksChanged only when the rows differ.
    void refreshDownloadTasks();
    void stopDownload(const DownloadTrackTaskInfoPtr &task);
    static bool leavesDownloads(qint32 taskStatus);
    // The first item of a download row's sheet, by the status the row showed.
    enum class DownloadAction { Pause, Resume, Restart, None };
    static DownloadAction downloadActionFor(qint32 taskStatus);
    // Pauses or resumes the task as its sheet offered for that status.
    void runDownloadAction(const DownloadTrackTaskInfoPtr &task, qint32 shownStatus);
    void didAddDownloadTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &) override { refreshDownloadTasks(); }
    void didRemoveDownloadTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &) override { refreshDownloadTasks(); }
    void didUpdateStatusForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &) override;
    // A stored download joins the list: the next heartbeat rebuilds it.
    void didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task, const QString &) override;

Q_SIGNALS:
    void downloadTasksChanged();

private:
    QList<LocalTrackListEntry> listedEntries(quint64 filterMenuId);
    void buildDirectoryItems();

    Services m_services;
    std::shared_ptr<TrackDataManager> m_store;
    KRDirectoryPtr m_directory;
    QList<LocalTrackListEntry> m_items;
    QStringList m_directoryItems;
    Refresh m_refresh = Refresh::None;
    QList<DownloadTrackTaskInfoPtr> m_downloadTasks;
};
