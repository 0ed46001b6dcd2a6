/*
 * Holds the state of one open conversation and turns taps, arrivals and server answers into
 * decisions. setChatter comes first, because the partner and its type feed the row, message and
 * team decisions, the latter through teamPartner. Rows sit in m_messageSource, either as store ids
 * looked up again on each read or as the messages themselves; loadMessages adds older pages at the
 * top and takes the number of rows as its paging position. Effects outside go through the Services
 * callbacks, where an empty one is skipped or replaced by a default. Work that may finish after
 * this object is gone is returned as a closure over copies.
 */
#include "Messaging/Logic/Chat/Dialog/DialogLogic.h"

#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaIMPosInfo.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// Seconds from 1970 to 2001, the epoch the track files are named by.
constexpr qint64 kDialogFileNameEpochOffset = 978307200LL;

} // namespace

DialogLogic::DialogLogic(Services services)
    : m_services(std::move(services))
{
}

std::shared_ptr<LocalMessageManager> DialogLogic::store() const
{
    // Asked for at each use and never cached, so a provider that starts to return another store,
    // or null, is followed at once. Callers have to test the result.
    return m_services.messages ? m_services.messages() : nullptr;
}

std::shared_ptr<ContactMananger> DialogLogic::contacts() const
{
    return m_services.contacts ? m_services.contacts() : nullptr;
}

qint64 DialogLogic::myUid() const
{
    return m_services.myUid ? m_services.myUid() : 0;
}

QDateTime DialogLogic::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc();
}

// ---- the partner

qint64 DialogLogic::chatterId() const
{
    return m_chatter ? m_chatter->ID() : 0;
}

std::shared_ptr<KorvaIMTeamInfo> DialogLogic::teamPartner() const
{
    // The cast can still give null in a team chat, because receiverTypeOf counts whatever is not a
    // user record as a team. Callers therefore test the pointer and not just the receiver type.
    return isTeamChat() ? std::dynamic_pointer_cast<KorvaIMTeamInfo>(m_chatter) : nullptr;
}

quint8 DialogLogic::receiverTypeOf(const KorvaIMProfileBasicInfoProtocol &chatter)
{
    return dynamic_cast<const KorvaIMBaseUserInfo *>(&chatter) ? KorvaIMMessage::UserReceiver : KorvaIMMessage::TeamReceiver;
}

bool DialogLogic::isSameChatter(const KorvaIMProfileBasicInfoProtocol *current, const KorvaIMProfileBasicInfoProtocol &next)
{
    if (!current || current->ID() != next.ID())
        return false;
    if (typeid(*current) == typeid(next))
        return true;
    // The only deeper class tree among partners: a plain user record is the base of the others.
    const auto *base = dynamic_cast<const KorvaIMBaseUserInfo *>(current);
    // The rule works one way. Going from a plain record to a richer one with the same id keeps the
    // rows, while going back from the richer class to the plain one counts as another partner and
    // empties them.
    return base && base->kind() == KorvaIMBaseUserInfo::Kind::Base && typeid(*current) == typeid(KorvaIMBaseUserInfo)
           && dynamic_cast<const KorvaIMBaseUserInfo *>(&next);
}

bool DialogLogic::setChatter(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter)
{
    if (!chatter)
        return false;
    const bool same = isSameChatter(m_chatter.get(), *chatter);
    // The new record replaces the old one even for the same partner, so fresher data takes effect
    // while the rows and the paging state stay. The comparison has to run before this line, as it
    // needs the old record.
    m_chatter = chatter;
    m_receiverType = receiverTypeOf(*chatter);
    if (same)
        return false;
    // The two flags describe the rows of the previous partner and are reset with them. A lock left
    // over from a running load would make beginLoadMore refuse the first pull in the new chat.
    removeAllLoadedMessages();
    m_noMoreUnloadMessages = false;
    m_lockLoadMore = false;
    return true;
}

bool DialogLogic::isMyMessage(const KorvaIMMessage &message) const
{
    // The id alone is not enough: user 7 and team 7 are different chats, so the receiver type must
    // match too.
    return m_chatter && message.chatterID() == m_chatter->ID() && message.messageHeader().receiverType == m_receiverType;
}

bool DialogLogic::takesNewMessage(const KorvaIMMessagePtr &message) const
{
    return message && isMyMessage(*message) && !messageEverLoaded(message);
}

DialogLogic::PartnerPage DialogLogic::partnerPage() const
{
    if (!m_chatter)
        return PartnerPage::None;
    if (!isTeamChat())
        return PartnerPage::UserHome;
    if (m_chatter->ID() == 0)
        return PartnerPage::None;
    // Without a contact store no team is known to be dismissed, and the team's page is opened.
    const auto contactStore = contacts();
    if (contactStore && contactStore->isTeamDismissed(m_chatter->ID()))
        return PartnerPage::TeamGone;
    return PartnerPage::Team;
}

DialogLogic::MemberPositions DialogLogic::memberPositions() const
{
    const auto team = teamPartner();
    if (!team || team->teamID == 0)
        return MemberPositions::None;
    const auto contactStore = contacts();
    if (contactStore && contactStore->isTeamDismissed(team->teamID))
        return MemberPositions::TeamGone;
    return MemberPositions::Open;
}

QString DialogLogic::teamGoneText()
{
    return KRLocalizedString(QStringLiteral("队伍不存在"));
}

void DialogLogic::markConversationRead()
{
    if (const auto messages = store())
        messages->clearUnreadCountForChatter(chatterId(), m_receiverType);
}

void DialogLogic::publishOpenConversation(bool onScreen) const
{
    // A screen that shows but has no partner yet also falls through to the withdrawal, so no
    // conversation with id 0 is announced.
    if (onScreen && m_chatter) {
        if (m_services.showConversation)
            m_services.showConversation(chatterId(), m_receiverType);
        return;
    }
    if (m_services.withdrawConversation)
        m_services.withdrawConversation();
}

bool DialogLogic::applyChatterDeletion(qint64 chatterId, quint8 chatterType)
{
    if (chatterId != this->chatterId() || chatterType != m_receiverType)
        return false;
    removeAllLoadedMessages();
    return true;
}

// ---- loaded rows

KorvaIMMessagePtr DialogLogic::loadedMessageAtIndex(int row) const
{
    if (row < 0 || row >= m_messageSource.size())
        return nullptr;
    const Entry &entry = m_messageSource.at(row);
    if (const auto *message = std::get_if<KorvaIMMessagePtr>(&entry))
        return *message;
    // A stored row is read through the store, so a valid row number does not guarantee a message:
    // without a store the result is null. The callers in this class check for that.
    const auto manager = store();
    return manager ? manager->messageByID(std::get<platform::ObjectId>(entry)) : nullptr;
}

void DialogLogic::insertLoadedMessages(const QList<KorvaIMMessagePtr> &messages, int at, bool withStoreID)
{
    // The position is clamped and moves on after each insertion, so the batch keeps its own order:
    // A and B put at 0 above C give A, B, C. A null message is skipped without leaving a gap.
    at = std::clamp(at, 0, int(m_messageSource.size()));
    for (const KorvaIMMessagePtr &message : messages) {
        if (!message)
            continue;
        const auto id = message->storeID();
        // With withStoreID false the row holds the message object itself even if it has an id, and
        // indexOfMessageInLoadedQueue then finds it by address.
        if (withStoreID && id)
            m_messageSource.insert(at++, *id);
        else
            m_messageSource.insert(at++, message);
    }
}

void DialogLogic::addNewLoadMessage(const KorvaIMMessagePtr &message)
{
    if (!message)
        return;
    if (const auto id = message->storeID())
        m_messageSource.append(*id);
    else
        m_messageSource.append(message);
}

void DialogLogic::removeLoadedMessageAtIndex(int row)
{
    if (row >= 0 && row < m_messageSource.size())
        m_messageSource.removeAt(row);
}

void DialogLogic::removeAllLoadedMessages()
{
    m_messageSource.clear();
}

int DialogLogic::indexOfMessageInLoadedQueue(const KorvaIMMessage &message) const
{
    const auto id = message.storeID();
    for (int row = 0; row < m_messageSource.size(); ++row) {
        const Entry &entry = m_messageSource.at(row);
        // Rows are matched in two ways. A stored row is compared by id, so another object for the
        // same record is found as well. A row holding a message matches that very object, which
        // also works after the message has been given a store id.
        if (const auto *stored = std::get_if<platform::ObjectId>(&entry)) {
            if (id && *stored == *id)
                return row;
        } else if (std::get<KorvaIMMessagePtr>(entry).get() == &message) {
            return row;
        }
    }
    return -1;
}

bool DialogLogic::messageEverLoaded(const KorvaIMMessagePtr &message) const
{
    return message && indexOfMessageInLoadedQueue(*message) >= 0;
}

int DialogLogic::rowForArrivingMessage(const KorvaIMMessage &message) const
{
    const QDateTime time = message.messageHeader().time;
    // Walks up from the end, since an arrival usually belongs there. With rows at 10:00, 10:05 and
    // 10:10, a message of 10:07 passes the last row, stops below 10:05 and gets row 2. An equal
    // time stops the walk, so the newcomer goes after it. A message without a valid time goes to
    // the end, and a row that cannot be read stops the walk too.
    int row = loadedMessageCount();
    while (row > 0) {
        const KorvaIMMessagePtr above = loadedMessageAtIndex(row - 1);
        if (!above || !time.isValid() || above->messageHeader().time <= time)
            break;
        --row;
    }
    return row;
}

bool DialogLogic::scrollsToLastAfterAdding(int row, bool previousRowVisible, const KorvaIMMessage &message)
{
    // Rows count from 0, so this refuses rows 0 and 1 even for an own message; row 2 is the first
    // that can scroll.
    if (row + 1 < 3)
        return false;
    return previousRowVisible || message.direction() == 0;
}

// ---- pages

int DialogLogic::loadMessages(bool *morePagesLeft)
{
    const auto manager = store();
    const qint64 before = loadedMessageCount();
    const qint64 total = manager ? manager->countOfMessageOfChatter(chatterId(), m_receiverType) : 0;
    // The loaded rows are taken to be the newest of the store, so what remains lies before them.
    // With 30 stored messages the first call reads 12 from position 18, the second 12 from
    // position 6, and the third the last 6 from position 0.
    const qint64 remaining = std::max<qint64>(total - before, 0);
    const qint64 start = remaining >= kPageSize ? remaining - kPageSize : 0;
    const qint64 count = remaining >= kPageSize ? kPageSize : remaining;
    if (morePagesLeft)
        *morePagesLeft = remaining > kPageSize;
    // The two results differ when exactly 12 remain: morePagesLeft says false, yet this flag stays
    // false because the page was full. The next call then finds nothing, sets the flag and returns
    // 0.
    m_noMoreUnloadMessages = count < kPageSize;
    // This return also protects the call below: without a store the total is 0, so the count is 0
    // and the null manager is not used.
    if (count == 0)
        return 0;
    // The store orders by time and then by row, so equal times page without repeats or gaps.
    const QList<KorvaIMMessagePtr> page = manager->loadMessageWithChatter(chatterId(), m_receiverType, {start, count});
    insertLoadedMessages(page, 0, true);
    return int(page.size());
}

bool DialogLogic::beginLoadMore()
{
    if (m_noMoreUnloadMessages || m_lockLoadMore)
        return false;
    // Nothing in loadMessages releases the lock. The caller does so with setLockLoadMore(false)
    // when its load is over, or further pulls are refused until another partner is set.
    m_lockLoadMore = true;
    return true;
}

// ---- rows

bool DialogLogic::shouldShowTimeForMessageAtIndex(int row) const
{
    const KorvaIMMessagePtr message = loadedMessageAtIndex(row);
    if (!message)
        return false;
    // A previous row that cannot be read is treated like no previous row, so the message gets a
    // time stamp.
    const KorvaIMMessagePtr previous = row > 0 ? loadedMessageAtIndex(row - 1) : nullptr;
    return showsTimeOnTop(previous.get(), *message);
}

bool DialogLogic::showsTimeOnTop(const KorvaIMMessage *previous, const KorvaIMMessage &message)
{
    if (!previous)
        return true;
    const QDateTime &before = previous->messageHeader().time;
    const QDateTime &time = message.messageHeader().time;
    // A missing time cannot be compared; the stamp then says when the row was written.
    if (!before.isValid() || !time.isValid())
        return true;
    // The difference is signed: 59 seconds give no stamp and 60 do, while a message dated before
    // the one above it gives a negative number and no stamp.
    return before.secsTo(time) >= kTimeGapSeconds;
}

void DialogLogic::markShown(KorvaIMMessage &message)
{
    // A status other than 0 is left as it is, so drawing a row again changes nothing once the read
    // bit is set.
    if (message.storedStatus() == 0)
        message.addStatusBits(KorvaIMMessage::kReadBit);
}

// ---- what the input bar hands over

KorvaIMMessagePtr DialogLogic::textMessage(const QString &text, const std::shared_ptr<KorvaIMBaseUserInfo> &atUser) const
{
    if (text.isEmpty())
        return nullptr;
    const KorvaIMMessagePtr message = KorvaIMMessage::initTextMessageTo(chatterId(), m_receiverType);
    message->setTextBody(text);
    message->setAtUser(atUser);
    return message;
}

quint32 DialogLogic::voiceDurationMs(double fileSeconds, double recordedSeconds)
{
    // A file length of 0 or less means the recorder's length counts: 0 and 2.5 give 2500. The
    // clamp matters because converting a negative double to an unsigned integer is undefined.
    // Fractions are cut off, so 0.9996 seconds become 999 ms, which voiceMessage refuses.
    const double seconds = fileSeconds <= 0 ? recordedSeconds : fileSeconds;
    return quint32(std::max(0.0, seconds) * 1000);
}

KorvaIMMessagePtr DialogLogic::voiceMessage(const QString &path, quint32 durationMs) const
{
    if (!isVoiceLongEnough(durationMs))
        return nullptr;
    const KorvaIMMessagePtr message = KorvaIMMessage::initFileMessageTo(chatterId(), m_receiverType);
    message->setUpVoiceMessageWithFileAtPath(path, durationMs);
    return message;
}

KorvaIMMessagePtr DialogLogic::imageMessage(const QString &path) const
{
    const KorvaIMMessagePtr message = KorvaIMMessage::initFileMessageTo(chatterId(), m_receiverType);
    message->setUpImageMessageWithFileAtPath(path);
    return message;
}

KorvaIMMessagePtr DialogLogic::locationMessage(const platform::LocationCoordinate2D &position,
                                               std::optional<double> altitude) const
{
    // A missing altitude is passed on as 0, and the time is the moment the message is built, not
    // the moment the position was measured.
    const platform::Location location(position, altitude.value_or(0), 0, 0, -1, -1, now());
    return KorvaIMMessage::initLocationMessageTo(chatterId(), m_receiverType, KorvaIMPosInfo::initWithLocation(location));
}

KorvaIMMessagePtr DialogLogic::trackMessage(const KorvaTrackData &track) const
{
    const KorvaIMMessagePtr message = KorvaIMMessage::initFileMessageTo(chatterId(), m_receiverType);
    message->setUpTrackMessageWithTrackData(track);
    // If the setup left no file body, an empty one marked as a track takes its place. The type
    // matters later: statusUpdate looks at it to choose ReplaceMessage.
    if (!message->file()) {
        auto file = std::make_shared<MessageSubFile>();
        file->fileType = MessageSubFile::kTrack;
        message->setBody(file);
    }
    return message;
}

QString DialogLogic::trackTitle(const KorvaIMMessage &message)
{
    const auto file = message.file();
    return file && file->trackMsgInfo ? file->trackMsgInfo->tilte : QString();
}

QString DialogLogic::trackFilePath(const QString &folder, const QDateTime &now, quint32 random)
{
    // The seconds are counted from 2001, so a Unix time of 978307260 becomes 60, and with the
    // random number 5 the name is tmp605.kml. The random part tells apart files named within the
    // same second.
    const qint64 seconds = qint64(now.toSecsSinceEpoch() - kDialogFileNameEpochOffset);
    return QDir(folder).filePath(QStringLiteral("tmp%1%2.kml").arg(seconds).arg(random));
}

KorvaIMMessagePtr DialogLogic::interestPointMessage(const std::shared_ptr<InterestPointData> &point) const
{
    if (!point)
        return nullptr;
    // create() is given no partner, unlike the init functions used for text and files, so sender,
    // receiver and receiver type have to be filled in by hand.
    const KorvaIMMessagePtr message = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = myUid();
    header.receiverID = chatterId();
    header.receiverType = m_receiverType;
    header.messageType = 2;
    message->setBody(std::make_shared<MessageInterestPointBody>(point));
    return message;
}

// ---- sending

bool DialogLogic::needsVisitorEntry(bool advisory) const
{
    const auto team = teamPartner();
    // The role comes from the open record. Once visitorEntryRecorder has stored the visitor role
    // on that same record, the answer turns false.
    return team && advisory && team->teamInfoExt.role == kNotInTeamRole && team->teamInfoExt.teamType == kOutingTeamType;
}

void DialogLogic::send(const KorvaIMMessagePtr &message, std::function<void()> sent) const
{
    if (message && m_services.send)
        m_services.send(message, std::move(sent));
}

std::function<void(const KorvaIMMessagePtr &, std::function<void()>)> DialogLogic::sender() const
{
    // The callback is copied rather than reached through this, so the closure still works after
    // the DialogLogic is destroyed. The same pattern is used by resender, unmaskedKeeper and the
    // answer recorders.
    return [send = m_services.send](const KorvaIMMessagePtr &message, std::function<void()> sent) {
        if (message && send)
            send(message, std::move(sent));
    };
}

// ---- delivery status

DialogLogic::FailedMark DialogLogic::failedMark(const KorvaIMMessage &message)
{
    return message.direction() == 0 ? FailedMark::AskResend : FailedMark::Download;
}

QString DialogLogic::resendQuestion()
{
    return KRLocalizedString(QStringLiteral("是否重发该消息?"));
}

QString DialogLogic::offlineText()
{
    return KRLocalizedString(QStringLiteral("网络连接断开"));
}

DialogLogic::Delivery DialogLogic::resend(const KorvaIMMessagePtr &message) const
{
    return resender(message)();
}

std::function<DialogLogic::Delivery()> DialogLogic::resender(const KorvaIMMessagePtr &message) const
{
    return [reachable = m_services.isReachable, resend = m_services.resend, message] {
        // The network is checked when the closure runs, not when it is made, so a question left
        // open for a while gets the current state. A missing isReachable counts as offline,
        // whereas a missing resend callback still reports Started.
        if (!reachable || !reachable())
            return Delivery::Offline;
        if (resend)
            resend(message);
        return Delivery::Started;
    };
}

DialogLogic::Delivery DialogLogic::downloadAgain(const KorvaIMMessagePtr &message) const
{
    if (!m_services.isReachable || !m_services.isReachable())
        return Delivery::Offline;
    if (m_services.download)
        m_services.download(message);
    return Delivery::Started;
}

DialogLogic::StatusUpdate DialogLogic::statusUpdate(const KorvaIMMessage &message)
{
    const auto file = message.file();
    // This test has to stay ahead of the next one, which also accepts images. In the other order a
    // received image that finished would get ReplaceMessage and the heartbeat reload would never
    // be chosen.
    if (message.direction() == 1 && file && file->isImageFile() && message.goingStatus() == KorvaIMMessage::Done)
        return StatusUpdate::ReloadOnHeartbeat;
    if (file && (file->fileType == MessageSubFile::kTrack || file->isImageFile()))
        return StatusUpdate::ReplaceMessage;
    return StatusUpdate::CopyStatus;
}

// ---- blocked contact

bool DialogLogic::isContactMasked() const
{
    // A team or a plain user record fails the cast and therefore counts as not masked.
    const auto user = std::dynamic_pointer_cast<KorvaIMUserInfo>(m_chatter);
    return user && user->beMaskMsg != 0;
}

KorvaIMMessagePtr DialogLogic::maskNotice(bool masked) const
{
    return maskNoticeOf(std::dynamic_pointer_cast<KorvaIMUserInfo>(m_chatter), masked, myUid(), now());
}

KorvaIMMessagePtr DialogLogic::maskNoticeOf(const std::shared_ptr<KorvaIMUserInfo> &user, bool masked, qint64 myUid,
                                            const QDateTime &time)
{
    // A null user is the normal case for a team chat, where the cast in maskNotice fails. The null
    // passed back is what makes postMaskNotice return false.
    if (!user)
        return nullptr;
    const KorvaIMMessagePtr notice = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = notice->messageHeader();
    header.messageType = masked ? kMaskedNoticeType : kUnmaskedNoticeType;
    // The roles are turned round compared with an own message: the contact is the sender and the
    // logged-in user the receiver. User id and time are parameters so that unmaskedKeeper can
    // build the notice without a DialogLogic.
    header.senderID = user->uid;
    header.receiverID = myUid;
    header.receiverType = KorvaIMMessage::UserReceiver;
    header.time = time;
    notice->setBody(std::make_shared<MessageUserBody>(user));
    return notice;
}

bool DialogLogic::postMaskNotice(bool masked) const
{
    const KorvaIMMessagePtr notice = maskNotice(masked);
    if (!notice)
        return false;
    if (m_services.receive)
        m_services.receive(notice);
    // True means that a notice could be built for this partner; it is returned even when no
    // receive callback is set.
    return true;
}

void DialogLogic::keepUnmasked(const std::shared_ptr<KorvaIMUserInfo> &user) const
{
    if (!user)
        return;
    // The flag is changed on the shared record itself. If the open partner is that same object,
    // isContactMasked answers false from here on, even without a contact store to save to.
    user->beMaskMsg = 0;
    if (const auto contactStore = contacts())
        contactStore->saveUserInfo(user);
}

std::function<void()> DialogLogic::unmaskedKeeper(const std::shared_ptr<KorvaIMUserInfo> &user) const
{
    // All the services are copied because the closure needs four of them and cannot call the
    // members. It repeats the fallbacks of contacts(), now() and myUid(), so a change to one of
    // those belongs here as well. The notice gets the time at which the closure runs.
    return [services = m_services, user] {
        if (!user)
            return;
        user->beMaskMsg = 0;
        if (const auto contactStore = services.contacts ? services.contacts() : nullptr)
            contactStore->saveUserInfo(user);
        const QDateTime time = services.now ? services.now() : QDateTime::currentDateTimeUtc();
        const KorvaIMMessagePtr notice = maskNoticeOf(user, false, services.myUid ? services.myUid() : 0, time);
        if (services.receive)
            services.receive(notice);
    };
}

// ---- input

DialogLogic::InputCheck DialogLogic::inputCheck(bool advisory) const
{
    const auto team = teamPartner();
    if (!team)
        return InputCheck::Allowed;
    // Dismissal is checked ahead of the role, so a dismissed team refuses input even during a
    // consultation.
    const auto contactStore = contacts();
    if (contactStore && contactStore->isTeamDismissed(team->teamID))
        return InputCheck::TeamDismissed;
    const KorvaIMTeamInfoPtr stored = contactStore ? contactStore->teamInfoByteamId(team->teamID) : nullptr;
    const qint8 role = stored ? stored->teamInfoExt.role : team->teamInfoExt.role;
    // The stored role wins over the open one. If the store says -2 while the open record still
    // says 0, typing is refused unless advisory is set. A visitor, at -1, is not below the limit
    // and may type.
    if (role < kVisitorRole && !advisory)
        return InputCheck::NotInTeam;
    return InputCheck::Allowed;
}

QString DialogLogic::inputRefusalText(InputCheck check)
{
    switch (check) {
    case InputCheck::TeamDismissed:
        return KRLocalizedString(QStringLiteral("队伍已经解散，不能发送消息"));
    case InputCheck::NotInTeam:
        return KRLocalizedString(QStringLiteral("你未加入该队伍，不能发送消息"));
    // There is no default label, so a compiler can warn when a new InputCheck value is not handled
    // here.
    case InputCheck::Allowed:
        break;
    }
    return {};
}

bool DialogLogic::mentionsOnLongPress(const KorvaIMMessage *message, bool isUser) const
{
    // Only others are mentioned: the avatar of an own message does nothing.
    return isTeamChat() && message && message->direction() == 1 && isUser;
}

// ---- the banner of members sharing their position

bool DialogLogic::hasShareBanner() const
{
    const auto team = teamPartner();
    const auto contactStore = contacts();
    return team && contactStore && contactStore->isTeamOfIdHasBennJoined(team->teamID);
}

void DialogLogic::refreshSharingCount() const
{
    const auto team = teamPartner();
    const auto contactStore = contacts();
    if (!team || !contactStore)
        return;
    // If the store has no record of the team, the open record keeps the count it had.
    if (const KorvaIMTeamInfoPtr stored = contactStore->teamInfoByteamId(team->teamID))
        team->shareLocationMemberNum = stored->shareLocationMemberNum;
}

std::optional<QString> DialogLogic::shareBannerText(const KorvaIMTeamInfo &team)
{
    if (team.shareLocationMemberNum <= 0)
        return std::nullopt;
    // A team record without a personal setting counts as the user not sharing.
    return shareBannerTitle(team.shareLocationMemberNum, team.personalSetting && team.personalSetting->isShareLocation);
}

QString DialogLogic::shareBannerTitle(int sharingMembers, bool userShares)
{
    const QString format = userShares ? KRLocalizedString(QStringLiteral("%d人正在共享位置，我已共享位置"))
                                      : KRLocalizedString(QStringLiteral("%d人正在共享位置"));
    // The placeholder is a literal %d, which QString::arg would not fill as it looks for %1, so it
    // is replaced as text. Translations have to keep the %d; with 3 members the title starts with
    // 3.
    return QString(format).replace(QStringLiteral("%d"), QString::number(sharingMembers));
}

double DialogLogic::bannerShift(bool wasShown, bool shows, double bannerHeight)
{
    // Equal states give 0, so repeated updates do not push the table further. With a height of 40,
    // showing the banner gives 40 and hiding it gives -40, which cancel out.
    if (shows == wasShown)
        return 0;
    return shows ? bannerHeight : -bannerHeight;
}

// ---- team notes about the open team

bool DialogLogic::isOpenTeam(const KorvaIMTeamInfo *team) const
{
    const auto partner = teamPartner();
    return partner && team && team->teamID == partner->teamID;
}

void DialogLogic::mergeTeamInfo(KorvaIMTeamInfo &partner, const KorvaIMTeamInfo &team)
{
    if (&partner == &team)
        return;
    // When both records have a personal setting just the sharing flag is copied, and the rest of
    // the open record's setting stays. An update without a setting leaves the open one untouched.
    // The role is not taken over here; mergeRemoval does that.
    if (team.personalSetting) {
        if (!partner.personalSetting)
            partner.personalSetting = team.personalSetting;
        partner.personalSetting->isShareLocation = team.personalSetting->isShareLocation;
    }
    partner.shareLocationMemberNum = team.shareLocationMemberNum;
    partner.leaderCommandData = team.leaderCommandData;
}

void DialogLogic::mergeRemoval(KorvaIMTeamInfo &partner, const KorvaIMTeamInfo &team, bool removed)
{
    if (removed && &partner != &team)
        partner.teamInfoExt.role = team.teamInfoExt.role;
}

bool DialogLogic::refetchesOnMembershipChange(const KorvaIMTeamInfo &noted) const
{
    const auto partner = teamPartner();
    return partner && partner->teamID == noted.teamID && partner->teamInfoExt.teamType == kOutingTeamType;
}

void DialogLogic::keepFetchedTeam(const std::shared_ptr<KorvaIMTeamInfo> &fetched, const KorvaIMTeamInfo &current) const
{
    if (!fetched)
        return;
    // This has to happen before the save, or the record would be handed to the store without the
    // user's setting. A setting that came with the fetched record is kept.
    if (!fetched->personalSetting)
        fetched->personalSetting = current.personalSetting;
    if (const auto contactStore = contacts())
        contactStore->saveTeamInfo(fetched);
}

// ---- the consultation of an outing's team

bool DialogLogic::isVisitor() const
{
    const auto team = teamPartner();
    return team && team->teamInfoExt.teamType == kOutingTeamType && team->teamInfoExt.role == kVisitorRole;
}

DialogLogic::Leave DialogLogic::leave() const
{
    const auto team = teamPartner();
    if (!team)
        return Leave::None;
    // A role of -2 is outside the team, so the chat just closes. A visitor at -1 is not below the
    // limit and has to quit like a member.
    return team->teamInfoExt.role < kVisitorRole ? Leave::Close : Leave::Quit;
}

bool DialogLogic::applyQuitAnswer(const std::shared_ptr<KorvaIMTeamInfo> &team, qint32 code) const
{
    // Goes through the recorder so that an answer handled at once and one handled after the screen
    // went follow the same rule.
    return quitAnswerRecorder(team)(code);
}

bool DialogLogic::applyVisitorEntryAnswer(const std::shared_ptr<KorvaIMTeamInfo> &team, qint32 code) const
{
    return visitorEntryRecorder(team)(code);
}

DialogLogic::AnswerRecorder DialogLogic::quitAnswerRecorder(const std::shared_ptr<KorvaIMTeamInfo> &team) const
{
    return [contacts = m_services.contacts, team](qint32 code) {
        // Having left already is as good as leaving now: codes 0 and 60008 both store role -2 and
        // return true. Another code, such as 60003, returns false and leaves the record unchanged.
        if (!team || (code != 0 && code != kAlreadyLeftCode))
            return false;
        team->teamInfoExt.role = kNotInTeamRole;
        if (const auto contactStore = contacts ? contacts() : nullptr)
            contactStore->saveTeamInfo(team);
        return true;
    };
}

DialogLogic::AnswerRecorder DialogLogic::visitorEntryRecorder(const std::shared_ptr<KorvaIMTeamInfo> &team) const
{
    return [contacts = m_services.contacts, team](qint32 code) {
        if (!team || code != 0)
            return false;
        // The role is set before the save so that the store is handed the new value. For an
        // outing's team this also makes isVisitor true if the record is the open one. Here code 0
        // alone counts as success.
        team->teamInfoExt.role = kVisitorRole;
        if (const auto contactStore = contacts ? contacts() : nullptr)
            contactStore->saveTeamInfo(team);
        return true;
    };
}

DialogLogic::JoinAnswer DialogLogic::joinAnswer(qint32 code, const QString &answer)
{
    // The server's own text wins whenever there is one. Code 60021 without text gives the waiting
    // line and 60003 without text the line about the missing team. Another code without text gives
    // an empty string, which the caller must be ready for.
    if (code == kApplicationWaitsCode)
        return {true, answer.isEmpty() ? KRLocalizedString(QStringLiteral("等待管理员同意")) : answer};
    if (code == kTeamNotExistCode && answer.isEmpty())
        return {false, teamGoneText()};
    return {false, answer};
}

QString DialogLogic::joinEditorTitle()
{
    return KRLocalizedString(QStringLiteral("队伍验证信息"));
}

QString DialogLogic::joinEditorTips()
{
    return KRLocalizedString(QStringLiteral("你需要发送验证申请，等待队长通过"));
}
