/*
 * Opens a team's chat screen and drives it through taps, clicks, keys, posted notes and server
 * pushes, checking the sharing banner, the gates on typing, mentions, the input bar's leader item
 * and the leader's commands. The fixture puts one team on a scripted team service. The tests
 * mostly store it as joined, save any messages before the chat opens, act, and then compare the
 * screen, the local store, the handlers and the server. Local effects are read straight after the
 * act, while answers that cross a socket or a thread are awaited with settleUntil. The handlers,
 * stores and routes are process-wide singletons, so what a test changes there has to be put back.
 */
#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Tracks/Services/Model/TrackFixtures.h"

#include "Controls/Buttons/KRButton.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Messaging/Screens/Chat/Actions/MessageTapHandler.h"
#include "Messaging/Screens/Chat/Cells/LeaderCommandMessageCell.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Screens/Chat/Input/MultiMediaPanScrollView.h"
#include "Messaging/Screens/Chat/Input/ZBMessageTextView.h"
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Messaging/Screens/Chat/Team/MemberSharePosView.h"
#include "Messaging/Screens/Chat/Team/TeamChatLeaderCommands.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Messaging/MessagingRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/TestUtilities.h"
#include "support/TestZip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <thread>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {
// Banner texts for a count of 3. The number is the record's count as it stands: when the user
// shares too, the second form adds a clause and the 3 does not become 4.
const QString kSharing3 = QStringLiteral("3人正在共享位置");
const QString kSharing3AndMe = QStringLiteral("3人正在共享位置，我已共享位置");
} // namespace

// A team chat opened on the screen stack: Ann (2002) leads the team, the user (1001) and Bob
// (3003) are members.
class TeamChatTest : public TeamScreenTest
{
protected:
    // The service is installed before the base set-up and removed after the base tear-down, so it
    // is there for as long as the base fixture runs. The team can only be made once the base has
    // set up what teams() returns.
    void SetUp() override
    {
        TeamBusinessService::install();
        TeamScreenTest::SetUp();
        m_team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe, kThird});
        // The share list lives in a singleton and some tests overwrite it, so its value from
        // before the test is kept here for TearDown.
        m_sharedBefore = TeamBusinessHandler::sharedInstance().sharePosTeamIds();
    }

    void TearDown() override
    {
        // The routes go first. Their handlers capture locals of the test body by reference, and
        // those locals no longer exist once TearDown runs, so no handler may be called from here
        // on.
        for (const auto &uninstall : m_recorded)
            uninstall();
        TeamBusinessHandler::sharedInstance().setSharePosTeamIds(m_sharedBefore);
        TeamBusinessHandler::sharedInstance().storeLoadingTeamId(0);
        TeamScreenTest::TearDown();
        TeamBusinessService::uninstall();
    }

    // A second call while a chat is open gives back the same screen switched to the new partner,
    // which several tests assert. Pointers to the screen and its input bar therefore stay usable
    // across calls, but state set for the previous partner needs thought. The result is null if
    // the route yields another kind of screen.
    DialogViewController *openChat(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &partner)
    {
        auto *chat = qobject_cast<DialogViewController *>(MessagingRoutes::shared().openChat(navigation, partner));
        QApplication::processEvents();
        return chat;
    }

    // A stored message of the team chat from sender, `secondsAgo` old.
    KorvaIMMessagePtr storeText(qint64 sender, const QString &text, int secondsAgo)
    {
        // The age is subtracted from the current time, so a larger secondsAgo is an older message:
        // 120 comes before 60 in the chat. A failed save is reported as a test failure, but the
        // message is still returned.
        auto message = KorvaIMMessage::create();
        KorvaIMMessageHeader &header = message->messageHeader();
        header.senderID = sender;
        header.receiverID = m_team;
        header.receiverType = KorvaIMMessage::TeamReceiver;
        header.messageType = 0;
        header.time = platform::Clock::now().addSecs(-secondsAgo);
        message->setTextBody(text);
        message->setGoingStatus(KorvaIMMessage::Done);
        EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(message));
        return message;
    }

    // A leader command to the team, stored in its chat: Ann's unless another sender is named.
    KorvaIMMessagePtr storeCommand(quint64 type, const QList<TeamLeaderCommandData> &items = {}, qint64 sender = kPeer)
    {
        // The sender is replaced before the save, so the stored message already names whoever the
        // test wants as its author. Whether a command is obeyed depends on that sender, as the
        // test with Bob's messages shows.
        KorvaIMMessagePtr message = KorvaIMMessage::initWithTeamId(m_team, type, items);
        message->messageHeader().senderID = sender;
        message->setGoingStatus(KorvaIMMessage::Done);
        EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(message));
        return message;
    }

    // The team as a push reports it: the stored record with these figures.
    KorvaIMTeamInfoPtr reported(qint32 sharing, bool userShares)
    {
        // A record of its own: the store hands out its cached one, which the chat holds.
        const KorvaIMTeamInfoPtr stored = ContactMananger::manager()->teamInfoByteamId(m_team);
        // Encoding and decoding makes the separate copy. The new member count is then written to
        // the copy alone, so the chat can learn of it only through the note that carries it.
        KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initWithCoder(stored->encodeWithCoder());
        team->personalSetting = stored->personalSetting;
        team->shareLocationMemberNum = sharing;
        team->personalSetting->isShareLocation = userShares;
        return team;
    }

    template <class Note>
    static void post(const Note &note)
    {
        platform::NotificationCenter::defaultCenter().post(note);
    }

    // Posted from a socket worker, as the business handler does.
    template <class Note>
    static void postFromWorker(const Note &note)
    {
        // Capturing the note by reference holds because the join keeps this frame alive until the
        // worker has finished. The join covers only the posting itself: what the screen does with
        // the note comes later on the main thread, so the caller has to wait for it.
        std::thread worker([&] { post(note); });
        worker.join();
    }

    // Calls the tap handler directly, with null for the arguments around the message, so the row
    // need not be on display. The events processed afterwards cover only what is ready by then; a
    // server's answer still needs settleUntil.
    void tap(DialogViewController *chat, const KorvaIMMessagePtr &message)
    {
        chat->tapHandler()->didTappedMessageBubble(nullptr, message, nullptr);
        QApplication::processEvents();
    }

    // A snapshot of the texts on display at this moment. For a text that follows a server answer,
    // the call belongs inside settleUntil.
    QStringList messages() const { return testing_support::shownMessages(window.get()); }

    // Follows the chain of presented controllers from the root to its last link, since an alert
    // sits at the end of that chain and not on the navigation stack. Without a root controller the
    // result is null.
    platform::ViewController *topShown() const
    {
        platform::ViewController *top = window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }

    // Gives title and message joined by a slash, as in "提示/你未加入该队伍，不能发送消息". An empty part is
    // dropped together with its slash, so an alert with one text reads as just that text. An empty
    // result means that no alert is on top, which the tests use to show that nothing was refused.
    QString alertText() const
    {
        auto *alert = qobject_cast<platform::AlertController *>(topShown());
        if (!alert)
            return QString();
        QStringList parts{alert->title(), alert->message()};
        parts.removeAll(QString());
        return parts.join(QLatin1Char('/'));
    }

    // Does nothing when the top controller is not an alert, so a loop can call it after cases with
    // and without one.
    void closeAlert()
    {
        if (auto *alert = qobject_cast<platform::AlertController *>(topShown()))
            alert->dismissViewController(false);
        QApplication::processEvents();
    }

    // Puts a handler in place of the screen a route would open, and queues its removal for
    // TearDown. The removal keeps a reference to the route, so the route has to outlive the test;
    // those passed here belong to a shared object.
    template <typename Route, typename Handler>
    void record(Route &route, Handler handler)
    {
        route.install(handler);
        m_recorded.push_back([&route] { route.install({}); });
    }

    // Id given by the team service. Stored messages, notes and the chat partner all carry it, and
    // a note with another id is ignored by the chat.
    qint64 m_team = 0;
    QList<qint64> m_sharedBefore;
    std::vector<std::function<void()>> m_recorded;
};

// ---- the banner

TEST_F(TeamChatTest, TheBannerCountsTheSharingMembersMovesTheTableAndOpensTheirPositions)
{
    // Collects the team of each opening. The list is compared once after the banner is clicked and
    // its size again at the end, so an opening that should have been refused would show as a
    // second entry.
    QList<qint64> opened;
    record(TeamsRoutes::shared().openMemberPositions,
           [&](platform::ViewController *, const KorvaIMTeamInfoPtr &team) { opened.append(team->teamID); });
    storeText(kPeer, QStringLiteral("大家到了吗？"), 120);
    storeText(kMe, QStringLiteral("马上到"), 60);
    storeCommand(TeamChatLeaderCommands::ShareLocation);
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    ASSERT_NE(chat, nullptr);
    MemberSharePosView *banner = chat->memberSharePosView();
    ASSERT_NE(banner, nullptr) << "a joined team has the banner";
    EXPECT_TRUE(banner->isHidden()) << "nobody shares";
    // Measured while the banner is hidden. Later positions are relative to it: restTop + 32 while
    // the banner takes its space, and restTop again when nobody shares.
    const int restTop = chat->tableView()->geometry().top();

    // Three start sharing, reported from a worker thread.
    postFromWorker(TeamMemberPersonalSettingChangeNote{reported(3, false)});
    // The report is built on the main thread and only its posting runs on the worker. The screen
    // answers later on the main thread, so the text and the positions are read only after the
    // banner has appeared.
    ASSERT_TRUE(settleUntil([&] { return !banner->isHidden(); }));
    EXPECT_EQ(banner->text(), kSharing3);
    EXPECT_EQ(banner->geometry(), QRect(0, restTop, 375, MemberSharePosView::kHeight)) << "over the top of the chat";
    EXPECT_EQ(chat->tableView()->geometry().top(), restTop + 32) << "the table moves down under it";

    // The user shares too: the text says so, the table stays.
    post(TeamInfoChangedNote{reported(3, true)});
    // Waits for the text and not for visibility: the banner is already visible from the step
    // before, so a wait for that would end at once and the old text could be read.
    ASSERT_TRUE(settleUntil([&] { return banner->text() == kSharing3AndMe; }));
    EXPECT_EQ(chat->tableView()->geometry().top(), restTop + 32);
    EXPECT_TRUE(chat->chatter() && std::static_pointer_cast<KorvaIMTeamInfo>(chat->chatter())->personalSetting->isShareLocation);
    testing_support::renderToPng(*window, QStringLiteral("Chat/TeamChatHeader"));

    QTest::mouseClick(banner, Qt::LeftButton);
    EXPECT_EQ(opened, QList<qint64>{m_team});

    // Another team's news changes nothing here.
    KorvaIMTeamInfoPtr other = reported(0, false);
    // The report says that nobody shares, which would hide the banner if it were taken for this
    // team. Only the changed id keeps it out, so a banner still visible proves that ids are
    // compared.
    other->teamID = m_team + 1;
    post(TeamMemberQuitNote{other});
    QApplication::processEvents();
    EXPECT_FALSE(banner->isHidden());

    // Back to nobody: hidden, and the table returns.
    post(TeamMemberQuitNote{reported(0, true)});
    // The count alone decides. The report has 0 sharing members but still says that the user
    // shares, and the banner hides all the same.
    ASSERT_TRUE(settleUntil([&] { return banner->isHidden(); }));
    EXPECT_EQ(chat->tableView()->geometry().top(), restTop);

    // Dismissed while shown: the banner goes, the table keeps its place, the way in answers
    // that the team is gone.
    post(TeamMemberPersonalSettingChangeNote{reported(2, true)});
    ASSERT_TRUE(settleUntil([&] { return !banner->isHidden(); }));
    EXPECT_EQ(banner->text(), QStringLiteral("2人正在共享位置，我已共享位置"));
    // The store is marked before the note goes out, so whoever handles the note and looks the team
    // up already finds it dismissed.
    ContactMananger::manager()->saveTeamAsDismissed(m_team);
    post(TeamDismissedNote{reported(2, true)});
    // Unlike the case with no sharers, the banner is removed and not just hidden. The local
    // pointer to it must not be used after this line.
    ASSERT_TRUE(settleUntil([&] { return chat->memberSharePosView() == nullptr; }));
    EXPECT_EQ(chat->tableView()->geometry().top(), restTop + 32);
    chat->gotoTeamMemeberLocationView();
    QApplication::processEvents();
    EXPECT_EQ(alertText(), QStringLiteral("队伍不存在"));
    // Still the single opening from the click on the banner: the refused way in raised the alert
    // and did not reach the route.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(TeamChatTest, ABannerIsOnlyForAJoinedTeamAndGoesWithItsChat)
{
    // A team that is not stored as joined gets none.
    auto visited = std::make_shared<KorvaIMTeamInfo>();
    // This record is never put in the store. It reports 4 sharing members, so a missing banner
    // comes from the team not being joined and not from an empty count.
    visited->teamID = 777;
    visited->teamName = QStringLiteral("路过的队");
    visited->shareLocationMemberNum = 4;
    DialogViewController *chat = openChat(visited);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->memberSharePosView(), nullptr);

    // The reused screen switched to a joined team with sharers, then to a person: the banner
    // and the table's shift go with the team.
    KorvaIMTeamInfoPtr team = storeJoinedTeam(m_team);
    // The count of 2 is saved before the chat opens and no note is posted. The banner can only
    // have it from the stored record, so it must be visible without any wait.
    team->shareLocationMemberNum = 2;
    ContactMananger::manager()->saveTeamInfo(team, true);
    ASSERT_EQ(openChat(ContactMananger::manager()->teamInfoByteamId(m_team)), chat);
    ASSERT_NE(chat->memberSharePosView(), nullptr);
    EXPECT_FALSE(chat->memberSharePosView()->isHidden()) << "the stored count shows at once";
    // Taken with the banner in place. The person chat opened next must have its table 32 higher,
    // which shows that the shift is undone along with the banner.
    const int shiftedTop = chat->tableView()->geometry().top();

    auto person = std::make_shared<KorvaIMUserInfo>();
    person->uid = kPeer;
    person->nickName = QStringLiteral("Ann");
    ASSERT_EQ(openChat(person), chat);
    QApplication::processEvents();
    EXPECT_EQ(chat->memberSharePosView(), nullptr);
    EXPECT_EQ(chat->tableView()->geometry().top(), shiftedTop - 32);
}

// ---- the gates

TEST_F(TeamChatTest, TypingIsRefusedInADismissedTeamOrOneTheUserIsNotIn)
{
    // One row of the table. The arrange step gets the freshly stored team and its open chat and
    // changes either; allowed is the state expected of the attachment button after a click, and
    // alert is in the form alertText() returns, empty for none.
    struct Case
    {
        const char *why;
        std::function<void(KorvaIMTeamInfoPtr &team, DialogViewController *chat)> arrange;
        bool allowed;
        QString alert;
    };
    // Read together, the rows give the order of the gates. A dismissed team refuses even with the
    // advisory flag set. Otherwise role -2 refuses, unless that flag is set, and role -1 passes
    // like a member.
    const std::vector<Case> cases = {
        {"a member types", [](KorvaIMTeamInfoPtr &, DialogViewController *) {}, true, {}},
        {"a visitor types", [](KorvaIMTeamInfoPtr &team, DialogViewController *) {
             team->teamInfoExt.role = -1;
             ContactMananger::manager()->saveTeamInfo(team, true);
         }, true, {}},
        {"a removed user may not", [](KorvaIMTeamInfoPtr &team, DialogViewController *) {
             team->teamInfoExt.role = -2;
             ContactMananger::manager()->saveTeamInfo(team, false);
         }, false, QStringLiteral("提示/你未加入该队伍，不能发送消息")},
        {"unless consulting the outing's team", [](KorvaIMTeamInfoPtr &team, DialogViewController *chat) {
             team->teamInfoExt.role = -2;
             ContactMananger::manager()->saveTeamInfo(team, false);
             chat->setIsAdvisory(true);
         }, true, {}},
        {"a dismissed team refuses everybody", [](KorvaIMTeamInfoPtr &, DialogViewController *chat) {
             ContactMananger::manager()->saveTeamAsDismissed(chat->chatter()->ID());
             // The flag that lifted the refusal in the row before is set here as well, to show
             // that it does not lift this one.
             chat->setIsAdvisory(true);
         }, false, QStringLiteral("提示/队伍已经解散，不能发送消息")},
    };
    for (const Case &c : cases) {
        KorvaIMTeamInfoPtr team = storeJoinedTeam(m_team);
        DialogViewController *chat = openChat(team);
        ASSERT_NE(chat, nullptr);
        // The screen is reused from case to case, so the flag is cleared before the case arranges
        // its own state. Otherwise a row that sets it could decide the outcome of a later one.
        chat->setIsAdvisory(false);
        c.arrange(team, chat);
        InputControl *bar = chat->inputControl();
        // Opening the attachment panel passes the same gate as typing, and the button shows the
        // outcome: it stays selected if input is allowed and unselected if it is refused.
        QTest::mouseClick(bar->attachmentButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(bar->attachmentButton()->isSelected(), c.allowed) << c.why;
        EXPECT_EQ(alertText(), c.alert) << c.why;
        closeAlert();
        // Brings the bar back to rest. A button left selected by an allowed case would be switched
        // off by the next case's click and read as refused, so it is clicked once more if the
        // reset did not clear it.
        bar->resetToBottom();
        if (bar->attachmentButton()->isSelected())
            QTest::mouseClick(bar->attachmentButton(), Qt::LeftButton);
    }

    // A person chat has no gate.
    auto person = std::make_shared<KorvaIMUserInfo>();
    person->uid = kPeer;
    DialogViewController *chat = openChat(person);
    // Asked directly, since the call both returns the decision and raises the alert when it
    // refuses. Here the answer must be yes, with no alert.
    EXPECT_TRUE(chat->inputControlShouldInput(chat->inputControl()));
    EXPECT_EQ(alertText(), QString());
}

TEST_F(TeamChatTest, ARemovalHeardInTheChatClosesItsInputAndTakesTheBanner)
{
    KorvaIMTeamInfoPtr team = storeJoinedTeam(m_team);
    team->shareLocationMemberNum = 1;
    ContactMananger::manager()->saveTeamInfo(team, true);
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    ASSERT_NE(chat->memberSharePosView(), nullptr);

    // Ann removes the user: the server pushes it to the app.
    KorvaneIMPackageData removal;
    removal.addLongData(m_team);
    removal.addShortData(1);
    removal.addLongData(kMe);
    removal.addByteData(0);
    // Ann's own connection sends the command, so the app learns of the removal by the server's
    // push. The test neither edits the store nor posts a note, which puts the whole path from the
    // socket to the chat under test.
    ASSERT_TRUE(peer(kPeer).send(TeamAssistObject::kRemoveMemberCommand, removal.data()).has_value());
    // The vanished banner is the sign that the push has been handled. Asking the gate earlier
    // could still find the user a member.
    ASSERT_TRUE(settleUntil([&] { return chat->memberSharePosView() == nullptr; }));
    EXPECT_FALSE(chat->inputControlShouldInput(chat->inputControl()));
    EXPECT_EQ(alertText(), QStringLiteral("提示/你未加入该队伍，不能发送消息"));
}

// ---- mentions

TEST_F(TeamChatTest, TypingAtPicksAMemberWhoseMentionGoesWithTheText)
{
    // Keeps each picker's callback, so the test decides when and how it answers: null for a
    // cancelled choice, a member for a made one. Taking the callback out empties the list, so the
    // next size of 1 means that a new picker was opened.
    QList<std::function<void(const KorvaIMMemberInfoPtr &)>> pickers;
    record(TeamsRoutes::shared().presentTeamMemberPicker,
           [&](platform::ViewController *, const KorvaIMTeamInfoPtr &team, bool plainMembersOnly,
               std::function<void(const KorvaIMMemberInfoPtr &)> chosen) {
               EXPECT_EQ(team->teamID, m_team);
               EXPECT_FALSE(plainMembersOnly) << "the leader and managers may be mentioned";
               pickers.append(std::move(chosen));
           });
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    InputControl *bar = chat->inputControl();
    auto type = [&](const QString &keys) {
        for (const QChar c : keys) {
            // Sends real key presses, one for each character, because setText does not stand for
            // typing. The event is delivered before sendEvent returns, so the picker can be
            // checked right after the call.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(bar->textView(), &press);
        }
    };
    bar->setText(QStringLiteral("你好"));
    // Puts the cursor behind the text, so that the typed @ lands at its end and not in front of
    // 你好.
    bar->textView()->moveCursor(QTextCursor::End);

    type(QStringLiteral("@"));
    ASSERT_EQ(pickers.size(), 1);
    pickers.takeFirst()(nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("你好@")) << "cancelled: the typed @ stays, once";
    EXPECT_EQ(bar->atUser(), nullptr);

    type(QStringLiteral("@"));
    ASSERT_EQ(pickers.size(), 1);
    auto bob = std::make_shared<KorvaIMMemberInfo>();
    bob->uid = kThird;
    bob->nickName = QStringLiteral("Bob");
    pickers.takeFirst()(bob);
    // The cancelled round left 你好@, and the second key press makes it 你好@@. Choosing Bob puts
    // "@Bob " in front and leaves both typed signs where they are.
    EXPECT_EQ(bar->text(), QStringLiteral("@Bob 你好@@"));
    EXPECT_EQ(navigation->topViewController(), chat) << "the chat stays";

    QTest::keyClick(bar->textView(), Qt::Key_Return);
    QList<KorvaIMMessagePtr> sent;
    ASSERT_TRUE(settleUntil([&] {
        // No message was stored before the chat opened, so the first one found is the one just
        // sent. The list stays empty until it has been saved, hence the wait.
        sent = LocalMessageManager::manager()->loadMessageWithChatter(m_team, KorvaIMMessage::TeamReceiver, {0, 10});
        return !sent.isEmpty();
    }));
    ASSERT_NE(sent.last()->atUser(), nullptr);
    EXPECT_EQ(sent.last()->atUser()->uid, kThird);
    EXPECT_EQ(sent.last()->displayString(), QStringLiteral("@Bob 你好@@"));

    // A person chat opens no picker.
    auto person = std::make_shared<KorvaIMUserInfo>();
    person->uid = kPeer;
    openChat(person);
    // The key presses go to the bar taken from the team chat. They reach the person chat because
    // the same screen, with the same bar, now shows it.
    type(QStringLiteral("@"));
    EXPECT_TRUE(pickers.isEmpty());
}

TEST_F(TeamChatTest, LongPressingAReceivedAvatarMentionsItsSenderButNotOnesOwn)
{
    const KorvaIMMessagePtr received = storeText(kPeer, QStringLiteral("出发"), 30);
    const KorvaIMMessagePtr own = storeText(kMe, QStringLiteral("好的"), 10);
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    InputControl *bar = chat->inputControl();
    // Gives null for a row that is not on display. Both rows are asserted before use, because the
    // long press is reported with the cell it happened on.
    auto cellOf = [&](const KorvaIMMessagePtr &message) { return chat->visibleCellForMessage(message); };
    ASSERT_NE(cellOf(received), nullptr);
    ASSERT_NE(cellOf(own), nullptr);

    auto me = std::make_shared<KorvaIMBaseUserInfo>();
    me->uid = kMe;
    me->nickName = QStringLiteral("我");
    // The user's own avatar comes first, while the bar is still empty, so a wrong mention would
    // show both in the text and in the mentioned user.
    chat->didLongpressUserHead(cellOf(own), me);
    EXPECT_EQ(bar->atUser(), nullptr);
    EXPECT_EQ(bar->text(), QString());

    auto ann = std::make_shared<KorvaIMBaseUserInfo>();
    ann->uid = kPeer;
    ann->nickName = QStringLiteral("Ann");
    // No @ was typed here, so the text is the mention and its trailing space and nothing more.
    chat->didLongpressUserHead(cellOf(received), ann);
    ASSERT_NE(bar->atUser(), nullptr);
    EXPECT_EQ(bar->atUser()->uid, kPeer);
    EXPECT_EQ(bar->text(), QStringLiteral("@Ann "));
    EXPECT_TRUE(bar->textView()->hasFocus()) << "back to typing with the keyboard";
}

// ---- the input bar's leader item

TEST_F(TeamChatTest, TheLeaderItemOpensTheCommandsForTheLeaderAndAnswersMembers)
{
    QList<qint64> opened;
    record(TeamsRoutes::shared().openLeaderOrder,
           [&](platform::ViewController *, const KorvaIMTeamInfoPtr &team) { opened.append(team->teamID); });
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    InputControl *bar = chat->inputControl();
    QTest::mouseClick(bar->attachmentButton(), Qt::LeftButton);
    ASSERT_NE(bar->multiMediaPan(), nullptr);
    EXPECT_EQ(bar->multiMediaPan()->itemType(), MultiMediaPanScrollView::TeamMember);
    ASSERT_EQ(bar->multiMediaPan()->btnArray().size(), 5);
    // The item is chosen through the bar's callback and not by a click on the panel. For a member
    // the choice is answered with a message, and the route stays untouched.
    bar->mediaItemClicked(MultiMediaPanScrollView::LeaderCommand);
    QApplication::processEvents();
    EXPECT_TRUE(messages().contains(QStringLiteral("队长才能发布指令")));
    EXPECT_TRUE(opened.isEmpty());

    // The user's own team: the panel is made again, with the leader's item.
    const qint64 mine = teams().addTeam(kMe, QStringLiteral("我的队"), {kPeer});
    ASSERT_EQ(openChat(storeJoinedTeam(mine)), chat);
    // The panel from the member's team must be gone before the button is pressed again. If it were
    // kept, the leader would be shown the items meant for a member.
    EXPECT_EQ(bar->multiMediaPan(), nullptr);
    QTest::mouseClick(bar->attachmentButton(), Qt::LeftButton);
    ASSERT_NE(bar->multiMediaPan(), nullptr);
    EXPECT_EQ(bar->multiMediaPan()->itemType(), MultiMediaPanScrollView::TeamLeader);
    bar->mediaItemClicked(MultiMediaPanScrollView::LeaderCommand);
    // Only the second team is in the list, which also confirms that the member's earlier attempt
    // opened nothing.
    EXPECT_EQ(opened, QList<qint64>{mine});
}

// ---- leader commands tapped

TEST_F(TeamChatTest, TheInvitationToShareTurnsSharingAndTheUploadOn)
{
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    const KorvaIMMessagePtr command = storeCommand(TeamChatLeaderCommands::ShareLocation);
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    // The record the chat itself holds. It is checked next to the stored one and the server's
    // member, because all three must agree after a success and none may change on a refusal.
    const auto partner = std::static_pointer_cast<KorvaIMTeamInfo>(chat->chatter());
    const qint32 sharedBefore = partner->shareLocationMemberNum;

    // Five real teams share already: refused over the whole window, nothing sent.
    handler.setSharePosTeamIds({11, 12, 13, 14, 15});
    tap(chat, command);
    EXPECT_TRUE(testing_support::shownMessages(window->rootViewController()->view())
                    .contains(QStringLiteral("最多只能共享5个队伍，请取消其它队伍的共享后再开启")));
    EXPECT_FALSE(teams().team(m_team)->member(kMe)->shareLocation);

    // The server refuses without a reason.
    handler.setSharePosTeamIds({11, 12, 13, 14, TemporaryTeamId});
    // Set before the tap, since it applies to the next such request. The reason is left empty so
    // that the app has to show its own text for a failed share.
    teams().refuseNext(TeamAssistObject::kModifyPersonalSettingCommand, 60015, QString());
    tap(chat, command);
    ASSERT_TRUE(settleUntil([&] { return messages().contains(QStringLiteral("打开共享失败")); }));
    EXPECT_FALSE(partner->personalSetting->isShareLocation) << "the record follows the server";

    // Four others and the hand-microphone team: accepted.
    int changedNotes = 0;
    // Added only after the refused attempt, so the count covers the accepted one alone. It is
    // removed before the last tap, and a success must post exactly one note.
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kTeamInfoChangedNote, nullptr, [&](const platform::Notification &) { ++changedNotes; });
    tap(chat, command);
    ASSERT_TRUE(settleUntil([&] { return messages().contains(QStringLiteral("位置共享已经打开")); }));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_TRUE(teams().team(m_team)->member(kMe)->shareLocation);
    EXPECT_TRUE(partner->personalSetting->isShareLocation);
    // Raised by exactly one. Here and in the stored record below, a success counted twice would
    // show as sharedBefore + 2.
    EXPECT_EQ(partner->shareLocationMemberNum, sharedBefore + 1);
    EXPECT_EQ(changedNotes, 1);
    const KorvaIMTeamInfoPtr stored = ContactMananger::manager()->teamInfoByteamId(m_team);
    EXPECT_TRUE(stored->personalSetting->isShareLocation);
    EXPECT_EQ(stored->shareLocationMemberNum, sharedBefore + 1);
    EXPECT_EQ(handler.sharePosTeamIds().count(m_team), 1);
    EXPECT_TRUE(settleUntil([&] { return handler.isUploadMyLoction(); })) << "the own upload goes on with it";
    // The banner hears the change on the main thread, after the socket's worker posted it.
    EXPECT_TRUE(settleUntil([&] {
        return chat->memberSharePosView() && chat->memberSharePosView()->text().endsWith(QStringLiteral("我已共享位置"));
    }));

    // Once more: already on, nothing sent.
    tap(chat, command);
    // Read without waiting, because the answer comes from the record already held and not from the
    // server.
    EXPECT_TRUE(messages().contains(QStringLiteral("您已经共享了位置")));
}

// The chat closed before the server took the share: the team's record, the share list and the
// own upload follow the server all the same.
TEST_F(TeamChatTest, AShareTheServerTakesAfterTheChatWentIsStillRecorded)
{
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    const KorvaIMMessagePtr command = storeCommand(TeamChatLeaderCommands::ShareLocation);
    // A QPointer becomes null when its object is destroyed, which is how the test can tell that
    // the screen is really gone and not just off the stack.
    QPointer<DialogViewController> chat(openChat(storeJoinedTeam(m_team)));
    ASSERT_TRUE(chat);
    const qint32 sharedBefore = std::static_pointer_cast<KorvaIMTeamInfo>(chat->chatter())->shareLocationMemberNum;
    // Starts from an empty list and no upload, so whatever is found there after the release can
    // only come from this share.
    handler.setSharePosTeamIds({});
    ASSERT_FALSE(handler.isUploadMyLoction());

    // Has to be set before the tap. The wait for one held request then makes sure that it has
    // reached the server before the chat is closed, so the answer arrives with no screen to
    // receive it.
    teams().holdNext(TeamAssistObject::kModifyPersonalSettingCommand);
    tap(chat, command);
    ASSERT_TRUE(settleUntil([&] { return teams().heldCount() == 1; }));
    navigation->popToRootViewController(false);
    ASSERT_TRUE(settleUntil([&] {
        // Deferred deletions are sent by hand, because processing events outside a running event
        // loop leaves them pending and the pointer might never become null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !chat;
    })) << "the chat is gone before the answer";

    teams().releaseHeld();
    ASSERT_TRUE(settleUntil([&] { return handler.sharePosTeamIds().contains(m_team); }));
    EXPECT_EQ(handler.sharePosTeamIds().count(m_team), 1);
    // With the chat gone, its own record can no longer be asked. The store, the share list, the
    // upload and the server's member have to show the result.
    const KorvaIMTeamInfoPtr stored = ContactMananger::manager()->teamInfoByteamId(m_team);
    ASSERT_TRUE(stored && stored->personalSetting);
    EXPECT_TRUE(stored->personalSetting->isShareLocation);
    EXPECT_EQ(stored->shareLocationMemberNum, sharedBefore + 1);
    EXPECT_TRUE(settleUntil([&] { return handler.isUploadMyLoction(); })) << "the device uploads its position";
    EXPECT_TRUE(teams().team(m_team)->member(kMe)->shareLocation);
}

TEST_F(TeamChatTest, TheInvitationToLoadPutsTheTeamOnTheMainMap)
{
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    const KorvaIMMessagePtr command = storeCommand(TeamChatLeaderCommands::LoadOnMap);
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    auto *cell = qobject_cast<LeaderCommandMessageCell *>(chat->visibleCellForMessage(command));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->detailLabel()->text().startsWith(QStringLiteral("点击")));

    int loads = 0;
    // Counts the changes of the loaded team. The second tap must leave the count at 1, and the
    // observer is removed before the team is taken off the map, which is a change of its own.
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kLoadingTeamChangeNote, nullptr, [&](const platform::Notification &) { ++loads; });
    tap(chat, command);
    // The handler takes the team over at once, while the server hears of it later. That is why
    // only the server's side is awaited.
    EXPECT_EQ(handler.loadingTeamId(), m_team);
    EXPECT_TRUE(messages().contains(QStringLiteral("队伍已经加载到地图")));
    EXPECT_TRUE(settleUntil([&] { return teams().loadedTeam(kMe) == m_team; })) << "the server is told";
    // The cell is looked up again after each change, since the row may be shown by another cell
    // than before.
    cell = qobject_cast<LeaderCommandMessageCell *>(chat->visibleCellForMessage(command));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->detailLabel()->text(), QStringLiteral("您已经加载队伍到地图")) << "the row shows the loaded team";
    testing_support::renderToPng(*window, QStringLiteral("Chat/TeamChatLeaderCommand"));

    // Already loaded: nothing is loaded again.
    tap(chat, command);
    EXPECT_EQ(loads, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    // Taken off the map elsewhere: the row follows at once.
    handler.setLoadingTeamId(0);
    cell = qobject_cast<LeaderCommandMessageCell *>(chat->visibleCellForMessage(command));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->detailLabel()->text().startsWith(QStringLiteral("点击")));
}

TEST_F(TeamChatTest, AnIssuedTrackIsDownloadedOnceAndShownOnTheMapsUntilItEnds)
{
    // The track Ann issued, as the server sends it.
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("环湖"));
    KorvaTrackDataPtr data = KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(300, 12, fixtures::kT0 + 60)})}, {}, info);
    const QString kml = QDir(home()).filePath(QStringLiteral("issued.kml"));
    // The app's own writer makes the file, which is then packed as the archive's single entry. The
    // download therefore passes through real unpacking and reading, and a change in either format
    // shows up here.
    ASSERT_TRUE(RouteCreateKml::createKMLFromData(data, kml, true, true));
    QFile kmlFile(kml);
    ASSERT_TRUE(kmlFile.open(QIODevice::ReadOnly));
    const QByteArray text = kmlFile.readAll();
    const QString zipPath = QDir(home()).filePath(QStringLiteral("issued.zip"));
    testing_support::writeRawZip(zipPath, {{"kml", text}});
    QFile zipFile(zipPath);
    ASSERT_TRUE(zipFile.open(QIODevice::ReadOnly));
    const QByteArray zip = zipFile.readAll();
    // The answer is held back until releaseHeld(), which leaves time to look at the row during the
    // download and to tap again. The handler has its own copy of the archive, so it does not
    // depend on the local variable.
    http().route("*", QStringLiteral("/downtrack2"),
                 [zip](const HttpRequestRecord &) { return HttpResponse::text(zip, "application/zip").held(); });

    constexpr qint64 kIssued = 8801;
    constexpr qint64 kLapsed = 8802;
    const QDateTime end = platform::Clock::now().addSecs(2 * 3600);
    TeamLeaderCommandData issued = TeamLeaderCommandData::initWithTrackId(kIssued, end);
    issued.size = 3'000'000;
    // Two messages carry the same track id, so a tap on either must lead to the same single
    // download.
    const KorvaIMMessagePtr first = storeCommand(TeamChatLeaderCommands::IssueTrack, {issued});
    const KorvaIMMessagePtr again = storeCommand(TeamChatLeaderCommands::IssueTrack, {issued});
    // Its end is the moment of its creation, so it has expired by the time it is tapped.
    const KorvaIMMessagePtr lapsed =
        storeCommand(TeamChatLeaderCommands::IssueTrack, {TeamLeaderCommandData::initWithTrackId(kLapsed, platform::Clock::now())});
    const KorvaIMMessagePtr points = storeCommand(TeamChatLeaderCommands::IssuePoints,
                                                  {TeamLeaderCommandData::initWithPointId(5, 120, 30, QStringLiteral("营地"), end)});
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    TrackDownloadManager &downloads = TrackDownloadManager::sharedInstance();

    // Expired, and points: the tap does nothing.
    tap(chat, lapsed);
    tap(chat, points);
    EXPECT_FALSE(downloads.isTrackInDownloadQueue(kLapsed));
    EXPECT_TRUE(messages().isEmpty());

    tap(chat, first);
    // The track is queued during the tap itself, before its request reaches the server. The wait
    // that follows makes sure that one request is really being held.
    EXPECT_TRUE(downloads.isTrackInDownloadQueue(kIssued));
    ASSERT_TRUE(settleUntil([&] { return http().heldCount() == 1; }));
    auto *cell = qobject_cast<LeaderCommandMessageCell *>(chat->visibleCellForMessage(first));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->detailLabel()->text(), QStringLiteral("轨迹文件正在下载中...")) << "the row shows the download";
    tap(chat, again);
    tap(chat, first);
    // Counted while the first request is still unanswered. Neither the second message nor a
    // repeated tap on the first may add another.
    EXPECT_EQ(http().requestsTo(QStringLiteral("/downtrack2")).size(), 1) << "queued once";

    http().releaseHeld();
    ASSERT_TRUE(settleUntil([&] { return messages().contains(QStringLiteral("轨迹下载完成")); }));
    // The track is found by the id the command carried, while its line on the map is known by the
    // local storeID. The loop below matches on the latter.
    const KorvaTrackInfoPtr stored = TrackDataManager::manager()->trackInfoByTrackOrSportID(kIssued, KorvaTrackInfo::StoreMarkTrack);
    ASSERT_NE(stored, nullptr);
    bool shown = false;
    for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays()) {
        // Other kinds of overlay give null here and are passed over.
        const auto *line = qobject_cast<TrackPolyline *>(overlay.get());
        if (line && line->trackIdentifier() == stored->storeID()) {
            shown = true;
            ASSERT_TRUE(line->expireDate());
            // The expiry is compared in whole seconds, so the milliseconds of the end are cut
            // first: an end at 1,500 ms would be expected as second 1.
            EXPECT_EQ(*line->expireDate(), QDateTime::fromSecsSinceEpoch(end.toMSecsSinceEpoch() / 1000));
        }
    }
    EXPECT_TRUE(shown) << "on every map until the command ends";
    // The overlays are shared by the maps and outlive this test, so the line is taken off by hand.
    KRMapViewData::removeTracksFromCommonOverlaysByCreateId({stored->storeID()});

    // Stored now: a further tap queues nothing.
    tap(chat, first);
    EXPECT_FALSE(downloads.isTrackInDownloadQueue(kIssued));
}

TEST_F(TeamChatTest, AMemberSendingTheLeadersCommandsIsNeitherLabelledNorObeyed)
{
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    // The expected value at the end is 0, so a team left loaded from before must not be there at
    // the start.
    handler.storeLoadingTeamId(0);
    constexpr qint64 kIssued = 8821;
    TeamLeaderCommandData issued = TeamLeaderCommandData::initWithTrackId(kIssued, platform::Clock::now().addSecs(3600));
    issued.size = 3'000'000;
    // Bob is a member, not the leader: the server relays whatever type he sends.
    const QList<KorvaIMMessagePtr> forged{storeCommand(TeamChatLeaderCommands::ShareLocation, {}, kThird),
                                          storeCommand(TeamChatLeaderCommands::LoadOnMap, {}, kThird),
                                          storeCommand(TeamChatLeaderCommands::IssueTrack, {issued}, kThird)};
    // The same type as the second of Bob's messages, stored in the same chat. Only the sender
    // differs, so the different outcome below can come from nothing else.
    const KorvaIMMessagePtr genuine = storeCommand(TeamChatLeaderCommands::LoadOnMap);
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));

    for (const KorvaIMMessagePtr &message : forged) {
        SCOPED_TRACE(message->displayString().toStdString());
        EXPECT_FALSE(message->displayString().contains(QStringLiteral("队长"))) << "not labelled as the leader's";
        // A row may be out of view and have no cell. Its title is then skipped, while the display
        // string above is checked for each message.
        if (auto *cell = qobject_cast<LeaderCommandMessageCell *>(chat->visibleCellForMessage(message)))
            EXPECT_FALSE(cell->titleLabel()->text().contains(QStringLiteral("队长")));
        tap(chat, message);
    }
    // There is no event to wait for when nothing should happen, so what is pending is processed
    // once and then each possible effect is checked: sharing, loading, downloading and messages.
    QApplication::processEvents();
    EXPECT_FALSE(teams().team(m_team)->member(kMe)->shareLocation) << "sharing stays off";
    EXPECT_EQ(handler.loadingTeamId(), 0) << "the team is not loaded";
    EXPECT_FALSE(TrackDownloadManager::sharedInstance().isTrackInDownloadQueue(kIssued)) << "nothing downloaded";
    EXPECT_TRUE(messages().isEmpty());

    // The leader's own command is labelled and obeyed.
    EXPECT_TRUE(genuine->displayString().startsWith(QStringLiteral("队长邀请您加载队伍到地图上")));
    // Without this counter-check the test would also pass if taps did nothing at all.
    tap(chat, genuine);
    EXPECT_EQ(handler.loadingTeamId(), m_team);
}

TEST_F(TeamChatTest, AFailedIssuedTrackDownloadIsShownAndCanBeTappedAgain)
{
    // Answers with status 500 at once and each time, so the first try and the repeated one both
    // fail.
    http().route("*", QStringLiteral("/downtrack2"), [](const HttpRequestRecord &) { return HttpResponse::text("busy", "text/plain", 500); });
    constexpr qint64 kIssued = 8811;
    const KorvaIMMessagePtr command = storeCommand(
        TeamChatLeaderCommands::IssueTrack, {TeamLeaderCommandData::initWithTrackId(kIssued, platform::Clock::now().addSecs(600))});
    DialogViewController *chat = openChat(storeJoinedTeam(m_team));
    TrackDownloadManager &downloads = TrackDownloadManager::sharedInstance();

    tap(chat, command);
    // Leaving the queue is the sign that the failure was handled. A task left in it would block
    // the new tap, since a queued track is not queued again.
    ASSERT_TRUE(settleUntil([&] { return !downloads.isTrackInDownloadQueue(kIssued); })) << "the failed task is removed";
    EXPECT_FALSE(messages().isEmpty()) << "the reason is shown";
    EXPECT_FALSE(messages().contains(QStringLiteral("轨迹下载完成")));

    tap(chat, command);
    // The total over both taps: one request from the first and one from the repeat.
    EXPECT_TRUE(settleUntil([&] { return http().requestsTo(QStringLiteral("/downtrack2")).size() == 2; }))
        << "a new tap queues it again";
    // Waits for the second failure too, because the download manager is a singleton and a task
    // still running would reach into the next test.
    ASSERT_TRUE(settleUntil([&] { return !downloads.isTrackInDownloadQueue(kIssued); }));
}
