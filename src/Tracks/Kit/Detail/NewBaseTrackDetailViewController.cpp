/*
 * Drives a track's detail screen: a map with the track line and marks, a bottom area that swaps
 * between the track summary and a pager of marks, and a tool panel for a long-pressed place. Lines
 * are computed from a snapshot on a background queue and put on the map on the main thread. A
 * tapped mark goes through originalMarkForMapPoint to selectMark, which highlights a copy of it
 * and opens the pager there. Selection, panel and full screen all share the map's frame and the
 * bottom area, so two generation counters let delayed work see that a newer tap has replaced it.
 */
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Tracks/Kit/Detail/NewBaseTrackDetailViewController.h"
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/BottomClickView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Annotation/LocationAnnotation.h"
#include "Map/Kit/ToolItems/AnalysisItem.h"
#include "Map/Kit/AnnotationViews/LocationView.h"
#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Map/AnnotationClustering.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/TrackDetailIcons.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>

#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcTrackDetail, "pendari.tracks.detail")

const QString kSelAnnotationIdentifier = QStringLiteral("TrackSelAnnotationIdentifier");
const QString kLocationAnnotationIdentifier = QStringLiteral("locationAnnotation");

// Turns one computed line into a map overlay. A line with per-point values becomes a
// ValueAddedTrackPolyLine, which refreshTrackLinesWithCompletionBlock later recognises by
// dynamic_cast; one without becomes a plain TrackPolyline. The returned shared pointer takes over
// the raw pointer the factory hands out.
std::shared_ptr<TrackPolyline> overlayFromData(const TrackPolylineData &data)
{
    std::vector<platform::MapPoint> points;
    points.reserve(size_t(data.mapPoints.size()));
    for (const QPointF &point : data.mapPoints)
        points.push_back({point.x(), point.y()});
    std::shared_ptr<TrackPolyline> line;
    if (data.values)
        line.reset(ValueAddedTrackPolyLine::polylineWithPoints(points, std::vector<float>(data.values->begin(), data.values->end())));
    else
        line.reset(TrackPolyline::polylineWithPoints(points));
    line->setTrackIdentifier(data.trackIdentifier);
    // A line without a colour of its own keeps whatever the overlay was created with.
    if (data.lineColor)
        line->setLineColor(data.lineColor);
    return line;
}

} // namespace

NewBaseTrackDetailViewController::NewBaseTrackDetailViewController(quint64 type, QObject *parent)
    : KorvaMapViewController(parent), m_type(type)
{
}

// The observers' blocks hold a QPointer and would do nothing after this, but the notification
// center would keep the registrations, so each token taken in viewDidLoad is given back.
NewBaseTrackDetailViewController::~NewBaseTrackDetailViewController()
{
    for (platform::ObserverToken token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// The data is stored at once, while the type badge is refreshed on the main thread. A call before
// viewDidLoad is fine, because refreshTypeView returns while there is no label. The track lines,
// title and summary are not touched here; they need their own refresh.
void NewBaseTrackDetailViewController::setTrackData(const KorvaTrackDataPtr &data)
{
    m_trackData = data;
    QPointer<NewBaseTrackDetailViewController> self(this);
    platform::Dispatch::runOnMain([self] {
        if (self)
            self->refreshTypeView();
    });
}

// Yields 0 while there is no map or the map has no source, so callers can ask at any time. The
// value feeds the conversion of lines, end points and the selected mark, which must all use the
// same system to lie on top of each other.
quint32 NewBaseTrackDetailViewController::mapCoordinateSystem() const
{
    return mapView() && mapView()->mapSource() ? mapView()->mapSource()->coordinateSystem() : 0;
}

void NewBaseTrackDetailViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
    if (m_trackData && m_trackData->trackInfo())
        setTitle(m_trackData->trackInfo()->trackName());
    // Written to the field directly rather than through the setter, since this is only the
    // starting value and must match the mode the analysis chart opens with.
    m_trackLineDrawValueType = trackPolylinePointSecondValueTypeWithTrackLineWithMode(QXAnalysisChartView::defaultLineRenderMode());

    auto *map = new QXMapView(view());
    map->setIgnoreCommonAnnotation(false);
    map->setIgnoreCommonOverlay(false);
    map->setDelegate(this);
    map->setShowsUserLocation(true);
    map->setLeftToolItems(defaultLeftItems());
    map->setShowsCompass(false);
    map->setMapToolsMargin({10, 10, 10, 10});
    setMapView(map);

    // The bottom area holds the track summary and, after the first selection, the pager of marks
    // over the same place. Exactly one of the two is meant to be seen at a time.
    m_subView = new QWidget(view());
    platform::setBackgroundColor(m_subView, Qt::white);
    m_subInfoView = new TrackDetailSubInfoView(QRect(0, 0, platform::kDefaultWindowSize.width(), kSummaryHeight), m_subView);
    m_subInfoView->refreshTrackData(m_trackData ? m_trackData->trackInfo() : nullptr, true);

    m_typeView = new QWidget(view());
    m_typeLabel = new QLabel(m_typeView);
    QFont font = KitStyle::font(FontRole::Caption);
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    m_typeLabel->setFont(font);
    m_typeLabel->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 9px; }").arg(Palette::css(PaletteRole::Dimming)));
    m_typeIcon = new platform::ImageView(m_typeView);
    m_typeIcon->setGeometry(0, 0, 36, 36);
    refreshTypeView();

    QPointer<NewBaseTrackDetailViewController> self(this);
    // The panel's height is worked out from these two settings when it opens, so a change to
    // either closes an open panel; the next long press builds it with the new height.
    for (const QString &name : {kDisplayContoursSettingChanged, kDisplayRoadNetworkSettingChanged})
        m_observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(this, name, nullptr, [self](const platform::Notification &) {
            if (self)
                self->hideLocationInfo();
        }));
    // Laid out by hand once everything exists: the layout uses the bottom area and the type badge
    // without checking them as soon as there is a map.
    viewDidLayoutSubviews();
}

void NewBaseTrackDetailViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    if (mapView()) {
        mapView()->viewWillAppear();
        // Set again at each appearance, so the map's callbacks come to this screen whatever was
        // done with the delegate while it was away.
        mapView()->setDelegate(this);
    }
    // The navigation bar belongs to the navigation controller, not to this screen, so its state is
    // put back from the full-screen button each time the screen appears.
    hiddenOtherViewsExceptMap(fullScreenItem() && fullScreenItem()->isEnlarge());
}

void NewBaseTrackDetailViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    if (mapView())
        mapView()->viewWillDisappear();
    hideAnalysisView();
}

void NewBaseTrackDetailViewController::viewDidLayoutSubviews()
{
    if (mapView()) {
        const int W = view()->width(), H = view()->height();
        // While the long-press panel is open and the bottom area hidden, the map keeps the frame
        // that onLongClick gave it. Resizing it here would push it under the panel.
        if (!m_subView->isHidden() || !locationInfoView())
            mapView()->setGeometry(0, mapTop(), W, std::max(0, H - mapTop() - kBottomHeight));
        m_subView->setGeometry(0, H - kBottomHeight, W, kBottomHeight);
        // A badge position above 0 is kept, so a place given to it elsewhere survives a new
        // layout. On the first pass y is 0 and becomes 90; later passes find 90 and leave it.
        m_typeView->setGeometry(20, m_typeView->y() > 0 ? m_typeView->y() : 90, 100, 36);
        m_typeView->raise();
    }
    updateFrame();
}

// Goes back from the pager to the track summary. Raising the generation also drops a selection
// still waiting in selectMark and a long press waiting in closeAnalysisBeforeLongClick. The
// highlighted annotation stays on the map; onClickedMapBlank removes it separately.
void NewBaseTrackDetailViewController::actionUnSelectPoint()
{
    ++m_selectionGeneration;
    if (m_subInfoView)
        m_subInfoView->show();
    if (m_collectionView)
        m_collectionView->hide();
}

// The top is rounded down and the height up, so a fractional bar height leaves no gap at the
// bottom edge. With a bar of 49.5 in an area 150 high, the top is 100 and the height 50, which
// ends exactly at 150.
QRect NewBaseTrackDetailViewController::bottomBarFrame() const
{
    return QRect(0, int(m_subView->height() - kBarHeight), platform::kDefaultWindowSize.width(), int(std::ceil(kBarHeight)));
}

// The pointers are cleared after removal, so a second call does nothing and needs no map.
void NewBaseTrackDetailViewController::removeEndAnnotations()
{
    if (m_startAnnotation)
        mapView()->removeAnnotation(m_startAnnotation);
    if (m_endAnnotation)
        mapView()->removeAnnotation(m_endAnnotation);
    m_startAnnotation.reset();
    m_endAnnotation.reset();
}

// Needs a map. The helper fills the start and end points, and either may stay null, in which case
// that end gets no annotation. Call removeEndAnnotations before calling this again: the fields are
// overwritten here, and the map would keep the earlier annotations with nothing left to remove
// them by.
void NewBaseTrackDetailViewController::addEndAnnotations(const KorvaTrackInfoPtr &info)
{
    TrackPointDataPtr start, end;
    TrackHelper::endAnnotationForTrack(info, mapCoordinateSystem(), &start, &end);
    if (start) {
        m_startAnnotation = KRPointAnnotation::annotationWithPoint(start);
        mapView()->addAnnotation(m_startAnnotation);
    }
    if (end) {
        m_endAnnotation = KRPointAnnotation::annotationWithPoint(end);
        mapView()->addAnnotation(m_endAnnotation);
    }
}

void NewBaseTrackDetailViewController::refreshTrackSubViewWith(const KorvaTrackInfoPtr &info)
{
    if (m_subInfoView)
        m_subInfoView->refreshTrackData(info, true);
}

void NewBaseTrackDetailViewController::refreshTypeView()
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info || !m_typeLabel)
        return;
    // A track of type 0 borrows the icon of type 7, while the text below still uses the name of
    // type 0.
    const quint64 type = info->trackType() == 0 ? 7 : quint64(info->trackType());
    m_typeIconName = TypeModelsManager::shareTypeModelsManager().imageNameWithType(type, QStringLiteral("TrackConfig"));
    m_typeIcon->setImage(Icons::imageForName(m_typeIconName, 36));
    const QString text = QStringLiteral("   %1  ").arg(KorvaTrackInfo::nameOfTrackType(info->trackType()));
    m_typeLabel->setText(text);
    // The icon covers x 0 to 36 and the label starts at 30, so the leading spaces keep the text
    // clear of it. The 18-high label sits at 9 to be centred on the 36-high icon. The extra pixel
    // makes up for the cut by int(): a text 71.6 wide gets 72.
    m_typeLabel->setGeometry(30, 9, int(TextSizing::widthWithFont(text, m_typeLabel->font())) + 1, 18);
    m_typeIcon->raise();
}

// ---- track line -----------------------------------------------------------------------------

qint32 NewBaseTrackDetailViewController::trackPolylinePointSecondValueTypeWithTrackLineWithMode(quint64 mode)
{
    // Modes 0 to 2 map to the value type of the same number and anything higher falls back to 0,
    // so mode 5 gives 0. reDrawTrackLineWithMode differs: it ignores such modes and keeps the
    // current line.
    return mode <= 2 ? qint32(mode) : 0;
}

// An unchanged type returns early to spare a full rebuild. While no lines are on the map the type
// is just stored, and the next refresh reads it.
void NewBaseTrackDetailViewController::setTrackLineDrawValueType(qint32 type)
{
    if (type == m_trackLineDrawValueType)
        return;
    m_trackLineDrawValueType = type;
    if (!m_lines.isEmpty())
        refreshTrackLinesWithCompletionBlock({});
}

void NewBaseTrackDetailViewController::reDrawTrackLineWithMode(quint64 mode)
{
    if (mode > 2)
        return;
    setTrackLineDrawValueType(qint32(mode));
}

void NewBaseTrackDetailViewController::refreshTrackLinesWithCompletionBlock(std::function<void(std::optional<TrackMapRegion>)> completion)
{
    QPointer<NewBaseTrackDetailViewController> self(this);
    // The build reads a snapshot: the segments are immutable values, so a repair or an edit
    // elsewhere never changes what this thread reads.
    KorvaTrackDataPtr snapshot;
    if (m_trackData)
        snapshot = KorvaTrackData::create(m_trackData->trackSegments(), m_trackData->placeMarks(), m_trackData->trackInfo());
    // Everything the build needs is read here and captured by value, so the background block
    // touches neither the controller nor the map.
    const qint32 valueType = m_trackLineDrawValueType;
    const quint32 system = mapCoordinateSystem();
    const double midSpeed = m_trackData && m_trackData->trackInfo() ? m_trackData->trackInfo()->avgSpeed() : 0;
    // The block shares ownership of the mutex, so it can still unlock it if the controller is
    // destroyed during the build. Holding it lets one build run at a time.
    std::shared_ptr<std::mutex> lock = m_buildLock;
    // Raised here and lowered in the main-thread block, also when there is no map, so the count
    // returns to zero once all builds have landed.
    ++m_pendingBuilds;
    platform::Dispatch::async(platform::QueuePriority::High, [self, snapshot, valueType, system, midSpeed, lock, completion] {
        std::lock_guard<std::mutex> guard(*lock);
        TrackMapRegion region;
        QList<TrackPolylinePtr> data;
        if (snapshot)
            data = TrackHelper::getTrackPolylinesFromTrack(snapshot, valueType, system, &region, {});
        // Overlay objects are made and swapped on the main thread, where the map lives. The old
        // lines are removed and the new ones added in one go, so the map never shows two sets;
        // with several builds pending, the one that lands last stays.
        platform::Dispatch::asyncOnMain([self, data, region, valueType, midSpeed, completion] {
            KROverlayList built;
            for (const TrackPolylinePtr &line : data) {
                std::shared_ptr<TrackPolyline> overlay = overlayFromData(*line);
                // For value type 1 the track's average speed becomes the middle reference of the
                // line's values; it is 0 when there is no track info.
                if (valueType == 1)
                    if (auto *valued = dynamic_cast<ValueAddedTrackPolyLine *>(overlay.get()))
                        valued->setMidRefValue(float(midSpeed));
                built.append(overlay);
            }
            if (self) {
                --self->m_pendingBuilds;
                if (self->mapView()) {
                    self->mapView()->removeOverlays(self->m_lines);
                    self->m_lines = built;
                    self->mapView()->addOverlays(built);
                }
            }
            // Runs even when the controller is gone or has no map, so the completion must guard
            // its own captures. It gets nullopt when no line came out, since the region then
            // describes nothing.
            if (completion)
                completion(data.isEmpty() ? std::nullopt : std::optional<TrackMapRegion>(region));
        });
    });
}

// ---- marks ----------------------------------------------------------------------------------

TrackPointDataPtr NewBaseTrackDetailViewController::originalMarkForMapPoint(const TrackPointDataPtr &shown) const
{
    // Null in gives null out. markPointClusterClicked relies on this and passes its point on
    // unchecked.
    if (!shown)
        return nullptr;
    // The point's own track comes first, because the map may show marks of a track other than the
    // screen's main one.
    const KorvaTrackDataPtr owner = shown->trackData() ? shown->trackData() : m_trackData;
    const TrackPointDataList marks = owner ? owner->placeMarks() : TrackPointDataList();
    if (marks.contains(shown))
        return shown;
    // A copy made for another map: the mark of the same name nearest to it.
    TrackPointDataPtr best;
    // The name must match before distance counts. With two marks named "Camp" 12 m and 300 m from
    // the shown copy, the first wins, even if a mark named "Lake" lies 2 m away. On a tie the
    // earlier mark stays, and with no matching name the result is null.
    double bestDistance = 0;
    for (const TrackPointDataPtr &mark : marks) {
        if (mark->name() != shown->name())
            continue;
        const double d = mark->coordinate().distanceTo(shown->coordinate());
        if (!best || d < bestDistance) {
            best = mark;
            bestDistance = d;
        }
    }
    return best;
}

// Walks from the tapped view to its annotation, its point and then the track's own mark. If a step
// fails nothing is selected, but afterMarkSelected still runs so that a subclass can react to the
// tap.
void NewBaseTrackDetailViewController::attachClicked(platform::AnnotationView *view)
{
    const auto *annotation = view ? qobject_cast<const KRPointAnnotation *>(view->annotation().get()) : nullptr;
    const TrackPointDataPtr shown = annotation ? annotation->trackPoint() : nullptr;
    if (const TrackPointDataPtr mark = shown ? originalMarkForMapPoint(shown) : nullptr) {
        selectMark(mark, shown->trackData() ? shown->trackData() : m_trackData, false);
        return;
    }
    afterMarkSelected();
}

// The first member stands for the whole cluster; the other marks are then reached by paging. An
// empty or unknown cluster only triggers afterMarkSelected.
void NewBaseTrackDetailViewController::markPointClusterClicked(platform::AnnotationView *view)
{
    const auto cluster = view ? std::dynamic_pointer_cast<platform::ClusterAnnotation>(view->annotation()) : nullptr;
    if (cluster && !cluster->members().empty()) {
        const auto *annotation = qobject_cast<const KRPointAnnotation *>(cluster->members().front().get());
        const TrackPointDataPtr shown = annotation ? annotation->trackPoint() : nullptr;
        // A mark found here implies that the shown point is not null, so reading its track on the
        // next line needs no check of its own.
        if (const TrackPointDataPtr mark = originalMarkForMapPoint(shown)) {
            selectMark(mark, shown->trackData() ? shown->trackData() : m_trackData, true);
            return;
        }
    }
    afterMarkSelected();
}

// Makes a mark the selected one, at once or, when the long-press panel is open, after that panel
// has closed. The owner decides which track's marks the pager lists; a null owner means the
// screen's own track.
void NewBaseTrackDetailViewController::selectMark(const TrackPointDataPtr &mark, const KorvaTrackDataPtr &owner, bool fromCluster)
{
    if (!mark)
        return;
    // A later tap, an unselection or a redraw while this one waits makes it stale.
    const quint64 generation = ++m_selectionGeneration;
    QPointer<NewBaseTrackDetailViewController> self(this);
    auto select = [self, mark, owner, fromCluster, generation] {
        // Suppose a tap takes generation 5 and waits, and a blank tap then raises the counter to
        // 6. When the wait ends, 6 differs from 5 and the old selection is dropped instead of
        // reopening the pager.
        if (!self || self->m_selectionGeneration != generation)
            return;
        // The mark and its track are set before the calls below, because both the annotation and
        // the pager are built from them.
        self->m_selectedMark = mark;
        self->m_currentSelTrackData = owner ? owner : self->m_trackData;
        self->m_selectionFromCluster = fromCluster;
        self->addOrRefreshSelAnnotation();
        self->actionAfterClickAnnotation();
        // The subclass's views follow the selection when it lands, not the tap.
        self->afterMarkSelected();
    };
    if (QWidget *panel = locationInfoView(); panel && panel->parentWidget()) {
        // hideLocationInfo brings the bottom area back only outside full screen, but the pager
        // sits inside it, so it is shown here for both cases.
        m_subView->show();
        hideLocationInfo();
        // The wait equals the 0.3 s animation in hideLocationInfo, so the selection lands when the
        // map has its full frame again.
        platform::Dispatch::after(0.3, select, this);
    } else {
        select();
    }
}

void NewBaseTrackDetailViewController::addOrRefreshSelAnnotation()
{
    if (!m_selectedMark || !mapView())
        return;
    // The selection is a copy in the map's coordinate system over the mark itself.
    TrackPointDataPtr shown = m_selectedMark->copy();
    const QGeoCoordinate gps = m_selectedMark->coordinate();
    // Marks are stored as GPS coordinates, while the map may use another system. Only the copy is
    // converted; writing the result into the mark itself would shift the track's data.
    const auto converted = KRLocationConverter::mapCoordinateFromGpsCoordinate({gps.latitude(), gps.longitude()}, mapCoordinateSystem());
    shown->setCoordinate(converted.latitude, converted.longitude);
    // The old annotation goes first, while the field still points to it. The new one is stored
    // before it is added, because viewForAnnotation recognises it by comparing with this field and
    // would otherwise hand it to the base class.
    removeSelectedAnnotation();
    m_selectedAnnotation = KRPointAnnotation::annotationWithPoint(shown);
    mapView()->addAnnotation(m_selectedAnnotation);
}

void NewBaseTrackDetailViewController::removeSelectedAnnotation()
{
    if (m_selectedAnnotation && mapView())
        mapView()->removeAnnotation(m_selectedAnnotation);
    m_selectedAnnotation.reset();
}

// Finds the selected mark itself in the list, not one that looks like it. After a mark has been
// removed or replaced by a copy the result is nullopt, and callers then leave the scrolling,
// browser or paging alone.
std::optional<qsizetype> NewBaseTrackDetailViewController::selectedMarkIndex() const
{
    const KorvaTrackDataPtr owner = currentSelTrackData();
    if (!owner || !m_selectedMark)
        return std::nullopt;
    const qsizetype index = owner->placeMarks().indexOf(m_selectedMark);
    if (index < 0)
        return std::nullopt;
    return index;
}

void NewBaseTrackDetailViewController::actionAfterClickAnnotation()
{
    // The pager is created on the first selection and reused afterwards. Its items are one window
    // width wide with no spacing, which is what makes page number, section number and mark index
    // the same.
    if (!m_collectionView) {
        platform::CollectionViewFlowLayout layout;
        layout.minimumLineSpacing = 0;
        layout.minimumInteritemSpacing = 0;
        layout.itemSize = QSizeF(platform::kDefaultWindowSize.width(), kSummaryHeight);
        layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
        m_collectionView = new platform::CollectionView(layout, m_subView);
        m_collectionView->setGeometry(0, 0, platform::kDefaultWindowSize.width(), kSummaryHeight);
        m_collectionView->setPagingEnabled(true);
        m_collectionView->setShowsHorizontalScrollIndicator(false);
        platform::setBackgroundColor(m_collectionView, Qt::white);
        m_collectionView->registerClass(TrackMarkDetailCell::kReuseIdentifier, [] { return new TrackMarkDetailCell; });
        m_collectionView->setDataSource(this);
        m_collectionView->setCollectionDelegate(this);
    }
    // Reloaded on each selection, as the mark may belong to another track than the last one, and
    // before scrolling so that the target page exists.
    m_collectionView->reloadData();
    // The jump is not animated. With pages 375 wide, the mark at index 3 starts at offset 1125.
    if (const auto index = selectedMarkIndex())
        m_collectionView->setContentOffset(QPointF(double(*index) * platform::kDefaultWindowSize.width(), 0), false);
    m_subInfoView->hide();
    m_collectionView->show();
    m_collectionView->raise();
}

int NewBaseTrackDetailViewController::numberOfSectionsInCollectionView(platform::CollectionView *)
{
    // One page per mark of the list itself, so a page never points past the marks.
    const KorvaTrackDataPtr owner = currentSelTrackData();
    return owner ? int(owner->placeMarks().size()) : 0;
}

int NewBaseTrackDetailViewController::numberOfItemsInSection(platform::CollectionView *, int)
{
    // Each mark is a section with a single item, so the mark's index is the section and not the
    // item number.
    return 1;
}

platform::CollectionViewCell *NewBaseTrackDetailViewController::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                      const platform::IndexPath &indexPath)
{
    // The cast holds because this identifier is registered with a factory that makes
    // TrackMarkDetailCell.
    auto *cell = static_cast<TrackMarkDetailCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(TrackMarkDetailCell::kReuseIdentifier, indexPath));
    const KorvaTrackDataPtr owner = currentSelTrackData();
    // value() gives a null mark for an index outside the list, where at() would assert, so the
    // cell has to cope with null.
    cell->refreshMarkSubViewWithPointData(owner ? owner->placeMarks().value(indexPath.section) : nullptr);
    cell->setDelegate(this);
    return cell;
}

QSizeF NewBaseTrackDetailViewController::sizeForItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &)
{
    return QSizeF(platform::kDefaultWindowSize.width(), kSummaryHeight);
}

void NewBaseTrackDetailViewController::didSelectItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &)
{
    collectionViewClickAction();
}

void NewBaseTrackDetailViewController::collectionViewClickAction()
{
    // Opens the mark that is selected, not the tapped index path; pageDidSettle keeps the two in
    // step after a swipe.
    const auto index = selectedMarkIndex();
    platform::NavigationController *navigation = navigationController();
    if (!index || !navigation)
        return;
    MarkBrowserRequest request;
    request.track = currentSelTrackData();
    request.index = *index;
    // This is where the type passed to the constructor matters here: type 1 marks the request as a
    // cloud track.
    request.cloud = m_type == 1;
    PointsRoutes::shared().openMarkBrowser(this, request);
}

void NewBaseTrackDetailViewController::scrollViewDidEndDragging(platform::ScrollView *, bool willDecelerate)
{
    // If the pager still glides after the finger lifts, its offset is not final yet, and
    // scrollViewDidEndDecelerating takes over. Either way the page is read once it rests.
    if (!willDecelerate)
        pageDidSettle();
}

void NewBaseTrackDetailViewController::scrollViewDidEndDecelerating(platform::ScrollView *)
{
    pageDidSettle();
}

void NewBaseTrackDetailViewController::pageDidSettle()
{
    if (!m_collectionView)
        return;
    // If the current mark is no longer in the list, the page is not followed and the selection
    // stays as it was.
    if (!selectedMarkIndex()) {
        qCWarning(lcTrackDetail) << "error 不包含当前标注点";
        return;
    }
    // At rest the offset is a multiple of the page width, so 750 with pages of 375 gives page 2. A
    // fraction would be cut off.
    showPage(qsizetype(m_collectionView->contentOffset().x() / platform::kDefaultWindowSize.width()));
}

// Moves the selection to a page already in view. The pager is therefore not reloaded, and
// afterMarkSelected is not called as it is after a tap.
void NewBaseTrackDetailViewController::showPage(qsizetype page)
{
    const KorvaTrackDataPtr owner = currentSelTrackData();
    const TrackPointDataList marks = owner ? owner->placeMarks() : TrackPointDataList();
    if (page < 0 || page >= marks.size())
        return;
    m_selectedMark = marks.at(page);
    addOrRefreshSelAnnotation();
}

void NewBaseTrackDetailViewController::trackMarkDetailCellDidClickLink(TrackMarkDetailCell *, const QString &link)
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The user's credentials go only to the maker's own https pages, never to a foreign link.
    navigation->pushViewController(QWebViewController::initWithUrl(link, QWebViewController::isOwnPageOrigin(QWebViewController::urlFromAddress(link))), true);
}

// Annotations are told apart by identity with the fields that hold them, in this order: own
// location, corner sector, pressed place, selected mark. Whatever matches none of them goes to the
// base class.
platform::AnnotationView *NewBaseTrackDetailViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    if (m_locationAnnotation && annotation == m_locationAnnotation) {
        if (auto *reused = map->dequeueReusableAnnotationViewWithIdentifier(kLocationAnnotationIdentifier)) {
            reused->setAnnotation(annotation);
            return reused;
        }
        return new LocationView(annotation, kLocationAnnotationIdentifier);
    }
    // The long-press tool draws its sector and pin as the main map does.
    if (annotation && std::dynamic_pointer_cast<NorthCornorAnnotation>(annotation))
        return cornerViewForAnnotation(annotation, map);
    if (m_anyPoint && annotation == m_anyPoint)
        return longPressViewForAnnotation(annotation, map);
    if (m_selectedAnnotation && annotation == m_selectedAnnotation) {
        auto *view = qobject_cast<MarkPointAnnotationView *>(map->dequeueReusableAnnotationViewWithIdentifier(kSelAnnotationIdentifier));
        if (view) {
            // A reused view may still show the previous mark's title or icon, and the code below
            // sets those only in some cases, so it is reset first.
            view->reset();
            view->setAnnotation(annotation);
        } else {
            view = new MarkPointAnnotationView(annotation, kSelAnnotationIdentifier);
        }
        view->setGeometry(0, 0, 34, 31);
        // Lifts the 31-high view by about half its height, so that its lower edge rather than its
        // middle points at the mark.
        view->setCenterOffset(QPointF(0, -15));
        const TrackPointDataPtr point = m_selectedAnnotation->trackPoint();
        if (point && point->pointType() == TrackPointData::kMarkPointType) {
            view->setTitle(point->name(), MarkPointAnnotationView::Normal);
            const std::optional<QVariantMap> archive = point->fileInfo();
            const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
            // A mark without an attached file gets the text icon; file types 0, 1 and 2 get the
            // picture, voice and video icons. Any other type leaves the name empty, and no image
            // is set.
            QString image;
            if (!file)
                image = QStringLiteral("trackAnnotation_Text_IconSel");
            else if (file->fileType() == 0)
                image = QStringLiteral("trackAnnotation_pic_IconSel");
            else if (file->fileType() == 1)
                image = QStringLiteral("trackAnnotation_voice_IconSel");
            else if (file->fileType() == 2)
                image = QStringLiteral("trackAnnotation_vedio_IconSel");
            if (!image.isEmpty())
                // The selected mark's kind, in the marks' orange.
                view->setImage(Icons::imageForName(image, 24, Palette::color(PaletteRole::Warning)), MarkPointAnnotationView::Normal);
            // The highlight lies over the mark it copies. Letting mouse events through means that
            // the views underneath still get the taps.
            view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        }
        return view;
    }
    return KorvaMapViewController::viewForAnnotation(map, annotation);
}

void NewBaseTrackDetailViewController::hiddenOtherViewsExceptMap(bool hidden)
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(hidden, false);
    // While the panel is open it has taken the bottom area's place, so the area's visibility is
    // left to onLongClick and hideLocationInfo.
    if (!locationInfoView())
        m_subView->setVisible(!hidden);
}

void NewBaseTrackDetailViewController::mapFullScreenChanged(bool fullScreen)
{
    // Stored even without a map, since the long-press code reads it to choose the map's top edge
    // and whether the bottom area returns.
    m_mapFullScreen = fullScreen;
    if (!mapView())
        return;
    const int H = view()->height();
    QWidget *panel = locationInfoView();
    const int panelHeight = panel && panel->parentWidget() ? panel->height() : 0;
    QRect frame = mapView()->geometry();
    if (fullScreen) {
        // QRect::setTop moves the top edge and keeps the bottom, which changes the height, so the
        // height has to be set after it.
        frame.setTop(0);
        frame.setHeight(H - panelHeight);
    } else {
        frame.setTop(mapTop());
        // The map ends where the panel or, without one, the bottom area begins. For a view 800
        // high with a map top of 60, a bottom area of 150 gives 590 and an open panel of 200 gives
        // 540.
        frame.setHeight(H - (panelHeight ? panelHeight : m_subView->height()) - mapTop());
    }
    mapView()->setGeometry(frame);
}

// ---- long-press point tools -----------------------------------------------------------------

QWidget *NewBaseTrackDetailViewController::locationInfoView() const
{
    return m_locationInfoView;
}

bool NewBaseTrackDetailViewController::hasShowAnypoint() const
{
    // The field alone does not tell: hideLocationInfo takes the pin off the map but keeps the
    // pointer, so the map's own list is asked as well.
    return m_anyPoint && mapView() && mapView()->annotations().contains(m_anyPoint);
}

// Returns true when it has taken over the long press: the analysis chart is being closed and the
// press is replayed 0.3 s later. The caller must then do nothing more with it. False means there
// was no open chart and the press can be handled at once.
bool NewBaseTrackDetailViewController::closeAnalysisBeforeLongClick(KRMapView *mapView,
                                                                    const platform::LocationCoordinate2D &coordinate)
{
    if (!analysisItem() || !analysisItem()->isSelected())
        return false;
    analysisItemTapped();
    // The press waits for the chart to close; a mark tapped, a blank tap or another press
    // meanwhile is newer and keeps the screen as it left it.
    const quint64 press = ++m_longPressGeneration;
    // Both counters are remembered. A new press changes the first, and a selected mark or a blank
    // tap changes the second; either one cancels the replay.
    const quint64 selection = m_selectionGeneration;
    QPointer<NewBaseTrackDetailViewController> self(this);
    QPointer<KRMapView> map(mapView);
    platform::Dispatch::after(0.3, [self, map, coordinate, press, selection] {
        if (!self || !map || self->m_longPressGeneration != press || self->m_selectionGeneration != selection)
            return;
        // The qualified name calls this class's version directly, so an override in a subclass is
        // not entered a second time for the same press.
        self->NewBaseTrackDetailViewController::onLongClick(map, coordinate);
    }, this);
    return true;
}

// Clears what the previous press left on the map, opens or reuses the panel, and a moment later
// shrinks the map and adds the new pin. Raising the counter first cancels an older press still
// waiting for the chart to close.
void NewBaseTrackDetailViewController::onLongClick(KRMapView *, const platform::LocationCoordinate2D &coordinate)
{
    if (!mapView())
        return;
    ++m_longPressGeneration;
    m_showAnyPoint = true;
    if (m_anyPoint)
        mapView()->removeAnnotation(m_anyPoint);
    if (m_cornerAnnotation)
        mapView()->removeAnnotation(m_cornerAnnotation);
    if (m_distanceLines)
        mapView()->removeOverlay(m_distanceLines);
    // hideLocationInfo lets go of the panel and deletes it, so a new one is made after each close.
    // A press while it is open reuses it with the new coordinate.
    if (!m_locationInfoView) {
        QPointer<NewBaseTrackDetailViewController> self(this);
        LocationInfoPanel *panel = NavigationRoutes::shared().makeLocationInfoPanel(
            view(), [self](int type, const platform::LocationCoordinate2D &gps, const QString &address) {
                if (self)
                    self->locationInfoViewDidClickButtonWithType(type, gps, address);
            });
        if (!panel)
            return;
        m_locationPanel = panel;
        m_locationInfoView = panel->panelWidget();
    }
    m_locationPanel->setupViewForCoordinate(coordinate, mapView());
    SettingManager &settings = SettingManager::defaultManager();
    // The height depends on which layers are switched on, because the panel has extra lines for
    // them.
    const int h = LocationInfoPanel::heightForLayers(settings.shouldDisplayContours(), settings.shouldDisplayRoadNetwork());
    m_locationInfoView->setGeometry(0, view()->height() - h, view()->width(), h);
    m_locationInfoView->show();
    m_locationInfoView->raise();
    QPointer<NewBaseTrackDetailViewController> self(this);
    platform::RunLoop::main().schedule(0.2, [self, coordinate, h] {
        // A blank tap or a mark's selection that closed the panel meanwhile keeps its views.
        if (!self || !self->mapView() || !self->m_locationInfoView)
            return;
        QXMapView *map = self->mapView();
        const int top = self->m_mapFullScreen ? 0 : self->mapTop();
        // The map is cut to end where the panel starts: in a view 800 high with a panel of 200 and
        // a top of 60 it gets 540 and ends at 600. The max keeps the height from going negative in
        // a very low window.
        map->setGeometry(0, top, map->width(), std::max(0, self->view()->height() - h - top));
        self->m_subView->hide();
        if (self->m_showAnyPoint)
            self->addLocationAnnotationForMapCoordinate(coordinate, false);
    }, platform::RunLoopMode::Default, this);
}

void NewBaseTrackDetailViewController::addLocationAnnotationForMapCoordinate(const platform::LocationCoordinate2D &coordinate,
                                                                             bool isUserLocation)
{
    QXMapView *map = mapView();
    if (!map)
        return;
    // The pin, corner sector and line belong together and are taken away together, so that no part
    // of an earlier press is left beside the new one.
    if (m_anyPoint)
        map->removeAnnotation(m_anyPoint);
    if (m_cornerAnnotation)
        map->removeAnnotation(m_cornerAnnotation);
    if (m_distanceLines)
        map->removeOverlay(m_distanceLines);
    // Asked for in the map's own coordinate system, so it can be joined with the pressed
    // coordinate, which is in that system too.
    const platform::LocationCoordinate2D user = map->userLocationForCurrentMapType();
    auto point = std::make_shared<platform::PointAnnotation>(coordinate);
    // Known before the map asks for its view: the pressed place gets its pin.
    if (!isUserLocation)
        m_anyPoint = point;
    map->addAnnotation(point);
    // A user location gets just a plain annotation that no field remembers; the line and the angle
    // make sense only towards another place.
    if (isUserLocation)
        return;
    m_distanceLines = std::make_shared<KRPolyline>(
        std::vector<platform::MapPoint>{platform::MapPointForCoordinate(user), platform::MapPointForCoordinate(coordinate)});
    // Tagged before it is added, so that the tag is there when the map first asks how to draw the
    // line and can tell it from a track.
    setPolylineTag(*m_distanceLines, KorvaMapViewController::LongPressLine);
    map->addOverlay(m_distanceLines);
    m_cornerAnnotation = std::make_shared<NorthCornorAnnotation>(user);
    m_cornerAnnotation->setTitle(KRLocalizedString(QStringLiteral("夹角")));
    m_cornerAnnotation->setBorderColor(Palette::color(PaletteRole::CornerRim));
    m_cornerAnnotation->setFillColor(Palette::color(PaletteRole::CornerFill));
    m_cornerAnnotation->setRadius(50);
    m_cornerAnnotation->setClockWise(true);
    // The angle is measured between the two places' positions on screen, which is why onLongClick
    // gives the map its new frame before calling this.
    m_cornerAnnotation->setAngle(KorvaMapViewController::cornerAngle(map->convertCoordinateToPointToView(user, map),
                                                                     map->convertCoordinateToPointToView(coordinate, map)));
    map->addAnnotation(m_cornerAnnotation);
}

// Closes the panel and gives the map its room back. The pin and the line go at once, the corner
// sector and the panel widget when the animation ends. Without an open panel it does nothing, so
// it can be called freely.
void NewBaseTrackDetailViewController::hideLocationInfo()
{
    if (!m_locationInfoView || !mapView())
        return;
    QXMapView *map = mapView();
    if (m_anyPoint)
        map->removeAnnotation(m_anyPoint);
    if (m_distanceLines)
        map->removeOverlay(m_distanceLines);
    if (!m_mapFullScreen)
        m_subView->show();
    const int top = m_mapFullScreen ? 0 : mapTop();
    const int bottom = m_mapFullScreen ? 0 : m_subView->height();
    const QRect target(0, top, map->width(), std::max(0, view()->height() - bottom - top));
    QPointer<QWidget> panel = m_locationInfoView;
    // The fields are cleared before the animation starts: a second call then returns at once, and
    // a new long press creates its own panel. The old widget lives on in the local pointer until
    // finish deletes it.
    m_locationInfoView = nullptr;
    m_locationPanel = nullptr;
    QPointer<NewBaseTrackDetailViewController> self(this);
    // The panel is removed even if the controller has gone by then; only the map work needs it
    // alive.
    auto finish = [self, panel](bool) {
        if (panel) {
            panel->hide();
            panel->deleteLater();
        }
        if (self && self->m_cornerAnnotation && self->mapView())
            self->mapView()->removeAnnotation(self->m_cornerAnnotation);
    };
    if (platform::Animation::isEnabled()) {
        platform::Animation::animate(map, "geometry", target, 0.3, platform::Animation::Curve::EaseInOut, finish);
    } else {
        // With animations switched off, finish is called by hand, since the panel is hidden and
        // deleted nowhere else.
        map->setGeometry(target);
        finish(true);
    }
}

// Returns the screen to its plain state. The flag is cleared first so that a pin still due from
// onLongClick is not added, and actionUnSelectPoint cancels waiting selections and replayed
// presses.
void NewBaseTrackDetailViewController::onClickedMapBlank(KRMapView *, const platform::LocationCoordinate2D &)
{
    m_showAnyPoint = false;
    hideLocationInfo();
    removeSelectedAnnotation();
    actionUnSelectPoint();
}

// The pin arrives 0.2 s after the panel, so a first press may have no pressed place yet; the map's
// centre is used until then.
void NewBaseTrackDetailViewController::regionDidChangeAnimated(KRMapView *map, bool animated)
{
    KorvaMapViewController::regionDidChangeAnimated(map, animated);
    // After a pan or zoom the panel's coordinate and zoom-dependent layer lines follow, with
    // no new requests.
    if (locationPanel() && mapView())
        locationPanel()->refreshLocationViewforMapView(mapView(), m_anyPoint ? m_anyPoint->coordinate() : mapView()->centerCoordinate(),
                                                          false);
}

// Runs the tool chosen in the panel. The coordinate arrives as GPS, not in the map's system, and
// is passed on unconverted. Types without a case are ignored.
void NewBaseTrackDetailViewController::locationInfoViewDidClickButtonWithType(int type, const platform::LocationCoordinate2D &gps,
                                                                             const QString &address)
{
    SettingManager &settings = SettingManager::defaultManager();
    switch (type) {
    case LocationInfoPanel::Share: {
        // Under the panel's address, or the coordinate while there is none.
        const QString name = !address.isEmpty() ? address
                                                : StringMap::formatedStringFromCoordinate(gps.latitude, gps.longitude,
                                                                                          int(settings.jingweduFormat()))
                                                      .value_or(QString());
        ShareRoutes::shared().openLocationShare(this, gps, name);
        break;
    }
    case LocationInfoPanel::Contours:
        // Three steps in order: the layer must be switched on in the settings, then a state
        // message for this place, if there is one, is shown and ends it, and only otherwise does
        // the download check start. The road network case below works the same way.
        if (!settings.shouldDisplayContours())
            ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("加载等高线开关未打开，请到“设置图层”界面打开加载等高线开关")));
        else if (const std::optional<QString> state = contourStateMessageWithGpsCoordinate(gps))
            ViewProgress::showMessage(view(), *state);
        else
            checkToShouDongDownloadContourWithCoordinate(gps);
        break;
    case LocationInfoPanel::RoadNetwork:
        if (!settings.shouldDisplayRoadNetwork())
            ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("加载路网开关未打开，请到“设置图层”界面打开加载路网开关")));
        else if (const std::optional<QString> state = roadNetworkStateMessageWithGpsCoordinate(gps))
            ViewProgress::showMessage(view(), *state);
        else
            checkToShouDongDownloadRoadNetworkWithCoordinate(gps);
        break;
    case LocationInfoPanel::GoHere: {
        KRUserLocation *user = KRLocationService::sharedService().userLocation();
        const std::optional<platform::Location> here = user ? user->location() : std::nullopt;
        // A target up to and including 50 m from the user is refused, so 50 m shows the message
        // and 51 m goes on. Without a known position the distance cannot be checked, and the
        // chooser opens directly.
        if (here && platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(here->coordinate()),
                                                     platform::MapPointForCoordinate(gps)) <= 50) {
            ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("距离当前位置太近,设置目的地无效")));
            break;
        }
        if (navigationController())
            NavigationRoutes::shared().openNavigationChooser(this, gps);
        break;
    }
    case LocationInfoPanel::InterestPoint:
        addInterestPoint(gps, address);
        break;
    case LocationInfoPanel::SearchAround:
        if (navigationController())
            navigationController()->pushViewController(TrackSearchResultViewController::aroundPoint(gps), true);
        break;
    default:
        break;
    }
}

// Prepares a point with the current time and the pressed place and hands it to the editor; nothing
// is stored here. An empty address leaves the point's location text unset.
void NewBaseTrackDetailViewController::addInterestPoint(const platform::LocationCoordinate2D &gps, const QString &address)
{
    if (!navigationController())
        return;
    auto point = InterestPointData::create();
    point->setRecordTime(platform::Clock::now());
    point->setCoordinate(gps.latitude, gps.longitude);
    if (!address.isEmpty())
        point->setLocationInfo(address);
    // Saving closes the tool and comes back here, one screen down.
    QPointer<NewBaseTrackDetailViewController> self(this);
    PointsRoutes::shared().openPointEditor(this, point, KRLocalizedString(QStringLiteral("添加兴趣点")), [self](const InterestPointDataPtr &) {
        if (!self)
            return;
        self->hideLocationInfo();
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->popViewController(true);
    });
}

// Builds a bottom bar inside the bottom area and swaps each button's image for the version meant
// for a white background. Buttons the bar does not have are skipped. The refit comes once, after
// all images are in.
BottomClickView *NewBaseTrackDetailViewController::makeDetailBar(const QList<QVariantMap> &items, const QRect &frame,
                                                                 BottomClickViewDelegate *delegate)
{
    auto *bar = new BottomClickView(frame, items, subView());
    bar->setDelegate(delegate);
    for (int i = 0; i < items.size(); ++i)
        if (KRButton *button = bar->buttontAtIndex(i))
            button->setImage(trackIconOnWhite(items.at(i).value(QStringLiteral("image")).toString()), KRButton::Normal);
    bar->refitButtons();
    bar->show();
    return bar;
}

// Changing the item comes first and the white-background image second, as in makeDetailBar, so the
// changed button matches its neighbours. A null bar is ignored, so it may be called before the bar
// has been made.
void NewBaseTrackDetailViewController::changeDetailBarItem(BottomClickView *bar, int index, const QVariantMap &item)
{
    if (!bar)
        return;
    bar->changeItemAtIndex(index, item);
    if (KRButton *button = bar->buttontAtIndex(index))
        button->setImage(trackIconOnWhite(item.value(QStringLiteral("image")).toString()), KRButton::Normal);
    bar->refitButtons();
}
