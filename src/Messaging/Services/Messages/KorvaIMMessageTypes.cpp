// The typed constructors of messages and their one-line display texts.

#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Base/Text/ValueFormatting.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"

#include <QImageReader>
#include <QLoggingCategory>
#include <QMutex>

namespace {

// The localised format with its "%@", "%lld", "%d" and "%lu" places filled in order.
QString fill(const QString &key, const QStringList &values)
{
    // The format is walked once and each place takes the next value whatever its letters say, so a
    // translation has to keep the places in the order of the source text. "%@加入了队伍" with "Li"
    // gives "Li加入了队伍".
    const QString format = KRLocalizedString(key);
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) == u'%') {
            // None of these is the beginning of another, so their order does not matter. A '%'
            // that starts none of them is copied as it stands.
            for (const char *place : {"%@", "%lld", "%lu", "%d"}) {
                const QLatin1String mark(place);
                if (format.mid(i, mark.size()) == mark) {
                    // A missing value shows as "(null)" and surplus values are ignored. The
                    // inserted value is not scanned again, so a name that contains "%@" stays as
                    // typed.
                    out += next < values.size() ? values.at(next) : QStringLiteral("(null)");
                    ++next;
                    // Leaves i on the last character of the place, and the loop's own step moves
                    // past it: "%lld" at 3 gives 6, and the scan goes on at 7.
                    i += mark.size() - 1;
                    // A break would leave only the inner loop and then copy that last character
                    // into the result.
                    goto placed;
                }
            }
        }
        out += format.at(i);
    placed:;
    }
    return out;
}

QString nameOf(const KorvaIMBaseUserInfoPtr &user) { return user ? user->displayName() : QStringLiteral("(null)"); }

KorvaIMMessagePtr notice(qint64 sender, qint64 receiver, quint8 receiverType, quint16 type)
{
    // The message has no body and a null time; a constructor that knows them adds them afterwards.
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = sender;
    header.receiverID = receiver;
    header.receiverType = receiverType;
    header.messageType = type;
    return message;
}

KorvaIMMessagePtr teamSystemNotice(qint64 teamId, const QString &text)
{
    // Type 9 counts as a notice in a team only when the sender is -1; from a person it would be
    // ordinary text.
    auto message = notice(-1, teamId, KorvaIMMessage::TeamReceiver, 9);
    message->setTextBody(text);
    return message;
}

// A mention shows the name the contacts store knows for its user; the name written into the
// markup is only the sender's guess and may be old or made up.
QString displayTextOfMarkup(const QString &text)
{
    qint64 uid = 0;
    QString name;
    // Gives the readable text and, for a mention, the user's id and the name in the markup. An id
    // of 0 or a null name means there is nobody to look up.
    const QString shown = TextMessageFormat::parseMessageWithHiglightRange(text, static_cast<TextHighlightRange *>(nullptr), &uid, &name);
    if (uid == 0 || name.isNull())
        return shown;
    const auto contacts = ContactMananger::manager();
    const auto stored = contacts ? contacts->userInfoByUserId(uid) : nullptr;
    // A user the contacts do not know, or know without a name, keeps the name from the markup.
    if (!stored || stored->displayName().isEmpty())
        return shown;
    // Takes the shown text to begin with '@' and the markup's name, and replaces both. With "@Bo
    // hi", the name "Bo" and the stored name "Bob", mid(3) keeps " hi" and the result is "@Bob
    // hi".
    return QLatin1Char('@') + stored->displayName() + shown.mid(name.size() + 1);
}

} // namespace

// ---- messages the user sends

void KorvaIMMessage::setUpSendMessageTo(qint64 receiverId, quint8 receiverType)
{
    // Fills every header field but the message type, which the caller sets. The sender is the
    // account in use at this moment.
    m_header.receiverID = receiverId;
    m_header.receiverType = receiverType;
    m_header.senderID = MessagingAccount::myUid();
    m_header.time = platform::Clock::now();
}

KorvaIMMessagePtr KorvaIMMessage::initTextMessageTo(qint64 receiverId, quint8 receiverType)
{
    auto message = create();
    message->setUpSendMessageTo(receiverId, receiverType);
    // The body stays null until the caller sets the text; until then displayString() has only an
    // empty text to show.
    message->m_header.messageType = 0;
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initLocationMessageTo(qint64 receiverId, quint8 receiverType, const KorvaIMPosInfo &location)
{
    auto message = create();
    message->setUpSendMessageTo(receiverId, receiverType);
    message->m_header.messageType = 1;
    // Nobody else holds the message yet, so the body can be written without the message's lock.
    message->m_body = std::make_shared<MessagePositionBody>(location);
    // The place is kept twice: the record in the body and the message's own coordinate, which the
    // wire form writes after the body.
    message->setCoordinate(location.coordinate.latitude, location.coordinate.longitude);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initFileMessageTo(qint64 receiverId, quint8 receiverType)
{
    auto message = create();
    message->setUpSendMessageTo(receiverId, receiverType);
    // Type 4 stands for every kind of file. The body, added later by one of the setUp methods
    // below, tells voice, picture and track apart by its file type.
    message->m_header.messageType = 4;
    return message;
}

void KorvaIMMessage::setUpVoiceMessageWithFileAtPath(const QString &path, quint32 durationMs)
{
    auto file = MessageSubFile::initWithFile(path, MessageSubFile::kVoice, QString());
    // The length comes from the caller and is not read from the file. The body is attached last,
    // once it is complete.
    file->duration = durationMs;
    setBody(file);
}

void KorvaIMMessage::setUpImageMessageWithFileAtPath(const QString &path)
{
    auto file = MessageSubFile::initWithFile(path, MessageSubFile::kPicture, QString());
    const QSize size = QImageReader(path).size();
    // An unreadable picture has the size (-1, -1). Without the clamp the conversion to quint32
    // would turn -1 into 4294967295; with it the size is stored as 0 by 0.
    file->imageWidth = quint32(std::max(0, size.width()));
    file->imageHeight = quint32(std::max(0, size.height()));
    setBody(file);
}

Q_LOGGING_CATEGORY(lcMessageTracks, "pendari.messaging.tracks")

namespace {

QMutex &trackLinksMutex()
{
    // Made on first use, so the lock exists even if another file's start-up code asks for it
    // before this file's globals are set up.
    static QMutex mutex;
    return mutex;
}

KorvaIMMessage::TrackLinks &trackLinks()
{
    // To be touched only with trackLinksMutex() held.
    static KorvaIMMessage::TrackLinks links;
    return links;
}

KorvaIMMessage::TrackLinks currentTrackLinks()
{
    // Copies the functions out so that they are called without the lock. A callback that came back
    // to setTrackLinks() or hasTrackLinks() while it was held would wait for itself, as the mutex
    // is not recursive.
    QMutexLocker lock(&trackLinksMutex());
    return trackLinks();
}

const DeclaredLink kTrackLinks("KorvaIMMessage.trackLinks", [] { return KorvaIMMessage::hasTrackLinks(); });

} // namespace

void KorvaIMMessage::setTrackLinks(TrackLinks links)
{
    QMutexLocker lock(&trackLinksMutex());
    // Replaces the whole set: a function left empty in the new one is gone, even if it was
    // installed before.
    trackLinks() = std::move(links);
}

bool KorvaIMMessage::hasTrackLinks()
{
    QMutexLocker lock(&trackLinksMutex());
    // All three are required here, although each place that uses one also tests it and can do
    // without.
    return trackLinks().describe && trackLinks().isStored && trackLinks().isDownloading;
}

void KorvaIMMessage::setUpTrackMessageWithTrackData(const KorvaTrackData &trackData)
{
    // A file body already attached is kept with its file type and only gets new track texts. With
    // no body, or one of another class, a new track file body is made and replaces what was there.
    std::shared_ptr<MessageSubFile> existing = std::dynamic_pointer_cast<MessageSubFile>(body());
    auto file = existing ? existing : std::make_shared<MessageSubFile>();
    if (!existing)
        file->fileType = MessageSubFile::kTrack;
    const TrackLinks links = currentTrackLinks();
    // Without the link the message is still built; it only lacks the title and description.
    if (links.describe)
        file->trackMsgInfo = links.describe(trackData);
    else
        qCWarning(lcMessageTracks) << "no track link installed: the track message goes without its track's texts";
    // An existing body was changed in place and is already attached.
    if (!existing)
        setBody(file);
}

KorvaIMMessagePtr KorvaIMMessage::initSendingActivityShareMessage(qint64 activityId, const QString &activityName, qint8 source,
                                                                  const QString &iconUrl, qint64 receiverId, quint8 receiverType)
{
    // The activity's details are kept in the body only: displayString() answers type 5 with a
    // fixed label.
    auto message = notice(MessagingAccount::myUid(), receiverId, receiverType, 5);
    auto share = std::make_shared<MessageSubActivityShare>();
    share->activityID = activityId;
    share->activityName = activityName;
    share->source = source;
    share->iconUrl = iconUrl;
    message->setBody(share);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initWithTeamId(qint64 teamId, quint64 commandType, const QList<TeamLeaderCommandData> &commandData)
{
    // Type 6 addressed to a team is a leader command; the visitor notice has the same type but
    // goes to a notice conversation and has a text body.
    auto message = notice(MessagingAccount::myUid(), teamId, TeamReceiver, 6);
    message->m_header.time = platform::Clock::now();
    auto command = std::make_shared<MessageSubTeamLeaderCommand>();
    command->commandType = commandType;
    // A command without data leaves the count and the list as the body starts them, so readers
    // have to test the list before using it. When there is data, the count is taken from the list
    // and the two agree.
    if (!commandData.isEmpty()) {
        command->count = qint32(commandData.size());
        command->leaderCommandData = commandData;
    }
    message->setBody(command);
    return message;
}

// ---- notices

KorvaIMMessagePtr KorvaIMMessage::initJoinTeamApplyMessage(const KorvaIMTeamInfo &team, const KorvaIMBaseUserInfo &applicant,
                                                           const QString &identifierString, const QString &applyString)
{
    // The receiver is the team's id although the receiver type is a notice.
    auto message = notice(applicant.uid, team.teamID, NoticeReceiver, 324);
    auto join = std::make_shared<MessageSubTeamOrActivityJoin>();
    // The remark brings its own line break, so without one the sentence ends cleanly. The empty
    // string must still be passed, or the third place would read "(null)".
    const QString detail = applyString.isEmpty() ? QString() : fill(QStringLiteral("\n%@"), {applyString});
    // The sentence is finished here, in the current language, and displayString() later returns it
    // unchanged.
    join->reMessage = fill(QStringLiteral("%@申请加入队伍“%@”%@"), {applicant.displayName(), team.teamName, detail});
    join->identifier = identifierString;
    message->setBody(join);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initJoinTeamInviteMessage(const KorvaIMTeamInfo &team, const KorvaIMBaseUserInfo &inviter)
{
    auto message = notice(inviter.uid, team.teamID, NoticeReceiver, 323);
    message->setTextBody(fill(QStringLiteral("%@邀请你加入“%@”"), {inviter.displayName(), team.teamName}));
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initJoinTeamResponseMessage(const KorvaIMTeamInfo &team, qint32 response,
                                                              const QString &manager, const QString &)
{
    // Only an acceptance makes a notice; for every other answer the caller gets null.
    if (response != 1)
        return nullptr;
    return teamSystemNotice(team.teamID, fill(QStringLiteral("%@ 通过了你加入队伍的请求"), {manager}));
}

KorvaIMMessagePtr KorvaIMMessage::initMeJoinMessage(const KorvaIMBaseUserInfo &me, qint64 teamId)
{
    // The user's own joining is announced in the team's name, with sender -1;
    // initNewMemberMessage() announces another's under that member's id. The wording is chosen the
    // same way for both.
    auto message = notice(-1, teamId, TeamReceiver, 254);
    message->setupJoinTeamMessageTextForMember(me);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initNewMemberMessage(const KorvaIMBaseUserInfo &member, qint64 teamId)
{
    auto message = notice(member.uid, teamId, TeamReceiver, 254);
    message->setupJoinTeamMessageTextForMember(member);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initMemberQuitMessage(const KorvaIMBaseUserInfo &member, qint64 teamId)
{
    auto message = notice(member.uid, teamId, TeamReceiver, 254);
    message->setTextBody(fill(QStringLiteral("%@退出了队伍"), {member.displayName()}));
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initTeamDismissedMessage(qint64 teamId)
{
    return teamSystemNotice(teamId, KRLocalizedString(QStringLiteral("队伍已被管理员解散!")));
}

KorvaIMMessagePtr KorvaIMMessage::initKickedOutFromTeamMessage(qint64 teamId)
{
    return teamSystemNotice(teamId, KRLocalizedString(QStringLiteral("您已被移出队伍")));
}

KorvaIMMessagePtr KorvaIMMessage::initWithTeamSystemMessage(const QString &text, qint64 teamId)
{
    // The text is taken as given, without localisation. Being type 9, it passes through the
    // mention parsing when displayed.
    return teamSystemNotice(teamId, text);
}

KorvaIMMessagePtr KorvaIMMessage::initWithCancelTrack(const QString &trackName, qint64 teamId)
{
    return teamSystemNotice(teamId, fill(QStringLiteral("队长取消了轨迹加载“%@”"), {trackName}));
}

KorvaIMMessagePtr KorvaIMMessage::initWithCancelInterestPoint(const QString &pointName, qint64 teamId)
{
    return teamSystemNotice(teamId, fill(QStringLiteral("队长取消了兴趣点加载“%@”"), {pointName}));
}

KorvaIMMessagePtr KorvaIMMessage::initWithTeamID(qint64 teamId, const QString &teamName, qint8 teamRole,
                                                 const KorvaIMBaseUserInfo &operationUserInfo)
{
    auto message = notice(operationUserInfo.uid, teamId, TeamReceiver, 254);
    // Every role other than 0 is worded as administrator. The word is localised on its own before
    // it goes into the sentence.
    const QString role = KRLocalizedString(teamRole != 0 ? QStringLiteral("管理员") : QStringLiteral("普通成员"));
    message->setTextBody(fill(QStringLiteral("您已被%@设为队伍'%@'的%@"), {operationUserInfo.displayName(), teamName, role}));
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initWithTeamID(qint64 teamId, qint8 teamType, const QString &targetActivityName)
{
    auto message = notice(-2, teamId, NoticeReceiver, 6);
    // For team type 0 the message has no body, and displayString() gives an empty string.
    if (teamType != 0)
        message->setTextBody(fill(QStringLiteral("您可以在%@队伍的队伍设置中打开自动清理游客以清除队伍中的游客"), {targetActivityName}));
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initWithFriendApplyMessage(const std::shared_ptr<MessageSubFriendApply> &apply)
{
    // A missing application or applicant gives sender 0, and the name is then displayed as
    // "(null)".
    auto message = notice(apply && apply->applyUser ? apply->applyUser->uid : 0, -5, NoticeReceiver, 257);
    message->setBody(apply);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initWithFriendApplyResponseMessage(const std::shared_ptr<MessageSubFriendApplyResponse> &response)
{
    // Unlike the application, which goes to a notice conversation, the answer is addressed to the
    // user and comes from the friend.
    auto message = notice(response && response->applyFriend ? response->applyFriend->uid : 0, MessagingAccount::myUid(), UserReceiver, 258);
    message->setBody(response);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initWithNewFriend(const KorvaIMBaseUserInfoPtr &user)
{
    auto message = notice(user ? user->uid : 0, MessagingAccount::myUid(), UserReceiver, 259);
    message->setBody(std::make_shared<MessageUserBody>(user));
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initWithActivityID(qint64 activityId, const QString &activityName, quint16 messageType,
                                                     const KorvaIMBaseUserInfoPtr &fromUser, const KorvaIMBaseUserInfoPtr &toUser,
                                                     const QString &discription, qint64 operationType)
{
    // Chooses the notice conversation by type: 384 goes to -5, 393 and 395 to -24, everything else
    // to -7. A new type therefore lands in -7 unless it is added here.
    const qint64 receiver = messageType == 384 ? -5 : (messageType == 393 || messageType == 395 ? -24 : -7);
    // The sender is 0; the acting user is found in the body.
    auto message = notice(0, receiver, NoticeReceiver, messageType);
    auto activity = std::make_shared<MessageSubKRActivity>();
    activity->activityID = activityId;
    activity->activityName = activityName;
    activity->operationUser = fromUser;
    activity->targetUser = toUser;
    activity->messageDescription = discription;
    activity->operationType = operationType;
    message->setBody(activity);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initToBeAgenct(bool becameStaff, qint64 activityId, const QString &activityName)
{
    // The sender field holds the activity's id here, not a user's. Type 397 below does the same,
    // and type 69 puts the post's id there.
    auto message = notice(activityId, -7, NoticeReceiver, 392);
    message->setTextBody(fill(becameStaff ? QStringLiteral("你已成为活动'%@'的工作人员")
                                          : QStringLiteral("你在活动'%@'的工作人员身份被移除"),
                              {activityName}));
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initRecommendActivityId(qint64 activityId, const QString &activityName, qint32,
                                                          const QString &content, const QDateTime &date, qint64 picId)
{
    auto message = notice(activityId, -9, NoticeReceiver, 397);
    // The recommendation's own date, not the moment the notice is built.
    message->m_header.time = date;
    auto activity = std::make_shared<MessageSubKRActivity>();
    activity->activityID = activityId;
    activity->activityName = activityName;
    activity->messageDescription = content;
    activity->picId = picId;
    message->setBody(activity);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initDynamicCommentMessageWithId(qint64 postId, const std::shared_ptr<DynamicCommentInfo> &comment)
{
    auto message = notice(postId, -24, NoticeReceiver, 69);
    // Without a comment the time stays null and the body is null too, which displayString() shows
    // as an empty string.
    if (comment)
        message->m_header.time = comment->commentTime;
    message->setBody(comment);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initTrackMessageFromUser(const KorvaIMBaseUserInfoPtr &user, qint64 trackId,
                                                           const QString &trackName, quint8 kind,
                                                           const QString &commentContent, qint64 commentId)
{
    auto message = notice(user ? user->uid : 0, -24, NoticeReceiver, 67);
    // The user is recorded as the message's sender and again in the body, from which the display
    // text takes the name.
    message->setSender(user);
    auto comment = std::make_shared<MessageSubTrackComment>();
    comment->senderUser = user;
    comment->targetId = trackId;
    // Selects the sentence in displayString(), which knows 0 to 4 and shows nothing for a higher
    // value.
    comment->type = kind;
    comment->comment = commentContent;
    comment->name = trackName;
    comment->commentId = commentId;
    message->setBody(comment);
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initAddTrackToAlbumFromUser(const KorvaIMBaseUserInfoPtr &user, qint64 albumId,
                                                              const QString &albumName, qint64 trackId,
                                                              const QString &trackName, quint8 kind,
                                                              const QString &commentContent, qint64 commentId)
{
    auto message = initTrackMessageFromUser(user, trackId, trackName, kind, commentContent, commentId);
    // The cast is unchecked and holds because initTrackMessageFromUser() has just set a body of
    // this class. If that one changes its body, this line must follow.
    const auto comment = std::static_pointer_cast<MessageSubTrackComment>(message->body());
    comment->albumId = albumId;
    comment->albumName = albumName;
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initWithGuideMsgType(quint16 type, qint32, const QString &text)
{
    // Type 440 goes to -5 and the others to -7. A type other than the three below keeps a null
    // body.
    auto message = notice(-2, type == 440 ? -5 : -7, NoticeReceiver, type);
    if (type == 440) {
        message->setTextBody(KRLocalizedString(QStringLiteral("鉴于您优秀的领队能力，我们邀请您认证领队身份！")));
    } else if (type == 441) {
        message->setTextBody(KRLocalizedString(QStringLiteral("您的领队认证申请已通过")));
    } else if (type == 442) {
        // As in the join application, the line break belongs to the remark, and an empty one fills
        // the place with nothing.
        const QString remark = text.isEmpty() ? QStringLiteral("") : fill(QStringLiteral("\n备注：%@"), {text});
        message->setTextBody(fill(QStringLiteral("由于您的资料不够完善，领队认证申请未能通过，如有疑问，请联系管理员%@"), {remark}));
    }
    return message;
}

KorvaIMMessagePtr KorvaIMMessage::initWithSosData(const std::shared_ptr<AprsData> &help)
{
    auto message = notice(help ? help->senderId : 0, -8, SosReceiver, 433);
    if (help)
        message->m_header.time = help->time;
    // A new message starts as Sending, so this notice, which has no transfer to wait for, is
    // marked finished at once.
    message->setGoingStatus(Done);
    // 1 is the read bit: a call for help that was already read does not count as unread again.
    message->setStatus(help && help->hasRead ? 1 : 0);
    message->setBody(help);
    return message;
}

void KorvaIMMessage::setupJoinTeamMessageTextForMember(const KorvaIMBaseUserInfo &member)
{
    // Null for a plain user record, who then gets the ordinary member's text. Only a member record
    // with identity -1 is announced as a visitor.
    const auto *asMember = dynamic_cast<const KorvaIMMemberInfo *>(&member);
    if (asMember && asMember->identity == -1)
        setTextBody(fill(QStringLiteral("游客”%@“进入了队伍"), {member.displayName()}));
    else
        setTextBody(fill(QStringLiteral("%@加入了队伍"), {member.displayName()}));
}

bool KorvaIMMessage::isSentByLeaderOf(const KorvaIMTeamInfo &team) const
{
    // The test for a positive id keeps an unfilled creator record from matching: a creator with id
    // 0 would otherwise equal a message whose sender was left at 0. It also rules out the system
    // senders -1 and -2.
    return team.creater && team.creater->uid > 0 && team.creater->uid == m_header.senderID;
}

// ---- display texts

QString KorvaIMMessage::leaderCommandText() const
{
    const auto command = std::dynamic_pointer_cast<MessageSubTeamLeaderCommand>(body());
    if (!command)
        return QString();
    const qint64 teamId = m_header.receiverID;
    const auto contacts = ContactMananger::manager();
    // The team comes from the contacts store, so a command for a team not stored there has no
    // text.
    const auto team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
    // Another member's command is not labelled as the leader's.
    if (!team || !isSentByLeaderOf(*team))
        return QString();
    switch (command->commandType) {
    case 1: {
        // The sentence follows the present setting, not the one when the command came, so the same
        // message can read differently after the user turns sharing on.
        const bool sharing = team && team->personalSetting && team->personalSetting->isShareLocation;
        return KRLocalizedString(sharing ? QStringLiteral("队长邀请您共享位置\n您已经共享了位置")
                                         : QStringLiteral("队长邀请您共享位置\n点击，开启队伍的“共享位置”开关"));
    }
    case 2:
        return KRLocalizedString(TeamBusinessHandler::sharedInstance().loadingTeamId() == teamId
                                     ? QStringLiteral("队长邀请您加载队伍到地图上\n您已经加载队伍到地图")
                                     : QStringLiteral("队长邀请您加载队伍到地图上\n点击，开启队伍的“加载队伍到地图上”开关"));
    case 3: {
        if (command->leaderCommandData && !command->leaderCommandData->isEmpty()) {
            // Only the last track of the command decides the text.
            const TeamLeaderCommandData &last = command->leaderCommandData->last();
            const TrackLinks links = currentTrackLinks();
            const bool stored = links.isStored && links.isStored(last.dataId);
            // 2097152 is 2 * 1024 * 1024, the 2M of the text, and a file of exactly that size
            // counts as large. A large track not stored here is reported as downloading or as
            // waiting for a tap; a smaller or stored one gets the general sentence below.
            if (last.size >= 2097152 && !stored) {
                return KRLocalizedString(links.isDownloading && links.isDownloading(last.dataId)
                                             ? QStringLiteral("队长发布了1条轨迹\n轨迹文件正在下载中...")
                                             : QStringLiteral("队长发布了1条轨迹\n轨迹文件大于2M，点击进行下载"));
            }
        }
        return KRLocalizedString(QStringLiteral("队长发布了1条轨迹\n加载队伍到地图上后可以查看发布的轨迹"));
    }
    case 4:
        // The number is passed as text because fill() takes strings for every kind of place. A
        // missing list counts as 0.
        return fill(QStringLiteral("队长发布了%lu个点\n加载队伍到地图上后可以查看发布的点"),
                    {QString::number(command->leaderCommandData ? command->leaderCommandData->size() : 0)});
    default: return QString();
    }
}

QString KorvaIMMessage::displayString() const
{
    const quint16 type = m_header.messageType;
    // Held once for the casts below, so they look at the same body even if another thread replaces
    // it meanwhile. The types with a fixed wording are answered first, then the class of the body
    // decides.
    const KorvaIMMessageBodyPtr content = body();
    if (type == 0 || type == 9)
        return displayTextOfMarkup(textBody().value_or(QString()));
    if (type == 1)
        return KRLocalizedString(QStringLiteral("[位置分享]"));
    if (type == 2)
        return KRLocalizedString(QStringLiteral("[兴趣点]"));
    if (type == 4) {
        const auto attachment = file();
        // A message without a file gives -1 and falls to the label for an unknown file.
        switch (attachment ? attachment->fileType : -1) {
        case 0: return KRLocalizedString(QStringLiteral("[图片]"));
        case 1: return KRLocalizedString(QStringLiteral("[语音]"));
        case 2: return KRLocalizedString(QStringLiteral("[视频]"));
        case 3: return KRLocalizedString(QStringLiteral("[轨迹]"));
        case 130: return KRLocalizedString(QStringLiteral("[地图涂鸦]"));
        default: return KRLocalizedString(QStringLiteral("[未知文件]"));
        }
    }
    if (type == 5)
        return KRLocalizedString(QStringLiteral("[活动分享]"));
    if (type == 433) {
        const auto help = std::dynamic_pointer_cast<AprsData>(content);
        if (help && !help->nickName.isEmpty())
            return fill(QStringLiteral("%@向你发出求救信息"), {help->nickName});
        return KRLocalizedString(QStringLiteral("向你发出求救信息"));
    }
    if (type == 324) {
        const auto join = std::dynamic_pointer_cast<MessageSubTeamOrActivityJoin>(content);
        return join ? join->reMessage : QString();
    }
    if (type == 257) {
        const auto apply = std::dynamic_pointer_cast<MessageSubFriendApply>(content);
        const QString message = apply ? apply->applyMessage : QString();
        const QString detail = message.isEmpty() ? QString() : fill(QStringLiteral("\n%@"), {message});
        return fill(QStringLiteral("%@申请加您为好友%@"), {nameOf(apply ? apply->applyUser : nullptr), detail});
    }
    if (type == 258) {
        const auto answer = std::dynamic_pointer_cast<MessageSubFriendApplyResponse>(content);
        const QString name = nameOf(answer ? answer->applyFriend : nullptr);
        // Only state 1 reads as accepted; any other state, and a missing body, reads as a refusal.
        return answer && answer->handleState == 1 ? fill(QStringLiteral("您已添加了%@为好友"), {name})
                                                  : fill(QStringLiteral("%@ 拒绝了您的好友请求"), {name});
    }
    if (type == 259) {
        const auto user = std::dynamic_pointer_cast<MessageUserBody>(content);
        return fill(QStringLiteral("%@添加了您为好友"), {nameOf(user ? user->user : nullptr)});
    }
    if (type == 260)
        return KRLocalizedString(QStringLiteral("您已将Ta的消息屏蔽，取消后才能继续收到Ta的消息，取消屏蔽"));
    if (type == 261)
        return KRLocalizedString(QStringLiteral("已取消屏蔽"));
    if (type == 69) {
        const auto comment = std::dynamic_pointer_cast<DynamicCommentInfo>(content);
        if (!comment)
            return QString();
        // A business type other than 0 and 1 is shown as "(null)".
        const QString kind = comment->businessType == 0   ? KRLocalizedString(QStringLiteral("动态"))
                             : comment->businessType == 1 ? KRLocalizedString(QStringLiteral("帖子"))
                                                          : QStringLiteral("(null)");
        const QString verb = KRLocalizedString(comment->commentType == 1 ? QStringLiteral("赞") : QStringLiteral("评论"));
        QString detail;
        // Only a written comment has a second part; for a like it stays empty and the sentence
        // ends after the kind.
        if (comment->commentType == 0 && !comment->commentContent.isEmpty()) {
            qint64 uid = 0;
            QString name;
            const QString parsed = TextMessageFormat::parseMessageWithHiglightRange(
                comment->commentContent, static_cast<TextHighlightRange *>(nullptr), &uid, &name);
            detail = fill(QStringLiteral("\n%@"), {parsed});
            // A comment that mentions this user is worded as a reply to them, and the general
            // sentence is skipped.
            if (!name.isNull() && uid == MessagingAccount::myUid())
                return fill(QStringLiteral("%@在%@中回复了你的评论 %@"), {nameOf(comment->commentUser), kind, detail});
        }
        // A closing names the post by its title and no user.
        if (comment->commentType == 2)
            return fill(QStringLiteral("%@\"%@\"已关闭"), {kind, comment->title});
        return fill(QStringLiteral("%@%@了你的%@ %@"), {nameOf(comment->commentUser), verb, kind, detail});
    }
    // From here on the body's class is tested instead of the type, so several types can share a
    // branch.
    if (const auto comment = std::dynamic_pointer_cast<MessageSubTrackComment>(content)) {
        static const char *const kFormats[] = {"%@赞了你的轨迹\"%@\"", "%@评论了你的轨迹\"%@\"", "%@赞了你的专辑\"%@\"",
                                               "%@评论了你的专辑\"%@\"", "%@收藏了你的轨迹\"%@\""};
        // Guards the index: the table has five entries, 0 to 4.
        if (comment->type > 4)
            return QString();
        return fill(QString::fromUtf8(kFormats[comment->type]), {nameOf(comment->senderUser), comment->name});
    }
    if (const auto activity = std::dynamic_pointer_cast<MessageSubKRActivity>(content))
        return type == 397 ? activity->activityName : activity->messageDescription;
    if (const auto push = std::dynamic_pointer_cast<MessageSubUmengMsg>(content))
        return push->title;
    // Has to come before the test for type 6: a visitor notice of that type has a text body and
    // shows it, while a leader command has none and goes on to leaderCommandText(). Joining,
    // invitation and guide texts end here as well.
    if (const auto text = std::dynamic_pointer_cast<MessageTextBody>(content))
        return text->text;
    if (type == 6)
        return leaderCommandText();
    return QString();
}
