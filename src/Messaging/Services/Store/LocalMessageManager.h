#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Core/Files/FileReferenceRegistry.h"

#include <QVariantList>

#include <functional>

// The notes of one conversation name it by its chatter and receiver type; a chatter of 0 is
// every conversation of the type.
inline const QString kDidClearAllUnreadMessagesOfChatterNote = QStringLiteral("didClearAllUnreadMessagesOfChatter");
struct DidClearAllUnreadMessagesOfChatterNote
{
    static const QString &name() { return kDidClearAllUnreadMessagesOfChatterNote; }
    qint64 chatterId = 0;
    quint8 chatterType = 0;
};
inline const QString kDidDeleteMessageNote = QStringLiteral("didDeleteMessageNote");
struct DidDeleteMessageNote
{
    static const QString &name() { return kDidDeleteMessageNote; }
    KorvaIMMessagePtr message;
};
inline const QString kDidDeleteAllMessagesOfChatterNote = QStringLiteral("didDeleteAllMessagesOfChatter");
struct DidDeleteAllMessagesOfChatterNote
{
    static const QString &name() { return kDidDeleteAllMessagesOfChatterNote; }
    qint64 chatterId = 0;
    quint8 chatterType = 0;
};
inline const QString kDidDeletePartMessagesOfChatterNote = QStringLiteral("didDeletePartMessagesOfChatter");
struct DidDeletePartMessagesOfChatterNote
{
    static const QString &name() { return kDidDeletePartMessagesOfChatterNote; }
    qint64 chatterId = 0;
    quint8 chatterType = 0;
};
inline const QString kDidDeleteAllMessagesInDataBaseNote = QStringLiteral("didDeleteAllMessagesInDataBase");

// The logged-in user's chat messages and notices, one DBMessage row each, in the per-user
// store. Messages handed out are the process-wide cached model of their row. A chatter id of
// 0 stands for every conversation of the receiver type. Safe from any thread with a manager
// per thread: writes hold the store's lock, shared with the contacts store.
class LocalMessageManager : public DataBaseManager
{
public:
    static constexpr const char *kEntityName = "DBMessage";
    static constexpr qint64 kToTheEnd = std::numeric_limits<qint64>::max();

    LocalMessageManager();
    static std::shared_ptr<LocalMessageManager> manager() { return DataBaseManager::manager<LocalMessageManager>(); }
    qint32 persistentStoreType() const override { return UserStore; }
    static void declareEntity();

    // Whether the row reached the store. A refused new message keeps no store id, so a later
    // save inserts it again; a refused change leaves the row as it was.
    [[nodiscard]] bool saveMessage(const KorvaIMMessagePtr &message);
    enum class Arrival { Stored, AlreadyStored, Refused };
    // Stores a received message unless one with the same sender, receiver, type and time is
    // stored already. The test and the insert are one step under the store's lock, so two
    // copies handled at once store one row.
    [[nodiscard]] Arrival saveMessageUnlessStored(const KorvaIMMessagePtr &message);
    // All of them or none, in one write.
    [[nodiscard]] bool saveMessages(const QList<KorvaIMMessagePtr> &messages);
    // Whether the rows reached the store; an empty list is nothing to refuse.
    [[nodiscard]] bool updateMessages(const QList<KorvaIMMessagePtr> &messages);
    void setMessageToBeRead(const KorvaIMMessagePtr &message);
    KorvaIMMessagePtr messageByID(const platform::ObjectId &id);
    KorvaIMMessagePtr messageWithTime(const QDateTime &time, quint16 messageType);
    bool isMessageExistInDataBase(const KorvaIMMessage &message);
    KorvaIMMessagePtr nextUnReadMessageOfType(quint8 receiverType);

    QList<KorvaIMMessagePtr> loadMessagesInRange(StoreRange range);
    QList<KorvaIMMessagePtr> loadMessageWithChatter(qint64 chatter, quint8 type, StoreRange range, bool reverse = false);
    QList<KorvaIMMessagePtr> loadMessageWithUser(qint64 user, StoreRange range);
    QList<KorvaIMMessagePtr> loadMessageWithGroup(qint64 group, StoreRange range);
    QList<KorvaIMMessagePtr> loadMessageWithReceiveId(qint64 receiverId, quint16 messageType, StoreRange range);
    QList<KorvaIMMessagePtr> loadSystemMessagesInRange(StoreRange range);
    QList<KorvaIMMessagePtr> UnreadMessageArrOfChatter(qint64 chatter, quint8 type);
    QList<KorvaIMMessagePtr> unfinishedSendingProcessMessages();
    // Only the messages left downloading: one left sending is a send that failed, not a
    // download (it is in the sending list).
    QList<KorvaIMMessagePtr> unfinishedLoadingProcessMessages();
    QList<KorvaIMMessagePtr> unfinishedWaittingProcessMessages();
    QVariantList loadImageMessagesWithChatter(qint64 chatter, quint8 type, StoreRange range);
    std::optional<QVariantList> loadFileIDsOfFileType(qint32 fileType, qint64 chatter, quint8 type, StoreRange range);

    qint64 countOfMessageOfChatter(qint64 chatter, quint8 type);
    qint64 countOfUnreadMessageOfChatter(qint64 chatter, quint8 type);
    qint64 contactUnreadMessageCount();
    qint64 allUnreadMessageCount() { return contactUnreadMessageCount(); }
    qint64 allUnreadMessageCountOfType(quint8 type);

    bool clearUnreadCountForChatter(qint64 chatter, quint8 type);
    // Deletions answer whether the store took them (true also when nothing matched). Only then
    // do the files of the file messages go and the notices go out; a refusal leaves nothing
    // pending and every message where it was.
    [[nodiscard]] bool deleteMessage(const KorvaIMMessagePtr &message);
    [[nodiscard]] bool deleteAllMessagesWithChatter(qint64 chatter, quint8 type);
    [[nodiscard]] bool deleteMessagesWithChatter(qint64 chatter, quint8 receiverType, quint16 messageType, qint64 senderID,
                                                 qint64 receiverID);
    // Every row, with the files of the file messages.
    [[nodiscard]] bool deleteAllLocalMessages();
    // Removes a file message's file unless something else still refers to its server id.
    void deleteChatFileInfoByChatMessage(const KorvaIMMessage &message);

    // The messages' check of the file registry, under this name: the file messages naming it;
    // nothing when the store cannot be read.
    static constexpr const char *kFileReferenceName = "messages";
    static std::optional<qint64> fileReferenceCount(const FileReferenceRegistry::File &file);

    // The newest message of each conversation, newest conversation first; filter 0 every
    // conversation, 1 person and team conversations only.
    std::optional<QList<KorvaIMMessagePtr>> recentMessagesOfType(quint8 filter);
    std::optional<QList<KorvaIMMessagePtr>> recentMessages() { return recentMessagesOfType(0); }
    std::optional<QVariantList> recentChatters();
    std::optional<QVariantList> recentChattersOfGroupID(qint64 teamId);

    // ---- building blocks
    platform::ManagedObjectPtr dataBaseStoreInContext(const KorvaIMMessage &message);
    QList<platform::ManagedObjectPtr> resultsWithPredicate(const platform::Predicate &predicate, StoreRange range, bool reverse);
    KorvaIMMessagePtr messageForDbMessage(const platform::ManagedObjectPtr &row);
    static void setMessage(const platform::ManagedObjectPtr &row, const KorvaIMMessage &message);
    static KorvaIMMessagePtr message(const platform::ManagedObjectPtr &row);

private:
    static platform::Predicate conversation(qint64 chatter, quint8 type);
    static platform::Predicate unread();
    QList<KorvaIMMessagePtr> messagesOf(const QList<platform::ManagedObjectPtr> &rows);
    qint64 count(const platform::Predicate &predicate);
    // Deletes and saves the rows, then the files no other record names.
    [[nodiscard]] bool deleteRows(const QList<platform::ManagedObjectPtr> &rows);
    // True when rows other than the `leaving` ones being deleted, or another store, still
    // refer to the file.
    bool isChatFileReferenced(const MessageSubFile &file, qint64 leaving);
};
