/*
 * Merges two tracks into one, after showing both on a map with a red line where they would be
 * linked. Three flags hold the user's choice: the order of the tracks and whether each one is
 * reversed. Every change of a flag leads through a joint kind from 1 to 4 to a new red line, and
 * confirming hands the same flags to connectTracks, so the line and the stored result agree.
 * Merging and saving run on a background queue; the result comes back to the main thread, which
 * shows a message and leaves the screen on success.
 */
#include "Tracks/Screens/Detail/AdmixTrackViewController.h"

#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Tracks/Screens/Detail/PosInfoAnnotationView.h"
#include "Tracks/Screens/Edit/TrackEditMap.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Holds two rows of 40 and the swap button, which runs from y 84 to 116.
constexpr int kPanelHeight = 120;

// Prefers the start position kept in the track info and falls back to the first recorded point.
// With neither, the coordinate is invalid, and the code that draws the joint checks for that.
QGeoCoordinate startOf(const KorvaTrackData &data)
{
    const auto info = data.trackInfo();
    if (info && info->startPos())
        return info->startPos()->coordinate();
    const auto first = data.firstPoint();
    return first ? first->coordinate() : QGeoCoordinate();
}

// Mirrors startOf, with the last point as the fallback.
QGeoCoordinate endOf(const KorvaTrackData &data)
{
    const auto info = data.trackInfo();
    if (info && info->endPos())
        return info->endPos()->coordinate();
    const auto last = data.lastPoint();
    return last ? last->coordinate() : QGeoCoordinate();
}

} // namespace

AdmixTrackViewController::AdmixTrackViewController(QObject *parent) : KorvaMapViewController(parent) {}

// Tells which ends of the two tracks meet. Kind 1 joins the end of track 1 to the start of track
// 2, 2 joins both ends, 3 both starts, and 4 the start of track 1 to the end of track 2. Unchanged
// tracks give 1. With the order swapped and only track 1 reversed, track 2 finishes at its end and
// track 1 begins at its old end, so the entry is 2.
int AdmixTrackViewController::jointKind(bool changeTrack, bool reversed1, bool reversed2)
{
    static const int kinds[2][2][2] = {{{1, 2}, {3, 4}}, {{4, 3}, {2, 1}}};
    return kinds[changeTrack ? 1 : 0][reversed1 ? 1 : 0][reversed2 ? 1 : 0];
}

// The first coordinate belongs to track 1 even when track 2 comes first; a line looks the same in
// both directions. If a track is missing, both coordinates are invalid.
std::pair<QGeoCoordinate, QGeoCoordinate> AdmixTrackViewController::jointEnds(int kind) const
{
    if (!m_trackData || !m_trackData2)
        return {};
    switch (kind) {
    case 1:
        return {endOf(*m_trackData), startOf(*m_trackData2)};
    case 2:
        return {endOf(*m_trackData), endOf(*m_trackData2)};
    case 3:
        return {startOf(*m_trackData), startOf(*m_trackData2)};
    default:
        return {startOf(*m_trackData), endOf(*m_trackData2)};
    }
}

// Builds one track's row and hands its two labels back through start and end. The tag stands for
// the track and not for the row's place, so it stays right after the rows have been swapped.
QWidget *AdmixTrackViewController::makeRow(const QString &title, QLabel **start, QLabel **end, int tag)
{
    auto *row = new QWidget(m_changeView);
    auto *name = new QLabel(title, row);
    name->setGeometry(10, 8, 80, 24);
    *start = new QLabel(row);
    (*start)->setGeometry(95, 8, 70, 24);
    *end = new QLabel(row);
    (*end)->setGeometry(175, 8, 70, 24);
    auto *reverse = new QPushButton(KRLocalizedString(QStringLiteral("起终点互换")), row);
    reverse->setGeometry(255, 6, 100, 28);
    reverse->setProperty("tag", tag);
    connect(reverse, &QPushButton::clicked, this, [this, tag] { changeTheStartPointAndEndPoint(tag); });
    return row;
}

void AdmixTrackViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
    setTitle(KRLocalizedString(QStringLiteral("轨迹合并")));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("确定")), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { confirmToSaveTheTrackData(); }, this));

    m_changeView = new QWidget(view());
    platform::setBackgroundColor(m_changeView, Qt::white);
    m_aTrackView = makeRow(KRLocalizedString(QStringLiteral("轨迹1")), &m_aStartLab, &m_aEndLab, 1);
    m_bTrackView = makeRow(KRLocalizedString(QStringLiteral("轨迹2")), &m_bStartLab, &m_bEndLab, 2);
    m_aTrackView->setGeometry(0, 0, platform::kDefaultWindowSize.width(), 40);
    m_bTrackView->setGeometry(0, 40, platform::kDefaultWindowSize.width(), 40);
    auto *swap = new QPushButton(KRLocalizedString(QStringLiteral("交换顺序")), m_changeView);
    swap->setGeometry(10, 84, platform::kDefaultWindowSize.width() - 20, 32);
    connect(swap, &QPushButton::clicked, this, &AdmixTrackViewController::changeTheTwoTrack);
    // Needs the four labels that the makeRow calls have just stored.
    refreshLabels();

    auto *map = new QXMapView(view());
    // Set before any annotation is added, so that viewForAnnotation can supply the start and end
    // pins.
    map->setDelegate(this);
    map->setLeftToolItems(defaultLeftItems());
    m_fullScreenItem = new FullScreenToggleItem;
    connect(m_fullScreenItem, &QAbstractButton::clicked, this, &AdmixTrackViewController::fullScreenToggle);
    QList<QWidget *> right = defaultRightItems();
    right.append(m_fullScreenItem);
    map->setRightToolItems(right);
    // Has to precede the drawing below: drawRouteOnMap returns at once while there is no map view.
    setMapView(map);

    m_warnLab = new QLabel(KRLocalizedString(QStringLiteral("红线为两条轨迹的连接线")), view());
    m_warnLab->setStyleSheet(QStringLiteral("background: %1; color: white; padding: 4px;").arg(Palette::css(PaletteRole::Dimming)));
    m_warnLab->setAlignment(Qt::AlignCenter);
    // Gives the map and the label their places now, because the padding for the fit is worked out
    // from both.
    viewDidLayoutSubviews();

    // Tags 101 and 102 mark the lines of the two tracks, and 103 the joint. The first track keeps
    // the overlay's own colour, the second is blue.
    const auto r1 = drawRouteOnMap(m_trackData, QStringLiteral("1"), 101, std::nullopt);
    const auto r2 = drawRouteOnMap(m_trackData2, QStringLiteral("2"), 102, QColor(Qt::blue));
    if (r1 || r2) {
        // Each limit starts at the opposite extreme, so the first region replaces all four and a
        // second one can only widen them. Southern limits of 29.9 and 30.2, for instance, leave
        // 29.9.
        double south = 90, north = -90, west = 180, east = -180;
        for (const std::optional<TrackMapRegion> &r : {r1, r2}) {
            if (!r)
                continue;
            south = std::min(south, r->centerLatitude - r->latitudeDelta);
            north = std::max(north, r->centerLatitude + r->latitudeDelta);
            west = std::min(west, r->centerLongitude - r->longitudeDelta);
            east = std::max(east, r->centerLongitude + r->longitudeDelta);
        }
        // Fitted again once the map has its size on screen.
        TrackEditMap::fitRegion(map, {(south + north) / 2, (west + east) / 2, north - south, east - west},
                                TrackEditMap::trackPadding(m_warnLab->geometry().bottom() + 1 - map->y()));
    }
    // Kind 1 fits the state at opening: original order, nothing reversed.
    changeTheTrackAndStartEndMethodExample(1);
    viewDidLayoutSubviews();
}

void AdmixTrackViewController::viewDidLayoutSubviews()
{
    // Before viewDidLoad has set the map there is nothing to arrange.
    if (!mapView())
        return;
    const int W = view()->width(), H = view()->height();
    const bool full = m_fullScreenItem && m_fullScreenItem->isEnlarge();
    m_changeView->setGeometry((W - platform::kDefaultWindowSize.width()) / 2, H - kPanelHeight, platform::kDefaultWindowSize.width(), kPanelHeight);
    m_changeView->setVisible(!full);
    // In full screen the panel is hidden and the map takes its 120 as well: of a height of 667 it
    // gets all, otherwise 547.
    mapView()->setGeometry(0, 0, W, full ? H : H - kPanelHeight);
    m_warnLab->setGeometry(0, 64, W, 26);
    // The label lies within the map's area and has to stay on top to be read.
    m_warnLab->raise();
}

// Puts one track on the map: its end pins, its place marks and its lines. The result is the region
// to show, or nothing if the track or the map is missing or there is no line to frame.
std::optional<TrackMapRegion> AdmixTrackViewController::drawRouteOnMap(const KorvaTrackDataPtr &data, const QString &name,
                                                                     qint64 tag, const std::optional<QColor> &color)
{
    if (!data || !mapView())
        return std::nullopt;
    // The map source decides the coordinate system into which the GPS positions are converted;
    // without a source it is 0.
    const quint32 system = mapView()->mapSource() ? mapView()->mapSource()->coordinateSystem() : 0;
    TrackPointDataPtr start, end;
    TrackHelper::endAnnotationForTrack(data->trackInfo(), system, &start, &end);
    // Either end may be missing and is then skipped. The name set here is what the pin displays,
    // so it tells the two tracks apart.
    for (const TrackPointDataPtr &point : {start, end}) {
        if (!point)
            continue;
        point->setName(name);
        mapView()->addAnnotation(KRPointAnnotation::annotationWithPoint(point));
    }
    // A list of track points does not convert to a list of their base type, so the pointers are
    // copied over one by one.
    QList<BasicPointDataPtr> marks;
    for (const TrackPointDataPtr &mark : data->placeMarks())
        marks.append(mark);
    KRAnnotationList annotations;
    for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, system))
        annotations.append(KRPointAnnotation::annotationWithPoint(copy));
    if (!annotations.isEmpty())
        mapView()->addAnnotationsToGroup(annotations, KRMapViewData::kTrackMarkPointsGroup);
    TrackMapRegion region;
    const QList<TrackPolylinePtr> lines = TrackHelper::getTrackPolylinesFromTrack(data, system, &region);
    // A track may come as several lines. Each becomes an overlay of its own, and they share the
    // track's tag and colour.
    for (const TrackPolylinePtr &line : lines) {
        std::vector<platform::MapPoint> points;
        for (const QPointF &p : line->mapPoints)
            points.push_back({p.x(), p.y()});
        std::shared_ptr<TrackPolyline> overlay(TrackPolyline::polylineWithPoints(points));
        overlay->setTag(tag);
        if (color)
            overlay->setLineColor(color);
        mapView()->addOverlay(overlay);
    }
    // Without lines the region says nothing about the track, so it is withheld and cannot distort
    // the common fit.
    if (lines.isEmpty())
        return std::nullopt;
    return region;
}

// Supplies the pins for point types 1 and 2, start and end. Other annotations, including those
// without a track point, which count as type 0, go to the base class.
platform::AnnotationView *AdmixTrackViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    const auto *shown = qobject_cast<const KRPointAnnotation *>(annotation.get());
    const TrackPointDataPtr point = shown ? shown->trackPoint() : nullptr;
    const quint64 type = point ? point->pointType() : 0;
    if (type != 1 && type != 2)
        return KorvaMapViewController::viewForAnnotation(map, annotation);
    auto *view = qobject_cast<PosInfoAnnotationView *>(map->dequeueReusableAnnotationViewWithIdentifier(PosInfoAnnotationView::kReuseIdentifier));
    if (view)
        view->setAnnotation(annotation);
    else
        view = new PosInfoAnnotationView(annotation, PosInfoAnnotationView::kReuseIdentifier, QSizeF(34, 31), QSizeF(24, 20));
    // Set for new and reused views alike, because a reused one still carries the picture and name
    // of its former point.
    view->setPinImage(Icons::imageForName(type == 1 ? QStringLiteral("map_start_img") : QStringLiteral("map_end_img"), 34));
    view->setName(point->name());
    return view;
}

// Reversing a track exchanges the texts within its row: with track 1 reversed, the start column
// names its end point. The order of the tracks plays no part here.
void AdmixTrackViewController::refreshLabels()
{
    const QString s1 = KRLocalizedString(QStringLiteral("起点1")), e1 = KRLocalizedString(QStringLiteral("终点1"));
    const QString s2 = KRLocalizedString(QStringLiteral("起点2")), e2 = KRLocalizedString(QStringLiteral("终点2"));
    m_aStartLab->setText(m_startEndChange1 ? e1 : s1);
    m_aEndLab->setText(m_startEndChange1 ? s1 : e1);
    m_bStartLab->setText(m_startEndChange2 ? e2 : s2);
    m_bEndLab->setText(m_startEndChange2 ? s2 : e2);
}

// The rows trade places as a whole, so labels and reverse buttons stay with their tracks, and the
// reversal flags remain as they were.
void AdmixTrackViewController::changeTheTwoTrack()
{
    const QRect a = m_aTrackView->geometry();
    m_aTrackView->setGeometry(m_bTrackView->geometry());
    m_bTrackView->setGeometry(a);
    m_changeTrack = !m_changeTrack;
    changeTheTrackAndStartEndMethodExample(currentJointKind());
}

// An unknown tag returns before anything is redrawn.
void AdmixTrackViewController::changeTheStartPointAndEndPoint(int tag)
{
    if (tag == 1)
        m_startEndChange1 = !m_startEndChange1;
    else if (tag == 2)
        m_startEndChange2 = !m_startEndChange2;
    else
        return;
    refreshLabels();
    changeTheTrackAndStartEndMethodExample(currentJointKind());
}

// Replaces the red line between the tracks.
void AdmixTrackViewController::changeTheTrackAndStartEndMethodExample(int kind)
{
    if (!mapView())
        return;
    // The old line goes before the ends are checked, so invalid ends leave the map without a joint
    // instead of with an outdated one.
    if (m_centerLines)
        mapView()->removeOverlay(m_centerLines);
    m_centerLines.reset();
    const auto [from, to] = jointEnds(kind);
    if (!from.isValid() || !to.isValid())
        return;
    // The ends are GPS positions. Converting them for the same system as in drawRouteOnMap makes
    // the joint meet the drawn tracks.
    const quint32 system = mapView()->mapSource() ? mapView()->mapSource()->coordinateSystem() : 0;
    const auto a = KRLocationConverter::mapCoordinateFromGpsCoordinate({from.latitude(), from.longitude()}, system);
    const auto b = KRLocationConverter::mapCoordinateFromGpsCoordinate({to.latitude(), to.longitude()}, system);
    std::shared_ptr<TrackPolyline> joint(TrackPolyline::polylineWithCoordinates({a, b}));
    joint->setTag(103);
    joint->setLineColor(QColor(Qt::red));
    m_centerLines = joint;
    mapView()->addOverlay(joint);
}

void AdmixTrackViewController::fullScreenToggle()
{
    // The state has to change first, since the layout reads it to decide between the full map and
    // map with panel.
    m_fullScreenItem->setIsEnlarge(!m_fullScreenItem->isEnlarge());
    viewDidLayoutSubviews();
}

KorvaTrackDataPtr AdmixTrackViewController::connectTracks() const
{
    return connectTracks(m_trackData, m_trackData2, m_changeTrack, m_startEndChange1, m_startEndChange2);
}

// Depends on its arguments alone, so the background queue can run it even after the screen is
// gone. The result is null if a track is missing, the merge yields nothing or saving fails.
KorvaTrackDataPtr AdmixTrackViewController::connectTracks(const KorvaTrackDataPtr &track1, const KorvaTrackDataPtr &track2,
                                                          bool changeTrack, bool reversed1, bool reversed2)
{
    if (!track1 || !track2)
        return nullptr;
    // Each reversal flag travels with its track and not with the position. Swapped, with only
    // track 1 reversed, this gives track 2 as recorded followed by track 1 backwards.
    const KorvaTrackDataPtr merged = changeTrack ? TrackDerivation::getNewTrackFromTrack(*track2, reversed2, *track1, reversed1)
                                                 : TrackDerivation::getNewTrackFromTrack(*track1, reversed1, *track2, reversed2);
    if (!merged)
        return nullptr;
    const auto manager = TrackDataManager::manager();
    // Always the base track's folder, whichever comes first.
    const KRDirectoryPtr folder = manager->parentDirectoryForTrack(track1->trackInfo());
    // Where the base track has no parent folder, the manager saves without one.
    const bool stored = folder ? manager->saveTrackData(merged, folder) : manager->saveTrackData(merged);
    if (!stored)
        TrackHelper::removeCopiedAttachments(merged->placeMarks()); // copies that nothing stored names
    return stored ? merged : nullptr;
}

void AdmixTrackViewController::confirmToSaveTheTrackData()
{
    // Ignores further taps while a save is running, which would otherwise store the merged track
    // twice.
    if (m_saving)
        return;
    m_saving = true;
    const LongTaskPtr task = LongTask::create(KRLocalizedString(QStringLiteral("正在保存数据...")), TaskCancel::None);
    TaskProgressView::showInView(view(), task);
    // The screen may be closed while the work runs. The worker only passes this pointer along; it
    // is tested on the main thread, where the screen lives.
    QPointer<AdmixTrackViewController> self(this);
    // Built from copies on a queue; the sources are only read.
    const KorvaTrackDataPtr one = m_trackData, two = m_trackData2;
    const bool change = m_changeTrack, r1 = m_startEndChange1, r2 = m_startEndChange2;
    platform::Dispatch::async(platform::QueuePriority::Default, [self, one, two, change, r1, r2, task] {
        const KorvaTrackDataPtr stored = connectTracks(one, two, change, r1, r2);
        platform::Dispatch::asyncOnMain([self, stored, task] {
            // Comes before the test of self, so the task ends even when the screen no longer
            // exists.
            task->finish();
            if (!self)
                return;
            self->m_saving = false;
            // After a failure the screen stays open with its choices intact, and m_saving is
            // already clear for another try.
            if (!stored) {
                ViewProgress::showMessageWithStatus(self->view(), KRLocalizedString(QStringLiteral("合并失败")), MessageStatus::Error);
                return;
            }
            self->gotoTrackListVCWithNewTrackId(KRLocalizedString(QStringLiteral("合并完成")));
        });
    });
}

// Shows the message and goes back to an earlier screen. Despite its name it takes a text and no
// track id.
void AdmixTrackViewController::gotoTrackListVCWithNewTrackId(const QString &message)
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const QList<platform::ViewController *> stack = navigation->viewControllers();
    const qsizetype n = stack.size();
    // Goes back two screens: with four on the stack, this one at index 3 gives way to index 1. The
    // message is put on the navigation view because this screen's own view is about to leave.
    if (n >= 3) {
        ViewProgress::showMessageWithStatus(navigation->view(), message, MessageStatus::Success);
        navigation->popToViewController(stack.at(n - 3), true);
        return;
    }
    // A shorter stack has no screen two steps back, so the track list is looked for by its class,
    // starting at the bottom.
    for (platform::ViewController *screen : stack) {
        if (qobject_cast<NewMyTrackViewController *>(screen)) {
            ViewProgress::showMessageWithStatus(navigation->view(), message, MessageStatus::Success);
            navigation->popToViewController(screen, true);
            return;
        }
    }
}
