/*
 * Plots speed and altitude series over time or distance, with an optional dial, a colour gradient
 * under one series and a touch line for picking points. Each paint runs drawChartViewInContext,
 * which scales the series, stores one path per line in its layer and sets up the gradient;
 * paintEvent then fills the gradient and strokes the paths on top. Drawing also leaves in each
 * line the indices of the points it used, and touch handling searches those, so a line must have
 * been through a pass before a touch can find its nearest point.
 */
#include "Tracks/Screens/Detail/QXLineChartView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Interpolation.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Screens/TracksStyle.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kSpeedFactor = 3.6; // m/s to km/h

struct Ranges
{
    double speedLo = 0, speedHi = 0, altLo = 0, altHi = 0;
};

// Extremes of both quantities, whichever one the line plots, because the dial labels altitude and
// speed together. The search is seeded from the first point, so the line must not be empty; the
// caller skips lines with fewer than two points. Altitude stays in metres, speed is converted once
// at the end.
Ranges rawRanges(const ChartLine &line)
{
    Ranges r;
    const ChartPointRecord first = line.firstPoint();
    r.speedLo = r.speedHi = first.point.speed;
    r.altLo = r.altHi = first.point.altitude;
    for (const ChartPointRecord &p : line.lineData()) {
        // Copies: the records are packed, and std::min would bind a reference to a misaligned member.
        const double speed = p.point.speed;
        const double altitude = p.point.altitude;
        r.speedLo = std::min(r.speedLo, speed);
        r.speedHi = std::max(r.speedHi, speed);
        r.altLo = std::min(r.altLo, altitude);
        r.altHi = std::max(r.altHi, altitude);
    }
    r.speedLo *= kSpeedFactor;
    r.speedHi *= kSpeedFactor;
    return r;
}

} // namespace

QXLineChartView::QXLineChartView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground, false);
    m_gradientColors = renderColors();
}

// Null and already added lines are ignored. The layer is keyed by the line's raw pointer, so
// m_lines and m_layers have to change together: the shared pointer in the list keeps that key
// alive.
void QXLineChartView::addOneline(const ChartLinePtr &line)
{
    if (!line || m_lines.contains(line))
        return;
    m_lines.append(line);
    SeriesLayer layer;
    layer.lineWidth = line->lineWidth();
    layer.strokeColor = line->mode() == ChartLine::ModeAltitude ? line->altitudeColor()
                        : line->mode() == ChartLine::ModeSpeed  ? line->speedColor()
                                                                : QColor(Qt::red);
    m_layers.insert(line.get(), layer);
    update();
}

void QXLineChartView::removeline(const ChartLinePtr &line)
{
    if (!m_lines.removeOne(line))
        return;
    m_layers.remove(line.get());
    update();
}

void QXLineChartView::removeAllLines()
{
    m_lines.clear();
    m_layers.clear();
    update();
}

ChartLinePtr QXLineChartView::lineAtIndex(quint64 index) const
{
    return index < quint64(m_lines.size()) ? m_lines.at(qsizetype(index)) : nullptr;
}

// The result points into m_layers and must not be kept across adding or removing lines; it is null
// for a line that was not added.
QXLineChartView::SeriesLayer *QXLineChartView::layerForLine(const ChartLinePtr &line)
{
    auto it = m_layers.find(line.get());
    return it == m_layers.end() ? nullptr : &it.value();
}

QWidget *QXLineChartView::touchline()
{
    if (!m_touchline) {
        m_touchline = new QWidget(this);
        // The touch line lies under the cursor during a drag; letting mouse events through keeps
        // them coming to the chart.
        m_touchline->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_touchline->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Separator)));
        m_touchline->hide();
    }
    return m_touchline;
}

void QXLineChartView::setChartContentInset(const QMarginsF &inset)
{
    if (inset == m_inset)
        return;
    m_inset = inset;
    update();
}

void QXLineChartView::setChartBackgroundColor(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    update();
}

void QXLineChartView::setChartStyle(quint64 style)
{
    if (style == m_chartStyle)
        return;
    m_chartStyle = style;
    update();
}

void QXLineChartView::setShowDial(bool show)
{
    m_showDial = show;
    update();
}

void QXLineChartView::setMode(quint64 mode)
{
    m_mode = mode;
    update();
}

void QXLineChartView::setHiddenSpeedline(bool hidden)
{
    m_hiddenSpeedline = hidden;
    // Hiding stops the stroke of these lines, but their paths are still computed. The gradient
    // belongs to the series chosen by m_mode, so it follows this flag in mode 1 alone; altitude
    // does the same in mode 2.
    for (const ChartLinePtr &line : m_lines)
        if (line->mode() == ChartLine::ModeSpeed)
            m_layers[line.get()].hidden = hidden;
    if (m_mode == 1)
        m_gradientHidden = hidden;
    repaint();
}

void QXLineChartView::setHiddenAltitudeLine(bool hidden)
{
    m_hiddenAltitudeLine = hidden;
    for (const ChartLinePtr &line : m_lines)
        if (line->mode() == ChartLine::ModeAltitude)
            m_layers[line.get()].hidden = hidden;
    if (m_mode == 2)
        m_gradientHidden = hidden;
    repaint();
}

QList<QColor> QXLineChartView::renderColors() const
{
    // The order matches m_gradientLocations from top to bottom: clear at the top, then the colours
    // for the maximum, the middle value and the bottom of the scale. Changing one list means
    // changing the other.
    return {Palette::color(PaletteRole::Clear), m_maxRefColor.isValid() ? m_maxRefColor : TracksStyle::chartMaxLine(),
            m_midRefColor.isValid() ? m_midRefColor : TracksStyle::chartMidLine(),
            m_minRefColor.isValid() ? m_minRefColor : TracksStyle::chartMinLine()};
}

void QXLineChartView::refreshView()
{
    // paintEvent reads this cached list, so a changed reference or palette colour shows only once
    // the list is rebuilt.
    m_gradientColors = renderColors();
    update();
}

// Turns a raw range into the rounded one used for the scale. Equal ends are spread first, since
// drawing divides by hi - lo: 50 and 50 become 0 and 100, while 0 and 0 become -1 and 1. The lower
// end then rounds down and the upper end up, so the data stays inside.
void QXLineChartView::safeMinValue(double &lo, double &hi)
{
    if (lo == hi) {
        if (lo == 0) {
            lo = -1;
            hi = 1;
        } else {
            const double v = lo;
            lo = v - std::abs(v);
            hi = v + std::abs(v);
        }
    }
    lo = nearByValue(lo, false);
    hi = nearByValue(hi, true);
}

// Rounds to a step that depends on the number of digits: the leading digit up to 999, the second
// digit from 1000 on. Upwards 234 gives 300 and 1234 gives 1300. Values that are not finite give
// 0.
double QXLineChartView::nearByValue(double value, bool ascend)
{
    if (!std::isfinite(value))
        return 0;
    const double a = std::abs(value);
    // Says whether the magnitude grows, which for negative values is when rounding down: -37
    // becomes -40 downwards and -30 upwards.
    const bool up = (value >= 0 && ascend) || (value < 0 && !ascend);
    double magnitude;
    if (a < 1) {
        // Below 1 there is no digit to keep, so the result is 0 or 1 in magnitude; an upper end of
        // exactly 0 also becomes 1.
        magnitude = up ? 1 : 0;
    } else {
        int k = 0;
        while (a >= std::pow(10.0, k))
            ++k;
        const double step = k <= 3 ? std::pow(10.0, k - 1) : std::pow(10.0, k - 2);
        const qint64 q = qint64(a / step);
        magnitude = double(up && a > double(q) * step ? q + 1 : q) * step;
    }
    return value >= 0 ? magnitude : -magnitude;
}

// Limits the path to about 2000 to 3000 points. Fewer than 4000 are all kept; 10000 points give a
// step of 5, so 0, 5, 10 and so on, plus 9999. The first and last indices are kept because
// drawLineWithChartLine starts and ends the outline at them.
QList<qint64> QXLineChartView::thinnedIndices(qint64 count)
{
    QList<qint64> used;
    if (count <= 0)
        return used;
    const qint64 every = count / 2000;
    used.reserve(count < 4000 ? count : 3001);
    // Testing the count first also keeps the modulo from running with a step of 0, which counts
    // below 2000 produce.
    for (qint64 i = 0; i < count; ++i)
        if (count < 4000 || i == 0 || i == count - 1 || i % every == 0)
            used.append(i);
    return used;
}

// The length of the horizontal axis, in seconds or metres. Tracks without a positive duration get
// 100 s; those without a stored total use the distance between their end points, or else 1000 m.
// Other styles return 0, which also suppresses the dial.
double QXLineChartView::extentFor(const ChartLine &line) const
{
    const ChartPointRecord first = line.firstPoint(), last = line.lastPoint();
    if (m_chartStyle == StyleTime) {
        const double e = last.point.time - first.point.time;
        return e > 0 ? e : 100;
    }
    if (m_chartStyle == StyleDistance) {
        if (last.distance > 0)
            return last.distance;
        const double d = geoDistanceBetweenPoints(first.point, last.point, true);
        return d > 0 ? d : 1000;
    }
    return 0;
}

// Binary search over the indices kept by the last drawing, returning an index into the full point
// list, or -1 if the line has none yet. It relies on time or distance not decreasing along the
// line.
qint64 QXLineChartView::indexForNearestPointAtValue(const ChartLine &line, double target) const
{
    const QList<qint64> &P = line.pointsIndexSet();
    const qint64 n = P.size();
    if (n == 0)
        return -1;
    const ChartPointRecord *points = line.lineData().data();
    const double t0 = points[P[0]].point.time;
    auto xAt = [&](qint64 k) {
        return m_chartStyle == StyleTime ? points[P[k]].point.time - t0 : double(points[P[k]].distance);
    };
    qint64 lo = 0, hi = n - 1, m = 0;
    // A comparison with a value that is not a number moves down, so the search always ends.
    while (lo <= hi) {
        m = (lo + hi) / 2;
        const double x = xAt(m);
        if (x == target)
            return P[m];
        if (x < target)
            lo = m + 1;
        else
            hi = m - 1;
    }
    // The search ends beside the target, so the last probe and its two neighbours are compared.
    // With values 0, 10, 20, 30, 40 and target 24 the last probe is 30, and its left neighbour 20
    // wins with a difference of 4. At either end of the list the probe itself is returned.
    if (m >= 1 && m <= n - 2) {
        qint64 best = m - 1;
        float bestDelta = std::numeric_limits<float>::infinity();
        for (qint64 k = m - 1; k <= m + 1; ++k) {
            const float x = m_chartStyle == StyleTime ? float(std::abs(points[P[k]].point.time - t0)) : points[P[k]].distance;
            const float delta = std::abs(x - float(target));
            if (delta < bestDelta) {
                bestDelta = delta;
                best = k;
            }
        }
        return P[best];
    }
    return P[m];
}

// Builds an outline that rises from the bottom edge at the first point, follows the values and
// drops back at the last. The same path serves as the stroke and as the gradient's clip, which
// needs the area down to the bottom. The line must have points and hi must differ from lo.
QPainterPath QXLineChartView::drawLineWithChartLine(ChartLine &line, double lo, double hi, double extent,
                                                    const QRectF &R, bool isSpeed) const
{
    QPainterPath path;
    const qint64 count = line.count();
    const QList<qint64> used = thinnedIndices(count);
    const ChartPointRecord *points = line.lineData().data();
    const ChartPointRecord &f = points[0];
    double E = extent;
    for (qint64 i : used) {
        const ChartPointRecord &p = points[i];
        double x = 0;
        if (m_chartStyle == StyleTime) {
            const double e = p.point.time - f.point.time;
            // A point whose elapsed seconds are below its index is placed at the index instead, so
            // points with equal or missing times spread out: point 5 with 0 s elapsed is drawn at
            // second 5.
            const double v = e < double(i) ? double(i) : std::min(e, E);
            if (E <= 0)
                E = v;
            x = R.left() + R.width() * (E > 0 ? v / E : 0);
        } else if (m_chartStyle == StyleDistance) {
            const double v = p.distance;
            if (E <= 0)
                E = 1;
            x = R.left() + R.width() * v / E;
        }
        const double w = isSpeed ? std::max(p.point.speed * kSpeedFactor, 0.0) : p.point.altitude;
        // Screen y grows downwards, so lo lies at the bottom: with a scale of 0 to 100 and a
        // height of 200, the value 25 is 50 above it.
        const double y = R.bottom() - R.height() * (w - lo) / (hi - lo);
        if (i == 0) {
            path.moveTo(x, R.bottom());
            path.lineTo(x, y);
        } else {
            path.lineTo(x, y);
        }
        if (i == count - 1)
            path.lineTo(x, R.bottom());
    }
    // Touch handling must search the same points that were drawn, so the thinned list is saved
    // with the line.
    line.setPointsIndexSet(used);
    return path;
}

// Rebuilds the paths and gradient data for the given rectangle. The painter is used for the dial
// alone and may be null; the curves are stroked later by paintEvent.
void QXLineChartView::drawChartViewInContext(QPainter *painter, const QRectF &rect)
{
    ++m_passCount;
    QRectF R = rect;
    // The last drawn series of each kind: its rounded range, raw maximum and middle value.
    struct Drawn
    {
        ChartLine *line = nullptr;
        double lo = 0, hi = 0, rawMax = 0, middle = 0;
    } speed, altitude;
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        ChartLine &S = *m_lines[index];
        if (S.count() < 2)
            continue;
        const Ranges raw = rawRanges(S);
        // The raw range is kept beside the rounded one, because the gradient needs the real
        // maximum on the rounded scale.
        Ranges r = raw;
        safeMinValue(r.speedLo, r.speedHi);
        safeMinValue(r.altLo, r.altHi);
        const double E = extentFor(S);
        if (E > 0 && m_showDial && index == 0 && painter)
            drawDial(*painter, R, S, E, r.altLo, r.altHi, r.speedLo, r.speedHi);
        // R shrinks by 1 on each side for every line drawn, so later curves sit slightly further
        // in. The dial comes first and uses the full rectangle.
        R.adjust(1, 1, -1, -1);
        SeriesLayer &layer = m_layers[&S];
        if (S.mode() == ChartLine::ModeSpeed) {
            layer.path = drawLineWithChartLine(S, r.speedLo, r.speedHi, E, R, true);
            speed = {&S, r.speedLo, r.speedHi, raw.speedHi,
                     // The series' middle speed is stored like its points (m/s) and compared in km/h too.
                     S.midValue() != 0 ? S.midValue() * kSpeedFactor : (raw.speedLo + raw.speedHi) / 2};
        } else if (S.mode() == ChartLine::ModeAltitude) {
            layer.path = drawLineWithChartLine(S, r.altLo, r.altHi, E, R, false);
            altitude = {&S, r.altLo, r.altHi, raw.altHi, S.midValue() != 0 ? S.midValue() : (raw.altLo + raw.altHi) / 2};
        }
    }
    auto applyGradient = [&](const Drawn &drawn, bool hidden) {
        if (!drawn.line) {
            m_gradientHidden = true;
            return;
        }
        const double span = drawn.hi - drawn.lo;
        m_gradientMask = m_layers[drawn.line].path;
        // Positions are fractions measured from the top of the scale. For a scale of 0 to 100 with
        // maximum 80 and middle 30 they are 0, 0.2, 0.7 and 1.
        m_gradientLocations = {0, 1 - (drawn.rawMax - drawn.lo) / span, 1 - (drawn.middle - drawn.lo) / span, 1};
        m_gradientHidden = hidden;
    };
    if (m_mode == 0)
        m_gradientHidden = true;
    else if (m_mode == 1)
        applyGradient(speed, m_hiddenSpeedline);
    else if (m_mode == 2)
        applyGradient(altitude, m_hiddenAltitudeLine);
}

void QXLineChartView::drawDial(QPainter &painter, const QRectF &R, const ChartLine &first, double E, double altLo,
                               double altHi, double speedLo, double speedHi) const
{
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    painter.setFont(font);
    painter.setPen(Qt::black);
    QPainterPath grid;
    // Labels are placed outside R, up to 40 to its left and 20 above it, so the content inset has
    // to leave room for them.
    auto text = [&](double x, double y, const QString &s) {
        painter.drawText(QRectF(x, y, 200, 16), Qt::AlignLeft | Qt::AlignTop, s);
    };
    // Five lines split the width into quarters. Time labels add the share of the duration to the
    // first point's epoch seconds and show local time; distance labels are kilometres, so 8000 m
    // reads 0.0, 2.0, 4.0, 6.0, 8.0.
    for (int i = 0; i <= 4; ++i) {
        const double x = R.left() + i * R.width() / 4;
        grid.moveTo(x, R.top());
        grid.lineTo(x, R.bottom());
        if (m_chartStyle == StyleTime) {
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64((first.firstPoint().point.time + i * E / 4) * 1000), Qt::UTC);
            text(x - 15, R.bottom() + 5, at.toLocalTime().toString(QStringLiteral("HH:mm")));
        } else {
            text(x - 10, R.bottom() + 5, QString::asprintf("%.1f", i * E / 4 / 1000));
        }
    }
    for (int j = 0; j <= 4; ++j) {
        const double y = R.top() + j * R.height() / 4;
        grid.moveTo(R.left(), y);
        grid.lineTo(R.right(), y);
        // Rows run from the top, values from the bottom, hence the reversed count. The lowest row
        // is lifted by 10, farther from the axis labels that begin 5 below the plot.
        const int n = 4 - j;
        const double lift = j == 4 ? 10 : 5;
        text(R.left() - 40, y - lift, QString::asprintf("%.1f", altLo + n * (altHi - altLo) / 4));
        text(R.right() + 5, y - lift, QString::asprintf("%.1f", speedLo + n * (speedHi - speedLo) / 4));
    }
    painter.setPen(QPen(Palette::color(PaletteRole::Separator), first.lineWidth()));
    painter.drawPath(grid);
    painter.setPen(Qt::black);
    text(R.left(), R.top() - 20, KRLocalizedString(QStringLiteral("海拔:m")));
    text(R.center().x() - 20, R.top() - 20,
         KRLocalizedString(m_chartStyle == StyleTime ? QStringLiteral("时间") : QStringLiteral("距离:km")));
    text(R.right() - 60, R.top() - 20, KRLocalizedString(QStringLiteral("速度:km/h")));
    painter.restore();
}

// Runs the pass without painting, which brings the paths and the point indices used by touches up
// to date.
void QXLineChartView::layoutPass()
{
    const QRectF R = QRectF(rect()).marginsRemoved(m_inset);
    drawChartViewInContext(nullptr, R);
}

void QXLineChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_background);
    drawChartViewInContext(&painter, QRectF(rect()).marginsRemoved(m_inset));
    if (!m_gradientHidden && !m_gradientMask.isEmpty() && m_gradientLocations.size() == 4) {
        QLinearGradient gradient(0, 0, 0, height());
        double last = 0;
        for (int i = 0; i < 4; ++i) {
            // Stops must ascend; a middle value outside the range collapses onto its neighbour,
            // one that is not a number onto the start.
            const double location = m_gradientLocations[i];
            // Locations 0, 0.2, 1.4 and 1 become 0, 0.2, 1 and 1.
            last = std::max(last, std::isfinite(location) ? Interpolation::clamp01(location) : 0.0);
            gradient.setColorAt(last, m_gradientColors.value(i));
        }
        painter.save();
        painter.setClipPath(m_gradientMask);
        painter.fillRect(rect(), gradient);
        painter.restore();
    }
    for (const ChartLinePtr &line : m_lines) {
        const SeriesLayer &layer = m_layers[line.get()];
        if (layer.hidden || layer.path.isEmpty())
            continue;
        // Other modes get no path in the pass and no stroke here.
        if (line->mode() != ChartLine::ModeSpeed && line->mode() != ChartLine::ModeAltitude)
            continue;
        painter.setPen(QPen(layer.strokeColor, layer.lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(layer.path);
    }
}

void QXLineChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A repaint is enough after a resize, as each paint computes the paths from the current size.
    update();
}

// Moves the touch line and, if a callback is set, gives each line its selected index before
// passing on the whole list. The end of a touch sets -1, meaning no selection, but leaves the
// touch line visible.
void QXLineChartView::handleTouches(double X, TouchPhase phase)
{
    touchline()->setGeometry(int(X), 0, 1, height());
    touchline()->show();
    touchline()->raise();
    if (!DidSelectValue)
        return;
    // The touch as a fraction of the plot width between the insets. Positions outside pick the
    // first or last point; inside, 0.25 of an 8000 m track looks for the point nearest 2000 m.
    const double f = (X - m_inset.left()) / (width() - m_inset.left() - m_inset.right());
    for (const ChartLinePtr &S : m_lines) {
        if (phase == TouchEnded || phase == TouchCancelled) {
            S->setSelectIndex(-1);
        } else if (f <= 0) {
            S->setSelectIndex(0);
        } else if (f >= 1) {
            S->setSelectIndex(S->pointsIndexSet().isEmpty() ? S->count() - 1 : S->pointsIndexSet().last());
        } else if (m_chartStyle == StyleTime || m_chartStyle == StyleDistance) {
            S->setSelectIndex(indexForNearestPointAtValue(*S, f * extentFor(*S)));
        } else {
            S->setSelectIndex(qint64(f * double(S->count())));
        }
    }
    DidSelectValue(m_lines);
}

void QXLineChartView::mousePressEvent(QMouseEvent *event)
{
    handleTouches(event->position().x(), TouchBegan);
}

void QXLineChartView::mouseMoveEvent(QMouseEvent *event)
{
    handleTouches(event->position().x(), TouchMoved);
}

void QXLineChartView::mouseReleaseEvent(QMouseEvent *event)
{
    handleTouches(event->position().x(), TouchEnded);
}
