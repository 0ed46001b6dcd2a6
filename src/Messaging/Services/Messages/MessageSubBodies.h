#pragma once

#include "Messaging/Services/Messages/AprsData.h"
#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

// The summary shown in a track message.
struct TrackMessageInfo
{
    QVariantMap encodeWithCoder() const;
    static TrackMessageInfo initWithCoder(const QVariantMap &archive);

    qint8 trackType = 0;
    QString tilte;
    QString fileDescription;
    QUrl dataBaseUrl; // the object-store URI of the local track
};

// The attachment of a file message (type 4). Its wire form is 17 bytes: type, id, size and
// the voice length. Setting the file id moves a local file to the store's place for it.
class MessageSubFile : public KorvaIMMessageBody
{
public:
    static constexpr qint32 kPicture = 0, kVoice = 1, kVideo = 2, kTrack = 3, kMapDrawing = 130;

    MessageSubFile() = default;
    static std::shared_ptr<MessageSubFile> initWithFile(const QString &path, qint32 fileType, const QString &format);
    static std::shared_ptr<MessageSubFile> initByExtractingDataFromData(KorvaneIMPackageData &data);
    static std::shared_ptr<MessageSubFile> initWithCoder(const QVariantMap &archive);

    QString bodyClassName() const override { return QStringLiteral("MessageSubFile"); }
    QVariantMap encodeWithCoder() const override;
    std::optional<QByteArray> makeData() const override;

    bool isImageFile() const { return fileType == kPicture || fileType == kMapDrawing; }
    qint64 fileID() const { return m_fileID; }
    void setFileID(qint64 fileId);
    // The local copy, only while it exists; without a stored path the default place is looked at.
    QString localFilePath();
    void setLocalFilePath(const QString &path) { m_localFilePath = path; }
    QString storedFilePath() const { return m_localFilePath; }

    qint32 fileType = 0;
    quint32 fileSize = 0;
    quint32 duration = 0; // voice length in milliseconds
    quint32 imageWidth = 0;
    quint32 imageHeight = 0;
    std::optional<TrackMessageInfo> trackMsgInfo;
    QString fileFormat;
    qint64 loadedByte = 0;

private:
    qint64 m_fileID = 0;
    QString m_localFilePath;
};
using MessageSubFilePtr = std::shared_ptr<MessageSubFile>;

// An outing shared to a friend or a team (type 5).
class MessageSubActivityShare : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<MessageSubActivityShare> initByExtractingDataFromData(KorvaneIMPackageData &data);
    static std::shared_ptr<MessageSubActivityShare> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("MessageSubActivityShare"); }
    QVariantMap encodeWithCoder() const override;
    std::optional<QByteArray> makeData() const override;

    qint64 activityID = 0;
    QString activityName;
    QString iconUrl;
    qint8 source = 0;
};

// A leader command (type 6): 1 share position, 2 load the team, 3 tracks, 4 points.
class MessageSubTeamLeaderCommand : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<MessageSubTeamLeaderCommand> initByExtractingDataFromData(KorvaneIMPackageData &data);
    static std::shared_ptr<MessageSubTeamLeaderCommand> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("MessageSubTeamLeaderCommand"); }
    QVariantMap encodeWithCoder() const override;
    std::optional<QByteArray> makeData() const override;

    quint64 commandType = 0;
    qint32 count = 0;
    std::optional<QList<TeamLeaderCommandData>> leaderCommandData;
};

// Praise, comments and favourites of tracks and albums (type 67).
class MessageSubTrackComment : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<MessageSubTrackComment> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("MessageSubTrackComment"); }
    QVariantMap encodeWithCoder() const override;

    quint8 type = 0; // 0 praise track, 1 comment track, 2 praise album, 3 comment album, 4 favourite
    QString comment;
    qint64 targetId = 0;
    QString name;
    KorvaIMBaseUserInfoPtr senderUser;
    qint64 albumId = 0;
    QString albumName;
    qint64 commentId = 0;
};

// A friend application from another user (type 257).
class MessageSubFriendApply : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<MessageSubFriendApply> initByExtractingDataFromData(KorvaneIMPackageData &data);
    static std::shared_ptr<MessageSubFriendApply> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("MessageSubFriendApply"); }
    QVariantMap encodeWithCoder() const override;

    KorvaIMBaseUserInfoPtr applyUser;
    qint8 applyType = 0;
    QString applyMessage;
    QString orderNum;
    qint8 handleState = 0;
};

// The answer to the user's own friend application (type 258).
class MessageSubFriendApplyResponse : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<MessageSubFriendApplyResponse> initByExtractingDataFromData(KorvaneIMPackageData &data);
    static std::shared_ptr<MessageSubFriendApplyResponse> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("MessageSubFriendApplyResponse"); }
    QVariantMap encodeWithCoder() const override;

    qint8 handleState = 0; // 1 accepted
    QString resText;
    KorvaIMBaseUserInfoPtr applyFriend;
};

// An application to join a team (type 324).
class MessageSubTeamOrActivityJoin : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<MessageSubTeamOrActivityJoin> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("MessageSubTeamOrActivityJoin"); }
    QVariantMap encodeWithCoder() const override;

    QString reMessage;
    QString identifier;
};

// A notice of the push service (type 444).
class MessageSubUmengMsg : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<MessageSubUmengMsg> initByExtractingDataFromData(KorvaneIMPackageData &data);
    static std::shared_ptr<MessageSubUmengMsg> initFromDictionary(const QVariantMap &payload);
    static std::shared_ptr<MessageSubUmengMsg> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("MessageSubUmengMsg"); }
    QVariantMap encodeWithCoder() const override;

    qint32 type = 0;
    qint64 targetId = 0;
    qint32 subType = 0;
    QString title;
    QString url;
    QString contentText;
    QDateTime time;
    qint64 picId = 0;
};

// ---- bodies whose records belong to other features: the fields the messages use.

// An outing notice (types 384 to 400).
class MessageSubKRActivity : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<MessageSubKRActivity> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("MessageSubKRActivity"); }
    QVariantMap encodeWithCoder() const override;

    qint64 activityID = 0;
    QString activityName;
    KorvaIMBaseUserInfoPtr operationUser;
    KorvaIMBaseUserInfoPtr targetUser;
    QString messageDescription;
    // The comment or praise of a comment notice in its own archive form (the comment record
    // belongs to the outings, which read it back).
    QVariantMap commentInfo;
    QString detailContent; // a message of the outing's administrators; shown instead when set
    qint64 operationType = 0;
    qint64 picId = 0;
};

// A comment or praise on a post (type 69).
class DynamicCommentInfo : public KorvaIMMessageBody
{
public:
    static std::shared_ptr<DynamicCommentInfo> initWithCoder(const QVariantMap &archive);
    QString bodyClassName() const override { return QStringLiteral("DynamicCommentInfo"); }
    QVariantMap encodeWithCoder() const override;

    qint8 businessType = 0; // 0 feed post, 1 community post
    qint8 commentType = 0;  // 0 comment, 1 praise, 2 the post was closed
    // The comment itself: a reply to the notice answers it.
    qint64 commentId = 0;
    // The outing a community post is linked to (0 none), and whose it is: 0 this system's,
    // 1 the partner community's, -1 none.
    qint64 dataId = 0;
    qint8 subType = -1;
    QString commentContent;
    KorvaIMBaseUserInfoPtr commentUser;
    QString title;
    QDateTime commentTime;
};

