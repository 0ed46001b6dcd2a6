#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/Device/Location.h"
#include "Platform/Store/ObjectId.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class ContactMananger;
class InterestPointData;
class KorvaIMBaseUserInfo;
class KorvaIMProfileBasicInfoProtocol;
class KorvaIMTeamInfo;
class KorvaIMUserInfo;
class KorvaTrackData;
class LocalMessageManager;

// The chat screen's decisions without widgets: which messages are loaded (store ids, or the
// message itself while it has none), the page loads from the store and the per-row decisions
// (time stamp, whether a message belongs to the chat); the messages the input bar's results
// become, what a failed mark or a status report leads to, whether typing is allowed, and the
// team modes: the banner of members sharing their position and the consultation of an
// outing's team by a visitor. The screen draws, forwards taps and applies the answers.
class DialogLogic
{
public:
    static constexpr int kPageSize = 12;
    // A time stamp stands over a message this long after the one before it.
    static constexpr qint64 kTimeGapSeconds = 60;
    static constexpr quint32 kShortestVoiceMs = 1000;

    // Team roles and the team type of the consultation.
    static constexpr qint8 kOutingTeamType = 1;
    static constexpr qint8 kNotInTeamRole = -2;
    static constexpr qint8 kVisitorRole = -1;
    // Team answer codes of the consultation.
    static constexpr qint32 kTeamNotExistCode = 60003;
    static constexpr qint32 kAlreadyLeftCode = 60008;
    static constexpr qint32 kApplicationWaitsCode = 60021;

    // The blocked-contact notices, received as if the contact had sent them.
    static constexpr qint32 kMaskedNoticeType = 260;
    static constexpr qint32 kUnmaskedNoticeType = 261;

    struct Services
    {
        std::function<std::shared_ptr<LocalMessageManager>()> messages;
        std::function<std::shared_ptr<ContactMananger>()> contacts;
        // The logged-in user's id.
        std::function<qint64()> myUid;
        std::function<bool()> isReachable;
        std::function<QDateTime()> now;
        // The dispatcher: sending (`sent` runs once the message went out, on any thread),
        // resending a failed one, downloading a received file again, and taking a message in
        // as if it had come from the server.
        std::function<void(const KorvaIMMessagePtr &, std::function<void()> sent)> send;
        std::function<void(const KorvaIMMessagePtr &)> resend;
        std::function<void(const KorvaIMMessagePtr &)> download;
        std::function<void(const KorvaIMMessagePtr &)> receive;
        // Tells the dispatcher which conversation is on screen (arrivals in it count as
        // read), or that none of this screen is.
        std::function<void(qint64 chatterId, quint8 receiverType)> showConversation;
        std::function<void()> withdrawConversation;
    };

    // A row: the message's store id, or the message while it is not stored.
    using Entry = std::variant<platform::ObjectId, KorvaIMMessagePtr>;

    explicit DialogLogic(Services services);

    // ---- the partner
    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> chatter() const { return m_chatter; }
    qint64 chatterId() const;
    quint8 receiverType() const { return m_receiverType; }
    bool isTeamChat() const { return m_receiverType == KorvaIMMessage::TeamReceiver; }
    // The partner as a team, in a team chat.
    std::shared_ptr<KorvaIMTeamInfo> teamPartner() const;
    // 0 for a user record, 1 for anything else.
    static quint8 receiverTypeOf(const KorvaIMProfileBasicInfoProtocol &chatter);
    // Whether `next` is the partner already shown: same id, same class or a subclass of it.
    static bool isSameChatter(const KorvaIMProfileBasicInfoProtocol *current, const KorvaIMProfileBasicInfoProtocol &next);
    // Stores the partner; true when it is another partner (the rows were emptied).
    bool setChatter(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter);

    bool isMyMessage(const KorvaIMMessage &message) const;
    // A message being sent or arriving gets a row when it is the chat's and not shown yet.
    bool takesNewMessage(const KorvaIMMessagePtr &message) const;

    // The partner button: the team's page, the user's home, or the alert that the team went.
    enum class PartnerPage { None, TeamGone, Team, UserHome };
    PartnerPage partnerPage() const;
    // The banner's tap: the positions of the members, unless the team went.
    enum class MemberPositions { None, TeamGone, Open };
    MemberPositions memberPositions() const;
    static QString teamGoneText();

    // The opened chat's messages count as read.
    void markConversationRead();
    // The conversation on screen, for the dispatcher: the partner's while the screen shows
    // one, none otherwise.
    void publishOpenConversation(bool onScreen) const;
    // The deletion of a conversation's messages: true when it was this one's and emptied the rows.
    bool applyChatterDeletion(qint64 chatterId, quint8 chatterType);

    // ---- loaded rows
    int loadedMessageCount() const { return int(m_messageSource.size()); }
    KorvaIMMessagePtr loadedMessageAtIndex(int row) const;
    void insertLoadedMessages(const QList<KorvaIMMessagePtr> &messages, int at, bool withStoreID);
    void addNewLoadMessage(const KorvaIMMessagePtr &message);
    void removeLoadedMessageAtIndex(int row);
    void removeAllLoadedMessages();
    // -1 when not loaded.
    int indexOfMessageInLoadedQueue(const KorvaIMMessage &message) const;
    bool messageEverLoaded(const KorvaIMMessagePtr &message) const;
    // Where a received message goes: after every row not newer than it. Messages kept while
    // the user was offline are handed on by several workers at once, so they may come in
    // any order; the rows stay in time order.
    int rowForArrivingMessage(const KorvaIMMessage &message) const;
    // After a row was added at `row`: the table follows to the last row when the row before
    // was on screen or the message is own; the first rows never scroll.
    static bool scrollsToLastAfterAdding(int row, bool previousRowVisible, const KorvaIMMessage &message);

    // ---- pages
    // Prepends the next older page; returns how many rows came (0 when none is left).
    // `morePagesLeft` tells whether older messages remain after this page.
    int loadMessages(bool *morePagesLeft = nullptr);
    bool noMoreUnloadMessages() const { return m_noMoreUnloadMessages; }
    bool lockLoadMore() const { return m_lockLoadMore; }
    void setLockLoadMore(bool lock) { m_lockLoadMore = lock; }
    // A pull past the top starts a load unless one runs or nothing is left; it then locks.
    bool beginLoadMore();

    // ---- rows
    bool shouldShowTimeForMessageAtIndex(int row) const;
    // Over the first row and over a message at least a minute after the one before it.
    static bool showsTimeOnTop(const KorvaIMMessage *previous, const KorvaIMMessage &message);
    // Unread stored rows are read once drawn.
    static void markShown(KorvaIMMessage &message);

    // ---- what the input bar hands over
    // None for an empty text.
    KorvaIMMessagePtr textMessage(const QString &text, const std::shared_ptr<KorvaIMBaseUserInfo> &atUser) const;
    // The file's own length, or the recorder's when the file tells none.
    static quint32 voiceDurationMs(double fileSeconds, double recordedSeconds);
    static bool isVoiceLongEnough(quint32 durationMs) { return durationMs >= kShortestVoiceMs; }
    // None when too short.
    KorvaIMMessagePtr voiceMessage(const QString &path, quint32 durationMs) const;
    KorvaIMMessagePtr imageMessage(const QString &path) const;
    KorvaIMMessagePtr locationMessage(const platform::LocationCoordinate2D &position, std::optional<double> altitude) const;
    // The track's file is written afterwards (trackFilePath).
    KorvaIMMessagePtr trackMessage(const KorvaTrackData &track) const;
    static QString trackTitle(const KorvaIMMessage &message);
    // Where the track's file is written before the upload moves it.
    static QString trackFilePath(const QString &folder, const QDateTime &now, quint32 random);
    KorvaIMMessagePtr interestPointMessage(const std::shared_ptr<InterestPointData> &point) const;

    // ---- sending
    // The consultation's first message waits for the server to enter the user as a visitor.
    bool needsVisitorEntry(bool advisory) const;
    // Hands the message to the dispatcher; `sent` runs when it went out.
    void send(const KorvaIMMessagePtr &message, std::function<void()> sent) const;
    // Sending earns experience of this type, 2 points a message up to 50 a day.
    static constexpr qint32 kSendExperienceType = 2005;
    static constexpr int kSendExperienceDailyCap = 50;
    static constexpr int kSendExperiencePoints = 2;

    // ---- delivery status
    // A failed mark on an own message asks whether to resend; on a received one it downloads.
    enum class FailedMark { AskResend, Download };
    static FailedMark failedMark(const KorvaIMMessage &message);
    static QString resendQuestion();
    static QString offlineText();
    // Resending or downloading needs the network, read when asked.
    enum class Delivery { Started, Offline };
    Delivery resend(const KorvaIMMessagePtr &message) const;
    // The same resend, callable after the screen went (the question may outlive it).
    std::function<Delivery()> resender(const KorvaIMMessagePtr &message) const;
    Delivery downloadAgain(const KorvaIMMessagePtr &message) const;
    // A status report: a received image that finished is redrawn with its height on the
    // heartbeat; a track or image cell takes the message again; other cells copy the status.
    enum class StatusUpdate { ReloadOnHeartbeat, ReplaceMessage, CopyStatus };
    static StatusUpdate statusUpdate(const KorvaIMMessage &message);

    // ---- blocked contact
    bool isContactMasked() const;
    // The notice a masked contact's chat shows (masked) or its end (not masked), taken in as
    // if the contact had sent it; false for a team chat.
    bool postMaskNotice(bool masked) const;
    KorvaIMMessagePtr maskNotice(bool masked) const;
    static KorvaIMMessagePtr maskNoticeOf(const std::shared_ptr<KorvaIMUserInfo> &user, bool masked, qint64 myUid,
                                          const QDateTime &time);
    // After the server lifted the block: the user kept unblocked.
    void keepUnmasked(const std::shared_ptr<KorvaIMUserInfo> &user) const;
    // The same with the user's unblocked notice, callable after the screen went or took
    // another partner: the server has lifted this user's block either way.
    std::function<void()> unmaskedKeeper(const std::shared_ptr<KorvaIMUserInfo> &user) const;

    // ---- input
    // Typing in a team chat: refused for a dismissed team, and for a user outside it unless
    // consulting. The stored copy knows a removal the open record may not have heard of.
    enum class InputCheck { Allowed, TeamDismissed, NotInTeam };
    InputCheck inputCheck(bool advisory) const;
    // The alert's message for a refusal.
    static QString inputRefusalText(InputCheck check);
    // A long press on the avatar of another member mentions them.
    bool mentionsOnLongPress(const KorvaIMMessage *message, bool isUser) const;

    // ---- the banner of members sharing their position
    // The banner is made for a team the user joined.
    bool hasShareBanner() const;
    // The open record takes the stored count of sharing members.
    void refreshSharingCount() const;
    // Shown with its text while anybody shares.
    static std::optional<QString> shareBannerText(const KorvaIMTeamInfo &team);
    static QString shareBannerTitle(int sharingMembers, bool userShares);
    // How far the table moves when the banner goes from shown to showing.
    static double bannerShift(bool wasShown, bool shows, double bannerHeight);

    // ---- team notes about the open team
    bool isOpenTeam(const KorvaIMTeamInfo *team) const;
    // The open record follows a changed team record.
    static void mergeTeamInfo(KorvaIMTeamInfo &partner, const KorvaIMTeamInfo &team);
    // A removal's role is kept on the open record.
    static void mergeRemoval(KorvaIMTeamInfo &partner, const KorvaIMTeamInfo &team, bool removed);
    // Only an outing's team has visitors: its record is fetched again on a membership change.
    bool refetchesOnMembershipChange(const KorvaIMTeamInfo &noted) const;
    // The server's record has no personal setting: the user's own stays; then it is stored.
    void keepFetchedTeam(const std::shared_ptr<KorvaIMTeamInfo> &fetched, const KorvaIMTeamInfo &current) const;

    // ---- the consultation of an outing's team
    // The visitor's plate shows.
    bool isVisitor() const;
    // "退出聊天": closes a chat the user is not in, else leaves the team first.
    enum class Leave { None, Close, Quit };
    Leave leave() const;
    // The quit's answer: true (the role stored as outside) when the chat closes.
    bool applyQuitAnswer(const std::shared_ptr<KorvaIMTeamInfo> &team, qint32 code) const;
    // The visitor entry's answer: true (the role stored as visitor) when the waiting messages go.
    bool applyVisitorEntryAnswer(const std::shared_ptr<KorvaIMTeamInfo> &team, qint32 code) const;
    // The same answers, callable after the screen went: the server holds the user's role
    // whatever became of the chat.
    using AnswerRecorder = std::function<bool(qint32 code)>;
    AnswerRecorder quitAnswerRecorder(const std::shared_ptr<KorvaIMTeamInfo> &team) const;
    AnswerRecorder visitorEntryRecorder(const std::shared_ptr<KorvaIMTeamInfo> &team) const;
    // Sending, callable after the screen went (a message that waited for the visitor entry);
    // `sent` runs when it went out.
    std::function<void(const KorvaIMMessagePtr &, std::function<void()> sent)> sender() const;
    // The application's answer: waiting for the leader, or failed with the text to show.
    struct JoinAnswer
    {
        bool waiting = false;
        QString text;
    };
    static JoinAnswer joinAnswer(qint32 code, const QString &answer);
    static QString joinEditorTitle();
    static QString joinEditorTips();

private:
    std::shared_ptr<LocalMessageManager> store() const;
    std::shared_ptr<ContactMananger> contacts() const;
    qint64 myUid() const;
    QDateTime now() const;

    Services m_services;
    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> m_chatter;
    quint8 m_receiverType = 0;
    QList<Entry> m_messageSource;
    bool m_lockLoadMore = false;
    bool m_noMoreUnloadMessages = false;
};
