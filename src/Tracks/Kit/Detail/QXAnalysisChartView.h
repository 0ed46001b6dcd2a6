#pragma once

#include "Controls/Style/Palette.h"
#include "Tracks/Screens/Detail/QXLineChartView.h"
#include "Tracks/Screens/Detail/SlideUpChartPanel.h"
#include "Tracks/Screens/TracksStyle.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
namespace platform {
class SegmentedControl;
}

inline const QString kChartLineModeSettingString = QStringLiteral("ChartLineModeSettingString");

// The run of chart points of the segments, in order: distances accumulate across segment gaps.
// timeAllowed (optional) tells whether the times never decrease and the last is not 0.
std::vector<ChartPointRecord> chartPointsFromSegments(const TrackSegmentList &segments, bool *timeAllowed = nullptr);

// The panel that slides up under a track map with the speed and altitude profiles, buttons to
// show, hide and render each, and a landscape form with a dial, a distance/time switch and
// readouts of the touched point. The rendering choice is remembered for the whole application.
class QXAnalysisChartView : public SlideUpChartPanel
{
    Q_OBJECT
public:
    using TouchBlock = std::function<void(const ChartLinePtr &)>;
    static inline const QColor kSpeedColor = Palette::color(PaletteRole::ChartSpeed);
    static inline const QColor kAltitudeColor = TracksStyle::chartAltitude();

    explicit QXAnalysisChartView(QWidget *parent = nullptr);
    ~QXAnalysisChartView() override;
    QXAnalysisChartView(double height, const KorvaTrackDataPtr &trackData, TouchBlock touchBlock);

    static QXAnalysisChartView *showAnalysisViewInView(QWidget *view, double height, const KorvaTrackDataPtr &trackData,
                                                       bool animate, TouchBlock touchBlock,
                                                       std::function<void()> completion);
    static quint64 defaultLineRenderMode();

    QXLineChartView *chartView() const { return m_chartView; }
    QPushButton *speedButton() const { return m_speedButton; }
    QPushButton *speedRenderButton() const { return m_speedRenderButton; }
    QPushButton *altitudeButton() const { return m_altitudeButton; }
    QPushButton *altitudeRenderButton() const { return m_altitudeRenderButton; }
    QPushButton *orientationButton() const { return m_orientationButton; }
    QLabel *speedLabel() const { return m_speedLabel; }
    QLabel *altitudeLabel() const { return m_altitudeLabel; }
    platform::SegmentedControl *timeControl() const { return m_timeControl; }

    quint64 mode() const { return m_mode; }
    void setMode(quint64 mode);
    // Told after every change of mode (new value).
    std::function<void(quint64)> modeObserver;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data);
    bool canSetDetailTimeStyle() const { return m_canSetDetailTimeStyle; }
    qint64 orientation() const { return m_orientation; }
    void setOrientation(qint64 orientation);

    void reloadLine();
    void refreshLine();
    void handleTouchLine(const ChartLinePtr &line);
    void speedButtonDidPressed();
    void altitudeButtonDidPressed();
    void speedRenderButtonDidPressed();
    void altitudeRenderButtonDidPressed();
    void orientationButtonDidPressed();
    void timeControlValueChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *makeButton(const QString &title, const QColor &selectedColor);
    void layoutButtons();
    void refreshReadoutVisibility();

    QXLineChartView *m_chartView = nullptr;
    QPushButton *m_speedButton = nullptr;
    QPushButton *m_speedRenderButton = nullptr;
    QPushButton *m_altitudeButton = nullptr;
    QPushButton *m_altitudeRenderButton = nullptr;
    QPushButton *m_orientationButton = nullptr;
    QLabel *m_speedLabel = nullptr;
    QLabel *m_altitudeLabel = nullptr;
    platform::SegmentedControl *m_timeControl = nullptr;
    KorvaTrackDataPtr m_trackData;
    TouchBlock m_touchBlock;
    quint64 m_mode = 0;
    qint64 m_orientation = 1;
    bool m_canSetDetailTimeStyle = true;
};
