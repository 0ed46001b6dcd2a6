/*
 * Extends the basic user in two ways: a member with role, name card and position sharing, and a
 * friend with a remark. The map readers and writers run the base version first and then handle
 * their own fields. The binary readers differ: the friend's starts with the base layout and reads
 * on, while the member's has a layout of its own. For display, the card or remark goes before the
 * base name.
 */
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"

// ---- KorvaIMMemberInfo

KorvaIMMemberInfoPtr KorvaIMMemberInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto member = std::make_shared<KorvaIMMemberInfo>();
    member->getPropertiesFromDictionary(dictionary);
    return member;
}

void KorvaIMMemberInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    KorvaIMBaseUserInfo::getPropertiesFromDictionary(dictionary);
    // Narrowing to qint8 turns 255 into -1, the visitor role, while 2, 1 and 0 stay as they are.
    identity = qint8(shortValueForKey(dictionary, QStringLiteral("manageLevel")));
    memberCard = nameForKey(dictionary, QStringLiteral("userRemark"));
    sharePosition = boolValueForKey(dictionary, QStringLiteral("isShowMyPos"));
    isAllowModifyCard = boolValueForKey(dictionary, QStringLiteral("isAllowModifyCard"));
    signature = nameForKey(dictionary, QStringLiteral("signature"));
    shareLocationUpdateTime = userDateFromMilliseconds(longLongValueForKey(dictionary, QStringLiteral("shareLocationUpdateTime")));
}

// This layout has neither user name nor birthday, so both stay unset. The order of the calls is
// the order in the package.
KorvaIMMemberInfoPtr KorvaIMMemberInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto member = std::make_shared<KorvaIMMemberInfo>();
    member->uid = data.extractLonglong();
    member->nickName = data.extractString().value_or(QString());
    member->setPicID(data.extractLonglong());
    member->setGender(quint8(data.extractByte()));
    member->identity = data.extractByte();
    member->memberCard = data.extractString().value_or(QString());
    member->sharePosition = data.extractByte() != 0;
    member->isAllowModifyCard = data.extractByte() != 0;
    member->signature = data.extractString().value_or(QString());
    return member;
}

KorvaIMMemberInfoPtr KorvaIMMemberInfo::memberInfoFromUserInfo(const KorvaIMBaseUserInfo &user)
{
    auto member = std::make_shared<KorvaIMMemberInfo>();
    member->copyPropertiesFromUserInfo(user);
    return member;
}

// Role, card and sharing flags have no source in a plain user and keep their values.
void KorvaIMMemberInfo::copyPropertiesFromUserInfo(const KorvaIMBaseUserInfo &user)
{
    KorvaIMBaseUserInfo::copyPropertiesFromSourceObject(user);
    // The signature is taken only from a KorvaIMUserInfo; with any other source the member keeps
    // the one it has.
    if (const auto *full = dynamic_cast<const KorvaIMUserInfo *>(&user))
        signature = full->signature();
    birthday = user.birthday;
    tagCodesArr = user.tagCodesArr;
}

// mapLock, parentId and parentType are not archived, so a member made from an archive has their
// defaults.
QVariantMap KorvaIMMemberInfo::encodeWithCoder() const
{
    QVariantMap archive = KorvaIMBaseUserInfo::encodeWithCoder();
    archive.insert(QStringLiteral("manageLevel"), int(identity));
    if (!memberCard.isNull())
        archive.insert(QStringLiteral("userRemark"), memberCard);
    archive.insert(QStringLiteral("isShowMyPos"), sharePosition);
    archive.insert(QStringLiteral("isAllowModifyCard"), isAllowModifyCard);
    if (!signature.isNull())
        archive.insert(QStringLiteral("signature"), signature);
    // Stored as a QDateTime, whereas the server's dictionary has milliseconds. An archive
    // therefore must not be given to getPropertiesFromDictionary, although the keys agree.
    if (shareLocationUpdateTime.isValid())
        archive.insert(QStringLiteral("shareLocationUpdateTime"), shareLocationUpdateTime);
    return archive;
}

void KorvaIMMemberInfo::decodeWithCoder(const QVariantMap &archive)
{
    KorvaIMBaseUserInfo::decodeWithCoder(archive);
    identity = qint8(archive.value(QStringLiteral("manageLevel")).toInt());
    memberCard = archive.value(QStringLiteral("userRemark")).toString();
    sharePosition = archive.value(QStringLiteral("isShowMyPos")).toBool();
    isAllowModifyCard = archive.value(QStringLiteral("isAllowModifyCard")).toBool();
    signature = archive.value(QStringLiteral("signature")).toString();
    shareLocationUpdateTime = archive.value(QStringLiteral("shareLocationUpdateTime")).toDateTime();
}

// The copy constructor also carries the role, the card and isMyFriend, which the base class's copy
// function doesn't handle. The userSettingInfo pointer is copied as a pointer, so both records
// refer to one settings object.
KorvaIMBaseUserInfoPtr KorvaIMMemberInfo::copy() const { return std::make_shared<KorvaIMMemberInfo>(*this); }

QString KorvaIMMemberInfo::displayName() const
{
    // A member with card "Guide" and nickname "Ann" shows as "Guide"; with an empty card, as
    // "Ann".
    return memberCard.isEmpty() ? basicDisplayName() : memberCard;
}

// ---- KorvaIMFriendSimpleInfo

KorvaIMFriendSimpleInfoPtr KorvaIMFriendSimpleInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto friendInfo = std::make_shared<KorvaIMFriendSimpleInfo>();
    friendInfo->getPropertiesFromDictionary(dictionary);
    return friendInfo;
}

void KorvaIMFriendSimpleInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    // Has to run first: it sets uid from "userId", and the value of "friendId" must replace that
    // below.
    KorvaIMBaseUserInfo::getPropertiesFromDictionary(dictionary);
    const QVariant remarkValue = dictionary.value(QStringLiteral("remarkName"));
    // A string, even an empty one, counts as a remark that was given; any other type, or a missing
    // key, means none.
    remark = remarkValue.typeId() == QMetaType::QString ? std::optional<QString>(cutName(remarkValue.toString())) : std::nullopt;
    // The friend list names the id so.
    uid = longLongValueForKey(dictionary, QStringLiteral("friendId"));
}

KorvaIMFriendSimpleInfoPtr KorvaIMFriendSimpleInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto friendInfo = std::make_shared<KorvaIMFriendSimpleInfo>();
    // Reads the shared leading fields and leaves the package at the remark.
    const KorvaIMBaseUserInfoPtr basic = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
    friendInfo->copyPropertiesFromSourceObject(*basic);
    friendInfo->remark = data.extractString();
    // The package carries a user name a second time after the remark. This one wins, and if it is
    // missing the name becomes null.
    friendInfo->userName = data.extractString().value_or(QString());
    return friendInfo;
}

QVariantMap KorvaIMFriendSimpleInfo::encodeWithCoder() const
{
    QVariantMap archive = KorvaIMBaseUserInfo::encodeWithCoder();
    // The archive key differs from the "remarkName" of the server's dictionary.
    if (remark)
        archive.insert(QStringLiteral("friendRemark"), *remark);
    return archive;
}

void KorvaIMFriendSimpleInfo::decodeWithCoder(const QVariantMap &archive)
{
    KorvaIMBaseUserInfo::decodeWithCoder(archive);
    const QVariant remarkValue = archive.value(QStringLiteral("friendRemark"));
    // An empty remark comes back as an empty remark, and only a missing key as none.
    remark = remarkValue.isValid() ? std::optional<QString>(remarkValue.toString()) : std::nullopt;
}

KorvaIMBaseUserInfoPtr KorvaIMFriendSimpleInfo::copy() const { return std::make_shared<KorvaIMFriendSimpleInfo>(*this); }

QString KorvaIMFriendSimpleInfo::displayName() const
{
    // An empty remark is treated like none here, so the nickname or the uid shows instead.
    return remark && !remark->isEmpty() ? *remark : basicDisplayName();
}
