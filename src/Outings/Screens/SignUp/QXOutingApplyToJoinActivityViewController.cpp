/*
 * Builds the sign-up flow as a navigation stack rooted at the application form, and lets a screen
 * find the flow it belongs to. Screens pass themselves to the static lookups, which resolve the
 * flow first and then read the shared outing or application from it, so these need not be handed
 * from step to step.
 */
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Outings/Screens/SignUp/ApplyToJoinActivityTableViewController.h"

QXOutingApplyToJoinActivityViewController::QXOutingApplyToJoinActivityViewController(const KRActivityInfoPtr &activityInfo)
    : platform::NavigationController(nullptr), m_activityInfo(activityInfo)
{
    auto *form = new ApplyToJoinActivityTableViewController;
    form->setStyle(platform::TableView::Style::Grouped);
    form->setTitle(KRLocalizedString(QStringLiteral("填写报名信息")));
    // The app-wide per-screen hiding of the bar does not apply inside the flow.
    NavigationBarConfit::setApplyGlobalConfig(*this, false);
    setViewControllers({form}, false);
}

// The flow is itself a view controller, so `screen` is tested first; otherwise the navigation
// controller that holds it is tried.
QXOutingApplyToJoinActivityViewController *QXOutingApplyToJoinActivityViewController::flowOf(platform::ViewController *screen)
{
    if (!screen)
        return nullptr;
    if (auto *flow = qobject_cast<QXOutingApplyToJoinActivityViewController *>(screen))
        return flow;
    return qobject_cast<QXOutingApplyToJoinActivityViewController *>(screen->navigationController());
}

KRActivityInfoPtr QXOutingApplyToJoinActivityViewController::activityInfoOf(const platform::ViewController *screen)
{
    const auto *flow = flowOf(const_cast<platform::ViewController *>(screen));
    return flow ? flow->activityInfo() : nullptr;
}

KRActivityApplyInfoPtr QXOutingApplyToJoinActivityViewController::applyInfoOf(const platform::ViewController *screen)
{
    const auto *flow = flowOf(const_cast<platform::ViewController *>(screen));
    // Null has two meanings here: `screen` is outside a flow, or its flow has had no application
    // set yet.
    return flow ? flow->applyInfo() : nullptr;
}
