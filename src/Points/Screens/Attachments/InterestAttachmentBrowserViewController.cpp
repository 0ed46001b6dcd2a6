/*
 * Pages through the attachments of one point and, for a local point, saves a picture or deletes an
 * attachment. The strip, the pages and the action sheet all work from m_fileInfoArray and
 * currentIndex(), so the methods here that move the page finish with changeTheBottomSmallImage. A
 * deletion runs from the sheet through a yes/no question to deleteNow, which changes the point in
 * memory, stores it, and only then tells the server and removes the file. The file list and the
 * local flag must be set before the view loads, because viewDidLoad reads both once.
 */
#include "Points/Screens/Attachments/InterestAttachmentBrowserViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRWebImageButton.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Services/Attachments/AttachmentDeletionSender.h"
#include "Controls/Icons/Icons.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Core/Files/LocalFileManager.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// The tag tells actionSheetClickedButtonAtIndex which sheet was open, because index 0 means save
// on the picture sheet but delete on the other.
constexpr int kPictureSheet = 10000;
constexpr int kOtherSheet = 20000;

using platform::keytext::text;

} // namespace

InterestAttachmentBrowserViewController::InterestAttachmentBrowserViewController(QObject *parent)
    : FileInfoBrowserViewController(parent)
{
    // The controller is its own delegate, so the pages draw on m_fileInfoArray through
    // numberOfFileInfo and fileInfoAtIndex.
    setDelegate(this);
}

void InterestAttachmentBrowserViewController::viewDidLoad()
{
    FileInfoBrowserViewController::viewDidLoad();
    if (m_isLocalInterest) {
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            Icons::image(IconId::Info, 24), platform::BarButtonItem::Style::Plain,
            [this](platform::BarButtonItem *) { actionItemClick(); }, navigationItem()));
        // The item above replaced the bar's items, the share item among them.
        updateShareItem();
    }
    // Until this line m_bottomView is null, which is why the methods that touch the strip test it
    // first: the base class may call the overrides earlier.
    m_bottomView = new BottomView(QRect(0, view()->height() - kBottomHeight, view()->width(), kBottomHeight), view());
    m_bottomView->setDelegate(this);
    m_bottomView->show();
    changeTheBottomSmallImage(0);
}

void InterestAttachmentBrowserViewController::viewDidLayoutSubviews()
{
    FileInfoBrowserViewController::viewDidLayoutSubviews();
    // In full screen the strip is hidden and keeps its old geometry; setFullScreenMode places it
    // again on the way out.
    if (m_bottomView && !fullScreenMode()) {
        m_bottomView->setGeometry(0, view()->height() - kBottomHeight, view()->width(), kBottomHeight);
        m_bottomView->raise();
    }
}

// Keeps the order of the input and skips null entries. deleteNow uses it to turn the mixed list of
// the browser back into the picture list of the point.
QList<KorvaFileInfoPtr> InterestAttachmentBrowserViewController::getPicFileArrayFromFileArr(const QList<KorvaFileInfoPtr> &files)
{
    QList<KorvaFileInfoPtr> pictures;
    for (const KorvaFileInfoPtr &file : files) {
        if (file && file->fileType() == 0)
            pictures.append(file);
    }
    return pictures;
}

// Fills one thumbnail of the strip by file type: 2 is video, 1 is voice, 0 is a picture. The
// buttons are reused for each page, so every branch must replace what the button showed before.
void InterestAttachmentBrowserViewController::configButton(KRWebImageButton *button, const KorvaFileInfoPtr &file)
{
    if (!button)
        return;
    // Through the button's own image, which its image view shows; a bare icon would stay
    // hidden behind the placeholder.
    auto showImage = [button](const QImage &image) {
        button->setFileId(0);
        button->setImage(image, KRButton::Normal);
        button->imageView()->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    };
    if (!file) {
        showImage(Icons::image(IconId::TextNote, 60));
        return;
    }
    // A file counts as known by a name or a positive server id. One with an empty name and id 0
    // gets the note icon whatever its type among the three.
    const bool known = !file->fileName().isEmpty() || file->fileID() > 0;
    switch (file->fileType()) {
    case 2:
        showImage(known ? Icons::image(IconId::VideoCamera, 40) : Icons::image(IconId::TextNote, 60));
        return;
    case 1:
        showImage(known ? Icons::image(IconId::AudioPause, 40) : Icons::image(IconId::TextNote, 60));
        return;
    case 0: {
        if (!known) {
            showImage(Icons::image(IconId::TextNote, 60));
            return;
        }
        // A server picture already fetched lies at the path of its id, without a file name.
        if (const QString path = file->localExistFilePath(); !path.isEmpty()) {
            const QImage local = LocalFileManager::thumbnailImageForFileAtPath(path);
            if (!local.isNull()) {
                showImage(local);
                return;
            }
        }
        // Second choice, after the file on the device: a thumbnail kept under the server id. Only
        // when both fail is the picture requested by id below.
        const QImage stored = file->fileID() > 0 ? LocalFileManager::thumbnailImageOfID(file->fileID()) : QImage();
        if (!stored.isNull()) {
            showImage(stored);
            return;
        }
        // The old image is cleared first, so that the placeholder shows during the load and not
        // the picture of another page.
        button->setImage(QImage(), KRButton::Normal);
        button->setPlaceholderImage(Icons::image(IconId::PhotoNote, 60));
        button->setFileId(file->fileID(), 21, 0);
        return;
    }
    default:
        showImage(QImage()); // no image, and no picture of the attachment shown before
        return;
    }
}

// Builds a fresh track point on each call, so changes to the result never reach the interest
// point. The location text becomes the address and the record time becomes the creation time.
TrackPointDataPtr InterestAttachmentBrowserViewController::watermarkPointOfInterestPoint(const InterestPointData &point)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setName(point.name());
    mark->setAddress(point.locationInfo());
    mark->setCoordinate(point.coordinate());
    mark->setAltitude(point.altitude());
    mark->setCreateTime(point.recordTime());
    return mark;
}

// The index is ignored because all pages belong to the same point and share its place; without a
// point there is no watermark point.
TrackPointDataPtr InterestAttachmentBrowserViewController::watermarkPointAtIndex(quint64)
{
    return m_pointData ? watermarkPointOfInterestPoint(*m_pointData) : nullptr;
}

// Shows the neighbours of the given index. With three files, index 0 hides the left button and
// puts files 0 and 1 in the centre and on the right; index 2 hides the right one. An index past
// the end, or an empty list, leaves the strip as it was.
void InterestAttachmentBrowserViewController::changeTheBottomSmallImage(quint64 index)
{
    if (!m_bottomView || index >= quint64(m_fileInfoArray.size()))
        return;
    const int i = int(index);
    if (i > 0)
        configButton(m_bottomView->leftButton(), m_fileInfoArray.at(i - 1));
    configButton(m_bottomView->centerButton(), m_fileInfoArray.at(i));
    if (i + 1 < m_fileInfoArray.size())
        configButton(m_bottomView->rightButton(), m_fileInfoArray.at(i + 1));
    m_bottomView->leftButton()->setVisible(i > 0);
    m_bottomView->rightButton()->setVisible(i + 1 < m_fileInfoArray.size());
}

// The outer thumbnails step by one page. The centre button, or a step past either end, changes
// nothing.
void InterestAttachmentBrowserViewController::buttonClickWith(KRWebImageButton *button)
{
    if (!m_bottomView)
        return;
    quint64 index = currentIndex();
    if (button == m_bottomView->leftButton() && index > 0)
        --index;
    else if (button == m_bottomView->rightButton() && index + 1 < quint64(m_fileInfoArray.size()))
        ++index;
    else
        return;
    setCurrentIndex(index);
    // The base version is called by name because the override would refresh the strip a second
    // time.
    FileInfoBrowserViewController::gotoItemAtIndex(index);
    changeTheBottomSmallImage(index);
}

void InterestAttachmentBrowserViewController::gotoItemAtIndex(quint64 index)
{
    FileInfoBrowserViewController::gotoItemAtIndex(index);
    // Reads currentIndex() again instead of using the argument, so the strip follows the page the
    // base class settled on.
    changeTheBottomSmallImage(currentIndex());
}

void InterestAttachmentBrowserViewController::currentItemDidChange()
{
    FileInfoBrowserViewController::currentItemDidChange();
    changeTheBottomSmallImage(currentIndex());
}

void InterestAttachmentBrowserViewController::setFullScreenMode(bool fullScreen)
{
    FileInfoBrowserViewController::setFullScreenMode(fullScreen);
    if (!m_bottomView)
        return;
    if (fullScreen) {
        m_bottomView->hide();
    } else {
        m_bottomView->setGeometry(0, view()->height() - kBottomHeight, view()->width(), kBottomHeight);
        m_bottomView->show();
        // Raised again so that the pages do not cover the strip after full screen.
        m_bottomView->raise();
    }
}

qint32 InterestAttachmentBrowserViewController::checkCurrentAttachmentType() const
{
    // value() gives null for an index outside the list, so an empty browser yields -1, which
    // actionItemClick treats as not a picture.
    const KorvaFileInfoPtr file = m_fileInfoArray.value(qsizetype(currentIndex()));
    return file ? file->fileType() : -1;
}

void InterestAttachmentBrowserViewController::actionItemClick()
{
    const bool picture = checkCurrentAttachmentType() == 0;
    const int tag = picture ? kPictureSheet : kOtherSheet;
    const QStringList titles = picture ? QStringList{text("保存到相册"), text("删除")} : QStringList{text("删除")};
    auto *sheet = new LYTActionSheet(QString(), text("取消"), titles);
    // The sheet can outlive the browser, so its callback holds a guarded pointer and does nothing
    // once the browser is gone.
    QPointer<InterestAttachmentBrowserViewController> self(this);
    sheet->showInView(view(), [self, tag](qint64 index) {
        if (self)
            self->actionSheetClickedButtonAtIndex(tag, index);
    });
}

// The tag was fixed when the sheet opened, while the save or delete acts on the page that is
// current at the click. Other indexes do nothing.
void InterestAttachmentBrowserViewController::actionSheetClickedButtonAtIndex(int tag, qint64 index)
{
    if (tag == kPictureSheet) {
        if (index == 0)
            saveCurrentPicture();
        else if (index == 1)
            deleteCurrentAttachment();
    } else if (tag == kOtherSheet && index == 0) {
        deleteCurrentAttachment();
    }
}

void InterestAttachmentBrowserViewController::saveCurrentPicture()
{
    const KorvaFileInfoPtr file = m_fileInfoArray.value(qsizetype(currentIndex()));
    const QString local = file ? file->localExistFilePath() : QString();
    // Only a file already on the device can be saved; a picture not yet fetched ends here without
    // a message.
    if (local.isEmpty())
        return;
    // The image is decoded only to test that it is readable. The album gets the path, not the
    // decoded pixels.
    if (QImage(local).isNull()) {
        ViewProgress::showMessage(view(), text("保存失败"));
        return;
    }
    QPointer<InterestAttachmentBrowserViewController> self(this);
    // The copy keeps the photo's own place and time.
    PhotoAlbum::saveStoredPhotoToPhotoLibrary(local, [self](const QUrl &, const QString &error) {
        if (self)
            ViewProgress::showMessage(self->view(), KRLocalizedString(error.isEmpty() ? QStringLiteral("保存成功") : QStringLiteral("保存失败")));
    });
}

void InterestAttachmentBrowserViewController::deleteCurrentAttachment()
{
    QPointer<InterestAttachmentBrowserViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("是否确定删除"), [self](int index) {
        // Only answer 1 deletes; any other answer leaves the attachment alone.
        if (self && index == 1)
            self->deleteNow();
    });
}

// Works in three stages: change the point and the shown list in memory, store the point, then do
// what cannot be undone. A failed store can therefore be rolled back completely from the copies
// taken at the top.
void InterestAttachmentBrowserViewController::deleteNow()
{
    if (!m_pointData)
        return;
    const qsizetype index = qsizetype(currentIndex());
    const KorvaFileInfoPtr current = m_fileInfoArray.value(index);
    const QList<KorvaFileInfoPtr> shownBefore = m_fileInfoArray;
    const auto picturesBefore = m_pointData->pictureFileInfoArray();
    const KorvaFileInfoPtr voiceBefore = m_pointData->voiceFileInfo();
    const KorvaFileInfoPtr videoBefore = m_pointData->vedioFileInfo();
    const bool syncedBefore = m_pointData->isSynced();
    KorvaFileInfoPtr removed;
    // Video and voice are single slots of the point, so the slot is emptied and its file leaves
    // the list. A missing file or an unknown type leaves removed null, and then nothing is sent,
    // erased or announced.
    switch (current ? current->fileType() : -1) {
    case 2:
        removed = m_pointData->vedioFileInfo();
        m_fileInfoArray.removeAll(removed ? removed : current);
        m_pointData->setVedioFileInfo(nullptr);
        break;
    case 0:
        removed = current;
        // Removes by position, so a second entry for the same picture would stay. The point's
        // pictures are then rebuilt from the list, which must hold all of them: a picture absent
        // from the browser would be dropped from the point too.
        m_fileInfoArray.removeAt(index);
        m_pointData->setPictureFileInfoArray(getPicFileArrayFromFileArr(m_fileInfoArray));
        break;
    case 1:
        removed = m_pointData->voiceFileInfo();
        m_fileInfoArray.removeAll(removed ? removed : current);
        m_pointData->setVoiceFileInfo(nullptr);
        break;
    default:
        break;
    }
    if (removed)
        m_pointData->setIsSynced(false); // the server copy changes too: the point is sent again
    // Has to succeed before the server request and the file removal below, otherwise the stored
    // point could still name an attachment that is gone.
    if (!KDInterestedPointManager::sharedManager().updateInterestPointData(m_pointData)) {
        // Nothing was deleted: the point, its file and the server keep the attachment.
        m_pointData->setPictureFileInfoArray(picturesBefore);
        m_pointData->setVoiceFileInfo(voiceBefore);
        m_pointData->setVedioFileInfo(videoBefore);
        m_pointData->setIsSynced(syncedBefore);
        m_fileInfoArray = shownBefore;
        ViewProgress::showMessage(view(), text("删除失败"));
        return;
    }
    if (removed) {
        // The application object is passed instead of this controller, which may be popped a few
        // lines further down.
        AttachmentDeletionSender::send(*m_pointData, *removed, QCoreApplication::instance());
        KDInterestedPointManager::removeUnnamedFile(*removed);
        platform::NotificationCenter::defaultCenter().post(AttachmentDidChangeNote{m_pointData}, m_pointData.get());
    }
    // With no attachment left there is no page to show, so the browser closes itself and skips the
    // refresh.
    if (m_fileInfoArray.isEmpty()) {
        if (platform::NavigationController *navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    // The index stays within the shorter list.
    if (currentIndex() >= quint64(m_fileInfoArray.size()))
        setCurrentIndex(quint64(m_fileInfoArray.size() - 1));
    // The pages still hold the old list, so they are rebuilt before going to the index.
    reloadPages();
    FileInfoBrowserViewController::gotoItemAtIndex(currentIndex());
    changeTheBottomSmallImage(currentIndex());
}
