/*
 * Draws map markers and the callout bubble that shows a marker's texts and accessory widgets. An
 * AnnotationView keeps its accessories as hidden children; CalloutView::present() borrows them,
 * lays them out in a row around the texts and wires up their clicks, and release() hands them
 * back. A callout serves one view at a time, so present() starts by releasing the previous one.
 * Marker changes that affect position are announced through placementChanged().
 */
#include "Platform/Map/AnnotationView.h"

#include "Platform/UI/SystemColors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform {

namespace {
constexpr int kPinSize = 24;
constexpr int kCalloutPadding = 8;
constexpr int kCalloutHeight = 44;
} // namespace

AnnotationView::AnnotationView(const AnnotationPtr &annotation, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_annotation(annotation), m_reuseIdentifier(reuseIdentifier)
{
    resize(kPinSize, kPinSize);
    setAttribute(Qt::WA_TranslucentBackground);
}

AnnotationView::~AnnotationView() = default;

void AnnotationView::setAnnotation(const AnnotationPtr &annotation)
{
    m_annotation = annotation;
    emit placementChanged();
}

void AnnotationView::setImage(const QImage &image)
{
    m_image = image;
    // A null image keeps the current size. The size is in device-independent units, so a 48 by 48
    // image with a pixel ratio of 2 makes the view 24 by 24.
    if (!image.isNull())
        resize(image.deviceIndependentSize().toSize());
    update();
    emit placementChanged();
}

void AnnotationView::setCenterOffset(const QPointF &offset)
{
    m_centerOffset = offset;
    emit placementChanged();
}

// Makes the view the accessory's parent, and so its owner, and keeps it hidden until a callout
// shows it.
void AnnotationView::adoptAccessory(QWidget *view)
{
    if (!view)
        return;
    view->hide();
    view->setParent(this);
}

void AnnotationView::setLeftCalloutAccessoryView(QWidget *view)
{
    // The replaced accessory is deleted later, from the event loop, so it can be swapped even from
    // its own click handler. Setting the same widget again keeps it, and null just removes the old
    // one.
    if (m_left && m_left != view)
        m_left->deleteLater();
    m_left = view;
    adoptAccessory(view);
}

void AnnotationView::setRightCalloutAccessoryView(QWidget *view)
{
    if (m_right && m_right != view)
        m_right->deleteLater();
    m_right = view;
    adoptAccessory(view);
}

// The second argument is ignored: the change shows with the next repaint, without animation.
void AnnotationView::setSelected(bool selected, bool)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

// Clears only the selection; annotation, image and accessories stay until they are set anew.
void AnnotationView::prepareForReuse()
{
    m_selected = false;
}

void AnnotationView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_image.isNull()) {
        painter.drawImage(rect(), m_image);
        return;
    }
    // The default marker is the plain view's own: a subclass draws its marker itself (often
    // with child widgets), and a pin behind it would cover what it draws.
    if (metaObject() != &AnnotationView::staticMetaObject)
        return;
    // A round pin, darker while selected.
    const QRectF disc = QRectF(rect()).adjusted(2, 2, -2, -2);
    // The disc is inset by 2 because half of the 2-wide pen falls outside the ellipse and would be
    // clipped at the widget's edge.
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(m_selected ? platform::systemColor(platform::SystemColor::MapPinSelected) : platform::systemColor(platform::SystemColor::MapPin));
    painter.drawEllipse(disc);
}

CalloutView::CalloutView(QWidget *parent) : QWidget(parent), m_title(new QLabel(this)), m_subtitle(new QLabel(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    QFont small = m_subtitle->font();
    // The floor of 6 also covers a font sized in pixels, whose point size reads as -1: 12 points
    // become 10, while -1 becomes 6.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
    m_subtitle->setFont(small);
    hide();
}

QString CalloutView::titleText() const
{
    return m_title->text();
}

QString CalloutView::subtitleText() const
{
    return m_subtitle->text();
}

void CalloutView::connectControl(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // The same button returns each time its view is presented, so the earlier connection goes
        // first; otherwise one click would emit several times. Only connections to this callout
        // are cut. Widgets that are not buttons get no connection.
        disconnect(button, &QAbstractButton::clicked, this, nullptr);
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            // Read at click time, so a click after release() emits nothing.
            if (m_view)
                emit accessoryTapped(m_view, button);
        });
    }
}

namespace {
// An accessory nobody sized takes the size it asks for.
void fitAccessory(QWidget *accessory)
{
    // resize() sets WA_Resized itself, so the fit happens once and later presentations keep that
    // size.
    if (!accessory->testAttribute(Qt::WA_Resized))
        accessory->resize(accessory->sizeHint());
}
} // namespace

void CalloutView::present(AnnotationView *view)
{
    // Comes before m_view changes, since release() needs the old view to return its accessories
    // to. With a null view, present() amounts to a release.
    release();
    m_view = view;
    if (!view || !view->annotation())
        return;
    m_title->setText(view->annotation()->title());
    m_subtitle->setText(view->annotation()->subtitle());
    m_subtitle->setVisible(!m_subtitle->text().isEmpty());
    m_left = view->leftCalloutAccessoryView();
    m_right = view->rightCalloutAccessoryView();
    // x is the left edge of the next part: a left accessory 30 wide puts the texts at 8 + 30 + 8 =
    // 46.
    int x = kCalloutPadding;
    if (m_left) {
        m_left->setParent(this);
        fitAccessory(m_left);
        m_left->move(x, (kCalloutHeight - m_left->height()) / 2);
        // setParent() hides a widget, so it must be shown again after the change of parent.
        m_left->show();
        connectControl(m_left);
        x += m_left->width() + kCalloutPadding;
    }
    const int textWidth = std::max(m_title->sizeHint().width(), m_subtitle->isVisible() ? m_subtitle->sizeHint().width() : 0);
    const int titleHeight = m_title->sizeHint().height();
    const int subtitleHeight = m_subtitle->isVisible() ? m_subtitle->sizeHint().height() : 0;
    const int textTop = (kCalloutHeight - titleHeight - subtitleHeight) / 2;
    m_title->setGeometry(x, textTop, textWidth, titleHeight);
    m_subtitle->setGeometry(x, textTop + titleHeight, textWidth, subtitleHeight);
    x += textWidth + kCalloutPadding;
    if (m_right) {
        m_right->setParent(this);
        fitAccessory(m_right);
        m_right->move(x, (kCalloutHeight - m_right->height()) / 2);
        m_right->show();
        connectControl(m_right);
        x += m_right->width() + kCalloutPadding;
    }
    // x already includes the right padding. A lone title 20 wide gives 8 + 20 + 8 = 36, which is
    // widened to 60; the extra height is for the tip.
    resize(std::max(x, 60), kCalloutHeight + int(kTipHeight));
}

void CalloutView::release()
{
    if (m_view) {
        for (QWidget *accessory : {m_left.data(), m_right.data()}) {
            if (accessory) {
                accessory->hide();
                // Back under its own view, the accessory shares that view's lifetime again instead
                // of the callout's. The callout itself is not hidden here.
                accessory->setParent(m_view);
            }
        }
    }
    m_left = nullptr;
    m_right = nullptr;
    m_view = nullptr;
}

void CalloutView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset centres the 1-wide outline on whole pixels.
    const QRectF bubble(0.5, 0.5, width() - 1, kCalloutHeight - 1);
    QPainterPath path;
    path.addRoundedRect(bubble, 8, 8);
    QPainterPath tip;
    const double mid = width() / 2.0;
    // The tip starts 1 above the bubble's bottom so that the two shapes overlap and unite into one
    // outline, with no line across the tip's base.
    tip.moveTo(mid - kTipHeight, bubble.bottom() - 1);
    tip.lineTo(mid, bubble.bottom() + kTipHeight);
    tip.lineTo(mid + kTipHeight, bubble.bottom() - 1);
    tip.closeSubpath();
    path = path.united(tip);
    painter.setPen(QPen(platform::systemColor(platform::SystemColor::MapPlateRim), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

} // namespace platform
