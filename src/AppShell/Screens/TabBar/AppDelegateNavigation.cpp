// The navigation operations of the application delegate: the top-most screen, the root tab
// bar, back to the main map, and showing or presenting screens from wherever the user is.
#include "AppShell/Screens/Launch/AppDelegate.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Feed/Screens/DiscoverPage/NewDiscoverViewController.h"
#include "AppShell/Screens/TabBar/BadgeOfTabbarHelper.h"
#include "AppShell/Screens/TabBar/MainTabPlaceholderViewController.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Profile/Screens/MePage/MeViewController.h"
#include "Shop/Screens/Home/QXEquipmentViewController.h"
#include "Sport/Screens/QXSportMainViewController.h"
#include "Outings/Screens/MainPage/ActivityMainViewController.h"

using platform::NavigationController;
using platform::ViewController;

// Needs m_window; without one nothing is built. Each entry pairs a maker with a recogniser, and
// inserting them runs neither: the bar calls the makers of its installed tabs when its view loads,
// and the recognisers when it looks a tab up by type. The recognisers use dynamic_cast, so a
// subclass of a root screen still counts as that tab's root.
void AppDelegate::setupUI()
{
    if (!m_window)
        return;
    QMap<unsigned, HomeMainViewController::RootScreen> roots;
    roots.insert(HomeMainViewController::Map,
                 {[] { return new TrackMainViewController; },
                  [](const ViewController *screen) { return dynamic_cast<const TrackMainViewController *>(screen) != nullptr; }});
    // Sport is not among the bar's installed types, so the bar never calls this maker;
    // installMainMapLinks hands it to the main map instead.
    roots.insert(HomeMainViewController::Sport,
                 {[] { return new QXSportMainViewController; },
                  [](const ViewController *screen) { return dynamic_cast<const QXSportMainViewController *>(screen) != nullptr; }});
    roots.insert(HomeMainViewController::Outings,
                 {[] { return new ActivityMainViewController; },
                  [](const ViewController *screen) { return dynamic_cast<const ActivityMainViewController *>(screen) != nullptr; }});
    roots.insert(HomeMainViewController::Discover,
                 {[] { return new NewDiscoverViewController; },
                  [](const ViewController *screen) { return dynamic_cast<const NewDiscoverViewController *>(screen) != nullptr; }});
    roots.insert(HomeMainViewController::Shop,
                 {[] { return new QXEquipmentViewController; },
                  [](const ViewController *screen) { return dynamic_cast<const QXEquipmentViewController *>(screen) != nullptr; }});
    // Made with the bar at start-up, so that its badge and share observers run from launch.
    roots.insert(HomeMainViewController::Me,
                 {[] {
                      auto *me = new MeViewController;
                      me->setRedrawMeTabDot([] { BadgeOfTabbarHelper::showOrHiddenBadgeAtMe(); });
                      return me;
                  },
                  [](const ViewController *screen) { return dynamic_cast<const MeViewController *>(screen) != nullptr; }});
    // Set before the bar exists, so that the links are in place by the time its view loads and the
    // map screen is made.
    installMainMapLinks(roots);
    m_window->setRootViewController(new HomeMainViewController(roots));
    if (!m_window->isKeyWindow())
        m_window->makeKeyAndVisible();
}

// What the main map opens of other screens: the sport main screen (the sport tab's own root
// when one is installed) and the user's tracks.
void AppDelegate::installMainMapLinks(const QMap<unsigned, HomeMainViewController::RootScreen> &roots)
{
    TrackMainViewController::Links &links = TrackMainViewController::links();
    const auto sport = roots.constFind(HomeMainViewController::Sport);
    // The maker is copied because roots is a local of setupUI. With no sport entry the link
    // becomes an empty function, which must be tested before it is called.
    links.makeSportMainViewController = sport != roots.cend() ? sport->make : std::function<ViewController *()>();
    // The links are reached through a static function and do not belong to the delegate, so the
    // callback checks that the delegate still lives.
    QPointer<AppDelegate> self(this);
    links.showMyTrackList = [self] {
        if (self)
            self->showMyTracklistViewController();
    };
}

ViewController *AppDelegate::currentTopPresentedViewController() const
{
    return m_window ? HomeMainViewController::topPresentedFrom(m_window->rootViewController()) : nullptr;
}

// Null without a window, and also while the window's root is some other kind of screen, so callers
// must test the result.
HomeMainViewController *AppDelegate::homeTabBarViewController() const
{
    return m_window ? dynamic_cast<HomeMainViewController *>(m_window->rootViewController()) : nullptr;
}

// Unwinds whatever covers the map, then returns the map tab's root screen; null when there is no
// bar or no map tab.
ViewController *AppDelegate::backToMainMapView()
{
    HomeMainViewController *tabs = homeTabBarViewController();
    if (!tabs || !tabs->popToMainNavigationControllerForType(HomeMainViewController::Map))
        return nullptr;
    return HomeMainViewController::mainMapViewController();
}

void AppDelegate::showMyTracklistViewController()
{
    HomeMainViewController *tabs = homeTabBarViewController();
    NavigationController *navigation = tabs ? tabs->selectedMainNavigationController() : nullptr;
    if (!navigation)
        return;
    // A presented screen would cover the selected tab's stack, so it is dismissed first, without
    // animation, and the list is pushed afterwards.
    ViewController *top = currentTopPresentedViewController();
    if (top && top->presentingViewController())
        top->dismissViewController(false);
    ViewController *list = m_links.makeMyTrackList ? m_links.makeMyTrackList() : nullptr;
    if (!list)
        list = new MainTabPlaceholderViewController(-1, KRLocalizedString(QStringLiteral("我的轨迹")));
    list->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(list, true);
}

// Takes over the controller: one that finds no host is deleted, so the caller must not use the
// pointer afterwards unless it knows the screen was shown. Hosts are tried in order: the stack
// holding the top-most screen, the top-most screen if it is itself a stack, the selected tab's
// stack if it is the tab bar, and otherwise a modal presentation. With nothing presented over the
// bar, the top is the bar itself and the selected tab receives the screen.
void AppDelegate::showViewController(ViewController *controller)
{
    if (!controller)
        return;
    ViewController *top = currentTopPresentedViewController();
    if (!top) {
        delete controller;
        return;
    }
    if (NavigationController *navigation = top->navigationController()) {
        navigation->pushViewController(controller, true);
    } else if (auto *navigation = dynamic_cast<NavigationController *>(top)) {
        navigation->pushViewController(controller, true);
    } else if (auto *tabs = dynamic_cast<HomeMainViewController *>(top)) {
        if (NavigationController *selected = tabs->selectedMainNavigationController())
            selected->pushViewController(controller, true);
        else
            delete controller;
    } else {
        top->presentViewController(controller, true);
    }
}

void AppDelegate::presentTrackInfoEditViewControllerWithTrackData(const KorvaTrackDataPtr &trackData,
                                                                   TrackInfoEditCompletion completion)
{
    ViewController *top = currentTopPresentedViewController();
    if (!top)
        return;
    QPointer<AppDelegate> self(this);
    // The caller's completion runs first. After a save the track list follows, and
    // showMyTracklistViewController dismisses the editor if it is still presented; a result with
    // saved false opens no list.
    TrackInfoEditCompletion edited = [self, completion](const KorvaTrackDataPtr &data, bool saved) {
        if (completion)
            completion(data, saved);
        if (saved && self)
            self->showMyTracklistViewController();
    };
    ViewController *editor = m_links.makeTrackInfoEditor ? m_links.makeTrackInfoEditor(trackData, edited) : nullptr;
    if (!editor)
        editor = new MainTabPlaceholderViewController(-1, KRLocalizedString(QStringLiteral("编辑轨迹信息")));
    top->presentViewController(NavigationBarConfit::initWithRootViewController(editor, true), true);
}

// The flag is true only while the editor is being made and presented, so that code run within that
// call, such as makeTrackInfoEditor, can tell a stopped recording from an ordinary edit. It is
// false again on return, whether or not the user has finished editing.
void AppDelegate::presentStoppedRecordingEditor(const KorvaTrackDataPtr &trackData, TrackInfoEditCompletion completion)
{
    m_presentingStoppedRecordingEditor = true;
    presentTrackInfoEditViewControllerWithTrackData(trackData, std::move(completion));
    m_presentingStoppedRecordingEditor = false;
}
