// The attachment area of the interest point editor: the grid of photo, voice and video tiles
// with their delete badges, the add menu, and adding, playing and removing attachments.

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Buttons/ImageTittledButton.h"
#include "Controls/Icons/Icons.h"
#include "Base/Images/VideoPreview.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileDto.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Points/Screens/Attachments/PointMediaPlayback.h"
#include "Points/Kit/Editor/PoiMediaSource.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

using platform::keytext::text;

// The tile width formula depends on this value too: the 50 taken off the view's width is five gaps
// of 10, one on either side of the row and three between its four tiles. Changing the gap alone
// would put the last column out of line.
constexpr int kGridGap = 10;

} // namespace

// Whole seconds are split into minutes and seconds by hand, and the second format string adds the
// zero that single-digit seconds need: 65.8 becomes 65, then 1 and 5, giving "01:05", while 75
// gives "01:15".
QString PoiEditorViewController::durationText(double seconds)
{
    const qint64 whole = qint64(seconds);
    const qint64 rest = whole % 3600;
    const qint64 minutes = rest / 60;
    const qint64 secs = rest - minutes * 60;
    return secs <= 9 ? QStringLiteral("0%1:0%2").arg(minutes).arg(secs) : QStringLiteral("0%1:%2").arg(minutes).arg(secs);
}

// Sizes the footer to the grid, rounding the tile count up to full rows of four. With a view 370
// wide a tile is 80, so 5 tiles make 2 rows, the container is 2 * 90 + 10 = 190 high and the
// footer 220. The 30 extra are 20 above the container and 10 below it. The footer is given to the
// table again after each resize, so the table works with the new height.
void PoiEditorViewController::refreshFooterViewFrame(int tileCount)
{
    const int width = view()->width();
    const double side = (width - 50) / 4.0;
    const int rows = (tileCount + 3) / 4;
    const int containerHeight = int(rows * (side + kGridGap) + kGridGap);
    m_footer->setGeometry(0, 0, width, containerHeight + 30);
    m_footer->setFixedSize(width, containerHeight + 30);
    m_container->setGeometry(0, 20, width, containerHeight);
    if (m_tableView)
        m_tableView->setTableFooterView(m_footer);
}

// Makes an empty tile owned by the container. The explicit show() is needed because Qt does not
// show a child that is added to a parent already on screen.
QWidget *PoiEditorViewController::makeTile(int index, const QRect &frame)
{
    Q_UNUSED(index);
    auto *tile = new QWidget(m_container);
    tile->setGeometry(frame);
    tile->show();
    return tile;
}

// Puts the delete button in the tile's top right corner, at x 60 on a tile 80 wide. Call it after
// the tile's content is made: raise() lifts the badge only above siblings that already exist, and
// a later full-size button would cover it and take its clicks. The tag is only stored as a
// property; what a click does comes from the action.
QWidget *PoiEditorViewController::deleteBadge(QWidget *tile, int tag, std::function<void()> action)
{
    auto *badge = new QPushButton(tile);
    badge->setFlat(true);
    badge->setProperty("tag", tag);
    badge->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::CellDelete, 20))));
    badge->setIconSize(QSize(20, 20));
    badge->setGeometry(tile->width() - 20, 0, 20, 20);
    badge->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(badge, &QPushButton::clicked, this, [action] { action(); });
    badge->raise();
    badge->show();
    return badge;
}

// Rebuilds the whole grid from m_pointData instead of patching it, so a caller changes the point
// first and calls this afterwards. Tile tags and badge actions hold list positions, and the
// rebuild is what keeps them matched to the list after an attachment is added or removed. Without
// a table or a point it does nothing.
void PoiEditorViewController::reloadScrollerAndScrollToEnd(bool)
{
    if (!m_tableView || !m_pointData)
        return;
    // The footer and its container are made once and kept; only the tiles and the hint inside them
    // are replaced on later calls.
    if (!m_footer) {
        m_footer = new QWidget;
        m_container = new QWidget(m_footer);
        m_container->setAttribute(Qt::WA_StyledBackground);
        m_container->setStyleSheet(QStringLiteral("background: white;"));
    }
    // Deleting a tile also deletes its image, buttons and badge, which are its children. m_addTile
    // points at one of these tiles, so it stays invalid until it is set again further down.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    // The hint is a child of the container and not of a tile, so it has to be removed separately.
    // It is hidden first because deleteLater() leaves it alive until control returns to the event
    // loop.
    if (m_hintLabel) {
        m_hintLabel->hide();
        m_hintLabel->deleteLater();
    }
    m_hintLabel = nullptr;
    const double side = (view()->width() - 50) / 4.0;
    // Turns a running tile number into its square, left to right and then down. At width 370, tile
    // 5 is in column 1 of row 1, so it starts at 1 * 90 + 10 = 100 both across and down.
    auto frameAt = [side](int k) {
        return QRect(int((k % 4) * (side + kGridGap) + kGridGap), int((k / 4) * (side + kGridGap) + kGridGap), int(side), int(side));
    };
    // One counter runs through photos, voice, video and the add tile, so a missing kind leaves no
    // hole in the grid.
    int k = 0;
    const QList<KorvaFileInfoPtr> pictures = m_pointData->pictures();
    for (int i = 0; i < pictures.size(); ++i, ++k) {
        QWidget *tile = makeTile(k, frameAt(k));
        auto *image = new KRImageView(tile);
        // The photo is held to 70 by 70, so on a tile of 80 it leaves a strip of 10 at the right
        // and bottom, and the badge reaches over its corner.
        image->setGeometry(0, 0, qMin(70, tile->width()), qMin(70, tile->height()));
        image->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
        const KorvaFileInfoPtr file = pictures.at(i);
        // A positive id marks a file known to the server, and the image view is given that id. A
        // photo without one, such as a photo just added, is read from its local file.
        if (file->fileID() > 0)
            image->setFileId(file->fileID(), 21);
        else
            image->setImage(QImage(file->localExistFilePath()));
        // The tag carries the photo's list index to eventFilter(), and clickToLookImage() takes
        // the base off again. The badge uses a base of its own, which clickDeleteImage()
        // subtracts.
        image->setProperty("tag", i + kPhotoTagBase);
        image->installEventFilter(this);
        image->show();
        deleteBadge(tile, i + kPhotoBadgeTagBase, [this, tag = i + kPhotoBadgeTagBase] { clickDeleteImage(tag); });
        m_tiles.append(tile);
    }
    if (const KorvaFileInfoPtr voice = m_pointData->voiceFileInfo()) {
        QWidget *tile = makeTile(k, frameAt(k));
        // The sound mark over the note's length.
        auto *button = new ImageTittledButton(tile);
        button->setObjectName(QStringLiteral("voiceTile"));
        button->setGeometry(tile->rect());
        button->setImage(Icons::image(IconId::Sound, 40), KRButton::Normal);
        button->setTitle(durationText(PointMediaPlayback::getAudioDurationAtPath(voice->localExistFilePath())), KRButton::Normal);
        button->setTitleColor(Palette::color(PaletteRole::TertiaryText), KRButton::Normal);
        button->setTitleFont(KitStyle::font(FontRole::Body));
        connect(button, &QAbstractButton::clicked, this, [this] { audioButtonTapped(); });
        button->show();
        // A point has a single voice note, so the badge needs no index and its tag stays 0. The
        // video badge below works the same way.
        deleteBadge(tile, 0, [this] { clickToDeleteSoundFile(); });
        m_tiles.append(tile);
        ++k;
    }
    if (const KorvaFileInfoPtr video = m_pointData->vedioFileInfo()) {
        QWidget *tile = makeTile(k, frameAt(k));
        auto *still = new platform::ImageView(VideoPreview::imageFromLocalVideoPath(video->localExistFilePath()), tile);
        still->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
        still->setGeometry(tile->rect());
        still->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::TextDark)));
        still->setAttribute(Qt::WA_StyledBackground);
        still->show();
        // A transparent button covers the whole still, so a click anywhere on the tile outside the
        // badge starts playback.
        auto *button = new QPushButton(tile);
        button->setObjectName(QStringLiteral("videoTile"));
        button->setFlat(true);
        button->setGeometry(tile->rect());
        button->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::VideoPlay, 36))));
        button->setIconSize(QSize(36, 36));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        connect(button, &QPushButton::clicked, this, [this] { vedioButtonTapped(); });
        button->show();
        deleteBadge(tile, 0, [this] { clickToDeleteVedioFile(); });
        m_tiles.append(tile);
        ++k;
    }
    // The add tile is made on every rebuild and comes last, so the grid has at least one tile even
    // for a point without attachments.
    QWidget *add = makeTile(k, frameAt(k));
    auto *addButton = new QPushButton(add);
    addButton->setObjectName(QStringLiteral("addTile"));
    addButton->setFlat(true);
    addButton->setGeometry(add->rect());
    addButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::AddTile, 70))));
    addButton->setIconSize(add->size());
    addButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(addButton, &QPushButton::clicked, this, [this] { addFileClick(); });
    addButton->show();
    m_addTile = add;
    m_tiles.append(add);
    if (!m_pointData->hasAttachments()) {
        m_hintLabel = new QLabel(text("添加图片、语音、视频"), m_container);
        // QString::arg() fills the lowest-numbered marker first, so the font size goes to %1 and
        // the colour to %2 although %2 stands earlier in the text.
        m_hintLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::FigureText)));
        // QRect::right() is the last column inside the rectangle, hence the extra 1. An add tile
        // at x 10 and 80 wide has its right at 89, so the label starts at 100. Taking 25 from the
        // centre line centres the label's height of 50.
        m_hintLabel->setGeometry(add->geometry().right() + 1 + 10, add->geometry().center().y() - 25, 200, 50);
        m_hintLabel->show();
    }
    // k is still the index of the add tile, so the count is one more. Three photos and a voice
    // note leave k at 4, which makes 5 tiles and two rows.
    refreshFooterViewFrame(k + 1);
}

// Opens a photo on mouse release, since the photo tiles are plain image views with no click
// connection. Both the tag and the type are checked so that other watched objects pass through to
// the base class. Returning true ends the handling of the release here.
bool PoiEditorViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->property("tag").isValid()
        && qobject_cast<KRImageView *>(watched)) {
        clickToLookImage(watched->property("tag").toInt());
        return true;
    }
    return KorvaViewController::eventFilter(watched, event);
}

// ---- adding

void PoiEditorViewController::addFileClick()
{
    // The callback's index follows the order of this string list, so the list and the branches
    // below must change together. An index outside 0 to 2 does nothing.
    auto *sheet = new LYTActionSheet(QString(), text("取消"), QStringList{text("图片"), text("语音"), text("视频")});
    sheet->setProperty("tag", 2000);
    // The sheet's answer may come after this controller is gone. The guarded pointer is then null
    // and the choice is dropped; the other callbacks in this area use the same guard.
    QPointer<PoiEditorViewController> self(this);
    sheet->showInView(view(), [self](qint64 index) {
        if (!self)
            return;
        if (index == 0)
            self->photoItemTapped();
        else if (index == 1)
            self->recordItemTapped();
        else if (index == 2)
            self->movieItemTapped();
    });
}

void PoiEditorViewController::photoItemTapped()
{
    QPointer<PoiEditorViewController> self(this);
    PoiMediaSource::current().pickPhotos(kMaxPhotosPerPick, this, [self](const QStringList &paths) {
        if (self)
            self->addPhotoFiles(paths);
    });
}

// Moves each picked file to a generated path and appends those that arrived to the photos already
// there. The type number 0 stands for a photo here, as 1 does for voice and 2 for video.
void PoiEditorViewController::addPhotoFiles(const QStringList &paths)
{
    if (!m_pointData)
        return;
    QList<KorvaFileInfoPtr> added;
    for (const QString &path : paths) {
        const QString target = LocalFileManager::createPathForLocalGeneratedDataOfType(0);
        // A file that cannot be moved into place is left out; the others still come.
        if (LocalFileManager::moveFileFromPath(path, target))
            added.append(KorvaFileInfo::initWithFileAtPath(target, 0));
    }
    // When no file could be moved the point is unchanged, so there is nothing to save or redraw.
    if (added.isEmpty())
        return;
    m_pointData->setPictureFileInfoArray(m_pointData->pictures() + added);
    saveEdit();
    reloadScrollerAndScrollToEnd(true);
}

void PoiEditorViewController::recordItemTapped()
{
    QPointer<PoiEditorViewController> self(this);
    PoiMediaSource::current().recordVoice(
        this,
        [self](const QByteArray &amr, const QString &file) {
            // The finished recording belongs to whoever receives this callback. With the
            // controller gone nobody else would take the file, so it is deleted here.
            if (self)
                self->didRecorderFinished(amr, file);
            else
                QFile::remove(file);
        },
        [self](const QString &reason) {
            if (self)
                self->didRecorderError(reason);
        });
}

// Stores the recording as the point's only voice note. A recording of exactly kMaxVoiceBytes is
// still accepted; a larger one is reported and its file deleted.
void PoiEditorViewController::didRecorderFinished(const QByteArray &amr, const QString &recorderFile)
{
    if (!m_pointData)
        return;
    if (amr.size() > kMaxVoiceBytes) {
        showStatus(text("录音文件过大！"), MessageStatus::Error);
        QFile::remove(recorderFile);
        return;
    }
    // The note is written from the bytes in memory and not from the recorder's file, so that file
    // can be deleted before the result of the save is checked.
    const QString path = LocalFileManager::saveLocalGeneratedData(amr, 1);
    QFile::remove(recorderFile);
    if (path.isEmpty()) {
        showStatus(text("录音失败."), MessageStatus::Error);
        return;
    }
    // The note it replaces goes with the next save, like a removed one.
    scheduleRemoval(m_pointData->voiceFileInfo());
    m_pointData->setVoiceFileInfo(KorvaFileInfo::initWithFileAtPath(path, 1));
    saveEdit();
    reloadScrollerAndScrollToEnd(true);
    if (m_tableView)
        m_tableView->reloadData();
}

void PoiEditorViewController::didRecorderError(const QString &reason)
{
    showStatus(reason, MessageStatus::Error);
}

void PoiEditorViewController::movieItemTapped()
{
    QPointer<PoiEditorViewController> self(this);
    PoiMediaSource::current().recordVideo(this, [self](const KorvaFileInfoPtr &file) {
        if (self)
            self->didRecordVideo(file);
    });
}

// Accepts a photo as well as a video from the recorder: type 2 replaces the current video, type 0
// joins the photos, and another type is dropped without saving.
void PoiEditorViewController::didRecordVideo(const KorvaFileInfoPtr &file)
{
    if (!file || !m_pointData)
        return;
    if (file->fileType() == 2) {
        // The old video has to be scheduled before the setter runs, because afterwards the point
        // no longer leads to it.
        scheduleRemoval(m_pointData->vedioFileInfo());
        m_pointData->setVedioFileInfo(file);
    } else if (file->fileType() == 0) {
        m_pointData->setPictureFileInfoArray(m_pointData->pictures() + QList<KorvaFileInfoPtr>{file});
    } else {
        return;
    }
    saveEdit();
    reloadScrollerAndScrollToEnd(true);
}

// ---- viewing and playing

void PoiEditorViewController::clickToLookImage(int tag)
{
    // Undoes the offset added when the tile was built. A tag that no longer fits the photo list is
    // ignored.
    const int index = tag - kPhotoTagBase;
    if (index < 0 || index >= m_pointData->pictures().size())
        return;
    auto *browser = new FileInfoBrowserViewController;
    // The browser gets no list of its own; it asks this controller through numberOfFileInfo() and
    // fileInfoAtIndex(), which read the point's current photos.
    browser->setDelegate(this);
    browser->setCurrentIndex(quint64(index));
    pushViewController(browser);
}

quint64 PoiEditorViewController::numberOfFileInfo()
{
    return m_pointData ? quint64(m_pointData->pictures().size()) : 0;
}

KorvaFileInfoPtr PoiEditorViewController::fileInfoAtIndex(quint64 index)
{
    // value() gives a null pointer for an index outside the list, where at() would fail an
    // assertion.
    return m_pointData ? m_pointData->pictures().value(qsizetype(index)) : nullptr;
}

void PoiEditorViewController::audioButtonTapped()
{
    const KorvaFileInfoPtr voice = m_pointData ? m_pointData->voiceFileInfo() : nullptr;
    const QString path = voice ? voice->localExistFilePath() : QString();
    // The file is checked at the moment of the tap, since it may have gone since the tile was
    // drawn. Nothing opens in that case.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    MediaRoutes::shared().openVoicePlayback(this, path);
}

void PoiEditorViewController::vedioButtonTapped()
{
    const KorvaFileInfoPtr video = m_pointData ? m_pointData->vedioFileInfo() : nullptr;
    const QString path = video ? video->localExistFilePath() : QString();
    if (path.isEmpty() || !QFile::exists(path))
        return;
    // Only a KorvaFileDto carries a first picture id. For other file objects the cast gives null
    // and the player gets 0.
    const auto *dto = dynamic_cast<const KorvaFileDto *>(video.get());
    MediaRoutes::shared().presentVideoPlayer(this, QUrl::fromLocalFile(path), QImage(), dto ? dto->firstPicId() : 0);
}

// ---- removing

void PoiEditorViewController::scheduleRemoval(const KorvaFileInfoPtr &file)
{
    // Records a file for removal and deletes nothing itself. A null file is allowed, so callers
    // can pass an empty voice or video slot without checking.
    if (!file)
        return;
    const QString path = file->filePath();
    // A path is listed once even when the same file is scheduled twice.
    if (!path.isEmpty() && !m_toDeletedFilePathArray.contains(path))
        m_toDeletedFilePathArray.append(path);
    // Only files with a server id go on the second list. A note recorded here and removed before
    // it gets an id adds its path alone.
    if (file->fileID() > 0)
        m_toDeletedServerFiles.append(file);
}

// The action runs only from the alert's other button, the "yes" answer; the "no" button has no
// action attached here.
void PoiEditorViewController::askToRemove(std::function<void()> remove)
{
    auto *alert = new QXAlertView(text("提示"), text("确定要删除此附件吗？"), text("否"), text("是"));
    alert->setOtherButtonAction([remove](AlertView *) { remove(); });
    alert->show();
}

// The index is worked out at the click, but the removal waits for the answer, which is why
// removePhotoAt() checks the range again.
void PoiEditorViewController::clickDeleteImage(int badgeTag)
{
    QPointer<PoiEditorViewController> self(this);
    const int index = badgeTag - kPhotoBadgeTagBase;
    askToRemove([self, index] {
        if (self)
            self->removePhotoAt(index);
    });
}

void PoiEditorViewController::clickToDeleteSoundFile()
{
    QPointer<PoiEditorViewController> self(this);
    askToRemove([self] {
        if (self)
            self->removeVoice();
    });
}

void PoiEditorViewController::clickToDeleteVedioFile()
{
    QPointer<PoiEditorViewController> self(this);
    askToRemove([self] {
        if (self)
            self->removeVideo();
    });
}

void PoiEditorViewController::removePhotoAt(int index)
{
    QList<KorvaFileInfoPtr> pictures = m_pointData->pictures();
    if (index < 0 || index >= pictures.size())
        return;
    // The file must be scheduled while the index still refers to it; after removeAt() the same
    // index means the next photo or none.
    scheduleRemoval(pictures.at(index));
    pictures.removeAt(index);
    // The edits were made on a copy of the list, so the point changes only when the copy is set
    // back.
    m_pointData->setPictureFileInfoArray(pictures);
    saveEdit();
    reloadScrollerAndScrollToEnd(true);
    if (m_tableView)
        m_tableView->reloadData();
}

// Empties the voice slot in a fixed order: schedule the old file, clear the slot, save, then
// rebuild the grid from the changed point. removeVideo() does the same for the video.
void PoiEditorViewController::removeVoice()
{
    scheduleRemoval(m_pointData->voiceFileInfo());
    m_pointData->setVoiceFileInfo(nullptr);
    saveEdit();
    reloadScrollerAndScrollToEnd(true);
    if (m_tableView)
        m_tableView->reloadData();
}

void PoiEditorViewController::removeVideo()
{
    scheduleRemoval(m_pointData->vedioFileInfo());
    m_pointData->setVedioFileInfo(nullptr);
    saveEdit();
    reloadScrollerAndScrollToEnd(true);
    if (m_tableView)
        m_tableView->reloadData();
}
