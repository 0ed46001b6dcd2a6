/*
 * Edits the name and attachment of one mark on a copy and writes them to the original only on
 * saving. The mark has to be set before the view loads, since the fields are filled from the copy
 * once, at loading. Files picked or recorded meanwhile are noted in m_addedFiles, and each way out
 * of the screen removes those the mark does not end up with. Each change of attachment goes
 * through reloadFileView(), which rebuilds the preview from the copy. If storing fails, the
 * original gets its old name and file back and the screen stays open.
 */
#include "Points/Screens/Marks/MarkPointEditorViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Marks/MarkPointMedia.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Screens/Attachments/PointMediaPlayback.h"
#include "Points/Kit/Editor/PoiMediaSource.h"
#include "Points/Kit/Marks/QXNameSettingViewController.h"
#include "Points/Services/Stills/VideoStillCache.h"
#include "Platform/UI/ImageView.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <tuple>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using platform::keytext::text;

// Gives nothing both for a mark without file info and for info that cannot be read as an
// attachment.
std::optional<MarkAttachment> attachmentOf(const TrackPointData &mark)
{
    return mark.fileInfo() ? MarkAttachment::fromFileInfo(mark.fileInfo()) : std::nullopt;
}

} // namespace

MarkPointEditorViewController::MarkPointEditorViewController(QObject *parent) : KorvaViewController(parent) {}

// After a successful save the list of added files is already empty, so this removes nothing then.
MarkPointEditorViewController::~MarkPointEditorViewController()
{
    // Leaving by any way but a save keeps the mark's own file only.
    removeUnkeptFiles(m_originalPoint && attachmentOf(*m_originalPoint) ? attachmentOf(*m_originalPoint)->storedPath : QString());
}

// m_flagStr has to equal this text for saveTrackPointData() to do anything. The text goes through
// a lookup, so callers should take it from here and not spell it out.
QString MarkPointEditorViewController::editFlag()
{
    return text("标注点编辑");
}

// The original stays shared with the caller and is untouched until saving, so leaving the screen
// needs no undo. The copy is given the original's track info explicitly. A null mark clears both.
void MarkPointEditorViewController::setPointInfo(const TrackPointDataPtr &mark)
{
    m_originalPoint = mark;
    m_pointInfo = mark ? mark->copy() : nullptr;
    if (m_pointInfo && mark)
        m_pointInfo->setTrackInfo(mark->trackInfo());
}

// Fractions are cut, not rounded, and whole hours are dropped: 3725.8 becomes 3725, then 125, and
// reads "02:05". Seconds above 9 need no padding, so 75 reads "01:15".
QString MarkPointEditorViewController::voiceTimeText(double seconds)
{
    qint64 t = qint64(seconds);
    t -= 3600 * (t / 3600);
    const qint64 m = t / 60, s = t % 60;
    return s > 9 ? QStringLiteral("0%1:%2").arg(m).arg(s) : QStringLiteral("0%1:0%2").arg(m).arg(s);
}

void MarkPointEditorViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
    setTitle(text("编辑标注点"));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("确定"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { saveTrackPointData(); }, this));

    m_fileView = new QWidget(view());
    platform::setBackgroundColor(m_fileView, Palette::color(PaletteRole::Background));
    m_fileBackImgView = new KRImageView(m_fileView);
    m_fileBackImgView->setContentMode(KRImageView::ContentMode::ScaleAspectFit);
    m_fileTypeImgView = new platform::ImageView(m_fileView);
    m_fileTypeImgView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_fileTypeImgView->hide();
    m_soundTimeLab = new QLabel(m_fileView);
    m_soundTimeLab->setAlignment(Qt::AlignCenter);
    // A see-through button of the preview's own size takes the clicks. It is created after the
    // picture views because later children are stacked above earlier ones.
    auto *open = new QPushButton(m_fileView);
    open->setFlat(true);
    open->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    open->setGeometry(0, 0, 200, 134);
    connect(open, &QPushButton::clicked, this, [this] { clickToShowTheFile(); });

    m_nameTextView = new QLineEdit(view());
    m_nameTextView->setPlaceholderText(text("标注点名称"));
    m_nameTextView->setText(m_pointInfo ? m_pointInfo->name() : QString());
    // The last text that passed the length check, which nameEdited() falls back to. It starts as
    // the stored name, even if that is longer than the limit.
    m_acceptedName = m_nameTextView->text();
    // textEdited stays silent on setText(), so nameEdited() can put the old text back without
    // calling itself.
    connect(m_nameTextView, &QLineEdit::textEdited, this, &MarkPointEditorViewController::nameEdited);
    // The picker's callback goes through a guarded pointer, so a name chosen after the editor is
    // gone is ignored.
    QPointer<MarkPointEditorViewController> editor(this);
    m_nameSettingView = MediaRoutes::shared().makePointNamePicker(
        view(), 0, this,
        [editor](const QString &name) {
            if (editor)
                editor->insertCommonName(name);
        },
        [](platform::ViewController *host) { host->navigationController()->pushViewController(new QXNameSettingViewController, true); });
    connect(m_nameTextView, &QLineEdit::returnPressed, m_nameTextView, &QWidget::clearFocus);

    m_distanceLab = new QLabel(view());
    m_altiduteLab = new QLabel(view());
    m_timeLab = new QLabel(view());
    m_coordLab = new QLabel(view());
    for (QLabel *label : {m_distanceLab, m_altiduteLab, m_timeLab, m_coordLab})
        label->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::SecondaryTextDark)));
    m_addButton = new QPushButton(text("添加附件"), view());
    m_deleteButton = new QPushButton(text("删除附件"), view());
    for (QPushButton *button : {m_addButton, m_deleteButton})
        button->setStyleSheet(QStringLiteral("QPushButton { border-radius: 15px; background: %1; color: white; }").arg(Palette::css(PaletteRole::Brand)));
    connect(m_addButton, &QPushButton::clicked, this, [this] { clickToAddFile(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteTheMarkPointFile(); });

    if (m_pointInfo) {
        const QGeoCoordinate at = m_pointInfo->coordinate();
        // Along the track when it has exactly one segment, else the straight line from
        // m_firstPoint when that is valid, else zero.
        double distance = 0;
        if (m_trackData && m_trackData->trackSegments().size() == 1) {
            quint64 found = 0;
            distance = TrackHelper::calculateDistanceFromStartForPoint(at, m_trackData->trackSegments().first(), &found);
        } else if (m_firstPoint.isValid()) {
            distance = m_firstPoint.distanceTo(at);
        }
        m_distanceLab->setText(text("距离 %@").replace(QStringLiteral("%@"), StringUtility::formatedStringFromDistance(float(distance))));
        // Cut to whole metres: 123.9 is shown as 123.
        m_altiduteLab->setText(text("海拔 %dm").replace(QStringLiteral("%d"), QString::number(qint64(m_pointInfo->altitude()))));
        const QDateTime time = m_pointInfo->createTime();
        // A time at or before the epoch means the mark has none, and the line is hidden.
        m_timeLab->setVisible(time.isValid() && time.toSecsSinceEpoch() > 0);
        m_timeLab->setText(text("时间%@").replace(QStringLiteral("%@"), time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        const QString coordinate = StringMap::formatedStringFromCoordinate(
                                       at.latitude(), at.longitude(), int(SettingManager::defaultManager().jingweduFormat()))
                                       .value_or(QString());
        // Puts one space behind the comma, so "30.5,120.2" becomes "30.5, 120.2". Text without a
        // comma is shown as it came.
        const QStringList parts = coordinate.split(QLatin1Char(','));
        m_coordLab->setText(parts.size() >= 2 ? QStringLiteral("%1, %2").arg(parts.at(0).trimmed(), parts.at(1).trimmed()) : coordinate);
    }
    // Has to come after all views are made: the preview and the layout both use them without a
    // check.
    reloadFileView();
    viewDidLayoutSubviews();
}

// Lays everything out in one column from the top of the content area. With a width of 360 the
// preview starts at x 80 and the fields are 320 wide.
void MarkPointEditorViewController::viewDidLayoutSubviews()
{
    const QRect area = NavigationBarConfit::contentRect(this);
    const int W = area.width(), top = area.y();
    m_fileView->setGeometry((W - 200) / 2, top + 21, 200, 134);
    m_fileBackImgView->setGeometry(0, 0, 200, 134);
    m_soundTimeLab->setGeometry(0, 100, 200, 24);
    m_nameTextView->setGeometry(20, top + 170, W - 40, 36);
    // The picker's height depends on its width, and everything below moves with it, so it is asked
    // for first. A height of 80 puts the first label at top + 302.
    const int namesHeight = m_nameSettingView->heightForWidth(W - 40);
    m_nameSettingView->setGeometry(20, top + 214, W - 40, namesHeight);
    int y = top + 222 + namesHeight;
    for (QLabel *label : {m_distanceLab, m_altiduteLab, m_timeLab, m_coordLab}) {
        label->setGeometry(20, y, W - 40, 22);
        y += 26;
    }
    // Two equal buttons with 20 at both edges and between them: a width of 360 gives 150 each, at
    // x 20 and x 190.
    m_addButton->setGeometry(20, y + 20, (W - 60) / 2, 36);
    m_deleteButton->setGeometry(40 + (W - 60) / 2, y + 20, (W - 60) / 2, 36);
}

// A picked name fills an empty field and otherwise joins the text already typed.
void MarkPointEditorViewController::insertCommonName(const QString &name)
{
    if (m_nameTextView->text().isEmpty())
        m_nameTextView->setText(name);
    else
        m_nameTextView->insert(name); // at the cursor, which ends up behind it
    // Called by hand so that a picked name meets the same length limit as typing; if the result is
    // too long, the whole insertion is taken back.
    nameEdited(m_nameTextView->text());
}

// More than 30 characters is refused as a whole edit, and the keyboard closes.
void MarkPointEditorViewController::nameEdited(const QString &value)
{
    // The second condition lets a name that is already too long be shortened: from 40 characters,
    // 39 is accepted and 41 refused. The size counts UTF-16 units, so many emoji count as two.
    if (value.size() > kNameMaxLength && value.size() > m_acceptedName.size()) {
        m_nameTextView->setText(m_acceptedName);
        m_nameTextView->clearFocus();
        return;
    }
    m_acceptedName = value;
}

// Rebuilds the preview from the copy's attachment. The type icon and the voice length are hidden
// first, and each case shows again what it needs.
void MarkPointEditorViewController::reloadFileView()
{
    const std::optional<MarkAttachment> file = m_pointInfo ? attachmentOf(*m_pointInfo) : std::nullopt;
    m_deleteButton->setEnabled(bool(file));
    // Forgets the video waited for, so that its still cannot land on the attachment that replaced
    // it.
    m_videoStillPath.clear();
    if (!file) {
        m_fileView->hide();
        return;
    }
    const QString path = file->localExistFilePath();
    m_soundTimeLab->hide();
    m_fileTypeImgView->hide();
    m_fileView->show();
    switch (file->fileType) {
    case 0:
        m_fileBackImgView->setPlaceholderImage(Icons::image(IconId::PhotoNote, 60));
        if (!path.isEmpty()) {
            QImageReader reader(path);
            // Decoding straight to the preview's size keeps a large photo from being held in full:
            // 4000 by 3000 is read as 178 by 134.
            reader.setScaledSize(reader.size().scaled(200, 134, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            // A photo that cannot be read shows the photo placeholder.
            m_fileBackImgView->setFileId(0);
            if (!image.isNull()) {
                m_fileBackImgView->setContentMode(KRImageView::ContentMode::ScaleAspectFit);
                m_fileBackImgView->setImage(image);
            }
        } else {
            // Known only to the file server: its picture, the placeholder meanwhile.
            m_fileBackImgView->setFileId(file->fileId, kPictureSpec);
        }
        break;
    case 1:
        m_fileBackImgView->setFileId(0);
        m_fileBackImgView->setImage(QImage());
        m_fileTypeImgView->setGeometry(33, 45, 135, 51);
        m_fileTypeImgView->setImage(Icons::image(IconId::MarkVoiceFile, 51));
        m_fileTypeImgView->show();
        // A recording that is not on the device counts as zero seconds and reads "00:00".
        m_soundTimeLab->setText(voiceTimeText(path.isEmpty() ? 0 : PointMediaPlayback::getAudioDurationAtPath(path)));
        m_soundTimeLab->show();
        break;
    case 2:
        m_fileBackImgView->setFileId(0);
        m_fileBackImgView->setImage(QImage());
        m_fileTypeImgView->setGeometry(70, 37, 60, 60);
        m_fileTypeImgView->setImage(Icons::image(IconId::MarkVideoFile, 60));
        m_fileTypeImgView->show();
        m_fileTypeImgView->raise();
        // Without a local copy there is no frame to read, so the icon stands alone.
        if (!path.isEmpty())
            showVideoStill(path);
        break;
    // An unknown type gets an empty preview, but it can still be deleted, since that button
    // depends only on there being an attachment.
    default:
        m_fileBackImgView->setFileId(0);
        m_fileBackImgView->setImage(QImage());
        break;
    }
}

// The frame 3 s in, read off the main thread; a video without one leaves the preview empty.
void MarkPointEditorViewController::showVideoStill(const QString &path)
{
    // Set before the cache is asked, because show() compares against it even for a still that is
    // known at once.
    m_videoStillPath = path;
    QPointer<MarkPointEditorViewController> self(this);
    // May run after the editor has closed, hence the guarded pointer in place of a plain this.
    const auto show = [self, path](const QImage &still) {
        if (!self || self->m_videoStillPath != path)
            return; // the mark has another attachment by now
        self->m_fileBackImgView->setContentMode(KRImageView::ContentMode::ScaleAspectFit);
        self->m_fileBackImgView->setImage(still);
    };
    // Works on the frame alone and captures nothing from the editor. Frames up to 600 by 450 pass
    // unchanged, and 1200 by 600 becomes 600 by 300. No play mark is painted in, as
    // m_fileTypeImgView lies over the preview.
    VideoStillCache::Request request{path, kVideoStillSeconds, QStringLiteral("markPointEditor"), [](const QImage &frame) {
                                         if (frame.isNull())
                                             return frame;
                                         const QSizeF size = frame.deviceIndependentSize();
                                         if (size.width() <= 600 && size.height() <= 450)
                                             return frame;
                                         return frame.scaled(QSize(600, 450) * frame.devicePixelRatio(), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation);
                                     }};
    if (const std::optional<QImage> known = VideoStillCache::shared().still(request, this, show))
        show(*known);
}

// Needs m_pointInfo, which each caller checks first. Only the copy changes, and a file it replaces
// stays on disk until the screen is saved or left.
void MarkPointEditorViewController::attach(const QString &path, qint32 type)
{
    MarkAttachment file;
    file.fileType = type;
    file.fileSize = QFileInfo(path).size();
    file.storedName = QFileInfo(path).fileName();
    file.storedPath = path;
    m_pointInfo->setFileInfo(file.toFileInfo());
    reloadFileView();
}

// Picking and recording can outlast the editor, so the callbacks hold a guarded pointer. When the
// editor is gone, a file that was just made has no mark to go to and is removed in its place.
void MarkPointEditorViewController::clickToAddFile()
{
    auto *sheet = new platform::AlertController(QString(), QString(), platform::AlertController::Style::ActionSheet);
    QPointer<MarkPointEditorViewController> self(this);
    // A photo or video from the device, written as a new attachment file ("正在处理..." meanwhile).
    const auto pick = [self](MediaRoutes::MediaKind kind, MediaRoutes::MediaSource source) {
        if (!self)
            return;
        MediaRoutes::shared().pickMediaFile(self, kind, source, [self](const QString &file, qint32 type) {
            if (self)
                self->didPickMediaFile(file, type);
            else
                std::ignore = MarkPointMedia::removeUnnamed(file);
        });
    };
    sheet->addAction({text("拍照"), platform::AlertAction::Style::Default, [pick](const platform::AlertAction &) {
                          pick(MediaRoutes::MediaKind::Photo, MediaRoutes::MediaSource::Camera);
                      }});
    sheet->addAction({text("从相册选择"), platform::AlertAction::Style::Default, [pick](const platform::AlertAction &) {
                          pick(MediaRoutes::MediaKind::Photo, MediaRoutes::MediaSource::Library);
                      }});
    sheet->addAction({text("录音"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (!self)
                              return;
                          // The recorder hands over both the encoded sound and its own file;
                          // didRecorderFinished() stores the first and removes the second.
                          PoiMediaSource::current().recordVoice(
                              self,
                              [self](const QByteArray &amr, const QString &file) {
                                  if (self)
                                      self->didRecorderFinished(amr, file);
                                  else
                                      std::ignore = MarkPointMedia::removeUnnamed(file);
                              },
                              [self](const QString &reason) {
                                  if (self)
                                      self->didRecorderError(reason);
                              });
                      }});
    sheet->addAction({text("录视频"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          // A null video means there is no file to attach or to remove.
                          if (self)
                              PoiMediaSource::current().recordVideo(self, [self](const KorvaFileInfoPtr &video) {
                                  if (self)
                                      self->didRecordVideo(video);
                                  else if (video)
                                      std::ignore = MarkPointMedia::removeUnnamed(video->filePath(), 2);
                              });
                      }});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, nullptr});
    presentViewController(sheet, true);
}

// An empty path means nothing was picked. Only photos (0) and videos (2) are taken, and a file of
// another type is removed at once.
void MarkPointEditorViewController::didPickMediaFile(const QString &file, qint32 fileType)
{
    if (file.isEmpty())
        return;
    if (!m_pointInfo || (fileType != 0 && fileType != 2)) {
        std::ignore = MarkPointMedia::removeUnnamed(file);
        return;
    }
    // Noted before it is attached, so that the file is cleaned up if the edit is never saved.
    m_addedFiles << file;
    attach(file, fileType);
}

// Takes only the first photo, since a mark has one attachment.
void MarkPointEditorViewController::addPhotoFiles(const QStringList &paths)
{
    if (paths.isEmpty() || !m_pointInfo)
        return;
    const QString target = LocalFileManager::createPathForLocalGeneratedDataOfType(0);
    const bool moved = LocalFileManager::moveFileFromPath(paths.first(), target);
    // Runs whether or not the move worked: after a move the first photo is no longer at its old
    // path, and after a failure it is dropped with the rest.
    for (const QString &path : paths)
        std::ignore = MarkPointMedia::removeUnnamed(path);
    if (!moved)
        return;
    m_addedFiles << target;
    attach(target, 0);
}

void MarkPointEditorViewController::didRecorderFinished(const QByteArray &amr, const QString &recorderFile)
{
    if (!m_pointInfo)
        return;
    // Checked before anything is stored, so a recording over the limit leaves the mark as it was.
    if (amr.size() > kMaxVoiceBytes) {
        ViewControllerProgress::showMessageWithStatus(this, text("录音文件过大！"), MessageStatus::Error);
        std::ignore = MarkPointMedia::removeUnnamed(recorderFile, 1);
        return;
    }
    std::ignore = MarkPointMedia::removeUnnamed(recorderFile, 1);
    // A mark keeps an attachment it has; the recording is then not attached.
    if (attachmentOf(*m_pointInfo))
        return;
    // Stored from the bytes under a new path; an empty path means it could not be written.
    const QString path = LocalFileManager::saveLocalGeneratedData(amr, 1);
    if (path.isEmpty()) {
        ViewControllerProgress::showMessageWithStatus(this, text("录音失败."), MessageStatus::Error);
        return;
    }
    m_addedFiles << path;
    attach(path, 1);
}

void MarkPointEditorViewController::didRecorderError(const QString &reason)
{
    ViewControllerProgress::showMessageWithStatus(this, reason, MessageStatus::Error);
}

// The video is used where it was recorded, with no second copy, and replaces an attachment the
// mark may have.
void MarkPointEditorViewController::didRecordVideo(const KorvaFileInfoPtr &video)
{
    if (!video || !m_pointInfo)
        return;
    m_addedFiles << video->filePath();
    attach(video->filePath(), 2);
}

// The index is ignored because there is just one attachment. It comes from the copy, so a photo
// added but not yet saved can be opened too.
KorvaFileInfoPtr MarkPointEditorViewController::fileInfoAtIndex(quint64)
{
    return m_pointInfo && m_pointInfo->fileInfo() ? KorvaFileInfo::fromArchive(*m_pointInfo->fileInfo()) : nullptr;
}

// Voice and video open only from a local file, and without one the click does nothing. A photo
// opens in either case, as the browser gets its file from fileInfoAtIndex().
void MarkPointEditorViewController::clickToShowTheFile()
{
    const std::optional<MarkAttachment> file = m_pointInfo ? attachmentOf(*m_pointInfo) : std::nullopt;
    if (!file)
        return;
    const QString path = file->localExistFilePath();
    if (file->fileType == 1 && !path.isEmpty()) {
        MediaRoutes::shared().openVoicePlayback(this, path);
    } else if (file->fileType == 0) {
        auto *browser = new FileInfoBrowserViewController;
        browser->setDelegate(this);
        pushViewController(browser);
    } else if (file->fileType == 2 && !path.isEmpty()) {
        MediaRoutes::shared().presentVideoPlayer(this, QUrl::fromLocalFile(path), QImage(), 0);
    }
}

// Only the copy lets go of the file. The file itself is removed at saving, so leaving without a
// save brings the attachment back.
void MarkPointEditorViewController::deleteTheMarkPointFile()
{
    if (!m_pointInfo)
        return;
    m_pointInfo->setFileInfo(std::nullopt);
    reloadFileView();
}

// Clearing the list at the end makes a second call harmless, which the destructor relies on after
// a save or a confirmed exit.
void MarkPointEditorViewController::removeUnkeptFiles(const QString &kept)
{
    for (const QString &path : std::as_const(m_addedFiles))
        if (path != kept)
            std::ignore = MarkPointMedia::removeUnnamed(path);
    m_addedFiles.clear();
}

void MarkPointEditorViewController::saveTrackPointData()
{
    if (m_flagStr != editFlag() || !m_pointInfo || !m_originalPoint)
        return;
    m_pointInfo->setName(m_nameTextView ? m_nameTextView->text() : m_pointInfo->name());
    // Both attachments and the old name are read before the original is overwritten: the
    // attachments decide which file may go, the old values undo a failed save.
    const std::optional<MarkAttachment> before = attachmentOf(*m_originalPoint);
    const std::optional<MarkAttachment> after = attachmentOf(*m_pointInfo);
    const QString previousName = m_originalPoint->name();
    const auto previousFile = m_originalPoint->fileInfo();
    // The original is changed before storing because the recorder and the store are handed this
    // very object.
    m_originalPoint->setName(m_pointInfo->name());
    m_originalPoint->setFileInfo(m_pointInfo->fileInfo());
    // The mark's own track info comes first; the track on hand is only the fallback.
    const KorvaTrackInfoPtr info = m_originalPoint->trackInfo() ? m_originalPoint->trackInfo()
                                                                : (m_trackData ? m_trackData->trackInfo() : nullptr);
    // Starts as true, so a mark without track info, or without a store to write to, is changed in
    // memory and counts as saved.
    bool stored = true;
    if (info && info->isRecording()) {
        // The marks of a running recording belong to the recording manager, so the store is not
        // asked for them.
        stored = TrackRecordingManager::sharedManager().updatePlaceMark(m_originalPoint);
    } else if (const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager(); store && info) {
        // The summary follows the mark; the mark is what the user sees stored.
        stored = store->updatePlaceMark(m_originalPoint, info);
        if (stored)
            std::ignore = store->saveTrackRecord(info);
    }
    if (!stored) {
        // The stored mark keeps its name and file; the edit, with the file it added, stays on
        // screen and on disk for the next "确定".
        m_originalPoint->setName(previousName);
        m_originalPoint->setFileInfo(previousFile);
        ViewControllerProgress::showMessageWithStatus(this, text("保存失败"), MessageStatus::Error);
        return;
    }
    // Only now that the mark names its new file may the one it let go of leave the device,
    // and only when no other record (a draft, another track, a point) names it.
    if (before && before->fileId == 0 && !before->storedPath.isEmpty()
        && (!after || after->storedPath != before->storedPath))
        std::ignore = MarkPointMedia::removeUnnamed(before->storedPath, before->fileType);
    // If the mark had a.jpg and b.jpg and then c.jpg were added, a.jpg was dealt with just above,
    // b.jpg goes here and c.jpg is kept.
    removeUnkeptFiles(after ? after->storedPath : QString());
    // A track that is not on the map has no overlay showing the old name, so the redraw is spared.
    if (m_trackData && m_trackData->trackInfo() && m_trackData->trackInfo()->mapState() == TrackMapState::Shown)
        KRMapViewData::reloadAllCommonOverlays();
    // Posted once the mark is stored and the files are settled, so listeners read the final state.
    platform::NotificationCenter::defaultCenter().post(MarkPointDidEditNote{m_trackData}, m_trackData.get());
    // Pops only while this screen is on top, since otherwise the pop would close another screen.
    if (navigationController() && navigationController()->topViewController() == this)
        navigationController()->popViewController(true);
}

// Returning false holds the back step, and the alert's second button does the pop itself. The
// question comes whether or not something was changed.
bool MarkPointEditorViewController::navigationControllerShouldPopBack()
{
    if (m_nameTextView)
        m_nameTextView->clearFocus();
    auto *alert = new QXAlertView(text("提示"), text("标注点未保存,确定要退出吗?"), text("取消"), text("确定"));
    QPointer<MarkPointEditorViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self)
            return;
        // The original still names its own file here, so that one is kept and everything added
        // since goes.
        const std::optional<MarkAttachment> own = self->m_originalPoint ? attachmentOf(*self->m_originalPoint) : std::nullopt;
        self->removeUnkeptFiles(own ? own->storedPath : QString());
        if (self->navigationController())
            self->navigationController()->popViewController(true);
    });
    alert->show();
    return false;
}
