#include "Account/Services/LoggedInTestFixture.h"

#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"

namespace account_testing {

void installAccountWiring()
{
    LocalFileManager::initFileDirectories();
    LocalFileManager::createUserDirectoryForUser(0);
    AccountManager::installNetworkSession();
    platform::NotificationCenter::defaultCenter().observe<DidReceivedUserLogResponseNote>(
        [](const DidReceivedUserLogResponseNote &note) { LoginManager::handleForLogIn(note); });
    LoginManager::setOpenSocket([](double) {});
}

void logIn(testing_support::LoopbackHttpServer &server, qint64 uid)
{
    server.routeJson("POST", QStringLiteral("/auth"),
                     QVariantMap{{QStringLiteral("errCode"), 0},
                                 {QStringLiteral("authCode"), QStringLiteral("0a0b")},
                                 {QStringLiteral("UserInfoHttp"),
                                  QVariantMap{{QStringLiteral("userId"), uid},
                                              {QStringLiteral("userName"), QStringLiteral("walker")}}}});
    bool answered = false;
    UserAccountHttpHelper::loginWithName(QStringLiteral("walker"), QStringLiteral("pw"), 0,
                                         [&](qint32 code, const QString &, const QVariant &) { answered = code == 0; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
    ASSERT_TRUE(AccountManager::hasLoggedIn());
}

void markLoggedIn(qint64 uid, const QString &authCode, const QString &nickName)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = uid;
    user->nickName = nickName;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::saveAuthCode(authCode);
    AccountManager::setHasLoggedIn(true);
}

void useStoresOf(qint64 uid)
{
    DataBaseManager::clearUserDataCache();
    ArchiverHelper::resetCurrentUserParameters();
    LocalFileManager::createUserDirectoryForUser(uid);
}

} // namespace account_testing

void LoggedInTest::SetUp()
{
    NetworkTest::SetUp();
    account_testing::installAccountWiring();
    account_testing::logIn(server(), kMe);
    account_testing::useStoresOf(kMe);
}

void LoggedInTest::TearDown()
{
    platform::Dispatch::waitForGlobalQueues(5000);
    NetworkTest::TearDown();
}
