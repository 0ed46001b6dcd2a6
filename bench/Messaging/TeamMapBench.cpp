// 1,000 member positions a second on the main map with one member's trail shown: the time of
// one second's work (positions taken in, the tick, the frame drawn) and the store writes.

#include "Account/Services/AccountManager.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Map/Services/Callbacks/KRMapViewDelegate.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Map/TeamMainMapModule.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimeZone>

namespace {

// Times one simulated second of a live team map: 1,000 member positions, one heartbeat note and
// one repaint. main logs in a user, freezes the clock and stores the team. The benchmark then
// loads that team into a module on a real map view, feeds every member one position, and locks and
// shows one member's trail before timing starts. Each timed iteration moves the clock by one
// second, so iterations and simulated seconds are the same number when the counters are worked
// out.
constexpr int kMembers = 1000;
constexpr qint64 kMe = 1001;
constexpr qint64 kTeam = 4242;
// Members take the ids 100000 to 100999, which keeps them clear of kMe.
constexpr qint64 kFirstMember = 100000;

class MarkerViews : public KRMapViewDelegate
{
public:
    TeamMainMapModule *module = nullptr;
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override
    {
        // The map gets its delegate before the module exists, because the module's constructor
        // needs the map. Until module is set, annotations get no view.
        return module ? module->viewForTeamAnnotation(annotation, mapView) : nullptr;
    }
};

void storeTeam()
{
    const auto contacts = ContactMananger::manager();
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = kTeam;
    // One more than the rows saved below, which leave out kMe.
    team->memberCount = kMembers + 1;
    contacts->saveTeamInfo(team, true);
    QList<KorvaIMBaseUserInfoPtr> members;
    for (int i = 0; i < kMembers; ++i) {
        auto member = std::make_shared<KorvaIMMemberInfo>();
        member->uid = kFirstMember + i;
        member->nickName = QStringLiteral("队员%1").arg(i);
        member->sharePosition = true;
        members.append(member);
    }
    contacts->saveMembers(members, kTeam, 0);
}

void BM_ThousandMemberPositionsASecondWithATrail(benchmark::State &state)
{
    platform::Window window;
    window.resize(375, 667);
    auto *map = new QXMapView(&window);
    map->setGeometry(0, 0, 375, 667);
    MarkerViews views;
    map->setDelegate(&views);
    window.makeKeyAndVisible();
    TeamMainMapModule module(nullptr, map);
    views.module = &module;
    module.loadingTeam(kTeam);
    map->setRegion({{30.0, 120.0}, {0.2, 0.2}}, false);
    // Everybody once, then one member's trail on the map.
    QDateTime now = platform::Clock::now();
    for (int i = 0; i < kMembers; ++i) {
        KorvaIMUserPosInfo p;
        p.userID = kFirstMember + i;
        // Lays the members out in a grid of 40 latitudes by 25 longitudes around the region's
        // centre. Member 85 has 85 % 40 = 5 and 85 / 40 = 2, so it stands at 29.94, 119.932.
        p.coordinate = {30.0 + (i % 40) * 0.004 - 0.08, 120.0 + (i / 40) * 0.006 - 0.08};
        p.timeStamp = now;
        module.handleUserPos(p, TeamMainMapModule::Source::Socket);
    }
    module.lockMember(kFirstMember, true);
    module.showMemberTrail(kFirstMember, false);
    // Handles what the set-up queued, so that the first timed iteration does not pay for it.
    QApplication::processEvents();
    int step = 0;
    const int writesBefore = module.positionWrites();
    for (auto _ : state) {
        platform::Clock::advance(1.0);
        now = platform::Clock::now();
        ++step;
        for (int i = 0; i < kMembers; ++i) {
            KorvaIMUserPosInfo p;
            p.userID = kFirstMember + i;
            // Every member moves north by 0.00001 degrees a step, so each position differs from
            // the last one. After 30 steps the shift is 0.0003, well below the grid's spacing of
            // 0.004.
            p.coordinate = {30.0 + (i % 40) * 0.004 - 0.08 + step * 0.00001, 120.0 + (i / 40) * 0.006 - 0.08};
            p.timeStamp = now;
            module.handleUserPos(p, TeamMainMapModule::Source::Socket);
        }
        // Posted after the whole batch, so the tick finds all of this second's positions taken in.
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote, nullptr);
        map->repaint(); // the frame
        QApplication::processEvents();
    }
    const double seconds = double(state.iterations());
    // kIsRate divides by the measured time, not the simulated time: 30,000 positions handled in
    // 0.6 s would show as 50,000 a second.
    state.counters["positions/s"] = benchmark::Counter(double(kMembers) * seconds, benchmark::Counter::kIsRate);
    state.counters["writes/tick"] = double(module.positionWrites() - writesBefore) / seconds;
    state.counters["history records"] =
        double(module.annotationForUser(kFirstMember)->userPosInfo->historyData.size() / 48);
}
// The fixed count gives the trailed member 31 positions on every machine, one from the set-up and
// 30 timed, so the history and write counters can be compared between runs.
BENCHMARK(BM_ThousandMemberPositionsASecondWithATrail)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks(argc, argv, [](const QString &) {
        auto me = std::make_shared<KorvaIMPositionUserInfo>();
        me->uid = kMe;
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(me);
        LocalFileManager::createUserDirectoryForUser(kMe);
        platform::Animation::setEnabled(false);
        // The clock stands still from here and moves only when the benchmark advances it, so the
        // timestamps are the same in every run.
        platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()));
        storeTeam();
        return true;
    });
}
