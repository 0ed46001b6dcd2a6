/*
 * Sends the cloud track requests and turns their replies into delegate calls. A request method
 * fills a parameter map, hands it to httpClient() and captures a weak pointer to m_alive, by which
 * the callback knows whether the object still exists before it calls the delegate. Five listings
 * share requestTracks, which parses on a worker queue and reports through deliverTracks; three
 * yes-or-no requests share sendStatusRequest; the others parse in their own callbacks. Deleting
 * several tracks also unlinks the local copies and records their store ids in the user defaults,
 * where the two static mark functions look them up and remove them.
 */
#include "Tracks/Services/Cloud/TrackAssistObject.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCloudTracks, "pendari.tracks.cloud")

namespace {

// The strings go to the HTTP client as they stand, odd spellings included, so correcting one
// changes the path requested. Two serve a second purpose: cancelHttps finds pending deletions by
// kDelete, and sendStatusRequest compares its path with kPrivacy.
const QString kTags = QStringLiteral("qalltags");
const QString kDelete = QStringLiteral("deltrack");
const QString kMyTracks = QStringLiteral("reqmytracks");
const QString kSearchMyTracks = QStringLiteral("reqsearchmytracks");
const QString kRecommend = QStringLiteral("reqrecommendedtrack");
const QString kSearch = QStringLiteral("tracksearch");
const QString kPrivacy = QStringLiteral("modifytrackprivacy");
const QString kPraise = QStringLiteral("praisetrack");
const QString kAddDownload = QStringLiteral("adddownload");
const QString kAddComment = QStringLiteral("addtrackcomment");
const QString kComments = QStringLiteral("gettrackcommentlist");
const QString kStatistics = QStringLiteral("gtracknums");
const QString kTrackList = QStringLiteral("trackList");
const QString kBanners = QStringLiteral("activity/queryActivityScrollList");
const QString kAroundHot = QStringLiteral("aroundHotTrack");
const QString kWeekly = QStringLiteral("recommandTracks");
const QString kHotAlbums = QStringLiteral("hotTrackAlbumList");

// The store ids of local tracks whose cloud copy the user deleted.
const QString kCloudDeletedTracksKey = QStringLiteral("cloudDeletedLocalTracks");

// Returns a fresh map that the caller may extend. Tags, the public and nearby searches, banners,
// weekly tracks and hot albums pass false; recommendations pass true, like the requests about the
// user's own tracks.
QVariantMap parameters(bool account)
{
    return NSParameterHelper::basicParameterWithAuthInfo(account);
}

// Page keys go in before the caller's own, so a later insert under the same key would replace the
// paging value.
QVariantMap pagedParameters(bool account, const PageInfo &page)
{
    QVariantMap p = parameters(account);
    MutableDictionaryPageInfo::addParametersFromPageInfo(p, page);
    return p;
}

// Fixed notation keeps small coordinates out of exponent form: 0.00001 becomes "0.000010", not
// "1e-05", and 31.2304167 is rounded to "31.230417". QString::number ignores the user's locale, so
// the decimal separator is always a dot.
QString sixDecimals(double value)
{
    return QString::number(value, 'f', 6);
}

} // namespace

// Both constructors leave m_alive to its member initialiser, so the token exists before a request
// can capture it.
TrackAssistObject::TrackAssistObject() = default;
TrackAssistObject::TrackAssistObject(QObject *delegate) : NetworkAssistObject(delegate) {}
// m_alive is the only strong reference to the token, since the callbacks hold weak ones; a single
// reset therefore expires them all.
TrackAssistObject::~TrackAssistObject()
{
    // Cancelling reports each request as failed; nobody is to hear of it any more.
    m_alive.reset();
    cancelAllRequest();
}

// Drops the call when there is no delegate of the right type. fn runs before this returns, which
// is why the callers may capture their locals by reference.
template <class Fn>
void TrackAssistObject::withDelegate(Fn &&fn)
{
    if (auto *delegate = delegateAs<TrackAssistObjectDelegate>())
        fn(*delegate);
}

// An empty optional means the request failed; an engaged but empty list means it succeeded and
// there are no tags.
void TrackAssistObject::getRouteTags(qint64 trackType)
{
    QVariantMap p = parameters(false);
    p.insert(QStringLiteral("trackTypeId"), trackType);
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kTags, p, QVariant(), true, [this, alive](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        std::optional<QStringList> tags;
        if (response.isSuccess()) {
            // A reply without "TrackTag" converts to an empty list, so it counts as a success with
            // no tags.
            const QVariantList list = reply.toMap().value(QStringLiteral("TrackTag")).toList();
            tags = QStringList();
            tags->reserve(list.size());
            // Items are not filtered here: the result has one entry for each item of the reply, in
            // the same order.
            for (const QVariant &item : list)
                tags->append(stringForKey(item.toMap(), QStringLiteral("tagName")));
        }
        withDelegate([&](TrackAssistObjectDelegate &d) { d.getRouteTags(*this, tags, response); });
    });
}

// Sends a single id and only reports the outcome. Local copies stay linked to the deleted track;
// deleteTracks is the call that also unlinks them.
void TrackAssistObject::deleteRoute(qint64 trackId)
{
    QVariantMap p = parameters(true);
    p.insert(QStringLiteral("trackId"), trackId);
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kDelete, p, QVariant(), true, [this, alive](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        withDelegate([&](TrackAssistObjectDelegate &d) { d.deleteRouteResponse(*this, response); });
    });
}

// Uses the path and key of deleteRoute, but the value under "trackId" is a list even when it holds
// one id.
void TrackAssistObject::deleteTracks(const QList<qint64> &trackIds)
{
    QVariantMap p = parameters(true);
    QVariantList ids;
    for (qint64 id : trackIds)
        ids.append(id);
    p.insert(QStringLiteral("trackId"), ids);
    std::weak_ptr<int> alive = m_alive;
    // The ids are captured by value because the clean-up needs them when the reply arrives, after
    // the caller's list may be gone.
    httpClient().httpRequest(kDelete, p, QVariant(), true,
                             [this, alive, trackIds](const QVariant &, const QVariant &reply, bool ok) {
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        // The local copies are cleaned up even when the screen has gone: the server no
        // longer has these tracks.
        if (response.isSuccess())
            clearLocalCopiesOfDeletedTracks(trackIds);
        if (alive.expired())
            return;
        withDelegate([&](TrackAssistObjectDelegate &d) { d.deleteTracksResponse(*this, response); });
    });
}

// Unlinks each local copy and remembers its store id. With ids 0, 41 and 42, where only 42 has a
// local record with store id "s7", the first two are skipped, the record of 42 is saved with track
// id 0 and backup status 0, and "s7" joins the marked list.
void TrackAssistObject::clearLocalCopiesOfDeletedTracks(const QList<qint64> &trackIds)
{
    auto store = TrackDataManager::manager();
    // Without a store nothing can be unlinked, so the marks are left untouched as well.
    if (!store)
        return;
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    QVariantList marked = defaults.arrayForKey(kCloudDeletedTracksKey);
    for (qint64 id : trackIds) {
        // Zero is what an unlinked track carries after this method, so it identifies no cloud
        // track and must not be looked up.
        if (id == 0)
            continue;
        KorvaTrackInfoPtr local = store->trackInfoByTrackOrSportID(id, KorvaTrackInfo::StoreMarkTrack);
        if (!local)
            continue;
        // The old values are kept because the record is changed in place before saving; a failed
        // save has to put both back, or memory would disagree with the disk.
        const qint64 trackId = local->trackId();
        const qint8 backup = local->trackBackUpMarkStatus();
        local->setTrackId(0);
        local->setTrackBackUpMarkStatus(0);
        if (!store->saveTrackRecord(local)) {
            // Still linked to the cloud copy on disk: the next listing tries again.
            local->setTrackId(trackId);
            local->setTrackBackUpMarkStatus(backup);
            continue;
        }
        // The user removed it from the cloud on purpose: automatic backup must not put it
        // back until the user asks for a backup of this track.
        if (!local->storeID().isEmpty() && !marked.contains(local->storeID()))
            marked.append(local->storeID());
    }
    // Written once, after the loop, so a track is marked only after its unlinked record was saved.
    // The contains check above keeps a store id from being listed twice.
    defaults.setObject(marked, kCloudDeletedTracksKey);
}

// A track without a store id is never marked, so the answer is false without reading the defaults.
// Otherwise the list is read afresh on each call, and a change made by a deletion shows at once.
bool TrackAssistObject::isCloudDeletedLocalTrack(const KorvaTrackInfo &track)
{
    if (track.storeID().isEmpty())
        return false;
    return platform::UserDefaults::standardUserDefaults().arrayForKey(kCloudDeletedTracksKey).contains(track.storeID());
}

// Takes the track's store id off the marked list, which lets automatic backup consider it again.
// The track itself is not changed.
void TrackAssistObject::clearCloudDeletedMark(KorvaTrackInfo &track)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    QVariantList marked = defaults.arrayForKey(kCloudDeletedTracksKey);
    // removeAll returns how many entries it removed; at zero the track was not marked and the
    // defaults need no write.
    if (marked.removeAll(track.storeID()) > 0)
        defaults.setObject(marked, kCloudDeletedTracksKey);
}

// Lists the user's own tracks. A successful reply also moves currentPage() to the requested page.
void TrackAssistObject::getMyTrackCloudWithPageInfo(const PageInfo &pageInfo, qint32 trackTypeId, qint8 sortType)
{
    QVariantMap p = pagedParameters(true, pageInfo);
    p.insert(QStringLiteral("trackTypeId"), trackTypeId);
    // Widened so that the map holds an ordinary int instead of a character-sized value.
    p.insert(QStringLiteral("order"), qint32(sortType));
    requestTracks(kMyTracks, ListKind::MyTracks, p, pageInfo, true);
}

// The own-tracks listing narrowed by a keyword. It has its own path and ListKind, so its results
// reach searchMyCloudTracks and not the callback of the plain listing.
void TrackAssistObject::searchMyTrackCloudWithPageInfo(const PageInfo &pageInfo, const QString &searchKey,
                                                       qint32 trackTypeId, qint8 sortType)
{
    QVariantMap p = pagedParameters(true, pageInfo);
    p.insert(QStringLiteral("trackTypeId"), trackTypeId);
    NSParameterHelper::zuzSetObject(p, searchKey, QStringLiteral("keyWord")); // empty: the bare key
    p.insert(QStringLiteral("order"), qint32(sortType));
    requestTracks(kSearchMyTracks, ListKind::SearchMyTracks, p, pageInfo, true);
}

// The type goes out as text here, while the own-tracks listings send a number. The final false
// leaves currentPage() alone, so loading recommendations does not disturb the paging of another
// list on this object.
void TrackAssistObject::getRecommendTrackWithPageInfo(const PageInfo &pageInfo, qint32 trackTypeId)
{
    QVariantMap p = pagedParameters(true, pageInfo);
    p.insert(QStringLiteral("trackTypeId"), QString::number(trackTypeId));
    requestTracks(kRecommend, ListKind::Recommend, p, pageInfo, false);
}

// Searches either by position or by name, never both. With ambitus 1 the coordinates are sent and
// the name is ignored; any other value, 2 for example, is sent as "0" together with the name, and
// the coordinates are left out.
void TrackAssistObject::searchTrackWithPageInfo(const PageInfo &pageInfo, const TrackSearchInfo &searchInfo)
{
    QVariantMap p = pagedParameters(false, pageInfo);
    if (searchInfo.ambitus == 1) {
        p.insert(QStringLiteral("ambitus"), QStringLiteral("1"));
        p.insert(QStringLiteral("latitude"), sixDecimals(searchInfo.latitude));
        p.insert(QStringLiteral("longitude"), sixDecimals(searchInfo.longtitude));
    } else {
        p.insert(QStringLiteral("ambitus"), QStringLiteral("0"));
        NSParameterHelper::zuzSetObject(p, searchInfo.name, QStringLiteral("name"));
    }
    p.insert(QStringLiteral("trackTypeId"), QString::number(searchInfo.trackTypeId));
    requestTracks(kSearch, ListKind::Search, p, pageInfo, true);
}

// Sends position and range in every case and does not look at ambitus or name, so the caller must
// fill in the coordinates. Like the recommendations, it leaves currentPage() as it was.
void TrackAssistObject::searchAroundHotTrack(const TrackSearchInfo &searchInfo, const PageInfo &pageInfo)
{
    QVariantMap p = pagedParameters(false, pageInfo);
    p.insert(QStringLiteral("range"), QString::number(searchInfo.range));
    p.insert(QStringLiteral("latitude"), sixDecimals(searchInfo.latitude));
    p.insert(QStringLiteral("longitude"), sixDecimals(searchInfo.longtitude));
    p.insert(QStringLiteral("trackTypeId"), QString::number(searchInfo.trackTypeId));
    requestTracks(kAroundHot, ListKind::AroundHot, p, pageInfo, false);
}

// Common path of the five track listings, in up to three steps: the reply callback checks the
// outcome, a worker queue parses the list, and the main thread delivers it. A failure skips the
// last two steps and is delivered straight from the callback without tracks.
void TrackAssistObject::requestTracks(const QString &path, ListKind kind, const QVariantMap &parameters,
                                      const PageInfo &pageInfo, bool setsCurrentPage)
{
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(path, parameters, QVariant(), true,
                             [this, alive, kind, pageInfo, setsCurrentPage](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        if (!response.isSuccess()) {
            deliverTracks(kind, std::nullopt, response);
            return;
        }
        // The clamp comes before the cast to unsigned: index 3 gives page 3, but -1 gives 0 where
        // a bare cast would give 18446744073709551615. The page is set before delivery, so the
        // delegate already sees the new value.
        if (setsCurrentPage)
            m_currentPage = quint64(qMax<qint16>(0, pageInfo.currPageIndex));
        // Long lists are read off the main thread; the object is reached again only there.
        platform::Dispatch::async(platform::QueuePriority::Default, [this, alive, kind, reply, response] {
            // This step works only on the captured reply and must not touch the object, which the
            // main thread may destroy in the meantime.
            CloudTrackList tracks = CloudTrackInfo::tracksFromSearchResult(reply);
            // The token is tested a second time because the object may have been released while
            // the list was being parsed; the result is then dropped.
            platform::Dispatch::asyncOnMain([this, alive, kind, tracks = std::move(tracks), response] {
                if (!alive.expired())
                    deliverTracks(kind, tracks, response);
            });
        });
    });
}

// Maps each ListKind to its delegate callback. There is no default branch, so a new kind without a
// case here would be parsed and then reported to nobody.
void TrackAssistObject::deliverTracks(ListKind kind, const std::optional<CloudTrackList> &tracks,
                                      const NetworkAssistResponse &response)
{
    withDelegate([&](TrackAssistObjectDelegate &d) {
        switch (kind) {
        case ListKind::MyTracks: d.getMyCloudTracks(*this, tracks, response); break;
        case ListKind::SearchMyTracks: d.searchMyCloudTracks(*this, tracks, response); break;
        case ListKind::Recommend: d.getRecommendTracks(*this, tracks, response); break;
        case ListKind::Search: d.searchTracks(*this, tracks, response); break;
        case ListKind::AroundHot: d.searchAroundHotTracks(*this, tracks, response); break;
        }
    });
}

// Common path of requests whose only result is success or failure. The supplied function may
// capture a plain this, because it runs only after the token has been tested. Code that adds a
// request here must keep to that order.
void TrackAssistObject::sendStatusRequest(
    const QString &path, const QVariantMap &parameters,
    std::function<void(TrackAssistObjectDelegate &, const std::optional<NetworkAssistResponse> &)> call)
{
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(path, parameters, QVariant(), true,
                             [this, alive, path, call](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        // Logged for privacy changes whatever the outcome, so a line in the log does not by itself
        // mean a failure.
        if (path == kPrivacy)
            qCDebug(lcCloudTracks) << "errorMessage:" << stringForKey(reply.toMap(), QStringLiteral("errMsg"));
        // Turns the response round for these callbacks: success becomes an empty optional, and
        // only a failure carries a response. The result callbacks, by contrast, get a response in
        // both cases.
        const std::optional<NetworkAssistResponse> reported =
            response.isSuccess() ? std::nullopt : std::optional<NetworkAssistResponse>(response);
        withDelegate([&](TrackAssistObjectDelegate &d) { call(d, reported); });
    });
}

// The flag travels as the word "true" or "false", not as a boolean value.
void TrackAssistObject::setTheTrackAsPrivateWithTrackId(qint64 trackId, bool isPrivate)
{
    QVariantMap p = parameters(true);
    p.insert(QStringLiteral("trackId"), trackId);
    p.insert(QStringLiteral("isPrivate"), isPrivate ? QStringLiteral("true") : QStringLiteral("false"));
    sendStatusRequest(kPrivacy, p, [this](TrackAssistObjectDelegate &d, const std::optional<NetworkAssistResponse> &r) {
        d.setTheTrackAsPrivateResponse(*this, r);
    });
}

// The callback brings no new praise count; a screen that shows it has to ask
// getTrackStatisticInfoWithId again.
void TrackAssistObject::praiseTrackWithTrackId(qint64 trackId)
{
    QVariantMap p = parameters(true);
    p.insert(QStringLiteral("trackId"), trackId);
    sendStatusRequest(kPraise, p, [this](TrackAssistObjectDelegate &d, const std::optional<NetworkAssistResponse> &r) {
        d.praiseTrackResponse(*this, r);
    });
}

// Reports a download to the server and, like praise, returns no updated number.
void TrackAssistObject::addTrackDownloadCountsWithId(qint64 trackId)
{
    QVariantMap p = parameters(true);
    p.insert(QStringLiteral("trackId"), trackId);
    sendStatusRequest(kAddDownload, p, [this](TrackAssistObjectDelegate &d, const std::optional<NetworkAssistResponse> &r) {
        d.addTrackDownloadCountsResponse(*this, r);
    });
}

// Blank text is answered before this method returns, so the delegate must be ready for a callback
// during the call itself. Trimming serves only the test: "  hi " is sent with its spaces.
void TrackAssistObject::addTrackCommentWithTrackId(qint64 trackId, const QString &commentContent)
{
    if (commentContent.trimmed().isEmpty()) {
        // A comment without text is the caller's mistake; the server would store an empty row.
        const auto response = NetworkAssistResponse::networkAssistResponseWithError(
            KRError(-1, QStringLiteral("评论内容不能为空")));
        // The refused text is handed back along with the error, so a screen can keep what the user
        // typed.
        withDelegate([&](TrackAssistObjectDelegate &d) { d.addTrackCommentResponse(*this, response, commentContent); });
        return;
    }
    QVariantMap p = parameters(true);
    p.insert(QStringLiteral("trackId"), trackId);
    p.insert(QStringLiteral("commentContent"), commentContent);
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kAddComment, p, QVariant(), true,
                             [this, alive, commentContent](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        // Depends on the transport, not on the server's verdict. A delivered request that the
        // server rejects yields the text and an error response, so the delegate must judge success
        // by the response and not by the presence of text.
        const std::optional<QString> comment = ok ? std::optional<QString>(commentContent) : std::nullopt;
        withDelegate([&](TrackAssistObjectDelegate &d) { d.addTrackCommentResponse(*this, response, comment); });
    });
}

// Parses in the callback itself, without the worker queue the track listings use.
void TrackAssistObject::getTrackCommentWithTrackId(qint64 trackId, const PageInfo &pageInfo)
{
    QVariantMap p = pagedParameters(true, pageInfo);
    p.insert(QStringLiteral("trackId"), trackId);
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kComments, p, QVariant(), true,
                             [this, alive, pageInfo](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        std::optional<QList<NSCommentModelPtr>> comments;
        if (response.isSuccess()) {
            // Set only on success: if page 3 fails after page 2 was loaded, currentPage() stays at
            // 2.
            m_currentPage = quint64(qMax<qint16>(0, pageInfo.currPageIndex));
            comments = QList<NSCommentModelPtr>();
            for (const QVariant &item : reply.toMap().value(QStringLiteral("TrackComment")).toList()) {
                // Entries that are not objects are skipped, so the list can be shorter than the
                // one in the reply.
                if (item.typeId() == QMetaType::QVariantMap)
                    comments->append(NSCommentModel::initWithDictionary(item.toMap()));
            }
        }
        withDelegate([&](TrackAssistObjectDelegate &d) { d.getTrackComment(*this, comments, response); });
    });
}

// Hands over the "tNum" object unparsed; its keys are the kTrackStatistic constants of the header.
// If a successful reply lacks it, the delegate gets an empty map, not an empty optional, and must
// allow for absent keys.
void TrackAssistObject::getTrackStatisticInfoWithId(qint64 trackId)
{
    QVariantMap p = parameters(true);
    p.insert(QStringLiteral("trackId"), trackId);
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kStatistics, p, QVariant(), true, [this, alive](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        std::optional<QVariantMap> numbers;
        if (response.isSuccess())
            numbers = reply.toMap().value(QStringLiteral("tNum")).toMap();
        withDelegate([&](TrackAssistObjectDelegate &d) { d.getTrackStatisticInfo(*this, numbers, response); });
    });
}

// Lists the tracks of an album or a user. The type decides what targetId refers to: AlbumTracks
// with 77 sends type 1 and id 77, meaning album 77.
void TrackAssistObject::requestTrackList(quint32 type, qint64 targetId, quint32 cmdVer, const PageInfo &info)
{
    QVariantMap p = pagedParameters(true, info);
    p.insert(QStringLiteral("type"), type);
    p.insert(QStringLiteral("id"), targetId);
    p.insert(QStringLiteral("cmdVer"), cmdVer);
    // Computed up front and captured, so the callback reports the page of this request even if
    // another reply has changed m_currentPage since.
    const quint64 page = quint64(qMax<qint16>(0, info.currPageIndex));
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kTrackList, p, QVariant(), true, [this, alive, page](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        m_currentPage = page; // on every reply, errors included
        // A transport failure gets the network error code with empty text, so the delegate can
        // tell it from an error the server reported.
        if (!ok) {
            const auto response = NetworkAssistResponse::networkAssistResponseWithError(
                KRError(KRError::kNetworkErrorCode, QString()));
            withDelegate([&](TrackAssistObjectDelegate &d) { d.requestTrackListFinished(*this, std::nullopt, page, response); });
            return;
        }
        if (!reply.isValid() || reply.isNull())
            return; // a reply with no object at all is not answered
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        // Stays empty when the server answers with an error; the delegate then gets the page
        // number and the response alone.
        std::optional<CloudTrackList> tracks;
        if (response.isSuccess())
            tracks = CloudTrackInfo::tracksFromSearchResult(reply);
        withDelegate([&](TrackAssistObjectDelegate &d) { d.requestTrackListFinished(*this, tracks, page, response); });
    });
}

// Takes no arguments because its filter values are fixed here; scrollType is sent as text, the
// other two as numbers.
void TrackAssistObject::getActivityScrolList()
{
    QVariantMap p = parameters(false);
    p.insert(QStringLiteral("product_type"), 0);
    p.insert(QStringLiteral("scrollType"), QStringLiteral("0"));
    p.insert(QStringLiteral("ver"), 1);
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kBanners, p, QVariant(), true, [this, alive](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        std::optional<QList<BannerInfo>> banners;
        if (response.isSuccess()) {
            banners = QList<BannerInfo>();
            for (const QVariant &item : reply.toMap().value(QStringLiteral("ActivityScrollSimpleInfo")).toList()) {
                if (item.typeId() == QMetaType::QVariantMap)
                    banners->append(BannerInfo::initWithDictionary(item.toMap()));
            }
        }
        withDelegate([&](TrackAssistObjectDelegate &d) { d.getActivityScrolList(*this, banners, response); });
    });
}

// Sends no page parameters and leaves currentPage() unchanged.
void TrackAssistObject::getWeeklyRecommendTrack()
{
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kWeekly, parameters(false), QVariant(), true,
                             [this, alive](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        std::optional<QList<RecommandTrackInfo>> tracks;
        if (response.isSuccess()) {
            tracks = QList<RecommandTrackInfo>();
            for (const QVariant &item : reply.toMap().value(QStringLiteral("tracks")).toList()) {
                if (item.typeId() == QMetaType::QVariantMap)
                    tracks->append(RecommandTrackInfo::initWithDictionary(item.toMap()));
            }
        }
        withDelegate([&](TrackAssistObjectDelegate &d) { d.getWeeklyRecommendTracks(*this, tracks, response); });
    });
}

// Although paged, this request does not record its page in m_currentPage, so the caller has to
// remember which page it asked for.
void TrackAssistObject::getHotTrackAlbumList(const PageInfo &pageInfo)
{
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kHotAlbums, pagedParameters(false, pageInfo), QVariant(), true,
                             [this, alive](const QVariant &, const QVariant &reply, bool ok) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, ok);
        std::optional<TrackAlbumList> albums;
        if (response.isSuccess())
            albums = TrackAlbumData::albumsFromList(reply.toMap().value(QStringLiteral("albums")));
        withDelegate([&](TrackAssistObjectDelegate &d) { d.getHotTrackAlbumList(*this, albums, response); });
    });
}

// Matches by verb and path, so it stops the deletions of both deleteRoute and deleteTracks. It
// cannot undo a deletion the server has already carried out.
void TrackAssistObject::cancelHttps()
{
    httpClient().cancelHttpOperationWithMethod(QStringLiteral("GET"), kDelete);
}
