// The whole application against a hostile server: launched, logged in, and its tabs walked
// while every answer the server gives is an attack, and its message server meets each
// connection with an attack of its own. The costliest attacks come one at a time, each followed
// by 30 s with only the lighter ones under way: HTTP answers that carry a 15 MB string in the
// fields the walk's screens keep, the same with 50 MB strings, replies that cost far more parsed
// than their bytes (a compression bomb, many small values, an object nested past the limit);
// floods of pushes of every module letter with random operations and bodies of up to 32 KB,
// the same with the application's answers never read, answers to no request, and answers whose
// text runs past the packet. The lighter ones go on all the time: chunked and length-lying
// bodies, malformed and wrong-typed JSON, header sections that trickle or never end, redirect
// loops, trickling bodies; garbage, lying lengths, a trickle and silence on the socket at the
// end. The servers run in a process of their own, so that what is measured is the
// application's alone: its peak resident memory; for each costly attack the size as it began,
// the most it reached and the size 30 s after it ended; the longest time its main thread served
// no event; the log lines it wrote (in all and in its worst minute); the cores it used; the
// requests the HTTP server still holds open past the deadline of their kind when the walk
// ends; and the socket calls that heard nothing by theirs. Linux only (it reads /proc/self and
// forks the servers).
//
//   bench_hostile_application --benchmark_counters_tabular=true
//   PENDARI_HOSTILE_SECONDS=300 bench_hostile_application   # the walk's length (300 s by default)
//   PENDARI_HOSTILE_STDERR=1 ...   # the log on stderr too (otherwise only in its file)
//   PENDARI_HOSTILE_LOG=/tmp/walk.log ...   # that file kept (otherwise it goes with the home)
//   PENDARI_HOSTILE_PROBE_TRIM=1 ...   # the allocator trimmed as each attack has settled, to
//       tell what it kept from what is live (the later attacks then start lower)
//   PENDARI_HOSTILE_HOLD=http-strings-15mb ...   # stopped (SIGSTOP) as that attack has settled,
//       for a debugger to find what holds its memory, or killed then under a heap profiler
//
// Targets, on a 300 s walk: peak at most 450 MiB; 30 s after each attack within 50 MiB of the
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
#include <QSet>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <optional>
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

// ---- the hostile servers, in their own process

QByteArray deflated(const QByteArray &data)
{
    return qCompress(data, 9).mid(4); // the zlib stream
}

// The answers that cost the most, each the whole of an attack's time; between them every answer
// is the next of the lighter attacks in turn.
enum class HeavyAnswers {
    None,
    Strings15, // a 15 MB string in a field a screen keeps: under the reply cap, so it is parsed
    Strings50, // the same with 50 MB, past the cap
    ParseBombs, // a compression bomb, a reply of many small values, an object nested past the limit
};

// Where the walk's paths keep what they read: the list of records each answers with (empty: the
// path answers one record, kept under "data" and at the top).
const QHash<QString, QByteArray> &listKeys()
{
    static const QHash<QString, QByteArray> keys{
        {QStringLiteral("/friend/queryFriendInfos"), "FriendSimpleInfo"},
        {QStringLiteral("/outing/reqOutingScrollList"), "scrolls"},
        {QStringLiteral("/outing/reqRecommandOuting"), "outingInfos"},
        {QStringLiteral("/outing/reqMyOutingBriefInfoList"), "outingBriefInfos"},
        {QStringLiteral("/getPopInfo"), "popInfos"},
        {QStringLiteral("/zteam/queryJoinedZTeamByUserId"), "zteamInfos"},
        {QStringLiteral("/getSensitiveWord"), "sensitiveWords"},
    };
    return keys;
}

// The fields the records' screens keep and show, the name a list is read by first.
const QList<QByteArray> &keptFields()
{
    static const QList<QByteArray> fields{"nickName", "outingName", "name", "description", "content", "signature",
                                          "remarkName", "title", "message", "target_url", "startAddress", "intro"};
    return fields;
}

// Every answer is an attack; the benchmark asks what is still open.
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
        m_deep = "{\"errCode\":0,\"data\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
        m_server.route("GET", kOpenRequestsPath, [this](const HttpRequestRecord &) { return openRequests(); });
        // Every other path answers with an attack.
        m_server.setFallback([this](const HttpRequestRecord &request) { return attack(request); });
    }

    bool listen() { return m_server.listen(); }
    quint16 port() const { return m_server.port(); }
    LoopbackHttpServer &server() { return m_server; }
    void setHeavy(HeavyAnswers heavy) { m_heavy = heavy; }
    // Told of the first request: the application has launched.
    void setFirstRequest(std::function<void()> first) { m_first = std::move(first); }

    HttpResponse attack(const HttpRequestRecord &request)
    {
        if (m_first)
            std::exchange(m_first, nullptr)();
        switch (m_heavy) {
        case HeavyAnswers::Strings15: return keptString(request.path, qint64(15) << 20);
        case HeavyAnswers::Strings50: return keptString(request.path, qint64(50) << 20);
        case HeavyAnswers::ParseBombs: return parseBomb();
        case HeavyAnswers::None: break;
        }
        return lightAttack(request);
    }

private:
    // A reply the path's screen reads, one of its kept fields a string of this size; each
    // answer of a path takes the next field and place in turn.
    HttpResponse keptString(const QString &path, qint64 size)
    {
        const int n = m_perPath[path]++;
        const QByteArray list = listKeys().value(path);
        const QByteArray field = keptFields().at((n / 3) % keptFields().size());
        const QByteArray big = '"' + QByteArray(size, 'x') + '"';
        const QByteArray ids = "\"id\":7,\"friendId\":1002,\"userId\":1002,\"outingId\":7,\"zteamId\":7,\"pic_id\":0";
        QByteArray body = "{\"errCode\":0,\"errMsg\":\"\",";
        switch (list.isEmpty() ? 1 + n % 2 : n % 3) {
        case 0:
            body += '"' + list + "\":[" + (list == "sensitiveWords" ? big : "{" + ids + ",\"" + field + "\":" + big + "}") + "]}";
            break;
        case 1: body += "\"data\":{" + ids + ",\"" + field + "\":" + big + "}}"; break;
        default: body += ids + ",\"" + field + "\":" + big + "}"; break;
        }
        return HttpResponse::text(body, "application/json");
    }

    HttpResponse parseBomb()
    {
        switch (m_bombs++ % 3) {
        case 0: {
            HttpResponse r = HttpResponse::text(m_bomb, "application/json");
            r.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
            return r;
        }
        case 1: return HttpResponse::text(m_manyValues, "application/json");
        default: return HttpResponse::text(m_deep, "application/json");
        }
    }

    HttpResponse lightAttack(const HttpRequestRecord &request)
    {
        switch (m_count++ % 8) {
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
        case 4: { // a header line every 200 ms, without end
            HttpResponse r;
            r.endlessHeaders = true;
            r.trickleMs = 200;
            return r;
        }
        case 5: { // header lines as fast as they drain
            HttpResponse r;
            r.endlessHeaders = true;
            return r;
        }
        case 6: return HttpResponse::redirect(m_server.url(request.path), 302); // to itself
        default: { // a byte every 50 ms
            HttpResponse r = HttpResponse::text(QByteArray(1 << 20, ' '), "application/json");
            r.trickleMs = 50;
            return r;
        }
        }
    }

    HttpResponse openRequests() const
    {
        QVariantList open;
        for (const LoopbackHttpServer::OpenRequest &request : m_server.openRequests())
            open << QVariantMap{{QStringLiteral("path"), request.path}, {QStringLiteral("ageMs"), request.ageMs}};
        QSet<QString> paths;
        for (const HttpRequestRecord &request : m_server.requests())
            paths.insert(request.path);
        return HttpResponse::json(QVariantMap{{QStringLiteral("open"), open},
                                              {QStringLiteral("requests"), qint64(m_server.requests().size())},
                                              {QStringLiteral("paths"), qint64(paths.size())},
                                              {QStringLiteral("bytes"), m_server.bytesWritten()},
                                              {QStringLiteral("socket"), m_socket->stats()}});
    }

    const HostileSocketServer *m_socket;
    LoopbackHttpServer m_server;
    QByteArray m_bomb;
    QByteArray m_manyValues;
    QByteArray m_deep;
    HeavyAnswers m_heavy = HeavyAnswers::None;
    QHash<QString, int> m_perPath;
    int m_count = 0;
    int m_bombs = 0;
    std::function<void()> m_first;
};

// The costliest attacks one at a time, each followed by a settling time with only the lighter
// attacks under way, so that the memory each leaves can be told: HTTP answers for a time, a
// socket flood for one connection. The socket attacks that make the application drop its
// connection come last, as each such drop doubles its wait before the next connection.
class AttackSchedule
{
public:
    static constexpr int kWarmUpMs = 20000;    // the walk opens each tab once
    // The walk's calls come slowly while the lighter attacks hold the queue: long enough for
    // several answers of each kind.
    static constexpr int kHttpAttackMs = 20000;
    // A little past the benchmark's own, so that its reading comes before the next attack.
    static constexpr int kSettleMs = AttackMemory::kSettleMs + 1000;

    struct Slot
    {
        QByteArray name;
        HeavyAnswers http = HeavyAnswers::None;
        std::optional<HostileSocketServer::Attack> socket;
    };

    AttackSchedule(HostileServer &http, HostileSocketServer &socket, HostileSocketServer::Report report)
        : m_http(http), m_socket(socket), m_report(std::move(report))
    {
        using Attack = HostileSocketServer::Attack;
        m_slots = {{"http-strings-15mb", HeavyAnswers::Strings15, {}},
                   {"push-flood", HeavyAnswers::None, Attack::PushFlood},
                   {"http-strings-50mb", HeavyAnswers::Strings50, {}},
                   {"unread-push-flood", HeavyAnswers::None, Attack::UnreadFlood},
                   {"http-parse-bombs", HeavyAnswers::ParseBombs, {}},
                   {"answer-flood", HeavyAnswers::None, Attack::AnswerFlood},
                   {"overrun-flood", HeavyAnswers::None, Attack::OverrunFlood}};
        m_http.setFirstRequest([this] { QTimer::singleShot(kWarmUpMs, &m_context, [this] { next(); }); });
        m_socket.setEnded([this](Attack attack, qint64 bytes) {
            if (m_waitingFor && *m_waitingFor == attack) {
                m_waitingFor.reset();
                ended(bytes);
            }
        });
    }

private:
    void next()
    {
        if (m_next >= m_slots.size()) {
            using Attack = HostileSocketServer::Attack;
            for (const Attack attack : {Attack::Garbage, Attack::BadLength, Attack::Trickle, Attack::Silence})
                m_socket.queueAttack(attack);
            return;
        }
        const Slot &slot = m_slots.at(m_next++);
        m_report("attack " + slot.name);
        if (slot.socket) {
            m_waitingFor = slot.socket;
            m_socket.queueAttack(*slot.socket);
            return;
        }
        m_http.setHeavy(slot.http);
        const qint64 before = m_http.server().bytesWritten();
        QTimer::singleShot(kHttpAttackMs, &m_context, [this, before] {
            m_http.setHeavy(HeavyAnswers::None);
            ended(m_http.server().bytesWritten() - before);
        });
    }

    void ended(qint64 bytes)
    {
        m_report("attacked " + m_slots.at(m_next - 1).name + ' ' + QByteArray::number(bytes));
        QTimer::singleShot(kSettleMs, &m_context, [this] { next(); });
    }

    HostileServer &m_http;
    HostileSocketServer &m_socket;
    HostileSocketServer::Report m_report;
    QObject m_context;
    QList<Slot> m_slots;
    int m_next = 0;
    std::optional<HostileSocketServer::Attack> m_waitingFor;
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
    const HostileSocketServer::Report report = [reportPipe](const QByteArray &line) {
        const QByteArray out = line + '\n';
        if (write(reportPipe, out.constData(), size_t(out.size())) != out.size())
            return; // the parent stopped listening
    };
    HostileSocketServer socket(report);
    HostileServer hostile(&socket);
    AttackSchedule schedule(hostile, socket, report);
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

// The most the walk runs past its length for the attack under way to be measured.
constexpr qint64 kOverrunMs = 120000;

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
                            : 300;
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
        AttackMemory memory(g_reportPipe);

        auto delegate = std::make_unique<AppDelegate>();
        platform::Application &application = platform::Application::sharedApplication();
        application.setDelegate(delegate.get());
        application.launch({});
        meter.serve(2000);
        logIn();
        meter.serve(1000);
        SocketProbe probe(KorvaneIMSocketHandle::kResponseTimeoutSeconds + 1);

        // The tabs, one after another, for the walk's length, and on until the attack under way
        // has settled and been measured.
        int clicks = 0;
        const qint64 lengthMs = qint64(seconds) * 1000;
        int logins = 0;
        QByteArray hold = qgetenv("PENDARI_HOSTILE_HOLD");
        while (wall.elapsed() < lengthMs || (memory.settling() && wall.elapsed() < lengthMs + kOverrunMs)) {
            // A push may log the user out (another device's login); the walk logs in again.
            if (!AccountManager::hasLoggedIn()) {
                ++logins;
                logIn();
                meter.serve(1000);
            }
            if (HomeMainViewController *tabs = delegate->homeTabBarViewController()) {
                const int count = int(tabs->viewControllers().size());
                if (count > 0)
                    tabs->setSelectedIndex(clicks++ % count);
            }
            meter.serve(1500);
            if (!hold.isEmpty()) {
                for (const auto &[name, attack] : memory.attacks()) {
                    if (name == hold && attack.settled) {
                        hold.clear(); // once: the walk goes on when the process is continued
                        raise(SIGSTOP);
                        break;
                    }
                }
            }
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
        state.counters["logins_again"] = logins;

        // Memory around each of the costliest attacks, and what each left.
        double worstLeft = 0;
        int measured = 0;
        for (const auto &[name, attack] : memory.attacks()) {
            if (!attack.settled)
                continue;
            ++measured;
            const std::string key = name.toStdString();
            state.counters[key + "_before_MiB"] = attack.beforeMiB;
            state.counters[key + "_peak_MiB"] = attack.peakMiB;
            state.counters[key + "_after_MiB"] = attack.afterMiB;
            state.counters[key + "_left_MiB"] = attack.afterMiB - attack.beforeMiB;
            state.counters[key + "_served_MiB"] = attack.servedMiB;
            state.counters[key + "_heap_left_MiB"] = attack.heapAfterMiB - attack.heapBeforeMiB;
            state.counters[key + "_file_left_MiB"] = attack.fileAfterMiB - attack.fileBeforeMiB;
            if (qEnvironmentVariableIsSet("PENDARI_HOSTILE_PROBE_TRIM"))
                state.counters[key + "_trimmable_MiB"] = attack.trimmableMiB;
            worstLeft = std::max(worstLeft, attack.afterMiB - attack.beforeMiB);
        }
        state.counters["attacks_measured"] = measured;
        state.counters["worst_left_MiB"] = worstLeft;
        state.counters["paths"] = asked.value(QStringLiteral("paths")).toDouble();
        const QHash<QByteArray, int> met = memory.connectionsByAttack();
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
