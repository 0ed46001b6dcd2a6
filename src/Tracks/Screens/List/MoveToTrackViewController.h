/*
 * Declares the track version of the folder picker: the base class is given the start folder, the
 * titles, the rows and the move itself through the protected overrides. Two track lists live side
 * by side and must not be mixed up: m_moveTracks holds what is to be moved, m_tracks the ids of
 * what the folder on show already contains.
 */
#pragma once

#include "Tracks/Kit/List/MoveToFolderViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <functional>

class TrackDataManager;

// Picks the folder the selected tracks and folders go to, from the top folder of the tracks.
// The screen does not close itself after a move.
class MoveToTrackViewController : public MoveToFolderViewController
{
    Q_OBJECT
public:
    using DidMoveItems = std::function<void(MoveToTrackViewController *, const QList<KorvaTrackInfoPtr> &tracks)>;

    explicit MoveToTrackViewController(QObject *parent = nullptr);

    void setMoveItems(const QList<MyFolderPtr> &folders, const QList<KorvaTrackInfoPtr> &tracks);
    void setDidMoveItems(DidMoveItems block) { m_didMoveItems = std::move(block); }
    static QString titleForDirectory(TrackDataManager &store, const KRDirectoryPtr &directory);

protected:
    KRDirectoryPtr topDirectory() const override;
    QString titleForFolder(const KRDirectoryPtr &directory) const override;
    void listItems(const KRDirectoryPtr &directory, QList<MyFolderPtr> &folders) override;
    int itemCount() const override { return int(m_tracks.size()); }
    platform::TableViewCell *cellForItem(platform::TableView *tableView, int index) override;
    double heightForItem(int index) override;
    bool moveChosenItems(const KRDirectoryPtr &target) override;

private:
    // The public constructor delegates here so that the base class and m_store are given the same
    // store pointer.
    MoveToTrackViewController(std::shared_ptr<TrackDataManager> store, QObject *parent);

    std::shared_ptr<TrackDataManager> m_store;
    QList<KorvaTrackInfoPtr> m_moveTracks;
    // Rebuilt by listItems for each folder; itemCount, cellForItem and heightForItem index into
    // it.
    QList<QString> m_tracks;
    DidMoveItems m_didMoveItems;
};
