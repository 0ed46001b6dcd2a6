/*
 * Tests the screens for message reminders, automatic backup, privacy, cache clearing and media one
 * at a time. A test flips switches or taps rows through the fixture and compares the table with
 * the stored settings, the notes sent or the requests received. Reminder, backup and media
 * switches are checked right after the tap. Privacy changes depend on a server reply and clearing
 * ends with a signal, so those two tests wait with waitUntil(). Rows are addressed by section and
 * row number, so reordering a screen means changing its test.
 */
#include "Settings/Screens/SettingsTestFixture.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Map/TileUrlCache.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Settings/Screens/AutoBackupSettingViewController.h"
#include "Settings/Screens/ClearCacheViewController.h"
#include "Settings/Screens/MediaSettingViewController.h"
#include "Settings/Screens/MessageAwakeSettingViewController.h"
#include "Settings/Screens/PrivateSettingViewController.h"
#include "Settings/Services/SettingsNotes.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QNetworkCacheMetaData>

using platform::NotificationCenter;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// What the services that follow the reminder and push switches hear.
struct Broadcasts
{
    // In order of arrival, so last() is the result of the latest flip.
    QList<int> modes;
    QList<bool> pushes;
    // Kept so that the destructor can take both handlers out again.
    QList<platform::ObserverToken> tokens;
    Broadcasts()
    {
        NotificationCenter &center = NotificationCenter::defaultCenter();
        tokens = {center.observe<MessageAwakeSettingChangeNote>(
                      [this](const MessageAwakeSettingChangeNote &note) { modes.append(note.mode); }),
                  center.observe<UpdateAPNSSettingNote>([this](const UpdateAPNSSettingNote &note) { pushes.append(note.enabled); })};
    }
    // The handlers write through this, and the notification centre outlives the object. Left
    // registered, they would write into a dead object at the next note.
    ~Broadcasts()
    {
        for (platform::ObserverToken token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    }
};

} // namespace

TEST_F(SettingsTest, MessageRemindersStoreEachSwitchAndSendTheReminderMode)
{
    // Listening starts before the screen exists, so a note sent while merely opening it would show
    // up in the first count.
    Broadcasts heard;
    auto *screen = show(new MessageAwakeSettingViewController);
    platform::TableView *table = screen->tableView();
    // Row 0 is the master switch, row 1 ring and row 2 vibrate; the flips below rely on that
    // order.
    ASSERT_EQ(table->numberOfRowsInSection(0), 3) << "reminders are on out of the box";
    renderToPng(*window, QStringLiteral("Settings/MessageAwakeSettingViewController"));

    flip(table, 0, 0);
    EXPECT_FALSE(SettingManager::defaultManager().enableNewMessageAwake());
    EXPECT_EQ(table->numberOfRowsInSection(0), 1) << "ring and vibrate hide with the master switch";
    // The whole list is compared, so one flip must send exactly one note. It also makes sure that
    // last() has an element further down.
    ASSERT_EQ(heard.modes, QList<int>{0}) << "off sends 0 although ring and vibrate stay on";
    EXPECT_TRUE(SettingManager::defaultManager().enableNewMessageRingAwake());
    renderToPng(*window, QStringLiteral("Settings/MessageAwakeSettingViewController-off"));

    flip(table, 0, 0);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(heard.modes.last(), 3) << "back on with both kept";

    // Ring off leaves vibrate (2); vibrate off too leaves nothing; ring back on alone gives 1.
    flip(table, 0, 1);
    // The mode is a sum: ring adds 1 and vibrate adds 2. Both on give 3, and taking ring away
    // leaves 2.
    EXPECT_EQ(heard.modes.last(), 2);
    flip(table, 0, 2);
    EXPECT_EQ(heard.modes.last(), 0);
    flip(table, 0, 1);
    EXPECT_EQ(heard.modes.last(), 1);
    EXPECT_TRUE(SettingManager::defaultManager().enableNewMessageRingAwake());
    EXPECT_FALSE(SettingManager::defaultManager().enableNewMessageVibrateAwake());

    // The count is remembered because modes already holds the notes of the earlier flips.
    const qsizetype modesBefore = heard.modes.size();
    flip(table, 1, 0);
    EXPECT_EQ(heard.pushes, QList<bool>{false});
    EXPECT_FALSE(SettingManager::defaultManager().enableApnsMessage());
    EXPECT_EQ(heard.modes.size(), modesBefore) << "the push switch sends only the push note";
}

TEST_F(SettingsTest, AutomaticBackupSwitchesAreStoredAndObserved)
{
    SettingManager &settings = SettingManager::defaultManager();
    QStringList observed;
    // The property name is copied into the observer so that one list can tell the four settings
    // apart. A change is noted as name=1 or name=0.
    for (const char *property : {"sportAutoBackup", "trackAutoBackup", "trackWifiBackupOnly", "interestAutoBackup"})
        settings.addObserver(QLatin1String(property), [&observed, property](const QVariant &, const QVariant &value) {
            observed.append(QStringLiteral("%1=%2").arg(QLatin1String(property)).arg(value.toBool()));
        });
    auto *screen = show(new AutoBackupSettingViewController);
    platform::TableView *table = screen->tableView();

    // Out of the box: sport and interest points back up; tracks wait to be switched on.
    struct Row { int section; bool autoOn, wifiOn, wifiEnabled; };
    // In all three rows the Wi-Fi switch is on, but it can be used just where automatic backup is
    // on: section 1 has it on and disabled.
    for (const Row &row : {Row{0, true, true, true}, Row{1, false, true, false}, Row{2, true, true, true}}) {
        EXPECT_EQ(switchAt(table, row.section, 0)->isOn(), row.autoOn) << row.section;
        EXPECT_EQ(switchAt(table, row.section, 1)->isOn(), row.wifiOn) << row.section;
        EXPECT_EQ(switchAt(table, row.section, 1)->isEnabled(), row.wifiEnabled) << row.section;
    }
    renderToPng(*window, QStringLiteral("Settings/AutoBackupSettingViewController"));

    // Section 1 is taken through the full circle: automatic backup on, its Wi-Fi switch off,
    // automatic backup off again. This shows that disabling the Wi-Fi switch does not reset it.
    flip(table, 1, 0);
    EXPECT_TRUE(settings.trackAutoBackup());
    EXPECT_TRUE(switchAt(table, 1, 1)->isEnabled());
    flip(table, 1, 1);
    EXPECT_FALSE(settings.trackWifiBackupOnly());
    flip(table, 1, 0);
    EXPECT_FALSE(switchAt(table, 1, 1)->isEnabled()) << "greyed out with automatic backup off";
    EXPECT_FALSE(switchAt(table, 1, 1)->isOn()) << "but it keeps its state";
    EXPECT_FALSE(settings.trackWifiBackupOnly());
    flip(table, 2, 0);
    // Four flips give four entries in this order. An extra trackWifiBackupOnly entry would mean
    // that greying out the switch had written the setting.
    EXPECT_EQ(observed, (QStringList{"trackAutoBackup=1", "trackWifiBackupOnly=0", "trackAutoBackup=0",
                                     "interestAutoBackup=0"}));
}

TEST_F(SettingsTest, PrivacyChangesGoToTheServerAndFollowItsAnswer)
{
    logIn();
    QList<QString> sent;
    // The route refers to this variable, so assigning a new answer later changes the reply to the
    // next request without routing again.
    HttpResponse answer = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    server().route("POST", QStringLiteral("/modifyUserProperty"), [&](const HttpRequestRecord &request) {
        sent.append(request.bodyValue(QStringLiteral("value")).value_or(QString()));
        return answer;
    });
    auto *screen = show(new PrivateSettingViewController);
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(screen->title(), QString::fromUtf8("隐私设置"));
    renderToPng(*window, QStringLiteral("Settings/PrivateSettingViewController"));

    tapRow(table, 0, 0);
    EXPECT_TRUE(sent.isEmpty()) << "the checked row again changes nothing";

    tapRow(table, 0, 1);
    // The request is recorded before its reply has reached the screen. The end of the loading
    // display is what tells that the answer has been dealt with.
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty() && !ViewProgress::isLoading(screen->view()); }));
    EXPECT_EQ(sent.last(), QStringLiteral("isCheck=1"));
    // An accepted change must reach the logged-in user as well as the checkmark in the table.
    EXPECT_TRUE(AccountManager::loggedInUserInfo()->needVerify());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->accessoryType(), platform::TableViewCell::AccessoryType::Checkmark);

    // Refused: the text of the server shows and the switch returns to the accepted state.
    answer = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 7}, {QStringLiteral("errMsg"), QStringLiteral("busy")}});
    ASSERT_TRUE(switchAt(table, 1, 0)->isOn() == false);
    flip(table, 1, 0);
    EXPECT_EQ(screen->warningLabelText(), PrivateSettingViewController::warningText(true)) << "at once, before the reply";
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 2 && !ViewProgress::isLoading(screen->view()); }));
    EXPECT_EQ(sent.last(), QStringLiteral("searchByPhone=1"));
    // Three places must agree on the old value after a refusal: the screen's own field, the switch
    // and the logged-in user.
    EXPECT_EQ(screen->searchByPhone(), 0);
    EXPECT_FALSE(switchAt(table, 1, 0)->isOn());
    EXPECT_EQ(AccountManager::loggedInUserInfo()->searchByPhone, 0);

    // No reply at all: the same reset.
    answer = HttpResponse::text("down", "text/plain", 502);
    // sent was 2 long before this flip, so waiting for 3 cannot be satisfied by an earlier
    // request.
    flip(table, 3, 0);
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 3 && !ViewProgress::isLoading(screen->view()); }));
    EXPECT_EQ(sent.last(), QStringLiteral("dynamicShowOnlyFriends=1"));
    EXPECT_EQ(screen->dynamicShowOnlyFriends(), 0);
    EXPECT_FALSE(switchAt(table, 3, 0)->isOn());
}

TEST_F(SettingsTest, ClearingTheMapCacheFreesWhatTheScreenShowed)
{
    // A cached tile response on disk, as the tile loader leaves one.
    platform::TileUrlCache *cache = KRTileOverlay::tileCache();
    QNetworkCacheMetaData meta;
    meta.setUrl(QUrl(QStringLiteral("http://127.0.0.1/tile/1/2/3.png")));
    // Marks the reply as one that may be stored on disk; the expiry a day ahead keeps the entry
    // from counting as stale during the test.
    meta.setSaveToDisk(true);
    meta.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    QIODevice *device = cache->prepare(meta);
    ASSERT_NE(device, nullptr);
    device->write(QByteArray(1'500'000, 'x'));
    // Completes the entry. The device belongs to the cache, so it must not be used or deleted
    // after this call.
    cache->insert(device);
    const qint64 cached = KRTileOverlay::cachedDiskCapacity();
    // Set below the 1'500'000 bytes written, so the test does not depend on how the cache accounts
    // for its entry to the byte.
    ASSERT_GT(cached, 1'400'000);

    // Downloaded files and an import left behind, for the file-cache row.
    const QString picture = LocalFileManager::pathForFile(77, 0, 0);
    QDir().mkpath(QFileInfo(picture).path());
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // folder has to exist first, since open() does not create it.
    QFile(picture).open(QIODevice::WriteOnly);
    const QString imported = QDir(LocalFileManager::importCacheFolderUrl()).filePath(QStringLiteral("walk.gpx"));
    QDir().mkpath(LocalFileManager::importCacheFolderUrl());
    QFile(imported).open(QIODevice::WriteOnly);

    // With the time set by hand, messages age when the test advances the clock.
    platform::Clock::setNow(QDateTime::currentDateTimeUtc()); // the messages' time is the test's
    auto *screen = new ClearCacheViewController;
    screen->setStyle(platform::TableView::Style::Grouped);
    show(screen);
    platform::TableView *table = screen->tableView();
    // Row 1 is the map cache and row 0 the downloaded files. The text is compared with the
    // measured size, not with a fixed figure.
    EXPECT_EQ(detailText(table, 0, 1), ClearCacheViewController::mapCacheText(cached));
    renderToPng(*window, QStringLiteral("Settings/ClearCacheViewController"));

    // A counter rather than a flag, so the end of the second clearing can be told from the end of
    // the first.
    int finished = 0;
    QObject::connect(screen, &ClearCacheViewController::clearingFinished, screen, [&] { ++finished; });
    tapRow(table, 0, 1);
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_EQ(KRTileOverlay::cachedDiskCapacity(), 0);
    EXPECT_EQ(detailText(table, 0, 1), QStringLiteral("0.00MB"));
    EXPECT_TRUE(QFile::exists(picture)) << "the map row leaves downloaded files";

    // Events are processed after each step, so the message can first start to fade and then
    // finish. Tapping row 0 earlier would have no effect.
    for (double step : {3.0, 1.0}) { // the "done" message, which holds off taps, stays, then fades
        platform::Clock::advance(step);
        QApplication::processEvents();
    }
    tapRow(table, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }));
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_FALSE(QFile::exists(imported));
    EXPECT_TRUE(QFileInfo(LocalFileManager::importCacheFolderUrl()).isDir()) << "an empty import folder stays";

    struct Case { qint64 bytes; const char *text; };
    // Megabytes are decimal: 524'288'000 / 1'000'000 is 524.288, shown as 524.29. Dividing by 1024
    // * 1024 would give 500.00.
    for (const Case &c : {Case{1'500'000, "1.50MB"}, Case{0, "0.00MB"}, Case{524'288'000, "524.29MB"}})
        EXPECT_EQ(ClearCacheViewController::mapCacheText(c.bytes), QLatin1String(c.text));
}

TEST_F(SettingsTest, MediaSwitchesWriteOnlyTheirOwnSetting)
{
    auto *screen = new MediaSettingViewController;
    screen->setStyle(platform::TableView::Style::Grouped);
    show(screen);
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(cellText(table, 0, 0), QString::fromUtf8("图片"));
    renderToPng(*window, QStringLiteral("Settings/MediaSettingViewController"));
    // These cells are a type of their own that hands out its switch, so the switch is tapped
    // directly instead of through the fixture's flip(), which looks at the accessory view.
    auto *video = dynamic_cast<MediaSettingCell *>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(video, nullptr);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(video->switchButton()));
    // Video is off after a single tap, so it was on before; the image switch next to it must still
    // be on.
    EXPECT_FALSE(SettingManager::defaultManager().enableAutoSaveVideo());
    EXPECT_TRUE(SettingManager::defaultManager().enableAutoSaveImage());
}
