/*
 * Checks a key-value store against the file behind it: what memory answers, what reaches the disk
 * and when, and what survives a relaunch, a corrupt file, a full disk or a second process. The
 * tests look past the store in memory by unarchiving the file or by opening another store on the
 * same path. A relaunch destroys the stores, so references taken earlier are dead and must be
 * fetched again. The app group tests run a helper program on the same data to show that the writes
 * of two processes are merged.
 */
#include "support/PendariTest.h"
#include "support/FileSizeLimit.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

using platform::UserDefaults;

namespace {
// Drops the in-memory suites so that the next access reads the files again, as a new launch would.
void relaunch()
{
    platform::SharedRegistry::resetAll();
}
void rehome(const QString &home)
{
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(platform::Paths::setHome(home));
}
} // namespace

class UserDefaultsTest : public PendariTest
{
};

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerButAreNotStored)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    // Registered values are a fallback: the value stored for kEnvironmentSetting on the next line
    // takes precedence over the 1 given here.
    defaults.registerDefaults({{"kSocketPortSetting", 7900}, {"kEnvironmentSetting", 1}});
    defaults.setInteger(2, QStringLiteral("kEnvironmentSetting"));
    EXPECT_EQ(defaults.integerForKey("kSocketPortSetting"), 7900);
    EXPECT_EQ(defaults.integerForKey("kEnvironmentSetting"), 2);

    const QVariantMap onDisk = platform::KeyedArchiver::unarchiveObjectWithFile(defaults.filePath())->toMap();
    EXPECT_EQ(onDisk, (QVariantMap{{"kEnvironmentSetting", 2}}));

    relaunch();
    rehome(home());
    auto &again = UserDefaults::standardUserDefaults();
    // Registration lasts only as long as the store in memory, so it has to be repeated after a
    // relaunch.
    EXPECT_FALSE(again.objectForKey("kSocketPortSetting").isValid());
    EXPECT_EQ(again.integerForKey("kEnvironmentSetting"), 2);

    again.removeObjectForKey(QStringLiteral("kEnvironmentSetting"));
    EXPECT_FALSE(again.objectForKey("kEnvironmentSetting").isValid());
}

TEST_F(UserDefaultsTest, SeveralKeysAreSavedTogetherAndUnchangedOnesNotAtAll)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(1, QStringLiteral("gone"));
    // An invalid QVariant removes its key, so one call can set a and b and drop gone.
    defaults.setValues({{"a", 1.5}, {"b", QStringLiteral("x")}, {"gone", QVariant()}});
    const QVariantMap onDisk = platform::KeyedArchiver::unarchiveObjectWithFile(defaults.filePath())->toMap();
    EXPECT_EQ(onDisk, (QVariantMap{{"a", 1.5}, {"b", QStringLiteral("x")}}));

    // With the file gone, any save would bring it back, which makes an unwanted write visible.
    QFile::remove(defaults.filePath());
    defaults.setValues({{"a", 1.5}, {"b", QStringLiteral("x")}});
    EXPECT_FALSE(QFileInfo::exists(defaults.filePath())) << "nothing changed, nothing written";
}

TEST_F(UserDefaultsTest, TypedGettersAndNamedSuitesAreSeparate)
{
    auto &standard = UserDefaults::standardUserDefaults();
    auto &named = UserDefaults::suite(QStringLiteral("other"));
    standard.setObject(QVariantMap{{"a", 1}}, QStringLiteral("map"));
    standard.setObject(QByteArray("raw"), QStringLiteral("data"));
    standard.setDouble(2.5, QStringLiteral("d"));
    // The same key as in the standard suite, to show that neither value replaces the other.
    named.setBool(true, QStringLiteral("map"));

    EXPECT_EQ(standard.dictionaryForKey("map"), (QVariantMap{{"a", 1}}));
    EXPECT_EQ(standard.dataForKey("data"), QByteArray("raw"));
    // Asking for bytes under a key that holds a number gives an empty array, not a conversion.
    EXPECT_TRUE(standard.dataForKey("d").isEmpty());
    EXPECT_DOUBLE_EQ(standard.doubleForKey("d"), 2.5);
    EXPECT_TRUE(named.boolForKey("map"));
    EXPECT_NE(standard.filePath(), named.filePath());
}

TEST_F(UserDefaultsTest, CorruptFileReadsEmptyAndStaysUntilTheNextSave)
{
    // The path is copied first, because the relaunch destroys the store it comes from.
    const QString path = UserDefaults::standardUserDefaults().filePath();
    relaunch();
    rehome(home());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xd9\xd9\xf7\xa1garbage");
    f.close();

    auto &defaults = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    EXPECT_FALSE(defaults.stringForKey("anything").size());
    // Reading must leave the damaged bytes as they are; the save below is what replaces them.
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("\xd9\xd9\xf7\xa1garbage"));

    defaults.setObject(QStringLiteral("v"), QStringLiteral("k"));
    relaunch();
    rehome(home());
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("k"), QStringLiteral("v"));
}

TEST_F(UserDefaultsTest, LeftoverTemporaryFileOfAnInterruptedSaveIsHarmless)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("kept"), QStringLiteral("k"));
    const QString path = defaults.filePath();
    // What a save killed half way leaves beside the store.
    QFile leftover(path + QStringLiteral(".Xa8Bc2"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    // Five bytes cut from an archive with another value under k: if they were read in place of the
    // store, k would not come back as "kept".
    leftover.write(platform::KeyedArchiver::archivedData(QVariantMap{{"k", "half"}}).left(5));
    leftover.close();

    relaunch();
    rehome(home());
    auto &again = UserDefaults::standardUserDefaults();
    EXPECT_EQ(again.stringForKey("k"), QStringLiteral("kept"));
    again.setObject(QStringLiteral("next"), QStringLiteral("k2"));
    relaunch();
    rehome(home());
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("k2"), QStringLiteral("next"));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("k"), QStringLiteral("kept"));
}

// Changes made soon are read back at once in this process; the file, which is what another
// process or the next launch reads, gets them once the save delay has passed on the run loop,
// or at once from synchronize(), an immediate save or the end of the store.
TEST_F(UserDefaultsTest, ChangesMadeSoonReachTheFileWithinTheSaveDelay)
{
    // With the clock set, the delay runs out only through advance, so a slow machine cannot upset
    // the checks made before it.
    platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    auto &defaults = UserDefaults::standardUserDefaults();
    // Opens a new store on the file at each call, so it shows what is on disk and not the changes
    // still pending in defaults.
    const auto onDisk = [&defaults] { return UserDefaults(defaults.filePath(), false).dictionaryRepresentation(); };
    defaults.setInteger(1, QStringLiteral("early"));
    defaults.setValuesSoon({{"a", 1.5}, {"early", QVariant()}});
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("a"), 1.5);
    EXPECT_FALSE(defaults.objectForKey("early").isValid());
    // Memory already answers that early is gone, but the file still has it: removals wait for the
    // delay too.
    EXPECT_EQ(onDisk(), (QVariantMap{{"early", 1}}));
    platform::Clock::advance(UserDefaults::kSaveDelay / 2);
    EXPECT_EQ(onDisk(), (QVariantMap{{"early", 1}}));
    platform::Clock::advance(UserDefaults::kSaveDelay / 2);
    EXPECT_EQ(onDisk(), (QVariantMap{{"a", 1.5}}));

    // A burst waits for the delay after its first change, not its last.
    defaults.setValuesSoon({{"b", 1}});
    platform::Clock::advance(UserDefaults::kSaveDelay / 2);
    defaults.setValuesSoon({{"b", 2}});
    EXPECT_FALSE(onDisk().contains("b"));
    platform::Clock::advance(UserDefaults::kSaveDelay / 2);
    // b = 1 starts the delay and b = 2 follows half way through. The save falls due one full delay
    // after the first change and writes the value held by then, 2.
    EXPECT_EQ(onDisk().value("b"), 2);

    defaults.setValuesSoon({{"c", QStringLiteral("x")}});
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(onDisk().value("c"), QStringLiteral("x"));

    defaults.setValuesSoon({{"d", 4}});
    defaults.setInteger(5, QStringLiteral("e"));
    EXPECT_EQ(onDisk().value("d"), 4) << "an immediate save takes the pending changes along";

    // The clock is not moved here, so the end of the store must be what writes the pending value.
    defaults.setValuesSoon({{"f", true}});
    relaunch();
    rehome(home());
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("f"));
    platform::Clock::resume();
}

// A value that carries a record is stored and answered: refused by the file (a full disk), it
// is not held here either, so nobody acts on what the next launch would not know; an earlier
// value stays in both. With room it is stored and read back after a relaunch.
TEST_F(UserDefaultsTest, AStoredRecordIsHeldOnlyWhenTheFileTookIt)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    ASSERT_TRUE(defaults.storeObject(QStringLiteral("first"), QStringLiteral("sentPosts")));
    defaults.setObject(7, QStringLiteral("other"));
    {
        // The limit lasts as long as this object, so the inner scope lifts it before the store is
        // used again.
        testing_support::FileSizeLimit full(16);
        ASSERT_TRUE(full.isActive());
        // One refusal for a key with an earlier value and one for a new key: the first must go
        // back to "first", the second to no value at all.
        EXPECT_FALSE(defaults.storeObject(QStringLiteral("second"), QStringLiteral("sentPosts")));
        EXPECT_FALSE(defaults.storeObject(QStringLiteral("new"), QStringLiteral("tombstones")));
    }
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("sentPosts")), QStringLiteral("first"));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("tombstones")).isValid());
    relaunch();
    auto &again = UserDefaults::standardUserDefaults();
    // After the relaunch the answers come from the file, which shows that the refused saves
    // damaged neither the record nor the other key.
    EXPECT_EQ(again.stringForKey(QStringLiteral("sentPosts")), QStringLiteral("first"));
    EXPECT_FALSE(again.objectForKey(QStringLiteral("tombstones")).isValid());
    EXPECT_EQ(again.integerForKey(QStringLiteral("other")), 7);

    EXPECT_TRUE(again.storeObject(QStringLiteral("second"), QStringLiteral("sentPosts")));
    relaunch();
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("sentPosts")), QStringLiteral("second"));
}

class AppGroupDefaultsTest : public PendariTest
{
protected:
    const QString group = QStringLiteral("group.test.pendari");

    // Starts the helper program with the home folder and the group name ahead of its command, so
    // that it works on the same store. The caller owns the returned process.
    QProcess *startPeer(const QStringList &args)
    {
        auto *peer = new QProcess;
        peer->start(QStringLiteral(PENDARI_DEFAULTS_PEER), QStringList{home(), group} + args);
        EXPECT_TRUE(peer->waitForStarted(10'000));
        return peer;
    }
    // Runs one helper command to its end and returns its output without surrounding white space.
    // The tests take empty output to mean that the helper found no value.
    QString runPeer(const QStringList &args)
    {
        std::unique_ptr<QProcess> peer(startPeer(args));
        EXPECT_TRUE(peer->waitForFinished(30'000));
        EXPECT_EQ(peer->exitCode(), 0);
        return QString::fromUtf8(peer->readAllStandardOutput()).trimmed();
    }
};

TEST_F(AppGroupDefaultsTest, EachProcessSeesTheOthersWrites)
{
    auto &shared = UserDefaults::appGroup(group);
    shared.setObject(QStringLiteral("from app"), QStringLiteral("appKey"));
    EXPECT_EQ(runPeer({"read", "appKey"}), QStringLiteral("from app"));

    runPeer({"write", "peer", "1"});
    EXPECT_EQ(shared.integerForKey("peer0"), 0);
    // A 0 could also be the answer for a missing key, so this check is what proves that the
    // helper's value arrived.
    EXPECT_TRUE(shared.objectForKey("peer0").isValid());
}

// A batched change reaches the other process once synchronised, merged with what that process
// saved in between; the other process's save never drops it either.
TEST_F(AppGroupDefaultsTest, AChangeMadeSoonReachesTheOtherProcessMergedWithItsWrites)
{
    platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    auto &shared = UserDefaults::appGroup(group);
    shared.setValuesSoon({{"soonKey", QStringLiteral("batched")}});
    // The change is still pending in this process, and the set clock keeps its delay from running
    // out.
    EXPECT_EQ(runPeer({"read", "soonKey"}), QString());
    runPeer({"write", "peer", "2"});
    EXPECT_EQ(shared.stringForKey("soonKey"), QStringLiteral("batched")) << "a reload keeps our pending change";
    EXPECT_TRUE(shared.objectForKey("peer1").isValid());
    EXPECT_TRUE(shared.synchronize());
    EXPECT_EQ(runPeer({"read", "soonKey"}), QStringLiteral("batched"));
    const QVariantMap file = UserDefaults(shared.filePath(), true).dictionaryRepresentation();
    EXPECT_TRUE(file.contains("peer0") && file.contains("peer1"));

    // Our value wins even when it equals what we read before the other process replaced it.
    shared.setInteger(7, "peer1");
    runPeer({"write", "peer", "2"});
    // The file now holds the helper's value while memory may still hold our earlier 7. Judged by
    // memory alone, this would look like no change and be dropped.
    shared.setValuesSoon({{"peer1", 7}});
    EXPECT_TRUE(shared.synchronize());
    EXPECT_EQ(runPeer({"read", "peer1"}), QStringLiteral("7"));
    platform::Clock::resume();
}

TEST_F(AppGroupDefaultsTest, ConcurrentWritersLoseNothing)
{
    auto &shared = UserDefaults::appGroup(group);
    // Both processes save 60 keys into one file at the same time. Each save has to take in the
    // other's keys, or one based on an older reading would erase some of them.
    std::unique_ptr<QProcess> peer(startPeer({"write", "peer", "60"}));
    for (int i = 0; i < 60; ++i)
        shared.setInteger(i, QStringLiteral("app") + QString::number(i));
    ASSERT_TRUE(peer->waitForFinished(30'000));
    ASSERT_EQ(peer->exitCode(), 0);

    const QVariantMap all = shared.dictionaryRepresentation();
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(all.contains(QStringLiteral("app") + QString::number(i))) << i;
        EXPECT_TRUE(all.contains(QStringLiteral("peer") + QString::number(i))) << i;
    }
}

namespace {
// A save replaces the file, so its inode tells whether anything was written.
qulonglong inode(const QString &path)
{
    struct stat st{};
    // Gives 0 when the file cannot be examined, so the test rules out 0 before it compares inodes.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qulonglong(st.st_ino) : 0;
}
} // namespace

// The recorder sets the widget's values every second: what the file already holds, ours or the
// other process's, costs no save; a changed value is saved as before.
TEST_F(AppGroupDefaultsTest, ValuesTheFileAlreadyHoldsAreNotWrittenAgain)
{
    auto &shared = UserDefaults::appGroup(group);
    shared.setValues({{"status", 0}, {"heading", 91.5}});
    const qulonglong saved = inode(shared.filePath());
    ASSERT_NE(saved, 0u);
    // None of these calls changes anything: the same two values, one of them again by itself, and
    // the removal of a key that was not there.
    shared.setValues({{"status", 0}, {"heading", 91.5}});
    shared.setInteger(0, QStringLiteral("status"));
    shared.removeObjectForKey(QStringLiteral("never set"));
    EXPECT_TRUE(shared.synchronize());
    EXPECT_EQ(inode(shared.filePath()), saved);
    EXPECT_FALSE(QFileInfo::exists(shared.filePath() + QStringLiteral(".lock")));

    runPeer({"write", "peer", "1"});
    const qulonglong peerSaved = inode(shared.filePath());
    // This process has not touched peer0 before, so finding the value unchanged takes a comparison
    // with the file as the helper left it.
    shared.setInteger(0, QStringLiteral("peer0"));
    EXPECT_EQ(inode(shared.filePath()), peerSaved) << "the other process's value is already there";

    shared.setInteger(2, QStringLiteral("status"));
    EXPECT_NE(inode(shared.filePath()), peerSaved);
    EXPECT_EQ(runPeer({"read", "status"}), QStringLiteral("2"));
    EXPECT_TRUE(UserDefaults(shared.filePath(), true).objectForKey("peer0").isValid()) << "merged, not replaced";
}
