/*
 * Declares a screen that pages through one kind of album list and reacts to other parts of the
 * program. Pages arrive through the AlbumAssistObject callbacks, rows are served through the table
 * callbacks, and likes made on a detail screen come back through its delegate call. Update and
 * delete notices are tracked by two observer tokens. Subclasses can place rows of their own above
 * the albums and share the album list, the request object and the message view.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Cloud/AlbumAssistObject.h"
#include "Tracks/Kit/CloudViews/AlbumCells.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"

#include <memory>

// The albums of a user, twenty at a time, each opening the album detail screen.
class AlbumListViewController : public UIBaseTableViewController,
                                public AlbumAssistObjectDelegate,
                                public TrackAlbumDetailViewControllerDelegate,
                                public AlbumCell2Delegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    // listType: TrackAlbumData::CreatedByUser or LikedByUser, of the signed-in user.
    explicit AlbumListViewController(qint32 listType, QObject *parent = nullptr);
    ~AlbumListViewController() override;

    // This is a reference to the live list, so its contents change as the list does; copy it to
    // keep a snapshot.
    const QList<TrackAlbumDataPtr> &items() const { return m_items; }
    bool isAllLoaded() const { return m_isAllLoaded; }
    int indexOfAlbumId(qint64 albumId) const;
    void loadDataAtIndex(quint64 page);
    void loadDataMore();
    void openAlbumAt(int index);
    void applyAlbumUpdate(const AlbumUpdateNote &update);
    void removeAlbumWithId(qint64 albumId);

    void requestTrackAlbumListFinished(AlbumAssistObject &object, const std::optional<TrackAlbumList> &albums,
                                       quint64 currentPage) override;
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;
    void detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *screen, qint32 type, qint64 albumId) override;
    // The owner's avatar of a row: the owner's home page.
    void cellUserButtonClick(AlbumCell2 *cell, QPushButton *button) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    // Rows above the albums (my albums: the entry to the liked ones).
    virtual int leadingRows() const { return 0; }
    // The three leading-row hooks belong together. With these defaults there are no such rows, no
    // cell and no reaction to a tap, so a subclass that returns a count above 0 has to supply the
    // cells and handle the taps as well.
    virtual platform::TableViewCell *leadingCell(platform::TableView *, int) { return nullptr; }
    virtual void didSelectLeadingRow(int) {}
    virtual void updateEmptyState();
    AlbumAssistObject *albumAssistObject();
    QWidget *messageView();
    qint32 listType() const { return m_listType; }

    QList<TrackAlbumDataPtr> m_items;

private:
    // Set by the constructor and read by subclasses through listType(); there is no setter, so a
    // different list needs another screen.
    qint32 m_listType;
    bool m_isAllLoaded = false;
    // Owned here, so the request object is destroyed together with the screen that is its
    // delegate.
    std::unique_ptr<AlbumAssistObject> m_albumAssistObject;
    platform::ObserverToken m_updateObserver = 0;
    platform::ObserverToken m_deletedObserver = 0;
};
