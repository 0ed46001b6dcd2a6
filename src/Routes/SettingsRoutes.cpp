/*
 * Offers the auto backup settings as a page the caller shows itself, and a colour picker that is
 * pushed here and answers through a callback.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "Settings/AutoBackupSettingViewController.h"
#include "Settings/SelectColorPickerViewController.h"

void installSettingsRoutes(AppRoutes &routes)
{
    // The stated return type hands the page out as its base class, so callers need not know the
    // concrete one.
    routes.makeAutoBackupSettings.install([]() -> platform::ViewController * { return new AutoBackupSettingViewController; });
    routes.pickColor.install([](platform::ViewController *from, const QString &title, const QString &current,
                                std::function<void(const QString &color)> chosen) {
        auto *picker = new SelectColorPickerViewController;
        picker->setTitle(title);
        picker->setColorStr(current);
        picker->setChosenBlock(std::move(chosen));
        routes::push(from, picker);
    });
}
