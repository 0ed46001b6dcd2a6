#include "Platform/Device/PushClient.h"

#include "support/PendariTest.h"

#include <QStringList>

using platform::PushClient;

class PushClientTest : public PendariTest
{
};

TEST_F(PushClientTest, RegistrationIsRecordedWithoutAPushService)
{
    PushClient &push = PushClient::sharedClient();
    QStringList calls;
    push.setRecorder([&](const QString &event) { calls.append(event); });
    EXPECT_FALSE(push.isRegisteredForRemoteNotifications()) << "a fresh installation is not registered";

    push.registerForRemoteNotifications();
    EXPECT_TRUE(push.isRegisteredForRemoteNotifications());
    push.unregisterForRemoteNotifications();
    EXPECT_FALSE(push.isRegisteredForRemoteNotifications());
    push.unregisterForRemoteNotifications();
    EXPECT_FALSE(push.isRegisteredForRemoteNotifications()) << "unregistering twice stays off";
    EXPECT_EQ(calls, (QStringList{"register", "unregister", "unregister"}));
}
