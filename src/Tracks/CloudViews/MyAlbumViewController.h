#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Cloud/AlbumAssistObject.h"
#include "Tracks/CloudViews/AlbumCells.h"
#include "Tracks/CloudViews/CreateAlbumViewController.h"
#include "Tracks/CloudViews/TrackAlbumDetailViewController.h"

#include <memory>

class KRImageView;
class QLabel;
class QPushButton;

// The albums of a user, twenty at a time, each opening the album detail screen.
class AlbumListViewController : public UIBaseTableViewController,
                                public AlbumAssistObjectDelegate,
                                public TrackAlbumDetailViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    // listType: TrackAlbumData::CreatedByUser or LikedByUser, of the signed-in user.
    explicit AlbumListViewController(qint32 listType, QObject *parent = nullptr);
    ~AlbumListViewController() override;

    const QList<TrackAlbumDataPtr> &items() const { return m_items; }
    bool isAllLoaded() const { return m_isAllLoaded; }
    int indexOfAlbumId(qint64 albumId) const;
    void loadDataAtIndex(quint64 page);
    void loadDataMore();
    void openAlbumAt(int index);
    void applyAlbumUpdate(const QVariantMap &info);
    void removeAlbumWithId(qint64 albumId);

    void requestTrackAlbumListFinished(AlbumAssistObject &object, const std::optional<TrackAlbumList> &albums,
                                       quint64 currentPage) override;
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;
    void detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *screen, qint32 type, qint64 albumId) override;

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
    virtual platform::TableViewCell *leadingCell(platform::TableView *, int) { return nullptr; }
    virtual void didSelectLeadingRow(int) {}
    virtual void updateEmptyState();
    AlbumAssistObject *albumAssistObject();
    QWidget *messageView();
    qint32 listType() const { return m_listType; }

    QList<TrackAlbumDataPtr> m_items;

private:
    qint32 m_listType;
    bool m_isAllLoaded = false;
    std::unique_ptr<AlbumAssistObject> m_albumAssistObject;
    platform::ObserverToken m_updateObserver = 0;
    platform::ObserverToken m_deletedObserver = 0;
};

// The albums the signed-in user liked; page 1 again every time it comes into view.
class LikedAlubmViewController : public AlbumListViewController
{
    Q_OBJECT
public:
    explicit LikedAlubmViewController(QObject *parent = nullptr);
    void viewWillAppear(bool animated) override;

protected:
    void updateEmptyState() override;
};

// The signed-in user's own albums: the entry to the liked albums first, a long press deletes
// an album after asking.
class MyAlbumViewController : public AlbumListViewController, public CreateAlbumViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kBottomBarHeight = 49;
    explicit MyAlbumViewController(QObject *parent = nullptr);
    ~MyAlbumViewController() override;

    QPushButton *createButton() const { return m_createButton; }
    void addNewTrackAlbum();
    void createAlbumViewControllerDidUpdateAlbumWithParameters(CreateAlbumViewController *screen,
                                                               const QVariantMap &parameters) override;
    void viewDidLayoutSubviews() override;

    // Offers deletion of the album shown in that table row (row 0 is the liked-albums entry),
    // asks again, then deletes it by its id.
    void askToDeleteRow(int row);
    void showDeleteAlert(qint64 albumId);
    void deleteAlbum(qint64 albumId);
    void deleteAlbumFinished(AlbumAssistObject &object, bool finished) override;
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;

protected:
    void viewDidLoad() override;
    int leadingRows() const override { return 1; }
    platform::TableViewCell *leadingCell(platform::TableView *tableView, int row) override;
    void didSelectLeadingRow(int row) override;
    void updateEmptyState() override;

private:
    // The albums being deleted, by id: the reply is matched to the album, not to a row.
    QList<qint64> m_pendingDeletes;
    QPointer<QPushButton> m_createButton;
    platform::ObserverToken m_signOutObserver = 0;

    void setRightButtonEnabled(bool enabled);
};
