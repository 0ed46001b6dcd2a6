// How the main map draws its lines by tag, which views its own annotations get, and the
// region work: kilometre posts of a loaded track, fitting loaded tracks, deleted marks.
#include "Map/Kit/MainMap/TrackMainViewController.h"

#include "Base/Images/ColorHSB.h"
#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Controls/Icons/Icons.h"
#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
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
#include "Map/Screens/MainMap/MainMapNavigationState.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Kit/RoutePlanning/DrawRouteController.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/Map/PolylineRenderer.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Map/Screens/MapStyle.h"

#include <algorithm>
#include <functional>
#include <cmath>

namespace {

// Stands in for the recorded lines' colour when the style's hex text is empty or unreadable, and
// is the fixed colour of PurpleLine.
const QColor kPurple = MapStyle::recordedOverlay();

// Empty text skips the parser, and text it can't read ends at the fallback too. The result is
// rebuilt from red, green and blue alone, so a parsed colour comes out fully opaque.
QColor hexColor(const QString &text, const QColor &fallback)
{
    const std::optional<QColor> colour = text.isEmpty() ? std::nullopt : ColorHSB::colorFromHexRGB(text);
    return colour ? QColor(colour->red(), colour->green(), colour->blue()) : fallback;
}

// The renderer class is the template argument, so a tag can pick plain, arrowed or labelled
// drawing while colour and width are set in one place. The caller gets it back as the base type.
template <class Renderer>
std::shared_ptr<platform::OverlayRenderer> stroked(platform::Polyline *line, const QColor &colour, double width)
{
    auto renderer = std::make_shared<Renderer>(line);
    renderer->setStrokeColor(colour);
    renderer->setLineWidth(width);
    return renderer;
}

// A reached mark must have this point type to get the special pin and bubble;
// navMarkViewForAnnotation hands other types to the base class.
constexpr quint64 kOrdinaryMarkPoint = 5;
constexpr int kNavMarkViewTag = 10002;
// In points, not pixels: the picture's pixel size is divided by the screen scale before it is
// compared with this.
constexpr int kTitlePictureSide = 60;
constexpr int kTitleIconPoints = 30;

// What the bubble of the navigation's reached mark shows: its picture (at most 60 x 60, never
// enlarged) or the sign of its attachment; null for a kind without one.
QImage navMarkTitleImage(const TrackPointData &point, qreal scale)
{
    // A mark without a readable attachment counts as a text mark here and gets the text sign, not
    // an empty bubble.
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(point.fileInfo());
    if (!file)
        return Icons::imageForName(QStringLiteral("mark_point_text_file_img.png"), kTitleIconPoints);
    switch (file->fileType) {
    case 0: {
        // A file that is missing or can't be decoded leaves a null image, and the picture sign
        // takes its place.
        QImage picture(file->localExistFilePath());
        if (picture.isNull())
            return Icons::imageForName(QStringLiteral("mark_point_picture_file_img.png"), kTitleIconPoints);
        picture.setDevicePixelRatio(scale);
        const QSizeF shown = picture.size() / scale;
        // At scale 2 a 300 x 200 pixel picture counts as 150 x 100 points, which is too large. It
        // is fitted into 120 x 120 pixels with its proportions kept, giving 120 x 80, and the
        // pixel ratio set on the result makes that 60 x 40 points. A 100 x 80 pixel picture counts
        // as 50 x 40 and stays as it is.
        if (shown.width() > kTitlePictureSide || shown.height() > kTitlePictureSide) {
            const QSize fitted = (QSizeF(kTitlePictureSide, kTitlePictureSide) * scale).toSize();
            picture = picture.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            picture.setDevicePixelRatio(scale);
        }
        return picture;
    }
    case 1:
        return Icons::imageForName(QStringLiteral("mark_point_voice_file_img.png"), kTitleIconPoints);
    case 2:
        return Icons::imageForName(QStringLiteral("mark_point_vedio_file_img.png"), kTitleIconPoints);
    default:
        return {};
    }
}

// The pin of the reached mark: of the navigated track's own creator the first of a pair, of
// anyone else's the second; none for another attachment kind, which keeps the view's image.
QString navMarkImageName(const TrackPointData &point, bool ofNavigatedCreator)
{
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(point.fileInfo());
    if (!file)
        return QStringLiteral("point_cur_dadian.png");
    switch (file->fileType) {
    case 0: return ofNavigatedCreator ? QStringLiteral("point_navigation_dadian_pic.png") : QStringLiteral("point_cur_dadian_pic2.png");
    case 1: return ofNavigatedCreator ? QStringLiteral("point_navigation_dadian_sound.png") : QStringLiteral("point_cur_dadian_sound2.png");
    case 2: return ofNavigatedCreator ? QStringLiteral("point_navigation_dadian_video.png") : QStringLiteral("point_cur_dadian_video2.png");
    // The empty name tells navMarkViewForAnnotation to leave the pin image alone.
    default: return {};
    }
}

} // namespace

// Picks the renderer from the line's tag. Overlays that are no KRPolyline, and lines whose tag has
// no case here, go to the base class, so a new kind of line needs both a tag and a case. Colours,
// widths and the label text are read from the logic at the moment the renderer is made.
std::shared_ptr<platform::OverlayRenderer> TrackMainViewController::rendererForOverlay(KRMapView *map, platform::Overlay *overlay)
{
    auto *line = dynamic_cast<KRPolyline *>(overlay);
    if (!line)
        return KorvaMapViewController::rendererForOverlay(map, overlay);
    const auto *track = dynamic_cast<TrackPolyline *>(line);
    // A TrackPolyline's own tag wins when it is not zero; zero counts as unset, and the tag
    // attached through polylineTag decides instead.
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
    // The connector shares the label renderer with the target line, but no text is set on it here.
    case RecordingConnector: {
        const MainMapLogic::LineStyle style = m_logic.recordingConnector();
        return stroked<LabelPolylineRenderer>(line, hexColor(style.colorHex, kPurple), style.width);
    }
    default:
        return KorvaMapViewController::rendererForOverlay(map, overlay);
    }
}

// The checks run from the most special to the most general and the first view found wins. The SOS
// layer and the team module may answer null, which passes the annotation on to the next check. The
// navigation's reached mark has to come first, because later checks or the base class could
// otherwise give it an ordinary view.
platform::AnnotationView *TrackMainViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    // Compared by pointer: this must be the very annotation the navigation holds, not another one
    // at the same place.
    if (annotation && m_navigation && annotation == m_navigation->nearestPointMark)
        return navMarkViewForAnnotation(annotation, map);
    if (m_sosLayer)
        if (platform::AnnotationView *sos = m_sosLayer->viewForSosAnnotation(annotation, map))
            return sos;
    if (m_teamModule)
        if (platform::AnnotationView *member = m_teamModule->viewForTeamAnnotation(annotation, map))
            return member;
    if (std::dynamic_pointer_cast<LinePointAnnotation>(annotation))
        return DrawRouteController::mapView(map, annotation);
    if (annotation && annotation == m_anyPoint) {
        // The cast gives null both when the map has no view to reuse and when the one it hands
        // back is of another class; in either case a new view is made. A reused view still belongs
        // to its earlier annotation until the new one is set.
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

// Dresses the mark the navigation has reached. An annotation that carries no track point, or a
// point of another type, falls back to the base class's view.
platform::AnnotationView *TrackMainViewController::navMarkViewForAnnotation(const platform::AnnotationPtr &annotation, KRMapView *map)
{
    const auto *shown = qobject_cast<const KRPointAnnotation *>(annotation.get());
    const TrackPointDataPtr point = shown ? shown->trackPoint() : nullptr;
    if (!point || point->pointType() != kOrdinaryMarkPoint)
        return KorvaMapViewController::viewForAnnotation(map, annotation);
    const QString identifier = QStringLiteral("TrackPointAnnotationIdentifier");
    auto *view = qobject_cast<MarkPointAnnotationView *>(map->dequeueReusableAnnotationViewWithIdentifier(identifier));
    if (view) {
        view->reset();
        view->setAnnotation(annotation);
    } else {
        view = new MarkPointAnnotationView(annotation, identifier);
    }
    view->setGeometry(0, 0, 34, 31);
    // The view is 31 high, so moving its centre up by 15 puts its lower edge, rather than its
    // middle, at about the mark's position.
    view->setCenterOffset(QPointF(0, -15));
    // The bubble holds what the mark holds, not its name.
    view->setTitle(QString(), MarkPointAnnotationView::Normal);
    // While the navigation reads its marks out, the reached one shows what it holds.
    if (m_logic.isNavigating() && SettingManager::defaultManager().isLabelBroadcastOpen()) {
        view->setMaxTitleBubbleSize(QSizeF(140, 60));
        view->setMinTitleBubbleSize(QSizeF(60, 31.5));
        view->setTitleImage(navMarkTitleImage(*point, map->devicePixelRatioF()), MarkPointAnnotationView::Normal);
    }
    const KorvaTrackInfoPtr navigated = NavigationManager::sharedManager().localNavigationTrack();
    // Without a navigated track the comparison is false, so the mark gets the pin used for other
    // creators.
    const QString image = navMarkImageName(*point, navigated && point->trackCreaterId() == navigated->createrId());
    if (!image.isEmpty())
        view->setImage(Icons::imageForName(image, MarkPointAnnotationView::kDefaultPinWidth), MarkPointAnnotationView::Normal);
    view->setProperty("tag", kNavMarkViewTag);
    view->layoutSubviews();
    return view;
}

void TrackMainViewController::regionWillChangeAnimated(KRMapView *map, bool animated)
{
    KorvaMapViewController::regionWillChangeAnimated(map, animated);
    m_customAlpha = 1.2;
}

// The status view and the team module are optional, so each is told of the new region just when it
// exists.
void TrackMainViewController::regionDidChangeAnimated(KRMapView *map, bool animated)
{
    KorvaMapViewController::regionDidChangeAnimated(map, animated);
    if (m_mapStatusView)
        m_mapStatusView->updateMapScaleViewForMapView(map);
    if (m_teamModule)
        m_teamModule->mapRegionDidChange();
}

// Moves the map to the track's line if that is loaded, then replaces the kilometre posts. The move
// does not depend on show, so a call that hides the posts still brings the track into view.
void TrackMainViewController::receiveUpdateMileStoneNotification(const KorvaTrackDataPtr &track, bool show)
{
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
    // The old posts go first whichever track they belong to, so the posts of two tracks don't mix,
    // and a call with show false ends with none.
    hideAllMilepost();
    if (show && track)
        showMilepostWithTrackData(track);
}

// Brings back the posts of the track whose id the logic remembers, provided that track is among
// those loaded on the map. With no remembered id or no store nothing changes.
void TrackMainViewController::restoreMilestoneOfLoadedTrack()
{
    const QString wanted = m_logic.milestoneTrackId();
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    if (wanted.isEmpty() || !store)
        return;
    // A store without a list of loaded tracks is treated like one with an empty list.
    for (const KorvaTrackInfoPtr &info : store->tracksLoadOnMap().value_or(KorvaTrackInfoList())) {
        if (info->storeID() != wanted)
            continue;
        if (const KorvaTrackDataPtr data = store->trackDataForTrack(info))
            receiveUpdateMileStoneNotification(data, true);
        // The search ends at the matching track even when its data could not be read; the posts
        // then stay as they were.
        return;
    }
}

// Fits the map around the loaded lines of the given tracks. Null entries and tracks without a line
// on the map are passed over.
void TrackMainViewController::showTracklineRegion(const QList<KorvaTrackInfoPtr> &tracks)
{
    platform::MapRect united;
    bool any = false;
    for (const KorvaTrackInfoPtr &info : tracks) {
        if (!info)
            continue;
        for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays()) {
            auto line = std::dynamic_pointer_cast<TrackPolyline>(overlay);
            if (!line || line->trackIdentifier() != info->storeID())
                continue;
            const platform::MapRect rect = line->boundingMapRect();
            // The first rectangle is taken as it is, so the default-built one does not enter the
            // union.
            united = any ? platform::MapRectUnion(united, rect) : rect;
            any = true;
            break;
        }
    }
    // With no line found, or with an empty rectangle, the map stays where it is.
    if (!any || united.isEmpty())
        return;
    mapView()->setVisibleMapRect(MainMapLogic::withTenthMargins(united), false);
}

void TrackMainViewController::showActivityRegion(const InterestPointList &points)
{
    QList<platform::MapPoint> mapPoints;
    for (const InterestPointDataPtr &point : points) {
        if (point)
            mapPoints.append(mapPointOfGps(point->latitude(), point->longitude()));
    }
    const std::optional<MainMapLogic::ActivityView> shown = MainMapLogic::activityView(mapPoints);
    if (!shown)
        return;
    // The logic answers with either a centre or a rectangle. A centre just moves the map there,
    // while a rectangle also decides how much is shown.
    if (shown->centre)
        mapView()->setCenterCoordinate(platform::CoordinateForMapPoint(*shown->centre), false);
    else
        mapView()->setVisibleMapRect(shown->rect, false);
}

// Takes the annotations of deleted marks off the map. It first chooses which pair of lists the
// note is about, then finds each deleted mark among the shown ones and removes the annotation at
// the same index.
void TrackMainViewController::deleteRecordingMarkPointHandler(const PlaceMarksDeletedNote &note)
{
    // The recording's marks, or those of the track the navigation follows; the lists belong to
    // their modules, only the map's annotations go.
    const TrackPointDataList *shownMarks = nullptr;
    // Runs parallel to the list of shown marks: entry i here is the annotation of mark i there, so
    // both pointers must be set together.
    const KRAnnotationList *annotations = nullptr;
    // The shown marks are copies in the map's coordinates, each list converted its own way.
    std::function<TrackPointDataPtr(const TrackPointDataPtr &)> asShownCopy;
    // An empty track id means the running recording.
    if (note.trackId.isEmpty()) {
        shownMarks = &m_recordingTrackMarkPoints;
        annotations = &m_recordingMarkAnnotations;
        asShownCopy = [this](const TrackPointDataPtr &mark) { return shownCopyOf(mark); };
    } else if (const KorvaTrackInfoPtr navigated = NavigationManager::sharedManager().localNavigationTrack();
               navigated && m_navigation && navigated->storeID() == note.trackId) {
        shownMarks = &m_navigation->guideMarkPointArray;
        annotations = &m_navigation->guideMarkAnnotations;
        // The coordinate system is captured once for the whole note. An empty conversion result
        // gives null from value(0), and the loop below then skips that mark.
        asShownCopy = [system = coordinateSystem()](const TrackPointDataPtr &mark) {
            return std::dynamic_pointer_cast<TrackPointData>(TrackHelper::convertGpsAnnotations({mark}, system).value(0));
        };
    }
    // Still null when the note names a track that is neither the recording nor the one being
    // navigated; there is nothing to take off for it.
    if (!shownMarks || !mapView())
        return;
    KRAnnotationList gone;
    for (const TrackPointDataPtr &mark : note.marks) {
        if (!mark)
            continue;
        const TrackPointDataPtr asShown = asShownCopy(mark);
        if (!asShown)
            continue;
        // Bounded by both lists, so a mark that has no annotation at its index is not looked up.
        for (qsizetype i = 0; i < shownMarks->size() && i < annotations->size(); ++i) {
            const TrackPointDataPtr &shown = shownMarks->at(i);
            // Position is compared through the converted copy, since the shown marks are in map
            // coordinates; the name also tells apart marks at the same spot. The break lets one
            // deleted mark take one annotation.
            if (shown->isTheSameToPoint(asShown.get()) && shown->name() == mark->name()) {
                gone.append(annotations->at(i));
                break;
            }
        }
    }
    if (!gone.isEmpty())
        mapView()->removeAnnotationsFromGroup(gone, kMarkPointGroup);
}
