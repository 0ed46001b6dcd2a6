/*
 * Turns touches on chat messages into actions: a tap opens a picture, track, place, link or
 * profile or plays a voice, and a long press puts up a menu. Bubble taps are sorted by message
 * type, then by file type, and go out through routes, the host screen or the replaceable services.
 * Voices share one queue, m_nextAutoPlay: playVoiceMessage starts one, its end notice reaches
 * finishPlayVoice, and playNextWhenReady starts the next or waits for its download. The queue must
 * therefore be set before a voice is stopped. Menu actions work on m_editingCell, set by the long
 * press and cleared after the menu hides.
 */
#include "Messaging/Screens/Chat/Actions/MessageTapHandler.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Media/Kit/Voice/VoicePlayer.h"
#include "Messaging/Screens/Chat/Actions/MessageEditMenu.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Screens/Chat/Cells/VoiceMessageCell.h"
#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMProfileBasicInfoProtocol.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Feedback/FeedbackRoutes.h"
#include "Media/MediaRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Points/PointsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QAction>
#include <QUrl>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMessageTaps, "pendari.chat.taps")

namespace {

// Message types a tap reacts to.
enum : quint16 {
    kTapTextMessage = 0,
    kTapPositionMessage = 1,
    kTapInterestPointMessage = 2,
    kTapFileMessage = 4,
    kTapOutingShareMessage = 5,
    kTapLeaderCommandMessage = 6,
    kTapBlockedContactNotice = 260,
};

constexpr qint64 kTapSystemSender = -1;
constexpr quint8 kTapMessageCellStyle = 0;
constexpr quint8 kTapReceivedDirection = 1;
// The report kind of a chat message.
constexpr quint64 kTapReportChatMessage = 16;
// The menu shows just under the top of the bubble.
constexpr int kTapMenuOffset = 5;

// Gives the file only when it is a voice. A null message, a message without a file and other file
// types come out as null, so callers need just this one test.
std::shared_ptr<MessageSubFile> tappedVoiceFile(const KorvaIMMessagePtr &message)
{
    const auto file = message ? message->file() : nullptr;
    return file && file->fileType == MessageSubFile::kVoice ? file : nullptr;
}

// True for a file of whatever type that has a local path; playVoiceMessage makes the separate
// check that it is a voice.
bool tappedHasLocalFile(const KorvaIMMessagePtr &message)
{
    const auto file = message ? message->file() : nullptr;
    return file && !file->localFilePath().isEmpty();
}

// Asked when the menu is built and again when Copy runs, so the two agree on what can be copied.
bool isCopyableMessage(const KorvaIMMessage &message)
{
    return message.messageHeader().messageType == kTapTextMessage || message.isNotificationKindMessage();
}

} // namespace

// Each entry looks its singleton up when it is called, not here. playVoice stays empty because its
// observer belongs to one particular handler; the constructor fills it in.
MessageTapServices MessageTapServices::standard()
{
    MessageTapServices services;
    services.isVoicePlaying = [] { return VoicePlayer::sharedInstance().isPlaying(); };
    services.currentVoiceMessage = [] { return VoicePlayer::sharedInstance().currentVoiceMessage(); };
    services.stopVoice = [] { VoicePlayer::sharedInstance().stop(); };
    services.downloadFile = [](const KorvaIMMessagePtr &message) { MessageHandler::sharedInstance().downloadFileForMessage(message); };
    // A played mark refused by the store comes back unplayed at the next launch, no more.
    services.saveMessage = [](const KorvaIMMessagePtr &message) {
        if (!LocalMessageManager::manager()->saveMessage(message))
            qCWarning(lcMessageTaps) << "a voice message's played mark could not be stored";
    };
    services.deleteMessage = [](const KorvaIMMessagePtr &message) { return LocalMessageManager::manager()->deleteMessage(message); };
    // The range from 0 to kToTheEnd asks for the chat's whole list of pictures, so the browser can
    // page on from the tapped one.
    services.loadImageList = [](qint64 chatter, quint8 receiverType) {
        return LocalMessageManager::manager()->loadImageMessagesWithChatter(chatter, receiverType,
                                                                            {0, LocalMessageManager::kToTheEnd});
    };
    services.copyText = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    return services;
}

MessageTapHandler::MessageTapHandler(MessageTapHost *host, QObject *parent)
    : MessageTapHandler(host, MessageTapServices::standard(), parent)
{
}

MessageTapHandler::MessageTapHandler(MessageTapHost *host, MessageTapServices services, QObject *parent)
    : QObject(parent), m_host(host), m_services(std::move(services))
{
    // Only an empty playVoice is filled, so a function passed in by the caller stays. The lambda
    // can hold a bare this because it is kept in a member of the same handler.
    if (!m_services.playVoice) {
        // The player keeps one finish observer per object: this handler's, replaced on each play.
        m_services.playVoice = [this](const KorvaIMMessagePtr &message, std::function<void(const KorvaIMMessagePtr &)> finished) {
            VoicePlayer &player = VoicePlayer::sharedInstance();
            // The observer goes in before the start, so a voice that ends at once still reports
            // its end.
            player.addObserver(this, std::move(finished));
            return player.playVoiceMessage(message);
        };
    }
}

// The menu's parent is the cell's window, not this handler, so without the deletion here it would
// outlive the handler its entries call.
MessageTapHandler::~MessageTapHandler()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_menu)
        m_menu->deleteLater();
}

platform::ViewController *MessageTapHandler::from() const
{
    return m_host ? m_host->chatViewController() : nullptr;
}

// ---- bubble taps

void MessageTapHandler::didTappedMessageBubble(MessageCell *cell, const KorvaIMMessagePtr &message, QWidget *sender)
{
    if (!message)
        return;
    // A type outside these cases has no effect. Bodies are cast to the class that their type calls
    // for; a body of another class makes the tap do nothing.
    switch (message->messageHeader().messageType) {
    case kTapFileMessage: {
        // Voice is tested first, then pictures, then tracks; a file of another type leaves the tap
        // without effect.
        const auto file = message->file();
        if (!file)
            return;
        if (file->fileType == MessageSubFile::kVoice)
            tapVoice(cell, message);
        else if (file->isImageFile())
            showChatPhotos(*message, sender);
        else if (file->fileType == MessageSubFile::kTrack)
            viewTrack(message);
        return;
    }
    case kTapPositionMessage:
        openLocation(*message);
        return;
    case kTapInterestPointMessage:
        openInterestPoint(*message);
        return;
    case kTapOutingShareMessage:
        if (const auto share = std::dynamic_pointer_cast<MessageSubActivityShare>(message->body()))
            OutingsRoutes::shared().openOuting(from(), share->activityID, share->source);
        return;
    case kTapLeaderCommandMessage:
        m_host->didTapLeaderCommandMessage(message);
        return;
    case kTapBlockedContactNotice:
        // Asked at the time of the tap, since an old notice can still be in the chat after the
        // partner was unblocked.
        if (m_host->isContactBeMask())
            askToUnmask();
        return;
    default:
        return;
    }
}

void MessageTapHandler::tapVoice(MessageCell *cell, const KorvaIMMessagePtr &message)
{
    // A voice whose file is not here yet ignores the tap; no download is asked for on this path.
    if (!tappedHasLocalFile(message))
        return;
    // Compares shared pointers, so it means this very message object. A tap on another voice goes
    // on to playVoiceMessage, which stops the current one and takes its place.
    if (m_services.isVoicePlaying() && m_services.currentVoiceMessage() == message) {
        // Stopping by hand also drops what was waiting to play after it.
        m_nextAutoPlay.clear();
        // With the queue already empty, the end notice that follows finds nothing to start.
        m_services.stopVoice();
        setCellPlaying(cell, false);
        return;
    }
    // With a cell the start also animates it and marks it as played; without one only the sound
    // starts.
    if (cell)
        playVoiceMessageCell(cell);
    else
        playVoiceMessage(message);
}

void MessageTapHandler::openLocation(const KorvaIMMessage &message)
{
    if (const auto body = std::dynamic_pointer_cast<MessagePositionBody>(message.body()))
        NavigationRoutes::shared().openMarkLocation(from(), body->position.location());
}

void MessageTapHandler::openInterestPoint(const KorvaIMMessage &message)
{
    const auto body = std::dynamic_pointer_cast<MessageInterestPointBody>(message.body());
    if (body && body->point)
        PointsRoutes::shared().openReceivedPointDetail(from(), body->point);
}

void MessageTapHandler::askToUnmask()
{
    platform::ViewController *screen = from();
    if (!screen)
        return;
    auto *alert = new platform::AlertController(KRLocalizedString(QStringLiteral("确定要取消屏蔽该联系人？")), QString(),
                                                platform::AlertController::Style::Alert);
    alert->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}});
    // The alert can outlast this handler, so its action holds a guarded pointer and does nothing
    // once the handler is gone.
    QPointer<MessageTapHandler> self(this);
    alert->addAction({KRLocalizedString(QStringLiteral("确定")), platform::AlertAction::Style::Default,
                      [self](const platform::AlertAction &) {
                          if (self && self->m_host)
                              self->m_host->cancelMaskContact();
                      }});
    screen->presentViewController(alert, true);
}

// ---- pictures and tracks

int MessageTapHandler::indexOfImageMessage(const QVariantList &list, const KorvaIMMessage &message)
{
    const auto file = message.file();
    if (!file)
        return -1;
    // A file id of 0 counts as none: toLongLong() also gives 0 for an entry it cannot convert, and
    // the two zeros would match.
    const qint64 fileId = file->fileID();
    const QString path = file->localFilePath();
    // Paths are compared with paths and ids with ids. In {101, "/p/a.jpg", 103} a message with
    // file id 103 gives 2; one with the path /p/a.jpg and an id not in the list gives 1.
    for (int i = 0; i < list.size(); ++i) {
        const QVariant &entry = list.at(i);
        if (entry.typeId() == QMetaType::QString) {
            if (!path.isEmpty() && entry.toString() == path)
                return i;
        } else if (fileId != 0 && entry.toLongLong() == fileId) {
            return i;
        }
    }
    return -1;
}

void MessageTapHandler::showChatPhotos(const KorvaIMMessage &message, QWidget *fromView)
{
    // The list is loaded afresh on each tap and the index is looked up in that same list, so the
    // two fit together.
    const QVariantList list = m_services.loadImageList(m_host->chatterId(), m_host->chatterReceiverType());
    showPhotos(list, indexOfImageMessage(list, message), fromView);
}

void MessageTapHandler::showPhotos(const QVariantList &list, int index, QWidget *fromView)
{
    QList<MediaRoutes::PhotoBrowserPicture> pictures;
    // Counts in pictures, not in list, because unusable entries are left out. With list {0, 7, 9}
    // and index 2, the 0 is skipped, 7 is appended, and 9 then sets start to 1.
    int start = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QVariant &entry = list.at(i);
        MediaRoutes::PhotoBrowserPicture picture;
        if (entry.typeId() == QMetaType::QString)
            picture.url = entry.toString().isEmpty() ? QString() : QUrl::fromLocalFile(entry.toString()).toString();
        else
            picture.fileId = qMax<qint64>(0, entry.toLongLong());
        // An empty path, a zero or a negative id gives the browser nothing to load. If that was
        // the tapped entry, start stays 0 and no picture gets the thumb view.
        if (picture.fileId == 0 && picture.url.isEmpty())
            continue;
        if (i == index) {
            start = int(pictures.size());
            picture.thumbView = fromView;
        }
        pictures.append(picture);
    }
    // Checked before the host is told, so the input bar keeps its state when no browser opens.
    if (pictures.isEmpty())
        return;
    m_host->deactivateInputBar();
    MediaRoutes::shared().openPhotoBrowser(from(), pictures, start);
}

void MessageTapHandler::viewTrack(const KorvaIMMessagePtr &message)
{
    const auto file = message ? message->file() : nullptr;
    if (!file)
        return;
    // A track sent from this device opens as the stored track while the store still has it.
    if (file->trackMsgInfo && file->trackMsgInfo->dataBaseUrl.isValid()) {
        // A track that the store no longer has, or has without data, falls through to the file of
        // the message.
        const auto store = TrackDataManager::manager();
        const KorvaTrackInfoPtr track = store->trackFromURIRepresentation(file->trackMsgInfo->dataBaseUrl.toString());
        if (const KorvaTrackDataPtr data = track ? store->trackDataForTrack(track) : nullptr) {
            TracksRoutes::shared().openLocalTrackDetail(from(), data);
            return;
        }
    }
    if (!file->localFilePath().isEmpty()) {
        TracksRoutes::shared().openTrackMessageDetail(from(), message);
        return;
    }
    // Without a file the tap only asks for the download. A failed transfer is tried again, one
    // under way is not asked for twice, and the track itself opens on a later tap.
    const qint8 going = message->goingStatus();
    if (going == KorvaIMMessage::NotDownloaded || going == KorvaIMMessage::DownloadFailed)
        m_services.downloadFile(message);
}

// ---- links and avatars

bool MessageTapHandler::linkCarriesUserAuth(const QUrl &url)
{
    // The own origin exactly (host, "www." host and port), and never over plain http: a link
    // in a message is text anybody can write.
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && QWebViewController::isOwnPageOrigin(url);
}

void MessageTapHandler::didTappedUrl(MessageCell *cell, const QString &url)
{
    (void)cell;
    const QUrl link = QWebViewController::urlFromAddress(url.trimmed());
    if (!QWebViewController::isWebPageUrl(link))
        return;
    platform::ViewController *screen = from();
    platform::NavigationController *navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation)
        return;
    // The address opened and the credentials test both come from the parsed link, not from the raw
    // text, so what is tested is what is opened.
    const QString address = link.toString();
    navigation->pushViewController(QWebViewController::initWithUrl(address, linkCarriesUserAuth(link)), true);
}

void MessageTapHandler::didTappedUserHead(MessageCell *cell, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user)
{
    (void)cell;
    if (!user || user->ID() == kTapSystemSender)
        return;
    // A full user record is handed to the profile screen as it is; for another kind of profile
    // only the id is passed.
    if (const auto record = std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(user))
        ProfileRoutes::shared().openUserHomeWithUser(from(), record);
    else
        ProfileRoutes::shared().openUserHome(from(), user->ID());
}

// ---- voice playback

void MessageTapHandler::setCellPlaying(MessageCell *cell, bool playing)
{
    // The cast also yields null for a missing cell and for cells of other kinds, so callers can
    // pass on whatever visibleCellForMessage gave them.
    if (auto *voice = dynamic_cast<VoiceMessageCell *>(cell)) {
        voice->playAnimate(playing);
        // The mark is set on a start and not taken back on a stop: a voice once played stays
        // played.
        if (playing)
            voice->markOperated(true);
    }
}

void MessageTapHandler::playVoiceMessageCell(MessageCell *cell)
{
    // The cell is animated only after a real start. While another voice plays, playVoiceMessage
    // queues this one and returns false; the animation then comes with the later call from
    // handleAutoPlayMessage.
    if (cell && playVoiceMessage(cell->message()))
        setCellPlaying(cell, true);
}

// True means that the voice started now. False covers a message that is no voice, a start the
// player refused, and a voice put in the queue behind the one being stopped.
bool MessageTapHandler::playVoiceMessage(const KorvaIMMessagePtr &message)
{
    if (!tappedVoiceFile(message))
        return false;
    if (m_services.isVoicePlaying()) {
        // The end notice of the voice stopped here starts this one.
        m_nextAutoPlay = {message};
        // The queue is set before the stop, since an end notice running inside stopVoice() would
        // otherwise take the next voice from the old queue. With A playing and {B, C} waiting, a
        // request for D leaves {D}; the end of A then starts D.
        m_services.stopVoice();
        return false;
    }
    QPointer<MessageTapHandler> self(this);
    const bool started = m_services.playVoice(message, [self](const KorvaIMMessagePtr &stopped) {
        if (self)
            self->finishPlayVoice(stopped);
    });
    if (!started)
        return false;
    // Taken out so that a voice started by hand does not play a second time from the queue.
    m_nextAutoPlay.removeAll(message);
    m_playingAudioMessage = message;
    // A message counts as played only with all of kOperatedBits set; one with just some of them is
    // marked and stored too. A replay skips this save.
    if ((message->status() & KorvaIMMessage::kOperatedBits) != KorvaIMMessage::kOperatedBits) {
        message->addStatusBits(KorvaIMMessage::kOperatedBits);
        m_services.saveMessage(message);
    }
    return true;
}

void MessageTapHandler::finishPlayVoice(const KorvaIMMessagePtr &message)
{
    // Cleared first, so that playNextWhenReady can take a match with playingAudioMessage() as a
    // sign of a new start. A null message skips the save and the cell but still moves the queue
    // on.
    m_playingAudioMessage.reset();
    if (message) {
        m_services.saveMessage(message);
        setCellPlaying(m_host->visibleCellForMessage(message), false);
    }
    playNextWhenReady();
}

// DownloadFailed and Done are left out: a message in such a state without a local path has no
// transfer to wait for, and playNextWhenReady drops it.
bool MessageTapHandler::isWaitingForFile(const KorvaIMMessage &message)
{
    const qint8 going = message.goingStatus();
    return going == KorvaIMMessage::NotDownloaded || going == KorvaIMMessage::Downloading
           || going == KorvaIMMessage::WaitingDownload;
}

void MessageTapHandler::playNextWhenReady()
{
    // Each pass takes the head off, and it goes back only just before a return, so the loop ends.
    // Entries are not null, as the places that add one check it first. With {A failed, B with its
    // file, C}, A is dropped, B starts and C stays.
    while (!m_nextAutoPlay.isEmpty() && !m_services.isVoicePlaying()) {
        const KorvaIMMessagePtr next = m_nextAutoPlay.takeFirst();
        if (tappedHasLocalFile(next)) {
            // handleAutoPlayMessage returns true for a message with a file even when the player
            // refused it, so the second test asks whether it really became the playing one.
            if (handleAutoPlayMessage(next) && playingAudioMessage() == next)
                return;
            continue; // a file that does not play: on to the next voice
        }
        if (isWaitingForFile(*next)) {
            // Plays once its download completes (didChangeStatusOfMessage), still first in line.
            if (next->goingStatus() == KorvaIMMessage::NotDownloaded)
                m_services.downloadFile(next);
            m_nextAutoPlay.prepend(next);
            return;
        }
    }
}

// True means that a local file was there and a start was tried, not that a voice plays.
bool MessageTapHandler::handleAutoPlayMessage(const KorvaIMMessagePtr &message)
{
    if (!message)
        return false;
    if (tappedHasLocalFile(message)) {
        // Going through the visible cell starts its animation as well; a message scrolled out of
        // view plays without one.
        if (MessageCell *cell = m_host->visibleCellForMessage(message))
            playVoiceMessageCell(cell);
        else
            playVoiceMessage(message);
        return true;
    }
    // A message not yet fetched is queued at most once and waits for didChangeStatusOfMessage; in
    // other states without a file nothing is done.
    if (message->goingStatus() == KorvaIMMessage::NotDownloaded) {
        m_services.downloadFile(message);
        if (!m_nextAutoPlay.contains(message))
            m_nextAutoPlay.append(message);
    }
    return false;
}

void MessageTapHandler::didReceiveMessage(const KorvaIMMessagePtr &message)
{
    // With no playback started here, a new voice is left for a tap. The last test keeps a repeated
    // notice from queueing the same message twice.
    if (!tappedVoiceFile(message) || message->direction() != 1 || !playingAudioMessage() || m_nextAutoPlay.contains(message))
        return;
    if (!tappedHasLocalFile(message) && message->goingStatus() == KorvaIMMessage::NotDownloaded)
        m_services.downloadFile(message);
    // Played after the current voice, never over it.
    m_nextAutoPlay.append(message);
}

void MessageTapHandler::didChangeStatusOfMessage(const KorvaIMMessagePtr &message)
{
    // Only the head of the queue matters. With {A, B}, B being done first is ignored; A starts
    // once it is done, and at its end B is found with its file.
    if (!message || m_nextAutoPlay.isEmpty() || m_nextAutoPlay.first() != message)
        return;
    // A failed head is removed so that it does not hold up the voices behind it.
    if (message->goingStatus() == KorvaIMMessage::DownloadFailed)
        m_nextAutoPlay.removeFirst();
    else if (message->goingStatus() != KorvaIMMessage::Done)
        return;
    // Starts nothing while a voice plays; in that case finishPlayVoice makes the same call at the
    // end of it.
    playNextWhenReady();
}

void MessageTapHandler::stopPlayback()
{
    // Emptied before the stop, or the end notice would start the next voice on a screen being
    // left.
    m_nextAutoPlay.clear();
    if (m_services.isVoicePlaying())
        m_services.stopVoice();
}

// ---- the message menu

QList<ChatMessageMenuItem> MessageTapHandler::menuItemsForMessage(const KorvaIMMessage &message, quint8 cellStyle)
{
    if (cellStyle != kTapMessageCellStyle)
        return {};
    // A received text from sender 42 gets Delete, Copy and Report; a text sent by the user gets
    // Delete and Copy.
    QList<ChatMessageMenuItem> items{{ChatMessageMenuItem::Action::Delete, KRLocalizedString(QStringLiteral("删除"))}};
    if (isCopyableMessage(message))
        items.append({ChatMessageMenuItem::Action::Copy, KRLocalizedString(QStringLiteral("复制"))});
    // A system notice has nobody behind it to report.
    if (message.direction() == kTapReceivedDirection && message.messageHeader().senderID > 0)
        items.append({ChatMessageMenuItem::Action::Report, KRLocalizedString(QStringLiteral("举报该消息"))});
    return items;
}

void MessageTapHandler::didLongPressOnmessageCell(MessageCell *cell)
{
    if (!cell || !cell->message())
        return;
    const QList<ChatMessageMenuItem> items = menuItemsForMessage(*cell->message(), cell->cellStyle());
    if (items.isEmpty())
        return;
    // One menu at a time: a second long press removes the one before.
    if (m_menu)
        m_menu->deleteLater();
    // The three actions find their message through this cell. The pointer is guarded and turns
    // null if the cell is deleted while the menu is open.
    m_editingCell = cell;
    auto *menu = new MessageEditMenu(cell->window());
    for (const ChatMessageMenuItem &item : items) {
        // Copied out because the lambda runs after the local item list has gone out of scope.
        const ChatMessageMenuItem::Action what = item.action;
        connect(menu->addEntry(item.title), &QAction::triggered, this, [this, what] {
            switch (what) {
            case ChatMessageMenuItem::Action::Copy:
                copyContent();
                break;
            case ChatMessageMenuItem::Action::Report:
                reportMessage();
                break;
            case ChatMessageMenuItem::Action::Delete:
                deleteSelectedMessage();
                break;
            }
        });
    }
    connect(menu, &MessageEditMenu::hidden, this, &MessageTapHandler::menuDidHide);
    m_menu = menu;
    // showAt gets screen coordinates: the rectangle keeps its size, and only its corner is moved
    // down and mapped. A top of 10 in the cell is mapped from 15.
    QRect target = cell->bubbleView() ? cell->bubbleView()->geometry() : cell->rect();
    target.translate(0, kTapMenuOffset);
    menu->showAt(QRect(cell->mapToGlobal(target.topLeft()), target.size()));
}

void MessageTapHandler::menuDidHide()
{
    // The menu hides before the chosen entry's action runs: let it find its cell first.
    QPointer<MessageTapHandler> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_editingCell.clear();
        },
        Qt::QueuedConnection);
}

void MessageTapHandler::copyContent()
{
    // A negative row means that the cell has left the list, so the message it still holds is not
    // acted on.
    if (!m_editingCell || m_host->rowOfCell(m_editingCell) < 0)
        return;
    const KorvaIMMessagePtr message = m_editingCell->message();
    if (message && isCopyableMessage(*message))
        m_services.copyText(message->displayString());
}

int MessageTapHandler::deleteSelectedMessage()
{
    if (!m_editingCell)
        return -1;
    // Row and message are read before anything is removed. The local shared pointer keeps the
    // message alive for didDeleteMessage after its row has gone.
    const int row = m_host->rowOfCell(m_editingCell);
    const KorvaIMMessagePtr message = m_editingCell->message();
    if (row < 0 || !message)
        return -1;
    // The store goes first: if it refuses, nothing in the list has changed yet and the two stay in
    // step.
    if (!m_services.deleteMessage(message)) {
        if (platform::ViewController *chat = m_host->chatViewController())
            ViewProgress::showMessage(chat->view(), KRLocalizedString(QStringLiteral("删除失败")));
        return -1;
    }
    // A deleted voice must not start later from the queue.
    m_nextAutoPlay.removeAll(message);
    m_host->removeMessageRow(row);
    m_host->didDeleteMessage(message);
    m_editingCell.clear();
    return row;
}

void MessageTapHandler::reportMessage()
{
    if (!m_editingCell || m_host->rowOfCell(m_editingCell) < 0)
        return;
    const KorvaIMMessagePtr message = m_editingCell->message();
    // The person reported is the one on the avatar button, not the sender id of the message;
    // without a profile there no report opens.
    const auto user = m_editingCell->headBtn() ? m_editingCell->headBtn()->profileInfo() : nullptr;
    if (!message || !user)
        return;
    FeedbackRoutes::ReportTarget target;
    // Both ids name the user; the message itself is told apart only by its time, in milliseconds
    // since the epoch.
    target.userId = user->ID();
    target.targetId = user->ID();
    target.targetType = kTapReportChatMessage;
    target.messageTime = message->messageHeader().time.toMSecsSinceEpoch();
    FeedbackRoutes::shared().presentReport(from(), target);
}
