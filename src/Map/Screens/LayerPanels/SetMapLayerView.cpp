/*
 * Builds the layer panel: a table whose header holds a paged grid of map sources and whose four
 * rows switch interest points, contours, road network and radar. The view is data source and
 * delegate to both table and grid. Picking a source sets it on the attached map or makes it the
 * shared default; flipping a row writes its setting, reloads the row and, except for the radar,
 * updates annotations or posts a notification. Tapping one of the first three rows closes the
 * panel and opens a further screen from m_belongVc. Counts and points are read once, in the
 * constructor.
 */
#include "Map/Screens/LayerPanels/SetMapLayerView.h"

#include "Controls/Cells/AKLabelAppearence.h"
#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Collections/HorizontalPageFlowLayout.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/CommonPopView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Core/Setting/UserDefaultsHelper.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Screens/LayerPanels/LayerPanelAlerts.h"
#include "Map/Screens/LayerPanels/SetMapLayerCell.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Screens/TerrainViews/ContourLIstViewController.h"
#include "Map/Screens/TerrainViews/RoadViewController.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Points/PointsRoutes.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

const QColor kGrey = Palette::color(PaletteRole::SecondaryTextGrey);

// The fading shadow along the top of the panel, under the status bar.
class TopGradient : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Palette::color(PaletteRole::Dimming));
        gradient.setColorAt(1, Palette::color(PaletteRole::Clear));
        p.fillRect(rect(), gradient);
    }
};

// The same version test as in InterestContourView::isShowRoadRedDot; the two must agree, or
// opening the road screen would not retire the strip's dot.
bool versionOffersRoadDot()
{
    return SettingManager::defaultManager().version().startsWith(QStringLiteral("5.1"));
}

} // namespace

SetMapLayerView::SetMapLayerView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame.toRect());
    setAutoFillBackground(true);
    // What the rows tell and re-apply is what holds now, while the panel is up.
    KDInterestedPointManager &points = KDInterestedPointManager::sharedManager();
    // This list is what setPointsNeedReload takes off and puts back, and what the chooser starts
    // from.
    m_commonPoints = points.getCommonInterestPoint();
    m_interestCount = points.numCommonInterestPoint();
    // Adds the counts of two managers, so 10 area blocks and 2 region files are shown as 12.
    m_contourBlocks = ContourDownProviderDataManager::manager()->getAreaBlockNum()
                      + ContourRegionFileInfoDataManager::manager()->countOfContourRegionFileInfo();
    auto roads = RoadDownloadProviderDataManager::manager();
    m_roadBlocks = roads->countOfCacheProvider() + roads->countOfAreaNumOfShoudongDownload();

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(rect());
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setSectionHeaderHeight(kHeaderHeight);
    // Needs the counts read above, which it formats into the row details. The table's data source
    // is attached only after rows and header are built, so its first questions find m_rows filled.
    buildRows();
    buildHeader(frame.width());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
}

// The table is a child and is deleted by the QWidget destructor, after this class's own members
// are gone. Cutting the pointers back to this view keeps table and grid from calling into it by
// then.
SetMapLayerView::~SetMapLayerView()
{
    m_tableView->setDataSource(nullptr);
    m_tableView->setTableDelegate(nullptr);
    m_collectionView->setDataSource(nullptr);
    m_collectionView->setCollectionDelegate(nullptr);
}

// The height grows with the width by 12 to 21 after 41 is taken off, plus a fixed 100: a width of
// 375 gives 334 * 12 / 21 + 100, about 290.9.
double SetMapLayerView::gridHeightForWidth(double width)
{
    return (width - 41) * 12 / 21 + 100;
}

// Turns a number of sources into a number of grid cells: 8 sources need 8 cells, 9 need 10, 16
// need 17 and 17 need 19. No sources means no cells.
int SetMapLayerView::cellCountForSourceCount(int sources)
{
    if (sources <= 0)
        return 0;
    // Every full page of eight sources but the last gets a "more" cell as its ninth.
    int cells = sources + sources / 8;
    // With an exact multiple of eight the last page is full but nothing follows it, so the "more"
    // cell counted for it is taken off again.
    if (sources % 8 == 0)
        --cells;
    return cells;
}

// Creates the table header: a strip 60 high for title and button, with the grid of height g below
// it. The table must exist already, since the header is handed to it at the end.
void SetMapLayerView::buildHeader(double width)
{
    const double g = gridHeightForWidth(width);
    auto *header = new QWidget;
    header->resize(int(width), int(g + 60));
    auto *gradient = new TopGradient(header);
    const double screenWidth = parentWidget() ? parentWidget()->width() : std::max(width, 375.0);
    gradient->setGeometry(0, 0, int(std::max(screenWidth, width)), 25);
    // The gradient is decoration, so touches pass through it.
    gradient->setAttribute(Qt::WA_TransparentForMouseEvents);

    QLabel *title = KitText::makeLabel(header, {.font = KitStyle::font(FontRole::Body), .color = kGrey,
                                                .colouring = KitText::Colouring::ClearStyleSheet},
                                       KRLocalizedString(QStringLiteral("基础地图")));
    title->setGeometry(10, 20, 150, 40);

    auto *manager = new MapItemButton(header);
    manager->setGeometry(int(width - 40), 20, 40, 40);
    manager->setBackgroundImage(QStringLiteral("setMapLayerIcon"), MapItemButton::Normal);
    connect(manager, &QAbstractButton::clicked, this, &SetMapLayerView::rightBtnClick);
    m_rightButton = manager;

    // Nine cells fill a page, three by three. Rounding down keeps them inside the space: at a
    // width of 375 a cell is 111 by 83, and three columns take 333 of the 335 left.
    const QSizeF item(std::floor((width - 40) / 3), std::floor((g - 40) / 3));
    m_collectionView = new HorizontalPageCollectionView(item, header);
    m_collectionView->setGeometry(QRectF(0, 60, width, g).toRect());
    m_collectionView->setAutoFillBackground(true);
    QPalette palette = m_collectionView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_collectionView->setPalette(palette);
    // Paging makes the grid rest on whole pages, which matches the full-width step a "more" cell
    // takes.
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->registerClass(SetMapLayerCell::kReuseIdentifier, [] { return new SetMapLayerCell; });
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
    m_tableView->setTableHeaderView(header);
}

// Creates the data objects behind the four rows, with switch states taken from the settings. The
// order of specs must match the row constants, because the loop index is passed to switchChanged
// as the row.
void SetMapLayerView::buildRows()
{
    SettingManager &settings = SettingManager::defaultManager();
    struct Spec
    {
        QString title, detail, on, off;
        bool isOn;
    };
    const Spec specs[] = {
        {QStringLiteral("兴趣点"),
         KRLocalizedString(QStringLiteral("%ld个")).replace(QStringLiteral("%ld"), QString::number(m_interestCount)),
         QStringLiteral("add_interest_icon_sle"), QStringLiteral("add_interest_icon_nor"),
         settings.shouldDisplayCommonInterestPoints()},
        {QStringLiteral("等高线数据"),
         KRLocalizedString(QStringLiteral("%ld区块离线可用")).replace(QStringLiteral("%ld"), QString::number(m_contourBlocks)),
         QStringLiteral("add_contour_icon_sle"), QStringLiteral("add_contour_icon_nor"), settings.shouldDisplayContours()},
        {QStringLiteral("路网数据"),
         KRLocalizedString(QStringLiteral("%ld区块离线可用")).replace(QStringLiteral("%ld"), QString::number(m_roadBlocks)),
         QStringLiteral("add_road_icon_sle"), QStringLiteral("add_road_icon_nor"), settings.shouldDisplayRoadNetwork()},
        {QStringLiteral("距离雷达"), KRLocalizedString(QStringLiteral("圆环最小间距随比例尺变化")),
         QStringLiteral("setMapLayer_radar_sel"), QStringLiteral("setMapLayer_radar_nor"), settings.shouldDisplayRadar()},
    };
    for (int row = 0; row < 4; ++row) {
        const Spec &spec = specs[row];
        auto data = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(KRLocalizedString(spec.title), spec.detail,
                                                                             3, 0);
        data->height = kRowHeight;
        // The rows are fixed at one title line over one detail line; a wrapped detail would
        // be cut by the row below, so it stays on one line in a font small enough to fit.
        data->detailAppearence = AKLabelAppearence::defaultDetailAppearence()->copy();
        // The changes go to this row's copy, leaving the default appearance as it was.
        data->detailAppearence->numberOfLine = 1;
        data->detailAppearence->font = TextSizing::systemFontOfSize(kDetailFontSize);
        data->on = spec.isOn;
        data->image = Icons::imageForName(spec.isOn ? spec.on : spec.off, 30, 1);
        data->key = spec.isOn ? spec.on : spec.off;
        // The radar row leads nowhere, so it shows no selection.
        data->selectionStyle = row == RadarRow ? 0 : 3;
        // Copied because specs is gone once this method returns, while the block runs later, on a
        // flip of the switch.
        const QString on = spec.on, off = spec.off;
        // Image and key change before switchChanged is called, because that call reloads the row
        // from this same data.
        data->valueChangedBlock = [this, row, on, off](AKSwitchCellData &cell) {
            cell.image = Icons::imageForName(cell.on ? on : off, 30, 1);
            cell.key = cell.on ? on : off;
            switchChanged(row, cell.on);
        };
        m_rows.append(data);
    }
}

// Stores the new state before anything else is told, since setPointsNeedReload reads the setting
// back to decide whether to add points. An unknown row returns before the reload, and the radar
// row ends after it.
void SetMapLayerView::switchChanged(int row, bool on)
{
    SettingManager &settings = SettingManager::defaultManager();
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    switch (row) {
    case InterestRow:
        settings.setShouldDisplayCommonInterestPoints(on);
        break;
    case ContourRow:
        settings.setShouldDisplayContours(on);
        break;
    case RoadRow:
        settings.setShouldDisplayRoadNetwork(on);
        break;
    case RadarRow:
        settings.setShouldDisplayRadar(on);
        break;
    default:
        return;
    }
    m_tableView->reloadRowsAtIndexPaths({platform::IndexPath{0, row}});
    if (row == InterestRow)
        setPointsNeedReload(true);
    else if (row == ContourRow)
        center.post(kDisplayContoursSettingChanged);
    else if (row == RoadRow)
        center.post(kDisplayRoadNetworkSettingChanged);
}

// The map decides which sources are listed and which one is marked, so the grid is reloaded on
// each change. Null is accepted and means the shared map data is used instead. The manager button
// is hidden while the map is limited to downloadable sources.
void SetMapLayerView::setMapView(KRMapView *mapView)
{
    m_mapView = mapView;
    m_collectionView->reloadData();
    if (m_rightButton)
        m_rightButton->setHidden(mapView && mapView->isJustShowCanDownloadMapType());
}

// Filters the manager's sources afresh on each call and keeps their order. Count, cells and taps
// all go through this list, so their indexes agree as long as the sources and the map's mode stay
// the same between calls.
QList<KRMapSourcePtr> SetMapLayerView::mapSourceArray() const
{
    QList<KRMapSourcePtr> sources;
    const bool downloadableOnly = m_mapView && m_mapView->isJustShowCanDownloadMapType();
    for (const KRMapSourcePtr &source : KRMapSourceManager::defaultManager().allMapSources()) {
        // The platform's own built-ins have no tiles here (the map leaves them out too).
        if (!KRMapView::isSelectableMapSource(source.get()))
            continue;
        // With a map limited to downloadable sources, one without a tile template is left out.
        if (downloadableOnly && source->tileUrlTemplate().isEmpty())
            continue;
        sources.append(source);
    }
    return sources;
}

// A map that ignores the common type gets the source directly, and the stored default stays as it
// is. Otherwise the uuid is saved as the default and the source goes into the shared map data. A
// null source is ignored.
void SetMapLayerView::setSelMapSource(const KRMapSourcePtr &source)
{
    if (!source)
        return;
    if (m_mapView && m_mapView->ignoreCommonMapType()) {
        m_mapView->setMapSource(source);
        return;
    }
    SettingManager::defaultManager().setDefaultMapSourceId(source->uuid());
    KRMapViewData::sharedInstance().setMapSource(source);
}

QList<qint64> SetMapLayerView::selectedIds() const
{
    QList<qint64> ids;
    for (const InterestPointDataPtr &point : m_commonPoints)
        ids.append(point->interestPointID());
    return ids;
}

// Takes the panel's points off first and puts them back only if the setting is on. Without the
// removal, a repeated call could add the same points twice. Passing false does nothing.
void SetMapLayerView::setPointsNeedReload(bool reload)
{
    if (!reload)
        return;
    KRMapViewData::removeInterestPointsFromCommonAnnotationsWithIds(selectedIds());
    if (SettingManager::defaultManager().shouldDisplayCommonInterestPoints())
        KRMapViewData::addInterestPointsToCommonAnnotations(m_commonPoints);
}

void SetMapLayerView::roadTipsButtonClick()
{
    LayerPanelAlerts::showRoadTips();
}

void SetMapLayerView::rightBtnClick()
{
    if (m_rightBtnActionBlock)
        m_rightBtnActionBlock();
}

// Climbs from the parent upwards to the nearest CommonPopView and dismisses it; a panel that sits
// in no such view stays open.
void SetMapLayerView::closePanel()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *pop = qobject_cast<CommonPopView *>(w)) {
            pop->dismissViewWithCompleteActionBlock({});
            return;
        }
    }
}

// ---- table

int SetMapLayerView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_rows.size());
}

platform::TableViewCell *SetMapLayerView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = m_rows.at(indexPath.row)->cellForDataInTableView(tableView);
    // Only the road row carries the tips button; a reused cell of another row loses it.
    QAbstractButton *tips = nullptr;
    // Looks at direct children only, so buttons nested deeper in the cell's own controls are not
    // considered.
    for (QAbstractButton *button : cell->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        if (button->property("tag").toInt() == kRoadTipsTag)
            tips = button;
    // A reused road cell may still have its button, and a second one would be stacked on top of
    // it.
    if (indexPath.row == RoadRow && !tips) {
        auto *button = new MapItemButton(cell);
        button->setProperty("tag", kRoadTipsTag);
        button->setGeometry(36, 3, 20, 20);
        button->setBackgroundImage(QStringLiteral("road_Net_tips"), MapItemButton::Normal);
        connect(button, &QAbstractButton::clicked, this, &SetMapLayerView::roadTipsButtonClick);
        button->show();
    } else if (indexPath.row != RoadRow && tips) {
        delete tips;
    }
    return cell;
}

double SetMapLayerView::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return kRowHeight;
}

double SetMapLayerView::heightForHeaderInSection(platform::TableView *, int)
{
    return kHeaderHeight;
}

QWidget *SetMapLayerView::viewForHeaderInSection(platform::TableView *, int)
{
    auto *header = new QWidget;
    header->resize(width(), int(kHeaderHeight));
    QLabel *label = KitText::makeLabel(header, {.font = KitStyle::font(FontRole::Body), .color = kGrey,
                                                .colouring = KitText::Colouring::ClearStyleSheet},
                                       KRLocalizedString(QStringLiteral("数据叠加")));
    label->setGeometry(10, 0, width() - 20, int(kHeaderHeight));
    return header;
}

// The row is deselected at once so that its highlight does not stay. The panel closes before the
// next screen opens, yet the calls after closePanel still read members, so the dismissal must not
// delete this view on the spot. The radar row ends in the default case.
void SetMapLayerView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
    case InterestRow:
        closePanel();
        openInterestPointChooser();
        break;
    case ContourRow:
    case RoadRow:
        closePanel();
        pushDataScreen(indexPath.row);
        break;
    default:
        break;
    }
}

// Opens the multiple-choice list of points with those read at construction already ticked. Without
// a controller to open it from, nothing happens.
void SetMapLayerView::openInterestPointChooser()
{
    if (!m_belongVc)
        return;
    // Confirming the chooser decides which points every map shows; nothing else follows here.
    PointChoiceRequest request;
    request.multiple = true;
    request.grouped = true;
    request.showOnMaps = true;
    request.selectedIds = selectedIds();
    PointsRoutes::shared().choosePoints(m_belongVc, request, [](const std::optional<InterestPointList> &) {});
}

// Expects ContourRow or RoadRow; any value but ContourRow opens the road screen.
void SetMapLayerView::pushDataScreen(int row)
{
    platform::NavigationController *navigation = m_belongVc ? m_belongVc->navigationController() : nullptr;
    // Sets the flag that InterestContourView::isShowRoadRedDot reads, so the strip drops its dot
    // at its next layout. This happens before the navigation check and so does not depend on a
    // screen being pushed.
    if (row == RoadRow && versionOffersRoadDot() && !UserDefaultsHelper::isShowedRoadNetwork())
        UserDefaultsHelper::setIsShowedRoadNetwork(true);
    if (!navigation)
        return;
    platform::ViewController *screen = nullptr;
    if (row == ContourRow) {
        screen = new ContourLIstViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("等高线叠加数据")));
    } else {
        screen = new RoadViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("路网叠加数据")));
    }
    navigation->pushViewController(screen, true);
}

// ---- grid

int SetMapLayerView::numberOfItemsInSection(platform::CollectionView *, int)
{
    // The count includes the "more" cells, so it can be larger than the number of sources.
    return cellCountForSourceCount(int(mapSourceArray().size()));
}

platform::CollectionViewCell *SetMapLayerView::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                      const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<SetMapLayerCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(SetMapLayerCell::kReuseIdentifier, indexPath));
    const int index = indexPath.row;
    if (isMoreCellIndex(index)) {
        // setIsMoreCell leaves both selection states alone, so they are cleared here for a
        // recycled cell.
        cell->setIsSelect(false);
        cell->setSelected(false);
        cell->setIsMoreCell(true);
        return cell;
    }
    const QList<KRMapSourcePtr> sources = mapSourceArray();
    // "More" cells take up indexes of their own, so the cell index cannot be used on the source
    // list directly. An index past the end leaves the cell as it was dequeued.
    const int sourceIndex = sourceIndexForCell(index);
    if (sourceIndex >= sources.size())
        return cell;
    const KRMapSourcePtr &source = sources.at(sourceIndex);
    // An attached map's own source counts as the current one; without a map the shared source
    // does.
    const KRMapSourcePtr current = m_mapView ? m_mapView->mapSource() : KRMapViewData::sharedInstance().mapSource();
    // Compared by uuid, so a different object for the same source is still marked as current.
    cell->setIsSelect(current && current->uuid() == source->uuid());
    cell->setMapSource(source);
    return cell;
}

void SetMapLayerView::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                               const platform::IndexPath &indexPath)
{
    // The cells show the map's source, not the grid's own selection.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    const int index = indexPath.row;
    if (isMoreCellIndex(index)) {
        const QPointF offset = collectionView->contentOffset();
        // Moves on by one full page with animation: from offset 0 in a grid 375 wide to 375.
        collectionView->setContentOffset(QPointF(offset.x() + collectionView->width(), offset.y()), true);
    } else {
        const QList<KRMapSourcePtr> sources = mapSourceArray();
        const int sourceIndex = sourceIndexForCell(index);
        const KRMapSourcePtr current = m_mapView ? m_mapView->mapSource() : KRMapViewData::sharedInstance().mapSource();
        // Tapping the source already in use is ignored, which avoids setting the same map source
        // again.
        if (sourceIndex < sources.size() && !(current && current->uuid() == sources.at(sourceIndex)->uuid()))
            setSelMapSource(sources.at(sourceIndex));
    }
    // The marking is worked out in cellForItemAtIndexPath, so a reload is needed to move it from
    // the old source to the new one.
    collectionView->reloadData();
}
