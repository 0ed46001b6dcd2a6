#pragma once

#include "Tracks/Screens/Detail/ChartLine.h"

#include <QWidget>

class QLabel;

// The translucent panel over a track map that shows the chart's touched point: its distance
// from the start, its record time, its speed and its altitude.
class QXTrackPointMessageView : public QWidget
{
    Q_OBJECT
public:
    explicit QXTrackPointMessageView(QWidget *parent = nullptr);

    ChartPointRecord point() const { return m_point; }
    void setPoint(const ChartPointRecord &point);

    QLabel *distanceTitleLabel() const { return m_distanceTitleLabel; }
    QLabel *distanceLabel() const { return m_distanceLabel; }
    QLabel *timeTitleLabel() const { return m_timeTitleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *speedTitleLabel() const { return m_speedTitleLabel; }
    QLabel *speedLabel() const { return m_speedLabel; }
    QLabel *elevationTitleLabel() const { return m_elevationTitleLabel; }
    QLabel *elevationLabel() const { return m_elevationLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *label(const QString &text, bool title);
    void setupData();

    QLabel *m_distanceTitleLabel, *m_distanceLabel, *m_timeTitleLabel, *m_timeLabel;
    QLabel *m_speedTitleLabel, *m_speedLabel, *m_elevationTitleLabel, *m_elevationLabel;
    ChartPointRecord m_point;
};
