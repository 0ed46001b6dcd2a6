/*
 * Shows one album as a grid of photos, lets the user tick, preview or take photos, and hands the
 * result to the picker's delegate and handlers. Entries come in through viewDidLoad and
 * entriesArrived, which builds the grid and the bottom bar. The picker's selectedModels() list
 * holds the real selection; the isSelected flags in m_models only mirror it for drawing and must
 * be brought in line after changes. Done fetches an image for each selected asset, waits until all
 * are in, and passes them through didGetAllPhotos to callDelegateMethodWithPhotos. A camera shot
 * is saved first, then joins the grid through reloadPhotoArray.
 */
#include "Media/Screens/Picker/PVPhotoPickerController.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Icons/Icons.h"
#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Media/Services/Picker/PVImageManager.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Media/Screens/Picker/PVPhotoPreviewController.h"
#include "Media/Screens/Picker/PVPickerCells.h"
#include "Media/Screens/Picker/PickerStyle.h"
#include "Media/Screens/Video/PVVideoPlayerController.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcPhotoPicker, "pendari.media.picker")

namespace {

// Under a translucent navigation bar the grid starts this far down, otherwise at 0; its height is
// reduced by the same amount in both cases.
constexpr int kGridTopOffset = 64;

QString pickerText(const char *key)
{
    return PVImagePickerController::localizedString(QString::fromUtf8(key));
}

// The number goes in after the lookup, so a translation may put the placeholder wherever its
// grammar needs it. "%zd" is replaced as plain text, not by printf: with 9, "Select a maximum of
// %zd photos" gives "Select a maximum of 9 photos". A translation has to keep the exact characters
// "%zd".
QString withCount(const char *key, int count)
{
    return pickerText(key).replace(QStringLiteral("%zd"), QString::number(count));
}

// The grid and the selection hold separate copies of a model whose isSelected flags may differ, so
// only the asset's identifier decides whether two of them are the same photo.
bool sameAsset(const PVAssetModel &a, const PVAssetModel &b)
{
    return a.asset.identifier == b.asset.identifier;
}

// Without a valid checked colour no checked rule is written, and a checked button looks like a
// normal one. HexArgb keeps the alpha of the colours, which the default name() would drop.
void styleTitleButton(QPushButton *button, const QColor &normal, const QColor &disabled, const QColor &checked = {})
{
    button->setFlat(true);
    button->setFont(PickerStyle::systemFont(PickerStyle::kBarFontSize));
    QString sheet = QStringLiteral("QPushButton { color: %1; background: transparent; border: none; text-align: left; }"
                                   "QPushButton:disabled { color: %2; }")
                        .arg(normal.name(QColor::HexArgb), disabled.name(QColor::HexArgb));
    if (checked.isValid())
        sheet += QStringLiteral("QPushButton:checked { color: %1; }").arg(checked.name(QColor::HexArgb));
    button->setStyleSheet(sheet);
}

} // namespace

PVPhotoPickerController::PVPhotoPickerController(QObject *parent) : platform::ViewController(parent) {}

PVPhotoPickerController::~PVPhotoPickerController()
{
    // The grid keeps plain pointers to this object as data source and delegate, and nothing here
    // deletes it. Clearing both stops it from calling into a destroyed controller if it lives
    // longer.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setCollectionDelegate(nullptr);
    }
}

PVImagePickerController *PVPhotoPickerController::imagePicker() const
{
    // Null when the controller is on no navigation stack or on one of another type, which is why
    // the callers test the result or supply defaults.
    return qobject_cast<PVImagePickerController *>(navigationController());
}

// The item count and modelIndexForItem both rely on this answer, so they have to agree: a camera
// cell counted but not mapped would shift the photos against their models.
bool PVPhotoPickerController::hasCameraCell() const
{
    PVImagePickerController *picker = imagePicker();
    return m_showTakePhotoBtn && picker && picker->allowPickingImage();
}

// Turns a grid item into an index in m_models, with -1 for the camera cell. That cell comes last
// when sorting ascending and first otherwise. With 3 photos, ascending items 0 to 2 map to
// themselves and item 3 gives -1; descending, item 0 gives -1 and item 1 gives 0.
int PVPhotoPickerController::modelIndexForItem(int item) const
{
    if (!hasCameraCell())
        return item;
    // hasCameraCell is true only with a picker, so the pointer needs no test here.
    const bool ascending = imagePicker()->sortAscendingByModificationDate();
    if (ascending)
        return item < m_models.size() ? item : -1;
    return item - 1;
}

void PVPhotoPickerController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    PVImagePickerController *picker = imagePicker();
    // The starting value comes from the picker and viewWillDisappear writes it back, so the choice
    // carries over from one grid to the next.
    m_isSelectOriginalPhoto = picker && picker->isSelectOriginalPhoto();
    m_shouldScrollToBottom = true;
    platform::setBackgroundColor(view(), PickerStyle::background());
    setTitle(m_model.name);
    if (picker) {
        QPointer<PVImagePickerController> weak(picker);
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            picker->cancelBtnTitleStr, platform::BarButtonItem::Style::Plain,
            [weak](platform::BarButtonItem *) {
                if (weak)
                    weak->cancelButtonClick();
            },
            navigationItem()));
    }
    // Has to be settled before any entries arrive, because the cell count and the index mapping
    // read it. Camera cells appear only in the camera roll album.
    m_showTakePhotoBtn = PVImageManager::isCameraRollAlbum(m_model.name) && picker && picker->allowTakePicture();

    const bool allowVideo = picker ? picker->allowPickingVideo() : true;
    const bool allowImage = picker ? picker->allowPickingImage() : true;
    const bool ascending = picker ? picker->sortAscendingByModificationDate() : true;
    QPointer<PVPhotoPickerController> self(this);
    // Three sources for the entries. A descending first grid asks for the camera roll again and
    // replaces m_model with it; a grid with a camera button, or another first grid, reads the
    // assets of the album it was given; the rest use the models already in m_model. All three end
    // in entriesArrived.
    if (!ascending && m_isFirstAppear) {
        PVImageManager::manager().getCameraRollAlbum(allowVideo, allowImage, [self](const PVAlbumModel &album) {
            // The answer may come after the user has closed the grid, so the controller is held
            // weakly and tested before use.
            if (!self)
                return;
            self->m_model = album;
            self->entriesArrived(album.models);
        });
    } else if (m_showTakePhotoBtn || m_isFirstAppear) {
        PVImageManager::manager().getAssetsFromFetchResult(m_model, allowVideo, allowImage, [self](const QList<PVAssetModel> &models) {
            if (self)
                self->entriesArrived(models);
        });
    } else {
        entriesArrived(m_model.models);
    }
}

// The order matters. The flags are set before the grid reads them for its cells, and the grid and
// bar must exist before layoutViews can place them. If the view is not on screen yet,
// viewDidAppear does the scrolling instead.
void PVPhotoPickerController::entriesArrived(const QList<PVAssetModel> &models)
{
    m_models = models;
    m_loaded = true;
    checkSelectedModels();
    configCollectionView();
    configBottomToolBar();
    layoutViews();
    if (isVisible())
        scrollCollectionViewToBottom();
}

void PVPhotoPickerController::configCollectionView()
{
    // Later calls only refresh the contents; the grid is built once and keeps its registrations
    // and its delegate.
    if (m_collectionView) {
        m_collectionView->reloadData();
        return;
    }
    // Starts with an empty layout. The real cell size depends on the width and is set in
    // layoutViews.
    m_collectionView = new platform::CollectionView({}, view());
    m_collectionView->setAlwaysBounceHorizontal(false);
    // Both cell kinds must be registered before the data source is set, since
    // cellForItemAtIndexPath dequeues them by these identifiers.
    m_collectionView->registerClass(PVAssetCell::kReuseIdentifier, [] { return new PVAssetCell; });
    m_collectionView->registerClass(PVAssetCameraCell::kReuseIdentifier, [] { return new PVAssetCameraCell; });
    platform::setBackgroundColor(m_collectionView, PickerStyle::background());
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
    // Qt keeps a child hidden when it is added to a parent that is already visible, so it needs an
    // explicit show().
    m_collectionView->show();
}

// Builds the bar once. When the picker shows no select buttons there is no bar at all, and
// m_bottomToolBar stays null; layoutViews and refreshBottomToolBarStatus test for that before they
// touch the buttons.
void PVPhotoPickerController::configBottomToolBar()
{
    PVImagePickerController *picker = imagePicker();
    if (m_bottomToolBar || !picker || !picker->showSelectBtn())
        return;
    m_bottomToolBar = new QWidget(view());
    // The style sheet selects by this name, so the background and top border apply to the bar
    // alone and are not inherited by the buttons and labels inside it.
    m_bottomToolBar->setObjectName(QStringLiteral("pvBottomBar"));
    // Lets the plain QWidget paint the background and border of its style sheet.
    m_bottomToolBar->setAttribute(Qt::WA_StyledBackground);
    m_bottomToolBar->setStyleSheet(QStringLiteral("#pvBottomBar { background: %1; border-top: 1px solid %2; }")
                                       .arg(PickerStyle::bottomBar().name(), PickerStyle::bottomBarLine().name()));

    m_previewButton = new QPushButton(picker->previewBtnTitleStr, m_bottomToolBar);
    styleTitleButton(m_previewButton, PickerStyle::text(), PickerStyle::lightText());
    connect(m_previewButton, &QPushButton::clicked, this, &PVPhotoPickerController::previewButtonClick);

    if (picker->allowPickingOriginalPhoto()) {
        // Lies on the grid's view, above the bar.
        m_originalPhotoButton = new QPushButton(picker->fullImageBtnTitleStr, view());
        m_originalPhotoButton->setCheckable(true);
        // Unchecked and disabled share the light colour; only a checked button gets the full text
        // colour.
        styleTitleButton(m_originalPhotoButton, PickerStyle::lightText(), PickerStyle::lightText(), PickerStyle::text());
        m_originalPhotoButton->setIconSize(QSize(20, 20));
        m_originalPhotoButton->setChecked(m_isSelectOriginalPhoto);
        // clicked comes only from the user. The setChecked calls here and in
        // refreshBottomToolBarStatus do not emit it, so refreshing the bar never runs the click
        // handler.
        connect(m_originalPhotoButton, &QPushButton::clicked, this, &PVPhotoPickerController::originalPhotoButtonClick);
        m_originalPhotoLabel = new QLabel(m_originalPhotoButton);
        m_originalPhotoLabel->setFont(PickerStyle::systemFont(PickerStyle::kBarFontSize));
        m_originalPhotoLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(PickerStyle::text().name()));
        // The size label lies on top of the button, and without this it would swallow taps on the
        // right part of it.
        m_originalPhotoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    m_doneButton = new QPushButton(picker->doneBtnTitleStr, m_bottomToolBar);
    styleTitleButton(m_doneButton, picker->oKButtonTitleColorNormal, picker->oKButtonTitleColorDisabled);
    connect(m_doneButton, &QPushButton::clicked, this, &PVPhotoPickerController::doneButtonClick);

    auto *badge = new QLabel(m_bottomToolBar);
    badge->setPixmap(QPixmap::fromImage(Icons::imageForName(picker->photoNumberIconImageName, 30)));
    badge->setStyleSheet(QStringLiteral("background: transparent;"));
    m_numberImageView = badge;
    m_numberLabel = new QLabel(m_bottomToolBar);
    m_numberLabel->setAlignment(Qt::AlignCenter);
    m_numberLabel->setFont(PickerStyle::systemFont(PickerStyle::kCountFontSize));
    m_numberLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(PickerStyle::barTitle().name()));

    m_bottomToolBar->show();
    if (m_originalPhotoButton)
        m_originalPhotoButton->show();
    // Brings the new buttons in line with a selection that may already hold photos, for instance
    // from another album.
    refreshBottomToolBarStatus();
    if (m_isSelectOriginalPhoto)
        getSelectedPhotoBytes();
}

void PVPhotoPickerController::viewDidLayoutSubviews()
{
    layoutViews();
}

// Places whatever exists so far, so it may run before the entries have arrived; it is called again
// from entriesArrived once the grid and bar are there.
void PVPhotoPickerController::layoutViews()
{
    PVImagePickerController *picker = imagePicker();
    if (!picker)
        return;
    const int width = view()->width();
    const int height = view()->height();
    const bool translucent = picker->navigationBar()->isTranslucent();
    const int gridHeight = picker->showSelectBtn() ? height - kBottomBarHeight : height;
    if (m_collectionView) {
        m_collectionView->setGeometry(0, translucent ? kGridTopOffset : 0, width, gridHeight - kGridTopOffset);
        // Each row has one gap more than it has columns, counting both edges. For a width of 375,
        // 4 columns and a spacing of 5, that is (375 - 25) / 4 = 87.5. The division is done in
        // double so that the fraction is not lost.
        const double side = double(width - (m_columnNumber + 1) * kSpacing) / m_columnNumber;
        platform::CollectionViewFlowLayout layout;
        layout.itemSize = QSizeF(side, side);
        layout.minimumInteritemSpacing = kSpacing;
        layout.minimumLineSpacing = kSpacing;
        layout.sectionInset = QMarginsF(kSpacing, kSpacing, kSpacing, kSpacing);
        // Layout passes come often, so the layout is replaced only when the cell size has changed,
        // which in practice means a new width.
        if (m_collectionView->layout().itemSize != layout.itemSize)
            m_collectionView->setLayout(layout);
    }
    if (!m_bottomToolBar)
        return;
    // Under a translucent bar the toolbar ends at the bottom edge of the view; otherwise it sits
    // kGridTopOffset higher.
    m_bottomToolBar->setGeometry(0, translucent ? height - kBottomBarHeight : height - kBottomBarHeight - kGridTopOffset, width,
                                 kBottomBarHeight);
    // A width of 0 stands for "no preview": the button is hidden and the original-photo button
    // moves left to x = 10. The 2 extra pixels keep the text from being cut off.
    const int previewWidth = picker->allowPreview()
        ? QFontMetrics(PickerStyle::systemFont(PickerStyle::kBarFontSize)).horizontalAdvance(picker->previewBtnTitleStr) + 2
        : 0;
    m_previewButton->setGeometry(10, 3, previewWidth, 44);
    m_previewButton->setVisible(previewWidth > 0);
    if (m_originalPhotoButton) {
        const int fullWidth = QFontMetrics(PickerStyle::systemFont(PickerStyle::kFullImageMeasureFontSize)).horizontalAdvance(picker->fullImageBtnTitleStr);
        // Wide enough for the icon, the title and the 80 pixel size label. The label starts at
        // fullWidth + 46 and so ends at fullWidth + 126, inside the button's fullWidth + 136.
        m_originalPhotoButton->setGeometry(10 + previewWidth, height - kBottomBarHeight, fullWidth + 56 + 80, kBottomBarHeight);
        m_originalPhotoLabel->setGeometry(fullWidth + 46, 0, 80, kBottomBarHeight);
        // The button is a sibling of the bar, not its child, and the two overlap; it must be on
        // top to be seen and tapped.
        m_originalPhotoButton->raise();
    }
    m_doneButton->setGeometry(width - 44 - 12, 3, 44, 44);
    m_numberImageView->setGeometry(width - 56 - 28, 10, 30, 30);
    m_numberLabel->setGeometry(m_numberImageView->geometry());
}

// ---- cells

int PVPhotoPickerController::numberOfItemsInSection(platform::CollectionView *, int)
{
    // Three photos with a camera cell make 4 items; modelIndexForItem maps one of them to -1.
    return int(m_models.size()) + (hasCameraCell() ? 1 : 0);
}

platform::CollectionViewCell *PVPhotoPickerController::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                              const platform::IndexPath &indexPath)
{
    PVImagePickerController *picker = imagePicker();
    const int index = modelIndexForItem(indexPath.row);
    // An index outside m_models stands for the camera cell. The test also keeps at() below within
    // range.
    if (index < 0 || index >= m_models.size()) {
        auto *camera = static_cast<PVAssetCameraCell *>(
            collectionView->dequeueReusableCellWithReuseIdentifier(PVAssetCameraCell::kReuseIdentifier, indexPath));
        camera->setImageName(picker ? picker->takePictureImageName : QStringLiteral("takePicture.png"));
        return camera;
    }
    auto *cell = static_cast<PVAssetCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(PVAssetCell::kReuseIdentifier, indexPath));
    cell->setModel(m_models.at(index), picker && picker->showSelectBtn(), picker && picker->allowPickingGif(),
                   picker && !picker->allowPreview(), picker ? picker->photoSelImageName : QString(),
                   picker ? picker->photoDefImageName : QString());
    QPointer<PVPhotoPickerController> self(this);
    // The block keeps the identifier, not the index, because a photo taken with the camera can be
    // put at the front and shift every position after it. The index is looked up at the time of
    // the tap.
    const QString id = m_models.at(index).asset.identifier;
    cell->didSelectPhotoBlock = [self, id](bool) {
        if (!self)
            return;
        for (qsizetype i = 0; i < self->m_models.size(); ++i)
            if (self->m_models.at(i).asset.identifier == id)
                self->selectPhotoAtIndex(int(i));
    };
    return cell;
}

// Toggles one photo. The flag in m_models and the entry in the picker's list have to change
// together, otherwise the grid and the result of Done would disagree.
void PVPhotoPickerController::selectPhotoAtIndex(int modelIndex)
{
    PVImagePickerController *picker = imagePicker();
    if (!picker || modelIndex < 0 || modelIndex >= m_models.size())
        return;
    // Both are references on purpose: the changes must reach m_models and the picker's own list,
    // not copies of them.
    PVAssetModel &model = m_models[modelIndex];
    QList<PVAssetModel> &selection = picker->selectedModels();
    if (model.isSelected) {
        model.isSelected = false;
        for (qsizetype i = 0; i < selection.size(); ++i) {
            if (sameAsset(selection.at(i), model)) {
                selection.removeAt(i);
                // removeAt has shifted the later entries, so the loop must not go on with the old
                // index.
                break;
            }
        }
        refreshBottomToolBarStatus();
    } else if (selection.size() < picker->maxImagesCount()) {
        // An asset that the manager turns down leaves everything as it was: no flag, no reload, no
        // bounce.
        if (!PVImageManager::manager().isPhotoSelectable(model.asset))
            return;
        // Set before the append, so that the copy in the selection carries the flag as well.
        model.isSelected = true;
        selection.append(model);
        refreshBottomToolBarStatus();
    } else {
        picker->showAlertWithTitle(withCount("Select a maximum of %zd photos", picker->maxImagesCount()));
    }
    // Reached after the limit alert too, so the cells are drawn again from the unchanged flags.
    if (m_collectionView)
        m_collectionView->reloadData();
    bounceNumber();
}

void PVPhotoPickerController::bounceNumber()
{
    if (!m_numberImageView)
        return;
    // 0.5, 1.15, then 1: each step from where the last one left the badge.
    const QRect rest = m_numberImageView->geometry();
    QPointer<QWidget> badge = m_numberImageView;
    // Scales around the centre of the resting place, so the badge does not drift. For a 30 by 30
    // badge at (291, 10), 0.5 gives 15 by 15 at (298, 17).
    auto scaledTo = [rest](double scale) {
        const QSize size = rest.size() * scale;
        return QRect(rest.center() - QPoint(size.width() / 2, size.height() / 2), size);
    };
    // The steps are nested because each may start only when the one before has ended. The badge
    // can be destroyed in between, so every callback tests it again.
    platform::Animation::animate(badge, "geometry", scaledTo(0.5), 0.15, platform::Animation::Curve::EaseInOut,
                                 [badge, scaledTo, rest](bool) {
                                     if (!badge)
                                         return;
                                     platform::Animation::animate(badge, "geometry", scaledTo(1.15), 0.15,
                                                                  platform::Animation::Curve::EaseInOut, [badge, rest](bool) {
                                                                      if (badge)
                                                                          platform::Animation::animate(badge, "geometry", rest, 0.1);
                                                                  });
                                 });
}

void PVPhotoPickerController::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                       const platform::IndexPath &indexPath)
{
    // The grid's own selection is not used; a chosen photo is shown by its model's isSelected
    // flag.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    PVImagePickerController *picker = imagePicker();
    if (!picker)
        return;
    const int index = modelIndexForItem(indexPath.row);
    // The same range rule as in cellForItemAtIndexPath, so a tap on the camera cell opens the
    // camera.
    if (index < 0 || index >= m_models.size()) {
        takePhoto();
        return;
    }
    const PVAssetModel model = m_models.at(index);
    // A video cannot be mixed with photos, so it opens only while nothing is selected. GIFs follow
    // the same rule below.
    if (model.isVideo()) {
        if (!picker->selectedModels().isEmpty())
            picker->showAlertWithTitle(pickerText("Can not choose both video and photo"));
        else
            pushVideoPreview(model);
        return;
    }
    // When the picker does not allow GIFs, a GIF passes this test and is handled like an ordinary
    // photo.
    if (model.isGif() && picker->allowPickingGif()) {
        if (!picker->selectedModels().isEmpty()) {
            picker->showAlertWithTitle(pickerText("Can not choose both photo and GIF"));
        } else {
            auto *gif = new PVGifPhotoPreviewController;
            gif->setModel(model);
            picker->pushViewController(gif, true);
        }
        return;
    }
    // With previews off, a tap on the cell does the same as a tap on its select button.
    if (!picker->allowPreview()) {
        selectPhotoAtIndex(index);
        return;
    }
    auto *preview = new PVPhotoPreviewController;
    preview->setModels(m_models);
    // This is the index in m_models, not the grid item, so a camera cell at the front does not
    // shift the preview by one.
    preview->setCurrentIndex(index);
    pushPhotoPrevireViewController(preview);
}

void PVPhotoPickerController::pushVideoPreview(const PVAssetModel &model)
{
    auto *player = new PVVideoPlayerController;
    player->setModel(model.asset);
    if (navigationController())
        navigationController()->pushViewController(player, true);
}

// Wires up the three ways back from a preview: back, Done, and Done after cropping. The blocks
// hold this controller weakly, as the preview keeps them for its own lifetime.
void PVPhotoPickerController::pushPhotoPrevireViewController(PVPhotoPreviewController *preview)
{
    QPointer<PVPhotoPickerController> self(this);
    preview->setIsSelectOriginalPhoto(m_isSelectOriginalPhoto);
    preview->backButtonClickBlock = [self](bool original) {
        if (!self)
            return;
        self->m_isSelectOriginalPhoto = original;
        // The selection may have changed while the preview was open, so the flags are rebuilt from
        // the picker's list before the grid is drawn again.
        self->checkSelectedModels();
        if (self->m_collectionView)
            self->m_collectionView->reloadData();
        self->refreshBottomToolBarStatus();
    };
    preview->doneButtonClickBlock = [self](bool original) {
        if (!self)
            return;
        // Must be set before doneButtonClick, which reads it to choose between full-size and
        // scaled photos.
        self->m_isSelectOriginalPhoto = original;
        self->doneButtonClick();
    };
    // A cropped image is ready as it is, so it skips the fetching in doneButtonClick and goes out
    // as a single photo with its asset and no infos.
    preview->doneButtonClickBlockCropMode = [self](const QImage &cropped, const platform::PhotoAsset &asset) {
        if (self)
            self->didGetAllPhotos({cropped}, {asset}, {});
    };
    if (navigationController())
        navigationController()->pushViewController(preview, true);
}

// ---- bar

void PVPhotoPickerController::checkSelectedModels()
{
    PVImagePickerController *picker = imagePicker();
    // Each flag is cleared first and set again only if the picker's list holds the same asset, so
    // photos deselected elsewhere lose their mark. Without a picker all of them end up unselected.
    for (PVAssetModel &model : m_models) {
        model.isSelected = false;
        if (!picker)
            continue;
        for (const PVAssetModel &chosen : picker->selectedModels())
            model.isSelected = model.isSelected || sameAsset(chosen, model);
    }
}

void PVPhotoPickerController::refreshBottomToolBarStatus()
{
    PVImagePickerController *picker = imagePicker();
    if (!picker || !m_bottomToolBar)
        return;
    const int count = int(picker->selectedModels().size());
    m_previewButton->setEnabled(count > 0);
    // With alwaysEnableDoneBtn the user can press Done on an empty selection; doneButtonClick has
    // its own path for that.
    m_doneButton->setEnabled(count > 0 || picker->alwaysEnableDoneBtn());
    m_numberImageView->setHidden(count <= 0);
    m_numberLabel->setHidden(count <= 0);
    m_numberLabel->setText(QString::number(count));
    if (m_originalPhotoButton) {
        m_originalPhotoButton->setEnabled(count > 0);
        // Reads isEnabled(), so it has to follow setEnabled. m_isSelectOriginalPhoto itself is
        // left alone: with nothing selected the button shows unchecked, and it is checked again as
        // soon as a photo is picked.
        m_originalPhotoButton->setChecked(m_isSelectOriginalPhoto && m_originalPhotoButton->isEnabled());
        m_originalPhotoButton->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(
            m_originalPhotoButton->isChecked() ? picker->photoOriginSelImageName : picker->photoOriginDefImageName, 20))));
        m_originalPhotoLabel->setHidden(!m_originalPhotoButton->isChecked());
    }
    // The size shown is the total of the selection, so it is asked for again after each change.
    if (m_isSelectOriginalPhoto)
        getSelectedPhotoBytes();
}

void PVPhotoPickerController::originalPhotoButtonClick()
{
    if (!m_originalPhotoButton)
        return;
    // The click has toggled the button already.
    m_isSelectOriginalPhoto = m_originalPhotoButton->isChecked();
    m_originalPhotoLabel->setHidden(!m_isSelectOriginalPhoto);
    if (PVImagePickerController *picker = imagePicker())
        m_originalPhotoButton->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(
            m_isSelectOriginalPhoto ? picker->photoOriginSelImageName : picker->photoOriginDefImageName, 20))));
    if (m_isSelectOriginalPhoto)
        getSelectedPhotoBytes();
}

void PVPhotoPickerController::getSelectedPhotoBytes()
{
    PVImagePickerController *picker = imagePicker();
    // There is no label when the bar is absent or original photos are not allowed, and then no
    // size is requested.
    if (!picker || !m_originalPhotoLabel)
        return;
    QPointer<PVPhotoPickerController> self(this);
    // The size comes back later as text and is put in brackets, so "3M" shows as "(3M)".
    PVImageManager::manager().getPhotosBytes(picker->selectedModels(), [self](const QString &size) {
        if (self && self->m_originalPhotoLabel)
            self->m_originalPhotoLabel->setText(QStringLiteral("(%1)").arg(size));
    });
}

void PVPhotoPickerController::previewButtonClick()
{
    // No entries: the preview shows the selection.
    pushPhotoPrevireViewController(new PVPhotoPreviewController);
}

// ---- Done

QImage PVPhotoPickerController::scaleImage(const QImage &image, double width)
{
    // A null image is returned first, which also keeps the division below from meeting a width of
    // 0. Images narrower than the target are never enlarged.
    if (image.isNull() || image.width() < width)
        return image;
    // Keeps the proportions: 4000 by 3000 at width 828 gives 828 * 3000 / 4000 = 621. The ratio is
    // already in the height, so scaled() can ignore it.
    const int height = int(width * image.height() / image.width());
    return image.scaled(int(width), height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Starts one fetch per selected photo and collects the answers in m_done. A Done ends by
// delivering all photos, by an unreadable photo, by the iCloud notice or by the timeout.
void PVPhotoPickerController::doneButtonClick()
{
    PVImagePickerController *picker = imagePicker();
    if (!picker)
        return;
    // A copy, so that the slot numbers stay valid even if the user changes the selection while
    // photos are loading.
    const QList<PVAssetModel> selection = picker->selectedModels();
    if (picker->minImagesCount() > 0 && selection.size() < picker->minImagesCount()) {
        picker->showAlertWithTitle(withCount("Select a minimum of %zd photos", picker->minImagesCount()));
        return;
    }
    picker->showProgressHUD();
    m_done = PendingDone();
    // Every Done gets a new number. An answer or timeout from an earlier one carries the old
    // number, fails the comparison and is dropped instead of landing in the new lists.
    m_done.token = ++m_doneToken;
    // The lists get their full length at once, so answers may come in any order and still keep the
    // order of selection: the answer for photo 2 goes to slot 2 even if it is the first to arrive.
    m_done.photos = QList<QImage>(selection.size());
    m_done.assets = QList<platform::PhotoAsset>(selection.size());
    m_done.infos = QList<QVariantMap>(selection.size());
    m_done.arrived = QList<bool>(selection.size(), false);
    PVImageManager::manager().shouldFixOrientation = true;
    // With nothing to fetch no answer would ever complete this Done, so it delivers empty lists
    // straight away.
    if (selection.isEmpty()) {
        m_done.finished = true;
        didGetAllPhotos({}, {}, {});
        return;
    }
    const int token = m_done.token;
    // The original-photo choice returns the full-size photos; otherwise the picker's width.
    const double width = m_isSelectOriginalPhoto ? 0 : picker->photoWidth();
    const double scaleWidth = picker->photoWidth();
    // Fixed at the time of the tap; toggling the button while photos load does not change this
    // Done.
    const bool original = m_isSelectOriginalPhoto;
    QPointer<PVPhotoPickerController> self(this);
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const platform::PhotoAsset asset = selection.at(i).asset;
        PVImageManager::manager().getPhoto(
            asset, width,
            [self, token, i, asset, scaleWidth, original](const QImage &photo, const QVariantMap &info, bool degraded) {
                if (!self || degraded || self->m_done.token != token || self->m_done.finished)
                    return;
                PendingDone &done = self->m_done;
                if (photo.isNull()) {
                    // A photo that cannot be read ends this Done at once, saying which it was.
                    done.finished = true;
                    qCWarning(lcPhotoPicker) << "a picked photo could not be read";
                    if (PVImagePickerController *picker = self->imagePicker()) {
                        picker->hideProgressHUD();
                        picker->showAlertWithTitle(pickerText("The photo \"%@\" could not be loaded")
                                                       .replace(QStringLiteral("%@"), QFileInfo(asset.path).fileName()));
                    }
                    return;
                }
                done.photos[i] = original ? photo : scaleImage(photo, scaleWidth);
                done.infos[i] = info;
                done.assets[i] = asset;
                done.arrived[i] = true;
                // Waits until no slot is missing. Once the iCloud notice has been shown this Done
                // delivers nothing, even if the remaining photos arrive, and the user presses Done
                // again.
                if (done.arrived.contains(false) || done.alerted)
                    return;
                self->finishDone(token);
            },
            [self, token](double progress, const QString &, bool *, const QVariantMap &) {
                // A progress below 1 means the photo is still being downloaded. The first such
                // report shows the notice, and the alerted flag keeps the other photos from
                // showing it again.
                if (!self || self->m_done.token != token || self->m_done.alerted || progress >= 1)
                    return;
                self->m_done.alerted = true;
                if (PVImagePickerController *picker = self->imagePicker()) {
                    picker->hideProgressHUD();
                    picker->showAlertWithTitle(pickerText("Synchronizing photos from iCloud"));
                }
            });
    }
    // A photo that never answers ends the Done after the picker's timeout, named, instead of
    // leaving the user waiting for nothing.
    platform::Dispatch::after(picker->timeout(), [self, token, selection] {
        if (!self || self->m_done.token != token || self->m_done.finished || self->m_done.alerted)
            return;
        self->m_done.finished = true;
        // The first gap in the list: arrived = {true, false, false} gives 1. There is at least
        // one, since a complete list would have set finished already. Only this photo is named in
        // the alert.
        const int missing = int(self->m_done.arrived.indexOf(false));
        qCWarning(lcPhotoPicker) << "a picked photo did not arrive in time";
        if (PVImagePickerController *picker = self->imagePicker()) {
            picker->hideProgressHUD();
            picker->showAlertWithTitle(pickerText("The photo \"%@\" could not be loaded")
                                           .replace(QStringLiteral("%@"), QFileInfo(selection.value(missing).asset.path).fileName()));
        }
    }, this);
}

void PVPhotoPickerController::finishDone(int token)
{
    if (m_done.token != token || m_done.finished)
        return;
    // Set before delivering, so that a late answer or the timeout cannot report the same Done a
    // second time.
    m_done.finished = true;
    didGetAllPhotos(m_done.photos, m_done.assets, m_done.infos);
}

// Common end of a normal Done, an empty one and a crop. With autoDismiss the receivers are called
// only after the picker has gone, so they can present something of their own at once.
void PVPhotoPickerController::didGetAllPhotos(const QList<QImage> &photos, const QList<platform::PhotoAsset> &assets,
                                              const QList<QVariantMap> &infos)
{
    QPointer<PVImagePickerController> picker = imagePicker();
    if (!picker)
        return;
    picker->hideProgressHUD();
    if (picker->autoDismiss()) {
        QPointer<PVPhotoPickerController> self(this);
        picker->dismissViewController(true, [self, photos, assets, infos] {
            if (self)
                self->callDelegateMethodWithPhotos(photos, assets, infos);
        });
    } else {
        callDelegateMethodWithPhotos(photos, assets, infos);
    }
}

// Delegate and handlers are independent: each one that is set gets the result, first without and
// then with the infos. A receiver that uses both forms is told twice about the same photos.
void PVPhotoPickerController::callDelegateMethodWithPhotos(const QList<QImage> &photos, const QList<platform::PhotoAsset> &assets,
                                                           const QList<QVariantMap> &infos)
{
    // The grid may already be off the stack of a dismissed picker; its parent still is.
    PVImagePickerController *picker = imagePicker();
    if (!picker)
        picker = qobject_cast<PVImagePickerController *>(parentViewController());
    if (!picker)
        return;
    const bool original = m_isSelectOriginalPhoto;
    if (PVImagePickerControllerDelegate *delegate = picker->pickerDelegate()) {
        delegate->imagePickerControllerDidFinishPickingPhotos(picker, photos, assets, original);
        delegate->imagePickerControllerDidFinishPickingPhotosWithInfos(picker, photos, assets, original, infos);
    }
    if (picker->didFinishPickingPhotosHandle)
        picker->didFinishPickingPhotosHandle(photos, assets, original);
    if (picker->didFinishPickingPhotosWithInfosHandle)
        picker->didFinishPickingPhotosWithInfosHandle(photos, assets, original, infos);
}

// ---- camera

void PVPhotoPickerController::takePhoto()
{
    // Without a camera the access alert would send the user to a setting that cannot help.
    if (!platform::CameraCapture::hasCameraDevice()) {
        qCInfo(lcPhotoPicker).noquote() << QStringLiteral("模拟器中无法打开照相机,请在真机中使用");
        return;
    }
    // Only Authorized leads on to the camera. A refused or restricted access gets an alert with a
    // way to the settings, and any other status ends with a log line.
    const platform::PermissionStatus status = platform::Permissions::status(platform::PermissionKind::Camera);
    if (status == platform::PermissionStatus::Restricted || status == platform::PermissionStatus::Denied) {
        auto *alert = new platform::AlertController(
            pickerText("Can not use camera"),
            pickerText("Please allow %@ to access your camera in \"Settings -> Privacy -> Camera\"")
                .replace(QStringLiteral("%@"), PVImagePickerController::appDisplayName()),
            platform::AlertController::Style::Alert);
        alert->addAction({pickerText("Cancel"), platform::AlertAction::Style::Cancel, {}});
        alert->addAction({pickerText("Setting"), platform::AlertAction::Style::Default,
                          [](const platform::AlertAction &) { SystemAuthorizationHelper::openSystemSettingForCamera(); }});
        presentViewController(alert, true);
        return;
    }
    if (status != platform::PermissionStatus::Authorized) {
        qCInfo(lcPhotoPicker).noquote() << QStringLiteral("模拟器中无法打开照相机,请在真机中使用");
        return;
    }
    auto *camera = new TREvideoRecorderVC;
    camera->setCameraRecodeType(TREvideoRecorderVC::PhotoOnly);
    QPointer<PVPhotoPickerController> self(this);
    camera->setRecordImageComplete([self](const QImage &photo) {
        if (self)
            self->didTakePhoto(photo);
    });
    presentViewController(camera, true);
}

void PVPhotoPickerController::didTakePhoto(const QImage &photo)
{
    PVImagePickerController *picker = imagePicker();
    if (photo.isNull() || !picker)
        return;
    // Stays up during the save and the fetch that follows; reloadPhotoArray takes it down.
    picker->showProgressHUD();
    QPointer<PVPhotoPickerController> self(this);
    PVImageManager::manager().savePhoto(photo, [self](const QString &error) {
        // A failed save adds nothing; the box hides itself after the timeout.
        if (self && error.isEmpty())
            self->reloadPhotoArray();
    });
}

void PVPhotoPickerController::reloadPhotoArray()
{
    PVImagePickerController *picker = imagePicker();
    if (!picker)
        return;
    QPointer<PVPhotoPickerController> self(this);
    // Reads the camera roll again to get the saved photo as an asset. Only that one entry is added
    // to m_models, so the flags of the others remain.
    PVImageManager::manager().getCameraRollAlbum(picker->allowPickingVideo(), picker->allowPickingImage(), [self](const PVAlbumModel &album) {
        PVImagePickerController *picker = self ? self->imagePicker() : nullptr;
        if (!picker)
            return;
        self->m_model = album;
        picker->hideProgressHUD();
        if (album.models.isEmpty())
            return;
        const bool ascending = picker->sortAscendingByModificationDate();
        // The newest entry is taken to be the photo just saved: the last one when ascending, the
        // first one otherwise. With 10 photos in the grid it gets index 10 or index 0.
        PVAssetModel taken = ascending ? album.models.last() : album.models.first();
        if (ascending)
            self->m_models.append(taken);
        else
            self->m_models.prepend(taken);
        const int takenIndex = ascending ? int(self->m_models.size()) - 1 : 0;
        // What follows depends on how many photos may be picked. With several, the new photo is
        // ticked and the grid stays open; with one, it goes on to cropping or straight to Done.
        if (picker->maxImagesCount() > 1) {
            // When the limit is already reached, the photo still appears in the grid but is not
            // ticked.
            if (picker->selectedModels().size() < picker->maxImagesCount()) {
                // The grid's entry and the copy for the selection are separate objects by now, so
                // both need the flag.
                self->m_models[takenIndex].isSelected = true;
                taken.isSelected = true;
                picker->selectedModels().append(taken);
                self->refreshBottomToolBarStatus();
            }
            if (self->m_collectionView)
                self->m_collectionView->reloadData();
            // The first scroll has cleared this flag; it must be set again or the next call would
            // return without scrolling.
            self->m_shouldScrollToBottom = true;
            self->scrollCollectionViewToBottom();
        } else if (picker->allowCrop()) {
            auto *preview = new PVPhotoPreviewController;
            preview->setModels(self->m_models);
            preview->setCurrentIndex(takenIndex);
            // The cropped result comes back through doneButtonClickBlockCropMode, so the photo is
            // not added to the selection here.
            preview->setIsCropImage(true);
            self->pushPhotoPrevireViewController(preview);
        } else {
            picker->selectedModels().append(taken);
            self->doneButtonClick();
        }
    });
}

// ---- appearing

void PVPhotoPickerController::scrollCollectionViewToBottom()
{
    PVImagePickerController *picker = imagePicker();
    // Only an ascending grid has its newest photos at the end. If the grid or the entries are not
    // there yet, the flag stays set and a later call does the scrolling.
    if (!picker || !m_collectionView || !m_shouldScrollToBottom || m_models.isEmpty() || !picker->sortAscendingByModificationDate())
        return;
    // Counts the camera cell too: 20 photos with a camera cell scroll to item 20, so the camera is
    // in view.
    const int items = numberOfItemsInSection(m_collectionView, 0);
    m_collectionView->scrollToItemAtIndexPath(platform::IndexPath{0, items - 1}, false);
    m_shouldScrollToBottom = false;
}

void PVPhotoPickerController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
}

void PVPhotoPickerController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // The entries and the appearance can come in either order. Whichever is later does the scroll,
    // and the flag keeps it from happening twice, so coming back from a preview leaves the grid
    // where it was.
    scrollCollectionViewToBottom();
}

void PVPhotoPickerController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    // Hands the choice to the picker, where viewDidLoad of the next grid reads it.
    if (PVImagePickerController *picker = imagePicker())
        picker->setIsSelectOriginalPhoto(m_isSelectOriginalPhoto);
    if (backButtonClickHandle)
        backButtonClickHandle(m_model);
}
