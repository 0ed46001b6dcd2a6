/*
 * Keeps a red dot in step with a flag and with the item's place on screen. layoutSubviews creates
 * or deletes the dot, then placeRedDot moves it into the item's parent and to the item's corner.
 * As a sibling the dot doesn't follow the item by itself, so the resize, move, show, hide and
 * parent-change handlers pass those changes on.
 */
#include "Map/Screens/ToolItems/KRMapViewToolItem.h"

#include "Map/Kit/View/KRMapView.h"
#include "Platform/UI/ActivityIndicatorView.h"

#include <QEvent>
#include <QPainter>

namespace {

// Overhangs the item's top-right corner by 4 points.
constexpr QPointF kRedDotOffset{-8, -4};

class RedDot : public QWidget
{
public:
    explicit RedDot(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("redDot"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(int(KRMapViewToolItem::kRedDotSide), int(KRMapViewToolItem::kRedDotSide));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

KRMapViewToolItem::KRMapViewToolItem(QWidget *parent) : QWidget(parent) {}

KRMapViewToolItem::~KRMapViewToolItem()
{
    // The dot is normally a child of the item's parent, so Qt would not delete it with the item.
    // If the parent has already deleted it, the QPointer is null and this does nothing.
    delete m_redDot.data();
}

KRMapView *KRMapViewToolItem::mapView() const
{
    return static_cast<KRMapView *>(m_mapView.data());
}

void KRMapViewToolItem::setMapView(KRMapView *mapView)
{
    m_mapView = mapView;
}

void KRMapViewToolItem::setNeedDisplayRedDot(bool display)
{
    if (display == m_needDisplayRedDot)
        return;
    m_needDisplayRedDot = display;
    layoutSubviews();
}

void KRMapViewToolItem::setSpinView(platform::ActivityIndicatorView *spinView)
{
    // Setting the same spinner again must stop here, or the delete below would destroy the one
    // being set.
    if (spinView == m_spinView)
        return;
    delete m_spinView;
    m_spinView = spinView;
    if (m_spinView)
        m_spinView->setParent(this);
}

void KRMapViewToolItem::layoutSubviews()
{
    if (m_needDisplayRedDot && !m_redDot) {
        m_redDot = new RedDot(this);
    } else if (!m_needDisplayRedDot && m_redDot) {
        delete m_redDot.data();
        m_redDot = nullptr;
    }
    placeRedDot();
}

void KRMapViewToolItem::placeRedDot()
{
    if (!m_redDot)
        return;
    // A child would be cut at the item's edge; the dot lives beside the item in its parent
    // so that it can overhang the corner.
    QWidget *host = parentWidget() ? parentWidget() : this;
    if (m_redDot->parentWidget() != host)
        m_redDot->setParent(host);
    // For an item 35 wide at (10, 100) the corner is (27, -4) and the dot goes to (37, 96); being
    // 12 wide it ends at 49, 4 past the item's edge at 45.
    const QPointF corner(width() + kRedDotOffset.x(), kRedDotOffset.y());
    m_redDot->move((host == this ? corner : pos() + corner).toPoint());
    // setParent hides a widget, so the dot has to be shown again here. As a sibling it copies the
    // item's visibility; as a child it is hidden along with the item by Qt.
    m_redDot->setVisible(host == this || isVisible());
    m_redDot->raise();
}

void KRMapViewToolItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void KRMapViewToolItem::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeRedDot();
}

bool KRMapViewToolItem::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        placeRedDot();
        break;
    case QEvent::Hide:
        if (m_redDot && m_redDot->parentWidget() != this)
            m_redDot->hide();
        break;
    default:
        break;
    }
    return handled;
}
