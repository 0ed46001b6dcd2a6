/*
 * Carries the summary of an outing between the dictionary form, with times in milliseconds and one
 * cover key, and the archive form, with QDateTime values and the cover's URL and file id apart. It
 * also copies a summary and turns type, state and role codes into localized names. The cover is
 * held as a URL and an id, and setCoverPicUrl derives the second from the first. Code that has an
 * id of its own must therefore assign it after that call. A new field has to be added to both
 * readers, both writers and copySummaryInto.
 */
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/ArchiveWriting.h"


#include <iterator>

namespace {

// The dictionary and the archive share these keys, so changing one alters both forms and archives
// already stored no longer match.
const QString kOutingId = QStringLiteral("outingId");
const QString kOutingName = QStringLiteral("outingName");
const QString kInitiatorInfo = QStringLiteral("initiatorInfo");
const QString kStartAddress = QStringLiteral("startAddress");
const QString kStartAddressId = QStringLiteral("startAddressId");
const QString kDestination = QStringLiteral("destination");
const QString kState = QStringLiteral("state");
const QString kActivityType = QStringLiteral("type");
const QString kSourceType = QStringLiteral("sourceType");
const QString kStartTime = QStringLiteral("startTime");
const QString kEndTime = QStringLiteral("endTime");
const QString kMyRole = QStringLiteral("myRole");
const QString kMaxJoinNum = QStringLiteral("maxJoinNum");
const QString kCurrentJoinNum = QStringLiteral("currentJoinNum");
const QString kSignUpNum = QStringLiteral("signUpNum");
const QString kIsOfficial = QStringLiteral("isOfficial");
const QString kCost = QStringLiteral("cost");
const QString kCoverUrl = QStringLiteral("coverUrl");
// Used by the archive alone; the dictionary form carries the file id under kCoverUrl.
const QString kCoverPicId = QStringLiteral("ACoverPicID");
const QString kIssueTime = QStringLiteral("issueTime");
const QString kIsInsurance = QStringLiteral("isInsurance");
const QString kIsAppraise = QStringLiteral("isAppraise");
const QString kAppraiseInfo = QStringLiteral("outingAppraiseBaseInfo");

// The position is the type code: 0 is "全部", 4 is "骑行", 13 is "公益". activityTypeNameArray appends
// Geocaching as 14, so a name added here would move that code.
const char *const kTypeNames[] = {"全部", "休闲户外", "山野", "旅行", "骑行", "潜水", "自驾", "跑步",
                                  "水上运动", "技术攀登", "日常锻炼", "极限运动", "滑雪", "公益"};
// Indexed by the state code, 0 "召集中" to 6 "已关闭"; the order must not change.
const char *const kStateNames[] = {"召集中", "已开始", "报备中", "停止报名", "已结束", "已取消", "已关闭"};
// Indexed by the role code, 0 "没有任何关系" to 6 "财务".
const char *const kRoleNames[] = {"没有任何关系", "已报名", "普通成员", "留守成员", "协作成员", "发布者", "财务"};
// Kept apart from the table because it is shown as it is, without going through KRLocalizedString.
const QString kGeocaching = QStringLiteral("Geocaching");

// A time key is read only when the reply holds it; a null is no time.
QDateTime timeForKey(const QVariantMap &dictionary, const QString &key)
{
    if (!hasValueForKey(dictionary, key))
        return {};
    return activityTimeFromMilliseconds(longLongValueForKey(dictionary, key));
}

QVariantList typeList(const QList<int> &types)
{
    // Built as a QVariantList because typesFromValue accepts no other type when the value is read
    // back.
    QVariantList list;
    list.reserve(types.size());
    for (int type : types)
        list.append(type);
    return list;
}

std::optional<QList<int>> typesFromValue(const QVariant &value)
{
    // Anything but a list, a missing key included, means the types are unknown. An empty list is a
    // value of its own and comes back as an empty list.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<int> types;
    for (const QVariant &element : value.toList())
        types.append(variantIntValue(element));
    return types;
}

} // namespace

QDateTime activityTimeFromMilliseconds(qint64 milliseconds)
{
    // The UTC form fixes how the time is shown, not the instant; a screen that wants local time
    // has to convert it.
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

qint64 activityMillisecondsFromTime(const QDateTime &time)
{
    // An invalid time has no meaningful number, so callers test isValid() first.
    return time.toMSecsSinceEpoch();
}

KRActivityBaseInfoPtr KRActivityBaseInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto info = std::make_shared<KRActivityBaseInfo>();
    info->getPropertiesFromDictionary(dictionary);
    return info;
}

void KRActivityBaseInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    activityID = longLongValueForKey(dictionary, kOutingId);
    activityName = stringForKey(dictionary, kOutingName);
    // Built even without the key, so a read record always has a publisher.
    createrInfo = KRActivityMemberBriefInfo::initWithDictionary(dictionary.value(kInitiatorInfo).toMap());
    startAddress = stringForKey(dictionary, kStartAddress);
    startAddressId = stringForKey(dictionary, kStartAddressId);
    destination = stringForKey(dictionary, kDestination);
    activityState = charValueForKey(dictionary, kState);
    source = charValueForKey(dictionary, kSourceType);
    myRole = charValueForKey(dictionary, kMyRole);
    // Stays without a value when the reply has no list, so the writers can leave the key out
    // again.
    activityTypes = typesFromValue(dictionary.value(kActivityType));
    // A missing key gives an invalid time, which also clears one the record held before.
    startTime = timeForKey(dictionary, kStartTime);
    endTime = timeForKey(dictionary, kEndTime);
    issueTime = timeForKey(dictionary, kIssueTime);

    // The value may be a file id or a URL. It is tried as an id first because
    // getDictionaryWithSelf writes the id as text, and a test for a string first would take "123"
    // for a URL. An id is turned into a URL so that both cover fields are set through
    // setCoverPicUrl.
    const QVariant cover = dictionary.value(kCoverUrl);
    const qint64 coverId = variantLongLongValue(cover);
    if (coverId != 0)
        setCoverPicUrl(NSParameterHelper::urlForFileID(coverId, 0));
    else if (cover.typeId() == QMetaType::QString)
        setCoverPicUrl(cover.toString());
    else
        setCoverPicUrl({});

    memberLimit = intValueForKey(dictionary, kMaxJoinNum);
    memberJoinedCount = intValueForKey(dictionary, kCurrentJoinNum);
    signUpNum = intValueForKey(dictionary, kSignUpNum);
    insuranceStatue = intValueForKey(dictionary, kIsInsurance);
    isOfficial = boolValueForKey(dictionary, kIsOfficial);
    isAppraise = boolValueForKey(dictionary, kIsAppraise);
    activtyFee = stringForKey(dictionary, kCost);
    // Only a map replaces the appraisal; otherwise the record keeps the one it has, unlike
    // decodeWithCoder, which sets null.
    const QVariant appraise = dictionary.value(kAppraiseInfo);
    if (appraise.typeId() == QMetaType::QVariantMap)
        activityAppraiseInfo = KRAppraiseBaseInfo::initWithDictionary(appraise.toMap());
}

QVariantMap KRActivityBaseInfo::getDictionaryWithSelf() const
{
    QVariantMap dictionary;
    dictionary.insert(kOutingId, activityID);
    NSParameterHelper::zuzSetObject(dictionary, activityName, kOutingName);
    NSParameterHelper::zuzSetObject(dictionary, createrInfo ? QVariant(createrInfo->getDictionaryWithSelf()) : QVariant(),
                                    kInitiatorInfo);
    NSParameterHelper::zuzSetObject(dictionary, startAddress, kStartAddress);
    NSParameterHelper::zuzSetObject(dictionary, startAddressId, kStartAddressId);
    NSParameterHelper::zuzSetObject(dictionary, destination, kDestination);
    dictionary.insert(kState, int(activityState));
    NSParameterHelper::zuzSetObject(dictionary, activityTypes ? QVariant(typeList(*activityTypes)) : QVariant(), kActivityType);
    dictionary.insert(kSourceType, int(source));
    NSParameterHelper::zuzSetObject(dictionary, activtyFee, kCost);
    // An invalid time is left out, so a reader finds no key and no time rather than a date in
    // 1970.
    if (startTime.isValid())
        dictionary.insert(kStartTime, activityMillisecondsFromTime(startTime));
    if (endTime.isValid())
        dictionary.insert(kEndTime, activityMillisecondsFromTime(endTime));
    // A partner community's cover is its own URL; ours is the file id.
    QVariant cover;
    // For source 0 an id of 123 goes out as the text "123". With id 0 the cover stays an invalid
    // QVariant.
    if (source != 0)
        cover = m_coverPicUrl;
    else if (m_coverPicID != 0)
        cover = QString::number(m_coverPicID);
    NSParameterHelper::zuzSetObject(dictionary, cover, kCoverUrl);
    dictionary.insert(kMyRole, int(myRole));
    dictionary.insert(kMaxJoinNum, memberLimit);
    dictionary.insert(kCurrentJoinNum, memberJoinedCount);
    dictionary.insert(kSignUpNum, signUpNum);
    dictionary.insert(kIsOfficial, isOfficial);
    dictionary.insert(kIsInsurance, insuranceStatue);
    if (issueTime.isValid())
        dictionary.insert(kIssueTime, activityMillisecondsFromTime(issueTime));
    dictionary.insert(kIsAppraise, isAppraise);
    if (activityAppraiseInfo)
        dictionary.insert(kAppraiseInfo, activityAppraiseInfo->getDictionaryWithSelf());
    return dictionary;
}

KRActivityBaseInfoPtr KRActivityBaseInfo::copyWithZone() const
{
    auto copy = std::make_shared<KRActivityBaseInfo>();
    copySummaryInto(*copy);
    return copy;
}

void KRActivityBaseInfo::copyPropertiesFromSourceObject(const KRActivityBaseInfo &source)
{
    // Copying a record onto itself would derive the cover id from the URL again, losing an id
    // stored on its own, and would replace the appraisal with a new copy.
    if (&source != this)
        source.copySummaryInto(*this);
}

// copyWithZone and copyPropertiesFromSourceObject both rely on this list; a field missing from it
// is silently lost in copies.
void KRActivityBaseInfo::copySummaryInto(KRActivityBaseInfo &target) const
{
    target.activityID = activityID;
    target.activityName = activityName;
    // The publisher is shared: a change made through one record shows in the other. The appraisal
    // at the end gets a copy of its own.
    target.createrInfo = createrInfo;
    target.startAddress = startAddress;
    target.startAddressId = startAddressId;
    target.destination = destination;
    target.activityState = activityState;
    target.activityTypes = activityTypes;
    target.source = source;
    target.startTime = startTime;
    target.endTime = endTime;
    target.myRole = myRole;
    target.memberLimit = memberLimit;
    target.memberJoinedCount = memberJoinedCount;
    target.signUpNum = signUpNum;
    target.isOfficial = isOfficial;
    target.activtyFee = activtyFee;
    // The setter overwrites the id with the one found in the URL, so the source's id must be
    // assigned after it. In the other order an id that the URL does not hold would be lost.
    target.setCoverPicUrl(m_coverPicUrl);
    target.m_coverPicID = m_coverPicID;
    target.issueTime = issueTime;
    target.insuranceStatue = insuranceStatue;
    target.isAppraise = isAppraise;
    target.activityAppraiseInfo = activityAppraiseInfo ? activityAppraiseInfo->copyWithZone() : nullptr;
}

KRActivityBaseInfoPtr KRActivityBaseInfo::initWithCoder(const QVariantMap &archive)
{
    auto info = std::make_shared<KRActivityBaseInfo>();
    info->decodeWithCoder(archive);
    return info;
}

void KRActivityBaseInfo::decodeWithCoder(const QVariantMap &archive)
{
    // A key the archive lacks reads as 0, false, a null text or an invalid time, so each plain
    // field is overwritten even on a reused record.
    activityID = archive.value(kOutingId).toLongLong();
    activityName = archive.value(kOutingName).toString();
    const QVariant creater = archive.value(kInitiatorInfo);
    // Unlike the dictionary reader, this leaves the publisher null when none was archived, so code
    // using a restored record has to check createrInfo.
    createrInfo = creater.typeId() == QMetaType::QVariantMap ? KRActivityMemberBriefInfo::initWithCoder(creater.toMap())
                                                             : nullptr;
    startAddress = archive.value(kStartAddress).toString();
    startAddressId = archive.value(kStartAddressId).toString();
    destination = archive.value(kDestination).toString();
    activityState = qint8(archive.value(kState).toInt());
    activityTypes = typesFromValue(archive.value(kActivityType));
    source = qint8(archive.value(kSourceType).toInt());
    startTime = archive.value(kStartTime).toDateTime();
    endTime = archive.value(kEndTime).toDateTime();
    // As in copySummaryInto, the URL goes first and the archived id then has the last word.
    setCoverPicUrl(archive.value(kCoverUrl).toString());
    m_coverPicID = archive.value(kCoverPicId).toLongLong();
    myRole = qint8(archive.value(kMyRole).toInt());
    memberLimit = archive.value(kMaxJoinNum).toLongLong();
    memberJoinedCount = archive.value(kCurrentJoinNum).toLongLong();
    signUpNum = archive.value(kSignUpNum).toLongLong();
    isOfficial = archive.value(kIsOfficial).toBool();
    issueTime = archive.value(kIssueTime).toDateTime();
    insuranceStatue = archive.value(kIsInsurance).toLongLong();
    activtyFee = archive.value(kCost).toString();
    isAppraise = archive.value(kIsAppraise).toBool();
    const QVariant appraise = archive.value(kAppraiseInfo);
    activityAppraiseInfo = appraise.typeId() == QMetaType::QVariantMap ? KRAppraiseBaseInfo::initWithCoder(appraise.toMap())
                                                                       : nullptr;
}

QVariantMap KRActivityBaseInfo::encodeWithCoder() const
{
    QVariantMap archive;
    archive.insert(kOutingId, activityID);
    // A null text is left out and an empty one is stored, so decodeWithCoder restores the
    // difference.
    putArchiveText(archive, kOutingName, activityName);
    if (createrInfo)
        archive.insert(kInitiatorInfo, createrInfo->encodeWithCoder());
    putArchiveText(archive, kStartAddress, startAddress);
    putArchiveText(archive, kStartAddressId, startAddressId);
    putArchiveText(archive, kDestination, destination);
    archive.insert(kState, int(activityState));
    // No list and an empty list stay different: the first writes no key, the second an empty list.
    if (activityTypes)
        archive.insert(kActivityType, typeList(*activityTypes));
    archive.insert(kSourceType, int(source));
    // Stored as a QDateTime, without the step through milliseconds that the dictionary form takes.
    putArchiveTime(archive, kStartTime, startTime);
    putArchiveTime(archive, kEndTime, endTime);
    putArchiveText(archive, kCoverUrl, m_coverPicUrl);
    archive.insert(kMyRole, int(myRole));
    archive.insert(kMaxJoinNum, memberLimit);
    archive.insert(kCurrentJoinNum, memberJoinedCount);
    archive.insert(kSignUpNum, signUpNum);
    archive.insert(kIsOfficial, isOfficial);
    putArchiveTime(archive, kIssueTime, issueTime);
    // Stored beside the URL because the id may not be derivable from it.
    archive.insert(kCoverPicId, m_coverPicID);
    archive.insert(kIsInsurance, insuranceStatue);
    putArchiveText(archive, kCost, activtyFee);
    archive.insert(kIsAppraise, isAppraise);
    if (activityAppraiseInfo)
        archive.insert(kAppraiseInfo, activityAppraiseInfo->encodeWithCoder());
    return archive;
}

void KRActivityBaseInfo::setCoverPicUrl(const QString &url)
{
    // URL and id change together here; an empty URL clears both, so no id of an earlier cover
    // stays behind.
    m_coverPicUrl = url;
    m_coverPicID = url.isEmpty() ? 0 : NSParameterHelper::fileIdFromUrl(url);
}

QString KRActivityBaseInfo::urlOfCoverPicWithSpecification(qint32 specification) const
{
    // Only a file id can be asked for in a given specification. Without one the stored URL is
    // returned and the specification has no effect.
    if (m_coverPicID != 0)
        return NSParameterHelper::urlForFileID(m_coverPicID, specification);
    return m_coverPicUrl;
}

QStringList KRActivityBaseInfo::activityTypeNameArray()
{
    QStringList names;
    // Localized on each call, so the list follows the language in use at that moment.
    for (const char *name : kTypeNames)
        names.append(KRLocalizedString(QString::fromUtf8(name)));
    names.append(kGeocaching);
    return names;
}

std::optional<QString> KRActivityBaseInfo::nameWithActivityType(qint8 type)
{
    const QStringList names = activityTypeNameArray();
    // Valid codes are 0 to 14, the 14 table names plus Geocaching; -1 or 15 gives nothing.
    if (type < 0 || type >= names.size())
        return std::nullopt;
    return names.at(type);
}

std::optional<qint8> KRActivityBaseInfo::activityTypeOfName(const QString &name)
{
    // Only a name from the table gives a type; the last code is a type of its own, not a
    // catch-all for unknown texts.
    const QStringList names = activityTypeNameArray();
    // Compares with the localized names, so the text must be in the language now in use. With two
    // equal names the lower code wins.
    for (qsizetype code = 0; code < names.size(); ++code) {
        if (names.at(code) == name)
            return qint8(code);
    }
    return std::nullopt;
}

std::optional<QString> KRActivityBaseInfo::nameWithActivityState(qint8 state)
{
    // Seven states make 0 to 6 valid; a code of 7 gives nothing, and the caller decides what to
    // show.
    if (state < 0 || state >= qint8(std::size(kStateNames)))
        return std::nullopt;
    return KRLocalizedString(QString::fromUtf8(kStateNames[state]));
}

QString KRActivityBaseInfo::getPermissionName(qint8 role)
{
    // An unknown role shows the text for no relation instead of giving nothing, unlike the type
    // and state lookups, so callers have no missing case to handle.
    if (role < 0 || role >= qint8(std::size(kRoleNames)))
        role = KRActivityRoleNone;
    return KRLocalizedString(QString::fromUtf8(kRoleNames[role]));
}
