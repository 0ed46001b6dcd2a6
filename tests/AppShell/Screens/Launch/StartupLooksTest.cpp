/*
 * Launches the application against a loopback server and checks what the launch set up for the
 * platform layer. SetUp serves the launch requests, fixes the clock and puts a closed socket into
 * the delegate's links; all of this has to stand before launch() hands the delegate to the shared
 * application and waits for the home tab bar. The test then pushes a plain screen onto the
 * selected tab's navigation stack and looks at the back button that the bar shows for it.
 */
#include "AppShell/Screens/Launch/LaunchTestSupport.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Lifecycle/AppSocketLink.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Screens/GlobalConfigScreen.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"

#include <QAbstractButton>
#include <QCoreApplication>

using platform::Application;

namespace {

// A screen that asks for no pop button of its own, so the bar shows its back button.
class BarBackScreen : public platform::ViewController, public GlobalConfigScreen
{
public:
    bool shouldShowPopButton() override { return false; }
};

class ClosedSocket : public AppSocketLink
{
public:
    std::optional<QDateTime> lastCommunication() const override { return std::nullopt; }
    void sendData(const QByteArray &, quint16) override {}
    // Reports failure at once, inside the call, so a caller that waits for the completion gets its
    // answer without a network.
    void socketConnect(std::function<void(bool)> completion) override { completion(false); }
    void closeSocket() override {}
};

} // namespace

// What the launch installs for the platform's own pieces: the bars' back chevron from the icon
// set and the free disk space measure.
class StartupLooksTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(launch_testing::serveLaunch(m_server));
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(12, 0), Qt::UTC));
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->links().socket = std::make_shared<ClosedSocket>();
    }

    void TearDown() override
    {
        m_delegate.reset();
        platform::NavigationBar::setBackIndicator({}); // the platform's tests see the bare bar
        InternetReachability::setStatusOverride({});
        UiTest::TearDown();
    }

    void launch()
    {
        Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(Application::sharedApplication().launch({}));
        // Each poll first lets the global queues finish and then runs the events they may have
        // posted, so the launch can move on while the test waits.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            platform::Dispatch::waitForGlobalQueues();
            QCoreApplication::processEvents();
            return m_delegate->homeTabBarViewController() != nullptr;
        }));
    }

    testing_support::LoopbackHttpServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(StartupLooksTest, ABackButtonShowsTheChevronIconAndTheFreeSpaceIsMeasured)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(platform::DeviceModel::freeDiskSpace().has_value()) << "the launch measures the free space";

    // The cast gives null if the selected tab is not a navigation controller, and the ASSERT below
    // stops the test before the pointer is used.
    auto *stack = qobject_cast<platform::NavigationController *>(
        m_delegate->homeTabBarViewController()->selectedViewController());
    ASSERT_TRUE(stack);
    auto *screen = new BarBackScreen;
    screen->setTitle(QStringLiteral("详情"));
    stack->pushViewController(screen, false);
    QCoreApplication::processEvents();
    QAbstractButton *back = stack->navigationBar()->backButton();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->icon().isNull()) << "an icon, not a character";
    // A button could carry an icon and still draw a character beside it, so both usual back
    // characters are ruled out as well.
    EXPECT_FALSE(back->text().contains(QStringLiteral("‹")));
    EXPECT_FALSE(back->text().contains(QLatin1Char('<')));
    testing_support::renderToPng(*stack->navigationBar(), QStringLiteral("AppShell/NavigationBar-back"));
}
