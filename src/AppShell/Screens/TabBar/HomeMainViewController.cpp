/*
 * Builds one navigation stack per installed tab and finds, selects and unwinds the stacks by tab
 * type. Loading the view walks kInstalledOrder, makes each root screen from the supplied
 * RootScreen or as a placeholder, and wraps it in a navigation controller. Lookups load the view
 * first, since there are no tabs before that, and then identify a tab by the first screen of its
 * stack, whatever is pushed above it. The map's root is also kept in a static weak reference, so
 * it can be reached without the bar.
 */
#include "AppShell/Screens/TabBar/HomeMainViewController.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "AppShell/Screens/TabBar/MainTabPlaceholderViewController.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"

#include <cxxabi.h>

#include <cstdlib>

using platform::NavigationController;
using platform::ViewController;

namespace {

struct TabEntry
{
    unsigned type;
    const char *rootClass;
    const char *titleKey; // nullptr: not installed
    IconId icon;
    IconId selectedIcon;
};

// Rows without a title key are types known only by number and class name: entryFor and
// rootClassNameForType answer for them, but the bar has no such tab.
const TabEntry kTabs[] = {
    {HomeMainViewController::Map, "TrackMainViewController", "地图", IconId::TabTrack, IconId::TabTrackSelected},
    {HomeMainViewController::Sport, "QXSportMainViewController", nullptr, IconId::Missing, IconId::Missing},
    {HomeMainViewController::Outings, "ActivityMainViewController", "yueban", IconId::TabTeam, IconId::TabTeamSelected},
    {HomeMainViewController::Discover, "NewDiscoverViewController", "explorer", IconId::TabDiscover, IconId::TabDiscoverSelected},
    {HomeMainViewController::Me, "MeViewController", "me", IconId::TabMe, IconId::TabMeSelected},
    {HomeMainViewController::Shop, "QXEquipmentViewController", "equipment", IconId::TabEquipment, IconId::TabEquipmentSelected},
    {HomeMainViewController::Messages, "QXMessageMainViewController", nullptr, IconId::Missing, IconId::Missing},
};

// Positions here become the tab indices. Each type listed needs a kTabs row with a title key,
// because makeRootScreen and viewDidLoad use the row without testing for null.
const unsigned kInstalledOrder[] = {HomeMainViewController::Map, HomeMainViewController::Outings,
                                    HomeMainViewController::Discover, HomeMainViewController::Shop,
                                    HomeMainViewController::Me};

const TabEntry *entryFor(unsigned type)
{
    for (const TabEntry &entry : kTabs)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

// A weak pointer, so it turns null when the map screen is destroyed; a bar whose view loads later
// replaces it.
QPointer<ViewController> &mainMapReference()
{
    static QPointer<ViewController> reference;
    return reference;
}

} // namespace

HomeMainViewController::HomeMainViewController(const QMap<unsigned, RootScreen> &rootScreens, QObject *parent)
    : platform::TabBarController(parent)
    , m_rootScreens(rootScreens)
    , m_commentAppCheck([](QWidget *view) {
        if (CommentAppManager::checkIfNeedShowCommentAleartView())
            CommentAppManager::showCommentViewInView(view);
    })
{
}

HomeMainViewController::~HomeMainViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// With the Itanium C++ ABI typeid gives mangled names, for example 22HomeMainViewController for
// HomeMainViewController. A name that cannot be demangled is returned as it came.
QString HomeMainViewController::demangled(const char *name)
{
    int status = 0;
    char *text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString out = QString::fromLatin1(status == 0 && text ? text : name);
    // The demangler allocates its result with malloc, so free releases it; on failure the pointer
    // is null, which free accepts.
    std::free(text);
    return out;
}

QString HomeMainViewController::rootClassNameForType(unsigned type)
{
    const TabEntry *entry = entryFor(type);
    return entry ? QLatin1String(entry->rootClass) : QString();
}

QList<unsigned> HomeMainViewController::installedTabTypes()
{
    return QList<unsigned>(std::begin(kInstalledOrder), std::end(kInstalledOrder));
}

ViewController *HomeMainViewController::makeRootScreen(unsigned type)
{
    const auto found = m_rootScreens.constFind(type);
    if (found != m_rootScreens.cend() && found->make)
        if (ViewController *screen = found->make()) {
            // Remembered so that isRootScreenOfType can recognise the screen by class name when no
            // recogniser was supplied.
            m_madeRootClasses.insert(type, screen->className());
            return screen;
        }
    const QString title = KRLocalizedString(QString::fromUtf8(entryFor(type)->titleKey));
    return new MainTabPlaceholderViewController(int(type), title);
}

// A supplied recogniser decides alone. Without one the screen matches by the type's listed class
// name, by the class its maker produced, or as a placeholder carrying the type's number.
bool HomeMainViewController::isRootScreenOfType(const ViewController *screen, unsigned type) const
{
    if (!screen)
        return false;
    const auto found = m_rootScreens.constFind(type);
    if (found != m_rootScreens.cend() && found->isRootScreen)
        return found->isRootScreen(screen);
    const QString name = screen->className();
    if (name == rootClassNameForType(type) || name == m_madeRootClasses.value(type))
        return true;
    const auto *placeholder = dynamic_cast<const MainTabPlaceholderViewController *>(screen);
    return placeholder && placeholder->tabType() == int(type);
}

void HomeMainViewController::viewDidLoad()
{
    platform::TabBarController::viewDidLoad();
    tabBar()->setTranslucent(false);

    QList<ViewController *> tabs;
    for (unsigned type : kInstalledOrder) {
        const TabEntry *entry = entryFor(type);
        ViewController *root = makeRootScreen(type);
        if (type == Map)
            mainMapReference() = root;
        NavigationController *navigation = NavigationBarConfit::initWithRootViewController(root, true);
        platform::TabBarItem *item = navigation->tabBarItem();
        item->setTitle(KRLocalizedString(QString::fromUtf8(entry->titleKey)));
        item->setImage(Icons::image(entry->icon, 30));
        item->setSelectedImage(Icons::image(entry->selectedIcon, 30));
        tabs.append(navigation);
    }
    setViewControllers(tabs);

    tabBar()->setTintColor(Palette::color(PaletteRole::Brand));
    QImage background(1, 2, QImage::Format_ARGB32_Premultiplied);
    background.fill(Palette::color(PaletteRole::TabBar));
    tabBar()->setBackgroundImage(background);
    // Every tab may be selected.
    setShouldSelectViewController([](ViewController *) { return true; });

    QPointer<HomeMainViewController> self(this);
    // The bar may be gone when the delay ends, so the callback holds it weakly.
    platform::Dispatch::after(kCommentAppDelay, [self] {
        if (self)
            self->checkCommentApp();
    }, this);
}

// An empty check function turns the prompt off.
void HomeMainViewController::checkCommentApp()
{
    if (!m_commentAppCheck)
        return;
    AppDelegate *delegate = AppDelegate::sharedDelegate();
    ViewController *top = delegate ? delegate->currentTopPresentedViewController() : topPresentedFrom(this);
    if (top)
        m_commentAppCheck(top->view());
}

NavigationController *HomeMainViewController::selectedMainNavigationController()
{
    loadViewIfNeeded(); // the tabs are installed with the view
    return dynamic_cast<NavigationController *>(selectedViewController());
}

// The parameter is unsigned, so a negative number arrives as a huge value and is turned away with
// the others above 6.
NavigationController *HomeMainViewController::getMainNavigationControllerForType(unsigned type)
{
    if (type > Messages)
        return nullptr;
    loadViewIfNeeded();
    for (ViewController *child : viewControllers()) {
        auto *navigation = dynamic_cast<NavigationController *>(child);
        if (!navigation || navigation->viewControllers().isEmpty())
            continue;
        if (isRootScreenOfType(navigation->viewControllers().first(), type))
            return navigation;
    }
    return nullptr;
}

// The position on the bar, or -1 when no tab has this type: Outings (type 2) gives 1, while Sport
// (type 1) is not installed and gives -1.
int HomeMainViewController::indexOfMainViewControllerFotType(unsigned type)
{
    NavigationController *navigation = getMainNavigationControllerForType(type);
    return navigation ? int(viewControllers().indexOf(navigation)) : -1;
}

// Follows the chain of presented screens and stops below one that is on its way out, so that
// nothing new is attached to a closing screen. If root presents A, and A presents B which is being
// dismissed, the result is A. A null root gives null.
ViewController *HomeMainViewController::topPresentedFrom(ViewController *root)
{
    ViewController *current = root;
    while (current) {
        ViewController *presented = current->presentedViewController();
        if (!presented || presented->isBeingDismissed())
            break;
        current = presented;
    }
    return current;
}

// Clears the way before switching: the selected tab is unwound and its presented screen dismissed,
// then the top-most presented screen, and only then is the wanted tab selected and popped to its
// root. For a type without a tab the result is null, but the selected tab has already been
// unwound.
NavigationController *HomeMainViewController::popToMainNavigationControllerForType(unsigned type)
{
    if (NavigationController *selected = selectedMainNavigationController()) {
        selected->popToRootViewController(false);
        if (selected->presentedViewController())
            selected->dismissViewController(false);
    }
    AppDelegate *delegate = AppDelegate::sharedDelegate();
    // Without a delegate that has a window, the search for presented screens starts from this bar.
    ViewController *top = delegate && delegate->window() ? delegate->currentTopPresentedViewController()
                                                         : topPresentedFrom(this);
    if (top && top->presentingViewController())
        top->dismissViewController(false);

    NavigationController *navigation = getMainNavigationControllerForType(type);
    if (navigation && viewControllers().contains(navigation)) {
        setSelectedViewController(navigation);
        navigation->popToRootViewController(false);
    }
    return navigation;
}

// Compares class names exactly, so a subclass does not match. The tab's stack is not popped, so
// the returned first screen may lie under pushed ones.
ViewController *HomeMainViewController::switchToViewControllerOfClass(const QString &className)
{
    loadViewIfNeeded();
    const QList<ViewController *> tabs = viewControllers();
    for (int i = 0; i < tabs.size(); ++i) {
        auto *navigation = dynamic_cast<NavigationController *>(tabs.at(i));
        if (!navigation || navigation->viewControllers().isEmpty())
            continue;
        ViewController *first = navigation->viewControllers().first();
        if (first->className() == className) {
            setSelectedIndex(i);
            return first;
        }
    }
    return nullptr;
}

ViewController *HomeMainViewController::mainMapViewController()
{
    return mainMapReference();
}
