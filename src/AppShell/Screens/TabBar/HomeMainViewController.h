#pragma once

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <typeinfo>

// The root screen of the running application: one navigation stack per tab.
class HomeMainViewController : public platform::TabBarController
{
    Q_OBJECT
public:
    // The numbers are part of the interface: callers pass them.
    enum MainTabType : unsigned { Map = 0, Sport = 1, Outings = 2, Discover = 3, Me = 4, Shop = 5, Messages = 6 };
    static constexpr double kCommentAppDelay = 5.0;

    // How a tab's root screen is made and recognised. Without one, the tab shows a placeholder
    // with its title.
    struct RootScreen
    {
        std::function<platform::ViewController *()> make;
        std::function<bool(const platform::ViewController *)> isRootScreen;
    };

    explicit HomeMainViewController(const QMap<unsigned, RootScreen> &rootScreens = {}, QObject *parent = nullptr);
    ~HomeMainViewController() override;

    // The class name of a type's root screen; empty for types above 6.
    static QString rootClassNameForType(unsigned type);
    // The installed types, in their order on the bar.
    static QList<unsigned> installedTabTypes();

    platform::NavigationController *selectedMainNavigationController();
    platform::NavigationController *getMainNavigationControllerForType(unsigned type);
    int indexOfMainViewControllerFotType(unsigned type);
    platform::NavigationController *popToMainNavigationControllerForType(unsigned type);
    // Selects the tab whose first screen's class name is exactly className.
    platform::ViewController *switchToViewControllerOfClass(const QString &className);
    template <class T>
    platform::ViewController *switchToViewControllerOfClass() { return switchToViewControllerOfClass(classNameOf<T>()); }

    // The map tab's root screen, while it lives.
    static platform::ViewController *mainMapViewController();

    // Asked 5 s after the bar loaded with the view of the top-most screen; shows the prompt
    // to rate the application when one is due. The rating prompt's own check unless replaced.
    void setCommentAppCheck(std::function<void(QWidget *view)> check) { m_commentAppCheck = std::move(check); }
    void checkCommentApp();

    // The top-most screen presented from root (root when nothing is).
    static platform::ViewController *topPresentedFrom(platform::ViewController *root);

    template <class T>
    static QString classNameOf() { return demangled(typeid(T).name()); }
    static QString demangled(const char *name);

protected:
    void viewDidLoad() override;

private:
    bool isRootScreenOfType(const platform::ViewController *screen, unsigned type) const;
    platform::ViewController *makeRootScreen(unsigned type);

    QMap<unsigned, RootScreen> m_rootScreens;
    QMap<unsigned, QString> m_madeRootClasses; // what a tab's own maker made
    std::function<void(QWidget *)> m_commentAppCheck;
};
