#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class QLabel;
namespace platform {
class TableView;
}

// The "队伍消息" row of the loaded team: the latest chat message with its sender and time,
// or "尚未收到聊天消息", and the unread badge.
class TeamMessageCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 65;
    inline static const QString kIdentifier = QStringLiteral("TeamMessageCell");
    static TeamMessageCell *cellWithTableView(platform::TableView *tableView);

    explicit TeamMessageCell(QWidget *parent = nullptr);

    void setMessage(const KorvaIMMessagePtr &message);
    void setUnreadMsgCount(qint64 count);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *messageLabel() const { return m_messageLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *badgeLabel() const { return m_badgeLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_messageLabel;
    QPointer<QLabel> m_timeLabel;
    QPointer<QLabel> m_badgeLabel;
};
