/*
 * Declares the header widget, which keeps the event it was last given and exposes its three labels
 * for reading.
 */
#pragma once

#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QWidget>

class QLabel;

// The sign-in list's header: the event's name, the user's group and team, and the user's name.
class ActivitySignInListTableHeaderView : public QWidget
{
    Q_OBJECT
public:
    // The lowest label ends at 84 + 20 = 104, which leaves 16 px under it.
    static constexpr int kHeight = 120;

    static ActivitySignInListTableHeaderView *createViewFromNib();

    const KROutdoorActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KROutdoorActivityInfoPtr &activityInfo);

    QLabel *activityNameLabel() const { return m_activityNameLabel; }
    QLabel *groupNameLabel() const { return m_groupNameLabel; }
    QLabel *activityGroupIDLabel() const { return m_activityGroupIDLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Private, so outside code gets a header through createViewFromNib, which passes no parent;
    // the caller has to place it in a view.
    explicit ActivitySignInListTableHeaderView(QWidget *parent = nullptr);

    KROutdoorActivityInfoPtr m_activityInfo;
    QLabel *m_activityNameLabel = nullptr;
    QLabel *m_groupNameLabel = nullptr;
    QLabel *m_activityGroupIDLabel = nullptr;
};
