#pragma once

#include "Messaging/Kit/Chat/Cells/ProfileTableViewCell.h"

class BadgeView;
class QLabel;

// One conversation: the partner's avatar and name, the last message's summary, its date on
// the right and the unread badge under it.
class RecentChatCell : public ProfileTableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("userInfoCellRuseId");
    explicit RecentChatCell(QWidget *parent = nullptr);

    QLabel *dateLabel() const { return m_date; }
    BadgeView *badge() const { return m_badge; }
    void setBadgeText(const QString &text);
    void layoutSubviews() override;

private:
    QLabel *m_date = nullptr;
    BadgeView *m_badge = nullptr;
};
