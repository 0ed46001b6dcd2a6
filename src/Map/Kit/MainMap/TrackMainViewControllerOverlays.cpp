// How the main map draws its lines by tag, which views its own annotations get, and the
// region work: kilometre posts of a loaded track, fitting loaded tracks, deleted marks.
#include "Map/Kit/MainMap/TrackMainViewController.h"

#include "Base/Images/ColorHSB.h"
#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Annotation/NorthCornorAnnotation.h"
#include "Map/Screens/AnnotationViews/NorthCornorAnnotationView.h"
#include "Map/Screens/AnnotationViews/SelectedPointAnnotationView.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Map/Services/Overlays/KRArrowPolylineRender.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/LabelPolylineRenderer.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Kit/RoutePlanning/DrawRouteController.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/Map/PolylineRenderer.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Map/Screens/MapStyle.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kPurple = MapStyle::recordedOverlay();

QColor hexColor(const QString &text, const QColor &fallback)
{
    const std::optional<QColor> colour = text.isEmpty() ? std::nullopt : ColorHSB::colorFromHexRGB(text);
    return colour ? QColor(colour->red(), colour->green(), colour->blue()) : fallback;
}

template <class Renderer>
std::shared_ptr<platform::OverlayRenderer> stroked(platform::Polyline *line, const QColor &colour, double width)
{
    auto renderer = std::make_shared<Renderer>(line);
    renderer->setStrokeColor(colour);
    renderer->setLineWidth(width);
    return renderer;
}

} // namespace

std::shared_ptr<platform::OverlayRenderer> TrackMainViewController::rendererForOverlay(KRMapView *map, platform::Overlay *overlay)
{
    auto *line = dynamic_cast<KRPolyline *>(overlay);
    if (!line)
        return KorvaMapViewController::rendererForOverlay(map, overlay);
    const auto *track = dynamic_cast<TrackPolyline *>(line);
    const qint64 tag = track && track->tag() ? track->tag() : polylineTag(*line);
    switch (tag) {
    case LongPressLine:
        return stroked<platform::PolylineRenderer>(line, Qt::red, 3);
    case PurpleLine:
        return stroked<platform::PolylineRenderer>(line, kPurple, 3);
    case NavigationTargetLine: {
        auto renderer = std::make_shared<LabelPolylineRenderer>(line);
        renderer->setStrokeColor(hexColor(MainMapLogic::defaultNavigationColorHex(), Qt::green));
        renderer->setLineWidth(4);
        renderer->setText(m_logic.targetLineText());
        return renderer;
    }
    case NavigationRouteLine: {
        const MainMapLogic::LineStyle style = m_logic.navigationRouteLine();
        return stroked<KRArrowPolylineRender>(line, hexColor(style.colorHex, Qt::green), style.width);
    }
    case RecordingLine: {
        const MainMapLogic::LineStyle style = m_logic.recordingLine();
        return stroked<KRArrowPolylineRender>(line, hexColor(style.colorHex, kPurple), style.width);
    }
    case RecordingConnector: {
        const MainMapLogic::LineStyle style = m_logic.recordingConnector();
        return stroked<LabelPolylineRenderer>(line, hexColor(style.colorHex, kPurple), style.width);
    }
    default:
        return KorvaMapViewController::rendererForOverlay(map, overlay);
    }
}

platform::AnnotationView *TrackMainViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    if (m_sosLayer)
        if (platform::AnnotationView *sos = m_sosLayer->viewForSosAnnotation(annotation, map))
            return sos;
    if (m_teamModule)
        if (platform::AnnotationView *member = m_teamModule->viewForTeamAnnotation(annotation, map))
            return member;
    if (std::dynamic_pointer_cast<LinePointAnnotation>(annotation))
        return DrawRouteController::mapView(map, annotation);
    if (annotation && annotation == m_anyPoint) {
        auto *view = dynamic_cast<SelectedPointAnnotationView *>(map->dequeueReusableAnnotationViewWithIdentifier(
            QStringLiteral("PointAnnotationViewIdentifier")));
        if (!view)
            view = new SelectedPointAnnotationView(annotation, QStringLiteral("PointAnnotationViewIdentifier"));
        else
            view->setAnnotation(annotation);
        return view;
    }
    if (annotation && std::dynamic_pointer_cast<NorthCornorAnnotation>(annotation)) {
        auto *view = dynamic_cast<NorthCornorAnnotationView *>(
            map->dequeueReusableAnnotationViewWithIdentifier(QStringLiteral("cornerAnnotationIdentifier")));
        if (!view)
            view = new NorthCornorAnnotationView(annotation, QStringLiteral("cornerAnnotationIdentifier"));
        else
            view->setAnnotation(annotation);
        view->update();
        return view;
    }
    return KorvaMapViewController::viewForAnnotation(map, annotation);
}

void TrackMainViewController::regionWillChangeAnimated(KRMapView *map, bool animated)
{
    KorvaMapViewController::regionWillChangeAnimated(map, animated);
    m_customAlpha = 1.2;
}

void TrackMainViewController::regionDidChangeAnimated(KRMapView *map, bool animated)
{
    KorvaMapViewController::regionDidChangeAnimated(map, animated);
    if (m_mapStatusView)
        m_mapStatusView->updateMapScaleViewForMapView(map);
    if (m_teamModule)
        m_teamModule->mapRegionDidChange();
}

void TrackMainViewController::receiveUpdateMileStoneNotification(const QVariantMap &userInfo)
{
    const KorvaTrackDataPtr track = userInfo.value(kTrackDataKey).value<KorvaTrackDataPtr>();
    const bool show = userInfo.value(kIsShowMileStoneKey).toBool();
    if (track && track->trackInfo()) {
        for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays()) {
            auto line = std::dynamic_pointer_cast<TrackPolyline>(overlay);
            if (!line || line->trackIdentifier() != track->trackInfo()->storeID())
                continue;
            platform::CoordinateRegion region = line->region();
            region.span.latitudeDelta *= 1.5;
            region.span.longitudeDelta *= 1.5;
            mapView()->setRegion(mapView()->regionThatFits(region));
            break;
        }
    }
    hideAllMilepost();
    if (show && track)
        showMilepostWithTrackData(track);
}

void TrackMainViewController::restoreMilestoneOfLoadedTrack()
{
    const QString wanted = m_logic.milestoneTrackId();
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    if (wanted.isEmpty() || !store)
        return;
    for (const KorvaTrackInfoPtr &info : store->tracksLoadOnMap().value_or(KorvaTrackInfoList())) {
        if (info->storeID() != wanted)
            continue;
        if (const KorvaTrackDataPtr data = store->trackDataForTrack(info))
            receiveUpdateMileStoneNotification({{kTrackDataKey, QVariant::fromValue(data)}, {kIsShowMileStoneKey, true}});
        return;
    }
}

void TrackMainViewController::showTracklineRegion(const QVariantMap &userInfo)
{
    platform::MapRect united;
    bool any = false;
    for (const QVariant &value : userInfo.value(QStringLiteral("tracks")).toList()) {
        const KorvaTrackInfoPtr info = value.value<KorvaTrackInfoPtr>();
        if (!info)
            continue;
        for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays()) {
            auto line = std::dynamic_pointer_cast<TrackPolyline>(overlay);
            if (!line || line->trackIdentifier() != info->storeID())
                continue;
            const platform::MapRect rect = line->boundingMapRect();
            united = any ? platform::MapRectUnion(united, rect) : rect;
            any = true;
            break;
        }
    }
    if (!any || united.isEmpty())
        return;
    mapView()->setVisibleMapRect(MainMapLogic::withTenthMargins(united), false);
}

void TrackMainViewController::showActivityRegion(const QVariant &points)
{
    if (points.typeId() != QMetaType::QVariantList)
        return;
    QList<platform::MapPoint> mapPoints;
    for (const QVariant &value : points.toList()) {
        std::optional<platform::LocationCoordinate2D> gps;
        if (value.metaType() == QMetaType::fromType<platform::Location>())
            gps = value.value<platform::Location>().coordinate();
        else if (value.metaType() == QMetaType::fromType<platform::LocationCoordinate2D>())
            gps = value.value<platform::LocationCoordinate2D>();
        if (gps)
            mapPoints.append(mapPointOfGps(gps->latitude, gps->longitude));
    }
    const std::optional<MainMapLogic::ActivityView> shown = MainMapLogic::activityView(mapPoints);
    if (!shown)
        return;
    if (shown->centre)
        mapView()->setCenterCoordinate(platform::CoordinateForMapPoint(*shown->centre), false);
    else
        mapView()->setVisibleMapRect(shown->rect, false);
}

void TrackMainViewController::deleteRecordingMarkPointHandler(const platform::Notification &notification)
{
    TrackPointDataList deleted;
    const QVariant object = notification.userInfo.value(QStringLiteral("object"));
    if (object.canConvert<TrackPointDataList>())
        deleted = object.value<TrackPointDataList>();
    else if (object.canConvert<TrackPointDataPtr>())
        deleted.append(object.value<TrackPointDataPtr>());
    KRAnnotationList gone;
    for (const TrackPointDataPtr &mark : std::as_const(deleted)) {
        if (!mark || (mark->trackInfo() && !mark->trackInfo()->storeID().isEmpty() && deleted.size() == 1))
            continue;
        for (qsizetype i = 0; i < m_recordingTrackMarkPoints.size(); ++i) {
            const TrackPointDataPtr &shown = m_recordingTrackMarkPoints[i];
            if (shown->pointNum() == mark->pointNum() && shown->name() == mark->name()) {
                gone.append(m_recordingMarkAnnotations[i]);
                break;
            }
        }
    }
    if (!gone.isEmpty())
        mapView()->removeAnnotationsFromGroup(gone, kMarkPointGroup);
}
