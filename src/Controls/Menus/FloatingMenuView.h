#pragma once

#include "Controls/Menus/FloatingMenuItem.h"
#include "Platform/UI/TableView.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QXPopupBackdrop;
class FloatingMenuView;

// Both optional: the defaults do nothing.
class FloatingMenuViewDelegate
{
public:
    virtual ~FloatingMenuViewDelegate() = default;
    virtual void didSelecteIndex(FloatingMenuView *menu, qint64 index) {}
    virtual void menuViewBackDidClicked(FloatingMenuView *menu) {}
};

// The up-pointing triangle above the floating menu's list.
class FloatingMenuPointer : public QWidget
{
    Q_OBJECT
public:
    explicit FloatingMenuPointer(QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::white;
};

// The drop-down "more" menu: a small rounded list of rows hanging under a bar button, with a
// pointer above it, over a faint backdrop. A tap on a row closes it and tells the delegate the
// row's index; a tap anywhere else closes it and says the backdrop was tapped. A menu is shown
// once: hiding removes it, and it is deleted on the next turn of the event loop (hold it by
// QPointer).
class FloatingMenuView : public QWidget, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kDuration = 0.25;
    static constexpr double kBackdropAlpha = 0.1;
    static constexpr double kRowHeight = 44;
    static constexpr double kPointerHeight = 8;
    static constexpr double kPointerWidth = 16;

    explicit FloatingMenuView(QWidget *parent = nullptr);
    ~FloatingMenuView() override;

    QList<FloatingMenuItem> menuItems() const { return m_menuItems; }
    void setMenuItems(const QList<FloatingMenuItem> &items);
    // The list's width and set height (QWidget's own width and height are the container's).
    float menuWidth() const { return m_width; }
    void setMenuWidth(float width);
    float menuHeight() const { return m_height; }
    // Sets the list's height directly; a later change of the items sizes it again.
    void setMenuHeight(float height);
    unsigned maxDisplayCount() const { return m_maxDisplayCount; }
    void setMaxDisplayCount(unsigned count);
    float percentOfTriangle() const { return m_percentOfTriangle; }
    void setPercentOfTriangle(float percent) { m_percentOfTriangle = percent; }
    QColor bkColor() const { return m_bkColor; }
    void setBkColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QFont textFont() const { return m_textFont; }
    void setTextFont(const QFont &font);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);
    // Not owned; clear it before it goes away.
    FloatingMenuViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(FloatingMenuViewDelegate *delegate) { m_delegate = delegate; }

    QXPopupBackdrop *backgroundView() const { return m_backgroundView; }
    QWidget *containerView() const { return m_containerView; }
    platform::TableView *tableView() const { return m_tableView; }
    FloatingMenuPointer *triangleView() const { return m_triangleView; }
    double containerAlpha() const { return m_containerAlpha; }

    void showInWindowAtPoint(const QPointF &point);
    // point: the top-left corner of the block, pointer included, in the container's coordinates.
    void showInView(QWidget *container, const QPointF &point);
    void hideAnimated(bool animated) { hideWithAnimated(animated, {}); }
    // The block is called with true once the menu is removed.
    void hideWithAnimated(bool animated, std::function<void(bool finished)> completionBlock);
    void hiddenTriangleView();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void resizeList();
    void setListSize(double width, double height);
    void setContainerAlpha(double alpha);
    void backgroundTapped();

    QXPopupBackdrop *m_backgroundView = nullptr;
    QWidget *m_containerView = nullptr;
    QGraphicsOpacityEffect *m_containerOpacity = nullptr;
    platform::TableView *m_tableView = nullptr;
    FloatingMenuPointer *m_triangleView = nullptr;
    double m_containerAlpha = 0;

    QList<FloatingMenuItem> m_menuItems;
    float m_width = 0;
    float m_height = 0;
    unsigned m_maxDisplayCount = 5;
    float m_percentOfTriangle = 0.8f;
    QColor m_bkColor = Qt::white;
    QColor m_textColor;
    QFont m_textFont;
    QColor m_separatorColor;
    FloatingMenuViewDelegate *m_delegate = nullptr;
    bool m_hiding = false;
};
