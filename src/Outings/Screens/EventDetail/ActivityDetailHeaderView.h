#pragma once

#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QWidget>

class QLabel;

// The head of an event's detail: its name and, until the start, a count-down that follows the
// heartbeat; from the start "活动已开始", after the end "活动已结束", each turning by itself.
class ActivityDetailHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 200;

    static ActivityDetailHeaderView *createViewFromNib(QWidget *parent = nullptr);
    explicit ActivityDetailHeaderView(QWidget *parent = nullptr);
    ~ActivityDetailHeaderView() override;

    const KROutdoorActivityInfoPtr &activityinfo() const { return m_activityinfo; }
    void setActivityinfo(const KROutdoorActivityInfoPtr &info);
    void refreashStatueLabelAndImage();
    // The state the header shows: 0 count-down, 1 started, 2 ended, -1 no event.
    int shownState() const { return m_shownState; }

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *statuelabel() const { return m_statuelabel; }
    QLabel *statueImageView() const { return m_statueImageView; }
    QLabel *countDonwTextLabel() const { return m_countDonwTextLabel; }
    QLabel *countDownTimeLabel() const { return m_countDownTimeLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    KROutdoorActivityInfoPtr m_activityinfo;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_statuelabel = nullptr;
    QLabel *m_statueImageView = nullptr;
    QLabel *m_countDonwTextLabel = nullptr;
    QLabel *m_countDownTimeLabel = nullptr;
    bool m_observing = false;
    int m_shownState = -1;
};
