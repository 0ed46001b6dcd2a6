#pragma once

#include "Controls/Menus/QXGridMenuItem.h"
#include "Platform/UI/CollectionView.h"

#include <QList>
#include <QWidget>

class QXGridMenuView;

class QXGridMenuViewDelegate
{
public:
    virtual ~QXGridMenuViewDelegate() = default;
    virtual void didSelectedMenuAtIndex(QXGridMenuView *gridMenuView, qint64 index) {}
};

// A fixed grid of icon-over-title cells that shares the whole view evenly among its rows and
// columns, with optional thin lines between the cells.
class QXGridMenuView : public QWidget,
                       private platform::CollectionViewDataSource,
                       private platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kLineTagBase = 1000;

    explicit QXGridMenuView(QWidget *parent = nullptr);
    QXGridMenuView(const QRectF &frame, QWidget *parent = nullptr);

    platform::CollectionView *collectionView() const { return m_collectionView; }

    const QList<QXGridMenuItem> &menuItems() const { return m_menuItems; }
    void setMenuItems(const QList<QXGridMenuItem> &items);
    quint64 columnCount() const { return m_columnCount; }
    // At least one column.
    void setColumnCount(quint64 count);
    quint64 numberOfLine() const { return m_numberOfLine; }
    bool lineShow() const { return m_lineShow; }
    void setLineShow(bool show);

    QXGridMenuViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXGridMenuViewDelegate *delegate) { m_delegate = delegate; }

    // Reloads on the main thread, from wherever it is called.
    void reloadData();

    // The separator line of that index, if it is in place.
    QWidget *lineWithIndex(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void init();
    void updateUI();
    void layoutSubviews();
    void addLines();
    void removeLines();
    void placeLines();
    int verticalLineCount() const;
    int horizontalLineCount() const;

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView,
                                  const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                  const platform::IndexPath &indexPath) override;

    platform::CollectionView *m_collectionView = nullptr;
    QList<QXGridMenuItem> m_menuItems;
    quint64 m_columnCount = 3;
    quint64 m_numberOfLine = 1;
    bool m_lineShow = false;
    // How many lines of each kind were added, so that removing takes the same ones away.
    int m_addedLines = 0;
    QXGridMenuViewDelegate *m_delegate = nullptr;
};
