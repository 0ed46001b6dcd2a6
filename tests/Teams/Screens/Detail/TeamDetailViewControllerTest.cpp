/*
 * Drives the team detail screen as a leader and as a member against a loopback team server, and
 * checks that screen, logic, local store and server agree after each change. A typical test adds a
 * team on the server, opens its detail, arms a refusal where one is wanted, acts through a row, a
 * switch or the logic, and waits for the reply before it compares the copies. The store, the
 * business handler and the notification center are reached through shared instances, so tests that
 * depend on the list of shared teams set it themselves. One plain test covers the text of the
 * upload rules without a screen or server.
 */
#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Editors/EditableTextView.h"
#include "Controls/Editors/TeamTextEditView.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Logic/Detail/TeamDetailLogic.h"
#include "Teams/Screens/Detail/TeamDetailViewController.h"
#include "Teams/Screens/Detail/TeamHeadView.h"
#include "Teams/Screens/Detail/TeamTextEditField.h"
#include "Teams/Screens/Detail/TeamTextEditViewController.h"
#include "Teams/Screens/Manage/TeamLeaderManageViewController.h"
#include "Teams/Screens/Manage/TeamLiveViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Device/BluetoothSimulated.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableViewCell.h"
#include "Messaging/MessagingRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using testing_support::renderToPng;

namespace {

// Rows are looked up by these exact titles, so they must match the screen's texts character by
// character.
const QString kLeaderRow = QStringLiteral("队长");
const QString kMembersRow = QStringLiteral("队员");
const QString kNicknameRow = QStringLiteral("我在队伍中的昵称");
const QString kMapRow = QStringLiteral("加载到地图上");
const QString kShareRow = QStringLiteral("共享我的位置");
const QString kMuteRow = QStringLiteral("消息免打扰");
const QString kDescriptionRow = QStringLiteral("队伍描述");
// Not a row title: the detail text of the sharing row while a change waits to reach the server.
const QString kPending = QStringLiteral("等待同步到服务器");
const QString kLeaderManageRow = QStringLiteral("队长管理");
const QString kSharePeriodRow = QStringLiteral("队员位置分享设置");
const QString kLiveRow = QStringLiteral("队伍直播");

// Supplies the two points of view the tests need: a team led by someone else, where the user has a
// card of their own, and a team the user leads. Both have three people, the leader and two
// members.
class TeamDetailScreenTest : public TeamScreenTest
{
protected:
    // A team of Ann's with me as a member, or mine with Ann and Bob as members.
    qint64 annsTeam()
    {
        // The team must be complete on the server before openDetail, which copies the description
        // and the user's card from there into the store.
        const qint64 id = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kMe, kThird});
        teams().team(id)->desc = QStringLiteral("每周六早上七点集合，一起去爬香山。");
        teams().team(id)->member(kMe)->card = QStringLiteral("小我");
        return id;
    }
    qint64 myTeam()
    {
        const qint64 id = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer, kThird});
        teams().team(id)->desc = QStringLiteral("队长带队，注意安全。");
        return id;
    }
    // Types `text` into the editor the screen pushed and taps "完成".
    void finishEditor(const QString &text)
    {
        // Takes whatever is on top of the stack, so the tap that pushes the editor must have been
        // processed before this is called.
        auto *editor = qobject_cast<TeamTextEditViewController *>(navigation->topViewController());
        ASSERT_NE(editor, nullptr) << "an editor was pushed";
        // The editor has either a single-line field or a text view; a null field means the text
        // view is the one in use.
        if (editor->textField())
            editor->textField()->setText(text);
        else
            editor->textView()->setText(text);
        editor->navigationItem()->rightBarButtonItem()->trigger();
        QApplication::processEvents();
        // Compares the pointer with the new top of the stack and does not dereference it, since
        // the popped editor may already be gone.
        EXPECT_NE(navigation->topViewController(), editor) << "the editor pops itself";
    }
};

// Checks what a member is shown, then taps the places that open editors for a leader and expects
// the stack to stay as it was.
TEST_F(TeamDetailScreenTest, AMemberSeesTheMemberRowsAndNoneOfTheLeadersTaps)
{
    const qint64 team = annsTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("队伍信息"));
    EXPECT_FALSE(screen->isTeamLeader());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 5);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3) << "no leader management for a member";
    EXPECT_EQ(screen->rowWithTitle(kLeaderManageRow), nullptr);
    // The upload rules read as automatic because neither period is set on the team, so both are 0.
    EXPECT_EQ(cellOf(screen, kSharePeriodRow)->detailTextLabel()->text(), QStringLiteral("自动"));
    EXPECT_EQ(cellOf(screen, kLeaderRow)->detailTextLabel()->text(), QStringLiteral("Ann"));
    // Ann leads and is counted too: Ann, the user and the third account make 3.
    EXPECT_EQ(cellOf(screen, kMembersRow)->detailTextLabel()->text(), QStringLiteral("共3名"));
    // The card set on the server for this team, not the account name.
    EXPECT_EQ(cellOf(screen, kNicknameRow)->detailTextLabel()->text(), QStringLiteral("小我"));
    EXPECT_EQ(cellOf(screen, kDescriptionRow)->detailTextLabel()->text(), teams().team(team)->desc);
    EXPECT_EQ(screen->leaveButton()->text(), QStringLiteral("退出队伍"));
    EXPECT_FALSE(screen->teamHeadView()->nameEditBtn()->isVisible());
    ASSERT_NE(screen->navigationItem()->rightBarButtonItem(), nullptr) << "the team allows sharing: 邀请队员";
    renderToPng(*window, QStringLiteral("Messaging/TeamDetail/TeamDetailViewController-member"));

    // The description and the upload rules are no editors for a member.
    const auto indexPath = screen->indexPathOfRow(screen->rowWithTitle(kDescriptionRow));
    // Calls the delegate method directly, as a tap on the row would. Three such attempts follow
    // one another, and a single check at the end covers them all.
    screen->didSelectRowAtIndexPath(screen->tableView(), *indexPath);
    screen->didSelectRowAtIndexPath(screen->tableView(), *screen->indexPathOfRow(screen->rowWithTitle(kSharePeriodRow)));
    screen->teamHeadViewDidClick(screen->teamHeadView(), TeamHeadView::kEditNameButton);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), screen);
}

// The leader's rows: the management page and the live page open with the detail's record, and
// the upload rules open through their route, whose change redraws the row.
TEST_F(TeamDetailScreenTest, TheLeadersRowsOpenManagementUploadRulesAndTheLivePage)
{
    // Points the web base address at the test's own HTTP server before the screen is opened, so
    // web pages are looked for there.
    platform::UserDefaults::standardUserDefaults().setObject(http().url(QStringLiteral("/web/")), kWebBaseUrlSetting);
    const qint64 team = myTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    // One row more than the 3 a member gets: the leader management row.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);
    // An assertion that fails in here leaves the lambda alone; the test then goes on to its own
    // check of the top screen.
    const auto tap = [&](const QString &title) {
        const auto path = screen->indexPathOfRow(screen->rowWithTitle(title));
        ASSERT_TRUE(path.has_value()) << title.toStdString();
        screen->didSelectRowAtIndexPath(screen->tableView(), *path);
        QApplication::processEvents();
    };

    tap(kLeaderManageRow);
    auto *manage = qobject_cast<TeamLeaderManageViewController *>(navigation->topViewController());
    ASSERT_NE(manage, nullptr);
    // Compares pointers: the page must work on the very record the detail shows, so that an edit
    // there is seen here.
    EXPECT_EQ(manage->teamInfo(), screen->teamInfo());
    // Returns to the detail so that the next tap starts from it.
    navigation->popViewController(false);
    QApplication::processEvents();

    KorvaIMTeamInfoPtr rulesOf;
    std::function<void()> changed;
    // Replaces the route with a recorder. No rules page is pushed; the test keeps the record and
    // the completion callback, and plays the part of the page itself.
    TeamsRoutes::shared().openTeamShareLocation.install(
        [&](platform::ViewController *, const KorvaIMTeamInfoPtr &chosen, std::function<void()> done) {
            rulesOf = chosen;
            changed = std::move(done);
        });
    EXPECT_EQ(cellOf(screen, kSharePeriodRow)->detailTextLabel()->text(), QStringLiteral("自动"));
    tap(kSharePeriodRow);
    ASSERT_EQ(rulesOf, screen->teamInfo());
    ASSERT_TRUE(changed);
    // The edit goes into the record shared with the screen, and the callback is what tells the
    // screen to redraw: 30 and 100 then show as 30秒/100米.
    rulesOf->locationShareTimePeriod = 30;
    rulesOf->locationShareDistancePeriod = 100;
    changed();
    QApplication::processEvents();
    EXPECT_EQ(cellOf(screen, kSharePeriodRow)->detailTextLabel()->text(), QStringLiteral("30秒/100米"));

    tap(kLiveRow);
    auto *live = qobject_cast<TeamLiveViewController *>(navigation->topViewController());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->teamInfo(), screen->teamInfo());
}

// The rules' text: automatic while both are 0, else both titles; a value its list lacks takes
// the list's first title.
TEST(TeamDetailSharePeriodTest, TheRulesShowAsTheTitlesOfTheirLists)
{
    // One pair of rule values and the text expected for it. The text is UTF-8 and is converted at
    // the comparison.
    struct PeriodCase
    {
        qint32 seconds;
        qint32 metres;
        const char *text;
    };
    // In the third case one value is set, so the text is not automatic: 600 seconds gives 10分钟 and
    // 0 metres takes the first title, 10米. In the fourth neither 7 nor 999 is in its list, so both
    // first titles appear.
    const PeriodCase cases[] = {
        {0, 0, "自动"},
        {30, 100, "30秒/100米"},
        {600, 0, "10分钟/10米"},
        {7, 999, "10秒/10米"},
    };
    // The lists are loaded by name once and serve every case; the function under test takes them
    // as arguments and needs no screen.
    BroadcastSettingPList times(QStringLiteral("TeamMiniShareTimes"));
    BroadcastSettingPList distances(QStringLiteral("TeamMiniShareDistances"));
    for (const PeriodCase &c : cases) {
        KorvaIMTeamInfo team;
        team.locationShareTimePeriod = c.seconds;
        team.locationShareDistancePeriod = c.metres;
        EXPECT_EQ(TeamDetailLogic::sharePeriodText(team, times, distances), QString::fromUtf8(c.text)) << c.seconds;
    }
}

// Runs the same rename twice, first refused and then accepted, so the old name is known to survive
// a refusal before the new one is looked for in all the copies.
TEST_F(TeamDetailScreenTest, TheLeaderRenamesTheTeamOnlyOnceTheServerAccepts)
{
    const qint64 team = myTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isTeamLeader());
    EXPECT_EQ(screen->leaveButton()->text(), QStringLiteral("解散队伍"));
    EXPECT_TRUE(screen->teamHeadView()->nameEditBtn()->isVisible());
    renderToPng(*window, QStringLiteral("Messaging/TeamDetail/TeamDetailViewController-leader"));

    // Refused: the message shows and every copy keeps the old name.
    teams().refuseNext(TeamAssistObject::kModifyTeamInfoCommand, 60010, QStringLiteral("没有权限"));
    // The refusal is armed before the editor is finished, because finishing it is what sends the
    // command.
    screen->teamHeadViewDidClick(screen->teamHeadView(), TeamHeadView::kEditNameButton);
    QApplication::processEvents();
    finishEditor(QStringLiteral("新名字"));
    // The reply has been handled once no change is in progress; the copies are compared after that
    // and not before.
    ASSERT_TRUE(settleUntil([&] { return !screen->logic()->isChanging(); }));
    EXPECT_EQ(shownMessage(), QStringLiteral("没有权限"));
    EXPECT_EQ(screen->teamHeadView()->nameLb()->text(), QStringLiteral("山友"));
    EXPECT_EQ(screen->teamInfo()->teamName, QStringLiteral("山友"));
    EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(team)->teamName, QStringLiteral("山友"));
    // The server's copy is checked as well, to show that the refused command had no effect there.
    EXPECT_EQ(teams().team(team)->name, QStringLiteral("山友"));

    // Accepted: header, record, store and server all carry it; the others hear of it.
    int changedNotes = 0;
    // Registered after the refused attempt, so the count covers the accepted rename alone.
    platform::NotificationCenter::defaultCenter().addObserver(screen, kTeamInfoChangedNote, nullptr,
                                                              [&](const platform::Notification &) { ++changedNotes; });
    screen->teamHeadViewDidClick(screen->teamHeadView(), TeamHeadView::kEditNameButton);
    QApplication::processEvents();
    finishEditor(QStringLiteral("香山行"));
    // Waits for both sides: the server takes the name before its reply has reached the logic, and
    // header and store follow the reply.
    ASSERT_TRUE(settleUntil([&] { return teams().team(team)->name == QStringLiteral("香山行") && !screen->logic()->isChanging(); }));
    EXPECT_EQ(screen->teamHeadView()->nameLb()->text(), QStringLiteral("香山行"));
    EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(team)->teamName, QStringLiteral("香山行"));
    EXPECT_EQ(teams().team(team)->desc, QStringLiteral("队长带队，注意安全。")) << "the rest of the team is sent unchanged";
    // Exactly one note for one rename; the count is read before the description is changed.
    EXPECT_EQ(changedNotes, 1);

    // The description goes the same way and the row follows.
    const auto indexPath = screen->indexPathOfRow(screen->rowWithTitle(kDescriptionRow));
    screen->didSelectRowAtIndexPath(screen->tableView(), *indexPath);
    QApplication::processEvents();
    // An empty text is a valid description and clears it, unlike an empty nickname, which is
    // replaced.
    finishEditor(QString());
    ASSERT_TRUE(settleUntil([&] { return teams().team(team)->desc.isEmpty(); }));
    // Fetches the cell anew at each try, so a cell replaced by a reload cannot leave the check
    // looking at old text.
    EXPECT_TRUE(settleUntil([&] { return cellOf(screen, kDescriptionRow)->detailTextLabel()->text().isEmpty(); }));
}

// Goes straight to the logic with the edited text and skips the editor, since the rename test
// already covers that way in.
TEST_F(TeamDetailScreenTest, ANicknameChangeIsStoredOnlyWhenAcceptedAndAnEmptyOneTakesTheAccountName)
{
    const qint64 team = annsTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);

    teams().refuseNext(TeamAssistObject::kModifyPersonalSettingCommand, 60006, QStringLiteral("不是队伍成员"));
    screen->logic()->finishedEditText(QStringLiteral("阿明"), TeamDetailLogic::kNicknameEdit);
    ASSERT_TRUE(settleUntil([&] { return !screen->logic()->isChanging(); }));
    EXPECT_EQ(shownMessage(), QStringLiteral("不是队伍成员"));
    EXPECT_EQ(cellOf(screen, kNicknameRow)->detailTextLabel()->text(), QStringLiteral("小我"));
    // Row and store both keep the card from the server, so the refused text was not written ahead
    // of the reply.
    EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(team)->personalSetting->nickName, QStringLiteral("小我"));

    // No text at all stands for a cleared nickname. The logic sends the account name 我 in its
    // place, so the server's card becomes 我 too, not an empty string.
    screen->logic()->finishedEditText(std::nullopt, TeamDetailLogic::kNicknameEdit);
    ASSERT_TRUE(settleUntil([&] { return teams().team(team)->member(kMe)->card == QStringLiteral("我"); }));
    EXPECT_TRUE(settleUntil([&] { return cellOf(screen, kNicknameRow)->detailTextLabel()->text() == QStringLiteral("我"); }));
    EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(team)->personalSetting->nickName, QStringLiteral("我"));
}

// Walks one switch through three outcomes in order: stopped locally by the limit, accepted, and
// then changed locally while the server keeps the old state. Each step starts from the state the
// one before left.
TEST_F(TeamDetailScreenTest, SharingIsRefusedOverFiveTeamsAndAFailedChangeWaitsForTheRetry)
{
    const qint64 team = annsTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();

    // Five other teams shared: refused before anything is sent; the hand-microphone team is
    // not counted.
    handler.setSharePosTeamIds({11, 12, 13, 14, 15});
    // The five ids are all other teams, so this one would be the sixth.
    flipSwitch(screen, kShareRow);
    EXPECT_EQ(shownMessage(), QStringLiteral("最多只能共享5个队伍，请取消其它队伍的共享后再开启"));
    // The click had moved the control, so the screen must have set it back to off.
    EXPECT_FALSE(qobject_cast<platform::Switch *>(cellOf(screen, kShareRow)->accessoryView())->isOn());
    // Checked without waiting: a change in progress at this point would mean a command had gone
    // out.
    EXPECT_FALSE(screen->logic()->isChanging());

    // Four others and the temporary team: accepted by the server.
    handler.setSharePosTeamIds({11, 12, 13, 14, TemporaryTeamId});
    // Read before the flip, because acceptance raises the count in this same record by one.
    const qint32 sharedBefore = screen->teamInfo()->shareLocationMemberNum;
    flipSwitch(screen, kShareRow);
    ASSERT_TRUE(settleUntil([&] { return screen->logic()->isShareLocation(); }));
    EXPECT_TRUE(teams().team(team)->member(kMe)->shareLocation);
    EXPECT_TRUE(handler.sharePosTeamIds().contains(team));
    EXPECT_EQ(screen->teamInfo()->shareLocationMemberNum, sharedBefore + 1);
    EXPECT_FALSE(screen->logic()->isSharePending());
    EXPECT_TRUE(ContactMananger::manager()->teamInfoByteamId(team)->personalSetting->isShareLocation);

    // Switching off, the server not answering properly: applied all the same, queued, shown
    // as pending, and no message.
    teams().refuseNext(TeamAssistObject::kModifyPersonalSettingCommand, 1111, QStringLiteral("网络或服务器连接断开"));
    // The code armed here, 1111, is handled as a missing answer. The change is kept locally,
    // whereas 60010 in the next test undoes it.
    flipSwitch(screen, kShareRow);
    ASSERT_TRUE(settleUntil([&] { return !screen->logic()->isChanging(); }));
    EXPECT_FALSE(screen->logic()->isShareLocation());
    EXPECT_FALSE(handler.sharePosTeamIds().contains(team));
    // The retry list holds this team and nothing else: the earlier accepted change left no entry
    // behind.
    EXPECT_EQ(handler.shareStatusChangedTeamIds(), QList<qint64>{team});
    EXPECT_TRUE(teams().team(team)->member(kMe)->shareLocation) << "the server still has the old state";
    EXPECT_TRUE(settleUntil([&] { return cellOf(screen, kShareRow)->detailTextLabel()->text() == kPending; }));
    // Rules out just this text; the pending note in the row is what tells the user instead.
    EXPECT_NE(shownMessage(), QStringLiteral("网络或服务器连接断开"));
    renderToPng(*window, QStringLiteral("Messaging/TeamDetail/TeamDetailViewController-sharePending"));
}

// A refusal is not a lost reply: nothing is applied, nothing waits for a retry, and it is said.
TEST_F(TeamDetailScreenTest, ASharingChangeTheServerRefusesComesBackWithItsText)
{
    const qint64 team = annsTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    // One other team keeps the limit out of play, and comparing the whole list at the end shows
    // that nothing was added or dropped.
    handler.setSharePosTeamIds({11});
    const qint32 sharedBefore = screen->teamInfo()->shareLocationMemberNum;

    teams().refuseNext(TeamAssistObject::kModifyPersonalSettingCommand, 60010, QStringLiteral("没有权限"));
    // The switch starts off, so this asks to turn sharing on, and every check below expects the
    // state from before the click.
    flipSwitch(screen, kShareRow);
    ASSERT_TRUE(settleUntil([&] { return !screen->logic()->isChanging(); }));
    EXPECT_EQ(shownMessage(), QStringLiteral("没有权限"));
    EXPECT_FALSE(screen->logic()->isShareLocation());
    EXPECT_FALSE(screen->logic()->isSharePending());
    EXPECT_FALSE(screen->teamInfo()->personalSetting->isShareLocation);
    EXPECT_EQ(screen->teamInfo()->shareLocationMemberNum, sharedBefore);
    EXPECT_EQ(handler.sharePosTeamIds(), QList<qint64>{11});
    // An entry here would send the refused change again later.
    EXPECT_TRUE(handler.shareStatusChangedTeamIds().isEmpty());
    EXPECT_FALSE(ContactMananger::manager()->teamInfoByteamId(team)->personalSetting->isShareLocation);
    EXPECT_FALSE(qobject_cast<platform::Switch *>(cellOf(screen, kShareRow)->accessoryView())->isOn());
}

// Unlike sharing, this setting travels by HTTP and takes effect locally at once. It stays on a
// waiting list until the server confirms, and a refusal restores the former value.
TEST_F(TeamDetailScreenTest, NoDisturbWaitsUntilTheServerConfirmsAndARefusalComesBack)
{
    const qint64 team = annsTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();

    flipSwitch(screen, kMuteRow);
    // Checked straight after the click, before any wait for the server: the local value does not
    // depend on the reply.
    EXPECT_TRUE(handler.isMsgNoAwakeTeam(team));
    ASSERT_TRUE(settleUntil([&] { return teams().team(team)->member(kMe)->isMsgNoAwake; }));
    EXPECT_TRUE(settleUntil([&] { return !handler.isMsgNoAwakeChangePending(team); })) << "confirmed: off the waiting list";
    EXPECT_TRUE(ContactMananger::manager()->teamInfoByteamId(team)->personalSetting->isMsgNoAwake);
    const auto sent = http().requestsTo(QStringLiteral("/zteam/setZTeamMsgNoAwake"));
    // A single request for a single flip; action 1 stands for switching on.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().parameter(QStringLiteral("action")).value_or(QString()), QStringLiteral("1"));
    EXPECT_FALSE(sent.first().parameter(QStringLiteral("authCode")).has_value()) << "the code travels in a header";

    teams().failHttpNext(QStringLiteral("zteam/setZTeamMsgNoAwake"), 60010, QStringLiteral("没有权限"));
    // The setting is on by now, so this flip asks for off. Being refused, it must end as on, which
    // is why the checks below expect true.
    flipSwitch(screen, kMuteRow);
    // The message marks the end of the refusal, so the rolled back values are read after it.
    ASSERT_TRUE(settleUntil([&] { return shownMessage() == QStringLiteral("没有权限"); }));
    EXPECT_TRUE(screen->logic()->isMsgNoAwake()) << "the refused change is rolled back";
    EXPECT_TRUE(handler.isMsgNoAwakeTeam(team));
    EXPECT_FALSE(handler.isMsgNoAwakeChangePending(team));
    EXPECT_TRUE(qobject_cast<platform::Switch *>(cellOf(screen, kMuteRow)->accessoryView())->isOn());
}

TEST_F(TeamDetailScreenTest, AMemberQuitsFromTheChatAndTheChatLeavesTheStackToo)
{
    const qint64 team = annsTeam();
    QStringList notes;
    // Registered before the first attempt, so a note posted by the refused quit would show up in
    // the final comparison as well.
    platform::NotificationCenter::defaultCenter().addObserver(window.get(), kQuitFromTeamNote, nullptr,
                                                              [&](const platform::Notification &note) { notes << note.name; });
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    // As if opened from the team's chat.
    auto *chat = MessagingRoutes::shared().openChat(navigation, ContactMananger::manager()->teamInfoByteamId(team));
    ASSERT_NE(chat, nullptr);
    // openChat put the chat above the detail. The stack is set again as root, chat, detail, the
    // order it has when the detail is reached from the chat.
    navigation->setViewControllers({root, chat, screen}, false);
    QApplication::processEvents();

    // A refused quit changes nothing.
    teams().refuseNext(TeamAssistObject::kQuitTeamCommand, 60014, QStringLiteral("暂时无法退出"));
    // Calls the logic directly, which skips the confirmation; the accepted attempt below goes
    // through the button and the alert.
    screen->logic()->leaveTeam();
    ASSERT_TRUE(settleUntil([&] { return !screen->logic()->isChanging(); }));
    EXPECT_EQ(shownMessage(), QStringLiteral("暂时无法退出"));
    EXPECT_TRUE(ContactMananger::manager()->isTeamOfIdHasBennJoined(team));
    EXPECT_EQ(navigation->topViewController(), screen);

    QTest::mouseClick(screen->leaveButton(), Qt::LeftButton);
    QXAlertView *alert = QXAlertView::currentAlert();
    ASSERT_NE(alert, nullptr);
    QStringList texts;
    // Gathers the texts of all labels, so the check does not depend on which label of the alert
    // carries the question.
    for (const QLabel *label : alert->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("确定退出队伍？"))) << texts.join(QLatin1Char('|')).toStdString();
    // The other button is the one that confirms; the quit is sent from here on.
    alert->tapOtherButton();
    ASSERT_TRUE(settleUntil([&] { return navigation->topViewController() == root; })) << "the screen and the chat go";
    // Just the root is left, so the chat of a team the user has quit is not there to go back to.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(teams().team(team)->member(kMe), nullptr);
    EXPECT_FALSE(ContactMananger::manager()->isTeamOfIdHasBennJoined(team));
    // One note in all: the accepted quit posted it and the refused one did not.
    EXPECT_EQ(notes, QStringList{kQuitFromTeamNote});
}

TEST_F(TeamDetailScreenTest, TheLeaderDismissesTheTeamAndTheServerDecidesWhoMay)
{
    const qint64 team = myTeam();
    QStringList notes;
    platform::NotificationCenter::defaultCenter().addObserver(window.get(), kTeamDismissedNote, nullptr,
                                                              [&](const platform::Notification &note) { notes << note.name; });
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    // The same call as for a member; on a team the user leads it dismisses the team instead of
    // quitting it.
    screen->logic()->leaveTeam();
    ASSERT_TRUE(settleUntil([&] { return navigation->topViewController() == root; }));
    EXPECT_TRUE(teams().team(team)->dismissed);
    // The store keeps the two facts apart: the team is marked as dismissed and also no longer
    // counts as joined.
    EXPECT_TRUE(ContactMananger::manager()->isTeamDismissed(team));
    EXPECT_FALSE(ContactMananger::manager()->isTeamOfIdHasBennJoined(team));
    EXPECT_EQ(notes, QStringList{kTeamDismissedNote});

    // A member cannot dismiss Ann's team: the server refuses a non-leader's command.
    const qint64 other = annsTeam();
    // Sends the command without a screen, since the screen offers a member quitting and not
    // dismissal. The object is a local, and the wait below keeps it alive until the answer is in.
    TeamAssistObject requester;
    // Left empty until the reply arrives, so any answer ends the wait, a code of 0 included.
    std::optional<qint32> code;
    requester.breakTeam(other, [&](qint32 answer, const QString &, const QByteArray &) { code = answer; });
    ASSERT_TRUE(settleUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, testing_support::TeamLoopbackServer::kNoRight);
    EXPECT_FALSE(teams().team(other)->dismissed);
}

TEST_F(TeamDetailScreenTest, LeavingWithAChangeInFlightKeepsItAndTheReplyStillLands)
{
    const qint64 team = annsTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    // A weak pointer, so that the test itself does not keep the logic alive and can watch it go.
    const std::weak_ptr<TeamDetailLogic> logic = screen->logic();
    // No turn of the event loop between the change and the way back: the reply cannot be in.
    ASSERT_EQ(screen->logic()->setShareLocation(true), TeamDetailLogic::ShareSwitch::Sent);
    ASSERT_TRUE(screen->logic()->isChanging());
    // False tells the navigation controller not to pop; the screen takes itself off the stack,
    // which the next wait confirms.
    EXPECT_FALSE(screen->navigationControllerShouldPopBack()) << "the screen goes its own way";
    ASSERT_TRUE(settleUntil([&] { return navigation->topViewController() == root; }));
    // Delivers the deferred delete of the popped screen, after which the screen's hold on the
    // logic is gone and just the request can still keep it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(settleUntil([&] { return logic.expired(); })) << "the logic goes with the reply";
    // The logic has expired by now, so these values show that the reply was applied to server,
    // store and handler before it went.
    EXPECT_TRUE(teams().team(team)->member(kMe)->shareLocation);
    EXPECT_TRUE(ContactMananger::manager()->teamInfoByteamId(team)->personalSetting->isShareLocation);
    EXPECT_TRUE(TeamBusinessHandler::sharedInstance().sharePosTeamIds().contains(team));
}

// A no-disturb change the server refuses after the screen went is rolled back all the same, and
// nothing waits to send it again.
TEST_F(TeamDetailScreenTest, ANoDisturbRefusalAfterTheScreenWentStillRollsBack)
{
    const qint64 team = annsTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    const std::weak_ptr<TeamDetailLogic> logic = screen->logic();
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    // The refusal is held back on the server until releaseHeld, which fixes the order: the screen
    // is destroyed first and the reply comes after.
    http().route("*", QStringLiteral("/zteam/setZTeamMsgNoAwake"), [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(
                   QVariantMap{{QStringLiteral("errCode"), 60010}, {QStringLiteral("errMsg"), QStringLiteral("没有权限")}})
            .held();
    });
    flipSwitch(screen, kMuteRow);
    // On at once, before any reply. Without this check the final false could also mean that the
    // flip never took effect.
    ASSERT_TRUE(handler.isMsgNoAwakeTeam(team));
    // The request must have reached the server before the screen goes, otherwise there would be no
    // held reply to release.
    ASSERT_TRUE(settleUntil([&] { return !http().requestsTo(QStringLiteral("/zteam/setZTeamMsgNoAwake")).isEmpty(); }));
    navigation->popToRootViewController(false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    http().releaseHeld();
    ASSERT_TRUE(settleUntil([&] { return logic.expired(); })) << "the logic goes with the reply";
    // Handler, waiting list and store are all back to the state before the flip, with no screen
    // left to do it.
    EXPECT_FALSE(handler.isMsgNoAwakeTeam(team));
    EXPECT_FALSE(handler.isMsgNoAwakeChangePending(team));
    EXPECT_FALSE(ContactMananger::manager()->teamInfoByteamId(team)->personalSetting->isMsgNoAwake);
}

} // namespace

// Asks for the footer of section 1 twice while sharing is on, first without a hand microphone and
// then with a simulated one connected.
TEST_F(TeamDetailScreenTest, WhileSharingTheFooterSaysTheHandMicrophoneCarriesThePosition)
{
    const qint64 team = annsTeam();
    TeamDetailViewController *screen = openDetail(team);
    ASSERT_NE(screen, nullptr);
    auto footerButton = [&] {
        // The caller owns the footer it gets. The pair hands it on with the button, since the
        // button is its child and dies with it.
        std::unique_ptr<QWidget> footer(screen->viewForFooterInSection(nullptr, 1));
        auto *button = footer ? footer->findChild<QPushButton *>(QStringLiteral("handMicrophoneFooter")) : nullptr;
        return std::make_pair(std::move(footer), button);
    };
    flipSwitch(screen, kShareRow);
    ASSERT_TRUE(settleUntil([&] { return screen->logic()->isShareLocation(); }));
    EXPECT_EQ(footerButton().second, nullptr) << "online and no device: nothing to say";

    // The simulated central has to be the factory's product before the service starts and scans,
    // and the device has to be in the medium before the scan can find it.
    platform::BluetoothCentral::setFactory([](const platform::BluetoothCentral::Options &options) {
        return std::make_unique<platform::SimulatedBluetoothCentral>(options);
    });
    platform::SimulatedHandMicrophone *device = platform::SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    APRScommunication::sharedInstance().startService();
    QApplication::processEvents();
    BlueToothService &service = BlueToothService::sharedInstance();
    ASSERT_TRUE(service.scanPeripheralsWithDuration(4));
    QApplication::processEvents();
    // Looks the peripheral up by the device's identifier, so it needs the scan above to have found
    // it.
    service.connectToPeripheral(service.centralManager()->peripheralWithIdentifier(device->identifier()));
    // Waits for the channel to be connected and not merely for the connect call to return, because
    // the connection is completed through the event loop.
    ASSERT_TRUE(settleUntil([&] { return APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected; }));
    // Binding both parts keeps the footer alive while its button and label are examined.
    const auto [footer, button] = footerButton();
    ASSERT_NE(button, nullptr);
    const QLabel *label = button->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("驰峦手麦已连接，可以通过手麦共享位置")));
    // text() returns the string with its markup. Drawn as rich text, the label is narrower than
    // that raw string measured in the same font; printed literally, it would not be.
    EXPECT_LT(label->sizeHint().width(), QFontMetrics(label->font()).horizontalAdvance(label->text()))
        << "the coloured runs are drawn, not their markup";
    // The service stops first, and then the empty factory takes the simulated one out, so it does
    // not carry over into other tests.
    service.stopService();
    platform::BluetoothCentral::setFactory({});
}
