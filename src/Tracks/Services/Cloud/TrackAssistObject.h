#pragma once

#include "Core/Network/NetworkAssistObject.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/CloudTrackRecords.h"
#include "Tracks/Services/Cloud/NSCommentModel.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TrackAssistObject;

// Keys of the "tNum" object of the statistics reply.
inline const QString kTrackStatisticDownloadsKey = QStringLiteral("downloads");
inline const QString kTrackStatisticPraiseCountKey = QStringLiteral("praise_count");
inline const QString kTrackStatisticCommentCountKey = QStringLiteral("comment_count");
inline const QString kTrackStatisticIsPrivateKey = QStringLiteral("isPrivate");
inline const QString kTrackStatisticCollectCountKey = QStringLiteral("collectCount");
inline const QString kTrackStatisticHasPraisedKey = QStringLiteral("hasPraised");

// What the cloud track requests report, each on the main thread; every callback is optional.
// Result calls get the result on success (nothing on failure) and the response; a response
// without error is a success.
class TrackAssistObjectDelegate : public NetworkAssistObjectDelegate
{
public:
    virtual void getRouteTags(TrackAssistObject &, const std::optional<QStringList> &, const NetworkAssistResponse &) {}
    virtual void deleteRouteResponse(TrackAssistObject &, const NetworkAssistResponse &) {}
    virtual void deleteTracksResponse(TrackAssistObject &, const NetworkAssistResponse &) {}
    virtual void getMyCloudTracks(TrackAssistObject &, const std::optional<CloudTrackList> &, const NetworkAssistResponse &) {}
    virtual void searchMyCloudTracks(TrackAssistObject &, const std::optional<CloudTrackList> &, const NetworkAssistResponse &) {}
    virtual void getRecommendTracks(TrackAssistObject &, const std::optional<CloudTrackList> &, const NetworkAssistResponse &) {}
    virtual void searchTracks(TrackAssistObject &, const std::optional<CloudTrackList> &, const NetworkAssistResponse &) {}
    // No response on success; a response with the error on failure.
    virtual void setTheTrackAsPrivateResponse(TrackAssistObject &, const std::optional<NetworkAssistResponse> &) {}
    virtual void praiseTrackResponse(TrackAssistObject &, const std::optional<NetworkAssistResponse> &) {}
    virtual void addTrackDownloadCountsResponse(TrackAssistObject &, const std::optional<NetworkAssistResponse> &) {}
    // The comment text is missing when the request failed in transport.
    virtual void addTrackCommentResponse(TrackAssistObject &, const NetworkAssistResponse &,
                                         const std::optional<QString> &comment) { Q_UNUSED(comment); }
    virtual void getTrackComment(TrackAssistObject &, const std::optional<QList<NSCommentModelPtr>> &,
                                 const NetworkAssistResponse &) {}
    virtual void getTrackStatisticInfo(TrackAssistObject &, const std::optional<QVariantMap> &, const NetworkAssistResponse &) {}
    virtual void requestTrackListFinished(TrackAssistObject &, const std::optional<CloudTrackList> &, quint64 currentPage,
                                          const NetworkAssistResponse &) { Q_UNUSED(currentPage); }
    virtual void getActivityScrolList(TrackAssistObject &, const std::optional<QList<BannerInfo>> &, const NetworkAssistResponse &) {}
    virtual void searchAroundHotTracks(TrackAssistObject &, const std::optional<CloudTrackList> &, const NetworkAssistResponse &) {}
    virtual void getWeeklyRecommendTracks(TrackAssistObject &, const std::optional<QList<RecommandTrackInfo>> &,
                                          const NetworkAssistResponse &) {}
    virtual void getHotTrackAlbumList(TrackAssistObject &, const std::optional<TrackAlbumList> &, const NetworkAssistResponse &) {}
};

// The requests screens make about cloud tracks: the user's cloud tracks, any track's
// statistics, praise and comments, tracks of a user or an album, searches, recommendations,
// hot albums, tags and banners. One GET per request through the object's own engine; a new
// request to a path cancels this object's pending one to the same path. Releasing the object
// cancels its requests and drops their replies.
class TrackAssistObject : public NetworkAssistObject
{
public:
    // "trackList" types.
    enum TrackListType : quint32 { AlbumTracks = 1, UserTracks = 2 };

    TrackAssistObject();
    explicit TrackAssistObject(QObject *delegate);
    ~TrackAssistObject() override;

    void getRouteTags(qint64 trackType);
    void deleteRoute(qint64 trackId);
    // Also clears the server id and backup state of the local copies of the deleted tracks,
    // and marks them so that automatic backup leaves them alone until the user asks.
    void deleteTracks(const QList<qint64> &trackIds);
    void getMyTrackCloudWithPageInfo(const PageInfo &pageInfo, qint32 trackTypeId, qint8 sortType);
    void searchMyTrackCloudWithPageInfo(const PageInfo &pageInfo, const QString &searchKey, qint32 trackTypeId,
                                        qint8 sortType);
    void getRecommendTrackWithPageInfo(const PageInfo &pageInfo, qint32 trackTypeId);
    void searchTrackWithPageInfo(const PageInfo &pageInfo, const TrackSearchInfo &searchInfo);
    void setTheTrackAsPrivateWithTrackId(qint64 trackId, bool isPrivate);
    void praiseTrackWithTrackId(qint64 trackId);
    void addTrackDownloadCountsWithId(qint64 trackId);
    // A comment must have text; an empty one is refused at once with an error response.
    void addTrackCommentWithTrackId(qint64 trackId, const QString &commentContent);
    void getTrackCommentWithTrackId(qint64 trackId, const PageInfo &pageInfo);
    void getTrackStatisticInfoWithId(qint64 trackId);
    void requestTrackList(quint32 type, qint64 targetId, quint32 cmdVer, const PageInfo &info);
    void getActivityScrolList();
    void searchAroundHotTrack(const TrackSearchInfo &searchInfo, const PageInfo &pageInfo);
    void getWeeklyRecommendTrack();
    void getHotTrackAlbumList(const PageInfo &pageInfo);

    // Cancels the pending deletions only.
    void cancelHttps();

    quint64 currentPage() const { return m_currentPage; }
    void setCurrentPage(quint64 page) { m_currentPage = page; }

    // Local tracks whose cloud copy the user deleted: automatic backup skips them until the
    // user backs one up by hand. Keyed by the local store id.
    static bool isCloudDeletedLocalTrack(const KorvaTrackInfo &track);
    static void clearCloudDeletedMark(KorvaTrackInfo &track);

private:
    enum class ListKind { MyTracks, SearchMyTracks, Recommend, Search, AroundHot };
    void requestTracks(const QString &path, ListKind kind, const QVariantMap &parameters, const PageInfo &pageInfo,
                       bool setsCurrentPage);
    void deliverTracks(ListKind kind, const std::optional<CloudTrackList> &tracks, const NetworkAssistResponse &response);
    void sendStatusRequest(const QString &path, const QVariantMap &parameters,
                           std::function<void(TrackAssistObjectDelegate &, const std::optional<NetworkAssistResponse> &)> call);
    void clearLocalCopiesOfDeletedTracks(const QList<qint64> &trackIds);
    template <class Fn>
    void withDelegate(Fn &&fn);

    quint64 m_currentPage = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
