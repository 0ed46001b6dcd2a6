/*
 * Turns the inherited team list into a picker for sharing an outing. Loading strips the bar
 * buttons, the temporary team's section shrinks to a blank sliver, and other rows are left to the
 * base class. A tap sends the outing in m_activityInfo to the chosen team and then opens its chat;
 * with no outing set, a tap only clears the highlight.
 */
#include "Teams/Screens/List/ShareToTeamViewController.h"

#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Outings/Services/Share/ActivityShareMessage.h"
#include "Teams/Screens/List/MyTeamTableViewCell.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

using platform::IndexPath;
using platform::TableView;

ShareToTeamViewController::ShareToTeamViewController(QObject *parent) : MyTeamViewController(parent) {}

ShareToTeamViewController::~ShareToTeamViewController() = default;

void ShareToTeamViewController::viewDidLoad()
{
    // The base class runs first, so that the title and the empty button lists below replace
    // whatever it put there.
    MyTeamViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("我的队伍（点击选择分享）")));
    navigationItem()->setRightBarButtonItem(nullptr);
    navigationItem()->setRightBarButtonItems({});
}

platform::TableViewCell *ShareToTeamViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Only joined teams can be picked: the temporary team's row stays empty.
    if (indexPath.section == kTempTeamSection) {
        // Blank cells have a reuse identifier of their own, so they are not handed out where a
        // team row is expected.
        platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kEmptyCellIdentifier);
        if (!cell)
            cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kEmptyCellIdentifier);
        return cell;
    }
    return MyTeamViewController::cellForRowAtIndexPath(tableView, indexPath);
}

double ShareToTeamViewController::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The section stays in the table at a height of 0.01 instead of being removed, so the section
    // numbers still match those of the base class.
    if (indexPath.section == kTempTeamSection)
        return kHiddenRowHeight;
    return MyTeamViewController::heightForRowAtIndexPath(tableView, indexPath);
}

void ShareToTeamViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == kTempTeamSection || !m_activityInfo)
        return;
    auto *cell = dynamic_cast<MyTeamTableViewCell *>(tableView->cellForRowAtIndexPath(indexPath));
    // The team shown by the tapped cell comes first, so the outing goes to the team the user saw.
    // Without such a cell or team the list is asked by row, and value() yields null for a row out
    // of range.
    const KorvaIMTeamInfoPtr team = cell && cell->teamData() ? cell->teamData() : teams().value(indexPath.row);
    if (!team)
        return;
    activity_share_message::send(*m_activityInfo, team->teamID, KorvaIMMessage::TeamReceiver);
    DialogViewController::naviInNavigationController(navigationController(), team);
}
