/*
 * Shows the temporary team as a table whose layout is a list of row kinds, rebuilt from the link
 * state and from a list of members with stored positions. The members are read once on loading and
 * the row kinds are then derived from them, so that order matters; later link changes rebuild only
 * the row kinds. Switch changes arrive through the cell delegate and go to the settings, with a
 * question first when the team is to be loaded without a link. Tapping a member brings up the main
 * map, posts the click and sets a flag that closes this screen's stack when it next appears.
 */
#include "Safety/Screens/DeviceViews/TemporaryTeamViewController.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Screens/DeviceViews/VelmoraTeamViewController.h"

namespace {

using platform::keytext::text;

constexpr int kPointRecordBytes = 48;

bool temporaryTeamLinkConnected()
{
    return APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected;
}

} // namespace

// ---- the screen

TemporaryTeamViewController::TemporaryTeamViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    setHidesBottomBarWhenPushed(true);
}

// The connection's lambda uses the row list, so it is cut here, while the members still exist;
// QObject itself would drop it only after they are destroyed.
TemporaryTeamViewController::~TemporaryTeamViewController()
{
    QObject::disconnect(m_stateConnection);
}

void TemporaryTeamViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    // Must run before getCellData(), which sizes the member section from m_aprsArray.
    getAprsPosData();
    getCellData();
    tableView()->setTableFooterView(new QWidget);
    m_stateConnection = connect(&APRScommunication::sharedInstance(), &APRScommunication::channelStateChanged, this, [this] {
        // Only the rows change; the member list stays the snapshot taken on opening.
        getCellData();
        tableView()->reloadData();
    });
    tableView()->reloadData();
}

// After a member was shown on the map, coming back here returns to the root screen instead. The
// flag is cleared before the pop, so one tap on a member causes one pop.
void TemporaryTeamViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    if (m_hasGoToTrackMainView) {
        m_hasGoToTrackMainView = false;
        if (navigationController())
            navigationController()->popToRootViewController(true);
    }
}

// Joins the team's members with their stored positions by user id. The list is cleared first, so a
// missing contact manager leaves it empty rather than stale, and null members or members without a
// position get no row.
void TemporaryTeamViewController::getAprsPosData()
{
    m_aprsArray.clear();
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    if (!contacts)
        return;
    // A lookup without a result counts as an empty team, so the loop simply does not run.
    const auto members = contacts->membersForParentId(TemporaryTeamId, 0).value_or(QList<KorvaIMMemberInfoPtr>{});
    for (const KorvaIMMemberInfoPtr &member : members) {
        if (!member)
            continue;
        const std::optional<KorvaIMUserPosInfo> position = contacts->userPosInfoWithUserId(member->uid);
        if (!position)
            continue;
        TeamMateDataModel mate;
        // The radio name is the member's card of this team; the user record is never written
        // from the radio, so its nickname is only the fall-back.
        mate.nickName = member->memberCard.isEmpty() ? member->nickName : member->memberCard;
        // The history is a run of fixed-size records, so the byte count gives the number of
        // points: 480 bytes make 10. Integer division drops an incomplete record at the end, so
        // 500 bytes also make 10.
        mate.pointsNum = position->historyData.size() / kPointRecordBytes;
        mate.lastDate = position->timeStamp;
        mate.location = position->location();
        m_aprsArray.append(mate);
    }
}

// Section 0 holds the optional unconnected row and the take-part row, section 1 the map switch,
// section 2 one row for each member. Without a link and with three members the row counts are 2, 1
// and 3; without members there is no section 2. The header title and the row selection rely on the
// members being section 2, so a new section before them means changing those too.
void TemporaryTeamViewController::getCellData()
{
    QList<int> first;
    if (!temporaryTeamLinkConnected())
        first << TemporaryTeamCell::kUnconnected;
    first << TemporaryTeamCell::kTakePart;
    m_cellDataArray = {first, {TemporaryTeamCell::kLoadOnMap}};
    if (!m_aprsArray.isEmpty())
        m_cellDataArray.append(QList<int>(m_aprsArray.size(), TemporaryTeamCell::kMember));
}

int TemporaryTeamViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // value() yields an empty list for a section that does not exist, which gives 0 rows instead
    // of an out-of-range access.
    return int(m_cellDataArray.value(section).size());
}

platform::TableViewCell *TemporaryTeamViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                            const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<TemporaryTeamCell *>(tableView->dequeueReusableCellWithIdentifier(TemporaryTeamCell::kIdentifier));
    if (!cell)
        cell = new TemporaryTeamCell;
    cell->setDelegate(this);
    const int type = m_cellDataArray.value(indexPath.section).value(indexPath.row);
    // Only member rows get a model; the others pass null. The pointer leads into m_aprsArray and
    // must not be used after that list has been rebuilt.
    const TeamMateDataModel *mate = type == TemporaryTeamCell::kMember && indexPath.row < m_aprsArray.size()
                                        ? &m_aprsArray.at(indexPath.row)
                                        : nullptr;
    cell->refreshCellWith(type, mate);
    return cell;
}

QString TemporaryTeamViewController::titleForHeaderInSection(platform::TableView *, int section)
{
    // The placeholder is filled after the lookup, so the text key stays the same for any count;
    // three members give "队员(3)".
    if (section == 2 && !m_aprsArray.isEmpty())
        return text("队员(%d)").replace(QStringLiteral("%d"), QString::number(m_aprsArray.size()));
    return {};
}

double TemporaryTeamViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    return section == 0 ? 0.0000001 : 30;
}

// The unconnected row opens the hand-microphone screen, and member rows lead to the map. The
// switch rows lie outside section 2 and end at the section check, as they act through the cell
// delegate.
void TemporaryTeamViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The -1 marks a path outside the table; the plain default of 0 could be taken for a row kind.
    const int type = m_cellDataArray.value(indexPath.section).value(indexPath.row, -1);
    if (type == TemporaryTeamCell::kUnconnected) {
        pushHandMicrophone();
        return;
    }
    if (indexPath.section != 2 || indexPath.row >= m_aprsArray.size())
        return;
    tableView->deselectRowAtIndexPath(indexPath, true);
    // With team mates hidden on the map there would be nothing to go to, so the user is asked to
    // turn on loading first.
    if (!SettingManager::defaultManager().showTeammatePos()) {
        ViewControllerProgress::showMessage(this, text("请先打开加载到地图"));
        return;
    }
    const TeamMateDataModel mate = m_aprsArray.at(indexPath.row);
    AppNavigation *navigation = AppNavigation::current();
    if (!navigation || !navigation->backToMainMapView())
        return;
    // The click is posted only once the main map has been brought up. If that fails, the early
    // return also leaves the flag unset, and this screen stays usable as before.
    mate.postCellClick();
    m_hasGoToTrackMainView = true;
}

// Taking part is stored at once. Loading on the map is stored at once too, except when it is
// turned on without a link: then the sheet decides, and nothing is stored until the user confirms.
// Turning it off needs no question.
void TemporaryTeamViewController::temporaryTeamCell(TemporaryTeamCell *, platform::Switch *switchView, int type)
{
    if (!switchView)
        return;
    SettingManager &settings = SettingManager::defaultManager();
    if (type == TemporaryTeamCell::kTakePart) {
        settings.setAllowTemporaryTeam(switchView->isOn());
        // The notice carries the value read back from the settings, so observers get what is
        // stored.
        platform::NotificationCenter::defaultCenter().post(AllowTemporaryTeamNote{settings.allowTemporaryTeam()});
        return;
    }
    if (type != TemporaryTeamCell::kLoadOnMap)
        return;
    if (switchView->isOn() && !temporaryTeamLinkConnected()) {
        askBeforeLoadingUnconnected(switchView);
        return;
    }
    setLoadOnMap(switchView->isOn());
}

// Keeps the display setting and the loading team id in step; an id of 0 goes with the setting
// being off. Change both together, through here.
void TemporaryTeamViewController::setLoadOnMap(bool on)
{
    SettingManager::defaultManager().setShowTeammatePos(on);
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(on ? TemporaryTeamId : 0);
}

// The switch already stands on when the sheet opens. Cancelling or going to connect sets it back,
// while confirming leaves it on and stores the choice.
void TemporaryTeamViewController::askBeforeLoadingUnconnected(platform::Switch *switchView)
{
    auto *sheet = new platform::AlertController(text("尚未连接手麦，无法接收到队友的位置，确定要加载到地图上吗？"), QString(),
                                                platform::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("loadUnconnectedSheet"));
    // The sheet's actions run later, when the screen or the reused row may be gone, so both are
    // held weakly and checked. The confirming action needs neither, as setLoadOnMap() is static.
    QPointer<TemporaryTeamViewController> self(this);
    QPointer<platform::Switch> weakSwitch(switchView);
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, [weakSwitch](const platform::AlertAction &) {
                          if (weakSwitch)
                              weakSwitch->setOn(false);
                      }});
    sheet->addAction({text("加载到地图"), platform::AlertAction::Style::Default, [](const platform::AlertAction &) { setLoadOnMap(true); }});
    sheet->addAction({text("去连接手麦"), platform::AlertAction::Style::Default, [self, weakSwitch](const platform::AlertAction &) {
                          if (weakSwitch)
                              weakSwitch->setOn(false);
                          if (self)
                              self->pushHandMicrophone();
                      }});
    presentViewController(sheet, true);
}

void TemporaryTeamViewController::pushHandMicrophone()
{
    if (navigationController())
        navigationController()->pushViewController(new VelmoraTeamViewController, true);
}
