// Annotations, groups, overlays, renderers, selection and conversions of the map view.
#include "Map/Kit/View/KRMapView.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Overlays/KROverLayExt.h"
#include "Map/Services/Terrain/ContourLoadHelper.h"
#include "Map/Services/Terrain/RoadNetLoadHelper.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Map/Screens/UserLocation/UserCompassAnnotationView.h"
#include "Map/Services/Callbacks/KRMapViewDelegate.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/TileOverlayRenderer.h"
#include "Platform/Map/UserLocation.h"

#include <QSet>

#include <cmath>

using platform::AnnotationPtr;

namespace {

// Null entries are dropped, so the result can be shorter than the list; the order is kept. The
// inner map calls in this file that take a whole list get it through here or through
// standAloneCommon(), so they are not handed nulls from a caller's list.
std::vector<AnnotationPtr> toVector(const KRAnnotationList &list)
{
    std::vector<AnnotationPtr> out;
    out.reserve(size_t(list.size()));
    for (const AnnotationPtr &annotation : list)
        if (annotation)
            out.push_back(annotation);
    return out;
}

KRAnnotationList toList(const std::vector<AnnotationPtr> &vector)
{
    return KRAnnotationList(vector.begin(), vector.end());
}

// The common data's ungrouped annotations that stand alone: all but its interest points,
// which cluster among themselves as the marks do.
std::vector<AnnotationPtr> standAloneCommon(const KRAnnotationList &list)
{
    // Starts empty and takes only untagged entries: of three annotations, one of them tagged as an
    // interest point, two come back. restoreAnnotations() exempts the result from clustering,
    // which leaves the interest points free to merge.
    std::vector<AnnotationPtr> out;
    for (const AnnotationPtr &annotation : list)
        if (annotation && annotation->groupTag() != KRMapViewData::kCommonInterestPointTag)
            out.push_back(annotation);
    return out;
}

} // namespace

// ---- inner map helpers ----------------------------------------------------------------------

void KRMapView::innerAddOverlay(const KROverlayPtr &overlay)
{
    if (m_baseMapView && overlay)
        m_baseMapView->addOverlay(overlay.get());
}

void KRMapView::innerInsertOverlay(const KROverlayPtr &overlay, qsizetype index)
{
    if (m_baseMapView && overlay)
        m_baseMapView->insertOverlay(overlay.get(), index);
}

// Takes a bare pointer and no ownership, so the caller must keep the overlay alive until the call
// returns.
void KRMapView::innerRemoveOverlay(platform::Overlay *overlay)
{
    if (m_baseMapView && overlay)
        m_baseMapView->removeOverlay(overlay);
}

// With reclusterNow false, several batches can be added and the clustering left to a later call
// with true. An empty list is still passed on, and restoreAnnotations() relies on that: its
// closing call has to start the pass even when the view has no ungrouped annotations.
void KRMapView::innerAddAnnotations(const KRAnnotationList &annotations, bool reclusterNow)
{
    if (m_baseMapView)
        m_baseMapView->addClusterableAnnotations(toVector(annotations), reclusterNow);
}

void KRMapView::innerRemoveAnnotations(const KRAnnotationList &annotations)
{
    if (!m_baseMapView)
        return;
    const std::vector<AnnotationPtr> list = toVector(annotations);
    // The exemption from clustering has to go together with the annotation. Left behind, it would
    // still hold if the same annotation were added again later with clustering allowed. Nothing
    // here knows how each one was added, so both removals run for the whole list.
    m_baseMapView->removeIgnoredAnnotations(list);
    m_baseMapView->removeClusterableAnnotations(list);
}

// ---- annotations ----------------------------------------------------------------------------

void KRMapView::addAnnotation(const AnnotationPtr &annotation)
{
    // Goes through the list version with clustering off, so a single annotation stands alone
    // instead of merging into a cluster.
    if (annotation)
        addAnnotations({annotation}, false);
}

void KRMapView::addAnnotations(const KRAnnotationList &annotations)
{
    // Callers who do not choose get stand-alone annotations; clustering has to be asked for with
    // the two-argument version.
    addAnnotations(annotations, false);
}

void KRMapView::addAnnotations(const KRAnnotationList &annotations, bool allowClustering)
{
    if (!m_mapViewData || annotations.isEmpty())
        return;
    // The data model is written before the activity check. If isActivedSharedView() is false, the
    // inner map is left alone, and a later reloadAnnotations() draws the annotations from the
    // data.
    m_mapViewData->addAnnotations(annotations);
    if (!isActivedSharedView())
        return;
    // Exempt first, so that the clustering pass of this very addition never merges them.
    if (!allowClustering)
        m_baseMapView->addIgnoredAnnotations(toVector(annotations));
    // The flag serves twice: annotations that may cluster need a new pass now, while exempt ones
    // change no cluster and can skip it.
    innerAddAnnotations(annotations, allowClustering);
}

// Group members are not exempted from clustering, unlike ungrouped annotations added by default.
// Adding to a hidden group only records them: with group 7 hidden, the new members stay off the
// inner map until showAnnotationsInGroup(7) reads them back from the data.
void KRMapView::addAnnotationsToGroup(const KRAnnotationList &annotations, qint64 groupId)
{
    if (!m_mapViewData || annotations.isEmpty())
        return;
    m_mapViewData->addAnnotations(annotations, groupId);
    if (!m_hiddenGroups.contains(groupId) && m_baseMapView)
        innerAddAnnotations(annotations, true);
}

void KRMapView::removeAnnotation(const AnnotationPtr &annotation)
{
    if (annotation)
        removeAnnotations({annotation});
}

void KRMapView::removeAnnotations(const KRAnnotationList &annotations)
{
    removeAnnotations(annotations, true);
}

// The flag goes to the data model alone; the inner map drops the annotations whichever value it
// has.
void KRMapView::removeAnnotations(const KRAnnotationList &annotations, bool fromAllGroups)
{
    if (!m_mapViewData || annotations.isEmpty())
        return;
    m_mapViewData->removeAnnotationsFromAllGroups(annotations, fromAllGroups);
    if (isActivedSharedView())
        innerRemoveAnnotations(annotations);
}

void KRMapView::removeAnnotationsFromGroup(const KRAnnotationList &annotations, qint64 groupId)
{
    if (!m_mapViewData || annotations.isEmpty())
        return;
    // The data also takes them off its ungrouped list.
    m_mapViewData->removeAnnotationsFromGroup(annotations, groupId);
    if (isActivedSharedView())
        innerRemoveAnnotations(annotations);
}

void KRMapView::removeAnnotationGroup(qint64 groupId)
{
    if (!m_mapViewData)
        return;
    // The members must be copied before the group is deleted, because afterwards the data can no
    // longer name them and they would stay on the inner map. An unknown group gives an empty list,
    // and the removal below is then skipped.
    const KRAnnotationList members = m_mapViewData->annotationsInGroup(groupId).value_or(KRAnnotationList{});
    m_mapViewData->removeAnnotationGroup(groupId);
    if (!members.isEmpty())
        removeAnnotations(members, false);
}

// The list of hidden groups is not cleared: a group hidden before this call is still hidden for
// annotations added to it afterwards.
void KRMapView::removeAllAnnotations()
{
    if (!m_mapViewData)
        return;
    m_mapViewData->removeAllAnnotations();
    if (m_baseMapView)
        m_baseMapView->removeAllClusterableAnnotations();
}

// Only the inner map loses the members; the data model keeps them, which is what lets
// showAnnotationsInGroup() bring them back.
void KRMapView::hideAnnotationsInGroup(qint64 groupId)
{
    if (!m_mapViewData)
        return;
    if (m_baseMapView)
        innerRemoveAnnotations(m_mapViewData->annotationsInGroup(groupId).value_or(KRAnnotationList{}));
    // Hiding twice stores the id twice, as in 7, 7. showAnnotationsInGroup() uses removeAll(), so
    // one call to show undoes any number of calls to hide.
    m_hiddenGroups.append(groupId);
}

void KRMapView::showAnnotationsInGroup(qint64 groupId)
{
    if (!m_mapViewData)
        return;
    KRAnnotationList shown = m_mapViewData->annotationsInGroup(groupId).value_or(KRAnnotationList{});
    // The view's own data and the common data can both have a group with this id. Their members
    // are joined first, so that one addition and one clustering pass cover both.
    if (!m_ignoreCommonAnnotation)
        shown += KRMapViewData::sharedInstance().annotationsInGroup(groupId).value_or(KRAnnotationList{});
    m_hiddenGroups.removeAll(groupId);
    if (m_baseMapView && !shown.isEmpty())
        innerAddAnnotations(shown, true);
}

KRAnnotationList KRMapView::annotations() const
{
    return m_mapViewData ? m_mapViewData->annotations() : KRAnnotationList{};
}

QList<qint64> KRMapView::groups() const
{
    return m_mapViewData ? m_mapViewData->groups() : QList<qint64>{};
}

// An unknown group, an empty group and a view without a data model all give an empty list; a
// caller cannot tell them apart from the result.
KRAnnotationList KRMapView::annotationsInGroup(qint64 groupId) const
{
    return m_mapViewData ? m_mapViewData->annotationsInGroup(groupId).value_or(KRAnnotationList{}) : KRAnnotationList{};
}

void KRMapView::reloadAnnotations()
{
    if (!isActivedSharedView())
        return;
    // Old exemptions are dropped along with the annotations, and restoreAnnotations() registers
    // the current ones again. Without this, exemptions of annotations no longer in the data would
    // pile up.
    m_baseMapView->clearIgnoredAnnotations();
    m_baseMapView->removeAllClusterableAnnotations();
    restoreAnnotations();
}

// Refills the inner map from the data models. It checks neither m_mapViewData nor m_baseMapView,
// so the caller must know that both exist, and it removes nothing, so the inner map should have
// been emptied first, as reloadAnnotations() does.
void KRMapView::restoreAnnotations()
{
    // With groups 3 and 5 and group 5 hidden, only the members of 3 are added. The false puts off
    // clustering until the last call of this method.
    for (qint64 group : m_mapViewData->groups())
        if (!m_hiddenGroups.contains(group))
            innerAddAnnotations(m_mapViewData->annotationsInGroup(group).value_or(KRAnnotationList{}), false);
    if (!m_ignoreCommonAnnotation) {
        const KRMapViewData &shared = KRMapViewData::sharedInstance();
        // Only the stand-alone part is exempted, while the next line adds the full ungrouped list,
        // interest points included. The exemption has to be in place before the final clustering
        // pass.
        m_baseMapView->addIgnoredAnnotations(standAloneCommon(shared.annotations()));
        innerAddAnnotations(shared.annotations(), false);
        for (qint64 group : shared.groups())
            if (!m_hiddenGroups.contains(group))
                innerAddAnnotations(shared.annotationsInGroup(group).value_or(KRAnnotationList{}), false);
    }
    // The last addition clusters everything added before it in one pass.
    m_baseMapView->addIgnoredAnnotations(toVector(m_mapViewData->annotations()));
    innerAddAnnotations(m_mapViewData->annotations(), true);
}

// Gathers ungrouped and grouped common annotations alike. Hidden groups are not filtered out, so
// the list can name annotations that are not on the inner map at the moment.
void KRMapView::removeCommonAnnotationsFromInnerMap()
{
    if (!m_baseMapView)
        return;
    const KRMapViewData &shared = KRMapViewData::sharedInstance();
    // This is a copy, so appending the group members below leaves the shared data unchanged.
    KRAnnotationList common = shared.annotations();
    for (qint64 group : shared.groups())
        common += shared.annotationsInGroup(group).value_or(KRAnnotationList{});
    innerRemoveAnnotations(common);
}

void KRMapView::reloadMapOerlaysAndAnnotations()
{
    // Both reloads are virtual, so a subclass that overrides either one has its own version run
    // here.
    reloadAnnotations();
    reloadOverlays();
}

// ---- overlays -------------------------------------------------------------------------------

void KRMapView::addOverlay(const KROverlayPtr &overlay)
{
    if (overlay)
        addOverlays({overlay});
}

void KRMapView::addOverlays(const KROverlayList &overlays)
{
    if (!m_mapViewData)
        return;
    m_mapViewData->addOverlays(overlays);
    // Overlays added while the view is not active exist only in the data until reloadOverlays()
    // puts them on the inner map. A null entry in the list is skipped by innerAddOverlay().
    if (isActivedSharedView())
        for (const KROverlayPtr &overlay : overlays)
            innerAddOverlay(overlay);
}

void KRMapView::removeOverlay(const KROverlayPtr &overlay)
{
    if (overlay)
        removeOverlays({overlay});
}

void KRMapView::removeOverlays(const KROverlayList &overlays)
{
    if (!m_mapViewData || overlays.isEmpty())
        return;
    m_mapViewData->removeOverlays(overlays);
    // The data model has already let go of the overlays; the list passed in keeps them alive while
    // the inner map takes them off. No activity check is made, since innerRemoveOverlay() does
    // nothing without an inner map.
    for (const KROverlayPtr &overlay : overlays)
        innerRemoveOverlay(overlay.get());
}

void KRMapView::insertOverlay(const KROverlayPtr &overlay, qsizetype index)
{
    if (!m_mapViewData || !overlay)
        return;
    // The cap applies to the data model's position only: with three overlays stored, index 10
    // becomes 3, the place after the last. The inner map is given the index as it came.
    m_mapViewData->insertOverlay(overlay, std::min(index, m_mapViewData->overlays().size()));
    innerInsertOverlay(overlay, index);
}

KROverlayList KRMapView::overlays() const
{
    return m_mapViewData ? m_mapViewData->overlays() : KROverlayList{};
}

void KRMapView::reloadOverlays()
{
    if (!m_mapViewData)
        return;
    if (m_baseMapView) {
        // Keep the tiles, the mirrored common overlays and the contour lines (their loader
        // only redraws when the visible area changes); the view's own overlays and the road
        // layer come off and are put back below.
        QSet<platform::Overlay *> keep;
        if (m_tileOverlay)
            keep.insert(m_tileOverlay.get());
        // The set is compared with the pointers that the inner map lists, so the common overlays
        // are looked up through shownOverlay() instead of using the data's pointers directly. The
        // tiles and contour lines go in as they are.
        for (const KROverlayPtr &overlay : std::as_const(m_commonOverlays))
            keep.insert(m_baseMapView->shownOverlay(overlay.get()));
        for (const CombinedPolyLinePtr &line : std::as_const(m_terrainLines))
            keep.insert(line.get());
        // The view's own overlays come off through the same pointers they were added with. The
        // sweep after this then clears whatever is left and not in the keep set, which includes
        // overlays that the data model knows nothing about.
        for (const KROverlayPtr &overlay : m_mapViewData->overlays())
            innerRemoveOverlay(overlay.get());
        for (platform::Overlay *shown : m_baseMapView->overlays())
            if (!keep.contains(shown))
                m_baseMapView->removeOverlay(shown);
    }
    // Common lines are brought up to date before the view's own overlays go back on, so newly
    // mirrored lines are added ahead of the view's own. The call is virtual, which lets a subclass
    // take some common lines off again at this point.
    reloadCommTracks();
    for (const KROverlayPtr &overlay : m_mapViewData->overlays())
        innerAddOverlay(overlay);
    // The contour lines stayed on the map, but the source may have changed since they were loaded,
    // so the loader is told the current coordinate system and source id. The local shared pointer
    // keeps the loader alive for the duration of the block.
    if (const std::shared_ptr<ContourLoadHelper> loader = contourLoader(); loader && mapSource()) {
        loader->setCoordinateSystem(mapSource()->coordinateSystem());
        loader->setUuid(mapSource()->uuid());
    }
    // The sweep above has removed the road layer, since it is not in the keep set; without this
    // call it would stay off the map.
    reLoadRoad();
}

void KRMapView::reloadCommTracks()
{
    // Returning here leaves m_commonOverlays as it is, so lines mirrored earlier are not taken off
    // by this method when the common overlays become ignored.
    if (m_ignoreCommonOverlay || m_isAppearance)
        return;
    // Only what changed: a line that stays keeps its layer and its finished tiles.
    const KROverlayList wanted = KRMapViewData::sharedInstance().overlays();
    // If A and B are mirrored and the common data now holds B and C, this loop removes A, the next
    // one adds C, and B is not touched.
    for (const KROverlayPtr &overlay : std::as_const(m_commonOverlays))
        if (!wanted.contains(overlay))
            innerRemoveOverlay(overlay.get());
    // A line that is recorded as mirrored but missing from the inner map is added again. This
    // covers a call made without an inner map: the line was recorded then but not drawn, and the
    // next call with a map draws it.
    for (const KROverlayPtr &overlay : wanted)
        if (!m_commonOverlays.contains(overlay) || !(m_baseMapView && m_baseMapView->containsOverlay(overlay.get())))
            innerAddOverlay(overlay);
    // Assigned last because both loops compare against the old list, and because that list keeps
    // the removed lines alive until the inner map has dropped them.
    m_commonOverlays = wanted;
}

// ---- selection, lookups ---------------------------------------------------------------------

void KRMapView::selectAnnotation(const AnnotationPtr &annotation, bool animated)
{
    if (!isActivedSharedView())
        return;
    m_baseMapView->selectAnnotation(annotation, animated);
    // The view is looked up after the selection and may be null, in which case the annotation is
    // selected but nothing is raised.
    if (m_selectedViewFront && annotation)
        if (platform::AnnotationView *view = m_baseMapView->viewForAnnotation(annotation.get()))
            view->raise();
}

void KRMapView::deselectAnnotation(const AnnotationPtr &annotation, bool animated)
{
    if (isActivedSharedView())
        m_baseMapView->deselectAnnotation(annotation, animated);
}

KRAnnotationList KRMapView::selectedAnnotations() const
{
    return isActivedSharedView() ? toList(m_baseMapView->selectedAnnotations()) : KRAnnotationList{};
}

// A lookup on the inner map only. The overload further down, which takes the map view as its first
// argument, is the delegate call that creates views.
platform::AnnotationView *KRMapView::viewForAnnotation(const platform::Annotation *annotation) const
{
    return isActivedSharedView() ? m_baseMapView->viewForAnnotation(annotation) : nullptr;
}

platform::AnnotationView *KRMapView::dequeueReusableAnnotationViewWithIdentifier(const QString &identifier)
{
    return isActivedSharedView() ? m_baseMapView->dequeueReusableAnnotationView(identifier) : nullptr;
}

void KRMapView::showAnnotations(const KRAnnotationList &annotations, bool animated)
{
    if (m_baseMapView)
        m_baseMapView->showAnnotations(toVector(annotations), animated);
}

KRAnnotationList KRMapView::annotationsInMapRect(const platform::MapRect &rect) const
{
    return m_baseMapView ? toList(m_baseMapView->annotationsInMapRect(rect)) : KRAnnotationList{};
}

// ---- conversions ----------------------------------------------------------------------------

platform::LocationCoordinate2D KRMapView::convertPointToCoordinateFromView(const QPointF &point,
                                                                           const QWidget *view) const
{
    // The fallback 0, 0 is itself a valid coordinate, so a caller cannot recognise it as a failure
    // and should check isActivedSharedView() first when that matters.
    if (!isActivedSharedView())
        return {0, 0};
    return m_baseMapView->convertPointToCoordinate(point, view ? view : this);
}

QPointF KRMapView::convertCoordinateToPointToView(const platform::LocationCoordinate2D &coordinate,
                                                  const QWidget *view) const
{
    // Without an inner map the result is the null point, which looks the same as the top left
    // corner of the view.
    return m_baseMapView ? m_baseMapView->convertCoordinateToPoint(coordinate, view ? view : this) : QPointF();
}

platform::CoordinateRegion KRMapView::convertRectToRegionFromView(const QRectF &rect, const QWidget *view) const
{
    return m_baseMapView ? m_baseMapView->convertRectToRegion(rect, view ? view : this) : platform::CoordinateRegion{};
}

QRectF KRMapView::convertRegionToRectToView(const platform::CoordinateRegion &region, const QWidget *view) const
{
    return m_baseMapView ? m_baseMapView->convertRegionToRect(region, view ? view : this) : QRectF();
}

platform::MapRect KRMapView::mapRectThatFits(const platform::MapRect &rect) const
{
    return isActivedSharedView() ? m_baseMapView->mapRectThatFits(rect) : rect;
}

platform::MapRect KRMapView::MKMapRectForCoordinateRegion(const platform::CoordinateRegion &region)
{
    // The north-west corner: half the span is added to the latitude and taken from the longitude.
    // A centre of 40, 116 with a span of 2 by 4 degrees gives 41, 114 here and 39, 118 for the
    // opposite corner.
    const platform::MapPoint a = platform::MapPointForCoordinate(
        {region.center.latitude + region.span.latitudeDelta / 2, region.center.longitude - region.span.longitudeDelta / 2});
    const platform::MapPoint b = platform::MapPointForCoordinate(
        {region.center.latitude - region.span.latitudeDelta / 2, region.center.longitude + region.span.longitudeDelta / 2});
    // Taking the smaller value and the absolute difference gives a rect with non-negative sides
    // whichever way the map's y axis runs against latitude.
    return platform::MapRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

platform::CoordinateRegion KRMapView::regionThatFits(const platform::CoordinateRegion &region) const
{
    // Fitting works on map rects, so the region is turned into one and back. Without an inner map
    // only this round trip is left and nothing is fitted.
    const platform::MapRect rect = MKMapRectForCoordinateRegion(region);
    if (!m_baseMapView)
        return platform::CoordinateRegionForMapRect(rect);
    return platform::CoordinateRegionForMapRect(m_baseMapView->mapRectThatFits(rect, {60, 0, 60, 0}));
}

// ---- the inner map's delegate ---------------------------------------------------------------

std::shared_ptr<platform::OverlayRenderer> KRMapView::rendererForOverlay(platform::MapViewBase *,
                                                                         platform::Overlay *overlay)
{
    // The delegate is asked first and can replace the renderer of any overlay, tiles included. A
    // null answer means it has no wish, and the choice falls through to the cases below.
    if (m_delegate)
        if (std::shared_ptr<platform::OverlayRenderer> renderer = m_delegate->rendererForOverlay(this, overlay))
            return renderer;
    if (auto *tiles = qobject_cast<platform::TileOverlay *>(overlay))
        return std::make_shared<platform::TileOverlayRenderer>(tiles);
    // KROverLayExt is reached by a run-time cast from the platform type. It is tried after the
    // tile check, so an overlay that is both would get the tile renderer.
    if (auto *own = dynamic_cast<KROverLayExt *>(overlay))
        return own->renderer();
    return nullptr;
}

platform::AnnotationView *KRMapView::viewForAnnotation(platform::MapViewBase *, const AnnotationPtr &annotation)
{
    if (!annotation)
        return nullptr;
    // The user marker is recognised by identity, not by type, since it is an ordinary point
    // annotation. This test comes before the delegate is asked, so the delegate does not get to
    // supply the marker's view.
    if (m_userAnnotation && annotation.get() == m_userAnnotation.get()) {
        auto *view = qobject_cast<UserCompassAnnotationView *>(
            m_baseMapView->dequeueReusableAnnotationView(kUserLocationReuseIdentifier));
        if (!view) {
            view = new UserCompassAnnotationView(annotation, kUserLocationReuseIdentifier);
            // Stored before the two calls below, which are given no view and have to reach the new
            // one through this member.
            m_userAnnotationView = view;
            applyMarkerStyle();
            // A newly made view has not been turned yet, so in follow mode the arrow gets its
            // current direction at once, without animation.
            if (m_userTrackingMode == TrackingFollow)
                applyArrowTransform(userArrowTransform(), false);
        }
        m_userAnnotationView = view;
        view->setAnnotation(annotation);
        // Set for reused views as well as new ones, because the compass type may have changed
        // since the view was last shown.
        if (view->compassView())
            view->compassView()->setVisible(m_compassType == CompassRing);
        return view;
    }
    // The platform's own user location is told apart by type. The cast result serves only as the
    // test, and the view comes from a separate reuse queue.
    if (auto *platformUser = dynamic_cast<platform::UserLocation *>(annotation.get())) {
        Q_UNUSED(platformUser)
        platform::AnnotationView *view = m_baseMapView->dequeueReusableAnnotationView(kPlatformUserLocationReuseIdentifier);
        if (!view)
            view = new platform::UserLocationView(annotation, kPlatformUserLocationReuseIdentifier);
        view->setAnnotation(annotation);
        return view;
    }
    // All annotations other than the two kinds of user marker are left to the delegate; without
    // one the result is null.
    return m_delegate ? m_delegate->viewForAnnotation(this, annotation) : nullptr;
}

void KRMapView::didAddAnnotationViews(platform::MapViewBase *, const QList<platform::AnnotationView *> &views)
{
    // This and the following callbacks pass on this map view in place of the inner map, so the
    // delegate deals only with the wrapper. m_delegate is a plain pointer checked for null alone:
    // a delegate that is destroyed before the map must be unset first.
    if (m_delegate)
        m_delegate->didAddAnnotationViews(this, views);
}

void KRMapView::didSelectAnnotationView(platform::MapViewBase *, platform::AnnotationView *view)
{
    if (m_delegate)
        m_delegate->didSelectAnnotationView(this, view);
}

void KRMapView::didDeselectAnnotationView(platform::MapViewBase *, platform::AnnotationView *view)
{
    if (m_delegate)
        m_delegate->didDeselectAnnotationView(this, view);
}

void KRMapView::calloutAccessoryControlTapped(platform::MapViewBase *, platform::AnnotationView *view, QWidget *control)
{
    if (m_delegate)
        m_delegate->calloutAccessoryControlTapped(this, view, control);
}

void KRMapView::mapViewWillStartLoadingMap(platform::MapViewBase *)
{
    if (m_delegate)
        m_delegate->mapViewWillStartLoadingMap(this);
}

void KRMapView::mapViewDidFailLoadingMap(platform::MapViewBase *, const QString &error)
{
    if (m_delegate)
        m_delegate->mapViewDidFailLoadingMap(this, error);
}

void KRMapView::mapViewWillStartLocatingUser(platform::MapViewBase *)
{
    if (m_delegate)
        m_delegate->mapViewWillStartLocatingUser(this);
}

void KRMapView::mapViewDidStopLocatingUser(platform::MapViewBase *)
{
    if (m_delegate)
        m_delegate->mapViewDidStopLocatingUser(this);
}

void KRMapView::didFailToLocateUserWithError(platform::MapViewBase *, const platform::LocationError &error)
{
    if (m_delegate)
        m_delegate->didFailToLocateUserWithError(this, error);
}

void KRMapView::didChangeUserTrackingMode(platform::MapViewBase *, platform::UserTrackingMode mode, bool animated)
{
    // The mode is passed on as an int, the type userTrackingMode() also uses. The map's own
    // m_userTrackingMode is not changed here.
    if (m_delegate)
        m_delegate->didChangeUserTrackingMode(this, int(mode), animated);
}

void KRMapView::didTapMap(platform::MapViewBase *, const platform::LocationCoordinate2D &coordinate)
{
    // The coordinate is passed on as the inner map reports it, with no conversion.
    if (m_delegate)
        m_delegate->onClickedMapBlank(this, coordinate);
}

void KRMapView::didLongPressMap(platform::MapViewBase *, const platform::LocationCoordinate2D &coordinate)
{
    if (m_delegate)
        m_delegate->onLongClick(this, coordinate);
}
