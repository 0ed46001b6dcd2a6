/*
 * Shows a track on a map above a table of four switches and starts navigation along it with the
 * chosen options. Loading runs in a fixed order: data and switch rows, then the map and the table
 * sized from those rows, then the drawing. The switches write to member flags; reversing also
 * changes the drawing and, when the track supplies the destination, the target. Positions are held
 * in GPS coordinates and converted to the map's system only for drawing. Confirming turns the
 * flags into an options record, starts the engine, carries mileposts and map region over to the
 * main map and then tells the delegate or pops the stack.
 */
#include "Navigation/Screens/Guidance/TrackNavigationSettingViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Base/Images/ColorHSB.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/LabelPolylineRenderer.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Navigation/Services/Records/KDTrackNavigation.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QGeoCoordinate>

namespace {

using platform::keytext::text;

// Used for a track whose colour setting is empty, and for the line between the user and the target
// whatever the setting.
const QString kNaviLineColor = QStringLiteral("0xff55ba5c");

// Rebuilds the colour from red, green and blue alone, so the result is opaque. Text that cannot be
// parsed gives the palette's guidance colour.
QColor colourOf(const QString &hex)
{
    const std::optional<QColor> colour = ColorHSB::colorFromHexRGB(hex.isEmpty() ? kNaviLineColor : hex);
    return colour ? QColor(colour->red(), colour->green(), colour->blue()) : Palette::color(PaletteRole::GuidanceLine);
}

// A missing point becomes (0, 0), the value this screen treats as no coordinate.
platform::LocationCoordinate2D coordinateOf(const TrackPointDataPtr &point)
{
    if (!point)
        return {0, 0};
    const QGeoCoordinate c = point->coordinate();
    return {c.latitude(), c.longitude()};
}

} // namespace

TrackNavigationSettingViewController::TrackNavigationSettingViewController(QObject *parent)
    : KorvaMapViewController(parent)
{
}

TrackNavigationSettingViewController::~TrackNavigationSettingViewController()
{
    // The table holds plain pointers to this object as data source and delegate, so they are
    // cleared before the object goes away.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void TrackNavigationSettingViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    setTitle(text("轨迹导航"));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("确定"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { confirmBtnClick(); }, this));
    // The order matters: setupViews takes the table height from the rows built here, and
    // drawRouteOnMap needs the map that setupViews creates.
    setupData();
    setupViews();
    drawRouteOnMap(m_trackData);
    platform::NotificationCenter::defaultCenter().post(kTrackNavigationSettingViewControllerDidLoadNote, nullptr);
}

void TrackNavigationSettingViewController::setupData()
{
    // Without a store or a track the data stays null; the screen still opens and draws the target,
    // but no track lines.
    if (const auto store = TrackDataManager::manager(); store && m_trackInfo)
        m_trackData = store->trackDataForTrack(m_trackInfo);
    if (const auto here = guidance::userLocation())
        m_myGpsCoordinate = here->coordinate();
    // Both ends are kept, because the reverse switch later swaps the target between them.
    TrackHelper::endAnnotationForTrack(m_trackInfo, 0, &m_startPoint, &m_endPoint);
    // A target of (0, 0) means the opener chose none, so the track's end is used and m_isTrackNav
    // lets the reverse switch move it. A target set beforehand stays put when the direction
    // changes.
    if (m_targetGpsCoord.latitude == 0 && m_targetGpsCoord.longitude == 0) {
        m_targetGpsCoord = coordinateOf(m_endPoint);
        m_isTrackNav = true;
    }
    // These starting values must agree with the on states given to the rows below, since the flags
    // change only when a switch does.
    m_isShowMilepost = false;
    m_isReverseNav = false;
    m_isOutRouteAlarm = true;
    m_isMarkPointSpread = true;

    const TrackSegmentListPtr segments = m_trackInfo ? m_trackInfo->trackSegments() : nullptr;
    // Reversing and mileposts are offered only for a track with at most one segment; for two or
    // more their rows are disabled.
    const bool severalSegments = segments && segments->size() > 1;
    // Rows are addressed by their Row value, here and in switchChanged, so the order of this list
    // must match that enum.
    m_cellDataArray = {cellDataWithtitle(text("里程碑"), QString()),
                       cellDataWithtitle(text("反向导航"), text("将导航轨迹起点、终点对换")),
                       cellDataWithtitle(text("偏离航线报警"), text("偏离航线超过设定距离时报警")),
                       cellDataWithtitle(text("标注点播报"), text("接近标注点时播报标注点内容"))};
    m_cellDataArray[OutRouteAlarmRow]->on = true;
    m_cellDataArray[MarkPointRow]->on = true;
    m_cellDataArray[MilepostRow]->disabled = severalSegments;
    m_cellDataArray[ReverseRow]->disabled = severalSegments;
    m_cellDataArray[MilepostRow]->height = 44;
    for (int row = 0; row < m_cellDataArray.size(); ++row) {
        // The row data is shared and may outlive the screen, so the block checks a guarded
        // pointer. The row number is captured by value, giving each block its own.
        QPointer<TrackNavigationSettingViewController> self(this);
        m_cellDataArray[row]->valueChangedBlock = [self, row](AKSwitchCellData &data) {
            if (self)
                self->switchChanged(Row(row), data.on);
        };
    }
}

std::shared_ptr<AKSwitchCellData> TrackNavigationSettingViewController::cellDataWithtitle(const QString &title,
                                                                                          const QString &subTitle)
{
    auto row = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(title, subTitle, 3, 0);
    row->selectionStyle = 0;
    row->height = 55;
    return row;
}

double TrackNavigationSettingViewController::tableHeight() const
{
    // One row is 44 high instead of 55, hence the 11 taken off: four rows give 220 - 11 = 209,
    // which equals 44 + 3 * 55.
    return 55.0 * double(m_cellDataArray.size()) - 11;
}

void TrackNavigationSettingViewController::setupViews()
{
    QWidget *root = view();
    const double h = tableHeight();
    auto *map = new QXMapView(root);
    // The map gets what is left between the top 64 and the table. In a view 568 high that is 568 -
    // 64 - 209 = 295; a view shorter than 273 would give a negative height, so it is held at 0.
    map->setGeometry(0, 64, root->width(), std::max(0, int(root->height() - 64 - h)));
    setMapView(map);
    map->setDelegate(this);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());

    m_tableView = new platform::TableView(platform::TableView::Style::Plain, root);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added. In the 568 high view
    // the map ends at 358 and the table runs from 359 down to the bottom edge.
    m_tableView->setGeometry(0, map->geometry().bottom() + 1, root->width(), int(h));
    m_tableView->setRowHeight(55);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->reloadData();
}

// Repeats the geometry of setupViews for the current view size; a change to one must be made in
// the other.
void TrackNavigationSettingViewController::viewDidLayoutSubviews()
{
    QWidget *root = view();
    const double h = tableHeight();
    if (mapView())
        mapView()->setGeometry(0, 64, root->width(), std::max(0, int(root->height() - 64 - h)));
    if (m_tableView && mapView())
        m_tableView->setGeometry(0, mapView()->geometry().bottom() + 1, root->width(), int(h));
}

// Can be called again at any time after loading: it takes down what the last call drew before
// drawing anew. Null track data still places the target mark and its line.
void TrackNavigationSettingViewController::drawRouteOnMap(const KorvaTrackDataPtr &trackData)
{
    QXMapView *map = mapView();
    if (!map)
        return;
    for (const auto &line : std::as_const(m_lines))
        map->removeOverlay(line);
    m_lines.clear();
    // Everything put on the map has to be in the map's own coordinate system, so lines, mark and
    // target line are all built for this one.
    const quint32 system = guidance::coordinateSystemOf(map);
    TrackMapRegion region;
    bool hasRegion = false;
    if (trackData) {
        const SettingManager &settings = SettingManager::defaultManager();
        const QColor colour = colourOf(settings.naviTrackLineColorHex());
        // A width of zero or less in the settings counts as unset and becomes 5.
        const double width = settings.naviTrackLineWidth() > 0 ? settings.naviTrackLineWidth() : 5.0;
        // Copied now, so the queued blocks style their lines with the direction of this call even
        // if the switch changes before they run.
        const bool reverse = m_isReverseNav;
        QPointer<TrackNavigationSettingViewController> self(this);
        QPointer<QXMapView> weakMap(map);
        for (const TrackPolylinePtr &data : TrackHelper::getTrackPolylinesFromTrack(trackData, system, &region)) {
            const std::shared_ptr<TrackPolyline> line = guidance::overlayOf(data);
            if (!line)
                continue;
            m_lines.append(line);
            // Set only once a usable line was found; otherwise the region was not confirmed by any
            // line and the map is left where it is.
            hasRegion = true;
            // Styled and shown after the region and the destination are set, as the lines arrive.
            platform::Dispatch::asyncOnMain([self, weakMap, line, colour, width, reverse] {
                // A redraw may come between queuing and running. It empties m_lines, so a line
                // from the earlier call is no longer found there and is not added over the new
                // ones.
                if (!self || !weakMap || !self->m_lines.contains(line))
                    return;
                line->setLineColor(colour);
                line->setLineStrokeWidth(width);
                line->setReverse(reverse);
                weakMap->addOverlay(line);
                ViewProgress::stopLoading(weakMap.data());
            });
        }
    }
    if (hasRegion) {
        const platform::CoordinateRegion fitted{{region.centerLatitude, region.centerLongitude},
                                                {region.latitudeDelta, region.longitudeDelta}};
        map->setRegion(fitted, false);
        // Before the screen is first shown the map does not know its final size yet; fit again once it does.
        QPointer<QXMapView> shownMap(map);
        platform::Dispatch::asyncOnMain([shownMap, fitted] {
            if (shownMap)
                shownMap->setRegion(fitted, false);
        });
    }

    // The old mark must come off before m_targetMark is replaced below, or nothing would point to
    // it any more. The annotation is made once and only its coordinate changes.
    if (m_targetMark)
        map->removeAnnotation(m_targetMark);
    if (!m_targetAnnotation) {
        m_targetAnnotation = std::make_shared<TrackPointData>();
        m_targetAnnotation->setName(text("目的地"));
        m_targetAnnotation->setPointType(guidance::kDestinationPointType);
    }
    const platform::LocationCoordinate2D c = guidance::toMap(m_targetGpsCoord, system);
    m_targetAnnotation->setCoordinate(c.latitude, c.longitude);
    m_targetMark = KRPointAnnotation::annotationWithPoint(m_targetAnnotation);
    map->addAnnotation(m_targetMark);
    // The line ends at the target, so it has to be rebuilt whenever the target may have moved.
    refreshTargetLine();
}

void TrackNavigationSettingViewController::refreshTargetLine()
{
    // Without a user position there is no second end for the line, so none is drawn. The position
    // is taken once, in setupData.
    if (m_myGpsCoordinate.latitude == 0 && m_myGpsCoordinate.longitude == 0)
        return;
    QXMapView *map = mapView();
    if (!map)
        return;
    const quint32 system = guidance::coordinateSystemOf(map);
    if (m_targetPolyline)
        map->removeOverlay(m_targetPolyline);
    m_targetPolyline = std::make_shared<KRPolyline>(std::vector<platform::MapPoint>{
        guidance::mapPointOf(m_targetGpsCoord, system), guidance::mapPointOf(m_myGpsCoordinate, system)});
    // The tag is how rendererForOverlay recognises this line, so it is set before the map receives
    // the overlay and can ask for a renderer.
    setPolylineTag(*m_targetPolyline, guidance::kTargetLineTag);
    map->addOverlay(m_targetPolyline);
}

std::shared_ptr<platform::OverlayRenderer> TrackNavigationSettingViewController::rendererForOverlay(KRMapView *map,
                                                                                                     platform::Overlay *overlay)
{
    auto *line = dynamic_cast<KRPolyline *>(overlay);
    // Track lines are left to the base class even if they carry the same tag; only a plain
    // polyline tagged as the target line gets the distance label.
    if (line && !dynamic_cast<TrackPolyline *>(line) && polylineTag(*line) == guidance::kTargetLineTag) {
        auto renderer = std::make_shared<LabelPolylineRenderer>(line);
        renderer->setStrokeColor(colourOf(kNaviLineColor));
        renderer->setMinimalDistance(200);
        renderer->setLabelPosition(2);
        renderer->setDrift(-100);
        renderer->setFontSize(20);
        renderer->setCornerRadius(10);
        renderer->setLineWidth(4);
        // The label's distance is measured between the GPS coordinates, so the conversion used for
        // drawing does not affect it.
        const platform::Location me(m_myGpsCoordinate.latitude, m_myGpsCoordinate.longitude);
        const platform::Location target(m_targetGpsCoord.latitude, m_targetGpsCoord.longitude);
        renderer->setText(StringUtility::formatedStringFromDistance(float(me.distanceFromLocation(target))));
        return renderer;
    }
    return KorvaMapViewController::rendererForOverlay(map, overlay);
}

int TrackNavigationSettingViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_cellDataArray.size());
}

platform::TableViewCell *TrackNavigationSettingViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                    const platform::IndexPath &indexPath)
{
    // An index outside the rows gets an empty cell instead of reading past the list.
    if (indexPath.row < 0 || indexPath.row >= m_cellDataArray.size())
        return new platform::TableViewCell;
    return m_cellDataArray[indexPath.row]->cellForDataInTableView(tableView);
}

double TrackNavigationSettingViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // Must agree with tableHeight and with the heights stored in the row data, or the table will
    // not fill its space exactly.
    return indexPath.row == MilepostRow ? 44 : 55;
}

void TrackNavigationSettingViewController::setSwitch(Row row, bool on)
{
    // Disabled rows are ignored, so the limits for tracks of several segments hold for calls from
    // code as well.
    if (row < 0 || row >= m_cellDataArray.size() || m_cellDataArray[row]->disabled)
        return;
    AKSwitchCellData &data = *m_cellDataArray[row];
    // The value is stored first, because the block reads the new state from the row data. It leads
    // to switchChanged, the same path a change of the row's switch takes.
    data.on = on;
    if (data.valueChangedBlock)
        data.valueChangedBlock(data);
}

void TrackNavigationSettingViewController::switchChanged(Row row, bool on)
{
    switch (row) {
    case MilepostRow:
        if (on) {
            // A returned text is the reason the mileposts were refused; an empty optional means
            // they are shown.
            const std::optional<QString> refusal = showMilepostWithTrackData(m_trackData);
            if (refusal) {
                ViewProgress::showMessage(view(), *refusal);
                // The row is put back directly and not through setSwitch, so no second change is
                // reported. m_isShowMilepost was not set and needs no undoing.
                m_cellDataArray[MilepostRow]->on = false;
                if (m_tableView)
                    m_tableView->reloadData();
            } else {
                m_isShowMilepost = true;
            }
        } else {
            hideAllMilepost();
            m_isShowMilepost = false;
        }
        break;
    case ReverseRow:
        m_isReverseNav = on;
        // When the track supplies the target, reversing makes the start point the destination and
        // switching back restores the end. The redraw then updates line direction, mark and target
        // line together.
        if (m_isTrackNav)
            m_targetGpsCoord = coordinateOf(on ? m_startPoint : m_endPoint);
        drawRouteOnMap(m_trackData);
        break;
    case OutRouteAlarmRow:
        m_isOutRouteAlarm = on;
        break;
    case MarkPointRow:
        m_isMarkPointSpread = on;
        break;
    }
}

void TrackNavigationSettingViewController::confirmBtnClick()
{
    // Nothing is saved or started unless the location service can be used.
    if (!KRLocationService::sharedService().makeSureLocationServiceCanUseWithWarning(true))
        return;
    NavigationManager &engine = NavigationManager::sharedManager();
    const platform::Location target(m_targetGpsCoord.latitude, m_targetGpsCoord.longitude);
    // A target that is not valid and one the engine turns down share the same message.
    if (!guidance::isValidTarget(m_targetGpsCoord) || !engine.shouldNavigation(target)) {
        ViewProgress::showMessage(view(), text("目的地距离当前位置太近，无法导航"));
        return;
    }
    // The switches belong to this trip: they go into its options record, not the settings.
    auto options = std::make_shared<TrackNavigationData>();
    options->setReverseNavigation(m_isReverseNav ? 1 : 0);
    options->setOpenDeviateWarning(m_isOutRouteAlarm);
    options->setOpenMarkPointSound(m_isMarkPointSpread);
    // The record returned by the save replaces the local one, and that is what the engine
    // receives.
    options = KDTrackNavigation::saveTripOptions(options);

    if (m_isReverseNav) {
        // Only informs the user: no answer is read, and the start below does not depend on it.
        auto *alert = new QXAlertView(text("反向导航重要提示"),
                                      text("在使用反向导航时，请注意标注点在反向时可能有着完全不同的含义，比如「进入」、「离开」、「左转」、「右转」等，请根据实际情况行进，本导航仅做参考"),
                                      text("我知道了"), QString());
        alert->show();
    }
    const KorvaTrackInfoPtr track = m_trackInfo;
    const KorvaTrackDataPtr data = m_trackData;
    engine.startNavigationTo(target, track, options, nullptr);

    // If the main map is not a KorvaMapViewController the cast gives null. Mileposts and region
    // are then skipped, while navigation has already started and the closing step still runs.
    auto *mainMap = dynamic_cast<KorvaMapViewController *>(guidance::backToMainMap());
    if (mainMap && m_isShowMilepost && track) {
        // The track's store ID is saved as the owner of the mileposts, and those already on the
        // main map are removed before this track's are added.
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(track->storeID(), QStringLiteral("milestone_identifier"));
        defaults.synchronize();
        mainMap->hideAllMilepost();
        if (const std::optional<QString> refusal = mainMap->showMilepostWithTrackData(data))
            ViewProgress::showMessage(view(), *refusal);
    }
    if (mainMap && mainMap->mapView() && data) {
        TrackMapRegion region;
        // The lines are fetched again in the main map's coordinate system. They are not drawn
        // here; the call fills the region and shows whether there is anything to fit.
        const QList<TrackPolylinePtr> lines =
            TrackHelper::getTrackPolylinesFromTrack(data, guidance::coordinateSystemOf(mainMap->mapView()), &region);
        if (!lines.isEmpty() && mapView()) {
            // The region is fitted by this screen's map but applied to the main one, which is why
            // both maps must exist.
            const platform::CoordinateRegion fitted = mapView()->regionThatFits(
                {{region.centerLatitude, region.centerLongitude}, {region.latitudeDelta, region.longitudeDelta}});
            mainMap->mapView()->setRegion(fitted);
        }
    }
    // A delegate takes over closing the screens. Without one the stack returns to its root,
    // unanimated.
    if (m_delegate) {
        m_delegate->makeShureStartNaviWithTrack(this, track);
    } else if (navigationController()) {
        navigationController()->popToRootViewController(false);
    }
}
