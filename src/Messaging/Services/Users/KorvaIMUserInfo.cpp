/*
 * Converts a user's profile between its forms: the server's dictionary, the binary packet, the
 * logged-in account's record and the archive map. The dictionary, archive and copy paths each run
 * the base class's step first and then handle the fields added here. Texts with one key for both
 * maps go through a shared table, which keeps reading, saving and restoring in step. Optional
 * fields keep "never given" apart from "given but empty", and the archive preserves that by
 * leaving their keys out. Copying replaces the profile but keeps a few values that belong to the
 * target record.
 */
#include "Messaging/Services/Users/KorvaIMUserInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"

namespace {

// Texts whose dictionary key and archive key are the same.
struct TextField
{
    // Read through QLatin1String, so keys must stay within Latin-1.
    const char *key;
    // A pointer to member, so one loop can reach the field in whichever record it runs on.
    QString KorvaIMUserInfo::*field;
};
// An entry added here is read from dictionaries, archived and restored without further code.
// Changing a key also changes the archive, so values saved under the old key would no longer be
// found. openApiToken is kept out because everything in this table gets archived.
const TextField kTextFields[] = {
    {"email", &KorvaIMUserInfo::mail},
    {"interest", &KorvaIMUserInfo::personalInterest},
    {"qqAccount", &KorvaIMUserInfo::qqAccount},
    {"weichatAccount", &KorvaIMUserInfo::weichatAccount},
    {"bloodType", &KorvaIMUserInfo::bloodType},
    {"emergencyContacts", &KorvaIMUserInfo::emergencyContacts},
    {"emergencyContactsNew", &KorvaIMUserInfo::emergencyContactsNew},
    {"realName", &KorvaIMUserInfo::realName},
    {"remarkName", &KorvaIMUserInfo::remark},
    {"sinaBlogNickname", &KorvaIMUserInfo::sinaAccountNickname},
    {"qqBlogNickname", &KorvaIMUserInfo::tencentWeiboAccountNickname},
    {"qqNickname", &KorvaIMUserInfo::qqAccountNickname},
    {"weichatNickname", &KorvaIMUserInfo::weichatAccountNickname},
    {"quilbo_account", &KorvaIMUserInfo::quilboAccount},
    {"quilbo_nickname", &KorvaIMUserInfo::quilboNickname},
};

// An empty list stays an empty list, which idsFromList reads back as an empty album, not as none.
QVariantList idsToList(const QList<qint64> &ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(id);
    return list;
}

// None for a value that is not a list, an absent key's invalid value included; an empty list gives
// an empty result.
std::optional<QList<qint64>> idsFromList(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<qint64> ids;
    for (const QVariant &entry : value.toList())
        ids.append(variantLongLongValue(entry));
    return ids;
}

} // namespace

KorvaIMUserInfoPtr KorvaIMUserInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->getPropertiesFromDictionary(dictionary);
    return user;
}

// Meant for a whole profile: apart from albumPics, the fields set here are assigned even when
// their key is absent, so a partial dictionary would overwrite values already held.
void KorvaIMUserInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    KorvaIMBaseUserInfo::getPropertiesFromDictionary(dictionary);
    accountType = shortValueForKey(dictionary, QStringLiteral("accountType"));
    backGroundImageId = longLongValueForKey(dictionary, QStringLiteral("backPicId"));
    const QString signatureText = nameForKey(dictionary, QStringLiteral("signature"));
    // Null means the profile carried no signature; an empty text that is not null is kept as a
    // signature the user left blank.
    m_signature = signatureText.isNull() ? std::nullopt : std::optional<QString>(signatureText);
    verify = boolValueForKey(dictionary, QStringLiteral("isCheck"));
    online = boolValueForKey(dictionary, QStringLiteral("loginStatus"));
    phoneVerification = unsignedCharValueForKey(dictionary, QStringLiteral("phoneVerification"));
    mailVerification = unsignedCharValueForKey(dictionary, QStringLiteral("mailVerification"));
    exposeLocation = boolValueForKey(dictionary, QStringLiteral("isOpenLocation"));
    exposeActivity = boolValueForKey(dictionary, QStringLiteral("isOpenActivity"));
    exposeTravelZone = boolValueForKey(dictionary, QStringLiteral("isOpenSpace"));
    receiveMsgModule = shortValueForKey(dictionary, QStringLiteral("receiveMsgModule"));
    // Sent as a number, where anything but 0 counts as true, so 2 reads as true.
    isReceiveMsg = shortValueForKey(dictionary, QStringLiteral("isReceiveMsg")) != 0;
    // Without an array the album held before stays. An empty array does replace it, with an empty
    // album.
    if (const auto album = arrayForKey(dictionary, QStringLiteral("albumPics")))
        albumPics = idsFromList(*album);
    // Read as 64 bits and then narrowed, so an id above the signed 32-bit limit, such as
    // 3000000000, keeps its value.
    placeID = quint32(longLongValueForKey(dictionary, QStringLiteral("addressId")));
    stamina = intValueForKey(dictionary, QStringLiteral("stamina"));
    coin = intValueForKey(dictionary, QStringLiteral("coin"));
    buryCrazyTreasures = intValueForKey(dictionary, QStringLiteral("buryCrazyTreasures"));
    height = intValueForKey(dictionary, QStringLiteral("height"));
    weight = doubleValueForKey(dictionary, QStringLiteral("weight"));
    hasPassword = boolValueForKey(dictionary, QStringLiteral("hasPassword"));
    hasChangedUsername = boolValueForKey(dictionary, QStringLiteral("hasChangedUsername"));
    beMaskDymanic = longLongValueForKey(dictionary, QStringLiteral("beMaskDymanic"));
    beMaskMsg = longLongValueForKey(dictionary, QStringLiteral("beMaskMsg"));
    const QVariant position = dictionary.value(QStringLiteral("posInfo"));
    // Without a map the position becomes a default KorvaIMPosInfo, not none; decodeWithCoder
    // differs here and gives none.
    posInfo = position.typeId() == QMetaType::QVariantMap ? KorvaIMPosInfo::initWithDictionary(position.toMap()) : KorvaIMPosInfo();
    for (const TextField &text : kTextFields)
        this->*text.field = stringForKey(dictionary, QLatin1String(text.key));
    openApiToken = stringForKey(dictionary, QStringLiteral("openApiToken"));
    searchByPhone = longLongValueForKey(dictionary, QStringLiteral("searchByPhone"));
    dynamicShowOnlyFriends = longLongValueForKey(dictionary, QStringLiteral("dynamicShowOnlyFriends"));
    const QVariant unionValue = dictionary.value(QStringLiteral("unionIdForUser"));
    // Only a text is taken; a number or a missing key gives none.
    unionID = unionValue.typeId() == QMetaType::QString ? std::optional<QString>(unionValue.toString()) : std::nullopt;
}

// Reads the fields in the packet's own order. Each extract call takes the next value, so leaving
// one out, adding one or changing a width shifts every field after it; that is why even the unused
// text is read. containsPosInfo must match what the packet holds.
KorvaIMUserInfoPtr KorvaIMUserInfo::initByExtractingDataFromData(KorvaneIMPackageData &data, bool containsPosInfo)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    // A string that cannot be extracted becomes a null text, so the fields after it are still
    // read.
    auto text = [&data] { return data.extractString().value_or(QString()); };
    auto flag = [&data] { return data.extractByte() != 0; };
    user->uid = data.extractLonglong();
    user->userName = text();
    user->nickName = text();
    // The cast keeps the byte in 0 to 255: 200 stays 200 and cannot turn into -56.
    user->setGender(quint8(data.extractByte()));
    user->accountType = quint8(data.extractByte());
    user->setPicID(data.extractLonglong());
    user->backGroundImageId = data.extractLonglong();
    user->phone = text();
    // A packet always sets the signature, if only to an empty text, so a record built here never
    // has none.
    user->m_signature = text();
    user->placeID = quint32(data.extractInt());
    user->mail = text();
    user->personalInterest = text();
    user->verify = flag();
    user->online = flag();
    user->tencentWeiboAccount = text();
    user->sinaAccount = text();
    user->phoneVerification = quint8(data.extractByte());
    user->mailVerification = quint8(data.extractByte());
    user->birthday = userDateFromMilliseconds(data.extractLonglong());
    user->realName = text();
    user->bloodType = text();
    user->emergencyContacts = text();
    user->qqAccount = text();
    user->weichatAccount = text();
    text(); // a field the server sends that nothing here uses
    user->hasPassword = flag();
    user->hasChangedUsername = flag();
    // Taken as unsigned: a count of 40000 read as a signed short would be -25536, the loop would
    // be skipped and the ids would be read as the fields that follow.
    const quint16 albumCount = quint16(data.extractShort());
    // With no pictures albumPics is left as a new record has it, and is not set to an empty list.
    if (albumCount > 0) {
        QList<qint64> album;
        for (quint16 i = 0; i < albumCount; ++i)
            album.append(data.extractLonglong());
        user->albumPics = album;
    }
    user->tagCodesArr = tagCodesArrMake(text());
    // The full 32-bit values: a height or weight past 255 is a real value, not a wrapped one.
    user->height = data.extractInt();
    user->weight = data.extractInt();
    // The position comes last. Asking for it when the packet has none would read beyond this
    // user's fields.
    if (containsPosInfo)
        user->posInfo = KorvaIMPosInfo::initByExtractingDataFromData(data);
    return user;
}

// Builds the general user record from the account's. Fields the account does not hold keep their
// defaults, and openApiToken is not copied, so the credential does not travel with this record.
KorvaIMUserInfoPtr KorvaIMUserInfo::fromPositionUserInfo(const KorvaIMPositionUserInfo &account)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = account.uid;
    user->userName = account.userName;
    user->nickName = account.nickName;
    // Passes the stored gender, not genderValue(), so an unset 0 is not turned into 1 on the way.
    user->setGender(account.gender);
    user->setPicID(account.picID);
    user->level = account.level;
    user->accountType = account.accountType;
    user->phone = account.phone;
    user->phoneVerification = account.phoneVerification;
    user->qqAccount = account.qqAccount;
    user->weichatAccount = account.weichatAccount;
    user->sinaAccount = account.sinaAccount;
    user->tencentWeiboAccount = account.tencentWeiboAccount;
    user->qqAccountNickname = account.qqAccountNickname;
    user->weichatAccountNickname = account.weichatAccountNickname;
    user->sinaAccountNickname = account.sinaAccountNickname;
    user->tencentWeiboAccountNickname = account.tencentWeiboAccountNickname;
    user->quilboAccount = account.quilboAccount;
    user->quilboNickname = account.quilboNickname;
    user->remark = account.remark;
    user->hasPassword = account.hasPassword;
    user->verify = account.verify;
    user->searchByPhone = account.searchByPhone;
    user->dynamicShowOnlyFriends = account.dynamicShowOnlyFriends;
    user->height = account.height;
    user->weight = account.weight;
    if (account.signature)
        user->setSignature(account.signature);
    // The account marks a missing union id by an empty text, this record by none; the test
    // translates one into the other.
    if (!account.unionID.isEmpty())
        user->unionID = account.unionID;
    // The settings object is made only when a certification state is known, so a record without
    // one does not look as if its settings had been heard.
    if (account.guideAuthentication) {
        user->userSettingInfo = std::make_shared<UserSettingInfo>();
        user->userSettingInfo->guideAuthentication = account.guideAuthentication;
    }
    // The emergency card stays on the account alone: this record goes into the shared store.
    return user;
}

// Adds this class's fields to the base class's map. An optional value that is none gets no key,
// and decodeWithCoder turns the missing key back into none. The token is not written here, which
// keeps the credential out of the fields this class saves.
QVariantMap KorvaIMUserInfo::encodeWithCoder() const
{
    QVariantMap archive = KorvaIMBaseUserInfo::encodeWithCoder();
    archive.insert(QStringLiteral("accountType"), accountType);
    archive.insert(QStringLiteral("backPicId"), backGroundImageId);
    if (m_signature)
        archive.insert(QStringLiteral("signature"), *m_signature);
    archive.insert(QStringLiteral("isCheck"), verify);
    archive.insert(QStringLiteral("loginStatus"), online);
    // Widened to int so that the map holds an ordinary number and not an unsigned char;
    // decodeWithCoder narrows it again.
    archive.insert(QStringLiteral("phoneVerification"), int(phoneVerification));
    archive.insert(QStringLiteral("mailVerification"), int(mailVerification));
    archive.insert(QStringLiteral("isOpenLocation"), exposeLocation);
    archive.insert(QStringLiteral("isOpenActivity"), exposeActivity);
    archive.insert(QStringLiteral("isOpenSpace"), exposeTravelZone);
    archive.insert(QStringLiteral("receiveMsgModule"), receiveMsgModule);
    archive.insert(QStringLiteral("isReceiveMsg"), isReceiveMsg);
    // An empty album is written as an empty list; only an album that is none is left out.
    if (albumPics)
        archive.insert(QStringLiteral("albumPics"), idsToList(*albumPics));
    archive.insert(QStringLiteral("addressId"), placeID);
    archive.insert(QStringLiteral("stamina"), stamina);
    archive.insert(QStringLiteral("coin"), coin);
    archive.insert(QStringLiteral("buryCrazyTreasures"), buryCrazyTreasures);
    archive.insert(QStringLiteral("height"), height);
    archive.insert(QStringLiteral("weight"), weight);
    archive.insert(QStringLiteral("hasPassword"), hasPassword);
    archive.insert(QStringLiteral("hasChangedUsername"), hasChangedUsername);
    archive.insert(QStringLiteral("beMaskDymanic"), beMaskDymanic);
    archive.insert(QStringLiteral("beMaskMsg"), beMaskMsg);
    if (posInfo)
        archive.insert(QStringLiteral("posInfo"), posInfo->encodeWithCoder());
    for (const TextField &text : kTextFields) {
        // Only null texts are skipped. An empty text is written, so it comes back empty and not
        // null.
        if (!(this->*text.field).isNull())
            archive.insert(QLatin1String(text.key), this->*text.field);
    }
    archive.insert(QStringLiteral("searchByPhone"), searchByPhone);
    archive.insert(QStringLiteral("dynamicShowOnlyFriends"), dynamicShowOnlyFriends);
    if (unionID)
        archive.insert(QStringLiteral("unionIdForUser"), *unionID);
    return archive;
}

// Sets the fields from what encodeWithCoder wrote. An absent key gives an invalid QVariant, which
// converts to 0, false or a null text, so an archive lacking some keys still loads. Unlike the
// dictionary path, it also clears an album the archive does not have.
void KorvaIMUserInfo::decodeWithCoder(const QVariantMap &archive)
{
    KorvaIMBaseUserInfo::decodeWithCoder(archive);
    accountType = archive.value(QStringLiteral("accountType")).toInt();
    backGroundImageId = archive.value(QStringLiteral("backPicId")).toLongLong();
    const QVariant signatureValue = archive.value(QStringLiteral("signature"));
    // Tests for the key's presence, not for an empty text, so a blank signature survives saving
    // and loading.
    m_signature = signatureValue.isValid() ? std::optional<QString>(signatureValue.toString()) : std::nullopt;
    verify = archive.value(QStringLiteral("isCheck")).toBool();
    online = archive.value(QStringLiteral("loginStatus")).toBool();
    phoneVerification = quint8(archive.value(QStringLiteral("phoneVerification")).toUInt());
    mailVerification = quint8(archive.value(QStringLiteral("mailVerification")).toUInt());
    exposeLocation = archive.value(QStringLiteral("isOpenLocation")).toBool();
    exposeActivity = archive.value(QStringLiteral("isOpenActivity")).toBool();
    exposeTravelZone = archive.value(QStringLiteral("isOpenSpace")).toBool();
    receiveMsgModule = archive.value(QStringLiteral("receiveMsgModule")).toInt();
    isReceiveMsg = archive.value(QStringLiteral("isReceiveMsg")).toBool();
    albumPics = idsFromList(archive.value(QStringLiteral("albumPics")));
    // Read as unsigned, to match the quint32 that was written; toInt would fail on ids above
    // 2147483647 and give 0.
    placeID = archive.value(QStringLiteral("addressId")).toUInt();
    stamina = archive.value(QStringLiteral("stamina")).toInt();
    coin = archive.value(QStringLiteral("coin")).toInt();
    buryCrazyTreasures = archive.value(QStringLiteral("buryCrazyTreasures")).toInt();
    height = archive.value(QStringLiteral("height")).toInt();
    weight = archive.value(QStringLiteral("weight")).toDouble();
    hasPassword = archive.value(QStringLiteral("hasPassword")).toBool();
    hasChangedUsername = archive.value(QStringLiteral("hasChangedUsername")).toBool();
    beMaskDymanic = archive.value(QStringLiteral("beMaskDymanic")).toLongLong();
    beMaskMsg = archive.value(QStringLiteral("beMaskMsg")).toLongLong();
    const QVariant position = archive.value(QStringLiteral("posInfo"));
    // A missing or malformed position leaves none, so a record saved without a position does not
    // gain a default one.
    posInfo = position.typeId() == QMetaType::QVariantMap ? std::optional(KorvaIMPosInfo::initWithCoder(position.toMap()))
                                                          : std::nullopt;
    for (const TextField &text : kTextFields) {
        const QVariant value = archive.value(QLatin1String(text.key));
        this->*text.field = value.isValid() ? value.toString() : QString();
    }
    searchByPhone = archive.value(QStringLiteral("searchByPhone")).toLongLong();
    dynamicShowOnlyFriends = archive.value(QStringLiteral("dynamicShowOnlyFriends")).toLongLong();
    const QVariant unionValue = archive.value(QStringLiteral("unionIdForUser"));
    unionID = unionValue.isValid() ? std::optional<QString>(unionValue.toString()) : std::nullopt;
    // An archive from before the keychain may still carry the token; the session moves it.
    openApiToken = archive.value(QStringLiteral("openApiToken")).toString();
}

// Goes through copyPropertiesFromSourceObject, so a copy follows the same rules as a refresh and
// gets its own settings object.
KorvaIMBaseUserInfoPtr KorvaIMUserInfo::copy() const
{
    auto copied = std::make_shared<KorvaIMUserInfo>();
    copied->copyPropertiesFromSourceObject(*this);
    return copied;
}

// Takes over another record's profile. The base step runs for any source; a source that is not a
// full KorvaIMUserInfo, or is this very record, ends there, because it has nothing more to give.
void KorvaIMUserInfo::copyPropertiesFromSourceObject(const KorvaIMBaseUserInfo &source)
{
    KorvaIMBaseUserInfo::copyPropertiesFromSourceObject(source);
    const auto *full = dynamic_cast<const KorvaIMUserInfo *>(&source);
    if (!full || full == this)
        return;
    // Everything of the profile, the rescue data included: a refresh that dropped the
    // emergency contacts would leave an SOS without them.
    const QString keepToken = openApiToken;
    // These values describe this record's place in the program, not the profile. They are read
    // after the base step and before the assignment below, which would overwrite them.
    const bool keepTemp = isTempUser;
    const bool keepUpdated = tempUpdatedFromSever;
    const QString keepUidString = uidString;
    const bool keepFriend = isMyFriend;
    // Assigns all members at once, so a new profile field is copied without a change here. A new
    // field that must stay with the target needs its own save before this line and restore after
    // it.
    static_cast<KorvaIMUserInfo &>(*this) = *full;
    // A source without a token, such as a record made by fromPositionUserInfo, must not wipe the
    // one held here; a token that is not empty replaces it.
    openApiToken = full->openApiToken.isEmpty() ? keepToken : full->openApiToken;
    isTempUser = keepTemp;
    tempUpdatedFromSever = keepUpdated;
    uidString = keepUidString;
    isMyFriend = keepFriend;
    // The assignment made both records share one settings object. A separate one keeps a later
    // change in one from showing in the other.
    if (full->userSettingInfo)
        userSettingInfo = std::make_shared<UserSettingInfo>(*full->userSettingInfo);
}

// Picks the first name there is: the remark, then the nickname, then the user name, then the base
// class's fallback. With no remark, the nickname "Lin" wins over the user name "lin88".
QString KorvaIMUserInfo::displayName() const
{
    if (!remark.isEmpty())
        return remark;
    if (!nickName.isEmpty())
        return nickName;
    // Tests for null, unlike the two checks above: an empty user name that is not null is returned
    // as it is, and only a null one goes on to basicDisplayName().
    if (!userName.isNull())
        return userName;
    return basicDisplayName();
}
