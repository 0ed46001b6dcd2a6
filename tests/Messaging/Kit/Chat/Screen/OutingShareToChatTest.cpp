/*
 * Walks an outing through the real screens: the outing's share route opens the share screen, its
 * row 0 leads to the friend picker and row 1 to the team picker, and a picked row ends in the
 * chat. Each step finds the next screen on top of the navigation stack, so the taps must come in
 * this order with events run between them. The result is then checked in the local message store,
 * through expectOutingShare(), and in the packets the loopback server received.
 */
#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Controls/Search/AKSearchBar.h"
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Messaging/Screens/Chat/Share/ShareToFriendViewController.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Screens/List/ShareToTeamViewController.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Screens/Share/ActivityShareViewController.h"

#include <QApplication>

// An outing shared from its share screen into a chat: to a friend picked from the friends list
// (or its search) and to one of the user's teams.
class OutingShareToChatTest : public TeamScreenTest
{
protected:
    void SetUp() override
    {
        TeamScreenTest::SetUp();
        // One outing for both tests; expectOutingShare() compares the sent body with this id and
        // name, so they change together.
        m_outing = std::make_shared<KRActivityInfo>();
        m_outing->activityID = 90017;
        m_outing->activityName = QStringLiteral("周末穿越鳌太");
        m_outing->source = 0;
    }

    // Stores a contact directly, without the server. Returns void because ASSERT_TRUE needs a void
    // function; a failed save ends this helper, not the calling test.
    static void storeFriend(qint64 uid, const QString &name)
    {
        auto user = std::make_shared<KorvaIMUserInfo>();
        user->uid = uid;
        user->nickName = name;
        user->userName = name.toLower();
        ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(user, true));
    }

    // Asks for far more than the single message expected, so a share stored twice would show in
    // the size.
    QList<KorvaIMMessagePtr> messagesWith(qint64 chatter, quint8 type)
    {
        return LocalMessageManager::manager()->loadMessageWithChatter(chatter, type, {0, 50});
    }

    // Checks the header for who sent what to whom, then the body for the outing. A message of type
    // 5 whose body is of another class fails at the cast, before its fields are read.
    void expectOutingShare(const KorvaIMMessagePtr &message, qint64 receiver, quint8 receiverType)
    {
        ASSERT_TRUE(message);
        EXPECT_EQ(message->messageHeader().messageType, 5);
        EXPECT_EQ(message->messageHeader().receiverID, receiver);
        EXPECT_EQ(message->messageHeader().receiverType, receiverType);
        EXPECT_EQ(message->messageHeader().senderID, kMe);
        const auto body = std::dynamic_pointer_cast<MessageSubActivityShare>(message->body());
        ASSERT_TRUE(body);
        EXPECT_EQ(body->activityID, 90017);
        EXPECT_EQ(body->activityName, QStringLiteral("周末穿越鳌太"));
        // The cover address is computed from the same outing, so this checks the specification 21
        // and not a fixed address.
        EXPECT_EQ(body->iconUrl, m_outing->urlOfCoverPicWithSpecification(21));
    }

    // Counts the chat messages that reached the server and passes over packets with other
    // commands. The const_cast lets this const method call server().
    int socketChats() const
    {
        int count = 0;
        for (const auto &packet : const_cast<OutingShareToChatTest *>(this)->server().packets())
            count += packet.command() == MessageHandler::kSendMessageCommand ? 1 : 0;
        return count;
    }

    KRActivityInfoPtr m_outing;
};

TEST_F(OutingShareToChatTest, AFriendFoundBySearchGetsTheOutingAndItsChatOpens)
{
    // Two friends are needed: with Bob alone, row 0 would be the same person in the full list and
    // in the results.
    storeFriend(kPeer, QStringLiteral("Ann"));
    storeFriend(kThird, QStringLiteral("Bob"));
    // From the outing's share screen, as the detail opens it.
    OutingsRoutes::shared().openOutingShare(root, m_outing, false);
    QApplication::processEvents();
    auto *share = qobject_cast<ActivityShareViewController *>(navigation->topViewController());
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->activityInfo(), m_outing);
    share->didSelectRowAtIndexPath(share->tableView(), {0, 0});
    QApplication::processEvents();
    auto *picker = qobject_cast<ShareToFriendViewController *>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), QStringLiteral("好友（点击选择分享）"));
    EXPECT_EQ(picker->navigationItem()->rightBarButtonItem(), nullptr);
    ASSERT_EQ(picker->friendList().size(), 2);
    ASSERT_EQ(picker->friendList().first()->uid, kPeer) << "Ann is the first row of the list";

    // Bob is the first row of the results: he gets the share, not Ann.
    picker->searchTextChanged(QStringLiteral("Bob"));
    // A set optional means the search is active, which has to hold before a row of the results
    // table is picked.
    ASSERT_TRUE(picker->filteredFriends().has_value());
    // The table passed in decides which list row 0 belongs to: Bob in the results, Ann in the full
    // list.
    picker->didSelectRowAtIndexPath(picker->searchResultsTableView(), {0, 0});
    QApplication::processEvents();

    auto *chat = qobject_cast<DialogViewController *>(navigation->topViewController());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->chatterId(), kThird);
    EXPECT_FALSE(chat->isTeamChat());
    const QList<KorvaIMMessagePtr> toBob = messagesWith(kThird, KorvaIMMessage::UserReceiver);
    ASSERT_EQ(toBob.size(), 1);
    expectOutingShare(toBob.first(), kThird, KorvaIMMessage::UserReceiver);
    EXPECT_TRUE(messagesWith(kPeer, KorvaIMMessage::UserReceiver).isEmpty());
    // The store has the message at once, but the packet arrives over the socket later, so this one
    // is waited for.
    ASSERT_TRUE(settleUntil([&] { return socketChats() == 1; }));
    // The opened chat shows the share as its only row.
    EXPECT_EQ(chat->logic().loadedMessageCount(), 1);
}

TEST_F(OutingShareToChatTest, ATeamGetsExactlyOneOutingShareAndItsChatOpens)
{
    // Another user owns the team and the logged-in user is a member; the team is then also stored
    // locally as joined.
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe});
    storeJoinedTeam(team);
    OutingsRoutes::shared().openOutingShare(root, m_outing, false);
    QApplication::processEvents();
    auto *share = qobject_cast<ActivityShareViewController *>(navigation->topViewController());
    ASSERT_NE(share, nullptr);
    share->didSelectRowAtIndexPath(share->tableView(), {0, 1});
    QApplication::processEvents();
    auto *picker = qobject_cast<ShareToTeamViewController *>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), QStringLiteral("我的队伍（点击选择分享）"));
    EXPECT_EQ(picker->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_TRUE(picker->navigationItem()->rightBarButtonItems().isEmpty());
    // The teams arrive after the picker is up, and row 0 exists only once they have.
    ASSERT_TRUE(settleUntil([&] { return !picker->teams().isEmpty(); }));

    // The temporary team is an empty row of no height, and does nothing.
    platform::TableView *table = picker->tableView();
    EXPECT_LT(picker->heightForRowAtIndexPath(table, {MyTeamViewController::kTempTeamSection, 0}), 1);
    picker->didSelectRowAtIndexPath(table, {MyTeamViewController::kTempTeamSection, 0});
    QApplication::processEvents();
    // The picker still on top shows that the tap neither opened a chat nor closed the picker.
    EXPECT_EQ(navigation->topViewController(), picker);

    picker->didSelectRowAtIndexPath(table, {MyTeamViewController::kTeamsSection, 0});
    QApplication::processEvents();
    auto *chat = qobject_cast<DialogViewController *>(navigation->topViewController());
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->isTeamChat());
    EXPECT_EQ(chat->chatterId(), team);
    // Read under the team receiver type, so a share sent to a person of the same id would not
    // count.
    const QList<KorvaIMMessagePtr> shared = messagesWith(team, KorvaIMMessage::TeamReceiver);
    ASSERT_EQ(shared.size(), 1);
    expectOutingShare(shared.first(), team, KorvaIMMessage::TeamReceiver);
    ASSERT_TRUE(settleUntil([&] { return socketChats() == 1; }));
}
