/*
 * Puts up the app state that the team detail tests run in and gives them user-level actions on the
 * opened screen. SetUp adds a logged-in account, routes and a window stack on top of the team
 * server, and TearDown takes the window down before the server. A team must first exist on the
 * server; openDetail then stores it locally, opens it by route and waits for the refresh. The row
 * helpers build on each other: flipSwitch finds its control through cellOf.
 */
#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Logic/Detail/TeamDetailLogic.h"
#include "Teams/Screens/Detail/TeamDetailViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableViewCell.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

void TeamScreenTest::SetUp()
{
    TeamServerTest::SetUp();
    // A static setting that outlives the test, so TearDown turns it back on.
    platform::Animation::setEnabled(false);
    ScreenRoutes::install();
    GlobalConfig::installGlobalHooks();
    auto me = AccountManager::loggedInUserInfo();
    // The nickname test relies on this name: a cleared team nickname falls back to it.
    me->nickName = QStringLiteral("我");
    AccountManager::saveLoggedUserInfo(me);
    showScreenStack();
}

void TeamScreenTest::TearDown()
{
    closeScreenStack();
    // processEvents called outside a running event loop does not deliver deferred deletes, so they
    // are sent explicitly to destroy the closed screens here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Background work gets up to 5000 ms to end, and processEvents then delivers what it posted
    // back, all before the base class tears down.
    platform::Dispatch::waitForGlobalQueues(5000);
    QApplication::processEvents();
    platform::Animation::setEnabled(true);
    TeamServerTest::TearDown();
}

KorvaIMTeamInfoPtr TeamScreenTest::storeJoinedTeam(qint64 teamId)
{
    // The result is dereferenced below, so teamId must be a team the server already has.
    const testing_support::TeamServerTeam *served = teams().team(teamId);
    auto team = KorvaIMTeamInfo::initWithDictionary(teams().teamDictionary(*served, kMe));
    TeamPersonalSetting setting;
    setting.teamId = teamId;
    setting.userId = kMe;
    // A user who is not a member leaves the setting with its two ids and the default values.
    if (const testing_support::TeamServerMember *mine = served->member(kMe)) {
        setting.nickName = mine->card;
        setting.isShareLocation = mine->shareLocation;
        setting.isMsgNoAwake = mine->isMsgNoAwake;
    }
    team->personalSetting = setting;
    const auto contacts = ContactMananger::manager();
    EXPECT_TRUE(contacts->saveTeamInfo(team, true));
    // Reads the record back from the store, so callers get what the store returns and not the
    // object built here.
    return contacts->teamInfoByteamId(teamId);
}

TeamDetailViewController *TeamScreenTest::openDetail(qint64 teamId)
{
    bool refreshed = false;
    // The observer is in place before the route opens the screen, so the note cannot be missed. It
    // captures a local by reference and is therefore removed before returning.
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        TeamDetailLogic::kUpdateTeamInfoNote, nullptr, [&refreshed](const platform::Notification &) { refreshed = true; });
    TeamsRoutes::shared().openTeamDetail(root, storeJoinedTeam(teamId));
    auto *screen = qobject_cast<TeamDetailViewController *>(navigation->topViewController());
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(settleUntil([&] { return refreshed; })) << "the refresh from the server ends";
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    QApplication::processEvents();
    return screen;
}

platform::TableViewCell *TeamScreenTest::cellOf(TeamDetailViewController *screen, const QString &title)
{
    const AKTableViewCellDataPtr row = screen->rowWithTitle(title);
    if (!row)
        return nullptr;
    const auto indexPath = screen->indexPathOfRow(row);
    // Scrolls without animation and lets the table lay out, so that a row outside the window's
    // height has a cell to return.
    screen->tableView()->scrollToRowAtIndexPath(*indexPath, platform::TableView::ScrollPosition::None, false);
    QApplication::processEvents();
    return screen->tableView()->cellForRowAtIndexPath(*indexPath);
}

void TeamScreenTest::flipSwitch(TeamDetailViewController *screen, const QString &title)
{
    platform::TableViewCell *cell = cellOf(screen, title);
    // A failed assertion leaves just this helper; the calling test carries on.
    ASSERT_NE(cell, nullptr) << title.toStdString();
    auto *control = qobject_cast<platform::Switch *>(cell->accessoryView());
    ASSERT_NE(control, nullptr) << title.toStdString();
    QTest::mouseClick(control, Qt::LeftButton);
    QApplication::processEvents();
}

QString TeamScreenTest::shownMessage() const
{
    // A message is a text overlay whose text is its custom view, a label.
    QString text;
    // With several messages shown, the last one in child order wins. A non-empty label as custom
    // view takes precedence over the overlay's own label text.
    for (ProgressHUD *hud : window->findChildren<ProgressHUD *>()) {
        if (!hud->isShown())
            continue;
        if (const auto *label = qobject_cast<QLabel *>(hud->customView()); label && !label->text().isEmpty())
            text = label->text();
        else if (!hud->labelText().isEmpty())
            text = hud->labelText();
    }
    return text;
}

bool TeamScreenTest::settleUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    return testing_support::waitUntil(predicate, timeoutMs);
}
