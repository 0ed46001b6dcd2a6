/*
 * Draws a row of equal segments and turns a press and release on the same one into a choice.
 * Titles and enabled flags sit in two parallel lists that must keep the same length and order; the
 * selected and pressed indexes point into them, with kNoSegment for none. Painting and hit testing
 * share segmentRect(), so what is drawn is what can be tapped. Colours are worked out when needed
 * from the control's own tint, the enclosing bar or the default tint.
 */
#include "Platform/UI/SegmentedControl.h"

#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent)
    : QWidget(parent)
    , m_titles(items)
    , m_enabled(items.size(), true)
{
    resize(sizeHint());
}

QSize SegmentedControl::sizeHint() const
{
    // The widest title plus 20 sets the width of all segments, so two titles 30 and 50 wide give 2
    // × 70 = 140. With no segments the width is held at 1.
    int width = 0;
    for (const QString &title : m_titles)
        width = std::max(width, fontMetrics().horizontalAdvance(title) + 20);
    return QSize(std::max(1, width * int(m_titles.size())), 29);
}

void SegmentedControl::setTitle(const QString &title, int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    update();
}

void SegmentedControl::insertSegmentWithTitle(const QString &title, int index)
{
    // Positions out of range are clamped, not refused: with three segments, 9 appends and -2 puts
    // the new one first.
    index = std::clamp(index, 0, int(m_titles.size()));
    m_titles.insert(index, title);
    m_enabled.insert(index, true);
    // Keeps the same segment selected after the shift. kNoSegment is -1, below any clamped index,
    // so it stays as it is.
    if (m_selected >= index)
        ++m_selected;
    update();
}

void SegmentedControl::removeSegmentAtIndex(int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles.removeAt(index);
    m_enabled.removeAt(index);
    // Removing the selected segment leaves none selected. A selection further right moves down a
    // place: 3 becomes 2 when segment 1 goes.
    if (m_selected == index)
        m_selected = kNoSegment;
    else if (m_selected > index)
        --m_selected;
    update();
}

void SegmentedControl::removeAllSegments()
{
    m_titles.clear();
    m_enabled.clear();
    m_selected = kNoSegment;
    update();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(int index) const
{
    return m_enabled.value(index, false);
}

void SegmentedControl::setEnabled(bool enabled, int index)
{
    if (index < 0 || index >= m_enabled.size())
        return;
    m_enabled[index] = enabled;
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    m_selected = index >= 0 && index < m_titles.size() ? index : kNoSegment;
    update();
}

namespace {
const QColor kDefaultTint = platform::systemColor(platform::SystemColor::Blue);
} // namespace

NavigationBar *SegmentedControl::enclosingBar() const
{
    // The walk ends at the window, after testing it, because a dialog's parent widget belongs to
    // another window.
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *bar = qobject_cast<NavigationBar *>(widget))
            return bar;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

QColor SegmentedControl::tintColor() const
{
    if (m_tint.isValid())
        return m_tint;
    const NavigationBar *bar = enclosingBar();
    return bar ? bar->tintColor() : kDefaultTint;
}

void SegmentedControl::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

QColor SegmentedControl::titleColorForSegment(int index) const
{
    if (index < 0 || index >= m_titles.size())
        return {};
    QColor color = tintColor();
    if (index == m_selected) {
        // A white fill on the bar would swallow white text: the bar's colour shows through.
        const NavigationBar *bar = enclosingBar();
        color = bar ? bar->barTintColor() : QColor(Qt::white);
    }
    if (!m_enabled.value(index) || !isEnabled())
        color.setAlpha(100);
    return color;
}

QRect SegmentedControl::segmentRect(int index) const
{
    const int count = int(m_titles.size());
    if (index < 0 || index >= count)
        return {};
    // Both edges are computed from the full width, so rounding leaves no gaps: 100 pixels in three
    // parts gives edges at 0, 33, 66 and 100.
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, height());
}

int SegmentedControl::segmentAt(const QPoint &point) const
{
    for (int i = 0; i < m_titles.size(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return kNoSegment;
}

void SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = segmentAt(event->position().toPoint());
    update();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The press is cleared before the checks, so its pale fill goes away even when the release
    // chooses nothing.
    const int pressed = m_pressed;
    m_pressed = kNoSegment;
    update();
    const int index = segmentAt(event->position().toPoint());
    if (index == kNoSegment || index != pressed || !isEnabled() || !m_enabled.value(index))
        return;
    if (m_momentary) {
        emit valueChanged(index);
        return;
    }
    if (index == m_selected)
        return;
    // Stored before the signal, so a slot that reads selectedSegmentIndex() gets the new choice.
    m_selected = index;
    update();
    emit valueChanged(index);
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel outline on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor tint = tintColor();
    painter.setPen(QPen(tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
    for (int i = 0; i < m_titles.size(); ++i) {
        const QRect segment = segmentRect(i);
        const bool chosen = i == m_selected || i == m_pressed;
        if (chosen) {
            QPainterPath clip;
            clip.addRoundedRect(frame, 4, 4);
            // The clip keeps the fill of the end segments inside the rounded corners; restore()
            // lifts it before the divider and title are drawn.
            painter.save();
            painter.setClipPath(clip);
            QColor fill = tint;
            if (i == m_pressed && i != m_selected)
                fill.setAlpha(60);
            painter.fillRect(segment, fill);
            painter.restore();
        }
        if (i > 0) {
            painter.setPen(QPen(tint, 1));
            painter.drawLine(QPointF(segment.left() + 0.5, 0), QPointF(segment.left() + 0.5, height()));
        }
        painter.setPen(titleColorForSegment(i));
        painter.drawText(segment, Qt::AlignCenter, m_titles.at(i));
    }
}

} // namespace platform
