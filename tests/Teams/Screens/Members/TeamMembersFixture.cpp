/*
 * Prepares what the member tests share: on top of the team server it switches animations off,
 * installs the team routes and shows the screen stack, then undoes this in reverse. Animations are
 * a global switch, so they must come back on for later tests.
 */
#include "Teams/Screens/Members/TeamMembersFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"
#include "Teams/TeamsRoutes.h"

#include <QApplication>

void TeamMembersTest::SetUp()
{
    TeamServerTest::SetUp();
    platform::Animation::setEnabled(false);
    TeamsRoutes::install();
    showScreenStack();
}

void TeamMembersTest::TearDown()
{
    closeScreenStack();
    platform::Animation::setEnabled(true);
    TeamServerTest::TearDown();
}

KorvaIMTeamInfoPtr TeamMembersTest::storeTeam(qint64 teamId)
{
    // An id the server does not know gives null. Otherwise the record is read back from the store,
    // so tests hold what the store returns and not the freshly parsed one.
    const testing_support::TeamServerTeam *served = teams().team(teamId);
    if (!served)
        return nullptr;
    KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initWithDictionary(teams().teamDictionary(*served, kMe));
    ContactMananger::manager()->saveTeamInfo(team, true);
    return ContactMananger::manager()->teamInfoByteamId(teamId);
}

void TeamMembersTest::addServerUsers(int count)
{
    for (int n = 0; n < count; ++n)
        teams().addUser(4000 + n, QStringLiteral("队员%1").arg(n));
}

void TeamMembersTest::pump()
{
    QApplication::processEvents();
}

QStringList TeamMembersTest::messagesOn(platform::ViewController *screen)
{
    return testing_support::shownMessages(screen ? screen->view() : nullptr);
}
