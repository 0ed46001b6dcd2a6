#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QDateTime>

class QLabel;

// The time text of an event row.
class ActivityListCellLogic
{
public:
    // "距离开始还有:" and what is left before `start` to the minute, "<1分" in the last minute.
    static QString countDownText(const QDateTime &start, const QDateTime &now);
    // "yyyy-MM-dd--yyyy-MM-dd" of the event's local days.
    static QString dateRangeText(const KROutdoorActivityInfo &event);
};

// One of my events: name, state icon, my number (or the staff mark), my group, and a count-down
// to the start that follows the heartbeat until the event begins, then the date range.
class ActivityListCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ActivityListCell");

    explicit ActivityListCell(QWidget *parent = nullptr);
    ~ActivityListCell() override;

    const KROutdoorActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KROutdoorActivityInfoPtr &info);
    // One count-down step: the remaining time, or the new state once the start has passed.
    void changeTimeCountDownTime();
    bool isCountingDown() const { return m_counting; }
    // The state the icon shows: 0 not started, 1 under way, 2 ended.
    qint8 shownState() const { return m_shownState; }

    QLabel *activityNameLabel() const { return m_activityNameLabel; }
    QLabel *activityGroupIDLabel() const { return m_activityGroupIDLabel; }
    QLabel *activitySubGroupNameLabel() const { return m_activitySubGroupNameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setActivityStatueImageAndTimeWithActivityInfo(const KROutdoorActivityInfo &info);
    void setTimelabelTextWithStatue(qint8 state);
    void registerTimer();
    void stopTimer();

    KROutdoorActivityInfoPtr m_activityInfo;
    QLabel *m_activityNameLabel = nullptr;
    QLabel *m_activityStatueImageView = nullptr;
    QWidget *m_line = nullptr;
    QLabel *m_activityGroupIDLabel = nullptr;
    QLabel *m_activitySubGroupNameLabel = nullptr;
    QLabel *m_alertImageView = nullptr;
    QLabel *m_timeLabel = nullptr;
    bool m_counting = false;
    qint8 m_shownState = -1;
};
