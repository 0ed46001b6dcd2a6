/*
 * Lets the user cut the two ends off a track. Two indices, m_startIndex and m_endIndex, hold the
 * choice; the double slider and the four step buttons both write them, and movePin then carries a
 * change to the map pin and the time label over the thumb. Nothing is stored until
 * confirmToSaveData accepts the choice and reMakeTheTrackData trims, saves and then reloads the
 * screen with the shorter track. viewDidLoad counts the points and builds the panel, so the track
 * has to be set before the view loads.
 */
#include "Tracks/Screens/Edit/ChangeTrackViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Tracks/Screens/Edit/QXDoubleSlider.h"
#include "Tracks/Screens/Edit/TrackEditMap.h"
#include "Tracks/Logic/Edit/TrackTrimmer.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

QString clockTime(const TrackPointRecord &record)
{
    // The record keeps seconds with a fraction, while Qt takes whole milliseconds: 1.5 becomes
    // 1500.
    return DateUtility::timeDateFormatter(QDateTime::fromMSecsSinceEpoch(qint64(record.time * 1000), Qt::UTC), 15);
}

// A record without a time hides the label, so no made-up clock value shows. adjustSize changes the
// label's width, so callers must place the label again afterwards.
void showTime(QLabel *label, const std::optional<TrackPointRecord> &record)
{
    if (record && record->hasTime()) {
        label->setText(clockTime(*record));
        label->adjustSize();
        label->show();
    } else {
        label->hide();
    }
}

const QString kPinIdentifier = QStringLiteral("PosInfoAnnotationIdentifier");
constexpr quint64 kNewStartType = 9;
constexpr quint64 kNewEndType = 10;

} // namespace

ChangeTrackViewController::ChangeTrackViewController(QObject *parent) : KorvaMapViewController(parent) {}

ChangeTrackViewController::~ChangeTrackViewController() = default;

void ChangeTrackViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
    setTitle(text("调整起终点"));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("确定"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { confirmToSaveData(); }, this));
    platform::NavigationController *navigation = navigationController();
    // Only the first screen of a presented navigation stack gets its own back button, which
    // dismisses the whole stack.
    if (navigation && navigation->presentingViewController() && navigation->viewControllers().value(0) == this)
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            text("返回"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { backItemTapped(); }, this));

    m_pointCount = m_trackData ? TrackDerivation::pointCount(m_trackData->trackSegments()) : 0;
    m_startIndex = 0;
    // The indices are unsigned, so an empty track needs its own case: 0 - 1 would wrap to a huge
    // index.
    m_endIndex = m_pointCount > 0 ? m_pointCount - 1 : 0;

    m_fullScreenItem = new FullScreenToggleItem;
    connect(m_fullScreenItem, &QAbstractButton::clicked, this, &ChangeTrackViewController::fullScreenToggle);
    TrackEditMap::installMapView(this, m_fullScreenItem);

    m_changeView = new QWidget(view());
    platform::setBackgroundColor(m_changeView, Qt::white);
    m_slider = new QXDoubleSlider(m_changeView);
    // Slider values are point indices: a track of 500 points gives the range 0 to 499.
    m_slider->setRange(0, double(m_endIndex));
    m_slider->setLowerValue(0, double(m_endIndex));
    m_preLowerValue = 0;
    m_preUpperValue = double(m_endIndex);
    // Connected after the starting values are set, so that filling the slider does not run the
    // handler as if the user had dragged a thumb.
    connect(m_slider, &QXDoubleSlider::valueChanged, this, &ChangeTrackViewController::valueChangedForDoubleSlider);
    m_minLab = new QLabel(m_changeView);
    m_maxLab = new QLabel(m_changeView);
    m_startTimeLab = new QLabel(m_changeView);
    m_endTimeLab = new QLabel(m_changeView);
    for (QLabel *label : {m_minLab, m_maxLab, m_startTimeLab, m_endTimeLab})
        label->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::SecondaryTextDark)));
    const char *titles[] = {"起点-", "起点+", "终点-", "终点+"};
    // Tags start at 1 and the titles at 0, hence tag - 1. The lambda copies tag, so each button
    // keeps its own value after the loop has moved on.
    for (int tag = StartBack; tag <= EndForward; ++tag) {
        auto *button = new QPushButton(text(titles[tag - 1]), m_changeView);
        button->setStyleSheet(QStringLiteral("QPushButton { border-radius: 15px; background: %2; color: white; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::Brand)));
        connect(button, &QPushButton::clicked, this, [this, tag] { buttonClickToChangeThePointLocation(tag); });
        m_controlButtons.append(button);
    }
    auto *warn = new QLabel(view());
    warn->setWordWrap(true);
    warn->setStyleSheet(QStringLiteral("background: %1; color: white; padding: 4px;").arg(Palette::css(PaletteRole::Dimming)));
    warn->setText(text("拖动滑块或点击按钮选择新的起点和终点，点击“确定”后起点之前和终点之后的轨迹点将被删除"));
    m_warnLab = warn;

    auto pin = [](quint64 type) {
        auto point = std::make_shared<TrackPointData>();
        point->setPointType(type);
        return KRPointAnnotation::annotationWithPoint(point);
    };
    m_newStartPoint = pin(kNewStartType);
    m_newEndPoint = pin(kNewEndType);
    // Layout has to come first: drawRouteOnMap reads the hint label's geometry to work out how
    // much of the map is covered.
    viewDidLayoutSubviews();
    drawRouteOnMap();
}

// Runs on every resize of the screen, after each redraw of the route and after the full screen
// toggle, so it must give the same result however often it is called.
void ChangeTrackViewController::viewDidLayoutSubviews()
{
    if (!mapView())
        return;
    TrackEditMap::placeMapAbovePanel(this, m_changeView, m_fullScreenItem, kPanelHeight);
    const int W = view()->width();
    m_slider->setGeometry(20, 30, W - 40, 20);
    m_startTimeLab->move(20, 56);
    // Right-aligned by the label's current width, which depends on the text it was last given.
    m_endTimeLab->move(W - 20 - m_endTimeLab->width(), 56);
    // The 50 is five gaps of 10 around four buttons. At W = 375 each is 325 / 4 = 81 wide, and
    // they start at 10, 101, 192 and 283.
    const int buttonWidth = (W - 50) / 4;
    for (int i = 0; i < m_controlButtons.size(); ++i)
        m_controlButtons.at(i)->setGeometry(10 + i * (buttonWidth + 10), 88, buttonWidth, 30);
    if (m_warnLab) {
        m_warnLab->setGeometry(0, 64, W, 44);
        m_warnLab->raise();
    }
    updateSliderLabels();
}

// Rebuilds everything on the map from m_trackData and the two indices. It runs on load and again
// after a save, so it first takes off what the previous run added.
void ChangeTrackViewController::drawRouteOnMap()
{
    if (!m_trackData || !mapView())
        return;
    mapView()->removeOverlays(mapView()->overlays());
    // The marks are remembered from the last run because after a save m_trackData already holds
    // the trimmed set and could not name the old ones.
    if (!m_markAnnotations.isEmpty())
        mapView()->removeAnnotations(m_markAnnotations);
    mapView()->removeAnnotation(m_newStartPoint);
    mapView()->removeAnnotation(m_newEndPoint);
    m_markAnnotations = TrackEditMap::addPlaceMarks(mapView(), *m_trackData);
    // The hint over the top of the map must not hide the end the user is moving.
    const int covered = m_warnLab ? m_warnLab->geometry().bottom() + 1 - mapView()->y() : 0;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: the hint at y 64 with
    // height 44 ends at 108, less the map's own y.
    TrackEditMap::addTrackLines(mapView(), m_trackData, TrackEditMap::trackPadding(covered));
    if (m_pointCount == 0)
        return;
    const quint32 system = TrackEditMap::coordinateSystem(mapView());
    for (bool start : {true, false}) {
        const std::optional<TrackPointRecord> record = TrackEditMap::recordAt(m_trackData, start ? m_startIndex : m_endIndex);
        if (!record)
            continue;
        const std::shared_ptr<KRPointAnnotation> &pin = start ? m_newStartPoint : m_newEndPoint;
        // Records hold GPS coordinates; the map may use another system, so every pin position goes
        // through the converter, here and in movePin.
        pin->setCoordinate(KRLocationConverter::mapCoordinateFromGpsCoordinate({record->latitude, record->longitude}, system));
        mapView()->addAnnotation(pin);
        // These labels show the ends of the track as it was last drawn. movePin leaves them alone
        // and changes only the ones over the thumbs, so the user can compare old and new times.
        showTime(start ? m_startTimeLab : m_endTimeLab, record);
        showTime(start ? m_minLab : m_maxLab, record);
    }
    // showTime has just resized the labels, and the right-aligned and centred ones depend on their
    // width.
    viewDidLayoutSubviews();
}

platform::AnnotationView *ChangeTrackViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    // The two pins are recognised by object identity, so they must stay the same objects for the
    // life of the screen; every other annotation is left to the base class.
    const bool start = annotation == m_newStartPoint;
    if (!start && annotation != m_newEndPoint)
        return KorvaMapViewController::viewForAnnotation(map, annotation);
    auto *pin = new platform::AnnotationView(annotation, kPinIdentifier);
    pin->setCanShowCallout(false);
    pin->setAttribute(Qt::WA_TranslucentBackground);
    pin->resize(40, 51);
    // Moves the view up by about half its height of 51, so that the foot of the stem, at 25 + 26,
    // stands on the coordinate instead of the view's middle.
    pin->setCenterOffset(QPointF(0, -25));
    auto *plate = new QLabel(start ? text("起点") : text("终点"), pin);
    plate->setGeometry(0, 0, 40, 25);
    plate->setAlignment(Qt::AlignCenter);
    plate->setWordWrap(true);
    plate->setStyleSheet(QStringLiteral("color: white; font-size: %1; border-radius: 4px; background: %2;")
                             .arg(KitStyle::cssFontSize(FontRole::Caption))
                             .arg(start ? QStringLiteral("%1").arg(Palette::css(PaletteRole::Brand)) : QStringLiteral("%1").arg(Palette::css(TracksStyle::sliderUpperHandle()))));
    auto *stem = new QLabel(pin);
    stem->setGeometry(17, 25, 6, 26);
    stem->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;")
                            .arg(start ? QStringLiteral("%1").arg(Palette::css(PaletteRole::Brand)) : QStringLiteral("%1").arg(Palette::css(TracksStyle::sliderUpperHandle()))));
    return pin;
}

void ChangeTrackViewController::showMessage(const QString &message)
{
    ViewProgress::showMessage(view(), message);
}

// Repeated taps on a track too short to trim keep one overlay instead of piling them up.
void ChangeTrackViewController::showCannotChangeMessage(const QString &message)
{
    // The QPointer turns null once the overlay is destroyed, and then a new one is created below.
    if (m_showMessageView) {
        m_showMessageView->setLabelText(message);
        m_showMessageView->show(true);
        return;
    }
    m_showMessageView = ViewProgress::showMessage(view(), message);
}

// Trimming needs a point to spare between the ends. With three points the start can move from 0 to
// 1 and still lie before 2; with two, any step would make the ends meet.
bool ChangeTrackViewController::canChange()
{
    if (m_pointCount > 2)
        return true;
    showCannotChangeMessage(text("本条轨迹不能进行起终点调整"));
    return false;
}

// The slider sends one signal for both thumbs, so the moved one is found by comparing with the
// values kept from the previous call.
void ChangeTrackViewController::valueChangedForDoubleSlider()
{
    if (!canChange())
        return;
    const double lower = m_slider->lowerValue(), upper = m_slider->upperValue();
    const double previousLower = m_preLowerValue, previousUpper = m_preUpperValue;
    m_preLowerValue = lower;
    m_preUpperValue = upper;
    // Thumbs move in fractions while points are whole, so the value is cut down: 12.8 selects
    // point 12.
    m_startIndex = quint64(lower);
    m_endIndex = quint64(upper);
    updateSliderLabels();
    if (lower != previousLower) {
        // When the thumbs are close their labels overlap; the one being dragged goes on top.
        m_minLab->raise();
        movePin(true);
    } else if (upper != previousUpper) {
        m_maxLab->raise();
        movePin(false);
    }
}

// Brings the pin and the thumb label of one end in line with its index. The index must be updated
// before the call.
void ChangeTrackViewController::movePin(bool start)
{
    const std::optional<TrackPointRecord> record = TrackEditMap::recordAt(m_trackData, start ? m_startIndex : m_endIndex);
    if (!record || !mapView())
        return;
    const std::shared_ptr<KRPointAnnotation> &pin = start ? m_newStartPoint : m_newEndPoint;
    const quint32 system = TrackEditMap::coordinateSystem(mapView());
    showTime(start ? m_minLab : m_maxLab, record);
    pin->setCoordinate(KRLocationConverter::mapCoordinateFromGpsCoordinate({record->latitude, record->longitude}, system));
    // The new time text may have another width, so both labels are centred again.
    updateSliderLabels();
}

void ChangeTrackViewController::updateSliderLabels()
{
    if (!m_slider)
        return;
    const QPoint origin = m_slider->pos();
    // Puts the labels' centre 30 above the slider's middle: with the slider at y 30 and 20 high
    // that is y 10, so a label 16 high starts at y 2.
    const int y = origin.y() + m_slider->height() / 2 - 30;
    m_minLab->move(int(origin.x() + m_slider->lowerCenter().x() - m_minLab->width() / 2.0), y - m_minLab->height() / 2);
    m_maxLab->move(int(origin.x() + m_slider->upperCenter().x() - m_maxLab->width() / 2.0), y - m_maxLab->height() / 2);
}

// Moves one end by a single point, which a drag can hardly do on a long track. The index changes
// first, then the pin, then the slider, and the labels last because they follow the thumbs.
void ChangeTrackViewController::buttonClickToChangeThePointLocation(int tag)
{
    if (!canChange())
        return;
    bool start = true;
    switch (tag) {
    case StartBack:
        if (m_startIndex == 0)
            return;
        --m_startIndex;
        break;
    case StartForward:
        // The start stays at least one point before the end: with the end at 5, a start at 3 may
        // go to 4, but from 4 the step is refused.
        if (m_startIndex + 1 >= m_endIndex) {
            showMessage(text("起点位置不能超过终点位置"));
            return;
        }
        ++m_startIndex;
        break;
    case EndBack:
        // Adding to the start rather than subtracting from the end keeps the unsigned comparison
        // free of wrap-around.
        if (m_endIndex <= m_startIndex + 1) {
            showMessage(text("终点位置不能在起点位置之前"));
            return;
        }
        --m_endIndex;
        start = false;
        break;
    case EndForward:
        if (m_endIndex + 1 >= m_pointCount)
            return;
        ++m_endIndex;
        start = false;
        break;
    default:
        return;
    }
    movePin(start);
    {
        // Without the blocker the slider's signal would run valueChangedForDoubleSlider for a move
        // that is already done.
        const QSignalBlocker block(m_slider);
        m_slider->setLowerValue(double(m_startIndex), double(m_endIndex));
    }
    // Read back from the slider, not from the indices, so the next drag is compared with what the
    // slider really holds.
    m_preLowerValue = m_slider->lowerValue();
    m_preUpperValue = m_slider->upperValue();
    updateSliderLabels();
}

bool ChangeTrackViewController::confirmToSaveData()
{
    // The full range means nothing would be cut. Comparing with + 1 also works for an empty track,
    // where 0 + 1 differs from 0 and the next check refuses it.
    if (m_startIndex == 0 && m_endIndex + 1 == m_pointCount) {
        showMessage(text("请调整新的起终点位置"));
        return false;
    }
    if (m_startIndex == m_endIndex) {
        showMessage(text("起点位置与终点位置不能重合"));
        return false;
    }
    if (m_startIndex > m_endIndex) {
        showMessage(text("起点位置不能在终点位置之后"));
        return false;
    }
    if (!reMakeTheTrackData()) {
        showMessage(text("轨迹保存失败"));
        return false;
    }
    // By now m_trackData is the trimmed track, so the delegate receives the summary that was
    // saved.
    if (m_delegate)
        m_delegate->didSavedTrack(this, m_trackData->trackInfo());
    return true;
}

// Builds the trimmed track beside the old one and swaps it in only after the store has accepted
// it. Returns false with the summary's contents as they were when trimming or saving fails.
bool ChangeTrackViewController::reMakeTheTrackData()
{
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    if (!m_trackData || !store)
        return false;
    const KorvaTrackInfoPtr info = m_trackData->trackInfo();
    const TrackMarkListPtr stored = store->placeMarksForTrack(info);
    // The stored marks win over those loaded with the track; the loaded ones serve only when the
    // store returns no list.
    const TrackPointDataList marks = stored ? TrackPointDataList(stored->begin(), stored->end()) : m_trackData->placeMarks();
    const std::optional<TrackTrimmer::Result> trimmed =
        TrackTrimmer::trim(m_trackData->trackSegments(), marks, m_startIndex, m_endIndex);
    if (!trimmed || trimmed->segments.isEmpty())
        return false;
    // The summary is shared with every screen showing the track: a failed save puts it back.
    const KorvaTrackInfo unchanged = *info;
    KorvaTrackDataPtr data = KorvaTrackData::create(trimmed->segments, trimmed->marks, info);
    data->updateTrackInfoWithDataStatistics();
    const TrackSegment &first = trimmed->segments.first();
    const TrackSegment &last = trimmed->segments.last();
    // Relies on the trimmer leaving at least one point in its first and last runs.
    const TrackPointRecord startRecord = first.pointAtIndex(0);
    const TrackPointRecord endRecord = last.pointAtIndex(last.pointCount() - 1);
    info->setStartPos(first.positionAtIndex(0));
    info->setEndPos(last.positionAtIndex(last.pointCount() - 1));
    // A point without a time leaves the previous start time standing; the end below works the same
    // way.
    if (startRecord.hasTime())
        info->setStartTime(QDateTime::fromMSecsSinceEpoch(qint64(startRecord.time * 1000), Qt::UTC));
    if (endRecord.hasTime())
        info->setEndTime(QDateTime::fromMSecsSinceEpoch(qint64(endRecord.time * 1000), Qt::UTC));
    // The place names described the old ends and the backup marks the old points, so neither is
    // carried over.
    info->setStartPosName(QString());
    info->setEndPosName(QString());
    info->setTrackBackUpMarkStatus(0);
    info->setSportsBackUpMarkStatus(qint8(SportBackupState::None));
    // Done before stampCreater so that the creator is copied as it stood. With creator 42 and
    // origin 0 the origin becomes 42, and later edits leave it there.
    if (info->originCreaterId() == 0 && info->createrId() != 0) {
        info->setOriginCreaterId(info->createrId());
        info->setOriginCreaterName(info->createrName());
    }
    TrackDerivation::stampCreater(*info);
    if (!store->saveTrackData(data)) {
        *info = unchanged;
        return false;
    }
    m_trackData = data;
    m_pointCount = TrackDerivation::pointCount(data->trackSegments());
    m_startIndex = 0;
    // Indices start afresh in the shorter track: keeping points 10 to 49 leaves 40 points,
    // numbered 0 to 39.
    m_endIndex = m_pointCount > 0 ? m_pointCount - 1 : 0;
    {
        // Signals from a half-reset slider would otherwise overwrite the indices just set.
        const QSignalBlocker block(m_slider);
        m_slider->setRange(0, double(m_endIndex));
        m_slider->setLowerValue(0, double(m_endIndex));
    }
    m_preLowerValue = 0;
    m_preUpperValue = double(m_endIndex);
    drawRouteOnMap();
    return true;
}

// Leaves without saving; the chosen ends are dropped, since they live only in this screen until
// confirmed.
void ChangeTrackViewController::backItemTapped()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->dismissViewController(true);
}

void ChangeTrackViewController::fullScreenToggle()
{
    m_fullScreenItem->setIsEnlarge(!m_fullScreenItem->isEnlarge());
    // The layout hands the toggle item to placeMapAbovePanel, so laying out again is what applies
    // the new state.
    viewDidLayoutSubviews();
}
