/*
 * Checks the push client's registration switch and the filter that incoming payloads pass. The
 * client is shared, so the tests watch it from outside: a recorder notes the registration calls,
 * and a delegate set on the application collects what gets through. A payload must be a JSON
 * object within the size limit, and the client must be registered first.
 */
#include "Platform/Device/PushClient.h"

#include "Platform/UI/Application.h"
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
    // The second unregister changes no state but is still recorded.
    EXPECT_EQ(calls, (QStringList{"register", "unregister", "unregister"}));
}

namespace {
struct RemoteListener : platform::ApplicationDelegate
{
    QList<QVariantMap> payloads;
    void didReceiveRemoteNotification(platform::Application &, const QVariantMap &payload) override
    {
        payloads.append(payload);
    }
};
} // namespace

TEST_F(PushClientTest, PayloadsAreParsedAndSizeLimitedBeforeTheyReachTheApplication)
{
    struct Case
    {
        QByteArray json;
        bool accepted;
        const char *why;
    };
    // The last case wraps kMaxPayloadBytes of padding in 10 more bytes of JSON, so it is well
    // formed and fails on size alone.
    const Case cases[] = {
        {R"({"receivedPushType":"umengPush","aps":{"alert":{"body":"hi"}}})", true, "a push-service notice"},
        {"", false, "nothing at all"},
        {"not json", false, "text that is not JSON"},
        {"[1,2]", false, "JSON that is not an object"},
        {"{\"pad\":\"" + QByteArray(PushClient::kMaxPayloadBytes, 'x') + "\"}", false, "over the size limit"},
    };
    RemoteListener listener;
    platform::Application::sharedApplication().setDelegate(&listener);
    PushClient &push = PushClient::sharedClient();
    // This payload is accepted further down, so only the missing registration can explain the
    // refusal.
    EXPECT_FALSE(push.receivePayload(cases[0].json)) << "nothing arrives before registering";
    push.registerForRemoteNotifications();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Emptied so that the count below belongs to the current case.
        listener.payloads.clear();
        EXPECT_EQ(push.receivePayload(c.json), c.accepted);
        EXPECT_EQ(listener.payloads.size(), c.accepted ? 1 : 0);
    }
    // The application holds a plain pointer to a local, so it is taken back before listener is
    // destroyed.
    platform::Application::sharedApplication().setDelegate(nullptr);
}
