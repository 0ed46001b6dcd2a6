#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class KDInterestedPointManager;
class MessageHandler;
class TeamBusinessHandler;

// What one published item shows on the leader command screen.
struct LeaderCommandRow
{
    TeamLeaderCommandData item;
    QString title;
    QString detail;
    QString key;
    double remainingSeconds = 0;

    bool isTrack() const { return item.type == 1; }
    bool isPoint() const { return item.type == 2 || item.type == 3; }
};

// The rows of section 1 built from a team's stored items.
struct LeaderCommandPlan
{
    std::optional<LeaderCommandRow> track;
    QList<LeaderCommandRow> points;
};

// The leader commands of a team, apart from their screens: which published items still show,
// how they read, the ids of new coordinate points and sending the command message.
class LeaderOrderLogic
{
public:
    // Command kinds of the leader-command message.
    enum Kind : quint64 { InviteSharing = 1, InviteLoading = 2, PublishTrack = 3, PublishPoints = 4 };
    static constexpr int kMostPoints = 10;

    // Local names of published tracks and interest points, by server id; the track store and
    // the given point store by default.
    struct Lookups
    {
        std::function<QString(qint64 trackServerId)> trackName;
        std::function<QString(qint64 pointServerId)> pointName;
    };
    static Lookups storeLookups(KDInterestedPointManager &points);

    // None when the validity is over at `nowSeconds` (seconds since 1970, with fraction).
    static std::optional<LeaderCommandRow> rowForItem(const TeamLeaderCommandData &item, double nowSeconds,
                                                      const Lookups &lookups);
    // The items whose validity still runs at `nowSeconds`, in order.
    static QList<TeamLeaderCommandData> runningItems(const QList<TeamLeaderCommandData> &items, double nowSeconds);
    // The first running track only, then every running point in stored order.
    static LeaderCommandPlan plan(const QList<TeamLeaderCommandData> &items, double nowSeconds, const Lookups &lookups);
    static QString durationText(double seconds);

    // The end of a validity of `minutes` from `now`, in milliseconds since 1970.
    static qint64 endTimeAfter(const QDateTime &now, qint64 minutes);
    // The id of a new coordinate point: its expiry in whole seconds, moved on past every id the
    // team's items already hold, so that two points published within one second never share an
    // id (one cancellation would take both). A published point is stored before the next form opens.
    static qint64 nextPointTempId(qint64 expirySeconds, const QList<TeamLeaderCommandData> &taken = {});

    // The items a leader publishes, valid for `minutes` from `now`.
    static TeamLeaderCommandData trackItem(qint64 trackServerId, const QString &trackName, qint64 minutes,
                                           const QDateTime &now);
    // One per point, in order; the name is the point's, else its place text.
    static QList<TeamLeaderCommandData> interestPointItems(const InterestPointList &points, qint64 minutes,
                                                           const QDateTime &now);
    static TeamLeaderCommandData coordinatePointItem(double latitude, double longitude, const QString &name,
                                                     qint64 minutes, const QDateTime &now,
                                                     const QList<TeamLeaderCommandData> &taken = {});

    // Sends the command message to the team through the message dispatcher, stored in the
    // team chat; `completion` with true when the server answered 0. It may run off the main thread.
    static void sendTeamleaderMessage(MessageHandler &messages, qint64 teamId, quint64 kind,
                                      const QList<TeamLeaderCommandData> &items,
                                      std::function<void(bool success)> completion);
    static QString sendCommandErrorMsgString();
    // The text of a refused cancellation.
    static QString cancelErrorText(const QString &serverText);

    // Whether the team is the one shown on the map, whose items the map must follow.
    static bool isLoadedTeam(const TeamBusinessHandler &teams, qint64 teamId);
};
