#pragma once

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class AlbumAssistObject;

// What the album requests report, on the main thread; every callback is optional. Every
// failure goes to responseWithErrorType with the request's path ("addTrackToAlbum" for the
// socket command) so that screens can tell them apart.
class AlbumAssistObjectDelegate
{
public:
    virtual ~AlbumAssistObjectDelegate() = default;
    // Nothing when the list is missing or empty.
    virtual void requestTrackAlbumListFinished(AlbumAssistObject &, const std::optional<TrackAlbumList> &albums,
                                               quint64 currentPage) { Q_UNUSED(albums); Q_UNUSED(currentPage); }
    virtual void updateTrackAlbumFinishedAlbumId(AlbumAssistObject &, qint64 albumId) { Q_UNUSED(albumId); }
    virtual void assistObjectAddTrackToAlbumFinished(AlbumAssistObject &) {}
    virtual void getHotTrackAlbumListFinished(AlbumAssistObject &, const TrackAlbumList &albums) { Q_UNUSED(albums); }
    virtual void getTrackAlbumDetail(AlbumAssistObject &, const TrackAlbumDataPtr &album) { Q_UNUSED(album); }
    virtual void likeFinishedWithType(AlbumAssistObject &, qint32 type) { Q_UNUSED(type); }
    virtual void assistObjectEditAlbumTrackDescriptionFinished(AlbumAssistObject &) {}
    virtual void cancelCollectFromAlbumFinished(AlbumAssistObject &, bool finished) { Q_UNUSED(finished); }
    virtual void deleteAlbumFinished(AlbumAssistObject &, bool finished) { Q_UNUSED(finished); }
    virtual void searchTrackAlbumByKeyWordsFinished(AlbumAssistObject &, const TrackAlbumList &albums) { Q_UNUSED(albums); }
    virtual void assistObjectCommentTheTrackAlbumFinished(AlbumAssistObject &) {}
    // page: the request's page for "trackAlbumList", 0 for the others.
    virtual void responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64 page,
                                       const QString &url) { Q_UNUSED(errorType); Q_UNUSED(errMsg); Q_UNUSED(page); Q_UNUSED(url); }
};

// The album requests of the album screens, on the process-wide engine, and the add-tracks
// command of the message socket. A new request to a path cancels the one in flight to that
// path everywhere, except album lists, which several screens load at once.
class AlbumAssistObject
{
public:
    static constexpr quint16 kAddTrackToAlbumCommand = 0x2354; // module T, operation 35
    static constexpr quint16 kLikeAlbumCommand = 0x1F54;       // module T, operation 31

    AlbumAssistObject();
    explicit AlbumAssistObject(QObject *delegate);
    ~AlbumAssistObject();
    AlbumAssistObject(const AlbumAssistObject &) = delete;
    AlbumAssistObject &operator=(const AlbumAssistObject &) = delete;

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    quint64 currentPage() const { return m_currentPage; }
    void setCurrentPage(quint64 page) { m_currentPage = page; }

    void requestTrackAlbumList(qint64 userId, qint32 albumType, const PageInfo &pageInfo);
    // The caller's parameters as they stand; without "albumId" a new album is made. A new album
    // whose earlier create went unanswered may be on the server: the user's albums are read
    // first, and one of that name is the answer, nothing sent; when they cannot be read
    // nothing is sent either.
    void updateTrackAlbumWithAlbumInfo(const QVariantMap &albumInfo);
    void addTrackToAlbum(qint64 albumId, const QList<qint64> &trackIds);
    void getHotTrackAlbumList(const PageInfo &pageInfo);
    void getTrackAlbumDetail(qint64 albumId);
    void likeAlbumId(qint64 albumId, qint32 type, qint64 albumCreater);
    void editAlbumTrackDescription(qint64 userId, qint64 albumId, qint64 trackId, const QString &description);
    void cancelCollectTrackFromAlbum(qint64 albumId, const QList<qint64> &trackIds);
    void deleteTrackAlbum(qint64 albumId);
    // Empty keywords are refused with a failure callback; nothing is sent.
    void searchTrackAlbumByKeyWords(const QString &keyWords, const PageInfo &pageInfo);
    // Carries "commentToken": the same for the same words sent again while no answer came (a
    // lost reply, a restart), so the server can tell a copy from a second comment. Not sent when
    // the record of the send cannot be kept.
    void commentTheTrackAlbum(qint64 albumId, const QString &content, qint64 albumCreater);

    // The socket bodies: album id, count (16 bits), ids; album id, like type (1 byte).
    static QByteArray addTrackToAlbumBody(qint64 albumId, const QList<qint64> &trackIds);
    static QByteArray likeAlbumBody(qint64 albumId, qint32 type);
    // The ids as compact JSON text: [1001,1002].
    static QString trackIdsJson(const QList<qint64> &trackIds);

private:
    using Success = std::function<void(AlbumAssistObjectDelegate &, const QVariantMap &reply)>;
    // Told when an answer was read, even with nobody left to hear it.
    using Answered = std::function<void()>;
    void send(const QString &path, const QVariantMap &parameters, bool cancelPrevious, quint64 failurePage,
              Success success, bool detailReply = false, Answered answered = {});
    void fail(qint32 code, const QString &message, quint64 page, const QString &path);
    void sendUpdate(const QVariantMap &albumInfo, const QString &createKey);
    template <class Fn>
    void withDelegate(Fn &&fn);

    QPointer<QObject> m_delegate;
    quint64 m_currentPage = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
