/*
 * Drives the leader's command screens against the loopback team server: a command is put together
 * on the forms, sent as a message, stored by the server, and then shows in the order screen's
 * rows, the team's stored items and the loaded map. The clock is frozen at a fixed second, so end
 * times can be compared exactly, and delayed messages need a test to advance it. Sending and
 * fetching are asynchronous, hence the waits before results are read. Other tests cover refusals,
 * the point limit, name and hour input, and answers that come after the screens are gone.
 */
#include "Teams/Kit/Command/LeaderCommandFixture.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Command/LeaderOrderViewController.h"
#include "Teams/Screens/Command/SettingEffectiveTimeViewController.h"
#include "Teams/Screens/Command/SettingIssuingPointViewController.h"
#include "Teams/Screens/Command/SettingIssuingTrackViewController.h"
#include "Teams/Screens/Command/SettingPointNameViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/PointsRoutes.h"
#include "Points/Screens/List/InterestPointChoiceViewController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/CloudViews/CloudTrackChoiceView.h"
#include "Tracks/Screens/List/AllTrackChoiceViewController.h"

#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QScopeGuard>
#include <QPointer>
#include <QTimeZone>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Awaited on a member's connection, to show that a cancellation was announced to the members and
// not just taken off the server's list.
constexpr quint16 kLeaderCommandsCancelledPush = 0x635A;

// The helpers work on whatever screen is on top, so their order in a test matters. An ASSERT
// inside a void helper ends that helper alone; the test carries on after the call.
class LeaderCommandScreenTest : public LeaderCommandTest
{
protected:
    void SetUp() override
    {
        LeaderCommandTest::SetUp();
        // End times are worked out from this second: a validity of one hour set now ends at
        // 1700003600.
        platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()));
    }
    void TearDown() override
    {
        // The clock is global, so it is set running again before the base tear-down and does not
        // stay frozen for later tests.
        platform::Clock::resume();
        LeaderCommandTest::TearDown();
    }

    // Delayed messages run on the frozen clock.
    static void passHalfASecond()
    {
        // A little over the half second the name speaks of. Used inside a waitUntil condition, it
        // moves the clock 0.6 seconds for each poll, so afterwards the time depends on how many
        // polls were needed.
        platform::Clock::advance(0.6);
        QApplication::processEvents();
    }

    template <class T>
    T *top() const
    {
        // Null when the top screen is of another type, so one call both finds the screen and
        // proves that it is the one on top.
        return qobject_cast<T *>(navigation->topViewController());
    }

    // On the validity screen on top: taps a preset, or the custom entry and types the hours.
    void chooseValidity(int presetRow, const QString &customHours = {})
    {
        auto *validity = top<SettingEffectiveTimeViewController>();
        ASSERT_NE(validity, nullptr) << "the validity screen was pushed";
        // The custom entry is the last item. When hours are given, presetRow is ignored, whatever
        // its value.
        const int row = customHours.isEmpty() ? presetRow : int(validity->items().size()) - 1;
        validity->didSelectRowAtIndexPath(validity->tableView(), {0, row});
        QApplication::processEvents();
        if (!customHours.isEmpty()) {
            // The alert comes up in answer to the tap, so it can be looked for only after the
            // events have run.
            ASSERT_NE(validity->customAlert(), nullptr);
            validity->customAlert()->textView()->setPlainText(customHours);
            validity->customAlert()->tapOtherButton();
            QApplication::processEvents();
        }
    }

    // Publishes one named coordinate point from the add-point row.
    void publishPoint(LeaderOrderViewController *screen, const platform::LocationCoordinate2D &where, int presetName,
                      int presetRow, const QString &customHours = {})
    {
        tapRow(screen, 1, addPointRow(screen));
        auto *form = top<SettingIssuingPointViewController>();
        ASSERT_NE(form, nullptr) << "the point form was pushed";
        // Hands the position to the form directly, with no map opened. The latitude comes first,
        // as in {30.25, 120.125}.
        form->didChoosePosition(where);
        // With a position, row 0 is the place, row 1 the name and row 2 the validity. Interest
        // points leave two rows, so the indexes tapped below hold for positions only.
        ASSERT_EQ(form->cellDatas().size(), 3) << "a position asks for a name";
        form->didSelectRowAtIndexPath(form->tableView(), {0, 1});
        QApplication::processEvents();
        auto *naming = top<SettingPointNameViewController>();
        ASSERT_NE(naming, nullptr);
        naming->didSelectItemAtIndexPath(naming->collectionView(), {0, presetName});
        naming->rightBarButtonClick();
        QApplication::processEvents();
        // Both the naming and the validity screen must have popped themselves before the form's
        // next row is tapped.
        ASSERT_EQ(top<SettingIssuingPointViewController>(), form);
        form->didSelectRowAtIndexPath(form->tableView(), {0, 2});
        QApplication::processEvents();
        chooseValidity(presetRow, customHours);
        ASSERT_EQ(top<SettingIssuingPointViewController>(), form);
        form->confirmBtnClick();
        // The form closes on the server's answer, not on the click. Waiting here lets one
        // publication follow another, with the order screen on top again for the next.
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == screen; })) << "the form pops once sent";
    }

    // Published points come after the add-point row, so it is not always the last.
    static int addPointRow(LeaderOrderViewController *screen)
    {
        const auto &rows = screen->section1CellDatas();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i]->titleText == QStringLiteral("＋ 点击新增要发布的【点】"))
                return i;
        }
        // No row has the title, so there is no index to tap.
        return -1;
    }
    // Finds a row by its whole title, prefix included, and returns the first match, so titles must
    // differ within a test. Null means no such row, or one that is not a command row.
    static LeaderCommandCellDataPtr itemRow(LeaderOrderViewController *screen, const QString &title)
    {
        for (const AKTableViewCellDataPtr &row : screen->section1CellDatas()) {
            if (row->titleText == title)
                return std::dynamic_pointer_cast<LeaderCommandCellData>(row);
        }
        return nullptr;
    }
    // Reads the app's own stored team, whereas teams().team(id)->commands is the server's side.
    // The team must already be stored, which openLeaderOrder sees to. A missing list reads as an
    // empty one.
    static QList<TeamLeaderCommandData> storedItems(qint64 team)
    {
        return ContactMananger::manager()->teamInfoByteamId(team)->leaderCommandData.value_or(QList<TeamLeaderCommandData>());
    }
    static QStringList rowTitles(LeaderOrderViewController *screen)
    {
        QStringList titles;
        for (const AKTableViewCellDataPtr &row : screen->section1CellDatas())
            titles.append(row->titleText);
        return titles;
    }
};

} // namespace

// One session whose parts build on each other: invitation, track, two points, the same messages
// received as a member, two cancellations, and the expiry of the last point. Moving a part changes
// the counts that later parts expect.
TEST_F(LeaderCommandScreenTest, ALeadersTrackAndPointsReachTheMembersMapUntilCancelledOrExpired)
{
    // The app under test leads the team. Two other members let the relay be checked on more than
    // one connection.
    const qint64 team = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer, kThird});
    LeaderOrderViewController *screen = openLeaderOrder(team);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("队长指令"));
    EXPECT_EQ(rowTitles(screen), (QStringList{QStringLiteral("＋ 点击选择要发布的【轨迹】"), QStringLiteral("＋ 点击新增要发布的【点】")}));

    // An invitation to load the team goes to every member, without items.
    tapRow(screen, 0, 1);
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    EXPECT_EQ(QXAlertView::currentAlert()->messageLabel()->text(), QStringLiteral("确定邀请全体队员开启队伍“加载到地图上”开关？"));
    QXAlertView::currentAlert()->tapOtherButton();
    // The success text appears after a delay on the frozen clock, so each poll has to push the
    // clock on; a plain wait would never see it.
    ASSERT_TRUE(waitUntil([&] {
        passHalfASecond();
        return shownMessage() == QStringLiteral("指令发送成功");
    }));
    constexpr qint64 kPublished = 1700000010; // on a whole second, so the texts read whole
    // The polls above moved the clock by an unknown amount. It is set anew, since the end times
    // below are worked out from kPublished.
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(kPublished, QTimeZone::utc()));

    // The track, valid for the second preset (an hour).
    tapRow(screen, 1, 0);
    auto *issuing = top<SettingIssuingTrackViewController>();
    ASSERT_NE(issuing, nullptr);
    EXPECT_EQ(issuing->title(), QStringLiteral("设定要发布的轨迹"));
    auto track = KorvaTrackInfo::create();
    // The track needs a server id: the issuing screen turns down one without it.
    track->setTrackId(7001);
    track->setTrackName(QStringLiteral("环湖线"));
    // Gives the screen the track chooser's answer directly; the chooser itself is opened in
    // TrackIssuingNamesWhatIsMissing.
    issuing->allTrackChoiceViewController({track});
    issuing->didSelectRowAtIndexPath(issuing->tableView(), {0, 1});
    QApplication::processEvents();
    chooseValidity(1);
    ASSERT_EQ(top<SettingIssuingTrackViewController>(), issuing);
    EXPECT_EQ(issuing->cellDatas()[0]->detailText, QStringLiteral("环湖线"));
    EXPECT_EQ(issuing->cellDatas()[1]->detailText, QStringLiteral("1小时"));
    renderToPng(*window, QStringLiteral("Messaging/TeamCommand/SettingIssuingTrackViewController"));
    issuing->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == screen; })) << "the issuing screen pops once sent";
    EXPECT_EQ(shownMessage(), QStringLiteral("指令发布成功"));

    // Two points: 30 minutes and a custom two hours.
    publishPoint(screen, {30.25, 120.125}, 0, 0);
    // The last argument wins over the preset row before it: name preset 3, and two typed hours in
    // place of validity preset 0.
    publishPoint(screen, {-33.5, 151.25}, 3, 0, QStringLiteral("2"));
    EXPECT_EQ(rowTitles(screen), (QStringList{QStringLiteral("【轨迹】环湖线"), QStringLiteral("＋ 点击新增要发布的【点】"),
                                              QStringLiteral("【点】集合点"), QStringLiteral("【点】下撤点")}))
        << "points published here come after the add-point row until the rows are rebuilt";
    // Still a full hour, because nothing has moved the clock since the track was published.
    EXPECT_EQ(screen->section1CellDatas()[0]->detailText, QStringLiteral("1小时后将失效"));
    EXPECT_EQ(screen->section1CellDatas()[3]->detailText, QStringLiteral("2小时后将失效"));
    // The track is not counted: there are three published items, but two points.
    EXPECT_EQ(screen->pointCommandCount(), 2);
    renderToPng(*window, QStringLiteral("Messaging/TeamCommand/LeaderOrderViewController"));

    // The server keeps the team's items, and both members got the three commands.
    const QList<TeamLeaderCommandData> served = teams().team(team)->commands;
    ASSERT_EQ(served.size(), 3);
    // Type 1 is the track, identified by its server id in dataId. A point given by position is
    // type 3, and interest points go out as type 2.
    EXPECT_EQ(served[0].type, 1u);
    EXPECT_EQ(served[0].dataId, 7001);
    // End times are in milliseconds: (1700000010 + 3600) * 1000 is 1700003610000.
    EXPECT_EQ(served[0].endTime, (kPublished + 3600) * 1000);
    EXPECT_EQ(served[1].type, 3u);
    EXPECT_EQ(served[1].name, QStringLiteral("集合点"));
    // Both points were published in the same frozen second, yet they need separate ids: the map's
    // points are told apart by tempId further down.
    EXPECT_NE(served[1].tempId, served[2].tempId);
    // Two hours typed as "2" are 7200 seconds, which gives 1700007210000.
    EXPECT_EQ(served[2].endTime, (kPublished + 7200) * 1000);
    // Four messages for each member: the invitation, the track and the two points.
    ASSERT_TRUE(waitUntil([&] { return commandMessagesTo(kPeer).size() == 4 && commandMessagesTo(kThird).size() == 4; }));
    const QList<KorvaIMMessagePtr> relayed = commandMessagesTo(kPeer);
    const auto kinds = [&] {
        QList<quint64> list;
        for (const KorvaIMMessagePtr &message : relayed)
            list.append(std::dynamic_pointer_cast<MessageSubTeamLeaderCommand>(message->body())->commandType);
        return list;
    }();
    // Command types are numbered apart from item types: 2 is the invitation to load the team, 3 a
    // track (item type 1) and 4 a point (item type 3). The list also shows that the order of
    // sending was kept.
    EXPECT_EQ(kinds, (QList<quint64>{2, 3, 4, 4}));
    EXPECT_EQ(relayed[0]->messageHeader().receiverID, team);
    // An invitation has no item list at all, which differs from carrying an empty one.
    EXPECT_FALSE(std::dynamic_pointer_cast<MessageSubTeamLeaderCommand>(relayed[0]->body())->leaderCommandData.has_value());
    EXPECT_TRUE(pointIdsOnMaps().isEmpty()) << "the team is not on the leader's map: nothing was posted to it";
    EXPECT_EQ(storedItems(team).size(), 3) << "yet the team keeps the items";

    // A member's app that knows nothing yet, with the team on its map, gets the relayed messages.
    ASSERT_TRUE(ContactMananger::manager()->deleteTeamCommandDatas(storedItems(team), ContactMananger::manager()->teamInfoByteamId(team)));
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);
    // No events have run since the team was loaded, so points found later must have arrived in
    // between.
    ASSERT_TRUE(pointIdsOnMaps().isEmpty());
    // Sends the very payloads that a member received to this app's own connection, so they go
    // through its normal receiving path.
    for (const testing_support::SocketPacketRecord &push : peer(kPeer).pushes()) {
        if (push.command() == MessageHandler::kReceiveMessagePush)
            server().push(MessageHandler::kReceiveMessagePush, push.payload, 1, kMe);
    }
    // Two, not three: the track is no point annotation and is checked by its download request
    // below.
    ASSERT_TRUE(waitUntil([&] { return pointIdsOnMaps().size() == 2; })) << "the member's map shows both points";
    EXPECT_TRUE(pointIdsOnMaps().contains(served[1].tempId));
    EXPECT_TRUE(pointIdsOnMaps().contains(served[2].tempId));
    EXPECT_TRUE(waitUntil([&] { return !http().requestsTo(QStringLiteral("/downtrack2")).isEmpty(); }))
        << "the member's map fetches the published track it does not have";
    EXPECT_EQ(http().requestsTo(QStringLiteral("/downtrack2")).first().queryValue(QStringLiteral("trackId")), QStringLiteral("7001"));

    // Cancelling the two-hour point takes it off the server, the members' and the loaded map.
    const LeaderCommandCellDataPtr lastPoint = itemRow(screen, QStringLiteral("【点】下撤点"));
    ASSERT_NE(lastPoint, nullptr);
    screen->cancelCommand(lastPoint);
    ASSERT_TRUE(waitUntil([&] { return teams().team(team)->commands.size() == 2; }));
    // Comparing the whole list shows that the cancelled point went and that the other one stayed.
    ASSERT_TRUE(waitUntil([&] { return pointIdsOnMaps() == QList<qint64>{served[1].tempId}; }));
    EXPECT_TRUE(peer(kPeer).waitForPush(kLeaderCommandsCancelledPush));
    EXPECT_EQ(screen->pointCommandCount(), 1);
    EXPECT_EQ(itemRow(screen, QStringLiteral("【点】下撤点")), nullptr);

    // Cancelling the track brings the add-track row back first.
    ASSERT_NE(itemRow(screen, QStringLiteral("【轨迹】环湖线")), nullptr);
    screen->cancelCommand(itemRow(screen, QStringLiteral("【轨迹】环湖线")));
    ASSERT_TRUE(waitUntil([&] { return teams().team(team)->commands.size() == 1; }));
    // Compared by identity, not by title: the screen puts its own add-track row back at index 0,
    // in front of the point that is left.
    EXPECT_TRUE(waitUntil([&] { return screen->section1CellDatas()[0] == screen->selectTrackCellData(); }));

    // Half an hour later the remaining point has expired: it leaves the leader's team and rows.
    platform::Clock::advance(1801);
    // The expiry check is called by hand, so the test does not depend on when it would next run.
    TeamBusinessHandler::sharedInstance().checkTeamleaderOrderExpired();
    ASSERT_TRUE(waitUntil([&] { return storedItems(team).isEmpty(); }));
    // Setting the same team again makes the screen rebuild its rows from the items now stored.
    screen->setTeamInfo(screen->teamInfo());
    EXPECT_EQ(rowTitles(screen), (QStringList{QStringLiteral("＋ 点击选择要发布的【轨迹】"), QStringLiteral("＋ 点击新增要发布的【点】")}));
    EXPECT_EQ(screen->pointCommandCount(), 0);
    // The handler is shared by the whole process, so the loaded team is cleared for the tests that
    // follow.
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(0);
}

// Everything is tried by a member who does not lead the team: invitation, publication and
// cancellation. Each must show a failure and leave the server's and the app's items as they were.
TEST_F(LeaderCommandScreenTest, AMembersCommandsAreRefusedByTheServerAndTheScreenSaysSo)
{
    // The roles are swapped here: kPeer leads and the app under test is a plain member.
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("Ann的队"), {kMe});
    // The longitude comes before the latitude here, 120 then 30, the reverse of the {30, 120}
    // handed to didChoosePosition.
    const TeamLeaderCommandData annsPoint = TeamLeaderCommandData::initWithPointId(
        1700003600, 120, 30, QStringLiteral("营地"), platform::Clock::now().addSecs(3600));
    teams().addLeaderCommand(team, annsPoint);
    LeaderOrderViewController *screen = openLeaderOrder(team);
    ASSERT_NE(screen, nullptr);
    // Three rows: the two rows for adding a track and a point, and the leader's point.
    ASSERT_TRUE(waitUntil([&] { return screen->section1CellDatas().size() == 3; })) << "the server's items came with the refresh";

    // An invitation from a member goes out and is refused.
    screen->inviteMembers(LeaderOrderLogic::InviteSharing);
    QApplication::processEvents();
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    EXPECT_EQ(QXAlertView::currentAlert()->titleLabel()->text(), QStringLiteral("邀请队员共享位置"));
    QXAlertView::currentAlert()->tapOtherButton();
    ASSERT_TRUE(waitUntil([&] {
        passHalfASecond();
        // Only the beginning is compared, as the message may go on after it.
        return shownMessage().startsWith(QStringLiteral("指令发送失败"));
    }));
    EXPECT_TRUE(commandMessagesTo(kPeer).isEmpty()) << "nothing reached the team";

    // So is a publication: the form stays open with the failure.
    tapRow(screen, 1, addPointRow(screen));
    auto *form = top<SettingIssuingPointViewController>();
    ASSERT_NE(form, nullptr);
    // Ten points are allowed for a team and one is running, which leaves nine.
    EXPECT_EQ(form->pointLimitCount(), 9);
    form->didChoosePosition({30, 120});
    form->didSetName(QStringLiteral("水源"));
    form->didChooseTime(EffectiveTimeChoices::customChoice(1));
    form->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] {
        passHalfASecond();
        return shownMessage().startsWith(QStringLiteral("指令发送失败"));
    }));
    EXPECT_EQ(top<SettingIssuingPointViewController>(), form) << "the form stays for another try";
    EXPECT_EQ(teams().team(team)->commands.size(), 1);
    EXPECT_EQ(storedItems(team).size(), 1);
    // A refused form does not close itself, so it is taken off by hand before the next part.
    navigation->popViewController(false);
    QApplication::processEvents();

    // And a cancellation: the server's refusal is shown, the row and the stored item stay.
    ASSERT_NE(itemRow(screen, QStringLiteral("【点】营地")), nullptr);
    screen->cancelCommand(itemRow(screen, QStringLiteral("【点】营地")));
    ASSERT_TRUE(waitUntil([&] {
        passHalfASecond();
        // A refused cancellation shows the server's own words, without the prefix that a refused
        // send has.
        return shownMessage() == QStringLiteral("没有权限");
    }));
    // Nothing is removed ahead of the server's answer, so there is no row or item to restore after
    // a refusal.
    EXPECT_EQ(screen->section1CellDatas().size(), 3);
    EXPECT_EQ(storedItems(team).size(), 1);
    EXPECT_EQ(teams().team(team)->commands.size(), 1);
}

// Starts with seven running points and an ended one, follows the room that is left through the
// form and the chooser, then fills the team to ten and tries once more.
TEST_F(LeaderCommandScreenTest, TheTenPointLimitCountsRunningPointsOnly)
{
    const qint64 team = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer});
    // Taken once and reused for the points added near the end, so they all share the same end
    // time.
    const QDateTime now = platform::Clock::now();
    for (int i = 0; i < 7; ++i)
        teams().addLeaderCommand(team, TeamLeaderCommandData::initWithPointId(100 + i, 120, 30, QStringLiteral("点%1").arg(i), now.addSecs(600)));
    // Its end lies one second in the past. It is on the server's list but must not use up room.
    teams().addLeaderCommand(team, TeamLeaderCommandData::initWithPointId(200, 120, 30, QStringLiteral("旧"), now.addSecs(-1)));
    LeaderOrderViewController *screen = openLeaderOrder(team);
    ASSERT_TRUE(waitUntil([&] { return screen->pointCommandCount() == 7; }));

    tapRow(screen, 1, addPointRow(screen));
    auto *form = top<SettingIssuingPointViewController>();
    ASSERT_NE(form, nullptr);
    // Ten less the seven running points leaves three; counting the ended one would leave two.
    EXPECT_EQ(form->pointLimitCount(), 3) << "an ended point does not count";
    // Interest points after a position take the name row away; a position brings it back empty.
    form->didChoosePosition({30, 120});
    form->didSetName(QStringLiteral("集合点"));
    auto mark = InterestPointData::create();
    mark->setUpLoadId(88);
    form->didChooseInterestPoints({mark});
    EXPECT_EQ(form->cellDatas().size(), 2);
    EXPECT_EQ(form->cellDatas()[0]->detailText, QStringLiteral("已选1个点"));
    // The typed name is dropped together with its row, so it cannot return with the next position.
    EXPECT_TRUE(form->nameCellData()->detailText.isEmpty());
    // The chooser holds the leader to the team's room: the fourth tap is refused there, and the
    // three points it let through reach the form whole.
    PointsRoutes::install();
    // Four stored points, one more than the team has room for, so the chooser's limit is reached.
    for (int i = 0; i < 4; ++i) {
        auto point = InterestPointData::create();
        point->setName(QStringLiteral("兴趣点%1").arg(i));
        point->setCoordinate(30 + i * 0.01, 120);
        EXPECT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(point));
    }
    form->didSelectRowAtIndexPath(form->tableView(), {0, 0}); // "选择点"
    QApplication::processEvents();
    auto *sheet = form->view()->findChild<LYTActionSheet *>();
    ASSERT_NE(sheet, nullptr);
    // Closing the sheet with index 0 is the same as tapping its first button.
    sheet->hideWithAnimated(false, 0); // "选择兴趣点"
    QApplication::processEvents();
    platform::ViewController *presented = navigation;
    // The chooser is presented rather than pushed, so the chain of presented controllers is
    // followed to its end to reach the stack that holds it.
    while (presented->presentedViewController())
        presented = presented->presentedViewController();
    auto *stack = qobject_cast<platform::NavigationController *>(presented);
    ASSERT_NE(stack, nullptr);
    auto *chooser = qobject_cast<InterestPointChoiceViewController *>(stack->topViewController());
    ASSERT_NE(chooser, nullptr) << "the interest point chooser, presented";
    ASSERT_EQ(chooser->items().size(), 4);
    for (int row = 0; row < 4; ++row)
        chooser->toggleRow(row);
    // The fourth toggle left the earlier three checked, rather than swapping one of them out.
    EXPECT_EQ(chooser->checkedCount(), 3);
    // Looked up in the chooser's own view, because the message is shown there.
    EXPECT_EQ(testing_support::lastShownMessage(chooser->view()), QStringLiteral("只能选择3个点"));
    chooser->confirm();
    QApplication::processEvents();
    // The chooser's answer replaces the earlier choice: adding to it would have made four.
    EXPECT_EQ(form->interestPointDatas().size(), 3);
    EXPECT_EQ(form->cellDatas()[0]->detailText, QStringLiteral("已选3个点"));
    form->didChoosePosition({30, 120});
    EXPECT_EQ(form->cellDatas().size(), 3);
    EXPECT_EQ(form->cellDatas()[1], form->nameCellData());
    // Both the name and the validity are missing. The name is asked for first, and the validity
    // only once a name is there.
    form->confirmBtnClick();
    EXPECT_EQ(shownMessage(), QStringLiteral("请输入名称"));
    form->didSetName(QStringLiteral("集合点"));
    form->confirmBtnClick();
    EXPECT_EQ(shownMessage(), QStringLiteral("请设置生效时长"));
    renderToPng(*window, QStringLiteral("Messaging/TeamCommand/SettingIssuingPointViewController"));
    navigation->popViewController(false);
    QApplication::processEvents();

    for (int i = 0; i < 3; ++i)
        teams().addLeaderCommand(team, TeamLeaderCommandData::initWithPointId(300 + i, 120, 30, QStringLiteral("新%1").arg(i), now.addSecs(600)));
    // The three points were put into the server directly, so the app is told to fetch the list.
    TeamBusinessHandler::sharedInstance().updateTeamLeaderCommandDataById(team);
    // Seven and three running points make ten; the ended one still does not count.
    ASSERT_TRUE(waitUntil([&] { return screen->pointCommandCount() == 10; }));
    tapRow(screen, 1, addPointRow(screen));
    // The limit is applied at the tap on the order screen, before any form is opened.
    EXPECT_EQ(navigation->topViewController(), screen) << "an eleventh point opens nothing";
    EXPECT_EQ(shownMessage(), QStringLiteral("每个队伍只能发布10个点"));
}

// Uses the issuing screen alone, without an order screen or a team; the confirm block just records
// whether it was called.
TEST_F(LeaderCommandScreenTest, TrackIssuingNamesWhatIsMissing)
{
    auto *issuing = new SettingIssuingTrackViewController;
    bool confirmed = false;
    issuing->setConfirmBlock([&](SettingIssuingTrackViewController *, const TeamLeaderCommandData &) { confirmed = true; });
    navigation->pushViewController(issuing, false);
    QApplication::processEvents();
    issuing->confirmBtnClick();
    // With nothing filled in, the track is asked for before the validity.
    EXPECT_EQ(shownMessage(), QStringLiteral("请选择轨迹"));
    // It has a name but no server id, which is what makes it unsynced.
    auto unsynced = KorvaTrackInfo::create();
    unsynced->setTrackName(QStringLiteral("未上传"));
    issuing->allTrackChoiceViewController({unsynced});
    EXPECT_EQ(issuing->selectedTrackInfo(), nullptr) << "members could never load a track the server does not have";
    auto first = KorvaTrackInfo::create();
    first->setTrackId(1);
    first->setTrackName(QStringLiteral("一号线"));
    auto second = KorvaTrackInfo::create();
    second->setTrackId(2);
    second->setTrackName(QStringLiteral("二号线"));
    issuing->allTrackChoiceViewController({first});
    issuing->allTrackChoiceViewController({second});
    issuing->allTrackChoiceViewController({});
    EXPECT_EQ(issuing->selectedTrackInfo(), second) << "a second track replaces the first; an empty answer changes nothing";
    issuing->confirmBtnClick();
    EXPECT_EQ(shownMessage(), QStringLiteral("请设置生效时长"));
    // Neither incomplete attempt reached the confirm block.
    EXPECT_FALSE(confirmed);

    // The track row opens the local-or-cloud chooser for one uploaded track, and its answer
    // becomes the chosen track.
    http().routeJson("GET", QStringLiteral("/trackList"),
                     QVariantMap{{"errCode", 0},
                                 {"TrackSimpleInfo", QVariantList{QVariantMap{{"trackid", 3}, {"name", QStringLiteral("三号线")},
                                                                              {"userid", kMe}, {"type", 1}}}}});
    issuing->didSelectRowAtIndexPath(issuing->tableView(), {0, 0});
    QApplication::processEvents();
    auto *stack = qobject_cast<platform::NavigationController *>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr) << "the chooser is presented in a stack of its own";
    auto *choice = qobject_cast<AllTrackChoiceViewController *>(stack->topViewController());
    ASSERT_NE(choice, nullptr) << "not the local-only chooser";
    EXPECT_EQ(choice->VCTitle(), QStringLiteral("轨迹选择"));
    EXPECT_EQ(choice->selectionLimitCount(), 1);
    EXPECT_TRUE(choice->trackMustUpdate());
    // Moves from the local list to the cloud view, which asks for /trackList; that answer had to
    // be routed beforehand.
    choice->switchViewControllers();
    CloudTrackChoiceView *cloud = choice->cloudView();
    ASSERT_NE(cloud, nullptr);
    ASSERT_TRUE(waitUntil([&] { return cloud->allCloudTracks().size() == 1; }));
    cloud->tapRowAtIndex(0);
    choice->rightBarButtonItemClick();
    QApplication::processEvents();
    ASSERT_NE(issuing->selectedTrackInfo(), nullptr);
    // The chosen cloud track took the place of track 2, which had been set above.
    EXPECT_EQ(issuing->selectedTrackInfo()->trackId(), 3);
    EXPECT_EQ(issuing->selectTrackCellData()->detailText, QStringLiteral("三号线"));
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "the chooser closes itself";
}

TEST_F(LeaderCommandScreenTest, ValidityPresetsAndCustomHours)
{
    auto *validity = new SettingEffectiveTimeViewController;
    validity->setTitle(QStringLiteral("生效时长"));
    // Five hours is chosen beforehand, so the custom row must open checked and with the hours in
    // its title.
    validity->setSelectedTimeData(EffectiveTimeChoices::customChoice(5));
    // Being optional, it tells "never called" from a call that brought some value.
    std::optional<EffectiveTimeData> chosen;
    validity->setSelectedTimeBlock([&](SettingEffectiveTimeViewController *, const EffectiveTimeData &time) { chosen = time; });
    navigation->pushViewController(validity, false);
    QApplication::processEvents();
    const int custom = int(validity->items().size()) - 1;
    platform::TableViewCell *cell = validity->tableView()->cellForRowAtIndexPath({0, custom});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("自定义时间（5小时）"));
    EXPECT_EQ(cell->accessoryType(), platform::TableViewCell::AccessoryType::Checkmark);
    renderToPng(*window, QStringLiteral("Messaging/TeamCommand/SettingEffectiveTimeViewController"));

    // Zero, an empty entry and a negative number are refused alike. The custom row is tapped again
    // in each round, because confirming is done on a fresh alert.
    for (const QString &refused : {QStringLiteral("0"), QString(), QStringLiteral("-2")}) {
        validity->didSelectRowAtIndexPath(validity->tableView(), {0, custom});
        QApplication::processEvents();
        ASSERT_NE(validity->customAlert(), nullptr);
        validity->customAlert()->textView()->setPlainText(refused);
        validity->customAlert()->tapOtherButton();
        QApplication::processEvents();
        EXPECT_EQ(shownMessage(), QStringLiteral("请输入有效的时间")) << refused.toStdString();
        EXPECT_FALSE(chosen.has_value());
        EXPECT_EQ(navigation->topViewController(), validity);
    }
    validity->didSelectRowAtIndexPath(validity->tableView(), {0, custom});
    QApplication::processEvents();
    validity->customAlert()->textView()->setPlainText(QStringLiteral("12"));
    validity->customAlert()->tapOtherButton();
    QApplication::processEvents();
    ASSERT_TRUE(chosen.has_value());
    // The time is kept in minutes: 12 * 60 = 720.
    EXPECT_EQ(chosen->time, 720);
    EXPECT_EQ(chosen->text, QStringLiteral("12小时"));
    EXPECT_NE(navigation->topViewController(), validity) << "a choice pops the screen";
}

TEST_F(LeaderCommandScreenTest, PointNamingPresetsAndTheLengthLimit)
{
    auto *naming = new SettingPointNameViewController;
    naming->setTitle(QStringLiteral("名称"));
    // Nine characters against a limit of eight. Text set from code is not cut; the limit shows on
    // confirming.
    naming->setText(QStringLiteral("一二三四五六七八九"));
    naming->setTextMaxLength(8);
    QStringList returned;
    naming->setTextFinishBlock([&](SettingPointNameViewController *, const QString &text) { returned.append(text); });
    navigation->pushViewController(naming, false);
    QApplication::processEvents();
    ASSERT_NE(naming->textField(), nullptr);
    // The presets used in this suite are 0 for 集合点, 2 for 危险 and 3 for 下撤点.
    EXPECT_EQ(naming->collectionView()->numberOfItemsInSection(0), 4);
    naming->rightBarButtonClick();
    EXPECT_EQ(shownMessage(), QStringLiteral("文本最大长度为8")) << "a nine-character name is refused";
    EXPECT_TRUE(returned.isEmpty());
    EXPECT_EQ(naming->textField()->text(), QStringLiteral("一二三四五六七八九")) << "and stays for editing";

    // Typing past the limit stops at the last whole character.
    naming->textField()->setText(QStringLiteral("一二三四五六七😀"));
    // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by hand to
    // set the limit to work.
    emit naming->textField()->textEdited(naming->textField()->text());
    EXPECT_EQ(naming->textField()->text(), QStringLiteral("一二三四五六七"));

    naming->didSelectItemAtIndexPath(naming->collectionView(), {0, 2});
    EXPECT_EQ(naming->textField()->text(), QStringLiteral("危险")) << "a preset fills the field without confirming";
    EXPECT_TRUE(returned.isEmpty());
    platform::Clock::advance(2.5); // the refusal's message goes
    QApplication::processEvents();
    renderToPng(*window, QStringLiteral("Messaging/TeamCommand/SettingPointNameViewController"));
    naming->rightBarButtonClick();
    // A single entry: neither the refusal nor the preset tap had called the block.
    EXPECT_EQ(returned, QStringList{QStringLiteral("危险")});
    EXPECT_NE(navigation->topViewController(), naming) << "it closes on confirming";

    auto *empty = new SettingPointNameViewController;
    empty->setTextMaxLength(8);
    // It appends to the same list as the first screen, so its empty name must be the second entry.
    empty->setTextFinishBlock([&](SettingPointNameViewController *, const QString &text) { returned.append(text); });
    navigation->pushViewController(empty, false);
    QApplication::processEvents();
    empty->rightBarButtonClick();
    ASSERT_EQ(returned.size(), 2);
    EXPECT_TRUE(returned.last().isEmpty()) << "an empty name is handed back too";
}

// Publishes one interest point that has a server id and one that has not, first with a backup that
// fails and then with one that works.
TEST_F(LeaderCommandScreenTest, InterestPointsAreBackedUpBeforeTheyArePublished)
{
    const qint64 team = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer});
    auto onServer = InterestPointData::create();
    onServer->setName(QStringLiteral("观景台"));
    onServer->setCoordinate(30.25, 120.125);
    // With an upload id this point counts as backed up; the other has none and must be uploaded
    // first.
    onServer->setUpLoadId(501);
    auto onDevice = InterestPointData::create();
    onDevice->setName(QStringLiteral("水源"));
    onDevice->setCoordinate(30.5, 120.5);
    EXPECT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(onServer));
    EXPECT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(onDevice));
    // A non-zero errCode makes the upload fail.
    http().routeJson("POST", QStringLiteral("/upipoint"), QVariantMap{{"errCode", 1}, {"errMsg", "busy"}});

    LeaderOrderViewController *screen = openLeaderOrder(team);
    ASSERT_NE(screen, nullptr);
    tapRow(screen, 1, addPointRow(screen));
    auto *form = top<SettingIssuingPointViewController>();
    ASSERT_NE(form, nullptr);
    form->didChooseInterestPoints({onServer, onDevice});
    EXPECT_EQ(form->cellDatas()[0]->detailText, QStringLiteral("已选2个点"));
    form->didChooseTime(EffectiveTimeChoices::customChoice(2));

    // A point the server does not have is backed up first; a failed backup keeps the form.
    form->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return shownMessage() == QStringLiteral("兴趣点备份失败"); }));
    EXPECT_EQ(top<SettingIssuingPointViewController>(), form);
    // The points go out together or not at all: even the one with id 501 was held back.
    EXPECT_TRUE(teams().team(team)->commands.isEmpty()) << "nothing is published without every point's server id";

    // With the team on the leader's own map, what is published shows there at once.
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);
    ASSERT_TRUE(pointIdsOnMaps().isEmpty());
    // Takes the place of the failing answer. The id 9001 is what the new point must then be
    // published under.
    http().routeJson("POST", QStringLiteral("/upipoint"), QVariantMap{{"errCode", 0}, {"id", 9001}});
    http().routeJson("GET", QStringLiteral("/addipointattch"), QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    // The same form is confirmed again without choosing anything anew, so it must have kept its
    // points and validity through the failure.
    form->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == screen; })) << "published once backed up";
    const QList<TeamLeaderCommandData> served = teams().team(team)->commands;
    ASSERT_EQ(served.size(), 2);
    EXPECT_EQ(served[0].type, 2u);
    // The items keep the order of choosing. The first goes under the id it already had, the second
    // under the one its backup returned.
    EXPECT_EQ(served[0].dataId, 501);
    EXPECT_EQ(served[1].dataId, 9001);
    EXPECT_EQ(served[1].name, QStringLiteral("水源"));
    // The clock has not moved since the set-up, so two hours end at 1700007200000 milliseconds.
    EXPECT_EQ(served[1].endTime, (1700000000LL + 7200) * 1000);
    EXPECT_NE(itemRow(screen, QStringLiteral("【点】观景台")), nullptr);
    EXPECT_NE(itemRow(screen, QStringLiteral("【点】水源")), nullptr);
    EXPECT_EQ(screen->pointCommandCount(), 2);
    EXPECT_TRUE(waitUntil([] { return pointIdsOnMaps().size() == 2; }));
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(0);
}

// The leader leaves the screen before the server confirms a cancellation: the item still
// leaves the team's stored items and the loaded map, since the server no longer holds it.
TEST_F(LeaderCommandScreenTest, ACancellationConfirmedAfterTheScreenWentStillTakesTheItemAway)
{
    const qint64 team = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer});
    const TeamLeaderCommandData point = TeamLeaderCommandData::initWithPointId(
        1700003600, 120, 30, QStringLiteral("营地"), platform::Clock::now().addSecs(3600));
    teams().addLeaderCommand(team, point);
    // A QPointer turns null when the screen is deleted, which is what the wait below looks for.
    QPointer<LeaderOrderViewController> screen(openLeaderOrder(team));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return itemRow(screen, QStringLiteral("【点】营地")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return storedItems(team).size() == 1; }));
    // Loading the team fetches its command list, which still holds the point; its answer is
    // let in first, so that it cannot come over the cancellation's on a slow machine.
    int fetched = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kTeamInfoChangedNote, nullptr, [&fetched](const platform::Notification &) { ++fetched; });
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);
    const bool listFetched = waitUntil([&] { return fetched > 0; });
    // Removed before the assertion: a failing ASSERT leaves the test at once, and the observer
    // would go on writing to a local that no longer exists.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(listFetched) << "loading the team fetches its command list";
    ASSERT_TRUE(waitUntil([&] { return pointIdsOnMaps() == QList<qint64>{point.tempId}; }));

    teams().holdNext(TeamAssistObject::kCancelLeaderCommand);
    screen->cancelCommand(itemRow(screen, QStringLiteral("【点】营地")));
    // The request must have reached the server while the screen was still there; only then is the
    // screen popped.
    ASSERT_TRUE(waitUntil([&] { return teams().heldCount() == 1; }));
    navigation->popToRootViewController(false);
    ASSERT_TRUE(waitUntil([&] {
        // Popped screens may be deleted later through a posted event, which processing ordinary
        // events need not deliver, so these events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !screen;
    }));
    // The answer goes out only after the screen is known to be gone, so whatever removes the item
    // cannot depend on it.
    teams().releaseHeld();
    EXPECT_TRUE(waitUntil([&] { return storedItems(team).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return pointIdsOnMaps().isEmpty(); }));
    EXPECT_TRUE(teams().team(team)->commands.isEmpty());
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(0);
}

// A point published while the leader went back past the form and the command screen: once the
// server takes it, the team's stored items and the loaded map hold it all the same.
TEST_F(LeaderCommandScreenTest, APublicationTakenAfterTheScreensWentIsStillKept)
{
    const qint64 team = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer});
    QPointer<LeaderOrderViewController> screen(openLeaderOrder(team));
    ASSERT_TRUE(screen);
    // Loading the team fetches its command list; its answer is let in first, so that it
    // cannot come over the publication's.
    int fetched = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kTeamInfoChangedNote, nullptr, [&fetched](const platform::Notification &) { ++fetched; });
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);
    const bool listFetched = waitUntil([&] { return fetched > 0; });
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(listFetched) << "loading the team fetches its command list";
    // The server takes the command at once and only its answer is held: the loaded team's
    // command list, fetched meanwhile, holds it like a real server's would. A server that
    // answered an empty list there would take the publication back.
    std::optional<testing_support::SocketPacketRecord> held;
    // Takes over from the fixture's route. It stores the items but relays nothing, and returning
    // nullopt leaves the request unanswered.
    server().route(MessageHandler::kSendMessageCommand,
                   [&](const testing_support::SocketPacketRecord &packet) -> std::optional<testing_support::SocketReply> {
                       KorvaneIMPackageData in(packet.payload);
                       const KorvaIMMessagePtr message = KorvaIMMessage::initByExtractingDataFromData(in);
                       const auto body = message ? std::dynamic_pointer_cast<MessageSubTeamLeaderCommand>(message->body()) : nullptr;
                       for (const TeamLeaderCommandData &item : body ? body->leaderCommandData.value_or(QList<TeamLeaderCommandData>())
                                                                     : QList<TeamLeaderCommandData>())
                           teams().addLeaderCommand(team, item);
                       // The whole packet is kept, because the answer is built later from its main
                       // and sub numbers and its index.
                       held = packet;
                       return std::nullopt;
                   });

    tapRow(screen, 1, addPointRow(screen));
    QPointer<SettingIssuingPointViewController> form(top<SettingIssuingPointViewController>());
    ASSERT_TRUE(form);
    form->didChoosePosition({30, 120});
    form->didSetName(QStringLiteral("水源"));
    form->didChooseTime(EffectiveTimeChoices::customChoice(1));
    form->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return held.has_value(); }));
    navigation->popToRootViewController(false);
    // Both the form that sent the command and the order screen below it have to be gone before the
    // answer comes.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !screen && !form;
    }));

    // The answer repeats the request's main number and index and uses its sub number plus one,
    // which is how it is matched to the waiting request.
    server().sendRaw(testing_support::LoopbackSocketServer::frame(held->main, quint8(held->sub + 1), held->index, 2,
                                                                  testing_support::LoopbackSocketServer::responseBody({})));
    EXPECT_TRUE(waitUntil([&] { return storedItems(team).size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return pointIdsOnMaps().size() == 1; }));
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(0);
}

// A point whose validity ran out before the server's answer came is kept with the team's items
// but goes to no map; the answer goes into the team as stored then, so a change of the team
// heard meanwhile stays.
TEST_F(LeaderCommandScreenTest, AnAnswerAfterTheValidityEndedPostsNothingAndKeepsTheTeamAsItIsNow)
{
    const qint64 team = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer});
    QPointer<LeaderOrderViewController> screen(openLeaderOrder(team));
    ASSERT_TRUE(screen);
    int fetched = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kTeamInfoChangedNote, nullptr, [&fetched](const platform::Notification &) { ++fetched; });
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);
    // The list fetched on loading is let in before anything is published, so it cannot overwrite
    // the stored items later.
    const bool listFetched = waitUntil([&] { return fetched > 0; });
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(listFetched) << "loading the team fetches its command list";
    // Collects the items of each add-data note, so that an empty list at the end proves none was
    // posted.
    QList<QList<TeamLeaderCommandData>> posted;
    const auto added = platform::NotificationCenter::defaultCenter().observe<TeamleaderCommandAddDataNote>(
        [&posted](const TeamleaderCommandAddDataNote &note) { posted.append(note.items); });
    // A guard rather than closing lines, since the ASSERTs below can leave the test early. It is
    // declared after posted and so runs before posted is destroyed.
    const auto unobserve = qScopeGuard([&] {
        platform::NotificationCenter::defaultCenter().removeObserver(added);
        TeamBusinessHandler::sharedInstance().setLoadingTeamId(0);
    });
    std::optional<testing_support::SocketPacketRecord> held;
    // This route only keeps the packet. Nothing is added to the server's list, so the item can
    // reach the team solely through the answer sent below.
    server().route(MessageHandler::kSendMessageCommand,
                   [&](const testing_support::SocketPacketRecord &packet) -> std::optional<testing_support::SocketReply> {
                       held = packet;
                       return std::nullopt;
                   });

    tapRow(screen, 1, addPointRow(screen));
    QPointer<SettingIssuingPointViewController> form(top<SettingIssuingPointViewController>());
    ASSERT_TRUE(form && form->confirmBlock());
    // The item is made by hand and given straight to the confirm block, which allows a validity of
    // just twenty seconds.
    const TeamLeaderCommandData point = TeamLeaderCommandData::initWithPointId(
        1700000020, 120, 30, QStringLiteral("水源"), platform::Clock::now().addSecs(20));
    form->confirmBlock()(form, {point});
    ASSERT_TRUE(waitUntil([&] { return held.has_value(); }));
    // Meanwhile the team is renamed by a record of its own, as a refresh from the server
    // stores one, and the point's twenty seconds pass.
    const KorvaIMTeamInfoPtr renamed =
        KorvaIMTeamInfo::initWithCoder(ContactMananger::manager()->teamInfoByteamId(team)->encodeWithCoder());
    // Encoding and decoding the stored team gives a record of its own, so the rename does not
    // touch the object that the screen may still hold.
    ASSERT_TRUE(renamed);
    renamed->teamName = QStringLiteral("山友会");
    ASSERT_TRUE(ContactMananger::manager()->saveTeamInfo(renamed));
    // The point ends at 1700000020 and the clock now reads 1700000021, so the answer comes one
    // second too late.
    platform::Clock::advance(21);
    // Counted just before the answer, so that a row added by it would show.
    const int rowsBefore = int(screen->section1CellDatas().size());

    server().sendRaw(testing_support::LoopbackSocketServer::frame(held->main, quint8(held->sub + 1), held->index, 2,
                                                                  testing_support::LoopbackSocketServer::responseBody({})));
    ASSERT_TRUE(waitUntil([&] { return storedItems(team).size() == 1; })) << "the server holds it: so does the team";
    // The checks that follow are for things that must not happen, so pending events are run first
    // to give them their chance.
    QApplication::processEvents();
    // Saving the team as it was when the command was sent would have brought the old name back.
    EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(team)->teamName, QStringLiteral("山友会"));
    EXPECT_EQ(screen->teamInfo()->teamName, QStringLiteral("山友会"));
    EXPECT_TRUE(posted.isEmpty()) << "nothing for the map";
    EXPECT_TRUE(pointIdsOnMaps().isEmpty());
    EXPECT_EQ(int(screen->section1CellDatas().size()), rowsBefore) << "no row for it";
}
