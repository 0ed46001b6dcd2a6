// The location alarms: numbering that never reuses a number while running and continues after
// a restart, lookups, updates and deletes that touch only the alarm named, alarms kept per
// user (user 0 while logged out), and the markers every map shows of the switched-on ones.

#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"

#include <QDateTime>

namespace {

AlarmClockDataPtr alarm(const QString &name, bool open = true, double latitude = 30.25)
{
    auto a = std::make_shared<AlarmClockData>(platform::LocationCoordinate2D{latitude, 120.125}, name);
    a->setDistanceNum(300);
    a->setIsOpen(open);
    a->setIsOnlyOnce(true);
    a->setPositionName(QStringLiteral("by the lake"));
    a->setCreateTime(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    return a;
}

} // namespace

class LocationAlarmStoreTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
    }
    static KDLocationAlarmManager &alarms() { return KDLocationAlarmManager::sharedManager(); }
    // A new process: the manager and its remembered number go, the store stays.
    static void restartProcess() { platform::Shared<KDLocationAlarmManager>::reset(); }
};

TEST_F(LocationAlarmStoreTest, NumbersStartAtOneNeverComeBackAndContinueAfterARestart)
{
    const auto first = alarm(QStringLiteral("first"));
    alarms().addClockPoint(first);
    EXPECT_EQ(first->pointNum(), 1) << "the caller's object carries its number";
    const auto second = alarm(QStringLiteral("second"));
    alarms().addClockPoint(second);
    EXPECT_EQ(second->pointNum(), 2);

    alarms().deleteAlarmClockByPointID(2);
    const auto third = alarm(QStringLiteral("third"));
    alarms().addClockPoint(third);
    EXPECT_EQ(third->pointNum(), 3) << "a deleted number is not reused while running";

    alarms().deleteAlarmClockByPointID(3);
    restartProcess();
    const auto afterRestart = alarm(QStringLiteral("after"));
    alarms().addClockPoint(afterRestart);
    EXPECT_EQ(afterRestart->pointNum(), 2) << "one above the highest stored";
}

TEST_F(LocationAlarmStoreTest, StoredAlarmsReadBackWholeAndChangeOnlyThroughAnUpdate)
{
    const auto a = alarm(QStringLiteral("Hut"));
    a->setRingNum(2);
    alarms().addClockPoint(a);
    alarms().addClockPoint(alarm(QStringLiteral("off"), false));

    const AlarmClockDataPtr read = alarms().getAlarmClockPointDataByID(a->pointNum());
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read, a) << "queries give fresh objects";
    EXPECT_EQ(read->pointName(), QStringLiteral("Hut"));
    EXPECT_EQ(read->distanceNum(), 300);
    EXPECT_TRUE(read->isOnlyOnce());
    EXPECT_TRUE(read->isOpen());
    EXPECT_EQ(read->ringNum(), 2);
    EXPECT_EQ(read->positionName(), QStringLiteral("by the lake"));
    EXPECT_EQ(read->createTime(), a->createTime());
    EXPECT_DOUBLE_EQ(read->coordinate().latitude, 30.25);
    EXPECT_DOUBLE_EQ(read->coordinate().longitude, 120.125);
    EXPECT_EQ(read->groupTag(), QStringLiteral("20"));

    read->setIsOpen(false);
    EXPECT_TRUE(alarms().getAlarmClockPointDataByID(a->pointNum())->isOpen()) << "not stored until updated";
    EXPECT_EQ(alarms().getNumberOfAlarmOn(), 1u);
    alarms().updateAlarmClockData(read);
    EXPECT_EQ(alarms().getNumberOfAlarmOn(), 0u);
    EXPECT_EQ(alarms().getTheOpenAlarmClock(false).size(), 2);

    const auto stranger = alarm(QStringLiteral("never stored"));
    stranger->setPointNum(99);
    alarms().updateAlarmClockData(stranger);
    alarms().deleteAlarmClockByPointID(0);
    EXPECT_EQ(alarms().allAlarms().size(), 2) << "an unknown number creates and deletes nothing";
    EXPECT_EQ(alarms().getAlarmClockPointDataByID(99), nullptr);
}

TEST_F(LocationAlarmStoreTest, AlarmsBelongToTheUserAndLoggedOutToUserZero)
{
    // The user's places stay the user's: another account on the device sees none of them,
    // and the manager follows the switch without a restart, numbering per store.
    const auto mine = alarm(QStringLiteral("logged out"));
    alarms().addClockPoint(mine);
    EXPECT_EQ(mine->pointNum(), 1);

    const auto switchUser = [](qint64 uid) {
        LocalFileManager::createUserDirectoryForUser(uid);
        DataBaseManager::clearUserDataCache();
    };
    switchUser(42);
    EXPECT_TRUE(alarms().allAlarms().isEmpty()) << "user 0's alarm is not shown to user 42";
    EXPECT_EQ(alarms().getNumberOfAlarmOn(), 0u);
    const auto theirs = alarm(QStringLiteral("user 42"));
    alarms().addClockPoint(theirs);
    alarms().addClockPoint(alarm(QStringLiteral("user 42 again")));
    EXPECT_EQ(theirs->pointNum(), 1) << "numbers count in the user's own store";

    switchUser(0);
    ASSERT_EQ(alarms().allAlarms().size(), 1);
    EXPECT_EQ(alarms().allAlarms().first()->pointName(), QStringLiteral("logged out"));
    const auto next = alarm(QStringLiteral("next"));
    alarms().addClockPoint(next);
    EXPECT_EQ(next->pointNum(), 2) << "not 3: user 42's numbers are not carried over";

    switchUser(42);
    EXPECT_EQ(alarms().allAlarms().size(), 2);
}

TEST_F(LocationAlarmStoreTest, EveryStoredChangeIsAnnouncedAndNothingElse)
{
    int changes = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, kLocationAlarmsDidChangeNote, nullptr,
                                                              [&changes](const platform::Notification &) { ++changes; });
    const auto a = alarm(QStringLiteral("a"));
    alarms().addClockPoint(a);
    EXPECT_EQ(changes, 1);
    a->setDistanceNum(500);
    alarms().updateAlarmClockData(a);
    EXPECT_EQ(changes, 2);
    alarms().allAlarms();
    alarms().getTheOpenAlarmClock(true);
    const auto stranger = alarm(QStringLiteral("never stored"));
    stranger->setPointNum(77);
    alarms().updateAlarmClockData(stranger);
    alarms().deleteAlarmClockByPointID(77);
    EXPECT_EQ(changes, 2) << "reads and changes of unknown numbers change nothing";
    alarms().deleteAlarmClockByPointID(a->pointNum());
    EXPECT_EQ(changes, 3);
}

TEST_F(LocationAlarmStoreTest, MapsShowTheSwitchedOnAlarmsInTheirSourcesSystem)
{
    KRMapViewData &data = KRMapViewData::sharedInstance();
    auto source = std::make_shared<KRMapSource>();
    source->setCoordinateSystem(KRCoordinateSystemGCJ02);
    data.setMapSource(source);
    int reloads = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, AlarmUtility::kLocationAlarmDidReloadNote, nullptr,
                                                              [&reloads](const platform::Notification &) { ++reloads; });

    AlarmUtility::refreshAlarmAnnotations();
    EXPECT_EQ(reloads, 1) << "posted also without alarms";
    EXPECT_TRUE(data.annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup).value_or(KRAnnotationList()).isEmpty());

    const auto on = alarm(QStringLiteral("on"));
    alarms().addClockPoint(on);
    alarms().addClockPoint(alarm(QStringLiteral("off"), false, 31));
    AlarmUtility::refreshAlarmAnnotations();
    AlarmUtility::refreshAlarmAnnotations();
    EXPECT_EQ(reloads, 3);
    const KRAnnotationList shown = data.annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup).value_or(KRAnnotationList());
    ASSERT_EQ(shown.size(), 1) << "a rebuild replaces the group";
    const auto marker = std::dynamic_pointer_cast<AlarmClockData>(shown.first());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->pointName(), QStringLiteral("on"));
    const auto expected = KRLocationConverter::wgs84ToGcj02(on->coordinate());
    EXPECT_DOUBLE_EQ(marker->coordinate().latitude, expected.latitude);
    EXPECT_DOUBLE_EQ(marker->coordinate().longitude, expected.longitude);
    EXPECT_DOUBLE_EQ(alarms().allAlarms().first()->coordinate().latitude, 30.25) << "the store keeps WGS-84";
}
