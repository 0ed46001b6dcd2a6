/*
 * Shows a table with the folders of one directory first and the subclass's own items after them,
 * and lets the user change directory in place instead of pushing further screens. Each step down
 * or up sets the selected directory, relists it, updates the title and back bar, and reloads the
 * table, in that order. The subclass supplies the listing, the item rows and the actual move
 * through virtual hooks. The "sure" button hands the directory selected at that moment to the move
 * hook.
 */
#include "Tracks/Kit/List/MoveToFolderViewController.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include "Controls/Cells/NewFolderCell.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/List/PreView.h"

#include <QPushButton>

namespace {
// Folder rows have a reuse id of their own, because cellForRowAtIndexPath() casts whatever is
// dequeued under it to NewFolderCell. A subclass must not register its item cells under the same
// id.
const QString kFolderCellId = QStringLiteral("cellIdentifier-folder");
}

// The store may be null. Listing then gets a null directory, going up does nothing and move()
// returns false.
MoveToFolderViewController::MoveToFolderViewController(std::shared_ptr<DataBaseManager> store,
                                                       const QString &fileTypeName, QObject *parent)
    : platform::ViewController(parent)
    , m_folderStore(std::move(store))
    , m_fileTypeName(fileTypeName)
{
}

MoveToFolderViewController::~MoveToFolderViewController()
{
    // The table holds plain pointers to this object as data source and delegate. They are cut here
    // so that a table outliving this destructor can't call back into it. The QPointer is already
    // null if the table went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Sets both the starting and the selected directory, but leaves the title and back bar to
// viewDidLoad(). Call it before the view loads.
void MoveToFolderViewController::setCurrentDirectory(const KRDirectoryPtr &directory)
{
    m_currentDirectory = directory;
    m_selectedDirectory = directory;
    listDirectory(directory);
    if (m_tableView)
        m_tableView->reloadData();
}

void MoveToFolderViewController::listDirectory(const KRDirectoryPtr &directory)
{
    // The hook receives this list by reference, so it is emptied first or the rows of the previous
    // directory would stay. The hook runs even without a store, with a null directory.
    m_folders.clear();
    listItems(m_folderStore ? directory : KRDirectoryPtr(), m_folders);
}

// A null directory counts as the top. Otherwise the paths are compared as well as the flag, since
// two different objects can stand for the same directory.
bool MoveToFolderViewController::isTop(const KRDirectoryPtr &directory) const
{
    if (!directory || directory->isTopDirectory())
        return true;
    const KRDirectoryPtr top = m_folderStore ? topDirectory() : nullptr;
    return top && directory->representUrl() == top->representUrl();
}

void MoveToFolderViewController::updateTitleAndBar(bool animated)
{
    setTitle(titleForFolder(m_selectedDirectory));
    // The title can be set before the view exists, but the bar and table can't be touched until
    // viewDidLoad() has created them.
    if (!m_preView || !m_tableView)
        return;
    const bool top = isTop(m_selectedDirectory);
    if (top)
        m_preView->hideAnimated(animated);
    else
        m_preView->showAnimated(animated);
    // Below the top directory the table gets a bottom inset as high as the back bar, so the last
    // rows can scroll clear of it. The top inset is carried over unchanged.
    m_tableView->setContentInset(QMarginsF(0, m_tableView->contentInset().top(), 0, top ? 0 : PreView::kHeight));
}

void MoveToFolderViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_preView = new PreView(QRect(0, view()->height() - int(PreView::kHeight), view()->width(), int(PreView::kHeight)), view());
    // The bar button callbacks are plain functions with no Qt context object, so nothing
    // disconnects them when this screen is destroyed. The weak pointer lets them notice that and
    // do nothing.
    QPointer<MoveToFolderViewController> self(this);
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
    // Frames are set before the title and bar are updated, so the back bar already knows its
    // resting place when it is shown or hidden without animation.
    viewDidLayoutSubviews();
    updateTitleAndBar(false);
}

void MoveToFolderViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    const QRect resting(0, view()->height() - int(PreView::kHeight), view()->width(), int(PreView::kHeight));
    m_preView->setRestingFrame(resting);
    // A hidden bar waits one bar height below its resting place. With a view 600 high and a bar 50
    // high, it rests at y 550 and hides at y 600, just out of sight.
    m_preView->setGeometry(m_preView->isShown() ? resting : resting.translated(0, resting.height()));
    m_preView->raise();
}

void MoveToFolderViewController::walkDown(const MyFolderPtr &folder)
{
    if (!folder || !folder->directory())
        return;
    m_selectedDirectory = folder->directory();
    listDirectory(m_selectedDirectory);
    updateTitleAndBar(true);
    if (m_tableView)
        m_tableView->reloadData();
}

void MoveToFolderViewController::preButtonClick()
{
    if (!m_folderStore || !m_selectedDirectory)
        return;
    // At the top the directory is its own parent, so a tap there merely lists it again. If the
    // store finds no parent, the top directory is used instead.
    KRDirectoryPtr parent =
        isTop(m_selectedDirectory)
            ? m_selectedDirectory
            : m_folderStore->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(m_selectedDirectory));
    if (!parent)
        parent = topDirectory();
    m_selectedDirectory = parent;
    listDirectory(parent);
    updateTitleAndBar(true);
    if (m_tableView)
        m_tableView->reloadData();
}

bool MoveToFolderViewController::move()
{
    if (!m_folderStore)
        return false;
    // Cleared before the attempt so that a message left by an earlier refusal can't appear for
    // this one. The hook may set a new one while it runs.
    m_moveFailureMessage.clear();
    if (!moveChosenItems(m_selectedDirectory)) {
        // Takes the message and empties the member in one step. With no message set, the refusal
        // is reported as a move into the same folder.
        const QString message = std::exchange(m_moveFailureMessage, {});
        ViewProgress::showMessage(view(), message.isEmpty() ? KRLocalizedString(QStringLiteral("不能移动到相同的文件夹")) : message);
        return false;
    }
    return true;
}

void MoveToFolderViewController::cancel()
{
    // The navigation controller is dismissed when there is one, as it is what was presented around
    // this screen. The cast gives both branches of the conditional a common type.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}

int MoveToFolderViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return numberOfItems();
}

platform::TableViewCell *MoveToFolderViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                            const platform::IndexPath &indexPath)
{
    // Rows past the folders belong to the subclass, counted from zero again. With 3 folders, row 2
    // is the last folder and row 4 is item 1.
    if (indexPath.row >= m_folders.size())
        return cellForItem(tableView, int(indexPath.row - m_folders.size()));
    auto *cell = static_cast<NewFolderCell *>(tableView->dequeueReusableCellWithIdentifier(kFolderCellId));
    // The type name is the same for every folder row, so it is set once on creation. The folder
    // itself is set each time because a reused cell still shows its old one.
    if (!cell) {
        cell = new NewFolderCell(kFolderCellId);
        cell->setFileTypeName(KRLocalizedString(m_fileTypeName));
    }
    cell->setFolder(MyFolder::summaryOf(m_folders.at(indexPath.row)));
    return cell;
}

double MoveToFolderViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return indexPath.row < m_folders.size() ? 70 : heightForItem(int(indexPath.row - m_folders.size()));
}

void MoveToFolderViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Only folder rows react. Item rows are deselected and nothing else happens.
    if (indexPath.row < m_folders.size())
        walkDown(m_folders.at(indexPath.row));
}
