#pragma once

#include "Messaging/Screens/Chat/Cells/MessageCellFactory.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/Store/ObjectId.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class KorvaIMProfileBasicInfoProtocol;
class LocalMessageManager;

// The chat screen's rows without widgets: which messages are loaded (store ids, or the message
// itself while it has none), the page loads from the store, the cached row heights and the
// per-row decisions (time stamp, whether a message belongs to the chat). Captions, heights
// and cells come from the cell factory.
class DialogLogic
{
public:
    static constexpr int kPageSize = 12;

    // A row: the message's store id, or the message while it is not stored.
    using Entry = std::variant<platform::ObjectId, KorvaIMMessagePtr>;

    // The store of the messages; the default asks LocalMessageManager on each use.
    using StoreProvider = std::function<std::shared_ptr<LocalMessageManager>()>;
    explicit DialogLogic(StoreProvider store = {});

    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> chatter() const { return m_chatter; }
    qint64 chatterId() const;
    quint8 receiverType() const { return m_receiverType; }
    // 0 for a user record, 1 for anything else.
    static quint8 receiverTypeOf(const KorvaIMProfileBasicInfoProtocol &chatter);
    // Whether `next` is the partner already shown: same id, same class or a subclass of it.
    static bool isSameChatter(const KorvaIMProfileBasicInfoProtocol *current, const KorvaIMProfileBasicInfoProtocol &next);
    // Stores the partner; true when it is another partner (the rows were emptied).
    bool setChatter(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter);

    bool isMyMessage(const KorvaIMMessage &message) const;

    // ---- loaded rows
    int loadedMessageCount() const { return int(m_messageSource.size()); }
    KorvaIMMessagePtr loadedMessageAtIndex(int row) const;
    void insertLoadedMessages(const QList<KorvaIMMessagePtr> &messages, int at, bool withStoreID);
    void addNewLoadMessage(const KorvaIMMessagePtr &message);
    void removeLoadedMessageAtIndex(int row);
    void removeAllLoadedMessages();
    // -1 when not loaded.
    int indexOfMessageInLoadedQueue(const KorvaIMMessage &message) const;
    bool messageEverLoaded(const KorvaIMMessagePtr &message) const;
    // Where a received message goes: after every row not newer than it. Messages kept while
    // the user was offline are handed on by several workers at once, so they may come in
    // any order; the rows stay in time order.
    int rowForArrivingMessage(const KorvaIMMessage &message) const;

    // ---- row heights, cached by message (a prepended page moves rows, not heights)
    double heightForRow(int row, double screenWidth);
    // After the row's content changed (an image arrived).
    void invalidateRowHeight(int row);
    void clearAllRowHeightRecord() { m_heights.clear(); }

    // ---- pages
    // Prepends the next older page; returns how many rows came (0 when none is left).
    // `morePagesLeft` tells whether older messages remain after this page.
    int loadMessages(bool *morePagesLeft = nullptr);
    bool noMoreUnloadMessages() const { return m_noMoreUnloadMessages; }
    bool lockLoadMore() const { return m_lockLoadMore; }
    void setLockLoadMore(bool lock) { m_lockLoadMore = lock; }

    // ---- rows
    bool shouldShowTimeForMessageAtIndex(int row) const;

private:
    std::shared_ptr<LocalMessageManager> store() const;

    StoreProvider m_store;
    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> m_chatter;
    quint8 m_receiverType = 0;
    QList<Entry> m_messageSource;
    MessageRowHeightCache m_heights;
    bool m_lockLoadMore = false;
    bool m_noMoreUnloadMessages = false;
};
