/*
 * Takes the user from a screen to the compose screen through a chain of callbacks. start finds or
 * makes the entry kept as the screen's child, stores the options and calls run, which opens the
 * picker for a logged-in user. Pictures and camera recordings go straight to
 * showEditDynamicVCWith; album videos pass through compressAlbumVideo, videoCompressed and
 * addVideoWithURL first. The callbacks hold a QPointer because the picker and the conversion can
 * answer after the entry is gone, and the video callbacks then delete the file they were given.
 */
#include "Feed/Screens/ComposeEntry/DynamicComposeEntry.h"

#include "Base/Helpers/Helper.h"
#include "Base/Navigation/AppNavigation.h"
#include "Base/Tasks/VideoConversionTask.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewController.h"
#include "Feed/FeedRoutes.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>

namespace {

using platform::keytext::text;

} // namespace

DynamicComposeEntry::DynamicComposeEntry(platform::ViewController *screen)
    : QObject(screen)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("dynamicComposeEntry"));
}

DynamicComposeEntry::~DynamicComposeEntry()
{
    if (m_compression)
        m_compression->cancel();
}

DynamicComposeEntry *DynamicComposeEntry::entryOf(platform::ViewController *screen)
{
    if (!screen)
        return nullptr;
    // The null name matches a child of any name, so the type alone decides. The search stays on
    // direct children, so an entry that belongs to a screen nested below this one is not taken by
    // mistake.
    if (auto *entry = screen->findChild<DynamicComposeEntry *>(QString(), Qt::FindDirectChildrenOnly))
        return entry;
    return new DynamicComposeEntry(screen);
}

DynamicComposeEntry *DynamicComposeEntry::start(platform::ViewController *screen, const Options &options)
{
    DynamicComposeEntry *entry = entryOf(screen);
    if (!entry)
        return nullptr;
    // The entry is reused, so each start replaces the options of the one before. The picker's
    // callbacks read m_options when they fire, not when the picker opened.
    entry->setOptions(options);
    entry->run();
    return entry;
}

DynamicComposeEntry *DynamicComposeEntry::start(platform::ViewController *screen)
{
    return start(screen, Options());
}

platform::ViewController *DynamicComposeEntry::screen() const
{
    return m_screen;
}

// Worked out anew for each use, since the top-most presented screen can differ between opening the
// picker and opening the compose screen. It falls back to m_screen when nothing is presented.
platform::ViewController *DynamicComposeEntry::host() const
{
    if (m_options.overTopPresentedScreen) {
        if (AppNavigation *navigation = AppNavigation::current()) {
            if (platform::ViewController *top = navigation->currentTopPresentedViewController())
                return top;
        }
    }
    return m_screen;
}

void DynamicComposeEntry::run()
{
    if (!AccountManager::hasLoggedIn()) {
        // The start ends here; nothing in this class resumes it after the log-in.
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    showImageAndVideoPicker();
}

void DynamicComposeEntry::showImageAndVideoPicker()
{
    if (!m_screen)
        return;
    QPointer<DynamicComposeEntry> self(this);
    MediaRoutes::PhotoOrVideoPickRequest request;
    request.maxImagesCount = kMaxImagesCount;
    request.columnNumber = kColumnNumber;
    request.pushPhotoPickerVc = true;
    request.maxVideoTimeLength = DynamicComposeLogic::kMaxVideoSeconds;
    request.minVideoTimeLength = DynamicComposeLogic::kMinVideoSeconds;
    request.photosPicked = [self](const QList<QImage> &photos, bool) {
        if (self)
            self->showEditDynamicVCWith(photos, nullptr);
    };
    request.videoPicked = [self](const QUrl &video) {
        if (self)
            self->compressAlbumVideo(video);
    };
    // The camera keeps its recordings short: they go without the size check.
    request.videoRecorded = [self](const QUrl &video) {
        if (!video.isLocalFile())
            return;
        if (self)
            self->showEditDynamicVCWith({}, KorvaFileInfo::initWithFileAtPath(video.toLocalFile(), LocalFileManager::Video));
        else
            QFile::remove(video.toLocalFile()); // the camera's file is ours, and nobody takes it now
    };
    request.photoTaken = [self](const QImage &photo) {
        if (self && !photo.isNull())
            self->showEditDynamicVCWith({photo}, nullptr);
    };
    MediaRoutes::shared().pickPhotoOrVideo(host(), request);
}

void DynamicComposeEntry::compressAlbumVideo(const QUrl &video)
{
    if (!m_screen)
        return;
    // Stopped before the pointer is overwritten, as nothing here could reach the old task
    // afterwards to cancel it.
    if (m_compression)
        m_compression->cancel();
    QPointer<DynamicComposeEntry> self(this);
    m_compression = VideoConversionTask::start(video, text("视频压缩中"), text("视频压缩失败请重试"),
                                               [self](const QUrl &output) {
                                                   if (self)
                                                       self->videoCompressed(output);
                                                   else if (output.isLocalFile())
                                                       QFile::remove(output.toLocalFile());
                                               });
    TaskProgressView::showInView(m_screen->view(), m_compression);
}

void DynamicComposeEntry::videoCompressed(const QUrl &output)
{
    if (!output.isLocalFile())
        return; // the progress view tells the failure
    // A parent's guards are cleared before its children are deleted, so the entry can still run
    // for a moment with m_screen already null. The compressed copy has no taker then and is
    // removed.
    if (!m_screen) {
        QFile::remove(output.toLocalFile());
        return;
    }
    addVideoWithURL(output);
}

void DynamicComposeEntry::addVideoWithURL(const QUrl &video)
{
    if (!m_screen)
        return;
    const QString path = video.toLocalFile();
    // The comparison is strict: a file of 31457280 bytes passes, one of 31457281 is deleted and
    // refused.
    if (LocalFileManager::fileSizeAtPath(path) > kMaxVideoBytes) {
        // The compressed copy is ours and of no further use.
        QFile::remove(path);
        ViewProgress::showMessage(m_screen->view(), text("你选择的视频文件过大，无法发送！"));
        return;
    }
    showEditDynamicVCWith({}, KorvaFileInfo::initWithFileAtPath(path, LocalFileManager::Video));
}

void DynamicComposeEntry::showEditDynamicVCWith(const QList<QImage> &images, const KorvaFileInfoPtr &file)
{
    if (!m_screen)
        return;
    FeedRoutes::FeedComposeRequest request;
    request.fileInfo = file;
    // A file wins over pictures. The first picture speaks for the whole list: when it is null,
    // none are passed on.
    if (!file && !images.isEmpty() && !images.first().isNull())
        request.images = images;
    request.tagInfo = m_options.tagInfo;
    request.issueCompletionAction = m_options.issueCompletionAction;
    FeedRoutes::shared().openFeedCompose(host(), request);
}
