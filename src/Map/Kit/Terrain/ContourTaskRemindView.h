#pragma once

#include "Map/Services/Terrain/TerrainBannerNotes.h"

#include <QString>
#include <QWidget>

namespace platform {
class ActivityIndicatorView;
}
class QLabel;

// The map's banner of the single contour tile and road-network block asked for from the map:
// one 20-point row for each at the top of the map, the contour row on top. A finished row
// goes 0.3 s later, a failed one shows a red note for 3 s and then says so.
class ContourTaskRemindView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 20;
    static constexpr double kFinishedRowDelay = 0.3; // seconds a finished row stays
    static constexpr double kFailedRowDelay = 3.0;   // seconds a failure note stays

    explicit ContourTaskRemindView(QWidget *parent = nullptr);
    ~ContourTaskRemindView() override;

    qint64 tifID() const { return m_tifId; }
    void setTifID(qint64 tifId) { m_tifId = tifId; }
    // 0 to 1, as the download manager reports it.
    void setContourDownloadProgress(double progress) { m_contourProgress = progress; }
    double parseProgress() const { return m_parseProgress; }
    // 0 hides the row; 1 downloading (with a spinner), 2 converting, 3 done (hidden shortly after).
    void setContourDownloadStatus(int status);
    int contourDownloadStatus() const { return m_contourStatus; }

    qint64 roadID() const { return m_roadId; }
    void setRoadID(qint64 roadId) { m_roadId = roadId; }
    void setRoadDownloadProgress(double progress) { m_roadProgress = progress; }
    // 0 hides the row; 1 to 5 downloading; 6 done (hidden shortly after).
    void setRoadDownloadStatus(int status);
    int roadDownloadStatus() const { return m_roadStatus; }

    bool contouHidden() const { return m_contouHidden; }
    bool roadHidden() const { return m_roadHidden; }
    void hiddenContour(bool hidden);
    void hiddenRoad(bool hidden);

    // The notification handlers.
    void receiveParseProgress(qint64 tifId, double progress);
    void contourDownloadFailedAction(qint64 tifId);
    void roadDownloadFailedAction(qint64 roadId);

    int visibleRowCount() const;
    QString contourText() const;
    QString roadText() const;
    QWidget *contourRow() const { return m_contourBack; }
    QWidget *roadRow() const { return m_roadBack; }
    QLabel *label() const { return m_label; }
    QLabel *roadLab() const { return m_roadLab; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The delayed hides.
    void hideContourLater(double seconds, bool failed);
    void hideRoadLater(double seconds, bool failed);
    void setSubViewFrame();
    void postShowProgressNotification(bool now);

    QWidget *m_contourBack = nullptr;
    QLabel *m_label = nullptr;
    platform::ActivityIndicatorView *m_activityView = nullptr;
    QWidget *m_roadBack = nullptr;
    QLabel *m_roadLab = nullptr;
    qint64 m_tifId = 0;
    double m_contourProgress = 0;
    double m_parseProgress = 0;
    int m_contourStatus = 0;
    qint64 m_roadId = 0;
    double m_roadProgress = 0;
    int m_roadStatus = 0;
    bool m_contouHidden = true;
    bool m_roadHidden = true;
    quint64 m_hideContour = 0;
    quint64 m_hideRoad = 0;
};
