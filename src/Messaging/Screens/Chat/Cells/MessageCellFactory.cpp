/*
 * Decides from a message's type, and for files from the file type, how the chat shows it: the cell
 * class, the reuse pool, the caption and the row height. createCell fixes what depends on the kind
 * and the screen width, while configureCell sets what changes from message to message, so a reused
 * cell goes through configureCell alone. Heights come from the message without building a cell and
 * must agree with what configureCell later puts into the row. The cache at the end keeps those
 * heights per message until the message or the screen width changes.
 */
#include "Messaging/Screens/Chat/Cells/MessageCellFactory.h"

#include "Messaging/Screens/Chat/Cells/ActivityMessageCell.h"
#include "Messaging/Screens/Chat/Cells/ImageMessageCell.h"
#include "Messaging/Screens/Chat/Cells/InterestPointMessageCell.h"
#include "Messaging/Screens/Chat/Cells/LeaderCommandMessageCell.h"
#include "Messaging/Screens/Chat/Cells/LocationMessageCell.h"
#include "Messaging/Screens/Chat/Cells/MessageCell.h"
#include "Messaging/Screens/Chat/Cells/NotificationWithActionMessageCell.h"
#include "Messaging/Screens/Chat/Cells/TextMessageCell.h"
#include "Messaging/Screens/Chat/Cells/TrackMessageCell.h"
#include "Messaging/Screens/Chat/Cells/VoiceMessageCell.h"
#include "Messaging/Logic/Chat/Dialog/DialogLogic.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"

#include <cmath>
#include <typeinfo>

namespace message_cell_factory {

namespace {

constexpr double kSidesTaken = 120; // avatars, pointers and indicators of both sides
constexpr double kUnboundedHeight = 999999;

// The blocked-contact notice ends with this action.
QString unblockText()
{
    return QStringLiteral("取消屏蔽");
}

} // namespace

CellKind cellKindForMessage(const KorvaIMMessage &message)
{
    switch (message.messageHeader().messageType) {
    case 0:
    case 10:
        return CellKind::Text;
    case 1:
        return CellKind::Location;
    case 2:
        return CellKind::InterestPoint;
    case 4: {
        const auto file = message.file();
        // A file message without its file part, or with a file type not tested here, still gets a
        // row: it falls back to text.
        if (!file)
            return CellKind::Text;
        if (file->fileType == MessageSubFile::kVoice)
            return CellKind::Voice;
        if (file->isImageFile())
            return CellKind::Image;
        if (file->fileType == MessageSubFile::kTrack)
            return CellKind::Track;
        return CellKind::Text;
    }
    case 5:
        return CellKind::Activity;
    case 6:
        return CellKind::LeaderCommand;
    case 260:
    case 261:
        return CellKind::NotificationWithAction;
    default:
        // Notice types without a case of their own are recognised by the message itself; whatever
        // is left becomes a text row.
        return message.isNotificationKindMessage() ? CellKind::Notification : CellKind::Text;
    }
}

// Types 260 and 261 share a cell class but get separate pools, "msg_260" and "msg_261". The
// highlight text is set only in createCell, so a shared pool would carry it over to the wrong
// notice.
QString reuseIdentifierForMessage(const KorvaIMMessage &message)
{
    const quint16 type = message.messageHeader().messageType;
    QString identifier = QStringLiteral("msg_%1").arg(type);
    if (type == 4)
        if (const auto file = message.file())
            identifier += QStringLiteral("_%1").arg(file->fileType);
    return identifier;
}

QSizeF sizeLimitForWidth(double screenWidth)
{
    // A 375 point screen leaves 255 for content; a screen narrower than 120 gives 0 instead of a
    // negative width.
    return QSizeF(std::max(0.0, screenWidth - kSidesTaken), kUnboundedHeight);
}

MessageCell *createCell(const KorvaIMMessage &message, double screenWidth, QWidget *parent)
{
    const QSizeF limit = sizeLimitForWidth(screenWidth);
    const QString identifier = reuseIdentifierForMessage(message);
    switch (cellKindForMessage(message)) {
    case CellKind::Location:
        return new LocationMessageCell(0, limit, identifier, parent);
    case CellKind::InterestPoint:
        return new InterestPointMessageCell(0, limit, identifier, parent);
    case CellKind::Voice:
        return new VoiceMessageCell(0, limit, identifier, parent);
    case CellKind::Track:
        return new TrackMessageCell(0, limit, identifier, parent);
    case CellKind::Activity:
        return new ActivityMessageCell(0, limit, identifier, parent);
    case CellKind::NotificationWithAction: {
        auto *cell = new NotificationWithActionMessageCell(0, limit, identifier, parent);
        if (message.messageHeader().messageType == 260)
            cell->setHighlightText(unblockText());
        return cell;
    }
    case CellKind::Notification:
        return new NotificationMessageCell(0, limit, identifier, parent);
    case CellKind::Image:
        return new ImageMessageCell(0, limit, identifier, parent);
    case CellKind::LeaderCommand:
        return new LeaderCommandMessageCell(0, limit, identifier, parent);
    // Text leaves the switch for the return below, which also gives the function a result after
    // every path.
    case CellKind::Text:
        break;
    }
    return new TextMessageCell(0, limit, identifier, parent);
}

// rowHeight reserves 21 points whenever this returns a value, and configureCell hands the same
// value to the cell, so a new caption needs a change only here.
std::optional<QString> scriptForMessage(const KorvaIMMessage &message)
{
    switch (message.messageHeader().messageType) {
    case 1:
        return QStringLiteral("位置");
    case 2:
        return QStringLiteral("兴趣点");
    case 4:
        if (const auto file = message.file(); file && file->fileType == MessageSubFile::kTrack)
            return QStringLiteral("轨迹");
        return std::nullopt;
    case 6:
        return QStringLiteral("队长指令");
    default:
        return std::nullopt;
    }
}

bool showsTimeOnTop(const KorvaIMMessage *previous, const KorvaIMMessage &message)
{
    return DialogLogic::showsTimeOnTop(previous, message);
}

bool displaysSenderName(const KorvaIMMessage &message)
{
    return message.direction() != 0 && message.messageHeader().receiverType != KorvaIMMessage::UserReceiver;
}

double rowHeight(const KorvaIMMessage &message, double screenWidth, bool timeOnTop)
{
    // Measured with the same limit and style 0 that createCell uses; a different limit would wrap
    // text differently and make the row too high or too low. With time stamp, caption and content
    // 100 high the row is 64 + 21 + 100 = 185.
    const QSizeF content = MessageCell::contentSizeForMessage(message, sizeLimitForWidth(screenWidth), 0);
    return (timeOnTop ? 64 : 40) + (scriptForMessage(message) ? 21 : 0) + content.height();
}

// Text colour, time stamp and caption go in first because setMessage lays the row out with them.
// The sender name comes last, since bubbleSide depends on the message just set. The exact typeid
// test leaves out the notice cells, which derive from TextMessageCell and would pass a
// dynamic_cast. A null message clears the row, with no caption or name.
void configureCell(MessageCell *cell, const KorvaIMMessagePtr &message, bool timeOnTop)
{
    if (!cell)
        return;
    // Only plain text rows: notices choose their own colours.
    if (message && typeid(*cell) == typeid(TextMessageCell))
        static_cast<TextMessageCell *>(cell)->setTextColor(message->direction() == 0 ? Qt::white : Qt::black);
    cell->setShowTimeOnTop(timeOnTop);
    cell->setScript(message ? scriptForMessage(*message) : std::nullopt);
    cell->setMessage(message);
    cell->setDisplaySenderName(message && cell->bubbleSide() == 0 && message->messageHeader().receiverType != 0);
}

} // namespace message_cell_factory

// ---- row heights

MessageRowHeightCache::Heights *MessageRowHeightCache::entryFor(const KorvaIMMessagePtr &message)
{
    // The returned pointer points into a hash, so it holds only until the next insertion or
    // removal; heightFor uses it at once.
    if (const auto id = message->storeID())
        return &m_stored[id->uriRepresentation()];
    Unsaved &unsaved = m_unsaved[message.get()];
    // A new entry has an empty weak pointer and one left by a destroyed message locks to null.
    // Both differ from the message asked for, so the heights start again at 0.
    if (unsaved.message.lock() != message)
        unsaved = Unsaved{message, {}};
    return &unsaved.heights;
}

double MessageRowHeightCache::heightFor(const KorvaIMMessagePtr &message, bool timeOnTop)
{
    if (!message)
        return 0;
    double &height = (*entryFor(message))[timeOnTop];
    // 0 marks a height not measured yet. Each message has two slots, so a row that gains or loses
    // its time stamp when its neighbour changes is not given the other height.
    if (height <= 0)
        height = message_cell_factory::rowHeight(*message, m_width, timeOnTop);
    return height;
}

void MessageRowHeightCache::invalidate(const KorvaIMMessage &message)
{
    if (const auto id = message.storeID())
        m_stored.remove(id->uriRepresentation());
    // The message may have been measured before it had a store id, so its entry by address goes
    // too.
    m_unsaved.remove(&message);
}

void MessageRowHeightCache::setScreenWidth(double width)
{
    // qFuzzyCompare scales its tolerance with the smaller value, which shrinks to nothing at 0,
    // the default width; adding 1 to both sides avoids that.
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    clear();
}

void MessageRowHeightCache::clear()
{
    m_stored.clear();
    m_unsaved.clear();
}
