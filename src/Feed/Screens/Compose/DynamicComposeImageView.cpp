/*
 * Holds the pictures or the one video of a post being composed and shows them in rows of three
 * cells, which reloadData rebuilds as a whole. Pictures live in two lists that must match index
 * for index: m_items feeds the grid and m_originalImages keeps the full pictures. Picked media
 * enters through addPictures or takeVideo, which refuse to mix the two kinds; a video is first
 * converted and then checked in acceptConvertedVideo. Pickers, conversion and browser answer
 * later, so their callbacks hold a QPointer and test it before touching the view.
 */
#include "Feed/Screens/Compose/DynamicComposeImageView.h"

#include "Base/Helpers/Helper.h"
#include "Base/Images/VideoPreview.h"
#include "Base/Tasks/VideoConversionTask.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Setting/SettingManager.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>
#include <QLabel>

namespace {

using platform::keytext::text;

// Shown cells are small: a copy scaled to cover 120 × 120 points keeps scrolling light.
QImage composeGridThumbnail(const QImage &picture)
{
    // Scales to cover 240 × 240 pixels: 1200 × 800 becomes 360 × 240, and a smaller picture is
    // enlarged. A null picture is returned as it is.
    return picture.isNull() ? picture : picture.scaled(240, 240, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

} // namespace

DynamicComposeImageView::DynamicComposeImageView(QWidget *parent) : QWidget(parent)
{
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    reloadData();
}

DynamicComposeImageView::~DynamicComposeImageView()
{
    *m_alive = false;
    if (m_conversion)
        m_conversion->cancel(); // nobody takes the video any more
}

void DynamicComposeImageView::setParentVC(platform::ViewController *screen)
{
    m_parentVC = screen;
}

// Existing cells took the old value when they were built, so the grid is built again.
void DynamicComposeImageView::setHideDeleteButton(bool hide)
{
    m_hideDeleteButton = hide;
    reloadData();
}

// Both lists get the same pictures, unscaled, which keeps their indices matched. The frame is not
// resized and no add or delete block runs; that is left to the caller.
void DynamicComposeImageView::setImages(const QList<QImage> &images)
{
    m_images = images;
    m_items = images;
    m_originalImages = images;
    reloadData();
}

// The change may run after this call returns, hence the guarded pointer. Passing null takes the
// video away and brings the picture cells back.
void DynamicComposeImageView::setMovieFileInfo(const KorvaFileInfoPtr &video)
{
    QPointer<DynamicComposeImageView> self(this);
    platform::Dispatch::runOnMain([self, video] {
        if (!self)
            return;
        self->m_movieFileInfo = video;
        self->reloadData();
    });
}

// File info of another type does not count as a video.
bool DynamicComposeImageView::hasMovieFile() const
{
    return m_movieFileInfo && m_movieFileInfo->fileType() == LocalFileManager::Video;
}

QList<QWidget *> DynamicComposeImageView::cells() const
{
    QList<QWidget *> cells;
    for (const QPointer<QWidget> &cell : m_cells)
        if (cell)
            cells.append(cell);
    return cells;
}

// A video takes the grid alone. Otherwise cell i shows m_items[i] and the add cell, if there is
// one, comes last, so a cell's place in m_cells is also its picture's index.
void DynamicComposeImageView::reloadData()
{
    // A cell may be the one whose button is telling us of the tap: it goes once that is over.
    for (const QPointer<QWidget> &cell : m_cells) {
        if (!cell)
            continue;
        cell->hide();
        cell->deleteLater();
    }
    m_cells.clear();
    const int pictures = int(m_items.size());
    if (hasMovieFile()) {
        auto *cell = new ComposeImageCell(this);
        const QString path = m_movieFileInfo->filePath();
        cell->setImage(VideoPreview::imageFromLocalVideoPath(path));
        cell->hiddenVideoStartImage(false);
        cell->videoTimeLabel()->setText(DynamicComposeLogic::videoSizeText(LocalFileManager::fileSizeAtPath(path)));
        cell->hideDeleteButton(m_hideDeleteButton);
        QPointer<DynamicComposeImageView> self(this);
        cell->deletActionBlock = [self](ComposeImageCell *) {
            if (self)
                self->setMovieFileInfo(nullptr);
        };
        cell->clickActionBlock = [self](ComposeImageCell *) {
            if (self)
                self->showVideo();
        };
        m_cells.append(cell);
    } else {
        for (int i = 0; i < pictures; ++i) {
            auto *cell = new ComposeImageCell(this);
            cell->setImage(m_items.at(i));
            cell->hiddenVideoStartImage(true);
            cell->videoTimeLabel()->clear();
            cell->hideDeleteButton(m_hideDeleteButton);
            QPointer<DynamicComposeImageView> self(this);
            // The index is looked up at the tap, not captured, because removals shift it. A cell
            // that has already left m_cells gives -1, which removePictureAt rejects.
            cell->deletActionBlock = [self](ComposeImageCell *tapped) {
                if (self)
                    self->removePictureAt(int(self->m_cells.indexOf(tapped)));
            };
            cell->clickActionBlock = [self](ComposeImageCell *tapped) {
                if (self)
                    self->openCellAt(int(self->m_cells.indexOf(tapped)));
            };
            m_cells.append(cell);
        }
        if (DynamicComposeLogic::showsAddCell(pictures, false, int(m_limitCount), m_hideAddButton)) {
            auto *add = new ComposeAddImageCell(this);
            add->setDelegate(this);
            m_cells.append(add);
        }
    }
    layoutCells();
    // Qt does not show children added to a parent that is already visible, so each is shown here,
    // after it got its place.
    for (const QPointer<QWidget> &cell : m_cells)
        cell->show();
}

void DynamicComposeImageView::layoutCells()
{
    // Rows are stretched to the full width: with a width of 320 and a side of 100 the gap is 10,
    // the columns start at 0, 110 and 220, and the last ends at 320. Cell 4 lands in row 1, column
    // 1.
    const float side = DynamicComposeLogic::itemSide(width());
    // The side the rows keep, spread over the spacing left on each row.
    const double gap = (width() - 3.0 * side) / 2.0;
    for (int i = 0; i < m_cells.size(); ++i) {
        if (!m_cells.at(i))
            continue;
        const int row = i / 3;
        const int column = i % 3;
        m_cells.at(i)->setGeometry(QRectF(column * (side + gap), row * (side + DynamicComposeLogic::kSpacing), side, side)
                                       .toRect());
    }
}

void DynamicComposeImageView::resizeEvent(QResizeEvent *)
{
    layoutCells();
}

double DynamicComposeImageView::gridHeight() const
{
    return DynamicComposeLogic::gridHeight(width(), int(m_items.size()), int(m_limitCount));
}

// Rounded up so the last row is not cut by a fraction of a pixel. Position and width stay as they
// are.
void DynamicComposeImageView::refreshFrame()
{
    setGeometry(x(), y(), width(), int(std::ceil(gridHeight())));
}

// The block comes last because it is handed rect(), which must already have the new height.
void DynamicComposeImageView::refreshView(bool added)
{
    reloadData();
    refreshFrame();
    const RectBlock &block = added ? m_didAddImage : m_didDeleteImage;
    if (block)
        block(rect());
}

void DynamicComposeImageView::showMessage(const QString &text)
{
    ViewProgress::showMessage(this, text);
}

// The block runs before any check, so it is called even when the addition is then refused.
void DynamicComposeImageView::addImageAtCell(ComposeAddImageCell *)
{
    if (m_beginChooseImageBlock)
        m_beginChooseImageBlock();
    addVideoOrImage();
}

void DynamicComposeImageView::addVideoOrImage()
{
    if (hasMovieFile()) {
        showMessage(text("最多只能添加一个视频"));
        return;
    }
    if (m_originalImages.size() >= m_limitCount) {
        showMessage(text("最多添加6张照片"));
        return;
    }
    if (m_shieldAddVedio) {
        pickPicturesOnly();
        return;
    }
    QPointer<DynamicComposeImageView> self(this);
    MediaRoutes::PhotoOrVideoPickRequest request;
    // Just the free places are offered: with a limit of 9 and 4 pictures held, the picker allows
    // 5.
    request.maxImagesCount = int(m_limitCount - m_originalImages.size());
    request.columnNumber = 4;
    request.maxVideoTimeLength = DynamicComposeLogic::kMaxVideoSeconds;
    request.minVideoTimeLength = DynamicComposeLogic::kMinVideoSeconds;
    // A video never joins pictures: refused before the camera opens, none offered in the album.
    request.allowVideo = m_originalImages.isEmpty();
    request.videoRefused = [self] {
        if (self)
            self->showMessage(text("不能同时选择视频和图片"));
    };
    request.photosPicked = [self](const QList<QImage> &photos, bool) {
        if (self)
            self->addPictures(photos);
    };
    request.photoTaken = [self](const QImage &photo) {
        if (self)
            self->addPictures({photo});
    };
    // Camera and album videos go through the same conversion and checks; the camera's file is
    // ours and goes once it was converted or refused.
    request.videoPicked = [self](const QUrl &video) {
        if (self)
            self->takeVideo(video);
    };
    request.videoRecorded = [self](const QUrl &video) {
        // With the view gone no conversion will start, so the recording is removed right here.
        if (self)
            self->takeVideo(video, true);
        else if (video.isLocalFile())
            QFile::remove(video.toLocalFile());
    };
    MediaRoutes::shared().pickPhotoOrVideo(hostScreen(), request);
}

void DynamicComposeImageView::pickPicturesOnly()
{
    QPointer<DynamicComposeImageView> self(this);
    MediaRoutes::ImagePickRequest request;
    request.countLimit = quint32(m_limitCount - m_originalImages.size());
    request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
    MediaRoutes::shared().pickImages(hostScreen(), request, [self](const QStringList &files) {
        QList<QImage> pictures;
        for (const QString &file : files) {
            // The picture is decoded into memory before its file is removed. The removal also
            // covers unreadable files and a view that has gone meanwhile, so none of the handed
            // files stay behind.
            const QImage picture(file);
            QFile::remove(file);
            if (!picture.isNull())
                pictures.append(picture);
        }
        if (self)
            self->addPictures(pictures);
    });
}

// Checked again here because the content may have changed while the picker was open. The limit is
// tested per picture: with one place free and three pictures arriving, the first is kept and the
// others are skipped. The grid is refreshed once, after the loop, and not at all if nothing was
// added.
void DynamicComposeImageView::addPictures(const QList<QImage> &pictures)
{
    if (hasMovieFile()) {
        showMessage(text("不能同时选择视频和图片"));
        return;
    }
    bool added = false;
    for (const QImage &picture : pictures) {
        if (picture.isNull() || m_originalImages.size() >= m_limitCount)
            continue;
        m_items.append(composeGridThumbnail(picture));
        m_originalImages.append(picture);
        added = true;
    }
    if (added)
        refreshView(true);
}

// With ownsSource the file belongs to this view, and each early return has to drop it. A video
// arriving during a running conversion is dropped without a message.
void DynamicComposeImageView::takeVideo(const QUrl &video, bool ownsSource)
{
    // Holds copies of the address and the flag and nothing of the view, so it can still run after
    // the view is gone.
    const auto dropSource = [video, ownsSource] {
        if (ownsSource && video.isLocalFile())
            QFile::remove(video.toLocalFile());
    };
    if (!m_originalImages.isEmpty()) {
        dropSource();
        showMessage(text("不能同时选择视频和图片"));
        return;
    }
    if (hasMovieFile()) {
        dropSource();
        showMessage(text("最多只能添加一个视频"));
        return;
    }
    if (isConvertingVideo()) {
        dropSource();
        return;
    }
    // Two guards, because members are destroyed before the QWidget base clears its QPointers: in
    // between, self still looks valid while alive has already expired. An output nobody can take
    // is deleted.
    std::weak_ptr<bool> alive = m_alive;
    QPointer<DynamicComposeImageView> self(this);
    m_conversion = VideoConversionTask::start(video, text("视频压缩中"), text("视频压缩失败请重试"),
                                              [self, alive, dropSource](const QUrl &output) {
                                                  dropSource();
                                                  if (!alive.expired() && self)
                                                      self->acceptConvertedVideo(output);
                                                  else if (output.isLocalFile())
                                                      QFile::remove(output.toLocalFile());
                                              });
    // A cancelled conversion calls nobody: the camera's file goes then too.
    if (ownsSource && m_conversion) {
        LongTask *task = m_conversion.get();
        // The task is both sender and context, so this connection lasts as long as the task,
        // whatever happens to the view. The handler does not hold the shared pointer, which would
        // keep the task alive through its own connection.
        QObject::connect(task, &LongTask::stateChanged, task, [dropSource](const TaskState &state) {
            if (state.kind == TaskState::Kind::Cancelled)
                dropSource();
        });
    }
    TaskProgressView::showInView(this, m_conversion);
}

// Takes over the converted file: it either becomes the post's video or is deleted.
void DynamicComposeImageView::acceptConvertedVideo(const QUrl &output)
{
    if (!output.isLocalFile())
        return; // the progress view tells the failure

    const QString path = output.toLocalFile();
    // Size and length are measured on the converted file, which is the one kept.
    if (const auto refusal = DynamicComposeLogic::videoRefusal(LocalFileManager::fileSizeAtPath(path),
                                                               Helper::durationWithVideoPath(path))) {
        QFile::remove(path);
        showMessage(*refusal);
        return;
    }
    // takeVideo made this check at the start, but pictures may have been added while the
    // conversion ran.
    if (!m_originalImages.isEmpty()) {
        QFile::remove(path);
        showMessage(text("不能同时选择视频和图片"));
        return;
    }
    m_movieFileInfo = KorvaFileInfo::initWithFileAtPath(path, LocalFileManager::Video);
    refreshView(true);
}

// Both lists lose the same index, or later taps would open and edit the wrong picture. An index
// out of range, such as the -1 of a stale cell, changes nothing.
void DynamicComposeImageView::removePictureAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    m_originalImages.removeAt(index);
    refreshView(false);
}

// Updates one cell in place, with no rebuild and no call to the add or delete block, since the
// count stays the same. The cast yields null for a cell that is gone or is not a picture cell, and
// then just the lists change.
void DynamicComposeImageView::pictureEditedAt(int index, const QImage &edited)
{
    if (edited.isNull() || index < 0 || index >= m_originalImages.size())
        return;
    m_originalImages[index] = edited;
    if (index < m_items.size()) {
        m_items[index] = composeGridThumbnail(edited);
        if (auto *cell = qobject_cast<ComposeImageCell *>(m_cells.value(index).data()))
            cell->setImage(m_items.at(index));
    }
}

// Gives null when m_parentVC holds nothing or an object of another class.
platform::ViewController *DynamicComposeImageView::hostScreen() const
{
    return qobject_cast<platform::ViewController *>(m_parentVC.data());
}

// An empty rectangle stands for a cell that cannot be placed. mapTo needs the screen's view to be
// an ancestor of the cell.
QRect DynamicComposeImageView::cellRectInScreen(int index) const
{
    platform::ViewController *screen = hostScreen();
    if (index < 0 || index >= m_items.size() || !m_cells.value(index) || !screen || !screen->isViewLoaded())
        return QRect();
    QWidget *cell = m_cells.value(index);
    return QRect(cell->mapTo(screen->view(), QPoint(0, 0)), cell->size());
}

// Opens the full pictures in the browser, starting at the tapped one. m_lockBrowsePhoto stays set
// from here until the browser disappears or is destroyed.
void DynamicComposeImageView::openCellAt(int index)
{
    if (hasMovieFile()) {
        showVideo();
        return;
    }
    if (index < 0 || index >= m_originalImages.size())
        return;
    // A second tap while the browser opens or shows would stack another one.
    if (m_lockBrowsePhoto)
        return;
    m_lockBrowsePhoto = true;
    MediaRoutes::ImagesBrowseRequest request;
    request.images = m_originalImages;
    request.startIndex = index;
    request.offersDelete = !m_hideDeleteButton;
    request.offersEdit = !m_noImgMark;
    // One rectangle per picture, empty ones included, so rectangle i belongs to image i.
    for (int i = 0; i < m_originalImages.size(); ++i)
        request.thumbnailRects.append(cellRectInScreen(i));
    QPointer<DynamicComposeImageView> self(this);
    request.edited = [self](int edited, const QImage &picture) {
        if (self)
            self->pictureEditedAt(edited, picture);
    };
    // The index is applied to the list as it stands after earlier removals: once picture 0 of
    // three is gone, the former picture 1 must be reported as 0.
    request.removed = [self](int removed) {
        if (self)
            self->removePictureAt(removed);
    };
    platform::ViewController *browser = MediaRoutes::shared().openImagesBrowser(hostScreen(), request);
    // Without a browser nothing would release the lock later, and further taps would be ignored.
    if (!browser) {
        m_lockBrowsePhoto = false;
        return;
    }
    // The browser tells nothing when it goes away: its disappearing unlocks the next tap.
    const auto hookId = std::make_shared<platform::ViewController::HookId>(0);
    // Can run twice, on disappearing and on destruction; swapping the id for 0 makes the second
    // run skip the removal. The removal is posted because this may be running inside the very hook
    // it removes. The id is shared since it becomes known only after the hook that captures it is
    // registered.
    auto unlock = [self, hookId] {
        if (self)
            self->m_lockBrowsePhoto = false;
        if (*hookId) {
            const platform::ViewController::HookId id = std::exchange(*hookId, 0);
            platform::Dispatch::asyncOnMain([id] { platform::ViewController::removeLifecycleHook(id); });
        }
    };
    *hookId = platform::ViewController::addLifecycleHook(
        [unlock, browser = QPointer<platform::ViewController>(browser)](platform::ViewController &screen,
                                                                      platform::ViewController::LifecycleEvent event, bool) {
            // The hook is not tied to one screen, so events of others are filtered out.
            if (&screen == browser.data() && event == platform::ViewController::LifecycleEvent::ViewDidDisappear)
                unlock();
        });
    // Covers a browser destroyed without having reported that it disappeared.
    connect(browser, &QObject::destroyed, this, unlock);
}

void DynamicComposeImageView::showVideo()
{
    if (!m_movieFileInfo)
        return;
    const QUrl url = m_movieFileInfo->localOrCloudVideoURL();
    // A first frame is read just from a local file; for a cloud address the player gets a null
    // cover.
    const QImage cover = url.isLocalFile() ? VideoPreview::imageFromLocalVideoPath(url.toLocalFile()) : QImage();
    MediaRoutes::shared().presentVideoPlayer(hostScreen(), url, cover, 0);
}
