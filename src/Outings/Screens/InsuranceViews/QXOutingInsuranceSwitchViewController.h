/*
 * Declares the switching container that creates the two insurance tabs when its base class asks
 * for them and keeps guarded pointers to both.
 */
#pragma once

#include "Controls/Containers/KorvaSwitchingViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceDetailViewController.h"

#include <QPointer>

// The root of the stack: "领队保险" and "队员保险".
class QXOutingInsuranceSwitchViewController : public KorvaSwitchingViewController
{
    Q_OBJECT
public:
    explicit QXOutingInsuranceSwitchViewController(QObject *parent = nullptr);

    QList<platform::ViewController *> switchViewControllers() override;
    bool useChildNavigationItem() const override { return false; }

    QXOutingInsuranceDetailViewController *leaderInsuranceDetail() const { return m_leaderInsuranceDetail; }
    QXOutingInsuranceDetailViewController *memeberInsuranceDetail() const { return m_memeberInsuranceDetail; }

protected:
    void viewDidLoad() override;

private:
    // Filled by switchViewControllers(), so the accessors return null until that has run, and
    // again if a tab is destroyed.
    QPointer<QXOutingInsuranceDetailViewController> m_leaderInsuranceDetail;
    QPointer<QXOutingInsuranceDetailViewController> m_memeberInsuranceDetail;
};
