#pragma once

#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// ---- team notifications, on the default centre
// The team loaded on the main map changed.
inline const QString kLoadingTeamChangeNote = QStringLiteral("loadingTeamChange");
struct LoadingTeamChangeNote
{
    static const QString &name() { return kLoadingTeamChangeNote; }
    qint64 teamId = 0; // 0 none, -1 the temporary team
};
inline const QString kGetMyTeamCountNote = QStringLiteral("getMyTeamCount");
struct GetMyTeamCountNote
{
    static const QString &name() { return kGetMyTeamCountNote; }
    qint64 count = 0; // the number of joined teams
};
// The team's member list was refreshed completely.
inline const QString kTeamAllMembersDidUpdateNote = QStringLiteral("teamAllMembersDidUpdate");
struct TeamAllMembersDidUpdateNote
{
    static const QString &name() { return kTeamAllMembersDidUpdateNote; }
    qint64 teamId = 0;
};
// Another member's position, from the server or heard by radio.
inline const QString kTeamMemberPosChangeNote = QStringLiteral("teamMemberPosChange");
struct TeamMemberPosChangeNote
{
    static const QString &name() { return kTeamMemberPosChangeNote; }
    KorvaIMUserPosInfo position;
};
// The team change notes below carry the team's record (none when the team is not stored), and
// those that may come for a team not stored its id too. They may be posted on a socket worker
// thread. TeamBusinessHandler::addBusinessObserver hears them all.
inline const QString kTeamInfoChangedNote = QStringLiteral("teamInfoChangedNote");
struct TeamInfoChangedNote
{
    static const QString &name() { return kTeamInfoChangedNote; }
    KorvaIMTeamInfoPtr team;
};
inline const QString kTeamMemberJoinedNote = QStringLiteral("teamMemberJoinedNote");
struct TeamMemberJoinedNote
{
    static const QString &name() { return kTeamMemberJoinedNote; }
    KorvaIMTeamInfoPtr team;
    qint64 teamId = 0; // also when the team is not stored
};
inline const QString kTeamDismissedNote = QStringLiteral("teamDismissedNote");
struct TeamDismissedNote
{
    static const QString &name() { return kTeamDismissedNote; }
    KorvaIMTeamInfoPtr team;
    qint64 teamId = 0; // also when the team is not stored
};
inline const QString kTeamBeenReomvedFromTeamNote = QStringLiteral("teamBeenReomvedFromTeamNote");
struct TeamBeenReomvedFromTeamNote
{
    static const QString &name() { return kTeamBeenReomvedFromTeamNote; }
    KorvaIMTeamInfoPtr team;
    qint64 teamId = 0; // also when the team is not stored
};
inline const QString kTeamMemberQuitNote = QStringLiteral("teamMemberQuitNote");
struct TeamMemberQuitNote
{
    static const QString &name() { return kTeamMemberQuitNote; }
    KorvaIMTeamInfoPtr team;
    qint64 teamId = 0; // also when the team is not stored
    QList<qint64> userIds; // the leavers
};
inline const QString kTeamMemberPersonalSettingChangeNote = QStringLiteral("teamMemberPersonalSettingChangeNote");
struct TeamMemberPersonalSettingChangeNote
{
    static const QString &name() { return kTeamMemberPersonalSettingChangeNote; }
    KorvaIMTeamInfoPtr team;
    TeamPersonalSetting setting; // the member's new one
};
inline const QString kJoinedToNewTeamNote = QStringLiteral("joinedToNewTeamNote");
struct JoinedToNewTeamNote
{
    static const QString &name() { return kJoinedToNewTeamNote; }
    KorvaIMTeamInfoPtr team;
    qint64 teamId = 0; // also when the team is not stored
};
// Posted by the team screens when the user left a team.
inline const QString kQuitFromTeamNote = QStringLiteral("quitFromTeam");
struct QuitFromTeamNote
{
    static const QString &name() { return kQuitFromTeamNote; }
    KorvaIMTeamInfoPtr team;
};
// Posted by the leader's publishing screen: leader commands to show on, or to take off, the map
// of the loaded team.
inline const QString kTeamleaderCommandAddDataNote = QStringLiteral("teamleaderCommandAddData");
struct TeamleaderCommandAddDataNote
{
    static const QString &name() { return kTeamleaderCommandAddDataNote; }
    QList<TeamLeaderCommandData> items;
};
inline const QString kTeamleaderCommandCancelDataNote = QStringLiteral("teamleaderCommandCancelData");
struct TeamleaderCommandCancelDataNote
{
    static const QString &name() { return kTeamleaderCommandCancelDataNote; }
    QList<TeamLeaderCommandData> items;
};
// The user turned the temporary team on or off.
inline const QString kAllowTemporaryTeamNote = QStringLiteral("allowTemporaryTeamNotification");
struct AllowTemporaryTeamNote
{
    static const QString &name() { return kAllowTemporaryTeamNote; }
    bool allow = false;
};

// What a business observer hears of a team change note: which one, and its team.
struct TeamBusinessChange
{
    QString name;
    KorvaIMTeamInfoPtr team;
    qint64 teamId = 0; // the team's, also when it is not stored
};

class TeamBusinessHandler;

// The duties of the team handler that stand on the account, the location, the map and the
// team requests. They belong to the Teams subsystem above the messaging core, which installs
// its engine at start-up (TeamBusinessService::install); without one the handler keeps its
// state only.
class TeamBusinessEngine
{
public:
    virtual ~TeamBusinessEngine() = default;

    virtual void prepareForHandle() = 0;
    virtual void setupTeamData() = 0;
    virtual void updateMyTeamData() = 0;
    virtual void getMemberFromTeam(qint64 teamId) = 0;
    // After the new id was stored and announced.
    virtual void loadingTeamDidChange(qint64 oldTeamId, qint64 newTeamId) = 0;
    virtual void informServerMyLoadingTeam(qint64 teamId) = 0;
    virtual void checkShareStatusChangedTeam() = 0;
    virtual void checkMsgNoAwakeSettingChangedTeam() = 0;
    virtual void recomputeLocationShare() = 0;

    virtual void uploadIsSwitchedOn() = 0;
    virtual void uploadMyLocation() = 0;

    virtual void loadTeamLeaderCommandData(const QList<TeamLeaderCommandData> &items) = 0;
    virtual void unloadTeamLeaderCommandDatas(const QList<TeamLeaderCommandData> &items) = 0;
    virtual void loadTeamTrackAndPointOnMap(qint64 teamId) = 0;
    virtual void unloadTeamTrackAndPointOnMap(qint64 teamId) = 0;
    virtual void updateTeamLeaderCommandDataById(qint64 teamId) = 0;
    virtual void checkTeamleaderOrderExpired() = 0;
};

// The process-wide keeper of the user's team state outside the screens: the team loaded on
// the main map, the teams in which the user shares position or has switched alerts off, the
// own position upload's switch and periods, and the per-user lists of settings that still
// have to reach the server. Read from the socket's worker threads: every read and change
// holds one lock, and readers get copies of the lists.
class TeamBusinessHandler
{
public:
    using EngineFactory = std::function<std::unique_ptr<TeamBusinessEngine>(TeamBusinessHandler &handler)>;

    // At most this many real teams share position at once.
    static constexpr int kMaxSharedTeams = 5;
    // The periods of the upload while no team asks for others (ticks, metres), and those
    // set while no team is shared.
    static constexpr quint32 kDefaultShareTime = 5;
    static constexpr quint32 kDefaultShareDistance = 20;
    static constexpr quint32 kNoSharePeriod = 10000;

    static TeamBusinessHandler &sharedInstance();
    // The engine every handler made from now on gets; start-up installs the Teams one.
    static void installEngineFactory(EngineFactory factory);
    TeamBusinessEngine *engine() const { return m_engine.get(); }

    // ---- start-up and the server (Teams engine)
    void prepareForHandle();
    void setupTeamData();
    void updateMyTeamData();
    void getMemberFromTeam(qint64 teamId);
    void informServerMyLoadingTeam(qint64 teamId);
    void checkShareStatusChangedTeam();
    void checkMsgNoAwakeSettingChangedTeam();

    // ---- the loaded team
    qint64 loadingTeamId() const;
    // Takes the old team's published items off the map, stores and announces the id, tells
    // the server and shows the new team's items.
    void setLoadingTeamId(qint64 teamId);
    // Only stores the id (memory and defaults), nothing else.
    void storeLoadingTeamId(qint64 teamId);
    // Only the id in memory: the start-up's reading of the stored one.
    void restoreLoadingTeamId(qint64 teamId);
    // The stored "loadingTeamId": absent is 0, -1 the temporary team.
    static qint64 storedLoadingTeamId();

    // ---- shared and muted teams
    QList<qint64> sharePosTeamIds() const;
    void setSharePosTeamIds(const QList<qint64> &ids);
    // Adds the id at the end unless present, or removes it.
    void setTeamSharesPosition(qint64 teamId, bool shares);
    // sharePosTeamIds without the temporary team.
    int sharedRealTeamCount() const;
    QList<qint64> msgNoAwakeTeamIds() const;
    void setMsgNoAwakeTeamIds(const QList<qint64> &ids);
    bool isMsgNoAwakeTeam(qint64 teamId) const;
    void msgNoAwakeSettingChangeWithTeamId(qint64 teamId, bool isMsgNoAwake);
    // After a team's share flag or periods changed in the store: rebuilds sharePosTeamIds,
    // switches the upload and recomputes its periods from the joined teams.
    void recomputeLocationShare();

    // ---- settings waiting for the server, per user, kept across restarts
    void addShareStatusChangedTeamId(qint64 teamId);
    void addMsgNoAwakeSettingChangedWaitForUploadTeamId(qint64 teamId);
    QList<qint64> shareStatusChangedTeamIds() const;
    QList<qint64> msgNoAwakeSettingChangedTeamIds() const;
    void removeShareStatusChangedTeamId(qint64 teamId);
    void removeMsgNoAwakeSettingChangedTeamId(qint64 teamId);
    // Whether a share or no-disturb change of the team still waits for the server.
    bool isShareStatusChangePending(qint64 teamId) const;
    bool isMsgNoAwakeChangePending(qint64 teamId) const;

    // ---- own position upload and the relay
    bool isUploadMyLoction() const;
    // True uploads the current position at once.
    void setIsUploadMyLoction(bool upload);
    quint32 shareTime() const;
    void setShareTime(quint32 ticks);
    quint32 shareDistance() const;
    void setShareDistance(quint32 metres);
    void uploadMyLocation();
    void transmitMemberPos();
    // The positions of the loaded team's sharing members, less than an hour old, named by
    // their card or nickname; the user's own is never among them.
    QList<KorvaIMUserPosInfo> getLoadingTeamMemberPos() const;

    // ---- leader commands of the loaded team on the maps
    void loadTeamLeaderCommandData(const QList<TeamLeaderCommandData> &items);
    void unloadTeamLeaderCommandDatas(const QList<TeamLeaderCommandData> &items);
    void loadTeamTrackAndPointOnMap(qint64 teamId);
    void unloadTeamTrackAndPointOnMap(qint64 teamId);
    void updateTeamLeaderCommandDataById(qint64 teamId);
    void checkTeamleaderOrderExpired();

    // ---- observers
    // Registers action for every team change notification; calling it again for the same
    // owner replaces the earlier registration. The observation ends with the owner.
    void addBusinessObserver(QObject *owner, std::function<void(const TeamBusinessChange &)> action);
    static const QStringList &businessNotificationNames();

    TeamBusinessHandler();
    ~TeamBusinessHandler();
    TeamBusinessHandler(const TeamBusinessHandler &) = delete;
    TeamBusinessHandler &operator=(const TeamBusinessHandler &) = delete;

private:
    QList<qint64> storedList(const QString &prefix) const;
    void saveList(const QString &prefix, const QList<qint64> &ids);
    void addToStoredList(const QString &prefix, qint64 teamId);
    void removeFromStoredList(const QString &prefix, qint64 teamId);

    mutable QMutex m_mutex;
    qint64 m_loadingTeamId = 0;
    QList<qint64> m_sharePosTeamIds;
    QList<qint64> m_msgNoAwakeTeamIds;
    bool m_isUploadMyLoction = false;
    quint32 m_shareTime = kDefaultShareTime;
    quint32 m_shareDistance = kDefaultShareDistance;
    std::unique_ptr<TeamBusinessEngine> m_engine;
};
