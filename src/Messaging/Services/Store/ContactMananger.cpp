/*
 * Turns users, teams, members and positions into rows of the per-user store and back. A write
 * finds the row by its key under the store's lock, inserts one if there is none, lets
 * ContactRecords fill it and ends in save(). The helpers for member and position rows leave their
 * change pending for the caller's save, while a new user or team that is to be cached is saved at
 * once. Reads go from a predicate through rows() to ContactRecords, with users and teams looked up
 * in the cache first. A member's row is separate from the user's row and is completed from it on
 * reading.
 */
#include "Messaging/Services/Store/ContactMananger.h"

#include "Messaging/Services/Store/ContactRecords.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <mutex>

Q_LOGGING_CATEGORY(lcContacts, "pendari.messaging.contacts")

using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

const QString kUser = QString::fromLatin1(ContactMananger::kUserEntity);
const QString kTeam = QString::fromLatin1(ContactMananger::kTeamEntity);
const QString kMember = QString::fromLatin1(ContactMananger::kMemberEntity);
const QString kUserPos = QString::fromLatin1(ContactMananger::kUserPosEntity);

// The key becomes a QLatin1String, so it has to be plain Latin-1 text. Callers join several of
// these with && to form a compound key.
Predicate eq(const char *key, const QVariant &value) { return Predicate::equal(QLatin1String(key), value); }

} // namespace

void ContactMananger::declareEntities()
{
    // The constructor comes here for each manager, and there may be one per thread; the flag lets
    // the declarations run once per process, and other threads wait until they are done.
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(UserStore, ContactRecords::userEntity());
        DataBaseManager::declareEntity(UserStore, ContactRecords::teamEntity());
        DataBaseManager::declareEntity(UserStore, ContactRecords::memberEntity());
        DataBaseManager::declareEntity(UserStore, ContactRecords::userPosEntity());
    });
}

// Declaring here means that no fetch or insert through a manager can come before its entities are
// known.
ContactMananger::ContactMananger() { declareEntities(); }

// ---- building blocks

std::optional<QList<ManagedObjectPtr>> ContactMananger::rows(const char *entity, const Predicate &predicate, StoreRange range)
{
    // No value means that the read could not be made or failed; an empty list means that it worked
    // and matched nothing. Callers that need the difference must test both.
    auto request = fetchRequestWithEntityName(QLatin1String(entity));
    if (!request)
        return std::nullopt;
    request->setPredicate(predicate);
    request->setFetchOffset(range.location);
    request->setFetchLimit(range.length);
    QString error;
    auto found = context()->executeFetchRequest(*request, &error);
    if (!found)
        qCWarningRepeated(lcContacts).noquote() << error;
    return found;
}

// The lookup for rows about to be written. It can delete duplicates, so it may leave a change
// pending that the caller's save() stores.
ManagedObjectPtr ContactMananger::onlyRow(const char *entity, const Predicate &predicate)
{
    // Taken again by callers that already hold it, such as DBUserInfoFromUser, so this lock has to
    // stay reentrant.
    auto lock = lockStore();
    const auto found = rows(entity, predicate);
    return found ? filtOutOnlyEntityInResultList(*found) : nullptr;
}

// The plain lookup: it takes no lock and leaves duplicates alone. A failed read and no match both
// give null.
ManagedObjectPtr ContactMananger::firstRow(const char *entity, const Predicate &predicate)
{
    const auto found = rows(entity, predicate);
    return found && !found->isEmpty() ? found->first() : nullptr;
}

// Model must convert to bool, as a shared pointer does, because a row whose build gives null is
// left out. A failed read, no match and nothing built all give no value, so a list handed out from
// here has at least one element.
template <class Model, class Builder>
std::optional<QList<Model>> ContactMananger::models(const char *entity, const Predicate &predicate, Builder build)
{
    const auto found = rows(entity, predicate);
    if (!found || found->isEmpty())
        return std::nullopt;
    QList<Model> out;
    for (const ManagedObjectPtr &row : *found) {
        if (Model model = build(row))
            out.append(model);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

KorvaIMBaseUserInfoPtr ContactMananger::userInfoFromDBUser(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    // On a hit the row's values are not read again: the object handed out is the one other holders
    // have, and a change made to it shows for them too.
    if (auto cached = cachedObjectForManagedObject<KorvaIMBaseUserInfo>(row))
        return cached;
    KorvaIMBaseUserInfoPtr user = ContactRecords::userInfo(row);
    // Cached right after it is built, so that the next lookup of this row gives the same object.
    cacheObject<KorvaIMBaseUserInfo>(user, row);
    return user;
}

KorvaIMTeamInfoPtr ContactMananger::teamInfoFromDbTeam(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    if (auto cached = cachedObjectForManagedObject<KorvaIMTeamInfo>(row))
        return cached;
    KorvaIMTeamInfoPtr team = ContactRecords::teamInfo(row);
    cacheObject<KorvaIMTeamInfo>(team, row);
    return team;
}

// Goes through onlyRow, so even callers that only read, such as isTeamDismissed, take the lock and
// may delete duplicate rows.
ManagedObjectPtr ContactMananger::dabaseTeamOfId(qint64 teamId) { return onlyRow(kTeamEntity, eq("teamId", teamId)); }

ManagedObjectPtr ContactMananger::dabaseUserPosOfId(qint64 uid) { return onlyRow(kUserPosEntity, eq("userID", uid)); }

// ---- users and friends

ManagedObjectPtr ContactMananger::DBUserInfoFromUser(const KorvaIMBaseUserInfoPtr &user, bool insertIfNotExist, bool cache)
{
    if (!user || !context())
        return nullptr;
    // Held from the lookup to the insert; otherwise two threads could both find no row for a uid
    // and each insert one.
    auto lock = lockStore();
    ManagedObjectPtr row = onlyRow(kUserEntity, eq("uid", user->uid));
    // insertIfNotExist only governs unknown users. A row that exists is overwritten below in
    // either case.
    if (!row && insertIfNotExist)
        row = context()->insertNewObject(kUser);
    if (!row)
        return nullptr;
    ContactRecords::setUserInfo(row, *user);
    // Without cache an inserted row stays pending and the caller has to save, as saveMember does.
    // With it a new row is saved here, but changes to an existing row still wait for the caller's
    // save().
    if (cache) {
        // Cached under the permanent identity only.
        // A refused insert is rolled back: there is no row to hand out.
        if (row->objectID().isTemporaryID() && !save())
            return nullptr;
        cacheObject<KorvaIMBaseUserInfo>(user, row);
    }
    return row;
}

bool ContactMananger::saveUserInfo(const KorvaIMBaseUserInfoPtr &user)
{
    if (!user || !DBUserInfoFromUser(user, true, true))
        return false;
    // A new user was already saved on the way to the cache; this save is what stores the changes
    // to a row that existed before.
    return save();
}

bool ContactMananger::saveUserInfo(const KorvaIMBaseUserInfoPtr &user, bool asFriend)
{
    const ManagedObjectPtr row = DBUserInfoFromUser(user, true, true);
    if (!row)
        return false;
    // Set after the row was filled from the user, so asFriend wins over the flag the object came
    // with.
    row->setValue(QStringLiteral("isMyFriend"), asFriend);
    // The object is now the cached model that others may hold, so its flag must not stay changed
    // when the store refuses the save.
    const bool was = user->isMyFriend;
    user->isMyFriend = asFriend;
    if (save())
        return true;
    user->isMyFriend = was;
    return false;
}

bool ContactMananger::saveUsers(const QList<KorvaIMBaseUserInfoPtr> &users)
{
    if (users.isEmpty())
        return false;
    // A null user or one whose insert is refused is passed over; the result is that of the closing
    // save alone.
    for (const KorvaIMBaseUserInfoPtr &user : users)
        DBUserInfoFromUser(user, true, true);
    return save();
}

bool ContactMananger::saveUsers(const QList<KorvaIMBaseUserInfoPtr> &users, bool areFriends)
{
    if (users.isEmpty())
        return false;
    QList<std::pair<KorvaIMBaseUserInfoPtr, bool>> before;
    for (const KorvaIMBaseUserInfoPtr &user : users) {
        // Only users that got a row have their flag changed, so only these are remembered for a
        // refused save.
        if (const ManagedObjectPtr row = DBUserInfoFromUser(user, true, true)) {
            row->setValue(QStringLiteral("isMyFriend"), areFriends);
            before.append({user, user->isMyFriend});
            user->isMyFriend = areFriends;
        }
    }
    if (save())
        return true;
    for (const auto &[user, was] : std::as_const(before))
        user->isMyFriend = was;
    return false;
}

bool ContactMananger::saveUserRemarkByID(qint64 uid, const QString &remark)
{
    auto lock = lockStore();
    const auto found = rows(kUserEntity, eq("uid", uid));
    // Written to each row of the uid, duplicates included, so that whichever row a later clean-up
    // keeps carries the remark.
    for (const ManagedObjectPtr &row : found.value_or(QList<ManagedObjectPtr>()))
        row->setValue(QStringLiteral("remark"), remark);
    return save();
}

KorvaIMBaseUserInfoPtr ContactMananger::userInfoByUserId(qint64 uid)
{
    // The row is fetched even when its model is cached, because the cache is asked by row and not
    // by uid.
    return userInfoFromDBUser(firstRow(kUserEntity, eq("uid", uid)));
}

std::optional<QList<KorvaIMBaseUserInfoPtr>> ContactMananger::usersInfoByIdIndexes(const QVariantList &uids)
{
    // An empty list is answered without a read. Uids that have no row are simply missing from the
    // result, so it can be shorter than the request.
    if (uids.isEmpty())
        return std::nullopt;
    return models<KorvaIMBaseUserInfoPtr>(kUserEntity, Predicate::in(QStringLiteral("uid"), uids),
                                          [this](const ManagedObjectPtr &row) { return userInfoFromDBUser(row); });
}

std::optional<QList<KorvaIMBaseUserInfoPtr>> ContactMananger::allLocalUserInfo()
{
    return models<KorvaIMBaseUserInfoPtr>(kUserEntity, {}, [this](const ManagedObjectPtr &row) { return userInfoFromDBUser(row); });
}

std::optional<QList<KorvaIMBaseUserInfoPtr>> ContactMananger::allLocalFriendInfo()
{
    // Not done through models(), because duplicate friend rows have to be sorted out between the
    // read and the building of the users.
    auto found = rows(kUserEntity, eq("isMyFriend", true));
    if (!found || found->isEmpty())
        return std::nullopt;
    {
        auto lock = lockStore();
        // The first row of a uid in the order read is kept. Rows with the uids 7, 9, 7 give a list
        // of 7 and 9, and the third row is deleted.
        QSet<qint64> seen;
        QList<ManagedObjectPtr> kept;
        bool removed = false;
        for (const ManagedObjectPtr &row : *found) {
            const qint64 uid = row->value(QStringLiteral("uid")).toLongLong();
            if (seen.contains(uid)) {
                context()->deleteObject(row);
                removed = true;
                continue;
            }
            seen.insert(uid);
            kept.append(row);
        }
        // The duplicates are only hidden from this list; a refusal leaves them for next time.
        if (removed && !save()) {
            qCWarning(lcContacts) << "duplicate friend rows not removed";
            return std::nullopt;
        }
        *found = kept;
    }
    QList<KorvaIMBaseUserInfoPtr> users;
    for (const ManagedObjectPtr &row : *found) {
        if (auto user = userInfoFromDBUser(row))
            users.append(user);
    }
    return users;
}

bool ContactMananger::isUserOfIdMyFriend(qint64 uid)
{
    // Asks the store and not the cached model, so a flag that is set in memory but not yet written
    // to a row does not count.
    return firstRow(kUserEntity, eq("uid", uid) && eq("isMyFriend", true)) != nullptr;
}

bool ContactMananger::deleteUser(qint64 uid)
{
    auto lock = lockStore();
    const ManagedObjectPtr row = firstRow(kUserEntity, eq("uid", uid));
    if (!row)
        return false;
    // Comes before the deletion because the cache entry is found through the row. Left in place,
    // it would keep the model of a row that is gone.
    removeChaceForManagedObject(row);
    context()->deleteObject(row);
    return save();
}

bool ContactMananger::deleteUserInfo(const KorvaIMBaseUserInfoPtr &user) { return user && deleteUser(user->uid); }

// ---- teams

ManagedObjectPtr ContactMananger::addTeamInfoToDatabase(const KorvaIMTeamInfoPtr &team)
{
    if (!team || !context())
        return nullptr;
    // Held over the lookup and the insert, as for users, so that two threads cannot both add the
    // same team.
    auto lock = lockStore();
    ManagedObjectPtr row = dabaseTeamOfId(team->teamID);
    if (!row)
        row = context()->insertNewObject(kTeam);
    if (!row)
        return nullptr;
    ContactRecords::setTeamInfo(row, *team);
    // Teams are cached without exception, so a new row needs its permanent id first. A refused
    // save gives null, and the team is then not cached.
    if (row->objectID().isTemporaryID() && !save())
        return nullptr;
    cacheObject<KorvaIMTeamInfo>(team, row);
    return row;
}

// The helper saves only newly inserted rows, so changes to a known team depend on this second
// save.
bool ContactMananger::saveTeamInfo(const KorvaIMTeamInfoPtr &team) { return addTeamInfoToDatabase(team) && save(); }

bool ContactMananger::saveTeamInfo(const KorvaIMTeamInfoPtr &team, bool asJoined)
{
    const ManagedObjectPtr row = addTeamInfoToDatabase(team);
    if (!row)
        return false;
    // Set on the row after setTeamInfo has filled it, so this value is the one that is stored.
    row->setValue(QStringLiteral("joined"), asJoined);
    return save();
}

bool ContactMananger::saveTeamsInfo(const QList<KorvaIMTeamInfoPtr> &teams)
{
    if (teams.isEmpty())
        return false;
    for (const KorvaIMTeamInfoPtr &team : teams)
        addTeamInfoToDatabase(team);
    return save();
}

bool ContactMananger::saveTeamsInfo(const QList<KorvaIMTeamInfoPtr> &teams, bool areJoined)
{
    if (teams.isEmpty())
        return false;
    for (const KorvaIMTeamInfoPtr &team : teams) {
        // A team without a row is skipped and the others are still marked; the closing save covers
        // them together.
        if (const ManagedObjectPtr row = addTeamInfoToDatabase(team))
            row->setValue(QStringLiteral("joined"), areJoined);
    }
    return save();
}

bool ContactMananger::saveTeamAsDismissed(qint64 teamId)
{
    auto lock = lockStore();
    const ManagedObjectPtr row = dabaseTeamOfId(teamId);
    if (!row)
        return false;
    // Only the lowest bit is set and the other bits are kept: 6 becomes 7, and 7 stays 7, so
    // marking a team twice does no harm.
    row->setValue(QStringLiteral("otherMark"), row->value(QStringLiteral("otherMark")).toLongLong() | 1);
    return save();
}

bool ContactMananger::isTeamDismissed(qint64 teamId)
{
    const ManagedObjectPtr row = dabaseTeamOfId(teamId);
    // Tests the lowest bit alone: 7 counts as dismissed, 6 does not. A team that has no row is
    // reported as not dismissed.
    return row && (row->value(QStringLiteral("otherMark")).toLongLong() & 1) != 0;
}

KorvaIMTeamInfoPtr ContactMananger::teamInfoByteamId(qint64 teamId) { return teamInfoFromDbTeam(dabaseTeamOfId(teamId)); }

std::optional<QList<KorvaIMTeamInfoPtr>> ContactMananger::allLocalTeamInfo()
{
    return models<KorvaIMTeamInfoPtr>(kTeamEntity, {}, [this](const ManagedObjectPtr &row) { return teamInfoFromDbTeam(row); });
}

std::optional<QList<KorvaIMTeamInfoPtr>> ContactMananger::allLocalJoinedTeams()
{
    return models<KorvaIMTeamInfoPtr>(kTeamEntity, eq("joined", true),
                                      [this](const ManagedObjectPtr &row) { return teamInfoFromDbTeam(row); });
}

std::optional<QList<KorvaIMTeamInfoPtr>> ContactMananger::allLocalTeamByleaderId(qint64 userId)
{
    // An id below 1 is no leader, so teams stored with a createrId of 0 are not handed out as
    // somebody's.
    if (userId < 1)
        return std::nullopt;
    return models<KorvaIMTeamInfoPtr>(kTeamEntity, eq("createrId", userId),
                                      [this](const ManagedObjectPtr &row) { return teamInfoFromDbTeam(row); });
}

std::optional<QList<KorvaIMTeamInfoPtr>> ContactMananger::teamsInfoByIdIndexes(const QVariantList &teamIds)
{
    if (teamIds.isEmpty())
        return std::nullopt;
    return models<KorvaIMTeamInfoPtr>(kTeamEntity, Predicate::in(QStringLiteral("teamId"), teamIds),
                                      [this](const ManagedObjectPtr &row) { return teamInfoFromDbTeam(row); });
}

bool ContactMananger::isTeamOfIdHasBennJoined(qint64 teamId)
{
    // Both conditions are in the one query, so an unknown team and a known one that is not joined
    // give the same false.
    return firstRow(kTeamEntity, eq("teamId", teamId) && eq("joined", true)) != nullptr;
}

bool ContactMananger::deleteTeam(qint64 teamId)
{
    auto lock = lockStore();
    const ManagedObjectPtr row = dabaseTeamOfId(teamId);
    if (!row)
        return false;
    removeChaceForManagedObject(row);
    context()->deleteObject(row);
    return save();
}

bool ContactMananger::saveTeamCommandDatas(const QList<TeamLeaderCommandData> &items, const KorvaIMTeamInfoPtr &team)
{
    if (!team)
        return false;
    if (items.isEmpty())
        return true;
    // The changes are made on a copy, and a team without a list starts from an empty one. The team
    // itself is only touched in saveCommandList.
    QList<TeamLeaderCommandData> list = team->leaderCommandData.value_or(QList<TeamLeaderCommandData>());
    bool changed = false;
    for (const TeamLeaderCommandData &item : items) {
        // isSameWithAnother decides whether two items are the same command, and == whether their
        // content is equal as well. With A and B stored, a changed B and a new C give A, the new
        // B, C; sending the same two again changes nothing.
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const TeamLeaderCommandData &stored) { return stored.isSameWithAnother(item); });
        if (same == list.end()) {
            list.append(item);
            changed = true;
        } else if (!(*same == item)) {
            *same = item;
            changed = true;
        }
    }
    // Commands that arrive again unchanged end here without a write to the store.
    if (!changed)
        return true;
    return saveCommandList(team, list);
}

bool ContactMananger::deleteTeamCommandDatas(const QList<TeamLeaderCommandData> &items, const KorvaIMTeamInfoPtr &team)
{
    if (!team)
        return false;
    if (items.isEmpty())
        return true;
    QList<TeamLeaderCommandData> list = team->leaderCommandData.value_or(QList<TeamLeaderCommandData>());
    bool removed = false;
    for (const TeamLeaderCommandData &item : items) {
        // Items are matched by identity and not by full content, so an outdated copy of a command
        // is enough to delete it. One stored item goes for each item passed.
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const TeamLeaderCommandData &stored) { return stored.isSameWithAnother(item); });
        if (same != list.end()) {
            list.erase(same);
            removed = true;
        }
    }
    // Items that are not in the list count as deleted already: the result is true and nothing is
    // written.
    if (!removed)
        return true;
    // When the last item goes, the team ends up with an empty list, not with no list.
    return saveCommandList(team, list);
}

bool ContactMananger::saveCommandList(const KorvaIMTeamInfoPtr &team, const QList<TeamLeaderCommandData> &list)
{
    // The team in memory keeps its list unless the new one is stored: a screen shows what is.
    const auto before = team->leaderCommandData;
    // saveTeamInfo fills the row from this object, so the new list has to be in it before the
    // save.
    team->leaderCommandData = list;
    if (saveTeamInfo(team))
        return true;
    team->leaderCommandData = before;
    qCWarningRepeated(lcContacts) << "team command list not stored";
    return false;
}

// ---- members

Predicate ContactMananger::memberKey(qint64 uid, qint64 parentId, qint8 parentType)
{
    // A user can belong to several parents, so the uid alone is not a key. User 5 in parent 10 of
    // type 1 and in parent 10 of type 2 has two rows.
    return eq("parentId", parentId) && eq("parentType", parentType) && eq("uid", uid);
}

// Neither saves nor caches: the row may be a pending insert, and the caller must call save().
ManagedObjectPtr ContactMananger::addMemberInfoToDataBase(const KorvaIMMemberInfoPtr &member, qint64 parentId, qint8 parentType)
{
    if (!member || !context())
        return nullptr;
    auto lock = lockStore();
    ManagedObjectPtr row = onlyRow(kMemberEntity, memberKey(member->uid, parentId, parentType));
    if (!row)
        row = context()->insertNewObject(kMember);
    // The parent comes from the arguments, so the row is filed under them whatever parent the
    // member object names.
    if (row)
        ContactRecords::setMemberInfo(row, *member, parentId, parentType);
    return row;
}

ManagedObjectPtr ContactMananger::addMemberToDataBase(qint64 uid, qint64 parentId, qint8 parentType)
{
    if (!context())
        return nullptr;
    auto lock = lockStore();
    ManagedObjectPtr row = onlyRow(kMemberEntity, memberKey(uid, parentId, parentType));
    if (!row)
        row = context()->insertNewObject(kMember);
    if (row) {
        // For users of whom only the id is known. Only the key is written, so a row that exists
        // keeps its other values.
        row->setValue(QStringLiteral("uid"), uid);
        row->setValue(QStringLiteral("parentId"), parentId);
        row->setValue(QStringLiteral("parentType"), parentType);
    }
    return row;
}

bool ContactMananger::saveMember(const KorvaIMMemberInfoPtr &member, qint64 parentId, qint8 parentType)
{
    if (!member || member->uid == 0)
        return false;
    // Held until the save, so the member row and the user row go to the store together.
    auto lock = lockStore();
    if (!addMemberInfoToDataBase(member, parentId, parentType))
        return false;
    // Not cached, because a member object carries data of one parent and would otherwise become
    // the shared model of the user for everyone.
    DBUserInfoFromUser(member, true, false);
    return save();
}

bool ContactMananger::saveMembers(const QList<KorvaIMBaseUserInfoPtr> &members, qint64 parentId, qint8 parentType)
{
    auto lock = lockStore();
    // An empty list is valid and still ends in save(). flashMembers counts on that to store its
    // deletions when the new list has no members.
    for (const KorvaIMBaseUserInfoPtr &user : members) {
        if (!user || user->uid == 0)
            continue;
        // The list may mix both kinds. A full member has its details written, while a plain user
        // gets only the key, so details already stored for it are not wiped.
        if (const auto member = std::dynamic_pointer_cast<KorvaIMMemberInfo>(user))
            addMemberInfoToDataBase(member, parentId, parentType);
        else
            addMemberToDataBase(user->uid, parentId, parentType);
        DBUserInfoFromUser(user, true, false);
    }
    return save();
}

bool ContactMananger::flashMembers(const QList<KorvaIMBaseUserInfoPtr> &members, qint64 parentId, qint8 parentType)
{
    // The old list goes in the same save as the new one, so a refusal keeps the old list.
    auto lock = lockStore();
    // These deletions stay pending until the save in saveMembers. Each row of the parent goes, so
    // members missing from the new list disappear, and an empty list clears the parent.
    for (const ManagedObjectPtr &row :
         rows(kMemberEntity, eq("parentId", parentId) && eq("parentType", parentType)).value_or(QList<ManagedObjectPtr>()))
        context()->deleteObject(row);
    return saveMembers(members, parentId, parentType);
}

bool ContactMananger::addMemberIDs(const QVariantList &uids, qint64 parentId, qint8 parentType)
{
    auto lock = lockStore();
    for (const QVariant &uid : uids)
        addMemberToDataBase(uid.toLongLong(), parentId, parentType);
    return save();
}

bool ContactMananger::removeMemberIDs(const QVariantList &uids, qint64 parentId, qint8 parentType)
{
    auto lock = lockStore();
    for (const QVariant &uid : uids) {
        // Uses rows() and not onlyRow, so duplicates of the key go as well. The user's own row
        // stays, and a uid that is no member is passed over.
        for (const ManagedObjectPtr &row :
             rows(kMemberEntity, memberKey(uid.toLongLong(), parentId, parentType)).value_or(QList<ManagedObjectPtr>()))
            context()->deleteObject(row);
    }
    return save();
}

KorvaIMMemberInfoPtr ContactMananger::completedMember(const ManagedObjectPtr &row)
{
    // The row must not be null, and the result is used without a check, so callers pass rows that
    // a fetch has just returned.
    KorvaIMMemberInfoPtr member = ContactRecords::memberInfo(row);
    if (const KorvaIMBaseUserInfoPtr user = userInfoByUserId(member->uid)) {
        const auto keep = *member;
        member->copyPropertiesFromUserInfo(*user);
        // Put back after the copy, so the member keeps the uid of its own row. Without a user row
        // the member is returned with only what its own row holds.
        member->uid = keep.uid;
    }
    return member;
}

KorvaIMMemberInfoPtr ContactMananger::memberInfoOfID(qint64 uid, qint64 parentId, qint8 parentType)
{
    const ManagedObjectPtr row = firstRow(kMemberEntity, memberKey(uid, parentId, parentType));
    KorvaIMMemberInfoPtr member = row ? ContactRecords::memberInfo(row) : nullptr;
    const KorvaIMBaseUserInfoPtr user = userInfoByUserId(uid);
    if (user) {
        // A known user without a member row still gives a member, made here for the parent asked
        // for. A result that is not null is therefore no proof of membership; null means that
        // neither row was found.
        if (!member) {
            member = std::make_shared<KorvaIMMemberInfo>();
            member->parentId = parentId;
            member->parentType = parentType;
        }
        member->copyPropertiesFromUserInfo(*user);
    }
    return member;
}

std::optional<QList<KorvaIMMemberInfoPtr>> ContactMananger::memberInfoFromPredicate(const Predicate &predicate, StoreRange range)
{
    const auto found = rows(kMemberEntity, predicate, range);
    if (!found || found->isEmpty())
        return std::nullopt;
    QList<KorvaIMMemberInfoPtr> members;
    // completedMember fetches the user row for each member, so a parent with 200 members costs 201
    // reads. Pass a range where a part of the list is enough.
    for (const ManagedObjectPtr &row : *found)
        members.append(completedMember(row));
    return members;
}

std::optional<QList<KorvaIMMemberInfoPtr>> ContactMananger::membersForParentId(qint64 parentId, qint8 parentType)
{
    return memberInfoFromPredicate(eq("parentId", parentId) && eq("parentType", parentType), {});
}

std::optional<QList<KorvaIMMemberInfoPtr>> ContactMananger::membersForParentId(qint64 parentId, qint8 parentType, StoreRange range)
{
    return memberInfoFromPredicate(eq("parentId", parentId) && eq("parentType", parentType), range);
}

std::optional<QList<KorvaIMMemberInfoPtr>> ContactMananger::mapLockedMembersForParentId(qint64 parentId, qint8 parentType)
{
    return memberInfoFromPredicate(eq("parentId", parentId) && eq("parentType", parentType) && eq("mapLock", 1), {});
}

qint64 ContactMananger::countOfMembersInDataBaseForParent(qint64 parentId, qint8 parentType)
{
    auto request = fetchRequestWithEntityName(kMember);
    if (!request)
        return 0;
    request->setPredicate(eq("parentId", parentId) && eq("parentType", parentType));
    // Counts rows without building members, so duplicate rows count too. 0 stands for no members
    // and also for a count that failed.
    return context()->countForFetchRequest(*request).value_or(0);
}

// ---- positions

ManagedObjectPtr ContactMananger::addUserPosInfoToDatabase(const KorvaIMUserPosInfo &position)
{
    if (!context())
        return nullptr;
    // Like the member helpers this only prepares the row; saveUserPosInfo does the save. Positions
    // are handed out as values, so nothing is cached.
    auto lock = lockStore();
    ManagedObjectPtr row = dabaseUserPosOfId(position.userID);
    if (!row)
        row = context()->insertNewObject(kUserPos);
    if (row)
        ContactRecords::setUserPosInfo(row, position);
    return row;
}

bool ContactMananger::saveUserPosInfo(const KorvaIMUserPosInfo &position)
{
    return addUserPosInfoToDatabase(position) && save();
}

bool ContactMananger::saveUserPosInfos(const QList<KorvaIMUserPosInfo> &positions)
{
    // No positions count as success here, unlike in saveUsers and saveTeamsInfo, where an empty
    // list gives false.
    if (positions.isEmpty())
        return true;
    if (!context())
        return false;
    auto lock = lockStore();
    // Each read with changes pending replays them, so every row is found before any changes.
    constexpr qsizetype kIdsPerRead = 500;
    // Each wanted member gets an entry with a null row first, which also drops repeated ids:
    // positions of 5, 5 and 9 give the ids 5 and 9.
    QHash<qint64, ManagedObjectPtr> byUser;
    QList<qint64> ids;
    for (const KorvaIMUserPosInfo &position : positions) {
        if (!byUser.contains(position.userID)) {
            byUser.insert(position.userID, nullptr);
            ids.append(position.userID);
        }
    }
    // Surplus rows are only collected here. Deleting them in the loop would leave changes pending
    // for the next chunk's read to replay.
    QList<ManagedObjectPtr> extra;
    // 1200 ids are read in chunks of 500, 500 and 200. Up to the end of this loop nothing has
    // changed, so a failed read can return without leaving half an update.
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerRead) {
        QVariantList chunk;
        for (qsizetype i = from; i < std::min(ids.size(), from + kIdsPerRead); ++i)
            chunk.append(ids[i]);
        auto request = fetchRequestWithEntityName(kUserPos);
        if (!request)
            return false;
        request->setPredicate(Predicate::in(QStringLiteral("userID"), chunk));
        // In the userID index's order (a member's rows by pk there): no sort of whole rows.
        request->setSortDescriptors({{QStringLiteral("userID"), true}});
        // Every other value is written over: only the member is read.
        request->setPropertiesToFetch({QStringLiteral("userID")});
        QString error;
        const auto found = context()->executeFetchRequest(*request, &error);
        if (!found) {
            qCWarningRepeated(lcContacts).noquote() << error;
            return false;
        }
        // As onlyRow keeps it: the first stored row of a member, the others go.
        for (const ManagedObjectPtr &row : *found) {
            // A reference into the hash, so the assignment below fills the entry made earlier. A
            // null entry takes the first row; a later row of the same member is surplus.
            ManagedObjectPtr &kept = byUser[row->value(QStringLiteral("userID")).toLongLong()];
            if (kept)
                extra.append(row);
            else
                kept = row;
        }
    }
    for (const ManagedObjectPtr &row : std::as_const(extra))
        context()->deleteObject(row);
    for (const KorvaIMUserPosInfo &position : positions) {
        // Also a reference: a row inserted for the first position of a member is found again by
        // the second, which overwrites it instead of inserting another.
        ManagedObjectPtr &row = byUser[position.userID];
        if (!row)
            row = context()->insertNewObject(kUserPos);
        if (!row)
            return false;
        ContactRecords::setUserPosInfo(row, position);
    }
    // The one save for deletions, inserts and updates together.
    return save();
}

std::optional<KorvaIMUserPosInfo> ContactMananger::userPosInfoWithUserId(qint64 uid)
{
    const ManagedObjectPtr row = dabaseUserPosOfId(uid);
    if (!row)
        return std::nullopt;
    return ContactRecords::userPosInfo(row);
}
