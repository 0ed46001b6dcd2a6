/*
 * Builds three equal counter buttons with two thin separators and reports clicks to a delegate by
 * index. The friend and team counters show plain text, the message counter a badge. Each setter
 * keeps the raw number and passes its formatted text to the matching button.
 */
#include "Profile/Screens/MeViews/QXCountMenuView.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/Logic/Me/MeHeaderLogic.h"

QXCountMenuView::QXCountMenuView(QWidget *parent)
    : QWidget(parent)
{
    static const char *const kPrompts[3] = {"好友", "队伍", "消息"};
    for (int i = 0; i < 3; ++i) {
        auto *item = new CountItemView(this);
        item->setPrompt(KRLocalizedString(QString::fromUtf8(kPrompts[i])));
        // The message item starts with a null text, which hides its badge, while the other two
        // start with the text for 0.
        item->setIsBadge(i == MessageIndex);
        item->setText(i == MessageIndex ? QString() : MeHeaderLogic::countText(0));
        // The index is captured by value, so each button keeps its own after the loop ends.
        connect(item, &QAbstractButton::clicked, this, [this, i] {
            if (m_delegate)
                m_delegate->countMenuViewDidSelectedWithIndex(this, i);
        });
        m_items[i] = item;
    }
    for (QWidget *&separator : m_separators) {
        separator = new QWidget(this);
        separator->setAttribute(Qt::WA_StyledBackground);
        separator->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::BrandPale)));
    }
}

CountItemView *QXCountMenuView::itemView(Index index) const
{
    // An index outside the range is clamped: -1 gives the first item and 5 the last.
    return m_items[qBound(0, int(index), 2)];
}

void QXCountMenuView::setCountOfFriend(quint64 count)
{
    m_countOfFriend = count;
    m_items[FriendIndex]->setText(MeHeaderLogic::countText(qint64(count)));
}

void QXCountMenuView::setCountOfTeam(quint64 count)
{
    m_countOfTeam = count;
    m_items[TeamIndex]->setText(MeHeaderLogic::countText(qint64(count)));
}

void QXCountMenuView::setCountOfMessage(quint64 count)
{
    m_countOfMessage = count;
    m_items[MessageIndex]->setText(MeHeaderLogic::messageCountText(qint64(count)));
}

void QXCountMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QXCountMenuView::layoutSubviews()
{
    const float w = float(width());
    const float h = float(height());
    const float third = w / 3;
    for (int i = 0; i < 3; ++i)
        m_items[i]->setGeometry(QRectF(third * float(i), 14, third, h - 14).toRect());
    // Centres the 12 pixel line in the area below the 14 pixel top margin. At a height of 64, y is
    // 38 / 2 + 14 = 33.
    const float y = (h - 14 - 12) / 2 + 14;
    // toAlignedRect widens 0.6 to whole pixels, so the separator does not vanish.
    m_separators[0]->setGeometry(QRectF(third, y, 0.6, 12).toAlignedRect());
    m_separators[1]->setGeometry(QRectF(2 * third, y, 0.6, 12).toAlignedRect());
}
