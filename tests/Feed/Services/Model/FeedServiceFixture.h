#pragma once

#include "Messaging/Services/Socket/SocketSessionFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QStringList>

#include <atomic>
#include <memory>

// The loopback message server of the socket tests (user 1001 logged in) and a loopback API
// and file server that can be taken down: then every call and upload answers 503.
class FeedServiceTest : public SocketSessionTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    testing_support::LoopbackHttpServer &http() { return *m_http; }
    void setServerDown(bool down) { *m_down = down; }
    // Uploads accepted from now on before the server goes down by itself; -1: no limit.
    void setUploadsBeforeDown(int count) { *m_uploadsLeft = count; }
    QList<testing_support::HttpRequestRecord> creates() const;
    int uploadCount() const;
    static void logInAs(qint64 uid);
    // A picture file on disk, as the compose screen leaves one.
    QString pictureFile(int index) const;

private:
    std::unique_ptr<testing_support::LoopbackHttpServer> m_http;
    std::shared_ptr<std::atomic<bool>> m_down = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> m_uploadsLeft = std::make_shared<std::atomic<int>>(-1);
};
