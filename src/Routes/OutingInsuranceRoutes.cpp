#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "ViewControllers/Outing/InsuranceViews/QXOutingInsuranceViewController.h"

void installOutingInsuranceRoutes(AppRoutes &routes)
{
    routes.openLeaderInsurance.install(
        [](platform::ViewController *from, const KRActivityInfoPtr &outing, std::function<void()> finished) {
            if (!from || !outing) {
                if (finished)
                    finished();
                return;
            }
            auto *container = new QXOutingInsuranceViewController(outing);
            // Applied or not, the opener goes on once the stack has closed.
            container->setDismissedBlock(std::move(finished));
            from->presentViewController(container, true);
        });
}
