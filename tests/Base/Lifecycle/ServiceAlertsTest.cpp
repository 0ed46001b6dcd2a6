/*
 * Alerts raised through ServiceAlerts are followed to a recording presenter, or to the log when no
 * presenter is installed. The presenter keeps each alert and the thread it came on, and returns a
 * known object, so a test can tell an alert shown at once from one handed over to the main thread.
 * Resetting the shared registry takes the presenter away again.
 */
#include "support/CategoryLog.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <QObject>
#include <QThread>

#include <thread>

namespace {

class RecordingPresenter : public ServiceAlertPresenter
{
public:
    QObject *show(const ServiceAlert &alert) override
    {
        shown.append(alert);
        onMainThread.append(platform::Dispatch::isMainThread());
        // The address of this member serves as the alert's identity, so the caller's return value
        // can be compared with it.
        return &handle;
    }
    QList<ServiceAlert> shown;
    QList<bool> onMainThread;
    QObject handle;
};

} // namespace

using ServiceAlertsTest = PendariTest;

TEST_F(ServiceAlertsTest, WithoutAPresenterNothingIsShownAndTheLogKeepsTheTextsOut)
{
    testing_support::CategoryLog log("pendari.base", true);
    EXPECT_FALSE(ServiceAlerts::installed());
    EXPECT_TRUE(DeclaredLinks::missing().contains(QStringLiteral("ServiceAlerts.presenter")));
    EXPECT_EQ(ServiceAlerts::showMessage(QStringLiteral("Anna Berg"), QStringLiteral("token 4711")), nullptr);
    // Exactly one line is required first, since an empty log would pass the two checks below
    // without proving that the texts were left out.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("Anna"))) << log.lines().join(u'\n').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("4711")));
}

TEST_F(ServiceAlertsTest, ThePresenterShowsOnTheMainThreadAndGoesWithTheReset)
{
    auto presenter = std::make_shared<RecordingPresenter>();
    ServiceAlerts::install(presenter);
    EXPECT_FALSE(DeclaredLinks::missing().contains(QStringLiteral("ServiceAlerts.presenter")));

    // On the main thread the alert shown comes back at once.
    EXPECT_EQ(ServiceAlerts::showMessage(QStringLiteral("错误"), QStringLiteral("文件失效!")), &presenter->handle);
    ASSERT_EQ(presenter->shown.size(), 1);
    // This refers to an element inside the list. The second alert appended further down may move
    // the elements, so it is read only before that.
    const ServiceAlert &message = presenter->shown.constFirst();
    EXPECT_EQ(message.look, ServiceAlert::Look::Standard);
    EXPECT_EQ(message.title, QStringLiteral("错误"));
    EXPECT_EQ(message.message, QStringLiteral("文件失效!"));
    ASSERT_EQ(message.buttons.size(), 1);
    EXPECT_EQ(message.buttons.constFirst().title, QStringLiteral("确定"));
    EXPECT_EQ(message.buttons.constFirst().role, ServiceAlert::Button::Role::Cancel);

    // Off it, the alert is handed over and nothing comes back.
    QObject *returned = &presenter->handle;
    // The result starts as a non-null pointer, so the null seen after the join must have come from
    // the call itself.
    std::thread worker([&returned] {
        returned = ServiceAlerts::show({QStringLiteral("t"), QStringLiteral("m"), {}, ServiceAlert::Look::Card});
    });
    worker.join();
    EXPECT_EQ(returned, nullptr);
    // The main thread has to take up the handed-over alert while it waits here, so the second
    // entry cannot be expected right after the join.
    ASSERT_TRUE(testing_support::waitUntil([&] { return presenter->shown.size() == 2; }));
    EXPECT_EQ(presenter->onMainThread, (QList<bool>{true, true}));
    EXPECT_EQ(presenter->shown.at(1).look, ServiceAlert::Look::Card);

    // The test still holds the presenter, so it is the reset that ends the installation and not
    // the presenter's destruction.
    platform::SharedRegistry::resetAll();
    EXPECT_FALSE(ServiceAlerts::installed()) << "a test's presenter does not reach the next test";
}
