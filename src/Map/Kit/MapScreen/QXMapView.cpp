/*
 * Adds three things to the base map view: rotation that follows the user's setting, display styles
 * for track mark points, and the hiding of common tracks that this map must not show. The hiding
 * works by removal afterwards: the base draws all common data, then the overrides take off
 * whatever belongs to a track in m_preventDisplayingCommonTrackIds. Every override that makes the
 * base redraw or mirror common data must therefore call the base first and the matching removal
 * second.
 */
#include "Map/Kit/MapScreen/QXMapView.h"

#include <QAbstractButton> // before the annotation views, which use it unannounced

#include "Core/Setting/SettingManager.h"
#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <vector>

namespace {

constexpr quint64 kOrdinaryMarkPoint = 5;

// Gives null for a null annotation, for one of another class and for a point annotation without a
// track point, so callers need a single test.
std::shared_ptr<TrackPointData> trackPointOf(const platform::Annotation *annotation)
{
    const auto *point = qobject_cast<const KRPointAnnotation *>(annotation);
    return point ? point->trackPoint() : nullptr;
}

} // namespace

QXMapView::QXMapView(QWidget *parent)
    : KRMapView(parent)
{
    // The base runs its own set-up while it is built, before this class exists.
    followRotationSetting();
}

QXMapView::~QXMapView()
{
    // Asking whether the settings manager exists keeps a map view destroyed late in shutdown from
    // reaching for one that is already gone.
    if (m_rotateObserver && platform::Shared<SettingManager>::exists())
        SettingManager::defaultManager().removeObserver(m_rotateObserver);
}

void QXMapView::initialSetup()
{
    KRMapView::initialSetup();
    followRotationSetting();
}

// Both the constructor and initialSetup come here; the stored token makes a second call do
// nothing, so there is one observer per map. The current setting is applied directly, and the
// observer brings later changes.
void QXMapView::followRotationSetting()
{
    if (m_rotateObserver)
        return;
    SettingManager &settings = SettingManager::defaultManager();
    setRotateEnabled(settings.enableMapRotate());
    m_rotateObserver = settings.addObserver(
        QStringLiteral("enableMapRotate"),
        [this](const QVariant &, const QVariant &newValue) { setRotateEnabled(newValue.toBool()); }, this);
}

void QXMapView::setRotateEnabled(bool enabled)
{
    KRMapView::setRotateEnabled(enabled);
    if (enabled)
        return;
    // Switching rotation off also turns the map back to 0 and ends user tracking, so the map is
    // not left at an angle.
    setRotation(0);
    if (userTrackingMode() != TrackingNone)
        setUserTrackingMode(TrackingNone);
}

void QXMapView::setMarkPointDisplayStyle(quint32 style)
{
    // The style is stored even when it matches no case below; the map itself then stays unchanged.
    m_markPointDisplayStyle = style;
    switch (style) {
    case MarkPointIconAndTitle:
        showAnnotationsInGroup(KRMapViewData::kTrackMarkPointsGroup);
        // This is the override, so showing the group again does not bring back marks of prevented
        // tracks.
        reloadAnnotations();
        break;
    case MarkPointIconOnly:
        // Titles are hidden on the existing views, without a reload. Marks can belong to this
        // map's own group or to the shared common data, so both lists are walked; a missing common
        // group counts as empty.
        hideMarkPointAnnotationTitleInArray(annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup));
        hideMarkPointAnnotationTitleInArray(
            KRMapViewData::sharedInstance().annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup).value_or(
                KRAnnotationList()));
        break;
    case MarkPointHidden:
        hideAnnotationsInGroup(KRMapViewData::kTrackMarkPointsGroup);
        reloadAnnotations();
        break;
    default:
        break;
    }
}

void QXMapView::hideMarkPointAnnotationTitleInArray(const KRAnnotationList &annotations)
{
    for (const platform::AnnotationPtr &annotation : annotations) {
        const auto point = trackPointOf(annotation.get());
        if (!point || point->pointType() != kOrdinaryMarkPoint)
            continue;
        // An annotation that has no view at the moment, or a view of another class, is skipped.
        if (auto *view = qobject_cast<MarkPointAnnotationView *>(viewForAnnotation(annotation.get()))) {
            view->setTitleBubbleHidden(true);
            view->layoutSubviews();
        }
    }
}

void QXMapView::reloadAnnotations()
{
    KRMapView::reloadAnnotations();
    removeCommonAnnotationsInPreventingList();
}

void QXMapView::reloadOverlays()
{
    KRMapView::reloadOverlays();
    removeCommonOverlaysInPreventingList();
}

// The base mirrors each change of the common data into the inner map, the marks of a
// reloaded track as new copies: the prevented ones come off again every time.
void QXMapView::reloadCommTracks()
{
    KRMapView::reloadCommTracks();
    removeCommonOverlaysInPreventingList();
}

void QXMapView::commonAnnotationsChanged(const AnnotationsChangedInfoPtr &info)
{
    KRMapView::commonAnnotationsChanged(info);
    removeCommonAnnotationsInPreventingList();
}

void QXMapView::removeCommonAnnotationsInPreventingList()
{
    if (m_preventDisplayingCommonTrackIds.isEmpty() || !baseMapView())
        return;
    const auto common = KRMapViewData::sharedInstance().annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup);
    if (!common)
        return;
    // The inner map may hold the common points themselves or converted copies of them: match
    // each shown annotation to a preventing track through its own point.
    QList<const TrackPointData *> prevented;
    // Points are compared by address: the raw pointers collected here serve as identities and are
    // not dereferenced later. Points without a track are left alone.
    for (const platform::AnnotationPtr &annotation : *common) {
        const auto point = trackPointOf(annotation.get());
        const auto track = point ? point->trackInfo() : nullptr;
        if (track && m_preventDisplayingCommonTrackIds.contains(track->storeID()))
            prevented.append(point.get());
    }
    if (prevented.isEmpty())
        return;
    // Matches are gathered first, so the inner map's lists are not changed while they are being
    // walked.
    std::vector<platform::AnnotationPtr> doomed;
    const auto collect = [&](const std::vector<platform::AnnotationPtr> &shown) {
        for (const platform::AnnotationPtr &annotation : shown) {
            const auto point = trackPointOf(annotation.get());
            if (point && prevented.contains(point.get()))
                doomed.push_back(annotation);
        }
    };
    collect(baseMapView()->annotations());
    collect(baseMapView()->clusterableAnnotations());
    if (doomed.empty())
        return;
    // The matches come from both the clusterable and the plain annotations, so the whole list is
    // handed to both removals.
    baseMapView()->removeClusterableAnnotations(doomed);
    baseMapView()->removeAnnotations(doomed);
}

void QXMapView::removeCommonOverlaysInPreventingList()
{
    if (m_preventDisplayingCommonTrackIds.isEmpty() || !baseMapView())
        return;
    // A common line may be on the inner map as itself or as a mirrored copy, so both sets are
    // searched.
    KROverlayList candidates = KRMapViewData::sharedInstance().overlays();
    candidates += mirroredCommonOverlays();
    QList<platform::Overlay *> doomed;
    for (const KROverlayPtr &overlay : std::as_const(candidates)) {
        const auto *line = dynamic_cast<const TrackPolyline *>(overlay.get());
        // An overlay found in both sets is listed once, and one that is not on the inner map is
        // left out. With track 7 prevented, a line of track 7 on the map is removed and a line of
        // track 8 stays.
        if (line && m_preventDisplayingCommonTrackIds.contains(line->trackIdentifier())
            && !doomed.contains(overlay.get()) && baseMapView()->containsOverlay(overlay.get()))
            doomed.append(overlay.get());
    }
    // The raw pointers stay valid here because candidates still holds the overlays.
    if (!doomed.isEmpty())
        baseMapView()->removeOverlays(doomed);
}
