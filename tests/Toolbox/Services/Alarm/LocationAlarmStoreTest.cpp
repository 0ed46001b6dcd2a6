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
#include "support/RefusedTable.h"

#include <QDateTime>

namespace {

// Builds an alarm that is not stored yet. No number is set here, since addClockPoint() writes it
// into the object. Everything but the name, the switch and the latitude is fixed, so the read-back
// test can compare against known values.
AlarmClockDataPtr alarm(const QString &name, bool open = true, double latitude = 30.25)
{
    auto a = std::make_shared<AlarmClockData>(platform::LocationCoordinate2D{latitude, 120.125}, name);
    a->setDistanceNum(300);
    a->setIsOpen(open);
    a->setIsOnlyOnce(true);
    a->setPositionName(QStringLiteral("by the lake"));
    // A fixed whole second in UTC keeps the later comparison independent of the clock, the local
    // time zone and fractions of a second.
    a->setCreateTime(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    return a;
}

} // namespace

class LocationAlarmStoreTest : public PendariTest
{
protected:
    // The tests start logged out, so user 0's directory must exist before the first alarm is
    // written.
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
    }
    // Asks for the shared manager on each call instead of keeping a reference, so that calls after
    // restartProcess() reach the new manager and not the one that was reset.
    static KDLocationAlarmManager &alarms() { return KDLocationAlarmManager::sharedManager(); }
    // A new process: the manager and its remembered number go, the store stays.
    static void restartProcess() { platform::Shared<KDLocationAlarmManager>::reset(); }
};

// Tells the two sources of a number apart: the one remembered by the running manager and the
// highest one in the store. Each deletion removes the highest alarm, because only then do the two
// disagree.
TEST_F(LocationAlarmStoreTest, NumbersStartAtOneNeverComeBackAndContinueAfterARestart)
{
    const auto first = alarm(QStringLiteral("first"));
    EXPECT_TRUE(alarms().addClockPoint(first));
    EXPECT_EQ(first->pointNum(), 1) << "the caller's object carries its number";
    const auto second = alarm(QStringLiteral("second"));
    EXPECT_TRUE(alarms().addClockPoint(second));
    EXPECT_EQ(second->pointNum(), 2);

    // With 2 gone the highest stored number is 1, so counting from the store would hand out 2
    // again. The expected 3 can only come from what the manager remembers.
    EXPECT_TRUE(alarms().deleteAlarmClockByPointID(2));
    const auto third = alarm(QStringLiteral("third"));
    EXPECT_TRUE(alarms().addClockPoint(third));
    EXPECT_EQ(third->pointNum(), 3) << "a deleted number is not reused while running";

    // Only alarm 1 is left in the store. The remembered number would lead to 4, but the restart
    // drops it, and the next alarm gets 1 + 1 = 2.
    EXPECT_TRUE(alarms().deleteAlarmClockByPointID(3));
    restartProcess();
    const auto afterRestart = alarm(QStringLiteral("after"));
    EXPECT_TRUE(alarms().addClockPoint(afterRestart));
    EXPECT_EQ(afterRestart->pointNum(), 2) << "one above the highest stored";
}

// Goes through one alarm's life in the store: add, read, change the copy, update. It then tries
// numbers that no stored alarm has, which must leave the two stored ones as they are.
TEST_F(LocationAlarmStoreTest, StoredAlarmsReadBackWholeAndChangeOnlyThroughAnUpdate)
{
    const auto a = alarm(QStringLiteral("Hut"));
    a->setRingNum(2);
    EXPECT_TRUE(alarms().addClockPoint(a));
    // A switched-off alarm beside the first makes the counts meaningful: one alarm on out of two
    // stored.
    EXPECT_TRUE(alarms().addClockPoint(alarm(QStringLiteral("off"), false)));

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
    // The test never sets a group tag, so this value comes with the alarm itself and not from the
    // data above.
    EXPECT_EQ(read->groupTag(), QStringLiteral("20"));

    // Changes the fetched object only. The next line queries again and still finds the alarm on,
    // which shows that queries do not hand out an object shared with the manager.
    read->setIsOpen(false);
    EXPECT_TRUE(alarms().getAlarmClockPointDataByID(a->pointNum())->isOpen()) << "not stored until updated";
    EXPECT_EQ(alarms().getNumberOfAlarmOn(), 1u);
    // The update finds the stored alarm by the number that the fetched object carries, and the
    // count of alarms on falls from 1 to 0.
    EXPECT_TRUE(alarms().updateAlarmClockData(read));
    EXPECT_EQ(alarms().getNumberOfAlarmOn(), 0u);
    // Both alarms are off by now, and both come back when the argument is false.
    EXPECT_EQ(alarms().getTheOpenAlarmClock(false).size(), 2);

    const auto stranger = alarm(QStringLiteral("never stored"));
    stranger->setPointNum(99);
    EXPECT_FALSE(alarms().updateAlarmClockData(stranger)) << "an alarm never stored is not inserted";
    // Unlike an update, deleting a number that is not stored reports success. A true result
    // therefore means that no such alarm remains, not that one was removed.
    EXPECT_TRUE(alarms().deleteAlarmClockByPointID(0));
    EXPECT_EQ(alarms().allAlarms().size(), 2) << "an unknown number creates and deletes nothing";
    EXPECT_EQ(alarms().getAlarmClockPointDataByID(99), nullptr);
}

TEST_F(LocationAlarmStoreTest, AlarmsBelongToTheUserAndLoggedOutToUserZero)
{
    // The user's places stay the user's: another account on the device sees none of them,
    // and the manager follows the switch without a restart, numbering per store.
    const auto mine = alarm(QStringLiteral("logged out"));
    EXPECT_TRUE(alarms().addClockPoint(mine));
    EXPECT_EQ(mine->pointNum(), 1);

    // Moves to another user's store by creating that user's directory and then clearing the cached
    // user data. The manager is deliberately not reset, because it has to notice the switch by
    // itself.
    const auto switchUser = [](qint64 uid) {
        LocalFileManager::createUserDirectoryForUser(uid);
        DataBaseManager::clearUserDataCache();
    };
    switchUser(42);
    EXPECT_TRUE(alarms().allAlarms().isEmpty()) << "user 0's alarm is not shown to user 42";
    EXPECT_EQ(alarms().getNumberOfAlarmOn(), 0u);
    const auto theirs = alarm(QStringLiteral("user 42"));
    EXPECT_TRUE(alarms().addClockPoint(theirs));
    // The second alarm raises user 42's highest number to 2. Back at user 0, a counter carried
    // over would then give 3, while user 0's own store, holding only alarm 1, gives 2.
    EXPECT_TRUE(alarms().addClockPoint(alarm(QStringLiteral("user 42 again"))));
    EXPECT_EQ(theirs->pointNum(), 1) << "numbers count in the user's own store";

    switchUser(0);
    ASSERT_EQ(alarms().allAlarms().size(), 1);
    EXPECT_EQ(alarms().allAlarms().first()->pointName(), QStringLiteral("logged out"));
    const auto next = alarm(QStringLiteral("next"));
    EXPECT_TRUE(alarms().addClockPoint(next));
    EXPECT_EQ(next->pointNum(), 2) << "not 3: user 42's numbers are not carried over";

    // Returning to user 42 finds both alarms again, so a switch hides a store's alarms without
    // removing them.
    switchUser(42);
    EXPECT_EQ(alarms().allAlarms().size(), 2);
}

// Counts the notes across a run of calls: add makes 1, update 2, and the final delete 3. The reads
// and the unknown number 77 in between must leave the count at 2.
TEST_F(LocationAlarmStoreTest, EveryStoredChangeIsAnnouncedAndNothingElse)
{
    // The handler writes to this counter by reference. It is declared before the owner of the
    // observer, so it outlives that owner.
    int changes = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, kLocationAlarmsDidChangeNote, nullptr,
                                                              [&changes](const platform::Notification &) { ++changes; });
    const auto a = alarm(QStringLiteral("a"));
    EXPECT_TRUE(alarms().addClockPoint(a));
    EXPECT_EQ(changes, 1);
    a->setDistanceNum(500);
    EXPECT_TRUE(alarms().updateAlarmClockData(a));
    EXPECT_EQ(changes, 2);
    alarms().allAlarms();
    alarms().getTheOpenAlarmClock(true);
    const auto stranger = alarm(QStringLiteral("never stored"));
    stranger->setPointNum(77);
    EXPECT_FALSE(alarms().updateAlarmClockData(stranger));
    // The call succeeds although nothing is stored under 77, so the note and not the return value
    // tells whether the store changed.
    EXPECT_TRUE(alarms().deleteAlarmClockByPointID(77));
    EXPECT_EQ(changes, 2) << "reads and changes of unknown numbers change nothing";
    EXPECT_TRUE(alarms().deleteAlarmClockByPointID(a->pointNum()));
    EXPECT_EQ(changes, 3);
}

// Follows alarms from the store to the map's annotation group. Only switched-on alarms get there,
// with coordinates converted for the map source, and each refresh posts one reload note.
TEST_F(LocationAlarmStoreTest, MapsShowTheSwitchedOnAlarmsInTheirSourcesSystem)
{
    KRMapViewData &data = KRMapViewData::sharedInstance();
    auto source = std::make_shared<KRMapSource>();
    // Alarms are stored in WGS-84. A source in another system makes a forgotten conversion
    // visible, since the marker would then keep the stored coordinates.
    source->setCoordinateSystem(KRCoordinateSystemGCJ02);
    data.setMapSource(source);
    int reloads = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, AlarmUtility::kLocationAlarmDidReloadNote, nullptr,
                                                              [&reloads](const platform::Notification &) { ++reloads; });

    AlarmUtility::refreshAlarmAnnotations();
    EXPECT_EQ(reloads, 1) << "posted also without alarms";
    // A group that does not exist and a group that is empty both count as no markers here.
    EXPECT_TRUE(data.annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup).value_or(KRAnnotationList()).isEmpty());

    const auto on = alarm(QStringLiteral("on"));
    EXPECT_TRUE(alarms().addClockPoint(on));
    EXPECT_TRUE(alarms().addClockPoint(alarm(QStringLiteral("off"), false, 31)));
    AlarmUtility::refreshAlarmAnnotations();
    // Refreshing twice in a row is intended: the notes go from 1 to 3, yet there must still be one
    // marker. Adding to the group instead of replacing it would give two.
    AlarmUtility::refreshAlarmAnnotations();
    EXPECT_EQ(reloads, 3);
    const KRAnnotationList shown = data.annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup).value_or(KRAnnotationList());
    ASSERT_EQ(shown.size(), 1) << "a rebuild replaces the group";
    // The marker on the map is itself an alarm object, so its name can be checked after the cast.
    const auto marker = std::dynamic_pointer_cast<AlarmClockData>(shown.first());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->pointName(), QStringLiteral("on"));
    // The expected position comes from the same converter, so this checks that the conversion is
    // applied exactly once, not the arithmetic of the conversion.
    const auto expected = KRLocationConverter::wgs84ToGcj02(on->coordinate());
    EXPECT_DOUBLE_EQ(marker->coordinate().latitude, expected.latitude);
    EXPECT_DOUBLE_EQ(marker->coordinate().longitude, expected.longitude);
    // Converting a marker must not write back to the stored alarm, or every refresh would shift it
    // further.
    EXPECT_DOUBLE_EQ(alarms().allAlarms().first()->coordinate().latitude, 30.25) << "the store keeps WGS-84";
}

// A refused alarm leaves nothing pending: the next one is stored alone under its own number,
// and deleting that number deletes only it. Refused changes and deletions keep the stored alarm.
TEST_F(LocationAlarmStoreTest, ARefusedWriteLeavesNothingForTheNextOneToTakeAlong)
{
    const QString table = QString::fromLatin1(KDLocationAlarmManager::kEntityName);
    const platform::StorePtr file = DataBaseManager::persistentStoreCoordinatorWithType(DataBaseManager::UserStore);
    ASSERT_TRUE(alarms().addClockPoint(alarm(QStringLiteral("kept"))));
    QStringList notes;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, kLocationAlarmsDidChangeNote, nullptr,
                                                              [&notes](const platform::Notification &) { notes << "changed"; });
    const auto refused = alarm(QStringLiteral("refused"));
    {
        // The refusal is confined to this block, so that the next alarm, added after it, can be
        // stored.
        testing_support::RefusedTable refusal(file, table, testing_support::RefusedTable::Inserts);
        EXPECT_FALSE(alarms().addClockPoint(refused));
    }
    EXPECT_EQ(refused->pointNum(), 0) << "an unstored alarm has no number";
    const auto next = alarm(QStringLiteral("next"));
    ASSERT_TRUE(alarms().addClockPoint(next));
    // The refused attempt uses up no number: "kept" has 1, so the next stored alarm gets 2 and not
    // 3.
    EXPECT_EQ(next->pointNum(), 2);
    // Starting over makes the list below come from the store alone. A refused alarm that had
    // stayed pending would show up as a third entry.
    restartProcess();
    QStringList names;
    for (const AlarmClockDataPtr &a : alarms().allAlarms())
        names << QStringLiteral("%1 %2").arg(a->pointNum()).arg(a->pointName());
    EXPECT_EQ(names, (QStringList{"1 kept", "2 next"}));

    // Adding "next" was announced. Clearing the list leaves it to record only the refused update
    // and deletion that follow.
    notes.clear();
    const auto changed = alarms().getAlarmClockPointDataByID(1);
    ASSERT_TRUE(changed);
    changed->setPointName(QStringLiteral("renamed"));
    {
        testing_support::RefusedTable refusal(file, table, testing_support::RefusedTable::Updates | testing_support::RefusedTable::Deletes);
        EXPECT_FALSE(alarms().updateAlarmClockData(changed));
        // Number 2 is stored, so false here means the deletion itself failed, unlike an unknown
        // number, which gives true.
        EXPECT_FALSE(alarms().deleteAlarmClockByPointID(2));
    }
    EXPECT_TRUE(notes.isEmpty()) << "observers hear of nothing that was not stored";
    // A later good write carries neither.
    EXPECT_TRUE(alarms().deleteAlarmClockByPointID(1));
    // Had the refused deletion of 2 stayed pending, the successful deletion of 1 would have taken
    // it along, and the list would now be empty.
    restartProcess();
    names.clear();
    for (const AlarmClockDataPtr &a : alarms().allAlarms())
        names << QStringLiteral("%1 %2").arg(a->pointNum()).arg(a->pointName());
    EXPECT_EQ(names, QStringList{"2 next"});
}
