/*
 * Ties together a table, a LocalTrackListLogic that holds the entries, and a UITrackAssistObject
 * that supplies the bars and the selection mode. Taps, row menus and bar buttons arrive through
 * the delegate overrides; the logic works on the entries, and the table is then reloaded or loses
 * the same rows. Refreshes requested with setUpdateType wait in the logic until a heartbeat takes
 * them while the screen is on show. Rows are addressed by index path, so table and entries must be
 * kept in step.
 */
#pragma once

#include "Controls/Cells/MenuCell.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Core/DataBase/KRDirectory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Points/Services/Store/MyFolder.h"
#include "Tracks/Screens/Discover/DownloadTrackCell.h"
#include "Tracks/Logic/List/LocalTrackListLogic.h"
#include "Tracks/Screens/List/TrackListCell.h"
#include "Tracks/Screens/List/UITrackAssistObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>

#include "Controls/Menus/LYTActionSheet.h"
#include "Tracks/Screens/List/MoveToTrackViewController.h"
#include "Tracks/Screens/TracksStyle.h"

// The content of one folder of the local track store: its folders, its tracks, a breadcrumb
// naming the path from the top folder, with type filter, six sort orders, selection and batch
// actions, row menus and folders. Every folder row opens another instance for that folder.
class NewLocalTrackViewController : public platform::ViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate,
                                    public UITrackAssistObjectDelegate,
                                    public MenuCellDelegate,
                                    public TrackListCellDelegate,
                                    public SettingTitleViewControllerDelegate,
                                    public DownloadTrackCellDelegate
{
    Q_OBJECT
public:
    // Equal to the height of 70 that heightForRowAtIndexPath gives to download rows.
    static constexpr double kFolderRowHeight = 70;
    static constexpr double kBreadcrumbRowHeight = TracksStyle::kRowHeight;
    static constexpr double kMessageDuration = 1.6;

    explicit NewLocalTrackViewController(QObject *parent = nullptr);
    ~NewLocalTrackViewController() override;

    // Check for null before use, as viewDidLoad does when it takes the title from the folder.
    KRDirectoryPtr currentDirectory() const { return m_logic->directory(); }
    // Set by the creator before the view loads.
    void setCurrentDirectory(const KRDirectoryPtr &directory) { m_logic->setDirectory(directory); }
    LocalTrackListLogic *logic() const { return m_logic; }
    // The running or last delete of the chosen rows, with the share of rows done.
    LongTaskPtr deleteTask() const { return m_deleteTask; }
    // Not const because the first call creates the object.
    UITrackAssistObject *trackAssistObject();
    // Null until viewDidLoad has built the table, and again once the table is deleted, so callers
    // need a check.
    platform::TableView *tableView() override { return m_tableView; }
    // Refers to the logic's own list, so take a copy of an entry that must outlast a reload or a
    // removal.
    const QList<LocalTrackListEntry> &items() const { return m_logic->items(); }
    QStringList directoryItems() const { return m_logic->directoryItems(); }
    QLineEdit *searchBar() const { return m_searchBar; }
    LocalTrackListLogic::Refresh updateType() const { return m_logic->pendingRefresh(); }
    // Just queues the request. The work is done by refreshCellWithIndexArr on a later heartbeat,
    // and not while the screen is hidden.
    void setUpdateType(LocalTrackListLogic::Refresh type) { m_logic->requestRefresh(type); }
    bool lockUpdate() const { return m_lockUpdate; }

    // ---- building the list
    void updateData();
    // Reorders the logic's entries and does not touch the table, so the caller has to reload it
    // before the new order shows.
    void sortlistItems();
    // The result can be null when the id no longer leads to a track; heightForRowAtIndexPath, for
    // one, allows for that.
    KorvaTrackInfoPtr trackInfoFromURL(const QString &url) { return m_logic->trackInfoFromURL(url); }
    // The text is the track's store id, the same value trackInfoFromURL takes. A null track gives
    // an empty string.
    static QString urlFromTrackInfo(const KorvaTrackInfoPtr &track);
    // Found rows are always in section 1, the list section; an id the logic has no row for gives
    // nullopt.
    std::optional<platform::IndexPath> indexPathForTrackWithStoreUrl(const QString &url) const;
    // The heartbeat's handler: it updates the downloads on each unlocked beat, then does a
    // rebuild, a reload or nothing, as the logic's pending request says.
    void refreshCellWithIndexArr();
    // Opens the search screen (the header's field never edits itself).
    void searchBarShouldBeginEditing();
    // The filter button of the navigation bar.
    void filterButtonClick();
    void showFilterButton();

    // ---- selection and batch actions
    quint64 selectedRows() const { return m_logic->markedRows(); }
    QList<KorvaTrackInfoPtr> selectedTracks() { return m_logic->selectedTracks(); }
    // Counts the result of selectedTracks(), not the marked rows, so it can differ from
    // selectedRows() when folders are marked. Each call builds the list again.
    quint64 selectedCount() { return quint64(selectedTracks().size()); }
    QList<MyFolderPtr> selectedFolders() const { return m_logic->selectedFolders(); }
    // Moves nothing: it returns the marked entries, where folders and tracks can be mixed.
    QList<LocalTrackListEntry> moveItems() const { return m_logic->markedEntries(); }
    void cancelEditing();
    void resetAllSelected();
    void updateTitle();
    void tryToChangeAddToMap();
    void customSelectedCell(const platform::IndexPath &indexPath);
    void addTracksToMap(const QList<KorvaTrackInfoPtr> &tracks, bool isAdd);
    void removeFromMap(const QList<KorvaTrackInfoPtr> &tracks) { addTracksToMap(tracks, false); }
    void deleteSelectedItems(const QList<LocalTrackListEntry> &entries, bool deleteCache);
    void upLoadTracks(const QList<KorvaTrackInfoPtr> &tracks);
    // The move screen finished: the moved rows leave this list.
    void didMoveItems(const QList<KorvaTrackInfoPtr> &tracks);

    // From here to didSelectedFilterWithId come the assistant's callbacks, which reach this class
    // because trackAssistObject() sets it as the delegate.
    void managerItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void sortItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void importItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void createFolderItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void addToMapItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void cancelAddToMapItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void moveItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void uploadItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void deleteItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void cancelButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) override;
    void selectedAllButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) override;
    void cleaupButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) override;
    void sureDelete(UITrackAssistObject *assist, bool sure) override;
    void didSelectedFilterWithId(UITrackAssistObject *assist, quint64 menuId) override;

    // ---- single rows and folders
    bool canShowMenuAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    std::optional<QList<MenuCellItem>> menuItemsAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    void didSelectMenuAtIndex(platform::TableView *tableView, quint64 index, const platform::IndexPath &indexPath) override;
    // The row of the track opened last, unless the setter replaced it. It is a position and not an
    // id, so it goes out of date when rows above it come or go.
    std::optional<platform::IndexPath> singleIndexPath() const { return m_singleIndexPath; }
    void setSingleIndexPath(const std::optional<platform::IndexPath> &indexPath) { m_singleIndexPath = indexPath; }
    void deleteForSide();
    qsizetype indexOfDictoryWithTitle(const QString &title) const;
    void mendFolderNameAtIndexPath(const platform::IndexPath &indexPath);
    void queryBackupActions(const KorvaTrackInfoPtr &track);
    void doActionWithUploadStatus(const KorvaTrackInfoPtr &track);
    void stopUploadForTrack(const KorvaTrackInfoPtr &track);
    void updateUploadStatus(TrackListCell *cell, qint8 status) override;
    bool isValidText(SettingTitleViewController *screen, const QString &text) override;
    QString settingTitleViewController(SettingTitleViewController *screen) override;
    void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;
    LYTActionSheet *actionSheet() const { return m_actionSheet; }

    // ---- table
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    // Section 1 counts the logic's entries, path row included; section 0 counts the downloads.
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    platform::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // The cloud track downloads above the list (section 0, the top folder only).
    const QList<DownloadTrackTaskInfoPtr> &downloadTasks() const { return m_logic->downloadTasks(); }
    void refreshDownloadTasks();
    // A tapped download row's sheet: pause, resume or restart by the status the row shows, and
    // delete. The task is held, not its row: rows move when another download ends.
    void queryDownloadActions(qint32 taskStatus);
    void doActionWithStatus(qint32 taskStatus);
    void deleteDownload();
    // Null once no one else owns the task, so check the result even when a row was tapped before.
    DownloadTrackTaskInfoPtr selectedDownloadTask() const { return m_selectedDownloadTask.lock(); }
    void cellUpdateTaskLoadStatus(DownloadTrackCell *cell, qint32 status) override;
    void cellStopDownloadButtonClick(DownloadTrackCell *cell, QPushButton *sender) override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Needed because the read-only search field has no action of its own; this is where its mouse
    // release is caught.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::TableViewCell *downloadCellForRow(platform::TableView *tableView, int row);
    // The download sheet goes when its task left the queue (finished or removed).
    void dropStaleDownloadSheet();
    void downloadTasksChanged();
    void openTrack(const platform::IndexPath &indexPath, const KorvaTrackInfoPtr &track);
    void showEmptyStateIfNeeded();
    // Takes the rows out of the table (the logic's entries are gone already).
    void removeRowsFromTable(const QList<int> &rows);
    void showRefusal(LocalTrackListLogic::Refusal refusal, bool selecting);
    void openFolderEditor(const QString &title, const QString &text, bool mend,
                          const std::optional<platform::IndexPath> &indexPath);
    // The default of -1 means no time of its own, so ViewProgress uses its standard duration.
    void showMessage(const QString &text, double duration = -1);
    void jumpToMapWithTracks(const QList<KorvaTrackInfoPtr> &tracks);
    void showLoadedAlert(const QList<KorvaTrackInfoPtr> &tracks);

    // Created in the constructor as a child of this controller, so the inline getters may use it
    // without a null check and nothing here deletes it.
    LocalTrackListLogic *m_logic = nullptr;
    LongTaskPtr m_deleteTask;
    // Created by the first call of trackAssistObject(); go through that method, since this pointer
    // may still be null.
    QPointer<UITrackAssistObject> m_trackAssistObject;
    // Belongs to the view, not to this class, and the QPointer shows when it is gone. The
    // destructor relies on this to decide whether it must detach itself.
    QPointer<platform::TableView> m_tableView;
    // Null until viewDidLoad; afterwards a child of the table's header, which deletes it.
    QLineEdit *m_searchBar = nullptr;
    // While true, the next viewWillAppear sorts and redraws the present entries instead of loading
    // them again, and then resets it. It holds for one appearance.
    bool m_lockUpdate = false;
    // Counts entering and leaving selection mode; a deferred step belongs to one of them.
    quint64 m_editingGeneration = 0;
    // Starts as true so that heartbeats between viewDidLoad and the first viewDidAppear do
    // nothing.
    bool m_lockHeartBeat = true;
    std::optional<platform::IndexPath> m_singleIndexPath;
    // Set when the logic answers a tap with BackupActions, just before the backup sheet is asked
    // for.
    std::optional<platform::IndexPath> m_selectedBackupIndexPath;
    // Weak, so an open sheet does not keep a finished or removed task alive.
    std::weak_ptr<DownloadTrackTaskInfo> m_selectedDownloadTask;
    QPointer<LYTActionSheet> m_actionSheet;
    // The move screen does not close itself after a move, so this list needs a way to reach it;
    // the pointer turns null if it is deleted first.
    QPointer<MoveToTrackViewController> m_moveScreen;
    // Stays 0 until viewDidLoad registers the observer; the destructor hands it back to end the
    // heartbeats.
    platform::ObserverToken m_heartBeat = 0;
};
