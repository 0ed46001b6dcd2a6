/*
 * Keeps a translucent distance disc under an alarm's marker, sized from the map's projection. Zoom
 * and region changes, a new annotation or map, and the marker's own move, show, hide and reparent
 * events all lead to layoutDistanceDisc(), which creates, places or hides the disc. Zoom changes
 * also decide whether the title shows.
 */
#include "Map/Screens/AlarmClockAnnotationView.h"

#include "Controls/Style/Palette.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

// Metres in one degree of latitude, as the platform's regions by distance count them.
constexpr double kMetresPerDegreeLatitude = 111319.49079327357;

class DistanceDisc : public QWidget
{
public:
    explicit DistanceDisc(QWidget *parent)
        : QWidget(parent)
    {
        // The disc can cover much of the map, so mouse events must pass through to what lies
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Palette::color(PaletteRole::DangerIcon);
        fill.setAlphaF(0.2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

AlarmClockAnnotationView::AlarmClockAnnotationView(const platform::AnnotationPtr &annotation,
                                                   const QString &reuseIdentifier, KRMapView *mapView,
                                                   QWidget *parent)
    : MarkPointAnnotationView(annotation, reuseIdentifier, parent)
{
    setMapView(mapView);
    // setMapView() does not touch the title, so its visibility for the current zoom is set here.
    followZoomLevel();
}

AlarmClockAnnotationView::~AlarmClockAnnotationView()
{
    // The disc is a child of the marker's parent, so it would outlive the marker. If the parent
    // has already destroyed it, the QPointer is null and the delete does nothing.
    delete m_distanceImageView.data();
}

void AlarmClockAnnotationView::setMapView(KRMapView *mapView)
{
    // The old map must be let go first, or its changes would keep resizing the disc.
    if (m_zoomConnection)
        disconnect(m_zoomConnection);
    if (m_regionConnection)
        disconnect(m_regionConnection);
    m_mapView = mapView;
    if (mapView) {
        m_zoomConnection = connect(mapView, &KRMapView::zoomLevelChanged, this, &AlarmClockAnnotationView::followZoomLevel);
        // The zoom note may come before the map's projection has moved on; every region
        // change sizes the disc again.
        if (platform::MapViewBase *base = mapView->baseMapView())
            m_regionConnection = connect(base, &platform::MapViewBase::regionChanged, this,
                                         &AlarmClockAnnotationView::layoutDistanceDisc);
    }
    layoutDistanceDisc();
}

void AlarmClockAnnotationView::setAnnotation(const platform::AnnotationPtr &annotation)
{
    MarkPointAnnotationView::setAnnotation(annotation);
    layoutDistanceDisc();
}

void AlarmClockAnnotationView::followZoomLevel()
{
    if (m_mapView)
        setTitleBubbleHidden(m_mapView->zoomLevel() < kTitleZoomLevel);
    layoutDistanceDisc();
}

double AlarmClockAnnotationView::distanceDiameter() const
{
    const auto alarm = std::dynamic_pointer_cast<AlarmClockData>(annotation());
    // Zero means there is no disc to draw: another kind of annotation, no map, or no positive
    // distance.
    if (!alarm || !m_mapView || alarm->distanceNum() <= 0)
        return 0;
    // The point one latitude span (of a region 2·D across) north of the alarm: its distance on
    // screen is the disc's diameter.
    const platform::LocationCoordinate2D c = alarm->coordinate();
    // For a distance of 500 m this is 1000 / 111319.49, about 0.00898 degrees.
    const double span = 2.0 * double(alarm->distanceNum()) / kMetresPerDegreeLatitude;
    const QPointF here = m_mapView->convertCoordinateToPointToView(c);
    const QPointF north = m_mapView->convertCoordinateToPointToView({c.latitude + span, c.longitude});
    return std::abs(here.y() - north.y());
}

void AlarmClockAnnotationView::layoutDistanceDisc()
{
    QWidget *host = parentWidget();
    const double s = distanceDiameter();
    // A marker not yet shown gets no disc; its Show event brings it back here.
    if (!host || s < 1 || !isVisible()) {
        if (m_distanceImageView)
            m_distanceImageView->hide();
        return;
    }
    // After a move to another parent the disc is rebuilt there, as stacking under the marker needs
    // a shared parent.
    if (!m_distanceImageView || m_distanceImageView->parentWidget() != host) {
        delete m_distanceImageView.data();
        m_distanceImageView = new DistanceDisc(host);
    }
    // Centred on the point the marker stands on.
    const QPointF anchor = QPointF(geometry().topLeft()) + QRectF(placementRect()).center() - centerOffset();
    const int side = int(std::lround(s));
    m_distanceImageView->setGeometry(int(std::lround(anchor.x() - s / 2)), int(std::lround(anchor.y() - s / 2)), side, side);
    m_distanceImageView->show();
    m_distanceImageView->stackUnder(this);
}

bool AlarmClockAnnotationView::event(QEvent *event)
{
    // The base class goes first, so the disc is laid out after it has handled the change.
    const bool handled = MarkPointAnnotationView::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        layoutDistanceDisc();
        break;
    default:
        break;
    }
    return handled;
}
