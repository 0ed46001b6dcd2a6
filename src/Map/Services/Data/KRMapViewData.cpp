/*
 * Holds a map's annotations, annotation groups and overlays, and keeps their places in the
 * coordinate system of the held source. Adding or removing changes the lists first and then posts
 * a note with a record of the objects, so observers read the new state. m_coordinateSystem
 * remembers which system the items are in; a new source, or an edit of the held one, converts them
 * in place from that system and then records the new one. The main list and the groups are
 * separate stores, and removal matches by identity, point data or interest point id.
 */
#include "Map/Services/Data/KRMapViewData.h"

#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QSet>

#include <algorithm>

namespace {

// The given annotations, looked up the way isSameAnnotation compares, so that removing n of
// m held annotations is one pass and not n × m comparisons.
class AnnotationMatcher
{
public:
    // An annotation is filed under up to three keys: its own address, the address of its point
    // data and its interest point id. The sets hold raw pointers and own nothing, so the
    // annotations must live as long as the matcher is used.
    explicit AnnotationMatcher(const KRAnnotationList &annotations)
    {
        for (const platform::AnnotationPtr &annotation : annotations)
            insert(annotation);
    }

    void insert(const platform::AnnotationPtr &annotation)
    {
        if (!annotation)
            return;
        m_objects.insert(annotation.get());
        if (const auto *point = dynamic_cast<const KRPointAnnotation *>(annotation.get())) {
            if (point->point())
                m_points.insert(point->point().get());
            if (const auto interest = point->interestPoint())
                m_interestIds.insert(interest->interestPointID());
        }
    }

    bool matches(const platform::AnnotationPtr &annotation) const
    {
        if (!annotation)
            return false;
        if (m_objects.contains(annotation.get()))
            return true;
        const auto *point = dynamic_cast<const KRPointAnnotation *>(annotation.get());
        if (!point)
            return false;
        if (m_points.contains(point->point().get()))
            return true;
        const auto interest = point->interestPoint();
        // Equal ids match across distinct objects: a given annotation with interest point 7
        // matches a separately made one that also has 7.
        return interest && m_interestIds.contains(interest->interestPointID());
    }

    // Removes every match; true when one was there.
    bool removeFrom(KRAnnotationList &list) const
    {
        return list.removeIf([this](const platform::AnnotationPtr &held) { return matches(held); }) > 0;
    }

private:
    QSet<const platform::Annotation *> m_objects;
    QSet<const BasicPointData *> m_points;
    QSet<qint64> m_interestIds;
};

DataChangedInfo::ChangedObjects changedObjects(const KRAnnotationList &annotations)
{
    DataChangedInfo::ChangedObjects objects;
    objects.reserve(annotations.size());
    for (const platform::AnnotationPtr &annotation : annotations)
        objects.append(annotation);
    return objects;
}

DataChangedInfo::ChangedObjects changedObjects(const KROverlayList &overlays)
{
    DataChangedInfo::ChangedObjects objects;
    objects.reserve(overlays.size());
    for (const KROverlayPtr &overlay : overlays)
        objects.append(overlay);
    return objects;
}

// Conversion works on coordinates, so a map point is turned into a coordinate, converted and
// projected back; the input stays unchanged.
std::vector<platform::MapPoint> convertedPoints(const std::vector<platform::MapPoint> &points, quint32 from, quint32 to)
{
    std::vector<platform::MapPoint> converted;
    converted.reserve(points.size());
    for (const platform::MapPoint &point : points) {
        const platform::LocationCoordinate2D coordinate = platform::CoordinateForMapPoint(point);
        converted.push_back(platform::MapPointForCoordinate(KRMapViewData::convertCoordinate(coordinate, from, to)));
    }
    return converted;
}

} // namespace

// ---- change records

DataChangedInfoPtr DataChangedInfo::dataChangedInfoWithAction(quint32 action, const ChangedObjects &changedObjects)
{
    auto info = std::make_shared<DataChangedInfo>();
    info->m_action = action;
    info->m_changedObjects = changedObjects;
    return info;
}

AnnotationsChangedInfoPtr AnnotationsChangedInfo::dataChangedInfoWithAction(quint32 action,
                                                                            const ChangedObjects &changedObjects)
{
    return dataChangedInfoWithAction(action, changedObjects, std::nullopt);
}

AnnotationsChangedInfoPtr AnnotationsChangedInfo::dataChangedInfoWithAction(quint32 action,
                                                                            const ChangedObjects &changedObjects,
                                                                            std::optional<qint64> groupId)
{
    auto info = std::make_shared<AnnotationsChangedInfo>();
    info->setAction(action);
    info->setChangedObjects(changedObjects);
    info->m_groupId = groupId;
    return info;
}

// ---- the data

KRMapViewData::KRMapViewData(QObject *parent) : QObject(parent)
{
    // An edit saved through the catalogue changes the very source the data holds; the data
    // converts when its system changed. (The label size setting saves there too.)
    platform::NotificationCenter::defaultCenter().observe<MapSourceDidUpdateNote>(this, [this](const MapSourceDidUpdateNote &note) {
        // Only a note about the held source counts. The null test keeps a note without a source
        // from matching when no source is held either.
        if (m_mapSource && note.source == m_mapSource)
            mapSourceCoordinateSystemDidChange();
    });
}

KRMapViewData::~KRMapViewData() = default;

// Converts the held items first, then stores system and source, and posts last, so observers find
// them in agreement. Setting the same source object again still converts if its system has
// changed, but posts nothing. A null source counts as system 0.
void KRMapViewData::setMapSource(const KRMapSourcePtr &source)
{
    // From the system the items are in, which is the held source's unless someone changed it
    // in place without telling.
    const quint32 to = source ? source->coordinateSystem() : 0;
    convertOverlaysAndAnnotationsFromCoordinateSystem(m_coordinateSystem, to);
    m_coordinateSystem = to;
    const bool changed = m_mapSource != source;
    m_mapSource = source;
    if (changed)
        platform::NotificationCenter::defaultCenter().post(kKRCommonMapSourceDidChangeNotification, this);
}

// Compares against the system recorded at the last conversion, since the source itself already
// reports the new one. A save that leaves the system alone ends at the test, so the items are not
// converted again.
void KRMapViewData::mapSourceCoordinateSystemDidChange()
{
    const quint32 to = m_mapSource ? m_mapSource->coordinateSystem() : 0;
    if (to == m_coordinateSystem)
        return;
    convertOverlaysAndAnnotationsFromCoordinateSystem(m_coordinateSystem, to);
    m_coordinateSystem = to;
    platform::NotificationCenter::defaultCenter().post(kKRCommonMapSourceDidChangeNotification, this);
}

// ---- overlays

void KRMapViewData::addOverlays(const KROverlayList &overlays)
{
    for (const KROverlayPtr &overlay : overlays) {
        if (overlay)
            m_overlays.append(overlay);
    }
    // The note lists what the caller gave, null entries included, and goes out for an empty list
    // too.
    postOverlaysChange(DataChangedInfo::Added, overlays);
}

void KRMapViewData::removeOverlays(const KROverlayList &given)
{
    const KROverlayList overlays = given; // the caller may hand in overlays() itself
    if (overlays.isEmpty())
        return;
    // Matching is by address, so an overlay held twice loses both entries, and the set keeps this
    // to one pass.
    QSet<const platform::Overlay *> gone;
    for (const KROverlayPtr &overlay : overlays)
        gone.insert(overlay.get());
    m_overlays.removeIf([&gone](const KROverlayPtr &held) { return gone.contains(held.get()); });
    postOverlaysChange(DataChangedInfo::Removed, overlays);
}

// With three overlays held, index 9 is clamped to 3 and index -1 to 0.
void KRMapViewData::insertOverlay(const KROverlayPtr &overlay, qsizetype index)
{
    if (!overlay)
        return;
    // Callers insert at 0 or 1; a larger index appends rather than corrupting the list.
    m_overlays.insert(std::clamp<qsizetype>(index, 0, m_overlays.size()), overlay);
    postOverlaysChange(DataChangedInfo::Added, {overlay});
}

// ---- annotations

std::optional<KRAnnotationList> KRMapViewData::annotationsInGroup(qint64 groupId) const
{
    // An unknown group gives nullopt and a group emptied by removals gives an empty list, so
    // callers can tell them apart.
    const auto it = m_groups.constFind(groupId);
    if (it == m_groups.constEnd())
        return std::nullopt;
    return *it;
}

namespace {

KRAnnotationList convertedCopies(const KRAnnotationList &annotations, quint32 from, quint32 to)
{
    KRAnnotationList copies;
    copies.reserve(annotations.size());
    for (const platform::AnnotationPtr &annotation : annotations) {
        // The copy is a plain PointAnnotation with the coordinate, title, subtitle and group tag;
        // the point data of a KRPointAnnotation is not carried over. The held annotations stay as
        // they are.
        auto copy = std::make_shared<platform::PointAnnotation>(
            KRMapViewData::convertCoordinate(annotation->coordinate(), from, to), annotation->title(),
            annotation->subtitle());
        copy->setGroupTag(annotation->groupTag());
        copies.append(copy);
    }
    return copies;
}

} // namespace

KRAnnotationList KRMapViewData::annotationsInCoordinateSystem(quint32 coordinateSystem) const
{
    return convertedCopies(m_annotations, m_coordinateSystem, coordinateSystem);
}

KRAnnotationList KRMapViewData::annotationsInGroup(qint64 groupId, quint32 coordinateSystem) const
{
    return convertedCopies(m_groups.value(groupId), m_coordinateSystem, coordinateSystem);
}

void KRMapViewData::addAnnotations(const KRAnnotationList &annotations)
{
    if (annotations.isEmpty())
        return;
    // One lookup per annotation: common interest points run to thousands.
    AnnotationMatcher held(m_annotations);
    bool appended = false;
    for (const platform::AnnotationPtr &annotation : annotations) {
        if (!annotation || held.matches(annotation))
            continue;
        m_annotations.append(annotation);
        // Added at once so that a duplicate later in the same list is skipped too.
        held.insert(annotation);
        appended = true;
    }
    // The note lists everything given, including entries skipped as already held; when all were
    // skipped, none is posted.
    if (appended)
        postAnnotationsChange(DataChangedInfo::Added, annotations, std::nullopt);
}

// Creates the group if it is new. The annotations go into the group alone, not into m_annotations,
// and duplicates are kept.
void KRMapViewData::addAnnotations(const KRAnnotationList &annotations, qint64 groupId)
{
    if (annotations.isEmpty())
        return;
    KRAnnotationList &group = m_groups[groupId];
    for (const platform::AnnotationPtr &annotation : annotations) {
        if (annotation)
            group.append(annotation);
    }
    postAnnotationsChange(DataChangedInfo::Added, annotations, groupId);
}

void KRMapViewData::removeAnnotations(const KRAnnotationList &annotations)
{
    removeAnnotationsFromAllGroups(annotations, true);
}

// The flag adds the groups to the search; m_annotations is searched either way. One matcher serves
// all the lists. The note goes out even if nothing matched, and it names no group.
void KRMapViewData::removeAnnotationsFromAllGroups(const KRAnnotationList &given, bool fromAllGroups)
{
    const KRAnnotationList annotations = given; // the caller may hand in annotations() itself
    if (annotations.isEmpty())
        return;
    const AnnotationMatcher matcher(annotations);
    if (fromAllGroups) {
        for (KRAnnotationList &group : m_groups)
            matcher.removeFrom(group);
    }
    matcher.removeFrom(m_annotations);
    postAnnotationsChange(DataChangedInfo::Removed, annotations, std::nullopt);
}

void KRMapViewData::removeAnnotationsFromGroup(const KRAnnotationList &given, qint64 groupId)
{
    const KRAnnotationList annotations = given;
    if (annotations.isEmpty())
        return;
    const auto it = m_groups.find(groupId);
    if (it != m_groups.end())
        AnnotationMatcher(annotations).removeFrom(*it);
    // This second pass clears the matches from m_annotations too and posts the one note, which
    // carries no group id.
    removeAnnotationsFromAllGroups(annotations, false);
}

void KRMapViewData::removeAnnotationGroup(qint64 groupId)
{
    // Taking the group out drops its entry. An unknown or empty group gives an empty list, and the
    // call below then returns without a note.
    const KRAnnotationList group = m_groups.take(groupId);
    removeAnnotationsFromAllGroups(group, false);
}

void KRMapViewData::removeAllAnnotations()
{
    m_annotations.clear();
    m_groups.clear();
    // A null info marks a change without listed objects, so observers must test the pointer before
    // reading it.
    notifyAnnotationsChangedWithInfo(nullptr);
}

bool KRMapViewData::isSameAnnotation(const platform::Annotation &a, const platform::Annotation &b)
{
    if (&a == &b)
        return true;
    const auto *pa = dynamic_cast<const KRPointAnnotation *>(&a);
    const auto *pb = dynamic_cast<const KRPointAnnotation *>(&b);
    if (!pa || !pb)
        return false;
    // A shared point decides at once. Two null points also compare equal, but they prove nothing,
    // so the answer is then false.
    if (pa->point() == pb->point())
        return pa->point() != nullptr;
    const auto ia = pa->interestPoint();
    const auto ib = pb->interestPoint();
    return ia && ib && ia->interestPointID() == ib->interestPointID();
}

// ---- conversions

void KRMapViewData::convertOverlaysAndAnnotationsFromCoordinateSystem(quint32 from, quint32 to)
{
    // The places are rewritten inside the shared objects, so other holders see the new positions
    // too. The caller must record the new system afterwards, or the next change would convert from
    // the wrong one.
    if (from == to)
        return;
    for (const platform::AnnotationPtr &annotation : std::as_const(m_annotations))
        convertAnnotation(*annotation, from, to);
    for (const KRAnnotationList &group : std::as_const(m_groups)) {
        for (const platform::AnnotationPtr &annotation : group)
            convertAnnotation(*annotation, from, to);
    }
    for (const KROverlayPtr &overlay : std::as_const(m_overlays))
        convertPolylineOverlay(overlay.get(), from, to);
}

// WGS84 is the hub: BD09 to GCJ02 runs bd09ToWgs84 and then wgs84ToGcj02, so no direct converter
// between the two is needed. A type that is neither BD09 nor GCJ02 is handled as WGS84. Equal
// types return the input unchanged.
platform::LocationCoordinate2D KRMapViewData::convertCoordinate(const platform::LocationCoordinate2D &coordinate,
                                                                quint32 fromMapType, quint32 toMapType)
{
    if (fromMapType == toMapType)
        return coordinate;
    platform::LocationCoordinate2D wgs = coordinate;
    if (fromMapType == KRCoordinateSystemBD09)
        wgs = KRLocationConverter::bd09ToWgs84(coordinate);
    else if (fromMapType == KRCoordinateSystemGCJ02)
        wgs = KRLocationConverter::gcj02ToWgs84(coordinate);
    if (toMapType == KRCoordinateSystemBD09)
        return KRLocationConverter::wgs84ToBd09(wgs);
    if (toMapType == KRCoordinateSystemGCJ02)
        return KRLocationConverter::wgs84ToGcj02(wgs);
    return wgs;
}

void KRMapViewData::convertAnnotation(const platform::Annotation &annotation, quint32 fromMapType, quint32 toMapType)
{
    // The map's annotations are const to it; the data is where their places are rewritten.
    auto &writable = const_cast<platform::Annotation &>(annotation);
    const platform::LocationCoordinate2D converted = convertCoordinate(annotation.coordinate(), fromMapType, toMapType);
    // Annotations of other types match neither cast and keep their coordinate.
    if (auto *point = qobject_cast<KRPointAnnotation *>(&writable))
        point->setCoordinate(converted);
    else if (auto *plain = qobject_cast<platform::PointAnnotation *>(&writable))
        plain->setCoordinate(converted);
}

// An overlay that is neither a line nor a wrapper is left as it is.
void KRMapViewData::convertPolylineOverlay(platform::Overlay *polyline, quint32 fromMapType, quint32 toMapType)
{
    if (!polyline || fromMapType == toMapType)
        return;
    if (auto *line = qobject_cast<KRPolyline *>(polyline)) {
        // rewritePoints also refreshes the bounding rect and centre.
        line->rewritePoints([&](const platform::MapPoint &point) {
            const platform::LocationCoordinate2D coordinate = platform::CoordinateForMapPoint(point);
            return platform::MapPointForCoordinate(convertCoordinate(coordinate, fromMapType, toMapType));
        });
    } else if (auto *wrapper = qobject_cast<KRPolylineWrapper *>(polyline)) {
        // The wrapper gets its points first and the update call second, so that the call finds the
        // converted points.
        wrapper->setPoints(convertedPoints(wrapper->points(), fromMapType, toMapType));
        wrapper->setOverlayNeedsUpdate();
    }
}

// ---- notes

void KRMapViewData::notifyAnnotationsChangedWithInfo(const AnnotationsChangedInfoPtr &info)
{
    platform::NotificationCenter::defaultCenter().post(MapViewAnnotationsChangedNote{info}, this);
}

void KRMapViewData::notifyOverlaysChangedWithInfo(const DataChangedInfoPtr &info)
{
    platform::NotificationCenter::defaultCenter().post(MapViewOverlaysChangedNote{info}, this);
}

// Adds and removals both build their record here, so their notes have the same form; an empty
// group id means the change is not tied to one group.
void KRMapViewData::postAnnotationsChange(quint32 action, const KRAnnotationList &annotations,
                                          std::optional<qint64> groupId)
{
    notifyAnnotationsChangedWithInfo(
        AnnotationsChangedInfo::dataChangedInfoWithAction(action, changedObjects(annotations), groupId));
}

void KRMapViewData::postOverlaysChange(quint32 action, const KROverlayList &overlays)
{
    notifyOverlaysChangedWithInfo(DataChangedInfo::dataChangedInfoWithAction(action, changedObjects(overlays)));
}
