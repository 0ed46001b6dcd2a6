/*
 * Checks the temporary team screen against the local contact store, the shared settings and the
 * Bluetooth link. Members are either written straight to the store or fed in through the position
 * handler as if heard by radio, and the screen lists those that have a position. Section 0 holds
 * the link warning and the participation switch, section 1 the switch that loads the team on the
 * map, and section 2 the members when there are any. Tapping a member goes back to the map and
 * posts its location, which the fixture records through its own navigation object and observers.
 */
#include "Safety/Services/Aprs/DeviceViewsFixture.h"

#include "Base/Navigation/WindowNavigation.h"

#include "Base/Dates/DateUtility.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Safety/Services/Traffic/TeamMateDataModel.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Screens/DeviceViews/TemporaryTeamViewController.h"
#include "Safety/Screens/DeviceViews/VelmoraTeamViewController.h"
#include "Safety/Services/Traffic/TeamAprsPositionHandler.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QTimeZone>

namespace {

// The main map is the root of the test's stack.
class MapNavigation : public testing_support::WindowNavigation
{
public:
    MapNavigation(platform::Window *window, platform::NavigationController *navigation)
        : WindowNavigation(window), m_navigation(navigation)
    {
    }
    // Pops without animation, so the top controller returned on the next line is already the root.
    // The counter lets a test see that the map was asked for exactly once.
    platform::ViewController *backToMainMapView() override
    {
        ++backs;
        m_navigation->popToRootViewController(false);
        return m_navigation->topViewController();
    }
    int backs = 0;

private:
    // Borrowed from the fixture, which has to keep the controller alive as long as this object is
    // installed.
    platform::NavigationController *m_navigation;
};

// One fixed moment in UTC for the location and the time stamp of the positions made here, so every
// date label can be compared with the same text.
const QDateTime kLastFix(QDate(2026, 5, 1), QTime(8, 30), QTimeZone::utc());

} // namespace

class TemporaryTeamScreenTest : public DeviceViewsTest
{
protected:
    void SetUp() override
    {
        DeviceViewsTest::SetUp();
        // Comes after the base set-up because it uses the window and the navigation controller of
        // the base fixture.
        mapNavigation = std::make_unique<MapNavigation>(window.get(), navigation);
        AppNavigation::install(mapNavigation.get());
        platform::NotificationCenter::defaultCenter().observe<AllowTemporaryTeamNote>(
            &notes, [this](const AllowTemporaryTeamNote &note) { allowPosts << note.allow; });
        platform::NotificationCenter::defaultCenter().observe<TeammateDataCellClickNote>(
            &notes, [this](const TeammateDataCellClickNote &note) { clicked << note.location; });
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(&notes);
        // Only a raw pointer was installed, so it is withdrawn here while the object it points to
        // still exists.
        AppNavigation::uninstall(mapNavigation.get());
        DeviceViewsTest::TearDown();
    }

    // A position heard by radio from `uid`.
    static KorvaIMUserPosInfo radioPosition(qint64 uid, const QString &nickName)
    {
        // The latitude grows by 0.01 degrees per uid, for example 30.61 for uid 11 and 30.62 for
        // uid 12. A test can thus tell from a location which member it belongs to.
        KorvaIMUserPosInfo position = KorvaIMUserPosInfo::initWithPositonInfo(
            KorvaIMPosInfo::initWithLocation(platform::Location({30.5 + uid * 0.01, 120.2}, 1200, 0, 0, 0, 0, kLastFix)), uid);
        position.nickName = nickName;
        position.setTimeStamp(kLastFix);
        return position;
    }
    // A member of the temporary team as the radio leaves it: its name on the member's card of
    // the team, no user record; with a position record of `points` points unless negative.
    static void storeMember(qint64 uid, const QString &radioName, int points)
    {
        auto member = std::make_shared<KorvaIMMemberInfo>();
        member->uid = uid;
        member->memberCard = radioName;
        member->sharePosition = true;
        const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
        // A failed ASSERT ends only this helper and not the test that called it; the test is still
        // marked as failed.
        ASSERT_TRUE(contacts->addMemberInfoToDataBase(member, TemporaryTeamId, 0));
        ASSERT_TRUE(contacts->save());
        // A negative count differs from 0: with -1 no position is stored and the member is not
        // listed, while 0 stores a position without track points and the member appears.
        if (points < 0)
            return;
        KorvaIMUserPosInfo position = radioPosition(uid, radioName);
        // Each track point takes 48 bytes and the screen works out its count from the length: 5
        // points make 240 bytes, shown as 5个轨迹点.
        position.historyData = QByteArray(points * 48, char(0));
        ASSERT_TRUE(contacts->saveUserPosInfo(position));
    }
    TemporaryTeamViewController *openTeam()
    {
        SafetyRoutes::shared().openTemporaryTeam(root);
        pump();
        return top<TemporaryTeamViewController>();
    }
    static QList<int> kinds(TemporaryTeamViewController *team, int section)
    {
        // A section that does not exist gives an empty list, so a comparison fails cleanly instead
        // of reading past the end.
        return team->cellDataArray().value(section);
    }
    static TemporaryTeamCell *cell(TemporaryTeamViewController *team, int section, int row)
    {
        return qobject_cast<TemporaryTeamCell *>(team->tableView()->cellForRowAtIndexPath({section, row}));
    }

    std::unique_ptr<MapNavigation> mapNavigation;
    QObject notes;
    // Holds the value carried by each note, in order, so both the number of posts and their
    // content can be checked.
    QList<bool> allowPosts;
    QList<platform::Location> clicked;
};

TEST_F(TemporaryTeamScreenTest, WithoutPositionsOnlyTheSettingsShow)
{
    storeMember(7, QStringLiteral("无位置"), -1);
    TemporaryTeamViewController *team = openTeam();
    ASSERT_TRUE(team);
    EXPECT_EQ(team->title(), QStringLiteral("临时组队（手麦组队）"));
    EXPECT_TRUE(team->aprsArray().isEmpty()) << "a member without a stored position is not listed";
    // With nobody to list, the member section is left out altogether rather than shown empty.
    ASSERT_EQ(team->cellDataArray().size(), 2);
    EXPECT_EQ(kinds(team, 0), (QList<int>{TemporaryTeamCell::kUnconnected, TemporaryTeamCell::kTakePart}));
    EXPECT_EQ(team->titleForHeaderInSection(team->tableView(), 1), QString());
    TemporaryTeamCell *unconnected = cell(team, 0, 0);
    ASSERT_TRUE(unconnected);
    EXPECT_EQ(unconnected->textLabel()->text(), QStringLiteral("未连接驰峦手麦，无法创建临时队伍"));
    // The warning row uses the same cell class as the switch rows, so its switch exists and has to
    // be hidden.
    EXPECT_TRUE(unconnected->switchView()->isHidden());
    EXPECT_EQ(cell(team, 0, 1)->detailTextLabel()->text(), QStringLiteral("开启后可以和周边所有人共享位置"));
    EXPECT_FALSE(cell(team, 0, 1)->switchView()->isHidden());

    team->didSelectRowAtIndexPath(team->tableView(), {0, 0});
    pump();
    EXPECT_TRUE(top<VelmoraTeamViewController>()) << "the not-connected row leads to the hand microphone";
}

TEST_F(TemporaryTeamScreenTest, MembersShowTheirPointsAndLeadToTheMap)
{
    // The three members differ in their number of points, and the one with 0 shows that an empty
    // track does not keep a member off the list.
    storeMember(11, QStringLiteral("阿岚"), 2);
    storeMember(12, QStringLiteral("北坡"), 5);
    storeMember(13, QStringLiteral("川行"), 0);
    TemporaryTeamViewController *team = openTeam();
    ASSERT_TRUE(team);
    ASSERT_EQ(team->aprsArray().size(), 3);
    EXPECT_EQ(team->titleForHeaderInSection(team->tableView(), 2), QStringLiteral("队员(3)"));
    TemporaryTeamCell *first = nullptr;
    for (int row = 0; row < 3; ++row) {
        TemporaryTeamCell *member = cell(team, 2, row);
        ASSERT_TRUE(member);
        // The member is looked up by name because the test does not rely on the order of the rows.
        if (member->textLabel()->text() == QStringLiteral("北坡"))
            first = member;
        EXPECT_FALSE(member->dateLabel()->isHidden());
        EXPECT_EQ(member->dateLabel()->text(), DateUtility::timeDateFormatter(kLastFix, 18));
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(first->detailTextLabel()->text(), QStringLiteral("5个轨迹点"));
    testing_support::renderToPng(*window, QStringLiteral("Safety/TemporaryTeamViewController"));

    // Loading on the map is still off, so the tap only brings up a message and neither leaves the
    // screen nor posts a location.
    team->didSelectRowAtIndexPath(team->tableView(), {2, 0});
    EXPECT_TRUE(messagesOn(team).contains(QStringLiteral("请先打开加载到地图")));
    EXPECT_TRUE(clicked.isEmpty());

    SettingManager::defaultManager().setShowTeammatePos(true);
    team->didSelectRowAtIndexPath(team->tableView(), {2, 0});
    pump();
    EXPECT_EQ(mapNavigation->backs, 1);
    ASSERT_EQ(clicked.size(), 1);
    // Row 0 of the section must be the first entry of the array. The tolerance is far below the
    // 0.01 degrees between members, so the location of another member would fail here.
    EXPECT_NEAR(clicked.first().coordinate().latitude, team->aprsArray().first().location->coordinate().latitude, 1e-9);
    EXPECT_TRUE(team->hasGoToTrackMainView());
}

TEST_F(TemporaryTeamScreenTest, ConnectingTheHandsetRemovesTheWarningRowAndKeepsTheMembers)
{
    storeMember(11, QStringLiteral("阿岚"), 2);
    TemporaryTeamViewController *team = openTeam();
    ASSERT_TRUE(team);
    ASSERT_EQ(kinds(team, 0).size(), 2);
    platform::SimulatedHandMicrophone *device = addHandset(QStringLiteral("HM-1"));
    connectHandset(device);
    // The open screen follows the connection by itself: the warning is taken out and the
    // participation row moves up from row 1 to row 0.
    EXPECT_EQ(kinds(team, 0), QList<int>{TemporaryTeamCell::kTakePart});
    EXPECT_EQ(team->aprsArray().size(), 1);
    EXPECT_EQ(cell(team, 0, 0)->textLabel()->text(), QStringLiteral("允许临时组队")) << "the reused row keeps nothing of the warning";
    EXPECT_TRUE(cell(team, 0, 0)->imageView()->image().isNull());
    BlueToothService::sharedInstance().disconnectPeripheral(BlueToothService::sharedInstance().connectedPeripheral());
    pump();
    // Without the handset the warning comes back, making two rows again.
    EXPECT_EQ(kinds(team, 0).size(), 2);
}

TEST_F(TemporaryTeamScreenTest, TheSwitchesStoreTheSettingsAndAskBeforeLoadingUnconnected)
{
    TemporaryTeamViewController *team = openTeam();
    ASSERT_TRUE(team);
    // Participation is in row 1 here only because no handset is connected and the warning takes
    // row 0.
    TemporaryTeamCell *takePart = cell(team, 0, 1);
    // The handler is given the switch itself, so the control is moved before the call, as it would
    // be after a tap.
    takePart->switchView()->setOn(true);
    team->temporaryTeamCell(takePart, takePart->switchView(), TemporaryTeamCell::kTakePart);
    EXPECT_TRUE(SettingManager::defaultManager().allowTemporaryTeam());
    EXPECT_EQ(allowPosts, QList<bool>{true});

    TemporaryTeamCell *load = cell(team, 1, 0);
    // Turns the switch on anew for each question, since cancelling, or leaving to connect a
    // handset, puts it back to off. The result is the sheet that asks for confirmation while no
    // handset is connected.
    auto switchOn = [&] {
        load->switchView()->setOn(true);
        team->temporaryTeamCell(load, load->switchView(), TemporaryTeamCell::kLoadOnMap);
        return sheetOf(team);
    };
    platform::AlertController *sheet = switchOn();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("尚未连接手麦，无法接收到队友的位置，确定要加载到地图上吗？"));
    testing_support::renderToPng(*window, QStringLiteral("Safety/TemporaryTeamViewController-ask"));
    // Cancelling undoes the whole step: the switch returns to off, the setting stays off and the
    // team does not become the loaded one.
    ASSERT_TRUE(choose(sheet, QStringLiteral("取消")));
    EXPECT_FALSE(load->switchView()->isOn());
    EXPECT_FALSE(SettingManager::defaultManager().showTeammatePos());
    EXPECT_NE(TeamBusinessHandler::sharedInstance().loadingTeamId(), TemporaryTeamId);

    // Confirming stores the setting and also makes the temporary team the loaded one; the two have
    // to change together.
    ASSERT_TRUE(choose(switchOn(), QStringLiteral("加载到地图")));
    EXPECT_TRUE(SettingManager::defaultManager().showTeammatePos());
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), TemporaryTeamId);

    // Turning it off needs no confirmation. The setting is cleared at once and the loaded team
    // goes back to 0.
    load->switchView()->setOn(false);
    team->temporaryTeamCell(load, load->switchView(), TemporaryTeamCell::kLoadOnMap);
    EXPECT_FALSE(SettingManager::defaultManager().showTeammatePos());
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0);

    // Going to connect a handset counts as not loading: the panel opens, while the switch stays
    // off and the loaded team stays 0.
    ASSERT_TRUE(choose(switchOn(), QStringLiteral("去连接手麦")));
    EXPECT_FALSE(load->switchView()->isOn());
    EXPECT_TRUE(top<VelmoraTeamViewController>());
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0);
}

TEST_F(TemporaryTeamScreenTest, MembersHeardByRadioShowTheirRadioNamesAndNoUserRecordChanges)
{
    // 21 is a known user with a nickname of his own; 22 is known only by radio.
    auto known = std::make_shared<KorvaIMUserInfo>();
    known->uid = 21;
    known->nickName = QStringLiteral("王五");
    ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(known));
    SettingManager::defaultManager().setAllowTemporaryTeam(true);
    TeamAprsPositionHandler &handler = TeamAprsPositionHandler::sharedInstance();
    // These positions pass through the handler instead of storeMember, so the test covers the step
    // that turns a received position into a listed member.
    handler.receiveOnePosAprsData(radioPosition(21, QStringLiteral("山鹰")), {TemporaryTeamId});
    handler.receiveOnePosAprsData(radioPosition(22, QStringLiteral("溪客")), {TemporaryTeamId});

    TemporaryTeamViewController *team = openTeam();
    ASSERT_TRUE(team);
    QStringList names;
    for (const TeamMateDataModel &mate : team->aprsArray())
        names << mate.nickName;
    // Sorted because the order of the list is not part of the check. The sort compares character
    // codes, which puts 山 (U+5C71) before 溪 (U+6EAA) as in the expected list.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("山鹰"), QStringLiteral("溪客")}));
    ASSERT_TRUE(cell(team, 2, 0));
    EXPECT_TRUE(names.contains(cell(team, 2, 0)->textLabel()->text()));

    // Read back from the store after the screen has shown 山鹰 for uid 21, so a rename by either the
    // handler or the screen would be noticed.
    const auto stored = ContactMananger::manager()->userInfoByUserId(21);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nickName, QStringLiteral("王五")) << "a sender on the radio never renames a user";
    EXPECT_FALSE(ContactMananger::manager()->userInfoByUserId(22)) << "no user record is made from the radio";
}
