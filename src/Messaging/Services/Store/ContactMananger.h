#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"

#include <QList>
#include <QVariantList>

// The logged-in user's contacts in the per-user store: users (which of them are friends),
// teams with their settings and leader-command items, team members and each user's last
// position. One row per key; a lookup that leads to a write keeps the first of duplicate rows
// and deletes the others. Users and teams handed out are the process-wide cached model of
// their row. Safe from any thread with a manager per thread: writes hold the store's lock.
class ContactMananger : public DataBaseManager
{
public:
    static constexpr const char *kUserEntity = "DBUserInfo";
    static constexpr const char *kTeamEntity = "DBTeamInfo";
    static constexpr const char *kMemberEntity = "DBMemberInfo";
    static constexpr const char *kUserPosEntity = "DBUserPosInfo";

    ContactMananger();
    static std::shared_ptr<ContactMananger> manager() { return DataBaseManager::manager<ContactMananger>(); }
    qint32 persistentStoreType() const override { return UserStore; }
    static void declareEntities();

    // ---- users and friends
    platform::ManagedObjectPtr DBUserInfoFromUser(const KorvaIMBaseUserInfoPtr &user, bool insertIfNotExist, bool cache);
    bool saveUserInfo(const KorvaIMBaseUserInfoPtr &user);
    bool saveUserInfo(const KorvaIMBaseUserInfoPtr &user, bool asFriend);
    bool saveUsers(const QList<KorvaIMBaseUserInfoPtr> &users);
    bool saveUsers(const QList<KorvaIMBaseUserInfoPtr> &users, bool areFriends);
    [[nodiscard]] bool saveUserRemarkByID(qint64 uid, const QString &remark);
    KorvaIMBaseUserInfoPtr userInfoByUserId(qint64 uid);
    std::optional<QList<KorvaIMBaseUserInfoPtr>> usersInfoByIdIndexes(const QVariantList &uids);
    std::optional<QList<KorvaIMBaseUserInfoPtr>> allLocalUserInfo();
    std::optional<QList<KorvaIMBaseUserInfoPtr>> allLocalFriendInfo();
    bool isUserOfIdMyFriend(qint64 uid);
    bool deleteUser(qint64 uid);
    bool deleteUserInfo(const KorvaIMBaseUserInfoPtr &user);

    // ---- teams
    platform::ManagedObjectPtr addTeamInfoToDatabase(const KorvaIMTeamInfoPtr &team);
    bool saveTeamInfo(const KorvaIMTeamInfoPtr &team);
    bool saveTeamInfo(const KorvaIMTeamInfoPtr &team, bool asJoined);
    bool saveTeamsInfo(const QList<KorvaIMTeamInfoPtr> &teams);
    bool saveTeamsInfo(const QList<KorvaIMTeamInfoPtr> &teams, bool areJoined);
    bool saveTeamAsDismissed(qint64 teamId);
    bool isTeamDismissed(qint64 teamId);
    KorvaIMTeamInfoPtr teamInfoByteamId(qint64 teamId);
    std::optional<QList<KorvaIMTeamInfoPtr>> allLocalTeamInfo();
    std::optional<QList<KorvaIMTeamInfoPtr>> allLocalJoinedTeams();
    std::optional<QList<KorvaIMTeamInfoPtr>> allLocalTeamByleaderId(qint64 userId);
    std::optional<QList<KorvaIMTeamInfoPtr>> teamsInfoByIdIndexes(const QVariantList &teamIds);
    bool isTeamOfIdHasBennJoined(qint64 teamId);
    // Stored at once, as the other deletions are.
    bool deleteTeam(qint64 teamId);
    // An item equal to a stored one replaces it, so a republished command's new end time
    // counts; new items are appended in order. True when nothing changed or the change is
    // stored; a refusal leaves the team's list as it was.
    [[nodiscard]] bool saveTeamCommandDatas(const QList<TeamLeaderCommandData> &items, const KorvaIMTeamInfoPtr &team);
    [[nodiscard]] bool deleteTeamCommandDatas(const QList<TeamLeaderCommandData> &items, const KorvaIMTeamInfoPtr &team);

    // ---- members
    platform::ManagedObjectPtr addMemberInfoToDataBase(const KorvaIMMemberInfoPtr &member, qint64 parentId, qint8 parentType);
    platform::ManagedObjectPtr addMemberToDataBase(qint64 uid, qint64 parentId, qint8 parentType);
    bool saveMember(const KorvaIMMemberInfoPtr &member, qint64 parentId, qint8 parentType);
    bool saveMembers(const QList<KorvaIMBaseUserInfoPtr> &members, qint64 parentId, qint8 parentType);
    bool flashMembers(const QList<KorvaIMBaseUserInfoPtr> &members, qint64 parentId, qint8 parentType);
    bool addMemberIDs(const QVariantList &uids, qint64 parentId, qint8 parentType);
    bool removeMemberIDs(const QVariantList &uids, qint64 parentId, qint8 parentType);
    KorvaIMMemberInfoPtr memberInfoOfID(qint64 uid, qint64 parentId, qint8 parentType);
    std::optional<QList<KorvaIMMemberInfoPtr>> membersForParentId(qint64 parentId, qint8 parentType);
    std::optional<QList<KorvaIMMemberInfoPtr>> membersForParentId(qint64 parentId, qint8 parentType, StoreRange range);
    std::optional<QList<KorvaIMMemberInfoPtr>> mapLockedMembersForParentId(qint64 parentId, qint8 parentType);
    qint64 countOfMembersInDataBaseForParent(qint64 parentId, qint8 parentType);

    // ---- positions
    platform::ManagedObjectPtr addUserPosInfoToDatabase(const KorvaIMUserPosInfo &position);
    bool saveUserPosInfo(const KorvaIMUserPosInfo &position);
    // Several members' positions in one transaction, their rows found in one read: a team
    // map takes a thousand a tick. Of two positions of one member the later in the list wins.
    bool saveUserPosInfos(const QList<KorvaIMUserPosInfo> &positions);
    std::optional<KorvaIMUserPosInfo> userPosInfoWithUserId(qint64 uid);

    // ---- building blocks
    KorvaIMBaseUserInfoPtr userInfoFromDBUser(const platform::ManagedObjectPtr &row);
    KorvaIMTeamInfoPtr teamInfoFromDbTeam(const platform::ManagedObjectPtr &row);
    platform::ManagedObjectPtr dabaseTeamOfId(qint64 teamId);
    platform::ManagedObjectPtr dabaseUserPosOfId(qint64 uid);

private:
    std::optional<QList<platform::ManagedObjectPtr>> rows(const char *entity, const platform::Predicate &predicate,
                                                          StoreRange range = {});
    platform::ManagedObjectPtr onlyRow(const char *entity, const platform::Predicate &predicate);
    platform::ManagedObjectPtr firstRow(const char *entity, const platform::Predicate &predicate);
    bool saveCommandList(const KorvaIMTeamInfoPtr &team, const QList<TeamLeaderCommandData> &list);
    static platform::Predicate memberKey(qint64 uid, qint64 parentId, qint8 parentType);
    KorvaIMMemberInfoPtr completedMember(const platform::ManagedObjectPtr &row);
    std::optional<QList<KorvaIMMemberInfoPtr>> memberInfoFromPredicate(const platform::Predicate &predicate, StoreRange range);
    template <class Model, class Builder>
    std::optional<QList<Model>> models(const char *entity, const platform::Predicate &predicate, Builder build);
};
