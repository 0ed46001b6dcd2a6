/*
 * Builds full feed posts: the base post plus counters, author, likes, comments and the attached
 * object, such as a track or a team. From the server, the base part is read first, because its
 * type picks the class that the "data" text is read into. Archives store the payload's class name
 * instead, so they need no type for that. The post archive carries a class mark that lets
 * DynamicBaseInfo's reader come back here. Further factories make unsent posts from local objects,
 * with a ready text and the object's id as target.
 */
#include "Feed/Services/Model/DynamicInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

namespace {

const QString kInfoClassKey = QStringLiteral("$class");
// Must equal the name that DynamicBaseInfo::initWithCoder compares with; otherwise archived full
// posts would be read as base posts.
const QString kInfoClassName = QStringLiteral("DynamicInfo");
const QString kInfoBaseInfo = QStringLiteral("baseInfo");
const QString kInfoExtInfo = QStringLiteral("extInfo");
const QString kInfoZanUsers = QStringLiteral("zanUsers");
const QString kInfoComments = QStringLiteral("comments");
const QString kInfoSource = QStringLiteral("source");

const QString kExtPicNum = QStringLiteral("picNum");
const QString kExtZanNum = QStringLiteral("zanNum");
const QString kExtCommentNum = QStringLiteral("commentNum");
const QString kExtViewNum = QStringLiteral("viewNum");
const QString kExtIsZan = QStringLiteral("isZan");
const QString kExtDistance = QStringLiteral("distance");
const QString kExtTargetStatus = QStringLiteral("targetStatus");
const QString kExtShowOnlyFriends = QStringLiteral("showOnlyFriends");
const QString kExtWonderfulState = QStringLiteral("wonderfulState");
const QString kExtData = QStringLiteral("data");
const QString kExtCreater = QStringLiteral("creater");
const QString kExtUserSettingInfo = QStringLiteral("userSettingInfo");
// The archived payload names its class, so a post reads back with the object it had.
const QString kExtPayloadClass = QStringLiteral("$payload");
const QString kExtPayloadObject = QStringLiteral("object");

// Missing or wrongly typed values become an empty map, so a damaged part of a reply does not stop
// the rest of the post from being read.
QVariantMap infoMapValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// The localised format with its "%@" filled.
QString infoFormat(const char *key, const QString &name)
{
    QString text = KRLocalizedString(QString::fromUtf8(key));
    // The marker is cut out by position, so characters in the name such as "%1" have no effect. If
    // a translation has no marker, the text stays as it is and the name does not appear.
    const qsizetype at = text.indexOf(QStringLiteral("%@"));
    if (at >= 0)
        text.replace(at, 2, name);
    return text;
}

// The server sends no class name with the data, so the post type alone picks the reader. Tracks
// and sports share one; DynamicExtInfo::type() later separates them by the track's store mark.
// Normal and unknown types give an empty payload and their data is ignored.
DynamicPayload payloadOfType(qint8 type, const QVariantMap &data)
{
    switch (type) {
    case DynamicTypeTrack:
    case DynamicTypeSport:
        return CloudTrackInfo::initWithDictionary(data);
    case DynamicTypeOuting:
        return KRActivityBaseInfo::initWithDictionary(data);
    case DynamicTypeTeam:
        return KorvaIMTeamInfo::initWithDictionary(data);
    case DynamicTypeAlbum:
        return TrackAlbumData::initWithDictionary(data);
    case DynamicTypeInterestPoint:
        return InterestPointData::initWithDictionary(data);
    default:
        return std::monostate();
    }
}

// Pairs the object with a fixed class name that unarchivedPayload compares literally, so a new
// payload class needs a branch in both functions, and in copiedPayload and DynamicExtInfo::type()
// as well.
QVariant archivedPayload(const DynamicPayload &payload)
{
    QString name;
    QVariantMap object;
    // Both tests are needed: get_if finds out whether the variant holds this class, and the second
    // whether the pointer in it is set. A null pointer fails every branch and counts as no
    // payload.
    if (const auto *track = std::get_if<std::shared_ptr<KorvaTrackInfo>>(&payload); track && *track) {
        name = QStringLiteral("KorvaTrackInfo");
        object = (*track)->encode();
    } else if (const auto *outing = std::get_if<std::shared_ptr<KRActivityBaseInfo>>(&payload); outing && *outing) {
        name = QStringLiteral("KRActivityBaseInfo");
        object = (*outing)->encodeWithCoder();
    } else if (const auto *team = std::get_if<std::shared_ptr<KorvaIMTeamInfo>>(&payload); team && *team) {
        name = QStringLiteral("KorvaIMTeamInfo");
        object = (*team)->encodeWithCoder();
    } else if (const auto *album = std::get_if<std::shared_ptr<TrackAlbumData>>(&payload); album && *album) {
        name = QStringLiteral("TrackAlbumData");
        object = (*album)->encodeWithCoder();
    } else if (const auto *point = std::get_if<std::shared_ptr<InterestPointData>>(&payload); point && *point) {
        name = QStringLiteral("InterestPointData");
        object = (*point)->encode();
    } else {
        // The invalid variant tells DynamicExtInfo::encodeWithCoder to leave "data" out, and the
        // reader then keeps the default payload.
        return {};
    }
    return QVariantMap{{kExtPayloadClass, name}, {kExtPayloadObject, object}};
}

// An unknown or missing class name gives an empty payload, so the rest of the post can still be
// read.
DynamicPayload unarchivedPayload(const QVariantMap &archive)
{
    const QString name = archive.value(kExtPayloadClass).toString();
    const QVariantMap object = archive.value(kExtPayloadObject).toMap();
    if (name == QLatin1String("KorvaTrackInfo"))
        return KorvaTrackInfo::decode(object);
    if (name == QLatin1String("KRActivityBaseInfo"))
        return KRActivityBaseInfo::initWithCoder(object);
    if (name == QLatin1String("KorvaIMTeamInfo"))
        return KorvaIMTeamInfo::initWithCoder(object);
    if (name == QLatin1String("TrackAlbumData"))
        return TrackAlbumData::initWithCoder(object);
    if (name == QLatin1String("InterestPointData"))
        return InterestPointData::fromArchive(object);
    return std::monostate();
}

// Copying the variant alone would copy just the pointer, and both posts would then change one
// object. Set payloads are therefore copied through their own class; empty ones fall through to
// the last line.
DynamicPayload copiedPayload(const DynamicPayload &payload)
{
    if (const auto *track = std::get_if<std::shared_ptr<KorvaTrackInfo>>(&payload); track && *track)
        return (*track)->copy();
    if (const auto *outing = std::get_if<std::shared_ptr<KRActivityBaseInfo>>(&payload); outing && *outing)
        return (*outing)->copyWithZone();
    if (const auto *album = std::get_if<std::shared_ptr<TrackAlbumData>>(&payload); album && *album)
        return (*album)->copy();
    if (const auto *point = std::get_if<std::shared_ptr<InterestPointData>>(&payload); point && *point)
        return (*point)->copy();
    // A team has no copy of its own: the copy shares it.
    return payload;
}

QList<KorvaIMBaseUserInfoPtr> infoUsersFromList(const QVariant &list)
{
    QList<KorvaIMBaseUserInfoPtr> users;
    // A value that cannot become a list gives no users, and entries that are not dictionaries are
    // skipped, so the result can be shorter than the input.
    for (const QVariant &entry : list.toList()) {
        if (entry.typeId() == QMetaType::QVariantMap)
            users.append(KorvaIMBaseUserInfo::initWithDictionary(entry.toMap()));
    }
    return users;
}

} // namespace

// ---- DynamicExtInfo

DynamicExtInfoPtr DynamicExtInfo::initWithDictionary(const QVariantMap &dictionary, qint8 type)
{
    auto ext = std::make_shared<DynamicExtInfo>();
    ext->picNum = intValueForKey(dictionary, kExtPicNum);
    ext->zanNum = intValueForKey(dictionary, kExtZanNum);
    ext->commentNum = intValueForKey(dictionary, kExtCommentNum);
    ext->viewNum = intValueForKey(dictionary, kExtViewNum);
    ext->isZan = boolValueForKey(dictionary, kExtIsZan);
    ext->distance = longLongValueForKey(dictionary, kExtDistance);
    ext->dynamicTargetStatus = charValueForKey(dictionary, kExtTargetStatus);
    ext->showOnlyFriends = boolValueForKey(dictionary, kExtShowOnlyFriends);
    ext->wonderfulState = charValueForKey(dictionary, kExtWonderfulState);
    // "data" is the attached object's own dictionary as JSON text; anything else (an object
    // included) leaves the payload empty.
    const QVariantMap data = infoMapValue(dictWithJsonString(dictionary.value(kExtData)));
    // The type comes from the post's base fields, not from this dictionary. An outing's data read
    // with type 1 would go to the track reader.
    ext->typeInfo = payloadOfType(type, data);
    ext->creater = KorvaIMBaseUserInfo::initWithDictionary(infoMapValue(dictionary.value(kExtCreater)));
    // The settings arrive beside the author but are kept inside it, so the author must be read
    // first. Without the key, the author keeps the settings its own reader gave it.
    if (hasValueForKey(dictionary, kExtUserSettingInfo))
        ext->creater->userSettingInfo = UserSettingInfo::initWithDictionary(infoMapValue(dictionary.value(kExtUserSettingInfo)));
    return ext;
}

DynamicExtInfoPtr DynamicExtInfo::initWithCoder(const QVariantMap &archive)
{
    auto ext = std::make_shared<DynamicExtInfo>();
    ext->picNum = archive.value(kExtPicNum).toLongLong();
    ext->zanNum = archive.value(kExtZanNum).toLongLong();
    ext->commentNum = archive.value(kExtCommentNum).toLongLong();
    ext->isZan = archive.value(kExtIsZan).toBool();
    // The archive uses the "data" key differently from the server: here it is a map with a class
    // name and an object, not JSON text. An archive without the key leaves the payload at its
    // default.
    if (archive.contains(kExtData))
        ext->typeInfo = unarchivedPayload(archive.value(kExtData).toMap());
    // No author in the archive leaves the pointer as the constructor set it; encodeWithCoder omits
    // the key when there is no author.
    if (archive.contains(kExtCreater))
        ext->creater = KorvaIMBaseUserInfo::userFromArchive(archive.value(kExtCreater).toMap());
    ext->dynamicTargetStatus = qint8(archive.value(kExtTargetStatus).toInt());
    ext->showOnlyFriends = archive.value(kExtShowOnlyFriends).toBool();
    ext->distance = archive.value(kExtDistance).toLongLong();
    ext->viewNum = archive.value(kExtViewNum).toLongLong();
    return ext;
}

QVariantMap DynamicExtInfo::encodeWithCoder() const
{
    QVariantMap archive{{kExtPicNum, picNum},
                        {kExtZanNum, zanNum},
                        {kExtCommentNum, commentNum},
                        {kExtIsZan, isZan},
                        {kExtTargetStatus, qint32(dynamicTargetStatus)},
                        {kExtShowOnlyFriends, showOnlyFriends},
                        {kExtDistance, distance},
                        {kExtViewNum, viewNum}};
    const QVariant payload = archivedPayload(typeInfo);
    if (payload.isValid())
        archive.insert(kExtData, payload);
    if (creater)
        archive.insert(kExtCreater, creater->encodeWithCoder());
    return archive;
}

DynamicExtInfoPtr DynamicExtInfo::copy() const
{
    // The copy constructor takes over the plain values but shares what the pointers refer to, so
    // the payload and the author are replaced with their own copies right after.
    auto ext = std::make_shared<DynamicExtInfo>(*this);
    ext->typeInfo = copiedPayload(typeInfo);
    ext->creater = creater ? creater->copy() : nullptr;
    return ext;
}

// Derived from the object held, not from a stored number. A post of type 3 without a payload
// therefore gives DynamicTypeNormal here, although the post's own type field still says 3.
qint8 DynamicExtInfo::type() const
{
    if (const auto *track = std::get_if<std::shared_ptr<KorvaTrackInfo>>(&typeInfo); track && *track)
        return (*track)->storeMark() == KorvaTrackInfo::StoreMarkSport ? DynamicTypeSport : DynamicTypeTrack;
    if (const auto *point = std::get_if<std::shared_ptr<InterestPointData>>(&typeInfo); point && *point)
        return DynamicTypeInterestPoint;
    if (const auto *outing = std::get_if<std::shared_ptr<KRActivityBaseInfo>>(&typeInfo); outing && *outing)
        return DynamicTypeOuting;
    if (const auto *team = std::get_if<std::shared_ptr<KorvaIMTeamInfo>>(&typeInfo); team && *team)
        return DynamicTypeTeam;
    if (const auto *album = std::get_if<std::shared_ptr<TrackAlbumData>>(&typeInfo); album && *album)
        return DynamicTypeAlbum;
    return DynamicTypeNormal;
}

QString DynamicExtInfo::typeName(qint8 type)
{
    // The order follows the DynamicType values 0 to 6, and a new type needs a name at its own
    // index.
    static const char *const names[] = {"动态", "轨迹", "运动", "活动", "队伍", "专辑", "兴趣点"};
    // Types outside the table use the first name: 3 gives "活动", while 9 and -1 give "动态". The test
    // comes before the array access because type is signed.
    const int index = (type >= 0 && type <= DynamicTypeInterestPoint) ? type : 0;
    return KRLocalizedString(QString::fromUtf8(names[index]));
}

std::optional<QString> DynamicExtInfo::dynamicTargeStatustErrorString() const
{
    // Indexed by the status value. The first entry is a placeholder that the check below keeps
    // from being used, and DynamicTargetClosed must not go past the last index, 4.
    static const char *const states[] = {"", "已被删除", "已被设为私有", "数据有异常", "已被关闭"};
    // A status the table does not know says nothing rather than half a sentence.
    if (dynamicTargetStatus <= DynamicTargetNormal || dynamicTargetStatus > DynamicTargetClosed)
        return std::nullopt;
    QString text = KRLocalizedString(QStringLiteral("该%@%@"));
    const QString parts[] = {typeName(type()), KRLocalizedString(QString::fromUtf8(states[dynamicTargetStatus]))};
    // Each pass fills the first marker still left, so the type name goes in before the state: an
    // outing with state 1 gives "该活动已被删除" when nothing is translated. A translation has to keep
    // that order.
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"));
        if (at >= 0)
            text.replace(at, 2, part);
    }
    return text;
}

// ---- DynamicInfo

DynamicInfoPtr DynamicInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto post = std::make_shared<DynamicInfo>();
    post->getPropertiesFromDictionary(dictionary);
    return post;
}

void DynamicInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    // This call must come first: it sets type, which the next line passes on to choose the payload
    // class. In the other order, the payload would be read with the type the object had before.
    DynamicBaseInfo::getPropertiesFromDictionary(infoMapValue(dictionary.value(kInfoBaseInfo)));
    extInfo = DynamicExtInfo::initWithDictionary(infoMapValue(dictionary.value(kInfoExtInfo)), type);
    zanUsers = infoUsersFromList(dictionary.value(kInfoZanUsers));
    comments = feedCommentsFromList(dictionary.value(kInfoComments));
}

// Raises a base post to a full one. The file list is copied but the file objects are shared with
// the base post, so a change to a file shows in both; copy() is the way to get separate files.
// Likes and comments start empty.
DynamicInfoPtr DynamicInfo::initWithBaseInfo(const DynamicBaseInfo &base)
{
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = base.dynamicId;
    post->text = base.text;
    post->files = base.files;
    post->type = base.type;
    post->targetId = base.targetId;
    post->site = base.site;
    post->issueTime = base.issueTime;
    post->shareType = base.shareType;
    post->storeID = base.storeID;
    return post;
}

DynamicInfoPtr DynamicInfo::initWithTrackData(const KorvaTrackData &track)
{
    auto post = std::make_shared<DynamicInfo>();
    // A track without information still gives a post, with an empty name in the text and target id
    // 0.
    const KorvaTrackInfoPtr &info = track.trackInfo();
    post->text = infoFormat("上传了一条轨迹“%@”", info ? info->trackName() : QString());
    post->type = DynamicTypeTrack;
    post->targetId = info ? info->trackId() : 0;
    // Built from whole seconds in UTC, as server times are, so no milliseconds are carried that
    // sending would drop. The id stays 0, so isIssued() is false and the post counts as still to
    // be published.
    post->issueTime = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    return post;
}

// The target is the outing's server id. The outing itself is not attached: extInfo is not filled
// here, so readers must not expect a payload on a freshly made post.
DynamicInfoPtr DynamicInfo::initWithOutingActivity(const KRActivityBaseInfo &outing)
{
    auto post = std::make_shared<DynamicInfo>();
    post->text = infoFormat("快来参加我发布的“%@”", outing.activityName);
    post->type = DynamicTypeOuting;
    post->targetId = outing.activityID;
    post->issueTime = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    return post;
}

DynamicInfoPtr DynamicInfo::initWithTeamData(const KorvaIMTeamInfo &team)
{
    auto post = std::make_shared<DynamicInfo>();
    post->text = infoFormat("创建了一个队伍“%@”", team.teamName);
    post->type = DynamicTypeTeam;
    post->targetId = team.teamID;
    post->issueTime = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    return post;
}

DynamicInfoPtr DynamicInfo::initWithAlbumInfo(const TrackAlbumData &album)
{
    auto post = std::make_shared<DynamicInfo>();
    post->text = infoFormat("创建了一张专辑“%@”", album.name);
    post->type = DynamicTypeAlbum;
    post->targetId = album.albumId;
    post->issueTime = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    return post;
}

// Does not check the class mark. An archive that may hold either post class should go through
// DynamicBaseInfo::initWithCoder, which checks it and then calls this.
DynamicInfoPtr DynamicInfo::initWithCoder(const QVariantMap &archive)
{
    auto post = std::make_shared<DynamicInfo>();
    post->decodeWithCoder(archive);
    return post;
}

void DynamicInfo::decodeWithCoder(const QVariantMap &archive)
{
    DynamicBaseInfo::decodeWithCoder(archive);
    // Without archived extra information the pointer is null, whereas server reading creates the
    // object in any case. Code that uses posts from both sources has to check it.
    extInfo = archive.contains(kInfoExtInfo) ? DynamicExtInfo::initWithCoder(archive.value(kInfoExtInfo).toMap()) : nullptr;
    // Cleared before filling, as the files are in the base class, so decoding into a used object
    // does not add to its old likes; the comments below are handled the same way.
    zanUsers.clear();
    for (const QVariant &entry : archive.value(kInfoZanUsers).toList())
        zanUsers.append(KorvaIMBaseUserInfo::userFromArchive(entry.toMap()));
    comments.clear();
    for (const QVariant &entry : archive.value(kInfoComments).toList())
        comments.append(FeedCommentInfo::initWithCoder(entry.toMap()));
    source = archive.value(kInfoSource).toBool();
}

QVariantMap DynamicInfo::encodeWithCoder() const
{
    QVariantMap archive = DynamicBaseInfo::encodeWithCoder();
    // Added to the base archive. Without this mark, reading through the base class would return a
    // plain post and lose everything inserted below.
    archive.insert(kInfoClassKey, kInfoClassName);
    if (extInfo)
        archive.insert(kInfoExtInfo, extInfo->encodeWithCoder());
    QVariantList users;
    // Null users are skipped, and null comments likewise, so the archived lists can be shorter
    // than those in memory. Both keys are written even when the lists are empty.
    for (const KorvaIMBaseUserInfoPtr &user : zanUsers) {
        if (user)
            users.append(user->encodeWithCoder());
    }
    archive.insert(kInfoZanUsers, users);
    QVariantList commentArchives;
    for (const FeedCommentInfoPtr &comment : comments) {
        if (comment)
            commentArchives.append(comment->encodeWithCoder());
    }
    archive.insert(kInfoComments, commentArchives);
    archive.insert(kInfoSource, source);
    return archive;
}

// Returns a base pointer because it overrides the base method, but the object is a DynamicInfo;
// callers that need the likes or comments have to cast it back.
DynamicBaseInfoPtr DynamicInfo::copy() const
{
    auto post = std::make_shared<DynamicInfo>();
    copyBaseInto(*post);
    post->extInfo = extInfo ? extInfo->copy() : nullptr;
    // Null entries are kept as null, unlike in encodeWithCoder, so positions in the copied lists
    // match the source.
    for (const KorvaIMBaseUserInfoPtr &user : zanUsers)
        post->zanUsers.append(user ? user->copy() : nullptr);
    for (const FeedCommentInfoPtr &comment : comments)
        post->comments.append(comment ? comment->copy() : nullptr);
    post->source = source;
    return post;
}

// Keeps the order of the reply and skips entries that are not dictionaries. An empty dictionary
// still gives a post, with id 0 if the number reader yields 0, so callers who need issued posts
// should test isIssued().
QList<DynamicInfoPtr> dynamicInfosFromList(const QVariant &list)
{
    QList<DynamicInfoPtr> posts;
    for (const QVariant &entry : list.toList()) {
        if (entry.typeId() == QMetaType::QVariantMap)
            posts.append(DynamicInfo::initWithDictionary(entry.toMap()));
    }
    return posts;
}
