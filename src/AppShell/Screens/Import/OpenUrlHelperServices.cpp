// The screens an import ends on, shown wherever the user is: the local interest point list of
// the folder an import filled, and the detail of a track file, from which it can be imported.
// And the screens a link may name by class, each through its own route.
#include "AppShell/Screens/Import/OpenUrlHelper.h"

#include "AppShell/Services/AppShellLogging.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"
#include "Points/Screens/Detail/CloudPoiListViewController.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Screens/List/NewLocalInterestPointViewController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Sport/SportRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Screens/Detail/NewLocalTrackDetailViewController.h"
#include "Toolbox/Services/QR/QRCodeDecodeHelper.h"

namespace {

void show(platform::ViewController *screen)
{
    AppNavigation *navigation = AppNavigation::current();
    if (!navigation) {
        qCWarning(lcAppShell) << "no navigation to show an import's screen with";
        delete screen;
        return;
    }
    navigation->showViewController(screen);
}

// In a navigation container of its own over the top screen.
void present(platform::ViewController *screen)
{
    AppNavigation *navigation = AppNavigation::current();
    platform::ViewController *top = navigation ? navigation->currentTopPresentedViewController() : nullptr;
    if (!top) {
        qCWarning(lcAppShell) << "no screen to present an imported track over";
        delete screen;
        return;
    }
    top->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), true);
}

// An outing's detail named by its class (banners, pushes, messages): "activityId" and
// "activitySource" are read as numbers, as the outing links read theirs; nothing else of the
// link reaches the screen. A link naming no outing opens nothing.
void showOutingDetailOfLink(const QVariantMap &parameters)
{
    const qint64 outingId = QRCodeDecodeHelper::leadingInteger(parameters.value(QStringLiteral("activityId")).toString());
    if (outingId <= 0) {
        qCInfo(lcAppShell) << "an outing detail link names no outing; nothing opens";
        return;
    }
    const qint8 source = qint8(QRCodeDecodeHelper::leadingInteger(parameters.value(QStringLiteral("activitySource")).toString()));
    OpenUrlHelper::sharedHelper().showViewController(QXOutingActiveDetailViewController::initWithPropertyDictionary(
        {{QStringLiteral("activityId"), outingId}, {QStringLiteral("activitySource"), source}}));
}

} // namespace

OpenUrlHelper::Services OpenUrlHelper::defaultServices()
{
    Services services;
    services.showTrackDetail = [](const KorvaTrackDataPtr &data, const ImportWorkFolderPtr &attachments) {
        auto *page = new NewLocalTrackDetailViewController(data);
        if (attachments) {
            // The package's attachments reach storage only with a confirmed import, and
            // leave it again when the track could not be stored.
            auto moved = std::make_shared<QStringList>();
            page->setImportHooks({[attachments, moved](const KorvaTrackDataPtr &stored) {
                                      *moved = attachments->moveAttachmentsIntoStorage(stored);
                                  },
                                  [moved](bool stored) {
                                      if (!stored)
                                          ImportWorkFolder::removeStoredAttachments(*moved);
                                  }});
            // Nothing kept when the screen goes without an import.
            QObject::connect(page, &QObject::destroyed, [attachments] { attachments->discard(); });
        }
        auto *container = new LocalTrackDetailTransitionViewController;
        container->setIsOpenKmlOrGpx(true);
        container->setTrackDetailVC(page);
        present(container);
    };
    services.showInterestPointList = [](const QString &folder) {
        // The list of the folder the import has just filled.
        auto store = KDInterestedPointManager::sharedStore();
        const KRDirectoryPtr directory = store->directoryForName(folder, store->interestPointTopDirectory());
        auto *screen = new NewLocalInterestPointViewController;
        screen->setCurrentDirectory(directory ? directory : store->interestPointTopDirectory());
        screen->setHidesBottomBarWhenPushed(true);
        show(screen);
    };
    services.screenRoutes.insert(QStringLiteral("SportListViewController"),
                                 [](const QVariantMap &) { SportRoutes::shared().openSportRecords(nullptr); });
    services.screenRoutes.insert(QStringLiteral("TeamLoadViewController"),
                                 [](const QVariantMap &) { TeamsRoutes::shared().openTeamLoad(nullptr); });
    services.screenRoutes.insert(QStringLiteral("QXOutingActiveDetailViewController"), showOutingDetailOfLink);
    services.screenRoutes.insert(CloudPoiListViewController::kRouteName, [](const QVariantMap &) {
        auto *list = new CloudPoiListViewController;
        list->setHidesBottomBarWhenPushed(true);
        show(list);
    });
    return services;
}
