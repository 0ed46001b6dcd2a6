/*
 * Opens the screens reached from the me page: offline maps, settings, account binding, tracks,
 * interest points and sport history. Each handler makes a new screen, sets a title where one
 * applies and pushes it through pushWithoutTabBar. Account binding also reports back, through a
 * small listener that turns the list's delegate calls into the caller's callback.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Core/Account/Views/BindThirdPartiesViewController.h"
#include "Map/OfflineViews/OfflineMapTypeViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Points/List/MainInterestPointViewController.h"
#include "Routes/RouteSupport.h"
#include "Settings/SettingViewController.h"
#include "Sport/Screens/QXSportHistoryViewController.h"
#include "Tracks/List/TrackListLinks.h"

namespace {

// Hands the binding list's changes to the route's caller; lives as long as the list.
class AccountBindingListener : public QObject, public BindThirdPartiesViewControllerDelegate
{
public:
    // The parent decides the lifetime: Qt deletes the listener together with the object passed
    // here.
    AccountBindingListener(std::function<void()> changed, QObject *parent) : QObject(parent), m_changed(std::move(changed)) {}
    // The arguments are dropped, so the caller learns that a binding changed but not which one or
    // how. It has to read the state again itself.
    void thirdPartiesViewController(BindThirdPartiesViewController *, bool, quint32) override
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

// Null and empty titles are treated alike: both keep the title the screen already has.
void setTitleIfGiven(platform::ViewController *screen, const QString &title)
{
    if (!title.isEmpty())
        screen->setTitle(title);
}

} // namespace

void installProfileMeRoutes(AppRoutes &routes)
{
    routes.openOfflineMaps.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new OfflineMapTypeViewController);
    });
    routes.openSettings.install([](platform::ViewController *from, const QString &title) {
        auto *settings = new SettingViewController;
        setTitleIfGiven(settings, title);
        routes::pushWithoutTabBar(from, settings);
    });
    routes.openAccountBinding.install([](platform::ViewController *from, std::function<void()> changed) {
        auto *binding = new BindThirdPartiesViewController;
        binding->setTitle(KRLocalizedString(QStringLiteral("账号绑定")));
        // The list is made first because it is the listener's parent. No other owner is needed,
        // and the listener cannot outlive the list it reports for.
        binding->setDelegate(new AccountBindingListener(std::move(changed), binding));
        routes::pushWithoutTabBar(from, binding);
    });
    routes.openMyTrackList.install([](platform::ViewController *from, const QString &title) {
        // The list comes from a factory in the tracks subsystem, which may give null; the route
        // then opens nothing.
        platform::ViewController *tracks = TrackListLinks::makeMyTrackList();
        if (!tracks)
            return;
        setTitleIfGiven(tracks, title);
        routes::pushWithoutTabBar(from, tracks);
    });
    routes.openMyInterestPoints.install([](platform::ViewController *from, const QString &title) {
        auto *points = new MainInterestPointViewController;
        setTitleIfGiven(points, title);
        routes::pushWithoutTabBar(from, points);
    });
    routes.openSportHistory.install([](platform::ViewController *from, const QString &title) {
        auto *history = new QXSportHistoryViewController;
        setTitleIfGiven(history, title);
        routes::pushWithoutTabBar(from, history);
    });
}
