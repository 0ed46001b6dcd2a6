#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Points/Services/Network/InterestPointAssistObject.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>

class MessageHandleDelegate;
class TeamBusinessService;

// The tracks and points the leader of the loaded team published, shown on every map until
// they expire, are cancelled or another team is loaded. Published tracks that are not stored
// are downloaded (once, however often they are loaded meanwhile) and stored; published
// interest points that are not stored are fetched. In teams the user leads, expired items are
// removed with a notice in the team chat. Map changes run on the main thread. Commands are
// taken from the team's leader only: the team is fetched first when it is not stored.
class TeamLeaderCommandMap : public QObject, public InterestPointAssistObjectDelegate, public TeamAssistObjectDelegate
{
public:
    // A published track of this size or more is not downloaded for the map.
    static constexpr qint32 kLargestMapTrackBytes = 2097151;

    explicit TeamLeaderCommandMap(TeamBusinessService &service);
    ~TeamLeaderCommandMap() override;

    void loadTeamLeaderCommandData(const QList<TeamLeaderCommandData> &items);
    void unloadTeamLeaderCommandDatas(const QList<TeamLeaderCommandData> &items);
    void loadTeamTrackAndPointOnMap(qint64 teamId);
    void unloadTeamTrackAndPointOnMap(qint64 teamId);
    // A fetch answered: the team's stored items become the answer's.
    void leaderCommandsFetched(qint64 teamId, const QList<TeamLeaderCommandData> &items);
    // The leader cancelled items: they leave the team and the map; returns the chat notice.
    KorvaIMMessagePtr leaderCommandsCancelled(qint64 teamId, const QList<TeamLeaderCommandData> &items);
    // A leader-command message of the team's leader: its items join the team's, and the map
    // when it is loaded. Anyone else's is dropped.
    void leaderCommandMessageReceived(const KorvaIMMessagePtr &message);
    static bool isSentByLeader(const KorvaIMMessage &message, const KorvaIMTeamInfo &team);
    void checkTeamleaderOrderExpired();
    KorvaIMMessagePtr notiCommandDataExpire(const TeamLeaderCommandData &item, const KorvaIMTeamInfo &team) const;

    std::shared_ptr<MessageHandleDelegate> makeMessageObserver();

    static QDateTime expireDate(const TeamLeaderCommandData &item);
    bool isDownloading(qint64 trackId) const { return m_downloadingTracks.contains(trackId); }

    // InterestPointAssistObjectDelegate
    void getInterestPointDetailWithIdsFinished(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                                               const NetworkAssistResponse &response) override;
    // TeamAssistObjectDelegate: the teams of commands that came for a team not stored.
    void assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *assistObject, const QVariantList &teams) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

private:
    void takeLeaderCommands(const KorvaIMMessagePtr &message);
    void dropAwaitedCommands(const QList<qint64> &teamIds, const char *why);
    void downloadTrack(qint64 trackId, const QDateTime &expiry);
    InterestPointAssistObject &pointAssistObject();

    TeamBusinessService &m_service;
    std::unique_ptr<InterestPointAssistObject> m_pointAssistObject;
    std::unique_ptr<TeamAssistObject> m_teamAssistObject;
    // Commands whose team is being fetched to learn its leader, by team id.
    QHash<qint64, QList<KorvaIMMessagePtr>> m_awaitingTeam;
    QSet<qint64> m_downloadingTracks;
    // Advances whenever a team's items leave the map, so a download that ends afterwards
    // does not bring back a track of a team no longer loaded.
    quint64 m_mapGeneration = 0;
};
