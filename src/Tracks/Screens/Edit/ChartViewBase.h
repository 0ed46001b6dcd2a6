/*
 * Holds what one chart draws from: the segment, the x-axis type, a flag and four lists of axis
 * labels. The label calculations are static and hand their results back through QStringList
 * pointers, so they can run without a widget. The setters differ in effect: setSegment only
 * stores, while setFlag also schedules a repaint.
 */
#pragma once

#include "Tracks/Screens/TracksStyle.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace platform {
class SegmentedControl;
}
class QPainter;

// Altitude and speed of one segment against elapsed time or distance, with a grid, axis
// labels, a legend and a switch between the two x axes. Draws itself.
class ChartViewBase : public QWidget
{
    Q_OBJECT
public:
    // The chosen value is kept as a plain quint32, so setChartViewType accepts numbers outside
    // this enum as far as the type goes.
    enum ChartViewType : quint32 { ByTime = 0, ByDistance = 1 };
    static constexpr int kPadding = 30;
    static constexpr int kPaddingLeft = 35;
    // Both colours are read once, during static initialisation. TracksStyle must therefore be
    // usable before main runs, and a later change in what it returns does not reach these
    // constants.
    static inline const QColor kAltitudeColor = TracksStyle::editChartAltitudeLine();
    static inline const QColor kSpeedColor = TracksStyle::editChartSpeedLine();

    explicit ChartViewBase(QWidget *parent = nullptr);

    // A reference to the member, so the next setSegment changes what a held reference shows; copy
    // it to keep the old segment.
    const TrackSegment &segment() const { return m_segment; }
    void setSegment(const TrackSegment &segment) { m_segment = segment; }
    quint32 chartViewType() const { return m_chartViewType; }
    void setChartViewType(quint32 type);
    void needRedraw();
    int flag() const { return m_flag; }
    void setFlag(int flag) { m_flag = flag; update(); }

    QStringList timeAxisArray, distanceAxisArray, speedAxisArray, altitudeAxisArray;
    platform::SegmentedControl *chartTypeSwitch() const { return m_chartTypeSwitch; }
    int viewX() const { return width(); }
    // Leaves out a strip 30 high: a widget 200 high gives 170. A widget lower than 30 gives a
    // negative number.
    int viewY() const { return height() - 30; }
    // The texts drawn last, in drawing order.
    QStringList drawnTexts() const { return m_drawnTexts; }

    void getAltitudeArray();
    // Option bit 0: the time axis runs to now instead of the last point.
    static void getChartCoordinateDataFromTrackSegment(const TrackSegment &segment, double distance, quint32 option,
                                                       QStringList *minuteArray, QStringList *speedArray,
                                                       QStringList *distanceArray);
    static void getChartCoordinateDataFromSegment(const TrackPointRecord *points, qint64 count, double distance,
                                                  QStringList *minuteArray, QStringList *altitudeArray,
                                                  QStringList *speedArray, QStringList *distanceArray, quint32 option);
    static QStringList altitudeLabels(const TrackPointRecord *points, qint64 count, double minStart, double maxStart);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupView();
    void addLabel(QPainter &painter, const QString &text, const QRect &frame, Qt::Alignment alignment, int fontSize);
    QColor textColor() const;

    TrackSegment m_segment;
    quint32 m_chartViewType = ByTime;
    int m_flag = 0;
    platform::SegmentedControl *m_chartTypeSwitch = nullptr;
    QStringList m_drawnTexts;
};
