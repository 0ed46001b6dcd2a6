/*
 * Holds the rows of one chat, oldest at the top, as a list mixing store ids with messages kept by
 * pointer, and resolves a row to its message when asked. setChatter fixes the partner id and
 * receiver type used by the page counts, page loads and isMyMessage, so it has to come before
 * them. loadMessages takes the row count as its position in the store and puts the next older
 * slice in front. Heights and time stamps are worked out from the resolved message and the row
 * above it.
 */
#include "Messaging/Screens/Chat/Screen/DialogLogic.h"

#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <typeinfo>

DialogLogic::DialogLogic(StoreProvider store)
    : m_store(std::move(store))
{
}

std::shared_ptr<LocalMessageManager> DialogLogic::store() const
{
    return m_store ? m_store() : LocalMessageManager::manager();
}

qint64 DialogLogic::chatterId() const
{
    return m_chatter ? m_chatter->ID() : 0;
}

quint8 DialogLogic::receiverTypeOf(const KorvaIMProfileBasicInfoProtocol &chatter)
{
    return dynamic_cast<const KorvaIMBaseUserInfo *>(&chatter) ? KorvaIMMessage::UserReceiver : KorvaIMMessage::TeamReceiver;
}

// Moving from a plain user record to a subclass with the same id counts as the same partner; the
// opposite move does not, so setChatter then empties the rows.
bool DialogLogic::isSameChatter(const KorvaIMProfileBasicInfoProtocol *current, const KorvaIMProfileBasicInfoProtocol &next)
{
    if (!current || current->ID() != next.ID())
        return false;
    if (typeid(*current) == typeid(next))
        return true;
    // The only deeper class tree among partners: a plain user record is the base of the others.
    const auto *base = dynamic_cast<const KorvaIMBaseUserInfo *>(current);
    return base && base->kind() == KorvaIMBaseUserInfo::Kind::Base && typeid(*current) == typeid(KorvaIMBaseUserInfo)
           && dynamic_cast<const KorvaIMBaseUserInfo *>(&next);
}

bool DialogLogic::setChatter(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter)
{
    if (!chatter)
        return false;
    const bool same = isSameChatter(m_chatter.get(), *chatter);
    // Replaced even when the partner is the same, so a fuller record takes over while rows,
    // heights and page flags stay.
    m_chatter = chatter;
    m_receiverType = receiverTypeOf(*chatter);
    if (same)
        return false;
    removeAllLoadedMessages();
    m_heights.clear();
    m_noMoreUnloadMessages = false;
    m_lockLoadMore = false;
    return true;
}

bool DialogLogic::isMyMessage(const KorvaIMMessage &message) const
{
    // The receiver type is compared too, because a team and a user could carry the same number.
    return m_chatter && message.chatterID() == m_chatter->ID() && message.messageHeader().receiverType == m_receiverType;
}

// Null for a row out of range, without a store, or when the store gives no message for the id, so
// callers check the result.
KorvaIMMessagePtr DialogLogic::loadedMessageAtIndex(int row) const
{
    if (row < 0 || row >= m_messageSource.size())
        return nullptr;
    const Entry &entry = m_messageSource.at(row);
    if (const auto *message = std::get_if<KorvaIMMessagePtr>(&entry))
        return *message;
    const auto manager = store();
    return manager ? manager->messageByID(std::get<platform::ObjectId>(entry)) : nullptr;
}

void DialogLogic::insertLoadedMessages(const QList<KorvaIMMessagePtr> &messages, int at, bool withStoreID)
{
    at = std::clamp(at, 0, int(m_messageSource.size()));
    for (const KorvaIMMessagePtr &message : messages) {
        // Skipped entries do not advance the position, so the rest stay adjacent and in order.
        if (!message)
            continue;
        const auto id = message->storeID();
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
        // Rows with an id match by id, so another object of the same stored message is found; rows
        // held by pointer match by address alone.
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

// Walks up from the end past newer rows. With rows at 10:00, 10:05 and 10:10, a message of 10:07
// gets row 2; one of 10:05 also gets row 2, after its equal. An invalid time, or a row that cannot
// be resolved, stops the walk there.
int DialogLogic::rowForArrivingMessage(const KorvaIMMessage &message) const
{
    const QDateTime time = message.messageHeader().time;
    int row = loadedMessageCount();
    while (row > 0) {
        const KorvaIMMessagePtr above = loadedMessageAtIndex(row - 1);
        if (!above || !time.isValid() || above->messageHeader().time <= time)
            break;
        --row;
    }
    return row;
}

double DialogLogic::heightForRow(int row, double screenWidth)
{
    const KorvaIMMessagePtr message = loadedMessageAtIndex(row);
    if (!message)
        return 0;
    if (m_heights.screenWidth() != screenWidth)
        m_heights.setScreenWidth(screenWidth);
    // The time stamp is part of the height and depends on the row above.
    return m_heights.heightFor(message, shouldShowTimeForMessageAtIndex(row));
}

void DialogLogic::invalidateRowHeight(int row)
{
    if (const KorvaIMMessagePtr message = loadedMessageAtIndex(row))
        m_heights.invalidate(*message);
}

// With 30 stored messages the calls read {18, 12}, {6, 12} and {0, 6}; the last is short and sets
// m_noMoreUnloadMessages. When exactly 12 remain, morePagesLeft is already false, but the flag
// turns true on the following, empty call.
int DialogLogic::loadMessages(bool *morePagesLeft)
{
    const auto manager = store();
    const qint64 before = loadedMessageCount();
    const qint64 total = manager ? manager->countOfMessageOfChatter(chatterId(), m_receiverType) : 0;
    // Rows not yet stored can push the row count above the total; the floor keeps the range from
    // going negative.
    const qint64 remaining = std::max<qint64>(total - before, 0);
    const qint64 start = remaining >= kPageSize ? remaining - kPageSize : 0;
    const qint64 count = remaining >= kPageSize ? kPageSize : remaining;
    if (morePagesLeft)
        *morePagesLeft = remaining > kPageSize;
    m_noMoreUnloadMessages = count < kPageSize;
    // A missing store gives a total of 0 and leaves here, so manager is not null below.
    if (count == 0)
        return 0;
    // The store orders by time and then by row, so equal times page without repeats or gaps.
    const QList<KorvaIMMessagePtr> page = manager->loadMessageWithChatter(chatterId(), m_receiverType, {start, count});
    insertLoadedMessages(page, 0, true);
    return int(page.size());
}

bool DialogLogic::shouldShowTimeForMessageAtIndex(int row) const
{
    const KorvaIMMessagePtr message = loadedMessageAtIndex(row);
    if (!message)
        return false;
    const KorvaIMMessagePtr previous = row > 0 ? loadedMessageAtIndex(row - 1) : nullptr;
    return message_cell_factory::showsTimeOnTop(previous.get(), *message);
}
