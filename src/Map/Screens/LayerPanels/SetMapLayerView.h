#pragma once

#include "Controls/Style/KitFonts.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/TableView.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AKSwitchCellData;
class HorizontalPageCollectionView;
class KRMapView;
namespace platform {
class ViewController;
}

// The map layer panel that slides in from the left: a paged grid of the map sources and four
// switch rows for the interest points on every map, contours, road networks and the distance
// radar, each row also leading to the screen that manages that data. Built anew each time it
// opens, with the counts of that moment.
class SetMapLayerView : public QWidget,
                        private platform::TableViewDataSource,
                        private platform::TableViewDelegate,
                        private platform::CollectionViewDataSource,
                        private platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 55;
    static constexpr double kDetailFontSize = KitStyle::fontSize(FontRole::Caption);
    static constexpr double kHeaderHeight = 40;
    enum Row { InterestRow = 0, ContourRow = 1, RoadRow = 2, RadarRow = 3 };
    static constexpr int kRoadTipsTag = 100;
    static constexpr int kRoadZoomLevel = 11;

    explicit SetMapLayerView(const QRectF &frame, QWidget *parent = nullptr);
    ~SetMapLayerView() override;

    KRMapView *mapView() const { return m_mapView; }
    void setMapView(KRMapView *mapView);
    platform::ViewController *belongVc() const { return m_belongVc; }
    void setBelongVc(platform::ViewController *viewController) { m_belongVc = viewController; }
    std::function<void()> rightBtnActionBlock() const { return m_rightBtnActionBlock; }
    void setRightBtnActionBlock(std::function<void()> block) { m_rightBtnActionBlock = std::move(block); }

    QList<KRMapSourcePtr> mapSourceArray() const;
    void setSelMapSource(const KRMapSourcePtr &source);
    QList<qint64> selectedIds() const;
    void setPointsNeedReload(bool reload);

    void roadTipsButtonClick();
    void rightBtnClick();

    // The grid's cell count and what a cell shows, for n sources.
    static int cellCountForSourceCount(int sources);
    static bool isMoreCellIndex(int index) { return (index + 1) % 9 == 0; }
    static int sourceIndexForCell(int index) { return index - index / 9; }
    // Header height above the rows for a panel width: the grid's height G plus 60.
    static double gridHeightForWidth(double width);

    platform::TableView *tableView() const { return m_tableView; }
    HorizontalPageCollectionView *collectionView() const { return m_collectionView; }
    QAbstractButton *sourceManagerButton() const { return m_rightButton; }
    const QList<std::shared_ptr<AKSwitchCellData>> &overlayRows() const { return m_rows; }

private:
    // Table.
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // Grid.
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                  const platform::IndexPath &indexPath) override;

    void buildHeader(double width);
    void buildRows();
    void switchChanged(int row, bool on);
    void closePanel();
    void openInterestPointChooser();
    void pushDataScreen(int row);

    QPointer<KRMapView> m_mapView;
    QPointer<platform::ViewController> m_belongVc;
    std::function<void()> m_rightBtnActionBlock;
    platform::TableView *m_tableView = nullptr;
    HorizontalPageCollectionView *m_collectionView = nullptr;
    QPointer<QAbstractButton> m_rightButton;
    QList<std::shared_ptr<AKSwitchCellData>> m_rows;
    InterestPointList m_commonPoints;
    qint64 m_interestCount = 0;
    qint64 m_contourBlocks = 0;
    qint64 m_roadBlocks = 0;
};
