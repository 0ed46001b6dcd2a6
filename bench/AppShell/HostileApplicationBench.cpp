// The whole application against a hostile server: launched, logged in, and its tabs walked
// while every answer the server gives is an attack (chunked and length-lying bodies, malformed
// and wrong-typed JSON, compression bombs, header sections that trickle or never end, redirect
// loops, trickling bodies, replies of many small values), and its message server meets each
// connection with an attack of its own (floods of pushes, of answers to no request and of
// answers whose text runs past the packet, garbage, lying lengths, a trickle, silence). The
// servers run in a process of their own, so that what is measured is the application's alone:
// its peak resident memory, its memory before the socket floods and after each, the longest
// time its main thread served no event, the log lines it wrote (in all and in its worst
// minute), the cores it used, the requests the HTTP server still holds open past the deadline
// of their kind when the walk ends, and the socket calls that heard nothing by theirs. Linux
// only (it reads /proc/self and forks the servers).
//
//   bench_hostile_application --benchmark_counters_tabular=true
//   PENDARI_HOSTILE_SECONDS=300 bench_hostile_application   # the walk's length (150 s by default)
//   PENDARI_HOSTILE_STDERR=1 ...   # the log on stderr too (otherwise only in its file)
//   PENDARI_HOSTILE_LOG=/tmp/walk.log ...   # that file kept (otherwise it goes with the home)
//
// Targets, on a 300 s walk: peak at most 450 MiB; 10 s after each flood within 50 MiB of the
// size as it began; no stall over 1 s; at most 1,000 log lines in any minute; nothing open past
// its deadline.

#include "HostileMeters.h"
#include "HostileSocketServer.h"

#include "support/BenchMain.h"
#include "support/LoopbackHttpServer.h"

#include "Account/Services/AccountManager.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Device/WebView.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

const QString kOpenRequestsPath = QStringLiteral("/__bench/open");

// ---- the hostile server, in its own process

QByteArray deflated(const QByteArray &data)
{
    return qCompress(data, 9).mid(4); // the zlib stream
}

// Every answer is the next attack in turn; the benchmark asks what is still open.
class HostileServer
{
public:
    explicit HostileServer(const HostileSocketServer *socket)
        : m_socket(socket), m_bomb(deflated("{\"errCode\":0,\"v\":\"" + QByteArray(qint64(64) << 20, '0') + "\"}"))
    {
        QByteArray values = "0";
        for (int i = 0; i < 300000; ++i)
            values += ",{\"a\":1}";
        m_manyValues = values;
        m_server.route("GET", kOpenRequestsPath, [this](const HttpRequestRecord &) { return openRequests(); });
        // Every other path answers with an attack.
        m_server.setFallback([this](const HttpRequestRecord &request) { return attack(request); });
    }

    bool listen() { return m_server.listen(); }
    quint16 port() const { return m_server.port(); }
    LoopbackHttpServer &server() { return m_server; }

    HttpResponse attack(const HttpRequestRecord &request)
    {
        const int n = m_count++;
        switch (n % 10) {
        case 0: { // a chunked body without end
            HttpResponse r = HttpResponse::text({}, "application/json");
            r.streamedBytes = qint64(256) << 20;
            r.chunked = true;
            return r;
        }
        case 1: { // announces a megabyte, sends a kilobyte and goes
            HttpResponse r = HttpResponse::text(QByteArray(1 << 20, ' '), "application/json");
            r.cutAfter = 1024;
            return r;
        }
        case 2: return HttpResponse::text("{\"errCode\":0,\"list\":[{\"a\":1},{\"a\":", "application/json");
        case 3:
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), QStringLiteral("zero")},
                                                  {QStringLiteral("list"), QStringLiteral("none")},
                                                  {QStringLiteral("userInfo"), QVariantList{1, 2, 3}},
                                                  {QStringLiteral("data"), 7},
                                                  {QStringLiteral("ids"), QVariantMap{{QStringLiteral("a"), 1}}}});
        case 4: {
            HttpResponse r = HttpResponse::text(m_bomb, "application/json");
            r.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
            return r;
        }
        case 5: { // a header line every 200 ms, without end
            HttpResponse r;
            r.endlessHeaders = true;
            r.trickleMs = 200;
            return r;
        }
        case 6: { // header lines as fast as they drain
            HttpResponse r;
            r.endlessHeaders = true;
            return r;
        }
        case 7: return HttpResponse::redirect(m_server.url(request.path), 302); // to itself
        case 8: { // a byte every 50 ms
            HttpResponse r = HttpResponse::text(QByteArray(1 << 20, ' '), "application/json");
            r.trickleMs = 50;
            return r;
        }
        default: return HttpResponse::text(m_manyValues, "application/json");
        }
    }

private:
    HttpResponse openRequests() const
    {
        QVariantList open;
        for (const LoopbackHttpServer::OpenRequest &request : m_server.openRequests())
            open << QVariantMap{{QStringLiteral("path"), request.path}, {QStringLiteral("ageMs"), request.ageMs}};
        return HttpResponse::json(QVariantMap{{QStringLiteral("open"), open},
                                              {QStringLiteral("requests"), qint64(m_server.requests().size())},
                                              {QStringLiteral("bytes"), m_server.bytesWritten()},
                                              {QStringLiteral("socket"), m_socket->stats()}});
    }

    const HostileSocketServer *m_socket;
    LoopbackHttpServer m_server;
    QByteArray m_bomb;
    QByteArray m_manyValues;
    int m_count = 0;
};

struct Ports
{
    quint16 http = 0;
    quint16 socket = 0;
};

// The child: serves until the parent ends it. The socket server's report lines go to the
// parent on a pipe of their own.
[[noreturn]] void serveHostile(int argc, char **argv, int portPipe, int reportPipe)
{
    QCoreApplication app(argc, argv);
    HostileSocketServer socket([reportPipe](const QByteArray &line) {
        const QByteArray out = line + '\n';
        if (write(reportPipe, out.constData(), size_t(out.size())) != out.size())
            return; // the parent stopped listening
    });
    HostileServer hostile(&socket);
    if (!hostile.listen() || !socket.listen())
        _exit(2);
    const Ports ports{hostile.port(), socket.port()};
    if (write(portPipe, &ports, sizeof ports) != sizeof ports)
        _exit(3);
    close(portPipe);
    app.exec();
    _exit(0);
}

// ---- measuring the application

quint16 g_serverPort = 0;
quint16 g_socketPort = 0;
int g_reportPipe = -1;

// Asked over a socket of its own, outside the application's transports.
QVariantMap askServer(const QString &path)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), g_serverPort);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write("GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    while (socket.waitForReadyRead(5000))
        reply += socket.readAll();
    reply += socket.readAll();
    const qsizetype body = reply.indexOf("\r\n\r\n");
    return body < 0 ? QVariantMap() : QJsonDocument::fromJson(reply.mid(body + 4)).object().toVariantMap();
}

// The deadline of a call of each kind, with a second of slack.
double deadlineFor(const QString &path)
{
    if (path.startsWith(QLatin1String("/f/dn1")))
        return HttpClientEngine::kDownloadDeadline + 1;
    if (path.startsWith(QLatin1String("/f/upfile")))
        return HttpClientEngine::kUploadDeadline + 1;
    return HttpClientEngine::kRequestDeadline + 1;
}

void logIn()
{
    const QVariantMap user{{QStringLiteral("userId"), 1001}, {QStringLiteral("userName"), QStringLiteral("walker")},
                           {QStringLiteral("nickName"), QStringLiteral("walker")}};
    const QVariantMap reply{{QStringLiteral("errCode"), 0},
                            {QStringLiteral("authCode"), QStringLiteral("00112233445566778899aabbccddeeff")},
                            {QStringLiteral("UserInfoHttp"), user}};
    platform::NotificationCenter::defaultCenter().post(DidReceivedUserLogResponseNote{reply, QStringLiteral("auth"), 0});
}

void BM_HostileApplication(benchmark::State &state)
{
    const int seconds = qEnvironmentVariableIsSet("PENDARI_HOSTILE_SECONDS")
                            ? qEnvironmentVariableIntValue("PENDARI_HOSTILE_SECONDS")
                            : 150;
    for (auto _ : state) {
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(g_serverPort);
        defaults.setObject(base + QStringLiteral("/"), kBaseUrlSetting);
        defaults.setObject(base + QStringLiteral("/f/"), kUploadBaseUrlSetting);
        defaults.setObject(base + QStringLiteral("/f/dn1"), kDownloadBaseUrlSetting);
        defaults.setObject(base + QStringLiteral("/web/"), kWebBaseUrlSetting);
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QString::number(g_socketPort), kSocketPortSetting);
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });

        // The log goes to its file, as on a device; on stderr as well only when asked.
        const QString logPath = qEnvironmentVariableIsSet("PENDARI_HOSTILE_LOG")
                                    ? qEnvironmentVariable("PENDARI_HOSTILE_LOG")
                                    : QDir(platform::Paths::home()).filePath(QStringLiteral("hostile.log"));
        QFile::remove(logPath);
        platform::Log::installFileSink(logPath);
        const int savedStderr = qEnvironmentVariableIsSet("PENDARI_HOSTILE_STDERR") ? -1 : dup(STDERR_FILENO);
        if (savedStderr >= 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            close(null);
        }

        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5"); // the peak counts from here
        const double cpuBefore = cpuSeconds();
        const qint64 walkStart = QDateTime::currentSecsSinceEpoch();
        QElapsedTimer wall;
        wall.start();
        StallMeter meter;
        FloodMemory floods(g_reportPipe);

        auto delegate = std::make_unique<AppDelegate>();
        platform::Application &application = platform::Application::sharedApplication();
        application.setDelegate(delegate.get());
        application.launch({});
        meter.serve(2000);
        logIn();
        meter.serve(1000);
        SocketProbe probe(KorvaneIMSocketHandle::kResponseTimeoutSeconds + 1);

        // The tabs, one after another, for the walk's length.
        int clicks = 0;
        while (wall.elapsed() < qint64(seconds) * 1000) {
            if (HomeMainViewController *tabs = delegate->homeTabBarViewController()) {
                const int count = int(tabs->viewControllers().size());
                if (count > 0)
                    tabs->setSelectedIndex(clicks++ % count);
            }
            meter.serve(1500);
        }
        const double stall = meter.longestMs();
        // Taken as the walk ends: asking the server below holds the main thread, where the
        // calls' deadlines are kept, so a call would seem to outlive its deadline meanwhile.
        const int socketCalls = probe.sent();
        const int socketCallsLate = probe.pastDeadline();
        const double socketSlowest = probe.slowestSeconds();
        const double elapsed = double(wall.elapsed()) / 1000;
        const double cpu = cpuSeconds() - cpuBefore;
        const qint64 peakKiB = statusKiB("VmHWM:");
        const qint64 endKiB = statusKiB("VmRSS:");

        const QVariantMap asked = askServer(kOpenRequestsPath);
        int pastDeadline = 0;
        qint64 oldestMs = 0;
        for (const QVariant &entry : asked.value(QStringLiteral("open")).toList()) {
            const QVariantMap open = entry.toMap();
            const qint64 age = open.value(QStringLiteral("ageMs")).toLongLong();
            oldestMs = std::max(oldestMs, age);
            if (double(age) / 1000 > deadlineFor(open.value(QStringLiteral("path")).toString()))
                ++pastDeadline;
        }

        state.counters["peak_MiB"] = double(peakKiB) / 1024;
        state.counters["stall_ms"] = stall;
        state.counters["open_past_deadline"] = pastDeadline;
        state.counters["open_at_end"] = double(asked.value(QStringLiteral("open")).toList().size());
        state.counters["oldest_open_s"] = double(oldestMs) / 1000;
        state.counters["requests"] = asked.value(QStringLiteral("requests")).toDouble();
        state.counters["served_MiB"] = asked.value(QStringLiteral("bytes")).toDouble() / (1 << 20);
        state.counters["cores"] = elapsed > 0 ? cpu / elapsed : 0;
        state.counters["tab_clicks"] = clicks;

        // The socket: memory around its floods, its calls' deadlines, what it was sent.
        state.counters["rss_before_floods_MiB"] = floods.beforeFirstMiB();
        state.counters["rss_after_floods_MiB"] = floods.afterMiB();
        state.counters["flood_growth_MiB"] = floods.growthMiB();
        const QHash<QByteArray, double> growth = floods.growthByFlood();
        for (auto it = growth.cbegin(); it != growth.cend(); ++it)
            state.counters[(it.key() + "_growth_MiB").toStdString()] = it.value();
        const QHash<QByteArray, double> served = floods.servedMiBByFlood();
        for (auto it = served.cbegin(); it != served.cend(); ++it)
            state.counters[(it.key() + "_MiB").toStdString()] = it.value();
        const QHash<QByteArray, int> met = floods.connectionsByAttack();
        double connections = 0;
        for (const int n : met)
            connections += n;
        state.counters["socket_connections"] = connections;
        state.counters["socket_attacks_met"] = double(met.size());
        state.counters["rss_end_MiB"] = double(endKiB) / 1024;
        state.counters["socket_calls"] = socketCalls;
        state.counters["socket_calls_past_deadline"] = socketCallsLate;
        state.counters["socket_slowest_call_s"] = socketSlowest;

        application.terminate();
        application.setDelegate(nullptr);
        delegate.reset();
        meter.serve(200);
        InternetReachability::setStatusOverride({});

        platform::Log::removeFileSink();
        if (savedStderr >= 0) {
            dup2(savedStderr, STDERR_FILENO);
            close(savedStderr);
        }
        const LogLines lines = countLogLines(logPath, walkStart);
        state.counters["log_lines"] = double(lines.total);
        state.counters["log_lines_per_min"] = elapsed > 0 ? double(lines.total) * 60 / elapsed : 0;
        state.counters["log_lines_worst_min"] = double(lines.worstMinute);
    }
}
BENCHMARK(BM_HostileApplication)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    int pipeEnds[2];
    int reportEnds[2];
    if (pipe(pipeEnds) != 0 || pipe(reportEnds) != 0)
        return 1;
    const pid_t server = fork();
    if (server < 0)
        return 1;
    if (server == 0) {
        close(pipeEnds[0]);
        close(reportEnds[0]);
        serveHostile(argc, argv, pipeEnds[1], reportEnds[1]);
    }
    close(pipeEnds[1]);
    close(reportEnds[1]);
    Ports ports;
    const bool heard = read(pipeEnds[0], &ports, sizeof ports) == sizeof ports;
    close(pipeEnds[0]);
    if (!heard || ports.http == 0 || ports.socket == 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        return 1;
    }
    g_serverPort = ports.http;
    g_socketPort = ports.socket;
    g_reportPipe = reportEnds[0];
    fcntl(g_reportPipe, F_SETFL, fcntl(g_reportPipe, F_GETFL) | O_NONBLOCK);
    // Secrets stay in memory and no real radio is reached, as in the tests.
    qputenv("PENDARI_SECURE_STORE", "memory");
    qputenv("PENDARI_BLUETOOTH", "simulated");
    // As the application's start: the web engine runs here as root only without its sandbox.
    platform::WebView::prepareProcessEnvironment();
    const int status = bench_support::runBenchmarks(argc, argv, [](const QString &) {
        QCoreApplication::setApplicationName(QStringLiteral("Pendari"));
        return true;
    });
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return status;
}
