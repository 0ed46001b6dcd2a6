/*
 * Checks the track upload and download helpers as a screen uses them: the questions they ask, the
 * progress and messages they show, and the state they leave on the track. A test builds a track,
 * hands it to a helper together with the shared plain screen, starts the helper and then waits on
 * a stored state, a held reply or a callback. Replies are held on the server where a transfer has
 * to stay unfinished while the screen is examined. Login, network state and several hooks are
 * shared between tests, so what a test changes there has to fit the order of its steps.
 */
#include "Tracks/Services/Backup/BackupFixture.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"
#include "Account/AccountRoutes.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Kit/Backup/TrackDownloadHelper.h"
#include "Tracks/Screens/Backup/TrackUploadHelper.h"

#include <QLabel>
#include <QPushButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;

namespace {

// A plain screen showing a track, as the track detail screens host these helpers.
class BackupScreensTest : public BackupTest
{
protected:
    // The base is set up first, because logIn and the store come from it. User 7 is logged in at
    // the end, so a track created by 7 counts as the user's own in the tests below.
    void SetUp() override
    {
        BackupTest::SetUp();
        platform::Animation::setEnabled(false);
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        m_screen = new platform::ViewController;
        m_screen->view()->setStyleSheet(QStringLiteral("background: rgb(240,239,244);"));
        auto *title = new QLabel(QStringLiteral("ridge walk"), m_screen->view());
        title->setGeometry(20, 80, 335, 40);
        m_window->setRootViewController(m_screen);
        m_window->makeKeyAndVisible();
        logIn(7);
    }
    // The window is destroyed while the base fixture is still up, so its views do not outlast what
    // the base tears down. Animation is a static switch and has to go back on for tests that run
    // later.
    void TearDown() override
    {
        m_window.reset();
        platform::Animation::setEnabled(true);
        BackupTest::TearDown();
    }

    QStringList messages() const
    {
        return testing_support::shownMessages(m_window.get());
    }
    // Gives null both when there is no alert and when the current one is no longer visible. A test
    // must therefore assert the result before reaching for its labels or buttons.
    static QXAlertView *alert()
    {
        QXAlertView *shown = QXAlertView::currentAlert();
        return shown && shown->isVisibleAlert() ? shown : nullptr;
    }

    std::unique_ptr<platform::Window> m_window;
    // Handed to the window as its root controller in SetUp; this class does not delete it.
    platform::ViewController *m_screen = nullptr;
};

TEST_F(BackupScreensTest, OnMobileDataTheUserChoosesWhetherAttachmentsGoAndTheChoiceIsStored)
{
    setNetwork(InternetReachability::ReachableViaWWAN);
    acceptBackups(808);
    // The track carries one mark with a local photo, which is the attachment the question is
    // about.
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("ridge walk"), 7, {mark("a", 10, localPhoto("photo"), 1)});
    int states = 0;
    TrackUploadHelper helper(m_screen, data, [&] { ++states; });
    helper.uploadTrack();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->messageLabel()->text(), QStringLiteral("是否同时备份附件？"));
    EXPECT_EQ(alert()->cancelButton()->text(), QStringLiteral("否"));
    EXPECT_EQ(alert()->otherButton()->text(), QStringLiteral("是"));
    renderToPng(*m_window, QStringLiteral("Tracks/TrackUploadHelper-attachments"));

    alert()->tapCancelButton();
    ASSERT_TRUE(waitForState(data->trackInfo(), TrackBackUpManager::kStateBackedUp));
    // The stored state can change before the screen has heard of it, so pending events are run
    // before the messages are read.
    QCoreApplication::processEvents();
    // The choice is read back through the store by the track's id, not from the object in memory,
    // which shows that it was saved.
    EXPECT_FALSE(store()->trackFromURIRepresentation(data->trackInfo()->storeID())->uploadattAchment())
        << "a later resume goes without attachments too";
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/f/upfile")).isEmpty());
    EXPECT_TRUE(messages().contains(QStringLiteral("云备份完毕!")));
    // A lower bound, because the callback may also run for steps between running and backed up.
    EXPECT_GE(states, 2) << "running, then backed up";
    renderToPng(*m_window, QStringLiteral("Tracks/TrackUploadHelper-done"));
}

TEST_F(BackupScreensTest, ABackupShowsItsProgressAndCancellingLeavesTheTrackNotBackedUp)
{
    // The held reply keeps the backup running for as long as the test looks at the progress view.
    // It is let go only after the cancel.
    server().route("POST", QStringLiteral("/uptrack"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"trackId", 9100}}).held();
    });
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("ridge walk"), 7);
    TrackUploadHelper helper(m_screen, data, {});
    helper.uploadTrack();
    TaskProgressView *view = TaskProgressView::viewInView(m_screen->view());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->task(), helper.backupTask());
    EXPECT_FALSE(view->blocksTouches()) << "the backup goes on in the queue; the screen stays usable";
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("备份中"));
    ASSERT_TRUE(view->cancelButton()->isVisibleTo(view)) << "backups may be cancelled, as the list's 取消备份 does";
    renderToPng(*m_window, QStringLiteral("Tracks/TrackUploadHelper-running"));

    // The view is deleted some time after the click. A QPointer turns null at that moment, so the
    // wait can watch for it without touching a dead object.
    QPointer<TaskProgressView> shown(view);
    view->cancelButton()->click();
    ASSERT_TRUE(eventually([&] { return shown.isNull(); }));
    EXPECT_FALSE(helper.backupTask());
    EXPECT_EQ(storedState(data->trackInfo()), TrackBackUpManager::kStateNone);
    // The server's late answer backs nothing up.
    server().releaseHeld();
    // The late answer may pass through the background queues and then the event loop. Both are
    // drained in that order, since an unchanged state proves something only once the answer has
    // had its chance to act.
    platform::Dispatch::waitForGlobalQueues(2000);
    QCoreApplication::processEvents();
    EXPECT_EQ(storedState(data->trackInfo()), TrackBackUpManager::kStateNone);
    EXPECT_FALSE(messages().contains(QStringLiteral("云备份完毕!")));
}

TEST_F(BackupScreensTest, WhoMayBackUpATrack)
{
    acceptBackups();
    // User 7 is logged in, and a backup is allowed if either id is 7. So {99, 7} passes through
    // its origin although 99 created the track, while {99, 98} matches in neither place and is
    // refused.
    struct Case { qint64 creator, origin; bool allowed; const char *why; };
    const Case cases[] = {
        {7, 0, true, "the user's own"},
        {99, 7, true, "another's edit of the user's track"},
        {99, 98, false, "someone else's"},
    };
    for (const Case &c : cases) {
        const KorvaTrackDataPtr data = storedTrack(QString::fromLatin1(c.why), c.creator);
        data->trackInfo()->setOriginCreaterId(c.origin);
        // The origin is set after the track was stored, so the record is saved again before the
        // helper starts.
        EXPECT_TRUE(store()->saveTrackRecord(data->trackInfo()));
        TrackUploadHelper helper(m_screen, data, {});
        helper.uploadTrack();
        if (c.allowed) {
            EXPECT_TRUE(waitForState(data->trackInfo(), TrackBackUpManager::kStateBackedUp)) << c.why;
        } else {
            // The refusal is checked without a wait: the message has to be there when uploadTrack
            // returns.
            EXPECT_TRUE(messages().contains(QStringLiteral("未编辑前，他人轨迹无法备份!"))) << c.why;
            EXPECT_EQ(storedState(data->trackInfo()), TrackBackUpManager::kStateNone) << c.why;
            renderToPng(*m_window, QStringLiteral("Tracks/TrackUploadHelper-others"));
        }
    }
}

TEST_F(BackupScreensTest, ALoggedOutUserIsAskedToLogInAndTheLoginScreenOpensOnYes)
{
    logOut();
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("ridge walk"), 0);
    int logins = 0;
    AccountRoutes::shared().openLogin.install([&] { ++logins; });
    // The answer doubles as the expected number of logins: 0 leaves the counter at 0, then 1
    // raises it to 1. The order matters, because the counter is not reset between the rounds.
    for (const int answer : {0, 1}) {
        // Stands in for the dialog and answers at once, so the login route has run by the time
        // uploadTrack returns.
        LoginManager::setYesOrNoPresenter([answer](const QString &, const QString &, std::function<void(int)> done) { done(answer); });
        TrackUploadHelper helper(m_screen, data, {});
        helper.uploadTrack();
        EXPECT_EQ(logins, answer) << "answer " << answer;
    }
    EXPECT_EQ(storedState(data->trackInfo()), TrackBackUpManager::kStateNone) << "nothing goes up logged out";
    // Both hooks outlive the test, and the login one refers to the local counter, so they are
    // emptied before the function ends.
    LoginManager::setYesOrNoPresenter({});
    AccountRoutes::shared().openLogin.install({});
}

// Records what one helper reports. Each helper gets its own observer, so a finish that reaches the
// wrong screen shows up as an extra entry in that observer's list.
class DownloadObserver : public QObject, public TrackDownloadHelperDelegate
{
public:
    void actionAfterStartDownload() override { ++started; }
    void didFinishDownloadTrackData(TrackDownloadHelper &, const KorvaTrackDataPtr &, const QString &message) override
    {
        finished.append(message);
    }
    int started = 0;
    QStringList finished;
};

TEST_F(BackupScreensTest, DownloadAsksAboutAttachmentsAndEachScreenHearsOnlyItsTrack)
{
    // The attachment of the marked track stays on its way.
    server().route("GET", QStringLiteral("/f/dn1"), [](const HttpRequestRecord &) { return HttpResponse::text("x").held(); });
    // Builds a track as the cloud would describe it, with one segment of two points. With a mark,
    // the photo is given by file id 31 instead of a local file, so it has to be fetched from the
    // server.
    auto cloudData = [](qint64 id, bool withMark) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackId(id);
        info->setTrackName(QStringLiteral("cloud %1").arg(id));
        TrackPointDataList marks;
        if (withMark)
            marks.append(mark(QStringLiteral("m"), 5, KorvaFileInfo::initWithFileId(31, 0)->encode(), 1));
        return KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(10)})}, marks, info);
    };
    const KorvaTrackDataPtr marked = cloudData(61, true);
    const KorvaTrackDataPtr plain = cloudData(62, false);
    DownloadObserver first, second;
    TrackDownloadHelper one(m_screen, marked), two(m_screen, plain);
    one.setDelegate(&first);
    two.setDelegate(&second);
    EXPECT_EQ(TrackDownloadHelper::checkDownloadState(marked->trackInfo()), TrackDownloadHelper::NotDownloaded);

    two.downLoadTrack(); // no mark points: no question, and done at once
    EXPECT_FALSE(alert());
    EXPECT_EQ(second.started, 1);
    ASSERT_TRUE(eventually([&] { return !second.finished.isEmpty(); }));
    EXPECT_TRUE(first.finished.isEmpty()) << "the finish of another track is not this screen's";

    // The photo's transfer is held, so the marked track stays in the queue.
    server().route("GET", QStringLiteral("/f/dn1"), [](const HttpRequestRecord &) {
        return HttpResponse::text("photo", "image/jpeg").held();
    });
    one.downLoadTrack();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->messageLabel()->text(), QStringLiteral("是否同时下载附件？"));
    // Both values are in place while the question is still open, before the user has answered.
    EXPECT_EQ(marked->trackInfo()->trackBackUpMarkStatus(), 2);
    EXPECT_EQ(marked->trackInfo()->sourceType(), 3);
    renderToPng(*m_window, QStringLiteral("Tracks/TrackDownloadHelper-attachments"));
    alert()->tapOtherButton();
    EXPECT_EQ(first.started, 1);
    const DownloadTrackTaskInfoPtr task = TrackDownloadManager::taskForTrackOfID(61);
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->needDownloadAttachement());
    // One held reply means that the photo request has reached the server and waits there. The
    // download cannot finish, so the InQueue check below does not race with its end.
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));
    EXPECT_EQ(TrackDownloadHelper::checkDownloadState(marked->trackInfo()), TrackDownloadHelper::InQueue);
    EXPECT_EQ(second.finished.size(), 1) << "nor is this one the other screen's";

    one.downLoadTrack(); // already queued: nothing new
    EXPECT_TRUE(messages().contains(QStringLiteral("正在下载该轨迹")));
    renderToPng(*m_window, QStringLiteral("Tracks/TrackDownloadHelper-queued"));
}

} // namespace
