#pragma once

#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <memory>

// A loopback file and API server with the server environment pointed at it:
// API at "/", uploads at "/f/upfile", downloads by file id at "/f/dn1".
class NetworkTest : public PendariTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    testing_support::LoopbackHttpServer &server() { return *m_server; }
    static void pointEnvironmentAt(const testing_support::LoopbackHttpServer &server);

public:
    // The file id and spec a download request asks for through "downParams"; 0, 0 when unreadable.
    static std::pair<qint64, int> fileOfDownload(const testing_support::HttpRequestRecord &request);

private:
    std::unique_ptr<testing_support::LoopbackHttpServer> m_server;
};

namespace network_testing {

// Serves downloads at "/f/dn1" of a listening server by the file id inside their "downParams"
// and points the download base at it, so no picture load leaves the machine.
void serveDownloadsById(testing_support::LoopbackHttpServer &server);

} // namespace network_testing
