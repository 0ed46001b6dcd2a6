/*
 * Prepares the team-loading tests and gives them hands on the screen. Set-up starts the team
 * service, remembers two shared settings and records the setting notes posted while a test runs;
 * tear-down undoes this so the next test starts from the same state. The remaining helpers seed a
 * team on the test server, or find rows, switches and alerts and click them as a user would,
 * running the event loop after each action.
 */
#include "Teams/Kit/Load/TeamLoadFixture.h"

#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Logic/Load/TeamLoadLogic.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

void TeamLoadTest::SetUp()
{
    // The upload, the shared-team list and the server's loaded team follow the real engine.
    TeamBusinessService::install();
    TeamScreenTest::SetUp();
    // The settings manager is shared by the whole process, so the values found here are put back
    // in TearDown.
    m_allowTemporaryTeam = SettingManager::defaultManager().allowTemporaryTeam();
    m_showTeammatePos = SettingManager::defaultManager().showTeammatePos();
    auto &center = platform::NotificationCenter::defaultCenter();
    // The callbacks capture this fixture, so both tokens must be removed before it is destroyed.
    m_optionsToken = center.observe<TeamLoadSettingChangeNote>(
        [this](const TeamLoadSettingChangeNote &note) { postedOptions.append(note); });
    m_allowToken = center.observe<AllowTemporaryTeamNote>(
        [this](const AllowTemporaryTeamNote &note) { postedAllowTemporaryTeam.append(note.allow); });
}

void TeamLoadTest::TearDown()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    // Observers go first, so nothing posted by the resets below reaches the recorded lists.
    center.removeObserver(m_optionsToken);
    center.removeObserver(m_allowToken);
    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(0);
    SettingManager::defaultManager().setAllowTemporaryTeam(m_allowTemporaryTeam);
    SettingManager::defaultManager().setShowTeammatePos(m_showTeammatePos);
    TeamScreenTest::TearDown();
    // The service is removed last, mirroring SetUp, where it is installed before the base fixture
    // starts.
    TeamBusinessService::uninstall();
}

qint64 TeamLoadTest::annsTeam()
{
    const qint64 id = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kMe, kThird});
    teams().team(id)->member(kThird)->shareLocation = true;
    teams().team(id)->timePeriod = 30;
    return id;
}

platform::TableViewCell *TeamLoadTest::cellAt(platform::TableView *table, const platform::IndexPath &indexPath)
{
    // Scrolling is not animated, and the events are processed before the lookup, so the row can be
    // laid out by then. The result may still be null, which callers check.
    table->scrollToRowAtIndexPath(indexPath, platform::TableView::ScrollPosition::None, false);
    QApplication::processEvents();
    return table->cellForRowAtIndexPath(indexPath);
}

void TeamLoadTest::flip(platform::TableView *table, const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = cellAt(table, indexPath);
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_NE(cell, nullptr);
    auto *control = qobject_cast<platform::Switch *>(cell->accessoryView());
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton);
    QApplication::processEvents();
}

// False also covers a row without a cell or without a switch, not only a switch that is off.
bool TeamLoadTest::switchIsOn(platform::TableView *table, const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = cellAt(table, indexPath);
    const auto *control = cell ? qobject_cast<platform::Switch *>(cell->accessoryView()) : nullptr;
    return control && control->isOn();
}

platform::AlertController *TeamLoadTest::shownAlert() const
{
    // Follows the presentation chain to its end, so an alert counts only while nothing is
    // presented over it.
    platform::ViewController *top = window->rootViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return qobject_cast<platform::AlertController *>(top);
}

void TeamLoadTest::tapAlertButton(const QString &title)
{
    platform::AlertController *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    int index = -1;
    for (int i = 0; i < alert->actions().size(); ++i)
        if (alert->actions().at(i).title == title)
            index = i;
    ASSERT_GE(index, 0) << title.toStdString();
    // The button is picked by the action's index, which relies on both lists having the same
    // order.
    alert->actionButtons().value(index)->click();
    QApplication::processEvents();
}
