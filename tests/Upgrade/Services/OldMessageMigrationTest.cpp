// The message steps of the old-data migration: they run for a logged-in user only, rewrite the
// old mention texts and refile the notices of the layout before 5.2.2, each once.

#include "Upgrade/Services/LegacyFixture.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/Store.h"
#include "Core/Files/ArchiverHelper.h"
#include "Upgrade/Services/TrackDataBaseUpdateTransfer.h"

#include <QCoreApplication>

using platform::UserDefaults;

namespace {

constexpr qint64 kMe = 42;

// The text is used for type 0 alone and ignored for the notice types. The sender is 1024
// throughout, so a message is told apart by its type, receiver, time and text.
KorvaIMMessagePtr message(quint16 type, qint64 receiver, quint8 receiverType, qint64 seconds, const QString &text = {})
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = receiver;
    header.receiverType = receiverType;
    header.senderID = 1024;
    header.messageType = type;
    header.time = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    message->setMessageHeader(header);
    if (type == 0)
        message->setTextBody(text);
    message->setGoingStatus(KorvaIMMessage::Done);
    return message;
}

// The tests file notices under negative receiver ids such as -2 or -24. A moved notice shows as a
// count that falls under one id and rises under another.
qint64 noticesUnder(qint64 receiver, quint16 type)
{
    return LocalMessageManager::manager()->loadMessageWithReceiveId(receiver, type, {0, LocalMessageManager::kToTheEnd}).size();
}

} // namespace

class OldMessageMigrationTest : public LegacyLayoutTest
{
protected:
    void SetUp() override
    {
        LegacyLayoutTest::SetUp();
        // The file records are done; only the message steps are left.
        UserDefaults::standardUserDefaults().setBool(true, TrackDataBaseUpdateTransfer::kFileInfoUpdatedKey);
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = kMe;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
        // Drops what was cached before the login, so that stores and parameters looked up from
        // here on belong to the new user. The folder of that user is made next, before a test
        // opens the message store.
        DataBaseManager::clearUserDataCache();
        ArchiverHelper::resetCurrentUserParameters();
        LocalFileManager::createUserDirectoryForUser(kMe);
    }
};

TEST_F(OldMessageMigrationTest, MentionsAreRewrittenAndNoticesRefiledOnceForTheLoggedInUser)
{
    auto store = LocalMessageManager::manager();
    // Five mentions: more than one page of four.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(store->saveMessage(message(0, kMe, KorvaIMMessage::UserReceiver, 1'600'000'000 + i, QStringLiteral("@USER_1024_hi %1").arg(i))));
    // There is no id between the underscores, so this text has to stay as it is. It must not keep
    // the step from finishing either, since the marker is expected to be set afterwards.
    EXPECT_TRUE(store->saveMessage(message(0, kMe, KorvaIMMessage::UserReceiver, 1'600'000'010, QStringLiteral("@USER__no id"))));
    // Type and receiver decide together. Type 440 moves from -2 to -5 but stays where it is under
    // -7. Type 393 leaves -7 for -24 while type 392 comes to -7 from -2, so one receiver both
    // loses and gains notices in the same run.
    EXPECT_TRUE(store->saveMessage(message(440, -2, KorvaIMMessage::NoticeReceiver, 1'600'000'020)));
    EXPECT_TRUE(store->saveMessage(message(440, -7, KorvaIMMessage::NoticeReceiver, 1'600'000'021)));
    EXPECT_TRUE(store->saveMessage(message(393, -7, KorvaIMMessage::NoticeReceiver, 1'600'000'022)));
    EXPECT_TRUE(store->saveMessage(message(392, -2, KorvaIMMessage::NoticeReceiver, 1'600'000'023)));

    EXPECT_FALSE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered()) << "the messages wait for their steps";
    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());

    DataBaseManager::clearUserDataCache(); // read back from the rows, not the models in memory
    // The manager is fetched again after the cache was cleared, so that the checks do not go
    // through the one used for saving.
    store = LocalMessageManager::manager();
    QStringList texts;
    // Notices come back in the same listing, so the loop keeps type 0, the one type that was given
    // a text.
    for (const KorvaIMMessagePtr &m : store->loadMessagesInRange({0, LocalMessageManager::kToTheEnd}))
        if (m->messageHeader().messageType == 0)
            texts.append(m->textBody().value_or(QString()));
    EXPECT_EQ(texts, (QStringList{"<@>1024_1024</@>hi 0", "<@>1024_1024</@>hi 1", "<@>1024_1024</@>hi 2",
                                  "<@>1024_1024</@>hi 3", "<@>1024_1024</@>hi 4", "@USER__no id"}));
    struct Filed { qint64 receiver; quint16 type; qint64 count; const char *why; };
    for (const Filed &f : {Filed{-5, 440, 1, "an invitation to certify goes to the applications"},
                           Filed{-2, 440, 0, "and leaves the system notices"},
                           Filed{-7, 440, 1, "one under another chatter stays"},
                           Filed{-24, 393, 1, "praise goes to the comments"},
                           Filed{-7, 392, 1, "staff changes go to the outing staff"}})
        EXPECT_EQ(noticesUnder(f.receiver, f.type), f.count) << f.why;

    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults.boolForKey(TrackDataBaseUpdateTransfer::kAtMessageUpdatedKey));
    const QString version = defaults.stringForKey(TrackDataBaseUpdateTransfer::kMessageConvertedVersionKey);
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::shouldConvertOldMessagesToVersion(version))
        << "whatever this build numbers itself, the notices count as refiled: " << version.toStdString();
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());

    // A marker of an older layout refiles again; the mentions are not looked at again.
    EXPECT_TRUE(store->saveMessage(message(0, kMe, KorvaIMMessage::UserReceiver, 1'600'000'030, QStringLiteral("@USER_7_late"))));
    // Type 441 is expected to move from -2 to -7, which proves that the notice step did run a
    // second time.
    EXPECT_TRUE(store->saveMessage(message(441, -2, KorvaIMMessage::NoticeReceiver, 1'600'000'031)));
    // 5.2.1 lies just below the limit of 5.2.2, so the notice step becomes due again. The marker
    // of the mention step stays set from the first run.
    defaults.setObject(QStringLiteral("5.2.1"), TrackDataBaseUpdateTransfer::kMessageConvertedVersionKey);
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    EXPECT_EQ(noticesUnder(-7, 441), 1);
    const QList<KorvaIMMessagePtr> all = store->loadMessagesInRange({0, LocalMessageManager::kToTheEnd});
    ASSERT_FALSE(all.isEmpty());
    // The late mention was saved with second 30 and the notice after it with second 31, so the
    // mention is the last but one in the list.
    EXPECT_EQ(all.at(all.size() - 2)->textBody().value_or(QString()), QStringLiteral("@USER_7_late"))
        << "the mention step ran once";
}

TEST_F(OldMessageMigrationTest, AUserWithoutMessagesGetsTheMarkersWithoutTheUpgrade)
{
    // With no messages to work on, asking is enough to set both markers, so the user never has to
    // wait for an upgrade that would do nothing.
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults.boolForKey(TrackDataBaseUpdateTransfer::kAtMessageUpdatedKey));
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::shouldConvertOldMessagesToVersion522());

    // Logged out, the message steps are neither run nor waited for.
    defaults.removeObjectForKey(TrackDataBaseUpdateTransfer::kAtMessageUpdatedKey);
    // With both markers gone and a mention saved, the steps would be due for a logged-in user. The
    // answer true below therefore comes from the logout.
    defaults.removeObjectForKey(TrackDataBaseUpdateTransfer::kMessageConvertedVersionKey);
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(message(0, kMe, KorvaIMMessage::UserReceiver, 1'600'000'000, QStringLiteral("@USER_1_x"))));
    AccountManager::setHasLoggedIn(false);
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    // The marker stays unset because the step was passed over and not done, which leaves it open
    // for a later login.
    EXPECT_FALSE(defaults.boolForKey(TrackDataBaseUpdateTransfer::kAtMessageUpdatedKey));
}

// The message store refuses the rewrites: no marker is set, nothing is half moved for good,
// and the next launch with a store that takes them finishes both steps.
TEST_F(OldMessageMigrationTest, RefusedRewritesLeaveTheirMarkersUnsetForTheNextLaunch)
{
    auto store = LocalMessageManager::manager();
    EXPECT_TRUE(store->saveMessage(message(0, kMe, KorvaIMMessage::UserReceiver, 1'600'000'000, QStringLiteral("@USER_1024_hi"))));
    EXPECT_TRUE(store->saveMessage(message(440, -2, KorvaIMMessage::NoticeReceiver, 1'600'000'020)));
    const platform::StorePtr file = store->persistentStoreCoordinator();
    ASSERT_TRUE(file);
    // Adds or drops a SQLite trigger that aborts updates of message rows. Reading and inserting
    // still work, so the steps find their messages but cannot change them. The statement runs
    // under the lock of the store file, which the message manager uses too.
    auto refuse = [&](bool on) {
        std::lock_guard lock(file->lock());
        ASSERT_TRUE(file->exec(on ? QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"DBMessage\" "
                                                   "BEGIN SELECT RAISE(ABORT, 'full'); END")
                                  : QStringLiteral("DROP TRIGGER refuseUpdate")));
    };
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    refuse(true);
    // The run still returns true, since a refused rewrite does not count as a stopped run. The
    // unset markers are what tells the next launch that work is left.
    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    refuse(false);
    EXPECT_FALSE(defaults.boolForKey(TrackDataBaseUpdateTransfer::kAtMessageUpdatedKey));
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::shouldConvertOldMessagesToVersion522()) << "the version waits for the moves";
    // No cache is cleared before this count, so a notice moved in memory ahead of its refused
    // write would be noticed as well.
    EXPECT_EQ(noticesUnder(-2, 440), 1);
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());

    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    EXPECT_EQ(noticesUnder(-5, 440), 1);
    EXPECT_EQ(noticesUnder(-2, 440), 0);
    DataBaseManager::clearUserDataCache();
    const QList<KorvaIMMessagePtr> all = LocalMessageManager::manager()->loadMessagesInRange({0, LocalMessageManager::kToTheEnd});
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first()->textBody().value_or(QString()), QStringLiteral("<@>1024_1024</@>hi"));
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
}
