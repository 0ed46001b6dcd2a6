/*
 * Draws a bubble over the map with a row of member buttons that scrolls sideways.
 * setupWithMemberList fills the strip and fits the frame to it, show() pops the bubble open and
 * starts watching the window's presses, and dismiss() ends both. Scrolling moves m_strip inside
 * m_scrollView; arrows and drags all go through setContentOffset, which keeps the offset in range.
 * One event filter serves two ends: closing on a press outside and telling a drag from a tap on a
 * button. Call setupWithMemberList before show(), since the opening animation grows to the size it
 * stores.
 */
#include "Teams/Screens/Map/MemberListCalloutView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMTitledProfileButton.h"
#include "Teams/Logic/Map/TeamMemberAnnotation.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/Animation.h"

#include <QApplication>
#include <QDateTime>
#include <QEasingCurve>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcMemberList, "pendari.teammap.memberlist")

namespace {

// The sideways travel at which a press becomes a drag: 5 is still a tap, 6 scrolls.
constexpr int kCalloutDragThreshold = 6;

QPushButton *calloutArrowButton(IconId id, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    button->setIcon(QIcon(QPixmap::fromImage(Icons::image(id, 20, QColor(Qt::lightGray)))));
    button->setIconSize(QSize(10, 10)); // the 20-point arrow less its 5-point insets
    button->hide();
    return button;
}

} // namespace

MemberListCalloutView::MemberListCalloutView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_fullSize = frame.size();
    setAttribute(Qt::WA_TranslucentBackground);
    m_scrollView = new QWidget(this);
    m_scrollView->setGeometry(QRectF(kPadding.left(), kPadding.top(), frame.width() - kPadding.left() - kPadding.right(),
                                     frame.height() - kPadding.top() - kPadding.bottom())
                                  .toRect());
    // The strip is a child of the scroll area, which clips it, so moving the strip to a negative x
    // is all that scrolling takes.
    m_strip = new QWidget(m_scrollView);
    m_strip->resize(0, m_scrollView->height());
    // Catches drags that start between the buttons; each button gets the same filter when it is
    // made.
    m_scrollView->installEventFilter(this);

    m_leftButton = calloutArrowButton(IconId::Back, this);
    m_rightButton = calloutArrowButton(IconId::Forward, this);
    connect(m_leftButton, &QPushButton::clicked, this, [this] { leftButtonTapped(); });
    connect(m_rightButton, &QPushButton::clicked, this, [this] { rightButtonTapped(); });
    layoutArrows();
    // Hidden explicitly, so that showing the parent doesn't bring the empty callout up with it.
    QWidget::hide();
}

MemberListCalloutView::~MemberListCalloutView()
{
    if (m_touchWindow)
        m_touchWindow->removeEventFilter(this);
}

void MemberListCalloutView::layoutArrows()
{
    // The arrows stop 10 short of the bottom, where the panel ends and the pointer begins.
    m_leftButton->setGeometry(0, 0, kArrowWidth, height() - 10);
    m_rightButton->setGeometry(width() - kArrowWidth, 0, kArrowWidth, height() - 10);
}

QList<QWidget *> MemberListCalloutView::profileButtons() const
{
    QList<QWidget *> buttons;
    for (QObject *child : m_strip->children())
        if (auto *button = qobject_cast<KorvaIMTitledProfileButton *>(child))
            buttons.append(button);
    // Sorted by position, so the result runs from left to right whatever the order of the
    // children.
    std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    return buttons;
}

void MemberListCalloutView::setupWithMemberList(const QList<std::shared_ptr<TeamMemberAnnotation>> &members)
{
    // Deleted at once rather than later, so profileButtons() can't return old buttons among the
    // new ones.
    qDeleteAll(m_strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    m_memberArray = members;
    const int n = int(members.size());
    const int buttonHeight = m_scrollView->height();
    // A null entry still gets a button, with an empty title, so that button i and m_memberArray
    // entry i keep matching. profileButtonTapped relies on that.
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<TeamMemberAnnotation> &member = members.at(i);
        auto *button = new KorvaIMTitledProfileButton(m_strip);
        button->setGeometry(kButtonStep * i, 0, kButtonWidth, buttonHeight);
        if (member && member->memberInfo)
            button->setProfileInfo(member->memberInfo);
        button->setTitleTopInset(5);
        button->setTitleFont(KitStyle::font(FontRole::Footnote));
        button->setTitleColor(Palette::color(PaletteRole::SecondaryText));
        button->setImageViewSize(QSizeF(40, 40));
        button->setTitle(member ? member->displayName() : QString());
        button->setProperty("tag", i);
        button->installEventFilter(this); // a drag that starts on a button scrolls
        connect(button, &QAbstractButton::clicked, this, [this, i] { profileButtonTapped(i); });
        button->show();
    }
    const QPoint centre = geometry().center();
    // Arrows appear only when there are more members than fit at once; they then take the place of
    // the side padding.
    const bool arrows = n >= kVisibleButtons + 1;
    QRect scroll = m_scrollView->geometry();
    scroll.moveLeft(arrows ? kArrowWidth : int(kPadding.left()));
    // The last step loses 5 at its end. With no members the sum would be 0 - 5, hence the lower
    // bound of 0.
    scroll.setWidth(std::max(0, kButtonStep * std::min(n, kVisibleButtons) - 5));
    m_scrollView->setGeometry(scroll);
    // The same 5 comes off here, so with more members than fit the furthest offset is kButtonStep
    // * (n - kVisibleButtons), a whole number of steps.
    m_strip->resize(std::max(0, kButtonStep * n - 5), buttonHeight);
    m_leftButton->setVisible(arrows);
    m_rightButton->setVisible(arrows);
    const int width = scroll.x() + scroll.width() + (arrows ? kArrowWidth : int(kPadding.right()));
    QRect frame = geometry();
    frame.setWidth(width);
    // Grown or shrunk about its centre, where the marker is.
    frame.moveLeft(int(std::lround(centre.x() + 0.5 - width / 2.0)));
    setGeometry(frame);
    m_fullSize = frame.size();
    layoutArrows();
    // After both widths are set, because the offset is clamped against them.
    setContentOffset(0);
    m_count = quint64(n);
}

int MemberListCalloutView::contentOffset() const
{
    return m_offset;
}

// With content of 300 in a view of 200, 120 becomes 100 and -20 becomes 0. Content narrower than
// the view always sits at 0.
void MemberListCalloutView::setContentOffset(int x)
{
    // The offset settles inside the content, as a scroll view's does.
    m_offset = std::clamp(x, 0, std::max(0, contentWidth() - m_scrollView->width()));
    m_strip->move(-m_offset, 0);
}

int MemberListCalloutView::contentWidth() const
{
    return m_strip->width();
}

// Looks 60 ms ahead at the given speed, in pixels per millisecond, and rounds to the nearest whole
// step. Offset 30 at speed 0.3 gives 48; if the step were 60, that would settle at 60. The result
// may lie past the end, which setContentOffset trims.
int MemberListCalloutView::snappedOffset(double velocityX, double offsetX) const
{
    const double k = std::round((velocityX * 60 + offsetX) / kButtonStep);
    const qint64 whole = std::clamp<qint64>(qint64(k), 0, qint64(m_count));
    return int(whole * kButtonStep);
}

void MemberListCalloutView::leftButtonTapped()
{
    const int x = contentOffset();
    // From two steps this goes to one. From half a step the quotient is -0.5, which truncates to
    // 0, the start.
    setContentOffset(std::max(int(std::trunc((x - kButtonStep) / double(kButtonStep))) * kButtonStep, 0));
}

void MemberListCalloutView::rightButtonTapped()
{
    const int x = contentOffset();
    const int end = contentWidth() - m_scrollView->width();
    // From one and a half steps, 2.5 truncates to 2, so the row stops on a button's edge; the end
    // of the content limits it.
    setContentOffset(std::min(end, int(std::trunc((x + kButtonStep) / double(kButtonStep))) * kButtonStep));
}

void MemberListCalloutView::profileButtonTapped(int tag)
{
    if (tag < 0 || tag >= m_memberArray.size())
        return;
    qCDebug(lcMemberList, "Item %d:%s", tag, qPrintable(m_memberArray.at(tag) ? m_memberArray.at(tag)->displayName() : QString()));
    if (m_delegate)
        m_delegate->memberListCalloutView(this, m_memberArray.at(tag), tag);
}

void MemberListCalloutView::show()
{
    QWidget::show();
    raise();
    QWidget *top = window();
    if (!m_touchWindow && top && top != this) {
        // Watches the window's taps without taking them, so the map still gets its tap.
        m_touchWindow = top;
        // Installed on the application, because a filter on the window alone would miss presses
        // that its child widgets take.
        qApp->installEventFilter(this);
    }
    // Pops out of the marker from its bottom centre.
    const QRect full(geometry().center() - QPoint(m_fullSize.width() / 2, m_fullSize.height() / 2), m_fullSize);
    const QPoint anchor(full.center().x(), full.bottom());
    // A tenth of the full size: 200 by 100 starts as 20 by 10 around the anchor. At least 1 each
    // way keeps the rectangle from being empty.
    const QRect small(anchor.x() - std::max(1, full.width() / 20), anchor.y() - std::max(1, full.height() / 10),
                      std::max(1, full.width() / 10), std::max(1, full.height() / 10));
    // A running animation would overwrite the small starting geometry.
    platform::Animation::stop(this, "geometry");
    setGeometry(small);
    platform::Animation::animate(this, "geometry", full, 0.27, QEasingCurve(QEasingCurve::OutBack));
}

void MemberListCalloutView::dismiss()
{
    if (m_touchWindow) {
        qApp->removeEventFilter(this);
        // Cleared so that the next show() installs the filter again.
        m_touchWindow = nullptr;
    }
    platform::Animation::stop(this, "geometry");
    QWidget::hide();
}

void MemberListCalloutView::touchHandler(const QPoint &globalPoint)
{
    const QPoint local = mapFromGlobal(globalPoint);
    const bool inside = rect().contains(local);
    qCDebug(lcMemberList) << "tap" << local << (inside ? "inside" : "outside");
    if (!inside) {
        QPointer<MemberListCalloutView> self(this);
        // This runs inside the application's event filter, which dismiss() removes, so the
        // dismissal waits until the press has been dealt with.
        platform::Dispatch::asyncOnMain([self] {
            if (self)
                self->dismiss();
        });
    }
}

void MemberListCalloutView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutArrows();
}

bool MemberListCalloutView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_touchWindow && type == QEvent::MouseButtonPress && isVisible()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter sees every object in the application; only presses on widgets of the
        // callout's own window count.
        if (widget && widget->window() == m_touchWindow.data())
            touchHandler(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    }
    // The type first: what is watched may be on its way out, when reading the guard is undefined.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const bool onStrip = watched == m_scrollView || qobject_cast<KorvaIMTitledProfileButton *>(watched);
    if (!onStrip)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        m_dragging = false;
        m_dragStart = global;
        m_dragStartOffset = contentOffset();
        m_dragTimer.start();
        // Passed on, so the button still goes down and a press without a drag becomes a click.
        return false;
    }
    if (!(mouse->buttons() & Qt::LeftButton) && type == QEvent::MouseMove)
        return false;
    // Measured from the press, not from the last move, so the offset doesn't drift: a start at 100
    // and 30 to the left gives 130.
    const int dx = global.x() - m_dragStart.x();
    if (type == QEvent::MouseMove) {
        // Once begun, the drag lasts until release, even if the pointer comes back within the
        // threshold.
        if (!m_dragging && std::abs(dx) >= kCalloutDragThreshold)
            m_dragging = true;
        if (m_dragging)
            setContentOffset(m_dragStartOffset - dx);
        return m_dragging;
    }
    if (!m_dragging)
        return false;
    m_dragging = false;
    // At least 1 ms, since the speed is divided by it.
    const qint64 ms = std::max<qint64>(1, m_dragTimer.elapsed());
    // dx is negated because moving left raises the offset. The speed is the average since the
    // press.
    setContentOffset(snappedOffset(-dx / double(ms), m_dragStartOffset - dx));
    // The button never sees this release, so it would stay drawn as pressed.
    if (auto *button = qobject_cast<QAbstractButton *>(watched))
        button->setDown(false);
    return true; // a drag is no tap on the button it started on
}

void MemberListCalloutView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The white panel with its pointer at the bottom centre, over a soft shadow.
    const QRectF panel(0.5, 0.5, width() - 5.0, height() - 10.5);
    QPainterPath path;
    path.addRoundedRect(panel, 5, 5);
    const double cx = panel.center().x();
    QPainterPath pointer;
    // The pointer starts 1 inside the panel, so that uniting the two leaves no line across its
    // base. In a height of 100 the panel ends at 90 and the tip is at 98.
    pointer.moveTo(cx - 7, panel.bottom() - 1);
    pointer.lineTo(cx, panel.bottom() + 8);
    pointer.lineTo(cx + 7, panel.bottom() - 1);
    pointer.closeSubpath();
    path = path.united(pointer);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::Shadow));
    // The shadow goes first, so that the white shape covers all of it but the edge at the right
    // and below.
    p.drawPath(path.translated(3, 3));
    p.setBrush(Qt::white);
    p.setPen(QPen(Palette::color(PaletteRole::Separator), 0.5));
    p.drawPath(path);
}
