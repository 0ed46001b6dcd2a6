#pragma once

#include "Base/Lifecycle/ServiceAlerts.h"

// The services' alerts as the kit draws them: the standard look through the platform's alert
// over the topmost screen, the cards as AlertView and the program's styled QXAlertView.
class KitAlertPresenter : public ServiceAlertPresenter
{
public:
    QObject *show(const ServiceAlert &alert) override;

    // Makes this the presenter of ServiceAlerts.
    static void install();
};
