#pragma once

#include "Messaging/Services/Users/KorvaIMProfileBasicInfoProtocol.h"
#include "Platform/Store/ObjectId.h"
#include "Outings/Services/Events/KRActivitySingPoint.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class KROutdoorActivityInfo;
using KROutdoorActivityInfoPtr = std::shared_ptr<KROutdoorActivityInfo>;

// Running state of an event (activityGoingStatue).
enum KROutdoorActivityGoingState : qint8 {
    KROutdoorActivityNotStarted = 0,
    KROutdoorActivityRunning = 1,
    KROutdoorActivityEnded = 2,
};

// One event activity as one user sees it in one group: the group's track and its ordered
// sign-in points. The store of events hands these out shared (ActivityManager); a change made
// to one and saved is seen by every holder.
class KROutdoorActivityInfo : public KorvaIMProfileBasicInfoProtocol
{
public:
    KROutdoorActivityInfo() = default;

    // One element of the server's event list. The owner is the logged-in user, or 0 (no
    // account) while nobody is logged in.
    static KROutdoorActivityInfoPtr initWithDict(const QVariantMap &dictionary);
    static KROutdoorActivityInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    // Every field but mark, status, the sign-in points and the store's row.
    KROutdoorActivityInfoPtr copyWithZone() const;

    qint8 activityGoingStatue() const;
    bool hasSignedPoint() const;
    // "name-group" when the event has a group name, else the name.
    QString displayNameWithGroup() const;

    // The owner as stored: 0 for an event stored while nobody was logged in. Such an event is
    // listed for whoever is logged in, and stays unowned in the store until the user agrees to
    // take it into the account (ActivityManager).
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId) { m_userId = userId; }

    // The profile interface (an event can stand where a user or team is shown).
    qint64 ID() const override { return activityID; }
    qint64 picID() const override { return m_picID; }
    void setPicID(qint64 picId) override { m_picID = picId; }
    QString displayName() const override { return name; }
    QImage placeHolderImage() const override { return {}; }

    qint64 activityID = 0;
    QString name;
    QDateTime startTime;
    QDateTime endTime;
    quint64 mark = 0;
    quint64 status = 0; // 0, or 4 once the watcher showed the start alert
    QString subGroup;   // the user's group's name
    QList<KRActivitySingPointPtr> signPoints; // route order; the last is the final point
    bool isVolunteer = false;
    qint64 trackId = 0;
    qint32 mileage = 0; // metres
    qint64 activityUpdateTime = 0; // the server's change stamp, compared as a number
    qint64 groupId = 0;            // 0: a registration without a group
    qint8 autoSign = 0;            // non-zero: this phone never signs in by position
    qint64 deadlineHours = 0;
    QString teamNumber; // null: none
    QString teamName;
    QString personalNumber;
    qint64 eventType = 0; // 1 an individual entry, else a team entry
    std::optional<platform::ObjectId> storeID; // the store's row; set by the store only
    QUrl trackStoreIDUrl; // the store URI of the group's track on the device

private:
    qint64 m_picID = 0;
    qint64 m_userId = 0;
};

Q_DECLARE_METATYPE(KROutdoorActivityInfoPtr)
