// The loaded team on the main map: markers from the store, the server's list, live and radio
// positions; the popup, the lock, trails and region fitting; the member list callout.
#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/View/KRMapView.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMTitledProfileButton.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Map/MemberListCalloutView.h"
#include "Teams/Screens/Map/TeamMainMapModule.h"
#include "Teams/Screens/Map/TeamMemberAnnotationView.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Teams/TeamsRoutes.h"
#include "Safety/Services/Traffic/TeamAprsPositionHandler.h"
#include "Tracks/Services/Model/TrackGeodesy.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>

#include <gtest/gtest.h>

using testing_support::TeamServerPosition;
using testing_support::waitUntil;

namespace {

// Now for all tests on the map. Position times are given relative to it, which makes ages and time
// ranges exact.
const QDateTime kMapNow = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
// South of the equator and west of Greenwich, where fitting must not lose the members.
constexpr double kMapAnnLat = -33.4500, kMapAnnLng = -70.6600;
// Bob is 0.01° north and 0.01° east of Ann, so the centre of both is -33.445, -70.655.
constexpr double kMapBobLat = -33.4400, kMapBobLng = -70.6500;

// The server's positions carry milliseconds, while those made by `mapPosition` carry a QDateTime.
qint64 mapMsAgo(double seconds)
{
    return kMapNow.toMSecsSinceEpoch() - qint64(seconds * 1000);
}

// The name is optional, because only some sources send one. The tests use it to see who may name a
// member and who may not.
KorvaIMUserPosInfo mapPosition(qint64 uid, double lat, double lng, const QDateTime &time, const QString &name = {})
{
    KorvaIMUserPosInfo p;
    p.userID = uid;
    p.coordinate = {lat, lng};
    p.timeStamp = time;
    p.nickName = name;
    return p;
}

// A history is a row of records of equal size without a header. The loop takes whole records only,
// so a rest shorter than one record is left out instead of being read past its end.
QList<TrackPointRecord> trailRecords(const QByteArray &history)
{
    QList<TrackPointRecord> records;
    for (qsizetype i = 0; i + TrackPointRecord::kSize <= history.size(); i += TrackPointRecord::kSize)
        records.append(TrackPointRecord::fromBytes(history.constData() + i));
    return records;
}

} // namespace

// Runs the main map with the real team module, with teams either on the test server
// (`sharingTeam`) or only in the store (`storedTeam`). Tests first call `openMainMap`, which fills
// `screen` and `module`, and then load a team. Time moves only when a test sets the clock,
// advances it or ticks.
class TeamMainMapTest : public TeamScreenTest
{
protected:
    void SetUp() override
    {
        // Installed before the base sets up and uninstalled after the base has torn down, so the
        // service is there for the whole life of the fixture.
        TeamBusinessService::install();
        TeamScreenTest::SetUp();
        platform::Clock::setNow(kMapNow);
        // These two settings are kept between runs. Without removing them a test would see what
        // another one saved, and not the defaults such as the range of 720.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(TeamMainMapModule::kDisplayMemberTimeRangeDefault);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(TeamMainMapModule::kIsShowMemberLocationTimeDefault);
    }
    void TearDown() override
    {
        // The handler is a singleton and outlives the fixture, so a team left loaded would still
        // be loaded in the next test.
        if (TeamBusinessHandler::sharedInstance().loadingTeamId() != 0)
            TeamBusinessHandler::sharedInstance().storeLoadingTeamId(0);
        TeamScreenTest::TearDown();
        TeamBusinessService::uninstall();
        platform::Clock::resume();
    }

    TrackMainViewController *openMainMap()
    {
        screen = new TrackMainViewController;
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        // Read after the push. The cast gives null when the screen has no module of this type, so
        // tests check it before use. The screen keeps the module; this is only a pointer to it.
        module = dynamic_cast<TeamMainMapModule *>(screen->teamModule().get());
        return screen;
    }
    KRMapView *map() const { return screen->mapView(); }

    // Ann (2002) leads, the app's user and Bob (3003) are members; Ann and Bob share.
    qint64 sharingTeam()
    {
        const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe, kThird});
        // Only these two share their location. The app's user is a member too but must not get a
        // marker.
        for (qint64 uid : {kPeer, kThird})
            teams().team(team)->member(uid)->shareLocation = true;
        // Ann's position is 60 seconds old and Bob's 120, so a position pushed with the present
        // time is newer than both.
        teams().setPosition(kPeer, TeamServerPosition{kMapAnnLat, kMapAnnLng, mapMsAgo(60)});
        teams().setPosition(kThird, TeamServerPosition{kMapBobLat, kMapBobLng, mapMsAgo(120)});
        storeJoinedTeam(team);
        return team;
    }
    // A stored team with stored members, without the server.
    qint64 storedTeam(qint64 teamId, const QList<std::pair<qint64, QString>> &members)
    {
        auto team = std::make_shared<KorvaIMTeamInfo>();
        team->teamID = teamId;
        team->teamName = QStringLiteral("队");
        // One more than the list, for the app's user, who isn't in it. One listed member gives 2
        // members, of whom 1 shares.
        team->memberCount = qint32(members.size()) + 1;
        team->shareLocationMemberNum = qint32(members.size());
        // The team is saved before its members, which are then stored under its id.
        ContactMananger::manager()->saveTeamInfo(team, true);
        for (const auto &[uid, name] : members) {
            auto member = std::make_shared<KorvaIMMemberInfo>();
            member->uid = uid;
            member->nickName = name;
            member->sharePosition = true;
            ContactMananger::manager()->saveMember(member, teamId, 0);
        }
        return teamId;
    }
    // Null both when the user has no annotation and when the map has no view for it, so callers
    // have to check the result before they use it.
    TeamMemberAnnotationView *viewOf(qint64 uid) const
    {
        const TeamMemberAnnotationPtr annotation = module->annotationForUser(uid);
        return annotation ? dynamic_cast<TeamMemberAnnotationView *>(map()->viewForAnnotation(annotation.get())) : nullptr;
    }
    // One tick is a second on the clock and one heartbeat. Ticks therefore make positions older as
    // well as drive what is counted by heartbeats.
    static void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            platform::Clock::advance(1.0);
            platform::NotificationCenter::defaultCenter().post(kHeartBeatNote, nullptr);
        }
    }
    static double metresBetween(const platform::LocationCoordinate2D &a, const platform::LocationCoordinate2D &b)
    {
        return trackgeo::distanceBetweenCoordinates(a.latitude, a.longitude, b.latitude, b.longitude);
    }
    // Posts the positions as the radio's receiver does, all in one note, and runs the events so
    // that the caller can check the result at once.
    void postRadio(const QList<KorvaIMUserPosInfo> &positions)
    {
        platform::NotificationCenter::defaultCenter().post(MemberPosTransmitFormAprsNote{positions});
        QApplication::processEvents();
    }

    // Both are null until `openMainMap` has run.
    TrackMainViewController *screen = nullptr;
    TeamMainMapModule *module = nullptr;
};

TEST_F(TeamMainMapTest, TheTeamButtonIsPlacedFirstAndOpensTheChoiceOrThePanel)
{
    // Held by the handlers, which outlive the test until the next start-up installs its own.
    auto choices = std::make_shared<int>(0);
    auto panel = std::make_shared<std::optional<TeamsRoutes::TeamLoadPanelOptions>>();
    TeamsRoutes::shared().openTeamLoadList.install([choices](platform::ViewController *) { ++*choices; });
    TeamsRoutes::shared().showTeamLoadPanel.install(
        [panel](platform::ViewController *, const TeamsRoutes::TeamLoadPanelOptions &options) { *panel = options; });
    openMainMap();
    ASSERT_TRUE(module) << "the start-up routes make the module";
    TeamLoadItem *item = screen->teamLoadItem();
    ASSERT_TRUE(item);
    // `value(0)` gives null for an empty list, so a missing tool fails the check instead of
    // reading past the end.
    EXPECT_EQ(map()->rightToolItems().value(0), item) << "first among the right-hand tools";

    item->click();
    EXPECT_EQ(*choices, 1) << "no team loaded: the choice";
    EXPECT_FALSE(item->isSelected());

    const qint64 team = storedTeam(77, {{kPeer, QStringLiteral("Ann")}});
    // Loaded in the module directly, without the handler, which is enough for the button's state
    // and for the panel's options.
    module->loadingTeam(team);
    EXPECT_TRUE(item->isSelected());
    item->click();
    ASSERT_TRUE(*panel);
    EXPECT_EQ((*panel)->teamId, team);
    EXPECT_TRUE((*panel)->isShowMemberName);
    // The default range, since the set-up removed the stored one.
    EXPECT_EQ((*panel)->displayMemberTimeRange, 720);
    // Id 0 stands for no team, and loading it unloads the present one.
    module->loadingTeam(0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(TeamMainMapTest, TwoSharingMembersSeenByAThirdFollowedLockedAndTrailed)
{
    openMainMap();
    ASSERT_TRUE(module);
    const qint64 team = sharingTeam();
    // Goes through the handler, as in the app, so that members and positions are fetched from the
    // server instead of being given to the module.
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);
    // Members from the server, then their positions from the server's list.
    ASSERT_TRUE(waitUntil([&] { return module->annotationForUser(kPeer) && module->isOnMap(module->annotationForUser(kPeer))
                                       && module->isOnMap(module->annotationForUser(kThird)); }));
    EXPECT_EQ(module->teamMemberArr().size(), 2) << "every member but the user himself";
    EXPECT_FALSE(module->annotationForUser(kMe));

    // Fitted around both, south and west of 0°, 0°.
    ASSERT_TRUE(waitUntil([&] { return std::abs(map()->region().center.latitude - (kMapAnnLat + kMapBobLat) / 2) < 1e-3; }));
    EXPECT_NEAR(map()->region().center.longitude, (kMapAnnLng + kMapBobLng) / 2, 1e-3);
    // The points are 0.01° apart and the fitted span is twice that, 0.02°. The lower bound leaves
    // the map room to adapt the region to its own shape.
    EXPECT_GE(map()->region().span.latitudeDelta, 0.015);

    // Ann's marker opens her popup with her figures.
    TeamMemberAnnotationView *ann = viewOf(kPeer);
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->shownTitle(), QStringLiteral("Ann"));
    ann->imageButton()->click();
    MemberPopupView *popup = module->memberPopupView();
    ASSERT_TRUE(popup && popup->isShown());
    EXPECT_EQ(popup->userPosInfo().userID, kPeer);
    EXPECT_TRUE(popup->nameLb()->text().contains(QStringLiteral("Ann")));
    EXPECT_FALSE(popup->coordinateLb()->text().isEmpty());
    testing_support::renderToPng(*window, QStringLiteral("TeamMap/main_map_member_popup"));

    // A live position moves her marker in place and starts her history.
    const TeamMemberAnnotationPtr annMarker = module->annotationForUser(kPeer);
    // About 111 m north and 60 seconds newer than her first position. The wait below looks for
    // half of that step, so that the old value can't pass.
    teams().pushMemberPosition(team, kPeer, TeamServerPosition{kMapAnnLat + 0.001, kMapAnnLng, mapMsAgo(0)});
    ASSERT_TRUE(waitUntil([&] { return annMarker->userPosInfo->coordinate.latitude > kMapAnnLat + 0.0005; }));
    // Compared as pointers: the popup, the view and the trail all refer to this annotation, so a
    // move must not replace it.
    EXPECT_EQ(module->annotationForUser(kPeer), annMarker) << "the same marker";
    // The position from the server's list and the live one.
    EXPECT_EQ(trailRecords(annMarker->userPosInfo->historyData).size(), 2);
    EXPECT_EQ(popup->userPosInfo().coordinate.latitude, annMarker->userPosInfo->coordinate.latitude)
        << "the open popup follows";

    // Locked: the map centres on her and follows her.
    popup->mapLockBtn()->click();
    QApplication::processEvents();
    EXPECT_TRUE(annMarker->isLocked());
    EXPECT_EQ(ann->imageForState(MarkPointAnnotationView::Normal).cacheKey(),
              TeamMemberAnnotationView::memberPositionImage(true).cacheKey());
    EXPECT_LT(metresBetween(map()->centerCoordinate(), annMarker->coordinate()), 1.0);
    // The clock is moved along with the position's time, so that the position is 5 seconds newer
    // than the last and not ahead of now.
    platform::Clock::advance(5);
    teams().pushMemberPosition(team, kPeer, TeamServerPosition{kMapAnnLat + 0.002, kMapAnnLng, kMapNow.toMSecsSinceEpoch() + 5000});
    // Both conditions are needed: the map is already centred on her old position, so the distance
    // alone would be met before the new one arrives.
    ASSERT_TRUE(waitUntil([&] { return metresBetween(map()->centerCoordinate(), annMarker->coordinate()) < 1.0
                                       && annMarker->userPosInfo->coordinate.latitude > kMapAnnLat + 0.0015; }));
    // The centre at her position of +0.002. It is the place the map has to come back to further
    // down.
    const platform::LocationCoordinate2D followed = map()->centerCoordinate();

    // Panned 5 m away: still following; 50 m away: ten ticks alone, then back.
    map()->setCenterCoordinate({followed.latitude + 5 / 111320.0, followed.longitude}, false);
    QApplication::processEvents();
    // Zero means no countdown has begun: so small a pan doesn't count as leaving her.
    EXPECT_EQ(module->teamTimeCount(), 0);
    map()->setCenterCoordinate({followed.latitude + 50 / 111320.0, followed.longitude}, false);
    ASSERT_TRUE(waitUntil([&] { return module->teamTimeCount() == 10; }));
    // Read back from the map, so the later checks compare with where the map really is and not
    // with what was asked for.
    const platform::LocationCoordinate2D panned = map()->centerCoordinate();
    teams().pushMemberPosition(team, kPeer, TeamServerPosition{kMapAnnLat + 0.003, kMapAnnLng, kMapNow.toMSecsSinceEpoch() + 9000});
    // Waiting for her marker to move first shows that the position did arrive, so the still map is
    // a choice and not a delay.
    ASSERT_TRUE(waitUntil([&] { return annMarker->userPosInfo->coordinate.latitude > kMapAnnLat + 0.0025; }));
    EXPECT_LT(metresBetween(map()->centerCoordinate(), panned), 1.0) << "the map is left alone";
    // Nine of the ten ticks must change nothing; the tenth ends the countdown.
    tick(9);
    EXPECT_LT(metresBetween(map()->centerCoordinate(), panned), 1.0);
    tick(1);
    // `followed` belongs to +0.002 although her marker is already at +0.003, about 111 m further
    // north.
    EXPECT_LT(metresBetween(map()->centerCoordinate(), followed), 1.0) << "back where it last followed her";

    // Her trail: the local history first, then the server's in time order, replacing it.
    teams().setTrail(kPeer, {TeamServerPosition{-33.4440, -70.6570, mapMsAgo(300)},
                             TeamServerPosition{-33.4500, -70.6630, mapMsAgo(600)},
                             TeamServerPosition{-33.4460, -70.6620, mapMsAgo(450)}});
    ann->imageButton()->click();
    ASSERT_TRUE(popup->isShown());
    popup->tailShowBtn()->click();
    EXPECT_EQ(module->memberTailUserId(), kPeer);
    ASSERT_TRUE(module->memberTailLine());
    // Four records: the one from the server's list and the three live ones at +0.001, +0.002 and
    // +0.003. The line is there at once, before the server has answered.
    EXPECT_EQ(module->memberTailLine()->pointCount(), 4) << "the local history";
    // The wait ends on 3 points, which tells the server's trail from the 4 of the local history.
    ASSERT_TRUE(waitUntil([&] { return module->memberTailLine() && module->memberTailLine()->pointCount() == 3; }));
    const QList<TrackPointRecord> trail = trailRecords(annMarker->userPosInfo->historyData);
    ASSERT_EQ(trail.size(), 3) << "the server's trail replaced the local history";
    EXPECT_DOUBLE_EQ(trail.at(0).latitude, -33.4500);
    EXPECT_DOUBLE_EQ(trail.at(1).latitude, -33.4460);
    EXPECT_DOUBLE_EQ(trail.at(2).latitude, -33.4440);
    EXPECT_TRUE(map()->overlays().contains(module->memberTailLine()));

    // A late trail of Bob replaces his history, not Ann's line.
    const std::shared_ptr<TrackPolyline> annLine = module->memberTailLine();
    // Calls the module's handler for a trail answer directly, as if Bob's had come after the user
    // turned to Ann. The last argument tells whose trail it is.
    module->assistObjectGetMemberTailSuccess(nullptr,
                                             {QVariantMap{{QStringLiteral("userId"), kThird},
                                                          {QStringLiteral("posInfo"), QVariantMap{{QStringLiteral("latitude"), -33.1},
                                                                                                  {QStringLiteral("longtitude"), -70.1},
                                                                                                  {QStringLiteral("time"), mapMsAgo(10)}}}},
                                              QVariantMap{{QStringLiteral("userId"), kThird},
                                                          {QStringLiteral("posInfo"), QVariantMap{{QStringLiteral("latitude"), -33.2},
                                                                                                  {QStringLiteral("longtitude"), -70.2},
                                                                                                  {QStringLiteral("time"), mapMsAgo(5)}}}}},
                                             kThird);
    EXPECT_EQ(module->memberTailLine(), annLine);
    // Two and not three: the answer's points take the place of the position he already had.
    EXPECT_EQ(trailRecords(module->annotationForUser(kThird)->userPosInfo->historyData).size(), 2);
    // The overlay drawings are made off the main thread.
    platform::Dispatch::waitForGlobalQueues(2000);
    QApplication::processEvents();
    testing_support::renderToPng(*window, QStringLiteral("TeamMap/main_map_members_trail"));

    // Hidden: the line goes at once.
    ann->imageButton()->click();
    // The same button shows and hides the trail. It hides it here because Ann is the member being
    // trailed.
    popup->tailShowBtn()->click();
    EXPECT_EQ(module->memberTailUserId(), 0);
    EXPECT_FALSE(map()->overlays().contains(annLine));
}

// The trailed member's line grows by the points of new fixes and is the line his whole
// history makes; when the history drops its oldest records the line is made again from it.
TEST_F(TeamMainMapTest, ATrailedMembersLineGrowsWithHisFixesAndFollowsHisHistory)
{
    openMainMap();
    // A team known only to the store, so that no trail from the server replaces the local history
    // during the test.
    const qint64 team = storedTeam(89, {{kPeer, QStringLiteral("Ann")}});
    module->loadingTeam(team);
    using Source = TeamMainMapModule::Source;
    int second = 0;
    // Each call gives a position one second later and 0.001° further north. The time has to grow,
    // because a position with the same time as the last one is ignored.
    auto fix = [&] {
        ++second;
        platform::Clock::advance(1);
        module->handleUserPos(mapPosition(kPeer, 30.0 + second * 0.001, 120.0, platform::Clock::now()), Source::Socket);
    };
    for (int i = 0; i < 3; ++i)
        fix();
    // Three fixes before the trail is shown, so the first line is made from a history and not from
    // single points.
    module->showMemberTrail(kPeer, false);
    ASSERT_TRUE(module->memberTailLine());
    EXPECT_EQ(module->memberTailLine()->pointCount(), 3);
    // Builds the expected line from the stored records, with the same conversion to the map's
    // coordinates as the line, so the points can be compared exactly.
    const auto wholeHistoryLine = [&] {
        std::vector<platform::MapPoint> points;
        for (const TrackPointRecord &record : trailRecords(module->annotationForUser(kPeer)->userPosInfo->historyData))
            points.push_back(platform::MapPointForCoordinate(
                module->getMapLocationWithCoordinate({record.latitude, record.longitude})));
        return points;
    };
    for (int i = 0; i < 2; ++i) {
        // Holding the old line keeps its address from being used again, so the check that it has
        // left the map can't be fooled by a new line in the same place.
        const std::shared_ptr<TrackPolyline> before = module->memberTailLine();
        fix();
        ASSERT_TRUE(module->memberTailLine());
        // Whether a line grew by one point or was made again, it has to equal the one the whole
        // history gives.
        EXPECT_EQ(module->memberTailLine()->points(), wholeHistoryLine()) << "after fix " << second;
        EXPECT_TRUE(map()->overlays().contains(module->memberTailLine()));
        EXPECT_FALSE(map()->overlays().contains(before)) << "the line before the fix has gone";
    }

    // 500 records, then the 501st drops the oldest 50: the line is made from what is left.
    const TeamMemberAnnotationPtr ann = module->annotationForUser(kPeer);
    // Filled through `fix` and not by setting the bytes, so the line has grown along with each
    // record up to the limit.
    while (trailRecords(ann->userPosInfo->historyData).size() < 500)
        fix();
    EXPECT_EQ(module->memberTailLine()->pointCount(), 500);
    fix();
    // 500 records and one new one, less the oldest 50, leave 451.
    EXPECT_EQ(module->memberTailLine()->pointCount(), 451);
    EXPECT_EQ(module->memberTailLine()->points(), wholeHistoryLine());
    // One more fix after the cut: growing has to go on from the shortened line.
    fix();
    EXPECT_EQ(module->memberTailLine()->points(), wholeHistoryLine());
}

TEST_F(TeamMainMapTest, PositionsAreJudgedStoredOnceATickAndCountedByMembers)
{
    openMainMap();
    const qint64 team = storedTeam(88, {{kPeer, QStringLiteral("Ann")}});
    module->loadingTeam(team);
    const TeamMemberAnnotationPtr ann = module->annotationForUser(kPeer);
    ASSERT_TRUE(ann);
    EXPECT_FALSE(module->isOnMap(ann)) << "no position yet";

    using Source = TeamMainMapModule::Source;
    // The member exists from the store, and the first position is what puts the marker on the map.
    module->handleUserPos(mapPosition(kPeer, 30.1, 120.1, kMapNow), Source::Socket);
    EXPECT_TRUE(module->isOnMap(ann));
    module->handleUserPos(mapPosition(kPeer, 30.2, 120.2, kMapNow), Source::Socket);
    EXPECT_DOUBLE_EQ(ann->userPosInfo->coordinate.latitude, 30.1) << "the same time changes nothing";
    module->handleUserPos(mapPosition(kPeer, 30.3, 120.3, kMapNow.addSecs(1)), Source::Socket);
    module->handleUserPos(mapPosition(kPeer, 30.4, 120.4, kMapNow.addSecs(2)), Source::Socket);
    // The positions at 30.1, 30.3 and 30.4; the one with the repeated time left no record.
    EXPECT_EQ(trailRecords(ann->userPosInfo->historyData).size(), 3);
    // Positions are written to the store at the tick and not as they come, so three in a row must
    // not have caused a write yet.
    EXPECT_EQ(module->positionWrites(), 0) << "not written within the tick";
    tick();
    EXPECT_EQ(module->positionWrites(), 1) << "one write for the burst";
    // The one write has the whole history of the burst, not just the last position.
    EXPECT_EQ(ContactMananger::manager()->userPosInfoWithUserId(kPeer)->historyData.size(), 3 * TrackPointRecord::kSize);

    // The history keeps 500 records; the 501st drops the oldest 50.
    QByteArray full;
    // Copies of one record are enough here, because only the number of records matters. 499 are
    // set directly and the next position makes 500.
    for (int i = 0; i < 499; ++i)
        full += ann->userPosInfo->historyData.left(TrackPointRecord::kSize);
    ann->userPosInfo->historyData = full;
    module->handleUserPos(mapPosition(kPeer, 30.5, 120.5, kMapNow.addSecs(3)), Source::Socket);
    EXPECT_EQ(trailRecords(ann->userPosInfo->historyData).size(), 500);
    module->handleUserPos(mapPosition(kPeer, 30.6, 120.6, kMapNow.addSecs(4)), Source::Socket);
    // 500 + 1 - 50 = 451.
    EXPECT_EQ(trailRecords(ann->userPosInfo->historyData).size(), 451);

    // A new member pushed by the server is counted once; his next positions count nothing.
    module->handleUserPos(mapPosition(4004, 30.7, 120.7, kMapNow, QStringLiteral("Cid")), Source::Socket);
    module->handleUserPos(mapPosition(4004, 30.8, 120.8, kMapNow.addSecs(1), QStringLiteral("Cid")), Source::Socket);
    const KorvaIMTeamInfoPtr stored = ContactMananger::manager()->teamInfoByteamId(team);
    // `storedTeam` began with 2 members, of whom 1 shares. One new member makes 3 and 2; counting
    // each position would make 4 and 3.
    EXPECT_EQ(stored->memberCount, 3);
    EXPECT_EQ(stored->shareLocationMemberNum, 2);
    ASSERT_TRUE(ContactMananger::manager()->memberInfoOfID(4004, team, 0));

    // The server's list neither marks sharing nor renames; the user's own position is ignored.
    ann->memberInfo->memberCard = QStringLiteral("安");
    // The position is newer, so it isn't skipped for its time: the name in it has to be ignored
    // because of its source.
    module->handleUserPos(mapPosition(kPeer, 30.9, 120.9, kMapNow.addSecs(10), QStringLiteral("other")), Source::Server);
    EXPECT_EQ(ann->memberInfo->memberCard, QStringLiteral("安"));
    // The user himself gets no marker, even from the source that adds new members.
    module->handleUserPos(mapPosition(kMe, 31, 121, kMapNow.addSecs(10), QStringLiteral("我")), Source::Socket);
    EXPECT_FALSE(module->annotationForUser(kMe));
}

TEST_F(TeamMainMapTest, RadioMovesMarkersButMakesMembersOnlyInTheTemporaryTeam)
{
    openMainMap();
    const qint64 team = storedTeam(99, {{kThird, QStringLiteral("Bob")}});
    // The handler and the module each keep the loaded team, so both are set to the same one before
    // the radio speaks.
    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(team);
    module->loadingTeam(team);
    const auto countsBefore = ContactMananger::manager()->teamInfoByteamId(team);

    // A stranger, a member under a false name, and a position with latitude 0, all in one note, so
    // that one entry can't stop the others from being judged.
    postRadio({mapPosition(5005, 30.1, 120.1, kMapNow, QStringLiteral("电台")), mapPosition(kThird, 30.2, 120.2, kMapNow, QStringLiteral("假名")),
               mapPosition(6006, 0, 120.3, kMapNow, QStringLiteral("零"))});
    EXPECT_FALSE(module->annotationForUser(5005)) << "a stranger on the radio joins no real team";
    EXPECT_FALSE(ContactMananger::manager()->memberInfoOfID(5005, team, 0));
    const TeamMemberAnnotationPtr bob = module->annotationForUser(kThird);
    ASSERT_TRUE(bob && bob->userPosInfo);
    // The radio's position is taken for a known member, while the name that came with it isn't.
    EXPECT_DOUBLE_EQ(bob->userPosInfo->coordinate.latitude, 30.2) << "a member's marker moves";
    EXPECT_TRUE(module->isOnMap(bob));
    EXPECT_EQ(bob->displayName(), QStringLiteral("Bob")) << "the radio renames nobody";
    const auto countsAfter = ContactMananger::manager()->teamInfoByteamId(team);
    EXPECT_EQ(countsAfter->memberCount, countsBefore->memberCount);
    EXPECT_EQ(countsAfter->shareLocationMemberNum, countsBefore->shareLocationMemberNum);

    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(TemporaryTeamId);
    module->loadingTeam(TemporaryTeamId);
    // The same stranger with the same position as before. The only difference is the team loaded,
    // so that is what lets him in.
    postRadio({mapPosition(5005, 30.1, 120.1, kMapNow, QStringLiteral("电台"))});
    const TeamMemberAnnotationPtr radio = module->annotationForUser(5005);
    ASSERT_TRUE(radio) << "the temporary team's members come from the radio";
    EXPECT_TRUE(module->isOnMap(radio));
    EXPECT_EQ(radio->displayName(), QStringLiteral("电台"));
    EXPECT_TRUE(ContactMananger::manager()->memberInfoOfID(5005, TemporaryTeamId, 0));
}

TEST_F(TeamMainMapTest, DisplayTestTimeRangeAndOptions)
{
    openMainMap();
    const qint64 team = storedTeam(55, {{kPeer, QStringLiteral("Ann")}, {kThird, QStringLiteral("Bob")}});
    module->loadingTeam(team);
    // A region from 30.0 to 30.3 that holds both positions, so the map has a view for Ann's marker
    // when it is asked for one below.
    map()->setRegion({{30.15, 120.15}, {0.3, 0.3}}, false);
    using Source = TeamMainMapModule::Source;
    // One minute inside a range of 24 hours, and Bob exactly at it. The limit itself is already
    // out.
    module->handleUserPos(mapPosition(kPeer, 30.1, 120.1, kMapNow.addSecs(-(23 * 3600 + 59 * 60))), Source::Socket);
    module->handleUserPos(mapPosition(kThird, 30.2, 120.2, kMapNow.addSecs(-24 * 3600)), Source::Socket);
    const TeamMemberAnnotationPtr ann = module->annotationForUser(kPeer), bob = module->annotationForUser(kThird);

    // The values are name shown, age shown and a range of 24 hours. The note has to change the map
    // and also save the last two, which are read back below.
    platform::NotificationCenter::defaultCenter().post(TeamLoadSettingChangeNote{true, true, 24});
    QApplication::processEvents();
    EXPECT_TRUE(module->isOnMap(ann)) << "23 h 59 min old";
    EXPECT_FALSE(module->isOnMap(bob)) << "24 h old";
    EXPECT_EQ(TeamMainMapModule::readDisplayMemberTimeRange(), 24);
    EXPECT_TRUE(TeamMainMapModule::readIsShowMemberLocationTime());
    TeamMemberAnnotationView *view = viewOf(kPeer);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shownTitle(), QStringLiteral("Ann"));
    EXPECT_FALSE(view->shownSubtitle().isEmpty()) << "the age under the name";

    // The ages are refreshed every 61 ticks, in place; who fell out of the range goes then.
    tick(60);
    EXPECT_TRUE(module->isOnMap(ann)) << "24 h old by now, but not refreshed yet";
    // The same view as before: an option or a tick must not make the marker anew.
    EXPECT_EQ(viewOf(kPeer), view);
    tick(1);
    EXPECT_FALSE(module->isOnMap(ann));
    // Undoes the 61 seconds of the ticks, so that the ages are as at the start again.
    platform::Clock::setNow(kMapNow);

    // A marker made by a sharing switch has no position: never at 0°, 0°, even without a range.
    module->applyLoadSetting(true, false, 0);
    EXPECT_TRUE(module->isOnMap(bob));
    TeamPersonalSetting setting;
    setting.teamId = team;
    setting.userId = 4004;
    setting.isShareLocation = true;
    auto cid = std::make_shared<KorvaIMMemberInfo>();
    cid->uid = 4004;
    cid->nickName = QStringLiteral("Cid");
    // Stored as a member but without any position, so the annotation made by the switch has none
    // to show.
    ContactMananger::manager()->saveMember(cid, team, 0);
    auto storedTeam = ContactMananger::manager()->teamInfoByteamId(team);
    platform::NotificationCenter::defaultCenter().post(TeamMemberPersonalSettingChangeNote{storedTeam, setting});
    // The handling of the note isn't finished when the post returns, so the tests wait for its
    // effect.
    ASSERT_TRUE(waitUntil([&] { return bool(module->annotationForUser(4004)); }));
    EXPECT_FALSE(module->isOnMap(module->annotationForUser(4004)));

    // Leaving members lose their markers and trails but stay listed.
    module->applyLoadSetting(true, false, 0);
    // Ann has to be on the map here, or her leaving would prove nothing.
    ASSERT_TRUE(module->isOnMap(ann));
    module->showMemberTrail(kPeer, false);
    EXPECT_EQ(module->memberTailUserId(), kPeer);
    platform::NotificationCenter::defaultCenter().post(TeamMemberQuitNote{storedTeam, team, {kPeer}});
    ASSERT_TRUE(waitUntil([&] { return !module->isOnMap(ann); }));
    EXPECT_EQ(module->annotationForUser(kPeer), ann);
    EXPECT_EQ(module->memberTailUserId(), 0);

    // Bob switches his sharing off: his marker goes.
    setting.userId = kThird;
    setting.isShareLocation = false;
    platform::NotificationCenter::defaultCenter().post(TeamMemberPersonalSettingChangeNote{storedTeam, setting});
    ASSERT_TRUE(waitUntil([&] { return !module->isOnMap(bob); }));

    // The team dismissed: nothing of it stays on the map.
    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(team);
    platform::NotificationCenter::defaultCenter().post(TeamDismissedNote{storedTeam, team});
    ASSERT_TRUE(waitUntil([&] { return module->loadingTeamId() == 0; }));
    EXPECT_TRUE(module->teamMemberArr().isEmpty());
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0);
    EXPECT_FALSE(screen->teamLoadItem()->isSelected());
}

// Needs no screen or fixture, because the region is worked out by a static function from the
// points alone.
TEST(TeamMainMapRegionTest, FittingKeepsEveryHemisphereAndASmallestSpan)
{
    struct Case
    {
        const char *what;
        QList<platform::LocationCoordinate2D> points;
        double lat, lng, latSpan, lngSpan;
    };
    // The centre is the middle of the outermost points and the span twice their distance: 0.2° and
    // 0.4° give 0.4 and 0.8. It is never below 0.002, which holds for 2 × 0.0001 and for points on
    // one meridian, whose longitudes don't differ at all.
    const Case cases[] = {
        {"north and east", {{30.0, 120.0}, {30.2, 120.4}}, 30.1, 120.2, 0.4, 0.8},
        {"south and west", {{-33.45, -70.66}, {-33.44, -70.65}}, -33.445, -70.655, 0.02, 0.02},
        {"across the equator", {{-1.0, 10.0}, {1.0, 10.0}}, 0.0, 10.0, 4.0, 0.002},
        {"close together", {{30.0, 120.0}, {30.0001, 120.0001}}, 30.00005, 120.00005, 0.002, 0.002},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<platform::CoordinateRegion> region = TeamMainMapModule::regionForPoints(c.points);
        ASSERT_TRUE(region);
        EXPECT_NEAR(region->center.latitude, c.lat, 1e-9);
        EXPECT_NEAR(region->center.longitude, c.lng, 1e-9);
        EXPECT_NEAR(region->span.latitudeDelta, c.latSpan, 1e-9);
        EXPECT_NEAR(region->span.longitudeDelta, c.lngSpan, 1e-9);
    }
    // Without points there is no region, and the result is empty instead of a place at 0°, 0°.
    EXPECT_FALSE(TeamMainMapModule::regionForPoints({}));
}

// `memberTitle` differs from the marker view's bubble: the age stands in brackets and, with both
// options on, on a second line of the same string. With both off there is no title at all, which
// isn't the same as an empty one.
TEST(TeamMemberAnnotationTest, TitleByTheTwoOptions)
{
    platform::Clock::setNow(kMapNow);
    TeamMemberAnnotation annotation;
    annotation.memberInfo = std::make_shared<KorvaIMMemberInfo>();
    annotation.memberInfo->nickName = QStringLiteral("Ann");
    KorvaIMUserPosInfo position = mapPosition(2002, 30, 120, kMapNow.addSecs(-90));
    annotation.userPosInfo = std::make_shared<KorvaIMUserPosInfo>(position);
    // The age is taken once from the annotation and used in the expected titles, so this test
    // doesn't depend on its wording.
    const QString age = annotation.ageText();
    EXPECT_FALSE(age.isEmpty());
    struct Case
    {
        bool name, time;
        std::optional<QString> title;
    };
    const Case cases[] = {{true, false, QStringLiteral("Ann")},
                          {false, true, QStringLiteral("(%1)").arg(age)},
                          {true, true, QStringLiteral("Ann\n(%1)").arg(age)},
                          {false, false, std::nullopt}};
    for (const Case &c : cases) {
        annotation.isShowMemberName = c.name;
        annotation.isShowMemberLocationTime = c.time;
        EXPECT_EQ(annotation.memberTitle(), c.title) << c.name << c.time;
    }
    annotation.memberInfo->memberCard = QStringLiteral("安");
    EXPECT_EQ(annotation.displayName(), QStringLiteral("安")) << "the card name first";
    // There is no fixture here to let the clock run again, so the test does it itself.
    platform::Clock::resume();
}

TEST_F(TeamMainMapTest, MembersAtOneSpotOpenTheListAndAPickOpensThePopup)
{
    openMainMap();
    const qint64 team = storedTeam(66, {{kPeer, QStringLiteral("Ann")}, {kThird, QStringLiteral("Bob")}, {4004, QString()}});
    ContactMananger::manager()->memberInfoOfID(4004, team, 0);
    module->loadingTeam(team);
    using Source = TeamMainMapModule::Source;
    map()->setRegion({{30.0, 120.0}, {0.05, 0.05}}, false);
    // Read back from the map, because it may adapt the region it was given. The distances below
    // are parts of the span really shown.
    const double visible = map()->region().span.latitudeDelta;
    module->handleUserPos(mapPosition(kPeer, 30.0, 120.0, kMapNow), Source::Socket);
    // With a span of 0.05° Bob is 0.002° north of Ann and Cid about 0.0033° south of her. The
    // limit for one spot lies between the two. Cid is further still from Bob, so he is alone.
    module->handleUserPos(mapPosition(kThird, 30.0 + visible / 25, 120.0, kMapNow), Source::Socket);
    module->handleUserPos(mapPosition(4004, 30.0 - visible / 15, 120.0, kMapNow, QStringLiteral("Cid")), Source::Socket);
    QApplication::processEvents();
    TeamMemberAnnotationView *ann = viewOf(kPeer);
    TeamMemberAnnotationView *cid = viewOf(4004);
    ASSERT_TRUE(ann && cid);

    // 1/25 of the span apart: the list of both; 1/15 apart: the popup of the one tapped.
    ann->imageButton()->click();
    ASSERT_TRUE(ann->isMemberListShown());
    EXPECT_EQ(ann->memberListView()->memberArray().size(), 2);
    // With several members at the spot the tap must not also open a popup, as it would for a
    // single one.
    EXPECT_FALSE(module->memberPopupView() && module->memberPopupView()->isShown());
    testing_support::renderToPng(*window, QStringLiteral("TeamMap/main_map_member_list"));

    // A pick opens that member's popup.
    const QList<QWidget *> buttons = ann->memberListView()->profileButtons();
    ASSERT_EQ(buttons.size(), 2);
    static_cast<QAbstractButton *>(buttons.at(1))->click();
    ASSERT_TRUE(module->memberPopupView() && module->memberPopupView()->isShown());
    // The uid is read from the list at the tapped index, so the test doesn't depend on the order
    // of the two members.
    const qint64 picked = ann->memberListView()->memberArray().at(1)->memberInfo->uid;
    EXPECT_EQ(module->memberPopupView()->userPosInfo().userID, picked);
    // Closed here, so that the popup checked at the end can only have come from the tap on Cid.
    module->memberPopupView()->memberPopupViewDisappear();

    // The pick left the list open, so this tap finds it shown and closes it.
    ann->imageButton()->click();
    EXPECT_FALSE(ann->isMemberListShown()) << "a second tap hides the list";
    cid->imageButton()->click();
    EXPECT_FALSE(cid->isMemberListShown());
    ASSERT_TRUE(module->memberPopupView()->isShown());
    EXPECT_EQ(module->memberPopupView()->userPosInfo().userID, 4004);
}

TEST_F(TeamMainMapTest, TrailsKeepTheTimeRangeAndCommandPointsTheirValidity)
{
    openMainMap();
    const qint64 team = storedTeam(44, {{kPeer, QStringLiteral("Ann")}});
    module->loadingTeam(team);
    module->handleUserPos(mapPosition(kPeer, 30.0, 120.0, kMapNow), TeamMainMapModule::Source::Socket);
    const TeamMemberAnnotationPtr ann = module->annotationForUser(kPeer);
    ASSERT_TRUE(ann);

    // Ten records three hours old, then five recent ones: with two hours the trail starts at the 11th.
    QByteArray history;
    // The last five are 590 to 586 seconds old. The times never go backwards along the history, as
    // in one that grew from positions.
    for (int i = 0; i < 15; ++i) {
        TrackPointRecord record;
        record.latitude = 30.0 + i * 0.001;
        record.longitude = 120.0;
        record.time = double(kMapNow.toSecsSinceEpoch()) - (i < 10 ? 3 * 3600 : 600 - i);
        QByteArray bytes(TrackPointRecord::kSize, '\0');
        record.toBytes(bytes.data());
        history += bytes;
    }
    // Set directly in place of the single record the first position left, so the trail is made
    // from these 15 alone.
    ann->userPosInfo->historyData = history;
    // Two hours lie between the ages of the two groups, 3 hours and about 10 minutes.
    module->applyLoadSetting(true, false, 2);
    module->showMemberTrail(kPeer, false);
    ASSERT_TRUE(module->memberTailLine());
    EXPECT_EQ(module->memberTailLine()->pointCount(), 5);
    // Only the ten old records. The line of five points from before has to go as well, and not
    // stay on as the last valid one.
    ann->userPosInfo->historyData = history.left(10 * TrackPointRecord::kSize);
    module->showMemberTrail(kPeer, false);
    EXPECT_FALSE(module->memberTailLine()) << "every record older than the range: no trail";

    // Command points: a valid point counts, an expired one and a track not stored do not.
    const qint64 tomorrow = kMapNow.addDays(1).toMSecsSinceEpoch();
    const qint64 yesterday = kMapNow.addDays(-1).toMSecsSinceEpoch();
    TeamLeaderCommandData valid;
    valid.type = 3;
    // -12.5 and -45.25 can be held exactly in a float, so the comparison with the double values at
    // the end doesn't need a tolerance.
    valid.lat = -12.5f;
    valid.lng = -45.25f;
    valid.endTime = tomorrow;
    // A copy of the valid point with another latitude, so that the result tells which of the two
    // was taken.
    TeamLeaderCommandData expired = valid;
    expired.lat = 10;
    expired.endTime = yesterday;
    TeamLeaderCommandData track;
    track.type = 1;
    track.dataId = 987654;
    track.endTime = tomorrow;
    KorvaIMTeamInfoPtr stored = ContactMananger::manager()->teamInfoByteamId(team);
    // The expired point comes first, so the right answer can't come from simply taking the first
    // entry.
    stored->leaderCommandData = QList<TeamLeaderCommandData>{expired, valid, track};
    // `getCommandPoints` is given no data, so the commands have to be in the store before it is
    // called.
    ContactMananger::manager()->saveTeamInfo(stored, true);
    const QList<platform::LocationCoordinate2D> points = module->getCommandPoints();
    ASSERT_EQ(points.size(), 1);
    // The points come back in the map's coordinates, so the expected one goes through the same
    // conversion.
    EXPECT_EQ(points.at(0), module->getMapLocationWithCoordinate({-12.5, -45.25}));
}
