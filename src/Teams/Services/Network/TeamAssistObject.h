#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/KRError.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class KorvaIMTeamInfo;
class TeamAssistObject;

// Reply codes of the team requests that callers act on.
namespace TeamReplyCode {
inline constexpr qint32 kDone = 0;
inline constexpr qint32 kTransportFailure = -10000; // HTTP: no usable reply
inline constexpr qint32 kNotConnected = 1111;       // socket not connected, or dropped meanwhile
inline constexpr qint32 kTimedOut = 1112;           // the socket session heard nothing in time
inline constexpr qint32 kNoSession = 1113;          // no login session
inline constexpr qint32 kTeamNotExist = 60003;
inline constexpr qint32 kSettingUploaded = 60004;   // a personal setting counts as uploaded
inline constexpr qint32 kAlreadyJoined = 60005;
inline constexpr qint32 kAlreadyJoinedOther = 60007;
inline constexpr qint32 kAlreadyQuit = 60008;       // quitting counts as done
inline constexpr qint32 kWaitingApproval = 60021;
inline constexpr qint32 kAlreadyJoinedMember = 60028;
inline bool isAlreadyJoined(qint32 code)
{
    return code == kAlreadyJoined || code == kAlreadyJoinedOther || code == kAlreadyJoinedMember;
}
} // namespace TeamReplyCode

// Replies of the HTTP half of TeamAssistObject, all optional, all on the main thread. Held
// weakly: a destroyed delegate hears nothing. The dictionaries are the server's; callers
// convert them (KorvaIMTeamInfo, TeamPersonalSetting, member and position records).
class TeamAssistObjectDelegate
{
public:
    TeamAssistObjectDelegate() = default;
    TeamAssistObjectDelegate(const TeamAssistObjectDelegate &) {}
    TeamAssistObjectDelegate &operator=(const TeamAssistObjectDelegate &) { return *this; }
    virtual ~TeamAssistObjectDelegate() = default;

    // Any HTTP request failed: -10000 "网络异常" (search: "网络错误") in transport, else the
    // reply's "errCode" and "errMsg". url is the request path, e.g. "zteam/createZTeam".
    virtual void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType,
                                                   const QString &errMsg, const QString &url);
    virtual void assistObjectCreateTeamSuccess(TeamAssistObject *assistObject, const QVariantMap &teamInfo);
    virtual void assistObjectQueryTeamSuccess(TeamAssistObject *assistObject, const QVariantList &teams,
                                              quint64 currentPage);
    // Search results carry no phone numbers.
    virtual void assistObjectSearchTeamSuccess(TeamAssistObject *assistObject, const QVariantList &teams,
                                               quint64 currentPage);
    virtual void assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *assistObject,
                                                            const QVariantList &settings);
    virtual void assistObjectGetMemberSuccess(TeamAssistObject *assistObject, const QVariantList &members,
                                              quint64 currentPage, qint64 teamId);
    virtual void assistObjectGetMemberPositionSuccess(TeamAssistObject *assistObject, const QVariantList &positions,
                                                      quint64 currentPage);
    virtual void assistObjectGetLoadingTeamSuccess(TeamAssistObject *assistObject, qint64 teamId);
    virtual void assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *assistObject, const QVariantList &teams);
    virtual void assistObjectGetMemberTailSuccess(TeamAssistObject *assistObject, const QVariantList &positions,
                                                  qint64 userId);
    // Called on success (error none) and on failure (empty list, "error.network" -10000).
    virtual void assistObjectGetLeaderDataFinish(TeamAssistObject *assistObject,
                                                 const QList<TeamLeaderCommandData> &data, qint64 teamId,
                                                 const std::optional<KRError> &error);

private:
    friend class TeamAssistObject;
    std::shared_ptr<TeamAssistObjectDelegate *> m_lifetime = std::make_shared<TeamAssistObjectDelegate *>(this);
};

// The team requester every team screen and handler creates and keeps for itself.
//
// Queries and the creation of a team go over HTTP ("zteam/" paths) and answer through the
// delegate. A new request of a path cancels only this requester's own earlier one of that path
// (member lists are never cancelled), so two screens never cancel each other; a cancelled
// request reports nothing. A requester destroyed before a reply drops it.
//
// Changes go over the message socket as commands of module "Z" and answer through a block,
// always on the main queue, exactly once per command: the server's reply, 1111 when the
// socket is not connected or drops, 1113 without a login session, 1112 when the session
// times the command out. The block reaches the caller even when the requester is gone.
class TeamAssistObject : public QObject
{
public:
    // (code, message or null, reply body or empty); main thread.
    using ResponseBlock = std::function<void(qint32 code, const QString &message, const QByteArray &body)>;
    // The leader switch and the no-disturb request: (code, message, the reply: the JSON
    // dictionary over HTTP, the body bytes over the socket, null after a transport failure).
    using SwitchCompletion = std::function<void(qint32 code, const QString &message, const QVariant &reply)>;

    // Socket command words: module letter "Z" low, operation high.
    static constexpr quint16 kApplyToJoinCommand = 0x155A;
    static constexpr quint16 kJoinAcceptCommand = 0x195A;
    static constexpr quint16 kInviteCommand = 0x1F5A;
    static constexpr quint16 kBreakTeamCommand = 0x295A;
    static constexpr quint16 kQuitTeamCommand = 0x335A;
    static constexpr quint16 kRemoveMemberCommand = 0x355A;
    static constexpr quint16 kModifyTeamInfoCommand = 0x0B5A;
    static constexpr quint16 kModifyPersonalSettingCommand = 0x475A;
    static constexpr quint16 kLoadTeamCommand = 0x515A;
    static constexpr quint16 kSetRoleCommand = 0x555A;
    static constexpr quint16 kSetShareSwitchCommand = 0x5D5A;
    static constexpr quint16 kCancelLeaderCommand = 0x615A;

    // Join types of applyToJoinTeam.
    static constexpr quint8 kJoinByApplication = 1;
    static constexpr quint8 kJoinByInvitation = 3;
    static constexpr quint8 kJoinAsVisitor = 4;

    // Switch types of setZTeam: 1 over the socket, 2 and 3 over HTTP.
    static constexpr quint8 kSwitchShare = 1;
    static constexpr quint8 kSwitchAdvisory = 2;
    static constexpr quint8 kSwitchAutoClean = 3;

    static inline const QString kCreateTeamPath = QStringLiteral("zteam/createZTeam");
    static inline const QString kJoinedTeamsPath = QStringLiteral("zteam/queryJoinedZTeamByUserId");
    static inline const QString kSearchTeamPath = QStringLiteral("zteam/queryZTeam");
    static inline const QString kPersonalSettingPath = QStringLiteral("zteam/queryZTeamPersonalSetting");
    static inline const QString kMembersPath = QStringLiteral("zteam/queryMemberSimpleInfo");
    static inline const QString kMemberPositionPath = QStringLiteral("zteam/queryZTeamMemberPosition");
    static inline const QString kLoadingTeamPath = QStringLiteral("zteam/queryMyWatchTeamId");
    static inline const QString kTeamInfoByIdsPath = QStringLiteral("zteam/queryZTeamInfoByZIds");
    static inline const QString kMemberTailPath = QStringLiteral("zteam/queryTeamMemberTail");
    static inline const QString kLeaderCommandPath = QStringLiteral("zteam/queryTeamLeaderCommandByTeamId");
    static inline const QString kSetTeamPath = QStringLiteral("zteam/setZTeam");
    static inline const QString kMsgNoAwakePath = QStringLiteral("zteam/setZTeamMsgNoAwake");

    explicit TeamAssistObject(QObject *parent = nullptr);
    ~TeamAssistObject() override; // cancels this requester's HTTP requests

    TeamAssistObjectDelegate *delegate() const;
    void setDelegate(TeamAssistObjectDelegate *delegate);
    // The page of the latest paged request this requester started.
    quint64 currentPage() const { return m_currentPage; }

    // ---- HTTP
    // info: "name", "pic_id", "desc"; sent as JSON text. The auth code goes in a header. When
    // an earlier create of the same name by this user went unanswered (kept across launches),
    // the user's own teams are searched first and a team found there is the answer; when the
    // search fails nothing is created and the failure is reported.
    void createTeamWithInfo(const QVariantMap &info);
    // Whether a team of the user's list is the one a lost create made: its name, its creator
    // and a creation time no earlier than since (the first create less the clock slack).
    static bool isCreatedTeam(const KorvaIMTeamInfo &team, const QString &name, qint64 uid, const QDateTime &since);
    void queryTeamByUserId(qint64 userId, quint64 pageIndex, quint64 pageSize, quint8 isShowTemp);
    void getMyTeamWithPageIndex(quint64 pageIndex, quint64 pageSize, quint8 isShowTemp);
    // searchInfo: TeamSearchInfo::dictionary().
    void searchTeam(const QVariantMap &searchInfo, quint64 pageIndex, quint64 pageSize);
    // An empty list sends nothing and tells nobody.
    void getPersonalSettingWithTeamIds(const QList<qint64> &teamIds);
    void getMemberWithTeamId(qint64 teamId, quint64 pageIndex, quint64 pageSize);
    void getMemberPositionWithTeamId(qint64 teamId, quint64 pageIndex, quint64 pageSize);
    void getLoadingTeam();
    void getTeamInfoWithId(const QList<qint64> &teamIds);
    void getMemberTailWithUserId(qint64 userId, quint32 maxPointNum, qint64 timeRangeHours, qint64 teamId);
    void getLeaderCommandDataByTeamId(qint64 teamId);
    // Type 1 (kSwitchShare) goes over the socket; 2 and 3 over HTTP, auth code in a header.
    // An earlier request of the same switch of this requester gives way and reports nothing.
    void setZTeam(qint64 teamId, quint8 type, quint8 value, SwitchCompletion completion);
    // The team's no-disturb flag ("action" 1 muted, 0 not); auth code in a header. An earlier
    // request of this requester for the same team gives way and reports nothing.
    HttpOperationPtr setZTeamMsgNoAwake(qint64 teamId, bool isMsgNoAwake, SwitchCompletion completion = {});
    // Cancels this requester's HTTP requests; they report nothing.
    void cancelHttps();
    int pendingRequestCount() const;

    // ---- socket commands of module "Z"
    // type: kJoinByApplication (inviteId 0), kJoinByInvitation (with the inviter), kJoinAsVisitor.
    void applyToJoinTeam(qint64 teamId, quint8 type, const QString &text, qint64 inviteId, ResponseBlock response);
    void inviteToJoinTeam(qint64 teamId, const QList<qint64> &userIds, ResponseBlock response);
    void breakTeam(qint64 teamId, ResponseBlock response);
    // On code 0 also updates the stored team first: one member fewer, one manager fewer when
    // the user managed it, own role -2, stored as not joined.
    void quitTeam(qint64 teamId, ResponseBlock response);
    // canJoinNext false: the removed users may not join again (the flag byte is then 1).
    void removeMemberFromTeam(qint64 teamId, const QList<qint64> &targetUserIds, bool canJoinNext,
                              ResponseBlock response);
    // orderNum: the application's id; rejectText only when refusing.
    void memberJoinTeamAccept(bool accept, const QString &orderNum, const QString &rejectText, ResponseBlock response);
    // data: teamInfoData() of the changed team.
    void modifyTeamInfoWithData(const QByteArray &data, ResponseBlock response);
    // data: TeamPersonalSetting::makeData().
    void modifyTeamPersonalSettingWithData(const QByteArray &data, ResponseBlock response);
    // teamId 0: no team shown on the map. A missing block drops the reply.
    void loadTeam(qint64 teamId, ResponseBlock response = {});
    // role: 1 make manager, 0 make ordinary member.
    void setTeam(qint64 teamId, qint64 targetUserId, quint8 memeberRole, ResponseBlock response);
    void cancelZTeamLeaderCommand(qint64 teamId, const QList<TeamLeaderCommandData> &teamLeaderCommandData,
                                  ResponseBlock completionBlock);

    // ---- payloads, for callers and tests
    // id, name, picture id, upload time, upload distance, description, private.
    static QByteArray teamInfoData(const KorvaIMTeamInfo &team);
    static QByteArray applyPayload(qint64 teamId, quint8 type, const QString &text, qint64 inviteId);
    static QByteArray userListPayload(qint64 teamId, const QList<qint64> &userIds);
    static QByteArray removePayload(qint64 teamId, const QList<qint64> &userIds, bool canJoinNext);
    static QByteArray acceptPayload(bool accept, const QString &orderNum, const QString &rejectText);
    static QByteArray cancelLeaderCommandPayload(qint64 teamId, const QList<TeamLeaderCommandData> &data);
    // The reply body of an accepted invitation: the joined team; none when it holds none.
    static std::shared_ptr<KorvaIMTeamInfo> teamFromAcceptReply(const QByteArray &body);

private:
    struct Pending;
    enum class Transport { Query, Session };
    using ReplyHandler = std::function<void(TeamAssistObject &self, const QVariant &response, bool success)>;

    // key: what a newer request replaces (the path, or path and switch); empty never replaces.
    void request(const QString &path, const QString &key, const QVariantMap &parameters, Transport transport,
                 ReplyHandler handler, HttpOperationPtr *started = nullptr);
    // The standard reply handling: transport failure, empty reply, "errCode", success.
    void standardRequest(const QString &path, const QVariantMap &parameters,
                         std::function<void(TeamAssistObject &self, const QVariantMap &reply)> success,
                         const QString &transportText, bool cancelPrevious = true, Transport transport = Transport::Query);
    void standardReply(const QString &path, const QVariant &response, bool ok,
                       const std::function<void(TeamAssistObject &self, const QVariantMap &reply)> &success,
                       const QString &transportText);
    void findCreatedTeam(const QVariantMap &info, const QString &key, qint64 uid, const QDateTime &since,
                         quint64 pageIndex);
    void postCreateTeam(const QVariantMap &info, const QString &key);
    void failed(const QString &path, qint32 code, const QString &message);
    static void send(const QByteArray &payload, quint16 command, ResponseBlock response);

    std::weak_ptr<TeamAssistObjectDelegate *> m_delegate;
    quint64 m_currentPage = 0;
    QList<std::shared_ptr<Pending>> m_pending;
};
