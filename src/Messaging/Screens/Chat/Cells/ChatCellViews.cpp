/*
 * Supplies the small widgets that chat cells are put together from: a white card, a label that
 * shrinks its font to fit, a plain label factory and a label on a rounded panel. The card and the
 * panel paint their own backgrounds from values kept in members. In the fitting label a new text
 * and a new size both lead to fit(), which starts again from the untouched base font, so a title
 * that once shrank can grow back. The labels show plain text and let mouse events through to what
 * lies beneath.
 */
#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"

#include "Base/Text/TextSizing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

ChatCellCard::ChatCellCard(double cornerRadius, std::optional<QColor> border, QWidget *parent)
    : QWidget(parent)
    , m_radius(cornerRadius)
    , m_border(std::move(border))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ChatCellCard::setSeparator(double y, double inset, const QColor &color)
{
    m_separatorY = y;
    m_separatorInset = inset;
    m_separatorColor = color;
    update();
}

void ChatCellCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the pen's width of 0.5 is taken off at each side, so the border's stroke stays inside
    // the widget instead of being cut at its edge.
    const QRectF frame = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    p.setPen(m_border ? QPen(*m_border, 0.5) : Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, m_radius, m_radius);
    // Tests whether a separator was set, not whether its position is zero; a card without one
    // draws no line.
    if (m_separatorY) {
        p.setPen(QPen(m_separatorColor, 0.5));
        p.drawLine(QPointF(m_separatorInset, *m_separatorY), QPointF(width() - m_separatorInset, *m_separatorY));
    }
}

ChatFittingLabel::ChatFittingLabel(const QFont &font, const QColor &color, int maximumLines, double minimumScale,
                                   QWidget *parent)
    : QLabel(parent)
    , m_baseFont(font)
    , m_maximumLines(std::max(1, maximumLines))
    , m_minimumScale(minimumScale)
{
    setTextFormat(Qt::PlainText); // names and titles people chose, shown as typed
    setWordWrap(m_maximumLines > 1);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// QLabel::setText is not virtual, so a call through a QLabel pointer skips fit() and leaves the
// font chosen for the previous text.
void ChatFittingLabel::setText(const QString &text)
{
    QLabel::setText(text);
    fit();
}

void ChatFittingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ChatFittingLabel::fit()
{
    const QString shown = text();
    // There is nothing to measure, or no room to measure in; a later text or resize fits again.
    if (shown.isEmpty() || width() <= 0) {
        setFont(m_baseFont);
        return;
    }
    // The system fonts are sized in pixels, one a point; keep whichever unit the font has.
    const bool pixels = m_baseFont.pixelSize() > 0;
    // pixelSize() is -1 for a font sized in points, which is why its sign chooses the unit.
    const double base = pixels ? m_baseFont.pixelSize() : m_baseFont.pointSizeF();
    const double smallest = base * m_minimumScale;
    const double step = pixels ? 1 : 0.5;
    // With a base of 17 pixels and a scale of 0.8 the limit is 13.6, so 17, 16, 15 and 14 are
    // tried. If none fits, the last one tried stays. The small tolerance in the loop keeps
    // rounding from dropping a size equal to the limit.
    QFont font = m_baseFont;
    // A step at a time: a title keeps the largest size at which it fits.
    for (double size = base; size >= smallest - 1e-6; size -= step) {
        if (pixels)
            font.setPixelSize(int(size));
        else
            font.setPointSizeF(size);
        // Lines as the label will break them; a fallback font for CJK text makes each line
        // taller than the base font's metrics say, so the layout measures them.
        QTextLayout layout(shown, font);
        QTextOption option;
        // Wrapping is on here even for a one-line label: text too wide for it then breaks into a
        // second line, exceeds the line limit and makes the font shrink.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        double height = 0;
        double widest = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width());
            ++lines;
            height += line.height();
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        // One line always fits: the frame's height only limits how many lines there may be.
        const bool fitsLines = lines <= 1 || (lines <= m_maximumLines && height <= this->height() + 0.5);
        // Half a pixel of slack in height and width keeps fractional metrics from costing a whole
        // step.
        if (fitsLines && widest <= width() + 0.5)
            break;
    }
    setFont(font);
}

namespace chat_cell_views {

QLabel *label(double pointSize, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace chat_cell_views

ChatPanelLabel::ChatPanelLabel(const QColor &panel, double radius, double pointSize, QWidget *parent)
    : QLabel(parent)
    , m_panel(panel)
    , m_radius(radius)
{
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setFont(TextSizing::systemFontOfSize(pointSize));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChatPanelLabel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_panel);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    // The panel's painter must end before the base class opens its own on the same widget; the
    // text then lands on top of the panel.
    p.end();
    QLabel::paintEvent(event);
}
