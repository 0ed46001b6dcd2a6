/*
 * Lets the user pick one recorded point of a track, either to cut the track in two there or to put
 * a text mark on it; isAddTextMarkMode chooses which. The slider's value is the shared state: an
 * index over the points of all segments, which the slider and the two buttons change, the map
 * marker and time label follow, and the confirm button reads. A split is stored on a background
 * queue and its result handled on the main one, while a mark goes to the delegate. Records hold
 * GPS coordinates, converted to the map's system just for display.
 */
#include "Tracks/Screens/Detail/SplitTrackViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Navigation/Services/Geocoding/BatchAddressParseHelper.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Screens/Detail/PosInfoAnnotationView.h"
#include "Tracks/Screens/Edit/TrackEditMap.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>

namespace {

// The marker's point types: the cut point, and the place of the next text mark.
constexpr quint64 kSplitMarkerType = 10;
constexpr quint64 kAddMarkMarkerType = 11;

// Takes seconds since the epoch. They become milliseconds before the cast, so 0.25 s gives 250 and
// is not cut to zero.
QString clockTime(double seconds)
{
    return DateUtility::timeDateFormatter(QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC), 15);
}

} // namespace

SplitTrackViewController::SplitTrackViewController(QObject *parent) : KorvaMapViewController(parent) {}

// Only the text mark mode registers an observer, so there may be none to remove.
SplitTrackViewController::~SplitTrackViewController()
{
    if (m_editObserver)
        platform::NotificationCenter::defaultCenter().removeObserver(m_editObserver);
}

// The order matters: the point count sets the slider's range, the widgets must exist before they
// are laid out, and the route is drawn last because its padding depends on where the note label
// ended up.
void SplitTrackViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
    const bool marks = isAddTextMarkMode();
    setTitle(KRLocalizedString(marks ? QStringLiteral("添加标注点") : QStringLiteral("轨迹拆分")));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(marks ? QStringLiteral("添加") : QStringLiteral("确定")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { confirmToSaveTheTrackData(); }, this));
    if (marks) {
        QPointer<SplitTrackViewController> self(this);
        // Tracks are matched by store ID, not by pointer, so a note that carries another object
        // for the same track still refreshes the marks.
        m_editObserver = platform::NotificationCenter::defaultCenter().observe<MarkPointDidEditNote>(
            this, [self](const MarkPointDidEditNote &note) {
                const KorvaTrackDataPtr &edited = note.trackData;
                if (self && self->m_trackData && edited && edited->trackInfo() && self->m_trackData->trackInfo()
                    && edited->trackInfo()->storeID() == self->m_trackData->trackInfo()->storeID())
                    self->refreshMarkPointOnMap();
            });
    }
    // Without a track the count is zero, which leaves the slider at 0, keeps the marker off the
    // map and makes canMove refuse.
    m_trackPointCount = m_trackData ? TrackDerivation::pointCount(m_trackData->trackSegments()) : 0;

    m_fullScreenItem = new FullScreenToggleItem;
    connect(m_fullScreenItem, &QAbstractButton::clicked, this, &SplitTrackViewController::fullScreenToggle);
    QXMapView *map = TrackEditMap::installMapView(this, m_fullScreenItem);

    m_changeView = new QWidget(view());
    platform::setBackgroundColor(m_changeView, Qt::white);
    m_slider = new QSlider(Qt::Horizontal, m_changeView);
    m_slider->setMinimum(0);
    // The last index, not the count: 500 points give 0 to 499. The test keeps an empty track from
    // computing 0 - 1.
    m_slider->setMaximum(int(m_trackPointCount > 0 ? m_trackPointCount - 1 : 0));
    m_slider->setTracking(true);
    connect(m_slider, &QSlider::valueChanged, this, &SplitTrackViewController::sliderValueChange);
    m_leftButton = new QPushButton(QStringLiteral("-"), m_changeView);
    m_rightButton = new QPushButton(QStringLiteral("+"), m_changeView);
    // The first arg fills %1, the font size, although %2 comes earlier in the string.
    for (QPushButton *button : {m_leftButton, m_rightButton})
        button->setStyleSheet(QStringLiteral("QPushButton { border-radius: 15px; background: %2; color: white; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Heading)).arg(Palette::css(PaletteRole::Brand)));
    // Tag 1 steps one point back and tag 2 one point forward.
    connect(m_leftButton, &QPushButton::clicked, this, [this] { addOrReduceThePointLocation(1); });
    connect(m_rightButton, &QPushButton::clicked, this, [this] { addOrReduceThePointLocation(2); });
    m_newPointTimeLab = new QLabel(m_changeView);
    m_newPointTimeLab->resize(60, 18);
    m_noteLab = new QLabel(view());
    m_noteLab->setWordWrap(true);
    m_noteLab->setStyleSheet(QStringLiteral("background: %1; color: white; padding: 4px;").arg(Palette::css(PaletteRole::Dimming)));
    m_noteLab->setText(KRLocalizedString(marks ? QStringLiteral("滑动时间轴确定标注点位置，可以通过+ -微调。点击“确定”添加一个标注点，可以反复添加多个")
                                               : QStringLiteral("滑动时间轴确定拆分点位置，可以通过+ -微调")));
    // Called directly so that the slider and the note label have their geometry before the time
    // label is placed and drawRouteOnMap measures the covered strip.
    viewDidLayoutSubviews();

    auto *point = new TrackPointData;
    point->setPointType(marks ? kAddMarkMarkerType : kSplitMarkerType);
    if (!marks)
        point->setName(KRLocalizedString(QStringLiteral("拆分点")));
    const auto at = setTheSelectPointOnTheTrackCenter();
    point->setCoordinate(at.latitude, at.longitude);
    m_newCenterPoint = KRPointAnnotation::annotationWithPoint(TrackPointDataPtr(point));
    // A track without points yields a default coordinate, which is no place on the track, so the
    // marker is left out.
    if (m_trackPointCount > 0)
        map->addAnnotation(m_newCenterPoint);
    drawRouteOnMap();
}

// Supplies views for this screen's own marker and leaves other annotations to the base class. The
// two marker kinds use separate reuse identifiers, so a view queued for one is not handed out for
// the other.
platform::AnnotationView *SplitTrackViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    if (!m_newCenterPoint || annotation != m_newCenterPoint || !m_newCenterPoint->trackPoint())
        return KorvaMapViewController::viewForAnnotation(map, annotation);
    if (m_newCenterPoint->trackPoint()->pointType() == kSplitMarkerType) {
        const QString identifier = QStringLiteral("SplitPointAnnotationIdentifier");
        auto *view = qobject_cast<PosInfoAnnotationView *>(map->dequeueReusableAnnotationViewWithIdentifier(identifier));
        if (view)
            view->setAnnotation(annotation);
        else
            view = new PosInfoAnnotationView(annotation, identifier, QSizeF(30, 38), QSizeF(40, 25));
        // Set on new and reused views alike, since a reused one still carries what it showed
        // before.
        view->setPinImage(Icons::imageForName(QStringLiteral("reset_end_point_img"), 38));
        view->setName(m_newCenterPoint->trackPoint()->name());
        return view;
    }
    const QString identifier = QStringLiteral("AddMarkPointAnnotationIdentifier");
    platform::AnnotationView *view = map->dequeueReusableAnnotationViewWithIdentifier(identifier);
    if (view) {
        view->setAnnotation(annotation);
    } else {
        view = new platform::AnnotationView(annotation, identifier);
        view->setAttribute(Qt::WA_TranslucentBackground);
        view->setImage(Icons::imageForName(QStringLiteral("point_add_new"), 34));
        // The pin's foot on the point.
        view->setCenterOffset(QPointF(0, -view->height() / 2.0));
    }
    return view;
}

// Returns early if a layout pass comes before the map is installed, when the panel's widgets do
// not exist yet either. The buttons sit evenly about the middle: at W = 400 they span 120 to 150
// and 250 to 280.
void SplitTrackViewController::viewDidLayoutSubviews()
{
    if (!mapView())
        return;
    TrackEditMap::placeMapAbovePanel(this, m_changeView, m_fullScreenItem, kPanelHeight);
    const int W = view()->width();
    m_slider->setGeometry(20, 30, W - 40, 20);
    m_leftButton->setGeometry(W / 2 - 80, 80, 30, 30);
    m_rightButton->setGeometry(W / 2 + 50, 80, 30, 30);
    m_noteLab->setGeometry(0, 64, W, 44);
    m_noteLab->raise();
    // Last, because the label's place is worked out from the slider's new geometry.
    placeTimeLabel();
}

// Puts the selection on the first point of the track, not on its middle, and returns that point in
// the map's coordinates, or a default coordinate if there is none. Used at load and again after
// each added mark.
platform::LocationCoordinate2D SplitTrackViewController::setTheSelectPointOnTheTrackCenter()
{
    // Otherwise resetting the value would run sliderValueChange, which moves the marker by itself
    // and can show the message of canMove.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(0);
    const std::optional<TrackPointRecord> first = TrackEditMap::recordAt(m_trackData, 0);
    // A first point without a time hides the label for good: updateViewForSliderValue writes to it
    // only while it is visible.
    if (first && first->time > 0) {
        m_newPointTimeLab->setText(clockTime(first->time));
        m_newPointTimeLab->show();
    } else {
        m_newPointTimeLab->hide();
    }
    placeTimeLabel();
    const quint32 system = TrackEditMap::coordinateSystem(mapView());
    return first ? KRLocationConverter::mapCoordinateFromGpsCoordinate({first->latitude, first->longitude}, system)
                 : platform::LocationCoordinate2D{};
}

// Adds the end markers, the place marks and then the track lines. Either end may be null and is
// then skipped.
void SplitTrackViewController::drawRouteOnMap()
{
    if (!m_trackData || !mapView())
        return;
    TrackPointDataPtr start, end;
    TrackHelper::endAnnotationForTrack(m_trackData->trackInfo(), TrackEditMap::coordinateSystem(mapView()), &start, &end);
    for (const TrackPointDataPtr &point : {start, end})
        if (point)
            mapView()->addAnnotation(KRPointAnnotation::annotationWithPoint(point));
    refreshMarkPointOnMap();
    // QRect::bottom() is the last row inside, hence the + 1. The note runs from 64 to 108, so
    // bottom() is 107, and with the map's top at 64 the covered strip is 107 + 1 - 64 = 44.
    const int covered = m_noteLab ? m_noteLab->geometry().bottom() + 1 - mapView()->y() : 0;
    TrackEditMap::addTrackLines(mapView(), m_trackData, TrackEditMap::trackPadding(covered));
}

// Takes the marks placed earlier off the map before adding the track's current ones, or each
// refresh would double them. The array must therefore hold every mark on the map, including those
// addMarkPointWithText appends.
void SplitTrackViewController::refreshMarkPointOnMap()
{
    if (!mapView() || !m_trackData)
        return;
    if (!m_markPonitAnnotationArray.isEmpty())
        mapView()->removeAnnotations(m_markPonitAnnotationArray, true);
    m_markPonitAnnotationArray = TrackEditMap::addPlaceMarks(mapView(), *m_trackData);
}

// More than two points are needed because a cut at either end is refused: with 3 points index 1 is
// the only choice, with 2 there is none. A refusal also shows a message, so this is not a silent
// query.
bool SplitTrackViewController::canMove()
{
    // Counted over all segments: a track whose first segment is short may still be split later on.
    if (m_trackPointCount > 2)
        return true;
    ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("本条轨迹不能拆分")));
    return false;
}

void SplitTrackViewController::sliderValueChange(int)
{
    if (!canMove()) {
        // Setting the value back would emit valueChanged, enter this slot again and show the
        // message a second time.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(0);
        return;
    }
    placeTimeLabel();
    updateViewForSliderValue();
}

void SplitTrackViewController::addOrReduceThePointLocation(int tag)
{
    if (!canMove())
        return;
    // The view is updated by hand below; with signals on, sliderValueChange would do the same work
    // as well.
    const QSignalBlocker block(m_slider);
    // Steps stop at both ends. With 500 points, value 498 passes since 499 < 500 and moves to 499,
    // where 500 < 500 fails. Adding to the value avoids subtracting from a count that may be zero.
    if (tag == 1 && m_slider->value() > 0)
        m_slider->setValue(m_slider->value() - 1);
    else if (tag == 2 && quint64(m_slider->value()) + 1 < m_trackPointCount)
        m_slider->setValue(m_slider->value() + 1);
    updateViewForSliderValue();
    placeTimeLabel();
}

// Sets the time label above the slider's thumb. With x = 20, width 300 and value 50 of 100, thumbX
// is 20 + 0.5 * 280 = 160 and the label goes to 150.
void SplitTrackViewController::placeTimeLabel()
{
    if (!m_slider || !m_newPointTimeLab)
        return;
    // A track of one point or none has maximum 0, which would divide by zero.
    const int maximum = std::max(1, m_slider->maximum());
    const int thumbX = m_slider->x() + int(double(m_slider->value()) / maximum * (m_slider->width() - 20));
    m_newPointTimeLab->move(thumbX - 10, m_slider->y() - 20);
}

// Moves the marker to the record under the slider, without touching the slider itself. It does
// nothing when the index has no record or the marker is not made yet.
void SplitTrackViewController::updateViewForSliderValue()
{
    const quint64 index = quint64(std::max(0, m_slider->value()));
    const std::optional<TrackPointRecord> record = TrackEditMap::recordAt(m_trackData, index);
    if (!record || !m_newCenterPoint)
        return;
    const quint32 system = TrackEditMap::coordinateSystem(mapView());
    m_newCenterPoint->setCoordinate(KRLocationConverter::mapCoordinateFromGpsCoordinate({record->latitude, record->longitude}, system));
    if (m_newPointTimeLab->isVisible())
        m_newPointTimeLab->setText(clockTime(record->time));
}

void SplitTrackViewController::fullScreenToggle()
{
    m_fullScreenItem->setIsEnlarge(!m_fullScreenItem->isEnlarge());
    viewDidLayoutSubviews();
}

// Finds the first track list screen in the navigation stack. Null means there is none, and the
// caller then goes back a single screen.
platform::ViewController *SplitTrackViewController::popToViewController() const
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return nullptr;
    for (platform::ViewController *screen : navigation->viewControllers())
        if (qobject_cast<NewMyTrackViewController *>(screen))
            return screen;
    return nullptr;
}

// Stores both parts or reports failure with an empty list. It runs on a background queue, possibly
// after the screen is gone, so it must use no screen member or widget.
QList<KorvaTrackInfoPtr> SplitTrackViewController::saveSplit(const KorvaTrackDataPtr &track, quint64 index)
{
    const auto manager = TrackDataManager::manager();
    // The stored copy of the track, so the cut uses what is stored, not an edited screen copy.
    const KorvaTrackDataPtr stored = track && track->trackInfo() ? manager->trackDataForTrack(track->trackInfo()) : nullptr;
    // Falls back to the object passed in when the store returns no copy.
    const KorvaTrackDataPtr source = stored ? stored : track;
    if (!source)
        return {};
    const auto parts = TrackDerivation::splitAtPointIndex(*source, index);
    if (!parts)
        return {};
    const KRDirectoryPtr folder = manager->parentDirectoryForTrack(source->trackInfo());
    QList<KorvaTrackInfoPtr> saved;
    for (const KorvaTrackDataPtr &part : {parts->first, parts->second}) {
        // The parts go beside the original when its folder is known. On failure everything done so
        // far is undone before returning.
        if (!(folder ? manager->saveTrackData(part, folder) : manager->saveTrackData(part))) {
            // Half a split is no split: a part already stored goes again, with its files.
            QList<KorvaTrackInfoPtr> stored = saved;
            // A part whose row was written without its files is dropped too.
            if (!part->trackInfo()->storeID().isEmpty())
                stored.append(part->trackInfo());
            for (const KorvaTrackInfoPtr &one : std::as_const(stored)) {
                // A part the store keeps is a whole track with its files: it stays listed.
                if (!manager->deleteTrackRecord(one))
                    qWarning("a stored part of a failed split was kept");
            }
            // The parts never stored leave the files copied for them.
            for (const KorvaTrackDataPtr &unstored : {parts->first, parts->second}) {
                // Stored parts are left to deleteTrackRecord above. If the second part fails
                // without a store ID, the first is deleted as a record and only the second's
                // copied files are removed here; if the first fails that way, both parts' files
                // are.
                if (!stored.contains(unstored->trackInfo()))
                    TrackHelper::removeCopiedAttachments(unstored->placeMarks());
            }
            return {};
        }
        saved.append(part->trackInfo());
    }
    return saved;
}

// In text mark mode asks for the text and passes it to addMarkPointWithText. Otherwise checks the
// cut point, runs saveSplit in the background and leaves the screen on success.
void SplitTrackViewController::confirmToSaveTheTrackData()
{
    if (isAddTextMarkMode()) {
        auto *alert = new QXMultilineAlertView(KRLocalizedString(QStringLiteral("添加文字标注点")), QString(),
                                               KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
        // The alert is shown in the window and may outlast this screen, so its action checks the
        // pointer before using it.
        QPointer<SplitTrackViewController> self(this);
        alert->setOtherButtonAction([self](AlertView *shown) {
            // The cast holds because this action is set on a QXMultilineAlertView created just
            // above.
            auto *multiline = static_cast<QXMultilineAlertView *>(shown);
            const QString text = multiline->textView()->toPlainText();
            if (!self)
                return;
            if (text.isEmpty()) {
                ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("标注点名称不能为空")));
                return;
            }
            self->addMarkPointWithText(text);
        });
        alert->showInWindow(view()->window());
        return;
    }
    const quint64 index = quint64(std::max(0, m_slider->value()));
    // Both ends are refused: of 5 points, indices 1 to 3 may be cut. Written as index + 1 so that
    // a count of zero cannot wrap.
    if (index == 0 || index + 1 >= m_trackPointCount) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请在起点与终点之间做拆分")));
        return;
    }
    // Stops a second confirmation from storing the same parts twice; the flag is cleared on the
    // main queue when the split ends.
    if (m_splitting)
        return;
    m_splitting = true;
    // The parts are stored as they are written: the split runs to its end.
    const LongTaskPtr task = LongTask::create(KRLocalizedString(QStringLiteral("正在拆分...")), TaskCancel::None);
    TaskProgressView::showInView(view(), task);
    setBarButtonsEnabled(false); // neither back nor a second split while the parts are stored
    QPointer<SplitTrackViewController> self(this);
    // The background work holds the track itself, so it can finish after the screen is destroyed.
    const KorvaTrackDataPtr track = m_trackData;
    platform::Dispatch::async(platform::QueuePriority::Default, [self, track, index, task] {
        const QList<KorvaTrackInfoPtr> parts = saveSplit(track, index);
        platform::Dispatch::asyncOnMain([self, parts, task] {
            // Finishing the task and starting the address lookup do not depend on the screen, so
            // they come before the check of self.
            task->finish();
            const bool saved = !parts.isEmpty();
            for (const KorvaTrackInfoPtr &part : parts)
                BatchAddressParseHelper::shareBatchAddressParseHelper().batchParseWithTrackInfo(part, {});
            if (!self)
                return;
            self->m_splitting = false;
            self->setBarButtonsEnabled(true);
            platform::NavigationController *navigation = self->navigationController();
            if (!saved) {
                ViewProgress::showMessageWithStatus(self->view(), KRLocalizedString(QStringLiteral("拆分失败")), MessageStatus::Error);
                return;
            }
            if (!navigation)
                return;
            // Shown on the navigation view, because this screen is about to be popped. The failure
            // message uses the screen's own view, which stays.
            ViewProgress::showMessage(navigation->view(), KRLocalizedString(QStringLiteral("拆分成功！")));
            if (platform::ViewController *target = self->popToViewController())
                navigation->popToViewController(target, true);
            else
                navigation->popViewController(true);
        });
    });
}

void SplitTrackViewController::setBarButtonsEnabled(bool enabled)
{
    for (platform::BarButtonItem *item : navigationItem()->leftBarButtonItems() + navigationItem()->rightBarButtonItems())
        item->setEnabled(enabled);
}

// Builds a mark at the selected point, shows it and hands it to the delegate; it does not store
// the mark itself. Without a map the display is skipped but the delegate is still called.
void SplitTrackViewController::addMarkPointWithText(const QString &text)
{
    const quint64 index = quint64(std::max(0, m_slider->value()));
    const std::optional<TrackPointRecord> record = TrackEditMap::recordAt(m_trackData, index);
    if (!record || !m_trackData || !m_trackData->trackInfo())
        return;
    TrackPointDataPtr mark = TrackPointData::pointDataForplaceMarkOfTrack(m_trackData->trackInfo());
    mark->setCoordinate(record->latitude, record->longitude);
    // Source type 1 stamps the mark with the present time; other tracks use the time recorded at
    // the point.
    mark->setCreateTime(m_trackData->trackInfo()->sourceType() == 1
                            ? platform::Clock::now()
                            : QDateTime::fromMSecsSinceEpoch(qint64(record->time * 1000), Qt::UTC));
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setName(text);
    mark->setFileInfo(std::nullopt);
    if (mapView()) {
        const quint32 system = TrackEditMap::coordinateSystem(mapView());
        // The map gets a copy with converted coordinates. Converting the mark itself would pass a
        // shifted position to the delegate, which is given the GPS one.
        TrackPointDataPtr shown = mark->copy();
        const auto c = KRLocationConverter::mapCoordinateFromGpsCoordinate({record->latitude, record->longitude}, system);
        shown->setCoordinate(c.latitude, c.longitude);
        const auto annotation = KRPointAnnotation::annotationWithPoint(shown);
        // Recorded here so that the next refreshMarkPointOnMap removes it along with the others.
        m_markPonitAnnotationArray.append(annotation);
        mapView()->addAnnotationsToGroup({annotation}, KRMapViewData::kTrackMarkPointsGroup);
        mapView()->removeAnnotation(m_newCenterPoint);
        // Also returns the slider and time label to the first point, so the next mark starts from
        // there.
        m_newCenterPoint->setCoordinate(setTheSelectPointOnTheTrackCenter());
        mapView()->addAnnotation(m_newCenterPoint);
    }
    if (m_addMarkPointDelegate)
        m_addMarkPointDelegate->addMarkPointViewControllerDidGeneratedNewPoint(this, mark);
}
