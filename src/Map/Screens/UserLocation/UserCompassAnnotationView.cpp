/*
 * Draws the user's position as an arrow label under a ring label, with an accuracy circle in a
 * widget of its own. State changes go through updateUserArrowIcon, which picks an image name and
 * hands it to showImage. The circle is normally a sibling of the marker, so Qt neither moves,
 * hides nor deletes it with the marker; the event handlers and the destructor do that here. Its
 * radius changes only when updateAccuracylayerWithMapScale is called, which reads the current fix
 * and must run again after a new fix or a new scale.
 */
#include "Map/Screens/UserLocation/UserCompassAnnotationView.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Controls/Icons/Icons.h"
#include "Map/Services/UserLocation/UserLocationDrawings.h"
#include "Platform/UI/Window.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

UserCompassAnnotationView::UserCompassAnnotationView(const platform::AnnotationPtr &annotation,
                                                     const QString &reuseIdentifier, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent)
{
    UserLocationDrawings::ensureRegistered();
    // The side has to be known before the widget is sized and before markerRect or showImage is
    // used. A side of 54 makes a widget of 74 by 74, with the marker from 10 to 64 on both axes.
    m_markerSide = markerSideForScreenWidth(platform::screenSize().width());
    const int side = int(std::ceil(m_markerSide + 2 * kHitSlop));
    resize(side, side);

    m_arrowView = new QLabel(this);
    m_compassView = new QLabel(this);
    for (QLabel *view : {m_arrowView, m_compassView}) {
        view->setAlignment(Qt::AlignCenter);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setGeometry(markerRect().toRect());
    }
    // The ring lies over the arrow: the arrow turns inside it.
    m_compassView->raise();
    // This first arrow is put straight into the label, so it stays until updateUserArrowIcon runs
    // for the first time.
    showImage(m_arrowView, QStringLiteral("static_arrow"));
    showImage(m_compassView, QStringLiteral("user_compass"));
}

UserCompassAnnotationView::~UserCompassAnnotationView()
{
    // The layer usually belongs to the marker's parent and would outlive the marker. If that
    // parent has already deleted it, the QPointer is null and the delete does nothing.
    delete m_accuracyLayer.data();
}

double UserCompassAnnotationView::markerSideForScreenWidth(double width)
{
    // The limits themselves fall to the smaller size: a width of exactly 400 gives 54, and 330
    // gives 44.
    if (width > 400)
        return 60;
    if (width > 330)
        return 54;
    return 44;
}

QRectF UserCompassAnnotationView::markerRect() const
{
    return QRectF(kHitSlop, kHitSlop, m_markerSide, m_markerSide);
}

void UserCompassAnnotationView::showImage(QLabel *view, const QString &name)
{
    const QImage image = name.isEmpty() ? QImage() : Icons::imageForName(name, 60);
    if (image.isNull()) {
        view->setPixmap(QPixmap());
        return;
    }
    // Aspect-fit into the marker, kept sharp on dense screens.
    const qreal ratio = std::max<qreal>(1, view->devicePixelRatioF());
    // The fit is in points and the scaling in pixels: a square image in a 54 point marker at ratio
    // 2 becomes 108 pixels wide, and the ratio set on the pixmap brings it back to 54 points.
    const QSize fit = image.deviceIndependentSize().scaled(QSizeF(m_markerSide, m_markerSide), Qt::KeepAspectRatio)
                          .toSize();
    QPixmap pixmap = QPixmap::fromImage(image.scaled(fit * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    view->setPixmap(pixmap);
}

// ---- the arrow

void UserCompassAnnotationView::setMovingMode(bool moving)
{
    if (moving == m_movingMode)
        return;
    m_movingMode = moving;
    updateUserArrowIcon();
}

void UserCompassAnnotationView::setFollowing(bool following)
{
    if (following == m_following)
        return;
    m_following = following;
    updateUserArrowIcon();
}

// Unlike the two mode setters, the icon type setters reload the arrow even when the value is
// unchanged or the current mode doesn't use it.
void UserCompassAnnotationView::setDefaultIconType(qint64 type)
{
    m_defaultIconType = type;
    updateUserArrowIcon();
}

void UserCompassAnnotationView::setMovingIconType(qint64 type)
{
    m_movingIconType = type;
    updateUserArrowIcon();
}

// Following wins over the icon types, which count only while the marker is not followed. The
// reload count goes up on each call, even if the same name is chosen again.
void UserCompassAnnotationView::updateUserArrowIcon()
{
    ++m_iconReloads;
    QString name;
    if (m_movingMode)
        name = m_following ? QStringLiteral("user-follow-move") : movingUserIcon();
    else
        name = m_following ? QStringLiteral("user-follow-static") : defaultUserIcon();
    m_arrowImageName = name;
    showImage(m_arrowView, name);
}

QString UserCompassAnnotationView::defaultUserIcon() const
{
    switch (m_defaultIconType) {
    case 0: return QStringLiteral("user-notfollow-static");
    case 1: return QStringLiteral("user-default-one");
    case 2: return QStringLiteral("user-default-two");
    // An unknown type gives an empty name, for which showImage clears the arrow and leaves the
    // ring alone.
    default: return {};
    }
}

QString UserCompassAnnotationView::movingUserIcon() const
{
    switch (m_movingIconType) {
    case 0: return QStringLiteral("user-notfollow-move");
    case 1: return QStringLiteral("user-moving-one");
    case 2: return QStringLiteral("user-moving-two");
    default: return {};
    }
}

// ---- the accuracy circle

std::optional<double> UserCompassAnnotationView::accuracyRadius(double accuracyMeters, double metersPerPoint)
{
    // Both limits are exclusive, and the negated test also turns NaN away. An accuracy of 50
    // metres at 2 metres per point gives a radius of 25; exactly 10 or 2000 metres gives none.
    if (!(accuracyMeters > kMinShownAccuracy && accuracyMeters < kMaxShownAccuracy))
        return std::nullopt;
    if (!(metersPerPoint > 0) || !std::isfinite(metersPerPoint))
        return std::nullopt;
    return accuracyMeters / metersPerPoint;
}

UserCompassAnnotationView::AccuracyLayer *UserCompassAnnotationView::accuracylayer()
{
    // The pointer also becomes null when the layer is deleted along with its parent, and the next
    // call then makes a new one.
    if (!m_accuracyLayer) {
        // Under the marker in its parent (the map), so it neither covers the marker nor
        // takes the map's touches; before the marker has a parent it lives inside it.
        m_accuracyLayer = new AccuracyLayer(parentWidget() ? parentWidget() : this);
        m_accuracyLayer->hide();
        placeAccuracyLayer();
    }
    return m_accuracyLayer;
}

void UserCompassAnnotationView::updateAccuracylayerWithMapScale(double metersPerPoint)
{
    // With no location the accuracy stays 0, which is below the shown range, so the circle is
    // hidden.
    double accuracy = 0;
    if (KRUserLocation *user = KRLocationService::sharedService().userLocation()) {
        if (const auto location = user->location())
            accuracy = location->horizontalAccuracy();
    }
    AccuracyLayer *layer = accuracylayer();
    const std::optional<double> radius = accuracyRadius(accuracy, metersPerPoint);
    m_accuracyShown = radius.has_value();
    if (!radius) {
        layer->hide();
        return;
    }
    // The radius goes in before the placing, because placeAccuracyLayer sizes the canvas from it.
    // A sibling layer is shown only while the marker is visible; one inside the marker follows its
    // parent's visibility anyway.
    layer->setCircleRadius(*radius);
    placeAccuracyLayer();
    layer->setVisible(isVisible() || layer->parentWidget() == this);
}

void UserCompassAnnotationView::placeAccuracyLayer()
{
    if (!m_accuracyLayer)
        return;
    QWidget *host = parentWidget() ? parentWidget() : this;
    if (m_accuracyLayer->parentWidget() != host) {
        // Qt hides a widget when its parent is set, so the visibility has to be restored here.
        m_accuracyLayer->setParent(host);
        m_accuracyLayer->setVisible(m_accuracyShown && (host == this || isVisible()));
    }
    const QPointF centre = host == this ? rect().center() : QRectF(geometry()).center();
    // The canvas grows past its 300 points for a wide circle rather than cut it square.
    const double side = std::max(kAccuracyLayerSide, std::ceil(2 * m_accuracyLayer->circleRadius()) + 2);
    m_accuracyLayer->setGeometry(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toRect());
    if (host != this)
        m_accuracyLayer->stackUnder(this);
    else
        m_accuracyLayer->lower();
}

bool UserCompassAnnotationView::event(QEvent *event)
{
    switch (event->type()) {
    // The layer has to move to the new parent too, since stackUnder works only between siblings.
    // The cases break rather than return so that the base class still handles the event.
    case QEvent::ParentChange:
        placeAccuracyLayer();
        break;
    case QEvent::Show:
        if (m_accuracyLayer && m_accuracyShown)
            m_accuracyLayer->show();
        break;
    case QEvent::Hide:
        if (m_accuracyLayer && m_accuracyLayer->parentWidget() != this)
            m_accuracyLayer->hide();
        break;
    default:
        break;
    }
    return platform::AnnotationView::event(event);
}

void UserCompassAnnotationView::moveEvent(QMoveEvent *event)
{
    platform::AnnotationView::moveEvent(event);
    placeAccuracyLayer();
}

void UserCompassAnnotationView::resizeEvent(QResizeEvent *event)
{
    platform::AnnotationView::resizeEvent(event);
    // The labels are null until the constructor has made them. Their frame depends on the marker's
    // side, not on the widget's new size.
    for (QLabel *view : {m_arrowView, m_compassView}) {
        if (view)
            view->setGeometry(markerRect().toRect());
    }
    placeAccuracyLayer();
}

bool UserCompassAnnotationView::hitTest(const QPointF &point) const
{
    return markerRect().adjusted(-kHitSlop, -kHitSlop, kHitSlop, kHitSlop).contains(point);
}

UserCompassAnnotationView::AccuracyLayer::AccuracyLayer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(int(kAccuracyLayerSide), int(kAccuracyLayerSide));
}

// Only asks for a repaint; the caller must place the layer afterwards so that the canvas fits the
// new radius.
void UserCompassAnnotationView::AccuracyLayer::setCircleRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    update();
}

QPainterPath UserCompassAnnotationView::AccuracyLayer::path() const
{
    QPainterPath path;
    const QPointF centre = QRectF(rect()).center();
    // Corner radii of half the square's side turn the rounded rectangle into a circle.
    path.addRoundedRect(QRectF(centre.x() - m_radius, centre.y() - m_radius, 2 * m_radius, 2 * m_radius), m_radius,
                        m_radius);
    return path;
}

void UserCompassAnnotationView::AccuracyLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccuracyFillColor);
    painter.drawPath(path());
}
