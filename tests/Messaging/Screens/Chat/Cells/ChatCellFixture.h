#pragma once

#include "Messaging/Screens/Chat/Cells/MessageCell.h"
#include "Platform/UI/UiTestSupport.h"

#include <QStringList>
#include <QWidget>

#include <memory>

// Records what the cells tell the chat screen, one line per call.
class RecordingCellDelegate : public MessageCellDelegate
{
public:
    void didTappedUserHead(MessageCell *, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user) override;
    void didLongpressUserHead(MessageCell *, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user) override;
    void messageCellDidTappedFailedIndicator(MessageCell *) override;
    void didTappedMessageBubble(MessageCell *cell, const KorvaIMMessagePtr &message, QWidget *sender) override;
    void didLongPressOnmessageCell(MessageCell *) override;
    void didTapMessageCell(MessageCell *) override;

    QStringList calls;
    KorvaIMMessagePtr tappedMessage;
    QWidget *tappedSender = nullptr;
};

// A chat column 375 points wide with the logged-in user 1001; cells are placed in it as the
// chat's table places rows, one under the other.
class ChatCellTest : public UiTest
{
protected:
    static constexpr qint64 kMe = 1001;
    static constexpr qint64 kPeer = 2002;
    static constexpr double kWidth = 375;
    // What the chat passes: the screen width less 120, and no height limit to speak of.
    static constexpr QSizeF kSizeLimit{kWidth - 120, 999999};

    void SetUp() override;
    void TearDown() override;

    // A message of the type from sender, to the other of the two users (or to a team).
    static KorvaIMMessagePtr message(qint64 sender, const QString &text, quint16 type = 0, quint8 receiverType = 0);
    // The row height the chat gives the message.
    static double rowHeight(const KorvaIMMessage &message, bool timeOnTop = false, bool caption = false);
    // Sets the message on the cell, sized to its row, placed under the rows before it.
    void placeRow(MessageCell *cell, const KorvaIMMessagePtr &message, bool timeOnTop = false);

    QWidget &window() { return *m_window; }

private:
    std::unique_ptr<QWidget> m_window;
    double m_nextTop = 0;
};
