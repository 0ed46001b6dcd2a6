/*
 * Keeps packets as rows of one entity in the shared store and turns rows back into packets.
 * saveAprsData updates the row named by a packet's storeID, or inserts one and hands the new id
 * back in storeID, which is the link between a packet in memory and its row. Reading runs a
 * predicate through the fetch helper and converts each row into a fresh packet, so two reads of
 * one row give separate objects. Operations that change rows hold the store lock until the context
 * is saved; deletions and read marks are then announced through the notification centre.
 */
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcAprsStore, "pendari.safety.aprs.store")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

const QString kEntity = QString::fromLatin1(VelmoraTeamDataManager::kEntityName);
// These strings are the attribute names of the declared entity as well as the keys for reading and
// writing. Their spelling, odd as some of it is, belongs to the stored layout, and a changed one
// would no longer match records already saved.
const QString kSenderId = QStringLiteral("senderId");
const QString kAprsType = QStringLiteral("aprsType");
const QString kAssistAprs = QStringLiteral("assistAprs");
const QString kExtType = QStringLiteral("extType");
const QString kGroupId = QStringLiteral("groupId");
const QString kNickName = QStringLiteral("nickName");
const QString kPositions = QStringLiteral("positions");
const QString kText = QStringLiteral("text");
const QString kHelpID = QStringLiteral("helpID");
const QString kNeedFoward = QStringLiteral("needFoward");
const QString kFowardPositions = QStringLiteral("fowardPositions");
const QString kReceiveTime = QStringLiteral("receiveTime");
const QString kSendTime = QStringLiteral("sendTime");
const QString kIsReceive = QStringLiteral("isReceive");
const QString kHasRead = QStringLiteral("hasRead");
const QString kIgnored = QStringLiteral("ignored");

std::shared_ptr<VelmoraTeamDataManager> store()
{
    return DataBaseManager::manager<VelmoraTeamDataManager>();
}

Predicate typePredicate(int type)
{
    // The default predicate sets no condition, so kAllTypes drops out when joined to others by &&:
    // with -2 the received query filters on isReceive alone, with a real type on both.
    return type == VelmoraTeamDataManager::kAllTypes ? Predicate() : Predicate::equal(kAprsType, type);
}

// Help numbers name help records only (a sent position record also holds helpID 0), and
// only with their caller: anybody on air can send any number.
Predicate helpPredicate(qint64 senderId, qint64 helpID)
{
    return Predicate::equal(kAprsType, int(AprsData::kHelp)) && Predicate::equal(kSenderId, senderId)
           && Predicate::equal(kHelpID, helpID);
}

// Keeps failure apart from emptiness: nullopt means no context or a refused fetch, an empty list
// means that no row matched. deleteAllAprsDataOfType relies on this to report false only for the
// first. Callers that want every match leave the limit at 0.
std::optional<QList<ManagedObjectPtr>> fetch(VelmoraTeamDataManager &manager, const Predicate &predicate,
                                             const QList<platform::SortDescriptor> &sorts = {}, qint64 offset = 0,
                                             qint64 limit = 0)
{
    const platform::StoreContextPtr context = manager.context();
    if (!context)
        return std::nullopt;
    FetchRequest request = VelmoraTeamDataManager::getFetchRequest();
    request.setPredicate(predicate);
    request.setSortDescriptors(sorts);
    request.setFetchOffset(offset);
    request.setFetchLimit(limit);
    QString error;
    auto rows = context->executeFetchRequest(request, &error);
    if (!rows)
        qCWarning(lcAprsStore).noquote() << "fetch failed:" << error;
    return rows;
}

// Saves whatever is pending in the context rather than one row, so callers finish all their
// changes and then save once. A missing context counts as a failure and is logged with an empty
// error text.
bool saveContext(VelmoraTeamDataManager &manager)
{
    const platform::StoreContextPtr context = manager.context();
    QString error;
    if (!context || !context->save(&error)) {
        qCWarning(lcAprsStore).noquote() << "save failed:" << error;
        return false;
    }
    return true;
}

// Gives null for a null id, a missing context, an id without a row and a row already marked
// deleted, so callers need one test for a record that can no longer be written.
ManagedObjectPtr liveRecord(VelmoraTeamDataManager &manager, const platform::ObjectId &id)
{
    if (id.isNull() || !manager.context())
        return nullptr;
    ManagedObjectPtr row = manager.context()->existingObjectWithID(id);
    return row && !row->isDeleted() ? row : nullptr;
}

QByteArray archived(const QVariantList &list) { return platform::KeyedArchiver::archivedData(list); }

// Bytes that cannot be unarchived become an invalid variant instead of an error, so the other
// fields of the packet are still read.
QVariant unarchived(const QVariant &bytes)
{
    return platform::KeyedArchiver::unarchive(bytes.toByteArray()).value_or(QVariant());
}

} // namespace

VelmoraTeamDataManager::VelmoraTeamDataManager()
{
    declareEntity();
}

void VelmoraTeamDataManager::declareEntity()
{
    // The declaration runs once however many managers are built, and call_once makes other threads
    // wait until it is done. getFetchRequest comes through here as well as the constructor, so a
    // request built before any manager still finds the entity declared.
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(SharedStore, {kEntity,
                                                     {{kSenderId, AttributeType::Integer, 0, false},
                                                      {kAprsType, AttributeType::Integer, 0, true},
                                                      {kAssistAprs, AttributeType::Boolean, false, false},
                                                      {kExtType, AttributeType::Integer, 0, false},
                                                      {kGroupId, AttributeType::Integer, 0, false},
                                                      {kNickName, AttributeType::String, {}, false},
                                                      {kPositions, AttributeType::Binary, {}, false},
                                                      {kText, AttributeType::String, {}, false},
                                                      {kHelpID, AttributeType::Integer, 0, true},
                                                      {kNeedFoward, AttributeType::Boolean, false, false},
                                                      {kFowardPositions, AttributeType::Binary, {}, false},
                                                      {kReceiveTime, AttributeType::Date, {}, true},
                                                      {kSendTime, AttributeType::Date, {}, false},
                                                      {kIsReceive, AttributeType::Boolean, false, true},
                                                      {kHasRead, AttributeType::Boolean, false, false},
                                                      {kIgnored, AttributeType::Boolean, false, false}}});
    });
}

FetchRequest VelmoraTeamDataManager::getFetchRequest()
{
    declareEntity();
    return FetchRequest(kEntity);
}

// A null storeID inserts a row, a set one updates the row it names. The shared fields are written
// first, then those of the packet's own kind. The ignored flag is not among them, so saving a help
// call again leaves its mark in place.
ManagedObjectPtr VelmoraTeamDataManager::saveAprsData(const AprsDataPtr &packet)
{
    if (!packet)
        return nullptr;
    const auto manager = store();
    // The lock covers the lookup, the writes and the save, so no other locked operation can remove
    // the row in between. Declared after the manager, it is also released before the manager goes.
    const auto lock = manager->lockStore();
    const platform::StoreContextPtr context = manager->context();
    if (!context || !context->isAvailable())
        return nullptr;
    ManagedObjectPtr row;
    if (!packet->storeID.isNull()) {
        // A record deleted meanwhile stays deleted: saving its packet again is no new record.
        row = liveRecord(*manager, packet->storeID);
        if (!row)
            return nullptr;
    } else {
        row = context->insertNewObject(kEntity);
        if (!row)
            return nullptr;
    }
    row->setValue(kSenderId, packet->senderId);
    row->setValue(kAprsType, int(packet->aprsType()));
    row->setValue(kAssistAprs, packet->isAssistAprs());
    row->setValue(kExtType, int(packet->extType));
    row->setValue(kGroupId, packet->groupId);
    row->setValue(kNickName, packet->nickName);
    row->setValue(kReceiveTime, packet->time);
    row->setValue(kIsReceive, packet->isReceivedMessage);
    row->setValue(kHasRead, packet->hasRead);
    // Each cast checks that the object really is of the class its type promises. If it is not, the
    // fields of that kind are left out and the shared ones are still saved.
    switch (packet->aprsType()) {
    case AprsData::kText:
        if (const auto text = std::dynamic_pointer_cast<AprsText>(packet))
            row->setValue(kText, text->text);
        break;
    case AprsData::kHelp:
        if (const auto help = std::dynamic_pointer_cast<AprsHelp>(packet)) {
            row->setValue(kPositions, archived(AprsData::archiveLocations(help->positions)));
            row->setValue(kHelpID, help->helpID);
            row->setValue(kNeedFoward, help->needFoward);
        }
        break;
    case AprsData::kFowardUserPos:
        if (const auto forward = std::dynamic_pointer_cast<AprsFowardUserPosData>(packet))
            row->setValue(kFowardPositions, archived(archiveAprsUserPositions(forward->fowardPositions)));
        break;
    case AprsData::kPosition:
        if (const auto position = std::dynamic_pointer_cast<AprsPosition>(packet))
            row->setValue(kPositions, archived(AprsData::archiveLocations(position->positions)));
        break;
    default:
        break;
    }
    if (!saveContext(*manager)) {
        // After a refused save the new row is still pending, and the next successful save would
        // write it although the caller was told null. An updated row is not taken out, since it
        // stands for data saved earlier.
        if (row->isInserted())
            context->deleteObject(row);
        return nullptr;
    }
    // Set only once the save has succeeded, because a non-null id is what marks a packet as stored
    // for later saves, read marks and deletions.
    packet->storeID = row->objectID();
    return row;
}

AprsDataPtr VelmoraTeamDataManager::DBAprsToAprsDataWith(const ManagedObjectPtr &record)
{
    if (!record)
        return nullptr;
    AprsDataPtr packet;
    switch (record->value(kAprsType).toInt()) {
    case AprsData::kText: {
        auto text = std::make_shared<AprsText>();
        text->text = record->value(kText).toString();
        packet = text;
        break;
    }
    case AprsData::kHelp: {
        auto help = std::make_shared<AprsHelp>();
        help->helpID = record->value(kHelpID).toLongLong();
        help->needFoward = record->value(kNeedFoward).toBool();
        help->positions = AprsData::unarchiveLocations(unarchived(record->value(kPositions)));
        packet = help;
        break;
    }
    case AprsData::kFowardUserPos: {
        auto forward = std::make_shared<AprsFowardUserPosData>();
        forward->fowardPositions = unarchiveAprsUserPositions(unarchived(record->value(kFowardPositions)));
        packet = forward;
        break;
    }
    // Position records land here together with any type not named above, so every non-null record
    // yields a packet and the shared fields below can be set without a null test.
    default: {
        auto position = std::make_shared<AprsPosition>();
        position->positions = AprsData::unarchiveLocations(unarchived(record->value(kPositions)));
        packet = position;
        break;
    }
    }
    packet->senderId = record->value(kSenderId).toLongLong();
    packet->assistAprs = record->value(kAssistAprs).toBool();
    // Only the low byte is kept: a stored 300, which is 0x12C, comes back as 0x2C, or 44.
    packet->extType = quint8(record->value(kExtType).toLongLong() & 0xFF);
    packet->groupId = record->value(kGroupId).toLongLong();
    packet->nickName = record->value(kNickName).toString();
    packet->isReceivedMessage = record->value(kIsReceive).toBool();
    packet->hasRead = record->value(kHasRead).toBool();
    packet->time = record->value(kReceiveTime).toDateTime();
    packet->storeID = record->objectID();
    return packet;
}

std::optional<QList<AprsDataPtr>> VelmoraTeamDataManager::getAprsDataInDB(const std::optional<Predicate> &predicate,
                                                                          StoreRange range, bool reverse)
{
    const auto manager = store();
    // The second part of the sort entry is the ascending flag, so reverse puts the oldest first. A
    // length of zero or less is passed on as 0, meaning no limit.
    const auto rows = fetch(*manager, predicate.value_or(Predicate()), {{kReceiveTime, reverse}}, range.location,
                            range.length > 0 ? range.length : 0);
    QList<AprsDataPtr> packets;
    if (rows) {
        for (const ManagedObjectPtr &row : *rows)
            packets.append(DBAprsToAprsDataWith(row));
    }
    // A failed fetch looks like an empty one from here on: both give nullopt with reverse and an
    // empty list without it.
    if (reverse && packets.isEmpty())
        return std::nullopt;
    return packets;
}

QList<AprsDataPtr> VelmoraTeamDataManager::getReceivedAprsDataInDBInRange(StoreRange range, int type)
{
    return getAprsDataInDB(Predicate::equal(kIsReceive, true) && typePredicate(type), range, false).value_or(QList<AprsDataPtr>());
}

QList<AprsDataPtr> VelmoraTeamDataManager::getSendAprsDataInDBInRange(StoreRange range)
{
    return getAprsDataInDB(Predicate::equal(kIsReceive, false), range, false).value_or(QList<AprsDataPtr>());
}

qint64 VelmoraTeamDataManager::countOfUnReadAprsDataOfType(int type)
{
    const auto manager = store();
    const platform::StoreContextPtr context = manager->context();
    if (!context)
        return 0;
    FetchRequest request = getFetchRequest();
    request.setPredicate(typePredicate(type) && Predicate::equal(kHasRead, false) && Predicate::equal(kIsReceive, true));
    QString error;
    const std::optional<qint64> count = context->countForFetchRequest(request, &error);
    if (!count) {
        qCWarning(lcAprsStore).noquote() << "count failed:" << error;
        // A failed count is reported as 0 too, so 0 does not prove that everything has been read.
        return 0;
    }
    return *count;
}

std::shared_ptr<AprsHelp> VelmoraTeamDataManager::aprsHelpDataWithHelpID(qint64 senderId, qint64 helpID)
{
    // The range {0, 1} with reverse takes one row from the oldest end, so the earliest record
    // answers if a number was stored more than once for this caller.
    const auto found = getAprsDataInDB(helpPredicate(senderId, helpID), {0, 1}, true);
    if (!found || found->isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<AprsHelp>(found->first());
}

void VelmoraTeamDataManager::setAprsHelpOfIdAsIgnored(qint64 senderId, qint64 helpID)
{
    const auto manager = store();
    const auto lock = manager->lockStore();
    const auto rows = fetch(*manager, helpPredicate(senderId, helpID));
    if (!rows || rows->isEmpty())
        return;
    // Every matching row is marked, because hasAprsHelpOfIDIgnored looks at a single row without
    // sorting and must find the mark whichever row it gets. A call with no record cannot be
    // marked, so it has to be stored first.
    for (const ManagedObjectPtr &row : *rows)
        row->setValue(kIgnored, true);
    saveContext(*manager);
}

bool VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(qint64 senderId, qint64 helpID)
{
    const auto manager = store();
    const auto rows = fetch(*manager, helpPredicate(senderId, helpID), {}, 0, 1);
    return rows && !rows->isEmpty() && rows->first()->value(kIgnored).toBool();
}

void VelmoraTeamDataManager::markAprsHasRead(const AprsDataPtr &packet)
{
    if (!packet)
        return;
    // The flag goes on the packet first, because saveAprsData copies hasRead from there into the
    // row.
    packet->hasRead = true;
    // Only a stored packet is written: marking never makes a record of its own.
    if (!packet->storeID.isNull())
        saveAprsData(packet);
    platform::NotificationCenter::defaultCenter().post(AprsDataReadChangedNote{packet}, packet.get());
}

bool VelmoraTeamDataManager::deleteAprsData(const AprsDataPtr &packet)
{
    if (!packet || packet->storeID.isNull())
        return false;
    const auto manager = store();
    {
        const auto lock = manager->lockStore();
        // A row that has already gone counts as deleted: the id is cleared, the note posted and
        // true returned. After a refused save the packet keeps its storeID.
        if (const ManagedObjectPtr row = liveRecord(*manager, packet->storeID)) {
            manager->context()->deleteObject(row);
            if (!saveContext(*manager))
                return false;
        }
    }
    // The lock was released with the block above, so observers do not run under it. With its id
    // cleared, the packet would become a new record if it were saved again.
    packet->storeID = {};
    platform::NotificationCenter::defaultCenter().post(AprsDataDeletedNote{int(packet->aprsType()), packet}, packet.get());
    return true;
}

bool VelmoraTeamDataManager::deleteAllAprsDataOfType(int type)
{
    const auto manager = store();
    {
        const auto lock = manager->lockStore();
        const auto rows = fetch(*manager, typePredicate(type));
        if (!rows)
            return false;
        for (const ManagedObjectPtr &row : *rows)
            manager->context()->deleteObject(row);
        // Nothing is saved when no row matched, yet the note still goes out and the result is
        // true. Packets in memory keep their storeID; saving one of them later finds no live row
        // and gives null.
        if (!rows->isEmpty() && !saveContext(*manager))
            return false;
    }
    platform::NotificationCenter::defaultCenter().post(AprsDataDeletedNote{type, nullptr});
    return true;
}

QList<AprsDataPtr> VelmoraTeamDataManager::getAprsSendTimeFromDate(const QDateTime &from, const QDateTime &to)
{
    // receiveTime is compared for sent packets too, since saveAprsData puts packet->time there
    // whatever the direction. Both ends count: from 10:00 to 11:00 includes a packet at exactly
    // 11:00.
    const Predicate predicate = Predicate::equal(kIsReceive, false)
                                && Predicate::compare(kReceiveTime, Predicate::Op::GreaterOrEqual, from)
                                && Predicate::compare(kReceiveTime, Predicate::Op::LessOrEqual, to);
    return getAprsDataInDB(predicate, {}, false).value_or(QList<AprsDataPtr>());
}

// Repeats of one call fold into one record. If a caller's help 7 is stored and arrives again with
// positions, that record takes the new positions, time, name and forward flag and keeps its id. A
// repeat without positions changes nothing, not even the time. Callers should go on with the
// returned packet, since on a repeat the one passed in gets no storeID.
std::shared_ptr<AprsHelp> VelmoraTeamDataManager::storedHelpForReceivedHelp(const std::shared_ptr<AprsHelp> &help)
{
    if (!help)
        return nullptr;
    std::shared_ptr<AprsHelp> stored = aprsHelpDataWithHelpID(help->senderId, help->helpID);
    if (!stored) {
        saveAprsData(help);
        return help;
    }
    // The caller's newest fix is what a rescuer needs; the record keeps its read state.
    if (!help->positions.isEmpty()) {
        stored->positions = help->positions;
        stored->time = help->time;
        stored->nickName = help->nickName;
        stored->needFoward = help->needFoward;
        saveAprsData(stored);
    }
    return stored;
}
