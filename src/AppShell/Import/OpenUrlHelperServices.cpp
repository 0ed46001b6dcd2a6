// The screens an import ends on, shown wherever the user is: the local interest point list of
// the folder an import filled, and, until the track detail is built, the shell's placeholder
// screen titled with the track.
#include "AppShell/Import/OpenUrlHelper.h"

#include "AppShell/AppShellLogging.h"
#include "AppShell/TabBar/MainTabPlaceholderViewController.h"
#include "Base/Navigation/AppNavigation.h"
#include "Points/List/LocalPointStoreActions.h"
#include "Points/List/NewLocalInterestPointViewController.h"
#include "Points/Store/KDInterestedPointManager.h"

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
        // The list of the folder the import has just filled.
        auto store = LocalPointStoreActions::sharedStore();
        const KRDirectoryPtr directory = store->directoryForName(folder, store->interestPointTopDirectory());
        auto *screen = new NewLocalInterestPointViewController;
        screen->setCurrentDirectory(directory ? directory : store->interestPointTopDirectory());
        screen->setHidesBottomBarWhenPushed(true);
        show(screen);
    };
    return services;
}
