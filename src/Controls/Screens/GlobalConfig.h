#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

#include <functional>

namespace platform {
class NavigationController;
class ViewController;
}

// The behaviour every screen of the process shares: the back button, the navigation bar
// hiding, the swipe-back answer, the page-view log and the pop-up advertisement check (whose receivers start-up installs), added
// once through the toolkit's lifecycle and push hooks after the toolkit's own work.
class GlobalConfig
{
public:
    // Installs the hooks; later calls do nothing. A reset of the shared instances (between
    // tests) removes them.
    static void installGlobalHooks();
    static bool hooksInstalled();

    // The answers of a screen (GlobalConfigScreen's when it derives from it, else the defaults).
    static bool hideNavigationBarOnViewAppear(platform::ViewController &screen);
    static bool shouldShowPopButton(platform::ViewController &screen);
    static bool navigationControllerShouldPopBack(platform::ViewController &screen);
    static bool viewControllerShouldDismiss(platform::ViewController &screen);
    // The swipe back starting at globalPoint: the screen's answer, and that of each page it
    // holds whose view is on screen under that point (a map page inside a container).
    static bool interactivePopShouldBegin(platform::ViewController &screen, const QPointF &globalPoint);
    static bool defaultShouldShowPopButton(const platform::ViewController &screen);

    // What the back buttons do.
    static void customerPopBack(platform::ViewController &screen);
    static void dismissSelfAnimated(platform::ViewController &screen);
    static void dismissView(platform::ViewController &screen);

    // The template image of every back button, made once.
    static QImage backButtonImage();

    // Whether the screen's navigation controller, or the screen itself, was presented.
    static bool isPresentedStack(const platform::ViewController &screen);

    // Told the page name of every screen that appears, for the pop-up advertisements; start-up
    // installs it.
    static void setAdPopupCheck(std::function<void(const QString &interface)> check);
    // Told the page name of every screen that appears, for the usage log; start-up installs it.
    static void setPageLog(std::function<void(const QString &page)> log);

private:
    static void afterViewDidLoad(platform::ViewController &screen);
    static void afterViewWillAppear(platform::ViewController &screen, bool animated);
    static void afterViewDidAppear(platform::ViewController &screen);
    static void afterViewWillDisappear(platform::ViewController &screen);
    static bool logsPages(const platform::ViewController &screen);
};
