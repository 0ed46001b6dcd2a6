#pragma once

#include "Messaging/Screens/Chat/Actions/MessageEditMenu.h"
#include "Messaging/Screens/Chat/Cells/MessageCell.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QUrl;

namespace platform {
class ViewController;
}

// What the chat screen lends to the handling of touches on its messages.
class MessageTapHost
{
public:
    virtual ~MessageTapHost() = default;
    // The screen the opened screens are pushed on.
    virtual platform::ViewController *chatViewController() = 0;
    // The partner of the chat: its id and receiver type (0 user, 1 team).
    virtual qint64 chatterId() const = 0;
    virtual quint8 chatterReceiverType() const = 0;
    // The cell showing the message while it is on screen, else none.
    virtual MessageCell *visibleCellForMessage(const KorvaIMMessagePtr &message) = 0;
    // The row of the cell in the loaded list, or -1 when the cell has no row any more.
    virtual int rowOfCell(MessageCell *cell) = 0;
    // Takes the row out of the list: its loaded message, the cached heights from it on and
    // the table row (faded out).
    virtual void removeMessageRow(int row) = 0;
    // Returns the input bar to rest before a full-screen browser opens.
    virtual void deactivateInputBar() {}
    // The blocked-contact notice: whether the partner is still blocked, and unblocking it.
    virtual bool isContactBeMask() { return false; }
    virtual void cancelMaskContact() {}
    // A leader command of a team chat was tapped: the chat acts on it.
    virtual void didTapLeaderCommandMessage(const KorvaIMMessagePtr &message) { (void)message; }
    // After a message was deleted from the store and the list.
    virtual void didDeleteMessage(const KorvaIMMessagePtr &message) { (void)message; }
};

// One entry of the message menu.
struct ChatMessageMenuItem
{
    enum class Action { Delete, Copy, Report };
    Action action;
    QString title;
};

// What the tap handling needs of the rest of the application; the defaults use the shared
// voice player, the dispatcher and the message store. Tests put fakes in.
struct MessageTapServices
{
    std::function<bool()> isVoicePlaying;
    std::function<KorvaIMMessagePtr()> currentVoiceMessage;
    // Starts the message's voice: whether it started. `finished` runs on each stop of it.
    std::function<bool(const KorvaIMMessagePtr &message, std::function<void(const KorvaIMMessagePtr &)> finished)> playVoice;
    std::function<void()> stopVoice;
    std::function<void(const KorvaIMMessagePtr &message)> downloadFile;
    std::function<void(const KorvaIMMessagePtr &message)> saveMessage;
    // Whether the store took the deletion.
    std::function<bool(const KorvaIMMessagePtr &message)> deleteMessage;
    // The chat's pictures oldest first: a server file id (qint64) or a local path (QString).
    std::function<QVariantList(qint64 chatter, quint8 receiverType)> loadImageList;
    std::function<void(const QString &text)> copyText;

    static MessageTapServices standard();
};

// What the chat screen does when the user touches a message (the cell delegate's taps and
// long press, handed on by the screen): opens what the message carries through the routes,
// plays voice messages one at a time and queues the next, and shows the message menu.
class MessageTapHandler : public QObject
{
    Q_OBJECT
public:
    explicit MessageTapHandler(MessageTapHost *host, QObject *parent = nullptr);
    MessageTapHandler(MessageTapHost *host, MessageTapServices services, QObject *parent = nullptr);
    ~MessageTapHandler() override;

    // ---- the cell delegate's operations the screen hands on
    void didTappedMessageBubble(MessageCell *cell, const KorvaIMMessagePtr &message, QWidget *sender);
    void didTappedUrl(MessageCell *cell, const QString &url);
    void didTappedUserHead(MessageCell *cell, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user);
    void didLongPressOnmessageCell(MessageCell *cell);

    // ---- the chat's events the screen hands on
    // A message of this chat arrived (main thread): a voice arriving during a playback this
    // screen started is fetched when needed and played after it, in the order they came.
    void didReceiveMessage(const KorvaIMMessagePtr &message);
    // A message's transfer state changed (main thread): a voice waiting to be played next
    // starts once its file is there and nothing plays.
    void didChangeStatusOfMessage(const KorvaIMMessagePtr &message);
    // Leaving the screen stops what it plays.
    void stopPlayback();

    // ---- voice playback
    void playVoiceMessageCell(MessageCell *cell);
    bool playVoiceMessage(const KorvaIMMessagePtr &message);
    void finishPlayVoice(const KorvaIMMessagePtr &message);
    bool handleAutoPlayMessage(const KorvaIMMessagePtr &message);
    KorvaIMMessagePtr playingAudioMessage() const { return m_playingAudioMessage.lock(); }
    // The voice to play when the current one ends, or none.
    KorvaIMMessagePtr nextAutoPlayMessage() const { return m_nextAutoPlay.isEmpty() ? nullptr : m_nextAutoPlay.first(); }

    // ---- opening what a message carries
    // Opens at `index` growing out of fromView; at the first picture, from no view, when the
    // index is -1 (the tapped picture is not in the list).
    void showPhotos(const QVariantList &list, int index, QWidget *fromView);
    void viewTrack(const KorvaIMMessagePtr &message);
    // The photo list's entry of the message: the first that equals its file id or its path;
    // -1 when none does.
    static int indexOfImageMessage(const QVariantList &list, const KorvaIMMessage &message);

    // Whether a link of a message may carry the user's credentials: https, and the host and
    // port of the application's own web server exactly.
    static bool linkCarriesUserAuth(const QUrl &url);

    // ---- the message menu
    // The entries for a message, in their order; none for a cell not of the chat's style.
    static QList<ChatMessageMenuItem> menuItemsForMessage(const KorvaIMMessage &message, quint8 cellStyle);
    MessageCell *editingCell() const { return m_editingCell; }
    // The open menu, while it shows.
    MessageEditMenu *menu() const { return m_menu; }
    void copyContent();
    // The deleted row, or -1 when the cell has no row any more or the store kept the message
    // (the row stays, and the user is told).
    int deleteSelectedMessage();
    // Reports the user on the cell's avatar for this message.
    void reportMessage();
    void menuDidHide();

private:
    void openLocation(const KorvaIMMessage &message);
    void openInterestPoint(const KorvaIMMessage &message);
    void tapVoice(MessageCell *cell, const KorvaIMMessagePtr &message);
    void askToUnmask();
    void setCellPlaying(MessageCell *cell, bool playing);
    void playNextWhenReady();
    static bool isWaitingForFile(const KorvaIMMessage &message);
    void showChatPhotos(const KorvaIMMessage &message, QWidget *fromView);
    platform::ViewController *from() const;

    MessageTapHost *m_host;
    MessageTapServices m_services;
    std::weak_ptr<KorvaIMMessage> m_playingAudioMessage;
    // A tap puts its voice alone here; voices arriving during a playback queue up behind.
    QList<KorvaIMMessagePtr> m_nextAutoPlay;
    QPointer<MessageCell> m_editingCell;
    QPointer<MessageEditMenu> m_menu;
};
