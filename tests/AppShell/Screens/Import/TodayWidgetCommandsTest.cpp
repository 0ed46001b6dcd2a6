#include "Platform/UI/UiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "AppShell/Screens/Import/OpenUrlHelper.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Network/ServerEnvironment.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "TodayWidget/TodayCommandSender.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QAbstractButton>
#include <QUuid>

using platform::Application;
using namespace todaydata;

namespace {

// The application's delegate, counting the URLs that reached it: a hand-over arrives over a
// real socket, whenever the event loop reads it, so the test waits for it and not for a time.
class CountingAppDelegate : public AppDelegate
{
public:
    using AppDelegate::openURL;
    bool openURL(Application &application, const QUrl &url, const QVariantMap &options) override
    {
        const bool opened = AppDelegate::openURL(application, url, options);
        // Only the widget's hand-overs: the launch may open links of its own meanwhile.
        if (options.value(platform::HandOverKey).toBool()
            && options.value(platform::HandOverSourceApplicationKey).toString() == kWidgetSource)
            ++received;
        return opened;
    }
    int received = 0;
};

// The widget's sender against the application's own hand-over socket, started cold: the
// socket comes up when the widget starts the application, the main views later.
class TodayWidgetCommandsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("kRegisteredDeviceIdfa"));
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        m_name = QStringLiteral("pendari-widget-app-test-") + QUuid::createUuid().toString(QUuid::Id128);
        m_delegate = std::make_unique<CountingAppDelegate>();
        Application::sharedApplication().setDelegate(m_delegate.get());
        for (const QString &note : {kTodayExtentionStartRecordNote, kTodayExtentionPauseRecordNote,
                                    kTodayExtentionResumeRecordNote, kTodayExtentionAddImageMarkNote})
            platform::NotificationCenter::defaultCenter().addObserver(
                &m_listener, note, nullptr, [this, note](const auto &) { m_posted.append(note); });
    }

    void TearDown() override
    {
        TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
        if (recorder.hasUnfinishedRecordingTask())
            recorder.resetRecordingProcess();
        Application::sharedApplication().stopServingInstance();
        m_delegate.reset();
        InternetReachability::setStatusOverride({});
        UiTest::TearDown();
    }

    TodayCommandSender::Launcher coldStart()
    {
        return [this] { return Application::sharedApplication().becomePrimaryInstance(m_name); };
    }

    static void startRecording()
    {
        bool done = false;
        TrackRecordingManager::sharedManager().startRecordWithSportType(-1, 8, [&done] { done = true; });
        ASSERT_TRUE(testing_support::waitUntil([&done] { return done; }, 20000));
        ASSERT_EQ(status(), TrackRecordingManager::Recording);
    }

    static QUrl command(const QString &action) { return QUrl(commandUrlText(action)); }
    static quint64 status() { return TrackRecordingManager::sharedManager().recrodingStatus(); }

    // Lets a handed-over URL arrive and the delegate's retry (every second) run.
    void settle(int seconds = 1)
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        for (int i = 0; i < seconds; ++i) {
            platform::Clock::advance(1.0);
            QCoreApplication::processEvents();
        }
    }

    platform::AlertController *alert() const
    {
        HomeMainViewController *tabs = m_delegate->homeTabBarViewController();
        return tabs ? dynamic_cast<platform::AlertController *>(HomeMainViewController::topPresentedFrom(tabs)) : nullptr;
    }

    testing_support::LoopbackHttpServer m_server;
    // Moves the frozen clock in small steps until done holds: the delegate tries a kept URL
    // again every second of it, and the launch finishes a second after it began.
    static bool driveClockUntil(const std::function<bool()> &done)
    {
        return testing_support::waitUntil([&] {
            if (done())
                return true;
            platform::Clock::advance(0.25);
            QCoreApplication::processEvents();
            return done();
        }, 20000);
    }

    // Every URL the sender handed over has reached the application (and was handled or kept).
    bool waitForHandOvers(int count) const
    {
        return testing_support::waitUntil([&] { return m_delegate->received >= count; }, 20000);
    }

    std::unique_ptr<CountingAppDelegate> m_delegate;
    QString m_name;
    QStringList m_posted;
    // The test's own listener: the notes are heard whatever the application does with its
    // own observations.
    QObject m_listener;
};

} // namespace

TEST_F(TodayWidgetCommandsTest, AColdStartCommandWaitsForTheMainMapAndPauseAndResumeAreIdempotent)
{
    TodayCommandSender sender(m_name, coldStart());
    sender.send(command(kActionStartRecord));
    ASSERT_TRUE(testing_support::waitUntil([&] { return sender.pendingCount() == 0; }));
    ASSERT_TRUE(waitForHandOvers(1));
    settle(2); // the kept command is tried again meanwhile
    EXPECT_TRUE(m_posted.isEmpty()) << "nothing before the main views are up";

    int launched = 0;
    const QMetaObject::Connection counting =
        QObject::connect(m_delegate.get(), &AppDelegate::launchFinished, m_delegate.get(), [&launched] { ++launched; });
    ASSERT_TRUE(Application::sharedApplication().launch());
    ASSERT_TRUE(driveClockUntil([&] { return !m_posted.isEmpty(); })) << "carried out after start-up";
    EXPECT_EQ(launched, 1) << "the main views came up first";
    QObject::disconnect(counting);
    settle(2);
    EXPECT_EQ(m_posted, QStringList{kTodayExtentionStartRecordNote}) << "carried out once";
    EXPECT_EQ(alert(), nullptr) << "the widget's own command is not asked";

    startRecording();
    m_posted.clear();

    // A pause sent twice pauses once; a resume sent twice resumes once. After start-up each
    // command is carried out as it arrives.
    sender.send(command(kActionPauseRecord));
    sender.send(command(kActionPauseRecord));
    ASSERT_TRUE(waitForHandOvers(3));
    EXPECT_EQ(m_posted, QStringList{kTodayExtentionPauseRecordNote});
    EXPECT_EQ(status(), TrackRecordingManager::Paused);
    sender.send(command(kActionResumeRecord));
    sender.send(command(kActionResumeRecord));
    ASSERT_TRUE(waitForHandOvers(5));
    EXPECT_EQ(status(), TrackRecordingManager::Recording);
    EXPECT_EQ(m_posted, (QStringList{kTodayExtentionPauseRecordNote, kTodayExtentionResumeRecordNote}));
}

// The same URLs from a web page, the command line or a second start ask first.
TEST_F(TodayWidgetCommandsTest, TheSameCommandFromElsewhereAsksTheUser)
{
    ASSERT_TRUE(Application::sharedApplication().launch());
    settle(2); // the main views are up
    startRecording();

    struct Case
    {
        QString action;
        bool yes;
        quint64 after;
    };
    const Case cases[] = {
        {kActionPauseRecord, false, TrackRecordingManager::Recording},
        {kActionPauseRecord, true, TrackRecordingManager::Paused},
        {kActionResumeRecord, true, TrackRecordingManager::Recording},
    };
    for (const Case &c : cases) {
        const quint64 before = status();
        ASSERT_TRUE(Application::sharedApplication().handleOpenURL(command(c.action)));
        platform::AlertController *question = alert();
        ASSERT_NE(question, nullptr) << c.action.toStdString();
        EXPECT_EQ(status(), before) << "nothing until the answer";
        const QString button = c.yes ? QStringLiteral("是") : QStringLiteral("否");
        const QList<platform::AlertAction> actions = question->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (actions.at(i).title == button)
                question->actionButtons().at(i)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(status(), c.after) << c.action.toStdString() << " " << c.yes;
        EXPECT_EQ(alert(), nullptr);
    }
    // Opening the application is harmless and asks nothing.
    ASSERT_TRUE(Application::sharedApplication().handleOpenURL(command(kActionOpenApp)));
    EXPECT_EQ(alert(), nullptr);
}
