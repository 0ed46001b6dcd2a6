#pragma once

#include "Core/Network/NetworkTestFixture.h"

#include <QString>

// The account as start-up and a log-in leave it, for the tests of the screens above it.
namespace account_testing {

// What start-up installs for the account: the file folders, the network session, the log-in
// answer handled as the application handles it, and no message socket opened on a log-in.
void installAccountWiring();
// Logs `uid` in as "walker" over the loopback server as the log-in screen does, the server
// answering session "0a0b"; the test fails when the log-in does not go through.
void logIn(testing_support::LoopbackHttpServer &server, qint64 uid);
// Marks `uid` logged in with session `authCode` without asking a server.
void markLoggedIn(qint64 uid, const QString &authCode, const QString &nickName = {});
// Points the stores (the database caches, the archived parameters, the user's folder) at the
// logged-in user `uid`, so a test's contacts and records are its own.
void useStoresOf(qint64 uid);

} // namespace account_testing

// The logged-in user 42 ("walker", session "0a0b") with stores of its own and the loopback
// server as the API.
class LoggedInTest : public NetworkTest
{
protected:
    static constexpr qint64 kMe = 42;

    void SetUp() override;
    // Waits for the work left on the global queues before the server goes.
    void TearDown() override;
};
