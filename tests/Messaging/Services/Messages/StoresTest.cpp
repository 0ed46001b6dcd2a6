/*
 * Runs the message and contact stores on the files of user 1001 and checks what is left after
 * saves, loads, deletions and refused writes. A test builds models, hands them to
 * LocalMessageManager or ContactMananger, and then asks the store, the database or the file
 * system, since the model in hand says little about what was written. Refusals come from a
 * RefusedTable confined to a block, so that the saves after it go through again. The fixture must
 * have opened the user's stores before a manager is used, and no test here connects a session.
 */
#include "Messaging/Services/Messages/MessagingFixture.h"

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Store/Store.h"
#include "Platform/Store/StoreStatement.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "support/RefusedTable.h"

#include <QFile>
#include <QScopeGuard>

#include <functional>

#include <QTimeZone>

namespace {

// StoresTest does not derive from MessagingTest, so the two ids are defined again here, with the
// same values.
constexpr qint64 kMe = 1001;
constexpr qint64 kPeer = 2002;

// A text the peer sent the user at the given second.
KorvaIMMessagePtr textFromPeer(const QString &text, qint64 seconds)
{
    // The message exists just in memory until a test saves it. It is addressed to the user, so the
    // store files it under its sender: the tests look it up with kPeer as the chatter.
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = kMe;
    header.receiverType = KorvaIMMessage::UserReceiver;
    header.senderID = kPeer;
    header.messageType = 0;
    header.time = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    message->setMessageHeader(header);
    message->setTextBody(text);
    message->setGoingStatus(KorvaIMMessage::Done);
    return message;
}

// Reduces messages to their texts, in the order given, so that a whole window can be compared in
// one check.
QStringList texts(const QList<KorvaIMMessagePtr> &messages)
{
    QStringList result;
    // A message without a text adds an empty string, which keeps one entry per message.
    for (const KorvaIMMessagePtr &message : messages)
        result.append(message->textBody().value_or(QString()));
    return result;
}

} // namespace

// Adds the opened message and contact stores of user 1001 to the socket fixture; its tear-down is
// inherited unchanged.
class StoresTest : public SocketSessionTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the stores are opened last, so each test starts
        // with managers that point at the user's folder.
        SocketSessionTest::SetUp();
        openUserStores(kMe);
    }
};

// Windows counted from the newest message come back oldest first.
TEST_F(StoresTest, BackwardWindowsOfAConversation)
{
    auto store = LocalMessageManager::manager();
    // The text of each message is its position and the times are one second apart, so "0" is the
    // oldest and "9" the newest.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(store->saveMessage(textFromPeer(QString::number(i), 1700000000 + i)));

    // With the last argument true, a window is the number of newest messages to skip and the
    // number to take. {3, 3} skips 9, 8 and 7, takes 6, 5 and 4, and gives them back as 4, 5, 6.
    EXPECT_EQ(texts(store->loadMessageWithChatter(kPeer, 0, {0, 3}, true)), (QStringList{"7", "8", "9"}));
    EXPECT_EQ(texts(store->loadMessageWithChatter(kPeer, 0, {3, 3}, true)), (QStringList{"4", "5", "6"}));
    // Skipping 8 of 10 leaves two messages, so a window of 5 comes back short instead of failing.
    EXPECT_EQ(texts(store->loadMessageWithChatter(kPeer, 0, {8, 5}, true)), (QStringList{"0", "1"}));
    // A window that starts past the oldest message is empty, which is how paging back finds its
    // end.
    EXPECT_TRUE(store->loadMessageWithChatter(kPeer, 0, {10, 5}, true).isEmpty());
    EXPECT_EQ(store->loadMessageWithChatter(kPeer, 0, {0, LocalMessageManager::kToTheEnd}).size(), 10);
    EXPECT_EQ(store->countOfMessageOfChatter(kPeer, 0), 10);
}

// Messages of the same second keep the order they were stored in, and the recent list shows
// the one stored last.
TEST_F(StoresTest, EqualTimesKeepStoredOrder)
{
    auto store = LocalMessageManager::manager();
    EXPECT_TRUE(store->saveMessage(textFromPeer(QStringLiteral("first"), 1700000000)));
    EXPECT_TRUE(store->saveMessage(textFromPeer(QStringLiteral("second"), 1700000000)));
    EXPECT_TRUE(store->saveMessage(textFromPeer(QStringLiteral("third"), 1700000000)));

    EXPECT_EQ(texts(store->loadMessageWithChatter(kPeer, 0, {0, LocalMessageManager::kToTheEnd})),
              (QStringList{"first", "second", "third"}));
    // The recent list has one entry per conversation, so three messages from one peer give a
    // single row.
    const auto recent = store->recentMessages();
    ASSERT_TRUE(recent);
    ASSERT_EQ(recent->size(), 1);
    EXPECT_EQ(recent->first()->textBody().value_or(QString()), QStringLiteral("third"));
}

// Saving a file message whose body was dropped clears the stored body.
TEST_F(StoresTest, SavingWithoutBodyClearsTheStoredBody)
{
    auto store = LocalMessageManager::manager();
    auto message = textFromPeer(QString(), 1700000100);
    // The message starts as a text; its type is changed in place through the header reference, to
    // go with the file body set below.
    message->messageHeader().messageType = 4;
    auto file = std::make_shared<MessageSubFile>();
    file->fileType = MessageSubFile::kVoice;
    file->setFileID(55);
    file->fileSize = 10;
    message->setBody(file);
    EXPECT_TRUE(store->saveMessage(message));
    // Saving gives the message its store id, which ties the second save to the row already there.
    ASSERT_TRUE(message->storeID());

    message->setBody(nullptr);
    EXPECT_TRUE(store->saveMessage(message));

    // The message is built again from its stored row. The one in hand has already lost its body
    // and would pass even if the row still had the file.
    const auto fresh = LocalMessageManager::message(store->dataBaseStoreInContext(*message));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->file());
}

// Unlocking a member's map is stored like locking it.
TEST_F(StoresTest, MemberMapUnlockIsStored)
{
    auto contacts = ContactMananger::manager();
    auto member = std::make_shared<KorvaIMMemberInfo>();
    member->uid = kPeer;
    member->nickName = QStringLiteral("Ann");
    // The member is locked first, so that the later 0 has a stored 1 to replace.
    member->mapLock = 1;
    contacts->saveMember(member, 77, 1);
    ASSERT_TRUE(contacts->memberInfoOfID(kPeer, 77, 1));
    // The fallback 9 is neither locked nor unlocked, so a lock state that was not stored fails the
    // check instead of passing as 0.
    EXPECT_EQ(contacts->memberInfoOfID(kPeer, 77, 1)->mapLock.value_or(9), 1);

    member->mapLock = 0;
    // The same member under the same parent is saved again, which has to change the stored row. A
    // store that took 0 for "nothing to write" would leave the lock at 1.
    contacts->saveMember(member, 77, 1);
    EXPECT_EQ(contacts->memberInfoOfID(kPeer, 77, 1)->mapLock.value_or(9), 0);
    const auto locked = contacts->mapLockedMembersForParentId(77, 1);
    // With nobody locked, either no list or an empty one is accepted.
    EXPECT_TRUE(!locked || locked->isEmpty());
}

// A stored position keeps its fractional speed.
TEST_F(StoresTest, PositionSpeedKeepsFraction)
{
    auto contacts = ContactMananger::manager();
    KorvaIMUserPosInfo position;
    position.userID = kPeer;
    // 3.9 would come back as 3 if the speed passed through an integer on its way in or out.
    position.setSpeed(3.9f);
    ASSERT_TRUE(contacts->saveUserPosInfo(position));
    const auto stored = contacts->userPosInfoWithUserId(kPeer);
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(stored->speed, 3.9f);
}

// A tick's positions of many members go in one write: new members get a row, a member's
// old row is updated, a second row of his (left by an older version) goes, and of two
// positions of one member in the batch the later wins.
TEST_F(StoresTest, ManyPositionsAreSavedTogether)
{
    auto contacts = ContactMananger::manager();
    KorvaIMUserPosInfo old;
    old.userID = kPeer;
    old.coordinate = {1, 1};
    ASSERT_TRUE(contacts->saveUserPosInfo(old));
    {
        // The second row of one member an older version could leave.
        auto lock = contacts->lockStore();
        // The row is inserted directly into the context, under the store's lock, because
        // saveUserPosInfo would update the existing row and not make a second one. The lock ends
        // with the block, before the batch is saved.
        const auto twin = contacts->context()->insertNewObject(QString::fromLatin1(ContactMananger::kUserPosEntity));
        ASSERT_TRUE(twin);
        twin->setValue(QStringLiteral("userID"), kPeer);
        ASSERT_TRUE(contacts->context()->save());
    }
    QList<KorvaIMUserPosInfo> batch;
    // The explicit qint64 casts give the list one element type, which a braced list in a range-for
    // needs.
    for (qint64 uid : {kPeer, qint64(3003), qint64(3004), qint64(3003)}) {
        KorvaIMUserPosInfo position;
        position.userID = uid;
        // The latitude is 30 plus the number of positions already in the batch: 30 for 2002, 31
        // for 3003, 32 for 3004 and 33 for 3003 again. The value alone therefore tells which entry
        // was stored.
        position.coordinate = {30.0 + batch.size(), 120.0};
        batch.append(position);
    }
    ASSERT_TRUE(contacts->saveUserPosInfos(batch));

    auto fresh = ContactMananger::manager();
    // value_or avoids dereferencing an empty optional, so a missing position shows up as a wrong
    // number and the test goes on.
    EXPECT_DOUBLE_EQ(fresh->userPosInfoWithUserId(kPeer).value_or(KorvaIMUserPosInfo{}).coordinate.latitude, 30.0);
    EXPECT_DOUBLE_EQ(fresh->userPosInfoWithUserId(3003).value_or(KorvaIMUserPosInfo{}).coordinate.latitude, 33.0)
        << "the later of two positions in the batch";
    EXPECT_DOUBLE_EQ(fresh->userPosInfoWithUserId(3004).value_or(KorvaIMUserPosInfo{}).coordinate.latitude, 32.0);
    // Rows are counted in the table itself, since a lookup by user id would not show a leftover
    // twin. Four positions and two old rows must end as three rows: 2002, 3003 and 3004.
    const auto rows = fresh->context()->executeFetchRequest(
        platform::FetchRequest(QString::fromLatin1(ContactMananger::kUserPosEntity)));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 3) << "one row per member";
}

// A long chat opens on its newest page and the list counts its unread rows through the
// message entity's own indexes: the page is walked in order, not read whole and sorted, and
// the counts read no row.
TEST_F(StoresTest, PagesAndUnreadCountsOfAConversationAreAnsweredByIndexes)
{
    auto store = LocalMessageManager::manager();
    EXPECT_TRUE(store->saveMessage(textFromPeer(QStringLiteral("a"), 1700000000)));
    // Gives SQLite's plan for a query as one string. EXPLAIN QUERY PLAN does not run the query, so
    // the placeholders need no values and a store with a single message is enough.
    const auto plan = [&](const QString &sql) {
        auto lock = store->lockStore();
        QString text;
        const platform::StorePtr file = store->persistentStoreCoordinator();
        sqlite3_stmt *statement = file->cachedStatement(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, &text);
        // A statement that cannot be prepared gives back whatever cachedStatement left in the
        // text; the checks below then fail and print it.
        if (!statement)
            return text;
        platform::StoreStatement rows(statement);
        // Column 3 of each plan row holds SQLite's readable description of that step.
        while (rows.step() == SQLITE_ROW)
            text += rows.columnAsIs(3).toString() + QLatin1Char(';');
        return text;
    };
    // The newest page is asked for in ascending order by skipping all but the last 12: with 10,000
    // messages that is an offset of 9988.
    const QString page = plan(QStringLiteral("SELECT pk, attachInfo FROM \"DBMessage\" WHERE (\"receiverType\" = ?) AND"
                                             " (\"chatterID\" = ?) ORDER BY \"time\" ASC, pk ASC LIMIT 12 OFFSET 9988"));
    // SQLite reports a "TEMP B-TREE" when it has to sort the rows itself. Its absence shows that
    // the index already yields them by time and then by pk.
    EXPECT_TRUE(page.contains(QStringLiteral("DBMessage_conversation_index")) && !page.contains(QStringLiteral("TEMP B-TREE")))
        << page.toStdString();
    const QString unread = plan(QStringLiteral("SELECT COUNT(*) FROM \"DBMessage\" WHERE (\"status\" = ? AND \"direction\" = ?)"
                                               " AND (\"receiverType\" = ? AND \"chatterID\" = ?)"));
    // A covering index holds every column the query needs, so the count is answered without
    // touching the table.
    EXPECT_TRUE(unread.contains(QStringLiteral("COVERING INDEX DBMessage_unread_index"))) << unread.toStdString();
}

// A leader command item published again replaces the stored equal item.
TEST_F(StoresTest, LeaderCommandItemIsNotDuplicated)
{
    auto contacts = ContactMananger::manager();
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 88;
    team->teamName = QStringLiteral("Ridge walkers");
    // The team is stored first, because the command items are saved to an existing team.
    ASSERT_TRUE(contacts->saveTeamInfo(team, true));

    TeamLeaderCommandData item = TeamLeaderCommandData::initWithTrackId(
        9, QDateTime::fromSecsSinceEpoch(1800000000, QTimeZone::utc()));
    ASSERT_TRUE(contacts->saveTeamCommandDatas({item}, team));
    // The same item goes in a second time, as when a leader publishes it again; the stored list
    // must still hold one.
    ASSERT_TRUE(contacts->saveTeamCommandDatas({item}, team));

    // The size is taken from the team looked up by id, not from the model that was passed in.
    const auto stored = contacts->teamInfoByteamId(88);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->leaderCommandData);
    EXPECT_EQ(stored->leaderCommandData->size(), 1);
}

// A contact write the store refuses answers false and leaves the lists as they were, in the
// store and in the models a screen holds; nothing refused rides along with a later save.
TEST_F(StoresTest, RefusedContactWritesKeepWhatWasThere)
{
    auto contacts = ContactMananger::manager();
    auto friendToBe = std::make_shared<KorvaIMBaseUserInfo>();
    friendToBe->uid = 3003;
    friendToBe->nickName = QStringLiteral("Bo");
    // The user is stored as no friend, which is the state the refused write must leave behind.
    ASSERT_TRUE(contacts->saveUserInfo(friendToBe, false));
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 89;
    ASSERT_TRUE(contacts->saveTeamInfo(team, true));
    auto oldMember = std::make_shared<KorvaIMMemberInfo>();
    oldMember->uid = 3004;
    // The old member gives the refused new list something to lose.
    ASSERT_TRUE(contacts->saveMember(oldMember, 89, 0));
    const TeamLeaderCommandData item = TeamLeaderCommandData::initWithTrackId(
        9, QDateTime::fromSecsSinceEpoch(1800000000, QTimeZone::utc()));

    const platform::StorePtr store = contacts->persistentStoreCoordinator();
    struct Case
    {
        // One write to be refused: its name for failure messages, the table that refuses, the
        // write itself and the check that nothing changed.
        const char *why;
        const char *entity;
        std::function<bool()> write;
        // The checks return nothing because ASSERT macros leave the function they stand in, which
        // must be void. A failed ASSERT thus ends that check, not the whole test.
        std::function<void()> check;
    };
    const QList<Case> cases = {
        {"making a friend", ContactMananger::kUserEntity, [&] { return contacts->saveUserInfo(friendToBe, true); },
         [&] {
             EXPECT_FALSE(friendToBe->isMyFriend) << "the screen's user is not shown as a friend";
             EXPECT_FALSE(contacts->isUserOfIdMyFriend(3003));
             // No friends at all is answered with an empty optional, not with an empty list.
             EXPECT_FALSE(contacts->allLocalFriendInfo().has_value());
         }},
        {"a leader command", ContactMananger::kTeamEntity, [&] { return contacts->saveTeamCommandDatas({item}, team); },
         [&] {
             // A list that is not set and one that is empty both count as unchanged, since the
             // team started without items.
             EXPECT_FALSE(team->leaderCommandData && !team->leaderCommandData->isEmpty()) << "the screen's team keeps its list";
             const auto stored = contacts->teamInfoByteamId(89);
             ASSERT_TRUE(stored);
             EXPECT_FALSE(stored->leaderCommandData && !stored->leaderCommandData->isEmpty());
         }},
        {"a new member list", ContactMananger::kMemberEntity,
         [&] {
             auto newcomer = std::make_shared<KorvaIMMemberInfo>();
             newcomer->uid = 3005;
             // flashMembers puts a new list in place of the old one, so a refusal has to undo both
             // halves: 3004 must still be there and 3005 must not.
             return contacts->flashMembers({newcomer}, 89, 0);
         },
         [&] {
             const auto members = contacts->membersForParentId(89, 0);
             ASSERT_TRUE(members) << "the old list is not emptied";
             ASSERT_EQ(members->size(), 1);
             EXPECT_EQ(members->first()->uid, 3004);
         }},
    };
    for (const Case &c : cases) {
        {
            // The refusal lasts as long as this object. The block ends it before the checks and
            // the unrelated save, which have to work normally.
            testing_support::RefusedTable refused(store, QString::fromLatin1(c.entity));
            EXPECT_FALSE(c.write()) << c.why;
        }
        c.check();
        // An unrelated save afterwards stores only its own change.
        auto other = std::make_shared<KorvaIMBaseUserInfo>();
        other->uid = 3100;
        // A change left pending in the context after the refusal would be written by this save,
        // and the second check would see it.
        ASSERT_TRUE(contacts->saveUserInfo(other));
        c.check();
        // The extra user is removed again, so each case starts from the same contacts.
        ASSERT_TRUE(contacts->deleteUser(3100));
    }
}

// A mention shows the name stored for its user where one is known, else the name it carries.
TEST_F(StoresTest, MentionShowsTheStoredName)
{
    auto peer = std::make_shared<KorvaIMBaseUserInfo>();
    peer->uid = kPeer;
    peer->nickName = QStringLiteral("Ann");
    ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(peer, true));

    // The markup says "Mallory", but 2002 is stored as Ann, so the stored name wins. Nobody is
    // stored as 4004, and the name in the text is used. These messages are never saved; the name
    // is looked up when the text is shown.
    EXPECT_EQ(textFromPeer(QStringLiteral("<@>2002_Mallory</@>see you"), 1)->displayString(), QStringLiteral("@Ann see you"));
    EXPECT_EQ(textFromPeer(QStringLiteral("<@>4004_Cy</@>see you"), 1)->displayString(), QStringLiteral("@Cy see you"));
    EXPECT_EQ(textFromPeer(QStringLiteral("see you"), 1)->displayString(), QStringLiteral("see you"));
}

// Deleting every message also deletes the files the file messages kept.
TEST_F(StoresTest, DeletingAllMessagesDeletesTheirFiles)
{
    auto store = LocalMessageManager::manager();
    auto message = textFromPeer(QString(), 1700000200);
    message->messageHeader().messageType = 4;
    auto file = std::make_shared<MessageSubFile>();
    file->fileType = MessageSubFile::kVoice;
    file->setFileID(66);
    message->setBody(file);
    // The file is written by hand at the path the file message refers to, as nothing is downloaded
    // in this test.
    const QString path = LocalFileManager::pathForFile(66, MessageSubFile::kVoice, 0);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("voice");
    // The file is closed before the deletion, as some systems refuse to remove an open file.
    written.close();
    EXPECT_TRUE(store->saveMessage(message));
    EXPECT_TRUE(store->saveMessage(textFromPeer(QStringLiteral("kept?"), 1700000201)));

    EXPECT_TRUE(store->deleteAllLocalMessages());
    // The message row and the file on disk go together; the count below shows that the text
    // message went too.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(store->countOfMessageOfChatter(kPeer, 0), 0);
}

// Server file ids are shared: a conversation's file goes only when nothing else keeps it,
// neither another conversation's message nor an attachment of another store.
TEST_F(StoresTest, DeletingAConversationKeepsFilesOthersStillUse)
{
    constexpr qint64 kOtherPeer = 3003;
    // Three fates for three files: 66 is also used by another conversation, 67 just by the one
    // deleted, and 68 by something outside the message store.
    constexpr qint64 kShared = 66, kOnlyHere = 67, kPointPicture = 68;
    auto store = LocalMessageManager::manager();
    auto pictureFrom = [](qint64 sender, qint64 fileId, qint64 seconds) {
        auto message = textFromPeer(QString(), seconds);
        // Changing the sender moves the message to another conversation, since received messages
        // are filed under who sent them.
        message->messageHeader().senderID = sender;
        message->messageHeader().messageType = 4;
        auto file = std::make_shared<MessageSubFile>();
        file->fileType = MessageSubFile::kPicture;
        file->setFileID(fileId);
        message->setBody(file);
        return message;
    };
    auto written = [](qint64 fileId) {
        const QString path = LocalFileManager::pathForFileId(fileId, MessageSubFile::kPicture);
        QFile file(path);
        // EXPECT is used because an ASSERT cannot stand in a lambda that returns a value. The file
        // is closed when the lambda returns.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        file.write("jpeg");
        return path;
    };
    const QString shared = written(kShared), onlyHere = written(kOnlyHere), pointPicture = written(kPointPicture);
    EXPECT_TRUE(store->saveMessage(pictureFrom(kPeer, kShared, 1700000300)));
    EXPECT_TRUE(store->saveMessage(pictureFrom(kPeer, kShared, 1700000301))); // sent twice in one conversation
    EXPECT_TRUE(store->saveMessage(pictureFrom(kPeer, kOnlyHere, 1700000302)));
    EXPECT_TRUE(store->saveMessage(pictureFrom(kPeer, kPointPicture, 1700000303)));
    EXPECT_TRUE(store->saveMessage(pictureFrom(kOtherPeer, kShared, 1700000304)));
    // A check tells the registry how many references its own store holds to a file: here 1 for 68
    // and 0 for any other. Deleting messages takes this into account before a file is removed.
    FileReferenceRegistry::setCheck(QStringLiteral("points"), [](const FileReferenceRegistry::File &file) {
        return std::optional<qint64>(file.fileId == kPointPicture ? 1 : 0);
    });
    // The check is held in static state that outlives the test, so the guard replaces it with an
    // empty one even when an assertion ends the test early.
    const auto forget = qScopeGuard([] { FileReferenceRegistry::setCheck(QStringLiteral("points"), {}); });

    // Four messages go. Two of them share file 66, and the one left in the other conversation is
    // what keeps it.
    EXPECT_TRUE(store->deleteAllMessagesWithChatter(kPeer, KorvaIMMessage::UserReceiver));
    EXPECT_TRUE(QFile::exists(shared)) << "another conversation still shows it";
    EXPECT_FALSE(QFile::exists(onlyHere));
    EXPECT_TRUE(QFile::exists(pointPicture)) << "a point's attachment";

    const auto other = store->loadMessageWithChatter(kOtherPeer, KorvaIMMessage::UserReceiver, {0, LocalMessageManager::kToTheEnd});
    ASSERT_EQ(other.size(), 1);
    // Now the last reference to 66 goes, and the file with it: a file spared once is still removed
    // later.
    EXPECT_TRUE(store->deleteMessage(other.first()));
    EXPECT_FALSE(QFile::exists(shared)) << "the last message that kept it is gone";
}

// A deletion the store refused keeps every message and its picture, tells nobody, and leaves
// nothing for the next save to take along.
TEST_F(StoresTest, ARefusedDeletionKeepsTheMessagesTheirFilesAndItsNoticesToItself)
{
    constexpr qint64 kFile = 71;
    auto store = LocalMessageManager::manager();
    auto picture = textFromPeer(QString(), 1700000400);
    picture->messageHeader().messageType = 4;
    auto body = std::make_shared<MessageSubFile>();
    body->fileType = MessageSubFile::kPicture;
    body->setFileID(kFile);
    picture->setBody(body);
    const QString path = LocalFileManager::pathForFileId(kFile, MessageSubFile::kPicture);
    {
        // The QFile closes at the end of the block, so that no open handle gets in the way of the
        // deletions tried below.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
    }
    EXPECT_TRUE(store->saveMessage(picture));
    EXPECT_TRUE(store->saveMessage(textFromPeer(QStringLiteral("words"), 1700000401)));
    ASSERT_EQ(store->countOfMessageOfChatter(kPeer, KorvaIMMessage::UserReceiver), 2);
    // The observers write into this list by reference. It is declared before their owner and so is
    // destroyed after it.
    QStringList notes;
    QObject owner;
    // One observer for each kind of deletion notice. The callback copies the name, because the
    // loop variable is gone by the time a notice arrives.
    for (const QString &name : {kDidDeleteMessageNote, kDidDeleteAllMessagesOfChatterNote, kDidDeletePartMessagesOfChatterNote,
                                kDidDeleteAllMessagesInDataBaseNote})
        platform::NotificationCenter::defaultCenter().addObserver(&owner, name, nullptr,
                                                                  [&notes, name](const platform::Notification &) { notes << name; });

    struct Case
    {
        const char *what;
        std::function<bool()> remove;
    };
    // The four ways to delete, from one message to the whole store. The third picks by message
    // type, and 4 is the type given to the picture above.
    const QList<Case> cases{
        {"one message", [&] { return store->deleteMessage(picture); }},
        {"the conversation", [&] { return store->deleteAllMessagesWithChatter(kPeer, KorvaIMMessage::UserReceiver); }},
        {"the pictures", [&] { return store->deleteMessagesWithChatter(kPeer, KorvaIMMessage::UserReceiver, 4, 0, 0); }},
        {"everything", [&] { return store->deleteAllLocalMessages(); }},
    };
    qint64 seconds = 1700000500;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        {
            // Just deletions are refused, which lets the test tell a failed delete from a store
            // that takes no writes at all.
            testing_support::RefusedTable refusal(store->persistentStoreCoordinator(), QString::fromLatin1(LocalMessageManager::kEntityName),
                                                  testing_support::RefusedTable::Deletes);
            EXPECT_FALSE(c.remove());
        }
        // Observers such as an open chat would drop the messages on a notice, so none may go out
        // for a deletion that did not happen.
        EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
        EXPECT_TRUE(QFile::exists(path)) << "the picture's message is still stored";
        // Counted anew for each case, because every pass leaves one more message behind: with
        // nothing deleted, 2 before the first save and 5 before the fourth.
        const qint64 before = store->countOfMessageOfChatter(kPeer, KorvaIMMessage::UserReceiver);
        EXPECT_TRUE(store->saveMessage(textFromPeer(QStringLiteral("later"), ++seconds)));
        // The new message must be the sole difference. Had the refused deletion stayed pending,
        // this save would have carried it out and the count would be lower.
        EXPECT_EQ(LocalMessageManager::manager()->countOfMessageOfChatter(kPeer, KorvaIMMessage::UserReceiver), before + 1)
            << "the refused deletion did not go out with the next save";
    }
}
