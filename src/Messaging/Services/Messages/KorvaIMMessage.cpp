/*
 * Holds one chat message and converts it between its wire bytes, its archive map and the live
 * object. The body, sender, mention, stored coordinates and store id sit behind one mutex, while
 * the header is read without it. The accessors derive direction, conversation partner and mention
 * from the header and body, turning to the contact store for people and teams. An incoming packet
 * is read in strict order (header, body by type, sender record), after which the sender can be
 * saved to the contacts. Archiving leaves the sender out, so a restored message looks it up again
 * on first use.
 */
#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcMessageWire, "pendari.messaging.model")
}

// ---- header

QByteArray KorvaIMMessageHeader::makeData() const
{
    KorvaneIMPackageData data;
    data.addLongData(receiverID);
    data.addByteData(receiverType);
    data.addLongData(senderID);
    // The type has a single byte on the wire, so only its low eight bits are sent; the archive
    // form keeps the full number.
    data.addByteData(messageType & 0xFF);
    // An invalid time is sent as 0, so the field is present in any case and the layout stays
    // fixed.
    data.addLongData(time.isValid() ? time.toSecsSinceEpoch() : 0);
    return data.data();
}

// The reads must follow the order of the writes in makeData, because each one moves the shared
// cursor in data past its field. On return the cursor stands at the first byte of the body.
KorvaIMMessageHeader KorvaIMMessageHeader::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    KorvaIMMessageHeader header;
    header.receiverID = data.extractLonglong();
    header.receiverType = quint8(data.extractByte());
    header.senderID = data.extractLonglong();
    header.messageType = quint8(data.extractByte());
    header.time = data.extractDate();
    return header;
}

// ---- fields

KorvaIMMessageBodyPtr KorvaIMMessage::body() const
{
    // The caller gets its own shared pointer, so the body it holds stays alive even if setBody
    // replaces it right after the lock is released.
    QMutexLocker lock(&m_mutex);
    return m_body;
}

void KorvaIMMessage::setBody(const KorvaIMMessageBodyPtr &body)
{
    QMutexLocker lock(&m_mutex);
    m_body = body;
}

// No value means the body is missing or of another kind, which differs from a text message whose
// text is empty.
std::optional<QString> KorvaIMMessage::textBody() const
{
    if (const auto text = std::dynamic_pointer_cast<MessageTextBody>(body()))
        return text->text;
    return std::nullopt;
}

void KorvaIMMessage::setTextBody(const QString &text) { setBody(std::make_shared<MessageTextBody>(text)); }

// Worked out on each call against the current account: 0 for its own messages, 1 for those of
// others.
quint8 KorvaIMMessage::direction() const { return m_header.senderID == MessagingAccount::myUid() ? 0 : 1; }

// The stored status counts only for incoming messages. An own message reports kOperatedBits
// whatever setStatus was given, and that is also what gets archived for it.
quint16 KorvaIMMessage::status() const { return direction() == 1 ? m_status.load() : kOperatedBits; }

// A position message (type 1) answers with the place in its body; other types, or a type 1 without
// such a body, fall back to the stored pair.
std::pair<double, double> KorvaIMMessage::coordinate() const
{
    if (m_header.messageType == 1) {
        if (const auto position = std::dynamic_pointer_cast<MessagePositionBody>(body()))
            return {position->position.coordinate.latitude, position->position.coordinate.longitude};
    }
    return storedCoordinate();
}

std::pair<double, double> KorvaIMMessage::storedCoordinate() const
{
    QMutexLocker lock(&m_mutex);
    return {m_latitude, m_longitude};
}

void KorvaIMMessage::setCoordinate(double latitude, double longitude)
{
    QMutexLocker lock(&m_mutex);
    m_latitude = latitude;
    m_longitude = longitude;
}

bool KorvaIMMessage::isCoordinateValid() const
{
    const auto [latitude, longitude] = storedCoordinate();
    return latitude > 0.000001 || longitude > 0.0000001;
}

std::optional<platform::ObjectId> KorvaIMMessage::storeID() const
{
    QMutexLocker lock(&m_mutex);
    return m_storeID;
}

void KorvaIMMessage::setStoreID(const std::optional<platform::ObjectId> &id)
{
    QMutexLocker lock(&m_mutex);
    m_storeID = id;
}

std::shared_ptr<MessageSubFile> KorvaIMMessage::file() const
{
    return m_header.messageType == 4 ? std::dynamic_pointer_cast<MessageSubFile>(body()) : nullptr;
}

bool KorvaIMMessage::isNotificationKindMessage() const
{
    switch (m_header.messageType) {
    case kTextNoticeType: return hasNoticeSender();
    // These types count as notifications by number alone, whereas a text notice must also come
    // from the system sender that fits its receiver type.
    case 254: case 258: case 259: case 260: case 261: return true;
    default: return false;
    }
}

bool KorvaIMMessage::hasNoticeSender() const
{
    switch (m_header.receiverType) {
    case TeamReceiver: return m_header.senderID == kTeamSystemSenderID;
    case NoticeReceiver: return m_header.senderID == kSystemSenderID;
    default: return false;
    }
}

bool KorvaIMMessage::isTheSameToMessage(const KorvaIMMessage &other) const
{
    if (&other == this)
        return true;
    const auto mine = storeID();
    // Two messages that both lack a store id must not match here, so an id has to be present
    // before it is compared. Differing ids do not settle the matter: the header fields below can
    // still make the messages equal.
    if (mine && mine == other.storeID())
        return true;
    const KorvaIMMessageHeader &a = m_header;
    const KorvaIMMessageHeader &b = other.m_header;
    return a.receiverID == b.receiverID && a.senderID == b.senderID && a.messageType == b.messageType && a.time == b.time;
}

// Gives both directions of a one-to-one chat the same id. With account 10, a message from 20 to 10
// yields its sender 20, and the reply from 10 to 20 yields its receiver 20. Teams yield the
// receiver, and notices of type 323 or 324 share the fixed id -5.
qint64 KorvaIMMessage::chatterID() const
{
    if (m_header.receiverType == NoticeReceiver)
        return m_header.messageType == 323 || m_header.messageType == 324 ? -5 : m_header.receiverID;
    if (m_header.receiverType == UserReceiver && direction() == 1)
        return m_header.senderID;
    return m_header.receiverID;
}

std::shared_ptr<KorvaIMProfileBasicInfoProtocol> KorvaIMMessage::chatter() const
{
    const auto contacts = ContactMananger::manager();
    if (!contacts)
        return nullptr;
    if (m_header.receiverType == TeamReceiver)
        return contacts->teamInfoByteamId(chatterID());
    return contacts->userInfoByUserId(chatterID());
}

KorvaIMBaseUserInfoPtr KorvaIMMessage::sender() const
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_sender)
            return m_sender;
    }
    // The lookup runs with the mutex released, so the contact store is not called while it is
    // held.
    KorvaIMBaseUserInfoPtr found;
    if (const auto contacts = ContactMananger::manager()) {
        if (m_header.receiverType == TeamReceiver)
            found = contacts->memberInfoOfID(m_header.senderID, m_header.receiverID, 0);
        else
            found = contacts->userInfoByUserId(m_header.senderID);
    }
    QMutexLocker lock(&m_mutex);
    // Checked again because setSender or another thread may have filled the field during the
    // lookup; that value wins. If nothing was found the field stays null and the next call
    // searches again.
    if (!m_sender)
        m_sender = found;
    return m_sender;
}

void KorvaIMMessage::setSender(const KorvaIMBaseUserInfoPtr &user)
{
    QMutexLocker lock(&m_mutex);
    m_sender = user;
}

KorvaIMBaseUserInfoPtr KorvaIMMessage::atUser() const
{
    if (m_header.messageType != 0)
        return nullptr;
    // Fetched before locking because textBody takes the same mutex through body(); with a plain
    // QMutex, calling it under the lock would deadlock.
    const std::optional<QString> text = textBody();
    if (!text)
        return nullptr;
    QMutexLocker lock(&m_mutex);
    // The text is parsed at most once, and not at all if setAtUser has already supplied a user.
    // The flag keeps a mention that was later set to null from being parsed back in.
    if (!m_atUser && !m_extractedAtUserId) {
        qint64 uid = 0;
        QString name;
        TextMessageFormat::parseMessageWithHiglightRange(*text, static_cast<TextHighlightRange *>(nullptr), &uid, &name);
        // A user object is created whatever the parser finds, so a text without a mention is meant
        // to show as uid 0 rather than as a null pointer; atUserId returns 0 in both cases.
        auto user = std::make_shared<KorvaIMBaseUserInfo>();
        user->uid = uid;
        user->nickName = name;
        m_atUser = user;
        m_extractedAtUserId = true;
    }
    return m_atUser;
}

void KorvaIMMessage::setAtUser(const KorvaIMBaseUserInfoPtr &user)
{
    QMutexLocker lock(&m_mutex);
    m_atUser = user;
}

qint64 KorvaIMMessage::atUserId() const
{
    const auto user = atUser();
    return user ? user->uid : 0;
}

QString KorvaIMMessage::atName() const
{
    const auto user = atUser();
    return user ? user->displayName() : QString();
}

// ---- wire form

QByteArray KorvaIMMessage::makeData() const
{
    KorvaneIMPackageData data;
    data.addRawData(m_header.makeData());
    const KorvaIMMessageBodyPtr content = body();
    // Text types write their string field even without a text body, because the reader extracts a
    // string for them unconditionally.
    if (m_header.messageType == 0 || m_header.messageType == 9) {
        data.addStringData(textBody().value_or(QString()));
    } else if (content) {
        if (const auto bytes = content->makeData())
            data.addRawData(*bytes);
    }
    // The outgoing form ends with the stored coordinates, not with the place inside a position
    // body. The incoming form ends with a sender record instead, so the output of makeData is not
    // valid input for initByExtractingDataFromData.
    const auto [latitude, longitude] = storedCoordinate();
    data.addCoordinateData(latitude, longitude);
    return data.data();
}

KorvaIMMessagePtr KorvaIMMessage::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto message = create();
    message->m_header = KorvaIMMessageHeader::initByExtractingDataFromData(data);
    switch (message->m_header.messageType) {
    case 0:
    case 9: message->m_body = std::make_shared<MessageTextBody>(data.extractString().value_or(QString())); break;
    case 1: message->m_body = std::make_shared<MessagePositionBody>(KorvaIMPosInfo::initByExtractingDataFromData(data)); break;
    case 2: message->m_body = MessageInterestPointBody::initByExtractingDataFromData(data); break;
    // This type carries no body, so the sender record follows the header directly.
    case 3: break;
    case 4: message->m_body = MessageSubFile::initByExtractingDataFromData(data); break;
    case 5: message->m_body = MessageSubActivityShare::initByExtractingDataFromData(data); break;
    case 6: message->m_body = MessageSubTeamLeaderCommand::initByExtractingDataFromData(data); break;
    // The length of an unknown body cannot be told, so the sender record behind it could not be
    // found; the whole message is given up and callers must expect null.
    default: return nullptr;
    }
    // The record is the sender's own whatever uid it carries: the header says who sent it.
    const KorvaIMBaseUserInfoPtr sender = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
    if (sender)
        sender->uid = message->m_header.senderID;
    message->m_sender = sender;
    KorvaIMMessageHeader &header = message->m_header;
    // A text notice without its system sender survives only in a team with a positive sender id.
    // For example, sender 42 writing to a team becomes an ordinary text of type 0, while the same
    // notice sent to a user is dropped.
    if (header.messageType == kTextNoticeType && !message->hasNoticeSender()) {
        if (header.receiverType != TeamReceiver || header.senderID <= 0) {
            qCWarning(lcMessageWire) << "dropped a text notice from a sender that does not speak for conversation type"
                                      << int(header.receiverType);
            return nullptr;
        }
        header.messageType = 0; // a member's own words, shown as theirs
    }
    return message;
}

// Meant for a message whose sender is known. System senders with ids of 0 or below are skipped,
// and notice conversations match neither branch, so nothing is written for them.
void KorvaIMMessage::saveSenderToContacts() const
{
    const KorvaIMBaseUserInfoPtr record = sender();
    const auto contacts = ContactMananger::manager();
    const KorvaIMMessageHeader &header = m_header;
    if (!record || !contacts || header.senderID <= 0)
        return;
    if (header.receiverType == UserReceiver) {
        contacts->saveUserInfo(record);
    } else if (header.receiverType == TeamReceiver) {
        // A message can name any team: only the user's own teams' cards are written.
        if (!contacts->isTeamOfIdHasBennJoined(header.receiverID))
            return;
        KorvaIMMemberInfoPtr member = contacts->memberInfoOfID(header.senderID, header.receiverID, 0);
        // An unchanged display name ends the work here, which spares a store write for each
        // further message from the same member.
        if (member && member->displayName() == record->displayName())
            return;
        if (!member) {
            member = std::make_shared<KorvaIMMemberInfo>();
            member->parentId = header.receiverID;
            member->parentType = 0;
        }
        member->memberCard = record->displayName();
        member->setPicID(record->picID());
        member->uid = header.senderID;
        contacts->saveMember(member, header.receiverID, 0);
    }
}

// ---- archive form

QVariantMap KorvaIMMessage::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("ReceiverID"), m_header.receiverID},
                        {QStringLiteral("ReceiverType"), int(m_header.receiverType)},
                        {QStringLiteral("SenderID"), m_header.senderID},
                        {QStringLiteral("MessageType"), int(m_header.messageType)},
                        {QStringLiteral("Status"), int(status())},
                        {QStringLiteral("GoingStatus"), int(goingStatus())}};
    if (m_header.time.isValid())
        archive.insert(QStringLiteral("Time"), m_header.time);
    if (const auto content = body())
        archive.insert(QStringLiteral("Body"), content->archive());
    const auto [latitude, longitude] = coordinate();
    archive.insert(QStringLiteral("Latitude"), latitude);
    archive.insert(QStringLiteral("Longitude"), longitude);
    // Asking for the mention parses the text if that has not happened yet, so the result is
    // archived along with the message.
    if (const auto mentioned = atUser())
        archive.insert(QStringLiteral("AtUser"), mentioned->encodeWithCoder());
    return archive;
}

// Missing keys read as 0 or an invalid time, and a body that is not a map leaves the message
// without one. No lock is needed while the fields are filled, as the new message is not shared
// yet.
KorvaIMMessagePtr KorvaIMMessage::initWithCoder(const QVariantMap &archive)
{
    auto message = create();
    KorvaIMMessageHeader &header = message->m_header;
    header.receiverID = archive.value(QStringLiteral("ReceiverID")).toLongLong();
    header.receiverType = quint8(archive.value(QStringLiteral("ReceiverType")).toInt());
    header.senderID = archive.value(QStringLiteral("SenderID")).toLongLong();
    header.messageType = quint16(archive.value(QStringLiteral("MessageType")).toInt());
    header.time = archive.value(QStringLiteral("Time")).toDateTime();
    const QVariant content = archive.value(QStringLiteral("Body"));
    if (content.typeId() == QMetaType::QVariantMap)
        message->m_body = KorvaIMMessageBody::bodyFromArchive(content.toMap());
    message->setStatus(quint16(archive.value(QStringLiteral("Status")).toInt()));
    message->setGoingStatus(qint8(archive.value(QStringLiteral("GoingStatus")).toInt()));
    message->m_latitude = archive.value(QStringLiteral("Latitude")).toDouble();
    message->m_longitude = archive.value(QStringLiteral("Longitude")).toDouble();
    const QVariant mentioned = archive.value(QStringLiteral("AtUser"));
    if (mentioned.typeId() == QMetaType::QVariantMap) {
        message->m_atUser = KorvaIMBaseUserInfo::userFromArchive(mentioned.toMap());
        // Marks the mention as settled so that atUser does not parse the text again; without an
        // archived mention the first call to atUser still does.
        message->m_extractedAtUserId = true;
    }
    return message;
}
