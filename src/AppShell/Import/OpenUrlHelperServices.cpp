// The screens an import ends on, until the subsystems that bring them are built: the shell's
// placeholder screen, titled with what it stands for, shown wherever the user is.
#include "AppShell/Import/OpenUrlHelper.h"

#include "AppShell/AppShellLogging.h"
#include "AppShell/TabBar/MainTabPlaceholderViewController.h"
#include "Base/Navigation/AppNavigation.h"

namespace {

void show(platform::ViewController *screen)
{
    AppNavigation *navigation = AppNavigation::current();
    if (!navigation) {
        qCWarning(lcAppShell).noquote() << "no navigation to show" << screen->title() << "with";
        delete screen;
        return;
    }
    navigation->showViewController(screen);
}

} // namespace

OpenUrlHelper::Services OpenUrlHelper::defaultServices()
{
    Services services;
    services.showTrackDetail = [](const KorvaTrackDataPtr &data, const ImportWorkFolderPtr &attachments) {
        auto *screen = new MainTabPlaceholderViewController(-1, data->trackInfo()->trackName());
        // Nothing can be kept from this screen, so the package's attachments go with it.
        if (attachments)
            QObject::connect(screen, &QObject::destroyed, [attachments] { attachments->discard(); });
        show(screen);
    };
    services.showInterestPointList = [](const QString &folder) {
        auto *screen = new MainTabPlaceholderViewController(-1, folder);
        screen->setHidesBottomBarWhenPushed(true);
        show(screen);
    };
    return services;
}
