/*
 * Builds the root screen of the insurance stack from two instances of one detail controller, told
 * apart by the insurance type set on them. Loading the view adds a title and, where no left item
 * is set yet, a back button that dismisses the whole navigation stack.
 */
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceSwitchViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"

namespace {
using platform::keytext::text;
}

QXOutingInsuranceSwitchViewController::QXOutingInsuranceSwitchViewController(QObject *parent)
    : KorvaSwitchingViewController(parent)
{
}

void QXOutingInsuranceSwitchViewController::viewDidLoad()
{
    KorvaSwitchingViewController::viewDidLoad();
    setTitle(text("保单投保"));
    if (!navigationItem()->leftBarButtonItem()) {
        // Closing from the root never reports a state.
        QPointer<QXOutingInsuranceSwitchViewController> self(this);
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            text("返回"), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self && self->navigationController())
                    self->navigationController()->dismissViewController(true);
            },
            this));
    }
}

QList<platform::ViewController *> QXOutingInsuranceSwitchViewController::switchViewControllers()
{
    // The guarded pointers turn null when a tab is destroyed, so a lost tab is made anew, while
    // repeated calls otherwise return the same instances with their state.
    if (!m_leaderInsuranceDetail) {
        m_leaderInsuranceDetail = new QXOutingInsuranceDetailViewController(this);
        m_leaderInsuranceDetail->setOutingInsuranceType(QXOutingInsuranceDetailViewController::kLeaderInsurance);
        m_leaderInsuranceDetail->setTitle(text("领队保险"));
    }
    if (!m_memeberInsuranceDetail) {
        m_memeberInsuranceDetail = new QXOutingInsuranceDetailViewController(this);
        // A detail controller starts as the leader type, so without this line the second tab would
        // be another leader tab.
        m_memeberInsuranceDetail->setOutingInsuranceType(QXOutingInsuranceDetailViewController::kMemberInsurance);
        m_memeberInsuranceDetail->setTitle(text("队员保险"));
    }
    return {m_leaderInsuranceDetail.data(), m_memeberInsuranceDetail.data()};
}
