#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "ViewControllers/Outing/InsuranceViews/QXOutingInsuranceViewController.h"

void installOutingInsuranceRoutes(AppRoutes &routes)
{
    routes.openLeaderInsurance.install([](platform::ViewController *from, const KRActivityInfoPtr &outing,
                                          std::function<void(int)> succeeded, std::function<void()> finished) {
        if (!from || !outing) {
            if (finished)
                finished();
            return;
        }
        auto *container = new QXOutingInsuranceViewController(outing);
        // The opener records the accepted application; the success screen calls this before it closes.
        container->setSuccessActionBlock(std::move(succeeded));
        // Applied or not, the opener goes on once the stack has closed.
        container->setDismissedBlock(std::move(finished));
        from->presentViewController(container, true);
    });
}
