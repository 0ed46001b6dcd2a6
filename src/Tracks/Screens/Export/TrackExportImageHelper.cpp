/*
 * Collects the locally stored pictures of a track's place marks and saves them one at a time.
 * exportAllImageToCamera fills the queue and starts saveFile, which takes one path and passes the
 * image to the replaceable imageSaver; its completion reaches imageDidFinishSavingWithError, which
 * either starts the next save or finishes the task and shows the closing message. The queue, index
 * and failure count are shared by these steps, and all texts go through show.
 */
#include "Tracks/Screens/Export/TrackExportImageHelper.h"

#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/ViewController.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"

#include <QDir>
#include <QUuid>

namespace {
// Status values of the closing message (shown with showMessageWithStatus).
constexpr int kShowLoading = -1;
constexpr int kShowPlain = 0;
} // namespace

TrackExportImageHelper::TrackExportImageHelper(platform::ViewController *viewController,
                                               const KorvaTrackDataPtr &trackData, QObject *parent)
    : QObject(parent), m_trackData(trackData), m_trackViewCTr(viewController)
{
}

TrackExportImageHelper::ImageSaver &TrackExportImageHelper::imageSaver()
{
    // One saver for the whole process, returned by reference so that a caller can assign another
    // in its place.
    static ImageSaver saver = [](const QImage &image, std::function<void(const QString &)> completion) {
        const QString folder = QDir(platform::Paths::home()).filePath(QStringLiteral("Photos"));
        QString error;
        if (image.isNull())
            error = QStringLiteral("not a picture");
        else if (!QDir().mkpath(folder)
                 || !image.save(QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg")))
            error = QStringLiteral("cannot write into %1").arg(folder);
        // The completion is posted rather than called directly, so saveFile returns before the
        // next picture starts and a long queue does not nest calls.
        platform::Dispatch::asyncOnMain([completion, error] { completion(error); });
    };
    return saver;
}

void TrackExportImageHelper::show(const QString &text, int status)
{
    // Told before the screen is checked, so a watcher hears the text even when the view controller
    // is gone.
    if (onShow)
        onShow(text, status);
    if (!m_trackViewCTr)
        return;
    if (status == kShowLoading) {
        // Counts pictures already handled, not the one in progress: with 3 pictures the fractions
        // are 0, 1/3 and 2/3, and finishing the task closes the rest.
        const double fraction = m_totalCount > 0 ? double(m_currentIndex) / double(m_totalCount) : 0.0;
        // A running task is updated in place; a new progress view appears only for the first
        // picture or after an earlier task has finished.
        if (m_task && !m_task->currentState().isFinished()) {
            m_task->setProgress(fraction, text);
            return;
        }
        m_task = LongTask::create(text, TaskCancel::None);
        m_task->setProgress(fraction);
        TaskProgressView::showInView(m_trackViewCTr->view(), m_task);
    } else if (status == kShowPlain)
        ViewControllerProgress::showMessage(m_trackViewCTr, text);
    else
        ViewControllerProgress::showMessageWithStatus(m_trackViewCTr, text, MessageStatus(status));
}

void TrackExportImageHelper::exportAllImageToCamera()
{
    m_currentIndex = 0;
    m_totalCount = 0;
    m_saveFileList.clear();
    if (m_trackData) {
        for (const TrackPointDataPtr &mark : m_trackData->placeMarks()) {
            const std::optional<MarkAttachment> file =
                mark ? MarkAttachment::fromFileInfo(mark->fileInfo()) : std::nullopt;
            // Marks without an attachment, or with one that is not a picture, are passed over and
            // do not count as failures.
            if (!file || file->fileType != LocalFileManager::Picture)
                continue;
            const QString path = file->localExistFilePath();
            if (path.isEmpty())
                continue; // only on the server
            m_saveFileList.append(path);
            m_failedFileCount = 0;
        }
    }
    if (m_saveFileList.isEmpty()) {
        show(KRLocalizedString(QStringLiteral("没有可导出的图片")), kShowPlain);
        return;
    }
    m_totalCount = m_saveFileList.size();
    saveFile();
}

void TrackExportImageHelper::saveFile()
{
    if (m_saveFileList.isEmpty())
        return;
    // The text counts from 1 while m_currentIndex counts from 0, so index 0 of 3 reads 1/3. The
    // printf-style placeholder is replaced as one piece, so a translation must keep it together.
    show(KRLocalizedString(QStringLiteral("正在导出(%d/%d)..."))
             .replace(QStringLiteral("%d/%d"), QStringLiteral("%1/%2").arg(m_currentIndex + 1).arg(m_totalCount)),
         kShowLoading);
    const QString path = m_saveFileList.takeFirst();
    // The save may outlive this helper; the guarded pointer then drops the completion and the
    // remaining pictures are not started.
    QPointer<TrackExportImageHelper> self(this);
    imageSaver()(QImage(path), [self](const QString &error) {
        if (self)
            self->imageDidFinishSavingWithError(error);
    });
}

void TrackExportImageHelper::imageDidFinishSavingWithError(const QString &error)
{
    // A failure is only counted, so one unreadable picture does not stop those after it.
    if (!error.isEmpty())
        ++m_failedFileCount;
    if (!m_saveFileList.isEmpty()) {
        ++m_currentIndex;
        saveFile();
        return;
    }
    if (m_task)
        m_task->finish();
    if (m_failedFileCount == 0)
        show(KRLocalizedString(QStringLiteral("图片保存成功")), 1);
    else
        show(KRLocalizedString(QStringLiteral("保存完成\n(%d个图片保存失败)"))
                 .replace(QStringLiteral("%d"), QString::number(m_failedFileCount)),
             2);
}
