/*
 * Draws a scrolling bar chart and keeps its offset, its selected bar and its target line in step
 * with the shared sport state. Drags and period switches both end in moveToOffset(), which clamps
 * the offset, derives the selection from it and tells the summary and the date delegate. The
 * selection is remembered per period, so switching back returns to the same bar. Period and metric
 * are read from SportControlState at each use, so that state must be updated before the chart is
 * told of a change. setTarget() has to run before setDashPosition(), which reads the maxima it
 * computes.
 */
#include "Sport/Screens/SportChartView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Screens/SportStyle.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportControlState.h"
#include "Sport/Services/SportNotes.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QMouseEvent>
#include <algorithm>
#include <QPainter>

#include <cmath>

namespace {

const QColor kChartGreen = Palette::color(PaletteRole::Brand);
const QColor kTargetGreen = SportStyle::targetLine();
const char *const kMetricKeys[] = {"totalMileage", "caloriesExhausted", "stepCount"};
// Indexed by period: a daily target is multiplied by 1, 7 or 30, so every month counts as 30 days.
constexpr double kTargetFactor[] = {1, 7, 30};

qint64 nearest(double value)
{
    return qint64(std::lround(value)); // halves away from zero
}

} // namespace

SportChartView::SportChartView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_cellFullHeight = frame.height();
    m_minOffset = frame.width() / double(kVisibleBars);
    // The collection view starts at its left inset of six bars.
    m_offsetX = -6 * m_minOffset;
    // This counts on the offset of minus six bars set just above, and the targets must be read
    // before setTarget() scales them.
    loadCollectionViewOffset();
    readTargets();
    setTarget();
    setDashPosition();
    QPointer<SportChartView> self(this);
    m_observers.observe<SportTargetChangeNote>([self](const SportTargetChangeNote &note) {
        if (!self)
            return;
        // The distance target is multiplied by 1000 to match the metres used for the bars, as in
        // readTargets(): "5" becomes 5000.
        self->m_targetOneDay[0] = note.targetMileage.toFloat() * 1000;
        self->m_targetOneDay[1] = note.targetKcal.toFloat();
        self->m_targetOneDay[2] = note.targetStep.toFloat();
        self->setTarget();
        self->setDashPosition();
        self->chartViewReloadData();
    });
    m_observers.observeForNotification(DragDownViewClick, nullptr, [self](const void *) {
        if (!self)
            return;
        self->setTarget();
        self->setDashPosition();
    });
    const int current = SportControlState::shareSportControlState().currentType();
    m_lastSel = current >= 0 && current <= 2 ? current : 0;
    // The opening period already has its newest bar selected by loadCollectionViewOffset(), so a
    // later switch back to it restores the remembered bar instead of jumping to the newest.
    if (current >= 0 && current <= 2)
        m_firstClick[current] = false;
}

SportChartView::~SportChartView()
{
    m_observers.unobserveForAllNotifications();
}

// Being shared, it can hold the index left by another chart or another period; moveToOffset()
// therefore takes periodChanged to post its notes even when the index is equal.
qint64 &SportChartView::lastSnapIndex()
{
    static qint64 last = 0;
    return last;
}

// Translates the chart's period into the stores' unit kind. Period 0 and any value out of range
// both give kind 2.
int SportChartView::unitKindOf(int period)
{
    return period == 1 ? 0 : period == 2 ? 3 : 2;
}

// Gives kNSNotFound when there is no store, so callers must test for it before using the result in
// arithmetic.
qint64 SportChartView::earliestOf(int period)
{
    auto store = TrackDataManager::manager();
    return store ? store->earlistSportsUnitValueOfType(unitKindOf(period)) : TrackDataManager::kNSNotFound;
}

void SportChartView::readTargets()
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    m_targetOneDay[0] = defaults.stringForKey(QStringLiteral("targetMileage")).toFloat() * 1000;
    m_targetOneDay[1] = defaults.stringForKey(QStringLiteral("targetKcal")).toFloat();
    m_targetOneDay[2] = defaults.stringForKey(QStringLiteral("targetStep")).toFloat();
}

qint64 SportChartView::getAllDataArray() const
{
    auto store = TrackDataManager::manager();
    const int period = SportControlState::shareSportControlState().currentType();
    return store ? qint64(store->numberOfSportsUnitByType(unitKindOf(period), platform::Clock::now())) : 0;
}

// Six bars lie left of the centre one, so the selected bar is the offset in bars plus six: offset
// -6 selects bar 0, offset 14 selects bar 20.
qint64 SportChartView::centreBar(double x) const
{
    return m_minOffset > 0 ? nearest((x + 6 * m_minOffset) / m_minOffset) : 0;
}

qint64 SportChartView::snapIndex(double x)
{
    const double a = std::fabs(x);
    qint64 s = m_minOffset > 0 ? qint64(a / m_minOffset) : 0;
    if (a - s * m_minOffset > m_minOffset / 2)
        ++s;
    return x < 0 ? -s : s;
}

void SportChartView::loadCollectionViewOffset()
{
    const int period = SportControlState::shareSportControlState().currentType();
    const qint64 earliest = earliestOf(period);
    const qint64 now = DateUtility::unitIndexSince2010WithType(platform::Clock::now(), unitKindOf(period));
    m_whitchSelSwitch = earliest == TrackDataManager::kNSNotFound ? 0 : now - earliest;
    // With the offset still at minus six bars, r is -6 and the newest bar lands in the centre. For
    // an earliest unit of 100 and a current one of 120, the selection is 20 and the offset 14
    // bars.
    const qint64 r = m_minOffset > 0 ? nearest(m_offsetX / m_minOffset) : 0;
    m_offsetX = (m_whitchSelSwitch + r) * m_minOffset;
    if (period >= 0 && period <= 2)
        m_selectNum[period] = m_whitchSelSwitch;
    update();
}

void SportChartView::refreshInitCurrentDate()
{
    const int period = SportControlState::shareSportControlState().currentType();
    if (refreshDateViewDelegate)
        refreshDateViewDelegate->refreshCurrentDate(earliestOf(period) + m_whitchSelSwitch);
}

std::optional<QVariantMap> SportChartView::sumSportInfo(const std::optional<QVariantMap> &sport,
                                                        const std::optional<QVariantMap> &step)
{
    if (!sport)
        return step;
    if (!step)
        return sport;
    // Starting from the step map keeps its other entries; only the three metrics are added up, and
    // one missing on either side counts as 0.
    QVariantMap sum = *step;
    for (const char *key : kMetricKeys) {
        const QString name = QString::fromLatin1(key);
        sum.insert(name, sport->value(name).toDouble() + step->value(name).toDouble());
    }
    return sum;
}

std::optional<QVariantMap> SportChartView::getCurrentDataDictionaryWith(qint64 bar)
{
    const int period = SportControlState::shareSportControlState().currentType();
    const int kind = unitKindOf(period);
    const qint64 earliest = earliestOf(period);
    auto tracks = TrackDataManager::manager();
    auto steps = QXStepDataManager::manager();
    if (earliest == TrackDataManager::kNSNotFound || !tracks || !steps)
        return std::nullopt;
    // The track store takes the unit itself, the step store its distance back from now. With
    // earliest 100, bar 15 and now 120, they are asked for unit 115 and offset 5.
    const qint64 u = earliest + bar;
    const qint64 now = DateUtility::unitIndexSince2010WithType(platform::Clock::now(), kind);
    std::optional<QVariantMap> sport;
    const std::optional<QVariantMap> step = steps->stepInfoSumValueOffset(now - u, kind);
    // Sport records that hold steps and ended after the step store began are counted there.
    if (const QXStepObjectPtr first = steps->firstStepInfo(); first && first->endTime().isValid())
        sport = tracks->sportsMilesAndCaloriesSumValueOfValue(quint64(u), kind, first->endTime().addSecs(-100));
    else
        sport = tracks->sportsMilesAndCaloriesSumValueOfValue(quint64(u), kind);
    return sumSportInfo(sport, step);
}

double SportChartView::barHeight(double value, double maximum, double cellHeight)
{
    // The fraction is cut off, so 0.9 draws no bar, and a value that is not finite becomes 0
    // before the cast. Any other value gets 3 extra pixels to stay visible: 5000 of 10000 in a
    // cell of 200 gives 95 + 3 = 98.
    const qint64 v = std::isfinite(value) ? qint64(value) : 0;
    double h = maximum != 0 ? (cellHeight - 10) * double(v) / maximum : 0;
    if (v != 0)
        h += 3;
    return h;
}

double SportChartView::standardMax(int metric) const
{
    return metric >= 0 && metric <= 2 ? m_standardMax[metric] : 0;
}

double SportChartView::periodTarget(int metric) const
{
    return metric >= 0 && metric <= 2 ? m_target[metric] : 0;
}

void SportChartView::setTarget()
{
    const SportControlState &state = SportControlState::shareSportControlState();
    const int period = state.currentType();
    const double factor = period >= 0 && period <= 2 ? kTargetFactor[period] : 1;
    const double maxima[] = {state.maxMileageInData(), state.maxKcalInData(), state.maxStepInData()};
    for (int metric = 0; metric < 3; ++metric) {
        m_target[metric] = m_targetOneDay[metric] * factor;
        // The scale ends at the larger of the data's maximum and the target, so the target line
        // always fits. A daily 5000 m is 35000 for a week, which wins over a data maximum of
        // 20000.
        m_standardMax[metric] = maxima[metric] > m_target[metric] ? maxima[metric] : m_target[metric];
    }
    refreshScaleValue();
}

QString SportChartView::getValueWithKValue(double value)
{
    if (value >= 10000)
        return formatText(QStringLiteral("%.1fw"), {value / 10000});
    return formatText(QStringLiteral("%.0f"), {value});
}

void SportChartView::refreshScaleValue()
{
    const qint64 metric = SportControlState::shareSportControlState().mileageOrKcal();
    // Distance is held in metres but labelled in thousands of them: 40000 gives the labels 40, 30,
    // 20 and 10 from top to bottom.
    const double M = metric == 0 ? m_standardMax[0] / 1000 : metric == 1 ? m_standardMax[1] : m_standardMax[2];
    const double parts[] = {1, 0.75, 0.5, 0.25};
    for (int i = 0; i < 4; ++i)
        m_scaleTexts[i] = getValueWithKValue(M * parts[i]);
    update();
}

void SportChartView::setDashPosition()
{
    const qint64 metric = std::clamp<qint64>(SportControlState::shareSportControlState().mileageOrKcal(), 0, 2);
    // Uses the scale of the ticks, with the maximum at y = 10 and zero at the bottom. Half the
    // maximum in a height of 200 gives 200 - 0.5 * 190 = 105, level with the third tick; without a
    // target the line lies on the bottom edge.
    const double T = m_target[metric], M = m_standardMax[metric], H = m_cellFullHeight;
    if (T == 0)
        m_targetLineY = H;
    else if (T >= M)
        m_targetLineY = 10;
    else if (M != 0)
        m_targetLineY = H - (T / M) * (H - 10);
    update();
}

void SportChartView::chartViewReloadData()
{
    update();
}

void SportChartView::updateSelection(double x)
{
    const int period = SportControlState::shareSportControlState().currentType();
    m_whitchSelSwitch = centreBar(x);
    if (period >= 0 && period <= 2)
        m_selectNum[period] = m_whitchSelSwitch;
}

double SportChartView::minimumOffsetX() const
{
    return -6 * m_minOffset;
}

double SportChartView::maximumOffsetX() const
{
    // The insets of six bars let the first and the newest bar reach the centre, no further.
    return std::max(minimumOffsetX(), double(getAllDataArray() - 7) * m_minOffset);
}

void SportChartView::setContentOffsetX(double x)
{
    moveToOffset(x, false);
}

void SportChartView::moveToOffset(double x, bool periodChanged)
{
    x = std::clamp(x, minimumOffsetX(), maximumOffsetX());
    m_offsetX = x;
    const qint64 s = snapIndex(x);
    // The selection is updated before the notes go out, because ChartViewScrollNote carries it.
    updateSelection(x);
    if (s != lastSnapIndex() || periodChanged) {
        // Bar s + 6 is the one in the centre, so the notes are posted only when that bar exists.
        if (-6 <= s && s + 6 < getAllDataArray()) {
            platform::NotificationCenter::defaultCenter().post(ChartViewScrollNote{m_whitchSelSwitch});
            platform::NotificationCenter::defaultCenter().post(kRefreshSelectCellNote);
        }
        lastSnapIndex() = s;
    }
    const int period = SportControlState::shareSportControlState().currentType();
    if (refreshDateViewDelegate)
        refreshDateViewDelegate->refreshCurrentDate(earliestOf(period) + m_whitchSelSwitch);
    update();
}

// The snapped offset decides the final selection: released at 2.5 bars, centreBar() first gives 9,
// then the chart settles at offset 2 and selects bar 8.
void SportChartView::scrollEnded()
{
    updateSelection(m_offsetX);
    setContentOffsetX(snapIndex(m_offsetX) * m_minOffset);
}

void SportChartView::cusSegBtnCLick(qint32 period)
{
    // The bar being left is stored under m_lastSel, not under the shared state's period, which may
    // already be the new one.
    if (m_lastSel >= 0 && m_lastSel <= 2) {
        m_whitchSelSwitch = centreBar(m_offsetX);
        m_selectNum[m_lastSel] = m_whitchSelSwitch;
    }
    if (period >= 0 && period <= 2) {
        const qint64 earliest = earliestOf(period);
        // The first visit to a period selects the current unit; later visits return to the stored
        // bar.
        if (m_firstClick[period]) {
            m_firstClick[period] = false;
            const qint64 now = DateUtility::unitIndexSince2010WithType(platform::Clock::now(), unitKindOf(period));
            m_selectNum[period] = earliest == TrackDataManager::kNSNotFound ? 0 : now - earliest;
        }
        m_whitchSelSwitch = m_selectNum[period];
        // Centred through the path of a drag, which tells the summary and the date label.
        moveToOffset((m_whitchSelSwitch - 6) * m_minOffset, true);
        m_lastSel = period;
    }
    setTarget();
    setDashPosition();
    platform::NotificationCenter::defaultCenter().post(kRefreshAllViewNote);
    update();
}

// The metric is not taken from the argument: the repaint reads it from the shared state.
void SportChartView::dragDownViewClickWith(qint64)
{
    if (m_lastSel >= 0 && m_lastSel <= 2) {
        m_whitchSelSwitch = centreBar(m_offsetX);
        m_selectNum[m_lastSel] = m_whitchSelSwitch;
    }
    chartViewReloadData();
}

void SportChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double H = m_cellFullHeight, w = m_minOffset;
    const qint64 metric = std::clamp<qint64>(SportControlState::shareSportControlState().mileageOrKcal(), 0, 2);
    const qint64 bars = getAllDataArray();
    // Content x of bar i is i * w; the view shows [offset, offset + width).
    const qint64 first = std::max<qint64>(0, qint64(std::floor(m_offsetX / w)));
    const qint64 last = std::min<qint64>(bars - 1, qint64(std::ceil((m_offsetX + width()) / w)));
    for (qint64 i = first; i <= last; ++i) {
        // Both stores are queried for every bar in view at each repaint, so this lookup has to
        // stay cheap. A unit without data has height 0 and draws nothing.
        const auto entry = getCurrentDataDictionaryWith(i);
        const double value = entry ? entry->value(QString::fromLatin1(kMetricKeys[metric])).toDouble() : 0;
        const double h = barHeight(value, m_standardMax[metric], H);
        QColor colour = kChartGreen;
        colour.setAlphaF(i == m_whitchSelSwitch ? 0.8 : 0.4);
        p.fillRect(QRectF(i * w - m_offsetX + 2, H - 3 - h, w - 4, h), colour);
    }
    QColor tick = kChartGreen;
    QFont font = p.font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Tiny));
    p.setFont(font);
    for (int i = 0; i < 4; ++i) {
        const double y = 10 + i * (H - 10) / 4;
        p.setPen(QPen(tick, 1));
        p.drawLine(QPointF(0, y), QPointF(8, y));
        tick.setAlphaF(0.5);
        p.setPen(tick);
        p.drawText(QRectF(10, y - 10, 80, 10), Qt::AlignLeft | Qt::AlignVCenter, m_scaleTexts[i]);
        tick.setAlphaF(1);
    }
    QPen dash(kTargetGreen, 1);
    dash.setDashPattern({7, 5});
    p.setPen(dash);
    p.drawLine(QPointF(0, m_targetLineY), QPointF(width(), m_targetLineY));
}

void SportChartView::mousePressEvent(QMouseEvent *event)
{
    m_dragX = int(event->position().x());
}

void SportChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragX)
        return;
    const int x = int(event->position().x());
    // Dragging right lowers the offset and brings in older bars. Each move is measured from the
    // last one and added to the clamped offset, so turning back at either end takes effect at
    // once.
    setContentOffsetX(m_offsetX - (x - *m_dragX));
    m_dragX = x;
}

void SportChartView::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_dragX)
        return;
    m_dragX.reset();
    scrollEnded();
}
