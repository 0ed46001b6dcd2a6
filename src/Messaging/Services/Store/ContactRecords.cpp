/*
 * Describes the four tables that hold contacts (users, teams, members and user positions) and
 * copies records between their rows and the model objects. Each table has a column list, a
 * function that writes a model into a row and one that builds a new model from a row, so a column
 * must carry the same name in all three. Nothing is saved here: the writers only set values on the
 * row they are given. Nested values pass through the keyed archiver into binary columns. Several
 * optional parts are written only when the model has them, which lets a sparse record keep what is
 * stored.
 */
#include "Messaging/Services/Store/ContactRecords.h"

#include "Platform/Foundation/KeyedArchiver.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcContactRecords, "pendari.messaging.contacts")

using platform::AttributeDescription;
using platform::column;
using platform::AttributeType;
using platform::EntityDescription;
using platform::ManagedObjectPtr;

namespace {

using T = AttributeType;

// Profile attributes that map one to one onto a text field of the full profile.
struct ProfileText
{
    const char *column;
    // Pointer to a profile member: setUserInfo reads through it and userInfo assigns through it,
    // so one entry serves both directions and the two cannot drift apart.
    QString KorvaIMUserInfo::*field;
};
// A new entry also needs its column in userEntity. Only plain QString members fit the pointer
// type; numbers, dates and optional values are copied by hand in both functions.
const ProfileText kProfileTexts[] = {
    {"remark", &KorvaIMUserInfo::remark},
    {"mail", &KorvaIMUserInfo::mail},
    {"personalInterest", &KorvaIMUserInfo::personalInterest},
    {"qqAccount", &KorvaIMUserInfo::qqAccount},
    {"weichatAccount", &KorvaIMUserInfo::weichatAccount},
    {"realName", &KorvaIMUserInfo::realName},
    {"bloodType", &KorvaIMUserInfo::bloodType},
    {"emergencyContacts", &KorvaIMUserInfo::emergencyContacts},
    {"emergencyContactsNew", &KorvaIMUserInfo::emergencyContactsNew},
};

// Packs a tree of variants into the bytes of a Binary column. Whatever is written with it has to
// be read back through unarchived, not taken from the row directly.
QVariant archived(const QVariant &root) { return platform::KeyedArchiver::archivedData(root); }

// An empty or unreadable archive is no value.
std::optional<QVariant> unarchived(const ManagedObjectPtr &row, const char *key)
{
    // A column without a value converts to an empty byte array and ends here as no value. Callers
    // also check the type of the result before using it, because an archive can be readable and
    // still hold something other than the map or list they expect.
    const QByteArray bytes = row->value(QLatin1String(key)).toByteArray();
    if (bytes.isEmpty())
        return std::nullopt;
    return platform::KeyedArchiver::unarchive(bytes);
}

// Dates are kept in UTC, and an invalid one becomes a null column instead of a made-up moment.
// Midnight of 1 May at UTC+8 is written as 16:00 on 30 April: the same instant under another
// calendar date, so whoever needs the local day has to convert it back.
QVariant dateValue(const QDateTime &date) { return date.isValid() ? QVariant(date.toUTC()) : QVariant(); }

// These three readers rely on QVariant conversion: a null column gives an empty string, 0 or
// false. Code that must tell "not set" from such a value has to look at the variant itself, as
// userInfo does for the signature.
QString text(const ManagedObjectPtr &row, const char *key) { return row->value(QLatin1String(key)).toString(); }
qint64 number(const ManagedObjectPtr &row, const char *key) { return row->value(QLatin1String(key)).toLongLong(); }
bool flag(const ManagedObjectPtr &row, const char *key) { return row->value(QLatin1String(key)).toBool(); }

// Each tag becomes a map of its text and its colour name. QColor::name() gives the form #rrggbb,
// so a half transparent red is kept as #ff0000 and comes back opaque. userInfo reads the same two
// keys.
QVariantList tagsArchive(const QList<UserTag> &tags)
{
    QVariantList list;
    for (const UserTag &tag : tags)
        list.append(QVariantMap{{QStringLiteral("text"), tag.text}, {QStringLiteral("color"), tag.background.name()}});
    return list;
}

} // namespace

namespace ContactRecords {

// The table holds more than a profile write touches. setUserInfo does not write isMyFriend, which
// userInfo does read, and the columns from version to activityWatchedCount are neither written nor
// read by the two functions.
EntityDescription userEntity()
{
    return {QStringLiteral("DBUserInfo"),
            {column("uid", T::Integer, true), column("userName", T::String), column("nickName", T::String),
             column("gender", T::Integer), column("picID", T::Integer), column("userSettingInfo", T::Binary),
             column("remark", T::String), column("accountType", T::Integer), column("phone", T::String),
             column("mail", T::String), column("signature", T::String), column("needVerify", T::Boolean),
             column("personalInterest", T::String), column("backgroundImageID", T::Integer), column("rank", T::Integer),
             column("phoneVerification", T::Integer), column("mailVerification", T::Integer),
             column("exposeLocation", T::Boolean), column("exposeActivity", T::Boolean),
             column("exposeTravelZone", T::Boolean), column("placeID", T::Integer), column("sinaAccount", T::String),
             column("qqAccount", T::String), column("tencentWeiboAccount", T::String), column("birthDay", T::Date),
             column("stamina", T::Integer), column("coin", T::Integer), column("receiveMsgModule", T::Integer),
             column("isReceiveMsg", T::Boolean), column("albumPics", T::Binary), column("weichatAccount", T::String),
             column("realName", T::String), column("bloodType", T::String), column("emergencyContacts", T::String),
             column("emergencyContactsNew", T::String), column("hasPassword", T::Boolean),
             column("hasChangedUsername", T::Boolean), column("beMaskMsg", T::Integer), column("beMaskDymanic", T::Integer),
             column("tagCodesArr", T::Binary), column("posInfo", T::Binary), column("experience", T::Integer),
             column("achieveNum", T::Integer), column("level", T::Integer), column("achieveTotalNum", T::Integer),
             column("height", T::Integer), column("weight", T::Double), column("isMyFriend", T::Boolean, true),
             column("version", T::Integer), column("shareMessageLocation", T::Integer), column("buryTreasureCount", T::Integer),
             column("teamJoinedCount", T::Integer), column("activityAttendedCount", T::Integer),
             column("activityWatchedCount", T::Integer)}};
}

// One row holds the team together with its creator (the creater columns) and one person's own
// settings in it (userId to isMsgNoAwake), flattened into plain columns. The columns joinPwd,
// joined, otherMark and memberIDs are left alone by setTeamInfo and teamInfo, so saving a team
// does not disturb them.
EntityDescription teamEntity()
{
    return {QStringLiteral("DBTeamInfo"),
            {column("teamId", T::Integer, true), column("picId", T::Integer), column("name", T::String),
             column("desc", T::String), column("isPrivate", T::Boolean), column("joinRule", T::Integer),
             column("joinPwd", T::String), column("memberCount", T::Integer), column("topLimit", T::Integer),
             column("managerCount", T::Integer), column("managerCurrCount", T::Integer), column("createTime", T::Date),
             column("locationShareTimePeriod", T::Integer), column("locationShareDistancePeriod", T::Integer),
             column("shareLocationMemberNum", T::Integer), column("createrId", T::Integer, true),
             column("createrNickName", T::String), column("createrPicId", T::Integer), column("createrGender", T::Integer),
             column("userId", T::Integer), column("nickName", T::String), column("isShareLocation", T::Boolean),
             column("isRecieveMsg", T::Boolean), column("shareLocationUpdateTime", T::Date),
             column("isMsgNoAwake", T::Boolean), column("teamType", T::Integer), column("isShare", T::Integer),
             column("isAdvisory", T::Integer), column("isAutoClean", T::Integer), column("role", T::Integer),
             column("outingId", T::Integer), column("teamLeaderCommandData", T::Binary), column("joined", T::Boolean, true),
             column("otherMark", T::Integer), column("memberIDs", T::Binary)}};
}

// The same uid can stand under several parents, so uid alone does not pick out a membership:
// parentId and parentType belong to the key a caller searches with.
EntityDescription memberEntity()
{
    return {QStringLiteral("DBMemberInfo"),
            {column("parentId", T::Integer, true), column("parentType", T::Integer), column("uid", T::Integer, true),
             column("identity", T::Integer), column("memberCard", T::String), column("sharePosition", T::Boolean),
             column("mapLock", T::Integer), column("isAllowModifyCard", T::Boolean),
             column("shareLocationUpdateTime", T::Date), column("userSettingInfo", T::Binary)}};
}

// Coordinates, accuracy and speed are Double columns, so fractions survive. Unlike the other
// binary columns of these tables, historyData holds the position's raw bytes with no archive
// around them.
EntityDescription userPosEntity()
{
    return {QStringLiteral("DBUserPosInfo"),
            {column("userID", T::Integer, true), column("locatingType", T::Integer), column("latitude", T::Double),
             column("longitude", T::Double), column("altitude", T::Double), column("accuracy", T::Double),
             column("timeStamp", T::Date), column("speed", T::Double), column("historyData", T::Binary)}};
}

// How much is written depends on the dynamic type of user, not on the declared one. A basic record
// sets the shared fields and leaves the remark and profile columns as stored; a full profile
// replaces nearly all of them. This lets a short record refresh a name without wiping a profile
// fetched before.
void setUserInfo(const ManagedObjectPtr &row, const KorvaIMBaseUserInfo &user)
{
    row->setValue(QStringLiteral("uid"), user.uid);
    row->setValue(QStringLiteral("userName"), user.userName);
    row->setValue(QStringLiteral("nickName"), user.nickName);
    row->setValue(QStringLiteral("gender"), user.gender());
    row->setValue(QStringLiteral("picID"), user.picID());
    // Absent settings mean "not told", not "cleared", so the stored archive stays.
    if (user.userSettingInfo)
        row->setValue(QStringLiteral("userSettingInfo"), archived(user.userSettingInfo->encodeWithCoder()));
    // For a friend record a missing remark is written as an empty string. It therefore clears a
    // stored remark, unlike missing settings, which change nothing.
    if (const auto *friendInfo = dynamic_cast<const KorvaIMFriendSimpleInfo *>(&user))
        row->setValue(QStringLiteral("remark"), friendInfo->remark.value_or(QString()));
    // Everything below needs the full profile. Returning here for the smaller types is what
    // protects the stored profile columns from being overwritten with defaults.
    const auto *full = dynamic_cast<const KorvaIMUserInfo *>(&user);
    if (!full)
        return;
    for (const ProfileText &entry : kProfileTexts)
        row->setValue(QLatin1String(entry.column), full->*entry.field);
    row->setValue(QStringLiteral("accountType"), full->accountType);
    row->setValue(QStringLiteral("phone"), full->phone);
    row->setValue(QStringLiteral("signature"), full->signature());
    row->setValue(QStringLiteral("needVerify"), full->needVerify());
    row->setValue(QStringLiteral("backgroundImageID"), full->backGroundImageId);
    row->setValue(QStringLiteral("rank"), full->rank);
    row->setValue(QStringLiteral("phoneVerification"), full->phoneVerification);
    row->setValue(QStringLiteral("mailVerification"), full->mailVerification);
    row->setValue(QStringLiteral("exposeLocation"), full->exposeLocation);
    row->setValue(QStringLiteral("exposeActivity"), full->exposeActivity);
    row->setValue(QStringLiteral("exposeTravelZone"), full->exposeTravelZone);
    row->setValue(QStringLiteral("placeID"), full->placeID);
    row->setValue(QStringLiteral("sinaAccount"), full->sinaAccount);
    row->setValue(QStringLiteral("tencentWeiboAccount"), full->tencentWeiboAccount);
    row->setValue(QStringLiteral("birthDay"), dateValue(full->birthday));
    row->setValue(QStringLiteral("stamina"), full->stamina);
    row->setValue(QStringLiteral("coin"), full->coin);
    row->setValue(QStringLiteral("receiveMsgModule"), full->receiveMsgModule);
    row->setValue(QStringLiteral("isReceiveMsg"), full->isReceiveMsg);
    // The ids are copied into a variant list because the archiver takes variants. An empty album
    // is archived as an empty list and a missing one as a null variant; userInfo accepts only a
    // list, so the two stay distinct when read.
    QVariantList album;
    for (qint64 id : full->albumPics.value_or(QList<qint64>()))
        album.append(id);
    // Always written: a profile without an album replaces a stored one.
    row->setValue(QStringLiteral("albumPics"), archived(full->albumPics ? QVariant(album) : QVariant()));
    row->setValue(QStringLiteral("hasPassword"), full->hasPassword);
    row->setValue(QStringLiteral("hasChangedUsername"), full->hasChangedUsername);
    row->setValue(QStringLiteral("beMaskMsg"), full->beMaskMsg);
    row->setValue(QStringLiteral("beMaskDymanic"), full->beMaskDymanic);
    // Tags and the position below follow the opposite rule to the album: when the profile lacks
    // them, the stored archive is kept.
    if (full->tagCodesArr)
        row->setValue(QStringLiteral("tagCodesArr"), archived(tagsArchive(*full->tagCodesArr)));
    if (full->posInfo)
        row->setValue(QStringLiteral("posInfo"), archived(full->posInfo->encodeWithCoder()));
    row->setValue(QStringLiteral("experience"), full->experience);
    row->setValue(QStringLiteral("achieveNum"), full->achieveNum);
    row->setValue(QStringLiteral("level"), full->level);
    row->setValue(QStringLiteral("achieveTotalNum"), full->achieveTotalNum);
    row->setValue(QStringLiteral("height"), full->height);
    row->setValue(QStringLiteral("weight"), full->weight);
}

// Builds a fresh object on each call and does no caching, so two calls for one row give two
// independent profiles. A null row is tolerated only here; teamInfo, memberInfo and userPosInfo
// use theirs unchecked.
KorvaIMUserInfoPtr userInfo(const ManagedObjectPtr &row)
{
    if (!row) {
        qCWarning(lcContactRecords) << "NIL ID: no row";
        return nullptr;
    }
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = number(row, "uid");
    user->userName = text(row, "userName");
    user->nickName = text(row, "nickName");
    user->setGender(qint32(number(row, "gender")));
    user->setPicID(number(row, "picID"));
    // Both checks are needed: the first drops an empty or unreadable archive, the second one that
    // holds something other than a map. In either case the settings stay unset, and a later
    // setUserInfo with this object leaves the column alone.
    if (const auto settings = unarchived(row, "userSettingInfo"); settings && settings->typeId() == QMetaType::QVariantMap)
        user->userSettingInfo = UserSettingInfo::initWithCoder(settings->toMap());
    for (const ProfileText &entry : kProfileTexts)
        user.get()->*entry.field = text(row, entry.column);
    user->accountType = qint32(number(row, "accountType"));
    user->phone = text(row, "phone");
    // The variant is tested before it is converted, since toString() would turn a null column into
    // an empty string. The setter then runs only for a signature that was really stored.
    const QVariant signature = row->value(QStringLiteral("signature"));
    if (!signature.isNull())
        user->setSignature(signature.toString());
    user->setVerify(flag(row, "needVerify"));
    user->backGroundImageId = number(row, "backgroundImageID");
    // number() returns 64 bits, so a value above 2147483647 reaches this unsigned field whole.
    // Converting through a signed 32 bit integer first would lose it.
    user->rank = quint32(number(row, "rank"));
    // The cast keeps the low eight bits only: a stored 257 would be read as 1. Widening such a
    // field in the model means changing the cast here as well.
    user->phoneVerification = quint8(number(row, "phoneVerification"));
    user->mailVerification = quint8(number(row, "mailVerification"));
    user->exposeLocation = flag(row, "exposeLocation");
    user->exposeActivity = flag(row, "exposeActivity");
    user->exposeTravelZone = flag(row, "exposeTravelZone");
    user->placeID = quint32(number(row, "placeID"));
    user->sinaAccount = text(row, "sinaAccount");
    user->tencentWeiboAccount = text(row, "tencentWeiboAccount");
    user->birthday = row->value(QStringLiteral("birthDay")).toDateTime();
    user->stamina = qint32(number(row, "stamina"));
    user->coin = qint32(number(row, "coin"));
    user->receiveMsgModule = qint32(number(row, "receiveMsgModule"));
    user->isReceiveMsg = flag(row, "isReceiveMsg");
    // The list type check turns the archived null of a profile without an album into an unset
    // albumPics, while an archived empty list gives an album with no pictures.
    if (const auto album = unarchived(row, "albumPics"); album && album->typeId() == QMetaType::QVariantList) {
        QList<qint64> ids;
        for (const QVariant &id : album->toList())
            ids.append(id.toLongLong());
        user->albumPics = ids;
    }
    user->hasPassword = flag(row, "hasPassword");
    user->hasChangedUsername = flag(row, "hasChangedUsername");
    user->beMaskMsg = number(row, "beMaskMsg");
    user->beMaskDymanic = number(row, "beMaskDymanic");
    // Here an empty list counts as no tags, so tagCodesArr is either unset or has at least one
    // entry. Elements that are not maps would still yield a tag, with empty text and an invalid
    // colour.
    if (const auto tags = unarchived(row, "tagCodesArr"); tags && tags->typeId() == QMetaType::QVariantList) {
        QList<UserTag> list;
        for (const QVariant &tag : tags->toList()) {
            const QVariantMap map = tag.toMap();
            list.append({map.value(QStringLiteral("text")).toString(), QColor(map.value(QStringLiteral("color")).toString())});
        }
        if (!list.isEmpty())
            user->tagCodesArr = list;
    }
    if (const auto position = unarchived(row, "posInfo"); position && position->typeId() == QMetaType::QVariantMap)
        user->posInfo = KorvaIMPosInfo::initWithCoder(position->toMap());
    user->experience = qint32(number(row, "experience"));
    user->achieveNum = qint32(number(row, "achieveNum"));
    user->level = qint32(number(row, "level"));
    user->achieveTotalNum = qint32(number(row, "achieveTotalNum"));
    user->height = qint32(number(row, "height"));
    user->weight = row->value(QStringLiteral("weight")).toDouble();
    // Comes from the row alone: setUserInfo does not write it, so changing the flag on the
    // returned object and saving that object has no effect on the stored one.
    user->isMyFriend = flag(row, "isMyFriend");
    return user;
}

// Rewrites the team, creator and personal setting columns in one go. Apart from the leader
// commands, parts missing in the model are stored as defaults, so a caller with a partial team
// must fill in the creator and the personal setting first if the stored ones are to survive.
void setTeamInfo(const ManagedObjectPtr &row, const KorvaIMTeamInfo &team)
{
    row->setValue(QStringLiteral("teamId"), team.teamID);
    row->setValue(QStringLiteral("picId"), team.picID());
    row->setValue(QStringLiteral("name"), team.teamName);
    row->setValue(QStringLiteral("desc"), team.teamDesc);
    row->setValue(QStringLiteral("isPrivate"), team.isPrivate);
    row->setValue(QStringLiteral("joinRule"), team.joinRule);
    row->setValue(QStringLiteral("memberCount"), team.memberCount);
    row->setValue(QStringLiteral("topLimit"), team.topLimit);
    row->setValue(QStringLiteral("managerCount"), team.managerCount);
    row->setValue(QStringLiteral("managerCurrCount"), team.managerCurrCount);
    row->setValue(QStringLiteral("createTime"), dateValue(team.createTime));
    row->setValue(QStringLiteral("locationShareTimePeriod"), team.locationShareTimePeriod);
    row->setValue(QStringLiteral("locationShareDistancePeriod"), team.locationShareDistancePeriod);
    row->setValue(QStringLiteral("shareLocationMemberNum"), team.shareLocationMemberNum);
    // A default user stands in when the team has no creator, which resets the four creator
    // columns. It is a named local because the reference below binds to it and is used after that
    // statement.
    const KorvaIMBaseUserInfo noCreator;
    const KorvaIMBaseUserInfo &creator = team.creater ? *team.creater : noCreator;
    row->setValue(QStringLiteral("createrId"), creator.uid);
    row->setValue(QStringLiteral("createrNickName"), creator.nickName);
    row->setValue(QStringLiteral("createrPicId"), creator.picID());
    row->setValue(QStringLiteral("createrGender"), creator.gender());
    const TeamPersonalSetting setting = team.personalSetting.value_or(TeamPersonalSetting());
    row->setValue(QStringLiteral("userId"), setting.userId);
    row->setValue(QStringLiteral("nickName"), setting.nickName);
    row->setValue(QStringLiteral("isShareLocation"), setting.isShareLocation);
    row->setValue(QStringLiteral("isRecieveMsg"), setting.isRecieveMsg);
    row->setValue(QStringLiteral("shareLocationUpdateTime"), dateValue(setting.shareLocationUpdateTime));
    row->setValue(QStringLiteral("isMsgNoAwake"), setting.isMsgNoAwake);
    row->setValue(QStringLiteral("teamType"), team.teamInfoExt.teamType);
    row->setValue(QStringLiteral("isShare"), team.teamInfoExt.isShare);
    row->setValue(QStringLiteral("isAdvisory"), team.teamInfoExt.isAdvisory);
    row->setValue(QStringLiteral("isAutoClean"), team.teamInfoExt.isAutoClean);
    row->setValue(QStringLiteral("role"), team.teamInfoExt.role);
    row->setValue(QStringLiteral("outingId"), team.teamInfoExt.outingId);
    // Written only when the team carries commands; otherwise the stored list stays. teamInfo reads
    // it back through listFromArchive, the counterpart of archiveList.
    if (team.leaderCommandData)
        row->setValue(QStringLiteral("teamLeaderCommandData"), archived(TeamLeaderCommandData::archiveList(*team.leaderCommandData)));
}

// The row must not be null. The result holds a creator and a personal setting in every case, even
// if the saved team had neither, so test creater->uid or the setting's userId, not the pointer or
// the optional.
KorvaIMTeamInfoPtr teamInfo(const ManagedObjectPtr &row)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = number(row, "teamId");
    team->setPicID(number(row, "picId"));
    team->teamName = text(row, "name");
    team->teamDesc = text(row, "desc");
    team->isPrivate = flag(row, "isPrivate");
    team->joinRule = quint8(number(row, "joinRule"));
    team->memberCount = qint32(number(row, "memberCount"));
    team->topLimit = qint32(number(row, "topLimit"));
    team->managerCount = qint32(number(row, "managerCount"));
    team->managerCurrCount = qint32(number(row, "managerCurrCount"));
    team->createTime = row->value(QStringLiteral("createTime")).toDateTime();
    team->locationShareTimePeriod = qint32(number(row, "locationShareTimePeriod"));
    team->locationShareDistancePeriod = qint32(number(row, "locationShareDistancePeriod"));
    team->shareLocationMemberNum = qint32(number(row, "shareLocationMemberNum"));
    auto creator = std::make_shared<KorvaIMBaseUserInfo>();
    creator->uid = number(row, "createrId");
    creator->nickName = text(row, "createrNickName");
    creator->setPicID(number(row, "createrPicId"));
    creator->setGender(qint32(number(row, "createrGender")));
    team->creater = creator;
    TeamPersonalSetting setting;
    // There is no column for the setting's own team id; it is the row's teamId, so it is filled in
    // from the team just read.
    setting.teamId = team->teamID;
    setting.userId = number(row, "userId");
    setting.nickName = text(row, "nickName");
    setting.isShareLocation = flag(row, "isShareLocation");
    setting.isRecieveMsg = flag(row, "isRecieveMsg");
    setting.shareLocationUpdateTime = row->value(QStringLiteral("shareLocationUpdateTime")).toDateTime();
    setting.isMsgNoAwake = flag(row, "isMsgNoAwake");
    team->personalSetting = setting;
    team->teamInfoExt.teamType = qint8(number(row, "teamType"));
    team->teamInfoExt.isShare = qint8(number(row, "isShare"));
    team->teamInfoExt.isAdvisory = qint8(number(row, "isAdvisory"));
    team->teamInfoExt.isAutoClean = qint8(number(row, "isAutoClean"));
    team->teamInfoExt.role = qint8(number(row, "role"));
    team->teamInfoExt.outingId = number(row, "outingId");
    if (const auto commands = unarchived(row, "teamLeaderCommandData"); commands && commands->typeId() == QMetaType::QVariantList)
        team->leaderCommandData = TeamLeaderCommandData::listFromArchive(*commands);
    return team;
}

// The parent comes from the arguments, not from member, whose own parentId and parentType may
// still be unset or name another parent. That is also why member is not const: it is brought in
// line with the row at the end.
void setMemberInfo(const ManagedObjectPtr &row, KorvaIMMemberInfo &member, qint64 parentId, qint8 parentType)
{
    row->setValue(QStringLiteral("parentId"), parentId);
    row->setValue(QStringLiteral("parentType"), parentType);
    row->setValue(QStringLiteral("uid"), member.uid);
    row->setValue(QStringLiteral("identity"), member.identity);
    row->setValue(QStringLiteral("memberCard"), member.memberCard);
    row->setValue(QStringLiteral("sharePosition"), member.sharePosition);
    // Written whenever the record says, unlocking included; a record that does not say
    // (one from the server) leaves the stored lock alone.
    if (member.mapLock)
        row->setValue(QStringLiteral("mapLock"), *member.mapLock);
    row->setValue(QStringLiteral("isAllowModifyCard"), member.isAllowModifyCard);
    row->setValue(QStringLiteral("shareLocationUpdateTime"), dateValue(member.shareLocationUpdateTime));
    if (member.userSettingInfo)
        row->setValue(QStringLiteral("userSettingInfo"), archived(member.userSettingInfo->encodeWithCoder()));
    // From here the model names the parent it was stored under, just as one built by memberInfo
    // would. This happens before the caller saves, so it says nothing about whether the save
    // succeeded.
    member.parentId = parentId;
    member.parentType = parentType;
}

// The row must not be null. Settings are left unset when the archive is missing, unreadable or not
// a map, as in userInfo.
KorvaIMMemberInfoPtr memberInfo(const ManagedObjectPtr &row)
{
    auto member = std::make_shared<KorvaIMMemberInfo>();
    member->parentId = number(row, "parentId");
    member->parentType = qint8(number(row, "parentType"));
    member->uid = number(row, "uid");
    member->identity = qint8(number(row, "identity"));
    member->memberCard = text(row, "memberCard");
    member->sharePosition = flag(row, "sharePosition");
    // Set in every case: a null column reads as 0. A member that came from the store therefore
    // states its lock, and passing it back to setMemberInfo writes the column, while a record
    // without a lock skips it.
    member->mapLock = quint8(number(row, "mapLock"));
    member->isAllowModifyCard = flag(row, "isAllowModifyCard");
    member->shareLocationUpdateTime = row->value(QStringLiteral("shareLocationUpdateTime")).toDateTime();
    if (const auto settings = unarchived(row, "userSettingInfo"); settings && settings->typeId() == QMetaType::QVariantMap)
        member->userSettingInfo = UserSettingInfo::initWithCoder(settings->toMap());
    return member;
}

// A new row needs the isInserted test besides the comparison: its empty userID reads as 0, so a
// position for user 0 would look unchanged and the key would stay null. For an existing row the
// key is written only when it differs, and the rest is replaced each time.
void setUserPosInfo(const ManagedObjectPtr &row, const KorvaIMUserPosInfo &position)
{
    // The member's own row keeps its indexed key out of the write.
    if (row->isInserted() || row->value(QStringLiteral("userID")).toLongLong() != position.userID)
        row->setValue(QStringLiteral("userID"), position.userID);
    row->setValue(QStringLiteral("locatingType"), qint16(position.locatingType));
    row->setValue(QStringLiteral("latitude"), position.coordinate.latitude);
    row->setValue(QStringLiteral("longitude"), position.coordinate.longitude);
    row->setValue(QStringLiteral("altitude"), position.altitude);
    row->setValue(QStringLiteral("accuracy"), position.accuracy);
    row->setValue(QStringLiteral("timeStamp"), dateValue(position.timeStamp));
    // A real number: a walker's 1.4 m/s must not become 1.
    row->setValue(QStringLiteral("speed"), double(position.speed));
    // Replaced even when the position has no history, so an empty value clears the stored bytes.
    row->setValue(QStringLiteral("historyData"), position.historyData);
}

// Returned by value, so the result keeps no tie to the row, which must not be null. Null columns
// read as 0, so latitude 0 and longitude 0 may simply mean that nothing was stored; an invalid
// timeStamp helps to tell.
KorvaIMUserPosInfo userPosInfo(const ManagedObjectPtr &row)
{
    KorvaIMUserPosInfo position;
    position.userID = number(row, "userID");
    position.locatingType = qint32(number(row, "locatingType"));
    position.coordinate.latitude = row->value(QStringLiteral("latitude")).toDouble();
    position.coordinate.longitude = row->value(QStringLiteral("longitude")).toDouble();
    position.altitude = row->value(QStringLiteral("altitude")).toDouble();
    position.accuracy = row->value(QStringLiteral("accuracy")).toDouble();
    position.timeStamp = row->value(QStringLiteral("timeStamp")).toDateTime();
    // The column holds the exact double of a float, so narrowing it again gives back the value
    // that setUserPosInfo was handed.
    position.speed = float(row->value(QStringLiteral("speed")).toDouble());
    position.historyData = row->value(QStringLiteral("historyData")).toByteArray();
    return position;
}

} // namespace ContactRecords
