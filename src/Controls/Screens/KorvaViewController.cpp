/*
 * Base screen whose pop and dismiss calls go through GlobalConfig, so code and bar buttons follow
 * the same rules.
 */
#include "Controls/Screens/KorvaViewController.h"

#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

KorvaViewController::KorvaViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

KorvaViewController::~KorvaViewController()
{
    // Drops the registrations made for this screen, so that no later notification is delivered to
    // a destroyed object.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void KorvaViewController::pushViewController(platform::ViewController *controller)
{
    platform::NavigationController *navigation = navigationController();
    if (!controller || !navigation)
        return;
    // Set before the push and whatever the stack holds, so it does not depend on the global push
    // hook being installed.
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(controller, true);
}

void KorvaViewController::customerPopBack()
{
    GlobalConfig::customerPopBack(*this);
}

void KorvaViewController::dismissSelfAnimated()
{
    GlobalConfig::dismissSelfAnimated(*this);
}

void KorvaViewController::dismissView()
{
    GlobalConfig::dismissView(*this);
}

void KorvaViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
}
