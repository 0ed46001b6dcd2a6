/*
 * Checks the rules behind the list of recent chats at two levels. Most tests call the static
 * functions of RecentChatsLogic on hand-made messages, with the current time passed in where a
 * text depends on it, so they need no stored data. One test saves messages in the local store,
 * loads them through RecentChatsQuery and compares the rows with what the store itself reports.
 * The loaded rows then go through shownRows, the last step before display.
 */
#include "Messaging/Services/Messages/RecentChatsFixture.h"

#include "Messaging/Logic/Chat/Recent/RecentChatsLogic.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Store/Store.h"

namespace {

// Flattens rows to their text bodies in the same order, so one list comparison checks both which
// conversations are there and how they are sorted. A message without a text body gives a null
// string, which compares equal to an empty one.
QStringList texts(const QList<RecentChat> &rows)
{
    QStringList out;
    for (const RecentChat &row : rows)
        out << row.message->textBody().value_or(QString());
    return out;
}

} // namespace

TEST(ChatRecentLogic, BadgeShowsTheCountUpTo99)
{
    // 99 is the last number written out and 100 the first to be cut to "99+"; 150 shows that the
    // cut text no longer grows.
    const struct
    {
        qint64 unread;
        QString text;
    } cases[] = {{0, QString()}, {1, QStringLiteral("1")}, {99, QStringLiteral("99")},
                 {100, QStringLiteral("99+")}, {150, QStringLiteral("99+")}};
    for (const auto &c : cases) {
        const QString text = RecentChatsLogic::badgeText(c.unread);
        EXPECT_EQ(text, c.text) << c.unread;
        // QString compares null and empty as equal, so the check above cannot tell them apart;
        // this one can.
        EXPECT_EQ(text.isNull(), c.unread == 0) << "a null text hides the badge";
    }
}

// Days are counted on the calendar, so the first of a month (or year) still calls the last
// day before it "昨天"; anything from an earlier year is a plain date.
TEST_F(ChatRecentTest, DayTextsHoldAcrossAMonthsAndAYearsEnd)
{
    // The day names win over the year rule: 23:59 on 31 December is "昨天" two minutes later, in the
    // new year. Three days back the year decides: 28 November seen from 1 December keeps month,
    // day and time, while 31 December seen from 3 January becomes a full date without a time.
    const struct
    {
        QDateTime now;
        QDateTime time;
        QString text;
    } cases[] = {
        {local(2026, 12, 1, 9), local(2026, 12, 1, 8, 5), QStringLiteral("今天 8:05")},
        {local(2026, 12, 1, 9), local(2026, 11, 30, 22, 40), QStringLiteral("昨天 22:40")},
        {local(2026, 12, 1, 9), local(2026, 11, 29, 23, 59), QStringLiteral("前天 23:59")},
        {local(2026, 12, 1, 9), local(2026, 11, 28, 7, 0), QStringLiteral("11-28 7:00")},
        {local(2026, 3, 1, 0, 10), local(2026, 2, 28, 23, 0), QStringLiteral("昨天 23:00")},
        {local(2027, 1, 1, 0, 1), local(2026, 12, 31, 23, 59), QStringLiteral("昨天 23:59")},
        {local(2027, 1, 3, 9), local(2026, 12, 31, 9), QStringLiteral("2026-12-31")},
        {local(2027, 6, 1, 12), local(2025, 6, 1, 12), QStringLiteral("2025-06-01")},
    };
    for (const auto &c : cases) {
        const QString text = RecentChatsLogic::dateText(c.time, c.now);
        EXPECT_EQ(text, c.text) << c.now.toString().toStdString() << " " << c.time.toString().toStdString();
        // The longest form is month, day and a two-digit hour: "11-28 17:00" has 11 characters,
        // the most this limit lets through.
        EXPECT_LT(text.size(), 12) << "every text fits the date label";
    }
}

TEST_F(ChatRecentTest, SummariesNameTheTeamSenderButNotForNotifications)
{
    const QDateTime when = local(2024, 5, 1, 8);
    KorvaIMMessagePtr team = teamText(77, 3003, QStringLiteral("出发了"), when);
    auto member = std::make_shared<KorvaIMBaseUserInfo>();
    member->uid = 3003;
    member->nickName = QStringLiteral("Bo");
    team->setSender(member);
    // The prefix is the sender's nickname and a colon with no space, put before the message's own
    // display string.
    EXPECT_EQ(RecentChatsLogic::summary(*team), QStringLiteral("Bo:") + team->displayString());

    KorvaIMMessagePtr person = text(2002, QStringLiteral("hi"), when);
    // The same sender record is set here, so the missing prefix comes from the kind of chat and
    // not from an unknown name.
    person->setSender(member);
    EXPECT_EQ(RecentChatsLogic::summary(*person), person->displayString()) << "person chats have no prefix";

    // The tutorial channel shows a fixed sentence in place of the message's own text.
    KorvaIMMessagePtr tutorial = notice(RecentChatsLogic::kTutorialChannel, when);
    EXPECT_EQ(RecentChatsLogic::summary(*tutorial), QStringLiteral("阅读后，您对维克萨途岚宝将有更多了解。"));
}

// A clear or delete for chatter 0 is for every conversation of the type: all of them match,
// not only the first.
TEST_F(ChatRecentTest, ChatterZeroMatchesEveryRowOfItsType)
{
    const QDateTime when = local(2024, 5, 1, 8);
    // User 2002 occurs twice, as the partner in row 0 and as the sender inside team 77 in row 1.
    // That overlap lets the checks below tell matching by conversation from matching by sender.
    const QList<RecentChat> rows = {{text(2002, QStringLiteral("a"), when), 1},
                                    {teamText(77, 2002, QStringLiteral("b"), when), 1},
                                    {text(2003, QStringLiteral("c"), when), 1}};
    // The result holds indexes into the given list in ascending order; the team row 1 is left out
    // because its receiver type differs.
    EXPECT_EQ(RecentChatsLogic::rowsOfChatter(rows, 0, KorvaIMMessage::UserReceiver), (QList<int>{0, 2}));
    EXPECT_EQ(RecentChatsLogic::rowsOfChatter(rows, 2003, KorvaIMMessage::UserReceiver), (QList<int>{2}));
    EXPECT_EQ(RecentChatsLogic::rowsOfChatter(rows, 2002, KorvaIMMessage::TeamReceiver), QList<int>{})
        << "a team row is the team's, not its sender's";
    EXPECT_EQ(RecentChatsLogic::rowsOfChatter(rows, 77, KorvaIMMessage::TeamReceiver), (QList<int>{1}));
}

// The grouped read gives what a fetch per conversation gives: the newest message of each
// conversation (of equal times the one stored last), newest conversation first, with the
// count of received unread messages.
TEST_F(ChatRecentTest, TheGroupedQueryFindsTheNewestMessageAndUnreadCountOfEachConversation)
{
    const auto store = LocalMessageManager::manager();
    const QDateTime t0 = local(2024, 4, 30, 10);
    // For partner 2002 the store gets two unread messages, a read one and a sent one. The sent one
    // is the newest, so the row must show it while the count still comes from the two older unread
    // ones.
    EXPECT_TRUE(store->saveMessage(text(2002, QStringLiteral("ann 1"), t0)));
    EXPECT_TRUE(store->saveMessage(text(2002, QStringLiteral("ann 2"), t0.addSecs(60))));
    EXPECT_TRUE(store->saveMessage(text(2002, QStringLiteral("ann read"), t0.addSecs(90), false, true)));
    EXPECT_TRUE(store->saveMessage(text(2002, QStringLiteral("to ann"), t0.addSecs(120), true)));
    // These two share one time, so the order of saving decides which is newest; swapping the lines
    // would change the expected row.
    EXPECT_TRUE(store->saveMessage(text(2003, QStringLiteral("bo first"), t0.addSecs(300))));
    EXPECT_TRUE(store->saveMessage(text(2003, QStringLiteral("bo second"), t0.addSecs(300))));
    EXPECT_TRUE(store->saveMessage(teamText(77, 2002, QStringLiteral("team"), t0.addSecs(200))));
    EXPECT_TRUE(store->saveMessage(notice(-2, t0.addSecs(30))));

    const auto rows = RecentChatsQuery(*store).load();
    ASSERT_TRUE(rows);
    // Newest first by seconds after t0: 300 for user 2003, 200 for the team, 120 for user 2002 and
    // 30 for the notice.
    EXPECT_EQ(texts(*rows), (QStringList{QStringLiteral("bo second"), QStringLiteral("team"), QStringLiteral("to ann"),
                                         QStringLiteral("notice")}));
    const QList<qint64> unread = {(*rows)[0].unread, (*rows)[1].unread, (*rows)[2].unread, (*rows)[3].unread};
    EXPECT_EQ(unread, (QList<qint64>{2, 1, 2, 1})) << "received and unread only; a sent or read one does not count";

    const auto reference = store->recentMessages();
    ASSERT_TRUE(reference);
    // The loop indexes both lists with one counter, so a difference in size has to end the test
    // here.
    ASSERT_EQ(reference->size(), rows->size());
    for (int i = 0; i < rows->size(); ++i) {
        EXPECT_EQ((*rows)[i].message, reference->at(i)) << "the same cached message as the store's own read, row " << i;
        EXPECT_EQ((*rows)[i].unread, store->countOfUnreadMessageOfChatter(reference->at(i)->chatterID(),
                                                                          reference->at(i)->messageHeader().receiverType));
    }

    // The read needs no index of its own: the entity's are there with the store, and the one
    // earlier versions made at the first read is gone.
    auto lock = store->lockStore();
    // Creating an index under a name already in use fails, so a failed statement shows that the
    // index exists. The first two names must fail and the third must succeed; an index made by
    // this probe is dropped again.
    for (const char *name : {"DBMessage_conversation_index", "DBMessage_unread_index", "DBMessage_recent_index"}) {
        QString error;
        const bool made = store->persistentStoreCoordinator()->exec(
            QStringLiteral("CREATE INDEX \"%1\" ON \"DBMessage\" (time)").arg(QLatin1String(name)), &error);
        EXPECT_EQ(made, QByteArray(name) == "DBMessage_recent_index") << name << " " << error.toStdString();
        if (made)
            store->persistentStoreCoordinator()->exec(QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(name)));
    }
    lock.unlock();

    // Builds a filter that can refuse the system channel and lets the others pass. The flag is
    // captured by value because the outer call has returned by the time the filter runs.
    const auto systemOpens = [](bool opens) {
        return [opens](RecentChatsLogic::NoticeChannel channel) {
            return opens || channel != RecentChatsLogic::NoticeChannel::System;
        };
    };
    EXPECT_EQ(texts(RecentChatsLogic::shownRows(*rows, systemOpens(false))),
              (QStringList{QStringLiteral("bo second"), QStringLiteral("team"), QStringLiteral("to ann")}))
        << "a channel whose screen cannot open stays out";
    EXPECT_EQ(texts(RecentChatsLogic::shownRows(*rows, systemOpens(true))).size(), 4);
}

// Receiver ids -2 and -24 name their channel whatever the chatter; the others go by chatter
// id, and an unknown channel is no row.
TEST_F(ChatRecentTest, NoticeChannelsAreKnownByReceiverThenChatter)
{
    using Channel = RecentChatsLogic::NoticeChannel;
    const QDateTime when = local(2024, 5, 1, 8);
    // The expected channel is empty for -40, the id that belongs to no channel; such a message
    // must also stay out of the list.
    const struct
    {
        qint64 receiver;
        std::optional<Channel> channel;
        QString name;
    } cases[] = {
        {-2, Channel::System, QStringLiteral("系统通知")},
        {-24, Channel::Feed, QStringLiteral("动态通知")},
        {-5, Channel::Apply, QStringLiteral("验证消息")},
        {-7, Channel::Outing, QStringLiteral("活动通知")},
        {-9, Channel::OutingRecommend, QStringLiteral("活动推荐")},
        {-32, Channel::Tutorial, QStringLiteral("推荐您阅读教程")},
        {-40, std::nullopt, QString()},
    };
    for (const auto &c : cases) {
        const KorvaIMMessagePtr message = notice(c.receiver, when);
        EXPECT_EQ(RecentChatsLogic::noticeChannel(*message), c.channel) << c.receiver;
        // With an empty filter nothing is held back for its screen, so a notice is shown exactly
        // when its channel is known.
        EXPECT_EQ(RecentChatsLogic::isShown(*message, {}), c.channel.has_value()) << c.receiver;
        // noticeRow needs a real channel, and reading an empty optional is undefined, so the
        // unknown case skips the name.
        if (c.channel) {
            EXPECT_EQ(RecentChatsLogic::noticeRow(*c.channel).name, c.name);
        }
    }
    // A friend request (323) is filed under -5 whatever its receiver.
    KorvaIMMessagePtr request = notice(-7, when);
    // Receiver -7 alone means Outing in the table above, so the Apply result proves that the
    // message type is looked at before the receiver.
    request->messageHeader().messageType = 323;
    EXPECT_EQ(RecentChatsLogic::noticeChannel(*request), Channel::Apply);
    EXPECT_FALSE(RecentChatsLogic::noticeChannel(*text(2002, QStringLiteral("hi"), when))) << "a person chat is no notice";
}
