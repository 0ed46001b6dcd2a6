/*
 * Declares a chart panel that holds up to two remembered curves of one track and reports touches
 * on them. The owner gives it the original segments, through the longer constructor or
 * setTrackData, and adds the corrected ones afterwards. Touches come back through handleTouchLine,
 * which fills the readouts before calling the owner's block.
 */
#pragma once

#include "Controls/Style/Palette.h"
#include "Tracks/Screens/Detail/ChartLine.h"
#include "Tracks/Screens/Detail/SlideUpChartPanel.h"
#include "Tracks/Screens/TracksStyle.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QXLineChartView;
namespace platform {
class SegmentedControl;
}

// A track's altitude profile before and after an altitude correction: two altitude series in
// one chart, each scaled to its own range, under a legend that also reads out the touched
// point's altitude on each profile.
class AltitudeCorrectView : public SlideUpChartPanel
{
    Q_OBJECT
public:
    using TouchBlock = std::function<void(const ChartLinePtr &)>;
    // Each colour is used for a curve, its legend title and its readout alike, which is what ties
    // the three together on screen.
    static inline const QColor kBeforeColor = Palette::color(PaletteRole::ChartSpeed);
    static inline const QColor kAfterColor = TracksStyle::chartAltitude();

    explicit AltitudeCorrectView(QWidget *parent = nullptr);
    AltitudeCorrectView(double height, const TrackSegmentList &segments, TouchBlock touchBlock, QWidget *parent = nullptr);
    ~AltitudeCorrectView() override;

    QXLineChartView *chartView() const { return m_chartView; }
    QPushButton *beforeButton() const { return m_beforeButton; }
    QPushButton *afterButton() const { return m_afterButton; }
    QLabel *beforeLabel() const { return m_beforeLabel; }
    QLabel *afterLabel() const { return m_afterLabel; }
    ChartLinePtr beforeLine() const { return m_beforeLine; }
    ChartLinePtr afterLine() const { return m_afterLine; }

    const TrackSegmentList &trackData() const { return m_trackData; }
    void setTrackData(const TrackSegmentList &segments);
    void addCorrectAltitudeWithTrackSegments(const TrackSegmentList &segments);
    // Returns the line it added, or null when the segments hold fewer than two points. The caller
    // has to keep the result if touches are to be told apart later.
    ChartLinePtr drawAltituleLineWithTrackSegments(const TrackSegmentList &segments, const QColor &lineColor);
    void handleTouchLine(const ChartLinePtr &line);

    qint64 orientation() const { return m_orientation; }
    void setOrientation(qint64 orientation) { m_orientation = orientation; }

    void timeControlValueChanged(int index);
    void reloadSubView();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup();
    static bool sameSegments(const TrackSegmentList &a, const TrackSegmentList &b);

    QXLineChartView *m_chartView = nullptr;
    QPushButton *m_beforeButton = nullptr;
    QPushButton *m_afterButton = nullptr;
    QLabel *m_beforeLabel = nullptr;
    QLabel *m_afterLabel = nullptr;
    // Compared by pointer in handleTouchLine to choose the readout, so it must be the very object
    // that was added to the chart.
    ChartLinePtr m_beforeLine;
    ChartLinePtr m_afterLine;
    // Kept so that setTrackData can recognise the same track and skip the redraw.
    TrackSegmentList m_trackData;
    qint64 m_orientation = 0;
    // May be empty; it is tested before each call.
    TouchBlock m_touchBlock;
};
