/*
 * Lets the user pick which team is loaded on the map. An ordinary team is loaded by storing its id
 * in TeamBusinessHandler and returning to the root screen. The temporary team first depends on the
 * APRS channel: when connected it loads at once through loadToMap, otherwise a sheet asks, and its
 * first choice leads to the same loadToMap.
 */
#include "Teams/Screens/Load/TeamLoadListViewController.h"

#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Aprs/APRScommunication.h"

#include <QPointer>

namespace {

using platform::keytext::text;

} // namespace

TeamLoadListViewController::TeamLoadListViewController(QObject *parent) : MyTeamViewController(parent)
{
    // Set in the constructor so that it is already in force when the base class loads its view.
    setShouldHideCreateTeamView(true);
}

void TeamLoadListViewController::viewDidLoad()
{
    // The base class goes first, since the title and bar buttons it may set are overridden here.
    MyTeamViewController::viewDidLoad();
    setTitle(text("队伍加载（点击选择加载）"));
    navigationItem()->setRightBarButtonItems({});
    navigationItem()->setRightBarButtonItem(nullptr);
}

void TeamLoadListViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == kTempTeamSection) {
        // Only a fully connected channel skips the question; every other state leads to the sheet.
        if (APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected)
            loadToMap();
        else
            askBeforeLoadingUnconnected();
        return;
    }
    // value() yields null for a row beyond the list, and such a tap changes nothing.
    const KorvaIMTeamInfoPtr team = teams().value(indexPath.row);
    if (!team)
        return;
    // The id is stored before going back, so it is already in place when the root screen appears.
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team->teamID);
    if (navigationController())
        navigationController()->popToRootViewController(true);
}

void TeamLoadListViewController::loadToMap()
{
    // Showing teammates' positions is switched on only for the temporary team; loading an ordinary
    // team leaves that setting as it is.
    SettingManager::defaultManager().setShowTeammatePos(true);
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(TemporaryTeamId);
    if (navigationController())
        navigationController()->popToRootViewController(true);
}

void TeamLoadListViewController::askBeforeLoadingUnconnected()
{
    auto *sheet = new platform::AlertController(text("尚未连接手麦，无法接收到队友的位置，确定要加载到地图上吗？"), QString(),
                                                platform::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("loadUnconnectedSheet"));
    // The actions run later, when the user chooses, so they check that the screen still exists.
    QPointer<TeamLoadListViewController> self(this);
    sheet->addAction({text("加载到地图"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->loadToMap();
                      }});
    sheet->addAction({text("去连接手麦"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              SafetyRoutes::shared().openHandMicrophone(self);
                      }});
    // Has no handler, so cancelling leaves the loaded team and the settings unchanged.
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}
