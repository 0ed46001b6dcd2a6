/*
 * Converts outing members and their sign-up details between server dictionaries and the binary IM
 * packets, and members also to and from archive maps. The static factories make a new object and
 * hand it to the filling code. The full member record builds on the brief one: the shared brief
 * fields are read, written or copied first, then its own are added. Packet fields carry no names,
 * so the order of the reads is the format and must match the order of the writes. Picture id and
 * avatar URL describe the same picture, and setPicID and setAvatarUrl keep the two in step.
 */
#include "Outings/Services/Business/KRActivityMemberInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Outings/Services/Records/ArchiveWriting.h"

#include <QTimeZone>

namespace {

// Archive entry naming the concrete class that wrote the map. The decoders below don't look at it,
// so the caller has to choose the class to decode into.
const QString kClassKey = QStringLiteral("$class");

// A server text as it stands; JSON null and absent values are no text.
QString rawText(const QVariantMap &dictionary, const QString &key) { return stringForKey(dictionary, key); }

// A string the packet can't supply becomes an empty text, so the reading code carries on to the
// next field without an error.
QString extractText(KorvaneIMPackageData &data) { return data.extractString().value_or(QString()); }

// An invalid date has no number of its own and becomes 0, which dateOfMilliseconds turns into a
// valid date, the start of 1970.
qint64 millisecondsOf(const QDateTime &date)
{
    return date.isValid() ? date.toMSecsSinceEpoch() : 0;
}

// Fixed to UTC so that the result doesn't depend on the device's time zone: 1000 gives 00:00:01
// UTC on 1 January 1970.
QDateTime dateOfMilliseconds(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
}

} // namespace

// ---- KRActivityMemberBriefInfo

std::shared_ptr<KRActivityMemberBriefInfo> KRActivityMemberBriefInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto member = std::make_shared<KRActivityMemberBriefInfo>();
    member->getPropertiesFromDictionary(dictionary);
    return member;
}

void KRActivityMemberBriefInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    KorvaIMBaseUserInfo::getPropertiesFromDictionary(dictionary);
    // Looks redundant but isn't: passing the current id through this class's setter brings
    // m_avatarUrl in line with whatever id the base parser left.
    setPicID(picID());
    const QVariant avatar = dictionary.value(QStringLiteral("avatarUrl"));
    // The one key carries either a file id or a URL. A value that reads as a nonzero number, say
    // 812, is taken as an id and the URL is built from it; other strings are kept as the URL. A
    // missing or null value changes nothing, so the picture from the base fields stays.
    if (const qint64 fileId = variantLongLongValue(avatar); fileId != 0)
        setPicID(fileId);
    else if (avatar.typeId() == QMetaType::QString)
        setAvatarUrl(avatar.toString());
    // The names are replaced only when their key is present, so a dictionary without them keeps
    // the values already held.
    if (dictionary.contains(QStringLiteral("userName")))
        userName = rawText(dictionary, QStringLiteral("userName"));
    if (dictionary.contains(QStringLiteral("nickName")))
        nickName = rawText(dictionary, QStringLiteral("nickName"));
    // The source decides how "userId" is read, so it has to be known first: 0 means a number for
    // uid, 1 means a text for uidString. With other values neither is assigned here.
    memberSource = charValueForKey(dictionary, QStringLiteral("sourceType"));
    if (memberSource == 0)
        uid = longLongValueForKey(dictionary, QStringLiteral("userId"));
    else if (memberSource == 1)
        uidString = rawText(dictionary, QStringLiteral("userId"));
    memberRole = charValueForKey(dictionary, QStringLiteral("role"));
}

QVariantMap KRActivityMemberBriefInfo::getDictionaryWithSelf() const
{
    QVariantMap dictionary;
    NSParameterHelper::zuzSetObject(dictionary, QString::number(uid), QStringLiteral("userId"));
    // For source 0 the picture goes out as its file id in decimal text, for example "812"; for
    // other sources the URL itself is sent. With source 0 and no picture id the variant stays
    // invalid.
    QVariant avatar;
    if (memberSource != 0)
        avatar = m_avatarUrl;
    else if (picID() != 0)
        avatar = QString::number(picID());
    NSParameterHelper::zuzSetObject(dictionary, avatar, QStringLiteral("avatarUrl"));
    NSParameterHelper::zuzSetObject(dictionary, userName, QStringLiteral("userName"));
    NSParameterHelper::zuzSetObject(dictionary, nickName, QStringLiteral("nickName"));
    dictionary.insert(QStringLiteral("sourceType"), int(memberSource));
    return dictionary;
}

// Reads the brief part in the order makeData writes it: id as text, avatar, nickname, source byte.
// It leaves the package at the next field, where the full member record continues with its own.
void KRActivityMemberBriefInfo::readBriefData(KorvaneIMPackageData &data)
{
    uid = textLongLongValue(extractText(data));
    const QString avatar = extractText(data);
    nickName = extractText(data);
    memberSource = data.extractByte();
    if (const qint64 fileId = textLongLongValue(avatar); fileId != 0)
        setPicID(fileId);
    else
        setAvatarUrl(avatar);
}

std::shared_ptr<KRActivityMemberBriefInfo> KRActivityMemberBriefInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto member = std::make_shared<KRActivityMemberBriefInfo>();
    member->readBriefData(data);
    return member;
}

// The counterpart of readBriefData; a change of order or type here needs the same change there.
// The user name, role and outing id are not part of the packet.
QByteArray KRActivityMemberBriefInfo::makeData() const
{
    KorvaneIMPackageData data;
    data.addStringData(QString::number(uid));
    data.addStringData(textLongLongValue(m_avatarUrl) != 0 ? QString::number(picID()) : m_avatarUrl);
    data.addStringData(nickName);
    data.addByteData(quint8(memberSource));
    return data.data();
}

// Shared by both archive writers, which add the class entry themselves because it differs between
// them. The keys, "AavatarID" with its spelling included, must stay equal to those in decodeBrief,
// or existing archives lose the field.
void KRActivityMemberBriefInfo::encodeBrief(QVariantMap &archive) const
{
    archive.insert(QStringLiteral("userId"), uid);
    putArchiveText(archive, QStringLiteral("userName"), userName);
    putArchiveText(archive, QStringLiteral("avatarUrl"), m_avatarUrl);
    putArchiveText(archive, QStringLiteral("nickName"), nickName);
    archive.insert(QStringLiteral("sourceType"), int(memberSource));
    archive.insert(QStringLiteral("activityID"), activityID);
    archive.insert(QStringLiteral("role"), int(memberRole));
    archive.insert(QStringLiteral("AavatarID"), picID());
}

QVariantMap KRActivityMemberBriefInfo::encodeWithCoder() const
{
    QVariantMap archive{{kClassKey, QStringLiteral("KRActivityMemberBriefInfo")}};
    encodeBrief(archive);
    return archive;
}

// Overwrites the whole brief part, so it also works on an object that has been used before. A key
// the archive lacks gives 0 or an empty text, not an error.
void KRActivityMemberBriefInfo::decodeBrief(const QVariantMap &archive)
{
    // Only these fields are archived: the rest starts as a fresh user's.
    KorvaIMBaseUserInfo::copyPropertiesFromSourceObject(KorvaIMBaseUserInfo());
    // Neither value is archived, so they are reset by hand lest an earlier member's remain.
    uidString.clear();
    isMyFriend = false;
    uid = archive.value(QStringLiteral("userId")).toLongLong();
    userName = archive.value(QStringLiteral("userName")).toString();
    // This also sets the picture id from the URL, for the time being. If the stored id applied at
    // the end is 0, a URL that names a file is cleared and one that doesn't is kept.
    setAvatarUrl(archive.value(QStringLiteral("avatarUrl")).toString());
    nickName = archive.value(QStringLiteral("nickName")).toString();
    memberSource = qint8(archive.value(QStringLiteral("sourceType")).toInt());
    activityID = archive.value(QStringLiteral("activityID")).toLongLong();
    memberRole = qint8(archive.value(QStringLiteral("role")).toInt());
    // Last, so the stored id wins over the one read out of the URL.
    setPicID(archive.value(QStringLiteral("AavatarID")).toLongLong());
}

void KRActivityMemberBriefInfo::decodeWithCoder(const QVariantMap &archive) { decodeBrief(archive); }

std::shared_ptr<KRActivityMemberBriefInfo> KRActivityMemberBriefInfo::initWithCoder(const QVariantMap &archive)
{
    auto member = std::make_shared<KRActivityMemberBriefInfo>();
    member->decodeWithCoder(archive);
    return member;
}

KorvaIMBaseUserInfoPtr KRActivityMemberBriefInfo::copy() const
{
    auto copied = std::make_shared<KRActivityMemberBriefInfo>();
    copied->copyPropertiesFromSourceObject(*this);
    return copied;
}

// Accepts a plain base user too: then only the base copy runs and the user name and source here
// keep their values.
void KRActivityMemberBriefInfo::copyPropertiesFromSourceObject(const KorvaIMBaseUserInfo &source)
{
    KorvaIMBaseUserInfo::copyPropertiesFromSourceObject(source);
    if (const auto *brief = dynamic_cast<const KRActivityMemberBriefInfo *>(&source)) {
        userName = brief->userName;
        // Runs after the base copy, so the picture id ends up as the one found in the copied URL.
        setAvatarUrl(brief->m_avatarUrl);
        memberSource = brief->memberSource;
    }
}

// A nonzero id always rebuilds the URL at kAvatarSpec, replacing whatever URL was there.
void KRActivityMemberBriefInfo::setPicID(qint64 picId)
{
    KorvaIMBaseUserInfo::setPicID(picId);
    if (picId != 0)
        m_avatarUrl = NSParameterHelper::urlForFileID(picId, kAvatarSpec);
    else if (NSParameterHelper::fileIdFromUrl(m_avatarUrl) != 0)
        m_avatarUrl.clear(); // a URL made for another file is stale; a partner's URL stays
}

void KRActivityMemberBriefInfo::setAvatarUrl(const QString &url)
{
    m_avatarUrl = url;
    // Calls the base setter on purpose: this class's own setPicID would replace the URL just
    // stored with one generated at kAvatarSpec whenever it names a file.
    KorvaIMBaseUserInfo::setPicID(NSParameterHelper::fileIdFromUrl(url));
}

// Only a picture with a file id can be had at the requested spec; without one the stored URL is
// returned and spec has no effect.
QString KRActivityMemberBriefInfo::avatarUrlWithSpecification(int spec) const
{
    return picID() != 0 ? NSParameterHelper::urlForFileID(picID(), spec) : m_avatarUrl;
}

// ---- KRActivityMemberInfo

std::shared_ptr<KRActivityMemberInfo> KRActivityMemberInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto member = std::make_shared<KRActivityMemberInfo>();
    member->getPropertiesFromDictionary(dictionary);
    return member;
}

void KRActivityMemberInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    KRActivityMemberBriefInfo::getPropertiesFromDictionary(dictionary);
    // Unlike the names in the brief part, these fields are assigned whether or not their key is
    // present, so a partial dictionary doesn't preserve earlier values.
    signature = rawText(dictionary, QStringLiteral("signature"));
    sponsorOutingNum = intValueForKey(dictionary, QStringLiteral("sponsorOutingNum"));
    joinOutingNum = intValueForKey(dictionary, QStringLiteral("joinOutingNum"));
    setGender(charValueForKey(dictionary, QStringLiteral("gender")));
    orderNum = rawText(dictionary, QStringLiteral("orderNum"));
}

std::shared_ptr<KRActivityMemberInfo> KRActivityMemberInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto member = std::make_shared<KRActivityMemberInfo>();
    member->readBriefData(data);
    member->signature = extractText(data);
    member->sponsorOutingNum = data.extractInt();
    member->joinOutingNum = data.extractInt();
    // The cast keeps the byte within 0 to 255, so 0xFF is passed on as 255 and not as -1.
    member->setGender(quint8(data.extractByte()));
    member->orderNum = extractText(data);
    return member;
}

QVariantMap KRActivityMemberInfo::encodeWithCoder() const
{
    QVariantMap archive{{kClassKey, QStringLiteral("KRActivityMemberInfo")}};
    encodeBrief(archive);
    putArchiveText(archive, QStringLiteral("signature"), signature);
    archive.insert(QStringLiteral("sponsorOutingNum"), sponsorOutingNum);
    archive.insert(QStringLiteral("joinOutingNum"), joinOutingNum);
    archive.insert(QStringLiteral("gender"), gender());
    putArchiveText(archive, QStringLiteral("orderNum"), orderNum);
    return archive;
}

void KRActivityMemberInfo::decodeWithCoder(const QVariantMap &archive)
{
    // Has to come first: it resets the base user's fields, which could undo a value set through a
    // base setter such as setGender.
    decodeBrief(archive);
    signature = archive.value(QStringLiteral("signature")).toString();
    sponsorOutingNum = archive.value(QStringLiteral("sponsorOutingNum")).toLongLong();
    joinOutingNum = archive.value(QStringLiteral("joinOutingNum")).toLongLong();
    setGender(archive.value(QStringLiteral("gender")).toInt());
    orderNum = archive.value(QStringLiteral("orderNum")).toString();
}

std::shared_ptr<KRActivityMemberInfo> KRActivityMemberInfo::initWithCoder(const QVariantMap &archive)
{
    auto member = std::make_shared<KRActivityMemberInfo>();
    member->decodeWithCoder(archive);
    return member;
}

// Needed besides the brief version, which would create a brief object and so drop the signature,
// order number and counts.
KorvaIMBaseUserInfoPtr KRActivityMemberInfo::copy() const
{
    auto copied = std::make_shared<KRActivityMemberInfo>();
    copied->copyPropertiesFromSourceObject(*this);
    return copied;
}

void KRActivityMemberInfo::copyPropertiesFromSourceObject(const KorvaIMBaseUserInfo &source)
{
    KRActivityMemberBriefInfo::copyPropertiesFromSourceObject(source);
    // A brief source has none of these fields, so copying from one refreshes the shared part and
    // leaves them as they were.
    if (const auto *member = dynamic_cast<const KRActivityMemberInfo *>(&source)) {
        signature = member->signature;
        orderNum = member->orderNum;
        sponsorOutingNum = member->sponsorOutingNum;
        joinOutingNum = member->joinOutingNum;
    }
}

// ---- KRActivityApplyInfo

std::shared_ptr<KRActivityApplyInfo> KRActivityApplyInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto apply = std::make_shared<KRActivityApplyInfo>();
    apply->getPropertiesFromDictionary(dictionary);
    return apply;
}

void KRActivityApplyInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    name = rawText(dictionary, QStringLiteral("name"));
    contactPhone = rawText(dictionary, QStringLiteral("contactPhone"));
    // Without the key the join time is left alone; converting a default of 0 would turn "not
    // given" into a date in 1970.
    if (dictionary.contains(QStringLiteral("joinTime")))
        joinTime = dateOfMilliseconds(longLongValueForKey(dictionary, QStringLiteral("joinTime")));
    insuranceType = rawText(dictionary, QStringLiteral("insuranceType"));
    insuranceNum = rawText(dictionary, QStringLiteral("insuranceNum"));
    insuranceCompany = rawText(dictionary, QStringLiteral("insuranceCompany"));
    emergencyContactName = rawText(dictionary, QStringLiteral("emergencyContactName"));
    emergencyContactPhone = rawText(dictionary, QStringLiteral("emergencyContactPhone"));
    outingMessage = rawText(dictionary, QStringLiteral("outingMessage"));
    insuranceState = charValueForKey(dictionary, QStringLiteral("insuranceState"));
    gatherSiteId = longLongValueForKey(dictionary, QStringLiteral("gatherSiteId"));
    gatherSite = rawText(dictionary, QStringLiteral("gatherSite"));
    // Kept as the plain number received, whereas joinTime is converted to a date.
    gatherTime = longLongValueForKey(dictionary, QStringLiteral("gatherTime"));
}

// Reads the fields in makeData's order. The packet holds the gather site's id but not its text or
// the gather time, so those two keep their initial values.
std::shared_ptr<KRActivityApplyInfo> KRActivityApplyInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto apply = std::make_shared<KRActivityApplyInfo>();
    apply->name = extractText(data);
    apply->contactPhone = extractText(data);
    apply->joinTime = dateOfMilliseconds(data.extractLonglong());
    apply->insuranceType = extractText(data);
    apply->insuranceNum = extractText(data);
    apply->insuranceCompany = extractText(data);
    apply->emergencyContactName = extractText(data);
    apply->emergencyContactPhone = extractText(data);
    apply->outingMessage = extractText(data);
    apply->insuranceState = data.extractByte();
    apply->gatherSiteId = data.extractLonglong();
    return apply;
}

QByteArray KRActivityApplyInfo::makeData() const
{
    KorvaneIMPackageData data;
    data.addStringData(name);
    data.addStringData(contactPhone);
    // A join time that was never set travels as 0, since the packet has no way to leave a field
    // out.
    data.addLongData(millisecondsOf(joinTime));
    data.addStringData(insuranceType);
    data.addStringData(insuranceNum);
    data.addStringData(insuranceCompany);
    data.addStringData(emergencyContactName);
    data.addStringData(emergencyContactPhone);
    data.addStringData(outingMessage);
    data.addByteData(quint8(insuranceState));
    data.addLongData(gatherSiteId);
    return data.data();
}

// ---- KRActivityMemberApplyInfo

std::shared_ptr<KRActivityMemberApplyInfo> KRActivityMemberApplyInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto entry = std::make_shared<KRActivityMemberApplyInfo>();
    // A missing or mistyped nested entry gives an empty map, so memberInfo and applyInfo are still
    // created, just without data.
    entry->memberInfo = KRActivityMemberInfo::initWithDictionary(dictionary.value(QStringLiteral("memberInfo")).toMap());
    entry->applyInfo = KRActivityApplyInfo::initWithDictionary(dictionary.value(QStringLiteral("applyInfo")).toMap());
    return entry;
}

std::shared_ptr<KRActivityMemberApplyInfo> KRActivityMemberApplyInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto entry = std::make_shared<KRActivityMemberApplyInfo>();
    // Both parts come from the same package one after the other, so the member must be read
    // completely before the sign-up details begin.
    entry->memberInfo = KRActivityMemberInfo::initByExtractingDataFromData(data);
    entry->applyInfo = KRActivityApplyInfo::initByExtractingDataFromData(data);
    return entry;
}
