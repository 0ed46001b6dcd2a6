/*
 * Turns feedback messages into request parameters and reads entries of the server's history back
 * into records. Picture ids travel as one comma-separated text but live in the record as a list.
 * Optional texts are left out of the request when empty, while the numeric fields are sent even
 * when zero. The same ids also yield image records sized from the screen width.
 */
#include "Feedback/Services/Feedback/FeedBackInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Network/InternetReachability.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Device/AdvertisingIdentifier.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Localization.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <cmath>

namespace {

// 0 stands for nobody: logged out, or logged in with no user record at hand.
qint64 feedBackInfoLoggedInUserId()
{
    if (!AccountManager::hasLoggedIn())
        return 0;
    const auto user = AccountManager::loggedInUserInfo();
    return user ? user->uid : 0;
}

void feedBackInfoSetIfPresent(QVariantMap &parameters, const QString &value, const QString &key)
{
    if (!value.isEmpty())
        parameters.insert(key, value);
}

} // namespace

// ---- attachment info

std::shared_ptr<FeedBackAttachInfo> FeedBackAttachInfo::current()
{
    auto info = std::make_shared<FeedBackAttachInfo>();
    info->productType = 0;
    info->productVer = QCoreApplication::applicationVersion();
    info->imei = platform::AdvertisingIdentifier::advertisingIdentifier();
    info->sdkLevel = QSysInfo::productVersion();
    info->deviceName = platform::DeviceModel::deviceString();
    info->netType = netTypeText(InternetReachability().currentReachabilityStatus());
    return info;
}

QString FeedBackAttachInfo::netTypeText(int reachabilityStatus)
{
    switch (reachabilityStatus) {
    case InternetReachability::ReachableViaWiFi: return KRLocalizedString(QStringLiteral("wifi网络"));
    case InternetReachability::ReachableViaWWAN: return KRLocalizedString(QStringLiteral("手机网络"));
    // A status other than the two above, even one unknown here, reads as no network.
    default: break;
    }
    return KRLocalizedString(QStringLiteral("无网络"));
}

// ---- record

void FeedBackInfo::setMutDictionary(QVariantMap &parameters) const
{
    // A record without device details still sends productType, as 0; its other device keys are
    // left out.
    parameters.insert(QStringLiteral("productType"), attachInfo ? int(attachInfo->productType) : 0);
    if (attachInfo)
        feedBackInfoSetIfPresent(parameters, attachInfo->productVer, QStringLiteral("productVer"));
    parameters.insert(QStringLiteral("userId"), userID);
    if (attachInfo) {
        feedBackInfoSetIfPresent(parameters, attachInfo->imsi, QStringLiteral("imsi"));
        feedBackInfoSetIfPresent(parameters, attachInfo->imei, QStringLiteral("imei"));
        feedBackInfoSetIfPresent(parameters, attachInfo->sdkLevel, QStringLiteral("sdkLevel"));
        feedBackInfoSetIfPresent(parameters, attachInfo->deviceName, QStringLiteral("deviceName"));
        feedBackInfoSetIfPresent(parameters, attachInfo->netType, QStringLiteral("netType"));
    }
    parameters.insert(QStringLiteral("errorTime"), errorTime);
    feedBackInfoSetIfPresent(parameters, getAttachIDsString(), QStringLiteral("attachIds"));
    parameters.insert(QStringLiteral("bugType"), bugType);
    parameters.insert(QStringLiteral("msgType"), msgType);
}

QString FeedBackInfo::getAttachIDsString() const
{
    return picIDs.join(QLatin1Char(','));
}

// Overwrites the fields the server knows and leaves attachInfo, unSubmitFiles and the store id as
// they were. The user comes from the login, not from the entry, so history read while logged out
// gets user 0.
void FeedBackInfo::getPropertiesFromDictionary(const QVariantMap &entry)
{
    userID = feedBackInfoLoggedInUserId();
    uploadStatus = FeedBackUploadSubmitted;
    feedBackID = longLongValueForKey(entry, QStringLiteral("id"));
    errorTime = intValueForKey(entry, QStringLiteral("errorTime"));
    // Cleared even when the entry has no attachIds, so a reused record does not keep old pictures.
    // For "12, 15," the split drops the empty last part and trimming gives "12" and "15".
    picIDs.clear();
    if (entry.contains(QStringLiteral("attachIds"))) {
        const QStringList ids = stringForKey(entry, QStringLiteral("attachIds")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &id : ids)
            picIDs.append(id.trimmed());
    }
    bugType = intValueForKey(entry, QStringLiteral("bugType"));
    msgType = intValueForKey(entry, QStringLiteral("msgType"));
    reportType = intValueForKey(entry, QStringLiteral("reportType"));
    content = stringForKey(entry, QStringLiteral("content"));
    // Milliseconds on the wire; the part below a second is dropped.
    creatTime = QDateTime::fromSecsSinceEpoch(longLongValueForKey(entry, QStringLiteral("createTime")) / 1000, Qt::UTC);
}

// Builds new objects on each call, in the order of picIDs, so a caller's changes to them do not
// reach the record.
QList<KorvaFileDtoPtr> FeedBackInfo::fileInfos(double screenWidth) const
{
    // Truncation keeps three squares within the width less 36: 375 gives 113, and 320 gives 94
    // rather than 94.67.
    const qint64 side = qint64(std::trunc((screenWidth - 6 - 30) / 3));
    QList<KorvaFileDtoPtr> files;
    for (const QString &id : picIDs) {
        auto dto = std::make_shared<KorvaFileDto>();
        // The record form carries the id, so the Dto reads it from there.
        dto->decode(KorvaFileInfo::initWithFileId(textLongLongValue(id), 0)->encode());
        dto->setWidth(side);
        dto->setHeight(side);
        files.append(dto);
    }
    return files;
}
