/*
 * Drives the settings object through its setters, getters and observers, and compares the outcome
 * with the JSON records in the shared store. Tests that need earlier data write records first and
 * then drop the shared instance, so that the next defaultManager() has to load them. Dropping it
 * later in a test stands for a restart. The store is read through a separate context, so what is
 * expected of stored data doesn't lean on the manager's memory. The last test turns to a layer
 * flag that is set through UserDefaultsHelper and announces itself by notification.
 */
#include "support/PendariTest.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Base/Lifecycle/KeepScreenWake.h"
#include "Core/Setting/SettingManager.h"
#include "Core/Setting/UserDefaultsHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"

#include <QJsonDocument>

using platform::ManagedObjectPtr;

class SettingManagerTest : public PendariTest
{
protected:
    // The store needs its directories before the manager first uses it.
    // AStoreThatOpensLateKeepsWhatItHeld shows what happens without them: stored values can't be
    // read and changes stay in memory.
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
    }

    // What the store holds, read through a context of its own.
    static QList<QJsonObject> storedRecords()
    {
        auto context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
        QList<QJsonObject> out;
        // A failed fetch counts as no records, and a record whose text isn't JSON comes out as an
        // empty object. An empty result therefore doesn't tell a failed read from an empty store.
        const auto records = context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Setting")));
        for (const ManagedObjectPtr &r : records.value_or(QList<ManagedObjectPtr>()))
            out << QJsonDocument::fromJson(r->value(QStringLiteral("jsonData")).toByteArray()).object();
        return out;
    }

    // Puts one Setting record into the store for each text, in list order, without parsing it.
    // That lets a test plant broken JSON or several records, which the setters wouldn't produce.
    static void seed(const QList<QByteArray> &jsonTexts)
    {
        SettingManager::defaultManager(); // declares the entity
        auto context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
        for (const QByteArray &json : jsonTexts)
            context->insertNewObject(QStringLiteral("Setting"))->setValue(QStringLiteral("jsonData"), json);
        ASSERT_TRUE(context->save());
        platform::Shared<SettingManager>::reset(); // the next defaultManager loads what was seeded
    }
};

TEST_F(SettingManagerTest, AFreshInstallationReadsEveryDefaultAndStoresNothing)
{
    SettingManager &s = SettingManager::defaultManager();
    // Walks the catalogue itself, so an entry added later is checked without touching this test.
    // The literal values below also catch a default changed by mistake, which this loop would
    // accept.
    for (const SettingCatalogue::Entry &e : SettingCatalogue::entries())
        EXPECT_EQ(s.valueForProperty(e.property), e.defaultValue) << e.property.toStdString();
    EXPECT_FALSE(s.trackAutoBackup());
    for (bool on : {s.trackWifiBackupOnly(), s.sportAutoBackup(), s.sportWifiBackupOnly(), s.interestAutoBackup(),
                    s.interestWifiBackupOnly()})
        EXPECT_TRUE(on);
    EXPECT_EQ(s.sportDataBroadcastDistance(), 1000u);
    EXPECT_EQ(s.labelBroadcastDistances(), (QList<qint64>{20, 50, 100}));
    EXPECT_EQ(s.labelBroadcastTypes(), (QList<qint64>{-1, 0, 1, 2}));
    EXPECT_FLOAT_EQ(s.naviTrackLineWidth(), 5.0f);
    EXPECT_EQ(s.loadTrackLineColorHexs().size(), 10);
    EXPECT_TRUE(s.defaultMapSourceId().isNull());
    EXPECT_TRUE(s.version().isNull());
    EXPECT_TRUE(s.appVersionOfCommentApp().isNull());
    EXPECT_EQ(s.localTrackSortType(), 1);
    EXPECT_EQ(s.compassType(), 0);
    // Reading every property must not write anything: a record appears with the first setter that
    // changes something.
    EXPECT_TRUE(storedRecords().isEmpty());
}

TEST_F(SettingManagerTest, ASetterStoresOnlyWhatWasSetAndTellsItsObserversOnce)
{
    SettingManager &s = SettingManager::defaultManager();
    // Holds the old and new value of each call, in order.
    QList<std::pair<QVariant, QVariant>> told;
    int otherCalls = 0;
    s.addObserver(QStringLiteral("trackAutoBackup"), [&](const QVariant &o, const QVariant &n) { told.append({o, n}); });
    s.addObserver(QStringLiteral("trackWifiBackupOnly"), [&](const QVariant &, const QVariant &) { ++otherCalls; });

    s.setTrackAutoBackup(true);
    ASSERT_EQ(told.size(), 1);
    // The old value is the default, although the store held nothing for this property.
    EXPECT_EQ(told[0].first, QVariant(false));
    EXPECT_EQ(told[0].second, QVariant(true));
    EXPECT_EQ(otherCalls, 0);
    const auto records = storedRecords();
    ASSERT_EQ(records.size(), 1);
    // Compares the whole object, so a default written along with the changed value would fail
    // here.
    EXPECT_EQ(records[0], (QJsonObject{{"kTrackAutoBackup", true}})) << "the stored key, a JSON boolean, no defaults";

    s.setLabelBroadcastDistances({});
    EXPECT_TRUE(s.labelBroadcastDistances().isEmpty()) << "an empty list is a value";
    s.setDefaultMapSourceId(QString());
    EXPECT_TRUE(s.defaultMapSourceId().isNull());
    // isNull() is false for a member that doesn't exist, so this also proves that the key was
    // written.
    EXPECT_TRUE(storedRecords()[0].value("kDefaultMapSource").isNull()) << "an empty text is stored as null";
    EXPECT_EQ(told.size(), 1);
}

TEST_F(SettingManagerTest, UnknownMembersSurviveAndOnlyTheLastRecordIsUsed)
{
    // The first record holds a valid compassType of 2 and the last a mistyped one. Reading 0 below
    // shows that a bad value falls to the default and isn't looked up in the earlier record.
    seed({R"({"compassType":2})", R"({"kTrackAutoBackup":true,"fromANewerVersion":{"x":[1,2]},"compassType":"garbage"})"});
    SettingManager &s = SettingManager::defaultManager();
    EXPECT_TRUE(s.trackAutoBackup());
    EXPECT_EQ(s.compassType(), 0) << "a mistyped value reads as the default";
    s.setJingweduFormat(3);
    s.setEnableMapRotate(true);
    const auto records = storedRecords();
    // Two setters ran and there are still two records: a write updates the last record instead of
    // adding one.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], (QJsonObject{{"compassType", 2}})) << "the other record is left alone";
    EXPECT_EQ(records[1].value("fromANewerVersion").toObject().value("x").toArray().size(), 2);
    EXPECT_EQ(records[1].value("jingweduFormat").toInt(), 3);
    EXPECT_TRUE(records[1].value("kEnableMapRotate").toBool());

    platform::Shared<SettingManager>::reset();
    // Fetches the manager again, since s refers to the instance that the reset dropped.
    EXPECT_EQ(SettingManager::defaultManager().jingweduFormat(), 3u) << "read back after a restart";
}

TEST_F(SettingManagerTest, UnreadableStoredSettingsReadAsDefaultsAndAreReplacedWhole)
{
    seed({"this is not json"});
    SettingManager &s = SettingManager::defaultManager();
    EXPECT_TRUE(s.downloadInWifiOnly());
    s.setDownloadInWifiOnly(false);
    // The equality covers the whole record: nothing of the broken text stays, and the new record
    // holds just the one changed setting.
    EXPECT_EQ(storedRecords().last(), (QJsonObject{{"kDownloadInWifiOnly", false}}));
}

TEST_F(SettingManagerTest, SettingsWithRulesOfTheirOwn)
{
    SettingManager &s = SettingManager::defaultManager();
    int canvasCalls = 0;
    s.addObserver(QStringLiteral("canvaslineColorHexStr"), [&](const QVariant &, const QVariant &) { ++canvasCalls; });
    // A null string here and an empty one further down must both be ignored. Of the three calls
    // only the one with 00ff00 takes effect, hence a single observer call.
    s.setCanvaslineColorHexStr(QString());
    EXPECT_EQ(s.canvaslineColorHexStr(), QStringLiteral("f1191a"));
    EXPECT_TRUE(storedRecords().isEmpty()) << "an empty canvas colour writes nothing";
    s.setCanvaslineColorHexStr(QStringLiteral("00ff00"));
    s.setCanvaslineColorHexStr(QStringLiteral(""));
    EXPECT_EQ(s.canvaslineColorHexStr(), QStringLiteral("00ff00"));
    EXPECT_EQ(canvasCalls, 1);
    EXPECT_TRUE(s.enableAutoLock());
    // The write through the generic setter is ignored too, so the value stays true.
    s.setValueForProperty(QStringLiteral("enableAutoLock"), false);
    EXPECT_TRUE(s.enableAutoLock());

    QList<bool> idle;
    s.setIdleTimerDisabledHandler([&](bool disabled) { idle << disabled; });
    s.setKeepScreenWake(true);
    EXPECT_EQ(idle, QList<bool>{true});

    // A map download ending turns keep-awake off only when nothing else needs it.
    bool stillNeeded = true;
    int task = 0, other = 0;
    // The callback is asked when a download state changes, not once on registration. Flipping
    // stillNeeded below is therefore enough to withdraw the reason.
    KeepScreenWake::shared().addReason(QStringLiteral("recording"), [&] { return stillNeeded; });
    // The two ints serve only as distinct addresses. The resolver reports state 6 for task and no
    // state for other, which marks it as an object the manager should pass over.
    s.setMapDownloadTaskStateResolver([&](const void *object) -> std::optional<int> {
        if (object == &task)
            return 6;
        return std::nullopt;
    });
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Of the three posts, the first is held back by the recording reason, the second comes from an
    // unknown object, and the third turns keep-awake off.
    center.post(kMapDownloadTaskProviderStateDidChangedNote, &task);
    EXPECT_TRUE(s.keepScreenWake()) << "a recording still runs";
    stillNeeded = false;
    center.post(kMapDownloadTaskProviderStateDidChangedNote, &other);
    EXPECT_TRUE(s.keepScreenWake()) << "not a download task";
    center.post(kMapDownloadTaskProviderStateDidChangedNote, &task);
    EXPECT_FALSE(s.keepScreenWake());
    // The handler ran for the two real changes; the posts that changed nothing didn't call it.
    EXPECT_EQ(idle, (QList<bool>{true, false}));
}

TEST_F(SettingManagerTest, TheTrackLineResetRestoresAllSixAndTellsEachOnce)
{
    SettingManager &s = SettingManager::defaultManager();
    // Four of the six properties are moved off their defaults. The record and history colours are
    // left alone, yet the reset must report them as well.
    s.setNaviTrackLineWidth(9.5f);
    s.setOtherTrackLineWidth(1.0f);
    s.setNaviTrackLineColorHex(QStringLiteral("0xff000000"));
    s.setLoadTrackLineColorHexs({QStringLiteral("0xff111111")});
    // Counting starts after the setters above, so only calls made by the reset are included.
    QMap<QString, int> calls;
    for (const char *p : {"naviTrackLineWidth", "otherTrackLineWidth", "naviTrackLineColorHex", "recordTrackLineColorHex",
                          "historyTrackLineColorHex", "loadTrackLineColorHexs"})
        s.addObserver(QString::fromLatin1(p), [&calls, p](const QVariant &, const QVariant &) { ++calls[QString::fromLatin1(p)]; });

    s.setTrackLineAndColorDefault();
    EXPECT_FLOAT_EQ(s.naviTrackLineWidth(), 5.0f);
    EXPECT_FLOAT_EQ(s.otherTrackLineWidth(), 4.0f);
    EXPECT_EQ(s.naviTrackLineColorHex(), QStringLiteral("0xff55ba5c"));
    EXPECT_EQ(s.recordTrackLineColorHex(), QStringLiteral("0xffa810e8"));
    EXPECT_EQ(s.historyTrackLineColorHex(), QStringLiteral("0xffe83410"));
    EXPECT_EQ(s.loadTrackLineColorHexs().first(), QStringLiteral("0xff00ff00"));
    EXPECT_EQ(s.loadTrackLineColorHexs().last(), QStringLiteral("0xff600a85"));
    EXPECT_EQ(calls.size(), 6);
    for (auto it = calls.cbegin(); it != calls.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

TEST_F(SettingManagerTest, AStoreThatOpensLateKeepsWhatItHeld)
{
    seed({R"({"kTrackAutoBackup":true,"compassType":2})"});
    // Drops the shared objects and the home set with them, so the same home has to be set again.
    // The file written by seed() is still there, but the directories aren't initialised for this
    // run.
    platform::SharedRegistry::resetAll(); // a new run whose file layout is not made yet
    ASSERT_TRUE(platform::Paths::setHome(home()));
    SettingManager &s = SettingManager::defaultManager();
    EXPECT_FALSE(s.trackAutoBackup()) << "nothing could be read";
    // This change can't reach the store yet and has to be remembered until a later write succeeds.
    s.setCompassType(1);
    EXPECT_EQ(s.compassType(), 1) << "works from memory";

    LocalFileManager::initFileDirectories();
    // The first write once the store can open has to merge three sources: the stored
    // kTrackAutoBackup, the compassType of 1 kept in memory, which beats the stored 2, and the
    // value set here.
    s.setEnableMapRotate(true);
    const QJsonObject stored = storedRecords().last();
    EXPECT_TRUE(stored.value("kTrackAutoBackup").toBool()) << "a stored setting is not lost";
    EXPECT_EQ(stored.value("compassType").toInt(), 1) << "the value set in this run wins";
    EXPECT_TRUE(stored.value("kEnableMapRotate").toBool());
    // The merge also reaches the running manager, which answered false for this property before.
    EXPECT_TRUE(s.trackAutoBackup());
}

TEST_F(SettingManagerTest, SigningOutAndInChangesNoSetting)
{
    SettingManager &s = SettingManager::defaultManager();
    s.setAutoPauseSwitch(false);
    // Goes through signed out (0) and then a user (42), clearing user data each time. Settings sit
    // in the shared store, so neither step may touch them.
    for (qint64 uid : {0, 42}) {
        DataBaseManager::clearUserDataCache();
        ArchiverHelper::resetCurrentUserParameters();
        LocalFileManager::createUserDirectoryForUser(uid);
        EXPECT_FALSE(s.autoPauseSwitch());
    }
    // Rules out that the value survived merely in memory.
    platform::Shared<SettingManager>::reset();
    EXPECT_FALSE(SettingManager::defaultManager().autoPauseSwitch());
}

TEST_F(SettingManagerTest, ObserversOwnedByAnObjectStopWithIt)
{
    SettingManager &s = SettingManager::defaultManager();
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    // This observer is tied to owner and adds 1; the next has no owner and adds 10. The total of
    // 11 proves that each ran exactly once.
    s.addObserver(QStringLiteral("autoSendPos"), [&](const QVariant &, const QVariant &) { ++calls; }, owner.get());
    const quint64 token = s.addObserver(QStringLiteral("autoSendPos"), [&](const QVariant &, const QVariant &) { calls += 10; });
    s.setAutoSendPos(true);
    EXPECT_EQ(calls, 11);
    // Destroying the owner ends its observer without a removeObserver call, while the other one
    // needs its token.
    owner.reset();
    s.removeObserver(token);
    s.setAutoSendPos(false);
    EXPECT_EQ(calls, 11);
}

TEST_F(SettingManagerTest, LayerFlagsPostOnlyWhenSetToYes)
{
    int posts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(kIsShowedRoadNetworkNotification, nullptr,
                                                              [&](const platform::Notification &) { ++posts; });
    EXPECT_FALSE(UserDefaultsHelper::isShowedRoadNetwork());
    // Setting the flag to no must stay silent; the notification goes with yes.
    UserDefaultsHelper::setIsShowedRoadNetwork(false);
    EXPECT_EQ(posts, 0);
    UserDefaultsHelper::setIsShowedRoadNetwork(true);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(UserDefaultsHelper::isShowedRoadNetwork());
    // The road network flag must not switch on the contour flag with it.
    EXPECT_FALSE(UserDefaultsHelper::isShowedContour());
}
