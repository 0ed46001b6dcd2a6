/*
 * Builds the queries of the search screens, sends them to the track server or to the outside map
 * service, and turns the replies into typed lists. The track, user and album searches differ only
 * in path, parameters, list key and element reader; they share one route through serverSearch,
 * which checks the reply, reads its list and reports to the completion. Place requests bypass that
 * route, because the map service has its own address, access key and reply format. Two things
 * guard late replies: the m_alive token, which the server callbacks test before they touch the
 * object, and cancelling by path or by request handle. The thumbnail helper at the end uses the
 * same engine but keeps no state.
 */
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/StringEncoding.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcCloudSearch, "pendari.tracks.search")

namespace {

const QString kSearchByKey = QStringLiteral("searchTrackByKey");
const QString kTrackSearch = QStringLiteral("tracksearch");
const QString kSearchUser = QStringLiteral("searchUser");
const QString kSearchAlbum = QStringLiteral("searchTrackAlbum");
const QString kSearchStartEnd = QStringLiteral("searchTrackByStartAndEndPosition");
const QString kThumbnails = QStringLiteral("reqThumbnailsByTrackId");
const QString kSuggestionPath = QStringLiteral("place/v2/suggestion");
const QString kGeocoderPath = QStringLiteral("geocoder/v2/");

QString networkErrorText()
{
    return KRLocalizedString(QStringLiteral("网络错误"));
}

// Writes the page values exactly as given, without a range check. searchTrackWithPageInfo does not
// come through here; it fills its paging from a PageInfo.
void addPaging(QVariantMap &p, quint64 pageIndex, quint64 pageSize)
{
    p.insert(QStringLiteral("currPageIndex"), pageIndex);
    p.insert(QStringLiteral("pageSize"), pageSize);
}

// Returning nothing for an element that is not an object tells serverSearch to skip that element
// and go on with the list.
std::optional<KorvaTrackInfoPtr> readTrack(const QVariant &item)
{
    if (item.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return CloudTrackInfo::initWithDictionary(item.toMap());
}

} // namespace

NSTrackUserInfo NSTrackUserInfo::initWithDictionary(const QVariantMap &d)
{
    NSTrackUserInfo u;
    u.userId = longLongValueForKey(d, QStringLiteral("userId"));
    u.username = stringForKey(d, QStringLiteral("username"));
    u.nickname = stringForKey(d, QStringLiteral("nickname"));
    u.icon = longLongValueForKey(d, QStringLiteral("icon"));
    u.albumCount = intValueForKey(d, QStringLiteral("albumCount"));
    u.likeAlbumCount = intValueForKey(d, QStringLiteral("likeAlbumCount"));
    u.trackCount = intValueForKey(d, QStringLiteral("trackCount"));
    u.ipointCount = intValueForKey(d, QStringLiteral("ipointCount"));
    u.gender = intValueForKey(d, QStringLiteral("gender"));
    u.level = intValueForKey(d, QStringLiteral("level"));
    // Kept as the raw variant, so the reader of this field must check its type; it is an invalid
    // QVariant when the key is missing.
    u.userSettingInfo = d.value(QStringLiteral("userSettingInfo"));
    u.dynamicCount = intValueForKey(d, QStringLiteral("dynamicCount"));
    u.releaseOutingCount = intValueForKey(d, QStringLiteral("releaseOutingCount"));
    u.partakeOutingCount = intValueForKey(d, QStringLiteral("partakeOutingCount"));
    return u;
}

PlaceInfo PlaceInfo::initWithDic(const QVariantMap &d)
{
    PlaceInfo place;
    // The coordinates sit one level down, in the "location" object. Without such an object this
    // map is empty, and the lookups below find no key.
    const QVariantMap location = d.value(QStringLiteral("location")).toMap();
    place.latitude = double(floatValueForKey(location, QStringLiteral("lat")));
    place.longitude = double(floatValueForKey(location, QStringLiteral("lng")));
    place.name = stringForKey(d, QStringLiteral("name"));
    place.uid = stringForKey(d, QStringLiteral("uid"));
    place.city = stringForKey(d, QStringLiteral("city"));
    place.district = stringForKey(d, QStringLiteral("district"));
    place.business = stringForKey(d, QStringLiteral("business"));
    place.cityid = stringForKey(d, QStringLiteral("cityid"));
    return place;
}

SearchAssistObject::SearchAssistObject() = default;

SearchAssistObject::~SearchAssistObject()
{
    m_alive.reset(); // the cancelled searches report to nobody
    cancelHttps();
}

// The result can be empty when neither source has a key. placeSuggestionUrl calls this each time,
// so building an address is enough to report the missing key.
QString SearchAssistObject::placeSearchAccessKey()
{
    QString key = platform::UserDefaults::standardUserDefaults().stringForKey(kPlaceSearchAccessKeySetting);
    if (key.isEmpty())
        key = ServiceConfiguration::value(QString::fromLatin1(WebServiceSettings::kPlaceSuggestionKeyName));
    if (key.isEmpty())
        ServiceConfiguration::reportMissingKey(QString::fromLatin1(WebServiceSettings::kPlaceSuggestionKeyName));
    return key;
}

bool SearchAssistObject::hasPlaceSearchAccessKey()
{
    // Looks in the same two places as placeSearchAccessKey. A new key source must be added to
    // both, or a screen would say the key is missing while searches use it.
    return !platform::UserDefaults::standardUserDefaults().stringForKey(kPlaceSearchAccessKeySetting).isEmpty()
           || !ServiceConfiguration::value(QString::fromLatin1(WebServiceSettings::kPlaceSuggestionKeyName)).isEmpty();
}

void SearchAssistObject::setPlaceSearchAccessKey(const QString &key)
{
    // Storing an empty key does not switch the search off: placeSearchAccessKey then falls back to
    // the configured one.
    platform::UserDefaults::standardUserDefaults().setObject(key, kPlaceSearchAccessKeySetting);
}

// The common path of the server searches. T is the result type, listKey names the array in the
// reply, and read turns one element into a T or refuses it. The true given to httpRequest stands
// where trackReqThumbnailsByTrackId passes cancelPrevious, so a new search replaces a pending one.
// The template is defined in this source file, so it can only be instantiated here.
template <class T>
void SearchAssistObject::serverSearch(const QString &path, const QVariantMap &parameters, quint64 pageIndex,
                                      const QString &listKey, std::function<std::optional<T>(const QVariant &)> read,
                                      Completion<T> completion)
{
    // The callback holds a raw this, so it also holds a weak reference to m_alive, which the
    // destructor resets. Once that has expired, no member may be touched. The test takes no lock,
    // so it relies on replies and destruction happening on the same thread.
    std::weak_ptr<int> alive = m_alive;
    HttpClientEngine::shareClientEngine().httpRequest(
        path, parameters, QVariant(), true,
        [this, alive, pageIndex, listKey, read, completion](const QVariant &, const QVariant &reply, bool ok) {
            if (alive.expired() || !completion)
                return;
            // A body that is not an object is no answer; the screen hears the network error
            // instead of an empty result.
            if (!ok || reply.typeId() != QMetaType::QVariantMap) {
                completion(qint32(KRError::kNetworkErrorCode), networkErrorText(), pageIndex, std::nullopt);
                return;
            }
            const QVariantMap map = reply.toMap();
            const qint32 code = intValueForKey(map, QStringLiteral("errCode"));
            // A nonzero errCode is passed on unchanged with the server's own text, so callers can
            // tell a refusal by the server from kNetworkErrorCode.
            if (code != 0) {
                completion(code, stringForKey(map, QStringLiteral("errMsg")), pageIndex, std::nullopt);
                return;
            }
            // Moves on only after a successful reply, so a failed page leaves currentPage() at the
            // last good one. It is set before the completion runs, so the completion already reads
            // the new page.
            m_currentPage = pageIndex;
            QList<T> results;
            // A missing list reads as empty and still counts as success. Refused elements are
            // dropped without an error, so 20 elements with 2 refused give 18 results; a short
            // list is therefore no proof of the last page.
            for (const QVariant &item : map.value(listKey).toList()) {
                if (std::optional<T> value = read(item))
                    results.append(std::move(*value));
            }
            completion(0, QString(), pageIndex, results);
        });
}

void SearchAssistObject::searchTrackByKey(const QString &key, qint64 userId, qint64 areaId, quint32 trackType,
                                          quint32 sortType, quint32 cmdVer, quint64 pageIndex, quint64 pageSize,
                                          TrackCompletion completionBlock)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    // Trimming is only for the test. A key of blanks is left out, while " lake " is sent with its
    // blanks.
    if (!key.trimmed().isEmpty())
        p.insert(QStringLiteral("key"), key);
    p.insert(QStringLiteral("userId"), userId);
    // An areaId of 0 or less, and a trackType or sortType of 0, mean no filter and are left out.
    // userId is sent even when it is 0.
    if (areaId > 0)
        p.insert(QStringLiteral("areaId"), areaId);
    if (trackType != 0)
        p.insert(QStringLiteral("trackType"), trackType);
    if (sortType != 0)
        p.insert(QStringLiteral("sortType"), sortType);
    addPaging(p, pageIndex, pageSize);
    p.insert(QStringLiteral("cmdVer"), cmdVer);
    serverSearch<KorvaTrackInfoPtr>(kSearchByKey, p, pageIndex, QStringLiteral("tracks"), readTrack,
                                    std::move(completionBlock));
}

void SearchAssistObject::searchTrackWithPageInfo(const PageInfo &pageInfo, const TrackSearchInfo &searchInfo,
                                                 TrackCompletion completionBlock)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    MutableDictionaryPageInfo::addParametersFromPageInfo(p, pageInfo);
    p.insert(QStringLiteral("ambitus"), searchInfo.ambitus);
    // The search goes either by point or by name, never by both: only an ambitus of 1 sends the
    // coordinates, and any other value sends the name. ambitus itself is sent in both cases.
    if (searchInfo.ambitus == 1) {
        p.insert(QStringLiteral("latitude"), searchInfo.latitude);
        p.insert(QStringLiteral("longitude"), searchInfo.longtitude);
    } else {
        NSParameterHelper::zuzSetObject(p, searchInfo.name, QStringLiteral("name"));
    }
    p.insert(QStringLiteral("trackTypeId"), QString::number(searchInfo.trackTypeId));
    // currPageIndex is signed, and casting -1 straight to quint64 would give 18446744073709551615.
    // The clamp makes it 0, but only for the page reported back; the request parameters were
    // filled from pageInfo as it came.
    const quint64 page = quint64(qMax<qint16>(0, pageInfo.currPageIndex));
    // cancelHttps leaves this path alone, so when the object is destroyed during this search, the
    // m_alive test in serverSearch is what drops the reply.
    serverSearch<KorvaTrackInfoPtr>(kTrackSearch, p, page, QStringLiteral("TrackSimpleInfo"), readTrack,
                                    std::move(completionBlock));
}

void SearchAssistObject::searchUser(const QString &key, quint64 pageIndex, quint64 pageSize, UserCompletion completionBlock)
{
    // The completion runs here before searchUser returns, so the caller must be ready for it. It
    // gets code 0 with no list at all, which means code 0 alone does not promise results. A search
    // already pending is not cancelled, and currentPage() stays as it was.
    if (key.isEmpty()) {
        if (completionBlock)
            completionBlock(0, QString(), pageIndex, std::nullopt);
        return;
    }
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    p.insert(QStringLiteral("key"), key);
    addPaging(p, pageIndex, pageSize);
    serverSearch<NSTrackUserInfo>(kSearchUser, p, pageIndex, QStringLiteral("users"),
                                  [](const QVariant &item) -> std::optional<NSTrackUserInfo> {
                                      if (item.typeId() != QMetaType::QVariantMap)
                                          return std::nullopt;
                                      return NSTrackUserInfo::initWithDictionary(item.toMap());
                                  },
                                  std::move(completionBlock));
}

void SearchAssistObject::searchTrackAlbum(const QString &key, quint64 pageIndex, quint64 pageSize,
                                          AlbumCompletion completionBlock)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    NSParameterHelper::zuzSetObject(p, key, QStringLiteral("key")); // empty: the bare key
    addPaging(p, pageIndex, pageSize);
    serverSearch<TrackAlbumDataPtr>(kSearchAlbum, p, pageIndex, QStringLiteral("albums"),
                                    [](const QVariant &item) -> std::optional<TrackAlbumDataPtr> {
                                        if (item.typeId() != QMetaType::QVariantMap)
                                            return std::nullopt;
                                        return TrackAlbumData::initWithDictionary(item.toMap());
                                    },
                                    std::move(completionBlock));
}

void SearchAssistObject::searchTrackByStartAndEndPosition(double startLatitude, double startLongitude,
                                                          double endLatitude, double endLongitude, quint32 trackType,
                                                          quint32 sortType, quint32 cmdVer, quint64 pageIndex,
                                                          quint64 pageSize, TrackCompletion completionBlock)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    // A point counts as unset only when both values are 0, so latitude 0 with longitude 9.5 is
    // still sent. Start and end are tested separately, which allows a search with just one of
    // them.
    if (startLatitude != 0 || startLongitude != 0) {
        p.insert(QStringLiteral("startLat"), startLatitude);
        p.insert(QStringLiteral("startLon"), startLongitude);
    }
    if (endLatitude != 0 || endLongitude != 0) {
        p.insert(QStringLiteral("endLat"), endLatitude);
        p.insert(QStringLiteral("endLon"), endLongitude);
    }
    if (trackType != 0)
        p.insert(QStringLiteral("trackType"), trackType);
    if (sortType != 0)
        p.insert(QStringLiteral("sortType"), sortType);
    addPaging(p, pageIndex, pageSize);
    p.insert(QStringLiteral("cmdVer"), cmdVer);
    serverSearch<KorvaTrackInfoPtr>(kSearchStartEnd, p, pageIndex, QStringLiteral("tracks"), readTrack,
                                    std::move(completionBlock));
}

QString SearchAssistObject::placeSuggestionUrl(const QString &key, const QString &region)
{
    const QString area = region.isEmpty() ? KRLocalizedString(QStringLiteral("全国")) : region;
    // The base address and the path are joined with nothing between them, so the separating slash
    // has to come from the base. Each value is encoded on its own: a bare "&" in the typed text
    // would otherwise begin a new parameter.
    return WebServiceSettings::webGeocoderBaseUrl() + kSuggestionPath + QStringLiteral("?query=")
           + StringEncoding::urlencode(key) + QStringLiteral("&region=") + StringEncoding::urlencode(area)
           + QStringLiteral("&output=json&ak=") + StringEncoding::urlencode(placeSearchAccessKey());
}

void SearchAssistObject::searchPlaceByKey(const QString &key, const QString &region, PlaceCompletion completionBlock)
{
    // Only one suggestion request is kept at a time, so the answer to an earlier text should not
    // replace that of a later one. The handle is not cleared when a reply arrives, so cancel may
    // also be called on a finished request.
    if (m_placeRequest)
        m_placeRequest->cancel();
    // The callback captures the completion and not this object, so it reads no member and leaves
    // currentPage() alone.
    m_placeRequest = HttpClientEngine::getRequestToFulUrl(
        placeSuggestionUrl(key, region), {}, [completionBlock](const QVariant &reply, bool ok) {
            if (!completionBlock)
                return;
            if (!ok) {
                completionBlock(qint32(KRError::kNetworkErrorCode), networkErrorText(), std::nullopt);
                return;
            }
            const QString failed = KRLocalizedString(QStringLiteral("网络请求失败"));
            // A request that failed reports kNetworkErrorCode, while an answer that came but
            // cannot be used reports -1, here and below. The service's own status goes to the log
            // only.
            if (reply.typeId() != QMetaType::QVariantMap) {
                completionBlock(-1, failed, std::nullopt);
                return;
            }
            const QVariantMap map = reply.toMap();
            if (stringForKey(map, QStringLiteral("message")) != QStringLiteral("ok")) {
                // The request's address carries the access key and the user's text: not logged.
                qCInfo(lcCloudSearch) << "地址搜索 failed, status" << stringForKey(map, QStringLiteral("status"));
                completionBlock(-1, failed, std::nullopt);
                return;
            }
            QList<PlaceInfo> places;
            for (const QVariant &item : map.value(QStringLiteral("result")).toList()) {
                const QVariantMap place = item.toMap();
                // Entries whose cityid is "0" are left out, so a successful search can end with an
                // empty list.
                if (stringForKey(place, QStringLiteral("cityid")) == QStringLiteral("0"))
                    continue;
                places.append(PlaceInfo::initWithDic(place));
            }
            completionBlock(0, QString(), places);
        });
}

void SearchAssistObject::searchPlaceByLocation(double latitude, double longitude, const QString &region)
{
    Q_UNUSED(region);
    // "%f" writes six decimals, latitude first: 39.9 and 116.4 become "39.900000,116.400000".
    const QString url = WebServiceSettings::webGeocoderBaseUrl() + kGeocoderPath + QStringLiteral("?ak=")
                        + StringEncoding::urlencode(WebServiceSettings::webGeocoderAccessKey())
                        + QStringLiteral("&location=") + QString::asprintf("%f,%f", latitude, longitude)
                        + QStringLiteral("&output=json&pois=100");
    // The request handle is not kept, so cancelHttps cannot stop this request. The callback
    // captures nothing and may therefore run after the object is gone.
    HttpClientEngine::getRequestToFulUrl(url, {}, [](const QVariant &reply, bool ok) {
        qCDebug(lcCloudSearch) << "reverse geocoding status" << (ok ? stringForKey(reply.toMap(), QStringLiteral("status")) : QString());
    });
}

void SearchAssistObject::cancelHttps()
{
    HttpClientEngine &engine = HttpClientEngine::shareClientEngine();
    // These are cancelled by method and path on the shared engine, not by a handle of this object.
    // A new server search that should stop here needs its path in this list.
    for (const QString &path : {kSearchByKey, kSearchUser, kSearchAlbum, kSearchStartEnd})
        engine.cancelHttpOperationWithMethod(QStringLiteral("GET"), path);
    if (m_placeRequest) {
        m_placeRequest->cancel();
        // Dropping the handle makes a second call, such as the one from the destructor, skip this
        // part.
        m_placeRequest.reset();
    }
}

// There is no object behind this call and so no m_alive test: the block must guard whatever it
// captures. The returned handle lets the caller cancel the request.
HttpOperationPtr TrackHttpHelper::trackReqThumbnailsByTrackId(qint64 trackId, ThumbnailsBlock responseBlock,
                                                              bool cancelPrevious)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    p.insert(QStringLiteral("trackId"), trackId);
    return HttpClientEngine::shareClientEngine().httpRequest(
        kThumbnails, p, QVariant(), cancelPrevious, [responseBlock](const QVariant &, const QVariant &reply, bool ok) {
            trackReqThumbnailsByTrackIdResponse(reply, ok, responseBlock);
        });
}

// Kept apart from the sending, so a reply can be turned into a block call without a request.
// Unlike the searches, a failed request gives an empty error text here, and both ids are 0.
void TrackHttpHelper::trackReqThumbnailsByTrackIdResponse(const QVariant &reply, bool success,
                                                          const ThumbnailsBlock &responseBlock)
{
    if (!responseBlock)
        return;
    if (!success) {
        responseBlock(qint32(KRError::kNetworkErrorCode), QString(), 0, 0);
        return;
    }
    const QVariantMap map = reply.toMap();
    responseBlock(intValueForKey(map, QStringLiteral("errCode")), stringForKey(map, QStringLiteral("errMsg")),
                  longLongValueForKey(map, QStringLiteral("noMapThumbnailId")),
                  longLongValueForKey(map, QStringLiteral("hasMapThumbnailId")));
}
