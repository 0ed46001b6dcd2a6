#pragma once

#include "Controls/Menus/QXGridMenuView.h"

#include <QList>
#include <QWidget>

#include <functional>

// The grid at the bottom of a user's home header: the user's track, album and outing counts,
// each opening its list.
class QXUserMenuView : public QWidget, private QXGridMenuViewDelegate
{
    Q_OBJECT
public:
    enum Item : int { Tracks = 0, Albums = 1, Activities = 2 };

    explicit QXUserMenuView(QWidget *parent = nullptr);

    quint64 trackCount() const { return m_trackCount; }
    void setTrackCount(quint64 count);
    quint64 albumCount() const { return m_albumCount; }
    void setAlbumCount(quint64 count);
    quint64 activityCount() const { return m_activityCount; }
    void setActivityCount(quint64 count);

    QList<QXGridMenuItem> menuItems() const { return m_menuItems; }
    QXGridMenuView *gridMenuView() const { return m_grid; }

    // Called with the tapped item's index; nothing happens without one.
    std::function<void(int index)> actionBlock;
    // A tap on the item, as the grid reports it.
    void selectItem(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void didSelectedMenuAtIndex(QXGridMenuView *gridMenuView, qint64 index) override;
    void setDetail(int index, quint64 count);

    QXGridMenuView *m_grid = nullptr;
    QList<QXGridMenuItem> m_menuItems;
    quint64 m_trackCount = 0;
    quint64 m_albumCount = 0;
    quint64 m_activityCount = 0;
};
