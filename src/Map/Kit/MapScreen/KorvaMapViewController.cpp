/*
 * Gives a map screen its annotation views and line renderers, and carries taps to the mark
 * browser, the point detail and the alarm editor. The map asks viewForAnnotation for a view; it
 * tells the annotation's kind by casts, takes a view from that kind's reuse queue or makes one,
 * and sets icon, size and tap target. The target later calls back into the controller, which reads
 * the annotation from the tapped view. Choices that need stored data go through m_mapLogic, which
 * reaches the shared managers through the functions built in mapScreenServices. A cluster takes
 * its look and its tap action from its first member.
 */
#include "Map/Kit/MapScreen/KorvaMapViewController.h"

#include "Points/PointsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"

#include <QAbstractButton> // before the annotation views, which use it unannounced

#include "Controls/Icons/Icons.h"
#include "Controls/Menus/CommonPopView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Screens/AnnotationViews/MarkPointClusterAnnotationView.h"
#include "Map/Screens/AnnotationViews/MilepostAnnotationView.h"
#include "Map/Screens/AnnotationViews/NorthCornorAnnotationView.h"
#include "Map/Screens/AnnotationViews/SelectedPointAnnotationView.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Screens/LayerPanels/SetMapLayerView.h"
#include "Map/Services/Overlays/KROverLayExt.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Screens/AlarmClockAnnotationView.h"
#include "Map/Kit/MapScreen/AnnotationUtility.h"
#include "Map/Services/BaseMap/RouteAnnotation.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Kit/ToolItems/CommonTrackSettingItem.h"
#include "Map/Screens/ToolItems/MapTypeSwitchItem.h"
#include "Map/Screens/ToolItems/MapZoomItem.h"
#include "Map/Screens/ToolItems/MarkPointToggleItem.h"
#include "Map/Kit/UserLocation/UserLocationItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/AnnotationClustering.h"
#include "Platform/Map/Overlay.h"
#include "Platform/Map/PolylineRenderer.h"
#include "Platform/UI/Animation.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Settings/Services/SettingsNotes.h"

#include <QGraphicsOpacityEffect>

#include <cmath>

namespace {

// Mark point kinds the base draws differently.
enum PointType : quint64 {
    // These values are compared directly with TrackPointData::pointType(), so they have to match
    // the numbers used there. A kind not listed here falls to the default branches.
    StartPoint = 1,
    EndPoint = 2,
    NavigationTarget = 4,
    OrdinaryMarkPoint = 5,
    Waypoint = 8,
    FreshMarkPointCopy = 11,
};

constexpr qint32 kNoPoTag = 100001; // an interest point drawn as a start marker

// The cast gives null for a null annotation as well as for one of another class, so callers can
// pass what they have and test only the result.
std::shared_ptr<TrackPointData> trackPointOf(const platform::Annotation *annotation)
{
    const auto *point = qobject_cast<const KRPointAnnotation *>(annotation);
    return point ? point->trackPoint() : nullptr;
}

// A KRPointAnnotation can be asked for either kind of point. viewForAnnotation asks for the track
// point first, so the interest point counts there only when the track point is null.
std::shared_ptr<InterestPointData> interestPointOf(const platform::Annotation *annotation)
{
    const auto *point = qobject_cast<const KRPointAnnotation *>(annotation);
    return point ? point->interestPoint() : nullptr;
}

QImage image(const char *name)
{
    return Icons::imageForName(QString::fromLatin1(name), 34);
}

// Sizes the view and shifts it from its coordinate; a negative offset moves it up. With 30 by 30
// and -15, half the height, the bottom edge rests on the coordinate. The size is rounded to whole
// units, so a height of 31.5 becomes 32 while its offset of -15.75 stays as given.
void place(platform::AnnotationView *view, double w, double h, double offsetY)
{
    view->setGeometry(0, 0, qRound(w), qRound(h));
    view->setCenterOffset(QPointF(0, offsetY));
}

// The attachment picture of an ordinary mark point; null to leave the image as it is.
// treatEmptyRecordAsNone: a record without a file name and file id counts as no file.
QImage attachmentImage(const TrackPointData &point, bool treatEmptyRecordAsNone)
{
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(point.fileInfo());
    // Without the flag an empty record still counts as a file and its fileType picks the picture.
    // With the flag, a record that has either a name or a non-zero id is still a file; both must
    // be absent to make it none.
    const bool none = !file || (treatEmptyRecordAsNone && file->fileName().isEmpty() && file->fileId == 0);
    const bool nav = point.isNavPoint();
    if (none) {
        // A navigation point without a file gets its own text icon only under the flag; otherwise
        // it shares the common one.
        if (treatEmptyRecordAsNone && nav)
            return image("point_navigation_dadian_text.png");
        return image("trackAnnotation_text_IconNor");
    }
    switch (file->fileType) {
    case 0:
        return image(nav ? "point_navigation_dadian_pic.png" : "trackAnnotation_pic_IconNor");
    case 1:
        return image(nav ? "point_navigation_dadian_sound.png" : "trackAnnotation_voice_IconNor");
    case 2:
        return image(nav ? "point_navigation_dadian_video.png" : "trackAnnotation_vedio_IconNor");
    default:
        // An unlisted file type gives a null image, which both callers test before they call
        // setImage, so the view keeps the image it has.
        return {};
    }
}

// Takes a view from the identifier's queue or makes one. A reused view still carries the state of
// its former annotation, so it is reset before it gets the new one; callers then configure new and
// reused views the same way. Each identifier should stay with one view class, because a dequeued
// view of another class fails the cast and a new view is made instead.
template <class View>
View *dequeueOrCreate(KRMapView *mapView, const QString &identifier, const platform::AnnotationPtr &annotation)
{
    if (auto *reused = qobject_cast<View *>(mapView->dequeueReusableAnnotationViewWithIdentifier(identifier))) {
        reused->reset();
        reused->setAnnotation(annotation);
        return reused;
    }
    return new View(annotation, identifier);
}

// A just-added mark point shown while mark points are hidden fades out, then shows again.
void fadeFreshMarkPoint(platform::AnnotationView *view)
{
    // The view stays at full opacity for 0.5 s and then fades to 0 over 3.5 s, so it shows again
    // about 4 s after the call. It may be deleted during the wait, hence the QPointer.
    platform::RunLoop::main().schedule(
        0.5,
        [guard = QPointer<platform::AnnotationView>(view)] {
            if (!guard)
                return;
            // An effect already on the view is used again, since setGraphicsEffect would delete it
            // when installing another.
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(guard->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(guard);
                guard->setGraphicsEffect(effect);
            }
            effect->setOpacity(1);
            platform::Animation::animate(effect, "opacity", 0.0, 3.5, platform::Animation::Curve::EaseInOut,
                                         [effect = QPointer<QGraphicsOpacityEffect>(effect)](bool) {
                                             // Without this step the view would stay invisible
                                             // after the fade, also when the map reuses it for
                                             // another mark. The widget owns the effect and
                                             // deletes it along with itself, so the effect needs a
                                             // guard of its own.
                                             if (effect)
                                                 effect->setOpacity(1);
                                         });
        },
        platform::RunLoopMode::Common, view);
}

// The shared instances the screens' rules work on.
MapScreenLogic::Services mapScreenServices()
{
    // Each function looks up its manager when it is called, not here. Filling the struct therefore
    // touches none of them, and the rules see the state at the time they ask.
    MapScreenLogic::Services services;
    services.allMapSources = [] { return KRMapSourceManager::defaultManager().allMapSources(); };
    services.mainMapSource = [] { return KRMapViewData::sharedInstance().mapSource(); };
    services.storedInterestPoint = [](qint64 id) { return KDInterestedPointManager::sharedManager().getPointWithId(id); };
    services.recordingTrack = [] { return TrackRecordingManager::sharedManager().generateTrackData(); };
    services.stepSum = [](const QDateTime &from, const QDateTime &to) {
        return QXStepDataManager::manager()->fetchStepInfoSumValueFrom(from, to);
    };
    services.now = [] { return platform::Clock::now(); };
    services.isStored = [](const KorvaTrackInfoPtr &track) {
        const auto store = TrackDataManager::manager();
        // With no store at hand, the track counts as not stored.
        return store && store->trackDataForTrack(track);
    };
    return services;
}

} // namespace

// Direction from one point to the other in radians, from 0 up to 2π. With y growing downwards it
// runs clockwise from straight up: right is π/2, down is π, left is 3π/2. atan covers only half a
// turn, so the sign of dx picks the half to add: a step of (1, 1) gives π/4 + π/2 = 3π/4, a step
// of (-1, -1) gives π/4 + 3π/2 = 7π/4.
double KorvaMapViewController::cornerAngle(const QPointF &from, const QPointF &to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    // A vertical line would divide by zero below, so it is answered here. Two equal points also
    // end up here and give 0.
    if (dx == 0)
        return dy > 0 ? M_PI : 0;
    const double angle = std::atan(dy / dx) + (dx > 0 ? M_PI / 2 : 3 * M_PI / 2);
    return std::fmod(angle + 2 * M_PI, 2 * M_PI);
}

KorvaMapViewController::KorvaMapViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_terrain(TerrainOfferSources::app())
    , m_mapLogic(mapScreenServices())
{
}

// The label size handler captures this, so its observer has to be removed before the object is
// gone. A download check still waiting and the progress listener are ended here too.
KorvaMapViewController::~KorvaMapViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_labelSizeObserver);
    if (m_downloadCheck)
        platform::RunLoop::main().cancel(m_downloadCheck);
    stopListeningToDownloadProgress();
}

void KorvaMapViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    auto &center = platform::NotificationCenter::defaultCenter();
    // Drops an observer from an earlier call before adding one, so that a second viewDidLoad does
    // not leave two handlers answering the same note.
    center.removeObserver(m_labelSizeObserver);
    m_labelSizeObserver = center.observe<MapfontsizeDidChangedNote>(
        this, [this](const MapfontsizeDidChangedNote &note) { mapSourceLabelSizeChanged(note.source); });
}

void KorvaMapViewController::didReceiveMemoryWarning()
{
    KorvaViewController::didReceiveMemoryWarning();
}

// Each call makes new widgets without passing a parent, so the caller has to take them over;
// calling this just to look at the items would leave widgets behind. The same holds for
// defaultRightItems.
QList<QWidget *> KorvaMapViewController::defaultLeftItems()
{
    return {new MarkPointToggleItem, new CommonTrackSettingItem, new MapTypeSwitchItem, new UserLocationItem};
}

QList<QWidget *> KorvaMapViewController::defaultRightItems()
{
    return {new MapZoomItem};
}

void KorvaMapViewController::mapSourceLabelSizeChanged(const KRMapSourcePtr &changed)
{
    if (!m_mapView || !changed)
        return;
    // The logic compares the source on show with the changed one and returns a source only when
    // the map should switch; on null the map keeps what it has.
    if (const KRMapSourcePtr source = m_mapLogic.sourceAfterLabelSizeChange(m_mapView->mapSource(), changed.get()))
        m_mapView->setMapSource(source);
}

// ---- annotation views -----------------------------------------------------------------------

platform::AnnotationView *KorvaMapViewController::viewForAnnotation(KRMapView *mapView,
                                                                    const platform::AnnotationPtr &annotation)
{
    // The kinds are tried in turn and the first match decides: track point, interest point, alarm,
    // route node, cluster, milepost. An annotation that matches none gets null, as does a call
    // without a map or an annotation.
    if (!mapView || !annotation)
        return nullptr;

    if (const auto point = trackPointOf(annotation.get())) {
        auto *view = dequeueOrCreate<MarkPointAnnotationView>(mapView, kMarkPointReuseIdentifier, annotation);
        configureMarkPointView(view, *point);
        return view;
    }

    if (const auto interest = interestPointOf(annotation.get())) {
        auto *view = dequeueOrCreate<MarkPointAnnotationView>(mapView, kInterestPointReuseIdentifier, annotation);
        // This marker gets neither title nor tap target, so a tap on it opens no detail.
        if (interest->poTag() == kNoPoTag) {
            view->setImage(image("anno_start.png"), MarkPointAnnotationView::Normal);
            place(view, 30, 30, -15);
        } else {
            view->setImage(image("point_interest.png"), MarkPointAnnotationView::Normal);
            view->setTitle(interest->name(), MarkPointAnnotationView::Normal);
            place(view, 25, 35, -14);
            // The view keeps this function and may outlast the controller, so the controller is
            // held weakly and a late tap then does nothing. The other tap targets follow the same
            // pattern.
            view->setTarget([self = QPointer<KorvaMapViewController>(this)](MarkPointAnnotationView *tapped) {
                if (self)
                    self->lookTheInterestPointDetail(tapped);
            });
        }
        return view;
    }

    if (const auto alarm = std::dynamic_pointer_cast<AlarmClockData>(annotation)) {
        // The constructor of this view also takes the map, which dequeueOrCreate does not pass, so
        // the same steps are written out here: reset first, then the new annotation.
        auto *view = qobject_cast<AlarmClockAnnotationView *>(
            mapView->dequeueReusableAnnotationViewWithIdentifier(kAlarmPointReuseIdentifier));
        if (view) {
            view->reset();
            view->setAnnotation(annotation);
        } else {
            view = new AlarmClockAnnotationView(annotation, kAlarmPointReuseIdentifier, mapView);
        }
        view->setTitle(alarm->pointName(), MarkPointAnnotationView::Normal);
        view->setImage(image("map_alarmpointimg.png"), MarkPointAnnotationView::Normal);
        place(view, 34, 31.5, -15.75);
        view->setTarget([self = QPointer<KorvaMapViewController>(this)](MarkPointAnnotationView *tapped) {
            if (self)
                self->lookTheClockPointDetail(tapped);
        });
        return view;
    }

    // Route nodes answer a tap with a callout instead of a target, and each kind of node has a
    // reuse queue of its own.
    if (const auto route = std::dynamic_pointer_cast<RouteAnnotation>(annotation))
        return AnnotationUtility::getRouteAnnotationView(mapView, route);

    if (const auto cluster = std::dynamic_pointer_cast<platform::ClusterAnnotation>(annotation)) {
        auto *view = dequeueOrCreate<MarkPointClusterAnnotationView>(mapView, kMarkPointClusterReuseIdentifier,
                                                                     annotation);
        // configureClusterView returns early in some cases, such as an empty cluster, so the count
        // and the layout are done here, where every cluster gets them.
        configureClusterView(view, *cluster);
        view->setCount(unsigned(cluster->memberCount()));
        view->layoutSubviews();
        return view;
    }

    if (std::dynamic_pointer_cast<MilepostAnnotation>(annotation)) {
        // Mileposts are reused without a reset: the new annotation replaces the old one, and the
        // layout is run again to follow it.
        if (auto *reused = qobject_cast<MilepostAnnotationView *>(
                mapView->dequeueReusableAnnotationViewWithIdentifier(kMilepostReuseIdentifier))) {
            reused->setAnnotation(annotation);
            reused->layoutSubviews();
            return reused;
        }
        return new MilepostAnnotationView(annotation, kMilepostReuseIdentifier);
    }
    return nullptr;
}

platform::AnnotationView *KorvaMapViewController::cornerViewForAnnotation(const platform::AnnotationPtr &annotation, KRMapView *mapView)
{
    if (!annotation || !mapView)
        return nullptr;
    const QString identifier = QStringLiteral("cornerAnnotationIdentifier");
    auto *view = dynamic_cast<NorthCornorAnnotationView *>(mapView->dequeueReusableAnnotationViewWithIdentifier(identifier));
    if (view)
        view->setAnnotation(annotation);
    else
        view = new NorthCornorAnnotationView(annotation, identifier);
    // A dequeued view may still show what it painted for its former annotation; update() queues a
    // repaint with the new one.
    view->update();
    return view;
}

platform::AnnotationView *KorvaMapViewController::longPressViewForAnnotation(const platform::AnnotationPtr &annotation, KRMapView *mapView)
{
    if (!annotation || !mapView)
        return nullptr;
    // The identifier differs from the corner view's, which keeps the two classes in separate
    // queues and lets the cast below succeed on a reused view.
    const QString identifier = QStringLiteral("PointAnnotationViewIdentifier");
    auto *view = dynamic_cast<SelectedPointAnnotationView *>(mapView->dequeueReusableAnnotationViewWithIdentifier(identifier));
    if (view)
        view->setAnnotation(annotation);
    else
        view = new SelectedPointAnnotationView(annotation, identifier);
    return view;
}

// Expects a new or freshly reset view, because it sets only what the type calls for: a type
// outside the switch gets a size but no image, title or target. The layout runs last, once title,
// image and bubble are settled.
void KorvaMapViewController::configureMarkPointView(MarkPointAnnotationView *view, const TrackPointData &point)
{
    const quint64 type = point.pointType();
    // A waypoint gets both its image and its size here; the switch below has no case for it and
    // leaves it as it is.
    if (type == Waypoint) {
        view->setImage(image("anno_middle.png"), MarkPointAnnotationView::Normal);
        place(view, 30, 30, -15);
    } else {
        place(view, 34, 31, -15);
    }
    switch (type) {
    case NavigationTarget:
        view->setTitle(point.name(), MarkPointAnnotationView::Normal);
        view->setImage(image("map_flag_img.png"), MarkPointAnnotationView::Normal);
        break;
    case StartPoint:
        view->setImage(image("map_start_img.png"), MarkPointAnnotationView::Normal);
        break;
    case EndPoint:
        view->setImage(image("map_end_img.png"), MarkPointAnnotationView::Normal);
        break;
    case OrdinaryMarkPoint:
    case FreshMarkPointCopy: {
        view->setTitle(point.name(), MarkPointAnnotationView::Normal);
        const QImage picture = attachmentImage(point, false);
        if (!picture.isNull())
            view->setImage(picture, MarkPointAnnotationView::Normal);
        view->setTarget([self = QPointer<KorvaMapViewController>(this)](MarkPointAnnotationView *tapped) {
            if (self)
                self->attachClicked(tapped);
        });
        // The fresh copy shares the ordinary mark's title, picture and tap. It differs in this
        // fade and in keeping its title bubble in the icon-only style below.
        if (type == FreshMarkPointCopy)
            fadeFreshMarkPoint(view);
        break;
    }
    default:
        break;
    }
    // The style is read from m_mapView, and without that map the bubble stays. The call is made
    // for every type, with false as well as true, so that a bubble hidden on a reused view comes
    // back.
    const bool iconOnly = m_mapView && m_mapView->markPointDisplayStyle() == QXMapView::MarkPointIconOnly;
    view->setTitleBubbleHidden(iconOnly && type == OrdinaryMarkPoint);
    view->layoutSubviews();
}

void KorvaMapViewController::configureClusterView(MarkPointClusterAnnotationView *view,
                                                  const platform::ClusterAnnotation &cluster)
{
    // The first member decides the look, so an empty cluster has nothing to show and must leave
    // before front() is called.
    if (cluster.members().empty())
        return;
    const platform::AnnotationPtr &first = cluster.members().front();
    // The tag tells what the group holds: 10 and 15 are handled as track points, 20 as alarms, and
    // kCommonInterestPointTag, compared as it stands, as interest points. A group with another tag
    // gets no image, title or target here.
    const int tag = cluster.groupTag().toInt();
    if (tag == 10 || tag == 15) {
        const auto point = trackPointOf(first.get());
        if (!point)
            return;
        const quint64 type = point->pointType();
        // Leaves before a target is set, so a tap on a waypoint cluster opens nothing.
        if (type == Waypoint) {
            view->setImage(image("anno_middle.png"), MarkPointAnnotationView::Normal);
            place(view, 30, 30, -15);
            return;
        }
        view->setCanShowCallout(false);
        // With this attribute off, Qt does not count on the view to paint all its pixels, so what
        // lies behind shows through the transparent parts of the icon.
        view->setAttribute(Qt::WA_OpaquePaintEvent, false);
        place(view, 34, 31, -15);
        switch (type) {
        case NavigationTarget:
            view->setTitle(point->name(), MarkPointAnnotationView::Normal);
            view->setImage(image("map_flag_img.png"), MarkPointAnnotationView::Normal);
            break;
        case StartPoint:
            view->setImage(image("map_start_img.png"), MarkPointAnnotationView::Normal);
            break;
        case EndPoint:
            view->setImage(image("map_end_img.png"), MarkPointAnnotationView::Normal);
            break;
        case OrdinaryMarkPoint: {
            view->setTitle(point->name(), MarkPointAnnotationView::Normal);
            // Unlike the single mark, a cluster passes true, so a record with neither name nor id
            // shows a text icon.
            const QImage picture = attachmentImage(*point, true);
            if (!picture.isNull())
                view->setImage(picture, MarkPointAnnotationView::Normal);
            // No member is captured: markPointClusterClicked reads the cluster from the tapped
            // view, so the tap follows the annotation the view holds by then.
            view->setTarget([self = QPointer<KorvaMapViewController>(this)](MarkPointAnnotationView *tapped) {
                if (self)
                    self->markPointClusterClicked(tapped);
            });
            place(view, 34, 31, -15);
            break;
        }
        default:
            break;
        }
    } else if (tag == 20) {
        // If the first member is not an alarm, the title is set to an empty string while icon and
        // target stay; pushAlarmEditor then ignores the tap.
        const auto alarm = std::dynamic_pointer_cast<AlarmClockData>(first);
        view->setTitle(alarm ? alarm->pointName() : QString(), MarkPointAnnotationView::Normal);
        view->setImage(image("map_alarmpointimg.png"), MarkPointAnnotationView::Normal);
        place(view, 34, 31.5, -15.75);
        view->setTarget([self = QPointer<KorvaMapViewController>(this)](MarkPointAnnotationView *tapped) {
            if (self)
                self->alarmPointClusterClicked(tapped);
        });
    } else if (cluster.groupTag() == KRMapViewData::kCommonInterestPointTag) {
        const auto interest = interestPointOf(first.get());
        view->setTitle(interest ? interest->name() : QString(), MarkPointAnnotationView::Normal);
        view->setImage(image("point_interest.png"), MarkPointAnnotationView::Normal);
        place(view, 25, 35, -14);
        // As with marks, a tap on the cluster opens its first point.
        view->setTarget([self = QPointer<KorvaMapViewController>(this)](MarkPointAnnotationView *tapped) {
            // The cluster is read from the tapped view at the time of the tap, not captured when
            // the view was set up. Its members may be empty by then, so that is tested again
            // before front() is called.
            const auto group = tapped ? std::dynamic_pointer_cast<platform::ClusterAnnotation>(tapped->annotation())
                                      : nullptr;
            const auto interest =
                group && !group->members().empty() ? interestPointOf(group->members().front().get()) : nullptr;
            if (!self || !interest)
                return;
            // The detail opens on the stored point the logic finds for this one; if it finds none,
            // the tap does nothing.
            if (const InterestPointDataPtr stored = self->m_mapLogic.storedInterestPoint(*interest))
                PointsRoutes::shared().openLocalPointDetail(self.data(), stored);
        });
    }
}

std::shared_ptr<platform::OverlayRenderer> KorvaMapViewController::rendererForOverlay(KRMapView *,
                                                                                   platform::Overlay *overlay)
{
    auto *line = qobject_cast<platform::Polyline *>(overlay);
    // An overlay that is no polyline, or that is a KROverLayExt, gets null, so the caller must be
    // ready for that. The test has to come before the tag is read, as that dereferences line.
    if (!line || dynamic_cast<KROverLayExt *>(overlay))
        return nullptr;
    // The line from the user to a long-pressed point looks the same on every map screen.
    if (polylineTag(*line) == LongPressLine) {
        auto renderer = std::make_shared<platform::PolylineRenderer>(line);
        renderer->setStrokeColor(Qt::red);
        renderer->setLineWidth(3);
        return renderer;
    }
    // A line no screen styles (the measuring line, say) is still drawn: plain, blue, thin.
    return KROverLayExtRenderer(overlay);
}

// Selection does nothing at this level; taps on marks, points and alarms arrive through the
// targets set on their views.
void KorvaMapViewController::didSelectAnnotationView(KRMapView *, platform::AnnotationView *)
{
}

void KorvaMapViewController::regionWillChangeAnimated(KRMapView *, bool)
{
}

void KorvaMapViewController::regionDidChangeAnimated(KRMapView *mapView, bool)
{
    // Mileposts are brought up to date before the return below, so they follow the map even when
    // it asks for no download reminder.
    for (const MilepostModelPtr &model : std::as_const(m_milepostModels))
        showMilepost(model);
    // Only a map that sets this flag skips the check; a null map still schedules it.
    if (mapView && mapView->ignoreRemindDownload())
        return;
    scheduleDownloadCheck();
}

// ---- taps -----------------------------------------------------------------------------------

void KorvaMapViewController::attachClicked(platform::AnnotationView *view)
{
    if (view && trackPointOf(view->annotation().get()))
        openMarkPoint(view->annotation());
}

void KorvaMapViewController::markPointClusterClicked(platform::AnnotationView *view)
{
    // Opens the first member, the same one configureClusterView took the cluster's title and
    // picture from, so the mark that opens is the one on show. Changing the choice in one place
    // means changing it in the other.
    const auto cluster = view ? std::dynamic_pointer_cast<platform::ClusterAnnotation>(view->annotation()) : nullptr;
    if (cluster && !cluster->members().empty())
        openMarkPoint(cluster->members().front());
}

void KorvaMapViewController::openMarkPoint(const platform::AnnotationPtr &markPoint)
{
    // The logic decides whether the mark can be browsed and with what request. An annotation
    // without a track point reaches it as null, and no request means that nothing opens.
    const std::optional<MarkBrowserRequest> request = m_mapLogic.markBrowserRequest(trackPointOf(markPoint.get()));
    if (!request)
        return;
    PointsRoutes::shared().openMarkBrowser(this, *request);
}

void KorvaMapViewController::lookTheInterestPointDetail(platform::AnnotationView *view)
{
    const auto interest = view ? interestPointOf(view->annotation().get()) : nullptr;
    if (!interest)
        return;
    // The point on the map serves only to look up its stored counterpart, and that one is handed
    // to the detail screen; a point no longer in the store opens nothing.
    const InterestPointDataPtr stored = m_mapLogic.storedInterestPoint(*interest);
    if (!stored)
        return;
    PointsRoutes::shared().openLocalPointDetail(this, stored);
}

void KorvaMapViewController::lookTheClockPointDetail(platform::AnnotationView *view)
{
    if (view)
        pushAlarmEditor(view->annotation());
}

void KorvaMapViewController::alarmPointClusterClicked(platform::AnnotationView *view)
{
    // Follows the mark clusters: the first member, whose name is the cluster's title, is the alarm
    // that opens.
    const auto cluster = view ? std::dynamic_pointer_cast<platform::ClusterAnnotation>(view->annotation()) : nullptr;
    if (cluster && !cluster->members().empty())
        pushAlarmEditor(cluster->members().front());
}

// Both alarm taps, single and cluster, end here. The editor receives the same shared object that
// the map shows, not a copy. A null annotation fails the cast just as one of another class does,
// so callers need not test it.
void KorvaMapViewController::pushAlarmEditor(const platform::AnnotationPtr &annotation)
{
    const auto alarm = std::dynamic_pointer_cast<AlarmClockData>(annotation);
    if (!alarm)
        return;
    ToolboxRoutes::shared().openLocationAlarm(this, alarm);
}

void KorvaMapViewController::showToast(const QString &text)
{
    ViewProgress::showMessage(view(), text);
}
