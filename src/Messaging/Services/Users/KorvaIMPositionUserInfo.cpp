/*
 * Converts a user record with linked accounts, verification flags and personal card between the
 * server's dictionary and the archive. Most text fields go through one table, which keeps the
 * dictionary reader, the archive writer and the archive reader in step. The signature, the
 * personal card and the guide authentication are optional and are archived only when present.
 * Archive values under unknown keys are kept while decoding and written back by encodeWithCoder,
 * so a round trip doesn't lose them.
 */
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"

#include "Base/Extensions/VariantMapUtility.h"

#include <QTimeZone>

namespace {

// Text fields: the dictionary key and the archive key are the same.
struct TextField
{
    const char *key;
    // A pointer to member: it names the field without an object and is applied with ->* to the
    // record at hand.
    QString KorvaIMPositionUserInfo::*field;
};
// A new row is enough to have a text field read, archived and listed among the known keys.
// Changing a key makes the value in existing archives unreachable for its field.
const TextField kTextFields[] = {
    {"userName", &KorvaIMPositionUserInfo::userName},
    {"nickName", &KorvaIMPositionUserInfo::nickName},
    {"phone", &KorvaIMPositionUserInfo::phone},
    {"qqAccount", &KorvaIMPositionUserInfo::qqAccount},
    {"weichatAccount", &KorvaIMPositionUserInfo::weichatAccount},
    {"sinaBlogAccount", &KorvaIMPositionUserInfo::sinaAccount},
    {"qqBlogAccount", &KorvaIMPositionUserInfo::tencentWeiboAccount},
    {"qqNickname", &KorvaIMPositionUserInfo::qqAccountNickname},
    {"weichatNickname", &KorvaIMPositionUserInfo::weichatAccountNickname},
    {"sinaBlogNickname", &KorvaIMPositionUserInfo::sinaAccountNickname},
    {"qqBlogNickname", &KorvaIMPositionUserInfo::tencentWeiboAccountNickname},
    {"quilbo_account", &KorvaIMPositionUserInfo::quilboAccount},
    {"quilbo_nickname", &KorvaIMPositionUserInfo::quilboNickname},
    {"remarkName", &KorvaIMPositionUserInfo::remark},
};

const QString kUserId = QStringLiteral("userId");
const QString kGender = QStringLiteral("gender");
const QString kPicId = QStringLiteral("picId");
const QString kLevel = QStringLiteral("level");
// The archive and the dictionary use different keys for the level; kLevel is for the dictionary
// only.
const QString kArchiveLevel = QStringLiteral("archieveLevel");
const QString kAccountType = QStringLiteral("accountType");
const QString kPhoneVerification = QStringLiteral("phoneVerification");
const QString kHasPassword = QStringLiteral("hasPassword");
const QString kNeedVerify = QStringLiteral("needVerify");
const QString kIsCheck = QStringLiteral("isCheck");
const QString kSearchByPhone = QStringLiteral("searchByPhone");
const QString kDynamicShowOnlyFriends = QStringLiteral("dynamicShowOnlyFriends");
const QString kUnionId = QStringLiteral("unionIdForUser");
const QString kOpenApiToken = QStringLiteral("openApiToken");
const QString kHeight = QStringLiteral("height");
const QString kWeight = QStringLiteral("weight");
const QString kSignature = QStringLiteral("signature");
const QString kRealName = QStringLiteral("realName");
const QString kBirthday = QStringLiteral("birthday");
const QString kBloodType = QStringLiteral("bloodType");
const QString kEmergencyContactsNew = QStringLiteral("emergencyContactsNew");
const QString kUserSettingInfo = QStringLiteral("userSettingInfo");
const QString kAuthentication = QStringLiteral("authentication");
const QString kStatus = QStringLiteral("status");

// Here 0 is a real date, 1970-01-01, unlike in userDateFromMilliseconds. "No birthday" is
// expressed by leaving the optional field empty.
QDateTime birthdayFromMilliseconds(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
}

// Lists the keys that initWithCoder must not carry over as unknown values. If the signature were
// missing here, a signature cleared later would return from the old archive at the next encode.
// The openApiToken is listed although encodeWithCoder doesn't write it, so an old token disappears
// when the record is archived again.
QStringList knownArchiveKeys()
{
    QStringList keys{kUserId, kGender, kPicId, kArchiveLevel, kAccountType, kPhoneVerification,
                     kHasPassword, kNeedVerify, kSearchByPhone, kDynamicShowOnlyFriends, kUnionId, kOpenApiToken, kHeight, kWeight,
                     kSignature, kRealName, kBirthday, kBloodType, kEmergencyContactsNew, kUserSettingInfo};
    for (const TextField &text : kTextFields)
        keys.append(QLatin1String(text.key));
    return keys;
}

} // namespace

KorvaIMPositionUserInfoPtr KorvaIMPositionUserInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->getPropertiesFromDictionary(dictionary);
    return user;
}

// Signature, personal card and guide authentication change only if the dictionary carries them, so
// a partial reply doesn't erase them. The other fields are assigned on each call, whether their
// key is there or not.
void KorvaIMPositionUserInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    uid = longLongValueForKey(dictionary, kUserId);
    gender = shortValueForKey(dictionary, kGender);
    picID = longLongValueForKey(dictionary, kPicId);
    level = intValueForKey(dictionary, kLevel);
    accountType = shortValueForKey(dictionary, kAccountType);
    phoneVerification = unsignedCharValueForKey(dictionary, kPhoneVerification);
    hasPassword = boolValueForKey(dictionary, kHasPassword);
    // The server names the verification flag after the request that changes it.
    verify = dictionary.contains(kNeedVerify) ? boolValueForKey(dictionary, kNeedVerify) : boolValueForKey(dictionary, kIsCheck);
    searchByPhone = intValueForKey(dictionary, kSearchByPhone);
    dynamicShowOnlyFriends = intValueForKey(dictionary, kDynamicShowOnlyFriends);
    height = intValueForKey(dictionary, kHeight);
    weight = doubleValueForKey(dictionary, kWeight);
    if (dictionary.contains(kSignature))
        signature = stringForKey(dictionary, kSignature);
    for (const TextField &text : kTextFields)
        this->*text.field = stringForKey(dictionary, QLatin1String(text.key));
    openApiToken = stringForKey(dictionary, kOpenApiToken);
    const QVariant union_ = dictionary.value(kUnionId);
    // Only a string is accepted; a value of another type leaves the id empty.
    unionID = union_.typeId() == QMetaType::QString ? union_.toString() : QString();

    // Any one of the four keys stands for the whole card. All four fields are then replaced
    // together, so values of an older card don't mix with the new one.
    const bool carriesCard = dictionary.contains(kRealName) || dictionary.contains(kBirthday) || dictionary.contains(kBloodType)
                             || dictionary.contains(kEmergencyContactsNew);
    if (carriesCard) {
        realName = stringForKey(dictionary, kRealName);
        bloodType = stringForKey(dictionary, kBloodType);
        emergencyContactsNew = stringForKey(dictionary, kEmergencyContactsNew);
        // Set even when only another key of the card came, and encodeWithCoder takes a set
        // birthday as the sign that there is a card to store.
        birthday = birthdayFromMilliseconds(longLongValueForKey(dictionary, kBirthday));
    }
    const QVariant settings = dictionary.value(kUserSettingInfo);
    if (settings.typeId() == QMetaType::QVariantMap) {
        // A missing or different type at either level leaves the earlier authentication in place.
        const QVariant authentication = settings.toMap().value(kAuthentication);
        if (authentication.typeId() == QMetaType::QVariantMap) {
            const QVariantMap source = authentication.toMap();
            guideAuthentication = QVariantMap{{kStatus, intValueForKey(source, kStatus)},
                                              {QStringLiteral("score"), floatValueForKey(source, QStringLiteral("score"))},
                                              {QStringLiteral("level"), intValueForKey(source, QStringLiteral("level"))}};
        }
    }
}

// Gives 0 both without a record and for a record without a status.
qint32 KorvaIMPositionUserInfo::guideAuthenticationStatus() const
{
    return guideAuthentication ? guideAuthentication->value(kStatus).toInt() : 0;
}

void KorvaIMPositionUserInfo::setGuideAuthenticationStatus(qint32 status)
{
    // Starts an empty record if there is none, so afterwards the authentication counts as present
    // and is archived, with just the status in it.
    if (!guideAuthentication)
        guideAuthentication = QVariantMap();
    guideAuthentication->insert(kStatus, status);
}

void KorvaIMPositionUserInfo::copyPropertiesFromSourceObject(const KorvaIMPositionUserInfo &source)
{
    // Assigns the record as a whole instead of field by field; copying onto itself does nothing.
    if (&source != this)
        *this = source;
}

QString KorvaIMPositionUserInfo::displayName() const
{
    if (!remark.isEmpty())
        return remark;
    if (!nickName.isEmpty())
        return nickName;
    // Tests for null, not for empty: a user name that is set but empty is returned as it is. With
    // a null one, uid 1024 gives "1024" and uid 0 a null string.
    if (!userName.isNull())
        return userName;
    return uid != 0 ? QString::number(uid) : QString();
}

QVariantMap KorvaIMPositionUserInfo::encodeWithCoder() const
{
    // Starts from the unknown values, so the fields inserted below win if a key should occur in
    // both.
    QVariantMap archive = m_otherArchiveValues;
    archive.insert(kUserId, uid);
    archive.insert(kGender, gender);
    archive.insert(kPicId, picID);
    archive.insert(kArchiveLevel, level);
    archive.insert(kAccountType, accountType);
    archive.insert(kPhoneVerification, int(phoneVerification));
    archive.insert(kHasPassword, hasPassword);
    // Always stored under this key, even if the server sent the flag as "isCheck"; the archive
    // reader therefore needs no second lookup.
    archive.insert(kNeedVerify, verify);
    archive.insert(kSearchByPhone, searchByPhone);
    archive.insert(kDynamicShowOnlyFriends, dynamicShowOnlyFriends);
    archive.insert(kHeight, height);
    archive.insert(kWeight, weight);
    if (signature)
        archive.insert(kSignature, *signature);
    for (const TextField &text : kTextFields) {
        const QString &value = this->*text.field;
        // Null strings are left out and stay null after decoding, while empty ones are stored.
        if (!value.isNull())
            archive.insert(QLatin1String(text.key), value);
    }
    if (!unionID.isEmpty())
        archive.insert(kUnionId, unionID);
    // The four card fields are stored together or not at all, with the birthday deciding; a real
    // name without a birthday isn't archived.
    if (birthday) {
        archive.insert(kRealName, realName);
        archive.insert(kBirthday, birthday->toMSecsSinceEpoch());
        archive.insert(kBloodType, bloodType);
        archive.insert(kEmergencyContactsNew, emergencyContactsNew);
    }
    // Uses the same nesting as the server's dictionary, with the authentication one level below
    // the settings.
    if (guideAuthentication)
        archive.insert(kUserSettingInfo, QVariantMap{{kAuthentication, *guideAuthentication}});
    return archive;
}

KorvaIMPositionUserInfoPtr KorvaIMPositionUserInfo::initWithCoder(const QVariantMap &archive)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = archive.value(kUserId).toLongLong();
    user->gender = archive.value(kGender).toInt();
    user->picID = archive.value(kPicId).toLongLong();
    user->level = archive.value(kArchiveLevel).toInt();
    user->accountType = archive.value(kAccountType).toInt();
    user->phoneVerification = quint8(archive.value(kPhoneVerification).toUInt());
    user->hasPassword = archive.value(kHasPassword).toBool();
    user->verify = archive.value(kNeedVerify).toBool();
    user->searchByPhone = archive.value(kSearchByPhone).toInt();
    user->dynamicShowOnlyFriends = archive.value(kDynamicShowOnlyFriends).toInt();
    user->height = archive.value(kHeight).toInt();
    user->weight = archive.value(kWeight).toDouble();
    // Keeps an empty signature apart from a missing one, which leaves the field unset.
    if (const QVariant text = archive.value(kSignature); text.typeId() == QMetaType::QString)
        user->signature = text.toString();
    for (const TextField &text : kTextFields) {
        const QVariant value = archive.value(QLatin1String(text.key));
        if (value.typeId() == QMetaType::QString)
            user.get()->*text.field = value.toString();
    }
    user->unionID = archive.value(kUnionId).toString();
    // Mirrors encodeWithCoder, where the birthday key is written exactly when there is a card.
    if (archive.contains(kBirthday)) {
        user->realName = archive.value(kRealName).toString();
        user->birthday = birthdayFromMilliseconds(archive.value(kBirthday).toLongLong());
        user->bloodType = archive.value(kBloodType).toString();
        user->emergencyContactsNew = archive.value(kEmergencyContactsNew).toString();
    }
    // Needs no check of the outer value: a missing one converts to an empty map, which yields an
    // invalid inner value.
    const QVariant authentication = archive.value(kUserSettingInfo).toMap().value(kAuthentication);
    if (authentication.typeId() == QMetaType::QVariantMap)
        user->guideAuthentication = authentication.toMap();
    // Keeps what remains after the known keys are taken out of a copy; the caller's archive isn't
    // changed.
    user->m_otherArchiveValues = archive;
    for (const QString &key : knownArchiveKeys())
        user->m_otherArchiveValues.remove(key);
    return user;
}

// Has to be given the stored map itself: initWithCoder neither fills the token nor keeps its key,
// so it can't be found in the decoded record. A missing token gives an empty string.
QString KorvaIMPositionUserInfo::legacyOpenApiToken(const QVariantMap &archive)
{
    return archive.value(kOpenApiToken).toString();
}
