/*
 * Puts a paged track table and its album header behind one screen that also acts as the listener
 * for its own requests. The album and track request objects belong to the screen, and their
 * answers arrive later through the overridden delegate methods rather than as return values. The
 * rows come from one track list, accompanied by flags for a complete list and a running load of
 * the whole album. Comment edits and removals go through queues of their own, because their
 * answers do not say which track they concern. Header, menu and delegate are held through
 * QPointer, so each reads as null once its object is destroyed.
 */
#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Cloud/AlbumAssistObject.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Logic/Cloud/NewCloudTrackDetailViewControllerDelegate.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailHeaderView.h"

#include <QPointer>

#include <memory>

class KRImageView;
class QLabel;
class QPushButton;
class TrackAlbumDetailViewController;

// Carries a like change from the album screen to whoever opened it. The interface is not a
// QObject, while setDelegate takes one, so the stored pointer has to be cast to this type before
// the call, and the implementer must derive from both.
class TrackAlbumDetailViewControllerDelegate
{
public:
    virtual ~TrackAlbumDetailViewControllerDelegate() = default;
    // type 1: liked, 2: like taken back.
    virtual void detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *screen, qint32 type, qint64 albumId) = 0;
};

// One album with its tracks ten at a time: like, open a track, download every track into a
// folder; the owner also edits or deletes the album, edits a track's comment and removes
// tracks.
class TrackAlbumDetailViewController : public UIBaseTableViewController,
                                       public AlbumAssistObjectDelegate,
                                       public TrackAssistObjectDelegate,
                                       public NewCloudTrackDetailViewControllerDelegate,
                                       public FloatingMenuViewDelegate
{
    Q_OBJECT
public:
    // An album of 23 tracks takes three pages: 10, 10 and 3.
    static constexpr int kPageSize = 10;

    explicit TrackAlbumDetailViewController(QObject *parent = nullptr);
    ~TrackAlbumDetailViewController() override;

    void setTrackAlbum(const TrackAlbumDataPtr &album);
    void setTrackAlbumId(qint64 albumId);
    TrackAlbumDataPtr trackAlbum() const { return m_trackAlbum; }
    qint32 albumType() const { return m_albumType; }
    bool isAlbumOwner() const;
    // A reference to the live list, not a snapshot. Take a copy before calling anything that may
    // add or remove rows, such as loadTracksAtPage or removeTrackAtRow.
    const QList<KorvaTrackInfoPtr> &trackArray() const { return m_trackArray; }
    bool isAllTracksLoaded() const { return m_isAllTracksLoaded; }
    bool isLoadingAll() const { return m_isLoadingAll; }
    TrackAlbumDetailHeaderView *headerView() const { return m_headerView; }
    // Held weakly: a QObject implementing TrackAlbumDetailViewControllerDelegate.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // Null when there is no menu, and again after a shown one has been destroyed.
    FloatingMenuView *menuView() const { return m_menuView; }

    void loadTracksAtPage(quint64 page);
    void refreshHeader();
    void likeButtonTapped();
    // The owner's home page.
    void ownerAvatarTapped();
    void showOwnerMenu();
    void editAlbumTapped();
    void deleteAlbumTapped();
    void downloadAllTracks();
    void editCommentOfTrackAtRow(int row, const QString &text);
    void removeTrackAtRow(int row);
    void showRowActions(int row);
    void openTrackAtRow(int row);
    void applyAlbumUpdate(const AlbumUpdateNote &update);

    void getTrackAlbumDetail(AlbumAssistObject &object, const TrackAlbumDataPtr &album) override;
    void deleteAlbumFinished(AlbumAssistObject &object, bool finished) override;
    // Brings a flag but no track id, so the answer can be matched to its removal only through the
    // order of m_pendingRemovals.
    void cancelCollectFromAlbumFinished(AlbumAssistObject &object, bool finished) override;
    // Names neither the track nor the text. With one edit under way at a time, the answer belongs
    // to the edit that was sent last.
    void assistObjectEditAlbumTrackDescriptionFinished(AlbumAssistObject &object) override;
    // One failure callback for the whole album request object; errorType, page and url are what
    // tell one failed request from another.
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;
    // An empty optional means that no list came back, which differs from a list without tracks.
    // currentPage says which page the answer belongs to.
    void requestTrackListFinished(TrackAssistObject &object, const std::optional<CloudTrackList> &tracks, quint64 currentPage,
                                  const NetworkAssistResponse &response) override;
    void cloudTrackDetailViewControllerDidDeleteTrack(NewCloudTrackDetailViewController *detail,
                                                      const KorvaTrackInfoPtr &track) override;
    void cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *detail,
                                                       const KorvaTrackInfoPtr &track) override;
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // A fixed 4 above each section, matched by the same 4 below it.
    double heightForHeaderInSection(platform::TableView *, int) override { return 4; }
    double heightForFooterInSection(platform::TableView *, int) override { return 4; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    AlbumAssistObject *albumAssistObject();
    TrackAssistObject *trackAssistObject();
    void decideRole();
    void setupRightButton();
    void setBarButtonsEnabled(bool enabled);
    void showEmptyState();
    void confirmDownload(const QList<KorvaTrackInfoPtr> &tracks);
    void queueDownloads(const QList<KorvaTrackInfoPtr> &tracks, bool attachments);
    void dropTrackWithId(qint64 trackId);
    QWidget *messageView();

    TrackAlbumDataPtr m_trackAlbum;
    // Holds 1 until something else decides the type.
    qint32 m_albumType = 1;
    QList<KorvaTrackInfoPtr> m_trackArray;
    bool m_isAllTracksLoaded = false;
    bool m_isLoadingAll = false;
    QPointer<TrackAlbumDetailHeaderView> m_headerView;
    QPointer<QObject> m_delegate;
    QPointer<FloatingMenuView> m_menuView;
    // Both request objects are owned here and destroyed with the screen, while they report back to
    // it by reference.
    std::unique_ptr<AlbumAssistObject> m_albumAssistObject;
    std::unique_ptr<TrackAssistObject> m_trackAssistObject;
    // Requests whose outcome a row waits for, sent one at a time in this order: comment
    // edits with the comment before the edit, and the tracks being removed.
    struct PendingComment
    {
        // An id rather than a row number, since rows shift when a track above them is removed.
        qint64 trackId = 0;
        // The text from before the edit, still at hand if the request fails.
        QString previous;
        QString comment;
    };
    void sendNextComment();
    void sendNextRemoval();
    // Two lists because edits and removals are answered by different callbacks; an answer to one
    // kind says nothing about the other.
    QList<PendingComment> m_pendingComments;
    QList<qint64> m_pendingRemovals;
    // Stays 0 until a registration token is stored in it.
    platform::ObserverToken m_updateObserver = 0;
};
