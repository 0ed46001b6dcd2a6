/*
 * Provides a base for tests that navigate on the real main map while speech, vibration,
 * reachability and routes are under the test's control. SetUp puts the speech recorder in place
 * before the map is built and replaces the engine's environment after it. A test then stores a
 * track or queues route answers, starts navigating and moves the user with fix(), which drains
 * before it returns, so the reactions can be checked straight away.
 */
#pragma once

#include "Map/Kit/MainMap/MainMapTestSupport.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Core/Setting/WebServiceSettings.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Device/SpeechSynthesizer.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>

// The main map in its tab over the loopback server, which also answers the route service;
// speech is recorded, the engine's vibration and reachability are the test's, and fixes are
// put anywhere by metres north and east of the fixture's origin.
class GuidanceTest : public main_map_testing::MainMapTest
{
protected:
    void SetUp() override
    {
        m_speech = std::make_shared<platform::RecordingSpeechBackend::Log>();
        // Installed before the base SetUp, so a synthesizer created while the map is built already
        // records. The factory holds its own share of the log, and every backend it makes writes
        // to the one that spoken() reads.
        platform::SpeechSynthesizer::setBackendFactory(
            [log = m_speech] { return std::make_unique<platform::RecordingSpeechBackend>(log); });
        MainMapTest::SetUp();
        WebServiceSettings::setMapSearchBaseUrl(server().url(QStringLiteral("/")));
        NavigationEnvironment environment = NavigationEnvironment::defaults();
        // Read at each call, so a test can change reachable in the middle of a navigation.
        environment.isInternetReachable = [this] { return reachable; };
        environment.playVibration = [this] { ++vibrations; };
        environment.showMessage = [](const QString &) -> QObject * { return nullptr; };
        environment.showMessageForDuration = [](const QString &, double) {};
        NavigationManager::sharedManager().setEnvironment(environment);
    }
    void TearDown() override
    {
        // The engine is shared, so a navigation still running is ended while the map of the base
        // fixture exists.
        if (NavigationManager::sharedManager().status() == 1)
            NavigationManager::sharedManager().stopNavigation();
        MainMapTest::TearDown();
        platform::SpeechSynthesizer::setBackendFactory({});
    }

    static platform::LocationCoordinate2D at(double north, double east = 0)
    {
        const platform::LocationCoordinate2D c = map_screen_testing::originPlus(north);
        // A degree of longitude shrinks with the cosine of the latitude. At latitude 60 it is
        // 111320 * 0.5 = 55660 m, so 100 m east adds about 0.0018 degrees.
        return {c.latitude, c.longitude + east / (111320.0 * std::cos(c.latitude * M_PI / 180.0))};
    }
    void fix(double north, double east = 0)
    {
        // Each fix is stamped 120 seconds after the one before, so times always rise however fast
        // the test runs.
        KRLocationService::sharedService().refrashFakeLocation(
            platform::Location(at(north, east), 100, 5, 5, 0, 1.5, t0.addSecs(seconds += 120)));
        drain();
    }
    // A stored track of straight segments north of the origin, points every 100 m.
    KorvaTrackInfoPtr storeTrack(const QList<std::pair<double, double>> &segments, const TrackPointDataList &marks = {})
    {
        QList<QList<TrackPointRecord>> lists;
        for (const auto &[from, to] : segments) {
            QList<TrackPointRecord> points;
            // The small tolerance keeps the last point when the steps add up to just over the end:
            // 0 to 300 gives four points, at 0, 100, 200 and 300.
            for (double m = from; m <= to + 0.01; m += 100)
                points << map_screen_testing::northOf(m, 100, 0);
            lists << points;
        }
        TrackSegmentList list;
        for (const auto &points : lists)
            list.append(TrackSegment(points.constData(), quint64(points.size())));
        auto info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("导航轨迹"));
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        const KorvaTrackDataPtr data = KorvaTrackData::create(list, marks, info);
        // Done before saving, so the stored info already carries the statistics of these points.
        data->updateTrackInfoWithDataStatistics();
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        return info;
    }
    static TrackPointDataPtr mark(const QString &name, double north)
    {
        auto point = std::make_shared<TrackPointData>();
        point->setName(name);
        const platform::LocationCoordinate2D c = at(north);
        point->setCoordinate(c.latitude, c.longitude);
        return point;
    }
    QStringList spoken() const
    {
        QStringList texts = m_speech->spoken;
        // A lone space is no announcement and would upset comparisons with the expected texts.
        texts.removeAll(QStringLiteral(" "));
        // Texts still waiting behind speech in progress count as said and follow in queue order.
        for (const auto &queued : TextSpeaker::sharedInstance().pendingList())
            texts << queued->text();
        return texts;
    }
    void push(platform::ViewController *screen)
    {
        screen_stack()->pushViewController(screen, false);
        drain();
    }
    platform::NavigationController *screen_stack() const { return screen->navigationController(); }
    // A route answer in the service's own system through the given points, one step each pair.
    static testing_support::HttpResponse routeReply(const QList<platform::LocationCoordinate2D> &points, int distance = 1000)
    {
        QStringList pieces;
        for (const auto &point : points) {
            const auto p = KRLocationConverter::wgs84ToGcj02({point.latitude, point.longitude});
            // Longitude goes first here, the reverse of the coordinate's own field order.
            pieces << QString::asprintf("%f,%f", p.longitude, p.latitude);
        }
        QVariantList steps;
        // Neighbouring points share an end: three points give the steps "a;b" and "b;c", and a
        // single point gives none.
        for (int i = 0; i + 1 < pieces.size(); ++i)
            steps << QVariantMap{{"polyline", pieces.mid(i, 2).join(';')}, {"instruction", QStringLiteral("第%1步").arg(i + 1)}};
        return testing_support::HttpResponse::json(QVariantMap{
            {"status", "1"},
            {"route", QVariantMap{{"origin", pieces.value(0)},
                                  {"destination", pieces.value(pieces.size() - 1)},
                                  {"paths", QVariantList{QVariantMap{{"distance", QString::number(distance)},
                                                                      {"duration", "600"},
                                                                      {"steps", steps}}}}}}});
    }
    void answerRoutes(QList<testing_support::HttpResponse> *queue)
    {
        // The queue is borrowed and must outlive the requests. Answers may be added later, and an
        // empty queue answers with a failure.
        server().route("GET", QStringLiteral("/v3/direction"), [queue](const testing_support::HttpRequestRecord &) {
            return queue->isEmpty() ? testing_support::HttpResponse::json(QVariantMap{{"status", "0"}, {"info", "none"}})
                                    : queue->takeFirst();
        });
    }

    bool reachable = true;
    int vibrations = 0;

private:
    std::shared_ptr<platform::RecordingSpeechBackend::Log> m_speech;
};
