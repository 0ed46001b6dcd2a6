#pragma once

#include "Platform/Store/ObjectId.h"

#include <QDateTime>
#include <QVariantMap>

#include <memory>

// The experience type codes the server knows; each writer decides its own amount and cap.
namespace ExperienceType {
constexpr qint64 kAppOpened = 1;          // once a day, logged in
constexpr qint64 kAppShare = 7;           // the me page shares the application
constexpr qint64 kNewTrack = 1001;        // a recorded track of 1000 m or more
constexpr qint64 kTrackMarks = 1002;      // subType 0 no attachment, 1 photo or voice, 2 video
constexpr qint64 kNewInterestPoint = 1003;
constexpr qint64 kTrackBackup = 1004;
constexpr qint64 kTrackDownload = 1008;   // targetId = the track's server id
constexpr qint64 kTrackShare = 1015;
constexpr qint64 kChatMessage = 2005;
constexpr qint64 kTeamShare = 2006;
constexpr qint64 kFeedPost = 3001;
constexpr qint64 kFeedShare = 3006;
constexpr qint64 kOutingShare = 4010;
} // namespace ExperienceType

// One grant of experience points. A new record has every number 0, isUpload false and no
// time; storeID is set by every save and every read from the store and is never uploaded.
class ExperiInfo
{
public:
    qint64 type = 0;
    QDateTime time;
    qint64 value = 0;
    qint64 subType = 0;
    bool isUpload = false;
    qint64 targetId = 0;
    qint64 userId = 0;
    platform::ObjectId storeID;

    // The upload's form: "type", "time" (ms since 1970, fraction cut off), "value",
    // "subType", "targetId".
    QVariantMap getDictionaryWithSelf() const;
    // The share platform number of the share layer to the record's subType; -1 for a number
    // that is no share target.
    static qint64 subTypeOfExpreienceWithUMSocialPlatformType(qint64 platformType);
};

using ExperiInfoPtr = std::shared_ptr<ExperiInfo>;
