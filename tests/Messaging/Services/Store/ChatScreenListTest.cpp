#include "Messaging/Kit/Chat/Screen/ChatScreenFixture.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Foundation/Clock.h"

#include "support/TestUtilities.h"

#include <QSet>

namespace {

// The chat's rows over the stores of the logged-in user.
DialogLogic::Services chatListStores()
{
    DialogLogic::Services services;
    services.messages = &LocalMessageManager::manager;
    return services;
}

QStringList numbered(int from, int to)
{
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts << QStringLiteral("m%1").arg(i);
    return texts;
}

} // namespace

using ChatScreenPaging = ChatScreenTest;

// Pages of 12 from the newest down; the pull-down header shows only while older messages
// remain after the page, and a short page ends the paging.
TEST_F(ChatScreenPaging, PagesComeNewestFirstTwelveAtATime)
{
    struct Case
    {
        int stored;
        QList<int> pages;           // rows each load brings
        QList<bool> olderLeft;      // the pull-down header after each load
        QList<bool> noMoreAfter;    // whether paging ended after each load
        QStringList firstPageTexts; // the rows after the first load
    };
    const QList<Case> cases = {
        {30, {12, 12, 6, 0}, {true, true, false, false}, {false, false, true, true}, numbered(19, 30)},
        {12, {12, 0}, {false, false}, {false, true}, numbered(1, 12)},
        {5, {5}, {false}, {true}, numbered(1, 5)},
        {0, {0}, {false}, {true}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_TRUE(LocalMessageManager::manager()->deleteAllMessagesWithChatter(kPeer, 0));
        for (int i = 1; i <= c.stored; ++i)
            storeText(i % 2 ? kPeer : kMe, QStringLiteral("m%1").arg(i), m_base.addSecs(i * 10));
        DialogLogic logic(chatListStores());
        logic.setChatter(peer());
        for (int load = 0; load < c.pages.size(); ++load) {
            bool older = true;
            EXPECT_EQ(logic.loadMessages(&older), c.pages.at(load)) << "load " << load;
            EXPECT_EQ(older, c.olderLeft.at(load)) << "load " << load;
            EXPECT_EQ(logic.noMoreUnloadMessages(), c.noMoreAfter.at(load)) << "load " << load;
            if (load == 0) {
                QStringList texts;
                for (int row = 0; row < logic.loadedMessageCount(); ++row)
                    texts << logic.loadedMessageAtIndex(row)->displayString();
                EXPECT_EQ(texts, c.firstPageTexts);
            }
        }
        QStringList all;
        for (int row = 0; row < logic.loadedMessageCount(); ++row)
            all << logic.loadedMessageAtIndex(row)->displayString();
        EXPECT_EQ(all, numbered(1, c.stored));
    }
}

// A hundred messages stamped with one time: every page continues exactly where the last one
// stopped, so no row repeats and none goes missing.
TEST_F(ChatScreenPaging, EqualTimesNeitherRepeatNorVanish)
{
    for (int i = 1; i <= 100; ++i)
        storeText(kPeer, QStringLiteral("m%1").arg(i), m_base);
    DialogLogic logic(chatListStores());
    logic.setChatter(peer());
    int loads = 0;
    do {
        logic.loadMessages();
        ++loads;
    } while (!logic.noMoreUnloadMessages() && loads < 20);
    EXPECT_EQ(loads, 9) << "eight full pages and one of four";
    QStringList texts;
    QSet<QString> seen;
    for (int row = 0; row < logic.loadedMessageCount(); ++row) {
        const QString text = logic.loadedMessageAtIndex(row)->displayString();
        EXPECT_FALSE(seen.contains(text)) << text.toStdString() << " twice";
        seen.insert(text);
        texts << text;
    }
    EXPECT_EQ(texts, numbered(1, 100)) << "in the order they were stored";
}

// Time stamps over the first row and wherever a minute or more passed since the row above;
// an older message below a newer one shows none.
TEST_F(ChatScreenPaging, TimeStampsFollowTheGapToTheRowAbove)
{
    const QList<qint64> offsets = {0, 59, 119, 179, 100, 400};
    for (int i = 0; i < offsets.size(); ++i)
        storeText(kPeer, QStringLiteral("m%1").arg(i), m_base);
    // Stored with one time, so the rows keep the store's order; the times are set after.
    DialogLogic logic(chatListStores());
    logic.setChatter(peer());
    logic.loadMessages();
    ASSERT_EQ(logic.loadedMessageCount(), offsets.size());
    for (int i = 0; i < offsets.size(); ++i)
        logic.loadedMessageAtIndex(i)->messageHeader().time = m_base.addSecs(offsets.at(i));
    QList<bool> shown;
    for (int row = 0; row < offsets.size(); ++row)
        shown << logic.shouldShowTimeForMessageAtIndex(row);
    EXPECT_EQ(shown, (QList<bool>{true, false, true, true, false, true}));
}

// The open chat's pull-down header: over the rows while older messages are left after the
// page shown, gone once the last page came; each page keeps the message that was at the top
// where it was, the header that goes with the last page included.
TEST_F(ChatScreenPaging, ThePullDownHeaderShowsWhileOlderMessagesRemain)
{
    platform::Clock::setNow(m_base.addDays(1));
    const struct
    {
        int stored;
        QList<bool> headerAfterEachPage;
    } cases[] = {
        {30, {true, true, false}},
        {13, {true, false}},
        {12, {false}},
        {0, {false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The one chat screen keeps a partner's rows until another partner is set.
        if (DialogViewController *previous = DialogViewController::current()) {
            auto other = std::make_shared<KorvaIMUserInfo>();
            other->uid = kPeer + 1;
            previous->setChatter(other);
        }
        EXPECT_TRUE(LocalMessageManager::manager()->deleteAllMessagesWithChatter(kPeer, 0));
        // A minute apart, so every row shows its time and the heights are all alike.
        for (int i = 1; i <= c.stored; ++i)
            storeText(kPeer, QStringLiteral("m%1").arg(i), m_base.addSecs(i * 60));
        DialogViewController *chat = openPeerChat();
        ASSERT_NE(chat, nullptr);
        platform::TableView *table = chat->tableView();
        ASSERT_NE(table, nullptr);
        for (int page = 0; page < c.headerAfterEachPage.size(); ++page) {
            if (page > 0) {
                const double topOnScreen = table->rectForRowAtIndexPath({0, 0}).y() - table->contentOffset().y();
                const int before = chat->logic().loadedMessageCount();
                chat->trigLoadMoreMessages();
                platform::Clock::advance(1.0);
                settle();
                const int added = chat->logic().loadedMessageCount() - before;
                ASSERT_GT(added, 0) << "page " << page;
                EXPECT_NEAR(table->rectForRowAtIndexPath({0, added}).y() - table->contentOffset().y(), topOnScreen, 1)
                    << "page " << page << ": the former top row stays put";
            }
            EXPECT_EQ(chat->hasOlderMessages(), c.headerAfterEachPage.at(page)) << "page " << page;
            EXPECT_EQ(table->tableHeaderView() != nullptr, c.headerAfterEachPage.at(page)) << "page " << page;
        }
        EXPECT_EQ(rowTexts(chat), numbered(1, c.stored));
        m_firstTab->popToRootViewController(false);
        settle();
    }
    platform::Clock::resume();
}

using ChatScreenPartner = ChatScreenTest;

// A user record makes a person chat and anything else a team chat; a partner counts as the
// one already shown only with the same id and the same class or a subclass of it.
TEST_F(ChatScreenPartner, KindAndSamenessOfPartners)
{
    auto base = std::make_shared<KorvaIMBaseUserInfo>();
    base->uid = kPeer;
    auto full = peer();
    auto friendEntry = std::make_shared<KorvaIMFriendSimpleInfo>();
    friendEntry->uid = kPeer;
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = kPeer;
    auto otherUser = std::make_shared<KorvaIMUserInfo>();
    otherUser->uid = kPeer + 1;

    EXPECT_EQ(DialogLogic::receiverTypeOf(*base), 0);
    EXPECT_EQ(DialogLogic::receiverTypeOf(*full), 0);
    EXPECT_EQ(DialogLogic::receiverTypeOf(*team), 1);

    struct Case
    {
        std::shared_ptr<KorvaIMProfileBasicInfoProtocol> current;
        std::shared_ptr<KorvaIMProfileBasicInfoProtocol> next;
        bool same;
    };
    const QList<Case> cases = {
        {full, peer(), true},        // same class, same id
        {base, full, true},          // a subclass of the plain record
        {full, base, false},         // the plain record is not a full one
        {full, friendEntry, false},  // a sibling class
        {full, otherUser, false},    // another id
        {full, team, false},         // a team with the same number
        {nullptr, full, false},
    };
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(DialogLogic::isSameChatter(cases.at(i).current.get(), *cases.at(i).next), cases.at(i).same) << "case " << i;
}

// Messages belong to the chat by their conversation id and receiver type; a team chat with
// the same number as the peer takes none of the person chat's messages.
TEST_F(ChatScreenPartner, OnlyTheConversationsOwnMessagesBelong)
{
    const KorvaIMMessagePtr fromPeer = storeText(kPeer, QStringLiteral("hi"), m_base);
    const KorvaIMMessagePtr toPeer = storeText(kMe, QStringLiteral("yo"), m_base);
    auto toTeam = KorvaIMMessage::initTextMessageTo(kPeer, 1);
    auto toOther = KorvaIMMessage::initTextMessageTo(kPeer + 1, 0);

    DialogLogic person(chatListStores());
    person.setChatter(peer());
    EXPECT_TRUE(person.isMyMessage(*fromPeer));
    EXPECT_TRUE(person.isMyMessage(*toPeer));
    EXPECT_FALSE(person.isMyMessage(*toTeam));
    EXPECT_FALSE(person.isMyMessage(*toOther));

    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = kPeer;
    DialogLogic teamChat(chatListStores());
    teamChat.setChatter(team);
    EXPECT_TRUE(teamChat.isMyMessage(*toTeam));
    EXPECT_FALSE(teamChat.isMyMessage(*fromPeer));
}

// Rows hold store ids; a message not stored yet is held itself until it is, and either way
// it is found again.
TEST_F(ChatScreenPartner, RowsKeepStoreIdsAndUnsavedMessages)
{
    const KorvaIMMessagePtr stored = storeText(kPeer, QStringLiteral("stored"), m_base);
    auto unsaved = KorvaIMMessage::initTextMessageTo(kPeer, 0);
    unsaved->setTextBody(QStringLiteral("unsaved"));
    DialogLogic logic(chatListStores());
    logic.setChatter(peer());
    logic.addNewLoadMessage(stored);
    logic.addNewLoadMessage(unsaved);
    EXPECT_EQ(logic.indexOfMessageInLoadedQueue(*stored), 0);
    EXPECT_EQ(logic.indexOfMessageInLoadedQueue(*unsaved), 1);
    EXPECT_EQ(logic.loadedMessageAtIndex(1), unsaved);
    EXPECT_EQ(logic.loadedMessageAtIndex(0)->displayString(), QStringLiteral("stored"));
    EXPECT_FALSE(logic.messageEverLoaded(KorvaIMMessage::initTextMessageTo(kPeer, 0)));
    EXPECT_EQ(logic.loadedMessageAtIndex(2), nullptr);
    logic.removeLoadedMessageAtIndex(0);
    EXPECT_EQ(logic.indexOfMessageInLoadedQueue(*unsaved), 0);
}

// Kept messages reach the open chat from several workers at once; each goes after the rows
// not newer than it, so the rows stay in time order whatever order they came in.
TEST_F(ChatScreenPartner, ArrivalsTakeTheirPlaceByTime)
{
    DialogLogic logic(chatListStores());
    logic.setChatter(peer());
    const QList<int> arrivalSeconds = {30, 10, 40, 20, 20, 0};
    for (int i = 0; i < arrivalSeconds.size(); ++i) {
        const KorvaIMMessagePtr message = storeText(kPeer, QStringLiteral("t%1.%2").arg(arrivalSeconds.at(i)).arg(i),
                                                    m_base.addSecs(arrivalSeconds.at(i)));
        logic.insertLoadedMessages({message}, logic.rowForArrivingMessage(*message), true);
    }
    QStringList texts;
    for (int row = 0; row < logic.loadedMessageCount(); ++row)
        texts << logic.loadedMessageAtIndex(row)->displayString();
    EXPECT_EQ(texts, (QStringList{"t0.5", "t10.1", "t20.3", "t20.4", "t30.0", "t40.2"})) << "equal times keep their arrival order";
}
