/*
 * Draws the chat input's text field and paints a placeholder over it while nothing is typed. The
 * placeholder setters store their value and ask the viewport to repaint; paintEvent then learns
 * from showsPlaceHolder whether to draw one and picks between the two kinds. Focus first passes a
 * question the owner may have set, and a refusal drops it again.
 */
#include "Messaging/Screens/Chat/Input/ZBMessageTextView.h"

#include "Messaging/Screens/Chat/Input/InputStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

ZBMessageTextView::ZBMessageTextView(QWidget *parent) : EditableTextView(parent)
{
    m_placeHolderTextColor = InputStyle::placeholder();
    setFont(InputStyle::systemFont(16));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, InputStyle::text());
    colours.setColor(QPalette::Base, InputStyle::textBackground());
    setPalette(colours);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Every change redraws, so the placeholder comes and goes with the text.
    connect(this, &QPlainTextEdit::textChanged, viewport(), qOverload<>(&QWidget::update));
}

void ZBMessageTextView::setPlaceHolder(const QString &placeHolder)
{
    QString shown = placeHolder;
    const auto max = qsizetype(maxCharactersPerLine());
    // With 33 characters to a line, a text of 40 becomes its first 25, trimmed, plus the three
    // dots: 28 at most. One of exactly 33 stays whole.
    if (shown.size() > max)
        shown = shown.left(max - 8).trimmed() + QStringLiteral("...");
    // Compared after the cut, because the cut text is what is stored; setting the same long text
    // again then causes no repaint.
    if (shown == m_placeHolder)
        return;
    m_placeHolder = shown;
    viewport()->update();
}

void ZBMessageTextView::setAttributedPlaceHolder(const QString &html)
{
    if (html == m_attributedPlaceHolder)
        return;
    m_attributedPlaceHolder = html;
    viewport()->update();
}

void ZBMessageTextView::setPlaceHolderTextColor(const QColor &color)
{
    if (color == m_placeHolderTextColor)
        return;
    m_placeHolderTextColor = color;
    viewport()->update();
}

bool ZBMessageTextView::showsPlaceHolder() const
{
    // Marked text is asked about separately from the plain text, so either of them hides the
    // placeholder.
    return toPlainText().isEmpty() && !hasMarkedText() && (!m_attributedPlaceHolder.isEmpty() || !m_placeHolder.isEmpty());
}

void ZBMessageTextView::setText(const QString &text)
{
    EditableTextView::setText(text);
    // The end of a long text in view; an empty one from the top.
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(text.isEmpty() ? 0 : bar->maximum());
    viewport()->update();
}

void ZBMessageTextView::paintEvent(QPaintEvent *event)
{
    EditableTextView::paintEvent(event);
    if (!showsPlaceHolder())
        return;
    QPainter painter(viewport());
    const QRectF area = viewport()->rect();
    if (!m_attributedPlaceHolder.isEmpty()) {
        QTextDocument document;
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        document.setHtml(m_attributedPlaceHolder);
        // The width goes in before the size is read: the height used for centring depends on where
        // the lines wrap.
        document.setTextWidth(area.width());
        const QSizeF size = document.size();
        painter.translate(10 - document.documentMargin(), (area.height() - std::ceil(size.height())) / 2);
        document.drawContents(&painter);
        return;
    }
    painter.setFont(font());
    painter.setPen(m_placeHolderTextColor);
    const QFontMetricsF metrics(font());
    const double height = metrics.height();
    const QRectF line(10, (area.height() - height) / 2, area.width() - 10, height);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(m_placeHolder, Qt::ElideRight, line.width()));
}

void ZBMessageTextView::focusInEvent(QFocusEvent *event)
{
    // With no question set the focus is taken. On a refusal the base class does not get the event.
    if (m_shouldBeginEditing && !m_shouldBeginEditing()) {
        clearFocus();
        return;
    }
    EditableTextView::focusInEvent(event);
}
