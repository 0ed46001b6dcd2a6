/*
 * Checks that a logged-in start-up connects the main map with the place search, and walks that
 * path: from the map's search button to the search screen, from a suggestion to the result screen,
 * and back to the map. The loopback server supplies the answers, so each route must be set before
 * the step that asks for it. Screens are read from the main map's navigation controller after
 * settle() or waitUntil(), because they and the suggestions may arrive through queued work.
 */
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Network/InternetReachability.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Navigation/Kit/SearchViews/LocationSearchSowResultViewController.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"
#include "Controls/Editors/Typing.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The message socket stays closed: this is about the screens start-up wires.
class ClosedSocket : public AppSocketLink
{
public:
    std::optional<QDateTime> lastCommunication() const override { return std::nullopt; }
    void sendData(const QByteArray &, quint16) override {}
    void socketConnect(std::function<void(bool)> completion) override { completion(false); }
    void closeSocket() override {}
};

// Background work may post to the main thread and the handler may start more of it, so waiting and
// event handling alternate three times.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        platform::Dispatch::waitForGlobalQueues();
        QCoreApplication::processEvents();
    }
}

} // namespace

// The real start-up, logged in, against a loopback server.
class SearchScreensStartupTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ASSERT_TRUE(m_server.listen());
        m_server.routeJson("GET", QStringLiteral("/device"), QVariantMap{{"errCode", 0}});
        // A logged-in start-up may ask for the friends' details; an empty list with errCode 0 is a
        // valid answer.
        m_server.routeJson("GET", QStringLiteral("/friend/queryFriendInfos"),
                           QVariantMap{{"errCode", 0}, {"FriendSimpleInfo", QVariantList{}}});
        // The three server addresses are settings, written before the delegate exists so that the
        // launch finds the loopback server in them.
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        defaults.setObject(m_server.url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
        defaults.setObject(m_server.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(4, 0), Qt::UTC));
        platform::Animation::setEnabled(false);
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = 2002;
        user->nickName = QStringLiteral("行者");
        // The user is stored before the flag is set, and both before the launch, which therefore
        // starts with a session.
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->links().socket = std::make_shared<ClosedSocket>();
    }
    void TearDown() override
    {
        m_delegate.reset();
        // The links are static and were filled by the start-up. Emptied here, they cannot call
        // into the deleted delegate from a later test.
        TrackMainViewController::links() = {};
        platform::Animation::setEnabled(true);
        platform::Clock::resume();
        InternetReachability::setStatusOverride({});
        PendariTest::TearDown();
    }

    // Declared before the delegate, so it is destroyed after it even if TearDown() did not get to
    // reset the delegate.
    testing_support::LoopbackHttpServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(SearchScreensStartupTest, MainMapPlaceSearchOpensTheLocationSearch)
{
    platform::Application::sharedApplication().setDelegate(m_delegate.get());
    ASSERT_TRUE(platform::Application::sharedApplication().launch({}));
    settle();
    // The map offers its search button only with this link in place, so a missing link is reported
    // here and not as a missing button.
    ASSERT_TRUE(TrackMainViewController::links().makeLocationSearchViewController);
    auto *map = dynamic_cast<TrackMainViewController *>(HomeMainViewController::mainMapViewController());
    ASSERT_TRUE(map);
    // The map may build its views later than the launch returns, so the button is waited for
    // before it is used.
    ASSERT_TRUE(testing_support::waitUntil([&] { return map->locationSearchBtn() != nullptr; }));
    EXPECT_FALSE(map->locationSearchBtn()->isHidden()) << "start-up installs the search, so the button shows";

    map->locationSearchBtnClick();
    settle();
    auto *search = dynamic_cast<LocationSearchViewController *>(map->navigationController()->topViewController());
    ASSERT_TRUE(search);
    // The search screen carries the name of the screen that opened it.
    EXPECT_EQ(search->localSaveName(), QStringLiteral("TrackMainViewController"));

    // A found place opens on its map, and the close button goes straight back to the main map.
    WebServiceSettings::setWebGeocoderBaseUrl(m_server.url(QStringLiteral("/")));
    // Address, key and route are set before the first character is typed, as typing is what sends
    // the request.
    SearchAssistObject::setPlaceSearchAccessKey(QStringLiteral("placeKey0123456789"));
    m_server.routeJson("GET", QStringLiteral("/place/v2/suggestion"),
                       QVariantMap{{"message", "ok"},
                                   {"result", QVariantList{QVariantMap{{"name", "黄鹤楼"}, {"cityid", "218"},
                                                                       {"location", QVariantMap{{"lat", 30.5497}, {"lng", 114.3114}}}}}}});
    platform::Clock::advance(1.5); // start-up ignores input for its first second
    settle();
    typing::type(search->searchBar(), QStringLiteral("黄鹤楼"));
    // The suggestions come back over the network, so settle() might be too short. On failure the
    // message shows the typed text and the number of requests, which tells a request not sent from
    // an answer not understood.
    ASSERT_TRUE(testing_support::waitUntil([&] { return search->placeInfos() && !search->placeInfos()->isEmpty(); }))
        << search->searchBar()->text().toStdString() << " " << m_server.requestsTo(QStringLiteral("/place/v2/suggestion")).size();
    // Return takes the typed text to the result screen, whose title must then be the place's name.
    typing::key(search->searchBar(), Qt::Key_Return, QStringLiteral("\r"));
    settle();
    auto *results = dynamic_cast<LocationSearchSowResultViewController *>(map->navigationController()->topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->title(), QStringLiteral("黄鹤楼"));
    results->searchView()->rightBtn()->click();
    settle();
    // One click leaves both the result and the search screen: the map itself must be on top, not
    // the search in between.
    EXPECT_EQ(map->navigationController()->topViewController(), map);
}
