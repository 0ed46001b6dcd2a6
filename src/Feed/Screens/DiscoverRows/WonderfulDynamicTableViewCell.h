#pragma once

#include "Feed/Screens/DiscoverRows/WonderfulDynamicCollectionViewCell.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

#include <functional>

namespace platform {
class TableView;
}

// The discover page's row of featured posts: all of them in a grid of two columns that never
// scrolls on its own, the row growing with the number of posts. It reports the post selected
// (a tap on its text) and the files of a picture tapped.
class WonderfulDynamicTableViewCell : public platform::TableViewCell,
                                      private platform::CollectionViewDataSource,
                                      private platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("WonderfulDynamicTableViewCell");
    static inline const QString kItemReuseIdentifier = QStringLiteral("collectionViewCellId");
    using SelectBlock = std::function<void(WonderfulDynamicTableViewCell *row, const DynamicBaseInfoPtr &dynamic)>;
    using FileBlock = WonderfulDynamicCollectionViewCell::FileBlock;

    // A reused row of the table, else a new one as wide as the table.
    static WonderfulDynamicTableViewCell *cellWithTableView(platform::TableView *tableView);
    WonderfulDynamicTableViewCell(const QString &reuseIdentifier, double width, QWidget *parent = nullptr);
    ~WonderfulDynamicTableViewCell() override;

    static QSizeF itemSizeWithCellWidth(double width);
    // The row's height for these posts at this width (what the host's table asks).
    static double cellHeightWithDynamics(const QList<DynamicBaseInfoPtr> &dynamics, double width);

    const QList<DynamicBaseInfoPtr> &dynamics() const { return m_dynamics; }
    // Sizes the row and the grid for the posts at the row's width and reloads the grid.
    void setDynamics(const QList<DynamicBaseInfoPtr> &dynamics);
    void setDidSelectDynamic(SelectBlock block) { m_didSelectDynamic = std::move(block); }
    void setDidClickFileBlock(FileBlock block) { m_didClickFileBlock = std::move(block); }

    platform::CollectionView *collectionView() const { return m_collectionView; }

private:
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

    QList<DynamicBaseInfoPtr> m_dynamics;
    SelectBlock m_didSelectDynamic;
    FileBlock m_didClickFileBlock;
    QPointer<platform::CollectionView> m_collectionView;
};
