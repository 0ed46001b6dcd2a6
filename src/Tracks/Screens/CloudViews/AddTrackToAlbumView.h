/*
 * Declares the album-picking pop-up and the interface through which its opener learns the outcome.
 * The pop-up acts as its own table data source, table delegate and network delegate, so album
 * pages, row requests and taps all arrive at the one object that holds the album array. The opener
 * sets the track ids and the delegate before the user taps a row, since the tap reads both.
 */
#pragma once

#include "Controls/Alerts/QXAlertView.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Cloud/AlbumAssistObject.h"
#include "Tracks/Screens/CloudViews/AddTrackCell.h"

#include <QPointer>

#include <memory>
#include <optional>

class QPushButton;

// The callback has an empty default body, so an implementer overrides it just when it cares about
// the result. Implementers must also derive from QObject, because the pop-up stores a QObject
// pointer and finds this interface by dynamic_cast.
class AddTrackToAlbumViewDelegate
{
public:
    virtual ~AddTrackToAlbumViewDelegate() = default;
    // Success carries the tapped album; a failure the tapped album (none before a tap) and the
    // server's message (none when the request never reached the server).
    virtual void collectTrackSuccess(bool success, const TrackAlbumDataPtr &album, const std::optional<QString> &message)
    {
        Q_UNUSED(success);
        Q_UNUSED(album);
        Q_UNUSED(message);
    }
};

// "收藏到专辑": the user's own albums, a button that creates one in place, and a tap on an
// album that adds the given tracks to it and closes. The opener hears the outcome.
class AddTrackToAlbumView : public QXAlertView,
                            public AlbumAssistObjectDelegate,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate
{
    Q_OBJECT
public:
    // Serves as the requested page size and as the end test: a page with fewer entries is taken to
    // be the last.
    static constexpr int kPageSize = 100;
    // Given to the prompt as its length limit and checked again when the name is confirmed.
    static constexpr int kNameLimit = 30;

    AddTrackToAlbumView();
    ~AddTrackToAlbumView() override;

    QList<qint64> trackIDs() const { return m_trackIDs; }
    // The ids are read at the moment of the tap; a later change does not affect a request already
    // sent.
    void setTrackIDs(const QList<qint64> &ids) { m_trackIDs = ids; }
    // Held weakly: a QObject implementing AddTrackToAlbumViewDelegate.
    void setAddTrackDelegate(QObject *delegate) { m_addTrackDelegate = delegate; }
    // Returns null when no delegate was set, when it has been destroyed, or when the object does
    // not implement the interface, so callers need the one null check.
    AddTrackToAlbumViewDelegate *addTrackDelegate() const
    {
        return dynamic_cast<AddTrackToAlbumViewDelegate *>(m_addTrackDelegate.data());
    }
    const TrackAlbumList &albumsArray() const { return m_albumsArray; }
    platform::TableView *tableView() const { return m_tableView; }
    QPushButton *createButton() const { return m_createButton; }
    TrackAlbumDataPtr selectedAlbum() const { return m_selectedAlbum; }
    platform::ActivityIndicatorView *indicatorView() const { return m_indicatorView; }
    QXMultilineAlertView *nameAlert() const { return m_nameAlert; }

    void loadAlbums();
    void addNewAlbum();
    void createAlbumWithName(const QString &name);
    void removeAddAlbumView();

    void requestTrackAlbumListFinished(AlbumAssistObject &object, const std::optional<TrackAlbumList> &albums,
                                       quint64 currentPage) override;
    void updateTrackAlbumFinishedAlbumId(AlbumAssistObject &object, qint64 albumId) override;
    void assistObjectAddTrackToAlbumFinished(AlbumAssistObject &object) override;
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    // 60 is the cell's 40 high cover plus the 10 above it and 10 below.
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 60; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    void stepContentView();
    void requestPage(quint64 page);
    void stopIndicator();
    void report(bool success, const std::optional<QString> &message);

    QList<qint64> m_trackIDs;
    QPointer<QObject> m_addTrackDelegate;
    QWidget *m_contentView = nullptr;
    QPushButton *m_createButton = nullptr;
    // Weak, because the table belongs to the content view's widget tree; callbacks and the
    // destructor test it before use.
    QPointer<platform::TableView> m_tableView;
    TrackAlbumList m_albumsArray;
    std::unique_ptr<AlbumAssistObject> m_albumAssistObject;
    // The album being created, non-null between sending the create request and its answer or a
    // failure.
    TrackAlbumDataPtr m_newAlbum;
    // Set by a tap and null until then; it is the album passed along by report.
    TrackAlbumDataPtr m_selectedAlbum;
    QPointer<platform::ActivityIndicatorView> m_indicatorView;
    QPointer<QXMultilineAlertView> m_nameAlert;
    bool m_reported = false;
};
