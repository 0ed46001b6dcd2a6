// What a hostile server costs the application: each benchmark runs one attack from the loopback
// server against the HTTP engine and reports the peak resident memory while it lasts and the
// longest time the main thread served no event. Linux only (it reads /proc/self).
//
//   bench_hostile_server --benchmark_counters_tabular=true

#include "support/BenchMain.h"
#include "support/LoopbackHttpServer.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NetworkAssistResponse.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Network/ReplyClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

// The server runs on a thread of its own, as a real one would: a busy main thread does not
// slow its writing.
LoopbackHttpServer *g_server = nullptr;
QObject *g_serverThreadAnchor = nullptr;

template <class Fn>
auto onServer(Fn fn)
{
    decltype(fn()) result{};
    QMetaObject::invokeMethod(g_serverThreadAnchor, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
}

void serverRoute(const QByteArray &method, const QString &path, LoopbackHttpServer::Handler handler)
{
    onServer([&] {
        g_server->route(method, path, handler);
        return true;
    });
}

qint64 serverBytesWritten()
{
    return onServer([] { return g_server->bytesWritten(); });
}

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Peak resident memory from a mark on (the kernel resets the peak on request) and the longest
// gap between two turns of the main thread's event loop.
class Meter
{
public:
    Meter()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        m_baseKiB = statusKiB("VmRSS:");
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_since.start();
        m_ticker.start();
    }

    // Serves events until done or timeoutMs; false on timeout.
    bool waitFor(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            tick();
        }
        return true;
    }

    void report(benchmark::State &state)
    {
        tick();
        m_ticker.stop();
        const qint64 peak = statusKiB("VmHWM:");
        state.counters["peak_MiB"] = double(peak) / 1024;
        state.counters["growth_MiB"] = double(peak - m_baseKiB) / 1024;
        state.counters["stall_ms"] = double(m_longestNs) / 1e6;
    }

private:
    void tick()
    {
        m_longestNs = std::max(m_longestNs, m_since.nsecsElapsed());
        m_since.restart();
    }

    qint64 m_baseKiB = 0;
    qint64 m_longestNs = 0;
    QElapsedTimer m_since;
    QTimer m_ticker;
};

struct Outcome
{
    bool done = false;
    bool success = false;
    QVariant response;
};

HttpClientEngine::IdCompletion into(Outcome &outcome)
{
    return [&outcome](const QVariant &, const QVariant &response, bool success) {
        outcome.done = true;
        outcome.success = success;
        outcome.response = response;
    };
}

void settle()
{
    platform::Dispatch::waitForGlobalQueues();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A 200 MB chunked body to an API call; with an argument, the main thread is busy that many
// milliseconds of every twice as many meanwhile (screens being built), so it reads the body late.
void BM_EndlessChunkedBody(benchmark::State &state)
{
    const int busyMs = int(state.range(0));
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [busyMs] {
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() < busyMs) {
        }
    });
    for (auto _ : state) {
        HttpResponse endless = HttpResponse::text({}, "application/json");
        endless.streamedBytes = qint64(200) << 20;
        endless.chunked = true;
        serverRoute("GET", QStringLiteral("/endless"), [endless](const HttpRequestRecord &) { return endless; });
        const qint64 before = serverBytesWritten();
        HttpClientEngine engine;
        Outcome outcome;
        Meter meter;
        engine.httpRequest(QStringLiteral("endless"), {}, {}, false, into(outcome));
        if (busyMs > 0)
            busy.start(2 * busyMs);
        meter.waitFor([&] { return outcome.done; }, 120000);
        busy.stop();
        meter.report(state);
        state.counters["read_MiB"] = double(serverBytesWritten() - before) / (1 << 20);
        state.counters["failed"] = outcome.done && !outcome.success;
    }
    settle();
}

// A body of a byte every 5 ms: the engine's clock moves a quarter of the wait for data after
// each byte, so the wait for data never runs out. When does the call end (0: not in 600 s)?
void BM_TricklingBody(benchmark::State &state)
{
    for (auto _ : state) {
        HttpResponse trickle = HttpResponse::text(QByteArray(1 << 20, ' '), "application/json");
        trickle.trickleMs = 5;
        serverRoute("GET", QStringLiteral("/trickle"), [trickle](const HttpRequestRecord &) { return trickle; });
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
        HttpClientEngine engine;
        Outcome outcome;
        qint64 received = 0;
        Meter meter;
        engine.httpRequest(QStringLiteral("trickle"), {}, {}, [&](qint64 done, qint64) { received = done; }, false,
                           into(outcome));
        const double step = HttpClientEngine::kRequestTimeout / 4;
        double elapsed = 0;
        while (!outcome.done && elapsed < 600) {
            const qint64 seen = received;
            if (!meter.waitFor([&] { return received > seen || outcome.done; }, 10000))
                break;
            platform::Clock::advance(step);
            elapsed += step;
            meter.waitFor([] { return false; }, 2);
        }
        meter.report(state);
        state.counters["ended_after_s"] = outcome.done ? elapsed : 0;
        platform::Clock::resume();
    }
    settle();
}

// Four replies of 10 MB each, 360,000 small objects apiece, at once.
void BM_ManySmallObjects(benchmark::State &state)
{
    QByteArray body = "{\"errCode\":0,\"list\":[";
    for (int i = 0; i < 360000; ++i)
        body += (i ? "," : "") + QByteArray("{\"i\":") + QByteArray::number(i) + ",\"n\":null}";
    body += "]}";
    for (auto _ : state) {
        serverRoute("GET", QStringLiteral("/many"),
                        [body](const HttpRequestRecord &) { return HttpResponse::text(body, "application/json"); });
        HttpClientEngine engine;
        Outcome outcomes[4];
        Meter meter;
        for (Outcome &outcome : outcomes)
            engine.httpRequest(QStringLiteral("many"), {}, {}, false, into(outcome));
        meter.waitFor([&] { return std::all_of(std::begin(outcomes), std::end(outcomes), [](const Outcome &o) { return o.done; }); },
                      120000);
        meter.report(state);
        state.counters["body_MiB"] = double(body.size()) / (1 << 20);
        state.counters["answered"] = int(std::count_if(std::begin(outcomes), std::end(outcomes),
                                                       [](const Outcome &o) { return o.success; }));
    }
    settle();
}

// A login refused with a 15 MB text, laid out in a wrapping label as the login screen's
// message shows it.
void BM_LongServerTextOnLogin(benchmark::State &state)
{
    const QString text(15 << 20, u'e');
    for (auto _ : state) {
        serverRoute("POST", QStringLiteral("/auth"), [text](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 3}, {QStringLiteral("errMsg"), text}});
        });
        HttpClientEngine engine;
        Outcome outcome;
        Meter meter;
        engine.postCredentialRequest(QStringLiteral("auth"), {{QStringLiteral("password"), QStringLiteral("p")}}, false,
                                     into(outcome));
        meter.waitFor([&] { return outcome.done; }, 120000);
        const NetworkAssistResponse read = NetworkAssistResponse::responseForReply(outcome.response, outcome.success);
        const QString shown = read.error() ? read.error()->message() : QString();
        QLabel message;
        message.setWordWrap(true);
        message.setText(shown);
        message.resize(335, message.heightForWidth(335));
        message.show();
        meter.waitFor([] { return false; }, 200);
        meter.report(state);
        state.counters["shown_chars"] = double(shown.size());
    }
    settle();
}

// A deflated body of 64 MB of zeros, answered with status 200.
void BM_DecompressionBomb(benchmark::State &state)
{
    const QByteArray bomb = qCompress("{\"errCode\":0,\"v\":\"" + QByteArray(qint64(64) << 20, '0') + "\"}", 9).mid(4);
    for (auto _ : state) {
        serverRoute("GET", QStringLiteral("/packed"), [bomb](const HttpRequestRecord &) {
            HttpResponse response = HttpResponse::text(bomb, "application/json");
            response.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
            return response;
        });
        HttpClientEngine engine;
        Outcome outcome;
        Meter meter;
        engine.httpRequest(QStringLiteral("packed"), {}, {}, false, into(outcome));
        meter.waitFor([&] { return outcome.done; }, 120000);
        meter.report(state);
        state.counters["counted_as_answer"] = outcome.success;
    }
    settle();
}

// A header section that never ends on the one transport, then an ordinary call: does it go out?
void BM_EndlessHeaderSection(benchmark::State &state)
{
    for (auto _ : state) {
        HttpResponse endless;
        endless.endlessHeaders = true;
        serverRoute("GET", QStringLiteral("/headers"), [endless](const HttpRequestRecord &) { return endless; });
        serverRoute("GET", QStringLiteral("/plain"), [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
        });
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
        auto engine = std::make_unique<HttpClientEngine>();
        engine->setMaxRequestConcurrentCount(1);
        Outcome stuck;
        Outcome next;
        Meter meter;
        const qint64 start = serverBytesWritten();
        engine->httpRequest(QStringLiteral("headers"), {}, {}, false, into(stuck));
        // What the flood gets to write in three seconds (the relay lets the server go at its bound).
        meter.waitFor([start] { return serverBytesWritten() - start > (qint64(64) << 20); }, 3000);
        state.counters["flood_MiB"] = double(serverBytesWritten() - start) / (1 << 20);
        platform::Clock::advance(platform::ReplyClock::kHeaderTimeout + 1);
        meter.waitFor([&] { return stuck.done; }, 10000);
        engine->httpRequest(QStringLiteral("plain"), {}, {}, false, into(next));
        meter.waitFor([&] { return next.done; }, 5000);
        platform::Clock::advance(HttpClientEngine::kRequestTimeout + 1); // a call left unsent ends here
        meter.waitFor([&] { return next.done; }, 5000);
        meter.report(state);
        state.counters["next_answered"] = next.done && next.success;
        platform::Clock::resume();
        // A transport whose network thread is still busy cannot be taken down cleanly.
        (void)engine.release();
    }
}

} // namespace

BENCHMARK(BM_EndlessChunkedBody)->Arg(0)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TricklingBody)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ManySmallObjects)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LongServerTextOnLogin)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecompressionBomb)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EndlessHeaderSection)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QThread serverThread;
    QObject anchor;
    const int result = bench_support::runBenchmarks(argc, argv, [&](const QString &) {
        serverThread.start();
        anchor.moveToThread(&serverThread);
        g_serverThreadAnchor = &anchor;
        const bool listening = onServer([] {
            g_server = new LoopbackHttpServer;
            return g_server->listen();
        });
        if (!listening)
            return false;
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(onServer([] { return g_server->url(QStringLiteral("/")); }), kBaseUrlSetting);
        defaults.setObject(onServer([] { return g_server->url(QStringLiteral("/f/")); }), kUploadBaseUrlSetting);
        return true;
    });
    // The server goes with the process; its sockets belong to a thread that has stopped.
    serverThread.quit();
    serverThread.wait();
    return result;
}
