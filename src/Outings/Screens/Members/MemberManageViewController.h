/*
 * Declares the container that switches between an outing's two member tabs and holds the outing
 * they work on.
 */
#pragma once

#include "Controls/Containers/KorvaSwitchingViewController.h"
#include "Outings/Screens/Members/MMConfirmedViewController.h"
#include "Outings/Screens/Members/MMUnConfirmViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QPointer>

// An outing's member management: "已确认" and "未确认".
class MemberManageViewController : public KorvaSwitchingViewController
{
    Q_OBJECT
public:
    explicit MemberManageViewController(QObject *parent = nullptr);

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    // Call this before switchViewControllers builds the tabs; a later outing is not passed on to
    // them from here.
    void setActivityInfo(const KRActivityInfoPtr &info) { m_activityInfo = info; }

    QList<platform::ViewController *> switchViewControllers() override;
    bool useChildNavigationItem() const override { return false; }
    void segmentedControlChangedValue(SegmentedTabControl *control) override;

    MMConfirmedViewController *confirmedTab() const { return m_confirmed; }
    MMUnConfirmViewController *unconfirmedTab() const { return m_unconfirmed; }

private:
    KRActivityInfoPtr m_activityInfo;
    // The tabs are children of this controller, and both pointers stay null until
    // switchViewControllers runs.
    QPointer<MMConfirmedViewController> m_confirmed;
    QPointer<MMUnConfirmViewController> m_unconfirmed;
};
