/*
 * Lets the user pick a destination folder and moves the given folders and points there. The table
 * shows one directory at a time: tapping a folder goes down, the bar's button goes up, and the
 * confirm button moves the items into the directory on show. m_selectedDirectory is therefore both
 * what is listed and where the move goes. Each navigation step sets it, refills m_folders and
 * m_points, updates the title and bar, and only then reloads the table, which reads its rows from
 * those two lists.
 */
#include "Points/List/MoveToPointViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Cells/NewInterestPointCell.h"
#include "Points/List/LocalPointStoreActions.h"
#include "Points/Store/KDInterestedPointManager.h"
#include "Tracks/List/NewFolderCell.h"
#include "Tracks/List/PreView.h"
#include "Tracks/List/TrackListLinks.h"
#include "Tracks/List/TrackListText.h"

#include <QPushButton>

namespace {
const QString kFolderCellId = QStringLiteral("cellIdentifier-folder");
const QString kPointCellId = QStringLiteral("cellIdentifier-point");
}

MoveToPointViewController::MoveToPointViewController(QObject *parent) : platform::ViewController(parent)
{
    // The store may be null; the methods that use it check first, and the listing then stays
    // empty.
    m_store = LocalPointStoreActions::sharedStore();
}

MoveToPointViewController::~MoveToPointViewController()
{
    // Detaches the table in case it outlives the controller, so that it can't call back into a
    // destroyed object.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void MoveToPointViewController::setCurrentDirectory(const KRDirectoryPtr &directory)
{
    m_currentDirectory = directory;
    m_selectedDirectory = directory;
    listDirectory(directory);
    // The table doesn't exist before viewDidLoad(); the lists filled above are then ready when it
    // first asks for rows.
    if (m_tableView)
        m_tableView->reloadData();
}

void MoveToPointViewController::setMoveItems(const QList<MyFolderPtr> &folders, const InterestPointList &points)
{
    m_moveFolders = folders;
    m_movePoints = points;
}

void MoveToPointViewController::listDirectory(const KRDirectoryPtr &directory)
{
    // Clearing comes before the check, so a null store or directory leaves an empty table rather
    // than the previous folder's rows.
    m_folders.clear();
    m_points.clear();
    if (!m_store || !directory)
        return;
    for (const InterestPointDirectoryItem &item : LocalPointStoreActions::itemsInFolder(*m_store, directory)) {
        if (item.directory)
            m_folders.append(MyFolder::initWithItemDirectory(item.directory));
        else if (item.point)
            m_points.append(item.point);
    }
}

bool MoveToPointViewController::isTop(const KRDirectoryPtr &directory) const
{
    // No directory counts as the top. The store's top directory is matched by URL, so another
    // object standing for the same folder is recognised too.
    return !directory || directory->isTopDirectory()
           || (m_store && directory->representUrl() == m_store->interestPointTopDirectory()->representUrl());
}

void MoveToPointViewController::updateTitleAndBar(bool animated)
{
    // isTop() is true for null, so name() below is reached only with a real directory.
    if (isTop(m_selectedDirectory))
        setTitle(KRLocalizedString(QStringLiteral("移动到我的兴趣点")));
    else
        setTitle(trackListText(QStringLiteral("移动到%@"), {m_selectedDirectory->name()}));
    // The title can be set before the view is loaded, but the bar and the table inset need their
    // widgets.
    if (!m_preView || !m_tableView)
        return;
    const bool top = isTop(m_selectedDirectory);
    if (top)
        m_preView->hideAnimated(animated);
    else
        m_preView->showAnimated(animated);
    // While the bar is up, a bottom inset of its height lets the last rows scroll clear of it; at
    // the top level the bar is hidden and the inset goes back to 0.
    m_tableView->setContentInset(QMarginsF(0, m_tableView->contentInset().top(), 0, top ? 0 : PreView::kHeight));
}

void MoveToPointViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setStyleSheet(QStringLiteral("background: rgb(239,239,244);"));
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(QColor(239, 239, 244));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_preView = new PreView(QRect(0, view()->height() - int(PreView::kHeight), view()->width(), int(PreView::kHeight)), view());
    // The button handlers hold a weak pointer and do nothing once the controller is gone.
    QPointer<MoveToPointViewController> self(this);
    connect(m_preView->preButton(), &QPushButton::clicked, this, [self] {
        if (self)
            self->preButtonClick();
    });
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->cancel();
        }));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("sure")), platform::BarButtonItem::Style::Done, [self](platform::BarButtonItem *) {
            if (self)
                self->move();
        }));
    // Geometry is settled first; the bar then takes its opening state without animation.
    viewDidLayoutSubviews();
    updateTitleAndBar(false);
}

void MoveToPointViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    m_tableView->setGeometry(TrackListLinks::contentRect(this));
    const QRect resting(0, view()->height() - int(PreView::kHeight), view()->width(), int(PreView::kHeight));
    m_preView->setRestingFrame(resting);
    // A hidden bar is parked one bar height lower, just outside the view, so a layout pass keeps
    // its shown or hidden state.
    m_preView->setGeometry(m_preView->isShown() ? resting : resting.translated(0, resting.height()));
    m_preView->raise();
}

void MoveToPointViewController::walkDown(const MyFolderPtr &folder)
{
    if (!folder || !folder->directory())
        return;
    // folder may refer to an entry of m_folders, which listDirectory() clears, so its directory is
    // copied out first and folder must not be used after that call.
    m_selectedDirectory = folder->directory();
    listDirectory(m_selectedDirectory);
    updateTitleAndBar(true);
    if (m_tableView)
        m_tableView->reloadData();
}

void MoveToPointViewController::preButtonClick()
{
    if (!m_store || !m_selectedDirectory)
        return;
    // At the top level the directory serves as its own parent, so going up just lists it again.
    // Lower down, a parent the store can't find is replaced by the top directory.
    KRDirectoryPtr parent =
        isTop(m_selectedDirectory)
            ? m_selectedDirectory
            : m_store->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(m_selectedDirectory));
    if (!parent)
        parent = m_store->interestPointTopDirectory();
    m_selectedDirectory = parent;
    listDirectory(parent);
    updateTitleAndBar(true);
    if (m_tableView)
        m_tableView->reloadData();
}

bool MoveToPointViewController::move()
{
    if (!m_store)
        return false;
    // The result is kept in m_lastCheck. Any result but Ok shows the same message and leaves the
    // screen open for another choice.
    m_lastCheck = LocalPointStoreActions::moveItems(*m_store, m_moveFolders, m_movePoints, m_selectedDirectory, m_fromDirectory);
    if (m_lastCheck != LocalPointStoreActions::MoveCheck::Ok) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("不能移动到相同的文件夹")));
        return false;
    }
    // The callback gets the controller and the moved points, but not the folders. This method
    // doesn't close the screen itself.
    if (m_didMoveItems)
        m_didMoveItems(this, m_movePoints);
    return true;
}

void MoveToPointViewController::cancel()
{
    // Inside a navigation controller, that container is dismissed, so the whole stack goes and not
    // just this page.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}

int MoveToPointViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_folders.size() + m_points.size());
}

platform::TableViewCell *MoveToPointViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    // Folders come first and points follow. With 2 folders and 3 points, rows 0 and 1 are folders
    // and row 4 shows point 4 - 2 = 2. Each kind has its own reuse identifier, which is what makes
    // the casts valid.
    if (indexPath.row < m_folders.size()) {
        auto *cell = static_cast<NewFolderCell *>(tableView->dequeueReusableCellWithIdentifier(kFolderCellId));
        if (!cell) {
            cell = new NewFolderCell(kFolderCellId);
            // Set once at creation, as it is the same for each folder row and stays with the
            // reused cell.
            cell->setFileTypeName(KRLocalizedString(QStringLiteral("兴趣点")));
        }
        cell->setFolder(m_folders.at(indexPath.row));
        return cell;
    }
    auto *cell = static_cast<NewInterestPointCell *>(tableView->dequeueReusableCellWithIdentifier(kPointCellId));
    if (!cell)
        cell = new NewInterestPointCell(kPointCellId);
    cell->setInterestPointData(m_points.value(indexPath.row - m_folders.size()));
    return cell;
}

double MoveToPointViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // Must split the rows at the same index as cellForRowAtIndexPath(), or cells would get the
    // other kind's height.
    return indexPath.row < m_folders.size() ? 70 : NewInterestPointCell::kRowHeight;
}

void MoveToPointViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Only folders can be entered; a tap on a point row just clears the selection.
    if (indexPath.row < m_folders.size())
        walkDown(m_folders.at(indexPath.row));
}
