#include "Outings/Services/Records/KRActivitySubRecords.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/NSParameterHelper.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

namespace {

const QString kFeeDetail = QStringLiteral("feeDetail");
const QString kUpdateUser = QStringLiteral("updateUser");
const QString kUpdateTime = QStringLiteral("updateTime");

const QString kTrackId = QStringLiteral("trackId");
const QString kTrackCoverId = QStringLiteral("trackCoverId");
const QString kTrackName = QStringLiteral("trackName");
const QString kElapsedTime = QStringLiteral("elapsedTime");
const QString kTotalDistance = QStringLiteral("totalDistance");
const QString kHisPointNum = QStringLiteral("hisPointNum");

const QString kSiteId = QStringLiteral("id");
const QString kSiteName = QStringLiteral("name");
const QString kSiteLat = QStringLiteral("lat");
const QString kSiteLon = QStringLiteral("lon");
const QString kSiteTime = QStringLiteral("time");

} // namespace

// ---- KRActivityFeeInfo

KRActivityFeeInfoPtr KRActivityFeeInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto fee = std::make_shared<KRActivityFeeInfo>();
    fee->getPropertiesFromDictionary(dictionary);
    return fee;
}

void KRActivityFeeInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    feeDetail = stringForKey(dictionary, kFeeDetail);
    const QVariant user = dictionary.value(kUpdateUser);
    if (user.typeId() == QMetaType::QVariantMap)
        updateUser = KorvaIMBaseUserInfo::initWithDictionary(user.toMap());
    updateTime = longLongValueForKey(dictionary, kUpdateTime);
}

QVariantMap KRActivityFeeInfo::getDictionaryWithSelf() const
{
    QVariantMap dictionary;
    NSParameterHelper::zuzSetObject(dictionary, feeDetail, kFeeDetail);
    if (updateUser)
        dictionary.insert(kUpdateUser, updateUser->dictionary());
    if (updateTime != 0)
        dictionary.insert(kUpdateTime, updateTime);
    return dictionary;
}

KRActivityFeeInfoPtr KRActivityFeeInfo::copyWithZone() const
{
    KRActivityFeeInfoPtr copy = initWithDictionary(getDictionaryWithSelf());
    // The dictionary's null would come back as no text; an empty bill stays empty.
    if (copy->feeDetail.isNull() && !feeDetail.isNull())
        copy->feeDetail = feeDetail;
    return copy;
}

KRActivityFeeInfoPtr KRActivityFeeInfo::initWithCoder(const QVariantMap &archive)
{
    auto fee = std::make_shared<KRActivityFeeInfo>();
    fee->feeDetail = archive.value(kFeeDetail).toString();
    const QVariant user = archive.value(kUpdateUser);
    if (user.typeId() == QMetaType::QVariantMap)
        fee->updateUser = KorvaIMBaseUserInfo::userFromArchive(user.toMap());
    fee->updateTime = archive.value(kUpdateTime).toLongLong();
    return fee;
}

QVariantMap KRActivityFeeInfo::encodeWithCoder() const
{
    QVariantMap archive;
    if (!feeDetail.isNull())
        archive.insert(kFeeDetail, feeDetail);
    if (updateUser)
        archive.insert(kUpdateUser, updateUser->encodeWithCoder());
    if (updateTime != 0)
        archive.insert(kUpdateTime, updateTime);
    return archive;
}

// ---- KRActivityTrackInfo

KRActivityTrackInfoPtr KRActivityTrackInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto track = std::make_shared<KRActivityTrackInfo>();
    track->getPropertiesFromDictionary(dictionary);
    return track;
}

void KRActivityTrackInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    trackID = longLongValueForKey(dictionary, kTrackId);
    picID = longLongValueForKey(dictionary, kTrackCoverId);
    trackName = stringForKey(dictionary, kTrackName);
    totalTime = doubleValueForKey(dictionary, kElapsedTime);
    totalMileage = doubleValueForKey(dictionary, kTotalDistance);
    pointNum = longLongValueForKey(dictionary, kHisPointNum);
}

QVariantMap KRActivityTrackInfo::getDictionaryWithSelf() const
{
    QVariantMap dictionary{{kTrackId, trackID},
                           {kTrackCoverId, picID},
                           {kElapsedTime, totalTime},
                           {kTotalDistance, totalMileage},
                           {kHisPointNum, pointNum}};
    NSParameterHelper::zuzSetObject(dictionary, trackName, kTrackName);
    return dictionary;
}

KRActivityTrackInfoPtr KRActivityTrackInfo::initWithCoder(const QVariantMap &archive)
{
    auto track = std::make_shared<KRActivityTrackInfo>();
    track->trackID = archive.value(kTrackId).toLongLong();
    track->picID = archive.value(kTrackCoverId).toLongLong();
    track->trackName = archive.value(kTrackName).toString();
    track->totalTime = archive.value(kElapsedTime).toDouble();
    track->totalMileage = archive.value(kTotalDistance).toDouble();
    track->pointNum = archive.value(kHisPointNum).toLongLong();
    return track;
}

QVariantMap KRActivityTrackInfo::encodeWithCoder() const
{
    QVariantMap archive{{kTrackId, trackID},
                        {kTrackCoverId, picID},
                        {kElapsedTime, totalTime},
                        {kTotalDistance, totalMileage},
                        {kHisPointNum, pointNum}};
    if (!trackName.isNull())
        archive.insert(kTrackName, trackName);
    return archive;
}

KRActivityTrackInfoPtr KRActivityTrackInfo::initWithTrackInfo(const KorvaTrackInfo &source)
{
    auto track = std::make_shared<KRActivityTrackInfo>();
    track->trackID = source.trackId();
    track->picID = CloudTrackInfo::thumbnail(source);
    track->trackName = source.trackName();
    track->totalTime = source.totalTime();
    track->totalMileage = source.totalMileage();
    track->pointNum = qint64(source.markPointCount());
    return track;
}

// ---- KRActivityGatherSite

KRActivityGatherSitePtr KRActivityGatherSite::initWithDictionary(const QVariantMap &dictionary)
{
    auto site = std::make_shared<KRActivityGatherSite>();
    site->getPropertiesFromDictionary(dictionary);
    return site;
}

void KRActivityGatherSite::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    siteId = longLongValueForKey(dictionary, kSiteId);
    name = stringForKey(dictionary, kSiteName);
    lat = doubleValueForKey(dictionary, kSiteLat);
    lon = doubleValueForKey(dictionary, kSiteLon);
    time = longLongValueForKey(dictionary, kSiteTime);
}

QVariantMap KRActivityGatherSite::getDictionaryWithSelf() const
{
    QVariantMap dictionary{{kSiteId, siteId}, {kSiteLat, lat}, {kSiteLon, lon}, {kSiteTime, time}};
    NSParameterHelper::zuzSetObject(dictionary, name, kSiteName);
    return dictionary;
}

KRActivityGatherSitePtr KRActivityGatherSite::copyWithZone() const
{
    auto copy = std::make_shared<KRActivityGatherSite>();
    copy->copyPropertiesFromSourceObject(*this);
    return copy;
}

void KRActivityGatherSite::copyPropertiesFromSourceObject(const KRActivityGatherSite &source)
{
    siteId = source.siteId;
    name = source.name;
    lat = source.lat;
    lon = source.lon;
    time = source.time;
}

KRActivityGatherSitePtr KRActivityGatherSite::initWithCoder(const QVariantMap &archive)
{
    auto site = std::make_shared<KRActivityGatherSite>();
    site->siteId = archive.value(kSiteId).toLongLong();
    site->name = archive.value(kSiteName).toString();
    site->lat = archive.value(kSiteLat).toDouble();
    site->lon = archive.value(kSiteLon).toDouble();
    site->time = archive.value(kSiteTime).toLongLong();
    return site;
}

QVariantMap KRActivityGatherSite::encodeWithCoder() const
{
    QVariantMap archive{{kSiteId, siteId}, {kSiteLat, lat}, {kSiteLon, lon}, {kSiteTime, time}};
    if (!name.isNull())
        archive.insert(kSiteName, name);
    return archive;
}

QDateTime KRActivityGatherSite::gatherTime() const
{
    return activityTimeFromMilliseconds(time);
}

bool KRActivityGatherSite::isEqualTo(const KRActivityGatherSite *other) const
{
    // A site without a name stands for no place, so it matches none.
    if (!other || name.isNull() || other->name.isNull())
        return false;
    return siteId == other->siteId && name == other->name && lat == other->lat && lon == other->lon
           && time == other->time;
}
