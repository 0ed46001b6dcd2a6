/*
 * Runs the right-hand tools of the track map: analysis chart, kilometre posts and full screen.
 * setMapRightItemsIsFullScreen builds the three buttons on first use, and the other methods take a
 * null button to mean that this has not happened yet. The chart panel is created on the first tap
 * and then reused; it reports touches to handleChartTouch, which moves a marker on the map, and
 * mode changes to reDrawTrackLineWithMode. Through the buttons, the chart and full screen exclude
 * each other: opening the chart leaves full screen, and toggling full screen hides the chart
 * first.
 */
#include "Tracks/Kit/Detail/NewBaseTrackDetailViewController.h"

#include "Base/Dates/NSDateHelper.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Annotation/LocationAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/ToolItems/AnalysisItem.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Map/Kit/ToolItems/MilepostItem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/QXTrackPointMessageView.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"

QList<QWidget *> NewBaseTrackDetailViewController::normalRightItems() const
{
    // All three buttons are created together, so testing one is enough; without this the list
    // would hold null widgets.
    if (!m_analysisItem)
        return {};
    return {m_analysisItem, m_milepostItem, m_fullScreenItem};
}

QList<QWidget *> NewBaseTrackDetailViewController::fullScreenRightItems() const
{
    return m_analysisItem ? normalRightItems() + defaultRightItems() : QList<QWidget *>();
}

// Without a map nothing is built, so a later call with a map still creates the buttons.
void NewBaseTrackDetailViewController::setMapRightItemsIsFullScreen(bool fullScreen)
{
    if (!mapView())
        return;
    if (!m_analysisItem) {
        m_milepostItem = new MilepostItem;
        m_analysisItem = new AnalysisItem;
        // The dot shows until the key holds any value; analysisItemClick writes one on the first
        // tap.
        m_analysisItem->setNeedDisplayRedDot(!platform::UserDefaults::standardUserDefaults().objectForKey(kAnalysisItemNewFunction).isValid());
        m_fullScreenItem = new FullScreenToggleItem;
        connect(m_milepostItem, &QAbstractButton::clicked, this, &NewBaseTrackDetailViewController::milepostItemClick);
        connect(m_analysisItem, &QAbstractButton::clicked, this, &NewBaseTrackDetailViewController::analysisItemClick);
        connect(m_fullScreenItem, &QAbstractButton::clicked, this, &NewBaseTrackDetailViewController::fullScreenToggleItemClick);
        // The map screen's own tools join only in full screen; built once, reused from then on.
        m_fullScreenRightItems = normalRightItems() + defaultRightItems();
    }
    mapView()->setRightToolItems(fullScreen ? m_fullScreenRightItems : normalRightItems());
}

void NewBaseTrackDetailViewController::setTypeBadgeY(int y)
{
    if (typeView())
        typeView()->move(typeView()->x(), y);
}

// The default is written only while the dot still shows, so later taps skip it. Full screen is
// left after the chart has toggled, whichever way it went.
void NewBaseTrackDetailViewController::analysisItemClick()
{
    if (m_analysisItem && m_analysisItem->needDisplayRedDot()) {
        m_analysisItem->setNeedDisplayRedDot(false);
        platform::UserDefaults::standardUserDefaults().setBool(true, kAnalysisItemNewFunction);
    }
    analysisItemTapped();
    outFullScreen();
}

// The chart's own isShowing decides the direction, not the button's selected flag, which is only
// brought into line afterwards.
void NewBaseTrackDetailViewController::analysisItemTapped()
{
    hideLocationInfo();
    QXAnalysisChartView *chart = analysisChartView();
    // With a navigation controller the panel is placed in that controller's view instead of this
    // screen's own.
    QWidget *host = navigationController() ? navigationController()->view() : view();
    if (chart && chart->isShowing()) {
        chart->hideWithAnimate(true, {});
        if (m_pointDetailView)
            m_pointDetailView->hide();
        if (m_analysisItem)
            m_analysisItem->setSelected(false);
        if (m_locationAnnotation && mapView())
            mapView()->removeAnnotation(m_locationAnnotation);
        return;
    }
    if (chart) {
        chart->showInView(host, true, {});
    } else {
        // The panel belongs to the host view and may outlive this controller, so both callbacks
        // check a guarded pointer before using it.
        QPointer<NewBaseTrackDetailViewController> self(this);
        chart = QXAnalysisChartView::showAnalysisViewInView(host, 160, trackData(), true,
                                                            [self](const ChartLinePtr &line) {
                                                                if (self)
                                                                    self->handleChartTouch(line);
                                                            },
                                                            {});
        // Set only after the panel is built, so the mode it restores from the defaults is not
        // reported here; only later changes redraw the map line.
        chart->modeObserver = [self](quint64 mode) {
            if (self)
                self->reDrawTrackLineWithMode(mode);
        };
        setAnalysisChartView(chart);
    }
    if (m_analysisItem)
        m_analysisItem->setSelected(true);
}

// The panel's touch callback ends here. A null line or one without a selection means there is no
// point to mark, so the marker leaves the map but the object is kept for the next touch.
void NewBaseTrackDetailViewController::handleChartTouch(const ChartLinePtr &line)
{
    if (!mapView())
        return;
    if (!line || !line->hasSelection()) {
        if (m_locationAnnotation)
            mapView()->removeAnnotation(m_locationAnnotation);
        return;
    }
    const ChartPointRecord point = line->pointAtIndex(quint64(line->selectIndex()));
    // Track points are GPS coordinates, while the marker needs those of the map's own system;
    // without the conversion it could sit beside the drawn line.
    const auto coordinate = KRLocationConverter::mapCoordinateFromGpsCoordinate({point.point.latitude, point.point.longitude},
                                                                                mapCoordinateSystem());
    if (!m_locationAnnotation)
        m_locationAnnotation = std::make_shared<LocationAnnotation>();
    m_locationAnnotation->setCoordinate(coordinate);
    // One marker is moved from point to point, so it is added only when the map does not hold it
    // yet.
    if (!mapView()->annotations().contains(m_locationAnnotation))
        mapView()->addAnnotation(m_locationAnnotation);
    m_locationAnnotation->setDistence(point.distance);
    // Point times are in seconds and Qt wants milliseconds: 1000.5 becomes 1000500. A time that
    // fails the date check below is passed on as no date.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(point.point.time * 1000), Qt::UTC);
    m_locationAnnotation->setDate(NSDateHelper::isDateAfterThan2001_1_2WithDate(time) ? std::optional<QDateTime>(time) : std::nullopt);
    if (!m_pointDetailView) {
        m_pointDetailView = new QXTrackPointMessageView(view());
        m_pointDetailView->setGeometry(0, mapTop(), platform::kDefaultWindowSize.width(), 80);
    }
    m_pointDetailView->setPoint(point);
    m_pointDetailView->show();
    m_pointDetailView->raise();
}

// Goes through the toggle, so the selected check is what keeps this from opening a closed chart.
void NewBaseTrackDetailViewController::outAnalysis()
{
    if (m_analysisItem && m_analysisItem->isSelected())
        analysisItemTapped();
}

// Unlike the toggle this can only close, so callers need not know whether the chart is up.
void NewBaseTrackDetailViewController::hideAnalysisView()
{
    QXAnalysisChartView *chart = analysisChartView();
    if (!chart || !chart->isShowing())
        return;
    chart->hideWithAnimate(true, {});
    if (m_pointDetailView)
        m_pointDetailView->hide();
    if (m_analysisItem)
        m_analysisItem->setSelected(false);
}

void NewBaseTrackDetailViewController::milepostItemClick()
{
    // The flag flips first and then tells which way to go. showMilepostWithTrackData returns a
    // message only when it refuses; the button is then switched back so that it does not claim
    // posts that are not shown.
    m_milepostItem->setSelected(!m_milepostItem->isSelected());
    if (m_milepostItem->isSelected()) {
        if (const std::optional<QString> refusal = showMilepostWithTrackData(trackData())) {
            ViewProgress::showMessage(view(), *refusal);
            m_milepostItem->setSelected(false);
        }
    } else {
        hideAllMilepost();
    }
}

void NewBaseTrackDetailViewController::fullScreenToggleItemClick()
{
    // Done before the flag flips, so the chart goes both when entering and when leaving full
    // screen.
    hideAnalysisView();
    m_fullScreenItem->setIsEnlarge(!m_fullScreenItem->isEnlarge());
    const bool enlarged = m_fullScreenItem->isEnlarge();
    mapFullScreenChanged(enlarged);
    setMapRightItemsIsFullScreen(enlarged);
    setTypeBadgeY(enlarged ? 40 : 84);
    if (enlarged) {
        removeSelectedAnnotation();
        actionUnSelectPoint();
    }
    // Runs after actionUnSelectPoint, so that views which that call brings back are still hidden
    // on entering full screen.
    hiddenOtherViewsExceptMap(enlarged);
}

// Sets fixed values instead of toggling, so a call outside full screen just applies the normal
// layout again. It must undo each change fullScreenToggleItemClick makes to the map, tools, badge
// and other views.
void NewBaseTrackDetailViewController::outFullScreen()
{
    if (!m_fullScreenItem || !mapView())
        return;
    m_fullScreenItem->setIsEnlarge(false);
    mapFullScreenChanged(false);
    setMapRightItemsIsFullScreen(false);
    setTypeBadgeY(84);
    hiddenOtherViewsExceptMap(false);
}
