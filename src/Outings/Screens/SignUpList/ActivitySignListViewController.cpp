/*
 * Shows the members of an outing as a table fed from the member cache on disk. A load asks the
 * business handle for the members; its answer, good or bad, leads to the cache being read again
 * and the table reloaded. A load that another read replaced leaves a flag instead, and the next
 * appearance of the screen starts it again. The outing must be set before the view loads, or the
 * first load does nothing.
 */
#include "Outings/Screens/SignUpList/ActivitySignListViewController.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Screens/SignUpList/ActivitySignupListCell.h"

#include <QPointer>

ActivitySignListViewController::ActivitySignListViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

void ActivitySignListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    startRequestListData();
}

void ActivitySignListViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Reads the flag and clears it in one step, so one replaced load leads to one new load. On the
    // first appearance the flag is normally still false, and the load begun in viewDidLoad is not
    // doubled.
    if (std::exchange(m_loadReplaced, false))
        startRequestListData();
}

void ActivitySignListViewController::startRequestListData()
{
    if (!m_activityInfo)
        return;
    // A load begun now makes up for the replaced one, also when startRequestListData is called
    // from outside.
    m_loadReplaced = false;
    ViewProgress::startLoadingWithText(view(), KRLocalizedString(QStringLiteral("正在加载...")));
    // The answer may come after the screen was closed; the QPointer is null by then and the block
    // leaves without touching it.
    QPointer<ActivitySignListViewController> self(this);
    KRActivityBusinessHandle::getActivityMembersWithActivityID(
        m_activityInfo->activityID, m_activityInfo->source, [self](const QString &message, bool success, bool cancelled) {
            if (!self)
                return;
            // Replaced by another read: asked again when the list shows again.
            if (cancelled) {
                ViewProgress::stopLoading(self->view());
                self->m_loadReplaced = true;
                return;
            }
            // Without a reply there is no text, and nothing is shown.
            if (!success)
                ViewProgress::showMessage(self->view(), message);
            // Runs after a failure too: the cache is then unchanged, and reading it brings up
            // whatever an earlier load stored.
            self->actionAfterGetMemberJsonDataSuccess();
        });
}

void ActivitySignListViewController::actionAfterGetMemberJsonDataSuccess()
{
    ViewProgress::stopLoading(view());
    m_jsonDataDict = KRActivityBusinessHandle::memberCacheOfActivity(m_activityInfo ? m_activityInfo->activityID : 0);
    tableView()->reloadData();
}

// Empty both before the first cache read and when no cache could be read, so the table then has no
// rows.
QVariantList ActivitySignListViewController::memberEntries() const
{
    return m_jsonDataDict ? m_jsonDataDict->value(QStringLiteral("MemberInfoArr")).toList() : QVariantList();
}

// The rows are the entries themselves: a count stored beside them may disagree with them.
int ActivitySignListViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(memberEntries().size());
}

platform::TableViewCell *ActivitySignListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<ActivitySignupListCell *>(
        tableView->dequeueReusableCellWithIdentifier(ActivitySignupListCell::kReuseIdentifier));
    if (!cell)
        cell = new ActivitySignupListCell(platform::TableViewCell::Style::Subtitle);
    // The cell lays itself out from its own width, so it gets the table's width before it is
    // filled.
    cell->resize(tableView->width(), int(ActivitySignupListCell::kRowHeight));
    // value() gives an empty entry for a row past the end, which clears the cell instead of
    // reading out of range.
    cell->refreshActivitySignListWithMemberDict(memberEntries().value(indexPath.row).toMap());
    return cell;
}

double ActivitySignListViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return ActivitySignupListCell::kRowHeight;
}

// A positive height far below one pixel: header and footer take no visible room.
double ActivitySignListViewController::heightForHeaderInSection(platform::TableView *, int) { return 1e-8; }

double ActivitySignListViewController::heightForFooterInSection(platform::TableView *, int) { return 1e-8; }

void ActivitySignListViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QVariantMap member = memberEntries().value(indexPath.row).toMap().value(QStringLiteral("memberInfo")).toMap();
    // The source decides how the id is read: 1 keeps it as text for the partner home, 0 reads it
    // as a number. An entry without a usable id, or from another source, opens nothing.
    switch (longLongValueForKey(member, QStringLiteral("sourceType"))) {
    case 1: {
        const QString partnerId = stringForKey(member, QStringLiteral("userId"));
        if (!partnerId.isEmpty())
            ProfileRoutes::shared().openPartnerUserHome(this, partnerId);
        break;
    }
    case 0: {
        const qint64 uid = longLongValueForKey(member, QStringLiteral("userId"));
        if (uid != 0)
            ProfileRoutes::shared().openUserHome(this, uid);
        break;
    }
    default: break;
    }
}
