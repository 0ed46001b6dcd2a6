// The links that open interest point screens: a detail link of type 5 presents the cloud point
// of its id, and the cloud backup list is opened only through its named route.

#include "Platform/UI/UiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "AppShell/Screens/Import/OpenUrlHelper.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Detail/CloudPoiListViewController.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"

#include <QCoreApplication>

using platform::Application;
using platform::UserDefaults;
using platform::ViewController;
using testing_support::waitUntil;

// Launches the application's own delegate against a loopback server, so a link given to
// OpenUrlHelper is handled as in the running program. The tests then ask shown() which screen came
// up on top.
class PointLinkRoutes : public UiTest
{
protected:
    // The base URL, the device flag and the reachability answer are set before the launch, so
    // whatever the launch reads is already the test's.
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_server.listen());
        // Detail requests are refused with errCode 601: the test needs the screen and its request,
        // but no point data.
        m_server.routeJson("*", "/ipointdetail", QVariantMap{{"errCode", 601}, {"errMsg", QStringLiteral("gone")}});
        UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("kRegisteredDeviceIdfa"));
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        m_delegate = std::make_unique<AppDelegate>();
        Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(Application::sharedApplication().launch());
        ASSERT_NE(m_delegate->homeTabBarViewController(), nullptr);
    }
    void TearDown() override
    {
        // Takes the presented screens down one by one from the top, since each is dismissed
        // through its presenter. Without the break, a top screen that has no presenter would be
        // found again for ever.
        while (ViewController *top = presented()) {
            if (!top->presentingViewController())
                break;
            top->presentingViewController()->dismissViewController(false);
            QCoreApplication::processEvents();
        }
        m_delegate.reset();
        InternetReachability::setStatusOverride({});
        UiTest::TearDown();
    }
    ViewController *presented() const
    {
        // The tab bar controller itself is the answer when nothing covers it. That becomes null
        // here and ends the loop in TearDown.
        ViewController *top = HomeMainViewController::topPresentedFrom(m_delegate->homeTabBarViewController());
        return top == m_delegate->homeTabBarViewController() ? nullptr : top;
    }
    // Looks for the stack in three places: the top screen itself, the navigation controller that
    // holds it, then the selected tab. The result is null when there is no stack or when its top
    // screen is not a T, so a null check also tests the type.
    template <class T>
    T *shown() const
    {
        ViewController *top = HomeMainViewController::topPresentedFrom(m_delegate->homeTabBarViewController());
        auto *navigation = dynamic_cast<platform::NavigationController *>(top);
        if (!navigation && top)
            navigation = top->navigationController();
        if (!navigation) {
            auto *tabs = m_delegate->homeTabBarViewController();
            navigation = dynamic_cast<platform::NavigationController *>(tabs->selectedViewController());
        }
        return navigation ? dynamic_cast<T *>(navigation->topViewController()) : nullptr;
    }

    testing_support::LoopbackHttpServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(PointLinkRoutes, ADetailLinkOfTypeFivePresentsTheCloudPointOfItsId)
{
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();
    ASSERT_TRUE(router.handleOpenUrlText(QStringLiteral("Trevanos.openDetail://type=5&id=17")));
    QCoreApplication::processEvents();
    auto *detail = shown<CloudPointDetailViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->pointId(), 17);
    EXPECT_EQ(detail->navigationController()->viewControllers().size(), 1) << "the root of a stack of its own";
    // The request goes over a real socket, so it is waited for and not checked at once.
    ASSERT_TRUE(waitUntil([&] { return !m_server.requestsTo("/ipointdetail").isEmpty(); }));
}

TEST_F(PointLinkRoutes, TheCloudListOpensOnlyThroughItsRoute)
{
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();
    router.handleOpenUrlText(QStringLiteral("Trevanos.openDetail://type=99&classString=CloudPoiListViewControllerX"));
    QCoreApplication::processEvents();
    // The extra X leaves the route's name as a prefix, so a match by prefix would fail here too.
    EXPECT_EQ(shown<CloudPoiListViewController>(), nullptr) << "a name that is not a route opens nothing";

    router.handleOpenUrlText(QStringLiteral("Trevanos.openDetail://type=99&classString=CloudPoiListViewController"));
    QCoreApplication::processEvents();
    EXPECT_NE(shown<CloudPoiListViewController>(), nullptr);
}
