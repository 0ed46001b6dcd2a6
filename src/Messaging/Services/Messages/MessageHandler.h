#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include "Platform/Device/SystemSound.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class HttpClientEngine;
class HttpDownloadTask;
class MessageSubFile;
class KorvaneIMPackageSend;
class MessageHandler;
class MessageSubUmengMsg;
class AprsData;

// A message was refused because the receiver is no friend.
inline const QString kSendMessageFailForNotFriendNote = QStringLiteral("SendMessageFailForNotFriendNotification");
struct SendMessageFailForNotFriendNote
{
    static const QString &name() { return kSendMessageFailForNotFriendNote; }
    qint64 userId = 0;  // the receiver
    QString errorText;  // the server's text
};

// What a chat, conversation-list or message-centre screen hears of the dispatcher. Every call
// may come from a worker thread of the socket session; screens queue their updates to the main
// thread and never make the caller wait for it (the socket thread may be waiting for them).
class MessageHandleDelegate
{
public:
    virtual ~MessageHandleDelegate() = default;
    // True when the observer shows the message's conversation now; answered from what the
    // caller's thread may read, never by asking the main thread.
    virtual bool shouldMarkMessageAsRead(const KorvaIMMessagePtr &) { return false; }
    virtual void willSendMessage(MessageHandler &, const KorvaIMMessagePtr &) {}
    virtual void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &) {}
    virtual void didChangeStatusOfMessage(MessageHandler &, const KorvaIMMessagePtr &) {}
    virtual void didUpdateProgressOfMessage(MessageHandler &, const KorvaIMMessagePtr &) {}
};

// The one road of chat messages: sends them over the message socket (uploading an
// attachment first), turns module M pushes into received messages, stores every message,
// moves it through its delivery states, downloads attachments, gives the new-message alert
// and tells the registered observers of every step. Replies and pushes arrive on the socket
// session's worker threads; the transfer maps, the waiting list and the observers are kept
// under one lock.
class MessageHandler
{
public:
    static constexpr quint16 kSendMessageCommand = 333;   // module M, operation 1
    static constexpr quint16 kReceiveMessagePush = 845;   // module M, operation 3
    static constexpr quint16 kPushServiceNoticePush = 6477; // module M, operation 25
    static constexpr quint8 kModuleLetter = 'M';
    static constexpr int kMaxRunningDownloads = 8;
    static constexpr qint64 kAutoDownloadTrackBytes = 2097152; // 2 MiB
    // A track the user asks for may be as large as a cloud track download (64 MiB).
    static constexpr qint64 kMaxTrackDownloadBytes = qint64(64) << 20;
    static constexpr int kDownloadSpec = 91;
    static constexpr double kSoundInterval = 2.0;
    static constexpr qint32 kNotFriendCode = 720;

    // What the dispatcher asks of the screens: opening what a tapped banner is about.
    using ChatOpener = std::function<void(const KorvaIMMessagePtr &message)>;
    // The track of a downloaded chat track file, or null when the file holds none. The track
    // reader sits above the messages, so start-up installs it.
    using TrackFileReader = std::function<std::shared_ptr<KorvaTrackData>(const QString &path)>;
    using Completion = std::function<void(bool success)>;

    static MessageHandler &sharedInstance();
    MessageHandler();
    ~MessageHandler();

    void prepareForHandle();
    void loadAndHandleUnfinishedProcessingMessages();
    void addMessageObserver(const std::shared_ptr<MessageHandleDelegate> &observer);
    void removeMessageObserver(const std::shared_ptr<MessageHandleDelegate> &observer);

    // The conversation a chat screen shows, published by it on the main thread and read by
    // the workers storing arrivals: its messages are stored as read. A publisher withdraws
    // only its own.
    struct OpenConversation
    {
        qint64 chatterId = 0;
        quint8 receiverType = 0;
    };
    void publishOpenConversation(const void *publisher, const OpenConversation &conversation);
    void withdrawOpenConversation(const void *publisher);
    std::optional<OpenConversation> openConversation() const;
    bool isInOpenConversation(const KorvaIMMessage &message) const;

    void sendMessage(const KorvaIMMessagePtr &message, bool saveToDataBase, Completion completion = {});
    void reSendAndUpdateMessage(const KorvaIMMessagePtr &message);
    void directSendMessage(const KorvaIMMessagePtr &message, Completion completion = {});

    // A received message is shown and announced once it is stored; one the store refuses is
    // neither, and the user is told.
    void receiveMessage(const KorvaIMMessagePtr &message) { receiveMessage(message, true); }
    void silenceReceiveMessage(const KorvaIMMessagePtr &message) { receiveMessage(message, false); }
    void receiveMessage(const KorvaIMMessagePtr &message, bool enableAlert);
    // once: a message already stored with the same sender, receiver, type and time is a
    // repeated push and is dropped, neither stored nor shown again. False when the store
    // refused the message: it is not kept, so whoever brought it must not let it go.
    [[nodiscard]] bool deliverAndSaveReceivedMessage(const KorvaIMMessagePtr &message, bool enableAlert, bool once = false);
    void deliverAprsHelpAsMessage(const std::shared_ptr<AprsData> &help);
    static void saveUmengMessage(const std::shared_ptr<MessageSubUmengMsg> &notice);

    bool addFileDownloadForMessage(const KorvaIMMessagePtr &message);
    // Streams the file to disk beside its stored place and moves it there once it is whole,
    // written and checked (a picture by its header, a track by reading it); anything else
    // fails the message and keeps nothing. A download stops, failed, once more bytes come
    // than its kind may have, whatever the sender claimed: pictures 20 MiB, voice 2 MiB,
    // video 64 MiB, tracks kAutoDownloadTrackBytes when they come by themselves, else
    // kMaxTrackDownloadBytes.
    void downloadFileForMessage(const KorvaIMMessagePtr &message);
    // Where a downloaded chat file is kept.
    static QString storedPathOf(const MessageSubFile &file);
    void uploadFileForMessage(const KorvaIMMessagePtr &message);

    // How new messages are announced (bit 0 ring, bit 1 vibrate); start-up has it follow the
    // reminder setting.
    quint8 messageAwakeType() const;
    void setMessageAwakeType(quint8 type);
    QList<std::shared_ptr<MessageHandleDelegate>> observers() const;
    bool filtered() const;
    int runningDownloadCount() const;
    int waitingDownloadCount() const;

    static void setChatOpener(ChatOpener opener);
    static void setTrackFileReader(TrackFileReader reader);
    static bool hasTrackFileReader();
    // The alert text of a received message (empty display string or sender: the generic text).
    static QString alertTextForMessage(const KorvaIMMessage &message);

    // The push handler; public for the notification observer. False when the push brought a
    // message the store refused: the push is left unanswered, so the server sends it again.
    [[nodiscard]] bool revceiveMessageHandle(const KorvaneIMPackageSend &push);

private:
    void setState(const KorvaIMMessagePtr &message, qint8 state);
    void makeObserversPerformMessageChangeStateDelegateForMessage(const KorvaIMMessagePtr &message);
    void tellObservers(const std::function<void(MessageHandleDelegate &)> &call);
    // Whether the row is stored; a refusal is told to the user (once until a store succeeds).
    [[nodiscard]] bool storeMessage(const KorvaIMMessagePtr &message);
    void tellStoreRefused();
    void rewriteIfStored(const KorvaIMMessagePtr &message);
    void finishSending(const KorvaIMMessagePtr &message, qint32 code, const QString &text, const QByteArray &payload,
                       const Completion &completion);
    void progressOfTransfer(qint64 number, bool upload, qint64 done, qint64 total);
    void downloadFinished(qint64 number, const KorvaIMMessagePtr &message, const QString &partial,
                          const QString &destination, const QString &transferError);
    void failDownload(const KorvaIMMessagePtr &message, const QString &partial, const QString &why);
    static bool placeDownloadedFile(const QString &partial, const QString &destination);
    qint64 downloadByteCap(const KorvaIMMessage &message) const;
    void startWaitingDownloads();
    [[nodiscard]] bool receive(const KorvaIMMessagePtr &message, bool enableAlert, bool once);
    void soundForMessage(bool enableAlert);
    void alertForMessage(const KorvaIMMessagePtr &message, bool markedRead);
    void playWithFilename(const QString &name, const QString &type);
    bool isFromTrustedSender(const KorvaIMMessage &message) const;
    void deleteChatterMessageHandler(qint64 chatter, quint8 type);
    qint64 nextTransferNumber();

    std::unique_ptr<HttpClientEngine> m_httpLoader;
    mutable QRecursiveMutex m_mutex;
    QHash<qint64, KorvaIMMessagePtr> m_downloadingTempMap;
    QHash<qint64, KorvaIMMessagePtr> m_uploadingTempMap;
    QList<KorvaIMMessagePtr> m_downloadWaittingQueue;
    QList<KorvaIMMessagePtr> m_automaticDownloads; // asked for by their arrival, not yet started
    QHash<qint64, QPointer<HttpDownloadTask>> m_downloadTasks;
    bool m_filtered = false;
    quint8 m_messageAwakeType = 0;
    QList<std::weak_ptr<MessageHandleDelegate>> m_observers;
    qint64 m_transferCounter = 0;
    double m_soundAllowedAt = 0;
    std::atomic<bool> m_refusalTold{false};
    // The new-message sound, made on the main thread at the first alert.
    struct AlertSound
    {
        QString resource;
        std::unique_ptr<platform::SystemSound> sound;
    };
    std::shared_ptr<AlertSound> m_alertSound = std::make_shared<AlertSound>();
    QList<quint64> m_observerTokens;
    mutable std::mutex m_openMutex; // its own lock: the main thread never waits on m_mutex
    const void *m_openPublisher = nullptr;
    OpenConversation m_openConversation;
};
