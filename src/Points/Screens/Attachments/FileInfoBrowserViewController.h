#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Points/Screens/Attachments/FileInfoDetailView.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QMap>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class HttpClientEngine;
class QThreadPool;
namespace platform {
class BarButtonItem;
class ImageView;
}

// Supplies the browser's items; the title and text are optional.
class FileInfoBrowserViewControllerDelegate
{
public:
    virtual ~FileInfoBrowserViewControllerDelegate() = default;
    virtual quint64 numberOfFileInfo() = 0;
    virtual KorvaFileInfoPtr fileInfoAtIndex(quint64 index) = 0;
    virtual std::optional<QString> titleForFileInfo(const KorvaFileInfoPtr &, quint64) { return std::nullopt; }
    virtual std::optional<QString> textForFileInfo(const KorvaFileInfoPtr &, quint64) { return std::nullopt; }
    // The mark point a shared photo is stamped with; without one the browser offers no sharing.
    virtual TrackPointDataPtr trackPointForFileInfo(const KorvaFileInfoPtr &, quint64) { return nullptr; }
};

// Attachments one per page, paged sideways: pictures full screen, voice with a play button,
// video with its still and a play button, items without a file as text. Files not on the
// device are fetched from the file server, with a retry page when that fails; a tap hides
// the bars. A photo on the device with a mark point to stamp it with is shared through the
// photo editor's track watermark.
class FileInfoBrowserViewController : public KorvaViewController,
                                      public platform::ScrollViewDelegate,
                                      public FileInfoDetailViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPictureSpec = 0;

    explicit FileInfoBrowserViewController(QObject *parent = nullptr);
    ~FileInfoBrowserViewController() override;

    FileInfoBrowserViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(FileInfoBrowserViewControllerDelegate *delegate) { m_delegate = delegate; }
    quint64 currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(quint64 index) { m_currentIndex = index; }
    bool fullScreenMode() const { return m_fullScreenMode; }
    virtual void setFullScreenMode(bool fullScreen);
    bool isAudioPlaying() const;
    QList<qint64> failedFileIdList() const { return m_failedFileIdList; }
    QSet<qint64> downloadingFileIdIndexSets() const { return m_downloading; }

    quint64 numberOfFileInfos() const;
    virtual void gotoItemAtIndex(quint64 index);
    void updateTitle();
    void downloadFileAtIndex(quint64 index);
    void downLoadFileFromCloud();
    void playTheSound();
    void playTheVedio();
    void stopAudioPlay();
    virtual bool isDownloadingFileOfId(qint64) { return false; }

    // ---- sharing the photo shown with the track watermark
    // The mark point for the item's photo: the delegate's by default.
    virtual TrackPointDataPtr watermarkPointAtIndex(quint64 index);
    // The current item's photo file when it is on the device; empty otherwise.
    QString currentLocalPhotoPath() const;
    bool canShareCurrentPhoto();
    // Opens the photo editor over the current photo; nothing for anything else.
    void shareCurrentPhoto();
    // Shown among the right bar items only while the current item can be shared.
    platform::BarButtonItem *shareItem() const { return m_shareItem; }
    void updateShareItem();

    // ---- the paging view
    platform::ScrollView *pagingView() const { return m_pagingView; }
    qint64 pagingCurrentItem() const;
    void reloadPages();
    void reloadItemAtIndex(quint64 index);
    FileInfoDetailView *visiblePageForIndex(quint64 index) const;
    FileInfoDetailView *currentPage() const { return visiblePageForIndex(m_currentIndex); }
    platform::ImageView *audioplayingView() const { return m_audioplayingView; }

    void fileInfoDetailViewSingleTap(FileInfoDetailView *view) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void viewWillDisappear(bool animated) override;
    void willMoveToParentViewController(platform::ViewController *parent) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The paging view's current item changed; subclasses run this first.
    virtual void currentItemDidChange();

private:
    void layoutPages();
    void buildPage(FileInfoDetailView *page, quint64 index);
    void downloadWithFileInfo(const KorvaFileInfoPtr &fileInfo);
    QThreadPool *imageloadQueue();
    void markFailed(qint64 fileId);
    // Tells every page whether a voice of this browser plays ("audioStartOrStop").
    void announceAudioPlaying(bool playing);

    FileInfoBrowserViewControllerDelegate *m_delegate = nullptr;
    quint64 m_currentIndex = 0;
    bool m_fullScreenMode = false;
    QPointer<platform::ScrollView> m_pagingView;
    QMap<quint64, QPointer<FileInfoDetailView>> m_pages;
    QList<QPointer<FileInfoDetailView>> m_reusable;
    QThreadPool *m_imageloadQueue = nullptr;
    std::unique_ptr<HttpClientEngine> m_fileDownloadRequest;
    QSet<qint64> m_downloading;
    QList<qint64> m_failedFileIdList;
    QPointer<platform::ImageView> m_audioplayingView;
    QPointer<platform::BarButtonItem> m_shareItem;
    bool m_announcedPlaying = false;
    quint64 m_voiceFinishObserver = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
