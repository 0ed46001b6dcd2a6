#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QWidget>

// The panel's chart of the points recorded so far: altitude over distance as a filled
// profile, with the speed line over it. It shows the data it was given and does not grow.
class RecordingAnalysisChartView : public QWidget
{
    Q_OBJECT
public:
    explicit RecordingAnalysisChartView(QWidget *parent = nullptr);

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data);
    int pointCount() const { return int(m_distance.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KorvaTrackDataPtr m_trackData;
    std::vector<double> m_distance;
    std::vector<double> m_altitude;
    std::vector<double> m_speed;
};
