#pragma once

#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QSet>

#include <memory>

class TeamLeaderCommandMap;
class TeamPositionUpload;
class TeamPushHandler;
class TeamSettingRetry;
class MessageHandleDelegate;

// The team handler's duties above the messaging core: building the team state from the
// store at start-up and login, keeping the joined teams and their members in step with the
// server, telling the server the loaded team, draining the settings that wait for the
// server, and, through its parts, the pushes of module Z, the own position upload and the
// leader commands on the maps. Main thread, except the pushes (socket workers).
class TeamBusinessService : public TeamBusinessEngine, public TeamAssistObjectDelegate
{
public:
    static constexpr int kTeamPageSize = 20;
    static constexpr int kMemberPageSize = 50;
    static constexpr double kLoadingTeamAnnounceDelay = 2.0;
    static constexpr int kLeaderCommandCheckTicks = 31;

    // Makes every team handler from now on run with this engine; start-up calls it once.
    static void install();
    static void uninstall();

    explicit TeamBusinessService(TeamBusinessHandler &handler);
    ~TeamBusinessService() override;

    TeamBusinessHandler &handler() { return m_handler; }
    TeamAssistObject &assistObject();
    TeamPositionUpload &positionUpload() { return *m_upload; }
    TeamLeaderCommandMap &leaderCommands() { return *m_commands; }
    TeamPushHandler &pushHandler() { return *m_pushes; }
    static bool isLoggedIn();
    // Expires with this engine, for work that comes back later.
    std::weak_ptr<bool> aliveToken() const { return m_alive; }

    // ---- TeamBusinessEngine
    void prepareForHandle() override;
    void setupTeamData() override;
    void updateMyTeamData() override;
    void getMemberFromTeam(qint64 teamId) override;
    void loadingTeamDidChange(qint64 oldTeamId, qint64 newTeamId) override;
    void informServerMyLoadingTeam(qint64 teamId) override;
    void checkShareStatusChangedTeam() override;
    void checkMsgNoAwakeSettingChangedTeam() override;
    void recomputeLocationShare() override;
    void uploadIsSwitchedOn() override;
    void uploadMyLocation() override;
    void loadTeamLeaderCommandData(const QList<TeamLeaderCommandData> &items) override;
    void unloadTeamLeaderCommandDatas(const QList<TeamLeaderCommandData> &items) override;
    void loadTeamTrackAndPointOnMap(qint64 teamId) override;
    void unloadTeamTrackAndPointOnMap(qint64 teamId) override;
    void updateTeamLeaderCommandDataById(qint64 teamId) override;
    void checkTeamleaderOrderExpired() override;

    // ---- TeamAssistObjectDelegate
    void assistObjectQueryTeamSuccess(TeamAssistObject *assistObject, const QVariantList &teams,
                                      quint64 currentPage) override;
    void assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *assistObject,
                                                    const QVariantList &settings) override;
    void assistObjectGetMemberSuccess(TeamAssistObject *assistObject, const QVariantList &members,
                                      quint64 currentPage, qint64 teamId) override;
    void assistObjectGetLeaderDataFinish(TeamAssistObject *assistObject, const QList<TeamLeaderCommandData> &data,
                                         qint64 teamId, const std::optional<KRError> &error) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

    // Takes the member, manager and share counts of the team from the server's record.
    void refreshTeamCounts(qint64 teamId);
    void assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *assistObject, const QVariantList &teams) override;

    // Whether a refresh of the joined teams is under way.
    bool isRefreshingTeams() const { return m_refreshing; }

private:
    void observe();
    void refreshJoinedTeams(const QList<KorvaIMTeamInfoPtr> &oldTeams);
    void requestTeamPage(quint64 page);
    void finishTeamPages();
    void mergePersonalSettings(const QVariantList &settings);
    void storeRefreshedTeams();
    void rebuildTeamLists(const QList<KorvaIMTeamInfoPtr> &joined, bool switchUpload);
    void heartBeat();
    void reachabilityChanged(int status);
    void socketConnected();
    void allowTemporaryTeam(bool allow);

    TeamBusinessHandler &m_handler;
    std::unique_ptr<TeamAssistObject> m_assistObject;
    std::unique_ptr<TeamPositionUpload> m_upload;
    std::unique_ptr<TeamLeaderCommandMap> m_commands;
    std::unique_ptr<TeamPushHandler> m_pushes;
    std::unique_ptr<TeamSettingRetry> m_retry;
    std::shared_ptr<MessageHandleDelegate> m_messageObserver;
    QList<quint64> m_observerTokens;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    // A refresh of the joined teams: the working lists, set only while it runs.
    bool m_refreshing = false;
    QList<KorvaIMTeamInfoPtr> m_cacheTeams;
    QList<KorvaIMTeamInfoPtr> m_cacheOldTeams;
    // Members seen so far per team while its pages come in.
    QHash<qint64, QSet<qint64>> m_memberPages;

    // Teams whose counts are asked for; a newer request asks for all of them again.
    QSet<qint64> m_countTeams;
    QSet<qint64> m_countRequest;

    bool m_isNeedUpdateTeamData = false;
    int m_leaderCommandTicks = 0;
};
