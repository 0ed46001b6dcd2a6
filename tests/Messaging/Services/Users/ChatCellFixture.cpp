/*
 * Gives the chat cell tests a delegate that logs its calls as short strings, and a window in which
 * cells are stacked like rows of a chat. A test builds a message, computes its row height and
 * places the cell; each placed row moves the top for the next one down. The login state is made
 * anew before each test.
 */
#include "Messaging/Screens/Chat/Cells/ChatCellFixture.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/ViewUtilities.h"
#include "Core/Files/LocalFileManager.h"

void RecordingCellDelegate::didTappedUserHead(MessageCell *, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user)
{
    // A missing user is logged as ID 0, so a tap without a user still leaves an entry.
    calls << QStringLiteral("head %1").arg(user ? user->ID() : 0);
}

void RecordingCellDelegate::didLongpressUserHead(MessageCell *,
                                                 const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user)
{
    calls << QStringLiteral("long head %1").arg(user ? user->ID() : 0);
}

void RecordingCellDelegate::messageCellDidTappedFailedIndicator(MessageCell *)
{
    calls << QStringLiteral("failed");
}

void RecordingCellDelegate::didTappedMessageBubble(MessageCell *, const KorvaIMMessagePtr &message, QWidget *sender)
{
    calls << QStringLiteral("bubble");
    // The message and widget are kept beside the log entry, so a test can check what the bubble
    // handed over; a later tap replaces both.
    tappedMessage = message;
    tappedSender = sender;
}

void RecordingCellDelegate::didLongPressOnmessageCell(MessageCell *)
{
    calls << QStringLiteral("long bubble");
}

void RecordingCellDelegate::didTapMessageCell(MessageCell *)
{
    calls << QStringLiteral("cell");
}

void ChatCellTest::SetUp()
{
    UiTest::SetUp();
    // The folders first: the logged-in user is kept in the documents folder.
    LocalFileManager::initFileDirectories();
    auto me = std::make_shared<KorvaIMPositionUserInfo>();
    me->uid = kMe;
    me->nickName = QStringLiteral("Me");
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveLoggedUserInfo(me);
    AccountManager::installMessagingSession();
    m_window = std::make_unique<QWidget>();
    m_window->resize(int(kWidth), 667);
    platform::setBackgroundColor(m_window.get(), QColor(235, 235, 235));
    m_window->show();
    m_nextTop = 0;
}

void ChatCellTest::TearDown()
{
    // Placed cells are children of the window and are deleted with it, while the base environment
    // is still up.
    m_window.reset();
    UiTest::TearDown();
}

KorvaIMMessagePtr ChatCellTest::message(qint64 sender, const QString &text, quint16 type, quint8 receiverType)
{
    auto message = KorvaIMMessage::create();
    // A reference, so the assignments below change the message's own header without setting it
    // back.
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = sender;
    // For receiver type 0 the receiver is the other side: a message from kMe goes to kPeer, one
    // from anybody else to kMe. Other types get 77, whoever sends.
    header.receiverID = receiverType == 0 ? (sender == kMe ? kPeer : kMe) : 77;
    header.receiverType = receiverType;
    header.messageType = type;
    header.time = platform::Clock::now();
    message->setTextBody(text);
    message->setGoingStatus(KorvaIMMessage::Done);
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = sender;
    user->nickName = sender == kMe ? QStringLiteral("Me") : QStringLiteral("Ann");
    message->setSender(user);
    return message;
}

double ChatCellTest::rowHeight(const KorvaIMMessage &message, bool timeOnTop, bool caption)
{
    // The width limits the content, while the height of 1e9 leaves it free to grow. With content
    // 30 high, a time stamp and a caption, the row is 64 + 21 + 30 = 115.
    const QSizeF content = MessageCell::contentSizeForMessage(message, QSizeF(kSizeLimit.width(), 1e9), 0);
    return (timeOnTop ? 64 : 40) + (caption ? 21 : 0) + content.height();
}

void ChatCellTest::placeRow(MessageCell *cell, const KorvaIMMessagePtr &message, bool timeOnTop)
{
    cell->setParent(m_window.get());
    // The caption is read from the cell's script, so a script must be set before the cell is
    // placed, or the row comes out 21 too short.
    const double height = rowHeight(*message, timeOnTop, cell->script().has_value());
    cell->setGeometry(0, int(m_nextTop), int(kWidth), int(std::ceil(height)));
    cell->setShowTimeOnTop(timeOnTop);
    cell->setMessage(message);
    cell->show();
    // Rounded up as the geometry is, so rows neither overlap nor leave a gap: a height of 100.2
    // moves the next top by 101.
    m_nextTop += std::ceil(height);
}
