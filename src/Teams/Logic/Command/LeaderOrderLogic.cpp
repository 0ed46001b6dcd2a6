/*
 * Turns a team's published items into the rows of the leader command screen, and builds and sends
 * new items. On the way in, each item's end time is compared with the caller's clock, and expired
 * ones drop out of runningItems, rowForItem and plan alike. On the way out, a validity in minutes
 * becomes an end time through endTimeAfter, an item is made for a track, interest point or
 * coordinate, and sendTeamleaderMessage wraps the items in one message. Nothing is kept between
 * calls.
 */
#include "Teams/Logic/Command/LeaderOrderLogic.h"

#include "Base/Network/InternetReachability.h"
#include "Base/Text/ValueFormatting.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Localization.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"


#include <cmath>

namespace {

QString leaderTitled(const char *format, const QString &name)
{
    return KRLocalizedString(QString::fromUtf8(format)).replace(QLatin1String("%@"), name);
}

// Whole seconds of the end, as the server's milliseconds are shown nowhere.
double remainingSeconds(const TeamLeaderCommandData &item, double nowSeconds)
{
    // The integer division drops the milliseconds before the subtraction: an end of 10999 ms
    // counts as 10 s, so at 10.5 s the item has -0.5 s left and is already over.
    return double(item.endTime / 1000) - nowSeconds;
}

} // namespace

LeaderOrderLogic::Lookups LeaderOrderLogic::storeLookups(KDInterestedPointManager &points)
{
    // The track store is fetched at each call, and a missing store or track gives an empty name.
    // The point lookup holds a reference, so the point store must outlive the returned Lookups.
    Lookups lookups;
    lookups.trackName = [](qint64 serverId) {
        const auto store = TrackDataManager::manager();
        const KorvaTrackInfoPtr track = store ? store->trackInfoByTrackOrSportID(serverId, KorvaTrackInfo::StoreMarkTrack) : nullptr;
        return track ? track->trackName() : QString();
    };
    lookups.pointName = [&points](qint64 serverId) {
        const InterestPointDataPtr point = points.getInterestPointWithRemoteId(serverId);
        if (!point)
            return QString();
        return point->name().isEmpty() ? point->locationInfo() : point->name();
    };
    return lookups;
}

QList<TeamLeaderCommandData> LeaderOrderLogic::runningItems(const QList<TeamLeaderCommandData> &items, double nowSeconds)
{
    QList<TeamLeaderCommandData> running;
    for (const TeamLeaderCommandData &item : items) {
        // The same test as in rowForItem, so an item leaves both at the same moment; exactly 0
        // seconds left counts as over.
        if (remainingSeconds(item, nowSeconds) > 0)
            running.append(item);
    }
    return running;
}

std::optional<LeaderCommandRow> LeaderOrderLogic::rowForItem(const TeamLeaderCommandData &item, double nowSeconds,
                                                             const Lookups &lookups)
{
    const double remaining = remainingSeconds(item, nowSeconds);
    if (remaining <= 0)
        return std::nullopt;
    LeaderCommandRow row;
    row.item = item;
    row.remainingSeconds = remaining;
    switch (item.type) {
    case 1: {
        // The local name wins over the published one. An id of 0, an unset lookup or an empty
        // answer falls back to the name carried by the item.
        const QString local = item.dataId && lookups.trackName ? lookups.trackName(item.dataId) : QString();
        row.title = leaderTitled("【轨迹】%@", local.isEmpty() ? item.name : local);
        break;
    }
    case 2: {
        const QString local = item.dataId && lookups.pointName ? lookups.pointName(item.dataId) : QString();
        row.title = leaderTitled("【点】%@", local.isEmpty() ? item.name : local);
        break;
    }
    case 3: row.title = leaderTitled("【点】%@", item.name); break;
    default: row.title = item.name; break;
    }
    row.detail = leaderTitled("%@后将失效", durationText(remaining));
    // Items without a server id are told apart by their temporary id, which nextPointTempId keeps
    // distinct among coordinate points.
    row.key = QString::number(item.dataId != 0 ? item.dataId : item.tempId);
    return row;
}

LeaderCommandPlan LeaderOrderLogic::plan(const QList<TeamLeaderCommandData> &items, double nowSeconds, const Lookups &lookups)
{
    LeaderCommandPlan plan;
    for (const TeamLeaderCommandData &item : items) {
        if (item.type != 1)
            continue;
        // An expired track gives no row and the search goes on, so a later track that still runs
        // can take the place.
        if (auto row = rowForItem(item, nowSeconds, lookups)) {
            plan.track = *row;
            break;
        }
    }
    for (const TeamLeaderCommandData &item : items) {
        // Items of other types are left out of the plan, although rowForItem would give them a
        // plain title.
        if (item.type != 2 && item.type != 3)
            continue;
        if (auto row = rowForItem(item, nowSeconds, lookups))
            plan.points.append(*row);
    }
    return plan;
}

QString LeaderOrderLogic::durationText(double seconds)
{
    return StringUtility::formatedStringFromTimeDuration(seconds);
}

qint64 LeaderOrderLogic::endTimeAfter(const QDateTime &now, qint64 minutes)
{
    // 120 minutes add 7200000 ms. The cap in customChoice keeps this product within 64 bits for
    // custom validities.
    return now.toMSecsSinceEpoch() + minutes * 60 * 1000;
}

qint64 LeaderOrderLogic::nextPointTempId(qint64 expirySeconds, const QList<TeamLeaderCommandData> &taken)
{
    qint64 id = expirySeconds;
    bool clash = true;
    // Passes repeat until one finds no clash, because a raised id may equal one already passed
    // over. With 101 and 100 taken in that order, 100 becomes 101 in the first pass, 102 in the
    // second, and the third confirms it.
    while (clash) {
        clash = false;
        for (const TeamLeaderCommandData &item : taken) {
            if (item.type == 3 && item.tempId == id) {
                ++id;
                clash = true;
            }
        }
    }
    return id;
}

TeamLeaderCommandData LeaderOrderLogic::trackItem(qint64 trackServerId, const QString &trackName, qint64 minutes,
                                                  const QDateTime &now)
{
    TeamLeaderCommandData item =
        TeamLeaderCommandData::initWithTrackId(trackServerId, QDateTime::fromMSecsSinceEpoch(endTimeAfter(now, minutes), Qt::UTC));
    item.name = trackName;
    return item;
}

QList<TeamLeaderCommandData> LeaderOrderLogic::interestPointItems(const InterestPointList &points, qint64 minutes,
                                                                  const QDateTime &now)
{
    // Computed once, so all points published together expire at the same instant.
    const QDateTime expiry = QDateTime::fromMSecsSinceEpoch(endTimeAfter(now, minutes), Qt::UTC);
    QList<TeamLeaderCommandData> items;
    for (const InterestPointDataPtr &point : points) {
        // Null entries are skipped, so the result can be shorter than the list given.
        if (!point)
            continue;
        TeamLeaderCommandData item = TeamLeaderCommandData::initWithInterestPointId(point->upLoadId(), expiry);
        item.name = point->name().isEmpty() ? point->locationInfo() : point->name();
        items.append(item);
    }
    return items;
}

TeamLeaderCommandData LeaderOrderLogic::coordinatePointItem(double latitude, double longitude, const QString &name,
                                                            qint64 minutes, const QDateTime &now,
                                                            const QList<TeamLeaderCommandData> &taken)
{
    const qint64 endTime = endTimeAfter(now, minutes);
    // Cut to whole seconds: an end of 1700000000999 ms starts the search at id 1700000000.
    const qint64 tempId = nextPointTempId(endTime / 1000, taken);
    // Longitude goes before latitude here, the reverse of this method's own parameters; both are
    // narrowed to float.
    return TeamLeaderCommandData::initWithPointId(tempId, float(longitude), float(latitude), name,
                                                  QDateTime::fromMSecsSinceEpoch(endTime, Qt::UTC));
}

void LeaderOrderLogic::sendTeamleaderMessage(MessageHandler &messages, qint64 teamId, quint64 kind,
                                             const QList<TeamLeaderCommandData> &items,
                                             std::function<void(bool success)> completion)
{
    const KorvaIMMessagePtr message = KorvaIMMessage::initWithTeamId(teamId, kind, items);
    // The wrapper lets callers pass an empty completion, since calling an empty std::function
    // would throw.
    messages.sendMessage(message, true, [completion = std::move(completion)](bool success) {
        if (completion)
            completion(success);
    });
}

QString LeaderOrderLogic::sendCommandErrorMsgString()
{
    // Reachability is read when the text is asked for, so it describes the network after the
    // failure, not at the time of sending.
    if (InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable)
        return KRLocalizedString(QStringLiteral("指令发送失败，请检查您的网络"));
    return KRLocalizedString(QStringLiteral("指令发送失败"));
}

QString LeaderOrderLogic::cancelErrorText(const QString &serverText)
{
    return serverText.isEmpty() ? KRLocalizedString(QStringLiteral("删除失败")) : serverText;
}

bool LeaderOrderLogic::isLoadedTeam(const TeamBusinessHandler &teams, qint64 teamId)
{
    // Id 0 stands for no team on the map; without the first test, a team lacking an id would match
    // whenever nothing is loaded.
    return teamId != 0 && teams.loadingTeamId() == teamId;
}
