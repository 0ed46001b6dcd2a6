#pragma once

#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <variant>

class KorvaTrackInfo;
class KorvaTrackData;
class KRActivityBaseInfo;
class KorvaIMTeamInfo;
class TrackAlbumData;
class InterestPointData;
class FeedCommentInfo;
using FeedCommentInfoPtr = std::shared_ptr<FeedCommentInfo>;
class DynamicExtInfo;
using DynamicExtInfoPtr = std::shared_ptr<DynamicExtInfo>;
class DynamicInfo;
using DynamicInfoPtr = std::shared_ptr<DynamicInfo>;

// The object a post is attached to, by post type: a track or sport record (1, 2), an outing
// (3), a team (4), an album (5), an interest point (6); nothing for a plain post.
using DynamicPayload = std::variant<std::monostate, std::shared_ptr<KorvaTrackInfo>, std::shared_ptr<KRActivityBaseInfo>,
                                    std::shared_ptr<KorvaIMTeamInfo>, std::shared_ptr<TrackAlbumData>,
                                    std::shared_ptr<InterestPointData>>;

// State of a post's attached object (dynamicTargetStatus).
enum DynamicTargetStatus : qint8 {
    DynamicTargetNormal = 0,
    DynamicTargetDeleted = 1,
    DynamicTargetPrivate = 2,
    DynamicTargetBadData = 3,
    DynamicTargetClosed = 4,
};

// What the server tells about a published post: counts, author and the attached object.
class DynamicExtInfo
{
public:
    // The post type picks the payload's class; types 1 to 6 always get a payload, empty when
    // "data" is missing or not JSON text.
    static DynamicExtInfoPtr initWithDictionary(const QVariantMap &dictionary, qint8 type);
    static DynamicExtInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    // The counts and flags copied; the author, payload and its records deep-copied where
    // their classes copy (a team is shared).
    DynamicExtInfoPtr copy() const;

    // The post type after the payload's class: a post whose server type and payload disagree
    // is drawn after its payload.
    qint8 type() const;
    // "该<type name><status>" for an attachment no longer available; none for status 0 or
    // a status outside 1 to 4.
    std::optional<QString> dynamicTargeStatustErrorString() const;
    // The localised name of a post type ("动态", "轨迹", ...); "动态" for an unknown type.
    static QString typeName(qint8 type);

    qint64 picNum = 0;
    qint64 zanNum = 0;
    qint64 commentNum = 0;
    bool isZan = false;
    DynamicPayload typeInfo;
    KorvaIMBaseUserInfoPtr creater;
    qint64 distance = 0; // metres, nearby lists
    qint8 dynamicTargetStatus = DynamicTargetNormal;
    bool showOnlyFriends = false;
    qint64 viewNum = 0;
    qint8 wonderfulState = 0; // non-zero: featured; never archived or stored
};

// A feed post: the base fields, what the server tells about it, its likers and comments.
class DynamicInfo : public DynamicBaseInfo
{
public:
    DynamicInfo() = default;

    // The whole server post: {"baseInfo", "extInfo", "zanUsers", "comments"}.
    static DynamicInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary) override;
    // The base's id, text, files, type, target, site, time, share type and store identity;
    // not its picture kind or tag, and no extension, likers or comments.
    static DynamicInfoPtr initWithBaseInfo(const DynamicBaseInfo &base);

    // Posts about something the user has just made: text, type, target and time only.
    static DynamicInfoPtr initWithTrackData(const KorvaTrackData &track);
    static DynamicInfoPtr initWithOutingActivity(const KRActivityBaseInfo &outing);
    static DynamicInfoPtr initWithTeamData(const KorvaIMTeamInfo &team);
    static DynamicInfoPtr initWithAlbumInfo(const TrackAlbumData &album);

    static DynamicInfoPtr initWithCoder(const QVariantMap &archive);
    void decodeWithCoder(const QVariantMap &archive) override;
    QVariantMap encodeWithCoder() const override;
    DynamicBaseInfoPtr copy() const override;
    DynamicInfoPtr copyDynamic() const { return std::static_pointer_cast<DynamicInfo>(copy()); }

    DynamicExtInfoPtr extInfo;
    QList<KorvaIMBaseUserInfoPtr> zanUsers;
    QList<FeedCommentInfoPtr> comments;
    bool source = false; // composed on this device; archived, never sent or stored
};

// A list of server posts; elements that are not objects are skipped.
QList<DynamicInfoPtr> dynamicInfosFromList(const QVariant &list);
