/*
 * Moves chat messages between the IM socket, the local message store and the registered observers.
 * An outgoing message is stored, has its file uploaded if that has no id yet, and is then sent;
 * the answer sets its final state, which is written back and announced. A server push is checked
 * against the logged-in user, marked read or unread, and in the usual case stored before
 * observers, sound, automatic download and alert follow. File downloads run in a limited number of
 * slots with a queue behind them, and each finished file is checked under a temporary name before
 * it takes its real one. The maps, queues, observer list and counters are shared between threads
 * under m_mutex, which is released before observers, store or loader are called. Pushes are heard
 * only after prepareForHandle has run.
 */
#include "Messaging/Services/Messages/MessageHandler.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Base/Notifications/InAppBanner.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Device/SystemSound.h"
#include "Platform/Device/Vibration.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutex>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>

Q_LOGGING_CATEGORY(lcMessages, "pendari.messaging.dispatcher")

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

// Function-local statics are built on first use, so this mutex and the two holders below also work
// when another static object reaches them during start-up. One mutex covers both holders.
QMutex &openerMutex()
{
    static QMutex mutex;
    return mutex;
}

// Empty until setChatOpener is called. Readers copy the function out under the mutex and call the
// copy, so the lock is not held while foreign code runs.
MessageHandler::ChatOpener &chatOpener()
{
    static MessageHandler::ChatOpener opener;
    return opener;
}

// Guarded by openerMutex() too.
MessageHandler::TrackFileReader &trackFileReader()
{
    static MessageHandler::TrackFileReader reader;
    return reader;
}

// The state is asked for through a lambda, so it reflects whether a reader is installed when the
// lambda runs, not when this static is built.
const DeclaredLink kTrackFileReaderLink("MessageHandler.trackFileReader", [] { return MessageHandler::hasTrackFileReader(); });

// Bit 0 is ring and bit 1 is vibrate: with both switched on the result is 1 | 2 = 3. The main
// switch wins over both, so with it off the result is 0 whatever the other two say.
quint8 awakeTypeFromSettings()
{
    SettingManager &settings = SettingManager::defaultManager();
    if (!settings.enableNewMessageAwake())
        return 0;
    quint8 type = 0;
    if (settings.enableNewMessageRingAwake())
        type |= 1;
    if (settings.enableNewMessageVibrateAwake())
        type |= 2;
    return type;
}

// Puts each value in place of the leftmost placeholder left in the localized text, whether that is
// %@ or %lld. For "%@(队伍id%lld):%@" with "Ann", "7" and "hi", the first round fills the %@ at the
// start, the second finds %lld before the remaining %@, and the result is "Ann(队伍id7):hi". Values
// beyond the last placeholder are ignored.
QString fillFormat(const QString &key, const QStringList &values)
{
    QString text = KRLocalizedString(key);
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"));
        const qsizetype atNumber = text.indexOf(QStringLiteral("%lld"));
        if (at < 0 && atNumber < 0)
            break;
        if (at >= 0 && (atNumber < 0 || at < atNumber))
            text.replace(at, 2, value);
        else
            text.replace(atNumber, 4, value);
    }
    return text;
}

} // namespace

MessageHandler &MessageHandler::sharedInstance() { return platform::Shared<MessageHandler>::instance(); }

// The awake mode is read from the settings once, here; a later change has to come in through
// setMessageAwakeType.
MessageHandler::MessageHandler()
    : m_httpLoader(std::make_unique<HttpClientEngine>()), m_messageAwakeType(awakeTypeFromSettings())
{
}

// The notification callbacks capture this, so they must be gone before the object is.
MessageHandler::~MessageHandler()
{
    for (quint64 token : m_observerTokens)
        NotificationCenter::defaultCenter().removeObserver(token);
}

void MessageHandler::setChatOpener(ChatOpener opener)
{
    QMutexLocker lock(&openerMutex());
    chatOpener() = std::move(opener);
}

void MessageHandler::setTrackFileReader(TrackFileReader reader)
{
    QMutexLocker lock(&openerMutex());
    trackFileReader() = std::move(reader);
}

bool MessageHandler::hasTrackFileReader()
{
    QMutexLocker lock(&openerMutex());
    return bool(trackFileReader());
}

// May be called again: the earlier observers are removed first, otherwise a second call would have
// every push handled twice.
void MessageHandler::prepareForHandle()
{
    auto &center = NotificationCenter::defaultCenter();
    for (quint64 token : m_observerTokens)
        center.removeObserver(token);
    m_observerTokens.clear();
    // Heard on the session's worker, before the push is answered.
    m_observerTokens.append(center.observe<SeverDataPushNote>([this](const SeverDataPushNote &note) {
        if (note.push && !revceiveMessageHandle(*note.push) && note.receipt)
            note.receipt->withhold();
    }));
    m_observerTokens.append(center.observe<DidDeleteAllMessagesOfChatterNote>([this](const DidDeleteAllMessagesOfChatterNote &note) {
        deleteChatterMessageHandler(note.chatterId, note.chatterType);
    }));
}

quint8 MessageHandler::messageAwakeType() const
{
    QMutexLocker lock(&m_mutex);
    return m_messageAwakeType;
}

void MessageHandler::setMessageAwakeType(quint8 type)
{
    QMutexLocker lock(&m_mutex);
    m_messageAwakeType = type;
}

// True from the moment the start-up fix-up has been claimed by a caller, not from when it has
// finished; the store work runs on in the background.
bool MessageHandler::filtered() const
{
    QMutexLocker lock(&m_mutex);
    return m_filtered;
}

// An entry enters the map when a download starts and leaves it when the transfer ends or its
// conversation is deleted. This is the same count that is held against kMaxRunningDownloads.
int MessageHandler::runningDownloadCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_downloadingTempMap.size());
}

int MessageHandler::waitingDownloadCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_downloadWaittingQueue.size());
}

// Uploads and downloads draw from one counter, so a number stands for a single transfer in either
// map. Deleting a conversation relies on this when it gathers the numbers of both kinds in one
// list to cancel.
qint64 MessageHandler::nextTransferNumber()
{
    QMutexLocker lock(&m_mutex);
    return ++m_transferCounter;
}

// ---- observers

void MessageHandler::addMessageObserver(const std::shared_ptr<MessageHandleDelegate> &observer)
{
    // Observers are held weakly, so registering does not keep one alive. Adding the same one twice
    // has no effect, so it is told of each event once.
    if (!observer)
        return;
    QMutexLocker lock(&m_mutex);
    for (const auto &holder : m_observers) {
        if (holder.lock() == observer)
            return;
    }
    m_observers.append(observer);
}

// Entries whose observer has already been destroyed are cleared out in the same pass.
void MessageHandler::removeMessageObserver(const std::shared_ptr<MessageHandleDelegate> &observer)
{
    QMutexLocker lock(&m_mutex);
    m_observers.removeIf([&](const std::weak_ptr<MessageHandleDelegate> &holder) {
        const auto held = holder.lock();
        return !held || held == observer;
    });
}

// The publisher pointer is only compared, never dereferenced. The latest publisher replaces the
// one before it.
void MessageHandler::publishOpenConversation(const void *publisher, const OpenConversation &conversation)
{
    std::lock_guard lock(m_openMutex);
    m_openPublisher = publisher;
    m_openConversation = conversation;
}

// Only the current publisher can withdraw. If A publishes, then B, and A withdraws afterwards, B's
// conversation stays open.
void MessageHandler::withdrawOpenConversation(const void *publisher)
{
    std::lock_guard lock(m_openMutex);
    if (m_openPublisher == publisher)
        m_openPublisher = nullptr;
}

std::optional<MessageHandler::OpenConversation> MessageHandler::openConversation() const
{
    std::lock_guard lock(m_openMutex);
    if (!m_openPublisher)
        return std::nullopt;
    return m_openConversation;
}

// The id alone is not enough, since a user and a team may carry the same number; the receiver type
// has to match too.
bool MessageHandler::isInOpenConversation(const KorvaIMMessage &message) const
{
    const std::optional<OpenConversation> open = openConversation();
    return open && message.chatterID() == open->chatterId && message.messageHeader().receiverType == open->receiverType;
}

// Returns strong references, so no observer can disappear while the caller walks through the list
// without the lock.
QList<std::shared_ptr<MessageHandleDelegate>> MessageHandler::observers() const
{
    QMutexLocker lock(&m_mutex);
    QList<std::shared_ptr<MessageHandleDelegate>> alive;
    for (const auto &holder : m_observers) {
        if (auto held = holder.lock())
            alive.append(held);
    }
    return alive;
}

// Runs the call synchronously on the calling thread, which may be the main thread, the session's
// worker or a background queue. An observer therefore cannot count on being called on the main
// thread.
void MessageHandler::tellObservers(const std::function<void(MessageHandleDelegate &)> &call)
{
    // Called outside the lock, so an observer may use the dispatcher; one removed meanwhile
    // is skipped, one gone is dropped.
    QList<std::weak_ptr<MessageHandleDelegate>> snapshot;
    {
        QMutexLocker lock(&m_mutex);
        m_observers.removeIf([](const std::weak_ptr<MessageHandleDelegate> &holder) { return holder.expired(); });
        snapshot = m_observers;
    }
    for (const auto &holder : snapshot) {
        // The strong reference keeps the observer alive until its call returns, even if its owner
        // lets go of it meanwhile.
        const auto observer = holder.lock();
        if (!observer)
            continue;
        bool stillRegistered = false;
        {
            QMutexLocker lock(&m_mutex);
            for (const auto &current : m_observers)
                stillRegistered = stillRegistered || current.lock() == observer;
        }
        if (stillRegistered)
            call(*observer);
    }
}

// ---- states and storing

bool MessageHandler::storeMessage(const KorvaIMMessagePtr &message)
{
    // A missing store counts as a refusal just like a failed save. A success resets m_refusalTold,
    // so the next run of refusals is told to the user again.
    const auto store = LocalMessageManager::manager();
    if (store && store->saveMessage(message)) {
        m_refusalTold = false;
        return true;
    }
    tellStoreRefused();
    return false;
}

void MessageHandler::tellStoreRefused()
{
    // The log records every refusal; only the message to the user below is limited.
    qCWarning(lcMessages) << "a message could not be stored";
    // Told once while the refusals last: a full disk refuses every arrival.
    if (m_refusalTold.exchange(true))
        return;
    // Storing may happen on the session's worker, so the alert is handed to the main thread.
    Dispatch::runOnMain([] {
        ServiceAlerts::showMessage(KRLocalizedString(QStringLiteral("保存失败")),
                                   KRLocalizedString(QStringLiteral("消息未能保存，请检查手机存储空间")));
    });
}

void MessageHandler::rewriteIfStored(const KorvaIMMessagePtr &message)
{
    // Without a store id the message has no row to update, as when it was sent without saving or
    // its first save was refused.
    if (!message->storeID())
        return;
    // Progress and states shown from memory; a refused row keeps its last stored state,
    // which the next change or launch writes again.
    if (const auto store = LocalMessageManager::manager(); store && !store->updateMessages({message}))
        qCWarning(lcMessages) << "a message's new state could not be stored";
}

// The row is updated before the observers hear of the change, so one that reads the store in its
// callback finds the new state unless the store refused it.
void MessageHandler::makeObserversPerformMessageChangeStateDelegateForMessage(const KorvaIMMessagePtr &message)
{
    rewriteIfStored(message);
    tellObservers([&](MessageHandleDelegate &observer) { observer.didChangeStatusOfMessage(*this, message); });
}

void MessageHandler::setState(const KorvaIMMessagePtr &message, qint8 state)
{
    message->setGoingStatus(state);
    makeObserversPerformMessageChangeStateDelegateForMessage(message);
}

// ---- sending

void MessageHandler::sendMessage(const KorvaIMMessagePtr &message, bool saveToDataBase, Completion completion)
{
    if (!message)
        return;
    // Only a missing time is filled in, so a resent message keeps the one it already has.
    if (!message->messageHeader().time.isValid())
        message->messageHeader().time = platform::Clock::now();
    // Stored before it goes: a message sent without its row would be gone from this side at
    // the next launch. Refused, it stays on screen as failed, to be sent again.
    const bool stored = !saveToDataBase || storeMessage(message);
    // Told before the failure below, so observers already know the message when its SendFailed
    // state reaches them.
    tellObservers([&](MessageHandleDelegate &observer) { observer.willSendMessage(*this, message); });
    if (!stored) {
        setState(message, KorvaIMMessage::SendFailed);
        if (completion)
            completion(false);
        return;
    }
    const auto file = message->file();
    // In a message of type 4, file id 0 means the file has not been uploaded yet. A file that
    // already has an id, for example on a resend after only the sending failed, skips the upload
    // and goes straight to directSendMessage.
    if (message->messageHeader().messageType == 4 && file && file->fileID() == 0) {
        if (!file->localFilePath().isEmpty()) {
            uploadFileForMessage(message);
            return;
        }
        Dispatch::runOnMain([] { ServiceAlerts::showMessage(KRLocalizedString(QStringLiteral("错误")),
                                                            KRLocalizedString(QStringLiteral("文件失效!"))); });
        setState(message, KorvaIMMessage::SendFailed);
        if (completion)
            completion(false);
        return;
    }
    directSendMessage(message, std::move(completion));
}

void MessageHandler::reSendAndUpdateMessage(const KorvaIMMessagePtr &message)
{
    if (!message)
        return;
    if (message->messageHeader().messageType == 4) {
        // The earlier upload is cancelled, not only forgotten: left running it would finish
        // and send the message a second time.
        QList<qint64> cancelled;
        {
            QMutexLocker lock(&m_mutex);
            for (auto it = m_uploadingTempMap.begin(); it != m_uploadingTempMap.end();) {
                // The resent object may not be the one the upload was started with, so an equal
                // message counts as well as the same pointer.
                if (it.value() == message || it.value()->isTheSameToMessage(*message)) {
                    cancelled.append(it.key());
                    it = m_uploadingTempMap.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Cancelled after the lock is released, because the loader's callbacks take m_mutex
        // themselves and it is not recursive. The entries are already out of the map, so an upload
        // callback that still arrives finds nothing under its number and stops.
        for (qint64 number : cancelled)
            m_httpLoader->cancelRequestWithTag(number);
    }
    sendMessage(message, true);
    // directSendMessage and uploadFileForMessage set Sending without announcing it, so this is
    // where observers learn that a failed message is on its way again.
    tellObservers([&](MessageHandleDelegate &observer) { observer.didChangeStatusOfMessage(*this, message); });
}

void MessageHandler::directSendMessage(const KorvaIMMessagePtr &message, Completion completion)
{
    if (!message)
        return;
    const auto file = message->file();
    // Reached from sendMessage and from a finished upload. A file message needs its server id by
    // now; without a file or an id it is marked failed and nothing goes to the socket.
    if (message->messageHeader().messageType == 4 && (!file || file->fileID() == 0)) {
        message->setGoingStatus(KorvaIMMessage::SendFailed);
        std::ignore = storeMessage(message); // refused, it is shown failed all the same (and told)
        if (completion)
            completion(false);
        return;
    }
    message->setGoingStatus(KorvaIMMessage::Sending);
    // With Sending in the row, a launch after an interrupted send finds the message among the
    // unfinished ones and marks it failed.
    rewriteIfStored(message);
    const KorvaIMMessagePtr sent = message;
    KorvaneIMSocketHandle::defaultHandler().sendData(
        message->makeData(), kSendMessageCommand,
        [this, sent, completion](qint32 code, const QString &text, const QByteArray &payload) {
            finishSending(sent, code, text, payload, completion);
        });
}

// Runs when the socket answers. Code 0 is success and any other code a failure; kNotFriendCode
// additionally posts a note with the receiver and the server's text.
void MessageHandler::finishSending(const KorvaIMMessagePtr &message, qint32 code, const QString &text,
                                   const QByteArray &payload, const Completion &completion)
{
    if (code == 0) {
        message->setGoingStatus(KorvaIMMessage::Done);
        // A reply without the server's time keeps the time the message was sent with.
        if (payload.size() >= 8) {
            // The size check above keeps a shorter payload from being read as a date.
            KorvaneIMPackageData data(payload);
            message->messageHeader().time = data.extractDate();
        }
    } else {
        message->setGoingStatus(KorvaIMMessage::SendFailed);
        if (code == kNotFriendCode) {
            NotificationCenter::defaultCenter().post(
                SendMessageFailForNotFriendNote{message->messageHeader().receiverID, text});
        }
    }
    // Comes after the time has been replaced, so the message handed to the store and the observers
    // carries its new state and the server's time together.
    makeObserversPerformMessageChangeStateDelegateForMessage(message);
    if (completion)
        completion(code == 0);
}

void MessageHandler::uploadFileForMessage(const KorvaIMMessagePtr &message)
{
    const auto file = message->file();
    if (!file)
        return;
    message->setGoingStatus(KorvaIMMessage::Sending);
    const qint64 number = nextTransferNumber();
    {
        QMutexLocker lock(&m_mutex);
        // Entered before the upload starts, because both callbacks find the message only through
        // this number.
        m_uploadingTempMap.insert(number, message);
    }
    QFile source(file->localFilePath());
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    m_httpLoader->uploadFileData(
        bytes, file->fileType, number,
        [this, number](qint64 fileId) {
            KorvaIMMessagePtr uploaded;
            {
                QMutexLocker lock(&m_mutex);
                // take() looks up and removes in one step under the lock, so the finished upload
                // and a resend or deletion cannot both claim the entry.
                uploaded = m_uploadingTempMap.take(number);
            }
            if (!uploaded)
                return; // resent or deleted meanwhile
            // Id 0 is the loader's sign that the upload failed.
            if (fileId == 0) {
                setState(uploaded, KorvaIMMessage::SendFailed);
                return;
            }
            // The id must be set before directSendMessage, which turns away a file message whose
            // id is still 0.
            if (const auto uploadedFile = uploaded->file())
                uploadedFile->setFileID(fileId);
            directSendMessage(uploaded);
        },
        [this, number](qint64 done, qint64 total) { progressOfTransfer(number, true, done, total); });
}

// Called by the loader for both directions. Once the transfer has finished or been cancelled its
// number is no longer in the map, value() gives null and the late report is dropped.
void MessageHandler::progressOfTransfer(qint64 number, bool upload, qint64 done, qint64 total)
{
    KorvaIMMessagePtr message;
    {
        QMutexLocker lock(&m_mutex);
        message = (upload ? m_uploadingTempMap : m_downloadingTempMap).value(number);
    }
    const auto file = message ? message->file() : nullptr;
    if (!file)
        return;
    file->fileSize = quint32(total);
    file->loadedByte = done;
    rewriteIfStored(message);
    tellObservers([&](MessageHandleDelegate &observer) { observer.didUpdateProgressOfMessage(*this, message); });
}

// ---- receiving

bool MessageHandler::revceiveMessageHandle(const KorvaneIMPackageSend &push)
{
    // The result tells whether the push may be answered. It is false only when the store refused a
    // message; pushes of other modules, for other users or with unreadable content return true,
    // because having them sent again would change nothing.
    if (push.command.main != kModuleLetter)
        return true;
    // A push names the user it is for; one for anyone else (a stale session, a mixed-up
    // server) is not this user's to keep.
    const qint64 me = MessagingAccount::myUid();
    // Id 0 means nobody is logged in. It is tested on its own because a push that also names user
    // 0 would otherwise pass the comparison.
    if (me == 0 || qint64(push.userID) != me) {
        qCWarningRepeated(lcMessages) << "refused a message push that is not for the logged-in user";
        return true;
    }
    KorvaneIMPackageData data(push.userData);
    if (push.command.sub == 3) {
        const KorvaIMMessagePtr message = KorvaIMMessage::initByExtractingDataFromData(data);
        if (!message)
            return true; // nothing to keep
        const KorvaIMMessageHeader &header = message->messageHeader();
        // Only user messages are compared with the logged-in user: in a team message receiverID is
        // the team's id.
        if (header.receiverType == KorvaIMMessage::UserReceiver && header.receiverID != me) {
            qCWarning(lcMessages) << "refused a chat message addressed to another user";
            return true;
        }
        message->saveSenderToContacts();
        // A muted team's message is still stored and announced to observers; only sound, vibration
        // and alert are left out.
        const bool silent = header.receiverType == KorvaIMMessage::TeamReceiver
                            && TeamBusinessHandler::sharedInstance().isMsgNoAwakeTeam(header.receiverID);
        // The server may deliver a push twice (a lost answer, the offline batch after a live
        // push): each message is stored and shown once.
        return receive(message, !silent, true);
    } else if (push.command.sub == 25) {
        const auto notice = MessageSubUmengMsg::initByExtractingDataFromData(data);
        auto message = KorvaIMMessage::create();
        KorvaIMMessageHeader &header = message->messageHeader();
        // These are the same header values that saveUmengMessage uses, so a notice arriving by
        // either route is found by the lookup on time and type 444.
        header.receiverID = -2;
        header.senderID = -2;
        header.receiverType = KorvaIMMessage::NoticeReceiver;
        header.messageType = 444;
        header.time = notice->time;
        message->setBody(notice);
        const auto store = LocalMessageManager::manager();
        // A notice is recognised by its time and type alone, so a second one with the same time is
        // dropped as a repeat. Without a store it still goes to receive, where the refusal is told
        // and makes the result false.
        if (!store || !store->messageWithTime(notice->time, 444))
            return receive(message, false, false);
    }
    return true;
}

void MessageHandler::receiveMessage(const KorvaIMMessagePtr &message, bool enableAlert)
{
    // A refusal is told by the store step; the callers have nothing left to answer.
    std::ignore = receive(message, enableAlert, false);
}

// The mode is compared as a whole value: 1 rings, 2 vibrates, 3 does both and any other value does
// neither. Only the sound is rate limited, in playWithFilename; vibration follows every alerted
// message.
void MessageHandler::soundForMessage(bool enableAlert)
{
    if (!enableAlert)
        return;
    const quint8 type = messageAwakeType();
    if (type == 1 || type == 3)
        playWithFilename(QStringLiteral("newMessage"), QStringLiteral("mp3"));
    if (type == 2 || type == 3)
        platform::Vibration::vibrate();
}

// Returns false only if the message had to be stored and was refused. With once set, a message the
// store already has is dropped silently; without it the message is saved with no such check.
bool MessageHandler::receive(const KorvaIMMessagePtr &message, bool enableAlert, bool once)
{
    if (!message)
        return true;
    if (!message->messageHeader().time.isValid())
        message->messageHeader().time = platform::Clock::now();
    // Set before storing, so the row starts out right: a file message waits for its download,
    // anything else is complete on arrival.
    message->setGoingStatus(message->messageHeader().messageType == 4 ? KorvaIMMessage::NotDownloaded : KorvaIMMessage::Done);
    // A message that already has a row is not new here: it may sound, but it is announced as a
    // change, and storing, read marking, automatic download and alert are passed over.
    if (message->storeID()) {
        soundForMessage(enableAlert);
        tellObservers([&](MessageHandleDelegate &observer) { observer.didChangeStatusOfMessage(*this, message); });
        return true;
    }
    return deliverAndSaveReceivedMessage(message, enableAlert, once);
}

// Decides whether a small track may be fetched unasked. For a team message the user's membership
// counts, not who wrote it; otherwise the sender must be a friend or the user's own account.
// Without a contact store the answer is no.
bool MessageHandler::isFromTrustedSender(const KorvaIMMessage &message) const
{
    const auto contacts = ContactMananger::manager();
    if (!contacts)
        return false;
    const KorvaIMMessageHeader &header = message.messageHeader();
    if (header.receiverType == KorvaIMMessage::TeamReceiver)
        return contacts->isTeamOfIdHasBennJoined(header.receiverID);
    return header.senderID == MessagingAccount::myUid() || contacts->isUserOfIdMyFriend(header.senderID);
}

bool MessageHandler::deliverAndSaveReceivedMessage(const KorvaIMMessagePtr &message, bool enableAlert, bool once)
{
    bool markRead = isInOpenConversation(*message);
    // The call stands to the left of || so that every observer is asked; the other way round, the
    // first yes would keep the remaining ones from hearing the question.
    for (const auto &observer : observers())
        markRead = observer->shouldMarkMessageAsRead(message) || markRead;
    // The bit is cleared as well as set, so a read flag the message arrived with does not survive.
    if (markRead)
        message->addStatusBits(KorvaIMMessage::kReadBit);
    else
        message->clearStatusBits(KorvaIMMessage::kReadBit);

    // Type 433 is not saved here: the read state goes into its body instead, and the announcement
    // below does not depend on the store.
    if (message->messageHeader().messageType == 433) {
        if (const auto help = std::dynamic_pointer_cast<AprsData>(message->body()))
            help->setHasRead(markRead);
    } else if (once) {
        // Shown only once stored: shown and not stored, it would be gone at the next launch.
        const auto store = LocalMessageManager::manager();
        // A missing store is treated as a refusal. A repeat returns true, so the server gets its
        // answer, but nothing sounds or is announced a second time.
        switch (store ? store->saveMessageUnlessStored(message) : LocalMessageManager::Arrival::Refused) {
        case LocalMessageManager::Arrival::Stored: m_refusalTold = false; break;
        case LocalMessageManager::Arrival::AlreadyStored: qCInfo(lcMessages) << "dropped a repeated message push"; return true;
        case LocalMessageManager::Arrival::Refused: tellStoreRefused(); return false;
        }
    } else if (!storeMessage(message)) {
        return false;
    }
    soundForMessage(enableAlert);
    tellObservers([&](MessageHandleDelegate &observer) { observer.didReceiveMessage(*this, message); });

    // Small tracks come down by themselves, but only from people and teams the user chose:
    // a stranger's file is fetched when the user asks for it.
    const auto file = message->file();
    if (file && file->fileType == MessageSubFile::kTrack && file->fileSize < kAutoDownloadTrackBytes
        && isFromTrustedSender(*message)) {
        {
            QMutexLocker lock(&m_mutex);
            // Must be listed before the download is started, because downloadByteCap finds the
            // message here and then applies the small cap. If the download has to wait for a slot,
            // the entry stays and the small cap still applies when its turn comes.
            m_automaticDownloads.append(message);
        }
        addFileDownloadForMessage(message);
    }

    // The read mark does not suppress the alert here; it is passed on, since it matters only while
    // the application is active.
    if (enableAlert && messageAwakeType() != 0)
        alertForMessage(message, markRead);
    return true;
}

// Builds the one line shown in a notification or banner. With the formats as they stand, a team
// message reads "Ann(Hikers):hi", one from a team missing from the contacts "Ann(队伍id7):hi", and a
// direct message "Ann:hi". Type 9 and receivers that are neither user nor team show the message
// text alone, and an empty text or sender name gives the general phrase.
QString MessageHandler::alertTextForMessage(const KorvaIMMessage &message)
{
    const QString shown = message.displayString();
    const auto sender = message.sender();
    const QString senderName = sender ? sender->displayName() : QString();
    if (shown.isEmpty() || senderName.isEmpty())
        return KRLocalizedString(QStringLiteral("您收到了一条新信息"));
    const KorvaIMMessageHeader &header = message.messageHeader();
    if (header.receiverType == KorvaIMMessage::TeamReceiver) {
        const auto contacts = ContactMananger::manager();
        const auto team = contacts ? contacts->teamInfoByteamId(header.receiverID) : nullptr;
        if (team)
            return fillFormat(QStringLiteral("%@(%@):%@"), {senderName, team->teamName, shown});
        return fillFormat(QStringLiteral("%@(队伍id%lld):%@"), {senderName, QString::number(header.receiverID), shown});
    }
    if (header.receiverType == KorvaIMMessage::UserReceiver && header.messageType != 9)
        return fillFormat(QStringLiteral("%@:%@"), {senderName, shown});
    return shown;
}

void MessageHandler::alertForMessage(const KorvaIMMessagePtr &message, bool markedRead)
{
    const QString text = alertTextForMessage(*message);
    // The text is built on the calling thread, but whether the application is active is asked on
    // the main thread at the moment of showing.
    Dispatch::runOnMain([message, markedRead, text] {
        // While the application is inactive the system notification is fired even for a message
        // marked read; the mark only holds back the banner.
        if (!platform::ApplicationLifecycle::isActive()) {
            platform::LocalNotification::fire(text);
            return;
        }
        if (markedRead)
            return;
        InAppBanner::post(text, [message] {
            ChatOpener opener;
            {
                QMutexLocker lock(&openerMutex());
                // The opener is looked up when the banner's callback runs, so one installed after
                // the message arrived is used. It is copied out so that it can call setChatOpener
                // itself without deadlocking.
                opener = chatOpener();
            }
            if (opener && message)
                opener(message);
        });
    });
}

void MessageHandler::playWithFilename(const QString &name, const QString &type)
{
    const double now = platform::Clock::currentTime();
    {
        QMutexLocker lock(&m_mutex);
        // The interval counts from the last sound that was let through. A message before
        // m_soundAllowedAt is silent and does not push the time back, so a batch of arrivals rings
        // once and a steady stream still rings at intervals.
        if (now < m_soundAllowedAt)
            return;
        m_soundAllowedAt = now + kSoundInterval;
    }
    // The sound and its player live on the main thread, made on the first alert.
    Dispatch::runOnMain([held = std::weak_ptr<AlertSound>(m_alertSound), name, type] {
        // The handler may be gone by the time the main thread gets here; the weak reference then
        // gives null and nothing is played.
        const std::shared_ptr<AlertSound> alert = held.lock();
        if (!alert)
            return;
        const QString resource = name + u'.' + type;
        // The loaded sound is reused until another resource is asked for. After a failed load
        // sound is still null, so the next alert tries again even with the same name.
        if (!alert->sound || alert->resource != resource) {
            QString error;
            alert->sound = platform::SystemSound::createWithResource(name, type, &error);
            alert->resource = resource;
            if (!alert->sound) {
                qCWarning(lcMessages).noquote() << "获取的声音出现错误" << error;
                return;
            }
        }
        alert->sound->play();
    });
}

void MessageHandler::deliverAprsHelpAsMessage(const std::shared_ptr<AprsData> &help)
{
    if (help)
        receiveMessage(KorvaIMMessage::initWithSosData(help), true);
}

// Files a notice quietly: it is saved without going through receive, so there is no sound, no
// alert and no call to observers.
void MessageHandler::saveUmengMessage(const std::shared_ptr<MessageSubUmengMsg> &notice)
{
    if (!notice)
        return;
    const auto store = LocalMessageManager::manager();
    if (!store)
        return;
    // A time that is invalid or exactly at second 0 of the epoch counts as missing, and the
    // current time stands in. The same value serves for the repeat check and the header, so the
    // check matches what gets stored.
    const QDateTime time = notice->time.isValid() && notice->time.toSecsSinceEpoch() != 0 ? notice->time : platform::Clock::now();
    if (store->messageWithTime(time, 444))
        return;
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = message->messageHeader();
    header.receiverID = -2;
    header.senderID = -2;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    header.messageType = 444;
    header.time = time;
    message->setBody(notice);
    message->setStatus(1);
    if (!store->saveMessage(message))
        qCWarning(lcMessages) << "a push-service notice could not be stored";
}

// ---- downloads

bool MessageHandler::addFileDownloadForMessage(const KorvaIMMessagePtr &message)
{
    const auto file = message ? message->file() : nullptr;
    // No download will follow in these cases, so the automatic mark is taken back; left in the
    // list, it would keep the message alive.
    if (!file || !file->localFilePath().isEmpty()) {
        QMutexLocker lock(&m_mutex);
        m_automaticDownloads.removeAll(message);
    }
    if (file && !file->localFilePath().isEmpty()) {
        setState(message, KorvaIMMessage::Done);
        return true;
    }
    if (!file)
        return false;
    {
        QMutexLocker lock(&m_mutex);
        // Counted and queued under one lock: a download finishing meanwhile has either freed its
        // slot before the count or finds this message in the queue afterwards.
        if (m_downloadingTempMap.size() >= kMaxRunningDownloads) {
            m_downloadWaittingQueue.append(message);
            message->setGoingStatus(KorvaIMMessage::WaitingDownload);
        }
    }
    if (message->goingStatus() == KorvaIMMessage::WaitingDownload) {
        // Announced only after the lock is released, because observers may call back into this
        // object.
        makeObserversPerformMessageChangeStateDelegateForMessage(message);
        return true;
    }
    downloadFileForMessage(message);
    return true;
}

// A track fetched automatically gets the small cap, one the user asked for the larger one, told
// apart by whether this very object is in m_automaticDownloads. It must therefore be called before
// the message leaves that list, and without m_mutex held, since it takes the lock itself.
qint64 MessageHandler::downloadByteCap(const KorvaIMMessage &message) const
{
    const auto file = message.file();
    if (!file)
        return 0;
    switch (file->fileType) {
    case MessageSubFile::kPicture:
    case MessageSubFile::kMapDrawing: return HttpClientEngine::kMaxPictureBytes;
    case MessageSubFile::kVoice: return HttpClientEngine::kMaxVoiceBytes;
    case MessageSubFile::kTrack: {
        QMutexLocker lock(&m_mutex);
        const bool automatic = std::any_of(m_automaticDownloads.cbegin(), m_automaticDownloads.cend(),
                                           [&message](const KorvaIMMessagePtr &queued) { return queued.get() == &message; });
        return automatic ? kAutoDownloadTrackBytes : kMaxTrackDownloadBytes;
    }
    // Kinds without a case of their own get the video limit.
    default: return HttpClientEngine::kMaxVideoBytes;
    }
}

QString MessageHandler::storedPathOf(const MessageSubFile &file)
{
    // Where MessageSubFile::localFilePath looks for it: pictures and drawings as pictures.
    return file.isImageFile() ? LocalFileManager::pathForImage(file.fileID(), kDownloadSpec)
                              : LocalFileManager::pathForFileId(file.fileID(), file.fileType);
}

namespace {

// The transfer's own name beside the stored one, with the same extension for the readers.
QString partialPathFor(const QString &destination)
{
    // "/files/42.dat" becomes "/files/part-42.dat". Staying in the same directory keeps the later
    // rename within one file system, where it can replace the old file in a single step.
    const QFileInfo info(destination);
    return QDir(info.path()).filePath(QStringLiteral("part-") + info.fileName());
}

} // namespace

// The sender's claimed size is only a claim: the engine counts the bytes that come and stops
// past the cap of the file's kind, keeping nothing.
void MessageHandler::downloadFileForMessage(const KorvaIMMessagePtr &message)
{
    message->setGoingStatus(KorvaIMMessage::Downloading);
    const auto file = message->file();
    if (file) {
        const qint64 number = nextTransferNumber();
        // Has to come before the removal from m_automaticDownloads below; in the other order an
        // automatic track would get the larger cap.
        const qint64 cap = downloadByteCap(*message);
        const QString destination = storedPathOf(*file);
        {
            QMutexLocker lock(&m_mutex);
            m_automaticDownloads.removeAll(message);
            // The number takes its slot before the transfer starts, because the progress and
            // completion callbacks look for it here.
            m_downloadingTempMap.insert(number, message);
        }
        HttpClientEngine::TaskPtr task;
        if (!destination.isEmpty()) {
            const QString partial = partialPathFor(destination);
            // The completion callback needs the task for its error text, but the task exists only
            // after the callback has been handed over. This shared holder is filled afterwards;
            // while it is still empty the reason stays blank and downloadFinished uses its general
            // wording.
            auto made = std::make_shared<HttpClientEngine::TaskPtr>();
            task = m_httpLoader->downloadFileFromUrl(
                NSParameterHelper::urlForFileID(file->fileID(), kDownloadSpec), partial,
                [this, number](qint64 done, qint64 total) { progressOfTransfer(number, false, done, total); },
                [this, number, message, partial, destination, made](bool ok) {
                    const QString why = *made ? (*made)->errorString() : QString();
                    downloadFinished(number, message, ok ? partial : QString(), destination, why);
                },
                DownloadCap::ofBytes(cap));
            *made = task;
        }
        if (!task) {
            // A download that cannot start ends through the same path as a failed one, which frees
            // its slot. It is posted rather than called directly, because downloadFinished starts
            // waiting downloads and would nest inside this method.
            Dispatch::asyncOnMain([this, number, message, destination] {
                downloadFinished(number, message, {}, destination, QStringLiteral("no place to keep the file"));
            });
        } else {
            QMutexLocker lock(&m_mutex);
            // The transfer may already have ended or been dropped by now; a task inserted then
            // would stay in the map with nothing left to remove it.
            if (m_downloadingTempMap.contains(number))
                m_downloadTasks.insert(number, task);
        }
    }
    makeObserversPerformMessageChangeStateDelegateForMessage(message);
}

// The checked file replaces what stood at the destination in one step.
bool MessageHandler::placeDownloadedFile(const QString &partial, const QString &destination)
{
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destination).constData()) == 0)
        return true;
    // Logged before the removal, which could overwrite errno.
    qCWarning(lcMessages) << "a downloaded chat file could not be kept:" << std::strerror(errno);
    QFile::remove(partial);
    return false;
}

// The slot must already be free, as downloadFinished sees to, or the waiting message could not
// take it. An empty partial path means there is no temporary file to delete.
void MessageHandler::failDownload(const KorvaIMMessagePtr &message, const QString &partial, const QString &why)
{
    qCWarning(lcMessages).noquote() << "a chat file download failed:" << why;
    if (!partial.isEmpty())
        QFile::remove(partial);
    setState(message, KorvaIMMessage::DownloadFailed);
    startWaitingDownloads();
}

// Ends every download, successful or not; an empty partial path stands for a failed transfer. The
// number is removed first, which frees the slot and also shows whether the conversation was
// deleted, in which case the file is discarded and no state changes.
void MessageHandler::downloadFinished(qint64 number, const KorvaIMMessagePtr &message, const QString &partial,
                                      const QString &destination, const QString &transferError)
{
    {
        QMutexLocker lock(&m_mutex);
        m_downloadTasks.remove(number);
        if (!m_downloadingTempMap.remove(number)) {
            if (!partial.isEmpty())
                QFile::remove(partial);
            return; // the conversation was deleted meanwhile
        }
    }
    const auto file = message->file();
    if (!file || partial.isEmpty()) {
        failDownload(message, partial, transferError.isEmpty() ? QStringLiteral("the transfer did not complete") : transferError);
        return;
    }
    if (file->isImageFile()) {
        // The header gives the size; the picture itself is decoded only where it is shown.
        QImageReader reader(partial);
        const QSize size = reader.size();
        // A file that does not read as a picture, or whose header gives no usable size, fails
        // while still under its temporary name, so it never replaces a stored picture.
        if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
            failDownload(message, partial, QStringLiteral("the file is no picture"));
            return;
        }
        file->imageWidth = quint32(size.width());
        file->imageHeight = quint32(size.height());
    }
    if (file->fileType != MessageSubFile::kTrack) {
        if (!placeDownloadedFile(partial, destination)) {
            // The path is passed empty because placeDownloadedFile has already removed the
            // temporary file.
            failDownload(message, {}, QStringLiteral("the file could not be kept"));
            return;
        }
        setState(message, KorvaIMMessage::Done);
        startWaitingDownloads();
        return;
    }
    // A track is still shown as downloading while it is read in the background, although its slot
    // is already free. The next waiting download starts at once, at the end of this method, and
    // the failure paths inside the task need not start one.
    setState(message, KorvaIMMessage::Downloading);
    Dispatch::async(platform::QueuePriority::Default, [this, message, partial, destination] {
        // The track reader's caps on size, nesting and element lengths apply here as to
        // every track file from outside.
        TrackFileReader read;
        {
            QMutexLocker lock(&openerMutex());
            // Copied out so that reading a long track does not hold the mutex.
            read = trackFileReader();
        }
        const std::shared_ptr<KorvaTrackData> track = read ? read(partial) : nullptr;
        if (!track) {
            if (read)
                qCWarning(lcMessages) << "a chat file download failed: the track does not read";
            else
                qCWarning(lcMessages) << "a chat file download failed: no track reader is installed";
            QFile::remove(partial);
            setState(message, KorvaIMMessage::DownloadFailed);
            return;
        }
        // Moved into place only after it has been read, so a track that does not read never stands
        // at the destination.
        if (!placeDownloadedFile(partial, destination)) {
            setState(message, KorvaIMMessage::DownloadFailed);
            return;
        }
        // The track data goes into the message before Done is set, so the update to the store and
        // the observers already carry it.
        message->setUpTrackMessageWithTrackData(*track);
        setState(message, KorvaIMMessage::Done);
    });
    startWaitingDownloads();
}

void MessageHandler::startWaitingDownloads()
{
    // A freed slot goes to the oldest waiting message, so nothing waits until the next start.
    while (true) {
        KorvaIMMessagePtr next;
        {
            QMutexLocker lock(&m_mutex);
            if (m_downloadWaittingQueue.isEmpty() || m_downloadingTempMap.size() >= kMaxRunningDownloads)
                return;
            next = m_downloadWaittingQueue.takeFirst();
        }
        // Called without the lock, since downloadFileForMessage takes it. Each round shortens the
        // queue and a started file fills a slot, so the loop ends when either runs out.
        downloadFileForMessage(next);
    }
}

// Drops everything in progress for one conversation, matched by chatter id and receiver type:
// running transfers both ways, waiting downloads and automatic marks, so that none of them starts
// or reports later.
void MessageHandler::deleteChatterMessageHandler(qint64 chatter, quint8 type)
{
    QList<qint64> cancelled;
    QList<HttpClientEngine::TaskPtr> downloads;
    {
        QMutexLocker lock(&m_mutex);
        auto drop = [&](QHash<qint64, KorvaIMMessagePtr> &map) {
            for (auto it = map.begin(); it != map.end();) {
                if (it.value()->chatterID() == chatter && it.value()->messageHeader().receiverType == type) {
                    cancelled.append(it.key());
                    it = map.erase(it);
                } else {
                    ++it;
                }
            }
        };
        drop(m_downloadingTempMap);
        drop(m_uploadingTempMap);
        // Numbers of uploads are in this list too; take() gives null for them and they are passed
        // over.
        for (qint64 number : std::as_const(cancelled))
            if (const HttpClientEngine::TaskPtr task = m_downloadTasks.take(number))
                downloads.append(task);
        auto inChat = [&](const KorvaIMMessagePtr &waiting) {
            return waiting->chatterID() == chatter && waiting->messageHeader().receiverType == type;
        };
        m_downloadWaittingQueue.removeIf(inChat);
        m_automaticDownloads.removeIf(inChat);
    }
    // Cancelling waits until the lock is released, because a completion callback takes m_mutex.
    // Such a callback finds its number gone: an upload is then not sent, and a download deletes
    // its temporary file.
    for (qint64 number : cancelled)
        m_httpLoader->cancelRequestWithTag(number);
    for (const HttpClientEngine::TaskPtr &task : std::as_const(downloads))
        if (task)
            task->cancel();
}

// ---- start-up fix-up

void MessageHandler::loadAndHandleUnfinishedProcessingMessages()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_filtered)
            return;
        // Claimed under the lock, so only the first caller goes on. A second run would cancel live
        // transfers and mark them as failed.
        m_filtered = true;
    }
    // Stops all of the loader's requests, so this belongs at start-up, before any transfer of the
    // new session begins.
    m_httpLoader->cancelAllRequest();
    Dispatch::async(platform::QueuePriority::Default, [] {
        const auto store = LocalMessageManager::manager();
        if (!store)
            return;
        // Works on the rows without telling observers, so lists that are already loaded do not
        // hear of these changes from here.
        auto finish = [&store](QList<KorvaIMMessagePtr> messages, qint8 state) {
            for (const KorvaIMMessagePtr &message : messages)
                message->setGoingStatus(state);
            // Refused, they stay unfinished on disk and are marked again at the next launch.
            if (!store->updateMessages(messages))
                qCWarning(lcMessages) << "unfinished messages could not be marked";
        };
        // What was interrupted in mid-transfer becomes failed. A download that was only waiting
        // never began, so it goes back to NotDownloaded and can be asked for again like a new one.
        finish(store->unfinishedSendingProcessMessages(), KorvaIMMessage::SendFailed);
        finish(store->unfinishedLoadingProcessMessages(), KorvaIMMessage::DownloadFailed);
        finish(store->unfinishedWaittingProcessMessages(), KorvaIMMessage::NotDownloaded);
    });
}
