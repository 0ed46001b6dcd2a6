#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/CloudTrackRecords.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// One user of the user search ("users").
struct NSTrackUserInfo
{
    qint64 userId = 0;
    QString username;
    QString nickname;
    qint64 icon = 0;
    qint32 albumCount = 0;
    qint32 likeAlbumCount = 0;
    qint32 trackCount = 0;
    qint32 ipointCount = 0;
    qint32 gender = 0;
    qint32 level = 0;
    QVariant userSettingInfo;
    qint32 dynamicCount = 0;
    qint32 releaseOutingCount = 0;
    qint32 partakeOutingCount = 0;

    static NSTrackUserInfo initWithDictionary(const QVariantMap &dictionary);
};

// One place of the place suggestion, in the service's own (BD-09) coordinates.
struct PlaceInfo
{
    double latitude = 0;
    double longitude = 0;
    QString name;
    QString uid;
    QString city;
    QString district;
    QString business;
    QString cityid;

    static PlaceInfo initWithDic(const QVariantMap &dictionary);
};

// The searches of the search screens: tracks by keyword, around a point, between two points,
// users and albums on the server, and place suggestions from the outside map service. Each
// reports through its own completion on the main thread; a reply that arrives after the object
// is gone is dropped.
class SearchAssistObject
{
public:
    // (code, error text, requested page, results). Success: code 0, no text, the results
    // (empty without a list). Failure: the code, its text, no results.
    template <class T>
    using Completion = std::function<void(qint32 code, const QString &error, quint64 pageIndex,
                                          const std::optional<QList<T>> &results)>;
    using TrackCompletion = Completion<KorvaTrackInfoPtr>;
    using UserCompletion = Completion<NSTrackUserInfo>;
    using AlbumCompletion = Completion<TrackAlbumDataPtr>;
    using PlaceCompletion = std::function<void(qint32 code, const QString &error, const std::optional<QList<PlaceInfo>> &)>;

    // The place-search access key is a setting the configuration supplies (never built in):
    // the user default, else "placeSuggestion.key" of services.json; a missing one is logged
    // once. The service's address and the reverse geocoder's key are those of the web geocoder.
    static inline const QString kPlaceSearchAccessKeySetting = QStringLiteral("kPlaceSearchAccessKeySetting");
    static QString placeSearchAccessKey();
    // Whether a key is set, without logging its absence (for a screen to say so).
    static bool hasPlaceSearchAccessKey();
    static void setPlaceSearchAccessKey(const QString &key);

    SearchAssistObject();
    ~SearchAssistObject(); // cancels its searches
    SearchAssistObject(const SearchAssistObject &) = delete;
    SearchAssistObject &operator=(const SearchAssistObject &) = delete;

    quint64 currentPage() const { return m_currentPage; }
    void setCurrentPage(quint64 page) { m_currentPage = page; }

    void searchTrackByKey(const QString &key, qint64 userId, qint64 areaId, quint32 trackType, quint32 sortType,
                          quint32 cmdVer, quint64 pageIndex, quint64 pageSize, TrackCompletion completionBlock);
    void searchTrackWithPageInfo(const PageInfo &pageInfo, const TrackSearchInfo &searchInfo,
                                 TrackCompletion completionBlock);
    // An empty key completes at once with code 0 and no results; nothing is sent.
    void searchUser(const QString &key, quint64 pageIndex, quint64 pageSize, UserCompletion completionBlock);
    void searchTrackAlbum(const QString &key, quint64 pageIndex, quint64 pageSize, AlbumCompletion completionBlock);
    // A coordinate at latitude 0 and longitude 0 is not sent.
    void searchTrackByStartAndEndPosition(double startLatitude, double startLongitude, double endLatitude,
                                          double endLongitude, quint32 trackType, quint32 sortType, quint32 cmdVer,
                                          quint64 pageIndex, quint64 pageSize, TrackCompletion completionBlock);
    // region empty: the whole country.
    void searchPlaceByKey(const QString &key, const QString &region, PlaceCompletion completionBlock);
    // Asks the reverse geocoder and reads only its status; calls nothing back.
    void searchPlaceByLocation(double latitude, double longitude, const QString &region);

    // Cancels the pending keyword, user, album and start-and-end searches and the place
    // suggestion; "tracksearch" runs on.
    void cancelHttps();

    // The suggestion request's full address (for tests and logs without its key).
    static QString placeSuggestionUrl(const QString &key, const QString &region);

private:
    template <class T>
    void serverSearch(const QString &path, const QVariantMap &parameters, quint64 pageIndex, const QString &listKey,
                      std::function<std::optional<T>(const QVariant &)> read, Completion<T> completion);

    quint64 m_currentPage = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    HttpOperationPtr m_placeRequest;
};

// The two thumbnail pictures of a cloud track.
class TrackHttpHelper
{
public:
    using ThumbnailsBlock = std::function<void(qint32 code, const QString &error, qint64 noMapThumbnailId,
                                               qint64 hasMapThumbnailId)>;
    // A new request cancels a pending one unless cancelPrevious is false: the feed's attachment
    // cards each ask for their own track and must all be answered.
    static HttpOperationPtr trackReqThumbnailsByTrackId(qint64 trackId, ThumbnailsBlock responseBlock,
                                                        bool cancelPrevious = true);
    static void trackReqThumbnailsByTrackIdResponse(const QVariant &reply, bool success, const ThumbnailsBlock &responseBlock);
};
