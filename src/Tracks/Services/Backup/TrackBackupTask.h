#pragma once

#include "Base/Tasks/LongTask.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

// One track's backup, already handed to the backup queue, as a long task for the screen that
// started it: "开始备份" until it runs, then "备份中" with the share of its files on the
// server; done when the track is backed up, failed with "云备份失败!", cancelled when its
// backup is removed or paused. The user may cancel, as the list's "取消备份" does: the queue
// drops the backup and stops its upload, and the track's stored state goes back to not
// backed up.
class TrackBackupTask
{
public:
    static LongTaskPtr follow(const KorvaTrackInfoPtr &info);
};
