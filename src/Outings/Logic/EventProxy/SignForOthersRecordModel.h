#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>

// One sign-in made by a volunteer for another participant, and its upload form.
// A record is identified by recordId (a fresh id per sign-in): two sign-ins within one clock
// tick carry the same time, and keying them by time would let the second overwrite the first.
class SignForOthersRecordModel
{
public:
    SignForOthersRecordModel() = default;

    // A new unique record id.
    static QString makeRecordId();

    // One element of "signInReqs" of "activity/batchSignIn". "gmtTime" is whole milliseconds,
    // cut toward zero.
    QVariantMap getSignInReqParams() const;
    qint64 gmtTimeMilliseconds() const;

    QString recordId;   // unique; the store key and the upload reply's tag
    qint64 creatorId = 0; // the logged-in user who made the record; it uploads only under that login
    QString displayName;
    QString content;     // "<group name> <point name>"
    QDateTime time;      // the moment of the sign-in
    bool hasUploaded = false;
    qint64 targetUserId = 0;
    QString phoneNumberStr; // empty: not set
    QString personalIdStr;  // empty: not set
    qint64 groupId = 0;
    qint64 pointId = 0;
    qint64 activityID = 0;
};

using SignForOthersRecordModelPtr = std::shared_ptr<SignForOthersRecordModel>;
Q_DECLARE_METATYPE(SignForOthersRecordModelPtr)
Q_DECLARE_METATYPE(QList<SignForOthersRecordModelPtr>)
