/*
 * Collects the three identity photos and uploads each as soon as it is picked. CertificatePhotoSet
 * holds the photos, their running uploads and their failed flags, while the view controller draws
 * that state and turns taps into picks or retries. A pick goes from choosePhoto through
 * setPickedPhoto to upload, whose answer updates the slot, reloads the table and reports the three
 * ids through uploadCompleteBlock. The set is shared and knows its screen only as an optional
 * link, so uploads can go on after the screen has closed as long as someone else holds the set.
 */
#include "Outings/Screens/Certification/UploadCertificatePhotoViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Media/MediaRoutes.h"
#include "Outings/Screens/Certification/CertificationPictures.h"
#include "Outings/Screens/Certification/UploadCertificatePhotoCell.h"
#include "Outings/Screens/Certification/UploadPhotoRequireViewController.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {
using platform::keytext::text;

constexpr int kImageFileType = 0;

// The fixed texts and picture of one slot. The missing text is the message shown when the user
// confirms without that photo.
struct SlotSpec
{
    const char *caption;
    CertificationPictures::Placeholder placeholder;
    const char *missing;
};

// Indexed by Slot, so the order must stay front, back, hand-held, as in the ids array of the
// CertificatePhotoSet constructor.
const SlotSpec kSlots[3] = {
    {"上传身份证正面", CertificationPictures::FrontPhoto, "请上传身份证正面"},
    {"上传身份证背面", CertificationPictures::BackPhoto, "请上传身份证背面"},
    {"上传手持证件照", CertificationPictures::HandlePhoto, "请上传手持证件照"},
};

QLabel *headerLabel(QWidget *parent, const QString &title)
{
    auto *label = new QLabel(title, parent);
    label->setFont(KitStyle::font(FontRole::Title));
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                             .arg(Palette::color(PaletteRole::TextSubtle).name()));
    return label;
}
} // namespace

CertificatePhotoSet::CertificatePhotoSet(qint64 frontPhotoId, qint64 backPhoto, qint64 handlePhoto)
{
    const qint64 ids[3] = {frontPhotoId, backPhoto, handlePhoto};
    // An id of 0 means no photo yet and leaves the slot's info null, which is what rightBtnClick
    // tests for.
    for (int i = 0; i < 3; ++i)
        if (ids[i] != 0)
            m_slots[i].info = KorvaFileInfo::initWithFileId(ids[i], kImageFileType);
}

CertificatePhotoSet::~CertificatePhotoSet()
{
    *m_alive = false;
    // Picked photos that never reached the server are temporary copies of ours.
    for (PhotoSlot &slot : m_slots) {
        // The upload is stopped before its file is removed. Should an answer still arrive, it
        // finds the alive flag false and leaves the set alone.
        if (slot.operation)
            slot.operation->cancel();
        if (slot.info && slot.info->fileID() <= 0 && !slot.info->storedPath().isEmpty())
            QFile::remove(slot.info->storedPath());
    }
}

qint64 CertificatePhotoSet::fileIdOf(Slot slot) const
{
    const KorvaFileInfoPtr &info = m_slots[slot].info;
    // Gives 0 both for an empty slot and for a photo without a server id, so callers need to test
    // one value only.
    return info ? std::max<qint64>(0, info->fileID()) : 0;
}

void CertificatePhotoSet::changed()
{
    if (screen)
        screen->photosChanged();
}

// The set takes over the file at path: it removes the file if the photo is replaced or the set is
// destroyed before the upload succeeded.
void CertificatePhotoSet::setPickedPhoto(Slot slot, const QString &path)
{
    PhotoSlot &target = m_slots[slot];
    // The operation must be cleared as well as cancelled, because upload returns at once while one
    // is set and the new photo would never be sent.
    if (target.operation) {
        target.operation->cancel();
        target.operation.reset();
    }
    // Only a file that was never uploaded is removed. The path comparison matters when the same
    // file is picked again, as it would otherwise be deleted just before its upload.
    if (target.info && target.info->fileID() <= 0 && !target.info->storedPath().isEmpty()
        && target.info->storedPath() != path)
        QFile::remove(target.info->storedPath());
    // A new info object is made for each pick, which lets the upload's callback recognise an
    // answer that belongs to an earlier photo.
    target.info = KorvaFileInfo::initWithFileAtPath(path, kImageFileType);
    target.failed = false;
    upload(slot);
}

void CertificatePhotoSet::upload(Slot slot)
{
    PhotoSlot &target = m_slots[slot];
    const KorvaFileInfoPtr info = target.info;
    // Makes repeated calls harmless: an empty slot, a photo the server already has and one on its
    // way are all left as they are.
    if (!info || info->storedPath().isEmpty() || info->fileID() > 0 || target.operation)
        return;
    target.failed = false;
    // The callback holds a plain this, so it needs the flag to learn whether the set still exists.
    // The weak pointer to the info keeps the request from prolonging the life of a replaced photo.
    std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<KorvaFileInfo> weakInfo = info;
    target.operation = HttpClientEngine::shareClientEngine().uploadFile(
        info->storedPath(), kImageFileType, 0,
        [this, alive, weakInfo, slot](qint64 fileId) {
            const KorvaFileInfoPtr uploaded = weakInfo.lock();
            const std::shared_ptr<bool> living = alive.lock();
            // Drops the answer if the set is gone or the slot now holds another photo. Without the
            // last test, the id of a replaced photo could be taken for the new one's.
            if (!living || !*living || !uploaded || m_slots[slot].info != uploaded)
                return;
            PhotoSlot &done = m_slots[slot];
            // Cleared on success and failure alike, since isUploading and the guard in upload
            // would otherwise block a retry.
            done.operation.reset();
            // Only a positive id counts as success. On failure the info keeps its local path, so
            // the same file can be sent again.
            if (fileId > 0)
                uploaded->setWithFileIDAndMoveFileToManagedPath(fileId);
            else
                done.failed = true;
            changed();
            if (fileId <= 0 && screen)
                ViewControllerProgress::showMessage(screen.data(), text("证件照片上传失败，点击照片重试"));
            // Called after a failure too, with 0 for each slot that has no server id: if only the
            // front photo has arrived, as 5, the ids are 5, 0, 0. The screen passed along may be
            // null by then.
            if (uploadCompleteBlock)
                uploadCompleteBlock(screen.data(), fileIdOf(Front), fileIdOf(Back), fileIdOf(Handle));
        },
        {});
    // Redraws at once so that the row shows the photo with its uploading text, also on a retry.
    changed();
}

UploadCertificatePhotoViewController::UploadCertificatePhotoViewController(qint64 frontPhotoId, qint64 backPhoto,
                                                                           qint64 handlePhoto, QObject *parent)
    : UploadCertificatePhotoViewController(std::make_shared<CertificatePhotoSet>(frontPhotoId, backPhoto, handlePhoto),
                                           parent)
{
}

// Takes a set that may already hold photos and running uploads, and makes this screen the one it
// reports to. A null set is replaced by an empty one, so m_photos can be used without checks
// elsewhere.
UploadCertificatePhotoViewController::UploadCertificatePhotoViewController(const CertificatePhotoSetPtr &photos,
                                                                           QObject *parent)
    : UIBaseTableViewController(parent)
    , m_photos(photos ? photos : std::make_shared<CertificatePhotoSet>(0, 0, 0))
{
    setStyle(platform::TableView::Style::Grouped);
    m_photos->screen = this;
}

UploadCertificatePhotoViewController::~UploadCertificatePhotoViewController() = default;

void UploadCertificatePhotoViewController::photosChanged()
{
    // An upload can end before the view exists. Nothing is lost then, as viewDidLoad reloads the
    // table from the set.
    if (isViewLoaded())
        tableView()->reloadData();
}

void UploadCertificatePhotoViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("上传证件照片"));
    insetBelowTranslucentNavigationBar();
    tableView()->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    QPointer<UploadCertificatePhotoViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("确定"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->rightBtnClick();
        }));
    tableView()->reloadData();
}

// Valid for the first two sections only. The example section holds no slot and would come out as
// Handle, so cellForRowAtIndexPath deals with it first.
UploadCertificatePhotoViewController::Slot UploadCertificatePhotoViewController::slotAt(const platform::IndexPath &indexPath)
{
    return indexPath.section == 0 ? (indexPath.row == 0 ? Front : Back) : Handle;
}

int UploadCertificatePhotoViewController::numberOfSectionsInTableView(platform::TableView *)
{
    // Section 0 has the two sides of the identity card, section 1 the hand-held photo and section
    // 2 the example picture.
    return 3;
}

int UploadCertificatePhotoViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return section == 0 ? 2 : 1;
}

double UploadCertificatePhotoViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return indexPath.section == 2 ? kExampleRowHeight : UploadCertificatePhotoCell::cellHeight();
}

double UploadCertificatePhotoViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return kHeaderHeight;
}

double UploadCertificatePhotoViewController::heightForFooterInSection(platform::TableView *, int)
{
    return 1;
}

QWidget *UploadCertificatePhotoViewController::viewForHeaderInSection(platform::TableView *tableView, int section)
{
    static const char *const kTitles[3] = {"  上传身份证正反面照片", "  上传手持证件照", "  照片示例："};
    // Stands in while the table has no width yet.
    const int width = tableView && tableView->width() > 0 ? tableView->width() : 375;
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("headerId%1").arg(section));
    header->resize(width, int(kHeaderHeight));
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("background: white;"));
    QLabel *label = headerLabel(header, text(kTitles[section]));
    label->setGeometry(0, 10, width, int(kHeaderHeight) - 10);
    auto *line = new QWidget(header);
    line->setAutoFillBackground(true);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::color(PaletteRole::FillGrey).name()));
    // A one-pixel line on the header's bottom edge, set in 15 from the left.
    line->setGeometry(15, int(kHeaderHeight) - 1, width - 15, 1);
    if (section == 2) {
        auto *button = new QPushButton(text("查看拍照要求"), header);
        button->setFlat(true);
        button->setFont(KitStyle::font(FontRole::Text));
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; }")
                                  .arg(Palette::color(PaletteRole::Brand).name()));
        button->setGeometry(width - 120, 10, 120, int(kHeaderHeight) - 10);
        QPointer<UploadCertificatePhotoViewController> self(this);
        // The header is the connection's context, so the connection ends with the header. The
        // header's life is not tied to this controller here, hence the check of self.
        connect(button, &QPushButton::clicked, header, [self] {
            if (self)
                self->photoRequireBtnClick();
        });
    }
    return header;
}

platform::TableViewCell *UploadCertificatePhotoViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                     const platform::IndexPath &indexPath)
{
    if (indexPath.section == 2) {
        auto *cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("photoExampleCellId"));
        // The picture is added only when the cell is made. A reused cell already has it, and it is
        // found again below by its object name.
        if (!cell) {
            cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("photoExampleCellId"));
            cell->setBackgroundColor(Qt::white);
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
            auto *picture = new platform::ImageView(CertificationPictures::photoExample(), cell->contentView());
            picture->setObjectName(QStringLiteral("photoExample"));
            picture->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
        }
        // Placed on each request rather than once, because the table's width may have changed
        // since the cell was made.
        if (auto *picture = cell->contentView()->findChild<platform::ImageView *>(QStringLiteral("photoExample"))) {
            const int width = tableView->width() > 0 ? tableView->width() : 375;
            picture->setGeometry(0, 10, width, 75);
        }
        return cell;
    }
    const Slot slot = slotAt(indexPath);
    UploadCertificatePhotoCell *cell = UploadCertificatePhotoCell::cellWithTableView(tableView);
    QPointer<UploadCertificatePhotoViewController> self(this);
    // Set for each row, since a reused cell would otherwise choose a photo for the slot it showed
    // before.
    cell->setSelectePhotoBlock([self, slot](UploadCertificatePhotoCell *) {
        if (self)
            self->choosePhoto(slot);
    });
    cell->setTitleText(text(kSlots[slot].caption));
    // This order is needed: the placeholder resets the cell and clears its failed flag, the flag
    // is then set from the slot, and setPhotoInfo reads it to choose the overlay text.
    cell->setPlaceHolderImage(CertificationPictures::placeholder(kSlots[slot].placeholder));
    cell->setUploadFailed(m_photos->uploadFailed(slot));
    cell->setPhotoInfo(m_photos->photoInfo(slot));
    return cell;
}

// Also handles a tap on a photo that is uploaded or still on its way: the picker opens, and the
// new choice replaces the old one.
void UploadCertificatePhotoViewController::choosePhoto(Slot slot)
{
    // A photo whose upload failed is sent again rather than picked again.
    if (m_photos->uploadFailed(slot) && m_photos->photoInfo(slot) && !m_photos->isUploading(slot)) {
        m_photos->upload(slot);
        return;
    }
    MediaRoutes::ImagePickRequest request;
    request.countLimit = 1;
    request.allowEditing = true;
    request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
    QPointer<UploadCertificatePhotoViewController> self(this);
    MediaRoutes::shared().pickImages(this, request, [self, slot](const QStringList &files) {
        // Picking nothing leaves the slot's present photo untouched.
        if (files.isEmpty())
            return;
        // The picker can answer after this screen is gone. Nobody would take over the files then,
        // so they are removed here.
        if (!self) {
            for (const QString &file : files)
                QFile::remove(file);
            return;
        }
        // One slot takes one photo, so any further files are deleted and only the first is handed
        // on.
        for (int i = 1; i < files.size(); ++i)
            QFile::remove(files.at(i));
        self->photoPicked(slot, files.first());
    });
}

void UploadCertificatePhotoViewController::photoPicked(Slot slot, const QString &path)
{
    m_photos->setPickedPhoto(slot, path);
}

void UploadCertificatePhotoViewController::uploadImageWithFileInfo(Slot slot)
{
    m_photos->upload(slot);
}

void UploadCertificatePhotoViewController::rightBtnClick()
{
    // All slots are checked for a missing photo before any upload is looked at. With the front
    // still uploading and the back empty, the user is asked for the back photo first.
    for (int i = 0; i < 3; ++i) {
        if (!m_photos->photoInfo(Slot(i))) {
            ViewControllerProgress::showMessage(this, text(kSlots[i].missing));
            return;
        }
    }
    // The form needs the three file ids, so a photo still on its way or refused keeps the screen.
    for (int i = 0; i < 3; ++i) {
        if (m_photos->isUploading(Slot(i))) {
            ViewControllerProgress::showMessage(this, text("照片上传中，请稍候"));
            return;
        }
        // With a photo present and no upload running, an id of 0 means the upload did not succeed.
        if (m_photos->fileIdOf(Slot(i)) == 0) {
            ViewControllerProgress::showMessage(this, text("照片上传失败，请点击照片重新上传"));
            return;
        }
    }
    // Nothing is handed back here, because the ids went out through uploadCompleteBlock as each
    // upload ended.
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void UploadCertificatePhotoViewController::photoRequireBtnClick()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(new UploadPhotoRequireViewController, true);
}
