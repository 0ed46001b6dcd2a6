#pragma once

#include "Core/Files/KorvaFileDto.h"
#include "Platform/Store/ObjectId.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// Kind of a feedback (bugType), as the server knows it.
enum FeedBackBugType : qint32 {
    FeedBackBugTypeNone = 0, // follow-up messages
    FeedBackBugTypeSuggestion = 1, // "产品建议"
    FeedBackBugTypeError = 2,      // "错误异常"
    FeedBackBugTypeOther = 3,      // "其他相关"
};

// When the problem happened (errorTime).
enum FeedBackErrorTime : qint32 {
    FeedBackErrorTimeNone = 0,
    FeedBackErrorTimeDay = 1,      // "一天内"
    FeedBackErrorTimeThreeDays = 2, // "三天内"
    FeedBackErrorTimeWeek = 3,     // "一周内"
    FeedBackErrorTimeForgotten = 4, // "不记得"
};

// msgType: a feedback of the form or a follow-up message of the reply screen.
enum FeedBackMsgType : qint32 { FeedBackMsgTypeFeedback = 0, FeedBackMsgTypeFollowUp = 1 };

enum FeedBackUploadStatus : qint32 {
    FeedBackUploadWaiting = 0,   // stored, not sent yet
    FeedBackUploadUploading = 1, // pictures or text on the way
    FeedBackUploadFailed = 2,
    FeedBackUploadSubmitted = 3,
};

// Device and product information sent with a message; never stored.
class FeedBackAttachInfo
{
public:
    // Filled from this device now: the build version, the advertising identifier, the system
    // version, the device model and the network ("wifi网络", "手机网络", "无网络", localised).
    static std::shared_ptr<FeedBackAttachInfo> current();
    // The localised network text of a reachability status (InternetReachability::Status).
    static QString netTypeText(int reachabilityStatus);

    qint8 productType = 0;
    QString productVer;
    QString imsi; // never filled here, so never sent
    QString imei;
    QString sdkLevel;
    QString deviceName;
    QString netType;
};

using FeedBackAttachInfoPtr = std::shared_ptr<FeedBackAttachInfo>;

// One message of the feedback conversation: written here (form or reply screen) or read from
// the server's history. Handed between threads by reference; the last save wins.
class FeedBackInfo
{
public:
    qint64 userID = 0;
    qint64 feedBackID = 0; // the server's id; 0 until accepted
    qint32 errorTime = FeedBackErrorTimeNone;
    QStringList picIDs; // server file ids, decimal text, attachment order
    qint32 bugType = FeedBackBugTypeNone;
    qint32 msgType = FeedBackMsgTypeFeedback;
    qint32 reportType = 0; // non-zero: a reply of customer service
    QString content;
    QDateTime creatTime;
    qint32 uploadStatus = FeedBackUploadWaiting;
    QList<KorvaFileDtoPtr> unSubmitFiles; // the local pictures of a message written here
    FeedBackAttachInfoPtr attachInfo;

    // The request parameters of the record (not the text, type, time or status); "userId"
    // replaces one already in the map.
    void setMutDictionary(QVariantMap &parameters) const;
    QString getAttachIDsString() const; // "12,15"; empty without ids
    // One entry of "hisFeedback": status 3, the logged-in user's id, the server's fields.
    void getPropertiesFromDictionary(const QVariantMap &entry);
    // One image record per picture id, squares of (screenWidth - 36) / 3 whole points.
    QList<KorvaFileDtoPtr> fileInfos(double screenWidth) const;

    // The row that holds the record; null until a save succeeded.
    platform::ObjectId storeID() const { return m_storeID; }
    void setStoreID(const platform::ObjectId &storeID) { m_storeID = storeID; }

private:
    platform::ObjectId m_storeID;
};

using FeedBackInfoPtr = std::shared_ptr<FeedBackInfo>;
