/*
 * Lets the user walk through the track folders and moves the chosen items into the folder on show.
 * m_selectedDirectory is the centre: walkDown and preButtonClick change it, then list it again,
 * refresh title and bar and reload the table, in that order; move() takes it as the target. Rows
 * come from two lists, folders first and then track store IDs, with tracks looked up in the store
 * when a row is drawn. The store pointer may be null, and the methods then list nothing and move
 * nothing.
 */
#include "Tracks/List/MoveToTrackViewController.h"
#include "Tracks/List/TrackListLinks.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/List/LocalTrackStoreActions.h"
#include "Tracks/List/NewFolderCell.h"
#include "Tracks/List/PreView.h"
#include "Tracks/List/TrackListCell.h"
#include "Tracks/List/TrackListText.h"
#include "Tracks/Model/TrackInfoLayout.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QPushButton>

namespace {
const QString kFolderCellId = QStringLiteral("cellIdentifier-folder");
const QString kTrackCellId = QStringLiteral("cellIdentifier-track");
constexpr StoreRange kWholeFolder{0, 2147483647};
}

MoveToTrackViewController::MoveToTrackViewController(QObject *parent) : platform::ViewController(parent)
{
    m_store = TrackDataManager::manager();
}

MoveToTrackViewController::~MoveToTrackViewController()
{
    // The table may still exist while this object is torn down and must not call back into it. The
    // pointer is a QPointer, so a table already destroyed reads as null here.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Sets both the starting folder and the folder on show; walking later changes only the latter. It
// may run before the view is loaded: the rows are then ready and the reload is left out.
void MoveToTrackViewController::setCurrentDirectory(const KRDirectoryPtr &directory)
{
    m_currentDirectory = directory;
    m_selectedDirectory = directory;
    listDirectory(directory);
    if (m_tableView)
        m_tableView->reloadData();
}

void MoveToTrackViewController::setMoveItems(const QList<MyFolderPtr> &folders, const QList<KorvaTrackInfoPtr> &tracks)
{
    m_moveFolders = folders;
    m_moveTracks = tracks;
}

// Rebuilds both row lists without reloading the table, which the callers do. A null folder or a
// listing that fails leaves them empty, like an empty folder. Tracks without a store ID are
// dropped, since rows find their track by that ID.
void MoveToTrackViewController::listDirectory(const KRDirectoryPtr &directory)
{
    m_folders.clear();
    m_tracks.clear();
    if (!m_store || !directory)
        return;
    for (const TrackDirectoryItem &item : m_store->itemsInTrackDirectory(directory, kWholeFolder).value_or(QList<TrackDirectoryItem>())) {
        if (item.directory)
            m_folders.append(MyFolder::initWithItemDirectory(item.directory));
        else if (item.track && !item.track->storeID().isEmpty())
            m_tracks.append(item.track->storeID());
    }
}

// A null folder counts as the top. The URLs are compared as well, so another object standing for
// the store's top folder is recognised too.
bool MoveToTrackViewController::isTop(const KRDirectoryPtr &directory) const
{
    return !directory || directory->isTopDirectory()
           || (m_store && directory->representUrl() == m_store->trackTopDirectory()->representUrl());
}

QString MoveToTrackViewController::titleForDirectory(TrackDataManager &store, const KRDirectoryPtr &directory)
{
    if (!directory || directory->isTopDirectory())
        return KRLocalizedString(QStringLiteral("移动到我的轨迹"));
    return trackListText(QStringLiteral("移动到%@"), {directory->name()});
    Q_UNUSED(store);
}

void MoveToTrackViewController::updateTitleAndBar(bool animated)
{
    if (m_store)
        setTitle(titleForDirectory(*m_store, m_selectedDirectory));
    if (!m_preView || !m_tableView)
        return;
    const bool top = isTop(m_selectedDirectory);
    if (top)
        m_preView->hideAnimated(animated);
    else
        m_preView->showAnimated(animated);
    // The inset equals the bar's height while it shows, so the last rows can be scrolled clear of
    // it.
    const double bottom = top ? 0 : PreView::kHeight;
    m_tableView->setContentInset(QMarginsF(0, m_tableView->contentInset().top(), 0, bottom));
}

void MoveToTrackViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setStyleSheet(QStringLiteral("background: rgb(239,239,244);"));
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(QColor(239, 239, 244));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_preView = new PreView(QRect(0, view()->height() - int(PreView::kHeight), view()->width(), int(PreView::kHeight)), view());
    QPointer<MoveToTrackViewController> self(this);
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
    // Both calls need m_tableView and m_preView to exist: the layout tests only the table before
    // it uses the bar.
    viewDidLayoutSubviews();
    updateTitleAndBar(false);
}

void MoveToTrackViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    m_tableView->setGeometry(TrackListLinks::contentRect(this));
    const QRect resting(0, view()->height() - int(PreView::kHeight), view()->width(), int(PreView::kHeight));
    m_preView->setRestingFrame(resting);
    // A hidden bar sits one bar height lower. With a view 600 high and a bar of 50 it rests at y
    // 550 when shown and at y 600, just below the edge, when hidden.
    m_preView->setGeometry(m_preView->isShown() ? resting : resting.translated(0, resting.height()));
    m_preView->raise();
}

void MoveToTrackViewController::walkDown(const MyFolderPtr &folder)
{
    if (!folder || !folder->directory())
        return;
    m_selectedDirectory = folder->directory();
    listDirectory(m_selectedDirectory);
    updateTitleAndBar(true);
    if (m_tableView)
        m_tableView->reloadData();
}

// At the top the folder stays as it is and is just listed again; a missing parent falls back to
// the store's top folder.
void MoveToTrackViewController::preButtonClick()
{
    if (!m_store || !m_selectedDirectory)
        return;
    KRDirectoryPtr parent = isTop(m_selectedDirectory)
                                ? m_selectedDirectory
                                : m_store->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(m_selectedDirectory));
    if (!parent)
        parent = m_store->trackTopDirectory();
    m_selectedDirectory = parent;
    listDirectory(parent);
    updateTitleAndBar(true);
    if (m_tableView)
        m_tableView->reloadData();
}

// moveItems checks and moves in one call; anything but Ok shows the same message and skips both
// callbacks. After a move the counts are reported first, then the moved tracks.
bool MoveToTrackViewController::move()
{
    if (!m_store)
        return false;
    const LocalTrackStoreActions::MoveCheck check = LocalTrackStoreActions::moveItems(
        *m_store, m_moveFolders, m_moveTracks, m_selectedDirectory, m_fromDirectory);
    if (check != LocalTrackStoreActions::MoveCheck::Ok) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("不能移动到相同的文件夹")));
        return false;
    }
    if (m_didCount)
        m_didCount(this, quint64(m_moveFolders.size()), quint64(m_moveTracks.size()), m_selectedDirectory);
    if (m_didMoveItems)
        m_didMoveItems(this, m_moveTracks);
    return true;
}

void MoveToTrackViewController::cancel()
{
    // Inside a navigation controller that controller is the one to dismiss, so the whole stack
    // closes.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}

int MoveToTrackViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return numberOfItems();
}

platform::TableViewCell *MoveToTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    // Rows below the folder count are folders, the rest tracks. With 3 folders, row 4 is the track
    // at index 1.
    if (indexPath.row < m_folders.size()) {
        // The cast holds because only NewFolderCell is created under this identifier;
        // TrackListCell has its own.
        auto *cell = static_cast<NewFolderCell *>(tableView->dequeueReusableCellWithIdentifier(kFolderCellId));
        if (!cell) {
            cell = new NewFolderCell(kFolderCellId);
            cell->setFileTypeName(KRLocalizedString(QStringLiteral("轨迹")));
        }
        cell->setFolder(m_folders.at(indexPath.row));
        return cell;
    }
    auto *cell = static_cast<TrackListCell *>(tableView->dequeueReusableCellWithIdentifier(kTrackCellId));
    if (!cell) {
        cell = new TrackListCell(kTrackCellId);
        cell->setTrackCellType(0);
    }
    cell->setIsUpload(true);
    cell->setTrackInfo(m_store ? m_store->trackFromURIRepresentation(m_tracks.at(indexPath.row - m_folders.size())) : nullptr);
    return cell;
}

double MoveToTrackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    if (indexPath.row < m_folders.size())
        return 70;
    const KorvaTrackInfoPtr track =
        m_store ? m_store->trackFromURIRepresentation(m_tracks.value(indexPath.row - m_folders.size())) : nullptr;
    if (!track)
        return 44;
    return track->trackLayout()->cellHeight2() + (TrackListCell::showsProgress(track) ? TrackListCell::kProgressHeight : 0);
}

void MoveToTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Track rows only show what the folder holds; a tap on one just deselects.
    if (indexPath.row < m_folders.size())
        walkDown(m_folders.at(indexPath.row));
}
