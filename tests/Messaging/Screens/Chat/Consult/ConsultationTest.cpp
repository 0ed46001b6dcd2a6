#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Controls/Editors/TeamTextEditView.h"
#include "Messaging/Screens/Chat/Consult/TourismWarningView.h"
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Screens/Views/ApplyTextEditViewController.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Messaging/MessagingRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using testing_support::renderToPng;

// The team of an outing (type 1) led by Ann; the user is not in it and opens a consultation as
// the outing's detail does.
class ConsultationTest : public TeamScreenTest
{
protected:
    void SetUp() override
    {
        TeamScreenTest::SetUp();
        m_team = teams().addTeam(kPeer, QStringLiteral("鳌太穿越活动队"), {kThird});
        teams().team(m_team)->teamType = 1;
        teams().team(m_team)->isAdvisory = 1;
        teams().team(m_team)->outingId = 90017;
    }

    // The outing's team as the detail hands it over: stored, not joined, role -2.
    KorvaIMTeamInfoPtr outsideRecord()
    {
        auto team = KorvaIMTeamInfo::initWithDictionary(teams().teamDictionary(*teams().team(m_team), kMe));
        team->teamInfoExt.teamType = 1;
        team->teamInfoExt.role = -2;
        EXPECT_TRUE(ContactMananger::manager()->saveTeamInfo(team, false));
        return ContactMananger::manager()->teamInfoByteamId(m_team);
    }

    DialogViewController *openConsultation()
    {
        MessagingRoutes::shared().openOutingConsultation(root, outsideRecord());
        QApplication::processEvents();
        auto *chat = qobject_cast<DialogViewController *>(navigation->topViewController());
        EXPECT_NE(chat, nullptr);
        if (chat) {
            EXPECT_TRUE(chat->isAdvisory());
        }
        return chat;
    }

    // The chat after its first message made the user a visitor.
    DialogViewController *openAsVisitor()
    {
        DialogViewController *chat = openConsultation();
        chat->sendText(QStringLiteral("请问还有名额吗"));
        EXPECT_TRUE(settleUntil([&] { return chat->tourismWarningView() != nullptr; }));
        return chat;
    }

    QList<KorvaIMMessagePtr> teamMessages()
    {
        return LocalMessageManager::manager()->loadMessageWithChatter(m_team, KorvaIMMessage::TeamReceiver, {0, 50});
    }

    int packetsOf(quint16 command) const
    {
        int count = 0;
        for (const auto &packet : const_cast<ConsultationTest *>(this)->server().packets())
            count += packet.command() == command ? 1 : 0;
        return count;
    }

    qint8 storedRole() { return ContactMananger::manager()->teamInfoByteamId(m_team)->teamInfoExt.role; }

    // Back out of the chat and wait until the screen is gone.
    void closeChat(QPointer<DialogViewController> &chat)
    {
        navigation->popToRootViewController(false);
        ASSERT_TRUE(settleUntil([&] {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !chat;
        })) << "the chat is gone before the answer";
    }

    qint64 m_team = 0;
};

TEST_F(ConsultationTest, TheFirstMessageEntersAsVisitorShowsTheWarningAndIsSent)
{
    DialogViewController *chat = openConsultation();
    const int tableTop = chat->tableView()->geometry().top();
    chat->sendText(QStringLiteral("请问还有名额吗"));
    ASSERT_TRUE(settleUntil([&] { return chat->tourismWarningView() != nullptr; }));

    ASSERT_NE(teams().team(m_team)->member(kMe), nullptr);
    EXPECT_EQ(teams().team(m_team)->member(kMe)->identity, -1);
    EXPECT_EQ(storedRole(), -1);
    TourismWarningView *plate = chat->tourismWarningView();
    EXPECT_EQ(plate->geometry(), QRect(10, chat->topInsetBelowNavigationBar(), chat->view()->width() - 20, 66));
    EXPECT_EQ(chat->tableView()->geometry().top(), tableTop + 66);
    EXPECT_EQ(plate->tipsLabel()->text(), QStringLiteral("您还没有加入队伍，只能聊天，不能查看队员位置哦~~"));
    EXPECT_EQ(plate->outButton()->text(), QStringLiteral("退出聊天"));
    EXPECT_EQ(plate->joinButton()->text(), QStringLiteral("加入队伍"));
    EXPECT_EQ(chat->view()->palette().color(QPalette::Window), QColor(250, 246, 231));

    ASSERT_TRUE(settleUntil([&] { return packetsOf(MessageHandler::kSendMessageCommand) == 1; }));
    ASSERT_EQ(teamMessages().size(), 1);
    EXPECT_EQ(chat->logic().loadedMessageCount(), 1);
    renderToPng(*navigation->view(), "Messaging/DialogViewController-consultation");

    // A second message goes straight out: the user is a visitor already.
    chat->sendText(QStringLiteral("集合地点在哪"));
    ASSERT_TRUE(settleUntil([&] { return packetsOf(MessageHandler::kSendMessageCommand) == 2; }));
    EXPECT_EQ(packetsOf(TeamAssistObject::kApplyToJoinCommand), 1);
}

TEST_F(ConsultationTest, ARefusedEntryDropsTheMessage)
{
    teams().team(m_team)->isAdvisory = 0;
    DialogViewController *chat = openConsultation();
    chat->sendText(QStringLiteral("请问还有名额吗"));
    ASSERT_TRUE(settleUntil([&] { return shownMessage() == QStringLiteral("该队伍不接受咨询"); }));
    EXPECT_EQ(chat->tourismWarningView(), nullptr);
    EXPECT_EQ(storedRole(), -2);
    EXPECT_TRUE(teamMessages().isEmpty());
    EXPECT_EQ(chat->logic().loadedMessageCount(), 0);
    EXPECT_EQ(packetsOf(MessageHandler::kSendMessageCommand), 0);
}

// The chat closed before the server let the user in: the role is stored all the same and the
// typed message goes out.
TEST_F(ConsultationTest, AnEntryAnsweredAfterTheChatWentStoresTheVisitorAndSendsTheMessage)
{
    QPointer<DialogViewController> chat(openConsultation());
    ASSERT_TRUE(chat);
    teams().holdNext(TeamAssistObject::kApplyToJoinCommand);
    chat->sendText(QStringLiteral("请问还有名额吗"));
    ASSERT_TRUE(settleUntil([&] { return teams().heldCount() == 1; }));
    closeChat(chat);

    teams().releaseHeld();
    ASSERT_TRUE(settleUntil([&] { return storedRole() == -1; }));
    ASSERT_TRUE(settleUntil([&] { return packetsOf(MessageHandler::kSendMessageCommand) == 1; }));
    ASSERT_EQ(teamMessages().size(), 1);
    EXPECT_EQ(teamMessages().first()->displayString(), QStringLiteral("请问还有名额吗"));
    EXPECT_EQ(packetsOf(TeamAssistObject::kApplyToJoinCommand), 1);
    // It earns what a message sent from an open chat earns.
    const auto experience = ExperiInfoDataManager::manager<ExperiInfoDataManager>();
    ASSERT_TRUE(experience);
    EXPECT_TRUE(settleUntil([&] {
        return experience->countOfExpForType(DialogLogic::kSendExperienceType, QDateTime::fromSecsSinceEpoch(0),
                                             platform::Clock::now().addDays(1), kMe)
               == 1;
    }));
}

TEST_F(ConsultationTest, TheSameTeamOpenedAsAnOrdinaryChatRefusesTyping)
{
    DialogViewController *chat = openConsultation();
    MessagingRoutes::shared().openChat(navigation, outsideRecord());
    QApplication::processEvents();
    EXPECT_FALSE(chat->isAdvisory());
    EXPECT_FALSE(chat->inputControlShouldInput(chat->inputControl()));
}

// "退出聊天": the server's answer decides whether the chat closes.
TEST_F(ConsultationTest, LeavingClosesTheChatOnSuccessOrAlreadyLeft)
{
    const struct
    {
        qint32 refusal; // 0: the server's own answer
        bool closes;
    } cases[] = {{0, true}, {60008, true}, {60014, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        teams().team(m_team)->members.removeIf([](const auto &m) { return m.uid == kMe; });
        DialogViewController *chat = openAsVisitor();
        ASSERT_NE(chat->tourismWarningView(), nullptr);
        if (c.refusal)
            teams().refuseNext(TeamAssistObject::kQuitTeamCommand, c.refusal, QStringLiteral("退出失败"));
        chat->tourismWarningView()->outButton()->click();
        if (c.closes) {
            ASSERT_TRUE(settleUntil([&] { return navigation->topViewController() != chat; }));
            EXPECT_EQ(storedRole(), -2);
            if (!c.refusal) {
                EXPECT_EQ(teams().team(m_team)->member(kMe), nullptr);
            }
        } else {
            ASSERT_TRUE(settleUntil([&] { return shownMessage() == QStringLiteral("退出失败"); }));
            EXPECT_EQ(navigation->topViewController(), chat);
            EXPECT_EQ(storedRole(), -1);
        }
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
}

// "Already left" answered after the chat went: the user is stored outside the team all the same.
TEST_F(ConsultationTest, AnAlreadyLeftAnswerAfterTheChatWentStoresTheUserOutside)
{
    QPointer<DialogViewController> chat(openAsVisitor());
    ASSERT_TRUE(chat && chat->tourismWarningView());
    ASSERT_EQ(storedRole(), -1);
    // Left on another device meanwhile: the server answers 60008.
    teams().team(m_team)->members.removeIf([](const auto &m) { return m.uid == kMe; });
    teams().holdNext(TeamAssistObject::kQuitTeamCommand);
    chat->tourismWarningView()->outButton()->click();
    ASSERT_TRUE(settleUntil([&] { return teams().heldCount() == 1; }));
    closeChat(chat);

    teams().releaseHeld();
    EXPECT_TRUE(settleUntil([&] { return storedRole() == -2; }));
}

TEST_F(ConsultationTest, LeavingWhenNotInTheTeamClosesWithoutAsking)
{
    DialogViewController *chat = openConsultation();
    const int before = packetsOf(TeamAssistObject::kQuitTeamCommand);
    chat->tapOutDialogButton();
    QApplication::processEvents();
    EXPECT_NE(navigation->topViewController(), chat);
    EXPECT_EQ(packetsOf(TeamAssistObject::kQuitTeamCommand), before);
}

TEST_F(ConsultationTest, JoiningSendsTheApplicationAndShowsTheAnswer)
{
    DialogViewController *chat = openAsVisitor();
    chat->tourismWarningView()->joinButton()->click();
    QApplication::processEvents();
    auto *editor = qobject_cast<ApplyTextEditViewController *>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("队伍验证信息"));
    EXPECT_EQ(editor->tipsString(), QStringLiteral("你需要发送验证申请，等待队长通过"));

    // Waiting for approval without a text of its own.
    teams().refuseNext(TeamAssistObject::kApplyToJoinCommand, 60021, QString());
    editor->textView()->setText(QStringLiteral("我想报名参加"));
    editor->rightBarButtonClick();
    ASSERT_TRUE(settleUntil([&] { return shownMessage() == QStringLiteral("等待管理员同意"); }));
    QByteArray sent;
    for (const auto &packet : server().packets()) {
        if (packet.command() == TeamAssistObject::kApplyToJoinCommand)
            sent = packet.payload;
    }
    EXPECT_EQ(sent, TeamAssistObject::applyPayload(m_team, TeamAssistObject::kJoinByApplication,
                                                   QStringLiteral("我想报名参加"), 0));

    // A team gone without a text: "队伍不存在", once the overlay is down.
    teams().refuseNext(TeamAssistObject::kApplyToJoinCommand, 60003, QString());
    chat->editApplyMsgViewController(QStringLiteral("再试一次"));
    ASSERT_TRUE(settleUntil([&] { return shownMessage() == QStringLiteral("队伍不存在"); }));

    // Any other refusal shows the server's text.
    teams().refuseNext(TeamAssistObject::kApplyToJoinCommand, 60017, QStringLiteral("队伍人数已满"));
    chat->editApplyMsgViewController(QStringLiteral("第三次"));
    ASSERT_TRUE(settleUntil([&] { return shownMessage() == QStringLiteral("队伍人数已满"); }));
}

TEST_F(ConsultationTest, BecomingAMemberRemovesTheWarningAndMovesTheTableBack)
{
    DialogViewController *chat = openConsultation();
    const int tableTop = chat->tableView()->geometry().top();
    chat->sendText(QStringLiteral("请问还有名额吗"));
    ASSERT_TRUE(settleUntil([&] { return chat->tourismWarningView() != nullptr; }));
    ASSERT_EQ(chat->tableView()->geometry().top(), tableTop + 66);

    teams().team(m_team)->member(kMe)->identity = 0;
    const KorvaIMTeamInfoPtr team = ContactMananger::manager()->teamInfoByteamId(m_team);
    platform::NotificationCenter::defaultCenter().post(JoinedToNewTeamNote{team, m_team});
    ASSERT_TRUE(settleUntil([&] { return chat->tourismWarningView() == nullptr; }));
    EXPECT_EQ(chat->tableView()->geometry().top(), tableTop);
    EXPECT_EQ(chat->view()->palette().color(QPalette::Window), QColor(246, 246, 246));
    EXPECT_GE(storedRole(), 0);
}
