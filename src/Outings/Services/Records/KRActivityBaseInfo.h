#pragma once

#include "Platform/Store/ObjectId.h"
#include "Outings/Services/Records/KRAppraiseInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class KRActivityMemberBriefInfo;
using KRActivityMemberBriefInfoPtr = std::shared_ptr<KRActivityMemberBriefInfo>;
class KRActivityBaseInfo;
using KRActivityBaseInfoPtr = std::shared_ptr<KRActivityBaseInfo>;

// Outing states (activityState).
enum KRActivityState : qint8 {
    KRActivityStateRecruiting = 0,
    KRActivityStateStarted = 1,
    KRActivityStateFiling = 2,
    KRActivityStateSignUpStopped = 3,
    KRActivityStateEnded = 4,
    KRActivityStateCancelled = 5,
    KRActivityStateClosed = 6,
};

// The logged-in user's role in an outing (myRole, and a member's memberRole).
enum KRActivityRole : qint8 {
    KRActivityRoleNone = 0,
    KRActivityRoleApplied = 1,
    KRActivityRoleMember = 2,
    KRActivityRoleStayBehind = 3,
    KRActivityRoleStaff = 4,
    KRActivityRolePublisher = 5,
    KRActivityRoleFinance = 6,
};

// Free-insurance states (insuranceStatue).
enum KRActivityInsuranceState : qint64 {
    KRActivityInsuranceNone = 0,
    KRActivityInsuranceReviewing = 1,
    KRActivityInsuranceGranted = 2,
};

// One outing as lists, cards, messages and the outing store show it. Its dictionary form
// (with the detail record's additions) is the system's outing format; times are milliseconds
// there, and texts and lists are written as null when missing or empty.
class KRActivityBaseInfo
{
public:
    KRActivityBaseInfo() = default;
    virtual ~KRActivityBaseInfo() = default;

    // A missing dictionary gives an empty record with an empty publisher.
    static KRActivityBaseInfoPtr initWithDictionary(const QVariantMap &dictionary);
    virtual void getPropertiesFromDictionary(const QVariantMap &dictionary);
    virtual QVariantMap getDictionaryWithSelf() const;

    // A new record of the receiver's class; the publisher record is shared with the copy.
    virtual KRActivityBaseInfoPtr copyWithZone() const;
    // Copies the summary fields of any summary or detail record; storeID stays.
    virtual void copyPropertiesFromSourceObject(const KRActivityBaseInfo &source);

    static KRActivityBaseInfoPtr initWithCoder(const QVariantMap &archive);
    virtual void decodeWithCoder(const QVariantMap &archive);
    virtual QVariantMap encodeWithCoder() const;

    // Stores the URL and takes the cover file id the file server encoded in it (0 for none).
    void setCoverPicUrl(const QString &url);
    QString coverPicUrl() const { return m_coverPicUrl; }
    qint64 coverPicID() const { return m_coverPicID; }
    // The file server's URL of the cover in that size; the stored URL when there is no file id.
    QString urlOfCoverPicWithSpecification(qint32 specification) const;

    // The 15 type names in code order; "Geocaching" is never translated.
    static QStringList activityTypeNameArray();
    // None for a code outside 0 to 14.
    static std::optional<QString> nameWithActivityType(qint8 type);
    // None for a text that names no type.
    static std::optional<qint8> activityTypeOfName(const QString &name);
    // None for a state outside 0 to 6.
    static std::optional<QString> nameWithActivityState(qint8 state);
    // A role outside 0 to 6 is named as no relation.
    static QString getPermissionName(qint8 role);

    qint64 activityID = 0; // 0 until the server gave one
    QString activityName;
    KRActivityMemberBriefInfoPtr createrInfo;
    QString startAddress;   // province-city names joined by "-"
    QString startAddressId; // province-city ids joined by "-"
    QString destination;    // names joined by ","
    qint8 activityState = KRActivityStateRecruiting;
    std::optional<QList<int>> activityTypes;
    qint8 source = 0; // 0 this system's outing; other values a partner community's
    QDateTime startTime; // invalid: none
    QDateTime endTime;
    qint8 myRole = KRActivityRoleNone;
    qint64 memberLimit = 0;
    qint64 memberJoinedCount = 0;
    qint64 signUpNum = 0;
    bool isOfficial = false;
    QString activtyFee; // "AA", "免费" or whole yuan per person
    QDateTime issueTime;
    qint64 insuranceStatue = KRActivityInsuranceNone;
    bool isAppraise = false;
    KRAppraiseBaseInfoPtr activityAppraiseInfo;

    // The outing store's row this record was loaded from; in no form and never copied.
    std::optional<platform::ObjectId> storeID;

protected:
    // The summary part of copyWithZone, into a record already made of the right class.
    void copySummaryInto(KRActivityBaseInfo &target) const;

private:
    QString m_coverPicUrl;
    qint64 m_coverPicID = 0;
};

// Milliseconds of the dictionary and socket forms: reading keeps the fraction, writing cuts
// toward zero.
QDateTime activityTimeFromMilliseconds(qint64 milliseconds);
qint64 activityMillisecondsFromTime(const QDateTime &time);
