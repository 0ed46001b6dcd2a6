/*
 * Loads the albums from the image manager, keeps them in one list and feeds a table from it. The
 * load starts in viewDidLoad, and the table is built only when the first result arrives, so code
 * that touches the table has to cope with its absence. Settings and the current selection come
 * from the picker that serves as navigation controller. Choosing a row pushes a grid for that
 * album, and the grid's back handler writes its album into the same list. Each appearance after a
 * load copies the picker's selection into the albums again and redraws the rows.
 */
#include "Media/Screens/Picker/PVAlbumPickerController.h"

#include "Media/Services/Picker/PVImageManager.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Media/Screens/Picker/PVPhotoPickerController.h"
#include "Media/Screens/Picker/PVPickerCells.h"
#include "Media/Screens/Picker/PickerStyle.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QPointer>

PVAlbumPickerController::PVAlbumPickerController(QObject *parent) : platform::ViewController(parent) {}

PVAlbumPickerController::~PVAlbumPickerController()
{
    // The table belongs to the view's widget tree and may still exist here, so its raw pointers to
    // this object are cleared. If the table went first, the QPointer is already null.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

PVImagePickerController *PVAlbumPickerController::imagePicker() const
{
    // Null when the navigation controller is missing or of another type, so callers test the
    // result.
    return qobject_cast<PVImagePickerController *>(navigationController());
}

QList<PVAssetModel> PVAlbumPickerController::examineVideoTime(const QList<PVAssetModel> &models)
{
    return models;
}

void PVAlbumPickerController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), PickerStyle::background());
    setTitle(PVImagePickerController::localizedString(QStringLiteral("Photos")));
    if (PVImagePickerController *picker = imagePicker()) {
        // The button's handler holds the picker weakly, so a tap after the picker is destroyed
        // does nothing.
        QPointer<PVImagePickerController> weak(picker);
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            picker->cancelBtnTitleStr, platform::BarButtonItem::Style::Plain,
            [weak](platform::BarButtonItem *) {
                if (weak)
                    weak->cancelButtonClick();
            },
            navigationItem()));
    }
    configTableView();
    navigationItem()->setBackButtonTitle(PVImagePickerController::localizedString(QStringLiteral("Back")));
}

void PVAlbumPickerController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    PVImagePickerController *picker = imagePicker();
    if (picker)
        picker->hideProgressHUD();
    if (m_loaded) {
        // The selection may have changed in a pushed grid, so every album gets the picker's
        // current list before the rows are redrawn; without a picker the selection is emptied.
        for (PVAlbumModel &album : m_albumArr)
            album.setSelectedModels(picker ? picker->selectedModels() : QList<PVAssetModel>());
        if (m_tableView)
            m_tableView->reloadData();
    } else if (isViewLoaded() && m_tableView) {
        configTableView();
    }
    updateTitle();
}

void PVAlbumPickerController::updateTitle()
{
    PVImagePickerController *picker = imagePicker();
    if (!picker)
        return;
    // Taking pictures is tested first, so a picker that allows both pictures and videos shows
    // "Photos". If neither holds, the title stays as it was.
    if (picker->allowTakePicture())
        setTitle(PVImagePickerController::localizedString(QStringLiteral("Photos")));
    else if (picker->allowPickingVideo())
        setTitle(PVImagePickerController::localizedString(QStringLiteral("Videos")));
}

void PVAlbumPickerController::configTableView()
{
    PVImagePickerController *picker = imagePicker();
    // Without a picker both kinds are requested.
    const bool allowVideo = picker ? picker->allowPickingVideo() : true;
    const bool allowImage = picker ? picker->allowPickingImage() : true;
    QPointer<PVAlbumPickerController> self(this);
    // The callback checks the weak pointer first because the screen may be destroyed before the
    // albums arrive.
    PVImageManager::manager().getAllAlbums(allowVideo, allowImage, [self](const QList<PVAlbumModel> &albums) {
        if (!self)
            return;
        PVImagePickerController *picker = self->imagePicker();
        self->m_albumArr = albums;
        for (PVAlbumModel &album : self->m_albumArr) {
            album.models = examineVideoTime(album.models);
            // The count is taken again from the filtered entries so that it matches what the album
            // holds.
            album.count = int(album.models.size());
            album.setSelectedModels(picker ? picker->selectedModels() : QList<PVAssetModel>());
        }
        self->m_loaded = true;
        // A repeated load keeps the existing table and only redraws it.
        if (self->m_tableView) {
            self->m_tableView->reloadData();
            return;
        }
        self->m_tableView = new platform::TableView(platform::TableView::Style::Plain, self->view());
        self->m_tableView->setRowHeight(kRowHeight);
        self->m_tableView->setBackgroundColor(PickerStyle::background());
        self->m_tableView->setTableFooterView(new QWidget);
        self->m_tableView->registerClass(PVAlbumCell::kReuseIdentifier, [] { return new PVAlbumCell; });
        self->m_tableView->setDataSource(self);
        self->m_tableView->setTableDelegate(self);
        // Layout passes before this point returned early for want of a table, so the geometry is
        // set by hand here.
        self->viewDidLayoutSubviews();
        self->m_tableView->show();
    });
}

void PVAlbumPickerController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    // Under a see-through bar the table starts below it; either way it is the bar shorter.
    constexpr int kTop = 64;
    // With a view 800 high, a translucent bar gives top 64 and height 736; an opaque one gives top
    // 0 and the same height.
    const bool translucent = navigationController() && navigationController()->navigationBar()->isTranslucent();
    m_tableView->setGeometry(0, translucent ? kTop : 0, view()->width(), view()->height() - kTop);
}

int PVAlbumPickerController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_albumArr.size());
}

platform::TableViewCell *PVAlbumPickerController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<PVAlbumCell *>(tableView->dequeueReusableCellWithIdentifier(PVAlbumCell::kReuseIdentifier));
    if (PVImagePickerController *picker = imagePicker())
        cell->setBadgeColor(picker->oKButtonTitleColorNormal);
    cell->setModel(m_albumArr.at(indexPath.row));
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void PVAlbumPickerController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_albumArr.size())
        return;
    auto *grid = new PVPhotoPickerController;
    if (PVImagePickerController *picker = imagePicker()) {
        grid->minVideoTimeLength = picker->minVideoTimeLength();
        grid->maxVideoTimeLength = picker->maxVideoTimeLength();
    }
    grid->setColumnNumber(m_columnNumber);
    grid->setModel(m_albumArr.at(indexPath.row));
    QPointer<PVAlbumPickerController> self(this);
    // The row is copied by value because the handler outlives the index path reference. It is
    // checked against the list again when the handler runs, since another load may have left fewer
    // albums.
    const int row = indexPath.row;
    grid->backButtonClickHandle = [self, row](const PVAlbumModel &model) {
        if (self && row < self->m_albumArr.size())
            self->m_albumArr[row] = model;
    };
    if (navigationController())
        navigationController()->pushViewController(grid, true);
    tableView->deselectRowAtIndexPath(indexPath, false);
}
