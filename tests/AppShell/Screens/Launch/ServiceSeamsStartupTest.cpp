#include "AppShell/Screens/Launch/LaunchTestSupport.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "Account/Services/AccountManager.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/AlertController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/Backup/TrackUploadManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUrl>

using platform::Application;
using platform::Clock;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

// The socket stays closed: these tests are about what the services read and tell.
class ClosedSocket : public AppSocketLink
{
public:
    std::optional<QDateTime> lastCommunication() const override { return std::nullopt; }
    void sendData(const QByteArray &, quint16) override {}
    void socketConnect(std::function<void(bool)> completion) override { completion(false); }
    void closeSocket() override {}
};

QVariantMap formJson(const HttpRequestRecord &request, const QString &key)
{
    for (const QByteArray &pair : request.body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (QString::fromLatin1(pair.left(eq)) != key)
            continue;
        QByteArray value = pair.mid(eq + 1);
        value.replace('+', ' ');
        return QJsonDocument::fromJson(QUrl::fromPercentEncoding(value).toUtf8()).toVariant().toMap();
    }
    return {};
}

} // namespace

// The real start-up against a loopback server: what the services read of other subsystems and
// the alerts they raise come through what the start-up installed.
class ServiceSeamsStartupTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(launch_testing::serveLaunch(m_server));
        m_server.route("POST", QStringLiteral("/monitor/upBehaviorSettingData"), [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
        });
        Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(12, 0), Qt::LocalTime).toUTC());
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->links().socket = std::make_shared<ClosedSocket>();
    }

    void TearDown() override
    {
        m_delegate.reset();
        InternetReachability::setStatusOverride({});
        UiTest::TearDown();
    }

    void launch()
    {
        Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(Application::sharedApplication().launch({}));
        // Data of an earlier version first goes through the upgrade screen.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            settle();
            return m_delegate->homeTabBarViewController() != nullptr;
        }));
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues();
            QCoreApplication::processEvents();
        }
    }

    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(
            HomeMainViewController::topPresentedFrom(m_delegate->homeTabBarViewController()));
    }

    LoopbackHttpServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
};

// The daily snapshot counts the stored interest points, names the map source the maps show
// (not the one stored as default) and carries the logged-in user's three privacy switches.
TEST_F(ServiceSeamsStartupTest, TheDailyUsageSnapshotReportsWhatTheUserHas)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 31;
    user->nickName = QStringLiteral("walker");
    user->verify = true;
    user->searchByPhone = 1;
    user->dynamicShowOnlyFriends = 0;
    LocalFileManager::initFileDirectories();
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::setHasLoggedIn(true);
    for (const char *name : {"spring", "pass", "hut"}) {
        InterestPointDataPtr point = InterestPointData::create();
        point->setName(QString::fromLatin1(name));
        ASSERT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(point));
    }
    ASSERT_NO_FATAL_FAILURE(launch());
    // The user picks another map; the stored default names an unknown source.
    KRMapViewData::sharedInstance().setMapSource(std::make_shared<KRMapSource>(QStringLiteral("10003")));
    SettingManager::defaultManager().setDefaultMapSourceId(QStringLiteral("10020"));

    Clock::advance(3); // the uploads start 2 s after the services
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !m_server.requestsTo(QStringLiteral("/monitor/upBehaviorSettingData")).isEmpty(); }));
    const QVariantMap snapshot =
        formJson(m_server.requestsTo(QStringLiteral("/monitor/upBehaviorSettingData")).first(), QStringLiteral("behaviorSettingData"));
    EXPECT_EQ(snapshot.value(QStringLiteral("userId")).toLongLong(), 31);
    EXPECT_EQ(snapshot.value(QStringLiteral("localInterestPointNum")).toInt(), 3);
    EXPECT_EQ(snapshot.value(QStringLiteral("currentMapType")).toInt(), 1) << "the source on the maps";
    EXPECT_EQ(snapshot.value(QStringLiteral("addBuddysitting")), QVariant(1));
    EXPECT_EQ(snapshot.value(QStringLiteral("findMeThroughPhoneSwitch")), QVariant(1));
    EXPECT_EQ(snapshot.value(QStringLiteral("dynamicShowOnlyFriends")), QVariant(0));
}

// A track upload task whose folder cannot be made is told to the user once, and is written as
// soon as it can be, at the latest when the application leaves the foreground, so that the
// next launch still has it.
TEST_F(ServiceSeamsStartupTest, AnUploadTaskThatCannotBeSavedIsToldAndWrittenLater)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const QString folder = LocalFileManager::documentDirectory() + QStringLiteral("/upload");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder); // a file where the task folder should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("ridge"));
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackData(
        KorvaTrackData::create({TrackSegment(QByteArray(3 * TrackPointRecord::kSize, '\1'))}, std::nullopt, info)));
    const TrackUploadTaskPtr task = TrackUploadTask::taskFromTrackData(info);
    ASSERT_TRUE(task);

    TrackUploadManager::sharedInstance().addTask(task); // nobody logged in: it waits
    QCoreApplication::processEvents();
    platform::AlertController *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("发生错误"));
    EXPECT_EQ(alert->message(), QStringLiteral("保存上传任务"));
    ASSERT_EQ(alert->actions().size(), 1) << "one alert, one button, for the burst of saves";
    EXPECT_EQ(alert->actions().first().title, QStringLiteral("我知道了"));
    alert->actionButtons().first()->click();
    settle();
    EXPECT_EQ(shownAlert(), nullptr);

    ASSERT_TRUE(QFile::remove(folder));
    Application::sharedApplication().setApplicationState(Application::State::Background);
    const QStringList written = QDir(folder).entryList({QStringLiteral("*.upload2")}, QDir::Files);
    EXPECT_EQ(written, QStringList{task->taskId() + QStringLiteral(".upload2")});

    platform::Shared<TrackUploadManager>::reset(); // the next launch
    const TrackUploadTaskPtr restored = TrackUploadManager::sharedInstance().taskWithLocalTrackId(info->storeID());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->taskId(), task->taskId());
}
