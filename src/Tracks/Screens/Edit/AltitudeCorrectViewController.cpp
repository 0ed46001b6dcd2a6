/*
 * Replaces the altitudes of a track with values looked up by a server, after the user has agreed
 * to send the positions. correctAltitude flattens the points of all segments into one list, and
 * getAltitude asks for them chunk by chunk, each reply starting the next request. Once there is a
 * value for every point, the corrected curve is shown and the confirm button is enabled.
 * Confirming saves a corrected copy, then changes the shared track and posts a notification. The
 * flat point order ties the steps together: an altitude belongs to its point by index alone.
 */
#include "Tracks/Screens/Edit/AltitudeCorrectViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Annotation/LocationAnnotation.h"
#include "Map/Kit/AnnotationViews/LocationView.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/LocationHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Screens/Detail/AltitudeCorrectView.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Screens/Edit/TrackEditMap.h"
#include "Tracks/Services/Store/TrackDataManager.h"

namespace {

using platform::keytext::text;

// Used both to create the view and to look for a reusable one; the two must match or no view would
// be found again.
const QString kLocationAnnotationIdentifier = QStringLiteral("locationAnnotation");

} // namespace

AltitudeCorrectViewController::AltitudeCorrectViewController(QObject *parent) : KorvaMapViewController(parent) {}

AltitudeCorrectViewController::~AltitudeCorrectViewController() = default;

void AltitudeCorrectViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
    setTitle(text("海拔纠偏"));
    auto *confirm = new platform::BarButtonItem(text("确定"), platform::BarButtonItem::Style::Plain,
                                                [this](platform::BarButtonItem *) { confirmBtnClick(); }, this);
    // Stays disabled until a complete set of altitudes has arrived.
    confirm->setEnabled(false);
    navigationItem()->setRightBarButtonItem(confirm);

    TrackEditMap::installMapView(this);
    QPointer<AltitudeCorrectViewController> self(this);
    m_correctView = new AltitudeCorrectView(kPanelHeight, m_trackData ? m_trackData->trackSegments() : TrackSegmentList(),
                                            [self](const ChartLinePtr &line) {
                                                if (self)
                                                    self->touchLine(line);
                                            },
                                            view());
    // Called by hand once the map and the panel both exist, because it places the two of them; the
    // map thus has its frame before the route is added.
    viewDidLayoutSubviews();
    drawRouteOnMap();
    askToSend();
}

void AltitudeCorrectViewController::viewDidLayoutSubviews()
{
    if (!mapView())
        return;
    const int W = view()->width(), H = view()->height();
    const int top = 64;
    // The map fills the space between the top 64 and the panel. If the panel were 200 high in a
    // view of 800, the map would get 800 - 200 - 64 = 536.
    mapView()->setGeometry(0, top, W, H - kPanelHeight - top);
    m_correctView->setGeometry(0, H - kPanelHeight, W, kPanelHeight);
}

bool AltitudeCorrectViewController::isConfirmEnabled()
{
    platform::BarButtonItem *item = navigationItem()->rightBarButtonItem();
    return item && item->isEnabled();
}

void AltitudeCorrectViewController::drawRouteOnMap()
{
    if (!m_trackData || !mapView())
        return;
    TrackEditMap::addPlaceMarks(mapView(), *m_trackData);
    TrackEditMap::addTrackLines(mapView(), m_trackData, TrackEditMap::trackPadding(0));
}

// The positions of a track tell where someone went: they are sent only once the user agrees.
void AltitudeCorrectViewController::askToSend()
{
    auto *alert = new QXAlertView(text("提示"), text("海拔纠偏需要将轨迹各点的位置发送到服务器查询海拔，是否继续？"),
                                  text("取消"), text("继续"));
    QPointer<AltitudeCorrectViewController> self(this);
    alert->setCancelButtonAction([self](AlertView *) {
        // Pops only while this screen is on top; otherwise the call would remove some other
        // screen.
        if (self && self->navigationController() && self->navigationController()->topViewController() == self)
            self->navigationController()->popViewController(true);
    });
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->correctAltitude();
    });
    alert->show();
}

void AltitudeCorrectViewController::correctAltitude()
{
    // Emptied first, since the number of altitudes received also tells getAltitude where to go on.
    m_coordinateArr.clear();
    m_altitudeArr.clear();
    m_correctAltitudeArr.clear();
    if (m_trackData) {
        // Segments are joined without a mark between them: with segments of 3 and 2 points, index
        // 3 is the first point of the second. segmentsWithAltitudes walks the same order to put
        // the values back.
        for (const TrackSegment &segment : m_trackData->trackSegments()) {
            const TrackPointsSegment points = segment.pointsSegment();
            for (qint32 i = 0; i < points.count; ++i) {
                m_coordinateArr.append(QVariantMap{{QStringLiteral("lat"), points[i].latitude},
                                                   {QStringLiteral("lng"), points[i].longitude}});
                m_altitudeArr.append(points[i].altitude);
            }
        }
    }
    // Nothing is sent for a track that is missing or has no points, and the confirm button stays
    // disabled.
    if (m_coordinateArr.isEmpty()) {
        ViewProgress::showMessage(view(), text("轨迹没有可纠偏的点"));
        return;
    }
    m_altitudeTask = LongTask::create(text("加载中，请稍后"), TaskCancel::ByUser);
    m_altitudeTask->setProgress(0);
    QPointer<AltitudeCorrectViewController> self(this);
    LongTask *task = m_altitudeTask.get();
    // The pointer comparison keeps a late signal from an earlier task from clearing the lists of a
    // newer one.
    connect(task, &LongTask::stateChanged, this, [self, task](const TaskState &state) {
        if (!self || state.kind != TaskState::Kind::Cancelled || self->m_altitudeTask.get() != task)
            return;
        // Stopped: as if the user had not agreed to send the positions.
        self->m_coordinateArr.clear();
        self->m_correctAltitudeArr.clear();
        if (self->navigationController() && self->navigationController()->topViewController() == self)
            self->navigationController()->popViewController(true);
    });
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), m_altitudeTask))
        progress->setShowsFailure(false); // the screen's message tells it
    getAltitude();
}

void AltitudeCorrectViewController::getAltitude()
{
    // The altitudes already received mark the position in the point list, so no separate counter
    // is needed. With 1200 points and a limit of 500 the requests would cover 500, 500 and 200
    // points.
    const qsizetype received = m_correctAltitudeArr.size(), total = m_coordinateArr.size();
    if (received >= total)
        return;
    const int count = int(std::min<qsizetype>(total - received, kMaxPointsPerRequest));
    QList<platform::LocationCoordinate2D> coordinates;
    coordinates.reserve(count);
    for (qsizetype i = received; i < received + count; ++i) {
        const QVariantMap point = m_coordinateArr.at(i).toMap();
        coordinates.append({point.value(QStringLiteral("lat")).toDouble(), point.value(QStringLiteral("lng")).toDouble()});
    }
    QPointer<AltitudeCorrectViewController> self(this);
    // The callback holds the task itself, so it can still report the cancellation after the screen
    // is gone.
    const LongTaskPtr task = m_altitudeTask;
    LocationHelper::elevationCorrectionGetBatchAltitudeByLatlngs(
        coordinates, count, [self, count, task](qint32 code, const QString &message, const QVariant &altitudes) {
            // Checked before the screen, because cancelling pops it and it may no longer exist
            // when the reply comes in.
            if (task && task->isCancelled()) {
                task->reportCancelled(); // the answer in flight is dropped
                return;
            }
            if (!self)
                return;
            if (code != 0) {
                self->fail(message.isEmpty() ? text("加载失败") : message);
                return;
            }
            self->getAltitudeSuccessWithAltitudes(altitudes, count);
        });
}

void AltitudeCorrectViewController::fail(const QString &message)
{
    // Finishing the task ends the progress before the message appears. m_ready is still false, so
    // an incomplete set of altitudes can't be confirmed.
    if (m_altitudeTask)
        m_altitudeTask->finish();
    ViewProgress::showMessage(view(), message);
}

void AltitudeCorrectViewController::getAltitudeSuccessWithAltitudes(const QVariant &altitudes, int asked)
{
    // A reply without altitudes would have the same chunk asked for again without end.
    const QVariantList values = altitudes.toList();
    if (altitudes.typeId() != QMetaType::QVariantList || values.isEmpty()) {
        fail(text("海拔数据获取失败"));
        return;
    }
    // Values beyond the number asked for are ignored, as they would shift later altitudes onto the
    // wrong points. A shorter reply is fine: if 300 of 500 come back, the next request starts at
    // point 300.
    for (qsizetype i = 0; i < values.size() && i < asked; ++i) {
        bool number = false;
        const double altitude = values.at(i).toDouble(&number);
        // One value that isn't a number stops the whole correction; skipping it would move every
        // following altitude one point forward.
        if (!number) {
            fail(text("海拔数据获取失败"));
            return;
        }
        m_correctAltitudeArr.append(altitude);
    }
    if (m_correctAltitudeArr.size() < m_coordinateArr.size()) {
        // The share of points answered so far, for example 500 of 1200, or about 0.42.
        if (m_altitudeTask)
            m_altitudeTask->setProgress(double(m_correctAltitudeArr.size()) / double(m_coordinateArr.size()));
        getAltitude();
        return;
    }
    m_coordinateArr.clear();
    m_correctView->addCorrectAltitudeWithTrackSegments(
        segmentsWithAltitudes(m_trackData->trackSegments(), m_correctAltitudeArr));
    if (m_altitudeTask)
        m_altitudeTask->finish();
    // Set together with the button, and only after the last chunk; the confirm steps check this
    // flag, not the button.
    m_ready = true;
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setEnabled(true);
}

TrackSegmentList AltitudeCorrectViewController::segmentsWithAltitudes(const TrackSegmentList &segments,
                                                                      const QList<double> &altitudes)
{
    TrackSegmentList result = segments;
    // The index runs on across segments instead of restarting. With segments of 3 and 2 points the
    // second takes altitudes 3 and 4. Should there be fewer altitudes than points, the remaining
    // points keep their own.
    qsizetype next = 0;
    for (TrackSegment &segment : result) {
        MutableTrackPointsSegment points = segment.mutablePointsSegment();
        for (qint32 i = 0; i < points.count && next < altitudes.size(); ++i)
            points.points[i].altitude = altitudes.at(next++);
    }
    return result;
}

void AltitudeCorrectViewController::touchLine(const ChartLinePtr &line)
{
    if (!mapView())
        return;
    // Without a selection the marker leaves the map, but the annotation is kept for the next
    // touch.
    if (!line || !line->hasSelection()) {
        if (m_locationAnnotation && m_locationShown)
            mapView()->removeAnnotation(m_locationAnnotation);
        m_locationShown = false;
        return;
    }
    if (!m_locationAnnotation)
        m_locationAnnotation = std::make_shared<LocationAnnotation>();
    const ChartPointRecord point = line->pointAtIndex(quint64(line->selectIndex()));
    const quint32 system = TrackEditMap::coordinateSystem(mapView());
    // The chart point holds GPS coordinates, which are converted to the map's system so that the
    // marker lies on the drawn route.
    m_locationAnnotation->setCoordinate(
        KRLocationConverter::mapCoordinateFromGpsCoordinate({point.point.latitude, point.point.longitude}, system));
    m_locationAnnotation->setDistence(point.distance);
    // One annotation is moved along with the touch; m_locationShown keeps it from being added
    // twice or removed when it isn't there.
    if (!m_locationShown)
        mapView()->addAnnotation(m_locationAnnotation);
    m_locationShown = true;
    // The annotation was changed in place, so its view is told to repaint.
    if (m_locationView)
        m_locationView->update();
}

platform::AnnotationView *AltitudeCorrectViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    // The null check matters before the first touch, when m_locationAnnotation is null as well and
    // would equal a null annotation.
    if (!annotation || annotation != m_locationAnnotation)
        return KorvaMapViewController::viewForAnnotation(map, annotation);
    if (platform::AnnotationView *reused = map->dequeueReusableAnnotationViewWithIdentifier(kLocationAnnotationIdentifier)) {
        reused->setAnnotation(annotation);
        // The map may hand back a different view than last time, so the pointer touchLine repaints
        // has to follow it.
        m_locationView = qobject_cast<LocationView *>(reused);
        return reused;
    }
    auto *view = new LocationView(annotation, kLocationAnnotationIdentifier);
    m_locationView = view;
    return view;
}

void AltitudeCorrectViewController::confirmBtnClick()
{
    if (!m_ready)
        return;
    // Asks again because the change can't be undone; cancelling leaves the corrected curve and the
    // button as they are.
    auto *alert = new QXAlertView(text("确定要纠偏？"), text("纠偏后，轨迹所有的海拔数据将被修正，并且不可恢复"), text("取消"),
                                  text("确定"));
    QPointer<AltitudeCorrectViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->confirmCorrectAltitude();
    });
    alert->show();
}

void AltitudeCorrectViewController::confirmCorrectAltitude()
{
    // Checked again since the alert answers later, and the state may have changed since the button
    // was tapped.
    if (!m_ready || !m_trackData)
        return;
    const TrackSegmentList corrected = segmentsWithAltitudes(m_trackData->trackSegments(), m_correctAltitudeArr);
    // Applied first to the copy and, after a successful save, to the shared track, so that both
    // receive the same changes.
    const auto correct = [&corrected](KorvaTrackData &track) {
        track.setTrackSegments(corrected);
        const KorvaTrackInfoPtr summary = track.trackInfo();
        summary->setTrackBackUpMarkStatus(0);
        // Records the current creater as the origin before stampCreater runs, and only when no
        // origin is set yet and the creater is known.
        if (summary->originCreaterId() == 0 && summary->createrId() != 0) {
            summary->setOriginCreaterId(summary->createrId());
            summary->setOriginCreaterName(summary->createrName());
        }
        TrackDerivation::stampCreater(*summary);
        // Comes after the new segments are set, so that the summary is worked out from the
        // corrected altitudes.
        track.updateTrackInfoWithDataStatistics();
    };
    // Corrected and saved as a copy: the track the other screens share changes only once the
    // store holds the correction, so a refusal leaves it as stored.
    const KorvaTrackDataPtr saved = KorvaTrackData::create(m_trackData->trackSegments(), m_trackData->placeMarks(),
                                                           m_trackData->trackInfo()->copy());
    correct(*saved);
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    // A missing store counts as a failed save. m_ready stays true here, which is what allows
    // another try.
    if (!store || !store->saveTrackData(saved)) {
        // The screen stays, so the correction can be saved again.
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("保存失败")), MessageStatus::Error);
        return;
    }
    correct(*m_trackData);
    const KorvaTrackInfoPtr info = m_trackData->trackInfo();
    // Posted after the shared track has changed, so receivers that read it find the corrected
    // data.
    platform::NotificationCenter::defaultCenter().post(TrackDataHasBeenChangeNote{info});
    // Cleared so that a further confirmation can't save the same correction twice.
    m_ready = false;
    if (navigationController() && navigationController()->topViewController() == this)
        navigationController()->popViewController(true);
}
