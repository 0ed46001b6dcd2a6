/*
 * Reads the basic user record from a server dictionary, a binary package or an archive map, and
 * writes it back as a dictionary or an archive. The archive carries a class name, from which
 * userFromArchive creates the matching type before that type decodes its own fields. Dictionary
 * and archive are separate forms although many keys agree: the birthday is a millisecond number in
 * one and a QDateTime in the other, and the level has a different key in each. The tag and
 * settings helpers follow the same split, with one reader for the server's form and one for the
 * archive's.
 */
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Controls/Icons/Icons.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Part of the stored format: encodeWithCoder writes it and userFromArchive looks it up. With
// another key, records already stored would come back as the base class.
const QString kClassKey = QStringLiteral("$class");

// The colour is stored as QColor::name() gives it, so red 255, green 128, blue 0 becomes
// "#ff8000". That form has no alpha, which loses nothing for the opaque colours made by
// tagCodesArrMake.
QVariantList tagsToArchive(const QList<UserTag> &tags)
{
    QVariantList list;
    for (const UserTag &tag : tags)
        list.append(QVariantMap{{QStringLiteral("text"), tag.text}, {QStringLiteral("color"), tag.background.name()}});
    return list;
}

// An empty list counts as no tags, as in tagCodesArrMake, so a reader of tagCodesArr has one case
// for "nothing to draw" after either source.
std::optional<QList<UserTag>> tagsFromArchive(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<UserTag> tags;
    for (const QVariant &entry : value.toList()) {
        const QVariantMap map = entry.toMap();
        tags.append({map.value(QStringLiteral("text")).toString(), QColor(map.value(QStringLiteral("color")).toString())});
    }
    if (tags.isEmpty())
        return std::nullopt;
    return tags;
}

// Leaves out a null string but stores an empty one. A missing key decodes to a null string, so the
// difference between "not given" and "empty" survives the archive.
void putText(QVariantMap &archive, const char *key, const QString &text)
{
    if (!text.isNull())
        archive.insert(QLatin1String(key), text);
}

} // namespace

// The result is in UTC, so 86400000 is 1970-01-02 00:00 whatever the local zone. Since 0 gives an
// invalid date, the exact start of 1970 can't be expressed.
QDateTime userDateFromMilliseconds(qint64 milliseconds)
{
    if (milliseconds == 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

// ---- UserSettingInfo

std::shared_ptr<UserSettingInfo> UserSettingInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto info = std::make_shared<UserSettingInfo>();
    const QVariant authentication = dictionary.value(QStringLiteral("authentication"));
    if (authentication.typeId() == QMetaType::QVariantMap) {
        const QVariantMap source = authentication.toMap();
        // Takes over just these three keys, each converted to a number; anything else the server
        // puts under "authentication" is dropped here.
        info->guideAuthentication = QVariantMap{{QStringLiteral("status"), intValueForKey(source, QStringLiteral("status"))},
                                                {QStringLiteral("score"), floatValueForKey(source, QStringLiteral("score"))},
                                                {QStringLiteral("level"), intValueForKey(source, QStringLiteral("level"))}};
    }
    return info;
}

std::shared_ptr<UserSettingInfo> UserSettingInfo::initWithCoder(const QVariantMap &archive)
{
    // The map is taken whole, without converting the values again, because encodeWithCoder stored
    // it in the form initWithDictionary had built.
    auto info = std::make_shared<UserSettingInfo>();
    const QVariant authentication = archive.value(QStringLiteral("authentication"));
    if (authentication.typeId() == QMetaType::QVariantMap)
        info->guideAuthentication = authentication.toMap();
    return info;
}

QVariantMap UserSettingInfo::encodeWithCoder() const
{
    // Without an authentication record the result is an empty map. The user's archive still holds
    // that map, so decoding gives a settings object with nothing in it, not a null pointer.
    QVariantMap archive;
    if (guideAuthentication)
        archive.insert(QStringLiteral("authentication"), *guideAuthentication);
    return archive;
}

// ---- KorvaIMBaseUserInfo

KorvaIMBaseUserInfoPtr KorvaIMBaseUserInfo::initWithDictionary(const QVariantMap &dictionary)
{
    // Creates the base type whatever the dictionary holds. The derived classes declare their own
    // function of this name, since the virtual call below can fill only the type created here.
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->getPropertiesFromDictionary(dictionary);
    return user;
}

// Refreshes a record in place. The friend flag and uidString are not touched, and the previous
// userSettingInfo stays when the dictionary carries no map for it; the other fields are
// overwritten.
void KorvaIMBaseUserInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    uid = longLongValueForKey(dictionary, QStringLiteral("userId"));
    // The names and accounts are cut where the record is made: the lists and stores that keep
    // users keep them for the session.
    userName = nameForKey(dictionary, QStringLiteral("userName"));
    nickName = nameForKey(dictionary, QStringLiteral("nickName"));
    m_gender = shortValueForKey(dictionary, QStringLiteral("gender"));
    m_picID = longLongValueForKey(dictionary, QStringLiteral("picId"));
    phone = nameForKey(dictionary, QStringLiteral("phone"));
    sinaAccount = nameForKey(dictionary, QStringLiteral("sinaBlogAccount"));
    tencentWeiboAccount = nameForKey(dictionary, QStringLiteral("qqBlogAccount"));
    birthday = userDateFromMilliseconds(longLongValueForKey(dictionary, QStringLiteral("birthday")));
    // The tags arrive as JSON text inside the dictionary, so they need a parse of their own.
    tagCodesArr = tagCodesArrMake(stringForKey(dictionary, QStringLiteral("tagCodes")));
    const QVariant settings = dictionary.value(QStringLiteral("userSettingInfo"));
    if (settings.typeId() == QMetaType::QVariantMap)
        userSettingInfo = UserSettingInfo::initWithDictionary(settings.toMap());
    experience = intValueForKey(dictionary, QStringLiteral("exp"));
    achieveNum = intValueForKey(dictionary, QStringLiteral("achieveNum"));
    level = intValueForKey(dictionary, QStringLiteral("level"));
    achieveTotalNum = intValueForKey(dictionary, QStringLiteral("achieveTotalNum"));
}

// The calls must stay in this order, as each one takes the next value of the package. Afterwards
// the package stands behind the birthday, where KorvaIMFriendSimpleInfo goes on reading its own
// fields.
KorvaIMBaseUserInfoPtr KorvaIMBaseUserInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = data.extractLonglong();
    user->userName = data.extractString().value_or(QString());
    user->nickName = data.extractString().value_or(QString());
    user->m_picID = data.extractLonglong();
    // Through the cast a byte of 0xFF becomes 255 and not -1.
    user->m_gender = quint8(data.extractByte());
    user->birthday = userDateFromMilliseconds(data.extractLonglong());
    return user;
}

// Covers identity, contact fields and birthday only. Tags, settings, experience, level and
// achievements are left out, so this can't replace encodeWithCoder for keeping a record.
QVariantMap KorvaIMBaseUserInfo::dictionary() const
{
    // An invalid birthday is written as 0, the value userDateFromMilliseconds reads as no date. A
    // double holds whole milliseconds exactly up to 2^53, far beyond any real birthday.
    QVariantMap out{{QStringLiteral("userId"), uid},
                    {QStringLiteral("picId"), m_picID},
                    {QStringLiteral("gender"), qint16(m_gender)},
                    {QStringLiteral("birthday"), birthday.isValid() ? double(birthday.toMSecsSinceEpoch()) : 0.0}};
    putText(out, "nickName", nickName);
    putText(out, "phone", phone);
    putText(out, "qqBlogAccount", tencentWeiboAccount);
    putText(out, "sinaBlogAccount", sinaAccount);
    putText(out, "userName", userName);
    return out;
}

// These names are stored in archives, so they must stay as they are even if a class is renamed.
// Base leaves the switch and shares the last return with any value outside the enum.
QString KorvaIMBaseUserInfo::className(Kind kind)
{
    switch (kind) {
    case Kind::User: return QStringLiteral("KorvaIMUserInfo");
    case Kind::Member: return QStringLiteral("KorvaIMMemberInfo");
    case Kind::FriendSimple: return QStringLiteral("KorvaIMFriendSimpleInfo");
    case Kind::Base: break;
    }
    return QStringLiteral("KorvaIMBaseUserInfo");
}

QVariantMap KorvaIMBaseUserInfo::encodeWithCoder() const
{
    // kind() is virtual, so a derived class that calls this version first gets its own name into
    // the archive without writing it itself.
    QVariantMap archive{{kClassKey, className(kind())},
                        {QStringLiteral("userId"), uid},
                        {QStringLiteral("gender"), m_gender},
                        {QStringLiteral("picId"), m_picID},
                        {QStringLiteral("isFriend"), isMyFriend},
                        {QStringLiteral("exp"), experience},
                        {QStringLiteral("achieveNum"), achieveNum},
                        {QStringLiteral("archieveLevel"), level},
                        {QStringLiteral("achieveTotalNum"), achieveTotalNum}};
    putText(archive, "userName", userName);
    putText(archive, "nickName", nickName);
    putText(archive, "phone", phone);
    putText(archive, "sinaBlogAccount", sinaAccount);
    putText(archive, "qqBlogAccount", tencentWeiboAccount);
    // An invalid date is left out, and the missing key decodes to an invalid date again.
    if (birthday.isValid())
        archive.insert(QStringLiteral("birthday"), birthday);
    if (tagCodesArr)
        archive.insert(QStringLiteral("tagCodesArr"), tagsToArchive(*tagCodesArr));
    if (userSettingInfo)
        archive.insert(QStringLiteral("userSettingInfo"), userSettingInfo->encodeWithCoder());
    return archive;
}

// Missing keys give 0, false or a null string, so decoding into a used record leaves no old value
// in the archived fields.
void KorvaIMBaseUserInfo::decodeWithCoder(const QVariantMap &archive)
{
    uid = archive.value(QStringLiteral("userId")).toLongLong();
    userName = archive.value(QStringLiteral("userName")).toString();
    nickName = archive.value(QStringLiteral("nickName")).toString();
    m_gender = archive.value(QStringLiteral("gender")).toInt();
    m_picID = archive.value(QStringLiteral("picId")).toLongLong();
    phone = archive.value(QStringLiteral("phone")).toString();
    sinaAccount = archive.value(QStringLiteral("sinaBlogAccount")).toString();
    tencentWeiboAccount = archive.value(QStringLiteral("qqBlogAccount")).toString();
    birthday = archive.value(QStringLiteral("birthday")).toDateTime();
    tagCodesArr = tagsFromArchive(archive.value(QStringLiteral("tagCodesArr")));
    isMyFriend = archive.value(QStringLiteral("isFriend")).toBool();
    const QVariant settings = archive.value(QStringLiteral("userSettingInfo"));
    // Unlike the dictionary reader, this clears the settings when the archive has none.
    userSettingInfo = settings.typeId() == QMetaType::QVariantMap ? UserSettingInfo::initWithCoder(settings.toMap()) : nullptr;
    experience = archive.value(QStringLiteral("exp")).toInt();
    achieveNum = archive.value(QStringLiteral("achieveNum")).toInt();
    // The spelling of this key belongs to the stored format and must match encodeWithCoder;
    // changed on one side only, the level would read as 0.
    level = archive.value(QStringLiteral("archieveLevel")).toInt();
    achieveTotalNum = archive.value(QStringLiteral("achieveTotalNum")).toInt();
}

// The object is created before decoding because decodeWithCoder is virtual and reads the extra
// fields of the real type. A missing or unknown class name falls back to the base type, which
// keeps the common fields.
KorvaIMBaseUserInfoPtr KorvaIMBaseUserInfo::userFromArchive(const QVariantMap &archive)
{
    const QString name = archive.value(kClassKey).toString();
    KorvaIMBaseUserInfoPtr user;
    if (name == className(Kind::User))
        user = std::make_shared<KorvaIMUserInfo>();
    else if (name == className(Kind::Member))
        user = std::make_shared<KorvaIMMemberInfo>();
    else if (name == className(Kind::FriendSimple))
        user = std::make_shared<KorvaIMFriendSimpleInfo>();
    else
        user = std::make_shared<KorvaIMBaseUserInfo>();
    user->decodeWithCoder(archive);
    return user;
}

// Gives a base record. A derived class has to override this, or its copy would lose the derived
// type and fields.
KorvaIMBaseUserInfoPtr KorvaIMBaseUserInfo::copy() const
{
    auto copied = std::make_shared<KorvaIMBaseUserInfo>();
    copied->copyPropertiesFromSourceObject(*this);
    return copied;
}

// Copies field by field and leaves isMyFriend and uidString of the target as they are. A new field
// has to be added here by hand.
void KorvaIMBaseUserInfo::copyPropertiesFromSourceObject(const KorvaIMBaseUserInfo &source)
{
    uid = source.uid;
    nickName = source.nickName;
    m_gender = source.m_gender;
    m_picID = source.m_picID;
    phone = source.phone;
    sinaAccount = source.sinaAccount;
    tencentWeiboAccount = source.tencentWeiboAccount;
    birthday = source.birthday;
    tagCodesArr = source.tagCodesArr;
    userName = source.userName;
    experience = source.experience;
    achieveNum = source.achieveNum;
    level = source.level;
    achieveTotalNum = source.achieveTotalNum;
    // The settings are duplicated, not shared, so a later change to one record's settings doesn't
    // show in the other.
    userSettingInfo = source.userSettingInfo ? std::make_shared<UserSettingInfo>(*source.userSettingInfo) : nullptr;
}

// The user name is not used here: with an empty nickname, uid 1024 shows as "1024". Derived
// classes put the name card or the remark before this result.
QString KorvaIMBaseUserInfo::basicDisplayName() const
{
    if (!nickName.isEmpty())
        return nickName;
    if (uid != 0)
        return QString::number(uid);
    return QStringLiteral("");
}

QString KorvaIMBaseUserInfo::displayName() const { return basicDisplayName(); }

QImage KorvaIMBaseUserInfo::placeHolderImage() const { return Icons::image(IconId::DefaultAvatar, 40); }

std::optional<QList<UserTag>> KorvaIMBaseUserInfo::tagCodesArrMake(const QString &json)
{
    // Two characters or fewer can hold no tag, as in "[]", so the parser isn't started.
    if (json.size() <= 2)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<UserTag> tags;
    for (const QJsonValue &entry : document.array()) {
        // Entries that are no objects are skipped; if none remains, the result is the same as for
        // an empty list.
        if (!entry.isObject())
            continue;
        const QJsonObject object = entry.toObject();
        const QString hex = object.value(QStringLiteral("tag_color")).toString();
        bool ok = false;
        // "FF8000" gives red 255, green 128, blue 0. Text that doesn't parse as hexadecimal, such
        // as an empty one or one starting with "#", makes the tag black but keeps its name.
        const uint rgb = hex.toUInt(&ok, 16);
        tags.append({object.value(QStringLiteral("tag_name")).toString(), ok ? QColor::fromRgb(QRgb(0xFF000000u | rgb)) : QColor(Qt::black)});
    }
    if (tags.isEmpty())
        return std::nullopt;
    return tags;
}
