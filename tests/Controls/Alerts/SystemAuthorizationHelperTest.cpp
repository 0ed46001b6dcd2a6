/*
 * Checks the permission helper against a simulated device. A probe answers which kinds of hardware
 * exist from a list the test fills in, and the location manager holds the service and
 * authorization states. The helper's alerts are presented through the installed navigation, so the
 * tests find them as the top presented controller and read their message and buttons there.
 * Presentation and answers may wait for the event loop, which the tests run before looking at a
 * follow-up.
 */
#include "Base/Navigation/WindowNavigation.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Base/Navigation/AppNavigation.h"
#include "Platform/Device/LocationManager.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>

using platform::AlertController;
using platform::PermissionKind;

namespace {

// Builds a key window with a root controller, because alerts need something to be presented on,
// and installs navigation over that window.
class SystemAuthorizationHelperTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_window = std::make_unique<platform::Window>();
        m_window->setRootViewController(new platform::ViewController);
        m_window->makeKeyAndVisible();
        m_navigation = std::make_unique<testing_support::WindowNavigation>(m_window.get());
        AppNavigation::install(m_navigation.get());
        // The probe reads the list at each call, so a test can add a device halfway through and
        // the next check sees it.
        platform::Permissions::setProbe([this](PermissionKind kind) { return present.contains(kind); });
    }
    void TearDown() override
    {
        // The probe captures this fixture and is removed before the fixture goes. Navigation was
        // built on a raw pointer to the window, so it is released first.
        platform::Permissions::setProbe({});
        m_navigation.reset();
        m_window.reset();
        UiTest::TearDown();
    }

    // Null when nothing is presented or when the top controller is not an alert.
    AlertController *shownAlert() const
    {
        return dynamic_cast<AlertController *>(m_navigation->currentTopPresentedViewController());
    }
    // Needs an alert on screen, since the result of shownAlert is used unchecked.
    QStringList buttons() const
    {
        QStringList titles;
        for (const auto &action : shownAlert()->actions())
            titles.append(action.title);
        return titles;
    }
    void dismiss()
    {
        if (AlertController *alert = shownAlert())
            alert->dismissViewController(false);
        QCoreApplication::processEvents();
    }

    QList<PermissionKind> present;
    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<testing_support::WindowNavigation> m_navigation;
};

} // namespace

TEST_F(SystemAuthorizationHelperTest, ChecksAnswerByWhetherTheDeviceExists)
{
    present = {PermissionKind::Camera};
    EXPECT_TRUE(SystemAuthorizationHelper::hasAuthoredForCamera());
    EXPECT_FALSE(SystemAuthorizationHelper::hasAuthoredForMicrophone());
    EXPECT_FALSE(SystemAuthorizationHelper::hasAuthoredForBluetooth());
    EXPECT_FALSE(SystemAuthorizationHelper::hasAuthoredForLocation()) << "no location source";
    // Location needs both a source and a status that allows it: adding the source turns the answer
    // to true, and the denied status then turns it back.
    present.append(PermissionKind::Location);
    EXPECT_TRUE(SystemAuthorizationHelper::hasAuthoredForLocation());
    platform::LocationManager::setAuthorizationStatus(platform::AuthorizationStatus::Denied);
    EXPECT_FALSE(SystemAuthorizationHelper::hasAuthoredForLocation()) << "a denied state still counts";

    // The phone's settings addresses open nothing here.
    EXPECT_FALSE(SystemAuthorizationHelper::openSystemSettingUrl(QStringLiteral("prefs:root=Bluetooth")));
    EXPECT_FALSE(SystemAuthorizationHelper::openSystemSettingForCamera());
}

TEST_F(SystemAuthorizationHelperTest, AlertsKeepTheirTextsAndTheSettingsButtonTellsWhereToEnableTheDevice)
{
    bool called = false;
    AlertController *alert = SystemAuthorizationHelper::showAlertForCameraAuthoredHandler([&](bool) { called = true; });
    ASSERT_NE(alert, nullptr) << "no camera: the alert, never a prompt";
    EXPECT_EQ(alert->message(), QStringLiteral("访问相机受限，请在 iPhone “设置” 中允许%1访问你的相机")
                                    .arg(QCoreApplication::applicationName()));
    EXPECT_EQ(buttons(), (QStringList{QStringLiteral("取消"), QStringLiteral("去设置")}));
    // Index 1 is the settings button from the list above. Its tap brings up a second alert with
    // the hint, so shownAlert is asked again instead of using the old pointer.
    alert->actionButtons().at(1)->click();
    QCoreApplication::processEvents();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->message(), SystemAuthorizationHelper::cameraSettingsHint());
    EXPECT_FALSE(called) << "the camera callback runs only after a prompt";
    dismiss();

    platform::LocationManager::setLocationServicesEnabled(false);
    ASSERT_NE(SystemAuthorizationHelper::showAlertForLocation(), nullptr);
    const QString name = QCoreApplication::applicationName();
    // The single arg call fills both places, since it replaces every occurrence of the
    // lowest-numbered marker.
    EXPECT_EQ(shownAlert()->message(),
              QStringLiteral("请进入系统［设置］>［%1］>［位置］，并允许“%1”使用定位服务").arg(name));
    EXPECT_EQ(buttons(), QStringList{QStringLiteral("确定")});
    dismiss();
    // With the service switched off there was only a confirm button; once it is on, the alert
    // offers cancel and a way to the settings.
    platform::LocationManager::setLocationServicesEnabled(true);
    SystemAuthorizationHelper::showAlertForLocation();
    EXPECT_EQ(buttons(), (QStringList{QStringLiteral("取消"), QStringLiteral("现在设置")}));
    dismiss();

    SystemAuthorizationHelper::showAlertForBluetooth();
    EXPECT_EQ(buttons(), QStringList{QStringLiteral("确定")});
}

TEST_F(SystemAuthorizationHelperTest, AskingForTheCameraAnswersWhetherOneExists)
{
    present = {PermissionKind::Camera};
    // An optional tells an answer of false from no answer yet, which matters because the callback
    // runs only when events are processed.
    std::optional<bool> answer;
    SystemAuthorizationHelper::showAlertForCameraCompletionHandler([&](bool granted) { answer = granted; });
    EXPECT_FALSE(answer.has_value()) << "answered later, as the system would";
    QCoreApplication::processEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
}
