/*
 * Pages sideways through a delegate's attachments, showing photos, voices, videos or plain text,
 * and fetches files that are not on the device. The scroll offset decides the current page;
 * layoutPages() keeps that page and its neighbours alive, and buildPage() picks what each one
 * shows. Downloads finish on the main thread and rebuild the pages with the same file id, while
 * m_downloading and m_failedFileIdList decide between waiting, fetching and offering a retry. The
 * current item also drives the title, the playback and the share button.
 */
#include "Points/Screens/Attachments/FileInfoBrowserViewController.h"

#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Base/Images/VideoPreview.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/HttpClientEngine.h"
#include "Media/Kit/Voice/VoicePlayer.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Attachments/PointMediaPlayback.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcFileBrowser, "pendari.points.browser")


FileInfoBrowserViewController::FileInfoBrowserViewController(QObject *parent) : KorvaViewController(parent) {}

FileInfoBrowserViewController::~FileInfoBrowserViewController()
{
    // Drops the jobs that have not started and waits for the one that is running, so no worker
    // outlives the browser.
    if (m_imageloadQueue) {
        m_imageloadQueue->clear();
        m_imageloadQueue->waitForDone();
    }
    stopAudioPlay();
    // The observer's handler captures a bare `this`, so it must be removed before the object is
    // gone.
    platform::NotificationCenter::defaultCenter().removeObserver(m_voiceFinishObserver);
}

QThreadPool *FileInfoBrowserViewController::imageloadQueue()
{
    if (!m_imageloadQueue) {
        m_imageloadQueue = new QThreadPool(this);
        // One thread makes the jobs run in the order they were queued. buildPage() relies on this:
        // a page gets its record before the photo decoded for it.
        m_imageloadQueue->setMaxThreadCount(1);
    }
    return m_imageloadQueue;
}

quint64 FileInfoBrowserViewController::numberOfFileInfos() const
{
    // No delegate counts as no items. Methods that check an index against this count may then call
    // the delegate without testing it again.
    return m_delegate ? m_delegate->numberOfFileInfo() : 0;
}

void FileInfoBrowserViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::black);
    view()->setPalette(palette);
    m_pagingView = new platform::ScrollView(view());
    m_pagingView->setPagingEnabled(true);
    m_pagingView->setShowsHorizontalScrollIndicator(false);
    m_pagingView->setShowsVerticalScrollIndicator(false);
    m_pagingView->setDelegate(this);
    m_pagingView->setGeometry(view()->rect());
    // Pages come first because layoutPages() sets the content size, and the scroll view needs that
    // before gotoItemAtIndex() can move to the starting item.
    reloadPages();
    gotoItemAtIndex(m_currentIndex);
    updateTitle();
}

void FileInfoBrowserViewController::viewDidLayoutSubviews()
{
    if (!m_pagingView)
        return;
    m_pagingView->setGeometry(view()->rect());
    layoutPages();
}

qint64 FileInfoBrowserViewController::pagingCurrentItem() const
{
    if (!m_pagingView || m_pagingView->width() <= 0)
        return qint64(m_currentIndex);
    // Rounds to the nearest page: at width 400 an offset of 620 is 1.55 pages, which gives item 2.
    // Before the view has a width the remembered index is used instead.
    return qRound64(m_pagingView->contentOffset().x() / m_pagingView->width());
}

void FileInfoBrowserViewController::reloadPages()
{
    // Pages are hidden and pooled, not deleted. With m_pages empty, layoutPages() then runs
    // buildPage() for each page it needs, which is what refreshes their contents.
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it.value()) {
            it.value()->hide();
            m_reusable.append(it.value());
        }
    }
    m_pages.clear();
    layoutPages();
}

void FileInfoBrowserViewController::layoutPages()
{
    if (!m_pagingView)
        return;
    const quint64 count = numberOfFileInfos();
    const int w = qMax(1, m_pagingView->width());
    const int h = m_pagingView->height();
    m_pagingView->setContentSize(QSizeF(double(w) * double(count), h));
    if (count == 0) {
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (it.value()) {
                it.value()->hide();
                m_reusable.append(it.value());
            }
        }
        m_pages.clear();
        return;
    }
    // The offset may point past the end after the list has shrunk: with 3 items left and an offset
    // at page 5, the current page becomes 2.
    const quint64 current = quint64(qBound<qint64>(0, pagingCurrentItem(), qint64(count) - 1));
    // The page shown and one on either side are kept; the others go back for reuse.
    QSet<quint64> wanted{current};
    if (current > 0)
        wanted.insert(current - 1);
    if (current + 1 < count)
        wanted.insert(current + 1);
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (!wanted.contains(it.key()) || !it.value()) {
            if (it.value()) {
                it.value()->hide();
                m_reusable.append(it.value());
            }
            // Erasing invalidates the iterator, so the loop goes on from the one that erase()
            // returns and only steps forward by itself when the page is kept.
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    for (quint64 index : wanted) {
        const QRectF frame(double(w) * double(index), 0, w, h);
        // A page that already shows this index is only moved; its contents are left alone. Use
        // reloadItemAtIndex() when the record behind it has changed.
        if (FileInfoDetailView *page = m_pages.value(index)) {
            m_pagingView->setFrameInContent(page, frame);
            continue;
        }
        FileInfoDetailView *page = nullptr;
        while (!page && !m_reusable.isEmpty())
            page = m_reusable.takeLast();
        if (!page) {
            page = new FileInfoDetailView(QRect(0, 0, w, h));
            page->setDelegate(this);
            // Signals are connected only when a page is created. Connecting again on reuse would
            // run each handler several times per tap. The handlers act on m_currentIndex, not on
            // the index of the page that was tapped.
            connect(page->downloadButton(), &QAbstractButton::clicked, this, [this] { downLoadFileFromCloud(); });
            connect(page->audioButton(), &QPushButton::clicked, this, [this] { playTheSound(); });
            connect(page->vedioButton(), &QPushButton::clicked, this, [this] { playTheVedio(); });
            m_pagingView->addSubviewInContent(page, frame);
        } else {
            m_pagingView->setFrameInContent(page, frame);
        }
        page->show();
        m_pages.insert(index, page);
        buildPage(page, index);
    }
}

FileInfoDetailView *FileInfoBrowserViewController::visiblePageForIndex(quint64 index) const
{
    return m_pages.value(index);
}

void FileInfoBrowserViewController::reloadItemAtIndex(quint64 index)
{
    if (FileInfoDetailView *page = visiblePageForIndex(index))
        buildPage(page, index);
}

void FileInfoBrowserViewController::buildPage(FileInfoDetailView *page, quint64 index)
{
    // The tag says which item the page now stands for, so index 3 is tagged 103. Queued jobs
    // compare it before they touch the page, so it has to be set before any of them starts.
    page->setProperty("tag", qint64(index) + 100);
    page->setStyleSheet(QString());
    const KorvaFileInfoPtr record = m_delegate ? m_delegate->fileInfoAtIndex(index) : nullptr;
    const QString local = record ? record->localExistFilePath() : QString();
    // The record reaches the page through the one-at-a-time queue, like the pictures it reads.
    QPointer<FileInfoDetailView> guardPage(page);
    // Expires together with m_alive, so a result that reaches the main thread after the browser
    // has gone is dropped.
    std::weak_ptr<int> alive = m_alive;
    const qint64 tag = qint64(index) + 100;
    // A page reused for another item before the queue reached it is left alone.
    auto stillFor = [tag](const QPointer<FileInfoDetailView> &shown) { return shown && shown->property("tag").toLongLong() == tag; };
    // The preview is read on the worker, but the page is a widget and may only be touched on the
    // main thread, hence the second hop.
    imageloadQueue()->start([guardPage, record, alive, stillFor] {
        const QImage preview = FileInfoDetailView::cachedPreviewOfFileInfo(record);
        platform::Dispatch::runOnMain([guardPage, record, preview, alive, stillFor] {
            if (!alive.expired() && stillFor(guardPage))
                guardPage->setFileInfo(record, preview);
        });
    });
    // With no record, or with neither a local file nor a server id to fetch one by, only text can
    // be shown. The delegate may be handed a null record here.
    if (!record || (local.isEmpty() && record->fileID() <= 0)) {
        const std::optional<QString> text = m_delegate ? m_delegate->textForFileInfo(record, index) : std::nullopt;
        page->textLabel()->setText(text.value_or(QString()));
        page->displayTextDetailView();
        return;
    }
    // A failed file waits for a tap on the button. Without this check each rebuild of the page,
    // such as scrolling back to it, would start the download again.
    if (m_failedFileIdList.contains(record->fileID())) {
        page->downloadButton()->setTitle(KRLocalizedString(QStringLiteral("重新下载")), KRButton::Normal);
        page->displayDownloadView();
        return;
    }
    if (record->fileType() == 0 && !local.isEmpty()) {
        // Decoding a large photo takes time, so the page shows its loading state until the
        // worker's image is back on the main thread.
        page->displayLoadingView();
        imageloadQueue()->start([guardPage, local, alive, stillFor] {
            const QImage image(local);
            platform::Dispatch::runOnMain([guardPage, image, alive, stillFor] {
                if (alive.expired() || !stillFor(guardPage))
                    return;
                if (!image.isNull()) {
                    guardPage->displayImage(image);
                    return;
                }
                // A file that is no picture would leave the page loading for ever.
                guardPage->textLabel()->setText(KRLocalizedString(QStringLiteral("图片无法显示")));
                guardPage->displayTextDetailView();
            });
        });
        return;
    }
    if (record->fileType() == 1 && !local.isEmpty()) {
        m_audioplayingView = page->audioThumbnailImageView();
        page->audioThumbnailImageView()->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Brand)));
        page->displayAudioDetailView();
        return;
    }
    if (record->fileType() == 2 && !local.isEmpty()) {
        page->vedioThumbnailImageView()->setImage(VideoPreview::imageFromLocalVideoPath(local));
        page->displayVedioDetailView();
        return;
    }
    page->displayLoadingView();
    // downloadFileAtIndex() ends by rebuilding this page, which leads back here. By then a started
    // download has its id in m_downloading, and that ends the round.
    if (!m_downloading.contains(record->fileID()))
        downloadFileAtIndex(index);
}

void FileInfoBrowserViewController::downloadFileAtIndex(quint64 index)
{
    const KorvaFileInfoPtr record = m_delegate ? m_delegate->fileInfoAtIndex(index) : nullptr;
    if (!record || record->fileID() <= 0)
        return;
    // The failed mark has to go first, or the rebuild below would show the retry button again
    // instead of the loading state.
    m_failedFileIdList.removeAll(record->fileID());
    const QString local = record->localExistFilePath();
    // Fetches only when the file is missing on disk and no request for it is known, so two pages
    // with the same file share one download.
    if ((local.isEmpty() || !QFile::exists(local)) && !isDownloadingFileOfId(record->fileID()) && !m_downloading.contains(record->fileID()))
        downloadWithFileInfo(record);
    if (visiblePageForIndex(index))
        reloadItemAtIndex(index);
}

void FileInfoBrowserViewController::downloadWithFileInfo(const KorvaFileInfoPtr &fileInfo)
{
    // The caller must pass a record with a valid id. Id and type are copied out, so the callbacks
    // below need no access to the record.
    const qint64 id = fileInfo->fileID();
    const qint32 type = fileInfo->fileType();
    // Recorded before the request starts, so a page rebuilt in the meantime does not ask for the
    // same file again.
    m_downloading.insert(id);
    if (!m_fileDownloadRequest)
        m_fileDownloadRequest = std::make_unique<HttpClientEngine>();
    QPointer<FileInfoBrowserViewController> self(this);
    // Whole files only: a voice or video is useless at a reduced spec, and a picture kept under
    // the file's own path must be the full-size one.
    m_fileDownloadRequest->downloadFileOfID(id, kPictureSpec, {}, [self, id, type](qint64, int, const QVariant &response) {
        if (self)
            self->m_downloading.remove(id);
        const QByteArray bytes = response.toByteArray();
        // Writing a whole video could block the interface, so it is done on a background queue.
        // That step only carries `self` along; members are used again once back on the main
        // thread.
        platform::Dispatch::async(platform::QueuePriority::Default, [self, id, type, bytes] {
            // A file that could not be kept counts as not downloaded.
            const bool ok = !bytes.isEmpty() && !LocalFileManager::saveData(bytes, id, type).isEmpty();
            platform::Dispatch::runOnMain([self, id, ok] {
                if (!self)
                    return;
                if (!ok) {
                    self->markFailed(id);
                    return;
                }
                // A photo that just arrived can be shared.
                self->updateShareItem();
                // Pages are matched by file id, since the user may have scrolled on and the same
                // file may be shown twice. A page gets its record late, through the queue, so when
                // its own record does not match, the delegate is asked what belongs at that index.
                for (auto it = self->m_pages.cbegin(); it != self->m_pages.cend(); ++it) {
                    if (it.value() && it.value()->fileInfo() && it.value()->fileInfo()->fileID() == id)
                        self->reloadItemAtIndex(it.key());
                    else if (self->m_delegate) {
                        const KorvaFileInfoPtr record = self->m_delegate->fileInfoAtIndex(it.key());
                        if (record && record->fileID() == id)
                            self->reloadItemAtIndex(it.key());
                    }
                }
            });
        });
    }, DownloadCap::fileOfType(type));
}

void FileInfoBrowserViewController::markFailed(qint64 fileId)
{
    qCInfo(lcFileBrowser, "fileDownloadFailed:%lld", static_cast<long long>(fileId));
    // The id stays listed until downloadFileAtIndex() is called for the file again. Pages that
    // exist now switch to the retry button below; later ones find the id in buildPage().
    m_failedFileIdList.append(fileId);
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        const KorvaFileInfoPtr record = m_delegate ? m_delegate->fileInfoAtIndex(it.key()) : nullptr;
        if (it.value() && record && record->fileID() == fileId) {
            it.value()->downloadButton()->setTitle(KRLocalizedString(QStringLiteral("重新下载")), KRButton::Normal);
            it.value()->displayDownloadView();
        }
    }
}

void FileInfoBrowserViewController::downLoadFileFromCloud()
{
    downloadFileAtIndex(m_currentIndex);
}

void FileInfoBrowserViewController::gotoItemAtIndex(quint64 index)
{
    // Ignored for an index past the end and before the view is loaded; m_currentIndex then keeps
    // its value.
    if (index >= numberOfFileInfos() || !m_pagingView)
        return;
    // The offset is set before layoutPages(), which works out the wanted pages from the offset and
    // not from m_currentIndex.
    m_pagingView->setContentOffset(QPointF(double(m_pagingView->width()) * double(index), 0), false);
    m_currentIndex = index;
    layoutPages();
    updateTitle();
}

void FileInfoBrowserViewController::scrollViewDidEndDecelerating(platform::ScrollView *)
{
    currentItemDidChange();
}

void FileInfoBrowserViewController::currentItemDidChange()
{
    // Takes over the page where the scrolling came to rest. Playback, retry and sharing use
    // m_currentIndex, so they follow the page only from this point on.
    const qint64 item = pagingCurrentItem();
    if (item >= 0)
        m_currentIndex = quint64(item);
    layoutPages();
    updateTitle();
}

void FileInfoBrowserViewController::updateTitle()
{
    const qint64 item = m_pagingView ? pagingCurrentItem() : qint64(m_currentIndex);
    const quint64 count = numberOfFileInfos();
    if (item < 0 || quint64(item) >= count)
        return;
    // A count above zero implies a delegate, so it is used here without a test. If it gives no
    // title, the position is shown: item 2 of 5 reads "3/5".
    const KorvaFileInfoPtr record = m_delegate->fileInfoAtIndex(quint64(item));
    const std::optional<QString> title = m_delegate->titleForFileInfo(record, quint64(item));
    setTitle(title.value_or(QStringLiteral("%1/%2").arg(item + 1).arg(count)));
    updateShareItem();
}

void FileInfoBrowserViewController::setFullScreenMode(bool fullScreen)
{
    m_fullScreenMode = fullScreen;
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(fullScreen, true);
}

void FileInfoBrowserViewController::fileInfoDetailViewSingleTap(FileInfoDetailView *)
{
    setFullScreenMode(!m_fullScreenMode);
}

void FileInfoBrowserViewController::playTheSound()
{
    const KorvaFileInfoPtr record = m_delegate ? m_delegate->fileInfoAtIndex(m_currentIndex) : nullptr;
    const QString local = record ? record->localExistFilePath() : QString();
    if (local.isEmpty())
        return;
    // The playback popup plays it, with its length and clock.
    MediaRoutes::shared().openVoicePlayback(this, local);
    // Opening the popup does not prove that the voice started. If nothing plays, no start is
    // announced and no observer is needed.
    if (!PointMediaPlayback::isPlaying())
        return;
    // Registered once, at the first playback, and kept until the destructor; a second registration
    // would call the handler twice per stop.
    if (!m_voiceFinishObserver) {
        // The player posts this at every stop: the end of the voice, the popup's close, ours.
        m_voiceFinishObserver = platform::NotificationCenter::defaultCenter().addObserver(
            this, VoicePlayer::kDidFinishPlayNotification, nullptr,
            [this](const platform::Notification &) { announceAudioPlaying(false); });
    }
    announceAudioPlaying(true);
}

void FileInfoBrowserViewController::announceAudioPlaying(bool playing)
{
    // One stop can be reported twice, by the player's notification and by stopAudioPlay(). Only a
    // real change is posted, so listeners see starts and stops in turn.
    if (playing == m_announcedPlaying)
        return;
    m_announcedPlaying = playing;
    platform::NotificationCenter::defaultCenter().post(AudioStartOrStopNote{playing});
}

bool FileInfoBrowserViewController::isAudioPlaying() const
{
    return PointMediaPlayback::isPlaying();
}

void FileInfoBrowserViewController::stopAudioPlay()
{
    // The voice popup may still be playing this page's voice.
    if (PointMediaPlayback::isPlaying())
        PointMediaPlayback::stop();
    // Called even when nothing was playing; announceAudioPlaying() posts nothing if the last
    // announced state was already false.
    announceAudioPlaying(false);
}

void FileInfoBrowserViewController::playTheVedio()
{
    const KorvaFileInfoPtr record = m_delegate ? m_delegate->fileInfoAtIndex(m_currentIndex) : nullptr;
    if (record && record->fileType() == 2) {
        // The id of a first picture exists only on this record type; for others the cast gives
        // null and 0 is passed.
        const auto *dto = dynamic_cast<const KorvaFileDto *>(record.get());
        const QString local = record->localExistFilePath();
        if (!local.isEmpty() && QFile::exists(local))
            MediaRoutes::shared().presentVideoPlayer(this, QUrl::fromLocalFile(local), QImage(),
                                                   dto ? dto->firstPicId() : 0);
        else
            ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("文件还未下载完成")));
    }
    // Reached whether or not a video was opened, so a voice that is still playing ends in either
    // case.
    stopAudioPlay();
}

void FileInfoBrowserViewController::viewWillDisappear(bool animated)
{
    KorvaViewController::viewWillDisappear(animated);
    // The navigation bar belongs to the whole stack, so leaving in full screen without this would
    // hide it on the next screen too.
    if (platform::NavigationController *navigation = navigationController(); navigation && m_fullScreenMode)
        navigation->setNavigationBarHidden(false, false);
}

void FileInfoBrowserViewController::willMoveToParentViewController(platform::ViewController *parent)
{
    KorvaViewController::willMoveToParentViewController(parent);
    // Runs on entering a parent as well as on leaving one; stopping is harmless when nothing
    // plays.
    stopAudioPlay();
}

// ---- sharing

TrackPointDataPtr FileInfoBrowserViewController::watermarkPointAtIndex(quint64 index)
{
    return m_delegate ? m_delegate->trackPointForFileInfo(m_delegate->fileInfoAtIndex(index), index) : nullptr;
}

QString FileInfoBrowserViewController::currentLocalPhotoPath() const
{
    // The range check also covers a missing delegate, whose count is 0, so the call below needs no
    // test of its own.
    if (m_currentIndex >= numberOfFileInfos())
        return QString();
    const KorvaFileInfoPtr record = m_delegate->fileInfoAtIndex(m_currentIndex);
    if (!record || record->fileType() != 0)
        return QString();
    const QString local = record->localExistFilePath();
    return !local.isEmpty() && QFile::exists(local) ? local : QString();
}

bool FileInfoBrowserViewController::canShareCurrentPhoto()
{
    // Sharing needs both a photo file on the device and a track point for the watermark; a photo
    // without a point is not offered.
    return !currentLocalPhotoPath().isEmpty() && watermarkPointAtIndex(m_currentIndex);
}

void FileInfoBrowserViewController::shareCurrentPhoto()
{
    // Checked again at the tap, because the file or the current item may have changed since the
    // button was shown.
    if (!canShareCurrentPhoto())
        return;
    const QImage photo(currentLocalPhotoPath());
    // A path that exists may still hold a file that does not decode, which the check above cannot
    // tell.
    if (photo.isNull()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("图片无法显示")));
        return;
    }
    MediaRoutes::PhotoEditorRequest request;
    request.image = photo;
    request.overlay = MediaRoutes::PhotoEditorRequest::Overlay::TrackWatermark;
    request.trackPoint = watermarkPointAtIndex(m_currentIndex);
    // The watermarked picture leaves the editor through its own share button; the photo of
    // the attachment stays as it is.
    MediaRoutes::shared().openPhotoEditor(this, request);
}

void FileInfoBrowserViewController::updateShareItem()
{
    if (!isViewLoaded())
        return;
    const bool offered = canShareCurrentPhoto();
    // Nothing to show and no button made so far, so there is nothing to remove either.
    if (!offered && !m_shareItem)
        return;
    // The button is made when it is first needed and then kept, so moving between photos and other
    // items only adds it to the bar or takes it off.
    if (offered && !m_shareItem) {
        QPointer<FileInfoBrowserViewController> self(this);
        m_shareItem = new platform::BarButtonItem(Icons::image(IconId::Share, 28), platform::BarButtonItem::Style::Plain,
                                                  [self](platform::BarButtonItem *) {
                                                      if (self)
                                                          self->shareCurrentPhoto();
                                                  },
                                                  this);
    }
    // The other items (a subclass's) stay where they are.
    QList<platform::BarButtonItem *> items = navigationItem()->rightBarButtonItems();
    const bool listed = items.contains(m_shareItem.data());
    // The bar is set only when the button's presence has to change, since this method runs at each
    // title update and after each finished download.
    if (listed == offered)
        return;
    if (offered)
        items.append(m_shareItem);
    else
        items.removeAll(m_shareItem.data());
    navigationItem()->setRightBarButtonItems(items);
}
