/*
 * Fills the shared SettingsRoutes object with functions that create the settings screens, so that
 * callers can reach them without including the screen classes. Each call builds a new screen. The
 * lambdas are put in place by install(), so it belongs before the first use of a route.
 */
#include "Settings/SettingsRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Settings/Screens/AutoBackupSettingViewController.h"
#include "Settings/Screens/SelectColorPickerViewController.h"
#include "Settings/Screens/SettingViewController.h"

// The settings, from the me page.
static void installSettingsListRoutes(SettingsRoutes &routes)
{
    routes.openSettings.install([](platform::ViewController *from, const QString &title) {
        auto *settings = new SettingViewController;
        routes::setTitleIfGiven(settings, title);
        routes::pushWithoutTabBar(from, settings);
    });
}

static void installSettingsRoutes(SettingsRoutes &routes)
{
    // Hands back the screen without showing it, which is left to the caller; the other two routes
    // push theirs themselves.
    routes.makeAutoBackupSettings.install([]() -> platform::ViewController * { return new AutoBackupSettingViewController; });
    routes.pickColor.install([](platform::ViewController *from, const QString &title, const QString &current,
                                std::function<void(const QString &color)> chosen) {
        auto *picker = new SelectColorPickerViewController;
        picker->setTitle(title);
        picker->setColorStr(current);
        // Here the picked colour goes to a block, not to a delegate with an index path as in the
        // track line menu.
        picker->setChosenBlock(std::move(chosen));
        routes::push(from, picker);
    });
}

SettingsRoutes &SettingsRoutes::shared()
{
    return platform::Shared<SettingsRoutes>::instance();
}

void SettingsRoutes::install()
{
    SettingsRoutes &routes = shared();
    installSettingsListRoutes(routes);
    installSettingsRoutes(routes);
}
