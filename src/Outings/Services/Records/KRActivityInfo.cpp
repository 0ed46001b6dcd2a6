#include "Outings/Services/Records/KRActivityInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/NSParameterHelper.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/ArchiveWriting.h"

namespace {

const QString kTrackInfos = QStringLiteral("outingTrackInfos");
const QString kMemberList = QStringLiteral("outingMemberList");
const QString kEndApplyTime = QStringLiteral("endApplyTime");
const QString kGatherSite = QStringLiteral("gatherSite");
const QString kGatherSiteLat = QStringLiteral("gatherSiteLat");
const QString kGatherSiteLon = QStringLiteral("gatherSiteLon");
const QString kGatherTime = QStringLiteral("gatherTime");
const QString kSites = QStringLiteral("sites");
const QString kSponsorOutingNum = QStringLiteral("sponsorOutingNum");
const QString kCommentNum = QStringLiteral("commentNum");
const QString kZanNum = QStringLiteral("zanNum");
const QString kIsZan = QStringLiteral("isZan");
const QString kZteamId = QStringLiteral("zteamId");
const QString kOutingLines = QStringLiteral("outingLines");
const QString kFeeInfo = QStringLiteral("feeInfo");
const QString kGuideAppraise = QStringLiteral("guideAppraiseBaseInfo");
const QString kLatitude = QStringLiteral("latitude");
const QString kLongitude = QStringLiteral("longitude");

// Gather times of a second or less after 1970 are the server's placeholder for none.
constexpr qint64 kNoGatherTimeLimit = 1000;

// Each dictionary element of a list as a record; a missing or null list gives none.
template <class Record>
QList<std::shared_ptr<Record>> recordsFromList(const QVariant &value,
                                               std::shared_ptr<Record> (*make)(const QVariantMap &))
{
    QList<std::shared_ptr<Record>> records;
    if (value.typeId() != QMetaType::QVariantList)
        return records;
    for (const QVariant &element : value.toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            records.append(make(element.toMap()));
    }
    return records;
}

template <class Record, class Write>
QVariantList listOf(const QList<std::shared_ptr<Record>> &records, Write write)
{
    QVariantList list;
    list.reserve(records.size());
    for (const auto &record : records)
        list.append(write(*record));
    return list;
}

} // namespace

KRActivityInfoPtr KRActivityInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto info = std::make_shared<KRActivityInfo>();
    info->getPropertiesFromDictionary(dictionary);
    return info;
}

void KRActivityInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    KRActivityBaseInfo::getPropertiesFromDictionary(dictionary);
    trackInfos = recordsFromList<KRActivityTrackInfo>(dictionary.value(kTrackInfos), &KRActivityTrackInfo::initWithDictionary);
    frontMembers = recordsFromList<KRActivityMemberBriefInfo>(dictionary.value(kMemberList),
                                                              &KRActivityMemberBriefInfo::initWithDictionary);
    endApplyTime = hasValueForKey(dictionary, kEndApplyTime)
                       ? activityTimeFromMilliseconds(longLongValueForKey(dictionary, kEndApplyTime))
                       : QDateTime();
    gatherSite = stringForKey(dictionary, kGatherSite);
    coordinate = {doubleValueForKey(dictionary, kGatherSiteLat), doubleValueForKey(dictionary, kGatherSiteLon)};
    const qint64 gatherMilliseconds = longLongValueForKey(dictionary, kGatherTime);
    gatherTime = gatherMilliseconds > kNoGatherTimeLimit ? activityTimeFromMilliseconds(gatherMilliseconds) : QDateTime();
    // A reply without sites keeps the ones the record has; a null clears them.
    if (dictionary.contains(kSites))
        gatherSites = recordsFromList<KRActivityGatherSite>(dictionary.value(kSites), &KRActivityGatherSite::initWithDictionary);
    activityNumForCeater = intValueForKey(dictionary, kSponsorOutingNum);
    commentNum = intValueForKey(dictionary, kCommentNum);
    priseNum = intValueForKey(dictionary, kZanNum);
    everPrised = boolValueForKey(dictionary, kIsZan);
    zteamId = longLongValueForKey(dictionary, kZteamId);
    detailsDescription = stringForKey(dictionary, kOutingLines);
    const QVariant fee = dictionary.value(kFeeInfo);
    if (fee.typeId() == QMetaType::QVariantMap)
        activityFeeInfo = KRActivityFeeInfo::initWithDictionary(fee.toMap());
    const QVariant guide = dictionary.value(kGuideAppraise);
    if (guide.typeId() == QMetaType::QVariantMap)
        guideAppraiseBaseInfo = KRAppraiseBaseInfo::initWithDictionary(guide.toMap());
}

QVariantMap KRActivityInfo::getDictionaryWithSelf() const
{
    QVariantMap dictionary = KRActivityBaseInfo::getDictionaryWithSelf();
    dictionary.insert(kTrackInfos, listOf(trackInfos, [](const KRActivityTrackInfo &t) { return t.getDictionaryWithSelf(); }));
    if (endApplyTime.isValid())
        dictionary.insert(kEndApplyTime, activityMillisecondsFromTime(endApplyTime));
    NSParameterHelper::zuzSetObject(dictionary, gatherSite, kGatherSite);
    if (!gatherSites.isEmpty())
        dictionary.insert(kSites, listOf(gatherSites, [](const KRActivityGatherSite &s) { return s.getDictionaryWithSelf(); }));
    if (coordinate.latitude != 0 || coordinate.longitude != 0) {
        dictionary.insert(kGatherSiteLat, coordinate.latitude);
        dictionary.insert(kGatherSiteLon, coordinate.longitude);
    }
    if (gatherTime.isValid())
        dictionary.insert(kGatherTime, activityMillisecondsFromTime(gatherTime));
    dictionary.insert(kSponsorOutingNum, activityNumForCeater);
    dictionary.insert(kCommentNum, commentNum);
    dictionary.insert(kZanNum, priseNum);
    dictionary.insert(kIsZan, everPrised);
    dictionary.insert(kZteamId, zteamId);
    NSParameterHelper::zuzSetObject(dictionary, detailsDescription, kOutingLines);
    if (activityFeeInfo)
        dictionary.insert(kFeeInfo, activityFeeInfo->getDictionaryWithSelf());
    if (guideAppraiseBaseInfo)
        dictionary.insert(kGuideAppraise, guideAppraiseBaseInfo->getDictionaryWithSelf());
    return dictionary;
}

KRActivityBaseInfoPtr KRActivityInfo::copyWithZone() const
{
    auto copy = std::make_shared<KRActivityInfo>();
    copySummaryInto(*copy);
    copy->copyDetailFrom(*this);
    return copy;
}

void KRActivityInfo::copyPropertiesFromSourceObject(const KRActivityBaseInfo &source)
{
    if (&source == this)
        return;
    KRActivityBaseInfo::copyPropertiesFromSourceObject(source);
    if (const auto *detail = dynamic_cast<const KRActivityInfo *>(&source))
        copyDetailFrom(*detail);
}

void KRActivityInfo::copyDetailFrom(const KRActivityInfo &source)
{
    trackInfos = source.trackInfos;
    frontMembers = source.frontMembers;
    endApplyTime = source.endApplyTime;
    gatherSite = source.gatherSite;
    coordinate = source.coordinate;
    gatherTime = source.gatherTime;
    // Sites are edited in place by the publishing form, so a copy has its own.
    gatherSites.clear();
    for (const KRActivityGatherSitePtr &site : source.gatherSites)
        gatherSites.append(site->copyWithZone());
    activityNumForCeater = source.activityNumForCeater;
    commentNum = source.commentNum;
    priseNum = source.priseNum;
    everPrised = source.everPrised;
    zteamId = source.zteamId;
    detailsDescription = source.detailsDescription;
    activityFeeInfo = source.activityFeeInfo ? source.activityFeeInfo->copyWithZone() : nullptr;
    guideAppraiseBaseInfo = source.guideAppraiseBaseInfo ? source.guideAppraiseBaseInfo->copyWithZone() : nullptr;
}

KRActivityInfoPtr KRActivityInfo::initWithCoder(const QVariantMap &archive)
{
    auto info = std::make_shared<KRActivityInfo>();
    info->decodeWithCoder(archive);
    return info;
}

void KRActivityInfo::decodeWithCoder(const QVariantMap &archive)
{
    KRActivityBaseInfo::decodeWithCoder(archive);
    trackInfos = recordsFromList<KRActivityTrackInfo>(archive.value(kTrackInfos), &KRActivityTrackInfo::initWithCoder);
    frontMembers = recordsFromList<KRActivityMemberBriefInfo>(archive.value(kMemberList),
                                                              &KRActivityMemberBriefInfo::initWithCoder);
    endApplyTime = archive.value(kEndApplyTime).toDateTime();
    gatherSite = archive.value(kGatherSite).toString();
    gatherTime = archive.value(kGatherTime).toDateTime();
    gatherSites = recordsFromList<KRActivityGatherSite>(archive.value(kSites), &KRActivityGatherSite::initWithCoder);
    detailsDescription = archive.value(kOutingLines).toString();
    const QVariant fee = archive.value(kFeeInfo);
    activityFeeInfo = fee.typeId() == QMetaType::QVariantMap ? KRActivityFeeInfo::initWithCoder(fee.toMap()) : nullptr;
    const QVariant guide = archive.value(kGuideAppraise);
    guideAppraiseBaseInfo = guide.typeId() == QMetaType::QVariantMap ? KRAppraiseBaseInfo::initWithCoder(guide.toMap())
                                                                     : nullptr;
    coordinate = {archive.value(kLatitude).toDouble(), archive.value(kLongitude).toDouble()};
    activityNumForCeater = archive.value(kSponsorOutingNum).toLongLong();
    commentNum = archive.value(kCommentNum).toLongLong();
    priseNum = archive.value(kZanNum).toLongLong();
    everPrised = archive.value(kIsZan).toBool();
    zteamId = archive.value(kZteamId).toLongLong();
}

QVariantMap KRActivityInfo::encodeWithCoder() const
{
    QVariantMap archive = KRActivityBaseInfo::encodeWithCoder();
    if (!trackInfos.isEmpty())
        archive.insert(kTrackInfos, listOf(trackInfos, [](const KRActivityTrackInfo &t) { return t.encodeWithCoder(); }));
    if (!frontMembers.isEmpty())
        archive.insert(kMemberList, listOf(frontMembers, [](const KRActivityMemberBriefInfo &m) { return m.encodeWithCoder(); }));
    putArchiveTime(archive, kEndApplyTime, endApplyTime);
    putArchiveText(archive, kGatherSite, gatherSite);
    putArchiveTime(archive, kGatherTime, gatherTime);
    if (!gatherSites.isEmpty())
        archive.insert(kSites, listOf(gatherSites, [](const KRActivityGatherSite &s) { return s.encodeWithCoder(); }));
    putArchiveText(archive, kOutingLines, detailsDescription);
    if (activityFeeInfo)
        archive.insert(kFeeInfo, activityFeeInfo->encodeWithCoder());
    if (guideAppraiseBaseInfo)
        archive.insert(kGuideAppraise, guideAppraiseBaseInfo->encodeWithCoder());
    archive.insert(kLatitude, coordinate.latitude);
    archive.insert(kLongitude, coordinate.longitude);
    archive.insert(kSponsorOutingNum, activityNumForCeater);
    archive.insert(kCommentNum, commentNum);
    archive.insert(kZanNum, priseNum);
    archive.insert(kIsZan, everPrised);
    archive.insert(kZteamId, zteamId);
    return archive;
}
