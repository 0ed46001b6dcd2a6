/*
 * Toggles a small dot by moving a single BadgeView in and out of the content view.
 */
#include "Controls/Cells/QXTableViewCell.h"

#include "Platform/UI/ViewUtilities.h"

QXTableViewCell::QXTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
}

void QXTableViewCell::setShowBadge(bool show)
{
    m_showBadge = show;
    if (!show) {
        if (m_badgeView) {
            // Kept for the next time, out of the content view.
            m_badgeView->setParent(this);
            m_badgeView->hide();
        }
        return;
    }
    if (!m_badgeView) {
        auto *dot = new BadgeView(this);
        dot->setText(QStringLiteral(""));
        // The place is worked out once, from the default window width and not the row's: at 375
        // wide, a row with an accessory gets its dot at x 334. The accessory therefore has to be
        // set before the first show.
        const int screen = platform::kDefaultWindowSize.width();
        const bool accessory = accessoryType() != AccessoryType::None || accessoryView();
        const int x = accessory ? screen - 36 - 5 : screen - 5;
        dot->setFrame(QRectF(x, (height() - 6) / 2, 6, 6));
        m_badgeView = dot;
    }
    if (m_badgeView->parentWidget() != contentView()) {
        const QRect frame = m_badgeView->geometry();
        m_badgeView->setParent(contentView());
        m_badgeView->setGeometry(frame);
    }
    // Changing the parent hides a widget, so it has to be shown again.
    m_badgeView->show();
    m_badgeView->raise();
}
