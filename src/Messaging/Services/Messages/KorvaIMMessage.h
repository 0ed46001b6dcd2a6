#pragma once

#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Store/ObjectId.h"

#include <QDateTime>
#include <QMutex>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class KorvaneIMPackageData;
class KorvaIMMessage;
class KorvaIMTeamInfo;
class KorvaIMUserPosInfo;
class KorvaTrackData;
struct TrackMessageInfo;
class KorvaTrackInfo;
class MessageSubFile;
class MessageSubFriendApply;
class MessageSubFriendApplyResponse;
class TeamLeaderCommandData;
using KorvaIMMessagePtr = std::shared_ptr<KorvaIMMessage>;

// Receiver, receiver type, sender, message type and time of a message.
struct KorvaIMMessageHeader
{
    static constexpr int kWireLength = 26;

    // 26 bytes; the time in whole seconds, as the server expects from a client.
    QByteArray makeData() const;
    // The same layout; the server writes the time in milliseconds.
    static KorvaIMMessageHeader initByExtractingDataFromData(KorvaneIMPackageData &data);

    qint64 receiverID = 0;
    quint8 receiverType = 0; // 0 user, 1 team, 6 notice, 12 SOS
    qint64 senderID = 0;     // -1 team system notice, -2 system notice
    quint16 messageType = 0;
    QDateTime time;
};

// A chat message or notice: header, a body chosen by the message type, its transfer state,
// its read bits, a coordinate, the sender's record and the id of its stored row. Shared by
// the screens, the dispatcher and the message store, from several threads: the states are
// atomic and the lazily filled fields are filled under the message's lock.
class KorvaIMMessage : public std::enable_shared_from_this<KorvaIMMessage>
{
public:
    enum ReceiverType : quint8 { UserReceiver = 0, TeamReceiver = 1, NoticeReceiver = 6, SosReceiver = 12 };
    enum GoingStatus : qint8 {
        Sending = 0,
        SendFailed = 1,
        Downloading = 2,
        DownloadFailed = 3,
        WaitingDownload = 4,
        Done = 5,
        NotDownloaded = 6,
    };
    static constexpr quint16 kReadBit = 1;
    // The senders that speak for a team and for the system; the server stamps every sender.
    static constexpr qint64 kTeamSystemSenderID = -1;
    static constexpr qint64 kSystemSenderID = -2;
    static constexpr quint16 kTextNoticeType = 9;
    static constexpr quint16 kOperatedBits = 3;

    KorvaIMMessage() = default;
    static KorvaIMMessagePtr create() { return std::make_shared<KorvaIMMessage>(); }

    KorvaIMMessageHeader &messageHeader() { return m_header; }
    const KorvaIMMessageHeader &messageHeader() const { return m_header; }
    void setMessageHeader(const KorvaIMMessageHeader &header) { m_header = header; }
    KorvaIMMessageBodyPtr body() const;
    void setBody(const KorvaIMMessageBodyPtr &body);
    // The text of a text body; none for any other body.
    std::optional<QString> textBody() const;
    void setTextBody(const QString &text);

    quint8 direction() const;
    quint16 status() const;
    quint16 storedStatus() const { return m_status.load(); }
    void setStatus(quint16 value) { m_status.store(value); }
    void addStatusBits(quint16 bits) { m_status.fetch_or(bits); }
    void clearStatusBits(quint16 bits) { m_status.fetch_and(quint16(~bits)); }
    qint8 goingStatus() const { return m_goingStatus.load(); }
    void setGoingStatus(qint8 value) { m_goingStatus.store(value); }

    std::pair<double, double> coordinate() const; // (latitude, longitude)
    std::pair<double, double> storedCoordinate() const;
    void setCoordinate(double latitude, double longitude);
    bool isCoordinateValid() const;

    std::optional<platform::ObjectId> storeID() const;
    void setStoreID(const std::optional<platform::ObjectId> &id);

    std::shared_ptr<MessageSubFile> file() const;
    // Drawn as a centred notice. A text notice counts only from the sender that speaks for its
    // conversation (see hasNoticeSender).
    bool isNotificationKindMessage() const;
    // -1 for a team's conversation, -2 for a notice conversation: nobody else may write in
    // their name.
    bool hasNoticeSender() const;
    bool isTheSameToMessage(const KorvaIMMessage &other) const;
    qint64 chatterID() const;
    // The stored team (receiver type 1) or user of the conversation.
    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> chatter() const;
    KorvaIMBaseUserInfoPtr sender() const;
    void setSender(const KorvaIMBaseUserInfoPtr &user);
    KorvaIMBaseUserInfoPtr atUser() const;
    void setAtUser(const KorvaIMBaseUserInfoPtr &user);
    qint64 atUserId() const;
    QString atName() const;
    QString displayString() const;

    // The outgoing wire form: header, body, coordinate.
    QByteArray makeData() const;
    // An incoming message from the front of the buffer; none for a type that cannot travel.
    // The sender record it carries is taken as the header's sender. A text notice from anyone
    // but its system sender is that person's ordinary text in a team, and dropped elsewhere.
    static KorvaIMMessagePtr initByExtractingDataFromData(KorvaneIMPackageData &data);
    // The contacts store learns the sender of a received message (a user, or a member of
    // a team the user belongs to); called once the message is known to be for this user.
    void saveSenderToContacts() const;
    QVariantMap encodeWithCoder() const;
    static KorvaIMMessagePtr initWithCoder(const QVariantMap &archive);

    // ---- typed constructors of messages the user sends
    void setUpSendMessageTo(qint64 receiverId, quint8 receiverType);
    static KorvaIMMessagePtr initTextMessageTo(qint64 receiverId, quint8 receiverType);
    static KorvaIMMessagePtr initLocationMessageTo(qint64 receiverId, quint8 receiverType, const KorvaIMPosInfo &location);
    static KorvaIMMessagePtr initFileMessageTo(qint64 receiverId, quint8 receiverType);
    void setUpVoiceMessageWithFileAtPath(const QString &path, quint32 durationMs);
    void setUpImageMessageWithFileAtPath(const QString &path);
    void setUpTrackMessageWithTrackData(const KorvaTrackData &trackData);
    // What messages need of the tracks, which sit above the messages: a track message's title
    // and description from its track, and whether a leader command's track (by data id) is
    // stored here or being downloaded. The tracks install it at start-up.
    struct TrackLinks
    {
        std::function<TrackMessageInfo(const KorvaTrackData &trackData)> describe;
        std::function<bool(qint64 dataId)> isStored;
        std::function<bool(qint64 dataId)> isDownloading;
    };
    static void setTrackLinks(TrackLinks links);
    static bool hasTrackLinks();
    static KorvaIMMessagePtr initSendingActivityShareMessage(qint64 activityId, const QString &activityName, qint8 source,
                                                             const QString &iconUrl, qint64 receiverId, quint8 receiverType);
    static KorvaIMMessagePtr initWithTeamId(qint64 teamId, quint64 commandType, const QList<TeamLeaderCommandData> &commandData);

    // ---- typed constructors of notices
    static KorvaIMMessagePtr initJoinTeamApplyMessage(const KorvaIMTeamInfo &team, const KorvaIMBaseUserInfo &applicant,
                                                      const QString &identifierString, const QString &applyString);
    static KorvaIMMessagePtr initJoinTeamInviteMessage(const KorvaIMTeamInfo &team, const KorvaIMBaseUserInfo &inviter);
    static KorvaIMMessagePtr initJoinTeamResponseMessage(const KorvaIMTeamInfo &team, qint32 response,
                                                         const QString &manager, const QString &responseMessage);
    static KorvaIMMessagePtr initMeJoinMessage(const KorvaIMBaseUserInfo &me, qint64 teamId);
    static KorvaIMMessagePtr initNewMemberMessage(const KorvaIMBaseUserInfo &member, qint64 teamId);
    static KorvaIMMessagePtr initMemberQuitMessage(const KorvaIMBaseUserInfo &member, qint64 teamId);
    static KorvaIMMessagePtr initTeamDismissedMessage(qint64 teamId);
    static KorvaIMMessagePtr initKickedOutFromTeamMessage(qint64 teamId);
    static KorvaIMMessagePtr initWithTeamSystemMessage(const QString &text, qint64 teamId);
    static KorvaIMMessagePtr initWithCancelTrack(const QString &trackName, qint64 teamId);
    static KorvaIMMessagePtr initWithCancelInterestPoint(const QString &pointName, qint64 teamId);
    static KorvaIMMessagePtr initWithTeamID(qint64 teamId, const QString &teamName, qint8 teamRole,
                                            const KorvaIMBaseUserInfo &operationUserInfo);
    static KorvaIMMessagePtr initWithTeamID(qint64 teamId, qint8 teamType, const QString &targetActivityName);
    static KorvaIMMessagePtr initWithFriendApplyMessage(const std::shared_ptr<MessageSubFriendApply> &apply);
    static KorvaIMMessagePtr initWithFriendApplyResponseMessage(const std::shared_ptr<MessageSubFriendApplyResponse> &response);
    static KorvaIMMessagePtr initWithNewFriend(const KorvaIMBaseUserInfoPtr &user);
    static KorvaIMMessagePtr initWithActivityID(qint64 activityId, const QString &activityName, quint16 messageType,
                                                const KorvaIMBaseUserInfoPtr &fromUser, const KorvaIMBaseUserInfoPtr &toUser,
                                                const QString &discription, qint64 operationType);
    static KorvaIMMessagePtr initToBeAgenct(bool becameStaff, qint64 activityId, const QString &activityName);
    static KorvaIMMessagePtr initRecommendActivityId(qint64 activityId, const QString &activityName, qint32 sourceType,
                                                     const QString &content, const QDateTime &date, qint64 picId);
    static KorvaIMMessagePtr initDynamicCommentMessageWithId(qint64 postId, const std::shared_ptr<class DynamicCommentInfo> &comment);
    static KorvaIMMessagePtr initTrackMessageFromUser(const KorvaIMBaseUserInfoPtr &user, qint64 trackId,
                                                      const QString &trackName, quint8 kind, const QString &commentContent,
                                                      qint64 commentId);
    static KorvaIMMessagePtr initAddTrackToAlbumFromUser(const KorvaIMBaseUserInfoPtr &user, qint64 albumId,
                                                         const QString &albumName, qint64 trackId, const QString &trackName,
                                                         quint8 kind, const QString &commentContent, qint64 commentId);
    static KorvaIMMessagePtr initWithGuideMsgType(quint16 type, qint32 level, const QString &text);
    static KorvaIMMessagePtr initWithSosData(const std::shared_ptr<class AprsData> &help);

    // Sets the join text of a member or user as the body.
    void setupJoinTeamMessageTextForMember(const KorvaIMBaseUserInfo &member);

    // Whether the team's creator sent this message. A member can send any message type, so a
    // leader command is only the leader's when this holds; a team whose leader is not known
    // yet leads nothing.
    bool isSentByLeaderOf(const KorvaIMTeamInfo &team) const;

private:
    QString leaderCommandText() const;

    KorvaIMMessageHeader m_header;
    KorvaIMMessageBodyPtr m_body;
    std::atomic<quint16> m_status{0};
    std::atomic<qint8> m_goingStatus{0};
    double m_latitude = 0;
    double m_longitude = 0;
    mutable QMutex m_mutex; // the body, the store id and the lazily filled records
    mutable KorvaIMBaseUserInfoPtr m_sender;
    mutable KorvaIMBaseUserInfoPtr m_atUser;
    mutable bool m_extractedAtUserId = false;
    std::optional<platform::ObjectId> m_storeID;
};
