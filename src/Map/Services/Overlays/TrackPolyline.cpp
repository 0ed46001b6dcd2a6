/*
 * Builds track lines that make their own renderer and can announce their expiry through a timer.
 * renderer() hands out the remembered renderer while it is alive and the points are unchanged, and
 * otherwise makes one from the current colour and width. The value-carrying line also turns its
 * values into a colour per point by blending between three references. Its setters only store, so
 * a renderer already made sees new values, colours or references through refreshPolyLine.
 */
#include "Map/Services/Overlays/TrackPolyline.h"

#include "Map/Services/Overlays/KRArrowPolylineRender.h"
#include "Platform/Foundation/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>

using platform::MapPoint;

namespace {
// pointColors passes the first colour's floats as the start of one continuous run; padding between
// colours would shift all the later ones.
static_assert(sizeof(ValueAddedTrackPolyLine::Color) == 4 * sizeof(float), "colours are read as 4 floats a point");
std::atomic<double> g_defaultStrokeWidth{4.0};
} // namespace

TrackPolyline::TrackPolyline(std::vector<MapPoint> points, QObject *parent)
    : KRArrowPolyline(std::move(points), parent), m_lineStrokeWidth(g_defaultStrokeWidth)
{
}

TrackPolyline::~TrackPolyline()
{
    // The scheduled callback captures this, so it must not outlive the line. An id of 0 means
    // nothing is pending.
    if (m_expiry)
        platform::RunLoop::main().cancel(m_expiry);
}

TrackPolyline *TrackPolyline::polylineWithPoints(const std::vector<MapPoint> &points)
{
    return new TrackPolyline(points);
}

TrackPolyline *TrackPolyline::polylineWithCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates)
{
    return new TrackPolyline(mapPointsForCoordinates(coordinates));
}

double TrackPolyline::defaultPolylineStrokeWidth()
{
    return g_defaultStrokeWidth;
}

void TrackPolyline::setDefaultPolylineStrokeWidth(double width)
{
    g_defaultStrokeWidth = width;
}

void TrackPolyline::setExpireDate(const std::optional<QDateTime> &date)
{
    // The old timer goes first, whatever the new date is, so that at most one is pending.
    if (m_expiry) {
        platform::RunLoop::main().cancel(m_expiry);
        m_expiry = 0;
    }
    m_expireDate = date;
    if (!date || !date->isValid())
        return;
    // Milliseconds become seconds, 1500 giving 1.5. A date already past stays readable in
    // expireDate, but schedules nothing and emits nothing.
    const double seconds = double(platform::Clock::now().msecsTo(*date)) / 1000.0;
    if (seconds > 0)
        m_expiry = platform::RunLoop::main().schedule(seconds, [this] { timelinessTrackPolylineTimeout(); },
                                                      platform::RunLoopMode::Common, this);
}

void TrackPolyline::timelinessTrackPolylineTimeout()
{
    // The timer is spent, so its id is dropped before the signal; a slot may then set a new date
    // without its being wiped here.
    m_expiry = 0;
    m_expireDate.reset();
    emit trackLineExpired(m_trackIdentifier);
}

std::shared_ptr<KRArrowPolylineRender> TrackPolyline::rememberedRenderer() const
{
    // The line holds the renderer weakly and so does not keep it alive. One remembered at
    // generation 0 is refused once rewritePoints has moved the count on, even if a map still holds
    // it.
    return m_rendererGeneration == pointsGeneration() ? m_renderer.lock() : nullptr;
}

void TrackPolyline::rememberRenderer(const std::shared_ptr<KRArrowPolylineRender> &renderer)
{
    m_renderer = renderer;
    m_rendererGeneration = pointsGeneration();
}

std::shared_ptr<platform::OverlayRenderer> TrackPolyline::renderer()
{
    if (auto kept = rememberedRenderer())
        return kept;
    auto made = std::make_shared<KRArrowPolylineRender>(this);
    // Colour and width are handed over only at creation; setting them on the line later does not
    // alter a kept renderer.
    made->setStrokeColor(m_lineColor.value_or(QColor(Qt::red)));
    made->setLineWidth(m_lineStrokeWidth);
    rememberRenderer(made);
    return made;
}

ValueAddedTrackPolyLine::ValueAddedTrackPolyLine(std::vector<MapPoint> points, QObject *parent)
    : TrackPolyline(std::move(points), parent)
{
    setDefaultColors();
}

ValueAddedTrackPolyLine::~ValueAddedTrackPolyLine() = default;

ValueAddedTrackPolyLine *ValueAddedTrackPolyLine::polylineWithPoints(const std::vector<MapPoint> &points,
                                                                     const std::vector<float> &values)
{
    auto *line = new ValueAddedTrackPolyLine(points);
    // The values must be in place before the references are derived from them. If they were
    // refused, the references stay 0 and no point colours are made.
    line->setPointsValue(values);
    line->setDefaultColors();
    line->setDefaultRefrenceValues();
    return line;
}

ValueAddedTrackPolyLine *
ValueAddedTrackPolyLine::polylineWithCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates,
                                                 const std::vector<float> &values)
{
    return polylineWithPoints(mapPointsForCoordinates(coordinates), values);
}

void ValueAddedTrackPolyLine::setPointsValue(const std::optional<std::vector<float>> &values)
{
    // Cleared first, so a list that is too short also removes the earlier values. Surplus is cut:
    // 12 values for 10 points keep the first 10.
    m_values.reset();
    // Exactly one value per point is read; a shorter list would be read past its end.
    if (values && qsizetype(values->size()) >= pointCount())
        m_values = std::vector<float>(values->begin(), values->begin() + pointCount());
}

void ValueAddedTrackPolyLine::setDefaultColors()
{
    m_minColor = QColor(Qt::green);
    m_midColor = QColor(Qt::yellow);
    m_maxColor = QColor(Qt::red);
}

void ValueAddedTrackPolyLine::setDefaultRefrenceValues()
{
    if (!m_values || m_values->empty())
        return;
    const auto [smallest, largest] = std::minmax_element(m_values->begin(), m_values->end());
    m_minRefValue = *smallest;
    m_maxRefValue = *largest;
    // Values 2, 9 and 10 give references 2, 6 and 10: the middle is halfway between the extremes,
    // not the average. If all values are equal, the three coincide and the line gets no point
    // colours.
    m_midRefValue = (m_minRefValue + m_maxRefValue) / 2;
}

void ValueAddedTrackPolyLine::setMinValueColor(const QColor &minColor, const QColor &midColor, const QColor &maxColor)
{
    m_minColor = minColor;
    m_midColor = midColor;
    m_maxColor = maxColor;
}

// Nothing is checked here; the blend expects the three in rising order.
void ValueAddedTrackPolyLine::setMinValueReference(float minValue, float midValue, float maxValue)
{
    m_minRefValue = minValue;
    m_midRefValue = midValue;
    m_maxRefValue = maxValue;
}

ValueAddedTrackPolyLine::Color ValueAddedTrackPolyLine::colorCompnetFromColor(const QColor &color)
{
    if (!color.isValid())
        return {0, 0, 0, 0};
    const QColor rgb = color.toRgb();
    return {float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), float(rgb.alphaF())};
}

bool ValueAddedTrackPolyLine::createColorValuesToBuffer(float *buffer) const
{
    // The upper blend divides by maximum minus middle, so references that nearly coincide are
    // refused. The buffer needs room for 4 floats per stored value.
    if (!buffer || !m_values || std::abs(m_midRefValue - m_maxRefValue) < 1e-7f)
        return false;
    const Color low = colorCompnetFromColor(m_minColor);
    const Color mid = colorCompnetFromColor(m_midColor);
    const Color high = colorCompnetFromColor(m_maxColor);
    const float minValue = m_minRefValue, midValue = m_midRefValue, maxValue = m_maxRefValue;
    for (size_t i = 0; i < m_values->size(); ++i) {
        const float v = (*m_values)[i];
        float *out = buffer + 4 * i;
        for (int c = 0; c < 4; ++c) {
            // The order of the tests guards the first division: a value above the minimum and not
            // above the middle proves that the two differ. With references 2, 6, 10 and the
            // default colours, 4 is halfway from green to yellow, (0.5, 1, 0), and 8 halfway from
            // yellow to red, (1, 0.5, 0). NaN fails every test and takes the maximum colour.
            if (v <= minValue)
                out[c] = low[size_t(c)];
            else if (v <= midValue)
                out[c] = low[size_t(c)] + (mid[size_t(c)] - low[size_t(c)]) * (v - minValue) / (midValue - minValue);
            else if (v < maxValue)
                out[c] = mid[size_t(c)] + (high[size_t(c)] - mid[size_t(c)]) * (v - midValue) / (maxValue - midValue);
            else
                out[c] = high[size_t(c)];
        }
    }
    return true;
}

std::vector<ValueAddedTrackPolyLine::Color> ValueAddedTrackPolyLine::pointColors(bool *made) const
{
    std::vector<Color> colors(m_values ? m_values->size() : 0);
    *made = !colors.empty() && createColorValuesToBuffer(colors.front().data());
    // On failure the zero-filled entries are dropped, so they cannot pass for transparent colours.
    if (!*made)
        colors.clear();
    return colors;
}

std::shared_ptr<platform::OverlayRenderer> ValueAddedTrackPolyLine::renderer()
{
    if (auto kept = rememberedRenderer())
        return kept;
    bool made = false;
    const std::vector<Color> colors = pointColors(&made);
    auto renderer = std::make_shared<KRArrowPolylineRender>(this, made ? colors.data() : nullptr,
                                                            made ? pointCount() : 0);
    // The middle colour is the stroke colour here; lineColor plays no part in this kind of line.
    renderer->setStrokeColor(m_midColor);
    renderer->setLineWidth(lineStrokeWidth());
    renderer->setSmoothColorJoin(true);
    rememberRenderer(renderer);
    return renderer;
}

void ValueAddedTrackPolyLine::refreshPolyLine()
{
    // With no usable renderer there is nothing to update, as the next renderer() call starts from
    // the current values.
    const auto renderer = rememberedRenderer();
    if (!renderer)
        return;
    bool made = false;
    const std::vector<Color> colors = pointColors(&made);
    renderer->setPointsColors(made ? colors.data() : nullptr, made ? qsizetype(colors.size()) : 0);
    // Asked for after the colours are handed over, so that the redraw finds the new ones.
    renderer->setNeedsDisplay();
}
