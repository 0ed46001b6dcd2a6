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
        m_delegate = std::make_unique<AppDelegate>();
        Application::sharedApplication().setDelegate(m_delegate.get());
        for (const QString &note : {kTodayExtentionStartRecordNote, kTodayExtentionPauseRecordNote,
                                    kTodayExtentionResumeRecordNote, kTodayExtentionAddImageMarkNote})
            platform::NotificationCenter::defaultCenter().addObserver(
                m_delegate.get(), note, nullptr, [this, note](const auto &) { m_posted.append(note); });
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
        ASSERT_TRUE(testing_support::waitUntil([&done] { return done; }));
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
    std::unique_ptr<AppDelegate> m_delegate;
    QString m_name;
    QStringList m_posted;
};

} // namespace

TEST_F(TodayWidgetCommandsTest, AColdStartCommandWaitsForTheMainMapAndPauseAndResumeAreIdempotent)
{
    TodayCommandSender sender(m_name, coldStart());
    sender.send(command(kActionStartRecord));
    ASSERT_TRUE(testing_support::waitUntil([&] { return sender.pendingCount() == 0; }));
    settle();
    EXPECT_TRUE(m_posted.isEmpty()) << "nothing before the main views are up";

    ASSERT_TRUE(Application::sharedApplication().launch());
    settle(2);
    EXPECT_EQ(m_posted, QStringList{kTodayExtentionStartRecordNote}) << "carried out once, after start-up";
    EXPECT_EQ(alert(), nullptr) << "the widget's own command is not asked";

    startRecording();
    m_posted.clear();

    // A pause sent twice pauses once; a resume sent twice resumes once.
    sender.send(command(kActionPauseRecord));
    sender.send(command(kActionPauseRecord));
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_posted.size() == 1 && status() == TrackRecordingManager::Paused; }));
    settle();
    EXPECT_EQ(status(), TrackRecordingManager::Paused);
    sender.send(command(kActionResumeRecord));
    sender.send(command(kActionResumeRecord));
    ASSERT_TRUE(testing_support::waitUntil([&] { return status() == TrackRecordingManager::Recording; }));
    settle();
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
