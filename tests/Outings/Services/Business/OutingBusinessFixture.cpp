/*
 * Runs outing business code against a loopback HTTP server with one user logged in, and records
 * the messages the dispatcher hands out. SetUp starts the server first, points the app's addresses
 * at it, then logs the user in and opens the per-user storage before the observer and the list
 * route are added. Tests fill the two lists, and loadList turns the asynchronous call into a
 * blocking one. TearDown detaches the observer and lets background work finish before the base
 * fixture and the server go.
 */
#include "Outings/Services/Business/OutingBusinessFixture.h"

#include "support/TestUtilities.h"

#include "Account/Services/AccountManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

// May run on any thread while a test reads the list, hence the lock on both sides.
void OutingNoticeRecorder::didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message)
{
    QMutexLocker lock(&m_mutex);
    m_received.append(message);
}

// Returns a copy taken under the lock, so the caller can walk it while further messages arrive.
QList<KorvaIMMessagePtr> OutingNoticeRecorder::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

void OutingBusinessTest::SetUp()
{
    PendariTest::SetUp();
    LocalFileManager::initFileDirectories();
    ServerEnvironment::registerDefaultNetworkSetting();
    m_server = std::make_unique<testing_support::LoopbackHttpServer>();
    ASSERT_TRUE(m_server->listen());
    // Done after listen(), since the addresses contain the port the server was given.
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(m_server->url(QStringLiteral("/")), kBaseUrlSetting);
    defaults.setObject(m_server->url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
    defaults.setObject(m_server->url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);

    // The user has to be saved before the sessions are installed and the per-user directory and
    // database parameters are set up below.
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = kMe;
    user->nickName = QStringLiteral("我自己");
    AccountManager::saveAuthCode(kAuthCode);
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::installMessagingSession();
    AccountManager::installNetworkSession();
    DataBaseManager::clearUserDataCache();
    ArchiverHelper::resetCurrentUserParameters();
    LocalFileManager::createUserDirectoryForUser(kMe);
    MessageHandler::sharedInstance().addMessageObserver(m_notices);

    m_server->route("GET", kListPath, [this](const HttpRequestRecord &request) {
        // Checked on each request, so failListsWith() takes effect at the next call and 0 brings
        // the lists back.
        if (m_listError != 0)
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), m_listError}, {QStringLiteral("errMsg"), QStringLiteral("稍后再试")}});
        const int type = request.queryValue(QStringLiteral("type")).value_or(QString()).toInt();
        const int page = request.queryValue(QStringLiteral("currPageIndex")).value_or(QString()).toInt();
        const int size = request.queryValue(QStringLiteral("pageSize")).value_or(QString()).toInt();
        // Type 1 selects the published list; other values, including a missing one read as 0,
        // select the joined list.
        const QVariantList &all = m_lists[type == 1 ? 1 : 0];
        // Pages count from 1: page 2 with size 20 starts at index 20. A page past the end is
        // empty, and so is one with a missing page or size.
        const QVariantList slice = size > 0 && page > 0 ? all.mid((page - 1) * size, size) : QVariantList();
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                              {QStringLiteral("insuranceMode"), 2},
                                              {QStringLiteral("outingBriefInfos"), slice}});
    });
}

// Order matters: the observer and the shared handle go first, then queued background work gets up
// to five seconds to end while the storage and the server still exist.
void OutingBusinessTest::TearDown()
{
    platform::Clock::resume();
    MessageHandler::sharedInstance().removeMessageObserver(m_notices);
    KRActivityBusinessHandle::releaseSharedInstance();
    platform::Dispatch::waitForGlobalQueues(5000);
    PendariTest::TearDown();
    m_server.reset();
}

// Issue times rise by one second per id, so id 5 gives 1700000005000 and a higher id is the newer
// outing.
QVariantMap OutingBusinessTest::outing(qint64 id, const QString &name, int myRole)
{
    return {{QStringLiteral("outingId"), id},
            {QStringLiteral("outingName"), name},
            {QStringLiteral("myRole"), myRole},
            {QStringLiteral("issueTime"), 1700000000000 + id * 1000}};
}

OutingBusinessTest::ListAnswer OutingBusinessTest::loadList(qint32 type)
{
    // Shared with the callback, so an answer that arrives after the wait has ended does not write
    // to a dead local.
    auto answer = std::make_shared<std::optional<ListAnswer>>();
    KRActivityBusinessHandle::sharedInstance().getActivityListwithGetActivityType(
        type, [answer](qint32 code, const QString &message, qint32, const std::optional<QList<KRActivityBaseInfoPtr>> &list) {
            *answer = ListAnswer{code, message, list};
        });
    testing_support::waitUntil([&] { return answer->has_value(); });
    // Without an answer the default comes back: code 1 and no activities, which differs from a
    // successful empty list.
    return answer->value_or(ListAnswer{});
}

// Builds a package addressed to the logged-in user, ready to be handed to the code under test;
// nothing is sent here.
KorvaneIMPackageSend OutingBusinessTest::push(quint8 module, quint8 operation, const QByteArray &body)
{
    KorvaneIMPackageSend package;
    package.command = {module, operation};
    package.userID = quint64(kMe);
    package.userData = body;
    return package;
}
