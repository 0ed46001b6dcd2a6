/*
 * Keeps the source text, its display text and emoticon runs, and one text document that does the
 * layout and the drawing. Each setter stores its value and calls rebuild, which makes the whole
 * document anew; a font change does the same, while a new width only wraps the lines again.
 * Painting, hit testing and size hints then read the document as rebuild left it.
 */
#include "Controls/RichText/EmoticonLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>

#include <algorithm>
#include <cmath>
#include <memory>

EmoticonLabel::EmoticonLabel(QWidget *parent)
    : QWidget(parent)
{
    m_document.setDocumentMargin(0);
}

void EmoticonLabel::setText(const QString &text)
{
    // The old ranges go because their indices count characters of the previous display text.
    // Callers set ranges after the text, not before.
    m_text = text;
    m_ranges.clear();
    rebuild();
}

void EmoticonLabel::setTextColor(const QColor &color)
{
    m_color = color;
    rebuild();
}

void EmoticonLabel::setColouredRanges(const QList<ColouredRange> &ranges)
{
    m_ranges = ranges;
    rebuild();
}

qsizetype EmoticonLabel::displayIndexAt(const QPointF &point) const
{
    // The document is painted at the widget's origin without an offset, so a widget point can be
    // used as a document point.
    const int position = m_document.documentLayout()->hitTest(point, Qt::ExactHit);
    return position < 0 ? -1 : qsizetype(position);
}

void EmoticonLabel::rebuild()
{
    // analyzeText appends to the list it is given, so runs of the previous text would stay without
    // this.
    m_runs.clear();
    m_displayText = EmoticonTextRun::analyzeText(m_text, &m_runs);
    m_document.clear();
    m_document.setDefaultFont(font());
    const qreal side = QFontMetricsF(font()).height();
    // Each run's picture, drawn by the run itself at twice the size for sharp edges.
    QTextCursor cursor(&m_document);
    QTextCharFormat textFormat;
    textFormat.setForeground(m_color);
    qsizetype at = 0;
    // For a display text "a b" whose space at 1 is a run, this inserts "a", then the picture, then
    // "b" from index 2. The space itself is skipped, and the picture takes its one position.
    for (const EmoticonTextRun &run : m_runs) {
        cursor.insertText(m_displayText.mid(at, run.location - at), textFormat);
        // The location is unique to a run, so two equal emoticons still get separate resources.
        const QUrl name(QStringLiteral("emoticon:") + QString::number(run.location));
        QImage picture(int(side * 2), int(side * 2), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            run.drawInRect(p, QRectF(0, 0, picture.width(), picture.height()));
        }
        m_document.addResource(QTextDocument::ImageResource, name, picture);
        QTextImageFormat image;
        image.setName(name.toString());
        image.setWidth(side);
        image.setHeight(side);
        image.setVerticalAlignment(QTextCharFormat::AlignBottom);
        cursor.insertImage(image);
        at = run.location + run.length;
    }
    cursor.insertText(m_displayText.mid(at), textFormat);
    // Positions of the document are those of the display text: one character a token.
    const qsizetype end = m_displayText.size();
    // Ranges are laid over the finished text and cut to it: in 10 characters, start 8 and length 5
    // colour 8 to 10. An empty or negative length colours nothing.
    for (const ColouredRange &range : m_ranges) {
        const qsizetype from = std::clamp<qsizetype>(range.start, 0, end);
        const qsizetype to = std::clamp<qsizetype>(range.start + range.length, from, end);
        if (from == to)
            continue;
        QTextCursor span(&m_document);
        span.setPosition(int(from));
        span.setPosition(int(to), QTextCursor::KeepAnchor);
        QTextCharFormat coloured;
        coloured.setForeground(range.color);
        span.mergeCharFormat(coloured);
    }
    // -1 turns wrapping off while the widget has no width.
    m_document.setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
}

QSize EmoticonLabel::sizeHint() const
{
    // An empty text still asks for the height of one line.
    return m_document.size().toSize().expandedTo(QSize(0, QFontMetrics(font()).height()));
}

int EmoticonLabel::heightForWidth(int width) const
{
    // Measures a copy, so that asking about another width leaves the shown layout alone. Rounding
    // up keeps the last line from being cut.
    std::unique_ptr<QTextDocument> copy(m_document.clone());
    copy->setTextWidth(width);
    return int(std::ceil(copy->size().height()));
}

void EmoticonLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_document.drawContents(&painter, rect());
}

void EmoticonLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_document.setTextWidth(width());
}

void EmoticonLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Picture sizes come from the font's line height, so a new layout alone would not be enough.
    if (event->type() == QEvent::FontChange)
        rebuild();
}
