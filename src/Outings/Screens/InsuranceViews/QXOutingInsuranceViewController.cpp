/*
 * Runs the insurance flow as a navigation stack that carries its outing, so a screen on it finds
 * the record through its navigation controller. The root is set on construction, and the dismissal
 * block runs after the stack has disappeared.
 */
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceViewController.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceSwitchViewController.h"

namespace {
using platform::keytext::text;
}

QXOutingInsuranceViewController::QXOutingInsuranceViewController(const KRActivityInfoPtr &outing, QObject *parent)
    : platform::NavigationController(nullptr, parent), m_activityInfo(outing)
{
    auto *root = new QXOutingInsuranceSwitchViewController;
    root->setTitle(text("保单投保"));
    // The app-wide per-screen hiding of the bar does not apply inside this stack.
    NavigationBarConfit::setApplyGlobalConfig(*this, false);
    setViewControllers({root}, false);
}

void QXOutingInsuranceViewController::viewDidDisappear(bool animated)
{
    platform::NavigationController::viewDidDisappear(animated);
    // The view can also disappear without being dismissed, hence the flag. Moving the block out
    // and clearing the member first makes it run once, and keeps it alive even if it leads to this
    // object's deletion.
    if (isBeingDismissed() && m_dismissedBlock) {
        auto block = std::move(m_dismissedBlock);
        m_dismissedBlock = nullptr;
        block();
    }
}

QXOutingInsuranceViewController *QXOutingInsuranceViewController::containerOf(const platform::ViewController *screen)
{
    // Null for a null screen and for one on any other kind of navigation controller.
    return screen ? qobject_cast<QXOutingInsuranceViewController *>(screen->navigationController()) : nullptr;
}

KRActivityInfoPtr QXOutingInsuranceViewController::activityInfoOf(const platform::ViewController *screen)
{
    if (QXOutingInsuranceViewController *container = containerOf(screen))
        return container->activityInfo();
    return nullptr;
}
