/*
 * Follows local notices from scheduling to the moment they are shown, and checks the form in which
 * they are handed to the desktop. The fixture pins the clock, installs a presenter that collects
 * what would be shown, and registers a delegate with the shared application. A notice falls due
 * only when a test advances the clock; it then goes to the presenter and, while the application is
 * active, to the delegate too. The last two tests leave the presenter aside and look at the log
 * and at the arguments for the desktop's notification service.
 */
#include "Platform/Device/LocalNotification.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Application.h"
#include "support/CategoryLog.h"
#include "support/PendariTest.h"

#include <QLoggingCategory>

using platform::Application;
using platform::Clock;
using platform::LocalNotification;

namespace {

// One call of the presenter, kept in order so that tests can count and compare.
struct Shown
{
    QString body, sound;
};

struct ListeningDelegate : platform::ApplicationDelegate
{
    QList<QVariantMap> received;
    void didReceiveLocalNotification(Application &, const QVariantMap &userInfo) override { received.append(userInfo); }
};

class LocalNotificationTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // With the clock pinned, due dates can be given as plain offsets and nothing fires on its
        // own while a test runs.
        Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
        LocalNotification::setPresenter([this](const QString &body, const QString &sound) { shown.append({body, sound}); });
        Application::sharedApplication().setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The shared application outlives the fixture and holds a bare pointer to its delegate
        // member, so the pointer has to be cleared before the fixture is destroyed.
        Application::sharedApplication().setDelegate(nullptr);
        PendariTest::TearDown();
        Clock::resume();
    }

    QList<Shown> shown;
    ListeningDelegate delegate;
};

} // namespace

TEST_F(LocalNotificationTest, AScheduledNoticeIsDeliveredWhenItsDateComesAndNotBefore)
{
    // The state decides whether the delegate hears of the notice, so it is set before any notice
    // falls due.
    Application::sharedApplication().setApplicationState(Application::State::Active);
    const QDateTime due = Clock::now().addSecs(600);
    // The fields are the body, the sound, the date and the user data that later reaches the
    // delegate.
    const auto id = LocalNotification::schedule({QStringLiteral("Outing starts"), QStringLiteral("ding"), due,
                                                 {{QStringLiteral("activityId"), 42}}});
    // Zero is what schedule() returns for a notice shown at once, so one that waits must have
    // another number.
    ASSERT_NE(id, 0u);
    ASSERT_EQ(LocalNotification::pendingNotifications().size(), 1);
    EXPECT_EQ(LocalNotification::pendingNotifications().first().fireDate, due);

    // The notice is due after 600 seconds. At 599 nothing may have been shown; one more second
    // reaches the date exactly, and that is enough to deliver it.
    Clock::advance(599);
    EXPECT_TRUE(shown.isEmpty());
    Clock::advance(1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().body, QStringLiteral("Outing starts"));
    EXPECT_EQ(shown.first().sound, QStringLiteral("ding"));
    ASSERT_EQ(delegate.received.size(), 1) << "an active application hears of it too";
    EXPECT_EQ(delegate.received.first().value(QStringLiteral("activityId")).toInt(), 42);
    EXPECT_TRUE(LocalNotification::pendingNotifications().isEmpty());
}

TEST_F(LocalNotificationTest, WithoutADateOrWithAPastOneItShowsAtOnceAndCancelledOnesNever)
{
    Application::sharedApplication().setApplicationState(Application::State::Background);
    // Both notices are shown during the call itself and nothing stays pending, so there is no
    // identifier to cancel and the result is 0.
    EXPECT_EQ(LocalNotification::schedule({QStringLiteral("now"), {}, std::nullopt, {}}), 0u);
    EXPECT_EQ(LocalNotification::schedule({QStringLiteral("past"), {}, Clock::now().addSecs(-5), {}}), 0u);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(delegate.received.isEmpty()) << "in the background only the desktop shows it";

    // The two notices are due at 10 and 20 seconds and the clock then passes both. Only b arrives,
    // which makes three with the two shown above, so cancelling one leaves the other in place.
    const auto first = LocalNotification::schedule({QStringLiteral("a"), {}, Clock::now().addSecs(10), {}});
    LocalNotification::schedule({QStringLiteral("b"), {}, Clock::now().addSecs(20), {}});
    EXPECT_TRUE(LocalNotification::cancel(first));
    EXPECT_FALSE(LocalNotification::cancel(first)) << "gone already";
    Clock::advance(30);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.last().body, QStringLiteral("b"));

    // The clock passes c's date after cancelAll(), and the count stays at three.
    LocalNotification::schedule({QStringLiteral("c"), {}, Clock::now().addSecs(10), {}});
    LocalNotification::cancelAll();
    Clock::advance(30);
    EXPECT_EQ(shown.size(), 3);
}

// Where no desktop shows notices, the log says a notice was given, never what it said.
TEST_F(LocalNotificationTest, ANoticeNobodyShowsLeavesItsTextOutOfTheLog)
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a desktop session may show the notice";
    // Takes away the fixture's presenter, so that fire() has to go the way it goes outside the
    // tests.
    LocalNotification::setPresenter({});
    // Debug output of this category has to be on before the notice is fired. Otherwise the log
    // could be empty, and the absence of the text would prove nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("pendari.platform.notification.debug=true"));
    testing_support::CategoryLog log("pendari.platform.notification");
    const QString text = QStringLiteral("阿宁：明天七点北门见");
    LocalNotification::fire(text, QString());
    // The filter rules hold for the whole process, so they are cleared before other tests run.
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(log.lines().isEmpty()) << "the log still says a notice was given";
    // Looks for a fragment of the text, so that a shortened quotation in the log would fail too.
    EXPECT_FALSE(log.contains(QStringLiteral("北门")));
}

// Other people's text goes to a service that draws markup as text: a name or message holding
// tags or entities shows as typed, never as bold, a link or an image.
TEST_F(LocalNotificationTest, TheDesktopGetsOtherPeoplesTextEscapedWhereItDrawsMarkup)
{
    struct Case { QString body; QString drawn; };
    // An ampersand is escaped even where it already begins an entity: &amp; becomes &amp;amp; and
    // is drawn as it was typed. Double quotes stay as they are, and text without special
    // characters passes unchanged.
    const Case cases[] = {
        {QStringLiteral("阿宁：明天七点北门见"), QStringLiteral("阿宁：明天七点北门见")},
        {QStringLiteral("<b>Ann</b>(山友):<a href=\"x\">点我</a>"),
         QStringLiteral("&lt;b&gt;Ann&lt;/b&gt;(山友):&lt;a href=\"x\"&gt;点我&lt;/a&gt;")},
        {QStringLiteral("Tom & Jerry &amp; <img src=\"file:///etc/passwd\"/>"),
         QStringLiteral("Tom &amp; Jerry &amp;amp; &lt;img src=\"file:///etc/passwd\"/&gt;")},
        {QStringLiteral("a<b>c"), QStringLiteral("a&lt;b&gt;c")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        // These are the eight arguments of the desktop's Notify call, in its fixed order: the body
        // is at index 4 and the map of hints at index 6. The last parameter says whether the
        // service draws markup, and only then is the body escaped.
        const QList<QVariant> markup = LocalNotification::desktopNotifyArguments(c.body, QString(), true);
        ASSERT_EQ(markup.size(), 8);
        EXPECT_EQ(markup.at(4).toString(), c.drawn);
        const QList<QVariant> plain = LocalNotification::desktopNotifyArguments(c.body, QString(), false);
        EXPECT_EQ(plain.at(4).toString(), c.body) << "a service drawing plain text shows it as it is";
    }
    // The sound does not have an argument of its own; it travels in the hints under the key
    // sound-name.
    const QList<QVariant> withSound = LocalNotification::desktopNotifyArguments(QStringLiteral("x"), QStringLiteral("newMessage"), true);
    EXPECT_EQ(withSound.at(6).toMap().value(QStringLiteral("sound-name")).toString(), QStringLiteral("newMessage"));
}
