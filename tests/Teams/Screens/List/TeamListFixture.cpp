/*
 * Builds the surroundings of the team list tests and takes them down again. After the server
 * fixture is up, the team routes are installed, the ones leading to other screens are replaced by
 * recorders that append to the opened list, and the window is shown. Tests put teams on the
 * loopback server, copy them into the app's store where the screen should find them there, and run
 * the queue before they look at the result.
 */
#include "Teams/Screens/List/TeamListFixture.h"

#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"
#include "Messaging/MessagingRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>

void TeamListTest::SetUp()
{
    TeamServerTest::SetUp();
    platform::Animation::setEnabled(false);
    // Comes before the recorders, because run after them it could put its own handlers in their
    // place.
    TeamsRoutes::install();
    MessagingRoutes::shared().openChat.install([this](platform::NavigationController *, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter) {
        opened.append({QStringLiteral("chat"), chatter ? chatter->ID() : 0, std::dynamic_pointer_cast<KorvaIMTeamInfo>(chatter), {}, false});
        return static_cast<platform::ViewController *>(nullptr);
    });
    TeamsRoutes::shared().openTeamDetail.install([this](platform::ViewController *, const KorvaIMTeamInfoPtr &team) {
        opened.append({QStringLiteral("detail"), team ? team->teamID : 0, team, {}, false});
    });
    TeamsRoutes::shared().openTeamProfile.install([this](platform::ViewController *, const TeamsRoutes::TeamProfileRequest &request) {
        opened.append({QStringLiteral("profile"), request.teamId, request.team, request.title, request.onlyShowProfile});
    });
    TeamsRoutes::shared().openTeamInvite.install([this](platform::ViewController *, const KorvaIMTeamInfoPtr &team, bool isNew) {
        opened.append({QStringLiteral("invite"), team ? team->teamID : 0, team, {}, isNew});
    });
    ToolboxRoutes::shared().scanQRCode.install([this](platform::ViewController *) { opened.append({QStringLiteral("scan"), 0, nullptr, {}, false}); });
    showScreenStack();
}

void TeamListTest::TearDown()
{
    closeScreenStack();
    // The recorders capture this, so they must be out of the shared routes before the fixture is
    // destroyed.
    TeamsRoutes::shared().openTeamDetail.install({});
    TeamsRoutes::shared().openTeamProfile.install({});
    TeamsRoutes::shared().openTeamInvite.install({});
    MessagingRoutes::shared().openChat.install({});
    ToolboxRoutes::shared().scanQRCode.install({});
    platform::Animation::setEnabled(true);
    TeamServerTest::TearDown();
}

KorvaIMTeamInfoPtr TeamListTest::storeJoined(qint64 teamId)
{
    const testing_support::TeamServerTeam *served = teams().team(teamId);
    if (!served)
        return nullptr;
    KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initWithDictionary(teams().teamDictionary(*served, kMe));
    ContactMananger::manager()->saveTeamInfo(team, true);
    // Read back from the store, so a test can compare by pointer with the record the app later
    // hands on.
    return ContactMananger::manager()->teamInfoByteamId(teamId);
}

QList<testing_support::HttpRequestRecord> TeamListTest::requestsTo(const QString &path)
{
    return http().requestsTo(QLatin1Char('/') + path);
}

void TeamListTest::pump()
{
    // The second round picks up work that the first one queued.
    QApplication::processEvents();
    QApplication::processEvents();
}
