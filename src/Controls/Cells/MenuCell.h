#pragma once

#include "Controls/Cells/MenuCellView.h"
#include "Controls/Cells/ShadowView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointF>
#include <QPointer>

#include <limits>
#include <optional>

namespace platform {
class PanGestureRecognizer;
}

// The owning screen of swipe-menu rows. Only tableView is required; a screen that does not
// answer canShowMenuAtIndexPath or menuItemsAtIndexPath gets no menu.
class MenuCellDelegate
{
public:
    virtual ~MenuCellDelegate() = default;
    virtual platform::TableView *tableView() = 0;
    virtual bool canShowMenuAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
    {
        return false;
    }
    virtual std::optional<QList<MenuCellItem>> menuItemsAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
    {
        return std::nullopt;
    }
    virtual void didSelectMenuAtIndex(platform::TableView *tableView, quint64 index,
                                      const platform::IndexPath &indexPath)
    {
    }
};

// A row whose content slides left under the finger to uncover a strip of text buttons. While
// the menu is open a cover over the whole table takes every touch: a tap on a button picks it,
// any other touch closes the menu.
class MenuCell : public platform::TableViewCell, public ShadowViewDelegate
{
    Q_OBJECT
public:
    static constexpr quint64 kNotFound = quint64(std::numeric_limits<qint64>::max());
    // A release at least this fast to the left opens the menu however short the drag.
    static constexpr double kOpenVelocity = -20;

    MenuCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~MenuCell() override;

    MenuCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(MenuCellDelegate *delegate) { m_delegate = delegate; }
    platform::TableView *tableView() const;

    platform::PanGestureRecognizer *panGestureRecognizer();
    MenuCellView *menuCellView() const { return m_menuCellView; }
    ShadowView *shadowView() const { return m_shadowView; }
    QPointF originalCenter() const { return m_originalCenter; }
    float currentX() const { return m_currentX; }

    void showMenuView();
    void hideMenuView();
    void reset();
    void willTransitionToRight();
    void addShadowView();
    void didShowMenuView();
    void didHideMenuView();
    quint64 indexOfSelectedButtonAtTouchPoint(const QPointF &point) const;

    bool canDismissForTouchPoint(const QPointF &point) override;
    void dismissAtTouchPoint(const QPointF &point, bool isTouchEnd) override;

    void layoutSubviews() override;

private:
    void swipeInit();
    bool shouldBeginPan();
    void panGestureRecognizerHandler(platform::PanGestureRecognizer &recognizer);
    std::optional<platform::IndexPath> indexPath() const;
    void setContentCenterX(double x);
    double contentCenterX() const;

    MenuCellDelegate *m_delegate = nullptr;
    platform::PanGestureRecognizer *m_panGestureRecognizer = nullptr;
    MenuCellView *m_menuCellView = nullptr;
    QPointer<ShadowView> m_shadowView;
    QPointF m_originalCenter;
    float m_currentX = 0;
};
