#pragma once

#include "Platform/UI/NavigationController.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <functional>

// The presented stack of the leader's insurance: a leader tab and a member tab, onto which the
// application form and its success screen are pushed. They take the outing from here.
class QXOutingInsuranceViewController : public platform::NavigationController
{
    Q_OBJECT
public:
    using SuccessActionBlock = std::function<void(int insuranceState)>;

    explicit QXOutingInsuranceViewController(const KRActivityInfoPtr &outing, QObject *parent = nullptr);

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    // 2 insured, 1 under review; called by the success screen just before it closes the stack.
    void setSuccessActionBlock(SuccessActionBlock block) { m_successActionBlock = std::move(block); }
    const SuccessActionBlock &successActionBlock() const { return m_successActionBlock; }
    // Called once the stack has gone, however it was closed.
    void setDismissedBlock(std::function<void()> block) { m_dismissedBlock = std::move(block); }

    // The outing of the insurance stack a screen is on; none outside it.
    static KRActivityInfoPtr activityInfoOf(const platform::ViewController *screen);
    static QXOutingInsuranceViewController *containerOf(const platform::ViewController *screen);

protected:
    void viewDidDisappear(bool animated) override;

private:
    KRActivityInfoPtr m_activityInfo;
    SuccessActionBlock m_successActionBlock;
    std::function<void()> m_dismissedBlock;
};
