/*
 * Draws equal text tabs with a bar under the chosen one and reports changes through valueChanged.
 * Painting, hit testing and the bar all take their geometry from segmentRect, so they agree at any
 * width without stored rectangles. A tap emits the signal whenever it changes the selection,
 * whereas a selection from code emits it only when unanimated and placed in a parent.
 */
#include "Controls/Containers/SegmentedTabControl.h"

#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ViewUtilities.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

SegmentedTabControl::SegmentedTabControl(const QStringList &sectionTitles, QWidget *parent)
    : QWidget(parent)
    , m_titles(sectionTitles)
{
    platform::setBackgroundColor(this, Qt::white);
    m_font.setPixelSize(KitStyle::fontSize(FontRole::Heading));
}

void SegmentedTabControl::setSectionTitles(const QStringList &titles)
{
    m_titles = titles;
    // Titles may shrink below the chosen index; the selection is then dropped without a signal.
    if (m_selected >= m_titles.size())
        m_selected = kNoSegment;
    update();
}

void SegmentedTabControl::setSelectedSegmentIndex(int index, bool animated)
{
    m_selected = index >= 0 && index < m_titles.size() ? index : kNoSegment;
    update();
    // An unanimated call emits even if the index was already chosen. Callers that must not be
    // called back pass animated as true.
    if (!animated && parentWidget() && m_selected != kNoSegment)
        emit valueChanged(m_selected);
}

void SegmentedTabControl::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void SegmentedTabControl::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void SegmentedTabControl::setSelectedTextColor(const QColor &color)
{
    m_selectedTextColor = color;
    update();
}

void SegmentedTabControl::setSelectionIndicatorColor(const QColor &color)
{
    m_indicatorColor = color;
    update();
}

void SegmentedTabControl::setSelectionIndicatorHeight(double height)
{
    m_indicatorHeight = height;
    update();
}

void SegmentedTabControl::setSegmentEdgeInset(const QMarginsF &inset)
{
    m_edgeInset = inset;
    update();
}

// With three titles in a width of 360, segment 2 covers x from 240 to 360. The range check also
// turns away every index when there are no titles, which keeps the division from meeting 0.
QRectF SegmentedTabControl::segmentRect(int index) const
{
    const int count = int(m_titles.size());
    if (index < 0 || index >= count)
        return {};
    const double w = double(width()) / count;
    return QRectF(index * w, 0, w, height());
}

QRectF SegmentedTabControl::selectionIndicatorRect() const
{
    const QRectF segment = segmentRect(m_selected);
    if (segment.isEmpty())
        return {};
    // At a height of 40, an indicator of 2 starts at y 38.
    return QRectF(segment.left(), height() - m_indicatorHeight, segment.width(), m_indicatorHeight);
}

int SegmentedTabControl::segmentAt(const QPointF &point) const
{
    // QRectF counts its edges as inside, so a point on the border of two segments belongs to the
    // left one.
    for (int i = 0; i < m_titles.size(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return kNoSegment;
}

void SegmentedTabControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = segmentAt(event->position());
}

void SegmentedTabControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int pressed = m_pressed;
    // Cleared on each release, so a press counts for one tap only. The tap is valid only if press
    // and release hit the same segment.
    m_pressed = kNoSegment;
    const int index = segmentAt(event->position());
    // A tap on the chosen segment is no change.
    if (index == kNoSegment || index != pressed || index == m_selected || !isEnabled())
        return;
    m_selected = index;
    update();
    emit valueChanged(index);
}

void SegmentedTabControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    for (int i = 0; i < m_titles.size(); ++i) {
        // Insets of 6 at the left and right leave 108 for the title in a segment 120 wide; longer
        // titles are cut at the end.
        const QRectF text = segmentRect(i).marginsRemoved(m_edgeInset);
        painter.setPen(i == m_selected ? m_selectedTextColor : m_textColor);
        const QString title = QFontMetricsF(m_font).elidedText(m_titles.at(i), Qt::ElideRight, text.width());
        painter.drawText(text, Qt::AlignCenter, title);
    }
    // Painted after the titles, so the bar lies on top where they meet.
    const QRectF indicator = selectionIndicatorRect();
    if (!indicator.isEmpty())
        painter.fillRect(indicator, m_indicatorColor);
}
