/*
 * Installs the handler that adds the insurance screen to a running sign-up. It finds the sign-up
 * flow from the form, lets the flow's outing decide which screen follows, and pushes that screen
 * on the flow itself.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Platform/UI/NavigationController.h"
#include "ViewControllers/Outing/MemberInsurance/QXFillOtherInsuranceApplyInfoViewController.h"
#include "ViewControllers/Outing/MemberInsurance/QXSelectedInsuranceTypeViewController.h"
#include "ViewControllers/Outing/SignUp/QXOutingApplyToJoinActivityViewController.h"

// The insurance step of an outing sign-up.
void installOutingMemberInsuranceRoutes(AppRoutes &routes)
{
    routes.pushOutingJoinInsuranceStep.install([](platform::ViewController *form) {
        QXOutingApplyToJoinActivityViewController *flow = QXOutingApplyToJoinActivityViewController::flowOf(form);
        // The choice below reads the outing, so a form without a flow, or a flow without an
        // outing, stops here.
        if (!flow || !flow->activityInfo())
            return;
        platform::ViewController *step = nullptr;
        if (flow->activityInfo()->insuranceStatue == KRActivityInsuranceGranted)
            step = new QXSelectedInsuranceTypeViewController;
        else
            step = new QXFillOtherInsuranceApplyInfoViewController;
        flow->pushViewController(step, true);
    });
}
