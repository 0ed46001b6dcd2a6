/*
 * Keeps chat messages in the user store: saves, pages, counts, marks as read and deletes them, and
 * works out the recent conversations. Queries are built from small predicates and mostly run
 * through resultsWithPredicate or count; rows become message objects through a cache, so one row
 * is shared as one object. Writers take the store lock, change rows, save, and touch the cache or
 * the message's store id afterwards. Deleting rows also removes their files, but only after the
 * save and when no other record uses them. Most deletions and the clearing of unread marks end
 * with a notification.
 */
#include "Messaging/Services/Store/LocalMessageManager.h"

#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QLoggingCategory>
#include <QMap>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <mutex>

Q_LOGGING_CATEGORY(lcMessageStore, "pendari.messaging.messages")

using platform::AttributeDescription;
using platform::column;
using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::NotificationCenter;
using platform::Predicate;

namespace {

const QString kEntity = QString::fromLatin1(LocalMessageManager::kEntityName);

// Shorthand for one equality test; the conditions of this class are joined from such tests with
// &&.
Predicate eq(const char *key, const QVariant &value) { return Predicate::equal(QLatin1String(key), value); }

} // namespace

// Every constructor calls this, while the table needs declaring once per process, hence the
// once_flag. Column names given here are repeated as strings in setMessage, message and the
// queries, so renaming one means changing them all.
void LocalMessageManager::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using T = AttributeType;
        DataBaseManager::declareEntity(
            UserStore, {kEntity,
                        {column("messageType", T::Integer, true), column("receiver", T::Integer), column("sender", T::Integer),
                         column("time", T::Date, true), column("receiverType", T::Integer, true), column("status", T::Integer),
                         column("direction", T::Integer), column("goingStatus", T::Integer, true),
                         column("latitude", T::Double), column("longitude", T::Double), column("chatterID", T::Integer, true),
                         column("fileType", T::Integer), column("fileID", T::Integer), column("attachInfo", T::Binary)},
                        // A conversation's rows in time order, then in the order they were stored:
                        // its newest row and its pages are seeks. The unread counts of every
                        // conversation come from the second alone.
                        {{QStringLiteral("DBMessage_conversation_index"),
                          {QStringLiteral("receiverType"), QStringLiteral("chatterID"), QStringLiteral("time")}},
                         {QStringLiteral("DBMessage_unread_index"),
                          {QStringLiteral("status"), QStringLiteral("receiverType"), QStringLiteral("chatterID"),
                           QStringLiteral("direction")}}},
                        // Made by the recent chats' first read in earlier versions.
                        {QStringLiteral("DBMessage_recent_index")}});
    });
}

// The registered check is a static function, so the registry does not depend on this object
// staying alive; fileReferenceCount looks up the manager itself each time it is asked.
LocalMessageManager::LocalMessageManager()
{
    declareEntity();
    // The file messages count for every file deletion, whichever store deletes.
    FileReferenceRegistry::setCheck(QString::fromLatin1(kFileReferenceName), &LocalMessageManager::fileReferenceCount);
}

// ---- rows

void LocalMessageManager::setMessage(const ManagedObjectPtr &row, const KorvaIMMessage &message)
{
    // Copies the message into the row without saving. Times are stored in UTC, and each query that
    // compares a time has to convert it the same way or it would miss the row.
    const KorvaIMMessageHeader &header = message.messageHeader();
    row->setValue(QStringLiteral("messageType"), header.messageType);
    row->setValue(QStringLiteral("receiver"), header.receiverID);
    row->setValue(QStringLiteral("sender"), header.senderID);
    row->setValue(QStringLiteral("time"), header.time.isValid() ? QVariant(header.time.toUTC()) : QVariant());
    row->setValue(QStringLiteral("receiverType"), header.receiverType);
    row->setValue(QStringLiteral("status"), message.status());
    row->setValue(QStringLiteral("direction"), message.direction());
    row->setValue(QStringLiteral("goingStatus"), message.goingStatus());
    // Single precision, as the store has always kept coordinates.
    const auto [latitude, longitude] = message.coordinate();
    // Between 64 and 128 degrees neighbouring floats lie about 0.0000076 apart, so a coordinate
    // read back can differ in its last digits from the one sent. Do not compare the two for
    // equality.
    row->setValue(QStringLiteral("latitude"), double(float(latitude)));
    row->setValue(QStringLiteral("longitude"), double(float(longitude)));
    row->setValue(QStringLiteral("chatterID"), message.chatterID());
    if (const auto file = message.file()) {
        row->setValue(QStringLiteral("fileType"), file->fileType);
        row->setValue(QStringLiteral("fileID"), file->fileID());
    } else {
        // Marks a row without a file. A null or 0 would not do: 0 is one of the types
        // loadImageMessagesWithChatter asks for. fileID keeps whatever it held, so it means
        // something only together with fileType.
        row->setValue(QStringLiteral("fileType"), -10);
    }
    // A message saved without a body has none: an old body left in the row would come back
    // on the next load as if it were the message's.
    const KorvaIMMessageBodyPtr body = message.body();
    // The archive is a map with the single key "body", and message() looks for that same key.
    row->setValue(QStringLiteral("attachInfo"),
                  body ? QVariant(platform::KeyedArchiver::archivedData(QVariantMap{{QStringLiteral("body"), body->archive()}}))
                       : QVariant());
}

// Builds a new object from a row; messageForDbMessage is the cached way in. Direction, chatterID,
// fileType and fileID are not read back: they are columns for queries to filter on, while the
// content comes from the header fields and the archived body.
KorvaIMMessagePtr LocalMessageManager::message(const ManagedObjectPtr &row)
{
    auto built = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = built->messageHeader();
    header.messageType = quint16(row->value(QStringLiteral("messageType")).toLongLong());
    header.receiverID = row->value(QStringLiteral("receiver")).toLongLong();
    header.senderID = row->value(QStringLiteral("sender")).toLongLong();
    header.time = row->value(QStringLiteral("time")).toDateTime();
    header.receiverType = quint8(row->value(QStringLiteral("receiverType")).toLongLong());
    built->setStatus(quint16(row->value(QStringLiteral("status")).toLongLong()));
    built->setGoingStatus(qint8(row->value(QStringLiteral("goingStatus")).toLongLong()));
    built->setCoordinate(row->value(QStringLiteral("latitude")).toDouble(), row->value(QStringLiteral("longitude")).toDouble());
    const QByteArray attach = row->value(QStringLiteral("attachInfo")).toByteArray();
    if (!attach.isEmpty()) {
        // If the bytes cannot be unarchived, the message is still returned, with its header but no
        // body, so callers have to expect that.
        if (const auto archive = platform::KeyedArchiver::unarchive(attach))
            built->setBody(KorvaIMMessageBody::bodyFromArchive(archive->toMap().value(QStringLiteral("body")).toMap()));
    }
    // Ties the object to its row. Without the id a later saveMessages would insert a second row
    // for the same message.
    built->setStoreID(row->objectID());
    return built;
}

// Finds the row a message was stored in. Null covers several cases alike: no open store, a message
// that has no store id yet, or an id that no longer leads to a row.
ManagedObjectPtr LocalMessageManager::dataBaseStoreInContext(const KorvaIMMessage &message)
{
    const auto id = message.storeID();
    if (!context() || !id || id->isNull())
        return nullptr;
    return context()->existingObjectWithID(*id);
}

// Goes through the cache so that everyone who loads a row holds the same object; a read mark set
// on it by clearUnreadCountForChatter is then seen by all holders. A null row gives a null
// message.
KorvaIMMessagePtr LocalMessageManager::messageForDbMessage(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    if (auto cached = cachedObjectForManagedObject<KorvaIMMessage>(row))
        return cached;
    KorvaIMMessagePtr built = message(row);
    cacheObject(built, row);
    return built;
}

QList<KorvaIMMessagePtr> LocalMessageManager::messagesOf(const QList<ManagedObjectPtr> &rows)
{
    QList<KorvaIMMessagePtr> out;
    out.reserve(rows.size());
    for (const ManagedObjectPtr &row : rows)
        out.append(messageForDbMessage(row));
    return out;
}

// A chatter of 0 widens the selection to every conversation of the type. This holds for whatever
// uses it, deletion included: deleteAllMessagesWithChatter(0, type) removes all rows of that type.
Predicate LocalMessageManager::conversation(qint64 chatter, quint8 type)
{
    Predicate selection = eq("receiverType", type);
    if (chatter != 0)
        selection = selection && eq("chatterID", chatter);
    return selection;
}

// Unread means that status is exactly 0, not merely that the read bit is clear: a row with some
// other status bit set is not counted either.
Predicate LocalMessageManager::unread() { return eq("status", 0) && eq("direction", 1); }

// Gives 0 both when nothing matches and when the store cannot be asked. Where that difference
// matters, as in isChatFileReferenced, the request is counted directly.
qint64 LocalMessageManager::count(const Predicate &predicate)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return 0;
    request->setPredicate(predicate);
    return context()->countForFetchRequest(*request).value_or(0);
}

QList<ManagedObjectPtr> LocalMessageManager::resultsWithPredicate(const Predicate &predicate, StoreRange range, bool reverse)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return {};
    request->setPredicate(predicate);
    qint64 offset = std::max<qint64>(range.location, 0);
    // In the request a limit of 0 stands for no limit, which is how "to the end" is expressed.
    qint64 limit = range.length >= kToTheEnd ? 0 : std::max<qint64>(range.length, 0);
    if (reverse) {
        // Paging back from the end needs the total first, since the request itself can only skip
        // rows from the oldest side. A location at or beyond the total leaves nothing to return.
        const qint64 total = context()->countForFetchRequest(*request).value_or(0);
        const qint64 remaining = total - offset;
        if (remaining <= 0)
            return {};
        const qint64 length = range.length >= kToTheEnd ? remaining : range.length;
        // With 100 rows, location 20 and length 10 leave 80 remaining, so rows 70 to 79 are read.
        // With 25 rows the same range leaves 5, fewer than a full page: offset 0 and limit 5
        // return just those, so the last page does not overlap the one before.
        if (remaining - length < 0) {
            offset = 0;
            limit = remaining;
        } else {
            offset = remaining - length;
            limit = length;
        }
    }
    // Equal times come in the order they were stored.
    request->setSortDescriptors({{QStringLiteral("time"), true}});
    request->setFetchOffset(offset);
    request->setFetchLimit(limit);
    QString error;
    const auto found = context()->executeFetchRequest(*request, &error);
    if (!found) {
        qCWarningRepeated(lcMessageStore).noquote() << error;
        return {};
    }
    return *found;
}

// ---- single messages

bool LocalMessageManager::saveMessage(const KorvaIMMessagePtr &message)
{
    // Null is refused here because saveMessages skips null entries instead of reporting them.
    return message && saveMessages({message});
}

// The lock is held over both the check and the save, so two threads receiving the same message
// cannot both find it missing. saveMessages locks again underneath, so lockStore has to allow a
// second lock by the same thread.
LocalMessageManager::Arrival LocalMessageManager::saveMessageUnlessStored(const KorvaIMMessagePtr &message)
{
    if (!message || !context())
        return Arrival::Refused;
    auto lock = lockStore();
    if (isMessageExistInDataBase(*message))
        return Arrival::AlreadyStored;
    return saveMessage(message) ? Arrival::Stored : Arrival::Refused;
}

// Writes the whole batch with one save. A message whose row still exists overwrites it, any other
// gets a new row; null entries are skipped and an empty list counts as success.
bool LocalMessageManager::saveMessages(const QList<KorvaIMMessagePtr> &messages)
{
    if (messages.isEmpty())
        return true;
    if (!context())
        return false;
    auto lock = lockStore();
    QList<std::pair<KorvaIMMessagePtr, ManagedObjectPtr>> written;
    for (const KorvaIMMessagePtr &message : messages) {
        if (!message)
            continue;
        ManagedObjectPtr row = dataBaseStoreInContext(*message);
        if (!row)
            row = context()->insertNewObject(kEntity);
        if (!row)
            return false;
        setMessage(row, *message);
        written.append({message, row});
    }
    if (!save()) {
        qCWarningRepeated(lcMessageStore) << "messages not stored:" << written.size();
        return false;
    }
    // Ids and cache entries are set only now, after the save went through. Done earlier, a refused
    // save would leave messages pointing at rows that were not stored.
    for (const auto &[message, row] : written) {
        message->setStoreID(row->objectID());
        cacheObject(message, row);
    }
    return true;
}

// Unlike saveMessages this inserts nothing: messages without a row are passed over in silence.
// True therefore means that at least one was updated, not that each one was, and false can mean
// that none is stored.
bool LocalMessageManager::updateMessages(const QList<KorvaIMMessagePtr> &messages)
{
    if (messages.isEmpty())
        return true;
    if (!context())
        return false;
    auto lock = lockStore();
    QList<std::pair<KorvaIMMessagePtr, ManagedObjectPtr>> written;
    for (const KorvaIMMessagePtr &message : messages) {
        if (const ManagedObjectPtr row = message ? dataBaseStoreInContext(*message) : nullptr) {
            setMessage(row, *message);
            written.append({message, row});
        }
    }
    if (written.isEmpty())
        return false; // none of them is stored
    if (!save())
        return false;
    for (const auto &[message, row] : written)
        cacheObject(message, row);
    return true;
}

void LocalMessageManager::setMessageToBeRead(const KorvaIMMessagePtr &message)
{
    if (!message)
        return;
    // The object is marked first and stays marked even if it has no row or the save is refused.
    message->addStatusBits(KorvaIMMessage::kReadBit);
    auto lock = lockStore();
    if (const ManagedObjectPtr row = dataBaseStoreInContext(*message)) {
        // The bit is added to the row's own status, not copied from the message, so other bits
        // stored in the row are kept even if this object does not have them.
        row->setValue(QStringLiteral("status"), row->value(QStringLiteral("status")).toLongLong() | KorvaIMMessage::kReadBit);
        // Refused, the message reads as unread again at the next launch: nothing is lost.
        if (!save())
            qCWarningRepeated(lcMessageStore) << "read mark not stored";
    }
}

KorvaIMMessagePtr LocalMessageManager::messageByID(const platform::ObjectId &id)
{
    if (!context() || id.isNull())
        return nullptr;
    return messageForDbMessage(context()->existingObjectWithID(id));
}

// The time must match exactly and is converted to UTC, as setMessage stores it. If several
// messages of the type share that time, the first one stored is returned.
KorvaIMMessagePtr LocalMessageManager::messageWithTime(const QDateTime &time, quint16 messageType)
{
    if (!time.isValid())
        return nullptr;
    const auto rows = resultsWithPredicate(eq("time", time.toUTC()) && eq("messageType", messageType), {0, 1}, false);
    return rows.isEmpty() ? nullptr : messageForDbMessage(rows.first());
}

// Compares type, receiver type, receiver, sender and time, and looks at neither the store id nor
// the body. That lets it recognise a message that arrives again as a new object, and also means
// that two messages equal in these five fields count as one.
bool LocalMessageManager::isMessageExistInDataBase(const KorvaIMMessage &message)
{
    const KorvaIMMessageHeader &header = message.messageHeader();
    return count(eq("messageType", header.messageType) && eq("receiverType", header.receiverType)
                 && eq("receiver", header.receiverID) && eq("sender", header.senderID)
                 && eq("time", header.time.isValid() ? QVariant(header.time.toUTC()) : QVariant()))
           > 0;
}

// Returns the oldest match, since rows come in ascending time. It tests only status 0 and leaves
// out the direction, so it can select a row that unread() would not.
KorvaIMMessagePtr LocalMessageManager::nextUnReadMessageOfType(quint8 receiverType)
{
    const auto rows = resultsWithPredicate(eq("status", 0) && eq("receiverType", receiverType), {0, 1}, false);
    return rows.isEmpty() ? nullptr : messageForDbMessage(rows.first());
}

// ---- lists

QList<KorvaIMMessagePtr> LocalMessageManager::loadMessagesInRange(StoreRange range)
{
    return messagesOf(resultsWithPredicate({}, range, false));
}

QList<KorvaIMMessagePtr> LocalMessageManager::loadMessageWithChatter(qint64 chatter, quint8 type, StoreRange range, bool reverse)
{
    return messagesOf(resultsWithPredicate(conversation(chatter, type), range, reverse));
}

QList<KorvaIMMessagePtr> LocalMessageManager::loadMessageWithUser(qint64 user, StoreRange range)
{
    return loadMessageWithChatter(user, KorvaIMMessage::UserReceiver, range);
}

QList<KorvaIMMessagePtr> LocalMessageManager::loadMessageWithGroup(qint64 group, StoreRange range)
{
    return loadMessageWithChatter(group, KorvaIMMessage::TeamReceiver, range);
}

QList<KorvaIMMessagePtr> LocalMessageManager::loadMessageWithReceiveId(qint64 receiverId, quint16 messageType, StoreRange range)
{
    return messagesOf(resultsWithPredicate(eq("messageType", messageType) && eq("receiver", receiverId), range, false));
}

// Newest first, unlike the other lists. With 100 rows and the range {0, 20} the reverse paging
// reads rows 80 to 99 in ascending order, and turning them round gives 99 down to 80.
QList<KorvaIMMessagePtr> LocalMessageManager::loadSystemMessagesInRange(StoreRange range)
{
    QList<KorvaIMMessagePtr> list = messagesOf(resultsWithPredicate(eq("receiverType", 6), range, true));
    std::reverse(list.begin(), list.end());
    return list;
}

QList<KorvaIMMessagePtr> LocalMessageManager::UnreadMessageArrOfChatter(qint64 chatter, quint8 type)
{
    return messagesOf(resultsWithPredicate(unread() && conversation(chatter, type), {0, kToTheEnd}, false));
}

// This and the two functions below differ only in the goingStatus they ask for. They cover the
// conversations of every type and have no length limit.
QList<KorvaIMMessagePtr> LocalMessageManager::unfinishedSendingProcessMessages()
{
    return messagesOf(resultsWithPredicate(eq("goingStatus", KorvaIMMessage::Sending), {0, kToTheEnd}, false));
}

QList<KorvaIMMessagePtr> LocalMessageManager::unfinishedLoadingProcessMessages()
{
    return messagesOf(resultsWithPredicate(eq("goingStatus", KorvaIMMessage::Downloading), {0, kToTheEnd}, false));
}

QList<KorvaIMMessagePtr> LocalMessageManager::unfinishedWaittingProcessMessages()
{
    return messagesOf(resultsWithPredicate(eq("goingStatus", KorvaIMMessage::WaitingDownload), {0, kToTheEnd}, false));
}

// The list is mixed: a number is a file id, a string is a local path for a picture that has no id
// yet. The range counts rows, not entries, so a page of 20 rows of which 3 have neither id nor
// path gives 17 entries; a short page does not mean the end.
QVariantList LocalMessageManager::loadImageMessagesWithChatter(qint64 chatter, quint8 type, StoreRange range)
{
    const Predicate images = conversation(chatter, type) && Predicate::in(QStringLiteral("fileType"), {0, 130});
    QVariantList out;
    for (const ManagedObjectPtr &row : resultsWithPredicate(images, range, false)) {
        const qint64 fileId = row->value(QStringLiteral("fileID")).toLongLong();
        if (fileId != 0) {
            out.append(fileId);
            continue;
        }
        // Reached only for rows without a file id, because building the message means unpacking
        // its body.
        const KorvaIMMessagePtr shown = messageForDbMessage(row);
        if (const auto file = shown->file()) {
            const QString path = file->localFilePath();
            if (!path.isEmpty())
                out.append(path);
        }
    }
    return out;
}

// An empty list means that there are no such files, no value that the store could not be read. The
// range applies to the distinct ids, which is why the request carries no offset or limit and the
// cut is made at the end.
std::optional<QVariantList> LocalMessageManager::loadFileIDsOfFileType(qint32 fileType, qint64 chatter, quint8 type, StoreRange range)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return std::nullopt;
    request->setPredicate(conversation(chatter, type) && eq("fileType", fileType));
    request->setResultType(FetchRequest::ResultType::Dictionaries);
    request->setPropertiesToFetch({QStringLiteral("fileID")});
    request->setReturnsDistinctResults(true);
    request->setSortDescriptors({{QStringLiteral("time"), true}});
    const auto found = context()->executeDictionaryRequest(*request);
    if (!found)
        return std::nullopt;
    QVariantList ids;
    // Keeps the first appearance of each id, so the ids stay in order of their oldest message.
    // Rows with the ids 7, 7, 9, 7, 12 become 7, 9, 12, and the range {1, 2} then returns 9 and
    // 12.
    QSet<qint64> seen;
    for (const QVariantMap &entry : *found) {
        const qint64 id = entry.value(QStringLiteral("fileID")).toLongLong();
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    // A location past the end is pulled back to the size of the list, which leaves a length of 0
    // and an empty result.
    const qint64 start = std::min<qint64>(range.location, ids.size());
    const qint64 length = range.length >= kToTheEnd ? ids.size() - start : std::min<qint64>(range.length, ids.size() - start);
    return ids.mid(start, length);
}

// ---- counts

qint64 LocalMessageManager::countOfMessageOfChatter(qint64 chatter, quint8 type) { return count(conversation(chatter, type)); }

qint64 LocalMessageManager::countOfUnreadMessageOfChatter(qint64 chatter, quint8 type)
{
    return count(unread() && conversation(chatter, type));
}

qint64 LocalMessageManager::contactUnreadMessageCount() { return count(unread()); }

qint64 LocalMessageManager::allUnreadMessageCountOfType(quint8 type) { return count(unread() && eq("receiverType", type)); }

// ---- read state and deletion

bool LocalMessageManager::clearUnreadCountForChatter(qint64 chatter, quint8 type)
{
    // Marks a conversation as read in memory and in the store. The result says whether there was
    // anything to mark, not whether the save succeeded, and the notification is posted in either
    // case.
    auto lock = lockStore();
    // The unread index counts them without reading a row; a chat opened with nothing unread
    // (the common case) reads no row at all.
    const Predicate unreadOfChatter = eq("status", 0) && conversation(chatter, type);
    const auto rows = count(unreadOfChatter) > 0 ? resultsWithPredicate(unreadOfChatter, {0, kToTheEnd}, false)
                                                 : QList<ManagedObjectPtr>{};
    for (const ManagedObjectPtr &row : rows) {
        // Only messages already in the cache need the bit here; any other is built later from the
        // row, which carries it by then.
        if (const auto cached = cachedObjectForManagedObject<KorvaIMMessage>(row))
            cached->addStatusBits(KorvaIMMessage::kReadBit);
        row->setValue(QStringLiteral("status"), row->value(QStringLiteral("status")).toLongLong() | KorvaIMMessage::kReadBit);
    }
    // Refused, the messages read as unread again at the next launch: nothing is lost.
    if (!rows.isEmpty() && !save())
        qCWarningRepeated(lcMessageStore) << "read marks not stored";
    NotificationCenter::defaultCenter().post(DidClearAllUnreadMessagesOfChatterNote{chatter, type});
    return !rows.isEmpty();
}

// Answers the registry for files of any store, so it must not confuse "unknown" with "unused": no
// value is returned when the store is closed or the read fails, and a number only after a full
// count.
std::optional<qint64> LocalMessageManager::fileReferenceCount(const FileReferenceRegistry::File &file)
{
    auto store = manager();
    auto request = store && store->isStoreAvailable() ? store->fetchRequestWithEntityName(kEntity) : std::nullopt;
    if (!request)
        return std::nullopt;
    // Reads every message of this type, because the stored path is not a column: it has to be
    // taken from the message's file before sameFile can compare id, type and path.
    request->setPredicate(eq("messageType", 4));
    QString error;
    const auto rows = store->context()->executeFetchRequest(*request, &error);
    if (!rows) {
        qCWarningRepeated(lcMessageStore).noquote() << error;
        return std::nullopt;
    }
    qint64 count = 0;
    for (const ManagedObjectPtr &row : *rows) {
        const auto held = store->messageForDbMessage(row)->file();
        if (held && FileReferenceRegistry::sameFile(file, {held->fileID(), held->fileType, held->storedFilePath()}))
            ++count;
    }
    return count;
}

// A server file id is shared: a forwarded picture is the same file in two conversations, and
// points and marks keep their attachments at the same managed path. A count that cannot be
// read keeps the file.
bool LocalMessageManager::isChatFileReferenced(const MessageSubFile &file, qint64 leaving)
{
    // leaving is the number of this file's rows that are about to go but are still stored. With
    // leaving 1, one stored row is the departing message itself and does not count, while two mean
    // that another message holds the file. Once the rows are deleted leaving is 0, and a single
    // row is enough to keep it.
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return true;
    request->setPredicate(eq("messageType", 4) && eq("fileID", file.fileID()) && eq("fileType", file.fileType));
    const std::optional<qint64> held = context()->countForFetchRequest(*request);
    if (!held || *held > leaving)
        return true;
    return FileReferenceRegistry::referenceCount({file.fileID(), file.fileType, QString()}, QString::fromLatin1(kFileReferenceName)) > 0;
}

void LocalMessageManager::deleteChatFileInfoByChatMessage(const KorvaIMMessage &message)
{
    // Works before or after the message's row is deleted: a row that still exists is passed on as
    // the one leaving. Messages of another type, and files without a server id, are left alone.
    if (message.messageHeader().messageType != 4)
        return;
    const auto file = message.file();
    if (file && file->fileID() != 0 && !isChatFileReferenced(*file, dataBaseStoreInContext(message) ? 1 : 0))
        LocalFileManager::removeAllFilesOfID(file->fileID(), file->fileType);
}

// Shared by all the deletions; callers hold the store lock. The order matters: note the files,
// delete and save, clear the cache, and only then remove files. If the save is refused, it returns
// before any file or cache entry is touched.
bool LocalMessageManager::deleteRows(const QList<ManagedObjectPtr> &rows)
{
    if (rows.isEmpty())
        return true;
    QList<std::shared_ptr<MessageSubFile>> files;
    QSet<std::pair<qint64, qint32>> seen;
    for (const ManagedObjectPtr &row : rows) {
        // The file is taken from the message before the row is deleted, since afterwards there is
        // nothing left to read it from.
        const KorvaIMMessagePtr message = messageForDbMessage(row);
        const auto file = message->messageHeader().messageType == 4 ? message->file() : nullptr;
        // Several rows can carry the same file, so each pair of id and type is noted once and
        // checked once.
        if (file && file->fileID() != 0 && !seen.contains({file->fileID(), file->fileType})) {
            seen.insert({file->fileID(), file->fileType});
            files.append(file);
        }
        context()->deleteObject(row);
    }
    // A refusal rolls the deletions back, so they cannot go out with the next message saved.
    if (!save())
        return false;
    // The cached objects go only after the save, because a refused deletion leaves the rows, and
    // with them their messages, in use.
    for (const ManagedObjectPtr &row : rows)
        removeChaceForManagedObject(row);
    // The rows are gone: whatever still counts is another record.
    for (const auto &file : std::as_const(files)) {
        if (!isChatFileReferenced(*file, 0))
            LocalFileManager::removeAllFilesOfID(file->fileID(), file->fileType);
    }
    return true;
}

// A message that is not stored counts as deleted: the result is true, but no notification is
// posted. False is left for a null message or a refused save.
bool LocalMessageManager::deleteMessage(const KorvaIMMessagePtr &message)
{
    if (!message)
        return false;
    {
        auto lock = lockStore();
        const ManagedObjectPtr row = dataBaseStoreInContext(*message);
        if (!row)
            return true;
        if (!deleteRows({row}))
            return false;
    }
    // Posted after the inner block has ended, so observers are told once the row is gone and this
    // function's lock has been released.
    NotificationCenter::defaultCenter().post(DidDeleteMessageNote{message});
    return true;
}

// Posts its notification even if the conversation had no rows. See conversation() for a chatter of
// 0, which takes in the whole type.
bool LocalMessageManager::deleteAllMessagesWithChatter(qint64 chatter, quint8 type)
{
    if (!context())
        return false;
    {
        auto lock = lockStore();
        if (!deleteRows(resultsWithPredicate(conversation(chatter, type), {0, kToTheEnd}, false)))
            return false;
    }
    NotificationCenter::defaultCenter().post(DidDeleteAllMessagesOfChatterNote{chatter, type});
    return true;
}

// Each argument that is 0 is left out of the selection instead of being matched. Chatter 5 with
// receiverType 0 therefore selects the rows of chatter 5 under every receiver type, not only those
// of type 0.
bool LocalMessageManager::deleteMessagesWithChatter(qint64 chatter, quint8 receiverType, quint16 messageType, qint64 senderID,
                                                    qint64 receiverID)
{
    // With all five at 0 the selection would stay empty, and an empty predicate selects every
    // message. Clearing the whole store is left to deleteAllLocalMessages.
    if (!context() || (chatter == 0 && receiverType == 0 && messageType == 0 && senderID == 0 && receiverID == 0))
        return false;
    Predicate selection;
    auto add = [&selection](const char *key, qint64 value) {
        // The first condition replaces the empty predicate, and later ones are joined to it.
        if (value != 0)
            selection = selection.isEmpty() ? eq(key, value) : (selection && eq(key, value));
    };
    add("chatterID", chatter);
    add("receiverType", receiverType);
    add("messageType", messageType);
    add("sender", senderID);
    add("receiver", receiverID);
    {
        auto lock = lockStore();
        if (!deleteRows(resultsWithPredicate(selection, {0, kToTheEnd}, false)))
            return false;
    }
    // The note names one conversation, so it is posted only if both parts are known. A deletion by
    // sender or message type alone succeeds without telling anyone.
    if (chatter != 0 && receiverType != 0)
        NotificationCenter::defaultCenter().post(DidDeletePartMessagesOfChatterNote{chatter, receiverType});
    return true;
}

// Takes the row by row path through deleteRows instead of clearing the table, so that the files of
// the messages are checked and removed too.
bool LocalMessageManager::deleteAllLocalMessages()
{
    if (!context())
        return false;
    {
        auto lock = lockStore();
        if (!deleteRows(resultsWithPredicate({}, {0, kToTheEnd}, false)))
            return false;
    }
    NotificationCenter::defaultCenter().post(kDidDeleteAllMessagesInDataBaseNote);
    return true;
}

// ---- recent conversations

std::optional<QList<KorvaIMMessagePtr>> LocalMessageManager::recentMessagesOfType(quint8 filter)
{
    // Works in two steps: one grouped request finds the pairs of chatter and receiver type, then
    // one request per pair finds its newest message. No value means that the first step failed; a
    // conversation whose own request fails or finds nothing is just left out.
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return std::nullopt;
    request->setResultType(FetchRequest::ResultType::Dictionaries);
    request->setPropertiesToFetch({QStringLiteral("chatterID"), QStringLiteral("receiverType"),
                                   platform::ExpressionDescription{QStringLiteral("newest"), QStringLiteral("max"),
                                                                   QStringLiteral("time"), AttributeType::Double}});
    request->setPropertiesToGroupBy({QStringLiteral("chatterID"), QStringLiteral("receiverType")});
    const auto pairs = context()->executeDictionaryRequest(*request);
    if (!pairs)
        return std::nullopt;
    struct Conversation
    {
        qint64 chatter;
        quint8 type;
        KorvaIMMessagePtr newest;
    };
    QList<Conversation> conversations;
    for (const QVariantMap &pair : *pairs) {
        const quint8 type = quint8(pair.value(QStringLiteral("receiverType")).toLongLong());
        // Filter 0 keeps every conversation and filter 1 those of receiver types 0 and 1. Any
        // other filter skips them all and gives an empty list, not an error.
        if (filter == 1 ? (type != 0 && type != 1) : filter != 0)
            continue;
        const qint64 chatter = pair.value(QStringLiteral("chatterID")).toLongLong();
        // The newest row by time, and of equal times the one stored last.
        auto newestRequest = *request;
        // The copy still carries the grouping of the first request, so the result type, properties
        // and grouping are reset to get whole rows back.
        newestRequest.setResultType(FetchRequest::ResultType::ManagedObjects);
        newestRequest.setPropertiesToFetch({});
        newestRequest.setPropertiesToGroupBy({});
        newestRequest.setPredicate(eq("chatterID", chatter) && eq("receiverType", type));
        newestRequest.setSortDescriptors({{QStringLiteral("time"), false}});
        const auto rows = context()->executeFetchRequest(newestRequest);
        if (!rows || rows->isEmpty())
            continue;
        ManagedObjectPtr best = rows->first();
        const QDateTime bestTime = best->value(QStringLiteral("time")).toDateTime();
        // Rows come newest first, so those sharing the top time stand together and the loop can
        // stop at the first older one. Of the keys 7 and 9 at 10:05 and 12 at 10:01, 9 wins: 12 is
        // larger but belongs to an older time.
        for (const ManagedObjectPtr &row : *rows) {
            if (row->value(QStringLiteral("time")).toDateTime() != bestTime)
                break;
            if (row->objectID().key() > best->objectID().key())
                best = row;
        }
        conversations.append({chatter, type, messageForDbMessage(best)});
    }
    // Puts the conversation with the latest message first and settles equal times by the larger
    // row key, the same rule that chose the newest row above. Each message has a store id here,
    // set when it was built from its row or saved.
    std::stable_sort(conversations.begin(), conversations.end(), [](const Conversation &a, const Conversation &b) {
        const QDateTime ta = a.newest->messageHeader().time;
        const QDateTime tb = b.newest->messageHeader().time;
        if (ta != tb)
            return ta > tb;
        return a.newest->storeID()->key() > b.newest->storeID()->key();
    });
    QList<KorvaIMMessagePtr> out;
    for (const Conversation &entry : conversations)
        out.append(entry.newest);
    return out;
}

// Lists the people of receiver type 0 conversations without the user's own id. The request asks
// for no order, so the list is not sorted by time. No value stands for a failed read as well as
// for nobody found.
std::optional<QVariantList> LocalMessageManager::recentChatters()
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return std::nullopt;
    request->setPredicate(eq("receiverType", 0));
    request->setResultType(FetchRequest::ResultType::Dictionaries);
    request->setPropertiesToFetch({QStringLiteral("chatterID")});
    request->setReturnsDistinctResults(true);
    const auto found = context()->executeDictionaryRequest(*request);
    if (!found || found->isEmpty())
        return std::nullopt;
    const qint64 myId = MessagingAccount::myUid();
    QVariantList ids;
    for (const QVariantMap &entry : *found) {
        const qint64 id = entry.value(QStringLiteral("chatterID")).toLongLong();
        if (id != myId && !ids.contains(id))
            ids.append(id);
    }
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

// Lists those who have sent a stored message in the team, not its members. Unlike recentChatters
// it keeps the user's own id. A team without stored messages gives no value, the same as a failed
// read.
std::optional<QVariantList> LocalMessageManager::recentChattersOfGroupID(qint64 teamId)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return std::nullopt;
    request->setPredicate(eq("chatterID", teamId) && eq("receiverType", 1));
    request->setResultType(FetchRequest::ResultType::Dictionaries);
    request->setPropertiesToFetch({QStringLiteral("sender")});
    request->setReturnsDistinctResults(true);
    const auto found = context()->executeDictionaryRequest(*request);
    if (!found || found->isEmpty())
        return std::nullopt;
    QVariantList ids;
    for (const QVariantMap &entry : *found) {
        const qint64 id = entry.value(QStringLiteral("sender")).toLongLong();
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}
