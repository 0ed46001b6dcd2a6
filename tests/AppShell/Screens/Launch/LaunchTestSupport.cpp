/*
 * Prepares a loopback server and the shared settings so that launch code runs against local
 * replies, with the network reported as reachable over WiFi.
 */
#include "AppShell/Screens/Launch/LaunchTestSupport.h"

#include "support/LoopbackHttpServer.h"

#include "Base/Network/InternetReachability.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"

namespace launch_testing {

bool serveLaunch(testing_support::LoopbackHttpServer &server)
{
    // Listening comes first because the URLs stored below point at the running server; on failure,
    // settings and reachability stay untouched.
    if (!server.listen())
        return false;
    server.routeJson("GET", QStringLiteral("/device"), QVariantMap{{QStringLiteral("errCode"), 0}});
    // A logged-in start loads the friend list.
    server.routeJson("GET", QStringLiteral("/friend/queryFriendInfos"),
                     QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("FriendSimpleInfo"), QVariantList{}}});
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The value comes before the key in these calls. The server must stay alive as long as launch
    // code uses these addresses.
    defaults.setObject(server.url(QStringLiteral("/")), kBaseUrlSetting);
    defaults.setObject(server.url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
    defaults.setObject(server.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
    return true;
}

} // namespace launch_testing
