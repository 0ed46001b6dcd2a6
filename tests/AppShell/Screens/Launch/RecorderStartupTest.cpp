/*
 * Runs the application's real start-up against a loopback server and drives the track recorder
 * through it, down to the rows and files left in the store. A test first prepares state (settings,
 * replaced links, an interrupted recording), then calls launch(), then taps alerts with
 * answerAlert(), which also drains queued work so that the next alert or editor is there to read.
 * The recorder, the stores and the user defaults are shared by the whole process, so the fixture
 * owns just the server and the delegate. One pair of tests runs this same binary as a child
 * process and kills it, to get a real interrupted recording.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Core/Setting/WebServiceSettings.h"
#include "AppShell/Screens/Launch/LaunchTestSupport.h"
#include "Platform/UI/NavigationController.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Screens/Guidance/TrackNavigationHelper.h"
#include "Navigation/Kit/SearchViews/LocationSearchSowResultViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/Recording/TrackContinueRecordHelper.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/DBTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QFile>
#include <QLabel>
#include <QTimeZone>

#include <cstdio>

using platform::Application;
using platform::Clock;
using platform::UserDefaults;
using testing_support::LoopbackHttpServer;

namespace {

// The socket stays closed: these tests are about the recorder.
class ClosedSocket : public AppSocketLink
{
public:
    std::optional<QDateTime> lastCommunication() const override { return std::nullopt; }
    void sendData(const QByteArray &, quint16) override {}
    // The completion runs at once, inside the call, and reports a failed connection, so start-up
    // is not left waiting for an answer from the socket.
    void socketConnect(std::function<void(bool)> completion) override { completion(false); }
    void closeSocket() override {}
};

constexpr double kLatitude = 30.0;
constexpr double kLongitude = 120.0;
// Degrees of latitude for 10 m, about 0.0000898, with 111319.49 m to a degree. It suits steps
// along a meridian, which is how these tests move; the same step in longitude at 30° north would
// cover only about 8.7 m.
constexpr double kDegreesPer10m = 10.0 / 111319.49;

} // namespace

// The real start-up against a loopback server: the recorder's links are the running
// application's, so alerts are tapped in the window and messages read from it.
class RecorderStartupTest : public PendariTest
{
protected:
    // A failed ASSERT here keeps the test body from running, but TearDown() still runs, so it has
    // to cope with a delegate that was not created yet. The launch itself is left to the tests,
    // which have state to prepare first.
    void SetUp() override
    {
        PendariTest::SetUp();
        m_server = std::make_unique<LoopbackHttpServer>();
        ASSERT_TRUE(launch_testing::serveLaunch(*m_server));
        // Local noon, far from a day boundary.
        Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(12, 0), Qt::LocalTime).toUTC());
        // With animations off, a screen or alert does not need real time to arrive or leave, so
        // settle() is enough of a wait.
        platform::Animation::setEnabled(false);
        m_delegate = std::make_unique<AppDelegate>();
        // Replaced before launch(), so that the start-up already finds the closed socket.
        m_delegate->links().socket = std::make_shared<ClosedSocket>();
    }

    // The delegate goes first, while the server and the fixed clock it worked with still exist;
    // the server goes last, after the base class has cleaned up, so late requests still have
    // somewhere to go.
    void TearDown() override
    {
        m_delegate.reset();
        platform::Animation::setEnabled(true);
        Clock::resume();
        // Takes back the Wi-Fi status that serveLaunch() set; an override left behind would reach
        // the tests that follow.
        InternetReachability::setStatusOverride({});
        PendariTest::TearDown();
        m_server.reset();
    }

    void launch()
    {
        // The application gets a plain pointer. The fixture stays the owner and must keep the
        // delegate alive for as long as the application may use it.
        Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(Application::sharedApplication().launch({}));
    }

    static TrackRecordingManager &recorder() { return TrackRecordingManager::sharedManager(); }

    // Each round waits for the background queues and then delivers what they posted to the main
    // thread. A delivered handler may start background work again, so a chain of background, main,
    // background, main takes two rounds; the third is a reserve.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues();
            QCoreApplication::processEvents();
        }
    }

    // The user is saved before the logged-in flag goes up, so the flag does not announce a user
    // who is not there yet. A remark takes the place of the nickname wherever the display name is
    // shown.
    static void logIn(qint64 uid, const QString &nickName, const QString &remark)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        user->nickName = nickName;
        user->remark = remark;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }

    // The places in these tests share the meridian kLongitude, so a latitude is enough to name
    // one.
    static void standAt(double latitude)
    {
        KRLocationService::sharedService().refrashFakeLocation(platform::Location(latitude, kLongitude));
    }

    // Taps the given button of the alert on top; returns the alert's message.
    static QString answerAlert(bool other)
    {
        // Without a visible alert the result is an empty string, so a test that compares it with
        // the expected question fails on the comparison instead of dereferencing null.
        QXAlertView *alert = QXAlertView::currentAlert();
        if (!alert || !alert->isVisibleAlert())
            return QString();
        // Read before the tap, because the tap may close this alert and bring the next one: ending
        // from the resume prompt leads straight to the question that confirms the stop.
        const QString message = alert->messageLabel() ? alert->messageLabel()->text() : QString();
        if (other)
            alert->tapOtherButton();
        else
            alert->tapCancelButton();
        // Lets the consequences of the tap happen before the caller looks at the recorder, the
        // store or the next alert.
        settle();
        return message;
    }

    // The track information editor the stop presented, if any.
    TrackInfoEditorViewController *shownEditor() const
    {
        // The editor is looked for as the top screen of a presented navigation controller.
        // Anything else on top gives null, and so does nothing at all, since qobject_cast passes
        // null through.
        platform::ViewController *top = m_delegate->currentTopPresentedViewController();
        auto *navigation = qobject_cast<platform::NavigationController *>(top);
        return navigation ? qobject_cast<TrackInfoEditorViewController *>(navigation->topViewController()) : nullptr;
    }

    QStringList shownMessages() const
    {
        return testing_support::shownMessages(m_delegate->window());
    }

    // What a run killed while recording leaves: the points file (count fixes 10 s and 11 m
    // apart, so the trip is long enough to keep) and the state "recording".
    void leaveUnfinishedRecording(int count)
    {
        // The folder of the points file has to exist before the file can be opened for writing.
        LocalFileManager::initFileDirectories();
        // One hour before the fixed clock: recording began at 11:00 local time, still on 12 May,
        // which is the day the default track name is taken from.
        const double t0 = double(Clock::now().addSecs(-3600).toSecsSinceEpoch());
        QFile file(TrackRecordingManager::trackPointsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < count; ++i) {
            // With count = 10 the last fix has i = 9: 9 × 11 m = 99 m north of the first and 90 s
            // after it.
            const TrackPointRecord r{kLatitude + i * 1.1 * kDegreesPer10m, kLongitude, 100, 1, 5, t0 + i * 10};
            char bytes[TrackPointRecord::kSize];
            r.toBytes(bytes);
            // Records follow each other with no header, each kSize bytes long. The file is flushed
            // and closed when this function returns, which is before the launch that reads it.
            file.write(bytes, sizeof bytes);
        }
        auto &defaults = UserDefaults::standardUserDefaults();
        // The points file alone is not the whole picture: the status and the start time in the
        // defaults tell the next launch that a recording was under way, so they must be written
        // before launch().
        defaults.setInteger(TrackRecordingManager::Recording, todaydata::kTrackRecordingStatus);
        defaults.setDouble(t0, todaydata::kStartTime);
        defaults.synchronize();
    }

    // A query that fails gives an empty list, the same as a store without such tracks.
    static KorvaTrackInfoList stored(qint16 storeMark = KorvaTrackInfo::StoreMarkTrack)
    {
        return TrackDataManager::manager()->allTrackRecordWithStoreMark(storeMark, StoreRange{0, 100}).value_or(KorvaTrackInfoList());
    }

    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(RecorderStartupTest, StartUpInstallsEveryLinkOfTheRecorder)
{
    launch();
    const TrackRecordingLinks &links = TrackRecordingManager::links();
    // Each flag travels with its link's name so that a missing one is reported by name. The ASSERT
    // also ends the test before an empty std::function is called below, which would throw.
    const std::pair<const char *, bool> installed[] = {
        {"showAlert", bool(links.showAlert)},
        {"showMessage", bool(links.showMessage)},
        {"presentTrackEditor", bool(links.presentTrackEditor)},
        {"applicationIsActive", bool(links.applicationIsActive)},
        {"loggedInUser", bool(links.loggedInUser)},
        {"navigationStatus", bool(links.navigationStatus)},
        {"showMyTrackList", bool(links.showMyTrackList)},
        {"speakText", bool(links.speakText)},
    };
    for (const auto &[name, set] : installed)
        ASSERT_TRUE(set) << name;

    // They answer from the running application: its session, navigation, state and window.
    EXPECT_FALSE(links.loggedInUser()) << "nobody logged in yet";
    // Nickname and remark differ, so the checks can tell the two names apart: nickName must stay
    // 行者 while displayName must be the remark 老王.
    logIn(2002, QStringLiteral("行者"), QStringLiteral("老王"));
    const std::optional<RecordingUser> user = links.loggedInUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, 2002);
    EXPECT_EQ(user->nickName, QStringLiteral("行者"));
    EXPECT_EQ(user->displayName, QStringLiteral("老王"));
    AccountManager::setHasLoggedIn(false);
    EXPECT_FALSE(links.loggedInUser()) << "a stored user after logout is nobody";

    // A status other than 0 shows that the link asks the manager instead of returning a constant.
    // It is put back to 0 because the manager is shared with the other tests.
    NavigationManager::sharedManager().setStatus(1);
    EXPECT_EQ(links.navigationStatus(), 1);
    NavigationManager::sharedManager().setStatus(0);
    EXPECT_TRUE(links.applicationIsActive());

    links.showMessage(QStringLiteral("一条消息"), 0);
    EXPECT_TRUE(shownMessages().contains(QStringLiteral("一条消息")));
    // Holds -1 until a button answers, so a callback that does not run fails the check for 1, the
    // index of the other button. The callback refers to this local, so the alert has to be
    // answered before the test ends.
    int answer = -1;
    links.showAlert(QStringLiteral("提示"), QStringLiteral("问题"), QStringLiteral("否"), QStringLiteral("是"),
                    [&answer](int index) { answer = index; });
    EXPECT_EQ(answerAlert(true), QStringLiteral("问题")) << "the question shows in the window";
    EXPECT_EQ(answer, 1);
}

TEST_F(RecorderStartupTest, StartUpConnectsTheScreensThatStartANavigation)
{
    // Both hooks are static and may still be filled from an earlier launch in this process.
    // Emptied first, they can only be set by the launch below.
    TrackNavigationHelper::destinationScreenFactory() = {};
    LocationSearchSowResultViewController::links().makeNavigationModeChooser = {};
    launch();
    EXPECT_TRUE(TrackNavigationHelper::destinationScreenFactory()) << "a track of several segments can be navigated";
    EXPECT_TRUE(LocationSearchSowResultViewController::links().makeNavigationModeChooser) << "place results go there";
    EXPECT_TRUE(ToolboxRoutes::shared().showMapToolBox.isInstalled()) << "the main map's toolbox opens";
}

TEST_F(RecorderStartupTest, AContinuedTrackAndItsSavedRecordingBelongToTheLoggedInUser)
{
    // Address lookups made while the recording is saved go to the loopback server as well, so the
    // test does not depend on a public service.
    WebServiceSettings::setWebGeocoderBaseUrl(m_server->url(QStringLiteral("/")));
    launch();
    logIn(2002, QStringLiteral("行者"), QStringLiteral("老王"));
    // A stored track of 111 m by another user, ending where the user stands.
    const TrackPointRecord points[] = {{kLatitude - 0.001, kLongitude, 100, 1, 5, double(Clock::now().addSecs(-3600).toSecsSinceEpoch())},
                                       {kLatitude, kLongitude, 100, 1, 5, double(Clock::now().addSecs(-3000).toSecsSinceEpoch())}};
    // The author, 1001, is deliberately not the logged-in user, 2002, so the change of creator and
    // the kept origin can both be seen.
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("山路"));
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setCreaterId(1001);
    info->setCreaterName(QStringLiteral("first author"));
    const KorvaTrackDataPtr track = KorvaTrackData::create({TrackSegment(points, 2)}, TrackPointDataList(), info);
    // The info was filled in by hand and knows nothing of the points yet; the statistics are taken
    // from them before the track is stored.
    track->updateTrackInfoWithDataStatistics();
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackData(track));
    // The user stands on the track's last point, so the recording goes on where the track ended,
    // without a gap.
    standAt(kLatitude);

    TrackContinueRecordHelper helper(nullptr, track);
    helper.continueTrack();
    settle();
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    // The info is the object the track was created with, so what continuing changed shows through
    // this pointer. The first author, 1001, has moved to the origin fields.
    EXPECT_EQ(info->createrId(), 2002);
    EXPECT_EQ(info->createrName(), QStringLiteral("老王")) << "a continued track names the user as shown";
    EXPECT_EQ(info->originCreaterId(), 1001);

    KorvaTrackDataPtr saved;
    // The completion is kept to see when the track is stored: not at the confirmed question, but
    // after the editor's own save.
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly,
                                                       [&saved](const KorvaTrackDataPtr &data) { saved = data; });
    EXPECT_EQ(answerAlert(true), QStringLiteral("确认停止本次记录?"));
    // The stop opens the track information editor; its confirm stores the track.
    TrackInfoEditorViewController *editor = shownEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), QStringLiteral("保存轨迹"));
    EXPECT_FALSE(saved) << "nothing stored while the editor is open";
    editor->saveTheTrackInfo();
    settle();
    ASSERT_TRUE(saved);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
    const KorvaTrackInfoList tracks = stored();
    ASSERT_EQ(tracks.size(), 1) << "the recording replaces the track it continued";
    const KorvaTrackInfoPtr row = tracks.first();
    EXPECT_EQ(row->createrId(), 2002);
    // The saved row carries the nickname 行者, whereas the continued track above carried the name as
    // shown, 老王. The two checks look at different stages and are meant to differ.
    EXPECT_EQ(row->createrName(), QStringLiteral("行者"));
    EXPECT_EQ(row->originCreaterId(), 1001);
    EXPECT_EQ(row->originCreaterName(), QStringLiteral("first author"));
    EXPECT_EQ(row->trackName(), QStringLiteral("山路")) << "a name it has is kept";
    EXPECT_FALSE(row->isRecording());
}

TEST_F(RecorderStartupTest, WithoutAnEditorEndAndSaveStoresTheTrackWithTheEditorsDefaults)
{
    // An empty factory sends the stop down its path without an editor, where it has to store the
    // track itself. It is emptied before the launch, since the resume prompt can already lead to
    // the stop.
    m_delegate->links().makeTrackInfoEditor = nullptr;
    leaveUnfinishedRecording(10);
    launch();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Paused) << "resumed paused until the user chooses";

    // The other button ends the recording, but the stop still asks for its own confirmation, so
    // two alerts have to be answered in this order.
    EXPECT_EQ(answerAlert(true), QStringLiteral("您记录的轨迹/运动尚未结束，是否继续记录？")) << "结束并保存";
    EXPECT_EQ(answerAlert(true), QStringLiteral("确认停止本次记录?"));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
    // The points file must be gone after the save, or it would remain as the leftover of a
    // recording that has already been stored.
    EXPECT_FALSE(QFile::exists(TrackRecordingManager::trackPointsFilePath()));

    const KorvaTrackInfoList tracks = stored();
    ASSERT_EQ(tracks.size(), 1);
    const KorvaTrackInfoPtr row = tracks.first();
    EXPECT_EQ(row->pointNum(), 10u);
    EXPECT_EQ(row->trackName(), QStringLiteral("2026-05-12")) << "the editor names an unnamed track after the day";
    EXPECT_FALSE(row->isRecording());
    EXPECT_EQ(row->trackBackUpMarkStatus(), 0);
    EXPECT_EQ(row->createrId(), 0) << "logged out: no creator";
    EXPECT_TRUE(stored(KorvaTrackInfo::StoreMarkSport).isEmpty()) << "a plain track recording keeps no sport record";
    EXPECT_TRUE(shownMessages().contains(QStringLiteral("轨迹已按默认信息保存：2026-05-12"))) << "never silently";
}

TEST_F(RecorderStartupTest, ContinueOnTheResumePromptRecordsOnAndDecliningTheStopKeepsIt)
{
    leaveUnfinishedRecording(10);
    launch();
    // The buttons' sense depends on the question: here the cancel button means "continue", while
    // on the stop's question below it means "no". Both times it keeps the recording.
    EXPECT_EQ(answerAlert(false), QStringLiteral("您记录的轨迹/运动尚未结束，是否继续记录？")) << "继续";
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);

    // A declined stop must not run the completion, which would tell its caller that a track had
    // been handed over.
    bool called = false;
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly,
                                                       [&called](const KorvaTrackDataPtr &) { called = true; });
    EXPECT_EQ(answerAlert(false), QStringLiteral("确认停止本次记录?")) << "否";
    EXPECT_FALSE(called);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(RecorderStartupTest, OnceTheEditorExistsTheStopHandsItTheTrackInstead)
{
    // The test plays the editor: the factory keeps the track and the completion it was given and
    // returns a blank screen. Nothing happens after that until the test calls finish itself.
    KorvaTrackDataPtr edited;
    TrackInfoEditCompletion finish;
    m_delegate->links().makeTrackInfoEditor = [&](const KorvaTrackDataPtr &data, TrackInfoEditCompletion completion) {
        edited = data;
        finish = std::move(completion);
        return new platform::ViewController;
    };
    leaveUnfinishedRecording(10);
    launch();
    answerAlert(true); // 结束并保存
    answerAlert(true); // 是
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->trackInfo()->pointNum(), 10u);
    EXPECT_TRUE(stored().isEmpty()) << "the editor stores, not the stop";
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Paused) << "paused while the editor is open";

    // Called with false, where a caller might expect the recorder to stay paused; it must go idle
    // all the same, as the editor is closed and could not finish the recording later.
    finish(edited, false);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle) << "reset whatever the editor reports";
    EXPECT_FALSE(shownMessages().contains(QStringLiteral("轨迹已按默认信息保存：2026-05-12")));
}

namespace {
// Carries the home folder from the kill test to its child process. Whether it is set also tells
// the two processes apart.
const char *const kKilledHomeVariable = "PENDARI_KILLED_RECORDING_HOME";
constexpr int kPointsBeforeKill = 12;
} // namespace

// The half of the test below that runs in a process of its own: it records a track on the
// main map, as a user does, says so, and waits to be killed.
TEST_F(RecorderStartupTest, RecordingProcessOfTheKillTest)
{
    const QByteArray home = qgetenv(kKilledHomeVariable);
    // In an ordinary run the variable is absent and the test ends here; otherwise the endless loop
    // at its end would hang the whole run.
    if (home.isEmpty())
        GTEST_SKIP() << "started only by the kill test";
    QString error;
    // Set before the login and the launch, so that everything they write lands in the folder the
    // parent will open after the kill.
    ASSERT_TRUE(platform::Paths::setHome(QString::fromLocal8Bit(home), &error)) << error.toStdString();
    logIn(2002, QStringLiteral("行者"), QString());
    launch();
    settle();
    auto *map = dynamic_cast<TrackMainViewController *>(HomeMainViewController::mainMapViewController());
    ASSERT_TRUE(map);
    map->chooseTrackWithTypeId(8);
    settle();
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    for (int i = 0; i < kPointsBeforeKill; ++i) {
        // The clock moves before each fix, so the times rise in steps of 10 s: the first fix is at
        // 12:00:10 local time and the twelfth at 12:02:00, 121 m further north.
        Clock::advance(10);
        const platform::Location fix({kLatitude + i * 1.1 * kDegreesPer10m, kLongitude}, 100, 5, 5, 0, 1.1, Clock::now());
        // Posted in the location service's name, so the fix takes the same way to the recorder as
        // a real one.
        platform::NotificationCenter::defaultCenter().post(LocationDidUpdateNote{fix}, &KRLocationService::sharedService());
        settle();
    }
    // Checked before the parent is told anything: the number it expects after the kill holds only
    // if the recorder took every fix.
    ASSERT_EQ(recorder().recordedPointsCount(), quint64(kPointsBeforeKill));
    std::printf("recorded %d\n", kPointsBeforeKill);
    // Output to a pipe is buffered. Without the flush the line could stay in this process and the
    // parent would go on waiting for it.
    std::fflush(stdout);
    // Ends only with the kill. Events are still handled meanwhile, so the application is killed
    // while running, not while blocked.
    for (;;) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// Killed while recording, started again, "结束并保存", saved in the editor: one row, one points
// file, and every point recorded before the kill.
TEST_F(RecorderStartupTest, ARecordingKilledAndSavedAtTheNextLaunchIsStoredOnce)
{
    // The filter already keeps the child to the other test; this makes sure that a process with
    // the variable set does not start a child of its own.
    if (!qgetenv(kKilledHomeVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess recording;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kKilledHomeVariable), home.path());
    // The child needs no display, so the test also runs where there is none.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    recording.setProcessEnvironment(environment);
    recording.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RecorderStartupTest.RecordingProcessOfTheKillTest")});
    ASSERT_TRUE(recording.waitForStarted());
    QByteArray said;
    // Waits in steps of 200 ms until the child has spoken or is no longer running. The word may
    // arrive in pieces, so the output is collected; if the child ended early, the ASSERT below
    // prints what it said.
    while (!said.contains("recorded") && recording.state() == QProcess::Running) {
        recording.waitForReadyRead(200);
        said += recording.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("recorded")) << said.toStdString();
    recording.kill(); // SIGKILL: nothing of the process runs any more
    ASSERT_TRUE(recording.waitForFinished());

    QString error;
    // From here this process takes the child's place: the same home folder and the same user, so
    // the launch meets what the killed process left.
    ASSERT_TRUE(platform::Paths::setHome(home.path(), &error)) << error.toStdString();
    logIn(2002, QStringLiteral("行者"), QString());
    launch();
    settle();
    EXPECT_EQ(answerAlert(true), QStringLiteral("您记录的轨迹/运动尚未结束，是否继续记录？")) << "结束并保存";
    EXPECT_EQ(answerAlert(true), QStringLiteral("确认停止本次记录?"));
    TrackInfoEditorViewController *editor = shownEditor();
    ASSERT_TRUE(editor);
    editor->saveTheTrackInfo();
    settle();
    // The message reads the alert without a null check, which holds because it is evaluated only
    // when the condition has found a visible alert.
    EXPECT_FALSE(QXAlertView::currentAlert() && QXAlertView::currentAlert()->isVisibleAlert())
        << "the stop asked once: " << QXAlertView::currentAlert()->messageLabel()->text().toStdString();
    EXPECT_FALSE(shownEditor()) << "one editor";

    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    // Counts the rows of the entity whatever their store mark, while stored() asks for one mark. A
    // second copy saved under another mark would be noticed only here.
    const std::optional<platform::FetchRequest> every = store->fetchRequestWithEntityName(QString::fromLatin1(DBTrackInfo::kEntityName));
    ASSERT_TRUE(every);
    EXPECT_EQ(store->context()->countForFetchRequest(*every).value_or(-1), 1) << "one recording, one row";
    const KorvaTrackInfoList tracks = stored();
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks.first()->pointNum(), quint64(kPointsBeforeKill)) << "every point recorded before the kill";
    // The name "x" serves just to learn the folder. The track's own file name then gives the
    // suffix to list by, so a points file left over from the recording under another name would
    // appear in the list and break the comparison.
    const QString folder = QFileInfo(TrackDataManager::pointsCachePathForTrackFileName(QStringLiteral("x"))).absolutePath();
    const QString own = QFileInfo(TrackDataManager::pointsCachePathForTrackFileName(store->fileNameForTrackOfStoreID(tracks.first()->storeID()))).fileName();
    const QStringList files = QDir(folder).entryList({QStringLiteral("*") + own.mid(own.lastIndexOf(QLatin1Char('.')))}, QDir::Files);
    EXPECT_EQ(files, QStringList{own}) << "one points file";
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
}
