// The recording module of the main map: ties the screen to the recorder, draws the growing
// line in chunks, the connector to the user and the marks, and keeps the bar, the strip and
// the panel in step with the recorder's status.
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Overlays/GuideMainView.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Map/Screens/MainMap/TrackAndSportChoiceView.h"
#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportNotes.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QPointer>
#include <QtEndian>
#include <cstring>

using platform::NotificationCenter;

namespace {

// Looks at the TrackPolyline's own tag. The connector to the user is a plain KRPolyline and does
// not count, so it has to be removed separately.
bool isRecordingLine(const std::shared_ptr<platform::Overlay> &overlay)
{
    auto line = std::dynamic_pointer_cast<TrackPolyline>(overlay);
    return line && line->tag() == TrackMainViewController::RecordingLine;
}

// Makes every piece of the recorded line, live, joined or redrawn. The tag is set in both places:
// isRecordingLine and the renderer choice read the line's own tag, and code that asks polylineTag
// gets the same answer.
std::shared_ptr<TrackPolyline> recordingLineOf(std::vector<platform::MapPoint> points)
{
    auto line = std::make_shared<TrackPolyline>(std::move(points));
    line->setTag(TrackMainViewController::RecordingLine);
    setPolylineTag(*line, TrackMainViewController::RecordingLine);
    return line;
}

} // namespace

// Ties the screen to the recorder, subscribes to the notes that steer a recording, builds the bar
// and shows the present status. The status comes last because it is also written to the bar, and
// because a recording may already be running when the screen is set up.
void TrackMainViewController::setupTrackRecordingModule()
{
    m_recordingLogic.attach(this);
    auto &center = NotificationCenter::defaultCenter();
    center.observe<SportTrackStartSameTimeNote>(this, [this](const SportTrackStartSameTimeNote &) { sportTrackStartSameTime(); });
    center.observe<SportTrackEndSameTimeNote>(this, [this](const SportTrackEndSameTimeNote &) { sportTrackEndSameTime(); });
    center.addObserver(this, platform::UIApplicationWillEnterForegroundNotification, nullptr, [this](const platform::Notification &) {
        if (m_recordingLogic.redrawsOnForeground())
            refreshRecordingTrackOverlay();
    });
    center.addObserver(this, kStopTrackRecordingNotification, nullptr, [this](const platform::Notification &) { endRecordTheTrack(); });
    center.addObserver(this, kNavPhotoBtnClickNote, nullptr, [this](const platform::Notification &) { addPhotosToTheTrack(); });
    center.addObserver(this, kNavPhotoBtnLongPressNote, nullptr, [this](const platform::Notification &) { showAddMarkPointAlertView(); });
    // The four widget notes share one handler, which tells them apart by name.
    for (const QString &name : {kTodayExtentionStartRecordNote, kTodayExtentionPauseRecordNote, kTodayExtentionResumeRecordNote,
                                kTodayExtentionAddImageMarkNote})
        center.addObserver(this, name, nullptr, [this](const platform::Notification &note) { handleTodayExtentionNotification(note.name); });
    center.observe<DidMoveMyLocationNote>(this, [this](const DidMoveMyLocationNote &note) { handleDidMoveMyLocationNotification(note.location); });
    // A change of the map's source, or of its source's coordinate system, moves every drawn
    // point to the new system; the live chunk's buffered points too, so it is drawn afresh.
    center.addObserver(this, kKRCommonMapSourceDidChangeNotification, mapView()->mapViewData(),
                       [this](const platform::Notification &) { refreshRecordingTrackOverlay(); });
    setupTrackRecordingControls();
    // Asks for the state instead of waiting for a change, so the bar and the strip are right from
    // the start.
    updateTrackRecordUIWithStatus(MainMapRecordingLogic::recorderStatusOf(m_recordingLogic.state()));
}

void TrackMainViewController::setupTrackRecordingControls()
{
    // A second call keeps the existing bar, which avoids a second one on top with its own button
    // connections.
    if (m_trackRecordingControlView)
        return;
    QWidget *root = view();
    auto *bar = new TrackRecordingControlView(root);
    // Centred, with 10 left below the bar: in a root 400 wide and 800 high it lies at x 100, y
    // 730. The position is worked out from the root's size at this moment.
    bar->setGeometry((root->width() - 200) / 2, root->height() - 60 - 10, 200, 60);
    m_trackRecordingControlView = bar;
    QObject::connect(bar->startButton(), &QAbstractButton::clicked, this, [this] { SportTypeSelect(m_trackRecordingControlView->startButton()); });
    QObject::connect(bar->pauseButton(), &QAbstractButton::clicked, this, [this] { pauseRecordTheTrack(); });
    QObject::connect(bar->cameraButton(), &QAbstractButton::clicked, this, [this] { addPhotosToTheTrack(); });
    QObject::connect(bar->stopButton(), &QAbstractButton::clicked, this, [this] { endRecordTheTrack(); });
    bar->show();
}

// ---- recorder delegate -----------------------------------------------------------------------

void TrackMainViewController::didAddNewPoint(TrackRecordingManager *, const platform::Location &location)
{
    // When the logic wants no drawing now, the point is still remembered, so the connector can end
    // at the newest recorded place. When it is drawn, drawLivePoint remembers it.
    if (m_recordingLogic.drawsNewPointNow())
        updateLineWithNewPoint(location);
    else
        m_lastRecordedPoint = location;
}

void TrackMainViewController::statusDidChange(TrackRecordingManager *, quint64 status)
{
    updateTrackRecordUIWithStatus(status);
}

// Replaces the shown copy of a changed mark, found by its point number. The new copy is appended,
// so the mark moves to the end of both lists; a number that isn't shown changes nothing.
void TrackMainViewController::didUpdatePoint(TrackRecordingManager *, const TrackPointDataPtr &mark)
{
    if (!mark)
        return;
    for (qsizetype i = 0; i < m_recordingTrackMarkPoints.size(); ++i) {
        if (m_recordingTrackMarkPoints[i]->pointNum() != mark->pointNum())
            continue;
        // The annotation leaves the map before the lists forget it, as they hold the reference
        // used to remove it. Both lists lose the same index to stay parallel.
        mapView()->removeAnnotationsFromGroup({m_recordingMarkAnnotations[i]}, kMarkPointGroup);
        m_recordingTrackMarkPoints.removeAt(i);
        m_recordingMarkAnnotations.removeAt(i);
        showRecordingMark(shownCopyOf(mark));
        // Leaving here matters: the lists have just been changed, and the loop would otherwise go
        // on and meet the new copy with the same number.
        return;
    }
}

// ---- commands --------------------------------------------------------------------------------

void TrackMainViewController::startRecordTheTrackWithSportType(qint64 sportType, qint8 trackType)
{
    if (m_recordingLogic.takeBadSignalWarning())
        showBadSignalWarning();
    m_recordingLogic.start(sportType, trackType);
    m_recordingLogic.attach(this);
    // The guide waits a second, and showGuideView checks again at that time whether the screen is
    // in view and the guide is due.
    platform::RunLoop::main().schedule(1.0, [this] { showGuideView(); }, platform::RunLoopMode::Default, this);
}

// The bar's button comes through here and asks for the location reminder; the widget calls the
// longer form with false.
void TrackMainViewController::pauseRecordTheTrack()
{
    pauseRecordTheTrackWithLocationRemind(true);
}

void TrackMainViewController::pauseRecordTheTrackWithLocationRemind(bool remind)
{
    m_customAlpha = 1.2;
    // The recorder's status change redraws the bar; a refused location warned already.
    m_recordingLogic.togglePause(remind);
}

void TrackMainViewController::endRecordTheTrack()
{
    m_customAlpha = 1.2;
    // The logic lives as long as the screen, so its answer finds the screen.
    m_recordingLogic.stop([this] {
        // The same clean-up as for an end reported by the sport page. It runs in the answer to
        // stop and not right after the call, so the line and the marks stay on the map until the
        // logic has answered.
        sportTrackEndSameTime();
        // Whatever the map presents (the panel) closes with the recording.
        platform::ViewController *presenter = navigationController() ? static_cast<platform::ViewController *>(navigationController())
                                                                     : static_cast<platform::ViewController *>(this);
        if (presenter->presentedViewController())
            presenter->dismissViewController(true);
    });
}

void TrackMainViewController::sportTrackStartSameTime()
{
    // The sport page has started the recorder already: the map takes that recording over. A
    // second start would set it aside as a draft and begin another.
    if (!m_recordingLogic.isRecording())
        return;
    if (m_recordingLogic.takeBadSignalWarning())
        showBadSignalWarning();
    m_recordingLogic.attach(this);
    // The recorder is already running, so the state is fetched here and not left to a later status
    // change.
    updateTrackRecordUIWithStatus(MainMapRecordingLogic::recorderStatusOf(m_recordingLogic.state()));
    setAutoLocking(true);
    platform::RunLoop::main().schedule(1.0, [this] { showGuideView(); }, platform::RunLoopMode::Default, this);
}

// Forgets the panel, clears the map and then tells the sport views to refresh. The note goes last,
// so whoever receives it finds the recording's lines and marks already cleared here.
void TrackMainViewController::sportTrackEndSameTime()
{
    m_dataRecordPannelVc = nullptr;
    finishCurrentRecordingAndClearData();
    NotificationCenter::defaultCenter().post(isNeedRefreshSportViewsNotification);
}

// Drops the live chunk, the last point, the drawn lines and the marks. Without the reset of the
// last point a later location update could be measured against a place of the ended recording.
void TrackMainViewController::finishCurrentRecordingAndClearData()
{
    releaseLiveLine();
    m_lastRecordedPoint.reset();
    remvoeRcordingLinesFromMap();
    if (!m_recordingMarkAnnotations.isEmpty())
        mapView()->removeAnnotations(m_recordingMarkAnnotations, true);
    // Both lists are emptied together, because other methods use one index for the two.
    m_recordingTrackMarkPoints.clear();
    m_recordingMarkAnnotations.clear();
}

// Forgets the chunk being filled and the line it would be joined to. Nothing leaves the map here;
// the next live point finds no buffer and begins a new one. The index -1 means that no point is
// stored.
void TrackMainViewController::releaseLiveLine()
{
    m_liveLine.reset();
    m_liveLineIndex = -1;
    m_finishedLine.reset();
}

// Merges a full chunk into the finished line before it, so a long recording doesn't leave one
// overlay for each chunk. The merged line grows up to kRedrawBatch points, after which a new one
// is begun.
void TrackMainViewController::joinFinishedChunk(const std::shared_ptr<TrackPolyline> &chunk)
{
    if (!chunk || !mapView())
        return;
    const std::shared_ptr<TrackPolyline> finished = m_finishedLine.lock();
    // With no earlier line, an empty chunk or too many points together, the chunk itself becomes
    // the line that later ones are joined to, and the earlier line stays on the map as it is. The
    // sum counts the shared point twice, so the limit is reached one point early.
    if (!finished || chunk->points().empty() || finished->points().size() + chunk->points().size() > kRedrawBatch) {
        m_finishedLine = chunk;
        return;
    }
    // The chunk begins with the finished line's last point.
    std::vector<platform::MapPoint> points = finished->points();
    // Skips the shared point, so lines of 5 and 4 points give 8 and not 9. The check for an empty
    // chunk above is what makes begin() + 1 valid.
    points.insert(points.end(), chunk->points().begin() + 1, chunk->points().end());
    auto joined = recordingLineOf(std::move(points));
    // The joined line shows the tiles of both until its own are drawn.
    mapView()->replaceOverlays({finished, chunk}, joined);
    // Held weakly: once nothing else keeps the joined line alive, lock() gives null and the next
    // chunk starts a line of its own.
    m_finishedLine = joined;
}

// ---- the line --------------------------------------------------------------------------------

QList<std::shared_ptr<TrackPolyline>> TrackMainViewController::recordingLinePieces() const
{
    QList<std::shared_ptr<TrackPolyline>> pieces;
    if (!mapView())
        return pieces;
    for (const KROverlayPtr &overlay : mapView()->overlays()) {
        // The static cast relies on isRecordingLine, which has just found the overlay to be a
        // TrackPolyline.
        if (isRecordingLine(overlay))
            pieces.append(std::static_pointer_cast<TrackPolyline>(overlay));
    }
    return pieces;
}

// Draws after a short delay on the main run loop. An absent location is accepted and ignored, so
// callers can pass on a point that may not exist.
void TrackMainViewController::updateLineWithNewPoint(const std::optional<platform::Location> &location)
{
    if (!location)
        return;
    // Copied, because the caller's location may be gone by the time the delayed call runs.
    const platform::Location point = *location;
    platform::RunLoop::main().schedule(kLivePointDelay, [this, point] { drawLivePoint(point); },
                                       platform::RunLoopMode::Default, this);
}

// Adds one point to a buffer of fixed size and draws the whole chunk again in place of its
// previous version. The work for a new point is therefore bounded by the buffer's capacity and not
// by the length of the recording.
void TrackMainViewController::drawLivePoint(const platform::Location &location)
{
    const platform::MapPoint mapPoint = mapPointOfGps(location.coordinate().latitude, location.coordinate().longitude);
    if (!m_liveLine) {
        m_liveLine = std::make_unique<std::array<platform::MapPoint, kLiveLineCapacity>>();
        m_liveLineIndex = -1;
        // A new chunk starts at the point before the newest one, so it joins the earlier line.
        updateLineWithNewPoint(m_recordingLogic.chunkStartPoint());
    }
    // The index names the last filled slot. It starts at -1, so the first point lands in slot 0.
    ++m_liveLineIndex;
    // Say the capacity is 4: slots 0 to 3 are full and the fifth point raises the index to 4. Slot
    // 0 then takes the point of slot 3, slot 1 takes the new one, and the index goes back to 1, so
    // the two chunks meet without a gap.
    if (m_liveLineIndex == kLiveLineCapacity) {
        // The finished chunk stays on the map, joined to those before it; the next one begins
        // with its last point.
        joinFinishedChunk(m_refreshingSegment.lock());
        (*m_liveLine)[0] = (*m_liveLine)[kLiveLineCapacity - 1];
        (*m_liveLine)[1] = mapPoint;
        m_liveLineIndex = 1;
        // Without this the first piece of the next chunk would replace the finished one on the map
        // instead of being added beside it.
        m_refreshingSegment.reset();
    } else {
        (*m_liveLine)[m_liveLineIndex] = mapPoint;
    }
    // A single point makes no line, so drawing waits for the second.
    if (m_liveLineIndex < 1)
        return;
    // The end of the range is exclusive, hence the + 1: index 1 gives the two points in slots 0
    // and 1. The piece gets its own copy, so later changes to the buffer don't reach a line
    // already on the map.
    auto piece = recordingLineOf(std::vector<platform::MapPoint>(m_liveLine->begin(), m_liveLine->begin() + m_liveLineIndex + 1));
    // The chunk made again shows its previous tiles until its own are drawn.
    if (std::shared_ptr<TrackPolyline> old = m_refreshingSegment.lock())
        mapView()->replaceOverlays({old}, piece);
    else
        mapView()->addOverlay(piece);
    m_refreshingSegment = piece;
    // The connector still ends at the previous last point, so it goes. A later location update can
    // draw one to the new end.
    if (m_recordingPolyline)
        mapView()->removeOverlay(m_recordingPolyline);
    m_lastRecordedPoint = location;
}

// Takes off every piece of the recorded line, and the connector as well.
void TrackMainViewController::remvoeRcordingLinesFromMap()
{
    if (!mapView())
        return;
    // The lines are collected first and removed together, so the map's overlays don't change while
    // they are being walked through.
    KROverlayList lines;
    for (const KROverlayPtr &overlay : mapView()->overlays()) {
        if (isRecordingLine(overlay))
            lines.append(overlay);
    }
    mapView()->removeOverlays(lines);
    if (m_recordingPolyline)
        mapView()->removeOverlay(m_recordingPolyline);
}

void TrackMainViewController::redrawRecodingLines()
{
    if (m_recordingLogic.isRecording())
        refreshRecordingTrackOverlay();
}

void TrackMainViewController::addRecordingLinePiece(const std::shared_ptr<TrackPolyline> &piece)
{
    // The map is checked here because the piece arrives later than the redraw that asked for it.
    if (mapView())
        mapView()->addOverlay(piece);
}

// Draws the recorded line again from the recorder's stored points. The old pieces go at once, and
// the new ones are converted in the background and added one by one as they become ready. Their
// order of arrival doesn't matter, since each batch is an overlay of its own.
void TrackMainViewController::refreshRecordingTrackOverlay()
{
    // The live buffer holds points already converted to the earlier coordinate system, so it must
    // go before new points arrive. The segment is reset too, so the next live piece is added and
    // does not try to replace a line that has been removed.
    releaseLiveLine();
    m_refreshingSegment.reset();
    remvoeRcordingLinesFromMap();
    // Pieces of an earlier redraw that are still being built are dropped when they arrive.
    const quint64 generation = ++m_redrawGeneration;
    // Read before the work is handed out and captured by value, so the background tasks don't have
    // to ask the screen for it.
    const quint32 system = coordinateSystem();
    // The screen may be destroyed while the pieces are being built. The guarded pointer is passed
    // through the background task and looked at on the main thread.
    QPointer<TrackMainViewController> self(this);
    for (const QByteArray &batch : m_recordingLogic.lineBatches(kRedrawBatch)) {
        platform::Dispatch::async(platform::QueuePriority::Default, [self, batch, system, generation] {
            // The division drops an incomplete record at the end: two and a half records count as
            // two.
            const qsizetype count = batch.size() / TrackPointRecord::kSize;
            std::vector<platform::MapPoint> points;
            points.reserve(size_t(count));
            for (qsizetype i = 0; i < count; ++i) {
                double latLon[2];
                // Each record begins with latitude and longitude as two little-endian doubles, 16
                // bytes in all. They are copied out because the address inside the byte array need
                // not be aligned for a double. A change to the start of the record's layout has to
                // be followed here.
                std::memcpy(latLon, batch.constData() + i * TrackPointRecord::kSize, sizeof latLon);
                const platform::LocationCoordinate2D c =
                    KRLocationConverter::mapCoordinateFromGpsCoordinate({qFromLittleEndian(latLon[0]), qFromLittleEndian(latLon[1])}, system);
                points.push_back(platform::MapPointForCoordinate(c));
            }
            auto piece = recordingLineOf(std::move(points));
            // Back to the main thread, as the map and the generation counter are used there.
            platform::Dispatch::asyncOnMain([self, piece, generation] {
                // If redraw 4 has begun while a piece of redraw 3 was being built, 3 no longer
                // equals the counter and the piece is dropped. Otherwise old pieces, perhaps in
                // another coordinate system, would appear beside the new ones.
                if (self && self->m_redrawGeneration == generation)
                    self->addRecordingLinePiece(piece);
            });
        });
    }
}

// Keeps, removes or redraws the straight line between the user and the last recorded point, as the
// logic decides from the two places.
void TrackMainViewController::handleDidMoveMyLocationNotification(const platform::Location &here)
{
    const MainMapRecordingLogic::ConnectorAction action = m_recordingLogic.connectorAction(here, m_lastRecordedPoint);
    if (action == MainMapRecordingLogic::ConnectorAction::Keep)
        return;
    // The old connector goes both for a removal and for a redraw, so there is at most one on the
    // map from here.
    if (m_recordingPolyline)
        mapView()->removeOverlay(m_recordingPolyline);
    if (action == MainMapRecordingLogic::ConnectorAction::Remove)
        return;
    const platform::LocationCoordinate2D a = here.coordinate();
    // Relies on the logic asking for a new connector just when it was given a last point; the
    // value is read here without another check.
    const platform::LocationCoordinate2D b = m_lastRecordedPoint->coordinate();
    auto connector = std::make_shared<KRPolyline>(
        std::vector<platform::MapPoint>{mapPointOfGps(a.latitude, a.longitude), mapPointOfGps(b.latitude, b.longitude)});
    setPolylineTag(*connector, RecordingConnector);
    // Remembered so that the next move, a new live point or a clearing of the lines can take it
    // off again.
    m_recordingPolyline = connector;
    mapView()->addOverlay(connector);
}

// ---- status on screen ------------------------------------------------------------------------

void TrackMainViewController::updateTrackRecordUIWithStatus(quint64 status)
{
    // Has to run first: the recording and paused states below use the strip without checking that
    // it exists.
    prepareMovingStatusView();
    if (m_trackRecordingControlView)
        m_trackRecordingControlView->setStatus(status);
    const MainMapRecordingLogic::StatusChange change = m_recordingLogic.statusChanged(status);
    switch (change.state) {
    case MainMapRecordingLogic::State::Idle:
        if (m_movingStatusView) {
            m_movingStatusView->setIsRecording(false);
            // Navigation uses the same strip, so the end of a recording removes it just when no
            // navigation needs it either.
            if (!m_movingStatusView->isNavigating() && !m_movingStatusView->isRecording()) {
                m_movingStatusView->hide();
                m_movingStatusView->deleteLater();
                // deleteLater destroys the strip once control is back in the event loop. The
                // pointer is cleared now, so that code running in between finds no strip.
                m_movingStatusView = nullptr;
            }
        }
        break;
    case MainMapRecordingLogic::State::Recording:
    case MainMapRecordingLogic::State::Paused:
    case MainMapRecordingLogic::State::AutoPaused:
        m_movingStatusView->setIsRecording(true);
        // A resume from an automatic pause gets a message and no redraw, since it is tested first.
        // The full drawing of line and marks is left to the first show of a recording.
        if (change.resumedFromAutoPause)
            showMessage(KRLocalizedString(QStringLiteral("继续记录")));
        else if (change.firstShow)
            runFirstShowSteps();
        m_movingStatusView->refreshMovingStatusView();
        break;
    }
    updateBroadcastButtonVisibility();
}

// Builds the recording's picture from the stored data, for a recording that this screen has not
// shown yet. Earlier marks are cleared before the stored ones are added, so running it again
// doesn't double them.
void TrackMainViewController::runFirstShowSteps()
{
    refreshRecordingTrackOverlay();
    setAutoLocking(true);
    if (!m_recordingMarkAnnotations.isEmpty())
        mapView()->removeAnnotationsFromGroup(m_recordingMarkAnnotations, kMarkPointGroup);
    m_recordingTrackMarkPoints.clear();
    m_recordingMarkAnnotations.clear();
    const TrackPointDataList marks = m_recordingLogic.placeMarks();
    for (const TrackPointDataPtr &mark : marks)
        showRecordingMark(shownCopyOf(mark));
}

// Expects a copy already in map coordinates, as made by shownCopyOf. It appends to both lists in
// one place, which keeps a mark and its annotation at the same index for didUpdatePoint and the
// deletion handler.
KRPointAnnotationPtr TrackMainViewController::showRecordingMark(const TrackPointDataPtr &shownCopy)
{
    KRPointAnnotationPtr annotation = KRPointAnnotation::annotationWithPoint(shownCopy);
    m_recordingTrackMarkPoints.append(shownCopy);
    m_recordingMarkAnnotations.append(annotation);
    mapView()->addAnnotationsToGroup({annotation}, kMarkPointGroup);
    return annotation;
}

TrackPointDataPtr TrackMainViewController::shownCopyOf(const TrackPointDataPtr &mark) const
{
    // Works on a copy so that the recorder's mark keeps its GPS coordinates. Converting the mark
    // itself would shift it again each time it is shown.
    TrackPointDataPtr copy = mark->copy();
    const platform::LocationCoordinate2D c =
        KRLocationConverter::mapCoordinateFromGpsCoordinate({mark->latitude(), mark->longitude()}, coordinateSystem());
    copy->setCoordinate(c.latitude, c.longitude);
    return copy;
}

// ---- widget actions, panel, warnings ---------------------------------------------------------

void TrackMainViewController::handleTodayExtentionNotification(const QString &name)
{
    switch (m_recordingLogic.widgetAction(name)) {
    case MainMapRecordingLogic::WidgetAction::OpenTypeMenu:
        if (m_trackRecordingControlView)
            SportTypeSelect(m_trackRecordingControlView->startButton());
        break;
    case MainMapRecordingLogic::WidgetAction::TogglePause:
        // The widget's pause passes false, so it doesn't ask for the location reminder that the
        // bar's button does.
        pauseRecordTheTrackWithLocationRemind(false);
        break;
    case MainMapRecordingLogic::WidgetAction::AddPhotoMark:
        addPhotosToTheTrack();
        break;
    case MainMapRecordingLogic::WidgetAction::None:
        break;
    }
}

// Opens the panel with the recording's details, and does nothing unless a recording exists.
void TrackMainViewController::trackRecordDetailOpen()
{
    if (!m_recordingLogic.isRecording())
        return;
    // A panel that is still alive is used again; otherwise a new one is made.
    TrackRecordPannelViewController *panel = m_dataRecordPannelVc ? m_dataRecordPannelVc.data() : new TrackRecordPannelViewController;
    // The panel is already on screen, so a second tap must not present it again.
    if (panel->navigationController() && panel->navigationController()->presentingViewController())
        return;
    platform::NavigationController *wrapper = NavigationBarConfit::initWithRootViewController(panel, true);
    // Made once and kept for later openings. The animation name and the delegate are set before
    // the presentation, which needs them.
    if (!m_transitionAssistObject)
        m_transitionAssistObject = new TransitionAssistObject(this);
    m_transitionAssistObject->setAnimationName(QStringLiteral("TopPresentAnimation"));
    wrapper->setTransitioningDelegate(m_transitionAssistObject);
    platform::ViewController *presenter = navigationController() ? static_cast<platform::ViewController *>(navigationController())
                                                                 : static_cast<platform::ViewController *>(this);
    presenter->presentViewController(wrapper, true);
    // Remembered for the next tap, until sportTrackEndSameTime drops it.
    m_dataRecordPannelVc = panel;
}

void TrackMainViewController::showBadSignalWarning()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("您的 GPS 信号较弱")), QString(),
                                  KRLocalizedString(QStringLiteral("我知道了")), QString());
    auto *content = new QWidget;
    content->resize(280, 100);
    // The rows follow each other directly: the first covers 20 to 50 and the second 50 to 72,
    // inside a content height of 100. Longer texts need larger frames here.
    const struct { QRect frame; const char *text; } rows[] = {
        {QRect(20, 20, 240, 30), "绕开楼大厦，到空旷的地方再使用"},
        {QRect(20, 50, 240, 22), "等待 GPS 信号良好再使用"},
    };
    for (const auto &row : rows) {
        auto *label = new QLabel(KRLocalizedString(QString::fromUtf8(row.text)), content);
        label->setGeometry(row.frame);
        label->setWordWrap(true);
        // arg fills the lowest number first, so the font size goes to %1 and the colour to %2,
        // although %2 stands first in the text.
        label->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::TextSubtle)));
    }
    alert->setContentView(content);
    alert->show();
}

void TrackMainViewController::showGuideView()
{
    // takePhotoGuide is asked last, so it isn't called while the screen is out of view or the bar
    // is missing.
    if (!m_viewIsAppear || !m_trackRecordingControlView || !m_recordingLogic.takePhotoGuide())
        return;
    QWidget *host = navigationController() ? navigationController()->view() : view();
    auto *guide = new GuideMainView(host);
    guide->setFatherView(host);
    m_guideView2 = guide;
    guide->showGuideView();
    auto *more = new QLabel(KRLocalizedString(QStringLiteral("点击查看更多数据")));
    more->setStyleSheet(QStringLiteral("color: white; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Text)));
    more->adjustSize();
    // This hint points at the strip, which may be absent; the one for the camera button needs just
    // the bar, which was checked above.
    if (m_movingStatusView)
        guide->addShowViewWithTopView(more, more->size(), m_movingStatusView);
    auto *pic = new QLabel(KRLocalizedString(QStringLiteral("点击添加标注")));
    pic->setStyleSheet(QStringLiteral("color: white; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Text)));
    pic->adjustSize();
    guide->addShowViewWithButtomView(pic, pic->size(), m_trackRecordingControlView->cameraButton());
}

// ---- type choice -----------------------------------------------------------------------------

void TrackMainViewController::SportTypeSelect(QWidget *anchor)
{
    m_customAlpha = 1.2;
    setMapFullScreen(false, true);
    // With location refused the menu stays closed; the logic has given the warning itself.
    if (!m_recordingLogic.locationUsableWithWarning())
        return;
    // The given widget is used first, then the bar's start button. With neither there is no place
    // to open the menu from.
    QWidget *button = anchor ? anchor : (m_trackRecordingControlView ? m_trackRecordingControlView->startButton() : nullptr);
    if (!button)
        return;
    const QRect frame(button->mapTo(view(), QPoint()), button->size());
    QWidget *host = view()->window();
    // The button's frame is mapped in two steps, to the screen's view and then to its window,
    // because the menu lies in the window. A button at (10, 5) in a view that starts at (0, 40) of
    // the window gives (10, 45).
    const QRectF inHost(view()->mapTo(host, frame.topLeft()), frame.size());
    auto *menu = new TrackAndSportChoiceView;
    // The choice may come after the screen is gone, so it is guarded and then ignored.
    QPointer<TrackMainViewController> self(this);
    menu->showInView(host, inHost, [self](const QVariantMap &entry) {
        // An entry that lacks a key yields 0 for it.
        if (self)
            self->didChooseType(entry.value(QStringLiteral("type")).toULongLong(), entry.value(QStringLiteral("typeId")).toULongLong());
    });
}

void TrackMainViewController::didChooseType(quint64 type, quint64 typeId)
{
    // For a type the logic doesn't know the optional is empty and equals neither kind, so nothing
    // starts.
    const std::optional<MainMapRecordingLogic::ChoiceKind> kind = MainMapRecordingLogic::choiceKindOf(type);
    if (kind == MainMapRecordingLogic::ChoiceKind::Sport)
        chooseSportWithTypeId(typeId);
    else if (kind == MainMapRecordingLogic::ChoiceKind::Track)
        chooseTrackWithTypeId(typeId);
}

void TrackMainViewController::chooseTrackWithTypeId(quint64 typeId)
{
    // Set before the recorder reports its status, which would set it the same way.
    m_recordingLogic.setOnlyTrackRecord(true);
    // The id is narrowed to 8 signed bits, so track types have to stay at 127 or below to arrive
    // unchanged.
    startRecordTheTrackWithSportType(MainMapRecordingLogic::kNoSport, qint8(typeId));
    setAutoLocking(true);
}

void TrackMainViewController::chooseSportWithTypeId(quint64 typeId)
{
    // The counterpart of the track choice: the sport id is passed on and the track type is 0.
    startRecordTheTrackWithSportType(qint64(typeId), 0);
    setAutoLocking(true);
}
