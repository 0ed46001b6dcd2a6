/*
 * Adds a date label and an unread badge to the profile cell and places both after the base class
 * has laid out its own parts.
 */
#include "Messaging/Screens/Chat/Recent/RecentChatCell.h"

#include "Controls/Badges/BadgeView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

RecentChatCell::RecentChatCell(QWidget *parent) : ProfileTableViewCell(kReuseIdentifier, parent)
{
    platform::setBackgroundColor(this, Qt::white);
    m_date = new QLabel(contentView());
    m_date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_date->setStyleSheet(
        QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::SecondaryText)));
    m_badge = new BadgeView(contentView());
    m_badge->setText(QString());
}

void RecentChatCell::setBadgeText(const QString &text)
{
    m_badge->setText(text);
    // The badge is framed from its own size, so a new text needs a new layout.
    layoutSubviews();
}

void RecentChatCell::layoutSubviews()
{
    ProfileTableViewCell::layoutSubviews();
    const QRectF date(width() - 130, 5, 120, 24);
    m_date->setGeometry(date.toRect());
    m_date->raise();
    const QSizeF size = m_badge->frameSize();
    // In a cell 320 wide and 60 high the date ends at 310 and the badge is centred at 297, 42.
    const QPointF centre(date.right() - 13, height() * 0.5 + 12);
    m_badge->setFrame(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
    m_badge->raise();
}
