#pragma once

#include "Core/Files/KorvaFileInfo.h"
#include "Map/Services/Location/SiteInfo.h"
#include "Platform/Store/ObjectId.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TagInfo;
using TagInfoPtr = std::shared_ptr<TagInfo>;
class TagSubject;
using TagSubjectPtr = std::shared_ptr<TagSubject>;
class DynamicBaseInfo;
using DynamicBaseInfoPtr = std::shared_ptr<DynamicBaseInfo>;

// Post types: what a post is attached to (targetId is then that object's server id).
enum DynamicType : qint8 {
    DynamicTypeNormal = 0, // text and pictures or a video
    DynamicTypeTrack = 1,
    DynamicTypeSport = 2,
    DynamicTypeOuting = 3,
    DynamicTypeTeam = 4,
    DynamicTypeAlbum = 5,
    DynamicTypeInterestPoint = 6,
};

// The forms of a post's place (the map's SiteInfo and Pos). A site without a valid
// coordinate has no position.
struct DynamicSiteForms
{
    // Always a site with a position, also for an empty dictionary (then at 0, 0, 0).
    static SiteInfo initWithDictionary(const QVariantMap &dictionary);
    // "pos" only with a position, "siteName" only when set.
    static QVariantMap getDictionary(const SiteInfo &site);
    static SiteInfo initWithCoder(const QVariantMap &archive);
    static QVariantMap encodeWithCoder(const SiteInfo &site);

    static Pos posWithDictionary(const QVariantMap &dictionary);
    static QVariantMap posDictionary(const Pos &pos);
};

// A post's topic tag; the tag searches and hot-tag lists return these.
class TagInfo
{
public:
    static TagInfoPtr initWithDictonary(const QVariantMap &dictionary);
    // "id" always, "tagName" only when not empty.
    QVariantMap getDictionary() const;
    // "#name# " (the compose screen puts it in front of the text); none for an empty name.
    std::optional<QString> tagFullString() const;
    static TagInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    TagInfoPtr copy() const { return std::make_shared<TagInfo>(*this); }

    qint64 tagId = 0;
    QString tagName;
};

// The header of a topic page.
class TagSubject
{
public:
    static TagSubjectPtr initWithDictonary(const QVariantMap &dictionary);
    static TagSubjectPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    qint64 subId = 0;
    QString title;
    QString content;
    qint64 picId = 0;
    QString url;
};

// What a post has before the server has seen it. Its request form (getDictionary) is what
// "dynamic/createDynamic" sends: flat base fields, uploaded files only.
class DynamicBaseInfo
{
public:
    DynamicBaseInfo() = default;
    virtual ~DynamicBaseInfo() = default;

    // The "baseInfo" object of a server post.
    static DynamicBaseInfoPtr initWithDictionary(const QVariantMap &dictionary);
    virtual void getPropertiesFromDictionary(const QVariantMap &dictionary);
    QVariantMap getDictionary() const;

    static DynamicBaseInfoPtr initWithCoder(const QVariantMap &archive);
    virtual void decodeWithCoder(const QVariantMap &archive);
    virtual QVariantMap encodeWithCoder() const;

    // A deep copy of the receiver's class; storeID comes along.
    virtual DynamicBaseInfoPtr copy() const;

    // A post whose id is 0 or less is still in the publishing queue.
    bool isIssued() const { return dynamicId > 0; }

    qint64 dynamicId = 0; // 0 until the server accepted it
    QString text;
    QList<KorvaFileInfoPtr> files; // a file whose fileID is 0 is not uploaded yet
    qint8 type = DynamicTypeNormal;
    qint64 targetId = 0;
    std::optional<SiteInfo> site; // none: the post names no place
    QDateTime issueTime; // whole seconds; invalid: none
    qint64 shareType = 0; // 0 none, 1 QQ Zone, 2 WeChat
    std::optional<platform::ObjectId> storeID; // the feed store's record; never archived or sent
    qint8 imageType = 0; // 1: a fixed picture from the share sheet
    TagInfoPtr tagInfo;

protected:
    void copyBaseInto(DynamicBaseInfo &target) const;
};

// Server times are milliseconds; posts keep whole seconds (the remainder dropped) and 0 is no
// time. Sent times are the seconds times 1000.
QDateTime dynamicTimeFromMilliseconds(qint64 milliseconds);
qint64 dynamicMillisecondsFromTime(const QDateTime &time);
