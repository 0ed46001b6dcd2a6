/*
 * Sends interest point requests to the server (upload, cloud deletion, list, search, detail,
 * attachment changes) and reports each outcome to the delegate. Replies pass through
 * checkedResponse before anything trusts them; the three list-type requests then share requestList
 * and readList, which turn the JSON into points matched against the local store by server id. A
 * successful cloud deletion also rewrites the matching local rows. Callbacks hold a weak copy of
 * m_alive and return at once when it has expired, so a late reply doesn't touch a destroyed
 * object.
 */
#include "Points/Services/Network/InterestPointAssistObject.h"

#include "Core/Network/NSParameterHelper.h"
#include "Points/Services/Store/KDInterestedPointManager.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kUpload = QStringLiteral("upipoint");
const QString kDelete = QStringLiteral("delipoint");
const QString kMine = QStringLiteral("myipoint");
const QString kSearch = QStringLiteral("searchipoint");
const QString kDetail = QStringLiteral("ipointdetail");
const QString kAddAttachments = QStringLiteral("addipointattch");
const QString kDeleteAttachment = QStringLiteral("delipointattch");

// A reply without "errCode" that also lacks what the request promises is a broken reply
// (a proxy page, an empty object), not a success.
NetworkAssistResponse checkedResponse(const QVariant &reply, bool success, const QString &expectedKey)
{
    // A reply that isn't a map becomes an empty map below, so it fails the key check as well. With
    // expectedKey "id", {} turns into error -10001, while {"errCode":0} gets through here and
    // leaves the missing id for the caller to catch. When expectedKey is "errCode" itself, the
    // test comes down to requiring that key.
    NetworkAssistResponse response = NetworkAssistResponse::responseForReply(reply, success);
    if (!response.isSuccess() || expectedKey.isEmpty())
        return response;
    const QVariantMap map = reply.toMap();
    if (!map.contains(QStringLiteral("errCode")) && !map.contains(expectedKey))
        response.setError(KRError(-10001, QStringLiteral("服务器异常")));
    return response;
}

// Order and duplicates are kept, and an empty input gives an empty list rather than an absent
// value.
QVariantList idList(const QList<qint64> &ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(id);
    return list;
}

} // namespace

InterestPointAssistObject::InterestPointAssistObject() = default;
InterestPointAssistObject::InterestPointAssistObject(QObject *delegate) : NetworkAssistObject(delegate) {}
// Cancelling here stops outstanding work; the m_alive check in each callback covers a reply that
// is delivered anyway.
InterestPointAssistObject::~InterestPointAssistObject() { cancelAllRequest(); }

// Runs fn synchronously, and drops the result when no delegate of the right type is set. Work that
// must happen regardless, such as the store update after a deletion, therefore stays outside fn.
template <class Fn>
void InterestPointAssistObject::withDelegate(Fn &&fn)
{
    if (auto *delegate = delegateAs<InterestPointAssistObjectDelegate>())
        fn(*delegate);
}

// The JSON travels as the single form field "json". It has to be form-encoded because a raw & in a
// name such as "A&B" would end the field early and cut the JSON short.
QByteArray InterestPointAssistObject::uploadBody(const InterestPointData &point)
{
    const QJsonObject json = QJsonObject::fromVariantMap(point.serverDictionary());
    const QString text = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
    return "json=" + NSParameterHelper::formEncoded(text);
}

// A null point sends nothing and the delegate hears nothing. The point itself isn't changed on
// success: the new server id goes only to the delegate, which has to record it.
void InterestPointAssistObject::uploadInterestPointData(const InterestPointDataPtr &point)
{
    if (!point)
        return;
    std::weak_ptr<int> alive = m_alive;
    httpClient().postRequestToInterface(
        kUpload, uploadBody(*point), QStringLiteral("application/x-www-form-urlencoded"),
        NSParameterHelper::basicParameterWithAuthInfo(true), [this, alive](const QVariant &reply, bool success) {
            if (alive.expired())
                return;
            NetworkAssistResponse response = checkedResponse(reply, success, QStringLiteral("id"));
            qint64 serverId = 0;
            if (response.isSuccess()) {
                bool ok = false;
                // A missing "id" yields an invalid variant, so ok becomes false; an id of 0
                // converts fine but is refused by the range test. In both cases the delegate
                // receives 0 together with an error.
                serverId = reply.toMap().value(QStringLiteral("id")).toLongLong(&ok);
                // A success without a usable id would tie the point to no server point.
                if (!ok || serverId <= 0) {
                    serverId = 0;
                    response.setError(KRError(-10001, QStringLiteral("服务器异常")));
                }
            }
            withDelegate([&](InterestPointAssistObjectDelegate &d) { d.uploadInterestPointDataReturnId(*this, serverId, response); });
        });
}

void InterestPointAssistObject::deleteMyInterestPointFromCloud(const QList<qint64> &serverIds)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("ids"), idList(serverIds));
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kDelete, parameters, QVariant(), true,
                             [this, alive, serverIds](const QVariant &, const QVariant &reply, bool success) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = checkedResponse(reply, success, QStringLiteral("errCode"));
        // The delegate is told before the local rows change, so a store lookup made inside this
        // call still finds the points under their old server ids.
        withDelegate([&](InterestPointAssistObjectDelegate &d) { d.deleteMyInterestPointFromCloudFinshed(*this, response); });
        if (!response.isSuccess())
            return;
        auto store = KDInterestedPointManager::manager();
        if (!store)
            return;
        // Ids with no local row are skipped. Each row is saved on its own, so one failed save
        // doesn't undo or stop the others.
        for (qint64 id : serverIds) {
            if (InterestPointDataPtr local = store->getInterestPointWithRemoteId(id)) {
                // The user removed it from the cloud: the copy stays here, and automatic
                // backup must not bring it back.
                const bool synced = local->isSynced();
                // Both flags are remembered because the store hands out one shared object per row:
                // the edits below are visible to every holder at once and must be reversible if
                // the save fails.
                const bool kept = local->isKeptLocal();
                local->setIsSynced(false);
                local->setIsKeptLocal(true);
                local->setUpLoadId(0);
                if (!store->updateInterestPointData(local)) {
                    // The copy still names the deleted cloud point on disk; memory says so too.
                    local->setIsSynced(synced);
                    // Restored after the synced flag, since marking a point as synced ends its
                    // keep-local mark; the other order could lose a mark that was set.
                    local->setIsKeptLocal(kept);
                    local->setUpLoadId(id);
                }
            }
        }
    });
}

// Common path for the three list-type requests; kind selects the delegate method and whether local
// ids are filled in.
void InterestPointAssistObject::requestList(const QString &path, ListKind kind, const QVariantMap &parameters,
                                            const PageInfo &pageInfo)
{
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(path, parameters, QVariant(), true,
                             [this, alive, kind, pageInfo](const QVariant &, const QVariant &reply, bool success) {
        if (alive.expired())
            return;
        NetworkAssistResponse response = checkedResponse(reply, success, QStringLiteral("ipoints"));
        const std::optional<InterestPointList> points = readList(response, kind);
        // The page advances only for the user's own list and only on success, so a failed load
        // leaves the previous page number in place. An empty but valid page still counts.
        if (kind == ListKind::Mine && points)
            m_currentPage = quint64(pageInfo.currPageIndex);
        withDelegate([&](InterestPointAssistObjectDelegate &d) {
            switch (kind) {
            case ListKind::Mine: d.searchMyInterestPoints(*this, points, response); break;
            case ListKind::Search: d.searchInterestPoints(*this, points, response); break;
            case ListKind::Detail: d.getInterestPointDetailWithIdsFinished(*this, points, response); break;
            }
        });
    });
}

// Returns none for a failed response and an empty list for a successful one without points, so the
// delegate can tell the two apart.
std::optional<InterestPointList> InterestPointAssistObject::readList(const NetworkAssistResponse &response, ListKind kind)
{
    if (!response.isSuccess())
        return std::nullopt;
    InterestPointList points;
    KDInterestedPointManager &store = KDInterestedPointManager::sharedManager();
    for (const QVariant &item : response.jsonObject().toMap().value(QStringLiteral("ipoints")).toList()) {
        // Entries that aren't JSON objects are dropped, so the result can be shorter than the
        // server's array.
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        InterestPointDataPtr point = InterestPointData::initWithDictionary(item.toMap());
        // An upload id of 0 means no server point. Local points that were never uploaded carry 0
        // too, so looking it up could match an unrelated row.
        const InterestPointDataPtr local = point->upLoadId() != 0 ? store.getInterestPointWithRemoteId(point->upLoadId())
                                                                  : nullptr;
        // On these fresh objects the flag means that a local row with the same server id exists;
        // the stored object isn't touched.
        point->setIsSynced(local != nullptr);
        // With the local id copied over, isEqual treats the listed point and its stored row as the
        // same point. Search and detail results don't get this link.
        if (kind == ListKind::Mine && local)
            point->setInterestPointID(local->interestPointID());
        points.append(point);
    }
    return points;
}

void InterestPointAssistObject::searchMyInterestPoints(qint64 pointType, const QString &keyWord, const PageInfo &pageInfo)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    MutableDictionaryPageInfo::addParametersFromPageInfo(parameters, pageInfo);
    // The type is sent as text, so kAllPointTypes goes out as "-1".
    parameters.insert(QStringLiteral("type"), QString::number(pointType));
    if (!keyWord.isEmpty())
        parameters.insert(QStringLiteral("key"), keyWord);
    requestList(kMine, ListKind::Mine, parameters, pageInfo);
}

void InterestPointAssistObject::searchInterestPoints(qint64 pointType, const QString &keyWord, const PageInfo &pageInfo)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    MutableDictionaryPageInfo::addParametersFromPageInfo(parameters, pageInfo);
    parameters.insert(QStringLiteral("type"), QString::number(pointType));
    // An empty keyword leaves "key" out altogether instead of sending a blank filter.
    if (!keyWord.isEmpty())
        parameters.insert(QStringLiteral("key"), keyWord);
    requestList(kSearch, ListKind::Search, parameters, pageInfo);
}

void InterestPointAssistObject::getInterestPointDetailWithIds(const QList<qint64> &serverIds)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(false);
    parameters.insert(QStringLiteral("ids"), idList(serverIds));
    // The default PageInfo is only a filler: requestList reads the page for ListKind::Mine alone.
    requestList(kDetail, ListKind::Detail, parameters, PageInfo());
}

// Needs the id the server gave the point, so it can only follow a successful upload. The JSON text
// is passed on unchanged.
void InterestPointAssistObject::addFileInfoWithPointId(qint64 serverId, const QString &pointFileInfoJson)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("id"), QString::number(serverId));
    parameters.insert(QStringLiteral("json"), pointFileInfoJson);
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kAddAttachments, parameters, QVariant(), true,
                             [this, alive](const QVariant &, const QVariant &reply, bool success) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = checkedResponse(reply, success, QStringLiteral("errCode"));
        withDelegate([&](InterestPointAssistObjectDelegate &d) { d.addFileInfoWithPointIdFinished(*this, response); });
    });
}

// Only the server is asked to remove the file; unlike deleting a point, success changes nothing in
// the local store here.
void InterestPointAssistObject::deleteFileWithPointId(qint64 pointId, qint64 fileId)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("id"), QString::number(pointId));
    parameters.insert(QStringLiteral("fileid"), QString::number(fileId));
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kDeleteAttachment, parameters, QVariant(), true,
                             [this, alive](const QVariant &, const QVariant &reply, bool success) {
        if (alive.expired())
            return;
        const NetworkAssistResponse response = checkedResponse(reply, success, QStringLiteral("errCode"));
        withDelegate([&](InterestPointAssistObjectDelegate &d) { d.deleteFileWithPointIdFinished(*this, response); });
    });
}

void InterestPointAssistObject::cancelHttps() { httpClient().cancelHttpOperationWithMethod(QStringLiteral("GET"), kDelete); }
