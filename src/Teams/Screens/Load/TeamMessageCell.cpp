/*
 * Draws one table row with a fixed title, the latest chat message, its time and an unread badge.
 * The constructor creates the four labels and fills in the placeholder; afterwards setMessage and
 * setUnreadMsgCount change the texts independently of each other. Positions are computed by hand
 * in layoutViews, which runs after construction, a resize or a new unread count.
 */
#include "Teams/Screens/Load/TeamMessageCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Services/Chat/Recent/RecentChatTexts.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"

#include <algorithm>
#include <QDateTime>
#include <QLabel>

namespace {

constexpr int kMessageCellInset = 15;
constexpr int kMessageCellBadgeSide = 18;

QLabel *messageCellLabel(QWidget *parent, double points, PaletteRole colour)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(points));
    // Chat text may contain markup characters; plain text shows them as typed instead of
    // interpreting them.
    label->setTextFormat(Qt::PlainText);
    // Clicks fall through the labels, so a tap on the text still reaches the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(label, Palette::color(colour));
    return label;
}

} // namespace

TeamMessageCell *TeamMessageCell::cellWithTableView(platform::TableView *tableView)
{
    // The cast gives null for an empty reuse queue as well as for a cell of another class; both
    // cases end in a new cell.
    if (auto *cell = qobject_cast<TeamMessageCell *>(tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    return new TeamMessageCell;
}

TeamMessageCell::TeamMessageCell(QWidget *parent) : platform::TableViewCell(Style::Default, kIdentifier, parent)
{
    setAccessoryType(AccessoryType::DisclosureIndicator);
    m_titleLabel = messageCellLabel(contentView(), 15, PaletteRole::Black);
    m_titleLabel->setObjectName(QStringLiteral("teamMessageTitle"));
    m_titleLabel->setText(KRLocalizedString(QStringLiteral("队伍消息")));
    m_messageLabel = messageCellLabel(contentView(), 13, PaletteRole::SecondaryText);
    m_messageLabel->setObjectName(QStringLiteral("teamMessageText"));
    m_timeLabel = messageCellLabel(contentView(), 12, PaletteRole::SecondaryText);
    m_timeLabel->setObjectName(QStringLiteral("teamMessageTime"));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_badgeLabel = messageCellLabel(contentView(), 11, PaletteRole::OnBrand);
    m_badgeLabel->setObjectName(QStringLiteral("teamMessageBadge"));
    m_badgeLabel->setAlignment(Qt::AlignCenter);
    m_badgeLabel->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: %3px;")
                                    .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::Danger))
                                    .arg(kMessageCellBadgeSide / 2));
    m_badgeLabel->hide();
    setMessage(nullptr);
    layoutViews();
}

void TeamMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    // Both branches set the message and the time, so a reused cell keeps nothing from its former
    // row.
    if (!message) {
        m_messageLabel->setText(KRLocalizedString(QStringLiteral("尚未收到聊天消息")));
        m_timeLabel->clear();
        return;
    }
    m_messageLabel->setText(RecentChatTexts::summary(*message));
    m_timeLabel->setText(RecentChatTexts::dateText(message->messageHeader().time, QDateTime::currentDateTime()));
}

void TeamMessageCell::setUnreadMsgCount(qint64 count)
{
    const QString text = RecentChatTexts::badgeText(count);
    m_badgeLabel->setText(text);
    m_badgeLabel->setVisible(!text.isEmpty());
    // The badge's width follows its text, so a new count needs a new layout.
    layoutViews();
}

void TeamMessageCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

void TeamMessageCell::layoutViews()
{
    const int w = contentView()->width();
    // Text plus 8 pixels, but at least as wide as high: a 22 pixel text gives 30, an 8 pixel text
    // gives 18, which the radius of 9 turns into a circle.
    const int badgeWidth = std::max(kMessageCellBadgeSide, m_badgeLabel->fontMetrics().horizontalAdvance(m_badgeLabel->text()) + 8);
    const int titleWidth = m_titleLabel->fontMetrics().horizontalAdvance(m_titleLabel->text());
    m_titleLabel->setGeometry(kMessageCellInset, 12, titleWidth, 20);
    m_badgeLabel->setGeometry(kMessageCellInset + titleWidth + 6, 13, badgeWidth, kMessageCellBadgeSide);
    m_timeLabel->setGeometry(w - 110, 12, 100, 20);
    // At a width of 320 the message gets 290; below 30 the width stops at 0 instead of going
    // negative.
    const int textWidth = std::max(0, w - 2 * kMessageCellInset);
    m_messageLabel->setGeometry(kMessageCellInset, 36, textWidth, 18);
}
