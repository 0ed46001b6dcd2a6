#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QHash>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class MessageCell;
class QWidget;

// How the chat maps a message to its row: the cell class, its reuse pool, the row's height,
// caption, time stamp and sender name, and the set-up order the cells rely on.
namespace message_cell_factory {

enum class CellKind {
    Text,                   // 0, 10, any other type, files of other file types
    Location,               // 1
    InterestPoint,          // 2
    Voice,                  // 4, file type 1
    Image,                  // 4, file type 0 or 130
    Track,                  // 4, file type 3
    Activity,               // 5, an outing share
    LeaderCommand,          // 6
    NotificationWithAction, // 260 (with "取消屏蔽"), 261
    Notification,           // the other notice kinds: 9, 254, 258, 259
};

CellKind cellKindForMessage(const KorvaIMMessage &message);
// "msg_<type>", with "_<file type>" for file messages, so each kind has its own pool.
QString reuseIdentifierForMessage(const KorvaIMMessage &message);
// The limit the chat gives every cell: (screen width - 120, 999999).
QSizeF sizeLimitForWidth(double screenWidth);
// A new cell of the message's kind, created in style 0 with the limit for the screen width.
MessageCell *createCell(const KorvaIMMessage &message, double screenWidth, QWidget *parent = nullptr);

// The caption under the bubble: "兴趣点", "位置", "队长指令" or "轨迹"; none for other kinds.
std::optional<QString> scriptForMessage(const KorvaIMMessage &message);
// The time stamp stands over the first row and over a message at least 60 s after the one
// before it.
bool showsTimeOnTop(const KorvaIMMessage *previous, const KorvaIMMessage &message);
// Received messages in team chats show their sender's name.
bool displaysSenderName(const KorvaIMMessage &message);
// 40 points, or 64 with the time stamp, plus 21 with a caption, plus the content height.
double rowHeight(const KorvaIMMessage &message, double screenWidth, bool timeOnTop);

// Sets a cell up for its row in the order the cells need: text colour (plain text cells:
// white for own messages, black otherwise), time stamp, caption, message, sender name.
void configureCell(MessageCell *cell, const KorvaIMMessagePtr &message, bool timeOnTop);

} // namespace message_cell_factory

// Row heights by message, not by row index: a page loaded at the top, or a row inserted or
// removed, moves the indexes but leaves every cached height with its message. The key is the
// stored row's id, or the message itself while it has none (a message being sent).
class MessageRowHeightCache
{
public:
    explicit MessageRowHeightCache(double screenWidth = 0)
        : m_width(screenWidth)
    {
    }

    // The cached height, computed on first asking.
    double heightFor(const KorvaIMMessagePtr &message, bool timeOnTop);
    // After a message's content changed (an image's size arrived, a text was edited).
    void invalidate(const KorvaIMMessage &message);
    // A new screen width makes every height stale.
    void setScreenWidth(double width);
    double screenWidth() const { return m_width; }
    void clear();

private:
    struct Heights
    {
        double withoutTime = 0;
        double withTime = 0;
        double &operator[](bool timeOnTop) { return timeOnTop ? withTime : withoutTime; }
    };
    // A message being sent, not stored yet; held weakly so a new message at a freed
    // address is not taken for it.
    struct Unsaved
    {
        std::weak_ptr<KorvaIMMessage> message;
        Heights heights;
    };
    Heights *entryFor(const KorvaIMMessagePtr &message);

    double m_width = 0;
    QHash<QString, Heights> m_stored;
    QHash<const KorvaIMMessage *, Unsaved> m_unsaved;
};
