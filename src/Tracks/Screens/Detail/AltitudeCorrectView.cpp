/*
 * Draws the altitude curve of a track and, once a correction is supplied, the corrected curve on
 * the same chart. Segments are turned into chart points, wrapped in a line and added to the chart,
 * and the two resulting lines are remembered. When the chart reports a touch, each reported line
 * is matched against the remembered first line to pick the label that shows its altitude, and is
 * then passed on to the owner's callback. The original track has to be set before the corrected
 * one is added, because setting a new track empties the chart.
 */
#include "Tracks/Screens/Detail/AltitudeCorrectView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/QXLineChartView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QString colourStyle(const QColor &colour)
{
    return QStringLiteral("color: %1; background: transparent; border: none;").arg(colour.name());
}

} // namespace

AltitudeCorrectView::AltitudeCorrectView(QWidget *parent) : SlideUpChartPanel(0, parent)
{
    setup();
}

// The child widgets must exist before setTrackData runs, since it draws into m_chartView straight
// away; hence setup comes first.
AltitudeCorrectView::AltitudeCorrectView(double height, const TrackSegmentList &segments, TouchBlock touchBlock, QWidget *parent)
    : SlideUpChartPanel(height, parent)
{
    setup();
    m_height = height;
    setTrackData(segments);
    m_touchBlock = std::move(touchBlock);
}

AltitudeCorrectView::~AltitudeCorrectView() = default;

void AltitudeCorrectView::setup()
{
    platform::setBackgroundColor(this, Qt::white);
    m_chartView = new QXLineChartView(this);
    // The callback is stored inside the chart, so it holds a guarded pointer and does nothing once
    // this panel is gone.
    QPointer<AltitudeCorrectView> self(this);
    m_chartView->setDidSelectValue([self](const QList<ChartLinePtr> &lines) {
        if (!self)
            return;
        for (const ChartLinePtr &line : lines)
            self->handleTouchLine(line);
    });
    auto button = [this](const char *title, const QColor &colour) {
        auto *b = new QPushButton(KRLocalizedString(QString::fromUtf8(title)), this);
        QFont font = b->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Title));
        b->setFont(font);
        b->setStyleSheet(colourStyle(colour));
        // A legend, not a control.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_beforeButton = button("纠偏前", kBeforeColor);
    m_afterButton = button("纠偏后", kAfterColor);
    auto label = [this](const QColor &colour) {
        auto *l = new QLabel(this);
        QFont font = l->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        l->setFont(font);
        l->setStyleSheet(colourStyle(colour));
        return l;
    };
    m_beforeLabel = label(kBeforeColor);
    m_afterLabel = label(kAfterColor);
}

// Compares buffer addresses and sizes, not the points themselves, so the cost depends on the
// number of segments and not on their length. Equal points held in two separate buffers count as
// different, which only costs a redraw.
bool AltitudeCorrectView::sameSegments(const TrackSegmentList &a, const TrackSegmentList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // A segment is a value sharing its bytes: the same segment holds the same buffer.
        if (a.at(i).pointsData().constData() != b.at(i).pointsData().constData()
            || a.at(i).pointsData().size() != b.at(i).pointsData().size())
            return false;
    }
    return true;
}

void AltitudeCorrectView::setTrackData(const TrackSegmentList &segments)
{
    // Setting the same track again keeps the chart as it is, including a corrected curve already
    // added. An empty stored list never counts as the same, so the first call always goes through.
    if (!m_trackData.isEmpty() && sameSegments(m_trackData, segments))
        return;
    m_trackData = segments;
    // This removes the corrected curve as well, so it has to be added again after a change of
    // track.
    m_chartView->removeAllLines();
    m_beforeLine = drawAltituleLineWithTrackSegments(segments, kBeforeColor);
}

void AltitudeCorrectView::addCorrectAltitudeWithTrackSegments(const TrackSegmentList &segments)
{
    m_afterLine = drawAltituleLineWithTrackSegments(segments, kAfterColor);
}

ChartLinePtr AltitudeCorrectView::drawAltituleLineWithTrackSegments(const TrackSegmentList &segments, const QColor &lineColor)
{
    const std::vector<ChartPointRecord> run = chartPointsFromSegments(segments);
    // A curve needs at least two points. With fewer, nothing is added to the chart and the caller
    // stores null as its line.
    if (run.size() < 2)
        return nullptr;
    auto line = std::make_shared<ChartLine>(run.data(), run.size());
    line->setMode(ChartLine::ModeAltitude);
    line->setAltitudeColor(lineColor);
    m_chartView->addOneline(line);
    return line;
}

// Runs once for each line the chart reports. A line without a selection clears both readouts;
// otherwise an altitude of 1234.56 reads "1234.6m" in the label of its own curve, and a line other
// than m_beforeLine writes to the second label.
void AltitudeCorrectView::handleTouchLine(const ChartLinePtr &line)
{
    if (!line)
        return;
    if (!line->hasSelection()) {
        m_beforeLabel->clear();
        m_afterLabel->clear();
    } else if (line->mode() == ChartLine::ModeAltitude) {
        const QString text = QString::asprintf("%.1fm", line->pointAtIndex(quint64(line->selectIndex())).point.altitude);
        (line == m_beforeLine ? m_beforeLabel : m_afterLabel)->setText(text);
    }
    // The owner is told about cleared selections too, so it has to check hasSelection before using
    // the index.
    if (m_touchBlock)
        m_touchBlock(line);
}

// Index 0 plots against time and 1 against distance; other values leave the chart style alone.
void AltitudeCorrectView::timeControlValueChanged(int index)
{
    if (index == 0)
        m_chartView->setChartStyle(QXLineChartView::StyleTime);
    else if (index == 1)
        m_chartView->setChartStyle(QXLineChartView::StyleDistance);
}

void AltitudeCorrectView::reloadSubView()
{
    // An empty chart gives a null first line, which turns both legend titles grey.
    const ChartLinePtr first = m_chartView->lines().isEmpty() ? nullptr : m_chartView->lines().first();
    const QColor grey = Palette::color(PaletteRole::Divider);
    m_beforeButton->setStyleSheet(colourStyle(first && first->mode() == ChartLine::ModeSpeed ? kBeforeColor : grey));
    m_afterButton->setStyleSheet(colourStyle(first && first->mode() == ChartLine::ModeAltitude ? kAfterColor : grey));
    updateGeometry();
    m_chartView->refreshView();
}

void AltitudeCorrectView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int W = width(), H = height();
    // Each title and readout pair takes 55 + 6 + 80 = 141 pixels, so two pairs take 282 and the
    // rest is split into three equal gaps. At a width of 375 the gap is 31: the titles start at 31
    // and 203, the readouts at 92 and 264, and 31 pixels remain on the right.
    const int a = (W - 282) / 3;
    m_beforeButton->setGeometry(a, 2, 55, 36);
    m_beforeLabel->setGeometry(a + 61, 2, 80, 36);
    m_afterButton->setGeometry(2 * a + 141, 2, 55, 36);
    m_afterLabel->setGeometry(2 * a + 202, 2, 80, 36);
    // The legend keeps the top 40 pixels; the clamp avoids a negative chart height while the panel
    // is shorter than that.
    m_chartView->setGeometry(0, 40, W, std::max(0, H - 40));
}

