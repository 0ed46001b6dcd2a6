/*
 * Checks what MainMapLogic decides to show, say, store or refuse for a given state of recorder,
 * navigation, alarms and settings. A case sets the fields of FakeMainMapEngines, asks the logic,
 * and compares the answer or the list of calls the fake wrote down. Settings and defaults are the
 * real shared objects, so a case writes there first and the logic reads the value back. In the
 * table cases one fake serves the whole loop, and the rows set afresh the inputs they depend on.
 * One case puts MainMapAppEngines over the application's shared managers in place of the fake.
 */
#include "support/PendariTest.h"

#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Logic/MainMap/MainMapEngines.h"
#include "Map/Logic/MainMap/MainMapLogic.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Navigation/NavigationRoutes.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Services/Alarm/LocationAlarmService.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QStringList>
#include <QTimeZone>

#include <limits>

namespace {

using MapLocationAction = MainMapLogic::LocationAction;
using MapMarkOutcome = MainMapLogic::MarkOutcome;

// Engines that answer what a case sets and write down what they are told, in order.
struct FakeMainMapEngines : MainMapEngines
{
    quint64 recorder = TrackRecordingManager::Idle;
    quint32 navigation = 0;
    float distance = 0;
    double seconds = 0;
    double direct = 0;
    QStringList trackIds;
    std::optional<platform::Location> here;
    quint64 alarms = 0;
    bool alarmAnnotations = false;
    TrackPointDataList addedMarks;
    QStringList calls;

    quint64 recorderStatus() const override { return recorder; }
    bool addRecordedPlaceMark(const TrackPointDataPtr &mark) override
    {
        // Refuses before appending, so a refused mark leaves no trace in addedMarks and its size
        // tells what was really stored.
        if (refuseMarks)
            return false;
        addedMarks.append(mark);
        return true;
    }
    bool refuseMarks = false;
    quint32 navigationStatus() const override { return navigation; }
    float estimatedDistance() const override { return distance; }
    double estimatedTime() const override { return seconds; }
    double directDistance() const override { return direct; }
    QStringList navigationTrackIds() const override { return trackIds; }
    void stopNavigation() override { calls.append(QStringLiteral("stop")); }
    void clearNavigationData() override { calls.append(QStringLiteral("clear")); }
    void vibrate() override { calls.append(QStringLiteral("vibrate")); }
    void deleteRoutePoints(quint64 type) override { calls.append(QStringLiteral("delete %1").arg(type)); }
    std::optional<platform::Location> navigationTarget() const override { return std::nullopt; }
    void startUserLocation() override { calls.append(QStringLiteral("locate")); }
    std::optional<platform::Location> userLocation() const override { return here; }
    quint64 alarmsOn() const override { return alarms; }
    bool hasAlarmAnnotations() const override { return alarmAnnotations; }
    void clearAlarm(qint32 number) override { calls.append(QStringLiteral("clear alarm %1").arg(number)); }
    void speak(const QString &text) override { calls.append(QStringLiteral("say ") + text); }
};

// A point about lat metres north of the origin.
platform::Location northOfOrigin(double metres)
{
    // One degree of latitude is about 111,195 m on a sphere of 6,371 km radius, so 5000 m gives
    // about 0.045 degrees. The longitude stays 0, hence the distance between two such points is
    // simply the difference of their metres.
    return platform::Location(metres / 111'195.0, 0);
}

} // namespace

// The main map's decisions over fake engines and the real settings and defaults of a fresh home.
class MainMapLogicTest : public PendariTest
{
protected:
    SettingManager &settings() { return SettingManager::defaultManager(); }
    platform::UserDefaults &defaults() { return platform::UserDefaults::standardUserDefaults(); }
    // Builds a new logic on each call over the same engines, settings and defaults. What lives in
    // those carries over between calls; what the logic keeps in itself does not, so a case that
    // needs such memory, like the turn of the events, holds on to one object.
    MainMapLogic logic() { return MainMapLogic(engines, settings(), defaults()); }

    FakeMainMapEngines engines;
};

// One of three sources is enough: an alarm annotation on the map, a recorder that is not idle, or
// navigation status 1. Status 2 does not count, so the rule is an exact match and not "anything
// but zero".
TEST_F(MainMapLogicTest, TheVoiceAndWakeTogglesShowWithAnAlarmARecordingOrANavigation)
{
    const struct {
        const char *name;
        bool alarmAnnotations;
        quint64 recorder;
        quint32 navigation;
        bool shown;
    } cases[] = {
        {"nothing going on", false, TrackRecordingManager::Idle, 0, false},
        {"an alarm on the map", true, TrackRecordingManager::Idle, 0, true},
        {"recording", false, TrackRecordingManager::Recording, 0, true},
        {"paused", false, TrackRecordingManager::Paused, 0, true},
        {"paused by itself", false, TrackRecordingManager::AutoPaused, 0, true},
        {"navigating", false, TrackRecordingManager::Idle, 1, true},
        {"a navigation status other than guiding", false, TrackRecordingManager::Idle, 2, false},
    };
    for (const auto &c : cases) {
        engines.alarmAnnotations = c.alarmAnnotations;
        engines.recorder = c.recorder;
        engines.navigation = c.navigation;
        EXPECT_EQ(logic().showsVoiceAndWakeToggles(), c.shown) << c.name;
    }
    // The alarm mark goes by the number of alarms switched on, not by annotations: the last row
    // left alarmAnnotations false, yet two alarms bring up the mark.
    engines.alarms = 0;
    EXPECT_FALSE(logic().showsAlarmMark());
    engines.alarms = 2;
    EXPECT_TRUE(logic().showsAlarmMark());
    EXPECT_EQ(logic().alarmsOn(), 2u);
}

TEST_F(MainMapLogicTest, FullScreenNeedsTheSettingTheMapTabAndNoMeasuring)
{
    const struct {
        bool setting;
        bool measuring;
        bool tabShown;
        bool allowed;
    } cases[] = {
        {true, false, true, true},
        {false, false, true, false},
        {true, true, true, false},
        {true, false, false, false},
    };
    for (const auto &c : cases) {
        settings().setFullViewMainMap(c.setting);
        EXPECT_EQ(logic().mayEnterFullScreen(c.measuring, c.tabShown), c.allowed)
            << c.setting << c.measuring << c.tabShown;
    }
}

// Two things must hold: recorder status Recording or navigation status 1, and tracking mode 0. A
// pause, by hand or automatic, does not count as activity, but a navigation makes up for it.
// Tracking mode 1 refuses even while both a recording and a navigation run.
TEST_F(MainMapLogicTest, AutoLockFollowsOnlyAnActiveRecordingOrANavigationOnAFreeMap)
{
    const struct {
        const char *name;
        quint64 recorder;
        quint32 navigation;
        int trackingMode;
        bool allowed;
    } cases[] = {
        {"recording", TrackRecordingManager::Recording, 0, 0, true},
        {"navigating", TrackRecordingManager::Idle, 1, 0, true},
        {"paused", TrackRecordingManager::Paused, 0, 0, false},
        {"paused by itself", TrackRecordingManager::AutoPaused, 0, 0, false},
        {"paused but navigating", TrackRecordingManager::Paused, 1, 0, true},
        {"idle", TrackRecordingManager::Idle, 0, 0, false},
        {"the map already follows", TrackRecordingManager::Recording, 1, 1, false},
    };
    for (const auto &c : cases) {
        engines.recorder = c.recorder;
        engines.navigation = c.navigation;
        EXPECT_EQ(logic().mayAutoLock(c.trackingMode), c.allowed) << c.name;
    }
}

TEST_F(MainMapLogicTest, TheStartOfANavigationSaysWhatTheEngineKnows)
{
    const QDateTime now(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
    engines.distance = 0;
    // Ten minutes are known here, yet the bare start line is expected: a time without a distance
    // is not spoken.
    engines.seconds = 600;
    EXPECT_EQ(logic().navigationStartSpeech(now), KRLocalizedString(QStringLiteral("开始导航"))) << "no distance, no time";

    engines.distance = 1500;
    engines.seconds = 0;
    const QString d = StringUtility::formatedStringFromDistance(1500.f);
    EXPECT_EQ(logic().navigationStartSpeech(now), KRLocalizedString(QStringLiteral("开始导航，距离目的地%@")).replace(QStringLiteral("%@"), d));

    engines.seconds = 5400;
    // 5400 s after 08:00 UTC is 09:30 UTC. The expectation converts that to local time, so it
    // holds in whatever zone the test runs, provided the logic speaks local time too.
    const QString arrival = now.addSecs(5400).toLocalTime().toString(QStringLiteral("HH:mm"));
    const QString spoken = logic().navigationStartSpeech(now);
    EXPECT_TRUE(spoken.contains(d)) << spoken.toStdString();
    EXPECT_TRUE(spoken.endsWith(arrival)) << spoken.toStdString();
    EXPECT_FALSE(spoken.contains(QStringLiteral("%@"))) << spoken.toStdString();
    EXPECT_LT(spoken.indexOf(d), spoken.indexOf(arrival)) << "the distance comes first";

    // announceNavigationStart is given no time and has to take it from the clock, so the clock is
    // pinned to the same moment. Otherwise the arrival time would differ from the sentence built
    // above.
    platform::Clock::setNow(now);
    MainMapLogic speaking = logic();
    speaking.announceNavigationStart();
    speaking.announceArrival();
    platform::Clock::resume();
    EXPECT_EQ(engines.calls, (QStringList{QStringLiteral("say ") + spoken, QStringLiteral("vibrate"),
                                          QStringLiteral("say ") + KRLocalizedString(QStringLiteral("到达目的地附近，本次指引结束"))}));
}

// The kilometre posts on the map are known by the track identifier stored in the defaults. They
// are forgotten when that identifier is among the navigation's track ids and stay otherwise, since
// they then belong to another track.
TEST_F(MainMapLogicTest, ClearingANavigationForgetsItsPointsAndOnlyItsOwnKilometrePosts)
{
    const struct {
        const char *name;
        QString stored;
        QStringList trackIds;
        bool forgotten;
    } cases[] = {
        {"the generated track's posts", QStringLiteral("gen-1"), {QStringLiteral("gen-1"), QStringLiteral("local-1")}, true},
        {"the local track's posts", QStringLiteral("local-1"), {QStringLiteral("local-1")}, true},
        {"another track's posts", QStringLiteral("other"), {QStringLiteral("gen-1")}, false},
        {"no posts shown", QString(), {QString()}, false},
        {"a navigation without tracks", QStringLiteral("other"), {}, false},
    };
    for (const auto &c : cases) {
        // Writing the identifier in each row also undoes the row before, which may have cleared
        // it. In the row "no posts shown" a null identifier meets a null track id; plain equality
        // would call that a match, but there is nothing to forget and the answer must be false.
        defaults().setObject(c.stored, kMilestoneIdentifierDefault);
        engines.trackIds = c.trackIds;
        EXPECT_EQ(logic().forgetMilestoneOfNavigation(), c.forgotten) << c.name;
        EXPECT_EQ(defaults().stringForKey(kMilestoneIdentifierDefault), c.forgotten ? QString() : c.stored) << c.name;
        EXPECT_EQ(logic().milestoneTrackId(), c.forgotten ? QString() : c.stored) << c.name;
    }

    engines.calls.clear();
    MainMapLogic clearing = logic();
    clearing.forgetPlannedRouteStart();
    clearing.clearNavigationData();
    clearing.forgetDestination();
    clearing.stopNavigation();
    EXPECT_EQ(engines.calls, (QStringList{QStringLiteral("delete 7"), QStringLiteral("clear"), QStringLiteral("delete 4"),
                                          QStringLiteral("stop")}));
}

// The top is 54 with an idle recorder and 120 with the other three statuses, so the banner stays
// 66 lower while a recording is open, paused or not.
TEST_F(MainMapLogicTest, TheArrivalBannerStepsBelowTheRecordingStrip)
{
    const struct { quint64 recorder; int top; } cases[] = {
        {TrackRecordingManager::Idle, 54}, {TrackRecordingManager::Recording, 120},
        {TrackRecordingManager::Paused, 120}, {TrackRecordingManager::AutoPaused, 120}};
    for (const auto &c : cases) {
        engines.recorder = c.recorder;
        EXPECT_EQ(logic().arrivalBannerTop(), c.top) << c.recorder;
    }
}

// A button leads to an action, or to a message when its condition fails. In the four layer rows
// the other layer's switch is set to the opposite value, so a button that read the wrong switch
// would fail.
TEST_F(MainMapLogicTest, ALocationPanelButtonLeadsWhereTheLayersAndTheDistanceAllow)
{
    const platform::LocationCoordinate2D point{0.01, 0}; // about 1.1 km north of the origin
    // The point lies about 1112 m north. A user at 1112 - 40 = 1072 m is 40 m short of it and is
    // refused; one at 0 m has 1112 m to go and may choose a navigation. The user at 5000 m is
    // almost 3.9 km away and is still refused, because the flag that the panel shows the user's
    // own place outweighs the distance. Without a fix there is no distance to judge, so the choice
    // is offered.
    const struct {
        const char *name;
        int button;
        bool contours;
        bool roads;
        bool panelIsUser;
        std::optional<platform::Location> here;
        MapLocationAction action;
        const char *message;
    } cases[] = {
        {"contours off", LocationInfoPanel::Contours, false, true, false, std::nullopt, MapLocationAction::ShowMessage,
         "加载等高线开关未打开，请到“设置图层”界面打开加载等高线开关"},
        {"contours on", LocationInfoPanel::Contours, true, false, false, std::nullopt, MapLocationAction::CheckContours, ""},
        {"roads off", LocationInfoPanel::RoadNetwork, true, false, false, std::nullopt, MapLocationAction::ShowMessage,
         "加载路网开关未打开，请到“设置图层”界面打开加载等高线开关"},
        {"roads on", LocationInfoPanel::RoadNetwork, false, true, false, std::nullopt, MapLocationAction::CheckRoadNetwork, ""},
        {"go to where the user is", LocationInfoPanel::GoHere, false, false, true, northOfOrigin(5000), MapLocationAction::ShowMessage,
         "您当前正在该位置"},
        {"go to a point 40 m away", LocationInfoPanel::GoHere, false, false, false, northOfOrigin(1112 - 40),
         MapLocationAction::ShowMessage, "距离当前位置太近,设置目的地无效"},
        {"go to a point far away", LocationInfoPanel::GoHere, false, false, false, northOfOrigin(0), MapLocationAction::ChooseNavigation, ""},
        {"go there without a fix", LocationInfoPanel::GoHere, false, false, false, std::nullopt, MapLocationAction::ChooseNavigation, ""},
        {"search around", LocationInfoPanel::SearchAround, false, false, false, std::nullopt, MapLocationAction::SearchAround, ""},
        {"the point button, which the screen handles", LocationInfoPanel::InterestPoint, true, true, false, std::nullopt,
         MapLocationAction::None, ""},
    };
    for (const auto &c : cases) {
        settings().setShouldDisplayContours(c.contours);
        settings().setShouldDisplayRoadNetwork(c.roads);
        engines.here = c.here;
        const MainMapLogic::LocationAnswer answer = logic().locationButton(c.button, point, QString(), c.panelIsUser);
        EXPECT_EQ(answer.action, c.action) << c.name;
        EXPECT_EQ(answer.message, *c.message ? KRLocalizedString(QString::fromUtf8(c.message)) : QString()) << c.name;
    }

    // The place is shared under its address once the panel has one, else as "位置".
    const struct { const char *address; const char *name; } shares[] = {{"湖北省武汉市中山路1号", "湖北省武汉市中山路1号"}, {"", "位置"}};
    for (const auto &c : shares) {
        const MainMapLogic::LocationAnswer share =
            logic().locationButton(LocationInfoPanel::Share, point, QString::fromUtf8(c.address), false);
        EXPECT_EQ(share.action, MapLocationAction::Share) << c.name;
        EXPECT_EQ(share.shareName, QString::fromUtf8(c.name));
    }
}

// The height is 110 plus 25 for each layer switched on: 135 with either one and 160 with both.
TEST_F(MainMapLogicTest, TheLocationPanelGrowsForEachTerrainLayerShown)
{
    const struct { bool contours; bool roads; int height; } cases[] = {
        {false, false, 110}, {true, false, 135}, {false, true, 135}, {true, true, 160}};
    for (const auto &c : cases) {
        settings().setShouldDisplayContours(c.contours);
        settings().setShouldDisplayRoadNetwork(c.roads);
        EXPECT_EQ(logic().locationPanelHeight(), c.height) << c.contours << c.roads;
    }
}

// Takes addMark through its outcomes in turn: no recording, no place, stored, refused by the
// recorder, and stored at the user's place. One logic serves all the steps and still sees each
// change, because it works on the engines by reference.
TEST_F(MainMapLogicTest, AMarkNeedsARecordingAndAPlaceAndIsStoredAsTheRecordingsOwn)
{
    MainMapLogic marks = logic();
    engines.here = northOfOrigin(100);
    MainMapLogic::MarkAnswer answer = marks.addMark(QStringLiteral("spring"), std::nullopt, std::nullopt);
    EXPECT_EQ(answer.outcome, MapMarkOutcome::NotRecording);
    EXPECT_EQ(answer.message, KRLocalizedString(QStringLiteral("当前没有正在记录的轨迹")));
    EXPECT_FALSE(answer.mark);

    // A paused recording still takes marks. With the recorder no longer in the way, the missing
    // fix becomes the reason for the refusal.
    engines.recorder = TrackRecordingManager::Paused;
    engines.here.reset();
    answer = marks.addMark(QStringLiteral("spring"), std::nullopt, std::nullopt);
    EXPECT_EQ(answer.outcome, MapMarkOutcome::NoLocation);
    EXPECT_EQ(answer.message, KRLocalizedString(QStringLiteral("获取标注点位置失败")));
    EXPECT_TRUE(engines.addedMarks.isEmpty()) << "nothing is stored without a place";

    const QDateTime now(QDate(2026, 6, 1), QTime(9, 30), Qt::UTC);
    platform::Clock::setNow(now);
    const platform::Location taken({46.5, 8.25}, 1820, 5, 5, -1, -1, now);
    const QVariantMap file{{QStringLiteral("fileName"), QStringLiteral("voice.amr")}};
    engines.here = northOfOrigin(100);
    answer = marks.addMark(QStringLiteral("hut"), taken, file);
    platform::Clock::resume();
    ASSERT_EQ(answer.outcome, MapMarkOutcome::Added);
    ASSERT_EQ(engines.addedMarks.size(), 1);
    const TrackPointDataPtr mark = engines.addedMarks.first();
    EXPECT_EQ(answer.mark, mark);
    EXPECT_EQ(mark->name(), QStringLiteral("hut"));
    EXPECT_DOUBLE_EQ(mark->coordinate().latitude(), 46.5) << "the place taken when the mark was begun, not where the user is now";
    EXPECT_DOUBLE_EQ(mark->coordinate().longitude(), 8.25);
    EXPECT_DOUBLE_EQ(mark->altitude(), 1820);
    // The fix's timestamp and the pinned clock are the same moment, so this check holds for either
    // source of the time.
    EXPECT_EQ(mark->createTime(), now);
    EXPECT_EQ(mark->trackCreaterId(), MainMapLogic::kRecordingMarkCreaterId);
    EXPECT_TRUE(mark->isRecordingMark());
    EXPECT_EQ(mark->pointType(), TrackPointData::kMarkPointType);
    EXPECT_EQ(mark->fileInfo(), std::optional<QVariantMap>(file));

    // A mark the recording could not store is not said added.
    engines.refuseMarks = true;
    answer = marks.addMark(QStringLiteral("lost"), taken, std::nullopt);
    EXPECT_EQ(answer.outcome, MapMarkOutcome::NotStored);
    EXPECT_EQ(answer.message, KRLocalizedString(QStringLiteral("保存失败")));
    EXPECT_FALSE(answer.mark);
    // The same fake serves the last step, which needs the recorder to accept marks again.
    engines.refuseMarks = false;

    // Without a place of its own the mark goes where the user is.
    answer = marks.addMark(QString(), std::nullopt, std::nullopt);
    ASSERT_EQ(answer.outcome, MapMarkOutcome::Added);
    EXPECT_NEAR(answer.mark->coordinate().latitude(), engines.here->coordinate().latitude, 1e-12);
    EXPECT_FALSE(answer.mark->fileInfo());
}

// Each call of nextEventMessage gives one line and moves the turn on; after the last event it
// comes round to the first. The turn lives in the logic, hence the single object for the whole
// case.
TEST_F(MainMapLogicTest, RunningEventsTakeTurnsInTheStatusBar)
{
    const auto event = [](const char *name) {
        auto info = std::make_shared<KROutdoorActivityInfo>();
        info->name = QString::fromUtf8(name);
        return info;
    };
    const auto line = [](const char *name) {
        return KRLocalizedString(QStringLiteral("正在参与“%1”活动")).arg(QString::fromUtf8(name));
    };
    MainMapLogic bar = logic();
    EXPECT_FALSE(bar.nextEventMessage()) << "no events";

    bar.setOngoingEvents({event("ridge walk")});
    EXPECT_EQ(bar.nextEventMessage(), line("ridge walk"));
    EXPECT_EQ(bar.nextEventMessage(), line("ridge walk"));

    // The new list starts at "a" although two messages were given before it, and the fourth call
    // wraps round.
    bar.setOngoingEvents({event("a"), event("b"), event("c")});
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown.append(bar.nextEventMessage().value_or(QString()));
    EXPECT_EQ(shown, (QStringList{line("a"), line("b"), line("c"), line("a")}));

    // A shorter list starts again from its first when the turn has run past its end.
    bar.nextEventMessage();
    bar.nextEventMessage(); // b, c: the next turn would be the fourth
    bar.setOngoingEvents({event("x"), event("y")});
    // The calls so far gave a, b, c, a, b, c, more turns than the new list has events. It must
    // begin with x, neither skipping to y nor reading beyond the end.
    EXPECT_EQ(bar.nextEventMessage(), line("x"));
    EXPECT_EQ(bar.nextEventMessage(), line("y"));

    bar.setOngoingEvents({});
    EXPECT_FALSE(bar.nextEventMessage());
}

// The stored width is cut to a whole number, and a result of zero gives way to a default, 5 for
// navigation and 4 for recording. So 0.7 becomes 0 and then 5 or 4; 3.6 becomes 3, where rounding
// to the nearest would give 4; 8 stays 8.
TEST_F(MainMapLogicTest, LineWidthsFallBackWhenTheStoredOnesRoundToNothing)
{
    const struct {
        double stored;
        double navigation;
        double recording;
    } cases[] = {{0, 5, 4}, {0.7, 5, 4}, {3.6, 3, 3}, {8, 8, 8}};
    for (const auto &c : cases) {
        settings().setNaviTrackLineWidth(c.stored);
        settings().setOtherTrackLineWidth(c.stored);
        EXPECT_DOUBLE_EQ(logic().navigationRouteLine().width, c.navigation) << c.stored;
        EXPECT_DOUBLE_EQ(logic().recordingLine().width, c.recording) << c.stored;
        // Neither the cut nor the default applies here: 0.7 stays 0.7, and even 0 stays 0.
        EXPECT_NEAR(logic().recordingConnector().width, c.stored, 1e-6) << "the connector keeps the stored width";
    }

    settings().setNaviTrackLineColorHex(QString());
    EXPECT_EQ(logic().navigationRouteLine().colorHex, MainMapLogic::defaultNavigationColorHex());
    // The two colours differ, so a line that read the other's setting would fail. The connector
    // has to follow the recording's colour.
    settings().setNaviTrackLineColorHex(QStringLiteral("0xff112233"));
    settings().setRecordTrackLineColorHex(QStringLiteral("0xff445566"));
    EXPECT_EQ(logic().navigationRouteLine().colorHex, QStringLiteral("0xff112233"));
    EXPECT_EQ(logic().recordingLine().colorHex, QStringLiteral("0xff445566"));
    EXPECT_EQ(logic().recordingConnector().colorHex, QStringLiteral("0xff445566"));
}

// As the screen builds it, over the application's engines of a fresh home: nothing goes on.
TEST_F(MainMapLogicTest, OverTheApplicationsEnginesAFreshHomeShowsNothingGoingOn)
{
    // The engines wrap the process-wide managers, so the case just asks questions and starts
    // nothing that another test could find still running.
    MainMapAppEngines app(TrackRecordingManager::sharedManager(), NavigationManager::sharedManager(),
                          KRLocationService::sharedService(), KDLocationAlarmManager::sharedManager(),
                          LocationAlarmService::sharedInstance(), KDRoutePointManager::sharedManager(),
                          KRMapViewData::sharedInstance(), TextSpeaker::sharedInstance());
    const MainMapLogic fresh(app, settings(), defaults());
    EXPECT_FALSE(fresh.isRecording());
    EXPECT_FALSE(fresh.isNavigating());
    EXPECT_FALSE(fresh.showsVoiceAndWakeToggles());
    EXPECT_FALSE(fresh.showsAlarmMark());
    EXPECT_TRUE(app.navigationTrackIds().isEmpty());
    EXPECT_FALSE(fresh.userLocation());
}

// The limits belong to the range: 90 and 180 pass, 90.0001 and -180.5 do not. NaN needs rows of
// its own because its ordered comparisons are false, so a check written as "outside the limits"
// would let it through.
TEST_F(MainMapLogicTest, OnlyAFiniteCoordinateOnTheGlobeIsGoneTo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct { double latitude; double longitude; bool usable; } cases[] = {
        {46.5, 8.25, true}, {90, 180, true}, {-90, -180, true}, {90.0001, 0, false}, {0, -180.5, false},
        {nan, 0, false}, {0, nan, false}, {inf, 0, false}, {0, -inf, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainMapLogic::isUsableGps({c.latitude, c.longitude}), c.usable) << c.latitude << " " << c.longitude;
}

// Event points get the same tenth as tracks, plus a minimum span when their box is too narrow. An
// empty list has no view, and a single point gives a centre in place of a box.
TEST_F(MainMapLogicTest, RegionsGetATenthOnEachSideAndCloseEventPointsAMinimumSpan)
{
    // Width 500 gives 50 on each side, so x starts at 950 and covers 600; height 300 gives 30, so
    // y starts at 1970 and covers 360.
    const platform::MapRect tracks = MainMapLogic::withTenthMargins(platform::MapRectMake(1000, 2000, 500, 300));
    EXPECT_DOUBLE_EQ(tracks.minX(), 950);
    EXPECT_DOUBLE_EQ(tracks.minY(), 1970);
    EXPECT_DOUBLE_EQ(tracks.width(), 600);
    EXPECT_DOUBLE_EQ(tracks.height(), 360);

    EXPECT_FALSE(MainMapLogic::activityView({}));
    const std::optional<MainMapLogic::ActivityView> one = MainMapLogic::activityView({{5, 6}});
    ASSERT_TRUE(one && one->centre);
    EXPECT_DOUBLE_EQ(one->centre->x, 5);
    EXPECT_DOUBLE_EQ(one->centre->y, 6);

    // Far apart: their box and a tenth.
    const std::optional<MainMapLogic::ActivityView> far = MainMapLogic::activityView({{0, 0}, {100000, 50000}, {20000, 80000}});
    // The box spans 0 to 100000 by 0 to 80000, its far edges taken from different points. The
    // tenths are 10000 and 8000, so it starts at -10000, -8000 and measures 120000 by 96000.
    ASSERT_TRUE(far && !far->centre);
    EXPECT_DOUBLE_EQ(far->rect.minX(), -10000);
    EXPECT_DOUBLE_EQ(far->rect.minY(), -8000);
    EXPECT_DOUBLE_EQ(far->rect.width(), 120000);
    EXPECT_DOUBLE_EQ(far->rect.height(), 96000);

    // Narrow in one direction only: both sides widen by the minimum span.
    const std::optional<MainMapLogic::ActivityView> close = MainMapLogic::activityView({{0, 0}, {100000, 1000}});
    // The box of 100000 by 1000 first grows by its tenths to 120000 by 1200, then by the span on
    // all four sides. The span adds to the margin instead of replacing it, and the long side gets
    // it too.
    ASSERT_TRUE(close && !close->centre);
    const double span = MainMapLogic::kMinimumActivitySpan;
    EXPECT_DOUBLE_EQ(close->rect.minX(), -10000 - span);
    EXPECT_DOUBLE_EQ(close->rect.minY(), -100 - span);
    EXPECT_DOUBLE_EQ(close->rect.width(), 120000 + 2 * span);
    EXPECT_DOUBLE_EQ(close->rect.height(), 1200 + 2 * span);
}
