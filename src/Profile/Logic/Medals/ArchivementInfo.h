#pragma once

#include "Platform/Store/ObjectId.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>

// A medal's state as the server sends it; the device only mirrors it, except after a lighting
// it made itself.
namespace ArchivementStatus {
constexpr qint64 kNotMet = 0;
constexpr qint64 kReady = 1; // may be lit
constexpr qint64 kLighted = 2;
} // namespace ArchivementStatus

// One medal of one user's list. The medal id and the user id together are the key: records of
// several users live side by side in the logged-in user's store.
class ArchivementInfo
{
public:
    qint64 archiveID = 0;
    QString name;
    QString desc;
    qint64 picId = 0;
    qint64 illuminePicId = 0;
    qint64 status = ArchivementStatus::kNotMet;
    QDateTime time; // when lit; the epoch itself means none
    double per = 0;
    QString actionUrl;
    double degreeOfDifficulty = 0;
    qint64 sortNum = 0;
    qint64 groupID = 0;
    QString groupName;
    qint64 groupNum = 0; // the group's position in the pavilion, from 1
    qint64 userId = 0;
    platform::ObjectId storeID;

    bool isLighted() const { return status == ArchivementStatus::kLighted; }

    // The stored record of the medal and user when there is one, else an empty one; then each
    // key present in the dictionary replaces its field (absent keys keep what was stored).
    // The group fields are the caller's.
    static std::shared_ptr<ArchivementInfo> initWithDictionary(const QVariantMap &dictionary, qint64 userId);
    // The reply's milliseconds since 1970.
    static QDateTime timeFromMilliseconds(const QVariant &milliseconds);
};

using ArchivementInfoPtr = std::shared_ptr<ArchivementInfo>;
