/*
 * Prepares the application around a screen under test and offers helpers to log in and to work its
 * alerts. Permission requests and opened addresses end in two handlers, which read one list of the
 * fixture and fill another, so tests steer and check screens through plain members. The alert
 * helpers start from the window's root controller and follow the presented screens to the top.
 * Tear-down first removes the navigation and the window, then lets background work finish, and
 * only then clears the handlers, because these hold a pointer to the fixture.
 */
#pragma once

#include "Base/Navigation/WindowNavigation.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QUrl>

#include <memory>

// A window with a navigation stack on a plain home screen, every route installed, the camera and
// the photo album allowed, and the address opener recording.
class QrScreenTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ServerEnvironment::registerDefaultNetworkSetting();
        ScreenRoutes::install();
        LocalFileManager::initFileDirectories();
        // Screen changes then take effect without a test waiting for them. The switch is global,
        // so TearDown() turns it on again.
        platform::Animation::setEnabled(false);
        GlobalConfig::installGlobalHooks();
        // The list is read at each request, so a test can deny a permission at any time before the
        // screen asks for it.
        platform::Permissions::setProbe([this](platform::PermissionKind kind) { return !denied.contains(kind); });
        platform::Application::sharedApplication().setExternalURLOpener([this](const QUrl &url) {
            opened.append(url);
            // Reports the address as opened, while it is only recorded.
            return true;
        });
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        m_home = new platform::ViewController;
        m_home->setTitle(QStringLiteral("发现"));
        m_navigation = NavigationBarConfit::initWithRootViewController(m_home, true);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        // Works on the window through a plain pointer, so it has to be destroyed before the
        // window, as TearDown() does.
        m_appNavigation = std::make_unique<testing_support::WindowNavigation>(m_window.get());
        AppNavigation::install(m_appNavigation.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Uninstalled while the object still exists, since it was installed as a plain pointer.
        AppNavigation::uninstall(m_appNavigation.get());
        m_appNavigation.reset();
        m_window.reset();
        QApplication::processEvents();
        // Background work may still post results to the main thread, so events are processed once
        // more after the wait.
        platform::Dispatch::waitForGlobalQueues(5000);
        QApplication::processEvents();
        platform::Application::sharedApplication().setExternalURLOpener({});
        platform::Permissions::setProbe({});
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    // Fills in only the uid; a test that needs a name or other user data must save its own user.
    static void logIn(qint64 uid = 1001)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(user);
    }

    // Gives null when the topmost screen is not an alert, also when an alert lies beneath another
    // presented screen.
    platform::AlertController *shownAlert() const
    {
        platform::ViewController *top = m_window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }
    QStringList alertButtons() const
    {
        QStringList titles;
        if (platform::AlertController *alert = shownAlert())
            for (const platform::AlertAction &action : alert->actions())
                titles << action.title;
        return titles;
    }
    // Taps the alert's button with that title.
    void tapAlertButton(const QString &title)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        // The position among the titles serves as the position among the buttons, which relies on
        // both lists having the same order. Of two equal titles the first is tapped, and a missing
        // one gives -1, which the next check catches. A failed check leaves only this helper, and
        // the calling test goes on.
        const int index = int(alertButtons().indexOf(title));
        ASSERT_GE(index, 0) << title.toStdString();
        alert->actionButtons().value(index)->click();
        QApplication::processEvents();
    }
    // Closes the alert without choosing an action; with no alert shown it only processes events.
    void dismissAlert()
    {
        if (platform::AlertController *alert = shownAlert())
            alert->dismissViewController(false);
        QApplication::processEvents();
    }

    QList<platform::PermissionKind> denied;
    QList<QUrl> opened;
    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<testing_support::WindowNavigation> m_appNavigation;
    // Set in SetUp() and never deleted or cleared here, so neither pointer may be used once the
    // window has been reset.
    platform::ViewController *m_home = nullptr;
    platform::NavigationController *m_navigation = nullptr;
};
