// The location alarms ringing from the fixes: the reminder distance as the boundary, one ring
// per approach, re-arming once the user has left the distance, one-time alarms going on
// confirmation, the desktop notice only while the application is away, and the kept alarms
// following store writes and the user who is logged in.

#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Services/Alarm/LocationAlarmService.h"

#include "Account/Services/LoginManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Device/LocationManager.h"
#include "Platform/Device/LocationSource.h"
#include "Platform/Device/SpeechSynthesizer.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"

#include <QFile>

using platform::Clock;
using platform::Location;

namespace {

constexpr double kLongitude = 120.0;
// About 111 m of latitude.
constexpr double kDegreesPer111m = 0.001;

QByteArray nmeaSentence(const QByteArray &body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\n";
}

// One GGA fix a second at each latitude (north of 30°, on 120° E), good accuracy.
QByteArray nmeaWalk(const QList<double> &latitudes)
{
    QByteArray log;
    for (int i = 0; i < latitudes.size(); ++i) {
        const QByteArray time = QByteArray("1000") + QByteArray::number(i).rightJustified(2, '0') + ".00";
        const QByteArray minutes = "30" + QByteArray::number((latitudes[i] - 30.0) * 60, 'f', 4).rightJustified(7, '0');
        log += nmeaSentence("GPGGA," + time + "," + minutes + ",N,12000.0000,E,1,08,1.0,12.0,M,,M,,");
    }
    return log;
}

double distanceTo(double latitude, const AlarmClockData &alarm)
{
    return Location(alarm.coordinate().latitude, alarm.coordinate().longitude).distanceFromLocation(Location(latitude, kLongitude));
}

} // namespace

class LocationAlarmServiceTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        platform::LocationManager::setDefaultSourceFactory([] { return std::make_unique<platform::FeedLocationSource>(); });
        speech = std::make_shared<platform::RecordingSpeechBackend::Log>();
        platform::SpeechSynthesizer::setBackendFactory([l = speech] { return std::make_unique<platform::RecordingSpeechBackend>(l); });
        platform::LocalNotification::setPresenter([this](const QString &body, const QString &) { notices << body; });
        SettingManager::defaultManager().setIsVoiceBroadcastOpen(true);
        platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
        platform::NotificationCenter::defaultCenter().observe<ApproachingLocationAlarmNote>(
            &owner, [this](const ApproachingLocationAlarmNote &note) { rung << (note.alarm ? note.alarm->pointName() : QString()); });
        LocationAlarmService::sharedInstance().startService();
    }
    void TearDown() override
    {
        platform::SpeechSynthesizer::setBackendFactory(nullptr);
        platform::LocalNotification::setPresenter(nullptr);
        platform::LocationManager::setDefaultSourceFactory(nullptr);
        PendariTest::TearDown();
    }

    static KDLocationAlarmManager &alarms() { return KDLocationAlarmManager::sharedManager(); }

    AlarmClockDataPtr addAlarm(const QString &name, double latitude, qint64 metres, bool onlyOnce = false)
    {
        auto a = std::make_shared<AlarmClockData>(platform::LocationCoordinate2D{latitude, kLongitude}, name);
        a->setDistanceNum(metres);
        a->setIsOpen(true);
        a->setIsOnlyOnce(onlyOnce);
        a->setCreateTime(Clock::now());
        EXPECT_TRUE(alarms().addClockPoint(a));
        return a;
    }
    static void fixAt(double latitude) { KRLocationService::sharedService().refrashFakeLocation(Location(latitude, kLongitude)); }
    static void switchUser(qint64 uid)
    {
        LocalFileManager::createUserDirectoryForUser(uid);
        DataBaseManager::clearUserDataCache();
    }
    static qint32 ringsOf(const AlarmClockDataPtr &alarm)
    {
        const AlarmClockDataPtr stored = alarms().getAlarmClockPointDataByID(alarm->pointNum());
        return stored ? stored->ringNum() : -1;
    }

    // What the speaker said or holds to say next (it speaks one text at a time).
    QStringList saidOrQueued() const
    {
        QStringList texts = speech->spoken;
        for (const TextToAudioDescriptorPtr &next : TextSpeaker::sharedInstance().pendingList())
            texts << next->text();
        return texts;
    }

    QObject owner;
    QStringList rung;
    QStringList notices;
    std::shared_ptr<platform::RecordingSpeechBackend::Log> speech;
};

TEST_F(LocationAlarmServiceTest, AReplayedWalkRingsOnEachApproachAndReArmsAfterLeaving)
{
    // 300 m around a hut 1.1 km north of the start; the walk goes past it, turns back out of
    // reach and comes in again.
    const double hut = 30.0 + 10 * kDegreesPer111m;
    const AlarmClockDataPtr alarm = addAlarm(QStringLiteral("Hut"), hut, 300);
    const QList<double> walk{30.0, 30.005, 30.0074, 30.009, hut, 30.015, 30.012, 30.0115};
    const QString path = home() + "/walk.nmea";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(nmeaWalk(walk));
    file.close();

    KRLocationService &service = KRLocationService::sharedService();
    QString error;
    ASSERT_TRUE(service.startReplay(path, 1.0, &error)) << error.toStdString();
    service.startUserLocationService(); // the first fix comes at once, one a second after it
    Clock::advance(1);
    EXPECT_TRUE(rung.isEmpty()) << "556 m away is out of reach";
    Clock::advance(1);
    ASSERT_EQ(rung, QStringList{QStringLiteral("Hut")}) << "289 m away rings";
    EXPECT_EQ(ringsOf(alarm), 1) << "the ring is stored before the banner goes out";
    EXPECT_TRUE(saidOrQueued().contains(QStringLiteral("前方300米到达Hut"))) << "the reminder distance, not the measured one";
    EXPECT_TRUE(notices.isEmpty()) << "no desktop notice while the application is active";

    Clock::advance(2);
    EXPECT_EQ(rung.size(), 1) << "closer, and on the spot itself, it does not ring again";
    EXPECT_EQ(ringsOf(alarm), 1);
    Clock::advance(1);
    EXPECT_EQ(ringsOf(alarm), 0) << "556 m away again: armed for the next approach";
    Clock::advance(1);
    EXPECT_EQ(rung.size(), 2) << "222 m away on the way back rings again";
    Clock::advance(1);
    EXPECT_EQ(rung.size(), 2) << "and not on the next fix";
    EXPECT_EQ(ringsOf(alarm), 1);
    EXPECT_TRUE(alarms().getAlarmClockPointDataByID(alarm->pointNum())->isOpen()) << "unconfirmed, it stays switched on";
}

TEST_F(LocationAlarmServiceTest, FixesWaveringAboutTheEdgeRingOnceUntilTheUserIsClearlyAway)
{
    // Standing about the edge of a 300 m alarm, the fixes fall in and out of reach by a few
    // metres: one ring, not one per fix that comes back in. It re-arms 60 m (a fifth) beyond.
    const double place = 30.02;
    const AlarmClockDataPtr alarm = addAlarm(QStringLiteral("Spring"), place, 300);
    ASSERT_DOUBLE_EQ(LocationAlarmService::reArmDistance(300), 360.0);
    ASSERT_DOUBLE_EQ(LocationAlarmService::reArmDistance(100), 150.0) << "at least 50 m";
    struct Step
    {
        double away; // in units of about 111 m
        int rings;   // rings heard so far
        qint32 stored;
    } steps[] = {
        {2.6, 1, 1}, // 289 m: in reach
        {2.8, 1, 1}, // 311 m: out by a little, still rung
        {2.6, 1, 1}, // back in: no second ring
        {3.1, 1, 1}, // 344 m
        {2.5, 1, 1},
        {3.5, 1, 0}, // 389 m: clearly away, armed again
        {2.6, 2, 1}, // the next approach rings
    };
    for (const Step &step : steps) {
        fixAt(place - step.away * kDegreesPer111m);
        EXPECT_EQ(rung.size(), step.rings) << int(distanceTo(place - step.away * kDegreesPer111m, *alarm)) << " m";
        EXPECT_EQ(ringsOf(alarm), step.stored) << int(distanceTo(place - step.away * kDegreesPer111m, *alarm)) << " m";
    }
}

TEST_F(LocationAlarmServiceTest, TheReminderDistanceIsTheBoundaryAndZeroNeverRings)
{
    const double place = 30.01;
    const double fix = place - 2.5 * kDegreesPer111m;
    auto probe = std::make_shared<AlarmClockData>(platform::LocationCoordinate2D{place, kLongitude});
    const double d = distanceTo(fix, *probe);
    ASSERT_GT(d - std::floor(d), 0.0);
    struct Case
    {
        const char *name;
        qint64 metres;
        bool rings;
    } cases[] = {
        {"just short", qint64(std::floor(d)), false},
        {"just far enough", qint64(std::ceil(d)), true},
        {"no distance", 0, false},
    };
    for (const Case &c : cases)
        addAlarm(QString::fromLatin1(c.name), place, c.metres);
    const AlarmClockDataPtr off = addAlarm(QStringLiteral("switched off"), place, 5000);
    off->setIsOpen(false);
    EXPECT_TRUE(alarms().updateAlarmClockData(off));

    fixAt(fix);
    for (const Case &c : cases)
        EXPECT_EQ(rung.contains(QString::fromLatin1(c.name)), c.rings) << c.name;
    EXPECT_FALSE(rung.contains(QStringLiteral("switched off")));

    rung.clear();
    addAlarm(QStringLiteral("right here"), fix, 100);
    fixAt(fix);
    EXPECT_TRUE(rung.isEmpty()) << "a fix exactly at the alarm (distance 0) does not ring";
}

TEST_F(LocationAlarmServiceTest, AlarmsInReachRingInNumberOrderWithANoticeEachWhileAway)
{
    addAlarm(QStringLiteral("first"), 30.001, 500);
    addAlarm(QStringLiteral("second"), 30.002, 500);
    platform::Application::sharedApplication().setApplicationState(platform::Application::State::Background);
    fixAt(30.0);
    EXPECT_EQ(rung, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(notices, (QStringList{QStringLiteral("接近位置闹钟 first"), QStringLiteral("接近位置闹钟 second")}));
    EXPECT_EQ(alarms().getNumberOfAlarmOn(), 2u) << "rung alarms still count as switched on";
    EXPECT_TRUE(LocationAlarmService::sharedInstance().hasOpenAlarms());
}

TEST_F(LocationAlarmServiceTest, SpeechFollowsTheVoiceBroadcastSetting)
{
    SettingManager::defaultManager().setIsVoiceBroadcastOpen(false);
    addAlarm(QStringLiteral("quiet"), 30.001, 500);
    fixAt(30.0);
    EXPECT_EQ(rung.size(), 1) << "it still rings";
    EXPECT_FALSE(saidOrQueued().join(QString()).contains(QStringLiteral("quiet"))) << "but says nothing";
}

TEST_F(LocationAlarmServiceTest, ConfirmingDeletesAOneTimeAlarmAndSwitchesAnyOtherOff)
{
    KRMapViewData &data = KRMapViewData::sharedInstance();
    const AlarmClockDataPtr once = addAlarm(QStringLiteral("once"), 30.001, 500, true);
    const AlarmClockDataPtr again = addAlarm(QStringLiteral("again"), 30.002, 500);
    fixAt(30.0);
    ASSERT_EQ(rung.size(), 2);
    AlarmUtility::refreshAlarmAnnotations();
    EXPECT_EQ(data.annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup).value_or(KRAnnotationList()).size(), 2)
        << "rung alarms stay on the maps until confirmed";

    int reloads = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, AlarmUtility::kLocationAlarmDidReloadNote, nullptr,
                                                              [&reloads](const platform::Notification &) { ++reloads; });
    LocationAlarmService &service = LocationAlarmService::sharedInstance();
    service.clearAlarm(alarms().getAlarmClockPointDataByID(once->pointNum()));
    EXPECT_EQ(alarms().getAlarmClockPointDataByID(once->pointNum()), nullptr);
    service.clearAlarm(alarms().getAlarmClockPointDataByID(again->pointNum()));
    const AlarmClockDataPtr off = alarms().getAlarmClockPointDataByID(again->pointNum());
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isOpen());
    EXPECT_EQ(off->ringNum(), 0);
    EXPECT_EQ(reloads, 2);
    EXPECT_TRUE(data.annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup).value_or(KRAnnotationList()).isEmpty());
    service.clearAlarm(nullptr);
    EXPECT_EQ(reloads, 2) << "nothing to confirm, nothing rebuilt";

    fixAt(30.0);
    EXPECT_EQ(rung.size(), 2) << "a confirmed alarm rings no more";
    EXPECT_FALSE(service.hasOpenAlarms());
}

TEST_F(LocationAlarmServiceTest, TheKeptAlarmsFollowStoreWritesAndTheUserLoggedIn)
{
    // User 42 has an alarm of their own, made while they were logged in before.
    switchUser(42);
    addAlarm(QStringLiteral("theirs"), 30.001, 500);
    switchUser(0);
    LocationAlarmService &service = LocationAlarmService::sharedInstance();
    EXPECT_FALSE(service.hasOpenAlarms()) << "logged out, user 0's alarms count: none";

    // A write the service did not make (the list's switch, say) is seen at the next fix.
    const AlarmClockDataPtr mine = addAlarm(QStringLiteral("mine"), 30.002, 500);
    mine->setIsOpen(false);
    EXPECT_TRUE(alarms().updateAlarmClockData(mine));
    fixAt(30.0);
    EXPECT_TRUE(rung.isEmpty());
    mine->setIsOpen(true);
    EXPECT_TRUE(alarms().updateAlarmClockData(mine));
    fixAt(30.0);
    EXPECT_EQ(rung, QStringList{QStringLiteral("mine")});

    // The login itself is seen at the next fix, before any note.
    switchUser(42);
    fixAt(30.0);
    EXPECT_EQ(rung, (QStringList{QStringLiteral("mine"), QStringLiteral("theirs")}));

    // The login note rebuilds the markers for the user now in.
    platform::NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
    const KRAnnotationList shown =
        KRMapViewData::sharedInstance().annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup).value_or(KRAnnotationList());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<AlarmClockData>(shown.first())->pointName(), QStringLiteral("theirs"));
}
