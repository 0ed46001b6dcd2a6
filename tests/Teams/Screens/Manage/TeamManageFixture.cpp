#include "Teams/Kit/Manage/TeamManageFixture.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Manage/TeamLeaderManageViewController.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableViewCell.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

TeamLeaderManageViewController *TeamManageTest::openManage(const KorvaIMTeamInfoPtr &team)
{
    TeamsRoutes::shared().openTeamLeaderManage(root, team);
    QApplication::processEvents();
    return qobject_cast<TeamLeaderManageViewController *>(navigation->topViewController());
}

platform::TableViewCell *TeamManageTest::manageCell(TeamLeaderManageViewController *screen, const QString &title)
{
    const auto row = screen->rowWithTitle(title);
    if (!row)
        return nullptr;
    const auto path = screen->indexPathOfRow(row);
    screen->tableView()->scrollToRowAtIndexPath(*path, platform::TableView::ScrollPosition::None, false);
    QApplication::processEvents();
    return screen->tableView()->cellForRowAtIndexPath(*path);
}

void TeamManageTest::flipManageSwitch(TeamLeaderManageViewController *screen, const QString &title)
{
    platform::TableViewCell *cell = manageCell(screen, title);
    ASSERT_NE(cell, nullptr) << title.toStdString();
    auto *control = qobject_cast<platform::Switch *>(cell->accessoryView());
    ASSERT_NE(control, nullptr) << title.toStdString();
    QTest::mouseClick(control, Qt::LeftButton);
    QApplication::processEvents();
}

bool TeamManageTest::switchIsOn(TeamLeaderManageViewController *screen, const QString &title)
{
    platform::TableViewCell *cell = manageCell(screen, title);
    auto *control = cell ? qobject_cast<platform::Switch *>(cell->accessoryView()) : nullptr;
    return control && control->isOn();
}

bool TeamManageTest::waitUntilIdle()
{
    return settleUntil([this] {
        QApplication::processEvents();
        return !ViewProgress::isLoading(navigation->topViewController()->view());
    });
}

void TeamManageTest::storeMembers(qint64 teamId)
{
    // As the member pages leave them in the store: every member with its role.
    for (const testing_support::TeamServerMember &served : teams().team(teamId)->members) {
        auto member = std::make_shared<KorvaIMMemberInfo>();
        member->uid = served.uid;
        member->nickName = teams().user(served.uid) ? teams().user(served.uid)->nickName : QString();
        member->identity = served.identity;
        ContactMananger::manager()->saveMember(member, teamId, 0);
    }
}

void TeamManageTest::tapAlertButton(platform::AlertController *alert, int index)
{
    ASSERT_NE(alert, nullptr);
    alert->loadViewIfNeeded();
    ASSERT_GT(alert->actionButtons().size(), index);
    alert->actionButtons().at(index)->click();
    QApplication::processEvents();
}
