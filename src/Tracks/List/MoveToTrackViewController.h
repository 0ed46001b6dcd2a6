/*
 * Declares a folder picker for moves that is driven from outside: the caller gives it the start
 * folder, the source folder and the items, and gets the outcome through two callbacks. The rows
 * are the folders and tracks of m_selectedDirectory, served to the table through the data source
 * and delegate overrides. Navigation changes that folder, and move() uses it as the target.
 */
#pragma once

#include "Core/DataBase/KRDirectory.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Points/Store/MyFolder.h"
#include "Tracks/Model/KorvaTrackInfo.h"

#include <QPointer>

#include <functional>

class PreView;
class TrackDataManager;

// Picks the folder the selected tracks and folders go to: it opens at the top folder, walks
// down into folders and back up, and moves everything into the folder shown on "sure", after
// checking the whole move first. The screen does not close itself after a move.
class MoveToTrackViewController : public platform::ViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate
{
    Q_OBJECT
public:
    using DidMoveItems = std::function<void(MoveToTrackViewController *, const QList<KorvaTrackInfoPtr> &tracks)>;
    using DidCount = std::function<void(MoveToTrackViewController *, quint64 folders, quint64 tracks,
                                        const KRDirectoryPtr &target)>;

    explicit MoveToTrackViewController(QObject *parent = nullptr);
    ~MoveToTrackViewController() override;

    KRDirectoryPtr currentDirectory() const { return m_currentDirectory; }
    // Also the folder shown; lists it.
    void setCurrentDirectory(const KRDirectoryPtr &directory);
    // The folder the items come from; handed to the check in move() along with the target.
    KRDirectoryPtr fromDirectory() const { return m_fromDirectory; }
    void setFromDirectory(const KRDirectoryPtr &directory) { m_fromDirectory = directory; }
    // Replaces the items to move; nothing is moved until move() is called.
    void setMoveItems(const QList<MyFolderPtr> &folders, const QList<KorvaTrackInfoPtr> &tracks);
    // Called when a move went through, after the count callback; gets the tracks but not the
    // folders.
    void setDidMoveItems(DidMoveItems block) { m_didMoveItems = std::move(block); }
    void setFolderAddCount(DidCount block) { m_didCount = std::move(block); }
    KRDirectoryPtr selectedDirectory() const { return m_selectedDirectory; }
    PreView *preView() const { return m_preView; }
    platform::TableView *tableView() const { return m_tableView; }
    // Row count of the table: folders and tracks of the folder on show.
    int numberOfItems() const { return int(m_folders.size() + m_tracks.size()); }

    void walkDown(const MyFolderPtr &folder);
    void preButtonClick();
    // "sure": checks, then moves; false when refused (a message says why).
    bool move();
    void cancel();
    static QString titleForDirectory(TrackDataManager &store, const KRDirectoryPtr &directory);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override { return 10; }
    double heightForFooterInSection(platform::TableView *tableView, int section) override { return 69; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void listDirectory(const KRDirectoryPtr &directory);
    void updateTitleAndBar(bool animated);
    bool isTop(const KRDirectoryPtr &directory) const;

    // Null when no store is available, so it is tested before use.
    std::shared_ptr<TrackDataManager> m_store;
    // Where the screen started; walking does not change it.
    KRDirectoryPtr m_currentDirectory;
    KRDirectoryPtr m_fromDirectory;
    // The folder on show and the target of move().
    KRDirectoryPtr m_selectedDirectory;
    QList<MyFolderPtr> m_moveFolders;
    QList<KorvaTrackInfoPtr> m_moveTracks;
    // Rows 0 to size - 1 are these folders; the tracks follow.
    QList<MyFolderPtr> m_folders;
    // Store IDs, not track objects: a row looks its track up in the store when drawn or measured.
    QList<QString> m_tracks;
    // Turns null by itself when the table is destroyed, which the destructor relies on.
    QPointer<platform::TableView> m_tableView;
    PreView *m_preView = nullptr;
    DidMoveItems m_didMoveItems;
    DidCount m_didCount;
};
