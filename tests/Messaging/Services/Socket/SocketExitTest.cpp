#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include "support/TestUtilities.h"

#include <QDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using testing_support::waitUntil;

namespace {
constexpr quint16 kMessagePush = 845; // M, 3
}

// At exit the shared instances are reset while a push handler may be in the HTTP engine,
// which hands its calls to the main thread and waits (a pushed message with a small track
// starts its download from the handler's thread). The reset waits for the handlers; it must
// serve the main thread's calls meanwhile or neither side ever goes on.
TEST_F(SocketSessionTest, ResettingWithAnEngineCallFromAPushHandlerInFlightEnds)
{
    std::atomic<bool> entered{false};
    std::atomic<bool> returned{false};
    const QString target = QDir(home()).filePath(QStringLiteral("pushed.kml"));
    auto &center = platform::NotificationCenter::defaultCenter();
    const auto token = center.addObserver(kSeverDataPushNote, nullptr, [&](const platform::Notification &) {
        if (platform::Dispatch::isMainThread())
            return;
        entered = true;
        QThread::msleep(50); // the main thread is in the reset by now
        HttpClientEngine::shareClientEngine().downloadFileFromUrl(QStringLiteral("http://127.0.0.1:1/track.kml"),
                                                                  target, {}, {}, DownloadCap::trackArchive());
        returned = true;
    });
    ASSERT_TRUE(connectSession());
    server().push(kMessagePush, QByteArray("a track"), 9, 1001);
    ASSERT_TRUE(waitUntil([&] { return entered.load(); }, 10000));

    std::atomic<bool> reset{false};
    std::thread watchdog([&reset] {
        for (int i = 0; i < 300 && !reset; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!reset) {
            std::fprintf(stderr, "the reset waited for ever on a handler waiting for the main thread\n");
            std::abort();
        }
    });
    platform::SharedRegistry::resetAll(); // as at exit
    reset = true;
    watchdog.join();
    EXPECT_TRUE(returned);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}
