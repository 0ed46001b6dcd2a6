/*
 * Gives cloud tests a logged-in session against loopback servers. SetUp builds on the network
 * fixture, then prepares the directories and logs in; the message server starts only when a test
 * calls connectSocket. Tests then send requests and use queryOf to inspect what reached the API
 * server. TearDown undoes this, with the message server going last.
 */
#pragma once

#include "Core/Network/NetworkTestFixture.h"

#include "Account/Services/AccountManager.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include "support/LoopbackSocketServer.h"

#include <QUrlQuery>

#include <atomic>
#include <memory>

// The loopback API server, a loopback message server, the file layout and a logged-in user
// (id 42) for the cloud requests.
class CloudTest : public NetworkTest
{
protected:
    static constexpr qint64 kUserId = 42;

    void SetUp() override
    {
        NetworkTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        logIn();
    }
    void TearDown() override
    {
        // The server pointer doubles as the sign that a connection was opened and has to be
        // closed, while its server still runs.
        if (m_socketServer)
            KorvaneIMSocketHandle::defaultHandler().closeSocket();
        NetworkSession::setProvider({});
        NetworkTest::TearDown();
        m_socketServer.reset();
    }

    static void logIn()
    {
        // The network session and the account manager hold the login separately, so both must be
        // given the same user id.
        NetworkSession::setProvider([] {
            NetworkSessionState state;
            state.hasLoggedIn = true;
            state.storedUserId = kUserId;
            state.authCode = QStringLiteral("session-code");
            return state;
        });
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = kUserId;
        AccountManager::saveAuthCode(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::installMessagingSession();
    }

    // Starts the message server and connects the session to it.
    testing_support::LoopbackSocketServer &connectSocket()
    {
        m_socketServer = std::make_unique<testing_support::LoopbackSocketServer>();
        EXPECT_TRUE(m_socketServer->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QString::number(m_socketServer->port()), kSocketPortSetting);
        // Shared with the callback, so a late answer after a timeout does not write to a dead
        // local. -1 means no answer yet, 0 failed, 1 opened.
        auto outcome = std::make_shared<std::atomic<int>>(-1);
        KorvaneIMSocketHandle::defaultHandler().socketConnect([outcome](bool opened) { *outcome = opened ? 1 : 0; });
        EXPECT_TRUE(testing_support::waitUntil([&] { return *outcome >= 0; }));
        EXPECT_EQ(int(*outcome), 1);
        // The client can report success before the server has counted the connection, so both ends
        // are awaited.
        EXPECT_TRUE(testing_support::waitUntil([&] { return m_socketServer->connectionCount() > 0; }));
        return *m_socketServer;
    }

    // The query of the only request to path, decoded.
    QUrlQuery queryOf(const QString &path)
    {
        const auto requests = server().requestsTo(path);
        // A wrong count fails the test without ending it: no request yields an empty query,
        // several yield the last one.
        EXPECT_EQ(requests.size(), 1) << path.toStdString();
        if (requests.isEmpty())
            return {};
        return QUrlQuery(QString::fromUtf8(requests.last().rawQuery));
    }

private:
    std::unique_ptr<testing_support::LoopbackSocketServer> m_socketServer;
};
