#pragma once

#include <QString>
#include <QWidget>

namespace platform {
class ActivityIndicatorView;
}
class QLabel;

// Posted on the main queue when a banner row starts at progress 0; user info "showNum": the
// number of rows the banner shows (0 to 2).
inline const QString tifOrRoadDownloadProgressViewShowNotification =
    QStringLiteral("tifOrRoadDownloadProgressViewShowNotification");

// The map's banner of contour and road-network downloads: one 20-point row for each, at the
// top of the map, hidden while its status is 0.
class ContourTaskRemindView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 20;
    static constexpr double kFinishedRowDelay = 0.3; // seconds a finished row stays

    explicit ContourTaskRemindView(QWidget *parent = nullptr);
    ~ContourTaskRemindView() override;

    void setTifID(qint64 tifId) { m_tifId = tifId; }
    // 0 to 1, as the download manager reports it.
    void setContourDownloadProgress(double progress) { m_contourProgress = progress; }
    // 0 hides the row; 1 downloading (with a spinner), 2 parsing, 3 done (hidden shortly after).
    void setContourDownloadStatus(int status);
    int contourDownloadStatus() const { return m_contourStatus; }

    void setRoadID(qint64 roadId) { m_roadId = roadId; }
    void setRoadDownloadProgress(double progress) { m_roadProgress = progress; }
    // 0 hides the row; 1 to 5 downloading; 6 done (hidden shortly after).
    void setRoadDownloadStatus(int status);
    int roadDownloadStatus() const { return m_roadStatus; }

    int visibleRowCount() const;
    QString contourText() const;
    QString roadText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        QWidget *row = nullptr;
        QLabel *label = nullptr;
        platform::ActivityIndicatorView *spinner = nullptr;
    };
    Row makeRow();
    void showRow(Row &row, const QString &text, bool spinning, bool announce, quint64 &pendingHide,
                 int &status, bool hideLater);
    void hideRow(Row &row);
    void relayout();
    void announceRows();

    Row m_contour;
    Row m_road;
    qint64 m_tifId = 0;
    double m_contourProgress = 0;
    int m_contourStatus = 0;
    qint64 m_roadId = 0;
    double m_roadProgress = 0;
    int m_roadStatus = 0;
    quint64 m_hideContour = 0;
    quint64 m_hideRoad = 0;
};
