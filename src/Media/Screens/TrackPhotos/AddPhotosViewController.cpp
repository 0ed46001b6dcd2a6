/*
 * Lets the user choose photos from an album grid, then either hands the selection to the delegate
 * or turns each photo into a mark point of a track. viewDidLoad builds the views and starts
 * searchThePhotos, which finds the albums and loads the first; loadAssetsFromGroup fills the array
 * the table's rows are cut from. The selection is a single list owned here and shared by pointer
 * with the cells and the strip, so changes to it are followed by a new layout and title.
 * finishSelection ends the choice, and an import then runs as a chain of importNext and
 * storeImported until finishImport reports the marks.
 */
#include "Media/Screens/TrackPhotos/AddPhotosViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"

#include <QFont>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>

#include <cmath>

Q_LOGGING_CATEGORY(lcTrackPhotos, "pendari.media.trackphotos")

namespace {

using platform::keytext::text;

const QString kAssetCellId = QStringLiteral("AssetCell");
constexpr double kAutoSelectMessageSeconds = 1.5;

// Used for both the album search and the fetch within an album, so the two apply the same filter.
platform::PhotoFetchOptions importablePhotos()
{
    platform::PhotoFetchOptions options;
    options.mediaType = platform::AssetMediaType::Image;
    return options;
}

// Keeps the order of the assets, which autoSelectItemTapped relies on when it turns identifiers
// back into a selection.
QStringList trackPhotoIds(const QList<platform::PhotoAsset> &assets)
{
    QStringList ids;
    ids.reserve(assets.size());
    for (const platform::PhotoAsset &asset : assets)
        ids.append(asset.identifier);
    return ids;
}

} // namespace

AddPhotosViewController::AddPhotosViewController(QObject *parent) : KorvaViewController(parent) {}

// The table and the strip hold plain pointers to this object; clearing them stops callbacks into
// it if the views are torn down later.
AddPhotosViewController::~AddPhotosViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_selectedView)
        m_selectedView->setDelegate(nullptr);
}

void AddPhotosViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette ground = view()->palette();
    ground.setColor(QPalette::Window, Palette::color(PaletteRole::Background));
    view()->setPalette(ground);

    QPointer<AddPhotosViewController> self(this);
    m_doneItem = new platform::BarButtonItem(text("确定"), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->finishSelection();
                                             },
                                             navigationItem());
    navigationItem()->setRightBarButtonItem(m_doneItem);

    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    m_selectedView = new UIAssetSelectedView(view());
    // The strip gets the address of the member, as the cells do later. The contents may be
    // replaced, but the list object has to stay the same one.
    m_selectedView->setSelectedAssets(&m_selectedAssets);
    m_selectedView->setDelegate(this);
    m_selectedView->hide();

    // Only the import mode has the bar with the album and automatic selection buttons. Otherwise
    // m_toolbar stays null, and the layout leaves no room for it.
    if (m_addPhotoType == ImportMarks) {
        m_toolbar = new QWidget(view());
        m_toolbar->setAutoFillBackground(true);
        QPalette bar = m_toolbar->palette();
        bar.setColor(QPalette::Window, Palette::color(PaletteRole::BarBackground));
        m_toolbar->setPalette(bar);
        m_albumButton = new KRButton(m_toolbar);
        m_albumButton->setImage(Icons::image(IconId::AlbumList, 26, PaletteRole::Brand), KRButton::Normal);
        connect(m_albumButton, &QAbstractButton::clicked, this, [this] { albumItemTapped(); });
        m_autoButton = new KRButton(m_toolbar);
        m_autoButton->setTitle(text("自动选择"), KRButton::Normal);
        m_autoButton->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
        connect(m_autoButton, &QAbstractButton::clicked, this, [this] { autoSelectItemTapped(); });
    }
    // The layout runs before the search so that m_grid fits the current width when the rows of the
    // first album are counted.
    viewDidLayoutSubviews();
    searchThePhotos();
}

void AddPhotosViewController::viewDidLayoutSubviews()
{
    // A layout pass may come before viewDidLoad has built the views.
    if (!m_tableView)
        return;
    const QRect area = NavigationBarConfit::contentRect(this);
    const AddPhotosLogic::Grid before = m_grid;
    m_grid = AddPhotosLogic::gridFor(area.width());
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge: top
    // 64 and height 600 give 663 + 1 = 664. The bar and then the strip are taken off this edge,
    // and the table gets what remains.
    double bottom = area.bottom() + 1;
    if (m_toolbar) {
        bottom -= kToolbarHeight;
        m_toolbar->setGeometry(QRectF(area.left(), bottom, area.width(), kToolbarHeight).toRect());
        m_albumButton->setGeometry(8, 0, 44, int(kToolbarHeight));
        // The button is 90 wide and starts 98 from the right, which leaves a margin of 8, the same
        // as the album button has on the left.
        m_autoButton->setGeometry(area.width() - 98, 0, 90, int(kToolbarHeight));
    }
    // The strip shows while something is chosen, right above the bar.
    const bool strip = !m_selectedAssets.isEmpty();
    if (strip) {
        bottom -= kStripHeight;
        m_selectedView->setGeometry(QRectF(area.left(), bottom, area.width(), kStripHeight).toRect());
    }
    m_selectedView->setVisible(strip);
    m_tableView->setGeometry(QRectF(area.left(), area.top(), area.width(), bottom - area.top()).toRect());
    // Selection changes also come through here, so the table is reloaded only when the number of
    // tiles per row or their size has changed.
    if (before.perRow != m_grid.perRow || before.side != m_grid.side)
        m_tableView->reloadData();
}

// ---- albums

void AddPhotosViewController::searchThePhotos()
{
    // The loading sign started here is taken down either in the refusal branch below or at the end
    // of loadAssetsFromGroup; a new way out has to stop it too.
    ViewProgress::startLoading(view());
    m_groups.clear();
    m_autoSelected.clear();
    const platform::PermissionStatus access = platform::PhotoLibrary::authorizationStatus();
    if (access == platform::PermissionStatus::Denied || access == platform::PermissionStatus::Restricted) {
        // The openers ask first; an empty grid is all that is left here.
        qCWarning(lcTrackPhotos) << "Enumerate the asset groups failed.";
        ViewProgress::stopLoading(view());
        return;
    }
    m_groups = platform::PhotoLibrary::fetchAlbums(importablePhotos());
    // The saved photos stay in the list even without a photo.
    if (m_groups.isEmpty() || !m_groups.first().isCameraRoll)
        m_groups.prepend(platform::PhotoLibrary::cameraRoll());
    qCDebug(lcTrackPhotos) << "albums found:" << m_groups.size();
    // first() is valid even if the search found nothing, because the camera roll has then been put
    // in front.
    loadAssetsFromGroup(m_groups.first());
}

void AddPhotosViewController::loadAssetsFromGroup(const platform::PhotoCollection &group)
{
    // Only what belongs to the album is reset. m_selectedAssets is kept, so photos chosen in one
    // album stay chosen while another is shown.
    m_currentGroup = group;
    m_photosArray.clear();
    m_autoSelected.clear();
    bool joined = false;
    const QList<platform::PhotoAsset> assets = platform::PhotoLibrary::fetchAssets(group, importablePhotos());
    for (const platform::PhotoAsset &asset : assets) {
        if (asset.isVideo())
            continue;
        // The grid shows the newest first.
        m_photosArray.prepend(asset);
        // Photos in the track's time range are appended in fetch order, while the grid array is
        // built in reverse; scrollToTimeRange depends on this difference.
        if (AddPhotosLogic::inTimeRange(asset.creationDate, m_minTime, m_maxTime))
            m_autoSelected.append(asset);
        // Identifiers given beforehand become real assets once an album containing them is loaded.
        // The second test keeps a photo that sits in several albums from being added twice.
        if (m_selectedAssetsUrl.contains(asset.identifier) && !m_selectedAssets.contains(asset)) {
            m_selectedAssets.append(asset);
            joined = true;
        }
    }
    ViewProgress::stopLoading(view());
    // Until a first album has loaded, an empty array does not mean an empty album, so the message
    // is held back up to here.
    m_allowEmptyView = true;
    // These photos were added to the shared list without going through the strip, so it has to set
    // up its views again.
    if (joined && m_selectedView)
        m_selectedView->setupViews();
    reloadGrid();
    updateTitle();
}

void AddPhotosViewController::albumItemTapped()
{
    auto *list = new AssetGroupViewController;
    list->setTitle(text("选择相册"));
    // The list shows the albums found by searchThePhotos; they are not fetched again.
    list->setGroups(m_groups);
    list->setDelegate(this);
    presentViewController(new platform::NavigationController(list), true);
}

void AddPhotosViewController::didSelectGroup(AssetGroupViewController *screen, const platform::PhotoCollection &group)
{
    // Choosing the album already on screen loads nothing, but the list is closed either way.
    if (!m_currentGroup || m_currentGroup->identifier != group.identifier)
        loadAssetsFromGroup(group);
    if (screen && screen->navigationController())
        screen->navigationController()->dismissViewController(true);
}

// ---- grid

void AddPhotosViewController::reloadGrid()
{
    // The order matters little for the rows but the layout comes last: the selection may have
    // become empty or not, which moves the strip and changes the height left for the table.
    if (m_tableView)
        m_tableView->reloadData();
    updateEmptyView();
    viewDidLayoutSubviews();
}

void AddPhotosViewController::updateEmptyView()
{
    if (!m_tableView)
        return;
    // The message is removed again as soon as an album with photos is loaded.
    if (!m_allowEmptyView || !m_photosArray.isEmpty()) {
        EmptyDataSetView::hideInView(m_tableView, false);
        return;
    }
    const QString name = m_currentGroup ? m_currentGroup->title : QString();
    EmptyDataSetView *empty = EmptyDataSetView::showInView(m_tableView, Icons::image(IconId::Sad, 80),
                                                           text("%@中没有任何照片! ").replace(QStringLiteral("%@"), name));
    QFont font = empty->titleLabel()->font();
    font.setPointSizeF(KitStyle::fontSize(FontRole::Body));
    empty->titleLabel()->setFont(font);
    QPointer<AddPhotosViewController> self(this);
    // The message may outlive the screen's interest in it, so its button holds a guarded pointer
    // and does the same as the album button.
    QPushButton *change = empty->showActionButton(QStringLiteral("switchAlbum"), text("切换相册 "), [self] {
        if (self)
            self->albumItemTapped();
    });
    QFont buttonFont = change->font();
    buttonFont.setPointSizeF(KitStyle::fontSize(FontRole::Title));
    change->setFont(buttonFont);
    change->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(Palette::css(PaletteRole::Brand)));
}

int AddPhotosViewController::numberOfRowsInSection(platform::TableView *, int)
{
    // Rounds up so that a partly filled last row counts: with 4 per row, 10 photos give 13 / 4 = 3
    // rows, 8 give 2 and none gives 0. perRow must not be zero.
    return int((m_photosArray.size() + m_grid.perRow - 1) / m_grid.perRow);
}

double AddPhotosViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return m_grid.side + m_grid.margin;
}

platform::TableViewCell *AddPhotosViewController::cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // The cast yields null when there is no cell to reuse, and a new one is made below.
    auto *cell = qobject_cast<ImagePickerAssetCell *>(tableView->dequeueReusableCellWithIdentifier(kAssetCellId));
    // A cell of another geometry (the view was resized) is not taken again.
    if (!cell || cell->numberOfAssets() != m_grid.perRow || cell->imageSize().width() != m_grid.side)
        cell = new ImagePickerAssetCell(kAssetCellId, QSizeF(m_grid.side, m_grid.side), m_grid.perRow, m_grid.margin);
    cell->setDelegate(this);
    cell->setLimitCount(m_limitCount);
    // The cell works on the screen's own selection list, not on a copy, so its tiles and the strip
    // agree on what is chosen.
    cell->setSelectedAssets(&m_selectedAssets);
    // mid() stops at the end of the array: with 10 photos and 4 per row, row 2 asks for 4 from
    // index 8 and gets 2.
    cell->setAssets(m_photosArray.mid(qsizetype(indexPath.row) * m_grid.perRow, m_grid.perRow));
    return cell;
}

// ---- selection

void AddPhotosViewController::selectedAsset(ImagePickerAssetCell *, const platform::PhotoAsset &asset)
{
    // Keeps each photo in the selection once, however often its choice is reported.
    if (m_selectedAssets.contains(asset))
        return;
    // The strip appends to the selection it shares with the screen.
    if (m_selectedView)
        m_selectedView->insertItem(asset);
    else
        m_selectedAssets.append(asset);
    // The first photo chosen brings up the strip, which takes its height from the table.
    viewDidLayoutSubviews();
    updateTitle();
}

// Removes the photo through the strip first, then from the list itself. The second removal covers
// the case without a strip and does nothing if the photo is already gone.
void AddPhotosViewController::desSelectedAsset(ImagePickerAssetCell *, const platform::PhotoAsset &asset)
{
    // The tile shows its new state already; the grid needs no reload from inside its tap.
    m_inTileChange = true;
    if (m_selectedView)
        m_selectedView->deleteItem(asset);
    m_selectedAssets.removeAll(asset);
    m_inTileChange = false;
    viewDidLayoutSubviews();
    updateTitle();
}

// Only a request to show is acted on; with false there is nothing to do here.
void AddPhotosViewController::showTip(ImagePickerAssetCell *, bool show)
{
    if (show)
        ViewProgress::showMessage(view(), text("最多选择%lu张图片").replace(QStringLiteral("%lu"), QString::number(m_limitCount)));
}

void AddPhotosViewController::reload(UIAssetSelectedView *, bool reload)
{
    // Changes made in the strip itself have to reach the tiles, so the grid is reloaded. While
    // desSelectedAsset is running, the flag suppresses this, and that method updates layout and
    // title itself.
    if (!reload || m_inTileChange)
        return;
    reloadGrid();
    updateTitle();
}

// The strip's own finish action takes the same path as the done button. Its images are not used,
// since the selection is already held here.
void AddPhotosViewController::thumbnailImages(UIAssetSelectedView *, const QList<QImage> &, const QList<QImage> &)
{
    finishSelection();
}

std::optional<QStringList> AddPhotosViewController::urlsOfAsset() const
{
    // Nothing chosen is reported as no value rather than as an empty list, so callers must test
    // for it.
    if (m_selectedAssets.isEmpty())
        return std::nullopt;
    return trackPhotoIds(m_selectedAssets);
}

void AddPhotosViewController::updateTitle()
{
    const QString name = m_currentGroup ? m_currentGroup->title : QString();
    // With the format as written, an album called Trips and three chosen photos give "Trips(3)".
    // The count is of the whole selection, including photos from other albums.
    setTitle(text("%@(%lu)").replace(QStringLiteral("%@"), name).replace(QStringLiteral("%lu"), QString::number(m_selectedAssets.size())));
}

void AddPhotosViewController::autoSelectItemTapped()
{
    // The list goes in with the identifiers chosen so far and is read back below as the new
    // selection, so it cannot be const.
    QStringList chosen = trackPhotoIds(m_selectedAssets);
    switch (AddPhotosLogic::autoSelect(chosen, trackPhotoIds(m_autoSelected))) {
    case AddPhotosLogic::AutoSelect::NoneInRange:
        ViewProgress::showMessage(view(), text("没有找到该轨迹时间范围内的照片，请手动选择"), kAutoSelectMessageSeconds);
        return;
    case AddPhotosLogic::AutoSelect::AllSelected:
        ViewProgress::showMessage(view(), text("已选择该轨迹时间范围内的所有照片"), kAutoSelectMessageSeconds);
        // Nothing was reloaded in this case, so the table can scroll at once.
        scrollToTimeRange();
        return;
    case AddPhotosLogic::AutoSelect::Added:
        break;
    }
    // Turns identifiers back into assets. Both sources are searched, as an identifier may come
    // from either, and the order of chosen decides the order of the selection. If A and B were
    // chosen and B and C are in range, B is in known twice, but the break takes it once per
    // identifier.
    QList<platform::PhotoAsset> known = m_selectedAssets + m_autoSelected;
    QList<platform::PhotoAsset> selection;
    for (const QString &id : std::as_const(chosen)) {
        for (const platform::PhotoAsset &asset : std::as_const(known)) {
            if (asset.identifier == id) {
                selection.append(asset);
                break;
            }
        }
    }
    // Replaces the contents only; the strip and the cells keep pointing at the same list.
    m_selectedAssets = selection;
    if (m_selectedView)
        m_selectedView->setupViews();
    reloadGrid();
    updateTitle();
    QPointer<AddPhotosViewController> self(this);
    // The scroll waits 0.1 seconds so that it runs after the reload and the strip's layout change,
    // not in the middle of them. The screen may be closed meanwhile, hence the guarded pointer.
    platform::Dispatch::after(0.1, [self] {
        if (self)
            self->scrollToTimeRange();
    }, this);
}

void AddPhotosViewController::scrollToTimeRange()
{
    if (m_autoSelected.isEmpty() || !m_tableView)
        return;
    // The grid holds the reverse of the fetch order, so the first entry in range is the one
    // furthest down the grid. A result of -1 means it is not in the array.
    const qsizetype index = m_photosArray.indexOf(m_autoSelected.first());
    if (index < 0)
        return;
    // Tiles are turned into rows by whole division: with 4 per row, index 9 is in row 2.
    m_tableView->scrollToRowAtIndexPath({0, int(index / m_grid.perRow)}, platform::TableView::ScrollPosition::Middle, true);
}

// ---- finishing

void AddPhotosViewController::finishSelection()
{
    // Disabling the done button is not enough, because the strip can also finish through
    // thumbnailImages. This flag keeps a second import from starting over the running one.
    if (m_importing)
        return;
    // Plain selection hands over the list even when it is empty, then closes the screen.
    if (m_addPhotoType == PlainSelection) {
        if (m_delegate)
            m_delegate->didSelectWithAssets(this, m_selectedAssets);
        dismissView();
        return;
    }
    if (m_selectedAssets.isEmpty()) {
        ViewProgress::showMessage(view(), text("请选择要导入的照片"));
        return;
    }
    m_importing = true;
    if (m_doneItem)
        m_doneItem->setEnabled(false);
    // Reset here so that another import from the same screen starts without marks or counts from
    // the one before.
    m_importIndex = 0;
    m_skipped = 0;
    m_markPoints.clear();
    // Each photo is written as it is placed, so the import runs to its end.
    m_importTask = LongTask::create(importLabel(0, m_selectedAssets.size()), TaskCancel::None);
    TaskProgressView::showInView(view(), m_importTask);
    importNext();
}

// Copies just the date and the place, which is all that the placing step on the other thread needs
// from the asset.
AddPhotosLogic::PhotoFacts AddPhotosViewController::factsOf(const platform::PhotoAsset &asset) const
{
    return {asset.creationDate, asset.location};
}

// One photo at a time, in the order chosen: its screen-sized image is read, then placed and
// written off the main thread; the next starts only once this one's result is stored.
void AddPhotosViewController::importNext()
{
    const qsizetype total = m_selectedAssets.size();
    // Reached after the last photo has been stored, whether or not it could be used.
    if (m_importIndex >= total) {
        finishImport();
        return;
    }
    // The bar shows photos finished and the label the one in work: at index 2 of 8 the bar stands
    // at 0.25 and the label reads 3/8.
    if (m_importTask)
        m_importTask->setProgress(double(m_importIndex) / double(total), importLabel(m_importIndex, total));
    const platform::PhotoAsset asset = m_selectedAssets.at(m_importIndex);
    const AddPhotosLogic::PhotoFacts facts = factsOf(asset);
    // Without track data the photo is still processed, with an empty segment list and not counted
    // as hand drawn.
    const TrackSegmentList segments = m_trackData ? m_trackData->trackSegments() : TrackSegmentList();
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    const bool handDrawn = info && info->sourceType() == AddPhotosLogic::kHandDrawnSourceType;
    QPointer<AddPhotosViewController> self(this);
    platform::PhotoLibrary::requestImage(asset, platform::PhotoImageSize::Screen, QSize(),
                                         [self, facts, segments, handDrawn](const platform::PhotoImageResult &result) {
                                             // A degraded result is a preview with the final one
                                             // still to come. Acting on both would store the photo
                                             // twice and push the index one too far.
                                             if (!self || result.degraded)
                                                 return;
                                             // An unreadable image counts as skipped, and the
                                             // chain goes on with the next photo.
                                             if (result.image.isNull()) {
                                                 self->storeImported(nullptr);
                                                 return;
                                             }
                                             const QImage image = result.image;
                                             // The work on the other thread uses only the captured
                                             // copies. The guarded pointer is carried along but
                                             // not followed there, as the screen may be destroyed
                                             // meanwhile.
                                             platform::Dispatch::async(platform::QueuePriority::Default, [self, facts, image, segments, handDrawn] {
                                                 const TrackPointDataPtr mark = AddPhotosLogic::importPhoto(facts, image, segments, handDrawn);
                                                 // Marks, counters and the next request are handled
                                                 // back on the main thread, so these fields need no
                                                 // lock.
                                                 platform::Dispatch::asyncOnMain([self, mark] {
                                                     if (self)
                                                         self->storeImported(mark);
                                                 });
                                             });
                                         });
}

// Must run exactly once for each photo, since it is what moves the chain on. A null mark means the
// photo could not be used; the index advances all the same, so one failure does not stop the
// import.
void AddPhotosViewController::storeImported(const TrackPointDataPtr &mark)
{
    if (mark)
        m_markPoints.append(mark);
    else
        ++m_skipped;
    ++m_importIndex;
    importNext();
}

QString AddPhotosViewController::importLabel(qsizetype index, qsizetype total)
{
    // The index counts from zero and the label from one: index 0 of 5 reads 1/5.
    return text("%@(%d/%d)")
        .replace(QStringLiteral("%@"), text("正在导入照片..."))
        .replace(QStringLiteral("%d/%d"), QStringLiteral("%1/%2").arg(index + 1).arg(total));
}

void AddPhotosViewController::finishImport()
{
    if (m_importTask)
        m_importTask->finish();
    if (m_doneItem)
        m_doneItem->setEnabled(true);
    // Cleared before the delegate is called, so that a new import may be started from there.
    m_importing = false;
    // The marks may be fewer than the photos chosen, or none at all. Unlike plain selection, this
    // path does not close the screen itself.
    if (m_delegate)
        m_delegate->didSelectMarkPoints(this, m_markPoints);
}
