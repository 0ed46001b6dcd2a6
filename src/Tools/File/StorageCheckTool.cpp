#include "Tools/File/StorageCheckTool.h"

#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"

StorageCheckTool &StorageCheckTool::sharedInstance()
{
    return platform::Shared<StorageCheckTool>::instance();
}

qint64 StorageCheckTool::freeDiskSpaceInBytes() const
{
    return platform::DeviceModel::freeDiskSpace().value_or(-1);
}

bool StorageCheckTool::isDiskSpacePoor(qint64 freeBytes)
{
    return freeBytes >= 0 && freeBytes <= kLowFreeSpaceBytes;
}

StorageCheckTool::DownloadSpace StorageCheckTool::spaceForMapDownload(qint64 neededBytes) const
{
    const qint64 free = freeDiskSpaceInBytes();
    if (free < 0)
        return DownloadSpace::Unknown;
    return neededBytes < free ? DownloadSpace::Enough : DownloadSpace::TooLittle;
}

StorageCheckTool::DownloadSpace StorageCheckTool::spaceForTerrainDownload(qint64 neededBytes) const
{
    const qint64 free = freeDiskSpaceInBytes();
    if (free < 0)
        return DownloadSpace::Unknown;
    return neededBytes <= free ? DownloadSpace::Enough : DownloadSpace::TooLittle;
}

QString StorageCheckTool::unknownFreeSpaceWarning()
{
    return KRLocalizedString(QStringLiteral("无法读取手机可用存储空间，请确认空间足够后再下载"));
}
