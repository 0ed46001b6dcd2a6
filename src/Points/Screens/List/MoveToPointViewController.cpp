/*
 * Supplies the point-specific parts of a folder picker whose flow lives in the base class. For a
 * directory, listItems() splits the store's entries into subfolders, handed to the base, and
 * points, kept in m_points for the row methods. Once a target is chosen, moveChosenItems() moves
 * the folders held by the base together with m_movePoints and records the outcome in m_lastCheck.
 */
#include "Points/Screens/List/MoveToPointViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Points/Screens/Cells/NewInterestPointCell.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/List/TrackListText.h"

namespace {
const QString kPointCellId = QStringLiteral("cellIdentifier-point");
}

MoveToPointViewController::MoveToPointViewController(QObject *parent)
    : MoveToPointViewController(KDInterestedPointManager::sharedStore(), parent)
{
}

// The base is initialised before m_store, so it takes its copy of the pointer before std::move
// empties the parameter.
MoveToPointViewController::MoveToPointViewController(std::shared_ptr<KDInterestedPointManager> store, QObject *parent)
    : MoveToFolderViewController(store, QStringLiteral("兴趣点"), parent)
    , m_store(std::move(store))
{
}

void MoveToPointViewController::setMoveItems(const QList<MyFolderPtr> &folders, const InterestPointList &points)
{
    setMoveFolders(folders);
    m_movePoints = points;
}

KRDirectoryPtr MoveToPointViewController::topDirectory() const
{
    return m_store ? m_store->interestPointTopDirectory() : nullptr;
}

void MoveToPointViewController::listItems(const KRDirectoryPtr &directory, QList<MyFolderPtr> &folders)
{
    // Cleared before the early return, so that without a store or directory no rows remain from
    // the folder shown before.
    m_points.clear();
    if (!m_store || !directory)
        return;
    for (const InterestPointDirectoryItem &item : LocalPointStoreActions::itemsInFolder(*m_store, directory)) {
        if (item.directory)
            folders.append(MyFolder::initWithItemDirectory(item.directory));
        else if (item.point)
            m_points.append(item.point);
    }
}

QString MoveToPointViewController::titleForFolder(const KRDirectoryPtr &directory) const
{
    if (isTop(directory))
        return KRLocalizedString(QStringLiteral("移动到我的兴趣点"));
    return trackListText(QStringLiteral("移动到%@"), {directory->name()});
}

bool MoveToPointViewController::moveChosenItems(const KRDirectoryPtr &target)
{
    m_lastCheck = LocalPointStoreActions::moveItems(*m_store, moveFolders(), m_movePoints, target, fromDirectory());
    // A move the store did not take is no choice of the user's: it failed.
    if (m_lastCheck == LocalPointStoreActions::MoveCheck::Refused)
        setMoveFailureMessage(KRLocalizedString(QStringLiteral("移动失败")));
    // Results other than Ok and Refused also return false, but set no message here.
    if (m_lastCheck != LocalPointStoreActions::MoveCheck::Ok)
        return false;
    // Runs only after a successful move and passes on the points alone, not the moved folders.
    if (m_didMoveItems)
        m_didMoveItems(this, m_movePoints);
    return true;
}

platform::TableViewCell *MoveToPointViewController::cellForItem(platform::TableView *tableView, int index)
{
    auto *cell = static_cast<NewInterestPointCell *>(tableView->dequeueReusableCellWithIdentifier(kPointCellId));
    if (!cell)
        cell = new NewInterestPointCell(kPointCellId);
    // value() yields a null point for an index out of range.
    cell->setInterestPointData(m_points.value(index));
    return cell;
}

double MoveToPointViewController::heightForItem(int)
{
    return NewInterestPointCell::kRowHeight;
}
