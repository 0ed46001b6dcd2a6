/*
 * Runs a loopback HTTP server for a test and writes its addresses into the server settings, so
 * that requests built from those settings arrive there. Download requests are resolved by
 * fileOfDownload, which turns the enciphered downParams back into a file id. The server has to
 * listen before its addresses are stored, and it is destroyed last.
 */
#include "Core/Network/NetworkTestFixture.h"

#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

using testing_support::HttpRequestRecord;
using testing_support::LoopbackHttpServer;

namespace network_testing {

void serveDownloadsById(LoopbackHttpServer &server)
{
    server.serveDownloads(QStringLiteral("/f/dn1"), [](const HttpRequestRecord &request) {
        return NetworkTest::fileOfDownload(request).first;
    });
    platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
}

} // namespace network_testing

void NetworkTest::SetUp()
{
    PendariTest::SetUp();
    ServerEnvironment::registerDefaultNetworkSetting();
    m_server = std::make_unique<LoopbackHttpServer>();
    // A failed assertion leaves SetUp here, before any setting points at the server.
    ASSERT_TRUE(m_server->listen());
    m_server->setNextFileId((qint64(1) << 32) + 100); // ids past 32 bits, as the server's are
    m_server->serveUploads(QStringLiteral("/f/upfile"));
    m_server->serveDownloads(QStringLiteral("/f/dn1"), [](const HttpRequestRecord &request) {
        return fileOfDownload(request).first;
    });
    pointEnvironmentAt(*m_server);
}

void NetworkTest::TearDown()
{
    // Undoes a clock that a test may have stopped before the rest is taken down.
    platform::Clock::resume();
    PendariTest::TearDown(); // engines go first, while the server still answers
    m_server.reset();
}

void NetworkTest::pointEnvironmentAt(const LoopbackHttpServer &server)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(server.url(QStringLiteral("/")), kBaseUrlSetting);
    defaults.setObject(server.url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
    defaults.setObject(server.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
}

std::pair<qint64, int> NetworkTest::fileOfDownload(const HttpRequestRecord &request)
{
    const auto downParams = request.queryValue(QStringLiteral("downParams"));
    if (!downParams)
        return {0, 0};
    // Undecipherable text becomes an empty string, which splits into one empty part and is refused
    // by the size check. A text of 4294967396_21 gives the pair 4294967396 and 21.
    const QStringList parts = DesUtility::decryptStr(*downParams).value_or(QString()).split(u'_');
    if (parts.size() != 2)
        return {0, 0};
    // Parts that are not numbers convert to 0.
    return {parts.at(0).toLongLong(), parts.at(1).toInt()};
}
