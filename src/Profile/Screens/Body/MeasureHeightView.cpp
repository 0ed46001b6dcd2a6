/*
 * Scrolls a scale under a fixed marker and converts between the scroll offset and the value at the
 * marker. When a drag or its glide ends, the offset is read, rounded to a tick, scrolled to that
 * tick and reported to the delegate. The conversions use the marker's position and the scale
 * values, so these must be set before a value is placed. Placing a value from code does not call
 * the delegate.
 */
#include "Profile/Screens/Body/MeasureHeightView.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/Body/KeduHeightView.h"
#include "Profile/Screens/ProfileStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRulerCornerRadius = 5;

QPainterPath rulerWindowOutline(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, kRulerCornerRadius, kRulerCornerRadius);
    return path;
}

// The window's thin grey rim, over the scrolling scale.
class RulerRim : public QWidget
{
public:
    explicit RulerRim(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::color(PaletteRole::IconInkLight), 0.5));
        painter.setBrush(Qt::NoBrush);
        // Moving in by half the 0.5 pen width keeps the whole stroke inside the widget.
        painter.drawPath(rulerWindowOutline(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25)));
    }
};

} // namespace

MeasureHeightView::MeasureHeightView(QWidget *parent) : QWidget(parent)
{
    m_scrollView = new platform::ScrollView(this);
    platform::setBackgroundColor(m_scrollView, Palette::color(PaletteRole::OnBrand));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    auto *rim = new RulerRim(this);
    rim->setObjectName(QStringLiteral("rulerRim"));
    // Created here because resizing and placing the marker use the pointer without a check.
    redLineView();
}

MeasureHeightView::~MeasureHeightView()
{
    // The scroll view is a child and outlives this destructor body, so it must not keep a pointer
    // to a delegate that is going away.
    m_scrollView->setDelegate(nullptr);
}

KeduHeightView *MeasureHeightView::keduHeightView()
{
    if (!m_keduHeightView) {
        m_keduHeightView = new KeduHeightView(m_scrollView);
        m_keduHeightView->setColor(Palette::color(PaletteRole::TertiaryText));
    }
    return m_keduHeightView;
}

QWidget *MeasureHeightView::redLineView()
{
    if (!m_redLineView) {
        m_redLineView = new QWidget(this);
        m_redLineView->setObjectName(QStringLiteral("redLine"));
        m_redLineView->setAttribute(Qt::WA_TransparentForMouseEvents);
        platform::setBackgroundColor(m_redLineView, ProfileStyle::pictureMark());
    }
    return m_redLineView;
}

void MeasureHeightView::setMinKeduHeight(quint64 points)
{
    m_minKeduHeight = points;
    // The value is kept twice: here for the offset arithmetic, in the scale for drawing.
    keduHeightView()->setMinKeduHeight(points);
}

void MeasureHeightView::setMinPerValue(quint64 value)
{
    m_minPerValue = value;
    keduHeightView()->setMinPerValue(value);
}

void MeasureHeightView::setMinValue(quint64 value)
{
    m_minValue = value;
    keduHeightView()->setMinValue(value);
}

void MeasureHeightView::setMaxValue(quint64 value)
{
    m_maxValue = value;
    keduHeightView()->setMaxValue(value);
}

void MeasureHeightView::resizeEvent(QResizeEvent *)
{
    m_scrollView->setGeometry(rect());
    // Clips the scrolling scale to the rounded outline that the rim draws.
    m_scrollView->setMask(QRegion(rulerWindowOutline(QRectF(rect())).toFillPolygon().toPolygon()));
    if (QWidget *rim = findChild<QWidget *>(QStringLiteral("rulerRim"), Qt::FindDirectChildrenOnly)) {
        rim->setGeometry(rect());
        rim->raise();
    }
    // Raised after the rim, so the marker stays on top.
    m_redLineView->raise();
}

void MeasureHeightView::setup()
{
    KeduHeightView *scale = keduHeightView();
    const double scaleHeight = scale->scaleHeight();
    m_scrollView->setGeometry(rect());
    // The scale draws to its own width, so it gets its frame before its setup. The 10 points above
    // it return in the offset arithmetic below.
    m_scrollView->setFrameInContent(scale, QRectF(0, 10, width() - 10, scaleHeight));
    scale->setup();
    scale->show();
    m_scrollView->setContentSize(QSizeF(width(), scaleHeight + 20));
}

void MeasureHeightView::setRedLineY(float y)
{
    m_redLineY = y;
    m_redLineView->setGeometry(QRectF(1, y, width() - 12, 1).toRect());
    m_redLineView->raise();
    // The insets let both end ticks reach the marker. With the marker at 80 the top inset is 70,
    // and an offset of −70 puts the maximum under it.
    m_scrollView->setContentInset(QMarginsF(0, y - 10, 0, height() - y - 10));
}

double MeasureHeightView::offsetForValue(quint64 value) const
{
    const quint64 shown = std::clamp(value, m_minValue, std::max(m_minValue, m_maxValue));
    // A tick lies 10 points plus its distance from the maximum down the content; subtracting the
    // marker's position gives the offset. Ten units below the maximum, at 8 points a tick and a
    // marker at 80, that is 80 − 80 + 10 = 10.
    return double(m_maxValue - shown) * double(m_minKeduHeight) - m_redLineY + 10;
}

void MeasureHeightView::setCurValue(quint64 value, bool animated)
{
    m_curValue = value;
    const QPointF offset(m_scrollView->contentOffset().x(), offsetForValue(value));
    m_scrollView->setContentOffset(offset, animated);
}

quint64 MeasureHeightView::valueAtOffset(double offsetY) const
{
    // Without a tick height there is nothing to divide by.
    if (m_minKeduHeight == 0)
        return m_maxValue;
    // The distance from the top tick down to the marker.
    const float p = float(offsetY) + m_redLineY - 10;
    // Above the top tick p is negative and counts as no steps, which gives the maximum.
    const qint64 steps = p > 0 ? qint64(std::floor(p / float(m_minKeduHeight))) : 0;
    // At 8 points a tick, p = 26 is 3 steps with 2 left over and reads 3 below the maximum; p = 27
    // leaves 3 over and reads 4 below.
    const qint64 rest = p > 0 ? qint64(std::floor(p)) % qint64(m_minKeduHeight) : 0;
    // The marker keeps the tick above it while at most 2 points below it.
    const qint64 value = qint64(m_maxValue) - steps - (rest > 2 ? 1 : 0);
    return quint64(std::clamp(value, qint64(m_minValue), qint64(std::max(m_minValue, m_maxValue))));
}

void MeasureHeightView::computeValue(platform::ScrollView *scrollView)
{
    const quint64 value = valueAtOffset(scrollView->contentOffset().y());
    // The rounded value is scrolled back to, which removes the leftover points; the delegate is
    // called right after this scroll is requested.
    setCurValue(value, true);
    if (m_delegate)
        m_delegate->measureHeightViewChangedWithValue(this, float(value));
}

void MeasureHeightView::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate)
{
    // If the ruler still glides, the offset is not final yet, and the reading is left to the end
    // of the glide.
    if (!willDecelerate)
        computeValue(scrollView);
}

void MeasureHeightView::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    computeValue(scrollView);
}
