/*
 * Wraps text tags into rows and paints them. The tagFrames method is the single source of the
 * layout: the height reported to the parent layout and the painting both come from it, so they
 * agree for the same width. Changing tags, font or row limit therefore asks for a new geometry as
 * well as a repaint.
 */
#include "Profile/Screens/HomeHeader/GuideTagListView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

GuideTagListView::GuideTagListView(QWidget *parent)
    : QWidget(parent)
{
    m_font = font();
    m_font.setPixelSize(KitStyle::fontSize(FontRole::Footnote));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GuideTagListView::setTags(const QStringList &tags)
{
    m_tags = tags;
    updateGeometry();
    update();
}

void GuideTagListView::setTagFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

void GuideTagListView::setMaxRows(int rows)
{
    // A negative limit becomes 0, which means no limit.
    m_maxRows = std::max(0, rows);
    updateGeometry();
    update();
}

// Fills rows from left to right. At width 100, tags 60, 30 and 40 wide start at x 0, x 65 and,
// since 100 + 40 does not fit, x 0 of the next row.
QList<QRectF> GuideTagListView::tagFrames(double width) const
{
    QList<QRectF> frames;
    const QFontMetricsF metrics(m_font);
    const double tagHeight = std::ceil(metrics.height()) + 2 * kPadding;
    double x = 0;
    double y = 0;
    int row = 0;
    for (const QString &tag : m_tags) {
        // A tag wider than the view is cut to the view rather than left out.
        const double tagWidth = std::min(std::ceil(metrics.horizontalAdvance(tag)) + 2 * kPadding, width);
        // The test for x > 0 keeps a tag that starts a row from wrapping again and leaving an
        // empty row.
        if (x > 0 && x + tagWidth > width) {
            x = 0;
            y += tagHeight + kSpacing;
            ++row;
        }
        if (m_maxRows > 0 && row >= m_maxRows)
            break;
        frames.append(QRectF(x, y, tagWidth, tagHeight));
        x += tagWidth + kSpacing;
    }
    return frames;
}

double GuideTagListView::contentHeight(double width) const
{
    const QList<QRectF> frames = tagFrames(width);
    // Rows only go downwards, so the last frame has the lowest edge.
    return frames.isEmpty() ? 0 : frames.last().bottom();
}

int GuideTagListView::heightForWidth(int width) const
{
    return int(std::ceil(contentHeight(width)));
}

QSize GuideTagListView::sizeHint() const
{
    return QSize(width(), heightForWidth(width()));
}

void GuideTagListView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(m_font);
    const QColor ink = Palette::color(PaletteRole::LeaderTagInk);
    QPen rim(ink);
    rim.setWidthF(0.5);
    const QList<QRectF> frames = tagFrames(width());
    // Frames are a leading part of the tags in the same order, so one index serves both lists.
    for (int i = 0; i < frames.size(); ++i) {
        // Half of the 0.5 wide rim falls outside its path; the 0.25 inset keeps it within the
        // frame.
        const QRectF frame = frames[i].adjusted(0.25, 0.25, -0.25, -0.25);
        p.setPen(rim);
        p.setBrush(Palette::color(PaletteRole::LeaderTagFill));
        p.drawRoundedRect(frame, 2, 2);
        p.setPen(ink);
        const QRectF textRect = frames[i].adjusted(kPadding, 0, -kPadding, 0);
        p.drawText(textRect, Qt::AlignCenter,
                   QFontMetricsF(m_font).elidedText(m_tags[i], Qt::ElideRight, textRect.width()));
    }
}
