#pragma once

#include "Base/Extensions/NotificationExt.h"

#include <QLabel>
#include <QPushButton>
#include <QVariantMap>
#include <QWidget>

class MovingStatusView;

class MovingStatusViewDelegate
{
public:
    virtual ~MovingStatusViewDelegate() = default;
    virtual void movingStatusViewDidTapped(MovingStatusView *view) = 0;
};

// The translucent strip at the top of the main map while a recording or a navigation runs:
// the first three data items chosen for the current type, or the arrival time and remaining
// distance of the navigation with a button that ends it. Refreshed once per heartbeat tick.
class MovingStatusView : public QWidget
{
    Q_OBJECT
public:
    explicit MovingStatusView(QWidget *parent = nullptr);
    MovingStatusView(const QRect &frame, QWidget *parent = nullptr);

    bool isNavigating() const { return m_isNavigating; }
    void setIsNavigating(bool navigating);
    bool isRecording() const { return m_isRecording; }
    void setIsRecording(bool recording);
    MovingStatusViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(MovingStatusViewDelegate *delegate) { m_delegate = delegate; }

    QPushButton *stopNavButton() const { return m_stopNavButton; }
    QPushButton *trackRecordDetailOpen() const { return m_trackRecordDetailOpen; }
    QWidget *recordingInfoView() const { return m_recordingInfoView; }
    QWidget *navInfoView() const { return m_navInfoView; }
    // Titles and values of the three recording figures, left to right.
    QList<QLabel *> valueLabels() const { return {m_totalTimeValueLabel, m_totalDistanceValueLabel, m_currentSppedValueLabel}; }
    QList<QLabel *> titleLabels() const { return {m_leftLab, m_totalDistanceTitleLabel, m_currentSppedValueTitle}; }
    QLabel *timeLeftValueLabel() const { return m_timeLeftValueLabel; }
    QLabel *distanceLeftValueLabel() const { return m_distanceLeftValueLabel; }

    void updateLayout();
    void refreshMovingStatusView();
    void refreshData();
    // "valueTitleStr" (value and unit as rich text) and "utiTitleAttributeStr" (the title).
    static QVariantMap getDataWithflagStr(int kind);
    static QString mileageWith(qint64 metres);
    void tapGestureHandler();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialSetup();
    void setRecordingAttribute();

    QWidget *m_recordingInfoView = nullptr;
    QLabel *m_leftLab = nullptr;
    QLabel *m_totalTimeValueLabel = nullptr;
    QLabel *m_totalDistanceTitleLabel = nullptr;
    QLabel *m_totalDistanceValueLabel = nullptr;
    QLabel *m_currentSppedValueTitle = nullptr;
    QLabel *m_currentSppedValueLabel = nullptr;
    QWidget *m_navInfoView = nullptr;
    QLabel *m_timeLeftTitleLabel = nullptr;
    QLabel *m_timeLeftValueLabel = nullptr;
    QLabel *m_distanceLeftTitleLabel = nullptr;
    QLabel *m_distanceLeftValueLabel = nullptr;
    QPushButton *m_stopNavButton = nullptr;
    QPushButton *m_trackRecordDetailOpen = nullptr;
    bool m_isNavigating = false;
    bool m_isRecording = false;
    MovingStatusViewDelegate *m_delegate = nullptr;
    NotificationExt m_observers;
    NotificationExt m_navigationObservers;
};
