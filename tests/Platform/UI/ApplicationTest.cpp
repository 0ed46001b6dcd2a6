/*
 * Exercises the shared Application: its lifecycle states, the routing of URLs, the icon badge, the
 * hand-over of URLs from a second process, keyboard notifications and the lookup of desktop scheme
 * handlers. Tests drive it through its setters, Qt signals, a local socket or a fake desktop, then
 * compare what a recording delegate or an observer collected. The Application is reached through
 * sharedApplication(), so tests that install a delegate from their own stack set it back to null
 * as their last step.
 */
#include "UiTestSupport.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/MessageComposer.h"
#include "Platform/UI/Window.h"

#include "support/FakeDesktop.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocalSocket>
#include <QUuid>

using namespace platform;

namespace {

// Keeps lifecycle callbacks in one list, so a test can compare their order across different kinds
// of call, and URLs in a list of their own.
class RecordingDelegate : public ApplicationDelegate
{
public:
    QStringList calls;
    QList<QUrl> urls;
    bool didFinishLaunchingWithOptions(Application &, const QVariantMap &options) override
    {
        // The option's value is part of the entry, which proves that the launch options reached
        // the delegate: k = v is recorded as "launch:v". A launch without options records
        // "launch:".
        calls << QStringLiteral("launch:") + options.value(QStringLiteral("k")).toString();
        return true;
    }
    bool openURL(Application &, const QUrl &url, const QVariantMap &) override
    {
        urls << url;
        return true;
    }
    void applicationDidBecomeActive(Application &) override { calls << QStringLiteral("active"); }
    void applicationWillResignActive(Application &) override { calls << QStringLiteral("resign"); }
    void applicationDidEnterBackground(Application &) override { calls << QStringLiteral("background"); }
    void applicationWillEnterForeground(Application &) override { calls << QStringLiteral("foreground"); }
};

using ApplicationTest = UiTest;

TEST_F(ApplicationTest, LifecycleStepsThroughInactiveAndPostsEachStep)
{
    RecordingDelegate delegate;
    auto &app = Application::sharedApplication();
    app.setDelegate(&delegate);
    QStringList posted;
    QVariantMap launchOptions;
    QObject owner;
    auto &center = NotificationCenter::defaultCenter();
    // The empty name makes this observer receive notifications of any name sent by app, so posted
    // shows the full sequence. The typed observer below picks out only the launch note, to read
    // its options.
    center.addObserver(&owner, QString(), &app, [&](const Notification &n) { posted << n.name; });
    center.observe<ApplicationDidFinishLaunchingNote>(
        &owner, [&](const ApplicationDidFinishLaunchingNote &note) { launchOptions = note.launchOptions; });

    app.launch({{QStringLiteral("k"), QStringLiteral("v")}});
    EXPECT_EQ(launchOptions, (QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}));
    // Neither change is a single step. Going from active to background reports resign and then
    // background; coming back reports foreground and then active.
    app.setApplicationState(Application::State::Background);
    app.setApplicationState(Application::State::Active);
    EXPECT_EQ(delegate.calls, (QStringList{"launch:v", "active", "resign", "background", "foreground", "active"}));
    EXPECT_EQ(posted, (QStringList{UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,
                                   UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
                                   UIApplicationWillEnterForegroundNotification, UIApplicationDidBecomeActiveNotification}));
    app.setDelegate(nullptr);
}

// What the code without widgets reads follows every step, and goes back to inactive with the
// application itself.
TEST_F(ApplicationTest, TheLifecycleReadWithoutWidgetsFollowsTheApplication)
{
    using Lifecycle = ApplicationLifecycle;
    auto &app = Application::sharedApplication();
    EXPECT_EQ(Lifecycle::state(), Lifecycle::State::Inactive) << "before the launch";
    app.launch();
    EXPECT_TRUE(Lifecycle::isActive());
    // The two State enums are separate types, so each step pairs the state set on the application
    // with the one expected from the widget-free reader.
    struct Step { Application::State to; Lifecycle::State want; };
    for (const Step &step : {Step{Application::State::Inactive, Lifecycle::State::Inactive},
                             Step{Application::State::Background, Lifecycle::State::Background},
                             Step{Application::State::Active, Lifecycle::State::Active}}) {
        app.setApplicationState(step.to);
        EXPECT_EQ(Lifecycle::state(), step.want) << int(step.to);
    }
    // Discards the shared application, so app must not be used after this. The first check reads
    // the lifecycle before the test asks for a new application, the later ones after.
    SharedRegistry::resetAll();
    EXPECT_FALSE(Lifecycle::isActive()) << "a new application starts inactive";
    EXPECT_EQ(Application::sharedApplication().applicationState(), Application::State::Inactive);
    EXPECT_EQ(Lifecycle::state(), Lifecycle::State::Inactive);
}

TEST_F(ApplicationTest, OnTheDesktopOnlyAHiddenWindowOrALockedSessionIsTheBackground)
{
    RecordingDelegate delegate;
    auto &app = Application::sharedApplication();
    app.setDelegate(&delegate);
    Window window;
    window.makeKeyAndVisible();
    app.launch();
    // Drops the entries of the launch, so the counts at the end cover only the steps below.
    delegate.calls.clear();

    // Another window taking the focus: the user still sees this one.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    // The signal was emitted by hand, which simulates the platform's report without needing a real
    // change of focus.
    EXPECT_EQ(app.applicationState(), Application::State::Active);
    EXPECT_TRUE(delegate.calls.isEmpty()) << delegate.calls.join(QLatin1Char(' ')).toStdString();

    struct Step { std::function<void()> act; Application::State want; const char *why; };
    // The order matters, since each step starts from the state the one before it left. The lock
    // outranks the platform: an active report during a locked session changes nothing until the
    // session is unlocked.
    const Step steps[] = {
        {[&] { window.setWindowState(Qt::WindowMinimized); }, Application::State::Background, "minimised"},
        {[&] { window.setWindowState(Qt::WindowNoState); }, Application::State::Active, "restored"},
        {[&] { window.hide(); }, Application::State::Background, "hidden"},
        {[&] { window.show(); }, Application::State::Active, "shown again"},
        {[&] { app.setSessionLocked(true); }, Application::State::Background, "session locked"},
        {[&] { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }, Application::State::Background,
         "still locked while the platform says active"},
        {[&] { app.setSessionLocked(false); }, Application::State::Active, "unlocked"},
        {[&] { emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended); }, Application::State::Background,
         "suspended by the platform"},
        {[&] { emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive); }, Application::State::Active,
         "back, without the focus"},
    };
    for (const Step &step : steps) {
        // Adds the step's description to a failure message, as the same expectation runs for the
        // whole table.
        SCOPED_TRACE(step.why);
        step.act();
        EXPECT_EQ(app.applicationState(), step.want);
    }
    // Minimised, hidden, locked and suspended make four entries into the background, and each has
    // its return to active. The step that stays locked adds no callback, so a repeated state must
    // not be reported again.
    EXPECT_EQ(delegate.calls.count(QStringLiteral("background")), 4);
    EXPECT_EQ(delegate.calls.count(QStringLiteral("active")), 4);
    app.setDelegate(nullptr);
}

TEST_F(ApplicationTest, OwnSchemesGoToTheDelegateAndOthersToTheOpener)
{
    RecordingDelegate delegate;
    auto &app = Application::sharedApplication();
    app.setDelegate(&delegate);
    // QUrl lower-cases the scheme it parses, so a scheme registered with a capital has to match
    // without regard to case.
    app.registerURLScheme(QStringLiteral("Pendari"));
    QList<QUrl> external;
    // Replaces the way external links are opened, so the test records them and starts no browser.
    app.setExternalURLOpener([&](const QUrl &url) {
        external << url;
        return true;
    });
    EXPECT_TRUE(app.openURL(QUrl(QStringLiteral("pendari://widget?action=pause"))));
    EXPECT_TRUE(app.openURL(QUrl(QStringLiteral("https://example.org/page"))));
    // This parses as a relative path with an empty scheme. It is refused and, as the two lists
    // below show, reaches neither the delegate nor the opener.
    EXPECT_FALSE(app.openURL(QUrl(QStringLiteral("no scheme"))));
    EXPECT_EQ(delegate.urls, (QList<QUrl>{QUrl(QStringLiteral("pendari://widget?action=pause"))}));
    EXPECT_EQ(external, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/page"))}));
    EXPECT_TRUE(app.canOpenURL(QUrl(QStringLiteral("pendari://x"))));
    EXPECT_FALSE(app.canOpenURL(QUrl(QStringLiteral("weixin://x"))));
    app.setDelegate(nullptr);
}

TEST_F(ApplicationTest, BadgeNeverGoesNegativeAndIdleFlagSignalsChanges)
{
    auto &app = Application::sharedApplication();
    int badgeSignals = 0;
    QObject::connect(&app, &Application::applicationIconBadgeNumberChanged, [&](int) { ++badgeSignals; });
    app.setApplicationIconBadgeNumber(3);
    app.setApplicationIconBadgeNumber(-2);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    app.setApplicationIconBadgeNumber(0);
    // Going to 3 signals once and -2, clamped to 0, signals again. Setting 0 once more changes
    // nothing, so the count stays at 2.
    EXPECT_EQ(badgeSignals, 2);
    app.setIdleTimerDisabled(true);
    EXPECT_TRUE(app.isIdleTimerDisabled());
}

TEST_F(ApplicationTest, SecondProcessHandsItsUrlsToThePrimary)
{
    RecordingDelegate delegate;
    auto &app = Application::sharedApplication();
    app.setDelegate(&delegate);
    // A fresh UUID keeps the socket name apart from other runs on the same machine, which could
    // otherwise already hold it.
    const QString name = QStringLiteral("pendari-test-") + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(app.becomePrimaryInstance(name));

    // The second process, here a raw socket: good lines arrive, garbage is skipped.
    QLocalSocket peer;
    peer.connectToServer(name);
    ASSERT_TRUE(peer.waitForConnected(2000));
    // URLs are sent one to a line. Of these four lines the second is no usable URL and the third
    // is empty, so only the first and last reach the delegate, in that order.
    peer.write("pendari://track?id=7\nnot a url\n\npendari://team?id=9\n");
    peer.flush();
    // The primary reads its socket from the event loop, so the result must be waited for.
    EXPECT_TRUE(testing_support::waitUntil([&] { return delegate.urls.size() == 2; }));
    EXPECT_EQ(delegate.urls.value(0), QUrl(QStringLiteral("pendari://track?id=7")));
    EXPECT_EQ(delegate.urls.value(1), QUrl(QStringLiteral("pendari://team?id=9")));

    // An oversized hand-over is cut off, not buffered without end.
    QLocalSocket flood;
    flood.connectToServer(name);
    ASSERT_TRUE(flood.waitForConnected(2000));
    // The data is 10 bytes over the limit and has no newline, so no line is ever complete. The
    // primary has to drop the connection on size alone, which the peer sees as the unconnected
    // state.
    flood.write(QByteArray(Application::kMaxHandOverBytes + 10, 'a'));
    flood.flush();
    EXPECT_TRUE(testing_support::waitUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(delegate.urls.size(), 2);
    // Serving ends before the delegate is detached, so no late line can be handed to an object
    // about to go out of scope.
    app.stopServingInstance();
    app.setDelegate(nullptr);
}

TEST_F(ApplicationTest, KeyboardNotificationsFollowTheFocusOfTextInputs)
{
    Window window;
    auto *field = new QLineEdit(&window);
    // A widget that takes no text: moving the focus to it has to hide the keyboard.
    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.makeKeyAndVisible();
    window.activateWindow();
    // A widget has the focus only while its window is the active one, so the test waits for that
    // before it calls setFocus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::activeWindow() == &window; }));

    struct Seen
    {
        QString name;
        KeyboardFrames keyboard;
    };
    // Both observers append to the same list, so its order shows which note came first.
    QList<Seen> seen;
    QObject owner;
    auto &center = NotificationCenter::defaultCenter();
    center.observe<KeyboardWillShowNote>(&owner, [&](const KeyboardWillShowNote &n) { seen.append({n.name(), n.keyboard}); });
    center.observe<KeyboardWillHideNote>(&owner, [&](const KeyboardWillHideNote &n) { seen.append({n.name(), n.keyboard}); });

    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // Stops the test on a wrong count, because seen[0] would be out of range on an empty list.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].name, UIKeyboardWillShowNotification);
    // The rectangles are x, y, width and height. The keyboard starts with its top at 667 and ends
    // at 667 - 216 = 451, so it slides up by exactly its own height.
    EXPECT_EQ(seen[0].keyboard.frameBegin, QRectF(0, 667, 375, 216));
    EXPECT_EQ(seen[0].keyboard.frameEnd, QRectF(0, 667 - 216, 375, 216));
    EXPECT_DOUBLE_EQ(seen[0].keyboard.animationDuration, 0.25);
    EXPECT_TRUE(Keyboard::instance().isVisible());

    other->setFocus();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].name, UIKeyboardWillHideNotification);
    // Hiding ends where showing began, with the top back at 667.
    EXPECT_EQ(seen[1].keyboard.frameEnd, QRectF(0, 667, 375, 216));

    field->setFocus();
    Keyboard::instance().dismiss();
    // Focusing the field again adds a third note and dismiss() a fourth, so dismissing announces
    // itself like a loss of focus does.
    EXPECT_EQ(seen.size(), 4);
    EXPECT_FALSE(Keyboard::instance().isVisible());
}

} // namespace

// A text message needs a program of its own; only the desktop knows whether one is installed.
TEST_F(ApplicationTest, SmsLinksOpenOnlyWhereTheDesktopHasAHandler)
{
    // Stands in for the desktop's settings while it is in scope, so the answers do not depend on
    // the programs installed on the machine.
    testing_support::FakeDesktop desktop;
    auto &app = Application::sharedApplication();
    EXPECT_FALSE(app.canOpenURL(QUrl(QStringLiteral("sms:"))));
    EXPECT_FALSE(platform::MessageComposer::canSendText());
    EXPECT_TRUE(app.canOpenURL(QUrl(QStringLiteral("https://example.org/"))));
    // The handler appears while the same application is running and the next query has to see it,
    // so an earlier refusal must not be remembered.
    ASSERT_TRUE(desktop.installHandlerFor(QStringLiteral("sms")));
    EXPECT_TRUE(app.canOpenURL(QUrl(QStringLiteral("sms:13800000000"))));
    EXPECT_TRUE(platform::MessageComposer::canSendText());
}

// The associations are read by their sections, and only an installed program counts.
TEST_F(ApplicationTest, SchemeHandlersAreReadByTheirSectionsAndMustBeInstalled)
{
    // One row gives the text of the associations, the desktop entries to install and whether a
    // tel: link should then count as openable.
    struct Case
    {
        const char *what;
        QByteArray associations;
        QStringList installed;
        bool handled;
    };
    // Some rows guard details of the lookup. A removal beats an addition of the same program, a
    // missing first program does not hide an installed second, and "telnet" must not match "tel"
    // by its prefix. The id vendor-dialer.desktop also finds vendor/dialer.desktop, as a dash in
    // an id can stand for a folder.
    const QList<Case> cases{
        {"none", "", {}, false},
        {"a default", "[Default Applications]\nx-scheme-handler/tel=dialer.desktop\n", {"dialer.desktop"}, true},
        {"an added association", "[Added Associations]\nx-scheme-handler/tel=dialer.desktop;\n", {"dialer.desktop"}, true},
        {"only removed", "[Removed Associations]\nx-scheme-handler/tel=dialer.desktop;\n", {"dialer.desktop"}, false},
        {"added then removed",
         "[Added Associations]\nx-scheme-handler/tel=dialer.desktop;\n[Removed Associations]\nx-scheme-handler/tel=dialer.desktop;\n",
         {"dialer.desktop"},
         false},
        {"a missing program", "[Default Applications]\nx-scheme-handler/tel=gone.desktop\n", {}, false},
        {"the second of two", "[Added Associations]\nx-scheme-handler/tel=gone.desktop;dialer.desktop;\n", {"dialer.desktop"}, true},
        {"in a vendor folder", "[Default Applications]\nx-scheme-handler/tel=vendor-dialer.desktop\n", {"vendor/dialer.desktop"}, true},
        {"another scheme", "[Default Applications]\nx-scheme-handler/telnet=dialer.desktop\n", {"dialer.desktop"}, false},
        {"an unknown section", "[Something Else]\nx-scheme-handler/tel=dialer.desktop\n", {"dialer.desktop"}, false},
    };
    auto &app = Application::sharedApplication();
    for (const Case &c : cases) {
        // A new desktop for each row, destroyed at the end of the pass, keeps the associations and
        // entries of one row from deciding the next.
        testing_support::FakeDesktop desktop;
        ASSERT_TRUE(desktop.appendAssociations(c.associations)) << c.what;
        for (const QString &id : c.installed)
            ASSERT_TRUE(desktop.installEntry(id)) << c.what;
        // Asked only after the associations and the entries are in place, since a handler counts
        // only when both agree.
        EXPECT_EQ(app.canOpenURL(QUrl(QStringLiteral("tel:10086"))), c.handled) << c.what;
    }
    // Mail is asked for the same way.
    testing_support::FakeDesktop desktop;
    // This desktop is new and has no entries, so mail is refused until a handler for mailto is
    // installed.
    EXPECT_FALSE(app.canOpenURL(QUrl(QStringLiteral("mailto:a@example.org"))));
    ASSERT_TRUE(desktop.installHandlerFor(QStringLiteral("mailto")));
    EXPECT_TRUE(app.canOpenURL(QUrl(QStringLiteral("mailto:a@example.org"))));
}
