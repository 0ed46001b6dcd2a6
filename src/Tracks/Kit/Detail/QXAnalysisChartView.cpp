/*
 * Builds the speed and altitude chart of a track and the panel of buttons around it. setTrackData
 * flattens the segments into one run of points with running distances and feeds two lines to the
 * chart view. Two independent settings exist: the line buttons show or hide each curve, while the
 * render buttons choose the mode, 0 for none, 1 for speed and 2 for altitude. setMode is the
 * single way to change that mode; it stores it in the user defaults, reloads the chart and tells
 * modeObserver. Touches pass through handleTouchLine, which fills the readouts and then calls the
 * owner's block.
 */
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/ViewUtilities.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

// Joins the segments into one run and adds up the distance from point to point. Steps of 100 m and
// 50 m give distances 0, 100 and 150. The step between two segments counts too, because the
// previous point is simply the last one in the run. timeAllowed may be null.
std::vector<ChartPointRecord> chartPointsFromSegments(const TrackSegmentList &segments, bool *timeAllowed)
{
    std::vector<ChartPointRecord> run;
    quint64 total = 0;
    for (const TrackSegment &segment : segments)
        total += segment.pointCount();
    run.reserve(total);
    bool allowed = true;
    double carried = 0;
    bool first = true;
    for (const TrackSegment &segment : segments) {
        const TrackPointsSegment points = segment.pointsSegment();
        for (qint32 i = 0; i < points.count; ++i) {
            const TrackPointRecord &p = points[i];
            if (first)
                carried = p.time;
            // Times may repeat but not go back: 10, 20, 20 passes, while 10, 20, 15 fails at 15.
            // Once failed, the result stays false for the rest of the run.
            if (!allowed || carried > p.time)
                allowed = false;
            else
                carried = p.time;
            ChartPointRecord record;
            record.point = p;
            if (!run.empty())
                record.distance = run.back().distance + float(geoDistanceBetweenPoints(run.back().point, p, true));
            run.push_back(record);
            first = false;
        }
    }
    // Still zero when there are no points or when they all carry time zero, so there is no time
    // axis to draw.
    if (carried == 0)
        allowed = false;
    if (timeAllowed)
        *timeAllowed = allowed;
    return run;
}

// Portrait is the starting look: the readouts and the distance/time switch are created hidden and
// appear when the panel turns sideways.
QXAnalysisChartView::QXAnalysisChartView(QWidget *parent) : SlideUpChartPanel(160, parent)
{
    platform::setBackgroundColor(this, Qt::white);
    m_chartView = new QXLineChartView(this);
    QPointer<QXAnalysisChartView> self(this);
    // Only the first reported line is used; its point record carries both speed and altitude, so
    // one is enough for both readouts.
    m_chartView->setDidSelectValue([self](const QList<ChartLinePtr> &lines) {
        if (self && !lines.isEmpty())
            self->handleTouchLine(lines.first());
    });
    m_speedButton = makeButton(KRLocalizedString(QStringLiteral("速度")), kSpeedColor);
    connect(m_speedButton, &QPushButton::clicked, this, &QXAnalysisChartView::speedButtonDidPressed);
    // setChecked does not emit clicked, so this sets the starting state without running the
    // handler.
    m_speedButton->setChecked(true);
    m_speedRenderButton = makeButton(KRLocalizedString(QStringLiteral("渲染")), kSpeedColor);
    connect(m_speedRenderButton, &QPushButton::clicked, this, &QXAnalysisChartView::speedRenderButtonDidPressed);
    m_altitudeButton = makeButton(KRLocalizedString(QStringLiteral("海拔")), kAltitudeColor);
    connect(m_altitudeButton, &QPushButton::clicked, this, &QXAnalysisChartView::altitudeButtonDidPressed);
    m_altitudeButton->setChecked(true);
    m_altitudeRenderButton = makeButton(KRLocalizedString(QStringLiteral("渲染")), kSpeedColor);
    connect(m_altitudeRenderButton, &QPushButton::clicked, this, &QXAnalysisChartView::altitudeRenderButtonDidPressed);

    m_orientationButton = new QPushButton(this);
    m_orientationButton->setFlat(true);
    m_orientationButton->setIcon(QPixmap::fromImage(Icons::image(IconId::TrackLandscape, 24)));
    m_orientationButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_orientationButton, &QPushButton::clicked, this, &QXAnalysisChartView::orientationButtonDidPressed);

    auto readout = [this](const QColor &color) {
        auto *label = new QLabel(this);
        QFont font = label->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
        label->hide();
        return label;
    };
    m_speedLabel = readout(kSpeedColor);
    m_altitudeLabel = readout(kAltitudeColor);

    m_timeControl = new platform::SegmentedControl({KRLocalizedString(QStringLiteral("距离")), KRLocalizedString(QStringLiteral("时间"))}, this);
    m_timeControl->setSelectedSegmentIndex(0);
    m_timeControl->setTintColor(Palette::color(PaletteRole::Brand));
    m_timeControl->hide();
    connect(m_timeControl, &platform::SegmentedControl::valueChanged, this, &QXAnalysisChartView::timeControlValueChanged);

    // A remembered mode of 0 leaves both render buttons unchecked and calls no handler.
    const quint64 remembered = defaultLineRenderMode();
    // As a tap would: the button toggles, then its handler runs.
    if (remembered == 2) {
        m_altitudeRenderButton->setChecked(true);
        altitudeRenderButtonDidPressed();
    } else if (remembered == 1) {
        m_speedRenderButton->setChecked(true);
        speedRenderButtonDidPressed();
    }
    layoutButtons();
}

QXAnalysisChartView::~QXAnalysisChartView() = default;

// Builds the panel without a parent. The track is set after the delegated constructor has restored
// the mode, so the lines load with that mode in place.
QXAnalysisChartView::QXAnalysisChartView(double height, const KorvaTrackDataPtr &trackData, TouchBlock touchBlock)
    : QXAnalysisChartView(nullptr)
{
    m_height = height;
    setTrackData(trackData);
    m_touchBlock = std::move(touchBlock);
}

QXAnalysisChartView *QXAnalysisChartView::showAnalysisViewInView(QWidget *view, double height,
                                                                 const KorvaTrackDataPtr &trackData, bool animate,
                                                                 TouchBlock touchBlock, std::function<void()> completion)
{
    auto *panel = new QXAnalysisChartView(view);
    panel->m_height = height;
    // Matters for a stored mode of 0, which the constructor does not apply. For 1 or 2 the mode
    // already matches and the call returns early.
    panel->setMode(defaultLineRenderMode());
    panel->setTrackData(trackData);
    panel->m_touchBlock = std::move(touchBlock);
    panel->showInView(view, false, animate, std::move(completion));
    return panel;
}

// Reads the string that setMode writes. Anything else, including no stored value, counts as speed.
quint64 QXAnalysisChartView::defaultLineRenderMode()
{
    const QString stored = platform::UserDefaults::standardUserDefaults().stringForKey(kChartLineModeSettingString);
    if (stored == QStringLiteral("ChartRenderingModeNone"))
        return 0;
    if (stored == QStringLiteral("ChartRenderingModeAltitude"))
        return 2;
    return 1;
}

QPushButton *QXAnalysisChartView::makeButton(const QString &title, const QColor &selectedColor)
{
    auto *button = new QPushButton(title, this);
    button->setCheckable(true);
    button->setFlat(true);
    QFont font = button->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    button->setFont(font);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(Icons::image(IconId::RadioOff, 24)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(Icons::image(IconId::RadioOn, 24)), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    // The first argument colours the checked state and the second the unchecked one, although %2
    // comes first in the text.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %2; }"
                                         "QPushButton:checked { color: %1; }")
                              .arg(selectedColor.name(), Palette::css(PaletteRole::Separator)));
    return button;
}

// Does nothing for an unchanged mode, so the observer hears real changes only. The render buttons
// are not touched here; their handlers keep them in step. A mode other than 0 or 2 is stored as
// speed.
void QXAnalysisChartView::setMode(quint64 mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    platform::UserDefaults::standardUserDefaults().setObject(
        mode == 0   ? QStringLiteral("ChartRenderingModeNone")
        : mode == 2 ? QStringLiteral("ChartRenderingModeAltitude")
                    : QStringLiteral("ChartRenderingModeSpeed"),
        kChartLineModeSettingString);
    // Without a track there is nothing to redraw; setTrackData ends with its own reload and picks
    // up the mode then.
    if (m_trackData)
        reloadLine();
    if (modeObserver)
        modeObserver(mode);
}

// Compares pointers, so handing over the same track object again does not reread points that
// changed inside it.
void QXAnalysisChartView::setTrackData(const KorvaTrackDataPtr &data)
{
    if (data == m_trackData)
        return;
    m_trackData = data;
    if (!data)
        return;
    quint64 n = 0;
    for (const TrackSegment &segment : data->trackSegments())
        n += segment.pointCount();
    if (n == 0)
        return;
    bool allowed = true;
    const std::vector<ChartPointRecord> run = chartPointsFromSegments(data->trackSegments(), &allowed);
    // Kept for timeControlValueChanged, which refuses the time axis when the points' times do not
    // allow it.
    m_canSetDetailTimeStyle = allowed;
    m_chartView->removeAllLines();
    // A curve needs at least two points; with one, the old lines are removed and none are added.
    if (run.size() > 1) {
        auto speed = std::make_shared<ChartLine>(run.data(), run.size());
        speed->setMode(ChartLine::ModeSpeed);
        // In m/s like the points; the chart turns both into km/h before comparing.
        speed->setMidValue(data->trackInfo() ? float(data->trackInfo()->avgSpeed()) : 0.f);
        auto altitude = std::make_shared<ChartLine>(run.data(), run.size());
        altitude->setMode(ChartLine::ModeAltitude);
        m_chartView->addOneline(speed);
        m_chartView->addOneline(altitude);
        // The new lines take over the present state of the buttons, so a curve the user had hidden
        // stays hidden with another track.
        m_chartView->setHiddenSpeedline(!m_speedButton->isChecked());
        m_chartView->setHiddenAltitudeLine(!m_altitudeButton->isChecked());
    }
    reloadLine();
}

// The mode is read when the block runs, not when it is posted, so several quick changes end on the
// latest one. The guarded pointer covers a panel destroyed in between.
void QXAnalysisChartView::reloadLine()
{
    QPointer<QXAnalysisChartView> self(this);
    platform::Dispatch::runOnMain([self] {
        if (self)
            self->m_chartView->setMode(self->m_mode);
    });
}

void QXAnalysisChartView::refreshLine()
{
    reloadLine();
    m_chartView->refreshView();
}

// The button has already flipped when clicked arrives, so isChecked is the new state. At most one
// render button stays on: checking speed while altitude is on unchecks altitude and goes from 2
// straight to 1, since setChecked does not run the other handler. Unchecking gives mode 0.
void QXAnalysisChartView::speedRenderButtonDidPressed()
{
    if (m_speedRenderButton->isChecked()) {
        m_altitudeRenderButton->setChecked(false);
        setMode(1);
    } else {
        setMode(0);
    }
}

void QXAnalysisChartView::altitudeRenderButtonDidPressed()
{
    if (m_altitudeRenderButton->isChecked()) {
        m_speedRenderButton->setChecked(false);
        setMode(2);
    } else {
        setMode(0);
    }
}

// Hides or shows the curve and its readout only; the render mode, and with it the colouring of the
// map line, stays as it was.
void QXAnalysisChartView::speedButtonDidPressed()
{
    refreshReadoutVisibility();
    m_chartView->setHiddenSpeedline(!m_speedButton->isChecked());
}

void QXAnalysisChartView::altitudeButtonDidPressed()
{
    refreshReadoutVisibility();
    m_chartView->setHiddenAltitudeLine(!m_altitudeButton->isChecked());
}

// A readout needs both a sideways panel and its curve switched on, so this must run after either
// of them changes.
void QXAnalysisChartView::refreshReadoutVisibility()
{
    const bool landscape = m_orientation != 1 && m_orientation != 2;
    m_speedLabel->setVisible(landscape && m_speedButton->isChecked());
    m_altitudeLabel->setVisible(landscape && m_altitudeButton->isChecked());
}

void QXAnalysisChartView::handleTouchLine(const ChartLinePtr &line)
{
    if (!line || !line->hasSelection()) {
        m_speedLabel->clear();
        m_altitudeLabel->clear();
    } else {
        const ChartPointRecord p = line->pointAtIndex(quint64(line->selectIndex()));
        // Speed is stored in m/s: 2.5 shows as 9.0km/h, and a negative value shows as 0.0km/h.
        m_speedLabel->setText(QString::asprintf("%.1fkm/h", std::max(p.point.speed * 3.6, 0.0)));
        m_altitudeLabel->setText(QString::asprintf("%.1fm", p.point.altitude));
    }
    // Called without a selection as well, because the owner needs that case to take its marker off
    // the map.
    if (m_touchBlock)
        m_touchBlock(line);
}

void QXAnalysisChartView::timeControlValueChanged(int index)
{
    if (index == 0) {
        m_chartView->setChartStyle(QXLineChartView::StyleDistance);
    } else if (index == 1) {
        if (m_canSetDetailTimeStyle) {
            m_chartView->setChartStyle(QXLineChartView::StyleTime);
        } else {
            // The chart keeps its distance style on this path, so the control is put back to match
            // before the message explains why.
            m_timeControl->setSelectedSegmentIndex(0);
            ViewProgress::showMessage(this, KRLocalizedString(QStringLiteral("本轨迹不支持按时间显示")));
        }
    }
}

void QXAnalysisChartView::setOrientation(qint64 o)
{
    // An unchanged orientation and the values 0, 2, 5 and 6 are ignored, which leaves the panel as
    // it last was. 3 and 4 are the sideways ones.
    if (o == m_orientation || o == 0 || o == 2 || o == 5 || o == 6)
        return;
    const bool landscape = o == 3 || o == 4;
    QWidget *parent = m_parentView ? m_parentView.data() : parentWidget();
    // Turned sideways the panel takes the whole window; this toolkit draws it unrotated.
    if (parent) {
        const QRect bounds = parent->rect();
        // Sideways fills the parent; otherwise the panel is a strip along the bottom. In a parent
        // 375 wide and 667 high with a height of 160 it starts at y 507.
        setGeometry(landscape ? bounds : QRect(bounds.x(), bounds.height() - int(m_height), bounds.width(), int(m_height)));
    }
    m_chartView->setShowDial(landscape);
    // Must be stored before the next call, which reads m_orientation to decide on the readouts.
    m_orientation = o;
    refreshReadoutVisibility();
    m_chartView->setChartContentInset(landscape ? QMarginsF(50, 30, 40, 30) : QMarginsF());
    m_timeControl->setVisible(landscape);
    raise();
    // Called directly as well, since a panel whose size did not change gets no resize event.
    layoutButtons();
}

// Both sideways values lead back to 1; from there the button always picks 3.
void QXAnalysisChartView::orientationButtonDidPressed()
{
    setOrientation(m_orientation == 3 || m_orientation == 4 ? 1 : 3);
}

void QXAnalysisChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void QXAnalysisChartView::layoutButtons()
{
    const int W = width(), H = height();
    m_speedButton->setGeometry(5, 2, 60, 36);
    m_speedRenderButton->setGeometry(75, 2, 60, 36);
    m_altitudeButton->setGeometry(145, 2, 60, 36);
    m_altitudeRenderButton->setGeometry(215, 2, 60, 36);
    m_speedLabel->setGeometry(295, 2, 80, 36);
    m_altitudeLabel->setGeometry(395, 2, 80, 36);
    // When orientation changes are ignored the button gets zero width at the right edge, but its x
    // still anchors the time control. At width 667 the button starts at 602 and the control at
    // 512; ignored, they are at 667 and 577.
    const QRect orientation = m_ignoreOrientationChange ? QRect(W, 2, 0, 36) : QRect(W - 65, 2, 60, 36);
    m_orientationButton->setGeometry(orientation);
    m_timeControl->setGeometry(orientation.x() - 90, 5, 80, 30);
    // The top 40 pixels belong to the buttons, so a panel 160 high leaves 120 for the chart. The
    // lower bound avoids a negative height when the panel is shorter than the button row.
    m_chartView->setGeometry(0, 40, W, std::max(0, H - 40));
}
