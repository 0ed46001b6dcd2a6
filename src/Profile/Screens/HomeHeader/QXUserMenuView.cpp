/*
 * Wraps a three-item grid menu and feeds it the user's counts. The count setters store the number
 * and pass it to setDetail(), which rewrites one item and refreshes the grid, while taps come back
 * through the delegate method to selectItem() and on to actionBlock.
 */
#include "Profile/Screens/HomeHeader/QXUserMenuView.h"

#include "Platform/Foundation/Localization.h"

namespace {

using platform::keytext::text;

QXGridMenuItem userMenuItem(const char *title, const char *icon)
{
    QXGridMenuItem item;
    item.title = text(title);
    item.icon = QString::fromLatin1(icon);
    item.isAligmentCenterY = true;
    return item;
}

} // namespace

QXUserMenuView::QXUserMenuView(QWidget *parent)
    : QWidget(parent)
{
    // The order must match the Item enum: setDetail() uses those values as list positions, and
    // actionBlock receives the same numbers.
    m_menuItems = {userMenuItem("轨迹", "my_Track_icon"), userMenuItem("专辑", "album-menu"),
                   userMenuItem("活动", "active-menu")};
    m_grid = new QXGridMenuView(this);
    m_grid->setLineShow(true);
    m_grid->setDelegate(this);
    m_grid->setMenuItems(m_menuItems);
}

void QXUserMenuView::setTrackCount(quint64 count)
{
    m_trackCount = count;
    setDetail(Tracks, count);
}

void QXUserMenuView::setAlbumCount(quint64 count)
{
    m_albumCount = count;
    setDetail(Albums, count);
}

void QXUserMenuView::setActivityCount(quint64 count)
{
    m_activityCount = count;
    setDetail(Activities, count);
}

void QXUserMenuView::setDetail(int index, quint64 count)
{
    m_menuItems[index].detailText = QString::number(count);
    // The changed text sits in this view's list, so the list is handed to the grid again before
    // the reload.
    m_grid->setMenuItems(m_menuItems);
    m_grid->reloadData();
}

void QXUserMenuView::selectItem(int index)
{
    if (actionBlock)
        actionBlock(index);
}

void QXUserMenuView::didSelectedMenuAtIndex(QXGridMenuView *, qint64 index)
{
    selectItem(int(index));
}

void QXUserMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(rect());
}
